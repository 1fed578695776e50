// Reset controller and brown-out/reference registers of the pass: the nine reset-source
// synchronisers (from one table), the watchdog-run bit, the brown-out event flops and synchroniser,
// and the reference levels.
#include <utility>

#include "family_a/dbus/periph_slot.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Reset source: its stages, its clock and its asynchronous input (clk_clkctrl nets 0 to 8 are
// reset_ctrl_src_b9, b8, b5, b6, b0, b1, b2, b3, b4; clk_reset_ctrl nets 0 and 2 to 6 are
// clk_rst_a, clk_rst_b0..b4).
struct Source {
  char name;
  // A pointer to member lets one test body reach the two stages of whichever source it is given:
  // index 0 falls at the first clock after the input drops, index 1, the output, at the second.
  uint8_t (Vsim_top::*stages)[2];
  unsigned clk, input;
};
// The input numbers do not follow the letters: 'b' listens to clk_clkctrl net 2, which is
// reset_ctrl_src_b5, while 'd' listens to net 1, reset_ctrl_src_b8. Sources b, c and d share
// clk_main; the other six each have a clock of their own.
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

// With the input high both stages are forced to 1. Once it falls, a 0 shifts through: the stages
// go 1,1 to 0,1 at the first clock and the output reaches 0 at the second.
TEST_P(ResetSourcePassTest, OutputStaysHighForTwoClocksAfterTheInputFalls) {
  const Source& s = GetParam();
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
  pulse(s.clk);
  EXPECT_EQ(stages[1], 0);
  for (const Source& o : kSources) {
    // Sources on the tested source's clock are skipped along with the source itself, so for 'b'
    // the loop also passes over 'c' and 'd'. The others must still read 0, which shows that the
    // input and clock reached no other pair.
    if (o.name == s.name || o.clk == s.clk) continue;
    EXPECT_EQ(((*m).*o.stages)[1], 0) << "source " << o.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, ResetSourcePassTest, ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           // The suffix must be unique for each source, since googletest rejects
                           // duplicate parameter names; 'a' gives rst_in_a.
                           return std::string("rst_in_") + info.param.name;
                         });

using ResetBodPassTest = PassLogicTest;

// Event b is caught first and event a later, so that clearing b can be seen to leave bod_evt at 1.
// Only when the second clear rises does the combined event drop.
TEST_F(ResetBodPassTest, BrownOutEventsAreCaughtClearedByLevelAndSynchronised) {
  const unsigned a_clk = net_base::clk_bod_vref + 1, a_clr = a_clk + 1, b_clk = a_clk + 2, b_clr = a_clk + 3;
  pulse(b_clk);
  EXPECT_EQ(m->bod_evt_b, 1);
  EXPECT_EQ(m->bod_evt, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->bod_evt_s1, 1);
  EXPECT_EQ(m->bod_evt_s2, 0) << "one stage per main clock";
  pulse(a_clk);
  drive(b_clr, 1);
  EXPECT_EQ(m->bod_evt_b, 0);
  EXPECT_EQ(m->bod_evt, 1) << "event a still caught";
  drive(a_clr, 1);
  EXPECT_EQ(m->bod_evt, 0);
  pulse(a_clk);
  EXPECT_EQ(m->bod_evt_a, 0) << "held while its clear is high";
  pulse(net_base::clk_main);
  // The first stage took the event before the clears rose, so it still moves on to the second
  // stage although bod_evt is already 0. A clear does not recall an event that has entered the
  // synchroniser.
  EXPECT_EQ(m->bod_evt_s2, 1);
  drive(net_base::rst_sys, 1);
  // The system reset empties both stages by level; no main clock is pulsed here.
  EXPECT_EQ(m->bod_evt_s1 | m->bod_evt_s2, 0);
}

// The register values 5 and 7 are chosen to differ from each other and from the fixed level 2, so
// a swapped or ungated level would show.
TEST_F(ResetBodPassTest, ReferenceLevelsReadTwoWithoutTheFuseEnable) {
  m->vref_ac_level_reg = 5;
  m->vref_adc_level_reg = 7;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->vref_ac_level, 2);
  EXPECT_EQ(m->vref_adc_level, 2);
  m->sys_cfg_vref_sel_en = 1;
  settle();
  EXPECT_EQ(m->vref_ac_level, 2) << "only on its clocks";
  // The levels load on this net as well as on clk_main, and with the enable set they now take 5
  // and 7.
  pulse(net_base::clk_sys_cfg + 1);
  EXPECT_EQ(m->vref_ac_level, 5);
  EXPECT_EQ(m->vref_adc_level, 7);
}

