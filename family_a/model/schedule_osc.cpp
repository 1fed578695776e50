// The evaluation loop, and what lets an edge of oscillator 0 or 1 evaluate cheaply.
//
// With the boot routine's prescaler setting the main clock is oscillator 0 divided by 6: ten of the
// twelve evaluations of a main-clock cycle are edges of the oscillator on which the main clock holds.
// On such an edge the oscillator's nets, the prescaler, the clock controller's synchronisers and the
// reset controller's oscillator-clocked synchronisers move. Oscillator 1 (the NVM controller's, asked
// for while the controller is busy) toggles on every tick while it runs: its edges move its start-up
// counter, the NVM status synchronisers, reset status bit 2 and the debug port's first phase pair,
// and are taken the same way (alone or with an edge of oscillator 0).
//
// The oscillator-edge pass. Such an evaluation first runs passes made only of the functions of the
// evaluation pass that such an edge reaches (eval_osc_pass: the generated list osc_edge_pass.inc,
// in pass order), under these conditions:
// - the logic is settled: the last evaluation ended in a pass that changed no byte of the store
//   outside the memories and the nets' copies, so every function left out, run again, writes what
//   it holds; an evaluation made of oscillator-edge passes keeps the logic settled;
// - the evaluation follows a tick that toggled no input but oscillators 0 and 1, and the host wrote
//   nothing since (every debug-access operation that writes the store unsettles the logic);
// - after each pass, no clock net outside the oscillator's (kOscNets) changed in it and the signals
//   of OscGroupInputs stand as the evaluation found them (the bytes of them the list may write,
//   against the kept pieces below). The list is the static fan-out of the
//   oscillator's nets over the pass's read and write sets, cut at those nets and signals: a function
//   left out reads nothing the listed ones may change but them. When one moved, the store is put
//   back (the 16-byte pieces of it holding what the listed functions may write, osc_edge_writes.inc:
//   those of the rest instance's entries kept before the first pass, those only the rest group's
//   entries write kept before the first pass that runs them, as a rest pass leaves them standing)
//   and the evaluation runs as below. The compared signals' test after a pass and the settle test
//   below leave out the bytes that only entries with a stand test write while none of those writers
//   ran in the evaluation (their runs are marked, OscEdgeState::ran: an entry that did not run wrote
//   nothing, so such a byte stands as the evaluation found it).
//   The change test after such a pass compares only the words of
//   the nets that hold an oscillator net (osc_change_request: the others stand, or it fell back),
//   and the end copies move the oscillator's nets alone (osc_end_copies: the others stand in both
//   copies as the evaluation found them, so the test reads them against the newer copy).
//   Such fallbacks (the main clock's edges)
//   come in a rhythm: where the distances of the last ones foresee the next, the evaluation runs
//   as below without trying the pass (osc_fell_back).
// - the pass that would only confirm (the change test finds the nets as the last pass left them) is
//   left out where the last pass left standing every field of the settle list (osc_edge_settle.inc):
//   what a function of the list reads outside its edge tests where it or a later function writes
//   it. Then each function would read in that pass what it read in the last and see no edge, and
//   write what the store holds; only the end copies are taken. On the idle loop an oscillator-only
//   edge so takes one pass instead of two; so does one with a timer counting, in the instance that
//   runs the rest group's entries, where the script proves the rule for it (the _AWAKE entries).
// - within a pass, an entry whose inputs and outputs stand as the evaluation found them and whose
//   oscillator nets show no edge is left out (the stand test, osc_edge_stands.h and the generated
//   osc_edge_stands.inc): run again on the values its last run read, it would write what it wrote,
//   which the store holds. The values from the start are the kept pieces above. Entries that move on
//   nearly every edge (the script's STANDS_NOT), the table walkers that test every net and those
//   that read the oscillator inputs run without a test.
// - the main clock's edges, which fall back (or which the rhythm foresees), run their first pass as a
//   list pass too (eval_main_first_pass: main_edge_pass.inc, the oscillator-edge list and what the
//   main clock's move reaches after its one writer), tested after it as the oscillator-edge pass is
//   but for the main clock and the ports' pin nets, which it follows; the passes after it are full,
//   but for the falling edge's second pass where that first pass stood and the pass runs as the
//   rest instance with every member of its own rest bit at rest (eval_fall_pass: fall_edge_pass.inc,
//   the steps that can find something changed since the first pass and what they reach, nothing
//   cut, so nothing is tested after it).
// scripts/family_a_osc_edge.py works the lists out (with --write it writes the eight files; without
// it fails while one is stale). Whoever adds, moves or changes a function of the pass reruns it.
//
// The full evaluation's confirming pass on the main clock's falling edge. That evaluation ends in a
// pass that finds every watched net as the pass before left it and changes nothing. It is left out
// (only its end copies are taken) where the pass before it, a rest pass after another, ran without
// the group leave-out and left every field of the full settle list (full_pass_settle.inc, the same
// script) as it found it: what a step of the rest instance reads outside its edge tests where it
// or a later step writes it. The nets it changed must show the next pass no edge: none tested on
// its sampled copy rose (or fell, where a fall is tested), none a step reads before a later writer
// moved, and none that a clocked step writing after a combinational writer of the same field tests
// showed that step an edge (the next pass, without it, would end with the combinational value).
// Then every step of the next pass reads what it read in this one, sees no edge and writes what the
// store holds. The script proves from the sources what the sets alone cannot: a change key read
// only by its own compare-and-store, the bits of a word owned by different writers, the port pins'
// nets and named-net tables by element, the leave-out checks (which read nothing while the group
// leave-out is off), the nets tested for their rising edge alone, and a clock-gating cell's latch
// (read only where its own call did not write it, written from the enable alone). The list is
// taken before the pass foreseen as the last but one; the checking mode's full evaluation runs the
// pass.
//
// The group leave-out, for the evaluations that fall back and while the pass is off
// (m_oscEdgePassOff). The combinational logic of the CPU, the data bus and the NVM controller reads
// nothing such an edge changes except through the signals of OscGroupInputs. That logic is grouped
// (OscGroup: the parts of four combinational blocks in shared_blocks.cpp after their osc_leave_out
// check) and left out of the passes of such an evaluation while the logic is settled, the tick
// toggled the oscillators alone, and, before each group, no clock net outside the oscillator's
// changed in this evaluation (a changed net may clock a block that writes what the groups read) and
// the compared signals are equal to the values recorded at that place in the settled pass. The
// first check that fails lets that group and everything after it run: the rest of the evaluation is
// the full one. The groups left out before it read unchanged inputs, so running them would have
// changed nothing.
//
// Either way the store left is byte for byte the full evaluation's. The compared signals are those a
// group reads (or the CPU wiring it reads follows) and a step outside the groups may change on such
// an edge, as the same script works them out; whoever adds a read to a group's functions, adds a
// function to a group, or makes a step outside the groups write something a group reads on an
// oscillator edge brings OscGroupInputs up to date. The checking mode (m_oscCheck) and
// tests/family_a_plugin/kelto_a2_osc_edge_test.cpp run programs with every evaluation compared byte
// for byte against the full one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "chip_common/store_words.h"
#include "family_a/model/masked_words.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_forms.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/model/osc_edge_stands.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

// The generated lists' member of every element of an array of structures in the store (their _EACH
// entries): the array's element count, the member's type.
#define STORE_ELEMENTS(array) (sizeof(SignalStore::array) / sizeof(SignalStore::array[0]))
#define STORE_MEMBER_TYPE(array, member) decltype(SignalStore::array[0].member)

namespace {

template <class T>
inline uint8_t* put(uint8_t* out, const T& v) {
  std::memcpy(out, &v, sizeof v);
  return out + sizeof v;
}

// Clock nets that an edge of oscillator 0 or 1 changes while the main clock holds (0), every other
// net (0xFF): oscillator 0, its gated copy as the main-clock selector's source, the prescaler's
// clocks and the divide-by-two clock, the reset controller's oscillator clock; oscillator 1's nets.
struct NetMask {
  uint8_t m[kClockNetCount];
};
constexpr NetMask kOscNets = [] {
  NetMask mask{};
  for (uint8_t& b : mask.m) b = 0xFF;
  for (unsigned n : {net_base::clk_reset_ctrl + net::clk_rst_a, net_base::clk_clkctrl + net::clk_presc,
                     net_base::clk_clkctrl + net::clk_src0_pos, net_base::clk_clkctrl + net::clk_clkctrl_div,
                     net_base::clk_clkctrl + net::clk_presc_sel, net_base::clk_clkctrl + net::clk_src0,
                     net_base::clk_clkctrl + net::clk_osc0,
                     // Oscillator 1: its start-up counter's clock, the bundle copy that clocks the
                     // NVM status synchronisers and reset status bit 2, the debug port's first phase pair.
                     net_base::clk_osc_startup + net::clk_osc_startup, net_base::clk_nvm + net::clk_nvm_stat,
                     net_base::clk_reset_ctrl + net::clk_rst_b2, net_base::clk_dbg_phase + net::clk_dbg_phase0,
                     net_base::clk_dbg_phase + net::clk_dbg_phase0_n})
    mask.m[n] = 0;
  return mask;
}();
static_assert([] {
  for (unsigned n = 0; n < kClockNetCount; ++n)
    if ((kOscNets.m[n] == 0) != osc_edge_net(n)) return false;
  return true;
}(), "the oscillator-edge forms (osc_edge_forms.h) take the nets of kOscNets");

}  // namespace


namespace {
// The runs of nets between the oscillator's, as (first, count).
struct NetRuns {
  uint16_t first[kClockNetCount], count[kClockNetCount];
  unsigned runs = 0;
};
constexpr NetRuns net_runs_of(const NetMask& mask) {
  NetRuns r{};
  for (unsigned n = 0; n < kClockNetCount;) {
    if (!mask.m[n]) {
      ++n;
      continue;
    }
    unsigned end = n;
    while (end < kClockNetCount && mask.m[end]) ++end;
    r.first[r.runs] = static_cast<uint16_t>(n);
    r.count[r.runs] = static_cast<uint16_t>(end - n);
    ++r.runs;
    n = end;
  }
  return r;
}
constexpr NetRuns kOtherNetRuns = net_runs_of(kOscNets);

// True when a net outside the oscillator's differs between the two copies.
bool other_nets_differ(const uint8_t* a, const uint8_t* b) {
  for (unsigned k = 0; k < kOtherNetRuns.runs; ++k)
    if (std::memcmp(a + kOtherNetRuns.first[k], b + kOtherNetRuns.first[k], kOtherNetRuns.count[k]) != 0) return true;
  return false;
}

// The nets that the first pass of a main-clock edge follows besides the oscillator's: the main
// clock and the ports' pin nets (their sense clocks), and the runs of the other nets between them.
constexpr NetRuns kMainOtherNetRuns = [] {
  NetMask mask = kOscNets;
  mask.m[net_base::clk_main] = 0;
  for (unsigned n = net_base::clk_ports_pin; n < net_base::clk_port_mux; ++n) mask.m[n] = 0;
  return net_runs_of(mask);
}();
// The same nets as 16-byte chunks of the copies with a mask each (the last chunk placed to end with
// the nets): one compare where the runs took a compare each and a library call for the longest.
struct NetChunks {
  unsigned n = 0;
  uint16_t at[(kClockNetCount + 15) / 16] = {};
  uint64_t lo[(kClockNetCount + 15) / 16] = {}, hi[(kClockNetCount + 15) / 16] = {};
};
constexpr NetChunks kMainOtherNetChunks = [] {
  NetChunks c{};
  for (unsigned k = 0; k < kMainOtherNetRuns.runs; ++k)
    for (unsigned n = kMainOtherNetRuns.first[k]; n < kMainOtherNetRuns.first[k] + kMainOtherNetRuns.count[k]; ++n) {
      const unsigned at = n / 16 * 16 + 16 <= kClockNetCount ? n / 16 * 16 : kClockNetCount - 16;
      if (c.n == 0 || c.at[c.n - 1] != at) c.at[c.n++] = static_cast<uint16_t>(at);
      const unsigned off = n - at;
      (off < 8 ? c.lo : c.hi)[c.n - 1] |= uint64_t{0xFF} << (8 * (off % 8));
    }
  return c;
}();
// Every net of the runs lies in a chunk whose mask compares it, and no other.
constexpr bool main_chunks_hold_runs() {
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    bool in_runs = false, in_chunks = false;
    for (unsigned k = 0; k < kMainOtherNetRuns.runs; ++k)
      in_runs |= n >= kMainOtherNetRuns.first[k] && n < kMainOtherNetRuns.first[k] + kMainOtherNetRuns.count[k];
    for (unsigned i = 0; i < kMainOtherNetChunks.n; ++i) {
      if (n < kMainOtherNetChunks.at[i] || n >= kMainOtherNetChunks.at[i] + 16u) continue;
      const unsigned off = n - kMainOtherNetChunks.at[i];
      in_chunks |= ((off < 8 ? kMainOtherNetChunks.lo[i] : kMainOtherNetChunks.hi[i]) >> (8 * (off % 8)) & 0xFF) != 0;
    }
    if (in_runs != in_chunks) return false;
  }
  return true;
}
static_assert(main_chunks_hold_runs(), "the chunks compare the runs' nets alone");
template <size_t I>
inline Chunk16 main_other_chunk_diff(const uint8_t* a, const uint8_t* b) {
  constexpr uint64_t lo = kMainOtherNetChunks.lo[I], hi = kMainOtherNetChunks.hi[I];
  const Chunk16 d = load_chunk(a + kMainOtherNetChunks.at[I]) ^ load_chunk(b + kMainOtherNetChunks.at[I]);
  if constexpr (lo == ~uint64_t{0} && hi == ~uint64_t{0})
    return d;
  else
    return d & Chunk16{lo, hi};
}
template <size_t... I>
bool main_other_nets_differ_chunks(const uint8_t* a, const uint8_t* b, std::index_sequence<I...>) {
  const Chunk16 diff = (main_other_chunk_diff<I>(a, b) | ...);
  return (diff[0] | diff[1]) != 0;
}
bool main_other_nets_differ(const uint8_t* a, const uint8_t* b) {
  return main_other_nets_differ_chunks(a, b, std::make_index_sequence<kMainOtherNetChunks.n>{});
}
// Where the first pass of a main-clock edge stood, the nets of those runs stand: the rest gate's test
// after it leaves out its nets (rest_nets::kAllNets), which lie within them.
constexpr bool rest_nets_in_main_runs() {
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (rest_nets::kAllNets.b[n] == 0) continue;
    bool in = false;
    for (unsigned k = 0; k < kMainOtherNetRuns.runs && !in; ++k)
      in = n >= kMainOtherNetRuns.first[k] && n < kMainOtherNetRuns.first[k] + kMainOtherNetRuns.count[k];
    if (!in) return false;
  }
  return true;
}
static_assert(rest_nets_in_main_runs(), "the rest gate's nets are tested after the main-clock edge's list pass");
}  // namespace

namespace {
// The 8-byte words of the nets that hold an oscillator net, as offsets in the nets (each word lies
// within them).
struct OscNetWords {
  unsigned n = 0;
  uint16_t at[kClockNetCount] = {};
};
constexpr OscNetWords kOscNetWords = [] {
  OscNetWords w{};
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (kOscNets.m[n]) continue;
    const unsigned at = n / 8 * 8 + 8 <= kClockNetCount ? n / 8 * 8 : kClockNetCount - 8;
    if (w.n == 0 || w.at[w.n - 1] != at) w.at[w.n++] = static_cast<uint16_t>(at);
  }
  return w;
}();
// The word holding oscillator 0's net (the test seam leaves it out).
constexpr unsigned kOsc0NetWord = [] {
  for (unsigned i = 0; i < kOscNetWords.n; ++i) {
    const unsigned n = net_base::clk_clkctrl + net::clk_osc0;
    if (n >= kOscNetWords.at[i] && n < kOscNetWords.at[i] + 8u) return i;
  }
  return kOscNetWords.n;
}();
static_assert(kOsc0NetWord < kOscNetWords.n, "oscillator 0's net among the oscillator's");

template <size_t... I>
uint64_t osc_net_words_differ(const uint8_t* nets, const uint8_t* copy, bool seam, std::index_sequence<I...>) {
  uint64_t diff = 0;
  ((diff |= (I == kOsc0NetWord && seam ? 0 : chip::load_word(nets + kOscNetWords.at[I]) ^
                                                 chip::load_word(copy + kOscNetWords.at[I]))),
   ...);
  return diff;
}
template <size_t... I>
void osc_net_words_copy(uint8_t* copy, const uint8_t* nets, bool seam, std::index_sequence<I...>) {
  ((I == kOsc0NetWord && seam ? void() : void(std::memcpy(copy + kOscNetWords.at[I], nets + kOscNetWords.at[I], 8))),
   ...);
}
// The oscillator's nets, as positions in the nets.
struct OscNetList {
  unsigned n = 0;
  uint16_t at[kClockNetCount] = {};
};
constexpr OscNetList kOscNetList = [] {
  OscNetList l{};
  for (unsigned n = 0; n < kClockNetCount; ++n)
    if (!kOscNets.m[n]) l.at[l.n++] = static_cast<uint16_t>(n);
  return l;
}();
constexpr unsigned kOsc0NetAt = [] {
  for (unsigned i = 0; i < kOscNetList.n; ++i)
    if (kOscNetList.at[i] == net_base::clk_clkctrl + net::clk_osc0) return i;
  return kOscNetList.n;
}();
static_assert(kOsc0NetAt < kOscNetList.n, "oscillator 0's net among the oscillator's");

