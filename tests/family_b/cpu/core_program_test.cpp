// The core running short assembled programs on the rig: reset, the cycles each instruction class
// takes, calls and returns, skips, program-memory loads, loads and stores, I/O bit instructions,
// multiplies and interrupts.
#include <gtest/gtest.h>

#include <string>

#include "assembler/tisk_asm.h"
#include "tests/family_b/cpu/cpu_rig.h"
#include "tests/support/kelto_b_cycle_table.h"

namespace kelto_b::test {
namespace {

class CoreProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kConfig.build != 2) GTEST_SKIP() << "programs are laid out for the kelto_b2 memory map";
    rig = std::make_unique<CpuRig>();
  }
  void TearDown() override { rig.reset(); }

  // Assembles the program into flash, resets, and runs the no-operation cycle that reset leaves in
  // the instruction register, so that the core stands at word 0.
  tisk_asm::Program start(const std::string& source) {
    tisk_asm::Program p = tisk_asm::assemble(source);
    rig->load(p.words);
    rig->reset();
    rig->step();
    return p;
  }
  void steps(unsigned n) {
    for (unsigned i = 0; i < n; ++i) rig->step();
  }
  Vsim_top& m() { return rig->model(); }
  std::unique_ptr<CpuRig> rig;
};

TEST_F(CoreProgram, ResetStandsAtWordZeroWithTheStackAtTheTopOfSram) {
  start("loadk r16, 0x12\n nop\n");
  EXPECT_EQ(m().core_pc, 0u);
  EXPECT_EQ(m().core_instr, 0xE102);
  EXPECT_EQ(m().core_sp, 0x8FFu);
  EXPECT_EQ(rig->step(), 1u);
  EXPECT_EQ(rig->reg(16), 0x12);
  EXPECT_EQ(m().core_pc, 1u);
}

TEST_F(CoreProgram, ArithmeticFlagsAndMultiByteCompare) {
  start(R"(
        loadk r16, 0x7F
        loadk r17, 0x01
        add   r16, r17      ; 0x80: V N H
        loadk r18, 0x00
        loadk r19, 0x01
        loadk r20, 0x00
        loadk r21, 0x02
        cmp   r18, r20      ; low bytes equal
        cmpc  r19, r21      ; high bytes differ: not equal
        cmp   r18, r20
        cmpc  r19, r19      ; 0x0100 against 0x0100 by parts: equal
  )");
  steps(3);
  EXPECT_EQ(rig->reg(16), 0x80);
  EXPECT_EQ(m().core_sreg & 0x3F, 0x2C);
  steps(6);
  EXPECT_EQ(m().core_sreg & 0x02, 0) << "a 16-bit compare of different words is not zero";
  steps(2);
  EXPECT_EQ(m().core_sreg & 0x02, 0x02) << "equal words compare equal";
}

// Cycles per instruction class, read from the cycle counter across one step, on the table the
// program test through the plug-in reads too. Z holds word 8, inside the program.
TEST_F(CoreProgram, CyclesPerInstructionClass) {
  for (const kelto_b_cycles::ClassCycles& c : kelto_b_cycles::kClassCycles) {
    rig = std::make_unique<CpuRig>();
    start(c.source);
    rig->set_reg(16, 0x21), rig->set_reg(17, 0x03);
    rig->set_reg(26, 0x10), rig->set_reg(27, 0x01);
    rig->set_reg(28, 0x20), rig->set_reg(29, 0x01);
    rig->set_reg(30, 0x08), rig->set_reg(31, 0x00);
    rig->settle();
    const uint64_t before = m().cycle_count;
    const unsigned stepped = rig->step();
    EXPECT_EQ(m().cycle_count - before, c.cycles) << c.source;
    EXPECT_EQ(stepped, c.cycles) << c.source;
  }
  for (const char* ret : {"return", "ireturn"}) {
    rig = std::make_unique<CpuRig>();
    start(std::string("rcall subr\n nop\nsubr: ") + ret + "\n");
    rig->step();
    const uint64_t before = m().cycle_count;
    EXPECT_EQ(rig->step(), kelto_b_cycles::kReturnCycles) << ret;
    EXPECT_EQ(m().cycle_count - before, kelto_b_cycles::kReturnCycles) << ret;
  }
}

