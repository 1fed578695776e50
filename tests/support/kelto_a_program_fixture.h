// The fixture of the family A plug-in program suites: one test per part of kParts, each on a fresh
// device of that part running a program the test assembles for the part's build.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/pin_partner.h"
#include "tests/support/plugin_host.h"

namespace kelto_a_parts {

class PartProgram : public ::testing::TestWithParam<Part> {
 protected:
  // Assembles the source for the part's build into a fresh device's flash and resets it.
  void load(const std::string& source) {
    tisk_asm::Options opt;
    opt.defines[GetParam().build] = 1;
    program = tisk_asm::assemble(source, opt);
    device = std::make_unique<plugin_host::Device>(GetParam().plugin, GetParam().device);
    device->flash(program.bytes());
    device->reset();
  }
  // Runs to the program's break instruction; a failure when none comes within `steps` steps.
  void runToBreak(uint64_t steps = 20000) {
    const plugin_host::RunResult r = device->runToBreak(steps);
    ASSERT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
  }
  // The byte address of a label of the program.
  uint64_t at(const char* label) const { return 2 * static_cast<uint64_t>(program.label(label)); }
  // Steps until the program counter stands at `label`; false when it never gets there.
  bool stepTo(const char* label, uint64_t limit = 200000) {
    const uint64_t target = at(label);
    for (uint64_t n = 0; n < limit && device->pc() != target; ++n)
      if (device->core()->step(1)) return false;
    return device->pc() == target;
  }
  unsigned reg(int n) const { return static_cast<unsigned>(device->reg(n)); }
  // The cycle counts at the next `count` arrivals at `label` (fewer when it is not reached).
  std::vector<uint64_t> arrivals(const char* label, unsigned count, uint64_t limit = 400000) {
    std::vector<uint64_t> out;
    for (unsigned k = 0; k < count; ++k) {
      if (!stepTo(label, limit)) break;
      out.push_back(device->cycles());
      device->core()->step(1);
    }
    return out;
  }
  // The differences between neighbouring values.
  static std::vector<uint64_t> gaps(const std::vector<uint64_t>& v) {
    std::vector<uint64_t> g;
    for (size_t k = 1; k < v.size(); ++k) g.push_back(v[k] - v[k - 1]);
    return g;
  }

  tisk_asm::Program program;
  std::unique_ptr<plugin_host::Device> device;
};

// A test's name for the part: its device name with '_' for '-'.
inline std::string partTestName(const ::testing::TestParamInfo<Part>& info) {
  std::string n = info.param.device;
  for (char& ch : n)
    if (ch == '-') ch = '_';
  return n;
}

// The same with the shared pin partner on the device's pins.
class PartProgramOnPins : public PartProgram {
 protected:
  void load(const std::string& source) {
    PartProgram::load(source);
    pins = std::make_unique<pin_partner::Pins>(*device);
  }

  std::unique_ptr<pin_partner::Pins> pins;
};

}  // namespace kelto_a_parts
