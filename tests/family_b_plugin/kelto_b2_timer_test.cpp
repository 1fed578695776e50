// Timers and interrupt inputs of KeltoB-03 through the host interface of the built kelto_b2
// plug-in: programs set a timer or an input up and run; the host lets main-clock cycles pass,
// presents pin levels and reads the counters and the interrupt entries the handlers count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program_table.h"

namespace {

using namespace program_table;

// Cycles of the main clock.
void run(Device& d, unsigned cycles) { d.model()->cycle(cycles); }

// A program that sets up a timer from `setup` and idles, with handlers that count entries of the
// given vectors in r20 (first vector) and r21 (second).
std::string idleProgram(const std::string& setup, unsigned vector_a = 63, unsigned vector_b = 62) {
  return "        rjump main\n        .org " + std::to_string(2 * vector_a) + "\n        inc r20\n        ireturn\n" +
         "        .org " + std::to_string(2 * vector_b) + "\n        inc r21\n        ireturn\n" +
         "        .org 0x80\nmain:\n" + setup + "\n        sset I\nidle:   rjump idle\n";
}

Device* started(Device& d, const std::string& source) {
  const tisk_asm::Program p = tisk_asm::assemble(source);
  d.flash(p.bytes());
  d.reset();
  EXPECT_TRUE(stepTo(d, p, "idle", 200)) << source;
  return &d;
}

// ---- timer 0 ----------------------------------------------------------------------------------

// The counter (read at 0x46) advances by the cycles over the divider of each clock select.
TEST(KeltoB03Timer0, CounterAdvancesByCyclesOverTheDivider) {
  struct Case {
    unsigned select, divider;
  };
  for (const Case c : {Case{1, 1}, Case{2, 8}, Case{3, 64}, Case{4, 256}, Case{5, 1024}}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram("        loadk r16, " + std::to_string(c.select) + "\n        iowrite 0x25, r16"));
    const unsigned ticks = 100;
    const uint8_t before = d.data(0x46);
    run(d, ticks * c.divider);
    const unsigned advanced = static_cast<uint8_t>(d.data(0x46) - before);
    EXPECT_EQ(advanced, ticks) << "select " << c.select;
  }
}

// Overflow interrupts (vector 16) over N periods of 256 ticks: N entries, one either way for where
// the count stood when the window opened.
TEST(KeltoB03Timer0, OverflowInterruptsComeOncePerPeriod) {
  struct Case {
    unsigned select, period, periods;
  };
  for (const Case c : {Case{1, 256, 40}, Case{3, 16384, 3}}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram("        loadk r16, 1\n        store [0x6E], r16\n        loadk r16, " +
                               std::to_string(c.select) + "\n        iowrite 0x25, r16",
                           16));
    const unsigned before = static_cast<unsigned>(d.reg(20));
    run(d, c.periods * c.period);
    const unsigned entries = static_cast<unsigned>(d.reg(20)) - before;
    EXPECT_GE(entries + 1, c.periods) << "select " << c.select;
    EXPECT_LE(entries, c.periods + 1) << "select " << c.select;
    run(d, 40);  // an overflow at the end of the window is taken
    EXPECT_EQ(d.data(0x35) & 1u, 0u) << "the entry clears the flag";
  }
}

// Wave 3 (fast pulse-width) with output A non-inverting on D6: over whole periods of 256 cycles the
// pin is high (compare value + 1)/256 of the time.
TEST(KeltoB03Timer0, FastPwmOutputAHasTheDutyOfTheCompareValue) {
  for (const unsigned ocra : {0u, 63u, 127u, 200u}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram("        loadk r16, 0x40\n        iowrite 0x0A, r16     ; D6 an output\n"
                           "        loadk r16, " + std::to_string(ocra) + "\n        iowrite 0x27, r16\n"
                           "        loadk r16, 0x83\n        iowrite 0x24, r16     ; output A, wave 3\n"
                           "        loadk r16, 0x01\n        iowrite 0x25, r16     ; undivided"));
    run(d, 300);  // the compare value takes effect at the first bottom
    unsigned high = 0;
    const unsigned periods = 4;
    for (unsigned n = 0; n < periods * 256; ++n) {
      run(d, 1);
      high += d.data(0x29) >> 6 & 1u;
    }
    EXPECT_EQ(high, periods * (ocra + 1)) << "compare value " << ocra;
  }
}

// The CPU reads the running counter: two reads one instruction apart differ by its cycle.
TEST(KeltoB03Timer0, ConsecutiveReadsOfTheCounterDifferByTheCyclesBetween) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 1
        iowrite 0x25, r16
        nop
        ioread r17, 0x26
        ioread r18, 0x26
        nop
        ioread r19, 0x26
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(d.runToBreak(20).hitBreak);
  EXPECT_EQ(static_cast<uint8_t>(d.reg(18) - d.reg(17)), 1u);
  EXPECT_EQ(static_cast<uint8_t>(d.reg(19) - d.reg(18)), 2u);
  EXPECT_NE(d.reg(17), 0u);
}

