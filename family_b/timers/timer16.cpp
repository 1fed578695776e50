// The 16-bit timers (timers 1, 3 and 4, one design in tim16[]): their mode decodes and count events,
// the next counter value, and the clocked block on the rising edge of the timer's module clock.
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/timers/timer8_core.h"
#include "family_b/timers/timer_common.h"
#include "family_b/timers/timer_rest.h"

namespace kelto_b {

using timers::bit;

namespace {

// Where an instance sits: its register block (data address = bus address), the bus addresses of its
// flag and enable registers, and its capture, compare A, compare B and overflow vectors in this build.
struct Timer16Place {
  uint8_t base, flags_bus, mask_bus, capt_vector, a_vector, b_vector, ovf_vector;
};
using irq_sources::vector_of;
using timers::kTimer16Bus;
constexpr Timer16Place kPlace[3] = {
    {kTimer16Bus[0].base, kTimer16Bus[0].flags_bus, kTimer16Bus[0].mask_bus, vector_of(irq_sources::kTim1Capt),
     vector_of(irq_sources::kTim1A), vector_of(irq_sources::kTim1B), vector_of(irq_sources::kTim1Ovf)},
    {kTimer16Bus[1].base, kTimer16Bus[1].flags_bus, kTimer16Bus[1].mask_bus, vector_of(irq_sources::kTim3Capt),
     vector_of(irq_sources::kTim3A), vector_of(irq_sources::kTim3B), vector_of(irq_sources::kTim3Ovf)},
    {kTimer16Bus[2].base, kTimer16Bus[2].flags_bus, kTimer16Bus[2].mask_bus, vector_of(irq_sources::kTim4Capt),
     vector_of(irq_sources::kTim4A), vector_of(irq_sources::kTim4B), vector_of(irq_sources::kTim4Ovf)}};

// Register offsets in the block.
constexpr unsigned kTcntLow = 4, kTcntHigh = 5, kIcrLow = 6, kIcrHigh = 7, kOcraLow = 8, kOcrbLow = 10;
static_assert(kOcrbLow + 1 == timers::kTimer16LastOffset, "the block's last register");

inline unsigned wave_of(unsigned hi, unsigned lo) { return hi << 2 | lo; }

// What the pads read of a timer: its compare outputs, their modes and the wave's PWM decode.
inline uint64_t pin_requests(const Timer16& t) {
  return uint64_t{t.out_a} | uint64_t{t.out_b} << 8 | uint64_t{t.out_mode_a} << 16 | uint64_t{t.out_mode_b} << 24 |
         uint64_t{t.pwm} << 32 | uint64_t{t.wave_hi} << 40;
}

// TOP by waveform mode.
inline unsigned top_of(unsigned wave, unsigned capture, unsigned ocra) {
  switch (wave) {
    case 1: case 5: return 0x00FF;
    case 2: case 6: return 0x01FF;
    case 3: case 7: return 0x03FF;
    case 8: case 10: case 14: return capture;
    case 9: case 11: case 13: case 15: return ocra;
    default: return 0xFFFF;
  }
}

// A high byte masked to the resolution of the 8-, 9- and 10-bit modes (r: 1, 2, 3; 0 full width).
inline unsigned masked_high(unsigned r, unsigned high) {
  switch (r) {
    case 1: return 0;
    case 2: return high & 1u;
    case 3: return high & 3u;
    default: return high & 0xFFu;
  }
}
inline unsigned resolution_of(unsigned res8, unsigned res9, unsigned res10) { return res8 ? 1u : res9 ? 2u : res10 ? 3u : 0u; }

}  // namespace

// The write strobes of an instance's control, force, flag and enable registers.
Vsim_top::Timer16Strobes Vsim_top::timer16_strobes(unsigned k) const {
  switch (k) {
    case kTimer1: return {io_wsel_80 != 0, io_wsel_81 != 0, io_wsel_82 != 0, io_wsel_36 != 0, io_wsel_6f != 0};
    case kTimer3: return {io_wsel_90 != 0, io_wsel_91 != 0, io_wsel_92 != 0, io_wsel_38 != 0, io_wsel_71 != 0};
    default: return {io_wsel_a0 != 0, io_wsel_a1 != 0, io_wsel_a2 != 0, io_wsel_39 != 0, io_wsel_72 != 0};
  }
}

// The capture event of a timer without a tick: the selected edge of the capture input, except in
// the modes in which the capture register sets the period.
uint8_t Vsim_top::timer16_capture_event(const Timer16& t) const {
  if ((t.wave_hi & 2u) && !(t.wave_lo & 1u)) return 0;
  return t.capt_rising ? t.capt_rise : t.capt_fall;
}

// Decodes of the mode and compare buffers, from the registers as they stand: the clocked block forms
// them before its edge (the debug port may have written the registers) and after it.
void Vsim_top::timer16_decodes(Timer16& t) {
  const unsigned wave = wave_of(t.wave_hi, t.wave_lo);
  const unsigned code = (wave >> 1 & 4u) | (wave & 3u);
  const unsigned r = code <= 3 ? code : 0u;
  t.pwm = t.wave_hi == 2 || t.wave_lo != 0;
  t.res8 = r == 1;
  t.res9 = r == 2;
  t.res10 = r == 3;
  t.upd_bottom = wave == 8 || wave == 9;
  const auto load = [r](unsigned buf) { return static_cast<uint16_t>((masked_high(r, buf >> 8) << 8) | (buf & 0xFFu)); };
  t.ocra_load = load(t.ocra_buf);
  t.ocrb_load = load(t.ocrb_buf);
}

// Count events of one 16-bit timer: the tick by clock select (shared taps, or the edges of its
// clock pin unless the prescaler is held), the matches and end points (each qualified by the
// tick), the overflow, update and capture events and the force strobes. A timer without a clock
// selected has no tick: only its capture events and force strobes are formed.
void Vsim_top::timer16_events(Timer16& t, unsigned k) {
  const bool tccrc = k == kTimer1 ? io_wsel_82 : k == kTimer3 ? io_wsel_92 : io_wsel_a2;
  t.foc_a = tccrc && bit(io_wr_data, 7);
  t.foc_b = tccrc && bit(io_wr_data, 6);
  const uint8_t capt_edge = ((t.wave_hi & 2u) && !(t.wave_lo & 1u)) ? uint8_t{0} : t.capt_rising ? t.capt_rise : t.capt_fall;
  if (!t.clk_sel) {
    t.tick = t.ext_tick = 0;
    t.match_a = t.match_b = t.match_icr = t.at_top = t.bottom = 0;
    t.ovf_set = t.ocr_update = t.turn = 0;
    t.capt_flag_set = capt_edge;
    return;
  }
  const unsigned wave = wave_of(t.wave_hi, t.wave_lo);
  const bool hold = tim_prescale_hold && tim_presc_rst_sync_req;
  const uint8_t ext_tick = hold ? uint8_t{0} : t.pin_edge;
  const uint8_t tick = timers::sync_tick(t.clk_sel, tim_presc_taps, ext_tick);
  t.ext_tick = ext_tick;
  t.tick = tick;
  const unsigned count = t.count;
  const bool match_icr = tick && count == t.capture && !t.cmp_block;
  const bool bottom = tick && count == 0;
  const bool at_top = tick && count == top_of(wave, t.capture, t.ocra);
  const bool upd_bottom = wave == 8 || wave == 9;
  t.match_a = tick && count == t.ocra && !t.cmp_block;
  t.match_b = tick && count == t.ocrb && !t.cmp_block;
  t.match_icr = match_icr;
  t.bottom = bottom;
  t.at_top = at_top;
  t.ovf_set = ((wave >= 1 && wave <= 3) || (wave >= 8 && wave <= 11)) ? bottom : at_top;
  t.ocr_update = upd_bottom ? bottom : at_top;
  t.turn = upd_bottom ? at_top : bottom;
  t.capt_flag_set = (wave & 9u) == 8u ? match_icr : capt_edge;
}

// The next counter value: a write of the low byte loads both bytes (the high one from the latch
// while the timers run); frozen, the counter holds (a high-byte write then replaces its high byte);
// else it clears in the clear-on-match modes and at TOP = BOTTOM, or steps on a tick, down in the
// dual-slope modes between TOP and BOTTOM, masked to the resolution.
void Vsim_top::timer16_count_next(Timer16& t, unsigned k) {
  const unsigned base = kPlace[k].base;
  const bool w = watch_io_k1;
  if (!w && !t.tick) {
    t.tcnt_next = t.count;
    return;
  }
  const unsigned a = io_addr, d = io_wr_data, count = t.count;
  const bool run = tim_run_en;
  unsigned next;
  if (w && (sys_reset || a == base + kTcntLow)) {
    next = (run ? t.temp : (count >> 8)) << 8 | d;
  } else if (!run) {
    next = count;
    if (w && a == base + kTcntHigh) next = (d << 8) | (count & 0xFFu);
  } else {
    const unsigned wave = wave_of(t.wave_hi, t.wave_lo);
    const bool clear = (t.bottom && t.at_top) || ((wave == 4 || wave == 15) && t.match_a) ||
                       ((wave == 12 || wave == 14) && t.match_icr);
    if (clear) {
      next = 0;
    } else if (!t.tick) {
      next = count;
    } else {
      const bool down = t.pwm && !(wave & 4u) && (t.count_up ? t.at_top : !t.bottom);
      next = (down ? count - 1u : count + 1u) & 0xFFFFu;
      next = masked_high(resolution_of(t.res8, t.res9, t.res10), next >> 8) << 8 | (next & 0xFFu);
    }
  }
  t.tcnt_next = static_cast<uint16_t>(next);
}

// Rising module clock of a 16-bit timer. Without a tick, a capture event, an access of its
// registers, an acknowledge, a reset, a change of its filter or pin sample, nothing of the timer
// changes: the block returns at once (timers::timer16_at_rest).
void Vsim_top::timer16_block(Timer16& t, unsigned k) {
  if (timers::timer16_at_rest(*this, t, k)) return;
  const uint64_t was_pins = pin_requests(t);
  const Timer16Place& p = kPlace[k];
  const bool run = tim_run_en, reset = sys_reset, w = watch_io_k1, rd = watch_io_k2;
  const unsigned a = io_addr;
  const uint8_t filter_next = timers::timer16_filter_next(*this, k);
  const uint8_t sample = timers::timer16_next_sample(*this, t);

  timer16_decodes(t);
  const unsigned d = io_wr_data, wave = wave_of(t.wave_hi, t.wave_lo);
  const Timer16Strobes s = timer16_strobes(k);

  // Filter and external clock sample.
  if (reset)
    t.filter_state = 0;
  else if (run)
    t.filter_state = filter_next;
  t.ext_sample = sample;

  if (s.mask) {
    t.ovf_ie = bit(d, 0);
    t.cmp_ie = static_cast<uint8_t>((d >> 1) & 3u);
    t.capt_ie = bit(d, 5);
  }

  // Flags; clearing wins over setting.
  if (reset) {
    t.ovf_flag = t.capt_flag = 0;
    t.cmp_flags = 0;
  } else if (s.flags && !run) {
    t.ovf_flag = bit(d, 0);
    t.cmp_flags = static_cast<uint8_t>((d >> 1) & 3u);
    t.capt_flag = bit(d, 5);
  } else if (run) {
    const unsigned wr = s.flags ? d : 0u;
    const unsigned v = irq_ack ? irq_ack_vector : 0u;
    const auto next = [](unsigned flag, bool clear, bool set) { return static_cast<uint8_t>(clear ? 0u : (flag | set)); };
    t.capt_flag = next(t.capt_flag, bit(wr, 5) || v == p.capt_vector, t.capt_flag_set);
    const unsigned cmp_a = next(bit(t.cmp_flags, 0), bit(wr, 1) || v == p.a_vector, t.match_a);
    const unsigned cmp_b = next(bit(t.cmp_flags, 1), bit(wr, 2) || v == p.b_vector, t.match_b);
    t.cmp_flags = static_cast<uint8_t>(cmp_a | cmp_b << 1);
    t.ovf_flag = next(t.ovf_flag, bit(wr, 0) || v == p.ovf_vector, t.ovf_set);
  }

  // Compare registers: written by bytes through the latch, loaded from the buffers at the update
  // point in the buffered modes (the buffer as it was before this edge).
  const auto compare = [&](uint16_t& ocr, uint16_t& buf, uint16_t load, unsigned low) {
    if (reset && w) {
      ocr = buf = static_cast<uint16_t>(d << 8 | d);
      return;
    }
    unsigned o = ocr;
    if (w && a == p.base + low) {
      if (!(run && t.pwm)) o = (o & 0xFF00u) | d;
      if (run) {
        buf = static_cast<uint16_t>(t.temp << 8 | d);
        if (!t.pwm) o = static_cast<unsigned>(t.temp) << 8 | (o & 0xFFu);
      }
    } else if (w && !run && a == p.base + low + 1u) {
      o = d << 8 | (o & 0xFFu);
    }
    if (run && t.pwm && t.ocr_update) o = load;
    ocr = static_cast<uint16_t>(o);
  };

  // Compare outputs.
  const bool pfc = t.upd_bottom, single = (wave & 4u) != 0;
  const auto output = [&](uint8_t level, unsigned m, bool match, bool force, unsigned load, bool chan_a) -> uint8_t {
    if (reset) return 0;
    if ((!t.pwm && run && (match || force)) || (force && !run)) return timers::forced_level(m, level);
    if (!(t.pwm && run)) return level;
    const bool e1 = !t.cmp_block && t.tick && t.count == load;
    if (t.ocr_update) {
      if (chan_a && (wave == 11 || wave == 15) && m == 1) return static_cast<uint8_t>(level ^ 1u);
      const bool high = single || e1;
      if (m == 2) return high ? !pfc : pfc;
      if (m == 3) return high ? pfc : !pfc;
      return level;
    }
    if (match && t.turn && !single) {
      if (chan_a && wave == 9 && m == 1) return static_cast<uint8_t>(level ^ 1u);
      if (m == 2) return pfc;
      if (m == 3) return !pfc;
      return level;
    }
    if (!single) {
      if (match && m == 2) return !t.count_up;
      if (match && m == 3) return t.count_up;
      return level;
    }
    if (m == 2) return match ? 0 : t.ovf_set ? 1 : level;
    if (m == 3) return match ? 1 : t.ovf_set ? 0 : level;
    return level;
  };
  const uint8_t out_a = output(t.out_a, t.out_mode_a, t.match_a, t.foc_a, t.ocra_load, true);
  const uint8_t out_b = output(t.out_b, t.out_mode_b, t.match_b, t.foc_b, t.ocrb_load, false);

  // The high-byte latch.
  uint8_t temp = t.temp;
  if (reset && w)
    temp = static_cast<uint8_t>(d);
  else if (run) {
    if (w && (a == p.base + kTcntHigh || a == p.base + kOcraLow + 1u || a == p.base + kOcrbLow + 1u))
      temp = static_cast<uint8_t>(masked_high(resolution_of(t.res8, t.res9, t.res10), d));
    else if (w && a == p.base + kIcrHigh)
      temp = static_cast<uint8_t>(d);
    else if (rd && a == p.base + kTcntLow)
      temp = static_cast<uint8_t>(t.count >> 8);
    else if (rd && a == p.base + kIcrLow)
      temp = static_cast<uint8_t>(t.capture >> 8);
  }

  // Capture register: in modes 8, 10, 12 and 14 the capture event only sets the flag.
  unsigned icr = t.capture;
  if ((w && a == p.base + kIcrLow) || (reset && w)) {
    icr = (icr & 0xFF00u) | d;
    if (run) icr = static_cast<unsigned>(t.temp) << 8 | d;
  } else if (w && !run && a == p.base + kIcrHigh) {
    icr = d << 8 | (icr & 0xFFu);
  } else if (run && t.capt_flag_set && !((wave & 8u) && !(wave & 1u))) {
    icr = t.count;
  }

  // Compare block: set by a counter write, cleared by a tick.
  const bool block_set = w && (reset || a == p.base + kTcntLow);

  // Direction, from the mode before the edge.
  if (run) {
    if (!t.pwm || single)
      t.count_up = 1;
    else if (t.at_top)
      t.count_up = 0;
    else if (t.bottom)
      t.count_up = 1;
  }

  compare(t.ocra, t.ocra_buf, t.ocra_load, kOcraLow);
  compare(t.ocrb, t.ocrb_buf, t.ocrb_load, kOcrbLow);
  t.out_a = out_a;
  t.out_b = out_b;
  t.temp = temp;
  t.capture = static_cast<uint16_t>(icr);
  t.cmp_block = block_set ? uint8_t{1} : t.tick ? uint8_t{0} : t.cmp_block;
  t.count = t.tcnt_next;

  if (s.tccra) {
    t.out_mode_a = static_cast<uint8_t>(d >> 6);
    t.out_mode_b = static_cast<uint8_t>((d >> 4) & 3u);
    t.wave_lo = static_cast<uint8_t>(d & 3u);
  }
  if (s.tccrb) {
    t.filter_en = bit(d, 7);
    t.capt_rising = bit(d, 6);
    t.wave_hi = static_cast<uint8_t>((d >> 3) & 3u);
    t.clk_sel = static_cast<uint8_t>(d & 7u);
  }
  timer16_decodes(t);
  if (pin_requests(t) != was_pins) advance(kMarkPads);
}

// Rising clocks of timers 1, 3 and 4.
// The count events and next counts of the 16-bit timers behind their change marks. While no timer
// has a clock selected and no write select is formed, the events read nothing but the units and
// the selects, and the next counts nothing but the units, the events and the write strobe: while
// those marks stand, a run would store what the last one stored.
// A pass that leaves the rest group out runs them only when an input of the timers moved (their steps
// on the I/O clock ran) or a write starts (the block tests it at the call).
void Vsim_top::timer16_events_marked() {
  markedCall(
      m_marked.timer16_events, kTimer16EventsMarks, [] { return NoInputs{}; },
      [&] {
        timer16_events(tim16[kTimer1], kTimer1);
        if constexpr (kConfig.has_timer3) timer16_events(tim16[kTimer3], kTimer3);
        if constexpr (kConfig.has_timer4) timer16_events(tim16[kTimer4], kTimer4);
      },
      [&] {
        advance(kMarkTimer16Events);
        unsigned clocked = tim16[kTimer1].clk_sel;
        if constexpr (kConfig.has_timer3) clocked |= tim16[kTimer3].clk_sel;
        if constexpr (kConfig.has_timer4) clocked |= tim16[kTimer4].clk_sel;
        return clocked == 0;
      });
}

void Vsim_top::timer16_count_next_marked() {
  // After timer 0's events; a pass that leaves the rest group out calls it on the block's test.
  markedCall(
      m_marked.timer16_count, kTimer16CountMarks, [] { return NoInputs{}; },
      [&] {
        timer16_count_next(tim16[kTimer1], kTimer1);
        if constexpr (kConfig.has_timer3) timer16_count_next(tim16[kTimer3], kTimer3);
        if constexpr (kConfig.has_timer4) timer16_count_next(tim16[kTimer4], kTimer4);
      },
      [&] { return !watch_io_k1; });
}

void Vsim_top::_sequent__TOP__117(Syms*) { timer16_block(tim16[kTimer1], kTimer1); }
void Vsim_top::_sequent__TOP__118(Syms*) {
  if constexpr (kConfig.has_timer3) timer16_block(tim16[kTimer3], kTimer3);
}
void Vsim_top::_sequent__TOP__119(Syms*) {
  if constexpr (kConfig.has_timer4) timer16_block(tim16[kTimer4], kTimer4);
}

}  // namespace kelto_b
