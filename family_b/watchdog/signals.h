// Watchdog timer, its prescaler and time-out logic.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

struct WatchdogSignals {
  chip::store_t<1> wdt_active;
  chip::store_t<2> wdt_arm_sync;
  chip::store_t<2> wdt_ce_count;
  chip::store_t<2> wdt_ce_count_next;
  chip::store_t<1> wdt_ce_next;
  chip::store_t<2> wdt_clear_sync;
  chip::store_t<1> wdt_clk_sync;
  chip::store_t<1> wdt_clr_src;
  chip::store_t<1> wdt_echo;
  chip::store_t<2> wdt_echo_sync;
  chip::store_t<1> wdt_en_src;
  chip::store_t<1> wdt_enable_req;
  chip::store_t<1> wdt_handshake_ok;
  chip::store_t<1> wdt_int_en;
  chip::store_t<1> wdt_int_flag;
  chip::store_t<1> wdt_int_flag_q;
  chip::store_t<12> wdt_presc_next;
  chip::store_t<4> wdt_presc_sel;
  chip::store_t<1> wdt_reset_hit;
  chip::store_t<1> wdt_reset_latch;
  chip::store_t<1> wdt_reset_req;
  chip::store_t<1> wdt_restart_req;
  chip::store_t<2> wdt_rst_sync;
  chip::store_t<1> wdt_tap_a;
  chip::store_t<1> wdt_tap_b;
  chip::store_t<1> wdt_tap_hi0;
  chip::store_t<1> wdt_tap_hi1;
  chip::store_t<1> wdt_tap_lo0;
  chip::store_t<1> wdt_tap_lo1;
  chip::store_t<1> wdt_timeout;
  chip::store_t<1> wdt_timeout_raw;
  chip::store_t<1> wdt_toggle;
  chip::store_t<2> wdt_toggle_sync;
  // Read early in the pass and formed later in it, side by side for the repeat test's start list
  // (the first two also for the change test's clock and reset inputs).
  chip::store_t<12> wdt_presc_count;
  chip::store_t<1> wdt_clk_stopped;
  chip::store_t<8> wdt_ctrl;
  chip::store_t<1> wdt_irq_req;
};

}  // namespace kelto_b
