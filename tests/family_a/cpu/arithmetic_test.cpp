// Results and status flags of the arithmetic and logic classes, from the decode through the
// operand selection to the write-back word and the next status register, against plain integer
// arithmetic on every operand value.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

constexpr uint8_t C = 1, Z = 2, N = 4, V = 8, S = 16, H = 32, T = 64, I = 128;

class ArithmeticTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  void set_reg(unsigned n, uint8_t v) { chip::set_field(m->cpu_regs, 8 * n, 8, v); }
  uint8_t reg(unsigned n) const { return static_cast<uint8_t>(chip::get_field(m->cpu_regs, 8 * n, 8)); }
  // One cycle of the instruction w in the given phase: decode, operands, result and flags.
  void cycle(uint16_t w, uint8_t phase = 0) {
    m->cpu_instr = w;
    m->cpu_instr_valid = 1;
    m->cpu_instr_empty = 0;
    m->cpu_exec_phase = phase;
    m->cpu_decode_wires();
    m->cpu_operand_d_wires();
    m->cpu_operand_r_wires();
    m->cpu_iflag_wire();
    m->cpu_result_wires();
  }
  // What the execute block takes at the end of the cycle: the status register and the bytes the
  // write mask enables.
  void commit() {
    m->cpu_sreg = m->cpu_sreg_next;
    for (unsigned n = 0; n < 32; ++n)
      if (m->cpu_reg_wr_mask >> n & 1u)
        set_reg(n, static_cast<uint8_t>((n & 1u) && m->cpu_wr_high ? m->cpu_wb_word >> 8 : m->cpu_wb_word));
  }
  std::unique_ptr<Vsim_top> m;
};

uint8_t nz(uint8_t r) { return static_cast<uint8_t>((r == 0 ? Z : 0) | (r & 0x80 ? N : 0)); }
uint8_t with_s(uint8_t f) { return static_cast<uint8_t>(f | (((f & N) != 0) != ((f & V) != 0) ? S : 0)); }

struct Expect {
  uint8_t result;
  uint8_t flags;  // the flags the class computes
  uint8_t mask;   // which flags the class changes
  bool writes;
};

Expect add(uint8_t a, uint8_t b, bool cin) {
  const unsigned s = a + b + cin;
  const uint8_t r = static_cast<uint8_t>(s);
  uint8_t f = nz(r);
  if (s > 0xFF) f |= C;
  if ((a & 0xF) + (b & 0xF) + cin > 0xF) f |= H;
  if (~(a ^ b) & (a ^ r) & 0x80) f |= V;
  return {r, with_s(f), C | Z | N | V | S | H, true};
}

Expect sub(uint8_t a, uint8_t b, bool cin, bool keep_z, uint8_t old, bool writes) {
  const int s = a - b - cin;
  const uint8_t r = static_cast<uint8_t>(s);
  uint8_t f = nz(r);
  if (keep_z && !(old & Z)) f &= ~Z;
  if (s < 0) f |= C;
  if ((a & 0xF) < (b & 0xF) + cin) f |= H;
  if ((a ^ b) & (a ^ r) & 0x80) f |= V;
  return {r, with_s(f), C | Z | N | V | S | H, writes};
}

Expect logic(uint8_t r) { return {r, with_s(nz(r)), Z | N | V | S, true}; }

// Rd = r16, Rr = r17 for the register forms; immediates in the word.
constexpr uint16_t kRdRr = 0x0100 | 0x0200 | 0x0001;  // d = 16 (w8..4), r = 17 (w9, w3..0)
uint16_t imm(uint16_t base, uint8_t k) {            // Rd = r16, K split over w11..8 and w3..0
  return static_cast<uint16_t>(base | (k & 0xF0) << 4 | (k & 0x0F));
}

struct TwoOperand {
  const char* name;
  bool immediate;
  uint16_t base;
  Expect (*ref)(uint8_t a, uint8_t b, bool c, uint8_t old);
};

