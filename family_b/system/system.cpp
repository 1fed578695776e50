// The sleep handshake compare and the reset and clock-monitor outputs of the pass: blocks of the
// evaluation pass, empty until the logic that needs them fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::sleep_handshake_compare() {}
void Vsim_top::reset_clock_monitor_outputs() {}

}  // namespace kelto_b