// Compare match A: the flag and vector 14 come when the counter passes the compare value; in the
// clear-on-match wave the counter restarts after it, so the entries come every (OCR0A + 1) ticks.
TEST(KeltoB03Timer0, ClearOnMatchInterruptsEveryCompareValuePlusOneTicks) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram(R"(
        loadk r16, 99
        iowrite 0x27, r16     ; compare A = 99
        loadk r16, 0x02
        iowrite 0x24, r16     ; wave 2: clear on compare A
        loadk r16, 0x02
        store [0x6E], r16     ; compare A interrupt
        loadk r16, 0x01
        iowrite 0x25, r16)",
                         14));
  const unsigned before = static_cast<unsigned>(d.reg(20));
  run(d, 100 * 30);
  const unsigned entries = static_cast<unsigned>(d.reg(20)) - before;
  EXPECT_GE(entries, 29u);
  EXPECT_LE(entries, 31u);
  EXPECT_LT(d.data(0x46), 100u);
}

// ---- timers 1, 3 and 4 -------------------------------------------------------------------------

// One 16-bit timer of KeltoB-03: its register block, its enable register, its capture vector (the
// compare and overflow vectors follow), its capture input pin and its output A pin.
struct Timer16Unit {
  const char* name;
  unsigned base;        // control register A; B at +1, counter at +4, capture at +6, compare A at +8
  unsigned mask;        // interrupt enable register
  unsigned captVector;  // capture; compare A, compare B and overflow follow
  unsigned captPins;    // data address of the capture input's port pins
  unsigned captBit;
  unsigned outDirIo;    // I/O address of output A's direction register
  unsigned outPins;     // data address of output A's port pins
  unsigned outBit;
};

const Timer16Unit kTimer16Units[] = {
    {"Timer1", 0x80, 0x6F, 10, 0x23, 0, 0x04, 0x23, 1},
    {"Timer3", 0x90, 0x71, 32, 0x2C, 2, 0x0A, 0x29, 0},
    {"Timer4", 0xA0, 0x72, 41, 0x2C, 0, 0x0A, 0x29, 1},
};

class KeltoB03Timer16 : public ::testing::TestWithParam<Timer16Unit> {
 protected:
  static std::string at(unsigned address) { return std::to_string(address); }
  const Timer16Unit& u() const { return GetParam(); }
};

// 16-bit access through the high-byte latch while the timer counts at the undivided clock: a write
// of the high byte then the low byte loads 0x12F0 at once; the read of the low byte latches the high
// byte of the same count, which the read of the high byte returns.
TEST_P(KeltoB03Timer16, SixteenBitAccessThroughTheLatchWhileCounting) {
  std::string nops;
  for (int k = 0; k < 20; ++k) nops += "        nop\n";
  const tisk_asm::Program p = tisk_asm::assemble(
      "        loadk r16, 1\n        store [" + at(u().base + 1) + "], r16     ; clock select 1\n"
      "        loadk r16, 0x12\n        store [" + at(u().base + 5) + "], r16     ; high byte into the latch\n"
      "        loadk r16, 0xF0\n        store [" + at(u().base + 4) + "], r16     ; low byte: both load\n" + nops +
      "        load  r18, [" + at(u().base + 4) + "]\n        load  r19, [" + at(u().base + 5) + "]\n        break\n");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(d.runToBreak(60).hitBreak);
  const unsigned value = static_cast<unsigned>(d.reg(19) << 8 | d.reg(18));
  EXPECT_GE(value, 0x1300u) << "the counter went on from the value written";
  EXPECT_LE(value, 0x1310u);
}

// A rising edge presented on the capture input with rising-edge capture: the counter value lands in
// the capture register and the capture vector is entered once; a falling edge captures nothing.
TEST_P(KeltoB03Timer16, EdgeOnTheCaptureInputCapturesAndInterrupts) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram("        loadk r16, 0x20\n        store [" + at(u().mask) + "], r16     ; capture interrupt\n"
                         "        loadk r16, 0x41\n        store [" + at(u().base + 1) +
                             "], r16     ; rising edge, clock select 1",
                         u().captVector));
  run(d, 50);
  EXPECT_EQ(d.reg(20), 0u);
  d.setData(u().captPins, static_cast<uint8_t>(1u << u().captBit));
  run(d, 50);
  EXPECT_EQ(d.reg(20), 1u);
  const unsigned capture = d.data(u().base + 6) | d.data(u().base + 7) << 8;
  EXPECT_GT(capture, 50u);
  EXPECT_LT(capture, 200u);
  d.setData(u().captPins, 0);
  run(d, 50);
  EXPECT_EQ(d.reg(20), 1u) << "a falling edge captures nothing";
}

// With the noise filter on, a pulse of three samples captures nothing; a longer one does.
TEST_P(KeltoB03Timer16, FilterSuppressesAShortPulse) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram("        loadk r16, 0x20\n        store [" + at(u().mask) + "], r16\n"
                         "        loadk r16, 0xC1\n        store [" + at(u().base + 1) +
                             "], r16     ; filter on, rising edge, clock select 1",
                         u().captVector));
  const uint8_t high = static_cast<uint8_t>(1u << u().captBit);
  run(d, 20);
  d.setData(u().captPins, high);
  run(d, 3);
  d.setData(u().captPins, 0);
  run(d, 40);
  EXPECT_EQ(d.reg(20), 0u) << "three samples";
  d.setData(u().captPins, high);
  run(d, 40);
  EXPECT_EQ(d.reg(20), 1u);
}

