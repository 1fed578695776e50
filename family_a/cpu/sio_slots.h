// The single-cycle I/O path's slot words as pure functions of the access word: the slot the
// address falls in, the write data of the access and each slot's word. The path forms every slot's
// word with them; the CPU's own register slot forms its word with them too, from the same inputs,
// so that it need not wait for the path (whose read responses it forms).
#pragma once

#include <cstdint>

namespace kelto_a::cpu::sio {

// I/O address ranges of the eight single-cycle slots (four-byte port views, the general-purpose
// registers and the CPU's own registers).
struct Range {
  uint16_t first, last;
};
constexpr Range kSlots[8] = {{0x000, 0x003}, {0x004, 0x007}, {0x008, 0x00B}, {0x00C, 0x00F},
                             {0x010, 0x013}, {0x014, 0x017}, {0x01C, 0x01F}, {0x030, 0x03F}};
constexpr unsigned kBlockLimit = 7;  // I/O-bus slots 0..7 are the same blocks

// Which slot the access word (`word`: address 30:19, write data 18:11, read 10, write 9, request 8)
// addresses (8: none), whether the I/O bus register's write of one of the same blocks holds it off
// (`io_write`: its read and write bits 10:9; `io_slot`: the slot it selects), and whether it is
// taken.
struct Select {
  unsigned hit;
  bool blocked, valid;
};
inline Select select(uint32_t word, uint32_t io_write, unsigned io_slot) {
  const bool blocked = io_slot <= kBlockLimit && (io_write >> 9 & 3u) != 0;
  const unsigned addr = word >> 19 & 0xFFFu;
  unsigned hit = 8;
  for (unsigned i = 0; i < 8; ++i)
    if (addr >= kSlots[i].first && addr <= kSlots[i].last) hit = i;
  return {hit, blocked, (word >> 8 & 1u) && !blocked && hit < 8};
}

// Whether the access is taken in slot k: what `select` answers with `valid && hit == k` (the
// ranges do not overlap), without the search.
inline bool takes(uint32_t word, uint32_t io_write, unsigned io_slot, unsigned k) {
  const unsigned addr = word >> 19 & 0xFFFu;
  return (word >> 8 & 1u) && !(io_slot <= kBlockLimit && (io_write >> 9 & 3u) != 0) && addr >= kSlots[k].first &&
         addr <= kSlots[k].last;
}
constexpr bool slots_apart() {
  for (unsigned i = 0; i < 8; ++i)
    for (unsigned j = i + 1; j < 8; ++j)
      if (kSlots[i].first <= kSlots[j].last && kSlots[j].first <= kSlots[i].last) return false;
  return true;
}
static_assert(slots_apart(), "an address falls in one slot at most");

// The access's write data: a bit set (`done` bit 0) or clear (bit 1) applies the word's mask to
// the slot's read value `read`; any other access writes the word's data.
inline uint8_t write_data(uint32_t word, uint8_t read, uint8_t done) {
  const uint8_t d = static_cast<uint8_t>(word >> 11);
  return (done & 1u) ? static_cast<uint8_t>(read | d) : (done & 2u) ? static_cast<uint8_t>(read & ~d) : d;
}

// A slot's word: the access word with the write data, its request bit set only where selected.
inline uint32_t slot_word(uint32_t word, uint8_t wdata, bool selected) {
  return (word & ~(0xFFu << 11 | 1u << 8)) | uint32_t{wdata} << 11 | uint32_t{selected} << 8;
}

}  // namespace kelto_a::cpu::sio
