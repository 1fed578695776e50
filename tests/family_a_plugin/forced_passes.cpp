// The family A program tests run again in-process, the kelto_a2 chip model linked into the test
// program and every evaluation followed by forced passes: the state a program reaches (registers,
// memories, cycle counts, the program counter at each step) must not depend on how many passes an
// evaluation ran after it settled. The test sources are the plug-in tests themselves; this file
// sets the knob on every device they create, and checks that the forced passes ran.
#include <gtest/gtest.h>

#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/support/plugin_host.h"

namespace {

kelto_a::Vsim_top& chipOf(Model* device) {
  return *static_cast<kelto_a::Vsim_top*>(dynamic_cast<Model_device&>(*device).m_model);
}

}  // namespace

void plugin_host_created(Model* device) { chipOf(device).m_forcedPasses = KELTO_A_FORCED_PASSES; }

namespace {

// The knob is set on the devices the tests create, and a forced pass after a settled evaluation
// changes no watched signal (so the evaluation never has to settle again).
TEST(ForcedPasses, RunAfterEveryEvaluationAndChangeNoWatchedSignal) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 3
loop:   dec   r16
        brclr Z, loop
        rcall bump
        break
bump:   ioset 0x1C, 5
        return)");
  plugin_host::Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  kelto_a::Vsim_top& m = chipOf(d.model());
  ASSERT_EQ(m.m_forcedPasses, static_cast<unsigned>(KELTO_A_FORCED_PASSES));
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  EXPECT_EQ(d.reg(16), 0u);
  EXPECT_EQ(d.data(0x1C), 0x20u);
  EXPECT_EQ(m.m_forcedPassChanges, 0u);
}

}  // namespace
