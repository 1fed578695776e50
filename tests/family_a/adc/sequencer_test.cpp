// The ADC's register blocks and conversion sequencer driven as the chip drives them: main-clock
// cycles whose gated copies follow the ADC's own enable latches, with registers and inputs set
// between cycles.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "family_a/adc/analog_keys.h"
#include "family_a/model/lookup_tables.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kConv = net_base::clk_adc + net::clk_adc_conv;
constexpr unsigned kRegs = net_base::clk_adc + net::clk_adc_regs;
constexpr unsigned kFsm = net_base::clk_adc + net::clk_adc_fsm;
constexpr unsigned kEvRst = net_base::clk_adc + net::adc0_ev_rst;
constexpr unsigned kSyncRst = net_base::clk_adc + net::adc0_sync_rst;
constexpr unsigned kSyncRst1 = net_base::clk_adc + net::adc0_ev_sync_rst1;
constexpr unsigned kSyncRst2 = net_base::clk_adc + net::adc0_ev_sync_rst2;

class AdcSequencer : public PassLogicTest {
 protected:
  // A peripheral reset as the chip runs it: the event clears held while the reset is, a few main
  // clocks, then the release.
  void SetUp() override {
    PassLogicTest::SetUp();
    nets()[kEvRst] = nets()[kSyncRst] = 1;
    settle();
    for (int k = 0; k < 4; ++k) cycle();
    nets()[kEvRst] = nets()[kSyncRst] = 0;
    drive(net_base::rst_n_periph, 1);
    cycle();
  }
  // One main-clock cycle: the rising edge with the ADC's gated clocks as their latches allow, and
  // the event synchroniser's clears as the ADC forms them; then the falling edge.
  void cycle() {
    follow();
    nets()[net_base::clk_main] = 1;
    nets()[kConv] = m->adc0_conv_clk_en;
    nets()[kRegs] = m->adc0_reg_clk_en;
    nets()[kFsm] = m->adc0_conv_clk_en & m->adc0_fsm_clk_en;
    settle();
    nets()[net_base::clk_main] = nets()[kConv] = nets()[kRegs] = nets()[kFsm] = 0;
    settle();
    follow();
  }
  // The event synchroniser's clears follow the event request between edges.
  void follow() {
    nets()[kSyncRst1] = m->adc0_ev_req;
    nets()[kSyncRst2] = m->adc0_ev_req ^ m->adc0_hs_sync2;
    settle();
  }
  // Cycles until the result-ready flag rises; 0 when it never does within `limit`.
  unsigned cyclesToFlag(unsigned limit = 200000) {
    for (unsigned n = 1; n <= limit; ++n) {
      cycle();
      if (m->adc0_irq_flags & 1u) return n;
    }
    return 0;
  }
  // A register write by the CPU (kind 0) or the debug port's direct access (kind 2), one cycle.
  void write(uint16_t addr, uint8_t data, uint8_t kind = 0) {
    bus_slot::put(m->bus_periph_word, blk_adc, bus_slot::Write{addr, data, kind});
    settle();
    cycle();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    settle();
  }
  // Enables the ADC with prescaler p and accumulation n, then starts a single conversion.
  void start(uint8_t p, uint8_t n, uint8_t ctrl = 1) {
    write(0x0602, p);
    write(0x0601, n);
    write(0x0600, ctrl);
    cycle();
    write(0x0608, 1);
  }
  static constexpr unsigned blk_adc = 32;
};

