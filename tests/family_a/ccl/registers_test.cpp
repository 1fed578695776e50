// Custom logic's register side, driven as the pass drives it: the write rules of the control,
// sequential-unit, interrupt-mode and table registers, the read word, the flags and the interrupt
// request.
#include <cstdint>
#include <string>

#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kSlot = 39;
constexpr unsigned kMainClk = net_base::clk_ccl + net::clk_ccl_main;
constexpr unsigned kCoreClk = net_base::clk_ccl + net::clk_ccl_core;

class CclRegisters : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    drive(net_base::rst_n_periph, 1);
  }
  // A bus write, placed a cycle ahead of the module-clock edge that takes it.
  void write(uint16_t addr, uint8_t data, uint8_t code = 0, unsigned clock = kMainClk) {
    bus_slot::put(m->bus_periph_word, kSlot, {addr, data, code});
    settle();
    pulse(clock);
    clearBus();
  }
  void clearBus() {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    settle();
  }
  // The read word the block offers for a read of `addr`.
  uint8_t read(uint16_t addr) {
    bus_slot::put(m->bus_periph_word, kSlot, {addr, 0});
    chip::set_bit(m->bus_periph_word, 31 * kSlot + 9, false);
    chip::set_bit(m->bus_periph_word, 31 * kSlot + 10, true);
    settle();
    const uint8_t v = static_cast<uint8_t>(m->ccl_rdata >> 1);
    clearBus();
    return v;
  }
};

// The configuration rules: everything while the module and the table are off; with the module on
// only a table's enable bit (0xFF to byte 0 stores 0x01), bytes 1-3 ignored; byte 2 keeps bits 3:0;
// an enabled table takes only its enable bit, and clearing it is always possible.
TEST_F(CclRegisters, TableConfigurationWriteRules) {
  write(0x01C8, 0xFE);
  write(0x01C9, 0xA5);
  write(0x01CA, 0xFF);
  write(0x01CB, 0x96);
  EXPECT_EQ(m->ccl_lut_cfg[0], 0x960FA5FEu) << "module and table off: every byte, byte 2 bits 3:0";
  EXPECT_EQ(read(0x01CA), 0x0F);

  write(0x01C0, 0x01);  // the module on
  write(0x01CC, 0xFF);
  EXPECT_EQ(m->ccl_lut_cfg[1], 0x01u) << "module on, table off: 0xFF to byte 0 stores 0x01";
  write(0x01CD, 0xFF);
  write(0x01CF, 0xFF);
  EXPECT_EQ(m->ccl_lut_cfg[1], 0x01u) << "bytes 1-3 ignored while the module is on";

  write(0x01C0, 0x00);
  write(0x01CE, 0x0C);
  EXPECT_EQ(m->ccl_lut_cfg[1], 0x01u) << "an enabled table takes no other byte";
  write(0x01CC, 0xF0);
  EXPECT_EQ(m->ccl_lut_cfg[1], 0x00u) << "its enable can always be cleared, and only it";
  write(0x01CE, 0xFC);
  EXPECT_EQ(m->ccl_lut_cfg[1], 0x000C0000u);
}

// The control register's run-in-standby bit only while the module is off (in the same write that
// turns it on, too); the sequential modes only while the module and the unit's even table are off;
// 0x01C6 clears the interrupt mode's high byte, which therefore stays 0; the peripheral reset clears
// everything.
TEST_F(CclRegisters, ControlSequentialAndInterruptModeRules) {
  write(0x01C0, 0x41);
  EXPECT_EQ(m->ccl_ctrl, 0x41);
  write(0x01C0, 0x01);
  EXPECT_EQ(m->ccl_ctrl, 0x41) << "bit 6 kept while the module was on";
  write(0x01C1, 0x02);
  EXPECT_EQ(m->ccl_seq_ctrl0, 0) << "module on";
  write(0x01C0, 0x00);
  EXPECT_EQ(m->ccl_ctrl, 0x40) << "the write that turns the module off keeps bit 6";
  write(0x01C0, 0x00);
  EXPECT_EQ(m->ccl_ctrl, 0x00) << "bit 6 taken with the module off";
  write(0x01C1, 0xF2);
  write(0x01C2, 0x03);
  EXPECT_EQ(m->ccl_seq_ctrl0, 0x2);
  EXPECT_EQ(m->ccl_seq_ctrl1, 0x3);
  write(0x01D0, 0x01);  // table 2 on
  write(0x01C2, 0x04);
  EXPECT_EQ(m->ccl_seq_ctrl1, 0x3) << "unit 1's even table enabled";
  write(0x01C3, 0x55);
  EXPECT_EQ(m->ccl_seq_ctrl2, 0) << "no CPU write";

  write(0x01C5, 0xE4);
  EXPECT_EQ(m->ccl_irq_mode, 0x00E4);
  m->ccl_irq_mode = 0xA5E4;  // the debug port's value
  write(0x01C6, 0xFF);
  EXPECT_EQ(m->ccl_irq_mode, 0x00E4) << "0x01C6 clears the high byte";

  drive(net_base::rst_n_periph, 0);
  EXPECT_EQ(m->ccl_ctrl | m->ccl_seq_ctrl0 | m->ccl_seq_ctrl1 | m->ccl_irq_mode, 0);
  EXPECT_EQ(m->ccl_lut_cfg[2], 0u);
}

