// Capture timers driven as the schedule drives them: counter-clock edges of each timer through the
// evaluation pass (counter block, input stages, filter, edge select, mode logic), and the register
// block with its 16-bit access path called as its clock edge calls it.
#include <algorithm>
#include <iterator>

#include "family_a/dbus/periph_slot.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

class CaptureTimer : public PassLogicTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->rst_status = 0;
    t().enable = 1;
    settle();
  }
  Timcapt& t() { return m->timcapt[GetParam()]; }
  unsigned count_clk() const { return net_base::clk_timcapt + 5 * GetParam() + 1; }
  unsigned ev_pos() const { return net_base::clk_timcapt + 5 * GetParam() + 2; }
  void tick(unsigned n = 1) {
    for (unsigned k = 0; k < n; ++k) pulse(count_clk());
  }
  // The timer's event user on channel 0, whose software strobe the test holds high or low.
  void line(bool on) {
    m->event_sys_user[20 + GetParam()].chan = 1;
    m->event_sys_sw_event = on ? 1 : 0;
  }
};

// Periodic mode: the count runs 0 to CCMP and the flag rises at the match; with CCMP = 0 nothing
// matches and the count wraps through 0xFFFF without a flag. A count set by the host counts on
// from the value set.
TEST_P(CaptureTimer, PeriodicModeMatchesAndZeroNeverMatches) {
  t().capt_cmp = 3;
  std::vector<uint16_t> seen;
  for (int n = 0; n < 8; ++n) {
    tick();
    seen.push_back(t().count);
    if (n == 3) {
      EXPECT_EQ(t().irq_flag, 1) << "flag at the match";
    }
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2, 3, 0, 1, 2, 3, 0}));
  t().irq_flag = 0;
  t().capt_cmp = 0;
  t().count = 0xFFFE;  // a host write of the count
  tick(3);
  EXPECT_EQ(t().count, 1) << "counted on from the value written";
  EXPECT_EQ(t().irq_flag, 0);
}

// Capture mode: the count at the active edge is captured; two active edges n ticks apart give
// captures n apart; the falling edge is the active one with the edge select set.
TEST_P(CaptureTimer, CaptureModeCapturesAtTheActiveEdge) {
  for (uint8_t edge_sel : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(edge_sel));
    SetUp();
    t().mode = 2;
    t().capt_ev_en = 1;
    t().ev_edge = edge_sel;
    line(edge_sel);
    tick(10);
    line(!edge_sel);
    tick(6);
    const uint16_t first = t().capt_cmp;
    EXPECT_EQ(t().irq_flag, 1);
    EXPECT_GT(first, 0);
    line(edge_sel);
    tick(4);
    line(!edge_sel);
    tick(9);
    EXPECT_EQ(t().capt_cmp - first, 10) << "captures as far apart as the active edges";
  }
}

// The filter: a pulse of three samples is ignored, one of four is accepted; without the filter a
// single sample is enough.
TEST_P(CaptureTimer, FilterTakesFourSamples) {
  struct Case {
    uint8_t filter;
    unsigned width;
    bool taken;
  };
  for (const Case c : {Case{1, 3, false}, Case{1, 4, true}, Case{0, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.filter) + "/" + std::to_string(c.width));
    SetUp();
    t().mode = 2;
    t().capt_ev_en = 1;
    t().filter = c.filter;
    tick(4);
    line(true);
    tick(c.width);
    line(false);
    tick(10);
    EXPECT_EQ(t().irq_flag, c.taken ? 1 : 0);
  }
}

// The measurement modes on one input waveform: low, an active (rising) edge, six ticks high, the
// opposite edge, four ticks low, the next active edge, then high for as long as the synchroniser
// takes. The synchroniser delays every edge alike, so the values depend only on the edges'
// distances:
// - timeout check (1): counts only while the input is high, from 0 at the active edge; the flag
//   when the count reaches CCMP, none when the pulse is shorter;
// - frequency (3): captures the count at each active edge and clears: the period less one;
// - pulse width (4): clears at the active edge, captures at the opposite edge: the width less one;
// - frequency and pulse width (5): the width at the opposite edge without a flag, then at the next
//   active edge the flag, and the counter stops holding the period less one.
TEST_P(CaptureTimer, MeasurementModesOnOneWaveform) {
  constexpr int kAny = -1;
  struct Case {
    uint8_t mode;
    uint16_t ccmp;  // the compare value of mode 1 (the other modes capture into it)
    int capt;       // capture/compare value at the end
    int count;      // count at the end (kAny: it runs on)
    uint8_t flag;
  };
  const Case cases[] = {
      {1, 4, 4, kAny, 1},
      {1, 10, 10, kAny, 0},
      {3, 0, 9, kAny, 1},
      {4, 0, 5, kAny, 1},
      {5, 0, 5, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " ccmp " + std::to_string(c.ccmp));
    SetUp();
    t().mode = c.mode;
    t().capt_ev_en = 1;
    t().capt_cmp = c.ccmp;
    line(false);
    tick(3);
    t().count = 0;
    line(true);
    tick(6);
    line(false);
    tick(4);
    line(true);
    tick(12);
    EXPECT_EQ(t().capt_cmp, c.capt);
    if (c.count != kAny) {
      EXPECT_EQ(t().count, c.count);
    }
    EXPECT_EQ(t().irq_flag, c.flag);
  }
}

