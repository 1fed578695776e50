// The rest gate: the peripherals a program leaves alone are left out of a pass as one group.
//
// A pass runs as the rest instance (eval_pass<kLogged, true>, eval_osc_pass<kDrop, true>), from which
// every call site of the group's modules is compiled out, when the store as the pass finds it has
// the whole group at rest:
// - each module's own state at rest (<module>_at_rest(): its idle markers set, its plain functions
//   at the fixpoint the last full pass left them in, its own clock enables off). Only the module's
//   functions and blocks write what these read, and a rest pass runs none of them;
// - nothing can wake one of them from outside within the pass (rest_inputs_hold()): no edge
//   pending on their clock and reset nets (each net's two kept copies agree; at a pass start the
//   net itself equals the last copy), the clock-enable latches of the clock gating shut (a latch
//   that is shut when the pass begins keeps its gated clock at 0 through the pass: it opens only
//   while the main clock is low, and then the clock is low), no access addressing their blocks,
//   the debug halt where the markers took it, no reset hold and no peripheral reset.
// Then every left-out call would have written what the store holds: the clocked blocks find no
// edge, and each combinational function is at its fixpoint on inputs that stand.
//
// After a rest pass the outside inputs are tested again. Where one moved in the pass (an access
// now addressing a timer, a latch opened, the halt), the next pass is a full one, whether the
// evaluation goes on or ends there as its change test says. No pass is added: the change test
// watches the nets and the users' events, not every combinational output, so an evaluation may end
// with outputs a pass behind, and a pass the full evaluation would not run changes the store (the
// checking mode saw an extra pass form a read word the full evaluation forms in its next
// evaluation). The rest pass itself is what the full pass would have done: each such input is
// formed in the pass after the group's call sites that read it (the bus request word in the I/O
// decode, the reset hold, the halt and the reset status after the group's combinational calls; the
// latches at the top of the pass, open only while the main clock is low, when the clocks they gate
// stay low): the full pass that follows reads them where the full evaluation's next pass would
// have. In an oscillator-edge pass the nets, the bus word and the reset status are the edge
// pass's own watched inputs (a change falls back to the full evaluation), and no entry of its rest
// instance writes what the halt tests read, so after such a rest pass nothing is tested again. The
// checking mode (m_oscCheck: the full evaluation beside, byte compare) runs the rest path and is
// the proof; KeltoA2RestGate shows that it catches a wake condition left out.
#include <cstddef>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

// The timers (the waveform timer, the capture timers, the event system) rest on a bit of their own:
// their wake conditions are theirs (wave_timer/rest.cpp), outside the group's test.
bool Vsim_top::rest_inputs_hold() const {
  // No edge pending on the system reset the members' filters and catchers test.
  if (clk_net_prev[net_base::rst_sys] != clk_net_prev2[net_base::rst_sys]) return false;
  if (!analog_cmp_rest_inputs_hold()) return false;
  if (!ccl_rest_inputs_hold()) return false;
  if (!adc_rest_inputs_hold()) return false;
  if (!wdt_rest_inputs_hold()) return false;
  if (!twi_rest_inputs_hold()) return false;
  if (!spi_rest_inputs_hold()) return false;
  return rest_holds_on_osc_edge(*this);
}

// The debug halt as the watchdog's halted synchroniser and the SPI's main-clock block's bit took
// it; no reset hold; no peripheral reset. The members with their own bits test theirs apart
// (usart_rest_halt_holds, rtc_rest_halt_holds, timers_rest_halt_holds).
bool rest_holds_on_osc_edge(const Vsim_top& m) {
  return !(m.sys_reset_hold & 1u) && !(m.rst_status & 0x80u) && m.wdt_rest_halt_holds() && m.spi_rest_halt_holds();
}

// What of the group's outside inputs (rest_inputs_hold) a rest pass of the oscillator-edge list may
// move without falling back: by the pass's write sets (scripts/family_a_osc_edge.py checks it) only
// the clock gating's enable latches of the group's clocks and the clock-request word the ADC's term
// is part of. Its nets, the bus word, the reset status and the wake vector are the edge pass's own
// watched inputs, and the halt and the reset hold are tested after each of its rest passes; the
// members' own fields are written by their entries alone, which a rest pass leaves out. So after an
// oscillator-edge evaluation that rested to its end (kRestOscEdge) the next one tests these alone.
bool Vsim_top::rest_osc_edge_inputs_hold() const {
  const unsigned shut = (clk_analog_cmp_en | clk_ccl_main_en | clk_port_mux_en) & 1u;
  return shut == 0 && adc_rest_clk_req_holds();
}

