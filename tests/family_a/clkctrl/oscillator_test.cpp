// Oscillator start-up: oscillator 1's counter makes it ready on its 257th edge, oscillator 2's
// detector on its 4th; both drop a few edges after their run condition goes; a gated oscillator
// clock starts with a whole pulse after the ready flag rises.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class OscillatorTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(OscillatorTest, OscillatorOneIsReadyOnItsTwoHundredFiftySeventhEdge) {
  m->clk_osc_startup[net::clkctrl_osc1_rst] = 1;
  m->_sequent__TOP__69(m->m_symsp);
  m->clk_osc_startup[net::clkctrl_osc1_rst] = 0;
  for (unsigned edge = 1; edge <= 256; ++edge) m->_sequent__TOP__69(m->m_symsp);
  EXPECT_EQ(m->clkctrl_osc1_ready, 0);
  m->_sequent__TOP__69(m->m_symsp);
  EXPECT_EQ(m->clkctrl_osc1_ready, 1);
  EXPECT_EQ(m->clkctrl_osc1_cnt, 0);
  for (unsigned edge = 0; edge < 5; ++edge) m->_sequent__TOP__69(m->m_symsp);
  EXPECT_EQ(m->clkctrl_osc1_cnt, 0) << "the counter stays at 0";
  m->clkctrl_osc76_b0 = 1;  // run condition false
  m->_sequent__TOP__69(m->m_symsp);
  m->_sequent__TOP__69(m->m_symsp);
  EXPECT_EQ(m->clkctrl_osc1_ready, 1);
  m->_sequent__TOP__69(m->m_symsp);
  EXPECT_EQ(m->clkctrl_osc1_ready, 0) << "down on the third edge";
}

TEST_F(OscillatorTest, OscillatorTwoIsReadyOnItsFourthEdgeAndDownOnTheThird) {
  const auto edges = [this](unsigned n) {
    for (unsigned k = 0; k < n; ++k) m->_sequent__TOP__65(m->m_symsp);
  };
  m->clk_osc_div[net::clkctrl_osc2_rst] = 1;
  edges(1);
  m->clk_osc_div[net::clkctrl_osc2_rst] = 0;
  edges(3);
  EXPECT_EQ(m->clkctrl_sync2_in, 0);
  edges(1);
  EXPECT_EQ(m->clkctrl_sync2_in, 1);
  m->clkctrl_osc7a_b0 = 1;
  edges(2);
  EXPECT_EQ(m->clkctrl_sync2_in, 1);
  edges(1);
  EXPECT_EQ(m->clkctrl_sync2_in, 0);
  m->clkctrl_osc7a_b0 = 0;
  edges(3);
  EXPECT_EQ(m->clkctrl_sync2_in, 0);
  edges(1);
  EXPECT_EQ(m->clkctrl_sync2_in, 1) << "four edges after the run condition returns";
  m->clk_osc_div[net::clkctrl_osc2_rst] = 1;
  edges(1);
  EXPECT_EQ(m->clkctrl_sync2_in, 0) << "a reset clears it at once";
}

TEST_F(OscillatorTest, GatedOscillatorStartsWithAWholePulseAndHoldOpensEveryLatch) {
  // Ready flag rises while input 0 is high: the enable waits for the low phase.
  m->sim_clk_in = 1;
  m->clkctrl_osc_a_ready = 1;
  m->clkctrl_osc_enables();
  m->clkgate_oscillator_nets();
  EXPECT_EQ(m->clkctrl_osc_on & 1u, 0u) << "no shortened pulse";
  m->sim_clk_in = 0;
  m->clkctrl_osc_enables();
  m->clkgate_oscillator_nets();
  m->sim_clk_in = 1;
  m->clkctrl_osc_enables();
  m->clkgate_oscillator_nets();
  EXPECT_EQ(m->clkctrl_osc_on & 1u, 1u);
  EXPECT_EQ(m->clk_reset_ctrl[net::clk_rst_a], 1) << "the reset controller's clock net 0";
  EXPECT_EQ(m->clk_clkctrl[net::clk_src0], 1) << "the selector's input 0";
  // Under the debug port's reset hold every oscillator latch opens in its first low phase.
  m->sim_clk_in = 0;
  m->sys_reset_hold = 1;
  m->clkctrl_osc_enables();
  m->clkctrl_osc3_and_prescaler_terms();
  EXPECT_EQ(m->clkctrl_osc0_en & m->clkctrl_osc1_en & m->clkctrl_osc2_en & m->clkctrl_osc3_en &
                m->clkctrl_osc4_en,
            1);
}