// 8-bit PWM: the period in the low byte, the duty value in the high byte; duty = period + 1 keeps
// the output high, a zero duty or period keeps it low.
TEST_P(CaptureTimer, EightBitPwmOutput) {
  struct Case {
    uint8_t period, duty;
    unsigned high;  // ticks high of every period + 1
  };
  for (const Case c : {Case{4, 2, 2}, Case{4, 5, 5}, Case{4, 0, 0}, Case{0, 3, 0}}) {
    SCOPED_TRACE(std::to_string(c.period) + "/" + std::to_string(c.duty));
    SetUp();
    t().mode = 7;
    t().capt_cmp = static_cast<uint16_t>(c.duty << 8 | c.period);
    tick(12);
    unsigned high = 0;
    for (int n = 0; n < 5; ++n) {
      tick();
      high += t().out;
    }
    EXPECT_EQ(high, c.high);
  }
}

// Asynchronous single shot: after the run that follows the enable, an event shorter than a counter
// clock period caught by the capture-input net starts one more run, which sets the flag when the
// count reaches CCMP and stops there; the start clears the catcher's hold only after the run.
TEST_P(CaptureTimer, AsynchronousSingleShotStartsFromACaughtEvent) {
  t().mode = 6;
  t().async = 1;
  t().capt_ev_en = 1;
  t().capt_cmp = 5;
  tick(10);
  EXPECT_EQ(t().count, 5) << "the run after the enable";
  EXPECT_EQ(t().irq_flag, 1);
  t().irq_flag = 0;
  tick(4);
  EXPECT_EQ(t().count, 5) << "stopped";
  pulse(ev_pos());
  EXPECT_EQ(t().async_ev, 1);
  unsigned ticks = 0;
  while (t().irq_flag == 0 && ticks < 20) {
    tick();
    ++ticks;
  }
  EXPECT_EQ(t().irq_flag, 1);
  EXPECT_EQ(t().count, 5);
  EXPECT_GE(ticks, 5u);
  EXPECT_LE(ticks, 5u + 5u) << "the start's synchroniser and filter stages";
}

INSTANTIATE_TEST_SUITE_P(Timers, CaptureTimer, ::testing::Values(0u, 1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "timcapt" + std::to_string(info.param);
                         });

// The register block and the 16-bit path, called as the block's clock edges call them.
class CaptureTimerRegisters : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  void access(uint16_t addr, uint8_t data, bool write, uint8_t code = 0) {
    bus_slot::put(m->bus_periph_word, blk::timcapt0, {addr, data, code});
    if (!write) {
      uint32_t slot = static_cast<uint32_t>(chip::get_field(m->bus_periph_word, 31u * blk::timcapt0, 31));
      chip::set_field(m->bus_periph_word, 31u * blk::timcapt0, 31, (slot & ~(1u << 9)) | 1u << 10);
    }
    m->timcapt_selects();
    m->timcapt_bus_side();
    rdata = m->timcapt[0].rdata;
    m->timcapt_counter<0>();
    m->timcapt_registers<0>();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    m->timcapt_selects();
    m->timcapt_bus_side();
  }
  std::unique_ptr<Vsim_top> m;
  uint8_t rdata = 0;
};

TEST_F(CaptureTimerRegisters, SixteenBitAccessAndFlag) {
  access(0x0A8C, 0x34, true);
  EXPECT_EQ(m->timcapt[0].capt_cmp, 0) << "the low byte goes to the temporary byte";
  access(0x0A8D, 0x12, true);
  EXPECT_EQ(m->timcapt[0].capt_cmp, 0x1234);
  access(0x0A89, 0x77, true);
  access(0x0A8D, 0, false);
  EXPECT_EQ(rdata, 0x77) << "the high byte reads the temporary byte";
  access(0x0A8C, 0, false);
  EXPECT_EQ(rdata, 0x34);
  access(0x0A8D, 0, false);
  EXPECT_EQ(rdata, 0x12);
  access(0x0A8B, 0x56, true, 2);
  EXPECT_EQ(m->timcapt[0].count, 0x5600) << "the debug port writes single bytes";
  access(0x0A86, 1, true, 2);
  EXPECT_EQ(m->timcapt[0].irq_flag, 1) << "the debug port loads the flag";
  m->timcapt[0].mode = 2;
  access(0x0A8C, 0, false, 2);
  EXPECT_EQ(m->timcapt[0].irq_flag, 1) << "no read side effect for the debug port";
  access(0x0A8C, 0, false);
  EXPECT_EQ(m->timcapt[0].irq_flag, 0) << "a capture read clears the flag";
  access(0x0A80, 0x57, true);
  access(0x0A80, 0, false);
  EXPECT_EQ(rdata, 0x57);
  access(0x0A81, 0xFF, true);
  access(0x0A81, 0, false);
  EXPECT_EQ(rdata, 0x77);
}

}  // namespace
}  // namespace kelto_a::pass_test
