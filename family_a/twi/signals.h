// Signals of the two-wire interface (host and client).
#pragma once
#include <cstdint>

namespace kelto_a {

struct TwiSignals {
  uint8_t twi0_a_fall_sample;
  uint8_t twi0_a_fall_sync;
  uint8_t twi0_a_rise_sample;
  uint8_t twi0_accessed;
  uint8_t twi0_arb_lost_now;
  uint8_t twi0_b_fall_sample;
  uint8_t twi0_b_fall_sync;
  uint8_t twi0_b_rise_sample;
  uint8_t twi0_bus_busy_in;  // synchronised bus-busy latch: bit 0 busy, bit 1 toggles at each start
  uint8_t twi0_bus_in_a;
  uint8_t twi0_bus_in_b;
  uint8_t twi0_bus_state;  // 2 bits
  uint8_t twi0_bus_state_next;  // 2 bits
  uint8_t twi0_client_ack_act;
  uint8_t twi0_client_addr;
  uint8_t twi0_client_addr_flag;
  uint8_t twi0_client_addr_hit;
  uint8_t twi0_client_addr_hold;
  uint8_t twi0_client_addr_ie;
  uint8_t twi0_client_addr_mask;
  uint8_t twi0_client_addr_match;
  uint8_t twi0_client_ap;
  uint8_t twi0_client_bitcnt;  // 3 bits
  uint8_t twi0_client_bitcnt_next;  // 3 bits
  uint8_t twi0_client_bus_err;
  uint8_t twi0_client_bus_err_cond;
  uint8_t twi0_client_clk_hold;
  uint8_t twi0_client_cmd_b0;
  uint8_t twi0_client_cmd_b1;
  uint8_t twi0_client_collision;
  uint8_t twi0_client_ctrl;
  uint8_t twi0_client_data;
  uint8_t twi0_client_data_flag;
  uint8_t twi0_client_data_ie;
  uint8_t twi0_client_data_write;
  uint8_t twi0_client_dir;
  uint8_t twi0_client_edge_cnt;  // 4 bits
  uint8_t twi0_client_en;
  uint8_t twi0_client_ff_a;
  uint8_t twi0_client_ff_b;
  uint8_t twi0_client_ff_c;
  uint8_t twi0_client_ff_d;
  uint8_t twi0_client_ff_e;
  uint8_t twi0_client_load;
  uint8_t twi0_client_nack;
  uint8_t twi0_client_out_a;
  uint8_t twi0_client_promisc;
  uint8_t twi0_client_release;
  uint8_t twi0_client_rx_ack;
  uint8_t twi0_client_shift;
  uint8_t twi0_client_smart;
  uint8_t twi0_client_state;  // 6 bits
  uint8_t twi0_client_state_next;  // 6 bits
  uint8_t twi0_client_status;
  uint8_t twi0_client_stb_a;
  uint8_t twi0_client_stb_c;
  uint8_t twi0_client_stb_d;
  uint8_t twi0_client_stop_det;
  uint8_t twi0_client_stop_ie;
  uint8_t twi0_client_wake_delay;  // 2 bits
  uint8_t twi0_clk_en;
  uint8_t twi0_clk_req;
  uint8_t twi0_ctrl_b0;
  uint8_t twi0_dual_en;
  uint8_t twi0_dual_fast_plus;
  uint8_t twi0_dual_in_a;
  uint8_t twi0_dual_in_b;
  uint8_t twi0_dual_pins_used;
  uint8_t twi0_dual_sda_hold;  // 2 bits
  uint8_t twi0_dual_sda_hold_eff;  // 2 bits
  uint8_t twi0_fast_plus;
  uint8_t twi0_flag_a;
  uint8_t twi0_flag_b;
  uint8_t twi0_flags_a;
  uint8_t twi0_flags_b;
  uint8_t twi0_hfsm_out_a;
  uint8_t twi0_hfsm_out_b;
  uint8_t twi0_hfsm_out_c;
  uint8_t twi0_hfsm_out_d;
  uint8_t twi0_hfsm_out_e;
  uint8_t twi0_hfsm_out_f;
  uint8_t twi0_hfsm_out_g;
  uint8_t twi0_hfsm_out_h;
  uint8_t twi0_hfsm_out_i;
  uint8_t twi0_hfsm_out_j;
  uint8_t twi0_hfsm_out_k;
  uint8_t twi0_hfsm_out_l;
  uint8_t twi0_hfsm_out_m;
  uint8_t twi0_hfsm_out_n;
  uint8_t twi0_hfsm_out_o;
  uint8_t twi0_hfsm_out_p;
  uint8_t twi0_hfsm_out_q;
  uint8_t twi0_host_ack_act;
  uint8_t twi0_host_active;
  uint8_t twi0_host_addr;
  uint8_t twi0_host_arb_lost;
  uint8_t twi0_host_baud;
  uint8_t twi0_host_bitcnt;  // 3 bits
  uint8_t twi0_host_bus_err;
  uint8_t twi0_host_bus_err_cond;
  uint8_t twi0_host_clk_hold;
  uint8_t twi0_host_cmd;
  uint8_t twi0_host_command;  // 2 bits
  uint8_t twi0_host_ctrl;
  uint8_t twi0_host_data;
  uint8_t twi0_host_data_read;
  uint8_t twi0_host_disable;
  uint8_t twi0_host_edge_cnt;  // 4 bits
  uint8_t twi0_host_en;
  uint8_t twi0_host_flush;
  uint8_t twi0_host_quick;
  uint8_t twi0_host_read_flag;
  uint8_t twi0_host_read_ie;
  uint8_t twi0_host_rw;
  uint8_t twi0_host_rx_ack;
  uint8_t twi0_host_scl_out;
  uint8_t twi0_host_sda_d;
  uint8_t twi0_host_sda_next;  // host data-line output before its register twi0_host_sda_out (1 = released)
  uint8_t twi0_host_sda_out;  // registered host data-line output
  uint8_t twi0_host_smart;
  uint8_t twi0_host_state;  // 5 bits
  uint8_t twi0_host_state_next;  // 5 bits
  uint8_t twi0_host_status;
  uint8_t twi0_host_tick_cnt;  // 2 bits
  uint8_t twi0_host_timeout;  // 2 bits
  uint8_t twi0_host_write_flag;
  uint8_t twi0_host_write_ie;
  uint8_t twi0_idle_cnt;  // 5 bits
  uint8_t twi0_idle_timeout;
  uint8_t twi0_input_copy;
  uint8_t twi0_line_a_out;
  uint8_t twi0_line_b_out;
  uint8_t twi0_line_sel;
  uint8_t twi0_pins_alt;
  uint8_t twi0_pins_default;
  uint8_t twi0_pins_en;
  uint8_t twi0_pins_used;
  uint8_t twi0_pins_used_alt_q2;  // 2 bits
  uint8_t twi0_pins_used_q2;  // 2 bits
  uint8_t twi0_rdata;
  uint8_t twi0_reg_f;
  uint8_t twi0_rst_latch_a;
  uint8_t twi0_rst_latch_b;
  uint8_t twi0_rst_sel;
  uint8_t twi0_rst_term_a;
  uint8_t twi0_rst_term_b;
  uint8_t twi0_run_in_debug;
  uint8_t twi0_scl_cnt;
  uint8_t twi0_scl_fall;
  uint8_t twi0_scl_high_end;
  uint8_t twi0_scl_in;
  uint8_t twi0_scl_phase;  // 2 bits
  uint8_t twi0_scl_release;
  uint8_t twi0_scl_rise;
  uint8_t twi0_scl_tick;
  uint8_t twi0_sda_hold;  // 2 bits
  uint8_t twi0_sda_hold_eff;  // 2 bits
  uint8_t twi0_sda_in;
  uint8_t twi0_sda_in_q;
  uint8_t twi0_sda_setup;
  uint8_t twi0_sda_setup_eff;
  uint8_t twi0_sel_client_cmd;
  uint8_t twi0_sel_client_data;
  uint8_t twi0_sel_client_status;
  uint8_t twi0_sel_ctrl;
  uint8_t twi0_sel_host_addr;
  uint8_t twi0_sel_host_data;
  uint8_t twi0_sel_host_status;
  uint8_t twi0_sleep;
  uint8_t twi0_start_det;
  uint8_t twi0_start_req;
  uint8_t twi0_start_tick_done;
  uint8_t twi0_stop_det;
  uint16_t twi0_vec_a;  // 10 bits
  uint16_t twi0_vec_b;  // 10 bits
  uint8_t twi0_wake_delay;  // 2 bits
  uint8_t twi0_wake_delayed;
  uint8_t twi0_wire_a;
  uint8_t twi0_wire_f;
  uint8_t twi0_wire_g;