// Cycles from the start write to the flag: the write's register edge and the start pulse (which
// clears the prescaler); the first tick when prescaler bit p first rises, 2^p cycles later, and with
// the duty adjustment (on from reset) 2^(p-1) later still; then per sample two ticks sampling (the
// ready flag, then the move) and eleven converting, a tick being 2^(p+1) cycles; the flag at the
// last tick.
TEST_F(AdcSequencer, CyclesFromStartToFlagFollowTicksAndSamples) {
  struct Case {
    uint8_t p, n;
  };
  for (const Case c : {Case{0, 0}, Case{7, 0}, Case{0, 3}, Case{7, 3}, Case{2, 6}, Case{2, 7}}) {
    SCOPED_TRACE("p " + std::to_string(c.p) + " n " + std::to_string(c.n));
    SetUp();
    start(c.p, c.n);
    const unsigned tick = 2u << c.p;
    const unsigned samples = 1u << (c.n > 6 ? 6 : c.n);
    const unsigned first = (1u << c.p) + (c.p ? 1u << (c.p - 1) : 0u);
    EXPECT_EQ(cyclesToFlag(), 2u + first + samples * 13u * tick);
    EXPECT_EQ(m->adc0_command, 0) << "a single conversion clears its start bit";
    EXPECT_EQ(m->adc0_main_state, 4);
  }
}

// The prescaler's duty adjustment moves only the tick source's rising edge: without it the first
// tick comes 2^(p-1) cycles sooner, and the period stays.
TEST_F(AdcSequencer, DutyAdjustmentKeepsTheTickPeriod) {
  write(0x0616, 0);
  start(3, 0);
  EXPECT_EQ(cyclesToFlag(), 2u + 8u + 13u * 16u);
  write(0x060B, 1);
  write(0x0616, 1);
  write(0x0608, 1);
  EXPECT_EQ(cyclesToFlag(), 2u + 8u + 4u + 13u * 16u);
}

// An initialisation delay: field 1 spends 13 further ticks in the initialisation state before the
// first sample; fields 6 and 7 enter it and leave at once.
TEST_F(AdcSequencer, InitialisationDelayTicks) {
  struct Case {
    uint8_t field;
    unsigned extra_ticks;
  };
  for (const Case c : {Case{0, 0}, Case{1, 14}, Case{6, 1}, Case{7, 1}}) {
    SCOPED_TRACE(int{c.field});
    SetUp();
    write(0x0603, static_cast<uint8_t>(c.field << 5));
    start(0, 0);
    EXPECT_EQ(cyclesToFlag(), 3u + (13u + c.extra_ticks) * 2u);
  }
}

// Clearing the enable mid-conversion returns both state machines and the counters to their start
// values; a CPU write of 0 to the start bit does not stop a conversion.
TEST_F(AdcSequencer, DisableStopsAndZeroWriteDoesNot) {
  start(1, 2);
  for (int k = 0; k < 60; ++k) cycle();
  write(0x0608, 0);
  EXPECT_EQ(m->adc0_command, 1) << "a 0 leaves the start bit";
  ASSERT_NE(m->adc0_main_state, 0);
  write(0x0600, 0);
  for (int k = 0; k < 4; ++k) cycle();
  EXPECT_EQ(m->adc0_main_state, 0);
  EXPECT_EQ(m->adc0_fsm_state, 0);
  EXPECT_EQ(m->adc0_command, 0);
  EXPECT_EQ(m->adc0_accum_cnt, 3);
  for (int k = 0; k < 400; ++k) cycle();
  EXPECT_EQ(m->adc0_irq_flags, 0);
  EXPECT_EQ(m->adc0_conv_clk_en, 0) << "the conversion clock stops once the handshake has run"
;
}

// Free-running: a result after every sequence, the start bit kept.
TEST_F(AdcSequencer, FreeRunningRestarts) {
  start(0, 0, 3);
  const unsigned first = cyclesToFlag();
  ASSERT_NE(first, 0u);
  write(0x060B, 1);
  EXPECT_EQ(m->adc0_irq_flags, 0);
  EXPECT_NE(cyclesToFlag(), 0u);
  EXPECT_EQ(m->adc0_command, 1);
}

