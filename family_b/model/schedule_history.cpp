// End-of-pass bookkeeping of the evaluation schedule: the copies of the watched nets that the next
// pass's edge tests compare against, and the change test that decides whether another pass must
// run.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

// Stores `now` into `slot` and answers the bits that differed.
inline uint8_t copy(uint8_t& slot, uint8_t now) {
  const uint8_t diff = slot ^ now;
  slot = now;
  return diff;
}

template <size_t N>
uint8_t copy_all(uint8_t (&slots)[N], const uint8_t (&nets)[N]) {
  uint8_t diff = 0;
  for (size_t k = 0; k < N; ++k) diff |= copy(slots[k], nets[k]);
  return diff;
}

}  // namespace

// Previous value := net for every direct net; for a held net the previous value of its held copy :=
// the held copy (taken before the copies themselves are renewed).
uint8_t Vsim_top::recordPreviousValues() {
  uint8_t changed = 0;
  prev.aux_count11_reset = held.aux_count11_reset;
  changed |= copy(prev.clk_adc, clk_adc);
  changed |= copy(prev.clk_cpu, clk_cpu);
  prev.clk_ctrl_reset = held.clk_ctrl_reset;
  prev.clk_div_hold = held.clk_div_hold;
  changed |= copy(prev.clk_div_out, clk_div_out);
  changed |= copy(prev.clk_fast, clk_fast);
  changed |= copy(prev.clk_io, clk_io);
  changed |= copy(prev.clk_main, clk_main);
  changed |= copy(prev.clk_moncom, clk_moncom);
  changed |= copy(prev.clk_moncom_phy, clk_moncom_phy);
  changed |= copy(prev.clk_nvm, clk_nvm);
  changed |= copy(prev.clk_presc, clk_presc);
  prev.clk_presc_rst = held.clk_presc_rst;
  changed |= copy(prev.clk_ptc, clk_ptc);
  changed |= copy(prev.clk_ptc_acq, clk_ptc_acq);
  changed |= copy(prev.clk_sertest, clk_sertest);
  changed |= copy(prev.clk_slow, clk_slow);
  changed |= copy(prev.clk_spi0, clk_spi0);
  changed |= copy(prev.clk_spi1, clk_spi1);
  changed |= copy(prev.clk_sram, clk_sram);
  changed |= copy(prev.clk_switch, clk_switch);
  changed |= copy(prev.clk_sys, clk_sys);
  changed |= copy(prev.clk_sys_src, clk_sys_src);
  changed |= copy(prev.clk_test_halt, clk_test_halt);
  changed |= copy(prev.clk_tim0, clk_tim0);
  changed |= copy(prev.clk_tim1, clk_tim1);
  changed |= copy(prev.clk_tim2, clk_tim2);
  changed |= copy(prev.clk_tim2_async, clk_tim2_async);
  changed |= copy(prev.clk_tim3, clk_tim3);
  changed |= copy(prev.clk_tim4, clk_tim4);
  changed |= copy(prev.clk_tim_presc, clk_tim_presc);
  changed |= copy(prev.clk_twi0, clk_twi0);
  changed |= copy(prev.clk_twi1, clk_twi1);
  changed |= copy(prev.clk_usart0, clk_usart0);
  changed |= copy(prev.clk_usart0_sfd, clk_usart0_sfd);
  changed |= copy(prev.clk_usart1, clk_usart1);
  changed |= copy(prev.clk_usart1_sfd, clk_usart1_sfd);
  changed |= copy(prev.clk_wdt, clk_wdt);
  changed |= copy(prev.clk_xosc_mon, clk_xosc_mon);
  prev.ext_irq0_clear = held.ext_irq0_clear;
  changed |= copy(prev.ext_irq0_pin, ext_irq0_pin);
  prev.ext_irq1_clear = held.ext_irq1_clear;
  changed |= copy(prev.ext_irq1_pin, ext_irq1_pin);
  prev.i2c0_pd_ctrl_reset = held.i2c0_pd_ctrl_reset;
  prev.i2c0_pd_gclk_a = held.i2c0_pd_gclk_a;
  prev.i2c0_pd_gclk_b = held.i2c0_pd_gclk_b;
  prev.i2c0_pd_reset = held.i2c0_pd_reset;
  changed |= copy(prev.i2c0_scl_pin, i2c[0].scl_pin);
  prev.i2c1_pd_ctrl_reset = held.i2c1_pd_ctrl_reset;
  prev.i2c1_pd_gclk_a = held.i2c1_pd_gclk_a;
  prev.i2c1_pd_gclk_b = held.i2c1_pd_gclk_b;
  prev.i2c1_pd_reset = held.i2c1_pd_reset;
  changed |= copy(prev.i2c1_scl_pin, i2c[1].scl_pin);
  prev.io__DOT__i2c0__DOT__i2int_set_pd = held.io__DOT__i2c0__DOT__i2int_set_pd;
  prev.io__DOT__i2c1__DOT__i2int_set_pd = held.io__DOT__i2c1__DOT__i2int_set_pd;
  prev.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync =
      held.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;
  changed |= copy(prev.model_state0, model_state0);
  prev.moncom_reset = held.moncom_reset;
  prev.nvm_ctl_reset_a = held.nvm_ctl_reset_a;
  prev.nvm_ctl_reset_b = held.nvm_ctl_reset_b;
  prev.nvm_ctl_reset_c = held.nvm_ctl_reset_c;
  prev.nvm_ctl_reset_d = held.nvm_ctl_reset_d;
  prev.nvm_ctl_reset_e = held.nvm_ctl_reset_e;
  prev.nvm_dec_reset = held.nvm_dec_reset;
  prev.nvm_flag_reset = held.nvm_flag_reset;
  prev.nvm_op_time0 = held.nvm_op_time0;
  prev.nvm_op_time1 = held.nvm_op_time1;
  prev.nvm_op_time2 = held.nvm_op_time2;
  prev.nvm_op_time3 = held.nvm_op_time3;
  prev.nvm_op_time4 = held.nvm_op_time4;
  prev.nvm_op_time5 = held.nvm_op_time5;
  prev.nvm_reset = held.nvm_reset;
  changed |= copy(prev.nvm_strobe0, nvm_strobe0);
  changed |= copy(prev.nvm_strobe1, nvm_strobe1);
  changed |= copy(prev.nvm_strobe2, nvm_strobe2);
  changed |= copy(prev.nvm_strobe3, nvm_strobe3);
  changed |= copy(prev.nvm_strobe4, nvm_strobe4);
  changed |= copy(prev.nvm_strobe5, nvm_strobe5);
  changed |= copy(prev.nvm_tmo_long, nvm_tmo_long);
  changed |= copy(prev.nvm_tmo_short, nvm_tmo_short);
  prev.presc_reset = held.presc_reset;
  prev.ptc_acq_reset_n = held.ptc_acq_reset_n;
  prev.ptc_sync_clk = held.ptc_sync_clk;
  prev.ptc_sync_reset_n = held.ptc_sync_reset_n;
  prev.ptc_wcomp_reset_n = held.ptc_wcomp_reset_n;
  prev.reset_delay_a_clr = held.reset_delay_a_clr;
  prev.reset_delay_b_reset = held.reset_delay_b_reset;
  prev.reset_req_latch = held.reset_req_latch;
  prev.rst_chain_a = held.rst_chain_a;
  prev.rst_chain_b = held.rst_chain_b;
  prev.rst_chain_c = held.rst_chain_c;
  prev.rst_chain_d = held.rst_chain_d;
  prev.rst_chain_e = held.rst_chain_e;
  prev.sertest_reset = held.sertest_reset;
  prev.spi0_count_reset = held.spi0_count_reset;
  prev.spi0_prog_reset = held.spi0_prog_reset;
  prev.spi1_count_reset = held.spi1_count_reset;
  changed |= copy(prev.spi1_reset, spi[1].reset);
  prev.spm_reset_a = held.spm_reset_a;
  prev.spm_reset_b = held.spm_reset_b;
  prev.spm_reset_c = held.spm_reset_c;
  prev.sys_reset = held.sys_reset;
  prev.tc_reset = held.tc_reset;
  prev.tim2_irq_req = held.tim2_irq_req;
  prev.tim2_sync_clr = held.tim2_sync_clr;
  prev.twi0_rst = held.twi0_rst;
  changed |= copy(prev.twi0_sda_rst, twi0_sda_rst);
  prev.twi1_rst = held.twi1_rst;
  changed |= copy(prev.twi1_sda_rst, twi1_sda_rst);
  changed |= copy(prev.usart0_evt_clk, usart[0].evt_clk);
  prev.usart0_evt_clr = held.usart0_evt_clr;
  prev.usart0_flag_reset = held.usart0_flag_reset;
  changed |= copy(prev.usart1_evt_clk, usart[1].evt_clk);
  prev.usart1_evt_clr = held.usart1_evt_clr;
  prev.usart1_flag_reset = held.usart1_flag_reset;
  prev.wdt_clr_b = held.wdt_clr_b;
  prev.xosc_mon_count_reset = held.xosc_mon_count_reset;
  prev.xosc_mon_preset = held.xosc_mon_preset;
  prev.xosc_mon_reset = held.xosc_mon_reset;
  changed |= copy(prev.xosc_sync_clk, xosc_sync_clk);
  changed |= copy_all(prev.clk_presc_stage, clk_presc_stage);
  changed |= copy_all(prev.wdt_presc_stage, wdt_presc_stage);
  changed |= copy_all(prev.src_div_stage, src_div_stage);
  changed |= copy_all(prev.fast_div_stage, fast_div_stage);
  changed |= copy(prev.reset_delay_a_clk, reset_delay_a_clk);
  changed |= copy_all(prev.clk_rstdly, clk_rstdly);
  changed |= copy(prev.reset_delay_b_clk[0], reset_delay_b_clk0);
  changed |= copy(prev.reset_delay_b_clk[1], reset_delay_b_clk1);
  changed |= copy(prev.reset_delay_b_clk[2], reset_delay_b_clk2);
  changed |= copy(prev.reset_delay_b_clk[3], reset_delay_b_clk3);
  changed |= copy(prev.reset_delay_b_clk[4], reset_delay_b_clk4);
  changed |= copy(prev.reset_delay_b_clk[5], reset_delay_b_clk5);
  changed |= copy(prev.reset_delay_b_clk[6], reset_delay_b_clk6);
  changed |= copy(prev.reset_delay_b_clk[7], reset_delay_b_clk7);
  changed |= copy(prev.reset_delay_b_clk[8], reset_delay_b_clk8);
  changed |= copy(prev.reset_delay_b_clk[9], reset_delay_b_clk9);
  changed |= copy(prev.reset_delay_b_clk[10], reset_delay_b_clk10);
  changed |= copy(prev.reset_delay_b_clk[11], reset_delay_b_clk11);
  changed |= copy(prev.reset_delay_b_clk[12], reset_delay_b_clk12);
  changed |= copy(prev.reset_delay_b_clk[13], reset_delay_b_clk13);
  return changed;
}

