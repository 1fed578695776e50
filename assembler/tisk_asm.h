// The Tisk assembler: an encoder for every instruction form of the Tisk CPU and a text front end
// (labels, constants, data words, conditional blocks, marked words, listing) that both chip
// families' programs and tests use.
//
// Program addresses are word addresses. The encoder knows no chip: I/O operands are I/O numbers
// (what the instruction word holds), never data-space addresses, so one encoder serves both
// families whatever their I/O registers map to.
#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tisk_asm {

// ---------------------------------------------------------------------------------------------
// Encoder

// One operation per encoding form. Forms that differ only in one bit of the word (jump / call,
// with / without carry, set / clear) are separate operations.
enum class Op : uint8_t {
  AddPairK,      // add 6-bit immediate to register pair
  SubPairK,      // subtract 6-bit immediate from register pair
  And, AndK, Or, OrK, Xor,
  ShiftRightArith, ShiftRight, RotateRightCarry,
  TToBit,        // copy status bit T into a register bit
  BitToT,        // copy a register bit into status bit T
  Break, Sleep, WatchdogReset, Nop,
  Not, Negate, SwapNibbles, Inc, Dec,
  SkipEqual,     // compare, skip the next instruction if equal
  FracMulU, FracMulS, FracMulSU, MulU, MulS, MulSU,
  IoRead, IoWrite,
  LoadK,
  Copy, CopyPair,
  Push, Pop,
  // Data loads and stores. Direct forms are two words; the displacement forms take q = 1..63
  // (q = 0 is the plain pointer form).
  LoadDirect, StoreDirect,
  LoadX, LoadXInc, LoadXDec, LoadY, LoadYInc, LoadYDec, LoadYDisp, LoadZ, LoadZInc, LoadZDec, LoadZDisp,
  StoreX, StoreXInc, StoreXDec, StoreY, StoreYInc, StoreYDec, StoreYDisp, StoreZ, StoreZInc,
  StoreZDec, StoreZDisp,
  // Program-memory loads through Z (byte address); the extended forms take the high address bits
  // from the extension register. The R0 forms have no register field.
  LoadProg, LoadProgInc, LoadProgExt, LoadProgExtInc, LoadProgR0, LoadProgExtR0,
  StoreProg,     // store to program memory (self-programming; decoded by family B only)
  Add, AddCarry, Sub, SubCarry, Compare, CompareCarry,
  SubK, SubKCarry, CompareK,
  BranchSet, BranchClear,    // branch if status bit set / clear
  StatusSet, StatusClear,    // set / clear a status bit
  IoBitSet, IoBitClear,      // set / clear a bit of I/O register 0x00-0x1F
  SkipIoSet, SkipIoClear,    // skip if bit of I/O register 0x00-0x1F set / clear
  SkipRegSet, SkipRegClear,  // skip if register bit set / clear
  JumpZ, CallZ, JumpZExt, CallZExt,
  Jump, Call,                // absolute, two words
  RelJump, RelCall,
  Return, ReturnInterrupt,
  Count_
};

// Operand layout of an operation.
enum class Form : uint8_t {
  None,        // no operand
  RdRr,        // Rd 0-31, Rr 0-31
  Rd,          // Rd 0-31 (or Rr for push)
  RdHiK,       // Rd 16-31, K 8 bits
  PairK6,      // pair r24/r26/r28/r30, K 0-63
  RdHiRrHi,    // Rd 16-31, Rr 16-31
  RdMidRrMid,  // Rd 16-23, Rr 16-23
  PairPair,    // even Rd, even Rr
  RdBit,       // Rd 0-31, bit 0-7
  RdIo,        // Rd 0-31, I/O 0-0x3F
  IoRr,        // I/O 0-0x3F, Rr 0-31
  IoBit,       // I/O 0-0x1F, bit 0-7
  StatusBit,   // status bit 0-7
  Branch,      // status bit 0-7, target within -64..+63 of the next word
  Relative,    // target within -2048..+2047 of the next word
  Absolute,    // two words: the target word address 0-0xFFFF in the second word
  RdAddr,      // two words: Rd, data address 0-0xFFFF in the second word
  AddrRr,      // two words: data address, Rr
  RdDisp,      // Rd 0-31, displacement 1-63
  DispRr,      // displacement 1-63, Rr 0-31
};

struct OpInfo {
  Op op;
  const char* mnemonic;  // the front end's name (load / store forms share theirs)
  uint16_t value;        // the word with every operand field 0
  uint16_t mask;         // the bits that identify the form (operand fields excluded)
  Form form;
  uint8_t words;         // 1 or 2
};

// Every operation's row, indexed by Op.
const OpInfo& info(Op op);

// An operand out of range or a relative target out of reach.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Encoding {
  uint16_t word[2] = {0, 0};
  int count = 0;
};

// Offset that a relative jump or branch at word `address` holds to reach `target`: the CPU adds
// it to the address of the following word.
int64_t relativeOffset(int64_t target, int64_t address);

// Encodes one instruction at word `address` (used by the relative forms only). Operands a and b
// in the order the Form names them; registers as numbers 0-31; targets as word addresses.
// Throws EncodeError naming the operand when a value does not fit its field.
Encoding encode(Op op, int64_t a = 0, int64_t b = 0, int64_t address = 0);

// ---------------------------------------------------------------------------------------------
// Text front end

struct Options {
  // Build names and constants: `.if NAME` is taken when NAME is given and not 0; every entry is
  // also a constant in expressions.
  std::map<std::string, int64_t> defines;
  // Value of the words that `.org` skips.
  uint16_t gapFill = 0xFFFF;
};

struct Diagnostic {
  int line = 0;  // 1-based source line
  std::string message;
  std::string text() const;  // "line N: message"
};

class AssemblyError : public std::runtime_error {
 public:
  explicit AssemblyError(std::vector<Diagnostic> diagnostics);
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

 private:
  std::vector<Diagnostic> diagnostics_;
};

struct Program {
  // Words from address 0 to the last emitted one; `used` is 1 where the source placed a word,
  // `marked` 1 where that word lies in a `.mark` block.
  std::vector<uint16_t> words;
  std::vector<uint8_t> used;
  std::vector<uint8_t> marked;
  std::map<std::string, int64_t> labels;     // label -> word address
  std::map<std::string, int64_t> constants;  // `.equ` names and defines
  std::string listing;

  int64_t label(const std::string& name) const;  // throws std::out_of_range
  std::size_t markedCount() const;
  // The words as flash bytes, low byte first (byte address = 2 * word address).
  std::vector<uint8_t> bytes() const;
};

// Assembles a source text; throws AssemblyError carrying every error found (each with its line).
Program assemble(std::string_view source, const Options& options = {});
// The same without exceptions: answers false and fills `diagnostics` when the source has errors.
bool tryAssemble(std::string_view source, const Options& options, Program& program,
                 std::vector<Diagnostic>& diagnostics);

// Intel HEX text of the used words (data records of up to 16 bytes, end record). Throws
// std::length_error when a word lies above byte address 0xFFFF, which these records cannot reach.
std::string intelHex(const Program& program);

}  // namespace tisk_asm
