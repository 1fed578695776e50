// The 16-bit timer design (timer 1 here; timers 3 and 4 are the same functions on other instances)
// driven as the pass drives it, one tick per rising edge of its clock (clock select 1): the counter's
// period, TOP and overflow events in every waveform mode, and the high-byte latch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

constexpr uint16_t kOcrA = 999, kIcr = 1999;

class Timer16Modes : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->sys_reset = 0;
    m->watch_io_k1 = m->watch_io_k2 = 0;
    m->irq_ack = 0;
    m->tim_run_en = 1;
    m->tim_presc_taps = 1;  // tap 0: a tick at every edge with clock select 1
    Timer16& t = m->tim16[kTimer1];
    t.clk_sel = 1;
    t.ocra = t.ocra_buf = kOcrA;
    t.capture = kIcr;
    t.count = 0;
    t.count_up = 1;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  Timer16& t() { return m->tim16[kTimer1]; }
  // One rising edge of the timer's clock, the steps in the order of the pass.
  void edge() {
    m->timer16_next_state(t(), kTimer1);
    m->timer16_events(t(), kTimer1);
    m->timer16_count_next(t(), kTimer1);
    m->timer16_block(t(), kTimer1);
  }
  std::unique_ptr<Vsim_top> m;
};

// Waveform modes 0 to 15 (13 is reserved): TOP, the counter's period in ticks (twice TOP in the
// dual-slope modes), and one overflow event a period, at TOP in the single-slope modes and at BOTTOM
// in the dual-slope ones; the clear-on-match modes 4 and 12 have none, their counter never reaching
// 0xFFFF. Compare A 999, capture 1999.
TEST_F(Timer16Modes, PeriodTopAndOverflowByMode) {
  struct Case {
    unsigned mode, top, period;
  };
  const Case cases[] = {
      {0, 0xFFFF, 65536}, {1, 0xFF, 510},       {2, 0x1FF, 1022},     {3, 0x3FF, 2046},
      {4, kOcrA, kOcrA + 1}, {5, 0xFF, 256},    {6, 0x1FF, 512},      {7, 0x3FF, 1024},
      {8, kIcr, 2 * kIcr},   {9, kOcrA, 2 * kOcrA}, {10, kIcr, 2 * kIcr}, {11, kOcrA, 2 * kOcrA},
      {12, kIcr, kIcr + 1},  {14, kIcr, kIcr + 1},  {15, kOcrA, kOcrA + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    t().wave_lo = static_cast<uint8_t>(c.mode & 3u);
    t().wave_hi = static_cast<uint8_t>(c.mode >> 2);
    m->timer16_decodes(t());
    std::vector<unsigned> zeros;
    unsigned top = 0, overflows = 0;
    for (unsigned n = 0; n < 4 * c.period + 2 && zeros.size() < 4; ++n) {
      edge();
      overflows += t().ovf_set;
      top = std::max<unsigned>(top, t().count);
      if (t().count == 0) zeros.push_back(n);
    }
    ASSERT_EQ(zeros.size(), 4u);
    for (size_t i = 1; i < zeros.size(); ++i) EXPECT_EQ(zeros[i] - zeros[i - 1], c.period);
    EXPECT_EQ(top, c.top);
    if (c.mode == 4 || c.mode == 12) {
      EXPECT_EQ(overflows, 0u) << "clear on match: the overflow comes at 0xFFFF only";
    } else {
      EXPECT_GE(overflows, 3u);
      EXPECT_LE(overflows, 4u) << "one a period";
    }
  }
}

// The high-byte latch while the timer runs: a read of the counter's low byte latches its high byte;
// a write of the high byte waits in the latch until the low byte is written, then both load at once.
TEST_F(Timer16Modes, HighByteLatchOnReadAndWrite) {
  t().clk_sel = 0;
  t().count = 0x1234;
  m->io_addr = 0x84;
  m->watch_io_k2 = 1;  // read of the low byte
  edge();
  m->watch_io_k2 = 0;
  EXPECT_EQ(t().temp, 0x12);
  m->watch_io_k1 = 1;
  m->io_addr = 0x85;
  m->io_wr_data = 0xAB;
  edge();
  EXPECT_EQ(t().count, 0x1234) << "the high byte waits";
  EXPECT_EQ(t().temp, 0xAB);
  m->io_addr = 0x84;
  m->io_wr_data = 0xCD;
  edge();
  EXPECT_EQ(t().count, 0xABCD);
  EXPECT_EQ(t().cmp_block, 1) << "no match on the tick after a counter write";
}

}  // namespace
}  // namespace kelto_b
