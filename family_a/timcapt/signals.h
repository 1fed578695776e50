// Signals of the four 16-bit capture timers.
#pragma once
#include <cstdint>

namespace kelto_a {

struct TimcaptSignals {
  uint8_t timcapt0_async;
  uint8_t timcapt0_async_clr;
  uint8_t timcapt0_async_ev;
  uint8_t timcapt0_async_q;
  uint8_t timcapt0_cap_edge_a;
  uint8_t timcapt0_cap_edge_b;
  uint16_t timcapt0_capt_cmp;
  uint8_t timcapt0_capt_ev_en;
  uint8_t timcapt0_capture;
  uint8_t timcapt0_ccmp_hi_wr;
  uint8_t timcapt0_ccmp_lo_wr;
  uint8_t timcapt0_ccmp_rd;
  uint8_t timcapt0_clear;
  uint8_t timcapt0_clk_sel;  // 2 bits
  uint16_t timcapt0_count;
  uint8_t timcapt0_count_en;
  uint8_t timcapt0_count_en_q;
  uint8_t timcapt0_count_en_q2;
  uint8_t timcapt0_count_hi_wr;
  uint16_t timcapt0_count_inc;
  uint8_t timcapt0_count_lo_wr;
  uint8_t timcapt0_div2;
  uint8_t timcapt0_enable;
  uint8_t timcapt0_ev_act;
  uint8_t timcapt0_ev_catch_a;
  uint8_t timcapt0_ev_catch_b;
  uint8_t timcapt0_ev_edge;
  uint8_t timcapt0_ev_opp;
  uint8_t timcapt0_ev_out;
  uint8_t timcapt0_ev_sync1;
  uint8_t timcapt0_ev_sync2;
  uint8_t timcapt0_fall;
  uint8_t timcapt0_fall_pend;
  uint8_t timcapt0_filt_next;  // 3 bits
  uint8_t timcapt0_filt_state;  // 3 bits
  uint8_t timcapt0_filter;
  uint8_t timcapt0_flag_req;
  uint8_t timcapt0_flag_set;
  uint8_t timcapt0_flag_set_q;
  uint8_t timcapt0_flag_wr;
  uint8_t timcapt0_frozen;
  uint8_t timcapt0_hi_byte;
  uint8_t timcapt0_in_meta;
  uint8_t timcapt0_in_sync;
  uint8_t timcapt0_irq;
  uint8_t timcapt0_irq_en;
  uint8_t timcapt0_irq_flag;
  uint8_t timcapt0_lo_sel;
  uint8_t timcapt0_main_sync;
  uint8_t timcapt0_meas_rearm;
  uint8_t timcapt0_meas_state;
  uint8_t timcapt0_mode;  // 3 bits
  uint8_t timcapt0_out;
  uint8_t timcapt0_out_alt;
  uint8_t timcapt0_out_dflt;
  uint8_t timcapt0_out_en;
  uint8_t timcapt0_out_init;
  uint8_t timcapt0_out_pin_a;  // pin enable of the timer output, also called timcapt0_oe_pin
  uint8_t timcapt0_out_pin_b;  // alternate-pin enable of the timer output, also called timcapt0_oe_alt_pin
  uint8_t timcapt0_period_done;
  uint8_t timcapt0_pw_done;
  uint8_t timcapt0_pwm_clr;
  uint8_t timcapt0_pwm_out;
  uint8_t timcapt0_pwm_set;
  uint8_t timcapt0_reg_req;
  uint8_t timcapt0_rise;
  uint8_t timcapt0_rise_pend;
  uint8_t timcapt0_route_alt;
  uint8_t timcapt0_run_in_debug;
  uint8_t timcapt0_run_ok;
  uint8_t timcapt0_run_stdby;
  uint8_t timcapt0_running;
  uint8_t timcapt0_sync_upd;
  uint8_t timcapt0_temp;
  uint8_t timcapt0_temp_wr;
  uint8_t timcapt0_tick;
  uint8_t timcapt1_async;
  uint8_t timcapt1_async_clr;
  uint8_t timcapt1_async_ev;
  uint8_t timcapt1_async_q;
  uint8_t timcapt1_cap_edge_a;
  uint8_t timcapt1_cap_edge_b;
  uint16_t timcapt1_capt_cmp;
  uint8_t timcapt1_capt_ev_en;
  uint8_t timcapt1_capture;
  uint8_t timcapt1_ccmp_hi_wr;
  uint8_t timcapt1_ccmp_lo_wr;
  uint8_t timcapt1_ccmp_rd;
  uint8_t timcapt1_clear;
  uint8_t timcapt1_clk_sel;  // 2 bits
  uint16_t timcapt1_count;
  uint8_t timcapt1_count_en;
  uint8_t timcapt1_count_en_q;
  uint8_t timcapt1_count_en_q2;
  uint8_t timcapt1_count_hi_wr;
  uint16_t timcapt1_count_inc;
  uint8_t timcapt1_count_lo_wr;
  uint8_t timcapt1_div2;
  uint8_t timcapt1_enable;
  uint8_t timcapt1_ev_act;
  uint8_t timcapt1_ev_catch_a;
  uint8_t timcapt1_ev_catch_b;
  uint8_t timcapt1_ev_edge;
  uint8_t timcapt1_ev_opp;
  uint8_t timcapt1_ev_out;
  uint8_t timcapt1_ev_sync1;
  uint8_t timcapt1_ev_sync2;
  uint8_t timcapt1_fall;
  uint8_t timcapt1_fall_pend;
  uint8_t timcapt1_filt_next;  // 3 bits
  uint8_t timcapt1_filt_state;  // 3 bits
  uint8_t timcapt1_filter;
  uint8_t timcapt1_flag_req;
  uint8_t timcapt1_flag_set;
  uint8_t timcapt1_flag_set_q;
  uint8_t timcapt1_flag_wr;
  uint8_t timcapt1_frozen;
  uint8_t timcapt1_hi_byte;
  uint8_t timcapt1_in_meta;
  uint8_t timcapt1_in_sync;
  uint8_t timcapt1_irq;
  uint8_t timcapt1_irq_en;
  uint8_t timcapt1_irq_flag;
  uint8_t timcapt1_lo_sel;
  uint8_t timcapt1_main_sync;
  uint8_t timcapt1_meas_rearm;
  uint8_t timcapt1_meas_state;
  uint8_t timcapt1_mode;  // 3 bits
  uint8_t timcapt1_out;
  uint8_t timcapt1_out_alt;
  uint8_t timcapt1_out_dflt;
  uint8_t timcapt1_out_en;
  uint8_t timcapt1_out_init;
  uint8_t timcapt1_out_pin_a;  // pin enable of the timer output, also called timcapt1_oe_pin
  uint8_t timcapt1_out_pin_b;  // alternate-pin enable of the timer output, also called timcapt1_oe_alt_pin
  uint8_t timcapt1_period_done;
  uint8_t timcapt1_pw_done;
  uint8_t timcapt1_pwm_clr;
  uint8_t timcapt1_pwm_out;
  uint8_t timcapt1_pwm_set;
  uint8_t timcapt1_reg_req;
  uint8_t timcapt1_rise;
  uint8_t timcapt1_rise_pend;
  uint8_t timcapt1_route_alt;
  uint8_t timcapt1_run_in_debug;
  uint8_t timcapt1_run_ok;
  uint8_t timcapt1_run_stdby;
  uint8_t timcapt1_running;
  uint8_t timcapt1_sync_upd;
  uint8_t timcapt1_temp;
  uint8_t timcapt1_temp_wr;
  uint8_t timcapt1_tick;
  uint8_t timcapt2_async;
  uint8_t timcapt2_async_clr;
  uint8_t timcapt2_async_ev;
  uint8_t timcapt2_async_q;
  uint8_t timcapt2_cap_edge_a;
  uint8_t timcapt2_cap_edge_b;
  uint16_t timcapt2_capt_cmp;
  uint8_t timcapt2_capt_ev_en;
  uint8_t timcapt2_capture;
  uint8_t timcapt2_ccmp_hi_wr;
  uint8_t timcapt2_ccmp_lo_wr;
  uint8_t timcapt2_ccmp_rd;
  uint8_t timcapt2_clear;
  uint8_t timcapt2_clk_sel;  // 2 bits
  uint16_t timcapt2_count;
  uint8_t timcapt2_count_en;
  uint8_t timcapt2_count_en_q;
  uint8_t timcapt2_count_en_q2;
  uint8_t timcapt2_count_hi_wr;
  uint16_t timcapt2_count_inc;
  uint8_t timcapt2_count_lo_wr;
  uint8_t timcapt2_div2;
  uint8_t timcapt2_enable;
  uint8_t timcapt2_ev_act;
  uint8_t timcapt2_ev_catch_a;
  uint8_t timcapt2_ev_catch_b;
  uint8_t timcapt2_ev_edge;
  uint8_t timcapt2_ev_opp;
  uint8_t timcapt2_ev_out;
  uint8_t timcapt2_ev_sync1;
  uint8_t timcapt2_ev_sync2;
  uint8_t timcapt2_fall;
  uint8_t timcapt2_fall_pend;
  uint8_t timcapt2_filt_next;  // 3 bits
  uint8_t timcapt2_filt_state;  // 3 bits
  uint8_t timcapt2_filter;
  uint8_t timcapt2_flag_req;
  uint8_t timcapt2_flag_set;
  uint8_t timcapt2_flag_set_q;
  uint8_t timcapt2_flag_wr;
  uint8_t timcapt2_frozen;
  uint8_t timcapt2_hi_byte;
  uint8_t timcapt2_in_meta;
  uint8_t timcapt2_in_sync;
  uint8_t timcapt2_irq;
  uint8_t timcapt2_irq_en;
  uint8_t timcapt2_irq_flag;
  uint8_t timcapt2_lo_sel;
  uint8_t timcapt2_main_sync;
  uint8_t timcapt2_meas_rearm;
  uint8_t timcapt2_meas_state;
  uint8_t timcapt2_mode;  // 3 bits
  uint8_t timcapt2_out;
  uint8_t timcapt2_out_alt;
  uint8_t timcapt2_out_dflt;
  uint8_t timcapt2_out_en;
  uint8_t timcapt2_out_init;
  uint8_t timcapt2_out_pin_a;  // pin enable of the timer output, also called timcapt2_oe_pin
  uint8_t timcapt2_out_pin_b;  // alternate-pin enable of the timer output, also called timcapt2_oe_alt_pin
  uint8_t timcapt2_period_done;
  uint8_t timcapt2_pw_done;
  uint8_t timcapt2_pwm_clr;
  uint8_t timcapt2_pwm_out;
  uint8_t timcapt2_pwm_set;
  uint8_t timcapt2_reg_req;
  uint8_t timcapt2_rise;
  uint8_t timcapt2_rise_pend;
  uint8_t timcapt2_route_alt;
  uint8_t timcapt2_run_in_debug;
  uint8_t timcapt2_run_ok;
  uint8_t timcapt2_run_stdby;
  uint8_t timcapt2_running;
  uint8_t timcapt2_sync_upd;
  uint8_t timcapt2_temp;
  uint8_t timcapt2_temp_wr;
  uint8_t timcapt2_tick;
  uint8_t timcapt3_async;
  uint8_t timcapt3_async_clr;
  uint8_t timcapt3_async_ev;
  uint8_t timcapt3_async_q;
  uint8_t timcapt3_cap_edge_a;
  uint8_t timcapt3_cap_edge_b;
  uint16_t timcapt3_capt_cmp;
  uint8_t timcapt3_capt_ev_en;
  uint8_t timcapt3_capture;
  uint8_t timcapt3_ccmp_hi_wr;
  uint8_t timcapt3_ccmp_lo_wr;
  uint8_t timcapt3_ccmp_rd;
  uint8_t timcapt3_clear;
  uint8_t timcapt3_clk_sel;  // 2 bits
  uint16_t timcapt3_count;
  uint8_t timcapt3_count_en;
  uint8_t timcapt3_count_en_q;
  uint8_t timcapt3_count_en_q2;
  uint8_t timcapt3_count_hi_wr;
  uint16_t timcapt3_count_inc;
  uint8_t timcapt3_count_lo_wr;
  uint8_t timcapt3_div2;
  uint8_t timcapt3_enable;
  uint8_t timcapt3_ev_act;
  uint8_t timcapt3_ev_catch_a;
  uint8_t timcapt3_ev_catch_b;
  uint8_t timcapt3_ev_edge;
  uint8_t timcapt3_ev_opp;
  uint8_t timcapt3_ev_out;
  uint8_t timcapt3_ev_sync1;
  uint8_t timcapt3_ev_sync2;
  uint8_t timcapt3_fall;
  uint8_t timcapt3_fall_pend;
  uint8_t timcapt3_filt_next;  // 3 bits
  uint8_t timcapt3_filt_state;  // 3 bits
  uint8_t timcapt3_filter;
  uint8_t timcapt3_flag_req;
  uint8_t timcapt3_flag_set;
  uint8_t timcapt3_flag_set_q;
  uint8_t timcapt3_flag_wr;
  uint8_t timcapt3_frozen;
  uint8_t timcapt3_hi_byte;
  uint8_t timcapt3_in_meta;
  uint8_t timcapt3_in_sync;
  uint8_t timcapt3_irq;
  uint8_t timcapt3_irq_en;
  uint8_t timcapt3_irq_flag;
  uint8_t timcapt3_lo_sel;
  uint8_t timcapt3_main_sync;
  uint8_t timcapt3_meas_rearm;
  uint8_t timcapt3_meas_state;
  uint8_t timcapt3_mode;  // 3 bits
  uint8_t timcapt3_out;
  uint8_t timcapt3_out_en;
  uint8_t timcapt3_out_init;
  uint8_t timcapt3_out_pin_a;  // pin enable of the timer output, also called timcapt3_oe_pin
  uint8_t timcapt3_out_pin_b;  // alternate-pin enable of the timer output, also called timcapt3_oe_alt_pin
  uint8_t timcapt3_period_done;
  uint8_t timcapt3_pw_done;
  uint8_t timcapt3_pwm_clr;
  uint8_t timcapt3_pwm_out;
  uint8_t timcapt3_pwm_set;
  uint8_t timcapt3_reg_req;
  uint8_t timcapt3_rise;
  uint8_t timcapt3_rise_pend;
  uint8_t timcapt3_run_in_debug;
  uint8_t timcapt3_run_ok;
  uint8_t timcapt3_run_stdby;
  uint8_t timcapt3_running;
  uint8_t timcapt3_sync_upd;
  uint8_t timcapt3_temp;
  uint8_t timcapt3_temp_wr;
  uint8_t timcapt3_tick;
  uint8_t timcapt_out_levels;  // 4 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t i_timcapt0__DOT__i_tim16capture_sync_filter__DOT__next_state;  // 3 bits
  uint8_t i_timcapt1__DOT__i_tim16capture_sync_filter__DOT__next_state;  // 3 bits
  uint8_t i_timcapt2__DOT__i_tim16capture_sync_filter__DOT__next_state;  // 3 bits
  uint8_t i_timcapt3__DOT__i_tim16capture_sync_filter__DOT__next_state;  // 3 bits
  uint8_t timcapt0_edge_det_a;
  uint8_t timcapt0_edge_det_b;
  uint8_t timcapt0_main_req;
  uint8_t timcapt0_rdata;
  uint8_t timcapt1_edge_det_a;
  uint8_t timcapt1_edge_det_b;
  uint8_t timcapt1_main_req;
  uint8_t timcapt1_rdata;
  uint8_t timcapt2_edge_det_a;
  uint8_t timcapt2_edge_det_b;
  uint8_t timcapt2_main_req;
  uint8_t timcapt2_rdata;
  uint8_t timcapt3_edge_det_a;
  uint8_t timcapt3_edge_det_b;
  uint8_t timcapt3_main_req;
  uint8_t timcapt3_rdata;
  uint8_t timcapt_evt;  // 4 bits
};

}  // namespace kelto_a
