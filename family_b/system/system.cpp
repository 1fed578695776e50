// Reset synchronisers, start-up delay counters, the system reset, power reduction and oscillator calibration registers: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::start_done_update() {}
void Vsim_top::rst_sync_a_update() {}
void Vsim_top::rst_sync_d_update() {}
void Vsim_top::rst_sync_c_update() {}
void Vsim_top::rst_sync_s_update() {}
void Vsim_top::start_delay_output() {}
void Vsim_top::sleep_handshake_compare() {}
void Vsim_top::rst_chain_b_update() {}
void Vsim_top::start_delay_tap() {}
void Vsim_top::reset_delay_a_bit(unsigned) {}
void Vsim_top::rst_chain_a_update() {}
void Vsim_top::reset_delay_b_bit(unsigned) {}
void Vsim_top::reset_clock_monitor_outputs() {}
void Vsim_top::sys_reset_update() {}
void Vsim_top::power_reduction_regs() {}
void Vsim_top::osc_cal_crc_regs() {}

}  // namespace kelto_b
