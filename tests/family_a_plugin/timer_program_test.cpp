// The waveform timer, the capture timers and the event system as firmware sees them, on KeltoA-03
// (kelto_a2) and KeltoA-05 (kelto_a1) through the host interface of the built plug-ins: periodic
// overflow interrupts by the cycle counter, a changed period taken over at the update point,
// captures of software events and of the waveform timer's overflow routed through a channel,
// events counted by the waveform timer, periodic capture-timer interrupts on every tick source,
// the asynchronous single shot, and the standby wake by a capture timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/pin_partner.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

using kelto_a_parts::kParts;
using kelto_a_parts::Part;
using kelto_a_parts::with;

constexpr unsigned kOverflowVector = 7, kTimcapt0Vector = 12, kTimcapt3Vector = 36;
constexpr unsigned long kSram = 0x3E10;  // SRAM in both parts, below the stack

class TimerPrograms : public kelto_a_parts::PartProgram {
 protected:
  unsigned long reg(int n) const { return device->reg(n); }
};

// Overflow interrupts of the waveform timer in normal mode: vector 7 is entered every (PER+1)·div
// main-clock cycles for prescaler selects 0, 1, 4 and 7. The handler reads the count through the
// temporary byte (low byte first) just after the wrap, and clears the flag. The CPU waits in idle
// sleep, so every entry has the same latency.
TEST_P(TimerPrograms, WaveformTimerOverflowInterruptEveryPeriod) {
  struct Case {
    unsigned select, div, period;
    unsigned entries;
  };
  for (const Case c : {Case{0, 1, 299, 5}, Case{1, 2, 99, 5}, Case{4, 16, 19, 5}, Case{7, 1024, 1, 3}}) {
    SCOPED_TRACE("select " + std::to_string(c.select));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, lo({per})
        store [0x0A26], r16
        loadk r16, hi({per})
        store [0x0A27], r16
        loadk r16, 1
        store [0x0A0A], r16
        loadk r16, {ctrl}
        store [0x0A00], r16
        loadk r16, 1
        store [0x0050], r16
        sset  I
idle:   sleep
        rjump idle
isr:    load  r20, [0x0A20]
        load  r21, [0x0A21]
        loadk r17, 1
        store [0x0A0B], r17
        inc   r22
        ireturn)";
    src = with(src, "vec", 2 * kOverflowVector);
    src = with(src, "per", c.period);
    src = with(src, "ctrl", c.select << 1 | 1u);
    load(src);
    const std::vector<uint64_t> t = arrivals("isr", c.entries, 4000000);
    ASSERT_EQ(t.size(), c.entries);
    for (uint64_t g : gaps(t)) EXPECT_EQ(g, uint64_t{c.period + 1} * c.div);
    stepTo("idle");
    EXPECT_EQ(reg(21), 0u) << "high byte from the temporary byte";
    EXPECT_LE(reg(20), 40u / c.div + 1) << "read just after the wrap";
  }
}

// The cycle in which a CPU write to the waveform timer lands: the timer's clock opens for the
// write's own cycle (its gate takes the select while the main clock is low), so the register takes
// the value at the edge that ends the store, and the count moves from the next edge on. The load
// right after the enable reads 1 (one edge after the landing one); the next load, three cycles
// later, reads 3 more; a count written low byte first (0x1000) is read back by the load right after
// the high byte's store as 0x1001, one edge on again.
TEST_P(TimerPrograms, AWriteLandsAtTheEdgeThatEndsItsCycle) {
  load(R"(
        loadk r16, 0xFF
        store [0x0A26], r16
        store [0x0A27], r16
        loadk r16, 1
        store [0x0A00], r16
        load  r20, [0x0A20]
        load  r21, [0x0A20]
        loadk r16, 0x00
        store [0x0A20], r16
        loadk r16, 0x10
        store [0x0A21], r16
        load  r22, [0x0A20]
        load  r23, [0x0A21]
        break)");
  runToBreak();
  EXPECT_EQ(reg(20), 1u) << "the enable landed at the end of the store";
  EXPECT_EQ(reg(21) - reg(20), 3u) << "a load's cycles";
  EXPECT_EQ(reg(23) << 8 | reg(22), 0x1001u) << "the count write landed at the end of its store";
}

