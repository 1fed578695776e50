// The crystal-failure monitor's slow side, driven as the pass drives it: one slow-clock edge runs the
// monitor's steps in pass order, a crystal edge runs the crystal-seen synchroniser. The start-up
// wait, the seven-cycle check, a failure with its flag and toggle, the return after the echo, and
// the enables that hold the whole slow side in reset.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

constexpr unsigned kStartupWait = 32768;

class XoscMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kConfig.has_xosc_monitor) GTEST_SKIP() << "this build has no crystal-failure monitor";
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    // Out of reset with the sources running and a crystal selected; held inactive for two edges,
    // then the detection fuse enables the monitor.
    m->nvm_reset = 0;
    m->xosc_mon_enables();
    m->clk_keep = 1;
    m->cfd = 0;
    m->fuse_low_latch = 0x30;  // code 0
    slowEdge();
    slowEdge();
    m->cfd = 1;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // One rising edge of the slow clock: the monitor's steps in the order of the pass.
  void slowEdge() {
    m->reset_clock_monitor_outputs();  // the passes between two edges
    m->xosc_mon_reset_sync();
    m->_sequent__TOP__23(nullptr);
    m->xosc_mon_startup_counter();
    m->xosc_edge_detect();
    m->xosc_edge_counter();
    m->reset_clock_monitor_outputs();
    m->xosc_mon_count_reset_update();
    m->xosc_change_flag();
    m->xosc_mon_state_update();
  }
  // One rising edge of the watched crystal clock.
  void crystalEdge() {
    m->xosc_change_sync();
    m->xosc_change_flag();
  }
  // Slow edges, with `crystal` crystal edges before each, until the failure output rises; answers
  // the edges taken (0 when it did not rise within `limit`).
  unsigned edgesToFailure(unsigned limit, unsigned crystal) {
    for (unsigned n = 1; n <= limit; ++n) {
      for (unsigned k = 0; k < crystal; ++k) crystalEdge();
      slowEdge();
      if (m->ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail) return n;
    }
    return 0;
  }
  unsigned state() const { return m->xosc_mon_state; }

  std::unique_ptr<Vsim_top> m;
};

// The failure output rises at the edge that leaves the first check without crystal edges: two edges
// to leave the reset, the start-up wait, then state 1 four times and states 3 and 2. With two crystal
// edges in each window no check fails; with one every check does.
TEST_F(XoscMonitor, FirstCheckAfterTheStartUpWaitFailsWithoutTwoCrystalEdges) {
  struct Case {
    unsigned crystalPerSlowEdge;
    unsigned failsAt;  // 0: never within the limit
  } cases[] = {{0, 2 + kStartupWait + 7}, {2, 0}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crystalPerSlowEdge);
    SetUp();
    EXPECT_EQ(edgesToFailure(2 + kStartupWait + 7 * 20, c.crystalPerSlowEdge), c.failsAt);
  }
}

// With one crystal edge per window the synchroniser sees only one edge since its release.
TEST_F(XoscMonitor, OneCrystalEdgePerWindowIsAMiss) {
  edgesToFailure(2 + kStartupWait, 0);  // to the end of the start-up wait
  ASSERT_EQ(m->xosc_mon_startup_full, 1);
  unsigned failedAt = 0;
  for (unsigned n = 1; n <= 14 && !failedAt; ++n) {
    if (state() == 1 && m->ioscctrl__DOT__i_xosc_monitor__DOT__hold_count == 1) crystalEdge();
    slowEdge();
    if (m->ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail) failedAt = n;
  }
  EXPECT_EQ(failedAt, 7u);
  EXPECT_EQ(state(), 5u);
}

// A failure: the flag follows two slow edges after the failure output, with one flip of the toggle;
// the monitor stays in its failed state until the echo comes back, then starts a new window at once
// (the start-up wait is not repeated). The failure output keeps the monitor active meanwhile.
TEST_F(XoscMonitor, FailureSetsTheFlagFlipsTheToggleAndWaitsForTheEcho) {
  ASSERT_NE(edgesToFailure(2 + kStartupWait + 7, 0), 0u);
  EXPECT_EQ(m->xosc_fail_flag, 0);
  m->fuse_low_latch = 0x3D;  // the clock selection leaves the crystal: only the failure keeps it on
  slowEdge();
  EXPECT_EQ(m->xosc_fail_flag, 0);
  EXPECT_EQ(m->xosc_mon_active, 1);
  slowEdge();
  EXPECT_EQ(m->xosc_fail_flag, 1);
  EXPECT_EQ(m->xosc_toggle, 1);
  for (int n = 0; n < 5; ++n) slowEdge();
  EXPECT_EQ(state(), 5u) << "no echo yet";
  EXPECT_EQ(m->xosc_toggle, 1) << "one flip per failure";

  m->xosc_echo = 1;  // the main side's answer
  slowEdge();
  slowEdge();  // through the two stages: the echo compare rises
  EXPECT_EQ(state(), 5u);
  slowEdge();
  EXPECT_EQ(state(), 0u);
  slowEdge();
  EXPECT_EQ(state(), 1u) << "no second start-up wait";
  EXPECT_EQ(m->ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail, 0);
  EXPECT_EQ(m->xosc_mon_active, 0) << "the failure no longer keeps it active";
  slowEdge();
  slowEdge();
  EXPECT_EQ(m->xosc_mon_count_reset, 1) << "inactive: held in reset again";
  EXPECT_EQ(state(), 0u);
  EXPECT_EQ(m->xosc_fail_flag, 1) << "the flag is sticky";

  m->nvm_reset = 1;
  m->xosc_mon_enables();
  slowEdge();
  EXPECT_EQ(m->xosc_fail_flag, 0) << "only the monitor's reset clears it";
  EXPECT_EQ(m->xosc_toggle, 0);
}

// The slow side stays reset (state 0, no count, synchroniser held) unless the fuse enables the
// detection, a watched code is selected and the sources run.
TEST_F(XoscMonitor, EnablesHoldTheSlowSideInReset) {
  struct Case {
    const char* what;
    uint8_t cfd, keep, low;
    bool active;
  } cases[] = {
      {"crystal", 1, 1, 0x30, true},          {"external clock", 1, 1, 0x3F, true},
      {"held source (code 8)", 1, 1, 0x38, true}, {"fast source (code 13)", 1, 1, 0x3D, false},
      {"slow source (code 12)", 1, 1, 0x3C, false}, {"detection fuse clear", 0, 1, 0x30, false},
      {"sources stopped", 1, 0, 0x30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    m->cfd = c.cfd;
    m->clk_keep = c.keep;
    m->fuse_low_latch = c.low;
    m->reset_clock_monitor_outputs();
    for (int n = 0; n < 10; ++n) slowEdge();
    EXPECT_EQ(m->xosc_mon_active, c.active);
    EXPECT_EQ(m->xosc_mon_count_reset, c.active ? 0 : 1);
    EXPECT_EQ(m->xosc_mon_startup_count, c.active ? 8u : 0u);
    EXPECT_EQ(m->ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync, 1);
  }
}

}  // namespace
}  // namespace kelto_b
