// The two-wire interface's logic run on its own: the register rules of the main edge (request
// kind 2, the bus-state force, the control register's bit 0, the test register, flush), the host
// state machine's rows, the client's address match and bit machine, the reset nets under the reset
// hold, the pins by route and the clock request.
#include <gtest/gtest.h>

#include <memory>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/twi/idle.h"
#include "tests/family_a/bus_slot.h"

namespace kelto_a {
namespace {

class TwiLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->rst_status = 0;
    m->sys_reset_hold = 0;
  }
  // One main-clock edge of the interface with `w` on the bus (the combinational terms first).
  void edge(const bus_slot::Write& w) {
    bus_slot::put(m->bus_periph_word, blk::twi, w);
    m->twi_selects_and_terms();
    m->twi_main_edge();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    m->twi_selects_and_terms();
  }
  void edge() {
    m->twi_selects_and_terms();
    m->twi_main_edge();
  }
  std::unique_ptr<Vsim_top> m;
};

// A kind-2 write stores its bit into a set flag and leaves a clear one; a normal write clears with
// a 1. Writing 1 to bits 1:0 forces the bus idle whatever the other bits.
TEST_F(TwiLogic, HostStatusWritesByRequestKind) {
  const auto all_set = [&] {
    m->twi0_host_read_flag = m->twi0_host_write_flag = m->twi0_host_clk_hold = 1;
    m->twi0_host_arb_lost = m->twi0_host_bus_err = 1;
  };
  all_set();
  edge({0x08A5, 0x00});
  EXPECT_EQ(m->twi0_host_status & 0xECu, 0xECu) << "a normal write of 0 clears nothing";
  edge({0x08A5, 0xEC});
  EXPECT_EQ(m->twi0_host_status & 0xECu, 0x00u);
  all_set();
  edge({0x08A5, 0x00, 2});
  EXPECT_EQ(m->twi0_host_status & 0xECu, 0x00u) << "a kind-2 write of 0 clears every set flag";
  edge({0x08A5, 0xEC, 2});
  EXPECT_EQ(m->twi0_host_status & 0xECu, 0x00u) << "and never sets one";
  edge({0x08A5, 0xFD});
  EXPECT_EQ(m->twi0_bus_state, 1u);
}

TEST_F(TwiLogic, ControlBitZeroReadsZeroAfterAnyWriteAndTestRegisterNeedsBitSix) {
  m->twi0_ctrl_b0 = 1;
  edge({0x08A0, 0x1F});
  EXPECT_EQ(m->twi0_ctrl_b0, 0u);
  EXPECT_EQ(m->twi0_sda_hold, 3u);
  EXPECT_EQ(m->twi0_fast_plus, 1u);
  EXPECT_EQ(m->twi0_sda_setup, 1u);
  edge({0x08AF, 0x01});
  EXPECT_EQ(m->twi0_reg_f, 0u);
  bus_slot::Write w{0x08AF, 0x01};
  w.q6 = true;
  edge(w);
  EXPECT_EQ(m->twi0_reg_f, 1u);
  edge();
  EXPECT_EQ(m->twi0_sda_hold_eff, 0u) << "the test register takes the effective hold to 0";
}

