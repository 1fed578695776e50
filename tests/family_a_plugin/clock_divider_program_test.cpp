// The clock divider of 0x006E as firmware sees it, on KeltoA-01 (kelto_a2) and KeltoA-05
// (kelto_a1): the register takes only its own writes made with the third protected-write key, and
// its output, as event generator 0x02, runs at the selected oscillator over 2^d.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"

namespace {

using kelto_a_parts::Part;
using kelto_a_parts::with;

constexpr unsigned long kSram = 0x3E10;  // SRAM in both parts, below the stack

const Part kDividerParts[] = {
    {KELTO_A2_PLUGIN, "KeltoA-01", "kelto_a2"},
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1"},
};

class ClockDividerPrograms : public kelto_a_parts::PartProgram {};

// While bits 3:0 select a source the register's clock keeps running: a protected write to another
// block (0x0074, even address) must leave it, as must a write without the key.
TEST_P(ClockDividerPrograms, RegisterTakesOnlyItsOwnProtectedWrite) {
  load(R"(
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x35
        store [0x006E], r16
        load  r18, [0x006E]
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x00
        store [0x0074], r16
        load  r19, [0x006E]
        loadk r16, 0x12
        store [0x006E], r16
        load  r20, [0x006E]
        break)");
  runToBreak(2000);
  EXPECT_EQ(reg(18), 0x35u) << "taken with the key";
  EXPECT_EQ(reg(19), 0x35u) << "a protected write elsewhere";
  EXPECT_EQ(reg(20), 0x35u) << "a write without the key";
}

// Generator 0x02 on channel 2, capture timer 0 (user 20) in frequency mode: oscillator 0 (6 time
// steps a period) over 2^7 is 768 steps, 21 1/3 main-clock cycles of 36 steps; each capture is the
// period less one from the third on (the first two fall in the set-up of the timer and the
// channel). With no source (0x07) nothing is captured.
TEST_P(ClockDividerPrograms, OutputAsAnEventMeasuresTheDividedOscillator) {
  for (unsigned ctrl : {0x74u, 0x07u}) {
    load(with(R"(
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, {ctrl}
        store [0x006E], r16
        loadk r16, 0x02
        store [0x0192], r16
        loadk r16, 3
        store [0x01B4], r16
        loadk r16, 1
        store [0x0A84], r16
        loadk r16, 3
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        loadk r26, lo(0x3E10)
        loadk r27, hi(0x3E10)
        loadk r18, 5
        loadk r24, 0
        loadk r25, 2
wait:   subw  r25:r24, 1
        brset Z, done
        load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, wait
        load  r16, [0x0A8C]
        load  r17, [0x0A8D]
        store [X+], r16
        store [X+], r17
        dec   r18
        brclr Z, wait
done:   break)", "ctrl", ctrl));
    runToBreak(600000);
    if (ctrl == 0x07u) {
      EXPECT_EQ(reg(18), 5u) << "no capture without a source";
      continue;
    }
    ASSERT_EQ(reg(18), 0u) << "five captures";
    const std::vector<uint8_t> b = device->data(kSram, 10);
    for (int k = 2; k < 5; ++k)
      EXPECT_NEAR((b[2 * k] | b[2 * k + 1] << 8) + 1.0, 768.0 / 36.0, 1.0) << "capture " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, ClockDividerPrograms, ::testing::ValuesIn(kDividerParts),
                         kelto_a_parts::partTestName);

}  // namespace
