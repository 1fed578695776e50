// Watchdog timer: the clock request and its stop, the 12-stage ripple prescaler and its tap, the
// time-out register, the toggle handshake that carries each time-out into the CPU domain, the reset
// path that requests a system reset when a time-out is not taken in time, and the nets of the
// combinational network that clear and block it. The instance of the pass in which the watchdog and
// the crystal monitor rest (kMonitorsRest, schedule_rest.cpp) leaves the nets out where it calls them,
// beside the combinational blocks: they stand as the last pass that formed them left them (the clock
// request at 0).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr unsigned kWdtResetEnable = 3;  // bit of wdt_ctrl

// The prescaler stage a period selects: 2 + period for 0..7, then stage 10 or 11 by bit 0.
constexpr unsigned tap_stage(unsigned period) { return period < 8 ? 2 + period : 10 + (period & 1u); }

}  // namespace

// The watchdog clock request (rst_chain_d): up in reset and while the watchdog is on and the debug
// monitor is off.
void Vsim_top::wdt_clock_request() {
  const bool on = wdt_int_en || bit(wdt_ctrl, kWdtResetEnable);
  rst_chain_d = static_cast<uint8_t>(sys_reset || (moncom_off && on));
}

// The time-out block (wdt_clr_b): at the power-on reset, in programming mode 4 and when the interrupt
// flag rises.
void Vsim_top::wdt_timeout_block() {
  wdt_clr_b = static_cast<uint8_t>(nvm_reset || nvm_prog_mode4_q || (wdt_int_flag && !wdt_int_flag_q));
}

// The prescaler clear request (rst_chain_c): in reset, while the watchdog is off, at a restart
// instruction, at a time-out and when the interrupt flag rises. A time-out requests a system reset
// with the reset enable on, unless the interrupt is enabled and no earlier time-out reached the reset
// latch (the first time-out of the interrupt-and-reset mode only interrupts); the reset flag holds
// the request until it is written away. Timer 2's synchronisers clear with the reset.
void Vsim_top::wdt_reset_request() {
  const bool reset_en = bit(wdt_ctrl, kWdtResetEnable), on = wdt_int_en || reset_en;
  const bool flag_rise = wdt_int_flag && !wdt_int_flag_q;
  rst_chain_c = static_cast<uint8_t>(sys_reset || wdt_timeout_raw || wdt_restart_req || !on || flag_rise);
  wdt_reset_req = static_cast<uint8_t>(wdt_timeout_raw && reset_en && !sertest_req_e && (!wdt_int_en || wdt_reset_hit));
  if (wdt_reset_req)
    reset_flag_b3 = 1;
  else if (reset_flag_clr3)
    reset_flag_b3 = 0;
  tim2_sync_clr = sys_reset;
}

// Rising main clock (or the rise of the reset): the enable request, 0 while the core is held.
void Vsim_top::wdt_irq_update() {
  wdt_enable_req = static_cast<uint8_t>(nvm_tick && (wdt_int_en || bit(wdt_ctrl, kWdtResetEnable)) && !sys_reset);
}

// Rising CPU clock (or the rise of the reset): the time-out toggle passes two stages; the echo flips
// once for each pulse; a pulse is up while the echo differs from the second stage.
void Vsim_top::wdt_cpu_handshake() {
  if (m_rest.monitors_pass) return;
  if (sys_reset) {
    wdt_toggle_sync = 0;
    wdt_echo = 0;
    wdt_timeout = 0;
    return;
  }
  const uint8_t pulse = wdt_timeout;
  wdt_toggle_sync = static_cast<uint8_t>(((wdt_toggle_sync << 1) | (wdt_toggle & 1u)) & 3u);
  if (pulse) wdt_echo = static_cast<uint8_t>(~wdt_echo & 1u);
  wdt_timeout = static_cast<uint8_t>((wdt_echo ^ (wdt_toggle_sync >> 1)) & 1u);
}

// Rising CPU clock, after the handshake: the reset path is disarmed while the reset enable is off
// and in the cycle of a time-out pulse.
void Vsim_top::rst_chain_a_update() {
  rst_chain_a = static_cast<uint8_t>(!bit(wdt_ctrl, kWdtResetEnable) || wdt_timeout);
}

