// Repeat test of the evaluation loop: whether the pass that the change test asks for could change
// anything.
//
// The change test asks for another pass whenever a watched net changed, so every clock edge costs a
// second pass, and that pass mostly finds each step's inputs as the first left them. A pass changes
// nothing when every step reads in it the values it read in the pass before (a step is a function
// of what it reads; the simulated time does not move between the passes of one evaluation):
// - a held net's edge is seen in the pass after the one in which its copy changed: no held copy may
//   have changed;
// - every step that tests a direct net comes after every step that writes it, so the net's value
//   at its test already is the value the pass ends with, and the next pass sees no edge on it;
//   without edges no clocked step runs, and the combinational steps see what they saw;
// - a few signals are read by a step before a later step of the same pass writes them (listed
//   below, each where its readers read it): each must end the pass with the value its readers saw;
// - four signals that a combinational step writes and a clocked step later overwrites must end the
//   pass with the value the combinational step gave them (it would give it again).
// The lists are the backward dependencies of the pass order in schedule.cpp: a step added or moved
// there, or a new read of a signal that a later step writes, must be entered here;
// scripts/family_b_pass_order.py works them out from the sources and names what is missing. The
// program tests run every skipped pass anyway in a checking mode and fail when it changes a byte of
// the store. The start list is gathered at the end of a pass by the repeat test and carried to the
// next pass as its start snapshot while nothing writes the store in between (a host write, the
// settle halves and a probed pass drop it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "family_b/model/Vsim_top.h"
#include "family_b/model/store_runs.h"

namespace kelto_b {
namespace {

template <class T>
inline uint8_t* put(uint8_t* out, const T& v) {
  std::memcpy(out, &v, sizeof v);
  return out + sizeof v;
}

// The length of a list, counted without writing it: what `checkRepeatCapacity` measures.
struct ByteCount {
  size_t n;
};
template <class T>
inline ByteCount put(ByteCount out, const T&) {
  return {out.n + sizeof(T)};
}

// A run of fields that lie side by side in the store (store_runs.h), taken by one copy.
template <class A, class... R>
inline uint8_t* put_run(uint8_t* out, const A& first, const R&... rest) {
  store_runs::copy_run(out, first, rest...);
  return out + store_runs::run_size<A, R...>();
}
template <class A, class... R>
inline ByteCount put_run(ByteCount out, const A&, const R&...) {
  return {out.n + store_runs::run_size<A, R...>()};
}

// The bytes [From, To) of a part of the store laid out for a list (late_inputs.h), by one copy.
template <size_t From, size_t To, class P>
inline uint8_t* put_part(uint8_t* out, const P& part) {
  store_runs::copy_part<From, To>(out, part);
  return out + (To - From);
}
template <size_t From, size_t To, class P>
inline ByteCount put_part(ByteCount out, const P&) {
  return {out.n + (To - From)};
}

// The bits `mask` of a signal as its reader uses them, after the mask itself (a reader that uses
// other bits at the end of the pass compares unequal).
template <class Out, class T, class M>
inline Out put_bits(Out out, const T& v, M mask) {
  const T m = static_cast<T>(mask);
  return put(put(out, m), static_cast<T>(v & m));
}

// Whether `n` bytes at `a` and `b` are equal. A list of up to 32 bytes is compared by overlapping
// words in line (its length is a constant where the list is gathered, so the words unroll); a longer
// one by libc's `memcmp`. The same bytes are compared either way.
inline bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
  const auto diff = [a, b](size_t at, auto word) {
    decltype(word) x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return static_cast<uint64_t>(x ^ y);
  };
  if (n > 32) return std::memcmp(a, b, n) == 0;
  if (n >= 8) {
    uint64_t d = diff(n - 8, uint64_t{});
    for (size_t k = 0; k + 8 < n; k += 8) d |= diff(k, uint64_t{});
    return d == 0;
  }
  if (n >= 4) return (diff(0, uint32_t{}) | diff(n - 4, uint32_t{})) == 0;
  if (n >= 2) return (diff(0, uint16_t{}) | diff(n - 2, uint16_t{})) == 0;
  return n == 0 || a[0] == b[0];
}

}  // namespace