// The end copies of an oscillator-edge pass, of the oscillator's nets alone (`older`: the older copy
// takes the newer; `newer`: the newer takes the nets). The evaluation starts with both copies equal
// to the nets (net_copies_follow_nets) and falls back as soon as a net outside the oscillator's
// moved in a pass, which the test after the pass sees against the newer copy (that copy holds
// such a net as the evaluation found it): so every other net stands in both copies as the full
// end copies would leave it, and a fallback rebuilds them from the nets (net_copies_from_nets).
// The test seam kOscEndCopiesWithoutOsc0 leaves oscillator 0's net out.
template <size_t... I>
void osc_net_bytes_copy(uint8_t* to, const uint8_t* from, bool seam, std::index_sequence<I...>) {
  ((I == kOsc0NetAt && seam ? void() : void(to[kOscNetList.at[I]] = from[kOscNetList.at[I]])), ...);
}
// The pin nets' part of the end copies (Vsim_top::pin_nets_copied) in an oscillator-edge pass: the
// synchronisers' clear and rst_sys are not the oscillator's nets, so their two copies stand equal
// through the evaluation (it starts with both copies equal to the nets, which the checking mode
// tests, and falls back where such a net moves) and the clears' rise mark is 0; what remains is the
// asynchronous nets' bits becoming their last bits.
constexpr unsigned kPinClearNet = net_base::clk_misc_1329 + net::port_sync_clr;
static_assert(kOscNets.m[kPinClearNet] && kOscNets.m[net_base::rst_sys],
              "the pin synchronisers' clears stand in both copies through an oscillator-edge evaluation");
inline void pin_nets_copied_on_osc_edge(Vsim_top& m) {
  m.m_pinNetMoves = Vsim_top::pin_nets_aged(m.m_pinNetMoves);
}
// The older copy takes the newer's words that hold an oscillator net whole: the two copies hold
// every other net alike (as the evaluation found it), so a word's other bytes move nothing. After the
// evaluation's first pass (`first`) the older copy holds them already: both copies equal the nets at
// its start, and no function of the list writes either, so the older copy's part is left out there.
void osc_end_copies(Vsim_top& m, bool newer, bool first = false) {
  const bool seam = VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kOscEndCopiesWithoutOsc0);
  constexpr auto nets = std::make_index_sequence<kOscNetList.n>{};
  if (!first) {
    if (seam)
      osc_net_bytes_copy(m.clk_net_prev2, m.clk_net_prev, seam, nets);
    else
      osc_net_words_copy(m.clk_net_prev2, m.clk_net_prev, false, std::make_index_sequence<kOscNetWords.n>{});
  }
  if (!newer) return;
  osc_net_bytes_copy(m.clk_net_prev, m.clock_net_bytes(), seam, nets);
  pin_nets_copied_on_osc_edge(m);
}

// After the end copies of a working pass: a net outside the oscillator's moved in the pass. The newer
// copy holds those nets as the evaluation found them and, from the end copies, the oscillator's as
// the nets hold them now; so the whole nets differ from it exactly where another net moved, and one
// library compare of the whole nets (a few wide steps) answers what a compare per run between the
// oscillator's nets did at about twice the cost. Under the test seam that leaves oscillator 0's net
// out of the copies, the runs are compared as before.
bool osc_nets_moved_after_end_copies(const Vsim_top& m) {
  if (VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kOscEndCopiesWithoutOsc0))
    return other_nets_differ(m.clock_net_bytes(), m.clk_net_prev);
  return std::memcmp(m.clock_net_bytes(), m.clk_net_prev, kClockNetCount) != 0;
}
}  // namespace

// The change test after an oscillator-edge pass. The evaluation starts with the change test's copy
// equal to the nets (net_copies_follow_nets) and falls back when a net outside the oscillator's
// changed in a pass (the test before this one), so every such net stands as the copy holds it: the
// nets can differ from the copy only in the words that hold an oscillator net, and only those are
// compared and copied (a word's other nets are copied as they stand). The answer and the copies are
// _change_request's.
//
// The words are compared and stored in one sweep: where a word stands, storing it writes the bytes
// the copy holds.
namespace {
template <size_t... I>
uint64_t osc_net_words_take(uint8_t* copy, const uint8_t* nets, std::index_sequence<I...>) {
  uint64_t diff = 0;
  ((diff |= chip::load_word(nets + kOscNetWords.at[I]) ^ chip::load_word(copy + kOscNetWords.at[I]),
    std::memcpy(copy + kOscNetWords.at[I], nets + kOscNetWords.at[I], 8)),
   ...);
  return diff;
}
}  // namespace
uint64_t Vsim_top::osc_change_request() {
  const uint32_t evt = change_events();
  const bool evt_changed = evt != event_sys_user_evt_chg;
  event_sys_user_evt_chg = evt;
  constexpr auto words = std::make_index_sequence<kOscNetWords.n>{};
  if (VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kChangeTestWithoutOsc0)) {
    if (osc_net_words_differ(clock_net_bytes(), clk_net_chg, true, words) == 0) return evt_changed ? 1 : 0;
    osc_net_words_copy(clk_net_chg, clock_net_bytes(), true, words);
    return 1;
  }
  return (osc_net_words_take(clk_net_chg, clock_net_bytes(), words) != 0 || evt_changed) ? 1 : 0;
}

// A net outside the oscillator's changed in this pass (before the end-of-pass copies: against the
// nets the previous pass ended with).
bool Vsim_top::osc_other_nets_changed() const { return other_nets_differ(clock_net_bytes(), clk_net_prev); }

// A pass that leaves the groups out, before group g: whether it still may.
bool Vsim_top::osc_leave_out_still(OscGroup g) {
  if (osc_other_nets_changed() || !osc_group_inputs_equal(m_osc.inputs[g])) {
    m_osc.leaving_out = false;
    return false;
  }
  return true;
}

// The store outside the memories and the pass's own copies of the nets: from its start to those
// copies, from after them to the flash array, and from the end of the boot ROM's valid bits to its
// end. The copies move in every pass that follows a changed net; after a pass that changed no net
// they equal the nets, so the next pass sees no edge in them.
// The boot ROM's table and window images (boot_rom_image, boot_rom_mask with boot_rom_mask_image,
// boot_rom_window: 4,352 bytes) are left out as well. A pass writes them only in boot_rom_build,
// which runs only while boot_rom_window_stale is set and clears it; nothing in a pass sets it (the
// initial block and debug-access writes into the window do). So a pass that changed them changed
// boot_rom_window_stale, which is compared. Whoever makes a pass write them elsewhere puts them back.
namespace {
struct Span {
  size_t at, size;
};
struct LogicSpans {
  Span span[6];
};
// The spans at offsets known when compiling (the store's fields by offset, as the lists take them).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define STORE_AT(field) offsetof(SignalStore, field)
#define STORE_END(field) (offsetof(SignalStore, field) + sizeof(SignalStore::field))
constexpr LogicSpans kLogicSpans = [] {
  const size_t copies = STORE_AT(clk_net_prev), after_copies = STORE_END(clk_net_chg);
  const size_t image = STORE_AT(boot_rom_image), after_image = STORE_END(boot_rom_image);
  const size_t masks = STORE_AT(boot_rom_mask), after_masks = STORE_END(boot_rom_mask_image);
  const size_t window = STORE_AT(boot_rom_window), after_window = STORE_END(boot_rom_window);
  const size_t flash = STORE_AT(flash_words);
  const size_t tail = STORE_END(boot_rom_word_valid);
  return LogicSpans{{{0, copies},
                     {after_copies, image - after_copies},
                     {after_image, masks - after_image},
                     {after_masks, window - after_masks},
                     {after_window, flash - after_window},
                     {tail, Vsim_top::storeSize() - tail}}};
}();
static_assert(sizeof(SignalStore::boot_rom_word_valid) ==
                  sizeof(SignalStore::boot_rom_word_valid[0]) * kConfig.boot_rom_words,
              "the valid bits end where their array does");
#undef STORE_AT
#undef STORE_END
#pragma GCC diagnostic pop
constexpr size_t logic_total() {
  size_t total = 0;
  for (const Span& p : kLogicSpans.span) total += p.size;
  return total;
}
// The images lie before the flash array in this order (the nets' copies are in a base before the
// memories').
static_assert(offsetof(MemorySignals, boot_rom_image) < offsetof(MemorySignals, boot_rom_mask) &&
                  offsetof(MemorySignals, boot_rom_mask) + sizeof(MemorySignals::boot_rom_mask) ==
                      offsetof(MemorySignals, boot_rom_mask_image) &&
                  offsetof(MemorySignals, boot_rom_mask_image) < offsetof(MemorySignals, boot_rom_window) &&
                  offsetof(MemorySignals, boot_rom_window) < offsetof(MemorySignals, flash_words),
              "the logic spans follow the store's layout");
}  // namespace

void Vsim_top::osc_take_logic() {
  m_osc.logic_taken = logic_total() <= OscEdgeState::kLogicCapacity;
  if (!m_osc.logic_taken) return;
  uint8_t* out = m_osc.logic;
  for (const Span& p : kLogicSpans.span) {
    std::memcpy(out, storeBytes() + p.at, p.size);
    out += p.size;
  }
}

bool Vsim_top::osc_logic_unchanged() const {
  if (!m_osc.logic_taken) return false;
  const uint8_t* in = m_osc.logic;
  for (const Span& p : kLogicSpans.span) {
    if (std::memcmp(in, storeBytes() + p.at, p.size) != 0) return false;
    in += p.size;
  }
  return true;
}

// What the oscillator-edge pass may write, kept before such an evaluation and put back when it falls
// back: the fields of the generated list, the clock nets and the change test's copy of the users'
// events, as 16-byte pieces of the store (at offsets that are multiples of 16, known when
// compiling). Two sets: the pieces holding a byte the rest instance's entries may write (kept before
// the first pass), and the pieces holding a byte only the rest group's entries write and none of the
// first set's (kept at the first pass that runs them; a rest pass leaves them as they were). A byte
// of a piece that the pass does not write is kept and put back as it was, which nothing changed; a
// byte of the second set that the first set's piece holds is kept with the first, before any pass
// (a piece kept late must not hold a byte an earlier pass may have moved). A piece is two host
// instructions each way: the list's 910 bytes of the first set are 96 pieces on kelto_a2, where
// merged runs and library copies took about 600 instructions for each evaluation.
namespace {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The nets open the clock-net part of the store and their copies follow them (clock_net_bytes).
constexpr size_t kNetsAt = offsetof(SignalStore, clk_net_prev) - kClockNetCount;
struct WriteField {
  size_t at, size, count, stride;
  bool awake;  // only the rest group's entries write it
};
constexpr WriteField kWriteFields[] = {
#define OSC_EDGE_WRITES(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, false},
#define OSC_EDGE_WRITES_EACH(array, member)                                                              \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0]), false},
#define OSC_EDGE_WRITES_AWAKE(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, true},
#include "family_a/model/osc_edge_writes.inc"
    {kNetsAt, kClockNetCount, 1, 0, false},
    {offsetof(SignalStore, event_sys_user_evt_chg), sizeof(SignalStore::event_sys_user_evt_chg), 1, 0, false}};
#pragma GCC diagnostic pop

constexpr size_t kPiece = 16;
constexpr size_t kPieces = sizeof(SignalStore) / kPiece;
static_assert(sizeof(SignalStore) % kPiece == 0, "the last piece ends with the store");
struct Pieces {
  unsigned n = 0;
  uint32_t at[kPieces] = {};  // offsets in the store, in order
};
// The pieces of the first set (awake false) or of the second.
constexpr Pieces write_pieces(bool awake) {
  bool rest_in[kPieces] = {}, awake_in[kPieces] = {};
  for (const WriteField& f : kWriteFields)
    for (size_t e = 0; e < f.count; ++e)
      for (size_t b = f.at + e * f.stride; b < f.at + e * f.stride + f.size; ++b)
        (f.awake ? awake_in : rest_in)[b / kPiece] = true;
  Pieces p{};
  for (size_t i = 0; i < kPieces; ++i)
    if (awake ? awake_in[i] && !rest_in[i] : rest_in[i]) p.at[p.n++] = static_cast<uint32_t>(i * kPiece);
  return p;
}
template <bool kAwake>
struct PiecesOf {
  static constexpr Pieces v = write_pieces(kAwake);
};
template <bool kAwake>
constexpr bool in_pieces(size_t at, size_t size) {
  const Pieces& p = PiecesOf<kAwake>::v;
  for (size_t b = at; b < at + size; ++b) {
    bool found = false;
    for (unsigned k = 0; k < p.n && !found; ++k) found = p.at[k] == b / kPiece * kPiece;
    if (!found) return false;
  }
  return true;
}

template <bool kAwake, size_t... I>
void copy_pieces(uint8_t* to, const uint8_t* from, std::index_sequence<I...>) {
  constexpr const Pieces& p = PiecesOf<kAwake>::v;
  (std::memcpy(to + p.at[I], from + p.at[I], kPiece), ...);
}
template <bool kAwake>
void copy_set(uint8_t* to, const uint8_t* from) {
  copy_pieces<kAwake>(to, from, std::make_index_sequence<PiecesOf<kAwake>::v.n>{});
}

// The oscillator-edge evaluation keeps the first set without the pieces that lie wholly within the
// nets, and of the nets the words that hold an oscillator net: where it falls back, every other net
// stands in the newer copy as the evaluation found it (osc_end_copies moves the oscillator's alone,
// and the evaluation starts with that copy equal to the nets), so the put-back takes the nets from
// that copy and the oscillator's words from the older copy or, after a later pass, from the kept ones
// (osc_edge_put_back; the test seam kPutBackNetsFromCopyAlone leaves those words out).
constexpr bool within_nets(size_t at) { return at >= kNetsAt && at + kPiece <= kNetsAt + kClockNetCount; }
constexpr Pieces kEdgeKept = [] {
  const Pieces& p = PiecesOf<false>::v;
  Pieces q{};
  for (unsigned k = 0; k < p.n; ++k)
    if (!within_nets(p.at[k])) q.at[q.n++] = p.at[k];
  return q;
}();
template <size_t... I>
void copy_edge_kept(uint8_t* to, const uint8_t* from, std::index_sequence<I...>) {
  (std::memcpy(to + kEdgeKept.at[I], from + kEdgeKept.at[I], kPiece), ...);
}
void copy_edge_set(uint8_t* to, const uint8_t* from) {
  copy_edge_kept(to, from, std::make_index_sequence<kEdgeKept.n>{});
}

// What the first pass of a main-clock edge may write (main_edge_writes.inc): the pieces of it that
// the first set does not hold, those of its rest instance's entries (kept before every such pass)
// and those only its rest group's entries write (kept where they run). A piece of these may hold a
// byte of the second set: kept at the same time from the same store, both hold the same value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr WriteField kMainWriteFields[] = {
#define MAIN_EDGE_WRITES(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, false},
#define MAIN_EDGE_WRITES_EACH(array, member)                                                             \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0]), false},
#define MAIN_EDGE_WRITES_AWAKE(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, true},
#include "family_a/model/main_edge_writes.inc"
    {0, 0, 0, 0, false}};
#pragma GCC diagnostic pop
constexpr Pieces main_pieces(bool awake) {
  bool first_in[kPieces] = {}, rest_in[kPieces] = {}, awake_in[kPieces] = {};
  for (const WriteField& f : kWriteFields)
    if (!f.awake)
      for (size_t e = 0; e < f.count; ++e)
        for (size_t b = f.at + e * f.stride; b < f.at + e * f.stride + f.size; ++b) first_in[b / kPiece] = true;
  for (const WriteField& f : kMainWriteFields)
    for (size_t e = 0; e < f.count; ++e)
      for (size_t b = f.at + e * f.stride; b < f.at + e * f.stride + f.size; ++b)
        (f.awake ? awake_in : rest_in)[b / kPiece] = true;
  Pieces p{};
  for (size_t i = 0; i < kPieces; ++i)
    if (!first_in[i] && (awake ? awake_in[i] && !rest_in[i] : rest_in[i]))
      p.at[p.n++] = static_cast<uint32_t>(i * kPiece);
  return p;
}
template <bool kAwake>
struct MainPiecesOf {
  static constexpr Pieces v = main_pieces(kAwake);
};
template <bool kAwake, size_t... I>
void copy_main_pieces(uint8_t* to, const uint8_t* from, std::index_sequence<I...>) {
  constexpr const Pieces& p = MainPiecesOf<kAwake>::v;
  (std::memcpy(to + p.at[I], from + p.at[I], kPiece), ...);
}
template <bool kAwake>
void copy_main_set(uint8_t* to, const uint8_t* from) {
  copy_main_pieces<kAwake>(to, from, std::make_index_sequence<MainPiecesOf<kAwake>::v.n>{});
}