// Mode 4 (clear on compare A) with output A toggling: the pin changes every compare value + 1 cycles
// at the undivided clock, for each compare value of the table.
TEST_P(KeltoB03Timer16, ClearOnMatchTogglesOutputAEveryCompareValuePlusOneCycles) {
  for (const unsigned top : {9u, 49u, 300u}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram("        loadk r16, " + std::to_string(1u << u().outBit) + "\n        iowrite " +
                           std::to_string(u().outDirIo) + ", r16     ; output A's pin an output\n"
                           "        loadk r16, " + std::to_string(top >> 8) + "\n        store [" + at(u().base + 9) +
                           "], r16\n        loadk r16, " + std::to_string(top & 0xFF) + "\n        store [" +
                           at(u().base + 8) + "], r16\n"
                           "        loadk r16, 0x40\n        store [" + at(u().base) + "], r16     ; toggle A on a match\n"
                           "        loadk r16, 0x09\n        store [" + at(u().base + 1) + "], r16     ; mode 4, undivided"));
    std::vector<unsigned> changes;
    unsigned last = d.data(u().outPins) >> u().outBit & 1u;
    for (unsigned n = 0; n < 8 * (top + 1); ++n) {
      run(d, 1);
      const unsigned now = d.data(u().outPins) >> u().outBit & 1u;
      if (now != last) changes.push_back(n);
      last = now;
    }
    ASSERT_GE(changes.size(), 6u) << "top " << top;
    for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], top + 1) << "top " << top;
  }
}

// The core reads back a compare register as it wrote it: in a pulse-width mode (5, fast 8-bit) the
// value waits in the buffer until the counter's update point, and the core reads the buffer while
// the timer itself (as the debugger peeks it) still compares with the old value; in normal mode
// the value acts at once. The counter runs at the slowest select, far from its update point.
TEST_P(KeltoB03Timer16, CompareRegisterReadsBackTheBufferInThePwmModes) {
  struct Case {
    const char* what;
    unsigned ctrl_a, ctrl_b;  // wave bits 1..0 in A, wave bits 3..2 and the select in B
    unsigned active;          // compare A in the timer after the write
  };
  for (const Case c : {Case{"mode 5", 0x01, 0x0D, 0x0000}, Case{"mode 0", 0x00, 0x05, 0x0077}}) {
    SCOPED_TRACE(c.what);
    const tisk_asm::Program p = tisk_asm::assemble(
        "        loadk r16, " + std::to_string(c.ctrl_a) + "\n        store [" + at(u().base) + "], r16\n"
        "        loadk r16, " + std::to_string(c.ctrl_b) + "\n        store [" + at(u().base + 1) + "], r16\n"
        "        loadk r16, 0x00\n        store [" + at(u().base + 9) + "], r16\n"
        "        loadk r16, 0x77\n        store [" + at(u().base + 8) + "], r16\n"
        "        load  r18, [" + at(u().base + 8) + "]\n        load  r19, [" + at(u().base + 9) + "]\n        break\n");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(40).hitBreak);
    EXPECT_EQ(static_cast<unsigned>(d.reg(19) << 8 | d.reg(18)), 0x0077u) << "the core reads what it wrote";
    EXPECT_EQ(static_cast<unsigned>(d.data(u().base + 9) << 8 | d.data(u().base + 8)), c.active)
        << "the timer's compare value";
  }
}

// Compare A and overflow interrupts of mode 4 (clear on compare A) with compare value N: the compare
// vector is entered every N + 1 cycles; in normal mode the overflow vector once per 65536.
TEST_P(KeltoB03Timer16, CompareAndOverflowVectors) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram("        loadk r16, 0x01\n        store [" + at(u().base + 9) + "], r16\n"
                         "        loadk r16, 0xF3\n        store [" + at(u().base + 8) + "], r16     ; 499\n"
                         "        loadk r16, 0x02\n        store [" + at(u().mask) + "], r16     ; compare A\n"
                         "        loadk r16, 0x09\n        store [" + at(u().base + 1) + "], r16     ; mode 4, undivided",
                         u().captVector + 1));
  run(d, 500 * 20);
  EXPECT_GE(d.reg(20) + 1, 20u);
  EXPECT_LE(d.reg(20), 20u);

  Device o(KELTO_B2_PLUGIN, "KeltoB-03");
  started(o, idleProgram("        loadk r16, 0x01\n        store [" + at(u().mask) + "], r16     ; overflow\n"
                         "        loadk r16, 0xFF\n        store [" + at(u().base + 5) + "], r16\n"
                         "        loadk r16, 0x00\n        store [" + at(u().base + 4) + "], r16     ; 0xFF00\n"
                         "        loadk r16, 0x01\n        store [" + at(u().base + 1) + "], r16     ; normal, undivided",
                         u().captVector + 3));
  unsigned n = 0;
  for (; n < 400 && o.reg(20) == 0; ++n) run(o, 1);
  EXPECT_EQ(o.reg(20), 1u) << "0xFFFF to 0";
  EXPECT_GT(n, 200u);
  run(o, 65536 - 20);
  EXPECT_EQ(o.reg(20), 1u);
  run(o, 40);
  EXPECT_EQ(o.reg(20), 2u) << "65536 later";
}

INSTANTIATE_TEST_SUITE_P(Timers, KeltoB03Timer16, ::testing::ValuesIn(kTimer16Units),
                         [](const ::testing::TestParamInfo<Timer16Unit>& i) { return std::string(i.param.name); });

// ---- timer 2 ----------------------------------------------------------------------------------

