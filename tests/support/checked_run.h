// A program run on a device created in-process, as the checking-mode tests run it: the program in
// program memory, a power-on reset whose lines are swallowed, then cycles with the host's
// data-space writes placed between them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "assembler/tisk_asm.h"
#include "frame/Model_device.h"

namespace checked_run {

// Creates the device `name` with `program` at address 0 of its program memory; `before_reset` gets
// the chip model before the power-on reset (to attach a check to it).
template <class BeforeReset>
std::unique_ptr<Model_device> startProgram(const char* name, const tisk_asm::Program& program,
                                           BeforeReset before_reset) {
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>(name);
  before_reset(device->m_model);
  const std::vector<uint8_t> bytes = program.bytes();
  device->getCore(0)->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  return device;
}

// Runs `cycles` cycles; each write (its `cycle`, `address`, `value`) goes into the data space when
// its cycle is reached, as a host writing memory between cycles does.
template <class Writes>
void cycleWithDataWrites(Model_device& device, const Writes& writes, unsigned cycles) {
  unsigned done = 0;
  for (const auto& w : writes) {
    if (w.cycle > done) device.cycle(w.cycle - done);
    done = std::max(done, static_cast<unsigned>(w.cycle));
    const unsigned char value = w.value;
    device.getCore(0)->writeMemory(w.address, 1, &value, SEG_DATA);
  }
  device.cycle(cycles - done);
}

}  // namespace checked_run
