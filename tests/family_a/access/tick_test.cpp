// The clock tick of the family A debug-access port: which of the five clock inputs toggle at a
// given simulated time, the reset-request override and the evaluation-due answer.
#include <gtest/gtest.h>

#include <memory>

#include "family_a/model/Vsim_top.h"
#include "tests/support/sim_time.h"


namespace kelto_a {
namespace {

class Tick : public ::testing::Test {
 protected:
  void SetUp() override {
    top = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(top->dpiScope());
    // The state the initial block leaves: toggle times 10.0 and the half-period table.
    top->sim_clk_t_last0 = top->sim_clk_t_last1 = top->sim_clk_t_last23 = top->sim_clk_t_last4 = 10.0;
    top->sim_osc_half_period[0] = 41.67;
    top->sim_osc_half_period[1] = 31.25;
    top->sim_osc_half_period[2] = 25.0;
    top->sim_osc_half_period[3] = 20.83;
    sim_test::set_sim_time(10.0);
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }

  // Advances the time by one step and ticks; answers the evaluation-due word.
  uint32_t step() {
    sim_test::set_sim_time(sim_test::sim_time() + 15.625);
    return tickNow();
  }
  uint32_t tickNow() {
    uint32_t due = 0xDEAD;
    top->dpiTick(&due);
    return due;
  }

  std::unique_ptr<Vsim_top> top;
};

TEST_F(Tick, FirstStepAfterTheInitialBlockTogglesInputOneOnly) {
  EXPECT_EQ(step(), 1u);  // time 25.625
  EXPECT_EQ(top->sim_clk_in, 0x02);
  EXPECT_EQ(top->sim_clk_t_last1, 25.625);
  EXPECT_EQ(top->sim_clk_t_last0, 10.0);
}

// Each input toggles on the first tick at or after its half period: input 0 every third step
// (41.67) or every second (31.25), input 1 every step, input 4 every second step, 2 and 3 every
// 1000th step, together.
TEST_F(Tick, ToggleRatesOverManySteps) {
  const struct {
    uint16_t osc_ctrl;
    int toggles[5];
  } cases[] = {{0x0000, {1000, 3000, 3, 3, 1500}}, {0x0008, {1500, 3000, 3, 3, 1500}}};
  for (const auto& c : cases) {
    SetUp();
    top->sim_osc_ctrl = c.osc_ctrl;
    int toggles[5] = {};
    uint8_t last = top->sim_clk_in;
    for (int i = 0; i < 3000; ++i) {
      EXPECT_EQ(step(), 1u);  // input 1 is due on every step
      for (int n = 0; n < 5; ++n) toggles[n] += ((last ^ top->sim_clk_in) >> n) & 1;
      last = top->sim_clk_in;
    }
    for (int n = 0; n < 5; ++n) EXPECT_EQ(toggles[n], c.toggles[n]) << "input " << n << " osc " << c.osc_ctrl;
  }
}

TEST_F(Tick, EnableMaskSelectsInputs) {
  top->sim_clk_enable = 0x02;
  for (int i = 0; i < 2000; ++i) step();
  EXPECT_EQ(top->sim_clk_in & ~0x02, 0) << "only input 1 runs";

  SetUp();
  top->sim_clk_enable = 0x01;  // input 0 alone, half period 41.67: two ticks of three are idle
  int idle = 0;
  for (int i = 0; i < 300; ++i) idle += step() == 0u;
  EXPECT_EQ(idle, 200);

  SetUp();
  top->sim_clk_enable = 0x08;  // input 3 alone: input 2 never moves, the shared time does
  for (int i = 0; i < 1000; ++i) step();
  EXPECT_EQ(top->sim_clk_in, 0x08);
  EXPECT_EQ(top->sim_clk_t_last23, sim_test::sim_time());

  SetUp();
  top->sim_clk_enable = 0x10;  // neither 2 nor 3: the shared toggle time stays
  for (int i = 0; i < 1000; ++i) step();
  EXPECT_EQ(top->sim_clk_t_last23, 10.0);
}

TEST_F(Tick, ResetRequestTogglesEverythingAndKeepsTheToggleTimes) {
  top->sim_clk_enable = 0x02;
  top->sim_reset_req = 1;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ(top->sim_clk_in, (i % 2) ? 0x00 : 0x1F);
  }
  EXPECT_EQ(top->sim_clk_t_last0, 10.0);
  EXPECT_EQ(top->sim_clk_t_last1, 10.0);
  EXPECT_EQ(top->sim_clk_t_last4, 10.0);
  // Released: every enabled input among 0, 1 and 4 is overdue and toggles at once.
  top->sim_reset_req = 0;
  top->sim_clk_enable = 0;
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(top->sim_clk_in, 0x13);
}

TEST_F(Tick, OtherRequestBitsDoNotOverride) {
  top->sim_reset_req = 0x06;
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(top->sim_clk_in, 0x02);
}

TEST_F(Tick, ALateModelTogglesEveryEnabledInputFirst) {
  sim_test::set_sim_time(10.0 + 15625.0);
  EXPECT_EQ(tickNow(), 1u);
  EXPECT_EQ(top->sim_clk_in, 0x1F);
}

TEST_F(Tick, SecondTickAtTheSameTimeTogglesNothing) {
  EXPECT_EQ(step(), 1u);
  const uint8_t after = top->sim_clk_in;
  EXPECT_EQ(tickNow(), 0u);
  EXPECT_EQ(top->sim_clk_in, after);
}

}  // namespace
}  // namespace kelto_a
