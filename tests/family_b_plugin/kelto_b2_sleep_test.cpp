// Sleep through a program on KeltoB-03 in-process: the sleep instruction moves the power sequencer
// into its sleep state and raises model state bit 1; an external interrupt wakes it back to the run
// state; an external reset from power-down completes.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "assembler/tisk_asm.h"
#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace {

using kelto_b::Vsim_top;

struct SleepCase {
  uint8_t sleep_control;  // value written to the sleep control register
  uint8_t state;          // sequencer state the sleep enters
};

class KeltoB2Sleep : public ::testing::TestWithParam<SleepCase> {
 protected:
  void start(uint8_t sleep_control) {
    const std::string src = "loadk r16, " + std::to_string(sleep_control) +
                            "\n iowrite 0x33, r16\n sset I\n sleep\n inc r20\n break\n";
    const tisk_asm::Program p = tisk_asm::assemble(src);
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>("KeltoB-03");
    Core* core = device->getCore(0);
    ASSERT_NE(core, nullptr);
    const std::vector<uint8_t> bytes = p.bytes();
    ASSERT_EQ(core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM), static_cast<int>(bytes.size()));
    device->reset(RESET_POWER_ON);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    chip = static_cast<Vsim_top*>(device->m_model);
    for (int i = 0; i < 4; ++i) core->step(1);
  }
  std::unique_ptr<Model_device> device;
  Vsim_top* chip = nullptr;
};

TEST_P(KeltoB2Sleep, SleepInstructionEntersItsStateAndRaisesModelStateOne) {
  start(GetParam().sleep_control);
  device->cycle(50);
  EXPECT_EQ(static_cast<unsigned>(chip->nvm_state_copy), GetParam().state);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state1), 1u);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state0), 0u);
  EXPECT_EQ(static_cast<unsigned>(chip->core_regs[10]) & 0xFFu, 0u) << "the core ran on past the sleep";
}

// A falling edge on port D pin 2 (external input 0, falling-edge sense) wakes the chip from idle and
// from power-down: the sequencer walks its wake-up states back to the run state, model state bit 1
// drops, the handler runs and the program continues after the sleep instruction.
TEST_P(KeltoB2Sleep, FallingEdgeOnExternalInputWakesBackToTheRunState) {
  const tisk_asm::Program p = tisk_asm::assemble(
      "rjump main\n .org 2\n rjump handler\n .org 0x40\n"
      "main: loadk r16, 2\n store [0x0069], r16\n loadk r16, 1\n iowrite 0x1D, r16\n"
      "loadk r16, " + std::to_string(GetParam().sleep_control) + "\n iowrite 0x33, r16\n sset I\n sleep\n"
      "inc r20\n break\n handler: inc r21\n ireturn\n");
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoB-03");
  Core* core = device->getCore(0);
  const std::vector<uint8_t> bytes = p.bytes();
  core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  auto* chip = static_cast<Vsim_top*>(device->m_model);
  const uint8_t high = 0x04, low = 0x00;
  core->writeMemory(0x29, 1, &high, SEG_DATA);
  for (int i = 0; i < 9; ++i) core->step(1);
  device->cycle(50);
  ASSERT_EQ(static_cast<unsigned>(chip->nvm_state_copy), GetParam().state);
  ASSERT_EQ(static_cast<unsigned>(chip->model_state1), 1u);
  core->writeMemory(0x29, 1, &low, SEG_DATA);
  const Breakpoint* halt = nullptr;
  for (int i = 0; i < 1000 && halt == nullptr; ++i) halt = core->step(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_NE(halt->type & BP_BREAK_INSTR, 0u);
  EXPECT_EQ(static_cast<unsigned>(chip->nvm_state_copy), 15u);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state1), 0u);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state0), 0u);
  unsigned long r20 = 0, r21 = 0;
  core->peekReg(20, &r20);
  core->peekReg(21, &r21);
  EXPECT_EQ(r21, 1u) << "the handler runs once";
  EXPECT_EQ(r20, 1u) << "the program continues after the sleep";
}

INSTANTIATE_TEST_SUITE_P(Modes, KeltoB2Sleep,
                         ::testing::Values(SleepCase{0x01, 16}, SleepCase{0x05, 18}));

// Power-down with the watchdog off and the brown-out stop requested for the sleep (MCU control bit 6
// through its timed write): the watchdog's clock stops while the chip sleeps, yet the wake-up's
// start-up delay, which counts on the slow clock, completes: a falling edge on port D pin 2 wakes the
// chip, the handler runs and the program continues after the sleep instruction.
TEST(KeltoB2SleepWake, PowerDownWakeWithTheBrownOutStopCompletesWithTheWatchdogOff) {
  const tisk_asm::Program p = tisk_asm::assemble(
      "rjump main\n .org 2\n rjump handler\n .org 0x40\n"
      "main: loadk r16, 2\n store [0x0069], r16\n loadk r16, 1\n iowrite 0x1D, r16\n"
      "loadk r16, 5\n iowrite 0x33, r16\n sset I\n loadk r16, 0x60\n loadk r17, 0x40\n"
      "iowrite 0x35, r16\n iowrite 0x35, r17\n sleep\n"
      "inc r20\n break\n handler: inc r21\n ireturn\n");
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoB-03");
  Core* core = device->getCore(0);
  const std::vector<uint8_t> bytes = p.bytes();
  core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  auto* chip = static_cast<Vsim_top*>(device->m_model);
  const uint8_t high = 0x04, low = 0x00;
  core->writeMemory(0x29, 1, &high, SEG_DATA);
  bool bod_stop = false;
  for (int i = 0; i < 13; ++i) {  // up to the sleep instruction
    core->step(1);
    bod_stop = bod_stop || chip->mcu_ctrl_b6;
  }
  device->cycle(2000);
  EXPECT_TRUE(bod_stop) << "the timed write set bit 6";
  ASSERT_EQ(static_cast<unsigned>(chip->nvm_state_copy), 18u) << "power-down";
  EXPECT_EQ(chip->wdt_clk_stopped, 1) << "the watchdog's clock stands";
  core->writeMemory(0x29, 1, &low, SEG_DATA);
  const Breakpoint* halt = nullptr;
  for (int i = 0; i < 100000 && halt == nullptr; ++i) halt = core->step(1);
  ASSERT_NE(halt, nullptr) << "the wake-up completes";
  EXPECT_NE(halt->type & BP_BREAK_INSTR, 0u);
  unsigned long r20 = 0, r21 = 0;
  core->peekReg(20, &r20);
  core->peekReg(21, &r21);
  EXPECT_EQ(r21, 1u);
  EXPECT_EQ(r20, 1u);
}

TEST(KeltoB2SleepReset, ExternalResetFromPowerDownCompletes) {
  const tisk_asm::Program p = tisk_asm::assemble("loadk r16, 5\n iowrite 0x33, r16\n sleep\n inc r20\n break\n");
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoB-03");
  Core* core = device->getCore(0);
  const std::vector<uint8_t> bytes = p.bytes();
  core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  auto* chip = static_cast<Vsim_top*>(device->m_model);
  for (int i = 0; i < 3; ++i) core->step(1);
  device->cycle(50);
  ASSERT_EQ(static_cast<unsigned>(chip->nvm_state_copy), 18u);
  const bool completed = device->dev_reset(static_cast<ResetType>(1));
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(completed) << out;
  EXPECT_EQ(static_cast<unsigned>(chip->nvm_state_copy), 15u);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state0), 0u);
  EXPECT_EQ(static_cast<unsigned>(chip->model_state1), 0u);
}

}  // namespace
