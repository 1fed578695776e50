// Clock and sleep controller registers of the pass: main-clock selection and lock, the source
// switch's synchronisers, the prescaler's division per code, the oscillator-domain synchronisers
// (from one table), the oscillator settings and the sleep controller.
#include <vector>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Net numbers are a bundle's base plus an offset, the form that drive() and pulse() take. kMain,
// kPresc and kSleep are clocks that the tests pulse; kRstClk is a reset that acts by its level, so
// it is driven high and low instead.
const unsigned kC = net_base::clk_clkctrl;
const unsigned kMain = net_base::clk_main, kRstClk = kC + 34, kPresc = kC + 9, kSleep = kC + 33;

class ClkctrlPassTest : public PassLogicTest {
 protected:
  // Raising and releasing the reset gives each test the reset values it relies on, such as source
  // 0 as the current one and prescaler code 3, which some tests read without a prior write.
  void SetUp() override {
    PassLogicTest::SetUp();
    drive(kRstClk, 1);
    drive(kRstClk, 0);
  }
  // A bus write of `data` at `addr` on one main clock.
  void write(uint16_t addr, uint8_t data, uint8_t type = 0, uint8_t prot = 0, uint8_t attr = 1,
             unsigned clk = kMain) {
    // Select and write enable are high for this one clock only; left high, every later pulse in a
    // test would repeat the write. Registers on another clock need `clk`, as the sleep
    // controller's does.
    m->port_sel = m->port_we = 1;
    m->port_addr = addr;
    m->port_wdata = data;
    m->port_type = type;
    m->port_prot = prot;
    m->port_attr = attr;
    pulse(clk);
    m->port_sel = m->port_we = 0;
  }
};

TEST_F(ClkctrlPassTest, SourceWriteWaitsForTheSwitchAndTheLockStopsProtectedWrites) {
  EXPECT_EQ(m->clkctrl_src_cur, 1);
  EXPECT_EQ(m->clkctrl_src_req_d, 1);
  EXPECT_EQ(m->clkctrl_presc_en, 1);
  EXPECT_EQ(m->clkctrl_presc_div, 3);
  // No source reports running after the reset, so the first main clock raises the busy flag, and
  // the write below must be dropped although it is a protected one.
  pulse(kMain);
  EXPECT_EQ(m->clkctrl_switch_busy, 1) << "source 0 not yet seen running";
  write(0x0060, 0x82, 0, 1);
  EXPECT_EQ(m->clkctrl_main_sel, 0) << "ignored while the switch is busy";

  // The source clocks do not tick in this test, so their running flags are set by hand; the
  // main-clock side sees them only after its two stages.
  m->clkctrl_src_on = 1;
  pulse(kMain);
  pulse(kMain);
  EXPECT_EQ(m->clkctrl_src_on_s2, 1) << "two main-clock stages";
  EXPECT_EQ(m->clkctrl_switch_busy, 0);
  // 0x82 holds selection 2 in its low bits and the clock output enable in bit 7. The request is
  // one-hot, so selection 2 becomes 1 << 2 = 4, and the switch is busy again until source 2 runs.
  write(0x0060, 0x82, 0, 1);
  EXPECT_EQ(m->clkctrl_main_sel, 2);
  EXPECT_EQ(m->clkctrl_clkout_en, 1);
  EXPECT_EQ(m->clkctrl_src_req, 4);
  EXPECT_EQ(m->clkctrl_switch_busy, 1);

  // Back to source 0 once the switch settles on source 2; then locked.
  m->clkctrl_src_ack = 4;
  m->clkctrl_src_on = 4;
  // The first two clocks carry the running flag through its two stages; the current source and the
  // busy flag are checked after the third.
  pulse(kMain);
  pulse(kMain);
  pulse(kMain);
  EXPECT_EQ(m->clkctrl_src_cur, 4);
  EXPECT_EQ(m->clkctrl_switch_busy, 0);
  m->clkctrl_lock_wr = 1;
  write(0x0062, 1);
  m->clkctrl_lock_wr = 0;
  EXPECT_EQ(m->clkctrl_lock, 1);
  // The switch has settled by now, so only the lock can refuse this write. The same data from a
  // type-2 requester then goes through, which shows that the lock leaves the register itself
  // writable.
  write(0x0060, 0x01, 0, 1);
  EXPECT_EQ(m->clkctrl_main_sel, 2) << "a protected write is locked out";
  write(0x0060, 0x01, 2, 0);
  EXPECT_EQ(m->clkctrl_main_sel, 1) << "a type-2 requester is not";

  drive(kRstClk, 1);
  EXPECT_EQ(m->clkctrl_lock | m->clkctrl_main_sel, 0) << "reset by level";
}