// The read word: every register at its offset (the two registers only the debug port writes read as
// stored), 0 without a read strobe and above 0x01D7.
TEST_F(CclRegisters, ReadWordByOffset) {
  m->ccl_ctrl = 0x41;
  m->ccl_seq_ctrl0 = 0x2;
  m->ccl_seq_ctrl1 = 0x4;
  m->ccl_seq_ctrl2 = 0x5A;
  m->ccl_seq_ctrl3 = 0xA5;
  m->ccl_irq_mode = 0x00C3;
  m->ccl_irq_flags = 0x9;
  for (unsigned k = 0; k < 4; ++k) m->ccl_lut_cfg[k] = 0x11223344u * (k + 1);
  struct Row {
    uint16_t addr;
    uint8_t value;
  };
  const Row rows[] = {{0x01C0, 0x41}, {0x01C1, 0x2},  {0x01C2, 0x4},  {0x01C3, 0x5A}, {0x01C4, 0xA5},
                      {0x01C5, 0xC3}, {0x01C6, 0x00}, {0x01C7, 0x9},  {0x01C8, 0x44}, {0x01CB, 0x11},
                      {0x01CD, 0x66}, {0x01D7, 0x44}, {0x01D8, 0x00}, {0x01FF, 0x00}};
  for (const Row r : rows) EXPECT_EQ(read(r.addr), r.value) << std::hex << r.addr;
  bus_slot::put(m->bus_periph_word, kSlot, {0x01C0, 0});
  chip::set_bit(m->bus_periph_word, 31 * kSlot + 9, false);
  settle();
  EXPECT_EQ(m->ccl_rdata >> 1, 0) << "selected without the read strobe";
}

// The flags on the core clock: a caught edge sets one; a write with a data bit set clears it, and
// wins over an edge at the same clock; a write of access code 2 stores the data bits; nothing moves
// without a core-clock edge. The interrupt request is a flag whose table's mode is not 0.
TEST_F(CclRegisters, FlagsAndInterruptRequest) {
  m->ccl_edge_seen1 = 1;
  settle();
  EXPECT_EQ(m->ccl_irq_flags, 0) << "only on the core clock";
  pulse(kCoreClk);
  EXPECT_EQ(m->ccl_irq_flags & 0x2, 0x2);
  EXPECT_EQ(m->irq_req_vec >> 4 & 1u, 0u) << "interrupt mode 0";
  m->ccl_edge_seen1 = 1;
  write(0x01C7, 0x02, 0, kCoreClk);
  EXPECT_EQ(m->ccl_irq_flags & 0x2, 0) << "the write wins over the edge";
  m->ccl_edge_seen1 = 0;
  write(0x01C7, 0x05, 2, kCoreClk);
  EXPECT_EQ(m->ccl_irq_flags, 0x5) << "access code 2 stores the bits";
  m->ccl_irq_mode = 0x0030;  // table 2 on both edges
  pulse(kMainClk);
  EXPECT_EQ(m->ccl_irq_req, 0x4);
  EXPECT_EQ(m->irq_req_vec >> 4 & 1u, 1u);
  m->ccl_irq_mode = 0x000C;  // table 1 only: its flag is clear
  pulse(kMainClk);
  EXPECT_EQ(m->ccl_irq_req, 0);
  EXPECT_EQ(m->irq_req_vec >> 4 & 1u, 0u);
}

}  // namespace
}  // namespace kelto_a::pass_test
