// Signals of the four 16-bit capture timers.
#pragma once
#include <cstdint>

namespace kelto_a {

// One capture timer. The store holds the four timers as timcapt[0] to timcapt[3], with one set of
// signals for all: timer 3 has no out_alt, out_dflt or route_alt (its alternate pin follows the
// route register directly), so those stay 0 in timcapt[3].
struct Timcapt {
  uint8_t async;
  uint8_t async_clr;
  uint8_t async_ev;
  uint8_t cap_edge_a;
  uint8_t cap_edge_b;
  uint16_t capt_cmp;
  uint8_t capt_ev_en;
  uint8_t capture;
  uint8_t ccmp_hi_wr;
  uint8_t ccmp_lo_wr;
  uint8_t ccmp_rd;
  uint8_t clear;
  uint8_t clk_sel;  // 2 bits
  uint16_t count;
  uint8_t count_en;
  uint8_t count_en_q;
  uint8_t count_en_q2;
  uint8_t count_hi_wr;
  uint8_t count_lo_wr;
  uint8_t div2;
  uint8_t enable;
  uint8_t ev_catch_a;
  uint8_t ev_catch_b;
  uint8_t ev_edge;
  uint8_t ev_out;
  uint8_t ev_sync1;
  uint8_t ev_sync2;
  uint8_t fall;
  uint8_t fall_pend;
  uint8_t filt_next;  // 3 bits
  uint8_t filt_state;  // 3 bits
  uint8_t filter;
  uint8_t flag_req;
  uint8_t flag_set;
  uint8_t flag_wr;
  uint8_t frozen;
  uint8_t hi_byte;
  uint8_t irq;
  uint8_t irq_en;
  uint8_t irq_flag;
  uint8_t lo_sel;
  uint8_t main_sync;  // flag_set at the last main-clock edge
  uint8_t meas_rearm;
  uint8_t meas_state;
  uint8_t mode;  // 3 bits
  uint8_t out;
  uint8_t out_alt;
  uint8_t out_dflt;
  uint8_t out_en;
  uint8_t out_init;
  uint8_t out_pin_a;  // pin enable of the timer output, also called oe_pin
  uint8_t out_pin_b;  // alternate-pin enable of the timer output, also called oe_alt_pin
  uint8_t period_done;
  uint8_t pw_done;
  uint8_t pwm_clr;
  uint8_t pwm_out;
  uint8_t pwm_set;
  uint8_t reg_req;
  uint8_t rise;
  uint8_t rise_pend;
  uint8_t route_alt;
  uint8_t run_in_debug;
  uint8_t run_ok;
  uint8_t run_stdby;
  uint8_t running;
  uint8_t sync_upd;
  uint8_t temp;
  uint8_t temp_wr;
  uint8_t tick;
  uint8_t rdata;  // the read word of the timer's register block
};

struct TimcaptSignals {
  Timcapt timcapt[4];
  uint8_t timcapt_out_levels;  // 4 bits

  // Ours: the idle marker of the timers' combinational functions. Bit 0: the selects last ran with
  // no timer addressed; bit 1: the bus side last ran so, bit 2 the debug halt it saw then; bit 3:
  // the mode logic last ran with every timer disabled. Cleared by the timers' register and counter
  // blocks and by a write of the host.
  uint8_t timcapt_idle_mark;
};

}  // namespace kelto_a
