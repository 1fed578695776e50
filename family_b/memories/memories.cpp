// Register-file and SRAM bank ports: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::regfile_write_port() {}
void Vsim_top::sram_bank_ports() {}

}  // namespace kelto_b