// A period-buffer write in the second handler changes the interval from the period after the next
// update point (the next TOP): the third interval still has the old period.
TEST_P(TimerPrograms, WaveformTimerPeriodBufferTakesEffectAfterTheNextUpdate) {
  std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 199
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 1
        store [0x0A0A], r16
        store [0x0A00], r16
        store [0x0050], r16
        sset  I
idle:   sleep
        rjump idle
isr:    inc   r22
        cmpk  r22, 2
        brclr Z, done
        loadk r17, 99
        store [0x0A36], r17
        loadk r17, 0
        store [0x0A37], r17
done:   loadk r17, 1
        store [0x0A0B], r17
        ireturn)";
  load(with(src, "vec", 2 * kOverflowVector));
  const std::vector<uint64_t> t = arrivals("isr", 5);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(gaps(t), (std::vector<uint64_t>{200, 200, 100, 100}));
}

// The compare output in mode 3 (single slope): CMP0 = C, PER = P, the value of channel 0 read at
// 0x0A02 every cycle is high for C cycles of every P + 1.
TEST_P(TimerPrograms, WaveformTimerSingleSlopeOutputValue) {
  load(R"(
        loadk r16, 9
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 3
        store [0x0A28], r16
        loadk r16, 0
        store [0x0A29], r16
        loadk r16, 0x13
        store [0x0A01], r16
        loadk r16, 1
        store [0x0A00], r16
idle:   rjump idle)");
  ASSERT_TRUE(stepTo("idle"));
  device->model()->cycle(25);
  std::vector<int> high;
  for (int n = 0; n < 40; ++n) {
    device->model()->cycle(1);
    high.push_back(device->data(0x0A02) & 1);
  }
  int ones = 0;
  for (int n = 0; n < 10; ++n) ones += high[n];
  EXPECT_EQ(ones, 3) << "C of every P + 1 cycles";
  for (int n = 10; n < 40; ++n) EXPECT_EQ(high[n], high[n - 10]) << "periodic";
}

// The compare output on its pin: mode 3, CMP0 = C, PER = P, the waveform outputs routed to port A
// (0x05E4 = 0) and channel 0's output enabled. Pin A0, recorded after every cycle, is high C·div of
// every (P+1)·div cycles, for prescaler selects 0 and 2 (÷1, ÷4).
TEST_P(TimerPrograms, WaveformTimerCompareOutputOnItsPin) {
  struct Case {
    unsigned select, div;
  };
  constexpr unsigned kPer = 9, kCmp = 3;
  for (const Case c : {Case{0, 1}, Case{2, 4}}) {
    SCOPED_TRACE("select " + std::to_string(c.select));
    std::string src = R"(
        loadk r16, 0
        store [0x05E4], r16
        loadk r16, 1
        store [0x0401], r16   ; A0 an output
        loadk r16, {per}
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, {cmp}
        store [0x0A28], r16
        loadk r16, 0
        store [0x0A29], r16
        loadk r16, 0x13
        store [0x0A01], r16
        loadk r16, {ctrl}
        store [0x0A00], r16
idle:   rjump idle)";
    src = with(src, "per", kPer);
    src = with(src, "cmp", kCmp);
    src = with(src, "ctrl", c.select << 1 | 1u);
    load(src);
    pin_partner::Pins pins(*device);
    ASSERT_TRUE(stepTo("idle"));
    device->model()->cycle(3 * (kPer + 1) * c.div);
    const unsigned period = (kPer + 1) * c.div;
    std::vector<uint8_t> levels;
    {
      pin_partner::Pins::Watch watch(pins, 0, 0);
      device->model()->cycle(4 * period);
      levels = watch.levels();
    }
    ASSERT_EQ(levels.size(), 4u * period);
    unsigned ones = 0;
    for (unsigned n = 0; n < period; ++n) ones += levels[n];
    EXPECT_EQ(ones, kCmp * c.div) << "high C·div of every (P+1)·div cycles";
    unsigned rises = 0;
    for (unsigned n = 1; n < levels.size(); ++n) rises += levels[n] > levels[n - 1];
    EXPECT_GE(rises, 3u) << "one high stretch per period";
    for (unsigned n = period; n < levels.size(); ++n) ASSERT_EQ(levels[n], levels[n - period]) << "cycle " << n;
  }
}

// Software strobes on channel 0, user 20 on channel 0, capture timer 0 in capture mode: the two
// captures lie as far apart as the two strobe writes, the flag is set and vector 12 is taken once
// interrupts are enabled.
TEST_P(TimerPrograms, CaptureTimerCapturesSoftwareEvents) {
  std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x01B4], r16
        store [0x0A84], r16
        store [0x0A85], r16
        loadk r16, 2
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        nop
        nop
