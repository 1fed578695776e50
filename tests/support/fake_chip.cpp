// Scriptable stand-in for a chip model (see fake_chip.h).
#include "tests/support/fake_chip.h"

#include <verilated.h>

#include <cstring>

#include "chip_common/dpi_exports.h"

FakeChipScript::FakeChipScript() { std::memset(fuses, 0xFF, sizeof fuses); }

static FakeChip* g_latest = nullptr;
extern "C" FakeChip* fake_chip_latest() { return g_latest; }

struct FakeChip::Syms : VerilatedSyms {
  FakeChip* chip;
  VerilatedScope scope;
  Syms(FakeChip* c, const char* name) : VerilatedSyms(nullptr), chip(c) {
    scope.configure(this, name, "sim_top", "sim_top", -12, VerilatedScope::SCOPE_MODULE);
  }
};

namespace {
using S = FakeChip::Syms;
FakeChip& chipOf(void* syms) { return *static_cast<FakeChip::Syms*>(syms)->chip; }

// Export bodies: each receives the current scope's symbol table first.
void bCheckWatchHit(void* s, uint32_t address, uint32_t size, uint32_t& kinds, uint32_t type, int,
                    uint32_t& result) {
  FakeChip& c = chipOf(s);
  result = 0xFFFFFFFFu;
  for (const FakeAccess& a : c.script.accesses) {
    if (a.segment != type || c.cycles < a.fromCycle || c.cycles >= a.untilCycle) continue;
    if (a.address < address || a.address - address >= size || !(kinds & a.kind)) continue;
    kinds = (kinds & ~7u) | a.kind;
    result = a.address;
    return;
  }
}
void bGetCycleCounter(void* s, uint64_t& v, int) { v = chipOf(s).cycles; }
void bGetInstr(void* s, int, uint32_t& r) { r = chipOf(s).instr; }
void bGetLifetimeCounter(void* s, uint64_t& v) { v = chipOf(s).lifetime; }
void bGetMainClk(void* s, uint32_t& r) { r = chipOf(s).clk; }
void bGetModelState(void* s, int, uint32_t& r) {
  FakeChip& c = chipOf(s);
  r = c.script.modelState | ((c.resetRequest || c.resetHold) ? 1u : 0u);
}
void bGetPC(void* s, int, uint32_t& r) { r = chipOf(s).pc; }
void bGetSP(void* s, int, uint32_t& r) { r = chipOf(s).sp; }
void bGetSib(void*, uint32_t* words) {
  static const char kText[33] = "fake chip model                 ";
  std::memcpy(words, kText, 32);
}
void bGetSignature(void*, int, uint32_t& r) { r = 0x1E9999; }
void bGetSreg(void* s, int, uint32_t& r) { r = chipOf(s).sreg; }
void bGetSupportedAccessType(void* s, uint32_t type, int, uint32_t& r) {
  r = type < 7 ? chipOf(s).script.accessMask[type] : 0;
}
void bGetTimeStep(void*, double& r) { r = 15.625; }
void bInstrFinished(void* s, int, uint32_t& r) { r = chipOf(s).phase == 0 ? 1 : 0; }
void bPeekFuses(void* s, uint32_t address, uint32_t& r) {
  r = address < 64 ? chipOf(s).script.fuses[address] : 0xFF;
}
void bPeekMemory(void* s, uint32_t address, uint32_t& count, uint32_t type, uint32_t& data, int) {
  FakeChip& c = chipOf(s);
  if (type < 7 && address < c.script.memory[type].size() && count > 0) {
    data = c.script.memory[type][address];
    count = 1;
  } else {
    count = 0;
  }
}
void bPeekReg(void* s, uint32_t n, int, uint32_t& r) { r = chipOf(s).regs[n & 31]; }
void bPokeFuses(void* s, uint32_t address, uint32_t value) {
  if (address < 64) chipOf(s).script.fuses[address] = static_cast<uint8_t>(value);
}
void bPokeMemory(void* s, uint32_t address, uint32_t& count, uint32_t type, uint32_t data, int) {
  FakeChip& c = chipOf(s);
  if (type < 7 && address < c.script.memory[type].size() && count > 0) {
    c.script.memory[type][address] = static_cast<uint8_t>(data);
    count = 1;
  } else {
    count = 0;
  }
}
void bPokeReg(void* s, uint32_t n, uint32_t v, int) { chipOf(s).regs[n & 31] = static_cast<uint8_t>(v); }
void bSetCycleCounter(void* s, uint64_t v, int) { chipOf(s).cycles = v; }
void bSetDevSel(void* s, uint32_t a, uint32_t b) {
  chipOf(s).devSel[0] = a;
  chipOf(s).devSel[1] = b;
}
void bSetLifetimeCounter(void* s, uint64_t v) { chipOf(s).lifetime = v; }
void bSetPC(void* s, uint32_t v, int) {
  FakeChip& c = chipOf(s);
  c.pc = v & ~1u;
  auto it = c.script.program.find(c.pc);
  c.instr = it == c.script.program.end() ? 0 : it->second;
  c.phase = 0;
}
void bSetSP(void* s, uint32_t v, int) { chipOf(s).sp = v & 0xFFFF; }
void bSetSreg(void* s, uint32_t v, int) { chipOf(s).sreg = v & 0xFF; }
void bStartReset(void* s, uint32_t kind, int) {
  chipOf(s).resetRequest = kind == 0 ? 1 : kind == 1 ? 4 : kind == 2 ? 2 : 0;
}
void bStopReset(void* s, int) {
  FakeChip& c = chipOf(s);
  if (c.resetRequest) c.resetHold = c.script.resetHoldCycles;
  c.resetRequest = 0;
}
void bTick(void* s, uint32_t& due) {
  FakeChip& c = chipOf(s);
  ++c.ticks;
  due = 0;
  if (!c.script.clockStopped && c.ticks % c.script.clockEveryTicks == 0) {
    c.clk ^= 1u;
    due = 1;
  }
}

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

// Finds the body of the named export in the current scope and calls it with its symbol table.
#define FAKE_CALL(NAME, FN, ...)                                                  \
  do {                                                                            \
    static int number = -1;                                                       \
    auto body = chip::dpiExportBody<FN>(number, NAME);                            \
    body(Verilated::dpiScope()->symsp(), ##__VA_ARGS__);                          \
  } while (0)
}  // namespace

FakeChip::FakeChip(const char* name) : m_syms(new Syms(this, name)) {
  m_dpiScope = &m_syms->scope;
  chip::registerDpiExports(m_syms->scope, kBodies);
  g_latest = this;
}

FakeChip::~FakeChip() {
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
  if (clk && !prevClk) {
    ++cycles;
    ++lifetime;
    if (resetHold) --resetHold;
    const auto listed = script.cyclesAt.find(pc);
    const uint32_t need = listed != script.cyclesAt.end() ? listed->second : script.instrCycles;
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

void FakeChip::dpiGetLifetimeCounter(uint32_t* value) {
  uint64_t v = 0;
  FAKE_CALL("dpiGetLifetimeCounter", void (*)(void*, uint64_t&), v);
  value[0] = static_cast<uint32_t>(v);
  value[1] = static_cast<uint32_t>(v >> 32);
}
void FakeChip::dpiSetLifetimeCounter(const uint32_t* value) {
  FAKE_CALL("dpiSetLifetimeCounter", void (*)(void*, uint64_t), (uint64_t{value[1]} << 32) | value[0]);
}
uint32_t FakeChip::dpiGetSignature(const uint32_t* core) {
  uint32_t r = 0;
  FAKE_CALL("dpiGetSignature", void (*)(void*, int, uint32_t&), static_cast<int>(*core), r);
  return r;
}
void FakeChip::dpiGetSib(uint32_t* words) { FAKE_CALL("dpiGetSib", void (*)(void*, uint32_t*), words); }
void FakeChip::dpiSetDevSel(const uint32_t* sel0, const uint32_t* sel1) {
  FAKE_CALL("dpiSetDevSel", void (*)(void*, uint32_t, uint32_t), *sel0, *sel1);
}
void FakeChip::dpiTick(uint32_t* evalDue) {
  uint32_t due = 0;
  FAKE_CALL("dpiTick", void (*)(void*, uint32_t&), due);
  *evalDue = due;
}
double FakeChip::dpiGetTimeStep() {
  double r = 0;
  FAKE_CALL("dpiGetTimeStep", void (*)(void*, double&), r);
  return r;
}
uint32_t FakeChip::dpiGetMainClk() {
  uint32_t r = 0;
  FAKE_CALL("dpiGetMainClk", void (*)(void*, uint32_t&), r);
  return r;
}
#define FAKE_CORE_GETTER(METHOD, NAME)                                  \
  uint32_t FakeChip::METHOD(int core) {                                 \
    uint32_t r = 0;                                                     \
    FAKE_CALL(NAME, void (*)(void*, int, uint32_t&), core, r);          \
    return r;                                                           \
  }
FAKE_CORE_GETTER(dpiGetPC, "dpiGetPC")
FAKE_CORE_GETTER(dpiGetInstr, "dpiGetInstr")
FAKE_CORE_GETTER(dpiGetSP, "dpiGetSP")
FAKE_CORE_GETTER(dpiGetSreg, "dpiGetSreg")
FAKE_CORE_GETTER(dpiGetModelState, "dpiGetModelState")
FAKE_CORE_GETTER(dpiInstrFinished, "dpiInstrFinished")
#define FAKE_CORE_SETTER(METHOD, NAME)                                  \
  void FakeChip::METHOD(const uint32_t* value, int core) {              \
    FAKE_CALL(NAME, void (*)(void*, uint32_t, int), *value, core);      \
  }
FAKE_CORE_SETTER(dpiSetPC, "dpiSetPC")
FAKE_CORE_SETTER(dpiSetSP, "dpiSetSP")
FAKE_CORE_SETTER(dpiSetSreg, "dpiSetSreg")
FAKE_CORE_SETTER(dpiStartReset, "dpiStartReset")

uint32_t FakeChip::dpiPeekReg(const uint32_t* reg, int core) {
  uint32_t r = 0;
  FAKE_CALL("dpiPeekReg", void (*)(void*, uint32_t, int, uint32_t&), *reg, core, r);
  return r;
}
void FakeChip::dpiPokeReg(const uint32_t* reg, const uint32_t* value, int core) {
  FAKE_CALL("dpiPokeReg", void (*)(void*, uint32_t, uint32_t, int), *reg, *value, core);
}
void FakeChip::dpiGetCycleCounter(uint32_t* value, int core) {
  uint64_t v = 0;
  FAKE_CALL("dpiGetCycleCounter", void (*)(void*, uint64_t&, int), v, core);
  value[0] = static_cast<uint32_t>(v);
  value[1] = static_cast<uint32_t>(v >> 32);
}
void FakeChip::dpiSetCycleCounter(const uint32_t* value, int core) {
  FAKE_CALL("dpiSetCycleCounter", void (*)(void*, uint64_t, int), (uint64_t{value[1]} << 32) | value[0], core);
}
void FakeChip::dpiStopReset(int core) { FAKE_CALL("dpiStopReset", void (*)(void*, int), core); }
void FakeChip::dpiPeekMemory(const uint32_t* address, uint32_t* count, const uint32_t* type,
                             uint32_t* data, int core) {
  FAKE_CALL("dpiPeekMemory", void (*)(void*, uint32_t, uint32_t&, uint32_t, uint32_t&, int), *address,
            *count, *type, *data, core);
}
void FakeChip::dpiPokeMemory(const uint32_t* address, uint32_t* count, const uint32_t* type,
                             const uint32_t* data, int core) {
  FAKE_CALL("dpiPokeMemory", void (*)(void*, uint32_t, uint32_t&, uint32_t, uint32_t, int), *address,
            *count, *type, *data, core);
}
uint32_t FakeChip::dpiPeekFuses(const uint32_t* address) {
  uint32_t r = 0;
  FAKE_CALL("dpiPeekFuses", void (*)(void*, uint32_t, uint32_t&), *address, r);
  return r;
}
void FakeChip::dpiPokeFuses(const uint32_t* address, const uint32_t* value) {
  FAKE_CALL("dpiPokeFuses", void (*)(void*, uint32_t, uint32_t), *address, *value);
}
uint32_t FakeChip::dpiGetSupportedAccessType(const uint32_t* type, int core) {
  uint32_t r = 0;
  FAKE_CALL("dpiGetSupportedAccessType", void (*)(void*, uint32_t, int, uint32_t&), *type, core, r);
  return r;
}
uint32_t FakeChip::dpiCheckWatchHit(const uint32_t* address, const uint32_t* size, uint32_t* kinds,
                                    const uint32_t* type, int core) {
  uint32_t r = 0;
  FAKE_CALL("dpiCheckWatchHit", void (*)(void*, uint32_t, uint32_t, uint32_t&, uint32_t, int, uint32_t&),
            *address, *size, *kinds, *type, core, r);
  return r;
}
