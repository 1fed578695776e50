// The evaluation schedule: one evaluation pass with its clock-edge tests and block order, and the
// change test that decides whether another pass must run. (Placeholder until the schedule exists:
// a pass does nothing and reports no change.)
#include "family_b/Vsim_top.h"

namespace kelto_b {

void Vsim_top::_eval(Syms*) {}
uint64_t Vsim_top::_change_request(Syms*) { return 0; }

void Vsim_top::_settle__TOP__5(Syms*) {}
void Vsim_top::_settle__TOP__165(Syms*) {}

}  // namespace kelto_b
