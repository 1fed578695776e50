// The two-stage reset sequence of the kelto_a2 binding against a scripted chip: the request
// period, the wait for the chip's reset, the counted waits of both stages with their shared
// budget, the boot-window path, and each diagnostic line.
#include <gmock/gmock.h>
#include <verilated.h>

#include <memory>
#include <string>

#include "frame/Model_device.h"
#include "frame/model_verilated.h"

namespace {

// When the scripted chip does what, counted in time steps after the request ends and in cycles.
struct Script {
  int enterAfterSteps = 0;  // the chip enters reset this many time steps after the request (-1: never)
  int firstCycles = 5;      // cycles the first reset lasts (-1: for ever)
  uint32_t pcAfterFirst = 0x0000;
  int secondRaiseAfter = -1;  // cycles from the end of the first reset to the second (-1: never)
  int secondCycles = 3;       // cycles the second reset lasts (-1: for ever)
  bool clockDue = true;       // whether a tick ever finds a clock input due
  uint32_t signature = 0x00A5C3;
};

class ScriptedChip final : public model_verilated {
 public:
  enum Phase { kIdle, kRequested, kReleased, kFirst, kBetween, kSecond, kDone };

  explicit ScriptedChip(const Script& s) : script(s) {}

  void eval() override {
    ++evals;
    if (request) ++evalsWithRequest;
  }
  void dpiTick(uint32_t* due) override {
    ++ticks;
    if (request) ++ticksWithRequest;
    *due = script.clockDue ? 1 : 0;
    if (!script.clockDue) return;
    clk ^= 1;
    if (phase == kReleased && script.enterAfterSteps >= 0 && ++stepsSinceRelease >= script.enterAfterSteps)
      phase = kFirst;
  }
  void dpiStartReset(const uint32_t* kind, int) override {
    request = *kind == 0 ? 1 : *kind == 1 ? 4 : *kind == 2 ? 2 : 0;
    phase = kRequested;
  }
  void dpiStopReset(int) override {
    request = 0;
    if (phase != kRequested) return;
    phase = script.enterAfterSteps == 0 ? kFirst : kReleased;
  }
  // Called after every cycle of the device.
  void cycleDone() {
    ++cycles;
    ++inPhase;
    if (phase == kFirst && inPhase == script.firstCycles) enter(kBetween), pc = script.pcAfterFirst;
    else if (phase == kBetween && inPhase == script.secondRaiseAfter) enter(kSecond);
    else if (phase == kSecond && inPhase == script.secondCycles) enter(kDone);
  }
  uint32_t dpiGetModelState(int) override { return (phase == kFirst || phase == kSecond) ? 1u : 0u; }
  uint32_t dpiGetPC(int) override { return pc; }
  uint32_t dpiGetSignature(const uint32_t*) override { return script.signature; }
  double dpiGetTimeStep() override { return 15.625; }
  uint32_t dpiGetMainClk() override { return clk; }

  // Operations the sequence does not use.
  void dpiGetLifetimeCounter(uint32_t*) override {}
  void dpiSetLifetimeCounter(const uint32_t*) override {}
  void dpiGetSib(uint32_t*) override {}
  void dpiSetDevSel(const uint32_t*, const uint32_t*) override {}
  uint32_t dpiGetInstr(int) override { return 0; }
  uint32_t dpiGetSP(int) override { return 0; }
  uint32_t dpiGetSreg(int) override { return 0; }
  uint32_t dpiPeekReg(const uint32_t*, int) override { return 0; }
  void dpiPokeReg(const uint32_t*, const uint32_t*, int) override {}
  void dpiSetPC(const uint32_t*, int) override {}
  void dpiSetSP(const uint32_t*, int) override {}
  void dpiSetSreg(const uint32_t*, int) override {}
  void dpiGetCycleCounter(uint32_t*, int) override {}
  void dpiSetCycleCounter(const uint32_t*, int) override {}
  void dpiPeekMemory(const uint32_t*, uint32_t* count, const uint32_t*, uint32_t*, int) override { *count = 0; }
  void dpiPokeMemory(const uint32_t*, uint32_t* count, const uint32_t*, const uint32_t*, int) override {
    *count = 0;
  }
  uint32_t dpiPeekFuses(const uint32_t*) override { return 0; }
  void dpiPokeFuses(const uint32_t*, const uint32_t*) override {}
  uint32_t dpiGetSupportedAccessType(const uint32_t*, int) override { return 0; }
  uint32_t dpiCheckWatchHit(const uint32_t*, const uint32_t*, uint32_t*, const uint32_t*, int) override {
    return 0xFFFFFFFF;
  }
  uint32_t dpiInstrFinished(int) override { return 1; }

