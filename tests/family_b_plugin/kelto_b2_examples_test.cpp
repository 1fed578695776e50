// Larger programs on every device of family B's plug-ins through the loaded plug-in: the example
// programs (a CRC loop over a buffer, an insertion sort, a recursive function) and a table read from
// program memory, each checked end to end by its result bytes and its cycle count (the same on every
// device). The cycle count is checked twice: as
// the sum, over every instruction the program executed, of the cycles the core's cycle table gives
// that instruction (with the path actually taken by branches and skips), and as a pinned total.
// Then a short smoke program on every device name of the family's plug-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_b_devices.h"
#include "tests/support/plugin_host.h"
#include "tests/support/program_profile.h"

namespace {

using plugin_host::Device;
using tisk_asm::Op;
using program_profile::Profile;
using program_profile::readExample;

// Cycles the core's cycle table gives an instruction, from its operation and the program counter
// before and after it (word addresses), which tell whether a branch or skip was taken and over how
// many words.
unsigned tableCycles(Op op, uint64_t before, uint64_t after) {
  switch (op) {
    case Op::BranchSet:
    case Op::BranchClear:
      return after == before + 1 ? 1 : 2;
    case Op::SkipEqual:
    case Op::SkipIoSet:
    case Op::SkipIoClear:
    case Op::SkipRegSet:
    case Op::SkipRegClear:
      return static_cast<unsigned>(after - before);  // 1 not taken, 2 over one word, 3 over two
    case Op::AddPairK: case Op::SubPairK:
    case Op::FracMulU: case Op::FracMulS: case Op::FracMulSU: case Op::MulU: case Op::MulS: case Op::MulSU:
    case Op::IoBitSet: case Op::IoBitClear:
    case Op::LoadDirect: case Op::StoreDirect:
    case Op::LoadX: case Op::LoadXInc: case Op::LoadXDec: case Op::LoadY: case Op::LoadYInc: case Op::LoadYDec:
    case Op::LoadYDisp: case Op::LoadZ: case Op::LoadZInc: case Op::LoadZDec: case Op::LoadZDisp:
    case Op::StoreX: case Op::StoreXInc: case Op::StoreXDec: case Op::StoreY: case Op::StoreYInc:
    case Op::StoreYDec: case Op::StoreYDisp: case Op::StoreZ: case Op::StoreZInc: case Op::StoreZDec:
    case Op::StoreZDisp:
    case Op::Push: case Op::Pop:
    case Op::RelJump: case Op::JumpZ: case Op::JumpZExt:
      return 2;
    case Op::LoadProg: case Op::LoadProgInc: case Op::LoadProgExt: case Op::LoadProgExtInc:
    case Op::LoadProgR0: case Op::LoadProgExtR0:
    case Op::RelCall: case Op::CallZ: case Op::CallZExt: case Op::Jump:
      return 3;
    case Op::Call: case Op::Return: case Op::ReturnInterrupt:
      return 4;
    default:
      return 1;
  }
}

// Resets and steps the program to its break, adding up the cycle table's counts on the way.
Profile profile(Device& d, uint64_t maxSteps) { return program_profile::run(d, maxSteps, tableCycles); }

using program_profile::Example;
using kelto_b_devices::FamilyBDevice;

class Examples : public ::testing::TestWithParam<std::tuple<FamilyBDevice, Example>> {};

TEST_P(Examples, RunToTheirBreakWithTheirResultAndCycleCount) {
  const FamilyBDevice& dev = std::get<0>(GetParam());
  Device d(dev.chip.plugin, dev.chip.device);
  program_profile::expectExample(d, std::get<1>(GetParam()), {}, tableCycles, dev.chip.stackTop);
}

const Example kExamples[] = {
    {"crc16.s", {}, 0x100, {0xB1, 0x29}, 525, 683},
    {"crc16.s", {{"ROUNDS", 3}}, 0x100, {0xB1, 0x29}, 1475, 1877},
    {"sort.s", {}, 0x100, {0x01, 0x03, 0x10, 0x27, 0x2B, 0x3E, 0x44, 0x5A, 0x66, 0x7F, 0x80, 0x88, 0x99, 0xC4, 0xD2, 0xF1},
     774, 1093},
    // fib(15): 987 leaf calls of 5 instructions and 10 cycles (call, compare, branch not taken, load,
    // return), 986 inner calls of 15 instructions and 27 cycles, and 4 instructions and 6 cycles of
    // the main program.
    {"fib.s", {}, 0x100, {0x62, 0x02}, 987 * 5 + 986 * 15 + 4, 987 * 10 + 986 * 27 + 6},
    {"fib.s", {{"N", 1}}, 0x100, {0x01, 0x00}, 9, 16},
};
INSTANTIATE_TEST_SUITE_P(FamilyB, Examples,
                         ::testing::Combine(::testing::ValuesIn(kelto_b_devices::devices()), ::testing::ValuesIn(kExamples)),
                         [](const ::testing::TestParamInfo<std::tuple<FamilyBDevice, Example>>& i) {
                           const std::string file = std::get<1>(i.param).file;
                           return kelto_b_devices::testName(std::get<0>(i.param)) + "_" + file.substr(0, file.find('.')) +
                                  "_" + std::to_string(i.index % std::size(kExamples));
                         });

// The squares table read from program memory (summed into 1240).
TEST(KeltoB03LargerPrograms, TableReadFromProgramMemory) {
  const tisk_asm::Program program = tisk_asm::assemble(program_profile::squaresTableProgram(0x0100));
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(program.bytes());
  const Profile p = profile(d, 10000);
  ASSERT_TRUE(p.hitBreak);
  EXPECT_EQ(d.data(0x100, 2), (std::vector<uint8_t>{0xD8, 0x04}));
  EXPECT_EQ(p.counted, p.tableCycles);
  // 5 set-up loads, 16 rounds of two 3-cycle loads, two adds, a decrement and a branch taken 15
  // times, two 2-cycle stores and the break: 5 + 16 * 9 + 15 * 2 + 1 + 4 + 1.
  EXPECT_EQ(p.counted, 5u + 16 * 9 + 15 * 2 + 1 + 4 + 1);
}

// ---- the other device names of the family ----------------------------------------------------

struct Smoke {
  const char* plugin;
  const char* device;
};

// Every device name of the family's plug-ins: create it, run a short program to its break, check its
// result.
TEST(FamilyBDevices, EachDeviceNameRunsASmokeProgram) {
  const Smoke devices[] = {
      {KELTO_B2_PLUGIN, "KeltoB-03"}, {KELTO_B1_PLUGIN, "KeltoB-01"}, {KELTO_B1_PLUGIN, "KeltoB-02"},
      {KELTO_B3_PLUGIN, "KeltoB-04"}, {KELTO_B3_PLUGIN, "KeltoB-05"}, {KELTO_B3_PLUGIN, "KeltoB-06"},
      {KELTO_B3_PLUGIN, "KeltoB-07"}, {KELTO_B3_PLUGIN, "KeltoB-08"}, {KELTO_B3_PLUGIN, "KeltoB-09"},
  };
  const tisk_asm::Program program = tisk_asm::assemble(R"(
        loadk r16, 0x12
        loadk r17, 0x34
        add   r16, r17
        push  r16
        pop   r18
        rcall sub1
        break
sub1:   inc   r18
        return
  )");
  for (const Smoke& s : devices) {
    Device d(s.plugin, s.device);
    ASSERT_NE(d.core(), nullptr) << s.device;
    d.flash(program.bytes());
    d.reset();
    const plugin_host::RunResult r = d.runToBreak(100);
    ASSERT_TRUE(r.hitBreak) << s.device;
    EXPECT_EQ(d.reg(16), 0x46u) << s.device;
    EXPECT_EQ(d.reg(18), 0x47u) << s.device;
    EXPECT_EQ(r.breakPc, 2u * program.label("sub1") - 2) << s.device;
  }
}

}  // namespace
