// The debug-access port, core-state operations: program counter, instruction, stack pointer,
// status register, register file, counters, reset request, device select, the clock-source time
// base, model state and signature. Every body acts on the model whose scope the dispatch made
// current; core indexes are accepted and ignored (the model has one core).

#include "chip_common/wide_bits.h"
#include "family_b/model/Vsim_top.h"

double sc_time_stamp();

namespace kelto_b {

namespace {
constexpr uint32_t kPcMask = chip::mask32(kConfig.pc_bits);
constexpr uint32_t kSpMask = chip::mask32(kConfig.sp_bits);
constexpr uint32_t kDevSelMask = chip::mask32(kConfig.dev_sel_bits);
constexpr uint32_t kResetKinds = 3;  // one request line per kind
}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetPC_TOP(Syms* symsp, int, uint32_t& result) {
  result = static_cast<uint32_t>(self(symsp).core_pc) << 1;  // word address to byte address
}

// The write goes to the next program counter, which the CPU takes at its next update; the whole
// program-counter width of the build is kept.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetPC_TOP(Syms* symsp, uint32_t value, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  Vsim_top& m = self(symsp);
  m.core_pc_load = static_cast<decltype(m.core_pc_load)>((value >> 1) & kPcMask);
  m.core_instr = 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetInstr_TOP(Syms* symsp, int, uint32_t& result) {
  result = self(symsp).core_instr;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSP_TOP(Syms* symsp, int, uint32_t& result) {
  result = self(symsp).core_sp;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSP_TOP(Syms* symsp, uint32_t value, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  Vsim_top& m = self(symsp);
  m.core_sp = static_cast<decltype(m.core_sp)>(value & kSpMask);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSreg_TOP(Syms* symsp, int, uint32_t& result) {
  result = self(symsp).core_sreg;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSreg_TOP(Syms* symsp, uint32_t value, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  self(symsp).core_sreg = static_cast<uint8_t>(value & 0xFF);
}

// The register file is sixteen 16-bit pairs: register 2n in the low byte of pair n, 2n+1 in the
// high byte. Register numbers keep their five low bits.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekReg_TOP(Syms* symsp, uint32_t reg, int, uint32_t& result) {
  const uint16_t pair = self(symsp).core_regs[(reg >> 1) & 15];
  result = (reg & 1) ? (pair >> 8) : (pair & 0xFF);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeReg_TOP(Syms* symsp, uint32_t reg, uint32_t value, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  uint16_t& pair = self(symsp).core_regs[(reg >> 1) & 15];
  const uint16_t byte = static_cast<uint16_t>(value & 0xFF);
  pair = (reg & 1) ? static_cast<uint16_t>((pair & 0x00FF) | (byte << 8))
                   : static_cast<uint16_t>((pair & 0xFF00) | byte);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetCycleCounter_TOP(Syms* symsp, uint64_t& value, int) {
  value = self(symsp).cycle_count;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetCycleCounter_TOP(Syms* symsp, uint64_t value, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  self(symsp).cycle_count = value;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetLifetimeCounter_TOP(Syms* symsp, uint64_t& value) {
  value = self(symsp).lifetime_count;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetLifetimeCounter_TOP(Syms* symsp, uint64_t value) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  self(symsp).lifetime_count = value;
}

// One request line per reset kind; any other kind clears every line, as a release does.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStartReset_TOP(Syms* symsp, uint32_t kind, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  self(symsp).rst_req = static_cast<uint8_t>(kind < kResetKinds ? (1u << kind) : 0u);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStopReset_TOP(Syms* symsp, int) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  self(symsp).rst_req = 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetDevSel_TOP(Syms* symsp, uint32_t sel0, uint32_t sel1) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  Vsim_top& m = self(symsp);
  m.dev_sel = static_cast<decltype(m.dev_sel)>(sel0 & kDevSelMask);
  if constexpr (kConfig.has_dev_sel_b) m.dev_sel_b = static_cast<uint8_t>(sel1 & 1u);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSignature_TOP(Syms* symsp, int, uint32_t& result) {
  result = self(symsp).moncom_signature;
}

// This model has no system information block.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSib_TOP(Syms*, uint32_t* words) {
  for (int i = 0; i < 8; ++i) words[i] = 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetTimeStep_TOP(Syms*, double& result) { result = kTimeStep; }

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetMainClk_TOP(Syms* symsp, uint32_t& result) {
  result = self(symsp).clk_main;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetModelState_TOP(Syms* symsp, int, uint32_t& result) {
  const Vsim_top& m = self(symsp);
  result = (static_cast<uint32_t>(m.model_state1) << 1) | m.model_state0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiInstrFinished_TOP(Syms* symsp, int, uint32_t& result) {
  result = self(symsp).core_busy == 0 ? 1u : 0u;
}

// The base's form reads the thread's current scope twice (for the body, then for the symbol table),
// and the frame's clock and state read after an evaluating tick twice more each; a tick now reads it
// once. While this model's own scope is current (the frame makes it so before it ticks) the tick is
// the clock sources' step on this model, without the export table's look-up and the call through
// it; another model's scope current, its body from the table, as every operation does. Without a
// current scope the runtime's fatal error, as before.
void Vsim_top::dpiTick(uint32_t* evalDue) {
  const VerilatedScope* const scope = Verilated::dpiScope();
  if (VL_LIKELY(scope == m_dpiScope && scope != nullptr)) {
    *evalDue = clockSourcesTick(sc_time_stamp());
    return;
  }
  static int number = -1;
  if (VL_UNLIKELY(number < 0)) number = Verilated::exportFuncNum("dpiTick");
  const auto body = reinterpret_cast<chip::DpiBodies<Syms>::Tick>(VerilatedScope::exportFind(scope, number));
  uint32_t due = 0;
  body(static_cast<Syms*>(scope->symsp()), due);
  *evalDue = due;
}

// dpiGetMainClk and dpiGetModelState(0) of this model, as the base's form combines them.
uint32_t Vsim_top::mainClockAndState() {
  return (clk_main & 1u) | ((model_state1 | model_state0) != 0 ? 2u : 0u);
}

// Toggles every enabled clock source whose half period has elapsed since its last toggle (the
// stamp takes the time `t` of this tick) and answers 1 when an evaluation is due. A NaN difference
// compares false and so counts as not elapsed.
uint32_t Vsim_top::clockSourcesTick(double t) {
  uint32_t due = 0;
  for (unsigned i = 0; i < 3; ++i) {
    if (((clk_src_en >> i) & 1u) && t - clk_src_stamp[i] >= kClockHalfPeriod[i]) {
      clk_src = static_cast<uint8_t>(clk_src ^ (1u << i));
      clk_src_stamp[i] = t;
      due = 1;
    }
  }
  return due;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiTick_TOP(Syms* symsp, uint32_t& evalDue) {
  evalDue = self(symsp).clockSourcesTick(sc_time_stamp());
}

}  // namespace kelto_b
