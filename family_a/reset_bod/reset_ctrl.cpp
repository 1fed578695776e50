// Reset controller: the reset-source requests and their latches, the reset-cause flags, the
// clock-input enable mask of the host's clock generator, the reset-source vector with its nets and
// the system reset net, and the reset status word with the reset nets derived from it. All of it is
// combinational logic re-evaluated in every pass; the synchronisers it feeds are pass registers.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Reset-source request vector: bit 0 power-up, 1 brown-out, 2 external reset, 3 watchdog, 4 debug
// port; bit 5 is always 0.
enum : uint8_t { kSrcPowerUp = 0, kSrcBrownOut = 1, kSrcExternal = 2, kSrcWatchdog = 3, kSrcDebug = 4 };
constexpr uint8_t kCauseMask = 0x3F;
// Bit of the reset status word that is the system reset.
constexpr unsigned kStatusSysReset = 8;
// The status word while the debug port holds the chip in reset with a type-1 request: every bit but
// the peripheral-reset bit 7.
constexpr uint16_t kHoldStatus = 0xF7F;

}  // namespace

// --- Requests, latches and cause flags -------------------------------------------------------------

// Power-up request bit of the source vector, and the clear of the software-reset bit: the power-up
// request, or the system reset that the software reset itself starts. The bit is a main-clock flop,
// and the reset it requests stops the main clock (the clock controller's domain is reset first), so
// without the asynchronous clear the request would hold the chip in reset for ever.
void Vsim_top::reset_ctrl_powerup_request() {
  const uint8_t powerup =
      static_cast<uint8_t>((sim_reset_req & 1u) | (reset_ctrl_src0_aux & ~sys_reset_hold & 1u));
  reset_ctrl_src_req = static_cast<uint8_t>((reset_ctrl_src_req & ~1u) | powerup);
  clk_isynt_misc[net::rst_swrst_clr] = powerup | bit(rst_status, kStatusSysReset);
}

