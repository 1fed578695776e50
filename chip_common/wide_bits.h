// Bit-field access for the signal stores: storage classes by width and fields of wide values
// (arrays of 32-bit words, word 0 = bits 31..0) that may straddle word boundaries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace chip {

// Storage class of a signal of W bits: 1-8 uint8_t, 9-16 uint16_t, 17-32 uint32_t, 33-64 uint64_t.
// Wider signals are arrays of wide_words<W> 32-bit words.
template <unsigned W>
using store_t = std::conditional_t<
    (W <= 8), uint8_t,
    std::conditional_t<(W <= 16), uint16_t, std::conditional_t<(W <= 32), uint32_t, uint64_t>>>;

template <unsigned W>
inline constexpr unsigned wide_words = (W + 31) / 32;

// Mask of the low w bits (w from 0 to 64).
constexpr uint64_t mask64(unsigned w) { return w >= 64 ? ~uint64_t{0} : ((uint64_t{1} << w) - 1); }
constexpr uint32_t mask32(unsigned w) { return w >= 32 ? ~uint32_t{0} : ((uint32_t{1} << w) - 1); }

// Mask of a signal of W bits in its storage class.
template <unsigned W>
constexpr store_t<W> mask_of() {
  static_assert(W >= 1 && W <= 64, "narrow signals only");
  return static_cast<store_t<W>>(mask64(W));
}

// Field of `width` bits (1..64) starting at bit `lsb` of a wide value.
inline uint64_t get_field(const uint32_t* words, unsigned lsb, unsigned width) {
  const unsigned w = lsb >> 5, sh = lsb & 31;
  uint64_t v = words[w] >> sh;
  unsigned got = 32 - sh;
  if (got < width) {
    v |= uint64_t{words[w + 1]} << got;
    got += 32;
    if (got < width) v |= uint64_t{words[w + 2]} << got;
  }
  return v & mask64(width);
}

// Writes the low `width` bits of `value` into the field; other bits are unchanged. A field of at
// most 64 bits spans at most three words; only the words it spans are read and written.
inline void set_field(uint32_t* words, unsigned lsb, unsigned width, uint64_t value) {
  if (width == 0) return;
  const uint64_t field = mask64(width);
  value &= field;
  const unsigned w = lsb >> 5, sh = lsb & 31, end = sh + width;
  // The field's bits in the first 64 bits of the words from w (those above bit 63 drop out here).
  const uint64_t low_mask = field << sh, low = value << sh;
  words[w] = (words[w] & ~static_cast<uint32_t>(low_mask)) | static_cast<uint32_t>(low);
  if (end > 32) {
    words[w + 1] = (words[w + 1] & ~static_cast<uint32_t>(low_mask >> 32)) | static_cast<uint32_t>(low >> 32);
    if (end > 64) {  // sh > 0 here: the field's top end - 64 bits go to the third word
      const uint32_t top_mask = mask32(end - 64);
      words[w + 2] = (words[w + 2] & ~top_mask) | (static_cast<uint32_t>(value >> (64 - sh)) & top_mask);
    }
  }
}

inline bool get_bit(const uint32_t* words, unsigned bit) { return (words[bit >> 5] >> (bit & 31)) & 1u; }
inline void set_bit(uint32_t* words, unsigned bit, bool v) {
  const uint32_t m = uint32_t{1} << (bit & 31);
  words[bit >> 5] = v ? (words[bit >> 5] | m) : (words[bit >> 5] & ~m);
}

// Clears the bits above `width` in the top word of a wide value of `width` bits.
inline void clean_top(uint32_t* words, unsigned width) {
  if (width & 31) words[(width - 1) >> 5] &= mask32(width & 31);
}

}  // namespace chip
