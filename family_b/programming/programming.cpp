// Programming-mode command flag and gate: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::prog_mode_gate() {}

}  // namespace kelto_b
