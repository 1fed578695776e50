// The stand test of the oscillator-edge pass's entries (included by schedule.cpp only).
//
// An oscillator-edge evaluation starts from a settled store: the last pass of the evaluation before
// ran every function of the list (or proved that it would change nothing) on that store, and each
// wrote what the store holds. A function is a function of the store, so run again on the same
// inputs it writes the same outputs. An entry of the list may therefore be left out of a pass where
//
// - every field it reads that such an edge may move (the list's written fields) equals its value
//   at the evaluation's start, and so does every field it writes (an earlier writer of the same
//   field, or this entry in an earlier pass, may have moved it: then the run puts it back), and
// - every oscillator net it reads or writes equals its value at the start and its value at the
//   end of the last pass (no edge to test).
//
// The values at the start are the kept pieces (OscEdgeState::writes, each at the store's own offset),
// which the evaluation keeps before the passes that may write them anyway (for its put-back). A
// field no entry run so far in the evaluation wrote holds its start value whatever the kept buffer
// says there (the pieces of the rest group are kept only at the first pass that runs its entries):
// a stale byte can only make the test fail, and the entry then runs. The nets outside the
// oscillator's and the compared signals are left out of the test: a pass that moves one falls back
// and the store is put back. Entries that read what the frame's tick writes (the oscillator inputs)
// have no test: they run in every pass. The script works the lists out from the pass's read and
// write sets (osc_edge_stands.inc); the checking mode compares every evaluation with the full one.
//
// The test is a few masked words of the store against the kept buffer, at offsets known when
// compiling, and the nets' words against the kept nets and the last pass's copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "chip_common/store_words.h"
#include "family_a/model/masked_words.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a::osc_stands_detail {

#define OSC_STANDS_ELEMENTS(array) (sizeof(SignalStore::array) / sizeof(SignalStore::array[0]))

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// `after`: no entry before this one in the list writes it (the first pass leaves it out of the test).
struct StandsField {
  int entry;
  size_t at, size, count, stride;
  bool after;
};
constexpr StandsField kStandsFields[] = {
#define OSC_EDGE_STANDS(e, field) {e, offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, false},
#define OSC_EDGE_STANDS_EACH(e, array, member)                                                            \
  {e, offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), OSC_STANDS_ELEMENTS(array), \
   sizeof(SignalStore::array[0]), false},
#define OSC_EDGE_STANDS_AFTER(e, field) {e, offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0, true},
#define OSC_EDGE_STANDS_AFTER_EACH(e, array, member)                                                      \
  {e, offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), OSC_STANDS_ELEMENTS(array), \
   sizeof(SignalStore::array[0]), true},
#include "family_a/model/osc_edge_stands.inc"
    {-1, 0, 0, 0, 0, false}};
#pragma GCC diagnostic pop
struct StandsNet {
  int entry;
  unsigned net;
  bool after;
};
constexpr StandsNet kStandsNets[] = {
#define OSC_EDGE_STANDS_NET(e, n) {e, n, false},
#define OSC_EDGE_STANDS_AFTER_NET(e, n) {e, n, true},
#include "family_a/model/osc_edge_stands.inc"
    {-1, 0, false}};
// Entries that run in nearly every evaluation's first pass (the script's STANDS_FIRST_NOT, measured
// on the idle loop): an oscillator net they read moves on every such edge, or what an entry before
// them moves. Their first-pass test would cost without leaving them out, so the first pass of an
// oscillator-edge evaluation or of a main-clock edge runs them untested (running an entry is the
// list's own step: a test only ever leaves one out); the evaluation's later passes test them as before.
// The list's seam instance tests them in the first pass too: on the idle loop they are the entries
// whose read fields move on an oscillator-only edge, so the stand test's seams (a test without the
// fields, without the nets) show there what a broken test leaves out.
constexpr int kStandsFirstRuns[] = {
#define OSC_EDGE_STANDS_FIRST_RUNS(e) e,
#include "family_a/model/osc_edge_stands.inc"
    -1};
constexpr bool first_runs(int entry) {
  for (int e : kStandsFirstRuns)
    if (e == entry) return true;
  return false;
}

// What the entries with a test may write (OSC_EDGE_RAN_WRITES), and what those without one may
// (OSC_EDGE_UNTESTED_WRITES, entry -1): the writers of a byte of the store, for the tests after a
// pass and the settle test (schedule_osc.cpp), which leave out the bytes that only entries with a
// test write while none of those ran in the evaluation (their run is marked in OscEdgeState::ran).
// A field is named whole (or a member of every element): a wider field only adds writers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
struct RanWriteField {
  int entry;
  size_t at, size, count, stride;
};
constexpr RanWriteField kRanWriteFields[] = {
#define OSC_EDGE_RAN_WRITES(e, field) {e, offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0},
#define OSC_EDGE_RAN_WRITES_EACH(e, array, member)                                                       \
  {e, offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), OSC_STANDS_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#define OSC_EDGE_UNTESTED_WRITES(field) {-1, offsetof(SignalStore, field), sizeof(SignalStore::field), 1, 0},
#define OSC_EDGE_UNTESTED_WRITES_EACH(array, member)                                                      \
  {-1, offsetof(SignalStore, array[0].member), sizeof(SignalStore::array[0].member), OSC_STANDS_ELEMENTS(array), \
   sizeof(SignalStore::array[0])},
#include "family_a/model/osc_edge_stands.inc"
    {-2, 0, 0, 0, 0}};
