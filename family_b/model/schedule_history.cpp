// End-of-pass bookkeeping of the evaluation schedule: the copies of the watched nets that the next
// pass's edge tests compare against, and the change test that decides whether another pass must
// run.
#include <cstring>
#include <type_traits>

#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

// Stores `now` into `slot` and answers the bits that differed.
inline uint8_t copy(uint8_t& slot, uint8_t now) {
  const uint8_t diff = slot ^ now;
  slot = now;
  return diff;
}

// Stores the gathered values `now` into `slots` (side by side, single bytes) and answers non-zero
// when any byte differed: a compare and a copy of whole words instead of one per net.
template <class T>
uint8_t renew(T& slots, const T& now) {
  static_assert(alignof(T) == 1 && std::is_trivially_copyable_v<T>, "a run of single bytes");
  const auto* a = reinterpret_cast<const uint8_t*>(&slots);
  const auto* b = reinterpret_cast<const uint8_t*>(&now);
  uint64_t diff = 0;
  size_t k = 0;
  for (; k + 8 <= sizeof(T); k += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + k, 8);
    std::memcpy(&y, b + k, 8);
    diff |= x ^ y;
  }
  for (; k < sizeof(T); ++k) diff |= a[k] ^ b[k];
  slots = now;
  return diff != 0 ? 1 : 0;
}

}  // namespace

// Previous value := net for every direct net; for a held net the previous value of its held copy :=
// the held copy (taken before the copies themselves are renewed).
uint8_t Vsim_top::recordPreviousValues() {
  static_cast<HeldNetCopies&>(prev) = held;
  DirectNetHistory now;
  now.clk_adc = clk_adc;
  now.clk_cpu = clk_cpu;
  now.clk_div_out = clk_div_out;
  now.clk_fast = clk_fast;
  now.clk_io = clk_io;
  now.clk_main = clk_main;
  now.clk_moncom = clk_moncom;
  now.clk_moncom_phy = clk_moncom_phy;
  now.clk_nvm = clk_nvm;
  now.clk_presc = clk_presc;
  now.clk_ptc = clk_ptc;
  now.clk_ptc_acq = clk_ptc_acq;
  now.clk_sertest = clk_sertest;
  now.clk_slow = clk_slow;
  now.clk_spi0 = clk_spi0;
  now.clk_spi1 = clk_spi1;
  now.clk_sram = clk_sram;
  now.clk_switch = clk_switch;
  now.clk_sys = clk_sys;
  now.clk_sys_src = clk_sys_src;
  now.clk_test_halt = clk_test_halt;
  now.clk_tim0 = clk_tim0;
  now.clk_tim1 = clk_tim1;
  now.clk_tim2 = clk_tim2;
  now.clk_tim2_async = clk_tim2_async;
  now.clk_tim3 = clk_tim3;
  now.clk_tim4 = clk_tim4;
  now.clk_tim_presc = clk_tim_presc;
  now.clk_twi0 = clk_twi0;
  now.clk_twi1 = clk_twi1;
  now.clk_usart0 = clk_usart0;
  now.clk_usart0_sfd = clk_usart0_sfd;
  now.clk_usart1 = clk_usart1;
  now.clk_usart1_sfd = clk_usart1_sfd;
  now.clk_usart2 = clk_usart2;
  now.clk_usart2_sfd = clk_usart2_sfd;
  now.clk_wdt = clk_wdt;
  now.clk_xosc_mon = clk_xosc_mon;
  now.ext_irq0_pin = ext_irq0_pin;
  now.ext_irq1_pin = ext_irq1_pin;
  now.ext_irq2_pin = ext_irq2_pin;
  now.i2c0_scl_pin = i2c[0].scl_pin;
  now.i2c1_scl_pin = i2c[1].scl_pin;
  now.model_state0 = model_state0;
  now.nvm_strobe0 = nvm_strobe0;
  now.nvm_strobe1 = nvm_strobe1;
  now.nvm_strobe2 = nvm_strobe2;
  now.nvm_strobe3 = nvm_strobe3;
  now.nvm_strobe4 = nvm_strobe4;
  now.nvm_strobe5 = nvm_strobe5;
  now.nvm_tmo_long = nvm_tmo_long;
  now.nvm_tmo_short = nvm_tmo_short;
  now.spi1_reset = spi[1].reset;
  now.twi0_sda_rst = i2c[0].sda_rst;
  now.twi1_sda_rst = i2c[1].sda_rst;
  now.usart0_pin_clk = usart[0].pin_clk;
  now.usart1_pin_clk = usart[1].pin_clk;
  now.usart2_pin_clk = usart[2].pin_clk;
  now.xosc_sync_clk = xosc_sync_clk;
  now.reset_delay_a_clk = reset_delay_a_clk;
  std::memcpy(now.clk_presc_stage, clk_presc_stage, sizeof now.clk_presc_stage);
  std::memcpy(now.wdt_presc_stage, wdt_presc_stage, sizeof now.wdt_presc_stage);
  std::memcpy(now.src_div_stage, src_div_stage, sizeof now.src_div_stage);
  std::memcpy(now.fast_div_stage, fast_div_stage, sizeof now.fast_div_stage);
  std::memcpy(now.clk_rstdly, clk_rstdly, sizeof now.clk_rstdly);
  std::memcpy(now.reset_delay_b_clk, reset_delay_b_clk, sizeof now.reset_delay_b_clk);
  return renew(static_cast<DirectNetHistory&>(prev), now);
}

