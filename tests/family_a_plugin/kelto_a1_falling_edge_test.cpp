// The main clock's falling edge on kelto_a1: its evaluation leaves its confirming pass out where the
// pass before left the full settle list standing, as kelto_a2's does. Programs run on KeltoA-05
// in-process from a power-on reset (the boot routine included) with the checking mode attached:
// every evaluation is run again in full from the same store and the two stores must agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/family_a_plugin/counter_counting_program.h"
#include "tests/family_a_plugin/serial_sending_program.h"
#include "tests/support/checked_run.h"

namespace {

using kelto_a::Vsim_top;

std::string example(const char* file) {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct CheckedRun {
  std::unique_ptr<Model_device> device;
  Vsim_top::OscEdgeCheck check;
};

void start(CheckedRun& run, const std::string& source) {
  tisk_asm::Options options;
  options.defines["FAMILY_A"] = 1;
  Model_device::m_timeStamp = 0;
  run.device = checked_run::startProgram("KeltoA-05", tisk_asm::assemble(source, options), [&](auto* model) {
    auto* chip = static_cast<Vsim_top*>(model);
    chip->m_oscCheck = &run.check;
    chip->activity_use(true);
  });
}

// Left out on about every falling edge once the program runs, and exact there.
TEST(KeltoA1FallingEdge, ConfirmingPassIsLeftOutWhereTheFullSettleListStands) {
  const struct {
    const char* name;
    std::string source;
  } cases[] = {{"idle", "idle: rjump idle\n"},
               {"crc16", example("crc16.s")},
               {"serial port 0 sending", kelto_a_programs::kSerialSendingProgram},
               {"counter counting", kelto_a_programs::kCounterCountingProgram}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedRun run;
    start(run, c.source);
    run.device->cycle(300);
    const uint64_t confirmed = run.check.full_pass_confirmed;
    run.device->cycle(200);
    EXPECT_GE(run.check.full_pass_confirmed - confirmed, 190u) << "confirming passes left out in 200 cycles";
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The rule tried on every kind of full evaluation stays exact; with the list left out of the test
// (the nets' rule alone) an evaluation leaves out a pass that would have changed the store, and the
// checking mode sees it.
TEST(KeltoA1FallingEdge, TheFullSettleListLeftOutOfTheTestIsCaught) {
  for (const int drop : {-1, -2}) {
    SCOPED_TRACE(drop);
    CheckedRun run;
    run.check.full_settle_kinds = 0xF;
    run.check.full_settle_drop = drop;
    start(run, example("crc16.s"));
    run.device->cycle(300);
    EXPECT_GT(run.check.full_pass_confirmed, 0u);
    if (drop == -2)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation left out a pass that changed the store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

}  // namespace
