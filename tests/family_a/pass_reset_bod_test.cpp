// Reset controller and brown-out/reference registers of the pass: the nine reset-source
// synchronisers (from one table), the watchdog-run bit, the brown-out event flops and synchroniser,
// and the reference levels.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Reset source: its stages, its clock and its asynchronous input (clk_clkctrl nets 0 to 8 are
// rst_in_a, d, b, c, e, f, g, h, i; clk_reset_ctrl nets 0 and 2 to 6 are clk_rst_a, clk_rst_b0..b4).
struct Source {
  char name;
  // Pointer to a member array of the model, so a row can name its synchroniser before any model
  // exists; index 0 is the first stage, index 1 the output.
  uint8_t (Vsim_top::*stages)[2];
  unsigned clk, input;
};
// Serves both as the parameter list and as the list of bystanders that each run checks. Sources b,
// c and d share clk_main; every other row has a clock of its own.
const Source kSources[] = {
    {'a', &Vsim_top::reset_ctrl_sync_a, net_base::clk_reset_ctrl + 0, net_base::clk_clkctrl + 0},
    {'b', &Vsim_top::reset_ctrl_sync_b, net_base::clk_main, net_base::clk_clkctrl + 2},
    {'c', &Vsim_top::reset_ctrl_sync_c, net_base::clk_main, net_base::clk_clkctrl + 3},
    {'d', &Vsim_top::reset_ctrl_sync_d, net_base::clk_main, net_base::clk_clkctrl + 1},
    {'e', &Vsim_top::reset_ctrl_sync_e, net_base::clk_reset_ctrl + 2, net_base::clk_clkctrl + 4},
    {'f', &Vsim_top::reset_ctrl_sync_f, net_base::clk_reset_ctrl + 3, net_base::clk_clkctrl + 5},
    {'g', &Vsim_top::reset_ctrl_sync_g, net_base::clk_reset_ctrl + 4, net_base::clk_clkctrl + 6},
    {'h', &Vsim_top::reset_ctrl_sync_h, net_base::clk_reset_ctrl + 5, net_base::clk_clkctrl + 7},
    {'i', &Vsim_top::reset_ctrl_sync_i, net_base::clk_reset_ctrl + 6, net_base::clk_clkctrl + 8},
};

class ResetSourcePassTest : public PassLogicTest, public ::testing::WithParamInterface<Source> {};

TEST_P(ResetSourcePassTest, OutputStaysHighForTwoClocksAfterTheInputFalls) {
  const Source& s = GetParam();
  // A reference into the model, not a copy, so each expectation reads the stages as the latest
  // passes left them.
  uint8_t(&stages)[2] = (*m).*s.stages;
  drive(s.input, 1);
  EXPECT_EQ(stages[0] & stages[1], 1) << "set by level, without a clock";
  pulse(s.clk);
  EXPECT_EQ(stages[1], 1) << "held while the input is high";
  drive(s.input, 0);
  EXPECT_EQ(stages[1], 1);
  pulse(s.clk);
  EXPECT_EQ(stages[0], 0);
  EXPECT_EQ(stages[1], 1);
  // With the input low, each pulse shifts in one 0: the stages go from 1,1 to 0,1 and now to 0,0.
  pulse(s.clk);
  EXPECT_EQ(stages[1], 0);
  for (const Source& o : kSources) {
    // A source on the same clock is skipped because the pulses above would have shifted out a 1
    // set there by mistake. On another clock such a 1 would still stand.
    if (o.name == s.name || o.clk == s.clk) continue;
    EXPECT_EQ(((*m).*o.stages)[1], 0) << "source " << o.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, ResetSourcePassTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           return std::string("rst_in_") + info.param.name;
                         });

using ResetBodPassTest = PassLogicTest;

TEST_F(ResetBodPassTest, BrownOutEventsAreCaughtClearedByLevelAndSynchronised) {
  // Four neighbouring nets at offsets 1 to 4 of the group: clock and clear of event a, then clock
  // and clear of event b.
  const unsigned a_clk = net_base::clk_bod_vref + 1, a_clr = a_clk + 1, b_clk = a_clk + 2, b_clr = a_clk + 3;
  pulse(b_clk);
  EXPECT_EQ(m->bod_evt_b, 1);
  EXPECT_EQ(m->bod_evt, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->bod_evt_s1, 1);
  EXPECT_EQ(m->bod_evt_s2, 0) << "one stage per main clock";
  // Event a must be caught before b is cleared, so that the combined bod_evt has a reason to stay
  // high.
  pulse(a_clk);
  drive(b_clr, 1);
  EXPECT_EQ(m->bod_evt_b, 0);
  EXPECT_EQ(m->bod_evt, 1) << "event a still caught";
  drive(a_clr, 1);
  EXPECT_EQ(m->bod_evt, 0);
  pulse(a_clk);
  EXPECT_EQ(m->bod_evt_a, 0) << "held while its clear is high";
  // The event is already gone, but the second stage takes the 1 that the first stage held before
  // this edge.
  pulse(net_base::clk_main);
  EXPECT_EQ(m->bod_evt_s2, 1);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->bod_evt_s1 | m->bod_evt_s2, 0);
}

TEST_F(ResetBodPassTest, ReferenceLevelsReadTwoWithoutTheFuseEnable) {
  m->vref_ac_level_reg = 5;
  m->vref_adc_level_reg = 7;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->vref_ac_level, 2);
  EXPECT_EQ(m->vref_adc_level, 2);
  m->sys_cfg_vref_sel_en = 1;
  settle();
  EXPECT_EQ(m->vref_ac_level, 2) << "only on its clocks";
  // A second clock that loads the levels, besides clk_main above; the enable is sampled at its
  // edge.
  pulse(net_base::clk_sys_cfg + 1);
  EXPECT_EQ(m->vref_ac_level, 5);
  EXPECT_EQ(m->vref_adc_level, 7);
}

TEST_F(ResetBodPassTest, WatchdogRunNeedsAPeriodAndTheSynchronisedEnable) {
  m->wdt_enable_sync = 1;
  // Only the upper four bits are set, so the enable alone must not start the watchdog.
  m->wdt_period_ctrl = 0xF0;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 0) << "period bits 3:0 zero";
  m->wdt_period_ctrl = 0x01;
  pulse(net_base::clk_wdt + 1);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 1);
  m->wdt_enable_sync = 0;
  // The run bit also updates on this net, as it did on clk_wdt + 1, so dropping the enable shows
  // here without a main clock.
  pulse(net_base::clk_isynt_misc + 0);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 0);
}

}  // namespace
}  // namespace kelto_a::pass_test
