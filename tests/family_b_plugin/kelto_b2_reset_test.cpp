// The kelto_b2 device binding in-process: what the configuration leaves in the model, and the
// reset sequence against a stand-in for the chip's reset logic (a cycle callback that raises and
// drops the model's reset state). The stand-in also holds model-state bit 1, so a cycle ends after
// one tick even though no main clock runs yet.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace {

using kelto_b::Vsim_top;

struct ResetLogic {
  Vsim_top* chip = nullptr;
  int enterAfter = 1;    // cycles with a raised request before the chip is in reset
  int leaveAfter = 5;    // cycles after the release before it leaves reset; negative: never
  int requested = 0, released = 0;

  static void onCycle(Model*, void* user) {
    ResetLogic& r = *static_cast<ResetLogic*>(user);
    Vsim_top& m = *r.chip;
    if (m.rst_req) {
      if (++r.requested >= r.enterAfter && r.enterAfter >= 0) m.model_state0 = 1;
    } else if (m.model_state0) {
      if (r.leaveAfter >= 0 && ++r.released >= r.leaveAfter) m.model_state0 = 0;
    }
  }
};

class KeltoB2Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>("KeltoB-03");
    std::fflush(stdout);
    creationOutput = testing::internal::GetCapturedStdout();
    chip = static_cast<Vsim_top*>(device->m_model);
    chip->model_state1 = 1;
    chip->moncom_signature = 0xB203;
    logic.chip = chip;
    device->addCycleCallback(&ResetLogic::onCycle, &logic);
  }
  // Runs a reset and answers what it printed.
  std::string reset(ResetType kind, bool& completed) {
    testing::internal::CaptureStdout();
    completed = device->dev_reset(kind);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  std::unique_ptr<Model_device> device;
  std::string creationOutput;
  Vsim_top* chip = nullptr;
  ResetLogic logic;
};

TEST_F(KeltoB2Reset, ConfigurationSelectsTheDeviceAndWritesThePresets) {
  EXPECT_EQ(chip->dev_sel, 3);
  EXPECT_EQ(chip->fuse_low, 0x3D);  // stored inverted
  EXPECT_EQ(chip->fuse_high, 0x26);
  EXPECT_EQ(chip->fuse_ext, 0xF8);
  EXPECT_EQ(chip->lock_code, 0xCCC);
  EXPECT_EQ(device->m_cores.size(), 1u);
  EXPECT_NE(creationOutput.find("reset failed: chip did not enter reset after 10 cycles\n"), std::string::npos);
}

TEST_F(KeltoB2Reset, CompletedResetReportsItsCyclesAndSetsTheSignature) {
  bool completed = false;
  EXPECT_EQ(reset(RESET_POWER_ON, completed), "reset success with 5 cycles\n");
  EXPECT_TRUE(completed);
  EXPECT_EQ(chip->rst_req, 0) << "the request is released";
  EXPECT_EQ(device->m_signature, 0x4BB203u);

  // Entering reset may take longer than the ten request cycles: the wait covers it.
  logic = ResetLogic{chip, 25, 0};
  chip->moncom_signature = 0xB213;
  EXPECT_EQ(reset(RESET_KIND_1, completed), "reset success with 1 cycles\n");
  EXPECT_TRUE(completed);
  EXPECT_EQ(logic.requested, 25);
  EXPECT_EQ(device->m_signature, 0x4BB213u);
}

TEST_F(KeltoB2Reset, ChipThatNeverEntersResetEndsTheWait) {
  logic.enterAfter = -1;
  bool completed = true;
  EXPECT_EQ(reset(RESET_POWER_ON, completed), "reset failed: chip did not enter reset after 1010 cycles\n");
  EXPECT_FALSE(completed);
  EXPECT_EQ(chip->rst_req, 0) << "the request is not left raised";
  EXPECT_EQ(device->m_signature, 0u);
}

// Fuses that keep the chip in reset: the wait ends after a million cycles with the failure line,
// and the signature keeps its earlier value.
TEST_F(KeltoB2Reset, ChipThatNeverLeavesResetEndsTheWait) {
  bool completed = false;
  reset(RESET_POWER_ON, completed);
  ASSERT_TRUE(completed);
  logic = ResetLogic{chip, 1, -1};
  chip->moncom_signature = 0x1111;
  EXPECT_EQ(reset(RESET_POWER_ON, completed), "reset failed with 1000000 cycles\n");
  EXPECT_FALSE(completed);
  EXPECT_EQ(device->m_signature, 0x4BB203u);
}

}  // namespace
