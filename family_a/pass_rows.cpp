// Rows of the evaluation pass that update registers of several modules: each is the ordered list of
// the modules' pass functions. A function that reads a register another function of the same row
// updates on the same edge is called before it, so every register reads its inputs from before the
// edge; a derived value is recomputed after the registers it reads.
#include "family_a/Vsim_top.h"

namespace kelto_a {

// Custom-logic input filters; reset-source synchronisers (clock-controller and the other reset
// registers of the row still to come).
void Vsim_top::pass_twi_ccl_clk_rst() {
  ccl_input_filters();
  reset_source_syncs();
}

// Comparator result on its register clock, before the comparator's register block; custom-logic
// registered unit outputs; brown-out event flops.
void Vsim_top::pass_adc_ccl_rst() {
  analog_cmp_result();
  ccl_output_flops();
  bod_event_flops();
}

// Brown-out event synchroniser (clock-controller items still to come).
void Vsim_top::pass_clk_rst() { bod_event_sync(); }

// ADC start request, after the conversion-side block that reads it (clock-controller items still to
// come).
void Vsim_top::pass_adc_clk() { adc_start_request(); }

// Custom-logic sequential-unit outputs (clock-controller items still to come).
void Vsim_top::pass_ccl_clk() { ccl_seq_outputs(); }

// Waveform-timer prescaler tap; ADC reference-pending flag; reference levels, after the
// configuration registers (clock-controller, real-time counter and debug items still to come).
void Vsim_top::pass_timcapt_adc_clk_rst_rtc_dbg() {
  wave_timer_presc_tap();
  adc_ref_pending_flag();
  vref_levels();
}

// ADC core-state decodes, after every block that moves the core state (clock-controller and
// interrupt items still to come).
void Vsim_top::pass_adc_clk_irq() { adc_state_decodes(); }

// Comparator edge catchers (interrupt items still to come).
void Vsim_top::pass_adc_irq() { analog_cmp_edge_catchers(); }

// Port D pin stages, after the row that computes their sense clocks; event catchers of capture
// timers 0 to 2, after their register blocks; two-wire bus-line inputs, after the port
// multiplexer's registers; capture-timer output pins; custom-logic edge catchers (NVM and
// clock-controller items still to come).
void Vsim_top::pass_pins_timcapt_twi_pmux_adc_ccl_nvm_clk() {
  port_input_stages<3>();
  timcapt_event_catchers<0>();
  timcapt_event_catchers<1>();
  timcapt_event_catchers<2>();
  twi_bus_inputs();
  port_mux_timcapt_routes();
  ccl_edge_catchers();
}

// Timer 3: edge select and interrupt request after its multi-clock block, and its output pins.
void Vsim_top::pass_timcapt_pmux_irq() {
  timcapt_edge_select<3>();
  port_mux_timcapt3_route();
}

// Timer 2: edge select and interrupt request (clock-controller and reset items still to come).
void Vsim_top::pass_timcapt_clk_rst_irq() { timcapt_edge_select<2>(); }

// Capture timers' main-clock synchronisers (pin, two-wire, ADC, clock-controller and glue items
// still to come).
void Vsim_top::pass_pins_timcapt_twi_adc_clk_glue() { timcapt_main_syncs(); }

// Break-signal pins and custom-logic unit 3 output pins (two-wire, clock-controller and interrupt
// items still to come).
void Vsim_top::pass_twi_pmux_ccl_clk_irq() {
  port_mux_break_routes();
  port_mux_ccl3_route();
}

// Two-wire derived outputs, after every block of the interface's main clock (ADC and reset items
// still to come).
void Vsim_top::pass_twi_adc_rst() { twi_outputs(); }

// SPI pin set 2 (NVM, reset, interrupt and debug items still to come).
void Vsim_top::pass_pmux_nvm_rst_irq_dbg() { port_mux_spi_set2_route(); }

// Port D edge catchers, after the row that computes their clocks (interrupt items still to come).
void Vsim_top::pass_pins_irq_1() { port_edge_catchers<3>(); }

// Port A pin stages, after the row that computes their sense clocks, except pins 2 and 6 (NVM, RTC
// and interrupt items still to come).
void Vsim_top::pass_pins_nvm_rtc_irq() { porta_level_pin_stages(); }

// Every pass: port A pin 2 and 6 levels and catcher nets, which later rows test (NVM, reset, RTC,
// interrupt and debug items still to come).
void Vsim_top::pass_pins_nvm_rst_rtc_irq_dbg() { porta_async_nets(); }

// Port A pins 2 and 6: stages on the levels, and catchers on the clocks, computed just before
// (interrupt items still to come).
void Vsim_top::pass_pins_irq_2() {
  porta_async_pin_stages();
  port_edge_catchers<0>();
}

// Pin stages of ports B, C and E (NVM and debug items still to come).
void Vsim_top::pass_pins_nvm_dbg() {
  port_input_stages<1>();
  port_input_stages<2>();
  port_input_stages<4>();
}

// Port F pin stages; event-channel synchronisers (NVM, interrupt, debug and glue items still to
// come).
void Vsim_top::pass_pins_pmux_nvm_irq_dbg_glue() {
  port_input_stages<5>();
  event_sys_channel_syncs();
}

// Port F edge catchers; then the synchronised pin vector and serial-port pin words, from every
// port's stages of this pass.
void Vsim_top::pass_pins_pmux() {
  port_edge_catchers<5>();
  port_mux_pin_vector();
}

}  // namespace kelto_a