// Watchdog clock (or the rise of the disarm): the arm synchroniser.
void Vsim_top::rst_sync_a_update() {
  wdt_arm_sync = rst_chain_a ? uint8_t{0} : static_cast<uint8_t>(((wdt_arm_sync << 1) | 1u) & 3u);
}
// The reset path is off until the arm has passed both stages.
void Vsim_top::rst_chain_b_update() { rst_chain_b = static_cast<uint8_t>(~(wdt_arm_sync >> 1) & 1u); }

// Watchdog clock (or the rise of the clock request): the clock stops two edges after the request
// dropped.
void Vsim_top::rst_sync_d_update() {
  if (rst_chain_d) {
    wdt_clk_sync = 0;
    wdt_clk_stopped = 0;
  } else {
    wdt_clk_stopped = wdt_clk_sync;
    wdt_clk_sync = 1;
  }
}

// Watchdog clock (or the rise of the clear request): the prescaler is released two edges after the
// request dropped.
void Vsim_top::rst_sync_c_update() {
  wdt_clear_sync = rst_chain_c ? uint8_t{0} : static_cast<uint8_t>(((wdt_clear_sync << 1) | 1u) & 3u);
}
void Vsim_top::presc_reset_update() { presc_reset = static_cast<uint8_t>(~(wdt_clear_sync >> 1) & 1u); }
void Vsim_top::wdt_reset_stage() { wdt_active = static_cast<uint8_t>(wdt_enable_req && !rst_chain_c); }

// Watchdog clock (or the rise of the reset): the watchdog domain leaves reset two edges after it.
void Vsim_top::rst_sync_s_update() {
  wdt_rst_sync = sys_reset ? uint8_t{0} : static_cast<uint8_t>(((wdt_rst_sync << 1) | 1u) & 3u);
  rst_chain_e = static_cast<uint8_t>(~(wdt_rst_sync >> 1) & 1u);
}

// Watchdog clock (or the rise of its domain reset): the echo returns through two stages; the toggle
// flips for a time-out once the last one was echoed.
void Vsim_top::wdt_sleep_handshake() {
  if (rst_chain_e) {
    wdt_echo_sync = 0;
    wdt_toggle = 0;
  } else {
    const uint8_t ok = wdt_handshake_ok;
    wdt_echo_sync = static_cast<uint8_t>(((wdt_echo_sync << 1) | (wdt_echo & 1u)) & 3u);
    if (ok && wdt_timeout_raw) wdt_toggle = static_cast<uint8_t>(~wdt_toggle & 1u);
  }
  wdt_handshake_ok = static_cast<uint8_t>(wdt_toggle == (wdt_echo_sync >> 1));
}

// Watchdog clock (or the rise of the reset-off net): a time-out that the CPU domain did not disarm
// in time is latched, and hits one edge later.
void Vsim_top::wdt_req_sync() {
  const uint8_t off = rst_chain_b, latch = wdt_reset_latch;
  wdt_reset_hit = static_cast<uint8_t>(!off && latch);
  if (off)
    wdt_reset_latch = 0;
  else if (wdt_timeout_raw)
    wdt_reset_latch = 1;
}

// Falling watchdog clock (or the rise of the block): the time-out register, from the selected stage.
void Vsim_top::_sequent__TOP__233(Syms*) {
  const bool tap = bit(wdt_presc_count, tap_stage(wdt_presc_sel)) != 0;
  wdt_timeout_raw = static_cast<uint8_t>(wdt_active && !wdt_clr_b && tap);
}

// Stage k of the ripple prescaler: toggles on its stage clock, cleared while the prescaler clear is up.
void Vsim_top::wdt_presc_count_bit(unsigned k) {
  const unsigned mask = 1u << k;
  if (presc_reset)
    wdt_presc_count = static_cast<uint16_t>(wdt_presc_count & ~mask);
  else
    wdt_presc_count = static_cast<uint16_t>((wdt_presc_count & ~mask) | (wdt_presc_next & mask));
}
// The prescaler's next value: every stage toggles.
void Vsim_top::_sequent__TOP__344(Syms*) { wdt_presc_next = static_cast<uint16_t>(~wdt_presc_count & 0xFFFu); }

// The two-step tap selection is folded into the time-out register's read of the selected stage.
void Vsim_top::wdt_presc_taps() {}

}  // namespace kelto_b
