// Signals of the 16-bit waveform timer.
#pragma once
#include <cstdint>

namespace kelto_a {

struct WaveTimerSignals {
  uint8_t wave_timer_auto_lock;
  uint8_t wave_timer_bottom_q;
  uint8_t wave_timer_buf_hw_clr;  // 4 bits
  uint8_t wave_timer_buf_hw_set;  // 4 bits
  uint8_t wave_timer_buf_valid;  // 4 bits
  uint8_t wave_timer_byte_wr;  // 2 bits
  uint8_t wave_timer_clk_ctrl;  // 4 bits
  uint8_t wave_timer_clk_gate;
  uint8_t wave_timer_clk_req;
  uint8_t wave_timer_clr_dir;
  uint8_t wave_timer_cmd_ctrl;  // 4 bits
  uint8_t wave_timer_cmd_hw_clr;  // 4 bits
  uint8_t wave_timer_cmd_hw_set;  // 4 bits
  uint16_t wave_timer_cmp0;
  uint16_t wave_timer_cmp0_buf;
  uint16_t wave_timer_cmp1;
  uint16_t wave_timer_cmp1_buf;
  uint16_t wave_timer_cmp2;
  uint16_t wave_timer_cmp2_buf;
  uint8_t wave_timer_cmp_event_hi;  // 3 bits
  uint8_t wave_timer_cmp_event_lo;  // 3 bits
  uint8_t wave_timer_cmp_flags;  // 3 bits
  uint8_t wave_timer_cmp_hit_hi;  // 3 bits
  uint8_t wave_timer_cmp_hit_lo;  // 3 bits
  uint8_t wave_timer_cmp_zero;  // 3 bits
  uint8_t wave_timer_cmpbuf_valid;  // 3 bits
  uint16_t wave_timer_count;
  uint8_t wave_timer_count_en;
  uint16_t wave_timer_count_next;
  uint8_t wave_timer_count_req;
  uint8_t wave_timer_dir;
  uint8_t wave_timer_dir_q;
  uint8_t wave_timer_direct;
  uint8_t wave_timer_ev_ctrl;  // 3 bits
  uint8_t wave_timer_ev_out;  // 5 bits
  uint8_t wave_timer_ev_prev;
  uint8_t wave_timer_events_q;  // 5 bits
  uint8_t wave_timer_frozen;
  uint8_t wave_timer_hi_underflow_flag;
  uint8_t wave_timer_hunf_event;
  uint8_t wave_timer_irq_en;  // 5 bits
  uint8_t wave_timer_lock_wr;
  uint8_t wave_timer_mode_ctrl;  // 7 bits
  uint8_t wave_timer_mode_eff;  // 3 bits
  uint8_t wave_timer_out_hi;  // 3 bits
  uint8_t wave_timer_out_lo;  // 3 bits
  uint8_t wave_timer_out_next_hi;  // 3 bits
  uint8_t wave_timer_out_next_lo;  // 3 bits
  uint8_t wave_timer_out_value_hi;  // 3 bits
  uint8_t wave_timer_out_value_lo;  // 3 bits
  uint8_t wave_timer_overflow_flag;
  uint8_t wave_timer_ovf_event;
  uint16_t wave_timer_period;
  uint16_t wave_timer_period_buf;
  uint8_t wave_timer_period_hit;
  uint16_t wave_timer_presc_cnt;  // 15 bits
  uint16_t wave_timer_presc_strobe;  // 15 bits
  uint8_t wave_timer_presc_tick;
  uint8_t wave_timer_pwm;
  uint16_t wave_timer_rdata16;
  uint8_t wave_timer_reload;  // 2 bits
  uint8_t wave_timer_reset_hi;
  uint8_t wave_timer_reset_lo;
  uint8_t wave_timer_restart_hi;
  uint8_t wave_timer_restart_lo;
  uint8_t wave_timer_restart_out;
  uint8_t wave_timer_run_in_debug;
  uint8_t wave_timer_sel16;
  uint8_t wave_timer_set_dir;
  uint8_t wave_timer_split;
  uint8_t wave_timer_split_q;
  uint8_t wave_timer_stopped;
  uint8_t wave_timer_temp;
  uint8_t wave_timer_top_hit;
  uint8_t wave_timer_update;
  uint8_t wave_timer_update_event;
  uint16_t wave_timer_wdata16;
  uint8_t wave_timer_wrap;
  uint8_t wave_timer_zero;  // 2 bits
  uint8_t wave_timer_rdata;  // the read word of the timer's register block

  // Ours: the idle marker of the timer's combinational functions. Bit 0: the
  // bus side last ran with the timer disabled and its block not addressed, bit 1 the debug halt it
  // saw then; bit 2: the next state last ran so. Cleared by the timer's clocked block and by a
  // write of the host.
  uint8_t wave_timer_idle_mark;
};

}  // namespace kelto_a
