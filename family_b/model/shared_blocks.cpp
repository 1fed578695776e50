// Blocks of the evaluation pass that span several modules: each is the ordered list of the module
// functions it evaluates. The order inside a block is the order in which one function's outputs
// become another's inputs; what a later step of the pass writes a block sees in the next pass (the
// change test asks for that pass).
#include "family_b/model/Vsim_top.h"
#include "family_b/nvm/op_sequencer.h"

namespace kelto_b {

// The nets of the rest groups that stand at a block's start or end are called by the pass next to the
// block (schedule.cpp), where the instance's flags are constants: a resting group's nets drop out of
// its instance when compiled. Those in a block's middle test the flags here.

// Rising I/O clock (after the timer prescaler and its control register, which the pass calls before
// the block, and the analog comparator's register, a step of its own before it): timer 1's capture
// input, the external and pin-change interrupt registers, the pin samples of the ports and the
// general-purpose registers.
void Vsim_top::_sequent__TOP__89(Syms*) {
  timer1_capture_input();
  ext_irq_regs();
  port_input_sync();
  gpio_regs();
}

// Clock controller: every clock net of the chip from the clock sources, first in every pass (an image
// of them for the clock sources' levels while the controller's slow inputs stand).
void Vsim_top::_combo__TOP__4(Syms*) { clock_nets_marked(); }

// Rising CPU clock: the core's registers, the port registers and the system registers take their next
// values together, all formed from the values before the edge. The port registers and the system
// registers are each left out on an edge that would commit each of them as it stands (their rest
// tests, from the same values before the edge); the checking mode commits them anyway and compares
// the store each commit leaves.
void Vsim_top::_sequent__TOP__93(Syms*) {
  CpuCoreNext core;
  PortRegsNext ports;
  SystemRegsNext system;
  const bool plain = VL_LIKELY(memoPlain());
  const bool ports_quiet = port_regs_quiet();
  const bool ports_out = ports_quiet && plain;
  const bool system_quiet = system_regs_quiet();
  const bool system_out = system_quiet && plain;
  cpu_core_next(core);
  if (!ports_out) port_regs_next(ports);
  if (!system_out) system_regs_next(system);
  cpu_core_commit(core);
  if (!ports_out && !(ports_quiet && unitMemoSkips())) {
    port_regs_commit(ports);
    if (VL_UNLIKELY(ports_quiet)) unitMemoChecked();
  }
  if (system_out || (system_quiet && unitMemoSkips())) return;
  system_regs_commit(system);
  if (VL_UNLIKELY(system_quiet)) unitMemoChecked();
}

// Instruction pre-decode (with the two-wire interfaces' sleep start, which it forms from its sleep
// requests); the reset controller (left out
// while its inputs' marks and compared values stand) with its delay A clock net (formed in every
// pass: it follows the main clock) and the NVM controller's power-on preset and operation-time nets
// (left out likewise);
// then, called by the pass after the block: timer 2's clock net; the two-wire interfaces' reset nets
// (before the power-down receivers' start and stop rows).
void Vsim_top::_combo__TOP__181(Syms*) {
  cpu_predecode_marked();
  reset_control_marked();
  reset_delay_a_clock();
  nvm_startup_nets_marked();
}

// The save request of the return-address sequencer (it reads the acknowledge of this edge); then,
// called by the pass after the block: the watchdog's time-out block; timer 2's mode decodes.
void Vsim_top::_combo__TOP__256(Syms*) { cpu_save_request(); }

// Reset of the NVM controller registers and start-up delay counter A; the operand and memory path of
// the core: the sequencer and data address first, the register read ports and adder from their outputs
// (left out while their inputs' marks stand).
void Vsim_top::_combo__TOP__295(Syms*) {
  nvm_reset_nets();
  reset_delay_views();
  cpu_paths_marked();
}

// Pads of the ports with the first override level of the peripherals (behind their mark); the serial
// ports' resync line, sequencer decodes and receive nets (from this pass's pins; left out of a pass
// that leaves the rest group out: what they read stands there, restNote); then, called by the pass
// after the block, the watchdog's clock request.
void Vsim_top::_combo__TOP__339(Syms*) {
  port_pads_marked();
  port_e_input_path();
  if (!m_rest.pass) usart_nets();
}

// I/O bus address and the early read ports, the write side, the debug monitor's transmit byte, the
// interrupt request vector; then, called by the pass after the block (the request and the global
// enable read none of their outputs): the watchdog's reset request and prescaler clear, the two-wire
// interfaces' flag set, the timers' prescaler taps, timer 2's machines and count events and the count
// events of the 16-bit timers (a pass that leaves the rest group out runs them, on one test, when an
// input of the timers moved or a write starts).
void Vsim_top::_combo__TOP__346(Syms*) {
  io_address_decode();
  io_read_ports_early();
  io_write_side();
  moncom_tx_select();
  irq_request_marked();
  irq_global_enable();
}

// Fuse latches and decode (left out while their inputs' mark and compared values stand), the debug
// monitor's enables, clock-source control, the power sequencer (left out while its inputs' mark and compared values stand)
// and the pins the chip's modes take over; then the
// boot-section decode, the lock-bit groups, the self-programming interface, the late read ports and the merge, the NVM
// read word, the result stage, the fetched word and the sequencing of the core (the core's parts left
// out while their inputs' marks stand), the NVM controller's
// operation sequencer and command glue (the glue behind its mark), the EEPROM control write terms; then,
// called by the pass after the block: the crystal monitor's reset (it follows the NVM reset, which no
// part of the block writes, and none reads it), the timers' run enable (it reads the core's
// cycle), timer 0's count events and the 16-bit timers' next counts (in a pass that leaves the rest
// group out, on one test: when the run enable may move, an input of the timers moved or a write
// starts); the SPI interfaces' nets (they
// read this pass's write strobe: a pass that leaves the rest group out runs them on a strobe or a
// moved clock pin).
void Vsim_top::_combo__TOP__351(Syms*) {
  fuse_latches_marked();
  moncom_enables();
  fuse_decode_marked();
  clock_control();
  power_sequencer_marked();
  pin_takeover_marked();
  pin_latches();
  boot_section_marked();
  lock_group_decode_memo();
  spm_nets_memo();
  io_read_ports_late();
  nvm_read_word_nets();
  cpu_stage_marked();
  nvm_op_sequencer(*this);
  nvm_command_glue_marked();
  eeprom_ctrl_write_terms();
}

// The timers' nets the pass calls after the fifth block: the prescaler's taps, timer 2's machines and
// count events, the 16-bit timers' count events. One call from the pass's instances, in which each
// of them is called once.
void Vsim_top::timer_event_nets() {
  timer_prescale_nets();
  tim2_events_marked();
  timer16_events_marked();
}

// The timers' nets the pass calls after the sixth block: the run enable, timer 0's count events, the
// 16-bit timers' next counts.
void Vsim_top::timer_count_nets() {
  timer_run_enable();
  timer0_events();
  timer16_count_next_marked();
}

// Triggers and requests of the external interrupt inputs, after this pass's pin edges; then, called by
// the pass after the block, the two-wire interfaces' pin latches, data level and next controller state.
void Vsim_top::_combo__TOP__360(Syms*) {
  if (stale(kGateExtIrqTriggers)) {
    ext_irq_triggers();
    settled(kGateExtIrqTriggers);
  }
}

}  // namespace kelto_b