// The settle test of an evaluation's first pass reads the kept pieces (eval_osc_edge): the rest
// instance's entries in the first set's pieces, the others in either (an evaluation whose first
// pass takes them runs the group's entries in it, and keeps both sets before it).
constexpr bool kSettleKept = [] {
  bool kept = true;
  const auto rest = [](size_t at, size_t size) { return in_pieces<false>(at, size); };
  const auto any = [](size_t at, size_t size) {
    for (size_t b = at; b < at + size; ++b)
      if (!in_pieces<false>(b, 1) && !in_pieces<true>(b, 1)) return false;
    return true;
  };
  (void)rest;
  (void)any;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define OSC_EDGE_SETTLE(field) kept = kept && rest(offsetof(SignalStore, field), sizeof(SignalStore::field));
#define OSC_EDGE_SETTLE_AWAKE(field) kept = kept && any(offsetof(SignalStore, field), sizeof(SignalStore::field));
#define OSC_EDGE_SETTLE_OWN(field) OSC_EDGE_SETTLE_AWAKE(field)
#define SETTLE_KEPT_EACH(array, member, test)                                                                  \
  for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)                                                           \
    kept = kept && test(offsetof(SignalStore, array[0].member) + k * sizeof(SignalStore::array[0]),             \
                        sizeof(SignalStore::array[0].member));
#define OSC_EDGE_SETTLE_EACH(array, member) SETTLE_KEPT_EACH(array, member, rest)
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) SETTLE_KEPT_EACH(array, member, any)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) SETTLE_KEPT_EACH(array, member, any)
#include "family_a/model/osc_edge_settle.inc"
#undef SETTLE_KEPT_EACH
#pragma GCC diagnostic pop
  return kept;
}();
// Nor does one lie in a piece the oscillator-edge evaluation leaves to the nets' words.
constexpr bool kSettleOutsideNets = [] {
  bool outside = true;
  const auto out = [](size_t at, size_t size) {
    for (size_t b = at; b < at + size; ++b)
      if (within_nets(b / kPiece * kPiece)) return false;
    return true;
  };
  (void)out;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define OSC_EDGE_SETTLE(field) outside = outside && out(offsetof(SignalStore, field), sizeof(SignalStore::field));
#define OSC_EDGE_SETTLE_AWAKE(field) OSC_EDGE_SETTLE(field)
#define OSC_EDGE_SETTLE_OWN(field) OSC_EDGE_SETTLE(field)
#define SETTLE_OUT_EACH(array, member)                                                                       \
  for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)                                                         \
    outside = outside && out(offsetof(SignalStore, array[0].member) + k * sizeof(SignalStore::array[0]),       \
                             sizeof(SignalStore::array[0].member));
#define OSC_EDGE_SETTLE_EACH(array, member) SETTLE_OUT_EACH(array, member)
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) SETTLE_OUT_EACH(array, member)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) SETTLE_OUT_EACH(array, member)
#include "family_a/model/osc_edge_settle.inc"
#undef SETTLE_OUT_EACH
#pragma GCC diagnostic pop
  return outside;
}();
static_assert(kSettleOutsideNets, "the settle list reads no piece left to the nets' words");
}  // namespace

// The compared signals (OscGroupInputs, as osc_take_group_inputs takes them), for the test after
// each pass of an oscillator-edge evaluation: of each, the bytes that the list's entries may write
// (those of the rest instance's, with `awake` those of the group's too), as masked words of the store
// against the kept pieces, which hold them as the evaluation found them. A byte no entry writes
// stands (were it to move, the put-back would not restore it either: the written fields are what
// the whole pass rests on, and the checking mode covers them). scripts/family_a_osc_edge.py fails
// while this list and OscGroupInputs differ.
#define OSC_GROUP_INPUT_FIELDS(F, EACH, PIN)                                                                           \
  F(bus_periph_word) F(bus_periph_resp) F(irq_wake_vec) F(rst_status) F(blk41_wr_qual) F(irq_wake_extra) F(slpbus_cpuwait)           \
  EACH(port, sync_bits) F(ccl_rdata) F(spi0_rdata) F(twi0_rdata) F(event_sys_user_in) F(sim_rst_status) EACH(usart, pin_ovr)    \
  F(ccl_out_pins_a) F(ccl_out_pins_b) F(clkctrl_clkout) F(pin_oe_ovr_c23_a) F(pin_oe_ovr_f23)                      \
  F(port_mux_event_out_alt_pins) F(twi0_pins_used_q2) F(twi0_pins_used_alt_q2) F(event_sys_user_events)           \
  F(ccl_lut_oe_on) F(twi0_pins_used) F(ocd_ext_break_b1_wr) F(ocd_ext_break_b2_wr) PIN(pin_func_vec) PIN(ccl_pin_out)
namespace {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// (`awake` marks the pins' terms of the memo sites here, which the test seam kPinTermsLeftOut leaves
// out.)
constexpr WriteField kComparedFields[] = {
#define COMPARED_FIELD(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, false},
#define COMPARED_EACH(array, member)                                                                     \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0]), false},
#define COMPARED_PIN_TERM(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, true},
    OSC_GROUP_INPUT_FIELDS(COMPARED_FIELD, COMPARED_EACH, COMPARED_PIN_TERM)
#undef COMPARED_FIELD
#undef COMPARED_EACH
#undef COMPARED_PIN_TERM
};
#pragma GCC diagnostic pop
static_assert(STORE_ELEMENTS(port) == 6 && STORE_ELEMENTS(usart) == 4, "the elements osc_take_group_inputs takes");

// The members of OscGroupInputs by their place in OSC_GROUP_INPUT_FIELDS.
enum GroupInput : unsigned {
#define GROUP_INPUT(x) kGroupInput_##x,
#define GROUP_INPUT_EACH(array, member) kGroupInput_##array##_##member,
  OSC_GROUP_INPUT_FIELDS(GROUP_INPUT, GROUP_INPUT_EACH, GROUP_INPUT)
#undef GROUP_INPUT
#undef GROUP_INPUT_EACH
  kGroupInputs
};
static_assert(kGroupInputs <= 64, "a bit each in kGroupInputMoves");
// Of each group's check, the compared signals it compares and records: group 396's (the first in
// every pass) all of them, a later group's only those a step of the pass may write between group
// 396's check and its own (osc_edge_writes.inc, OSC_GROUP_INPUT_MOVES, from the pass order). Within
// one pass the others hold at the later check what they held at group 396's, in the pass that
// recorded them as in the pass that compares them, and group 396's check has compared them there
// (a pass that reaches a later check with the groups still left out passed group 396's).
constexpr auto kGroupInputMoves = [] {
  std::array<uint64_t, Vsim_top::kOscGroups> m{};
  m[Vsim_top::kOscGroup396] = ~uint64_t{0};
#define OSC_GROUP_INPUT_MOVES(group, member) m[Vsim_top::kOscGroup##group] |= uint64_t{1} << kGroupInput_##member;
#include "family_a/model/osc_edge_writes.inc"
  return m;
}();

}  // namespace

// Signals that a step outside the groups writes, that an edge of oscillator 0 may change without
// changing a net outside the oscillator's, and that a group reads (or that everything the groups
// read from the CPU's wiring follows): the peripheral-bus request word (the clock controller's and
// the brown-out block's register slices), the peripherals' read responses (the clock controller's
// status words, the reset cause, the watchdog's and the counter's read words, which the crossbar's
// response path reads at the slot the bus selects), the reset status word (the reset controller's
// oscillator-clocked synchronisers feed it), the write qualifier of block 0x41; the wake terms of the
// interrupt controller (the pin logic's, which follow the clock-request gates through the serial
// ports' pin overrides and the pin drive's terms) and the sleep controller's CPU wait, which the
// brown-out block's mode takes from those wake terms and which every CPU wire the groups read
// follows; the ports' input registers (clocked by the ports' own nets, but through an edge test of
// a per-pin net the script cannot place); the custom logic's, the SPI's and the two-wire interface's read words (formed while
// the bus addresses the block, which the crossbar's response copy reads; the SPI's select step
// follows its pin side's marker, which the pins move); and what the pin logic reads of
// other modules that such an edge may reach (the two-wire and custom-logic pin requests, the
// custom logic's pin outputs, the clock output, the event and serial-port override terms, the
// reset status the host sees), so that the pin logic, which reads nothing else such an edge changes, is not in the edge pass; and
// the port multiplexer's inputs that such an edge reaches only through writers the sets take whole
// (the clock gating's break-write pulses, the two-wire interface's pin use, the event system's user
// events, the custom logic's output enables), so that its routes, its two-wire terms and the debug
// pin's handshake leave the edge pass too; and the pins' terms that the memo sites of the SPI pin
// side and the custom logic write (the pin-control bits, the values offered to the pins), so that
// the ports' pin inputs, drives, stages and edge catchers, which read nothing else such an edge
// changes, leave it as well. A compared signal the list writes has one writer in the list, and no
// step of the pass writes it after that one (scripts/family_a_osc_edge.py fails otherwise): a step
// left out that reads it then reads what it read in the settled pass, before that writer and after.
// Group 396's check, the first of every pass, takes and compares them all; a later group's check only
// those a step between the two checks may write (kGroupInputMoves above).
// (Written out member by member, as the lists' script reads a take: into the record, from the store.)
#define GROUP_INPUTS_TAKE(G)                                                                                        \
  {                                                                                                                 \
    constexpr uint64_t moves = kGroupInputMoves[G];                                                                 \
    if constexpr ((moves >> kGroupInput_bus_periph_word & 1) != 0)                                                  \
      std::memcpy(in.bus_periph_word, bus_periph_word, sizeof in.bus_periph_word);                                  \
    if constexpr ((moves >> kGroupInput_bus_periph_resp & 1) != 0)                                                  \
      std::memcpy(in.bus_periph_resp, bus_periph_resp, sizeof in.bus_periph_resp);                                  \
    if constexpr ((moves >> kGroupInput_irq_wake_vec & 1) != 0) in.irq_wake_vec = irq_wake_vec;                    \
    if constexpr ((moves >> kGroupInput_rst_status & 1) != 0) in.rst_status = rst_status;                          \
    if constexpr ((moves >> kGroupInput_blk41_wr_qual & 1) != 0) in.blk41_wr_qual = blk41_wr_qual;                 \
    if constexpr ((moves >> kGroupInput_irq_wake_extra & 1) != 0) in.irq_wake_extra = irq_wake_extra;              \
    if constexpr ((moves >> kGroupInput_slpbus_cpuwait & 1) != 0) in.slpbus_cpuwait = slpbus_cpuwait;              \
    if constexpr ((moves >> kGroupInput_port_sync_bits & 1) != 0)                                                  \
      for (unsigned p = 0; p < 6; ++p) in.port_sync_bits[p] = port[p].sync_bits;                                   \
    if constexpr ((moves >> kGroupInput_ccl_rdata & 1) != 0) in.ccl_rdata = ccl_rdata;                             \
    if constexpr ((moves >> kGroupInput_spi0_rdata & 1) != 0) in.spi0_rdata = spi0_rdata;                          \
    if constexpr ((moves >> kGroupInput_twi0_rdata & 1) != 0) in.twi0_rdata = twi0_rdata;                          \
    if constexpr ((moves >> kGroupInput_event_sys_user_in & 1) != 0) in.event_sys_user_in = event_sys_user_in;     \
    if constexpr ((moves >> kGroupInput_sim_rst_status & 1) != 0) in.sim_rst_status = sim_rst_status;              \
    if constexpr ((moves >> kGroupInput_usart_pin_ovr & 1) != 0)                                                   \
      for (unsigned k = 0; k < 4; ++k) in.usart_pin_ovr[k] = usart[k].pin_ovr;                                     \
    if constexpr ((moves >> kGroupInput_ccl_out_pins_a & 1) != 0) in.ccl_out_pins_a = ccl_out_pins_a;              \
    if constexpr ((moves >> kGroupInput_ccl_out_pins_b & 1) != 0) in.ccl_out_pins_b = ccl_out_pins_b;              \
    if constexpr ((moves >> kGroupInput_clkctrl_clkout & 1) != 0) in.clkctrl_clkout = clkctrl_clkout;              \
    if constexpr ((moves >> kGroupInput_pin_oe_ovr_c23_a & 1) != 0) in.pin_oe_ovr_c23_a = pin_oe_ovr_c23_a;        \
    if constexpr ((moves >> kGroupInput_pin_oe_ovr_f23 & 1) != 0) in.pin_oe_ovr_f23 = pin_oe_ovr_f23;              \
    if constexpr ((moves >> kGroupInput_port_mux_event_out_alt_pins & 1) != 0)                                     \
      in.port_mux_event_out_alt_pins = port_mux_event_out_alt_pins;                                                 \
    if constexpr ((moves >> kGroupInput_twi0_pins_used_q2 & 1) != 0) in.twi0_pins_used_q2 = twi0_pins_used_q2;     \
    if constexpr ((moves >> kGroupInput_twi0_pins_used_alt_q2 & 1) != 0)                                           \
      in.twi0_pins_used_alt_q2 = twi0_pins_used_alt_q2;                                                             \
    if constexpr ((moves >> kGroupInput_event_sys_user_events & 1) != 0)                                           \
      in.event_sys_user_events = event_sys_user_events;                                                             \
    if constexpr ((moves >> kGroupInput_ccl_lut_oe_on & 1) != 0) in.ccl_lut_oe_on = ccl_lut_oe_on;                 \
    if constexpr ((moves >> kGroupInput_twi0_pins_used & 1) != 0) in.twi0_pins_used = twi0_pins_used;              \
    if constexpr ((moves >> kGroupInput_ocd_ext_break_b1_wr & 1) != 0) in.ocd_ext_break_b1_wr = ocd_ext_break_b1_wr; \
    if constexpr ((moves >> kGroupInput_ocd_ext_break_b2_wr & 1) != 0) in.ocd_ext_break_b2_wr = ocd_ext_break_b2_wr; \
    if constexpr ((moves >> kGroupInput_pin_func_vec & 1) != 0) in.pin_func_vec = pin_func_vec;                    \
    if constexpr ((moves >> kGroupInput_ccl_pin_out & 1) != 0) in.ccl_pin_out = ccl_pin_out;                       \
  }
// (The members it takes: kGroupInputs counts those of OSC_GROUP_INPUT_FIELDS, which the lists' script
// holds equal to OscGroupInputs.)
static_assert(kGroupInputs == 29, "osc_take_group_inputs and osc_group_inputs_equal name every compared signal");
void Vsim_top::osc_take_group_inputs(OscGroupInputs& in) const {
  switch (&in - m_osc.inputs) {
    case kOscGroup396: GROUP_INPUTS_TAKE(kOscGroup396) return;
    case kOscGroup596: GROUP_INPUTS_TAKE(kOscGroup596) return;
    case kOscGroup642: GROUP_INPUTS_TAKE(kOscGroup642) return;
    default: GROUP_INPUTS_TAKE(kOscGroup655) return;
  }
}
#undef GROUP_INPUTS_TAKE
static_assert(Vsim_top::kOscGroups == 4 && Vsim_top::kOscGroup396 == 0, "the groups osc_take_group_inputs takes");

#define GROUP_INPUTS_DIFF(G)                                                                                      \
  {                                                                                                               \
    constexpr uint64_t moves = kGroupInputMoves[G];                                                               \
    if constexpr ((moves >> kGroupInput_bus_periph_word & 1) != 0)                                                \
      diff |= std::memcmp(in.bus_periph_word, bus_periph_word, sizeof bus_periph_word) != 0;                      \
    if constexpr ((moves >> kGroupInput_bus_periph_resp & 1) != 0)                                                \
      diff |= std::memcmp(in.bus_periph_resp, bus_periph_resp, sizeof bus_periph_resp) != 0;                      \
    if constexpr ((moves >> kGroupInput_irq_wake_vec & 1) != 0) diff |= in.irq_wake_vec != irq_wake_vec;          \
    if constexpr ((moves >> kGroupInput_rst_status & 1) != 0) diff |= in.rst_status != rst_status;                \
    if constexpr ((moves >> kGroupInput_blk41_wr_qual & 1) != 0) diff |= in.blk41_wr_qual != blk41_wr_qual;       \
    if constexpr ((moves >> kGroupInput_irq_wake_extra & 1) != 0) diff |= in.irq_wake_extra != irq_wake_extra;    \
    if constexpr ((moves >> kGroupInput_slpbus_cpuwait & 1) != 0) diff |= in.slpbus_cpuwait != slpbus_cpuwait;    \
    if constexpr ((moves >> kGroupInput_port_sync_bits & 1) != 0)                                                \
      for (unsigned p = 0; p < 6; ++p) diff |= in.port_sync_bits[p] != port[p].sync_bits;                        \
    if constexpr ((moves >> kGroupInput_ccl_rdata & 1) != 0) diff |= in.ccl_rdata != ccl_rdata;                   \
    if constexpr ((moves >> kGroupInput_spi0_rdata & 1) != 0) diff |= in.spi0_rdata != spi0_rdata;                \
    if constexpr ((moves >> kGroupInput_twi0_rdata & 1) != 0) diff |= in.twi0_rdata != twi0_rdata;                \
    if constexpr ((moves >> kGroupInput_event_sys_user_in & 1) != 0) diff |= in.event_sys_user_in != event_sys_user_in; \
    if constexpr ((moves >> kGroupInput_sim_rst_status & 1) != 0) diff |= in.sim_rst_status != sim_rst_status;    \
    if constexpr ((moves >> kGroupInput_usart_pin_ovr & 1) != 0)                                                 \
      for (unsigned k = 0; k < 4; ++k) diff |= in.usart_pin_ovr[k] != usart[k].pin_ovr;                          \
    if constexpr ((moves >> kGroupInput_ccl_out_pins_a & 1) != 0) diff |= in.ccl_out_pins_a != ccl_out_pins_a;    \
    if constexpr ((moves >> kGroupInput_ccl_out_pins_b & 1) != 0) diff |= in.ccl_out_pins_b != ccl_out_pins_b;    \
    if constexpr ((moves >> kGroupInput_clkctrl_clkout & 1) != 0) diff |= in.clkctrl_clkout != clkctrl_clkout;    \
    if constexpr ((moves >> kGroupInput_pin_oe_ovr_c23_a & 1) != 0) diff |= in.pin_oe_ovr_c23_a != pin_oe_ovr_c23_a; \
    if constexpr ((moves >> kGroupInput_pin_oe_ovr_f23 & 1) != 0) diff |= in.pin_oe_ovr_f23 != pin_oe_ovr_f23;    \
    if constexpr ((moves >> kGroupInput_port_mux_event_out_alt_pins & 1) != 0)                                   \
      diff |= in.port_mux_event_out_alt_pins != port_mux_event_out_alt_pins;                                      \
    if constexpr ((moves >> kGroupInput_twi0_pins_used_q2 & 1) != 0) diff |= in.twi0_pins_used_q2 != twi0_pins_used_q2; \
    if constexpr ((moves >> kGroupInput_twi0_pins_used_alt_q2 & 1) != 0)                                         \
      diff |= in.twi0_pins_used_alt_q2 != twi0_pins_used_alt_q2;                                                  \
    if constexpr ((moves >> kGroupInput_event_sys_user_events & 1) != 0)                                         \
      diff |= in.event_sys_user_events != event_sys_user_events;                                                  \
    if constexpr ((moves >> kGroupInput_ccl_lut_oe_on & 1) != 0) diff |= in.ccl_lut_oe_on != ccl_lut_oe_on;       \
    if constexpr ((moves >> kGroupInput_twi0_pins_used & 1) != 0) diff |= in.twi0_pins_used != twi0_pins_used;    \
    if constexpr ((moves >> kGroupInput_ocd_ext_break_b1_wr & 1) != 0)                                           \
      diff |= in.ocd_ext_break_b1_wr != ocd_ext_break_b1_wr;                                                      \
    if constexpr ((moves >> kGroupInput_ocd_ext_break_b2_wr & 1) != 0)                                           \
      diff |= in.ocd_ext_break_b2_wr != ocd_ext_break_b2_wr;                                                      \
    if constexpr ((moves >> kGroupInput_pin_func_vec & 1) != 0) diff |= pins && in.pin_func_vec != pin_func_vec;  \
    if constexpr ((moves >> kGroupInput_ccl_pin_out & 1) != 0) diff |= pins && in.ccl_pin_out != ccl_pin_out;     \
  }
