// The real-time counter and its periodic interrupt timer as firmware sees them, on KeltoA-01
// (kelto_a2) and KeltoA-05 (kelto_a1) through the host interface of the plug-ins: overflow and
// periodic interrupts at the rates the period, prescaler and clock select give, the compare flag,
// the count read through the byte store, the busy bits of the transfers, and the periodic
// interrupt waking the chip from standby and power-down.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/plugin_host.h"

namespace {

using kelto_a_parts::Part;
using kelto_a_parts::with;

const Part kRtcParts[] = {
    {KELTO_A2_PLUGIN, "KeltoA-01", "kelto_a2"},
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1"},
};

// Main-clock cycles per tick of the counter's source clocks after the boot routine's clock set-up:
// oscillators 2 and 3 toggle every 1,000 time steps, oscillator 0 every 3 (its half period rounded
// up to whole steps), and the main clock is oscillator 0 divided by 6: 2,000 / 36 cycles.
constexpr double kCyclesPerTick = 2000.0 / 36.0;

class RtcPrograms : public kelto_a_parts::PartProgram {
 protected:
  // Each gap is `ticks` source-clock ticks, within one tick.
  static void expectTicks(const std::vector<uint64_t>& g, double ticks, const std::string& what) {
    for (uint64_t v : g) {
      EXPECT_NEAR(static_cast<double>(v), ticks * kCyclesPerTick, kCyclesPerTick) << what;
    }
  }
};

// Vector 3 is entered every (period + 1)·2^s ticks on oscillator 2 (select 0); the handler clears
// the overflow flag.
TEST_P(RtcPrograms, OverflowInterruptEveryPeriodOfPrescaledTicks) {
  struct Case {
    unsigned select, prescale, period;
  };
  const Case cases[] = {{0, 0, 3}, {0, 2, 4}, {0, 5, 1}};
  for (const Case& c : cases) {
    std::string src = R"(
        rjump main
        .org 6
        rjump isr
        .org 0x80
main:   loadk r16, {sel}
        store [0x0147], r16
        loadk r16, {per}
        store [0x014A], r16
        loadk r16, 0
        store [0x014B], r16
        loadk r16, 1
        store [0x0142], r16
        loadk r16, {ctrl}
        store [0x0140], r16
        sset  I
idle:   rjump idle
isr:    loadk r17, 1
        store [0x0143], r17
        inc   r20
        ireturn)";
    src = with(src, "sel", c.select);
    src = with(src, "per", c.period);
    load(with(src, "ctrl", 1u | c.prescale << 3));
    const std::string what = "select " + std::to_string(c.select) + " prescaler " + std::to_string(c.prescale) +
                             " period " + std::to_string(c.period);
    const std::vector<uint64_t> t = arrivals("isr", 5);
    ASSERT_EQ(t.size(), 5u) << what;
    expectTicks(gaps(t), (c.period + 1.0) * (1u << c.prescale), what);
  }
}

// Oscillator 3 as the counter's source (select 2), chosen at once after the reset: the program
// enables the oscillator (0x007C b0, a protected write), the counter's request starts it, and after
// its start-up time (1,024 of its cycles) vector 3 comes every (period + 1)·2^s ticks of it, at the
// rate of oscillator 2. The counter's domain leaves its reset on oscillator 2 meanwhile. In the
// in-process suites, where every evaluation is checked or repeated, the start-up timer is bypassed
// (0x007D b2, after the key 0x3C): its 57,000 cycles would take minutes there.
#ifdef PLUGIN_HOST_IN_PROCESS
constexpr bool kBypassOscillatorThreeStartUp = true;
#else
constexpr bool kBypassOscillatorThreeStartUp = false;
#endif

