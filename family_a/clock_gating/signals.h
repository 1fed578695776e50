// Signals of the clock-gating network: clock enables and requests, and the multi-bit clock vectors (the one-bit tested nets are in nets.h).
#pragma once
#include <cstdint>

namespace kelto_a {

struct ClockGatingSignals {
  uint8_t clk_analog_cmp_en;
  uint8_t clk_bod_sample;  // brown-out sampling clock source, copied into clkctrl_clk_vec bit 1 in the next pass
  uint8_t clk_ccl_main_en;
  uint8_t clk_ccl_core_en;  // the custom logic's core clock latch
  uint8_t clk_clkctrl_sync_en;
  uint8_t clk_cpu_en;
  uint8_t clk_cpu_req;
  uint8_t clk_dbg_gate;  // debug bus interface clock: high while the interface's bus is idle
  uint8_t clk_dbg_run;  // debug clock raised while the run control halts the CPU with halt notify on
  uint8_t clk_dbg_regs0_en;
  uint8_t clk_dbg_regs1_en;
  uint8_t clk_event_sys_en;
  uint8_t clk_irq_ctrl_en;
  uint8_t clk_main_gated_src;  // 4 clock values, bit i = one clock
  uint8_t clk_main_sel;
  uint8_t clk_main_sel_held;
  uint8_t clk_nvm_en;
  uint8_t clk_nvm_mem_en;  // enable latch of the NVM memory-port clock
  uint8_t clk_ocd_en;
  uint8_t clk_osc1_div_vec;  // 3 clock values, bit i = one clock
  uint8_t clk_osc1_src;  // oscillator-1 clock source, copied into clkctrl_clk_vec bit 3
  uint8_t clk_osc2_div_vec;  // 7 clock values, bit i = one clock
  uint32_t clk_osc3_div_vec;  // 17 clock values, bit i = one clock
  uint8_t clk_osc_pair;  // 2 clock values, bit i = one clock
  uint8_t clk_osc_trio;  // 3 clock values, bit i = one clock
  uint8_t clk_per_en;
  uint8_t clk_per_req;
  uint8_t clk_port_mux_en;
  uint8_t clk_reg006e_en;
  uint32_t clk_req_all;  // 21 bits
  uint32_t clk_req_vec;  // 21 bits
  uint8_t clk_rtc_reg_en;
  uint8_t clk_rtc_src;  // real-time counter clock source, copied into clkctrl_clk_vec bit 5
  uint8_t clk_rtc_sync_en;
  uint8_t clk_sleepctrl_en;
  uint8_t clk_slow_src;  // slow clock source, copied into clkctrl_clk_vec bit 2
  uint8_t clk_sys_cfg_en;
  uint8_t clk_timcapt0_main_en;
  uint8_t clk_timcapt0_reg_en;
  uint8_t clk_timcapt1_main_en;
  uint8_t clk_timcapt1_reg_en;
  uint8_t clk_timcapt2_main_en;
  uint8_t clk_timcapt2_reg_en;
  uint8_t clk_timcapt3_main_en;
  uint8_t clk_timcapt3_reg_en;
  uint8_t clk_usart0_reg_en;
  uint8_t clk_usart1_reg_en;
  uint8_t clk_usart2_reg_en;
  uint8_t clk_usart3_reg_en;
  uint16_t clkctrl_clk_vec;  // 11 clock values, bit i = one clock
  uint16_t clkctrl_div3_qn;  // 16 clock values, bit i = one clock
  uint8_t clkctrl_osc_on;  // 5 clock values, bit i = one clock
  uint8_t clkctrl_osc_on4;  // 4 clock values, bit i = one clock
  uint16_t sim_clk_out;  // 11 clock values, bit i = one clock
  uint8_t sram_bank_clk;  // 4 clock values, bit i = one clock

  // Not signals: the packed inputs each of these functions of the network last ran on (bit 63 set;
  // 0: run it again). A call on the same inputs would write what its outputs hold.
  uint64_t clkgate_presc_key;  // clkgate_prescaler_stage_clocks
  uint64_t clkgate_fanout_key;  // clock_fanout
  uint64_t clkgate_gates_key;  // clkgate_main_clock_gates, taken only while the main clock is high
  uint64_t clkgate_side_key[2];  // clkgate_side_outputs: [0] what an oscillator edge may move (with its bits of the shared request words), [1] the rest

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t clk_ext_in;
  uint8_t clk_per_keep;
};

}  // namespace kelto_a
