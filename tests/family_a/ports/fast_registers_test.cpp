// The fast-window port registers and the general-purpose registers on the main clock: which write
// wins when the I/O bus and the CPU's single-cycle path write in the same edge, that every write
// takes the value from before the edge, the valid-bit masks, the common peripheral reset, the
// packed copies, and the read responses of both paths.
#include <gtest/gtest.h>

#include <memory>

#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

// A slot word writing (or only addressing) one register.
uint32_t slotWord(unsigned address, uint8_t data, bool write) {
  return address << 19 | uint32_t{data} << 11 | uint32_t{write} << 9 | 1u << 8;
}

class FastRegisters : public ::testing::Test {
 protected:
  void busWrite(unsigned slot, unsigned address, uint8_t d) {
    chip::set_field(m->bus_periph_word, 31 * slot, 31, slotWord(address, d, true));
  }
  void sioWrite(unsigned slot, unsigned address, uint8_t d) {
    chip::set_field(m->cpu_sio_slots, 31 * slot, 31, slotWord(address, d, true));
  }
  void edge() {
    m->ports_registers();
    m->cpu_instr_done_wire = 0;
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    std::fill(std::begin(m->cpu_sio_slots), std::end(m->cpu_sio_slots), 0u);
  }
  std::unique_ptr<Vsim_top> m = std::make_unique<Vsim_top>("TOP");
};

// A single-cycle write carries the instruction's kind: a plain write (0), a bit set (1: the slot
// holds the read value OR the mask) or a bit clear (2: the read value AND NOT the mask).
TEST_F(FastRegisters, WritesByAddressAndPath) {
  struct Case {
    const char* what;
    bool sio;
    unsigned address;
    uint8_t d;
    uint8_t kind, mask;  // single cycle: instruction kind and its own mask
    uint8_t dir, out, flags;  // port A before
    uint8_t dir_after, out_after, flags_after;
  };
  const Case cases[] = {
      {"direction, bus", false, 0x00, 0x5A, 0, 0, 0x01, 0x02, 0x04, 0x5A, 0x02, 0x04},
      {"output, bus", false, 0x01, 0x5A, 0, 0, 0x01, 0x02, 0x04, 0x01, 0x5A, 0x04},
      {"input toggles the output, bus", false, 0x02, 0x0F, 0, 0, 0x01, 0x33, 0x04, 0x01, 0x3C, 0x04},
      {"a 1 clears a flag, bus", false, 0x03, 0x05, 0, 0, 0x01, 0x02, 0x07, 0x01, 0x02, 0x02},
      {"direction, single cycle", true, 0x00, 0xA5, 0, 0, 0x01, 0x02, 0x04, 0xA5, 0x02, 0x04},
      {"output, single cycle", true, 0x01, 0xA5, 0, 0, 0x01, 0x02, 0x04, 0x01, 0xA5, 0x04},
      {"input toggles the output, single cycle", true, 0x02, 0x0F, 0, 0, 0x01, 0x33, 0x04, 0x01, 0x3C, 0x04},
      {"a 1 clears a flag, single cycle", true, 0x03, 0x05, 0, 0, 0x01, 0x02, 0x07, 0x01, 0x02, 0x02},
      // A bit set toggles or clears its own bit only, not every bit its read value holds.
      {"bit set on the input", true, 0x02, 0x33 | 0x04, 1, 0x04, 0x01, 0x33, 0x00, 0x01, 0x37, 0x00},
      {"bit set on the flags", true, 0x03, 0x07 | 0x02, 1, 0x02, 0x01, 0x02, 0x07, 0x01, 0x02, 0x05},
      {"bit clear on the input", true, 0x02, 0x33 & ~0x01, 2, 0x01, 0x01, 0x33, 0x00, 0x01, 0x33, 0x00},
      {"bit clear on the flags", true, 0x03, 0x07 & ~0x02, 2, 0x02, 0x01, 0x02, 0x07, 0x01, 0x02, 0x07},
  };
  for (const Case& c : cases) {
    m->port[0].dir_bits = c.dir, m->port[0].out_bits = c.out, m->port[0].flag_bits = c.flags;
    m->cpu_instr_done_wire = c.kind;
    m->cpu_sio_word = slotWord(c.address, c.mask, false);
    c.sio ? sioWrite(0, c.address, c.d) : busWrite(0, c.address, c.d);
    edge();
    EXPECT_EQ(m->port[0].dir_bits, c.dir_after) << c.what;
    EXPECT_EQ(m->port[0].out_bits, c.out_after) << c.what;
    EXPECT_EQ(m->port[0].flag_bits, c.flags_after) << c.what;
  }
}

