// Debug-side clock nets: the output of the debug port's clock switch (which clocks the debug
// control domain), the debug bus-interface and halt-report clocks, the two gated copies of bundle
// bit 5, and their behaviour under the debug port's reset hold.
#include <gtest/gtest.h>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr uint16_t kVecGen5 = 1u << 5, kVecHoldPin = 1u << 7;

class DebugClockNets : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->sys_reset_hold = 0;
    m->rst_status = 0;
  }
  // Drives the gated member of each phase pair (bit k = pair k) and evaluates the switch output and
  // the control clock after it, as the block does.
  void phases(uint8_t sources) {
    for (unsigned k = 0; k < 5; ++k) m->clk_dbg_phase[2 * k] = (sources >> k) & 1u;
    m->debug_clock_switch_output();
    m->scan_and_debug_clock_nets();
  }
};

TEST_F(DebugClockNets, ClockSwitchPassesOnlyTheSourceItHasRunning) {
  m->dbg_clk_en = 1;
  struct Case {
    uint8_t running, sources, act, any;
  };
  const Case cases[] = {
      {0x00, 0x1F, 0x00, 0},  // nothing running: no debug clock
      {0x08, 0x08, 0x08, 1},  // source 3 running and high
      {0x08, 0x17, 0x00, 0},  // the others high, source 3 low
      {0x01, 0x01, 0x01, 1},  // source 0
      {0x10, 0x1F, 0x10, 1},  // source 4
  };
  for (const Case& c : cases) {
    m->dbg_clk_on = c.running;
    phases(c.sources);
    EXPECT_EQ(m->dbg_phase_act, c.act) << int(c.running) << " " << int(c.sources);
    EXPECT_EQ(m->dbg_phase_any, c.any) << int(c.running) << " " << int(c.sources);
    EXPECT_EQ(m->clk_dbg_ctrl, c.any) << "the control clock follows the switch";
  }
  m->dbg_clk_on = 0x08;
  m->dbg_clk_en = 0;
  phases(0x08);
  EXPECT_EQ(m->dbg_phase_any, 1);
  EXPECT_EQ(m->clk_dbg_ctrl, 0) << "the debug clock enable stops the control clock";
}

TEST_F(DebugClockNets, ResetHoldRunsTheDebugClocksFromThePinClock) {
  m->sys_reset_hold = 1;
  m->dbg_clk_on = 0x08;
  m->ocd_run_state = 4;
  m->dbg_ctrl_word = 1u << 22;
  m->dbg_bus_phase = 0;
  for (uint8_t pin : {1, 0, 1}) {
    m->clkctrl_clk_vec = pin ? kVecHoldPin : 0;
    phases(pin ? 0 : 0x08);  // the switch's own sources are ignored
    m->line_clock_nets();
    m->debug_run_clock();
    EXPECT_EQ(m->dbg_phase_any, pin);
    EXPECT_EQ(m->clk_dbg_ctrl, pin);
    EXPECT_EQ(m->clk_dbg_gate, pin) << "bus interface clock = control clock";
    EXPECT_EQ(m->clk_dbg_run, pin) << "halt-report clock = control clock";
  }
}

TEST_F(DebugClockNets, BusInterfaceClockIsHighWhileTheBusIsIdleAndTheInterfaceEnabled) {
  struct Case {
    uint8_t phase, disable, gate;
  };
  const Case cases[] = {{0, 0, 1}, {1, 0, 0}, {4, 0, 0}, {7, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    m->dbg_bus_phase = c.phase;
    m->sim_dbg_disable = c.disable;
    m->line_clock_nets();
    EXPECT_EQ(m->clk_dbg_gate, c.gate) << int(c.phase) << " " << int(c.disable);
  }
}

TEST_F(DebugClockNets, HaltReportClockRisesWhenTheCpuHaltsWithTheReportAsked) {
  struct Case {
    uint16_t state;
    uint32_t word;
    uint8_t run;
  };
  const Case cases[] = {
      {4, 1u << 22, 1},
      {4 | 0x8, 1u << 22, 1},  // only bits 2:0 are the state
      {4, ~(1u << 22), 0},     // report not asked
      {3, 1u << 22, 0}, {5, 1u << 22, 0}, {0, 1u << 22, 0},
  };
  for (const Case& c : cases) {
    m->ocd_run_state = c.state;
    m->dbg_ctrl_word = c.word;
    m->debug_run_clock();
    EXPECT_EQ(m->clk_dbg_run, c.run) << c.state << " " << std::hex << c.word;
  }
}

// The real-time counter's two clocks (gated copies of bundle bit 5, its source) use the chip's gate
// cell: a request that changes while bit 5 is high takes effect only after it falls; the reset hold
// opens both latches.
TEST_F(DebugClockNets, RealTimeCounterClocksNeverShowACutPulse) {
  struct Step {
    uint8_t source, req_a, req_b, hold, a, b;
  };
  const Step steps[] = {
      {0, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 1, 0},  // a requested while low: a whole pulse
      {1, 0, 1, 0, 1, 0},                      // both requests change while high: nothing yet
      {0, 0, 1, 0, 0, 0}, {1, 0, 1, 0, 0, 1},  // after the fall the new requests hold
      {0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 1},  // the hold runs both without a request
      {1, 0, 0, 0, 1, 1},                      // the hold ends while high: the pulse stays whole
      {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0},
  };
  int i = 0;
  for (const Step& s : steps) {
    m->clkctrl_clk_vec = s.source ? kVecGen5 : 0;
    m->rtc_clk_req = s.req_a;
    m->rtc_pit_stopped = s.req_b;
    m->sys_reset_hold = s.hold;
    m->generated_clock_gates();
    EXPECT_EQ(m->clk_rtc[net::clk_gen_b5_gate_a], s.a) << "step " << i;
    EXPECT_EQ(m->clk_rtc[net::clk_gen_b5_gate_b], s.b) << "step " << i++;
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
