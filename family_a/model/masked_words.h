// Store bytes gathered as 8-aligned words with a byte mask each, for the compares of the
// oscillator-edge evaluation that test a set of fields a word at a time. Built when compiling.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelto_a {

// Adds byte `b` of the store to a list of `n` masked words kept in order of offset, at most `cap`
// of them. False, the list left as it was, when the byte needs one word more than `cap`.
constexpr bool add_masked_byte(uint32_t* at, uint64_t* mask, unsigned& n, unsigned cap, size_t b) {
  const uint32_t word = static_cast<uint32_t>(b / 8 * 8);
  unsigned i = 0;
  while (i < n && at[i] != word) ++i;
  if (i == n) {
    if (n == cap) return false;
    while (i > 0 && at[i - 1] > word) {
      at[i] = at[i - 1];
      mask[i] = mask[i - 1];
      --i;
    }
    at[i] = word;
    mask[i] = 0;
    ++n;
  }
  mask[i] |= uint64_t{0xFF} << (8 * (b % 8));
  return true;
}

}  // namespace kelto_a