TEST_F(FastRegisters, TheSingleCyclePathWinsAndEveryWriteReadsTheOldValue) {
  m->port[2].out_bits = 0x0F;
  busWrite(2, 0x0A, 0xFF);  // port C input address: toggle the output
  sioWrite(2, 0x09, 0x80);  // port C output through the single-cycle path
  edge();
  EXPECT_EQ(m->port[2].out_bits, 0x80) << "the single-cycle write replaces the toggle";
  m->gp_reg2 = 1;
  busWrite(6, 0x1E, 0x22);
  sioWrite(6, 0x1E, 0x33);
  edge();
  EXPECT_EQ(m->gp_reg2, 0x33);
  busWrite(6, 0x1D, 0x44);
  sioWrite(6, 0x1F, 0x55);
  edge();
  EXPECT_EQ(m->gp_reg1, 0x44) << "different registers: both writes land";
  EXPECT_EQ(m->gp_reg3, 0x55);
  // A write without its select does nothing.
  chip::set_field(m->cpu_sio_slots, 31 * 6, 31, slotWord(0x1C, 0x66, true) & ~(1u << 8));
  edge();
  EXPECT_EQ(m->gp_reg0, 0);
}

TEST_F(FastRegisters, MasksThePinsEachPortHas) {
  const uint8_t widths[6] = {8, 6, 8, 8, 4, 7};
  for (unsigned p = 0; p < 6; ++p) {
    sioWrite(p, 4 * p, 0xFF);
    busWrite(p, 4 * p + 1, 0xFF);
    edge();
    const uint8_t mask = static_cast<uint8_t>((1u << widths[p]) - 1u);
    EXPECT_EQ(m->port[p].dir_bits, mask) << "port " << p;
    EXPECT_EQ(m->port[p].out_bits, mask) << "port " << p;
  }
  // Packed copies: A bits 7:0, B 13:8, C 21:14, D 29:22, E 33:30, F 40:34.
  EXPECT_EQ(m->ports_dir_vec, (uint64_t{1} << 41) - 1);
  EXPECT_EQ(m->ports_out_vec, (uint64_t{1} << 41) - 1);
  m->port[4].out_bits = 0;
  edge();
  EXPECT_EQ(m->ports_out_vec, ((uint64_t{1} << 41) - 1) & ~(uint64_t{0xF} << 30));
}

TEST_F(FastRegisters, ThePeripheralResetClearsAndTakesNoWrite) {
  m->port[1].dir_bits = 0x3F;
  m->port[5].flag_bits = 0x11;
  m->gp_reg0 = 9;
  m->rst_status = 1u << 7;
  sioWrite(6, 0x1C, 0x77);
  edge();
  EXPECT_EQ(m->port[1].dir_bits, 0);
  EXPECT_EQ(m->port[5].flag_bits, 0);
  EXPECT_EQ(m->gp_reg0, 0) << "no write in a reset edge";
  m->rst_status = 1u << 5;  // bit 5 alone does not reset these registers
  m->gp_reg0 = 9;
  edge();
  EXPECT_EQ(m->gp_reg0, 9);
}

TEST_F(FastRegisters, ResponsesOfBothPathsByTheirAddress) {
  m->port[3].dir_bits = 0x12, m->port[3].out_bits = 0x34, m->port[3].sync_bits = 0x56, m->port[3].flag_bits = 0x78;
  m->gp_reg0 = 0xA0, m->gp_reg1 = 0xA1, m->gp_reg2 = 0xA2, m->gp_reg3 = 0xA3;
  const uint8_t port_d[4] = {0x12, 0x34, 0x56, 0x78};
  for (unsigned a = 0; a < 4; ++a) {
    m->cpu_sio_word = slotWord(0x0C + a, 0, false);
    m->ports_fast_sio_responses();
    EXPECT_EQ(m->cpu_sio_resp_ports >> (9 * 3) & 0x1FFu, uint64_t{port_d[a]} << 1) << a;
    EXPECT_EQ(m->gp_rdata2, (0xA0u + a) << 1) << a;
    chip::set_field(m->bus_periph_word, 31 * 3, 31, slotWord(0x0C + a, 0, false));
    chip::set_field(m->bus_periph_word, 31 * 6, 31, slotWord(0x1C + a, 0, false));
    m->ports_fast_bus_responses();
    EXPECT_EQ(m->port_fast_resp_vec >> (9 * 3) & 0x1FFu, uint64_t{port_d[a]} << 1) << a;
    EXPECT_EQ(m->gp_rdata1, (0xA0u + a) << 1) << a;
  }
}

}  // namespace
}  // namespace kelto_a
