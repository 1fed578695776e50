// Edge flags of the external interrupt inputs: a pin edge sets its flag unless the input's
// clear line is high, and a rising clear empties both flags of the input. The clear lines follow
// a write of the flag register and the acknowledge of the input's vector on the I/O clock.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::ext_irq1_fall_edge() { ext_irq1_fall_flag = !ext_irq1_clear; }
void Vsim_top::ext_irq1_rise_edge() { ext_irq1_rise_flag = !ext_irq1_clear; }
void Vsim_top::ext_irq0_fall_edge() { ext_irq0_fall_flag = !ext_irq0_clear; }
void Vsim_top::ext_irq0_rise_edge() { ext_irq0_rise_flag = !ext_irq0_clear; }
void Vsim_top::ext_irq2_fall_edge() { ext_irq2_fall_flag = !ext_irq2_clear; }
void Vsim_top::ext_irq2_rise_edge() { ext_irq2_rise_flag = !ext_irq2_clear; }

void Vsim_top::ext_irq_clear_update() {
  const unsigned clr = ext_irq_clear_wr | irq_ack_ext;
  ext_irq0_clear = (clr & 1) || sys_reset;
  ext_irq1_clear = ((clr >> 1) & 1) || sys_reset;
  if constexpr (kConfig.ext_irq_inputs > 2) ext_irq2_clear = ((clr >> 2) & 1) || sys_reset;
}

}  // namespace kelto_b
