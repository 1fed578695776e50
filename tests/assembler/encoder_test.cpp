// The encoder against the CPU's decode table: every operation, with operands at the ends and in
// the middle of their ranges, gives a word that the decode table assigns to the operation's row
// and to no other row, with each operand read back from the fields the decoder uses.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"

namespace {

using tisk_asm::encode;
using tisk_asm::EncodeError;
using tisk_asm::Form;
using tisk_asm::Op;

// The CPU's decode table: value / mask and the class bit of the decoded word. Rows marked q
// match only when the displacement {w13, w11, w10, w2, w1, w0} is not 0.
struct Row {
  // A word belongs to the row when `word & mask` equals `value`. For example, 0x0C12 & 0xEC00 is
  // 0x0C00, the row shared by Add and AddCarry.
  uint16_t value, mask;
  int cls;
  // Separates the displacement rows from the plain pointer rows. 0x8008 fits both {0x8008, 0xFE0F}
  // and {0x8008, 0xD208}; its displacement is 0, so the flag leaves just the first.
  bool qNonZero = false;
};
// The order of the rows has no effect, because matches collects all that fit instead of stopping
// at the first.
const std::vector<Row> kRows = {
    {0x9600, 0xFF00, 0},  {0x2000, 0xFC00, 1},  {0x7000, 0xF000, 2},  {0x9405, 0xFE0F, 3},
    {0xF800, 0xFE00, 4},  {0x9598, 0xFFFF, 5},  {0xFA00, 0xFE00, 6},  {0x9400, 0xFE0F, 7},
    {0x1000, 0xFC00, 8},  {0x940A, 0xFE0F, 9},  {0x2400, 0xFC00, 10}, {0x0308, 0xFF88, 11},
    {0x0380, 0xFF88, 12}, {0x0388, 0xFF88, 13}, {0xB000, 0xF800, 14}, {0x9403, 0xFE0F, 15},
    {0xE000, 0xF000, 16}, {0x9000, 0xFE0F, 17}, {0x900C, 0xFE0F, 18}, {0x8008, 0xFE0F, 19},
    {0x9004, 0xFE0D, 20}, {0x95C8, 0xFFEF, 23}, {0x8000, 0xFE0F, 20}, {0x9005, 0xFE0D, 22},
    {0x9406, 0xFE0F, 24}, {0x2C00, 0xFC00, 25}, {0x0100, 0xFF00, 26}, {0x9C00, 0xFC00, 27},
    {0x0200, 0xFF00, 28}, {0x0300, 0xFF88, 29}, {0x9401, 0xFE0F, 30}, {0x2800, 0xFC00, 31},
    {0x6000, 0xF000, 32}, {0xB800, 0xF800, 33}, {0x900F, 0xFE0F, 34}, {0x920F, 0xFE0F, 35},
    {0x9407, 0xFE0F, 36}, {0x9700, 0xFF00, 37}, {0x9588, 0xFFFF, 38}, {0x9200, 0xFE0F, 41},
    {0x920C, 0xFE0F, 42}, {0x8208, 0xFE0F, 43}, {0x8200, 0xFE0F, 44}, {0x9402, 0xFE0F, 45},
    {0x95A8, 0xFFFF, 46}, {0x0C00, 0xEC00, 47}, {0xF000, 0xF800, 48}, {0x9408, 0xFF0F, 49},
    {0x9800, 0xFD00, 50}, {0x9419, 0xFE1F, 51}, {0x9409, 0xFE1F, 52}, {0x900E, 0xFE0F, 153},
    {0x900A, 0xFE0F, 253}, {0x9002, 0xFE0F, 353}, {0x920E, 0xFE0F, 453}, {0x920A, 0xFE0F, 553},
    {0x9202, 0xFE0F, 653}, {0x900D, 0xFE0F, 154}, {0x9009, 0xFE0F, 254}, {0x9001, 0xFE0F, 354},
    {0x920D, 0xFE0F, 454}, {0x9209, 0xFE0F, 554}, {0x9201, 0xFE0F, 654}, {0x8008, 0xD208, 155, true},
    {0x8000, 0xD208, 255, true}, {0x8208, 0xD208, 355, true}, {0x8200, 0xD208, 455, true},
    {0x940C, 0xFE0C, 64}, {0x9508, 0xFF8F, 65}, {0xC000, 0xE000, 66}, {0x9900, 0xFD00, 67},
    {0xFC00, 0xFC00, 68}, {0x4000, 0xE000, 69}, {0x3000, 0xF000, 69}, {0x0400, 0xEC00, 70},
    {0x0800, 0xEC00, 70},
};
// Rows that share a class bit (load via Z and the program-memory loads both set 20; the pointer
// classes are told apart by their attribute bits) carry distinct numbers above: the row, not
// only the class, must match.

unsigned bits(unsigned w, int hi, int lo) { return (w >> lo) & ((1u << (hi - lo + 1)) - 1); }
// Gathers the six scattered displacement bits. In 0xA55A, w13 is 1, w11-w10 are 01 and w2-w0 are
// 010, which gives 32 + 8 + 2 = 0x2A.
unsigned disp(unsigned w) {
  return bits(w, 13, 13) << 5 | bits(w, 11, 10) << 3 | bits(w, 2, 0);
}

// Every row that matches a word; an empty list is the no-operation row.
std::vector<const Row*> matches(uint16_t w) {
  // Returning the full list lets a test tell an ambiguous word (two rows) from an undecoded one
  // (none).
  std::vector<const Row*> out;
  for (const Row& r : kRows)
    if ((w & r.mask) == r.value && (!r.qNonZero || disp(w) != 0)) out.push_back(&r);
  return out;
}

// The expected row of each operation, with the word bits that select its variant in the row.
struct Expect {
  Op op;
  // Value and mask are both needed to name a row: 0x8000 and 0x8008 each occur once with mask
  // 0xFE0F and once with 0xD208.
  uint16_t rowValue, rowMask;
  // A zero mask means that the row alone identifies the operation. Otherwise the masked bits pick
  // it: Add and AddCarry share a row and differ in bit 0x1000.
  uint16_t variantMask, variantValue;
};
// An operation added to Op needs an entry here, or the coverage count at the end of the first test
// fails.
const std::vector<Expect> kExpect = {
    {Op::AddPairK, 0x9600, 0xFF00, 0, 0},      {Op::SubPairK, 0x9700, 0xFF00, 0, 0},
    {Op::And, 0x2000, 0xFC00, 0, 0},           {Op::AndK, 0x7000, 0xF000, 0, 0},
    {Op::Or, 0x2800, 0xFC00, 0, 0},            {Op::OrK, 0x6000, 0xF000, 0, 0},
    {Op::Xor, 0x2400, 0xFC00, 0, 0},           {Op::ShiftRightArith, 0x9405, 0xFE0F, 0, 0},
    {Op::ShiftRight, 0x9406, 0xFE0F, 0, 0},    {Op::RotateRightCarry, 0x9407, 0xFE0F, 0, 0},
    {Op::TToBit, 0xF800, 0xFE00, 0, 0},        {Op::BitToT, 0xFA00, 0xFE00, 0, 0},
    {Op::Break, 0x9598, 0xFFFF, 0, 0},         {Op::Sleep, 0x9588, 0xFFFF, 0, 0},
    {Op::WatchdogReset, 0x95A8, 0xFFFF, 0, 0}, {Op::Not, 0x9400, 0xFE0F, 0, 0},
    {Op::Negate, 0x9401, 0xFE0F, 0, 0},        {Op::SwapNibbles, 0x9402, 0xFE0F, 0, 0},
    {Op::Inc, 0x9403, 0xFE0F, 0, 0},           {Op::Dec, 0x940A, 0xFE0F, 0, 0},
    {Op::SkipEqual, 0x1000, 0xFC00, 0, 0},     {Op::FracMulU, 0x0308, 0xFF88, 0, 0},
    {Op::FracMulS, 0x0380, 0xFF88, 0, 0},      {Op::FracMulSU, 0x0388, 0xFF88, 0, 0},
    {Op::MulU, 0x9C00, 0xFC00, 0, 0},          {Op::MulS, 0x0200, 0xFF00, 0, 0},
    {Op::MulSU, 0x0300, 0xFF88, 0, 0},         {Op::IoRead, 0xB000, 0xF800, 0, 0},
    {Op::IoWrite, 0xB800, 0xF800, 0, 0},       {Op::LoadK, 0xE000, 0xF000, 0, 0},
    {Op::Copy, 0x2C00, 0xFC00, 0, 0},          {Op::CopyPair, 0x0100, 0xFF00, 0, 0},
    {Op::Push, 0x920F, 0xFE0F, 0, 0},          {Op::Pop, 0x900F, 0xFE0F, 0, 0},
    {Op::LoadDirect, 0x9000, 0xFE0F, 0, 0},    {Op::StoreDirect, 0x9200, 0xFE0F, 0, 0},
    {Op::LoadX, 0x900C, 0xFE0F, 0, 0},         {Op::LoadXInc, 0x900D, 0xFE0F, 0, 0},
    {Op::LoadXDec, 0x900E, 0xFE0F, 0, 0},      {Op::LoadY, 0x8008, 0xFE0F, 0, 0},
    {Op::LoadYInc, 0x9009, 0xFE0F, 0, 0},      {Op::LoadYDec, 0x900A, 0xFE0F, 0, 0},
    {Op::LoadYDisp, 0x8008, 0xD208, 0, 0},     {Op::LoadZ, 0x8000, 0xFE0F, 0, 0},
    {Op::LoadZInc, 0x9001, 0xFE0F, 0, 0},      {Op::LoadZDec, 0x9002, 0xFE0F, 0, 0},
    {Op::LoadZDisp, 0x8000, 0xD208, 0, 0},     {Op::StoreX, 0x920C, 0xFE0F, 0, 0},
    {Op::StoreXInc, 0x920D, 0xFE0F, 0, 0},     {Op::StoreXDec, 0x920E, 0xFE0F, 0, 0},
    {Op::StoreY, 0x8208, 0xFE0F, 0, 0},        {Op::StoreYInc, 0x9209, 0xFE0F, 0, 0},
    {Op::StoreYDec, 0x920A, 0xFE0F, 0, 0},     {Op::StoreYDisp, 0x8208, 0xD208, 0, 0},
    {Op::StoreZ, 0x8200, 0xFE0F, 0, 0},        {Op::StoreZInc, 0x9201, 0xFE0F, 0, 0},
    {Op::StoreZDec, 0x9202, 0xFE0F, 0, 0},     {Op::StoreZDisp, 0x8200, 0xD208, 0, 0},
    {Op::LoadProg, 0x9004, 0xFE0D, 0x0002, 0}, {Op::LoadProgExt, 0x9004, 0xFE0D, 0x0002, 0x0002},
    {Op::LoadProgInc, 0x9005, 0xFE0D, 0x0002, 0},
    {Op::LoadProgExtInc, 0x9005, 0xFE0D, 0x0002, 0x0002},
    {Op::LoadProgR0, 0x95C8, 0xFFEF, 0x0010, 0},
    {Op::LoadProgExtR0, 0x95C8, 0xFFEF, 0x0010, 0x0010},
    {Op::Add, 0x0C00, 0xEC00, 0x1000, 0},      {Op::AddCarry, 0x0C00, 0xEC00, 0x1000, 0x1000},
    {Op::SubCarry, 0x0800, 0xEC00, 0x1000, 0}, {Op::Sub, 0x0800, 0xEC00, 0x1000, 0x1000},
    {Op::CompareCarry, 0x0400, 0xEC00, 0x1000, 0},
    {Op::Compare, 0x0400, 0xEC00, 0x1000, 0x1000},
    {Op::SubKCarry, 0x4000, 0xE000, 0x1000, 0}, {Op::SubK, 0x4000, 0xE000, 0x1000, 0x1000},
    {Op::CompareK, 0x3000, 0xF000, 0, 0},
    {Op::BranchSet, 0xF000, 0xF800, 0x0400, 0}, {Op::BranchClear, 0xF000, 0xF800, 0x0400, 0x0400},
    {Op::StatusSet, 0x9408, 0xFF0F, 0x0080, 0}, {Op::StatusClear, 0x9408, 0xFF0F, 0x0080, 0x0080},
    {Op::IoBitClear, 0x9800, 0xFD00, 0x0200, 0}, {Op::IoBitSet, 0x9800, 0xFD00, 0x0200, 0x0200},
    {Op::SkipIoClear, 0x9900, 0xFD00, 0x0200, 0}, {Op::SkipIoSet, 0x9900, 0xFD00, 0x0200, 0x0200},
    {Op::SkipRegClear, 0xFC00, 0xFC00, 0x0200, 0}, {Op::SkipRegSet, 0xFC00, 0xFC00, 0x0200, 0x0200},
    {Op::JumpZ, 0x9409, 0xFE1F, 0x0100, 0},    {Op::CallZ, 0x9409, 0xFE1F, 0x0100, 0x0100},
    {Op::JumpZExt, 0x9419, 0xFE1F, 0x0100, 0}, {Op::CallZExt, 0x9419, 0xFE1F, 0x0100, 0x0100},
    {Op::Jump, 0x940C, 0xFE0C, 0x0002, 0},     {Op::Call, 0x940C, 0xFE0C, 0x0002, 0x0002},
    {Op::RelJump, 0xC000, 0xE000, 0x1000, 0},  {Op::RelCall, 0xC000, 0xE000, 0x1000, 0x1000},
    {Op::Return, 0x9508, 0xFF8F, 0x0010, 0},   {Op::ReturnInterrupt, 0x9508, 0xFF8F, 0x0010, 0x0010},
};

// Operand pairs of each form: both ends of every range and a value in between with mixed bits.
// For the branch and relative forms the second value is an offset from the next word.
std::vector<std::pair<int64_t, int64_t>> samples(Form f) {
  // The ranges must agree with what encode accepts, and the values with what fieldsOf returns,
  // since the test compares the two directly. A form without a case yields no samples and so no
  // checks.
  switch (f) {
    case Form::None: return {{0, 0}};
    // 21 is 10101 and 10 is 01010 in binary. Using both, in both orders, shows each register bit
    // as 0 and as 1 and exposes swapped fields.
    case Form::RdRr: return {{0, 0}, {31, 31}, {21, 10}, {10, 21}};
    case Form::Rd: return {{0, 0}, {31, 0}, {21, 0}, {10, 0}};
    // Immediates stay at 0 or above because fieldsOf reads them back unsigned; negative ones have
    // their own test below.
    case Form::RdHiK: return {{16, 0}, {31, 255}, {21, 0xA5}, {26, 0x5A}};
    // Registers are even here, as the field holds the pair's distance from r24 divided by two.
    case Form::PairK6: return {{24, 0}, {30, 63}, {26, 0x25}, {28, 0x1A}};
    case Form::RdHiRrHi: return {{16, 16}, {31, 31}, {21, 26}};
    case Form::RdMidRrMid: return {{16, 16}, {23, 23}, {21, 18}};
    case Form::PairPair: return {{0, 0}, {30, 30}, {20, 10}};
    case Form::RdBit: return {{0, 0}, {31, 7}, {21, 5}, {10, 2}};
    case Form::RdIo: return {{0, 0}, {31, 0x3F}, {21, 0x2A}, {10, 0x15}};
    case Form::IoRr: return {{0, 0}, {0x3F, 31}, {0x2A, 21}, {0x15, 10}};
    case Form::IoBit: return {{0, 0}, {0x1F, 7}, {0x15, 2}, {0x0A, 5}};
    case Form::StatusBit: return {{0, 0}, {7, 0}, {5, 0}};
    // Signed 7-bit offsets, from -64 to 63.
    case Form::Branch: return {{0, -64}, {7, 63}, {5, -1}, {2, 0x2A}};
    // Signed 12-bit offsets, from -2048 to 2047.
    case Form::Relative: return {{-2048, 0}, {2047, 0}, {-1, 0}, {0x555, 0}};
    case Form::Absolute: return {{0, 0}, {0xFFFF, 0}, {0xA55A, 0}};
    case Form::RdAddr: return {{0, 0}, {31, 0xFFFF}, {21, 0x3800}};
    case Form::AddrRr: return {{0, 0}, {0xFFFF, 31}, {0x3800, 21}};
    // Starts at 1: a displacement of 0 is refused by the encoder, and its word would match the
    // plain pointer row instead.
    case Form::RdDisp: return {{0, 1}, {31, 63}, {21, 0x2A}, {10, 0x15}};
    case Form::DispRr: return {{1, 0}, {63, 31}, {0x2A, 21}, {0x15, 10}};
  }
  return {};
}

// Turns a two's complement field of `width` bits into a signed number. With width 7, 0x7F becomes
// 127 - 128 = -1, while 0x3F has a clear top bit and stays 63. `v` must have no bits above the
// field.
int64_t sext(unsigned v, int width) {
  int64_t s = v;
  if (v & (1u << (width - 1))) s -= int64_t{1} << width;
  return s;
}

// Reads the operands back from the fields the decode table names.
std::pair<int64_t, int64_t> fieldsOf(Form f, uint16_t w, uint16_t w2) {
  // The usual places of the two registers; the second is split, with its top bit in w9. Add r21,
  // r10 is 0x0D5A: bits 8-4 give 21, w9 is 0 and the low four bits give 10.
  const int64_t d = bits(w, 8, 4), rr = bits(w, 9, 9) << 4 | bits(w, 3, 0);
  switch (f) {
    case Form::None: return {0, 0};
    case Form::RdRr: return {d, rr};
    case Form::Rd: return {d, 0};
    // Four register bits reach just the upper half, so 16 is added back. The 8-bit immediate is
    // split around the register field.
    case Form::RdHiK: return {16 + bits(w, 7, 4), bits(w, 11, 8) << 4 | bits(w, 3, 0)};
    // For register 26 and immediate 0x25 the pair field is 1 (24 + 2), w7-w6 hold 10 and w3-w0
    // hold 0101.
    case Form::PairK6: return {24 + 2 * bits(w, 5, 4), bits(w, 7, 6) << 4 | bits(w, 3, 0)};
    case Form::RdHiRrHi: return {16 + bits(w, 7, 4), 16 + bits(w, 3, 0)};
    case Form::RdMidRrMid: return {16 + bits(w, 6, 4), 16 + bits(w, 2, 0)};
    // The fields hold half the register number, which is why the encoder has to refuse odd
    // registers.
    case Form::PairPair: return {2 * bits(w, 7, 4), 2 * bits(w, 3, 0)};
    case Form::RdBit: return {d, bits(w, 2, 0)};
    case Form::RdIo: return {d, bits(w, 10, 9) << 4 | bits(w, 3, 0)};
    // Same fields as RdIo, but the pair follows the operand order of the operation, so the I/O
    // address comes first. AddrRr and DispRr are turned round in the same way.
    case Form::IoRr: return {bits(w, 10, 9) << 4 | bits(w, 3, 0), d};
    case Form::IoBit: return {bits(w, 7, 3), bits(w, 2, 0)};
    case Form::StatusBit: return {bits(w, 6, 4), 0};
    // The status bit number sits in the low three bits and the signed offset in w9-w3.
    case Form::Branch: return {bits(w, 2, 0), sext(bits(w, 9, 3), 7)};
    case Form::Relative: return {sext(bits(w, 11, 0), 12), 0};
    // The sampled targets do not exceed 0xFFFF, so the second word alone holds the whole address.
    case Form::Absolute: return {w2, 0};
    case Form::RdAddr: return {d, w2};
    case Form::AddrRr: return {w2, d};
    case Form::RdDisp: return {d, disp(w)};
    case Form::DispRr: return {disp(w), d};
  }
  return {0, 0};
}

// Encodes the samples of each listed operation, looks the word up in the decode table and reads
// the operands back. This catches a wrong opcode, a wrong variant bit and a misplaced operand
// field separately.
TEST(Encoder, EveryFormLandsInItsRowOnlyWithOperandsInTheirFields) {
  std::set<Op> covered;
  // Relative targets run from 0x1001 - 2048 = 0x801 to 0x1001 + 2047 = 0x1800.
  const int64_t address = 0x1000;  // every sampled relative target lies within 0-0xFFFF
  for (const Expect& x : kExpect) {
    SCOPED_TRACE(tisk_asm::info(x.op).mnemonic + std::string(" #") +
                 std::to_string(static_cast<int>(x.op)));
    covered.insert(x.op);
    const Form form = tisk_asm::info(x.op).form;
    for (auto [a, b] : samples(form)) {
      // Relative forms take targets: sample offsets become targets from this address.
      int64_t ea = form == Form::Relative ? address + 1 + a : a;
      // An offset of -1 becomes target 0x1000, the address of the instruction itself. The original
      // offset, not the target, is compared at the end.
      int64_t eb = form == Form::Branch ? address + 1 + b : b;
      tisk_asm::Encoding e = encode(x.op, ea, eb, address);
      const uint16_t w = e.word[0];
      SCOPED_TRACE("word " + std::to_string(w) + " operands " + std::to_string(a) + ", " +
                   std::to_string(b));
      std::vector<const Row*> rows = matches(w);
      // ASSERT rather than EXPECT, because rows[0] is read next and would not exist for an empty
      // list. A failure here ends the whole test, so later operations are not tried.
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0]->value, x.rowValue);
      EXPECT_EQ(rows[0]->mask, x.rowMask);
      // Operations that share a row would pass the two checks above even if swapped; this one
      // tells them apart.
      EXPECT_EQ(w & x.variantMask, x.variantValue);
      // Derived from the word, as a decoder has to do it: direct load, direct store, and the jump
      // and call pair carry a second word. Push, 0x920F under the same mask, does not.
      const bool twoWords = (w & 0xFE0F) == 0x9000 || (w & 0xFE0F) == 0x9200 || (w & 0xFE0C) == 0x940C;
      EXPECT_EQ(e.count, twoWords ? 2 : 1);
      // The second word is passed for one-word forms too, but fieldsOf uses it just for the forms
      // that hold an address there.
      auto [fa, fb] = fieldsOf(form, w, e.word[1]);
      EXPECT_EQ(fa, a);
      EXPECT_EQ(fb, b);
    }
  }
  // A set counts an operation once however many entries it has, so a duplicate in kExpect cannot
  // hide a missing one.
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(Op::Count_) - 2);  // all but Nop, StoreProg
}