bool Vsim_top::osc_group_inputs_equal(const OscGroupInputs& in) const {
  static_assert(sizeof in.bus_periph_word == sizeof bus_periph_word, "one request word");
  static_assert(sizeof in.bus_periph_resp == sizeof bus_periph_resp, "one response vector");
  const auto g = &in - m_osc.inputs;
  // The pins' terms of the memo sites (the test seam kPinTermsLeftOut leaves them out here and in the
  // test after each pass).
  const bool pins = static_cast<uint8_t>(m_memoKeyDrop) != osc_seams::kPinTermsLeftOut;
  bool diff = false;
  switch (g) {
    case kOscGroup396: GROUP_INPUTS_DIFF(kOscGroup396) break;
    case kOscGroup596: GROUP_INPUTS_DIFF(kOscGroup596) break;
    case kOscGroup642: GROUP_INPUTS_DIFF(kOscGroup642) break;
    default: GROUP_INPUTS_DIFF(kOscGroup655) break;
  }
  return !diff;
}
#undef GROUP_INPUTS_DIFF

namespace {

constexpr bool written_in_pass(size_t b, bool awake) {
  for (const WriteField& f : kWriteFields) {
    if (f.awake && !awake) continue;
    for (size_t e = 0; e < f.count; ++e)
      if (b >= f.at + e * f.stride && b < f.at + e * f.stride + f.size) return true;
  }
  return false;
}
struct ComparedWords {
  unsigned n = 0;
  uint32_t at[64] = {};  // 8-aligned offsets in the store, in order
  uint64_t mask[64] = {};
  bool over = false;  // a byte found no word left
};
constexpr ComparedWords compared_words(bool awake, bool without_pin_terms) {
  ComparedWords w{};
  for (const WriteField& f : kComparedFields) {
    if (f.awake && without_pin_terms) continue;
    for (size_t e = 0; e < f.count; ++e)
      for (size_t b = f.at + e * f.stride; b < f.at + e * f.stride + f.size; ++b) {
        if (written_in_pass(b, awake)) w.over |= !add_masked_byte(w.at, w.mask, w.n, 64, b);
      }
  }
  return w;
}
template <bool kAwake, bool kWithoutPinTerms = false>
struct ComparedWordsOf {
  static constexpr ComparedWords v = compared_words(kAwake, kWithoutPinTerms);
  static_assert(!v.over, "the compared signals need more words than ComparedWords holds");
  static constexpr MaskedChunks<64> chunks = masked_chunks<64>(v.at, v.mask, v.n);  // the compare's form
};
// The compared signals stand as the evaluation found them; with kAwake the group's entries may have
// run (their pieces are kept). kWithoutPinTerms: the test seam's form, without the pins' terms.
template <bool kAwake, bool kWithoutPinTerms = false>
bool compared_stand(const uint8_t* store, const uint8_t* kept) {
  using W = ComparedWordsOf<kAwake, kWithoutPinTerms>;
  return !masked_chunks_differ<W::chunks>(store, kept, std::make_index_sequence<W::chunks.n>{});
}

// A set of chunks apart by the writers of its bytes (osc_edge_stands.h, chunk_writers): `always`, the
// bytes an entry without a test or one of kStandsFirstRuns may write; `ran`, those only the other
// entries with a test write, which stand as the evaluation found them where none of `writers` ran
// in it (OscEdgeState::ran), as such an entry that does not run writes nothing. A byte no entry
// writes stands too: it goes with `always` where its chunk has such bytes (the mask stays whole),
// else with `ran`.
template <unsigned kCap>
struct RanSplit {
  MaskedChunks<kCap> always, ran;
  uint64_t writers = 0;
  bool unlisted = false;  // a byte the list may write that has no writer in the stand list's lines
};
template <unsigned kCap>
constexpr RanSplit<kCap> split_by_ran(const MaskedChunks<kCap>& c) {
  RanSplit<kCap> s{};
  for (unsigned i = 0; i < c.n; ++i) {
    uint64_t always[2] = {}, ran[2] = {}, none[2] = {};
    const osc_stands_detail::ChunkWriters writers = osc_stands_detail::chunk_writers(c.at[i]);
    for (unsigned k = 0; k < 16; ++k) {
      const uint64_t byte = uint64_t{0xFF} << (8 * (k % 8));
      if (((k < 8 ? c.lo[i] : c.hi[i]) & byte) == 0) continue;
      const uint64_t w = writers.of[k];
      s.unlisted |= w == 0 && written_in_pass(c.at[i] + k, true);
      if (w == 0)
        none[k / 8] |= byte;
      else if (w & osc_stands_detail::kRanUntested)
        always[k / 8] |= byte;
      else {
        ran[k / 8] |= byte;
        s.writers |= w;
      }
    }
    uint64_t* const with_none = (always[0] | always[1]) != 0 ? always : ran;
    with_none[0] |= none[0];
    with_none[1] |= none[1];
    for (auto [part, m] : {std::pair{&s.always, always}, std::pair{&s.ran, ran}}) {
      if ((m[0] | m[1]) == 0) continue;
      part->at[part->n] = c.at[i];
      part->lo[part->n] = m[0];
      part->hi[part->n] = m[1];
      ++part->n;
    }
  }
  return s;
}
template <bool kAwake>
struct ComparedRanOf {
  static constexpr RanSplit<64> v = split_by_ran(ComparedWordsOf<kAwake>::chunks);
  static_assert(!v.unlisted, "a compared byte the list writes has no writer in osc_edge_stands.inc");
  static constexpr MaskedChunks<64> always = v.always, ran = v.ran;
};
// compared_stand without the bytes that only entries with a test write where none of them ran; where
// one of them ran, the whole compare (one compare of each chunk: the two parts share chunks).
template <bool kAwake>
bool compared_stand_ran(const uint8_t* store, const uint8_t* kept, uint64_t ran) {
  using S = ComparedRanOf<kAwake>;
  if ((ran & S::v.writers) != 0) return compared_stand<kAwake>(store, kept);
  return !masked_chunks_differ<S::always>(store, kept, std::make_index_sequence<S::always.n>{});
}
// The same for the first pass of a main-clock edge: the bytes its list may write (with kAwake, those
// of its rest group's entries too), taken field against field (a test per byte takes more steps than
// a compiler evaluates).
template <size_t N>
constexpr void add_written_overlap(ComparedWords& w, size_t lo, size_t hi, const WriteField (&fields)[N], bool awake) {
  for (const WriteField& g : fields) {
    if (g.awake && !awake) continue;
    for (size_t e = 0; e < g.count; ++e) {
      const size_t a = std::max(lo, g.at + e * g.stride), b = std::min(hi, g.at + e * g.stride + g.size);
      for (size_t x = a; x < b; ++x) w.over |= !add_masked_byte(w.at, w.mask, w.n, 64, x);
    }
  }
}
constexpr ComparedWords compared_words_main(bool awake) {
  ComparedWords w{};
  for (const WriteField& f : kComparedFields)
    for (size_t e = 0; e < f.count; ++e) {
      const size_t lo = f.at + e * f.stride, hi = lo + f.size;
      add_written_overlap(w, lo, hi, kMainWriteFields, awake);
      add_written_overlap(w, lo, hi, kWriteFields, awake);
    }
  return w;
}
template <bool kAwake>
struct ComparedMainOf {
  static constexpr ComparedWords v = compared_words_main(kAwake);
  static_assert(!v.over, "the compared signals need more words than ComparedWords holds");
  static constexpr MaskedChunks<64> chunks = masked_chunks<64>(v.at, v.mask, v.n);
};
template <bool kAwake>
bool compared_stand_main(const uint8_t* store, const uint8_t* kept) {
  using W = ComparedMainOf<kAwake>;
  return !masked_chunks_differ<W::chunks>(store, kept, std::make_index_sequence<W::chunks.n>{});
}
bool compared_stand_without_settle(const uint8_t* store, const uint8_t* kept, bool awake);
// The test after a pass, for the pieces the evaluation kept. The test seams leave every compared
// signal out (kComparedSignalsLeftOut), the pins' terms alone (kPinTermsLeftOut) or the bytes the
// first pass's settle test leaves to this one (kSettleComparedLeftOut).
bool osc_compared_stand(const Vsim_top& m, Vsim_top::OscKept kept) {
  const uint8_t seam = static_cast<uint8_t>(m.m_memoKeyDrop);
  if (VL_LIKELY(seam != osc_seams::kComparedSignalsLeftOut && seam != osc_seams::kPinTermsLeftOut &&
                seam != osc_seams::kSettleComparedLeftOut))
    return kept == Vsim_top::kOscKeptRest ? compared_stand_ran<false>(m.storeBytes(), m.m_osc.writes, m.m_osc.ran)
                                : compared_stand_ran<true>(m.storeBytes(), m.m_osc.writes, m.m_osc.ran);
  if (seam == osc_seams::kComparedSignalsLeftOut) return true;
  if (seam == osc_seams::kSettleComparedLeftOut)
    return compared_stand_without_settle(m.storeBytes(), m.m_osc.writes, kept != Vsim_top::kOscKeptRest);
  return kept == Vsim_top::kOscKeptRest ? compared_stand<false, true>(m.storeBytes(), m.m_osc.writes)
                              : compared_stand<true, true>(m.storeBytes(), m.m_osc.writes);
}
}  // namespace

void Vsim_top::osc_write_spans_init() {
  OscEdgeState& o = m_osc;
  std::memset(o.writes, 0, sizeof o.writes);  // the settle test's words read bytes beside the kept pieces
  // The pieces were worked out from the store's layout; the nets' place is the object's.
  o.writes_known = static_cast<size_t>(clock_net_bytes() - storeBytes()) == kNetsAt;
  o.settle_kept = o.writes_known && kSettleKept;
}

void Vsim_top::osc_keep_writes(OscKept kept) {
  const uint8_t* store = storeBytes();
  if (kept != kOscKeptAwake) copy_set<false>(m_osc.writes, store);
  if (kept != kOscKeptRest) copy_set<true>(m_osc.writes, store);
}

namespace {
// The nets' copies of an oscillator-edge evaluation. Such an evaluation starts after a settled one,
// which ended in a pass whose change test found every net as the pass before left it: its end
// copies left clk_net_prev equal to the nets, clk_net_prev2 equal to the nets the pass before
// ended with (the same), and the change test's clk_net_chg equal to them too (or, where its
// confirming pass was left out, the end copies alone, from a pass that found the same). Between
// evaluations the frame's ticks move the oscillator inputs (sim_clk_in), not the nets, and every
// write of the host unsettles the logic. So the three copies are not kept with the written runs:
// a fallback rebuilds them from the nets it put back. The checking mode tests the equality at
// the start of every such evaluation (a difference counts as a wrong evaluation).
void net_copies_from_nets(Vsim_top& m) {
  m.m_pinNetMoves |= Vsim_top::kPinNetsNow | Vsim_top::kPinNetsLast;
  if (VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kDropNetCopiesPutBack)) return;
  const uint8_t* const nets = m.clock_net_bytes();
  std::memcpy(m.clk_net_prev, nets, kClockNetCount);
  std::memcpy(m.clk_net_prev2, nets, kClockNetCount);
  std::memcpy(m.clk_net_chg, nets, kClockNetCount);
  m.m_pinNetMoves &= Vsim_top::kPinGatesOff;  // no net shows an edge
}

// The pin nets' two copies equal the nets, and so do those of the pin synchronisers' clear and of
// rst_sys, whose rise the end copies mark (the start of an evaluation: see eval_passes).
bool pin_net_copies_follow_nets(const Vsim_top& m) {
  constexpr size_t first = net_base::clk_ports_pin, count = net_base::clk_port_mux - first;
  const uint8_t* const nets = m.clock_net_bytes();
  const auto same = [&m, nets](size_t n) { return m.clk_net_prev[n] == nets[n] && m.clk_net_prev2[n] == nets[n]; };
  return std::memcmp(m.clk_net_prev + first, nets + first, count) == 0 &&
         std::memcmp(m.clk_net_prev2 + first, nets + first, count) == 0 &&
         same(net_base::clk_misc_1329 + net::port_sync_clr) && same(net_base::rst_sys);
}

bool net_copies_follow_nets(const Vsim_top& m) {
  const uint8_t* const nets = m.clock_net_bytes();
  return std::memcmp(m.clk_net_prev, nets, kClockNetCount) == 0 && std::memcmp(m.clk_net_prev2, nets, kClockNetCount) == 0 &&
         std::memcmp(m.clk_net_chg, nets, kClockNetCount) == 0;
}
}  // namespace

namespace {
// The oscillator-edge evaluation's keep: the first set without the nets' pieces, and the second set.
// The words of the nets that hold an oscillator net are kept late, before a second working pass
// (osc_edge_keep_net_words): until the end copies of the first pass the newer copy holds them as the
// evaluation found them (the evaluation starts with it equal to the nets, and no function of the
// list writes it), and from those end copies to the second pass's the older copy does (it takes the
// newer's words). So the first pass's stand test reads the newer copy alone (osc_edge_stands.h), and
// a put-back after the first pass takes the words from the older copy.
void osc_edge_keep(Vsim_top& m, Vsim_top::OscKept kept) {
  uint8_t* const to = m.m_osc.writes;
  const uint8_t* const store = m.storeBytes();
  if (kept != Vsim_top::kOscKeptAwake) copy_edge_set(to, store);
  if (kept != Vsim_top::kOscKeptRest) copy_set<true>(to, store);
}
// Before the second working pass: the older copy's words that hold an oscillator net, which the first
// pass's end copies left as the evaluation found them.
void osc_edge_keep_net_words(Vsim_top& m) {
  osc_net_words_copy(m.m_osc.writes + kNetsAt, m.clk_net_prev2, false, std::make_index_sequence<kOscNetWords.n>{});
}
// Its put-back. The nets outside the oscillator's stand in the newer copy as the evaluation found
// them; the words that hold an oscillator net stand so in the older copy after the first pass, and
// in the kept buffer after a later one (`words_kept`). The first set, nets included, then stands kept
// for the main-clock edge's first pass that follows (eval_main_first_pass). The test seam
// kPutBackNetWordsFromBuffer takes the words from the kept buffer after the first pass too, where it
// holds those of an earlier evaluation.
void osc_edge_put_back(Vsim_top& m, Vsim_top::OscKept kept, bool words_kept) {
  uint8_t* const store = m.storeBytes();
  uint8_t* const from = m.m_osc.writes;
  uint8_t nets[kClockNetCount];
  const bool seam = VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kPutBackWithoutNets);
  if (seam) std::memcpy(nets, m.clock_net_bytes(), kClockNetCount);
  if (kept != Vsim_top::kOscKeptAwake) {
    copy_edge_set(store, from);
    std::memcpy(store + kNetsAt, m.clk_net_prev, kClockNetCount);
    words_kept |= VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kPutBackNetWordsFromBuffer);
    if (VL_LIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) != osc_seams::kPutBackNetsFromCopyAlone))
      osc_net_words_copy(store + kNetsAt, words_kept ? from + kNetsAt : m.clk_net_prev2, false,
                         std::make_index_sequence<kOscNetWords.n>{});
    std::memcpy(from + kNetsAt, store + kNetsAt, kClockNetCount);
  }
  if (kept != Vsim_top::kOscKeptRest) copy_set<true>(store, from);
  if (seam) std::memcpy(store + kNetsAt, nets, kClockNetCount);
  net_copies_from_nets(m);
}
}  // namespace

