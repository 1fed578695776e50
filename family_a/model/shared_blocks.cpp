// Blocks of the schedule that span several modules: each is the ordered list of its modules'
// functions, every value computed before a later function of the same block reads it. The settle
// evaluation of the first evaluation calls the same combinational functions.
#include <cstring>

#include "family_a/model/Vsim_top.h"
#include "family_a/port_mux/idle.h"
#include "family_a/spi/idle.h"
#include "family_a/twi/idle.h"

namespace kelto_a {

namespace {
// Build constants of the data-bus interface: every slave present, and the address masks of the
// slaves (slave s at bits 16s+15..16s: SRAM side, debug window, I/O registers, NVM side).
constexpr uint8_t kDbusSlavesPresent = 0xF;
constexpr uint64_t kDbusSlaveMasks = 0xFFFF0FFF003F7FFFull;

// Whether the sense clocks of port B, C or E are due (Vsim_top::sense_clocks_due of any of the three),
// asked once for the three: a port's clocks are due where its registers or sources changed, or where
// the clock it last followed is the main clock's other value (a shut port's kSenseShut never is). The
// four followed clocks of ports B to E as one word, port D's byte set so that it never counts.
bool sense_clocks_due_bce(const Vsim_top& m) {
  constexpr uint8_t kBce = 1u << 1 | 1u << 2 | 1u << 4;
  if (m.ports_cfg_dirty & kBce) return true;
  uint32_t w;
  std::memcpy(&w, &m.ports_sense_clk[1], sizeof w);
  const uint32_t other = ((m.clk_main & 1u) ^ 1u) * 0x01010101u;
  const uint32_t x = (w ^ other) | 0x00FF0000u;    // a byte of 0: that port followed the other value
  return ((x - 0x01010101u) & ~x & 0x80808080u) != 0;  // a byte of 0 in x
}

}  // namespace

// A write of the host may move any register: the peripherals' idle markers are cleared, so that
// each function runs again at its next call.
void Vsim_top::periph_idle_forget() {
  ports_rest_forget();
  if (m_idleMarksKept) return;
  clkgate_keys_forget();
  usart_terms_mark = 0;
  nvmctrl_fsm_idle_key = 0;
  wave_timer_idle_mark = 0;
  timcapt_idle_mark = 0;
  analog_cmp_idle_mark = 0;
  adc0_idle_mark = 0;
  ccl_idle_mark = 0;
  event_sys_idle_mark = 0;
  rtc_idle_mark = 0;
  twi0_idle_mark = 0;
  spi0_idle_mark = 0;
  ports_idle_mark = 0;
  std::memset(dbusif_xbar_key, 0, sizeof dbusif_xbar_key);
  std::memset(cpu_sio_key, 0, sizeof cpu_sio_key);
  std::memset(cpu_result_key, 0, sizeof cpu_result_key);
  std::memset(cpu_operand_r_key, 0, sizeof cpu_operand_r_key);
  std::memset(dbusif_resp_key, 0, sizeof dbusif_resp_key);
  ports_resp_addr = 0;
}

// Settle evaluation, in two halves: the build constants and the geometry the configuration fields
// decode to, then every combinational function from the registers as they stand after power-up, in
// the order of the evaluation pass.
void Vsim_top::_settle__TOP__4(Syms*) {
  dbusif_const4 = kDbusSlavesPresent;
  dbusif_const64 = kDbusSlaveMasks;
  sys_cfg_derive();
  event_sys_const_map_fill();
  portf_alt_fields();
  ports_register_tail();
  boot_rom_build();
  boot_rom_read_port();
  cpu_execute_tail();
  cpu_decode_wires();
  sram_bank_clocks();
  dbg_pointer_wires();
  ocd_freeze_vector();
  nvm_seq_bus_regs();
  sram_write_data();
  cpu_operand_d_wires();
}
void Vsim_top::_settle__TOP__149(Syms* symsp) {
  analog_cmp_input_decision();
  ccl_pair_word();
  ccl_side_selects();
  wave_timer_bus_side();
  timcapt_selects();
  spi_selects_and_read();
  twi_selects_and_terms();
  event_sys_user_inputs();
  analog_cmp_run_terms();
  ccl_write_strobes();
  ccl_core_terms();
  wave_timer_next_state();
  timcapt_bus_side();
  ccl_register_reads();
  timcapt_mode_logic();
  analog_cmp_bus_side();
  ccl_catcher_clears();
  event_sys_selects();
  ocd_window_write();
  cpu_operand_r_wires();
  ocd_window_read();
  cpu_bus_request_wires();
  cpu_data_address_wires();
  sram_front_end();
  cpu_bus_word_wires();
  nvm_seq_mode_decode();
  bus_io_decode();
  ports_fast_bus_responses();
  ports_block_words();
  ports_block_responses();
  sys_cfg_read_mux();
  dbg_port_read_mux();
  nvmctrl_cmd_inputs();
  nvmctrl_cmd_fsm();
  nvmctrl_cmd_strobes();
  irq_read_mux();
  irq_nmi_wire();
  _combo__TOP__655(symsp);
  ocd_next_state_wires();
  usart_port_terms();
  usart_bus_terms();
  usart_pin_word_levels();
  usart_combinational();
  spi_pin_logic();
  ccl_table_network();
  ports_settle();
  wdt_write_selects();
  sm_write_select();
  clkctrl_sel_mask_wire();
  clkctrl_sel_mask_wire();
  wdt_restart_wire();
  wdt_read_wires();
  wdt_period_wires();
  wdt_next_state_wires();
  rtc_halt_wires();
  rtc_bus_wires();
  adc_select_611();
  adc_combo_150();
  adc_combo_268();
  adc_read_word();
  adc_combo_319();
  twi_client_event_nets();
  twi_bus_attach();
  twi_bus_terms();
  twi_read_and_client();
  twi_host_fsm();
  twi_reset_nets();
  twi_pin_routing();
  // The settle's plain calls may move what a marked call read: the evaluation pass runs them all.
  twi0_idle_mark = 0;
  spi0_idle_mark = 0;
}

// Main-clock registers with asynchronous system reset: watchdog and real-time-counter handshakes,
// oscillator registers, brown-out control bits, debug-port synchronisers of 0x0F00, port control
// bits, system-management flops, the sleep controller's wake synchroniser.
template <unsigned kRest, bool kLogged>
void Vsim_top::_sequent__TOP__2(Syms*) {
  if (clock_nets_driven) return;
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_main_handshake();
  }
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_main_handshake();
  }
  clkctrl_osc_registers();
  bod_main_registers();
  sys_cfg_debug_syncs();
  ports_ctrl_registers();
  sm_flops();
  sleepctrl_wake_sync();
}