// In test mode the hold fields of 0x08A0 and 0x08A1 follow the lines (host pins through their
// synchronisers; the client pins directly) while the host's synchronised clock
// and bus-busy inputs read 0; writes of the fields do not hold against the lines.
TEST_F(TwiLogic, TestModeHoldFieldsFollowTheLines) {
  bus_slot::Write w{0x08AF, 0x01};
  w.q6 = true;
  edge(w);
  ASSERT_EQ(m->twi0_reg_f, 1u);
  struct Row {
    uint8_t scl, sda, hold;
  };
  for (const Row& r : {Row{1, 0, 1}, Row{0, 1, 2}, Row{1, 1, 3}, Row{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "clock " << unsigned{r.scl} << " data " << unsigned{r.sda});
    m->twi0_line_a = m->twi0_client_scl = r.scl;
    m->twi0_line_b = m->twi0_client_sda = r.sda;
    edge({0x08A0, 0x0C});
    edge();
    edge();
    EXPECT_EQ(m->twi0_sda_hold, r.hold);
    EXPECT_EQ(m->twi0_dual_sda_hold, r.hold);
    EXPECT_EQ(m->twi0_scl_in, 0u);
    EXPECT_EQ(m->twi0_bus_busy_in, 0u);
    EXPECT_EQ(m->twi0_sda_hold_eff, 0u);
  }
  // Out of test mode the field holds what was written.
  w.data = 0;
  edge(w);
  edge({0x08A0, 0x08});
  m->twi0_line_a = m->twi0_line_b = 1;
  edge();
  edge();
  EXPECT_EQ(m->twi0_sda_hold, 2u);
  EXPECT_EQ(m->twi0_sda_hold_eff, 2u);
}

// Host commands are one clock long; the flush raises strobes e, h and o: the arbitration flag and
// the write flag set, the clock hold cleared; the address written to a disabled host requests no
// start.
TEST_F(TwiLogic, FlushAndOneClockCommands) {
  edge({0x08A7, 0xA0});
  EXPECT_EQ(m->twi0_start_req, 0u) << "host disabled";
  edge({0x08A3, 0x01});
  edge({0x08A4, 0x0B});
  EXPECT_EQ(m->twi0_host_cmd, 0x0Bu);
  m->twi0_host_clk_hold = 1;
  m->twi_host_fsm();
  EXPECT_EQ(m->twi0_hfsm_out_e, 1u);
  EXPECT_EQ(m->twi0_hfsm_out_h, 1u);
  EXPECT_EQ(m->twi0_hfsm_out_o, 1u);
  edge();
  EXPECT_EQ(m->twi0_host_cmd, 0x00u);
  EXPECT_EQ(m->twi0_host_arb_lost, 1u);
  EXPECT_EQ(m->twi0_host_write_flag, 1u);
  EXPECT_EQ(m->twi0_host_clk_hold, 0u);
  EXPECT_EQ(m->twi0_host_disable, 1u) << "the host stopped for the flush's clock";
}

// Rows of the host state machine.
TEST_F(TwiLogic, HostStateMachineRows) {
  struct Row {
    const char* what;
    uint8_t state, bitcnt, scl_in, rise, fall, sda_in, stop, start_req, bus, active, flush;
    uint8_t next;
  };
  const Row rows[] = {
      {"idle: a stop goes to the bus-free wait", 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 17},
      {"idle: a start on an idle bus", 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1},
      {"idle: the clock low holds the start", 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0},
      {"address: the eighth bit's rise", 3, 7, 1, 1, 0, 1, 0, 0, 2, 1, 0, 11},
      {"address: the seventh bit stays", 3, 6, 1, 1, 0, 1, 0, 0, 2, 1, 0, 3},
      {"acknowledge sampled high", 5, 0, 1, 1, 0, 1, 0, 0, 2, 1, 0, 12},
      {"acknowledge sampled low, writing", 5, 0, 1, 1, 0, 0, 0, 0, 2, 1, 0, 12},
      {"states 22 to 31 lead to 0", 25, 0, 1, 0, 0, 1, 0, 0, 2, 1, 0, 0},
      {"the flush overrides every state", 10, 0, 1, 0, 0, 1, 0, 0, 2, 1, 1, 0},
      {"an inactive host stays in 0", 10, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m->twi0_host_state = r.state, m->twi0_host_bitcnt = r.bitcnt, m->twi0_scl_in = r.scl_in;
    m->twi0_scl_rise = r.rise, m->twi0_scl_fall = r.fall, m->twi0_sda_in = r.sda_in, m->twi0_stop_det = r.stop;
    m->twi0_start_req = r.start_req, m->twi0_host_status = r.bus, m->twi0_host_active = r.active;
    m->twi0_host_flush = r.flush;
    m->twi_host_fsm();
    EXPECT_EQ(m->twi0_host_state_next, r.next);
    if (r.state >= 22) {
      EXPECT_EQ(m->twi0_host_sda_next, 1u);
      EXPECT_EQ(m->twi0_host_scl_out, 1u);
    }
  }
}

// The clock-line generator: low for baud + 5 clocks, then released; in a state that waits for
// software it stays low with the clock hold set.
TEST_F(TwiLogic, ClockLineLowTimeAndHold) {
  m->twi0_host_en = 1, m->twi0_host_baud = 2, m->twi0_host_state = 3, m->twi0_scl_in = 0;
  m->twi0_host_state_next = 3;
  edge();  // the enable reaches the edge registers
  unsigned low = 0;
  while (m->twi0_scl_release == 0 && low < 50) edge(), ++low;
  EXPECT_EQ(low, 2u + 4u) << "after phase 0's clock, the count of baud + 4: low for baud + 5";
  m->twi0_host_state = m->twi0_host_state_next = 7;
  m->twi0_scl_phase = 0;
  edge();
  edge();
  EXPECT_EQ(m->twi0_scl_phase, 0u);
  EXPECT_EQ(m->twi0_scl_release, 0u);
  EXPECT_EQ(m->twi0_host_clk_hold, 1u);
}

// The host pins' SDA hold line: the main edge moves its stages one a clock, and its clear net
// rises once the selected stage is set (stage 5 for hold 2, 9 for hold 3); with the hold off the
// clear stays high, so the line never starts.
TEST_F(TwiLogic, SdaHoldLineStagesAndClear) {
  struct Row {
    uint8_t hold;
    unsigned clear_after;  // main edges from bit 0 set to the clear; 0: cleared from the start
  };
  for (const Row r : {Row{0, 0}, Row{1, 0}, Row{2, 5}, Row{3, 9}}) {
    SCOPED_TRACE(static_cast<int>(r.hold));
    m->twi0_sda_hold = r.hold;
    edge();  // the selection in effect
    m->twi0_vec_a = 1;
    unsigned edges = 0;
    for (m->twi_bus_terms(); !m->clk_twi[0] && edges < 12; m->twi_bus_terms()) edge(), ++edges;
    EXPECT_EQ(edges, r.clear_after);
    if (r.clear_after) {
      EXPECT_EQ(m->twi0_vec_a, (2u << r.clear_after) - 1u) << "bit 0 fed every stage";
    }
  }
}

// While the hold line's bit 0 is set the host's data output keeps its value and the clock's low
// phase does not end, though its count has run out. The data then changes, and the clock rises at
// the next edge, never at the edge of the change; with the setup select, only 8 edges later.
TEST_F(TwiLogic, SdaHoldKeepsTheDataAndTheLowPhaseAndSetupDelaysTheRise) {
  for (const uint8_t setup : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(setup));
    m->twi0_host_en = 1, m->twi0_host_baud = 0, m->twi0_host_state = m->twi0_host_state_next = 3;
    m->twi0_sda_setup = setup;
    edge();  // the enable and the selections reach the edge registers
    m->twi0_scl_phase = 1, m->twi0_scl_cnt = 0, m->twi0_host_sda_out = 1, m->twi0_host_sda_next = 0;
    m->twi0_vec_a = 1;
    for (int i = 0; i < 3; ++i) edge();
    EXPECT_EQ(m->twi0_host_sda_out, 1u) << "held";
    EXPECT_EQ(m->twi0_scl_phase, 1u);
    EXPECT_EQ(m->twi0_scl_release, 0u);
    m->twi0_vec_a = 0;  // the line's clear
    edge();
    EXPECT_EQ(m->twi0_host_sda_out, 0u) << "changed";
    EXPECT_EQ(m->twi0_scl_release, 0u) << "not at the edge of the change";
    unsigned edges = 0;
    while (m->twi0_scl_release == 0 && edges < 20) edge(), ++edges;
    EXPECT_EQ(edges, setup ? 8u : 1u) << "edges from the data change to the clock's rise";
  }
}

// Address match of the received byte's seven address bits.
TEST_F(TwiLogic, ClientAddressMatch) {
  struct Row {
    const char* what;
    uint8_t rx, addr, mask, ctrl, line;
    bool match;
  };
  const Row rows[] = {
      {"own address", 0x42, 0x84, 0x00, 0, 1, true},
      {"another", 0x43, 0x84, 0x00, 0, 1, false},
      {"general call with the line low", 0x00, 0x85, 0x00, 0, 0, true},
      {"general call with the line high", 0x00, 0x85, 0x00, 0, 1, false},
      {"general call not enabled", 0x00, 0x84, 0x00, 0, 0, false},
      {"mask 0xFE: every address", 0x13, 0x84, 0xFE, 0, 1, true},
      {"mask bit ignored", 0x40, 0x84, 0x04, 0, 1, true},
      {"second address", 0x18, 0x84, 0x31, 0, 1, true},
      {"second-address mode masks nothing", 0x40, 0x84, 0x05, 0, 1, false},
      {"promiscuous", 0x77, 0x84, 0x00, 0x04, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m->twi0_client_shift = r.rx, m->twi0_client_addr = r.addr, m->twi0_client_addr_mask = r.mask;
    m->twi0_client_ctrl = r.ctrl, m->twi0_client_sda = r.line;
    m->twi_read_and_client();
    EXPECT_EQ(m->twi0_client_addr_match, r.match);
  }
}

TEST_F(TwiLogic, ClientBitMachineCountsAndMatches) {
  m->twi0_client_en = 1, m->twi0_client_aux = 1;
  m->twi0_client_state = 2, m->twi0_client_bitcnt = 3;
  m->twi_read_and_client();
  EXPECT_EQ(m->twi0_client_state_next, 2u);
  EXPECT_EQ(m->twi0_client_bitcnt_next, 2u);
  m->twi0_client_bitcnt = 0, m->twi0_client_addr = 0x84, m->twi0_client_shift = 0x11;
  m->twi_read_and_client();
  EXPECT_EQ(m->twi0_client_state_next, 1u) << "no match";
  EXPECT_EQ(m->twi0_client_bitcnt_next, 7u);
  m->twi0_client_shift = 0x42;
  m->twi_read_and_client();
  EXPECT_EQ(m->twi0_client_state_next, 4u);
  EXPECT_EQ(m->twi0_client_addr_hit, 1u);
  EXPECT_EQ(m->twi0_client_evt_next & 1u, 1u) << "the address event for the main clock";
  m->twi0_client_ff_a = 1;
  m->twi_read_and_client();
  EXPECT_EQ(m->twi0_client_state_next, 2u) << "a start restarts the machine";
  EXPECT_EQ(m->twi0_client_bitcnt_next, 7u);
}

// Under the reset hold every net follows the reset request's bit 2; without it an enabled
// interface with no reset request clears none of its flops.
TEST_F(TwiLogic, ResetNetsFollowTheRequestUnderTheHold) {
  const unsigned nets[] = {0, 1, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15};
  m->sys_reset_hold = 1;
  for (uint8_t q : {0, 4}) {
    m->sim_reset_req = q;
    m->twi_reset_nets();
    m->twi_client_event_nets();
    m->twi_bus_terms();
    for (unsigned k : nets) EXPECT_EQ(m->clk_twi[k], q ? 1u : 0u) << "net " << k;
  }
  m->sys_reset_hold = 0;
  m->twi0_client_ctrl = m->twi0_client_en = 1, m->twi0_sda_hold_eff = 2, m->twi0_dual_sda_hold_eff = 2;
  m->twi_read_and_client();
  m->twi_reset_nets();
  m->twi_client_event_nets();
  m->twi_bus_terms();
  for (unsigned k : nets) EXPECT_EQ(m->clk_twi[k], 0u) << "net " << k;
}

// The bus state's next value (0 undetermined, 1 idle, 2 owner, 3 busy) from a stop, a start, the
// inactive-bus timeout, the host starting, an arbitration loss and the wake delays.
TEST_F(TwiLogic, BusStateNextTable) {
  struct Row {
    const char* what;
    uint8_t state, wake, stop, start, timeout, starting, arb, delayed, busy;
    uint8_t next;
  };
  const Row rows[] = {
      {"undetermined stays", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"undetermined, stop", 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
      {"undetermined, timeout", 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
      {"undetermined, start", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {"idle stays", 1, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {"idle, waking", 1, 2, 0, 0, 0, 1, 0, 0, 0, 3},
      {"idle, host starting", 1, 0, 0, 1, 0, 1, 0, 0, 0, 2},
      {"idle, another's start", 1, 0, 0, 1, 0, 0, 0, 0, 0, 3},
      {"owner stays", 2, 0, 0, 0, 0, 0, 0, 0, 0, 2},
      {"owner, waking", 2, 1, 1, 0, 0, 0, 0, 0, 0, 3},
      {"owner, stop", 2, 0, 1, 0, 0, 0, 0, 0, 0, 1},
      {"owner, arbitration lost", 2, 0, 0, 0, 0, 0, 1, 0, 0, 3},
      {"busy stays", 3, 0, 0, 0, 0, 0, 0, 0, 1, 3},
      {"busy, stop", 3, 0, 1, 0, 0, 0, 0, 0, 0, 1},
      {"busy, stop while waking", 3, 1, 1, 0, 0, 0, 0, 0, 0, 3},
      {"busy, timeout", 3, 0, 0, 0, 1, 0, 0, 0, 0, 1},
      {"busy, timeout with a start", 3, 0, 0, 1, 1, 0, 0, 0, 0, 3},
      {"busy, woken with the latch clear", 3, 0, 0, 0, 0, 0, 0, 1, 0, 1},
      {"busy, woken with the latch set", 3, 0, 0, 0, 0, 0, 0, 1, 1, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m->twi0_bus_state = r.state, m->twi0_wake_delay = r.wake, m->twi0_stop_det = r.stop;
    m->twi0_start_det = r.start, m->twi0_idle_timeout = r.timeout, m->twi0_hfsm_out_b = r.starting;
    m->twi0_arb_lost_now = r.arb, m->twi0_wake_delayed = r.delayed, m->twi0_bus_busy_in = r.busy;
    m->twi_bus_terms();
    EXPECT_EQ(m->twi0_bus_state_next, r.next);
  }
}

// Pins by route: route 0 the default pins, 1 and 2 the alternate ones unless the pin configuration
// is 1, route 3 none.
TEST_F(TwiLogic, PinsByRoute) {
  struct Row {
    uint8_t route, pin_cfg, c23, f23;
  };
  const Row rows[] = {{0, 0, 3, 0}, {1, 0, 0, 3}, {2, 0, 0, 3}, {3, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {0, 1, 3, 0}};
  m->twi0_bus_en = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "route " << unsigned{r.route} << " pin cfg " << unsigned{r.pin_cfg});
    m->port_mux_twi_spi_route = static_cast<uint8_t>(r.route << 4);
    m->sys_cfg_pin_cfg = r.pin_cfg;
    m->twi_pin_routing();
    EXPECT_EQ(m->pin_oe_ovr_c23_a, r.c23);
    EXPECT_EQ(m->pin_oe_ovr_f23, r.f23);
  }
  m->twi0_bus_en = 0;
  m->twi_pin_routing();
  EXPECT_EQ(m->pin_oe_ovr_c23_a, 0u);
}

// The clock request: any access of the slot, pins in use, or the peripheral reset; not while the
// sleep term is set. The request reaches the gate latch only while the main clock is low.
TEST_F(TwiLogic, ClockRequestAndItsLatch) {
  m->clk_main = 1;
  m->twi_selects_and_terms();
  EXPECT_EQ(m->twi0_clk_req, 0u);
  m->twi0_host_en = 1;
  m->twi_selects_and_terms();
  EXPECT_EQ(m->twi0_clk_req, 1u);
  EXPECT_EQ(m->clk_req_vec >> 2 & 1u, 1u);
  EXPECT_EQ(m->twi0_clk_en, 0u) << "the latch holds while the main clock is high";
  m->clk_main = 0;
  m->twi_selects_and_terms();
  EXPECT_EQ(m->twi0_clk_en, 1u);
  m->sleepctrl_out_b = 2;
  m->twi_selects_and_terms();
  EXPECT_EQ(m->twi0_sleep, 1u);
  EXPECT_EQ(m->twi0_clk_req, 0u);
}

}  // namespace
}  // namespace kelto_a
