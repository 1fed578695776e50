// The evaluation pass: every called block in its fixed place, clocked blocks under their edge
// tests, the pass's own clocked logic between them, and the end-of-pass copies of the tested clock
// values. Edge tests read one byte each (the net or its sampled copy, and the previous value).
// An evaluation on an edge of oscillator 0 leaves four groups of combinational logic out of its
// passes (schedule_osc.cpp): a step added or moved here that writes, on such an edge, a signal one of
// those groups reads must be entered in OscGroupInputs (scripts/family_a_osc_edge.py names it;
// kelto_a2_osc_edge_test checks the stores).
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_forms.h"
#include "family_a/model/osc_edge_stands.h"
#include "family_a/spi/idle.h"
#include "family_a/twi/idle.h"

namespace kelto_a {

namespace {

// The clock-net part of the store opens with the tested nets in tested-net order, one byte each,
// followed by their previous values: clock_net_bytes() relies on it.
#define KELTO_A_NET_AT(group) \
  static_assert(offsetof(ClockNetSignals, group) == net_base::group, #group " out of place")
KELTO_A_NET_AT(clk_main);
KELTO_A_NET_AT(clk_isynt_misc);
KELTO_A_NET_AT(clk_ocd);
KELTO_A_NET_AT(clk_dbg);
KELTO_A_NET_AT(clk_dbg_ctrl);
KELTO_A_NET_AT(clk_crc_scan);
KELTO_A_NET_AT(clk_dbg_misc);
KELTO_A_NET_AT(clk_dbg_phy);
KELTO_A_NET_AT(clk_isynt_bus);
KELTO_A_NET_AT(clk_sys_cfg);
KELTO_A_NET_AT(clk_nvm_pagebuf);
KELTO_A_NET_AT(clk_nvm);
KELTO_A_NET_AT(clk_misc_1329);
KELTO_A_NET_AT(clk_twi_sys);
KELTO_A_NET_AT(clk_dbg_regs);
KELTO_A_NET_AT(clk_irq_ctrl);
KELTO_A_NET_AT(clk_ports_pin);
KELTO_A_NET_AT(clk_port_mux);
KELTO_A_NET_AT(clk_wdt_regs);
KELTO_A_NET_AT(clk_reset_ctrl);
KELTO_A_NET_AT(clk_clkctrl);
KELTO_A_NET_AT(clk_osc_startup);
KELTO_A_NET_AT(clk_osc_div);
KELTO_A_NET_AT(clk_bod_vref);
KELTO_A_NET_AT(clk_twi);
KELTO_A_NET_AT(clk_wave_timer);
KELTO_A_NET_AT(clk_timcapt);
KELTO_A_NET_AT(clk_usart);
KELTO_A_NET_AT(clk_event_sys);
KELTO_A_NET_AT(clk_adc);
KELTO_A_NET_AT(clk_rtc);
KELTO_A_NET_AT(clk_analog_cmp);
KELTO_A_NET_AT(clk_ccl);
KELTO_A_NET_AT(clk_cpu);
KELTO_A_NET_AT(rst_dbg_status);
KELTO_A_NET_AT(rst_sys);
KELTO_A_NET_AT(rst_dbg);
KELTO_A_NET_AT(clk_boot_rom_load);
KELTO_A_NET_AT(clk_wdt);
KELTO_A_NET_AT(rst_n_periph);
KELTO_A_NET_AT(rst_rtc);
KELTO_A_NET_AT(rst_n_dbg_phy);
KELTO_A_NET_AT(clk_dbg_phase);
KELTO_A_NET_AT(clk_sram_bank0);
KELTO_A_NET_AT(clk_sram_bank1);
KELTO_A_NET_AT(clk_sram_bank2);
#undef KELTO_A_NET_AT
static_assert(offsetof(ClockNetSignals, clk_net_prev) == kClockNetCount,
              "the tested nets must fill the bytes before their previous values");

// Position of every net that a block's trigger names.
namespace tn {
constexpr unsigned clk_main = net_base::clk_main;
constexpr unsigned rst_sys = net_base::rst_sys;
constexpr unsigned clk_sram_bank0 = net_base::clk_sram_bank0;
constexpr unsigned clk_sram_bank1 = net_base::clk_sram_bank1;
constexpr unsigned clk_sram_bank2 = net_base::clk_sram_bank2;
constexpr unsigned clk_wave_timer = net_base::clk_wave_timer;
constexpr unsigned usart3_main_clk = net_base::clk_usart + net::usart3_main_clk;
constexpr unsigned usart2_main_clk = net_base::clk_usart + net::usart2_main_clk;
constexpr unsigned usart1_main_clk = net_base::clk_usart + net::usart1_main_clk;
constexpr unsigned usart0_main_clk = net_base::clk_usart + net::usart0_main_clk;
constexpr unsigned clk_twi_sys = net_base::clk_twi_sys;
constexpr unsigned clk_twi_main = net_base::clk_twi + net::clk_twi_main;
constexpr unsigned clk_adc_regs = net_base::clk_adc + net::clk_adc_regs;
constexpr unsigned rst_n_periph = net_base::rst_n_periph;
constexpr unsigned clk_adc_conv = net_base::clk_adc + net::clk_adc_conv;
constexpr unsigned clkctrl_osc2_rst = net_base::clk_osc_div + net::clkctrl_osc2_rst;
constexpr unsigned clk_osc_div = net_base::clk_osc_div + net::clk_osc_div;
constexpr unsigned clkctrl_osc1_rst = net_base::clk_osc_startup + net::clkctrl_osc1_rst;
constexpr unsigned clk_osc_startup = net_base::clk_osc_startup + net::clk_osc_startup;
constexpr unsigned clk_irq_ctrl = net_base::clk_irq_ctrl;
constexpr unsigned clk_event_sys_main = net_base::clk_event_sys + net::clk_event_sys_main;
constexpr unsigned clk_port_mux = net_base::clk_port_mux;
constexpr unsigned clk_sys_cfg_a = net_base::clk_sys_cfg + net::clk_sys_cfg_a;
constexpr unsigned rst_req_a = net_base::clk_sys_cfg + net::rst_req_a;
constexpr unsigned clk_adc_fsm = net_base::clk_adc + net::clk_adc_fsm;
constexpr unsigned clk_rtc_sync = net_base::clk_rtc + net::clk_rtc_sync;
constexpr unsigned clk_rtc_regs = net_base::clk_rtc + net::clk_rtc_regs;
constexpr unsigned usart3_frame_clk = net_base::clk_usart + net::usart3_frame_clk;
constexpr unsigned usart2_frame_clk = net_base::clk_usart + net::usart2_frame_clk;
constexpr unsigned usart1_frame_clk = net_base::clk_usart + net::usart1_frame_clk;
constexpr unsigned usart0_frame_clk = net_base::clk_usart + net::usart0_frame_clk;
constexpr unsigned timcapt3_count_clk = net_base::clk_timcapt + net::timcapt3_count_clk;
constexpr unsigned timcapt0_count_clk = net_base::clk_timcapt + net::timcapt0_count_clk;
constexpr unsigned timcapt1_count_clk = net_base::clk_timcapt + net::timcapt1_count_clk;
constexpr unsigned timcapt2_count_clk = net_base::clk_timcapt + net::timcapt2_count_clk;
constexpr unsigned clk_analog_cmp_regs = net_base::clk_analog_cmp + net::clk_analog_cmp_regs;
constexpr unsigned clk_ccl_main = net_base::clk_ccl + net::clk_ccl_main;
constexpr unsigned timcapt3_reg_clk = net_base::clk_timcapt + net::timcapt3_reg_clk;
constexpr unsigned timcapt0_reg_clk = net_base::clk_timcapt + net::timcapt0_reg_clk;
constexpr unsigned timcapt1_reg_clk = net_base::clk_timcapt + net::timcapt1_reg_clk;
constexpr unsigned timcapt2_reg_clk = net_base::clk_timcapt + net::timcapt2_reg_clk;
constexpr unsigned clk_ccl_core = net_base::clk_ccl + net::clk_ccl_core;
constexpr unsigned clkctrl_div3_rst = net_base::clk_clkctrl + net::clkctrl_div3_rst;
constexpr unsigned clk_ripple_c0 = net_base::clk_clkctrl + net::clk_ripple_c0;
constexpr unsigned clk_ripple_c1 = net_base::clk_clkctrl + net::clk_ripple_c1;
constexpr unsigned clk_ripple_c2 = net_base::clk_clkctrl + net::clk_ripple_c2;
constexpr unsigned clk_ripple_c3 = net_base::clk_clkctrl + net::clk_ripple_c3;
constexpr unsigned clk_ripple_c4 = net_base::clk_clkctrl + net::clk_ripple_c4;
constexpr unsigned clk_ripple_c5 = net_base::clk_clkctrl + net::clk_ripple_c5;
constexpr unsigned clk_ripple_c6 = net_base::clk_clkctrl + net::clk_ripple_c6;
constexpr unsigned clk_ripple_c7 = net_base::clk_clkctrl + net::clk_ripple_c7;
constexpr unsigned clk_ripple_c8 = net_base::clk_clkctrl + net::clk_ripple_c8;
constexpr unsigned clk_ripple_c9 = net_base::clk_clkctrl + net::clk_ripple_c9;
constexpr unsigned clk_ripple_c10 = net_base::clk_clkctrl + net::clk_ripple_c10;
constexpr unsigned clk_ripple_c11 = net_base::clk_clkctrl + net::clk_ripple_c11;
constexpr unsigned clk_ripple_c12 = net_base::clk_clkctrl + net::clk_ripple_c12;
constexpr unsigned clk_ripple_c13 = net_base::clk_clkctrl + net::clk_ripple_c13;
constexpr unsigned clk_ripple_c14 = net_base::clk_clkctrl + net::clk_ripple_c14;
constexpr unsigned clk_ripple_c15 = net_base::clk_clkctrl + net::clk_ripple_c15;
constexpr unsigned clk_ripple_c16 = net_base::clk_clkctrl + net::clk_ripple_c16;
constexpr unsigned clk_adc_net3 = net_base::clk_adc + 3;
constexpr unsigned rst_wdt = net_base::clk_wdt + net::rst_wdt;
constexpr unsigned clk_wdt_count = net_base::clk_wdt + net::clk_wdt_count;
constexpr unsigned clk_cpu = net_base::clk_cpu;
constexpr unsigned clk_dbg = net_base::clk_dbg;
constexpr unsigned rst_n_dbg_phy = net_base::rst_n_dbg_phy;
constexpr unsigned clk_nvm_cmd = net_base::clk_nvm + net::clk_nvm_cmd;
constexpr unsigned clk_ocd = net_base::clk_ocd;
constexpr unsigned clk_dbg_regs_b = net_base::clk_dbg_regs + net::clk_dbg_regs_b;
constexpr unsigned clk_dbg_regs_a = net_base::clk_dbg_regs + net::clk_dbg_regs_a;
constexpr unsigned clk_boot_rom_load = net_base::clk_boot_rom_load;
constexpr unsigned rst_nvm_stat = net_base::clk_nvm + net::rst_nvm_stat;
constexpr unsigned clk_nvm_stat = net_base::clk_nvm + net::clk_nvm_stat;
constexpr unsigned clk_dbg_ctrl = net_base::clk_dbg_ctrl;
constexpr unsigned clk_dbg_phy = net_base::clk_dbg_phy;
constexpr unsigned rst_dbg = net_base::rst_dbg;
constexpr unsigned clk_gen_b5_gate_a = net_base::clk_rtc + net::clk_gen_b5_gate_a;
constexpr unsigned rst_rtc = net_base::rst_rtc;
constexpr unsigned clk_gen_b5_gate_b = net_base::clk_rtc + net::clk_gen_b5_gate_b;
constexpr unsigned clk_crc_scan = net_base::clk_crc_scan;
constexpr unsigned clk_dbg_sync = net_base::clk_isynt_misc + net::clk_dbg_sync;
constexpr unsigned rst_dbg_status = net_base::rst_dbg_status;
constexpr unsigned clk_dbg_phase0_n = net_base::clk_dbg_phase + net::clk_dbg_phase0_n;
constexpr unsigned clk_dbg_phase1_n = net_base::clk_dbg_phase + net::clk_dbg_phase1_n;
constexpr unsigned clk_dbg_phase2_n = net_base::clk_dbg_phase + net::clk_dbg_phase2_n;
constexpr unsigned clk_dbg_phase3_n = net_base::clk_dbg_phase + net::clk_dbg_phase3_n;
constexpr unsigned clk_dbg_phase4_n = net_base::clk_dbg_phase + net::clk_dbg_phase4_n;
constexpr unsigned rtc_presc_clr = net_base::clk_rtc + net::rtc_presc_clr;
constexpr unsigned clk_nvm_pagebuf_a = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_a;
constexpr unsigned clk_nvm_pagebuf_c = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_c;
constexpr unsigned analog_cmp_clk = net_base::clk_ccl + net::analog_cmp_clk;
}  // namespace tn

}  // namespace

void Vsim_top::record_block(uint16_t block) {
  BlockLog& log = *m_blockLog;
  if (log.count < BlockLog::kCapacity) log.blocks[log.count] = block;
  ++log.count;
  if (log.on_block != nullptr) log.on_block(*this, block, log.user);
}

void Vsim_top::end_pass_copies() {
  std::memcpy(clk_net_prev2, clk_net_prev, kClockNetCount);
  std::memcpy(clk_net_prev, clock_net_bytes(), kClockNetCount);  // the nets precede: no overlap
  pin_nets_copied();
}

// The pass, with the block log tested once: the deliverables never attach a log, and a test before
// every block would keep the compiler from carrying values from one block into the next.
void Vsim_top::_eval(Syms* symsp) { eval_pass_chosen(symsp, false); }

void Vsim_top::eval_pass_chosen(Syms* symsp, bool rest) {
  // The ports at rest (ports/members.inc): a full pass with no clear of the bit sets it.
  ports_rest_pass_begins();
  eval_pass_instance(symsp, rest);
  ports_rest_pass_ends();
}

void Vsim_top::eval_pass_instance(Syms* symsp, bool rest) {
  if (VL_UNLIKELY(m_blockLog != nullptr)) {
    if (rest)
      eval_pass<true, kPassRest>(symsp);
    else
      eval_pass<true, kPassFull>(symsp);
  } else if (rest && m_restTimers) {
    eval_pass<false, kPassRestTimers>(symsp);
  } else if (rest) {
    eval_pass<false, kPassRest>(symsp);
  } else {
    eval_pass<false, kPassFull>(symsp);
  }
}

// With kRest, every call site of the rest group's modules is compiled out: their clocked blocks'
// edge tests, the rows that hold only their functions, and (through the shared blocks' and rows'
// own kRest) their functions among other modules' (rest_gate.cpp says when a pass may be one).
template <bool kLogged, unsigned kRest>
void Vsim_top::eval_pass(Syms* symsp) {
  // Records the block while a log is set (an on_block callback may take the log away).
  const auto log_block = [this]([[maybe_unused]] uint16_t block) {
    if constexpr (kLogged) {
      if (m_blockLog != nullptr) record_block(block);
    }
  };
  log_block(0);
  // main-clock registers with asynchronous reset (clock controller, brown-out, RTC interface, NVM,
  // sys_cfg, port direction)
  if (rise<tn::clk_main>() | rise<tn::rst_sys>()) {
    log_block(2);
    _sequent__TOP__2<kRest, kLogged>(symsp);
  }
  // clock gating: the per-module gated clock nets and clock requests
  log_block(3);
  _combo__TOP__3<kRest, kLogged>(symsp);
  port_mux_route_edges();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    pass_adc_1();
  }
  // main-clock registers: cycle and lifetime counters, I/O register writes of the ports, SPI,
  // gpio_regs and the RTC, brown-out, watchdog and interrupt-controller interfaces
  if (rise<tn::clk_main>()) {
    log_block(6);
    _sequent__TOP__6<kRest, kLogged>(symsp);
  }
  pass_twi_ccl_clk_rst<kRest, kLogged>();
  // write port of sram_bank0
  if (rise<tn::clk_sram_bank0>()) {
    log_block(20);
    _sequent__TOP__20(symsp);
  }
  // write port of sram_bank1 (builds with a bank 1 only)
  if constexpr (kConfig.sram_bank_words_of[1] != 0) {
    if (rise<tn::clk_sram_bank1>()) {
      log_block(21);
      _sequent__TOP__21(symsp);
    }
  }
  // write port of sram_bank2 (builds with a bank 2 only)
  if constexpr (kConfig.sram_bank_words_of[2] != 0) {
    if (rise<tn::clk_sram_bank2>()) {
      log_block(22);
      _sequent__TOP__22(symsp);
    }
  }
  pass_adc_ccl_rst<kRest, kLogged>();
  // waveform timer
  if (timers_runs<kRest>()) {
    if (rise<tn::clk_wave_timer>()) {
      log_block(38);
      _sequent__TOP__38(symsp);
    }
  }
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    pass_usart_1();
  }
  // serial port 3 main logic
  if (usart_runs<kRest>()) {
    if (rise<tn::usart3_main_clk>()) {
      log_block(41);
      _sequent__TOP__41(symsp);
    }
  }
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    pass_usart_2();
  }
  // serial port 2 main logic
  if (usart_runs<kRest>()) {
    if (rise<tn::usart2_main_clk>()) {
      log_block(44);
      _sequent__TOP__44(symsp);
    }
  }
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    pass_usart_3();
  }
  // serial port 1 main logic
  if (usart_runs<kRest>()) {
    if (rise<tn::usart1_main_clk>()) {
      log_block(47);
      _sequent__TOP__47(symsp);
    }
  }
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    pass_usart_4();
  }
  // serial port 0 main logic
  if (usart_runs<kRest>()) {
    if (rise<tn::usart0_main_clk>()) {
      log_block(50);
      _sequent__TOP__50(symsp);
    }
  }
  // two-wire interface bus-state and bit logic, part 1
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_sys>() | rise<tn::clk_twi_main>()) {
      log_block(51);
      _sequent__TOP__51(symsp);
    }
  }
  // two-wire interface registers and master/slave control
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_main>()) {
      log_block(52);
      _sequent__TOP__52(symsp);
    }
  }
  // ADC register block
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_regs>() | fall<tn::rst_n_periph>()) {
      log_block(53);
      _sequent__TOP__53(symsp);
    }
  }
  // ADC conversion-side logic
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_conv>() | fall<tn::rst_n_periph>()) {
      log_block(55);
      _sequent__TOP__55(symsp);
    }
  }
  pass_adc_clk<kRest, kLogged>();
  // oscillator divider
  if (rise<tn::clkctrl_osc2_rst>() | rise<tn::clk_osc_div>()) {
    log_block(65);
    _sequent__TOP__65(symsp);
  }
  pass_clk_1();
  // oscillator start-up down-counter
  if (rise<tn::clkctrl_osc1_rst>() | rise<tn::clk_osc_startup>()) {
    log_block(69);
    _sequent__TOP__69(symsp);
  }
  pass_ccl_clk<kRest, kLogged>();
  // interrupt-controller registers
  if (rise<tn::clk_irq_ctrl>()) {
    log_block(77);
    _sequent__TOP__77(symsp);
  }
  // event-system channel generators and user multiplexers
  if (timers_runs<kRest>()) {
    if (rise<tn::clk_event_sys_main>()) {
      log_block(78);
      _sequent__TOP__78(symsp);
    }
  }
  // port-multiplexer routing registers
  if (rise<tn::clk_port_mux>()) {
    log_block(79);
    _sequent__TOP__79(symsp);
  }
  // synchroniser stage of configuration and status bits
  if (rise<tn::clk_sys_cfg_a>() | rise<tn::rst_req_a>()) {
    log_block(80);
    _sequent__TOP__80(symsp);
  }
  // ADC core state machine
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_fsm>() | fall<tn::rst_n_periph>()) {
      log_block(81);
      _sequent__TOP__81(symsp);
    }
  }
  pass_clk_2();
  if (rtc_runs<kRest>()) {
    // RTC counter-domain logic
    if (rise<tn::clk_rtc_sync>() | rise<tn::rst_sys>()) {
      log_block(84);
      _sequent__TOP__84(symsp);
    }
    // RTC register and status bits
    if (rise<tn::clk_rtc_regs>()) {
      log_block(85);
      _sequent__TOP__85(symsp);
    }
  }
  // serial port 3 frame-format register
  if (usart_runs<kRest>()) {
    if (rise<tn::usart3_frame_clk>()) {
      log_block(86);
      _sequent__TOP__86(symsp);
    }
  }
  // serial port 2 frame-format register
  if (usart_runs<kRest>()) {
    if (rise<tn::usart2_frame_clk>()) {
      log_block(87);
      _sequent__TOP__87(symsp);
    }
  }
  // serial port 1 frame-format register
  if (usart_runs<kRest>()) {
    if (rise<tn::usart1_frame_clk>()) {
      log_block(88);
      _sequent__TOP__88(symsp);
    }
  }
  // serial port 0 frame-format register
  if (usart_runs<kRest>()) {
    if (rise<tn::usart0_frame_clk>()) {
      log_block(89);
      _sequent__TOP__89(symsp);
    }
  }
  // capture timer 3 counter
  if (timers_runs<kRest>()) {
    if (rise<tn::timcapt3_count_clk>()) {
      log_block(94);
      _sequent__TOP__94(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_1();
    // capture timer 0 counter
    if (rise<tn::timcapt0_count_clk>()) {
      log_block(96);
      _sequent__TOP__96(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_2();
    // capture timer 1 counter
    if (rise<tn::timcapt1_count_clk>()) {
      log_block(98);
      _sequent__TOP__98(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_3();
    // capture timer 2 counter
    if (rise<tn::timcapt2_count_clk>()) {
      log_block(100);
      _sequent__TOP__100(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_4();
  }
  // analog comparator registers and flag
  if constexpr (!kRest) {
    if (rise<tn::clk_analog_cmp_regs>()) {
      log_block(102);
      _sequent__TOP__102(symsp);
    }
  }
  // CCL sequential units and edge detectors
  if constexpr (!kRest) {
    if (rise<tn::clk_ccl_main>() | fall<tn::rst_n_periph>()) {
      log_block(103);
      _sequent__TOP__103(symsp);
    }
  }
  pass_clk_rst();
  // port pin and pad logic, peripheral output multiplexing, SRAM bank clock enables
  log_block(150);
  _combo__TOP__150<kRest, kLogged>(symsp);
  pass_timcapt_adc_clk_rst_rtc_dbg<kRest, kLogged>();
  // two-wire interface bus-state and bit logic, part 2
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_sys>() | rise<tn::clk_twi_main>()) {
      log_block(155);
      _sequent__TOP__155(symsp);
    }
  }
  // ADC register writes and result handling
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_regs>() | fall<tn::rst_n_periph>()) {
      log_block(156);
      _sequent__TOP__156(symsp);
    }
  }
  pass_adc_clk_irq<kRest, kLogged>();
  // waveform outputs routed to the selected port
  if (rise<tn::clk_port_mux>() | rise<tn::clk_wave_timer>()) {
    log_block(162);
    _multiclk__TOP__162(symsp);
  }
  pass_pmux_1();
  // event-output routing
  if (rise<tn::clk_port_mux>() | rise<tn::clk_event_sys_main>()) {
    log_block(164);
    _multiclk__TOP__164(symsp);
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    pass_adc_irq();
  }
  // serial port 3 interrupt and status wiring
  if (usart_runs<kRest>()) {
    if (rise<tn::usart3_frame_clk>() | rise<tn::usart3_main_clk>()) {
      log_block(167);
      _multiclk__TOP__167(symsp);
    }
  }
  // serial port 2 interrupt and status wiring
  if (usart_runs<kRest>()) {
    if (rise<tn::usart2_frame_clk>() | rise<tn::usart2_main_clk>()) {
      log_block(168);
      _multiclk__TOP__168(symsp);
    }
  }
  // serial port 1 interrupt and status wiring
  if (usart_runs<kRest>()) {
    if (rise<tn::usart1_frame_clk>() | rise<tn::usart1_main_clk>()) {
      log_block(169);
      _multiclk__TOP__169(symsp);
    }
  }
  // serial port 0 interrupt and status wiring
  if (usart_runs<kRest>()) {
    if (rise<tn::usart0_frame_clk>() | rise<tn::usart0_main_clk>()) {
      log_block(170);
      _multiclk__TOP__170(symsp);
    }
  }
  // capture timer 3 registers
  if (timers_runs<kRest>()) {
    if (rise<tn::timcapt3_reg_clk>()) {
      log_block(171);
      _sequent__TOP__171(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_5();
    // capture timer 0 registers
    if (rise<tn::timcapt0_reg_clk>()) {
      log_block(173);
      _sequent__TOP__173(symsp);
    }
    // capture timer 1 registers
    if (rise<tn::timcapt1_reg_clk>()) {
      log_block(174);
      _sequent__TOP__174(symsp);
    }
    // capture timer 2 registers
    if (rise<tn::timcapt2_reg_clk>()) {
      log_block(175);
      _sequent__TOP__175(symsp);
    }
  }
  pass_pins_timcapt_twi_pmux_adc_ccl_nvm_clk<kRest, kLogged>();
  // CCL interrupt flags
  if constexpr (!kRest) {
    if (rise<tn::clk_ccl_core>() | fall<tn::rst_n_periph>()) {
      log_block(251);
      _sequent__TOP__251(symsp);
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    gated<kGateCclEdgeRequests>([this] { pass_ccl(); });
  }
  // sleep-controller next state and CPU wait, clock requests, interrupt and event wiring
  log_block(268);
  _combo__TOP__268<kRest, kLogged>(symsp);
  pass_rst();
  // two-wire interface time-out and status
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_main>()) {
      log_block(270);
      _sequent__TOP__270(symsp);
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    gated<kGateTwiFlops>([this] { pass_twi(); });
  }
  // ADC multi-clock status bit
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_conv>() | rise<tn::clk_adc_regs>() | fall<tn::rst_n_periph>()) {
      log_block(272);
      _multiclk__TOP__272(symsp);
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    pass_adc_2();
  }
  // capture timer 3 input synchroniser and filter
  if (timers_runs<kRest>()) {
    if (rise<tn::timcapt3_reg_clk>() | rise<tn::timcapt3_count_clk>() | rise<tn::rst_sys>()) {
      log_block(274);
      _multiclk__TOP__274(symsp);
    }
  }
  pass_timcapt_pmux_irq<kRest, kLogged>();
  // capture timer 0 input synchroniser and filter
  if (timers_runs<kRest>()) {
    if (rise<tn::timcapt0_reg_clk>() | rise<tn::timcapt0_count_clk>() | rise<tn::rst_sys>()) {
      log_block(277);
      _multiclk__TOP__277(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_irq_1();
    // capture timer 1 input synchroniser and filter
    if (rise<tn::timcapt1_reg_clk>() | rise<tn::timcapt1_count_clk>() | rise<tn::rst_sys>()) {
      log_block(279);
      _multiclk__TOP__279(symsp);
    }
    if constexpr (kLogged) rest_log(kRestTimcapt);
    pass_timcapt_irq_2();
    // capture timer 2 input synchroniser and filter
    if (rise<tn::timcapt2_reg_clk>() | rise<tn::timcapt2_count_clk>() | rise<tn::rst_sys>()) {
      log_block(281);
      _multiclk__TOP__281(symsp);
    }
  }
  pass_timcapt_clk_rst_irq<kRest, kLogged>();
  // inverted copy of a 14-bit status word
  if (rise<tn::clkctrl_div3_rst>() | rise<tn::clk_ripple_c0>() | rise<tn::clk_ripple_c1>() |
      rise<tn::clk_ripple_c2>() | rise<tn::clk_ripple_c3>() | rise<tn::clk_ripple_c4>() |
      rise<tn::clk_ripple_c5>() | rise<tn::clk_ripple_c6>() | rise<tn::clk_ripple_c7>() |
      rise<tn::clk_ripple_c8>() | rise<tn::clk_ripple_c9>() | rise<tn::clk_ripple_c10>() |
      rise<tn::clk_ripple_c11>() | rise<tn::clk_ripple_c12>() | rise<tn::clk_ripple_c13>() |
      rise<tn::clk_ripple_c14>() | rise<tn::clk_ripple_c15>() | rise<tn::clk_ripple_c16>()) {
    log_block(285);
    _sequent__TOP__285(symsp);
  }
  pass_pins_timcapt_twi_adc_clk_glue<kRest, kLogged>();
  // CCL input synchronisers and edge detection
  if constexpr (!kRest) {
    if (rise<tn::clk_adc_net3>() | rise<tn::clk_ccl_core>()) {
      log_block(304);
      _sequent__TOP__304(symsp);
    }
  }
  // CCL interrupt requests into the interrupt-request vector
  if constexpr (!kRest) {
    if (rise<tn::clk_ccl_main>() | rise<tn::clk_ccl_core>() | fall<tn::rst_n_periph>()) {
      log_block(305);
      _multiclk__TOP__305(symsp);
    }
  }
  pass_pins_irq_1();
  // two-wire interface bit logic, part 3
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_sys>() | rise<tn::clk_twi_main>()) {
      log_block(318);
      _sequent__TOP__318(symsp);
    }
  }
  // ADC window compare and accumulator reload, clk_cpu, debug-port clocks, timer, comparator, RTC
  // and port wiring
  log_block(319);
  _combo__TOP__319<kRest, kLogged>(symsp);
  pass_twi_pmux_ccl_clk_irq();
  // two-wire interface interrupt flags and status
  if constexpr (!kRest) {
    if (rise<tn::clk_twi_main>()) {
      log_block(330);
      _sequent__TOP__330(symsp);
    }
  }
  pass_twi_adc_rst<kRest, kLogged>();
  // watchdog
  if constexpr (!kRest) {
    if (rise<tn::rst_wdt>() | rise<tn::clk_wdt_count>()) {
      log_block(342);
      _sequent__TOP__342(symsp);
    }
  }
  pass_clk_rtc_dbg_glue();
  // CPU execute and write-back
  if (rise<tn::clk_cpu>()) {
    log_block(349);
    _sequent__TOP__349(symsp);
  }
  // debug-port address pointer and repeat counter
  if (rise<tn::clk_dbg>() | rise<tn::rst_sys>()) {
    log_block(352);
    _sequent__TOP__352(symsp);
  }
  // debug-port physical-layer control bits
  if (rise<tn::clk_dbg>() | fall<tn::rst_n_dbg_phy>()) {
    log_block(353);
    _sequent__TOP__353(symsp);
  }
  pass_nvm_2();
  // NVM controller command execution
  if (rise<tn::clk_nvm_cmd>()) {
    log_block(356);
    _sequent__TOP__356(symsp);
  }
  pass_nvm_clk_dbg_1();
  // CPU/debug bookkeeping registers
  if (rise<tn::clk_ocd>()) {
    log_block(366);
    _sequent__TOP__366(symsp);
  }
  // debug register block b
  if (rise<tn::clk_dbg_regs_b>()) {
    log_block(367);
    _sequent__TOP__367(symsp);
  }
  // debug register block a
  if (rise<tn::clk_dbg_regs_a>()) {
    log_block(368);
    _sequent__TOP__368(symsp);
  }
  pass_twi_dbg_glue();
  // interrupt-controller, two-wire and CPU-side wiring, debug-port and CRC clocks
  log_block(396);
  _combo__TOP__396<kRest, kLogged>(symsp);
  pass_twi_adc_ccl_clk_rst_irq_dbg_glue();
  // CPU instruction fetch and decode
  if (rise<tn::clk_cpu>()) {
    log_block(409);
    _sequent__TOP__409(symsp);
  }
  // boot ROM window load
  if (rise<tn::clk_boot_rom_load>()) {
    log_block(410);
    _sequent__TOP__410(symsp);
  }
  // NVM controller status synchronisers
  if (rise<tn::rst_nvm_stat>() | rise<tn::clk_nvm_stat>()) {
    log_block(411);
    _sequent__TOP__411(symsp);
  }
  pass_nvm_clk_dbg_glue();
  // debug-port receive/transmit bit logic
  if (rise<tn::clk_dbg_ctrl>() | rise<tn::clk_dbg_phy>()) {
    log_block(439);
    _sequent__TOP__439(symsp);
  }
  // debug-port instruction and handshake state machine
  if (rise<tn::clk_dbg_ctrl>() | rise<tn::rst_dbg>()) {
    log_block(440);
    _sequent__TOP__440(symsp);
  }
  pass_clk_dbg();
  if (rtc_runs<kRest>()) {
    // RTC counter, compare and period
    if (rise<tn::clk_gen_b5_gate_a>() | rise<tn::rst_rtc>()) {
      log_block(443);
      _sequent__TOP__443(symsp);
    }
    if constexpr (kLogged) rest_log(kRestRtc);
    pass_rtc_1();
    // RTC periodic interrupt timer
    if (rise<tn::clk_gen_b5_gate_b>() | rise<tn::rst_rtc>()) {
      log_block(445);
      _sequent__TOP__445(symsp);
    }
    if constexpr (kLogged) rest_log(kRestRtc);
    pass_rtc_2();
  }
  // CRC scan registers and control
  if (rise<tn::clk_crc_scan>()) {
    log_block(447);
    _sequent__TOP__447(symsp);
  }
  pass_irq();
  // debug, CPU, two-wire and watchdog wiring; clk_main
  log_block(449);
  _combo__TOP__449<kRest, kLogged>(symsp);
  pass_nvm_dbg();
  // debug-port synchronisers and flags
  if (rise<tn::rst_dbg>() | rise<tn::clk_dbg_sync>()) {
    log_block(451);
    _sequent__TOP__451(symsp);
  }
  pass_clk_irq();
  // debug-port status decode
  if (rise<tn::rst_dbg_status>() | fall<tn::clk_dbg_phase0_n>() | fall<tn::clk_dbg_phase1_n>() |
      fall<tn::clk_dbg_phase2_n>() | fall<tn::clk_dbg_phase3_n>() | fall<tn::clk_dbg_phase4_n>()) {
    log_block(454);
    _sequent__TOP__454(symsp);
  }
  pass_nvm_dbg_glue();
  // CPU/debug run-state word
  if (rise<tn::clk_ocd>()) {
    log_block(462);
    _sequent__TOP__462(symsp);
  }
  // multi-clock configuration words of the debug side
  if (rise<tn::clk_dbg>() | rise<tn::clk_dbg_ctrl>() | rise<tn::rst_sys>() | rise<tn::rst_dbg>()) {
    log_block(463);
    _multiclk__TOP__463(symsp);
  }
  pass_rtc_dbg<kRest, kLogged>();
  if (rtc_runs<kRest>()) {
    // RTC multi-clock status bits
    if (rise<tn::rtc_presc_clr>() | rise<tn::clk_gen_b5_gate_a>() | rise<tn::clk_gen_b5_gate_b>() |
        rise<tn::rst_rtc>()) {
      log_block(473);
      _multiclk__TOP__473(symsp);
    }
    // RTC multi-clock status bit
    if (rise<tn::rtc_presc_clr>() | rise<tn::clk_gen_b5_gate_b>() | rise<tn::rst_rtc>()) {
      log_block(474);
      _multiclk__TOP__474(symsp);
    }
  }
  pass_nvm_clk_dbg_2();
  // RTC, clock-controller and CPU wiring
  log_block(479);
  _combo__TOP__479<kRest, kLogged>(symsp);
  pass_clk_irq_dbg_glue();
  // debug-port multi-clock status bits
  if (rise<tn::clk_dbg_ctrl>() | rise<tn::rst_dbg_status>() | rise<tn::rst_dbg>() |
      fall<tn::clk_dbg_phase0_n>() | fall<tn::clk_dbg_phase1_n>() | fall<tn::clk_dbg_phase2_n>() |
      fall<tn::clk_dbg_phase3_n>() | fall<tn::clk_dbg_phase4_n>()) {
    log_block(483);
    _multiclk__TOP__483(symsp);
  }
  pass_dbg_glue();
  // combinational wiring (debug-port clocks among its outputs)
  log_block(497);
  _combo__TOP__497<kRest, kLogged>(symsp);
  // port pin wiring
  log_block(504);
  _combo__TOP__504(symsp);
  pass_pins_nvm_rtc_irq();
  // NVM page-buffer writes and address latch
  if (rise<tn::clk_nvm_pagebuf_a>() | rise<tn::clk_nvm_pagebuf_c>()) {
    log_block(495);
    _sequent__TOP__495(symsp);
  }
  pass_pins_nvm_rst_rtc_irq_dbg();
  // sys_cfg configuration registers
  if (rise<tn::clk_sys_cfg_a>() | rise<tn::rst_req_a>()) {
    log_block(533);
    _sequent__TOP__533(symsp);
  }
  pass_pins_irq_2();
  // reset controller, ports, event system and CPU wiring
  log_block(539);
  _combo__TOP__539<kRest, kLogged>(symsp);
  pass_pmux_nvm_rst_irq_dbg();
  // port-multiplexer and event-output routing bits
  if (rise<tn::clk_sys_cfg_a>() | rise<tn::clk_event_sys_main>() | rise<tn::rst_req_a>()) {
    log_block(551);
    _multiclk__TOP__551(symsp);
  }
  pass_pmux_2();
  // debug-port multi-clock request bits
  if (rise<tn::clk_ocd>() | rise<tn::clk_dbg>() | rise<tn::clk_sys_cfg_a>() | rise<tn::rst_sys>() |
      rise<tn::rst_req_a>()) {
    log_block(553);
    _multiclk__TOP__553(symsp);
  }
  // CRC scan multi-clock status
  if (rise<tn::clk_crc_scan>() | rise<tn::clk_sys_cfg_a>() | rise<tn::rst_req_a>()) {
    log_block(554);
    _multiclk__TOP__554(symsp);
  }
  pass_nvm_3();
  // interrupt-controller multi-clock interrupt status
  if (rise<tn::clk_main>() | rise<tn::clk_irq_ctrl>() | rise<tn::clk_twi_main>() |
      rise<tn::clk_wave_timer>() | rise<tn::timcapt0_reg_clk>() | rise<tn::timcapt0_count_clk>() |
      rise<tn::timcapt1_reg_clk>() | rise<tn::timcapt1_count_clk>() | rise<tn::timcapt2_reg_clk>() |
      rise<tn::timcapt2_count_clk>() | rise<tn::timcapt3_reg_clk>() |
      rise<tn::timcapt3_count_clk>() | rise<tn::usart0_frame_clk>() | rise<tn::usart0_main_clk>() |
      rise<tn::usart1_frame_clk>() | rise<tn::usart1_main_clk>() | rise<tn::usart2_frame_clk>() |
      rise<tn::usart2_main_clk>() | rise<tn::usart3_frame_clk>() | rise<tn::usart3_main_clk>() |
      rise<tn::clk_adc_regs>() | rise<tn::clk_rtc_regs>() | rise<tn::clk_analog_cmp_regs>() |
      rise<tn::analog_cmp_clk>() | rise<tn::clk_ccl_main>() | rise<tn::clk_ccl_core>() |
      rise<tn::rst_sys>() | rise<tn::clk_nvm_cmd>() | fall<tn::rst_n_periph>()) {
    log_block(556);
    _multiclk__TOP__556(symsp);
  }
  pass_pins_nvm_dbg();
  // reset generation, reference and brown-out
  log_block(596);
  _combo__TOP__596(symsp);
  pass_pins_pmux_nvm_irq_dbg_glue<kRest, kLogged>();
  // debug-port multi-clock status byte
  if (rise<tn::clk_dbg_ctrl>() | rise<tn::clk_sys_cfg_a>() | rise<tn::rst_dbg>() |
      rise<tn::rst_req_a>()) {
    log_block(619);
    _multiclk__TOP__619(symsp);
  }
  pass_pins();
  // data-bus address decode and write strobes
  log_block(642);
  _combo__TOP__642(symsp);
  pass_pins_pmux();
  // data-bus interface with four masters and priority decode
  log_block(655);
  _combo__TOP__655<kRest, kLogged>(symsp);
  pass_pmux_3();
  // SPI, waveform-timer and port wiring
  log_block(658);
  _combo__TOP__658(symsp);
  pass_pmux_4();
  // port pin input/output paths, serial pin logic, CCL outputs
  log_block(661);
  _combo__TOP__661<kRest, kLogged>(symsp);
  gated<kGateUsartClearNets>([this] { pass_usart_5(); });
  end_pass_copies();
}

// The oscillator-edge pass (schedule_osc.cpp): the generated list of what an edge of oscillator 0
// or 1 reaches. The instance with kDrop leaves out the entry m_oscDropEntry (a test seam: the checking
// mode must see the loss); the deliverables run the other. The instance with kRest leaves out the
// entries of the rest group's modules, as the generated list marks them.
template <bool kDrop, unsigned kRest>
void Vsim_top::eval_osc_pass(bool first) {
  Syms* const symsp = m_symsp;
  (void)symsp;
  // (Under osc_seams::kRanMarkDropped the entry m_oscDropEntry runs, unmarked: see below.)
  [[maybe_unused]] const auto osc_keep = [this]([[maybe_unused]] int entry) {
    if constexpr (kDrop)
      return entry != m_oscDropEntry || static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kRanMarkDropped;
    else
      return true;
  };
  // An entry whose inputs and outputs stand as the evaluation found them, and whose nets show no
  // edge, is left out (osc_edge_stands.h); in the evaluation's first pass only what an entry before
  // it may have moved is tested. An entry with a test that writes a compared signal or a field of the
  // settle lists marks its run (OscEdgeState::ran, osc_edge_stands.h): the tests after a pass and the
  // settle test read what only such entries write where one of its writers ran. The test seam
  // kRanMarkDropped leaves m_oscDropEntry's mark out.
  [[maybe_unused]] const auto osc_stands = [this, first](auto entry) {
    constexpr int e = decltype(entry)::value;
    const bool stands = osc_stands_detail::entry_stands<e, kDrop>(*this, first);
    if constexpr (osc_stands_detail::kRanBit<e> != 0) {
      if (!stands) {
        if constexpr (kDrop) {
          if (e != m_oscDropEntry || static_cast<uint8_t>(m_memoKeyDrop) != osc_seams::kRanMarkDropped)
            m_osc.ran |= osc_stands_detail::kRanBit<e>;
        } else {
          m_osc.ran |= osc_stands_detail::kRanBit<e>;
        }
      }
    }
    return stands;
  };
#include "family_a/model/osc_edge_pass.inc"
  static_assert(kOscEdgePassEntries > 0, "an oscillator edge reaches the oscillator's nets at least");
  // The end copies are the caller's (eval_osc_edge: the oscillator's nets alone, osc_end_copies).
}
template void Vsim_top::eval_osc_pass<false, Vsim_top::kPassFull>(bool);
template void Vsim_top::eval_osc_pass<false, Vsim_top::kPassRest>(bool);
template void Vsim_top::eval_osc_pass<false, Vsim_top::kPassRestTimers>(bool);
template void Vsim_top::eval_osc_pass<true, Vsim_top::kPassFull>(bool);
template void Vsim_top::eval_osc_pass<true, Vsim_top::kPassRest>(bool);

// The first pass of a main-clock edge as a list pass (schedule_osc.cpp): the generated list of what
// an edge of the oscillators reaches and, after the main clock's writer, what the main clock's move
// reaches. kDrop and kRest as for eval_osc_pass (the test seam's dropped entry is m_oscDropEntry).
template <bool kDrop, unsigned kRest>
void Vsim_top::eval_main_pass() {
  Syms* const symsp = m_symsp;
  (void)symsp;
  [[maybe_unused]] const auto main_keep = [this]([[maybe_unused]] int entry) {
    if constexpr (kDrop)
      return entry != m_oscDropEntry;
    else
      return true;
  };
  // Before the main clock's writer the list is the oscillator-edge list: an entry that stands there
  // (its number in that list, the first pass's test) is left out.
  [[maybe_unused]] const auto main_stands = [this](auto entry) {
    return osc_stands_detail::main_entry_stands<decltype(entry)::value>(*this);
  };
#include "family_a/model/main_edge_pass.inc"
  static_assert(kMainEdgePassEntries > 0, "the main clock's writer at least");
  end_pass_copies();
}
template void Vsim_top::eval_main_pass<false, Vsim_top::kPassFull>();
template void Vsim_top::eval_main_pass<false, Vsim_top::kPassRest>();
template void Vsim_top::eval_main_pass<false, Vsim_top::kPassRestTimers>();
template void Vsim_top::eval_main_pass<true, Vsim_top::kPassFull>();
template void Vsim_top::eval_main_pass<true, Vsim_top::kPassRest>();

// The second pass of an evaluation on a falling main-clock edge as a list pass (schedule_osc.cpp): the
// generated list of what can find something changed since the first pass, for the rest instance with
// every member of its own rest bit at rest (kPassRestTimers: the timers' call sites compiled out, the
// serial ports' and the counter's bits read as they stand). kDrop: the entry m_oscDropEntry is left out
// (a test seam).
template <bool kDrop>
void Vsim_top::eval_fall_pass() {
  Syms* const symsp = m_symsp;
  (void)symsp;
  [[maybe_unused]] constexpr unsigned kRest = kPassRestTimers;
  [[maybe_unused]] constexpr bool kLogged = false;
  [[maybe_unused]] const auto fall_keep = [this]([[maybe_unused]] int entry) {
    if constexpr (kDrop)
      return entry != m_oscDropEntry;
    else
      return true;
  };
#include "family_a/model/fall_edge_pass.inc"
  static_assert(kFallPassEntries > 0, "the main clock's gates at least");
  end_pass_copies();
}
template void Vsim_top::eval_fall_pass<false>();
template void Vsim_top::eval_fall_pass<true>();

}  // namespace kelto_a