// After a rest pass of the oscillator-edge list the group rests on: what the halt tests read (the
// halt, the reset hold, the sleep state, the members' marks and halt synchronisers) no entry of the
// list's rest instance writes, and the reset status and the nets it may move are the edge pass's
// own watched inputs (scripts/family_a_osc_edge.py checks it: a WAKE line otherwise). So the group,
// and a member with its own bit that rested in the pass, stand as the test before the pass found
// them; a member whose entries ran is tested whole.
bool Vsim_top::rest_after_osc_rest_pass_own_bits() {
  if (!m_restUsart) m_restUsart = usart_rest_after_pass(false);
  if (!m_restRtc) m_restRtc = rtc_rest_after_pass(false);
  if (!m_restTimers) m_restTimers = timers_rest_after_pass(false);
  return true;
}

// ---- The group's test after a rest pass of the full pass ----------------------------------------
//
// A rest pass runs none of the members' calls, so what rest_inputs_hold reads of the members' own
// parts (their markers, the halt and sleep state their synchronisers and terms took, their run and
// wake terms) stands as the last test found it; what the pass's other writers may move is the nets,
// the latches, the bus word, the resets and the outside inputs those member fields were compared
// with (scripts/family_a_osc_edge.py checks it from the pass's write sets). So after such a pass
// the nets and the direct conditions are tested as one masked compare and a few words, and the
// member comparisons are replaced by one compare of their outside inputs with the record the last
// whole test took (rest_wake_inputs). A record that differs runs the whole test, which takes a new
// one: the answer is the whole test's in every case.
namespace {

using rest_nets::RestNetMask;

constexpr bool rest_chunk_used(const RestNetMask& m, unsigned c) {
  for (unsigned i = 16 * c; i < 16 * c + 16; ++i)
    if (m.b[i] != 0) return true;
  return false;
}
constexpr bool rest_chunk_whole(const RestNetMask& m, unsigned c) {
  for (unsigned i = 16 * c; i < 16 * c + 16; ++i)
    if (m.b[i] != 0xFF) return false;
  return true;
}
constexpr bool rest_chunks_within_nets(const RestNetMask& m) {
  for (unsigned c = 0; c < sizeof m.b / 16; ++c)
    if (rest_chunk_used(m, c) && 16 * c + 16 > kClockNetCount) return false;
  return true;
}
static_assert(rest_chunks_within_nets(rest_nets::kGroupNets) && rest_chunks_within_nets(rest_nets::kAllNets),
              "every compared run of sixteen nets lies within the nets");
constexpr bool rest_nets_masked(unsigned first, unsigned count) {
  for (unsigned i = first; i < first + count; ++i)
    if (rest_nets::kGroupNets.b[i] != 0xFF) return false;
  return true;
}
constexpr bool rest_all_nets_hold_group() {
  for (unsigned i = 0; i < sizeof rest_nets::kGroupNets.b; ++i)
    if (rest_nets::kGroupNets.b[i] != 0 && rest_nets::kAllNets.b[i] != 0xFF) return false;
  return true;
}
static_assert(rest_all_nets_hold_group(), "the one test compares every net of the group's");

// The masked bytes of the two kept copies XORed, ORed over the runs of sixteen that hold a tested
// net (the others are left out when compiling).
#if defined(__SSE2__)
template <const RestNetMask& M, unsigned kChunk>
inline void rest_chunk_diff(const uint8_t* a, const uint8_t* b, __m128i& acc) {
  if constexpr (rest_chunk_used(M, kChunk)) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * kChunk));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * kChunk));
    if constexpr (rest_chunk_whole(M, kChunk)) {
      acc = _mm_or_si128(acc, _mm_xor_si128(x, y));
    } else {
      const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(M.b + 16 * kChunk));
      acc = _mm_or_si128(acc, _mm_and_si128(_mm_xor_si128(x, y), m));
    }
  }
}
template <const RestNetMask& M, unsigned... kChunks>
inline bool rest_nets_stand(const uint8_t* a, const uint8_t* b, std::integer_sequence<unsigned, kChunks...>) {
  __m128i acc = _mm_setzero_si128();
  (rest_chunk_diff<M, kChunks>(a, b, acc), ...);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(acc, _mm_setzero_si128())) == 0xFFFF;
}
#else
template <const RestNetMask& M, unsigned kChunk>
inline void rest_chunk_diff(const uint8_t* a, const uint8_t* b, uint64_t& acc) {
  if constexpr (rest_chunk_used(M, kChunk)) {
    for (unsigned h = 0; h < 16; h += 8) {
      uint64_t x, y, m;
      std::memcpy(&x, a + 16 * kChunk + h, 8);
      std::memcpy(&y, b + 16 * kChunk + h, 8);
      std::memcpy(&m, M.b + 16 * kChunk + h, 8);
      acc |= (x ^ y) & m;
    }
  }
}
template <const RestNetMask& M, unsigned... kChunks>
inline bool rest_nets_stand(const uint8_t* a, const uint8_t* b, std::integer_sequence<unsigned, kChunks...>) {
  uint64_t acc = 0;
  (rest_chunk_diff<M, kChunks>(a, b, acc), ...);
  return acc == 0;
}
#endif
template <const RestNetMask& M>
inline bool rest_nets_stand(const uint8_t* a, const uint8_t* b) {
  return rest_nets_stand<M>(a, b, std::make_integer_sequence<unsigned, sizeof M.b / 16>{});
}

