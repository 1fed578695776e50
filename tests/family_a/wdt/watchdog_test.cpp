// Watchdog registers and wiring: the period compare, the window state machine, the handshakes as
// 0x0101 shows them, the register writes with their access rules, and the reset request's way to
// the reset controller.
#include "family_a/dbus/periph_slot.h"
#include "family_a/wdt/period.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kWdtCount = net_base::clk_wdt + 1;

TEST(WdtPeriod, EachFieldComparesAtItsTerminalCountAndFieldsAboveElevenEqualEleven) {
  const struct {
    unsigned code;
    uint16_t terminal;
  } rows[] = {{1, 7}, {2, 15}, {3, 31}, {4, 63}, {5, 127}, {6, 255}, {7, 511}, {8, 1023},
              {9, 2047}, {10, 4095}, {11, 8191}, {12, 8191}, {15, 8191}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_TRUE(wdt_count_matches(r.code, r.terminal));
    EXPECT_FALSE(wdt_count_matches(r.code, r.terminal - 1));
    EXPECT_FALSE(wdt_count_matches(r.code, r.terminal + 1));
  }
  for (uint16_t c : {0, 7, 8191}) EXPECT_FALSE(wdt_count_matches(0, c)) << "field 0 never matches";
}

class WdtWiringTest : public PassLogicTest {
 protected:
  // One pass from the watchdog-domain state given; the next state and strobes come back.
  struct Out {
    unsigned next, clear, reset;
  };
  Out step(unsigned state, uint8_t ctrl, uint16_t count, bool restart, bool early_ok, bool load = false,
           uint8_t new_ctrl = 0) {
    m->wdt_state = static_cast<uint8_t>(state);
    m->wdt_ctrl_w = ctrl;
    m->wdt_presc = count;
    m->wdt_restart_pend = restart;
    m->wdt_early_ok = early_ok;
    m->wdt_new_ctrl = load;
    m->wdt_ctrl_xfer = static_cast<uint8_t>(~(load ? new_ctrl : 0));
    pass();
    return {m->wdt_state_next, m->wdt_count_clear, m->wdt_reset_req};
  }
};

TEST_F(WdtWiringTest, NextStateTable) {
  // Period field 3 (time-out at 31), window field 2 (closed window of 16 cycles, match at 15).
  const uint8_t ctrl = 0x23;
  const struct {
    const char* what;
    unsigned state;
    uint16_t count;
    bool restart, early_ok, load;
    uint8_t new_ctrl;
    Out out;
  } rows[] = {
      {"no window, counting", 0, 5, false, false, false, 0, {0, 0, 0}},
      {"no window, time-out", 0, 31, false, false, false, 0, {0, 0, 1}},
      {"no window, time-out with a restart pending", 0, 31, true, false, false, 0, {0, 0, 0}},
      {"a load with a window closes it", 0, 5, false, false, true, 0x23, {1, 0, 0}},
      {"a load without a window", 0, 31, false, false, true, 0x03, {0, 0, 1}},
      {"closed: restart 10 cycles in, too early", 1, 10, true, false, false, 0, {0, 0, 1}},
      {"closed: the first restart after the load is tolerated", 1, 10, true, true, false, 0, {1, 1, 0}},
      {"closed: the window opens at its count", 1, 15, false, false, false, 0, {2, 1, 0}},
      {"closed: waiting", 1, 14, false, false, false, 0, {1, 0, 0}},
      {"closed: a load of window 0 goes back to state 0", 1, 10, true, false, true, 0x03, {0, 0, 0}},
      {"open: restart 20 cycles in closes the window again", 2, 4, true, false, false, 0, {1, 0, 0}},
      {"open: time-out", 2, 31, false, false, false, 0, {0, 0, 1}},
      {"open: waiting", 2, 20, false, false, false, 0, {2, 0, 0}},
      {"open: a load of window 0", 2, 31, false, false, true, 0x05, {0, 0, 0}},
      {"state 3 leads to 0", 3, 31, true, true, false, 0, {0, 0, 0}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const Out o = step(r.state, ctrl, r.count, r.restart, r.early_ok, r.load, r.new_ctrl);
    EXPECT_EQ(o.next, r.out.next);
    EXPECT_EQ(o.clear, r.out.clear);
    EXPECT_EQ(o.reset, r.out.reset);
    EXPECT_EQ(m->wdt_clear_ok_reset, r.out.clear);
  }
}

TEST_F(WdtWiringTest, WatchdogClockTakesTheStateAndTheRestartHandshake) {
  // A restart toggled on the main side reaches the watchdog domain through two stages, is answered
  // once, and the state machine's clear pulse is registered with the state.
  m->wdt_req_toggle0 = 1;
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_restart_pend, 0);
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_restart_pend, 1) << "second stage reached";
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_sync_toggle0, 1);
  EXPECT_EQ(m->wdt_restart_pend, 0) << "answered once";

  m->wdt_ctrl_w = 0x23;
  m->wdt_state = 1;
  m->wdt_presc = 15;
  pass();
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_state, 2);
  EXPECT_EQ(m->wdt_cnt_clr, 1);
  EXPECT_EQ(m->wdt_early_ok, 0) << "the window opening ends the tolerated restart";

  // The flag that tolerates one early restart: a load bringing a window while none is set, or the
  // CPU halted.
  m->wdt_ctrl_w = 0x03;
  m->wdt_period_ctrl = 0x23;
  m->wdt_new_ctrl = 1;
  m->wdt_sync_toggle1 = 1;  // loading: toggle and its second stage differ
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_early_ok, 1);
}

