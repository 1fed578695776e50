// The I/O register map of the debug-access port: one row per address with its fields, and the read
// and write that walk a row.
#include "family_a/access/io_map.h"

#include <array>
#include <cstddef>
#include <type_traits>

namespace kelto_a::io_map {
namespace {

template <auto Member>
uint64_t access(SignalStore& store, const uint64_t* write) {
  auto& signal = store.*Member;
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  return signal;
}

template <auto Member, std::size_t Index>
uint64_t accessElement(SignalStore& store, const uint64_t* write) {
  auto& signal = (store.*Member)[Index];
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  return signal;
}

template <auto Array, std::size_t Index, auto Member>
uint64_t accessUnit(SignalStore& store, const uint64_t* write) {
  auto& signal = (store.*Array)[Index].*Member;
  if (write) signal = static_cast<std::remove_reference_t<decltype(signal)>>(*write);
  return signal;
}

#define SIG(name) (&access<&SignalStore::name>)
#define SIGE(name, index) (&accessElement<&SignalStore::name, index>)
// Signal `name` of instance k of a repeated unit (array `arr` of `Type`).
#define UNIT_SIG(arr, Type, k, name) (&accessUnit<&SignalStore::arr, k, &Type::name>)
#define USIG(k, name) UNIT_SIG(usart, Usart, k, name)
#define PSIG(k, name) UNIT_SIG(port, Port, k, name)
#define TSIG(k, name) UNIT_SIG(timcapt, Timcapt, k, name)
#define CHAN_SIG(k, name) UNIT_SIG(event_sys_chan, EventChannel, k, name)
#define USER_SIG(k, name) UNIT_SIG(event_sys_user, EventUser, k, name)

constexpr Field rw(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kRead | kWrite, nullptr, 0, 0};
}
constexpr Field ro(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kRead, nullptr, 0, 0};
}
constexpr Field wo(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, width, kWrite, nullptr, 0, 0};
}
// One bit that reads inverted and is not written.
constexpr Field roNot(Access s, uint8_t reg_lsb, uint8_t sig_lsb = 0) {
  return Field{s, sig_lsb, reg_lsb, 1, kRead | kInvert, nullptr, 0, 0};
}
// Signal bits that a write clears and a read does not show.
constexpr Field wZero(Access s, uint8_t sig_lsb, uint8_t width) {
  return Field{s, sig_lsb, 0, width, kWrite | kWriteZero, nullptr, 0, 0};
}
// A read-only field that shows only while bit `cond_bit` of `cond` equals `value`.
constexpr Field roIf(Access s, uint8_t reg_lsb, uint8_t width, uint8_t sig_lsb, Access cond,
                     uint8_t cond_bit, uint8_t value) {
  return Field{s, sig_lsb, reg_lsb, width, kRead | kCondition, cond, cond_bit, value};
}

// A whole-byte (or narrower, from bit 0) register of one signal.
#define REG(addr, name, width) SREG(addr, SIG(name), width)
#define SREG(addr, signal, width) Register{addr, Rule::kStore, {rw(signal, 0, width)}}
// The low or high byte of a 16-bit signal.
#define LO(addr, name) SLO(addr, SIG(name))
#define HI(addr, name) SHI(addr, SIG(name))
#define SLO(addr, signal) Register{addr, Rule::kStore, {rw(signal, 0, 8, 0)}}
#define SHI(addr, signal) Register{addr, Rule::kStore, {rw(signal, 0, 8, 8)}}

// One port: fast-access group, register block and pin-control registers (pins the port lacks hold
// nothing).
#define PIN(p, blk, n, pins)                                                                        \
  Register{static_cast<uint16_t>((blk) + 0x10 + (n)), Rule::kStore,                                 \
           {(n) < (pins) ? rw(PSIG(p, pin_sense), 0, 3, 3 * (n)) : Field{},                         \
            (n) < (pins) ? rw(PSIG(p, pullup), 3, 1, n) : Field{},                                  \
            (n) < (pins) ? rw(PSIG(p, invert), 7, 1, n) : Field{}}}
#define PORT(p, fast, blk, pins)                                                                    \
  SREG(fast + 0, PSIG(p, dir_bits), pins), SREG(fast + 1, PSIG(p, out_bits), pins),                 \
      SREG(fast + 2, PSIG(p, in_bits), pins), SREG(fast + 3, PSIG(p, flag_bits), pins),             \
      SREG(blk + 0, PSIG(p, dir_bits), pins),                                                       \
      Register{blk + 1, Rule::kSetBits, {rw(PSIG(p, dir_bits), 0, pins)}},                          \
      Register{blk + 2, Rule::kClearBits, {rw(PSIG(p, dir_bits), 0, pins)}},                        \
      SREG(blk + 3, PSIG(p, dir_bits), pins), SREG(blk + 4, PSIG(p, out_bits), pins),               \
      Register{blk + 5, Rule::kSetBits, {rw(PSIG(p, out_bits), 0, pins)}},                          \
      Register{blk + 6, Rule::kClearBits, {rw(PSIG(p, out_bits), 0, pins)}},                        \
      SREG(blk + 7, PSIG(p, out_bits), pins), SREG(blk + 8, PSIG(p, in_bits), pins),                \
      SREG(blk + 9, PSIG(p, flag_bits), pins), SREG(blk + 10, PSIG(p, port_ctrl), 1),               \
      PIN(p, blk, 0, pins), PIN(p, blk, 1, pins), PIN(p, blk, 2, pins), PIN(p, blk, 3, pins),       \
      PIN(p, blk, 4, pins), PIN(p, blk, 5, pins), PIN(p, blk, 6, pins), PIN(p, blk, 7, pins)

