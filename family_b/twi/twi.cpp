// Two-wire interfaces: blocks of the evaluation pass, empty until this module's logic fills them. A
// block serves interface k (its module signals i2c[k]).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::twi_pd_bit_count(unsigned) {}
void Vsim_top::twi_pd_ctrl_state(unsigned) {}
void Vsim_top::twi_int_flag_enable(unsigned) {}
void Vsim_top::twi_scl_toggle(unsigned) {}
void Vsim_top::twi_ctrl_flags(unsigned) {}
void Vsim_top::twi_pd_stop_detect(unsigned) {}
void Vsim_top::twi_pd_start_detect(unsigned) {}
void Vsim_top::twi_addr_match(unsigned) {}
void Vsim_top::twi_pd_gclk_a_update(unsigned) {}
void Vsim_top::twi_pd_decode(unsigned) {}

}  // namespace kelto_b
