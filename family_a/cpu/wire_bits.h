// Bit access shared by the CPU's wiring: a bit of a wide decode word or of a narrow value, and the
// run-control states of the on-chip debug that the core's wiring tests.
#pragma once

#include <cstdint>

namespace kelto_a::cpu::wires {

constexpr unsigned kRunStateHalted = 4, kRunStateRelease = 7;

inline bool dbit(const uint32_t* d, unsigned n) { return (d[n >> 5] >> (n & 31)) & 1u; }
inline bool xbit(uint32_t x, unsigned n) { return (x >> n) & 1u; }

// Words that open a two-word instruction: the direct load and store and the absolute jump and call.
constexpr bool is_two_word(uint16_t w) {
  return (w & 0xFE0F) == 0x9000 || (w & 0xFE0F) == 0x9200 || (w & 0xFE0C) == 0x940C;
}

}  // namespace kelto_a::cpu::wires
