// Real-time counter in the pass: register writes and the transfer of their values into the source
// clock's domain with the busy bits, the counter's overflow and compare events at the prescaled
// rates, the periodic timer's events, the correction over one cycle, the debug halt, the clock
// requests and the read word.
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kMain = net_base::clk_main, kRtc = net_base::clk_rtc;
const unsigned kRegs = kRtc + net::clk_rtc_regs, kDomain = kRtc + net::clk_rtc_sync;
const unsigned kCount = kRtc + net::clk_gen_b5_gate_a, kPit = kRtc + net::clk_gen_b5_gate_b;
const unsigned kSync = net_base::clk_analog_cmp + net::clk_rtc_raw;

class RtcPassTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->rst_status = 0;
    main_cycle();
  }
  // One main clock with the RTC's gated main clocks: the main clock is tested through its sampled
  // copy, so its edge acts one pass after it is driven, in the pass of the gated clocks' edges. The
  // main clock's handshake block, which the pass leaves out while a test drives the nets, is run at
  // the edge.
  void main_cycle() {
    m->rtc_main_handshake();
    nets()[kMain] = 1;
    pass();
    for (unsigned n : {kRegs, kDomain}) nets()[n] = 1;
    settle();
    nets()[kMain] = 0;
    pass();
    for (unsigned n : {kRegs, kDomain}) nets()[n] = 0;
    settle();
  }
  // A write of the block, taken on one main clock.
  void write(uint16_t addr, uint8_t data, uint8_t code = 0) {
    bus_slot::put(m->bus_periph_word, blk::rtc, {addr, data, code});
    settle();
    main_cycle();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    settle();
  }
  // One source-clock tick on both RTC clocks and the synchronisers' clock.
  void tick() {
    for (unsigned n : {kCount, kPit, kSync}) nets()[n] = 1;
    settle();
    for (unsigned n : {kCount, kPit, kSync}) nets()[n] = 0;
    settle();
  }
  // Runs `ticks` source-clock ticks with `mains` main clocks after each; returns the ticks at
  // which `toggle` changed.
  std::vector<unsigned> toggles(const uint8_t& toggle, unsigned ticks, unsigned mains = 0) {
    std::vector<unsigned> at;
    uint8_t last = toggle;
    for (unsigned t = 1; t <= ticks; ++t) {
      tick();
      for (unsigned k = 0; k < mains; ++k) main_cycle();
      if (toggle != last) at.push_back(t);
      last = toggle;
    }
    return at;
  }
  static std::vector<unsigned> gaps(const std::vector<unsigned>& v) {
    std::vector<unsigned> g;
    for (size_t k = 1; k < v.size(); ++k) g.push_back(v[k] - v[k - 1]);
    return g;
  }
};

// A 16-bit write: the low byte goes to the byte store only, the high byte loads the register and
// starts its transfer; busy (0x0141 b2) until the value has crossed and the done toggle has come
// back; a write meanwhile is ignored. The value arrives whole in the source clock's domain.
TEST_F(RtcPassTest, PeriodCrossesIntoTheCounterDomainWhileBusy) {
  write(0x014A, 0x34);
  EXPECT_EQ(m->rtc_temp, 0x34);
  EXPECT_EQ(m->rtc_period_synced, 1) << "a low byte starts nothing";
  write(0x014B, 0x12);
  EXPECT_EQ(m->rtc_period, 0x1234);
  EXPECT_EQ(m->rtc_period_synced, 0) << "0x0141 b2 reads 1";
  write(0x014A, 0x00);
  write(0x014B, 0x00);
  EXPECT_EQ(m->rtc_period, 0x1234) << "ignored while busy";
  unsigned ticks = 0;
  while (m->rtc_period_rtcclk != 0x1234 && ticks < 10) {
    tick();
    ++ticks;
    main_cycle();
  }
  EXPECT_EQ(m->rtc_period_rtcclk, 0x1234) << "the value arrives whole";
  EXPECT_EQ(ticks, 3u) << "two request stages, then the load";
  EXPECT_EQ(m->rtc_period_synced, 0);
  for (int k = 0; k < 3; ++k) main_cycle();
  EXPECT_EQ(m->rtc_period_synced, 1) << "the done toggle came back through two stages";
}

// A control write crosses with the prescaler field, the correction byte with its own channel, and
// the periodic control with the periodic timer's clock: none of them arrives as 0.
TEST_F(RtcPassTest, ControlCorrectionAndPeriodicValuesArriveWhole) {
  m->rtc_busy_misc = 1;
  write(0x0146, 0x85);
  write(0x0140, 0x01 | 5 << 3);
  write(0x0150, 0x01 | 9 << 3);
  for (int k = 0; k < 4; ++k) {
    tick();
    main_cycle();
  }
  EXPECT_EQ(m->rtc_reg6_rtcclk, 0x85);
  EXPECT_EQ(m->rtc_en_rtcclk, 1);
  EXPECT_EQ(m->rtc_presc_rtcclk, 5);
  EXPECT_EQ(m->rtc_pit_en_rtcclk, 1);
  EXPECT_EQ(m->rtc_pit_sel_rtcclk, 9);
}

