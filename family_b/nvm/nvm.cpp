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
void Vsim_top::irq_vector_crc_end() {}

}  // namespace kelto_b
