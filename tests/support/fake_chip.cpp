// Scriptable stand-in for a chip model (see fake_chip.h).
#include "tests/support/fake_chip.h"

#include <verilated.h>

#include <cstring>

#include "chip_common/dpi_exports.h"

// The chip state advances in two stages: the tick export toggles the main clock, and eval() sees
// the rising edge, counts a cycle and moves the scripted program on. Each export body receives the
// symbol table attached to the current scope and reaches its chip through it, so several chips can
// coexist. Script fields steer the clock, memory, watch-hit and reset answers, and tests may
// change them between calls. Fuses start as 0xFF, the value also returned for addresses beyond the
// array.
FakeChipScript::FakeChipScript() { std::memset(fuses, 0xFF, sizeof fuses); }

// Not an owner: it is null before the first chip exists and again once the newest one is
// destroyed, even if an older chip still lives.
static FakeChip* g_latest = nullptr;
extern "C" FakeChip* fake_chip_latest() { return g_latest; }

struct FakeChipSyms : VerilatedSyms {
  FakeChip* chip;
  VerilatedScope scope;
  FakeChipSyms(FakeChip* c, const char* name) : VerilatedSyms(nullptr), chip(c) {
    // Passing this as the symbol table is what lets the export bodies get back to the chip.
    scope.configure(this, name, "sim_top", "sim_top", -12, VerilatedScope::SCOPE_MODULE);
  }
};

namespace {
using S = FakeChipSyms;
FakeChip& chipOf(S* syms) { return *syms->chip; }

// Export bodies: each receives the current scope's symbol table first.
void bCheckWatchHit(S* s, uint32_t address, uint32_t size, uint32_t& kinds, uint32_t type, int,
                    uint32_t& result) {
  FakeChip& c = chipOf(s);
  // All ones means no hit; it stays when no scripted access matches.
  result = 0xFFFFFFFFu;
  for (const FakeAccess& a : c.script.accesses) {
    if (a.segment != type || c.cycles < a.fromCycle || c.cycles >= a.untilCycle) continue;
    // Subtracting after the lower-bound test avoids overflow at the top of the address range. A
    // watch at 0x100 of size 4 matches 0x100 to 0x103.
    if (a.address < address || a.address - address >= size || !(kinds & a.kind)) continue;
    // Narrows the low three bits to the kind that hit and keeps the rest: 6 becomes 2 for a read.
    kinds = (kinds & ~7u) | a.kind;
    result = a.address;
    return;
  }
}
void bGetCycleCounter(S* s, uint64_t& v, int) { v = chipOf(s).cycles; }
void bGetInstr(S* s, int, uint32_t& r) { r = chipOf(s).instr; }
void bGetLifetimeCounter(S* s, uint64_t& v) { v = chipOf(s).lifetime; }
void bGetMainClk(S* s, uint32_t& r) { r = chipOf(s).clk; }
void bGetModelState(S* s, int, uint32_t& r) {
  FakeChip& c = chipOf(s);
  // Bit 0 stays set from the reset request until the hold has run out; the binding's reset loop
  // polls it.
  r = c.script.modelState | ((c.resetRequest || c.resetHold) ? 1u : 0u);
}
void bGetPC(S* s, int, uint32_t& r) { r = chipOf(s).pc; }
void bGetSP(S* s, int, uint32_t& r) { r = chipOf(s).sp; }
void bGetSib(S*, uint32_t* words) {
  static const char kText[33] = "fake chip model                 ";
  std::memcpy(words, kText, 32);
}
void bGetSignature(S*, int, uint32_t& r) { r = 0x1E9999; }
void bGetSreg(S* s, int, uint32_t& r) { r = chipOf(s).sreg; }
void bGetSupportedAccessType(S* s, uint32_t type, int, uint32_t& r) {
  r = type < 7 ? chipOf(s).script.accessMask[type] : 0;
}
void bGetTimeStep(S*, double& r) { r = 15.625; }
void bInstrFinished(S* s, int, uint32_t& r) { r = chipOf(s).phase == 0 ? 1 : 0; }
void bPeekFuses(S* s, uint32_t address, uint32_t& r) {
  r = address < 64 ? chipOf(s).script.fuses[address] : 0xFF;
}
void bPeekMemory(S* s, uint32_t address, uint32_t& count, uint32_t type, uint32_t& data, int) {
  FakeChip& c = chipOf(s);
  // Transfers one byte per call whatever count asks for; count returns 1, or 0 with data untouched
  // when the segment or address is out of range.
  if (type < 7 && address < c.script.memory[type].size() && count > 0) {
    data = c.script.memory[type][address];
    count = 1;
  } else {
    count = 0;
  }
}
void bPeekReg(S* s, uint32_t n, int, uint32_t& r) { r = chipOf(s).regs[n & 31]; }
void bPokeFuses(S* s, uint32_t address, uint32_t value) {
  if (address < 64) chipOf(s).script.fuses[address] = static_cast<uint8_t>(value);
}
void bPokeMemory(S* s, uint32_t address, uint32_t& count, uint32_t type, uint32_t data, int) {
  FakeChip& c = chipOf(s);
  if (type < 7 && address < c.script.memory[type].size() && count > 0) {
    c.script.memory[type][address] = static_cast<uint8_t>(data);
    count = 1;
  } else {
    count = 0;
  }
}
void bPokeReg(S* s, uint32_t n, uint32_t v, int) { chipOf(s).regs[n & 31] = static_cast<uint8_t>(v); }
void bSetCycleCounter(S* s, uint64_t v, int) { chipOf(s).cycles = v; }
void bSetDevSel(S* s, uint32_t a, uint32_t b) {
  chipOf(s).devSel[0] = a;
  chipOf(s).devSel[1] = b;
}
void bSetLifetimeCounter(S* s, uint64_t v) { chipOf(s).lifetime = v; }
void bSetPC(S* s, uint32_t v, int) {
  FakeChip& c = chipOf(s);
  // Instructions sit at even byte addresses, so 0x101 becomes 0x100. The word is refetched and the
  // phase cleared, dropping a half-run instruction.
  c.pc = v & ~1u;
  auto it = c.script.program.find(c.pc);
  c.instr = it == c.script.program.end() ? 0 : it->second;
  c.phase = 0;
}
void bSetSP(S* s, uint32_t v, int) { chipOf(s).sp = v & 0xFFFF; }
void bSetSreg(S* s, uint32_t v, int) { chipOf(s).sreg = v & 0xFF; }
void bStartReset(S* s, uint32_t kind, int) {
  chipOf(s).resetRequest = kind == 0 ? 1 : kind == 1 ? 4 : kind == 2 ? 2 : 0;
}
void bStopReset(S* s, int) {
  FakeChip& c = chipOf(s);
  // The hold starts only if a request was pending, so an unmatched stop changes nothing.
  if (c.resetRequest) c.resetHold = c.script.resetHoldCycles;
  c.resetRequest = 0;
}
void bTick(S* s, uint32_t& due) {
  FakeChip& c = chipOf(s);
  ++c.ticks;
  due = 0;
  // clockEveryTicks must not be zero while the clock runs. With 3, the clock toggles at ticks 3, 6
  // and 9, giving rising edges at 3 and 9.
  if (!c.script.clockStopped && c.ticks % c.script.clockEveryTicks == 0) {
    c.clk ^= 1u;
    due = 1;
  }
}

// The casts erase the signatures, so the compiler cannot catch an entry in the wrong position or
// with the wrong parameters.
void* const kBodies[chip::kDpiExportCount] = {
    reinterpret_cast<void*>(&bCheckWatchHit),     reinterpret_cast<void*>(&bGetCycleCounter),
    reinterpret_cast<void*>(&bGetInstr),          reinterpret_cast<void*>(&bGetLifetimeCounter),
    reinterpret_cast<void*>(&bGetMainClk),        reinterpret_cast<void*>(&bGetModelState),
    reinterpret_cast<void*>(&bGetPC),             reinterpret_cast<void*>(&bGetSP),
    reinterpret_cast<void*>(&bGetSib),            reinterpret_cast<void*>(&bGetSignature),
    reinterpret_cast<void*>(&bGetSreg),           reinterpret_cast<void*>(&bGetSupportedAccessType),
    reinterpret_cast<void*>(&bGetTimeStep),       reinterpret_cast<void*>(&bInstrFinished),
    reinterpret_cast<void*>(&bPeekFuses),         reinterpret_cast<void*>(&bPeekMemory),
    reinterpret_cast<void*>(&bPeekReg),           reinterpret_cast<void*>(&bPokeFuses),
    reinterpret_cast<void*>(&bPokeMemory),        reinterpret_cast<void*>(&bPokeReg),
    reinterpret_cast<void*>(&bSetCycleCounter),   reinterpret_cast<void*>(&bSetDevSel),
    reinterpret_cast<void*>(&bSetLifetimeCounter), reinterpret_cast<void*>(&bSetPC),
    reinterpret_cast<void*>(&bSetSP),             reinterpret_cast<void*>(&bSetSreg),
    reinterpret_cast<void*>(&bStartReset),        reinterpret_cast<void*>(&bStopReset),
    reinterpret_cast<void*>(&bTick)};

}  // namespace

