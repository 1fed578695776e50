// Test-controller registers: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::tc_enable_flag() {}
void Vsim_top::tc_state_counter() {}
void Vsim_top::tc_output_latches() {}

}  // namespace kelto_b
