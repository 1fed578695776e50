// Clock control, prescalers and clock dividers: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::aux_count15_update() {}
void Vsim_top::clk_div_active_update() {}
void Vsim_top::clk_div_tap_update() {}
void Vsim_top::clk_ctrl_sync_c_update() {}
void Vsim_top::clk_ctrl_sync_a_update() {}
void Vsim_top::clk_ctrl_sync_b_update() {}
void Vsim_top::clk_ctrl_sync_b2_update() {}
void Vsim_top::clk_prescale_write() {}
void Vsim_top::clk_prescale_fall_copy() {}
void Vsim_top::clk_prescale_change_count() {}
void Vsim_top::aux_count11_update() {}
void Vsim_top::fast_div_count_bit(unsigned) {}
void Vsim_top::src_div_count_bit(unsigned) {}
void Vsim_top::clk_prescale_change_enable() {}
void Vsim_top::clk_presc_count_bit(unsigned) {}
void Vsim_top::fast_div_next_update() {}
void Vsim_top::src_div_reset_update() {}
void Vsim_top::src_div_next_update() {}
void Vsim_top::clk_prescale_select_copy() {}
void Vsim_top::clk_prescale_pending_update() {}
void Vsim_top::presc_reset_update() {}

}  // namespace kelto_b