  Script script;
  Phase phase = kIdle;
  uint32_t request = 0, clk = 0, pc = 0;
  int stepsSinceRelease = 0, inPhase = 0;
  long ticks = 0, ticksWithRequest = 0, evals = 0, evalsWithRequest = 0, cycles = 0;

 private:
  void enter(Phase next) {
    phase = next;
    inPhase = 0;
  }
};

// The maker code a real device carries in bits 23..16 of its signature row's first entry.
uint32_t makerCode() {
  testing::internal::CaptureStdout();
  Model_device device("KeltoA-01");
  testing::internal::GetCapturedStdout();
  device.makeCurrent();
  const uint32_t address = 0x1100;
  return device.m_model->dpiPeekFuses(&address) & 0xFF;
}

class ResetSequence : public ::testing::Test {
 protected:
  // A device without a core whose chip model is replaced by the scripted one.
  void start(const Script& script) {
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>("Scripted");
    testing::internal::GetCapturedStdout();
    Verilated::dpiScope(nullptr);
    delete device->m_model;
    chip = new ScriptedChip(script);
    device->m_model = chip;
    device->addCycleCallback([](Model*, void* user) { static_cast<ScriptedChip*>(user)->cycleDone(); }, chip);
  }
  // Runs the sequence; answers its result and keeps what it printed and the time it took.
  bool run(ResetType kind = RESET_POWER_ON) {
    const double before = Model_device::m_timeStamp;
    testing::internal::CaptureStdout();
    const bool done = device->dev_reset(kind);
    output = testing::internal::GetCapturedStdout();
    steps = (Model_device::m_timeStamp - before) / 15.625;
    return done;
  }

