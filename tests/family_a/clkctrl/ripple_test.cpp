// The clock controller's three ripple counters, from one table: each flop moves only on the rising
// edge of its own net, the reset net clears by its level, flop 0 obeys its counter's enable, and
// with the clocks and next-value word a ripple network gives them the counter counts.
#include <cstdint>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kC = net_base::clk_clkctrl;

struct Counter {
  const char* name;
  unsigned clk0;  // net of flop 0; flop k's net is clk0 + k
  unsigned bits;
  unsigned rst;
  uint32_t (*get)(const Vsim_top&);
  void (*set)(Vsim_top&, uint32_t);
  void (*set_next)(Vsim_top&, uint32_t);
  // Turns flop 0's enable on or off; nullptr for a counter without one.
  void (*enable)(Vsim_top&, bool);
};

const Counter kCounters[] = {
    {"a", kC + net::clk_ripple_a0, 7, kC + net::clkctrl_div2_rst,
     [](const Vsim_top& m) -> uint32_t { return m.clkctrl_ripple_a; },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_ripple_a = static_cast<uint8_t>(v); },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_div2_next = static_cast<uint8_t>(v); },
     [](Vsim_top& m, bool on) {
       m.sim_clk_enable = static_cast<uint8_t>(on ? m.sim_clk_enable | 4u : m.sim_clk_enable & ~4u);
     }},
    {"b", kC + net::clk_ripple_b0, 7, kC + net::rst_ripple_b,
     [](const Vsim_top& m) -> uint32_t { return m.clkctrl_ripple_b; },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_ripple_b = static_cast<uint8_t>(v); },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_aux_div_next = static_cast<uint8_t>(v); }, nullptr},
    {"c", kC + net::clk_ripple_c0, 17, kC + net::clkctrl_div3_rst,
     [](const Vsim_top& m) -> uint32_t { return m.clkctrl_ripple_c; },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_ripple_c = v; },
     [](Vsim_top& m, uint32_t v) { m.clkctrl_div3_next = v; },
     [](Vsim_top& m, bool on) { m.clkctrl_div3_hold = on ? 0 : 1; }},
};

uint32_t mask(const Counter& c) { return (1u << c.bits) - 1u; }

class RipplePassTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    for (const Counter& c : kCounters)
      if (c.enable != nullptr) c.enable(*m, true);
  }
};

TEST_F(RipplePassTest, EachFlopMovesOnlyOnTheRisingEdgeOfItsOwnNet) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    c.set(*m, 0);
    c.set_next(*m, mask(c));
    for (unsigned k = 0; k < c.bits; ++k) {
      drive(c.clk0 + k, 1);
      EXPECT_EQ(c.get(*m), (2u << k) - 1u) << "flop " << k << " alone takes its bit";
    }
    // Falling edges move nothing, whatever the next-value word says.
    c.set_next(*m, 0);
    for (unsigned k = 0; k < c.bits; ++k) drive(c.clk0 + k, 0);
    EXPECT_EQ(c.get(*m), mask(c));
    // A single edge takes a single bit of a mixed word: the others keep their value.
    const uint32_t next = 0x5555u & mask(c), top = 1u << (c.bits - 1);
    c.set_next(*m, next);
    pulse(c.clk0 + 1);
    EXPECT_EQ(c.get(*m), mask(c) & ~2u);
    pulse(c.clk0 + c.bits - 1);
    EXPECT_EQ(c.get(*m), (mask(c) & ~2u & ~top) | (next & top));
  }
}

TEST_F(RipplePassTest, ResetClearsByLevelAndBlocksEveryFlopWhileHigh) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    c.set(*m, mask(c));
    c.set_next(*m, mask(c));
    drive(c.rst, 1);
    EXPECT_EQ(c.get(*m), 0u) << "the reset's edge clears every flop";
    for (unsigned k = 0; k < c.bits; ++k) pulse(c.clk0 + k);
    EXPECT_EQ(c.get(*m), 0u) << "flop edges while the reset is high keep them clear";
    drive(c.rst, 0);
    EXPECT_EQ(c.get(*m), 0u) << "the reset's release loads nothing";
    pulse(c.clk0 + 2);
    EXPECT_EQ(c.get(*m), 4u) << "running again after the release";
  }
}

TEST_F(RipplePassTest, FlopZeroFollowsItsCountersEnable) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    c.set(*m, 0);
    c.set_next(*m, mask(c));
    // Counter b has no enable: the other counters' enables, both off, must not stop it.
    for (const Counter& o : kCounters)
      if (o.enable != nullptr) o.enable(*m, false);
    pulse(c.clk0);
    pulse(c.clk0 + 1);
    EXPECT_EQ(c.get(*m), c.enable != nullptr ? 2u : 3u) << "only flop 0 is held";
    for (const Counter& o : kCounters)
      if (o.enable != nullptr) o.enable(*m, true);
    pulse(c.clk0);
    EXPECT_EQ(c.get(*m), 3u);
    // The enable does not keep the reset from clearing flop 0.
    if (c.enable != nullptr) c.enable(*m, false);
    drive(c.rst, 1);
    EXPECT_EQ(c.get(*m), 0u);
    drive(c.rst, 0);
    if (c.enable != nullptr) c.enable(*m, true);
  }
}

// Drives each counter as the clock network does: flop 0's clock is the inverted source, flop k's
// the inverted bit k - 1, and the next-value word the inverted counter, all refreshed before every
// pass. Every flop must take its bit from before its edge, so the counter counts source cycles.
TEST_F(RipplePassTest, CountsSourceCyclesWhenDrivenAsARippleChain) {
  for (const Counter& c : kCounters) {
    SCOPED_TRACE(c.name);
    // Settle the nets on a cleared counter: edges now load 0.
    c.set(*m, 0);
    c.set_next(*m, 0);
    nets()[c.clk0] = 0;
    for (unsigned k = 1; k < c.bits; ++k) nets()[c.clk0 + k] = 1;
    pass();
    ASSERT_EQ(c.get(*m), 0u);
    auto step = [&](uint8_t source) {
      for (int n = 0; n < 3; ++n) {  // let the ripple run through before the next source edge
        const uint32_t count = c.get(*m);
        c.set_next(*m, ~count & mask(c));
        nets()[c.clk0] = source ^ 1u;
        for (unsigned k = 1; k < c.bits; ++k)
          nets()[c.clk0 + k] = static_cast<uint8_t>(((count >> (k - 1)) & 1u) ^ 1u);
        pass();
      }
    };
    step(1);
    // A carry through three flops needs a pass per flop: give it room.
    const unsigned kCycles = 11;
    for (unsigned n = 1; n <= kCycles; ++n) {
      step(0);
      step(1);
      step(1);
      step(1);
    }
    EXPECT_EQ(c.get(*m), kCycles);
  }
}

// The oscillator time-out bit reads counter c on the counter's edges as it was before them.
TEST_F(RipplePassTest, TimeoutBitSamplesCounterCBeforeItsEdges) {
  m->clkctrl_osc7c_f54 = 0;  // bit 10
  m->clkctrl_ripple_c = 0;
  m->clkctrl_div3_next = 1u << 10;
  nets()[kC + net::clk_ripple_c10] = 1;
  pass();
  EXPECT_EQ(m->clkctrl_ripple_c, 1u << 10);
  EXPECT_EQ(m->clkctrl_timeout_bit, 0);
  pulse(kC + net::clk_ripple_c3);  // another edge of the counter samples the new value
  EXPECT_EQ(m->clkctrl_timeout_bit, 1);
}

}  // namespace
}  // namespace kelto_a::pass_test