// Synchronous mode: the counter (read at 0xB2) advances by the cycles over each select's divider,
// and the overflow enters vector 9 once per 256 ticks.
TEST(KeltoB03Timer2, SynchronousCounterAndOverflowInterrupt) {
  struct Case {
    unsigned select, divider;
  };
  for (const Case c : {Case{1, 1}, Case{2, 8}, Case{3, 32}, Case{4, 64}, Case{5, 128}, Case{6, 256}, Case{7, 1024}}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram("        loadk r16, 1\n        store [0x70], r16\n        loadk r16, " +
                               std::to_string(c.select) + "\n        store [0xB1], r16",
                           9));
    const uint8_t before = d.data(0xB2);
    const unsigned entries = static_cast<unsigned>(d.reg(20));
    run(d, 100 * c.divider);
    EXPECT_EQ(static_cast<uint8_t>(d.data(0xB2) - before), 100u) << "select " << c.select;
    if (c.select == 1) {
      run(d, 256 * 20 - 100);
      const unsigned taken = static_cast<unsigned>(d.reg(20)) - entries;
      EXPECT_GE(taken + 1, 20u);
      EXPECT_LE(taken, 21u);
    }
  }
}

// Compare flags in both modes: wave 2 (clear on compare A) with compare A = N and compare B below
// it; compare A (vector 7) and compare B (vector 8) each enter once per N + 1 ticks, a tick being a
// main-clock cycle in the synchronous mode and a period of the low-frequency source in the
// asynchronous one.
TEST(KeltoB03Timer2, CompareInterruptsInBothModes) {
  struct Case {
    bool async;
    unsigned top, tick, periods;
  };
  for (const Case c : {Case{false, 49, 1, 20}, Case{true, 9, 250, 8}}) {
    SCOPED_TRACE(c.async ? "asynchronous" : "synchronous");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram(std::string(c.async ? "        loadk r16, 0x20\n        store [0xB6], r16\n" : "") +
                               "        loadk r16, " + std::to_string(c.top) + "\n        store [0xB3], r16\n"
                               "        loadk r16, 3\n        store [0xB4], r16\n"
                               "        loadk r16, 0x02\n        store [0xB0], r16     ; wave 2\n"
                               "        loadk r16, 0x06\n        store [0x70], r16     ; compare A and B\n"
                               "        loadk r16, 0x01\n        store [0xB1], r16",
                           7, 8));
    run(d, 4 * 250);  // the asynchronous writes have crossed
    ASSERT_EQ(d.data(0xB6) & 0x1Fu, 0u);
    const unsigned a = static_cast<unsigned>(d.reg(20)), b = static_cast<unsigned>(d.reg(21));
    run(d, c.periods * (c.top + 1) * c.tick);
    const unsigned got_a = static_cast<unsigned>(d.reg(20)) - a, got_b = static_cast<unsigned>(d.reg(21)) - b;
    EXPECT_GE(got_a + 1, c.periods);
    EXPECT_LE(got_a, c.periods + 1);
    EXPECT_GE(got_b + 1, c.periods);
    EXPECT_LE(got_b, c.periods + 1);
    EXPECT_LE(d.data(0xB2), c.top) << "the counter restarts after compare A";
  }
}

// Asynchronous mode (entered while the fast internal source drives the system clock): the timer
// counts on the low-frequency source, far slower than the main clock; a counter write shows its busy
// bit (0xB6 bit 4) until the value has crossed into the timer's clock domain, then the counter goes on
// from the value written.
TEST(KeltoB03Timer2, AsynchronousModeCountsSlowlyAndShowsTheTransfer) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram(R"(
        loadk r16, 0x20
        store [0xB6], r16     ; asynchronous mode
        loadk r16, 0x01
        store [0xB1], r16     ; clock select 1
        loadk r16, 0x80
        store [0xB2], r16
        load  r22, [0xB6])"));
  EXPECT_EQ(d.reg(22) & 0x30u, 0x30u) << "asynchronous mode, counter transfer pending";
  run(d, 3000);
  EXPECT_EQ(d.data(0xB6) & 0x1Fu, 0u) << "transfers done";
  const uint8_t count = d.data(0xB2);
  EXPECT_GE(count, 0x80u);
  EXPECT_LT(count, 0x80u + 30u) << "far slower than the main clock";
  run(d, 5000);
  EXPECT_GT(static_cast<uint8_t>(d.data(0xB2) - count), 5u) << "and still counting";
}

// Main-clock cycles of one period of the low-frequency source that drives the asynchronous timer
// (31.25 kHz against the undivided fast source).
constexpr unsigned kLfPeriod = 250;

// Asynchronous mode with the timer stopped (clock select 0): the low-frequency source still clocks
// the update machines. `then` follows the mode write.
std::string asyncProgram(const std::string& then, unsigned vector = 63) {
  return idleProgram("        loadk r16, 0x20\n        store [0xB6], r16     ; asynchronous mode\n" + then, vector);
}

// The main-clock cycles until the host sees bit `mask` of 0xB6 clear, at most `limit`.
unsigned cyclesUntilClear(Device& d, unsigned mask, unsigned limit) {
  unsigned n = 0;
  while (n < limit && (d.data(0xB6) & mask)) {
    run(d, 1);
    ++n;
  }
  return n;
}

