// A scriptable stand-in for a chip model, for testing the plug-in frame without a chip: a main
// clock that toggles every k ticks, instructions that take N main-clock cycles, memories per
// segment, fuses, access masks, scripted watch hits and a log of the calls the frame makes.
// Its debug-access operations go through the runtime's export registry and current scope, as a
// real chip model's do.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/model_verilated.h"

struct FakeAccess {
  uint32_t segment = 1;
  uint32_t address = 0;
  uint32_t kind = 2;           // 2 read, 4 write
  uint64_t fromCycle = 0;      // visible while fromCycle <= cycle < untilCycle
  uint64_t untilCycle = ~uint64_t{0};
};

struct FakeChipScript {
  uint32_t clockEveryTicks = 1;   // the main clock toggles every k ticks
  bool clockStopped = false;      // the main clock never toggles
  uint32_t modelState = 0;        // or-ed into dpiGetModelState
  uint32_t resetHoldCycles = 2;   // cycles the reset stays active after dpiStopReset
  uint32_t instrCycles = 1;       // main-clock cycles per instruction (unless listed below)
  std::map<uint32_t, uint32_t> cyclesAt;  // byte address -> cycles of the instruction there
  std::map<uint32_t, uint32_t> program;   // byte address -> instruction word (0 elsewhere)
  std::map<uint32_t, uint32_t> jumps;     // byte address -> next byte address
  std::vector<uint8_t> memory[7];         // per segment, from address 0
  uint8_t fuses[64];
  uint32_t accessMask[7] = {0, 6, 6, 0xA, 6, 0, 0};
  std::vector<FakeAccess> accesses;
  bool logCalls = false;
  std::vector<std::string> log;
  FakeChipScript();
};

class FakeChip final : public model_verilated {
 public:
  explicit FakeChip(const char* name);
  ~FakeChip() override;

  void eval() override;
  void dpiGetLifetimeCounter(uint32_t* value) override;
  void dpiSetLifetimeCounter(const uint32_t* value) override;
  uint32_t dpiGetSignature(const uint32_t* core) override;
  void dpiGetSib(uint32_t* words) override;
  void dpiSetDevSel(const uint32_t* sel0, const uint32_t* sel1) override;
  void dpiTick(uint32_t* evalDue) override;
  double dpiGetTimeStep() override;
  uint32_t dpiGetMainClk() override;
  uint32_t dpiGetPC(int core) override;
  uint32_t dpiGetInstr(int core) override;
  uint32_t dpiGetSP(int core) override;
  uint32_t dpiGetSreg(int core) override;
  uint32_t dpiPeekReg(const uint32_t* reg, int core) override;
  void dpiPokeReg(const uint32_t* reg, const uint32_t* value, int core) override;
  void dpiSetPC(const uint32_t* value, int core) override;
  void dpiSetSP(const uint32_t* value, int core) override;
  void dpiSetSreg(const uint32_t* value, int core) override;
  void dpiGetCycleCounter(uint32_t* value, int core) override;
  void dpiSetCycleCounter(const uint32_t* value, int core) override;
  void dpiStartReset(const uint32_t* kind, int core) override;
  void dpiStopReset(int core) override;
  void dpiPeekMemory(const uint32_t* address, uint32_t* count, const uint32_t* type, uint32_t* data,
                     int core) override;
  void dpiPokeMemory(const uint32_t* address, uint32_t* count, const uint32_t* type,
                     const uint32_t* data, int core) override;
  uint32_t dpiPeekFuses(const uint32_t* address) override;
  void dpiPokeFuses(const uint32_t* address, const uint32_t* value) override;
  uint32_t dpiGetSupportedAccessType(const uint32_t* type, int core) override;
  uint32_t dpiCheckWatchHit(const uint32_t* address, const uint32_t* size, uint32_t* kinds,
                            const uint32_t* type, int core) override;
  uint32_t dpiGetModelState(int core) override;
  uint32_t dpiInstrFinished(int core) override;

  // Chip state, open to the export bodies and to tests.
  FakeChipScript script;
  uint64_t ticks = 0, cycles = 0, lifetime = 0, evals = 0;
  uint32_t clk = 0, prevClk = 0, pc = 0, instr = 0, phase = 0, sp = 0x10FF, sreg = 0;
  uint32_t resetRequest = 0, resetHold = 0, devSel[2] = {0, 0};
  uint8_t regs[32] = {};
  void log(const std::string& what);

  struct Syms;

 private:
  Syms* m_syms;
};

// The fake chip most recently created in this module (tests reach it through a plug-in with
// fake_chip_latest, which the fake plug-in exports).
extern "C" FakeChip* fake_chip_latest();