// Overflow every (period + 1)·2^s ticks; the compare event once per period at its value.
TEST_F(RtcPassTest, OverflowAndCompareEventsAtThePrescaledRate) {
  struct Case {
    uint8_t prescale;
    uint16_t period;
  };
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 4}, Case{4, 1}}) {
    SetUp();
    m->rtc_period_rtcclk = c.period;
    m->rtc_cmp_rtcclk = 1;
    m->rtc_en_rtcclk = 1;
    m->rtc_presc_rtcclk = c.prescale;
    m->rtc_presc_run = 1;
    const unsigned every = (c.period + 1u) << c.prescale;
    const std::vector<unsigned> ovf = toggles(m->rtc_overflow_toggle, 4 * every + 4, 4);
    ASSERT_GE(ovf.size(), 3u) << "prescaler " << +c.prescale;
    for (unsigned g : gaps(ovf)) EXPECT_EQ(g, every) << "prescaler " << +c.prescale;
  }
}

// A second overflow before the main clock has taken the first sets the flag once.
TEST_F(RtcPassTest, AnOverflowBeforeTheFirstIsTakenIsLost) {
  m->rtc_period_rtcclk = 0;
  m->rtc_en_rtcclk = 1;
  const std::vector<unsigned> fast = toggles(m->rtc_overflow_toggle, 8, 0);
  EXPECT_EQ(fast.size(), 1u) << "without main clocks the event is never acknowledged";
  main_cycle();
  main_cycle();
  main_cycle();
  EXPECT_EQ(m->rtc_overflow_flag, 1);
}

// Periodic events every 2^(p+1) ticks; none for p = 0 and 15; p = 14 takes prescaler bit 13.
TEST_F(RtcPassTest, PeriodicEventsEveryTwoToThePPlusOneTicks) {
  for (uint8_t p : {1, 2, 5}) {
    SetUp();
    m->rtc_pit_en_rtcclk = 1;
    m->rtc_pit_sel_rtcclk = p;
    const unsigned every = 2u << p;
    const std::vector<unsigned> at = toggles(m->rtc_periodic_toggle, 3 * every + 4, 4);
    ASSERT_GE(at.size(), 2u) << "p " << +p;
    for (unsigned g : gaps(at)) EXPECT_EQ(g, every) << "p " << +p;
  }
  for (uint8_t p : {0, 15}) {
    SetUp();
    m->rtc_pit_en_rtcclk = 1;
    m->rtc_pit_sel_rtcclk = p;
    EXPECT_TRUE(toggles(m->rtc_periodic_toggle, 80, 1).empty()) << "p " << +p;
  }
  SetUp();
  m->rtc_pit_en_rtcclk = 1;
  m->rtc_pit_sel_rtcclk = 14;
  m->rtc_presc_cnt = 0x1FFE;
  EXPECT_EQ(toggles(m->rtc_periodic_toggle, 8, 1).size(), 1u) << "bit 13 rises";
  {
    // Two events of p = 14 lie 32,768 ticks apart (main clocks now and then take each acknowledge
    // back).
    SetUp();
    m->rtc_pit_en_rtcclk = 1;
    m->rtc_pit_sel_rtcclk = 14;
    m->rtc_presc_cnt = 0x1FF0;
    std::vector<unsigned> at;
    uint8_t last = m->rtc_periodic_toggle;
    for (unsigned t = 1; t <= 32768 + 128 && at.size() < 2; ++t) {
      tick();
      if (t % 256 == 0)
        for (int k = 0; k < 4; ++k) main_cycle();
      if (m->rtc_periodic_toggle != last) at.push_back(t);
      last = m->rtc_periodic_toggle;
    }
    ASSERT_EQ(at.size(), 2u) << "p 14";
    EXPECT_EQ(at[1] - at[0], 32768u) << "p 14";
  }
  // Event outputs 0..6 carry prescaler bits 11 down to 5, output 7 bit 4.
  m->rtc_presc_cnt = 0x0830;
  m->rtc_pit_bit_wires();
  EXPECT_EQ(m->rtc_pit_evout, 0x81 | 0x40);
}