// From the low-frequency source, one count per period of it: over 40 periods the counter moves 40,
// one either way for the phase; from 0xF0 the overflow enters vector 9 after the 16 counts to the
// wrap, and again after 256 more.
TEST(KeltoB03Timer2, AsynchronousCounterTicksOncePerLowFrequencyPeriodAndOverflowInterrupts) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, asyncProgram(R"(
        loadk r16, 0x01
        store [0xB1], r16     ; clock select 1
        loadk r16, 0xF0
        store [0xB2], r16
        loadk r16, 0x01
        store [0x70], r16     ; overflow enable)",
                          9));
  ASSERT_LT(cyclesUntilClear(d, 0x1F, 4 * kLfPeriod), 4 * kLfPeriod) << "transfers done";
  EXPECT_EQ(d.reg(20), 0u);
  const uint8_t before = d.data(0xB2);
  run(d, 10 * kLfPeriod);
  const unsigned moved = static_cast<uint8_t>(d.data(0xB2) - before);
  EXPECT_GE(moved, 9u);
  EXPECT_LE(moved, 11u);
  EXPECT_EQ(d.reg(20), 0u) << "not before the wrap";
  unsigned n = 0;
  for (; n < 20 * kLfPeriod && d.reg(20) == 0; ++n) run(d, 1);
  EXPECT_EQ(d.reg(20), 1u) << "the wrap after 0xFF";
  run(d, 256 * kLfPeriod - 2);
  EXPECT_EQ(d.reg(20), 1u) << "not before 256 counts";
  run(d, 4);
  EXPECT_EQ(d.reg(20), 2u) << "one period of 256 counts";
}

// A register write in the asynchronous mode: the core reads its busy bit at once, the bit clears
// after the second edge of the timer clock seen through the synchroniser (more than one period of the
// low-frequency source, at most two and the synchroniser's edges), and only then does the timer
// domain hold the value. A read of the counter meanwhile returns the copy from before the transfer;
// a read of the other registers returns the value written (the holding register).
TEST(KeltoB03Timer2, AsynchronousWriteShowsItsBusyBitUntilTheTimerDomainHasTheValue) {
  struct Case {
    unsigned address, busy, value, active;  // active: the timer domain's value as the debugger peeks it
    unsigned cpu;                           // the core's read of the register right after the write
  };
  for (const Case c : {Case{0xB0, 0x02, 0x02, 0x02, 0x02}, Case{0xB1, 0x01, 0x0A, 0x0A, 0x0A},
                       Case{0xB2, 0x10, 0x5A, 0x5A, 0x00}, Case{0xB3, 0x08, 0x5A, 0x5A, 0x5A},
                       Case{0xB4, 0x04, 0x5A, 0x5A, 0x5A}}) {
    SCOPED_TRACE(c.address);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, asyncProgram("        loadk r16, " + std::to_string(c.value) + "\n        store [" +
                            std::to_string(c.address) + "], r16\n        load  r22, [0xB6]\n        load  r23, [0xB2]\n" +
                            "        load  r24, [" + std::to_string(c.address) + "]"));
    EXPECT_EQ(d.reg(22), 0x20u | c.busy) << "busy at once, the other machines idle";
    EXPECT_EQ(d.reg(23), 0u) << "the counter copy from before the transfer";
    EXPECT_EQ(d.reg(24), c.cpu) << "the core reads the holding register (the counter: its copy)";
    EXPECT_NE(d.data(c.address), c.active) << "not in the timer domain yet";
    const unsigned busy = cyclesUntilClear(d, c.busy, 4 * kLfPeriod);
    std::printf("timer 2 register 0x%02X: busy for %u main-clock cycles after the write\n", c.address, busy);
    EXPECT_GE(busy, kLfPeriod / 2) << "no transfer before a timer edge has passed both stages";
    EXPECT_LE(busy, 2 * kLfPeriod + 8);
    EXPECT_EQ(d.data(0xB6), 0x20u);
    EXPECT_EQ(d.data(c.address), c.active);
  }
}

// The same writes in the synchronous mode: no update machine shows busy in 0xB6 (bits 4..0 read 0,
// also while a machine was left busy by an earlier write), the core reads back the value written at
// once and the timer takes it within the next cycles.
TEST(KeltoB03Timer2, SynchronousWriteShowsNoBusyBitAndActsAtOnce) {
  struct Case {
    unsigned address, value, cpu;  // cpu: the core's read right after the write
  };
  for (const Case c : {Case{0xB0, 0x02, 0x02}, Case{0xB1, 0x0A, 0x0A}, Case{0xB2, 0x5A, 0x5A}, Case{0xB3, 0x5A, 0x5A},
                       Case{0xB4, 0x5A, 0x5A}}) {
    SCOPED_TRACE(c.address);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const tisk_asm::Program p = tisk_asm::assemble("        loadk r16, " + std::to_string(c.value) +
                                                   "\n        store [" + std::to_string(c.address) +
                                                   "], r16\n        load  r22, [0xB6]\n        load  r23, [" +
                                                   std::to_string(c.address) + "]\n        break\n");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(20).hitBreak);
    EXPECT_EQ(d.reg(22), 0u) << "no busy bit in the synchronous mode";
    EXPECT_EQ(d.reg(23), c.cpu);
    run(d, 4);
    EXPECT_EQ(d.data(0xB6), 0u);
    EXPECT_EQ(d.data(c.address), c.value) << "the timer holds the value";
  }
}