// The I/O addresses of the group's blocks (every slot of the bus word carries the same address).
struct RestAddresses {
  uint64_t w[64];
};
constexpr RestAddresses rest_group_addresses(bool with_own_bits = false, bool timers = true) {
  RestAddresses s{};
  const unsigned blocks[][2] = {{blk::analog_cmp, 1}, {blk::ccl, 1}, {blk::adc, 1},
                                {blk::wdt, 1},        {blk::twi, 1}, {blk::spi, 1}};
  const auto range = [&s](unsigned first, unsigned end) {
    for (unsigned a = first; a < end; ++a) s.w[a >> 6] |= uint64_t{1} << (a & 63);
  };
  const auto block = [&range](unsigned b, unsigned count) {
    const io_decode::SlotRange r = io_decode::kSlotRanges[b];
    range(r.base, r.base + unsigned{r.size} * count);
  };
  for (const auto& b : blocks) block(b[0], b[1]);
  if (with_own_bits) {
    // The serial ports' four blocks with the gaps between them (usart/rest.cpp), the counter's slot,
    // the timers' blocks (wave_timer/rest.cpp).
    const io_decode::SlotRange u = io_decode::kSlotRanges[blk::usart0];
    const io_decode::SlotRange u3 = io_decode::kSlotRanges[blk::usart0 + 3];
    range(u.base, u3.base + u3.size);
    block(blk::rtc, 1);
    if (timers) block(blk::wave_timer, 1);
    block(blk::timcapt0, 4);
    block(blk::event_sys, 1);
  }
  return s;
}
constexpr RestAddresses kRestGroupAddresses = rest_group_addresses();
constexpr RestAddresses kRestAllAddresses = rest_group_addresses(true);
// The test seam's (osc_seams::kRestAllWithoutTimerBlock): the waveform timer's block left out.
constexpr RestAddresses kRestAllButTimerAddresses = rest_group_addresses(true, false);

}  // namespace

// The outside inputs the members' comparisons read (the halt, the sleep state, the watchdog's domain
// reset, the wake vector, the clock-request word), packed: equal records give the comparisons the
// same answers on members' fields that did not move.
Vsim_top::RestWakeInputs Vsim_top::rest_wake_inputs() const {
  RestWakeInputs in;
  in.outside = (irq_wake_vec & ((uint64_t{1} << 40) - 1)) | uint64_t{ocd_cpu_halted & 1u} << 40 |
               uint64_t{sleepctrl_out_b} << 48 | uint64_t{clk_wdt[net::rst_wdt] & 1u} << 56;
  in.req = clk_req_vec;
  return in;
}

