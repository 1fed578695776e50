// The evaluation schedule: one evaluation pass, which tests the clock and reset nets of the design
// for edges, runs the clocked blocks whose edge came and the combinational blocks in one fixed
// order, and ends by recording every watched net for the edge tests of the next pass. The change
// test and the end-of-pass copies are in schedule_history.cpp.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "chip_common/byte_offset.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/model/run_bits.h"
#include "family_b/model/stage_chain_seams.h"
#include "family_b/model/store_runs.h"
#include "family_b/timers/timer_rest.h"
#include "family_b/twi/twi_nets.h"
#include "family_b/usart/usart_rest.h"

namespace kelto_b {
namespace {

// Edge terms on one-bit nets held in bytes: a net against its value at the end of the previous pass
// (a direct net) or a held copy against the previous value of that copy (a held net).
inline bool rise(uint8_t now, uint8_t before) { return (now & ~before & 1u) != 0; }
inline bool fall(uint8_t now, uint8_t before) { return (~now & before & 1u) != 0; }
// A rising edge on any stage of a ripple chain (every stage is its own clock net).
template <size_t N>
inline bool any_rise(const uint8_t (&now)[N], const uint8_t (&before)[N]) {
  uint8_t edges = 0;
  for (size_t i = 0; i < N; ++i) edges |= now[i] & ~before[i];
  return (edges & 1u) != 0;
}
inline bool changed(uint8_t now, uint8_t before) { return ((now ^ before) & 1u) != 0; }

// A rising edge on any stage clock of a ripple chain of 8 to 16 stages, by two overlapping words
// (bit 0 of each byte is a net). `first` masks the first word: all ones, or a test seam's mask that
// leaves the first stage out.
template <size_t N>
inline bool chain_rises(const uint8_t (&now)[N], const uint8_t (&before)[N], uint64_t first) {
  static_assert(N >= 8 && N <= 16, "two words cover the chain");
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, now, 8);
  std::memcpy(&a1, now + N - 8, 8);
  std::memcpy(&b0, before, 8);
  std::memcpy(&b1, before + N - 8, 8);
  return (((a0 & ~b0 & first) | (a1 & ~b1)) & 0x0101010101010101u) != 0;
}

// Rise and fall bits of a run of N one-bit nets held in bytes against their previous values: bit k
// of the map for byte k of the run, formed 16 bytes at a time. The run's bytes and its previous
// values must be readable up to the next multiple of 16.
template <size_t N>
class RunEdges {
 public:
  static constexpr size_t kChunks = (N + 15) / 16;
  static constexpr size_t kReadBytes = 16 * kChunks;

  RunEdges(const uint8_t* now, const uint8_t* before) {
    for (size_t w = 0; w < kWords; ++w) rise_[w] = fall_[w] = 0;
    for (size_t c = 0; c < kChunks; ++c) {
#if defined(__SSE2__)
      // Bit 0 of each byte to its bit 7 (a 16-bit shift carries no other bit there), then one bit
      // per byte.
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + 16 * c));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + 16 * c));
      const uint64_t r = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(_mm_andnot_si128(b, a), 7)));
      const uint64_t f = static_cast<uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(_mm_andnot_si128(a, b), 7)));
#else
      uint64_t r = 0, f = 0;
      for (unsigned k = 0; k < 16; ++k) {
        r |= static_cast<uint64_t>(now[16 * c + k] & ~before[16 * c + k] & 1u) << k;
        f |= static_cast<uint64_t>(~now[16 * c + k] & before[16 * c + k] & 1u) << k;
      }
#endif
      rise_[c / 4] |= r << (16 * (c % 4));
      fall_[c / 4] |= f << (16 * (c % 4));
    }
    // The bytes read past the run are other nets: their bits are cleared.
    if constexpr (N % 64 != 0) {
      rise_[kWords - 1] &= (uint64_t{1} << (N % 64)) - 1;
      fall_[kWords - 1] &= (uint64_t{1} << (N % 64)) - 1;
    }
  }
  // From the map of the run's nets as they are (run_bits.h, formed where they were written) and their
  // previous values' bytes: the same bits by the map's words.
  RunEdges(const uint64_t (&now)[run_bits::kWords<N>], const uint8_t* before) {
    static_assert(run_bits::kWords<N> == kWords, "one map word for each word of the edge bits");
    uint64_t was[kWords];
    run_bits::form<N>(before, was);
    for (size_t w = 0; w < kWords; ++w) {
      rise_[w] = now[w] & ~was[w];
      fall_[w] = was[w] & ~now[w];
    }
  }
  bool rises(size_t k) const { return (rise_[k / 64] >> (k % 64) & 1u) != 0; }
  bool falls(size_t k) const { return (fall_[k / 64] >> (k % 64) & 1u) != 0; }
  bool operator==(const RunEdges& o) const {
    for (size_t w = 0; w < kWords; ++w)
      if (rise_[w] != o.rise_[w] || fall_[w] != o.fall_[w]) return false;
    return true;
  }
  // A rise on any of the n nets from k on: one masked test per word of the map (with k and n known
  // when compiling, the masks are constants and a word outside the span drops out).
  bool rises_in(size_t k, size_t n) const {
    uint64_t any = 0;
    for (size_t w = 0; w < kWords; ++w) any |= rise_[w] & span_mask(w, k, n);
    return any != 0;
  }
  // A rise on any net of the run but net k.
  bool rises_but(size_t k) const {
    uint64_t any = 0;
    for (size_t w = 0; w < kWords; ++w) any |= rise_[w] & ~(w == k / 64 ? uint64_t{1} << (k % 64) : uint64_t{0});
    return any != 0;
  }

 private:
  static constexpr size_t kWords = (kChunks + 3) / 4;
  // The bits of nets [k, k + n) in word w of the map.
  static constexpr uint64_t span_mask(size_t w, size_t k, size_t n) {
    const size_t lo = k > 64 * w ? k : 64 * w;
    const size_t hi = k + n < 64 * (w + 1) ? k + n : 64 * (w + 1);
    if (lo >= hi) return 0;
    const uint64_t bits = hi - lo == 64 ? ~uint64_t{0} : (uint64_t{1} << (hi - lo)) - 1;
    return bits << (lo - 64 * w);
  }
  uint64_t rise_[kWords], fall_[kWords];
};

// Checking mode: a step of a ripple chain's group whose guard held where the chain's test found no
// edge (outside the checking mode such a group is not entered).
void chainTestWrong(Vsim_top::RepeatCheck* check) {
  if (check == nullptr) return;
  ++check->edges_wrong;
  if (check->on_wrong != nullptr) check->on_wrong("a ripple chain's stage step had an edge its chain's test did not find");
}

// The same for the steps behind one test of a word of direct nets (the NVM strobes, the external
// interrupts' pins).
void wordTestWrong(Vsim_top::RepeatCheck* check) {
  if (check == nullptr) return;
  ++check->edges_wrong;
  if (check->on_wrong != nullptr) check->on_wrong("a step had an edge its word's test did not find");
}

// Whether any of the one-bit nets that `mask` selects in the 8 bytes at `now` (bit 0 of each of
// their bytes) differs from its previous value in the 8 bytes at `before`.
inline bool word_moved(const uint8_t& now, const uint8_t& before, uint64_t mask) {
  uint64_t a, b;
  std::memcpy(&a, &now, sizeof a);
  std::memcpy(&b, &before, sizeof b);
  return ((a ^ b) & mask) != 0;
}

constexpr size_t kClockControllerNets = sizeof(ClockControllerNets);
inline const uint8_t* clockNetBytes(const ClockControllerNets& nets) { return reinterpret_cast<const uint8_t*>(&nets); }
// The place of a net in the clock controller's run (outside it for another net of the model).
inline std::ptrdiff_t clockNetIndex(const Vsim_top& m, const uint8_t& net) {
  return chip::offset_in(net, &m) - chip::offset_in(*clockNetBytes(m), &m);
}
inline bool inClockNets(std::ptrdiff_t k) { return k >= 0 && k < static_cast<std::ptrdiff_t>(kClockControllerNets); }
// Bit 0 of `net`'s byte in the word of direct nets that starts at `first` (m's fields): a constant
// where it is inlined. A net outside the word, or a word that reads past the direct nets, stops the
// model (the check folds away as the layout stands: edge_history.h).
inline uint64_t in_word(const Vsim_top& m, const uint8_t& first, const uint8_t& net) {
  const std::ptrdiff_t k = chip::offset_in(net, &m) - chip::offset_in(first, &m);
  const std::ptrdiff_t end = chip::offset_in(first, &m) + 8 - chip::offset_in(*clockNetBytes(m), &m);
  if (k < 0 || k >= 8 || end > static_cast<std::ptrdiff_t>(sizeof(DirectNets))) std::abort();
  return uint64_t{1} << (8 * k);
}

using ClockControllerEdges = RunEdges<kClockControllerNets>;
static_assert(sizeof(DirectNets) >= ClockControllerEdges::kReadBytes,
              "the clock controller's edge bits read within the direct nets and their previous values");

// Whether a pass begun in the falling-edge instance must go on in the full one: a net of the clock
// controller's run rose. The test seam leaves the core's clock out of the test; the checking mode
// tests every net, counts a rise the seam's test missed and goes on in the full instance.
bool fallPassRose(const ClockControllerEdges& edges, int dropped, Vsim_top::RepeatCheck* check) {
  const bool rose = edges.rises_in(0, kClockControllerNets);
  if (VL_LIKELY(dropped != chain_seams::kFallTestDropsCoreClock)) return rose;
  const bool seen = edges.rises_but(offsetof(ClockControllerNets, clk_cpu));
  if (rose && !seen && check != nullptr) {
    ++check->edges_wrong;
    if (check->on_wrong != nullptr) check->on_wrong("a clock net rose in a pass the falling-edge instance ran");
    return true;
  }
  return seen;
}

}  // namespace

// One pass. A direct net is tested with its value when its step is reached, so a step sees what an
// earlier step of the same pass wrote. A held net is tested through its held copy, which only the
// end of a pass updates: its edge is seen in the pass after the one in which it changed, and its
// terms keep one value for the whole pass, so they are taken once here.
//
// The pass tests for an attached probe once: the deliverables never attach one, and a test before
// every step would keep the compiler from carrying values from one step into the next.
//
// A held net has an edge only where its held copy differs from the copy's previous value, and both
// change only at the end of a pass: when no held copy moved (most passes), the instance without held
// edges runs, in which every held term is false and the guards test their direct nets alone. Whether
// one moved is what the last pass's end found (m_heldCopiesMoved), not a compare of the copies.
//
// While the rest group stands (schedule_rest.cpp) and the two-wire lines stand, a pass without held
// edges runs the instance that leaves the group's steps out; a held edge runs the full instance. Every pass ends with the rest
// gate's wake test. A pass without held edges after one that left the main clock high first runs
// the falling-edge instance (eval_pass_on_clock).
void Vsim_top::_eval(Syms* symsp) {
  if (VL_UNLIKELY(m_passProbe != nullptr)) {
    // A probe that keeps the rest instances logs the instance the pass would run (with the first
    // group awake and the monitors resting, the full one); one that keeps the falling-edge instance
    // runs it (with held edges live) after a pass that left the main clock high.
    const bool held_edges = heldCopiesMoved();
    const bool rest = m_passProbe->keep_rest && restPassNext() && !held_edges;
    const bool monitors = m_passProbe->keep_rest && m_rest.monitors_resting && !held_edges;
    m_units.pass = 0;  // a probed pass runs every unit's steps
    if (rest && monitors)
      eval_pass<true, false, true, true>(symsp);
    else if (rest)
      eval_pass<true, false, true>(symsp);
    else if (!(m_passProbe->keep_fall && (prev.clk_main & 1u) != 0))
      eval_pass<true, true>(symsp);
    else if (!eval_pass<true, true, false, false, true>(symsp))
      eval_pass<true, true>(symsp, true);
    restAfterPass(rest);
    monitorsAfterPass(rest && monitors);
    unitsAfterPass(rest);
  } else if (m_heldCopiesMoved != 0) {
    m_units.pass = 0;
    eval_pass<false, true>(symsp);
    restAfterPass(false);
    monitorsAfterPass(false);
    unitsAfterPass(false);
  } else {
    const bool rest = restPassNext(), monitors = m_rest.monitors_resting;
    unitsBeforePass();
    if (VL_UNLIKELY(m_repeatCheck != nullptr) && (rest || monitors || m_units.pass != 0))
      restCheckedPass(symsp, rest, monitors);
    else if (rest && monitors)
      eval_pass_on_clock<true, true>(symsp);
    else if (rest)
      eval_pass_on_clock<true, false>(symsp);
    else if (monitors)
      eval_pass_on_units<true>(symsp);
    else
      eval_pass_on_units<false>(symsp);
    restAfterPass(rest);
    monitorsAfterPass(monitors);
    unitsAfterPass(rest);
  }
}

// The main clock follows the clock source through the system clock and the prescaler, and the module
// clocks of the clock controller's run rise with it: in the idle loop each pass is an edge of the
// main clock, and in the one after a pass that left it high no net of the run rises (outside the
// start-up). That pass runs the falling-edge instance, in which a rising term of a net of the run is a
// constant false, so the guards of the steps on the rising edges drop out when compiled. The
// instance tests, once the clock controller has formed the run's edge bits, that none rose; where
// one did it stops there and the pass goes on in the full instance, which takes the start list as
// gathered and leaves the clock controller out (it ran on the same store).
template <bool kRest, bool kMonitorsRest, bool kUnitsRest>
void Vsim_top::eval_pass_on_clock(Syms* symsp) {
  if ((prev.clk_main & 1u) == 0) {
    eval_pass<false, false, kRest, kMonitorsRest, false, kUnitsRest>(symsp);
  } else if (!eval_pass<false, false, kRest, kMonitorsRest, true, kUnitsRest>(symsp)) {
    m_repeat.carried = true;  // the start snapshot holds the list as the pass began
    eval_pass<false, false, kRest, kMonitorsRest, false, kUnitsRest>(symsp, true);
  }
}

// A pass without held edges outside the rest group's instance. Where it leaves every unit of the
// build out (each rests on its own: the idle loop with the peripherals off but clocked), the instance
// for that case has each unit's awake term as a constant false, so the guards of the units' steps
// (some hundred of them, each a test of its unit's bit) drop out when compiled; the NVM controller's
// wake at its clock's edges stays a test in the pass. The instance is the one the pass would run
// with these bits of m_units.pass, which nothing in a pass writes.
template <bool kMonitorsRest>
void Vsim_top::eval_pass_on_units(Syms* symsp) {
  if (m_units.pass == kBuildUnits)
    eval_pass_on_clock<false, kMonitorsRest, true>(symsp);
  else
    eval_pass_on_clock<false, kMonitorsRest>(symsp);
}

// Whether any held copy differs from its previous value, by 16-byte chunks over the two copies.
bool Vsim_top::heldCopiesMoved() const {
  const auto* now = reinterpret_cast<const uint8_t*>(static_cast<const HeldNetCopies*>(&held));
  const auto* before = reinterpret_cast<const uint8_t*>(static_cast<const HeldNetCopies*>(&prev));
  return store_runs::bytes_differ<sizeof(HeldNetCopies)>(now, before);
}

