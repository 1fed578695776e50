// Signals of the four serial ports.
#pragma once
#include <cstdint>

namespace kelto_a {

// One serial port. The store holds the four ports as usart[0] to usart[3], all with the same signals.
struct Usart {
  uint8_t ab_active;
  uint8_t ab_armed;
  uint8_t ab_break_hold;
  uint8_t ab_break_seen;
  uint8_t ab_cnt_clr;
  uint8_t ab_cnt_en;
  uint8_t ab_complete;
  uint32_t ab_count;  // 17 bits
  uint8_t ab_count_carry;
  uint8_t ab_count_en;
  uint8_t ab_count_ovf;
  uint8_t ab_edge_ticks;  // 6 bits
  uint8_t ab_en;
  uint8_t ab_err_set;
  uint8_t ab_ge_low;
  uint8_t ab_in_window;
  uint8_t ab_le_high;
  uint8_t ab_line_ok;
  uint8_t ab_load_baud;
  uint8_t ab_low_timing;
  uint8_t ab_low_timing_d;
  uint8_t ab_mid;
  uint8_t ab_restart;
  uint8_t ab_start_d;
  uint8_t ab_state;  // 4 bits
  uint8_t ab_state_nxt;  // 4 bits
  uint8_t ab_sync_active;
  uint8_t ab_sync_done;
  uint8_t ab_tail;
  uint16_t ab_timer;  // 15 bits
  uint8_t ab_wait;
  uint8_t ab_wake;
  uint8_t ab_window_err;
  uint8_t active;
  uint8_t async_rx;
  uint8_t autobaud_err_ie;
  uint8_t aux_ctrl;
  uint8_t baud_carry;
  uint16_t baud_cnt;  // 10 bits
  uint8_t baud_cnt_zero;
  uint8_t baud_div_hi;
  uint8_t baud_div_lo;
  uint8_t baud_frac;  // 6 bits
  uint8_t baud_frac_acc;  // 7 bits
  uint8_t baud_frac_step;
  uint16_t baud_int;  // 10 bits
  uint8_t baud_reload;
  uint8_t baud_restart;
  uint8_t baud_run;
  uint8_t baud_tick;
  uint8_t break_flag;
  uint8_t char_code;  // 3 bits
  uint8_t char_size;  // 3 bits
  uint8_t clk_en_latch;
  uint8_t clk_keep;
  uint8_t clk_req;
  uint8_t clk_req_d;
  uint8_t clk_req_q;
  uint8_t comm_mode;  // 2 bits
  uint8_t de_mode;  // 2 bits
  uint8_t debug_ctrl_b7;
  uint8_t fifo_full;
  uint8_t fifo_rp;
  uint8_t fifo_wp;
  uint8_t frozen;
  uint8_t ir_active;
  uint8_t ir_baud_tick;
  uint8_t ir_event_in;
  uint8_t ir_fall;
  uint8_t ir_in;
  uint8_t ir_off;
  uint8_t ir_rx_bit;
  uint8_t ir_rx_filt;
  uint8_t ir_rx_filt_zero;
  uint8_t ir_rx_seen;
  uint8_t ir_rx_tick;
  uint8_t ir_rx_window;  // 4 bits
  uint8_t ir_rxd;
  uint8_t ir_tx_cnt;
  uint8_t ir_tx_cnt_zero;
  uint8_t ir_tx_step;
  uint8_t loopback;
  uint8_t multiproc;
  uint8_t open_drain;
  uint8_t parity_mode;  // 2 bits
  uint8_t pin_in;
  uint16_t pin_ovr;  // 12 bits
  uint32_t pin_ovr_routed;  // 24 bits
  uint8_t pin_req_a_sync;
  uint8_t pin_req_b_sync;
  uint16_t pin_word;
  uint8_t rd_baud;
  uint8_t rd_pulse;
  uint8_t rdata;
  uint8_t reg_req;
  uint8_t rs485_edge;
  uint8_t run_in_debug;
  uint8_t rx_accept;
  uint8_t rx_bit_adv;
  uint8_t rx_bit_val;
  uint8_t rx_bitcnt;  // 4 bits
  uint8_t rx_break;
  uint8_t rx_busy;
  uint8_t rx_done_flag;
  uint8_t rx_done_ie;
  uint8_t rx_edge;
  uint8_t rx_en;
  uint8_t rx_en_d1;
  uint8_t rx_en_d2;
  uint8_t rx_en_d3;
  uint8_t rx_fall;
  uint8_t rx_false_start;
  uint16_t rx_fifo[2];  // 2 x 12 bits
  uint16_t rx_fifo_out;  // 12 bits
  uint8_t rx_frame_end;
  uint8_t rx_hist;  // 2 bits
  uint8_t rx_idle;
  uint8_t rx_in;
  uint8_t rx_maj;
  uint8_t rx_major_d;
  uint8_t rx_mode;  // 2 bits
  uint8_t rx_overflow;
  uint8_t rx_par_bit;
  uint8_t rx_parity;
  uint8_t rx_parity_err;
  uint8_t rx_pending;
  uint8_t rx_phase;  // 4 bits
  uint8_t rx_phase_nxt;  // 4 bits
  uint8_t rx_pos_nxt;  // 4 bits
  uint8_t rx_pulse_len;
  uint8_t rx_read;
  uint8_t rx_sample;
  uint16_t rx_shift;  // 10 bits
  uint8_t rx_shift_en;
  uint8_t rx_start;
  uint8_t rx_start_edge;
  uint8_t rx_start_flag;
  uint8_t rx_start_ie;
  uint8_t rx_stop_d;
  uint8_t rx_stop_val;
  uint8_t rx_store;
  uint8_t rx_tick;
  uint8_t rx_valid;
  uint8_t rx_wake;
  uint16_t rx_word;  // 12 bits
  uint8_t rxd_sync;
  uint8_t rxtx_ctrl_b5;
  uint8_t sel_aux;
  uint8_t sel_baud;
  uint8_t sel_baud_hi;
  uint8_t sel_baud_lo;
  uint8_t sel_debug;
  uint8_t sel_event;
  uint8_t sel_flags;
  uint8_t sel_frame_fmt;
  uint8_t sel_irq_ctrl;
  uint8_t sel_pulse;
  uint8_t sel_rx_hi;
  uint8_t sel_rx_lo;
  uint8_t sel_rx_pulse;
  uint8_t sel_rxtx_ctrl;
  uint8_t sel_tx_hi;
  uint8_t sel_tx_lo;
  uint8_t sel_tx_pulse;
  uint8_t sleep_rx_busy;
  uint8_t sof_seen;
  uint8_t standby_d;
  uint8_t start_detect_en;
  uint8_t stop_bits;
  uint8_t sync_err_flag;
  uint8_t tx_active;  // registered copy of tx_on
  uint16_t tx_buf;  // 9 bits
  uint8_t tx_buf_full;
  uint8_t tx_busy;
  uint16_t tx_data;  // 9 bits
  uint8_t tx_data_full;
  uint8_t tx_div;  // 4 bits
  uint8_t tx_div_clear;
  uint8_t tx_done;
  uint8_t tx_done_flag;
  uint8_t tx_done_ie;
  uint8_t tx_edge;
  uint8_t tx_empty_flag;
  uint8_t tx_empty_ie;
  uint8_t tx_en;
  uint8_t tx_lead_in;
  uint8_t tx_load;
  uint8_t tx_on;  // transmitter busy or enabled (tx_active is its registered copy)
  uint8_t tx_parity;
  uint8_t tx_parity_start;
  uint8_t tx_pulse_len;
  uint8_t tx_release;
  uint16_t tx_shift;  // 10 bits
  uint8_t tx_shift_en;
  uint8_t tx_stage_load;
  uint8_t tx_state;  // 4 bits
  uint8_t tx_state_nxt;  // 4 bits
  uint8_t tx_tick;
  uint8_t txd_out;
  uint8_t wait_break;
  uint8_t wake_sync1;
  uint8_t wake_sync2;
  uint8_t wake_sync3;
  uint8_t xck_div;
  uint8_t xck_fall;
  uint8_t xck_master;
  uint8_t xck_out;
  uint8_t xck_out_nxt;
  uint8_t xck_pin_d;
  uint8_t xck_rise;
  uint8_t xck_slave;
  uint8_t xck_step;
  uint8_t xck_stop;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t rx_sync1;
  uint8_t rx_sync2;
};

struct UsartSignals {
  uint8_t i_usart0__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart0__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart1__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart1__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart2__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart2__DOT__wdsize_low;  // 6 bits
  uint8_t i_usart3__DOT__wdsize_high;  // 6 bits
  uint8_t i_usart3__DOT__wdsize_low;  // 6 bits
  Usart usart[4];
  uint64_t usart_pin_strobe_a;  // 41 bits
  uint64_t usart_pin_strobe_b;  // 41 bits
  uint64_t usart_pin_strobe_c;  // 41 bits
  uint64_t usart_pin_strobe_d;  // 41 bits
  uint64_t usart_pin_strobe_e;  // 41 bits
  uint64_t usart_pin_strobe_f;  // 41 bits
  uint8_t usart_xck_out_vec;  // 4 bits
  // Not a signal: the ports' debug, standby and busy terms stand as their last run left them for the
  // sleep state and debug halt it holds (0: run them again). See usart_port_terms.
  uint8_t usart_terms_mark;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t usart_wake_in;
};

}  // namespace kelto_a