// Held copy := net, for every held net.
uint8_t Vsim_top::recordHeldCopies() {
  uint8_t changed = 0;
  changed |= copy(held.aux_count11_reset, aux_count11_reset);
  changed |= copy(held.clk_ctrl_reset, clk_ctrl_reset);
  changed |= copy(held.clk_div_hold, clk_div_hold);
  changed |= copy(held.clk_presc_rst, clk_presc_rst);
  changed |= copy(held.ext_irq0_clear, ext_irq0_clear);
  changed |= copy(held.ext_irq1_clear, ext_irq1_clear);
  changed |= copy(held.i2c0_pd_ctrl_reset, i2c[0].pd_ctrl_reset);
  changed |= copy(held.i2c0_pd_gclk_a, i2c[0].pd_gclk_a);
  changed |= copy(held.i2c0_pd_gclk_b, i2c[0].pd_gclk_b);
  changed |= copy(held.i2c0_pd_reset, i2c[0].pd_reset);
  changed |= copy(held.i2c1_pd_ctrl_reset, i2c[1].pd_ctrl_reset);
  changed |= copy(held.i2c1_pd_gclk_a, i2c[1].pd_gclk_a);
  changed |= copy(held.i2c1_pd_gclk_b, i2c[1].pd_gclk_b);
  changed |= copy(held.i2c1_pd_reset, i2c[1].pd_reset);
  changed |= copy(held.io__DOT__i2c0__DOT__i2int_set_pd, io__DOT__i2c0__DOT__i2int_set_pd);
  changed |= copy(held.io__DOT__i2c1__DOT__i2int_set_pd, io__DOT__i2c1__DOT__i2int_set_pd);
  changed |= copy(held.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync,
                  ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync);
  changed |= copy(held.moncom_reset, moncom_reset);
  changed |= copy(held.nvm_ctl_reset_a, nvm_ctl_reset_a);
  changed |= copy(held.nvm_ctl_reset_b, nvm_ctl_reset_b);
  changed |= copy(held.nvm_ctl_reset_c, nvm_ctl_reset_c);
  changed |= copy(held.nvm_ctl_reset_d, nvm_ctl_reset_d);
  changed |= copy(held.nvm_ctl_reset_e, nvm_ctl_reset_e);
  changed |= copy(held.nvm_dec_reset, nvm_dec_reset);
  changed |= copy(held.nvm_flag_reset, nvm_flag_reset);
  changed |= copy(held.nvm_op_time0, nvm_op_time0);
  changed |= copy(held.nvm_op_time1, nvm_op_time1);
  changed |= copy(held.nvm_op_time2, nvm_op_time2);
  changed |= copy(held.nvm_op_time3, nvm_op_time3);
  changed |= copy(held.nvm_op_time4, nvm_op_time4);
  changed |= copy(held.nvm_op_time5, nvm_op_time5);
  changed |= copy(held.nvm_reset, nvm_reset);
  changed |= copy(held.presc_reset, presc_reset);
  changed |= copy(held.ptc_acq_reset_n, ptc_acq_reset_n);
  changed |= copy(held.ptc_sync_clk, ptc_sync_clk);
  changed |= copy(held.ptc_sync_reset_n, ptc_sync_reset_n);
  changed |= copy(held.ptc_wcomp_reset_n, ptc_wcomp_reset_n);
  changed |= copy(held.reset_delay_a_clr, reset_delay_a_clr);
  changed |= copy(held.reset_delay_b_reset, reset_delay_b_reset);
  changed |= copy(held.reset_req_latch, reset_req_latch);
  changed |= copy(held.rst_chain_a, rst_chain_a);
  changed |= copy(held.rst_chain_b, rst_chain_b);
  changed |= copy(held.rst_chain_c, rst_chain_c);
  changed |= copy(held.rst_chain_d, rst_chain_d);
  changed |= copy(held.rst_chain_e, rst_chain_e);
  changed |= copy(held.sertest_reset, sertest_reset);
  changed |= copy(held.spi0_count_reset, spi[0].count_reset);
  changed |= copy(held.spi0_prog_reset, spi[0].prog_reset);
  changed |= copy(held.spi1_count_reset, spi[1].count_reset);
  changed |= copy(held.spm_reset_a, spm_reset_a);
  changed |= copy(held.spm_reset_b, spm_reset_b);
  changed |= copy(held.spm_reset_c, spm_reset_c);
  changed |= copy(held.sys_reset, sys_reset);
  changed |= copy(held.tc_reset, tc_reset);
  changed |= copy(held.tim2_irq_req, tim2_irq_req);
  changed |= copy(held.tim2_sync_clr, tim2_sync_clr);
  changed |= copy(held.twi0_rst, twi0_rst);
  changed |= copy(held.twi1_rst, twi1_rst);
  changed |= copy(held.usart0_evt_clr, usart[0].evt_clr);
  changed |= copy(held.usart0_flag_reset, usart[0].flag_reset);
  changed |= copy(held.usart1_evt_clr, usart[1].evt_clr);
  changed |= copy(held.usart1_flag_reset, usart[1].flag_reset);
  changed |= copy(held.wdt_clr_b, wdt_clr_b);
  changed |= copy(held.xosc_mon_count_reset, xosc_mon_count_reset);
  changed |= copy(held.xosc_mon_preset, xosc_mon_preset);
  changed |= copy(held.xosc_mon_reset, xosc_mon_reset);
  return changed;
}

// The change set: every watched net (a direct net against its previous value, a held net against
// its held copy, both gathered at the end of each pass), the initial block's toggle, and the second
// page buffer and the row latches of the NVM array operations. A change of any of them may move an
// edge or a combinational value of the next pass, so another pass follows.
uint64_t Vsim_top::_change_request(Syms*) {
  uint64_t changed = m_passChanged;
  m_passChanged = 0;
  changed |= copy(m_chgInitToggle, init_toggle);
  if (flash_pagebuf2 != m_chgPagebuf2) {
    m_chgPagebuf2 = flash_pagebuf2;
    changed = 1;
  }
  if (nvm_row_latch != m_chgRowLatch) {
    m_chgRowLatch = nvm_row_latch;
    changed = 1;
  }
  return changed;
}

// Test seam: the step log and hook of an attached probe.
void Vsim_top::probeStep(PassStep s) {
  PassProbe& probe = *m_passProbe;
  if (probe.count < PassProbe::kCapacity)
    probe.steps[probe.count++] = s;
  else
    probe.overflowed = true;
  if (probe.hook != nullptr) probe.hook(*this, s, probe.context);
}

}  // namespace kelto_b