// Each oscillator's input reaches its own gated nets and no other: one input high at a time, with
// every enable on and then with its own enable off; the main-clock selector's inputs (oscillators 0,
// 2, 3 and 4) drop while the selector holds; oscillator 3's source is the external clock when
// selected.
TEST_F(OscillatorTest, EachOscillatorReachesOnlyItsOwnGatedNets) {
  // Oscillator k's selector input (-1: none), its bit in the pair and in the trio (-1: none).
  struct Row {
    unsigned osc;
    int selector, pair, trio;
  };
  const Row rows[] = {{0, 0, -1, 0}, {1, -1, 0, -1}, {2, 1, -1, 1}, {3, 2, -1, -1}, {4, 3, 1, -1}};
  uint8_t* const enables[5] = {&m->clkctrl_osc0_en, &m->clkctrl_osc1_en, &m->clkctrl_osc2_en,
                               &m->clkctrl_osc3_en, &m->clkctrl_osc4_en};
  const auto expect_nets = [this](const Row& r, bool on, bool held) {
    EXPECT_EQ(m->clkctrl_osc_on, on ? 1u << r.osc : 0u);
    EXPECT_EQ(m->clk_osc_pair, on && r.pair >= 0 ? 1u << r.pair : 0u);
    EXPECT_EQ(m->clk_osc_trio, on && r.trio >= 0 ? 1u << r.trio : 0u);
    EXPECT_EQ(m->clk_reset_ctrl[net::clk_rst_a], on && r.osc == 0);
    EXPECT_EQ(m->clk_clkctrl[net::clk_osc_c], on && r.osc == 2);
    EXPECT_EQ(m->clkctrl_osc_on4, on && r.selector >= 0 ? 1u << r.selector : 0u);
    for (int k = 0; k < 4; ++k) {
      const bool up = on && !held && k == r.selector;
      EXPECT_EQ(m->clk_clkctrl[net::clk_src0 + k], up) << "selector input " << k;
      EXPECT_EQ(m->clk_clkctrl[net::clk_src0_pos + k], up) << "selector input " << k;
    }
  };
  for (const Row& r : rows) {
    for (const bool held : {false, true}) {
      for (const bool enabled : {true, false}) {
        SCOPED_TRACE("oscillator " + std::to_string(r.osc) + (enabled ? " enabled" : " disabled") +
                     (held ? ", selector held" : ""));
        for (unsigned k = 0; k < 5; ++k) *enables[k] = 1;
        *enables[r.osc] = enabled;
        m->clkctrl_src_hold = held;
        m->sim_clk_in = static_cast<uint8_t>(1u << r.osc);
        m->clkgate_oscillator_nets();
        expect_nets(r, enabled, held);
      }
    }
  }
  // Oscillator 3 from the external clock: its input alone no longer reaches its gated clock.
  for (unsigned k = 0; k < 5; ++k) *enables[k] = 1;
  m->clkctrl_src_hold = 0;
  m->clkctrl_osc7c_b2 = 1;
  m->sim_clk_in = 1u << 3;
  m->clk_ext_in = 0;
  m->clkgate_oscillator_nets();
  EXPECT_EQ(m->clkctrl_osc_on, 0u);
  EXPECT_EQ(m->clk_clkctrl[net::clk_osc3], 1) << "the ungated input";
  m->sim_clk_in = 0;
  m->clk_ext_in = 1;
  m->clkgate_oscillator_nets();
  EXPECT_EQ(m->clkctrl_osc_on, 1u << 3);
  EXPECT_EQ(m->clk_clkctrl[net::clk_src0 + 2], 1);
}

}  // namespace
}  // namespace kelto_a
