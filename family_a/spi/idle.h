// The pass's calls of the serial peripheral interface's selects and main-clock block, left out on a
// disabled interface while its idle marker stands (spi0_idle_mark, members.inc).
#pragma once

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

inline bool Vsim_top::spi_slot_idle() const {
  return !slot_addressed(periph_slot(bus_periph_word, blk::spi), blk::spi);
}

inline void Vsim_top::spi_selects_and_read_if_due() {
  if (m_activity.on && (spi0_idle_mark & kSpiIdleSelects) && spi_slot_idle()) return;
  spi_selects_and_read();
}

inline void Vsim_top::spi_main_block_if_due() {
  const unsigned want = kSpiIdleMain | (ocd_cpu_halted & 1u) * kSpiIdleHalted;
  if (m_activity.on && (spi0_idle_mark & (kSpiIdleMain | kSpiIdleHalted)) == want &&
      !(rst_status & 0x80u) && !((irq_req_vec >> 15) & 1u) && spi_slot_idle())
    return;
  spi_main_block_memo();
}

}  // namespace kelto_a
