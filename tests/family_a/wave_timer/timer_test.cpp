// Waveform timer driven as the schedule drives it: on a rising main clock with the timer clock
// open, the prescaler counter, then the timer's block from the values settled before the edge,
// then the combinational shares of the following pass (bus side, prescaler tick, next state).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "tests/family_a/bus_slot.h"

namespace kelto_a {
namespace {

constexpr uint16_t kClkCtrl = 0x0A00, kModeCtrl = 0x0A01, kOutValue = 0x0A02, kSplit = 0x0A03,
                   kCmdClr = 0x0A04, kCmdSet = 0x0A05, kBufSet = 0x0A07, kEvCtrl = 0x0A09,
                   kIrqEn = 0x0A0A, kFlags = 0x0A0B, kMirror = 0x0A0C, kTemp = 0x0A0F, kCountLo = 0x0A20,
                   kPeriodLo = 0x0A26, kCmp0Lo = 0x0A28, kCmp1Lo = 0x0A2A, kPerBufLo = 0x0A36;
constexpr uint8_t kCpu = 0, kDebug = 2;

class WaveTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->rst_status = 1u << 7;
    edge();
    m->rst_status = 0;
    settle();
  }
  // The two passes of an evaluation: the bus side reads the matches of the pass before.
  void settle() {
    for (int pass = 0; pass < 2; ++pass) {
      m->wave_timer_bus_side();
      m->wave_timer_presc_tick = m->wave_timer_presc_tick_wire();
      m->wave_timer_next_state();
    }
  }
  // One rising edge of the main clock and of the timer clock.
  void edge() {
    m->wave_timer_prescaler();
    m->wave_timer_block();
    settle();
  }
  void idle() {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    settle();
  }
  void write(uint16_t addr, uint8_t data, uint8_t code = kCpu) {
    bus_slot::put(m->bus_periph_word, blk::wave_timer, {addr, data, code});
    settle();
    edge();
    idle();
  }
  // A 16-bit write as firmware does it: low byte, then high byte.
  void write16(uint16_t addr, uint16_t v) {
    write(addr, static_cast<uint8_t>(v));
    write(addr + 1, static_cast<uint8_t>(v >> 8));
  }
  // A read: the value returned, and the edge it clocks.
  uint8_t read(uint16_t addr, uint8_t code = kCpu) {
    bus_slot::put(m->bus_periph_word, blk::wave_timer, {addr, 0, code});
    // a read: select and read strobe, no write strobe
    uint32_t slot = static_cast<uint32_t>(chip::get_field(m->bus_periph_word, 31u * blk::wave_timer, 31));
    slot = (slot & ~(1u << 9)) | 1u << 10;
    chip::set_field(m->bus_periph_word, 31u * blk::wave_timer, 31, slot);
    settle();
    const uint8_t v = m->wave_timer_rdata;
    edge();
    idle();
    return v;
  }
  uint16_t count() const { return m->wave_timer_count; }

  std::unique_ptr<Vsim_top> m;
};

// Every select divides by its ratio exactly over 4096 edges, with one count per period and the
// first count one period after the enable (the prescaler counter starts at 0 with the timer).
TEST_F(WaveTimer, PrescalerSelectsDivideExactly) {
  const unsigned kDiv[8] = {1, 2, 4, 8, 16, 64, 256, 1024};
  for (unsigned s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    SetUp();
    write(kClkCtrl, static_cast<uint8_t>(s << 1 | 1u));
    std::vector<unsigned> at;
    uint16_t last = count();
    for (unsigned n = 1; n <= 4096; ++n) {
      edge();
      if (count() != last) at.push_back(n);
      last = count();
    }
    EXPECT_EQ(count(), 4096 / kDiv[s]);
    ASSERT_FALSE(at.empty());
    EXPECT_EQ(at[0], kDiv[s]) << "phase of the first count";
    for (size_t k = 1; k < at.size(); ++k) ASSERT_EQ(at[k] - at[k - 1], kDiv[s]);
  }
}