bool Vsim_top::rest_inputs_hold_taken() {
  const bool hold = rest_inputs_hold();
  m_restTaken.valid = hold;
  if (hold) m_restTaken.in = rest_wake_inputs();
  return hold;
}

// The conditions of rest_inputs_hold on what a rest pass of the full pass may move, tested directly:
// no edge pending on the group's nets, the group's clock latches shut, no access addressing its
// blocks, no reset, restart instruction or reset hold, the SPI's pin side standing.
bool Vsim_top::rest_outside_inputs_stand() const {
  // The two-wire interface's nets whole, as its own test takes them.
  constexpr unsigned kTwiNets = sizeof(ClockNetSignals::clk_twi);
  static_assert(rest_nets_masked(net_base::clk_twi, kTwiNets), "the interface's nets are compared");
  if (!rest_nets_stand<rest_nets::kGroupNets>(clk_net_prev, clk_net_prev2)) return false;
  return rest_outside_state_stands(kRestGroupAddresses.w);
}

// The same without the nets, with the blocks' addresses from `addresses` (the group's, or with the
// members' with their own bits).
bool Vsim_top::rest_outside_state_stands(const uint64_t* addresses) const {
  // The clock gating's enable latches of the group's clocks shut.
  const unsigned shut = (clk_analog_cmp_en | clk_ccl_main_en | clk_port_mux_en) & 1u;
  // No access addressing one of the group's blocks, the comparator's slot not selected.
  const unsigned addr = periph_slot(bus_periph_word, blk::analog_cmp).addr();
  const uint64_t addressed = (addresses[addr >> 6] >> (addr & 63)) & 1u;
  const unsigned cmp_sel = periph_slot(bus_periph_word, blk::analog_cmp).sel();
  // The resets, the restart instruction, the watchdog's domain reset against reset bit 0, the
  // peripheral reset released, the SPI's pin side standing with the halt its block took.
  const unsigned resets = (sys_reset_hold & 1u) | (rst_status & 0x180u) | (rst_sys & 1u) | (cpu_special_strobe & 1u) |
                          ((clk_wdt[net::rst_wdt] ^ rst_status) & 1u) | ((rst_n_periph & 1u) ^ 1u);
  return (shut | addressed | cmp_sel | resets) == 0 &&
         (spi0_idle_mark & kSpiIdleMain) && spi_rest_halt_holds();
}

// After a rest pass in which the members with their own bits rested too: the group's test and
// theirs as one. Their nets lie beside the group's (one masked compare of the two copies for all), and
// every slot of the bus word carries the same address (one table of all their blocks); the rest is
// each test's own conditions. True only where each of the four tests (rest_inputs_hold_after_rest_pass
// on a matching record, usart_rest_inputs_hold, rtc_rest_inputs_hold, timers_rest_inputs_hold) holds,
// with no test seam of theirs in use; false leaves the answer to them.
// Out of line: inlined, the fallback's tests after it kept its loads of the nets on the stack.
// `nets_stand`: the caller found those nets standing (each net's two copies agree).
[[gnu::noinline]] bool Vsim_top::rest_all_hold_after_rest_pass(bool nets_stand) const {
  if (!m_restTaken.valid || m_restWakeDrop != kRestDropNone) return false;
  if (!nets_stand && !rest_nets_stand<rest_nets::kAllNets>(clk_net_prev, clk_net_prev2)) return false;
  const bool seam = VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kRestAllWithoutTimerBlock);
  return rest_outside_state_stands(seam ? kRestAllButTimerAddresses.w : kRestAllAddresses.w) &&
         usart_rest_state_inputs_hold() && rtc_rest_state_inputs_hold() && timers_rest_osc_edge_inputs_hold() &&
         timers_rest_halt_holds() && rest_wake_inputs() == m_restTaken.in;
}

bool Vsim_top::rest_inputs_hold_after_rest_pass() {
  // The test seams leave a condition out of the whole test: they take it.
  if (!m_restTaken.valid || (m_restWakeDrop != kRestDropNone && m_restWakeDrop != kRestDropWakeTaken))
    return rest_inputs_hold_taken();
  if (!rest_outside_inputs_stand()) return false;
  if (m_restWakeDrop == kRestDropWakeTaken || rest_wake_inputs() == m_restTaken.in) return true;
  return rest_inputs_hold_taken();
}

}  // namespace kelto_a
