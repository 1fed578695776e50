// External interrupt edges and the interrupt acknowledge decode: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::ext_irq1_fall_edge() {}
void Vsim_top::ext_irq1_rise_edge() {}
void Vsim_top::ext_irq0_fall_edge() {}
void Vsim_top::ext_irq0_rise_edge() {}
void Vsim_top::ext_irq_clear_update() {}
void Vsim_top::irq_ack_decode() {}

}  // namespace kelto_b
