// Two-wire interface flops of the pass: bus-line input selection, bus-line samples on both edges
// with their synchronisers and flags, the client's bit logic with its presets and clears, and the
// outputs derived from them.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// The numbers passed to this helper are offsets into the clk_twi group, so twi(0) is the group's
// first net.
unsigned twi(unsigned n) { return net_base::clk_twi + n; }
// A level on this net is enough to reset the client's bit counter to 7 and its shift register to
// 0; the client state does not react to it.
const unsigned kClientRst = net_base::clk_clkctrl + 17;
// The pairing is crossed: a falling edge of the first clock moves line a's sample but sets flag_b
// and bit 0 of vec_b, and the second does the same for line b, flag_a and vec_a.
const unsigned kSyncClk1 = net_base::clk_isynt_misc + 1, kSyncClk2 = net_base::clk_isynt_misc + 2;

using TwiPassTest = PassLogicTest;

TEST_F(TwiPassTest, BusLineInputsFollowTheRouteBits) {
  // Pin inputs 1 to 8 of the model top for bus line a, bus line b, dual a, dual b, by route.
  const unsigned expected[4][4] = {{1, 5, 3, 7}, {2, 5, 4, 7}, {2, 6, 4, 8}, {2, 5, 4, 7}};
  // One pin is high at a time, so an input reads 1 only when the route selects that very pin. With
  // route 1, pin 2 must reach bus input a and no other input, and pin 1 must reach none.
  for (unsigned route = 0; route < 4; ++route) {
    for (unsigned pin = 1; pin <= 8; ++pin) {
      SCOPED_TRACE(testing::Message() << "route " << route << " pin " << pin);
      for (uint8_t& in : m->sim_wrapper_misc) in = 0;
      m->sim_wrapper_misc[pin - 1] = 1;
      // The route sits in bits 5:4, so route 2 writes 0x23; the low two bits stay set to show that
      // they do not disturb the selection.
      m->port_mux_twi_spi_route = static_cast<uint8_t>(route << 4 | 3u);  // SPI bits ignored
      pulse(net_base::clk_port_mux);
      EXPECT_EQ(m->twi0_bus_in_a, expected[route][0] == pin);
      EXPECT_EQ(m->twi0_bus_in_b, expected[route][1] == pin);
      EXPECT_EQ(m->twi0_dual_in_a, expected[route][2] == pin);
      EXPECT_EQ(m->twi0_dual_in_b, expected[route][3] == pin);
    }
  }
}

TEST_F(TwiPassTest, BusLinesAreSampledOnBothEdgesAndClearedByLevel) {
  struct Line {
    unsigned clk, fall_clr, rise_clr;
    uint8_t Vsim_top::*in;
    uint8_t Vsim_top::*fall_sample;
    uint8_t Vsim_top::*rise_sample;
    uint8_t Vsim_top::*out;
    uint8_t Vsim_top::*ctl;
  };
  // Line b's three nets are line a's plus 4: clock 12 and 16, fall clear 9 and 13, rise clear 11
  // and 15.
  const Line lines[] = {{12, 9, 11, &Vsim_top::twi0_bus_in_a, &Vsim_top::twi0_a_fall_sample,
                         &Vsim_top::twi0_a_rise_sample, &Vsim_top::twi0_line_a_out, &Vsim_top::twi0_ctl_a},
                        {16, 13, 15, &Vsim_top::twi0_bus_in_b, &Vsim_top::twi0_b_fall_sample,
                         &Vsim_top::twi0_b_rise_sample, &Vsim_top::twi0_line_b_out, &Vsim_top::twi0_ctl_b}};
  for (const Line& l : lines) {
    SCOPED_TRACE(l.clk);
    (*m).*l.ctl = 1;
    (*m).*l.in = 1;
    // The input stays 1 from here on, so the sample that changes tells which clock edge took it.
    drive(twi(l.clk), 1);
    EXPECT_EQ((*m).*l.rise_sample, 1);
    EXPECT_EQ((*m).*l.fall_sample, 0);
    EXPECT_EQ((*m).*l.out, 1) << "recomputed on the line clock";
    drive(twi(l.clk), 0);
    EXPECT_EQ((*m).*l.fall_sample, 1);
    drive(twi(l.rise_clr), 1);
    EXPECT_EQ((*m).*l.rise_sample, 0) << "cleared without a bus-line clock";
    EXPECT_EQ((*m).*l.out, 0);
    EXPECT_EQ((*m).*l.fall_sample, 1) << "each sample has its own clear";
    drive(twi(l.fall_clr), 1);
    EXPECT_EQ((*m).*l.fall_sample, 0);
    // Both clears are still high and the input is still 1, so a sample that ignored its clear
    // would go to 1 on one of these two edges.
    pulse(twi(l.clk));
    EXPECT_EQ((*m).*l.rise_sample | (*m).*l.fall_sample, 0) << "held while the clears are high";
  }
}

