// Signals of the interrupt controller.
#pragma once
#include <cstdint>

namespace kelto_a {

struct IrqSignals {
  uint8_t irq_ack_class;  // 2 bits
  uint8_t irq_ack_vector;  // 6 bits
  uint8_t irq_base_app_q;  // main-clock copy of irq_vec_boot_none
  uint8_t irq_base_boot_q;  // main-clock copy of irq_vec_boot_hit
  uint8_t irq_block_hold;
  uint8_t irq_compact_vec;
  uint8_t irq_cpu_req;  // 2 bits; the level requests, also called irq_level_req
  uint8_t irq_dbg_mix;
  uint8_t irq_level0_above;  // 6 bits
  uint8_t irq_level0_above_found;
  uint8_t irq_level0_below;  // 6 bits
  uint8_t irq_level0_priority_ptr;  // 6 bits
  uint8_t irq_level0_selected;  // 6 bits
  uint8_t irq_level1_pending;  // 6 bits
  uint8_t irq_level1_vector;  // 6 bits
  uint8_t irq_level_accepted;  // 2 bits
  uint8_t irq_level_active;  // 2 bits
  uint8_t irq_level_active_next;  // 2 bits
  uint8_t irq_nmi_accepted;
  uint8_t irq_nmi_active;
  uint8_t irq_nmi_active_next;
  uint8_t irq_nmi_req;
  uint64_t irq_pending;  // 39 bits
  uint8_t irq_pending_b3;
  uint64_t irq_req_vec;  // 39 bits
  uint8_t irq_round_robin;
  uint8_t irq_take;  // 2 bits; the levels that may be entered, also called irq_level_enable
  uint8_t irq_take_any_a;
  uint8_t irq_take_en;
  uint8_t irq_take_l0;
  uint8_t irq_take_l0_free;
  uint8_t irq_take_l1;
  uint8_t irq_take_l1_free;
  uint8_t irq_vec_boot_hit;
  uint8_t irq_vec_boot_locked;
  uint8_t irq_vec_boot_none;
  uint8_t irq_vec_changed;
  uint8_t irq_vec_in_boot;
  uint8_t irq_vec_ok;
  uint16_t irq_vector_addr;
  uint8_t irq_vector_sel;  // the vector number handed to the CPU, also called irq_cpu_vector
  uint8_t irq_wake_extra;  // 6 bits, bit p: port p has a wake term or a request (also named ports_req_any)
  uint64_t irq_wake_pending;  // 39 bits
  uint64_t irq_wake_vec;  // 39 bits
  uint8_t irq_wake_vec_b4;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t irq_hold_a;
  uint8_t irq_hold_b;
  uint8_t irq_nmi_line;  // the CRC scan's non-maskable request
  uint8_t irq_vec_chk_en;
  uint8_t irq_wait_req;
};

}  // namespace kelto_a
