// The instruction decode of the fetch/decode block, checked over all 65,536 words against a table
// of bit patterns kept apart from the model's own decode rows.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

// One instruction group: a 16-character pattern of the word (bit 15 first; '.' = any), whether the
// displacement must be non-zero, the number of words in the group and its class-word bits.
struct Group {
  const char* pattern;
  bool nonzero_disp;
  unsigned words;
  std::vector<unsigned> bits;
};

const std::vector<Group>& groups() {
  static const std::vector<Group> g = {
    {"10010110........", false, 256, {0}},  // add 6-bit immediate to register pair
    {"001000..........", false, 1024, {1, 71}},  // AND register into register
    {"0111............", false, 4096, {2, 71, 72}},  // AND immediate
    {"1001010.....0101", false, 32, {3, 71}},  // arithmetic shift right
    {"1111100.........", false, 512, {4, 71}},  // copy status bit 6 into register bit
    {"1001010110011000", false, 1, {5}},  // break
    {"1111101.........", false, 512, {6}},  // copy register bit into status bit 6
    {"1001010.....0000", false, 32, {7, 71}},  // one's complement
    {"000100..........", false, 1024, {8}},  // compare, skip next instruction if equal
    {"1001010.....1010", false, 32, {9, 71}},  // decrement
    {"001001..........", false, 1024, {10, 71}},  // exclusive OR
    {"000000110...1...", false, 64, {11}},  // fractional multiply unsigned
    {"000000111...0...", false, 64, {12}},  // fractional multiply signed
    {"000000111...1...", false, 64, {13}},  // fractional multiply signed by unsigned
    {"10110...........", false, 2048, {14}},  // read I/O register 0x00-0x3F
    {"1001010.....0011", false, 32, {15, 71}},  // increment
    {"1110............", false, 4096, {16, 72}},  // load immediate
    {"1001000.....0000", false, 32, {17, 73}},  // load from data space, direct (two words)
    {"1001000.....1100", false, 32, {18, 56, 61}},  // load via X
    {"1000000.....1000", false, 32, {19, 56, 62}},  // load via Y (displacement 0)
    {"1001000.....01.0", false, 64, {20, 21, 56, 63}},  // load program memory via Z
    {"10010101110.1000", false, 2, {20, 23, 56, 63}},  // load program memory via Z into r0
    {"1000000.....0000", false, 32, {20, 56, 63}},  // load via Z (displacement 0)
    {"1001000.....01.1", false, 64, {22, 54, 56, 60, 63}},  // load program memory via Z, post-increment
    {"1001010.....0110", false, 32, {24, 71}},  // logical shift right
    {"001011..........", false, 1024, {25, 71}},  // copy register
    {"00000001........", false, 256, {26, 71}},  // copy register pair
    {"100111..........", false, 1024, {27}},  // multiply unsigned
    {"00000010........", false, 256, {28}},  // multiply signed
    {"000000110...0...", false, 64, {29}},  // multiply signed by unsigned
    {"1001010.....0001", false, 32, {30, 71}},  // two's complement
    {"001010..........", false, 1024, {31, 71}},  // OR register into register
    {"0110............", false, 4096, {32, 71, 72}},  // OR immediate
    {"10111...........", false, 2048, {33}},  // write I/O register 0x00-0x3F
    {"1001000.....1111", false, 32, {34}},  // pop register from stack
    {"1001001.....1111", false, 32, {35}},  // push register on stack
    {"1001010.....0111", false, 32, {36, 71}},  // rotate right through carry
    {"10010111........", false, 256, {37}},  // subtract 6-bit immediate from register pair
    {"1001010110001000", false, 1, {38}},  // sleep
    {"1001001.....0000", false, 32, {41, 73}},  // store to data space, direct (two words)
    {"1001001.....1100", false, 32, {42, 57, 61}},  // store via X
    {"1000001.....1000", false, 32, {43, 57, 62}},  // store via Y (displacement 0)
    {"1000001.....0000", false, 32, {44, 57, 63}},  // store via Z (displacement 0)
    {"1001010.....0010", false, 32, {45, 71}},  // swap nibbles
    {"1001010110101000", false, 1, {46}},  // watchdog reset
    {"000.11..........", false, 2048, {47, 71}},  // add (w12 = 0) / add with carry (w12 = 1)
    {"11110...........", false, 2048, {48}},  // branch if status bit set (w10 = 0) / clear (w10 = 1)
    {"10010100....1000", false, 16, {49}},  // set (w7 = 0) / clear (w7 = 1) status bit
    {"100110.0........", false, 512, {50}},  // clear (w9 = 0) / set (w9 = 1) bit in I/O register 0x00-0x1F
    {"1001010....11001", false, 16, {51, 52}},  // extended indirect jump (w8 = 0) / call (w8 = 1)
    {"1001010....01001", false, 16, {52}},  // indirect jump (w8 = 0) / call (w8 = 1)
    {"1001000.....1110", false, 32, {53, 56, 58, 61}},  // load via X, pre-decrement
    {"1001000.....1010", false, 32, {53, 56, 59, 62}},  // load via Y, pre-decrement
    {"1001000.....0010", false, 32, {53, 56, 60, 63}},  // load via Z, pre-decrement
    {"1001001.....1110", false, 32, {53, 57, 58, 61}},  // store via X, pre-decrement
    {"1001001.....1010", false, 32, {53, 57, 59, 62}},  // store via Y, pre-decrement
    {"1001001.....0010", false, 32, {53, 57, 60, 63}},  // store via Z, pre-decrement
    {"1001000.....1101", false, 32, {54, 56, 58, 61}},  // load via X, post-increment
    {"1001000.....1001", false, 32, {54, 56, 59, 62}},  // load via Y, post-increment
    {"1001000.....0001", false, 32, {54, 56, 60, 63}},  // load via Z, post-increment
    {"1001001.....1101", false, 32, {54, 57, 58, 61}},  // store via X, post-increment
    {"1001001.....1001", false, 32, {54, 57, 59, 62}},  // store via Y, post-increment
    {"1001001.....0001", false, 32, {54, 57, 60, 63}},  // store via Z, post-increment
    {"10.0..0.....1...", true, 2016, {55, 56, 62}},  // load via Y + q
    {"10.0..0.....0...", true, 2016, {55, 56, 63}},  // load via Z + q
    {"10.0..1.....1...", true, 2016, {55, 57, 62}},  // store via Y + q
    {"10.0..1.....0...", true, 2016, {55, 57, 63}},  // store via Z + q
    {"1001010.....11..", false, 128, {64, 73}},  // absolute jump (w1 = 0) / call (w1 = 1), two words
    {"100101010...1000", false, 8, {65}},  // return; w4 = 1 marks the return from interrupt
    {"110.............", false, 8192, {66}},  // relative jump (w12 = 0) / call (w12 = 1)
    {"100110.1........", false, 512, {67}},  // skip if bit in I/O register 0x00-0x1F clear (w9 = 0) / set (w9 = 1)
    {"111111..........", false, 1024, {68}},  // skip if register bit clear (w9 = 0) / set (w9 = 1)
    {"010.............", false, 8192, {69, 71, 72}},  // subtract immediate with carry (w12 = 0) / without (w12 = 1)
    {"0011............", false, 4096, {69, 72}},  // compare with immediate
    {"000.01..........", false, 2048, {70}},  // compare with carry (w12 = 0) / compare (w12 = 1)
    {"000.10..........", false, 2048, {70, 71}},  // subtract with carry (w12 = 0) / subtract (w12 = 1)
  };
  return g;
}

