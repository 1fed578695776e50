// Signals of the reset controller, brown-out monitor and voltage reference.
#pragma once
#include <cstdint>

namespace kelto_a {

struct ResetBodSignals {
  uint8_t bod_active_mode;  // 2 bits
  uint8_t bod_active_mode_next;  // 2 bits; committed after the main-clock block
  uint8_t bod_active_mode_q;  // 2 bits
  uint8_t bod_aux0;
  uint8_t bod_aux1;  // 7 bits
  uint8_t bod_aux1_copy;  // 7 bits
  uint8_t bod_aux2;  // 5 bits
  uint8_t bod_evt;
  uint8_t bod_evt_a;
  uint8_t bod_evt_b;
  uint8_t bod_evt_s1;
  uint8_t bod_evt_s2;
  uint8_t bod_level;  // 3 bits
  uint8_t bod_monitor_cond;  // 2 bits
  uint8_t bod_monitor_flag;
  uint8_t bod_monitor_ie;
  uint8_t bod_monitor_level;  // 2 bits
  uint8_t bod_monitor_meta;
  uint8_t bod_monitor_status;
  uint8_t bod_off;
  uint16_t bod_rdata;  // 9 bits
  uint8_t bod_reg2;  // 3 bits
  uint8_t bod_reg3_b0;
  uint8_t bod_reg3_b0_meta;
  uint8_t bod_reg3_b1;
  uint8_t bod_reg3_b1_meta;
  uint8_t bod_reg4_b0;
  uint8_t bod_reg4_b1;
  uint8_t bod_reg4_b2;
  uint8_t bod_reg4_b7;
  uint8_t bod_reg4_f54;  // 2 bits
  uint8_t bod_sample_freq;
  uint8_t bod_sleep_mode;  // 2 bits
  uint8_t reset_ctrl_0042;
  uint8_t reset_ctrl_0042_b1;
  uint8_t reset_ctrl_0042_b2;
  uint8_t reset_ctrl_0042_wr_b0;
  uint8_t reset_ctrl_any_req;
  uint8_t reset_ctrl_cause;  // 6 bits
  uint8_t reset_ctrl_cause_b0;
  uint8_t reset_ctrl_cause_b1;
  uint8_t reset_ctrl_cause_b2;
  uint8_t reset_ctrl_cause_b3;
  uint8_t reset_ctrl_cause_b4;
  uint8_t reset_ctrl_cause_b5;
  uint8_t reset_ctrl_cause_clr;  // 6 bits
  uint8_t reset_ctrl_cause_q;  // 6 bits
  uint8_t reset_ctrl_cause_req;  // 6 bits
  uint8_t reset_ctrl_cause_set;  // 6 bits
  uint8_t reset_ctrl_cause_set_all;  // 6 bits
  uint8_t reset_ctrl_cause_set_src;  // 6 bits: set conditions from the reset sources
  uint8_t reset_ctrl_cause_clr_en;  // 6 bits: clear enables of flags 1 to 5
  uint8_t reset_ctrl_clk_en;
  uint8_t reset_ctrl_dbg_sync1;
  uint8_t reset_ctrl_dbg_sync2;
  uint8_t reset_ctrl_hold_q;
  uint8_t reset_ctrl_req_a;
  uint8_t reset_ctrl_req_b;
  uint16_t reset_ctrl_resp;  // 9 bits
  uint8_t reset_ctrl_src_req;  // 6 bits
  uint8_t reset_ctrl_src_vec;  // 7 bits
  uint8_t reset_ctrl_swrst;
  uint8_t reset_ctrl_sync_a[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_b[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_c[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_d[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_e[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_f[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_g[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_h[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_sync_i[2];  // two-stage synchroniser: [0] first stage, [1] output
  uint8_t reset_ctrl_wdt_run;
  uint8_t reset_pin_a7;
  uint16_t rst_status;  // 12 bits
  uint8_t rst_dbg_phy;
  uint8_t rst_any_req_sync;
  uint8_t rst_wdt_regs;
  uint8_t rst_dbg_port_a;
  uint8_t rst_dbg_port_b;
  uint8_t sys_reset_hold;
  uint8_t sys_reset_hold_fan;
  uint8_t vref_ac_force_on;
  uint8_t vref_ac_level;  // 3 bits
  uint8_t vref_ac_level_reg;  // 3 bits
  uint8_t vref_adc_force_on;
  uint8_t vref_adc_level;  // 3 bits
  uint8_t vref_adc_level_reg;  // 3 bits
  uint8_t vref_force_b2;
  uint16_t vref_resp;  // 9 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t bod_clk_in;
  uint8_t reset_ctrl_0042_b7;
  uint8_t reset_ctrl_any_req_sync;
  uint8_t reset_ctrl_cause_hold_val;
  uint8_t reset_ctrl_dbg_in;
  uint8_t reset_ctrl_req_a_d;
  uint8_t reset_ctrl_req_b_d;
  uint8_t reset_ctrl_src0_aux;
  uint8_t reset_ctrl_term_a;
  uint8_t reset_ctrl_term_b;
  uint8_t reset_ctrl_term_c;
};

}  // namespace kelto_a
