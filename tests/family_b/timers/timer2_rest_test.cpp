// Timer 2's register interface and flag steps at rest: the schedule leaves each call out while its
// rest test holds, so the test must imply that the step would change nothing. A stopped synchronous
// timer is at rest; each term below, alone, must take it out of rest; and from random near-rest
// states, whenever a test holds, its step leaves every byte of the store as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/timers/timer_rest.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class Timer2Rest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    stop();
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // A stopped synchronous timer with every machine idle, nothing written, flags and enables set.
  void stop() {
    Vsim_top& t = *m;
    t.sys_reset = t.watch_io_k1 = t.watch_io_k2 = t.irq_ack = 0;
    t.tim2_async = t.tim2_clk_sel = t.tim2_sync_clr = 0;
    t.tim2_sync_a = t.tim2_sync_b = t.tim2_sync_ovf = t.tim2_async_sync = 0;
    t.tim2_req_a = t.tim2_req_b = t.tim2_req_ovf = 0;
    t.tim2_match_a = t.tim2_match_b = t.tim2_ovf_set = 0;
    for (uint8_t* s : states()) *s = 0;
    for (uint8_t* s : nextStates()) *s = 0;
    t.tim_run_en = t.tim2_run = 1;
    t.tim2_ovf_flag = t.tim2_cmp_a_flag = 1;
    t.tim2_cmp_b_flag = 0;
    t.tim2_count = 0x5A;
    t.tim2_tcnt_copy = 0x12;
  }
  std::vector<uint8_t*> states() {
    Vsim_top& t = *m;
    return {&t.tim2_tccra_fsm_state, &t.tim2_tccrb_fsm_state, &t.tim2_tcnt_fsm_state,
            &t.tim2_ocra_fsm_state,  &t.tim2_ocrb_fsm_state,  &t.tim2_prescale_reset_fsm_state};
  }
  std::vector<uint8_t*> nextStates() {
    Vsim_top& t = *m;
    return {&t.io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state,
            &t.io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state,
            &t.io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state,
            &t.io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state,
            &t.io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state,
            &t.io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state};
  }
  // Whether running `step` leaves the store as it was.
  bool unchanged(void (Vsim_top::*step)()) {
    const std::vector<uint8_t> before(m->storeBytes(), m->storeBytes() + m->storeSize());
    ((*m).*step)();
    return std::memcmp(before.data(), m->storeBytes(), before.size()) == 0;
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(Timer2Rest, AStepAtRestWouldChangeNothing) {
  ASSERT_TRUE(timers::timer2_interface_at_rest(*m));
  ASSERT_TRUE(timers::timer2_flags_at_rest(*m));
  EXPECT_TRUE(unchanged(&Vsim_top::tim2_reg_interface));
  EXPECT_TRUE(unchanged(&Vsim_top::tim2_int_flags_update));

  struct Term {
    const char* what;
    bool interface, flags;  // the terms each test must see
    std::function<void()> set;
  };
  constexpr unsigned kVectorOvf = irq_sources::vector_of(irq_sources::kTim2Ovf);
  const Term terms[] = {
      {"a write", true, true, [&] { m->watch_io_k1 = 1; m->io_addr = 0x17; m->io_wr_data = 7; }},
      {"reset", true, true, [&] { m->sys_reset = 1; }},
      {"asynchronous mode", true, false, [&] { m->tim2_async = 1; }},
      {"a clock selected", true, false, [&] { m->tim2_clk_sel = 1; }},
      {"a request in the first synchroniser stage", true, true, [&] { m->tim2_sync_a = 2; }},
      {"an overflow request", true, false, [&] { m->tim2_req_ovf = 1; }},
      {"the counter's synchroniser", true, false, [&] { m->tim2_async_sync = 1; }},
      {"a machine leaving its state", true, false, [&] { *nextStates()[2] = 1; }},
      {"the prescaler restart's machine", true, false, [&] { *states()[5] = 1; }},
      {"the overflow acknowledged", false, true, [&] { m->irq_ack = 1; m->irq_ack_vector = kVectorOvf; }},
      {"a match", false, true, [&] { m->tim2_match_b = 1; }},
      {"an overflow", false, true, [&] { m->tim2_ovf_set = 1; }},
  };
  for (const Term& t : terms) {
    stop();
    t.set();
    if (t.interface) {
      EXPECT_FALSE(timers::timer2_interface_at_rest(*m)) << t.what;
    }
    if (t.flags) {
      EXPECT_FALSE(timers::timer2_flags_at_rest(*m)) << t.what;
    }
  }

  // Random near-rest states: each field the steps read takes a random value now and then.
  std::mt19937 rng(36);
  const auto maybe = [&](uint8_t& field, unsigned width) {
    if (rng() % 8 == 0) field = static_cast<uint8_t>(rng() & ((1u << width) - 1));
  };
  int interface_rests = 0, flags_rest = 0;
  for (int i = 0; i < 6000; ++i) {
    stop();
    Vsim_top& t = *m;
    for (uint8_t* f : {&t.tim2_sync_a, &t.tim2_sync_b, &t.tim2_sync_ovf, &t.tim2_async_sync}) maybe(*f, 3);
    for (uint8_t* f : {&t.tim2_req_a, &t.tim2_req_b, &t.tim2_req_ovf, &t.tim2_match_a, &t.tim2_match_b,
                       &t.tim2_ovf_set, &t.tim2_async, &t.tim2_sync_clr, &t.watch_io_k1, &t.sys_reset,
                       &t.irq_ack, &t.tim2_run, &t.tim_run_en, &t.sleep_tim2_sync_run, &t.tim2_cmp_b_flag,
                       &t.tim2_ovf_flag, &t.io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr})
      maybe(*f, 1);
    maybe(t.tim2_clk_sel, 3);
    maybe(t.irq_ack_vector, 5);
    maybe(t.io_addr, 8);
    maybe(t.io_wr_data, 8);
    // Machines: most stand in their next state (a synchronous write parks one in state 1 for good).
    const std::vector<uint8_t*> s = states(), n = nextStates();
    for (size_t k = 0; k < s.size(); ++k) {
      maybe(*s[k], 2);
      *n[k] = *s[k];
      maybe(*n[k], 2);
    }
    if (timers::timer2_interface_at_rest(t)) {
      ++interface_rests;
      ASSERT_TRUE(unchanged(&Vsim_top::tim2_reg_interface)) << "state " << i;
    }
    if (timers::timer2_flags_at_rest(t)) {
      ++flags_rest;
      ASSERT_TRUE(unchanged(&Vsim_top::tim2_int_flags_update)) << "state " << i;
    }
  }
  EXPECT_GT(interface_rests, 100);
  EXPECT_GT(flags_rest, 100);
}

}  // namespace
}  // namespace kelto_b