#undef OSC_STANDS_ELEMENTS
#pragma GCC diagnostic pop
// The entries with a test that write something the tests read (the script names only the compared
// signals and the settle lists' fields an entry writes), a bit each in list order (OscEdgeState::ran);
// an entry with no such line writes nothing they read and runs unmarked. Bit 63 stands for
// the entries without a test (a byte one of them writes is always tested) and for those of
// kStandsFirstRuns: they run in nearly every first pass, so the bytes they write are tested always and
// their runs go unmarked (a mark there would be paid on nearly every edge for no test left out).
constexpr int kRanEntryCap = 256;
struct RanBits {
  uint64_t of[kRanEntryCap] = {};  // by entry: its bit, 0 where it writes nothing
  unsigned used = 0;
  bool over = false;
};
constexpr RanBits kRanBits = [] {
  RanBits r{};
  bool writes[kRanEntryCap] = {};
  for (const RanWriteField& f : kRanWriteFields) {
    if (f.entry >= kRanEntryCap) r.over = true;
    else if (f.entry >= 0 && !first_runs(f.entry)) writes[f.entry] = true;
  }
  for (int e = 0; e < kRanEntryCap; ++e)
    if (writes[e]) {
      if (r.used == 63) r.over = true;
      else r.of[e] = uint64_t{1} << r.used++;
    }
  return r;
}();
static_assert(!kRanBits.over, "more writing entries with a test than OscEdgeState::ran holds");
constexpr uint64_t kRanUntested = uint64_t{1} << 63;
template <int E>
constexpr uint64_t kRanBit = E >= 0 && E < kRanEntryCap ? kRanBits.of[E] : 0;
// The writers of the 16 bytes of the store from `at`, as ran bits.
struct ChunkWriters {
  uint64_t of[16] = {};
};
constexpr ChunkWriters chunk_writers(size_t at) {
  ChunkWriters w{};
  for (const RanWriteField& f : kRanWriteFields) {
    if (f.entry == -2) continue;
    const uint64_t bit = f.entry < 0 || first_runs(f.entry) ? kRanUntested : kRanBits.of[f.entry];
    for (size_t e = 0; e < f.count; ++e) {
      const size_t lo = f.at + e * f.stride, hi = lo + f.size;
      for (size_t b = lo > at ? lo : at; b < hi && b < at + 16; ++b) w.of[b - at] |= bit;
    }
  }
  return w;
}

// An entry whose test would take more words than this runs without one (the test would cost about
// what the entry does).
constexpr unsigned kStandsWordCap = 24;
constexpr unsigned kNetWords = (kClockNetCount + 7) / 8;

struct StandsWords {
  bool tested = false;  // the entry has a test (listed, and within the cap)
  unsigned words = 0, net_words = 0;
  uint32_t at[kStandsWordCap] = {};  // 8-aligned offsets in the store, in order
  uint64_t mask[kStandsWordCap] = {};
  uint32_t net_at[kNetWords] = {};  // 8-aligned offsets in the nets
  uint64_t net_mask[kNetWords] = {};
};

// With `first`, the test of an evaluation's first pass: what no entry before this one writes is
// left out.
constexpr StandsWords stands_words(int entry, bool first) {
  StandsWords w{};
  bool listed = false, over = false;
  for (const StandsField& f : kStandsFields) {
    if (f.entry != entry) continue;
    listed = true;
    if (first && f.after) continue;
    for (size_t e = 0; e < f.count; ++e)
      for (size_t b = f.at + e * f.stride; b < f.at + e * f.stride + f.size; ++b)
        over |= !add_masked_byte(w.at, w.mask, w.words, kStandsWordCap, b);
  }
  for (const StandsNet& n : kStandsNets) {
    if (n.entry != entry) continue;
    listed = true;
    if (first && n.after) continue;
    over |= !add_masked_byte(w.net_at, w.net_mask, w.net_words, kNetWords, n.net);
  }
  w.tested = listed && !over;
  return w;
}
template <int E, bool kFirst>
struct StandsOf {
  static constexpr StandsWords v = stands_words(E, kFirst);
  // The fields' words as 16-byte chunks: the compare's form where at least two words share a chunk.
  static constexpr MaskedChunks<kStandsWordCap> chunks = masked_chunks<kStandsWordCap>(v.at, v.mask, v.words);
  static constexpr bool by_chunks = chunks.n < v.words;
};

