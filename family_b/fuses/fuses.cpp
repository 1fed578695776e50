// Fuse option registers and the lock-bit code decode: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::boot_lock_violation() {}

}  // namespace kelto_b
