// Custom logic's pass logic: input filters and registered outputs, output edge catchers and edge
// requests of the four look-up-table units (from one table), and the two sequential-unit outputs.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// One look-up-table unit: its index, its filter clock and reset (clk_ccl nets 23 + 2n, 24 + 2n) and
// its four catcher nets (clk_ccl nets 7 + 4n .. 10 + 4n: a clock, a clear, b clock, b clear).
struct Unit {
  unsigned n;
  unsigned filter_clk() const { return net_base::clk_ccl + 23 + 2 * n; }
  unsigned filter_rst_n() const { return filter_clk() + 1; }
  unsigned catcher(unsigned i) const { return net_base::clk_ccl + 7 + 4 * n + i; }
};
const Unit kUnits[] = {{0}, {1}, {2}, {3}};

class CclUnitPassTest : public PassLogicTest, public ::testing::WithParamInterface<Unit> {
 protected:
  // The unit's input stage and its look-up-table signals.
  CclInput& in() { return m->ccl_in[GetParam().n]; }
  CclLut& lut() { return m->ccl_lut[GetParam().n]; }
  // The second synchroniser stage of the unit's edge catchers.
  uint8_t& seen() {
    uint8_t* const seen[4] = {&m->ccl_edge_seen0, &m->ccl_edge_seen1, &m->ccl_edge_seen2, &m->ccl_edge_seen3};
    return *seen[GetParam().n];
  }
  void release_filter_reset() { drive(GetParam().filter_rst_n(), 1); }
  // The table's output (its truth-table entry for inputs all 0, the table enabled), then one edge of
  // its clock.
  void sample(uint8_t v) {
    m->ccl_lut_cfg[GetParam().n] = v ? 0x01000001u : 0x00000001u;
    settle();
    ASSERT_EQ(lut().truth, v);
    pulse(GetParam().filter_clk());
  }
};

TEST_P(CclUnitPassTest, FilterPassesOnlyAgreeingSamples) {
  release_filter_reset();
  sample(1);  // a one-sample glitch
  EXPECT_EQ(in().filter, 0b0001);
  sample(0);
  EXPECT_EQ(in().filter, 0b0010);
  sample(0);
  EXPECT_EQ(in().filter, 0b0100);
  sample(0);
  EXPECT_EQ(in().filter, 0b0000) << "bits 1 and 2 disagreed: the filtered bit kept 0";
  sample(1);
  sample(1);
  EXPECT_EQ(in().filter, 0b0011);
  sample(1);
  EXPECT_EQ(in().filter, 0b0111) << "bits 1 and 2 disagreed before this edge";
  sample(1);
  EXPECT_EQ(in().filter, 0b1111);
}

TEST_P(CclUnitPassTest, FilterResetClearsByLevel) {
  const Unit& u = GetParam();
  release_filter_reset();
  sample(1);  // with no filter the filtered output is the table's
  EXPECT_EQ(in().aux, 1);
  drive(u.filter_rst_n(), 0);
  EXPECT_EQ(in().filter, 0);
  EXPECT_EQ(in().aux, 0);
  sample(1);
  EXPECT_EQ(in().filter, 0) << "held clear while the reset is low";
}

TEST_P(CclUnitPassTest, RegisteredOutputTakesTableBitZeroAndClearsOnPeripheralReset) {
  const Unit& u = GetParam();
  drive(net_base::rst_n_periph, 1);
  m->ccl_lut_cfg[u.n] = 0xFFFFFFFEu;
  pulse(u.filter_clk());
  EXPECT_EQ(lut().out_ff, 0);
  m->ccl_lut_cfg[u.n] = 1;
  settle();
  EXPECT_EQ(lut().out_ff, 0) << "only on its edges";
  pulse(u.filter_clk());
  EXPECT_EQ(lut().out_ff, 1);
  drive(net_base::rst_n_periph, 0);
  EXPECT_EQ(lut().out_ff, 0);
}

