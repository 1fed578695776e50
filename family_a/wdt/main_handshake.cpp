// Watchdog handshake on the main clock: the request toggles toward the watchdog domain and the
// synchronisers of its acknowledges.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
}  // namespace

// Watchdog handshake, main-clock side: request toggles (committed later in the pass) and the
// two-stage synchronisers of the watchdog domain's acknowledges.
void Vsim_top::wdt_main_handshake() {
  if (rst_sys) {
    wdt_req_toggle0_next = wdt_req_toggle1_next = 0;
    wdt_ack0_meta = wdt_ack0_sync = wdt_ack1_meta = wdt_ack1_sync = 0;
    return;
  }
  const uint8_t t0 = wdt_req_toggle0, t1 = wdt_req_toggle1;
  wdt_req_toggle0_next = (bit(cpu_special_strobe, 0) && t0 == wdt_ack0_sync) ? t0 ^ 1u : t0;
  wdt_req_toggle1_next = (wdt_ctrl_pending && t1 == wdt_ack1_sync) ? t1 ^ 1u : t1;
  wdt_ack0_sync = wdt_ack0_meta;
  wdt_ack0_meta = wdt_sync_toggle0 & 1u;
  wdt_ack1_sync = wdt_ack1_meta;
  wdt_ack1_meta = wdt_sync_toggle1 & 1u;
}

void Vsim_top::wdt_toggle_commit() {
  wdt_req_toggle0 = wdt_req_toggle0_next & 1u;
  wdt_req_toggle1 = wdt_req_toggle1_next & 1u;
}

}  // namespace kelto_a