// The flags: a CPU write of 1s clears, a direct write loads, a result read clears both and fetches
// the high byte into the temporary byte.
TEST_F(AdcSequencer, FlagsAndTemporaryByte) {
  write(0x060B, 3, 2);
  EXPECT_EQ(m->adc0_irq_flags, 3);
  write(0x060B, 1);
  EXPECT_EQ(m->adc0_irq_flags, 2);
  write(0x060B, 3, 2);
  m->adc0_bus_result_hi = 0x02;
  bus_slot::put(m->bus_periph_word, blk_adc, bus_slot::Write{0x0610, 0, 0});
  // A read: the slot with the read strobe instead of the write strobe.
  constexpr unsigned kSlot = 31 * blk_adc;
  chip::set_field(m->bus_periph_word, kSlot + 9, 1, 0);
  chip::set_field(m->bus_periph_word, kSlot + 10, 1, 1);
  settle();
  cycle();
  std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
  settle();
  EXPECT_EQ(m->adc0_irq_flags, 0);
  EXPECT_EQ(m->adc0_temp, 0x02);
  // Thresholds: low byte first through the temporary byte; the high byte alone takes the last
  // temporary byte.
  write(0x0612, 0x12);
  write(0x0613, 0x34);
  EXPECT_EQ(m->adc0_win_lo_lo, 0x12);
  EXPECT_EQ(m->adc0_win_lo_hi, 0x34);
  write(0x0615, 0x56);
  EXPECT_EQ(m->adc0_win_hi_lo, 0x12);
}

// Window modes at completion against a result the debug port wrote: the flag and its line.
TEST_F(AdcSequencer, WindowFlagAtCompletion) {
  struct Case {
    uint8_t mode;
    uint16_t result, lo, hi;
    bool flag;
  };
  for (const Case c : {Case{3, 0, 0, 0, true}, Case{1, 5, 6, 0, true}, Case{1, 6, 6, 0, false},
                       Case{2, 7, 0, 6, true}, Case{4, 3, 4, 9, true}, Case{4, 5, 4, 9, false},
                       Case{0, 0, 0, 0, false}, Case{5, 0, 4, 9, false}, Case{7, 10, 4, 9, false}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " result " + std::to_string(c.result));
    SetUp();
    write(0x0604, c.mode);
    write(0x060A, 2);
    write(0x0612, static_cast<uint8_t>(c.lo));
    write(0x0613, static_cast<uint8_t>(c.lo >> 8));
    write(0x0614, static_cast<uint8_t>(c.hi));
    write(0x0615, static_cast<uint8_t>(c.hi >> 8));
    if constexpr (!kConfig.sar_adc) m->adc0_result = c.result;
    if constexpr (kConfig.sar_adc) {
      if (c.result != 0) continue;  // kelto_a1's result follows its own conversion (0 here)
    }
    start(0, 0);
    ASSERT_NE(cyclesToFlag(), 0u);
    EXPECT_EQ((m->adc0_irq_flags >> 1) & 1u, c.flag);
    EXPECT_EQ((m->irq_req_vec >> 22) & 1u, c.flag);
  }
}

// An event on user line 8 with event start enabled sets the start bit two main-clock edges after
// the line rises; without event start it does not.
TEST_F(AdcSequencer, EventStartsAConversion) {
  for (const uint8_t ev_ctrl : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(int{ev_ctrl});
    SetUp();
    write(0x0600, 1);
    write(0x0609, ev_ctrl);
    cycle();
    // Channel 0 to user 8, its line raised by a held software event.
    m->event_sys_user[8].chan = 1;
    m->event_sys_sw_event = 1;
    follow();
    ASSERT_EQ(m->event_sys_user[8].evt, 1);
    unsigned edges = 0;
    for (; edges < 8 && !m->adc0_hs_pulse; ++edges) cycle();
    if (ev_ctrl) {
      EXPECT_EQ(edges, 2u);
      for (int k = 0; k < 4 && !m->adc0_command; ++k) cycle();
      EXPECT_EQ(m->adc0_command, 1);
      EXPECT_NE(cyclesToFlag(), 0u);
      EXPECT_EQ(m->adc0_ev_pending, 0) << "a completion drops the pending event";
    } else {
      EXPECT_EQ(m->adc0_hs_pulse, 0);
      EXPECT_EQ(m->adc0_command, 0);
    }
  }
}