TEST_F(ResetBodPassTest, WatchdogRunNeedsAPeriodAndTheSynchronisedEnable) {
  // A time-out in state 0 (period field 1, counter at 7) requests the reset; its synchroniser holds it.
  m->wdt_ctrl_w = 0x01;
  m->wdt_presc = 7;
  m->wdt_enable_sync = 1;
  // Only the low four bits count as a period: 0xF0 has its upper bits set, yet 0xF0 & 0x0F is 0
  // and the run bit stays 0 in spite of the enable.
  m->wdt_period_ctrl = 0xF0;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 0) << "period bits 3:0 zero";
  m->wdt_period_ctrl = 0x01;
  // The run bit is worked out anew on several nets. This test uses a different one for each of its
  // three checks, so dropping any of them from the bit's triggers would fail here.
  pulse(net_base::clk_wdt + 1);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 1);
  m->wdt_enable_sync = 0;
  pulse(net_base::clk_isynt_misc + 0);
  EXPECT_EQ(m->reset_ctrl_wdt_run, 0);
}


// Registers written through the reset controller's and brown-out module's ports.
class ResetRegsPassTest : public PassLogicTest {
 protected:
  // attr bit 0: the write's qualifier that the brown-out module's registers need.
  void write(uint16_t addr, uint8_t data, unsigned clk, uint8_t prot = 0, uint8_t type = 0,
             uint8_t attr = 1) {
    // The caller names the clock because the registers sit on different nets: 0x0041 and the
    // brown-out registers are written on clk_main, 0x0040 and 0x0042 on clk_reset_ctrl + 1.
    m->port_sel = m->port_we = 1;
    m->port_addr = addr;
    m->port_wdata = data;
    m->port_prot = prot;
    m->port_type = type;
    m->port_attr = attr;
    pulse(clk);
    // Select and write enable drop after the pulse so that a later clock does not repeat the
    // write; the software reset test relies on this when it expects the bit to fall at the next
    // main clock. The address, data and qualifiers keep their last values.
    m->port_sel = m->port_we = 0;
  }
};

TEST_F(ResetRegsPassTest, SoftwareResetNeedsProtectionAndLastsOneMainClock) {
  write(0x0041, 0x01, net_base::clk_main);
  EXPECT_EQ(m->reset_ctrl_swrst, 0);
  write(0x0041, 0x01, net_base::clk_main, 1);
  EXPECT_EQ(m->reset_ctrl_swrst, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->reset_ctrl_swrst, 0);
  write(0x0041, 0x01, net_base::clk_main, 1);
  // The request is set again first, then cleared by the level of this net without a main-clock
  // pulse.
  drive(net_base::clk_isynt_misc + 0, 1);
  EXPECT_EQ(m->reset_ctrl_swrst, 0) << "cleared by rst_swrst_clr";
}

TEST_F(ResetRegsPassTest, CauseMasksAndRegister0042) {
  const unsigned regs = net_base::clk_reset_ctrl + 1;
  drive(net_base::rst_sys, 1);
  drive(net_base::rst_sys, 0);
  EXPECT_EQ(m->reset_ctrl_0042, 1);
  m->reset_ctrl_0042_wr_b0 = 1;
  write(0x0042, 0x06, regs);
  EXPECT_EQ(m->reset_ctrl_0042, 1) << "writing 0 to b0 leaves it";
  EXPECT_EQ(m->reset_ctrl_0042_b1 & m->reset_ctrl_0042_b2, 1);
  // Bit 0 is cleared by writing 1 to it, the opposite of bits 1 and 2, which took the ones of 0x06
  // directly.
  write(0x0042, 0x01, regs);
  EXPECT_EQ(m->reset_ctrl_0042, 0);
  drive(net_base::clk_sys_cfg + 1, 1);
  EXPECT_EQ(m->reset_ctrl_0042_b1 | m->reset_ctrl_0042_b2, 0);
  m->reset_ctrl_0042_wr_b0 = 0;

  write(0x0040, 0x05, regs);
  EXPECT_EQ(m->reset_ctrl_cause_clr, 0) << "no write of 0x0040 in the block's slot";
  // The helper drives only the port signals, so the block's bus slot has to be filled separately
  // before a write of 0x0040 takes effect.
  bus_slot::put(m->bus_periph_word, blk::reset_ctrl, {0x0040, 0x05});
  write(0x0040, 0x05, regs);
  EXPECT_EQ(m->reset_ctrl_cause_set, 0);
  EXPECT_EQ(m->reset_ctrl_cause_clr, 0x05) << "software clears by writing ones";
  // Type 2 makes the data the new flag value: ones go to the set mask and the rest of the six bits
  // to the clear mask, 0x3F & ~0x05 = 0x3A.
  write(0x0040, 0x05, regs, 0, 2);
  EXPECT_EQ(m->reset_ctrl_cause_set, 0x05);
  EXPECT_EQ(m->reset_ctrl_cause_clr, 0x3A) << "the debugger writes the flags";
}