// The requests at rest: no reset held or asked for by the host, no source request (bit 2 is the
// external one, which then stays 0), no request latch open or set, no software reset, no cause
// written, no debug-port reset. Then the latches and the cause flags hold, and the equations below
// give every other output its resting value: the request word, the cause terms and the reset request
// 0, the causes the flags as they stand, the configuration reset net status bit 11. The pass writes
// those alone (the checking mode's full evaluation, which runs with m_activity.on false, takes the
// equations), so a program that keeps no reset busy costs the flags' word, the clock-input enables
// and the read response.
void Vsim_top::reset_ctrl_requests() {
  if (m_activity.on) {
    // The test seam leaves the cause register's clear mask out.
    const uint8_t clear = VL_UNLIKELY(m_memoKeyDrop == kDropResetQuietClear) ? 0 : reset_ctrl_cause_clr & kCauseMask;
    if (((sys_reset_hold & 1u) | bit(sim_reset_req, 2) | (reset_ctrl_src_req & 0x13u) | (reset_ctrl_wdt_run & 1u) |
         reset_ctrl_req_a_d | reset_ctrl_req_b_d | reset_ctrl_req_a | (reset_ctrl_swrst & 1u) |
         (reset_ctrl_cause_set & kCauseMask) | clear | bit(rst_status, 10)) == 0) {
      reset_ctrl_src_req = 0;
      reset_ctrl_cause_req = reset_ctrl_cause_set_src = reset_ctrl_cause_set_all = reset_ctrl_cause_clr_en = 0;
      const uint8_t q = static_cast<uint8_t>(reset_ctrl_cause_b0 | reset_ctrl_cause_b1 << 1 | reset_ctrl_cause_b2 << 2 |
                                             reset_ctrl_cause_b3 << 3 | reset_ctrl_cause_b4 << 4 |
                                             reset_ctrl_cause_b5 << 5);
      reset_ctrl_cause_q = q;
      reset_ctrl_cause = q;
      reset_ctrl_any_req = 0;
      clk_clkctrl[net::reset_ctrl_src_b9] = 0;
      clk_sys_cfg[net::rst_req_a] = bit(rst_status, 11);
      reset_ctrl_clock_enables(0);
      return;
    }
  }
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t external = bit(sim_reset_req, 2) & reset_ctrl_0042_b1 & sys_cfg_reg5_b3 &
                           (dbg_port_ext_reset_inhibit ^ 1u) & (bit(rst_status, 10) ^ 1u) & 1u;
  // Bits 0, 1 and 4 are kept from the blocks that compute them; bit 3 is the watchdog's run register
  // (a main-clock flop of the reset block); bit 5 is 0.
  const uint8_t src = static_cast<uint8_t>((reset_ctrl_src_req & 0x13u) | (external << kSrcExternal) |
                                           (reset_ctrl_wdt_run & 1u) << kSrcWatchdog);
  reset_ctrl_src_req = src;

  level_latch(reset_ctrl_req_a, bit(src, kSrcPowerUp) | reset_ctrl_req_a_d, bit(src, kSrcPowerUp));
  level_latch(reset_ctrl_req_b, bit(src, kSrcBrownOut) | reset_ctrl_req_b_d,
              bit(src, kSrcBrownOut));

  // Cause-flag positions: 0 power-up, 1 brown-out, 2 external, 3 watchdog, 4 software, 5 debug.
  reset_ctrl_cause_req = static_cast<uint8_t>(
      ((bit(src, kSrcBrownOut) & reset_ctrl_0042_b2) << 1) | (bit(src, kSrcExternal) << 2) |
      (bit(src, kSrcWatchdog) << 3) | (bit(src, kSrcDebug) << 5));
  reset_ctrl_cause_set_src = static_cast<uint8_t>(reset_ctrl_cause_req |
                                                  ((reset_ctrl_swrst & 1u) << 4) | reset_ctrl_req_a);
  // The write masks of the cause register (set by the debug port, clear by writing ones).
  reset_ctrl_cause_set_all = (reset_ctrl_cause_set_src | reset_ctrl_cause_set) & kCauseMask;
  reset_ctrl_cause_clr_en =
      static_cast<uint8_t>((reset_ctrl_req_a ? 0x3Eu : 0u) | (reset_ctrl_cause_clr & 0x3Eu));
  uint8_t* const flags[6] = {&reset_ctrl_cause_b0, &reset_ctrl_cause_b1, &reset_ctrl_cause_b2,
                             &reset_ctrl_cause_b3, &reset_ctrl_cause_b4, &reset_ctrl_cause_b5};
  // A set condition wins over a clear; flag 0 is cleared only by its write mask.
  const uint8_t clear = static_cast<uint8_t>((reset_ctrl_cause_clr & 1u) | reset_ctrl_cause_clr_en);
  uint8_t q = 0;
  for (unsigned n = 0; n < 6; ++n) {
    const uint8_t s = bit(reset_ctrl_cause_set_all, n);
    level_latch(*flags[n], s | bit(clear, n), s);
    q = static_cast<uint8_t>(q | (*flags[n] << n));
  }
  reset_ctrl_cause_q = q;
  reset_ctrl_cause = hold ? (reset_ctrl_cause_hold_val ? kCauseMask : 0) : q;

  reset_ctrl_any_req = bit(rst_status, 10) | (reset_ctrl_swrst & 1u) | ((src & 0x3Cu) != 0);
  clk_clkctrl[net::reset_ctrl_src_b9] = hold ? bit(sim_reset_req, 2) : reset_ctrl_any_req;
  clk_sys_cfg[net::rst_req_a] = bit(rst_status, 11);

  reset_ctrl_clock_enables(src);
}