TEST_F(ClkctrlPassTest, SourceEnableIsExclusiveAndMovesOneStagePerFallingEdge) {
  struct Case {
    uint8_t on, excl;
  };
  // A source's bit is set when no other source is on. With nothing on all four may start (0xF);
  // with source 2 on only bit 2 stays (0x4); with sources 1 and 2 both on each blocks the other,
  // and both block the rest (0x0).
  for (const Case& c : {Case{0x0, 0xF}, Case{0x4, 0x4}, Case{0x6, 0x0}, Case{0x1, 0x1}}) {
    m->clkctrl_src_on = c.on;
    m->clkctrl_src_excl_wire();
    EXPECT_EQ(m->clkctrl_src_excl, c.excl) << "on " << int(c.on);
  }
  // After reset every enable is off: source 0 (the current one) is the only go bit.
  m->clkctrl_src_on = 0;
  EXPECT_EQ(m->clkctrl_src_go, 1);
  pulse(kC + 36);  // falling edge of clk_src0
  EXPECT_EQ(m->clkctrl_src0_sync, 1);
  EXPECT_EQ(m->clkctrl_src_on, 0) << "second stage not reached";
  pulse(kC + 37);
  EXPECT_EQ(m->clkctrl_src1_sync, 0) << "source 1 has no go bit";
  // The second clock is split into its halves to show which edge counts: the rise leaves the chain
  // at 1, the fall shifts it to 3, and the upper stage is what src_on shows.
  drive(kC + 36, 1);
  EXPECT_EQ(m->clkctrl_src0_sync, 1) << "not on the rising edge";
  drive(kC + 36, 0);
  EXPECT_EQ(m->clkctrl_src0_sync, 3);
  EXPECT_EQ(m->clkctrl_src_on, 1);
  EXPECT_EQ(m->clkctrl_src_excl, 1);
  EXPECT_EQ(m->clkctrl_src0_on_r, 0) << "re-sampled on its own rising net";
  pulse(kC + 10);
  EXPECT_EQ(m->clkctrl_src0_on_r, 1);
  drive(kRstClk, 1);
  EXPECT_EQ(m->clkctrl_src0_sync | m->clkctrl_src_on, 0);
}

// Main clocks per period of the prescaler output with code `code` settled.
class PrescalerTest : public ClkctrlPassTest,
                      public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // 400 clocks hold at least six periods of the longest division tested, 64. Only the distance
  // between the last two rises counts, so the change from the reset code to the new one cannot
  // distort the result.
  int period() {
    std::vector<uint8_t> trace;
    for (int i = 0; i < 400; ++i) {
      pulse(kPresc);
      trace.push_back(m->clkctrl_presc_clk);
    }
    std::vector<int> rises;
    for (std::size_t i = 1; i < trace.size(); ++i)
      if (trace[i] && !trace[i - 1]) rises.push_back(static_cast<int>(i));
    // Too few rises give 0, which matches no divisor in the table, so a stopped output fails the
    // test.
    if (rises.size() < 3) return 0;
    return rises[rises.size() - 1] - rises[rises.size() - 2];
  }
};

TEST_P(PrescalerTest, DividesByTwiceTheTableValuePlusOne) {
  const auto [code, divisor] = GetParam();
  // The code is placed straight into the register, so no bus write flips the request toggle; the
  // test flips it itself to hand the code to the prescaler's side.
  m->clkctrl_presc_div = static_cast<uint8_t>(code);
  m->clkctrl_presc_en = 1;
  m->clkctrl_sw_req_toggle = 1;  // the main-clock side's toggle of an accepted write
  // period() has to run before the two code checks: its clocks are what bring the code into use.
  // The divisor is 2 * (v + 1) for a table value v, so 16 means v = 7 and 6 means v = 2.
  EXPECT_EQ(period(), divisor);
  EXPECT_EQ(m->clkctrl_presc_code, code);
  EXPECT_EQ(m->clkctrl_presc_code_act, code);
}

