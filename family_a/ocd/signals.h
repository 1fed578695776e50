// Signals of the on-chip debug run control and break logic.
#pragma once
#include <cstdint>

namespace kelto_a {

struct OcdSignals {
  uint64_t ocd_break_addr;  // 34 bits; break bookkeeping register, also called ocd_break_cmp; its word-address fields come from the build
  uint16_t ocd_break_en;  // 9 bits
  uint16_t ocd_break_en_next;  // 9 bits
  uint8_t ocd_bus_all_ones;
  uint8_t ocd_cpu_free;
  uint8_t ocd_cpu_halted;
  uint8_t ocd_cpu_hold;
  uint64_t ocd_cpu_write;  // 38 bits
  uint8_t ocd_event_flag;
  uint8_t ocd_ext_break;  // external break bit of 0x0F02 b0
  uint8_t ocd_ext_break_alt;
  uint8_t ocd_ext_break_b1_wr;  // write pulse of data bit 1 at 0x0F02 (not the register bit ocd_ext_break)
  uint8_t ocd_ext_break_b2_wr;  // write pulse of data bit 2 at 0x0F02
  uint8_t ocd_ext_break_dflt;
  uint8_t ocd_ext_break_pin_a;
  uint8_t ocd_ext_break_pin_b;
  uint64_t ocd_freeze_vec;  // 43 bits
  uint8_t ocd_idle_cond_c;
  uint8_t ocd_msg;
  uint8_t ocd_msg_full;
  uint8_t ocd_msg_status0;  // the debugger has taken the message byte (read as 0x0F19 b0 with ocd_msg_full)
  uint8_t ocd_next_state;  // 3 bits
  uint8_t ocd_reg_addr;  // 6 bits
  uint8_t ocd_ret_event;
  uint8_t ocd_run_flag;
  uint16_t ocd_run_state;  // 11 bits
  uint8_t ocd_state;  // 3 bits
  uint8_t ocd_state4_clr;
  uint8_t ocd_state4_set;
  uint8_t ocd_state_free;
  uint8_t ocd_stop_cond;
  uint8_t ocd_stop_ext;  // 2 bits
  uint8_t ocd_stop_now;
  uint8_t ocd_wire_a;
  uint8_t ocd_wire_b;
  uint8_t ocd_wire_c;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t ocd_enabled;
  uint8_t ocd_freeze_src_a;  // 2 bits
  uint8_t ocd_freeze_src_b;  // 7 bits
  uint16_t ocd_freeze_src_c;  // 11 bits
  uint8_t ocd_req_bit;
  uint8_t ocd_req_q;
  uint8_t ocd_run_cond_a;
  uint8_t ocd_run_cond_b;
  uint8_t ocd_run_cond_c;
  uint8_t ocd_trig_b;
  uint8_t ocd_trig_d;
  uint8_t ocd_trig_e;
  uint8_t ocd_wait_flag;
};

}  // namespace kelto_a
