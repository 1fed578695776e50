// Analog comparator's output stages in the pass: result, synchronisers, edge catchers, interrupt
// flag and wake request.
#include "chip_common/wide_bits.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Comparator: register clock (clk_analog_cmp net 1), synchroniser clock and catcher nets (clk_ccl
// nets 0 to 4).
constexpr unsigned kCmpRegs = net_base::clk_analog_cmp + 1, kCmpClk = net_base::clk_ccl + 0;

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
  // A CPU write of the status register (slot 33 selected at offset 7) with data bit 0 set clears it.
  // The bus places the access a cycle ahead of the clock edge that takes it.
  bus_slot::put(m->bus_periph_word, 33, {0x0687, 0x01});
  settle();
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
  // A write of access code 2 (bits 1024:1023) loads data bit 0 directly.
  chip::set_field(m->bus_periph_word, 1023, 2, 2);
  settle();
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 1);
  chip::set_bit(m->bus_periph_word, 1034, false);
  settle();
  pulse(kCmpClk);
  EXPECT_EQ(m->analog_cmp_status & 1, 0);
  // Reset-status bit 7 forces it to 0 (its edge also reloads the registers).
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

// The comparator's wake bit: its run condition and interrupt enable gate an edge in the catchers,
// one in the synchronisers, or the flag; no other bit of the wake vector moves.
TEST_F(ComparatorPassTest, ComparatorWakeBitNeedsRunAndEnableAndAnEdgeOrTheFlag) {
  struct Case {
    uint8_t run, enable, edge, edge_sync2, flag, wake;
  };
  const Case cases[] = {
      {1, 1, 1, 0, 0, 1}, {1, 1, 0, 1, 0, 1}, {1, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 0, 0},
      {0, 1, 1, 1, 1, 0},  // not running (deep sleep, or standby without run-in-standby)
      {1, 0, 1, 1, 1, 0},  // interrupt disabled
  };
  constexpr uint64_t kOthers = ~(uint64_t{1} << 20) & ((uint64_t{1} << 39) - 1);
  for (const Case& c : cases) {
    m->irq_wake_vec = kOthers;
    m->analog_cmp_run = c.run;
    m->analog_cmp_irq_en = static_cast<uint8_t>(c.enable | 0xFE);  // only bit 0 enables
    m->analog_cmp_edge = c.edge;
    m->analog_cmp_edge_sync2 = c.edge_sync2;
    m->analog_cmp_status = static_cast<uint8_t>(c.flag | 0x10);
    m->analog_cmp_wake_request();
    EXPECT_EQ(m->irq_wake_vec, kOthers | uint64_t{c.wake} << 20)
        << int(c.run) << int(c.enable) << int(c.edge) << int(c.edge_sync2) << int(c.flag);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
