// Analog comparator's register block, read word, edge nets, event, pin and sleep terms, and the gate
// of its status clock, driven as the evaluation pass drives them.
#include <cstdint>
#include <string>

#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kSlot = 33;
constexpr unsigned kCmpRegs = net_base::clk_analog_cmp + net::clk_analog_cmp_regs;
constexpr unsigned kCatchA = net::analog_cmp_rise_clk, kCatchB = net::analog_cmp_fall_clk;

class ComparatorRegisters : public PassLogicTest {
 protected:
  // A CPU write on the bus, taken at one edge of the register clock.
  void write(uint16_t addr, uint8_t data) {
    bus_slot::put(m->bus_periph_word, kSlot, {addr, data});
    pulse(kCmpRegs);
    clearBus();
  }
  void clearBus() { std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u); }
  // The read word the block offers for `addr` (a read: select and read strobe).
  uint8_t read(uint16_t addr) {
    bus_slot::put(m->bus_periph_word, kSlot, {addr, 0});
    chip::set_bit(m->bus_periph_word, 31 * kSlot + 9, false);
    chip::set_bit(m->bus_periph_word, 31 * kSlot + 10, true);
    m->analog_cmp_bus_side();
    clearBus();
    EXPECT_EQ(m->analog_cmp_resp & 1u, 0u) << "no wait request";
    return static_cast<uint8_t>(m->analog_cmp_resp >> 1);
  }
  void peripheralReset() {
    m->rst_status = 1u << 7;
    pulse(kCmpRegs);
    m->rst_status = 0;
  }
};

// 0xFF written to every offset reads back through the register's mask; offset 1 takes no bus write
// and reads 0 on the bus whatever the debug port stored; offset 3 holds nothing; the reference code
// of the front end follows the two reference registers; the peripheral reset restores the reset
// values (reference code 0x3FF).
TEST_F(ComparatorRegisters, WritesThroughMasksReadsAndReset) {
  m->analog_cmp_reg1 = 0x55;  // the debug port's value
  for (uint16_t a = 0x0680; a <= 0x0686; ++a) write(a, 0xFF);
  struct Row {
    uint16_t addr;
    uint8_t reads;
  };
  for (const Row r : {Row{0x0680, 0xFF}, Row{0x0681, 0x00}, Row{0x0682, 0x9B}, Row{0x0683, 0x00},
                      Row{0x0684, 0xFF}, Row{0x0685, 0x03}, Row{0x0686, 0x01}})
    EXPECT_EQ(read(r.addr), r.reads) << std::hex << r.addr;
  EXPECT_EQ(m->analog_cmp_reg1, 0x55) << "no bus write at offset 1";
  write(0x0684, 0x12);
  write(0x0685, 0x02);
  EXPECT_EQ(m->analog_fe_ctrl & 0x3FFu, 0x12u << 2 | 2u);
  m->analog_cmp_status = 0x11;
  EXPECT_EQ(read(0x0687), 0x11);

  peripheralReset();
  EXPECT_EQ(m->analog_cmp_config, 0);
  EXPECT_EQ(m->analog_cmp_reg1, 0);
  EXPECT_EQ(m->analog_cmp_input_sel, 0);
  EXPECT_EQ(m->analog_cmp_ref_level, 0xFF);
  EXPECT_EQ(m->analog_cmp_reg5, 3);
  EXPECT_EQ(m->analog_cmp_irq_en, 0);
  EXPECT_EQ(m->analog_fe_ctrl & 0x3FFu, 0x3FFu);
}

// The status register's select is the block's select at offset 7 only; the input-selection bits of
// the front end (bits 1:0 and 4:3 of 0x0682 in bits 13:10) are 0 under the peripheral reset.
TEST_F(ComparatorRegisters, StatusSelectAndFrontEndInputBits) {
  for (uint16_t a = 0x0680; a <= 0x0687; ++a) {
    bus_slot::put(m->bus_periph_word, kSlot, {a, 0});
    m->analog_cmp_bus_side();
    EXPECT_EQ(m->analog_cmp_status_sel, a == 0x0687) << std::hex << a;
  }
  clearBus();
  m->analog_cmp_input_sel = 0x9B;
  m->analog_cmp_run_terms();
  EXPECT_EQ(m->analog_fe_ctrl >> 10 & 0xFu, 0xFu);
  m->analog_cmp_input_sel = 0x81;
  m->analog_cmp_run_terms();
  EXPECT_EQ(m->analog_fe_ctrl >> 10 & 0xFu, 0x1u);
  m->rst_status = 1u << 7;
  m->analog_cmp_run_terms();
  EXPECT_EQ(m->analog_fe_ctrl >> 10 & 0xFu, 0x0u);
}