s1:     store [0x0180], r16
        nop
        nop
        nop
        nop
        nop
        nop
        load  r20, [0x0A8C]
        load  r21, [0x0A8D]
        nop
        nop
        nop
s2:     store [0x0180], r16
        nop
        nop
        nop
        nop
        nop
        nop
        load  r19, [0x0A86]
        load  r22, [0x0A8C]
        load  r23, [0x0A8D]
        loadk r16, 1
        store [0x0A86], r16
        store [0x0A86], r16
        loadk r16, 1
        store [0x0180], r16
        nop
        nop
        nop
        nop
        nop
        nop
        sset  I
        nop
        nop
        break
isr:    inc   r25
        load  r24, [0x0A8C]
        ireturn)";
  load(with(src, "vec", 2 * kTimcapt0Vector));
  ASSERT_TRUE(stepTo("s1"));
  const uint64_t c1 = device->cycles();
  ASSERT_TRUE(stepTo("s2"));
  const uint64_t c2 = device->cycles();
  const plugin_host::RunResult r = device->runToBreak(200);
  ASSERT_TRUE(r.hitBreak);
  const unsigned cap1 = reg(20) | reg(21) << 8, cap2 = reg(22) | reg(23) << 8;
  EXPECT_EQ(cap2 - cap1, c2 - c1) << "captures as far apart as the strobes";
  EXPECT_EQ(reg(19), 1u) << "flag set by the capture";
  EXPECT_EQ(reg(25), 1u) << "vector 12 taken once";
}

// The waveform timer's overflow (generator 0x80) on channel 2, user 20 on it, capture timer 0 in
// frequency mode: every capture after the first is (PER+1)·div − 1.
TEST_P(TimerPrograms, CaptureTimerMeasuresTheWaveformTimerPeriod) {
  load(R"(
        loadk r16, 0x80
        store [0x0192], r16
        loadk r16, 3
        store [0x01B4], r16
        loadk r16, 1
        store [0x0A84], r16
        loadk r16, 3
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        loadk r16, 49
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 3
        store [0x0A00], r16
        loadk r26, lo(0x3E10)
        loadk r27, hi(0x3E10)
        loadk r18, 4
wait:   load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, wait
        load  r16, [0x0A8C]
        load  r17, [0x0A8D]
        store [X+], r16
        store [X+], r17
        dec   r18
        brclr Z, wait
        break)");
  ASSERT_TRUE(device->runToBreak(100000).hitBreak);
  const std::vector<uint8_t> b = device->data(kSram, 8);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(b[2 * k] | b[2 * k + 1] << 8, (49 + 1) * 2 - 1) << "capture " << k;
}

// k software strobes on the channel of user 19 with the waveform timer counting rising edges of its
// event input: the count reads k.
TEST_P(TimerPrograms, WaveformTimerCountsEvents) {
  load(R"(
        loadk r16, 1
        store [0x01B3], r16
        store [0x0A09], r16
        store [0x0A00], r16
        loadk r18, 7
again:  store [0x0180], r16
        nop
        dec   r18
        brclr Z, again
        nop
        nop
        nop
        nop
        load  r20, [0x0A20]
        load  r21, [0x0A21]
        break)");
  ASSERT_TRUE(device->runToBreak(1000).hitBreak);
  EXPECT_EQ(reg(20) | reg(21) << 8, 7u);
}

// Periodic interrupts (mode 0) of capture timers 0 and 3 on clock selects 0, 1 and 2: vectors 12
// and 36 every (CCMP+1)·d cycles, d = 1, 2 and the waveform timer's tick period (here 4).
TEST_P(TimerPrograms, CaptureTimerPeriodicInterrupts) {
  struct Case {
    unsigned timer, vec, clk_sel, d;
  };
  for (const Case c : {Case{0, kTimcapt0Vector, 0, 1}, Case{0, kTimcapt0Vector, 1, 2},
                       Case{0, kTimcapt0Vector, 2, 4}, Case{3, kTimcapt3Vector, 0, 1},
                       Case{3, kTimcapt3Vector, 1, 2}, Case{3, kTimcapt3Vector, 2, 4}}) {
    SCOPED_TRACE("timer " + std::to_string(c.timer) + " select " + std::to_string(c.clk_sel));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x100
main:   loadk r16, 5
        store [0x0A00], r16
        loadk r16, 149
        store [{base} + 0xC], r16
        loadk r16, 0
        store [{base} + 0xD], r16
        loadk r16, 1
        store [{base} + 5], r16
        loadk r16, {ctrl}
        store [{base}], r16
        loadk r16, 1
        store [0x0050], r16
        sset  I
idle:   sleep
        rjump idle
isr:    loadk r17, 1
        store [{base} + 6], r17
        inc   r22
        ireturn)";
    src = with(src, "vec", 2 * c.vec);
    src = with(src, "base", 0x0A80 + 0x10 * c.timer);
    src = with(src, "ctrl", c.clk_sel << 1 | 1u);
    load(src);
    const std::vector<uint64_t> t = arrivals("isr", 4);
    ASSERT_EQ(t.size(), 4u);
    for (uint64_t g : gaps(t)) EXPECT_EQ(g, 150u * c.d);
  }
}

