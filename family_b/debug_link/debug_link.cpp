// Debug-monitor link and serial test interface: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::moncom_link() {}
void Vsim_top::moncom_break_flag_update() {}
void Vsim_top::moncom_rx_sync_update() {}
void Vsim_top::sertest_state_update() {}
void Vsim_top::moncom_break_request() {}
void Vsim_top::moncom_shift_commit() {}
void Vsim_top::sertest_data_reg() {}

}  // namespace kelto_b
