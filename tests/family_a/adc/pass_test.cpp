// ADC clock-domain crossings and the analog comparator's output stages in the pass: reset and
// handshake synchronisers, start request, reference-pending flag, state decodes; comparator result,
// synchronisers, edge catchers and interrupt flag.
#include "chip_common/wide_bits.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Nets of clk_adc: 0 conversion clock, 2 start-request clear, 3 handshake clear, 4 and 5 reset
// nets a and b, 6 core state-machine clock.
constexpr unsigned kConv = net_base::clk_adc + 0, kStartClr = net_base::clk_adc + 2,
                   kHsClr = net_base::clk_adc + 3, kRstA = net_base::clk_adc + 4,
                   kRstB = net_base::clk_adc + 5, kFsm = net_base::clk_adc + 6;
// Comparator: register clock (clk_analog_cmp net 1), synchroniser clock and catcher nets (clk_ccl
// nets 0 to 4).
constexpr unsigned kCmpRegs = net_base::clk_analog_cmp + 1, kCmpClk = net_base::clk_ccl + 0;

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
  EXPECT_EQ(m->adc0_start_req, 0) << "only on its edges";
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 1);
  m->adc0_hs_pulse = 0;
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 1) << "kept";
  m->adc0_hs_pulse = 1;
  m->sleepctrl_out_b = 4;
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 0) << "deep sleep wins over the pulse";
  m->sleepctrl_out_b = 2;
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 1) << "idle sleep with run-in-idle set";
  m->adc0_ctrl = 0;
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 0);
  m->sleepctrl_out_b = 0;
  pulse(kConv);
  m->adc0_start_block = 1;
  pulse(kConv);
  EXPECT_EQ(m->adc0_start_req, 0);
  m->adc0_start_block = 0;
  pulse(kConv);
  ASSERT_EQ(m->adc0_start_req, 1);
  drive(kStartClr, 1);
  EXPECT_EQ(m->adc0_start_req, 0);
}

TEST_F(AdcPassTest, ReferencePendingSetsUntilTheReleaseCondition) {
  drive(net_base::rst_n_periph, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "core off";
  m->adc0_core_en = 1;
  m->adc0_release_en = 1;
  m->adc0_init_cnt = 3;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "kept while the count runs";
  m->adc0_init_cnt = 0;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 0);
  // A reference change with a delay set and the check enabled.
  m->adc0_ref_check_en = 1;
  m->adc0_delay_ctrl = 0x20;
  m->adc0_clk_ref_ctrl = 0x10;
  m->adc0_ref_latched = 1;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 0) << "the applied reference matches";
  m->adc0_ref_latched = 2;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->adc0_ref_pending, 1);
  m->adc0_ref_latched = 1;
  pulse(net_base::clk_main);
  ASSERT_EQ(m->adc0_ref_pending, 0);
  drive(net_base::rst_n_periph, 0);
  EXPECT_EQ(m->adc0_ref_pending, 1) << "peripheral reset";
}

TEST_F(AdcPassTest, StateDecodes) {
  for (uint8_t s = 0; s < 16; ++s) {
    SCOPED_TRACE(int{s});
    m->adc0_main_state = s;
    m->adc0_init_cnt = 1;
    pulse(kConv);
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

using ComparatorPassTest = PassLogicTest;

TEST_F(ComparatorPassTest, EnabledAndInvertedReadsOneTwoSynchroniserEdgesLater) {
  m->analog_cmp_config = 1;
  m->analog_cmp_input_sel = 0x80;
  settle();
  EXPECT_EQ(m->analog_cmp_out_raw, 0) << "only on the register clock";
  pulse(kCmpRegs);
  EXPECT_EQ(m->analog_cmp_out_raw, 1);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status >> 4 & 1, 0);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status >> 4 & 3, 1) << "state bit 4 set, bit 5 zero";
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->analog_cmp_out_sync1 | m->analog_cmp_out_sync2, 0);
  EXPECT_EQ(m->analog_cmp_status >> 4 & 1, 0);
}

TEST_F(ComparatorPassTest, InterruptFlagIsSetByAnEdgeAndWrittenOrClearedByTheBus) {
  // An edge caught on catcher a reaches the flag two synchroniser edges later.
  pulse(net_base::clk_ccl + 1);
  EXPECT_EQ(m->analog_cmp_edge, 1);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0) << "reads the second stage from before the edge";
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 1);
  drive(net_base::clk_ccl + 2, 1);
  EXPECT_EQ(m->analog_cmp_catch_a, 0);
  EXPECT_EQ(m->analog_cmp_edge, 0);
  pulse(kCmpClk);
  pulse(kCmpClk);
  ASSERT_EQ(m->analog_cmp_edge_sync2, 0);
  // A selected bus write with data bit 1034 set clears it.
  m->analog_cmp_status_sel = 1;
  chip::set_bit(m->bus_periph_word, 1032, true);
  chip::set_bit(m->bus_periph_word, 1034, true);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
  // With the field at bits 1024:1023 equal to 2 the write loads bit 1034 directly.
  chip::set_field(m->bus_periph_word, 1023, 2, 2);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 1);
  chip::set_bit(m->bus_periph_word, 1034, false);
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
  // Reset-status bit 7 forces it to 0.
  chip::set_bit(m->bus_periph_word, 1034, true);
  m->rst_status = 1u << 7;
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
}

TEST_F(ComparatorPassTest, InterruptRequestBitIsFlagAndEnable) {
  m->analog_cmp_status = 1;
  m->irq_req_vec = 1;
  settle();
  EXPECT_EQ(m->irq_req_vec, 1u) << "only on the comparator's clocks";
  m->analog_cmp_irq_en = 1;
  pulse(kCmpRegs);
  EXPECT_EQ(m->irq_req_vec, uint64_t{1} << 20 | 1) << "vector 21, other bits kept";
  m->analog_cmp_irq_en = 0;
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->irq_req_vec, 1u);
}

}  // namespace
}  // namespace kelto_a::pass_test
