// Clock system registers: the system prescaler's toggle stages and tap, its run and hold flags, the
// crystal-failure switch-over delay, the run synchronisers, the fast-source divider, the slow
// counter and the clock prescale register (data 0x61) with its timed change enable.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }
template <typename T>
inline void put_bit(T& v, unsigned k, unsigned b) {
  v = static_cast<T>((v & ~(T{1} << k)) | (T(b & 1u) << k));
}

constexpr uint8_t kClkPrescaleAddr = 0x61;
constexpr uint8_t kClkPrescaleChangeEnable = 0x80;  // the one value that opens the change window

}  // namespace

// Slow counter: free-running on the slow clock, cleared by the system reset.
void Vsim_top::aux_count15_update() {
  slow_count = sys_reset ? 0 : static_cast<uint16_t>((slow_count + 1u) & 0x7FFFu);
}

// Division on: a non-zero prescaler select, outside the clock reset.
void Vsim_top::clk_div_active_update() {
  clk_div_on = static_cast<uint8_t>(clk_prescale_act != 0 && !nvm_reset);
}

// Prescaler output register: the selected stage of the chain before this source edge.
void Vsim_top::clk_div_tap_update() {
  const uint8_t tap = bit(clk_presc_tap, 6) ? bit(src_div_next, 7) : bit(clk_presc_chain, 5);
  clk_div_tap = static_cast<uint8_t>(~clk_div_hold & tap & 1u);
}

// Divided-clock run flag: holds the divided clock high while a new select is taken over.
void Vsim_top::clk_ctrl_sync_c_update() {
  clk_div_run = static_cast<uint8_t>(!(clk_presc_busy || nvm_reset));
}

// Switch-over delay: four stages behind the crystal-failure flag, cleared only by the clock reset.
void Vsim_top::clk_ctrl_sync_a_update() {
  xosc_switch_delay = nvm_reset ? 0 : static_cast<uint8_t>(((xosc_switch_delay << 1) | xosc_fail_flag) & 0xFu);
}

// Start-request synchroniser of the system clock.
void Vsim_top::clk_ctrl_sync_b_update() {
  const uint8_t stage1 = static_cast<uint8_t>(!sys_reset && clk_ctl_req);
  const uint8_t stage2 = static_cast<uint8_t>(!sys_reset && bit(clk_run_sync, 0));
  clk_run_sync = static_cast<uint8_t>(stage2 << 1 | stage1);
}

// Registered run request: lets one more rising edge of the system clock through after the request
// drops.
void Vsim_top::clk_ctrl_sync_b2_update() {
  clk_main_run = static_cast<uint8_t>(!nvm_reset && nvm_wait_gate);
}

// Fast-source divider stages 1 and 2, then stage 0 (which toggles only while enabled).
void Vsim_top::fast_div_count_bit(unsigned k) {
  if (nvm_reset) {
    put_bit(fast_div_count, k, 0);
  } else if (k != 0 || fast_div_enable) {
    put_bit(fast_div_count, k, bit(fast_div_next, k));
  }
}

void Vsim_top::fast_div_next_update() { fast_div_next = static_cast<uint8_t>(~fast_div_count & 7u); }

// System prescaler stage k: toggles on its stage clock, cleared while the chain is held.
void Vsim_top::src_div_count_bit(unsigned k) {
  put_bit(clk_div_count, k, clk_div_hold ? 0u : bit(src_div_next, k));
}

void Vsim_top::src_div_reset_update() { clk_div_hold = static_cast<uint8_t>(~clk_div_on & 1u); }

void Vsim_top::src_div_next_update() { src_div_next = static_cast<uint8_t>(~clk_div_count & 0xFFu); }

// The 9-bit prescaler counter: its stage clocks never run, so only its clear acts.
void Vsim_top::clk_presc_count_bit(unsigned k) {
  if (presc_reset) clk_presc_count = static_cast<uint16_t>(clk_presc_count & ~(1u << k));
}

// Clock prescale register, write side: the stored select takes a write made while the change
// window is open; the applied select follows the stored one a prescaler-clock edge later.
void Vsim_top::clk_prescale_write() {
  clk_presc_pending_r = static_cast<uint8_t>(!clk_presc_rst && clk_presc_busy);
  clk_presc_loaded = static_cast<uint8_t>((clk_presc_load || clk_prescale_load) && !clk_presc_rst);
  if (clk_presc_rst) {
    clk_prescale_ps_wr = 0;
    clk_prescale_ps_prev = 0;
    return;
  }
  clk_prescale_ps_prev = clk_prescale_ps_wr;
  if (clk_presc_load)
    clk_prescale_ps_wr = 0;
  else if (clk_prescale_load)
    clk_prescale_ps_wr = clk_prescale_wdata;
}

void Vsim_top::clk_prescale_fall_copy() {
  clk_presc_pending_f = static_cast<uint8_t>(!clk_presc_rst && clk_presc_busy);
}

// Change-window counter, staged here and committed after the change-enable step of the same edge.
void Vsim_top::clk_prescale_change_count() {
  sertest_cmd13 = static_cast<uint8_t>(power_state_step == 13);
  nvm_erase_gate = static_cast<uint8_t>(!(power_state_next == 15 || sys_reset) && nvm_erase_req);
  clk_prescale_ce_count_next =
      (clk_prescale_ce && !sys_reset) ? static_cast<uint8_t>((clk_prescale_ce_count + 1u) & 3u) : 0;
}

// Busy flag of a select being taken over, and the change enable: set only by a write of exactly
// 0x80, closed after four prescaler-clock edges or by the next write.
void Vsim_top::clk_prescale_change_enable() {
  const bool load = clk_presc_load || clk_prescale_load;
  clk_presc_busy = static_cast<uint8_t>(load && !clk_presc_rst);
  if (clk_presc_rst || sys_reset || clk_prescale_ce_count == 3 || clk_prescale_wr_nce)
    clk_prescale_ce = 0;
  else if (watch_io_k1 && io_addr == kClkPrescaleAddr && io_wr_data == kClkPrescaleChangeEnable)
    clk_prescale_ce = 1;
}

void Vsim_top::clk_prescale_select_copy() { clk_prescale_ce_count = clk_prescale_ce_count_next; }

// Register-file write-port counter: counts SRAM-clock edges while NVM writes are enabled.
void Vsim_top::aux_count11_update() {
  aux_count11 = aux_count11_reset ? 0 : static_cast<uint16_t>((aux_count11 + 1u) & 0x7FFu);
}

void Vsim_top::clk_prescale_pending_update() {
  clk_presc_pending = static_cast<uint8_t>(clk_presc_pending_r | clk_presc_busy | clk_presc_pending_f);
}

}  // namespace kelto_b