// An asynchronous single shot (mode 6, asynchronous start) started by a one-cycle strobe: the flag
// is set CCMP ticks (and the start's few cycles) later; a second strobe while it runs does not
// restart it.
TEST_P(TimerPrograms, CaptureTimerAsynchronousSingleShot) {
  const std::string src = R"(
        loadk r16, 1
        store [0x01B4], r16
        store [0x0A84], r16
        loadk r16, 100
        store [0x0A8C], r16
        loadk r16, 0
        store [0x0A8D], r16
        loadk r16, 0x46
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
first:  load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, first
        loadk r16, 1
        store [0x0A86], r16
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
s1:     store [0x0180], r16
        {second}
done:   load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, done
        break)";
  uint64_t took[2] = {0, 0};
  for (int twice = 0; twice < 2; ++twice) {
    SCOPED_TRACE(twice ? "second strobe" : "one strobe");
    std::string s = src;
    const std::string second = twice ? "nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n store [0x0180], r16"
                                     : "nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n nop\n store [0x0181], r16";
    s.replace(s.find("{second}"), 8, second);
    load(s);
    ASSERT_TRUE(stepTo("s1", 20000)) << "the first run after the enable ends with its flag";
    const uint64_t start = device->cycles();
    ASSERT_TRUE(device->runToBreak(10000).hitBreak);
    took[twice] = device->cycles() - start;
    EXPECT_GE(took[twice], 100u);
    EXPECT_LE(took[twice], 100u + 20u);
  }
  EXPECT_EQ(took[1], took[0]) << "the second strobe did not restart the shot";
}

// Standby (sleep mode 1) ends by capture timer 0's periodic interrupt while the timer runs in
// standby, and not without it, with the main oscillator's run-in-standby bit (0x0070 bit 1, a
// protected write) set or not: the timer's own request keeps its clock. In standby the chip's main
// clock runs slower than the host's cycles (about 3 main-clock edges in 50 host cycles), so the
// wake after 50 counts comes within 2000 host cycles, not 50.
TEST_P(TimerPrograms, CaptureTimerWakesFromStandbyOnlyWhenItRunsThere) {
  struct Case {
    unsigned run_stdby, osc_keep;
    bool wakes;
  };
  for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, true}, Case{0, 0, false}}) {
    SCOPED_TRACE("timer in standby " + std::to_string(c.run_stdby) + ", oscillator kept " +
                 std::to_string(c.osc_keep));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 0xD8
        loadk r17, {osc}
        store [0x0034], r16
        store [0x0070], r17
        loadk r16, 49
        store [0x0A8C], r16
        loadk r16, 0
        store [0x0A8D], r16
        loadk r16, 1
        store [0x0A85], r16
        loadk r16, {ctrl}
        store [0x0A80], r16
        loadk r16, 3
        store [0x0050], r16
        loadk r18, 1
        sset  I
        sleep
        loadk r18, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 1
        store [0x0A86], r17
        ireturn)";
    src = with(src, "vec", 2 * kTimcapt0Vector);
    src = with(src, "ctrl", c.run_stdby << 6 | 1u);
    src = with(src, "osc", c.osc_keep << 1);
    load(src);
    device->model()->cycle(60);
    ASSERT_EQ(reg(18), 1u) << "asleep";
    device->model()->cycle(2000);
    if (c.wakes) {
      EXPECT_GE(reg(20), 1u) << "the handler ran (again at every period once awake)";
      EXPECT_EQ(reg(18), 2u) << "the program went on";
    } else {
      EXPECT_EQ(reg(20), 0u);
      EXPECT_EQ(reg(18), 1u) << "still asleep";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, TimerPrograms, ::testing::ValuesIn(kParts),
                         kelto_a_parts::partTestName);

}  // namespace
