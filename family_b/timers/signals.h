// Timers 0, 1, 3 and 4 and the shared timer prescaler.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Where each 16-bit timer sits in tim16[].
enum Timer16Index : unsigned { kTimer1 = 0, kTimer3 = 1, kTimer4 = 2 };

// The signals of one 16-bit timer with input capture (timers 1, 3 and 4). The configuration says
// which exist (has_timer3, has_timer4).
struct Timer16 {
  chip::store_t<1> at_top;
  chip::store_t<1> bottom;
  chip::store_t<1> capt_fall;
  chip::store_t<1> capt_flag;
  chip::store_t<1> capt_flag_set;
  chip::store_t<1> capt_ie;
  chip::store_t<1> capt_in;  // timer 1 only: the inputs of timers 3 and 4 are bits 2 and 0 of port E's pin sample
  chip::store_t<1> capt_rise;
  chip::store_t<1> capt_rising;
  chip::store_t<16> capture;
  chip::store_t<3> clk_sel;
  chip::store_t<1> cmp_block;
  chip::store_t<2> cmp_flags;
  chip::store_t<2> cmp_ie;
  chip::store_t<16> count;
  chip::store_t<1> count_up;
  chip::store_t<2> ext_sample;
  chip::store_t<2> ext_tick;
  chip::store_t<1> filter_en;
  chip::store_t<3> filter_state;
  chip::store_t<1> foc_a;
  chip::store_t<1> foc_b;
  chip::store_t<1> match_a;
  chip::store_t<1> match_b;
  chip::store_t<1> match_icr;
  chip::store_t<1> ocr_update;
  chip::store_t<16> ocra;
  chip::store_t<16> ocra_buf;
  chip::store_t<16> ocra_load;
  chip::store_t<16> ocrb;
  chip::store_t<16> ocrb_buf;
  chip::store_t<16> ocrb_load;
  chip::store_t<1> out_a;
  chip::store_t<1> out_b;
  chip::store_t<2> out_mode_a;
  chip::store_t<2> out_mode_b;
  chip::store_t<1> ovf_flag;
  chip::store_t<1> ovf_ie;
  chip::store_t<1> ovf_set;
  chip::store_t<2> pin_edge;
  chip::store_t<2> pin_lvl;
  chip::store_t<1> pwm;
  chip::store_t<1> res10;
  chip::store_t<1> res8;
  chip::store_t<1> res9;
  chip::store_t<16> tcnt_next;
  chip::store_t<8> temp;
  chip::store_t<1> tick;
  chip::store_t<1> turn;
  chip::store_t<1> upd_bottom;
  chip::store_t<2> wave_hi;
  chip::store_t<2> wave_lo;
};

// Timer 0's event signals (tick, matches, bottom, top) are formed by timer0_events from the
// standing count, and timer0_block then uses them at the clock edge for the flags and the counting
// core. tim_prescale_hold and tim_run_en are read by timer 2 as well.
struct TimersSignals {
  chip::store_t<3> io__DOT__tim__DOT__tim1__DOT__next_state;
  chip::store_t<3> io__DOT__tim__DOT__tim3__DOT__next_state;
  chip::store_t<3> io__DOT__tim__DOT__tim4__DOT__next_state;
  chip::store_t<1> tim0_at_max;
  // A tick at TOP: tim0_ocra when bits 0 and 2 of tim0_wave are both set, else 0xFF. It sets the
  // overflow flag except in waves 1 and 5, which use tim0_bottom.
  chip::store_t<1> tim0_at_top;
  chip::store_t<1> tim0_bottom;
  chip::store_t<3> tim0_clk_sel;
  chip::store_t<1> tim0_cmp_a_flag;
  chip::store_t<1> tim0_cmp_a_ie;
  chip::store_t<1> tim0_cmp_b_flag;
  chip::store_t<1> tim0_cmp_b_ie;
  // While 1, neither compare matches, even on a tick where the count equals the compare value.
  chip::store_t<1> tim0_cmp_block;
  chip::store_t<8> tim0_count;
  chip::store_t<1> tim0_count_up;
  // Sample bits that have left the level. A low pin sampled as 2 that goes high (level 1) gives 2
  // & ~1 = 2, a rise; the fall gives 1. The frozen level 3 gives 0.
  chip::store_t<2> tim0_ext_edges;
  chip::store_t<2> tim0_ext_level;
  chip::store_t<2> tim0_ext_sample;
  chip::store_t<2> tim0_ext_tick;
  chip::store_t<1> tim0_match_a;
  chip::store_t<1> tim0_match_b;
  chip::store_t<8> tim0_ocra;
  chip::store_t<8> tim0_ocra_buf;
  chip::store_t<8> tim0_ocrb;
  chip::store_t<8> tim0_ocrb_buf;
  chip::store_t<1> tim0_out_a;
  chip::store_t<1> tim0_out_b;
  chip::store_t<2> tim0_out_mode_a;
  chip::store_t<2> tim0_out_mode_b;
  chip::store_t<1> tim0_ovf_flag;
  chip::store_t<1> tim0_ovf_ie;
  chip::store_t<1> tim0_tick;
  chip::store_t<3> tim0_wave;
  // Indexed by Timer16Index, not by timer number: tim16[1] is timer 3. All three elements are
  // present in every configuration.
  Timer16 tim16[3];
  chip::store_t<1> tim_any_clock;
  chip::store_t<11> tim_flag_vec;
  chip::store_t<10> tim_presc_carry;
  chip::store_t<10> tim_presc_count;
  chip::store_t<10> tim_presc_prev;
  chip::store_t<1> tim_presc_rst_sync_req;
  chip::store_t<11> tim_presc_taps;
  // Has no effect alone: it blocks timer 0's external ticks only together with
  // tim_presc_rst_sync_req, and clears timer 2's taps only together with tim2_presc_rst_apply.
  chip::store_t<1> tim_prescale_hold;
  chip::store_t<2> tim_prescale_rst;
  // At 0, a flag register write loads the flags of timers 0 and 2 instead of clearing them.
  chip::store_t<1> tim_run_en;  // the synchronous timers and the peripherals run (not frozen by the monitor)
};

}  // namespace kelto_b
