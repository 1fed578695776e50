// I/O bus address decode: the slot that the registered access's 12-bit address falls into, the
// master code and select written back into the I/O bus word, and the fan-out of that word to the
// 43 peripheral slots.
#include "family_a/dbus/io_decode.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kSlotBits = io_decode::kSlotBits;
constexpr unsigned kSel = 8, kWe = 9, kAddrLsb = 19;
constexpr uint32_t kWordMask = (1u << kSlotBits) - 1;
constexpr uint32_t kCodeAndSel = 1u << kSel | 3u;

// Slots whose select a configuration bit enables.
constexpr unsigned kSlotTimcapt3 = 31, kSlotUsart2 = 36, kSlotUsart3 = 37;

}  // namespace

void Vsim_top::bus_io_decode() {
  const bool periph_rst = (rst_status >> 7) & 1u;
  const unsigned slot = io_decode::kSlotOfAddr[(bus_io_write >> kAddrLsb) & 0xFFFu];
  const bool unmapped = slot == io_decode::kNoSlot;
  bus_io_slot_sel = static_cast<uint8_t>(slot);
  bus_io_unmapped = unmapped;

  const uint8_t grant = bus_io_grant & 7u;
  const uint32_t code = (grant & 4u) ? 2u : (grant & 2u) ? 1u : 0u;
  const bool sel = grant != 0 && !unmapped && !periph_rst;
  const uint32_t io = (bus_io_write & ~kCodeAndSel) | code | uint32_t{sel} << kSel;
  if (io != bus_io_write) {
    bus_io_write = io;
    port_sel = sel;
    port_type = static_cast<uint8_t>(code);
  }

  const bool enabled = !(slot == kSlotTimcapt3 && !sys_cfg_reg13_b5) &&
                       !(slot == kSlotUsart2 && !sys_cfg_reg13_b6) &&
                       !(slot == kSlotUsart3 && !sys_cfg_reg13_b7);
  const unsigned sel_slot = sel && enabled ? slot : io_decode::kNoSlot;
  // Every slot carries the same word but for its select; rebuild only when that changes. The
  // selected slot of the last build is held plus one, so a zeroed store (never built) rebuilds.
  const uint32_t common = (io & ~(1u << kSel) & ~(1u << kWe)) |
                          uint32_t{((io >> kWe) & 1u) && !periph_rst} << kWe;
  const uint8_t built_sel = static_cast<uint8_t>(sel_slot + 1);
  if (common == bus_periph_common && built_sel == bus_periph_sel_slot) return;
  bus_periph_common = common;
  bus_periph_sel_slot = built_sel;
  for (unsigned i = 0; i < io_decode::kSlots; ++i)
    chip::set_field(bus_periph_word, kSlotBits * i, kSlotBits,
                    common | uint32_t{i == sel_slot} << kSel);
}

}  // namespace kelto_a