// One serial port.
#define USART(u, b)                                                                                 \
  Register{b + 0x0, Rule::kStore, {rw(USIG(u, rx_word), 0, 8, 0)}},                                 \
      Register{b + 0x1, Rule::kStore,                                                               \
               {rw(USIG(u, rx_word), 0, 1, 8),                                                      \
                roIf(USIG(u, rx_word), 1, 1, 9, USIG(u, parity_mode), 1, 1),                        \
                wo(USIG(u, rx_word), 1, 1, 9), roNot(USIG(u, rx_word), 2, 10),                      \
                wo(USIG(u, rx_word), 2, 1, 10), rw(USIG(u, rx_word), 6, 1, 11),                     \
                rw(USIG(u, rx_valid), 7, 1)}},                                                      \
      Register{b + 0x2, Rule::kStore, {rw(USIG(u, tx_data), 0, 8, 0)}},                             \
      Register{b + 0x3, Rule::kStore, {rw(USIG(u, tx_data), 0, 1, 8)}},                             \
      Register{b + 0x4, Rule::kStore,                                                               \
               {rw(USIG(u, wait_break), 0, 1), rw(USIG(u, break_flag), 1, 1),                       \
                rw(USIG(u, sync_err_flag), 3, 1), rw(USIG(u, rx_start_flag), 4, 1),                 \
                rw(USIG(u, tx_empty_flag), 5, 1), rw(USIG(u, tx_done_flag), 6, 1),                  \
                rw(USIG(u, rx_done_flag), 7, 1)}},                                                  \
      Register{b + 0x5, Rule::kStore,                                                               \
               {rw(USIG(u, de_mode), 0, 2), rw(USIG(u, autobaud_err_ie), 2, 1),                     \
                rw(USIG(u, loopback), 3, 1), rw(USIG(u, rx_start_ie), 4, 1),                        \
                rw(USIG(u, tx_empty_ie), 5, 1), rw(USIG(u, tx_done_ie), 6, 1),                      \
                rw(USIG(u, rx_done_ie), 7, 1)}},                                                    \
      Register{b + 0x6, Rule::kStore,                                                               \
               {rw(USIG(u, multiproc), 0, 1), rw(USIG(u, rx_mode), 1, 2),                           \
                rw(USIG(u, open_drain), 3, 1), rw(USIG(u, start_detect_en), 4, 1),                  \
                rw(USIG(u, rxtx_ctrl_b5), 5, 1), rw(USIG(u, tx_en), 6, 1), rw(USIG(u, rx_en), 7, 1)}}, \
      Register{b + 0x7, Rule::kStore,                                                               \
               {rw(USIG(u, char_size), 0, 3), rw(USIG(u, stop_bits), 3, 1),                         \
                rw(USIG(u, parity_mode), 4, 2), rw(USIG(u, comm_mode), 6, 2)}},                     \
      SREG(b + 0x8, USIG(u, baud_div_lo), 8), SREG(b + 0x9, USIG(u, baud_div_hi), 8),               \
      Register{b + 0xB, Rule::kStore,                                                               \
               {rw(USIG(u, run_in_debug), 0, 1), rw(USIG(u, debug_ctrl_b7), 7, 1)}},                \
      SREG(b + 0xC, USIG(u, ir_event_in), 1), SREG(b + 0xD, USIG(u, tx_pulse_len), 8),              \
      SREG(b + 0xE, USIG(u, rx_pulse_len), 8)

// One capture timer.
#define TIMCAPT(t, b)                                                                               \
  Register{b + 0x0, Rule::kStore,                                                                   \
           {rw(TSIG(t, enable), 0, 1), rw(TSIG(t, sync_upd), 4, 1), rw(TSIG(t, run_stdby), 6, 1)}}, \
      Register{b + 0x1, Rule::kStore,                                                               \
               {rw(TSIG(t, mode), 0, 1, 0), wZero(TSIG(t, mode), 1, 2), rw(TSIG(t, out_en), 4, 1),  \
                rw(TSIG(t, out_init), 5, 1), rw(TSIG(t, async), 6, 1)}},                            \
      Register{b + 0x4, Rule::kStore,                                                               \
               {rw(TSIG(t, capt_ev_en), 0, 1), rw(TSIG(t, ev_edge), 4, 1), rw(TSIG(t, filter), 6, 1)}}, \
      SREG(b + 0x5, TSIG(t, irq_en), 1), SREG(b + 0x6, TSIG(t, irq_flag), 1),                       \
      SREG(b + 0x7, TSIG(t, running), 1), SREG(b + 0x8, TSIG(t, run_in_debug), 1),                  \
      SREG(b + 0x9, TSIG(t, temp), 8), SLO(b + 0xA, TSIG(t, count)), SHI(b + 0xB, TSIG(t, count)),  \
      SLO(b + 0xC, TSIG(t, capt_cmp)), SHI(b + 0xD, TSIG(t, capt_cmp))

