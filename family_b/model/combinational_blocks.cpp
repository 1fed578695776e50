// The combinational blocks of the evaluation pass that span several modules: each is an ordered list
// of the modules' functions. A function reads what the functions before it in the same pass wrote;
// what a later step writes it sees in the next pass (the change test asks for that pass).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// Clock controller: every clock net of the chip from the clock sources, first in every pass.
void Vsim_top::_combo__TOP__4(Syms*) {
  clock_sources();
  system_clock();
  module_clocks();
  ripple_stage_clocks();
}

// Reset controller and the NVM controller's power-on preset and operation-time nets.
void Vsim_top::_combo__TOP__181(Syms*) {
  reset_control();
  nvm_startup_nets();
}

// Reset of the NVM controller registers and the start-up delay counter A with its stage clocks.
void Vsim_top::_combo__TOP__295(Syms*) {
  nvm_reset_nets();
  reset_delay_views();
}

// Fuse latches and decode, the debug monitor's enables, clock-source control and the power sequencer.
void Vsim_top::_combo__TOP__351(Syms*) {
  fuse_latches();
  moncom_enables();
  fuse_decode();
  clock_control();
  power_sequencer();
}

}  // namespace kelto_b
