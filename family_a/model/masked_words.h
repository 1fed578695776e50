// Store bytes gathered as 8-aligned words with a byte mask each, for the compares of the
// oscillator-edge evaluation that test a set of fields a word at a time. Built when compiling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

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

namespace kelto_a {

// The same words paired into 16-byte chunks (the words at 16k and 16k + 8 in one chunk at 16k), for
// the compares that test them a chunk at a time: one vector load, difference, mask and gather per
// chunk, where a word took as many for half the bytes. Offsets are store offsets; a buffer compared
// so must reach to a multiple of 16 past each chunk (the store and the kept copy of it do).
template <unsigned kCap>
struct MaskedChunks {
  unsigned n = 0;
  uint32_t at[kCap] = {};  // 16-aligned offsets, in order
  uint64_t lo[kCap] = {}, hi[kCap] = {};
  bool over = false;  // more chunks than kCap
};
template <unsigned kCap>
constexpr MaskedChunks<kCap> masked_chunks(const uint32_t* at, const uint64_t* mask, unsigned words) {
  MaskedChunks<kCap> c{};
  for (unsigned i = 0; i < words; ++i) {
    const uint32_t chunk = at[i] / 16 * 16;
    if (c.n == 0 || c.at[c.n - 1] != chunk) {
      if (c.n == kCap) {
        c.over = true;
        return c;
      }
      c.at[c.n++] = chunk;
    }
    (at[i] == chunk ? c.lo : c.hi)[c.n - 1] |= mask[i];
  }
  return c;
}

using Chunk16 = uint64_t __attribute__((vector_size(16)));
inline Chunk16 load_chunk(const uint8_t* at) {
  Chunk16 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}
// The masked bytes of the chunks C (a MaskedChunks known when compiling) differ between a and b.
template <const auto& C, size_t... I>
bool masked_chunks_differ([[maybe_unused]] const uint8_t* a, [[maybe_unused]] const uint8_t* b,
                          std::index_sequence<I...>) {
  Chunk16 diff = {0, 0};
  ((diff |= (load_chunk(a + C.at[I]) ^ load_chunk(b + C.at[I])) & Chunk16{C.lo[I], C.hi[I]}), ...);
  return (diff[0] | diff[1]) != 0;
}

}  // namespace kelto_a
