// Debug-access port, register operations: program counter, instruction word, stack pointer, status
// register, register file, cycle and lifetime counters, reset request, device select, model state,
// instruction finished, time step, main clock, signature and identification block.
#include <cstdio>

#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
constexpr uint32_t kRegisterCount = 32;  // r0 .. r31 in cpu_regs
constexpr double kTimeStep = 15.625;     // simulated time per tick

// Register numbers from the host wrap modulo the register count, so every index stays inside
// cpu_regs whatever number arrives.
constexpr uint32_t registerIndex(uint32_t reg) { return reg % kRegisterCount; }
}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetPC_TOP(Syms* symsp, int, uint32_t& result) {
  result = uint32_t{fromSyms(symsp).sim_pc} * 2u;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetPC_TOP(Syms* symsp, uint32_t value, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  Vsim_top& top = fromSyms(symsp);
  top.cpu_pc = static_cast<uint16_t>(value >> 1);
  top.cpu_instr = 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetInstr_TOP(Syms* symsp, int, uint32_t& result) {
  result = fromSyms(symsp).cpu_instr;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSP_TOP(Syms* symsp, int, uint32_t& result) {
  result = fromSyms(symsp).cpu_sp;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSP_TOP(Syms* symsp, uint32_t value, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  fromSyms(symsp).cpu_sp = static_cast<uint16_t>(value);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSreg_TOP(Syms* symsp, int, uint32_t& result) {
  result = fromSyms(symsp).cpu_sreg;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetSreg_TOP(Syms* symsp, uint32_t value, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  fromSyms(symsp).cpu_sreg = static_cast<uint8_t>(value);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekReg_TOP(Syms* symsp, uint32_t reg, int, uint32_t& result) {
  result = static_cast<uint32_t>(chip::get_field(fromSyms(symsp).cpu_regs, 8 * registerIndex(reg), 8));
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeReg_TOP(Syms* symsp, uint32_t reg, uint32_t value, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  chip::set_field(fromSyms(symsp).cpu_regs, 8 * registerIndex(reg), 8, value & 0xFFu);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetCycleCounter_TOP(Syms* symsp, uint64_t& value, int) {
  value = fromSyms(symsp).cycle_counter;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetCycleCounter_TOP(Syms* symsp, uint64_t value, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  fromSyms(symsp).cycle_counter = value;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetLifetimeCounter_TOP(Syms* symsp, uint64_t& value) {
  value = fromSyms(symsp).lifetime_counter;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetLifetimeCounter_TOP(Syms* symsp, uint64_t value) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  fromSyms(symsp).lifetime_counter = value;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStartReset_TOP(Syms* symsp, uint32_t kind, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  // Kind 0 (power-on) requests bit 0, which also makes every tick toggle all clock inputs.
  uint8_t request = 0;
  if (kind == 0) request = 1;
  if (kind == 1) request = 4;
  if (kind == 2) request = 2;
  fromSyms(symsp).sim_reset_req = request;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiStopReset_TOP(Syms* symsp, int) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  fromSyms(symsp).sim_reset_req = 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiSetDevSel_TOP(Syms*, uint32_t, uint32_t) {
  VL_WRITEF("dpiSetDevSel: @@TODO\n");
}

uint32_t Vsim_top::model_state() const {
  const uint32_t in_reset = (sim_rst_status >> 5) & 1u;
  const uint32_t cpu_wait = slpbus_cpuwait & 1u;
  return in_reset | (cpu_wait << 1);
}

uint32_t Vsim_top::mainClockAndState() { return (clk_main & 1u) | (model_state() != 0 ? 2u : 0u); }

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetModelState_TOP(Syms* symsp, int, uint32_t& result) {
  result = fromSyms(symsp).model_state();
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiInstrFinished_TOP(Syms* symsp, int, uint32_t& result) {
  const Vsim_top& top = fromSyms(symsp);
  result = (top.cpu_exec_phase == 0 && top.sim_instr_pending == 0) ? 1u : 0u;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetTimeStep_TOP(Syms*, double& result) { result = kTimeStep; }

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetMainClk_TOP(Syms* symsp, uint32_t& result) {
  result = fromSyms(symsp).mainClockAndState() & 1u;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSignature_TOP(Syms* symsp, int, uint32_t& result) {
  const auto& row = fromSyms(symsp).sig_row;
  result = (uint32_t{row[0] & 0xFFu} << 16) | (uint32_t{row[1] & 0xFFu} << 8) | (row[2] & 0xFFu);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSib_TOP(Syms* symsp, uint32_t* words) {
  // A build without a stored identification block answers zeros.
  for (int i = 0; i < 8; ++i) words[i] = kConfig.stored_sib_block ? fromSyms(symsp).sib_block[i] : 0u;
}

}  // namespace kelto_a