// Eight 1-bit signals named name_b0 .. name_b7 in bits 7:0.
#define BITS8(addr, n)                                                                              \
  Register{addr, Rule::kStore,                                                                      \
           {rw(SIG(n##_b0), 0, 1), rw(SIG(n##_b1), 1, 1), rw(SIG(n##_b2), 2, 1), rw(SIG(n##_b3), 3, 1), \
            rw(SIG(n##_b4), 4, 1), rw(SIG(n##_b5), 5, 1), rw(SIG(n##_b6), 6, 1), rw(SIG(n##_b7), 7, 1)}}

constexpr Register kTable[] = {
    // Ports A to F.
    PORT(0, 0x0000, 0x0400, 8),
    PORT(1, 0x0004, 0x0420, 6),
    PORT(2, 0x0008, 0x0440, 8),
    PORT(3, 0x000C, 0x0460, 8),
    PORT(4, 0x0010, 0x0480, 4),
    PORT(5, 0x0014, 0x04A0, 7),

    // General-purpose and CPU registers.
    REG(0x001C, gp_reg0, 8), REG(0x001D, gp_reg1, 8), REG(0x001E, gp_reg2, 8), REG(0x001F, gp_reg3, 8),
    REG(0x0034, cpu_unlock_state, 3),
    LO(0x003D, cpu_sp), HI(0x003E, cpu_sp),
    REG(0x003F, cpu_sreg, 8),

    // Reset, sleep and clock controllers.
    Register{0x0040, Rule::kReadOnly, {ro(SIG(reset_ctrl_cause), 0, 6)}},
    REG(0x0041, reset_ctrl_swrst, 1),
    Register{0x0042, Rule::kStore,
             {rw(SIG(reset_ctrl_0042), 0, 1), rw(SIG(reset_ctrl_0042_b1), 1, 1),
              rw(SIG(reset_ctrl_0042_b2), 2, 1)}},
    Register{0x0050, Rule::kStore, {rw(SIG(sleepctrl_enable), 0, 1), rw(SIG(sleepctrl_mode), 1, 2)}},
    Register{0x0060, Rule::kStore, {rw(SIG(clkctrl_main_sel), 0, 2), rw(SIG(clkctrl_clkout_en), 7, 1)}},
    Register{0x0061, Rule::kStore, {rw(SIG(clkctrl_presc_en), 0, 1), rw(SIG(clkctrl_presc_div), 1, 4)}},
    REG(0x0062, clkctrl_lock, 1),
    Register{0x0063, Rule::kReadOnly,
             {ro(SIG(clkctrl_switch_busy), 0, 1), roNot(SIG(clkctrl_presc_done), 1),
              ro(SIG(clkctrl_status), 4, 4, 4)}},
    REG(0x0064, clkctrl_0064, 1),
    Register{0x0070, Rule::kStore, {rw(SIG(clkctrl_osc70_b1), 1, 1)}},
    Register{0x0071, Rule::kStore, {rw(SIG(clkctrl_osc71_cal), 0, 7), rw(SIG(clkctrl_osc71_b7), 7, 1)}},
    Register{0x0072, Rule::kStore, {rw(SIG(clkctrl_osc72_f30), 0, 4), rw(SIG(clkctrl_osc72_lock), 7, 1)}},
    Register{0x0073, Rule::kStore, {rw(SIG(clkctrl_osc73_b0), 0, 1), rw(SIG(clkctrl_osc73_f21), 1, 2)}},
    Register{0x0074, Rule::kStore, {rw(SIG(clkctrl_osc74_b1), 1, 1)}},
    Register{0x0075, Rule::kStore,
             {rw(SIG(osc_settings), 0, 4, kOsc75Low), rw(SIG(osc_settings), 7, 1, kOsc75B7)}},
    Register{0x0076, Rule::kStore,
             {rw(SIG(clkctrl_osc76_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc76B1)}},
    Register{0x0078, Rule::kStore, {rw(SIG(clkctrl_osc78_b1), 1, 1)}},
    Register{0x0079, Rule::kStore, {rw(SIG(osc_settings), 0, 6, kOsc79Low)}},
    Register{0x007A, Rule::kStore,
             {rw(SIG(clkctrl_osc7a_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc7aB1)}},
    Register{0x007C, Rule::kStore,
             {rw(SIG(clkctrl_osc7c_b0), 0, 1), rw(SIG(clkctrl_osc7c_b1), 1, 1),
              rw(SIG(clkctrl_osc7c_b2), 2, 1), rw(SIG(clkctrl_osc7c_f54), 4, 2)}},
    Register{0x007D, Rule::kStore,
             {rw(SIG(clkctrl_osc7d_b0), 0, 1), rw(SIG(osc_settings), 1, 1, kOsc7dB1),
              rw(SIG(clkctrl_osc7d_b2), 2, 1), rw(SIG(osc_settings), 7, 1, kOsc7dB7)}},

    // Brown-out detector and voltage reference.
    Register{0x0080, Rule::kStore,
             {rw(SIG(bod_sleep_mode), 0, 2), rw(SIG(bod_active_mode), 2, 2), rw(SIG(bod_sample_freq), 4, 1)}},
    REG(0x0081, bod_level, 3), REG(0x0082, bod_reg2, 3),
    Register{0x0083, Rule::kStore, {rw(SIG(bod_reg3_b0), 0, 1), rw(SIG(bod_reg3_b1), 1, 1)}},
    Register{0x0084, Rule::kStore,
             {rw(SIG(bod_reg4_b0), 0, 1), rw(SIG(bod_reg4_b1), 1, 1), rw(SIG(bod_reg4_b2), 2, 1),
              rw(SIG(bod_reg4_f54), 4, 2), rw(SIG(bod_reg4_b7), 7, 1)}},
    REG(0x0088, bod_monitor_level, 2),
    Register{0x0089, Rule::kStore, {rw(SIG(bod_monitor_ie), 0, 1), rw(SIG(bod_monitor_cond), 1, 2)}},
    REG(0x008A, bod_monitor_flag, 1), REG(0x008B, bod_monitor_status, 1),
    REG(0x0090, bod_aux0, 1), REG(0x0091, bod_aux1, 7), REG(0x0092, bod_aux2, 5),
    Register{0x00A0, Rule::kStore, {rw(SIG(vref_ac_level), 0, 3), rw(SIG(vref_adc_level), 4, 3)}},
    Register{0x00A1, Rule::kStore,
             {rw(SIG(vref_ac_force_on), 0, 1), rw(SIG(vref_adc_force_on), 1, 1), rw(SIG(vref_force_b2), 2, 1)}},

    // Watchdog, interrupt controller, CRC scan.
    REG(0x0100, wdt_period_ctrl, 8),
    Register{0x0101, Rule::kStore, {roNot(SIG(wdt_sync_done), 0), rw(SIG(wdt_lock), 7, 1)}},
    Register{0x0110, Rule::kStore,
             {rw(SIG(irq_round_robin), 0, 1), rw(SIG(irq_compact_vec), 5, 1), rw(SIG(irq_vec_in_boot), 6, 1)}},
    Register{0x0111, Rule::kStore, {rw(SIG(irq_level_active), 0, 2), rw(SIG(irq_nmi_active), 7, 1)}},
    REG(0x0112, irq_level0_priority_ptr, 5), REG(0x0113, irq_level1_vector, 5),
    LO(0x0120, crc_ctrl_word), HI(0x0121, crc_ctrl_word), REG(0x0122, crc_status, 8),

    // Real-time counter and periodic interrupt timer.
    Register{0x0140, Rule::kStore,
             {rw(SIG(rtc_enable), 0, 1), rw(SIG(rtc_prescale), 3, 4), rw(SIG(rtc_run_stdby), 7, 1)}},
    Register{0x0141, Rule::kReadOnly,
             {roNot(SIG(rtc_ctrl_synced), 0), roNot(SIG(rtc_count_synced), 1), ro(SIG(rtc_count_stale), 1, 1),
              roNot(SIG(rtc_period_synced), 2), roNot(SIG(rtc_cmp_synced), 3)}},
    Register{0x0142, Rule::kStore, {rw(SIG(rtc_overflow_ie), 0, 1), rw(SIG(rtc_cmp_ie), 1, 1)}},
    Register{0x0143, Rule::kStore, {rw(SIG(rtc_overflow_flag), 0, 1), rw(SIG(rtc_cmp_flag), 1, 1)}},
    REG(0x0144, rtc_temp, 8), REG(0x0145, rtc_run_in_debug, 1), REG(0x0146, rtc_reg6, 8),
    REG(0x0147, rtc_clk_sel, 2),
    LO(0x0148, rtc_count), HI(0x0149, rtc_count), LO(0x014A, rtc_period), HI(0x014B, rtc_period),
    LO(0x014C, rtc_cmp), HI(0x014D, rtc_cmp),
    Register{0x0150, Rule::kStore, {rw(SIG(rtc_periodic_enable), 0, 1), rw(SIG(rtc_periodic_period), 3, 4)}},
    Register{0x0151, Rule::kReadOnly, {roNot(SIG(rtc_periodic_synced), 0)}},
    REG(0x0152, rtc_periodic_ie, 1), REG(0x0153, rtc_periodic_flag, 1),
    REG(0x0155, rtc_periodic_run_in_debug, 1),

    // Event system, configurable logic, port multiplexer.
    LO(0x0180, event_sys_sw_event), HI(0x0181, event_sys_sw_event),
    SREG(0x0190, CHAN_SIG(0, gen), 8), SREG(0x0191, CHAN_SIG(1, gen), 8),
    SREG(0x0192, CHAN_SIG(2, gen), 8), SREG(0x0193, CHAN_SIG(3, gen), 8),
    SREG(0x0194, CHAN_SIG(4, gen), 8), SREG(0x0195, CHAN_SIG(5, gen), 8),
    SREG(0x0196, CHAN_SIG(6, gen), 8), SREG(0x0197, CHAN_SIG(7, gen), 8),
    SREG(0x01A0, USER_SIG(0, chan), 4), SREG(0x01A1, USER_SIG(1, chan), 4),
    SREG(0x01A2, USER_SIG(2, chan), 4), SREG(0x01A3, USER_SIG(3, chan), 4),
    SREG(0x01A4, USER_SIG(4, chan), 4), SREG(0x01A5, USER_SIG(5, chan), 4),
    SREG(0x01A6, USER_SIG(6, chan), 4), SREG(0x01A7, USER_SIG(7, chan), 4),
    SREG(0x01A8, USER_SIG(8, chan), 4), SREG(0x01A9, USER_SIG(9, chan), 4),
    SREG(0x01AA, USER_SIG(10, chan), 4), SREG(0x01AB, USER_SIG(11, chan), 4),
    SREG(0x01AC, USER_SIG(12, chan), 4), SREG(0x01AD, USER_SIG(13, chan), 4),
    SREG(0x01AE, USER_SIG(14, chan), 4), SREG(0x01AF, USER_SIG(15, chan), 4),
    SREG(0x01B0, USER_SIG(16, chan), 4), SREG(0x01B1, USER_SIG(17, chan), 4),
    SREG(0x01B2, USER_SIG(18, chan), 4), SREG(0x01B3, USER_SIG(19, chan), 4),
    SREG(0x01B4, USER_SIG(20, chan), 4), SREG(0x01B5, USER_SIG(21, chan), 4),
    SREG(0x01B6, USER_SIG(22, chan), 4), SREG(0x01B7, USER_SIG(23, chan), 4),
    SREG(0x01B8, USER_SIG(24, chan), 4),
    REG(0x01C0, ccl_ctrl, 8),
    // Sequencer controls 0 and 1 are 4-bit registers of the logic block; 2 and 3 are 8 bits.
    REG(0x01C1, ccl_seq_ctrl0, 4), REG(0x01C2, ccl_seq_ctrl1, 4),
    REG(0x01C3, ccl_seq_ctrl2, 8), REG(0x01C4, ccl_seq_ctrl3, 8),
    Register{0x01C5, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 0)}},
    Register{0x01C6, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 8)}},
    Register{0x01C7, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 16)}},
    Register{0x01C8, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 0), 0, 8, 24)}},
    Register{0x01C9, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 0)}},
    Register{0x01CA, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 8)}},
    Register{0x01CB, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 16)}},
    Register{0x01CC, Rule::kStore, {rw(SIGE(ccl_lut_cfg, 1), 0, 8, 24)}},
    REG(0x0200, port_mux_event_out_route, 8), REG(0x0201, port_mux_ccl_route, 4),
    REG(0x0202, port_mux_usart_route, 8), REG(0x0203, port_mux_twi_spi_route, 6),
    REG(0x0204, port_mux_wave_route, 3), REG(0x0205, port_mux_timcapt_route, 4),
    REG(0x0206, port_mux_reg6, 1), REG(0x0207, port_mux_reg7, 1),

    // ADC and analog comparator.
    REG(0x0600, adc0_ctrl, 8), REG(0x0601, adc0_accum_ctrl, 8), REG(0x0602, adc0_clk_ref_ctrl, 8),
    REG(0x0603, adc0_delay_ctrl, 8), REG(0x0604, adc0_window_mode, 8), REG(0x0605, adc0_sample_len, 8),
    REG(0x0606, adc0_input_sel, 8), REG(0x0608, adc0_command, 8), REG(0x0609, adc0_ev_ctrl, 8),
    REG(0x060A, adc0_irq_en, 8), REG(0x060B, adc0_irq_flags, 8), REG(0x060C, adc0_run_in_debug, 8),
    REG(0x060D, adc0_temp, 8),
    Register{0x0610, Rule::kStore, {rw(SIG(adc0_bus_result_lo), 0, 8), wo(SIG(adc0_result), 0, 8, 0)}},
    Register{0x0611, Rule::kStore, {rw(SIG(adc0_bus_result_hi), 0, 2), wo(SIG(adc0_result), 0, 2, 8)}},
    REG(0x0612, adc0_win_lo_lo, 8), REG(0x0613, adc0_win_lo_hi, 8), REG(0x0614, adc0_win_hi_lo, 8),
    REG(0x0615, adc0_win_hi_hi, 8), REG(0x0616, adc0_calib, 8), REG(0x0617, adc0_reg17, 8),
    REG(0x0680, analog_cmp_config, 8), REG(0x0681, analog_cmp_reg1, 8), REG(0x0682, analog_cmp_input_sel, 8),
    REG(0x0684, analog_cmp_ref_level, 8), REG(0x0685, analog_cmp_reg5, 8), REG(0x0686, analog_cmp_irq_en, 8),
    REG(0x0687, analog_cmp_status, 8),

    // Serial ports.
    USART(0, 0x0800), USART(1, 0x0820), USART(2, 0x0840), USART(3, 0x0860),

    // Two-wire interface and serial-peripheral interface.
    Register{0x08A0, Rule::kStore,
             {rw(SIG(twi0_ctrl_b0), 0, 1), rw(SIG(twi0_fast_plus), 1, 1), rw(SIG(twi0_sda_hold), 2, 2),
              rw(SIG(twi0_sda_setup), 4, 1)}},
    Register{0x08A1, Rule::kStore,
             {rw(SIG(twi0_dual_en), 0, 1), rw(SIG(twi0_dual_fast_plus), 1, 1), rw(SIG(twi0_dual_sda_hold), 2, 2)}},
    REG(0x08A2, twi0_run_in_debug, 1),
    Register{0x08A3, Rule::kStore,
             {rw(SIG(twi0_host_en), 0, 1), rw(SIG(twi0_host_smart), 1, 1), rw(SIG(twi0_host_timeout), 2, 2),
              rw(SIG(twi0_host_quick), 4, 1), rw(SIG(twi0_host_write_ie), 6, 1), rw(SIG(twi0_host_read_ie), 7, 1)}},
    Register{0x08A4, Rule::kStore,
             {rw(SIG(twi0_host_command), 0, 2), rw(SIG(twi0_host_ack_act), 2, 1), rw(SIG(twi0_host_flush), 3, 1)}},
    Register{0x08A5, Rule::kStore,
             {rw(SIG(twi0_bus_state), 0, 2), rw(SIG(twi0_host_bus_err), 2, 1), rw(SIG(twi0_host_arb_lost), 3, 1),
              rw(SIG(twi0_host_rx_ack), 4, 1), rw(SIG(twi0_host_clk_hold), 5, 1),
              rw(SIG(twi0_host_write_flag), 6, 1), rw(SIG(twi0_host_read_flag), 7, 1)}},
    REG(0x08A6, twi0_host_baud, 8), REG(0x08A7, twi0_host_addr, 8), REG(0x08A8, twi0_host_data, 8),
    Register{0x08A9, Rule::kStore,
             {rw(SIG(twi0_client_en), 0, 1), rw(SIG(twi0_client_smart), 1, 1), rw(SIG(twi0_client_promisc), 2, 1),
              rw(SIG(twi0_client_stop_ie), 5, 1), rw(SIG(twi0_client_addr_ie), 6, 1),
              rw(SIG(twi0_client_data_ie), 7, 1)}},
    Register{0x08AA, Rule::kStore,
             {wo(SIG(twi0_client_cmd_b0), 0, 1), rw(SIG(twi0_client_cmd_b1), 1, 1),
              rw(SIG(twi0_client_ack_act), 2, 1)}},
    Register{0x08AB, Rule::kStore,
             {rw(SIG(twi0_client_ap), 0, 1), rw(SIG(twi0_client_dir), 1, 1), rw(SIG(twi0_client_bus_err), 2, 1),
              rw(SIG(twi0_client_collision), 3, 1), rw(SIG(twi0_client_rx_ack), 4, 1),
              rw(SIG(twi0_client_clk_hold), 5, 1), rw(SIG(twi0_client_addr_flag), 6, 1),
              rw(SIG(twi0_client_data_flag), 7, 1)}},
    REG(0x08AC, twi0_client_addr, 8), REG(0x08AD, twi0_client_data, 8), REG(0x08AE, twi0_client_addr_mask, 8),
    REG(0x08AF, twi0_reg_f, 1),
    Register{0x08C0, Rule::kStore,
             {rw(SIG(spi0_enable), 0, 1), rw(SIG(spi0_prescale), 1, 2), rw(SIG(spi0_double_speed), 4, 1),
              rw(SIG(spi0_host), 5, 1), rw(SIG(spi0_lsb_first), 6, 1)}},
    Register{0x08C1, Rule::kStore,
             {rw(SIG(spi0_mode), 0, 2), rw(SIG(spi0_cs_disable), 2, 1), rw(SIG(spi0_buf_wait), 6, 1),
              rw(SIG(spi0_buf_en), 7, 1)}},
    Register{0x08C2, Rule::kStore,
             {rw(SIG(spi0_ie), 0, 1), rw(SIG(spi0_cs_ie), 4, 1), rw(SIG(spi0_tx_empty_ie), 5, 1),
              rw(SIG(spi0_tx_done_ie), 6, 1), rw(SIG(spi0_rx_done_ie), 7, 1)}},
    // In buffered mode bits 7:6 show the buffered flags; a write always stores them there.
    Register{0x08C3, Rule::kStore,
             {rw(SIG(spi0_overflow_flag), 0, 1), rw(SIG(spi0_cs_flag), 4, 1), rw(SIG(spi0_tx_empty_flag), 5, 1),
              roIf(SIG(spi0_flag6_wr), 6, 1, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_tx_done_flag), 6, 1, 0, SIG(spi0_buffered), 0, 0),
              roIf(SIG(spi0_flag7_wr), 7, 1, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_rx_done_flag), 7, 1, 0, SIG(spi0_buffered), 0, 0),
              wo(SIG(spi0_flag6_wr), 6, 1), wo(SIG(spi0_flag7_wr), 7, 1)}},
    Register{0x08C4, Rule::kStore,
             {roIf(SIG(spi0_tx_data), 0, 8, 0, SIG(spi0_buffered), 0, 1),
              roIf(SIG(spi0_rx_data), 0, 8, 0, SIG(spi0_buffered), 0, 0), wo(SIG(spi0_tx_data), 0, 8)}},

    // Waveform timer.
    REG(0x0A00, wave_timer_clk_ctrl, 4), REG(0x0A01, wave_timer_mode_ctrl, 7),
    Register{0x0A02, Rule::kStore, {rw(SIG(wave_timer_out_value_lo), 0, 3), rw(SIG(wave_timer_out_value_hi), 4, 3)}},
    REG(0x0A03, wave_timer_split, 1),
    REG(0x0A04, wave_timer_cmd_ctrl, 4), REG(0x0A05, wave_timer_cmd_ctrl, 4),
    REG(0x0A06, wave_timer_buf_valid, 4), REG(0x0A07, wave_timer_buf_valid, 4),
    REG(0x0A09, wave_timer_ev_ctrl, 3), REG(0x0A0A, wave_timer_irq_en, 5),
    Register{0x0A0B, Rule::kStore,
             {rw(SIG(wave_timer_overflow_flag), 0, 1), rw(SIG(wave_timer_hi_underflow_flag), 1, 1),
              rw(SIG(wave_timer_cmp_flags), 4, 3)}},
    Register{0x0A0C, Rule::kStore,
             {rw(SIG(wave_timer_overflow_flag), 0, 1), rw(SIG(wave_timer_hi_underflow_flag), 1, 1),
              rw(SIG(wave_timer_cmp_flags), 4, 3)}},
    REG(0x0A0E, wave_timer_run_in_debug, 1), REG(0x0A0F, wave_timer_temp, 8),
    LO(0x0A20, wave_timer_count), HI(0x0A21, wave_timer_count),
    LO(0x0A26, wave_timer_period), HI(0x0A27, wave_timer_period),
    LO(0x0A28, wave_timer_cmp0), HI(0x0A29, wave_timer_cmp0), LO(0x0A2A, wave_timer_cmp1),
    HI(0x0A2B, wave_timer_cmp1), LO(0x0A2C, wave_timer_cmp2), HI(0x0A2D, wave_timer_cmp2),
    LO(0x0A36, wave_timer_period_buf), HI(0x0A37, wave_timer_period_buf),
    LO(0x0A38, wave_timer_cmp0_buf), HI(0x0A39, wave_timer_cmp0_buf), LO(0x0A3A, wave_timer_cmp1_buf),
    HI(0x0A3B, wave_timer_cmp1_buf), LO(0x0A3C, wave_timer_cmp2_buf), HI(0x0A3D, wave_timer_cmp2_buf),

    // Capture timers.
    TIMCAPT(0, 0x0A80), TIMCAPT(1, 0x0A90), TIMCAPT(2, 0x0AA0), TIMCAPT(3, 0x0AB0),

    // System configuration, on-chip debug registers, NVM controller.
    BITS8(0x0F00, sys_cfg_reg0),
    Register{0x0F01, Rule::kReadOnly, {ro(SIG(sys_cfg_revision), 0, 8)}},
    // One external-break bit shown as the OR of the register bit and the two break write bits.
    Register{0x0F02, Rule::kStore,
             {rw(SIG(ocd_ext_break), 0, 1), rw(SIG(ocd_ext_break_b1_wr), 0, 1), rw(SIG(ocd_ext_break_b2_wr), 0, 1)}},
    Register{0x0F05, Rule::kStore,
             {rw(SIG(sys_cfg_reg5_b0), 0, 1), rw(SIG(sys_cfg_reg5_b3), 3, 1), rw(SIG(sys_cfg_reg5_b76), 6, 2)}},
    REG(0x0F07, sys_cfg_sect_end7, 8), REG(0x0F08, sys_cfg_sect_end8, 8),
    Register{0x0F0C, Rule::kStore,
             {rw(SIG(sys_cfg_reg_c_b0), 0, 1), rw(SIG(sys_cfg_reg_c_b1), 1, 1), rw(SIG(sys_cfg_reg_c_b32), 2, 2),
              rw(SIG(sys_cfg_reg_c_b4), 4, 1)}},
    Register{0x0F0D, Rule::kStore, {rw(SIG(sys_cfg_reg_d_b0), 0, 1), rw(SIG(sys_cfg_reg_d_b1), 1, 1)}},
    REG(0x0F18, ocd_msg, 8),
    Register{0x0F19, Rule::kReadOnly, {ro(SIG(ocd_msg_status0), 0, 1), ro(SIG(ocd_msg_full), 0, 1)}},
    Register{0x0FF2, Rule::kStore, {rw(SIG(dbg_lock_ff2), 1, 1)}},
    REG(0x1000, nvmctrl_cmd, 5),
    Register{0x1001, Rule::kStore, {rw(SIG(nvmctrl_app_write_protect), 0, 1), rw(SIG(nvmctrl_boot_lock), 1, 1)}},
    Register{0x1002, Rule::kStore,
             {rw(SIG(nvmctrl_flash_busy), 0, 1), rw(SIG(nvmctrl_eeprom_busy), 1, 1), rw(SIG(nvmctrl_write_err), 2, 1),
              rw(SIG(nvmctrl_status_b6), 6, 1), rw(SIG(nvmctrl_status_b7), 7, 1)}},
    REG(0x1003, nvmctrl_irq_en, 1), REG(0x1004, nvmctrl_irq_flag, 1),
    LO(0x1006, nvmctrl_data), HI(0x1007, nvmctrl_data), LO(0x1008, nvmctrl_addr), HI(0x1009, nvmctrl_addr),
    REG(0x100A, nvmctrl_reg_a, 4), REG(0x100B, nvmctrl_reg_b, 1),
    Register{0x100C, Rule::kStore,
             {rw(SIG(nvmctrl_reg_c_b0), 0, 1), rw(SIG(nvmctrl_reg_c_b1), 1, 1), rw(SIG(nvmctrl_reg_c_b2), 2, 1),
              rw(SIG(nvmctrl_reg_c_b53), 3, 3), rw(SIG(nvmctrl_reg_c_b6), 6, 1), rw(SIG(nvmctrl_reg_c_b7), 7, 1)}},
    BITS8(0x100D, nvmctrl_reg_d), BITS8(0x100E, nvmctrl_reg_e),
    Register{0x100F, Rule::kStore,
             {rw(SIG(nvmctrl_reg_f_b0), 0, 1), rw(SIG(nvmctrl_reg_f_b1), 1, 1), rw(SIG(nvmctrl_reg_f_b2), 2, 1),
              rw(SIG(nvmctrl_reg_f_b3), 3, 1), rw(SIG(nvmctrl_reg_f_b4), 4, 1)}},
};