// Main-clock registers: brown-out monitor and reference fields, the serial ports' clock-request
// delays, the reset controller's hold flop, the cycle and lifetime counters, the system
// configuration flop; the ports' fast-window and the general-purpose registers; the interrupt
// controller's main-clock registers.
template <unsigned kRest, bool kLogged>
void Vsim_top::_sequent__TOP__6(Syms*) {
  if (!clock_nets_driven) {
    bod_monitor_registers();
    usart_clock_request_delays();
    reset_ctrl_hold_flop();
  }
  cpu_main_clock_counters();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestWaveTimer);
    wave_timer_prescaler();
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_running_bits();
  }
  // The registers' quiet test here as well as in the step: a step left out saves no registers for
  // its work.
  if (!ports_registers_quiet()) ports_registers();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestSpi);
    spi_main_block_if_due();
  }
  sys_cfg_reg0_b4_flop();
  irq_main_clock_regs();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_main_regs();
  }
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_main_registers();
  }
}

// The comparator's analog decision, which the clock gating reads; clock gating; the ADC's select of
// its result-high byte.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__3(Syms*) {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    analog_cmp_input_decision();
  }
  if (!clock_nets_driven) {
    clkgate_start_copies();
    clkgate_oscillator_nets();
    clkgate_prescaler_stage_clocks();
    clkgate_main_clock_gates();
    clkgate_side_outputs();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_pair_word();
    ccl_side_selects_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_select_611();
  }
}

