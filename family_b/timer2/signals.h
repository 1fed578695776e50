// Asynchronous timer 2 with its register-update state machines.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Stores the timer's count, compare values, prescaler and interrupt state, together with six
// two-bit state machines for register updates. Each machine is spread over the struct: a next
// state and a sync_wr bit at the top, its present state among the tim2_ fields, and a wr_busy bit
// in the last group, so a change to one machine touches all these places. Outside the timer,
// reset_control reads the three interrupt requests, tim2_req_seen and tim2_sync_run to decide on
// wake-up and on the timer's synchronizer run in sleep.
struct Timer2Signals {
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr;
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr;
  // This machine has no eight-bit hold field, unlike the other five, which each have one.
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr;
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr;
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr;
  chip::store_t<2> io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr;
  chip::store_t<1> tim2_async_edge;
  chip::store_t<1> tim2_async_force;
  chip::store_t<1> tim2_async_force_src;
  chip::store_t<3> tim2_async_sync;
  chip::store_t<1> tim2_async_wr;
  chip::store_t<1> tim2_at_top;
  chip::store_t<1> tim2_bottom;
  chip::store_t<3> tim2_clk_sel;
  chip::store_t<1> tim2_cmp_a_flag;
  chip::store_t<1> tim2_cmp_a_ie;
  chip::store_t<1> tim2_cmp_b_flag;
  chip::store_t<1> tim2_cmp_b_ie;
  chip::store_t<1> tim2_cmp_block;
  chip::store_t<8> tim2_count;
  chip::store_t<1> tim2_count_up;
  chip::store_t<1> tim2_ext_clk;
  chip::store_t<1> tim2_irq_req;
  chip::store_t<1> tim2_sync_clr;  // with the request: the held nets side by side (edge_history.h)
  chip::store_t<1> tim2_match_a;
  chip::store_t<2> tim2_match_a_pair;
  chip::store_t<1> tim2_match_a_prev;
  chip::store_t<1> tim2_match_b;
  chip::store_t<8> tim2_ocra;
  chip::store_t<8> tim2_ocra_buf;
  chip::store_t<2> tim2_ocra_fsm_state;
  chip::store_t<8> tim2_ocra_hold;
  chip::store_t<8> tim2_ocrb;
  chip::store_t<8> tim2_ocrb_buf;
  chip::store_t<2> tim2_ocrb_fsm_state;
  chip::store_t<8> tim2_ocrb_hold;
  chip::store_t<1> tim2_osc_clk_net;
  chip::store_t<1> tim2_out_a;
  chip::store_t<1> tim2_out_b;
  chip::store_t<2> tim2_out_mode_a;
  chip::store_t<2> tim2_out_mode_b;
  chip::store_t<1> tim2_ovf_flag;
  chip::store_t<1> tim2_ovf_ie;
  chip::store_t<1> tim2_ovf_q;
  chip::store_t<1> tim2_ovf_set;
  // Ten bits span 0 to 1023; tim2_presc_carry and tim2_presc_prev have the same width and can be
  // combined with it bit for bit, while tim2_presc_taps is one bit wider, so bit 10 exists only
  // there.
  chip::store_t<10> tim2_presc;
  chip::store_t<10> tim2_presc_carry;
  chip::store_t<10> tim2_presc_prev;
  chip::store_t<1> tim2_presc_rst_apply;
  chip::store_t<1> tim2_presc_rst_async_req;
  chip::store_t<11> tim2_presc_taps;
  chip::store_t<2> tim2_prescale_reset_fsm_state;
  chip::store_t<1> tim2_req_a;
  chip::store_t<1> tim2_req_b;
  chip::store_t<1> tim2_req_ovf;
  // reset_control takes bit 1 inverted as a wake-up source: values 0 and 1 set wake_irq_any even
  // with no interrupt pending, values 2 and 3 add nothing.
  chip::store_t<2> tim2_req_seen;
  chip::store_t<1> tim2_run;
  chip::store_t<3> tim2_sync_a;
  chip::store_t<3> tim2_sync_b;
  chip::store_t<3> tim2_sync_ovf;
  chip::store_t<2> tim2_tccra_fsm_state;
  chip::store_t<8> tim2_tccra_hold;
  chip::store_t<1> tim2_tccra_load;
  chip::store_t<8> tim2_tccra_val;
  chip::store_t<2> tim2_tccrb_fsm_state;
  chip::store_t<8> tim2_tccrb_hold;
  chip::store_t<1> tim2_tccrb_load;
  chip::store_t<8> tim2_tccrb_val;
  chip::store_t<8> tim2_tcnt_copy;
  chip::store_t<2> tim2_tcnt_fsm_state;
  chip::store_t<8> tim2_tcnt_hold;
  chip::store_t<1> tim2_tick;
  chip::store_t<3> tim2_wave;
  // Read early in the pass and formed later in it, side by side for the repeat test's start list.
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy;
  // A new field belongs above this group, since one placed inside it would break the adjacency the
  // start list relies on.
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy;
  chip::store_t<1> io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy;
  chip::store_t<1> tim2_async;
  chip::store_t<1> tim2_async_permit;
  // The three requests are ORed into wake_irq_any, but they lead to a wake-up only while
  // irq_global_en is set and none of the wake blocks is active.
  chip::store_t<1> tim2_irq_a;
  chip::store_t<1> tim2_irq_b;
  chip::store_t<1> tim2_irq_ovf;
  // Reaches sleep_tim2_sync_run only while reset_delay_en is 0 and nvm_dec19 or nvm_dec21 is set.
  chip::store_t<1> tim2_sync_run;
};

}  // namespace kelto_b
