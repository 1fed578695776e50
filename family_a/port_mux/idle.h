// The pass's test before the port multiplexer's register decode: the decode would store nothing new
// where every select is 0 and the I/O bus's address lies outside the block's range (it keeps its read
// word there, which no access can take).
#pragma once

#include <cstdint>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

// The selects and the bus word are handed in as the pass's own fields; `drop` is the model's seam
// value (osc_seams::kPortMuxDecodeOnSelects leaves the address out, asked only where it decides).
inline bool port_mux_decode_stands(const uint8_t (&sel)[8], const uint32_t* bus_periph_word, uint8_t drop) {
  uint64_t w;
  std::memcpy(&w, sel, sizeof w);
  if (w != 0) return false;
  return !slot_addressed(periph_slot(bus_periph_word, blk::port_mux), blk::port_mux) ||
         drop == osc_seams::kPortMuxDecodeOnSelects;
}

}  // namespace kelto_a
