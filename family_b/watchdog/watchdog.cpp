// Watchdog timer: blocks of the evaluation pass, empty until this module's logic fills them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::wdt_sleep_handshake() {}
void Vsim_top::wdt_req_sync() {}
void Vsim_top::wdt_reset_stage() {}
void Vsim_top::wdt_presc_count_bit(unsigned) {}
void Vsim_top::wdt_irq_update() {}
void Vsim_top::wdt_presc_taps() {}

}  // namespace kelto_b
