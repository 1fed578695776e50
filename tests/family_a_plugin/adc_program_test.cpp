// The ADC as firmware sees it, on KeltoA-05 (kelto_a1) and KeltoA-01 (kelto_a2) through the host
// interface of the built plug-ins, with the voltages of its inputs applied through the device's
// analog-input properties: conversions by interrupt and by polling, the reset values and write
// masks, accumulation, 8-bit results, the window interrupt, free-running, a start while disabled,
// an input never set, and the wake from standby.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "assembler/tisk_asm.h"
#include "family_a/adc/analog_keys.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

using kelto_a_parts::Part;
using kelto_a_parts::with;

const Part kAdcParts[] = {
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1"},
    {KELTO_A2_PLUGIN, "KeltoA-01", "kelto_a2"},
};

constexpr unsigned kResultVector = 22, kWindowVector = 23;
constexpr int kInput = 5;
// The programs convert against the supply (reference selection 1, 5.0 V). Voltages of code 0, code
// 409 and full scale.
constexpr unsigned long kZeroUv = 0, kMidUv = 2'000'000, kFullUv = 5'000'000;
constexpr unsigned kMidCode = 409;  // 2.0 V * 1024 / 5.0 V

class AdcPrograms : public kelto_a_parts::PartProgram {
 protected:
  void load(std::string source) {
    source = with(source, "res", 2 * kResultVector);
    source = with(source, "win", 2 * kWindowVector);
    source = with(source, "input", kInput);
    PartProgram::load(source);
  }
  void setInput(int input, unsigned long uv) {
    ASSERT_EQ(device->model()->setIntProperty(kelto_a::analog_key::kInputFirst + input, uv, nullptr), 4);
  }
  bool stepTo(const char* label, uint64_t limit = 400000) { return PartProgram::stepTo(label, limit); }
  unsigned long reg(int n) const { return device->reg(n); }
  unsigned result() const { return static_cast<unsigned>(reg(20) | reg(21) << 8); }

};

// Enables the ADC on input {input} with prescaler {p} and accumulation {n}, the result interrupt
// on, and starts one conversion, then waits in idle sleep (so every entry has the same latency); the
// handler reads the result low byte first, then the high byte, then the flags.
const char* const kSingleByInterrupt = R"(
        rjump main
        .org {res}
        rjump isr
        .org 0x80
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10 | {p}
        store [0x0602], r16
        loadk r16, {n}
        store [0x0601], r16
        loadk r16, 1
        store [0x060A], r16
        loadk r16, {ctrl}
        store [0x0600], r16
        loadk r16, 1
        store [0x0050], r16
        sset  I
started: store [0x0608], r16
wait:   sleep
        rjump wait
isr:    load  r20, [0x0610]
        load  r21, [0x0611]
        load  r22, [0x060B]
done:   break)";

std::string single(unsigned p, unsigned n, unsigned ctrl = 1) {
  std::string s = with(kSingleByInterrupt, "p", p);
  s = with(s, "n", n);
  return with(s, "ctrl", ctrl);
}

TEST_P(AdcPrograms, ConversionByInterruptReadsTheAppliedVoltage) {
  struct Case {
    unsigned long uv;
    unsigned code;
  };
  for (const Case c : {Case{kZeroUv, 0}, Case{kMidUv, kMidCode}, Case{kFullUv, 0x3FF}}) {
    SCOPED_TRACE(c.uv);
    load(single(0, 0));
    setInput(kInput, c.uv);
    ASSERT_TRUE(stepTo("done"));
    EXPECT_EQ(result(), c.code);
    EXPECT_EQ(reg(22), 0u) << "the result read cleared the flags";
  }
}

TEST_P(AdcPrograms, ConversionByPollingTheFlag) {
  load(R"(
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 1
        store [0x0600], r16
        store [0x0608], r16
poll:   load  r17, [0x060B]
        skipset r17, 0
        rjump poll
        load  r20, [0x0610]
        load  r21, [0x0611]
        load  r22, [0x060B]
done:   break)");
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(result(), kMidCode);
  EXPECT_EQ(reg(22), 0u);
}

