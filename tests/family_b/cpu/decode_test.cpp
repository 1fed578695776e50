// The core's instruction pre-decode: the class and attribute words against the 66-line decode
// vector rebuilt from its opcode patterns for every word, the control word of each class and
// cycle, and the pointer offsets.
#include <gtest/gtest.h>

#include <vector>

#include "family_b/cpu/decode_tables.h"

namespace kelto_b {
namespace {

using namespace cpu_decode;

struct Line {
  unsigned bit;
  uint16_t mask, value;
};

// The instruction-class vector as the core's clocked logic reads it: line n is set by the words
// with word AND mask == value for its patterns. Line 65 is never set.
const std::vector<Line> kVectorLines = {
#include "tests/family_b/cpu/decode_rows.inc"
};

bool vector_line(uint16_t w, unsigned n) {
  for (const Line& l : kVectorLines)
    if (l.bit == n && (w & l.mask) == l.value) return true;
  return false;
}

// Line n of the vector is class bit n, attribute bit n-32, and the extra attribute bit for 64.
bool decoded_line(uint16_t w, unsigned n) {
  if (n < 32) return bit(op_class(w), n);
  if (n < 64) return bit(op_attr(w), n - 32);
  return n == 64 && op_ext(w);
}

TEST(CpuDecode, ClassAndAttributeWordsAreTheDecodeVectorForEveryWord) {
  unsigned mismatches = 0;
  for (unsigned w = 0; w < 0x10000; ++w)
    for (unsigned n = 0; n < 66; ++n)
      if (decoded_line(static_cast<uint16_t>(w), n) != vector_line(static_cast<uint16_t>(w), n)) {
        if (++mismatches < 10) ADD_FAILURE() << std::hex << "word 0x" << w << " line " << std::dec << n;
      }
  EXPECT_EQ(mismatches, 0u);
}

TEST(CpuDecode, ClassesAreExclusiveAndSpecialWordsDecodeAlone) {
  for (unsigned w = 0; w < 0x10000; ++w) {
    const uint32_t k = op_class(static_cast<uint16_t>(w)) & 0x7FFFFFFFu;
    ASSERT_LE(__builtin_popcount(k), 1) << std::hex << w;
  }
  EXPECT_EQ(op_class(0x0000), 0u);
  EXPECT_EQ(op_attr(0x0000), 0u);
  EXPECT_EQ(op_attr(0x9598), 1u << 26);
  EXPECT_EQ(op_attr(0x9588), 1u << 10);
  EXPECT_EQ(op_attr(0x95C8), (1u << 3) | (1u << 5));
  EXPECT_EQ(op_attr(0x95D8), (1u << 3) | (1u << 5));
}

// The control word of an instruction in one cycle.
uint32_t ctrl(uint16_t w, unsigned cycle) { return control_word(op_class(w), op_attr(w), op_ext(w), cycle, w); }

TEST(CpuDecode, ControlWordPerClassAndCycle) {
  struct Case {
    const char* what;
    uint16_t word;
    unsigned cycle;
    uint32_t expected;
  };
  auto b = [](std::initializer_list<unsigned> bits) {
    uint32_t v = 0;
    for (unsigned n : bits) v |= 1u << n;
    return v;
  };
  const Case cases[] = {
      {"add", 0x0C12, 0, b({8})},
      {"add with carry", 0x1C12, 0, b({8})},
      {"subtract", 0x1812, 0, b({0, 1, 8})},
      {"subtract with carry chains zero", 0x0812, 0, b({1, 5, 8})},
      {"compare", 0x1412, 0, b({0, 1, 8})},
      {"compare with carry chains zero", 0x0412, 0, b({1, 5, 8})},
      {"subtract immediate", 0x5012, 0, b({0, 1, 8})},
      {"compare immediate", 0x3012, 0, b({0, 1, 8})},
      {"subtract immediate with carry", 0x4012, 0, b({1, 5, 8})},
      {"and", 0x2012, 0, b({2, 6})},
      {"or immediate", 0x6012, 0, b({2, 7})},
      {"exclusive or", 0x2412, 0, b({2})},
      {"register copy", 0x2C12, 0, 0},
      {"pair copy", 0x0112, 0, 0},
      {"increment", 0x9403, 0, b({0, 8})},
      {"decrement", 0x940A, 0, b({8})},
      {"one's complement", 0x9400, 0, b({4, 8})},
      {"two's complement", 0x9401, 0, b({0, 4, 8})},
      {"shift right", 0x9406, 0, b({3})},
      {"bit load from T", 0xF800, 0, b({5})},
      {"pair add, first cycle", 0x9612, 0, b({8, 9})},
      {"pair add, second cycle", 0x9612, 1, b({8, 10, 11})},
      {"pair subtract, first cycle", 0x9712, 0, b({1, 8, 9})},
      {"pair subtract, second cycle", 0x9712, 1, b({1, 5, 8, 10})},
      {"load through X", 0x900C, 0, b({13, 14})},
      {"store through Y+q", 0x8218, 0, b({13, 14})},
      {"direct load", 0x9000, 0, b({13})},
      {"direct load, second cycle", 0x9000, 1, 0},
      {"indirect jump", 0x9409, 0, b({18})},
      {"indirect call", 0x9509, 0, b({12, 18})},
      {"absolute jump, first cycle", 0x940C, 0, b({18})},
      {"absolute jump, second cycle", 0x940C, 1, b({16})},
      {"absolute call, second cycle", 0x940E, 1, b({15, 16})},
      {"absolute call, third cycle", 0x940E, 2, b({15, 16})},
      {"relative jump", 0xC000, 0, b({18})},
      {"relative call", 0xD000, 0, b({17, 18})},
      {"return", 0x9508, 0, b({18})},
      {"return, later cycle", 0x9508, 1, 0},
      {"unsigned multiply, first cycle", 0x9C12, 0, b({22})},
      {"unsigned multiply, second cycle", 0x9C12, 1, b({23})},
      {"signed multiply", 0x0212, 0, b({22, 24, 25})},
      {"signed by unsigned multiply", 0x0312, 0, b({22, 24})},
      {"fractional unsigned multiply", 0x030A, 0, b({22, 26})},
      {"fractional signed multiply", 0x0382, 0, b({22, 24, 25, 26})},
      {"fractional signed by unsigned", 0x038A, 0, b({22, 24, 26})},
      {"no operation", 0x0000, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ctrl(c.word, c.cycle), c.expected) << c.what;
}

// The adder select and the constant carry-in come from the current instruction alone: after an
// add, a logic operation or a copy selects no adder result and no carry-in.
TEST(CpuDecode, AdderSelectAndCarryInFollowTheCurrentInstruction) {
  for (uint16_t w : {0x2012, 0x2412, 0x2812, 0x2C12, 0x0112, 0x9406, 0xF800})
    EXPECT_EQ(ctrl(w, 0) & 0x101u, 0u) << std::hex << w;
  for (uint16_t w : {0x1812, 0x1412, 0x5012, 0x3012, 0x9403, 0x9401})
    EXPECT_EQ(ctrl(w, 0) & 0x101u, 0x101u) << std::hex << w;
}

TEST(CpuDecode, PointerOffsets) {
  struct Case {
    uint16_t word;
    uint16_t offset;
  };
  const Case cases[] = {{0x900D, 1},      {0x9201, 1},      {0x9009, 1},      {0x9005, 1},      {0x900E, 0xFFFF},
                        {0x9002, 0xFFFF}, {0x920A, 0xFFFF}, {0x8D5D, 0x1D},   {0xAC27, 0x3F},   {0x900C, 0},
                        {0x8000, 0},      {0x940C, 0}};
  for (const Case& c : cases) EXPECT_EQ(pointer_offset(op_attr(c.word), c.word), c.offset) << std::hex << c.word;
}

}  // namespace
}  // namespace kelto_b