TEST_P(RtcPrograms, OverflowInterruptOnOscillatorThreeAfterItsStartUp) {
  const std::string bypass = R"(
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x04
        store [0x007D], r16)";
  load(std::string(R"(
        rjump main
        .org 6
        rjump isr
        .org 0x80
main:)") + (kBypassOscillatorThreeStartUp ? bypass : "") + R"(
        loadk r16, 0xD8
        store [0x0034], r16
        loadk r16, 0x01
        store [0x007C], r16
        loadk r16, 2
        store [0x0147], r16
        loadk r16, 3
        store [0x014A], r16
        loadk r16, 0
        store [0x014B], r16
        loadk r16, 1
        store [0x0142], r16
        loadk r16, 0x09
        store [0x0140], r16
        sset  I
idle:   rjump idle
isr:    loadk r17, 1
        store [0x0143], r17
        ireturn)");
  const uint64_t start = device->cycles();
  const std::vector<uint64_t> t = arrivals("isr", 4, 600000);
  ASSERT_EQ(t.size(), 4u) << "no overflow on oscillator 3";
  if (!kBypassOscillatorThreeStartUp) {
    EXPECT_GT(t[0] - start, 1024 * kCyclesPerTick) << "not before the oscillator's start-up time";
  }
  expectTicks(gaps(t), 4 * 2, "select 2, prescaler 1, period 3");
}

// The periodic timer alone on oscillator 3 (select 2; the counter stays off): its own request
// starts the oscillator, and vector 4 comes every 2^(p+1) ticks of it. Without the oscillator's
// enable (0x007C b0) the timer gets no tick. The start-up timer is bypassed everywhere here (the
// overflow test above waits for it once).
TEST_P(RtcPrograms, PeriodicInterruptOnOscillatorThree) {
  struct Case {
    unsigned p;
    bool osc_on;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{1, false}}) {
    std::string src = R"(
        rjump main
        .org 8
        rjump isr
        .org 0x80
main:   loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x04
        store [0x007D], r16
        loadk r16, 0xD8
        store [0x0034], r16
        loadk r16, {osc}
        store [0x007C], r16
        loadk r16, 2
        store [0x0147], r16
        loadk r16, 1
        store [0x0152], r16
        loadk r16, {ctrl}
        store [0x0150], r16
        sset  I
idle:   rjump idle
isr:    loadk r17, 1
        store [0x0153], r17
        ireturn)";
    src = with(src, "osc", c.osc_on ? 1u : 0u);
    load(with(src, "ctrl", 1u | c.p << 3));
    const std::string what = "select 2, period field " + std::to_string(c.p) + (c.osc_on ? "" : ", oscillator off");
    if (!c.osc_on) {
      EXPECT_TRUE(arrivals("isr", 1, 3000).empty()) << what;  // over ten periods of p = 1
      continue;
    }
    const std::vector<uint64_t> t = arrivals("isr", 4);
    ASSERT_EQ(t.size(), 4u) << what;
    expectTicks(gaps(t), 1u << (c.p + 1), what);
  }
}

// Oscillator 3's registers: 0x007C after the first key, 0x007D after the third, each read back
// by the program as the host reads them; 0x007E and 0x007F read 0; 0x007C written without the key
// keeps its value.
TEST_P(RtcPrograms, OscillatorThreeRegistersLoadAsTheHostSeesThem) {
  load(R"(
        loadk r16, 0xD8
        store [0x0034], r16
        loadk r16, 0x36
        store [0x007C], r16
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x83
        store [0x007D], r16
        load  r18, [0x007C]
        load  r19, [0x007D]
        load  r20, [0x007E]
        load  r21, [0x007F]
        loadk r16, 0x01
        store [0x007C], r16
        load  r22, [0x007C]
        break)");
  runToBreak(2000);
  EXPECT_EQ(reg(18), 0x36u);
  EXPECT_EQ(reg(19), 0x83u);
  EXPECT_EQ(reg(20), 0u);
  EXPECT_EQ(reg(21), 0u);
  EXPECT_EQ(reg(22), 0x36u) << "no key, no write";
  EXPECT_EQ(device->data(0x007C, 2), (std::vector<uint8_t>{0x36, 0x83})) << "the host's view";
}

