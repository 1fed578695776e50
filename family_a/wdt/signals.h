// Signals of the watchdog.
#pragma once
#include <cstdint>

namespace kelto_a {

struct WdtSignals {
  uint8_t wdt_ack0_meta;
  uint8_t wdt_ack0_sync;
  uint8_t wdt_ack1_meta;
  uint8_t wdt_ack1_sync;
  uint8_t wdt_cfg_wr_ok;
  uint8_t wdt_clear_ok_reset;
  uint8_t wdt_clk_req;
  uint8_t wdt_cnt_clr;
  uint8_t wdt_count_clear;
  uint16_t wdt_count_inv;  // 14 bits
  uint8_t wdt_ctrl_pending;
  uint8_t wdt_ctrl_w;  // control copy in the watchdog domain (the synchronised configuration)
  uint8_t wdt_ctrl_wr;
  uint8_t wdt_ctrl_xfer;
  uint16_t wdt_div_vec;  // 14 bits
  uint8_t wdt_early_ok;
  uint8_t wdt_enable_sync;
  uint8_t wdt_halt_s1;
  uint8_t wdt_halt_s2;
  uint8_t wdt_lock;
  uint8_t wdt_lock_done;
  uint8_t wdt_new_ctrl;  // a control value is loading: the control handshake's load strobe
  uint8_t wdt_period_ctrl;
  uint8_t wdt_period_ctrl_gated_n;
  uint8_t wdt_period_match;
  uint16_t wdt_presc;  // 14 bits; the watchdog counter
  uint8_t wdt_rd_data;
  uint8_t wdt_req0_meta;
  uint8_t wdt_req0_sync;
  uint8_t wdt_req1_meta;
  uint8_t wdt_req_toggle0;
  uint8_t wdt_req_toggle1;
  uint8_t wdt_req_toggle0_next;  // next request toggles, committed after the main-clock block
  uint8_t wdt_req_toggle1_next;
  uint8_t wdt_reset_req;
  uint8_t wdt_restart_pend;
  uint8_t wdt_state;  // 2 bits
  uint8_t wdt_state_next;  // 2 bits
  uint8_t wdt_status_wr;
  uint8_t wdt_sync_done;
  uint8_t wdt_sync_done_b;
  uint8_t wdt_sync_pending_b;
  uint8_t wdt_sync_toggle0;
  uint8_t wdt_sync_toggle1;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t wdt_period_ctrl_gate;
  uint8_t wdt_req1_sync;  // second watchdog-side stage of the control request toggle
};

}  // namespace kelto_a