TEST_F(TwiPassTest, FallingSyncClocksMoveSamplesAndSetFlags) {
  drive(twi(0), 1);
  drive(twi(1), 1);
  EXPECT_EQ(m->twi0_flag_a | m->twi0_flag_b, 0);
  // The clears must be low again before the sync clocks run, since a high clear keeps the flags
  // and hold lines from being set.
  drive(twi(0), 0);
  drive(twi(1), 0);
  m->twi0_vec_a = m->twi0_vec_b = 0;
  m->twi0_a_fall_sample = 1;
  m->twi0_b_fall_sample = 1;
  drive(kSyncClk1, 1);
  EXPECT_EQ(m->twi0_a_fall_sync, 0) << "falling edges only";
  drive(kSyncClk1, 0);
  EXPECT_EQ(m->twi0_a_fall_sync, 1);
  EXPECT_EQ(m->twi0_flag_b, 1);
  EXPECT_EQ(m->twi0_vec_b, 1);
  EXPECT_EQ(m->twi0_b_fall_sync | m->twi0_flag_a, 0);
  drive(kSyncClk2, 1);
  drive(kSyncClk2, 0);
  EXPECT_EQ(m->twi0_b_fall_sync, 1);
  EXPECT_EQ(m->twi0_flag_a, 1);
  EXPECT_EQ(m->twi0_vec_a, 1);
  // All ten stages are set so that the clear is seen to empty every one, not just bit 0, which the
  // sync clock sets.
  m->twi0_vec_a = 0x3FF;  // bits 9:1 are moved on by the main clock
  drive(twi(0), 1);
  EXPECT_EQ(m->twi0_flag_a, 0);
  EXPECT_EQ(m->twi0_vec_a, 0) << "the clear empties the whole hold line";
  // Bit 0 is left clear here: the result 0 shows both that the sync clock cannot set it and that
  // stages 9:1 are emptied again.
  m->twi0_vec_a = 0x3FE;
  pulse(kSyncClk2);
  EXPECT_EQ(m->twi0_vec_a, 0) << "no start while the clear is high";
  // The synchronised samples have clears of their own, nets 10 and 14, apart from those of the
  // flags.
  drive(twi(10), 1);
  EXPECT_EQ(m->twi0_a_fall_sync, 0);
  drive(twi(14), 1);
  EXPECT_EQ(m->twi0_b_fall_sync, 0);
  drive(twi(1), 1);
  EXPECT_EQ(m->twi0_flag_b, 0);
}

TEST_F(TwiPassTest, ClientResetActsWithoutAClockEdgeAndThePresetIsSeparate) {
  // The starting values all differ from the reset values, so each check proves a change; state 8
  // likewise differs from its preset value 1.
  m->twi0_client_bitcnt = 2;
  m->twi0_client_shift = 0x5A;
  m->twi0_client_ff_c = m->twi0_client_ff_d = m->twi0_client_ff_e = 1;
  m->twi0_client_state = 8;
  drive(kClientRst, 1);
  EXPECT_EQ(m->twi0_client_bitcnt, 7);
  EXPECT_EQ(m->twi0_client_shift, 0);
  EXPECT_EQ(m->twi0_client_ff_c | m->twi0_client_ff_d | m->twi0_client_ff_e, 0);
  EXPECT_EQ(m->twi0_client_state, 8) << "the state has its own preset";
  // A next value of 3 would show in the counter if the falling edge of the bit clock got past the
  // reset.
  m->twi0_client_bitcnt_next = 3;
  drive(twi(2), 1);
  drive(twi(2), 0);
  EXPECT_EQ(m->twi0_client_bitcnt, 7) << "held while the reset is high";
  drive(twi(4), 1);
  EXPECT_EQ(m->twi0_client_state, 1);
  drive(twi(8), 1);
  EXPECT_EQ(m->twi0_client_ff_a, 1);
}