const TwoOperand kTwoOperand[] = {
    {"add", false, 0x0C00, [](uint8_t a, uint8_t b, bool, uint8_t) { return add(a, b, false); }},
    {"add with carry", false, 0x1C00, [](uint8_t a, uint8_t b, bool c, uint8_t) { return add(a, b, c); }},
    {"subtract", false, 0x1800, [](uint8_t a, uint8_t b, bool, uint8_t o) { return sub(a, b, false, false, o, true); }},
    {"subtract with carry", false, 0x0800, [](uint8_t a, uint8_t b, bool c, uint8_t o) { return sub(a, b, c, true, o, true); }},
    {"compare", false, 0x1400, [](uint8_t a, uint8_t b, bool, uint8_t o) { return sub(a, b, false, false, o, false); }},
    {"compare with carry", false, 0x0400, [](uint8_t a, uint8_t b, bool c, uint8_t o) { return sub(a, b, c, true, o, false); }},
    {"and", false, 0x2000, [](uint8_t a, uint8_t b, bool, uint8_t) { return logic(a & b); }},
    {"or", false, 0x2800, [](uint8_t a, uint8_t b, bool, uint8_t) { return logic(a | b); }},
    {"exclusive or", false, 0x2400, [](uint8_t a, uint8_t b, bool, uint8_t) { return logic(a ^ b); }},
    {"subtract immediate", true, 0x5000, [](uint8_t a, uint8_t b, bool, uint8_t o) { return sub(a, b, false, false, o, true); }},
    {"subtract immediate with carry", true, 0x4000, [](uint8_t a, uint8_t b, bool c, uint8_t o) { return sub(a, b, c, true, o, true); }},
    {"compare immediate", true, 0x3000, [](uint8_t a, uint8_t b, bool, uint8_t o) { return sub(a, b, false, false, o, false); }},
    {"and immediate", true, 0x7000, [](uint8_t a, uint8_t b, bool, uint8_t) { return logic(a & b); }},
    {"or immediate", true, 0x6000, [](uint8_t a, uint8_t b, bool, uint8_t) { return logic(a | b); }},
};

TEST_F(ArithmeticTest, TwoOperandClassesOnEveryOperandPairAndCarry) {
  for (const TwoOperand& op : kTwoOperand) {
    for (unsigned old : {0x00u, 0x3Fu | I | T}) {  // carry and zero in 0 / 1, the other bits kept
      for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
          set_reg(16, static_cast<uint8_t>(a));
          set_reg(17, static_cast<uint8_t>(b));
          m->cpu_sreg = static_cast<uint8_t>(old);
          cycle(op.immediate ? imm(op.base, static_cast<uint8_t>(b)) : static_cast<uint16_t>(op.base | kRdRr));
          const Expect e = op.ref(static_cast<uint8_t>(a), static_cast<uint8_t>(b), old & C, static_cast<uint8_t>(old));
          const uint8_t want = static_cast<uint8_t>((old & ~e.mask) | e.flags);
          ASSERT_EQ(m->cpu_sreg_next, want) << op.name << " " << a << ", " << b << " old " << old;
          ASSERT_EQ(m->cpu_reg_wr_mask, e.writes ? 1u << 16 : 0u) << op.name;
          if (e.writes) {
            ASSERT_EQ(m->cpu_wb_word & 0xFF, e.result) << op.name << " " << a << ", " << b;
          }
        }
    }
  }
}

struct OneOperand {
  const char* name;
  uint16_t word;  // Rd = r16
  Expect (*ref)(uint8_t a, uint8_t old);
};

const OneOperand kOneOperand[] = {
    {"increment", 0x9503, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>(a + 1);
       return Expect{r, with_s(static_cast<uint8_t>(nz(r) | (a == 0x7F ? V : 0))), Z | N | V | S, true}; }},
    {"decrement", 0x950A, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>(a - 1);
       return Expect{r, with_s(static_cast<uint8_t>(nz(r) | (a == 0x80 ? V : 0))), Z | N | V | S, true}; }},
    {"one's complement", 0x9500, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>(~a);
       return Expect{r, with_s(static_cast<uint8_t>(nz(r) | C)), C | Z | N | V | S, true}; }},
    {"two's complement", 0x9501, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>(-a);
       uint8_t f = nz(r);
       if (r != 0) f |= C;
       if (a == 0x80) f |= V;
       if ((a & 0xF) != 0) f |= H;
       return Expect{r, with_s(f), C | Z | N | V | S | H, true}; }},
    {"arithmetic shift right", 0x9505, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>((a >> 1) | (a & 0x80));
       uint8_t f = static_cast<uint8_t>(nz(r) | (a & 1 ? C : 0));
       if (((f & N) != 0) != ((f & C) != 0)) f |= V;
       return Expect{r, with_s(f), C | Z | N | V | S, true}; }},
    {"logical shift right", 0x9506, [](uint8_t a, uint8_t) {
       const uint8_t r = static_cast<uint8_t>(a >> 1);
       uint8_t f = static_cast<uint8_t>(nz(r) | (a & 1 ? C : 0));
       if (((f & N) != 0) != ((f & C) != 0)) f |= V;
       return Expect{r, with_s(f), C | Z | N | V | S, true}; }},
    {"rotate right through carry", 0x9507, [](uint8_t a, uint8_t old) {
       const uint8_t r = static_cast<uint8_t>((a >> 1) | (old & C ? 0x80 : 0));
       uint8_t f = static_cast<uint8_t>(nz(r) | (a & 1 ? C : 0));
       if (((f & N) != 0) != ((f & C) != 0)) f |= V;
       return Expect{r, with_s(f), C | Z | N | V | S, true}; }},
    {"swap nibbles", 0x9502, [](uint8_t a, uint8_t) {
       return Expect{static_cast<uint8_t>(a << 4 | a >> 4), 0, 0, true}; }},
};

