// Watchdog wiring: the write selects of its two registers, the time-out and window compares, the
// state machine's next state with its counter-clear and reset requests, the counter's clear net,
// the read word and the qualification of a configuration write that locks the watchdog.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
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

namespace kelto_a {

// At rest (the rest gate, rest_gate.cpp): the watchdog off (no period, no window), both handshakes
// idle with every stage of their toggles equal, no control value pending or loading, no restart on
// its way, the state machine in state 0 with no clear or reset asked for, the counter held at 0 by
// its clear net, the halted synchroniser settled, and every wire at the value its function gives
// those registers. Then every clocked statement of the watchdog writes what it holds on any edge of
// its clocks (the counter clock and the prescaler's stage clocks may run: the counter stays clear),
// and every combinational one writes what it holds, as long as nothing outside moves
// (wdt_rest_inputs_hold).
bool Vsim_top::wdt_at_rest() const {
  // Tested in seven words of the watchdog's part, each against the bytes the rest gives its fields
  // (t0, t1: the two request toggles; h: the second halted stage), with the fields the rest leaves
  // free masked out: the prescaler's stage word, the lock, the read word, the period's window bits
  // and the unused copies.
  using W = WdtSignals;
  static_assert(offsetof(W, wdt_ack0_meta) == 0 && offsetof(W, wdt_cnt_clr) == 7 && offsetof(W, wdt_count_clear) == 8 &&
                    offsetof(W, wdt_count_inv) == 10 && offsetof(W, wdt_ctrl_xfer) == 15 &&
                    offsetof(W, wdt_div_vec) == 16 && offsetof(W, wdt_early_ok) == 18 && offsetof(W, wdt_lock_done) == 23 &&
                    offsetof(W, wdt_new_ctrl) == 24 && offsetof(W, wdt_presc) == 28 && offsetof(W, wdt_req0_meta) == 31 &&
                    offsetof(W, wdt_req0_sync) == 32 && offsetof(W, wdt_restart_pend) == 39 && offsetof(W, wdt_state) == 40 &&
                    offsetof(W, wdt_sync_toggle1) == 47 && offsetof(W, wdt_req1_sync) == 49 && sizeof(W) == 50,
                "the watchdog's fields as the words below take them");
  const uint8_t* const p = reinterpret_cast<const uint8_t*>(static_cast<const W*>(this));
  uint64_t w[6];
  std::memcpy(w, p, sizeof w);
  const uint64_t t0 = wdt_req_toggle0 & 1u, t1 = wdt_req_toggle1 & 1u, h = wdt_halt_s2 & 1u;
  // Byte k of a word: v << 8k.
  const auto at = [](uint64_t v, unsigned k) { return v << (8 * k); };
  const uint64_t diff =
      // ack0_meta, ack0_sync = t0; ack1_meta, ack1_sync = t1; cfg_wr_ok, clear_ok_reset, clk_req, cnt_clr = 0
      (w[0] ^ (at(t0, 0) | at(t0, 1) | at(t1, 2) | at(t1, 3))) |
      // count_clear = 0, (padding), count_inv = 0x3FFF, ctrl_pending, ctrl_w, ctrl_wr = 0, ctrl_xfer = 0xFF
      ((w[1] ^ (at(0x3FFF, 2) | at(0xFF, 7))) & ~at(0xFF, 1)) |
      // (div_vec), early_ok = h, enable_sync = 0, halt_s1 = halt_s2 = h, (lock), lock_done = 1
      ((w[2] ^ (at(h, 2) | at(h, 4) | at(h, 5) | at(1, 7))) & ~(at(0xFFFF, 0) | at(0xFF, 6))) |
      // new_ctrl = 0, period_ctrl's period = 0, (gated copy), period_match = 0, presc = 0, (rd_data),
      // req0_meta = t0
      ((w[3] ^ at(t0, 7)) & ~(at(0xF0, 1) | at(0xFF, 2) | at(0xFF, 6))) |
      // req0_sync = t0, req1_meta = t1, toggles t0 t1, next toggles t0 t1, reset_req, restart_pend = 0
      (w[4] ^ (at(t0, 0) | at(t1, 1) | at(t0, 2) | at(t1, 3) | at(t0, 4) | at(t1, 5))) |
      // state, state_next, status_wr = 0, sync_done = 1, (two unused copies), sync_toggle0 = t0, sync_toggle1 = t1
      ((w[5] ^ (at(1, 3) | at(t0, 6) | at(t1, 7))) & ~(at(0xFF, 4) | at(0xFF, 5)));
  // The last field of the part (the control request's second stage), the request bit, the clear
  // nets, and a domain in reset (its stages, which the reset clears on every counter edge, clear).
  const uint64_t more = (wdt_req1_sync ^ t1) | ((clk_req_vec >> 17) & 1u) | (clk_wdt_regs[net::rst_wdt_cnt] ^ 1u) |
                        (clk_wdt_regs[net::rst_wdt_halt] ^ clk_wdt[net::rst_wdt]) |
                        (clk_wdt[net::rst_wdt] & (t0 | t1 | h));
  return (diff | more) == 0;
}

// The debug halt as the halted synchroniser took it (held clear while the domain is in reset).
bool Vsim_top::wdt_rest_halt_holds() const {
  return wdt_halt_s1 == (ocd_cpu_halted & (clk_wdt[net::rst_wdt] ^ 1u) & 1u);
}

// What can wake the watchdog from outside within one pass: an access of its slot, a restart
// instruction of the CPU, the system reset, the peripheral reset (reset bit 7), an edge pending on
// its domain's reset net or the net about to follow reset bit 0, the reset hold, the debug halt.
// Each is formed in the pass after the watchdog's calls that read it.
bool Vsim_top::wdt_rest_inputs_hold() const {
  constexpr unsigned kRstWdt = net_base::clk_wdt + net::rst_wdt;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wdt);
  const unsigned domain = (clk_net_prev[kRstWdt] ^ clk_net_prev2[kRstWdt]) | (clk_wdt[net::rst_wdt] ^ (rst_status & 1u));
  return !slot_addressed(s, blk::wdt) && !(cpu_special_strobe & 1u) && !(rst_sys & 1u) && !(rst_status & 0x80u) &&
         domain == 0 && !(sys_reset_hold & 1u) && wdt_rest_halt_holds();
}

}  // namespace kelto_a
