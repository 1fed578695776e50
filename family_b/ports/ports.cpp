// Port pins: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::port_pins_clear() {}

}  // namespace kelto_b
