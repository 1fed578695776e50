// Capture timers' pass logic: asynchronous event catchers, capture-event input stages, edge select
// and interrupt request, main-clock synchroniser (per timer, from one table); the waveform timer's
// prescaler tap.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// One capture timer: its five nets of clk_timcapt (register clock, counter clock, event clock a,
// event clock b, event clear), its event-system user line, its interrupt-request bit and fields.
struct Timcapt {
  unsigned k;
  unsigned user_line;
  unsigned irq_bit;
  uint8_t Vsim_top::*enable;
  uint8_t Vsim_top::*capt_ev_en;
  uint8_t Vsim_top::*async;
  uint8_t Vsim_top::*mode;
  uint8_t Vsim_top::*ev_edge;
  uint8_t Vsim_top::*irq_en;
  uint8_t Vsim_top::*irq_flag;
  uint8_t Vsim_top::*edge_det_a;
  uint8_t Vsim_top::*edge_det_b;
  uint8_t Vsim_top::*main_req;
  uint8_t Vsim_top::*catch_a;
  uint8_t Vsim_top::*catch_b;
  uint8_t Vsim_top::*async_ev;
  uint8_t Vsim_top::*sync1;
  uint8_t Vsim_top::*sync2;
  uint8_t Vsim_top::*cap_edge_a;
  uint8_t Vsim_top::*cap_edge_b;
  uint8_t Vsim_top::*irq;
  uint8_t Vsim_top::*main_sync;
  unsigned reg_clk() const { return net_base::clk_timcapt + 5 * k; }
  unsigned count_clk() const { return reg_clk() + 1; }
  unsigned ev_a() const { return reg_clk() + 2; }
  unsigned ev_b() const { return reg_clk() + 3; }
  unsigned ev_clr() const { return reg_clk() + 4; }
};

#define TIMCAPT(k, line, bit)                                                                        \
  Timcapt {                                                                                          \
    k, line, bit, &Vsim_top::timcapt##k##_enable, &Vsim_top::timcapt##k##_capt_ev_en,               \
        &Vsim_top::timcapt##k##_async, &Vsim_top::timcapt##k##_mode, &Vsim_top::timcapt##k##_ev_edge, \
        &Vsim_top::timcapt##k##_irq_en, &Vsim_top::timcapt##k##_irq_flag,                           \
        &Vsim_top::timcapt##k##_edge_det_a, &Vsim_top::timcapt##k##_edge_det_b,                     \
        &Vsim_top::timcapt##k##_main_req, &Vsim_top::timcapt##k##_ev_catch_a,                       \
        &Vsim_top::timcapt##k##_ev_catch_b, &Vsim_top::timcapt##k##_async_ev,                       \
        &Vsim_top::timcapt##k##_ev_sync1, &Vsim_top::timcapt##k##_ev_sync2,                         \
        &Vsim_top::timcapt##k##_cap_edge_a, &Vsim_top::timcapt##k##_cap_edge_b,                     \
        &Vsim_top::timcapt##k##_irq, &Vsim_top::timcapt##k##_main_sync                              \
  }
const Timcapt kTimers[] = {TIMCAPT(0, 20, 11), TIMCAPT(1, 21, 12), TIMCAPT(2, 22, 24),
                           TIMCAPT(3, 23, 35)};
#undef TIMCAPT

class TimcaptPassTest : public PassLogicTest, public ::testing::WithParamInterface<Timcapt> {
 protected:
  uint8_t& f(uint8_t Vsim_top::*field) { return (*m).*field; }
  void enable_capture() {
    f(GetParam().enable) = 1;
    f(GetParam().capt_ev_en) = 1;
  }
};

TEST_P(TimcaptPassTest, EventLineMovesOneStagePerCounterClockEdge) {
  const Timcapt& t = GetParam();
  enable_capture();
  m->event_sys_user_in = 1u << t.user_line;
  settle();
  EXPECT_EQ(f(t.sync1), 0) << "no counter clock, no update";
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 1);
  EXPECT_EQ(f(t.sync2), 0);
  m->event_sys_user_in = ~(1u << t.user_line) & 0x1FFFFFFu;  // every other user line high
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 0);
  EXPECT_EQ(f(t.sync2), 1);
  pulse(t.reg_clk());
  EXPECT_EQ(f(t.sync2), 1) << "the register clock does not move the stages";
}

TEST_P(TimcaptPassTest, DisabledCaptureLoadsZeroAndAPendingEventStillMoves) {
  const Timcapt& t = GetParam();
  enable_capture();
  m->event_sys_user_in = 1u << t.user_line;
  pulse(t.count_clk());
  f(t.capt_ev_en) = 0;
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 0);
  EXPECT_EQ(f(t.sync2), 1);
  f(t.capt_ev_en) = 1;
  f(t.enable) = 0;
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 0);
  EXPECT_EQ(f(t.sync2), 0);
}

TEST_P(TimcaptPassTest, SystemResetClearsTheStagesByLevel) {
  const Timcapt& t = GetParam();
  enable_capture();
  m->event_sys_user_in = 1u << t.user_line;
  pulse(t.count_clk());
  pulse(t.count_clk());
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(f(t.sync1), 0);
  EXPECT_EQ(f(t.sync2), 0);
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 0) << "held while rst_sys is high";
  drive(net_base::rst_sys, 0);
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 1);
}