// Oscillator enables and resets, the system-reset source, the selector's gated sources, the
// brown-out reference clock, the sleep requests, the SRAM bank clocks; the ADC's early register
// selects, debug block and start-event clear.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__150(Syms*) {
  if (!clock_nets_driven) {
    clkctrl_osc_enables();
    clkctrl_osc_reset_nets();
    reset_ctrl_sysreset_source();
    clkctrl_main_select();
    bod_vref_clock();
    sleepctrl_requests();
    portd_pin_clocks();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_write_selects();
  }
  sm_write_select();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestWaveTimer);
    wave_timer_bus_side_if_due();
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_selects_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestSpi);
    spi_selects_and_read_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_selects_and_terms();
  }
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestEventSys);
    event_sys_user_inputs_if_due();
    if (!clock_nets_driven) {
      if constexpr (kLogged) rest_log(kRestWaveTimer);
      wave_timer_clock_gate();
      if constexpr (kLogged) rest_log(kRestTimcapt);
      timcapt_input_nets();
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    analog_cmp_run_terms();
    if (!clock_nets_driven) {
      analog_cmp_status_clock();
      analog_cmp_catch_clock_nets();
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_core_if_due();
  }
  ports_invert_and_clears();
  portd_out_candidates_if_due();
  // The register decode, left out where it would store nothing new (only while the gates are on).
  if (!(m_activity.on &&
        port_mux_decode_stands(port_mux_sel, bus_periph_word, static_cast<uint8_t>(m_memoKeyDrop))))
    port_mux_decode();
  port_mux_minor_terms_if_due();
  port_mux_pin_clock();
  sram_bank_clocks();
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    usart_port_terms();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_combo_150();
  }
}

// Oscillator 3 and prescaler terms, peripheral reset nets, the sleep state machine, oscillator
// activity, the oscillator control word, the brown-out monitor's clear nets; the ADC's start,
// activity, event request and late register selects, and its read word.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__268(Syms*) {
  if (!clock_nets_driven) {
    clkctrl_osc3_and_prescaler_terms();
    reset_periph_nets();
    sleepctrl_next_state();
    clkctrl_osc_activity();
    clkctrl_osc_ctrl_word();
    bod_monitor_clear_nets();
    portd_async_clocks();
  }
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestWaveTimer);
    wave_timer_next_state_if_due();
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_bus_side_if_due();
    if (!clock_nets_driven) timcapt_async_clear_nets();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_register_reads();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_combo_268_if_due();
    adc_read_word();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_client_event_nets();
  }
}

// Main-clock source and prescaler clocks, oscillator-3 timer reset, clock fan-out; the ADC's tick,
// main-state step, window compare, completion, clock requests and enable latches.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__319(Syms*) {
  if (!clock_nets_driven) {
    clkctrl_main_source_clock();
    clkctrl_osc3_timer_reset();
    clock_fanout();
    portd_pin_inputs();
    clkctrl_osc_requests();
    clkctrl_aux_divider();
  }
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_mode_logic_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    analog_cmp_bus_side_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_catcher_clears_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_combo_319_if_due();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_bus_terms();
  }
}

// Power-up request, divide-by-two clock, oscillator-3 start-up result, reset nets of the status
// word, the NVM memory-port clock, the debug clock switch's output, the CRC scan and debug control
// clocks, the gated copies of bundle bit 5; the debug port's pointer word and the run control's
// freeze vector; the CPU's register-slot wiring, the NVM address
// sequencer's register block, the peripherals' read responses, the SRAM write data.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__396(Syms*) {
  if (!clock_nets_driven) {
    reset_ctrl_powerup_request();
    clkctrl_div2_clock();
    clkctrl_osc3_startup_result();
    reset_status_nets();
    nvm_pagebuf_memory_clock();
    debug_clock_switch_output();
    scan_and_debug_clock_nets();
    generated_clock_gates();
  }
  dbg_pointer_wires();
  ocd_freeze_vector();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_read_and_client_if_due();
  }
  if (osc_leave_out(kOscGroup396)) return;
  nvm_seq_bus_regs();
  dbusif_copy_responses();
  sram_write_data();
}

// Reset nets; the main clock; the page-buffer write clock; the debug bit and bus-interface clocks
// and the two-wire system clocks; the comparator's wake request; the CPU's D operand.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__449(Syms*) {
  if (!clock_nets_driven) {
    reset_nets_a();
    clkctrl_main_clock();
    nvmctrl_timer_request();
    nvm_pagebuf_write_clock();
    line_clock_nets();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_read_wires();
  }
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_halt_wires();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAnalogCmp);
    analog_cmp_wake_request();
  }
  porta_oe_values();
  cpu_operand_d_wires();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_host_fsm_and_nets_if_due();
  }
}

