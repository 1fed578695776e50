// Edge tests of the port pins' nets a word at a time: the pass asks, before a port's stages, catchers
// or pin vector, whether any of the nets they are clocked or cleared by rose. The nets lie together
// in the tested-net order (clk_ports_pin, one byte each, 0 or 1), so sixteen of them load as one
// 128-bit word from the nets and from each of their two kept copies; a mask per word keeps the nets
// of the set, each tested the way the pass tests it (a direct net: its present value against its
// value at the end of the previous pass; a sampled net: that value against the one of the pass
// before). The words of a set are ORed and compared with 0 once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include <emmintrin.h>

#include "family_a/clock_gating/nets.h"
#include "family_a/ports/pin_layout.h"

namespace kelto_a::pins {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte i of a loaded word is bits 8i..8i+7");

// A set of tested nets, by position in the tested-net order.
struct NetSet {
  bool at[kClockNetCount];
};

// A net set as words: word i covers the sixteen nets from position first[i]; its masks (low and high
// halves) hold 0x01 in the byte of each net of the set, by how the pass tests it.
struct EdgeWords {
  static constexpr unsigned kMax = 8, kBytes = 16;
  unsigned count;
  uint16_t first[kMax];
  uint64_t direct[kMax][2];
  uint64_t sampled[kMax][2];
};

constexpr EdgeWords edge_words(const NetSet& s) {
  EdgeWords w{};
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (!s.at[n]) continue;
    if (w.count == 0 || n >= w.first[w.count - 1] + EdgeWords::kBytes) {
      if (w.count == EdgeWords::kMax || n + EdgeWords::kBytes > kClockNetCount) throw "net set too wide for its words";
      w.first[w.count++] = static_cast<uint16_t>(n);
    }
    const unsigned i = w.count - 1, at = n - w.first[i];
    const uint64_t byte = uint64_t{1} << (8 * (at % 8));
    if (kSampledSlot[n] < 0)
      w.direct[i][at / 8] |= byte;
    else
      w.sampled[i][at / 8] |= byte;
  }
  return w;
}

// The nets that clock or clear the input stages of the pins at vector bits [first, first + count)
// whose bit in `pins` is set: each pin's sense clock and, for pins 2 and 6, its request clear.
constexpr NetSet stage_nets(unsigned first, unsigned count, uint8_t pins = 0xFF) {
  NetSet s{};
  for (unsigned i = 0; i < count; ++i) {
    if (!(pins >> i & 1u)) continue;
    const Pin& p = kLayout.pin[first + i];
    s.at[net_base::clk_ports_pin + p.clk_net] = true;
    if (p.async_net != kNoAsync) s.at[net_base::clk_ports_pin + p.async_net + kReqClr] = true;
  }
  return s;
}
// The nets of the edge catchers of port p's pins 2 and 6: their rise and fall clocks and clears.
constexpr NetSet catcher_nets(unsigned port) {
  NetSet s{};
  for (unsigned n : {2u, 6u}) {
    if (n >= kPortWidth[port]) continue;
    const Pin& p = kLayout.pin[kLayout.port_first_bit[port] + n];
    for (unsigned k : {kRiseClk, kRiseClr, kFallClk, kFallClr}) s.at[net_base::clk_ports_pin + p.async_net + k] = true;
  }
  return s;
}
// The sense clocks of port p's pins.
constexpr NetSet sense_nets(unsigned port) {
  NetSet s{};
  for (unsigned n = 0; n < kPortWidth[port]; ++n)
    s.at[net_base::clk_ports_pin + kLayout.pin[kLayout.port_first_bit[port] + n].clk_net] = true;
  return s;
}

// The sense clocks of every port's pins.
constexpr NetSet all_sense_nets() {
  NetSet s{};
  for (unsigned p = 0; p < kPorts; ++p)
    for (unsigned n = 0; n < kClockNetCount; ++n) s.at[n] |= sense_nets(p).at[n];
  return s;
}

