// Timers 0, 1, 3 and 4: what they share. The run enable by which the debug monitor freezes them, the
// shared 10-bit prescaler with its control register (data 0x43) and tap vector, the external clock
// pin levels and capture filters of the 16-bit timers, and the flag summary.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"
#include "family_b/timers/timer_common.h"
#include "family_b/timers/timer_rest.h"

namespace kelto_b {

using timers::bit;

// The synchronous timers (and every peripheral that stops with them) run unless the debug monitor
// holds the core with its freeze bit set. The freeze bit is 1 from reset on, so it only stops the
// timers while the core stands (no core cycle). A pass that leaves the rest group out calls it on
// one test beside the sixth block: with the monitor off and the enable at 1 (so timer 2's too: both are formed
// together, and only a host write, which wakes the group, stores either alone) they stand whatever
// the core does, and a call stores them again; otherwise they may move with the core's cycle, and
// the test has stirred the group.
void Vsim_top::timer_run_enable() {
  const uint8_t run = static_cast<uint8_t>((moncom_off | ~(moncom_freeze & ~nvm_tick)) & 1u);
  tim_run_en = run;
  tim2_run = static_cast<uint8_t>((run | tim2_async) & 1u);
}

// Prescaler reset requests and the tap vector. With the hold bit (0x43 bit 7) a stored request
// stands until it is written away, and holds every tap of its prescaler at 0; without it a write
// of 0x43 raises the request for its own cycle. Tap k >= 1 is the carry of prescaler bit k-1
// (divide by 2^k), tap 0 is the undivided clock while a timer has a clock selected. Every timer that
// reads them rests in a pass that leaves the rest group out: such a pass forms them only when a
// write starts or an input of the timers moved (the registers they read move on a write alone; the
// pass tests it where it calls them).
void Vsim_top::timer_prescale_nets() {
  const unsigned w = io_wr_data;
  if (tim_prescale_hold) {
    tim_presc_rst_sync_req = bit(tim_prescale_rst, 0);
    tim2_presc_rst_async_req = bit(tim_prescale_rst, 1);
  } else {
    tim_presc_rst_sync_req = static_cast<uint8_t>(io_wsel_43 & bit(w, 0));
    tim2_presc_rst_async_req = static_cast<uint8_t>(io_wsel_43 & bit(w, 1));
  }
  const bool hold = tim_prescale_hold && tim_presc_rst_sync_req;
  tim_presc_taps = hold ? 0 : static_cast<uint16_t>(((tim_presc_carry << 1) | tim_any_clock) & 0x7FFu);
}

// Rising I/O clock: the prescaler control register and the shared prescaler. The prescaler restarts
// at 1 on a reset request and advances while a synchronous timer has a clock selected; its carry
// strobes mark the bits that just fell. Idle (no timer clocked, nothing pending) it stands still.
// A pass that leaves the timers out leaves it out: the rest group rests only with the prescaler
// standing so (restWakeTerms), and with no write (of 0x43 or any other) or reset in the pass before;
// the timers rest as a unit only with it standing so (timersUnitAwake), and wake on a write of 0x43 or
// the reset in the pass before. The pass makes the test where it calls it (a constant in the instances
// that leave the timers out whatever the units' bits say).
void Vsim_top::timer_prescaler() {
  if (io_wsel_43) {
    const unsigned w = io_wr_data;
    tim_prescale_rst = static_cast<uint8_t>((tim_prescale_hold || bit(w, 7)) ? (w & 3u) : 0u);
    tim_prescale_hold = bit(w, 7);
  }
  const bool restart = sys_reset || tim_presc_rst_sync_req;
  if (!restart && !tim_any_clock && tim_presc_carry == 0 && tim_presc_prev == tim_presc_count) return;
  if (restart) {
    tim_presc_prev = 0;
    tim_presc_count = 1;
  } else if (tim_run_en) {
    tim_presc_prev = tim_presc_count;
    if (tim_any_clock) tim_presc_count = static_cast<uint16_t>((tim_presc_count + 1u) & 0x3FFu);
  }
  tim_presc_carry = static_cast<uint16_t>(~tim_presc_count & tim_presc_prev & 0x3FFu);
}

// Rising I/O clock: timer 1's capture input, the comparator output when the comparator is routed
// to it, else port B pin 0.
void Vsim_top::timer1_capture_input() {
  // After the comparator's edge: its output is the synchroniser stage from before the edge.
  tim16[kTimer1].capt_in = analog_cmp_capt_en ? analog_cmp_out : bit(port[kPortB].pin_latch, 0);
}

// Rising I/O clock: the external clock pin level of each 16-bit timer (port D pin 5 for timer 1,
// port E pins 3 and 1 for timers 3 and 4), one-hot: bit 0 the pin is 1, bit 1 it is 0.
void Vsim_top::timer_pin_levels() {
  const auto level = [](unsigned pin) { return static_cast<uint8_t>(pin ? 1u : 2u); };
  tim16[kTimer1].pin_lvl = level(bit(port[kPortD].pin_prev, 5));
  if constexpr (kConfig.has_timer3) tim16[kTimer3].pin_lvl = level(bit(port[kPortE].pin_prev, 3));
  if constexpr (kConfig.has_timer4) tim16[kTimer4].pin_lvl = level(bit(port[kPortE].pin_prev, 1));
}

// Rising module or I/O clock of a 16-bit timer: the capture filter's edge events and next state from
// its table, and the edges of the external clock pin against the timer's last sample. At rest
// (timers::timer16_filter_at_rest) it changes nothing, and the schedule leaves the call out.
void Vsim_top::timer16_next_state(Timer16& t, unsigned k) {
  const unsigned in = timers::timer16_capture_input(*this, t, k);
  uint8_t* next;
  const lut8<128>* table;
  switch (k) {
    case kTimer1:
      next = &io__DOT__tim__DOT__tim1__DOT__next_state;
      table = &__Vtable11_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim1__DOT__next_state;
      break;
    case kTimer3:
      next = &io__DOT__tim__DOT__tim3__DOT__next_state;
      table = &__Vtable18_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim3__DOT__next_state;
      break;
    default:
      next = &io__DOT__tim__DOT__tim4__DOT__next_state;
      table = &__Vtable19_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim4__DOT__next_state;
      break;
  }
  const unsigned s = t.filter_state;
  t.pin_edge = timers::timer16_pin_edge(t);
  if ((s == 0 && !in) || (s == 6 && in)) {  // settled: no edge, the state stays
    if (*next != s || t.capt_rise || t.capt_fall) {
      *next = static_cast<uint8_t>(s);
      t.capt_rise = t.capt_fall = 0;
      t.capt_flag_set = timer16_capture_event(t);
    }
    return;
  }
  const bool rise = in && (t.filter_en ? s == 2 : s == 0);
  const bool fall = !in && (t.filter_en ? s == 4 : s == 6);
  t.capt_rise = rise;
  t.capt_fall = fall;
  *next = (*table)[s | t.filter_en << 3 | in << 4 | rise << 5 | fall << 6];
  t.capt_flag_set = timer16_capture_event(t);
}

// Rising clock of timer 0, 1, 3 or 4: the flags the ADC trigger reads and whether any of these
// timers has a clock selected (which runs the shared prescaler).
void Vsim_top::timer_flag_summary() {
  unsigned any = tim0_clk_sel | tim16[kTimer1].clk_sel;
  unsigned v = bit(tim0_cmp_a_flag, 0) | tim0_ovf_flag << 1 | tim16[kTimer1].ovf_flag << 2 |
               bit(tim16[kTimer1].cmp_flags, 1) << 3 | tim16[kTimer1].capt_flag << 4;
  if constexpr (kConfig.has_timer3) {
    const Timer16& t = tim16[kTimer3];
    any |= t.clk_sel;
    v |= t.ovf_flag << 5 | bit(t.cmp_flags, 1) << 6 | t.capt_flag << 7;
  }
  if constexpr (kConfig.has_timer4) {
    const Timer16& t = tim16[kTimer4];
    any |= t.clk_sel;
    v |= t.ovf_flag << 8 | bit(t.cmp_flags, 1) << 9 | t.capt_flag << 10;
  }
  tim_any_clock = any != 0;
  tim_flag_vec = static_cast<uint16_t>(v);
}

// The flag summary behind the timers' units' marks. It reads only the clock selects and flags of
// timers 0, 1, 3 and 4, which their clocked blocks alone store (each call site advances its unit's
// mark when it calls the block; a host write forgets every mark): while both marks stand, a run
// would store what the last one stored. A timer at rest, its block left out at its call site, leaves
// the summary out with it.
void Vsim_top::timer_flag_summary_marked() {
  markedCall(
      m_marked.timer_flag_summary, kTimerFlagSummaryMarks, [] { return NoInputs{}; }, [&] { timer_flag_summary(); },
      [] { return true; });
}

}  // namespace kelto_b