// Reset nets; source hold; sleep level decode; the debug run clock; the debug window's CPU write word, the CPU's R operand, then the window's read response.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__479(Syms*) {
  if (!clock_nets_driven) {
    reset_nets_b();
    clkctrl_source_hold();
    sleepctrl_level_decode();
    debug_run_clock();
    if constexpr (!kRest) {
      if constexpr (kLogged) rest_log(kRestWdt);
      wdt_clear_nets();
    }
    if (rtc_runs<kRest>()) {
      if constexpr (kLogged) rest_log(kRestRtc);
      rtc_reset_net();
    }
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_period_wires();
  }
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_bus_wires();
  }
  ocd_window_write();
  cpu_operand_r_wires();
  ocd_window_read();
}

// Debug-port reset net; clock-controller request wiring; the NVM command domain's reset net; the
// CPU's bus request; the non-maskable interrupt request.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__497(Syms*) {
  if (!clock_nets_driven) {
    reset_nets_c();
    clkctrl_request_wiring();
    nvm_command_reset_net();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_next_state_wires();
  }
  cpu_bus_request_wires();
  irq_nmi_wire();
}

// Reset-hold release net of the debug interface; page-buffer reset and select.
void Vsim_top::_combo__TOP__504(Syms*) {
  if (!clock_nets_driven) {
    reset_ctrl_hold_net();
    nvm_pagebuf_reset_and_select();
    if (sense_clocks_due(0)) ports_sense_clocks(0);
  }
}

// Reset controller (requests, latches, cause flags, clock-input enables); CPU data address and
// SRAM front end.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__539(Syms*) {
  if (!clock_nets_driven) {
    reset_ctrl_requests();
    porta_pin_inputs();
    // One statement a port: the lists' scripts read a statement's sense-clock writes by its port.
    const bool bce_due = sense_clocks_due_bce(*this);
    if (bce_due && sense_clocks_due(1)) ports_sense_clocks(1);
    if (bce_due && sense_clocks_due(2)) ports_sense_clocks(2);
    if (bce_due && sense_clocks_due(4)) ports_sense_clocks(4);
  }
  cpu_data_address_wires();
  sram_front_end();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestEventSys);
    event_sys_selects();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_pin_routing();
  }
}

// Reset status word; CPU bus words; the NVM address sequencer's next state.
void Vsim_top::_combo__TOP__596(Syms*) {
  if (!clock_nets_driven) {
    reset_status_word();
    ports_update_sources();
    if (sense_clocks_due(5)) ports_sense_clocks(5);
    portbce_async_clocks();
  }
  portd_drive(!clock_nets_driven);
  if (osc_leave_out(kOscGroup596)) return;
  cpu_bus_word_wires();
  nvm_seq_mode_decode();
}

// Reset-source vector and system reset; I/O bus decode and fan-out; the read responses of the
// fast port windows, the general-purpose registers, the system configuration and the interrupt
// controller, the debug port's register read; the NVM command machine.
void Vsim_top::_combo__TOP__642(Syms*) {
  if (!clock_nets_driven) portbce_pin_inputs();
  if (osc_leave_out(kOscGroup642)) return;
  if (!clock_nets_driven) {
    reset_ctrl_source_vector();
  }
  bus_io_decode();
  ports_fast_bus_responses();
  ports_block_words();
  ports_block_responses_if_due();
  sys_cfg_read_mux();
  dbg_port_read_mux();
  irq_read_mux();
  nvmctrl_cmd_inputs();
  nvmctrl_cmd_fsm();
  nvmctrl_cmd_strobes();
}