bool matches(const Group& g, unsigned w) {
  for (unsigned i = 0; i < 16; ++i) {
    const char c = g.pattern[i];
    const unsigned b = w >> (15 - i) & 1u;
    if ((c == '0' && b) || (c == '1' && !b)) return false;
  }
  const unsigned q = (w >> 13 & 1u) << 5 | (w >> 11 & 1u) << 4 | (w >> 10 & 1u) << 3 | (w & 7u);
  return !g.nonzero_disp || q != 0;
}

std::array<uint32_t, 3> bits_of(const Group& g) {
  std::array<uint32_t, 3> r{};
  for (unsigned b : g.bits) r[b / 32] |= 1u << (b % 32);
  return r;
}

class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  // Decodes w as a valid instruction in the given phase.
  void decode(uint16_t w, uint8_t phase = 0) {
    m->cpu_instr = w;
    m->cpu_instr_valid = 1;
    m->cpu_exec_phase = phase;
    m->cpu_decode_wires();
  }
  std::array<uint32_t, 3> state() const {
    return {m->cpu_decode_state[0], m->cpu_decode_state[1], m->cpu_decode_state[2]};
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(DecodeTest, EveryWordDecodesToItsGroupOrToNothing) {
  std::vector<unsigned> count(groups().size(), 0);
  unsigned noops = 0;
  for (unsigned w = 0; w < 65536; ++w) {
    int hit = -1;
    for (unsigned i = 0; i < groups().size(); ++i)
      if (matches(groups()[i], w)) {
        ASSERT_EQ(hit, -1) << "word " << std::hex << w << " is in two groups";
        hit = static_cast<int>(i);
      }
    decode(static_cast<uint16_t>(w));
    const std::array<uint32_t, 3> want = hit < 0 ? std::array<uint32_t, 3>{} : bits_of(groups()[hit]);
    ASSERT_EQ(state(), want) << "word 0x" << std::hex << w;
    if (hit < 0) {
      ++noops;
      ASSERT_EQ(m->cpu_pc_step, 1) << "no-operation word 0x" << std::hex << w;
    } else {
      ++count[hit];
    }
  }
  EXPECT_EQ(noops, 643u);
  for (unsigned i = 0; i < groups().size(); ++i)
    EXPECT_EQ(count[i], groups()[i].words) << groups()[i].pattern;
}

TEST_F(DecodeTest, TheNoOperationWordsAreTheListedOnes) {
  auto listed = [](unsigned w) {
    if (w <= 0x00FF) return true;
    for (unsigned v : {0x9003u, 0x9008u, 0x900Bu, 0x9203u, 0x9204u, 0x9205u, 0x9206u, 0x9207u,
                       0x9208u, 0x920Bu, 0x9404u, 0x940Bu})
      if ((w & 0xFE0F) == v) return true;
    return w == 0x95B8 || w == 0x95E8 || w == 0x95F8;
  };
  for (unsigned w = 0; w < 65536; ++w) {
    decode(static_cast<uint16_t>(w));
    ASSERT_EQ(state() == (std::array<uint32_t, 3>{}), listed(w)) << "word 0x" << std::hex << w;
  }
}

TEST_F(DecodeTest, AnInvalidWordDecodesToNothing) {
  m->cpu_instr = 0x9598;
  m->cpu_instr_valid = 0;
  m->cpu_decode_wires();
  EXPECT_EQ(state(), (std::array<uint32_t, 3>{}));
  EXPECT_EQ(m->cpu_alu_ctrl & ~0x103u, 0u);
}

// Control word per class and phase: the bits written by the decode (0, 1 and 8 belong to the
// datapath and are left as they were).
TEST_F(DecodeTest, ControlWordFollowsClassAndPhase) {
  struct Case {
    uint16_t word;
    uint8_t phase;
    uint32_t bits;
  };
  const Case cases[] = {
      {0x2012, 0, 1u << 2 | 1u << 6},           // and
      {0x7012, 3, 1u << 2 | 1u << 6},           // and immediate, any phase
      {0x2412, 0, 1u << 2},                     // exclusive or
      {0x2812, 1, 1u << 2 | 1u << 7},           // or
      {0x6012, 0, 1u << 2 | 1u << 7},           // or immediate
      {0x9405, 0, 1u << 3}, {0x9406, 2, 1u << 3}, {0x9407, 0, 1u << 3},
      {0x9400, 0, 1u << 4}, {0x9401, 0, 1u << 4},
      {0x4012, 0, 1u << 5},                     // subtract immediate with carry
      {0x5012, 0, 0},                           // subtract immediate without
      {0x0812, 0, 1u << 5},                     // subtract with carry
      {0x1812, 0, 0},                           // subtract
      {0x0412, 1, 1u << 5},                     // compare with carry
      {0x9600, 0, 1u << 9}, {0x9600, 1, 1u << 10},
      {0x9700, 0, 1u << 9}, {0x9700, 1, 1u << 5 | 1u << 10},
      {0x9509, 0, 1u << 11 | 1u << 18}, {0x9509, 1, 0},   // indirect call
      {0x9409, 0, 1u << 18},                               // indirect jump
      {0x9519, 0, 1u << 11 | 1u << 18},                    // extended indirect call
      {0x9000, 0, 1u << 12}, {0x9200, 1, 1u << 12},        // direct load / store
      {0x900C, 0, 1u << 12 | 1u << 13}, {0x900C, 1, 1u << 12},
      {0x95C8, 0, 1u << 12 | 1u << 13},                    // program-memory load into r0
      {0xB012, 0, 1u << 14}, {0xB812, 0, 1u << 14}, {0x9812, 0, 1u << 14}, {0x9812, 1, 0},
      {0x940E, 0, 1u << 18}, {0x940E, 1, 1u << 15}, {0x940C, 1, 1u << 16}, {0x940C, 2, 0},
      {0xD000, 0, 1u << 17 | 1u << 18}, {0xC000, 0, 1u << 18}, {0xC000, 1, 0},
      {0x9508, 0, 1u << 18}, {0x9508, 3, 0},
      {0x9C12, 0, 1u << 19}, {0x9C12, 1, 1u << 20},
      {0x0212, 0, 1u << 19 | 1u << 21 | 1u << 22}, {0x0212, 1, 1u << 20},
      {0x0312, 0, 1u << 19 | 1u << 21},
      {0x030A, 0, 1u << 19 | 1u << 23}, {0x030A, 1, 1u << 20 | 1u << 23},
      {0x0382, 0, 1u << 19 | 1u << 21 | 1u << 22 | 1u << 23},  // fractional signed
      {0x038A, 0, 1u << 19 | 1u << 21 | 1u << 23},             // fractional signed by unsigned
      {0x0000, 0, 0},
  };
  for (const Case& c : cases) {
    m->cpu_alu_ctrl = 0x103;  // the datapath's bits survive the decode
    decode(c.word, c.phase);
    EXPECT_EQ(m->cpu_alu_ctrl, c.bits | 0x103u) << std::hex << "word 0x" << c.word << " phase " << +c.phase;
  }
}

TEST_F(DecodeTest, ProgramCounterStepAndBranchDecision) {
  // Branch if status bit 0 clear, offset -1.
  m->cpu_sreg = 0x00;
  decode(0xF7F8);
  EXPECT_EQ(m->cpu_branch_taken, 1);
  EXPECT_EQ(m->cpu_pc_step, 0xFFFF);
  m->cpu_sreg = 0x01;
  decode(0xF7F8);
  EXPECT_EQ(m->cpu_branch_taken, 0);
  EXPECT_EQ(m->cpu_pc_step, 1);
  // Relative jump -1: the step in phase 0 only.
  decode(0xCFFF, 0);
  EXPECT_EQ(m->cpu_pc_step, 0xFFFF);
  decode(0xCFFF, 1);
  EXPECT_EQ(m->cpu_pc_step, 1);
  decode(0xC7FF, 0);
  EXPECT_EQ(m->cpu_pc_step, 0x07FF);
  // Before the first word is loaded the step is 0.
  m->cpu_instr_empty = 1;
  decode(0x0000);
  EXPECT_EQ(m->cpu_pc_step, 0);
}

TEST_F(DecodeTest, TwoWordDetectionOnThePrefetchRegister) {
  for (unsigned w = 0; w < 65536; ++w) {
    m->cpu_instr2 = static_cast<uint16_t>(w);
    m->cpu_decode_wires();
    const bool two = (w & 0xFE0F) == 0x9000 || (w & 0xFE0F) == 0x9200 || (w & 0xFE0C) == 0x940C;
    ASSERT_EQ(m->cpu_instr2_long, two) << std::hex << w;
  }
  m->cpu_instr2 = 0x940E;
  m->cpu_decode_wires();
  EXPECT_EQ(m->cpu_instr2_long, 1);
}

TEST_F(DecodeTest, DisplacementZeroFallsIntoThePlainPointerClasses) {
  decode(0x8008);
  EXPECT_EQ(state(), (std::array<uint32_t, 3>{1u << 19, 1u << (56 - 32) | 1u << (62 - 32), 0}));
  decode(0x8009);
  EXPECT_EQ(state(), (std::array<uint32_t, 3>{0, 1u << (55 - 32) | 1u << (56 - 32) | 1u << (62 - 32), 0}));
  EXPECT_EQ(m->cpu_disp, 1);
  decode(0xADF7);  // q = 63
  EXPECT_EQ(m->cpu_disp, 63);
}

TEST_F(DecodeTest, PhaseZeroEventFlagsAndPointerSelection) {
  decode(0x9588, 0);
  EXPECT_EQ(m->cpu_fetch_stall_a, 1);  // sleep
  decode(0x9588, 1);
  EXPECT_EQ(m->cpu_fetch_stall_a, 0);
  decode(0x9508, 0);
  EXPECT_EQ(m->cpu_ret, 1);
  decode(0x920F, 0);
  EXPECT_EQ(m->cpu_seq_in_d, 1);  // push
  decode(0x900F, 0);
  EXPECT_EQ(m->cpu_pop, 1);
  decode(0x9A1D, 0);  // set bit 5 of I/O register 3
  EXPECT_EQ(m->cpu_instr_done_wire, 1);
  decode(0x981D, 0);
  EXPECT_EQ(m->cpu_instr_done_wire, 2);

  chip::set_field(m->cpu_regs, 8 * 26, 16, 0x1234);
  chip::set_field(m->cpu_regs, 8 * 28, 16, 0x5678);
  chip::set_field(m->cpu_regs, 8 * 30, 16, 0x9ABC);
  m->cpu_sp = 0x3FF0;
  decode(0x900D, 0);  // load via X, post-increment
  EXPECT_EQ(m->cpu_ptr_base, 0x1234);
  EXPECT_EQ(m->cpu_ptr_sel, 26);
  EXPECT_EQ(m->cpu_ptr_update, 1);
  decode(0x900D, 1);
  EXPECT_EQ(m->cpu_ptr_base, 0x3FF0);
  EXPECT_EQ(m->cpu_ptr_update, 0);
  decode(0x820A, 0);  // store via Y + 2
  EXPECT_EQ(m->cpu_ptr_base, 0x5678);
  EXPECT_EQ(m->cpu_ptr_sel, 30);
  decode(0x8000, 0);  // load via Z
  EXPECT_EQ(m->cpu_ptr_base, 0x9ABC);
  decode(0x2C00, 0);
  EXPECT_EQ(m->cpu_ptr_base, 0x3FF0);
}

}  // namespace
}  // namespace kelto_a
