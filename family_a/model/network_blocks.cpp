// Blocks of the schedule that span several modules: each is the ordered list of its modules'
// functions. Clocked blocks compute every next value from the values before their edge; each
// combinational function is written once and the settle evaluation calls the same functions.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

// Main-clock registers with asynchronous system reset: watchdog and real-time-counter handshakes,
// oscillator registers, brown-out control bits, debug-port synchronisers of 0x0F00, port control
// bits, system-management flops, the sleep controller's wake synchroniser.
void Vsim_top::_sequent__TOP__2(Syms*) {
  wdt_main_handshake();
  rtc_main_handshake();
  clkctrl_osc_registers();
  bod_main_registers();
  sys_cfg_debug_syncs();
  ports_ctrl_registers();
  sm_flops();
  sleepctrl_wake_sync();
}

// Main-clock registers: brown-out monitor and reference fields, the serial ports' clock-request
// delays, the reset controller's hold flop.
void Vsim_top::_sequent__TOP__6(Syms*) {
  bod_monitor_registers();
  usart_clock_request_delays();
  reset_ctrl_hold_flop();
  cpu_main_clock_counters();
}

// Clock gating.
void Vsim_top::_combo__TOP__3(Syms*) {
  clkgate_start_copies();
  clkgate_oscillator_nets();
  clkgate_prescaler_stage_clocks();
  clkgate_main_clock_gates();
  clkgate_side_outputs();
}

// Oscillator enables and resets, the system-reset source, the selector's gated sources, the
// brown-out reference clock, the sleep requests.
void Vsim_top::_combo__TOP__150(Syms*) {
  clkctrl_osc_enables();
  clkctrl_osc_reset_nets();
  reset_ctrl_sysreset_source();
  clkctrl_main_select();
  bod_vref_clock();
  sleepctrl_requests();
  sram_bank_clocks();
}

// Oscillator 3 and prescaler terms, peripheral reset nets, the sleep state machine, oscillator
// activity.
void Vsim_top::_combo__TOP__268(Syms*) {
  clkctrl_osc3_and_prescaler_terms();
  reset_periph_nets();
  sleepctrl_next_state();
  clkctrl_osc_activity();
}

// Main-clock source and prescaler clocks, oscillator-3 timer reset, clock fan-out.
void Vsim_top::_combo__TOP__319(Syms*) {
  clkctrl_main_source_clock();
  clkctrl_osc3_timer_reset();
  clock_fanout();
}

// Power-up request, divide-by-two clock, oscillator-3 start-up result, reset nets of the status word.
void Vsim_top::_combo__TOP__396(Syms*) {
  reset_ctrl_powerup_request();
  clkctrl_div2_clock();
  clkctrl_osc3_startup_result();
  reset_status_nets();
  cpu_register_slot_wires();
  sram_write_data();
}

// Reset nets; the main clock.
void Vsim_top::_combo__TOP__449(Syms*) {
  reset_nets_a();
  clkctrl_main_clock();
  cpu_operand_d_wires();
}

// Reset nets; source hold; the main-clock block's write strobe and read response; sleep level
// decode.
void Vsim_top::_combo__TOP__479(Syms*) {
  reset_nets_b();
  clkctrl_source_hold();
  clkctrl_bus_side();
  sleepctrl_level_decode();
  cpu_operand_r_wires();
}

// Debug-port reset net; clock-controller request wiring.
void Vsim_top::_combo__TOP__497(Syms*) {
  reset_nets_c();
  clkctrl_request_wiring();
  cpu_bus_request_wires();
}

// Reset-hold release net of the debug interface.
void Vsim_top::_combo__TOP__504(Syms*) { reset_ctrl_hold_net(); }

// Reset controller: requests, latches, cause flags, clock-input enables.
void Vsim_top::_combo__TOP__539(Syms*) {
  reset_ctrl_requests();
  cpu_data_address_wires();
  sram_front_end();
}

// Reset status word.
void Vsim_top::_combo__TOP__596(Syms*) {
  reset_status_word();
  cpu_bus_word_wires();
}

// Reset-source vector and system reset.
void Vsim_top::_combo__TOP__642(Syms*) { reset_ctrl_source_vector(); }

}  // namespace kelto_a
