// Self-programming control: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::spm_addr_capture() {}
void Vsim_top::spm_mode_flags() {}
void Vsim_top::spm_op_request() {}
void Vsim_top::spm_eeprom_ctrl() {}
void Vsim_top::spm_busy_or_update() {}

}  // namespace kelto_b
