// ADC interface and analog comparator.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

// Holds the state the ADC and comparator steps of Vsim_top share. The ADC clock edge computes
// registers from the values before it; the combinational tail then derives the trigger, sequencer
// outputs and result strobes that the next edge consumes. The comparator's fields advance
// separately on the I/O clock, but its flag can serve as an ADC trigger source.
struct AdcSignals {
  chip::store_t<1> adc_ana_ctl_a;
  chip::store_t<1> adc_ana_ctl_a_q;
  chip::store_t<1> adc_ana_ctl_b;
  // Between step strobes the tail feeds this back to hold the control; at a strobe with the step
  // count below 10 it inverts it.
  chip::store_t<1> adc_ana_ctl_b_q;
  chip::store_t<2> adc_ana_zero_a;
  chip::store_t<1> adc_ana_zero_b;
  chip::store_t<3> adc_ana_zero_c;
  chip::store_t<4> adc_chan_act;
  chip::store_t<1> adc_chan_even_hi;
  chip::store_t<1> adc_chan_even_hi_q;
  chip::store_t<1> adc_chan_odd_hi;
  chip::store_t<1> adc_chan_odd_hi_q;
  chip::store_t<8> adc_chan_onehot;
  chip::store_t<8> adc_chan_onehot_q;
  chip::store_t<1> adc_cmp_in;
  chip::store_t<1> adc_cmp_pin;
  chip::store_t<8> adc_ctrl_a;
  chip::store_t<kConfig.adc_ctrl_b_bits> adc_ctrl_b;
  chip::store_t<2> adc_data_hi;
  chip::store_t<8> adc_data_lo;
  chip::store_t<8> adc_digin_off;
  chip::store_t<1> adc_done;
  chip::store_t<1> adc_en_q;
  chip::store_t<1> adc_free_run;
  chip::store_t<1> adc_half_step;
  chip::store_t<1> adc_mode_b;
  chip::store_t<8> adc_mux;
  // Wraps from 127 to 0; prescaler select 7 taps bit 6, giving one rising step per 128 clocks.
  chip::store_t<7> adc_presc_cnt;
  chip::store_t<1> adc_read_lock;
  chip::store_t<2> adc_ref_act;
  chip::store_t<1> adc_ref_b1;
  chip::store_t<1> adc_ref_is1;
  chip::store_t<1> adc_reg_update;
  chip::store_t<1> adc_res_write;
  chip::store_t<10> adc_result_net;
  chip::store_t<16> adc_result_word;
  chip::store_t<10> adc_sar_result;
  // Each decision replaces the bit on trial and sets the one below: from 0x200, a 1 gives 0x300, a
  // 0 gives 0x100.
  chip::store_t<10> adc_sar_trial;
  chip::store_t<1> adc_sel_update;
  chip::store_t<1> adc_sleep_start_q;  // the sleep start as the last ADC clock edge took it
  chip::store_t<1> adc_signed_q;
  chip::store_t<1> adc_start;
  chip::store_t<1> adc_start_req;
  chip::store_t<3> adc_state;
  // Rests at 11 and counts down to 0; steps 11 to 1 advance only while the sequencer asserts
  // start_conv, step 0 always reloads 11.
  chip::store_t<4> adc_step_cnt;
  chip::store_t<1> adc_step_fall;
  chip::store_t<1> adc_step_rise;
  chip::store_t<1> adc_t0a;
  chip::store_t<1> adc_t0b;
  chip::store_t<1> adc_t1a;
  chip::store_t<1> adc_t1b;
  chip::store_t<8> adc_t2;
  chip::store_t<2> adc_t3;
  chip::store_t<16> adc_t3w;
  chip::store_t<8> adc_t4;
  chip::store_t<1> adc_t4b;
  chip::store_t<1> adc_t5;
  chip::store_t<1> adc_t6;
  chip::store_t<1> adc_tap;
  chip::store_t<1> adc_tap_q;
  chip::store_t<7> adc_test_obs;
  chip::store_t<1> adc_trig_pend;
  chip::store_t<1> adc_trig_q;
  chip::store_t<1> adc_trig_src;
  chip::store_t<1> adc_trigger;
  chip::store_t<1> analog_cmp_b6;
  chip::store_t<1> analog_cmp_b7;
  chip::store_t<1> analog_cmp_capt_en;
  chip::store_t<2> analog_cmp_digin_off;
  chip::store_t<1> analog_cmp_fall;
  // Bit 1 is the flag, bit 0 the interrupt enable.
  chip::store_t<2> analog_cmp_flag_ie;
  chip::store_t<1> analog_cmp_in;
  chip::store_t<2> analog_cmp_mode;
  chip::store_t<1> analog_cmp_out;
  chip::store_t<1> analog_cmp_rise;
  chip::store_t<1> analog_cmp_sync;
  chip::store_t<1> iadcif_reinit;
  chip::store_t<1> io__DOT__iadcif__DOT__adsc;
  chip::store_t<1> io__DOT__iadcif__DOT__fsm__DOT__en_write_res;
  chip::store_t<3> io__DOT__iadcif__DOT__fsm__DOT__next_state;
  chip::store_t<1> io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en;
  chip::store_t<1> io__DOT__iadcif__DOT__fsm__DOT__start_conv;
};

}  // namespace kelto_b
