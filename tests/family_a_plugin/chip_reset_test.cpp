// The kelto_a2 chip model behind its binding: the construction reset completes on the chip's own
// clocks and reset controller, leaves the registers at their reset values, and the main clock runs
// at the main oscillator divided by the prescaler's reset division; host resets of kind 2 complete.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace {

using kelto_a::Vsim_top;

std::unique_ptr<Model_device> makeDevice(std::string* output) {
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoA-01");
  *output = testing::internal::GetCapturedStdout();
  return device;
}

Vsim_top& chip(Model_device& device) { return *static_cast<Vsim_top*>(device.m_model); }

uint8_t peek(Model_device& device, uint32_t address) {
  device.makeCurrent();
  uint32_t count = 1, type = 1, data = 0;
  device.m_model->dpiPeekMemory(&address, &count, &type, &data, 0);
  EXPECT_EQ(count, 1u) << std::hex << address;
  return static_cast<uint8_t>(data);
}

// Main-oscillator period after reset as the tick generator makes it: an input toggles at the first
// time step at or after its half period of 41.67 time units, three steps of 15.625.
constexpr double kTimeStep = 15.625;
constexpr double kOsc0Period = 2 * 3 * kTimeStep;

class ChipReset : public ::testing::Test {
 protected:
  void SetUp() override { device = makeDevice(&created); }
  std::string created;
  std::unique_ptr<Model_device> device;
};

TEST_F(ChipReset, ConstructionResetCompletesAndLeavesTheResetValues) {
  // The first stage (the reset controller's own sequence) completes; the boot program's second
  // stage needs the boot ROM behind the boot window.
  EXPECT_THAT(created, testing::Not(testing::HasSubstr("reset not entered")));
  EXPECT_THAT(created, testing::Not(testing::HasSubstr("reset failed")));
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u) << "out of reset, CPU not waiting";
  struct Reg {
    uint32_t address;
    uint8_t value;
  };
  // Cause flag 0 (power-up); 0x0042 b0; prescaler on, divide by 16; calibration; oscillator and
  // brown-out defaults of the system and configuration resets.
  const Reg regs[] = {{0x0040, 0x01}, {0x0042, 0x01}, {0x0061, 0x07}, {0x0071, 0x40},
                      {0x0072, 0x03}, {0x0075, 0x02}, {0x0079, 0x18}, {0x0080, 0x05},
                      {0x0082, 0x04}, {0x0083, 0x02}, {0x0084, 0x80}, {0x0091, 0x3E},
                      {0x0092, 0x10}};
  for (const Reg& r : regs) EXPECT_EQ(peek(*device, r.address), r.value) << std::hex << r.address;
  // Every domain of the main clock is out of reset; the domains of bits 4:0 leave it once their
  // bundle clocks run.
  EXPECT_EQ(chip(*device).rst_status & 0xFE0u, 0u);
}

TEST_F(ChipReset, MainClockIsTheMainOscillatorDividedBySixteen) {
  device->cycle(4);
  const double start = Model_device::m_timeStamp;
  constexpr unsigned kCycles = 64;
  device->cycle(kCycles);
  const double period = (Model_device::m_timeStamp - start) / kCycles;
  EXPECT_DOUBLE_EQ(period, 16 * kOsc0Period);
}

TEST_F(ChipReset, HostResetOfKindTwoCompletes) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(device->reset(RESET_KIND_2), 0);
  const std::string output = testing::internal::GetCapturedStdout();
  // The reset controller's own stage completes (the boot program's stage needs the boot ROM).
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("reset not entered")));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("reset failed")));
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
  // The brown-out request is recorded only while 0x0042 bit 2 enables it; the power-up flag stays.
  EXPECT_EQ(peek(*device, 0x0040), 0x01);
}

TEST_F(ChipReset, RunsAHundredThousandCyclesWithoutAConvergenceAbort) {
  EXPECT_EQ(device->cycle(100000), nullptr);
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
}

}  // namespace
