// The two-wire interfaces' nets of the combinational blocks, both interfaces of the build behind one
// test of a pass that leaves the rest group out.
#pragma once

#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void twi_reset_net_pair(Vsim_top& m);
void twi_int_set_net_pair(Vsim_top& m);
void twi_line_net_pair(Vsim_top& m);

}  // namespace kelto_b
