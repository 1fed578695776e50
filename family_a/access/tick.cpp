// Debug-access port, clock tick: drives the chip's five clock inputs from the simulated time and
// tells the caller whether an evaluation is due; and how many ticks ahead toggle nothing, so that the
// frame advances its time through them without ticking.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "frame/Model_device.h"

namespace kelto_a {

namespace {
constexpr double kHalfPeriod1 = 15.625;   // input 1: equal to the time step
constexpr double kHalfPeriod23 = 15625.0; // inputs 2 and 3 (one toggle time for both)
constexpr double kHalfPeriod4 = 25.0;     // input 4
// Inputs whose edges alone let an evaluation leave logic out: oscillators 0 and 1.
constexpr uint8_t kOscEdgeInputs = 0x3;
constexpr uint8_t kAllInputs = 0x1F;
constexpr uint8_t kOscSelectBit = 3;      // of sim_osc_ctrl: half-period table entry 1 for input 0
}  // namespace

namespace {
// The time tests of a tick, from the inputs' enables and last toggle times as they stand.
struct ToggleTest {
  double h0;
  bool e0, e1, e4, e2, e3;
  double last0, last1, last4, last23;
  // True when a tick at time `now` toggles at least one input.
  bool toggles(double now) const {
    return (e0 && now - last0 >= h0) || (e1 && now - last1 >= kHalfPeriod1) || (e4 && now - last4 >= kHalfPeriod4) ||
           ((e2 || e3) && now - last23 >= kHalfPeriod23);
  }
};

ToggleTest toggle_test(const Vsim_top& top) {
  const auto enabled = [&top](unsigned n) {
    return top.sim_clk_enable == 0 || ((top.sim_clk_enable >> n) & 1u) != 0;
  };
  return ToggleTest{top.sim_osc_half_period[(top.sim_osc_ctrl >> kOscSelectBit) & 1u],
                    enabled(0),
                    enabled(1),
                    enabled(4),
                    enabled(2),
                    enabled(3),
                    top.sim_clk_t_last0,
                    top.sim_clk_t_last1,
                    top.sim_clk_t_last4,
                    top.sim_clk_t_last23};
}

// The tick at time `now` outside the power-on reset request: every input whose half period ran out
// toggles and takes `now` as its toggle time (inputs 2 and 3 share theirs). Answers 1 when one did.
uint32_t toggle_inputs(Vsim_top& top, const ToggleTest& test, double now) {
  uint32_t due = 0;
  const uint8_t before = top.sim_clk_in;
  const auto toggle = [&top, &due](unsigned n) {
    top.sim_clk_in = static_cast<uint8_t>(top.sim_clk_in ^ (1u << n));
    due = 1;
  };
  if (test.e0 && now - test.last0 >= test.h0) {
    toggle(0);
    top.sim_clk_t_last0 = now;
  }
  if (test.e1 && now - test.last1 >= kHalfPeriod1) {
    toggle(1);
    top.sim_clk_t_last1 = now;
  }
  if (test.e4 && now - test.last4 >= kHalfPeriod4) {
    toggle(4);
    top.sim_clk_t_last4 = now;
  }
  if (now - test.last23 >= kHalfPeriod23) {
    if (test.e2) {
      toggle(2);
      top.sim_clk_t_last23 = now;
    }
    if (test.e3) {
      toggle(3);
      top.sim_clk_t_last23 = now;
    }
  }
  // An evaluation after a toggle of oscillator inputs 0 and 1 alone may leave out what their edges
  // do not reach.
  const unsigned toggled = static_cast<unsigned>(top.sim_clk_in ^ before);
  top.m_osc.tick_osc_only = toggled != 0 && (toggled & ~unsigned{kOscEdgeInputs}) == 0;
  return due;
}
}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiTick_TOP(Syms* symsp, uint32_t& evalDue) {
  Vsim_top& top = fromSyms(symsp);
  // While the power-on reset is requested every tick inverts every input and the toggle times
  // stand still.
  if (top.sim_reset_req & 1u) {
    top.sim_clk_in = static_cast<uint8_t>(top.sim_clk_in ^ kAllInputs);
    top.m_osc.tick_osc_only = false;
    evalDue = 1;
    return;
  }
  evalDue = toggle_inputs(top, toggle_test(top), sc_time_stamp());
}


// Counts the ticks ahead with the same time tests dpiTick makes, at the times the caller's clock
// will show (each the one before plus `step`). While the power-on reset is requested every tick
// toggles.
uint32_t Vsim_top::quietTicks(double now, double step, uint32_t limit) {
  if (sim_reset_req & 1u) return 0;
  const ToggleTest test = toggle_test(*this);
  double t = now;
  for (uint32_t n = 0; n < limit; ++n) {
    t += step;
    if (test.toggles(t)) return n;
  }
  return limit;
}

namespace {
// The original loop of the model's ticks outside the power-on reset request: the time tests taken
// once for the quiet ticks and the tick that ends them, as quietTicks and dpiTick take them. Used
// where the due times below cannot be shown (an input's last toggle time or half period that is not
// finite).
uint32_t ticks_by_tests(Vsim_top& top, double& now, double step, uint32_t limit, uint32_t reference,
                        uint32_t* seen) {
  uint32_t made = 0;
  while (made < limit) {
    const ToggleTest test = toggle_test(top);
    double t = now;
    bool toggles = false;
    while (made < limit && !toggles) {
      t += step;
      ++made;
      toggles = test.toggles(t);
    }
    now = t;
    if (!toggles) break;
    toggle_inputs(top, test, t);
    top.eval();
    const uint32_t answer = top.mainClockAndState();
    if ((answer & 2u) != 0 || (answer & 1u) != reference) {
      *seen = answer | model_verilated::kTicksEnded;
      break;
    }
  }
  return made;
}

// The double `by` doubles away from a positive finite time (up where `by` is positive).
double next_double(double x, int64_t by) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits += static_cast<uint64_t>(by);
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

// The time from which a tick toggles an input whose last toggle was at `last` and whose half period
// is `half`. The tick at time t tests `t - last >= half`; with `last` finite the rounded difference
// never falls as t grows, so the test holds from one double on and for no double below it. That
// double is `last + half` as rounded, or the double above it where the sum rounded down: it is the
// one where the test holds and does not hold at the double below. False where it is not shown so (a
// sum that is not positive and finite, which a non-finite operand gives too, or rounding by more than
// a double): the caller then tests every tick as dpiTick does.
bool due_time(double last, double half, double& due) {
  const double at = last + half;
  if (!(at > 0.0 && at <= std::numeric_limits<double>::max())) return false;
  if (at - last >= half) {
    if (next_double(at, -1) - last >= half) return false;
    due = at;
    return true;
  }
  const double above = next_double(at, 1);
  if (!(above - last >= half)) return false;
  due = above;
  return true;
}

// The due times' slots (Vsim_top::TickDue): inputs 0, 1 and 4, and inputs 2 and 3 with their shared
// toggle time.
using TickDue = Vsim_top::TickDue;
enum : unsigned { kSlot0, kSlot1, kSlot4, kSlot23, kSlots };
// The inputs of each slot, as bits of sim_clk_in.
constexpr uint8_t kSlotInputs[kSlots] = {0x01, 0x02, 0x10, 0x0C};
// The due time of a slot whose inputs are off: no finite time reaches it, and the mask of the inputs
// on leaves it out at an infinite one.
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr uint16_t kNotFormed = 0xFFFF;

// What the due times follow besides the last toggle times and input 0's half period: the enables and
// the select of that half period.
uint16_t due_key(const Vsim_top& top) {
  return static_cast<uint16_t>(top.sim_clk_enable | ((top.sim_osc_ctrl >> kOscSelectBit) & 1u) << 8);
}

uint64_t bits_of(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The store's last toggle times, input 0's half period and key are those the due times were formed
// from (bit for bit).
// `keyed` false: a test seam leaves the key and input 0's half period out.
bool due_current(const Vsim_top& top, const TickDue& d, bool keyed = true) {
  if (keyed ? d.key != due_key(top) ||
                  bits_of(d.h0) != bits_of(top.sim_osc_half_period[(top.sim_osc_ctrl >> kOscSelectBit) & 1u])
            : d.key == kNotFormed)
    return false;
  return bits_of(d.last[kSlot0]) == bits_of(top.sim_clk_t_last0) &&
         bits_of(d.last[kSlot1]) == bits_of(top.sim_clk_t_last1) &&
         bits_of(d.last[kSlot4]) == bits_of(top.sim_clk_t_last4) &&
         bits_of(d.last[kSlot23]) == bits_of(top.sim_clk_t_last23);
}

void take_first(TickDue& d) {
  d.first = std::min(std::min(d.at[kSlot0], d.at[kSlot1]), std::min(d.at[kSlot4], d.at[kSlot23]));
}

bool slot_due(bool on, double last, double half, double& due) {
  due = kNever;
  return !on || due_time(last, half, due);
}

// The due times from the store as it stands (the time tests dpiTick would take). False where one
// cannot be shown; the times are then marked not formed.
bool form_due(const Vsim_top& top, TickDue& d) {
  const ToggleTest test = toggle_test(top);
  d.key = due_key(top);
  d.h0 = test.h0;
  d.last[kSlot0] = test.last0;
  d.last[kSlot1] = test.last1;
  d.last[kSlot4] = test.last4;
  d.last[kSlot23] = test.last23;
  d.on = static_cast<uint8_t>((test.e0 ? 0x01u : 0u) | (test.e1 ? 0x02u : 0u) | (test.e2 ? 0x04u : 0u) |
                              (test.e3 ? 0x08u : 0u) | (test.e4 ? 0x10u : 0u));
  const bool ok = slot_due(test.e0, test.last0, test.h0, d.at[kSlot0]) &&
                  slot_due(test.e1, test.last1, kHalfPeriod1, d.at[kSlot1]) &&
                  slot_due(test.e4, test.last4, kHalfPeriod4, d.at[kSlot4]) &&
                  slot_due(test.e2 || test.e3, test.last23, kHalfPeriod23, d.at[kSlot23]);
  take_first(d);
  if (!ok) d.key = kNotFormed;
  return ok;
}

// The inputs a tick at time `t` toggles, as toggle_inputs finds them.
unsigned due_toggles(const TickDue& d, double t) {
#if defined(__SSE2__)
  // The four comparisons as two pairs: bit k of `reached` is slot k's.
  static constexpr uint8_t kReached[16] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13,
                                           0x0C, 0x0D, 0x0E, 0x0F, 0x1C, 0x1D, 0x1E, 0x1F};
  const __m128d now = _mm_set1_pd(t);
  const int reached = _mm_movemask_pd(_mm_cmpge_pd(now, _mm_loadu_pd(&d.at[kSlot0]))) |
                      _mm_movemask_pd(_mm_cmpge_pd(now, _mm_loadu_pd(&d.at[kSlot4]))) << 2;
  return kReached[reached] & d.on;
#else
  return ((t >= d.at[kSlot0] ? 0x01u : 0u) | (t >= d.at[kSlot1] ? 0x02u : 0u) | (t >= d.at[kSlot4] ? 0x10u : 0u) |
          (t >= d.at[kSlot23] ? 0x0Cu : 0u)) &
         d.on;
#endif
}

// The tick at time `t` that toggles `toggled`: the store as toggle_inputs leaves it, and the last
// toggle times the due times follow.
void toggle_due(Vsim_top& top, TickDue& d, unsigned toggled, double t) {
  if (VL_LIKELY(toggled == 0x01u)) {
    top.sim_clk_t_last0 = d.last[kSlot0] = t;
  } else {
    if (toggled & 0x01u) top.sim_clk_t_last0 = d.last[kSlot0] = t;
    if (toggled & 0x02u) top.sim_clk_t_last1 = d.last[kSlot1] = t;
    if (toggled & 0x10u) top.sim_clk_t_last4 = d.last[kSlot4] = t;
    if (toggled & 0x0Cu) top.sim_clk_t_last23 = d.last[kSlot23] = t;
  }
  top.sim_clk_in = static_cast<uint8_t>(top.sim_clk_in ^ toggled);
  top.m_osc.tick_osc_only = toggled != 0 && (toggled & ~unsigned{kOscEdgeInputs}) == 0;
}

// The due times of the inputs toggled at `t` (their last toggle time now `t`).
template <bool kChecked>
bool refresh_due(const Vsim_top& top, TickDue& d, unsigned toggled, double t) {
  bool ok = true;
  if (toggled & 0x01u) ok = due_time(t, d.h0, d.at[kSlot0]);
  if (VL_UNLIKELY(toggled & ~0x01u)) {
    if (toggled & 0x02u) ok = due_time(t, kHalfPeriod1, d.at[kSlot1]) && ok;
    if (toggled & 0x10u) ok = due_time(t, kHalfPeriod4, d.at[kSlot4]) && ok;
    if (toggled & 0x0Cu) ok = due_time(t, kHalfPeriod23, d.at[kSlot23]) && ok;
  }
  if (kChecked && VL_UNLIKELY(static_cast<uint8_t>(top.m_memoKeyDrop) == osc_seams::kTickDueOneDoubleLate)) {
    for (unsigned k = 0; k < kSlots; ++k)
      if (toggled & kSlotInputs[k]) d.at[k] = next_double(d.at[k], 1);
  }
  take_first(d);
  if (!ok) d.key = kNotFormed;
  return ok;
}

// A tick whose inputs differ from what the time tests make them, in the checking mode: counted as
// a wrong evaluation at the byte of the clock inputs.
void tick_wrong(Vsim_top& top) {
  if (top.m_oscCheck == nullptr) return;
  Vsim_top::OscEdgeCheck& c = *top.m_oscCheck;
  const size_t byte = static_cast<size_t>(reinterpret_cast<const uint8_t*>(&top.sim_clk_in) - top.storeBytes());
  if (c.wrong == 0) c.first_wrong_byte = byte;
  ++c.wrong;
  if (c.on_wrong != nullptr) c.on_wrong(byte);
}

// The model's ticks outside the power-on reset request, on the due times: a quiet tick costs one
// comparison; the toggling tick takes the toggled inputs' next due times, and an evaluation that
// moved the enables or the select forms them all again. The checked instance (the checking mode, or
// forced passes) evaluates through eval() and, in the checking mode, takes every tick's time tests
// as the loop above takes them: they decide, and a tick where the due times differ is counted wrong.
template <bool kChecked>
uint32_t ticks_by_due_times(Vsim_top& top, double& now, double step, uint32_t limit, uint32_t reference,
                            uint32_t* seen) {
  TickDue& d = top.m_tickDue;
  const bool stale_seam =
      kChecked && VL_UNLIKELY(static_cast<uint8_t>(top.m_memoKeyDrop) == osc_seams::kTickDueKeptOverEnables);
  if (!due_current(top, d, !stale_seam) && !form_due(top, d))
    return ticks_by_tests(top, now, step, limit, reference, seen);
  const bool tested = kChecked && top.m_oscCheck != nullptr;
  uint32_t made = 0;
  double t = now;
  while (made < limit) {
    ToggleTest test{};
    if (tested) test = toggle_test(top);
    unsigned toggled = 0;
    bool toggles = false;
    while (made < limit) {
      t += step;
      ++made;
      if (tested) {
        toggled = t >= d.first ? due_toggles(d, t) : 0u;
        toggles = test.toggles(t);
        if ((toggled != 0) != toggles) tick_wrong(top);
      } else if (t >= d.first) {
        toggled = due_toggles(d, t);
        toggles = toggled != 0;
      }
      if (toggles) break;
    }
    now = t;
    if (!toggles) break;
    if (tested) {
      const uint8_t before = top.sim_clk_in;
      toggle_inputs(top, test, t);
      const unsigned by_test = static_cast<unsigned>(top.sim_clk_in ^ before);
      if (toggled != by_test) tick_wrong(top);
      toggled = by_test;
      d.last[kSlot0] = top.sim_clk_t_last0;
      d.last[kSlot1] = top.sim_clk_t_last1;
      d.last[kSlot4] = top.sim_clk_t_last4;
      d.last[kSlot23] = top.sim_clk_t_last23;
    } else {
      toggle_due(top, d, toggled, t);
    }
    bool ok = refresh_due<kChecked>(top, d, toggled, t);
    if (kChecked)
      top.eval();
    else
      top.eval_passes();  // eval() without the checking mode and forced passes
    if (VL_UNLIKELY(due_key(top) != d.key) && !stale_seam) ok = form_due(top, d) && ok;
    const uint32_t answer = top.mainClockAndState();
    if ((answer & 2u) != 0 || (answer & 1u) != reference) {
      *seen = answer | model_verilated::kTicksEnded;
      break;
    }
    if (VL_UNLIKELY(!ok)) return made + ticks_by_tests(top, now, step, limit - made, reference, seen);
  }
  return made;
}
}  // namespace

// The frame's half period after its first tick, made here: the quiet ticks, then the tick, the
// evaluation, and the main clock and state read after it, in the frame's order with the frame's
// additions to its clock (`now` is the frame's time stamp, which sc_time_stamp answers). While the
// power-on reset is requested every tick toggles; only the host sets or clears that request, so it
// is read once. Otherwise the ticks compare their times with the inputs' due times (TickDue).
uint32_t Vsim_top::ticksUntilChange(double& now, double step, uint32_t limit, uint32_t reference, uint32_t* seen) {
  if (sim_reset_req & 1u) {
    uint32_t made = 0;
    while (made < limit) {
      // Every tick toggles.
      ++made;
      now += step;
      uint32_t due = 0;
      __Vdpiexp_sim_top__DOT__dpiTick_TOP(m_symsp, due);
      Vsim_top::eval();
      const uint32_t answer = Vsim_top::mainClockAndState();
      if ((answer & 2u) != 0 || (answer & 1u) != reference) {
        *seen = answer | kTicksEnded;
        break;
      }
    }
    return made;
  }
  if (VL_UNLIKELY(m_oscCheck != nullptr || m_forcedPasses != 0))
    return ticks_by_due_times<true>(*this, now, step, limit, reference, seen);
  return ticks_by_due_times<false>(*this, now, step, limit, reference, seen);
}

}  // namespace kelto_a