TEST(Encoder, NoOperationAndProgramStoreDecodeAsNoFamilyAClass) {
  // Family A executes both as no operation; family B decodes 0x95E8 as the program store.
  EXPECT_EQ(encode(Op::Nop).word[0], 0x0000);
  // The word has to miss the whole table, since an empty list stands for no operation.
  EXPECT_TRUE(matches(0x0000).empty());
  EXPECT_EQ(encode(Op::StoreProg).word[0], 0x95E8);
  // 0x95E8 differs from the program load 0x95C8 in bit 0x0020, which that row's mask 0xFFEF still
  // compares.
  EXPECT_TRUE(matches(0x95E8).empty());
}

TEST(Encoder, RelativeOffsetCountsFromTheNextWord) {
  // The offset is target minus (address + 1), so an instruction that aims at itself has -1.
  EXPECT_EQ(tisk_asm::relativeOffset(10, 10), -1);
  // -1 in twelve bits is 0xFFF, placed in the low bits of 0xC000.
  EXPECT_EQ(encode(Op::RelJump, 10, 0, 10).word[0], 0xCFFF);  // jump to itself
  // The following word is offset 0, which leaves the field empty.
  EXPECT_EQ(encode(Op::RelJump, 11, 0, 10).word[0], 0xC000);
  // 0xF400 is the branch-clear opcode; -1 in seven bits is 0x7F, shifted left by 3 to 0x3F8, and
  // status bit 0 adds nothing.
  EXPECT_EQ(encode(Op::BranchClear, 0, 10, 10).word[0], 0xF7F8);
}