// Cycles from the start write to the handler's first instruction, for p = 0/7 and n = 0/3: the
// first tick when prescaler bit p first rises (2^p cycles after the start pulse, and 2^(p-1) later
// still with the duty adjustment that is on from reset), then per sample two ticks of sampling and
// eleven of converting (a tick is 2^(p+1) cycles), plus a fixed latency: the register clock's edge
// that takes the start, the start pulse, the flag and the interrupt entry.
TEST_P(AdcPrograms, CyclesFromStartToInterrupt) {
  struct Case {
    unsigned p, n;
  };
  uint64_t base = 0;
  for (const Case c : {Case{0, 0}, Case{7, 0}, Case{0, 3}, Case{7, 3}}) {
    SCOPED_TRACE("p " + std::to_string(c.p) + " n " + std::to_string(c.n));
    load(single(c.p, c.n));
    setInput(kInput, kMidUv);
    ASSERT_TRUE(stepTo("started"));
    device->core()->step(1);
    const uint64_t t0 = device->cycles();
    ASSERT_TRUE(stepTo("isr", 4000000));
    const uint64_t tick = 2u << c.p, samples = 1u << c.n;
    const uint64_t first = (1u << c.p) + (c.p ? 1u << (c.p - 1) : 0u);
    const uint64_t latency = device->cycles() - t0 - (first + samples * 13 * tick);
    if (base == 0) base = latency;
    EXPECT_EQ(latency, base) << "the same fixed latency for every p and n";
    ASSERT_TRUE(stepTo("done"));
    EXPECT_EQ(result(), samples * kMidCode);
  }
  // The fixed part: two cycles from the store to the register edge that takes the start and the
  // start pulse's edge, the completion's edge that sets the flag, and the wake from idle sleep with
  // the interrupt entry and the vector's jump.
  EXPECT_EQ(base, 15u);
}

TEST_P(AdcPrograms, ResetValuesAndWriteMasks) {
  load(R"(
main:   load  r2, [0x0616]
        load  r3, [0x0617]
        loadk r16, 0xFF
        store [0x0601], r16
        store [0x0602], r16
        store [0x0603], r16
        store [0x0604], r16
        store [0x0605], r16
        store [0x0606], r16
        store [0x0609], r16
        store [0x060A], r16
        store [0x060C], r16
        store [0x0616], r16
        store [0x0617], r16
        store [0x0600], r16
        load  r4, [0x0600]
        load  r5, [0x0601]
        load  r6, [0x0602]
        load  r7, [0x0603]
        load  r8, [0x0604]
        load  r9, [0x0605]
        load  r10, [0x0606]
        load  r11, [0x0609]
        load  r12, [0x060A]
        load  r13, [0x060C]
        load  r14, [0x0616]
        load  r15, [0x0617]
        load  r23, [0x0607]
        load  r24, [0x060E]
        load  r25, [0x0618]
done:   break)");
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(reg(2), 0x01u);
  EXPECT_EQ(reg(3), 0x08u);
  const unsigned expected[] = {0x87, 0x07, 0x77, 0xFF, 0x07, 0x1F, 0x1F, 0x01, 0x03, 0x01, 0x07, 0x0D};
  for (int r = 4; r <= 15; ++r) EXPECT_EQ(reg(r), expected[r - 4]) << "r" << r;
  EXPECT_EQ(reg(23) | reg(24) | reg(25), 0u) << "offsets without a register";
}

TEST_P(AdcPrograms, AccumulationAndEightBitResults) {
  load(single(1, 3));
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(result(), 8 * kMidCode);
  load(single(1, 0, 0x05));
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(result(), kMidCode >> 2);
}

// Window mode 3 (inside) with thresholds around the code: vector 23 is taken.
TEST_P(AdcPrograms, WindowInterruptInsideTheThresholds) {
  std::string src = R"(
        rjump main
        .org {win}
        rjump isr
        .org 0x80
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 3
        store [0x0604], r16
        loadk r16, lo({lo})
        store [0x0612], r16
        loadk r16, hi({lo})
        store [0x0613], r16
        loadk r16, lo({hi})
        store [0x0614], r16
        loadk r16, hi({hi})
        store [0x0615], r16
        loadk r16, 2
        store [0x060A], r16
        loadk r16, 1
        store [0x0600], r16
        sset  I
        store [0x0608], r16
wait:   rjump wait
isr:    load  r22, [0x060B]
        load  r20, [0x0610]
        load  r21, [0x0611]
done:   break)";
  src = with(src, "lo", kMidCode - 2);
  src = with(src, "hi", kMidCode + 2);
  load(src);
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(reg(22), 3u) << "both flags set";
  EXPECT_EQ(result(), kMidCode);
}

