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

// Writes the low `width` bits of `value` into the field; other bits are unchanged.
inline void set_field(uint32_t* words, unsigned lsb, unsigned width, uint64_t value) {
  value &= mask64(width);
  unsigned w = lsb >> 5, sh = lsb & 31;
  unsigned done = 0;
  while (done < width) {
    const unsigned n = (32 - sh) < (width - done) ? (32 - sh) : (width - done);
    const uint32_t m = mask32(n) << sh;
    words[w] = (words[w] & ~m) | ((static_cast<uint32_t>(value >> done) << sh) & m);
    done += n;
    ++w;
    sh = 0;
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
