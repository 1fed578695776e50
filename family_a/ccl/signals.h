// Signals of the configurable custom logic: look-up tables, input filters, edge detectors and sequential units.
#pragma once
#include <cstdint>

namespace kelto_a {

// One sequential unit, fed by a pair of look-up-table units; the store holds the two as ccl_seq[0]
// and ccl_seq[1].
struct CclSeq {
  uint8_t dlatch;
  uint8_t rslatch;
};

// The filter registers of one look-up-table unit, on the unit's table clock; the store holds the
// four as ccl_in[0] to ccl_in[3]. The filter samples the unit's truth-table output (ccl_lut[n].truth)
// and `aux` registers its filtered output (ccl_lut[n].filt_out) for the edge detector.
struct CclInput {
  uint8_t aux;
  uint8_t filter;  // 4 bits: bit 0 the newest sample, bits 1 and 2 older ones, bit 3 the filtered value
};

// One look-up-table unit; the store holds the four as ccl_lut[0] to ccl_lut[3].
struct CclLut {
  uint8_t catch_a;
  uint8_t catch_b;
  uint8_t clk_osc;
  uint8_t clk_osc_sel;  // 2 bits
  uint8_t clk_sel;
  uint8_t clk_src;  // 3 bits
  uint8_t edge;
  uint8_t filt_out;  // the filter's output as the filter field selects it
  uint8_t filt_sel;  // 2 bits
  uint8_t in;  // 3 bits
  uint8_t in_a;  // 3 bits
  uint8_t in_grp2;  // 3 bits
  uint8_t in_pre;  // 3 bits
  uint8_t out_ff;  // the table enable registered on the table clock
  uint8_t truth;  // the truth-table output, the filter's sample
};

struct CclSignals {
  uint8_t ccl_any_sel;
  uint32_t ccl_aux_zero[4];  // 128 bits, constant 0
  uint8_t ccl_clk_req;
  uint8_t ccl_ctrl;
  uint8_t ccl_edge_req;  // 4 bits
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
  CclInput ccl_in[4];
  uint8_t ccl_insel8_in0;
  uint8_t ccl_insel8_in1;
  uint8_t ccl_insel8_in2;
  uint8_t ccl_irq_flags;  // 4 bits
  uint16_t ccl_irq_mode;
  uint8_t ccl_irq_mode_wr;  // 2 bits
  uint8_t ccl_irq_req;  // 4 bits
  uint8_t ccl_latch_en;  // 4 bits
  CclLut ccl_lut[4];
  uint32_t ccl_lut_cfg[4];
  uint8_t ccl_lut_clk_use;
  uint8_t ccl_lut_gated;  // 4 bits
  uint8_t ccl_lut_oe;  // 4 bits
  uint8_t ccl_lut_oe_on;  // 4 bits
  uint8_t ccl_lut_sel[4];  // 4 x 4 bits
  uint8_t ccl_lut_wr0;  // 3 bits
  uint8_t ccl_lut_wr1;  // 3 bits
  uint8_t ccl_lut_wr2;  // 3 bits
  uint8_t ccl_lut_wr3;  // 3 bits
  uint8_t ccl_lut_wr_sel[4];  // 4 x 4 bits
  uint8_t ccl_out_pins_a;  // 4 bits: output enable of table k at its default pin (port_mux_ccl_oe_pins)
  uint8_t ccl_out_pins_b;  // 4 bits: output enable of table k at its alternative pin (port_mux_ccl_oe_alt_pins)
  uint8_t ccl_pair0_out;  // 2 bits
  uint8_t ccl_pair1_out;  // 2 bits
  uint8_t ccl_pin_out;  // 4 bits
  uint16_t ccl_rdata;  // 9 bits
  uint8_t ccl_reg_sel0;
  uint8_t ccl_reg_sel1;  // 4 bits
  uint8_t ccl_reg_sel5;  // 2 bits
  uint8_t ccl_reg_sel7;
  uint8_t ccl_run;
  CclSeq ccl_seq[2];
  uint8_t ccl_seq_ctrl0;  // 4 bits
  uint8_t ccl_seq_ctrl1;  // 4 bits
  uint8_t ccl_seq_ctrl2;
  uint8_t ccl_seq_ctrl3;
  uint8_t ccl_seq_out_pair;  // 4 bits
  uint8_t ccl_seq_wr;  // 4 bits
  uint8_t ccl_tc_in0;  // 3 bits
  uint8_t ccl_tc_in1;  // 3 bits
  uint8_t ccl_tc_in2;  // 3 bits
  uint8_t ccl_tc_in3;  // 3 bits
  uint8_t i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  uint8_t i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  uint8_t i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  uint8_t i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t ccl_clk_alt;  // 4 bits

  // Ours: the idle marker of the custom logic's functions. Bit 0: the selects last ran with the block
  // not addressed; bit 1: the catchers' clears last ran with no table enabled, no interrupt mode and
  // no reset hold; bit 2: the table network last ran with nothing set up; bit 3: the write strobes,
  // core terms and core clock last ran with the module off (tables.cpp). Cleared by the register
  // block and by a write of the host.
  uint8_t ccl_idle_mark;
};

}  // namespace kelto_a
