// Bit maps of runs of one-bit nets held in bytes: bit k of the map is bit 0 of byte k of the run,
// formed 16 bytes at a time (the clock controller's run, whose edges the pass tests by their bits).
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelto_b::run_bits {

// The words of the map of a run of N nets.
template <size_t N>
inline constexpr size_t kWords = ((N + 15) / 16 + 3) / 4;

// The map of the N bytes at `p`. The bytes must be readable up to the next multiple of 16; the bits
// of the bytes read past the run are cleared.
template <size_t N>
inline void form(const uint8_t* p, uint64_t (&out)[kWords<N>]) {
  constexpr size_t kChunks = (N + 15) / 16;
  for (size_t w = 0; w < kWords<N>; ++w) out[w] = 0;
  for (size_t c = 0; c < kChunks; ++c) {
#if defined(__SSE2__)
    // Bit 0 of each byte to its bit 7 (a 16-bit shift carries no other bit there), then one bit per
    // byte.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * c));
    const uint64_t m = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(a, 7)));
#else
    uint64_t m = 0;
    for (unsigned k = 0; k < 16; ++k) m |= static_cast<uint64_t>(p[16 * c + k] & 1u) << k;
#endif
    out[c / 4] |= m << (16 * (c % 4));
  }
  if constexpr (N % 64 != 0) out[kWords<N> - 1] &= (uint64_t{1} << (N % 64)) - 1;
}

}  // namespace kelto_b::run_bits
