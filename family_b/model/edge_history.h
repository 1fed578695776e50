// Edge detection state of the evaluation pass: the previous value of every watched net and the
// held copies through which the held nets are sampled one pass late.
#pragma once

#include <cstdint>

namespace kelto_b {

// Held copies of the held nets, one bit each; 0 at power-up.
struct HeldNetCopies {
  uint8_t aux_count11_reset;
  uint8_t clk_ctrl_reset;
  uint8_t clk_div_hold;
  uint8_t clk_presc_rst;
  uint8_t ext_irq0_clear;
  uint8_t ext_irq1_clear;
  uint8_t ext_irq2_clear;
  uint8_t i2c0_pd_ctrl_reset;
  uint8_t i2c0_pd_gclk_a;
  uint8_t i2c0_pd_gclk_b;
  uint8_t i2c0_pd_reset;
  uint8_t i2c1_pd_ctrl_reset;
  uint8_t i2c1_pd_gclk_a;
  uint8_t i2c1_pd_gclk_b;
  uint8_t i2c1_pd_reset;
  uint8_t i2c0_i2int_set_pd;
  uint8_t i2c1_i2int_set_pd;
  uint8_t ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;
  uint8_t moncom_reset;
  uint8_t rst_req_por;
  uint8_t nvm_stamp_trig;
  uint8_t nvm_ctl_reset_c;
  uint8_t nvm_ctl_reset_d;
  uint8_t nvm_ctl_reset_e;
  uint8_t nvm_dec_reset;
  uint8_t wake_event;
  uint8_t nvm_op_time0;
  uint8_t nvm_op_time1;
  uint8_t nvm_op_time2;
  uint8_t nvm_op_time3;
  uint8_t nvm_op_time4;
  uint8_t nvm_op_time5;
  uint8_t nvm_reset;
  uint8_t presc_reset;
  uint8_t ptc_acq_reset_n;
  uint8_t ptc_sync_clk;
  uint8_t ptc_sync_reset_n;
  uint8_t ptc_wcomp_reset_n;
  uint8_t reset_delay_a_clr;
  uint8_t reset_delay_b_reset;
  uint8_t reset_req_latch;
  uint8_t rst_chain_a;
  uint8_t rst_chain_b;
  uint8_t rst_chain_c;
  uint8_t rst_chain_d;
  uint8_t rst_chain_e;
  uint8_t sertest_reset;
  uint8_t spi0_count_reset;
  uint8_t spi0_prog_reset;
  uint8_t spi1_count_reset;
  uint8_t spm_reset_a;
  uint8_t spm_reset_b;
  uint8_t spm_reset_c;
  uint8_t sys_reset;
  uint8_t tc_reset;
  uint8_t tim2_irq_req;
  uint8_t tim2_sync_clr;
  uint8_t i2c0_int_set;
  uint8_t i2c1_int_set;
  uint8_t usart0_pin_ff_clr;
  uint8_t usart0_flag_reset;
  uint8_t usart1_pin_ff_clr;
  uint8_t usart1_flag_reset;
  uint8_t usart2_pin_ff_clr;
  uint8_t usart2_flag_reset;
  uint8_t wdt_clr_b;
  uint8_t xosc_mon_count_reset;
  uint8_t xosc_mon_preset;
  uint8_t xosc_mon_reset;
};

// Previous values of the direct nets, one bit each, side by side: the end of a pass gathers the nets
// into one of these and compares and copies it whole.
struct DirectNetHistory {
  uint8_t clk_adc;
  uint8_t clk_cpu;
  uint8_t clk_div_out;
  uint8_t clk_fast;
  uint8_t clk_io;
  uint8_t clk_main;
  uint8_t clk_moncom;
  uint8_t clk_moncom_phy;
  uint8_t clk_nvm;
  uint8_t clk_presc;
  uint8_t clk_ptc;
  uint8_t clk_ptc_acq;
  uint8_t clk_sertest;
  uint8_t clk_slow;
  uint8_t clk_spi0;
  uint8_t clk_spi1;
  uint8_t clk_sram;
  uint8_t clk_switch;
  uint8_t clk_sys;
  uint8_t clk_sys_src;
  uint8_t clk_test_halt;
  uint8_t clk_tim0;
  uint8_t clk_tim1;
  uint8_t clk_tim2;
  uint8_t clk_tim2_async;
  uint8_t clk_tim3;
  uint8_t clk_tim4;
  uint8_t clk_tim_presc;
  uint8_t clk_twi0;
  uint8_t clk_twi1;
  uint8_t clk_usart0;
  uint8_t clk_usart0_sfd;
  uint8_t clk_usart1;
  uint8_t clk_usart1_sfd;
  uint8_t clk_usart2;
  uint8_t clk_usart2_sfd;
  uint8_t clk_wdt;
  uint8_t clk_xosc_mon;
  uint8_t ext_irq0_pin;
  uint8_t ext_irq1_pin;
  uint8_t ext_irq2_pin;
  uint8_t i2c0_scl_pin;
  uint8_t i2c1_scl_pin;
  uint8_t model_state0;
  uint8_t nvm_strobe0;
  uint8_t nvm_strobe1;
  uint8_t nvm_strobe2;
  uint8_t nvm_strobe3;
  uint8_t nvm_strobe4;
  uint8_t nvm_strobe5;
  uint8_t nvm_tmo_long;
  uint8_t nvm_tmo_short;
  uint8_t spi1_reset;
  uint8_t twi0_sda_rst;
  uint8_t twi1_sda_rst;
  uint8_t usart0_pin_clk;
  uint8_t usart1_pin_clk;
  uint8_t usart2_pin_clk;
  uint8_t xosc_sync_clk;
  uint8_t clk_presc_stage[9];
  uint8_t wdt_presc_stage[12];
  uint8_t src_div_stage[8];
  uint8_t fast_div_stage[3];
  uint8_t reset_delay_a_clk;      // stage 0 of reset_delay_a
  uint8_t clk_rstdly[15];         // stages 1..15 of reset_delay_a
  uint8_t reset_delay_b_clk[13];  // stages 1..13 of reset_delay_b (stage 0 runs on clk_xosc_mon)
};

// Previous value of each watched net, one bit each; 1 at power-up, so the first pass sees no rise.
// A held net has the previous value of its held copy here, in the first base: the end of a pass
// copies the held copies into it whole.
struct WatchedNetHistory : HeldNetCopies, DirectNetHistory {};

struct EdgeHistory {
  WatchedNetHistory prev;
  HeldNetCopies held;
};

}  // namespace kelto_b
