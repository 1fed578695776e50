// CPU-side registers: program counter, staging registers and the hardware multiplier: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::pc_register() {}
void Vsim_top::hw_multiplier() {}
void Vsim_top::cpu_staging_regs() {}

}  // namespace kelto_b
