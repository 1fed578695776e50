// The two-wire interfaces' nets of the combinational blocks, both interfaces of the build behind one
// test of a pass that leaves the rest group out.
#pragma once

#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void twi_reset_net_pair(Vsim_top& m);
void twi_int_set_net_pair(Vsim_top& m);
void twi_line_net_pair(Vsim_top& m);
// Whether interface k is at rest as its steps and nets find it (a resting unit's test,
// schedule_rest.cpp): its last edge returned at once, this edge would too, its pins stand at their
// latched levels and no flag set or power-down set is up, so every row and net of it would store
// nothing new.
bool twi_unit_at_rest(const Vsim_top& m, unsigned k);

}  // namespace kelto_b
