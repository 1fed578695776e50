// Watchdog-oscillator reset synchronisers, the sleep handshake compare and the reset and clock-monitor
// outputs of the pass: blocks of the evaluation pass, empty until the watchdog and crystal-monitor logic
// fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::rst_sync_a_update() {}
void Vsim_top::rst_sync_d_update() {}
void Vsim_top::rst_sync_c_update() {}
void Vsim_top::rst_sync_s_update() {}
void Vsim_top::sleep_handshake_compare() {}
void Vsim_top::rst_chain_b_update() {}
void Vsim_top::rst_chain_a_update() {}
void Vsim_top::reset_clock_monitor_outputs() {}

}  // namespace kelto_b
