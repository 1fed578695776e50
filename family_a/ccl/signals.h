// Signals of the configurable custom logic: look-up tables, input filters, edge detectors and sequential units.
#pragma once
#include <cstdint>

namespace kelto_a {

struct CclSignals {
  uint8_t ccl_any_sel;
  uint32_t ccl_aux_zero[4];  // 128 bits, constant 0
  uint8_t ccl_clk_req;
  uint8_t ccl_clk_vec_a;  // 4 bits
  uint8_t ccl_ctrl;
  uint8_t ccl_edge_any0;
  uint8_t ccl_edge_any1;
  uint8_t ccl_edge_any2;
  uint8_t ccl_edge_any3;
  uint8_t ccl_edge_fall0;
  uint8_t ccl_edge_fall1;
  uint8_t ccl_edge_fall2;
  uint8_t ccl_edge_fall3;
  uint8_t ccl_edge_req;  // 4 bits
  uint8_t ccl_edge_rise0;
  uint8_t ccl_edge_rise1;
  uint8_t ccl_edge_rise2;
  uint8_t ccl_edge_rise3;
  uint8_t ccl_edge_seen0;
  uint8_t ccl_edge_seen1;
  uint8_t ccl_edge_seen2;
  uint8_t ccl_edge_seen3;
  uint8_t ccl_edge_sync0;
  uint8_t ccl_edge_sync1;
  uint8_t ccl_edge_sync2;
  uint8_t ccl_edge_sync3;
  uint8_t ccl_grp2_src0;  // 3 bits
  uint8_t ccl_grp2_src1;  // 3 bits
  uint8_t ccl_in0_aux;
  uint8_t ccl_in0_filter;  // 4 bits
  uint8_t ccl_in1_aux;
  uint8_t ccl_in1_filter;  // 4 bits
  uint8_t ccl_in2_aux;
  uint8_t ccl_in2_filter;  // 4 bits
  uint8_t ccl_in3_aux;
  uint8_t ccl_in3_filter;  // 4 bits
  uint8_t ccl_insel[12];  // 12 x 4 bits
  uint8_t ccl_insel8_in0;
  uint8_t ccl_insel8_in1;
  uint8_t ccl_insel8_in2;
  uint8_t ccl_insel8_in3;
  uint8_t ccl_irq_flag0;
  uint8_t ccl_irq_flag1;
  uint8_t ccl_irq_flag2;
  uint8_t ccl_irq_flag3;
  uint8_t ccl_irq_flags;  // 4 bits
  uint16_t ccl_irq_mode;
  uint8_t ccl_irq_mode_wr;  // 2 bits
  uint8_t ccl_irq_req;  // 4 bits
  uint8_t ccl_latch_en;  // 4 bits
  uint8_t ccl_lut0_catch_a;
  uint8_t ccl_lut0_catch_b;
  uint8_t ccl_lut0_clk_osc;
  uint8_t ccl_lut0_clk_osc_sel;  // 2 bits
  uint8_t ccl_lut0_clk_sel;
  uint8_t ccl_lut0_clk_src;  // 3 bits
  uint8_t ccl_lut0_edge;
  uint8_t ccl_lut0_en_q;
  uint8_t ccl_lut0_filt;  // 4 bits; filter register of look-up table 0 (its filtered output is ccl_lut0_filt_out)
  uint8_t ccl_lut0_filt_out;
  uint8_t ccl_lut0_filt_prev;
  uint8_t ccl_lut0_filt_sel;  // 2 bits
  uint8_t ccl_lut0_in;  // 3 bits
  uint8_t ccl_lut0_in_a;  // 3 bits
  uint8_t ccl_lut0_in_b;  // 3 bits
  uint8_t ccl_lut0_in_grp2;  // 3 bits
  uint8_t ccl_lut0_in_pre;  // 3 bits
  uint8_t ccl_lut0_out_ff;
  uint8_t ccl_lut0_raw;
  uint8_t ccl_lut0_rst_n;
  uint8_t ccl_lut0_truth;
  uint8_t ccl_lut1_catch_a;
  uint8_t ccl_lut1_catch_b;
  uint8_t ccl_lut1_clk_osc;
  uint8_t ccl_lut1_clk_osc_sel;  // 2 bits
  uint8_t ccl_lut1_clk_sel;
  uint8_t ccl_lut1_clk_src;  // 3 bits
  uint8_t ccl_lut1_edge;
  uint8_t ccl_lut1_en_q;
  uint8_t ccl_lut1_filt;  // 4 bits; filter register of look-up table 1 (its filtered output is ccl_lut1_filt_out)
  uint8_t ccl_lut1_filt_out;
  uint8_t ccl_lut1_filt_prev;
  uint8_t ccl_lut1_filt_sel;  // 2 bits
  uint8_t ccl_lut1_in;  // 3 bits
  uint8_t ccl_lut1_in_a;  // 3 bits
  uint8_t ccl_lut1_in_b;  // 3 bits
  uint8_t ccl_lut1_in_grp2;  // 3 bits
  uint8_t ccl_lut1_in_pre;  // 3 bits
  uint8_t ccl_lut1_out_ff;
  uint8_t ccl_lut1_raw;
  uint8_t ccl_lut1_rst_n;
  uint8_t ccl_lut1_truth;
  uint8_t ccl_lut2_catch_a;
  uint8_t ccl_lut2_catch_b;
  uint8_t ccl_lut2_clk_osc;
  uint8_t ccl_lut2_clk_osc_sel;  // 2 bits
  uint8_t ccl_lut2_clk_sel;
  uint8_t ccl_lut2_clk_src;  // 3 bits
  uint8_t ccl_lut2_edge;
  uint8_t ccl_lut2_en_q;
  uint8_t ccl_lut2_filt;  // 4 bits; filter register of look-up table 2 (its filtered output is ccl_lut2_filt_out)
  uint8_t ccl_lut2_filt_out;
  uint8_t ccl_lut2_filt_prev;
  uint8_t ccl_lut2_filt_sel;  // 2 bits
  uint8_t ccl_lut2_in;  // 3 bits
  uint8_t ccl_lut2_in_a;  // 3 bits
  uint8_t ccl_lut2_in_b;  // 3 bits
  uint8_t ccl_lut2_in_grp2;  // 3 bits
  uint8_t ccl_lut2_in_pre;  // 3 bits
  uint8_t ccl_lut2_out_ff;
  uint8_t ccl_lut2_raw;
  uint8_t ccl_lut2_rst_n;
  uint8_t ccl_lut2_truth;
  uint8_t ccl_lut3_catch_a;
  uint8_t ccl_lut3_catch_b;
  uint8_t ccl_lut3_clk_osc;
  uint8_t ccl_lut3_clk_osc_sel;  // 2 bits
  uint8_t ccl_lut3_clk_sel;
  uint8_t ccl_lut3_clk_src;  // 3 bits
  uint8_t ccl_lut3_edge;
  uint8_t ccl_lut3_en_q;
  uint8_t ccl_lut3_filt;  // 4 bits; filter register of look-up table 3 (its filtered output is ccl_lut3_filt_out)
  uint8_t ccl_lut3_filt_out;
  uint8_t ccl_lut3_filt_prev;
  uint8_t ccl_lut3_filt_sel;  // 2 bits
  uint8_t ccl_lut3_in;  // 3 bits
  uint8_t ccl_lut3_in_a;  // 3 bits
  uint8_t ccl_lut3_in_b;  // 3 bits
  uint8_t ccl_lut3_in_grp2;  // 3 bits
  uint8_t ccl_lut3_in_pre;  // 3 bits
  uint8_t ccl_lut3_out_ff;
  uint8_t ccl_lut3_raw;
  uint8_t ccl_lut3_rst_n;
  uint8_t ccl_lut3_truth;
  uint32_t ccl_lut_cfg[4];
  uint32_t ccl_lut_cfg_q[8];
  uint8_t ccl_lut_clk_use;
  uint8_t ccl_lut_gated;  // 4 bits
  uint8_t ccl_lut_oe;  // 4 bits
  uint8_t ccl_lut_oe_on;  // 4 bits
  uint8_t ccl_lut_raw;  // 4 bits
  uint8_t ccl_lut_sel[4];  // 4 x 4 bits
  uint8_t ccl_lut_wr0;  // 3 bits
  uint8_t ccl_lut_wr1;  // 3 bits
  uint8_t ccl_lut_wr2;  // 3 bits
  uint8_t ccl_lut_wr3;  // 3 bits
  uint8_t ccl_lut_wr_sel[4];  // 4 x 4 bits
  uint8_t ccl_out_pins_a;  // 4 bits
  uint8_t ccl_out_pins_b;  // 4 bits
  uint8_t ccl_pair0_out;  // 2 bits
  uint8_t ccl_pair1_out;  // 2 bits
  uint8_t ccl_pin_out;  // 4 bits
  uint16_t ccl_rdata;  // 9 bits
  uint8_t ccl_reg_sel0;
  uint8_t ccl_reg_sel1;  // 4 bits
  uint8_t ccl_reg_sel5;  // 2 bits
  uint8_t ccl_reg_sel7;
  uint8_t ccl_run;
  uint8_t ccl_seq0_dlatch;
  uint8_t ccl_seq0_rslatch;
  uint8_t ccl_seq0_rst_n;
  uint8_t ccl_seq1_dlatch;
  uint8_t ccl_seq1_rslatch;
  uint8_t ccl_seq1_rst_n;
  uint8_t ccl_seq_ctrl0;  // 4 bits
  uint8_t ccl_seq_ctrl1;  // 4 bits
  uint8_t ccl_seq_ctrl2;
  uint8_t ccl_seq_ctrl3;
  uint8_t ccl_seq_mode[2];  // 2 x 4 bits
  uint8_t ccl_seq_out_pair;  // 4 bits
  uint8_t ccl_seq_wr;  // 4 bits
  uint8_t ccl_sequential_out0_pre;
  uint8_t ccl_tc_in0;  // 3 bits
  uint8_t ccl_tc_in1;  // 3 bits
  uint8_t ccl_tc_in2;  // 3 bits
  uint8_t ccl_tc_in3;  // 3 bits
  uint8_t ccl_wake_req;  // 4 bits
  uint8_t cclseq_dout;
  uint8_t i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  uint8_t i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  uint8_t i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  uint8_t i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t ccl_clk_alt;  // 4 bits
  uint8_t ccl_in0_aux_in;
  uint8_t ccl_in0_sample;
  uint8_t ccl_in1_aux_in;
  uint8_t ccl_in1_sample;
  uint8_t ccl_in2_aux_in;
  uint8_t ccl_in2_sample;
  uint8_t ccl_in3_aux_in;
  uint8_t ccl_in3_sample;
  uint8_t ccl_lut0_clk_ext;
  uint8_t ccl_lut0_edge_q;
  uint8_t ccl_lut0_flag_src_a;
  uint8_t ccl_lut0_flag_src_b;
  uint8_t ccl_lut0_in_grp3;  // 3 bits
  uint8_t ccl_lut1_clk_ext;
  uint8_t ccl_lut1_edge_q;
  uint8_t ccl_lut1_flag_src_a;
  uint8_t ccl_lut1_flag_src_b;
  uint8_t ccl_lut1_in_grp3;  // 3 bits
  uint8_t ccl_lut2_clk_ext;
  uint8_t ccl_lut2_edge_q;
  uint8_t ccl_lut2_flag_src_a;
  uint8_t ccl_lut2_flag_src_b;
  uint8_t ccl_lut2_in_grp3;  // 3 bits
  uint8_t ccl_lut3_clk_ext;
  uint8_t ccl_lut3_edge_q;
  uint8_t ccl_lut3_flag_src_a;
  uint8_t ccl_lut3_flag_src_b;
  uint8_t ccl_lut3_in_grp3;  // 3 bits
  uint8_t ccl_seq_in0[2];  // per sequential unit
  uint8_t ccl_seq_in1[2];  // per sequential unit
};

}  // namespace kelto_a