void Vsim_top::osc_put_back_writes(OscKept kept) {
  uint8_t* store = storeBytes();
  uint8_t nets[kClockNetCount];
  const bool seam = VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kPutBackWithoutNets);
  if (seam) std::memcpy(nets, clock_net_bytes(), kClockNetCount);
  if (kept != kOscKeptAwake) copy_set<false>(store, m_osc.writes);
  if (kept != kOscKeptRest) copy_set<true>(store, m_osc.writes);
  if (seam) std::memcpy(store + kNetsAt, nets, kClockNetCount);
  net_copies_from_nets(*this);
  ports_rest_forget();
}

// The first pass of an evaluation on a main-clock edge, as a list pass. The evaluation starts as an
// oscillator-edge evaluation does (a settled store, a tick that toggled the oscillators alone, the
// nets' copies equal to the nets), and its first pass moves what the oscillator-edge list moves,
// the main clock (its one writer stands in the list) and what that move reaches after the writer:
// the ports' sense clocks and pin stages, the reset controller's clock enable, the serial ports'
// and the SPI's pin terms (main_edge_pass.inc, the script's second reach, from the main clock's
// writer on in pass order). A function before the writer reads the main clock as it stood; the
// clock is tested through its sampled copy, so no edge test sees its move in this pass. Every
// function left out reads nothing the list may change but the nets outside the oscillator's other
// than the main clock and the ports' pin nets, and the compared signals: where none of those moved,
// the pass leaves the store the full first pass leaves. Where one moved, the pieces the list may
// write are put back and the caller runs the pass in full. The pieces: those the oscillator-edge
// evaluation kept (the store holds them again where it fell back, so they stand kept; where the
// rhythm foresaw the edge they are kept here), and those only this list writes: its rest instance's
// always (main_keep_writes), its rest group's only where the group's entries run (main_group_keep).
// Where they rest the pass writes none of the group's pieces, so the store holds them as it found
// them and nothing is put back; a stand test that reads a stale one of them sees a field no entry of
// the pass wrote, so a difference only makes the entry run.
void Vsim_top::main_keep_writes() { copy_main_set<false>(m_osc.writes, storeBytes()); }

void Vsim_top::main_put_back_writes() {
  if (VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kMainPutBackWithoutOwnPieces)) return;
  copy_main_set<false>(storeBytes(), m_osc.writes);
}

namespace {
void main_group_keep(Vsim_top& m) { copy_main_set<true>(m.m_osc.writes, m.storeBytes()); }
void main_group_put_back(Vsim_top& m) {
  if (VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kMainPutBackWithoutOwnPieces)) return;
  copy_main_set<true>(m.storeBytes(), m.m_osc.writes);
}
}  // namespace

bool Vsim_top::eval_main_first_pass(bool rest, OscKept fell) {
  // The rest group's entries run where the rest instance does not leave them out.
  const bool group_out = rest && own_bits_rest();
  OscKept kept = group_out ? kOscKeptRest : kOscKeptBoth;
  if (fell == kOscKeptNone)
    osc_keep_writes(kept);
  else if (fell == kOscKeptRest && !group_out)
    osc_keep_writes(kOscKeptAwake);
  else if (fell != kOscKeptRest)
    kept = kOscKeptBoth;  // both sets stand kept
  main_keep_writes();
  if (!group_out) main_group_keep(*this);
  if (VL_UNLIKELY(m_oscDropEntry >= 0 && static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kMainPassDropEntry)) {
    if (rest)
      eval_main_pass<true, kPassRest>();
    else
      eval_main_pass<true, kPassFull>();
  } else if (rest && m_restTimers) {
    eval_main_pass<false, kPassRestTimers>();
  } else if (rest) {
    eval_main_pass<false, kPassRest>();
  } else {
    eval_main_pass<false, kPassFull>();
  }
  // The end copies are taken: a net that moved in the pass differs between the two copies. Where the
  // group rested, the bytes only its entries write stand as the pass found them (with both sets of
  // the oscillator-edge evaluation kept, its own pieces were not).
  const bool stands = !main_other_nets_differ(clk_net_prev, clk_net_prev2) &&
                      (group_out ? compared_stand_main<false>(storeBytes(), m_osc.writes)
                                 : compared_stand_main<true>(storeBytes(), m_osc.writes));
  if (stands) return true;
  osc_put_back_writes(kept);
  main_put_back_writes();
  if (!group_out) main_group_put_back(*this);
  return false;
}

namespace {
// What an oscillator-edge pass must leave standing for the next one to change nothing
// (osc_edge_settle.inc): its fields as a pass found them. The _AWAKE entries count only for the
// instance that runs the rest group's entries, and that instance keeps its confirming pass unless
// the script proved the rule for it.
struct SettleCopy {
#define OSC_EDGE_SETTLE(field) decltype(SignalStore::field) field;
#define OSC_EDGE_SETTLE_AWAKE(field) decltype(SignalStore::field) field;
#define OSC_EDGE_SETTLE_OWN(field) decltype(SignalStore::field) field;
#define OSC_EDGE_SETTLE_EACH(array, member) STORE_MEMBER_TYPE(array, member) array##__##member[STORE_ELEMENTS(array)];
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) OSC_EDGE_SETTLE_EACH(array, member)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) OSC_EDGE_SETTLE_EACH(array, member)
#include "family_a/model/osc_edge_settle.inc"
};
constexpr bool kSettleAwakeProven =
#define OSC_EDGE_SETTLE_AWAKE_PROVEN(v) (v) != 0
#include "family_a/model/osc_edge_settle.inc"
    ;
// The same for the rest instance where a member with its own rest bit (the serial ports) runs.
constexpr bool kSettleOwnProven =
#define OSC_EDGE_SETTLE_OWN_PROVEN(v) (v) != 0
#include "family_a/model/osc_edge_settle.inc"
    ;
// Which entries of the settle list a pass takes: the rest instance's (kSettleRest), with those of the
// members that have their own rest bit running (kSettleOwn), or the whole list's (kSettleAwake).
enum SettleMode { kSettleRest, kSettleOwn, kSettleAwake };

// No oscillator net is tested on its sampled copy: a pass that changed one would show its edge to
// the next pass only, which could then not be left out.
constexpr bool kOscNetsSampled = [] {
  for (unsigned n = 0; n < kClockNetCount; ++n)
    if (!kOscNets.m[n] && kSampledSlot[n] >= 0) return true;
  return false;
}();
static_assert(!kOscNetsSampled, "an oscillator net tested on its sampled copy: the settle test must watch it");

void settle_take(const Vsim_top& m, SettleCopy& c, SettleMode mode) {
#define OSC_EDGE_SETTLE(field) std::memcpy(&c.field, &m.field, sizeof c.field);
#define OSC_EDGE_SETTLE_OWN(field) \
  if (mode != kSettleRest) std::memcpy(&c.field, &m.field, sizeof c.field);
#define OSC_EDGE_SETTLE_AWAKE(field) \
  if (mode == kSettleAwake) std::memcpy(&c.field, &m.field, sizeof c.field);
#define SETTLE_TAKE_EACH(array, member)                \
  for (size_t k = 0; k < STORE_ELEMENTS(array); ++k) \
    std::memcpy(&c.array##__##member[k], &m.array[k].member, sizeof c.array##__##member[k]);
#define OSC_EDGE_SETTLE_EACH(array, member) SETTLE_TAKE_EACH(array, member)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) \
  if (mode != kSettleRest) SETTLE_TAKE_EACH(array, member)
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) \
  if (mode == kSettleAwake) SETTLE_TAKE_EACH(array, member)
#include "family_a/model/osc_edge_settle.inc"
#undef SETTLE_TAKE_EACH
}

// True when the pass just run (its end copies taken) left every field and net of the settle list as
// it found them (with `awake`, the _AWAKE entries too). The values from before the pass are those
// settle_take copied into `c`, or with kKept those the evaluation kept before its first pass (the
// runs of the store at their own offsets in `kept`). The entry `drop`, counted in the list's order,
// is not compared (the test seam's; -1 for none, -2 for the whole list).
template <bool kKept>
bool settle_holds(const Vsim_top& m, const SettleCopy* c, const uint8_t* kept, SettleMode mode, int drop) {
  const bool own = mode != kSettleRest, awake = mode == kSettleAwake;
  if (drop < -1) return true;  // the seam's whole list left out
  const uint8_t* const store = m.storeBytes();
  (void)store;
  (void)kept;
  int entry = 0;
  bool same = true;
#define SETTLE_BEFORE(field)                                                                     \
  (kKept ? static_cast<const void*>(kept + (reinterpret_cast<const uint8_t*>(&m.field) - store)) \
         : static_cast<const void*>(&c->field))
#define OSC_EDGE_SETTLE(field) \
  same &= entry++ == drop || std::memcmp(SETTLE_BEFORE(field), &m.field, sizeof m.field) == 0;
#define OSC_EDGE_SETTLE_AWAKE(field) \
  same &= entry++ == drop || !awake || std::memcmp(SETTLE_BEFORE(field), &m.field, sizeof m.field) == 0;
#define OSC_EDGE_SETTLE_OWN(field) \
  same &= entry++ == drop || !own || std::memcmp(SETTLE_BEFORE(field), &m.field, sizeof m.field) == 0;
#define OSC_EDGE_SETTLE_NET(n) same &= entry++ == drop || m.clk_net_prev[n] == m.clk_net_prev2[n];
#define OSC_EDGE_SETTLE_OWN_NET(n) same &= entry++ == drop || !own || m.clk_net_prev[n] == m.clk_net_prev2[n];
#define OSC_EDGE_SETTLE_AWAKE_NET(n) \
  same &= entry++ == drop || !awake || m.clk_net_prev[n] == m.clk_net_prev2[n];
#define SETTLE_EACH_HOLDS(array, member, on)                                                                 \
  if (entry++ != drop && (on))                                                                               \
    for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)                                                       \
      same &= std::memcmp(kKept ? static_cast<const void*>(                                                  \
                                      kept + (reinterpret_cast<const uint8_t*>(&m.array[k].member) - store)) \
                                : static_cast<const void*>(&c->array##__##member[k]),                        \
                          &m.array[k].member, sizeof m.array[k].member) == 0;
#define OSC_EDGE_SETTLE_EACH(array, member) SETTLE_EACH_HOLDS(array, member, true)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) SETTLE_EACH_HOLDS(array, member, own)
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) SETTLE_EACH_HOLDS(array, member, awake)
#include "family_a/model/osc_edge_settle.inc"
#undef SETTLE_EACH_HOLDS
#undef SETTLE_BEFORE
  (void)entry;
  (void)drop;
  (void)awake;
  return same;
}
// The settle test of an evaluation's first pass, against the kept pieces: the fields of the list
// compared as masked words of the store (the bytes of several small fields that share a word in one
// compare), the larger fields whole, at offsets known when compiling. The same compare as
// settle_holds<true>, with the entries of the given mode; the test seam's dropped entry takes that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct SettleField {
  size_t at, size;
  unsigned mode;  // the first SettleMode that compares it
  size_t count = 1, stride = 0;  // a member of every element: the elements and their distance
};
constexpr SettleField kSettleFields[] = {
#define OSC_EDGE_SETTLE(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), kSettleRest},
#define OSC_EDGE_SETTLE_OWN(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), kSettleOwn},
#define OSC_EDGE_SETTLE_AWAKE(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), kSettleAwake},
#define SETTLE_FIELD_EACH(array, member, mode)                                                   \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), mode, STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#define OSC_EDGE_SETTLE_EACH(array, member) SETTLE_FIELD_EACH(array, member, kSettleRest)
#define OSC_EDGE_SETTLE_OWN_EACH(array, member) SETTLE_FIELD_EACH(array, member, kSettleOwn)
#define OSC_EDGE_SETTLE_AWAKE_EACH(array, member) SETTLE_FIELD_EACH(array, member, kSettleAwake)
#include "family_a/model/osc_edge_settle.inc"
#undef SETTLE_FIELD_EACH
    {0, 0, kSettleAwake + 1}};
#pragma GCC diagnostic pop
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's byte k is its bits 8k to 8k+7");

constexpr size_t kSettleWordField = 16;  // larger fields are compared whole
constexpr unsigned kSettleCap = [] {
  unsigned n = 1;
  for (const SettleField& f : kSettleFields) n += static_cast<unsigned>(f.count * (kSettleWordField / 8 + 1));
  return n;
}();
struct SettleWords {
  unsigned words = 0, runs = 0;
  uint32_t at[kSettleCap] = {};  // words: 8-aligned offsets in the store
  uint64_t mask[kSettleCap] = {};
  uint32_t run_at[kSettleCap] = {}, run_size[kSettleCap] = {};
  bool over = false;  // a byte found no word left
};
// (A small entry whose bytes a larger one of the same mode compares whole is left to that one: a
// member of every element of a part that another entry compares whole.)
// The bytes of the compared signals that the rest instance's entries may write are left out too:
// the test after the pass (osc_compared_stand, either set) has just found each of them equal in the
// store and the kept pieces, the same two bytes this compare would read, and nothing between the
// two tests writes them (kSettleAfterCompared below). A field larger than a word whose bytes all
// are such is left out whole; one only partly so is compared whole as before.
constexpr bool compared_byte(size_t b) {
  const ComparedWords& c = ComparedWordsOf<false>::v;
  for (unsigned i = 0; i < c.n; ++i)
    if (b >= c.at[i] && b < c.at[i] + 8) return (c.mask[i] >> (8 * (b - c.at[i])) & 0xFF) != 0;
  return false;
}
constexpr bool all_compared(size_t at, size_t size) {
  for (size_t b = at; b < at + size; ++b)
    if (!compared_byte(b)) return false;
  return true;
}
constexpr SettleWords settle_words(unsigned mode) {
  SettleWords w{};
  for (const SettleField& f : kSettleFields) {
    if (f.mode > mode || f.size <= kSettleWordField) continue;
    for (size_t e = 0; e < f.count; ++e) {
      if (all_compared(f.at + e * f.stride, f.size)) continue;
      w.run_at[w.runs] = static_cast<uint32_t>(f.at + e * f.stride);
      w.run_size[w.runs++] = static_cast<uint32_t>(f.size);
    }
  }
  const auto in_run = [&w](size_t b) {
    for (unsigned r = 0; r < w.runs; ++r)
      if (b >= w.run_at[r] && b < w.run_at[r] + w.run_size[r]) return true;
    return false;
  };
  for (const SettleField& f : kSettleFields) {
    if (f.mode > mode || f.size == 0 || f.size > kSettleWordField) continue;
    for (size_t e = 0; e < f.count; ++e) {
      const size_t at = f.at + e * f.stride;
      for (size_t b = at; b < at + f.size; ++b) {
        if (!in_run(b) && !compared_byte(b)) w.over |= !add_masked_byte(w.at, w.mask, w.words, kSettleCap, b);
      }
    }
  }
  return w;
}
// A chunk whose other bytes no entry of the list writes (or the test after the pass has just found
// standing) is compared whole: those bytes stand as the kept pieces hold them, so its compare finds
// what the masked one finds, one mask step fewer (comparing more bytes could only find more moved).
template <unsigned kCap>
constexpr MaskedChunks<kCap> settle_chunks_whole(MaskedChunks<kCap> c) {
  for (unsigned i = 0; i < c.n; ++i) {
    bool whole = true;
    for (unsigned k = 0; k < 16 && whole; ++k) {
      const size_t b = c.at[i] + k;
      const bool masked = ((k < 8 ? c.lo[i] : c.hi[i]) >> (8 * (k % 8)) & 0xFF) != 0;
      whole = masked || compared_byte(b) || (!written_in_pass(b, true) && !within_nets(b / kPiece * kPiece));
    }
    if (whole) c.lo[i] = c.hi[i] = ~uint64_t{0};
  }
  return c;
}
// Between the two tests the change test runs (osc_change_request): it writes the change test's copy
// of the nets and the users' events key, neither of them a compared byte.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr bool kSettleAfterCompared =
    ![] {
      for (size_t b = 0; b < kClockNetCount; ++b)
        if (compared_byte(offsetof(SignalStore, clk_net_chg) + b)) return true;
      return false;
    }() &&
    ![] {
      for (size_t b = 0; b < sizeof(SignalStore::event_sys_user_evt_chg); ++b)
        if (compared_byte(offsetof(SignalStore, event_sys_user_evt_chg) + b)) return true;
      return false;
    }();
