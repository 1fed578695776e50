// Instruction pre-decode tables of the core: the class word, the attribute word and the extra
// attribute bit, each bit the OR of its opcode patterns (word AND mask == value), and the per-cycle
// control word. Pure functions of the instruction word, so that the decode block and the tests
// share one copy.
#pragma once

#include <cstdint>

namespace kelto_b::cpu_decode {

struct Pattern {
  uint16_t mask;
  uint16_t value;
  uint8_t bit;
};

// Class word: exactly one bit for the words of rows 0..30; row 31 the indirect loads.
inline constexpr Pattern kClassPatterns[] = {
    {0xEC00, 0x0C00, 0},  {0xFF00, 0x9600, 1},  {0xFC00, 0x2000, 2},  {0xF000, 0x7000, 3},
    {0xFE0F, 0x9405, 4},  {0xFE00, 0xF800, 5},  {0xF800, 0xF000, 6},  {0xFF0F, 0x9408, 7},
    {0xFE00, 0xFA00, 8},  {0xFD00, 0x9800, 9},  {0xFE0F, 0x9400, 10}, {0xF000, 0x3000, 11},
    {0xF000, 0x4000, 11}, {0xF000, 0x5000, 11}, {0xFC00, 0x1000, 12}, {0xEC00, 0x0400, 13},
    {0xEC00, 0x0800, 13}, {0xFE0F, 0x940A, 14}, {0xFC00, 0x2400, 15}, {0xFE0F, 0x9403, 16},
    {0xFE0F, 0x9406, 17}, {0xFC00, 0x2C00, 18}, {0xFF00, 0x0100, 19}, {0xFE0F, 0x9401, 20},
    {0xFC00, 0x2800, 21}, {0xF000, 0x6000, 22}, {0xFE0F, 0x9407, 23}, {0xFD00, 0x9900, 24},
    {0xFF00, 0x9700, 25}, {0xFC00, 0xFC00, 26}, {0xFE0F, 0x9402, 27}, {0xFE0F, 0x9409, 28},
    {0xFE0C, 0x940C, 29}, {0xF000, 0xC000, 30}, {0xF000, 0xD000, 30}, {0xD200, 0x8000, 31},
    {0xFE07, 0x9001, 31}, {0xFE07, 0x9002, 31}, {0xFE0E, 0x900C, 31}, {0xFE0D, 0x900C, 31},
};

// Attribute word, bits 0..31; bit 32 is the extra attribute bit.
inline constexpr Pattern kAttrPatterns[] = {
    {0xD200, 0x8200, 0},  {0xFE07, 0x9201, 0},  {0xFE07, 0x9202, 0},  {0xFE0E, 0x920C, 0},
    {0xFE0D, 0x920C, 0},  {0xFE0F, 0x9000, 1},  {0xFE0F, 0x9200, 2},  {0xFE0C, 0x9004, 3},
    {0xFFEF, 0x95C8, 3},  {0xFE0D, 0x9005, 4},  {0xFFEF, 0x95C8, 5},  {0xFE0F, 0x900F, 6},
    {0xFE0F, 0x920F, 7},  {0xFF8F, 0x9508, 8},  {0xFFFF, 0x95A8, 9},  {0xFFFF, 0x9588, 10},
    {0xFC07, 0x9002, 11}, {0xFC0F, 0x900E, 11}, {0xF000, 0x8000, 12}, {0xF000, 0xA000, 12},
    {0xF800, 0xB000, 13}, {0xF800, 0xB800, 14}, {0xF000, 0xE000, 15}, {0xFC07, 0x9001, 16},
    {0xFC0F, 0x900D, 16}, {0xF000, 0x2000, 17}, {0xF000, 0x4000, 17}, {0xF000, 0x5000, 17},
    {0xF000, 0x6000, 17}, {0xF000, 0x7000, 17}, {0xF800, 0x0800, 17}, {0xF800, 0x1800, 17},
    {0xFE00, 0xF800, 17}, {0xFF00, 0x0100, 17}, {0xFE0C, 0x9400, 17}, {0xFE0E, 0x9406, 17},
    {0xFE07, 0x9402, 17}, {0xFE0D, 0x9405, 17}, {0xFC0F, 0x900C, 18}, {0xFC0F, 0x900D, 18},
    {0xFC0F, 0x900E, 18}, {0xD008, 0x8008, 19}, {0xFC0F, 0x9009, 19}, {0xFC0F, 0x900A, 19},
    {0xD008, 0x8000, 20}, {0xFC0F, 0x9001, 20}, {0xFC0F, 0x9002, 20}, {0xFE0C, 0x940C, 21},
    {0xFC0F, 0x9000, 21}, {0xF000, 0x3000, 22}, {0xF000, 0x4000, 22}, {0xF000, 0x5000, 22},
    {0xF000, 0x6000, 22}, {0xF000, 0x7000, 22}, {0xF000, 0xE000, 22}, {0xF000, 0x8000, 23},
    {0xF000, 0xA000, 23}, {0xF000, 0xD000, 23}, {0xFC07, 0x9001, 23}, {0xFC07, 0x9002, 23},
    {0xFE0C, 0x900C, 23}, {0xFE0C, 0x920C, 23}, {0xFC0F, 0x9000, 23}, {0xFE0E, 0x940E, 23},
    {0xFF0F, 0x9509, 23}, {0xFF8E, 0x9508, 23}, {0xFE1F, 0x9419, 24}, {0xFFEF, 0x95E8, 25},
    {0xFFFF, 0x9598, 26}, {0xFC00, 0x9C00, 27}, {0xFF00, 0x0200, 28}, {0xFF88, 0x0300, 29},
    {0xFF88, 0x0308, 30}, {0xFF88, 0x0380, 31}, {0xFF88, 0x0388, 32},
};

template <size_t N>
constexpr uint64_t match_all(const Pattern (&table)[N], uint16_t w) {
  uint64_t v = 0;
  for (const Pattern& p : table)
    if ((w & p.mask) == p.value) v |= uint64_t{1} << p.bit;
  return v;
}

constexpr uint32_t op_class(uint16_t w) { return static_cast<uint32_t>(match_all(kClassPatterns, w)); }
constexpr uint32_t op_attr(uint16_t w) { return static_cast<uint32_t>(match_all(kAttrPatterns, w)); }
constexpr uint8_t op_ext(uint16_t w) { return static_cast<uint8_t>(match_all(kAttrPatterns, w) >> 32); }

constexpr bool bit(uint32_t v, unsigned n) { return ((v >> n) & 1u) != 0; }

// Per-cycle control word of one instruction. `cycle` is the cycle number within the instruction
// (0, 1, then 2 and later alike); `w` is the decoded word. Bits 19..21 are not set here.
//
// The adder result select (bit 8) and the constant carry-in (bit 0) follow the current
// instruction in every cycle, so that a logic operation or a copy after an add never returns the
// sum and a subtract never inherits a carry-in from the instruction before it. Bit 5 also selects
// the bit-replaced operand for the bit load from T, and chains the zero flag of the carry forms of
// subtract and compare (as it does for the second byte of a register-pair subtract), so that a
// multi-byte compare or subtract reports zero only when every byte was zero.
constexpr uint32_t control_word(uint32_t k, uint32_t a, bool ext, unsigned cycle, uint16_t w) {
  const bool c0 = cycle == 0, c1 = cycle == 1, c2 = cycle >= 2;
  const bool w12 = bit(w, 12);
  const bool mul = ((a >> 27) & 0x1Fu) != 0 || ext;
  const bool carry_sub = (bit(k, 11) || bit(k, 13)) && !w12;
  uint32_t c = 0;
  auto set = [&c](unsigned n, bool on) {
    if (on) c |= 1u << n;
  };
  set(0, bit(k, 16) || bit(k, 20) || ((bit(k, 11) || bit(k, 13)) && w12));
  set(1, bit(k, 11) || bit(k, 13) || (!c2 && bit(k, 25)));
  set(2, bit(k, 2) || bit(k, 3) || bit(k, 15) || bit(k, 21) || bit(k, 22));
  set(3, bit(k, 4) || bit(k, 17) || bit(k, 23));
  set(4, bit(k, 10) || bit(k, 20));
  set(5, (c0 && bit(k, 5)) || (c1 && bit(k, 25)) || carry_sub);
  set(6, bit(k, 2) || bit(k, 3));
  set(7, bit(k, 21) || bit(k, 22));
  set(8, bit(k, 0) || bit(k, 1) || bit(k, 10) || bit(k, 11) || bit(k, 13) || bit(k, 14) || bit(k, 16) ||
             bit(k, 20) || bit(k, 25));
  set(9, c0 && (bit(k, 1) || bit(k, 25)));
  set(10, !c0 && (bit(k, 1) || bit(k, 25)));
  set(11, !c0 && bit(k, 1));
  set(12, c0 && bit(k, 28) && bit(a, 23));
  set(13, c0 && (bit(a, 0) || bit(k, 31) || ((bit(a, 1) || bit(a, 2)) && bit(a, 21))));
  set(14, c0 && (bit(a, 0) || bit(k, 31)));
  set(15, !c0 && bit(k, 29) && bit(a, 21) && bit(a, 23));
  set(16, !c0 && bit(k, 29) && bit(a, 21));
  set(17, c0 && bit(k, 30) && bit(a, 23));
  set(18, c0 && ((bit(a, 8) && bit(a, 23)) || bit(k, 28) || (bit(k, 29) && bit(a, 21)) || bit(k, 30)));
  set(22, c0 && mul);
  set(23, !c0 && mul);
  set(24, c0 && (bit(a, 28) || bit(a, 29) || bit(a, 31) || ext));
  set(25, c0 && (bit(a, 28) || bit(a, 31)));
  set(26, bit(a, 30) || bit(a, 31) || ext);
  return c;
}

// The pointer offset of an indirect data access: +1, -1, a displacement, or 0.
constexpr uint16_t pointer_offset(uint32_t a, uint16_t w) {
  if (bit(a, 4) || (w & 0xFC0F) == 0x900D || (w & 0xFC07) == 0x9001) return 1;
  if ((w & 0xFE07) == 0x9002 || (w & 0xFE07) == 0x9202 || (w & 0xFC0F) == 0x900E) return 0xFFFF;
  if ((w & 0xD200) == 0x8000 || (w & 0xD200) == 0x8200)
    return static_cast<uint16_t>(((w >> 8) & 0x20) | ((w >> 7) & 0x18) | (w & 0x07));
  return 0;
}

// The selects of the core's memory and operand paths that follow from the decoded word and its cycle
// alone: the data path takes them as one word instead of testing the class and attribute lines term
// by term in every run. `busy` is the cycle number (0, 1, 2, then 3 and later alike: some terms tell
// cycle 2 from the later ones). Bit positions below.
namespace path_sel {
enum : unsigned {
  kSpDec,       // the stack pointer steps down
  kSpInc,       // the stack pointer steps up
  kAddrInstr2,  // the data address comes from the second word
  kStoreCycle,  // a store in its data cycle
  kLoadCycle,   // a load in its data cycle
  kSramRead,    // an SRAM read when the address lies in the SRAM
  kSramWrite,   // an SRAM write when the address lies in the SRAM
  kIoRead,      // the I/O read strobe beside a load's own
  kRaZero,      // the first register address is 0 (the program-memory load's data cycle)
  kRaRdLatch,   // the first register address is the destination latch
  kRaPair,      // the first register address is the destination pair's high byte
  kRegsWrite,   // the register-file write indication beside the dynamic terms
  kStoreSrc,    // the store data comes from the second operand
  kSpmCycle,    // the self-programming instruction's data cycles
  kEaFull,      // the pointer offset carries into the high byte whatever the stack pointer's width
  kAluAOpb,     // the adder's first input is the second operand
  kAluAInv,     // the adder's first input is the first operand inverted
  kImmConst,    // the immediate is the constant in kImm (else the second operand)
  kAluBOnes,    // the adder's second input is 0xFF
  kAluBZero,    // the adder's second input is 0
  kAluBInv,     // the adder's second input is the immediate inverted
  kCarryMul,    // the adder's carry is the product's bit 15
  kRaConst = 24,  // 5 bits: the first register address when none of the terms above picks it
  kRbConst = 32,  // 5 bits: the second register address likewise
  kImm = 40,      // 8 bits: the constant immediate
  kHalfCode = 48,  // 2 bits: the half-carry flag: 0 kept, 1 the inverted half carry, 2 the half carry
};
}  // namespace path_sel

constexpr uint64_t path_selects(uint32_t k, uint32_t a, bool ext, unsigned busy, uint16_t w) {
  const uint32_t c = control_word(k, a, ext, busy, w);
  const auto dec = [&](unsigned n) { return n < 32 ? bit(k, n) : n < 64 ? bit(a, n - 32) : ext; };
  const bool b0 = busy == 0, b1 = busy == 1, b2 = busy == 2;
  const bool s1 = bit(c, 1), s4 = bit(c, 4), s9 = bit(c, 9), s10 = bit(c, 10), s23 = bit(c, 23);
  const bool st = dec(32) || dec(34), ld = dec(31) || dec(33);
  const bool pmload_done = dec(35) && b2;
  const unsigned op = w;
  uint64_t v = 0;
  const auto set = [&v](unsigned n, bool on) { v |= uint64_t{on} << n; };
  using namespace path_sel;
  set(kSpDec, dec(39) && b0);
  set(kSpInc, dec(38) && b0);
  set(kAddrInstr2, b1 && (dec(33) || dec(34)));
  set(kStoreCycle, b1 && st);
  set(kLoadCycle, b1 && ld);
  set(kSramRead, b1 && (ld || dec(38)));
  set(kSramWrite, b1 && (st || dec(39)));
  set(kIoRead, (b0 && (dec(9) || dec(24))) || dec(45));
  set(kRaZero, dec(37) && pmload_done);
  set(kRaRdLatch, (b1 && (dec(31) || dec(33) || dec(38))) || (pmload_done && dec(35)));
  set(kRaPair, s10);
  unsigned ra = 0;
  if (((dec(35) || dec(57) || dec(28)) && b0) || ((b1 || b2) && dec(57)))
    ra = 30;
  else if (s23)
    ra = 0;
  else if (dec(52) && b0)
    ra = 30;
  else if (dec(51) && b0)
    ra = 28;
  else if (dec(50) && b0)
    ra = 26;
  else if ((dec(60) && b0) || dec(54))
    ra = 0x10 | ((op >> 4) & 0xF);
  else if (b0 && (dec(61) || dec(62) || dec(63) || dec(64)))
    ra = 0x10 | ((op >> 4) & 7);
  else if (b0 && (dec(1) || dec(25)))
    ra = 0x18 | (((op >> 4) & 3) << 1);
  else if (dec(19))
    ra = ((op >> 4) & 0xF) << 1;
  else
    ra = (op >> 4) & 0x1F;
  v |= uint64_t{ra} << kRaConst;
  unsigned rb = 0;
  if (b0 && (dec(32) || dec(34) || dec(39)))
    rb = (op >> 4) & 0x1F;
  else if (b1 && dec(57))
    rb = 0;
  else if (b2 && dec(57))
    rb = 1;
  else if (dec(60) && b0)
    rb = 0x10 | (op & 0xF);
  else if (b0 && (dec(61) || dec(62) || dec(63) || dec(64)))
    rb = 0x10 | (op & 7);
  else if (dec(19))
    rb = (op & 0xF) << 1;
  else
    rb = (((op >> 9) & 1) << 4) | (op & 0xF);
  v |= uint64_t{rb} << kRbConst;
  set(kRegsWrite, dec(45) || dec(47) || (b0 && (dec(43) || dec(48) || dec(36) || dec(1) || dec(25))) ||
                      (b1 && (dec(31) || dec(33) || dec(38))) || dec(19) || (b2 && dec(35) && pmload_done) || s10);
  set(kStoreSrc, (b0 && (dec(39) || dec(32) || dec(34))) || (b1 && (dec(32) || dec(34))));
  set(kSpmCycle, (b1 || b2) && dec(57));
  set(kEaFull, dec(36));
  const bool a_opb = dec(18) || dec(19);
  set(kAluAOpb, a_opb);
  set(kAluAInv, !a_opb && s4);
  unsigned imm = 0;
  if (s9)
    imm = (((op >> 6) & 3) << 4) | (op & 0xF);
  else if (s10)
    imm = 0;
  else if (dec(54))
    imm = (((op >> 8) & 0xF) << 4) | (op & 0xF);
  set(kImmConst, s9 || s10 || dec(54));
  v |= uint64_t{imm} << kImm;
  set(kAluBOnes, dec(14));
  set(kAluBZero, !dec(14) && (dec(16) || s4));
  set(kAluBInv, !dec(14) && !(dec(16) || s4) && s1);
  set(kCarryMul, s23);
  const unsigned code = (s1 << 1) | dec(20) | (dec(0) << 2) | ((s9 || s10) << 3);
  const unsigned half = (code == 1 || code == 2) ? 1 : (code == 4) ? 2 : 0;
  v |= uint64_t{half} << kHalfCode;
  return v;
}

// The selects of the core's result stage that follow from the decoded word and its cycle alone (the
// cycle as for the paths' selects). The result byte's first select, the sum (control bit 8), is kept
// through a masked cycle and so is not among them; nor is the copy select of a register move.
namespace result_sel {
enum : unsigned {
  kOut = 0,         // 4 bits: the result byte when the sum is not selected (Out)
  kShiftSign = 4,   // a shift brings bit 7 back in
  kShiftCarry = 5,  // a shift brings the carry in
  kZeroWord = 6,    // the zero test is the product's
  kCmp = 7,         // 2 bits: the skip condition: 0 none, 1 the tested bit, 2 the operands equal
  kCarry = 9,       // 3 bits (Carry)
  kOvf = 12,        // 3 bits (Ovf)
  kZeroChain = 15,  // the zero flag also needs the previous one
  kWb = 16,         // 3 bits: the write-back byte when neither the clear nor the copy picks it (Wb)
  kHigh = 19,       // 2 bits: the write-back word's high byte: 0 the pointer's, 1 the product's, 2 the operand's
  kWbPair = 21,     // the write-back is a pair whatever the byte's source
};
enum Out : unsigned { kOutPlain, kOutMulLow, kOutOr, kOutAnd, kOutXor, kOutShift, kOutBit, kOutSwap, kOutBitop };
enum Carry : unsigned { kCarryNone, kCarryAlu, kCarryAluInv, kCarryBit0, kCarryNotZero, kCarryOne };
enum Ovf : unsigned { kOvfNone, kOvfAdd, kOvfShift, kOvfNeg, kOvfDec };
enum Wb : unsigned { kWbIo, kWbOut, kWbLoad, kWbPmByte, kWbPtr, kWbImm };
}  // namespace result_sel

constexpr uint32_t result_selects(uint32_t k, uint32_t a, bool ext, unsigned busy, uint16_t w) {
  const uint32_t c = control_word(k, a, ext, busy, w);
  const bool b0 = busy == 0, b1 = busy == 1, b2 = busy == 2;
  using namespace result_sel;
  unsigned out = kOutPlain;
  if (bit(c, 23))
    out = kOutMulLow;
  else if (bit(c, 7))
    out = kOutOr;
  else if (bit(c, 6))
    out = kOutAnd;
  else if (bit(k, 15))
    out = kOutXor;
  else if (bit(c, 3))
    out = kOutShift;
  else if (bit(c, 5))
    out = kOutBit;
  else if (bit(k, 27))
    out = kOutSwap;
  else if (bit(a, 13))
    out = kOutBitop;
  uint32_t v = out << kOut;
  const auto set = [&v](unsigned n, bool on) { v |= uint32_t{on} << n; };
  set(kShiftSign, bit(k, 4));
  set(kShiftCarry, bit(k, 23));
  set(kZeroWord, bit(c, 23));
  const unsigned cmp = !b0 ? 0u : (bit(k, 24) || bit(k, 26)) ? 1u : bit(k, 12) ? 2u : 0u;
  v |= cmp << kCmp;

  // The write-low select of the pre-decode (core_wr_lo) and the carry's four sources.
  const bool wr_lo = ((bit(k, 0) || bit(k, 1)) && b0) || bit(c, 11);
  const unsigned wsel = wr_lo + 2u * bit(c, 23);
  const unsigned four = (bit(c, 1) << 3) | (bit(c, 3) << 2) | (bit(k, 20) << 1) | bit(k, 10);
  unsigned carry = kCarryNone;
  if ((wsel == 2 || wsel == 1) && four == 0)
    carry = kCarryAlu;
  else if (wsel == 0 && four == 8)
    carry = kCarryAluInv;
  else if (wsel == 0 && four == 4)
    carry = kCarryBit0;
  else if (wsel == 0 && four == 2)
    carry = kCarryNotZero;
  else if (wsel == 0 && four == 1)
    carry = kCarryOne;
  v |= carry << kCarry;
  const unsigned vsel = ((bit(k, 0) || bit(k, 1) || bit(c, 1) || bit(c, 11)) << 4) | (bit(c, 3) << 3) |
                        ((bit(k, 20) || bit(k, 14)) << 2) | (bit(k, 16) << 1) | (bit(k, 10) || bit(c, 2));
  const unsigned ovf = vsel == 16 ? kOvfAdd : vsel == 8 ? kOvfShift : vsel == 4 ? kOvfNeg : vsel == 2 ? kOvfDec : kOvfNone;
  v |= ovf << kOvf;
  set(kZeroChain, bit(c, 5) || bit(c, 10));

  // The write-back byte. The pre-decode's ALU write flag (core_alu_flag) is among the terms that
  // select the result.
  const bool alu_flag = (bit(a, 17) && b0) || bit(c, 23);
  const bool ptr_line = b0 && (bit(a, 11) || bit(a, 4) || bit(a, 16));
  unsigned wb = kWbIo;
  if (bit(c, 10) || (b0 && (bit(k, 1) || bit(k, 25))) || alu_flag)
    wb = kWbOut;
  else if (bit(a, 13) || (b1 && (bit(k, 31) || bit(a, 1) || bit(a, 6))))
    wb = kWbLoad;
  else if (bit(a, 3) && b2)
    wb = kWbPmByte;
  else if (ptr_line)
    wb = kWbPtr;
  else if (bit(a, 15))
    wb = kWbImm;
  v |= wb << kWb;
  const unsigned high = bit(c, 23) ? 1u : bit(k, 19) ? 2u : 0u;
  v |= high << kHigh;
  set(kWbPair, bit(k, 19) || bit(c, 23));
  return v;
}

// The power-up store holds the word 0 in cycle 0 with all its selects 0; the selects fit their fields.
static_assert(path_selects(op_class(0), op_attr(0), op_ext(0) != 0, 0, 0) == 0 &&
              result_selects(op_class(0), op_attr(0), op_ext(0) != 0, 0, 0) == 0);
static_assert(path_sel::kHalfCode + 2 <= 50 && result_sel::kWbPair < 22);

}  // namespace kelto_b::cpu_decode
