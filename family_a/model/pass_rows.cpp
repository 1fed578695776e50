// Rows of the evaluation pass that update registers of several modules: each is the ordered list of
// the modules' pass functions. A function that reads a register another function of the same row
// updates on the same edge is called before it, so every register reads its inputs from before the
// edge; a derived value is recomputed after the registers it reads.
#include "family_a/model/Vsim_top.h"
#include "family_a/spi/idle.h"
#include "family_a/twi/idle.h"

namespace kelto_a {

// Custom-logic input filters; the reset-source synchronisers of the main clock and of oscillator 0,
// software reset and brown-out registers; the clock controller's main-clock registers.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_twi_ccl_clk_rst() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_input_filters();
  }
  reset_source_syncs_main();
  reset_swrst_pulse();
  bod_registers();
  clkctrl_main_regs();
}

// Custom-logic registered unit outputs; brown-out event flops. (The comparator's result is taken
// by its register block, from the values that edge stores.)
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_adc_ccl_rst() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_output_flops();
  }
  bod_event_flops();
}

// Brown-out event synchroniser, with the commit of the next brown-out active mode.
void Vsim_top::pass_clk_rst() { bod_event_sync(); }

// ADC start request, after the conversion-side block that reads it; the clock-source switch.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_adc_clk() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_start_request();
  }
  clkctrl_source_switch();
}

// Custom-logic sequential-unit outputs; oscillator start-up clock synchronisers, after the start-up
// counter.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_ccl_clk() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_seq_outputs();
  }
  clkctrl_osc_startup_chains();
}

// Waveform-timer prescaler tap; ADC reference-pending flag; reference levels, after the configuration registers; the debug interface's
// main-clock stages; the real-time counter's main-clock registers and synchronisation status,
// after its register and domain blocks.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_timcapt_adc_clk_rst_rtc_dbg() {
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestWaveTimer);
    wave_timer_presc_tap();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_ref_pending_flag();
  }
  vref_levels();
  dbg_main_stages();
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_main_regs();
  }
}

// ADC core-state decodes, after every block that moves the core state; oscillator calibration
// register.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_adc_clk_irq() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestAdc);
    adc_state_decodes();
  }
  clkctrl_osc_cal_reg();
}

// Comparator edge catchers.
void Vsim_top::pass_adc_irq() { analog_cmp_edge_catchers(); }

// Port D pin stages, after the row that computes their sense clocks; event catchers of capture
// timers 0 to 2, after their register blocks; two-wire bus-line inputs, after the port
// multiplexer's registers; capture-timer output pins; custom-logic edge catchers; the clock
// controller's ripple counter a.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_pins_timcapt_twi_pmux_adc_ccl_nvm_clk() {
  port_input_stages<3>();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_event_catchers<0>();
    timcapt_event_catchers<1>();
    timcapt_event_catchers<2>();
  }
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_bus_inputs();
    twi_bus_attach();
  }
  port_mux_timcapt_routes();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestCcl);
    ccl_edge_catchers();
  }
  clkctrl_ripple_a_flops();
}

// Timer 3: edge select and interrupt request after its multi-clock block, and its output pins.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_timcapt_pmux_irq() {
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_edge_select<3>();
  }
  port_mux_timcapt3_route();
}

// Timer 2: edge select and interrupt request; sleep controller, after the wiring that computes its
// next state; reset-cause masks and register 0x0042.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_timcapt_clk_rst_irq() {
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_edge_select<2>();
  }
  sleepctrl_registers();
  reset_cause_masks_and_0042();
}

// Capture timers' main-clock synchronisers; the clock controller's oscillator wires, after the
// registers they read; ripple counter c after the block that computes its next-value word, and
// after the time-out bit, which samples the counter from before the counter's edges (pin, two-wire
// and ADC items still to come).
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_pins_timcapt_twi_adc_clk_glue() {
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestTimcapt);
    timcapt_main_syncs();
  }
  clkctrl_osc_derived();
  clkctrl_ripple_c_flops();
}

// Break-signal pins and custom-logic unit 3 output pins; the clock controller's ripple counter b,
// after the row that computes its flop clocks; the prescaler's select flops and then its counter, on
// the source clock the preceding block computes (the select flops take the counter's values from
// before the edge); two-wire items still to come.
void Vsim_top::pass_twi_pmux_ccl_clk_irq() {
  port_mux_break_routes();
  port_mux_ccl3_route();
  clkctrl_ripple_b_flops();
  clkctrl_presc_select();
  clkctrl_prescaler();
}

