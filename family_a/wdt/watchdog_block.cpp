// Watchdog registers: 0x0100/0x0101 with the pending control transfer, the lock and the clock
// request on the main clock; the handshake stages, the state machine and the window flag on the
// watchdog clock.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

constexpr unsigned kRst7 = 7;

}  // namespace

// Main clock: a control write is taken while the previous one has crossed, from the debug port
// (access code 2) or from a protected CPU write while unlocked; it then waits to be sent. Only the
// debug port clears the lock. The clock request's bit of the module request word (17) is its copy,
// formed where the oscillator requests gather the word (clkctrl_osc_requests).
void Vsim_top::wdt_main_regs() {
  if (bit(rst_status, kRst7)) {
    wdt_period_ctrl = wdt_ctrl_pending = wdt_lock = wdt_clk_req = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wdt);
  const uint8_t code = s.code(), d = s.data();
  const bool accept = wdt_ctrl_wr && wdt_sync_done && (code == 2 || (code == 0 && s.q2() && !wdt_lock));
  if (accept) wdt_period_ctrl = d;
  const uint8_t lock_on_write = wdt_cfg_wr_ok & 1u;
  wdt_ctrl_pending = accept | lock_on_write;
  if ((wdt_status_wr && code == 0 && s.q2() && bit(d, 7)) || lock_on_write)
    wdt_lock = 1;
  else if (wdt_status_wr && code == 2)
    wdt_lock = bit(d, 7);
  wdt_clk_req = (wdt_sync_done ^ 1u) | wdt_ctrl_pending | ((wdt_period_ctrl & 0xFu) != 0);
}

// A restart has reached the watchdog domain and is not yet answered.
void Vsim_top::wdt_restart_wire() { wdt_restart_pend = (wdt_sync_toggle0 ^ wdt_req0_sync) & 1u; }

// Watchdog clock (the stages block before it has taken the control value and the new-value flag
// of this edge): handshake stages, the state machine, the counter's restart pulse and the flag that
// tolerates one restart inside the closed window.
void Vsim_top::_sequent__TOP__342(Syms*) {
  if (clk_wdt[net::rst_wdt]) {
    wdt_req0_meta = wdt_req0_sync = wdt_sync_toggle0 = 0;
    wdt_req1_meta = wdt_req1_sync = wdt_sync_toggle1 = 0;
    wdt_state = wdt_cnt_clr = wdt_early_ok = 0;
    wdt_restart_wire();
    return;
  }
  const uint8_t restart = wdt_restart_pend & 1u, load = wdt_new_ctrl & 1u;
  const uint8_t w_now = static_cast<uint8_t>(wdt_ctrl_w >> 4);
  if (restart) wdt_sync_toggle0 ^= 1u;
  wdt_req0_sync = wdt_req0_meta;
  wdt_req0_meta = wdt_req_toggle0 & 1u;
  if (load) wdt_sync_toggle1 ^= 1u;
  wdt_req1_sync = wdt_req1_meta;
  wdt_req1_meta = wdt_req_toggle1 & 1u;
  wdt_state = wdt_state_next & 3u;
  wdt_cnt_clr = wdt_count_clear & 1u;
  if ((load && (wdt_period_ctrl >> 4) != 0 && w_now == 0) || wdt_halt_s2)
    wdt_early_ok = 1;
  else if (w_now == 0 || wdt_clear_ok_reset)
    wdt_early_ok = 0;
  wdt_restart_wire();
}

}  // namespace kelto_a