  // The main block's registers that no register of the map shows: the first synchroniser stages
  // of the host pins' lines and bus-busy latch, the previous values the edge detectors compare,
  // the three reset-term flops.
  uint8_t twi0_scl_meta;
  uint8_t twi0_sda_meta;
  uint8_t twi0_busy_meta;
  uint8_t twi0_scl_prev;
  uint8_t twi0_busy_prev;
  uint8_t twi0_release_prev;
  uint8_t twi0_active_prev;
  uint8_t twi0_bus_err_prev;
  uint8_t twi0_client_bus_err_prev;
  uint8_t twi0_rst_term_a_q;  // clears the client's address-event flop
  uint8_t twi0_rst_term_b_q;  // sets the client's start flop
  uint8_t twi0_rst_term_c;
  // Bus-busy latches of the host pins and of the client pins: set by a start condition (data
  // falling while the clock line is high), cleared by a stop (data rising while it is high).
  uint8_t twi0_bus_busy;  // bit 0 busy, bit 1 toggles at each start condition
  uint8_t twi0_client_busy;  // the same on the client pins
  // The client pins' start flop: set by a start condition on them, cleared at the client's next
  // clock fall (the client's reset request in dual mode); its set term, 1 where the last run of the
  // pins' condition logic found a start (the flop's block takes it, pass.cpp); the pins' lines as the
  // last pass left them (bit 0 the clock, bit 1 the data), against which the conditions are found.
  uint8_t twi0_dual_start_ff;
  uint8_t twi0_dual_start_set;
  uint8_t twi0_dual_lines_prev;
  // The client pins' synchronisers (clock line and bus-busy latch, two stages each) and the values
  // their edge detectors compare; the start and stop conditions they show, and the client pins'
  // bus-error condition's previous value is twi0_client_bus_err_prev.
  uint8_t twi0_client_scl_meta;
  uint8_t twi0_client_scl_in;
  uint8_t twi0_client_scl_prev;
  uint8_t twi0_client_busy_meta;
  uint8_t twi0_client_busy_in;
  uint8_t twi0_client_busy_prev;
  uint8_t twi0_dual_start_det;
  uint8_t twi0_dual_stop_det;
  // Idle marker: bit k set while the k-th group of the pass's calls last ran on a disabled
  // interface and nothing of the interface has moved since (family_a/twi/logic.cpp).
  uint8_t twi0_idle_mark;
  // The interface's routed line inputs (a the clock line, b the data line) and the client's pair.
  uint8_t twi0_line_a;
  uint8_t twi0_line_b;
  uint8_t twi0_client_scl;
  uint8_t twi0_client_sda;
  // The client's bus-clocked events (bit 0 address matched, 1 byte received, 2 byte sent, 3 start,
  // 4 stop, 5 not-acknowledge received) through their two synchroniser stages, and the previous
  // synchronised value, whose rising bits are the events of a main-clock edge.
  uint8_t twi0_client_evt;
  uint8_t twi0_client_evt_next;  // the bits that toggle at the client's next bit-clock edge
  uint8_t twi0_client_evt_meta;
  uint8_t twi0_client_evt_sync;
  uint8_t twi0_client_evt_prev;
  // The client's clock-line release (0 while it holds the clock low) and the lines' wired levels.
  uint8_t twi0_client_scl_release;
  // The client's registered data-line output on its own pins (dual mode; 1 = released): it takes
  // the client's output at each main-clock edge while the client pins' SDA hold line is clear, as
  // the host's registered output does on the host pins; reset value 1.
  uint8_t twi0_client_sda_out;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t twi0_bit_clk;
  uint8_t twi0_bus_en;
  uint8_t twi0_client_aux;
  uint8_t twi0_client_clear;
  uint8_t twi0_client_clk_term;
  uint8_t twi0_client_cond_a;
  uint8_t twi0_client_cond_c;
  uint8_t twi0_client_ff_b_next;
  uint8_t twi0_client_ff_c_next;
  uint8_t twi0_client_ff_d_next;
  uint8_t twi0_client_go;
  uint8_t twi0_client_line;
  uint8_t twi0_client_load_next;
  uint8_t twi0_client_rx_addr;
  uint8_t twi0_client_shift_in;
  uint8_t twi0_client_stb_a_src;
  uint8_t twi0_client_stb_d_src;
  uint8_t twi0_client_word_b;
  uint8_t twi0_ctl_a;
  uint8_t twi0_ctl_b;
  uint8_t twi0_hfsm_in_a;
  uint8_t twi0_hfsm_in_b;
  uint8_t twi0_hfsm_in_c;
  uint8_t twi0_hfsm_in_d;
  uint8_t twi0_hfsm_in_e;
  uint8_t twi0_hfsm_in_f;
  uint8_t twi0_hfsm_in_g;
  uint8_t twi0_hfsm_in_h;
  uint8_t twi0_hfsm_in_i;
  uint8_t twi0_hfsm_in_j;
  uint8_t twi0_hfsm_in_l;
  uint8_t twi0_hfsm_in_m;
  uint8_t twi0_hfsm_in_n;
  uint8_t twi0_hfsm_in_o;
  uint8_t twi0_host_mode_r;
  uint8_t twi0_reg_a;  // at least 5 bits used
  uint8_t twi0_reg_b;  // at least 2 bits used
  uint8_t twi0_reg_c;
  uint8_t twi0_reg_d;
  uint8_t twi0_reg_e;
  uint8_t twi0_rst_req_a;
  uint8_t twi0_rst_req_b;
  uint8_t twi0_rst_req_c;
  uint8_t twi0_rst_req_d;
  uint8_t twi0_rst_req_e;
  uint8_t twi0_rst_req_f;
  uint8_t twi0_rst_req_g;
  uint8_t twi0_start_scl_sample;
};

}  // namespace kelto_a
