// Edge tests of the port pins' nets a word at a time: the pass asks, before a port's stages, catchers
// or pin vector, whether any of the nets they are clocked or cleared by rose. The nets lie together
// in the tested-net order (clk_ports_pin, one byte each, 0 or 1), so eight of them load as one word
// from the nets and from each of their two kept copies; a mask per word keeps the nets of the set,
// each tested the way the pass tests it (a direct net: its present value against its value at the
// end of the previous pass; a sampled net: that value against the one of the pass before).
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>

#include "family_a/clock_gating/nets.h"
#include "family_a/ports/pin_layout.h"

namespace kelto_a::pins {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte i of a loaded word is bits 8i..8i+7");

// A set of tested nets, by position in the tested-net order.
struct NetSet {
  bool at[kClockNetCount];
};

// A net set as words: word i covers the eight nets from position first[i]; its masks hold 0x01 in
// the byte of each net of the set, by how the pass tests it.
struct EdgeWords {
  static constexpr unsigned kMax = 16;
  unsigned count;
  uint16_t first[kMax];
  uint64_t direct[kMax];
  uint64_t sampled[kMax];
};

constexpr EdgeWords edge_words(const NetSet& s) {
  EdgeWords w{};
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (!s.at[n]) continue;
    if (w.count == 0 || n >= w.first[w.count - 1] + 8u) {
      if (w.count == EdgeWords::kMax || n + 8u > kClockNetCount) throw "net set too wide for its words";
      w.first[w.count++] = static_cast<uint16_t>(n);
    }
    const unsigned i = w.count - 1;
    const uint64_t byte = uint64_t{1} << (8 * (n - w.first[i]));
    if (kSampledSlot[n] < 0)
      w.direct[i] |= byte;
    else
      w.sampled[i] |= byte;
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

// Bits of word I of W whose net rose in this pass.
template <const EdgeWords& W, unsigned I, class M>
inline uint64_t word_rises(const M& m) {
  constexpr unsigned at = W.first[I];
  uint64_t r = 0, prev = 0;
  std::memcpy(&prev, m.clk_net_prev + at, sizeof prev);
  if constexpr (W.direct[I] != 0) {
    uint64_t now = 0;
    std::memcpy(&now, m.clock_net_bytes() + at, sizeof now);
    r |= now & ~prev & W.direct[I];
  }
  if constexpr (W.sampled[I] != 0) {
    uint64_t before = 0;
    std::memcpy(&before, m.clk_net_prev2 + at, sizeof before);
    r |= prev & ~before & W.sampled[I];
  }
  return r;
}
template <const EdgeWords& W, class M, unsigned... I>
inline uint8_t any_rise_of(const M& m, std::integer_sequence<unsigned, I...>) {
  return (0u | ... | word_rises<W, I>(m)) != 0;
}
// 1 when a net of W rose in this pass, as the OR of the pass's rise tests on each net would say.
// M is the model (clock_net_bytes(), clk_net_prev, clk_net_prev2).
template <const EdgeWords& W, class M>
inline uint8_t any_rise(const M& m) {
  return any_rise_of<W>(m, std::make_integer_sequence<unsigned, W.count>{});
}

}  // namespace kelto_a::pins
