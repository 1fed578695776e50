// NVM controller: sequencer, time-outs, operation latches, EEPROM access timing and the CRC scan: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::eeprom_access_timer() {}
void Vsim_top::nvm_fall_latch() {}
void Vsim_top::nvm_inv_data_latch() {}
void Vsim_top::nvm_fall_requests() {}
void Vsim_top::nvm_wait_counter() {}
void Vsim_top::nvm_ready_flag() {}
void Vsim_top::nvm_ctrl_latches() {}
void Vsim_top::crc_scan_shift() {}
// CPU clock: the vector address of the acknowledged interrupt, the sequencer-busy flag of the core,
// the end of the flash check count and the vector placement in the boot section.
void Vsim_top::irq_vector_crc_end() {
  irq_vector_addr = static_cast<uint16_t>(irq1wdadr ? irq_ack_vector : 2u * irq_ack_vector);
  apc_rmst_active = pc3bytes ? (rmst_state >= 1 && rmst_state <= 5)
                             : (rmst_state == 1 || rmst_state == 3 || rmst_state == 4);
  crc_done = crc_count == (quarter_flash ? 15 : half_flash ? 30 : 17);
  boot_reset_sel = !all_boot && mcu_ctrl_b1;
}

}  // namespace kelto_b