TEST_P(CclUnitPassTest, CatchersFeedTheEdgeRequestOnlyWithTheInterruptModeSet) {
  const Unit& u = GetParam();
  drive(net_base::rst_n_periph, 1);  // out of the peripheral reset, which clears the registers
  pulse(u.catcher(0));
  EXPECT_EQ(lut().catch_a, 1);
  EXPECT_EQ(lut().edge, 1);
  EXPECT_EQ(m->ccl_edge_req, 0) << "interrupt mode 0";
  m->ccl_irq_mode = static_cast<uint16_t>(2u << (2 * u.n));
  settle();
  EXPECT_EQ(m->ccl_edge_req, 0) << "recomputed only on its edges";
  pulse(net_base::clk_ccl + net::clk_ccl_core);
  EXPECT_EQ(m->ccl_edge_req, 1u << u.n) << "the unit's bit only";
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 4) << "a request wakes the chip (vector 5)";
  // Clear a: the request stays while b or a flag source holds it.
  pulse(u.catcher(2));
  drive(u.catcher(1), 1);
  EXPECT_EQ(lut().catch_a, 0);
  EXPECT_EQ(lut().edge, 1);
  drive(u.catcher(3), 1);
  EXPECT_EQ(lut().edge, 0);
  EXPECT_EQ(m->ccl_edge_req, 0);
  EXPECT_EQ(m->irq_wake_vec, 0u);
  seen() = 1;
  pulse(net_base::clk_ccl + net::clk_ccl_main);
  EXPECT_EQ(m->ccl_edge_req, 1u << u.n);
  seen() = 0;
  m->ccl_irq_flags = static_cast<uint8_t>(1u << u.n);
  pulse(net_base::clk_ccl + net::clk_ccl_main);
  EXPECT_EQ(m->ccl_edge_req, 1u << u.n);
}

INSTANTIATE_TEST_SUITE_P(Units, CclUnitPassTest, ::testing::ValuesIn(kUnits),
                         [](const ::testing::TestParamInfo<Unit>& info) {
                           return "lut" + std::to_string(info.param.n);
                         });

// Sequential unit m: its output, its mode field, its reset (clk_ccl net 31 + 2m) and clock (32 + 2m);
// inputs a and b are bits 2m and 2m + 1 of the look-up-table outputs.
struct Seq {
  unsigned m;
  uint8_t Vsim_top::*dout;
  uint8_t Vsim_top::*mode;
};
const Seq kSeqs[] = {
    {0, &Vsim_top::i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
     &Vsim_top::ccl_seq_ctrl0},
    {1, &Vsim_top::i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
     &Vsim_top::ccl_seq_ctrl1}};

class CclSeqPassTest : public PassLogicTest, public ::testing::WithParamInterface<Seq> {
 protected:
  uint8_t& dout() { return (*m).*GetParam().dout; }
  unsigned rst_n() const { return net_base::clk_ccl + 31 + 2 * GetParam().m; }
  unsigned clk() const { return rst_n() + 1; }
  // Sets inputs a and b of this unit and gives one clock edge.
  // The tables' outputs as their truth-table entries for inputs all 0 (the tables enabled).
  void clock(unsigned a, unsigned b) {
    const unsigned even = 2 * GetParam().m;
    m->ccl_lut_cfg[even] = a ? 0x01000001u : 0x00000001u;
    m->ccl_lut_cfg[even + 1] = b ? 0x01000001u : 0x00000001u;
    settle();
    ASSERT_EQ(m->ccl_lut_gated >> even & 3u, a | b << 1);
    pulse(clk());
  }
};

TEST_P(CclSeqPassTest, DFlipFlopFollowsAWhileBIsHigh) {
  drive(rst_n(), 1);
  (*m).*GetParam().mode = 1;
  clock(1, 0);
  EXPECT_EQ(dout(), 0);
  clock(1, 1);
  EXPECT_EQ(dout(), 1);
  clock(0, 0);
  EXPECT_EQ(dout(), 1);
  clock(0, 1);
  EXPECT_EQ(dout(), 0);
}

TEST_P(CclSeqPassTest, JkFlipFlopSetsClearsAndToggles) {
  drive(rst_n(), 1);
  (*m).*GetParam().mode = 2;
  clock(1, 0);
  EXPECT_EQ(dout(), 1);
  clock(0, 0);
  EXPECT_EQ(dout(), 1);
  clock(1, 1);
  EXPECT_EQ(dout(), 0);
  clock(1, 1);
  EXPECT_EQ(dout(), 1);
  clock(0, 1);
  EXPECT_EQ(dout(), 0);
}

TEST_P(CclSeqPassTest, OtherModesHoldAndOnlyTheResetClears) {
  drive(rst_n(), 1);
  (*m).*GetParam().mode = 2;
  clock(1, 0);
  ASSERT_EQ(dout(), 1);
  for (uint8_t mode : {0, 3, 4, 5, 9, 15}) {
    SCOPED_TRACE(int{mode});
    (*m).*GetParam().mode = mode;
    for (unsigned in = 0; in < 4; ++in) clock(in & 1u, in >> 1);
    EXPECT_EQ(dout(), 1);
  }
  drive(rst_n(), 0);
  EXPECT_EQ(dout(), 0);
  (*m).*GetParam().mode = 2;
  clock(1, 0);
  EXPECT_EQ(dout(), 0) << "held while the reset is low";
}

INSTANTIATE_TEST_SUITE_P(Units, CclSeqPassTest, ::testing::ValuesIn(kSeqs),
                         [](const ::testing::TestParamInfo<Seq>& info) {
                           return "seq" + std::to_string(info.param.m);
                         });

}  // namespace
}  // namespace kelto_a::pass_test
