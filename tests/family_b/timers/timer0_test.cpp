// Timer 0's count events and clocked block driven as the pass drives them, one tick per rising edge
// of its clock (clock select 1): the compare outputs of every wave and output mode as waveforms,
// their period and high time measured over whole periods.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

constexpr uint8_t kOcrA = 99, kOcrB = 49;

class Timer0Waves : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->sys_reset = 0;
    m->watch_io_k1 = 0;
    m->irq_ack = 0;
    m->tim_run_en = 1;
    m->tim_presc_taps = 1;  // tap 0: a tick at every edge with clock select 1
    m->tim0_clk_sel = 1;
    m->tim0_ocra = m->tim0_ocra_buf = kOcrA;
    m->tim0_ocrb = m->tim0_ocrb_buf = kOcrB;
    m->tim0_count = 0;
    m->tim0_count_up = 1;
    m->tim0_out_a = m->tim0_out_b = 0;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  void edge() {
    m->timer0_events();
    m->timer0_block();
  }
  // Edges in which each output is high, over `periods` whole periods of `period` edges after a
  // warm-up of two of them.
  void measure(unsigned period, unsigned periods, unsigned& high_a, unsigned& high_b) {
    for (unsigned n = 0; n < 2 * period; ++n) edge();
    high_a = high_b = 0;
    for (unsigned n = 0; n < periods * period; ++n) {
      edge();
      high_a += m->tim0_out_a;
      high_b += m->tim0_out_b;
    }
  }
  std::unique_ptr<Vsim_top> m;
};

// Output modes: 1 toggle, 2 clear (non-inverting in the PWM waves), 3 set (inverting). Compare A 99,
// compare B 49. TOP is 0xFF, or compare A in waves 5 and 7; the dual-slope waves 1 and 5 count up
// and down, so a period is 2 × TOP edges; a toggling output's period is twice the counter's.
TEST_F(Timer0Waves, OutputsByWaveAndMode) {
  struct Case {
    uint8_t wave, mode_a, mode_b;
    unsigned period;          // edges of the measured window's period (both outputs repeat in it)
    unsigned high_a, high_b;  // high edges per period
    const char* what;
  };
  const Case cases[] = {
      {0, 1, 1, 512, 256, 256, "normal, both toggle at their match once per 256"},
      {0, 2, 3, 256, 0, 256, "normal, clear and set on the match"},
      {0, 0, 0, 256, 0, 0, "normal, outputs disconnected"},
      {2, 1, 1, 200, 100, 100, "clear on compare A: both toggle once per 100"},
      {3, 2, 2, 256, kOcrA + 1, kOcrB + 1, "fast, non-inverting: high up to the match"},
      {3, 3, 3, 256, 256 - (kOcrA + 1), 256 - (kOcrB + 1), "fast, inverting"},
      {1, 2, 2, 510, 2 * kOcrA, 2 * kOcrB, "dual slope to 0xFF, non-inverting: high below the match"},
      {1, 3, 3, 510, 510 - 2 * kOcrA, 510 - 2 * kOcrB, "dual slope to 0xFF, inverting"},
      {7, 1, 2, 2 * (kOcrA + 1), kOcrA + 1, 2 * (kOcrB + 1), "fast to compare A: A toggles at TOP, B non-inverting"},
      {5, 1, 2, 4 * kOcrA, 2 * kOcrA, 2 * 2 * kOcrB, "dual slope to compare A: A toggles at TOP, B non-inverting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    m->tim0_wave = c.wave;
    m->tim0_out_mode_a = c.mode_a;
    m->tim0_out_mode_b = c.mode_b;
    unsigned a = 0, b = 0;
    measure(c.period, 4, a, b);
    EXPECT_EQ(a, 4 * c.high_a);
    EXPECT_EQ(b, 4 * c.high_b);
  }
}

// A force write (control register B bit 7 or 6) acts as a match in the non-PWM waves: the outputs
// toggle at once, the counter does not move and no flag is set.
TEST_F(Timer0Waves, ForceStrobesActAsAMatchOutsideThePwmWaves) {
  m->tim0_clk_sel = 0;  // no ticks
  m->tim0_out_mode_a = m->tim0_out_mode_b = 1;
  m->watch_io_k1 = 1;
  m->io_addr = 0x25;
  m->io_wsel_45 = 1;
  m->io_wr_data = 0xC0;
  edge();
  EXPECT_EQ(m->tim0_out_a, 1);
  EXPECT_EQ(m->tim0_out_b, 1);
  EXPECT_EQ(m->tim0_count, 0);
  EXPECT_EQ(m->tim0_cmp_a_flag, 0);
  m->tim0_wave = 3;  // no force in a PWM wave
  edge();
  EXPECT_EQ(m->tim0_out_a, 1);
}

}  // namespace
}  // namespace kelto_b
