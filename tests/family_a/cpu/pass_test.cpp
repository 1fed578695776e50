// CPU-clock registers of the pass: the bits of the CPU state word the pass writes.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kCpu = net_base::clk_cpu;

using CpuPassTest = PassLogicTest;

TEST_F(CpuPassTest, CpuStateWordKeepsTheNetworkBits) {
  m->cpu_state_word = 0x067;                     // bits 0 to 2, 5 and 6 belong to the network
  m->cpu_decode_state[1] = 1u << 20 | 1u << 16;  // bits 52 and 48
  m->cpu_fetch_aux_q = 1;
  pulse(kCpu);
  EXPECT_EQ(m->cpu_state_word, 0x067 | 1u << 3 | 1u << 4 | 1u << 7);
  m->cpu_exec_phase = 1;
  pulse(kCpu);
  EXPECT_EQ(m->cpu_state_word, 0x067 | 1u << 3) << "b4 and b7 cleared outside phase 0";
}

}  // namespace
}  // namespace kelto_a::pass_test
