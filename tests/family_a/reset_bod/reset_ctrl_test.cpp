// The reset controller's combinational side: the status word from its synchronisers and under the
// debug port's reset hold, the external reset's enables, the cause flags, and the clock-input mask
// of the host's clock generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

// Each test drives the model's nets by hand and calls single combinational routines, then reads
// their results, with no eval() of the whole chip. A fresh model is built for every test. Within a
// test, whatever was written stays until it is written again, so later steps build on earlier ones
// and their order matters.
class ResetCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(ResetCtrlTest, StatusWordTakesEachSynchroniserAndTheTwoRequests) {
  struct Case {
    // A pointer to a two-stage array member, so that one loop can drive every synchroniser; index
    // 1 is the stage that reaches the status word.
    uint8_t (Vsim_top::*sync)[2];
    unsigned bit;
  };
  // Bits 7, 10 and 11 are absent because they do not come from these synchronisers; the steps
  // after the loop drive them.
  const Case cases[] = {{&Vsim_top::reset_ctrl_sync_e, 0}, {&Vsim_top::reset_ctrl_sync_f, 1},
                        {&Vsim_top::reset_ctrl_sync_g, 2}, {&Vsim_top::reset_ctrl_sync_h, 3},
                        {&Vsim_top::reset_ctrl_sync_i, 4}, {&Vsim_top::reset_ctrl_sync_b, 5},
                        {&Vsim_top::reset_ctrl_sync_c, 6}, {&Vsim_top::reset_ctrl_sync_d, 8},
                        {&Vsim_top::reset_ctrl_sync_a, 9}};
  for (const Case& c : cases) {
    ((*m).*c.sync)[1] = 1;
    m->reset_status_word();
    EXPECT_EQ(m->rst_status, 1u << c.bit) << c.bit;
    ((*m).*c.sync)[1] = 0;
    ((*m).*c.sync)[0] = 1;  // the first stage is not the output
    m->reset_status_word();
    EXPECT_EQ(m->rst_status, 0u) << c.bit;
    ((*m).*c.sync)[0] = 0;
  }
  m->sm_rst_b8_q = 1;
  m->reset_status_word();
  EXPECT_EQ(m->rst_status, 0x080u) << "peripheral reset held one more main clock";
  m->sm_rst_b8_q = 0;
  m->reset_ctrl_req_b = 1;
  m->reset_status_word();
  EXPECT_EQ(m->rst_status, 0x400u);
  m->reset_ctrl_req_a = 1;
  m->reset_status_word();
  // The earlier request is still set, so 0x400 and 0x800 add up to 0xC00.
  EXPECT_EQ(m->rst_status, 0xC00u);
}

TEST_F(ResetCtrlTest, UnderTheResetHoldEveryBitButSevenFollowsTheTypeOneRequest) {
  m->sys_reset_hold = 1;
  m->reset_ctrl_sync_d[1] = 1;  // ignored under the hold
  for (uint8_t req : {0, 1, 2, 4}) {
    for (uint8_t b7 : {0, 1}) {
      m->sim_reset_req = req;
      m->sm_rst_b8_q = b7;
      m->reset_status_word();
      // 0xF7F is the twelve-bit word without bit 7. Request 4 with b7 set therefore gives 0xFFF,
      // while requests 1 and 2 leave the other bits at 0.
      const uint16_t expected = static_cast<uint16_t>((req & 4u ? 0xF7Fu : 0u) | (b7 ? 0x080u : 0u));
      EXPECT_EQ(m->rst_status, expected) << int(req) << " " << int(b7);
    }
  }
}

TEST_F(ResetCtrlTest, ExternalResetNeedsBothEnablesAndStopsTheOscillatorInputs) {
  m->sim_reset_req = 4;
  m->clkctrl_clk0_req_a = m->clkctrl_clk2_req_a = m->clkctrl_clk3_req_a = 1;
  for (uint8_t enable42 : {0, 1}) {
    for (uint8_t fuse : {0, 1}) {
      m->reset_ctrl_0042_b1 = enable42;
      m->sys_cfg_reg5_b3 = fuse;
      // Cleared before each pass so that the flag read below can only have been set by this
      // combination of enables.
      m->reset_ctrl_cause_b2 = 0;
      m->reset_ctrl_requests();
      const bool on = enable42 && fuse;
      EXPECT_EQ((m->reset_ctrl_src_req >> 2) & 1u, on ? 1u : 0u);
      EXPECT_EQ(m->reset_ctrl_cause_b2, on ? 1 : 0);
      EXPECT_EQ(m->reset_ctrl_any_req, on ? 1 : 0);
      EXPECT_EQ(m->sim_clk_enable, on ? 0u : 0x0Du) << "inputs 0, 2 and 3 stop while it lasts";
    }
  }
}

TEST_F(ResetCtrlTest, ClockInputFourRunsWhileItsOscillatorIsRequested) {
  m->clkctrl_clk0_req_a = 1;
  m->reset_ctrl_requests();
  EXPECT_EQ(m->sim_clk_enable, 0x01u);
  m->clkctrl_grp_req = 0x10;  // oscillator 4 requested too
  m->reset_ctrl_requests();
  EXPECT_EQ(m->sim_clk_enable, 0x11u) << "input 4 keeps running beside input 0";
  m->rst_status = 0x400;  // a reset holds the inputs of oscillators 0, 3 and 4 off
  m->reset_ctrl_requests();
  // The mask 0x19 picks inputs 0, 3 and 4; input 2 is left out of this check.
  EXPECT_EQ(m->sim_clk_enable & 0x19u, 0u);
}

TEST_F(ResetCtrlTest, CauseFlagsSetBeforeClearAndFlagZeroClearsOnlyByItsMask) {
  m->sim_reset_req = 1;
  m->reset_ctrl_powerup_request();
  // Set beforehand so that the expected 0x01 proves a clear, not just a flag that was never set.
  m->reset_ctrl_cause_b3 = 1;
  m->reset_ctrl_requests();
  EXPECT_EQ(m->reset_ctrl_cause, 0x01u) << "power-up sets flag 0 and clears the others";
  m->sim_reset_req = 0;
  m->reset_ctrl_powerup_request();
  m->reset_ctrl_req_a_d = m->reset_ctrl_req_a;
  m->reset_ctrl_requests();
  EXPECT_EQ(m->reset_ctrl_req_a, 0);
  m->reset_ctrl_swrst = 1;
  m->reset_ctrl_requests();
  // Flag 0 survives from the power-up step, hence 0x11 and not 0x10.
  EXPECT_EQ(m->reset_ctrl_cause, 0x11u) << "software reset: flag 4";
  EXPECT_EQ(m->reset_ctrl_any_req, 1);
  m->reset_ctrl_swrst = 0;
  m->reset_ctrl_cause_clr = 0x3F;  // write-one-to-clear mask of every flag
  m->reset_ctrl_cause_set = 0x10;  // while flag 4 is set again in the same pass
  m->reset_ctrl_requests();
  EXPECT_EQ(m->reset_ctrl_cause, 0x10u) << "a set beats a clear; flag 0 cleared by its mask";
  m->sys_reset_hold = 1;
  m->reset_ctrl_cause_hold_val = 1;
  // The clear mask 0x3F is still applied from the step before, yet all six flags read 1 under the
  // hold.
  m->reset_ctrl_requests();
  EXPECT_EQ(m->reset_ctrl_cause, 0x3Fu);
}

}  // namespace
}  // namespace kelto_a
