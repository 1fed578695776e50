// Real-time counter, source-clock side: the counter with its compare and period copies and event
// toggles, the periodic timer with its channel and the frequency correction, the counter tick and
// match strobes, the periodic timer's selected bit and event outputs.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Correction cycle: 128 steps of 7813 source-clock ticks.
constexpr uint16_t kCorrDivReload = 7812;
constexpr uint8_t kCorrStepReload = 127;

// The RTC side of one transfer channel: the request toggle through two stages; a load turns the
// done toggle, which ends the load strobe.
void shift_request(uint8_t& meta, uint8_t& sync, uint8_t req) {
  sync = meta;
  meta = req & 1u;
}

}  // namespace

// Load strobes of the counter clock's channels and the idle flags of its event channels, from the
// flops as they stand.
void Vsim_top::rtc_count_domain_wires() {
  rtc_count_xload = (rtc_count_xdone ^ rtc_count_xreq_sync) & 1u;
  rtc_cmp_xload = (rtc_cmp_xdone ^ rtc_cmp_xreq_sync) & 1u;
  rtc_period_xload = (rtc_period_xdone ^ rtc_period_xreq_sync) & 1u;
  rtc_ctrl_xload = (rtc_ctrl_xdone ^ rtc_ctrl_xreq_sync) & 1u;
  rtc_reg6_xload = (rtc_reg6_xdone ^ rtc_reg6_xreq_sync) & 1u;
  rtc_overflow_idle = (rtc_overflow_toggle == rtc_overflow_ack_sync);
  rtc_cmp_idle = (rtc_cmp_toggle == rtc_cmp_ack_sync);
}

void Vsim_top::rtc_pit_domain_wires() {
  rtc_periodic_xload = (rtc_periodic_xdone ^ rtc_periodic_xreq_sync) & 1u;
  rtc_periodic_idle = (rtc_periodic_toggle == rtc_periodic_ack_sync);
}

// Correction terms from the counters as they stand; c counts the cycle's steps down from 127 and
// bit k of the correction byte places its events on the steps whose low 7-k bits equal 2^(6-k).
void Vsim_top::rtc_correction_wires() {
  const uint8_t run = rtc_corr_run & 1u;
  rtc_corr_off = (rtc_ctrl_xload & rtc_corr_en & 1u) ^ 1u;
  rtc_corr_reload = (run | rtc_corr_off) ^ 1u;
  rtc_corr_div_zero = (rtc_corr_div == 0) & run;
  rtc_corr_step_zero = (rtc_corr_step == 0) & run;
  rtc_corr_sign = bit(rtc_reg6_rtcclk, 7) & run;
  const unsigned c = rtc_corr_step & 0x7Fu, r = rtc_reg6_rtcclk;
  bool hit = false;
  for (unsigned k = 0; k < 7; ++k) {
    const unsigned mod = 128u >> k, at = 64u >> k;
    if (bit(r, k) && c % mod == at) hit = true;
  }
  rtc_corr_event = static_cast<uint8_t>(run && rtc_corr_div == 0 && hit);
}

