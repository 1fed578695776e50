// Signals of the sleep controller and CPU wait.
#pragma once
#include <cstdint>

namespace kelto_a {

struct SleepctrlSignals {
  uint8_t i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state;  // 3 bits
  uint8_t sleepctrl_clk_req;
  uint8_t sleepctrl_enable;  // also called sleepctrl_en by the sleep-controller logic
  uint8_t sleepctrl_fsm_state;  // 3 bits
  uint8_t sleepctrl_level_next;  // 3 bits
  uint8_t sleepctrl_mode;  // 2 bits
  uint8_t sleepctrl_mode_next;  // 3 bits
  uint8_t sleepctrl_out_a;  // 3 bits; the sleep level, also called sleep_level
  uint8_t sleepctrl_out_b;  // 3 bits; the registered sleep state, also called sys_sleep_state
  uint8_t sleepctrl_ready;
  uint8_t sleepctrl_req_meta;
  uint8_t sleepctrl_req_mode0;
  uint8_t sleepctrl_req_mode1;
  uint8_t sleepctrl_req_mode2;
  uint8_t sleepctrl_req_sync;
  uint8_t sleepctrl_sleep_req;
  uint8_t sleepctrl_wake;
  uint8_t sleepctrl_wake_hold;
  uint8_t slpbus_cpuwait;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t sleepctrl_set_req;
};

}  // namespace kelto_a