// One correction cycle is 1,000,064 source-clock ticks; correction byte r removes (b7 = 0) or adds
// (b7 = 1) r b6:0 source-clock ticks in it, spread over the cycle. A removed tick holds the
// prescaler's half-rate phase for one tick, an added one gives an extra half-rate tick: the ticks
// the prescaler has seen, twice its half-rate ticks plus its phase, move by r b6:0. The cycle is run
// through the periodic timer's block and the prescaler's wires directly.
TEST_F(RtcPassTest, CorrectionRemovesOrAddsItsTicksOverOneCycle) {
  const auto seen = [&](uint8_t reg6) {
    m->rst_rtc = 1;
    m->_sequent__TOP__445(nullptr);
    m->rst_rtc = 0;
    m->rtc_pit_en_rtcclk = 1;
    m->rtc_reg6_rtcclk = reg6;
    m->rtc_corr_en = reg6 != 0;
    m->rtc_ctrl_xload = 1;  // the control transfer that starts the correction
    m->rtc_correction_wires();
    m->rtc_pit_wires();
    m->_sequent__TOP__445(nullptr);
    m->rtc_ctrl_xload = 0;
    m->rtc_correction_wires();
    m->rtc_pit_wires();
    long halves = 0, events = 0;
    for (long t = 0; t < 1000064; ++t) {
      halves += m->rtc_half_tick & 1u;
      events += m->rtc_corr_event & 1u;
      m->_sequent__TOP__445(nullptr);
      m->rtc_pit_wires();
    }
    EXPECT_EQ(events, reg6 & 0x7F) << std::hex << +reg6;
    EXPECT_EQ(m->rtc_corr_run, reg6 != 0) << "the correction runs on into the next cycle";
    return 2 * halves + m->rtc_half_phase;
  };
  const long plain = seen(0x00);
  struct Case {
    uint8_t reg6;
    long diff;
  };
  for (const Case c : {Case{0x01, -1}, Case{0x81, 1}, Case{0x7F, -127}, Case{0xC3, 67}})
    EXPECT_EQ(seen(c.reg6) - plain, c.diff) << std::hex << +c.reg6;
}

// The counter stops while the CPU is halted by the debugger unless 0x0145 b0 is set.
TEST_F(RtcPassTest, DebugHaltStopsTheCounterUnlessItRunsInDebug) {
  m->rtc_period_rtcclk = 0xFFFF;
  m->rtc_en_rtcclk = 1;
  m->ocd_cpu_halted = 1;
  for (int k = 0; k < 4; ++k) tick();
  const uint16_t held = m->rtc_count_rtcclk;
  for (int k = 0; k < 4; ++k) tick();
  EXPECT_EQ(m->rtc_count_rtcclk, held) << "halted";
  write(0x0145, 1);
  for (int k = 0; k < 4; ++k) tick();
  EXPECT_EQ(m->rtc_count_rtcclk, held + 2) << "the halt leaves through two stages";
}

// The counter's clock request and the module's oscillator request (request bit 18).
TEST_F(RtcPassTest, ClockRequestsBySleepModeEnableAndBusyChannels) {
  struct Case {
    uint8_t sleep, stdby, enable, busy, pit_on, counter, module;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},  // all off, every channel idle: nothing asked
      {0, 0, 1, 0, 0, 1, 1},  // running
      {0, 0, 0, 1, 0, 1, 1},  // a transfer on its way
      {2, 0, 1, 0, 0, 0, 0},  // standby without run-in-standby
      {2, 1, 1, 0, 0, 1, 1},  // standby with it
      {4, 1, 1, 0, 0, 0, 0},  // power-down stops the counter
      {4, 1, 1, 0, 1, 0, 1},  // but not the periodic timer
      {0, 0, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    m->sleepctrl_out_b = c.sleep;
    m->rtc_run_stdby = c.stdby;
    m->rtc_enable = c.enable;
    m->rtc_cmp_synced = c.busy ^ 1u;
    m->rtc_periodic_enable = c.pit_on;
    m->rtc_bus_wires();
    EXPECT_EQ(m->rtc_clk_req, c.counter) << +c.sleep << +c.stdby << +c.enable << +c.busy << +c.pit_on;
    EXPECT_EQ(m->rtc_pit_stopped, c.module) << +c.sleep << +c.stdby << +c.enable << +c.busy << +c.pit_on;
    EXPECT_EQ(m->clk_req_vec >> 18 & 1u, c.module);
  }
}

// Read word: a high byte reads the byte store for the CPU and the register for the debug port;
// 0x014E reads 0 and 0x014F the byte store; 0x0141 b1 shows a stale count.
TEST_F(RtcPassTest, ReadWordByOffsetAndMaster) {
  m->rtc_count = 0xA55A;
  m->rtc_temp = 0x3C;
  const auto read = [&](uint16_t addr, uint8_t code) {
    bus_slot::put(m->bus_periph_word, blk::rtc, {addr, 0, code});
    m->rtc_bus_wires();
    return static_cast<unsigned>(chip::get_field(m->bus_periph_resp, 9u * blk::rtc, 9));
  };
  EXPECT_EQ(read(0x0148, 0), 0x5Au << 1);
  EXPECT_EQ(read(0x0149, 0), 0x3Cu << 1);
  EXPECT_EQ(read(0x0149, 2), 0xA5u << 1);
  EXPECT_EQ(read(0x014E, 0), 0u);
  EXPECT_EQ(read(0x014F, 0), 0x3Cu << 1);
  m->rtc_count_stale = 1;
  EXPECT_EQ(read(0x0141, 0), 0x02u << 1);
}

}  // namespace
}  // namespace kelto_a::pass_test