FakeChip::FakeChip(const char* name) : m_syms(new FakeChipSyms(this, name)) {
  m_dpiScope = &m_syms->scope;
  chip::registerDpiExports(m_syms->scope, kBodies);
  g_latest = this;
}

FakeChip::~FakeChip() {
  // Destroying an older chip must not clear the pointer to a newer one.
  if (g_latest == this) g_latest = nullptr;
  delete m_syms;
}

void FakeChip::log(const std::string& what) {
  if (script.logCalls) script.log.push_back(what);
}

// One evaluation: on a rising main-clock edge the running instruction advances by one cycle.
void FakeChip::eval() {
  ++evals;
  log("eval");
  // Comparing with the previous level makes repeated evaluations at one clock level count a single
  // cycle.
  if (clk && !prevClk) {
    ++cycles;
    ++lifetime;
    if (resetHold) --resetHold;
    const auto listed = script.cyclesAt.find(pc);
    const uint32_t need = listed != script.cyclesAt.end() ? listed->second : script.instrCycles;
    // With a need of 3 the phase goes 1, 2, then back to 0 as the instruction ends; a need of 0
    // still takes one cycle.
    if (++phase >= need) {
      phase = 0;
      const auto jump = script.jumps.find(pc);
      pc = jump != script.jumps.end() ? jump->second : pc + 2;
      const auto it = script.program.find(pc);
      instr = it == script.program.end() ? 0 : it->second;
    }
  }
  prevClk = clk;
}

