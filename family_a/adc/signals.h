// Signals of the ADC: registers, conversion sequencer, window compare and conversion data path.
#pragma once
#include <cstdint>

namespace kelto_a {

struct AdcSignals {
  uint8_t adc0_above;
  uint8_t adc0_accu_req;  // a due initialisation delay counts down (counter not 0, init state)
  uint8_t adc0_accum_cnt;  // 6 bits
  uint8_t adc0_accum_ctrl;  // 3 bits
  uint8_t adc0_accum_latched;  // 3 bits
  uint8_t adc0_active;
  uint8_t adc0_active_q;
  uint8_t adc0_below;
  uint8_t adc0_bus_result_hi;  // 8 bits: accumulated sums reach 64 x 1023
  uint8_t adc0_bus_result_lo;
  uint8_t adc0_busy;
  uint8_t adc0_busy_set;
  uint8_t adc0_calib;  // 3 bits
  uint8_t adc0_cfg_latch;
  uint8_t adc0_cfg_written;
  uint8_t adc0_clk_hold;
  uint8_t adc0_clk_ref_ctrl;
  uint8_t adc0_cmp_in;
  uint8_t adc0_command;
  uint8_t adc0_conv_clk_en;
  uint8_t adc0_conv_clk_req;
  uint8_t adc0_core_tick;
  uint8_t adc0_ctrl;
  uint8_t adc0_dbg_block;
  uint8_t adc0_delay_cnt;  // 4 bits
  uint8_t adc0_delay_ctrl;
  uint8_t adc0_delay_next;  // 4 bits
  uint8_t adc0_delay_step;
  uint8_t adc0_delay_var;
  uint8_t adc0_delay_zero;
  uint8_t adc0_done;
  uint8_t adc0_duty_adj;
  uint8_t adc0_en_q1;
  uint8_t adc0_en_q2;
  uint8_t adc0_ev_ctrl;
  uint8_t adc0_ev_pending;  // a start event waits (conversion clock)
  uint8_t adc0_ev_q1;
  uint8_t adc0_ev_q2;
  uint8_t adc0_ev_req;
  uint8_t adc0_fsm_clk_en;
  uint8_t adc0_hs_pulse;  // one main-clock pulse of a new start event
  uint8_t adc0_hs_sync1;
  uint8_t adc0_hs_sync2;  // the start event seen
  uint8_t adc0_hs_sync3;
  uint8_t adc0_idle;
  uint8_t adc0_idle_or_done;
  uint8_t adc0_init_arm;
  uint8_t adc0_init_cnt;
  uint8_t adc0_init_reload;
  uint8_t adc0_input_sel;  // 5 bits
  uint8_t adc0_irq_en;  // 2 bits
  uint8_t adc0_irq_flags;  // 2 bits
  uint8_t adc0_irq_lines;  // 2 bits
  uint8_t adc0_launch;
  uint8_t adc0_main_next;  // 4 bits
  uint8_t adc0_main_state;  // 4 bits
  uint8_t adc0_off_hold;
  uint8_t adc0_off_pulse;
  uint8_t adc0_off_pulse_q;
  uint16_t adc0_presc_cnt;  // 9 bits
  uint8_t adc0_presc_tap;
  uint8_t adc0_ref_latched;  // 2 bits
  uint8_t adc0_ref_pending;  // an initialisation delay is due
  uint8_t adc0_reg17;  // 4 bits
  uint8_t adc0_reg_clk_en;
  uint8_t adc0_reg_clk_req;
  uint8_t adc0_res_read;
  uint8_t adc0_resrdy_ev;
  uint16_t adc0_result;
  uint8_t adc0_rst_a_sync1;
  uint8_t adc0_rst_a_sync2;  // 0 from a change of the event request until it has been followed
  uint8_t adc0_rst_b_sync1;
  uint8_t adc0_rst_b_sync2;
  uint8_t adc0_run_in_debug;
  uint8_t adc0_sample_cnt;
  uint8_t adc0_sample_done;
  uint8_t adc0_sample_len;  // 5 bits
  uint8_t adc0_sample_len_eff;  // 5 bits
  uint8_t adc0_sample_len_latched;  // 5 bits
  uint8_t adc0_sample_ready;
  uint8_t adc0_sample_zero;
  uint8_t adc0_sampling;
  uint16_t adc0_sar;  // 10 bits
  uint16_t adc0_sar_accum;  // sum of the completed samples of the series
  uint16_t adc0_sar_next;  // 10 bits
  uint16_t adc0_sar_sample;
  uint8_t adc0_sar_step;
  uint16_t adc0_sar_sum;
  uint8_t adc0_start_pulse;
  uint8_t adc0_start_req;
  uint8_t adc0_start_req_q;
  uint8_t adc0_state_idle;  // main state 0 or 4
  uint8_t adc0_state_ok;
  uint8_t adc0_state_sample;  // main state 1, 5 or 8 (initialisation)
  uint8_t adc0_stdby_run;
  uint8_t adc0_temp;
  uint8_t adc0_tick;
  uint8_t adc0_tick_fall;
  uint8_t adc0_tick_src;
  uint8_t adc0_tick_src_q;
  uint8_t adc0_wake_lines;  // 2 bits
  uint16_t adc0_win_hi;
  uint8_t adc0_win_hi_hi;
  uint8_t adc0_win_hi_lo;
  uint16_t adc0_win_lo;
  uint8_t adc0_win_lo_hi;
  uint8_t adc0_win_lo_lo;
  uint8_t adc0_window_mode;  // 3 bits
  uint8_t adc0_wire_a;
  uint8_t adc_reg611_sel;
  uint8_t i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val;  // 6 bits; accumulation reload value, accu_cnt_rl_val in short
  uint8_t i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt;  // 4 bits
  uint8_t i_adc__DOT__wcomp;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t adc0_cmp_enable;
  uint8_t adc0_fsm_state;  // 4 bits: the conversion step 0 to 11
  uint8_t adc0_read_data;  // read word of the addressed register
  uint8_t adc0_state_code;
  uint8_t adc0_step_gate;

  // Ours: the register selects of the block (bit k: offset k, select of 0x11 apart), the step
  // controls of the main state machine, and the conversion input held for a sample (microvolts).
  uint32_t adc0_reg_sel;
  uint8_t adc0_step_advance;
  uint8_t adc0_step_restart;
  uint32_t adc0_held_uv;
  // The idle marker of the start/activity terms: they last ran with the ADC disabled, its block not
  // addressed and no reset hold. Cleared by the register and conversion blocks, by a change of the
  // handshake synchroniser and by a write of the host.
  uint8_t adc0_idle_mark;
};

// Voltages a host applies to the chip's analog inputs, in microvolts: one per ADC input code, the
// supply, the external reference pin, and the analog comparator's positive inputs 0-3 and negative
// inputs 0-2 (0 V until set). The converter and the comparator read them here.
struct AnalogInputs {
  uint32_t analog_in_uv[32];
  uint32_t analog_in_set;  // bit k: input k has a voltage (an input never set reads 0 V)
  uint32_t analog_vdd_uv;  // 0: the default supply
  uint32_t analog_vref_ext_uv;
  uint32_t analog_cmp_pos_uv[4];
  uint32_t analog_cmp_neg_uv[3];
};

}  // namespace kelto_a
