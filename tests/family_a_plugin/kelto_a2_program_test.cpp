// Programs on KeltoA-03 through the host interface of the built kelto_a2 plug-in: the programs
// both families share (tests/support/program_table.h), with the data in SRAM from 0x3000, and
// KeltoA-03's own; the cycles per instruction class come from the cycle counter and are checked
// against the phases of the core's decode table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/program_table.h"

namespace {

using namespace program_table;

const Chip kChip{KELTO_A2_PLUGIN, "KeltoA-03", 0x3000, 0x3FFF, 20000};

// The shared programs and KeltoA-03's own.
std::vector<ProgramCase> programs() {
  std::vector<ProgramCase> all = sharedPrograms(kChip);
  const std::vector<ProgramCase> own = {
    // I/O registers: the short forms and the data-space forms reach the same registers (the CPU's
    // own: stack pointer and status register).
    {"I/O registers by the short and the data-space forms", R"(
        loadk r16, 0x41
        iowrite 0x3F, r16     ; status register: T and C
        load  r17, [0x003F]   ; the same register in the data space
        loadk r18, 0x00
        loadk r19, 0x36
        store [0x003D], r18
        store [0x003E], r19   ; SP = 0x3600 through the data space
        ioread r20, 0x3D
        ioread r21, 0x3E
        load  r22, [0x003E]
        break)",
     {reg(17, 0x41), reg(20, 0x00), reg(21, 0x36), reg(22, 0x36), sp(0x3600), sreg(T | C)}},
    {"flash read through the data space, even and odd bytes", R"(
        load  r16, [0x4000 + 2 * data]
        load  r17, [0x4000 + 2 * data + 1]
        loadk r30, lo(0x4000 + 2 * data + 2)
        loadk r31, hi(0x4000 + 2 * data + 2)
        load  r18, [Z+]
        load  r19, [Z]
        break
data:   .word 0xABCD, 0x1234)",
     {reg(16, 0xCD), reg(17, 0xAB), reg(18, 0x34), reg(19, 0x12)}},
  };
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

class ProgramTable : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTable, EndsAtItsBreakInTheExpectedState) { expectEndState(kChip, GetParam()); }

INSTANTIATE_TEST_SUITE_P(KeltoA03, ProgramTable, ::testing::ValuesIn(programs()), caseName);

// ---- cycles per instruction class ------------------------------------------------------------

struct ClassCycles {
  const char* source;  // the measured instruction carries the label `go`
  uint64_t cycles;
};

// The phases column of the core's decode table, with a branch taken or not and a skip skipping or
// not. The program-memory loads and data-space reads of flash add the one cycle the memory port
// makes the core wait for its word (a stall, on top of the phases).
const ClassCycles kClassCycles[] = {
    {"go: add r16, r17", 1},
    {"go: addw r24, 1", 2},
    {"go: subw r24, 1", 2},
    {"go: andk r16, 0x0F", 1},
    {"go: shr r16", 1},
    {"go: copy r18, r16", 1},
    {"go: copyw r18, r16", 1},
    {"go: loadk r18, 5", 1},
    {"go: mulu r16, r17", 2},
    {"go: muls r16, r17", 2},
    {"go: fmulsu r16, r17", 2},
    {"go: bit2t r16, 0", 1},
    {"go: sset C", 1},
    {"go: ioread r18, 0x1C", 1},
    {"go: iowrite 0x1C, r16", 1},
    {"go: ioset 0x1C, 1", 1},
    {"go: load r18, [0x3100]", 3},
    {"go: store [0x3100], r16", 2},
    {"go: load r18, [X]", 2},
    {"go: load r18, [X+]", 2},
    {"go: load r18, [-Y]", 2},
    {"go: load r18, [Y+3]", 2},
    {"go: store [X], r16", 1},
    {"go: store [Y+3], r16", 1},
    {"go: store [-X], r16", 1},
    {"go: push r16", 1},
    {"go: loadp r18, [Z]", 2 + 1},
    {"go: loadp r18, [Z+]", 2 + 1},
    {"rjump go\n .org 0x40\n go: pop r18", 2},
    {"go: rjump target", 2},
    {"go: rcall target", 2},
    {"go: jumpz", 2},
    {"go: callz", 2},
    {"go: jump target", 3},
    {"go: call target", 3},
    {"sset C\n go: brset C, target", 2},
    {"sclr C\n go: brset C, target", 1},
    {"go: skipeq r16, r16\n inc r20", 2},
    {"go: skipeq r16, r16\n store [0x3100], r16", 2},
    {"go: skipeq r16, r17\n inc r20", 1},
    {"go: skipset r16, 0\n inc r20", 2},
    {"go: skipset r16, 0\n jump target", 2},
    {"go: skipclr r16, 0\n inc r20", 1},
    {"go: skipioclr 0x1C, 7\n inc r20", 2},
    {"go: skipioclr 0x1C, 7\n call target", 2},
    {"go: nop", 1},
};

// A return and a return from interrupt take 4 cycles.
TEST(KeltoA03Cycles, PerInstructionClass) { expectClassCycles(kChip, kClassCycles, 4); }

// ---- run control through the host interface ------------------------------------------------

TEST(KeltoA03RunControl, ResetStandsAtAddressZeroAndAStepIsOneInstruction) { expectResetAndSingleSteps(kChip); }

// Relative jumps and branches count their offset from the word after the instruction: offset k at
// word address a goes to a + 1 + k. The program is given as hand-encoded words (forward and backward
// relative jumps, a taken forward branch, a backward branch loop) and runs on the chip as that
// convention says; the assembler encodes the same program with labels to the same words.
TEST(KeltoA03RelativeOffsets, TargetIsTheNextWordPlusTheOffset) {
  const char* const kEncoded = R"(
        loadk r16, 0        ; 0
        .word 0xC001        ; 1: relative jump +1 -> 3
        loadk r16, 1        ; 2: skipped
        loadk r17, 2        ; 3
        cmpk  r16, 0        ; 4: Z set
        .word 0xF009        ; 5: branch if Z set, +1 -> 7
        loadk r17, 3        ; 6: skipped
        inc   r18           ; 7: loop, three times
        cmpk  r18, 3        ; 8
        .word 0xF7E9        ; 9: branch if Z clear, -3 -> 7
        .word 0xC002        ; 10: relative jump +2 -> 13
        loadk r19, 9        ; 11
        break               ; 12
        .word 0xCFFD        ; 13: relative jump -3 -> 11
  )";
  const char* const kLabelled = R"(
        loadk r16, 0
        rjump a
        loadk r16, 1
a:      loadk r17, 2
        cmpk  r16, 0
        brset Z, b
        loadk r17, 3
b:      inc   r18
        cmpk  r18, 3
        brclr Z, b
        rjump d
c:      loadk r19, 9
        break
d:      rjump c
  )";
  EXPECT_EQ(tisk_asm::assemble(kLabelled).words, tisk_asm::assemble(kEncoded).words);
  Loaded l = runProgram(kChip, kEncoded);
  Device& d = *l.device;
  ASSERT_TRUE(l.run.hitBreak) << "PC 0x" << std::hex << d.pc();
  EXPECT_EQ(l.run.breakPc, 24u) << "the break at word 12";
  EXPECT_EQ(d.reg(16), 0u);
  EXPECT_EQ(d.reg(17), 2u);
  EXPECT_EQ(d.reg(18), 3u);
  EXPECT_EQ(d.reg(19), 9u);
}

}  // namespace