  std::unique_ptr<Model_device> device;
  ScriptedChip* chip = nullptr;
  std::string output;
  double steps = 0;
};

TEST_F(ResetSequence, ChipLeavingResetAfterKCyclesEndsAfterKPlusTwo) {
  for (int k : {1, 7, 10000}) {
    Script s;
    s.firstCycles = k;
    s.pcAfterFirst = 0x0100;
    start(s);
    EXPECT_TRUE(run()) << k;
    EXPECT_EQ(output, "");
    EXPECT_EQ(chip->cycles, k + 2);
    EXPECT_EQ(chip->ticksWithRequest, 20) << "20 time steps with the request raised";
    EXPECT_EQ(chip->evalsWithRequest, 20) << "one evaluation per time step";
    EXPECT_EQ(chip->request, 0u);
    EXPECT_EQ(steps, 20 + 2 * (k + 2)) << "each cycle is two ticks of this chip";
  }
}

TEST_F(ResetSequence, SignatureCarriesTheMakerCode) {
  const uint32_t maker = makerCode();
  Script s;
  s.signature = 0x00BEEF;
  start(s);
  ASSERT_TRUE(run());
  EXPECT_EQ(device->m_signature, (maker << 16) | 0xBEEF);
}

TEST_F(ResetSequence, WaitsForTheChipToEnterReset) {
  Script s;
  s.enterAfterSteps = 6;
  s.firstCycles = 3;
  start(s);
  EXPECT_TRUE(run());
  EXPECT_EQ(steps, 20 + 6 + 2 * (3 + 2));
  EXPECT_EQ(chip->cycles, 5);
}

TEST_F(ResetSequence, BootWindowRunsTheSecondStage) {
  Script s;
  s.firstCycles = 12;
  s.pcAfterFirst = 0x1800;
  s.secondRaiseAfter = 4;
  s.secondCycles = 6;
  start(s);
  EXPECT_TRUE(run());
  EXPECT_EQ(output, "");
  EXPECT_EQ(chip->cycles, 12 + 4 + 6 + 2);
  EXPECT_EQ(chip->phase, ScriptedChip::kDone);
}

TEST_F(ResetSequence, OtherProgramCountersSkipTheSecondStage) {
  for (uint32_t pc : {0x0000u, 0x17FEu, 0x1802u, 0x3000u}) {
    Script s;
    s.firstCycles = 3;
    s.pcAfterFirst = pc;
    s.secondRaiseAfter = 1;  // would be seen if the sequence waited for it
    start(s);
    EXPECT_TRUE(run());
    EXPECT_EQ(chip->cycles, 5) << std::hex << pc;
  }
}

TEST_F(ResetSequence, DiagnosticLinesOfTheCountedWaits) {
  const struct {
    const char* what;
    ResetType kind;
    int first, raise, second;
    const char* line;
  } cases[] = {
      {"first reset never ends", RESET_POWER_ON, -1, -1, 3, "type 0 reset failed after 10000 cycles\n"},
      {"the same for kind 2", RESET_KIND_2, -1, -1, 3, "type 2 reset failed after 10000 cycles\n"},
      {"second reset never raised", RESET_POWER_ON, 20, -1, 3,
       "second reset not raised after 10000 cycles, pc = 0x1800\n"},
      {"second reset never released", RESET_POWER_ON, 20, 3, -1,
       "second reset not released after 10000 cycles, pc = 0x1800\n"},
      // The two stages share one budget.
      {"10 cycles left, raised at the last", RESET_POWER_ON, 9990, 10, 1,
       "second reset not released after 10000 cycles, pc = 0x1800\n"},
      {"10 cycles left, raised too late", RESET_POWER_ON, 9990, 11, 1,
       "second reset not raised after 10000 cycles, pc = 0x1800\n"},
      {"10 cycles left, released too late", RESET_POWER_ON, 9990, 5, 6,
       "second reset not released after 10000 cycles, pc = 0x1800\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Script s;
    s.firstCycles = c.first;
    s.pcAfterFirst = 0x1800;
    s.secondRaiseAfter = c.raise;
    s.secondCycles = c.second;
    start(s);
    device->m_signature = 0x123456;
    EXPECT_FALSE(run(c.kind));
    EXPECT_EQ(output, c.line);
    EXPECT_EQ(chip->cycles, 10000) << "no more cycles than the budget";
    EXPECT_EQ(device->m_signature, 0x123456u) << "a failed reset keeps the signature";
    EXPECT_EQ(chip->request, 0u);
  }
}

TEST_F(ResetSequence, TheLastCyclesOfTheBudgetStillSucceed) {
  Script s;
  s.firstCycles = 9990;
  s.pcAfterFirst = 0x1800;
  s.secondRaiseAfter = 5;
  s.secondCycles = 5;
  start(s);
  EXPECT_TRUE(run());
  EXPECT_EQ(chip->cycles, 10002);
}

// A chip that never enters reset, or a time step in which no clock input ever becomes due, would
// hold the sequence for ever: both waits are bounded and reported.
TEST_F(ResetSequence, WaitsWithoutCyclesAreBounded) {
  Script never;
  never.enterAfterSteps = -1;
  start(never);
  EXPECT_FALSE(run(RESET_KIND_1));
  EXPECT_EQ(output, "type 1 reset not entered after 10000 time steps\n");
  EXPECT_EQ(steps, 20 + 10000);
  EXPECT_EQ(chip->cycles, 0);
  EXPECT_EQ(chip->request, 0u);

  Script stuck;
  stuck.clockDue = false;
  start(stuck);
  EXPECT_FALSE(run());
  EXPECT_THAT(output, ::testing::StartsWith("type 0 reset stopped: no clock input due within 100 ticks at time "));
  EXPECT_EQ(chip->ticks, 100);
  EXPECT_EQ(chip->request, 0u) << "the request is released before returning";
}

}  // namespace
