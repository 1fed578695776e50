// The shared prescaler of timers 0, 1, 3 and 4 driven as the pass drives it: its clocked step on each
// rising I/O-clock edge, then the tap nets. Tap k >= 1 rises once every 2^k edges (the carry of
// prescaler bit k-1), tap 0 at every edge while a timer has a clock; the control register at 0x43
// with its hold bit.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class TimerPrescaler : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->sys_reset = 0;
    m->tim_run_en = 1;
    m->tim_any_clock = 1;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // One rising I/O-clock edge, with a CPU write of `w` to 0x43 when `write` is set; then the nets.
  void edge(bool write = false, uint8_t w = 0) {
    m->io_wsel_43 = write;
    m->io_wr_data = w;
    m->timer_prescale_nets();  // the requests the edge samples
    m->timer_prescaler();
    m->io_wsel_43 = 0;
    m->timer_prescale_nets();
  }
  uint8_t control() const { return static_cast<uint8_t>(m->tim_prescale_hold << 7 | m->tim_prescale_rst); }
  std::unique_ptr<Vsim_top> m;
};

// Over 2048 edges tap 0 rises at every edge and tap k (1..10) 2048 / 2^k times, one edge apart from
// the next rise of the same tap by exactly 2^k; the timers' selects 2..5 take taps 3, 6, 8, 10.
TEST_F(TimerPrescaler, TapKRisesOnceEveryTwoToTheKEdges) {
  unsigned count[11] = {};
  unsigned last[11] = {}, gap[11] = {};
  for (unsigned n = 1; n <= 2048; ++n) {
    edge();
    for (unsigned k = 0; k <= 10; ++k)
      if ((m->tim_presc_taps >> k) & 1u) {
        if (last[k]) gap[k] = n - last[k];
        last[k] = n;
        ++count[k];
      }
  }
  for (unsigned k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(count[k], 2048u >> k);
    EXPECT_EQ(gap[k], 1u << k);
  }
}

// No timer clocked: the count stands and the carries (so every tap) are 0 after the first edge; while
// the run enable is 0 the count holds and the carry keeps its last value.
TEST_F(TimerPrescaler, StandsWithoutAClockedTimerAndHoldsWhileFrozen) {
  for (int n = 0; n < 8; ++n) edge();  // count 8: bits 0..2 fell at the last edge
  const unsigned count = m->tim_presc_count;
  ASSERT_EQ(count, 8u);
  ASSERT_EQ(m->tim_presc_carry, 0x7u);
  m->tim_run_en = 0;
  for (int n = 0; n < 5; ++n) edge();
  EXPECT_EQ(m->tim_presc_count, count);
  EXPECT_EQ(m->tim_presc_carry, 0x7u) << "the carry of the last advance";
  m->tim_run_en = 1;
  m->tim_any_clock = 0;
  edge();
  EXPECT_EQ(m->tim_presc_count, count);
  EXPECT_EQ(m->tim_presc_carry, 0u);
  EXPECT_EQ(m->tim_presc_taps, 0u);
  for (int n = 0; n < 5; ++n) edge();
  EXPECT_EQ(m->tim_presc_taps, 0u);
}

// The control register: a stored request stands only with the hold bit, and while it stands the
// prescaler stays at its restart value and every tap is 0; a write without the hold bit restarts the
// prescaler for its own edge and stores nothing.
TEST_F(TimerPrescaler, ControlRegisterHoldAndRequests) {
  struct Step {
    uint8_t write;
    uint8_t reads;  // 0x43 after the edge
    bool held;      // the taps held at 0 after the edge
  };
  const Step steps[] = {
      {0x83, 0x83, true},   // hold and both requests
      {0x01, 0x01, false},  // the old hold lets the request in; the hold clears
      {0x01, 0x00, false},  // without the hold nothing is stored
      {0x81, 0x81, true},
      {0x80, 0x80, false},  // hold without a request: the prescaler runs
  };
  for (int n = 0; n < 20; ++n) edge();
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<unsigned>(s.write));
    edge(true, s.write);
    EXPECT_EQ(control(), s.reads);
    if (s.held) {
      for (int n = 0; n < 5; ++n) {
        edge();
        EXPECT_EQ(m->tim_presc_count, 1u) << "restart value while the request stands";
        EXPECT_EQ(m->tim_presc_taps, 0u);
      }
    } else {
      const unsigned before = m->tim_presc_count;
      edge();
      EXPECT_EQ(m->tim_presc_count, (before + 1) & 0x3FFu) << "running";
      EXPECT_EQ(m->tim_presc_taps & 1u, 1u);
    }
  }
  // With the hold cleared, a write of bit 0 restarts the prescaler once: the count is 1 after that
  // edge and runs on.
  edge(true, 0x00);
  for (int n = 0; n < 9; ++n) edge();
  edge(true, 0x01);
  EXPECT_EQ(m->tim_presc_count, 1u);
  edge();
  EXPECT_EQ(m->tim_presc_count, 2u);
}

// The run enable of the synchronous timers (and of what stops with them): the debug monitor's freeze
// bit stops them only while the monitor is on and the core stands (no core cycle). The freeze bit is
// 1 from reset on, so with the monitor on and the core running the timers still run; timer 2 also
// runs in its asynchronous mode whatever the enable.
TEST(TimerRunEnable, FreezeActsOnlyWhileTheMonitorHoldsTheCore) {
  sim_test::set_sim_time(10.0);
  auto m = std::make_unique<Vsim_top>("TOP");
  struct Row {
    uint8_t off, freeze, tick, async;
    uint8_t run, tim2_run;
  };
  const Row rows[] = {
      {1, 1, 0, 0, 1, 1},  // monitor off: never frozen
      {0, 0, 0, 0, 1, 1},  // freeze bit clear
      {0, 1, 1, 0, 1, 1},  // monitor on, freeze set, core running: runs
      {0, 1, 0, 0, 0, 0},  // monitor on, freeze set, core standing: frozen
      {0, 1, 0, 1, 0, 1},  // timer 2 asynchronous: runs on its own clock
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "off " << +r.off << " freeze " << +r.freeze << " tick " << +r.tick
                                    << " async " << +r.async);
    m->moncom_off = r.off;
    m->moncom_freeze = r.freeze;
    m->nvm_tick = r.tick;
    m->tim2_async = r.async;
    m->timer_run_enable();
    EXPECT_EQ(m->tim_run_en, r.run);
    EXPECT_EQ(m->tim2_run, r.tim2_run);
  }
  sim_test::set_sim_time(0.0);
}

}  // namespace
}  // namespace kelto_b
