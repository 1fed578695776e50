// Asynchronous timer 2: register interface, synchronisers and interrupt flags: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::tim2_int_flags_update() {}
void Vsim_top::tim2_reg_interface() {}
void Vsim_top::tim2_req_seen_update() {}
void Vsim_top::tim2_async_tick_update() {}
void Vsim_top::tim2_irq_req_update() {}
void Vsim_top::tim2_sync_commit() {}
void Vsim_top::tim2_flag0_set_copy() {}
void Vsim_top::tim2_int_mask_update() {}
void Vsim_top::tim2_irq_bits() {}

}  // namespace kelto_b