// Codes 6, 7 and 13 to 15 are listed to pin down that they divide by 64, as code 5 does.
INSTANTIATE_TEST_SUITE_P(Codes, PrescalerTest,
                         ::testing::Values(std::pair{0, 2}, std::pair{3, 16}, std::pair{5, 64},
                                           std::pair{8, 6}, std::pair{9, 10}, std::pair{12, 48},
                                           std::pair{6, 64}, std::pair{7, 64}, std::pair{13, 64},
                                           std::pair{14, 64}, std::pair{15, 64}));

// No toggle is given here, so the prescaler runs on its reset code. The window is a whole number
// of periods, so the count of highs does not depend on the phase it starts in.
TEST_F(ClkctrlPassTest, ResetPrescalerDividesBySixteen) {
  int highs = 0;
  for (int i = 0; i < 64; ++i) {
    pulse(kPresc);
    highs += m->clkctrl_presc_clk;
  }
  EXPECT_EQ(highs, 32) << "half of four periods of 16";
  EXPECT_EQ(m->clkctrl_presc_code_act, 3);
}

// Oscillator-domain synchronisers: kind, clock (falling or rising), asynchronous net, input and
// stages.
struct ChainCase {
  const char* name;
  // A set chain is held at 1 and falls to 0 after release, a release chain is held at 0 and rises
  // to 1, and a data chain is held at 0 and then takes its input.
  char kind;  // 's' set, 'r' release, 'd' data
  unsigned clk;
  bool falling;
  unsigned async;
  // Null for set and release chains; the test dereferences it for data chains only, so a 'd' row
  // must name an input.
  uint8_t Vsim_top::*input;
  uint8_t Vsim_top::*out;
  uint8_t input_one = 1;  // input value that carries a 1 into the chain
};
const unsigned kOscA = kC + 47, kOscB = kC + 48, kSyncD = kC + 23, kSyncE = kC + 24;
const unsigned kSyncF = kC + 30, kOscC = kC + 35;
// Offset 1 of these two bundles is the oscillator's clock; offset 0 is the asynchronous net used
// by the div_sync and st_sync rows.
const unsigned kStartup = net_base::clk_osc_startup + 1, kDiv = net_base::clk_osc_div + 1;
// Five set chains share the net kC + 18 but differ in clock: one request is synchronised
// separately in each oscillator's domain.
const ChainCase kChains[] = {
    {"a_rst", 's', kOscA, false, kC + 18, nullptr, &Vsim_top::clkctrl_osc_a_rst},
    {"div_rst", 's', kDiv, false, kC + 18, nullptr, &Vsim_top::clkctrl_osc_div_rst},
    {"st_rst", 's', kStartup, false, kC + 18, nullptr, &Vsim_top::clkctrl_osc_st_rst},
    {"b_rst", 's', kOscB, false, kC + 18, nullptr, &Vsim_top::clkctrl_osc_b_rst},
    {"b_rst2", 's', kOscB, false, kC + 26, nullptr, &Vsim_top::clkctrl_osc_b_rst2},
    {"d_rst", 's', kSyncD, false, kC + 18, nullptr, &Vsim_top::clkctrl_osc_d_rst},
    {"c_rst", 's', kOscC, false, kC + 17, nullptr, &Vsim_top::clkctrl_osc_c_rst},
    {"a_rel2", 'r', kOscA, false, kC + 21, nullptr, &Vsim_top::clkctrl_osc_a_rel2},
    {"div_rel2", 'r', kDiv, false, kC + 22, nullptr, &Vsim_top::clkctrl_osc_div_rel2},
    {"st_rel2", 'r', kStartup, false, kC + 19, nullptr, &Vsim_top::clkctrl_osc_st_rel2},
    {"b_rel2", 'r', kOscB, false, kC + 28, nullptr, &Vsim_top::clkctrl_osc_b_rel2},
    {"a_sync", 'd', kOscA, true, kC + 20, &Vsim_top::clkctrl_osc_a_in,
     &Vsim_top::clkctrl_osc_a_sync},
    {"div_sync", 'd', kDiv, true, net_base::clk_osc_div, &Vsim_top::clkctrl_osc_div_in,
     &Vsim_top::clkctrl_osc_div_sync},
    {"st_sync", 'd', kStartup, true, net_base::clk_osc_startup, &Vsim_top::clkctrl_osc_st_in,
     &Vsim_top::clkctrl_osc_st_sync},
    {"b_sync", 'd', kOscB, true, kC + 25, &Vsim_top::clkctrl_osc_b_in,
     &Vsim_top::clkctrl_osc_b_sync},
    {"f_sync", 'd', kSyncF, false, net_base::rst_dbg_status, &Vsim_top::clkctrl_grp_req,
     &Vsim_top::clkctrl_osc_f_sync, 0x10},
    {"e_q0", 'd', kSyncE, false, net_base::rst_sys, &Vsim_top::clkctrl_osc3_started,
     &Vsim_top::clkctrl_osc_e_q0},
    {"e_q1", 'd', kSyncE, false, net_base::rst_sys, &Vsim_top::clkctrl_osc_d_sync,
     &Vsim_top::clkctrl_osc_e_q1},
};

