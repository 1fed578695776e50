// Blocks of the evaluation pass that span several modules: each is the ordered list of the module
// functions it evaluates. The order inside a block is the order in which one function's outputs
// become another's inputs.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// Rising CPU clock: the core's registers and the port registers take their next values together,
// all formed from the values before the edge.
void Vsim_top::_sequent__TOP__93(Syms*) {
  CpuCoreNext core;
  PortRegsNext ports;
  SystemRegsNext system;
  cpu_core_next(core);
  port_regs_next(ports);
  system_regs_next(system);
  cpu_core_commit(core);
  port_regs_commit(ports);
  system_regs_commit(system);
}

// Instruction pre-decode.
void Vsim_top::_combo__TOP__181(Syms*) { cpu_predecode(); }

// The save request of the return-address sequencer (it reads the acknowledge of this edge).
void Vsim_top::_combo__TOP__256(Syms*) { cpu_save_request(); }

// Operand and memory path of the core: the sequencer and data address first, the register read
// ports and adder from their outputs.
void Vsim_top::_combo__TOP__295(Syms*) {
  cpu_memory_path();
  cpu_operand_path();
}

// I/O bus address and the early read ports, the write side, the interrupt request vector.
void Vsim_top::_combo__TOP__346(Syms*) {
  io_address_decode();
  io_read_ports_early();
  io_write_side();
  irq_request_vector();
}

// Boot-section decode, the late read ports and the merge, the result stage, the fetched word and
// the sequencing of the core.
void Vsim_top::_combo__TOP__351(Syms*) {
  boot_section_decode();
  io_read_ports_late();
  cpu_result_stage();
  cpu_fetch_word();
  cpu_sequencing();
}

}  // namespace kelto_b