// Two-wire derived outputs, after every block of the interface's main clock; debug-reset chain; the
// reset-source synchronisers on the bundle clocks; the watchdog stages (after the fan-out that
// computes the watchdog clock and its prescaler's stage clocks, before the watchdog block) and the
// watchdog-run bit, which reads them (ADC items still to come).
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_twi_adc_rst() {
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestTwi);
    twi_outputs();
  }
  reset_dbg_chain();
  reset_source_syncs_bundle();
  if constexpr (!kRest) {
    if constexpr (kLogged) rest_log(kRestWdt);
    wdt_stages();
  }
  reset_wdt_run();
}

// SPI pin set 2.
void Vsim_top::pass_pmux_nvm_rst_irq_dbg() { port_mux_spi_set2_route(); }

// Port D edge catchers, after the row that computes their clocks.
void Vsim_top::pass_pins_irq_1() { port_edge_catchers<3>(); }

// Port A pin stages, after the row that computes their sense clocks, except pins 2 and 6; the NVM
// memory-array port, before the page-buffer block that moves its write flag, then the read-word
// hold: the array's output register, which takes the word the port reads on the same edge, so a
// fetch requested in one cycle answers in the next.
void Vsim_top::pass_pins_nvm_rtc_irq() {
  porta_level_pin_stages();
  nvmctrl_memory_port();
  nvmctrl_rword_hold_flop();
}

// Every pass: port A pin 2 and 6 levels and catcher nets, which later rows test; the bus view of
// the NVM register 0x0B.
void Vsim_top::pass_pins_nvm_rst_rtc_irq_dbg() {
  porta_async_nets();
  nvmctrl_reg_b_wire();
}

// Port A pins 2 and 6: stages on the levels, and catchers on the clocks, computed just before; the
// interrupt vector address, after the configuration registers.
void Vsim_top::pass_pins_irq_2() {
  porta_async_pin_stages();
  port_edge_catchers<0>();
  irq_vector_addr_update();
}

// Pin stages of ports B, C and E: pass_pins_nvm_dbg, in ports/pass.cpp.

// Port F pin stages; event-channel synchronisers; the debug/interrupt status mix, after the
// debug-port status blocks.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_pins_pmux_nvm_irq_dbg_glue() {
  port_input_stages<5>();
  if (timers_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestEventSys);
    event_sys_channel_syncs();
  }
  irq_dbg_mix_update();
}

// Port F edge catchers; then the synchronised pin vector and serial-port pin words, from every
// port's stages of this pass.
void Vsim_top::pass_pins_pmux() {
  port_edge_catchers<5>();
  port_mux_pin_vector();
}

// Oscillator-divider clock synchronisers, after the divider.
void Vsim_top::pass_clk_1() { clkctrl_osc_div_chains(); }

// Synchronisers and start-up gate of the other oscillator clocks.
void Vsim_top::pass_clk_2() { clkctrl_osc_chains(); }

// Real-time counter request and wake bits, after the counter's blocks.
void Vsim_top::pass_irq() { irq_rtc_requests(); }

// NVM-controller, port F and voltage-level monitor interrupt bits, after the NVM
// command block and its registers; SRAM front end's address word; the reset hold, before the
// handshake blocks move the shift word; the divide-by-two toggle of the main clock, on the clock the
// preceding block computes; the boot ROM read index, before the window load that reads it on the
// same edge (two-wire, ADC and custom-logic items still to come).
void Vsim_top::pass_twi_adc_ccl_clk_rst_irq_dbg_glue() {
  irq_nvm_bod_requests();
  sram_mix_flop();
  reset_hold();
  clkctrl_div2_toggle();
  boot_rom_index_register();
}

// Vector hand-over and vector-placement flags, after the CPU and interrupt-controller blocks.
void Vsim_top::pass_clk_irq() { irq_handover(); }

// Holds nothing: every NVM, clock-controller and debug/CPU item is built in an earlier row.
void Vsim_top::pass_nvm_clk_dbg_2() {}

// Pending vector and CPU request, after every writer of the request vector and the wiring that
// selects the vectors.
void Vsim_top::pass_clk_irq_dbg_glue() { irq_pending_and_cpu_req(); }

// clk_dbg stages, before the debug-port blocks of that clock.
void Vsim_top::pass_clk_rtc_dbg_glue() { dbg_clk_domain(); }

// Holds nothing: every debug/CPU, bus and watchdog item is built in an earlier row.
void Vsim_top::pass_dbg_glue() {}

