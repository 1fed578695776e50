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

#include "chip_common/dpi_model.h"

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

struct FakeChipSyms;

class FakeChip final : public chip::DpiModel<FakeChipSyms> {
 public:
  explicit FakeChip(const char* name);
  ~FakeChip() override;
  void eval() override;

  // Chip state, open to the export bodies and to tests.
  FakeChipScript script;
  uint64_t ticks = 0, cycles = 0, lifetime = 0, evals = 0;
  uint32_t clk = 0, prevClk = 0, pc = 0, instr = 0, phase = 0, sp = 0x10FF, sreg = 0;
  uint32_t resetRequest = 0, resetHold = 0, devSel[2] = {0, 0};
  uint8_t regs[32] = {};
  void log(const std::string& what);

 private:
  FakeChipSyms* m_syms;
};

// The fake chip most recently created in this module (tests reach it through a plug-in with
// fake_chip_latest, which the fake plug-in exports).
extern "C" FakeChip* fake_chip_latest();
