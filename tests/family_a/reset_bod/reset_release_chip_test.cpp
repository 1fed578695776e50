// The order in which the chip's reset domains leave a power-on reset, on the whole chip model with
// only the main oscillator running: the clock controller's domain two edges of its own clock after
// its source falls, the system reset two main-clock edges after it, the peripheral reset at the
// next main-clock edge, the CPU's reset two main-clock edges after the system reset; the debug
// status bits with the request latches, at once.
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
};

class ResetReleaseChip : public ::testing::Test {
 protected:
  void SetUp() override {
    m = whole_chip::modelInPowerOnReset();
    ASSERT_EQ(m->rst_status, 0xFFFu) << "every domain in reset";
    m->sim_reset_req = 0;
    for (int k = 0; k < 4000 && (m->rst_status & 0x3E0u); ++k) {
      const uint8_t main = m->clk_main & 1u, rst_clk = m->clk_reset_ctrl[net::clk_rst_a] & 1u;
      if (k > 0) m->sim_clk_in ^= 1u;  // the first evaluation takes the withdrawn request alone
      m->eval();
      samples.push_back({m->rst_status, (m->clk_clkctrl[net::rst_in_a] & 1u) != 0,
                         !rst_clk && (m->clk_reset_ctrl[net::clk_rst_a] & 1u),
                         !main && (m->clk_main & 1u)});
    }
  }
  // Step at which status bit `b` is last seen falling.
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

}  // namespace
}  // namespace kelto_a
