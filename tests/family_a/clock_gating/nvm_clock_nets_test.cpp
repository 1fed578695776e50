// Clock nets of the NVM controller: the memory-port clock is the command clock through a gate cell
// enabled by the controller's port request, and the programming timer's clock pulses once per
// command-clock cycle while the timer counts, so a timed page operation ends.
#include <gtest/gtest.h>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

class NvmClockNets : public PassLogicTest {
 protected:
  uint8_t& cmd() { return m->clk_nvm[net::clk_nvm_cmd]; }
  uint8_t mem() { return m->clk_nvm_pagebuf[net::clk_nvm_pagebuf_a]; }
  uint8_t tick() { return m->clk_nvm_pagebuf[net::clk_nvm_pagebuf_wr]; }
  void SetUp() override {
    PassLogicTest::SetUp();
    m->sys_reset_hold = 0;
    m->rst_status = 0;
  }
};

TEST_F(NvmClockNets, MemoryPortClockNeverShowsACutOrExtraPulse) {
  struct Step {
    uint8_t clock, request, hold, rst7, expected;
  };
  const Step steps[] = {
      {0, 1, 0, 0, 0}, {1, 1, 0, 0, 1},  // requested while low: a whole pulse
      {1, 0, 0, 0, 1},                   // the request falls while high: the pulse stays whole
      {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0},  // no request: no pulse
      {1, 1, 0, 0, 0},                   // the request rises while high: no edge mid-cycle
      {0, 1, 0, 0, 0}, {1, 1, 0, 0, 1},  // it waits for the next cycle
      {0, 1, 1, 0, 0}, {1, 1, 1, 0, 0},  // the debug port's reset hold stops the clock
      {0, 1, 0, 1, 0}, {1, 1, 0, 1, 0},  // so does the configuration reset
  };
  int i = 0;
  for (const Step& s : steps) {
    cmd() = s.clock;
    m->nvmctrl_pb_wr_req = s.request;
    m->sys_reset_hold = s.hold;
    m->rst_status = static_cast<uint16_t>(s.rst7 << 7);
    m->nvm_pagebuf_memory_clock();
    EXPECT_EQ(mem(), s.expected) << "step " << i++;
  }
}

TEST_F(NvmClockNets, TimerClockStepsTheTimerDownToZeroAndStops) {
  m->nvmctrl_timer = 5;
  unsigned pulses = 0;
  uint8_t before = 0;
  for (unsigned half = 0; half < 40; ++half) {
    cmd() = half & 1u;
    m->nvmctrl_timer_request();
    m->nvm_pagebuf_write_clock();
    if (tick() && !before) {
      ++pulses;
      if (m->nvmctrl_timer) --m->nvmctrl_timer;  // the timer's step on the rising edge
    }
    before = tick();
  }
  EXPECT_EQ(pulses, 5u) << "one pulse per command-clock cycle while the timer is non-zero";
  EXPECT_EQ(m->nvmctrl_timer, 0);
  EXPECT_EQ(tick(), 0);
}

TEST_F(NvmClockNets, TimerClockIsHeldOffInResetAndUnderTheResetHold) {
  for (int which = 0; which < 2; ++which) {
    m->nvmctrl_timer = 3;
    m->sys_reset_hold = which == 0;
    m->rst_status = which == 1 ? 0x80 : 0;
    for (unsigned half = 0; half < 6; ++half) {
      cmd() = half & 1u;
      m->nvmctrl_timer_request();
      m->nvm_pagebuf_write_clock();
      EXPECT_EQ(tick(), 0) << which << " " << half;
    }
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
