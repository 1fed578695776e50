// System configuration register 0x0F00 bits 3:0: synchronised copies of debug-port bits.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
}  // namespace

// 0x0F00 bits 3:0: two-stage copies of debug-port key and status bits; the CPU cannot write them.
void Vsim_top::sys_cfg_debug_syncs() {
  if (rst_sys) {
    sys_cfg_reg0_b0 = sys_cfg_reg0_b1 = sys_cfg_reg0_b2 = sys_cfg_reg0_b3 = 0;
    sys_cfg_reg0_b0_meta = sys_cfg_reg0_b1_meta = sys_cfg_reg0_b2_meta = sys_cfg_reg0_b3_meta = 0;
    return;
  }
  sys_cfg_reg0_b0 = sys_cfg_reg0_b0_meta;
  sys_cfg_reg0_b1 = sys_cfg_reg0_b1_meta;
  sys_cfg_reg0_b2 = sys_cfg_reg0_b2_meta;
  sys_cfg_reg0_b3 = sys_cfg_reg0_b3_meta;
  sys_cfg_reg0_b0_meta = bit(dbg_key_flags, 3);
  sys_cfg_reg0_b1_meta = bit(dbg_key_flags, 5);
  sys_cfg_reg0_b2_meta = dbg_status_bit & 1u;
  sys_cfg_reg0_b3_meta = bit(dbg_key_flags, 4);
}

}  // namespace kelto_a
