// The counting part of the 8-bit timer design that timer 0 and timer 2's timer domain share:
// compare outputs, counter, active compare values and their buffers, direction, compare block and
// control fields, all computed at one clock edge from the values before it.
#pragma once

#include <cstdint>

namespace kelto_b::timers {

// The registers of one 8-bit timer.
struct Timer8Regs {
  uint8_t& count;
  uint8_t& ocra;
  uint8_t& ocrb;
  uint8_t& ocra_buf;
  uint8_t& ocrb_buf;
  uint8_t& out_a;
  uint8_t& out_b;
  uint8_t& count_up;
  uint8_t& cmp_block;
  uint8_t& out_mode_a;
  uint8_t& out_mode_b;
  uint8_t& wave;
  uint8_t& clk_sel;
};

// What the pads read of the timer: its compare outputs, their modes and the wave.
inline uint64_t timer8_pin_requests(const Timer8Regs& r) {
  return uint64_t{r.out_a} | uint64_t{r.out_b} << 8 | uint64_t{r.out_mode_a} << 16 | uint64_t{r.out_mode_b} << 24 |
         uint64_t{r.wave} << 32;
}

// What the edge sees: run enable, the decodes of the count (each qualified by the tick), the reset
// clear (reset with a bus write) and each register's write strobe with the byte it takes.
struct Timer8Edge {
  bool reset, run, reset_clear, tick, match_a, match_b, at_top, at_bottom;
  bool tccra_wr, tccrb_wr, tcnt_wr, ocra_wr, ocrb_wr;
  uint8_t tccra, tccrb, tcnt, ocra, ocrb;
};

// One compare output at an edge: m the output mode, level the current level.
inline uint8_t forced_level(unsigned m, uint8_t level) {
  switch (m) {
    case 1: return static_cast<uint8_t>(level ^ 1u);
    case 2: return 0;
    case 3: return 1;
    default: return level;
  }
}

inline void timer8_edge(const Timer8Regs& r, const Timer8Edge& e) {
  const unsigned wave = r.wave;
  const bool pwm = wave & 1u, pc = (wave & 3u) == 1u, ctc = (wave & 3u) == 2u;
  const bool run = e.run, T = e.at_top, B = e.at_bottom;

  // Compare outputs.
  const auto output = [&](uint8_t level, unsigned m, bool match, bool force, uint8_t buf, bool chan_a) -> uint8_t {
    if (e.reset) return 0;
    if (!run) return level;
    if (!pwm) return (match || force) ? forced_level(m, level) : level;
    const bool e1 = !r.cmp_block && e.tick && r.count == buf;
    if (T) {
      if (m == 2) return pc ? e1 : 1;
      if (m == 3) return pc ? !e1 : 0;
      if (m == 1 && chan_a && (wave == 5 || wave == 7) && e1) return static_cast<uint8_t>(level ^ 1u);
      return level;
    }
    if (match) {
      if (m == 2) return (pc && B) ? 0 : !r.count_up;
      if (m == 3) return (pc && B) ? 1 : r.count_up;
    }
    return level;
  };
  const bool force_a = e.tccrb_wr && (e.tccrb & 0x80u), force_b = e.tccrb_wr && (e.tccrb & 0x40u);
  const uint8_t out_a = output(r.out_a, r.out_mode_a, e.match_a, force_a, r.ocra_buf, true);
  const uint8_t out_b = output(r.out_b, r.out_mode_b, e.match_b, force_b, r.ocrb_buf, false);

  // Counter.
  uint8_t count = r.count;
  if (e.reset_clear)
    count = 0;
  else if (e.tcnt_wr)
    count = e.tcnt;
  else if (run && ((wave == 7 && T) || (T && B) || (ctc && e.match_a)))
    count = 0;
  else if (run && e.tick)
    count = static_cast<uint8_t>(((r.count_up && pc && T) || (!r.count_up && !(pc && B))) ? count - 1u : count + 1u);

  // Active compare values and buffers.
  uint8_t ocra = r.ocra, ocrb = r.ocrb;
  if (e.reset_clear) {
    ocra = ocrb = 0;
  } else if (!pwm) {
    if (e.ocra_wr) ocra = e.ocra;
    if (e.ocrb_wr) ocrb = e.ocrb;
  } else if (run && T) {
    ocra = r.ocra_buf;
    ocrb = r.ocrb_buf;
  }
  if (e.ocra_wr) r.ocra_buf = e.ocra;
  if (e.ocrb_wr) r.ocrb_buf = e.ocrb;

  // Direction (kept in reset).
  if (e.reset) {
  } else if (!pwm)
    r.count_up = 1;
  else if (run) {
    if (wave == 3 || wave == 7)
      r.count_up = 1;
    else if (pc && B)
      r.count_up = 1;
    else if (pc && T)
      r.count_up = 0;
  }

  // Compare block.
  if (e.tcnt_wr)
    r.cmp_block = 1;
  else if (run && e.tick)
    r.cmp_block = 0;

  r.out_a = out_a;
  r.out_b = out_b;
  r.count = count;
  r.ocra = ocra;
  r.ocrb = ocrb;

  // Control fields.
  if (e.tccra_wr) {
    r.out_mode_a = static_cast<uint8_t>(e.tccra >> 6);
    r.out_mode_b = static_cast<uint8_t>((e.tccra >> 4) & 3u);
    r.wave = static_cast<uint8_t>((r.wave & 4u) | (e.tccra & 3u));
  }
  if (e.tccrb_wr) {
    r.wave = static_cast<uint8_t>((r.wave & 3u) | ((e.tccrb >> 1) & 4u));
    r.clk_sel = static_cast<uint8_t>(e.tccrb & 7u);
  }
}

}  // namespace kelto_b::timers
