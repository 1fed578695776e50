// Signals of the NVM controller: registers, command logic, page and address sequencers, array access.
#pragma once
#include <cstdint>

namespace kelto_a {

// Holds the controller's wires and registers side by side as plain integers, so nothing in a
// declaration shows which fields keep state. On a command-clock edge nvmctrl_registers works out
// next values in locals from the old fields, commits them together, then derives the check enables
// and port data from the result. When registers_hold finds nothing to change, that work is
// skipped, so a new term that can move a register must be tested there too or its change is lost.
// Fields narrower than their type rely on the writer to mask them.
struct NvmctrlSignals {
  uint16_t i_nvmctrl_chip__DOT__xor_check_val;
  // Set when a flash-port write loads nvmctrl_addr from nvm_addr_alt. A data-space port write
  // outside the register block, or nvmctrl_fsm_cmd7_a, clears it; the latter leaves the address
  // itself alone.
  uint8_t nvm_addr_from_alt;
  // Blocks only byte writes to the address registers; port writes and the sequencer still load
  // nvmctrl_addr. Setting wins when nvmctrl_fsm_cmd7_a and nvm_addr_free coincide.
  uint8_t nvm_addr_lock;
  uint8_t nvm_boot_guard;
  // Sticky: once cpu_attr_in_a has been seen, only reset clears it.
  uint8_t nvm_boot_seen;
  uint8_t nvm_cfg_a;
  // Resets to 2, not 0, and is loaded together with nvm_cfg_a by the same configuration write.
  uint8_t nvm_cfg_b;  // 2 bits
  // Running XOR of fetched words, so the order does not matter and a word taken twice cancels out:
  // 0x1234 then 0x00FF gives 0x12CB. An edge with neither enable set clears it unless
  // isynt_req_type0_ok is set and sys_cfg_reg0_b7 is clear.
  uint16_t nvm_check;
  // Computed after the commit, so it acts on nvm_check one edge later. If both enables are set,
  // nvm_chk_en_b wins and cpu_instr2 is taken.
  uint8_t nvm_chk_en_a;
  uint8_t nvm_chk_en_b;
  // Set when the accepted command came from bus master 2. While it is set, a disallowed page
  // buffer write raises no write error.
  uint8_t nvm_cmd_from_dbg;
  // Taken only when both busy flags and this flag are clear, and for master 0 only with the unlock
  // attribute set. The command register loads without that unlock, so a new nvmctrl_cmd value does
  // not prove a command was started.
  uint8_t nvm_cmd_pending;
  // Wraps from 15 to 0 through an explicit mask; a clear wins over an increment.
  uint8_t nvm_count;  // 4 bits
  // While set, nvmctrl_data ignores every load. The load logic tests the value before the edge, so
  // a load on the edge that raises the hold still lands.
  uint8_t nvm_data_hold;
  uint8_t nvm_ee_byte;
  uint8_t nvm_ee_half;
  uint8_t nvm_ee_idle;
  uint8_t nvm_ee_idx;  // 6 bits
  uint8_t nvm_ee_opt;
  uint8_t nvm_ee_row_sel;  // 3 bits: byte memory of the running sequence (0 EEPROM, else rows)
  uint8_t nvm_ee_run;
  uint8_t nvm_ee_wr;
  // Records a disallowed buffer write until the buffer is filled or erased, or reset;
  // nvmctrl_fsm_op_b clears nvmctrl_write_err but not this.
  uint8_t nvm_err_seen;
  // Follows nvmctrl_write_err for disallowed writes and nvm_err_in, but keeps its value when the
  // state machine sets or clears that error directly.
  uint8_t nvm_err_shadow;
  uint8_t nvm_evt_gate;
  // First stage of the busy request. It must be copied to nvm_sync_a before it is reloaded, or the
  // two stages collapse into one. A request sampled at edge 1 reaches nvm_sync_a at edge 2 and
  // nvmctrl_busy_b at edge 3.
  uint8_t nvm_evt_req;
  uint8_t nvm_evt_s;
  uint8_t nvm_fl_idx;  // 6 bits
  uint8_t nvm_fl_opt;
  uint16_t nvm_fl_page;  // 9 bits
  uint8_t nvm_fl_run;
  uint16_t nvm_fl_word;
  uint8_t nvm_flash_idle;
  // Low address bit of the last flash-port read taken while nvm_port_hold was clear. With data
  // 0xABCD, an odd address returns 0xABAB.
  uint8_t nvm_odd_a;
  // Matters only while nvm_port_b_word is set; otherwise the port returns the low byte twice,
  // 0xCDCD for data 0xABCD.
  uint8_t nvm_odd_b;
  uint8_t nvm_port_b_word;
  uint8_t nvm_port_hold;
  uint8_t nvm_pseq_erase;
  uint8_t nvm_pseq_from_buf;
  uint8_t nvm_pseq_state;  // 3 bits
  // 0 means no write since the last clear. Repeated writes of one kind keep its code, while a
  // different kind gives 15, which stays until the next clear: 4 followed by a kind 7 write
  // becomes 15.
  uint8_t nvm_region;  // 4 bits
  uint8_t nvm_region_free;
  uint16_t nvm_regs_resp;  // 9 bits
  uint8_t nvm_row_sel_fuse;
  uint8_t nvm_row_sel_info;
  uint8_t nvm_row_sel_user;
  uint16_t nvm_seq_end_addr;  // flash-end register of the debug configuration registers; bits used per build (kConfig.dbg_flash_end_bits)
  uint16_t nvm_seq_err_count;  // 11 bits
  uint8_t nvm_seq_expect;
  uint8_t nvm_seq_expect_d;
  uint8_t nvm_seq_mode;
  uint8_t nvm_seq_order;
  uint8_t nvm_seq_pattern;
  uint8_t nvm_seq_stop_on_err;
  uint8_t nvm_seq_top;
  uint8_t nvm_seq_top_d;
  uint8_t nvm_sflag_a;
  uint8_t nvm_sflag_b;
  uint8_t nvm_sflag_c;
  uint8_t nvm_sflag_d;
  uint8_t nvm_sflag_e;
  uint8_t nvm_sync_a;
  // Together with nvm_wr_outside, remembers which side of cpu_attr_in_a has written words, so that
  // a later write from the other side can be flagged. A fill clears both, an erase neither.
  uint8_t nvm_wr_inside;
  uint8_t nvm_wr_outside;
  uint8_t nvmctrl_acc_state_next;  // 4 bits
  // A flash-port write has priority, then a data-space port write outside the register block, then
  // the sequencer, then register bytes. Both port loads need nvmctrl_eeprom_busy clear. Writing
  // 0x14 to the high byte turns 0x0020 into 0x1420.
  uint16_t nvmctrl_addr;
  uint8_t nvmctrl_addr_ee_ok;
  uint8_t nvmctrl_addr_flash_ok;
  uint16_t nvmctrl_addr_page;  // 9 bits
  uint8_t nvmctrl_addr_sect7_ok;
  uint8_t nvmctrl_addr_sig;
  uint16_t nvmctrl_addr_view;
  uint8_t nvmctrl_addr_word;  // 6 bits
  uint8_t nvmctrl_app_write_protect;
  uint8_t nvmctrl_arr_byte_addr;
  uint8_t nvmctrl_arr_flash_rd;
  uint8_t nvmctrl_arr_nv_rd;
  uint8_t nvmctrl_arr_op_a;
  uint8_t nvmctrl_arr_op_b;
  uint8_t nvmctrl_arr_op_c;
  uint8_t nvmctrl_arr_row_sel;  // 3 bits
  uint8_t nvmctrl_arr_sig_sel;
  uint16_t nvmctrl_arr_wdata;
  uint16_t nvmctrl_arr_word_addr;  // 15 bits
  uint8_t nvmctrl_boot_irq_hit;
  uint8_t nvmctrl_boot_lock;
  uint8_t nvmctrl_busy_b;
  uint8_t nvmctrl_busy_fall;
  uint8_t nvmctrl_busy_sync;
  uint8_t nvmctrl_busy_sync_d;
  uint8_t nvmctrl_cfg_changed;
  uint8_t nvmctrl_cfg_stable;
  uint8_t nvmctrl_check_match;
  uint8_t nvmctrl_check_ok;
  // Bit 4 is kept only for master 0 with isynt_req_type0_ok, or with isynt_req_type2_ok; otherwise
  // 0x1B is stored as 0x0B.
  uint8_t nvmctrl_cmd;  // 5 bits
  uint8_t nvmctrl_cmd_enable;
  uint8_t nvmctrl_cmd_ok_a;
  uint8_t nvmctrl_cmd_ok_b;
  uint8_t nvmctrl_cmd_row_wr;
  uint8_t nvmctrl_cmd_rst_sync;
  uint8_t nvmctrl_ctrl_field;  // 3 bits
  // Memory loads win over a register read, the zero load and bus writes, in that order. A byte
  // load fills both halves: 0x5A becomes 0x5A5A.
  uint16_t nvmctrl_data;
  uint16_t nvmctrl_data_check;
  uint8_t nvmctrl_data_nonzero;
  uint8_t nvmctrl_data_ones;
  uint16_t nvmctrl_data_sum;  // 12 bits
  uint16_t nvmctrl_data_view;
  uint8_t nvmctrl_done_flag;
  uint8_t nvmctrl_ee_busy_req;
  uint8_t nvmctrl_ee_byte_idx;  // 7 bits
  uint8_t nvmctrl_ee_oob;
  // Resets to 1, like nvmctrl_flash_busy, so commands are refused until the state machine clears
  // both. Clearing wins over setting on the same edge.
  uint8_t nvmctrl_eeprom_busy;
  uint16_t nvmctrl_fetch_addr_map;
  uint16_t nvmctrl_flash_addr_map;
  uint8_t nvmctrl_flash_busy;
  uint8_t nvmctrl_flash_ld_dflt;
  uint8_t nvmctrl_flash_oob;
  uint8_t nvmctrl_flash_port_rdy;
  uint8_t nvmctrl_flash_rdy_keep;
  uint16_t nvmctrl_flash_waddr;  // 15 bits
  uint16_t nvmctrl_flash_word_idx;  // 15 bits
  uint8_t nvmctrl_flash_wr_go;
  uint8_t nvmctrl_fsm_chk_fail;
  uint8_t nvmctrl_fsm_chk_ok;
  uint8_t nvmctrl_fsm_cmd7_a;
  uint8_t nvmctrl_fsm_cmd7_b;
  uint8_t nvmctrl_fsm_end;
  uint8_t nvmctrl_fsm_ext_go;
  uint8_t nvmctrl_fsm_ext_step;
  uint8_t nvmctrl_fsm_finish;
  uint8_t nvmctrl_fsm_flag_a;
  uint8_t nvmctrl_fsm_flag_b;
  uint8_t nvmctrl_fsm_hold;
  uint8_t nvmctrl_fsm_idle;
  uint8_t nvmctrl_fsm_next;  // 5 bits
  uint8_t nvmctrl_fsm_op_a;
  uint8_t nvmctrl_fsm_op_b;
  uint8_t nvmctrl_fsm_op_c;
  uint8_t nvmctrl_fsm_s3_done;
  uint8_t nvmctrl_fsm_s9;
  uint8_t nvmctrl_fsm_s9_done;
  uint8_t nvmctrl_fsm_s15;
  uint8_t nvmctrl_fsm_sel_a;
  uint8_t nvmctrl_fsm_sel_b;
  uint8_t nvmctrl_fsm_sel_c;
  uint8_t nvmctrl_fsm_start;
  uint8_t nvmctrl_fsm_take_a;
  uint8_t nvmctrl_fsm_take_b;
  uint8_t nvmctrl_fsm_wait;
  uint8_t nvmctrl_fsm_wait_idx;  // 4 bits
  uint8_t nvmctrl_gate_a;
  uint8_t nvmctrl_gate_b;
  uint8_t nvmctrl_idle_flag;
  uint8_t nvmctrl_in_sect7;
  uint8_t nvmctrl_in_sect8;
  uint8_t nvmctrl_info_lo_lock;
  uint8_t nvmctrl_irq_en;
  // Master 2 writes bit 0 directly; other masters clear the flag by writing 1. It is set again at
  // the next edge without such a write if nvmctrl_eeprom_busy is clear, so a clear lasts only
  // while that busy flag is set.
  uint8_t nvmctrl_irq_flag;
  uint8_t nvmctrl_ld_ee_byte;
  uint8_t nvmctrl_ld_flash_word;
  uint8_t nvmctrl_ld_reg_byte;
  uint8_t nvmctrl_ld_zero;
  uint8_t nvmctrl_mask_hit;
  uint8_t nvmctrl_mem_rdata;
  uint16_t nvmctrl_mem_rword;
  uint8_t nvmctrl_nv_addr;
  uint8_t nvmctrl_nv_rd_en;
  uint16_t nvmctrl_nv_wdata;
  uint8_t nvmctrl_nv_wr_en;
  uint16_t nvmctrl_nvm_addr_map;
  uint8_t nvmctrl_nvm_port_rdy;
  uint8_t nvmctrl_nvm_rdy_keep;
  uint8_t nvmctrl_own_addr_sel;
  uint8_t nvmctrl_pagebuf_idx;  // 6 bits
  uint8_t nvmctrl_pb_ready;
  uint8_t nvmctrl_pb_sel;
  uint8_t nvmctrl_pb_status_s1;
  uint8_t nvmctrl_pb_status_sync;
  uint8_t nvmctrl_pb_sync1;
  uint16_t nvmctrl_prog_addr;
  uint16_t nvmctrl_prog_addr_alt;
  uint16_t nvmctrl_prog_addr_mask;
  uint8_t nvmctrl_prog_hit;
  uint16_t nvmctrl_prog_page;  // 9 bits
  uint16_t nvmctrl_prog_page_next;  // 9 bits
  uint8_t nvmctrl_prog_word;  // 6 bits
  uint8_t nvmctrl_prog_word_next;  // 6 bits
  uint8_t nvmctrl_range_hit;
  uint8_t nvmctrl_rd_go;
  uint8_t nvmctrl_rd_go_force;
  uint8_t nvmctrl_reg_a;  // 4 bits
  uint8_t nvmctrl_reg_a_b2b0;
  uint8_t nvmctrl_reg_a_b3b1;
  uint8_t nvmctrl_reg_a_dec0;
  uint8_t nvmctrl_reg_a_dec1;
  uint8_t nvmctrl_reg_a_err;
  uint8_t nvmctrl_reg_a_err_sync;
  uint8_t nvmctrl_reg_a_inv;  // 4 bits
  uint8_t nvmctrl_reg_a_mismatch;
  uint8_t nvmctrl_reg_b;
  uint8_t nvmctrl_reg_b_bit;
  uint8_t nvmctrl_reg_c_b0;
  uint8_t nvmctrl_reg_c_b1;
  uint8_t nvmctrl_reg_c_b2;
  uint8_t nvmctrl_reg_c_b6;
  uint8_t nvmctrl_reg_c_b7;
  uint8_t nvmctrl_reg_c_b53;  // 3 bits
  uint8_t nvmctrl_reg_c_gated;  // 3 bits
  uint8_t nvmctrl_reg_d_b0;
  uint8_t nvmctrl_reg_d_b1;
  uint8_t nvmctrl_reg_d_b2;
  uint8_t nvmctrl_reg_d_b3;
  uint8_t nvmctrl_reg_d_b4;
  uint8_t nvmctrl_reg_d_b5;
  uint8_t nvmctrl_reg_d_b6;
  uint8_t nvmctrl_reg_d_b7;
  uint8_t nvmctrl_reg_e_b0;
  // Forces nvmctrl_busy_b to 0 even while nvm_sync_a is set.
  uint8_t nvmctrl_reg_e_b1;
  uint8_t nvmctrl_reg_e_b2;
  uint8_t nvmctrl_reg_e_b3;
  uint8_t nvmctrl_reg_e_b4;
  uint8_t nvmctrl_reg_e_b5;
  uint8_t nvmctrl_reg_e_b6;
  uint8_t nvmctrl_reg_e_b7;
  uint8_t nvmctrl_reg_f_b0;
  uint8_t nvmctrl_reg_f_b1;
  uint8_t nvmctrl_reg_f_b2;
  uint8_t nvmctrl_reg_f_b3;
  uint8_t nvmctrl_reg_f_b4;
  uint8_t nvmctrl_reg_rdata;
  uint8_t nvmctrl_reg_wr;
  uint8_t nvmctrl_reload_done;
  uint8_t nvmctrl_reload_req;
  uint8_t nvmctrl_row_byte_idx[3];  // 3 x 6 bits
  uint8_t nvmctrl_row_sel;  // 3 bits
  uint8_t nvmctrl_row_sel_ext;  // 3 bits
  uint8_t nvmctrl_row_write_ok;
  uint8_t nvmctrl_rst_sync_a;
  uint8_t nvmctrl_rst_sync_b;
  uint32_t nvmctrl_rword_hold;  // 18 bits; also the fetch port's response: bits 17:2 the word, bit 1 wait
  uint8_t nvmctrl_sect_block;
  uint8_t nvmctrl_sect_check;
  uint8_t nvmctrl_sect_ok;
  uint8_t nvmctrl_sig_acc;
  uint8_t nvmctrl_sig_hit;
  uint8_t nvmctrl_sig_rd;
  uint8_t nvmctrl_sig_row_hit;
  uint8_t nvmctrl_sig_sel_ext;
  // Loads nvmctrl_fsm_next on the resting path too, since the state can advance while the other
  // registers hold.
  uint8_t nvmctrl_state;
  uint8_t nvmctrl_status_b6;
  uint8_t nvmctrl_status_b7;
  uint8_t nvmctrl_status_src6;
  uint8_t nvmctrl_status_src7;
  uint8_t nvmctrl_tick_count;  // 4 bits
  uint16_t nvmctrl_timer;
  uint8_t nvmctrl_timer_clear;
  uint8_t nvmctrl_wbyte;
  uint8_t nvmctrl_wire_c;
  uint8_t nvmctrl_wr_active;
  uint8_t nvmctrl_wr_ok;
  uint8_t nvmctrl_write_err;
  // First stages of the command-clock synchronisers (the second stages are named above).
  uint8_t nvmctrl_cmd_rst_s1;
  uint8_t nvmctrl_busy_s1;
  uint8_t nvmctrl_rst_sync_a_s1;
  uint8_t nvmctrl_rst_sync_b_s1;
  uint8_t nvmctrl_status_src7_s1;
  uint8_t nvmctrl_status_src6_s1;
  uint8_t nvmctrl_reg_a_err_s1;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t fuse_lvl_a;  // 2 bits
  uint8_t fuse_lvl_b;  // 2 bits
  uint8_t fuse_lvl_c;  // 2 bits
  uint8_t fuse_lvl_d;  // 2 bits
  uint8_t fuse_lvl_e;  // 2 bits
  uint8_t fuse_lvl_f;
  uint16_t nvm_addr_alt;
  // Replaces the port address in nvmctrl_addr for writes to 0x1400-0x17FF; other data-space
  // addresses are stored unchanged.
  uint16_t nvm_addr_ee;
  uint8_t nvm_addr_free;
  uint8_t nvm_cmd_ee_opt;
  uint8_t nvm_cmd_erase;
  uint8_t nvm_cmd_fl_opt;
  uint8_t nvm_count_clr;
  uint8_t nvm_count_inc;
  uint8_t nvm_data_hold_clr;
  uint8_t nvm_err_in;
  uint8_t nvm_evt_in;
  // Sampled into nvm_evt_s even during reset. A sampled pulse keeps nvmctrl_busy_b from dropping
  // at the following edge, but cannot raise it.
  uint8_t nvm_evt_pulse;
  uint8_t nvm_pbuf_erase;
  uint8_t nvm_pbuf_fill;
  uint8_t nvm_port_b_word_in;
  uint8_t nvm_regs_b0_f0;
  uint8_t nvm_regs_b0_f54;  // 2 bits
  uint8_t nvm_regs_b1_f4;
  uint8_t nvm_regs_b1_f5;
  uint8_t nvm_sflag_a_clr;
  uint8_t nvm_sflag_a_set;
  uint8_t nvm_sflag_b_set;
  uint8_t nvm_sflag_c_clr;
  uint8_t nvm_sflag_c_set;
  uint8_t nvm_sflag_d_clr;
  uint8_t nvm_sflag_e_clr;
  uint8_t nvm_sflag_e_set;
  uint8_t nvm_word_tgt_a;
  uint8_t nvm_word_tgt_b;
  uint8_t nvmctrl_acc_state;  // 4 bits
  uint8_t nvmctrl_boot_rd_guard;
  uint8_t nvmctrl_boot_sect;
  uint8_t nvmctrl_cfg_valid_q;
  uint8_t nvmctrl_cmd_err_a;
  uint8_t nvmctrl_cmd_err_b;
  uint8_t nvmctrl_cmd_flag_b;
  uint8_t nvmctrl_cmd_flag_c;
  uint8_t nvmctrl_cmd_flag_d;
  uint8_t nvmctrl_cmd_row_op;
  uint8_t nvmctrl_busy_aux;  // second busy condition: a controller-driven row sequence (none runs)
  uint8_t nvm_port_hold_in;  // hold the odd-address flags: an access is being answered
  // Index 0 is the information row, 1 the fuse row and 2 the user row. Latched on
  // nvmctrl_fsm_take_a, so later address changes do not move a running command to another row.
  uint8_t nvmctrl_cmd_row_sel[3];  // 3 x 1 bits
  uint8_t nvmctrl_cmd_stop;
  uint8_t nvmctrl_cmp_q;  // 4 bits
  uint8_t nvmctrl_direct_row_sel;  // 3 bits
  uint8_t nvmctrl_ee_busy_clr;
  uint8_t nvmctrl_ee_busy_set;
  uint8_t nvmctrl_ext_ctl;  // 3 bits
  uint8_t nvmctrl_fetch_busy;
  uint8_t nvmctrl_flag_a;
  uint8_t nvmctrl_flag_b;
  uint8_t nvmctrl_flag_c;
  uint8_t nvmctrl_flag_d;
  uint8_t nvmctrl_flag_e;
  uint8_t nvmctrl_flag_f;
  uint8_t nvmctrl_flag_g;
  uint8_t nvmctrl_flash_rdy_reg;
  uint8_t nvmctrl_flash_target;
  uint8_t nvmctrl_fsm_go27;
  uint8_t nvmctrl_fsm_hold_req;
  uint8_t nvmctrl_fsm_in_b;
  uint8_t nvmctrl_fsm_in_c;
  uint8_t nvmctrl_fsm_in_d;
  uint8_t nvmctrl_fsm_in_e;
  uint8_t nvmctrl_fsm_in_f;
  uint8_t nvmctrl_fsm_in_g;
  uint8_t nvmctrl_fsm_in_h;
  uint8_t nvmctrl_fsm_row0_req;
  uint8_t nvmctrl_fsm_row1_req;
  uint8_t nvmctrl_fsm_sig_req;
  uint8_t nvmctrl_idle_clr;
  uint8_t nvmctrl_idle_set;
  uint8_t nvmctrl_mem_sig_index;  // 6 bits
  uint8_t nvmctrl_mem_wsig;
  uint8_t nvmctrl_nv_done;
  // Stores nvmctrl_nvm_rdy_keep inverted with an XOR of 1, which needs that input to be exactly 0
  // or 1. Reset forces 0 whatever the input.
  uint8_t nvmctrl_nvm_rdy_reg;
  uint8_t nvmctrl_op_done;
  uint8_t nvmctrl_pagebuf_wr_req;  // the programming timer's clock request (a gated clock)
  uint8_t nvmctrl_timer_clk_en;    // enable latch of that request
  uint8_t nvmctrl_pb_flag_a;
  uint8_t nvmctrl_pb_flag_b;
  uint8_t nvmctrl_pb_ready_a;
  uint8_t nvmctrl_pb_ready_b;
  uint8_t nvmctrl_pb_req;
  uint8_t nvmctrl_pb_state;  // 3 bits
  uint8_t nvmctrl_pb_status;
  uint8_t nvmctrl_pb_wr_req;
  uint8_t nvmctrl_q_a;
  uint8_t nvmctrl_q_b;
  uint8_t nvmctrl_row3_cur;
  uint8_t nvmctrl_rword_clr;
  uint8_t nvmctrl_tick_run;
  uint8_t nvmctrl_tick_toggle;
  // Not a signal: the inputs the command machine's last run read in its idle state with no command
  // pending (bit 31 set; 0: the last run was in another state). See nvmctrl_cmd_fsm.
  uint32_t nvmctrl_fsm_idle_key;
};

}  // namespace kelto_a
