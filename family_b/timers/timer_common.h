// What the timer modules share: the count tick that a clock-select field picks from a prescaler's
// tap vector or the external clock edges.
#pragma once

#include <cstdint>

namespace kelto_b::timers {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

// Synchronous timers: select 1..5 take taps 0, 3, 6, 8, 10 (divide by 1, 8, 64, 256, 1024); 6 and
// 7 the falling and the rising edge of the external clock pin.
inline uint8_t sync_tick(unsigned select, unsigned taps, unsigned ext_edges) {
  constexpr uint8_t kTap[8] = {0, 0, 3, 6, 8, 10, 0, 0};
  switch (select & 7u) {
    case 0: return 0;
    case 6: return bit(ext_edges, 0);
    case 7: return bit(ext_edges, 1);
    default: return bit(taps, kTap[select & 7u]);
  }
}

}  // namespace kelto_b::timers