class OscChainTest : public PassLogicTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  // One clock of the chain on its active edge.
  void clock(const ChainCase& c) {
    if (c.falling) {
      drive(c.clk, 1);
      drive(c.clk, 0);
    } else {
      pulse(c.clk);
    }
  }
};

TEST_P(OscChainTest, HeldByLevelThenOneStagePerClock) {
  const ChainCase& c = GetParam();
  uint8_t& out = (*m).*c.out;
  const uint8_t held = c.kind == 's' ? 1 : 0;
  if (c.kind == 'd') (*m).*c.input = c.input_one;
  // Starting from the opposite of the held value makes the effect of the level visible. A set
  // chain goes from 0 to 1 when the net rises, stays 1 through the first clock after release, and
  // reaches 0 on the second.
  out = held ^ 1u;
  drive(c.async, 1);
  EXPECT_EQ(out, held) << "by level, without a clock";
  clock(c);
  EXPECT_EQ(out, held) << "held while the net is high";
  drive(c.async, 0);
  clock(c);
  EXPECT_EQ(out, held) << "one stage per clock";
  clock(c);
  EXPECT_EQ(out, held ^ 1u);
}

INSTANTIATE_TEST_SUITE_P(Chains, OscChainTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ClkctrlPassTest, DataChainOfOscillatorAIgnoresTheRisingEdge) {
  m->clkctrl_osc_a_in = 1;
  drive(kOscA, 1);
  // Driving the net high again makes no edge, so a steady high level must not load the stage
  // either.
  drive(kOscA, 1);
  EXPECT_EQ(m->clkctrl_osc_a_sync_s1, 0);
  drive(kOscA, 0);
  EXPECT_EQ(m->clkctrl_osc_a_sync_s1, 1);
}