// Clock inputs the host's clock generator may toggle: an input runs while its oscillator is
// requested and no reset holds it off; a mask of 0 lets all five run.
void Vsim_top::reset_ctrl_clock_enables(uint8_t src) {
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t external = bit(src, kSrcExternal);
  const uint8_t run = (hold | bit(rst_status, 10) | external) ^ 1u;
  clkctrl_clk2_run_ok = (external | rst_dbg_status | hold) ^ 1u;
  const uint8_t b0 = run & (clkctrl_clk0_req_a | clkctrl_clk0_req_b);
  const uint8_t b1 = ((rst_dbg_status | hold) ^ 1u) & (clkctrl_clk1_req_a | clkctrl_clk1_req_b);
  const uint8_t b2 = clkctrl_clk2_run_ok & (clkctrl_clk2_req_a | clkctrl_clk2_req_b);
  const uint8_t b3 = run & (clkctrl_clk3_req_a | clkctrl_clk3_req_b);
  // Input 4 runs while oscillator 4 is requested, as inputs 0 and 3 do: a mask that leaves it out
  // would stop that oscillator as soon as any other one is requested.
  const uint8_t b4 = run & bit(clkctrl_grp_req, 4);
  sim_clk_enable = static_cast<uint8_t>((b0 & 1u) | (b1 & 1u) << 1 | (b2 & 1u) << 2 |
                                        (b3 & 1u) << 3 | (b4 & 1u) << 4);
}

// Read response of the reset controller's block (0x0040 causes, 0x0042 bit 7; 0x0041 reads 0).
void Vsim_top::reset_ctrl_response() {
  const unsigned r = periph_slot(bus_periph_word, blk::reset_ctrl).addr() & 3u;
  const uint8_t data = r == 0 ? reset_ctrl_cause : r == 2 ? static_cast<uint8_t>(reset_ctrl_0042_b7 << 7) : 0;
  reset_ctrl_resp = static_cast<uint16_t>(data << 1);
  chip::set_field(bus_resp_sysmgmt, 0, 9, reset_ctrl_resp);
}

void Vsim_top::reset_ctrl_hold_net() { clk_isynt_misc[net::rst_n_req_a] = reset_ctrl_req_a ^ 1u; }

// --- Reset-source vector, system reset and the register clock enable ------------------------------

void Vsim_top::reset_ctrl_source_vector() {
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t r8 = bit(rst_status, 8), r10 = bit(rst_status, 10);
  const uint8_t dbg = r10 | bit(dbg_ctrl_word, 26) |
                      (dbg_port_reset_term & ((dbg_port_reset_gate & 0xFu) == 0));
  const uint8_t boot_end = isynt_req_type0_ok & (reset_ctrl_0042 ^ 1u) & 1u;
  reset_ctrl_src_vec = static_cast<uint8_t>((r8 ? 0xFu : 0u) | (dbg & 1u) << 4 |
                                            (r8 | boot_end) << 5 |
                                            ((r8 | dbg_port_phy_reset_req) & 1u) << 6);
  // Source nets of the synchronisers of status bits 0 to 6.
  static constexpr uint8_t kNet[7] = {net::reset_ctrl_src_b0, net::reset_ctrl_src_b1, net::reset_ctrl_src_b2,
                                      net::reset_ctrl_src_b3, net::reset_ctrl_src_b4, net::reset_ctrl_src_b5,
                                      net::reset_ctrl_src_b6};
  for (unsigned n = 0; n < 7; ++n)
    clk_clkctrl[kNet[n]] = hold ? bit(sim_reset_req, 2) : bit(reset_ctrl_src_vec, n);
  ports_source_store(rst_sys, r8);

  const PeriphSlot s = periph_slot(bus_periph_word, blk::reset_ctrl);
  reset_ctrl_0042_wr_b0 = (reset_ctrl_0042 & 1u) && s.write() && (s.addr() & 3u) == 2;
  // The register clock ticks in the cycle of a write of 0x0040 (the masks load) and in the next
  // (they return to 0, so a standing clear mask cannot clear a flag that a later reset sets).
  if (!clk_main) reset_ctrl_clk_en = hold | sm_req_b | sm_req_b_q | reset_ctrl_0042_wr_b0;
}

