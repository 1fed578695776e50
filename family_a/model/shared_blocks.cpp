// Blocks of the schedule that span several modules: each is the ordered list of its modules'
// functions, every value computed before a later function of the same block reads it. The settle
// evaluation of the first evaluation calls the same combinational functions.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
// Build constants of the data-bus interface: every slave present, and the address masks of the
// slaves (slave s at bits 16s+15..16s: SRAM side, debug window, I/O registers, NVM side).
constexpr uint8_t kDbusSlavesPresent = 0xF;
constexpr uint64_t kDbusSlaveMasks = 0xFFFF0FFF003F7FFFull;
}  // namespace

// Settle evaluation, in two halves: the build constants and the geometry the configuration fields
// decode to, then every combinational function from the registers as they stand after power-up, in
// the order of the evaluation pass.
void Vsim_top::_settle__TOP__4(Syms*) {
  dbusif_const4 = kDbusSlavesPresent;
  dbusif_const64 = kDbusSlaveMasks;
  sys_cfg_derive();
  cpu_execute_tail();
  cpu_decode_wires();
  sram_bank_clocks();
  cpu_register_slot_wires();
  sram_write_data();
  dbusif_pack_words();
  cpu_operand_d_wires();
}
void Vsim_top::_settle__TOP__149(Syms* symsp) {
  cpu_operand_r_wires();
  cpu_bus_request_wires();
  cpu_data_address_wires();
  sram_front_end();
  cpu_bus_word_wires();
  bus_io_decode();
  sys_cfg_read_mux();
  _combo__TOP__655(symsp);
}

// Main-clock registers: cycle and lifetime counters, I/O register writes of the ports, SPI,
// gpio_regs and the RTC, brown-out, watchdog and interrupt-controller interfaces, the system
// configuration flop.
void Vsim_top::_sequent__TOP__6(Syms*) {
  cpu_main_clock_counters();
  sys_cfg_reg0_b4_flop();
}

// Port pin and pad logic, peripheral output multiplexing, SRAM bank clocks.
void Vsim_top::_combo__TOP__150(Syms*) { sram_bank_clocks(); }

// Interrupt-controller, two-wire and CPU-side wiring, debug-port and CRC clocks; peripheral read
// responses and the data-bus words formed ahead of the crossbar's readers.
void Vsim_top::_combo__TOP__396(Syms*) {
  cpu_register_slot_wires();
  sram_write_data();
  dbusif_pack_words();
}

// Debug, CPU, two-wire and watchdog wiring; clk_main.
void Vsim_top::_combo__TOP__449(Syms*) { cpu_operand_d_wires(); }

// RTC, clock-controller and CPU wiring.
void Vsim_top::_combo__TOP__479(Syms*) { cpu_operand_r_wires(); }

// Combinational wiring (debug-port clocks among its outputs).
void Vsim_top::_combo__TOP__497(Syms*) { cpu_bus_request_wires(); }

// Reset controller, ports, event system, CPU data address and SRAM front end.
void Vsim_top::_combo__TOP__539(Syms*) {
  cpu_data_address_wires();
  sram_front_end();
}

// Reset generation, reference and brown-out; CPU bus words.
void Vsim_top::_combo__TOP__596(Syms*) { cpu_bus_word_wires(); }

// I/O bus decode and fan-out; the system configuration read response.
void Vsim_top::_combo__TOP__642(Syms*) {
  bus_io_decode();
  sys_cfg_read_mux();
}

// Data-bus interface with four masters and priority decode, and the CPU wiring around it: the
// CPU's fetch request, then the crossbar and the slave ports, then the stalls that read their
// responses.
void Vsim_top::_combo__TOP__655(Syms*) {
  cpu_sio_path();
  cpu_skip_wires();
  cpu_iflag_wire();
  cpu_entry_wires();
  cpu_flow_line_wires();
  cpu_fetch_request_wires();
  dbusif_crossbar();
  dbusif_slave_ports();
  cpu_fetch_stall_wires();
  cpu_result_wires();
}

}  // namespace kelto_a