TEST_F(TwiPassTest, ClientBitClockTakesTheNextValuesFromBeforeTheEdge) {
  // The bit clock acts on its falling edge, so it is raised first and the next values are put in
  // place while it is high.
  drive(twi(2), 1);
  m->twi0_client_state_next = 2;
  m->twi0_client_bitcnt_next = 5;
  m->twi0_client_load_next = 1;
  m->twi0_client_ff_b_next = 1;
  m->twi0_client_ff_c_next = 1;
  m->twi0_client_ff_d_next = 1;
  m->twi0_client_go = 1;
  // The counter goes from 0 to 5 on the same edge that sets ff_e, so a flop that read the new
  // count would stay 0.
  m->twi0_client_state = 2;  // bit 1 set, bit counter 0: ff_e sets
  m->twi0_client_ff_a = 1;
  drive(twi(2), 0);
  EXPECT_EQ(m->twi0_client_state, 2);
  EXPECT_EQ(m->twi0_client_bitcnt, 5);
  EXPECT_EQ(m->twi0_client_load, 1);
  EXPECT_EQ(m->twi0_client_ff_a, 0);
  EXPECT_EQ(m->twi0_client_ff_b, 1);
  EXPECT_EQ(m->twi0_client_ff_c & m->twi0_client_ff_d, 1);
  EXPECT_EQ(m->twi0_client_ff_e, 1) << "read the bit counter (0) from before the edge";
  pulse(twi(2));
  EXPECT_EQ(m->twi0_client_ff_e, 1) << "counter now 5: kept";
  m->twi0_client_clear = 1;
  // With the count back at 0, the clear is tried against the count that let ff_e set before.
  m->twi0_client_bitcnt = 0;
  pulse(twi(2));
  EXPECT_EQ(m->twi0_client_ff_e, 0) << "the clear wins";
}

TEST_F(TwiPassTest, ShiftRegisterLoadsShiftsOrHoldsByItsControlBit) {
  m->twi0_client_data = 0xC3;
  m->twi0_client_load = 1;
  drive(twi(7), 1);
  drive(twi(7), 0);
  EXPECT_EQ(m->twi0_client_shift, 0) << "control bit 0 clear: held even with the load set";
  m->twi0_client_ctrl = 1;
  pulse(twi(7));
  EXPECT_EQ(m->twi0_client_shift, 0xC3);
  m->twi0_client_load = 0;
  // The shift is to the left with the line entering at bit 0: 0xC3 loses its top bit and becomes
  // 0x86, and the 1 on the line makes it 0x87.
  m->twi0_bus_in_b = 1;  // the data line the shift register takes
  pulse(twi(7));
  EXPECT_EQ(m->twi0_client_shift, 0x87);
}

// The main clock recomposes the status word and the not-acknowledge copy the output reads: the
// test sets the register bits they come from.
TEST_F(TwiPassTest, ClientOutputAndWakeRequest) {
  m->rst_status = 0;
  m->twi0_client_nack = 1;
  // The client output is checked one state bit at a time; with bit 2 set it follows ff_d, giving 0
  // and then 1.
  m->twi0_client_state = 1u << 2;  // term C
  pulse(twi(3));
  EXPECT_EQ(m->twi0_client_out_a, 0);
  m->twi0_client_ff_d = 1;
  pulse(twi(3));
  EXPECT_EQ(m->twi0_client_out_a, 1);
  m->twi0_client_ff_d = 0;
  m->twi0_client_state = 1u << 4;  // term B needs word_b bit 1 clear
  m->twi0_client_dir = 1;
  pulse(twi(3));
  EXPECT_EQ(m->twi0_client_out_a, 1);
  // In this state the output follows the shift register's top bit: 0 while the register is 0, then
  // 1 once it holds 0x80.
  m->twi0_client_state = 1u << 3;  // term A needs word_b bit 1 and shift bit 7 clear
  pulse(twi(3));
  EXPECT_EQ(m->twi0_client_out_a, 0);
  m->twi0_client_shift = 0x80;
  pulse(twi(3));
  EXPECT_EQ(m->twi0_client_out_a, 1);

  // Bit 14 starts set and bit 13 clear, the reverse of the expected result, so the main-clock edge
  // must rewrite both. Bit 0 is set to show that the update leaves the rest of the vector alone.
  m->irq_wake_vec = uint64_t{1} << 14 | 1;
  m->twi0_client_addr_ie = 1;
  m->twi0_client_ff_b = 1;
  settle();
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 14 | 1) << "only on its edges";
  pulse(twi(3));
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 13 | 1);
}

}  // namespace
}  // namespace kelto_a::pass_test
