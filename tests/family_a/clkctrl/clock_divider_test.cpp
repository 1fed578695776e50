// The clock divider of register 0x006E: the source that bits 2:0 select, and on the whole chip
// model the ripple counter that divides it by 2^d for d = bits 6:4.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/whole_chip.h"

namespace kelto_a {
namespace {

// Source codes 0 to 7, each with the one input that must reach the output (exponent 0): the event
// line of user 24 for code 1, oscillator clocks 4, 1, 0, 2, 3 for codes 2 to 6, nothing for 0 and 7.
TEST(ClockDividerSource, EachCodeFollowsItsOwnInputOnly) {
  struct Case {
    uint8_t code;
    int osc;      // clkctrl_osc_on bit that is the source, -1 for none
    bool event;   // the event line of user 24 is the source
  };
  const Case cases[] = {{0, -1, false}, {1, -1, true}, {2, 4, false}, {3, 1, false},
                        {4, 0, false},  {5, 2, false}, {6, 3, false}, {7, -1, false}};
  auto m = std::make_unique<Vsim_top>("TOP");
  m->eval();
  m->sys_reset_hold = 0;
  m->rst_status = 0;
  m->clkctrl_ripple_b = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    m->clkctrl_osc_cal = c.code;
    // Every other input high: the output follows only the selected one.
    for (unsigned k = 0; k < 5; ++k) {
      m->clkctrl_osc_on = static_cast<uint8_t>(c.osc >= 0 ? 0x1Fu & ~(1u << c.osc) : 0x1Fu);
      m->event_sys_user_in = c.event ? 0 : 1u << 24;
      m->clkctrl_aux_divider();
      EXPECT_EQ(m->clkctrl_div_out, 0u) << "selected input low";
      if (c.osc >= 0) m->clkctrl_osc_on = 0x1F;
      if (c.event) m->event_sys_user_in = 1u << 24;
      m->clkctrl_aux_divider();
      EXPECT_EQ(m->clkctrl_div_out, c.osc >= 0 || c.event ? 1u : 0u) << "selected input high";
    }
  }
  // While the debug port holds the chip in reset the undivided output is 0 and every stage clock
  // is the main clock.
  m->clkctrl_osc_cal = 4;
  m->clkctrl_osc_on = 1;
  m->sys_reset_hold = 1;
  m->clk_main = 1;
  m->clkctrl_aux_divider();
  EXPECT_EQ(m->clkctrl_div_out, 0u);
  for (unsigned k = 0; k < 7; ++k) EXPECT_EQ(m->clk_clkctrl[net::clk_ripple_b0 + k], 1u) << "stage " << k;
  m->clk_main = 0;
  m->clkctrl_aux_divider();
  for (unsigned k = 0; k < 7; ++k) EXPECT_EQ(m->clk_clkctrl[net::clk_ripple_b0 + k], 0u) << "stage " << k;
}

// The whole chip out of reset, main clock on oscillator 0: rising edges of the divided output per
// rising edges of oscillator 0's running clock.
class ClockDividerChip : public ::testing::Test {
 protected:
  void SetUp() override {
    m = whole_chip::modelInPowerOnReset();
    m->sim_reset_req = 0;
    for (int k = 0; k < 100000 && (m->rst_status >> 5 & 1u); ++k) toggle();
    ASSERT_EQ(m->rst_status >> 5 & 1u, 0u) << "out of reset";
  }
  void toggle() {
    m->sim_clk_in ^= 1u;
    m->eval();
  }
  // Rising edges of the output over `source_rises` rising edges of oscillator 0's clock.
  unsigned outputRises(unsigned source_rises) {
    unsigned src = 0, out = 0;
    uint8_t src_prev = m->clkctrl_osc_on & 1u, out_prev = m->clkctrl_div_out;
    while (src < source_rises) {
      toggle();
      const uint8_t s = m->clkctrl_osc_on & 1u, o = m->clkctrl_div_out & 1u;
      src += s && !src_prev;
      out += o && !out_prev;
      src_prev = s;
      out_prev = o;
    }
    return out;
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(ClockDividerChip, OutputRunsAtTheSourceOverTwoToTheD) {
  struct Case {
    uint8_t reg;
    unsigned per_1024;  // output rises per 1,024 source rises
  };
  // 0x34: oscillator 0 over 8; 0x04 the source itself; 0x74 over 128; 0x07 and 0x00 no source.
  const Case cases[] = {{0x34, 128}, {0x04, 1024}, {0x14, 512}, {0x74, 8}, {0x07, 0}, {0x00, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reg));
    m->clkctrl_osc_cal = c.reg;
    outputRises(16);  // the counter takes the new setting
    const unsigned got = outputRises(1024);
    EXPECT_NEAR(got, c.per_1024, 1.0);
    if (c.per_1024 == 0) {
      EXPECT_EQ(m->clkctrl_div_out, 0u) << "stays 0";
    }
  }
}

}  // namespace
}  // namespace kelto_a
