// The evaluation schedule: one evaluation pass with its clock-edge tests and block order, and the
// change test that decides whether another pass must run. (Placeholder until the schedule exists:
// a pass does nothing and reports no change.)
#include "family_a/Vsim_top.h"

namespace kelto_a {

void Vsim_top::_eval(Syms*) {}
uint64_t Vsim_top::_change_request(Syms*) { return 0; }
void Vsim_top::_initial__TOP__1(Syms*) {}
void Vsim_top::_settle__TOP__4(Syms*) {}
void Vsim_top::_settle__TOP__149(Syms*) {}

}  // namespace kelto_a