// Read at the start of the pass (the clock nets, the reset controller, the pre-decode and the
// sequencing of the core, the pads, the I/O bus and the interrupt vector) and written by a later
// step of the pass. Most of them lie side by side in the store's LateInputs (late_inputs.h) and are
// taken as one run; a signal of a module whose fields a rest test compares as a whole stays with its
// module, in a run there. Among them: the clock prescaler's write enable (the change enable reads it
// before the write side forms it); timer 2's update-busy outputs (the early read ports of 0xB6 and
// 0x43 read them before timer 2's events form them) and its asynchronous-mode permit (its own net
// compares it in a pass that leaves the rest group out); the SPI nets (the pads read the data output
// and the line's hold, the read port the shift strobe and the input latch; one interface's nets are
// read before the other's are formed); the two-wire interfaces' request that the wake-up logic reads
// and the nets formed late in the pass (the flag set's power-down term, the reset, the pin latches);
// the NVM operation sequencer's latches, request flags and next state, which the controller's steps
// before it read.
template <class Out>
Out Vsim_top::late_inputs_at_start(Out out) const {
  out = put_part<LateInputRuns::kStartFrom, LateInputRuns::kStartTo>(out, static_cast<const LateInputs&>(*this));
  out = put(out, ext_irq_req);  // with its module: the interrupts' gate compares the words around it
  for (const Port& p : port) {
    out = put_run(out, p.ovr2_dir, p.ovr2_en, p.ovr2_val, p.ovr2_val_en);
    out = put(out, p.pins);
  }
  for (const Timer16& t : tim16) out = put_run(out, t.foc_a, t.foc_b);
  out = put(out, tim_run_en);
  out = put_run(out, io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy, io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy,
                io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy, io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy,
                io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy, io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy, tim2_async,
                tim2_async_permit, tim2_irq_a, tim2_irq_b, tim2_irq_ovf, tim2_sync_run);
  out = put_run(out, wdt_presc_count, wdt_clk_stopped, wdt_ctrl, wdt_irq_req);
  out = put_run(out, xosc_fail_flag, xosc_switch_delay, xosc_mon_active);
  for (unsigned k = 0; k < kConfig.usart_ports; ++k) {
    const Usart& u = usart[k];
    out = put_run(out, u.clkpin_in, u.pin_ff, u.rx_pin_in, u.rx_sample, u.rx_shift, u.rxc_irq, u.start_detect_en,
                  u.tx_busy, u.txd_bit);
  }
  for (unsigned k = 0; k < kConfig.spi_ports; ++k) {
    const Spi& s = spi[k];
    out = put_run(out, s.in_bit, s.mosi_hold, s.out_gate, s.out_phase, s.sck_line, s.sck_pin, s.sdo, s.shift_now);
  }
  for (unsigned k = 0; k < kConfig.twi_ports; ++k) {
    const I2c& w = i2c[k];
    out = put_run(out, w.irq, w.pd_int_now, w.rst, w.scl_s, w.sda_s);
  }
  out = put(out, nvm_reset);
  return put(out, sys_reset);
}

// Read by the views of start-up delay counter A after its stage 0 (a clocked step) took its edge.
template <class Out>
Out Vsim_top::late_inputs_at_memory_path(Out out) const {
  out = put(out, reset_delay_a);
  return put(out, reset_delay_a_ff);
}

// Read by the pads after the port pins' clear (a clocked step).
template <class Out>
Out Vsim_top::late_inputs_at_pads(Out out) const {
  for (const Port& p : port) out = put(out, p.pins);
  return out;
}

// Read at the start of the reset controller's block: by the core's pre-decode, the bits of the control word and of the
// sequencing flags that it keeps from their previous value in this cycle (the sequencing flags' bits
// 0 and 1, which the core's sequencing writes later in the pass, it carries through unused).
template <class Out>
Out Vsim_top::late_inputs_at_predecode(Out out) const {
  out = put_bits(out, core_ctrl_vec, predecode_kept_ctrl_bits());
  out = put_bits(out, core_seq_flags, predecode_kept_seq_bits());
  // The NVM start-up nets' time nets read the array operations' busy flags and the idle flag after
  // the end phases and before the start phases of the same pass.
  out = put_run(out, nvm_busy_alt, nvm_busy_chip_erase);
  out = put_run(out, nvm_busy_eeprom, nvm_busy_erase, nvm_busy_fuse, nvm_busy_page);
  return put(out, nvm_idle);
}

// Read at the start of the sixth block: by the fuse latches after the fuse option outputs (a
// clocked step), and by the core's sequencing, which uses the pre-decode's bits 2 and 3 of the
// sequencing flags and writes the others.
template <class Out>
Out Vsim_top::late_inputs_at_fuse_latches(Out out) const {
  out = put(out, fuse_high_latch);
  return put_bits(out, core_seq_flags, 0xC);
}

