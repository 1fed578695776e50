// Larger programs on KeltoA-03 through the loaded plug-in: the example programs (a CRC loop over a
// buffer, an insertion sort, a recursive function) and a table read from program memory, each
// checked end to end by its result bytes and its cycle count. The cycle count is checked twice: as
// the sum, over every instruction the program executed, of the phases the core's decode table gives
// that instruction (with the path actually taken by branches and skips, and the memory port's wait
// of a program-memory load), and as a pinned total. Then a short smoke program on every device name
// of the family's plug-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"
#include "tests/support/program_profile.h"

namespace {

using plugin_host::Device;
using tisk_asm::Op;
using program_profile::Profile;
using program_profile::readExample;

constexpr unsigned long kStackTop = 0x3FFF;

// Cycles the decode table's phases column gives an instruction, from its operation and whether a
// branch was taken or a skip skipped (the program counter before and after it, in words). A
// program-memory load adds the one cycle the core waits for the memory port's word.
unsigned tableCycles(Op op, uint64_t before, uint64_t after) {
  switch (op) {
    case Op::BranchSet:
    case Op::BranchClear:
    case Op::SkipEqual:
    case Op::SkipIoSet:
    case Op::SkipIoClear:
    case Op::SkipRegSet:
    case Op::SkipRegClear:
      return after == before + 1 ? 1 : 2;  // a skip takes 2 over a one- or a two-word instruction
    case Op::AddPairK: case Op::SubPairK:
    case Op::FracMulU: case Op::FracMulS: case Op::FracMulSU: case Op::MulU: case Op::MulS: case Op::MulSU:
    case Op::LoadX: case Op::LoadXInc: case Op::LoadXDec: case Op::LoadY: case Op::LoadYInc: case Op::LoadYDec:
    case Op::LoadYDisp: case Op::LoadZ: case Op::LoadZInc: case Op::LoadZDec: case Op::LoadZDisp:
    case Op::Pop: case Op::StoreDirect: case Op::Sleep:
    case Op::RelJump: case Op::RelCall: case Op::JumpZ: case Op::CallZ: case Op::JumpZExt: case Op::CallZExt:
      return 2;
    case Op::LoadProg: case Op::LoadProgInc: case Op::LoadProgExt: case Op::LoadProgExtInc:
    case Op::LoadProgR0: case Op::LoadProgExtR0:
      return 2 + 1;
    case Op::LoadDirect: case Op::Jump: case Op::Call:
      return 3;
    case Op::Return: case Op::ReturnInterrupt:
      return 4;
    default:
      return 1;
  }
}

// Resets and steps the program to its break, adding up the cycle table's counts on the way.
Profile profile(Device& d, uint64_t maxSteps) { return program_profile::run(d, maxSteps, tableCycles); }

using program_profile::Example;

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, RunToTheirBreakWithTheirResultAndCycleCount) {
  Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  program_profile::expectExample(d, GetParam(), {{"FAMILY_A", 1}}, tableCycles, kStackTop);
}

const Example kExamples[] = {
    {"crc16.s", {}, 0x3000, {0xB1, 0x29}, 525, 674},
    {"sort.s", {}, 0x3000, {0x01, 0x03, 0x10, 0x27, 0x2B, 0x3E, 0x44, 0x5A, 0x66, 0x7F, 0x80, 0x88, 0x99, 0xC4, 0xD2, 0xF1},
     774, 1005},
    // fib(15): 987 leaf calls of 5 instructions and 9 cycles (relative call 2, compare 1, branch not
    // taken 1, load 1, return 4), 986 inner calls of 15 instructions and 23 cycles, and 4
    // instructions and 6 cycles of the main program (load, two direct stores, break).
    {"fib.s", {}, 0x3000, {0x62, 0x02}, 987 * 5 + 986 * 15 + 4, 987 * 9 + 986 * 23 + 6},
    {"fib.s", {{"N", 1}}, 0x3000, {0x01, 0x00}, 5 + 4, 9 + 6},
};
INSTANTIATE_TEST_SUITE_P(KeltoA03, Examples, ::testing::ValuesIn(kExamples));

// The squares table read from program memory (summed into 1240).
TEST(KeltoA03LargerPrograms, TableReadFromProgramMemory) {
  const tisk_asm::Program program = tisk_asm::assemble(program_profile::squaresTableProgram(0x3000));
  Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  d.flash(program.bytes());
  const Profile p = profile(d, 10000);
  ASSERT_TRUE(p.hitBreak);
  EXPECT_EQ(d.data(0x3000, 2), (std::vector<uint8_t>{0xD8, 0x04}));
  EXPECT_EQ(p.counted, p.tableCycles);
  // 5 set-up loads, 16 rounds of two 3-cycle loads, two adds, a decrement and a branch taken 15
  // times, two 2-cycle stores and the break: 5 + 16 * 10 + 15 + 4 + 1.
  EXPECT_EQ(p.counted, 5u + 16 * 10 + 15 + 4 + 1);
}

// ---- the other device names of the family ----------------------------------------------------

// Every device name of the family's plug-ins: create it, run a short program to its break, check its
// result in the registers.
TEST(FamilyADevices, EachDeviceNameRunsASmokeProgram) {
  struct Smoke {
    const char* plugin;
    const char* device;
  };
  const Smoke devices[] = {
      {KELTO_A2_PLUGIN, "KeltoA-01"}, {KELTO_A2_PLUGIN, "KeltoA-02"}, {KELTO_A2_PLUGIN, "KeltoA-03"},
      {KELTO_A2_PLUGIN, "KeltoA-04"}, {KELTO_A1_PLUGIN, "KeltoA-05"}, {KELTO_A1_PLUGIN, "KeltoA-06"},
      {KELTO_A1_PLUGIN, "KeltoA-07"}, {KELTO_A1_PLUGIN, "KeltoA-08"},
  };
  const tisk_asm::Program program = tisk_asm::assemble(R"(
        loadk r16, 0x12
        loadk r17, 0x34
        rcall sum
        loadp r19, [Z]        ; Z = 0: the low byte of the first word
        break
sum:    add   r16, r17
        copy  r18, r16
        loadk r30, 0
        loadk r31, 0
        return
  )");
  for (const Smoke& s : devices) {
    SCOPED_TRACE(s.device);
    Device d(s.plugin, s.device);
    ASSERT_NE(d.core(), nullptr);
    d.flash(program.bytes());
    d.reset();
    const plugin_host::RunResult r = d.runToBreak(100);
    ASSERT_TRUE(r.hitBreak);
    EXPECT_EQ(d.reg(18), 0x46u);
    EXPECT_EQ(d.reg(19), program.words[0] & 0xFFu);
  }
}

}  // namespace
