// Signals of the clock controller: oscillators, prescalers, clock selection and clock requests.
#pragma once
#include <cstdint>

namespace kelto_a {

struct ClkctrlSignals {
  uint8_t clk_gen_b5_en_a;
  uint8_t clk_gen_b5_en_b;
  uint8_t clkctrl_0064;
  // clkctrl_aux_div_cnt is clkctrl_ripple_b (one counter, one field).
  uint8_t clkctrl_aux_div_next;  // 7 bits
  uint8_t clkctrl_aux_div_rst;
  uint8_t clkctrl_clk2_run_ok;
  uint8_t clkctrl_clkout_en;
  uint8_t clkctrl_count_ready;
  uint8_t clkctrl_count_zero;
  uint8_t clkctrl_div1_cnt;  // 3 bits
  uint8_t clkctrl_div1_next;  // 3 bits
  uint8_t clkctrl_div1_run;
  uint8_t clkctrl_div1_run_meta;
  uint8_t clkctrl_div2;
  // clkctrl_div2_cnt is clkctrl_ripple_a (one counter, one field).
  uint8_t clkctrl_div2_next;  // 7 bits
  // clkctrl_div3_cnt is clkctrl_ripple_c (one counter, one field).
  uint8_t clkctrl_div3_hold;
  uint32_t clkctrl_div3_next;  // 17 bits
  uint8_t clkctrl_div3_rst_pre;
  uint8_t clkctrl_div_out;
  uint8_t clkctrl_div_src;
  uint8_t clkctrl_flag_vec;  // 4 bits
  uint8_t clkctrl_grp_req;  // 5 bits
  uint8_t clkctrl_lock;
  uint8_t clkctrl_lock_wr;
  uint8_t clkctrl_main_sel;  // 2 bits
  uint8_t clkctrl_osc0_active;
  uint8_t clkctrl_osc0_en;
  uint8_t clkctrl_osc1_active;
  uint8_t clkctrl_osc1_cnt;
  uint8_t clkctrl_osc1_en;
  uint8_t clkctrl_osc1_ready;
  uint8_t clkctrl_osc1_run_meta;
  uint8_t clkctrl_osc1_run_sync;
  uint8_t clkctrl_osc2_active;
  uint8_t clkctrl_osc2_en;
  uint8_t clkctrl_osc2_first;
  uint8_t clkctrl_osc2_run_meta;
  uint8_t clkctrl_osc2_run_sync;
  uint8_t clkctrl_osc3_en;
  uint8_t clkctrl_osc4_en;
  uint8_t clkctrl_osc7a_b0;
  uint8_t clkctrl_osc7c_b0;
  uint8_t clkctrl_osc7c_b1;
  uint8_t clkctrl_osc7c_b2;
  uint8_t clkctrl_osc7c_both;
  uint8_t clkctrl_osc7c_f54;  // 2 bits
  uint8_t clkctrl_osc7c_mode;  // 2 bits
  uint8_t clkctrl_osc7d_b0;
  uint8_t clkctrl_osc7d_b2;
  uint8_t clkctrl_osc70_b1;
  uint8_t clkctrl_osc71_b7;
  uint8_t clkctrl_osc71_cal;  // 7 bits
  uint8_t clkctrl_osc71_wr;
  uint8_t clkctrl_osc71_wr_q;
  uint8_t clkctrl_osc72_f30;  // 4 bits
  uint8_t clkctrl_osc72_lock;
  uint8_t clkctrl_osc73_b0;
  uint8_t clkctrl_osc73_f21;  // 2 bits
  uint8_t clkctrl_osc74_b1;
  uint8_t clkctrl_osc76_b0;
  uint8_t clkctrl_osc78_b1;
  uint8_t clkctrl_osc_a_first;
  uint8_t clkctrl_osc_a_ready;
  uint8_t clkctrl_osc_a_rel2;
  uint8_t clkctrl_osc_a_req;
  uint8_t clkctrl_osc_a_req_d;
  uint8_t clkctrl_osc_a_rst;
  uint8_t clkctrl_osc_a_sync;
  uint8_t clkctrl_osc_b_rel2;
  uint8_t clkctrl_osc_b_rst;
  uint8_t clkctrl_osc_b_rst2;
  uint8_t clkctrl_osc_b_sync;
  uint8_t clkctrl_osc_busy;
  uint8_t clkctrl_osc_c_rst;
  uint8_t clkctrl_osc_cal;  // 7 bits
  uint8_t clkctrl_osc_d_rst;
  uint8_t clkctrl_osc_d_sync;
  uint8_t clkctrl_osc_div_rel2;
  uint8_t clkctrl_osc_div_rst;
  uint8_t clkctrl_osc_div_sync;
  uint8_t clkctrl_osc_e_q0;
  uint8_t clkctrl_osc_e_q1;
  uint8_t clkctrl_osc_f_sync;
  uint8_t clkctrl_osc_gate;
  uint8_t clkctrl_osc_latch;
  uint8_t clkctrl_osc_ready_d;
  uint8_t clkctrl_osc_st_rel2;
  uint8_t clkctrl_osc_st_rst;
  uint8_t clkctrl_osc_st_sync;
  uint8_t clkctrl_presc_clk;
  uint8_t clkctrl_presc_code;  // 4 bits
  uint8_t clkctrl_presc_code_act;  // 4 bits
  uint8_t clkctrl_presc_count;  // 5 bits
  uint8_t clkctrl_presc_div;  // 4 bits
  uint8_t clkctrl_presc_done;
  uint8_t clkctrl_presc_edge;
  uint8_t clkctrl_presc_en;
  uint8_t clkctrl_presc_inv;  // 4 bits
  uint8_t clkctrl_presc_load;
  uint8_t clkctrl_presc_load_n;  // 4 bits
  uint8_t clkctrl_presc_new;
  uint8_t clkctrl_presc_on;
  uint8_t clkctrl_presc_on_act;
  uint8_t clkctrl_presc_pending;
  uint8_t clkctrl_presc_phase;
  uint8_t clkctrl_presc_s1;
  uint8_t clkctrl_presc_s2;
  uint8_t clkctrl_presc_sel_a;
  uint8_t clkctrl_presc_sel_b;
  uint8_t clkctrl_presc_t;
  uint8_t clkctrl_presc_upd;
  uint8_t clkctrl_presc_wr;
  uint8_t clkctrl_presc_zero;
  uint8_t clkctrl_sw_req_toggle_next;  // next request toggle, committed after the main-clock block
  uint16_t clkctrl_rdata12;  // 9 bits
  uint16_t clkctrl_rdata13;  // 9 bits
  uint16_t clkctrl_rdata14;  // 9 bits
  uint16_t clkctrl_rdata15;  // 9 bits
  uint64_t clkctrl_rdata_all;  // 36 bits
  uint8_t clkctrl_req_b14;
  uint32_t clkctrl_req_merged;  // 20 bits
  uint32_t clkctrl_req_vec;  // 20 bits
  uint16_t clkctrl_resp;  // 9 bits
  uint8_t clkctrl_ripple_a;  // 7 bits
  uint8_t clkctrl_ripple_b;  // 7 bits
  uint32_t clkctrl_ripple_c;  // 17 bits
  uint8_t clkctrl_rst_term_a;
  uint8_t clkctrl_rst_term_b;
  uint8_t clkctrl_sel_mask;  // 4 bits
  uint8_t clkctrl_src0_on_r;
  uint8_t clkctrl_src0_sync;  // 2 bits
  uint8_t clkctrl_src1_on_r;
  uint8_t clkctrl_src1_sync;  // 2 bits
  uint8_t clkctrl_src2_on_r;
  uint8_t clkctrl_src2_sync;  // 2 bits
  uint8_t clkctrl_src3_on_r;
  uint8_t clkctrl_src3_sync;  // 2 bits
  uint8_t clkctrl_src_cur;  // 4 bits
  uint8_t clkctrl_src_excl;  // 4 bits
  uint8_t clkctrl_src_go;  // 4 bits
  uint8_t clkctrl_src_mask;  // 4 bits
  uint8_t clkctrl_src_on;  // 4 bits
  uint8_t clkctrl_src_on_s1;  // 4 bits
  uint8_t clkctrl_src_on_s2;  // 4 bits
  uint8_t clkctrl_src_req;  // 4 bits
  uint8_t clkctrl_src_req_d;  // 4 bits
  uint8_t clkctrl_status;
  uint8_t clkctrl_status_b0;
  uint8_t clkctrl_status_term;
  uint8_t clkctrl_sw_ack_meta;
  uint8_t clkctrl_switch_busy;
  uint8_t clkctrl_switch_req;
  uint8_t clkctrl_sync0_q;
  uint8_t clkctrl_sync2_in;
  uint8_t clkctrl_sync2_q;
  uint8_t clkctrl_sync4_q;
  uint8_t clkctrl_sync_done;
  uint8_t clkctrl_sync_req;
  uint8_t clkctrl_sync_word;  // 5 bits
  uint8_t clkctrl_sync_word_b;  // 5 bits
  uint8_t clkctrl_timeout_bit;
  uint8_t clkctrl_vec_and;  // 4 bits
  uint8_t clkctrl_vec_onehot;  // 4 bits
  uint8_t i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_reload_value;  // 5 bits
  uint8_t i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_start_value;  // 5 bits
  uint16_t osc_settings;  // 15 bits: oscillator settings of 0x0075 to 0x0077
  // First stages of the oscillator-domain synchronisers (the second stages are named above).
  uint8_t clkctrl_osc_a_rst_s1;
  uint8_t clkctrl_osc_div_rst_s1;
  uint8_t clkctrl_osc_st_rst_s1;
  uint8_t clkctrl_osc_b_rst_s1;
  uint8_t clkctrl_osc_b_rst2_s1;
  uint8_t clkctrl_osc_d_rst_s1;
  uint8_t clkctrl_osc_c_rst_s1;
  uint8_t clkctrl_osc_a_rel2_s1;
  uint8_t clkctrl_osc_div_rel2_s1;
  uint8_t clkctrl_osc_st_rel2_s1;
  uint8_t clkctrl_osc_b_rel2_s1;
  uint8_t clkctrl_osc_a_sync_s1;
  uint8_t clkctrl_osc_div_sync_s1;
  uint8_t clkctrl_osc_st_sync_s1;
  uint8_t clkctrl_osc_b_sync_s1;
  uint8_t clkctrl_osc_f_sync_s1;
  uint8_t clkctrl_osc_e_q0_s1;
  uint8_t clkctrl_osc_e_q1_s1;
  uint8_t clkctrl_osc_d_sync_s1;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t clkctrl_clk0_req_a;
  uint8_t clkctrl_clk0_req_b;
  uint8_t clkctrl_clk1_req_a;
  uint8_t clkctrl_clk1_req_b;
  uint8_t clkctrl_clk2_req_a;
  uint8_t clkctrl_clk2_req_b;
  uint8_t clkctrl_clk3_req_a;
  uint8_t clkctrl_clk3_req_b;
  uint8_t clkctrl_clkout;
  uint8_t clkctrl_flag_a;  // 4 bits
  uint8_t clkctrl_flag_b;  // 4 bits
  uint8_t clkctrl_flag_c;  // 4 bits
  uint8_t clkctrl_flag_d;
  uint8_t clkctrl_ack;  // 5 bits
  uint8_t clkctrl_nib;  // 4 bits
  uint8_t clkctrl_osc_a_in;
  uint8_t clkctrl_osc_b_in;
  uint8_t clkctrl_osc3_started;
  uint8_t clkctrl_osc_div_in;
  uint8_t clkctrl_osc_lock_en;  // 3 bits
  uint8_t clkctrl_osc_st_in;
  uint8_t clkctrl_osc_state;  // 4 bits
  uint32_t clkctrl_pending;  // 21 bits
  uint8_t clkctrl_sw_req_toggle;
  uint8_t clkctrl_presc_apply;
  uint8_t clkctrl_sw_ack_sync;
  uint8_t clkctrl_req_sel;  // 2 bits
  uint8_t clkctrl_req_src;
  // clkctrl_ripple_c_hold is clkctrl_div3_hold (one signal, one field).
  uint8_t clkctrl_src_ack;  // 4 bits
  uint8_t clkctrl_src_hold;
  uint8_t clkctrl_switch_q;
  uint8_t clkctrl_val_next;  // 4 bits
  uint8_t clkctrl_val_q;  // 4 bits
  uint8_t clkctrl_val_req;  // 4 bits
  uint8_t clkctrl_vec_b;  // 4 bits
  uint8_t clkctrl_vec_mask;  // 4 bits

  // Not signals: the packed inputs each of these functions last ran on (bit 63 set; 0: run it
  // again). A call on the same inputs would write what its outputs hold.
  uint64_t clkctrl_divider_key;  // clkctrl_aux_divider
  uint64_t clkctrl_osc_req_key;  // clkctrl_osc_requests
};

}  // namespace kelto_a
