// Runs a program through the loaded plug-in one instruction at a time and adds up, over the path it
// actually executes, the cycles a family's cycle table gives each instruction, beside the core's own
// cycle counter: the two must agree. Shared by the example tests of both families; each family
// passes its own table as a function of the operation and the program counter before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace program_profile {

#ifdef KELTO_EXAMPLES_DIR
// The source text of an example program of examples/.
inline std::string readExample(const std::string& name) {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
#endif

// The operation of an instruction word: the matching form with the most identifying bits.
inline tisk_asm::Op opOf(uint16_t word) {
  tisk_asm::Op best = tisk_asm::Op::Count_;
  int bestBits = -1;
  for (int i = 0; i < static_cast<int>(tisk_asm::Op::Count_); ++i) {
    const tisk_asm::OpInfo& info = tisk_asm::info(static_cast<tisk_asm::Op>(i));
    if ((word & info.mask) != info.value) continue;
    const int bits = __builtin_popcount(info.mask);
    if (bits > bestBits) best = info.op, bestBits = bits;
  }
  return best;
}

struct Profile {
  uint64_t instructions = 0;
  uint64_t tableCycles = 0;  // the cycle table's sum over the executed instructions
  uint64_t counted = 0;      // the core's cycle counter across the run
  bool hitBreak = false;
};

// Resets and steps the program to its break (or `maxSteps` instructions), adding up
// `cyclesOf(op, pc before, pc after)` (word addresses) on the way.
template <class CyclesOf>
Profile run(plugin_host::Device& d, uint64_t maxSteps, CyclesOf cyclesOf) {
  Profile p;
  d.reset();
  const uint64_t start = d.cycles();
  while (p.instructions < maxSteps) {
    const uint64_t before = d.pc() / 2;
    unsigned char bytes[2] = {};
    d.core()->readMemory(before * 2, 2, bytes, SEG_PROGRAM);
    const uint16_t word = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    const Breakpoint* halt = d.core()->step(1);
    ++p.instructions;
    p.tableCycles += cyclesOf(opOf(word), before, d.pc() / 2);
    if (halt) {
      p.hitBreak = (halt->type & BP_BREAK_INSTR) != 0;
      break;
    }
  }
  p.counted = d.cycles() - start;
  return p;
}

#ifdef KELTO_EXAMPLES_DIR
// An example program of examples/ with what it must leave: its result bytes at `resultAt`, and the
// instructions and cycles it takes to its break.
struct Example {
  const char* file;
  std::map<std::string, int64_t> defines;
  unsigned long resultAt;
  std::vector<uint8_t> result;
  uint64_t instructions;
  uint64_t cycles;
};

inline void PrintTo(const Example& e, std::ostream* out) { *out << e.file; }

// Assembles the example with its defines and `familyDefines`, runs it on `d` to its break and checks
// its result, its cycle count against the family's table and against the pinned total, and that the
// stack is back at `stackTop`.
template <class CyclesOf>
void expectExample(plugin_host::Device& d, const Example& e, const std::map<std::string, int64_t>& familyDefines,
                   CyclesOf cyclesOf, unsigned long stackTop) {
  tisk_asm::Options options;
  options.defines = e.defines;
  for (const auto& [name, value] : familyDefines) options.defines[name] = value;
  d.flash(tisk_asm::assemble(readExample(e.file), options).bytes());
  const Profile p = run(d, 1000000, cyclesOf);
  ASSERT_TRUE(p.hitBreak) << e.file;
  EXPECT_EQ(d.data(e.resultAt, e.result.size()), e.result) << e.file;
  EXPECT_EQ(p.counted, p.tableCycles) << e.file << ": the cycle counter against the cycle table";
  EXPECT_EQ(p.instructions, e.instructions) << e.file;
  EXPECT_EQ(p.counted, e.cycles) << e.file;
  EXPECT_EQ(d.reg(plugin_host::kRegSp), stackTop) << e.file << ": the stack is balanced";
}
#endif

// A table of 16-bit words in program memory read with the post-incrementing program-memory load:
// the squares of 0 to 15, summed into a 16-bit total (1240) stored little-endian at `result`.
inline std::string squaresTableProgram(unsigned result) {
  return "        loadk r30, lo(2 * squares)\n"
         "        loadk r31, hi(2 * squares)\n"
         "        loadk r24, 0\n"
         "        loadk r25, 0\n"
         "        loadk r20, 16\n"
         "next:   loadp r16, [Z+]\n"
         "        loadp r17, [Z+]\n"
         "        add   r24, r16\n"
         "        addc  r25, r17\n"
         "        dec   r20\n"
         "        brclr Z, next\n"
         "        store [" + std::to_string(result) + "], r24\n"
         "        store [" + std::to_string(result + 1) + "], r25\n"
         "        break\n"
         "squares: .word 0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225\n";
}

}  // namespace program_profile
