// Watchdog wiring: the write selects of its two registers, the time-out and window compares, the
// state machine's next state with its counter-clear and reset requests, the counter's clear net,
// the read word and the qualification of a configuration write that locks the watchdog.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/wdt/period.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Read-word position of slot 21 in the peripheral response vector (9 bits per slot).
constexpr unsigned kRespBit = 9u * blk::wdt;
// A configuration load whose transfer word is above this value carries window field 0.
constexpr uint8_t kWindowZeroLoad = 239;

}  // namespace

// Write selects of the watchdog block: 0x0100 and 0x0101, on writes only.
void Vsim_top::wdt_write_selects() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wdt);
  const bool wr = s.write();
  wdt_ctrl_wr = wr && !(s.addr() & 1u);
  wdt_status_wr = wr && (s.addr() & 1u);
}

// Time-out compare and the counter's clear net: the counter is held at 0 while a restart or a new
// control value is on its way, after a state change that restarts it, while the domain is in
// reset, or while no period is set. The halted synchroniser's clear follows the domain reset.
void Vsim_top::wdt_period_wires() { wdt_period_match = wdt_count_matches(wdt_ctrl_w & 0xFu, wdt_presc); }

void Vsim_top::wdt_clear_nets() {
  const uint8_t hold = sys_reset_hold & 1u;
  clk_wdt_regs[net::rst_wdt_cnt] =
      (hold ^ 1u) & (wdt_restart_pend | wdt_halt_s2 | wdt_cnt_clr | wdt_new_ctrl | bit(rst_status, 0) |
                     ((wdt_ctrl_w & 0xFu) == 0)) & 1u;
  clk_wdt_regs[net::rst_wdt_halt] = clk_wdt[net::rst_wdt];
}

// Next state of the watchdog: 0 no window, 1 closed window, 2 open window. A control load with
// window field 0 blocks states 1 and 2 (they fall back to 0).
void Vsim_top::wdt_next_state_wires() {
  const bool load = wdt_new_ctrl & 1u;
  const bool load_w0 = load && wdt_ctrl_xfer > kWindowZeroLoad;
  const bool restart = wdt_restart_pend & 1u;
  const bool window_match = wdt_count_matches(wdt_ctrl_w >> 4, wdt_presc);
  uint8_t next = 0, clear = 0, reset = 0;
  switch (wdt_state & 3u) {
    case 0:
      if (load && !load_w0)
        next = 1;
      else if (!restart && wdt_period_match)
        reset = 1;
      break;
    case 1:
      if (load_w0) break;
      if (restart) {
        if (wdt_early_ok) {
          clear = 1;
          next = 1;
        } else {
          reset = 1;
        }
      } else if (window_match) {
        clear = 1;
        next = 2;
      } else {
        next = 1;
      }
      break;
    case 2:
      if (load_w0) break;
      if (restart)
        next = 1;
      else if (wdt_period_match)
        reset = 1;
      else
        next = 2;
      break;
    default:
      break;
  }
  wdt_state_next = next;
  wdt_count_clear = clear;
  wdt_clear_ok_reset = clear;
  wdt_reset_req = reset;
}

// Read word of 0x0100/0x0101, the configuration write that locks the watchdog, and the counter's
// complement that its ripple stages take.
void Vsim_top::wdt_read_wires() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wdt);
  // The read word matters only to an access of the block: without one it keeps its last value.
  if (s.sel()) {
    wdt_rd_data = (s.addr() & 1u) ? static_cast<uint8_t>((wdt_sync_done ^ 1u) | (wdt_lock & 1u) << 7)
                                  : wdt_period_ctrl;
    chip::set_field(bus_periph_resp, kRespBit + 1, 8, wdt_rd_data);
  }
  wdt_cfg_wr_ok = wdt_ctrl_wr && wdt_sync_done && isynt_req_type0_ok && s.q2() && (s.data() & 0xFu) != 0;
  wdt_count_inv = static_cast<uint16_t>(0x3FFFu - (wdt_presc & 0x3FFFu));
}

}  // namespace kelto_a
