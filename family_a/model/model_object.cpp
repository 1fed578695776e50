// The family A model object: construction and the steps of its first evaluation (initial block,
// then the two settle halves).
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

Vsim_top::Vsim_top(const char* name) : ModelObject(name) {
  attach(this);
  _ctor_var_reset();
}

void Vsim_top::_eval_initial(Syms* symsp) { _initial__TOP__1(symsp); }

void Vsim_top::_eval_settle(Syms* symsp) {
  _settle__TOP__4(symsp);
  _settle__TOP__149(symsp);
}

}  // namespace kelto_a
