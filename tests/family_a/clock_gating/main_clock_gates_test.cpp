// Latch-gated copies of the main clock, driven as the gating block runs in every pass: the CPU
// clock and the capture-timer counters by sleep mode, one register-block clock pulse per cycle in
// which the block is written (or, for a capture timer, accessed at all), and the debug break pulses
// of a write to 0x0F02.
#include <gtest/gtest.h>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/periph_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kVecCpu = 8;
constexpr unsigned kSlotBits = 31, kSelBit = 8, kWeBit = 9, kDataLsb = 11, kAddrLsb = 19;

class MainClockGates : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->sys_reset_hold = 0;
    m->rst_status = 0;
    clearSlots();
  }
  void clearSlots() { std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u); }
  // Puts an access of `block` into its slot of the peripheral bus word.
  void access(unsigned block, bool write, uint16_t addr = 0, uint8_t data = 0) {
    const uint32_t slot = 1u << kSelBit | uint32_t{write} << kWeBit | uint32_t{data} << kDataLsb |
                          uint32_t{addr & 0xFFFu} << kAddrLsb;
    chip::set_field(m->bus_periph_word, kSlotBits * block, kSlotBits, slot);
  }
  struct Edges {
    unsigned cpu = 0, tc_count = 0, tc_reg = 0, usart_reg = 0;
  };
  // One main-clock cycle (low half, then high half) through the gates; counts the pulses each
  // gated clock showed.
  Edges cycle() {
    Edges e;
    for (uint8_t level : {0, 1}) {
      m->clk_main = level;
      m->clkgate_main_clock_gates();
      if (level) {
        e.cpu += (m->clkctrl_clk_vec >> kVecCpu) & 1u;
        e.tc_count += m->clk_timcapt[net::clk_timcapt0_main];
        e.tc_reg += m->clk_timcapt[net::clk_timcapt0_reg];
        e.usart_reg += m->clk_usart[net::clk_usart0_reg];
      }
    }
    return e;
  }
};

TEST_F(MainClockGates, CpuClockAndCaptureCountersStopBySleepMode) {
  struct Case {
    const char* name;
    uint8_t level, mode, run_in_standby, cpu, count;
  };
  const Case cases[] = {
      {"awake", 0, 0, 0, 1, 1},
      {"idle", 1, 1, 0, 0, 1},
      {"standby", 3, 2, 0, 0, 0},
      {"standby, timer runs in standby", 3, 2, 1, 0, 1},
      {"power-down", 7, 4, 1, 0, 0},
  };
  m->timcapt[0].enable = 1;
  for (const Case& c : cases) {
    m->sleepctrl_out_a = c.level;
    m->sleepctrl_out_b = c.mode;
    m->timcapt[0].run_stdby = c.run_in_standby;
    cycle();  // the enables settle while the clock is low
    const Edges e = cycle();
    EXPECT_EQ(e.cpu, c.cpu) << c.name;
    EXPECT_EQ(e.tc_count, c.count) << c.name;
  }
  // Reset and the debug port keep the CPU clock running in sleep.
  m->sleepctrl_out_a = 1;
  m->sleepctrl_out_b = 1;
  m->rst_status = 1u << 5;
  cycle();
  EXPECT_EQ(cycle().cpu, 1u) << "reset";
}

TEST_F(MainClockGates, RegisterClocksPulseOncePerAccessedCycle) {
  cycle();
  Edges e = cycle();
  EXPECT_EQ(e.usart_reg + e.tc_reg, 0u) << "no access, no register clock";

  // A write: one pulse in the cycle of the write, none after it.
  access(blk::usart0, true);
  access(blk::timcapt0, true);
  e = cycle();
  EXPECT_EQ(e.usart_reg, 1u);
  EXPECT_EQ(e.tc_reg, 1u);
  clearSlots();
  e = cycle();
  EXPECT_EQ(e.usart_reg + e.tc_reg, 0u);

  // A read clocks a capture timer's registers (its read captures the counter), not a serial port's.
  access(blk::usart0, false);
  access(blk::timcapt0, false);
  e = cycle();
  EXPECT_EQ(e.usart_reg, 0u);
  EXPECT_EQ(e.tc_reg, 1u);
  clearSlots();

  // The peripheral reset keeps every register clock running.
  m->rst_status = 1u << 7;
  e = cycle();
  EXPECT_EQ(e.usart_reg, 1u);
  EXPECT_EQ(e.tc_reg, 1u);
}

TEST_F(MainClockGates, WriteTo0x0F02PulsesTheDebugBreakStrobes) {
  struct Case {
    uint16_t addr;
    uint8_t data, b1, b2;
  };
  const Case cases[] = {
      {0x0F02, 0x02, 1, 0}, {0x0F02, 0x04, 0, 1}, {0x0F02, 0x06, 1, 1}, {0x0F02, 0x01, 0, 0},
      {0x0F01, 0x06, 0, 0}, {0x0F03, 0x06, 0, 0},
  };
  for (const Case& c : cases) {
    access(blk::sys_cfg, true, c.addr, c.data);
    m->clkgate_side_outputs();
    EXPECT_EQ(m->ocd_ext_break_b1_wr, c.b1) << std::hex << c.addr << " " << int(c.data);
    EXPECT_EQ(m->ocd_ext_break_b2_wr, c.b2) << std::hex << c.addr << " " << int(c.data);
    clearSlots();
    m->clkgate_side_outputs();
    EXPECT_EQ(m->ocd_ext_break_b1_wr | m->ocd_ext_break_b2_wr, 0) << "a pulse of the write only";
  }
  access(blk::sys_cfg, false, 0x0F02, 0x06);
  m->clkgate_side_outputs();
  EXPECT_EQ(m->ocd_ext_break_b1_wr | m->ocd_ext_break_b2_wr, 0) << "a read";
}

}  // namespace
}  // namespace kelto_a::pass_test