TEST_P(TimcaptPassTest, AsynchronousModeSixCapturesAShortEventThroughTheCatchers) {
  const Timcapt& t = GetParam();
  enable_capture();
  f(t.async) = 1;
  f(t.mode) = 6;
  pulse(t.ev_a());  // shorter than a counter clock period
  EXPECT_EQ(f(t.catch_a), 1);
  EXPECT_EQ(f(t.async_ev), 1);
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 1);
  // Any other mode takes the event line, which is low.
  f(t.mode) = 5;
  pulse(t.count_clk());
  EXPECT_EQ(f(t.sync1), 0);
}

TEST_P(TimcaptPassTest, CatchersSetOnTheirClocksAndClearByLevel) {
  const Timcapt& t = GetParam();
  pulse(t.ev_b());
  EXPECT_EQ(f(t.catch_b), 1);
  EXPECT_EQ(f(t.async_ev), 0) << "edge select 0 reads catcher a only";
  f(t.ev_edge) = 1;
  settle();
  EXPECT_EQ(f(t.async_ev), 0) << "recomputed only on its edges";
  pulse(t.reg_clk());
  EXPECT_EQ(f(t.async_ev), 1);
  drive(t.ev_clr(), 1);
  EXPECT_EQ(f(t.catch_a), 0);
  EXPECT_EQ(f(t.catch_b), 0);
  EXPECT_EQ(f(t.async_ev), 0);
  pulse(t.ev_a());
  EXPECT_EQ(f(t.catch_a), 0) << "held clear while the clear is high";
  drive(t.ev_clr(), 0);
  pulse(t.ev_a());
  EXPECT_EQ(f(t.catch_a), 1);
}

TEST_P(TimcaptPassTest, EdgeSelectAndInterruptRequestFollowTheTimerClocks) {
  const Timcapt& t = GetParam();
  f(t.edge_det_a) = 1;
  f(t.irq_en) = 1;
  f(t.irq_flag) = 1;
  settle();
  EXPECT_EQ(f(t.irq), 0) << "kept while both timer clocks stand";
  EXPECT_EQ(m->irq_req_vec, 0u);
  pulse(t.reg_clk());
  EXPECT_EQ(f(t.cap_edge_a), 1);
  EXPECT_EQ(f(t.cap_edge_b), 0);
  EXPECT_EQ(f(t.irq), 1);
  EXPECT_EQ(m->irq_req_vec, uint64_t{1} << t.irq_bit) << "the timer's bit only";
  f(t.ev_edge) = 1;
  f(t.irq_flag) = 0;
  pulse(t.count_clk());
  EXPECT_EQ(f(t.cap_edge_a), 0);
  EXPECT_EQ(f(t.cap_edge_b), 1);
  EXPECT_EQ(m->irq_req_vec, 0u);
}

TEST_P(TimcaptPassTest, MainClockSynchroniserClearsOnClkTwiSys) {
  const Timcapt& t = GetParam();
  f(t.main_req) = 1;
  pulse(net_base::clk_main);
  EXPECT_EQ(f(t.main_sync), 1);
  drive(net_base::clk_twi_sys, 1);
  EXPECT_EQ(f(t.main_sync), 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, TimcaptPassTest, ::testing::ValuesIn(kTimers),
                         [](const ::testing::TestParamInfo<Timcapt>& info) {
                           return "timcapt" + std::to_string(info.param.k);
                         });

TEST_F(PassLogicTest, OneTimersClocksMoveNoOtherTimer) {
  for (const Timcapt& t : kTimers) {
    (*m).*t.enable = (*m).*t.capt_ev_en = 1;
    (*m).*t.irq_en = (*m).*t.irq_flag = 1;
  }
  m->event_sys_user_in = 0xF00000;
  for (const Timcapt& t : kTimers) {
    SCOPED_TRACE(t.k);
    pulse(t.count_clk());
    pulse(t.ev_a());
    for (const Timcapt& o : kTimers) {
      const bool moved = o.k <= t.k;
      EXPECT_EQ((*m).*o.sync1, moved) << o.k;
      EXPECT_EQ((*m).*o.catch_a, moved) << o.k;
      EXPECT_EQ((*m).*o.irq, moved) << o.k;
    }
  }
}

TEST_F(PassLogicTest, WaveformTimerPrescalerTapFollowsTheSelect) {
  // Select s taps the count bit giving division by 1, 2, 4, 8, 16, 64, 256, 1024.
  const int tap[8] = {-1, 0, 1, 2, 3, 5, 7, 9};
  for (unsigned s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    m->wave_timer_clk_ctrl = static_cast<uint8_t>(s << 1 | 1u);
    m->periph_presc_count = 0;
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, s == 0 ? 1 : 0);
    if (s == 0) continue;
    m->periph_presc_count = static_cast<uint16_t>(1u << tap[s]);
    settle();
    EXPECT_EQ(m->wave_timer_presc_tick, 0) << "only on clk_main or the timer clock";
    pulse(net_base::clk_main);
    EXPECT_EQ(m->wave_timer_presc_tick, 1);
    m->periph_presc_count = static_cast<uint16_t>(~(1u << tap[s]));
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, 0);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
