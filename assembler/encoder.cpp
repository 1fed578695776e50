// Instruction encoder of the Tisk CPU: one row per encoding form, and the placement of each
// operand in its bit field. Every operand is checked against its field; nothing is truncated.
#include <array>
#include <cstdio>
#include <string>

#include "assembler/tisk_asm.h"

namespace tisk_asm {
namespace {

using F = Form;

// Rows in Op order (checked at compile time below).
constexpr std::array<OpInfo, static_cast<std::size_t>(Op::Count_)> kOps = {{
    {Op::AddPairK, "addw", 0x9600, 0xFF00, F::PairK6, 1},
    {Op::SubPairK, "subw", 0x9700, 0xFF00, F::PairK6, 1},
    {Op::And, "and", 0x2000, 0xFC00, F::RdRr, 1},
    {Op::AndK, "andk", 0x7000, 0xF000, F::RdHiK, 1},
    {Op::Or, "or", 0x2800, 0xFC00, F::RdRr, 1},
    {Op::OrK, "ork", 0x6000, 0xF000, F::RdHiK, 1},
    {Op::Xor, "xor", 0x2400, 0xFC00, F::RdRr, 1},
    {Op::ShiftRightArith, "sar", 0x9405, 0xFE0F, F::Rd, 1},
    {Op::ShiftRight, "shr", 0x9406, 0xFE0F, F::Rd, 1},
    {Op::RotateRightCarry, "rorc", 0x9407, 0xFE0F, F::Rd, 1},
    {Op::TToBit, "t2bit", 0xF800, 0xFE08, F::RdBit, 1},
    {Op::BitToT, "bit2t", 0xFA00, 0xFE08, F::RdBit, 1},
    {Op::Break, "break", 0x9598, 0xFFFF, F::None, 1},
    {Op::Sleep, "sleep", 0x9588, 0xFFFF, F::None, 1},
    {Op::WatchdogReset, "wdreset", 0x95A8, 0xFFFF, F::None, 1},
    {Op::Nop, "nop", 0x0000, 0xFFFF, F::None, 1},
    {Op::Not, "not", 0x9400, 0xFE0F, F::Rd, 1},
    {Op::Negate, "neg", 0x9401, 0xFE0F, F::Rd, 1},
    {Op::SwapNibbles, "swapn", 0x9402, 0xFE0F, F::Rd, 1},
    {Op::Inc, "inc", 0x9403, 0xFE0F, F::Rd, 1},
    {Op::Dec, "dec", 0x940A, 0xFE0F, F::Rd, 1},
    {Op::SkipEqual, "skipeq", 0x1000, 0xFC00, F::RdRr, 1},
    {Op::FracMulU, "fmulu", 0x0308, 0xFF88, F::RdMidRrMid, 1},
    {Op::FracMulS, "fmuls", 0x0380, 0xFF88, F::RdMidRrMid, 1},
    {Op::FracMulSU, "fmulsu", 0x0388, 0xFF88, F::RdMidRrMid, 1},
    {Op::MulU, "mulu", 0x9C00, 0xFC00, F::RdRr, 1},
    {Op::MulS, "muls", 0x0200, 0xFF00, F::RdHiRrHi, 1},
    {Op::MulSU, "mulsu", 0x0300, 0xFF88, F::RdMidRrMid, 1},
    {Op::IoRead, "ioread", 0xB000, 0xF800, F::RdIo, 1},
    {Op::IoWrite, "iowrite", 0xB800, 0xF800, F::IoRr, 1},
    {Op::LoadK, "loadk", 0xE000, 0xF000, F::RdHiK, 1},
    {Op::Copy, "copy", 0x2C00, 0xFC00, F::RdRr, 1},
    {Op::CopyPair, "copyw", 0x0100, 0xFF00, F::PairPair, 1},
    {Op::Push, "push", 0x920F, 0xFE0F, F::Rd, 1},
    {Op::Pop, "pop", 0x900F, 0xFE0F, F::Rd, 1},
    {Op::LoadDirect, "load", 0x9000, 0xFE0F, F::RdAddr, 2},
    {Op::StoreDirect, "store", 0x9200, 0xFE0F, F::AddrRr, 2},
    {Op::LoadX, "load", 0x900C, 0xFE0F, F::Rd, 1},
    {Op::LoadXInc, "load", 0x900D, 0xFE0F, F::Rd, 1},
    {Op::LoadXDec, "load", 0x900E, 0xFE0F, F::Rd, 1},
    {Op::LoadY, "load", 0x8008, 0xFE0F, F::Rd, 1},
    {Op::LoadYInc, "load", 0x9009, 0xFE0F, F::Rd, 1},
    {Op::LoadYDec, "load", 0x900A, 0xFE0F, F::Rd, 1},
    {Op::LoadYDisp, "load", 0x8008, 0xD208, F::RdDisp, 1},
    {Op::LoadZ, "load", 0x8000, 0xFE0F, F::Rd, 1},
    {Op::LoadZInc, "load", 0x9001, 0xFE0F, F::Rd, 1},
    {Op::LoadZDec, "load", 0x9002, 0xFE0F, F::Rd, 1},
    {Op::LoadZDisp, "load", 0x8000, 0xD208, F::RdDisp, 1},
    {Op::StoreX, "store", 0x920C, 0xFE0F, F::Rd, 1},
    {Op::StoreXInc, "store", 0x920D, 0xFE0F, F::Rd, 1},
    {Op::StoreXDec, "store", 0x920E, 0xFE0F, F::Rd, 1},
    {Op::StoreY, "store", 0x8208, 0xFE0F, F::Rd, 1},
    {Op::StoreYInc, "store", 0x9209, 0xFE0F, F::Rd, 1},
    {Op::StoreYDec, "store", 0x920A, 0xFE0F, F::Rd, 1},
    {Op::StoreYDisp, "store", 0x8208, 0xD208, F::DispRr, 1},
    {Op::StoreZ, "store", 0x8200, 0xFE0F, F::Rd, 1},
    {Op::StoreZInc, "store", 0x9201, 0xFE0F, F::Rd, 1},
    {Op::StoreZDec, "store", 0x9202, 0xFE0F, F::Rd, 1},
    {Op::StoreZDisp, "store", 0x8200, 0xD208, F::DispRr, 1},
    {Op::LoadProg, "loadp", 0x9004, 0xFE0F, F::Rd, 1},
    {Op::LoadProgInc, "loadp", 0x9005, 0xFE0F, F::Rd, 1},
    {Op::LoadProgExt, "loadpx", 0x9006, 0xFE0F, F::Rd, 1},
    {Op::LoadProgExtInc, "loadpx", 0x9007, 0xFE0F, F::Rd, 1},
    {Op::LoadProgR0, "loadp", 0x95C8, 0xFFFF, F::None, 1},
    {Op::LoadProgExtR0, "loadpx", 0x95D8, 0xFFFF, F::None, 1},
    {Op::StoreProg, "storep", 0x95E8, 0xFFFF, F::None, 1},
    {Op::Add, "add", 0x0C00, 0xFC00, F::RdRr, 1},
    {Op::AddCarry, "addc", 0x1C00, 0xFC00, F::RdRr, 1},
    {Op::Sub, "sub", 0x1800, 0xFC00, F::RdRr, 1},
    {Op::SubCarry, "subc", 0x0800, 0xFC00, F::RdRr, 1},
    {Op::Compare, "cmp", 0x1400, 0xFC00, F::RdRr, 1},
    {Op::CompareCarry, "cmpc", 0x0400, 0xFC00, F::RdRr, 1},
    {Op::SubK, "subk", 0x5000, 0xF000, F::RdHiK, 1},
    {Op::SubKCarry, "subck", 0x4000, 0xF000, F::RdHiK, 1},
    {Op::CompareK, "cmpk", 0x3000, 0xF000, F::RdHiK, 1},
    {Op::BranchSet, "brset", 0xF000, 0xFC00, F::Branch, 1},
    {Op::BranchClear, "brclr", 0xF400, 0xFC00, F::Branch, 1},
    {Op::StatusSet, "sset", 0x9408, 0xFF8F, F::StatusBit, 1},
    {Op::StatusClear, "sclr", 0x9488, 0xFF8F, F::StatusBit, 1},
    {Op::IoBitSet, "ioset", 0x9A00, 0xFF00, F::IoBit, 1},
    {Op::IoBitClear, "ioclr", 0x9800, 0xFF00, F::IoBit, 1},
    {Op::SkipIoSet, "skipioset", 0x9B00, 0xFF00, F::IoBit, 1},
    {Op::SkipIoClear, "skipioclr", 0x9900, 0xFF00, F::IoBit, 1},
    {Op::SkipRegSet, "skipset", 0xFE00, 0xFE08, F::RdBit, 1},
    {Op::SkipRegClear, "skipclr", 0xFC00, 0xFE08, F::RdBit, 1},
    {Op::JumpZ, "jumpz", 0x9409, 0xFFFF, F::None, 1},
    {Op::CallZ, "callz", 0x9509, 0xFFFF, F::None, 1},
    {Op::JumpZExt, "jumpzx", 0x9419, 0xFFFF, F::None, 1},
    {Op::CallZExt, "callzx", 0x9519, 0xFFFF, F::None, 1},
    {Op::Jump, "jump", 0x940C, 0xFFFF, F::Absolute, 2},
    {Op::Call, "call", 0x940E, 0xFFFF, F::Absolute, 2},
    {Op::RelJump, "rjump", 0xC000, 0xF000, F::Relative, 1},
    {Op::RelCall, "rcall", 0xD000, 0xF000, F::Relative, 1},
    {Op::Return, "return", 0x9508, 0xFFFF, F::None, 1},
    {Op::ReturnInterrupt, "ireturn", 0x9518, 0xFFFF, F::None, 1},
}};

// info() indexes kOps by the numeric value of the Op, so row i must describe operation i. A row
// forgotten at the end is caught as well: it would be value-initialised with op 0, which doesn't
// match its index.
constexpr bool rowsInOrder() {
  for (std::size_t i = 0; i < kOps.size(); ++i)
    if (static_cast<std::size_t>(kOps[i].op) != i) return false;
  return true;
}
static_assert(rowsInOrder(), "operation rows must follow the Op order");

// The arguments are passed as long long, so a pattern may use only ll conversions, and at most two
// of them. A pattern with one conversion leaves b unused.
std::string fmt(const char* pattern, long long a, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// The front end catches EncodeError in its second pass and attaches the line of the statement.
[[noreturn]] void fail(const std::string& message) { throw EncodeError(message); }

// The range test runs on the full 64-bit value, before the narrowing cast, so a huge or negative
// number can't wrap into a valid register. Both limits are inclusive.
unsigned reg(int64_t r, int lo, int hi, const char* what) {
  if (r < lo || r > hi)
    fail(std::string(what) + fmt(" must be r%lld-r%lld, got ", lo, hi) +
         (r >= 0 && r < 100 ? fmt("r%lld", r) : fmt("%lld", r)));
  return static_cast<unsigned>(r);
}

// Names a pair by its lower register. The range is tested first, then the parity: with lo = 24,
// r25 passes the range test but fails as odd.
unsigned pairReg(int64_t r, int lo, const char* what) {
  reg(r, lo, 31, what);
  if (r % 2 != 0) fail(std::string(what) + fmt(" must be an even register, got r%lld", r));
  return static_cast<unsigned>(r);
}

// Checks an unsigned field with inclusive limits before narrowing to unsigned. Callers can shift
// the result into place without masking it again.
unsigned field(int64_t v, int64_t lo, int64_t hi, const char* what) {
  if (v < lo || v > hi) {
    if (hi > 9)  // address-like fields read best in hexadecimal
      fail(std::string(what) + (v < 0 ? fmt(" %lld", v) : fmt(" 0x%llX", v)) +
           fmt(" out of range 0x%llX-", lo) + fmt("0x%llX", hi));
    fail(std::string(what) + fmt(" %lld out of range ", v) + fmt("%lld-%lld", lo, hi));
  }
  return static_cast<unsigned>(v);
}

// 8-bit immediates: 0..255, or -128..-1 as their two's complement.
unsigned imm8(int64_t k) {
  if (k < -128 || k > 255) fail(fmt("immediate %lld out of range -128-255", k));
  // The mask folds both notations together: -1 and 255 both give 0xFF, and -128 gives 0x80.
  return static_cast<unsigned>(k) & 0xFF;
}

// The source register is split: its low four bits stay in bits 0-3 and its top bit moves to bit 9.
// Register 17 (0x11) becomes 0x201.
unsigned rrField(unsigned r) { return ((r & 0x10) << 5) | (r & 0x0F); }
// Bits 4-5 of the I/O address go to bits 9-10, leaving bits 4-8 free for the register. Address
// 0x35 becomes 0x605.
unsigned ioField(unsigned a) { return ((a & 0x30) << 5) | (a & 0x0F); }
// The high nibble moves to bits 8-11, around the register field in bits 4-7. 0xA5 becomes 0xA05.
unsigned kField(unsigned k) { return ((k & 0xF0) << 4) | (k & 0x0F); }
// The six displacement bits are scattered over three places: bit 5 goes to bit 13, bits 3-4 to
// bits 10-11, and bits 0-2 stay. For 43 (0x2B) that is 0x2000 | 0x400 | 3 = 0x2403.
unsigned dispField(unsigned q) { return ((q & 0x20) << 8) | ((q & 0x18) << 7) | (q & 0x07); }

// Reach is half the span of the signed field, so 64 allows offsets -64 to 63. A negative offset
// comes back as a wrapped unsigned value, and the caller must mask it to the field width.
unsigned offset(int64_t target, int64_t address, int64_t reach, const char* what) {
  field(target, 0, 0xFFFF, (std::string(what) + " target address").c_str());
  int64_t off = relativeOffset(target, address);
  if (off < -reach || off > reach - 1)
    fail(std::string(what) + fmt(" target out of reach: offset %lld, allowed ", off) +
         fmt("%lld-%lld", -reach, reach - 1));
  return static_cast<unsigned>(off);
}

}  // namespace

// Throws std::out_of_range for a value outside the table, Op::Count_ included.
const OpInfo& info(Op op) { return kOps.at(static_cast<std::size_t>(op)); }

// Counts from the word after a one-word instruction: a jump to itself is -1, and a jump to the
// next word is 0.
int64_t relativeOffset(int64_t target, int64_t address) { return target - (address + 1); }

// Operands a and b come in the order of the row's form, so for a store the address or displacement
// is a and the register is b. The address parameter matters only to the Branch and Relative forms.
Encoding encode(Op op, int64_t a, int64_t b, int64_t address) {
  const OpInfo& row = info(op);
  // The operand bits of row.value are zero, so each case can simply OR its fields in.
  unsigned w = row.value;
  Encoding e;
  e.count = row.words;
  switch (row.form) {
    case F::None:
      break;
    case F::RdRr:
      // For add r17, r18 this is 0x0C00 | 0x110 | 0x202 = 0x0F12.
      w |= reg(a, 0, 31, "Rd") << 4 | rrField(reg(b, 0, 31, "Rr"));
      break;
    case F::Rd:
      w |= reg(a, 0, 31, "register") << 4;
      break;
    case F::RdHiK:
      // Four bits hold the register, so it is stored minus 16 and r0-r15 are refused. loadk r20,
      // 0xA5 gives 0xE000 | 0x40 | 0xA05 = 0xEA45.
      w |= (reg(a, 16, 31, "Rd") - 16) << 4 | kField(imm8(b));
      break;
    case F::PairK6:
      // Pairs 24, 26, 28 and 30 become 0-3 in bits 4-5. The immediate fills the bits around them:
      // addw r26, 0x2B gives 0x9600 | 0x10 | 0x8B = 0x969B.
      w |= (pairReg(a, 24, "register pair") - 24) / 2 << 4;
      w |= [&] {
        unsigned k = field(b, 0, 63, "immediate");
        return ((k & 0x30) << 2) | (k & 0x0F);
      }();
      break;
    case F::RdHiRrHi:
      w |= (reg(a, 16, 31, "Rd") - 16) << 4 | (reg(b, 16, 31, "Rr") - 16);
      break;
    case F::RdMidRrMid:
      // Three-bit register fields, which is why only r16-r23 are accepted.
      w |= (reg(a, 16, 23, "Rd") - 16) << 4 | (reg(b, 16, 23, "Rr") - 16);
      break;
    case F::PairPair:
      // Pairs are stored halved, so r2 and r30 become 1 and 15 and the word is 0x011F.
      w |= pairReg(a, 0, "Rd") / 2 << 4 | pairReg(b, 0, "Rr") / 2;
      break;
    case F::RdBit:
      w |= reg(a, 0, 31, "register") << 4 | field(b, 0, 7, "bit");
      break;
    case F::RdIo:
      w |= reg(a, 0, 31, "Rd") << 4 | ioField(field(b, 0, 0x3F, "I/O register"));
      break;
    case F::IoRr:
      w |= ioField(field(a, 0, 0x3F, "I/O register")) | reg(b, 0, 31, "Rr") << 4;
      break;
    case F::IoBit:
      // The I/O address has five bits here, against six in ioread and iowrite, so addresses above
      // 0x1F are refused.
      w |= field(a, 0, 0x1F, "I/O register") << 3 | field(b, 0, 7, "bit");
      break;
    case F::StatusBit:
      w |= field(a, 0, 7, "status bit") << 4;
      break;
    case F::Branch:
      // The mask cuts the wrapped offset to seven bits. A branch to itself has offset -1, stored
      // as 0x7F in bits 3-9.
      w |= field(a, 0, 7, "status bit") | (offset(b, address, 64, "branch") & 0x7F) << 3;
      break;
    case F::Relative:
      w |= offset(a, address, 2048, "relative") & 0xFFF;
      break;
    case F::Absolute:
      // The whole target sits in the second word; the first is the fixed value from the row.
      e.word[1] = static_cast<uint16_t>(field(a, 0, 0xFFFF, "target address"));
      break;
    case F::RdAddr:
      w |= reg(a, 0, 31, "Rd") << 4;
      e.word[1] = static_cast<uint16_t>(field(b, 0, 0xFFFF, "data address"));
      break;
    case F::AddrRr:
      e.word[1] = static_cast<uint16_t>(field(a, 0, 0xFFFF, "data address"));
      w |= reg(b, 0, 31, "Rr") << 4;
      break;
    case F::RdDisp:
      // Displacement 0 is refused here. The front end switches to the plain pointer operation
      // before it calls encode().
      w |= reg(a, 0, 31, "Rd") << 4 | dispField(field(b, 1, 63, "displacement"));
      break;
    case F::DispRr:
      w |= dispField(field(a, 1, 63, "displacement")) | reg(b, 0, 31, "Rr") << 4;
      break;
  }
  e.word[0] = static_cast<uint16_t>(w);
  return e;
}

}  // namespace tisk_asm
