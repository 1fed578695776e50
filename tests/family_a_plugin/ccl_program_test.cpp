// The custom logic as firmware sees it, on KeltoA-03 (kelto_a2) and KeltoA-05 (kelto_a1) through the
// host interface of the built plug-ins: a table on the comparator counted through the event system
// and interrupting on its rising output, a sequential unit toggling on the core clock measured by a
// capture timer, a table on the waveform timer's output measured in frequency and pulse-width mode,
// a table on its pins through the pin partner.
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

constexpr unsigned kCclVector = 5;

class CclPrograms : public kelto_a_parts::PartProgram {
 protected:

};

// Table 0 on the comparator (input 0 code 6, inputs 1 and 2 code 0) with truth 0x02 (the comparator)
// and 0xFD (its inverse), through generator 0x10 to user 19, the waveform timer counting rising
// events (enabled after the module): five toggles of the comparator's result give five rising
// outputs either way. With interrupt mode 1 each rising output enters vector 5 once (the handler
// clears the flag).
TEST_P(CclPrograms, TableOnTheComparatorCountedAndInterrupting) {
  for (unsigned truth : {0x02u, 0xFDu}) {
    SCOPED_TRACE("truth " + std::to_string(truth));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0680], r16   ; the comparator on, result 0
        loadk r16, 0x06
        store [0x01C9], r16   ; input 0: the comparator
        loadk r16, {truth}
        store [0x01CB], r16
        loadk r16, 1
        store [0x01C8], r16   ; table 0 on
        store [0x01C5], r16   ; interrupt on its rising output
        store [0x01C0], r16   ; the module on
        loadk r16, 0x10
        store [0x0190], r16   ; channel 0: table 0
        loadk r16, 1
        store [0x01B3], r16   ; user 19 on channel 0
        store [0x0A09], r16   ; the waveform timer counts rising events
        store [0x0A00], r16
        sset  I
        loadk r18, 5
again:  loadk r16, 0x80
        store [0x0682], r16
        rcall wait
        loadk r16, 0x00
        store [0x0682], r16
        rcall wait
        dec   r18
        brclr Z, again
        load  r20, [0x0A20]
        load  r21, [0x0A21]
        break
wait:   loadk r17, 10
w:      dec   r17
        brclr Z, w
        return
isr:    inc   r22
        loadk r23, 1
        store [0x01C7], r23
        ireturn)";
    src = with(src, "vec", 2 * kCclVector);
    src = with(src, "truth", truth);
    load(src);
    runToBreak();
    EXPECT_EQ(reg(20) | reg(21) << 8, 5u) << "rising outputs counted";
    // The inverse rises once more: when the module turns on, with the comparator's result at 0.
    EXPECT_EQ(reg(22), truth == 0x02u ? 5u : 6u) << "vector 5 entries";
  }
}

// The flag of a rising output stays set until 0x01C7 is written with its bit; interrupt mode 0
// sets no flag.
TEST_P(CclPrograms, FlagStaysUntilWritten) {
  load(R"(
        loadk r16, 1
        store [0x0680], r16
        loadk r16, 0x06
        store [0x01C9], r16
        loadk r16, 0x02
        store [0x01CB], r16
        loadk r16, 1
        store [0x01C8], r16
        store [0x01C0], r16
        loadk r16, 0x80
        store [0x0682], r16
        nop
        nop
        nop
        nop
        nop
        nop
        load  r0, [0x01C7]    ; mode 0: no flag
        loadk r16, 0
        store [0x0682], r16
        loadk r16, 1
        store [0x01C5], r16
        loadk r16, 0x80
        store [0x0682], r16
        nop
        nop
        nop
        nop
        nop
        nop
        load  r1, [0x01C7]
        nop
        nop
        nop
        nop
        load  r2, [0x01C7]
        loadk r16, 1
        store [0x01C7], r16
        nop
        load  r3, [0x01C7]
        break)");
  runToBreak();
  EXPECT_EQ(reg(0), 0u);
  EXPECT_EQ(reg(1), 1u);
  EXPECT_EQ(reg(2), 1u) << "still set";
  EXPECT_EQ(reg(3), 0u) << "cleared by the write";
}

// Sequential unit 0 as a JK flip-flop with tables 0 and 1 at truth 0xFF (J = K = 1): it toggles at
// every core-clock edge, so capture timer 0 in frequency mode on generator 0x10 captures 1.
TEST_P(CclPrograms, JkUnitTogglesEveryCoreClock) {
  load(R"(
        loadk r16, 2
        store [0x01C1], r16   ; unit 0: JK flip-flop
        loadk r16, 0xFF
        store [0x01CB], r16
        store [0x01CF], r16
        loadk r16, 1
        store [0x01C8], r16
        store [0x01CC], r16
        store [0x01C0], r16
        loadk r16, 0x10
        store [0x0190], r16
        loadk r16, 1
        store [0x01B4], r16   ; user 20 (capture timer 0) on channel 0
        store [0x0A84], r16
        loadk r16, 3
        store [0x0A81], r16   ; frequency mode
        loadk r16, 1
        store [0x0A80], r16
        store [0x0A86], r16
wait:   load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, wait
        load  r20, [0x0A8C]
        load  r21, [0x0A8D]
        break)");
  runToBreak();
  EXPECT_EQ(reg(20) | reg(21) << 8, 1u);
}

// Table 0 passing the waveform timer's output 0 (input 0 code 10, truth 0xAA) through generator 0x10
// to capture timer 0 in frequency and pulse-width mode: with the waveform timer in mode 3 (CMP0 = C,
// PER = P, ÷1) the capture holds the high time C − 1 and the count the period P when the flag sets.
TEST_P(CclPrograms, WaveformThroughATableMeasuredByACaptureTimer) {
  load(R"(
        loadk r16, 0x0A
        store [0x01C9], r16
        loadk r16, 0xAA
        store [0x01CB], r16
        loadk r16, 1
        store [0x01C8], r16
        store [0x01C0], r16
        loadk r16, 0x10
        store [0x0190], r16
        loadk r16, 1
        store [0x01B4], r16
        store [0x0A84], r16
        loadk r16, 5
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        loadk r16, 19
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 7
        store [0x0A28], r16
        loadk r16, 0
        store [0x0A29], r16
        loadk r16, 0x13
        store [0x0A01], r16
        loadk r16, 1
        store [0x0A00], r16
wait:   load  r16, [0x0A86]
        cmpk  r16, 0
        brset Z, wait
        load  r22, [0x0A8A]
        load  r23, [0x0A8B]
        load  r20, [0x0A8C]
        load  r21, [0x0A8D]
        break)");
  runToBreak();
  EXPECT_EQ(reg(20) | reg(21) << 8, 7u - 1u) << "high time C - 1";
  EXPECT_EQ(reg(22) | reg(23) << 8, 19u) << "period P + 1 - 1";
}

INSTANTIATE_TEST_SUITE_P(Parts, CclPrograms, ::testing::ValuesIn(kParts),
                         kelto_a_parts::partTestName);

}  // namespace