// Vector 4 is entered every 2^(p+1) ticks; period fields 0 and 15 give no periodic event.
TEST_P(RtcPrograms, PeriodicInterruptEveryTwoToThePPlusOneTicks) {
  for (unsigned p : {1u, 3u, 6u, 0u, 15u}) {
    const std::string src = with(R"(
        rjump main
        .org 8
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0152], r16
        loadk r16, {ctrl}
        store [0x0150], r16
        sset  I
idle:   rjump idle
isr:    loadk r17, 1
        store [0x0153], r17
        ireturn)", "ctrl", 1u | p << 3);
    load(src);
    const std::string what = "period field " + std::to_string(p);
    if (p == 0 || p == 15) {
      EXPECT_TRUE(arrivals("isr", 1, 20000).empty()) << what;
      continue;
    }
    const std::vector<uint64_t> t = arrivals("isr", 4);
    ASSERT_EQ(t.size(), 4u) << what;
    expectTicks(gaps(t), 1u << (p + 1), what);
  }
}

// The compare flag sets when the count passes the compare value; a read of 0x0148 takes the high
// byte of the same moment into the byte store, so 0x0149 read later returns it though the count
// moved on.
TEST_P(RtcPrograms, CompareFlagAndACountReadOfOneMoment) {
  load(R"(
main:   loadk r16, 40
        store [0x014C], r16
        loadk r16, 1
        store [0x014D], r16
        loadk r16, 1
        store [0x0140], r16
wait:   load  r17, [0x0143]
        skipset r17, 1
        rjump wait
        load  r18, [0x0148]
        load  r19, [0x0149]
        load  r2, [0x0148]
        loadk r24, 250
delay:  dec   r24
        brclr Z, delay
        load  r20, [0x0149]
        load  r21, [0x0144]
done:   break)");
  runToBreak(400000);
  const unsigned first = reg(19) << 8 | reg(18);
  EXPECT_GE(first, 0x128u) << "the flag came at the compare value";
  EXPECT_LT(first, 0x12Cu);
  EXPECT_EQ(reg(20), reg(19)) << "the high byte of the second low-byte read";
  EXPECT_EQ(reg(21), reg(20)) << "the byte store holds it";
}

// 0x0141 b2 stays clear after the low byte of the period (it only goes to the byte store), is set
// by the high byte until the value has crossed into the counter's clock, and a write meanwhile is
// ignored.
TEST_P(RtcPrograms, PeriodBusyBitUntilTheTransferEnds) {
  load(R"(
main:   loadk r16, 0x34
        store [0x014A], r16
        load  r18, [0x0141]
        loadk r16, 0x12
        store [0x014B], r16
        load  r19, [0x0141]
        loadk r16, 0x77
        store [0x014A], r16
        store [0x014B], r16
wait:   inc   r22
        load  r17, [0x0141]
        skipclr r17, 2
        rjump wait
        load  r20, [0x014A]
        load  r21, [0x014B]
done:   break)");
  runToBreak(100000);
  EXPECT_EQ(reg(18) & 4u, 0u);
  EXPECT_EQ(reg(19) & 4u, 4u);
  EXPECT_EQ(reg(21) << 8 | reg(20), 0x1234u) << "the write while busy was ignored";
  EXPECT_GT(reg(22), 10u) << "two to three source-clock ticks of polling";
}

// The periodic interrupt wakes the chip from standby and from power-down (the counter's own clock
// stops in power-down; the periodic timer's does not).
TEST_P(RtcPrograms, PeriodicInterruptWakesFromStandbyAndPowerDown) {
  for (unsigned mode : {0x03u, 0x05u}) {
    load(with(R"(
        rjump main
        .org 8
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0152], r16
        loadk r16, 0x19
        store [0x0150], r16
        loadk r16, {mode}
        store [0x0050], r16
        sset  I
idle:   sleep
        inc   r21
        rjump idle
isr:    inc   r20
        loadk r17, 1
        store [0x0153], r17
        ireturn)", "mode", mode));
    const std::vector<uint64_t> t = arrivals("isr", 3);
    ASSERT_EQ(t.size(), 3u) << "sleep mode " << mode;
    expectTicks(gaps(t), 1u << 4, "sleep mode " + std::to_string(mode));
    EXPECT_GE(reg(21), 1u) << "the CPU went back to sleep after each wake";
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, RtcPrograms, ::testing::ValuesIn(kRtcParts), kelto_a_parts::partTestName);

}  // namespace
