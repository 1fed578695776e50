// The clock controller's block: every clock net of the chip from the clock sources, first in every
// pass. A function reads what the functions before it in the same pass wrote.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// Clock controller: every clock net of the chip from the clock sources, first in every pass.
void Vsim_top::_combo__TOP__4(Syms*) {
  clock_sources();
  system_clock();
  module_clocks();
  ripple_stage_clocks();
}

}  // namespace kelto_b
