// The rest gate's test after an oscillator-edge pass (rest_gate.cpp).
#pragma once
#include <cstdint>
#include <cstring>

namespace kelto_a {

class Vsim_top;

// What an oscillator-edge pass may move of the group's outside inputs without falling back: the
// debug halt as the markers took it, the reset hold, the peripheral reset.
bool rest_holds_on_osc_edge(const Vsim_top& m);

// The bytes of two copies of the tested nets XORed together, ORed over [kFirst, kEnd) (word loads
// the compiler unrolls): 0 when they agree.
template <unsigned kFirst, unsigned kEnd>
inline uint64_t rest_nets_diff(const uint8_t* a, const uint8_t* b) {
  uint64_t diff = 0;
  unsigned i = kFirst;
  for (; i + 8 <= kEnd; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    diff |= x ^ y;
  }
  for (; i < kEnd; ++i) diff |= static_cast<uint64_t>(a[i] ^ b[i]);
  return diff;
}

}  // namespace kelto_a