// Debug event flops; bus-clock counter (two-wire items still to come).
void Vsim_top::pass_twi_dbg_glue() {
  dbg_event_flops();
  bus_clock_counter();
}

// Debug handshake and access wires, after the handshake blocks.
void Vsim_top::pass_clk_dbg() { dbg_ctrl_derived(); }

// The NVM programming timer, on the timer clock that the block just before forms (its edge is
// tested on the net's present value, so the row must follow the block that computes it); phase
// status synchronisers, before the status decode that reads them on the same edges; the
// physical-layer synchronisers, before the debug-port synchroniser block.
void Vsim_top::pass_nvm_dbg() {
  nvmctrl_prog_timer();
  dbg_phase_status_syncs();
  dbg_phy_sync();
}

// Debug phase captures.
void Vsim_top::pass_nvm_dbg_glue() { dbg_phase_captures(); }

// Run-control decodes and CPU stall terms, after the run-state block; real-time counter
// synchronisers.
template <unsigned kRest, bool kLogged>
void Vsim_top::pass_rtc_dbg() {
  dbg_cpu_derived();
  if (rtc_runs<kRest>()) {
    if constexpr (kLogged) rest_log(kRestRtc);
    rtc_synchronisers();
  }
}

// Real-time counter side, after the counter block and before the periodic-timer block.
void Vsim_top::pass_rtc_1() { rtc_counter_side(); }

// Real-time counter's periodic-timer wires, after the periodic-timer block.
void Vsim_top::pass_rtc_2() { rtc_pit_side(); }

// NVM done flag on the falling command edge.
void Vsim_top::pass_nvm_2() { nvmctrl_done_flop(); }

// NVM command-clock registers after the command block, then the NVM wires of the command, debug,
// CPU, main-clock and reset edges; the debug physical layer's toggle compare, after the block that
// stores them.
void Vsim_top::pass_nvm_clk_dbg_1() {
  nvmctrl_cmd_registers();
  nvmctrl_cmd_side_derived();
  dbg_phy_compare();
}

// CPU-clock registers, after the fetch/decode block whose new decoded word they register; NVM
// tick divider after the status block that holds its toggle; the NVM wires of the debug
// register-block clocks; the debug-control domain registers, before the handshake blocks move what
// they sample; the data-bus request register.
void Vsim_top::pass_nvm_clk_dbg_glue() {
  cpu_clock_regs();
  nvmctrl_tick_divider();
  nvmctrl_dbg_regs_derived();
  dbg_ctrl_domain();
  dbus_request_register();
}

// NVM wires of the configuration clocks, after the configuration registers.
void Vsim_top::pass_nvm_3() { nvmctrl_sys_cfg_derived(); }

// The instances the pass calls: plain and logged, full and at rest, and at rest with the timers
// resting too (rest_gate.cpp).
#define KELTO_A_REST_INSTANCES(row)                                   \
  template void Vsim_top::row<Vsim_top::kPassFull, false>();          \
  template void Vsim_top::row<Vsim_top::kPassFull, true>();           \
  template void Vsim_top::row<Vsim_top::kPassRest, false>();          \
  template void Vsim_top::row<Vsim_top::kPassRest, true>();           \
  template void Vsim_top::row<Vsim_top::kPassRestTimers, false>();
KELTO_A_REST_INSTANCES(pass_twi_ccl_clk_rst)
KELTO_A_REST_INSTANCES(pass_adc_ccl_rst)
KELTO_A_REST_INSTANCES(pass_ccl_clk)
KELTO_A_REST_INSTANCES(pass_adc_clk)
KELTO_A_REST_INSTANCES(pass_adc_clk_irq)
KELTO_A_REST_INSTANCES(pass_timcapt_adc_clk_rst_rtc_dbg)
KELTO_A_REST_INSTANCES(pass_rtc_dbg)
KELTO_A_REST_INSTANCES(pass_pins_timcapt_twi_pmux_adc_ccl_nvm_clk)
KELTO_A_REST_INSTANCES(pass_timcapt_pmux_irq)
KELTO_A_REST_INSTANCES(pass_timcapt_clk_rst_irq)
KELTO_A_REST_INSTANCES(pass_pins_timcapt_twi_adc_clk_glue)
KELTO_A_REST_INSTANCES(pass_pins_pmux_nvm_irq_dbg_glue)
KELTO_A_REST_INSTANCES(pass_twi_adc_rst)
#undef KELTO_A_REST_INSTANCES

}  // namespace kelto_a
