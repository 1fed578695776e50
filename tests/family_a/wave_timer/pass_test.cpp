// Waveform timer's pass logic: the prescaler tick that the timer's block reads, taken from the
// prescaler's strobe word at the timer's or the main clock's edge.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

TEST_F(PassLogicTest, WaveformTimerPrescalerTickTapsTheStrobeOfTheSelect) {
  // Select s taps the strobe bit giving division by 1, 2, 4, 8, 16, 64, 256, 1024.
  const int tap[8] = {-1, 0, 1, 2, 3, 5, 7, 9};
  for (unsigned s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    m->wave_timer_clk_ctrl = static_cast<uint8_t>(s << 1 | 1u);
    m->wave_timer_presc_strobe = 0;
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, s == 0 ? 1 : 0);
    if (s == 0) continue;
    m->wave_timer_presc_strobe = static_cast<uint16_t>(1u << tap[s]);
    settle();
    EXPECT_EQ(m->wave_timer_presc_tick, 0) << "only on clk_main or the timer clock";
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, 1);
    m->wave_timer_presc_strobe = static_cast<uint16_t>(~(1u << tap[s]) & 0x7FFFu);
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, 0);
  }
}

// The strobe word: bit k is set on one count in 2^(k+1), so no select above 0 ticks on half the
// edges (a tap of a plain count bit would).
TEST_F(PassLogicTest, WaveformTimerPrescalerStrobeMarksOneCountPerPeriod) {
  m->wave_timer_clk_ctrl = 1;
  m->wave_timer_presc_cnt = 0;
  unsigned bit1 = 0, bit9 = 0;
  for (unsigned n = 0; n < 2048; ++n) {
    pulse(net_base::clk_main);
    bit1 += (m->wave_timer_presc_strobe >> 1) & 1u;
    bit9 += (m->wave_timer_presc_strobe >> 9) & 1u;
  }
  EXPECT_EQ(bit1, 2048u / 4);
  EXPECT_EQ(bit9, 2048u / 1024);
}

}  // namespace
}  // namespace kelto_a::pass_test
