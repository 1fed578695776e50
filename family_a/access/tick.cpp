// Debug-access port, clock tick: drives the chip's five clock inputs from the simulated time and
// tells the caller whether an evaluation is due; and how many ticks ahead toggle nothing, so that the
// frame advances its time through them without ticking.
#include "family_a/model/Vsim_top.h"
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

// The frame's half period after its first tick, made here: the quiet ticks, then the tick, the
// evaluation, and the main clock and state read after it, in the frame's order with the frame's
// additions to its clock (`now` is the frame's time stamp, which sc_time_stamp answers). The time
// tests are taken once for the quiet ticks and the tick that ends them, as quietTicks and dpiTick
// take them; only the calls between frame and model and the repeated tests are gone.
uint32_t Vsim_top::ticksUntilChange(double& now, double step, uint32_t limit, uint32_t reference, uint32_t* seen) {
  uint32_t made = 0;
  while (made < limit) {
    if (sim_reset_req & 1u) {
      // Every tick toggles.
      ++made;
      now += step;
      uint32_t due = 0;
      __Vdpiexp_sim_top__DOT__dpiTick_TOP(m_symsp, due);
    } else {
      const ToggleTest test = toggle_test(*this);
      double t = now;
      bool toggles = false;
      while (made < limit && !toggles) {
        t += step;
        ++made;
        toggles = test.toggles(t);
      }
      now = t;
      if (!toggles) break;
      toggle_inputs(*this, test, t);
    }
    Vsim_top::eval();
    const uint32_t answer = Vsim_top::mainClockAndState();
    if ((answer & 2u) != 0 || (answer & 1u) != reference) {
      *seen = answer | kTicksEnded;
      break;
    }
  }
  return made;
}

}  // namespace kelto_a