TEST_F(ArithmeticTest, SingleOperandClassesOnEveryValue) {
  for (const OneOperand& op : kOneOperand)
    for (unsigned old : {0x00u, 0x3Fu | I | T})
      for (unsigned a = 0; a < 256; ++a) {
        set_reg(16, static_cast<uint8_t>(a));
        m->cpu_sreg = static_cast<uint8_t>(old);
        cycle(op.word);
        const Expect e = op.ref(static_cast<uint8_t>(a), static_cast<uint8_t>(old));
        ASSERT_EQ(m->cpu_sreg_next, static_cast<uint8_t>((old & ~e.mask) | e.flags)) << op.name << " " << a;
        ASSERT_EQ(m->cpu_reg_wr_mask, 1u << 16) << op.name;
        ASSERT_EQ(m->cpu_wb_word & 0xFF, e.result) << op.name << " " << a;
      }
}

// Add and subtract a 6-bit immediate to a register pair: two cycles, the high byte taking the
// carry of the low one.
TEST_F(ArithmeticTest, PairAddAndSubtractOverTwoCycles) {
  for (bool subtract : {false, true})
    for (unsigned k : {0u, 1u, 0x21u, 0x3Fu})
      for (unsigned v = 0; v < 65536; v += 251) {
        for (unsigned n = 0; n < 32; ++n) set_reg(n, 0);
        set_reg(26, static_cast<uint8_t>(v));  // pair 1: r27:r26
        set_reg(27, static_cast<uint8_t>(v >> 8));
        m->cpu_sreg = 0;
        const uint16_t w = static_cast<uint16_t>((subtract ? 0x9700 : 0x9600) | (k & 0x30) << 2 | 1 << 4 | (k & 0xF));
        cycle(w, 0);
        commit();
        cycle(w, 1);
        commit();
        const unsigned r = (subtract ? v - k : v + k) & 0xFFFF;
        ASSERT_EQ(reg(26) | reg(27) << 8, r) << v << (subtract ? " - " : " + ") << k;
        uint8_t f = static_cast<uint8_t>((r == 0 ? Z : 0) | (r & 0x8000 ? N : 0));
        if (subtract ? k > v : v + k > 0xFFFF) f |= C;
        if (subtract ? ((v & 0x8000) && !(r & 0x8000)) : (!(v & 0x8000) && (r & 0x8000))) f |= V;
        ASSERT_EQ(m->cpu_sreg & 0x1F, with_s(f)) << v << (subtract ? " - " : " + ") << k;
      }
}

TEST_F(ArithmeticTest, StatusBitClassesAndBitCopies) {
  // Set and clear each status bit.
  for (unsigned b = 0; b < 8; ++b) {
    m->cpu_sreg = 0;
    cycle(static_cast<uint16_t>(0x9408 | b << 4));
    EXPECT_EQ(m->cpu_sreg_next, 1u << b) << "set " << b;
    m->cpu_sreg = 0xFF;
    cycle(static_cast<uint16_t>(0x9488 | b << 4));
    EXPECT_EQ(m->cpu_sreg_next, 0xFFu & ~(1u << b)) << "clear " << b;
  }
  // Store a register bit into T, load T into a register bit.
  set_reg(16, 0x20);
  m->cpu_sreg = 0;
  cycle(0xFB05);  // r16 bit 5 -> T
  EXPECT_EQ(m->cpu_sreg_next, T);
  cycle(0xFB04);  // r16 bit 4 -> T
  EXPECT_EQ(m->cpu_sreg_next, 0);
  m->cpu_sreg = T;
  set_reg(16, 0x00);
  cycle(0xF903);  // T -> r16 bit 3
  EXPECT_EQ(m->cpu_wb_word & 0xFF, 0x08);
  EXPECT_EQ(m->cpu_sreg_next, T);
  // A bus write of the status register replaces it, unless an instruction source drives a bit too.
  m->cpu_sreg = 0;
  m->cpu_sreg_wr = 1;
  m->cpu_reg_wr_data = 0xA5;
  cycle(0x0000);
  EXPECT_EQ(m->cpu_sreg_next, 0xA5);
  cycle(0x9408);  // set C in the same cycle: two sources, the bit becomes 0
  EXPECT_EQ(m->cpu_sreg_next, 0xA4);
}

