// Self-programming control and the flash-interface time-out.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Holds the self-programming interface's registers and nets as plain storage, through which the
// steps in spm.cpp pass their results. The acceptance strobe is formed first, the sequencer's next
// state and strobes follow from it, and the command check and time-out come last because they read
// both.
struct SpmSignals {
  chip::store_t<1> iflshifrww_addr_in_app;
  chip::store_t<1> iflshifrww_addr_in_boot;
  chip::store_t<1> iflshifrww_addr_in_maxboot;
  chip::store_t<1> iflshifrww_exec_in_app;
  chip::store_t<1> iflshifrww_exec_in_boot;
  chip::store_t<1> io__DOT__iflshifrww__DOT__ioclrtmout;
  chip::store_t<3> io__DOT__iflshifrww__DOT__ntstate;
  chip::store_t<7> io__DOT__iflshifrww__DOT__pc_bootmask;
  // ORed with the flash size and Z's page number; 0x7F means the page is in the largest boot
  // section. With mask 0x0F and size 0, page 0x70 passes and 0x6F does not.
  chip::store_t<7> io__DOT__iflshifrww__DOT__pcmaxmask;
  chip::store_t<1> spm_addr_b8;
  chip::store_t<1> spm_addr_b9;
  chip::store_t<10> spm_addr_cap;
  chip::store_t<1> spm_addr_flag;
  chip::store_t<1> spm_addr_ok;
  chip::store_t<1> spm_addr_ok_d;
  chip::store_t<1> spm_addr_src;
  chip::store_t<1> spm_b6_copy;
  // Reset wins, then the set by a page operation, then the clear by command 0x11, which needs the
  // NVM idle; otherwise bit 6 holds.
  chip::store_t<1> spm_b6_next;
  chip::store_t<1> spm_bl_hold;
  chip::store_t<1> spm_bl_violation;
  chip::store_t<1> spm_buf_hold;
  chip::store_t<1> spm_busy_or;
  chip::store_t<1> spm_busy_sel;
  chip::store_t<1> spm_cap_b;
  chip::store_t<1> spm_cap_c;
  chip::store_t<1> spm_cap_en;
  chip::store_t<1> spm_cmd_any;
  chip::store_t<1> spm_cmd_pend;
  chip::store_t<1> spm_cmd_req;
  // The low six bits must match a listed command exactly: 0x03 arms, 0x07 does not.
  chip::store_t<1> spm_cmd_valid;
  chip::store_t<1> spm_cpu_hold;
  chip::store_t<8> spm_ctrl;
  // Bits 0 to 6 must stay adjacent and in order, since the memo compares them as one run of seven
  // bytes.
  chip::store_t<1> spm_ctrl_b0;
  chip::store_t<1> spm_ctrl_b1;
  chip::store_t<1> spm_ctrl_b2;
  chip::store_t<1> spm_ctrl_b3;
  chip::store_t<1> spm_ctrl_b4;
  chip::store_t<1> spm_ctrl_b5;
  chip::store_t<1> spm_ctrl_b6;
  chip::store_t<1> spm_ctrl_b7;
  chip::store_t<1> spm_done;
  chip::store_t<1> spm_exec;
  chip::store_t<1> spm_fast_op;
  chip::store_t<1> spm_fsm_clr;
  // A buffer load steps 0, 1, 3, 2, 0; a page or lock-bit command goes 0, 1, 3, 6, 2, 0, staying
  // in 6 while the NVM is busy.
  chip::store_t<3> spm_fsm_state;
  chip::store_t<1> spm_idle;
  chip::store_t<1> spm_if_d1;
  chip::store_t<1> spm_if_src1;
  chip::store_t<1> spm_issue;
  chip::store_t<1> spm_load_a;
  chip::store_t<1> spm_load_b;
  chip::store_t<1> spm_load_c;
  chip::store_t<1> spm_lock;
  chip::store_t<1> spm_lock_net;
  chip::store_t<1> spm_lock_wr;
  chip::store_t<1> spm_mode_a;
  chip::store_t<1> spm_mode_any;
  chip::store_t<1> spm_mode_b;
  chip::store_t<1> spm_mode_c;
  chip::store_t<1> spm_mode_src_a;
  chip::store_t<1> spm_mode_src_b;
  chip::store_t<1> spm_mode_src_c;
  chip::store_t<1> spm_op_b1;
  chip::store_t<1> spm_op_b1_hold;
  chip::store_t<1> spm_op_b1_next;
  chip::store_t<1> spm_op_b2;
  chip::store_t<1> spm_op_b2_hold;
  chip::store_t<1> spm_op_b2_next;
  chip::store_t<1> spm_op_b3;
  chip::store_t<1> spm_op_b3_hold;
  chip::store_t<1> spm_op_b3_next;
  chip::store_t<1> spm_op_req;
  chip::store_t<1> spm_page_op;
  chip::store_t<1> spm_req_bit;
  chip::store_t<1> spm_req_d;
  chip::store_t<1> spm_req_edge;
  chip::store_t<1> spm_sel_b1;
  chip::store_t<1> spm_state_a;
  chip::store_t<1> spm_state_b;
  chip::store_t<3> spm_state_next;
  // Forms the low three bits of the time-out table index, below the valid, done and exec strobes.
  chip::store_t<3> spm_tmo_state;
  chip::store_t<1> spm_cmd_idle;  // none of the command bits 5..1 of the control register is set
  chip::store_t<1> spm_req;
};

}  // namespace kelto_b
