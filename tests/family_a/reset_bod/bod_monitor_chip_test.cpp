// The brown-out voltage-level monitor on the whole chip model, out of reset and running its main
// clock: an edge of the monitor's input wakes at once, reaches the synchroniser's second stage at
// the second main-clock edge and the flag with its interrupt request at the third, and a second
// edge while the first is still on its way is not caught.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/whole_chip.h"

namespace kelto_a {
namespace {

constexpr unsigned kWakeBod = 1, kReqBod = 1;

class BodMonitorChip : public ::testing::Test {
 protected:
  // A model after a power-on reset: the request held for ten periods of every input, then the main
  // oscillator's input toggled until the chip has left its reset.
  void SetUp() override {
    m = whole_chip::modelInPowerOnReset();
    m->sim_reset_req = 0;
    for (int k = 0; k < 100000 && (m->rst_status >> 5 & 1u); ++k) mainOscillatorStep();
    ASSERT_EQ(m->rst_status >> 5 & 1u, 0u) << "out of reset";
    mainClockEdge();
  }
  void mainOscillatorStep() {
    m->sim_clk_in ^= 1u;
    m->eval();
  }
  // Runs the main oscillator until the main clock has risen once.
  void mainClockEdge() {
    for (int k = 0; k < 1000; ++k) {
      const uint8_t before = m->clk_main & 1u;
      mainOscillatorStep();
      if (!before && (m->clk_main & 1u)) return;
    }
    FAIL() << "main clock stopped";
  }
  void input(uint8_t level) {
    m->bod_clk_in = level;
    m->eval();
  }
  bool wake() const { return (m->irq_wake_vec >> kWakeBod) & 1u; }
  bool request() const { return (m->irq_req_vec >> kReqBod) & 1u; }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(BodMonitorChip, EdgeWakesAtOnceAndSetsTheFlagAtTheThirdMainClockEdge) {
  m->bod_monitor_ie = 1;
  m->bod_monitor_cond = 0;
  input(0);
  mainClockEdge();
  ASSERT_FALSE(wake());
  ASSERT_EQ(m->bod_monitor_flag, 0);

  input(1);
  EXPECT_TRUE(wake()) << "the caught edge wakes before any main-clock edge";
  EXPECT_EQ(m->bod_evt, 1);
  mainClockEdge();
  EXPECT_EQ(m->bod_evt_s2, 0);
  mainClockEdge();
  EXPECT_EQ(m->bod_evt_s2, 1) << "second stage at the second edge";
  EXPECT_EQ(m->bod_monitor_flag, 0);
  input(0);
  input(1);  // a second edge while the first is in the second stage
  mainClockEdge();
  EXPECT_EQ(m->bod_monitor_flag, 1) << "flag at the third edge";
  EXPECT_TRUE(request());
  EXPECT_TRUE(wake());
  for (int k = 0; k < 4; ++k) mainClockEdge();
  EXPECT_EQ(m->bod_evt | m->bod_evt_s1 | m->bod_evt_s2, 0) << "the second edge was not caught";
}

TEST_F(BodMonitorChip, EdgesAreIgnoredWithoutTheInterruptEnableOrWithConditionThree) {
  for (const auto& [ie, cond] : {std::pair<uint8_t, uint8_t>{0, 0}, {1, 3}}) {
    m->bod_monitor_ie = ie;
    m->bod_monitor_cond = cond;
    input(0);
    mainClockEdge();
    input(1);
    for (int k = 0; k < 4; ++k) mainClockEdge();
    EXPECT_EQ(m->bod_evt | m->bod_evt_s2 | m->bod_monitor_flag, 0) << int(ie) << int(cond);
    EXPECT_FALSE(wake());
    EXPECT_FALSE(request());
  }
}

TEST_F(BodMonitorChip, AConditionChangeClearsACaughtEdgeOnlyWhereItHoldsThatDetectorClear) {
  struct Case {
    const char* name;
    uint8_t first_cond, input_to, new_cond, kept;
  };
  const Case cases[] = {
      {"rising edge caught, then both edges: kept", 0, 1, 2, 1},
      {"rising edge caught, then falling only: cleared", 0, 1, 1, 0},
      {"rising edge caught, then none: cleared", 0, 1, 3, 0},
      {"falling edge caught, then both edges: kept", 1, 0, 2, 1},
      {"falling edge caught, then rising only: cleared", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->bod_monitor_ie = 1;
    m->bod_monitor_cond = c.first_cond;
    input(c.input_to ^ 1u);
    for (int k = 0; k < 4; ++k) mainClockEdge();  // any earlier event has passed
    m->bod_monitor_flag = 0;
    input(c.input_to);
    ASSERT_EQ(m->bod_evt, 1) << "caught before any main-clock edge";
    m->bod_monitor_cond = c.new_cond;
    m->eval();
    EXPECT_EQ(m->bod_evt, c.kept);
    EXPECT_EQ(wake(), c.kept != 0);
    for (int k = 0; k < 3; ++k) mainClockEdge();
    EXPECT_EQ(m->bod_monitor_flag, c.kept) << "the flag follows only a kept edge";
  }
}

}  // namespace
}  // namespace kelto_a
