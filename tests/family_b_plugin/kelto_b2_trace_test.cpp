// The cycle trace on a short program: one line per cycle, the program counter walking the program,
// a two-cycle store showing its address and byte on the data bus.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "assembler/tisk_asm.h"
#include "tests/family_b_plugin/b2_trace.h"

namespace kelto_b::test {
namespace {

TEST(KeltoB2Trace, ShowsProgramCounterInstructionAndDataBusPerCycle) {
  const tisk_asm::Program p =
      tisk_asm::assemble("loadk r16, 0x12\n loadk r17, 0x34\n add r16, r17\n store [0x0100], r16\n break\n");
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoB-03");
  Core* core = device->getCore(0);
  ASSERT_NE(core, nullptr);
  const std::vector<uint8_t> bytes = p.bytes();
  ASSERT_EQ(core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM), static_cast<int>(bytes.size()));
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();

  CycleTrace trace(*device);
  for (int i = 0; i < 5; ++i) core->step(1);
  const std::vector<TraceLine>& t = trace.lines();
  ASSERT_EQ(t.size(), 6u) << trace.text();  // four one-cycle instructions and a two-cycle store
  const uint16_t pcs[] = {1, 2, 3, 4, 5, 6};
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].pc, pcs[i]) << trace.text();
    if (i) {
      EXPECT_EQ(t[i].cycle, t[i - 1].cycle + 1) << trace.text();
    }
  }
  EXPECT_EQ(t[2].instr, 0x9300) << "the store's first word is in the instruction register\n" << trace.text();
  // The store's second cycle writes 0x46 at 0x100.
  bool stored = false;
  for (const TraceLine& l : t) stored |= l.access == 'W' && l.daddr == 0x100 && l.data == 0x46;
  EXPECT_TRUE(stored) << trace.text();
  EXPECT_NE(trace.text().find("ir 9598"), std::string::npos) << trace.text();
}

}  // namespace
}  // namespace kelto_b::test
