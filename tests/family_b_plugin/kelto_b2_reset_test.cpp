// The kelto_b2 device binding in-process, against the chip's own clock and reset logic: what the
// configuration leaves in the model, the reset kinds and the reset flags they set, the fuses that make
// the chip ignore a kind or never leave reset, and the main clock that the fuses and the clock
// prescale register select.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace {

using kelto_b::Vsim_top;

constexpr uint32_t kFuseLow = 0, kFuseHigh = 1, kFuseExt = 2;
constexpr const char* kNotEntered = "reset failed: chip did not enter reset after 1010 cycles\n";

class KeltoB2Reset : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>("KeltoB-03");
    std::fflush(stdout);
    creationOutput = testing::internal::GetCapturedStdout();
    chip = static_cast<Vsim_top*>(device->m_model);
  }
  // Runs a reset and answers what it printed.
  std::string reset(ResetType kind, bool& completed) {
    testing::internal::CaptureStdout();
    completed = device->dev_reset(kind);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  // Writes a fuse byte as the host sees it; the fuse latches take it at the next edge of the NVM or
  // fast source clock, within the cycle that follows.
  void fuse(uint32_t selector, uint32_t host_value) {
    chip->dpiPokeFuses(&selector, &host_value);
    device->cycle(1);
  }
  uint32_t io(uint32_t address) {
    const uint32_t type = 1;
    uint32_t count = 1, value = 0;
    chip->dpiPeekMemory(&address, &count, &type, &value, 0);
    return value;
  }
  void pokeIo(uint32_t address, uint32_t value) {
    const uint32_t type = 1;
    uint32_t count = 1;
    chip->dpiPokeMemory(&address, &count, &type, &value, 0);
  }
  // The main clock's half period once it runs steadily, in time steps: a cycle is two half periods.
  unsigned mainClockHalfPeriod() {
    device->cycle(2);
    const double before = Model_device::m_timeStamp;
    device->cycle(1);
    return static_cast<unsigned>((Model_device::m_timeStamp - before) / chip->dpiGetTimeStep() / 2.0 + 0.5);
  }

  std::unique_ptr<Model_device> device;
  std::string creationOutput;
  Vsim_top* chip = nullptr;
};

TEST_F(KeltoB2Reset, CreationLeavesResetWithTheSignatureOfTheDevice) {
  EXPECT_EQ(creationOutput, "reset success with 45 cycles\n");
  EXPECT_EQ(chip->dev_sel, 3);
  EXPECT_EQ(chip->fuse_low, 0x3D);  // stored inverted
  EXPECT_EQ(chip->fuse_high, 0x26);
  EXPECT_EQ(chip->fuse_ext, 0xF8);
  EXPECT_EQ(chip->lock_code, 0xCCC);
  EXPECT_EQ(device->m_cores.size(), 1u);
  EXPECT_EQ(device->m_signature, 0x4BB203u);
  EXPECT_EQ(chip->dpiGetModelState(0), 0u);
  EXPECT_EQ(chip->power_state_next, 15);
  EXPECT_EQ(io(0x54), 0x01u) << "power-on flag only";
}

