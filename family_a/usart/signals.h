// Signals of the four serial ports.
#pragma once
#include <cstdint>

namespace kelto_a {

struct UsartSignals {
  uint8_t i_usart0__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart0__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart1__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart1__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart2__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart2__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart3__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart3__DOT__wdsize_low;  // 6 bits
  uint8_t usart0_ab_active;
  uint8_t usart0_ab_armed;
  uint8_t usart0_ab_break_hold;
  uint8_t usart0_ab_break_seen;
  uint8_t usart0_ab_cnt_clr;
  uint8_t usart0_ab_cnt_en;
  uint8_t usart0_ab_complete;
  uint32_t usart0_ab_count;  // 17 bits
  uint8_t usart0_ab_count_carry;
  uint8_t usart0_ab_count_en;
  uint8_t usart0_ab_count_ovf;
  uint8_t usart0_ab_edge_ticks;  // 6 bits
  uint8_t usart0_ab_en;
  uint8_t usart0_ab_err_set;
  uint8_t usart0_ab_ge_low;
  uint8_t usart0_ab_in_window;
  uint8_t usart0_ab_le_high;
  uint8_t usart0_ab_line_ok;
  uint8_t usart0_ab_load_baud;
  uint8_t usart0_ab_low_timing;
  uint8_t usart0_ab_low_timing_d;
  uint8_t usart0_ab_mid;
  uint8_t usart0_ab_restart;
  uint8_t usart0_ab_start_d;
  uint8_t usart0_ab_state;  // 4 bits
  uint8_t usart0_ab_state_nxt;  // 4 bits
  uint8_t usart0_ab_sync_active;
  uint8_t usart0_ab_sync_done;
  uint8_t usart0_ab_tail;
  uint16_t usart0_ab_timer;  // 15 bits
  uint8_t usart0_ab_wait;
  uint8_t usart0_ab_wake;
  uint8_t usart0_ab_window_err;
  uint8_t usart0_active;
  uint8_t usart0_async_rx;
  uint8_t usart0_autobaud_err_ie;
  uint8_t usart0_aux_ctrl;
  uint8_t usart0_baud_carry;
  uint16_t usart0_baud_cnt;  // 10 bits
  uint8_t usart0_baud_cnt_zero;
  uint8_t usart0_baud_div_hi;
  uint8_t usart0_baud_div_lo;
  uint8_t usart0_baud_frac;  // 6 bits
  uint8_t usart0_baud_frac_acc;  // 7 bits
  uint8_t usart0_baud_frac_step;
  uint16_t usart0_baud_int;  // 10 bits
  uint8_t usart0_baud_reload;
  uint8_t usart0_baud_restart;
  uint8_t usart0_baud_run;
  uint8_t usart0_baud_tick;
  uint8_t usart0_break_flag;
  uint8_t usart0_char_code;  // 3 bits
  uint8_t usart0_char_size;  // 3 bits
  uint8_t usart0_clk_en_latch;
  uint8_t usart0_clk_idle_d1;
  uint8_t usart0_clk_idle_d2;
  uint8_t usart0_clk_keep;
  uint8_t usart0_clk_req;
  uint8_t usart0_clk_req_d;
  uint8_t usart0_clk_req_q;
  uint8_t usart0_comm_mode;  // 2 bits
  uint8_t usart0_de_mode;  // 2 bits
  uint8_t usart0_debug_ctrl_b7;
  uint8_t usart0_fifo_full;
  uint8_t usart0_fifo_rp;
  uint8_t usart0_fifo_wp;
  uint8_t usart0_frozen;
  uint8_t usart0_ir_active;
  uint8_t usart0_ir_baud_tick;
  uint8_t usart0_ir_event_in;
  uint8_t usart0_ir_fall;
  uint8_t usart0_ir_in;
  uint8_t usart0_ir_off;
  uint8_t usart0_ir_rx_bit;
  uint8_t usart0_ir_rx_filt;
  uint8_t usart0_ir_rx_filt_zero;
  uint8_t usart0_ir_rx_seen;
  uint8_t usart0_ir_rx_tick;
  uint8_t usart0_ir_rx_window;  // 4 bits
  uint8_t usart0_ir_rxd;
  uint8_t usart0_ir_tx_cnt;
  uint8_t usart0_ir_tx_cnt_zero;
  uint8_t usart0_ir_tx_step;
  uint8_t usart0_loopback;
  uint8_t usart0_multiproc;
  uint8_t usart0_open_drain;
  uint8_t usart0_parity_mode;  // 2 bits
  uint16_t usart0_pin_ctrl;  // 12 bits
  uint8_t usart0_pin_in;
  uint16_t usart0_pin_ovr;  // 12 bits
  uint32_t usart0_pin_ovr_routed;  // 24 bits
  uint8_t usart0_pin_req_a_sync;
  uint8_t usart0_pin_req_b_sync;
  uint16_t usart0_pin_word;
  uint8_t usart0_rd_baud;
  uint8_t usart0_rd_pulse;
  uint8_t usart0_rdata;
  uint8_t usart0_reg_req;
  uint8_t usart0_rs485_edge;
  uint8_t usart0_run_in_debug;
  uint8_t usart0_rx_accept;
  uint8_t usart0_rx_bit_adv;
  uint8_t usart0_rx_bit_val;
  uint8_t usart0_rx_bitcnt;  // 4 bits
  uint8_t usart0_rx_break;
  uint8_t usart0_rx_busy;
  uint8_t usart0_rx_done_flag;
  uint8_t usart0_rx_done_ie;
  uint8_t usart0_rx_edge;
  uint8_t usart0_rx_en;
  uint8_t usart0_rx_en_d1;
  uint8_t usart0_rx_en_d2;
  uint8_t usart0_rx_en_d3;
  uint8_t usart0_rx_fall;
  uint8_t usart0_rx_false_start;
  uint16_t usart0_rx_fifo[2];  // 2 x 12 bits
  uint16_t usart0_rx_fifo_out;  // 12 bits
  uint8_t usart0_rx_frame_end;
  uint8_t usart0_rx_hist;  // 2 bits
  uint8_t usart0_rx_idle;
  uint8_t usart0_rx_in;
  uint8_t usart0_rx_maj;
  uint8_t usart0_rx_major_d;
  uint8_t usart0_rx_mode;  // 2 bits
  uint8_t usart0_rx_overflow;
  uint8_t usart0_rx_par_bit;
  uint8_t usart0_rx_parity;
  uint8_t usart0_rx_parity_err;
  uint8_t usart0_rx_pending;
  uint8_t usart0_rx_phase;  // 4 bits
  uint8_t usart0_rx_phase_nxt;  // 4 bits
  uint8_t usart0_rx_pos_nxt;  // 4 bits
  uint8_t usart0_rx_pulse_len;
  uint8_t usart0_rx_read;
  uint8_t usart0_rx_sample;
  uint16_t usart0_rx_shift;  // 10 bits
  uint8_t usart0_rx_shift_en;
  uint8_t usart0_rx_start;
  uint8_t usart0_rx_start_edge;
  uint8_t usart0_rx_start_flag;
  uint8_t usart0_rx_start_ie;
  uint8_t usart0_rx_stop_d;
  uint8_t usart0_rx_stop_val;
  uint8_t usart0_rx_store;
  uint8_t usart0_rx_tick;
  uint8_t usart0_rx_valid;
  uint8_t usart0_rx_wake;
  uint16_t usart0_rx_word;  // 12 bits
  uint8_t usart0_rxd_sync;
  uint8_t usart0_rxtx_ctrl_b5;
  uint8_t usart0_sel_aux;
  uint8_t usart0_sel_baud;
  uint8_t usart0_sel_baud_hi;
  uint8_t usart0_sel_baud_lo;
  uint8_t usart0_sel_debug;
  uint8_t usart0_sel_event;
  uint8_t usart0_sel_flags;
  uint8_t usart0_sel_frame_fmt;
  uint8_t usart0_sel_irq_ctrl;
  uint8_t usart0_sel_pulse;
  uint8_t usart0_sel_rx_hi;
  uint8_t usart0_sel_rx_lo;
  uint8_t usart0_sel_rx_pulse;
  uint8_t usart0_sel_rxtx_ctrl;
  uint8_t usart0_sel_tx_hi;
  uint8_t usart0_sel_tx_lo;
  uint8_t usart0_sel_tx_pulse;
  uint8_t usart0_sleep_rx_busy;
  uint8_t usart0_sof_seen;
  uint8_t usart0_standby;
  uint8_t usart0_standby_d;
  uint8_t usart0_start_detect_en;
  uint8_t usart0_stop_bits;
  uint8_t usart0_sync_err_flag;
  uint8_t usart0_tx_active;  // registered copy of usart0_tx_on
  uint16_t usart0_tx_buf;  // 9 bits
  uint8_t usart0_tx_buf_full;
  uint8_t usart0_tx_busy;
  uint16_t usart0_tx_data;  // 9 bits
  uint8_t usart0_tx_data_full;
  uint8_t usart0_tx_div;  // 4 bits
  uint8_t usart0_tx_div_clear;
  uint8_t usart0_tx_done;
  uint8_t usart0_tx_done_flag;
  uint8_t usart0_tx_done_ie;
  uint8_t usart0_tx_edge;
  uint8_t usart0_tx_empty_flag;
  uint8_t usart0_tx_empty_ie;
  uint8_t usart0_tx_en;
  uint8_t usart0_tx_lead_in;
  uint8_t usart0_tx_load;
  uint8_t usart0_tx_on;  // transmitter busy or enabled (usart0_tx_active is its registered copy)
  uint8_t usart0_tx_parity;
  uint8_t usart0_tx_parity_start;
  uint8_t usart0_tx_pulse_len;
  uint8_t usart0_tx_release;
  uint16_t usart0_tx_shift;  // 10 bits
  uint8_t usart0_tx_shift_en;
  uint8_t usart0_tx_stage_load;
  uint8_t usart0_tx_state;  // 4 bits
  uint8_t usart0_tx_state_nxt;  // 4 bits
  uint8_t usart0_tx_tick;
  uint8_t usart0_txd_out;
  uint8_t usart0_wait_break;
  uint8_t usart0_wake_sync1;
  uint8_t usart0_wake_sync2;
  uint8_t usart0_wake_sync3;
  uint8_t usart0_xck_div;
  uint8_t usart0_xck_fall;
  uint8_t usart0_xck_master;
  uint8_t usart0_xck_out;
  uint8_t usart0_xck_out_nxt;
  uint8_t usart0_xck_pin_d;
  uint8_t usart0_xck_rise;
  uint8_t usart0_xck_slave;
  uint8_t usart0_xck_step;
  uint8_t usart0_xck_stop;
  uint8_t usart1_ab_active;
  uint8_t usart1_ab_armed;
  uint8_t usart1_ab_break_hold;
  uint8_t usart1_ab_break_seen;
  uint8_t usart1_ab_cnt_clr;
  uint8_t usart1_ab_cnt_en;
  uint8_t usart1_ab_complete;
  uint32_t usart1_ab_count;  // 17 bits
  uint8_t usart1_ab_count_carry;
  uint8_t usart1_ab_count_en;
  uint8_t usart1_ab_count_ovf;
  uint8_t usart1_ab_edge_ticks;  // 6 bits
  uint8_t usart1_ab_en;
  uint8_t usart1_ab_err_set;
  uint8_t usart1_ab_ge_low;
  uint8_t usart1_ab_in_window;
  uint8_t usart1_ab_le_high;
  uint8_t usart1_ab_line_ok;
  uint8_t usart1_ab_load_baud;
  uint8_t usart1_ab_low_timing;
  uint8_t usart1_ab_low_timing_d;
  uint8_t usart1_ab_mid;
  uint8_t usart1_ab_restart;
  uint8_t usart1_ab_start_d;
  uint8_t usart1_ab_state;  // 4 bits
  uint8_t usart1_ab_state_nxt;  // 4 bits
  uint8_t usart1_ab_sync_active;
  uint8_t usart1_ab_sync_done;
  uint8_t usart1_ab_tail;
  uint16_t usart1_ab_timer;  // 15 bits
  uint8_t usart1_ab_wait;
  uint8_t usart1_ab_wake;
  uint8_t usart1_ab_window_err;
  uint8_t usart1_active;
  uint8_t usart1_async_rx;
  uint8_t usart1_autobaud_err_ie;
  uint8_t usart1_aux_ctrl;
  uint8_t usart1_baud_carry;
  uint16_t usart1_baud_cnt;  // 10 bits
  uint8_t usart1_baud_cnt_zero;
  uint8_t usart1_baud_div_hi;
  uint8_t usart1_baud_div_lo;
  uint8_t usart1_baud_frac;  // 6 bits
  uint8_t usart1_baud_frac_acc;  // 7 bits
  uint8_t usart1_baud_frac_step;
  uint16_t usart1_baud_int;  // 10 bits
  uint8_t usart1_baud_reload;
  uint8_t usart1_baud_restart;
  uint8_t usart1_baud_run;
  uint8_t usart1_baud_tick;
  uint8_t usart1_break_flag;
  uint8_t usart1_char_code;  // 3 bits
  uint8_t usart1_char_size;  // 3 bits
  uint8_t usart1_clk_en_latch;
  uint8_t usart1_clk_idle_d1;
  uint8_t usart1_clk_idle_d2;
  uint8_t usart1_clk_keep;
  uint8_t usart1_clk_req;
  uint8_t usart1_clk_req_d;
  uint8_t usart1_clk_req_q;
  uint8_t usart1_comm_mode;  // 2 bits
  uint8_t usart1_de_mode;  // 2 bits
  uint8_t usart1_debug_ctrl_b7;
  uint8_t usart1_fifo_full;
  uint8_t usart1_fifo_rp;
  uint8_t usart1_fifo_wp;
  uint8_t usart1_frozen;
  uint8_t usart1_ir_active;
  uint8_t usart1_ir_baud_tick;
  uint8_t usart1_ir_event_in;
  uint8_t usart1_ir_fall;
  uint8_t usart1_ir_in;
  uint8_t usart1_ir_off;
  uint8_t usart1_ir_rx_bit;
  uint8_t usart1_ir_rx_filt;
  uint8_t usart1_ir_rx_filt_zero;
  uint8_t usart1_ir_rx_seen;
  uint8_t usart1_ir_rx_tick;
  uint8_t usart1_ir_rx_window;  // 4 bits
  uint8_t usart1_ir_rxd;
  uint8_t usart1_ir_tx_cnt;
  uint8_t usart1_ir_tx_cnt_zero;
  uint8_t usart1_ir_tx_step;
  uint8_t usart1_loopback;
  uint8_t usart1_multiproc;
  uint8_t usart1_open_drain;
  uint8_t usart1_parity_mode;  // 2 bits
  uint16_t usart1_pin_ctrl;  // 12 bits
  uint8_t usart1_pin_in;
  uint16_t usart1_pin_ovr;  // 12 bits
  uint32_t usart1_pin_ovr_routed;  // 24 bits
  uint8_t usart1_pin_req_a_sync;
  uint8_t usart1_pin_req_b_sync;
  uint16_t usart1_pin_word;
  uint8_t usart1_rd_baud;
  uint8_t usart1_rd_pulse;
  uint8_t usart1_rdata;
  uint8_t usart1_reg_req;
  uint8_t usart1_rs485_edge;
  uint8_t usart1_run_in_debug;
  uint8_t usart1_rx_accept;
  uint8_t usart1_rx_bit_adv;
  uint8_t usart1_rx_bit_val;
  uint8_t usart1_rx_bitcnt;  // 4 bits
  uint8_t usart1_rx_break;
  uint8_t usart1_rx_busy;
  uint8_t usart1_rx_done_flag;
  uint8_t usart1_rx_done_ie;
  uint8_t usart1_rx_edge;
  uint8_t usart1_rx_en;
  uint8_t usart1_rx_en_d1;
  uint8_t usart1_rx_en_d2;
  uint8_t usart1_rx_en_d3;
  uint8_t usart1_rx_fall;
  uint8_t usart1_rx_false_start;
  uint16_t usart1_rx_fifo[2];  // 2 x 12 bits
  uint16_t usart1_rx_fifo_out;  // 12 bits
  uint8_t usart1_rx_frame_end;
  uint8_t usart1_rx_hist;  // 2 bits
  uint8_t usart1_rx_idle;
  uint8_t usart1_rx_in;
  uint8_t usart1_rx_maj;
  uint8_t usart1_rx_major_d;
  uint8_t usart1_rx_mode;  // 2 bits
  uint8_t usart1_rx_overflow;
  uint8_t usart1_rx_par_bit;
  uint8_t usart1_rx_parity;
  uint8_t usart1_rx_parity_err;
  uint8_t usart1_rx_pending;
  uint8_t usart1_rx_phase;  // 4 bits
  uint8_t usart1_rx_phase_nxt;  // 4 bits
  uint8_t usart1_rx_pos_nxt;  // 4 bits
  uint8_t usart1_rx_pulse_len;
  uint8_t usart1_rx_read;
  uint8_t usart1_rx_sample;
  uint16_t usart1_rx_shift;  // 10 bits
  uint8_t usart1_rx_shift_en;
  uint8_t usart1_rx_start;
  uint8_t usart1_rx_start_edge;
  uint8_t usart1_rx_start_flag;
  uint8_t usart1_rx_start_ie;
  uint8_t usart1_rx_stop_d;
  uint8_t usart1_rx_stop_val;
  uint8_t usart1_rx_store;
  uint8_t usart1_rx_tick;
  uint8_t usart1_rx_valid;
  uint8_t usart1_rx_wake;
  uint16_t usart1_rx_word;  // 12 bits
  uint8_t usart1_rxd_sync;
  uint8_t usart1_rxtx_ctrl_b5;
  uint8_t usart1_sel_aux;
  uint8_t usart1_sel_baud;
  uint8_t usart1_sel_baud_hi;
  uint8_t usart1_sel_baud_lo;
  uint8_t usart1_sel_debug;
  uint8_t usart1_sel_event;
  uint8_t usart1_sel_flags;
  uint8_t usart1_sel_frame_fmt;
  uint8_t usart1_sel_irq_ctrl;
  uint8_t usart1_sel_pulse;
  uint8_t usart1_sel_rx_hi;
  uint8_t usart1_sel_rx_lo;
  uint8_t usart1_sel_rx_pulse;
  uint8_t usart1_sel_rxtx_ctrl;
  uint8_t usart1_sel_tx_hi;
  uint8_t usart1_sel_tx_lo;
  uint8_t usart1_sel_tx_pulse;
  uint8_t usart1_sleep_rx_busy;
  uint8_t usart1_sof_seen;
  uint8_t usart1_standby;
  uint8_t usart1_standby_d;
  uint8_t usart1_start_detect_en;
  uint8_t usart1_stop_bits;
  uint8_t usart1_sync_err_flag;
  uint8_t usart1_tx_active;  // registered copy of usart1_tx_on
  uint16_t usart1_tx_buf;  // 9 bits
  uint8_t usart1_tx_buf_full;
  uint8_t usart1_tx_busy;
  uint16_t usart1_tx_data;  // 9 bits
  uint8_t usart1_tx_data_full;
  uint8_t usart1_tx_div;  // 4 bits
  uint8_t usart1_tx_div_clear;
  uint8_t usart1_tx_done;
  uint8_t usart1_tx_done_flag;
  uint8_t usart1_tx_done_ie;
  uint8_t usart1_tx_edge;
  uint8_t usart1_tx_empty_flag;
  uint8_t usart1_tx_empty_ie;
  uint8_t usart1_tx_en;
  uint8_t usart1_tx_lead_in;
  uint8_t usart1_tx_load;
  uint8_t usart1_tx_on;  // transmitter busy or enabled (usart1_tx_active is its registered copy)
  uint8_t usart1_tx_parity;
  uint8_t usart1_tx_parity_start;
  uint8_t usart1_tx_pulse_len;
  uint8_t usart1_tx_release;
  uint16_t usart1_tx_shift;  // 10 bits
  uint8_t usart1_tx_shift_en;
  uint8_t usart1_tx_stage_load;
  uint8_t usart1_tx_state;  // 4 bits
  uint8_t usart1_tx_state_nxt;  // 4 bits
  uint8_t usart1_tx_tick;
  uint8_t usart1_txd_out;
  uint8_t usart1_wait_break;
  uint8_t usart1_wake_sync1;
  uint8_t usart1_wake_sync2;
  uint8_t usart1_wake_sync3;
  uint8_t usart1_xck_div;
  uint8_t usart1_xck_fall;
  uint8_t usart1_xck_master;
  uint8_t usart1_xck_out;
  uint8_t usart1_xck_out_nxt;
  uint8_t usart1_xck_pin_d;
  uint8_t usart1_xck_rise;
  uint8_t usart1_xck_slave;
  uint8_t usart1_xck_step;
  uint8_t usart1_xck_stop;
  uint8_t usart2_ab_active;
  uint8_t usart2_ab_armed;
  uint8_t usart2_ab_break_hold;
  uint8_t usart2_ab_break_seen;
  uint8_t usart2_ab_cnt_clr;
  uint8_t usart2_ab_cnt_en;
  uint8_t usart2_ab_complete;
  uint32_t usart2_ab_count;  // 17 bits
  uint8_t usart2_ab_count_carry;
  uint8_t usart2_ab_count_en;
  uint8_t usart2_ab_count_ovf;
  uint8_t usart2_ab_edge_ticks;  // 6 bits
  uint8_t usart2_ab_en;
  uint8_t usart2_ab_err_set;
  uint8_t usart2_ab_ge_low;
  uint8_t usart2_ab_in_window;
  uint8_t usart2_ab_le_high;
  uint8_t usart2_ab_line_ok;
  uint8_t usart2_ab_load_baud;
  uint8_t usart2_ab_low_timing;
  uint8_t usart2_ab_low_timing_d;
  uint8_t usart2_ab_mid;
  uint8_t usart2_ab_restart;
  uint8_t usart2_ab_start_d;
  uint8_t usart2_ab_state;  // 4 bits
  uint8_t usart2_ab_state_nxt;  // 4 bits
  uint8_t usart2_ab_sync_active;
  uint8_t usart2_ab_sync_done;
  uint8_t usart2_ab_tail;
  uint16_t usart2_ab_timer;  // 15 bits
  uint8_t usart2_ab_wait;
  uint8_t usart2_ab_wake;
  uint8_t usart2_ab_window_err;
  uint8_t usart2_active;
  uint8_t usart2_async_rx;
  uint8_t usart2_autobaud_err_ie;
  uint8_t usart2_aux_ctrl;
  uint8_t usart2_baud_carry;
  uint16_t usart2_baud_cnt;  // 10 bits
  uint8_t usart2_baud_cnt_zero;
  uint8_t usart2_baud_div_hi;
  uint8_t usart2_baud_div_lo;
  uint8_t usart2_baud_frac;  // 6 bits
  uint8_t usart2_baud_frac_acc;  // 7 bits
  uint8_t usart2_baud_frac_step;
  uint16_t usart2_baud_int;  // 10 bits
  uint8_t usart2_baud_reload;
  uint8_t usart2_baud_restart;
  uint8_t usart2_baud_run;
  uint8_t usart2_baud_tick;
  uint8_t usart2_break_flag;
  uint8_t usart2_char_code;  // 3 bits
  uint8_t usart2_char_size;  // 3 bits
  uint8_t usart2_clk_en_latch;
  uint8_t usart2_clk_idle_d1;
  uint8_t usart2_clk_idle_d2;
  uint8_t usart2_clk_keep;
  uint8_t usart2_clk_req;
  uint8_t usart2_clk_req_d;
  uint8_t usart2_clk_req_q;
  uint8_t usart2_comm_mode;  // 2 bits
  uint8_t usart2_de_mode;  // 2 bits
  uint8_t usart2_debug_ctrl_b7;
  uint8_t usart2_fifo_full;
  uint8_t usart2_fifo_rp;
  uint8_t usart2_fifo_wp;
  uint8_t usart2_frozen;
  uint8_t usart2_ir_active;
  uint8_t usart2_ir_baud_tick;
  uint8_t usart2_ir_event_in;
  uint8_t usart2_ir_fall;
  uint8_t usart2_ir_in;
  uint8_t usart2_ir_off;
  uint8_t usart2_ir_rx_bit;
  uint8_t usart2_ir_rx_filt;
  uint8_t usart2_ir_rx_filt_zero;
  uint8_t usart2_ir_rx_seen;
  uint8_t usart2_ir_rx_tick;
  uint8_t usart2_ir_rx_window;  // 4 bits
  uint8_t usart2_ir_rxd;
  uint8_t usart2_ir_tx_cnt;
  uint8_t usart2_ir_tx_cnt_zero;
  uint8_t usart2_ir_tx_step;
  uint8_t usart2_loopback;
  uint8_t usart2_multiproc;
  uint8_t usart2_open_drain;
  uint8_t usart2_parity_mode;  // 2 bits
  uint16_t usart2_pin_ctrl;  // 12 bits
  uint8_t usart2_pin_in;
  uint16_t usart2_pin_ovr;  // 12 bits
  uint32_t usart2_pin_ovr_routed;  // 24 bits
  uint8_t usart2_pin_req_a_sync;
  uint8_t usart2_pin_req_b_sync;
  uint16_t usart2_pin_word;
  uint8_t usart2_rd_baud;
  uint8_t usart2_rd_pulse;
  uint8_t usart2_rdata;
  uint8_t usart2_reg_req;
  uint8_t usart2_rs485_edge;
  uint8_t usart2_run_in_debug;
  uint8_t usart2_rx_accept;
  uint8_t usart2_rx_bit_adv;
  uint8_t usart2_rx_bit_val;
  uint8_t usart2_rx_bitcnt;  // 4 bits
  uint8_t usart2_rx_break;
  uint8_t usart2_rx_busy;
  uint8_t usart2_rx_done_flag;
  uint8_t usart2_rx_done_ie;
  uint8_t usart2_rx_edge;
  uint8_t usart2_rx_en;
  uint8_t usart2_rx_en_d1;
  uint8_t usart2_rx_en_d2;
  uint8_t usart2_rx_en_d3;
  uint8_t usart2_rx_fall;
  uint8_t usart2_rx_false_start;
  uint16_t usart2_rx_fifo[2];  // 2 x 12 bits
  uint16_t usart2_rx_fifo_out;  // 12 bits
  uint8_t usart2_rx_frame_end;
  uint8_t usart2_rx_hist;  // 2 bits
  uint8_t usart2_rx_idle;
  uint8_t usart2_rx_in;
  uint8_t usart2_rx_maj;
  uint8_t usart2_rx_major_d;
  uint8_t usart2_rx_mode;  // 2 bits
  uint8_t usart2_rx_overflow;
  uint8_t usart2_rx_par_bit;
  uint8_t usart2_rx_parity;
  uint8_t usart2_rx_parity_err;
  uint8_t usart2_rx_pending;
  uint8_t usart2_rx_phase;  // 4 bits
  uint8_t usart2_rx_phase_nxt;  // 4 bits
  uint8_t usart2_rx_pos_nxt;  // 4 bits
  uint8_t usart2_rx_pulse_len;
  uint8_t usart2_rx_read;
  uint8_t usart2_rx_sample;
  uint16_t usart2_rx_shift;  // 10 bits
  uint8_t usart2_rx_shift_en;
  uint8_t usart2_rx_start;
  uint8_t usart2_rx_start_edge;
  uint8_t usart2_rx_start_flag;
  uint8_t usart2_rx_start_ie;
  uint8_t usart2_rx_stop_d;
  uint8_t usart2_rx_stop_val;
  uint8_t usart2_rx_store;
  uint8_t usart2_rx_tick;
  uint8_t usart2_rx_valid;
  uint8_t usart2_rx_wake;
  uint16_t usart2_rx_word;  // 12 bits
  uint8_t usart2_rxd_sync;
  uint8_t usart2_rxtx_ctrl_b5;
  uint8_t usart2_sel_aux;
  uint8_t usart2_sel_baud;
  uint8_t usart2_sel_baud_hi;
  uint8_t usart2_sel_baud_lo;
  uint8_t usart2_sel_debug;
  uint8_t usart2_sel_event;
  uint8_t usart2_sel_flags;
  uint8_t usart2_sel_frame_fmt;
  uint8_t usart2_sel_irq_ctrl;
  uint8_t usart2_sel_pulse;
  uint8_t usart2_sel_rx_hi;
  uint8_t usart2_sel_rx_lo;
  uint8_t usart2_sel_rx_pulse;
  uint8_t usart2_sel_rxtx_ctrl;
  uint8_t usart2_sel_tx_hi;
  uint8_t usart2_sel_tx_lo;
  uint8_t usart2_sel_tx_pulse;
  uint8_t usart2_sleep_rx_busy;
  uint8_t usart2_sof_seen;
  uint8_t usart2_standby;
  uint8_t usart2_standby_d;
  uint8_t usart2_start_detect_en;
  uint8_t usart2_stop_bits;
  uint8_t usart2_sync_err_flag;
  uint8_t usart2_tx_active;  // registered copy of usart2_tx_on
  uint16_t usart2_tx_buf;  // 9 bits
  uint8_t usart2_tx_buf_full;
  uint8_t usart2_tx_busy;
  uint16_t usart2_tx_data;  // 9 bits
  uint8_t usart2_tx_data_full;
  uint8_t usart2_tx_div;  // 4 bits
  uint8_t usart2_tx_div_clear;
  uint8_t usart2_tx_done;
  uint8_t usart2_tx_done_flag;
  uint8_t usart2_tx_done_ie;
  uint8_t usart2_tx_edge;
  uint8_t usart2_tx_empty_flag;
  uint8_t usart2_tx_empty_ie;
  uint8_t usart2_tx_en;
  uint8_t usart2_tx_lead_in;
  uint8_t usart2_tx_load;
  uint8_t usart2_tx_on;  // transmitter busy or enabled (usart2_tx_active is its registered copy)
  uint8_t usart2_tx_parity;
  uint8_t usart2_tx_parity_start;
  uint8_t usart2_tx_pulse_len;
  uint8_t usart2_tx_release;
  uint16_t usart2_tx_shift;  // 10 bits
  uint8_t usart2_tx_shift_en;
  uint8_t usart2_tx_stage_load;
  uint8_t usart2_tx_state;  // 4 bits
  uint8_t usart2_tx_state_nxt;  // 4 bits
  uint8_t usart2_tx_tick;
  uint8_t usart2_txd_out;
  uint8_t usart2_wait_break;
  uint8_t usart2_wake_sync1;
  uint8_t usart2_wake_sync2;
  uint8_t usart2_wake_sync3;
  uint8_t usart2_xck_div;
  uint8_t usart2_xck_fall;
  uint8_t usart2_xck_master;
  uint8_t usart2_xck_out;
  uint8_t usart2_xck_out_nxt;
  uint8_t usart2_xck_pin_d;
  uint8_t usart2_xck_rise;
  uint8_t usart2_xck_slave;
  uint8_t usart2_xck_step;
  uint8_t usart2_xck_stop;
  uint8_t usart3_ab_active;
  uint8_t usart3_ab_armed;
  uint8_t usart3_ab_break_hold;
  uint8_t usart3_ab_break_seen;
  uint8_t usart3_ab_cnt_clr;
  uint8_t usart3_ab_cnt_en;
  uint8_t usart3_ab_complete;
  uint32_t usart3_ab_count;  // 17 bits
  uint8_t usart3_ab_count_carry;
  uint8_t usart3_ab_count_en;
  uint8_t usart3_ab_count_ovf;
  uint8_t usart3_ab_edge_ticks;  // 6 bits
  uint8_t usart3_ab_en;
  uint8_t usart3_ab_err_set;
  uint8_t usart3_ab_ge_low;
  uint8_t usart3_ab_in_window;
  uint8_t usart3_ab_le_high;
  uint8_t usart3_ab_line_ok;
  uint8_t usart3_ab_load_baud;
  uint8_t usart3_ab_low_timing;
  uint8_t usart3_ab_low_timing_d;
  uint8_t usart3_ab_mid;
  uint8_t usart3_ab_restart;
  uint8_t usart3_ab_start_d;
  uint8_t usart3_ab_state;  // 4 bits
  uint8_t usart3_ab_state_nxt;  // 4 bits
  uint8_t usart3_ab_sync_active;
  uint8_t usart3_ab_sync_done;
  uint8_t usart3_ab_tail;
  uint16_t usart3_ab_timer;  // 15 bits
  uint8_t usart3_ab_wait;
  uint8_t usart3_ab_wake;
  uint8_t usart3_ab_window_err;
  uint8_t usart3_active;
  uint8_t usart3_async_rx;
  uint8_t usart3_autobaud_err_ie;
  uint8_t usart3_aux_ctrl;
  uint8_t usart3_baud_carry;
  uint16_t usart3_baud_cnt;  // 10 bits
  uint8_t usart3_baud_cnt_zero;
  uint8_t usart3_baud_div_hi;
  uint8_t usart3_baud_div_lo;
  uint8_t usart3_baud_frac;  // 6 bits
  uint8_t usart3_baud_frac_acc;  // 7 bits
  uint8_t usart3_baud_frac_step;
  uint16_t usart3_baud_int;  // 10 bits
  uint8_t usart3_baud_reload;
  uint8_t usart3_baud_restart;
  uint8_t usart3_baud_run;
  uint8_t usart3_baud_tick;
  uint8_t usart3_break_flag;
  uint8_t usart3_char_code;  // 3 bits
  uint8_t usart3_char_size;  // 3 bits
  uint8_t usart3_clk_en_latch;
  uint8_t usart3_clk_idle_d1;
  uint8_t usart3_clk_idle_d2;
  uint8_t usart3_clk_keep;
  uint8_t usart3_clk_req;
  uint8_t usart3_clk_req_d;
  uint8_t usart3_clk_req_q;
  uint8_t usart3_comm_mode;  // 2 bits
  uint8_t usart3_de_mode;  // 2 bits
  uint8_t usart3_debug_ctrl_b7;
  uint8_t usart3_fifo_full;
  uint8_t usart3_fifo_rp;
  uint8_t usart3_fifo_wp;
  uint8_t usart3_frozen;
  uint8_t usart3_ir_active;
  uint8_t usart3_ir_baud_tick;
  uint8_t usart3_ir_event_in;
  uint8_t usart3_ir_fall;
  uint8_t usart3_ir_in;
  uint8_t usart3_ir_off;
  uint8_t usart3_ir_rx_bit;
  uint8_t usart3_ir_rx_filt;
  uint8_t usart3_ir_rx_filt_zero;
  uint8_t usart3_ir_rx_seen;
  uint8_t usart3_ir_rx_tick;
  uint8_t usart3_ir_rx_window;  // 4 bits
  uint8_t usart3_ir_rxd;
  uint8_t usart3_ir_tx_cnt;
  uint8_t usart3_ir_tx_cnt_zero;
  uint8_t usart3_ir_tx_step;
  uint8_t usart3_loopback;
  uint8_t usart3_multiproc;
  uint8_t usart3_open_drain;
  uint8_t usart3_parity_mode;  // 2 bits
  uint16_t usart3_pin_ctrl;  // 12 bits
  uint8_t usart3_pin_in;
  uint16_t usart3_pin_ovr;  // 12 bits
  uint32_t usart3_pin_ovr_routed;  // 24 bits
  uint8_t usart3_pin_req_a_sync;
  uint8_t usart3_pin_req_b_sync;
  uint16_t usart3_pin_word;
  uint8_t usart3_rd_baud;
  uint8_t usart3_rd_pulse;
  uint8_t usart3_rdata;
  uint8_t usart3_reg_req;
  uint8_t usart3_rs485_edge;
  uint8_t usart3_run_in_debug;
  uint8_t usart3_rx_accept;
  uint8_t usart3_rx_bit_adv;
  uint8_t usart3_rx_bit_val;
  uint8_t usart3_rx_bitcnt;  // 4 bits
  uint8_t usart3_rx_break;
  uint8_t usart3_rx_busy;
  uint8_t usart3_rx_done_flag;
  uint8_t usart3_rx_done_ie;
  uint8_t usart3_rx_edge;
  uint8_t usart3_rx_en;
  uint8_t usart3_rx_en_d1;
  uint8_t usart3_rx_en_d2;
  uint8_t usart3_rx_en_d3;
  uint8_t usart3_rx_fall;
  uint8_t usart3_rx_false_start;
  uint16_t usart3_rx_fifo[2];  // 2 x 12 bits
  uint16_t usart3_rx_fifo_out;  // 12 bits
  uint8_t usart3_rx_frame_end;
  uint8_t usart3_rx_hist;  // 2 bits
  uint8_t usart3_rx_idle;
  uint8_t usart3_rx_in;
  uint8_t usart3_rx_maj;
  uint8_t usart3_rx_major_d;
  uint8_t usart3_rx_mode;  // 2 bits
  uint8_t usart3_rx_overflow;
  uint8_t usart3_rx_par_bit;
  uint8_t usart3_rx_parity;
  uint8_t usart3_rx_parity_err;
  uint8_t usart3_rx_pending;
  uint8_t usart3_rx_phase;  // 4 bits
  uint8_t usart3_rx_phase_nxt;  // 4 bits
  uint8_t usart3_rx_pos_nxt;  // 4 bits
  uint8_t usart3_rx_pulse_len;
  uint8_t usart3_rx_read;
  uint8_t usart3_rx_sample;
  uint16_t usart3_rx_shift;  // 10 bits
  uint8_t usart3_rx_shift_en;
  uint8_t usart3_rx_start;
  uint8_t usart3_rx_start_edge;
  uint8_t usart3_rx_start_flag;
  uint8_t usart3_rx_start_ie;
  uint8_t usart3_rx_stop_d;
  uint8_t usart3_rx_stop_val;
  uint8_t usart3_rx_store;
  uint8_t usart3_rx_tick;
  uint8_t usart3_rx_valid;
  uint8_t usart3_rx_wake;
  uint16_t usart3_rx_word;  // 12 bits
  uint8_t usart3_rxd_sync;
  uint8_t usart3_rxtx_ctrl_b5;
  uint8_t usart3_sel_aux;
  uint8_t usart3_sel_baud;
  uint8_t usart3_sel_baud_hi;
  uint8_t usart3_sel_baud_lo;
  uint8_t usart3_sel_debug;
  uint8_t usart3_sel_event;
  uint8_t usart3_sel_flags;
  uint8_t usart3_sel_frame_fmt;
  uint8_t usart3_sel_irq_ctrl;
  uint8_t usart3_sel_pulse;
  uint8_t usart3_sel_rx_hi;
  uint8_t usart3_sel_rx_lo;
  uint8_t usart3_sel_rx_pulse;
  uint8_t usart3_sel_rxtx_ctrl;
  uint8_t usart3_sel_tx_hi;
  uint8_t usart3_sel_tx_lo;
  uint8_t usart3_sel_tx_pulse;
  uint8_t usart3_sleep_rx_busy;
  uint8_t usart3_sof_seen;
  uint8_t usart3_standby;
  uint8_t usart3_standby_d;
  uint8_t usart3_start_detect_en;
  uint8_t usart3_stop_bits;
  uint8_t usart3_sync_err_flag;
  uint8_t usart3_tx_active;  // registered copy of usart3_tx_on
  uint16_t usart3_tx_buf;  // 9 bits
  uint8_t usart3_tx_buf_full;
  uint8_t usart3_tx_busy;
  uint16_t usart3_tx_data;  // 9 bits
  uint8_t usart3_tx_data_full;
  uint8_t usart3_tx_div;  // 4 bits
  uint8_t usart3_tx_div_clear;
  uint8_t usart3_tx_done;
  uint8_t usart3_tx_done_flag;
  uint8_t usart3_tx_done_ie;
  uint8_t usart3_tx_edge;
  uint8_t usart3_tx_empty_flag;
  uint8_t usart3_tx_empty_ie;
  uint8_t usart3_tx_en;
  uint8_t usart3_tx_lead_in;
  uint8_t usart3_tx_load;
  uint8_t usart3_tx_on;  // transmitter busy or enabled (usart3_tx_active is its registered copy)
  uint8_t usart3_tx_parity;
  uint8_t usart3_tx_parity_start;
  uint8_t usart3_tx_pulse_len;
  uint8_t usart3_tx_release;
  uint16_t usart3_tx_shift;  // 10 bits
  uint8_t usart3_tx_shift_en;
  uint8_t usart3_tx_stage_load;
  uint8_t usart3_tx_state;  // 4 bits
  uint8_t usart3_tx_state_nxt;  // 4 bits
  uint8_t usart3_tx_tick;
  uint8_t usart3_txd_out;
  uint8_t usart3_wait_break;
  uint8_t usart3_wake_sync1;
  uint8_t usart3_wake_sync2;
  uint8_t usart3_wake_sync3;
  uint8_t usart3_xck_div;
  uint8_t usart3_xck_fall;
  uint8_t usart3_xck_master;
  uint8_t usart3_xck_out;
  uint8_t usart3_xck_out_nxt;
  uint8_t usart3_xck_pin_d;
  uint8_t usart3_xck_rise;
  uint8_t usart3_xck_slave;
  uint8_t usart3_xck_step;
  uint8_t usart3_xck_stop;
  uint64_t usart_pin_strobe_a;  // 41 bits
  uint64_t usart_pin_strobe_b;  // 41 bits
  uint64_t usart_pin_strobe_c;  // 41 bits
  uint64_t usart_pin_strobe_d;  // 41 bits
  uint64_t usart_pin_strobe_e;  // 41 bits
  uint64_t usart_pin_strobe_f;  // 41 bits
  uint8_t usart_xck_out_vec;  // 4 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t usart0_ab_bit_low;
  uint8_t usart0_ab_break;
  uint8_t usart0_ab_start;
  uint8_t usart0_main_q_a;
  uint8_t usart0_main_q_b;
  uint8_t usart0_pin_q;
  uint8_t usart0_pin_req_a;
  uint8_t usart0_pin_req_b;
  uint8_t usart0_rx_parity_en;
  uint8_t usart0_rx_shift_in;
  uint8_t usart0_rx_sync1;
  uint8_t usart0_rx_sync2;
  uint8_t usart0_wake_in;
  uint8_t usart1_ab_bit_low;
  uint8_t usart1_ab_break;
  uint8_t usart1_ab_start;
  uint8_t usart1_main_q_a;
  uint8_t usart1_main_q_b;
  uint8_t usart1_pin_q;
  uint8_t usart1_pin_req_a;
  uint8_t usart1_pin_req_b;
  uint8_t usart1_rx_parity_en;
  uint8_t usart1_rx_shift_in;
  uint8_t usart1_rx_sync1;
  uint8_t usart1_rx_sync2;
  uint8_t usart1_wake_in;
  uint8_t usart2_ab_bit_low;
  uint8_t usart2_ab_break;
  uint8_t usart2_ab_start;
  uint8_t usart2_main_q_a;
  uint8_t usart2_main_q_b;
  uint8_t usart2_pin_q;
  uint8_t usart2_pin_req_a;
  uint8_t usart2_pin_req_b;
  uint8_t usart2_rx_parity_en;
  uint8_t usart2_rx_shift_in;
  uint8_t usart2_rx_sync1;
  uint8_t usart2_rx_sync2;
  uint8_t usart2_wake_in;
  uint8_t usart3_ab_bit_low;
  uint8_t usart3_ab_break;
  uint8_t usart3_ab_start;
  uint8_t usart3_main_q_a;
  uint8_t usart3_main_q_b;
  uint8_t usart3_pin_q;
  uint8_t usart3_pin_req_a;
  uint8_t usart3_pin_req_b;
  uint8_t usart3_rx_parity_en;
  uint8_t usart3_rx_shift_in;
  uint8_t usart3_rx_sync1;
  uint8_t usart3_rx_sync2;
  uint8_t usart3_wake_in;
  uint8_t usart_evt;  // 4 bits
  uint8_t usart_wake_in;
};

}  // namespace kelto_a
