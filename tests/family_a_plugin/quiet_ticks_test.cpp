// Ticks ahead that toggle no clock input: the frame advances its time through them without ticking
// the model. The count the model gives must agree with its own ticks, and a device cycled through
// the frame must reach the same time stamp (bit for bit) and the same store as one ticked on
// every tick.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "frame/Model_device.h"
#include "tests/family_a_plugin/load_program.h"
#include "tests/family_a_plugin/software_reset_program.h"

namespace {

using kelto_a::Vsim_top;

std::unique_ptr<Model_device> makeDevice() {
  testing::internal::CaptureStdout();
  Model_device::m_timeStamp = 0;
  auto device = std::make_unique<Model_device>("KeltoA-03");
  testing::internal::GetCapturedStdout();
  return device;
}

Vsim_top& chipOf(Model_device& device) { return *static_cast<Vsim_top*>(device.m_model); }

// For each enable mask of the clock inputs (0: all enabled, input 1 toggling on every tick): the
// reported quiet ticks make no evaluation due, the tick after them does, and a limit caps the count.
TEST(KeltoA2QuietTicks, CountAgreesWithTheTicks) {
  for (const uint8_t enables : {uint8_t{0x01}, uint8_t{0x11}, uint8_t{0x0D}, uint8_t{0x00}}) {
    auto device = makeDevice();
    device->cycle(5);
    Vsim_top& chip = chipOf(*device);
    model_verilated& model = *device->m_model;
    chip.sim_clk_enable = enables;
    const double step = model.dpiGetTimeStep();
    unsigned toggling = 0;
    for (int round = 0; round < 400; ++round) {
      const uint32_t quiet = model.quietTicks(Model_device::m_timeStamp, step, 100000);
      ASSERT_LT(quiet, 100000u) << "some input toggles, mask " << int{enables};
      if (quiet > 0) {
        EXPECT_EQ(model.quietTicks(Model_device::m_timeStamp, step, quiet - 1), quiet - 1) << "capped by the limit";
      }
      uint32_t due = 0;
      for (uint32_t q = 0; q < quiet; ++q) {
        Model_device::m_timeStamp += step;
        const uint8_t before = chip.sim_clk_in;
        model.dpiTick(&due);
        ASSERT_EQ(due, 0u) << "quiet tick " << q << " of " << quiet << ", mask " << int{enables};
        ASSERT_EQ(chip.sim_clk_in, before);
      }
      Model_device::m_timeStamp += step;
      model.dpiTick(&due);
      ASSERT_EQ(due, 1u) << "the tick after the quiet ones, mask " << int{enables};
      model.eval();
      if (quiet > 0) ++toggling;
    }
    if (enables != 0) {
      EXPECT_GT(toggling, 0u) << "quiet ticks were found, mask " << int{enables};
    }
  }
}

TEST(KeltoA2QuietTicks, NoneWhileThePowerOnResetIsRequested) {
  auto device = makeDevice();
  chipOf(*device).sim_reset_req = 1;
  EXPECT_EQ(device->m_model->quietTicks(Model_device::m_timeStamp, device->m_model->dpiGetTimeStep(), 50), 0u);
  chipOf(*device).sim_reset_req = 0;
}

using kelto_a_programs::loadProgram;

// The frame's cycles (the model makes the ticks of each half period after the first itself, up to
// the change that ends it) against a device ticked on every tick, as a host calling dpiTick does:
// the same time stamp bit for bit, the same store, after every cycle. From power-on (the model state
// ends the first half periods while the chip is in reset), with the clock inputs as the chip leaves
// them, with every input enabled (input 1 toggles on every tick: no quiet ticks), with the
// oscillators alone, and with a program whose software reset sets the model state in the middle of
// a half period.
TEST(KeltoA2QuietTicks, CyclesEndAtTheSameTimeAndStoreAsTickingEveryTick) {
  struct Case {
    const char* name;
    int enables;  // -1: as the chip leaves them
    const char* program;
  };
  for (const Case& c : {Case{"power-on", -1, nullptr}, Case{"every input", 0x00, nullptr},
                        Case{"oscillators", 0x13, nullptr},
                        Case{"software reset", -1, kelto_a_programs::kSoftwareResetProgram}}) {
    SCOPED_TRACE(c.name);
    const int cycles = c.program ? 3000 : 300;
    const auto start = [&c](Model_device& device) {
      if (c.enables >= 0) chipOf(device).sim_clk_enable = static_cast<uint8_t>(c.enables);
      if (c.program) loadProgram(device, c.program);
    };
    auto ticked = makeDevice();
    const double tickedStart = Model_device::m_timeStamp;
    start(*ticked);
    model_verilated& model = *ticked->m_model;
    const double step = model.dpiGetTimeStep();
    // One half period, every tick made: tick, evaluate when due, then the model state and the main
    // clock read after every tick.
    const auto halfPeriod = [&](uint32_t reference) {
      for (;;) {
        Model_device::m_timeStamp += step;
        uint32_t due = 0;
        model.dpiTick(&due);
        if (due) model.eval();
        if (model.dpiGetModelState(0) != 0) return reference;
        const uint32_t clk = model.dpiGetMainClk();
        if (clk != reference) return clk;
      }
    };
    std::vector<double> times;
    std::vector<std::vector<uint8_t>> stores;
    for (int n = 0; n < cycles; ++n) {
      halfPeriod(halfPeriod(model.dpiGetMainClk()));
      times.push_back(Model_device::m_timeStamp);
      const Vsim_top& chip = chipOf(*ticked);
      stores.emplace_back(chip.storeBytes(), chip.storeBytes() + Vsim_top::storeSize());
    }
    if (c.program) {
      EXPECT_EQ(chipOf(*ticked).cpu_regs[5] & 0xFFu, 0x42u) << "the program ran again after its reset";
    }

    auto cycled = makeDevice();
    ASSERT_EQ(Model_device::m_timeStamp, tickedStart);
    start(*cycled);
    for (int n = 0; n < cycles; ++n) {
      cycled->cycle(1);
      ASSERT_EQ(std::memcmp(&Model_device::m_timeStamp, &times[n], sizeof(double)), 0) << "cycle " << n;
      ASSERT_EQ(std::memcmp(chipOf(*cycled).storeBytes(), stores[n].data(), Vsim_top::storeSize()), 0)
          << "cycle " << n;
    }
  }
}

// The model's own ticks end where the frame's would: on the first evaluation after which the main
// clock differs from the reference or the model state is non-zero (that answer handed back with
// the end mark), else after the limit; the quiet ticks count, and the time advances by one step a
// tick.
TEST(KeltoA2QuietTicks, TheModelsTicksEndOnTheChangeOrTheLimit) {
  auto device = makeDevice();
  device->cycle(20);
  model_verilated& model = *device->m_model;
  const double step = model.dpiGetTimeStep();
  const uint32_t clk = model.dpiGetMainClk();
  // Up to the change.
  double now = Model_device::m_timeStamp;
  double expected = now;
  uint32_t seen = 0;
  const uint32_t made = model.ticksUntilChange(Model_device::m_timeStamp, step, 1000, clk, &seen);
  for (uint32_t k = 0; k < made; ++k) expected += step;
  EXPECT_GE(made, 1u);
  EXPECT_LT(made, 1000u);
  ASSERT_NE(seen & model_verilated::kTicksEnded, 0u);
  EXPECT_EQ(seen & 3u, model.mainClockAndState());
  EXPECT_TRUE((seen & 1u) != clk || (seen & 2u) != 0) << seen;
  EXPECT_EQ(std::memcmp(&Model_device::m_timeStamp, &expected, sizeof(double)), 0);
  // Against what it now holds, a limit of one tick ends on the limit with `seen` untouched.
  const uint32_t held = seen & 3u;
  seen = 0x55;
  now = Model_device::m_timeStamp;
  if (held & 2u) return;  // the state ends every evaluation
  EXPECT_EQ(model.ticksUntilChange(Model_device::m_timeStamp, step, 1, held, &seen), 1u);
  EXPECT_EQ(seen, 0x55u);
  EXPECT_EQ(Model_device::m_timeStamp, now + step);
}

// The model's ticks compare their times with the inputs' due times; the checking mode takes every
// tick's time tests beside them (the tests decide), and a tick where the two differ counts as wrong
// at the byte of the clock inputs. From power-on, with every input enabled (input 1 reaches its due
// time exactly on every tick), with the oscillators alone, and through the software-reset program
// (its boot and reset move the enables) they agree on every tick. Due times kept over a change of
// the enables, or taken one double late after a toggle, are caught; either way the checked run ends
// at the plain run's time stamp and store.
TEST(KeltoA2QuietTicks, TheCheckingModeCatchesDueTimesThatDifferFromTheTimeTests) {
  struct Case {
    const char* name;
    int enables;  // -1: as the chip leaves them
    const char* program;
    uint8_t seam;  // 0: none
  };
  const char* const reset = kelto_a_programs::kSoftwareResetProgram;
  for (const Case& c : {Case{"power-on", -1, nullptr, 0}, Case{"every input", 0x00, nullptr, 0},
                        Case{"oscillators", 0x13, nullptr, 0}, Case{"software reset", -1, reset, 0},
                        Case{"every input, one double late", 0x00, nullptr, kelto_a::osc_seams::kTickDueOneDoubleLate},
                        Case{"software reset, kept over the enables", -1, reset,
                             kelto_a::osc_seams::kTickDueKeptOverEnables}}) {
    SCOPED_TRACE(c.name);
    const int cycles = c.program ? 3000 : 300;
    const auto start = [&c](Model_device& device) {
      if (c.enables >= 0) chipOf(device).sim_clk_enable = static_cast<uint8_t>(c.enables);
      if (c.program) loadProgram(device, c.program);
    };
    auto plain = makeDevice();
    start(*plain);
    plain->cycle(cycles);
    const double plainTime = Model_device::m_timeStamp;

    auto check = std::make_unique<Vsim_top::OscEdgeCheck>();
    static std::vector<size_t> wrongBytes;
    wrongBytes.clear();
    check->on_wrong = [](size_t byte) { wrongBytes.push_back(byte); };
    auto checked = makeDevice();
    Vsim_top& chip = chipOf(*checked);
    start(*checked);
    chip.m_oscCheck = check.get();
    if (c.seam != 0) chip.m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(c.seam);
    checked->cycle(cycles);
    chip.m_oscCheck = nullptr;

    const size_t clockInputs =
        static_cast<size_t>(reinterpret_cast<const uint8_t*>(&chip.sim_clk_in) - chip.storeBytes());
    if (c.seam == 0) {
      EXPECT_EQ(check->wrong, 0u) << "first differing byte " << check->first_wrong_byte;
    } else {
      EXPECT_GT(check->wrong, 0u) << "the check caught the due times";
      for (const size_t byte : wrongBytes) ASSERT_EQ(byte, clockInputs);
    }
    EXPECT_EQ(std::memcmp(&Model_device::m_timeStamp, &plainTime, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(chip.storeBytes(), chipOf(*plain).storeBytes(), Vsim_top::storeSize()), 0);
  }
}

}  // namespace
