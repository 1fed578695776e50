// Signals of the debug port: physical layer, link state machines, bus access, control registers and identification block pointer.
#pragma once
#include <cstdint>

namespace kelto_a {

// Plain storage for the debug port with no methods and no default values, so a default-initialised
// object holds indeterminate bytes until something writes them. The bit widths in the trailing
// comments are not enforced by the types: a 3-bit signal in a uint8_t can hold 8 or more.
// dbg_port_read_mux therefore masks each field as it reads it, and new code that compares or
// shifts a whole field needs the same care.
struct DebugPortSignals {
  uint8_t dbg_acc_aux;  // 3 bits
  uint8_t dbg_acc_cond_a;
  uint8_t dbg_acc_cond_c;
  uint8_t dbg_acc_cond_e;
  uint8_t dbg_acc_cond_g;
  uint8_t dbg_acc_done;
  uint8_t dbg_acc_next;  // 3 bits
  uint8_t dbg_acc_ok_a;
  uint8_t dbg_acc_ok_b;
  uint8_t dbg_acc_req;
  uint8_t dbg_acc_resp_ok;
  uint8_t dbg_acc_s0;
  uint8_t dbg_acc_s1;
  uint8_t dbg_acc_s1_rd;
  uint8_t dbg_acc_s2;
  uint8_t dbg_acc_s45;
  uint8_t dbg_acc_start_state;  // 3 bits
  uint8_t dbg_acc_stb_a;
  uint8_t dbg_acc_stb_b;
  uint8_t dbg_acc_stb_c;
  uint8_t dbg_acc_stb_d;
  uint8_t dbg_acc_stb_e;
  uint8_t dbg_acc_stb_f;
  uint8_t dbg_acc_stb_g;
  uint8_t dbg_acc_stb_h;
  uint8_t dbg_acc_stb_i;
  uint8_t dbg_acc_stb_j;
  uint8_t dbg_acc_stb_k;
  uint8_t dbg_acc_stb_l;
  uint8_t dbg_acc_stb_m;
  uint8_t dbg_acc_stb_n;
  uint8_t dbg_acc_stb_o;
  uint8_t dbg_ack_s1;
  uint8_t dbg_ack_s2;
  uint8_t dbg_ack_tog;
  uint8_t dbg_active;
  uint8_t dbg_active_s1;
  uint8_t dbg_active_s2;
  uint8_t dbg_addr_en;
  // A complement taken in 32 bits also sets bits 31:26, so such a result has to be masked with
  // 0x3FFFFFF to stay a 26-bit value.
  uint32_t dbg_addr_inv;  // 26 bits
  uint8_t dbg_addr_load;
  uint32_t dbg_addr_word_a;  // 28 bits
  uint32_t dbg_addr_word_b;  // 29 bits
  uint8_t dbg_aux_in_meta;
  uint8_t dbg_aux_in_sync;
  // The byte wraps at 256, not at 16: adding 1 to 15 stores 16 unless the result is masked with
  // 0xF.
  uint8_t dbg_bit_count;  // 4 bits
  uint8_t dbg_bit_end_d;
  // Bits 36:32 do not fit in 32 bits, so a copy through a uint32_t loses them. Masks for them have
  // to be built in 64 bits, as in uint64_t{1} << 36, because shifting a 32-bit 1 that far is
  // undefined.
  uint64_t dbg_bus_access;  // 37 bits
  uint16_t dbg_bus_data;
  uint16_t dbg_bus_desc;  // 10 bits
  uint8_t dbg_bus_phase;  // 3 bits
  uint8_t dbg_bus_rd_stb;
  // The top bit is bit 42, so the full mask is 0x7FFFFFFFFFF, one bit wider than the mask for
  // dbg_data.
  uint64_t dbg_bus_req_word;  // 43 bits
  uint32_t dbg_bus_resp;  // 18 bits
  uint8_t dbg_bus_state;  // 2 bits
  uint8_t dbg_bus_wr_stb;
  uint8_t dbg_byte_idx;  // 2 bits
  uint8_t dbg_cfg42_n;
  uint8_t dbg_cfg42_s1;
  uint8_t dbg_cfg_any_d;
  uint8_t dbg_cfg_b5;
  uint8_t dbg_cfg_b5_s1;
  uint8_t dbg_cfg_b6_s1;
  uint8_t dbg_cfg_b7;
  uint8_t dbg_cfg_b7_s1;
  uint8_t dbg_cfg_sel;  // 2 bits
  uint8_t dbg_clk_all_off;
  uint8_t dbg_clk_div;  // 2 bits
  uint8_t dbg_clk_en;
  uint8_t dbg_clk_free;  // 5 bits
  uint8_t dbg_clk_grant;  // 5 bits
  uint8_t dbg_clk_on;  // 5 bits
  uint8_t dbg_clk_req;  // 5 bits
  uint8_t dbg_clk_sel;  // 5 bits
  uint8_t dbg_clk_status;  // 2 bits
  uint8_t dbg_count;
  uint8_t dbg_count_nz_d;
  uint8_t dbg_cpu_resume;
  uint8_t dbg_cpu_stall;
  uint8_t dbg_crc_s1;  // 3 bits
  uint8_t dbg_crc_s2;  // 3 bits
  uint8_t dbg_crc_status;  // 3 bits
  uint8_t dbg_ctl_byte;
  uint32_t dbg_ctl_cmd_word;  // 24 bits
  uint8_t dbg_ctrl_aux;
  uint8_t dbg_ctrl_b2_s1;
  uint8_t dbg_ctrl_state;  // 3 bits
  uint32_t dbg_ctrl_word;
  // The full mask for 42 bits is 0x3FFFFFFFFFF; bits 63:42 of the container are no part of the
  // signal.
  uint64_t dbg_data;  // 42 bits
  uint8_t dbg_data_load_addr;
  uint8_t dbg_data_load_resp;
  uint8_t dbg_delay_run;
  uint8_t dbg_desc_strobe;
  uint8_t dbg_dir_stb;
  uint8_t dbg_done_s1;
  uint8_t dbg_done_s2;
  uint8_t dbg_done_tog;
  uint8_t dbg_drive_en;
  uint8_t dbg_drive_en_a;
  uint8_t dbg_drive_en_b;
  uint8_t dbg_drive_hist;  // 2 bits
  uint8_t dbg_err_enable;
  uint8_t dbg_err_latched;
  uint8_t dbg_evt_a;
  uint8_t dbg_evt_a_s1;
  uint8_t dbg_evt_a_s2;
  uint8_t dbg_evt_any;
  uint8_t dbg_evt_b;
  uint8_t dbg_evt_b_s1;
  uint8_t dbg_evt_b_s2;
  uint8_t dbg_evt_clear;
  uint8_t dbg_evt_seen;
  uint8_t dbg_ext_12;
  uint8_t dbg_ext_13;
  uint8_t dbg_ext_break_2;
  uint8_t dbg_ext_break_d;
  uint8_t dbg_ext_state;  // 2 bits
  uint8_t dbg_ext_state_d;  // 2 bits
  uint8_t dbg_flag_s1;
  uint8_t dbg_frm_any;
  uint8_t dbg_frm_cnt_hit;
  uint8_t dbg_frm_cond_a;
  uint8_t dbg_frm_cond_b;
  uint8_t dbg_frm_cond_c;
  uint8_t dbg_frm_cond_d;
  uint8_t dbg_frm_cond_f;
  uint8_t dbg_frm_cond_g;
  uint8_t dbg_frm_cond_i;
  uint8_t dbg_frm_cond_j;
  uint8_t dbg_frm_cond_m;
  uint8_t dbg_frm_count_next;  // 2 bits
  uint8_t dbg_frm_end_a;
  uint8_t dbg_frm_end_b;
  uint8_t dbg_frm_hold;
  uint8_t dbg_frm_match_val;  // 7 bits
  uint8_t dbg_frm_next;  // 2 bits
  uint8_t dbg_frm_not_s1;
  uint8_t dbg_frm_out_en;
  uint8_t dbg_frm_s1_flag;
  uint8_t dbg_frm_s2;
  uint8_t dbg_frm_s2_to_s3;
  uint8_t dbg_frm_s23;
  uint8_t dbg_frm_stb_a;
  uint8_t dbg_frm_stb_b;
  uint8_t dbg_frm_to_s2_alt;
  uint8_t dbg_frm_to_s3;
  uint8_t dbg_grant_flag;
  uint8_t dbg_grant_s1;
  uint8_t dbg_grant_s2;
  uint8_t dbg_halt_any;
  uint8_t dbg_halt_cmd;
  uint8_t dbg_halt_evt;
  uint8_t dbg_halt_evt_q;  // 2 bits
  uint8_t dbg_halt_notify;
  uint8_t dbg_halt_req;
  uint8_t dbg_halt_req_b1;
  uint8_t dbg_halt_req_b2;
  uint8_t dbg_halted_b;
  uint8_t dbg_halted_b_now;
  uint8_t dbg_halted_s1;
  uint8_t dbg_halted_s2;
  uint8_t dbg_halted_s3;
  uint8_t dbg_hs_flag;
  uint8_t dbg_hs_next;  // 2 bits
  uint8_t dbg_hs_resp_chk;
  uint8_t dbg_hs_s2;
  uint8_t dbg_hs_stb_a;
  uint8_t dbg_hs_stb_b;
  uint8_t dbg_hs_stb_c;
  uint8_t dbg_hs_stb_d;
  uint8_t dbg_hs_stb_e;
  uint8_t dbg_hs_stb_f;
  uint8_t dbg_hs_stb_g;
  uint8_t dbg_hs_stb_h;
  uint8_t dbg_hs_stb_i;
  uint8_t dbg_hs_stb_j;
  uint8_t dbg_hs_stb_k;
  uint8_t dbg_idle_seen;
  uint8_t dbg_insn_byte;
  uint8_t dbg_insn_class;
  uint8_t dbg_insn_flag_a;
  uint8_t dbg_insn_flag_b;
  uint8_t dbg_instr;
  uint8_t dbg_instr_flag;
  uint8_t dbg_key0_hit;
  uint8_t dbg_key4_b1;
  uint8_t dbg_key4_b2;
  uint8_t dbg_key6_hold;
  uint8_t dbg_key_flags;  // 7 bits
  uint16_t dbg_key_hit;  // 10 bits
  uint8_t dbg_key_last;
  uint32_t dbg_key_status;  // 20 bits
  uint8_t dbg_last_bit_d;
  uint8_t dbg_line_a;
  uint8_t dbg_line_b;
  uint8_t dbg_line_edge;
  uint8_t dbg_line_fall;
  uint8_t dbg_line_hist;  // 2 bits
  uint8_t dbg_line_rise;
  uint8_t dbg_line_s1;
  uint8_t dbg_line_s2;
  uint8_t dbg_line_src_a;
  uint8_t dbg_link_b2_out;
  uint32_t dbg_link_ctl;  // 20 bits
  uint8_t dbg_link_gate;
  // One bit too wide for a uint16_t: narrowing 0x10000 to 16 bits would give 0 and lose bit 16.
  uint32_t dbg_link_mask;  // 17 bits
  uint8_t dbg_link_stb_a;
  uint8_t dbg_link_stb_b;
  uint8_t dbg_link_stb_c;
  uint8_t dbg_lock_ff2;
  uint8_t dbg_low_since_start;
  uint8_t dbg_mode;  // 4 bits
  uint8_t dbg_mode_a;
  uint8_t dbg_mode_b;
  uint8_t dbg_mode_c;
  uint8_t dbg_more_d;
  uint8_t dbg_msg_n;
  uint8_t dbg_msg_s1;
  uint8_t dbg_msg_s2;
  uint8_t dbg_nvm_b_s1;
  uint8_t dbg_nvm_b_s2;
  uint8_t dbg_nvm_phase;  // 3 bits
  uint8_t dbg_nvm_req_a;
  uint8_t dbg_nvm_state_ld;
  uint8_t dbg_nvm_state_next;  // 4 bits
  uint8_t dbg_ocd_cfg_n;
  uint8_t dbg_parity;
  uint8_t dbg_phase_act;  // 5 bits
  // Output of the debug port's clock switch: the source of the debug control clock.
  uint8_t dbg_phase_any;
  uint8_t dbg_phase_bit0;
  uint8_t dbg_phase_bit1;
  uint8_t dbg_phase_bit2;
  uint8_t dbg_phase_bit3;
  uint8_t dbg_phase_bit4;
  uint8_t dbg_phase_div;  // 3 bits
  uint8_t dbg_phase_toggle;
  uint8_t dbg_phase_vec;  // 5 bits
  uint8_t dbg_phase_vec_g;  // 5 bits
  uint8_t dbg_phy_clear_edge;
  uint8_t dbg_phy_clear_s;
  uint8_t dbg_phy_clear_s2;
  uint8_t dbg_phy_clear_s3;
  uint8_t dbg_phy_cmp;
  uint8_t dbg_phy_par;
  uint8_t dbg_phy_start_d;
  uint8_t dbg_phy_state;  // 2 bits
  uint16_t dbg_port_addr_masked;
  uint8_t dbg_port_addr_match;
  // Bits 23:20 carry the register number that dbg_port_read_mux decodes. For example 0xB00000
  // shifted right by 20 and masked with 0xF gives 11, so register 11 is returned. The lower 20
  // bits have no effect on that selection.
  uint32_t dbg_port_cmd_word;  // 24 bits
  // Returned as register 14, cut to bits 2:0, so the five upper bits of that register read 0
  // whatever this byte holds.
  uint8_t dbg_port_const3;
  uint16_t dbg_port_mem_addr;
  uint8_t dbg_port_ones;
  uint8_t dbg_port_ones_flag;
  uint16_t dbg_port_ones_sum;  // 12 bits
  uint8_t dbg_port_out_a;
  uint8_t dbg_port_out_b;
  // Nine bits need the 16-bit type: page 0x100 copied into a byte would become page 0.
  uint16_t dbg_port_page;  // 9 bits
  uint16_t dbg_port_page_next;  // 9 bits
  uint8_t dbg_port_phy_reset_req;
  uint8_t dbg_port_pin_hs_next;  // 2 bits
  // Result of dbg_port_read_mux, rewritten on every call. The byte is built from 0, so register
  // numbers 0 to 3, 6 and 15, and bits without a source, read 0 rather than keeping the previous
  // value. It does not follow its inputs by itself: a new command word or status bit shows here
  // after the next call.
  uint8_t dbg_port_rdata;
  uint8_t dbg_port_req;
  uint8_t dbg_port_reset_req;
  uint8_t dbg_port_reset_term;
  uint8_t dbg_port_sync_done;
  uint8_t dbg_port_wire_e;  // holds port A pin 0 and is the top request of its sense enable (also named porta_pin0_hold)
  uint8_t dbg_port_wire_f;
  uint8_t dbg_port_word;  // 6 bits
  uint8_t dbg_port_word_next;  // 6 bits
  uint16_t dbg_ptr;
  uint16_t dbg_ptr_cfg;  // 10 bits
  uint8_t dbg_ptr_inc;
  uint8_t dbg_ptr_load;
  uint8_t dbg_ptr_mode_ok;
  uint8_t dbg_ptr_next;  // 3 bits
  uint8_t dbg_ptr_stb_a;
  uint8_t dbg_ptr_stb_b;
  uint8_t dbg_ptr_stb_c;
  uint8_t dbg_ptr_stb_f;
  uint8_t dbg_ptr_stb_g;
  uint8_t dbg_ptr_stb_h;
  uint8_t dbg_ptr_stb_i;
  uint8_t dbg_ptr_stb_j;
  uint8_t dbg_ptr_step;  // 3 bits
  uint32_t dbg_ptr_word;  // 19 bits
  uint8_t dbg_pulse_count;  // 3 bits
  uint8_t dbg_rd_block;
  uint8_t dbg_rd_block_q;
  uint8_t dbg_rd_block_q_n;
  uint8_t dbg_rd_byte;
  uint8_t dbg_read_resp;
  uint8_t dbg_ready_s1;
  uint8_t dbg_ready_s2;
  // Forms bits 7:4 of register 9, above dbg_port_r9_lo in bits 1:0, while bits 3:2 read 0. With
  // 0xA here and 2 in the low part, the register reads 0xA2.
  uint8_t dbg_reg9_hi;  // 4 bits
  uint16_t dbg_regs_rd_sel;
  uint16_t dbg_regs_resp;  // 9 bits
  uint8_t dbg_req_ack_s1;
  uint8_t dbg_req_ack_s2;
  uint8_t dbg_req_ack_tog;
  uint8_t dbg_req_idle;
  uint8_t dbg_req_s1;
  uint8_t dbg_req_s2;
  uint8_t dbg_req_tog;
  uint8_t dbg_reset_pending;
  uint8_t dbg_reset_req;
  uint8_t dbg_resp_code8;
  uint8_t dbg_resp_err;
  uint8_t dbg_resp_err_a;
  uint8_t dbg_resp_error;
  uint8_t dbg_resp_hold;
  uint8_t dbg_resp_match;
  uint8_t dbg_resp_ok;
  uint8_t dbg_resp_sel;  // 2 bits
  uint8_t dbg_rpt_idle;
  uint8_t dbg_rpt_next;  // 2 bits
  uint8_t dbg_rpt_stb_a;
  uint8_t dbg_rst_sys_s1;
  uint8_t dbg_rst_sys_s2;
  uint8_t dbg_run_cmd;
  uint8_t dbg_run_evt;
  uint8_t dbg_run_evt_q;  // 2 bits
  uint8_t dbg_run_req;
  uint8_t dbg_run_req_b1;
  uint8_t dbg_run_req_b2;
  uint8_t dbg_run_s1;
  uint8_t dbg_run_s2;
  uint8_t dbg_rx_bit0_in;
  uint8_t dbg_rx_bit_in;
  uint16_t dbg_shift;  // 12 bits
  uint8_t dbg_sib_byte;
  uint8_t dbg_sib_rd;
  uint8_t dbg_size_lt_a;
  uint8_t dbg_sleep_s1;
  uint8_t dbg_sleep_s2;
  uint8_t dbg_sleep_seen;
  uint8_t dbg_stall_rel;
  uint8_t dbg_stall_req;
  uint8_t dbg_state8_q;
  uint8_t dbg_state8_q2;
  uint8_t dbg_status_bit;
  uint8_t dbg_status_bits;  // 7 bits
  uint8_t dbg_status_mask_n;  // 7 bits
  uint16_t dbg_status_sync;  // 10 bits
  uint8_t dbg_sync_in;
  // Also leaves the debug port: event_sys_source_line returns bit 0 of this field for generator
  // code 0x01, which every event channel offers. A change in its meaning or polarity therefore
  // reaches the event channels as well.
  uint8_t dbg_sync_line_high;
  uint8_t dbg_sync_on;
  uint8_t dbg_sync_pending;
  uint8_t dbg_sys_reset_seen;
  uint8_t dbg_tick_carry;
  uint8_t dbg_tick_count;  // 4 bits
  // Adding two 7-bit values gives at most 254, which still fits the byte with the carry in bit 7.
  // The carry has to be taken before the sum is masked with 0x7F.
  uint8_t dbg_tick_frac;  // 7 bits
  uint16_t dbg_tick_len;
  uint8_t dbg_tick_len_frac;  // 7 bits
  uint8_t dbg_tick_overrun;
  // Counting past 511 has to be masked with 0x1FF, since the 16-bit container would go on to 512.
  uint16_t dbg_tick_timer;  // 9 bits
  uint8_t dbg_tick_timer_ovf;
  uint8_t dbg_tx_ack_byte;
  uint8_t dbg_tx_active;
  uint8_t dbg_tx_bit_a;
  uint8_t dbg_tx_bit_b;
  uint8_t dbg_tx_byte;
  uint8_t dbg_tx_out;
  uint8_t dbg_tx_phase;
  uint8_t dbg_tx_state;  // 2 bits
  uint8_t dbg_wait_req_d;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t dbg_acc_abort;
  uint8_t dbg_acc_cond_b;
  uint8_t dbg_acc_cond_d;
  uint8_t dbg_acc_cond_e_src;
  uint8_t dbg_acc_cond_f;
  uint8_t dbg_acc_cond_h;
  uint8_t dbg_acc_mode;  // 2 bits
  uint8_t dbg_ack_take;
  uint8_t dbg_act_b;
  uint8_t dbg_act_c;
  uint8_t dbg_addr_b1_src;
  uint8_t dbg_aux_in;
  uint8_t dbg_bit_count_load;
  uint8_t dbg_bit_end;
  uint8_t dbg_bit_strobe_a;
  uint8_t dbg_bit_strobe_b;
  uint8_t dbg_break;
  uint16_t dbg_bus_desc_cur;  // 10 bits
  uint8_t dbg_bus_phase_next;  // 3 bits
  uint32_t dbg_bus_rdata_n;  // 17 bits
  // Test bit 0 rather than the whole byte: a value of 2 is nonzero although the used bit is clear.
  uint8_t dbg_bus_req_vec;  // bit 0 used
  uint8_t dbg_bus_state_next;  // 2 bits
  uint8_t dbg_byte_idx_clear;
  uint8_t dbg_byte_idx_step;
  uint8_t dbg_cfg_invert;
  uint16_t dbg_cfg_match;
  uint8_t dbg_cfg_ones_mask;
  uint16_t dbg_cfg_ones_total;  // 11 bits
  uint16_t dbg_cmd_low;  // 10 bits
  uint8_t dbg_count_load;
  uint8_t dbg_count_nz;
  uint8_t dbg_count_reset;
  uint8_t dbg_count_step;
  uint8_t dbg_ctrl_aux_next;
  uint8_t dbg_ctrl_reg;  // 7 bits
  // Mask with 3 before testing for a request, so that bits 7:2 cannot make the value look nonzero.
  uint8_t dbg_ctrl_req_vec;  // bits 1:0 used
  uint8_t dbg_delay_start;
  uint8_t dbg_delay_stop;
  uint8_t dbg_desc_clr6;
  uint8_t dbg_desc_load;
  uint8_t dbg_desc_xfer;
  uint8_t dbg_dir;
  uint8_t dbg_done_idle;
  uint8_t dbg_edge_step;
  uint8_t dbg_first_sync;
  uint8_t dbg_frac_clear;
  uint8_t dbg_frac_load;
  uint8_t dbg_frac_load2;
  uint8_t dbg_frm_cond_c_inh;
  uint8_t dbg_frm_cond_d_src;
  uint8_t dbg_frm_cond_e;
  uint8_t dbg_frm_cond_h;
  uint8_t dbg_frm_cond_k;
  uint8_t dbg_frm_cond_l;
  uint8_t dbg_frm_count;  // 2 bits
  uint8_t dbg_frm_state;  // 2 bits
  uint8_t dbg_grant_sel;
  uint8_t dbg_grant_set;
  uint8_t dbg_grant_src;
  uint8_t dbg_hold_bit;
  uint8_t dbg_hs_bit_a;
  uint8_t dbg_hs_bit_b;
  uint8_t dbg_hs_cond_a;
  uint8_t dbg_instr_expected;
  uint8_t dbg_key_byte;
  uint8_t dbg_last_bit;
  uint8_t dbg_last_iter;
  uint8_t dbg_line_in;
  uint8_t dbg_line_inhibit;
  uint8_t dbg_line_sel;
  uint8_t dbg_link_b2_src;
  uint8_t dbg_link_en_q;
  uint8_t dbg_link_flag_a;
  uint8_t dbg_link_flag_b;
  uint8_t dbg_link_mode;
  uint8_t dbg_load_rdata;
  uint8_t dbg_master_sel;
  uint8_t dbg_measure;
  uint8_t dbg_more_any;
  uint8_t dbg_more_bytes;
  uint8_t dbg_ocd_cfg_n_q2;
  uint8_t dbg_operand_strobe;
  uint8_t dbg_phase_step;
  uint8_t dbg_phase_word;  // 5 bits
  uint8_t dbg_phy_bit;
  uint8_t dbg_phy_bit_a;
  uint8_t dbg_phy_bit_b;
  uint8_t dbg_phy_clk_q;
  uint8_t dbg_phy_req;
  uint8_t dbg_phy_restart;
  uint8_t dbg_phy_start;
  uint8_t dbg_phy_tgl_a;
  uint8_t dbg_phy_tgl_b;
  uint8_t dbg_phy_timing;
  uint8_t dbg_pin_val_sel;
  uint8_t dbg_bus_busy;  // the debug port's bus access is in progress (0 until the debug port computes it)
  uint8_t dbg_port_ext_reset_inhibit;
  uint8_t dbg_port_phy_en_a;
  uint8_t dbg_port_pin_en;
  uint8_t dbg_port_pin_fall_req;  // 2 bits
  uint8_t dbg_port_pin_hs_en_q;
  // Has to be loaded from dbg_port_pin_hs_state before that field takes its new value, or the two
  // would be equal and no transition would show. With 1 here and 3 in the state, their XOR is 2:
  // bit 1 moved and the pin bit did not.
  uint8_t dbg_port_pin_hs_prev;  // 2 bits: the handshake state one debug-clock cycle earlier
  // In the order 0, 1, 3, 2 one bit changes per step, including the step from 2 back to 0. Bit 0
  // runs 0, 1, 1, 0, so it is high for two neighbouring states. The numbers do not rise with
  // progress, since 3 comes before 2, so test for a given state rather than using less-than.
  uint8_t dbg_port_pin_hs_state;  // 2 bits: the handshake state (0, 1, 3, 2); bit 0 drives the debug pin
  uint8_t dbg_port_pin_rise_req;  // 2 bits
  uint8_t dbg_port_r4_b0;
  // Used twice by the read multiplexer: it is bit 1 of register 4, and while it is 1 it also
  // forces bit 0 of register 5 to 0.
  uint8_t dbg_port_r4_b1;
  // Held in the opposite sense to what is read: register 4 returns its inverse in bit 7. With all
  // three register 4 fields at 0 the register reads 0x80.
  uint8_t dbg_port_r4_b7;
  // Appears in register 5 while dbg_port_r4_b1 is 0; otherwise that bit reads 0 whatever is stored
  // here.
  uint8_t dbg_port_r5_b0;
  uint8_t dbg_port_r5_b4;
  // A 1 hides dbg_port_r5_b4 from register 5. With dbg_port_r5_b4 at 1, a mask of 0 gives 0x10 and
  // a mask of 1 clears bit 4.
  uint8_t dbg_port_r5_b4_mask;
  // The read multiplexer applies 0x3E, so bits 0 and 6 of this value do not reach register 7: 0x7F
  // reads as 0x3E.
  uint8_t dbg_port_r7_val;  // 7 bits
  uint8_t dbg_port_r8_b0;
  uint8_t dbg_port_r9_lo;  // 2 bits
  uint8_t dbg_port_r10_b0;
  uint8_t dbg_port_r10_b1;
  // Sets bit 1 of register 11 and also the summary in bit 7, so alone it contributes 0x82. Bit 0
  // of that register has no field in this struct: it reads 1 when the low four bits of
  // nvmctrl_reg_a differ from 0xA.
  uint8_t dbg_port_r11_b1;
  // Like the fields for bits 3 to 5, it goes to its own position in register 11 and does not raise
  // the summary in bit 7.
  uint8_t dbg_port_r11_b2;
  uint8_t dbg_port_r11_b3;
  uint8_t dbg_port_r11_b4;
  uint8_t dbg_port_r11_b5;
  // The other source of the summary in bit 7 of register 11: alone it contributes 0xC0.
  uint8_t dbg_port_r11_b6;
  uint8_t dbg_port_r12_val;  // 3 bits
  // Register 13 returns the complement, so 0x0F here reads as 0xF0 and 0 reads as 0xFF. The
  // complement is computed as an int, which is why the multiplexer casts it back to a byte.
  uint8_t dbg_port_r13_val;
  uint8_t dbg_port_reg_e;  // 2 bits
  uint8_t dbg_port_reset_cond_a;
  uint8_t dbg_port_reset_cond_b;
  uint8_t dbg_port_reset_gate;  // 4 bits
  uint8_t dbg_port_state_a;
  uint8_t dbg_port_state_b;
  uint8_t dbg_port_state_c;
  uint8_t dbg_port_state_d;
  uint16_t dbg_ptr_cfg_src;  // 10 bits
  uint8_t dbg_ptr_flag;
  uint8_t dbg_ptr_force;
  uint8_t dbg_ptr_inc_en;
  uint8_t dbg_ptr_state;  // 3 bits
  uint8_t dbg_ptr_stb_src;
  uint8_t dbg_ptr_tog_a;
  uint8_t dbg_ptr_tog_b;
  uint8_t dbg_req_take;
  uint8_t dbg_resp_ack;
  uint8_t dbg_resp_byte;
  uint8_t dbg_resp_code;  // 4 bits
  uint8_t dbg_resp_code7;  // 7 bits
  uint8_t dbg_resp_cond_a;
  uint8_t dbg_resp_cond_b;
  uint8_t dbg_resp_data;
  uint16_t dbg_resp_ref;  // 9 bits
  uint16_t dbg_resp_word;
  uint8_t dbg_rpt_state;  // 2 bits
  uint8_t dbg_rst_exempt;
  uint8_t dbg_rx_bit;
  uint8_t dbg_rx_bit0_src;
  uint8_t dbg_rx_done;
  uint8_t dbg_rx_sample;
  uint8_t dbg_sample;
  uint8_t dbg_send_phase;
  uint8_t dbg_shift_clear_a;
  uint8_t dbg_shift_clear_b;
  // Bits 7:6 have to be masked off before this serves as an index: 0x41 and 0x01 mean the same
  // entry, and 0x3F is the highest.
  uint8_t dbg_sib_index;  // bits 5:0 used
  uint8_t dbg_size_sel;  // 3 bits
  uint8_t dbg_st_a;
  uint8_t dbg_st_b;
  uint8_t dbg_st_c;
  uint8_t dbg_st_d;
  uint8_t dbg_status_2;  // 2 bits
  uint8_t dbg_status_en;
  uint32_t dbg_port_wide;  // debug shift word, bits 23:0 read
  uint8_t dbg_status_src;  // 5 bits
  uint8_t dbg_status_src3;
  uint8_t dbg_stop_req_a;
  uint8_t dbg_stop_req_b;
  uint8_t dbg_sync_req;
  uint8_t dbg_tick;
  uint8_t dbg_tick_len_load;
  uint8_t dbg_timer_clear;
  uint8_t dbg_timer_run;
  uint8_t dbg_tx_done;
  uint8_t dbg_tx_load;
  uint8_t dbg_tx_more;
  uint8_t dbg_tx_pattern;
  uint8_t dbg_tx_reload;
  uint8_t dbg_tx_restart;
  uint8_t dbg_tx_start_bit;
  // Separate storage from dbg_tx_state: writing it leaves the current state as it was until the
  // value is copied across.
  uint8_t dbg_tx_state_next;  // 2 bits
  uint8_t dbg_wait_req;
};

}  // namespace kelto_a
