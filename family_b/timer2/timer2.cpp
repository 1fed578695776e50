// Asynchronous timer 2: register interface, synchronisers and interrupt flags: blocks of the evaluation
// pass, empty until this module's logic fills them, except the interrupt-request stretch that the
// wake-up logic reads.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::tim2_int_flags_update() {}
void Vsim_top::tim2_reg_interface() {}
// The interrupt-request stretch: cleared while a timer 2 request is up, then counts 1, 3 on the
// timer clock, so a wake-up sees the request for two timer clock edges after it ends.
void Vsim_top::tim2_req_seen_update() {
  if (tim2_irq_req)
    tim2_req_seen = 0;
  else
    tim2_req_seen = (tim2_req_seen & 1u) ? 3 : 1;
}
void Vsim_top::tim2_async_tick_update() {}
void Vsim_top::tim2_irq_req_update() {}
void Vsim_top::tim2_sync_commit() {}
void Vsim_top::tim2_flag0_set_copy() {}
void Vsim_top::tim2_int_mask_update() {}
void Vsim_top::tim2_irq_bits() {}

}  // namespace kelto_b
