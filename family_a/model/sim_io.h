// Signals of the model top level: clock and reset inputs, clock-input time stamps, debug-access latches and undriven inputs.
#pragma once
#include <cstdint>

namespace kelto_a {

struct SimIoSignals {
  uint8_t sim_bus_wr_valid;
  uint8_t sim_clk_enable;  // 5 bits
  uint8_t sim_clk_in;  // 5 bits
  double sim_clk_t_last0;
  double sim_clk_t_last1;
  double sim_clk_t_last4;
  double sim_clk_t_last23;
  uint8_t sim_instr_pending;
  uint16_t sim_osc_ctrl;  // 15 bits
  double sim_osc_half_period[4];  // half period of each oscillator input
  uint16_t sim_pc;
  uint8_t sim_reset_req;  // 6 bits
  uint16_t sim_rst_status;  // 12 bits
  uint32_t sim_watch_addr;
  uint8_t sim_watch_kind;  // 3 bits
  uint64_t sim_wide_41;  // 41 bits
  uint8_t sim_wrapper_misc[10];  // undriven top-level inputs: 8 of 1 bit, then 2 of 2 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t sim_dbg_disable;
};

}  // namespace kelto_a
