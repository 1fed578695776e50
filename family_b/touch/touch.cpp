// Touch controller: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::ptc_ctrl_sync() {}
void Vsim_top::ptc_compare_stage() {}
void Vsim_top::ptc_prescaler_stage() {}
void Vsim_top::ptc_compare_result() {}
void Vsim_top::ptc_window_compare() {}
void Vsim_top::ptc_result_count() {}
void Vsim_top::ptc_trigger_flag() {}
void Vsim_top::ptc_mode_bits() {}
void Vsim_top::ptc_status_bit0() {}
void Vsim_top::ptc_status_bit1() {}
void Vsim_top::ptc_acq_compare() {}

}  // namespace kelto_b
