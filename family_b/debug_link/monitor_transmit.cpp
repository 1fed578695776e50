// The byte the debug monitor's link sends next: what the CPU writes to the monitor's data register,
// else the low or the high byte of the register the last register command selected (the program
// counter's load value, monitor registers 1 and 2, the device signature).
#include "family_b/debug_link/monitor_transmit.h"

#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

// The high byte of a program-counter-wide register: the address bits above bit 7, the byte's upper
// bits 0 (bits 13..8 of kelto_b2's 14-bit counter, bits 12..8 of kelto_b3's 13-bit one).
constexpr unsigned kPcHighMask = (1u << (kConfig.pc_bits - 8)) - 1;

}  // namespace

uint8_t monitor_tx_byte(const MonitorTxInputs& in) {
  if (in.cpu_write) return in.cpu_data;
  unsigned reg = 0;
  switch (in.reg_sel & 3u) {
    case 0: reg = in.pc_load; break;
    case 1: reg = in.reg1; break;
    case 2: reg = in.reg2; break;
    default: reg = in.signature; break;
  }
  if (in.low) return static_cast<uint8_t>(reg);
  const unsigned high = reg >> 8;
  return static_cast<uint8_t>((in.reg_sel & 3u) < 2 ? high & kPcHighMask : high);
}

// Only with the monitor enabled: otherwise nothing transmits and the byte keeps its last value.
void Vsim_top::moncom_tx_select() {
  if constexpr (!kConfig.has_moncom) return;
  if (!moncom_en) return;
  moncom_tx_value = monitor_tx_byte({io_wsel_51 != 0, io_wr_data, moncom_tx_lo != 0, moncom_reg_sel, core_pc_load,
                                     moncom_reg1, moncom_reg2, moncom_signature});
}

}  // namespace kelto_b