// With a voltage applied, a conversion gives the code of the held sample in both builds: 0, a
// middle code, full scale, the 8-bit code and the sum of four samples.
TEST_F(AdcSequencer, ConversionOfAnAppliedVoltage) {
  constexpr uint32_t kRefUv = 2'500'000;  // the internal reference at its default level
  struct Case {
    uint32_t uv;
    uint8_t n, ctrl;
    uint16_t result;
  };
  for (const Case c : {Case{0, 0, 1, 0}, Case{1'250'000, 0, 1, 0x200}, Case{2'600'000, 0, 1, 0x3FF},
                       Case{2'499'999, 0, 5, 0xFF}, Case{1'000'000, 2, 1, 4 * 409},
                       Case{2'500'000, 2, 1, 0xFFC}}) {
    SCOPED_TRACE(c.uv);
    SetUp();
    m->vref_adc_level = 2;
    m->adc_set_input(analog_key::kInputFirst + 3, c.uv);
    write(0x0606, 3);
    start(0, c.n, c.ctrl);
    ASSERT_NE(cyclesToFlag(), 0u);
    EXPECT_EQ(m->adc0_bus_result_lo | m->adc0_bus_result_hi << 8, c.result);
    EXPECT_EQ(m->adc0_sar_accum, 0);
    (void)kRefUv;
  }
}

// Without a voltage: kelto_a1 converts 0, kelto_a2 keeps what the debug port wrote.
TEST_F(AdcSequencer, NoVoltageKeepsTheDebugResult) {
  write(0x0610, 0x55, 2);
  m->adc0_bus_result_lo = 0x55;
  m->adc0_bus_result_hi = 0x01;
  start(0, 0);
  ASSERT_NE(cyclesToFlag(), 0u);
  EXPECT_EQ(m->adc0_cmp_in, 0);
  if constexpr (kConfig.sar_adc)
    EXPECT_EQ(m->adc0_bus_result_lo | m->adc0_bus_result_hi << 8, 0);
  else
    EXPECT_EQ(m->adc0_bus_result_lo | m->adc0_bus_result_hi << 8, 0x155);
}

// kelto_a1: a debug write of the result word holds only until the next ADC clock edge.
TEST_F(AdcSequencer, DebugResultHoldsUntilTheNextAdcEdge) {
  if constexpr (!kConfig.sar_adc) GTEST_SKIP() << "kelto_a1's data path";
  m->adc0_result = 0x0123;
  settle();
  EXPECT_EQ(m->adc0_result, 0x0123);
  write(0x060D, 0);
  EXPECT_EQ(m->adc0_sar, 0x200);
  EXPECT_EQ(m->adc0_result, 0x200) << "back to the path's sum: the idle register's midscale value";
}

// Sleep entered mid-conversion: in standby only run-in-standby (0x0600 b7) lets the conversion go on
// to its flag; without it, and in power-down whatever b7, every conversion-side state stands at its
// start value and the conversion clock stops. The start bit stays, so the conversion runs from the
// start once the chip wakes.
TEST_F(AdcSequencer, StandbyHoldsAConversionWithoutRunInStandby) {
  struct Case {
    uint8_t sleep, ctrl;
    bool completes;
  };
  for (const Case c : {Case{2, 0x01, false}, Case{2, 0x81, true}, Case{4, 0x81, false}}) {
    SCOPED_TRACE("sleep " + std::to_string(c.sleep) + " ctrl " + std::to_string(c.ctrl));
    SetUp();
    start(0, 2, c.ctrl);
    for (int k = 0; k < 40; ++k) cycle();
    ASSERT_NE(m->adc0_main_state, 0) << "converting when the chip sleeps";
    m->sleepctrl_out_b = c.sleep;
    const unsigned flag = cyclesToFlag(600);
    if (c.completes) {
      EXPECT_NE(flag, 0u);
      continue;
    }
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(m->adc0_active, 0);
    EXPECT_EQ(m->adc0_main_state, 0);
    EXPECT_EQ(m->adc0_fsm_state, 0);
    EXPECT_EQ(m->adc0_conv_clk_en, 0) << "the conversion clock stops while the chip sleeps";
    EXPECT_EQ(m->adc0_command, 1);
    m->sleepctrl_out_b = 0;
    EXPECT_EQ(cyclesToFlag(600), 2u + 4u * 13u * 2u) << "a whole conversion after the wake";
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