// Held copy := net, for every held net.
uint8_t Vsim_top::recordHeldCopies() {
  HeldNetCopies now;
  now.aux_count11_reset = aux_count11_reset;
  now.clk_ctrl_reset = clk_ctrl_reset;
  now.clk_div_hold = clk_div_hold;
  now.clk_presc_rst = clk_presc_rst;
  now.ext_irq0_clear = ext_irq0_clear;
  now.ext_irq1_clear = ext_irq1_clear;
  now.ext_irq2_clear = ext_irq2_clear;
  now.i2c0_pd_ctrl_reset = i2c[0].pd_ctrl_reset;
  now.i2c0_pd_gclk_a = i2c[0].pd_gclk_a;
  now.i2c0_pd_gclk_b = i2c[0].pd_gclk_b;
  now.i2c0_pd_reset = i2c[0].pd_reset;
  now.i2c1_pd_ctrl_reset = i2c[1].pd_ctrl_reset;
  now.i2c1_pd_gclk_a = i2c[1].pd_gclk_a;
  now.i2c1_pd_gclk_b = i2c[1].pd_gclk_b;
  now.i2c1_pd_reset = i2c[1].pd_reset;
  now.i2c0_i2int_set_pd = i2c[0].i2int_set_pd;
  now.i2c1_i2int_set_pd = i2c[1].i2int_set_pd;
  now.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync = ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;
  now.moncom_reset = moncom_reset;
  now.rst_req_por = rst_req_por;
  now.nvm_stamp_trig = nvm_stamp_trig;
  now.nvm_ctl_reset_c = nvm_ctl_reset_c;
  now.nvm_ctl_reset_d = nvm_ctl_reset_d;
  now.nvm_ctl_reset_e = nvm_ctl_reset_e;
  now.nvm_dec_reset = nvm_dec_reset;
  now.wake_event = wake_event;
  now.nvm_op_time0 = nvm_op_time0;
  now.nvm_op_time1 = nvm_op_time1;
  now.nvm_op_time2 = nvm_op_time2;
  now.nvm_op_time3 = nvm_op_time3;
  now.nvm_op_time4 = nvm_op_time4;
  now.nvm_op_time5 = nvm_op_time5;
  now.nvm_reset = nvm_reset;
  now.presc_reset = presc_reset;
  now.ptc_acq_reset_n = ptc_acq_reset_n;
  now.ptc_sync_clk = ptc_sync_clk;
  now.ptc_sync_reset_n = ptc_sync_reset_n;
  now.ptc_wcomp_reset_n = ptc_wcomp_reset_n;
  now.reset_delay_a_clr = reset_delay_a_clr;
  now.reset_delay_b_reset = reset_delay_b_reset;
  now.reset_req_latch = reset_req_latch;
  now.rst_chain_a = rst_chain_a;
  now.rst_chain_b = rst_chain_b;
  now.rst_chain_c = rst_chain_c;
  now.rst_chain_d = rst_chain_d;
  now.rst_chain_e = rst_chain_e;
  now.sertest_reset = sertest_reset;
  now.spi0_count_reset = spi[0].count_reset;
  now.spi0_prog_reset = spi[0].prog_reset;
  now.spi1_count_reset = spi[1].count_reset;
  now.spm_reset_a = spm_reset_a;
  now.spm_reset_b = spm_reset_b;
  now.spm_reset_c = spm_reset_c;
  now.sys_reset = sys_reset;
  now.tc_reset = tc_reset;
  now.tim2_irq_req = tim2_irq_req;
  now.tim2_sync_clr = tim2_sync_clr;
  now.i2c0_int_set = i2c[0].int_set;
  now.i2c1_int_set = i2c[1].int_set;
  now.usart0_pin_ff_clr = usart[0].pin_ff_clr;
  now.usart0_flag_reset = usart[0].flag_reset;
  now.usart1_pin_ff_clr = usart[1].pin_ff_clr;
  now.usart1_flag_reset = usart[1].flag_reset;
  now.usart2_pin_ff_clr = usart[2].pin_ff_clr;
  now.usart2_flag_reset = usart[2].flag_reset;
  now.wdt_clr_b = wdt_clr_b;
  now.xosc_mon_count_reset = xosc_mon_count_reset;
  now.xosc_mon_preset = xosc_mon_preset;
  now.xosc_mon_reset = xosc_mon_reset;
  return renew(held, now);
}

