// Capture timers' pass logic: asynchronous event catchers, capture-event input stages, edge select
// and interrupt request, main-clock synchroniser (per timer, from one table).
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// One capture timer: its index, its five nets of clk_timcapt (register clock, counter clock, event
// clock a, event clock b, event clear), its event-system user line and its interrupt-request bit.
struct TimcaptNets {
  unsigned k;
  unsigned user_line;
  unsigned irq_bit;
  unsigned reg_clk() const { return net_base::clk_timcapt + 5 * k; }
  unsigned count_clk() const { return reg_clk() + 1; }
  unsigned ev_a() const { return reg_clk() + 2; }
  unsigned ev_b() const { return reg_clk() + 3; }
  unsigned ev_clr() const { return reg_clk() + 4; }
};
const TimcaptNets kTimers[] = {{0, 20, 11}, {1, 21, 12}, {2, 22, 24}, {3, 23, 35}};

class TimcaptPassTest : public PassLogicTest, public ::testing::WithParamInterface<TimcaptNets> {
 protected:
  // The signals of the timer under test.
  Timcapt& timer() { return m->timcapt[GetParam().k]; }
  void enable_capture() {
    timer().enable = 1;
    timer().capt_ev_en = 1;
  }
  // Raises the event lines of the given users (bit n: user n) through a software strobe of channel
  // 0, on which they are placed; every other user listens to channel 1 (`others` strobes that one
  // instead). The
  // passes that follow carry the lines to the users' input vector.
  void user_lines(uint32_t users, bool others = false) {
    for (unsigned n = 0; n < 25; ++n) m->event_sys_user[n].chan = (users >> n) & 1u ? 1 : 2;
    m->event_sys_sw_event = others ? 2 : users ? 1 : 0;
    settle();
  }
};

TEST_P(TimcaptPassTest, EventLineMovesOneStagePerCounterClockEdge) {
  const TimcaptNets& t = GetParam();
  enable_capture();
  user_lines(1u << t.user_line);
  settle();
  EXPECT_EQ(timer().ev_sync1, 0) << "no counter clock, no update";
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 1);
  EXPECT_EQ(timer().ev_sync2, 0);
  user_lines(1u << t.user_line, true);  // its line low, every other user line high
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 0);
  EXPECT_EQ(timer().ev_sync2, 1);
  pulse(t.reg_clk());
  EXPECT_EQ(timer().ev_sync2, 1) << "the register clock does not move the stages";
}

TEST_P(TimcaptPassTest, DisabledCaptureLoadsZeroAndAPendingEventStillMoves) {
  const TimcaptNets& t = GetParam();
  enable_capture();
  user_lines(1u << t.user_line);
  pulse(t.count_clk());
  timer().capt_ev_en = 0;
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 0);
  EXPECT_EQ(timer().ev_sync2, 1);
  timer().capt_ev_en = 1;
  timer().enable = 0;
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 0);
  EXPECT_EQ(timer().ev_sync2, 0);
}

TEST_P(TimcaptPassTest, SystemResetClearsTheStagesByLevel) {
  const TimcaptNets& t = GetParam();
  enable_capture();
  user_lines(1u << t.user_line);
  pulse(t.count_clk());
  pulse(t.count_clk());
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(timer().ev_sync1, 0);
  EXPECT_EQ(timer().ev_sync2, 0);
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 0) << "held while rst_sys is high";
  drive(net_base::rst_sys, 0);
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 1);
}

TEST_P(TimcaptPassTest, AsynchronousModeSixCapturesAShortEventThroughTheCatchers) {
  const TimcaptNets& t = GetParam();
  enable_capture();
  timer().async = 1;
  timer().mode = 6;
  pulse(t.ev_a());  // shorter than a counter clock period
  EXPECT_EQ(timer().ev_catch_a, 1);
  EXPECT_EQ(timer().async_ev, 1);
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 1);
  // Any other mode takes the event line, which is low.
  timer().mode = 5;
  pulse(t.count_clk());
  EXPECT_EQ(timer().ev_sync1, 0);
}

