// Edge detection state of the evaluation pass: the watched nets themselves (the ones that are plain
// fields of the store, laid side by side), the previous value of every watched net and the held
// copies through which the held nets are sampled one pass late.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// The held nets that are plain fields of the store, side by side and in the order of their copies:
// the end of a pass compares and copies them as one run of bytes. (A net of a unit of a repeated
// module, or of a module whose fields the rest gate compares as a whole, stays with its module, in a
// run of that module's watched nets, and is gathered run by run after this run.)
struct HeldNets {
  chip::store_t<1> aux_count11_reset;
  chip::store_t<1> clk_ctrl_reset;
  chip::store_t<1> clk_div_hold;
  chip::store_t<1> clk_presc_rst;
  chip::store_t<1> ext_irq0_clear;
  chip::store_t<1> ext_irq1_clear;
  chip::store_t<1> ext_irq2_clear;
  chip::store_t<1> ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;
  chip::store_t<1> moncom_reset;
  chip::store_t<1> rst_req_por;
  chip::store_t<1> nvm_stamp_trig;
  chip::store_t<1> nvm_ctl_reset_c;
  chip::store_t<1> nvm_ctl_reset_d;
  chip::store_t<1> nvm_ctl_reset_e;
  chip::store_t<1> nvm_dec_reset;
  chip::store_t<1> wake_event;
  chip::store_t<1> nvm_op_time0;
  chip::store_t<1> nvm_op_time1;
  chip::store_t<1> nvm_op_time2;
  chip::store_t<1> nvm_op_time3;
  chip::store_t<1> nvm_op_time4;
  chip::store_t<1> nvm_op_time5;
  chip::store_t<1> nvm_reset;
  chip::store_t<1> presc_reset;
  chip::store_t<1> ptc_acq_reset_n;
  chip::store_t<1> ptc_sync_clk;
  chip::store_t<1> ptc_sync_reset_n;
  chip::store_t<1> ptc_wcomp_reset_n;
  chip::store_t<1> reset_delay_a_clr;
  chip::store_t<1> reset_delay_b_reset;
  chip::store_t<1> reset_req_latch;
  chip::store_t<1> rst_chain_a;
  chip::store_t<1> rst_chain_b;
  chip::store_t<1> rst_chain_c;
  chip::store_t<1> rst_chain_d;
  chip::store_t<1> rst_chain_e;
  chip::store_t<1> sertest_reset;
  chip::store_t<1> spm_reset_a;
  chip::store_t<1> spm_reset_b;
  chip::store_t<1> spm_reset_c;
  chip::store_t<1> sys_reset;
  chip::store_t<1> tc_reset;
  chip::store_t<1> wdt_clr_b;
  chip::store_t<1> xosc_mon_count_reset;
  chip::store_t<1> xosc_mon_preset;
  chip::store_t<1> xosc_mon_reset;
};

// The nets that the clock controller alone writes, first in the pass (its source, system and module
// clocks and its ripple counters' stage clocks), side by side: their edges are formed once after it,
// as a bitmap over this run (schedule.cpp).
struct ClockControllerNets {
  chip::store_t<1> clk_adc;
  chip::store_t<1> clk_cpu;
  chip::store_t<1> clk_div_out;
  chip::store_t<1> clk_fast;
  chip::store_t<1> clk_io;
  chip::store_t<1> clk_main;
  chip::store_t<1> clk_moncom;
  chip::store_t<1> clk_moncom_phy;
  chip::store_t<1> clk_nvm;
  chip::store_t<1> clk_presc;
  chip::store_t<1> clk_ptc;
  chip::store_t<1> clk_ptc_acq;
  chip::store_t<1> clk_sertest;
  chip::store_t<1> clk_slow;
  chip::store_t<1> clk_spi0;
  chip::store_t<1> clk_spi1;
  chip::store_t<1> clk_sram;
  chip::store_t<1> clk_switch;
  chip::store_t<1> clk_sys;
  chip::store_t<1> clk_sys_src;
  chip::store_t<1> clk_test_halt;
  chip::store_t<1> clk_tim0;
  chip::store_t<1> clk_tim1;
  chip::store_t<1> clk_tim2;
  chip::store_t<1> clk_tim3;
  chip::store_t<1> clk_tim4;
  chip::store_t<1> clk_tim_presc;
  chip::store_t<1> clk_twi0;
  chip::store_t<1> clk_twi1;
  chip::store_t<1> clk_usart0;
  chip::store_t<1> clk_usart0_sfd;
  chip::store_t<1> clk_usart1;
  chip::store_t<1> clk_usart1_sfd;
  chip::store_t<1> clk_usart2;      // held high in builds without a third serial port
  chip::store_t<1> clk_usart2_sfd;
  chip::store_t<1> clk_wdt;
  chip::store_t<1> clk_xosc_mon;
  chip::store_t<1> clk_presc_stage[9];  // stage clocks, element k clocks bit k
  chip::store_t<1> wdt_presc_stage[12];  // stage clocks, element k clocks bit k
  chip::store_t<1> src_div_stage[8];  // stage clocks, element k clocks bit k
  chip::store_t<1> fast_div_stage[3];  // stage clocks, element k clocks bit k
};