// Source of the system-reset synchroniser: the clock-controller domain's reset.
void Vsim_top::reset_ctrl_sysreset_source() { clk_clkctrl[net::reset_ctrl_src_b8] = bit(rst_status, 9); }

// --- Reset status word and reset nets --------------------------------------------------------------

void Vsim_top::reset_status_word() {
  uint16_t w;
  if (sys_reset_hold) {
    w = bit(sim_reset_req, 2) ? kHoldStatus : 0;
  } else {
    w = static_cast<uint16_t>(
        reset_ctrl_sync_e[1] | reset_ctrl_sync_f[1] << 1 | reset_ctrl_sync_g[1] << 2 |
        reset_ctrl_sync_h[1] << 3 | reset_ctrl_sync_i[1] << 4 | reset_ctrl_sync_b[1] << 5 |
        reset_ctrl_sync_c[1] << 6 | reset_ctrl_sync_d[1] << 8 | reset_ctrl_sync_a[1] << 9 |
        (reset_ctrl_req_a | reset_ctrl_req_b) << 10 | reset_ctrl_req_a << 11);
  }
  ports_source_store(rst_status, (w | (sm_rst_b8_q & 1u) << 7) & 0xFFFu);
  rst_dbg = bit(rst_status, 4);
}

// Nets of the RTC, NVM-status and debug physical-layer domains.
void Vsim_top::reset_nets_a() {
  rst_rtc = bit(rst_status, 1);
  clk_nvm[net::rst_nvm_status] = bit(rst_status, 3);
  rst_dbg_phy = bit(rst_status, 6);
}

// Nets of the debug-status, clock-controller and watchdog domains; the debug-port reset.
void Vsim_top::reset_nets_b() {
  rst_dbg_status = bit(rst_status, 10);
  clk_clkctrl[net::rst_clkctrl] = bit(rst_status, 9);
  clk_wdt[net::rst_wdt] = bit(rst_status, 0);
  rst_wdt_regs = bit(rst_status, 0) & (sys_reset_hold ^ 1u);
  dbg_port_reset_req = (dbg_port_reset_cond_a & dbg_port_reset_cond_b & 1u) | bit(rst_status, 10);
  rst_dbg_port_a = reset_debug_port_net();
}

void Vsim_top::reset_nets_c() { rst_dbg_port_b = reset_debug_port_net(); }

uint8_t Vsim_top::reset_debug_port_net() const {
  return sys_reset_hold ? bit(rst_status, 10) : dbg_port_reset_req;
}

}  // namespace kelto_a

namespace kelto_a {

// Reset-controller flop of the main clock: while the debug port holds the chip in reset it records
// whether a reset term was seen; the peripheral reset clears it.
void Vsim_top::reset_ctrl_hold_flop() {
  if ((rst_status >> 7) & 1u)
    reset_ctrl_hold_q = 0;
  else if (sys_reset_hold)
    reset_ctrl_hold_q = (reset_ctrl_term_a | reset_ctrl_term_b | reset_ctrl_term_c) & 1u;
}

}  // namespace kelto_a

namespace kelto_a {

// Peripheral reset nets: the active-low module reset and the module reset of the two-wire client
// logic and the oscillator-2 prescaler's synchroniser.
void Vsim_top::reset_periph_nets() {
  const uint8_t r8 = (rst_status >> 8) & 1u;
  rst_n_periph = r8 ^ 1u;
  clk_clkctrl[net::rst_periph_b8] = sys_reset_hold ? (sim_reset_req >> 2) & 1u : r8;
}

// Reset nets of the status word formed with the debug-port wiring: the two-wire bit logic's clear
// and the debug physical layer's active-low reset.
void Vsim_top::reset_status_nets() {
  clk_twi_sys = ((rst_status >> 7) & 1u) & (sys_reset_hold ^ 1u);
  rst_n_dbg_phy = ((rst_status >> 6) & 1u) ^ 1u;
}

}  // namespace kelto_a
