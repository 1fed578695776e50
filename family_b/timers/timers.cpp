// Timers 1, 3 and 4: pin levels, next state and flag summary: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::timer_pin_levels() {}
void Vsim_top::timer16_next_state(Timer16&) {}
void Vsim_top::timer_flag_summary() {}

}  // namespace kelto_b
