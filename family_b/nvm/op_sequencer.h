// The NVM controller's operation sequencer: next state and decodes, from the controller's registers.
#pragma once

#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void nvm_op_sequencer(Vsim_top& m);

}  // namespace kelto_b