// The direct nets that are plain fields of the store, side by side and in the order of their
// previous values: the clock controller's, then the others. The three nets after the clock
// controller's share its last word; the next eight, which stand for long stretches (the external
// inputs' pins among them), fill one word of their own, so that the external interrupts' gate, which
// compares whole words, finds its pins' word standing while they do (a test asks for it). Timer 2's
// asynchronous clock follows the main clock while the timer runs from the I/O clock: it opens the
// word after them.
struct DirectNets : ClockControllerNets {
  chip::store_t<1> reset_delay_a_clk;
  chip::store_t<1> nvm_tmo_long;
  chip::store_t<1> nvm_tmo_short;
  chip::store_t<1> ext_irq0_pin;
  chip::store_t<1> ext_irq1_pin;
  chip::store_t<1> ext_irq2_pin;
  chip::store_t<1> model_state0;
  chip::store_t<1> xosc_sync_clk;
  chip::store_t<1> nvm_strobe0;
  chip::store_t<1> nvm_strobe1;
  chip::store_t<1> nvm_strobe2;
  chip::store_t<1> clk_tim2_async;
  chip::store_t<1> nvm_strobe3;
  chip::store_t<1> nvm_strobe4;
  chip::store_t<1> nvm_strobe5;
  chip::store_t<1> clk_rstdly[15];  // stage clocks of reset_delay_a bits 1..15 (element k clocks bit k + 1)
  chip::store_t<1> reset_delay_b_clk[13];  // stage clocks of reset_delay_b bits 1..13 (element k clocks bit k + 1)
};

// The watched nets' part of the store.
struct WatchedNets : HeldNets, DirectNets {};

// Held copies of the held nets of the units (and of timer 2, whose fields the rest gate compares as
// a whole), one bit each, unit by unit in the order in which each unit lays its nets side by side:
// the end of a pass takes each unit's run by one copy (schedule_history.cpp).
struct HeldUnitNetCopies {
  uint8_t i2c0_pd_ctrl_reset;
  uint8_t i2c0_pd_gclk_a;
  uint8_t i2c0_pd_gclk_b;
  uint8_t i2c0_pd_reset;
  uint8_t i2c0_i2int_set_pd;
  uint8_t i2c0_int_set;
  uint8_t i2c1_pd_ctrl_reset;
  uint8_t i2c1_pd_gclk_a;
  uint8_t i2c1_pd_gclk_b;
  uint8_t i2c1_pd_reset;
  uint8_t i2c1_i2int_set_pd;
  uint8_t i2c1_int_set;
  uint8_t spi0_count_reset;
  uint8_t spi0_prog_reset;
  uint8_t spi1_count_reset;
  uint8_t tim2_irq_req;
  uint8_t tim2_sync_clr;
  uint8_t usart0_pin_ff_clr;
  uint8_t usart0_flag_reset;
  uint8_t usart1_pin_ff_clr;
  uint8_t usart1_flag_reset;
  uint8_t usart2_pin_ff_clr;
  uint8_t usart2_flag_reset;
};

// Held copies of the held nets, one bit each; 0 at power-up: the copy of the store's run (HeldNets),
// then the units' copies.
struct HeldNetCopies : HeldNets, HeldUnitNetCopies {};

// Previous values of the direct nets of the units, one bit each, unit by unit in the order of each
// unit's run.
struct DirectUnitNetHistory {
  uint8_t twi0_sda_rst;
  uint8_t i2c0_scl_pin;
  uint8_t twi1_sda_rst;
  uint8_t i2c1_scl_pin;
  uint8_t spi1_reset;
  uint8_t usart0_pin_clk;
  uint8_t usart1_pin_clk;
  uint8_t usart2_pin_clk;
};

// Previous values of the direct nets, one bit each: the copy of the store's run (DirectNets), then
// the units' previous values.
struct DirectNetHistory : DirectNets, DirectUnitNetHistory {};

// Previous value of each watched net, one bit each; 1 at power-up, so the first pass sees no rise.
// A held net has the previous value of its held copy here, in the first base: the end of a pass
// copies the held copies into it whole.
struct WatchedNetHistory : HeldNetCopies, DirectNetHistory {};

struct EdgeHistory {
  WatchedNetHistory prev;
  HeldNetCopies held;
};

}  // namespace kelto_b