TEST_P(TimcaptPassTest, CatchersSetOnTheirClocksAndClearByLevel) {
  const TimcaptNets& t = GetParam();
  pulse(t.ev_b());
  EXPECT_EQ(timer().ev_catch_b, 1);
  EXPECT_EQ(timer().async_ev, 0) << "edge select 0 reads catcher a only";
  timer().ev_edge = 1;
  settle();
  EXPECT_EQ(timer().async_ev, 0) << "recomputed only on its edges";
  pulse(t.reg_clk());
  EXPECT_EQ(timer().async_ev, 1);
  drive(t.ev_clr(), 1);
  EXPECT_EQ(timer().ev_catch_a, 0);
  EXPECT_EQ(timer().ev_catch_b, 0);
  EXPECT_EQ(timer().async_ev, 0);
  pulse(t.ev_a());
  EXPECT_EQ(timer().ev_catch_a, 0) << "held clear while the clear is high";
  drive(t.ev_clr(), 0);
  pulse(t.ev_a());
  EXPECT_EQ(timer().ev_catch_a, 1);
}

TEST_P(TimcaptPassTest, EdgeSelectAndInterruptRequestFollowTheTimerClocks) {
  const TimcaptNets& t = GetParam();
  timer().rise_pend = 1;
  timer().irq_en = 1;
  timer().irq_flag = 1;
  settle();
  EXPECT_EQ(timer().irq, 0) << "kept while both timer clocks stand";
  EXPECT_EQ(m->irq_req_vec, 0u);
  pulse(t.reg_clk());
  EXPECT_EQ(timer().cap_edge_a, 1);
  EXPECT_EQ(timer().cap_edge_b, 0);
  EXPECT_EQ(timer().irq, 1);
  EXPECT_EQ(m->irq_req_vec, uint64_t{1} << t.irq_bit) << "the timer's bit only";
  timer().ev_edge = 1;
  timer().irq_flag = 0;
  pulse(t.count_clk());
  EXPECT_EQ(timer().cap_edge_a, 0);
  EXPECT_EQ(timer().cap_edge_b, 1);
  EXPECT_EQ(m->irq_req_vec, 0u);
}

TEST_P(TimcaptPassTest, MainClockSynchroniserClearsOnClkTwiSys) {
  // A periodic timer standing at its match raises its flag-setting condition.
  timer().enable = 1;
  timer().capt_cmp = timer().count = 5;
  settle();
  ASSERT_EQ(timer().flag_set, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(timer().main_sync, 1);
  drive(net_base::clk_twi_sys, 1);
  EXPECT_EQ(timer().main_sync, 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, TimcaptPassTest, ::testing::ValuesIn(kTimers),
                         [](const ::testing::TestParamInfo<TimcaptNets>& info) {
                           return "timcapt" + std::to_string(info.param.k);
                         });

TEST_F(PassLogicTest, OneTimersClocksMoveNoOtherTimer) {
  for (const TimcaptNets& t : kTimers) {
    m->timcapt[t.k].enable = m->timcapt[t.k].capt_ev_en = 1;
    m->timcapt[t.k].irq_en = m->timcapt[t.k].irq_flag = 1;
    m->event_sys_user[t.user_line].chan = 1;  // the four timers' users on channel 0
  }
  m->event_sys_sw_event = 1;  // its strobe raises their lines
  settle();
  for (const TimcaptNets& t : kTimers) {
    SCOPED_TRACE(t.k);
    pulse(t.count_clk());
    pulse(t.ev_a());
    for (const TimcaptNets& o : kTimers) {
      const bool moved = o.k <= t.k;
      EXPECT_EQ(m->timcapt[o.k].ev_sync1, moved) << o.k;
      EXPECT_EQ(m->timcapt[o.k].ev_catch_a, moved) << o.k;
      EXPECT_EQ(m->timcapt[o.k].irq, moved) << o.k;
    }
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