// Free-running: each sequence gives a new result; the host changes the voltage in between.
TEST_P(AdcPrograms, FreeRunningConvertsEachSequence) {
  load(R"(
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 3
        store [0x0600], r16
        loadk r16, 1
        store [0x0608], r16
again:  load  r17, [0x060B]
        skipset r17, 0
        rjump again
        load  r20, [0x0610]
        load  r21, [0x0611]
got:    rjump again)");
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("got"));
  EXPECT_EQ(result(), kMidCode);
  setInput(kInput, kFullUv);
  device->core()->step(1);
  ASSERT_TRUE(stepTo("got"));  // a sequence already under way may still give the old value
  device->core()->step(1);
  ASSERT_TRUE(stepTo("got"));
  EXPECT_EQ(result(), 0x3FFu);
}

// A start written while the ADC is disabled is dropped: no flag, and the start bit reads 0.
TEST_P(AdcPrograms, StartWhileDisabledIsDropped) {
  load(R"(
main:   loadk r16, 1
        store [0x0608], r16
        load  r20, [0x0608]
        loadk r17, 0
spin:   dec   r17
        skipeq r17, r1
        rjump spin
        load  r22, [0x060B]
done:   break)");
  ASSERT_TRUE(stepTo("done"));
  EXPECT_EQ(reg(20), 0u);
  EXPECT_EQ(reg(22), 0u);
}

// An input never set: kelto_a1 converts 0; kelto_a2 returns what the host wrote into the result.
TEST_P(AdcPrograms, InputNeverSet) {
  load(single(0, 0));
  device->setData(0x0610, 0x55);
  device->setData(0x0611, 0x01);
  ASSERT_TRUE(stepTo("done"));
  const bool sar = std::string(GetParam().build) == "kelto_a1";
  EXPECT_EQ(result(), sar ? 0u : 0x0155u);
}

// Free-running with run-in-standby, the chip in standby: the result interrupt wakes it.
TEST_P(AdcPrograms, FreeRunningInStandbyWakesTheChip) {
  load(R"(
        rjump main
        .org {res}
        rjump isr
        .org 0x80
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 1
        store [0x060A], r16
        loadk r16, 0x83
        store [0x0600], r16
        loadk r16, 1
        store [0x0608], r16
        loadk r16, 3
        store [0x0050], r16
        sset  I
idle:   sleep
        rjump idle
isr:    load  r20, [0x0610]
        load  r21, [0x0611]
done:   break)");
  setInput(kInput, kMidUv);
  ASSERT_TRUE(stepTo("done", 200000));
  EXPECT_EQ(result(), kMidCode);
}

// A start by the event system: a software event on channel 0, which user 8 (the ADC's start)
// follows; with the event start off the same event starts nothing.
TEST_P(AdcPrograms, EventStartsAConversion) {
  for (const unsigned ev_ctrl : {1u, 0u}) {
    SCOPED_TRACE(ev_ctrl);
    std::string src = R"(
main:   loadk r16, {input}
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 1
        store [0x01A8], r16
        loadk r16, {ev}
        store [0x0609], r16
        loadk r16, 1
        store [0x0600], r16
        store [0x0180], r16
        loadk r17, 0
poll:   dec   r17
        skipeq r17, r1
        rjump more
        rjump out
more:   load  r18, [0x060B]
        skipset r18, 0
        rjump poll
out:    load  r22, [0x060B]
        load  r20, [0x0610]
        load  r21, [0x0611]
done:   break)";
    load(with(src, "ev", ev_ctrl));
    setInput(kInput, kMidUv);
    ASSERT_TRUE(stepTo("done"));
    EXPECT_EQ(reg(22), ev_ctrl);
    EXPECT_EQ(result(), ev_ctrl ? kMidCode : 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, AdcPrograms, ::testing::ValuesIn(kAdcParts),
                         kelto_a_parts::partTestName);

}  // namespace