// Two writes of compare register A in quick succession: whether the second comes while the first
// waits for its timer edge or while its value is being taken, the last value written is the one the
// timer domain keeps, and the busy bit clears after it.
TEST(KeltoB03Timer2, SecondWriteDuringATransferLeavesTheLastValue) {
  for (unsigned delay : {1u, 40u, 80u, 120u, 160u}) {  // delay-loop turns of 3 cycles between the writes
    SCOPED_TRACE(delay);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x20
        store [0xB6], r16     ; asynchronous mode
        loadk r16, 0x11
        store [0xB3], r16
        loadk r18, )" + std::to_string(delay) + R"(
wait:   dec   r18
        brclr Z, wait
        loadk r16, 0x22
        store [0xB3], r16
        break
)");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(1000).hitBreak);
    EXPECT_LE(cyclesUntilClear(d, 0x08, 6 * kLfPeriod), 4 * kLfPeriod);
    EXPECT_EQ(d.data(0xB3), 0x22u);
  }
}

// The prescaler reset (0x43 bit 1) in the asynchronous mode goes through its own update machine: the
// core reads bit 1 as that machine's busy output until the transfer is done. In the synchronous mode
// the reset acts at once and the bit reads 0.
TEST(KeltoB03Timer2, PrescalerResetShowsItsTransferOnlyInTheAsynchronousMode) {
  for (const bool async : {true, false}) {
    SCOPED_TRACE(async);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const tisk_asm::Program p = tisk_asm::assemble(std::string(R"(
        loadk r16, )") + (async ? "0x20" : "0x00") + R"(
        store [0xB6], r16
        loadk r16, 0x02
        store [0x43], r16
        load  r22, [0x43]
        loadk r24, 0
poll:   inc   r24
        load  r23, [0x43]
        andk  r23, 0x02
        brclr Z, poll
        break
)");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(4000).hitBreak);
    EXPECT_EQ(d.reg(22), async ? 0x02u : 0x00u);
    if (async)
      EXPECT_GT(d.reg(24), 10u) << "polled while the transfer ran";
    else
      EXPECT_EQ(d.reg(24), 1u);
  }
}

// The asynchronous mode is taken only while an internal source drives the system clock (the fast or
// the slow internal source); with the low-frequency source as the system clock a write of 0xB6 bit 5
// leaves the timer synchronous.
TEST(KeltoB03Timer2, AsynchronousModeOnlyFromAnInternalSystemClock) {
  struct Case {
    unsigned char low_fuse;  // as the host writes it
    unsigned status;
    const char* what;
  };
  for (const Case c : {Case{0xF2, 0x20, "fast internal"}, Case{0xF3, 0x20, "slow internal"},
                       Case{0xF5, 0x00, "low-frequency source"}}) {
    SCOPED_TRACE(c.what);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    ASSERT_EQ(d.core()->writeMemory(0, 1, &c.low_fuse, SEG_FUSES), 1);
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x20
        store [0xB6], r16
        nop
        load  r22, [0xB6]
        break
)");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(100).hitBreak);
    EXPECT_EQ(d.reg(22), c.status);
  }
}

// The pin clock (0xB6 bit 6 with the asynchronous mode): the timer counts the rising edges presented
// on port B pin 6.
TEST(KeltoB03Timer2, PinClockCountsTheEdgesOnB6) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  started(d, idleProgram(R"(
        loadk r16, 0x60
        store [0xB6], r16     ; asynchronous mode, pin clock
        loadk r16, 0x01
        store [0xB1], r16     ; clock select 1)"));
  for (int k = 0; k < 4; ++k) {  // edges that carry the select write across
    d.setData(0x23, 0x40);
    run(d, 10);
    d.setData(0x23, 0x00);
    run(d, 10);
  }
  ASSERT_EQ(d.data(0xB6), 0x60u) << "transfers done";
  const uint8_t before = d.data(0xB2);
  run(d, 2000);
  EXPECT_EQ(d.data(0xB2), before) << "no edge, no count";
  for (int k = 0; k < 25; ++k) {
    d.setData(0x23, 0x40);
    run(d, 10);
    d.setData(0x23, 0x00);
    run(d, 10);
  }
  EXPECT_EQ(static_cast<uint8_t>(d.data(0xB2) - before), 25u);
}

// The asynchronous timer's overflow interrupt wakes the chip from power-save: the handler runs, then
// the program goes on after the sleep instruction. Power-down stops the low-frequency source the
// timer counts, so there it stays asleep.
TEST(KeltoB03Timer2, AsynchronousOverflowWakesPowerSaveNotPowerDown) {
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "power-save" : "power-down");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const tisk_asm::Program p = tisk_asm::assemble(std::string(R"(
        rjump main
        .org 18
        inc   r20
        ireturn
        .org 0x80
main:   loadk r16, 0x20
        store [0xB6], r16     ; asynchronous mode
        loadk r16, 0x01
        store [0xB1], r16     ; clock select 1
        loadk r16, 0xF8
        store [0xB2], r16
        loadk r16, 0x01
        store [0x70], r16     ; overflow enable
busy:   load  r17, [0xB6]     ; the transfers end before the I/O clock stops
        andk  r17, 0x1F
        brclr Z, busy
        sset  I
        loadk r16, )") + (save ? "0x07" : "0x05") + R"(
        iowrite 0x33, r16
        sleep
        inc   r21
idle:   rjump idle
)");
    d.flash(p.bytes());
    d.reset();
    if (save) {
      // Asleep once the transfers are done, until the counter wraps.
      for (unsigned n = 0; n < 20 * kLfPeriod && d.data(0xB2) != 0xFF; ++n) run(d, 1);
      ASSERT_EQ(d.data(0xB2), 0xFFu);
      EXPECT_EQ(d.reg(21), 0u) << "asleep";
      EXPECT_EQ(d.reg(20), 0u);
    }
    run(d, 20 * kLfPeriod);
    EXPECT_EQ(d.reg(20), save ? 1u : 0u) << "the overflow handler";
    EXPECT_EQ(d.reg(21), save ? 1u : 0u) << "the program after the sleep";
    if (!save) {
      EXPECT_LT(d.data(0xB2), 0xFEu) << "the counter stands still";
    }
  }
}

