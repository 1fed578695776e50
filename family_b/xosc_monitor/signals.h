// Crystal-failure monitor.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

struct XoscMonitorSignals {
  chip::store_t<2> ioscctrl__DOT__i_xosc_monitor__DOT__hold_count;
  chip::store_t<3> ioscctrl__DOT__i_xosc_monitor__DOT__next_state;
  chip::store_t<1> ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail;
  chip::store_t<1> xosc_chg_q1;
  chip::store_t<1> xosc_ctrl_b0;
  chip::store_t<1> xosc_echo;
  chip::store_t<1> xosc_echo_ok;
  chip::store_t<1> xosc_echo_ok_q;
  chip::store_t<2> xosc_echo_sync;
  chip::store_t<1> xosc_event;
  chip::store_t<1> xosc_fail_d1;
  chip::store_t<1> xosc_fail_d2;
  chip::store_t<1> xosc_fail_rise;
  chip::store_t<1> xosc_fail_status;
  chip::store_t<1> xosc_mon_misc;
  chip::store_t<1> xosc_mon_miss;
  chip::store_t<1> xosc_mon_seen;
  chip::store_t<16> xosc_mon_startup_count;
  chip::store_t<1> xosc_mon_startup_full;
  chip::store_t<3> xosc_mon_state;
  chip::store_t<1> xosc_status_n;
  chip::store_t<1> xosc_sync_q1;
  chip::store_t<1> xosc_sync_q2;
  chip::store_t<1> xosc_toggle;
  chip::store_t<2> xosc_toggle_sync;
  chip::store_t<2> xosc_wait_state;
  // Read early in the pass and formed later in it, side by side for the repeat test's start list
  // (the first two also for the change test's clock and reset inputs).
  chip::store_t<1> xosc_fail_flag;
  chip::store_t<4> xosc_switch_delay;
  chip::store_t<1> xosc_mon_active;
};

}  // namespace kelto_b
