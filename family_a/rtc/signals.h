// Signals of the real-time counter and periodic interrupt timer.
#pragma once
#include <cstdint>

namespace kelto_a {

struct RtcSignals {
  uint8_t rtc_busy_misc;  // the correction channel is idle: 0x0146 may be written
  uint8_t rtc_clk_meta;
  uint8_t rtc_clk_req;
  uint8_t rtc_clk_sel;  // 2 bits
  uint8_t rtc_clk_sync;
  uint8_t rtc_clk_sync_q;
  uint16_t rtc_cmp;
  uint8_t rtc_cmp_ack;
  uint8_t rtc_cmp_ack_meta;
  uint8_t rtc_cmp_ack_sync;
  uint8_t rtc_cmp_evt;
  uint8_t rtc_cmp_flag;
  uint16_t rtc_cmp_gated_n;
  uint8_t rtc_cmp_idle;
  uint8_t rtc_cmp_ie;
  uint8_t rtc_cmp_match;
  uint8_t rtc_cmp_meta;
  uint16_t rtc_cmp_rtcclk;
  uint8_t rtc_cmp_sync;
  uint8_t rtc_cmp_synced;
  uint8_t rtc_cmp_toggle;
  uint8_t rtc_cmp_xdone;
  uint8_t rtc_cmp_xdone_meta;
  uint8_t rtc_cmp_xdone_sync;
  uint16_t rtc_cmp_xfer;
  uint8_t rtc_cmp_xload;
  uint8_t rtc_cmp_xreq;
  uint8_t rtc_cmp_xreq_meta;
  uint8_t rtc_cmp_xreq_sync;
  uint8_t rtc_cmp_xwr;
  uint8_t rtc_cnt_halt;
  uint8_t rtc_cnt_tick;
  uint16_t rtc_corr_div;  // 13 bits
  uint8_t rtc_corr_div_zero;
  uint8_t rtc_corr_en;
  uint8_t rtc_corr_event;
  uint8_t rtc_corr_keep;
  uint8_t rtc_corr_off;
  uint8_t rtc_corr_reload;
  uint8_t rtc_corr_run;
  uint8_t rtc_corr_sign;
  uint8_t rtc_corr_step;  // 7 bits
  uint8_t rtc_corr_step_zero;
  uint16_t rtc_count;
  uint16_t rtc_count_back;
  uint16_t rtc_count_gated_n;
  uint16_t rtc_count_rtcclk;
  uint16_t rtc_count_rtcclk_gated_n;
  uint8_t rtc_count_stale;
  uint8_t rtc_count_synced;
  uint8_t rtc_count_xdone;
  uint8_t rtc_count_xdone_meta;
  uint8_t rtc_count_xdone_sync;
  uint16_t rtc_count_xfer;
  uint8_t rtc_count_xload;
  uint8_t rtc_count_xreq;
  uint8_t rtc_count_xreq_meta;
  uint8_t rtc_count_xreq_sync;
  uint8_t rtc_count_xwr;
  uint8_t rtc_ctrl_synced;
  uint8_t rtc_ctrl_xdone;
  uint8_t rtc_ctrl_xdone_meta;
  uint8_t rtc_ctrl_xdone_sync;
  uint8_t rtc_ctrl_xload;
  uint8_t rtc_ctrl_xreq;
  uint8_t rtc_ctrl_xreq_meta;
  uint8_t rtc_ctrl_xreq_sync;
  uint8_t rtc_ctrl_xwr;
  uint8_t rtc_en_rtcclk;
  uint8_t rtc_enable;
  uint8_t rtc_evout;  // 2 bits
  uint8_t rtc_flag_any;
  uint8_t rtc_gate;
  uint8_t rtc_half_phase;
  // The request wires' idle marker: their last run saw no count write and the inputs as they stand.
  // Cleared by every writer of those inputs when it changes one (and by a write of the host);
  // rtc_idle_sleep is the sleep state that run saw (the sleep controller's, tested at the call).
  uint8_t rtc_idle_mark;
  uint8_t rtc_idle_sleep;
  uint8_t rtc_half_tick;
  uint8_t rtc_irq_bits;  // 2 bits
  uint8_t rtc_overflow_ack;
  uint8_t rtc_overflow_ack_next;  // next followers, committed after the main-clock block
  uint8_t rtc_cmp_ack_next;
  uint8_t rtc_periodic_ack_next;
  uint8_t rtc_overflow_ack_meta;
  uint8_t rtc_overflow_ack_sync;
  uint8_t rtc_overflow_flag;
  uint8_t rtc_overflow_idle;
  uint8_t rtc_overflow_ie;
  uint8_t rtc_overflow_meta;
  uint8_t rtc_overflow_sync;
  uint8_t rtc_overflow_toggle;
  uint8_t rtc_ovf_evt;
  uint8_t rtc_ovf_match;
  uint8_t rtc_pending_a;
  uint8_t rtc_pending_b;
  uint8_t rtc_pending_c;
  uint8_t rtc_pending_d;
  uint8_t rtc_pending_e;
  uint16_t rtc_period;
  uint16_t rtc_period_gated_n;
  uint16_t rtc_period_rtcclk;
  uint8_t rtc_period_synced;
  uint8_t rtc_period_xdone;
  uint8_t rtc_period_xdone_meta;
  uint8_t rtc_period_xdone_sync;
  uint16_t rtc_period_xfer;
  uint8_t rtc_period_xload;
  uint8_t rtc_period_xreq;
  uint8_t rtc_period_xreq_meta;
  uint8_t rtc_period_xreq_sync;
  uint8_t rtc_period_xwr;
  uint8_t rtc_periodic_ack;
  uint8_t rtc_periodic_ack_meta;
  uint8_t rtc_periodic_ack_sync;
  uint8_t rtc_periodic_enable;
  uint8_t rtc_periodic_flag;
  uint8_t rtc_periodic_idle;
  uint8_t rtc_periodic_ie;
  uint8_t rtc_periodic_meta;
  uint8_t rtc_periodic_period;  // 4 bits
  uint8_t rtc_periodic_period_gated_n;  // 4 bits
  uint8_t rtc_periodic_run_in_debug;
  uint8_t rtc_periodic_sync;
  uint8_t rtc_periodic_synced;
  uint8_t rtc_periodic_toggle;
  uint8_t rtc_periodic_xdone;
  uint8_t rtc_periodic_xdone_meta;
  uint8_t rtc_periodic_xdone_sync;
  uint8_t rtc_periodic_xload;
  uint8_t rtc_periodic_xreq;
  uint8_t rtc_periodic_xreq_meta;
  uint8_t rtc_periodic_xreq_sync;
  uint8_t rtc_periodic_xwr;
  uint8_t rtc_pit_clk_en;
  uint8_t rtc_pit_en_rtcclk;
  uint8_t rtc_pit_evout;
  uint8_t rtc_pit_evt;
  uint8_t rtc_pit_idle;
  uint8_t rtc_pit_period_code;  // 4 bits
  uint8_t rtc_pit_run;
  uint8_t rtc_pit_sel_bit;
  uint8_t rtc_pit_sel_bit_q;
  uint8_t rtc_pit_sel_rtcclk;  // 4 bits
  uint8_t rtc_pit_stopped;
  uint8_t rtc_pit_wire;
  uint8_t rtc_presc_bit;
  uint8_t rtc_presc_bit_q;
  uint16_t rtc_presc_cnt;  // 15 bits
  uint8_t rtc_presc_rtcclk;  // 4 bits
  uint8_t rtc_presc_run;
  uint8_t rtc_prescale;  // 4 bits
  uint8_t rtc_prescale_code;  // 4 bits
  uint8_t rtc_prescale_gated_n;  // 4 bits
  uint8_t rtc_read_en;
  uint8_t rtc_reg6;
  uint8_t rtc_reg6_gated_n;
  uint8_t rtc_reg6_rtcclk;
  uint8_t rtc_reg6_xfer;
  uint8_t rtc_reg6_xreq;  // request toggle of the correction-register handshake
  uint8_t rtc_reg6_xreq_meta;
  uint8_t rtc_reg6_xreq_sync;
  uint8_t rtc_reg6_xdone;
  uint8_t rtc_reg6_xdone_meta;
  uint8_t rtc_reg6_xdone_sync;  // its acknowledge toggle in the main domain
  uint8_t rtc_reg6_xload;
  uint8_t rtc_reg6_xwr;
  uint8_t rtc_reg_req;
  uint16_t rtc_resp;  // 9 bits
  uint8_t rtc_run_in_debug;
  uint8_t rtc_run_stdby;
  uint8_t rtc_sel_16bit;
  uint8_t rtc_sel_clk;
  uint8_t rtc_sel_cmp;
  uint8_t rtc_sel_count;
  uint8_t rtc_sel_ctrl;
  uint8_t rtc_sel_dbg;
  uint8_t rtc_sel_irq_en;
  uint8_t rtc_sel_irq_flags;
  uint8_t rtc_sel_period;
  uint8_t rtc_sel_pit_ctrl;
  uint8_t rtc_sel_pit_dbg;
  uint8_t rtc_sel_pit_irq_en;
  uint8_t rtc_sel_pit_irq_flags;
  uint8_t rtc_sel_reg6;
  uint8_t rtc_sel_temp;
  uint8_t rtc_sleep_q;
  uint8_t rtc_sync_a1;  // rtc_sync_a1/_a2 synchronise rtc_cnt_halt
  uint8_t rtc_sync_a2;
  uint8_t rtc_sync_b1;
  uint8_t rtc_sync_b2;
  uint8_t rtc_sync_done_f;
  uint8_t rtc_temp;
  uint8_t rtc_wire_a_n;
  uint8_t rtc_wire_b_n;
  uint16_t rtc_word16;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t rtc_clk_tick;
  uint8_t rtc_cmp_gate;
  uint8_t rtc_count_gate;
  uint8_t rtc_count_rtcclk_gate;
  uint8_t rtc_edge_en;  // 3 bits
  uint8_t rtc_period_gate;
  uint8_t rtc_periodic_period_gate;
  uint8_t rtc_pit_busy;
  uint8_t rtc_pit_clk_req;
  uint8_t rtc_pit_reg_a;
  uint8_t rtc_pit_reg_b;
  uint8_t rtc_pit_wire_in;
  uint8_t rtc_prescale_gate;
  uint8_t rtc_read_hold;
  uint8_t rtc_read_req;
  uint8_t rtc_reg6_gate;
  uint8_t rtc_stby_ok;
  uint8_t rtc_sync_b_in;  // the periodic timer's halt condition, synchronised by rtc_sync_b1/_b2
};

}  // namespace kelto_a
