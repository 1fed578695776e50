// Timers 1, 3 and 4: pin levels, next state and flag summary: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::timer_pin_levels() {}
void Vsim_top::timer1_next_state() {}
void Vsim_top::timer3_next_state() {}
void Vsim_top::timer_flag_summary() {}
void Vsim_top::timer4_next_state() {}

}  // namespace kelto_b