TEST_F(ArithmeticTest, CopiesAndLoadImmediate) {
  for (unsigned n = 0; n < 32; ++n) set_reg(n, static_cast<uint8_t>(0x40 + n));
  cycle(0x2D01);  // copy r1 -> r16
  EXPECT_EQ(m->cpu_reg_wr_mask, 1u << 16);
  EXPECT_EQ(m->cpu_wb_word & 0xFF, 0x41);
  cycle(0x01F4);  // copy pair r9:r8 -> r31:r30
  EXPECT_EQ(m->cpu_reg_wr_mask, 3u << 30);
  EXPECT_EQ(m->cpu_wb_word, 0x4948);
  EXPECT_EQ(m->cpu_wr_high, 1);
  cycle(0xEA5C);  // load 0xAC into r21
  EXPECT_EQ(m->cpu_reg_wr_mask, 1u << 21);
  EXPECT_EQ(m->cpu_wb_word & 0xFF, 0xAC);
}

// The six multiply forms: operands loaded by the execute block in the first cycle, the product
// written to r1:r0 in the second, with Z and C.
TEST_F(ArithmeticTest, MultipliesOnTheWholeOperandGrid) {
  struct Form {
    const char* name;
    uint16_t word;  // Rd = r16, Rr = r17
    bool a_signed, b_signed, fractional;
  };
  const Form forms[] = {
      {"unsigned", 0x9F01, false, false, false},
      {"signed", 0x0201, true, true, false},
      {"signed by unsigned", 0x0301, true, false, false},
      {"fractional unsigned", 0x0309, false, false, true},
      {"fractional signed", 0x0381, true, true, true},
      {"fractional signed by unsigned", 0x0389, true, false, true},
  };
  for (const Form& f : forms)
    for (unsigned a = 0; a < 256; ++a)
      for (unsigned b = 0; b < 256; ++b) {
        set_reg(16, static_cast<uint8_t>(a));
        set_reg(17, static_cast<uint8_t>(b));
        m->cpu_sreg = 0;
        cycle(f.word, 0);
        m->cpu_execute_clock();
        cycle(f.word, 1);
        const int sa = f.a_signed ? static_cast<int8_t>(a) : static_cast<int>(a);
        const int sb = f.b_signed ? static_cast<int8_t>(b) : static_cast<int>(b);
        const unsigned p = static_cast<unsigned>(sa * sb) & 0xFFFF;
        const unsigned r = (f.fractional ? p << 1 : p) & 0xFFFF;
        ASSERT_EQ(m->cpu_result_word, r) << f.name << " " << a << " x " << b;
        const uint8_t want = static_cast<uint8_t>((p >> 15 & 1u) | (a == 0 || b == 0 ? Z : 0));
        ASSERT_EQ(m->cpu_sreg_next, want) << f.name << " " << a << " x " << b;
      }
}

TEST_F(ArithmeticTest, MultiplierEdgeValues) {
  struct Case {
    uint16_t word;
    uint8_t a, b;
    uint32_t product;
    uint16_t result;
    uint8_t carry;
  };
  const Case cases[] = {
      {0x9F01, 0xFF, 0xFF, 0xFE01, 0xFE01, 1},   // unsigned
      {0x0201, 0xFF, 0xFF, 0x0001, 0x0001, 0},   // signed
      {0x0301, 0xFF, 0xFF, 0x3FF01, 0xFF01, 1},  // signed by unsigned
      {0x0309, 0x80, 0x80, 0x4000, 0x8000, 0},   // fractional unsigned
      {0x0381, 0x80, 0x80, 0x4000, 0x8000, 0},   // fractional signed
  };
  for (const Case& c : cases) {
    set_reg(16, c.a);
    set_reg(17, c.b);
    cycle(c.word, 0);
    m->cpu_execute_clock();
    EXPECT_EQ(m->cpu_mul_product, c.product) << std::hex << c.word;
    EXPECT_EQ(m->cpu_mul_result, c.result) << std::hex << c.word;
    EXPECT_EQ(m->cpu_mul_carry, c.carry) << std::hex << c.word;
  }
}

}  // namespace
}  // namespace kelto_a
