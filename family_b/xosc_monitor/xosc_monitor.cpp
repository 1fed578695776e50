// Crystal-failure monitor: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::xosc_mon_reset_sync() {}
void Vsim_top::xosc_mon_startup_counter() {}
void Vsim_top::xosc_mon_main_sync() {}
void Vsim_top::xosc_fail_ctrl_reg() {}
void Vsim_top::xosc_edge_detect() {}
void Vsim_top::xosc_toggle_compare() {}
void Vsim_top::xosc_change_sync() {}
void Vsim_top::xosc_edge_counter() {}
void Vsim_top::xosc_mon_count_reset_update() {}
void Vsim_top::xosc_change_flag() {}
void Vsim_top::xosc_mon_state_update() {}

}  // namespace kelto_b
