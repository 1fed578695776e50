// Two-wire interfaces 0 and 1: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::twi0_pd_bit_count() {}
void Vsim_top::twi0_pd_ctrl_state() {}
void Vsim_top::twi1_pd_bit_count() {}
void Vsim_top::twi1_pd_ctrl_state() {}
void Vsim_top::twi0_int_flag_enable() {}
void Vsim_top::twi1_int_flag_enable() {}
void Vsim_top::twi0_scl_toggle() {}
void Vsim_top::twi0_ctrl_flags() {}
void Vsim_top::twi1_scl_toggle() {}
void Vsim_top::twi1_ctrl_flags() {}
void Vsim_top::twi0_pd_stop_detect() {}
void Vsim_top::twi0_pd_start_detect() {}
void Vsim_top::twi1_pd_stop_detect() {}
void Vsim_top::twi1_pd_start_detect() {}
void Vsim_top::twi0_addr_match() {}
void Vsim_top::twi1_addr_match() {}
void Vsim_top::twi0_pd_gclk_a_update() {}
void Vsim_top::twi1_pd_gclk_a_update() {}
void Vsim_top::twi0_pd_decode() {}
void Vsim_top::twi1_pd_decode() {}

}  // namespace kelto_b
