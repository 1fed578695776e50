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
// The time tests of one tick at time `now`: true when the tick toggles at least one input.
struct ToggleTest {
  double h0;
  bool e0, e1, e4, e23;
  double last0, last1, last4, last23;
  bool toggles(double now) const {
    return (e0 && now - last0 >= h0) || (e1 && now - last1 >= kHalfPeriod1) || (e4 && now - last4 >= kHalfPeriod4) ||
           (e23 && now - last23 >= kHalfPeriod23);
  }
};
}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiTick_TOP(Syms* symsp, uint32_t& evalDue) {

  Vsim_top& top = fromSyms(symsp);
  const double now = sc_time_stamp();
  const double h0 = top.sim_osc_half_period[(top.sim_osc_ctrl >> kOscSelectBit) & 1u];
  uint32_t due = 0;

  // While the power-on reset is requested every tick inverts every input and the toggle times
  // stand still.
  if (top.sim_reset_req & 1u) {
    top.sim_clk_in = static_cast<uint8_t>(top.sim_clk_in ^ kAllInputs);
    top.m_osc.tick_osc_only = false;
    evalDue = 1;
    return;
  }

  const auto enabled = [&top](unsigned n) {
    return top.sim_clk_enable == 0 || ((top.sim_clk_enable >> n) & 1u) != 0;
  };
  const uint8_t before = top.sim_clk_in;
  const auto toggle = [&top, &due](unsigned n) {
    top.sim_clk_in = static_cast<uint8_t>(top.sim_clk_in ^ (1u << n));
    due = 1;
  };

  if (enabled(0) && now - top.sim_clk_t_last0 >= h0) {
    toggle(0);
    top.sim_clk_t_last0 = now;
  }
  if (enabled(1) && now - top.sim_clk_t_last1 >= kHalfPeriod1) {
    toggle(1);
    top.sim_clk_t_last1 = now;
  }
  if (enabled(4) && now - top.sim_clk_t_last4 >= kHalfPeriod4) {
    toggle(4);
    top.sim_clk_t_last4 = now;
  }
  if (now - top.sim_clk_t_last23 >= kHalfPeriod23) {
    if (enabled(2)) {
      toggle(2);
      top.sim_clk_t_last23 = now;
    }
    if (enabled(3)) {
      toggle(3);
      top.sim_clk_t_last23 = now;
    }
  }
  evalDue = due;
  // An evaluation after a toggle of oscillator inputs 0 and 1 alone may leave out what their edges
  // do not reach.
  const unsigned toggled = static_cast<unsigned>(top.sim_clk_in ^ before);
  top.m_osc.tick_osc_only = toggled != 0 && (toggled & ~unsigned{kOscEdgeInputs}) == 0;
}


// Counts the ticks ahead with the same time tests dpiTick makes, at the times the caller's clock
// will show (each the one before plus `step`). While the power-on reset is requested every tick
// toggles.
uint32_t Vsim_top::quietTicks(double now, double step, uint32_t limit) {
  if (sim_reset_req & 1u) return 0;
  const auto enabled = [this](unsigned n) { return sim_clk_enable == 0 || ((sim_clk_enable >> n) & 1u) != 0; };
  const ToggleTest test{sim_osc_half_period[(sim_osc_ctrl >> kOscSelectBit) & 1u],
                        enabled(0),
                        enabled(1),
                        enabled(4),
                        enabled(2) || enabled(3),
                        sim_clk_t_last0,
                        sim_clk_t_last1,
                        sim_clk_t_last4,
                        sim_clk_t_last23};
  double t = now;
  for (uint32_t n = 0; n < limit; ++n) {
    t += step;
    if (test.toggles(t)) return n;
  }
  return limit;
}

// The frame's half period after its first tick, made here: the quiet ticks, then the tick through
// the same body dpiTick reaches, the evaluation, and the main clock and state read after it, in
// the frame's order with the frame's additions to its clock (`now` is the frame's time stamp, which
// sc_time_stamp answers to the tick). Only the calls between frame and model are gone: on the idle
// loop nine of every eleven ticks the frame made came back here.
uint32_t Vsim_top::ticksUntilChange(double& now, double step, uint32_t limit, uint32_t reference, uint32_t* seen) {
  uint32_t made = 0;
  for (;;) {
    const uint32_t quiet = Vsim_top::quietTicks(now, step, limit - made);
    for (uint32_t q = 0; q < quiet; ++q) now += step;
    made += quiet;
    if (made == limit) return made;
    ++made;
    now += step;
    uint32_t due = 0;
    __Vdpiexp_sim_top__DOT__dpiTick_TOP(m_symsp, due);
    if (!due) continue;
    Vsim_top::eval();
    const uint32_t answer = Vsim_top::mainClockAndState();
    if ((answer & 2u) != 0 || (answer & 1u) != reference) {
      *seen = answer | kTicksEnded;
      return made;
    }
  }
}

}  // namespace kelto_a