constexpr std::size_t kRegisterCount = sizeof(kTable) / sizeof(kTable[0]);
static_assert(kRegisterCount == 476, "the I/O map has 476 addresses");

// Row of every I/O address (-1: no register), built once from the table.
constexpr std::array<int16_t, kIoLast + 1> buildIndex() {
  std::array<int16_t, kIoLast + 1> index{};
  for (auto& entry : index) entry = -1;
  for (std::size_t i = 0; i < kRegisterCount; ++i) index[kTable[i].address] = static_cast<int16_t>(i);
  return index;
}
constexpr std::array<int16_t, kIoLast + 1> kIndex = buildIndex();

constexpr bool addressesDistinct() {
  for (std::size_t i = 0; i < kRegisterCount; ++i)
    if (kIndex[kTable[i].address] != static_cast<int16_t>(i)) return false;
  return true;
}
static_assert(addressesDistinct(), "every I/O address has one row");

constexpr uint64_t maskOf(uint8_t width) { return width >= 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1; }

}  // namespace

const Register* find(uint32_t address) {
  if (address > kIoLast) return nullptr;
  const int16_t row = kIndex[address];
  return row < 0 ? nullptr : &kTable[row];
}

const Register* begin() { return kTable; }
const Register* end() { return kTable + kRegisterCount; }