// Counter clock: the count, the compare and period copies, the control and correction values,
// the request stages and done toggles of those channels, the event toggles and outputs, the
// acknowledge stages.
void Vsim_top::_sequent__TOP__443(Syms*) {
  if (rst_rtc) {
    rtc_count_rtcclk = rtc_cmp_rtcclk = 0;
    rtc_period_rtcclk = 0xFFFF;
    rtc_en_rtcclk = rtc_presc_rtcclk = rtc_reg6_rtcclk = 0;
    rtc_count_xreq_meta = rtc_count_xreq_sync = rtc_count_xdone = 0;
    rtc_cmp_xreq_meta = rtc_cmp_xreq_sync = rtc_cmp_xdone = 0;
    rtc_period_xreq_meta = rtc_period_xreq_sync = rtc_period_xdone = 0;
    rtc_ctrl_xreq_meta = rtc_ctrl_xreq_sync = rtc_ctrl_xdone = 0;
    rtc_reg6_xreq_meta = rtc_reg6_xreq_sync = rtc_reg6_xdone = 0;
    rtc_overflow_toggle = rtc_cmp_toggle = rtc_evout = 0;
    rtc_overflow_ack_meta = rtc_overflow_ack_sync = rtc_cmp_ack_meta = rtc_cmp_ack_sync = 0;
    rtc_count_domain_wires();
    return;
  }
  if (rtc_count_xload)
    rtc_count_rtcclk = static_cast<uint16_t>(~rtc_count_xfer);
  else if (rtc_ovf_match)
    rtc_count_rtcclk = 0;
  else if (rtc_cnt_tick)
    rtc_count_rtcclk = static_cast<uint16_t>(rtc_count_rtcclk + 1u);
  if (rtc_cmp_xload) rtc_cmp_rtcclk = static_cast<uint16_t>(~rtc_cmp_xfer);
  if (rtc_period_xload) rtc_period_rtcclk = static_cast<uint16_t>(~rtc_period_xfer);
  if (rtc_ctrl_xload) {
    rtc_en_rtcclk = rtc_enable & 1u;
    rtc_presc_rtcclk = static_cast<uint8_t>(15u - (rtc_prescale_code & 0xFu));
  }
  if (rtc_reg6_xload) rtc_reg6_rtcclk = static_cast<uint8_t>(~rtc_reg6_xfer);
  rtc_count_xdone ^= rtc_count_xload & 1u;
  rtc_cmp_xdone ^= rtc_cmp_xload & 1u;
  rtc_period_xdone ^= rtc_period_xload & 1u;
  rtc_ctrl_xdone ^= rtc_ctrl_xload & 1u;
  rtc_reg6_xdone ^= rtc_reg6_xload & 1u;
  shift_request(rtc_count_xreq_meta, rtc_count_xreq_sync, rtc_count_xreq);
  shift_request(rtc_cmp_xreq_meta, rtc_cmp_xreq_sync, rtc_cmp_xreq);
  shift_request(rtc_period_xreq_meta, rtc_period_xreq_sync, rtc_period_xreq);
  shift_request(rtc_ctrl_xreq_meta, rtc_ctrl_xreq_sync, rtc_ctrl_xreq);
  shift_request(rtc_reg6_xreq_meta, rtc_reg6_xreq_sync, rtc_reg6_xreq);
  // A match while the previous event is not yet taken by the main clock is lost.
  rtc_overflow_toggle ^= rtc_ovf_match & rtc_overflow_idle & 1u;
  rtc_cmp_toggle ^= rtc_cmp_match & rtc_cmp_idle & 1u;
  rtc_evout = static_cast<uint8_t>((rtc_ovf_match & 1u) | (rtc_cmp_match & 1u) << 1);
  rtc_overflow_ack_sync = rtc_overflow_ack_meta;
  rtc_overflow_ack_meta = rtc_overflow_ack & 1u;
  rtc_cmp_ack_sync = rtc_cmp_ack_meta;
  rtc_cmp_ack_meta = rtc_cmp_ack & 1u;
  rtc_count_domain_wires();
}