// Two values must be present together at the clock: dbg_port_wide at 8 alone leaves the hold at 0,
// and nvmctrl_reg_a at 10 completes the condition. Removing one afterwards does not release the
// hold.
TEST_F(ResetRegsPassTest, ResetHoldNeedsTheKeyAndIsClearedOnlyByItsReset) {
  const unsigned hold_n = net_base::clk_isynt_misc + 3;
  drive(hold_n, 1);
  m->dbg_port_wide = 8;
  pulse(net_base::clk_dbg_ctrl);
  EXPECT_EQ(m->sys_reset_hold, 0);
  m->nvmctrl_reg_a = 10;
  pulse(net_base::clk_dbg_ctrl);
  EXPECT_EQ(m->sys_reset_hold, 1);
  m->dbg_port_wide = 0;
  pulse(net_base::clk_dbg_ctrl);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->sys_reset_hold, 1) << "stays until its own reset falls";
  // The hold's reset is active low, which is why the test raises it at the start and lowers it
  // here to clear the bit without a clock.
  drive(hold_n, 0);
  EXPECT_EQ(m->sys_reset_hold, 0);
}

TEST_F(ResetRegsPassTest, DebugResetChainIsForcedByResetStatusBit10) {
  const unsigned clk = net_base::clk_reset_ctrl + 0;
  m->rst_status = 1u << 10;
  // Bit 10 puts both stages at 1 without a pulse of the chain's own clock; after it is gone, two
  // such clocks are needed to bring the second stage back to 0.
  pulse(net_base::rst_dbg_status);
  EXPECT_EQ(m->reset_ctrl_dbg_sync1 & m->reset_ctrl_dbg_sync2, 1);
  m->rst_status = 0;
  pulse(clk);
  EXPECT_EQ(m->reset_ctrl_dbg_sync1, 0);
  EXPECT_EQ(m->reset_ctrl_dbg_sync2, 1);
  pulse(clk);
  EXPECT_EQ(m->reset_ctrl_dbg_sync2, 0);
}

TEST_F(ResetRegsPassTest, BrownOutRegistersKeepRstSysAndReinitialiseOnTheConfigurationClock) {
  const unsigned main = net_base::clk_main, cfg_b = net_base::clk_sys_cfg + 1;
  drive(cfg_b, 1);
  drive(cfg_b, 0);
  EXPECT_EQ(m->bod_reg2, 4);
  EXPECT_EQ(m->bod_aux1, 0x3E);
  EXPECT_EQ(m->bod_aux2, 0x10);
  write(0x0081, 0xFF, main);
  write(0x0091, 0x05, main);
  // The level field keeps bits 2:0 of the data, so 0xFF reads back as 7.
  EXPECT_EQ(m->bod_level, 7);
  EXPECT_EQ(m->bod_aux1_copy, 5);
  drive(net_base::rst_sys, 1);
  pulse(main);
  EXPECT_EQ(m->bod_level, 7) << "survives rst_sys";
  drive(net_base::rst_sys, 0);

  write(0x0084, 0x80, main);
  EXPECT_EQ(m->bod_reg4_b7, 1);
  write(0x0080, 0x04, main);
  EXPECT_EQ(m->bod_reg4_b7, 0) << "writing 0x0080 clears 0x0084 b7";
  EXPECT_EQ(m->bod_off, 1) << "bod_active_mode is 0";
  // bod_off falls only with both conditions met: the same data 0x04 left it at 1 while
  // bod_active_mode was 0, and data 0x00 raises it again although the mode is 1.
  m->bod_active_mode = 1;
  write(0x0080, 0x04, main);
  EXPECT_EQ(m->bod_off, 0);
  write(0x0080, 0x00, main);
  EXPECT_EQ(m->bod_off, 1);
  m->rst_status = 0x80;
  write(0x0081, 0x01, main);
  EXPECT_EQ(m->bod_level, 7) << "held while reset status b7 is set";
  drive(net_base::clk_bod_vref + 0, 1);
  EXPECT_EQ(m->bod_reg4_b7, 1) << "set by level";
}

