// Waveform timer's pass logic: the prescaler tap that ticks the timer.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

TEST_F(PassLogicTest, WaveformTimerPrescalerTapFollowsTheSelect) {
  // Select s taps the count bit giving division by 1, 2, 4, 8, 16, 64, 256, 1024.
  const int tap[8] = {-1, 0, 1, 2, 3, 5, 7, 9};
  for (unsigned s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    m->wave_timer_clk_ctrl = static_cast<uint8_t>(s << 1 | 1u);
    m->periph_presc_count = 0;
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, s == 0 ? 1 : 0);
    if (s == 0) continue;
    m->periph_presc_count = static_cast<uint16_t>(1u << tap[s]);
    settle();
    EXPECT_EQ(m->wave_timer_presc_tick, 0) << "only on clk_main or the timer clock";
    pulse(net_base::clk_main);
    EXPECT_EQ(m->wave_timer_presc_tick, 1);
    m->periph_presc_count = static_cast<uint16_t>(~(1u << tap[s]));
    pulse(net_base::clk_wave_timer);
    EXPECT_EQ(m->wave_timer_presc_tick, 0);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