// The read words and write strobes that the peripheral bus word selects, formed right after the I/O
// bus decode; the data-bus interface with four masters and priority decode, and the CPU wiring
// around it: the single-cycle responses of the ports and general-purpose registers, the CPU's single-cycle path,
// the CPU's fetch request, then the crossbar, the slave ports' requests, the NVM controller's bus side, the SRAM's response, the slave ports'
// responses, the packed words, then the stalls that read them; then the interrupt controller's next
// executing levels, take terms and wake terms.
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__655(Syms*) {
  if (!clock_nets_driven) portf_pin_inputs();
  ports_wake_vector();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestEventSys);
    event_sys_routing();
  }
  // Functions of the peripheral bus word (bus_io_decode has just formed it), so that a pass that
  // moves an access leaves them settled: the system blocks' read words and write strobes (the
  // oscillator blocks, the main-clock block, the reset controller, the brown-out monitor and the
  // reference), their copy into the response vector; the serial ports' selects and read words.
  if (!clock_nets_driven) {
    clkctrl_register_reads();
    clkctrl_bus_side();
    reset_ctrl_response();
    bod_register_reads();
    sysmgmt_responses();
  }
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    usart_bus_terms_if_due();
    dbusif_copy_usart_responses();
  }
  if (osc_leave_out(kOscGroup655)) return;
  ports_fast_sio_responses();
  cpu_register_slot_wires();
  cpu_sio_path();
  cpu_skip_wires();
  cpu_iflag_wire();
  cpu_entry_wires();
  cpu_flow_line_wires();
  cpu_fetched_word_wire();
  cpu_fetch_request_wires();
  dbusif_crossbar();
  cpu_slave_access_wires();
  dbusif_slave_requests();
  // The controller's bus side reads the port words the requests have just formed; the slave
  // responses read its ready terms, the busy matrix their wait bits, the master responses the
  // matrix: a pass that moves an access leaves the waits and stalls settled too.
  nvmctrl_bus_access();
  nvmctrl_array_if();
  nvmctrl_port_strobes();
  // The NVM ports' wait bits, then the response side (left out while its inputs stand): the slave
  // words and the masters' responses packed where they have just been formed (every reader of the
  // packed words before this point in the pass is a clocked step); the fetch port's wait.
  dbusif_port_waits();
  dbusif_responses();
  dbusif_fetch_wait_hold();
  cpu_fetch_stall_wires();
  cpu_result_wires();
  irq_level_wires();
}

// Port F's output-enable tie-off word from the debug port's terms.
void Vsim_top::_multiclk__TOP__463(Syms*) { portf_alt_fields(); }

// Port E's pin drive (the SPI's pin terms still to come); the debug pin's handshake next state.
void Vsim_top::_combo__TOP__658(Syms*) {
  spi_pin_logic_if_due();
  porte_drive();
  port_mux_pin_handshake_next();
}

// The on-chip debug run-control machine's next state and CPU hold terms; the pin drive of ports A,
// B, C and F with the level feedback of every port (the serial pin logic and the custom-logic
// outputs still to come).
template <unsigned kRest, bool kLogged>
void Vsim_top::_combo__TOP__661(Syms*) {
  ocd_next_state_wires();
  usart_pin_word_levels_if_due();
  if (usart_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestUsart);
    usart_combinational_if_due();
  } else {
    usart_network_if_moved();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_table_network();
  }
  ports_drive_abcf();
}

// The instances the pass calls: plain and logged, full and at rest, and at rest with the timers
// resting too (rest_gate.cpp).
#define KELTO_A_REST_INSTANCES(block)                                      \
  template void Vsim_top::block<Vsim_top::kPassFull, false>(Syms*);        \
  template void Vsim_top::block<Vsim_top::kPassFull, true>(Syms*);         \
  template void Vsim_top::block<Vsim_top::kPassRest, false>(Syms*);        \
  template void Vsim_top::block<Vsim_top::kPassRest, true>(Syms*);         \
  template void Vsim_top::block<Vsim_top::kPassRestTimers, false>(Syms*);
KELTO_A_REST_INSTANCES(_combo__TOP__3)
KELTO_A_REST_INSTANCES(_sequent__TOP__2)
KELTO_A_REST_INSTANCES(_sequent__TOP__6)
KELTO_A_REST_INSTANCES(_combo__TOP__150)
KELTO_A_REST_INSTANCES(_combo__TOP__268)
KELTO_A_REST_INSTANCES(_combo__TOP__319)
KELTO_A_REST_INSTANCES(_combo__TOP__396)
KELTO_A_REST_INSTANCES(_combo__TOP__449)
KELTO_A_REST_INSTANCES(_combo__TOP__479)
KELTO_A_REST_INSTANCES(_combo__TOP__497)
KELTO_A_REST_INSTANCES(_combo__TOP__539)
KELTO_A_REST_INSTANCES(_combo__TOP__655)
KELTO_A_REST_INSTANCES(_combo__TOP__661)
#undef KELTO_A_REST_INSTANCES

}  // namespace kelto_a
