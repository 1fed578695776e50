// Tested clock and reset nets of the evaluation pass: one byte per one-bit net, grouped as the
// clock-gating network produces them, with the previous value of every net for edge detection and
// the sampled copies of the nets that the pass tests through a copy.
#pragma once
#include <cstdint>

namespace kelto_a {

// Number of tested nets and of sampled copies.
inline constexpr unsigned kClockNetCount = 373;
inline constexpr unsigned kSampledNetCount = 136;

// Position of net 0 of each group in the order of the tested nets (0 to kClockNetCount - 1); net k of
// a group is at its base + k. clk_net_prev and the tables below use this order.
namespace net_base {
enum : uint16_t {
  clk_main = 0,
  clk_isynt_misc = 1,
  clk_ocd = 7,
  clk_dbg = 8,
  clk_dbg_ctrl = 9,
  clk_crc_scan = 10,
  clk_dbg_misc = 11,
  clk_dbg_phy = 16,
  clk_isynt_bus = 17,
  clk_sys_cfg = 22,
  clk_nvm_pagebuf = 24,
  clk_nvm = 27,
  clk_misc_1329 = 31,
  clk_twi_sys = 33,
  clk_dbg_regs = 34,
  clk_irq_ctrl = 36,
  clk_ports_pin = 37,
  clk_port_mux = 128,
  clk_wdt_regs = 129,
  clk_reset_ctrl = 145,
  clk_clkctrl = 152,
  clk_osc_startup = 225,
  clk_osc_div = 227,
  clk_bod_vref = 229,
  clk_twi = 234,
  clk_wave_timer = 251,
  clk_timcapt = 252,
  clk_usart = 272,
  clk_event_sys = 292,
  clk_adc = 301,
  clk_rtc = 308,
  clk_analog_cmp = 313,
  clk_ccl = 315,
  clk_cpu = 350,
  rst_dbg_status = 351,
  rst_sys = 352,
  rst_dbg = 353,
  clk_boot_rom_load = 354,
  clk_wdt = 355,
  rst_n_periph = 357,
  rst_rtc = 358,
  rst_n_dbg_phy = 359,
  clk_dbg_phase = 360,
  clk_sram_bank0 = 370,
  clk_sram_bank1 = 371,
  clk_sram_bank2 = 372,
};
}  // namespace net_base

// Index of a named net within its group: clk_adc[net::clk_adc_conv]. Nets that have no name of their
// own are used by group and index.
namespace net {
enum : uint16_t {
  // clk_isynt_misc
  rst_swrst_clr = 0,
  clk_isynt_a = 1,
  clk_isynt_b = 2,
  rst_n_req_a = 3,
  clk_dbg_sync = 4,
  clk_sram_mix = 5,
  // clk_dbg_misc
  dbg_set_a = 0,
  dbg_evt_b_clk = 1,
  dbg_evt_b_clr = 2,
  dbg_evt_a_clk = 3,
  dbg_evt_a_clr = 4,
  // clk_isynt_bus
  rst_bus_cnt = 0,
  clk_bus_sync = 1,
  clk_bus_cnt0 = 2,
  clk_bus_cnt1 = 3,
  clk_bus_cnt2 = 4,
  // clk_sys_cfg
  clk_sys_cfg_a = 0,
  rst_req_a = 1,  // the configuration reset (status bit 11)
  // clk_nvm_pagebuf
  clk_nvm_pagebuf_a = 0,
  clk_nvm_pagebuf_wr = 1,
  clk_nvm_pagebuf_c = 2,
  // clk_nvm
  rst_nvm_cmd = 0,
  rst_nvm_stat = 1,
  clk_nvm_stat = 2,
  clk_nvm_cmd = 3,
  // clk_misc_1329
  port_sync_clr = 0,
  rst_nvm_sync = 1,
  // clk_dbg_regs
  clk_dbg_regs_a = 0,
  clk_dbg_regs_b = 1,
  // clk_wdt_regs
  rst_wdt_halt = 0,
  rst_wdt_cnt = 1,
  clk_wdt_cnt0 = 2,
  clk_wdt_cnt1 = 3,
  clk_wdt_cnt2 = 4,
  clk_wdt_cnt3 = 5,
  clk_wdt_cnt4 = 6,
  clk_wdt_cnt5 = 7,
  clk_wdt_cnt6 = 8,
  clk_wdt_cnt7 = 9,
  clk_wdt_cnt8 = 10,
  clk_wdt_cnt9 = 11,
  clk_wdt_cnt10 = 12,
  clk_wdt_cnt11 = 13,
  clk_wdt_cnt12 = 14,
  clk_wdt_cnt13 = 15,
  // clk_reset_ctrl
  clk_rst_a = 0,
  clk_reset_ctrl_main = 1,
  clk_rst_b0 = 2,
  clk_rst_b1 = 3,
  clk_rst_b2 = 4,
  clk_rst_b3 = 5,
  clk_rst_b4 = 6,
  // clk_clkctrl
  reset_ctrl_src_b9 = 0,
  reset_ctrl_src_b8 = 1,
  reset_ctrl_src_b5 = 2,
  reset_ctrl_src_b6 = 3,
  reset_ctrl_src_b0 = 4,
  reset_ctrl_src_b1 = 5,
  reset_ctrl_src_b2 = 6,
  reset_ctrl_src_b3 = 7,
  reset_ctrl_src_b4 = 8,
  clk_presc = 9,
  clk_src0_pos = 10,
  clk_src1_pos = 11,
  clk_src2_pos = 12,
  clk_src3_pos = 13,
  clk_clkctrl_div = 14,  // clocks the divide-by-two toggle
  clk_presc_sel = 15,
  clkctrl_div2_rst = 16,
  rst_periph_b8 = 17,
  clkctrl_osc_rst_req = 18,
  clk_clkctrl_grp1 = 19,
  clkctrl_osc0_rst = 20,
  clk_clkctrl_grp0 = 21,
  clk_clkctrl_grp2 = 22,
  clk_osc_sync_d = 23,
  clk_clkctrl_sync = 24,
  rst_osc_b = 25,
  clkctrl_osc3_timer_rst = 26,
  clkctrl_osc3_rst = 27,
  clk_clkctrl_grp3 = 28,
  clkctrl_div3_rst = 29,
  clk_osc4 = 30,
  clk_reg006e = 31,
  rst_ripple_b = 32,
  clk_sleepctrl = 33,
  rst_clkctrl = 34,
  clk_osc_c = 35,
  clk_src0 = 36,
  clk_src1 = 37,
  clk_src2 = 38,
  clk_src3 = 39,
  clk_ripple_a0 = 40,
  clk_ripple_a1 = 41,
  clk_ripple_a2 = 42,
  clk_ripple_a3 = 43,
  clk_ripple_a4 = 44,
  clk_ripple_a5 = 45,
  clk_ripple_a6 = 46,
  clk_osc0 = 47,
  clk_osc3 = 48,
  clk_ripple_c0 = 49,
  clk_ripple_c1 = 50,
  clk_ripple_c2 = 51,
  clk_ripple_c3 = 52,
  clk_ripple_c4 = 53,
  clk_ripple_c5 = 54,
  clk_ripple_c6 = 55,
  clk_ripple_c7 = 56,
  clk_ripple_c8 = 57,
  clk_ripple_c9 = 58,
  clk_ripple_c10 = 59,
  clk_ripple_c11 = 60,
  clk_ripple_c12 = 61,
  clk_ripple_c13 = 62,
  clk_ripple_c14 = 63,
  clk_ripple_c15 = 64,
  clk_ripple_c16 = 65,
  clk_ripple_b0 = 66,
  clk_ripple_b1 = 67,
  clk_ripple_b2 = 68,
  clk_ripple_b3 = 69,
  clk_ripple_b4 = 70,
  clk_ripple_b5 = 71,
  clk_ripple_b6 = 72,
  // clk_osc_startup
  clkctrl_osc1_rst = 0,
  clk_osc_startup = 1,
  // clk_osc_div
  clkctrl_osc2_rst = 0,
  clk_osc_div = 1,
  // clk_bod_vref
  bod_b7_set = 0,
  clk_bod_vref_p = 1,
  clk_bod_vlm_a = 2,
  clk_bod_vref_n = 3,
  clk_bod_vlm_b = 4,
  // clk_twi
  clk_twi_client_a = 2,
  clk_twi_main = 3,
  clk_twi_client_b = 7,
  clk_twi_line_a = 12,
  clk_twi_g = 15,
  clk_twi_line_b = 16,
  // clk_timcapt
  // (timer n: register clock 5n, counter clock 5n + 1, capture-input nets 5n + 2 (a line of its
  // event user is high) and 5n + 3 (none is), asynchronous-start clear 5n + 4)
  timcapt0_reg_clk = 0,
  timcapt0_count_clk = 1,
  clk_timcapt0_ev_pos = 2,
  clk_timcapt0_ev_neg = 3,
  rst_timcapt0_async = 4,
  timcapt1_reg_clk = 5,
  timcapt1_count_clk = 6,
  clk_timcapt1_ev_pos = 7,
  clk_timcapt1_ev_neg = 8,
  rst_timcapt1_async = 9,
  timcapt2_reg_clk = 10,
  timcapt2_count_clk = 11,
  clk_timcapt2_ev_pos = 12,
  clk_timcapt2_ev_neg = 13,
  rst_timcapt2_async = 14,
  timcapt3_reg_clk = 15,
  timcapt3_count_clk = 16,
  clk_timcapt3_ev_pos = 17,
  clk_timcapt3_ev_neg = 18,
  rst_timcapt3_async = 19,
  // clk_usart
  usart0_frame_clk = 0,
  usart0_main_clk = 1,
  clk_usart0_rxd_fall = 2,  // receive-start clock: the inverted receive line
  usart0_sof_clr = 3,
  usart0_wake_rst = 4,
  usart1_frame_clk = 5,
  usart1_main_clk = 6,
  clk_usart1_rxd_fall = 7,  // receive-start clock: the inverted receive line
  usart1_sof_clr = 8,
  usart1_wake_rst = 9,
  usart2_frame_clk = 10,
  usart2_main_clk = 11,
  clk_usart2_rxd_fall = 12,  // receive-start clock: the inverted receive line
  usart2_sof_clr = 13,
  usart2_wake_rst = 14,
  usart3_frame_clk = 15,
  usart3_main_clk = 16,
  clk_usart3_rxd_fall = 17,  // receive-start clock: the inverted receive line
  usart3_sof_clr = 18,
  usart3_wake_rst = 19,
  // clk_event_sys
  clk_event_sys_main = 0,
  // clk_adc
  clk_adc_conv = 0,
  clk_adc_regs = 1,
  adc0_ev_rst = 2,        // start-event clear (active high)
  adc0_sync_rst = 3,      // event synchroniser clear, also of the custom logic's input synchronisers
  adc0_ev_sync_rst2 = 4,  // clear of the event-change synchroniser
  adc0_ev_sync_rst1 = 5,  // clear of the event-request synchroniser
  clk_adc_fsm = 6,
  // clk_rtc
  rtc_presc_clr = 0,
  clk_rtc_regs = 1,
  clk_rtc_sync = 2,
  clk_gen_b5_gate_a = 3,  // the real-time counter's clock
  clk_gen_b5_gate_b = 4,  // the periodic timer's clock
  // clk_analog_cmp
  clk_rtc_raw = 0,
  clk_analog_cmp_regs = 1,
  // clk_ccl
  analog_cmp_clk = 0,
  analog_cmp_rise_clk = 1,
  clk_analog_cmp_a = 2,
  analog_cmp_fall_clk = 3,
  clk_analog_cmp_b = 4,
  clk_ccl_main = 5,
  clk_ccl_core = 6,
  clk_ccl_rise0 = 7,  // table k's catcher nets are these four + 4k
  clk_ccl_irq0_a = 8,
  clk_ccl_fall0 = 9,
  clk_ccl_irq0_b = 10,
  clk_ccl_lut0 = 23,
  ccl_lut0_rst_n = 24,
  clk_ccl_lut1 = 25,
  ccl_lut1_rst_n = 26,
  clk_ccl_lut2 = 27,
  ccl_lut2_rst_n = 28,
  clk_ccl_lut3 = 29,
  ccl_lut3_rst_n = 30,
  ccl_seq0_rst_n = 31,
  ccl_clk_b0 = 32,  // sequential unit 0: table 0's clock
  ccl_seq1_rst_n = 33,
  ccl_clk_b2 = 34,  // sequential unit 1: table 2's clock
  // clk_wdt
  rst_wdt = 0,
  clk_wdt_count = 1,
  // clk_dbg_phase
  clk_dbg_phase0 = 0,
  clk_dbg_phase0_n = 1,
  clk_dbg_phase1 = 2,
  clk_dbg_phase1_n = 3,
  clk_dbg_phase2 = 4,
  clk_dbg_phase2_n = 5,
  clk_dbg_phase3 = 6,
  clk_dbg_phase3_n = 7,
  clk_dbg_phase4 = 8,
  clk_dbg_phase4_n = 9,
  // The same nets under the names of the clock-gating logic.
  clk_adc_reg = 1,  // clk_adc
  clk_analog_cmp_reg = 1,  // clk_analog_cmp
  clk_rtc_reg = 1,  // clk_rtc
  clk_dbg_regs0 = 0,  // clk_dbg_regs
  clk_dbg_regs1 = 1,  // clk_dbg_regs
  clk_osc3_div = 49,  // clk_clkctrl nets 49 to 65
  clk_nvm_sync = 2,  // clk_nvm
  clk_nvm_main = 3,  // clk_nvm
  rst_nvm_status = 1,  // clk_nvm
  clk_reset_ctrl_b1 = 2,  // clk_reset_ctrl
  clk_reset_ctrl_b2 = 3,  // clk_reset_ctrl
  clk_reset_ctrl_b3 = 4,  // clk_reset_ctrl
  clk_reset_ctrl_b4 = 5,  // clk_reset_ctrl
  clk_reset_ctrl_b5 = 6,  // clk_reset_ctrl
  clk_usart0_reg = 0,  // clk_usart
  clk_usart0_main = 1,  // clk_usart
  clk_timcapt0_reg = 0,  // clk_timcapt
  clk_timcapt0_main = 1,  // clk_timcapt
  clk_usart1_reg = 5,  // clk_usart
  clk_usart1_main = 6,  // clk_usart
  clk_timcapt1_reg = 5,  // clk_timcapt
  clk_timcapt1_main = 6,  // clk_timcapt
  clk_usart2_reg = 10,  // clk_usart
  clk_usart2_main = 11,  // clk_usart
  clk_timcapt2_reg = 10,  // clk_timcapt
  clk_timcapt2_main = 11,  // clk_timcapt
  clk_usart3_reg = 15,  // clk_usart
  clk_usart3_main = 16,  // clk_usart
  clk_timcapt3_reg = 15,  // clk_timcapt
  clk_timcapt3_main = 16,  // clk_timcapt
};
}  // namespace net

// Slot of each tested net among the sampled copies (-1: tested on its present value).
inline constexpr int16_t kSampledSlot[kClockNetCount] = {
    0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1, 5, -1, 6, -1, 7, 8, 9, -1, -1, -1, -1, -1, 10,
    -1, -1, 11, 12, 13, -1, -1, 14, 15, 16, -1, -1, -1, -1, -1, -1, 17, -1, 18, -1, 19, -1, -1, -1,
    -1, 20, -1, 21, -1, 22, -1, -1, -1, -1, 23, -1, 24, -1, 25, -1, -1, -1, -1, -1, -1, 26, -1, 27,
    -1, 28, -1, -1, -1, -1, 29, -1, 30, -1, 31, -1, -1, -1, -1, 32, -1, 33, -1, 34, -1, -1, -1, -1,
    35, -1, 36, -1, 37, -1, -1, -1, -1, 38, -1, 39, -1, 40, -1, -1, -1, -1, 41, -1, 42, -1, 43, -1,
    -1, -1, -1, 44, -1, 45, -1, 46, -1, 47, 48, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, 49, 50, 51, 52, 53, 54, 55, 56, 57, -1, -1, -1, -1, -1, -1, -1,
    58, 59, 60, 61, 62, 63, 64, -1, -1, 65, 66, 67, 68, 69, -1, -1, 70, -1, 71, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, 72, -1, 73, -1, 74, -1, 75, -1, 76, 77, 78, -1, -1, 79, 80,
    81, -1, 82, 83, 84, 85, -1, 86, 87, 88, -1, -1, -1, -1, -1, -1, 89, -1, -1, -1, -1, 90, -1, -1,
    -1, -1, 91, -1, -1, -1, -1, 92, -1, -1, -1, 93, 94, -1, -1, -1, 95, 96, -1, -1, -1, 97, 98, -1,
    -1, -1, 99, 100, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 101, 102, 103, 104, -1, 105, -1, -1, -1,
    -1, -1, -1, -1, -1, 106, -1, 107, -1, -1, -1, 108, -1, 109, -1, 110, -1, 111, -1, 112, -1, 113, -1, 114,
    -1, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, -1, 125, -1, -1, 126, 127, 128, -1, 129, -1, 130, 131, 132,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 133, 134, 135,
};

// 1 where the pass tests the net for its falling edge.
inline constexpr uint8_t kFallingTested[kClockNetCount] = {
    0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0,
};

struct ClockNetSignals {
  uint8_t clk_main;
  uint8_t clk_isynt_misc[6];
  uint8_t clk_ocd;
  uint8_t clk_dbg;
  uint8_t clk_dbg_ctrl;
  uint8_t clk_crc_scan;
  uint8_t clk_dbg_misc[5];
  uint8_t clk_dbg_phy;
  uint8_t clk_isynt_bus[5];
  uint8_t clk_sys_cfg[2];
  uint8_t clk_nvm_pagebuf[3];
  uint8_t clk_nvm[4];
  uint8_t clk_misc_1329[2];
  uint8_t clk_twi_sys;
  uint8_t clk_dbg_regs[2];
  uint8_t clk_irq_ctrl;
  uint8_t clk_ports_pin[91];
  uint8_t clk_port_mux;
  uint8_t clk_wdt_regs[16];
  uint8_t clk_reset_ctrl[7];
  uint8_t clk_clkctrl[73];
  uint8_t clk_osc_startup[2];
  uint8_t clk_osc_div[2];
  uint8_t clk_bod_vref[5];
  uint8_t clk_twi[17];
  uint8_t clk_wave_timer;
  uint8_t clk_timcapt[20];
  uint8_t clk_usart[20];
  uint8_t clk_event_sys[9];
  uint8_t clk_adc[7];
  uint8_t clk_rtc[5];
  uint8_t clk_analog_cmp[2];
  uint8_t clk_ccl[35];
  uint8_t clk_cpu;
  uint8_t rst_dbg_status;
  uint8_t rst_sys;
  uint8_t rst_dbg;
  uint8_t clk_boot_rom_load;
  uint8_t clk_wdt[2];
  uint8_t rst_n_periph;
  uint8_t rst_rtc;
  uint8_t rst_n_dbg_phy;
  uint8_t clk_dbg_phase[10];
  uint8_t clk_sram_bank0;
  uint8_t clk_sram_bank1;
  uint8_t clk_sram_bank2;

  // Edge-detection bookkeeping of the pass, in the order of net_base. Each net at the end of the
  // previous pass: what a direct net's edge is tested against, and a sampled net's copy (the value
  // its edge tests read). Each net at the end of the pass before that: what a sampled net's copy is
  // tested against. Both are whole copies of the nets, so the end of a pass takes two block copies.
  uint8_t clk_net_prev[kClockNetCount];
  uint8_t clk_net_prev2[kClockNetCount];
  uint8_t clk_net_chg[kClockNetCount];  // each net as the last change test saw it
};

}  // namespace kelto_a
