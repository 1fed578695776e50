// The clock-gating cell of the chip: an enable latch that is transparent while its source clock is
// low and holds while it is high, ANDed with the source. A change of the enable therefore takes
// effect only after the source falls, so a gated clock never shows a shortened pulse. While the
// debug port holds the chip in reset every enable is forced on.
#pragma once
#include <cstdint>

namespace kelto_a {

// Evaluates one cell: updates `latch` from `enable` OR `hold` while `source` is low and returns the
// gated clock.
inline uint8_t gate_clock(uint8_t source, uint8_t& latch, bool enable, uint8_t hold) {
  if (!(source & 1u)) latch = static_cast<uint8_t>((enable ? 1u : 0u) | (hold & 1u));
  return static_cast<uint8_t>(source & latch & 1u);
}

// A level latch without a source clock: follows `value` while `open`, else keeps its value.
inline void level_latch(uint8_t& latch, bool open, uint8_t value) {
  if (open) latch = value & 1u;
}

}  // namespace kelto_a