// The change set: every watched net (a direct net against its previous value, a held net against
// its held copy, both gathered at the end of each pass), the initial block's toggle, and the second
// page buffer and the row latches of the NVM array operations. A change of any of them may move an
// edge or a combinational value of the next pass, so another pass follows.
//
// The pass it asks for is left out when the repeat test (schedule_repeat.cpp) shows that it would
// change nothing: no held copy, initial toggle, second page buffer or row latch changed, and every
// signal read before a later step writes it ended the pass as its readers saw it. That pass would
// have answered no change, so the loop ends as it would have ended one pass later.
uint64_t Vsim_top::_change_request(Syms*) {
  uint64_t changed = m_passChanged;
  bool repeat_may_differ = m_heldChanged != 0 || !m_repeat.complete || m_repeat.after_settle;
  m_passChanged = 0;
  m_heldChanged = 0;
  m_repeat.after_settle = false;
  // A pass that left the rest group's steps out and ended with the group awake: one full pass more.
  if (m_rest.woke) {
    m_rest.woke = false;
    changed = 1;
    repeat_may_differ = true;
  }
  if (copy(m_chgInitToggle, init_toggle) != 0) {
    changed = 1;
    repeat_may_differ = true;
  }
  if (flash_pagebuf2 != m_chgPagebuf2) {
    m_chgPagebuf2 = flash_pagebuf2;
    changed = 1;
    repeat_may_differ = true;
  }
  if (nvm_row_latch != m_chgRowLatch) {
    m_chgRowLatch = nvm_row_latch;
    changed = 1;
    repeat_may_differ = true;
  }
  if (combinational()) changed |= clock_reset_inputs_changed();
  if (changed == 0) {
    if (VL_UNLIKELY(m_repeatCheck != nullptr)) checkRepeat(changed, false);
    return 0;
  }
  const bool skippable = !repeat_may_differ && repeat_inputs_unchanged();
  if (VL_UNLIKELY(m_repeatCheck != nullptr)) {
    checkRepeat(changed, skippable);
    return changed;
  }
  return skippable ? 0 : changed;
}

// Test seam: a pass the repeat test would have left out ran; the store it left must equal the store
// before it.
void Vsim_top::checkRepeat(uint64_t changed, bool skippable) {
  RepeatCheck& check = *m_repeatCheck;
  const uint8_t* const store = storeBytes();
  const size_t size = storeSize();
  if (check.pending) {
    check.pending = false;
    if (std::memcmp(store, check.before.data(), size) != 0 || changed != 0) {
      ++check.wrong;
      if (check.on_wrong != nullptr) check.on_wrong("a pass the repeat test left out changed the store");
    }
  }
  if (skippable) {
    ++check.predicted;
    check.pending = true;
    check.before.assign(store, store + size);
  }
}

// The clock controller and the reset, NVM start-up and sequencer blocks read registers and nets that
// steps later in the same pass write (stop registers, run requests, selects, the prescaler's stages,
// the sequencer's next state, the reset request). Their bytes are laid side by side and compared with
// their copy from the previous change test. They matter only where the blocks run.
uint8_t Vsim_top::clock_reset_inputs_changed() {
  uint8_t now[sizeof m_chgClockReset];
  uint8_t* out = now;
  const auto put = [&out](const auto& v) {
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
  };
  put(osc_sel_a), put(osc_sel_b), put(osc_sel_c), put(osc_sel_d), put(osc_sel_e), put(osc_req_e);
  put(clk_src_en), put(clk_prescale_act), put(clk_deep_stop), put(reset_hold), put(nvm_wait_gate);
  put(clk_main_run), put(clk_div_run), put(clk_div_tap), put(nvm_hold), put(nvm_q16), put(nvm_q18);
  put(clk_req_idle), put(nvm_busy_n), put(xosc_switch_delay), put(clk_run_sync), put(nvm_pagewrite_b);
  put(xosc_fail_flag), put(reset_req_any), put(start_tap_q), put(nvm_reset_req), put(clk_presc_load);
  put(seq_tim2_run), put(seq_ptc_clk_req), put(power_state_next), put(reset_delay_sel), put(clk_div_count);
  put(fast_div_count), put(wdt_presc_count), put(power_reduce0), put(power_reduce1), put(reset_delay_b_ff);
  put(reset_delay_a_ff), put(nvm_tmo_flags), put(nvm_wait_count), put(nvm_rows_loaded), put(nvm_rows_loaded_d);
  put(wdt_clk_stopped), put(ext_irq_req);
  for (const unsigned k : {kPortB, kPortC, kPortD})
    put(port[k].ovr2_en), put(port[k].ovr2_dir), put(port[k].ovr2_val_en), put(port[k].ovr2_val);
  const size_t size = static_cast<size_t>(out - now);
  const bool changed = std::memcmp(now, m_chgClockReset, size) != 0;
  std::memcpy(m_chgClockReset, now, size);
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
