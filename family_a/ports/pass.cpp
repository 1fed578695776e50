// Port pin input stages: two-flop synchronisers into each pin's sense clock domain, previous-value
// flops, and on pins 2 and 6 the asynchronous edge catchers and request synchronisers; the port A
// pin 2 and 6 levels and catcher clocks computed on every pass.
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/ports/pin_edges.h"
#include "family_a/ports/pin_layout.h"
#include "family_a/ports/stage_mark.h"

namespace kelto_a {

namespace {

using pins::kLayout;
constexpr unsigned kSyncClr = net_base::clk_misc_1329 + net::port_sync_clr;
constexpr unsigned kPortA = 0;

uint8_t with_bit(uint8_t v, unsigned bit, unsigned b) {
  return static_cast<uint8_t>((v & ~(1u << bit)) | (b & 1u) << bit);
}

}  // namespace

// A stage whose flops change marks its port's pin values and terms for recomputation.
template <unsigned Bit>
void Vsim_top::pin_input_stage() {
  constexpr pins::Pin p = kLayout.pin[Bit];
  constexpr unsigned clk = net_base::clk_ports_pin + p.clk_net;
  const uint8_t clk_edge = rise<clk>();
  const uint8_t old_sync2 = pin_sync2[Bit];
  uint8_t changed = 0;

  // Synchroniser, cleared by port_sync_clr (rst_port_sync).
  if (clk_edge | rise<kSyncClr>()) {
    const uint8_t clr = clk_misc_1329[net::port_sync_clr];
    const uint8_t s2 = clr ? 0 : pin_sync1[Bit], s1 = clr ? 0 : pin_level[Bit];
    changed |= (s2 ^ pin_sync2[Bit]) | (s1 ^ pin_sync1[Bit]);
    pin_sync2[Bit] = s2;
    pin_sync1[Bit] = s1;
    uint8_t& bits = port[p.port].sync_bits;
    bits = with_bit(bits, p.pin, pin_sync2[Bit]);
  }

  if constexpr (p.async_net == pins::kNoAsync) {
    // Previous value for the sense events, cleared by rst_sys.
    if (clk_edge | rise<net_base::rst_sys>()) {
      const uint8_t prev = old_sync2 & (rst_sys ^ 1u);
      changed |= prev ^ pin_prev[Bit];
      pin_prev[Bit] = prev;
    }
  } else {
    // Synchroniser of the asynchronous event request, cleared by its request clear.
    constexpr unsigned req_clr = p.async_net + pins::kReqClr;
    if (clk_edge | rise<net_base::clk_ports_pin + req_clr>()) {
      const uint8_t clr = clk_ports_pin[req_clr];
      const uint8_t s1 = pin_req_sync1[p.async_slot];
      const uint8_t r2 = clr ? 0 : s1, r1 = clr ? 0 : (pins::async_request(*this, p) != 0);
      changed |= (r2 ^ pin_req_sync2[p.async_slot]) | (r1 ^ s1);
      pin_req_sync2[p.async_slot] = r2;
      pin_req_sync1[p.async_slot] = r1;
    }
  }
  // The port's values and terms take the flops (the event bits of pins 2 and 6 among them, from the
  // request synchroniser) where the count moved: one writer of each of their fields.
  if (changed) {
    ++ports_flop_moves[p.port];
    ports_rest_forget();
  }
}

template <unsigned Bit>
void Vsim_top::pin_edge_catchers() {
  constexpr pins::Pin p = kLayout.pin[Bit];
  static_assert(p.async_net != pins::kNoAsync, "only pins 2 and 6 catch edges");
  constexpr unsigned first = net_base::clk_ports_pin + p.async_net;
  const uint8_t seen = static_cast<uint8_t>(pin_rise_seen[p.async_slot] | pin_fall_seen[p.async_slot] << 1);
  if (rise<first + pins::kRiseClk>() | rise<first + pins::kRiseClr>())
    pin_rise_seen[p.async_slot] = clk_ports_pin[p.async_net + pins::kRiseClr] ^ 1u;
  if (rise<first + pins::kFallClk>() | rise<first + pins::kFallClr>())
    pin_fall_seen[p.async_slot] = clk_ports_pin[p.async_net + pins::kFallClr] ^ 1u;
  if (seen != (pin_rise_seen[p.async_slot] | pin_fall_seen[p.async_slot] << 1)) {
    ++ports_flop_moves[p.port];
    ports_rest_forget();
  }
}

namespace {

// The nets of a run of pins' stages as words (pin_edges.h), for the test before the run.
template <unsigned First, unsigned Count, uint8_t Pins = 0xFF>
inline constexpr pins::EdgeWords kStageWords = pins::edge_words(pins::stage_nets(First, Count, Pins));
template <unsigned Port>
inline constexpr pins::EdgeWords kCatcherWords = pins::edge_words(pins::catcher_nets(Port));

// Whether any net that clocks or clears a stage of the listed pins rose in this pass: all loads,
// taken before any stage stores, so that a pass without pin edges skips the pins at once.
template <unsigned First, unsigned Count, uint8_t Pins = 0xFF>
uint8_t any_stage_edge(const Vsim_top& m) {
  return static_cast<uint8_t>(m.rise<kSyncClr>() | m.rise<net_base::rst_sys>() |
                              pins::any_rise<kStageWords<First, Count, Pins>>(m));
}
// The level pins (not 2 or 6) of a run, as bits from its first pin: byte n of the 8 bytes of a
// per-pin array from First, read from at most the array's last 8 bytes.
template <unsigned First, unsigned Count>
constexpr unsigned kLevelPins = [] {
  unsigned m = 0;
  for (unsigned n = 0; n < Count; ++n)
    if (kLayout.pin[First + n].async_net == pins::kNoAsync) m |= 1u << n;
  return m;
}();
template <unsigned First>
uint64_t pin_bytes(const uint8_t (&a)[pins::kPins]) {
  constexpr unsigned at = First + 8 <= pins::kPins ? First : pins::kPins - 8;
  uint64_t w;
  __builtin_memcpy(&w, a + at, sizeof w);
  return w >> 8 * (First - at);
}
// Bit n: byte n of a word whose bytes are 0 or 1.
inline unsigned byte_bits(uint64_t w) { return static_cast<unsigned>((w * 0x0102040810204080ull) >> 56); }

// The level pins of a run whose stage would store what it already holds, as bits from First: the
// pin's level and both synchroniser flops agree, the previous-value flop and the port's input
// register bit hold the second flop, and neither the synchronisers' clear nor rst_sys is set. Such
// a stage is left out (while m_activity.on: the full evaluation of the checking mode runs them all).
// Per port a few word loads where its stages cost about 45 host instructions a pin on every sense
// clock edge, while the pins stand.
template <unsigned First, unsigned Count>
unsigned quiet_level_pins(const Vsim_top& m) {
  if (!m.m_activity.on || (m.rst_sys | m.clk_misc_1329[net::port_sync_clr])) return 0;
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t level = pin_bytes<First>(m.pin_level), s1 = pin_bytes<First>(m.pin_sync1),
                 s2 = pin_bytes<First>(m.pin_sync2), prev = pin_bytes<First>(m.pin_prev);
  uint64_t d = (s1 ^ s2) | (prev ^ (s2 & kOnes));
  if (m.m_memoKeyDrop != Vsim_top::kDropPinStageLevels) d |= level ^ s1;
  d |= d >> 4;
  d |= d >> 2;
  d |= d >> 1;
  const unsigned moved = byte_bits(d & kOnes) | (byte_bits(s2 & kOnes) ^ m.port[kLayout.pin[First].port].sync_bits);
  return ~moved & kLevelPins<First, Count>;
}

// Pin 2 or 6 (bit N of a run from First) when its stage would store what it already holds: its
// level, both synchroniser flops and the port's input-register bit agree; no request is pending (the
// pin's asynchronous request, both request flops and the port's event bit are 0, which the stage keeps
// whatever its request clear holds); the synchronisers' clear is low. Only while m_activity.on (the
// checking mode's full evaluation runs every stage); the seam kDropPinStageLevels leaves the level
// out of the test, as for the level pins.
template <unsigned First, unsigned N>
unsigned quiet_async_pin(const Vsim_top& m) {
  constexpr unsigned bit = First + N;
  constexpr pins::Pin p = kLayout.pin[bit];
  static_assert(p.async_net != pins::kNoAsync, "pins 2 and 6 only");
  const uint8_t s2 = m.pin_sync2[bit];
  const Port& x = m.port[p.port];
  const bool level = m.pin_level[bit] == s2 || m.m_memoKeyDrop == Vsim_top::kDropPinStageLevels;
  const bool quiet = level && m.pin_sync1[bit] == s2 && (x.sync_bits >> p.pin & 1u) == s2 &&
                     !(m.pin_req_sync1[p.async_slot] | m.pin_req_sync2[p.async_slot] | pins::async_request(m, p) |
                       (x.event_bits >> p.pin & 1u));
  return quiet ? 1u << N : 0u;
}
template <unsigned First, unsigned Count>
unsigned quiet_async_pins(const Vsim_top& m) {
  if (!m.m_activity.on || m.clk_misc_1329[net::port_sync_clr]) return 0;
  unsigned q = quiet_async_pin<First, 2>(m);
  if constexpr (Count > 6) q |= quiet_async_pin<First, 6>(m);
  return q;
}

// Whether every stage of the listed pins of a run (bit n of Pins: the run's pin n) would store what it
// holds (the two tests above without their activity gate), asked at once: the level pins' and pins 2 and 6's flops agree with their
// levels, the previous-value flops of the level pins and the port's input-register bits hold the
// second flops, pins 2 and 6 have no request pending, and neither the synchronisers' clear nor rst_sys
// is set. On a sense edge of a port whose pins stand (the idle loop) this is all a row does; where it
// says no, each pin is asked as before.
template <unsigned First, unsigned Count, uint8_t Pins = 0xFF>
bool run_stands(const Vsim_top& m) {
  constexpr unsigned port = kLayout.pin[First].port;
  constexpr unsigned pins_of_run = Pins & ((1u << Count) - 1u);
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr auto bytes_of = [](unsigned bits) {
    uint64_t w = 0;
    for (unsigned n = 0; n < 8; ++n)
      if (bits >> n & 1u) w |= uint64_t{0xFF} << (8 * n);
    return w;
  };
  constexpr unsigned level_pins = kLevelPins<First, Count> & pins_of_run, async_pins = pins_of_run & ~level_pins;
  if (m.rst_sys | m.clk_misc_1329[net::port_sync_clr]) return false;
  const uint64_t s1 = pin_bytes<First>(m.pin_sync1), s2 = pin_bytes<First>(m.pin_sync2);
  uint64_t d = (s1 ^ s2) | ((pin_bytes<First>(m.pin_prev) ^ (s2 & kOnes)) & bytes_of(level_pins));
  if (m.m_memoKeyDrop != Vsim_top::kDropPinStageLevels) d |= pin_bytes<First>(m.pin_level) ^ s1;
  const Port& x = m.port[port];
  if ((d & bytes_of(pins_of_run)) != 0 || ((byte_bits(s2 & kOnes) ^ x.sync_bits) & pins_of_run) != 0) return false;
  if constexpr (async_pins != 0) {
    if (x.event_bits & async_pins) return false;
    uint8_t req = 0;
    for (unsigned n : {2u, 6u}) {
      if (!(async_pins >> n & 1u)) continue;
      const pins::Pin& q = kLayout.pin[First + n];
      req |= static_cast<uint8_t>(m.pin_req_sync1[q.async_slot] | m.pin_req_sync2[q.async_slot] |
                                  pins::async_request(m, q));
    }
    if (req) return false;
  }
  return true;
}
// The same, as the fast path asks it (the checking mode's full evaluation runs every stage).
template <unsigned First, unsigned Count, uint8_t Pins = 0xFF>
bool run_quiet(const Vsim_top& m) {
  return m.m_activity.on && run_stands<First, Count, Pins>(m);
}

// The stages of a run of pins, pin by pin (out of line: the tests before it save no registers for it).
template <unsigned First, std::size_t... I>
[[gnu::noinline]] void port_stages_each(Vsim_top& m, std::index_sequence<I...>) {
  const unsigned quiet = quiet_level_pins<First, sizeof...(I)>(m) | quiet_async_pins<First, sizeof...(I)>(m);
  ((quiet >> I & 1u ? void() : m.pin_input_stage<First + I>()), ...);
}

// The stages of a run of pins, where the row found that an edge may show. The stand test goes before
// the edge test: where the marks let a row through, a sense clock has mostly risen (the main clock's
// rise that the clocks follow), and on the idle loop every stage stands, so the edge test would only
// confirm. Both are reads alone, so their order changes nothing but the count.
template <unsigned First, std::size_t... I>
[[gnu::noinline]] void port_stages(Vsim_top& m, std::index_sequence<I...> seq) {
  if (run_quiet<First, sizeof...(I)>(m) || !any_stage_edge<First, sizeof...(I)>(m)) return;
  port_stages_each<First>(m, seq);
}

// Port D's stages where the row found that an edge may show, with their stand mark: where an edge
// shows, the mark is 1 where every stage would store what it holds (the full evaluation runs them all
// the same, the fast path leaves them out) and 0 where they ran and some may have stored a change.
// The answer is the same in both evaluations, so both store the same mark. The mark is stored here,
// beside the stages' own flop counts: like them, a store of the stages' edge, not of the row.
template <unsigned First, std::size_t... I>
[[gnu::noinline]] void portd_stages(Vsim_top& m, std::index_sequence<I...> seq) {
  if (!any_stage_edge<First, sizeof...(I)>(m)) return;
  const bool stood = run_stands<First, sizeof...(I)>(m);
  m.ports_flop_moves[pins::kPortdStagesStand] = stood;
  if (!stood || !m.m_activity.on) port_stages_each<First>(m, seq);
}

// What others write of port D's stand test, asked while its mark stands (ports/stage_mark.h): the
// levels equal the first flops (the seam osc_seams::kPortdStagesLevelsUnread leaves them out), the
// event bits of pins 2 and 6 and both event sources are 0, and neither clear is high. With the flops
// as the mark's edge found them, this is what run_stands would answer.
template <unsigned First>
bool portd_inputs_stand(const Vsim_top& m) {
  static_assert(kLayout.pin[First].port == pins::kPortD && pins::kPortWidth[pins::kPortD] == 8, "port D's eight pins");
  if (m.rst_sys | m.clk_misc_1329[net::port_sync_clr] | m.portd_p2_evt_src | m.portd_p6_evt_src |
      (m.port[pins::kPortD].event_bits & 0x44u))
    return false;
  return pin_bytes<First>(m.pin_level) == pin_bytes<First>(m.pin_sync1) ||
         static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kPortdStagesLevelsUnread;
}

// Ports B, C and E stand in one row for their stages and in one for their catchers. Most passes
// raise none of their nets, so each row asks once over the three ports' nets (the union of the
// per-port sets, tested the same way) before it asks port by port.
constexpr unsigned kPortsBce[] = {1, 2, 4};
constexpr pins::NetSet bce_union(bool stages) {
  pins::NetSet s{};
  for (unsigned p : kPortsBce) {
    const pins::NetSet q =
        stages ? pins::stage_nets(kLayout.port_first_bit[p], pins::kPortWidth[p]) : pins::catcher_nets(p);
    for (unsigned n = 0; n < kClockNetCount; ++n) s.at[n] |= q.at[n];
  }
  return s;
}
inline constexpr pins::EdgeWords kBceStageWords = pins::edge_words(bce_union(true));
inline constexpr pins::EdgeWords kBceCatcherWords = pins::edge_words(bce_union(false));

}  // namespace

// Each row first asks the pin nets' marks (and, for the stages, the clears' mark) whether any of its
// nets may have risen in this pass: on most passes none did, and the row ends there. Only then does
// it test the nets' words and run its stages or catchers, out of line.
// Port D's row keeps its stand mark (ports/stage_mark.h): where the mark stands and the stages' other
// inputs still stand, the row is left out (only while m_activity.on; the full evaluation runs the
// stages and stores the same mark from the same test, so the checking mode compares it too).
template <unsigned Port>
void Vsim_top::port_input_stages() {
  constexpr unsigned first = kLayout.port_first_bit[Port], width = pins::kPortWidth[Port];
  if (!pins::may_rise<kStageWords<first, width>, kPinClearsRose>(*this)) return;
  if constexpr (Port == pins::kPortD) {
    if (m_activity.on && ports_flop_moves[pins::kPortdStagesStand] && portd_inputs_stand<first>(*this)) return;
    portd_stages<first>(*this, std::make_index_sequence<width>{});
  } else {
    port_stages<first>(*this, std::make_index_sequence<width>{});
  }
}

namespace {
template <unsigned Port>
[[gnu::noinline]] void edge_catchers_of(Vsim_top& m) {
  constexpr unsigned first = kLayout.port_first_bit[Port];
  if (!pins::any_rise<kCatcherWords<Port>>(m)) return;
  m.pin_edge_catchers<first + 2>();
  if constexpr (pins::kPortWidth[Port] > 6) m.pin_edge_catchers<first + 6>();
}
}  // namespace

template <unsigned Port>
void Vsim_top::port_edge_catchers() {
  if (!pins::may_rise<kCatcherWords<Port>>(*this)) return;
  edge_catchers_of<Port>(*this);
}

void Vsim_top::porta_async_nets() {
  if (!ports_pin_work(0, kPortA)) return;
  ports_async_clocks(kLayout.port_first_bit[kPortA] + 2);
  ports_async_clocks(kLayout.port_first_bit[kPortA] + 6);
}

namespace {
[[gnu::noinline]] void porta_level_stages(Vsim_top& m) {
  if (run_quiet<0, 8, 0xBB>(m) || !any_stage_edge<0, 8, 0xBB>(m)) return;
  const unsigned quiet = quiet_level_pins<0, 8>(m);
  if (!(quiet & 1u << 0)) m.pin_input_stage<0>();
  if (!(quiet & 1u << 1)) m.pin_input_stage<1>();
  if (!(quiet & 1u << 3)) m.pin_input_stage<3>();
  if (!(quiet & 1u << 4)) m.pin_input_stage<4>();
  if (!(quiet & 1u << 5)) m.pin_input_stage<5>();
  if (!(quiet & 1u << 7)) m.pin_input_stage<7>();
}
[[gnu::noinline]] void porta_async_stages(Vsim_top& m) {
  if (run_quiet<0, 8, 0x44>(m) || !any_stage_edge<0, 8, 0x44>(m)) return;
  const unsigned quiet = quiet_async_pins<0, 8>(m);
  if (!(quiet & 1u << 2)) m.pin_input_stage<2>();
  if (!(quiet & 1u << 6)) m.pin_input_stage<6>();
}
}  // namespace

void Vsim_top::porta_level_pin_stages() {
  if (!pins::may_rise<kStageWords<0, 8, 0xBB>, kPinClearsRose>(*this)) return;
  porta_level_stages(*this);
}

void Vsim_top::porta_async_pin_stages() {
  if (!pins::may_rise<kStageWords<0, 8, 0x44>, kPinClearsRose>(*this)) return;
  porta_async_stages(*this);
}

template void Vsim_top::port_input_stages<0>();
template void Vsim_top::port_input_stages<1>();
template void Vsim_top::port_input_stages<2>();
template void Vsim_top::port_input_stages<3>();
template void Vsim_top::port_input_stages<4>();
template void Vsim_top::port_input_stages<5>();
template void Vsim_top::port_edge_catchers<0>();
template void Vsim_top::port_edge_catchers<1>();
template void Vsim_top::port_edge_catchers<2>();
template void Vsim_top::port_edge_catchers<3>();
template void Vsim_top::port_edge_catchers<4>();
template void Vsim_top::port_edge_catchers<5>();

namespace {
[[gnu::noinline]] void bce_catchers(Vsim_top& m) {
  if (!pins::any_rise<kBceCatcherWords>(m)) return;
  m.port_edge_catchers<1>();  // B
  m.port_edge_catchers<2>();  // C
  m.port_edge_catchers<4>();  // E
}
[[gnu::noinline]] void bce_stages(Vsim_top& m) {
  if (!(m.rise<kSyncClr>() | m.rise<net_base::rst_sys>() | pins::any_rise<kBceStageWords>(m))) return;
  m.port_input_stages<1>();
  m.port_input_stages<2>();
  m.port_input_stages<4>();
}
}  // namespace

// Each port's stages stand after the row that computes its sense clocks, its catchers after the
// row that computes their clocks: port A's clocks come from row-144 logic of this file.
void Vsim_top::pass_pins() {
  if (!pins::may_rise<kBceCatcherWords>(*this)) return;
  bce_catchers(*this);
}

// Pin stages of ports B, C and E (their row of the pass).
void Vsim_top::pass_pins_nvm_dbg() {
  if (!pins::may_rise<kBceStageWords, kPinClearsRose>(*this)) return;
  bce_stages(*this);
}

}  // namespace kelto_a