// The run condition by sleep state and run-in-standby; with it the event line, the catchers'
// hold-clear and the pin's enable.
TEST_F(ComparatorRegisters, SleepStatesGateEventClearAndPin) {
  struct Case {
    uint8_t sleep, config, out;
    uint8_t run, ev, clr, pin;
  };
  const Case cases[] = {
      // awake: enabled comparator with result 1; pin enable needs config b6
      {0x1, 0x01, 1, 1, 1, 0, 0x1},
      {0x1, 0x41, 1, 1, 1, 0, 0x3},
      {0x1, 0x41, 0, 1, 0, 0, 0x2},
      {0x1, 0x40, 1, 1, 0, 1, 0x1},  // disabled: no event, catchers held clear, no pin
      // standby: only with run-in-standby
      {0x2, 0x41, 1, 0, 0, 1, 0x1},
      {0x2, 0xC1, 1, 1, 1, 0, 0x3},
      // deep sleep: never
      {0x4, 0xC1, 1, 0, 0, 1, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sleep " + std::to_string(c.sleep) + " config " + std::to_string(c.config));
    m->sleepctrl_out_b = c.sleep;
    m->analog_cmp_config = c.config;
    m->analog_cmp_out_raw = c.out;
    m->analog_cmp_edge_sync2 = 0;
    m->analog_cmp_run_terms();
    m->analog_cmp_bus_side();
    EXPECT_EQ(m->analog_cmp_run, c.run);
    EXPECT_EQ(m->analog_cmp_ev, c.ev);
    EXPECT_EQ(m->analog_cmp_edge_clr, c.clr);
    EXPECT_EQ(m->analog_cmp_pin, c.pin);
  }
  // A caught edge that reached the second synchroniser stage clears the catchers; so does the
  // peripheral reset; neither moves the event line.
  m->sleepctrl_out_b = 1;
  m->analog_cmp_config = 0x41;
  m->analog_cmp_out_raw = 1;
  m->analog_cmp_run_terms();
  m->analog_cmp_edge_sync2 = 1;
  m->analog_cmp_bus_side();
  EXPECT_EQ(m->analog_cmp_edge_clr, 1);
  m->analog_cmp_edge_sync2 = 0;
  m->rst_status = 1u << 7;
  m->analog_cmp_bus_side();
  EXPECT_EQ(m->analog_cmp_edge_clr, 1);
  EXPECT_EQ(m->analog_cmp_pin, 0x1) << "no pin under the peripheral reset";
  EXPECT_EQ(m->analog_cmp_ev, 1);
}

// The catchers' clock nets: the rising catcher sees the result, its inverse in interrupt mode 2;
// the falling catcher the inverse in every mode; under the reset hold both follow the register
// clock.
TEST_F(ComparatorRegisters, CatchClockNetsByInterruptMode) {
  for (uint8_t mode = 0; mode < 4; ++mode)
    for (uint8_t out = 0; out < 2; ++out) {
      m->analog_cmp_config = static_cast<uint8_t>(1u | mode << 4);
      m->analog_cmp_out_raw = out;
      m->analog_cmp_catch_clock_nets();
      EXPECT_EQ(m->clk_ccl[kCatchA], mode == 2 ? out ^ 1 : out) << "mode " << int(mode);
      EXPECT_EQ(m->clk_ccl[kCatchB], out ^ 1) << "mode " << int(mode);
    }
  m->sys_reset_hold = 1;
  for (uint8_t clk = 0; clk < 2; ++clk) {
    m->clk_analog_cmp[net::clk_analog_cmp_regs] = clk;
    m->analog_cmp_catch_clock_nets();
    EXPECT_EQ(m->clk_ccl[kCatchA], clk);
    EXPECT_EQ(m->clk_ccl[kCatchB], clk);
  }
}

// The analog decision from the voltages a host applies: the selected positive input above the
// selected negative input (strictly); negative selection 3 compares with the comparator's internal
// reference scaled by the reference code; a disabled comparator decides 0. The result flop is
// stale (its register clock is asked for) until a register edge stores invert XOR decision.
TEST_F(ComparatorRegisters, InputDecisionFromTheSelectedVoltages) {
  // Inputs other than the selected ones hold values that would decide the other way.
  const uint32_t pos[4] = {1'000'000, 2'000'000, 500'000, 3'000'000};
  const uint32_t neg[3] = {600'000, 2'500'000, 2'000'000};
  for (unsigned i = 0; i < 4; ++i) m->analog_cmp_pos_uv[i] = pos[i];
  for (unsigned j = 0; j < 3; ++j) m->analog_cmp_neg_uv[j] = neg[j];
  m->vref_ac_level = 2;  // 2.5 V
  write(0x0684, 0x80);  // reference code 0x200: 1.25 V
  write(0x0685, 0x00);
  struct Case {
    uint8_t config, sel;
    uint8_t level;
  };
  const Case cases[] = {
      {0x01, 0x00, 1},  // 1.0 V > 0.6 V
      {0x01, 0x08, 0},  // 1.0 V < 2.5 V
      {0x01, 0x11, 0},  // 2.0 V = 2.0 V: not above
      {0x01, 0x13, 1},  // 3.0 V > 2.0 V
      {0x01, 0x02, 0},  // 0.5 V < 0.6 V
      {0x01, 0x18, 0},  // 1.0 V < 1.25 V
      {0x01, 0x19, 1},  // 2.0 V > 1.25 V
      {0x01, 0x98, 0},  // the invert bit does not move the decision
      {0x00, 0x00, 0},  // disabled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("config " + std::to_string(c.config) + " sel " + std::to_string(c.sel));
    write(0x0680, c.config);
    write(0x0682, c.sel);
    EXPECT_EQ(m->analog_cmp_input_level, c.level);
    EXPECT_EQ(m->analog_cmp_out_raw, c.config & 1u & ((c.sel >> 7) ^ c.level)) << "stored at the write's edge";
    EXPECT_EQ(m->analog_cmp_result_stale(), 0);
  }
  // A voltage moved under the enabled comparator: the result is stale until the next register edge.
  write(0x0680, 0x01);
  write(0x0682, 0x00);
  ASSERT_EQ(m->analog_cmp_out_raw, 1);
  m->analog_cmp_pos_uv[0] = 100'000;
  m->analog_cmp_input_decision();
  EXPECT_EQ(m->analog_cmp_input_level, 0);
  EXPECT_EQ(m->analog_cmp_result_stale(), 1);
  pulse(kCmpRegs);
  EXPECT_EQ(m->analog_cmp_out_raw, 0);
  EXPECT_EQ(m->analog_cmp_result_stale(), 0);
  // The reference follows the reference level: 0.55 V scaled by 0x200 is 0.275 V.
  write(0x0682, 0x18);
  m->vref_ac_level = 0;
  m->analog_cmp_input_decision();
  EXPECT_EQ(m->analog_cmp_input_level, 0) << "0.1 V below 0.275 V";
  m->analog_cmp_pos_uv[0] = 300'000;
  m->analog_cmp_input_decision();
  EXPECT_EQ(m->analog_cmp_input_level, 1);
}

// The status clock: still while the comparator is disabled, unselected, out of reset and its
// synchronisers settled; it runs with the main clock while enabled, and after a disable until the
// stages have taken the new values. A new enable acts only after the main clock has fallen.
TEST_F(ComparatorRegisters, StatusClockGateClosesWhenIdle) {
  // Rising edges of the status clock over `cycles` main-clock cycles.
  const auto clockOver = [&](int cycles) {
    int rises = 0;
    uint8_t last = m->clk_ccl[net::analog_cmp_clk];
    for (int n = 0; n < 2 * cycles; ++n) {
      m->clk_main = static_cast<uint8_t>(n & 1 ? 0 : 1);
      m->analog_cmp_status_clock();
      const uint8_t now = m->clk_ccl[net::analog_cmp_clk];
      rises += now && !last;
      last = now;
    }
    return rises;
  };
  m->clk_main = 0;
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 0);
  EXPECT_EQ(clockOver(10), 0) << "idle: no status clock";

  m->analog_cmp_config = 1;
  EXPECT_EQ(clockOver(10), 9) << "enabled: from the cycle after the enable, every main-clock cycle";

  // Disabled with a result on its way: the gate stays open while a stage differs from its input.
  m->analog_cmp_config = 0;
  m->analog_cmp_out_raw = 1;
  m->analog_cmp_out_sync1 = m->analog_cmp_out_sync2 = 0;
  m->clk_main = 0;
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 1);
  m->analog_cmp_out_raw = 0;
  m->analog_cmp_out_sync1 = 1;
  m->analog_cmp_out_sync2 = 0;
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 1) << "stage 2 still differs";
  m->analog_cmp_out_sync1 = 0;
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 0) << "settled";

  // A select of the block opens it too (the flag's write), and the peripheral reset.
  bus_slot::put(m->bus_periph_word, kSlot, {0x0687, 1});
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 1);
  std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
  m->rst_status = 1u << 7;
  m->analog_cmp_status_clock();
  EXPECT_EQ(m->analog_cmp_status_gate, 1);
}

}  // namespace
}  // namespace kelto_a::pass_test