#pragma GCC diagnostic pop
static_assert(kSettleAfterCompared, "the change test writes no compared byte");
// The test seam's compare after a pass: the compared bytes, less those of the settle list's fields
// (any mode) that the settle words leave to it.
constexpr bool settle_field_byte(size_t b) {
  for (const SettleField& f : kSettleFields)
    for (size_t e = 0; e < f.count; ++e)
      if (b >= f.at + e * f.stride && b < f.at + e * f.stride + f.size) return true;
  return false;
}
template <bool kAwake>
constexpr ComparedWords compared_without_settle() {
  ComparedWords w = ComparedWordsOf<kAwake>::v;
  for (unsigned i = 0; i < w.n; ++i)
    for (unsigned k = 0; k < 8; ++k)
      if (compared_byte(w.at[i] + k) && settle_field_byte(w.at[i] + k)) w.mask[i] &= ~(uint64_t{0xFF} << (8 * k));
  return w;
}
template <bool kAwake>
struct ComparedWithoutSettleOf {
  static constexpr ComparedWords v = compared_without_settle<kAwake>();
  static constexpr MaskedChunks<64> chunks = masked_chunks<64>(v.at, v.mask, v.n);
};
template <unsigned kMode>
struct SettleWordsOf {
  static constexpr SettleWords v = settle_words(kMode);
  static_assert(!v.over, "the settle list needs more words than SettleWords holds");
  // The words as 16-byte chunks (the compare's form), whole where they may be (settle_chunks_whole).
  static constexpr MaskedChunks<kSettleCap> chunks =
      settle_chunks_whole(masked_chunks<kSettleCap>(v.at, v.mask, v.words));
};

using chip::load_word;
// The chunks apart by their bytes' writers (split_by_ran): the part only entries with a test write
// is compared where one of its writers ran in the evaluation's first pass.
template <unsigned kMode>
struct SettleRanOf {
  static constexpr RanSplit<kSettleCap> v = split_by_ran(SettleWordsOf<kMode>::chunks);
  static_assert(!v.unlisted, "a settle byte the list writes has no writer in osc_edge_stands.inc");
  static constexpr MaskedChunks<kSettleCap> always = v.always, ran = v.ran;
};
// Out of line: inlined, its chunks pressed the registers of eval_osc_edge's loop. The part always
// compared goes first even where a writer of the other ran: where a serial port or the timers run,
// that part moves in most first passes, and the test ends there (the whole compare, tried, cost more).
template <unsigned kMode>
[[gnu::noinline]] bool settle_words_same(const uint8_t* store, const uint8_t* kept, uint64_t ran) {
  using S = SettleRanOf<kMode>;
  if (masked_chunks_differ<S::always>(store, kept, std::make_index_sequence<S::always.n>{})) return false;
  return (ran & S::v.writers) == 0 || !masked_chunks_differ<S::ran>(store, kept, std::make_index_sequence<S::ran.n>{});
}
template <unsigned kMode, size_t... I>
bool settle_runs_same([[maybe_unused]] const uint8_t* store, const uint8_t* kept, std::index_sequence<I...>) {
  constexpr const SettleWords& w = SettleWordsOf<kMode>::v;
  return ((std::memcmp(store + w.run_at[I], kept + w.run_at[I], w.run_size[I]) == 0) && ...);
}

bool compared_stand_without_settle(const uint8_t* store, const uint8_t* kept, bool awake) {
  if (awake) {
    using W = ComparedWithoutSettleOf<true>;
    return !masked_chunks_differ<W::chunks>(store, kept, std::make_index_sequence<W::chunks.n>{});
  }
  using W = ComparedWithoutSettleOf<false>;
  return !masked_chunks_differ<W::chunks>(store, kept, std::make_index_sequence<W::chunks.n>{});
}

template <unsigned kMode>
bool settle_holds_kept(const Vsim_top& m, const uint8_t* kept) {
  using W = SettleWordsOf<kMode>;
  const uint8_t* const store = m.storeBytes();
  bool same = settle_words_same<kMode>(store, kept, m.m_osc.ran) &&
              settle_runs_same<kMode>(store, kept, std::make_index_sequence<W::v.runs>{});
  [[maybe_unused]] constexpr bool own = kMode != kSettleRest, awake = kMode == kSettleAwake;
#define OSC_EDGE_SETTLE(field)
#define OSC_EDGE_SETTLE_OWN(field)
#define OSC_EDGE_SETTLE_AWAKE(field)
#define OSC_EDGE_SETTLE_NET(n) same &= m.clk_net_prev[n] == m.clk_net_prev2[n];
#define OSC_EDGE_SETTLE_OWN_NET(n) same &= !own || m.clk_net_prev[n] == m.clk_net_prev2[n];
#define OSC_EDGE_SETTLE_AWAKE_NET(n) same &= !awake || m.clk_net_prev[n] == m.clk_net_prev2[n];
#include "family_a/model/osc_edge_settle.inc"
  return same;
}
}  // namespace

namespace {
// What a full pass must leave standing for the pass after it to be left out: the fields as the pass
// found them (full_pass_settle.inc), a member of each element as an array of its own.
struct FullSettleCopy {
#define FULL_SETTLE(field) decltype(SignalStore::field) field;
#define FULL_SETTLE_EACH(array, member) STORE_MEMBER_TYPE(array, member) array##__##member[STORE_ELEMENTS(array)];
#include "family_a/model/full_pass_settle.inc"
};
// What the list adds where a member with its own rest bit (the serial ports, the counter, the
// timers) runs its call sites.
struct FullSettleOwnCopy {
#define FULL_SETTLE_OWN(field) decltype(SignalStore::field) field;
#define FULL_SETTLE_OWN_EACH(array, member) STORE_MEMBER_TYPE(array, member) array##__##member[STORE_ELEMENTS(array)];
#include "family_a/model/full_pass_settle.inc"
};
constexpr int kFullSettleEntries = 0
#define FULL_SETTLE(field) +1
#define FULL_SETTLE_EACH(array, member) +1
#include "family_a/model/full_pass_settle.inc"
    ;

// Per net, byte masks over the nets (each net is 0 or 1): `stand`, any change in the pass (a net a
// step reads before a later writer of it); `rise` and `fall`, the edge the next pass would show (a
// net tested on its sampled copy shows this pass's change in the next) or that a clocked step
// writing after a combinational writer saw in this pass (a direct net, tested after its writers);
// `quiet_rise` and `quiet_fall`, for such a step's sampled nets, the edge this pass showed (the one
// between the copies as the pass found them).
// The masks reach to a whole 16-byte chunk past the last net (0 there).
constexpr unsigned kNetChunkBytes = (kClockNetCount + 15) / 16 * 16;
struct FullNetMasks {
  uint8_t stand[kNetChunkBytes], rise[kNetChunkBytes], fall[kNetChunkBytes];
  uint8_t quiet_rise[kNetChunkBytes], quiet_fall[kNetChunkBytes], none[kNetChunkBytes];
};
// The list's parts by the members with their own rest bit that run: none (the list alone), any
// (`kPartOwn`: the _OWN entries beside it), the counter alone (`kPartRtc`: the _RTC entries).
enum FullSettlePart : unsigned { kPartList, kPartOwn, kPartRtc };
// With the masks of the nets the part adds to the list.
constexpr FullNetMasks full_net_masks(FullSettlePart part) {
  const bool own = part == kPartOwn, rtc = part == kPartRtc;
  FullNetMasks m{};
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (kSampledSlot[n] >= 0) {
      m.rise[n] = 0xFF;
      m.fall[n] = kFallingTested[n] ? 0xFF : 0;
    }
  }
  const auto quiet = [&m](unsigned n, bool falls) {
    if (kSampledSlot[n] >= 0) {
      m.quiet_rise[n] = 0xFF;
      if (falls && kFallingTested[n]) m.quiet_fall[n] = 0xFF;
    } else {
      m.rise[n] = 0xFF;
      if (falls && kFallingTested[n]) m.fall[n] = 0xFF;
    }
  };
#define FULL_SETTLE_NET(n) m.stand[n] = 0xFF;
#define FULL_SETTLE_QUIET_NET(n) quiet(n, true);
#define FULL_SETTLE_QUIET_RISE(n) quiet(n, false);
#define FULL_SETTLE_OWN_NET(n) \
  if (own) m.stand[n] = 0xFF;
#define FULL_SETTLE_OWN_QUIET_NET(n) \
  if (own) quiet(n, true);
#define FULL_SETTLE_OWN_QUIET_RISE(n) \
  if (own) quiet(n, false);
#define FULL_SETTLE_RTC_NET(n) \
  if (rtc) m.stand[n] = 0xFF;
#define FULL_SETTLE_RTC_QUIET_NET(n) \
  if (rtc) quiet(n, true);
#define FULL_SETTLE_RTC_QUIET_RISE(n) \
  if (rtc) quiet(n, false);
#include "family_a/model/full_pass_settle.inc"
  return m;
}
constexpr FullNetMasks kFullNetMasks = full_net_masks(kPartList);
constexpr FullNetMasks kFullOwnNetMasks = full_net_masks(kPartOwn);
constexpr FullNetMasks kFullRtcNetMasks = full_net_masks(kPartRtc);

// The 16-byte chunks of the nets in which a test's masks (the pass's moves, kEnd: stand, rise and
// fall; or the edges the pass found, quiet_rise and quiet_fall) name a net, each mask as two words,
// known when compiling: a chunk no mask names is not loaded, a mask that names no net of a chunk is
// not applied.
struct NetChunkMasks {
  unsigned n = 0;
  uint32_t at[kNetChunkBytes / 16] = {};
  uint64_t stand[kNetChunkBytes / 16][2] = {}, rise[kNetChunkBytes / 16][2] = {}, fall[kNetChunkBytes / 16][2] = {};
};
constexpr uint64_t mask_word(const uint8_t* m, unsigned at) {
  uint64_t w = 0;
  for (unsigned b = 0; b < 8; ++b) w |= uint64_t{m[at + b]} << (8 * b);
  return w;
}
constexpr NetChunkMasks net_chunk_masks(const FullNetMasks& m, bool end) {
  const uint8_t* stand = end ? m.stand : m.none;
  const uint8_t* rise = end ? m.rise : m.quiet_rise;
  const uint8_t* fall = end ? m.fall : m.quiet_fall;
  NetChunkMasks c{};
  for (unsigned at = 0; at < kNetChunkBytes; at += 16) {
    const uint64_t s[2] = {mask_word(stand, at), mask_word(stand, at + 8)};
    const uint64_t r[2] = {mask_word(rise, at), mask_word(rise, at + 8)};
    const uint64_t f[2] = {mask_word(fall, at), mask_word(fall, at + 8)};
    if ((s[0] | s[1] | r[0] | r[1] | f[0] | f[1]) == 0) continue;
    c.at[c.n] = at;
    for (unsigned h = 0; h < 2; ++h) {
      c.stand[c.n][h] = s[h];
      c.rise[c.n][h] = r[h];
      c.fall[c.n][h] = f[h];
    }
    ++c.n;
  }
  return c;
}
template <const FullNetMasks& M, bool kEnd>
struct NetChunksOf {
  static constexpr NetChunkMasks v = net_chunk_masks(M, kEnd);
};
// A bit that differs between the copies is a fault where `stand` names it, or where it rose and
// `rise` names it, or where it fell and `fall` does. Where it differs the newer copy's bit tells the
// edge (1 rose, 0 fell), so the test is d & (P ^ (a & Q)) with d = a ^ b, P = stand | fall and
// Q = (stand | rise) ^ P (a rise: P ^ Q = stand | rise; a fall: P): the same bits as the three
// masks applied one by one, in one mask and a select.
template <const NetChunkMasks& C, size_t I>
inline Chunk16 net_chunk_moved(const uint8_t* now, const uint8_t* before) {
  constexpr uint64_t p0 = C.stand[I][0] | C.fall[I][0], p1 = C.stand[I][1] | C.fall[I][1];
  constexpr uint64_t q0 = (C.stand[I][0] | C.rise[I][0]) ^ p0, q1 = (C.stand[I][1] | C.rise[I][1]) ^ p1;
  const Chunk16 a = load_chunk(now + C.at[I]);
  const Chunk16 d = a ^ load_chunk(before + C.at[I]);
  if constexpr ((q0 | q1) == 0)
    return d & Chunk16{p0, p1};
  else if constexpr ((p0 | p1) == 0)
    return d & a & Chunk16{q0, q1};
  else
    return d & (Chunk16{p0, p1} ^ (a & Chunk16{q0, q1}));
}
template <const NetChunkMasks& C, size_t... I>
bool net_chunks_moved([[maybe_unused]] const uint8_t* now, [[maybe_unused]] const uint8_t* before,
                      std::index_sequence<I...>) {
  const Chunk16 bad = (Chunk16{0, 0} | ... | net_chunk_moved<C, I>(now, before));
  return (bad[0] | bad[1]) != 0;
}
// Out of line, one list's masks per call: inlined beside each other at the caller's choice of list,
// the two lists' chunks were loaded and masked together and their partial results spilled (about
// 245 host instructions a test where the list alone takes well under half).
template <const FullNetMasks& M, bool kEnd>
[[gnu::noinline]] bool nets_moved_by(const uint8_t* now, const uint8_t* before) {
  using C = NetChunksOf<M, kEnd>;
  return net_chunks_moved<C::v>(now, before, std::make_index_sequence<C::v.n>{});
}

// Over two copies of the nets, `now` and `before` (each followed by at least a chunk's bytes of the
// store: the last chunk reaches past the nets, where the masks are 0), with the masks of the list
// and the part: with kEnd, a net of `stand` changed, or one of `rise` rose, or one of `fall` fell;
// without, one of `quiet_rise` rose or one of `quiet_fall` fell.
template <bool kEnd>
bool full_nets_moved(const uint8_t* now, const uint8_t* before, FullSettlePart part) {
  switch (part) {
    case kPartOwn:
      return nets_moved_by<kFullOwnNetMasks, kEnd>(now, before);
    case kPartRtc:
      return nets_moved_by<kFullRtcNetMasks, kEnd>(now, before);
    default:
      return nets_moved_by<kFullNetMasks, kEnd>(now, before);
  }
}
static_assert(offsetof(ClockNetSignals, clk_net_prev2) + kNetChunkBytes <= sizeof(ClockNetSignals),
              "the last chunk of the nets' older copy stays inside the clock-net part");

void full_settle_take(const Vsim_top& m, FullSettleCopy& c) {
#define FULL_SETTLE(field) std::memcpy(&c.field, &m.field, sizeof c.field);
#define FULL_SETTLE_EACH(array, member)                   \
  for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)      \
    std::memcpy(&c.array##__##member[k], &m.array[k].member, sizeof c.array##__##member[k]);
#include "family_a/model/full_pass_settle.inc"
}
void full_settle_own_take(const Vsim_top& m, FullSettleOwnCopy& c) {
#define FULL_SETTLE_OWN(field) std::memcpy(&c.field, &m.field, sizeof c.field);
#define FULL_SETTLE_OWN_EACH(array, member)               \
  for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)      \
    std::memcpy(&c.array##__##member[k], &m.array[k].member, sizeof c.array##__##member[k]);
#include "family_a/model/full_pass_settle.inc"
}

// The same list as words of the store, for the evaluations outside the test seam: the bytes of the
// small fields that share an 8-byte word copied and compared as one masked word, the larger fields
// as runs, at offsets known when compiling (a member of every element counts as its elements'
// bytes). A copy and compare per field took several instructions each.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct FullField {
  size_t at, size, count, stride;
};
constexpr FullField kFullFields[] = {
#define FULL_SETTLE(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0},
#define FULL_SETTLE_EACH(array, member)                                                             \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#include "family_a/model/full_pass_settle.inc"
    {0, 0, 0, 0}};
constexpr FullField kFullOwnFields[] = {
#define FULL_SETTLE_OWN(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0},
#define FULL_SETTLE_OWN_EACH(array, member)                                                         \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#include "family_a/model/full_pass_settle.inc"
    {0, 0, 0, 0}};
constexpr FullField kFullRtcFields[] = {
#define FULL_SETTLE_RTC(field) {offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0},
#define FULL_SETTLE_RTC_EACH(array, member)                                                         \
  {offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), STORE_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#include "family_a/model/full_pass_settle.inc"
    {0, 0, 0, 0}};
#pragma GCC diagnostic pop

