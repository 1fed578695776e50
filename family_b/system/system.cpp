// The sleep handshake compare: a block of the evaluation pass, empty until the logic that needs it
// fills it.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::sleep_handshake_compare() {}

}  // namespace kelto_b
