// Oscillator 3's start-up on the whole chip model, out of reset, with the main clock running from
// oscillator 0 (a main-clock edge between any two edges of the much slower oscillator 3) and
// oscillator 3 requested as a main-clock source: its prescaler counts falling edges of the
// oscillator from the end of the timer's reset and stops with the selected bit set; the ready flag
// rises at the second rising oscillator edge after the time-out sample. The start-up bypass of
// 0x007D bit 2 makes it ready two edges after the oscillator runs; bit 0 keeps it not ready.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/whole_chip.h"

namespace kelto_a {
namespace {

constexpr uint8_t kOsc0 = 1u << 0, kOsc3 = 1u << 3;

class Oscillator3Chip : public ::testing::Test {
 protected:
  void SetUp() override {
    m = whole_chip::modelInPowerOnReset();
    m->sim_reset_req = 0;
    for (int k = 0; k < 100000 && (m->rst_status >> 5 & 1u); ++k) toggle(kOsc0);
    ASSERT_EQ(m->rst_status >> 5 & 1u, 0u) << "out of reset";
  }
  void toggle(uint8_t inputs) {
    m->sim_clk_in ^= inputs;
    m->eval();
  }
  // Runs oscillator 0 until the main clock has risen once.
  void mainClockEdge() {
    for (int k = 0; k < 1000; ++k) {
      const uint8_t before = m->clk_main & 1u;
      toggle(kOsc0);
      if (!before && (m->clk_main & 1u)) return;
    }
    FAIL() << "main clock stopped";
  }
  // Asks for oscillator 3 as the main clock's source (selection 2) and runs it, with a main-clock
  // edge between any two of its edges, for at most `periods` periods or
  // until the ready flag rises. Counts the falling edges of oscillator 3 after its timer's reset
  // ended, and its rising edges after the time-out sample was first seen and after the oscillator
  // started running with its ready synchroniser out of reset.
  struct Run {
    unsigned falls_after_reset = 0, rises_after_sample = 0, rises_after_run = 0;
    bool ready = false, reset_seen = false;
  };
  Run run(unsigned periods) {
    Run r;
    m->clkctrl_osc7c_b0 = 1;  // oscillator 3 enabled (0x007C bit 0)
    m->clkctrl_main_sel = 2;
    mainClockEdge();
    mainClockEdge();
    bool sampled = false, running = false;
    for (unsigned half = 0; half < 2 * periods && !r.ready; ++half) {
      const bool reset_before = m->clk_clkctrl[net::clkctrl_div3_rst] & 1u;
      toggle(kOsc3);
      const bool rising = m->sim_clk_in & kOsc3;
      if (reset_before && !(m->clk_clkctrl[net::clkctrl_div3_rst] & 1u)) {
        r.reset_seen = true;
        r.falls_after_reset = 0;
      } else if (!rising && r.reset_seen && !sampled) {
        ++r.falls_after_reset;
      }
      if (rising && sampled) ++r.rises_after_sample;
      if (rising && running) ++r.rises_after_run;
      mainClockEdge();
      sampled |= m->clkctrl_timeout_bit != 0;
      // Running, with the ready synchroniser's own reset released (on the second oscillator edge
      // after the oscillators' reset request ended: this one has not toggled since).
      running |= m->clkctrl_osc_gate && !m->clk_clkctrl[net::clkctrl_osc3_rst];
      r.ready = m->clkctrl_osc_d_sync != 0;
    }
    return r;
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(Oscillator3Chip, ReadyAfterTwoToTheTenthFallingEdgesThenTheSampleAndTwoEdges) {
  m->clkctrl_osc7c_f54 = 0;  // bit 10 of the counter
  const Run r = run(4000);
  ASSERT_TRUE(r.reset_seen) << "the start-up timer's reset ends once the oscillator runs";
  ASSERT_TRUE(r.ready);
  EXPECT_EQ(r.falls_after_reset, 1024u);
  EXPECT_EQ(r.rises_after_sample, 2u);
  EXPECT_EQ(m->clkctrl_ripple_c, 1u << 10) << "the counter stops with the bit set";
}

TEST_F(Oscillator3Chip, BypassMakesItReadyAtOnceAndTheBlockBitNever) {
  m->clkctrl_osc7d_b2 = 1;
  Run r = run(50);
  ASSERT_TRUE(r.ready) << "bypassed";
  EXPECT_EQ(r.rises_after_run, 2u);

  SetUp();
  m->clkctrl_osc7d_b2 = 1;
  m->clkctrl_osc7d_b0 = 1;
  r = run(3000);
  EXPECT_FALSE(r.ready) << "blocked";
}

}  // namespace
}  // namespace kelto_a
