// The order in which the chip's reset domains leave a power-on reset, on the whole chip model with
// only the main oscillator running: the clock controller's domain two edges of its own clock after
// its source falls, the system reset two main-clock edges after it, the peripheral reset at the
// next main-clock edge, the CPU's reset two main-clock edges after the system reset; the debug
// status bits with the request latches, at once. The domains clocked from oscillator 2 (the
// watchdog's, the real-time counter's and the debug port's) ask for it while they are held and leave
// two edges of their own clocks after it starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/whole_chip.h"

namespace kelto_a {
namespace {

struct Sample {
  uint16_t status;
  bool src_b9;      // source net of the clock controller's reset synchroniser
  bool rst_clk_up;  // a rising edge of that synchroniser's clock in this step
  bool main_up;     // a rising edge of the main clock in this step
  uint8_t src_low;  // sources of the synchronisers of bits 0 to 4
  uint8_t low_up;   // bit n: a rising edge of the clock of bit n's synchroniser in this step
};

constexpr uint8_t kOsc0 = 1u << 0, kOsc2 = 1u << 2;

class ResetReleaseChip : public ::testing::Test {
 protected:
  void SetUp() override {
    m = whole_chip::modelInPowerOnReset();
    ASSERT_EQ(m->rst_status, 0xFFFu) << "every domain in reset";
    m->sim_reset_req = 0;
    // The first evaluation takes the withdrawn request alone.
    for (int k = 0; k < 4000 && (m->rst_status & 0x3E0u); ++k) step(k > 0 ? kOsc0 : 0);
  }
  uint8_t lowClocks() const {
    uint8_t v = 0;
    for (unsigned n = 0; n < 5; ++n) v |= static_cast<uint8_t>((m->clk_reset_ctrl[net::clk_rst_b0 + n] & 1u) << n);
    return v;
  }
  // Toggles the given clock inputs, evaluates and records the step.
  void step(uint8_t inputs) {
    const uint8_t main = m->clk_main & 1u, rst_clk = m->clk_reset_ctrl[net::clk_rst_a] & 1u;
    const uint8_t low = lowClocks();
    m->sim_clk_in ^= inputs;
    m->eval();
    samples.push_back({m->rst_status, (m->clk_clkctrl[net::reset_ctrl_src_b9] & 1u) != 0,
                       !rst_clk && (m->clk_reset_ctrl[net::clk_rst_a] & 1u), !main && (m->clk_main & 1u),
                       static_cast<uint8_t>(m->reset_ctrl_src_vec & 0x1Fu),
                       static_cast<uint8_t>(~low & lowClocks())});
  }
  // Step at which status bit `b` first falls.
  std::size_t falls(unsigned b) const {
    for (std::size_t i = 1; i < samples.size(); ++i)
      if ((samples[i - 1].status >> b & 1u) && !(samples[i].status >> b & 1u)) return i;
    return samples.size();
  }
  // Rising edges counted in steps first+1 .. last.
  unsigned edges(std::size_t first, std::size_t last, bool Sample::*edge) const {
    unsigned n = 0;
    for (std::size_t i = first + 1; i <= last && i < samples.size(); ++i) n += samples[i].*edge;
    return n;
  }
  // Rising edges of the clock of any of the bits in `mask` of 0 to 4, counted in steps first+1 .. last.
  unsigned edges(std::size_t first, std::size_t last, uint8_t mask) const {
    unsigned n = 0;
    for (std::size_t i = first + 1; i <= last && i < samples.size(); ++i) n += (samples[i].low_up & mask) != 0;
    return n;
  }
  std::unique_ptr<Vsim_top> m;
  std::vector<Sample> samples;
};

TEST_F(ResetReleaseChip, DomainsLeaveTheResetInOrderAfterTheirEdgeCounts) {
  ASSERT_EQ(samples.front().status & 0xC00u, 0u) << "bits 10 and 11 follow the request latches at once";
  std::size_t src = samples.size();
  for (std::size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1].src_b9 && !samples[i].src_b9) src = i;
  if (samples.front().src_b9 == false) src = 0;
  const std::size_t b9 = falls(9), b8 = falls(8), b7 = falls(7), b5 = falls(5);
  ASSERT_LT(b5, samples.size()) << "the CPU leaves its reset";
  EXPECT_EQ(edges(src, b9, &Sample::rst_clk_up), 2u) << "bit 9: two edges of its clock";
  EXPECT_TRUE(samples[b9].rst_clk_up);
  EXPECT_EQ(edges(b9, b8, &Sample::main_up), 2u) << "bit 8: two main-clock edges after bit 9";
  EXPECT_TRUE(samples[b8].main_up);
  EXPECT_EQ(edges(b8, b7, &Sample::main_up), 1u) << "bit 7: the next main-clock edge";
  EXPECT_TRUE(samples[b7].main_up);
  EXPECT_EQ(edges(b8, b5, &Sample::main_up), 2u) << "bit 5: two main-clock edges after its source";
  EXPECT_TRUE(samples[b5].main_up);
}

// Bits 0, 1 and 4 take their clocks from oscillator 2 (two of its prescaler's bits and the
// real-time counter's source). While held, bits 0 and 1 ask for that oscillator themselves, so the
// domains leave their reset with no change of the main clock's source: each bit falls at the second
// rising edge of its own clock after its source fell. Then nothing asks for oscillator 2 any more.
TEST_F(ResetReleaseChip, DomainsOnOscillatorTwoRequestItAndLeaveTwoEdgesOfTheirClocksAfterIt) {
  ASSERT_EQ(m->rst_status & 0x13u, 0x13u) << "no clock of their own yet";
  EXPECT_EQ(m->clkctrl_req_vec >> 7 & 1u, 1u) << "the held watchdog domain asks for oscillator 2";
  EXPECT_EQ(m->clkctrl_req_vec >> 9 & 1u, 1u) << "the held counter domain asks for its source";
  const uint8_t main_sel = m->clkctrl_main_sel;
  for (int k = 0; k < 40000 && (m->rst_status & 0x13u); ++k) step(k % 8 ? kOsc0 : kOsc0 | kOsc2);
  EXPECT_EQ(m->clkctrl_main_sel, main_sel) << "no main-clock change";
  for (unsigned n : {0u, 1u, 4u}) {
    SCOPED_TRACE(n);
    std::size_t src = samples.size();
    for (std::size_t i = 1; i < samples.size(); ++i)
      if ((samples[i - 1].src_low >> n & 1u) && !(samples[i].src_low >> n & 1u)) src = i;
    if (!(samples.front().src_low >> n & 1u)) src = 0;
    const std::size_t fall = falls(n);
    ASSERT_LT(fall, samples.size()) << "the domain leaves its reset";
    ASSERT_LT(src, fall);
    EXPECT_EQ(edges(src, fall, 1u << n), 2u) << "two edges of its clock";
    EXPECT_TRUE(samples[fall].low_up >> n & 1u);
  }
  EXPECT_EQ(m->clkctrl_req_vec & (1u << 7 | 1u << 9), 0u) << "out of reset: no request left";
}

}  // namespace
}  // namespace kelto_a
