// Writes a program into flash through the debug port and resets the chip: the core stands at its
// first word. Returns what the reset printed (a chip that starts cleanly prints nothing).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "frame/Model_device.h"

namespace kelto_a_programs {

inline std::string loadProgram(Model_device& device, const char* source) {
  const std::vector<uint8_t> bytes = tisk_asm::assemble(source).bytes();
  device.makeCurrent();
  for (uint32_t i = 0; i < bytes.size(); ++i) {
    uint32_t address = i, count = 1, type = 0, data = bytes[i];
    device.m_model->dpiPokeMemory(&address, &count, &type, &data, 0);
  }
  testing::internal::CaptureStdout();
  device.reset(RESET_KIND_2);
  return testing::internal::GetCapturedStdout();
}

}  // namespace kelto_a_programs