// A register write in the asynchronous mode followed at once by a power-save sleep: the update
// machines run on the I/O clock, which the sleep stops, so the write stays pending (its busy bit set,
// the timer domain keeping the old compare value) while the chip sleeps. The overflow wakes it, the I/O
// clock runs again and the transfer completes: nothing written is lost. Firmware for such parts waits
// for the busy bits before it sleeps when the new value must act during the sleep.
TEST(KeltoB03Timer2, WriteLeftPendingBySleepTransfersAfterTheWake) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 18
        inc   r20
        ireturn
        .org 0x80
main:   loadk r16, 0x20
        store [0xB6], r16     ; asynchronous mode
        loadk r16, 0x01
        store [0xB1], r16     ; clock select 1
        loadk r16, 0xF0
        store [0xB2], r16
        loadk r16, 0x01
        store [0x70], r16     ; overflow enable
busy:   load  r17, [0xB6]
        andk  r17, 0x1F
        brclr Z, busy
        sset  I
        loadk r16, 0x07
        iowrite 0x33, r16     ; power-save
        loadk r16, 0x77
        store [0xB3], r16     ; compare A, then sleep before it has crossed
        sleep
        inc   r21
idle:   rjump idle
)");
  d.flash(p.bytes());
  d.reset();
  for (unsigned n = 0; n < 20 * kLfPeriod && d.data(0xB2) != 0xFA; ++n) run(d, 1);
  ASSERT_EQ(d.data(0xB2), 0xFAu) << "the timer counts on through the sleep";
  run(d, 3 * kLfPeriod);
  EXPECT_EQ(d.reg(21), 0u) << "asleep";
  EXPECT_EQ(d.data(0xB6) & 0x1Fu, 0x08u) << "compare A still pending";
  EXPECT_EQ(d.data(0xB3), 0x00u) << "the timer domain keeps the old value";
  for (unsigned n = 0; n < 20 * kLfPeriod && d.reg(21) == 0; ++n) run(d, 1);
  EXPECT_EQ(d.reg(20), 1u) << "the overflow woke the chip";
  EXPECT_EQ(d.reg(21), 1u);
  EXPECT_LE(cyclesUntilClear(d, 0x08, 4 * kLfPeriod), 4 * kLfPeriod) << "the transfer after the wake";
  EXPECT_EQ(d.data(0xB3), 0x77u);
}

// ---- watchdog ---------------------------------------------------------------------------------

// Each start of the program counts itself in SRAM (0x301) and keeps the reset flags it found (0x300),
// clears them, then sets the watchdog control register (0x60) through its change enable to `mode`
// (period 0: 5 slow-clock cycles) and runs `loop`. The handler of vector 6 counts in 0x302.
std::string watchdogProgram(const std::string& mode, const std::string& loop) {
  return R"(
        rjump main
        .org 12
        load  r18, [0x302]
        inc   r18
        store [0x302], r18
        ireturn
        .org 0x40
main:   load  r17, [0x54]
        store [0x300], r17
        load  r18, [0x301]
        inc   r18
        store [0x301], r18
        loadk r16, 0
        store [0x54], r16
        loadk r16, 0x18
        loadk r19, )" + mode + R"(
        store [0x60], r16
        store [0x60], r19
        sset  I
idle:   )" + loop + R"(
        rjump idle
)";
}

Device* startedWatchdog(Device& d, const std::string& source) {
  const tisk_asm::Program p = tisk_asm::assemble(source);
  d.flash(p.bytes());
  d.reset();
  d.setData(0x301, 0);
  d.setData(0x302, 0);
  EXPECT_TRUE(stepTo(d, p, "idle", 200)) << source;
  return &d;
}

// Reset mode: the chip resets after the period and the restarted program finds the watchdog's reset
// flag alone (0x08); a restart instruction in the loop postpones the reset for good.
TEST(KeltoB03Watchdog, ResetModeRestartsTheChipUnlessRestartedInTime) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(d, watchdogProgram("0x08", "nop"));
  EXPECT_EQ(d.data(0x301), 1u);
  run(d, 20000);
  EXPECT_GE(d.data(0x301), 2u) << "the watchdog reset the chip";
  EXPECT_EQ(d.data(0x300), 0x08u) << "the restarted program reads the watchdog reset flag";

  Device kept(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(kept, watchdogProgram("0x08", "wdreset"));
  run(kept, 20000);
  EXPECT_EQ(kept.data(0x301), 1u) << "the restart instruction postpones the reset";
}

// Interrupt mode enters vector 6 at each period and never resets; interrupt-and-reset mode
// interrupts first and resets at the next time-out.
TEST(KeltoB03Watchdog, InterruptModesEnterVector6) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(d, watchdogProgram("0x40", "nop"));
  run(d, 20000);
  EXPECT_GE(d.data(0x302), 2u) << "interrupt mode interrupts at each period";
  EXPECT_EQ(d.data(0x301), 1u) << "and never resets";

  Device both(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(both, watchdogProgram("0x48", "nop"));
  run(both, 20000);
  EXPECT_GE(both.data(0x302), 1u) << "the first time-out interrupts";
  EXPECT_GE(both.data(0x301), 2u) << "a later one resets";
  EXPECT_EQ(both.data(0x300), 0x08u);
}

