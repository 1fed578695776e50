// Signals of the top-level glue between modules: reset fan-out, shared registers, constants and decoded table outputs.
#pragma once
#include <cstdint>

namespace kelto_a {

struct GlueSignals {
  uint32_t analog_fe_ctrl;  // 20 bits
  uint8_t aux_pair_word;  // 4 bits
  uint8_t blk41_req;
  uint8_t blk41_wr_qual;
  uint16_t gp_rdata1;  // 9 bits
  uint16_t gp_rdata2;  // 9 bits
  uint8_t gp_reg0;
  uint8_t gp_reg1;
  uint8_t gp_reg2;
  uint8_t gp_reg3;
  uint8_t isynt_const5;  // 5 bits
  uint8_t isynt_const8;
  uint16_t isynt_const16;
  uint64_t isynt_const40;  // 40 bits
  uint8_t isynt_req_type0_ok;
  uint8_t isynt_req_type2_ok;
  uint32_t isynt_status20;  // 20 bits
  uint8_t reg006e_sel;  // 5 bits
  uint16_t reg006e_x2;  // 9 bits
  uint8_t rst_clkctrl_div1;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t isynt_clk_src_a;
  uint8_t isynt_irq_req8;
  uint8_t isynt_sys_bits3;  // 3 bits
  uint8_t isynt_sys_en;
  uint8_t isynt_sys_q;
  uint8_t sys_dbg_irq;
  uint8_t sys_flop_a;
};

}  // namespace kelto_a