TEST_F(KeltoB2Reset, PowerOnAndExternalResetsCompleteAndSetTheirFlags) {
  bool completed = false;
  EXPECT_EQ(reset(RESET_KIND_1, completed).rfind("reset success with ", 0), 0u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(io(0x54), 0x03u) << "the external-reset flag joins the power-on flag";
  EXPECT_EQ(reset(RESET_POWER_ON, completed).rfind("reset success with ", 0), 0u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(io(0x54), 0x01u) << "power-on clears the other flags";
  EXPECT_EQ(chip->rst_req, 0) << "the request is released";
}

TEST_F(KeltoB2Reset, BrownOutResetNeedsABrownOutLevel) {
  bool completed = true;
  EXPECT_EQ(reset(RESET_KIND_2, completed), kNotEntered) << "the preset leaves the detector off";
  EXPECT_FALSE(completed);
  EXPECT_EQ(chip->rst_req, 0) << "the request is not left raised";
  fuse(kFuseExt, 0xFD);  // brown-out level 2
  EXPECT_EQ(reset(RESET_KIND_2, completed).rfind("reset success with ", 0), 0u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(io(0x54), 0x05u);
}

TEST_F(KeltoB2Reset, ExternalResetIsIgnoredWhileTheHighFuseDisablesIt) {
  fuse(kFuseHigh, 0x59);  // bit 7 programmed
  bool completed = true;
  EXPECT_EQ(reset(RESET_KIND_1, completed), kNotEntered);
  EXPECT_FALSE(completed);
  EXPECT_EQ(reset(RESET_POWER_ON, completed).rfind("reset success with ", 0), 0u);
}

// A crystal clock-select code: this model oscillates no crystal, so the main clock stops and a
// running chip's cycle ends after the frame's tick limit with its warning. The crystal monitor,
// enabled by the detection fuse the device keeps set, fails its first check after its start-up wait
// of 32768 slow cycles; the chip then runs on from the fast source divided by 8 (the prescaler
// takes the divide fuse's reset value), with the failure status set at 0x62. An external reset keeps
// the fall-back; the signature keeps its value.
TEST_F(KeltoB2Reset, CrystalCodeStopsTheChipUntilTheMonitorFallsBackToTheFastSource) {
  const uint32_t low = kFuseLow, crystal = 0xCF;  // select code 0: a crystal
  chip->dpiPokeFuses(&low, &crystal);
  const double start = Model_device::m_timeStamp;
  testing::internal::CaptureStdout();
  device->cycle(1);
  std::fflush(stdout);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: main clock did not change within"),
            std::string::npos);
  EXPECT_EQ(chip->xosc_mon_active, 1);
  EXPECT_EQ(chip->xosc_fail_flag, 0);
  for (int n = 0; n < 100000 && !chip->xosc_fail_flag; ++n) device->cycle(100);
  ASSERT_EQ(chip->xosc_fail_flag, 1);
  const double slowCycles = (Model_device::m_timeStamp - start) / chip->dpiGetTimeStep() / 126.0;
  std::printf("crystal fall-back after %.1f slow cycles\n", slowCycles);
  EXPECT_GT(slowCycles, 32768.0 + 7) << "not before the start-up wait and the first check";
  EXPECT_LT(slowCycles, 32768.0 + 30);
  EXPECT_EQ(chip->clk_sel_code, 13);
  device->cycle(10);
  EXPECT_EQ(io(0x62), 0x02u) << "failure status";
  EXPECT_EQ(mainClockHalfPeriod(), 8u) << "the fast source divided by 8";

  bool completed = false;
  EXPECT_EQ(reset(RESET_KIND_1, completed).rfind("reset success with ", 0), 0u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(chip->clk_sel_code, 13);
  EXPECT_EQ(io(0x62), 0x02u);
  EXPECT_EQ(device->m_signature, 0x4BB203u);
}

// Every crystal code (clock-select codes 1 to 7 beside code 0 above) stops the main clock the same
// way, and the monitor's first failed check moves the chip to the fast source divided by 8 with the
// failure status at 0x62.
TEST(KeltoB2CrystalCodes, EachCrystalCodeFallsBackToTheFastSource) {
  for (unsigned code = 1; code <= 7; ++code) {
    SCOPED_TRACE(code);
    testing::internal::CaptureStdout();
    auto device = std::make_unique<Model_device>("KeltoB-03");
    auto* chip = static_cast<Vsim_top*>(device->m_model);
    const uint32_t low = kFuseLow, crystal = 0xC0 | (15 - code);  // as the host writes it
    chip->dpiPokeFuses(&low, &crystal);
    for (int n = 0; n < 100000 && !chip->xosc_fail_flag; ++n) device->cycle(100);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(chip->xosc_fail_flag, 1);
    EXPECT_EQ(chip->clk_sel_code, 13);
    device->cycle(10);
    const uint32_t address = 0x62, type = 1;
    uint32_t count = 1, value = 0;
    chip->dpiPeekMemory(&address, &count, &type, &value, 0);
    EXPECT_EQ(value, 0x02u) << "failure status";
    const double before = Model_device::m_timeStamp;
    device->cycle(1);
    EXPECT_NEAR((Model_device::m_timeStamp - before) / chip->dpiGetTimeStep(), 16.0, 0.5)
        << "the fast source divided by 8";
  }
}

// A power-on reset with the crystal code: the start-up loads the configuration latches, so the
// detection fuse reaches the monitor before the clock selection takes the code that stops the main
// clock. The reset's wait passes two ticks per stopped cycle and ends at its bound, before the
// monitor's first check (32768 slow cycles); cycling on, the check fails, the chip leaves reset from
// the fast source divided by 8 and the failure status shows at 0x62.
TEST_F(KeltoB2Reset, PowerOnResetWithACrystalCodeFallsBackToTheFastSource) {
  const uint32_t low = kFuseLow, crystal = 0xCF;
  chip->dpiPokeFuses(&low, &crystal);
  bool completed = true;
  EXPECT_EQ(reset(RESET_POWER_ON, completed), "reset failed with 1000000 cycles\n");
  EXPECT_FALSE(completed);
  EXPECT_EQ(chip->cfd, 1) << "the detection fuse loaded by the start-up";
  EXPECT_EQ(chip->xosc_mon_active, 1);
  EXPECT_EQ(chip->xosc_fail_flag, 0);
  for (int n = 0; n < 1000 && !chip->xosc_fail_flag; ++n) device->cycle(10000);
  ASSERT_EQ(chip->xosc_fail_flag, 1);
  for (int n = 0; n < 100 && chip->dpiGetModelState(0) != 0; ++n) device->cycle(10);
  EXPECT_EQ(chip->dpiGetModelState(0), 0u) << "out of reset";
  EXPECT_EQ(chip->clk_sel_code, 13);
  EXPECT_EQ(io(0x62), 0x02u) << "failure status";
  EXPECT_EQ(mainClockHalfPeriod(), 8u) << "the fast source divided by 8";
}

// Without the detection fuse the monitor stays off: the crystal code stops the chip, a running chip's
// cycle ends after the frame's tick limit, and a reset never completes and ends at the bound of the
// wait.
TEST_F(KeltoB2Reset, CrystalCodeWithoutTheDetectionFuseStopsTheChipAndBothWaitsReturn) {
  const uint32_t low = kFuseLow, crystal = 0xCF;
  chip->dpiPokeFuses(&low, &crystal);
  chip->fuse_ext = 0xF0;  // detection bit clear
  testing::internal::CaptureStdout();
  device->cycle(1);
  std::fflush(stdout);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: main clock did not change within"),
            std::string::npos);
  EXPECT_EQ(chip->xosc_mon_active, 0);
  bool completed = true;
  EXPECT_EQ(reset(RESET_POWER_ON, completed), "reset failed with 1000000 cycles\n");
  EXPECT_FALSE(completed);
  EXPECT_EQ(chip->xosc_fail_flag, 0);
  EXPECT_EQ(device->m_signature, 0x4BB203u);
}

// Main-clock half period by clock-select code (low fuse byte as the host writes it), in time steps.
TEST_F(KeltoB2Reset, ClockSelectCodeSetsTheMainClock) {
  struct Case {
    uint8_t low_fuse;
    unsigned half_period;
  };
  const Case cases[] = {{0xF2, 1}, {0xF3, 63}, {0xF5, 250}, {0xF4, 250}};  // codes 13, 12, 10, 11
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.low_fuse));
    fuse(kFuseLow, c.low_fuse);
    bool completed = false;
    reset(RESET_POWER_ON, completed);
    ASSERT_TRUE(completed);
    EXPECT_EQ(chip->clk_sel_code, static_cast<uint8_t>(~c.low_fuse & 0xF));
    EXPECT_EQ(mainClockHalfPeriod(), c.half_period);
  }
  // Code 15: the external clock on port B pin 6 is the main clock.
  fuse(kFuseLow, 0xF0);
  for (uint8_t level : {1, 0, 1}) {
    pokeIo(0x23, static_cast<uint32_t>(level) << 6);
    chip->eval();
    EXPECT_EQ(chip->clk_main, level);
  }
}

// Prescaler select as stored at 0x61: 0 passes the source, 1..8 divide by 2^s, 9..15 like 1..7.
TEST_F(KeltoB2Reset, PrescaleSelectDividesTheMainClock) {
  for (uint8_t s = 0; s < 16; ++s) {
    SCOPED_TRACE(static_cast<unsigned>(s));
    pokeIo(0x61, s);
    const unsigned divisor = s == 0 ? 1 : s <= 8 ? 1u << s : 1u << (s - 8);
    EXPECT_EQ(mainClockHalfPeriod(), divisor);
    EXPECT_EQ(io(0x61), static_cast<uint32_t>(s));
  }
}

// Low-fuse bit 7 programmed: the prescaler's reset value acts and reads as 3, divide by 8.
TEST_F(KeltoB2Reset, DivideFuseStartsTheMainClockDividedByEight) {
  fuse(kFuseLow, 0x42);
  bool completed = false;
  reset(RESET_POWER_ON, completed);
  ASSERT_TRUE(completed);
  EXPECT_EQ(io(0x61), 3u);
  EXPECT_EQ(mainClockHalfPeriod(), 8u);
}

}  // namespace
