// Device-configuration lookup: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::device_config_lookup() {}

}  // namespace kelto_b
