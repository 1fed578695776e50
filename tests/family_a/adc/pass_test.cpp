// ADC clock-domain crossings in the pass: reset and handshake synchronisers, start request,
// reference-pending flag, state decodes.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Nets of clk_adc: 0 conversion clock, 2 start-request clear, 3 handshake clear, 4 and 5 reset
// nets a and b, 6 core state-machine clock.
constexpr unsigned kConv = net_base::clk_adc + 0, kStartClr = net_base::clk_adc + 2,
                   kHsClr = net_base::clk_adc + 3, kRstA = net_base::clk_adc + 4,
                   kRstB = net_base::clk_adc + 5, kFsm = net_base::clk_adc + 6;

using AdcPassTest = PassLogicTest;

TEST_F(AdcPassTest, ResetSynchronisersReleaseTwoMainClockEdgesAfterTheirReset) {
  struct Sync {
    unsigned net;
    uint8_t Vsim_top::*s1;
    uint8_t Vsim_top::*s2;
  };
  for (const Sync& s : {Sync{kRstA, &Vsim_top::adc0_rst_a_sync1, &Vsim_top::adc0_rst_a_sync2},
                        Sync{kRstB, &Vsim_top::adc0_rst_b_sync1, &Vsim_top::adc0_rst_b_sync2}}) {
    SCOPED_TRACE(s.net);
    pulse(net_base::clk_main);
    pulse(net_base::clk_main);
    EXPECT_EQ((*m).*s.s2, 1);
    drive(s.net, 1);
    EXPECT_EQ((*m).*s.s1, 0);
    EXPECT_EQ((*m).*s.s2, 0);
    pulse(net_base::clk_main);
    EXPECT_EQ((*m).*s.s1, 0) << "held by level";
    drive(s.net, 0);
    pulse(net_base::clk_main);
    EXPECT_EQ((*m).*s.s1, 1);
    EXPECT_EQ((*m).*s.s2, 0);
    pulse(net_base::clk_main);
    EXPECT_EQ((*m).*s.s2, 1);
  }
}

TEST_F(AdcPassTest, HandshakePulseMarksTheReleaseOfResetBForOneMainClock) {
  // Reset b held: its synchroniser reads 0, so the handshake loads 1 on every main clock.
  drive(kRstB, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_hs_sync1, 1);
  EXPECT_EQ(m->adc0_hs_pulse, 0);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_hs_pulse, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_hs_sync3, 1);
  EXPECT_EQ(m->adc0_hs_pulse, 0) << "one main clock period long";
  // Release: the handshake samples the reset synchroniser as it was before each edge.
  drive(kRstB, 0);
  pulse(net_base::clk_main);
  ASSERT_EQ(m->adc0_rst_b_sync1, 1);
  pulse(net_base::clk_main);
  ASSERT_EQ(m->adc0_rst_b_sync2, 1);
  EXPECT_EQ(m->adc0_hs_sync1, 1) << "took NOT the old second stage (0)";
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_hs_sync1, 0);
  drive(kHsClr, 1);
  EXPECT_EQ(m->adc0_hs_sync2 | m->adc0_hs_sync3, 0);
}

TEST_F(AdcPassTest, StartRequestSetsOnThePulseAndClearsOnSleepOrItsClear) {
  m->adc0_ctrl = 0x80;
  m->adc0_hs_pulse = 1;
  settle();
  EXPECT_EQ(m->adc0_ev_pending, 0) << "only on its edges";
  pulse(kConv);
  EXPECT_EQ(m->adc0_ev_pending, 1);
  m->adc0_hs_pulse = 0;
  pulse(kConv);
  EXPECT_EQ(m->adc0_ev_pending, 1) << "kept";
  m->adc0_hs_pulse = 1;
  m->sleepctrl_out_b = 4;
  pulse(kConv);
  EXPECT_EQ(m->adc0_ev_pending, 0) << "deep sleep wins over the pulse";
  m->sleepctrl_out_b = 2;
  pulse(kConv);
  EXPECT_EQ(m->adc0_ev_pending, 1) << "idle sleep with run-in-idle set";
  m->adc0_ctrl = 0;
  pulse(kConv);
  EXPECT_EQ(m->adc0_ev_pending, 0);
  m->sleepctrl_out_b = 0;
  pulse(kConv);
  ASSERT_EQ(m->adc0_ev_pending, 1);
  drive(kStartClr, 1);
  EXPECT_EQ(m->adc0_ev_pending, 0);
}

// The initialisation-pending flag: set while the ADC is off and on a reference change while the
// sequence rests with an initialisation delay chosen.
TEST_F(AdcPassTest, InitialisationPendingWhileOffAndOnAReferenceChange) {
  drive(net_base::rst_n_periph, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "ADC off";
  // Enabled with the slowest tick (no tick in these few edges), idle, nothing pending.
  m->adc0_ctrl = 1;
  m->adc0_clk_ref_ctrl = 0x07;
  m->adc0_ref_pending = 0;
  pulse(kConv);
  pulse(net_base::clk_main);
  ASSERT_EQ(m->adc0_active, 1);
  ASSERT_EQ(m->adc0_idle_or_done, 1);
  EXPECT_EQ(m->adc0_ref_pending, 0) << "kept";
  m->adc0_delay_ctrl = 0x20;
  m->adc0_clk_ref_ctrl = 0x17;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "the reference differs from the latched one";
  drive(net_base::rst_n_periph, 0);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "peripheral reset";
}

// The decodes follow the main state after each conversion-clock edge (enabled, no tick, so the
// state stays where the test puts it).
TEST_F(AdcPassTest, StateDecodes) {
  drive(net_base::rst_n_periph, 1);
  m->adc0_ctrl = 1;
  m->adc0_clk_ref_ctrl = 0x07;
  for (uint8_t s = 0; s < 16; ++s) {
    SCOPED_TRACE(int{s});
    m->adc0_main_state = s;
    m->adc0_presc_cnt = 0;
    m->adc0_init_cnt = 1;
    pulse(kConv);
    ASSERT_EQ(m->adc0_main_state, s);
    const bool idle = s == 0 || s == 4;
    const bool sample = s == 1 || s == 5 || s == 8;
    EXPECT_EQ(m->adc0_state_idle, idle);
    EXPECT_EQ(m->adc0_state_sample, sample);
    EXPECT_EQ(m->adc0_accu_req, sample);
    m->adc0_init_cnt = 0;
    pulse(kFsm);
    EXPECT_EQ(m->adc0_accu_req, 0) << "the state-machine clock re-evaluates the request";
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