// Written by the reset controller and the NVM start-up sequence, overwritten by later clocked steps
// (start-up delay counter B's stages, the time-out flags' commit).
template <class Out>
Out Vsim_top::combinational_after_reset_control(Out out) const {
  out = put(out, nvm_idle);  // preset at power-on, set again by an operation's end phase
  out = put(out, nvm_tmo_flags);
  return put(out, reset_delay_b);
}

// Written by the views of start-up delay counter A, overwritten by its later stages.
template <class Out>
Out Vsim_top::combinational_after_memory_path(Out out) const { return put(out, reset_delay_a); }

// The list taken at one repeat point.
template <class Out>
Out Vsim_top::repeat_list(RepeatPoint at, Out out) const {
  switch (at) {
    case kRepeatAtStart: return late_inputs_at_start(out);
    case kRepeatAtPredecode: return late_inputs_at_predecode(out);
    case kRepeatAtMemoryPath: return late_inputs_at_memory_path(out);
    case kRepeatAtPads: return late_inputs_at_pads(out);
    case kRepeatAtFuseLatches: return late_inputs_at_fuse_latches(out);
    case kRepeatAfterResetControl: return combinational_after_reset_control(out);
    case kRepeatAfterMemoryPath: return combinational_after_memory_path(out);
    default: return out;
  }
}

// Every list is written straight into its snapshot (and into a buffer of the same capacity for the
// compare), with no bound check on the hot path: the lists' lengths are fixed by the build, so they
// are checked here once, when the model is made, and a build whose lists outgrew the snapshot stops
// before it could run a pass.
size_t Vsim_top::longestRepeatList() const {
  size_t longest = 0;
  for (unsigned at = 0; at < kRepeatPoints; ++at)
    longest = std::max(longest, repeat_list(static_cast<RepeatPoint>(at), ByteCount{0}).n);
  return longest;
}

void Vsim_top::checkRepeatCapacity(size_t capacity) const {
  const size_t longest = longestRepeatList();
  if (longest > capacity) {
    std::fprintf(stderr, "kelto_b: a repeat list of %zu bytes outgrew its %zu-byte snapshot\n", longest, capacity);
    std::abort();
  }
}

void Vsim_top::takeRepeatInputs(RepeatPoint at) {
  RepeatSnapshot& s = m_repeat.at[at];
  if (at == kRepeatAtStart && m_repeat.carried) {
    // The store has not moved since the last pass's repeat test gathered this list at its end, and
    // the test left what it gathered in this snapshot.
    m_repeat.carried = false;
    return;
  }
  s.size = static_cast<uint16_t>(repeat_list(at, s.bytes) - s.bytes);
}

// True when the pass just ended made every repeat input equal to the value its readers saw (or the
// combinational step gave it).
// The start list is gathered and left in the start snapshot (where it differs, it is copied there):
// it is what the next pass would gather at its start, unless something writes the store before it.
// Each later list is gathered and compared with its snapshot where its length is known to the
// compiler, so that the short ones are compared in line (by words, not by a call of libc).
bool Vsim_top::repeat_inputs_unchanged() {
  static_assert(kRepeatAtStart == 0 && kRepeatAfterMemoryPath + 1 == kRepeatPoints,
                "the start list is gathered first, and each later point is compared below");
  RepeatSnapshot& gathered = m_repeat.end_of_pass;
  RepeatSnapshot& start = m_repeat.at[kRepeatAtStart];
  const size_t size = static_cast<size_t>(late_inputs_at_start(gathered.bytes) - gathered.bytes);
  m_repeat.carried = true;
  if (VL_UNLIKELY(m_startListDropped >= 0)) gathered.bytes[m_startListDropped] = start.bytes[m_startListDropped];
  if (size != start.size || std::memcmp(gathered.bytes, start.bytes, size) != 0) {
    std::memcpy(start.bytes, gathered.bytes, size);
    start.size = static_cast<uint16_t>(size);
    return false;
  }
  uint8_t now[RepeatSnapshot::kCapacity];
  const auto same = [this, &now](RepeatPoint at, const uint8_t* end) {
    const RepeatSnapshot& s = m_repeat.at[at];
    const size_t n = static_cast<size_t>(end - now);
    return n == s.size && same_bytes(now, s.bytes, n);
  };
  return same(kRepeatAtPredecode, late_inputs_at_predecode(now)) &&
         same(kRepeatAtMemoryPath, late_inputs_at_memory_path(now)) &&
         same(kRepeatAtPads, late_inputs_at_pads(now)) &&
         same(kRepeatAtFuseLatches, late_inputs_at_fuse_latches(now)) &&
         same(kRepeatAfterResetControl, combinational_after_reset_control(now)) &&
         same(kRepeatAfterMemoryPath, combinational_after_memory_path(now));
}

}  // namespace kelto_b
