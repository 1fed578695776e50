// Whether a timer's clocked block, run now, would change nothing. Each block returns at once on
// this test, and the schedule makes it at the call site, so that a timer with no clock selected and
// nothing addressed costs an inline test per edge instead of a call.
#pragma once

#include "family_b/model/Vsim_top.h"
#include "family_b/timers/timer_common.h"
#include "family_b/timers/timer_decode.h"

namespace kelto_b::timers {

// Timer 0's external clock pin sample after the edge: cleared in reset and by a prescaler reset,
// frozen while the timers are, else the pin level.
inline uint8_t timer0_next_sample(const Vsim_top& m) {
  return (m.sys_reset || m.tim_presc_rst_sync_req) ? uint8_t{0} : m.tim_run_en ? m.tim0_ext_level : m.tim0_ext_sample;
}

// Timer 0's block at rest: no write of its registers, no tick, no acknowledge, no reset, counting
// up, and its pin sample stands.
inline bool timer0_at_rest(const Vsim_top& m) {
  const bool reset = m.sys_reset;
  const unsigned a = m.io_addr;
  const bool writes = m.watch_io_k1 && (reset || a == kTimer0FlagsBus || a == kTimer0MaskBus ||
                                        (a >= kTimer0CtrlBus && a <= kTimer0OcrbBus));
  return !writes && !m.tim0_tick && !m.irq_ack && !reset && timer0_next_sample(m) == m.tim0_ext_sample &&
         m.tim0_count_up;
}

// The next state of a 16-bit timer's capture filter (formed on the I/O clock).
inline uint8_t timer16_filter_next(const Vsim_top& m, unsigned k) {
  return k == kTimer1   ? m.io__DOT__tim__DOT__tim1__DOT__next_state
         : k == kTimer3 ? m.io__DOT__tim__DOT__tim3__DOT__next_state
                                  : m.io__DOT__tim__DOT__tim4__DOT__next_state;
}

// A 16-bit timer's external clock pin sample after the edge.
inline uint8_t timer16_next_sample(const Vsim_top& m, const Timer16& t) {
  return (m.sys_reset || m.tim_presc_rst_sync_req) ? uint8_t{0} : m.tim_run_en ? t.pin_lvl : t.ext_sample;
}

// A 16-bit timer's block at rest: no access of any register (a read may be one of the latched
// 16-bit halves), no tick, no capture event, no acknowledge, no reset, counting up, its pin sample
// stands and, while the timers run, its capture filter stands.
inline bool timer16_at_rest(const Vsim_top& m, const Timer16& t, unsigned k) {
  return !m.watch_io_k1 && !m.watch_io_k2 && !t.tick && !t.capt_flag_set && !m.irq_ack && !m.sys_reset &&
         t.count_up && timer16_next_sample(m, t) == t.ext_sample &&
         (!m.tim_run_en || timer16_filter_next(m, k) == t.filter_state);
}

// The capture input of a 16-bit timer as its filter takes it on the I/O clock.
inline unsigned timer16_capture_input(const Vsim_top& m, const Timer16& t, unsigned k) {
  return k == kTimer1 ? t.capt_in : k == kTimer3 ? bit(m.port[kPortE].pin_prev, 2) : bit(m.port[kPortE].pin_prev, 0);
}

// The pin edge term of a 16-bit timer's external clock: the pin level against its last sample.
inline uint8_t timer16_pin_edge(const Timer16& t) { return static_cast<uint8_t>(~t.pin_lvl & t.ext_sample & 3u); }

// A 16-bit timer's filter step at rest: the filter stands settled on its input with no edge, its
// next state and edge outputs already say so, and the pin edge term is formed.
inline bool timer16_filter_at_rest(const Vsim_top& m, const Timer16& t, unsigned k) {
  const unsigned s = t.filter_state, in = timer16_capture_input(m, t, k);
  return ((s == 0 && !in) || (s == 6 && in)) && timer16_filter_next(m, k) == s && !t.capt_rise && !t.capt_fall &&
         t.pin_edge == timer16_pin_edge(t);
}

// A register write strobe of timer 2's domain: the update machine's in the asynchronous mode, the
// bus write (or the reset's) in the synchronous one.
inline bool timer2_write_strobe(const Vsim_top& m, unsigned bus, uint8_t sync_wr) {
  return m.tim2_async ? sync_wr != 0 : (m.watch_io_k1 && (m.io_addr == bus || m.sys_reset));
}

// Timer 2's domain at rest: no reset or prescaler restart, no register write, no clock selected, no
// tick, no request or wake pending, counting up, and its prescaler stands.
inline bool timer2_domain_at_rest(const Vsim_top& m) {
  return !m.sys_reset && !m.tim2_presc_rst_apply &&
         !timer2_write_strobe(m, kTimer2TccraBus, m.io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr) &&
         !timer2_write_strobe(m, kTimer2TccrbBus, m.io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr) &&
         !timer2_write_strobe(m, kTimer2TcntBus, m.io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr) &&
         !timer2_write_strobe(m, kTimer2OcraBus, m.io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr) &&
         !timer2_write_strobe(m, kTimer2OcrbBus, m.io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr) && !m.tim2_clk_sel &&
         !m.tim2_tick && !(m.tim2_req_a | m.tim2_req_b | m.tim2_req_ovf | m.tim2_ovf_q | m.tim2_irq_req) &&
         m.tim2_count_up && m.tim2_presc_carry == 0 && m.tim2_presc_prev == m.tim2_presc;
}

// Timer 2's register interface at rest: no write strobe or reset, synchronous, no clock selected
// (no counter copy), its synchronisers and the flag requests they take all 0 (a clear or a shift
// keeps them 0), and each update machine already in the state its next-state net names.
inline bool timer2_interface_at_rest(const Vsim_top& m) {
  if (((m.tim2_clk_sel | m.tim2_async | m.watch_io_k1 | m.sys_reset) & 0xFFu) != 0) return false;  // a counting timer first
  const unsigned syncs = m.tim2_sync_a | m.tim2_sync_b | m.tim2_sync_ovf | m.tim2_async_sync | m.tim2_req_a |
                         m.tim2_req_b | m.tim2_req_ovf;
  const unsigned moves =
      (m.tim2_tccra_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state) |
      (m.tim2_tccrb_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state) |
      (m.tim2_tcnt_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state) |
      (m.tim2_ocra_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state) |
      (m.tim2_ocrb_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state) |
      (m.tim2_prescale_reset_fsm_state ^ m.io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state);
  return ((syncs | moves) & 0xFFu) == 0;
}

// Timer 2's flags at rest: no reset, write or acknowledge, and no event that sets one (no handshake
// edge in a synchroniser, no match or overflow).
inline bool timer2_flags_at_rest(const Vsim_top& m) {
  return ((m.sys_reset | m.watch_io_k1 | m.irq_ack | m.tim2_sync_a | m.tim2_sync_b | m.tim2_sync_ovf |
           m.tim2_match_a | m.tim2_match_b | m.tim2_ovf_set) & 0xFFu) == 0;
}

}  // namespace kelto_b::timers
