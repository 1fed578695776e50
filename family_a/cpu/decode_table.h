// Instruction decode of the CPU: the one-hot class word that the fetch/decode block forms from the
// instruction register. Each row matches the words w with (w & mask) == value (and, for the
// displacement forms, a non-zero displacement) and sets its bits of the 76-bit class word; the rows
// do not overlap, and a word that no row matches is a no-operation.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

namespace kelto_a::cpu {

// Bits of the class word. Classes name one instruction group; the attribute bits (53..63, 71..73)
// qualify the memory classes and the register-result, immediate and two-word forms.
namespace dec {
// These numbers are positions in the class word and also the indexes that the execute, fetch and
// data-address code tests, so renumbering one moves its bit for both sides together. Several bits
// may be set at once: 0x9005 sets kProgLoadInc, kPostInc, kLoad, kModZ and kPtrZ. No row sets
// kUnused39 or kUnused40, though the data-address code tests both.
constexpr unsigned kAddPairImm = 0, kAndReg = 1, kAndImm = 2, kShiftRightArith = 3, kBitLoadT = 4,
                   kBreak = 5, kBitStoreT = 6, kComplement = 7, kCompareSkipEq = 8, kDecrement = 9,
                   kXor = 10, kFracMulU = 11, kFracMulS = 12, kFracMulSU = 13, kIoRead = 14,
                   kIncrement = 15, kLoadImm = 16, kLoadDirect = 17, kLoadX = 18, kLoadY = 19,
                   kLoadZ = 20, kProgLoad = 21, kProgLoadInc = 22, kProgLoadR0 = 23,
                   kShiftRight = 24, kCopy = 25, kCopyPair = 26, kMulU = 27, kMulS = 28,
                   kMulSU = 29, kNegate = 30, kOrReg = 31, kOrImm = 32, kIoWrite = 33, kPop = 34,
                   kPush = 35, kRotateRight = 36, kSubPairImm = 37, kSleep = 38, kUnused39 = 39,
                   kUnused40 = 40, kStoreDirect = 41, kStoreX = 42, kStoreY = 43, kStoreZ = 44,
                   kSwap = 45, kWatchdogReset = 46, kAdd = 47, kBranch = 48, kSregBit = 49,
                   kIoBitSetClear = 50, kIndirectExt = 51, kIndirect = 52, kPreDec = 53,
                   kPostInc = 54, kDisplacement = 55, kLoad = 56, kStore = 57, kModX = 58,
                   kModY = 59, kModZ = 60, kPtrX = 61, kPtrY = 62, kPtrZ = 63, kJumpAbs = 64,
                   kReturn = 65, kJumpRel = 66, kSkipIoBit = 67, kSkipRegBit = 68, kSubImm = 69,
                   kSubReg = 70, kResultToRd = 71, kImmediate = 72, kTwoWord = 73;
}  // namespace dec

// The class word as three 32-bit words (bits 0-31, 32-63, 64-75).
using ClassWord = std::array<uint32_t, 3>;

// Which displacements a row accepts: any, or only a non-zero one.
enum class Disp : uint8_t { kAny, kNonZero };

// One pattern of the decoder. Adding a row means checking it against the others, because the table
// relies on each word matching at most one row and nothing here enforces that.
struct DecodeRow {
  // Must have no bit set outside mask; otherwise the comparison in row_matches can never succeed
  // and the row is dead.
  uint16_t value;
  // A clear bit marks an operand or variant bit that the row ignores. Users of the class word read
  // such bits from the instruction itself: the return row leaves bit 4 open, and the execute code
  // tests it to recognise a return from interrupt.
  uint16_t mask;
  // Needed because the displacement bits are scattered over the word, and a mask and value alone
  // cannot express "not all zero".
  Disp disp;
  ClassWord bits;
};

// Packs a list of bit numbers into the three words at compile time. Numbers must stay below 96,
// the capacity of the array; a repeated number does no harm because the bits are ORed.
constexpr ClassWord class_bits(std::initializer_list<unsigned> list) {
  ClassWord w{};
  // The upper part of the number picks the word and the low five bits the position in it: kPostInc
  // = 54 goes to word 1, bit 22, and kImmediate = 72 to word 2, bit 8.
  for (unsigned b : list) w[b >> 5] |= 1u << (b & 31);
  return w;
}

// Displacement q = {w13, w11, w10, w2, w1, w0} of a load or store.
constexpr uint8_t displacement(uint16_t w) {
  // Each shift moves one group to its final place before masking: w13 to bit 5, w11 and w10 to
  // bits 4 and 3, while the low three bits stay. For 0xAC0F this gives 0x20 | 0x18 | 7 = 63.
  return static_cast<uint8_t>((w >> 8 & 0x20) | (w >> 7 & 0x18) | (w & 7));
}

using namespace dec;
// Rows that share a class differ in their attribute bits: 0x3000 and 0x4000 both set kSubImm, but
// only the second sets kResultToRd. Both indirect rows set kIndirect, so the fetch control can
// test that bit alone. The plain kLoadY, kLoadZ, kStoreY and kStoreZ rows take the
// zero-displacement words that the kNonZero rows at the end refuse.
inline constexpr DecodeRow kDecodeRows[] = {
    {0x9600, 0xFF00, Disp::kAny, class_bits({kAddPairImm})},
    {0x2000, 0xFC00, Disp::kAny, class_bits({kAndReg, kResultToRd})},
    {0x7000, 0xF000, Disp::kAny, class_bits({kAndImm, kResultToRd, kImmediate})},
    {0x9405, 0xFE0F, Disp::kAny, class_bits({kShiftRightArith, kResultToRd})},
    {0xF800, 0xFE00, Disp::kAny, class_bits({kBitLoadT, kResultToRd})},
    {0x9598, 0xFFFF, Disp::kAny, class_bits({kBreak})},
    {0xFA00, 0xFE00, Disp::kAny, class_bits({kBitStoreT})},
    {0x9400, 0xFE0F, Disp::kAny, class_bits({kComplement, kResultToRd})},
    {0x1000, 0xFC00, Disp::kAny, class_bits({kCompareSkipEq})},
    {0x940A, 0xFE0F, Disp::kAny, class_bits({kDecrement, kResultToRd})},
    {0x2400, 0xFC00, Disp::kAny, class_bits({kXor, kResultToRd})},
    {0x0308, 0xFF88, Disp::kAny, class_bits({kFracMulU})},
    {0x0380, 0xFF88, Disp::kAny, class_bits({kFracMulS})},
    {0x0388, 0xFF88, Disp::kAny, class_bits({kFracMulSU})},
    {0xB000, 0xF800, Disp::kAny, class_bits({kIoRead})},
    {0x9403, 0xFE0F, Disp::kAny, class_bits({kIncrement, kResultToRd})},
    {0xE000, 0xF000, Disp::kAny, class_bits({kLoadImm, kImmediate})},
    {0x9000, 0xFE0F, Disp::kAny, class_bits({kLoadDirect, kTwoWord})},
    {0x900C, 0xFE0F, Disp::kAny, class_bits({kLoadX, kLoad, kPtrX})},
    {0x8008, 0xFE0F, Disp::kAny, class_bits({kLoadY, kLoad, kPtrY})},
    {0x9004, 0xFE0D, Disp::kAny, class_bits({kLoadZ, kProgLoad, kLoad, kPtrZ})},
    {0x95C8, 0xFFEF, Disp::kAny, class_bits({kLoadZ, kProgLoadR0, kLoad, kPtrZ})},
    {0x8000, 0xFE0F, Disp::kAny, class_bits({kLoadZ, kLoad, kPtrZ})},
    {0x9005, 0xFE0D, Disp::kAny, class_bits({kProgLoadInc, kPostInc, kLoad, kModZ, kPtrZ})},
    {0x9406, 0xFE0F, Disp::kAny, class_bits({kShiftRight, kResultToRd})},
    {0x2C00, 0xFC00, Disp::kAny, class_bits({kCopy, kResultToRd})},
    {0x0100, 0xFF00, Disp::kAny, class_bits({kCopyPair, kResultToRd})},
    {0x9C00, 0xFC00, Disp::kAny, class_bits({kMulU})},
    {0x0200, 0xFF00, Disp::kAny, class_bits({kMulS})},
    {0x0300, 0xFF88, Disp::kAny, class_bits({kMulSU})},
    {0x9401, 0xFE0F, Disp::kAny, class_bits({kNegate, kResultToRd})},
    {0x2800, 0xFC00, Disp::kAny, class_bits({kOrReg, kResultToRd})},
    {0x6000, 0xF000, Disp::kAny, class_bits({kOrImm, kResultToRd, kImmediate})},
    {0xB800, 0xF800, Disp::kAny, class_bits({kIoWrite})},
    {0x900F, 0xFE0F, Disp::kAny, class_bits({kPop})},
    {0x920F, 0xFE0F, Disp::kAny, class_bits({kPush})},
    {0x9407, 0xFE0F, Disp::kAny, class_bits({kRotateRight, kResultToRd})},
    {0x9700, 0xFF00, Disp::kAny, class_bits({kSubPairImm})},
    {0x9588, 0xFFFF, Disp::kAny, class_bits({kSleep})},
    {0x9200, 0xFE0F, Disp::kAny, class_bits({kStoreDirect, kTwoWord})},
    {0x920C, 0xFE0F, Disp::kAny, class_bits({kStoreX, kStore, kPtrX})},
    {0x8208, 0xFE0F, Disp::kAny, class_bits({kStoreY, kStore, kPtrY})},
    {0x8200, 0xFE0F, Disp::kAny, class_bits({kStoreZ, kStore, kPtrZ})},
    {0x9402, 0xFE0F, Disp::kAny, class_bits({kSwap, kResultToRd})},
    {0x95A8, 0xFFFF, Disp::kAny, class_bits({kWatchdogReset})},
    {0x0C00, 0xEC00, Disp::kAny, class_bits({kAdd, kResultToRd})},
    {0xF000, 0xF800, Disp::kAny, class_bits({kBranch})},
    {0x9408, 0xFF0F, Disp::kAny, class_bits({kSregBit})},
    {0x9800, 0xFD00, Disp::kAny, class_bits({kIoBitSetClear})},
    {0x9419, 0xFE1F, Disp::kAny, class_bits({kIndirectExt, kIndirect})},
    {0x9409, 0xFE1F, Disp::kAny, class_bits({kIndirect})},
    {0x900E, 0xFE0F, Disp::kAny, class_bits({kPreDec, kLoad, kModX, kPtrX})},
    {0x900A, 0xFE0F, Disp::kAny, class_bits({kPreDec, kLoad, kModY, kPtrY})},
    {0x9002, 0xFE0F, Disp::kAny, class_bits({kPreDec, kLoad, kModZ, kPtrZ})},
    {0x920E, 0xFE0F, Disp::kAny, class_bits({kPreDec, kStore, kModX, kPtrX})},
    {0x920A, 0xFE0F, Disp::kAny, class_bits({kPreDec, kStore, kModY, kPtrY})},
    {0x9202, 0xFE0F, Disp::kAny, class_bits({kPreDec, kStore, kModZ, kPtrZ})},
    {0x900D, 0xFE0F, Disp::kAny, class_bits({kPostInc, kLoad, kModX, kPtrX})},
    {0x9009, 0xFE0F, Disp::kAny, class_bits({kPostInc, kLoad, kModY, kPtrY})},
    {0x9001, 0xFE0F, Disp::kAny, class_bits({kPostInc, kLoad, kModZ, kPtrZ})},
    {0x920D, 0xFE0F, Disp::kAny, class_bits({kPostInc, kStore, kModX, kPtrX})},
    {0x9209, 0xFE0F, Disp::kAny, class_bits({kPostInc, kStore, kModY, kPtrY})},
    {0x9201, 0xFE0F, Disp::kAny, class_bits({kPostInc, kStore, kModZ, kPtrZ})},
    {0x8008, 0xD208, Disp::kNonZero, class_bits({kDisplacement, kLoad, kPtrY})},
    {0x8000, 0xD208, Disp::kNonZero, class_bits({kDisplacement, kLoad, kPtrZ})},
    {0x8208, 0xD208, Disp::kNonZero, class_bits({kDisplacement, kStore, kPtrY})},
    {0x8200, 0xD208, Disp::kNonZero, class_bits({kDisplacement, kStore, kPtrZ})},
    {0x940C, 0xFE0C, Disp::kAny, class_bits({kJumpAbs, kTwoWord})},
    {0x9508, 0xFF8F, Disp::kAny, class_bits({kReturn})},
    {0xC000, 0xE000, Disp::kAny, class_bits({kJumpRel})},
    {0x9900, 0xFD00, Disp::kAny, class_bits({kSkipIoBit})},
    {0xFC00, 0xFC00, Disp::kAny, class_bits({kSkipRegBit})},
    {0x4000, 0xE000, Disp::kAny, class_bits({kSubImm, kResultToRd, kImmediate})},
    {0x3000, 0xF000, Disp::kAny, class_bits({kSubImm, kImmediate})},
    {0x0400, 0xEC00, Disp::kAny, class_bits({kSubReg})},
    {0x0800, 0xEC00, Disp::kAny, class_bits({kSubReg, kResultToRd})},
};
inline constexpr unsigned kDecodeRowCount = sizeof(kDecodeRows) / sizeof(kDecodeRows[0]);
// Adding or removing a row stops the build until this number is changed too. The row index is held
// in one byte with 0xFF reserved for kNoRow, so the table can grow to 255 rows at most.
static_assert(kDecodeRowCount == 76, "one row per instruction group");

// The displacement test is what separates otherwise overlapping rows. 0x8008 passes mask 0xD208 of
// the kDisplacement row with value 0x8008, but its displacement is 0, so that row refuses it and
// the kLoadY row matches. 0x8009 has displacement 1 and goes the other way.
constexpr bool row_matches(const DecodeRow& r, uint16_t w) {
  return (w & r.mask) == r.value && (r.disp == Disp::kAny || displacement(w) != 0);
}

// Row index of every word, kNoRow for the no-operation words; built once.
inline constexpr uint8_t kNoRow = 0xFF;
// With an entry for each 16-bit value, an instruction word can index the array directly without a
// range check, and decoding costs one lookup instead of a scan of the rows.
const std::array<uint8_t, 65536>& decode_index();

// The class word of w (all zero for a no-operation word).
inline const ClassWord& decode_word(uint16_t w) {
  // Static because the function returns a reference: both this word and the table rows outlive the
  // call.
  static constexpr ClassWord kNone{};
  const uint8_t row = decode_index()[w];
  // The kNoRow test has to come before the row access, since index 255 lies beyond the end of the
  // table.
  return row == kNoRow ? kNone : kDecodeRows[row].bits;
}

}  // namespace kelto_a::cpu
