// Clock sources, prescalers, stage clocks and clock-gating nets.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Holds one-bit levels, counts and staged next values for the clock logic. Within a pass,
// clock_sources gates the levels in clk_src, system_clock selects from them, and module_clocks
// then ripple_stage_clocks use the outcome, so that order must stand.
struct ClockNetsSignals {
  chip::store_t<11> aux_count11;
  chip::store_t<1> clk_ctl_hold;
  chip::store_t<1> clk_ctl_req;
  chip::store_t<1> clk_ctrl_flag;
  chip::store_t<1> clk_div_fuse;
  // Held high while clk_div_run is 0, so a stopped divider gives no edges.
  chip::store_t<1> clk_div_gated;
  chip::store_t<1> clk_div_on;
  chip::store_t<1> clk_fail_any;
  chip::store_t<1> clk_fail_gate;
  chip::store_t<1> clk_fail_src_a;
  chip::store_t<1> clk_fail_src_b;
  chip::store_t<1> clk_hold_req;
  chip::store_t<1> clk_keep;
  chip::store_t<1> clk_keep_b;
  chip::store_t<1> clk_keep_c;
  chip::store_t<1> clk_keep_d;
  chip::store_t<1> clk_keep_run;
  // Bit 2 of clk_src, forced low without osc_req_e or while nvm_reset is high.
  chip::store_t<1> clk_lf_gated;
  chip::store_t<1> clk_presc_busy;
  chip::store_t<1> clk_presc_clear;
  chip::store_t<9> clk_presc_count;
  chip::store_t<1> clk_presc_loaded;
  chip::store_t<9> clk_presc_next;
  chip::store_t<1> clk_presc_pending;
  chip::store_t<1> clk_presc_pending_f;
  chip::store_t<1> clk_presc_pending_r;
  chip::store_t<7> clk_presc_tap;
  chip::store_t<1> clk_prescale_ce;
  chip::store_t<2> clk_prescale_ce_count;
  chip::store_t<2> clk_prescale_ce_count_next;  // staged on the prescaler-clock edge, committed after the change enable
  chip::store_t<1> clk_prescale_load;
  chip::store_t<4> clk_prescale_ps_prev;
  chip::store_t<4> clk_prescale_ps_wr;
  chip::store_t<4> clk_prescale_wdata;
  // While 1, the multiplexer takes clk_fast in place of the selected source and clk_sys_pre
  // bypasses the divider.
  chip::store_t<1> clk_prog_override;
  chip::store_t<4> clk_sel_code;
  chip::store_t<1> clk_sel_nocfd_direct;
  // Also indexes the kept net images: value 5 (fast and low-frequency levels high) uses image 5.
  chip::store_t<3> clk_src;
  // While 0, clk_sys_src is forced high.
  chip::store_t<1> clk_src_ok;
  double clk_src_stamp[3];  // time of the last toggle of each clock source
  chip::store_t<1> clk_sys_pre;
  // The inverse of clk_wdt while sertest_req_e is 0, so it rises when clk_wdt falls.
  chip::store_t<1> clk_wdt_count;
  chip::store_t<1> clk_xosc_mon_gated;
  chip::store_t<1> fast_div_enable;
  chip::store_t<3> fast_div_next;
  chip::store_t<1> osc_aux_req;
  chip::store_t<1> osc_calib_b7;
  chip::store_t<7> osc_calib_val;
  chip::store_t<8> osc_factory_cal;
  chip::store_t<1> osc_lf_async;
  chip::store_t<1> osc_lf_path;
  chip::store_t<1> osc_lf_req;
  chip::store_t<2> osc_mode;
  chip::store_t<1> osc_req_a;
  chip::store_t<1> osc_req_f;
  chip::store_t<1> osc_sel_f;
  chip::store_t<1> osc_sel_mid;
  chip::store_t<15> slow_count;
  chip::store_t<1> slow_osc_en;
  // Without a request clk_slow rests high.
  chip::store_t<1> slow_osc_req;
  chip::store_t<8> src_div_next;
};

}  // namespace kelto_b