// The count sequence and the overflow events of the eight modes, PER = 3, CMP0 = 1.
TEST_F(WaveTimer, ModesCountAndRaiseOverflowAsTabled) {
  struct Case {
    uint8_t mode;
    std::vector<uint16_t> counts;  // after each edge
    std::vector<int> ovf;          // overflow event of each edge
  };
  const Case cases[] = {
      {0, {1, 2, 3, 0, 1, 2, 3, 0}, {0, 0, 0, 1, 0, 0, 0, 1}},
      {1, {1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0, 1}},
      {2, {1, 2, 3, 0, 1, 2, 3, 0}, {1, 0, 0, 0, 1, 0, 0, 0}},
      {3, {1, 2, 3, 0, 1, 2, 3, 0}, {1, 0, 0, 0, 1, 0, 0, 0}},
      {4, {1, 2, 3, 2, 1, 0, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {5, {1, 2, 3, 2, 1, 0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {6, {1, 2, 3, 2, 1, 0, 1, 2}, {1, 0, 0, 1, 0, 0, 1, 0}},
      {7, {1, 2, 3, 2, 1, 0, 1, 2}, {1, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SetUp();
    write16(kPeriodLo, 3);
    write16(kCmp0Lo, 1);
    write(kModeCtrl, c.mode);
    write(kClkCtrl, 1);  // counts from this edge on: its pre-edge count enable is still 0
    for (size_t n = 0; n < c.counts.size(); ++n) {
      edge();
      EXPECT_EQ(count(), c.counts[n]) << "edge " << n;
      EXPECT_EQ(m->wave_timer_events_q & 1u, static_cast<unsigned>(c.ovf[n])) << "edge " << n;
    }
  }
}

// Above TOP the count runs on through 0xFFFF to 0 without an overflow, then up to TOP; TOP = 0
// keeps the count at 0 with an overflow on every count.
TEST_F(WaveTimer, CountAboveTopWrapsWithoutEventAndTopZeroOverflowsEveryCount) {
  write16(kPeriodLo, 4);
  write16(kCountLo, 0xFFFE);
  write(kClkCtrl, 1);
  std::vector<uint16_t> seen;
  unsigned ovf = 0;
  for (int n = 0; n < 4; ++n) {
    edge();
    seen.push_back(count());
    ovf += m->wave_timer_events_q & 1u;
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{0xFFFF, 0, 1, 2}));
  EXPECT_EQ(ovf, 0u);
  write16(kPeriodLo, 0);
  write16(kCountLo, 0);
  for (int n = 0; n < 3; ++n) {
    edge();
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(m->wave_timer_events_q & 1u, 1u);
  }
}

// Split mode: two 8-bit down-counters reloading from the period bytes; the low byte's zero is the
// overflow, the high byte's the high-byte underflow.
TEST_F(WaveTimer, SplitModeCountsBothBytesDown) {
  write16(kPeriodLo, 0x0102);
  write(kSplit, 1);
  write(kClkCtrl, 1);
  std::vector<uint16_t> seen;
  std::vector<unsigned> ev;
  for (int n = 0; n < 4; ++n) {
    edge();
    seen.push_back(count());
    ev.push_back(m->wave_timer_events_q & 3u);
  }
  // From 0x0000: both bytes reload; then low 2,1,0 and high 1,0,1 independently.
  EXPECT_EQ(seen, (std::vector<uint16_t>{0x0102, 0x0001, 0x0100, 0x0002}));
  EXPECT_EQ(ev, (std::vector<unsigned>{3, 0, 2, 1}));
  write(kTemp, 0x55);
  EXPECT_NE(m->wave_timer_temp, 0x55) << "the bus does not write the temporary byte in split mode";
}

// 16-bit access: the low-byte write only fills the temporary byte, the high-byte write stores both;
// the low-byte read latches the high byte for the following high-byte read; the debug port's class
// and a frozen timer access each byte directly.
TEST_F(WaveTimer, SixteenBitAccessGoesThroughTheTemporaryByte) {
  write(kCmp1Lo, 0x34);
  EXPECT_EQ(m->wave_timer_cmp1, 0);
  EXPECT_EQ(m->wave_timer_temp, 0x34);
  write(kCmp1Lo + 1, 0x12);
  EXPECT_EQ(m->wave_timer_cmp1, 0x1234);
  write(kTemp, 0x99);
  EXPECT_EQ(read(kCmp1Lo + 1), 0x99) << "high byte without a low-byte read: the temporary byte";
  EXPECT_EQ(read(kCmp1Lo), 0x34);
  EXPECT_EQ(read(kCmp1Lo + 1), 0x12);
  write(kCmp1Lo, 0x77, kDebug);
  EXPECT_EQ(m->wave_timer_cmp1, 0x1277);
  EXPECT_EQ(read(kCmp1Lo + 1, kDebug), 0x12);
  m->ocd_cpu_halted = 1;
  write(kCmp1Lo + 1, 0x56);
  EXPECT_EQ(m->wave_timer_cmp1, 0x5677) << "frozen: byte by byte";
  m->ocd_cpu_halted = 0;
  EXPECT_EQ(read(0x0A22), 0) << "a pair without a register";
}

// The period buffer is taken over at the update point unless locked; the update command works
// through the lock; the automatic lock sets the lock bit at each update.
TEST_F(WaveTimer, BuffersUpdateAtTheUpdatePointUnlessLocked) {
  write16(kPeriodLo, 5);
  write16(kPerBufLo, 2);
  EXPECT_EQ(m->wave_timer_buf_valid, 1);
  EXPECT_EQ(m->wave_timer_period, 5);
  write(kCmdSet, 0x02);  // lock
  write(kClkCtrl, 1);
  for (int n = 0; n < 12; ++n) edge();
  EXPECT_EQ(m->wave_timer_period, 5) << "locked";
  write(kCmdClr, 0x02);
  for (int n = 0; n < 6; ++n) edge();
  EXPECT_EQ(m->wave_timer_period, 2);
  EXPECT_EQ(m->wave_timer_buf_valid, 0);
  write16(kPerBufLo, 7);
  write(kCmdSet, 0x06);  // lock, and the update command
  edge();
  EXPECT_EQ(m->wave_timer_period, 7) << "the command updates through the lock";
  EXPECT_EQ(m->wave_timer_cmd_ctrl & 0xCu, 0u) << "a command lasts one edge";
  write(kClkCtrl, 0);
  write(kCmdClr, 0x02);
  write(kModeCtrl, 0x08 | 3);  // automatic lock, single slope
  EXPECT_EQ(m->wave_timer_cmd_ctrl & 2u, 2u) << "writing the automatic lock sets the lock bit";
}

// Restart clears the count, the output values and the flags one edge after the command; reset acts
// only while stopped, but its command bits clear either way.
TEST_F(WaveTimer, RestartAndResetCommands) {
  write16(kPeriodLo, 100);
  write(kClkCtrl, 1);
  for (int n = 0; n < 10; ++n) edge();
  write(kMirror, 0x01);
  EXPECT_EQ(m->wave_timer_overflow_flag, 1);
  write(kCmdSet, 0x08);  // restart
  edge();
  EXPECT_LE(count(), 1) << "cleared, then counting on";
  EXPECT_EQ(m->wave_timer_overflow_flag, 0);
  write(kCmdSet, 0x0C);  // reset while running
  edge();
  EXPECT_EQ(m->wave_timer_period, 100) << "no reset while running";
  EXPECT_EQ(m->wave_timer_cmd_ctrl & 0xCu, 0u);
  write(kClkCtrl, 0);
  write(kCmdSet, 0x0C);
  write(kCmdClr, 0);  // one more edge: the reset acts
  EXPECT_EQ(m->wave_timer_period, 0xFFFF);
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(m->wave_timer_cmd_ctrl, 0);
}

// Flags: a write of 1 clears, the debug port's class loads them; a held count re-sets its flag
// while frozen; the interrupt requests follow flag AND enable in bits 6 to 10, the high-byte
// underflow only in split mode; out values are written only while stopped.
TEST_F(WaveTimer, FlagsRequestsAndOutputValues) {
  write(kIrqEn, 0x71);
  write(kMirror, 0x73);
  EXPECT_EQ(m->irq_req_vec >> 6 & 0x1Fu, 0x1Du) << "overflow and compares; no underflow outside split";
  EXPECT_EQ(read(kFlags), 0x73);
  write(kFlags, 0x11);
  EXPECT_EQ(read(kFlags), 0x62);
  write(kFlags, 0x01, kDebug);
  EXPECT_EQ(read(kFlags), 0x03) << "the debug port loads the flags; the underflow flag only in split mode";
  EXPECT_EQ(read(kIrqEn), 0x71);
  write(kOutValue, 0x75);
  EXPECT_EQ(read(kOutValue), 0x05) << "high values only in split mode";
  write16(kCmp0Lo, 0);
  write(kFlags, 0x10);
  write(kClkCtrl, 1);
  m->ocd_cpu_halted = 1;
  settle();
  write(kFlags, 0x10);
  edge();
  EXPECT_EQ(count(), 0) << "frozen";
  EXPECT_EQ(m->wave_timer_cmp_flags & 1u, 1u) << "the held count matches again";
  write(kOutValue, 0x02);
  EXPECT_EQ(m->wave_timer_out_value_lo, 2) << "stopped while frozen: writable";
}

// Event actions: count rising edges of the event line, both edges, or prescaler ticks while high.
TEST_F(WaveTimer, EventActionsCountTheEventInput) {
  struct Case {
    uint8_t ev_ctrl;
    unsigned expected;
  };
  const uint32_t line = 1u << 19;
  const int wave[] = {0, 1, 1, 1, 0, 0, 1, 0, 1, 1};  // three rising edges, five changes, six high
  for (const Case c : {Case{0x01, 3}, Case{0x03, 5}, Case{0x05, 6}}) {
    SCOPED_TRACE(static_cast<int>(c.ev_ctrl));
    SetUp();
    write(kEvCtrl, c.ev_ctrl);
    write(kClkCtrl, 1);
    for (int v : wave) {
      m->event_sys_user_in = v ? line : 0;
      settle();
      edge();
    }
    m->event_sys_user_in = 0;
    EXPECT_EQ(count(), c.expected);
  }
}

// The count enable that the capture timers take as a tick source needs the timer's clock request,
// and a wrap hands them a restart.
TEST_F(WaveTimer, CountRequestAndRestartOutput) {
  write16(kPeriodLo, 2);
  write(kClkCtrl, 1);
  EXPECT_EQ(m->wave_timer_count_req, 1);
  edge();
  edge();
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(m->wave_timer_restart_out, 1) << "at TOP the next edge wraps";
  m->sleepctrl_out_b = 2;  // standby
  settle();
  EXPECT_EQ(m->wave_timer_clk_req, 0);
  EXPECT_EQ(m->wave_timer_count_req, 0);
}

}  // namespace
}  // namespace kelto_a