// Main-clock side: a write of 0x0100 or 0x0101 through the watchdog's slot.
class WdtRegsTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    edge();  // the first main-clock edge after the fixture's set-up only refreshes its sampled copy
  }
  // One main-clock edge with the handshakes' main-clock block (the fixture leaves that block out).
  void edge() {
    m->wdt_main_handshake();
    pulse(net_base::clk_main);
  }
  void write(uint16_t addr, uint8_t data, uint8_t code, bool q2) {
    bus_slot::put(m->bus_periph_word, blk::wdt, {addr, data, code, q2});
    pass();
    edge();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    pass();
  }
  // A read of the block: its select and the address.
  uint8_t read(uint16_t addr) {
    chip::set_field(m->bus_periph_word, 31u * blk::wdt + 8, 1, 1);
    chip::set_field(m->bus_periph_word, 31u * blk::wdt + 19, 12, addr);
    pass();
    return static_cast<uint8_t>(chip::get_field(m->bus_periph_resp, 9u * blk::wdt + 1, 8));
  }
  // Sends a pending control value and lets the watchdog domain answer it.
  void answer() {
    for (int k = 0; k < 4; ++k) {
      m->wdt_sync_toggle1 = m->wdt_req_toggle1;
      edge();
    }
  }
};

TEST_F(WdtRegsTest, ControlWritesFollowTheAccessRulesAndTheLock) {
  const struct {
    uint8_t code;
    bool q2;
    bool taken;
  } rows[] = {{0, true, true}, {0, false, false}, {1, true, false}, {3, true, false}, {2, false, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "code " << int{r.code} << " q2 " << r.q2);
    write(0x0100, 0x00, 2, false);
    answer();
    write(0x0100, 0x47, r.code, r.q2);
    EXPECT_EQ(m->wdt_period_ctrl, r.taken ? 0x47 : 0x00);
    EXPECT_EQ(m->wdt_ctrl_pending, r.taken);
    answer();
  }
  // Locked by a protected CPU write of 0x0101 b7: CPU writes of 0x0100 are refused, the debug
  // port's are taken; only the debug port unlocks.
  write(0x0101, 0x80, 0, true);
  EXPECT_EQ(read(0x0101), 0x80);
  write(0x0100, 0x05, 0, true);
  EXPECT_NE(m->wdt_period_ctrl, 0x05);
  write(0x0101, 0x00, 0, true);
  EXPECT_EQ(m->wdt_lock, 1) << "a CPU write does not unlock";
  write(0x0100, 0x05, 2, false);
  EXPECT_EQ(read(0x0100), 0x05);
  write(0x0101, 0x00, 2, false);
  EXPECT_EQ(m->wdt_lock, 0);
}

TEST_F(WdtRegsTest, BusyShowsTheControlHandshakeAndHoldsOffASecondWrite) {
  // A control value on its way: 0x0101 b0 reads 1 and a second write is not taken, whatever the
  // restart handshake does.
  write(0x0100, 0x03, 0, true);
  edge();
  EXPECT_EQ(m->wdt_req_toggle1, 1) << "sent";
  EXPECT_EQ(m->wdt_ctrl_pending, 0);
  EXPECT_EQ(read(0x0101) & 1u, 1);
  write(0x0100, 0x07, 0, true);
  EXPECT_EQ(m->wdt_period_ctrl, 0x03);
  EXPECT_EQ(m->wdt_ctrl_pending, 0);

  // A restart in flight alone does not make the register busy.
  answer();
  m->cpu_special_strobe = 1;  // a restart instruction
  edge();
  m->cpu_special_strobe = 0;
  edge();
  EXPECT_EQ(m->wdt_req_toggle0, 1) << "restart on its way";
  EXPECT_EQ(read(0x0101) & 1u, 0);
  write(0x0100, 0x07, 0, true);
  EXPECT_EQ(m->wdt_period_ctrl, 0x07);
  EXPECT_EQ(m->wdt_clk_req, 1);
  // The module request word takes the watchdog's bit where the oscillator requests gather it.
  m->clkctrl_osc_requests();
  EXPECT_EQ(m->clk_req_vec >> 17 & 1u, 1) << "the clock request bit";
}

}  // namespace
}  // namespace kelto_a::pass_test
