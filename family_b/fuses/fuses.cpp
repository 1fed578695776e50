// Fuse option registers and the lock-bit code decode: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::boot_lock_violation() {}
void Vsim_top::lock_code_snapshot() {}
void Vsim_top::fuse_option_regs() {}
void Vsim_top::fuse_high_option() {}
void Vsim_top::lock_code_decode() {}
void Vsim_top::fuse_config_outputs() {}

}  // namespace kelto_b