// Pairs the last target that fits with the first one that does not, at one end for each operation.
// For BranchSet, at + 1 - 64 is offset -64 and is accepted, while at - 64 is offset -65 and must
// be refused.
TEST(Encoder, ReachEndsOfRelativeForms) {
  struct Case {
    Op op;
    // Targets, not offsets: the branch takes its target as `b` and has the status bit in `a`,
    // while the relative jump and call take the target as `a`.
    int64_t a, b;
    bool ok;
  };
  const int64_t at = 0x1000;
  const Case cases[] = {
      {Op::BranchSet, 0, at + 1 - 64, true},   {Op::BranchSet, 0, at - 64, false},
      {Op::BranchSet, 0, at + 1 + 63, true},   {Op::BranchSet, 0, at + 2 + 63, false},
      {Op::RelJump, at + 1 - 2048, 0, true},   {Op::RelJump, at - 2048, 0, false},
      {Op::RelCall, at + 1 + 2047, 0, true},   {Op::RelCall, at + 2 + 2047, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    // The throwing side names EncodeError, so an unrelated exception type fails the case as well.
    if (c.ok) EXPECT_NO_THROW(encode(c.op, c.a, c.b, at));
    else EXPECT_THROW(encode(c.op, c.a, c.b, at), EncodeError);
  }
}

// Compares the full message text, so a change of wording in the encoder has to be made here too.
TEST(Encoder, OperandsJustOutsideTheirRangesAreRefused) {
  struct Case {
    Op op;
    int64_t a, b;
    const char* message;
  };
  // Besides values one past an end, there are even-register cases: r25 lies inside r24-r31 but is
  // odd and gets a different message from r22, which is even but too low. Negative values are
  // printed in decimal even where the range is shown in hex.
  const Case cases[] = {
      {Op::Add, 32, 0, "Rd must be r0-r31, got r32"},
      {Op::Add, 0, -1, "Rr must be r0-r31, got -1"},
      {Op::LoadK, 15, 0, "Rd must be r16-r31, got r15"},
      {Op::LoadK, 16, 256, "immediate 256 out of range -128-255"},
      {Op::LoadK, 16, -129, "immediate -129 out of range -128-255"},
      {Op::MulSU, 24, 16, "Rd must be r16-r23, got r24"},
      {Op::FracMulS, 16, 15, "Rr must be r16-r23, got r15"},
      {Op::MulS, 16, 32, "Rr must be r16-r31, got r32"},
      {Op::AddPairK, 22, 0, "register pair must be r24-r31, got r22"},
      {Op::AddPairK, 25, 0, "register pair must be an even register, got r25"},
      {Op::SubPairK, 24, 64, "immediate 0x40 out of range 0x0-0x3F"},
      {Op::CopyPair, 3, 0, "Rd must be an even register, got r3"},
      {Op::LoadYDisp, 0, 64, "displacement 0x40 out of range 0x1-0x3F"},
      {Op::StoreZDisp, 0, 0, "displacement 0x0 out of range 0x1-0x3F"},
      {Op::IoRead, 0, 0x40, "I/O register 0x40 out of range 0x0-0x3F"},
      {Op::IoWrite, -1, 0, "I/O register -1 out of range 0x0-0x3F"},
      {Op::IoBitSet, 0x20, 0, "I/O register 0x20 out of range 0x0-0x1F"},
      {Op::SkipIoClear, 0, 8, "bit 8 out of range 0-7"},
      {Op::SkipRegSet, 0, -1, "bit -1 out of range 0-7"},
      {Op::StatusSet, 8, 0, "status bit 8 out of range 0-7"},
      {Op::Jump, 0x10000, 0, "target address 0x10000 out of range 0x0-0xFFFF"},
      {Op::LoadDirect, 0, 0x10000, "data address 0x10000 out of range 0x0-0xFFFF"},
      {Op::StoreDirect, -1, 0, "data address -1 out of range 0x0-0xFFFF"},
  };
  for (const Case& c : cases) {
    try {
      encode(c.op, c.a, c.b, 0);
      // Reached when encode returns without throwing; without it, a missing refusal would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EncodeError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Encoder, NegativeImmediatesAreTheirTwosComplement) {
  // The accepted range -128-255 covers both readings of a byte, so -1 and 0xFF must give the same
  // word.
  EXPECT_EQ(encode(Op::SubK, 16, -1).word[0], encode(Op::SubK, 16, 0xFF).word[0]);
  // -128 is 0x80: its high digit 8 goes to w11-w8 and its low digit 0 to w3-w0, while r31 is
  // stored as 15 in w7-w4, giving 0x3000 + 0x800 + 0xF0.
  EXPECT_EQ(encode(Op::CompareK, 31, -128).word[0], 0x38F0);
}

}  // namespace
