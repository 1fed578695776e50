// The watchdog prescaler's stage clocks out of the clock fan-out: stage 0 is the slow clock, stage
// k + 1 the inverted counter bit k; under the reset hold all stages follow the slow clock.
#include <gtest/gtest.h>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kStages = 14, kStageNet0 = 2;
constexpr uint16_t kVecSlow = 1u << 2;

using WdtStageClocks = PassLogicTest;

TEST_F(WdtStageClocks, StagesAreTheSlowClockAndTheInvertedCounterBits) {
  // Counter values with the top bits set as well as clear: the inversion must stay inside the
  // stage word whatever the counter holds.
  for (uint16_t counter : {0x0000, 0x3FFF, 0x2AAA, 0x1555, 0x0001, 0x2000, 0xFFFF}) {
    for (uint16_t slow : {uint16_t{0}, kVecSlow}) {
      m->sys_reset_hold = 0;
      m->clkctrl_clk_vec = slow;
      m->wdt_presc = counter;
      m->clock_fanout();
      EXPECT_EQ(m->clk_wdt_regs[kStageNet0], slow ? 1 : 0);
      for (unsigned k = 0; k + 1 < kStages; ++k)
        EXPECT_EQ(m->clk_wdt_regs[kStageNet0 + k + 1], ((counter >> k) & 1u) ^ 1u) << std::hex << counter << " bit " << k;
      EXPECT_EQ(m->wdt_div_vec >> kStages, 0) << std::hex << counter;
    }
  }
}

TEST_F(WdtStageClocks, ResetHoldDrivesEveryStageFromTheSlowClock) {
  m->sys_reset_hold = 1;
  m->wdt_presc = 0x1234;
  for (uint16_t slow : {uint16_t{0}, kVecSlow}) {
    m->clkctrl_clk_vec = slow;
    m->clock_fanout();
    for (unsigned k = 0; k < kStages; ++k) EXPECT_EQ(m->clk_wdt_regs[kStageNet0 + k], slow ? 1 : 0) << k;
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
