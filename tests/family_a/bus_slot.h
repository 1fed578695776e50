// An access of the data bus as one register block sees it in its slot of the peripheral bus word:
// master code, qualifier bits 2 and 6, select, write strobe, data and address.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "chip_common/wide_bits.h"

namespace kelto_a::bus_slot {

struct Write {
  uint16_t addr;
  uint8_t data;
  uint8_t code = 0;  // bus master: 0 the CPU, 2 the debug port
  bool q2 = false, q6 = false;
};

// Clears every slot, then places a write of `block`.
template <std::size_t N>
void put(uint32_t (&words)[N], unsigned block, const Write& w) {
  constexpr unsigned kSlotBits = 31;
  std::fill(std::begin(words), std::end(words), 0u);
  const uint32_t slot = uint32_t{w.code & 3u} | uint32_t{w.q2} << 2 | uint32_t{w.q6} << 6 | 1u << 8 |
                        1u << 9 | uint32_t{w.data} << 11 | uint32_t{w.addr & 0xFFFu} << 19;
  chip::set_field(words, kSlotBits * block, kSlotBits, slot);
}

}  // namespace kelto_a::bus_slot