bool read(SignalStore& store, uint32_t address, uint32_t& value) {
  const Register* reg = find(address);
  if (!reg) return false;
  uint32_t byte = 0;
  for (const Field& f : reg->fields) {
    if (!f.signal || !(f.flags & kRead)) continue;
    if ((f.flags & kCondition) && ((f.cond(store, nullptr) >> f.cond_bit) & 1u) != f.cond_value) continue;
    const uint64_t mask = maskOf(f.width);
    uint64_t bits = (f.signal(store, nullptr) >> f.sig_lsb) & mask;
    if (f.flags & kInvert) bits = ~bits & mask;
    byte |= static_cast<uint32_t>(bits << f.reg_lsb);
  }
  value = byte & 0xFFu;
  return true;
}

bool write(SignalStore& store, uint32_t address, uint32_t data) {
  const Register* reg = find(address);
  if (!reg || reg->rule == Rule::kReadOnly) return false;
  for (const Field& f : reg->fields) {
    if (!f.signal || !(f.flags & kWrite)) continue;
    const uint64_t mask = maskOf(f.width);
    const uint64_t current = f.signal(store, nullptr);
    const uint64_t old_bits = (current >> f.sig_lsb) & mask;
    const uint64_t data_bits = (f.flags & kWriteZero) ? 0 : (uint64_t{data} >> f.reg_lsb) & mask;
    uint64_t bits = data_bits;
    if (reg->rule == Rule::kSetBits) bits = old_bits | data_bits;
    if (reg->rule == Rule::kClearBits) bits = old_bits & ~data_bits;
    const uint64_t next = (current & ~(mask << f.sig_lsb)) | (bits << f.sig_lsb);
    f.signal(store, &next);
  }
  return true;
}

}  // namespace kelto_a::io_map