// Periodic-timer clock: the periodic channel, the timer's event toggle, the prescaler's half-rate
// phase and the correction counters.
void Vsim_top::_sequent__TOP__445(Syms*) {
  if (rst_rtc) {
    rtc_pit_en_rtcclk = rtc_pit_sel_rtcclk = 0;
    rtc_periodic_xreq_meta = rtc_periodic_xreq_sync = rtc_periodic_xdone = 0;
    rtc_periodic_toggle = rtc_periodic_ack_meta = rtc_periodic_ack_sync = rtc_pit_sel_bit_q = 0;
    rtc_half_phase = rtc_corr_run = rtc_corr_keep = 0;
    rtc_corr_div = kCorrDivReload;
    rtc_corr_step = kCorrStepReload;
    rtc_pit_domain_wires();
    rtc_correction_wires();
    return;
  }
  if (rtc_periodic_xload) {
    rtc_pit_en_rtcclk = rtc_periodic_enable & 1u;
    rtc_pit_sel_rtcclk = static_cast<uint8_t>(15u - (rtc_pit_period_code & 0xFu));
  }
  rtc_periodic_xdone ^= rtc_periodic_xload & 1u;
  shift_request(rtc_periodic_xreq_meta, rtc_periodic_xreq_sync, rtc_periodic_xreq);
  rtc_periodic_toggle ^= rtc_pit_sel_bit & (rtc_pit_sel_bit_q ^ 1u) & rtc_periodic_idle & 1u;
  rtc_pit_sel_bit_q = rtc_pit_sel_bit & 1u;
  rtc_periodic_ack_sync = rtc_periodic_ack_meta;
  rtc_periodic_ack_meta = rtc_periodic_ack & 1u;
  rtc_half_phase = static_cast<uint8_t>((rtc_corr_event ? rtc_half_phase : rtc_half_phase ^ 1u) & rtc_presc_run & 1u);

  // Correction: a control transfer with the correction enabled starts it; disabling it ends it at
  // the end of the running cycle (or at once while the prescaler stands).
  const bool off = rtc_corr_off & 1u;
  const bool cycle_end = rtc_corr_step_zero && rtc_corr_div_zero && !rtc_corr_keep;
  const bool reload = rtc_corr_reload & 1u, div_zero = rtc_corr_div_zero & 1u, run = rtc_corr_run & 1u;
  if (!off)
    rtc_corr_run = 1;
  else if (!rtc_presc_run || cycle_end)
    rtc_corr_run = 0;
  if (rtc_ctrl_xload) rtc_corr_keep = off ? 0 : 1;
  if (reload || div_zero) {
    rtc_corr_step = reload ? kCorrStepReload : static_cast<uint8_t>((rtc_corr_step - 1u) & 0x7Fu);
    rtc_corr_div = kCorrDivReload;
  } else if (run) {
    rtc_corr_div = static_cast<uint16_t>(rtc_corr_div - 1u);
  }
  rtc_pit_domain_wires();
  rtc_correction_wires();
}

// Counter tick: every source-clock tick (prescaler 0; a removing correction event takes one out),
// the half-rate tick (1), or the falling edge of prescaler bit s-2 (s >= 2); the match strobes.
void Vsim_top::rtc_counter_tick_wires() {
  const unsigned s = rtc_presc_rtcclk & 0xFu;
  rtc_presc_bit = s >= 2 ? bit(rtc_presc_cnt, s - 2) : 0;
  uint8_t src;
  if (s == 0)
    src = (rtc_corr_event ^ 1u) | rtc_corr_sign;
  else if (s == 1)
    src = rtc_half_tick;
  else
    src = (rtc_presc_bit ^ 1u) & rtc_presc_bit_q;
  rtc_cnt_tick = src & rtc_en_rtcclk & (rtc_sync_a2 ^ 1u) & 1u;
  rtc_ovf_match = static_cast<uint8_t>((rtc_count_rtcclk == rtc_period_rtcclk) & rtc_cnt_tick);
  rtc_cmp_match = static_cast<uint8_t>((rtc_count_rtcclk == rtc_cmp_rtcclk) & rtc_cnt_tick);
}

// Periodic timer: prescaler bit p-1 for p = 1..14 while the timer runs; event outputs 0..6 are
// prescaler bits 11 down to 5, output 7 is bit 4.
void Vsim_top::rtc_pit_bit_wires() {
  rtc_pit_run = rtc_pit_en_rtcclk & (rtc_sync_b2 ^ 1u) & 1u;
  const unsigned p = rtc_pit_sel_rtcclk & 0xFu;
  rtc_pit_sel_bit = (p >= 1 && p <= 14) ? bit(rtc_presc_cnt, p - 1) & rtc_pit_run : 0;
  uint8_t out = static_cast<uint8_t>(bit(rtc_presc_cnt, 4) << 7);
  for (unsigned k = 0; k < 7; ++k) out = static_cast<uint8_t>(out | bit(rtc_presc_cnt, 11 - k) << k);
  rtc_pit_evout = rtc_pit_run ? out : 0;
}

void Vsim_top::_multiclk__TOP__473(Syms*) { rtc_counter_tick_wires(); }

void Vsim_top::_multiclk__TOP__474(Syms*) { rtc_pit_bit_wires(); }

}  // namespace kelto_a
