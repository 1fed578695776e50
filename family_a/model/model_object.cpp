// The family A model object: construction, the evaluation with its test-only forced passes, and the
// steps of its first evaluation (initial block, then the two settle halves).
#include "family_a/model/Vsim_top.h"

#include <cstring>

namespace kelto_a {

Vsim_top::Vsim_top(const char* name) : ModelObject(name) {
  // The padding between the module structs is never written by the logic; clearing the whole store
  // first keeps it at zero, so two devices that ran alike compare equal byte for byte (a fresh
  // allocation would otherwise carry whatever an earlier device left in that memory).
  std::memset(storeBytes(), 0, storeSize());
  attach(this);
  _ctor_var_reset();
  activity_lists();
  osc_write_spans_init();
}

void Vsim_top::eval() {
  if (VL_UNLIKELY(m_oscCheck != nullptr) && m_symsp->m_didInit)
    eval_checked();
  else
    eval_passes();
  if (VL_UNLIKELY(m_forcedPasses != 0)) {
    for (unsigned n = 0; n < m_forcedPasses; ++n) {
      _eval(m_symsp);
      if (_change_request(m_symsp) != 0) {
        ++m_forcedPassChanges;
        eval_passes();
      }
    }
  }
}

void Vsim_top::_eval_initial(Syms* symsp) { _initial__TOP__1(symsp); }

void Vsim_top::_eval_settle(Syms* symsp) {
  _settle__TOP__4(symsp);
  _settle__TOP__149(symsp);
}

}  // namespace kelto_a
