// The family B model object: construction and the steps of its first evaluation (initial block,
// then the two settle halves).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

Vsim_top::Vsim_top(const char* name) : ModelObject(name) {
  attach(this);
  _ctor_var_reset();
  buildActivityLists();
  m_rest.power_mask = restPowerMask(-1);
  checkRepeatCapacity();
}

void Vsim_top::_eval_initial(Syms*) { _initial__TOP__2(); }

void Vsim_top::_eval_settle(Syms* symsp) {
  _settle__TOP__5(symsp);
  _settle__TOP__165(symsp);
  m_repeat.after_settle = true;
  forgetMarks();
}

}  // namespace kelto_b