template <bool kProbed, bool kHeldEdges, bool kRest, bool kMonitorsRest, bool kFallPass, bool kUnitsRest>
bool Vsim_top::eval_pass(Syms* symsp, bool resumed) {
  // The rest group's steps (serial ports, SPI units, timers 0 to 4, the two-wire interfaces) are left
  // out of the instance for passes in which the group stands; its nets at a combinational block's start
  // or end are called here, next to the block, and left out on kRest (in a block's middle, on
  // m_rest.pass). The watchdog's and the crystal monitor's steps are left out of the instance for
  // passes in which they stand (kMonitorsRest), their nets likewise (m_rest.monitors_pass).
  constexpr bool kAwake = !kRest;
  constexpr bool kMonitorsAwake = !kMonitorsRest;
  // Units resting with their module clocks running (unitsAfterPass, schedule_rest.cpp): their steps are
  // left out of a pass without held edges; in the instance for every unit resting, all of them.
  static_assert(!kUnitsRest || (!kProbed && !kHeldEdges && !kRest), "a plain pass without held edges");
  const unsigned units_out = kHeldEdges ? 0u : kUnitsRest ? unsigned{kBuildUnits} : unsigned{m_units.pass};
  const bool usart0_awake = kAwake && (units_out & 1u << kUnitUsart0) == 0;
  [[maybe_unused]] const bool usart1_awake = kAwake && (units_out & 1u << kUnitUsart1) == 0;
  [[maybe_unused]] const bool usart2_awake = kAwake && (units_out & 1u << kUnitUsart2) == 0;
  const bool usarts_awake = kAwake && (units_out & kUsartUnits) != kUsartUnits;
  const bool twi0_awake = kAwake && (units_out & 1u << kUnitTwi0) == 0;
  [[maybe_unused]] const bool twi1_awake = kAwake && (units_out & 1u << kUnitTwi1) == 0;
  const bool spi0_awake = kAwake && (units_out & 1u << kUnitSpi0) == 0;
  [[maybe_unused]] const bool spi1_awake = kAwake && (units_out & 1u << kUnitSpi1) == 0;
  // Timers 0 to 4, their prescaler and timer 2: their steps, and their nets on m_rest.timers_pass (or
  // on kTimersRest, below).
  const bool timers_awake = kAwake && (units_out & kTimerUnits) == 0;
  // The instances that leave the timers out whatever m_units says (the rest group's, every unit
  // resting, the timers' unit among them): the nets the pass calls next to the blocks take it as a
  // constant.
  constexpr bool kTimersRest = kRest || kUnitsRest;
  static_assert((kBuildUnits & kTimerUnits) != 0, "the timers are a unit of every build");
  // The ADC is not of the rest group: a pass that leaves the group out runs its steps unless it rests
  // as a unit.
  const bool adc_awake = (units_out & kAdcUnits) == 0;
  // The NVM controller's clocked steps (not of the rest group either): likewise, in every instance,
  // with the decodes of its own fields on its clock's rising edge (the option registers, the lock
  // code decode, the self-programming busy flag: their held edges still run them).
  // A moved input wakes it at the edge that would read it (nvmWokenAtRise, nvmWokenAtFall).
  bool nvm_awake = (units_out & kNvmUnits) == 0;
  // Without a probe the pass is one of the plain instances, which _eval runs only with none attached.
  m_plainPass = !kProbed && m_repeatCheck == nullptr;
  m_rest.pass = kRest;
  m_rest.timers_pass = !timers_awake;
  m_rest.monitors_pass = kMonitorsRest;
  // The probe's step log and its hold on the combinational blocks, as the members answer them (a
  // hook may take the probe away); without a probe every combinational block runs.
  const auto step = [this]([[maybe_unused]] PassStep s) {
    if constexpr (kProbed) Vsim_top::step(s);
  };
  const auto combinational = [this]() {
    if constexpr (kProbed)
      return Vsim_top::combinational();
    else
      return true;
  };
  // The inputs of the repeat test, where their readers read them (without a probe only).
  const auto repeat_inputs = [this]([[maybe_unused]] RepeatPoint at) {
    if constexpr (!kProbed) takeRepeatInputs(at);
  };
  if constexpr (kProbed) m_repeat.carried = false;  // this pass writes the store and gathers nothing
  repeat_inputs(kRepeatAtStart);
  // Edge terms of the held nets: all false in the instance for passes in which no held copy moved.
  const auto rise_h = [](uint8_t now, uint8_t before) { return kHeldEdges && rise(now, before); };
  const auto fall_h = [](uint8_t now, uint8_t before) { return kHeldEdges && fall(now, before); };
  const bool fall_held_nvm_ctl_reset_b = fall_h(held.nvm_stamp_trig, prev.nvm_stamp_trig);
  const bool fall_held_ptc_acq_reset_n = fall_h(held.ptc_acq_reset_n, prev.ptc_acq_reset_n);
  const bool fall_held_ptc_sync_reset_n = fall_h(held.ptc_sync_reset_n, prev.ptc_sync_reset_n);
  const bool fall_held_ptc_wcomp_reset_n = fall_h(held.ptc_wcomp_reset_n, prev.ptc_wcomp_reset_n);
  const bool rise_held_aux_count11_reset = rise_h(held.aux_count11_reset, prev.aux_count11_reset);
  const bool rise_held_clk_ctrl_reset = rise_h(held.clk_ctrl_reset, prev.clk_ctrl_reset);
  const bool rise_held_clk_div_hold = rise_h(held.clk_div_hold, prev.clk_div_hold);
  const bool rise_held_clk_presc_rst = rise_h(held.clk_presc_rst, prev.clk_presc_rst);
  const bool rise_held_ext_irq0_clear = rise_h(held.ext_irq0_clear, prev.ext_irq0_clear);
  const bool rise_held_ext_irq1_clear = rise_h(held.ext_irq1_clear, prev.ext_irq1_clear);
  const bool rise_held_ext_irq2_clear = rise_h(held.ext_irq2_clear, prev.ext_irq2_clear);
  const bool rise_held_i2c0_pd_ctrl_reset = rise_h(held.i2c0_pd_ctrl_reset, prev.i2c0_pd_ctrl_reset);
  const bool rise_held_i2c0_pd_gclk_a = rise_h(held.i2c0_pd_gclk_a, prev.i2c0_pd_gclk_a);
  const bool rise_held_i2c0_pd_gclk_b = rise_h(held.i2c0_pd_gclk_b, prev.i2c0_pd_gclk_b);
  const bool rise_held_i2c0_pd_reset = rise_h(held.i2c0_pd_reset, prev.i2c0_pd_reset);
  const bool rise_held_i2c1_pd_ctrl_reset = rise_h(held.i2c1_pd_ctrl_reset, prev.i2c1_pd_ctrl_reset);
  const bool rise_held_i2c1_pd_gclk_a = rise_h(held.i2c1_pd_gclk_a, prev.i2c1_pd_gclk_a);
  const bool rise_held_i2c1_pd_gclk_b = rise_h(held.i2c1_pd_gclk_b, prev.i2c1_pd_gclk_b);
  const bool rise_held_i2c1_pd_reset = rise_h(held.i2c1_pd_reset, prev.i2c1_pd_reset);
  const bool rise_held_io_i2c0_i2int_set_pd =
      rise_h(held.i2c0_i2int_set_pd, prev.i2c0_i2int_set_pd);
  const bool rise_held_io_i2c1_i2int_set_pd =
      rise_h(held.i2c1_i2int_set_pd, prev.i2c1_i2int_set_pd);
  const bool rise_held_ioscctrl_i_xosc_monitor_reset_xosc_sync =
      rise_h(held.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync,
           prev.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync);
  const bool rise_held_moncom_reset = rise_h(held.moncom_reset, prev.moncom_reset);
  const bool rise_held_nvm_ctl_reset_a = rise_h(held.rst_req_por, prev.rst_req_por);
  const bool rise_held_nvm_ctl_reset_b = rise_h(held.nvm_stamp_trig, prev.nvm_stamp_trig);
  const bool rise_held_nvm_ctl_reset_c = rise_h(held.nvm_ctl_reset_c, prev.nvm_ctl_reset_c);
  const bool rise_held_nvm_ctl_reset_d = rise_h(held.nvm_ctl_reset_d, prev.nvm_ctl_reset_d);
  const bool rise_held_nvm_ctl_reset_e = rise_h(held.nvm_ctl_reset_e, prev.nvm_ctl_reset_e);
  const bool rise_held_nvm_dec_reset = rise_h(held.nvm_dec_reset, prev.nvm_dec_reset);
  const bool rise_held_nvm_flag_reset = rise_h(held.wake_event, prev.wake_event);
  const bool rise_held_nvm_op_time0 = rise_h(held.nvm_op_time0, prev.nvm_op_time0);
  const bool rise_held_nvm_op_time1 = rise_h(held.nvm_op_time1, prev.nvm_op_time1);
  const bool rise_held_nvm_op_time2 = rise_h(held.nvm_op_time2, prev.nvm_op_time2);
  const bool rise_held_nvm_op_time3 = rise_h(held.nvm_op_time3, prev.nvm_op_time3);
  const bool rise_held_nvm_op_time4 = rise_h(held.nvm_op_time4, prev.nvm_op_time4);
  const bool rise_held_nvm_op_time5 = rise_h(held.nvm_op_time5, prev.nvm_op_time5);
  const bool rise_held_nvm_reset = rise_h(held.nvm_reset, prev.nvm_reset);
  const bool fall_held_nvm_reset = fall_h(held.nvm_reset, prev.nvm_reset);
  const bool rise_held_presc_reset = rise_h(held.presc_reset, prev.presc_reset);
  const bool rise_held_ptc_sync_clk = rise_h(held.ptc_sync_clk, prev.ptc_sync_clk);
  const bool rise_held_reset_delay_a_clr = rise_h(held.reset_delay_a_clr, prev.reset_delay_a_clr);
  const bool rise_held_reset_delay_b_reset =
      rise_h(held.reset_delay_b_reset, prev.reset_delay_b_reset);
  const bool rise_held_reset_req_latch = rise_h(held.reset_req_latch, prev.reset_req_latch);
  const bool rise_held_rst_chain_a = rise_h(held.rst_chain_a, prev.rst_chain_a);
  const bool rise_held_rst_chain_b = rise_h(held.rst_chain_b, prev.rst_chain_b);
  const bool rise_held_rst_chain_c = rise_h(held.rst_chain_c, prev.rst_chain_c);
  const bool rise_held_rst_chain_d = rise_h(held.rst_chain_d, prev.rst_chain_d);
  const bool rise_held_rst_chain_e = rise_h(held.rst_chain_e, prev.rst_chain_e);
  const bool rise_held_sertest_reset = rise_h(held.sertest_reset, prev.sertest_reset);
  const bool rise_held_spi0_count_reset = rise_h(held.spi0_count_reset, prev.spi0_count_reset);
  const bool rise_held_spi0_prog_reset = rise_h(held.spi0_prog_reset, prev.spi0_prog_reset);
  const bool rise_held_spi1_count_reset = rise_h(held.spi1_count_reset, prev.spi1_count_reset);
  const bool rise_held_spm_reset_a = rise_h(held.spm_reset_a, prev.spm_reset_a);
  const bool rise_held_spm_reset_b = rise_h(held.spm_reset_b, prev.spm_reset_b);
  const bool rise_held_spm_reset_c = rise_h(held.spm_reset_c, prev.spm_reset_c);
  const bool rise_held_sys_reset = rise_h(held.sys_reset, prev.sys_reset);
  const bool rise_held_tc_reset = rise_h(held.tc_reset, prev.tc_reset);
  const bool rise_held_tim2_irq_req = rise_h(held.tim2_irq_req, prev.tim2_irq_req);
  const bool rise_held_tim2_sync_clr = rise_h(held.tim2_sync_clr, prev.tim2_sync_clr);
  const bool rise_held_twi0_int_set = rise_h(held.i2c0_int_set, prev.i2c0_int_set);
  const bool rise_held_twi1_int_set = rise_h(held.i2c1_int_set, prev.i2c1_int_set);
  const bool rise_held_usart0_pin_ff_clr = rise_h(held.usart0_pin_ff_clr, prev.usart0_pin_ff_clr);
  const bool rise_held_usart0_flag_reset = rise_h(held.usart0_flag_reset, prev.usart0_flag_reset);
  const bool rise_held_usart1_pin_ff_clr = rise_h(held.usart1_pin_ff_clr, prev.usart1_pin_ff_clr);
  const bool rise_held_usart1_flag_reset = rise_h(held.usart1_flag_reset, prev.usart1_flag_reset);
  const bool rise_held_usart2_pin_ff_clr = rise_h(held.usart2_pin_ff_clr, prev.usart2_pin_ff_clr);
  const bool rise_held_usart2_flag_reset = rise_h(held.usart2_flag_reset, prev.usart2_flag_reset);
  const bool rise_held_wdt_clr_b = rise_h(held.wdt_clr_b, prev.wdt_clr_b);
  const bool rise_held_xosc_mon_count_reset =
      rise_h(held.xosc_mon_count_reset, prev.xosc_mon_count_reset);
  const bool rise_held_xosc_mon_preset = rise_h(held.xosc_mon_preset, prev.xosc_mon_preset);
  const bool rise_held_xosc_mon_reset = rise_h(held.xosc_mon_reset, prev.xosc_mon_reset);

  if (rise_held_clk_ctrl_reset) {
    step(PassStep::kClkCtrlFlagClear);
    clk_ctrl_flag = 0;
  }
  step(PassStep::kClockController);
  if (combinational() && !resumed) _combo__TOP__4(symsp);
  // The clock controller is the only writer of its nets (ClockControllerNets) and no step before it
  // tests one: their edges, formed once here as a bitmap, are what a test at each step would find.
  // From here on the edge terms of those nets test their bit; other nets are compared as before.
  // In the falling-edge instance no net of the run rises (tested here; else the pass goes on in the
  // full instance), and the rising terms of the run's nets are constant false. The nets' side is the
  // map the clock controller left (a probed pass, which a probe may keep from running it, reads the
  // nets); the checking mode forms the bits again from the nets at the end of the pass.
  const ClockControllerEdges clock_edges = [this] {
    if constexpr (kProbed)
      return ClockControllerEdges(clockNetBytes(*this), clockNetBytes(prev));
    else
      return ClockControllerEdges(m_clockNetBits, clockNetBytes(prev));
  }();
  if constexpr (kFallPass) {
    if (fallPassRose(clock_edges, m_markDropped, m_repeatCheck)) return false;
  }
  const auto rise = [this, &clock_edges](const uint8_t& now, const uint8_t& before) {
    const std::ptrdiff_t k = clockNetIndex(*this, now);
    return inClockNets(k) ? !kFallPass && clock_edges.rises(static_cast<size_t>(k)) : kelto_b::rise(now, before);
  };
  const auto fall = [this, &clock_edges](const uint8_t& now, const uint8_t& before) {
    const std::ptrdiff_t k = clockNetIndex(*this, now);
    return inClockNets(k) ? clock_edges.falls(static_cast<size_t>(k)) : kelto_b::fall(now, before);
  };
  const auto changed = [this, &clock_edges](const uint8_t& now, const uint8_t& before) {
    const std::ptrdiff_t k = clockNetIndex(*this, now);
    return inClockNets(k) ? (!kFallPass && clock_edges.rises(static_cast<size_t>(k))) || clock_edges.falls(static_cast<size_t>(k))
                          : kelto_b::changed(now, before);
  };
  // The tests of the ripple chains' stage clocks (the start-up delays' by bytes, the clock controller's
  // by their bits of the map), and a step guard within one of their groups (in the checking mode the
  // groups are entered whatever their test found). The test seam leaves each chain's first stage out.
  const bool chain_drops_first = VL_UNLIKELY(m_markDropped == chain_seams::kChainTestDropsFirstStage);
  const uint64_t chain_first = chain_drops_first ? ~uint64_t{0xFF} : ~uint64_t{0};
  const auto run_chain_rises = [this, &clock_edges, chain_drops_first](const auto& now) {
    const auto k = static_cast<size_t>(clockNetIndex(*this, now[0]));
    return !kFallPass &&
           (chain_drops_first ? clock_edges.rises_in(k + 1, sizeof now - 1) : clock_edges.rises_in(k, sizeof now));
  };
  const auto chain_step = [this](bool guard, bool chain_due) {
    if (VL_UNLIKELY(guard && !chain_due)) chainTestWrong(m_repeatCheck);
    return guard;
  };
  // The words' tests (the NVM strobes, the external interrupts' pins) and a step guard within one of
  // their groups, likewise. The test seam leaves each word's first net out.
  const bool words_drop_first = VL_UNLIKELY(m_markDropped == chain_seams::kWordTestsDropFirstNet);
  const auto word_due = [words_drop_first](const uint8_t& now, const uint8_t& before, uint64_t mask) {
    return word_moved(now, before, words_drop_first ? mask & ~uint64_t{0xFF} : mask);
  };
  const auto word_step = [this](bool guard, bool due) {
    if (VL_UNLIKELY(guard && !due)) wordTestWrong(m_repeatCheck);
    return guard;
  };
  const auto any_rise = [this, &clock_edges](const auto& now, const auto& before) {
    const std::ptrdiff_t k = clockNetIndex(*this, now[0]);
    return inClockNets(k) ? !kFallPass && clock_edges.rises_in(static_cast<size_t>(k), sizeof now)
                          : kelto_b::any_rise(now, before);
  };
  if (rise_held_nvm_ctl_reset_a || rise_held_nvm_ctl_reset_b) {
    step(PassStep::kNvmTmoFlagStage);
    nvm_tmo_flag_stage();
    advance(kMarkNvmNets);
  }
  if (twi0_awake && (rise(i2c[0].scl_pin, prev.i2c0_scl_pin) || rise_held_i2c0_pd_reset)) {
    step(PassStep::kTwi0PdBitCount);
    twi_pd_bit_count(i2c[0], 0);
  }
  if (twi0_awake && (fall(i2c[0].scl_pin, prev.i2c0_scl_pin) || rise_held_i2c0_pd_ctrl_reset)) {
    step(PassStep::kTwi0PdCtrlState);
    twi_pd_ctrl_state(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(i2c[1].scl_pin, prev.i2c1_scl_pin) || rise_held_i2c1_pd_reset)) {
      step(PassStep::kTwi1PdBitCount);
      twi_pd_bit_count(i2c[1], 1);
    }
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (fall(i2c[1].scl_pin, prev.i2c1_scl_pin) || rise_held_i2c1_pd_ctrl_reset)) {
      step(PassStep::kTwi1PdCtrlState);
      twi_pd_ctrl_state(i2c[1], 1);
    }
  }
  if (rise_held_ptc_sync_clk || fall_held_ptc_sync_reset_n) {
    step(PassStep::kPtcCtrlSync);
    ptc_ctrl_sync();
  }
  // End phases, in the order the operations end; the time net of an operation carries the number of
  // its strobe (0 page, 1 EEPROM, 2 erase, 3 alternate page, 4 fuse and lock bits, 5 chip erase).
  if (rise_held_nvm_op_time1) {
    step(PassStep::kNvmArrayOp0End);
    _sequent__TOP__15(symsp);
    advance(kMarkNvmNets);
  }
  if (rise_held_nvm_op_time3) {
    step(PassStep::kNvmArrayOp1End);
    _sequent__TOP__16(symsp);
    advance(kMarkNvmNets);
  }
  if (rise_held_nvm_op_time4) {
    step(PassStep::kNvmArrayOp2End);
    _sequent__TOP__17(symsp);
    advance(kMarkNvmNets);
    advance(kMarkFuseInputs);
  }
  if (rise_held_nvm_op_time0) {
    step(PassStep::kNvmArrayOp3End);
    _sequent__TOP__18(symsp);
    advance(kMarkNvmNets);
  }
  if (rise_held_nvm_op_time2) {
    step(PassStep::kNvmArrayOp4End);
    _sequent__TOP__19(symsp);
    advance(kMarkNvmNets);
  }
  if (rise_held_nvm_op_time5) {
    step(PassStep::kNvmArrayOp5End);
    _sequent__TOP__20(symsp);
    advance(kMarkNvmNets);
  }
  if (rise(clk_fast, prev.clk_fast)) {
    step(PassStep::kNvmTimeouts);
    nvm_timeouts();
  }
  if (kMonitorsAwake && (rise_held_xosc_mon_preset || rise(clk_xosc_mon, prev.clk_xosc_mon))) {
    step(PassStep::kXoscMonResetSync);
    xosc_mon_reset_sync();
  }
  if (kMonitorsAwake && (rise(clk_xosc_mon, prev.clk_xosc_mon) || rise_held_xosc_mon_reset)) {
    step(PassStep::kXoscMonitor);
    _sequent__TOP__23(symsp);
  }
  if (kMonitorsAwake && (rise(clk_xosc_mon, prev.clk_xosc_mon) || rise_held_xosc_mon_count_reset)) {
    step(PassStep::kXoscMonStartupCounter);
    xosc_mon_startup_counter();
  }
  if (rise(clk_slow, prev.clk_slow) || rise_held_sys_reset) {
    step(PassStep::kAuxCount15Update);
    aux_count15_update();
  }
  if (rise_held_nvm_reset || rise(clk_sys_src, prev.clk_sys_src)) {
    step(PassStep::kClkDivActiveUpdate);
    clk_div_active_update();
  }
  if (rise_held_clk_div_hold || rise(clk_sys_src, prev.clk_sys_src)) {
    step(PassStep::kClkDivTapUpdate);
    clk_div_tap_update();
  }
  if (rise(clk_div_out, prev.clk_div_out) || rise_held_nvm_reset) {
    step(PassStep::kClkCtrlSyncCUpdate);
    const auto was = clk_div_run;
    clk_ctrl_sync_c_update();
    if (clk_div_run != was) advance(kMarkClockInputs);
  }
  if (rise(clk_switch, prev.clk_switch) || rise_held_nvm_reset) {
    step(PassStep::kClkCtrlSyncAUpdate);
    const auto was = xosc_switch_delay;
    clk_ctrl_sync_a_update();
    if (xosc_switch_delay != was) advance(kMarkClockInputs);
  }
  if (rise(clk_sys, prev.clk_sys) || rise_held_sys_reset) {
    step(PassStep::kClkCtrlSyncBUpdate);
    const auto was = clk_run_sync;
    clk_ctrl_sync_b_update();
    if (clk_run_sync != was) advance(kMarkClockInputs);
  }
  if (rise(clk_sys, prev.clk_sys) || rise_held_nvm_reset) {
    step(PassStep::kClkCtrlSyncB2Update);
    const auto was = clk_main_run;
    clk_ctrl_sync_b2_update();
    if (clk_main_run != was) advance(kMarkClockInputs);
  }
  if (rise_held_sys_reset || rise(clk_ptc_acq, prev.clk_ptc_acq)) {
    step(PassStep::kPtcAcquisition);
    _sequent__TOP__50(symsp);
  }
  if (rise(clk_ptc_acq, prev.clk_ptc_acq) || fall_held_ptc_acq_reset_n) {
    step(PassStep::kPtcCompareStage);
    ptc_compare_stage();
  }
  if (kMonitorsAwake && (rise_held_xosc_mon_reset || rise(clk_main, prev.clk_main))) {
    step(PassStep::kXoscMonMainSync);
    xosc_mon_main_sync();
  }
  if (rise_held_nvm_reset || rise(clk_main, prev.clk_main)) {
    step(PassStep::kNvmBusyHold);
    const auto was = nvm_hold;
    nvm_busy_hold();
    if (nvm_hold != was) advance(kMarkClockInputs);
  }
  if (rise_held_reset_delay_b_reset || rise(clk_main, prev.clk_main)) {
    step(PassStep::kStartDoneUpdate);
    const auto was = start_done;
    start_done_update();
    if (start_done != was) {
      advance(kMarkClockInputs);
      advance(kMarkResetInputs);
    }
  }
  if (rise_held_reset_req_latch || rise(clk_main, prev.clk_main)) {
    step(PassStep::kNvmIdleDecode);
    nvm_idle_decode();
  }
  if (rise_held_nvm_dec_reset || rise(clk_main, prev.clk_main)) {
    step(PassStep::kNvmPagewriteDecodes);
    const auto was = nvm_pagewrite_b;
    nvm_pagewrite_decodes();
    if (nvm_pagewrite_b != was) {
      advance(kMarkClockInputs);
      advance(kMarkClockSelectInputs);
    }
  }
  if (rise(clk_main, prev.clk_main)) {
    step(PassStep::kPcRegister);
    pc_register();
  }
  if (rise_held_tc_reset || rise(clk_test_halt, prev.clk_test_halt)) {
    step(PassStep::kTcEnableFlag);
    tc_enable_flag();
  }
  if (rise(clk_test_halt, prev.clk_test_halt)) {
    step(PassStep::kTcStateCounter);
    tc_state_counter();
  }
  if (fall(clk_test_halt, prev.clk_test_halt)) {
    step(PassStep::kTcOutputLatches);
    tc_output_latches();
  }
  if (timers_awake && (rise(clk_tim_presc, prev.clk_tim_presc))) {
    step(PassStep::kTim2IntFlagsUpdate);
    if (!timers::timer2_flags_at_rest(*this)) tim2_int_flags_update();
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_clk_presc_rst) {
    step(PassStep::kClkPrescaleWrite);
    const uint8_t power_was = clk_presc_loaded;
    const unsigned select_was = clk_prescale_ps_wr | unsigned{clk_prescale_ps_prev} << 8;
    clk_prescale_write();
    if (clk_presc_loaded != power_was) advance(kMarkPowerInputs);
    if ((clk_prescale_ps_wr | unsigned{clk_prescale_ps_prev} << 8) != select_was) advance(kMarkClockSelectInputs);
  }
  if (fall(clk_presc, prev.clk_presc) || rise_held_clk_presc_rst) {
    step(PassStep::kClkPrescaleFallCopy);
    clk_prescale_fall_copy();
  }
  if (rise(clk_presc, prev.clk_presc)) {
    step(PassStep::kClkPrescaleChangeCount);
    clk_prescale_change_count();
  }
  if (rise_held_reset_req_latch || rise(clk_presc, prev.clk_presc)) {
    step(PassStep::kNvmCommandDecode);
    if constexpr (kConfig.has_misc_io_regs) misc_io_startup_load();
    const uint64_t reset_was = resetViewSleepDecodes();
    const uint64_t power_was = powerViewSleepState();
    const uint8_t select_was = nvm_in_prog;
    const uint8_t pc_step_was = seq_pc_step;
    nvm_command_decode();
    if (resetViewSleepDecodes() != reset_was) advance(kMarkResetInputs);
    if (powerViewSleepState() != power_was) advance(kMarkPowerInputs);
    if (nvm_in_prog != select_was) advance(kMarkClockSelectInputs);
    if (seq_pc_step != pc_step_was) advance(kMarkCoreDecode);  // the core's sequencing reads the step
  }
  if (rise_held_nvm_reset || rise(clk_presc, prev.clk_presc)) {
    step(PassStep::kNvmStateDecodes);
    const auto was = (nvm_q16 | nvm_q18 << 1);
    const uint8_t select_was = nvm_q20;
    nvm_state_decodes();
    if ((nvm_q16 | nvm_q18 << 1) != was) {
      advance(kMarkClockInputs);
      advance(kMarkResetInputs);
    }
    if (nvm_q20 != select_was) advance(kMarkClockSelectInputs);
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_nvm_flag_reset) {
    step(PassStep::kNvmStartedFlag);
    const uint8_t reset_was = nvm_started;
    nvm_started_flag();
    if (nvm_started != reset_was) advance(kMarkResetInputs);
  }
  if (adc_awake && (rise(clk_adc, prev.clk_adc))) {
    step(PassStep::kAdcInterface);
    const uint8_t irq_was = adc_ctrl_a & 0x18u;  // the ADC's interrupt flag and enable
    _sequent__TOP__73(symsp);
    if ((adc_ctrl_a & 0x18u) != irq_was) advance(kMarkIrqFlags);
  }
  if constexpr (kConfig.spi_ports > 1) {
    if (spi1_awake && (rise_held_nvm_reset || rise(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1ClockSide);
      spi_clock_side(spi[1], 1);
    }
    if (spi1_awake && (rise(spi[1].reset, prev.spi1_reset) || rise(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1FrontEnd);
      const uint32_t irq_was = irqViewSpi(spi[1]);
      spi_front_end(spi[1], 1);
      if (irqViewSpi(spi[1]) != irq_was) advance(kMarkIrqFlags);
    }
    if (spi1_awake && (fall(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1DataSample);
      spi_data_sample(spi[1], 1);
    }
    if (spi1_awake && (rise_held_spi1_count_reset || rise(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1BitCounter);
      spi1_bit_counter();
    }
  }
  if (rise(clk_ptc, prev.clk_ptc) || rise_held_sys_reset) {
    step(PassStep::kPtcRegisterFile);
    _sequent__TOP__79(symsp);
  }
  if (rise_held_sys_reset || rise(clk_ptc, prev.clk_ptc) || rise(clk_ptc_acq, prev.clk_ptc_acq)) {
    step(PassStep::kPtcPrescalerStage);
    ptc_prescaler_stage();
  }
  if (spi0_awake && (rise_held_nvm_reset || rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0ClockSide);
    spi_clock_side(spi[0], 0);
  }
  if (spi0_awake && (fall(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0DataSample);
    spi_data_sample(spi[0], 0);
  }
  if (spi0_awake && (rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0FrontEnd);
    const uint32_t irq_was = irqViewSpi(spi[0]);
    spi_front_end(spi[0], 0);
    if (irqViewSpi(spi[0]) != irq_was) advance(kMarkIrqFlags);
  }
  if (rise_held_spi0_prog_reset || rise(clk_spi0, prev.clk_spi0)) {
    step(PassStep::kSpi0ProgEnable);
    spi0_prog_enable();
  }
  if (spi0_awake && (rise_held_spi0_count_reset || rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0BitCounterStage);
    spi0_bit_counter_stage();
  }
  if (rise(clk_moncom, prev.clk_moncom)) {
    step(PassStep::kMoncomLink);
    moncom_link();
  }
  if (rise(clk_moncom, prev.clk_moncom) || rise_held_nvm_reset) {
    step(PassStep::kMoncomBreakFlagUpdate);
    moncom_break_flag_update();
  }
  // The analog comparator's register on the I/O clock: left out with the ADC while it rests (the
  // comparator then at rest too: adcUnitAwake).
  if (adc_awake && (rise(clk_io, prev.clk_io))) {
    step(PassStep::kAnalogCmpRegs);
    const uint32_t irq_was = irqViewAnalogCmp();
    analog_cmp_regs();
    if (irqViewAnalogCmp() != irq_was) advance(kMarkIrqFlags);
  }
  if (rise(clk_io, prev.clk_io)) {
    step(PassStep::kIoClockRegisters);
    const uint32_t irq_was = irqViewIoClock();
    if (!(kTimersRest || m_rest.timers_pass)) timer_prescaler();
    _sequent__TOP__89(symsp);
    if (irqViewIoClock() != irq_was) advance(kMarkIrqFlags);
  }
  if (rise_held_moncom_reset || rise(clk_moncom_phy, prev.clk_moncom_phy)) {
    step(PassStep::kMoncomPhyA);
    _sequent__TOP__90(symsp);
  }
  if (rise(clk_moncom_phy, prev.clk_moncom_phy)) {
    step(PassStep::kMoncomRxSyncUpdate);
    moncom_rx_sync_update();
  }
  if (rise_held_sys_reset || rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kPowerReductionRegs);
    const auto was = (power_reduce0 | power_reduce1 << 8 | power_reduce2 << 16);
    power_reduction_regs();
    if ((power_reduce0 | power_reduce1 << 8 | power_reduce2 << 16) != was) {
      advance(kMarkClockInputs);
      advance(kMarkPowerInputs);
    }
  }
  if (rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kCpuClockRegisters);
    _sequent__TOP__93(symsp);
    advance(kMarkCorePaths);
    advance(kMarkCoreRegs);
  }
  if (rise(clk_cpu, prev.clk_cpu) || rise_held_nvm_reset) {
    step(PassStep::kOscCalCrcRegs);
    osc_cal_crc_regs();
  }
  if (kMonitorsAwake && (rise(clk_cpu, prev.clk_cpu) || rise_held_xosc_mon_reset)) {
    step(PassStep::kXoscFailCtrlReg);
    const uint32_t irq_was = irqViewXosc();
    xosc_fail_ctrl_reg();
    if (irqViewXosc() != irq_was) advance(kMarkIrqFlags);
  }
  if (fall(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kHwMultiplier);
    const uint8_t was_mul_bit15 = mul_bit15;
    const uint16_t was_mul_result = mul_result;
    hw_multiplier();
    if (mul_bit15 != was_mul_bit15) advance(kMarkCorePaths);
    if (mul_result != was_mul_result) advance(kMarkCoreDecode);
  }
  if (!nvm_awake && rise(clk_nvm, prev.clk_nvm)) nvm_awake = nvmWokenAtRise();
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kNvmClockRegisters);
    const uint32_t irq_was = irqViewNvmClock();
    // What the NVM glue and start-up nets read of the block.
    const auto nvm_view = [this] {
      return uint32_t{eeprom_ctrl_b45} | uint32_t{eeprom_data} << 8 | uint32_t{eeprom_rd_d2} << 16 |
             uint32_t{nvm_cfg19} << 24;
    };
    const uint32_t nvm_was = nvm_view();
    _sequent__TOP__98(symsp);
    if (irqViewNvmClock() != irq_was) advance(kMarkIrqFlags);
    if (nvm_view() != nvm_was) advance(kMarkNvmNets);
  }
  if (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_ctl_reset_c) {
    step(PassStep::kEepromAccessTimer);
    eeprom_access_timer();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_ctl_reset_d)) {
    step(PassStep::kSpmAddrCapture);
    spm_addr_capture();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_reset)) {
    step(PassStep::kNvmStateMachines);
    const uint8_t was_cpu_hold = nvm_cpu_hold;
    // An idle controller's edge would leave every register of the block as it is: the block is left
    // out then (a probed pass runs it; the checking mode runs it anyway and compares the store).
    if (kProbed || rise_held_nvm_reset || !nvm_state_regs_quiet()) {
      _sequent__TOP__101(symsp);
      advance(kMarkNvmNets);
      advance(kMarkFuseInputs);
    } else if (VL_UNLIKELY(m_repeatCheck != nullptr)) {
      RepeatCheck& check = *m_repeatCheck;
      ++check.gates_settled;
      check.gate_before.assign(storeBytes(), storeBytes() + storeSize());
      _sequent__TOP__101(symsp);
      if (std::memcmp(storeBytes(), check.gate_before.data(), storeSize()) != 0) {
        ++check.gates_wrong;
        if (check.on_wrong != nullptr) check.on_wrong("the NVM state block changed the store on an edge found quiet");
      }
    }
    if (nvm_cpu_hold != was_cpu_hold) {
      advance(kMarkClockInputs);
      advance(kMarkCoreDecode);  // the core's stage reads the hold
    }
  }
  if (!nvm_awake && fall(clk_nvm, prev.clk_nvm)) nvm_awake = nvmWokenAtFall();
  if (nvm_awake && (fall(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kNvmFallLatch);
    nvm_fall_latch();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_spm_reset_b)) {
    step(PassStep::kSpmModeFlags);
    spm_mode_flags();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_spm_reset_a)) {
    step(PassStep::kBootLockViolation);
    boot_lock_violation();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_ctl_reset_e)) {
    step(PassStep::kNvmInvDataLatch);
    nvm_inv_data_latch();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_spm_reset_c)) {
    step(PassStep::kSpmOpRequest);
    spm_op_request();
  }
  if (nvm_awake && (rise_held_nvm_reset || fall(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kNvmFallRequests);
    nvm_fall_requests();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_ctl_reset_a)) {
    step(PassStep::kNvmWaitCounter);
    const auto count_was = nvm_wait_count;
    nvm_wait_counter();
    if (nvm_wait_count != count_was) advance(kMarkNvmNets);
  }
  if (nvm_awake && (rise_held_nvm_ctl_reset_b || rise_held_nvm_ctl_reset_a || fall(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kNvmReadyFlag);
    nvm_ready_flag();
  }
  if (timers_awake && (rise(clk_tim0, prev.clk_tim0))) {
    step(PassStep::kTimer0);
    if (!timers::timer0_at_rest(*this)) {
      const uint64_t irq_was = irqViewTimer0();
      _sequent__TOP__110(symsp);
      advance(kMarkTimer0Unit);
      if (irqViewTimer0() != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (twi0_awake && (rise(clk_twi0, prev.clk_twi0))) {
    step(PassStep::kTwi0);
    _sequent__TOP__111(symsp);
  }
  if (twi0_awake && (rise(clk_twi0, prev.clk_twi0) || rise_held_io_i2c0_i2int_set_pd)) {
    step(PassStep::kTwi0IntFlagEnable);
    twi_int_flag_enable(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(clk_twi1, prev.clk_twi1))) {
      step(PassStep::kTwi1);
      _sequent__TOP__114(symsp);
    }
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(clk_twi1, prev.clk_twi1) || rise_held_io_i2c1_i2int_set_pd)) {
      step(PassStep::kTwi1IntFlagEnable);
      twi_int_flag_enable(i2c[1], 1);
    }
  }
  if (timers_awake && (rise(clk_tim1, prev.clk_tim1))) {
    step(PassStep::kTimer1);
    if (!timers::timer16_at_rest(*this, tim16[kTimer1], kTimer1)) {
      const uint64_t irq_was = irqViewTimer16(tim16[kTimer1]);
      _sequent__TOP__117(symsp);
      advance(kMarkTimer16Units);
      if (irqViewTimer16(tim16[kTimer1]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (timers_awake && (rise(clk_tim3, prev.clk_tim3))) {
    step(PassStep::kTimer3);
    if (kConfig.has_timer3 && !timers::timer16_at_rest(*this, tim16[kTimer3], kTimer3)) {
      const uint64_t irq_was = irqViewTimer16(tim16[kTimer3]);
      _sequent__TOP__118(symsp);
      advance(kMarkTimer16Units);
      if (irqViewTimer16(tim16[kTimer3]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (timers_awake && (rise(clk_tim4, prev.clk_tim4))) {
    step(PassStep::kTimer4);
    if (kConfig.has_timer4 && !timers::timer16_at_rest(*this, tim16[kTimer4], kTimer4)) {
      const uint64_t irq_was = irqViewTimer16(tim16[kTimer4]);
      _sequent__TOP__119(symsp);
      advance(kMarkTimer16Units);
      if (irqViewTimer16(tim16[kTimer4]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (timers_awake && (rise_held_tim2_sync_clr || rise(clk_tim2, prev.clk_tim2))) {
    step(PassStep::kTim2RegInterface);
    if (!timers::timer2_interface_at_rest(*this)) {
      const uint8_t select_was = tim2_ext_clk;
      tim2_reg_interface();
      if (tim2_ext_clk != select_was) advance(kMarkClockSelectInputs);
    }
  }
  if (timers_awake && (rise_held_tim2_irq_req || rise(clk_tim2, prev.clk_tim2))) {
    step(PassStep::kTim2ReqSeenUpdate);
    const uint8_t reset_was = tim2_req_seen;
    tim2_req_seen_update();
    if (tim2_req_seen != reset_was) advance(kMarkResetInputs);
  }
  if (usart1_awake && (rise(clk_usart1, prev.clk_usart1))) {
    step(PassStep::kUsart1);
    if (kConfig.usart_ports > 1 && !usarts::usart_at_rest(*this, usart[1], 1)) {
      advance(kMarkUsartUnits);
      const uint32_t irq_was = irqViewUsart(usart[1]);
      const uint8_t reset_was = usart[1].start_detect;
      _sequent__TOP__123(symsp);
      if (irqViewUsart(usart[1]) != irq_was) advance(kMarkIrqFlags);
      if (usart[1].start_detect != reset_was) advance(kMarkResetInputs);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2))) {
      step(PassStep::kUsart2);
      if (!usarts::usart_at_rest(*this, usart[2], 2)) {
        advance(kMarkUsartUnits);
        const uint32_t irq_was = irqViewUsart(usart[2]);
        const uint8_t reset_was = usart[2].start_detect;
        usart_block(usart[2], 2);
        if (irqViewUsart(usart[2]) != irq_was) advance(kMarkIrqFlags);
        if (usart[2].start_detect != reset_was) advance(kMarkResetInputs);
      }
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise_held_usart1_flag_reset)) {
      step(PassStep::kUsart1WakeFlag);
      usart_wake_flag(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise_held_usart2_flag_reset)) {
      step(PassStep::kUsart2WakeFlag);
      usart_wake_flag(usart[2]);
    }
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0))) {
    step(PassStep::kUsart0);
    if (!usarts::usart_at_rest(*this, usart[0], 0)) {
      advance(kMarkUsartUnits);
      const uint32_t irq_was = irqViewUsart(usart[0]);
      const uint8_t reset_was = usart[0].start_detect;
      _sequent__TOP__126(symsp);
      if (irqViewUsart(usart[0]) != irq_was) advance(kMarkIrqFlags);
      if (usart[0].start_detect != reset_was) advance(kMarkResetInputs);
    }
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0) || rise_held_usart0_flag_reset)) {
    step(PassStep::kUsart0WakeFlag);
    usart_wake_flag(usart[0]);
  }
  if (kMonitorsAwake && (rise_held_rst_chain_a || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kRstSyncAUpdate);
    rst_sync_a_update();
  }
  if (kMonitorsAwake && (rise_held_rst_chain_d || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kRstSyncDUpdate);
    const auto was = wdt_clk_stopped;
    rst_sync_d_update();
    if (wdt_clk_stopped != was) advance(kMarkClockInputs);
  }
  if (kMonitorsAwake && (rise_held_rst_chain_c || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kRstSyncCUpdate);
    rst_sync_c_update();
  }
  if (kMonitorsAwake && (rise_held_rst_chain_e || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kWdtSleepHandshake);
    const auto reset_was = wdt_echo_sync | wdt_toggle << 8;
    wdt_sleep_handshake();
    if ((wdt_echo_sync | wdt_toggle << 8) != reset_was) advance(kMarkResetInputs);
  }
  if (kMonitorsAwake && (rise_held_sys_reset || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kRstSyncSUpdate);
    rst_sync_s_update();
  }
  if (kMonitorsAwake && (rise_held_rst_chain_b || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kWdtReqSync);
    wdt_req_sync();
  }
  if (rise(clk_sertest, prev.clk_sertest) || rise_held_nvm_reset) {
    step(PassStep::kSertestA);
    _sequent__TOP__136(symsp);
  }
  if (rise(clk_sertest, prev.clk_sertest) || rise_held_sertest_reset) {
    step(PassStep::kSertestStateUpdate);
    sertest_state_update();
  }
  if (rise(clk_sertest, prev.clk_sertest)) {
    step(PassStep::kSertestB);
    _sequent__TOP__138(symsp);
  }
  if (rise(clk_sram, prev.clk_sram)) {
    step(PassStep::kRegfileWritePort);
    regfile_write_port();
    advance(kMarkCorePaths);
  }
  if (fall(clk_sram, prev.clk_sram)) {
    step(PassStep::kSramBankPorts);
    const uint32_t was_rdata = sramReadData();
    sram_bank_ports();
    if (sramReadData() != was_rdata) advance(kMarkCorePaths);
  }
  if (rise(clk_sram, prev.clk_sram) || rise_held_aux_count11_reset) {
    step(PassStep::kAuxCount11Update);
    aux_count11_update();
  }
  if (rise(nvm_tmo_long, prev.nvm_tmo_long)) {
    step(PassStep::kNvmRowLatchLoad);
    nvm_row_latch_load();
    advance(kMarkNvmNets);
  }
  if (fall_held_nvm_ctl_reset_b) {
    step(PassStep::kNvmTimeRestart);
    nvm_time_restart();
  }
  if (rise(nvm_tmo_short, prev.nvm_tmo_short)) {
    step(PassStep::kNvmTmoQualClear);
    nvm_tmo_qual = 0;
  }
  if (rise(fast_div_stage[1], prev.fast_div_stage[1]) || rise_held_nvm_reset) {
    step(PassStep::kFastDivCountBit1);
    fast_div_count_bit(1);
  }
  if (rise(fast_div_stage[2], prev.fast_div_stage[2]) || rise_held_nvm_reset) {
    step(PassStep::kFastDivCountBit2);
    fast_div_count_bit(2);
  }
  if (rise(fast_div_stage[0], prev.fast_div_stage[0]) || rise_held_nvm_reset) {
    step(PassStep::kFastDivCountBit0);
    fast_div_count_bit(0);
  }
  // The source divider's stage steps (bits 0 to 7), on one test of their stage clocks' bits.
  const bool src_div_due = rise_held_clk_div_hold || run_chain_rises(src_div_stage);
  if (src_div_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (chain_step(rise(src_div_stage[0], prev.src_div_stage[0]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit0);
      src_div_count_bit(0);
    }
    if (chain_step(rise(src_div_stage[1], prev.src_div_stage[1]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit1);
      src_div_count_bit(1);
    }
    if (chain_step(rise(src_div_stage[2], prev.src_div_stage[2]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit2);
      src_div_count_bit(2);
    }
    if (chain_step(rise(src_div_stage[3], prev.src_div_stage[3]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit3);
      src_div_count_bit(3);
    }
    if (chain_step(rise(src_div_stage[4], prev.src_div_stage[4]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit4);
      src_div_count_bit(4);
    }
    if (chain_step(rise(src_div_stage[5], prev.src_div_stage[5]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit5);
      src_div_count_bit(5);
    }
    if (chain_step(rise(src_div_stage[6], prev.src_div_stage[6]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit6);
      src_div_count_bit(6);
    }
    if (chain_step(rise(src_div_stage[7], prev.src_div_stage[7]) || rise_held_clk_div_hold, src_div_due)) {
      step(PassStep::kSrcDivCountBit7);
      src_div_count_bit(7);
    }
  }
  if (kMonitorsAwake && (rise_held_xosc_mon_reset || rise(clk_xosc_mon, prev.clk_xosc_mon))) {
    step(PassStep::kXoscEdgeDetect);
    const auto was = xosc_fail_flag;
    xosc_edge_detect();
    if (xosc_fail_flag != was) {
      advance(kMarkClockInputs);
      advance(kMarkResetInputs);
      advance(kMarkClockSelectInputs);
      advance(kMarkCoreDecode);
    }
  }
  step(PassStep::kCombo181);
  repeat_inputs(kRepeatAtPredecode);
  if (combinational()) {
    _combo__TOP__181(symsp);
    // Timer 2's clock net and the two-wire interfaces' reset nets, left out of the rest group's
    // instance (and the reset nets of the instance for every unit resting: an interface resting as a
    // unit leaves them out).
    if (!kRest) tim2_clock_net();
    if (!kRest && !kUnitsRest) twi_reset_net_pair(*this);
  }
  repeat_inputs(kRepeatAfterResetControl);
  if (rise_held_clk_presc_rst || rise(clk_presc, prev.clk_presc)) {
    step(PassStep::kClkPrescaleChangeEnable);
    clk_prescale_change_enable();
  }
  if (rise_held_reset_delay_a_clr || rise(clk_main, prev.clk_main)) {
    step(PassStep::kStartDelayOutput);
    const uint8_t reset_was = start_tap_q;
    start_delay_output();
    if (start_tap_q != reset_was) advance(kMarkResetInputs);
  }
  if constexpr (kConfig.spi_ports > 1) {
    if (rise(spi[1].reset, prev.spi1_reset) || rise(clk_spi1, prev.clk_spi1)) {
      step(PassStep::kSpi1InstrDecode);
      spi1_instr_decode();
    }
    if (spi1_awake && (rise_held_nvm_reset || rise(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1Sync);
      spi_sync(spi[1], 1);
    }
    if (spi1_awake && (rise(clk_spi1, prev.clk_spi1))) {
      step(PassStep::kSpi1StatusCtrl);
      const uint32_t irq_was = irqViewSpi(spi[1]);
      spi_status_ctrl(spi[1], 1);
      if (irqViewSpi(spi[1]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (fall_held_ptc_acq_reset_n || rise(clk_ptc_acq, prev.clk_ptc_acq)) {
    step(PassStep::kPtcCompareResult);
    ptc_compare_result();
  }
  if (fall_held_ptc_wcomp_reset_n || rise(clk_ptc_acq, prev.clk_ptc_acq)) {
    step(PassStep::kPtcWindowCompare);
    ptc_window_compare();
  }
  if (rise(clk_ptc_acq, prev.clk_ptc_acq) || rise_held_sys_reset) {
    step(PassStep::kPtcResultCount);
    ptc_result_count();
  }
  if (rise_held_ptc_sync_clk || rise_held_sys_reset || fall_held_ptc_sync_reset_n ||
      rise(clk_ptc, prev.clk_ptc)) {
    step(PassStep::kPtcTriggerFlag);
    ptc_trigger_flag();
  }
  if (rise(clk_ptc, prev.clk_ptc) || rise_held_sys_reset) {
    step(PassStep::kPtcModeBits);
    ptc_mode_bits();
  }
  if (spi0_awake && (rise_held_nvm_reset || rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0Sync);
    spi_sync(spi[0], 0);
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_reset_req_latch) {
    step(PassStep::kProgCommandFlag);
    prog_command_flag();
  }
  if (spi0_awake && (rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0StatusCtrl);
    const uint32_t irq_was = irqViewSpi(spi[0]);
    spi_status_ctrl(spi[0], 0);
    if (irqViewSpi(spi[0]) != irq_was) advance(kMarkIrqFlags);
  }
  if (rise_held_sys_reset || rise(clk_moncom, prev.clk_moncom)) {
    step(PassStep::kMoncomBreakRequest);
    moncom_break_request();
  }
  if (rise(clk_moncom, prev.clk_moncom)) {
    step(PassStep::kMoncomShiftCommit);
    moncom_shift_commit();
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_reset_req_latch || rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kNvmResetRequest);
    const uint8_t reset_was = nvm_reset_req;
    nvm_reset_request();
    if (nvm_reset_req != reset_was) {
      advance(kMarkResetInputs);
      advance(kMarkPowerInputs);
      advance(kMarkClockSelectInputs);
    }
  }
  if (kMonitorsAwake && (rise_held_xosc_mon_reset || rise(clk_main, prev.clk_main))) {
    step(PassStep::kXoscToggleCompare);
    xosc_toggle_compare();
  }
  // The NVM operations' start steps, on one test of their six strobes (one word of the direct nets,
  // masked): where none moved, no step of the group runs and none of their guards could hold. In the
  // checking mode the guards are asked whatever the test found.
  const uint64_t strobes_mask = in_word(*this, nvm_strobe0, nvm_strobe0) | in_word(*this, nvm_strobe0, nvm_strobe1) |
                                in_word(*this, nvm_strobe0, nvm_strobe2) | in_word(*this, nvm_strobe0, nvm_strobe3) |
                                in_word(*this, nvm_strobe0, nvm_strobe4) | in_word(*this, nvm_strobe0, nvm_strobe5);
  const bool strobes_due = word_due(nvm_strobe0, prev.nvm_strobe0, strobes_mask);
  if (strobes_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (word_step(changed(nvm_strobe0, prev.nvm_strobe0), strobes_due)) {
      step(PassStep::kNvmStrobe0Start);
      _sequent__TOP__200(symsp);
      advance(kMarkNvmNets);
    }
    if (word_step(changed(nvm_strobe4, prev.nvm_strobe4), strobes_due)) {
      step(PassStep::kNvmStrobe4Start);
      _sequent__TOP__201(symsp);
      advance(kMarkNvmNets);
    }
    if (word_step(changed(nvm_strobe2, prev.nvm_strobe2), strobes_due)) {
      step(PassStep::kNvmStrobe2Start);
      _sequent__TOP__202(symsp);
      advance(kMarkNvmNets);
    }
    if (word_step(changed(nvm_strobe5, prev.nvm_strobe5), strobes_due)) {
      step(PassStep::kNvmStrobe5Start);
      _sequent__TOP__203(symsp);
      advance(kMarkNvmNets);
    }
    if (word_step(changed(nvm_strobe1, prev.nvm_strobe1), strobes_due)) {
      step(PassStep::kNvmStrobe1Start);
      _sequent__TOP__204(symsp);
      advance(kMarkNvmNets);
    }
    if (word_step(changed(nvm_strobe3, prev.nvm_strobe3), strobes_due)) {
      step(PassStep::kNvmStrobe3Start);
      _sequent__TOP__205(symsp);
      advance(kMarkNvmNets);
    }
  }
  if (nvm_awake && (rise_held_nvm_op_time5 || rise_held_nvm_op_time4 || rise(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kLockCodeSnapshot);
    lock_code_snapshot();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm))) {
    step(PassStep::kSpmEepromCtrl);
    // What the NVM glue reads of the block.
    const auto nvm_view = [this] {
      return uint32_t{eeprom_addr} | uint32_t{spm_op_b1} << 16 | uint32_t{spm_op_b2} << 20 |
             uint32_t{spm_op_b3} << 24;
    };
    const uint32_t nvm_was = nvm_view();
    spm_eeprom_ctrl();
    if (nvm_view() != nvm_was) advance(kMarkNvmNets);
  }
  if (rise(clk_nvm, prev.clk_nvm) || rise(clk_presc, prev.clk_presc) || rise_held_nvm_reset) {
    step(PassStep::kNvmBusyDecode);
    const auto was = nvm_busy_n;
    nvm_busy_decode();
    if (nvm_busy_n != was) advance(kMarkClockInputs);
  }
  if (fall_held_nvm_reset) {
    step(PassStep::kNvmStartupUnlock);
    nvm_startup_unlock();
    advance(kMarkFuseInputs);
  }
  if (rise_held_nvm_op_time4 || (nvm_awake && rise(clk_nvm, prev.clk_nvm)) || rise_held_nvm_reset ||
      fall_held_nvm_reset) {
    step(PassStep::kFuseOptionRegs);
    fuse_option_regs();
  }
  if (rise_held_nvm_op_time4 || rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_reset ||
      rise(clk_fast, prev.clk_fast)) {
    step(PassStep::kFuseHighOption);
    fuse_high_option();
  }
  if (nvm_awake && (rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_reset)) {
    step(PassStep::kNvmCtrlLatches);
    const uint32_t irq_was = irqViewNvmLatches();
    const uint8_t power_was = nvm_busy;
    nvm_ctrl_latches();
    if (irqViewNvmLatches() != irq_was) advance(kMarkIrqFlags);
    if (nvm_busy != power_was) {
      advance(kMarkPowerInputs);
      advance(kMarkNvmNets);
    }
  }
  if (twi0_awake && (rise(i2c[0].scl_pin, prev.i2c0_scl_pin) || rise_held_sys_reset)) {
    step(PassStep::kTwi0SclToggle);
    twi_scl_toggle(i2c[0], 0);
  }
  if (twi0_awake && (rise(clk_twi0, prev.clk_twi0) || rise_held_twi0_int_set)) {
    step(PassStep::kTwi0CtrlFlags);
    const uint8_t irq_was = i2c[0].irq;
    twi_ctrl_flags(i2c[0], 0);
    if (i2c[0].irq != irq_was) advance(kMarkIrqFlags);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(i2c[1].scl_pin, prev.i2c1_scl_pin) || rise_held_sys_reset)) {
      step(PassStep::kTwi1SclToggle);
      twi_scl_toggle(i2c[1], 1);
    }
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(clk_twi1, prev.clk_twi1) || rise_held_twi1_int_set)) {
      step(PassStep::kTwi1CtrlFlags);
      const uint8_t irq_was = i2c[1].irq;
      twi_ctrl_flags(i2c[1], 1);
      if (i2c[1].irq != irq_was) advance(kMarkIrqFlags);
    }
  }
  // The timers' steps on the I/O clock: in a pass that leaves them out (the rest group's, or theirs as
  // a unit), only when an input they read moved (the pin samples and the capture input move on the
  // I/O clock's rising edge, and are final here).
  const bool timers_stirred = timers_awake || (rise(clk_io, prev.clk_io) && restTimersStirred());
  if (timers_stirred && rise(clk_io, prev.clk_io)) {
    step(PassStep::kTimerPinLevels);
    timer_pin_levels();
  }
  if ((timers_awake && rise(clk_tim1, prev.clk_tim1)) || (timers_stirred && rise(clk_io, prev.clk_io))) {
    step(PassStep::kTimer1NextState);
    if (!timers::timer16_filter_at_rest(*this, tim16[kTimer1], kTimer1)) {
      timer16_next_state(tim16[kTimer1], kTimer1);
      advance(kMarkTimer16Units);
    }
  }
  if ((timers_awake && rise(clk_tim3, prev.clk_tim3)) || (timers_stirred && rise(clk_io, prev.clk_io))) {
    step(PassStep::kTimer3NextState);
    if (!timers::timer16_filter_at_rest(*this, tim16[kTimer3], kTimer3)) {
      timer16_next_state(tim16[kTimer3], kTimer3);
      advance(kMarkTimer16Units);
    }
  }
  if (timers_awake && (rise(clk_tim1, prev.clk_tim1) || rise(clk_tim3, prev.clk_tim3) ||
      rise(clk_tim0, prev.clk_tim0) || rise(clk_tim4, prev.clk_tim4))) {
    step(PassStep::kTimerFlagSummary);
    timer_flag_summary_marked();
  }
  if ((timers_awake && rise(clk_tim4, prev.clk_tim4)) || (timers_stirred && rise(clk_io, prev.clk_io))) {
    step(PassStep::kTimer4NextState);
    if (!timers::timer16_filter_at_rest(*this, tim16[kTimer4], kTimer4)) {
      timer16_next_state(tim16[kTimer4], kTimer4);
      advance(kMarkTimer16Units);
    }
  }
  if (timers_awake && (rise(clk_tim2, prev.clk_tim2) || rise_held_tim2_sync_clr)) {
    step(PassStep::kTim2AsyncTickUpdate);
    tim2_async_tick_update();
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise(clk_cpu, prev.clk_cpu))) {
      step(PassStep::kUsart1PinDir);
      usart_pin_dir(usart[1], 1);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise(clk_cpu, prev.clk_cpu))) {
      step(PassStep::kUsart2PinDir);
      usart_pin_dir(usart[2], 2);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (fall(clk_usart1_sfd, prev.clk_usart1_sfd) || rise_held_sys_reset)) {
      step(PassStep::kUsart1StartStage);
      usart_start_stage(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (fall(clk_usart2_sfd, prev.clk_usart2_sfd) || rise_held_sys_reset)) {
      step(PassStep::kUsart2StartStage);
      usart_start_stage(usart[2]);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset)) {
      step(PassStep::kUsart1StartEnable);
      const auto was = usart[1].start_detect_en;
      usart_start_enable(usart[1], 1);
      if (usart[1].start_detect_en != was) advance(kMarkClockInputs);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise_held_sys_reset)) {
      step(PassStep::kUsart2StartEnable);
      const auto was = usart[2].start_detect_en;
      usart_start_enable(usart[2], 2);
      if (usart[2].start_detect_en != was) advance(kMarkClockInputs);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1))) {
      step(PassStep::kUsart1CtrlBTxStage);
      const uint32_t irq_was = irqViewUsart(usart[1]);
      usart_ctrl_b_tx_stage(usart[1], 1);
      if (irqViewUsart(usart[1]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2))) {
      step(PassStep::kUsart2CtrlBTxStage);
      const uint32_t irq_was = irqViewUsart(usart[2]);
      usart_ctrl_b_tx_stage(usart[2], 2);
      if (irqViewUsart(usart[2]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kCpuStagingRegs);
    cpu_staging_regs();
    advance(kMarkCorePaths);  // the core's boot-section decode and sequencing read them
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0) || rise(clk_cpu, prev.clk_cpu))) {
    step(PassStep::kUsart0PinDir);
    usart_pin_dir(usart[0], 0);
  }
  if (usart0_awake && (fall(clk_usart0_sfd, prev.clk_usart0_sfd) || rise_held_sys_reset)) {
    step(PassStep::kUsart0StartStage);
    usart_start_stage(usart[0]);
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0) || rise_held_sys_reset)) {
    step(PassStep::kUsart0StartEnable);
    const auto was = usart[0].start_detect_en;
    usart_start_enable(usart[0], 0);
    if (usart[0].start_detect_en != was) advance(kMarkClockInputs);
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0))) {
    step(PassStep::kUsart0CtrlBTxStage);
    const uint32_t irq_was = irqViewUsart(usart[0]);
    usart_ctrl_b_tx_stage(usart[0], 0);
    if (irqViewUsart(usart[0]) != irq_was) advance(kMarkIrqFlags);
  }
  if (rise(clk_cpu, prev.clk_cpu) || rise_held_sys_reset) {
    step(PassStep::kSleepHandshakeCompare);
    sleep_handshake_compare();
  }
  if (kMonitorsAwake && (rise_held_rst_chain_a || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kRstChainBUpdate);
    rst_chain_b_update();
  }
  if (kMonitorsAwake && (rise_held_wdt_clr_b || fall(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kWdtTimeout);
    _sequent__TOP__233(symsp);
  }
  if (rise_held_moncom_reset || rise(clk_moncom_phy, prev.clk_moncom_phy)) {
    step(PassStep::kMoncomPhyB);
    _sequent__TOP__234(symsp);
  }
  // The prescaler's stage steps (bits 0 to 8), on one test of their stage clocks' bits (the clock
  // controller alone writes them, before the map is formed).
  const bool presc_stages_due = rise_held_presc_reset || run_chain_rises(clk_presc_stage);
  if (presc_stages_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (chain_step(rise(clk_presc_stage[0], prev.clk_presc_stage[0]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit0);
      clk_presc_count_bit(0);
    }
    if (chain_step(rise(clk_presc_stage[1], prev.clk_presc_stage[1]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit1);
      clk_presc_count_bit(1);
    }
    if (chain_step(rise(clk_presc_stage[2], prev.clk_presc_stage[2]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit2);
      clk_presc_count_bit(2);
    }
    if (chain_step(rise(clk_presc_stage[3], prev.clk_presc_stage[3]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit3);
      clk_presc_count_bit(3);
    }
    if (chain_step(rise(clk_presc_stage[4], prev.clk_presc_stage[4]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit4);
      clk_presc_count_bit(4);
    }
    if (chain_step(rise(clk_presc_stage[5], prev.clk_presc_stage[5]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit5);
      clk_presc_count_bit(5);
    }
    if (chain_step(rise(clk_presc_stage[6], prev.clk_presc_stage[6]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit6);
      clk_presc_count_bit(6);
    }
    if (chain_step(rise(clk_presc_stage[7], prev.clk_presc_stage[7]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit7);
      clk_presc_count_bit(7);
    }
    if (chain_step(rise(clk_presc_stage[8], prev.clk_presc_stage[8]) || rise_held_presc_reset, presc_stages_due)) {
      step(PassStep::kClkPrescCountBit8);
      clk_presc_count_bit(8);
    }
  }
  if (rise_held_nvm_ctl_reset_a || rise_held_nvm_ctl_reset_b) {
    step(PassStep::kNvmTmoFlagsCommit);
    nvm_tmo_flags_commit();
    advance(kMarkNvmNets);
  }
  if (rise(fast_div_stage[1], prev.fast_div_stage[1]) ||
      rise(fast_div_stage[0], prev.fast_div_stage[0]) ||
      rise(fast_div_stage[2], prev.fast_div_stage[2]) || rise_held_nvm_reset) {
    step(PassStep::kFastDivNextUpdate);
    fast_div_next_update();
  }
  if (rise_held_nvm_reset || rise(clk_sys_src, prev.clk_sys_src)) {
    step(PassStep::kSrcDivResetUpdate);
    src_div_reset_update();
  }
  if (any_rise(src_div_stage, prev.src_div_stage) || rise_held_clk_div_hold) {
    step(PassStep::kSrcDivNextUpdate);
    src_div_next_update();
  }
  if (rise(model_state0, prev.model_state0)) {
    step(PassStep::kPortPinsClear);
    port_pins_clear();
  }
  if (twi0_awake && (rise(i2c[0].sda_rst, prev.twi0_sda_rst) || rise_held_i2c0_pd_gclk_a)) {
    step(PassStep::kTwi0PdStopDetect);
    twi_pd_stop_detect(i2c[0], 0);
  }
  if (twi0_awake && (fall(i2c[0].sda_rst, prev.twi0_sda_rst) || rise_held_i2c0_pd_gclk_b)) {
    step(PassStep::kTwi0PdStartDetect);
    twi_pd_start_detect(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(i2c[1].sda_rst, prev.twi1_sda_rst) || rise_held_i2c1_pd_gclk_a)) {
      step(PassStep::kTwi1PdStopDetect);
      twi_pd_stop_detect(i2c[1], 1);
    }
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (fall(i2c[1].sda_rst, prev.twi1_sda_rst) || rise_held_i2c1_pd_gclk_b)) {
      step(PassStep::kTwi1PdStartDetect);
      twi_pd_start_detect(i2c[1], 1);
    }
  }
  if (timers_awake && (rise(clk_tim2_async, prev.clk_tim2_async))) {
    step(PassStep::kTimer2Async);
    if (!timers::timer2_domain_at_rest(*this)) {
      _sequent__TOP__253(symsp);
      advance(kMarkTimer2Unit);
    }
  }
  if (timers_awake && (rise(clk_tim2_async, prev.clk_tim2_async) || rise_held_sys_reset)) {
    step(PassStep::kTim2IrqReqUpdate);
    tim2_irq_req_update();
  }
  if (rise(clk_presc, prev.clk_presc)) {
    step(PassStep::kClkPrescaleSelectCopy);
    clk_prescale_select_copy();
  }
  step(PassStep::kCombo256);
  if (combinational()) {
    _combo__TOP__256(symsp);
    if (!kMonitorsRest) wdt_timeout_block();
    if (!(kTimersRest || m_rest.timers_pass) || tim2_permit_stirred()) tim2_mode_nets();
  }
  if (rise_held_clk_presc_rst || changed(clk_presc, prev.clk_presc)) {
    step(PassStep::kClkPrescalePendingUpdate);
    clk_prescale_pending_update();
  }
  if (rise_held_reset_delay_a_clr || fall(clk_main, prev.clk_main)) {
    step(PassStep::kStartDelayTap);
    start_delay_tap();
  }
  if constexpr (kConfig.spi_ports > 1) {
    if (spi1_awake && (rise(clk_spi1, prev.clk_spi1) || rise_held_nvm_reset)) {
      step(PassStep::kSpi1PhaseDecode);
      const uint32_t irq_was = irqViewSpi(spi[1]);
      spi_phase_decode(spi[1], 1);
      if (irqViewSpi(spi[1]) != irq_was) advance(kMarkIrqFlags);
    }
  }
  if (rise(clk_ptc_acq, prev.clk_ptc_acq) || rise(clk_ptc, prev.clk_ptc) || rise_held_sys_reset ||
      fall_held_ptc_acq_reset_n) {
    step(PassStep::kPtcStatusBit0);
    ptc_status_bit0();
  }
  if (rise(clk_ptc_acq, prev.clk_ptc_acq) || rise(clk_ptc, prev.clk_ptc) || rise_held_sys_reset ||
      fall_held_ptc_wcomp_reset_n) {
    step(PassStep::kPtcStatusBit1);
    ptc_status_bit1();
  }
  if (rise(clk_ptc_acq, prev.clk_ptc_acq) || rise(clk_ptc, prev.clk_ptc) || rise_held_sys_reset) {
    step(PassStep::kPtcAcqCompare);
    ptc_acq_compare();
  }
  if (rise_held_tc_reset || rise_held_reset_req_latch || rise(clk_presc, prev.clk_presc) ||
      rise(clk_test_halt, prev.clk_test_halt)) {
    step(PassStep::kProgModeGate);
    prog_mode_gate();
  }
  if (spi0_awake && (rise_held_spi0_count_reset || rise(clk_spi0, prev.clk_spi0))) {
    step(PassStep::kSpi0BitCounterCommit);
    spi0_bit_counter_commit();
  }
  if (spi0_awake && (rise(clk_spi0, prev.clk_spi0) || rise_held_nvm_reset)) {
    step(PassStep::kSpi0PhaseDecode);
    const uint32_t irq_was = irqViewSpi(spi[0]);
    spi_phase_decode(spi[0], 0);
    if (irqViewSpi(spi[0]) != irq_was) advance(kMarkIrqFlags);
  }
  if (rise(clk_spi0, prev.clk_spi0) || rise_held_nvm_reset || rise(clk_nvm, prev.clk_nvm)) {
    step(PassStep::kSpi0ProgHold);
    spi0_prog_hold();
  }
  if (rise_held_nvm_reset || (nvm_awake && rise(clk_nvm, prev.clk_nvm)) || rise_held_spm_reset_b) {
    step(PassStep::kSpmBusyOrUpdate);
    spm_busy_or_update();
  }
  if (twi0_awake && (rise(clk_twi0, prev.clk_twi0) || rise_held_sys_reset ||
      rise(i2c[0].scl_pin, prev.i2c0_scl_pin))) {
    step(PassStep::kTwi0AddrMatch);
    twi_addr_match(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(clk_twi1, prev.clk_twi1) || rise_held_sys_reset ||
        rise(i2c[1].scl_pin, prev.i2c1_scl_pin))) {
      step(PassStep::kTwi1AddrMatch);
      twi_addr_match(i2c[1], 1);
    }
  }
  if (adc_awake && (rise(clk_io, prev.clk_io) || rise(clk_adc, prev.clk_adc) || rise(clk_tim0, prev.clk_tim0) ||
      rise(clk_tim1, prev.clk_tim1) || rise(clk_tim3, prev.clk_tim3) ||
      rise(clk_tim4, prev.clk_tim4))) {
    step(PassStep::kAdcTriggerDecode);
    adc_trigger_decode();
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1_sfd, prev.clk_usart1_sfd) || rise_held_sys_reset)) {
      step(PassStep::kUsart1StartSync);
      usart_start_sync(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2_sfd, prev.clk_usart2_sfd) || rise_held_sys_reset)) {
      step(PassStep::kUsart2StartSync);
      usart_start_sync(usart[2]);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset ||
        fall(clk_usart1_sfd, prev.clk_usart1_sfd))) {
      step(PassStep::kUsart1StartResult);
      usart_start_result(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise_held_sys_reset ||
        fall(clk_usart2_sfd, prev.clk_usart2_sfd))) {
      step(PassStep::kUsart2StartResult);
      usart_start_result(usart[2]);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise(clk_cpu, prev.clk_cpu) || rise_held_sys_reset)) {
      step(PassStep::kUsart1ClkOutDecode);
      usart_clk_out_decode(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise(clk_cpu, prev.clk_cpu) || rise_held_sys_reset)) {
      step(PassStep::kUsart2ClkOutDecode);
      usart_clk_out_decode(usart[2]);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset || rise_held_usart1_flag_reset)) {
      step(PassStep::kUsart1WakeRequest);
      usart_wake_request(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise_held_sys_reset || rise_held_usart2_flag_reset)) {
      step(PassStep::kUsart2WakeRequest);
      usart_wake_request(usart[2]);
    }
  }
  if (rise_held_nvm_reset || rise(clk_nvm, prev.clk_nvm)) {
    step(PassStep::kDeviceConfigLookup);
    device_config_lookup_memo();
  }
  if (rise_held_nvm_reset || rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kCrcScanShift);
    crc_scan_shift();
  }
  if (usart0_awake && (rise(clk_usart0_sfd, prev.clk_usart0_sfd) || rise_held_sys_reset)) {
    step(PassStep::kUsart0StartSync);
    usart_start_sync(usart[0]);
  }
  if (usart0_awake && (rise_held_sys_reset || rise(clk_usart0, prev.clk_usart0) ||
      fall(clk_usart0_sfd, prev.clk_usart0_sfd))) {
    step(PassStep::kUsart0StartResult);
    usart_start_result(usart[0]);
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0) || rise(clk_cpu, prev.clk_cpu))) {
    step(PassStep::kUsart0ClkOutDecode);
    usart_clk_out_decode(usart[0]);
  }
  if (usart0_awake && (rise_held_sys_reset || rise(clk_usart0, prev.clk_usart0) || rise_held_usart0_flag_reset)) {
    step(PassStep::kUsart0WakeRequest);
    usart_wake_request(usart[0]);
  }
  if (kMonitorsAwake && (rise_held_rst_chain_c || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kWdtResetStage);
    wdt_reset_stage();
  }
  if (any_rise(clk_presc_stage, prev.clk_presc_stage) || rise_held_presc_reset) {
    step(PassStep::kClkPrescNextValue);
    _sequent__TOP__286(symsp);
  }
  if (twi0_awake && (rise(clk_twi0, prev.clk_twi0) || fall(i2c[0].sda_rst, prev.twi0_sda_rst) ||
      rise_held_i2c0_pd_gclk_b)) {
    step(PassStep::kTwi0PdGclkAUpdate);
    twi_pd_gclk_a_update(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise(clk_twi1, prev.clk_twi1) || fall(i2c[1].sda_rst, prev.twi1_sda_rst) ||
        rise_held_i2c1_pd_gclk_b)) {
      step(PassStep::kTwi1PdGclkAUpdate);
      twi_pd_gclk_a_update(i2c[1], 1);
    }
  }
  if (timers_awake && (rise_held_tim2_sync_clr || rise(clk_tim2, prev.clk_tim2))) {
    step(PassStep::kTim2SyncCommit);
    tim2_sync_commit();
  }
  if (timers_awake && (rise(clk_tim2_async, prev.clk_tim2_async))) {
    step(PassStep::kTim2Flag0SetCopy);
    tim2_flag0_set_copy();
  }
  if (timers_awake && (rise(clk_tim2, prev.clk_tim2))) {
    step(PassStep::kTim2IntMaskUpdate);
    tim2_int_mask_update();
  }
  if (rise(reset_delay_a_clk, prev.reset_delay_a_clk) || rise_held_reset_delay_a_clr) {
    step(PassStep::kResetDelayABit0);
    reset_delay_a_bit(0);
  }
  step(PassStep::kCombo295);
  repeat_inputs(kRepeatAtMemoryPath);
  if (combinational()) _combo__TOP__295(symsp);
  repeat_inputs(kRepeatAfterMemoryPath);
  if constexpr (kConfig.spi_ports > 1) {
    if (spi1_awake && (rise(clk_spi1, prev.clk_spi1) || rise_held_nvm_reset || rise(clk_io, prev.clk_io) ||
        rise(clk_cpu, prev.clk_cpu))) {
      step(PassStep::kSpi1SsQualifier);
      spi_ss_qualifier(spi[1], 1);
    }
    if (spi1_awake && (rise(clk_spi1, prev.clk_spi1) || rise_held_nvm_reset || rise_held_spi1_count_reset)) {
      step(PassStep::kSpi1ByteComplete);
      spi_byte_complete(spi[1], 1);
    }
  }
  if (spi0_awake && (rise(clk_spi0, prev.clk_spi0) || rise_held_nvm_reset || rise(clk_io, prev.clk_io) ||
      rise(clk_cpu, prev.clk_cpu))) {
    step(PassStep::kSpi0SsQualifier);
    spi_ss_qualifier(spi[0], 0);
  }
  if (spi0_awake && (rise(clk_spi0, prev.clk_spi0) || rise_held_nvm_reset || rise_held_spi0_count_reset)) {
    step(PassStep::kSpi0ByteComplete);
    spi_byte_complete(spi[0], 0);
  }
  if (twi0_awake && (rise_held_i2c0_pd_gclk_a || rise_held_i2c0_pd_gclk_b ||
      changed(i2c[0].scl_pin, prev.i2c0_scl_pin) || changed(i2c[0].sda_rst, prev.twi0_sda_rst) ||
      rise_held_i2c0_pd_ctrl_reset || rise_held_i2c0_pd_reset || rise(clk_twi0, prev.clk_twi0) ||
      rise_held_sys_reset)) {
    step(PassStep::kTwi0PdDecode);
    twi_pd_decode(i2c[0], 0);
  }
  if constexpr (kConfig.twi_ports > 1) {
    if (twi1_awake && (rise_held_i2c1_pd_gclk_a || rise_held_i2c1_pd_gclk_b ||
        changed(i2c[1].scl_pin, prev.i2c1_scl_pin) || changed(i2c[1].sda_rst, prev.twi1_sda_rst) ||
        rise_held_i2c1_pd_ctrl_reset || rise_held_i2c1_pd_reset || rise(clk_twi1, prev.clk_twi1) ||
        rise_held_sys_reset)) {
      step(PassStep::kTwi1PdDecode);
      twi_pd_decode(i2c[1], 1);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset ||
        rise(clk_usart1_sfd, prev.clk_usart1_sfd))) {
      step(PassStep::kUsart1RxRequest);
      usart_rx_request(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise(clk_usart2, prev.clk_usart2) || rise_held_sys_reset ||
        rise(clk_usart2_sfd, prev.clk_usart2_sfd))) {
      step(PassStep::kUsart2RxRequest);
      usart_rx_request(usart[2]);
    }
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (usart1_awake && (rise_held_sys_reset || rise(clk_cpu, prev.clk_cpu) || rise(clk_usart1, prev.clk_usart1) ||
        fall(clk_usart1_sfd, prev.clk_usart1_sfd))) {
      step(PassStep::kUsart1WakeEnable);
      usart_wake_enable(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (usart2_awake && (rise_held_sys_reset || rise(clk_cpu, prev.clk_cpu) || rise(clk_usart2, prev.clk_usart2) ||
        fall(clk_usart2_sfd, prev.clk_usart2_sfd))) {
      step(PassStep::kUsart2WakeEnable);
      usart_wake_enable(usart[2]);
    }
  }
  if (rise(clk_cpu, prev.clk_cpu) || rise_held_nvm_reset || rise(clk_nvm, prev.clk_nvm)) {
    step(PassStep::kIrqVectorCrcEnd);
    // The core's boot-section decode and sequencing read the vector address, the sequencer-busy flag
    // and the vector placement; on an NVM clock edge without a CPU clock edge they mostly stand.
    const uint32_t was_core_view = irqVectorCoreView();
    irq_vector_crc_end();
    if (irqVectorCoreView() != was_core_view) advance(kMarkCorePaths);
  }
  if (rise_held_nvm_reset || (nvm_awake && rise(clk_nvm, prev.clk_nvm)) || rise_held_nvm_op_time5 ||
      rise_held_nvm_op_time4) {
    step(PassStep::kLockCodeDecode);
    const uint8_t power_was = lock_prog_bits;
    lock_code_decode();
    if (lock_prog_bits != power_was) {
      advance(kMarkPowerInputs);
      advance(kMarkClockSelectInputs);
    }
  }
  if (rise_held_nvm_reset || rise(clk_nvm, prev.clk_nvm) || rise(clk_sertest, prev.clk_sertest)) {
    step(PassStep::kSertestDataReg);
    sertest_data_reg();
  }
  if (usart0_awake && (rise(clk_usart0, prev.clk_usart0) || rise_held_sys_reset ||
      rise(clk_usart0_sfd, prev.clk_usart0_sfd))) {
    step(PassStep::kUsart0RxRequest);
    usart_rx_request(usart[0]);
  }
  if (usart0_awake && (rise_held_sys_reset || rise(clk_cpu, prev.clk_cpu) || rise(clk_usart0, prev.clk_usart0) ||
      fall(clk_usart0_sfd, prev.clk_usart0_sfd))) {
    step(PassStep::kUsart0WakeEnable);
    usart_wake_enable(usart[0]);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[0], prev.wdt_presc_stage[0]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit0);
    wdt_presc_count_bit(0);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[1], prev.wdt_presc_stage[1]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit1);
    wdt_presc_count_bit(1);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[2], prev.wdt_presc_stage[2]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit2);
    wdt_presc_count_bit(2);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[3], prev.wdt_presc_stage[3]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit3);
    wdt_presc_count_bit(3);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[4], prev.wdt_presc_stage[4]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit4);
    wdt_presc_count_bit(4);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[5], prev.wdt_presc_stage[5]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit5);
    wdt_presc_count_bit(5);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[6], prev.wdt_presc_stage[6]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit6);
    wdt_presc_count_bit(6);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[7], prev.wdt_presc_stage[7]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit7);
    wdt_presc_count_bit(7);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[8], prev.wdt_presc_stage[8]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit8);
    wdt_presc_count_bit(8);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[9], prev.wdt_presc_stage[9]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit9);
    wdt_presc_count_bit(9);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[10], prev.wdt_presc_stage[10]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit10);
    wdt_presc_count_bit(10);
  }
  if (kMonitorsAwake && (rise(wdt_presc_stage[11], prev.wdt_presc_stage[11]) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescCountBit11);
    wdt_presc_count_bit(11);
  }
  if (kMonitorsAwake && (rise(clk_main, prev.clk_main) || rise_held_sys_reset)) {
    step(PassStep::kWdtIrqUpdate);
    wdt_irq_update();
  }
  if (timers_awake && (rise(clk_tim2, prev.clk_tim2) || rise(clk_tim_presc, prev.clk_tim_presc))) {
    step(PassStep::kTim2IrqBits);
    const uint32_t irq_was = irqViewTimer2();
    tim2_irq_bits();
    if (irqViewTimer2() != irq_was) advance(kMarkIrqFlags);
  }
  // Start-up delay A's stage steps (bits 1 to 15). Their stage clocks are formed by the reset
  // controller's views before them and written by none of them, so the steps' guards are asked only
  // where one test of all fifteen stage clocks (or the held clear) finds an edge. The checking mode
  // asks every guard and counts one that holds where that test found none.
  const bool delay_a_due = rise_held_reset_delay_a_clr || chain_rises(clk_rstdly, prev.clk_rstdly, chain_first);
  if (delay_a_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (chain_step(rise(clk_rstdly[0], prev.clk_rstdly[0]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit1);
      reset_delay_a_bit(1);
    }
    if (chain_step(rise(clk_rstdly[1], prev.clk_rstdly[1]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit2);
      reset_delay_a_bit(2);
    }
    if (chain_step(rise(clk_rstdly[2], prev.clk_rstdly[2]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit3);
      reset_delay_a_bit(3);
    }
    if (chain_step(rise(clk_rstdly[3], prev.clk_rstdly[3]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit4);
      reset_delay_a_bit(4);
    }
    if (chain_step(rise(clk_rstdly[4], prev.clk_rstdly[4]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit5);
      reset_delay_a_bit(5);
    }
    if (chain_step(rise(clk_rstdly[5], prev.clk_rstdly[5]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit6);
      reset_delay_a_bit(6);
    }
    if (chain_step(rise(clk_rstdly[6], prev.clk_rstdly[6]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit7);
      reset_delay_a_bit(7);
    }
    if (chain_step(rise(clk_rstdly[7], prev.clk_rstdly[7]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit8);
      reset_delay_a_bit(8);
    }
    if (chain_step(rise(clk_rstdly[8], prev.clk_rstdly[8]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit9);
      reset_delay_a_bit(9);
    }
    if (chain_step(rise(clk_rstdly[9], prev.clk_rstdly[9]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit10);
      reset_delay_a_bit(10);
    }
    if (chain_step(rise(clk_rstdly[10], prev.clk_rstdly[10]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit11);
      reset_delay_a_bit(11);
    }
    if (chain_step(rise(clk_rstdly[11], prev.clk_rstdly[11]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit12);
      reset_delay_a_bit(12);
    }
    if (chain_step(rise(clk_rstdly[12], prev.clk_rstdly[12]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit13);
      reset_delay_a_bit(13);
    }
    if (chain_step(rise(clk_rstdly[13], prev.clk_rstdly[13]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit14);
      reset_delay_a_bit(14);
    }
    if (chain_step(rise(clk_rstdly[14], prev.clk_rstdly[14]) || rise_held_reset_delay_a_clr, delay_a_due)) {
      step(PassStep::kResetDelayABit15);
      reset_delay_a_bit(15);
    }
  }
  if constexpr (kConfig.spi_ports > 1) {
    if (spi1_awake && (rise(clk_io, prev.clk_io) || rise(clk_cpu, prev.clk_cpu) || rise(clk_spi1, prev.clk_spi1) ||
        rise_held_nvm_reset || rise_held_spi1_count_reset)) {
      step(PassStep::kSpi1WcolWindow);
      spi_wcol_window(spi[1], 1);
    }
  }
  step(PassStep::kCombo339);
  repeat_inputs(kRepeatAtPads);
  if (combinational()) {
    _combo__TOP__339(symsp);
    if (!kMonitorsRest) wdt_clock_request();  // resting: 0, as the last pass that ran it left it
  }
  if (spi0_awake && (rise_held_spi0_count_reset || rise(clk_cpu, prev.clk_cpu) || rise(clk_io, prev.clk_io) ||
      rise(clk_spi0, prev.clk_spi0) || rise_held_nvm_reset)) {
    step(PassStep::kSpi0WcolWindow);
    spi_wcol_window(spi[0], 0);
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_nvm_reset || rise(clk_usart0, prev.clk_usart0) ||
      rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset ||
      rise(clk_usart0_sfd, prev.clk_usart0_sfd) || rise(clk_usart1_sfd, prev.clk_usart1_sfd) ||
      rise(clk_usart2, prev.clk_usart2) || rise(clk_usart2_sfd, prev.clk_usart2_sfd)) {
    step(PassStep::kUsartBusyGate);
    const auto was = clk_req_idle;
    usart_busy_gate();
    if (clk_req_idle != was) advance(kMarkClockInputs);
  }
  if (usarts_awake && (rise(clk_usart1, prev.clk_usart1) || rise(clk_usart0, prev.clk_usart0) ||
      rise_held_sys_reset || rise(clk_usart0_sfd, prev.clk_usart0_sfd) ||
      rise(clk_usart1_sfd, prev.clk_usart1_sfd) || rise_held_usart0_flag_reset ||
      rise_held_usart1_flag_reset ||
      rise(clk_usart2, prev.clk_usart2) || rise(clk_usart2_sfd, prev.clk_usart2_sfd) || rise_held_usart2_flag_reset)) {
    step(PassStep::kUsartRequestOr);
    const uint8_t select_was = usart_req_any;
    usart_request_or();
    if (usart_req_any != select_was) advance(kMarkClockSelectInputs);
  }
  if (kMonitorsAwake && (rise_held_rst_chain_c || rise(clk_wdt, prev.clk_wdt))) {
    step(PassStep::kPrescResetUpdate);
    presc_reset_update();
  }
  if (kMonitorsAwake && (any_rise(wdt_presc_stage, prev.wdt_presc_stage) || rise_held_presc_reset)) {
    step(PassStep::kWdtPrescNextValue);
    _sequent__TOP__344(symsp);
  }
  if (kMonitorsAwake && (rise(clk_cpu, prev.clk_cpu))) {
    step(PassStep::kWdtCtrlReg);
    const uint8_t irq_was = wdt_irq_req;
    wdt_ctrl_reg();
    if (wdt_irq_req != irq_was) advance(kMarkIrqFlags);
  }
  step(PassStep::kCombo346);
  if (combinational()) {
    _combo__TOP__346(symsp);
    if (!kMonitorsRest) wdt_reset_request();  // the reset that timer 2's clear follows wakes the watchdog
    if (!kRest && !kUnitsRest) twi_int_set_net_pair(*this);
    if (!(kTimersRest || m_rest.timers_pass) || timersStirredOrWritten()) timer_event_nets();
  }
  if (rise_held_usart0_flag_reset || rise(clk_main, prev.clk_main) || rise_held_usart1_flag_reset ||
      rise_held_nvm_dec_reset || rise(clk_usart0, prev.clk_usart0) ||
      rise(clk_usart1, prev.clk_usart1) || rise_held_sys_reset ||
      rise(clk_usart0_sfd, prev.clk_usart0_sfd) || rise(clk_usart1_sfd, prev.clk_usart1_sfd) ||
      rise(clk_usart2, prev.clk_usart2) || rise(clk_usart2_sfd, prev.clk_usart2_sfd) || rise_held_usart2_flag_reset) {
    step(PassStep::kNvmPagewriteGate);
    const auto was = nvm_wait_gate;
    nvm_pagewrite_gate();
    if (nvm_wait_gate != was) advance(kMarkClockInputs);
  }
  if (rise_held_nvm_op_time4 || rise(clk_fast, prev.clk_fast) || rise_held_nvm_op_time5 ||
      rise(clk_nvm, prev.clk_nvm) || rise_held_nvm_reset) {
    step(PassStep::kFuseConfigOutputs);
    const uint8_t power_was = lock_both0;
    fuse_config_outputs();
    if (lock_both0 != power_was) advance(kMarkPowerInputs);
  }
  if (kMonitorsAwake && (any_rise(wdt_presc_stage, prev.wdt_presc_stage) || rise_held_presc_reset ||
      rise(clk_cpu, prev.clk_cpu))) {
    step(PassStep::kWdtPrescTaps);
    wdt_presc_taps();
  }
  if (kMonitorsAwake && (rise(clk_cpu, prev.clk_cpu) || rise_held_sys_reset)) {
    step(PassStep::kRstChainAUpdate);
    rst_chain_a_update();
  }
  step(PassStep::kCombo351);
  repeat_inputs(kRepeatAtFuseLatches);
  // Every step of the NVM controller comes before this block: the memos in it that read the
  // controller's fields compare them after a pass that ran its steps.
  if (nvm_awake) stirNvmMemos(true);
  if (combinational()) {
    _combo__TOP__351(symsp);
    if (!kMonitorsRest) xosc_mon_enables();  // the NVM reset it follows wakes the monitors
    if (!(kTimersRest || m_rest.timers_pass) || timersLateStirred()) timer_count_nets();
    if (!kRest || spi_nets_stirred()) spi_nets_marked();
  }
  if (rise(clk_xosc_mon, prev.clk_xosc_mon) || rise_held_reset_delay_b_reset) {
    step(PassStep::kResetDelayBBit0);
    reset_delay_b_bit(0);
  }
  if (rise_held_ioscctrl_i_xosc_monitor_reset_xosc_sync ||
      rise(xosc_sync_clk, prev.xosc_sync_clk)) {
    step(PassStep::kXoscChangeSync);
    xosc_change_sync();
  }
  if (rise_held_usart0_pin_ff_clr || rise(usart[0].pin_clk, prev.usart0_pin_clk)) {
    step(PassStep::kUsart0EventFlag);
    usart_event_flag(usart[0]);
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (rise_held_usart1_pin_ff_clr || rise(usart[1].pin_clk, prev.usart1_pin_clk)) {
      step(PassStep::kUsart1EventFlag);
      usart_event_flag(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (rise_held_usart2_pin_ff_clr || rise(usart[2].pin_clk, prev.usart2_pin_clk)) {
      step(PassStep::kUsart2EventFlag);
      usart_event_flag(usart[2]);
    }
  }
  // The external interrupts' edge steps, on one test of their pins (one word of the direct nets,
  // masked) and of their clears' held terms, as the strobes' group.
  const uint64_t ext_pins_mask = in_word(*this, ext_irq0_pin, ext_irq0_pin) |
                                 in_word(*this, ext_irq0_pin, ext_irq1_pin) |
                                 (kConfig.ext_irq_inputs > 2 ? in_word(*this, ext_irq0_pin, ext_irq2_pin) : 0);
  const bool ext_pins_due = rise_held_ext_irq0_clear || rise_held_ext_irq1_clear || rise_held_ext_irq2_clear ||
                            word_due(ext_irq0_pin, prev.ext_irq0_pin, ext_pins_mask);
  if (ext_pins_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if constexpr (kConfig.ext_irq_inputs > 2) {
      if (word_step(fall(ext_irq2_pin, prev.ext_irq2_pin) || rise_held_ext_irq2_clear, ext_pins_due)) {
        step(PassStep::kExtIrq2FallEdge);
        ext_irq2_fall_edge();
      }
      if (word_step(rise(ext_irq2_pin, prev.ext_irq2_pin) || rise_held_ext_irq2_clear, ext_pins_due)) {
        step(PassStep::kExtIrq2RiseEdge);
        ext_irq2_rise_edge();
      }
    }
    if (word_step(fall(ext_irq1_pin, prev.ext_irq1_pin) || rise_held_ext_irq1_clear, ext_pins_due)) {
      step(PassStep::kExtIrq1FallEdge);
      ext_irq1_fall_edge();
    }
    if (word_step(rise(ext_irq1_pin, prev.ext_irq1_pin) || rise_held_ext_irq1_clear, ext_pins_due)) {
      step(PassStep::kExtIrq1RiseEdge);
      ext_irq1_rise_edge();
    }
    if (word_step(fall(ext_irq0_pin, prev.ext_irq0_pin) || rise_held_ext_irq0_clear, ext_pins_due)) {
      step(PassStep::kExtIrq0FallEdge);
      ext_irq0_fall_edge();
    }
    if (word_step(rise(ext_irq0_pin, prev.ext_irq0_pin) || rise_held_ext_irq0_clear, ext_pins_due)) {
      step(PassStep::kExtIrq0RiseEdge);
      ext_irq0_rise_edge();
    }
  }
  step(PassStep::kCombo360);
  if (combinational()) {
    _combo__TOP__360(symsp);
    // An interface resting as a unit runs its line nets only when the sleep start is up (it was 0 when
    // the interface came to rest); in the rest group's instance, when it moved within the pass.
    if (kRest ? restTwiStirred() : (!kUnitsRest || twi_sleep_start)) twi_line_net_pair(*this);
  }
  if (kMonitorsAwake && (rise_held_xosc_mon_count_reset || rise(clk_xosc_mon, prev.clk_xosc_mon))) {
    step(PassStep::kXoscEdgeCounter);
    xosc_edge_counter();
  }
  if (rise_held_usart0_pin_ff_clr || rise(usart[0].pin_clk, prev.usart0_pin_clk) ||
      rise(clk_usart0, prev.clk_usart0) || rise_held_sys_reset ||
      rise(clk_usart0_sfd, prev.clk_usart0_sfd)) {
    step(PassStep::kUsart0FlagResetUpdate);
    usart_flag_reset_update(usart[0]);
  }
  if constexpr (kConfig.usart_ports > 1) {
    if (rise_held_sys_reset || rise(usart[1].pin_clk, prev.usart1_pin_clk) ||
        rise_held_usart1_pin_ff_clr || rise(clk_usart1, prev.clk_usart1) ||
        rise(clk_usart1_sfd, prev.clk_usart1_sfd)) {
      step(PassStep::kUsart1FlagResetUpdate);
      usart_flag_reset_update(usart[1]);
    }
  }
  if constexpr (kConfig.usart_ports > 2) {
    if (rise_held_sys_reset || rise(usart[2].pin_clk, prev.usart2_pin_clk) ||
        rise_held_usart2_pin_ff_clr || rise(clk_usart2, prev.clk_usart2) ||
        rise(clk_usart2_sfd, prev.clk_usart2_sfd)) {
      step(PassStep::kUsart2FlagResetUpdate);
      usart_flag_reset_update(usart[2]);
    }
  }
  if (rise(clk_io, prev.clk_io)) {
    step(PassStep::kExtIrqClearUpdate);
    ext_irq_clear_update();
  }
  // Start-up delay B's stage steps (bits 1 to 13), on one test of their stage clocks as delay A's.
  const bool delay_b_due =
      rise_held_reset_delay_b_reset || chain_rises(reset_delay_b_clk, prev.reset_delay_b_clk, chain_first);
  if (delay_b_due || VL_UNLIKELY(m_repeatCheck != nullptr)) {
    if (chain_step(rise(reset_delay_b_clk[0], prev.reset_delay_b_clk[0]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit1);
      reset_delay_b_bit(1);
    }
    if (chain_step(rise(reset_delay_b_clk[1], prev.reset_delay_b_clk[1]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit2);
      reset_delay_b_bit(2);
    }
    if (chain_step(rise(reset_delay_b_clk[2], prev.reset_delay_b_clk[2]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit3);
      reset_delay_b_bit(3);
    }
    if (chain_step(rise(reset_delay_b_clk[3], prev.reset_delay_b_clk[3]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit4);
      reset_delay_b_bit(4);
    }
    if (chain_step(rise(reset_delay_b_clk[4], prev.reset_delay_b_clk[4]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit5);
      reset_delay_b_bit(5);
    }
    if (chain_step(rise(reset_delay_b_clk[5], prev.reset_delay_b_clk[5]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit6);
      reset_delay_b_bit(6);
    }
    if (chain_step(rise(reset_delay_b_clk[6], prev.reset_delay_b_clk[6]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit7);
      reset_delay_b_bit(7);
    }
    if (chain_step(rise(reset_delay_b_clk[7], prev.reset_delay_b_clk[7]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit8);
      reset_delay_b_bit(8);
    }
    if (chain_step(rise(reset_delay_b_clk[8], prev.reset_delay_b_clk[8]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit9);
      reset_delay_b_bit(9);
    }
    if (chain_step(rise(reset_delay_b_clk[9], prev.reset_delay_b_clk[9]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit10);
      reset_delay_b_bit(10);
    }
    if (chain_step(rise(reset_delay_b_clk[10], prev.reset_delay_b_clk[10]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit11);
      reset_delay_b_bit(11);
    }
    if (chain_step(rise(reset_delay_b_clk[11], prev.reset_delay_b_clk[11]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit12);
      reset_delay_b_bit(12);
    }
    if (chain_step(rise(reset_delay_b_clk[12], prev.reset_delay_b_clk[12]) || rise_held_reset_delay_b_reset, delay_b_due)) {
      step(PassStep::kResetDelayBBit13);
      reset_delay_b_bit(13);
    }
  }
  if (kMonitorsAwake) {
    step(PassStep::kResetClockMonitorOutputs);
    reset_clock_monitor_outputs();
  }
  if (kMonitorsAwake && (rise(clk_xosc_mon, prev.clk_xosc_mon) || rise_held_xosc_mon_preset)) {
    step(PassStep::kXoscMonCountResetUpdate);
    xosc_mon_count_reset_update();
  }
  if ((kMonitorsAwake && rise(clk_xosc_mon, prev.clk_xosc_mon)) || rise_held_xosc_mon_count_reset ||
      rise_held_ioscctrl_i_xosc_monitor_reset_xosc_sync ||
      rise(xosc_sync_clk, prev.xosc_sync_clk)) {
    step(PassStep::kXoscChangeFlag);
    xosc_change_flag();
  }
  if (rise(clk_cpu, prev.clk_cpu)) {
    step(PassStep::kIrqAckDecode);
    irq_ack_decode();
  }
  if (rise(clk_presc, prev.clk_presc) || rise_held_reset_req_latch) {
    step(PassStep::kSysResetUpdate);
    const uint8_t was_reset = sys_reset;
    sys_reset_update();
    if (sys_reset != was_reset) {
      advance(kMarkReset);
      advance(kMarkResetInputs);
      advance(kMarkPowerInputs);
    }
  }
  if (kMonitorsAwake && (rise(clk_xosc_mon, prev.clk_xosc_mon) || rise_held_xosc_mon_count_reset ||
      rise_held_xosc_mon_reset)) {
    step(PassStep::kXoscMonStateUpdate);
    xosc_mon_state_update();
  }

  // Checking mode: the run's edge bits, formed again from the nets as the pass leaves them, must be
  // the ones the pass tested (a writer after the clock controller would move them).
  if (VL_UNLIKELY(m_repeatCheck != nullptr) &&
      !(ClockControllerEdges(clockNetBytes(*this), clockNetBytes(prev)) == clock_edges))
    clockEdgesWrong();

  step(PassStep::kRecordPrevious);
  uint8_t changed_nets = recordPreviousValues();
  step(PassStep::kRecordHeld);
  const uint8_t changed_held = recordHeldCopies();
  m_passChanged |= changed_nets | changed_held;
  m_heldChanged |= changed_held;
  m_heldCopiesMoved = changed_held & m_heldCopiesKept;
  m_repeat.complete = !kProbed;
  m_plainPass = false;
  return true;
}

void Vsim_top::clockEdgesWrong() {
  ++m_repeatCheck->edges_wrong;
  if (m_repeatCheck->on_wrong != nullptr) m_repeatCheck->on_wrong("a clock net moved after its edge bits were formed");
}

// Checking mode: the pass that leaves the groups' or the resting units' steps out runs, then the full
// pass from the same store; the two stores must be equal, and the full pass's is kept.
void Vsim_top::restCheckedPass(Syms* symsp, bool group, bool monitors) {
  RepeatCheck& check = *m_repeatCheck;
  auto* const store = const_cast<uint8_t*>(storeBytes());
  const size_t size = storeSize();
  check.rest_before.assign(store, store + size);
  // The value memos as the full pass would find them (the rest pass's calls read its own store).
  const DeviceConfigMemo device_config = m_deviceConfigMemo;
  const LockGroupMemo lock_group = m_lockGroupMemo;
  const SpmNetsMemo spm_nets = m_spmNetsMemo;
  const StageClockMemos stage_clocks = m_stageClockMemo;
  const ClockNetImages clock_nets = m_markedClockNets;
  const uint8_t held_copies_moved = m_heldCopiesMoved;
  const uint8_t twi_sleep_taken = m_twiSleepTaken;
  // The rest pass forms the clock controller's nets (the full pass checks its images): a wrong image
  // there would leave its previous values in the history and the passes would not settle.
  m_markedClockNets.held = 0;
  // The change marks and what each marked call saw of them, likewise: the rest pass's steps and calls
  // move them on its own store.
  const CheckedMarks marks = checkedMarks();
  // The rest pass runs without the mode's own checks: the full pass checks the calls it leaves out,
  // and any difference of the rest pass shows in the stores' compare.
  // It runs as a plain pass does: after a pass that left the main clock high, the falling-edge
  // instance first.
  m_repeatCheck = nullptr;
  if (group && monitors)
    eval_pass_on_clock<true, true>(symsp);
  else if (group)
    eval_pass_on_clock<true, false>(symsp);
  else if (monitors)
    eval_pass_on_units<true>(symsp);
  else
    eval_pass_on_units<false>(symsp);  // resting units alone
  m_repeatCheck = &check;
  check.rest_after.assign(store, store + size);
  std::memcpy(store, check.rest_before.data(), size);
  m_deviceConfigMemo = device_config;
  m_lockGroupMemo = lock_group;
  m_spmNetsMemo = spm_nets;
  m_stageClockMemo = stage_clocks;
  m_markedClockNets = clock_nets;
  m_heldCopiesMoved = held_copies_moved;
  m_twiSleepTaken = twi_sleep_taken;
  restoreCheckedMarks(marks);
  // The full pass runs every unit's steps; the units' test after it takes the pass as the one that left
  // them out (the store kept is the full pass's, which must be the same).
  const uint16_t units = m_units.pass;
  m_units.pass = 0;
  eval_pass<false, false>(symsp);
  m_units.pass = units;
  ++check.rest_passes;
  if (std::memcmp(store, check.rest_after.data(), size) != 0) {
    ++check.rest_wrong;
    if (check.on_wrong != nullptr) check.on_wrong("a pass that left the rest group's or a resting unit's steps out differed from the full pass");
  }
}

// The settle halves of the first evaluation. The first half sets the values nothing else assigns
// (the constant override of port D, the bits that no register file writes), stores the time of the
// first evaluation, and lets the internal reset follow its synchroniser without the clock edge, so
// the model leaves its first evaluation in reset; the passes of each iteration compute the rest.
void Vsim_top::_settle__TOP__5(Syms*) {
  pin_constants();
  settle_constants();
  nvm_time_restart();
  nvm_op_disarm();
  nvm_fill_toggle();
  sys_reset_update();
}
void Vsim_top::_settle__TOP__165(Syms*) { nvm_buffer_toggle(); }

// Bits that no register file or block writes: the touch controller's 0xE0 bits 0 and 5..7 and 0xE1
// bits 2 and 3, bits 3 and 4 of the NVM configuration latch, bits 19..21 of the core's control vector.
void Vsim_top::settle_constants() {
  ptc_reg_e0 = static_cast<uint8_t>(ptc_reg_e0 & ~0xE1u);
  ptc_reg_e1 = static_cast<uint8_t>(ptc_reg_e1 & ~0x0Cu);
  cfg_latch_b = static_cast<uint8_t>(cfg_latch_b & ~0x18u);
  core_ctrl_vec &= ~(uint32_t{7} << 19);
}

}  // namespace kelto_b
