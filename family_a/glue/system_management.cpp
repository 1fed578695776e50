// System-management flops on the main clock: the registered system-reset bit (the status word's
// peripheral-reset bit), two request flops, the debug-port state flag and the synchroniser of a debug
// control bit.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
// Debug-port state in which dbg_state8_q is set.
constexpr uint8_t kDbgModeEight = 8;
}  // namespace

// Write select of the system-management block: a write of 0x0040 by any master.
void Vsim_top::sm_write_select() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::reset_ctrl);
  sm_req_b = s.write() && (s.addr() & 3u) == 0;
}

// The registered system-reset bit is taken also while the system reset is asserted.
void Vsim_top::sm_flops() {
  const uint8_t r8 = bit(rst_status, 8);
  sm_rst_b8_q = r8;
  sm_req_a_q = sm_req_a & (r8 ^ 1u) & 1u;
  if (rst_sys) {
    sm_req_b_q = dbg_state8_q = dbg_state8_q2 = dbg_aux_in_meta = dbg_aux_in_sync = 0;
    return;
  }
  sm_req_b_q = sm_req_b & 1u;
  dbg_state8_q2 = dbg_state8_q;
  dbg_state8_q = dbg_mode == kDbgModeEight;
  dbg_aux_in_sync = dbg_aux_in_meta;
  dbg_aux_in_meta = bit(dbg_ctrl_word, 24);
}

}  // namespace kelto_a