inline __m128i load_nets(const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// The present values load from the pins' own net group (every net of a set is a pin net,
// pin_nets_only), at its place among the tested nets: the read names that group alone.
static_assert(offsetof(ClockNetSignals, clk_ports_pin) == net_base::clk_ports_pin, "the pins' nets in tested-net order");

// Bytes of word I of W whose net rose in this pass (0x01 each).
template <const EdgeWords& W, unsigned I, class M>
inline __m128i word_rises(const M& m) {
  constexpr unsigned at = W.first[I];
  constexpr bool direct = (W.direct[I][0] | W.direct[I][1]) != 0;
  constexpr bool sampled = (W.sampled[I][0] | W.sampled[I][1]) != 0;
  const __m128i prev = load_nets(m.clk_net_prev + at);
  __m128i r = _mm_setzero_si128();
  if constexpr (direct) {
    const __m128i mask = _mm_set_epi64x(static_cast<long long>(W.direct[I][1]), static_cast<long long>(W.direct[I][0]));
    r = _mm_and_si128(_mm_andnot_si128(prev, load_nets(m.clk_ports_pin + (at - net_base::clk_ports_pin))), mask);
  }
  if constexpr (sampled) {
    const __m128i mask =
        _mm_set_epi64x(static_cast<long long>(W.sampled[I][1]), static_cast<long long>(W.sampled[I][0]));
    r = _mm_or_si128(r, _mm_and_si128(_mm_andnot_si128(load_nets(m.clk_net_prev2 + at), prev), mask));
  }
  return r;
}
template <const EdgeWords& W, class M, unsigned... I>
inline uint8_t any_rise_of(const M& m, std::integer_sequence<unsigned, I...>) {
  __m128i r = _mm_setzero_si128();
  ((r = _mm_or_si128(r, word_rises<W, I>(m))), ...);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(r, _mm_setzero_si128())) != 0xFFFF;
}
// The port whose nets hold position n of clk_ports_pin.
constexpr unsigned port_of_pin_net(unsigned n) {
  unsigned p = 0;
  while (p + 1 < kPorts && kLayout.port_first_net[p + 1] <= n) ++p;
  return p;
}
// Whether position n of clk_ports_pin is a pin's sense clock (else one of the five nets of pin 2 or 6).
constexpr bool is_sense_net(unsigned n) {
  for (const Pin& q : kLayout.pin)
    if (q.clk_net == n) return true;
  return false;
}
// The model's pin-net mark that lets a rise of the net at position n of clk_ports_pin show, tested
// on its present value (direct) or through its copy (the bits of Vsim_top::m_pinNetMoves: a sense
// clock bit p, another net bit 8 + p or, through its copy, 16 + p).
constexpr uint32_t pin_net_mark(unsigned n, bool sampled) {
  const unsigned port = port_of_pin_net(n);
  if (is_sense_net(n)) {
    if (sampled) throw "a sense clock tested through its copy has no mark";
    return 1u << port;
  }
  return (sampled ? 0x10000u : 0x100u) << port;
}
// The marks that let a rise of W's nets show.
template <const EdgeWords& W>
constexpr uint32_t kMarks = [] {
  uint32_t f = 0;
  for (unsigned i = 0; i < W.count; ++i)
    for (unsigned b = 0; b < EdgeWords::kBytes; ++b) {
      const unsigned n = W.first[i] + b - net_base::clk_ports_pin;
      if (W.direct[i][b / 8] >> (8 * (b % 8)) & 0xFF) f |= pin_net_mark(n, false);
      if (W.sampled[i][b / 8] >> (8 * (b % 8)) & 0xFF) f |= pin_net_mark(n, true);
    }
  return f;
}();
// Whether every net of W is one of the pins' nets, which alone carry the marks.
constexpr bool pin_nets_only(const EdgeWords& w) {
  constexpr unsigned first = net_base::clk_ports_pin, end = first + kLayout.nets;
  for (unsigned i = 0; i < w.count; ++i)
    for (unsigned b = 0; b < EdgeWords::kBytes; ++b) {
      const uint64_t in = (w.direct[i][b / 8] | w.sampled[i][b / 8]) >> (8 * (b % 8)) & 0xFF;
      if (in && (w.first[i] + b < first || w.first[i] + b >= end)) return false;
    }
  return true;
}
// 1 when a net of W rose in this pass, as the OR of the pass's rise tests on each net would say.
// M is the model (clock_net_bytes(), clk_net_prev, clk_net_prev2, the pin-net marks). The words
// are read only where a writer of the pin nets marked a move the nets' forms can show.
template <const EdgeWords& W, class M>
inline uint8_t any_rise(const M& m) {
  static_assert(pin_nets_only(W), "the marks cover the pins' nets only");
  if (!m.pin_nets_may_rise(kMarks<W>)) return 0;
  return any_rise_of<W>(m, std::make_integer_sequence<unsigned, W.count>{});
}
// Whether a row whose nets are W's (and, with Extra, the marks named there: the clears' rise) may
// find an edge in this pass: a few instructions, for the row to leave its work at once.
template <const EdgeWords& W, uint32_t Extra = 0, class M>
inline bool may_rise(const M& m) {
  static_assert(pin_nets_only(W), "the marks cover the pins' nets only");
  return m.pin_nets_may_rise(kMarks<W> | Extra);
}

}  // namespace kelto_a::pins