TEST_F(ResetRegsPassTest, ConfigurationDefaultRegistersTakeOnlyTheirBitsAndOnlyWithTheQualifier) {
  const unsigned main = net_base::clk_main, cfg_b = net_base::clk_sys_cfg + 1;
  struct Case {
    const char* name;
    uint8_t attr, type, rst7;
    uint8_t level, reg2, aux1, aux2, b7;  // 0x0081, 0x0082, 0x0091, 0x0092, 0x0084 bit 7 after
  };
  // Each register is written with 0x7F, so the first row shows the masks: 0x7F & 0x07 = 0x07 and
  // 0x7F & 0x1F = 0x1F, with bit 7 of 0x0084 written to 0. The other rows expect the configuration
  // reset's values unchanged.
  const Case cases[] = {
      {"with the qualifier: the register's bits only", 1, 0, 0, 0x07, 0x07, 0x7F, 0x1F, 0},
      {"without it nothing changes", 0, 0, 0, 0x00, 0x04, 0x3E, 0x10, 1},
      {"without it the debug port changes nothing either", 0, 2, 0, 0x00, 0x04, 0x3E, 0x10, 1},
      {"the peripheral reset keeps every value", 1, 0, 1, 0x00, 0x04, 0x3E, 0x10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->rst_status = 0;
    // The configuration reset, and the reference clock the network forms from it.
    for (uint8_t level : {1, 0}) {
      // The net is set directly, because bod_vref_clock() has to form the reference clock from it
      // before settle() evaluates the registers.
      nets()[cfg_b] = level;
      m->bod_vref_clock();
      settle();
    }
    ASSERT_EQ(m->bod_reg4_b7, 1) << "set by the configuration reset";
    m->rst_status = static_cast<uint16_t>(c.rst7 << 7);
    // 0x0080 is left out on purpose of the check: a write there clears bit 7 of 0x0084 by itself
    // and would hide whether the write of 0x0084 was taken.
    for (uint16_t addr : {0x0081, 0x0082, 0x0091, 0x0092, 0x0084})
      write(addr, 0x7F, main, 0, c.type, c.attr);
    EXPECT_EQ(m->bod_level, c.level);
    EXPECT_EQ(m->bod_reg2, c.reg2);
    EXPECT_EQ(m->bod_aux1, c.aux1);
    EXPECT_EQ(m->bod_aux2, c.aux2);
    EXPECT_EQ(m->bod_reg4_b7, c.b7);
  }
}

TEST_F(ResetRegsPassTest, Bit7ClearsOnAnyWriteOfTheModesAndIsSetAgainByAResetWhileTheDetectorIsOff) {
  const unsigned main = net_base::clk_main;
  m->rst_status = 0;
  write(0x0084, 0x80, main);
  m->bod_active_mode = m->bod_active_mode_next = 1;
  write(0x0080, 0x05, main);  // the same modes again
  EXPECT_EQ(m->bod_reg4_b7, 0);
  EXPECT_EQ(m->bod_off, 0);
  // The reference clock is formed from the system reset and the pre-edge off flag.
  for (const auto& [mode_data, set] : {std::pair<uint8_t, uint8_t>{0x05, 0}, {0x01, 1}}) {
    // This write both sets the off flag and clears bit 7, so it must come before the reset. With
    // 0x05 the detector stays on and bit 7 remains 0; with 0x01 it is off and the reset sets the
    // bit.
    write(0x0080, mode_data, main);
    drive(net_base::rst_sys, 1);
    m->bod_vref_clock();
    settle();
    EXPECT_EQ(m->bod_reg4_b7, set) << "modes 0x" << std::hex << int(mode_data);
    drive(net_base::rst_sys, 0);
    // Forming the clock again with the reset low lets the next round produce a new rising edge.
    m->bod_vref_clock();
    settle();
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
