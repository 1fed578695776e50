// What every chip model object shares: its symbol table with the runtime scope "sim_top" (in
// which the 29 debug-access export bodies are registered by name, with the debug-variable
// registry beside it) and the evaluation loop that repeats passes until nothing changes.
#pragma once
#include <verilated.h>

#include <cstdint>

#include "chip_common/dpi_exports.h"
#include "chip_common/dpi_model.h"
#include "frame/dbg_vars.h"

namespace chip {

// Passes an evaluation may take before the model is declared not to converge.
inline constexpr int kConvergeLimit = 100;

template <class Top>
struct ModelSyms : VerilatedSyms {
  const char* m_namep;
  bool m_didInit = false;
  Top* m_topp;
  VerilatedScope m_scope;
  ScopeDbgVars m_dbgVars;

  ModelSyms(Top* topp, const char* namep) : VerilatedSyms(nullptr), m_namep(namep), m_topp(topp) {
    m_topp->__Vconfigure(this, true);
    m_scope.configure(this, namep, "sim_top", "sim_top", -12, VerilatedScope::SCOPE_MODULE);
    void* const bodies[kDpiExportCount] = {
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiCheckWatchHit_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetCycleCounter_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetInstr_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetLifetimeCounter_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetMainClk_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetModelState_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetPC_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetSP_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetSib_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetSignature_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetSreg_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetSupportedAccessType_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiGetTimeStep_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiInstrFinished_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPeekFuses_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPeekMemory_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPeekReg_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPokeFuses_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPokeMemory_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiPokeReg_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetCycleCounter_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetDevSel_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetLifetimeCounter_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetPC_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetSP_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiSetSreg_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiStartReset_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiStopReset_TOP),
        reinterpret_cast<void*>(&Top::__Vdpiexp_sim_top__DOT__dpiTick_TOP)};
    registerDpiExports(m_scope, bodies);
  }
};

// The evaluation loop of eval(): the first call runs the initial block and settle passes; then
// passes run until the change test reports nothing, and a 101st pass ends the process.
template <class Top>
void evalUntilStable(Top& top) {
  auto* symsp = top.m_symsp;
  if (VL_UNLIKELY(!symsp->m_didInit)) {
    symsp->m_didInit = true;
    top._eval_initial(symsp);
    for (int passes = 0;;) {
      top._eval_settle(symsp);
      top._eval(symsp);
      const uint64_t changed = top._change_request(symsp);
      if (VL_UNLIKELY(++passes > kConvergeLimit))
        VL_FATAL_MT(Top::kFatalFile, Top::kDcConvergeLine, Top::kFatalFile, "Verilated model didn't DC converge");
      if (!changed) break;
    }
  }
  for (int passes = 0;;) {
    top._eval(symsp);
    const uint64_t changed = top._change_request(symsp);
    if (VL_UNLIKELY(++passes > kConvergeLimit))
      VL_FATAL_MT(Top::kFatalFile, Top::kConvergeLine, Top::kFatalFile, "Verilated model didn't converge");
    if (!changed) break;
  }
}

}  // namespace chip

namespace chip {

// Base of a chip model object: the frame's interface with its debug-access dispatch, the runtime's
// named module, and the symbol table the object owns. Top, the model, calls attach(this) first in
// its constructor, then applies its power-up state.
template <class Top>
class ModelObject : public DpiModel<ModelSyms<Top>>, public VerilatedModule {
 public:
  using Syms = ModelSyms<Top>;
  // Where the fatal convergence errors say they come from: the model's source and its checks.
  static constexpr const char* kFatalFile = "Vsim_top.cpp";
  static constexpr int kConvergeLine = 219;
  static constexpr int kDcConvergeLine = 232;

  explicit ModelObject(const char* name) : VerilatedModule(name) {}
  ~ModelObject() override {
    delete m_symsp;
    m_symsp = nullptr;
  }
  ModelObject(const ModelObject&) = delete;
  ModelObject& operator=(const ModelObject&) = delete;

  // Evaluates the model until no watched signal changes; the first call also runs the initial
  // block and the settle evaluation.
  void eval() override { evalUntilStable(*static_cast<Top*>(this)); }
  // Stores the symbol table pointer; called by the symbol table while it is built.
  void __Vconfigure(Syms* symsp, bool) { m_symsp = symsp; }

  Syms* m_symsp = nullptr;

 protected:
  void attach(Top* top) {
    try {
      new Syms(top, VerilatedModule::name());  // sets m_symsp through __Vconfigure
    } catch (...) {
      m_symsp = nullptr;  // the table was freed with its failed construction
      throw;
    }
    this->m_dpiScope = &m_symsp->m_scope;
  }
};

}  // namespace chip
