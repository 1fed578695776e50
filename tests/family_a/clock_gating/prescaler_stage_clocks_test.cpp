// The stage clocks of the three oscillator prescalers with the change key on: stage 0 the inverted
// source, stage k + 1 the inverted count bit k; counter a's stages from a cleared count while its
// reset stands; under the reset hold every stage above 0 follows the source. Each input is moved
// alone between two calls, so a key that folds two inputs into one bit, or leaves one out, keeps
// the stage clocks of the call before.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kDiv1Stages = 3, kDiv2Stages = 7, kDiv3Stages = 17;

uint32_t stages(uint8_t source, uint32_t count, unsigned n, bool hold) {
  const uint32_t upper = (1u << n) - 2u;
  const uint32_t above = hold ? (source ? upper : 0u) : (~count << 1) & upper;
  return (source ^ 1u) | above;
}

class PrescalerStageClocks : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->m_activity.on = true;
  }
  // The stage clocks the inputs as they stand give, in the words and in the counters' nets.
  void expect_stages(const char* what) {
    SCOPED_TRACE(what);
    const bool hold = (m->sys_reset_hold & 1u) != 0;
    const uint8_t osc1 = (m->clkctrl_osc_on >> 1) & 1u, osc2 = (m->clkctrl_osc_on >> 2) & 1u;
    const uint8_t osc3 = (m->sim_clk_in >> 3) & 1u;
    const uint32_t count_a = m->clk_clkctrl[net::clkctrl_div2_rst] ? 0u : m->clkctrl_ripple_a;
    EXPECT_EQ(m->clk_osc1_div_vec, stages(osc1, m->clkctrl_div1_cnt, kDiv1Stages, hold));
    const uint32_t a = stages(osc2, count_a, kDiv2Stages, hold);
    const uint32_t c = stages(osc3, m->clkctrl_ripple_c, kDiv3Stages, hold);
    EXPECT_EQ(m->clk_osc2_div_vec, a);
    EXPECT_EQ(m->clk_osc3_div_vec, c);
    EXPECT_EQ(m->clkctrl_div3_qn, c >> 1);
    for (unsigned k = 0; k < kDiv2Stages; ++k) EXPECT_EQ(m->clk_clkctrl[net::clk_ripple_a0 + k], (a >> k) & 1u) << k;
    for (unsigned k = 0; k < kDiv3Stages; ++k) EXPECT_EQ(m->clk_clkctrl[net::clk_ripple_c0 + k], (c >> k) & 1u) << k;
  }
};

TEST_F(PrescalerStageClocks, EachInputAloneMovesTheStagesOnTheKey) {
  m->sys_reset_hold = 0;
  m->clkctrl_osc_on = 0;
  m->sim_clk_in = 0;
  m->clk_clkctrl[net::clkctrl_div2_rst] = 0;
  m->clkctrl_div1_cnt = 0;
  m->clkctrl_ripple_a = 0;
  m->clkctrl_ripple_c = 0;
  // The fixture cleared the nets behind the key: forgotten, as a host write forgets it.
  m->clkgate_presc_key = 0;
  m->clkgate_prescaler_stage_clocks();
  expect_stages("start");
  struct Step {
    const char* what;
    void (*apply)(Vsim_top&);
  };
  const Step steps[] = {
      {"oscillator 1's gated clock", [](Vsim_top& v) { v.clkctrl_osc_on = 0x02; }},
      {"oscillator 2's gated clock", [](Vsim_top& v) { v.clkctrl_osc_on = 0x06; }},
      {"oscillator 1's falls, 2's stays", [](Vsim_top& v) { v.clkctrl_osc_on = 0x04; }},
      {"oscillator 3's input", [](Vsim_top& v) { v.sim_clk_in = 0x08; }},
      {"the other inputs move nothing", [](Vsim_top& v) { v.sim_clk_in = 0x1F; }},
      {"counter c's top bit", [](Vsim_top& v) { v.clkctrl_ripple_c = 0x10000; }},
      {"counter c's low bits", [](Vsim_top& v) { v.clkctrl_ripple_c = 0x10005; }},
      {"counter a", [](Vsim_top& v) { v.clkctrl_ripple_a = 0x41; }},
      {"counter a's reset", [](Vsim_top& v) { v.clk_clkctrl[net::clkctrl_div2_rst] = 1; }},
      {"counter a's reset released", [](Vsim_top& v) { v.clk_clkctrl[net::clkctrl_div2_rst] = 0; }},
      {"oscillator 1's count", [](Vsim_top& v) { v.clkctrl_div1_cnt = 5; }},
      {"the reset hold", [](Vsim_top& v) { v.sys_reset_hold = 1; }},
      {"oscillator 3's input under the hold", [](Vsim_top& v) { v.sim_clk_in = 0x00; }},
      {"the hold released", [](Vsim_top& v) { v.sys_reset_hold = 0; }},
  };
  for (const Step& s : steps) {
    s.apply(*m);
    m->clkgate_prescaler_stage_clocks();
    expect_stages(s.what);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
