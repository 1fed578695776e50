// The analog comparator as firmware sees it, on KeltoA-03 (kelto_a2) and KeltoA-05 (kelto_a1)
// through the host interface of the built plug-ins. A program moves the result by toggling the
// invert bit and sees the status bit, the interrupt flag by mode, vector 21 and the event line
// counted by the waveform timer; the host moves it by the voltages it applies to the inputs.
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

using kelto_a_parts::kParts;
using kelto_a_parts::Part;
using kelto_a_parts::with;

constexpr unsigned kComparatorVector = 21;

class ComparatorPrograms : public kelto_a_parts::PartProgram {
 protected:

};

// Four toggles of the invert bit (0→1, 1→0, 0→1, 1→0) of an enabled comparator in each interrupt
// mode: the handler of vector 21 (which clears the flag) runs once per change in mode 0, once per
// rise in modes 1 and 3, once per fall in mode 2. The status bit 4 reads the result: 1 while
// inverted, 0 after the last toggle; the flag is clear at the end.
TEST_P(ComparatorPrograms, InvertTogglesSetTheFlagByInterruptMode) {
  struct Case {
    unsigned mode, entries;
  };
  for (const Case c : {Case{0, 4}, Case{1, 2}, Case{2, 2}, Case{3, 2}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0686], r16
        loadk r16, {config}
        store [0x0680], r16
        sset  I
        loadk r18, 2
again:  loadk r16, 0x80
        store [0x0682], r16
        rcall wait
        load  r20, [0x0687]
        loadk r16, 0x00
        store [0x0682], r16
        rcall wait
        dec   r18
        brclr Z, again
        load  r21, [0x0687]
        break
wait:   loadk r17, 12
w:      dec   r17
        brclr Z, w
        return
isr:    inc   r22
        loadk r23, 1
        store [0x0687], r23
        ireturn)";
    src = with(src, "vec", 2 * kComparatorVector);
    src = with(src, "config", c.mode << 4 | 1u);
    load(src);
    runToBreak();
    EXPECT_EQ(reg(22), c.entries) << "vector 21 entries";
    EXPECT_EQ(reg(20) & 0x10u, 0x10u) << "status bit 4: the result while inverted";
    EXPECT_EQ(reg(21) & 0x11u, 0u) << "result 0, flag cleared";
  }
}

// A disabled comparator's result is 0 whatever the invert bit: no flag, status bit 4 clear; the bus
// reads 0 at 0x0681 after a store there, and the registers through their masks.
TEST_P(ComparatorPrograms, DisabledResultAndRegisters) {
  load(R"(
        loadk r16, 0x80
        store [0x0682], r16
        nop
        nop
        nop
        nop
        nop
        nop
        load  r0, [0x0687]
        loadk r16, 0xFF
        store [0x0681], r16
        store [0x0682], r16
        store [0x0685], r16
        store [0x0686], r16
        load  r1, [0x0681]
        load  r2, [0x0682]
        load  r3, [0x0684]
        load  r4, [0x0685]
        load  r5, [0x0686]
        break)");
  runToBreak();
  EXPECT_EQ(reg(0), 0u);
  EXPECT_EQ(reg(1), 0u) << "0x0681 reads 0 on the bus";
  EXPECT_EQ(reg(2), 0x9Bu);
  EXPECT_EQ(reg(3), 0xFFu) << "reference level after reset";
  EXPECT_EQ(reg(4), 0x03u);
  EXPECT_EQ(reg(5), 0x01u);
}

// The comparator's event (generator 0x20) on channel 0, user 19 on it, the waveform timer counting
// rising edges of its event input: k rising toggles of the result give a count of k.
TEST_P(ComparatorPrograms, EventCountedByTheWaveformTimer) {
  load(R"(
        loadk r16, 0x20
        store [0x0190], r16
        loadk r16, 1
        store [0x01B3], r16
        store [0x0A09], r16
        store [0x0A00], r16
        store [0x0680], r16
        loadk r18, 5
again:  loadk r16, 0x80
        store [0x0682], r16
        nop
        nop
        nop
        loadk r16, 0x00
        store [0x0682], r16
        nop
        nop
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
  runToBreak();
  EXPECT_EQ(reg(20) | reg(21) << 8, 5u);
}

// The host's voltages decide the result: with the comparator on a positive and a negative pin (0x0682
// = 0x11: positive input 1, negative input 2 at 1.0 V), and on the reference (0x18: positive input 0
// against the internal reference at its reset level, 0.55 V, scaled by the reset code 0x3FF), the
// positive input above at the enable, then moved below and above again gives status bit 4 = 1, 0, 1
// and one entry of vector 21 per change the host makes (interrupt mode 0), each some cycles after
// it. The result's rise at the enable itself sets no flag: it comes at the edge that releases the
// catchers' clear.
TEST_P(ComparatorPrograms, AppliedVoltagesMoveTheResult) {
  namespace key = kelto_a::analog_key;
  struct Case {
    unsigned sel;
    int positive;
    unsigned long high, low;
  };
  for (const Case c : {Case{0x11, 1, 1'500'000, 500'000}, Case{0x18, 0, 1'000'000, 300'000}}) {
    SCOPED_TRACE("0x0682 = " + std::to_string(c.sel));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0686], r16
        loadk r16, {sel}
        store [0x0682], r16
        loadk r16, 0x01
        store [0x0680], r16
        sset  I
loop:   load  r20, [0x0687]
        rjump loop
isr:    inc   r22
        loadk r23, 1
        store [0x0687], r23
        ireturn)";
    src = with(src, "vec", 2 * kComparatorVector);
    src = with(src, "sel", c.sel);
    load(src);
    const auto apply = [&](int k, unsigned long uv) {
      ASSERT_EQ(device->model()->setIntProperty(k, uv, nullptr), 4);
    };
    apply(key::kCmpNegativeFirst + 2, 1'000'000);
    apply(key::kCmpPositiveFirst + c.positive, c.high);
    unsigned long seen = 0;
    EXPECT_EQ(device->model()->getIntProperty(key::kCmpPositiveFirst + c.positive, &seen, nullptr), 4);
    EXPECT_EQ(seen, c.high);
    device->model()->cycle(300);
    EXPECT_EQ(reg(20) & 0x11u, 0x10u) << "above, no flag";
    EXPECT_EQ(reg(22), 0u);
    apply(key::kCmpPositiveFirst + c.positive, c.low);
    device->model()->cycle(300);
    EXPECT_EQ(reg(20) & 0x10u, 0u) << "below";
    EXPECT_EQ(reg(22), 1u);
    apply(key::kCmpPositiveFirst + c.positive, c.high);
    device->model()->cycle(300);
    EXPECT_EQ(reg(20) & 0x11u, 0x10u) << "above again, the flag cleared by the handler";
    EXPECT_EQ(reg(22), 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, ComparatorPrograms, ::testing::ValuesIn(kParts),
                         kelto_a_parts::partTestName);

}  // namespace