// Interrupt mode at periods 0 to 4: the time between two entries of vector 6 grows by 2^(n+2) slow
// cycles from period n to n + 1 (the selected prescaler stage n + 2), so the growth doubles.
TEST(KeltoB03Watchdog, PeriodSelectsThePrescalerStage) {
  std::vector<double> interval;
  for (unsigned period = 0; period <= 4; ++period) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    startedWatchdog(d, watchdogProgram(std::to_string(0x40 | period), "nop"));
    std::vector<uint64_t> at;
    uint8_t seen = d.data(0x302);
    for (unsigned c = 0; c < 40000 && at.size() < 3; ++c) {
      run(d, 1);
      const uint8_t now = d.data(0x302);
      if (now != seen) at.push_back(d.cycles());
      seen = now;
    }
    ASSERT_EQ(at.size(), 3u) << "period " << period;
    interval.push_back(static_cast<double>(at[2] - at[1]));
    // Falling slow edge 2^(n+2) + 1 after the release, plus the two edges of the release: slow
    // cycles of 63 main-clock cycles.
    EXPECT_EQ(at[2] - at[1], ((1ull << (period + 2)) + 3) * 63) << "period " << period;
  }
  for (unsigned n = 0; n + 2 < interval.size(); ++n) {
    const double growth = interval[n + 1] - interval[n], next = interval[n + 2] - interval[n + 1];
    EXPECT_NEAR(next / growth, 2.0, 0.1) << "periods " << n << " to " << n + 2;
  }
  std::printf("watchdog interrupt intervals (main-clock cycles), periods 0..4:");
  for (double v : interval) std::printf(" %.0f", v);
  std::printf("\n");
}

// Interrupt mode at periods 5 to 15: the time-out comes at falling edge 2^n + 1 of the slow clock
// after the prescaler's release, n = period + 2 up to period 7, then 10 for the even and 11 for the
// odd periods 8 to 15; the two slow cycles that release the prescaler after each time-out make the
// interval (2^n + 3) slow cycles of 63 main-clock cycles.
TEST(KeltoB03Watchdog, LongPeriodsTimeOutAtTheirPrescalerStage) {
  std::printf("watchdog interrupt intervals (main-clock cycles):");
  for (unsigned period = 5; period <= 15; ++period) {
    SCOPED_TRACE(period);
    const unsigned n = period <= 7 ? period + 2 : 10 + (period & 1u);
    const uint64_t expected = ((1ull << n) + 3) * 63;
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const unsigned bits = 0x40 | (period & 7u) | (period & 8u) << 2;  // bit 3 of the period is bit 5
    startedWatchdog(d, watchdogProgram(std::to_string(bits), "nop"));
    std::vector<uint64_t> at;
    uint8_t seen = d.data(0x302);
    for (uint64_t c = 0; c < 4 * expected && at.size() < 3; ++c) {
      run(d, 1);
      const uint8_t now = d.data(0x302);
      if (now != seen) at.push_back(d.cycles());
      seen = now;
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[2] - at[1], expected);
    std::printf(" %u:%llu", period, static_cast<unsigned long long>(at[2] - at[1]));
  }
  std::printf("\n");
}

// Reset mode while the core sleeps in power-down: the CPU clock stands, so no time-out pulse reaches
// the CPU domain, but the time-out itself (in the watchdog's own clock domain) requests the reset; the
// restarted program finds the watchdog's reset flag.
TEST(KeltoB03Watchdog, ResetModeResetsTheChipAsleepInPowerDown) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(d, watchdogProgram("0x08", R"(loadk r16, 5
        iowrite 0x33, r16
        sleep
        inc   r21)"));
  run(d, 200);
  EXPECT_EQ(d.reg(21), 0u) << "asleep";
  run(d, 2000);
  EXPECT_GE(d.data(0x301), 2u) << "the watchdog reset the sleeping chip";
  EXPECT_EQ(d.data(0x300), 0x08u);
}

// The watchdog interrupt wakes the chip from power-down.
TEST(KeltoB03Watchdog, InterruptWakesPowerDown) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  startedWatchdog(d, watchdogProgram("0x40", R"(loadk r16, 5
        iowrite 0x33, r16
        sleep
        inc   r21)"));
  run(d, 20000);
  EXPECT_GE(d.reg(21), 1u) << "the program ran on after the sleep";
  EXPECT_GE(d.data(0x302), 1u);
}

// ---- pin change ---------------------------------------------------------------------------------

// One change of a masked port B pin enters vector 3 exactly once, whatever the phase of the change
// against the instructions of the idle loop.
TEST(KeltoB03PinChange, OneChangeIsTakenOnce) {
  for (unsigned phase = 0; phase < 16; ++phase) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, idleProgram(R"(
        loadk r16, 0x01
        store [0x6B], r16     ; group 0 mask: pin B0
        store [0x68], r16     ; group 0 enable)",
                           3));
    run(d, 20 + phase);
    d.setData(0x23, 0x01);
    run(d, 100);
    EXPECT_EQ(d.reg(20), 1u) << "phase " << phase;
  }
}

}  // namespace

