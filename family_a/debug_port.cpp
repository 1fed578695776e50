// The debug-access port: the export bodies through which the frame reads and writes the chip.
// (Placeholder until the port exists: reads answer 0, writes change nothing, memory operations
// serve nothing.)
#include "family_a/Vsim_top.h"

namespace kelto_a {
// Gives the frame's debug calls bodies that leave the model untouched: none reads or writes a
// member, so the calls need no order and cannot disturb a simulation pass. An output passed by
// reference keeps what the caller stored in it, so a variable preset to 0 reads back as 0. Only
// the two memory operations assign an output, their count.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiCheckWatchHit_TOP(Syms*, uint32_t, uint32_t, uint32_t&, uint32_t, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetCycleCounter_TOP(Syms*, uint64_t&, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetInstr_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetLifetimeCounter_TOP(Syms*, uint64_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetMainClk_TOP(Syms*, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetModelState_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetPC_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSP_TOP(Syms*, int, uint32_t&) {}
// The result pointer is not dereferenced, so a null one does no harm and a buffer keeps its
// contents.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSib_TOP(Syms*, uint32_t*) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSignature_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSreg_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSupportedAccessType_TOP(Syms*, uint32_t, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetTimeStep_TOP(Syms*, double&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiInstrFinished_TOP(Syms*, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekFuses_TOP(Syms*, uint32_t, uint32_t&) {}
// The cleared count is the only sign that nothing was read: a call entering with count 4 returns
// with 0 while the data word keeps its old value, so count must be checked before the data is
// used.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekMemory_TOP(Syms*, uint32_t, uint32_t& count, uint32_t, uint32_t&, int) { count = 0; }
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekReg_TOP(Syms*, uint32_t, int, uint32_t&) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeFuses_TOP(Syms*, uint32_t, uint32_t) {}
// The data comes in by value, so count is the only way back to the caller; 0 reports that nothing
// was stored.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeMemory_TOP(Syms*, uint32_t, uint32_t& count, uint32_t, uint32_t, int) { count = 0; }
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeReg_TOP(Syms*, uint32_t, uint32_t, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetCycleCounter_TOP(Syms*, uint64_t, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetDevSel_TOP(Syms*, uint32_t, uint32_t) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetLifetimeCounter_TOP(Syms*, uint64_t) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetPC_TOP(Syms*, uint32_t, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSP_TOP(Syms*, uint32_t, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSreg_TOP(Syms*, uint32_t, int) {}
// Touches no reset net, and neither does the stop call, so the two need no pairing.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStartReset_TOP(Syms*, uint32_t, int) {}
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStopReset_TOP(Syms*, int) {}
// Advances no clock, and the output keeps the caller's value, so a loop waiting for it to change
// would not end.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiTick_TOP(Syms*, uint32_t&) {}

}  // namespace kelto_a