TEST_F(ClkctrlPassTest, OscillatorAStartupGateIsReadyOnTheFourthEdgeAndDownOnTheThird) {
  drive(kC + 21, 1);  // clk_clkctrl_grp0 holds the release chain, which would drop the request
  drive(kC + 20, 1);  // clkctrl_osc0_rst
  EXPECT_EQ(m->clkctrl_osc_a_first, 1);
  drive(kC + 20, 0);
  // Five oscillator edges; the ready flag and the first flag after each.
  const auto edges = [this](std::vector<int>& first, std::vector<int>& ready) {
    first.clear();
    ready.clear();
    for (int i = 0; i < 5; ++i) {
      pulse(kOscA);
      first.push_back(m->clkctrl_osc_a_first);
      ready.push_back(m->clkctrl_osc_a_ready);
    }
  };
  std::vector<int> ready, first;
  edges(first, ready);
  // req rises on clock 1, req_d on clock 2, first drops on clock 3, ready on clock 4.
  EXPECT_EQ(first, (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(ready, (std::vector<int>{0, 0, 0, 1, 1}));
  // Run condition false (0x0073 bit 0): req falls on clock 1, req_d on clock 2, ready on clock 3.
  m->clkctrl_osc73_b0 = 1;
  // The way down is one clock shorter than the way up: the fall of req_d clears ready and sets the
  // first flag on the same clock, while on the way up ready comes one clock after the first flag
  // drops.
  edges(first, ready);
  EXPECT_EQ(ready, (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(first, (std::vector<int>{0, 0, 1, 1, 1}));
  // Back to true: ready again on the fourth edge, as after the reset.
  m->clkctrl_osc73_b0 = 0;
  edges(first, ready);
  EXPECT_EQ(ready, (std::vector<int>{0, 0, 0, 1, 1}));
  drive(kC + 20, 1);
  EXPECT_EQ(m->clkctrl_osc_a_ready, 0) << "the reset clears it at once";
  EXPECT_EQ(m->clkctrl_osc_a_first, 1);
}

TEST_F(ClkctrlPassTest, OscillatorSettingsKeepTheirResetDomains) {
  drive(net_base::rst_dbg_status, 1);
  drive(net_base::rst_dbg_status, 0);
  // osc_settings packs several registers: bits 3:0 and bit 4 come from bits 3:0 and 7 of 0x0075,
  // bits 11:6 from 0x0079, and bits 13 and 14 from bits 1 and 7 of 0x007D. Writing 0x85 thus gives
  // 5 and 1, and 0x87 gives 3 at bit 13.
  EXPECT_EQ(m->osc_settings & 0xF, 2);
  EXPECT_EQ((m->osc_settings >> 6) & 0x3F, 0x18);
  write(0x0075, 0x85);
  write(0x007D, 0x87);
  write(0x0079, 0x3F);
  EXPECT_EQ((m->osc_settings >> 6) & 0x3F, 0x18) << "0x0079 needs type 2 or a protected write";
  write(0x0079, 0x3F, 2);
  EXPECT_EQ(m->osc_settings & 0xF, 5);
  EXPECT_EQ((m->osc_settings >> 4) & 1, 1);
  EXPECT_EQ((m->osc_settings >> 6) & 0x3F, 0x3F);
  EXPECT_EQ(m->clkctrl_osc7d_b0 & m->clkctrl_osc7d_b2, 1);
  EXPECT_EQ(m->osc_settings >> 13, 3);
  write(0x0073, 0x07, 0, 0, 0);
  EXPECT_EQ(m->clkctrl_osc73_b0, 0) << "needs the attribute bit";
  // The system reset clears the fields of 0x007D, while those of 0x0075 and 0x0079 keep the
  // written values; the mask 0x1FFF below leaves out bits 13 and 14, already checked as cleared.
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->clkctrl_osc7d_b0 | m->clkctrl_osc7d_b2, 0);
  EXPECT_EQ(m->osc_settings >> 13, 0);
  EXPECT_EQ(m->osc_settings & 0x1FFF, 5 | 1 << 4 | 0x3F << 6) << "0x0075 and 0x0079 survive";
}

TEST_F(ClkctrlPassTest, SleepControllerTakesItsStateAndLatchesTheSleepRequest) {
  // The register is clocked by the sleep controller's own net, not the main clock. Data 0x05 is
  // the enable in bit 0 and mode 5 >> 1 = 2 above it.
  write(0x0050, 0x05, 0, 0, 0, kSleep);
  EXPECT_EQ(m->sleepctrl_enable, 1);
  EXPECT_EQ(m->sleepctrl_mode, 2);
  m->sleepctrl_level_next = 1;
  m->sleepctrl_mode_next = 4;
  m->i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state = 3;
  m->irq_nmi_line = 1;  // a non-maskable request: the interrupt controller's interrupt-seen term
  pulse(kSleep);
  EXPECT_EQ(m->sleepctrl_set_req, 1);
  EXPECT_EQ(m->sleepctrl_sleep_req, 0) << "out_a b0 was 0 before the edge";
  EXPECT_EQ(m->sleepctrl_out_a, 1);
  EXPECT_EQ(m->sleepctrl_out_b, 4);
  EXPECT_EQ(m->sleepctrl_fsm_state, 3);
  // The sleep request needs out_a bit 0 as it was before the edge. The first clock only sets that
  // bit, so the request follows on the second.
  pulse(kSleep);
  EXPECT_EQ(m->sleepctrl_sleep_req, 1);
  // Bit 7 of the reset status acts on the next clock: the state goes to 0 although the next-state
  // input still says 3. The system reset below needs no clock to clear the outputs.
  m->rst_status = 0x80;
  pulse(kSleep);
  EXPECT_EQ(m->sleepctrl_fsm_state, 0);
  EXPECT_EQ(m->sleepctrl_enable, 0);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->sleepctrl_out_a | m->sleepctrl_out_b | m->sleepctrl_sleep_req, 0);
}

}  // namespace
}  // namespace kelto_a::pass_test
