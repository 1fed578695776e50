// Whether the peripheral bus addresses a block: every slot of the bus word carries the same I/O
// address, and a block's address decodes and read word matter only while that address lies in the
// block's range. Outside it the block's selects are 0 whatever the rest of the slot says, and a
// read word that no access can take may keep its last value (the idle guards of the peripherals).
#pragma once
#include "family_a/dbus/io_decode.h"
#include "family_a/dbus/periph_slot.h"

namespace kelto_a {

// The slot's address lies in the ranges of the `count` consecutive blocks from `block` (blocks
// that follow each other in the address space, as the capture timers do).
inline bool slot_addressed(PeriphSlot s, unsigned block, unsigned count = 1) {
  const io_decode::SlotRange r = io_decode::kSlotRanges[block];
  return static_cast<unsigned>(s.addr() - r.base) < static_cast<unsigned>(r.size) * count;
}

}  // namespace kelto_a
