// Blocks of the schedule that span several modules, each an ordered list of the modules' own
// functions; and the two halves of the first evaluation's settle pass, which call the same
// combinational functions.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
// Build constants of the data-bus interface: every slave present, and the address masks of the
// slaves (slave s at bits 16s+15..16s: SRAM side, debug window, I/O registers, NVM side).
constexpr uint8_t kDbusSlavesPresent = 0xF;
constexpr uint64_t kDbusSlaveMasks = 0xFFFF0FFF003F7FFFull;
}  // namespace

// Settle, first half: the build constants, then the geometry the configuration fields decode to.
void Vsim_top::_settle__TOP__4(Syms*) {
  dbusif_const4 = kDbusSlavesPresent;
  dbusif_const64 = kDbusSlaveMasks;
  sys_cfg_derive();
}

// Settle, second half: the combinational network in the order the evaluation pass runs it.
void Vsim_top::_settle__TOP__149(Syms*) {
  dbusif_pack_words();
  bus_io_decode();
  sys_cfg_read_mux();
  dbusif_crossbar();
  dbusif_slave_ports();
}

// Main-clock registers.
void Vsim_top::_sequent__TOP__6(Syms*) { sys_cfg_reg0_b4_flop(); }

// Peripheral read responses and the data-bus words formed ahead of the crossbar's readers.
void Vsim_top::_combo__TOP__396(Syms*) { dbusif_pack_words(); }

// Reset generation, reference and brown-out; the debug NVM-mode decode.
void Vsim_top::_combo__TOP__596(Syms*) {}

// I/O bus decode and fan-out; the system configuration read response.
void Vsim_top::_combo__TOP__642(Syms*) {
  bus_io_decode();
  sys_cfg_read_mux();
}

// The data-bus interface: crossbar, then the slave ports.
void Vsim_top::_combo__TOP__655(Syms*) {
  dbusif_crossbar();
  dbusif_slave_ports();
}

}  // namespace kelto_a