constexpr size_t kFullWordField = 16;  // larger fields are copied and compared whole
template <size_t N>
constexpr unsigned full_cap(const FullField (&fields)[N]) {
  unsigned n = 1;
  for (const FullField& f : fields) n += static_cast<unsigned>(f.count * (kFullWordField / 8 + 1));
  return n;
}
template <unsigned kFullCap>
struct FullWords {
  unsigned words = 0, runs = 0, run_bytes = 0;
  uint32_t at[kFullCap] = {};  // words: 8-aligned offsets in the store, in order
  uint64_t mask[kFullCap] = {};
  uint32_t run_at[kFullCap] = {}, run_size[kFullCap] = {}, run_copy[kFullCap] = {};
};
template <unsigned kFullCap, size_t N>
constexpr FullWords<kFullCap> full_words(const FullField (&fields)[N]) {
  FullWords<kFullCap> w{};
  for (const FullField& f : fields) {
    for (size_t e = 0; e < f.count; ++e) {
      const size_t at = f.at + e * f.stride;
      if (f.size > kFullWordField) {
        w.run_at[w.runs] = static_cast<uint32_t>(at);
        w.run_size[w.runs] = static_cast<uint32_t>(f.size);
        w.run_copy[w.runs++] = w.run_bytes;
        w.run_bytes += static_cast<unsigned>(f.size);
        continue;
      }
      for (size_t b = at; b < at + f.size; ++b) {
        const uint32_t word = static_cast<uint32_t>(b / 8 * 8);
        unsigned i = w.words;
        while (i > 0 && w.at[i - 1] > word) --i;
        if (i == 0 || w.at[i - 1] != word) {
          for (unsigned j = w.words; j > i; --j) {
            w.at[j] = w.at[j - 1];
            w.mask[j] = w.mask[j - 1];
          }
          w.at[i] = word;
          w.mask[i] = 0;
          ++w.words;
        } else {
          --i;
        }
        w.mask[i] |= uint64_t{0xFF} << (8 * (b % 8));
      }
    }
  }
  return w;
}
constexpr auto kFullWords = full_words<full_cap(kFullFields)>(kFullFields);
constexpr auto kFullOwnWords = full_words<full_cap(kFullOwnFields)>(kFullOwnFields);
constexpr auto kFullRtcWords = full_words<full_cap(kFullRtcFields)>(kFullRtcFields);
// The words' bytes as 16-byte windows of the store (the take and the compare load a window where
// they loaded a word). A window opens at the first byte of the list that no earlier window holds
// and holds the next 16 bytes, wherever they fall: covering points in order with intervals of one
// length so is the fewest intervals, where windows on 16-aligned chunks split every field that
// straddles a chunk's end (on kelto_a2 99 windows where the aligned chunks were 126). A window
// reaching past the store ends with it instead. Offsets and masks are known when compiling.
template <unsigned kCap>
struct FullWindows {
  unsigned n = 0;
  uint32_t at[kCap] = {};  // store offsets, in order, any alignment
  uint64_t lo[kCap] = {}, hi[kCap] = {};
  bool over = false;  // more windows than kCap
};
template <unsigned kCap>
constexpr FullWindows<kCap> full_windows(const uint32_t* at, const uint64_t* mask, unsigned words) {
  FullWindows<kCap> c{};
  size_t end = 0;
  for (unsigned i = 0; i < words; ++i) {
    for (unsigned k = 0; k < 8; ++k) {
      if ((mask[i] >> (8 * k) & 0xFF) == 0) continue;
      const size_t b = at[i] + k;
      if (c.n == 0 || b >= end) {
        if (c.n == kCap) {
          c.over = true;
          return c;
        }
        const size_t start = std::min(b, Vsim_top::storeSize() - 16);
        c.at[c.n++] = static_cast<uint32_t>(start);
        end = start + 16;
      }
      const size_t off = b - c.at[c.n - 1];
      (off < 8 ? c.lo : c.hi)[c.n - 1] |= uint64_t{0xFF} << (8 * (off % 8));
    }
  }
  return c;
}
// Every byte of the words lies in a window that compares it.
template <const auto& W, const auto& C>
constexpr bool windows_hold_words() {
  for (unsigned i = 0; i < W.words; ++i)
    for (unsigned k = 0; k < 8; ++k) {
      if ((W.mask[i] >> (8 * k) & 0xFF) == 0) continue;
      const size_t b = W.at[i] + k;
      bool held = false;
      for (unsigned j = 0; j < C.n && !held; ++j) {
        if (b < C.at[j] || b >= C.at[j] + 16) continue;
        const size_t off = b - C.at[j];
        held = ((off < 8 ? C.lo[j] : C.hi[j]) >> (8 * (off % 8)) & 0xFF) == 0xFF;
      }
      if (!held) return false;
    }
  return true;
}
template <const auto& W>
struct FullChunksOf {
  static constexpr auto v = full_windows<W.words + 1>(W.at, W.mask, W.words);
  static_assert(!v.over, "every word has a window");
  static_assert(windows_hold_words<W, v>(), "the windows compare every byte of the words");
};
template <const auto& W>
struct FullSettleWordsOf {
  Chunk16 chunk[FullChunksOf<W>::v.n + 1];
  uint8_t run[W.run_bytes + 1];
};
using FullSettleWords = FullSettleWordsOf<kFullWords>;
using FullSettleOwnWords = FullSettleWordsOf<kFullOwnWords>;
using FullSettleRtcWords = FullSettleWordsOf<kFullRtcWords>;

template <const auto& W, size_t... I>
void full_words_take([[maybe_unused]] const uint8_t* store, FullSettleWordsOf<W>& c, std::index_sequence<I...>) {
  ((c.chunk[I] = load_chunk(store + FullChunksOf<W>::v.at[I])), ...);
}
template <const auto& W, size_t... I>
void full_runs_take([[maybe_unused]] const uint8_t* store, FullSettleWordsOf<W>& c, std::index_sequence<I...>) {
  (std::memcpy(c.run + W.run_copy[I], store + W.run_at[I], W.run_size[I]), ...);
}
// The take and the compare stand out of line: inlined, their straight-line copies of a few hundred
// words pressed the registers of eval_passes' loop, and a word more or less in the list moved its
// spills (one 8-byte field cost about 100 host instructions a cycle, in the loop's per-pass blocks).
template <const auto& W>
[[gnu::noinline]] void full_settle_take_words(const Vsim_top& m, FullSettleWordsOf<W>& c) {
  full_words_take<W>(m.storeBytes(), c, std::make_index_sequence<FullChunksOf<W>::v.n>{});
  full_runs_take<W>(m.storeBytes(), c, std::make_index_sequence<W.runs>{});
}
template <const auto& W, size_t... I>
bool full_words_same([[maybe_unused]] const uint8_t* store, const FullSettleWordsOf<W>& c, std::index_sequence<I...>) {
  using C = FullChunksOf<W>;
  Chunk16 diff = {0, 0};
  ((diff |= (load_chunk(store + C::v.at[I]) ^ c.chunk[I]) & Chunk16{C::v.lo[I], C::v.hi[I]}), ...);
  return (diff[0] | diff[1]) == 0;
}
template <const auto& W, size_t... I>
bool full_runs_same([[maybe_unused]] const uint8_t* store, const FullSettleWordsOf<W>& c, std::index_sequence<I...>) {
  return ((std::memcmp(store + W.run_at[I], c.run + W.run_copy[I], W.run_size[I]) == 0) && ...);
}
template <const auto& W>
[[gnu::noinline]] bool full_settle_holds_words(const Vsim_top& m, const FullSettleWordsOf<W>& c) {
  return full_words_same<W>(m.storeBytes(), c, std::make_index_sequence<FullChunksOf<W>::v.n>{}) &&
         full_runs_same<W>(m.storeBytes(), c, std::make_index_sequence<W.runs>{});
}

// True when the pass just run left every field of the list as it found it. The entry `drop`,
// counted in the list's order, is not compared (the test seam's; -1 for none, -2 for the whole list,
// -3 for the own entries; those count on after the others).
bool full_settle_holds(const Vsim_top& m, const FullSettleCopy& c, int drop) {
  if (drop == -2) return true;
  [[maybe_unused]] int entry = 0;
  bool same = true;
#define FULL_SETTLE(field) same &= entry++ == drop || std::memcmp(&c.field, &m.field, sizeof c.field) == 0;
#define FULL_SETTLE_EACH(array, member)                                                                   \
  if (entry++ != drop)                                                                                    \
    for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)                                                    \
      same &= std::memcmp(&c.array##__##member[k], &m.array[k].member, sizeof c.array##__##member[k]) == 0;
#include "family_a/model/full_pass_settle.inc"
  return same;
}
bool full_settle_own_holds(const Vsim_top& m, const FullSettleOwnCopy& c, int drop) {
  if (drop == -2 || drop == -3) return true;
  [[maybe_unused]] int entry = kFullSettleEntries;
  bool same = true;
#define FULL_SETTLE_OWN(field) same &= entry++ == drop || std::memcmp(&c.field, &m.field, sizeof c.field) == 0;
#define FULL_SETTLE_OWN_EACH(array, member)                                                               \
  if (entry++ != drop)                                                                                    \
    for (size_t k = 0; k < STORE_ELEMENTS(array); ++k)                                                    \
      same &= std::memcmp(&c.array##__##member[k], &m.array[k].member, sizeof c.array##__##member[k]) == 0;
#include "family_a/model/full_pass_settle.inc"
  return same;
}
}  // namespace

// Passes of the oscillator-edge list until no watched net changes. Every function left out reads
// nothing such an edge may change (the script's fan-out over the pass's read and write sets, cut at
// the nets outside the oscillator's and at the compared signals), and the last evaluation ended
// settled, so each left-out function would write what it holds: each pass leaves the store the full
// pass leaves, as long as no net outside the oscillator's and no compared signal moved. Those are
// tested after every pass; when one moved, the store is put back and the caller runs the full
// evaluation. (A net two functions of the pass write could show a reader between them a value the
// end of the pass does not: the checking mode covers that.)
bool Vsim_top::eval_osc_edge() {
  if (VL_UNLIKELY(m_oscCheck != nullptr) && !net_copies_follow_nets(*this)) {
    // The nets' copies are rebuilt from the nets on a fallback (net_copies_from_nets).
    OscEdgeCheck& c = *m_oscCheck;
    const size_t at = static_cast<size_t>(clk_net_prev - storeBytes());
    if (c.wrong == 0) c.first_wrong_byte = at;
    ++c.wrong;
    if (c.on_wrong != nullptr) c.on_wrong(at);
  }
  // The rest gate (rest_gate.cpp): the group's entries of the list are left out while it is at rest.
  // The answer is carried in from the last evaluation (rest_at_start); a fallback puts the store
  // back to the one that answer is for.
  const bool rest_on = rest_allowed();
  const RestTaken taken = m_restTaken;  // put back with the store on a fallback
  bool rest = rest_on && rest_at_start(true);
  bool awake = rest_on && m_restCarry == kRestAwake;
  // The pieces the passes may write, kept before the first: those only the rest group's entries
  // write as well where its entries run in it, else at the first pass that runs them (a rest pass
  // leaves them as they were).
  OscKept kept = rest && own_bits_rest() ? kOscKeptRest : kOscKeptBoth;
  osc_edge_keep(*this, kept);
  bool net_words_kept = false;  // the oscillator nets' words kept (before a second working pass)
  // What the rest passes may have moved of the outside inputs they did not test again is tested at
  // the next start.
  const auto carry = [this, rest_on](bool rest_now) {
    m_restCarry = rest_on && rest_now ? kRestOscEdge : kRestUnknown;
    m_restUsartCarry = rest_on && rest_now && m_restUsart ? kRestOscEdge : kRestUnknown;
    m_restRtcCarry = !rest_on || !rest_now ? kRestUnknown
                     : m_restRtc           ? kRestOscEdge
                     : m_restRtcAwake      ? kRestAwake
                                           : kRestUnknown;
    m_restTimersCarry = !rest_on || !rest_now ? kRestUnknown
                        : m_restTimers        ? kRestOscEdge
                        : m_restTimersAwake   ? kRestAwake
                                              : kRestUnknown;
  };
  SettleCopy settle;
  m_osc.ran = 0;
  for (int passes = 0;;) {
    const bool rest_before = rest, usart_rest_before = m_restUsart, rtc_rest_before = m_restRtc,
               timers_rest_before = m_restTimers;
    const bool own_rest = own_bits_rest();
    // The rest list's settle entries hold only where the members with their own bits rest with the
    // group (their entries, guarded by their own bit, run in the rest instance otherwise: their
    // entries then).
    const SettleMode mode = !rest ? kSettleAwake : own_rest ? kSettleRest : kSettleOwn;
    const bool may_settle = mode == kSettleRest || (mode == kSettleOwn ? kSettleOwnProven : kSettleAwakeProven);
    if (kept == kOscKeptRest && !(rest && own_rest)) {
      osc_keep_writes(kOscKeptAwake);
      kept = kOscKeptRestThenAwake;
    }
    if (passes == 1) {
      osc_edge_keep_net_words(*this);
      net_words_kept = true;
    }
    // Before the first pass the kept pieces hold the settle list's values (osc_edge_keep above).
    const bool settle_from_kept = passes == 0 && m_osc.settle_kept;
    if (may_settle && !settle_from_kept) settle_take(*this, settle, mode);
    if (VL_UNLIKELY((m_oscDropEntry >= 0 && static_cast<uint8_t>(m_memoKeyDrop) != osc_seams::kMainPassDropEntry &&
                     static_cast<uint8_t>(m_memoKeyDrop) != osc_seams::kFallPassDropEntry) ||
                    osc_seams::stands_seam(static_cast<uint8_t>(m_memoKeyDrop)))) {
      if (rest)
        eval_osc_pass<true, kPassRest>(passes == 0);
      else
        eval_osc_pass<true, kPassFull>(passes == 0);
    } else if (rest && m_restTimers) {
      eval_osc_pass<false, kPassRestTimers>(passes == 0);
    } else if (rest) {
      eval_osc_pass<false, kPassRest>(passes == 0);
    } else {
      eval_osc_pass<false, kPassFull>(passes == 0);
    }
    osc_end_copies(*this, true, passes == 0);
    if (rest_on) {
      // After a rest pass only what the edge pass does not watch itself is tested again (its nets,
      // the bus word and the reset status fall back below when they moved).
      if (rest && m_oscCheck != nullptr) ++m_oscCheck->rest_passes;
      rest = rest ? rest_after_osc_rest_pass() : rest_after_full_or_rest_pass(false, awake);
    }
    // The nets outside the oscillator's are tested against the newer copy, which the end copies
    // leave holding them as the evaluation found them (osc_end_copies); those copies have just made
    // it equal to the nets in the oscillator's own, so one compare of the whole nets tests the others
    // (osc_nets_moved_after_end_copies).
    if (osc_nets_moved_after_end_copies(*this) || !osc_compared_stand(*this, kept)) {
      osc_edge_put_back(*this, kept, net_words_kept);
      m_restTaken = taken;
      m_oscKeptAtFallback = kept == kOscKeptRest ? kOscKeptRest : kOscKeptBoth;
      return false;
    }
    const uint64_t changed = osc_change_request();
    if (VL_UNLIKELY(++passes > chip::kConvergeLimit))
      VL_FATAL_MT(kFatalFile, kConvergeLine, kFatalFile, "Verilated model didn't converge");
    if (!changed) {
      carry(rest);
      return true;
    }
    // The pass that would only confirm is left out where this one left the settle list standing:
    // then each function of the list would read in it what it read in this one (what a function
    // reads where a later one writes it stood, the rest it reads after its writers, which write what
    // they wrote), and no net it tests shows an edge (those this pass changed it tested after their
    // writers, on their present values), so it would write what the store holds. Left out only where
    // the next pass runs the same instance (a rest pass leaves the group's entries out).
    const int drop = VL_UNLIKELY(m_oscCheck != nullptr) ? m_oscCheck->settle_drop : -1;
    const bool settled =
        rest == rest_before && m_restUsart == usart_rest_before && m_restRtc == rtc_rest_before &&
        m_restTimers == timers_rest_before && may_settle &&
        (!settle_from_kept    ? settle_holds<false>(*this, &settle, nullptr, mode, drop)
         : drop != -1         ? settle_holds<true>(*this, nullptr, m_osc.writes, mode, drop)
         : mode == kSettleRest ? settle_holds_kept<kSettleRest>(*this, m_osc.writes)
         : mode == kSettleOwn  ? settle_holds_kept<kSettleOwn>(*this, m_osc.writes)
                               : settle_holds_kept<kSettleAwake>(*this, m_osc.writes));
    if (settled) {
      // What remains of the left-out pass is its end copies, of which only the older moves (this
      // pass's left the nets' copy equal to the nets, and only the oscillator's nets: the others stand
      // in both), and the rest gate's test after it. The tests after a pass cannot fire: this pass's
      // found its nets and the compared signals standing, nothing moved them since, and the end copies
      // leave both kept copies equal to the nets and the change test's copy.
      osc_end_copies(*this, false);
      if (m_oscCheck != nullptr) ++m_oscCheck->edge_pass_settled;
      if (rest_on) rest = rest ? rest_after_osc_rest_pass() : rest_after_full_or_rest_pass(false, awake);
      if (VL_UNLIKELY(++passes > chip::kConvergeLimit))
        VL_FATAL_MT(kFatalFile, kConvergeLine, kFatalFile, "Verilated model didn't converge");
      carry(rest);
      return true;
    }
  }
}

