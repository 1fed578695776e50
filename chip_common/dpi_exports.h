// The debug-access operations of a chip model are export bodies registered by name in the model's
// runtime scope; a caller reaches the body of the model whose scope is current. This header holds
// the names and the two small steps every model needs: registration and lookup.
#pragma once
#include <verilated.h>

namespace chip {

// The export names, in byte order of the names (the order of registration).
inline constexpr const char* kDpiExportNames[] = {
    "dpiCheckWatchHit",      "dpiGetCycleCounter", "dpiGetInstr",         "dpiGetLifetimeCounter",
    "dpiGetMainClk",         "dpiGetModelState",   "dpiGetPC",            "dpiGetSP",
    "dpiGetSib",             "dpiGetSignature",    "dpiGetSreg",          "dpiGetSupportedAccessType",
    "dpiGetTimeStep",        "dpiInstrFinished",   "dpiPeekFuses",        "dpiPeekMemory",
    "dpiPeekReg",            "dpiPokeFuses",       "dpiPokeMemory",       "dpiPokeReg",
    "dpiSetCycleCounter",    "dpiSetDevSel",       "dpiSetLifetimeCounter", "dpiSetPC",
    "dpiSetSP",              "dpiSetSreg",         "dpiStartReset",       "dpiStopReset",
    "dpiTick"};
inline constexpr int kDpiExportCount = sizeof(kDpiExportNames) / sizeof(kDpiExportNames[0]);
static_assert(kDpiExportCount == 29, "29 debug-access operations");

// Registers the bodies (in the order of kDpiExportNames) in two passes: the first sizes the
// scope's callback table, the second fills it.
inline void registerDpiExports(VerilatedScope& scope, void* const (&bodies)[kDpiExportCount]) {
  for (int finalize = 0; finalize < 2; ++finalize)
    for (int i = 0; i < kDpiExportCount; ++i) scope.exportInsert(finalize, kDpiExportNames[i], bodies[i]);
}

// The body of an export in the current scope. `number` caches the export's number (-1 until the
// first call); with no current scope, or a scope without the export, the runtime's fatal error.
template <class Fn>
inline Fn dpiExportBody(int& number, const char* name) {
  if (VL_UNLIKELY(number < 0)) number = Verilated::exportFuncNum(name);
  return reinterpret_cast<Fn>(VerilatedScope::exportFind(Verilated::dpiScope(), number));
}

// The symbol table of the current scope, as the model's own type.
template <class Syms>
inline Syms* currentSyms() {
  return static_cast<Syms*>(Verilated::dpiScope()->symsp());
}

}  // namespace chip
