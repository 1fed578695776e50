// Blocks of the schedule that span several modules: each is the ordered list of its modules'
// functions, every value computed before a later function of the same block reads it. The settle
// evaluation of the first evaluation calls the same combinational functions.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

// Settle evaluation, in two halves: every combinational function from the registers as they
// stand after power-up, in the order of the evaluation pass.
void Vsim_top::_settle__TOP__4(Syms*) {
  cpu_execute_tail();
  cpu_decode_wires();
  sram_bank_clocks();
  cpu_register_slot_wires();
  sram_write_data();
  cpu_operand_d_wires();
}
void Vsim_top::_settle__TOP__149(Syms* symsp) {
  cpu_operand_r_wires();
  cpu_bus_request_wires();
  cpu_data_address_wires();
  sram_front_end();
  cpu_bus_word_wires();
  _combo__TOP__655(symsp);
}

// Data-bus interface with four masters and priority decode, and the CPU wiring around it.
void Vsim_top::_combo__TOP__655(Syms*) {
  cpu_sio_path();
  cpu_skip_wires();
  cpu_iflag_wire();
  cpu_entry_wires();
  cpu_flow_line_wires();
  cpu_fetch_request_wires();
  cpu_fetch_stall_wires();
  cpu_result_wires();
}

}  // namespace kelto_a