namespace {
// The second pass of a falling main-clock edge whose first pass was the list pass and stood, as a
// list pass where the pass runs as the rest instance with every member of its own rest bit at rest
// and without the group leave-out; false where it runs in full. Out of line: the evaluation loop's
// registers stay as they were for the other passes.
[[gnu::noinline]] bool fall_second_pass(Vsim_top& m, bool rest, bool fast) {
  if (!rest || fast || !m.own_bits_rest()) return false;
  if (VL_UNLIKELY(m.m_oscDropEntry >= 0 && static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kFallPassDropEntry))
    m.eval_fall_pass<true>();
  else
    m.eval_fall_pass<false>();
  if (VL_UNLIKELY(m.m_oscCheck != nullptr)) ++m.m_oscCheck->fall_second_pass;
  return true;
}

// The evaluation's passes where the oscillator-edge evaluation was not tried or fell back (on the
// idle loop two of a main-clock cycle's twelve evaluations: its edges). `main_first`: the first
// pass of a main-clock edge (one the rhythm foresaw, `foreseen`, or the oscillator-edge pass fell
// back from) as a list pass, with what the oscillator-edge evaluation kept (`fell_kept`). Out of
// line, with its frame of settle copies and its loop's registers: eval_passes' own entry, which
// every evaluation pays, keeps only the model's pointer across the oscillator-edge evaluation.
[[gnu::noinline]] bool eval_full_passes(Vsim_top& m, bool allowed, bool fast, bool foreseen, bool main_first,
                                        Vsim_top::OscKept fell_kept) {
  Vsim_top__Syms* const symsp = m.m_symsp;
  m.m_osc.settled = false;
  // The rest gate (rest_gate.cpp): each pass that finds the group at rest runs the rest instance;
  // the answer is carried from pass to pass and from the last evaluation.
  const bool rest_on = m.rest_allowed();
  bool rest = rest_on && m.rest_at_start();
  bool awake = rest_on && m.m_restCarry == Vsim_top::kRestAwake;
  // The copy that tells whether the last pass changed anything, and the groups' inputs as the
  // settled pass presents them, are taken in the pass foreseen as the evaluation's last and in
  // every later one: the pass on which the last evaluation of the same kind ended (a main-clock
  // edge by the level the clock leaves, or any other), never the first (the last one only when it
  // changed no net: such an evaluation then leaves the groups unsettled, as one that changed
  // something would). An evaluation that ends before the foreseen pass ends unsettled, as one whose
  // last pass changed something: the next evaluation runs in full, which is exact.
  const unsigned kind = foreseen || m.m_osc.since_fallback == 0 ? 2u + (m.clk_main & 1u) : fast ? 1u : 0u;
  const int copy_from = m.m_lastPassGuessOff ? 1 : std::max(1, int{m.m_osc.last_pass[kind]});
  int passes = 0;
  // The confirming pass is left out where the pass before it left the full settle list standing
  // (the main clock's edges, kinds 2 and 3: the rising edge's second pass is its working one, the
  // falling edge's ends it; other kinds only under the test seam), outside the checking mode's full
  // evaluation. The list is worked out on kelto_a2's pass, with every member of the
  // rest group asleep (kelto_a1's pass gives the same list: the script run on it finds the
  // generated lists current); where the serial ports, the counter or the timers (which rest on bits
  // of their own) run their call sites in either pass, the list's own entries are taken and compared
  // too.
  const bool confirm_rule =
      allowed && rest_on && !m.m_activityFull &&
      (kind >= 2u || (VL_UNLIKELY(m.m_oscCheck != nullptr) && (m.m_oscCheck->full_settle_kinds >> kind & 1u)));
  const int settle_from = confirm_rule ? std::max(0, copy_from - 1) : copy_from;
  // The test seam's dropped entries take the compare per field.
  const int settle_drop = VL_UNLIKELY(m.m_oscCheck != nullptr) ? m.m_oscCheck->full_settle_drop : -1;
  // On the rising edge a member with its own rest bit that runs (a serial port sending, the counter
  // or the timers counting) moves the list's own entries in the working pass: the list is taken
  // there only while those members rest (under the test seam's kinds, wherever it may), or while the
  // counter alone of them runs, with the counter's part (its own entries where the others rest: the
  // serial ports' clock nets, which rise with the main clock, stay out of it). The counter wakes for
  // a few main-clock cycles on each edge of its source clock that the idle loop's oscillator 2 gives.
  const bool rise_own_rest_only =
      kind == 2u && !(VL_UNLIKELY(m.m_oscCheck != nullptr) && (m.m_oscCheck->full_settle_kinds >> 2 & 1u));
  // The test seam that takes the rising edge's list as standing without its compare.
  const bool rise_uncompared =
      kind == 2u && VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kRiseSettleUncompared);
  // The test seam that takes the counter's part where the serial ports or the timers run too.
  const bool rtc_beside_others =
      VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kCounterPartBesideOthers);
  FullSettleCopy settle;
  FullSettleWords settle_words;
  FullSettleOwnCopy settle_own;
  FullSettleOwnWords settle_own_words;
  FullSettleRtcWords settle_rtc_words;
  bool settle_taken = false, own_taken = false, rtc_taken = false, confirmed = false, recorded = false;
  // The first pass of a falling main-clock edge was the list pass and stood: the second may be one.
  bool main_first_stood = false;
  for (;;) {
    const bool rest_before = rest, fast_before = fast;
    bool nets_stood = false;  // the pass's own test found the nets outside the oscillator's standing
    if (confirmed) {
      // Every step would read what it read in the last pass and see no edge: only the end copies.
      m.end_pass_copies();
      if (VL_UNLIKELY(m.m_oscCheck != nullptr)) {
        ++m.m_oscCheck->full_pass_confirmed;
        if (kind == 2u) ++m.m_oscCheck->full_pass_confirmed_rise;
      }
    } else {
      m.m_osc.leaving_out = fast;
      m.m_osc.recording = !fast && allowed && passes >= (rest ? settle_from : copy_from);
      recorded = m.m_osc.recording;
      if (m.m_osc.recording && passes >= copy_from) m.osc_take_logic();
      // The nets of the quiet list a sampled copy tests must not have shown their edge at the
      // start of this pass either.
      const bool members_run = !m.own_bits_rest();
      // The counter's part, where it alone of those members runs (the test seam's dropped entries
      // keep the rule as it was: the part has no per-field copy).
      const bool rtc_part =
          rise_own_rest_only && members_run && ((m.m_restUsart && m.m_restTimers) || rtc_beside_others) && settle_drop == -1;
      const FullSettlePart part = rtc_part ? kPartRtc : members_run && settle_drop != -3 ? kPartOwn : kPartList;
      settle_taken = confirm_rule && rest && !fast && passes >= settle_from &&
                     !(rise_own_rest_only && members_run && !rtc_part) &&
                     !full_nets_moved<false>(m.clk_net_prev, m.clk_net_prev2, part);
      own_taken = settle_taken && members_run && !rtc_part;
      rtc_taken = settle_taken && rtc_part;
      if (settle_taken) {
        if (VL_UNLIKELY(settle_drop != -1)) {
          full_settle_take(m, settle);
          if (own_taken) full_settle_own_take(m, settle_own);
        } else {
          full_settle_take_words(m, settle_words);
          if (own_taken) full_settle_take_words(m, settle_own_words);
          if (rtc_taken) full_settle_take_words(m, settle_rtc_words);
        }
      }
      if (main_first_stood && passes == 1 && fall_second_pass(m, rest, fast)) {
        // The falling edge's second pass ran as a list pass.
      } else if (!main_first || passes != 0) {
        m.eval_pass_chosen(symsp, rest);
      } else if (m.eval_main_first_pass(rest, fell_kept)) {
        // Its test found every net outside the oscillator's but the main clock and the pin nets
        // standing: the rest gate's nets among them.
        nets_stood = true;
        main_first_stood = kind == 3u && !m.m_fallSecondPassOff && m.own_bits_rest();
        if (VL_UNLIKELY(m.m_oscCheck != nullptr)) ++m.m_oscCheck->main_first_pass;
      } else {
        if (VL_UNLIKELY(m.m_oscCheck != nullptr)) ++m.m_oscCheck->main_first_put_back;
        m.eval_pass_chosen(symsp, rest);
      }
    }
    if (rest_on && !confirmed) {
      if (rest && m.m_oscCheck != nullptr) ++m.m_oscCheck->rest_passes;
      rest = m.rest_after_full_or_rest_pass(rest, awake, nets_stood);
    }
    // The copies moved: a net outside the oscillator's that changed in the pass shows as a
    // difference between them.
    if (fast && m.m_osc.leaving_out && other_nets_differ(m.clk_net_prev, m.clk_net_prev2)) m.m_osc.leaving_out = false;
    if (fast && !m.m_osc.leaving_out) {
      fast = false;
      if (m.m_oscCheck != nullptr) ++m.m_oscCheck->ended;
    }
    m.m_osc.leaving_out = false;
    const uint64_t changed = m._change_request(symsp);
    if (VL_UNLIKELY(++passes > chip::kConvergeLimit))
      VL_FATAL_MT(Vsim_top::kFatalFile, Vsim_top::kConvergeLine, Vsim_top::kFatalFile,
                  "Verilated model didn't converge");
    if (!changed) break;
    // The next pass runs the same instance without the group leave-out, and this one changed
    // nothing the next would read otherwise, showed no edge the next would see and none to a step
    // that writes after a combinational writer (whose value the next pass would leave).
    // Where a member with its own bit runs in the next pass, the own entries must have been
    // taken before this one (the counter's part: where the others with a bit rest in it too).
    const FullSettlePart end_part = rtc_taken                          ? kPartRtc
                                    : own_taken && settle_drop != -3 ? kPartOwn
                                                                     : kPartList;
    confirmed = !confirmed && settle_taken &&
                (own_taken || m.own_bits_rest() || (rtc_taken && ((m.m_restUsart && m.m_restTimers) || rtc_beside_others))) &&
                !fast_before && !fast && rest && rest_before &&
                !full_nets_moved<true>(m.clk_net_prev, m.clk_net_prev2, end_part) &&
                (rise_uncompared ||
                 (VL_UNLIKELY(settle_drop != -1)
                      ? full_settle_holds(m, settle, settle_drop) &&
                            (!own_taken || full_settle_own_holds(m, settle_own, settle_drop))
                      : full_settle_holds_words(m, settle_words) &&
                            (!own_taken || full_settle_holds_words(m, settle_own_words)) &&
                            (!rtc_taken || full_settle_holds_words(m, settle_rtc_words))));
  }
  m.m_osc.recording = false;
  if (!fast && allowed) m.m_osc.last_pass[kind] = static_cast<uint8_t>(std::min(passes - 1, 255));
  m.m_activity.on = false;
  m.pin_nets_gates_off();
  // The answer after the last pass is the one for the store the next evaluation finds.
  m.m_restCarry = rest_on && rest ? Vsim_top::kRestAll : Vsim_top::kRestUnknown;
  m.m_restUsartCarry = rest_on && rest && m.m_restUsart ? Vsim_top::kRestAll : Vsim_top::kRestUnknown;
  m.m_restRtcCarry = rest_on && rest && m.m_restRtc ? Vsim_top::kRestAll : Vsim_top::kRestUnknown;
  m.m_restTimersCarry = rest_on && rest && m.m_restTimers ? Vsim_top::kRestAll : Vsim_top::kRestUnknown;
  // The guess was right when the groups could not be left out to the end (a net outside the
  // oscillator's or a compared signal moved, as in the evaluations that fell back); a wrong guess
  // leaves the rhythm to the next fallback.
  if (foreseen && !fast) m.osc_fell_back();
  // A left-out confirming pass changed nothing: the evaluation ends settled where the groups' inputs
  // were recorded in the pass before it (the left-out pass would have recorded the same).
  m.m_osc.settled = fast || (allowed && (confirmed ? recorded : m.osc_logic_unchanged()));
  m.m_osc.logic_taken = false;
  return fast;
}
}  // namespace

// An evaluation fell back (or ran in full where the rhythm put a fallback, and it would have): its
// distance from the last joins the kept ones, and the next is foreseen from the shortest period the
// kept distances repeat with (p distances, seen twice in a row), if any.
void Vsim_top::osc_fell_back() {
  OscEdgeState& o = m_osc;
  constexpr unsigned kKept = OscEdgeState::kRhythm;
  std::memmove(o.distances + 1, o.distances, (kKept - 1) * sizeof o.distances[0]);
  o.distances[0] = o.since_fallback;
  if (o.distance_count < kKept) ++o.distance_count;
  o.since_fallback = 0;
  o.fallback_due = 0;
  for (unsigned p = 1; 2 * p <= o.distance_count; ++p) {
    bool repeats = true;
    for (unsigned i = 0; i < p && repeats; ++i) repeats = o.distances[i] == o.distances[i + p];
    if (repeats) {
      o.fallback_due = o.distances[p - 1];
      return;
    }
  }
}

bool Vsim_top::osc_edge_due() const {
  return m_osc.settled && m_osc.tick_osc_only && osc_allowed() && m_symsp->m_didInit;
}

namespace {
// The thin entry's rarer paths, out of line so that the oscillator-edge evaluation's way through it
// keeps only the model's pointer across its call.
[[gnu::noinline, gnu::cold]] bool eval_before_init(Vsim_top& m) {
  chip::evalUntilStable(m);
  m.m_osc.settled = false;
  m.m_osc.tick_osc_only = false;
  m.m_restCarry = Vsim_top::kRestUnknown;
  m.m_restUsartCarry = Vsim_top::kRestUnknown;
  m.m_restRtcCarry = Vsim_top::kRestUnknown;
  m.m_restTimersCarry = Vsim_top::kRestUnknown;
  return false;
}
// The checking mode's test of the pin nets' copies at an evaluation's start (a difference counts as
// a wrong evaluation).
[[gnu::noinline, gnu::cold]] void pin_net_copies_checked(Vsim_top& m) {
  if (pin_net_copies_follow_nets(m)) return;
  Vsim_top::OscEdgeCheck& c = *m.m_oscCheck;
  const size_t at = static_cast<size_t>(m.clk_net_prev + net_base::clk_ports_pin - m.storeBytes());
  if (c.wrong == 0) c.first_wrong_byte = at;
  ++c.wrong;
  if (c.on_wrong != nullptr) c.on_wrong(at);
}
// The oscillator-edge evaluation fell back (it runs only where the evaluation is allowed to be fast
// and is): the full evaluation from its first pass, as a list pass with what the edge kept.
[[gnu::noinline]] bool eval_after_fallback(Vsim_top& m) {
  if (m.m_oscCheck != nullptr) ++m.m_oscCheck->edge_pass_fallbacks;
  m.osc_fell_back();
  return eval_full_passes(m, true, true, false, !m.m_mainFirstPassOff, m.m_oscKeptAtFallback);
}
}  // namespace

bool Vsim_top::eval_passes() {
  m_pinNetMoves = kPinNetsNow | kPinNetsLast | kPinGatesOff;
  if (VL_UNLIKELY(!m_symsp->m_didInit)) return eval_before_init(*this);
  const bool allowed = osc_allowed();
  m_activity.on = (allowed || log_keeps_activity()) && !m_activityFull;
  // The ports' rest bit holds only for passes with the gates on (it is set in them alone).
  if (!m_activity.on) ports_rest_forget();
  if (m_activity.on) {
    // Every evaluation ends on a pass whose change test found every net as the pass before left
    // it, so its end copies left both copies equal to the nets; the frame's ticks move only the
    // oscillator inputs, the host writes no net, and a restored store holds nets and copies of one
    // such end. So no pin net shows an edge until a writer moves one (m_pinNetMoves). The checking
    // mode tests the pin nets' copies here.
    m_pinNetMoves = 0;
    if (VL_UNLIKELY(m_oscCheck != nullptr)) pin_net_copies_checked(*this);
  }
  const bool fast = allowed && m_osc.settled && m_osc.tick_osc_only;
  m_osc.tick_osc_only = false;
  ++m_osc.since_fallback;
  if (fast && m_osc.writes_known && !m_oscEdgePassOff) {
    if (m_osc.since_fallback == m_osc.fallback_due) {
      // Where the rhythm puts a fallback the pass is not tried: the evaluation below is the one the
      // fallback would run, from the same store. Its first pass (a main-clock edge's) is a list
      // pass.
      if (m_oscCheck != nullptr) ++m_oscCheck->edge_pass_foreseen;
      return eval_full_passes(*this, allowed, fast, true, !m_mainFirstPassOff, kOscKeptNone);
    }
    if (!eval_osc_edge()) return eval_after_fallback(*this);
    m_activity.on = false;
    pin_nets_gates_off();
    if (m_oscCheck != nullptr) ++m_oscCheck->edge_pass;
    return true;  // still settled
  }
  return eval_full_passes(*this, allowed, fast, false, false, kOscKeptNone);
}

// The checking mode: the evaluation as it runs (groups left out, gated functions skipped), then
// the full one from the same store with every gate off; the full one's store is kept, with the
// oscillator-edge state the first would have left (the gates keep the copies of the full one, which
// ran every gated function).
void Vsim_top::eval_checked() {
  OscEdgeCheck& c = *m_oscCheck;
  static_assert(sizeof c.before == storeSize(), "the check holds whole stores");
  std::memcpy(c.before, storeBytes(), storeSize());
  const OscEdgeState state = m_osc;
  const RestCarry carry = m_restCarry, usart_carry = m_restUsartCarry, rtc_carry = m_restRtcCarry,
                  timers_carry = m_restTimersCarry;
  const uint8_t ports_rest_before = m_portsRest;
  uint64_t skips_before = 0, skips_after = 0;
  for (const uint64_t s : m_activity.skips) skips_before += s;
  const bool to_end = eval_passes();
  for (const uint64_t s : m_activity.skips) skips_after += s;
  c.gate_skips += skips_after - skips_before;
  if (to_end) ++c.left_out;
  std::memcpy(c.fast, storeBytes(), storeSize());
  const OscEdgeState left = m_osc;
  const RestCarry carry_left = m_restCarry, usart_carry_left = m_restUsartCarry, rtc_carry_left = m_restRtcCarry,
                  timers_carry_left = m_restTimersCarry;
  const uint8_t ports_rest_left = m_portsRest;
  m_portsRest = ports_rest_before;
  std::memcpy(storeBytes(), c.before, storeSize());
  m_osc = state;
  m_restCarry = carry;
  m_restUsartCarry = usart_carry;
  m_restRtcCarry = rtc_carry;
  m_restTimersCarry = timers_carry;
  m_osc.settled = false;  // the full evaluation
  m_activityFull = true;
  eval_passes();
  m_activityFull = false;
  for (size_t i = 0; i < storeSize(); ++i) {
    if (storeBytes()[i] != c.fast[i]) {
      if (c.wrong == 0) c.first_wrong_byte = i;
      ++c.wrong;
      if (c.on_wrong != nullptr) c.on_wrong(i);
      break;
    }
  }
  m_osc = left;
  m_restCarry = carry_left;
  m_restUsartCarry = usart_carry_left;
  m_restRtcCarry = rtc_carry_left;
  m_restTimersCarry = timers_carry_left;
  m_portsRest = ports_rest_left;
}

}  // namespace kelto_a