using chip::load_word;
template <int E, bool kFirst, size_t... I>
uint64_t fields_moved([[maybe_unused]] const uint8_t* store, [[maybe_unused]] const uint8_t* kept,
                      std::index_sequence<I...>) {
  constexpr const StandsWords& w = StandsOf<E, kFirst>::v;
  uint64_t diff = 0;
  ((diff |= (load_word(store + w.at[I]) ^ load_word(kept + w.at[I])) & w.mask[I]), ...);
  return diff;
}
// (The last word may reach past the nets into the next field or copy: the masks are 0 there.)
// In an oscillator-edge evaluation's first pass (kCopyAlone) the last pass's copy holds the nets as
// the evaluation found them (it starts equal to the nets, which the checking mode tests, and the end
// copies come after the pass), so that copy alone is read: the kept words of the oscillator's nets
// are taken only before a later pass (schedule_osc.cpp).
template <int E, bool kFirst, bool kCopyAlone, size_t... I>
uint64_t nets_moved([[maybe_unused]] const uint8_t* nets, [[maybe_unused]] const uint8_t* prev,
                    [[maybe_unused]] const uint8_t* kept, std::index_sequence<I...>) {
  constexpr const StandsWords& w = StandsOf<E, kFirst>::v;
  uint64_t diff = 0;
  if constexpr (kCopyAlone)
    ((diff |= (load_word(nets + w.net_at[I]) ^ load_word(prev + w.net_at[I])) & w.net_mask[I]), ...);
  else
    ((diff |= ((load_word(nets + w.net_at[I]) ^ load_word(prev + w.net_at[I])) |
               (load_word(nets + w.net_at[I]) ^ load_word(kept + w.net_at[I]))) &
              w.net_mask[I]),
     ...);
  return diff;
}

// True when entry E may be left out of this pass (see above); `first`: the evaluation's first pass,
// whose test leaves out what no entry before E in the list writes (the _AFTER entries: those stand
// as the evaluation found them when E comes), and which runs the entries of kStandsFirstRuns
// untested. kSeam: the test seam's instance, which tests those too, and with
// osc_seams::kStandsDropNets leaves the nets out of the test, with osc_seams::kStandsDropFields the
// fields, and with osc_seams::kStandsFirstPassEmpty leaves the whole test out of the first pass.
template <int E, bool kFirst, bool kCopyAlone = kFirst>
bool entry_stands_as(const Vsim_top& m, bool fields, bool net_test) {
  using W = StandsOf<E, kFirst>;
  const uint8_t* const store = m.storeBytes();
  const uint8_t* const kept = m.m_osc.writes;
  const uint8_t* const nets = m.clock_net_bytes();
  const size_t nets_at = static_cast<size_t>(nets - store);
  bool moved = false;
  if (fields) {
    if constexpr (W::by_chunks)
      moved = masked_chunks_differ<W::chunks>(store, kept, std::make_index_sequence<W::chunks.n>{});
    else
      moved = fields_moved<E, kFirst>(store, kept, std::make_index_sequence<W::v.words>{}) != 0;
  }
  return !moved &&
         (!net_test ||
          nets_moved<E, kFirst, kCopyAlone>(nets, m.clk_net_prev, kept + nets_at,
                                            std::make_index_sequence<W::v.net_words>{}) == 0);
}
// Inline in the pass's instances whatever their number (a test of a few words each).
template <int E, bool kSeam>
[[gnu::always_inline]] inline bool entry_stands(const Vsim_top& m, bool first) {
  if constexpr (!StandsOf<E, false>::v.tested) {
    return false;
  } else {
    bool fields = true, net_test = true;
    if constexpr (kSeam) {
      const uint8_t seam = static_cast<uint8_t>(m.m_memoKeyDrop);
      fields = seam != osc_seams::kStandsDropFields;
      net_test = seam != osc_seams::kStandsDropNets;
      if (first && seam == osc_seams::kStandsFirstPassEmpty) return true;
    }
    if constexpr (first_runs(E) && !kSeam) {
      if (first) return false;
      return entry_stands_as<E, false>(m, fields, net_test);
    }
    return first ? entry_stands_as<E, true>(m, fields, net_test) : entry_stands_as<E, false>(m, fields, net_test);
  }
}

// The same test for an entry of the main-clock edge's first pass that stands before the main
// clock's writer (main_edge_pass.inc, by the entry's number in the oscillator-edge list): that pass
// is the evaluation's first, on the store and the kept pieces an oscillator-edge evaluation starts
// from, and before the writer it runs the oscillator-edge list's entries in their order, so the
// first pass's test holds as it does there. After the writer it does not (an entry may read what
// the main clock's move changed, which the test leaves out). Its nets are compared with the kept ones
// too (that pass keeps them whole before it). The entries of kStandsFirstRuns run there untested as
// well: the main clock's edges are oscillator edges, on which they run as in the first pass above.
template <int E>
[[gnu::always_inline]] inline bool main_entry_stands(const Vsim_top& m) {
  if constexpr (!StandsOf<E, false>::v.tested || first_runs(E))
    return false;
  else
    return entry_stands_as<E, true, false>(m, true, true);
}

}  // namespace kelto_a::osc_stands_detail