// Every call form pushes two bytes, the return address' low byte at the higher address, and every
// return comes back after the call with the stack pointer where it was.
TEST_F(CoreProgram, CallsAndReturnsOfEveryForm) {
  for (const char* call : {"rcall subr", "callz", "call subr"}) {
    rig = std::make_unique<CpuRig>();
    const tisk_asm::Program p = start(std::string("        ") + call + R"(
after:  nop
        .org 8
subr:   loadk r20, 0x55
        return
    )");
    rig->set_reg(30, 8), rig->set_reg(31, 0);
    rig->settle();
    const unsigned after = static_cast<unsigned>(p.label("after"));
    rig->step();
    EXPECT_EQ(m().core_pc, 8u) << call;
    EXPECT_EQ(m().core_sp, 0x8FDu) << call;
    EXPECT_EQ(rig->sram(0x8FF), after) << call;
    EXPECT_EQ(rig->sram(0x8FE), 0u) << call;
    rig->step();
    EXPECT_EQ(rig->reg(20), 0x55) << call;
    rig->step();
    EXPECT_EQ(m().core_pc, after) << call;
    EXPECT_EQ(m().core_sp, 0x8FFu) << call;
  }
}

TEST_F(CoreProgram, PushAndPopThroughTheStack) {
  start("loadk r16, 0xA5\n push r16\n loadk r16, 0\n pop r17\n nop\n");
  steps(2);
  EXPECT_EQ(m().core_sp, 0x8FEu);
  EXPECT_EQ(rig->sram(0x8FF), 0xA5);
  steps(2);
  EXPECT_EQ(rig->reg(17), 0xA5);
  EXPECT_EQ(m().core_sp, 0x8FFu);
}

// A program-memory load reads the addressed byte and the program goes on after the load itself.
TEST_F(CoreProgram, ProgramMemoryLoadContinuesAfterItself) {
  start(R"(
        loadk r30, 2 * data + 1
        loadk r31, 0
        loadp r2, [Z+]      ; high byte of the first data word
        loadp r3, [Z]       ; low byte of the second
        loadp               ; the same into r0
        loadk r20, 1
data:   .word 0xABCD, 0x1234
  )");
  steps(3);
  EXPECT_EQ(rig->reg(2), 0xAB);
  EXPECT_EQ(rig->reg(30), 14);
  EXPECT_EQ(m().core_pc, 3u);
  rig->step();
  EXPECT_EQ(rig->reg(3), 0x34);
  rig->step();
  EXPECT_EQ(rig->reg(0), 0x34);
  EXPECT_EQ(m().core_pc, 5u);
  rig->step();
  EXPECT_EQ(rig->reg(20), 1);
}

TEST_F(CoreProgram, SkipsOverOneAndTwoWordInstructions) {
  const tisk_asm::Program p = start(R"(
        skipeq r16, r16
        loadk r20, 1
a:      skipeq r16, r16
        load r21, [0x0120]
b:      loadk r22, 2
        skipeq r16, r17
c:      loadk r23, 3
        nop
  )");
  rig->set_reg(17, 1);
  rig->settle();
  rig->step();
  EXPECT_EQ(m().core_pc, p.label("a"));
  rig->step();
  EXPECT_EQ(m().core_pc, p.label("b"));
  steps(2);
  EXPECT_EQ(m().core_pc, p.label("c"));
  rig->step();
  EXPECT_EQ(rig->reg(20), 0);
  EXPECT_EQ(rig->reg(22), 2);
  EXPECT_EQ(rig->reg(23), 3);
}

// Bit set and clear on port B's output register, and the bit tests that skip on it.
TEST_F(CoreProgram, IoBitSetClearAndTestOnAPortRegister) {
  start(R"(
        loadk r16, 0x81
        iowrite 0x05, r16
        ioset 0x05, 3
        ioclr 0x05, 0
        skipioset 0x05, 3
        loadk r20, 1
        skipioclr 0x05, 7
        loadk r21, 1
        ioread r22, 0x05
        ioset 0x04, 6       ; the direction register
        nop
  )");
  steps(4);
  EXPECT_EQ(m().port[1].out, 0x88);
  rig->step();
  EXPECT_EQ(m().core_pc, 6u);
  rig->step();
  EXPECT_EQ(m().core_pc, 7u);
  steps(3);
  EXPECT_EQ(rig->reg(20), 0);
  EXPECT_EQ(rig->reg(21), 1);
  EXPECT_EQ(rig->reg(22), 0x88);
  EXPECT_EQ(m().port[1].dir, 0x40);
}

