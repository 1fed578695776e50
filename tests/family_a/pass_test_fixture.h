// Fixture for the clocked logic that the evaluation pass carries: a model after its first
// evaluation, whose nets and fields a test sets between passes. A net is driven and then the passes
// run in which its edge acts: one for a directly tested net, two for a net tested through its
// sampled copy (the first pass refreshes the copy, the second sees its edge).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a::pass_test {

class PassLogicTest : public ::testing::Test {
 protected:
  // After the first evaluation every tested net is brought to 0, as the tests expect to find them
  // (the network computes some of them at 1 from the power-up state: the inverted stage clocks of the
  // prescalers, active-low resets).
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->eval();
    m->clock_nets_driven = true;
    std::fill(nets(), nets() + kClockNetCount, uint8_t{0});
    settle();
  }

  // One pass; the network that computes the clock and reset nets from the chip's inputs stays out,
  // so the nets a test drives keep their values. The tests write fields directly, which the pin
  // logic's activity guard does not see: it is told before every pass, and so are the pin nets'
  // edge tests (their writers' marks), as at the start of an evaluation.
  void pass() {
    m->ports_touch();
    m->m_pinNetMoves = Vsim_top::kPinNetsNow | Vsim_top::kPinNetsLast | (m->m_activity.on ? 0 : Vsim_top::kPinGatesOff);
    m->_eval(m->m_symsp);
  }
  // Two passes: every edge of the nets set before it has acted, and nothing acts twice.
  void settle() {
    pass();
    pass();
  }
  uint8_t* nets() { return reinterpret_cast<uint8_t*>(static_cast<ClockNetSignals*>(m.get())); }
  // Sets a net and runs the passes in which its edge acts.
  void drive(unsigned net, uint8_t value) {
    nets()[net] = value;
    settle();
  }
  // One clock pulse: a rising edge, then the net back at 0.
  void pulse(unsigned net) {
    drive(net, 1);
    drive(net, 0);
  }

  std::unique_ptr<Vsim_top> m;
};

// Position of net `index` of a group in the tested-net order.
inline unsigned at(unsigned group_base, unsigned index) { return group_base + index; }

}  // namespace kelto_a::pass_test