TEST_F(CoreProgram, LoadsAndStoresThroughPointersAndDirectAddresses) {
  start(R"(
        loadk r26, 0x00
        loadk r27, 0x01
        loadk r16, 0x11
        store [X+], r16
        loadk r16, 0x22
        store [X+], r16
        store [0x0200], r16
        loadk r26, 0x00
        load r2, [X+]
        load r3, [X+]
        load r4, [0x0200]
        loadk r28, 0x00
        loadk r29, 0x01
        load r5, [Y+1]
        load r6, [-Y]
        iowrite 0x05, r16
        load r7, [0x0025]   ; port B's output register through the data space
        nop
  )");
  steps(17);
  EXPECT_EQ(rig->sram(0x100), 0x11);
  EXPECT_EQ(rig->sram(0x101), 0x22);
  EXPECT_EQ(rig->sram(0x200), 0x22);
  EXPECT_EQ(rig->reg(2), 0x11);
  EXPECT_EQ(rig->reg(3), 0x22);
  EXPECT_EQ(rig->reg(4), 0x22);
  EXPECT_EQ(rig->reg(26), 0x02);
  EXPECT_EQ(rig->reg(5), 0x22);
  EXPECT_EQ(rig->reg(28), 0xFF);
  EXPECT_EQ(rig->reg(7), 0x22);
}

TEST_F(CoreProgram, MultiplyAndPairArithmetic) {
  start(R"(
        loadk r16, 200
        loadk r17, 100
        mulu r16, r17
        loadk r24, 0xFF
        loadk r25, 0x00
        addw r24, 1
        muls r16, r17
        nop
  )");
  steps(3);
  EXPECT_EQ(rig->reg(0) | (rig->reg(1) << 8), 20000);
  steps(3);
  EXPECT_EQ(rig->reg(24), 0x00);
  EXPECT_EQ(rig->reg(25), 0x01);
  rig->step();  // signed: -56 * 100
  EXPECT_EQ(static_cast<int16_t>(rig->reg(0) | (rig->reg(1) << 8)), -5600);
}

// An interrupt raised by its flag and enable: the instruction after the enable runs first, the
// entry pushes the return address and clears I, the vector runs, and the return comes back with I
// set.
TEST_F(CoreProgram, InterruptEntryAndReturn) {
  const tisk_asm::Program p = start(R"(
        rjump main
        .org 32             ; vector 16: timer 0 overflow
        loadk r20, 0x77
        ireturn
        .org 40
main:   sset I
        loadk r21, 1
next:   loadk r22, 2
        nop
  )");
  m().tim0_ovf_flag = 1;
  m().tim0_ovf_ie = 1;
  rig->settle();
  steps(2);
  EXPECT_EQ(m().core_sreg & 0x80, 0x80);
  const uint64_t before = m().cycle_count;
  rig->step();  // the next instruction, then the entry
  EXPECT_EQ(rig->reg(21), 1);
  EXPECT_EQ(m().core_pc, 32u);
  EXPECT_EQ(m().core_sreg & 0x80, 0);
  EXPECT_EQ(m().core_sp, 0x8FDu);
  EXPECT_EQ(rig->sram(0x8FF), p.label("next"));
  // One cycle of the instruction, three of the entry: the acknowledge (low byte pushed, vector
  // taken), the sequencer's second push step, and the cycle that writes the high byte while the
  // vector's word is fetched.
  EXPECT_EQ(m().cycle_count - before, 1u + 3u);
  m().tim0_ovf_flag = 0;  // the timer clears its flag on the acknowledge
  rig->settle();
  steps(2);
  EXPECT_EQ(rig->reg(20), 0x77);
  EXPECT_EQ(m().core_pc, p.label("next"));
  EXPECT_EQ(m().core_sreg & 0x80, 0x80);
  EXPECT_EQ(m().core_sp, 0x8FFu);
  rig->step();
  EXPECT_EQ(rig->reg(22), 2);
}

// A pending request waits for the global enable, and the instruction that clears the enable takes
// none either.
TEST_F(CoreProgram, InterruptsWaitForTheGlobalEnable) {
  start(R"(
        rjump main
        .org 32
        inc r20
        ireturn
        .org 40
main:   nop
        nop
        sclr I
        nop
        nop
  )");
  m().tim0_ovf_flag = 1;
  m().tim0_ovf_ie = 1;
  rig->settle();
  steps(3);
  EXPECT_EQ(m().core_pc, 42u);
  m().core_sreg = 0x80;  // enabled just before the clearing instruction
  rig->settle();
  steps(3);
  EXPECT_EQ(m().core_pc, 45u);
  EXPECT_EQ(rig->reg(20), 0);
}

}  // namespace
}  // namespace kelto_b::test
