// The peripherals' bus side forms its selects and read word only while the bus addresses the block
// (the idle guards): every slot of the peripheral bus word carries the same address, with the select
// set in the addressed block's slot only. Moving the address away clears the block's selects (a held
// select would repeat a write), and a register that changes while another block is addressed shows
// in the read word as soon as the bus addresses its block again (a held read word would return the
// old value).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/dbus/io_decode.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/twi/idle.h"

namespace kelto_a {
namespace {

// The bus word as the I/O decode leaves it for a CPU access of `addr` (write and read strobes, data
// `data`): the same word in every slot, the select in the slot the address falls into.
void address(Vsim_top& m, uint16_t addr, uint8_t data) {
  const unsigned block = io_decode::kSlotOfAddr[addr & 0xFFFu];
  const uint32_t common = 1u << 9 | 1u << 10 | uint32_t{data} << 11 | uint32_t{addr & 0xFFFu} << 19;
  for (unsigned i = 0; i < io_decode::kSlots; ++i)
    chip::set_field(m.bus_periph_word, 31u * i, 31, common | uint32_t{i == block} << 8);
}

struct Block {
  const char* name;
  uint16_t addr;                          // a register of the block
  void (*set)(Vsim_top&, uint8_t);        // the register's value as its clocked block leaves it
  void (*form)(Vsim_top&);                // the functions of the pass that form selects and read word
  uint8_t (*read_word)(const Vsim_top&);  // the byte the block offers to a read
  bool (*selected)(const Vsim_top&);      // a select of the register
};

const Block kBlocks[] = {
    {"comparator status", 0x0687, [](Vsim_top& m, uint8_t v) { m.analog_cmp_status = v; },
     [](Vsim_top& m) { m.analog_cmp_bus_side(); },
     [](const Vsim_top& m) { return static_cast<uint8_t>(m.analog_cmp_resp >> 1); },
     [](const Vsim_top& m) { return m.analog_cmp_status_sel != 0; }},
    {"ADC result low byte", 0x0610, [](Vsim_top& m, uint8_t v) { m.adc0_bus_result_lo = v; },
     [](Vsim_top& m) {
       m.adc_combo_150();
       m.adc_combo_268();
       m.adc_read_word();
     },
     [](const Vsim_top& m) { return m.adc0_read_data; }, [](const Vsim_top& m) { return m.adc0_reg_sel != 0; }},
    {"waveform timer count", 0x0A20, [](Vsim_top& m, uint8_t v) { m.wave_timer_count = v; },
     [](Vsim_top& m) { m.wave_timer_bus_side(); }, [](const Vsim_top& m) { return m.wave_timer_rdata; },
     [](const Vsim_top& m) { return m.wave_timer_sel16 != 0; }},
    {"event system software strobe", 0x0180, [](Vsim_top& m, uint8_t v) { m.event_sys_sw_event = v; },
     [](Vsim_top& m) { m.event_sys_selects(); },
     [](const Vsim_top& m) { return static_cast<uint8_t>(m.event_sys_resp >> 1); },
     [](const Vsim_top& m) { return m.event_sys_sw_sel != 0; }},
    {"custom logic table 0", 0x01C8, [](Vsim_top& m, uint8_t v) { m.ccl_lut_cfg[0] = v; },
     [](Vsim_top& m) {
       m.ccl_side_selects();
       m.ccl_register_reads();
     },
     [](const Vsim_top& m) { return static_cast<uint8_t>(m.ccl_rdata >> 1); },
     [](const Vsim_top& m) { return m.ccl_lut_sel[0] != 0 && m.ccl_any_sel != 0; }},
    // A held data write strobe would load the shift register again.
    {"SPI data", 0x08C4, [](Vsim_top& m, uint8_t v) { m.spi0_rx_data = v; },
     [](Vsim_top& m) { m.spi_selects_and_read(); }, [](const Vsim_top& m) { return m.spi0_rdata; },
     [](const Vsim_top& m) { return m.spi0_sel_data != 0 && m.spi0_data_write != 0 && m.spi0_data_access != 0; }},
    {"two-wire client data", 0x08AD, [](Vsim_top& m, uint8_t v) { m.twi0_client_data = v; },
     [](Vsim_top& m) {
       m.twi_read_and_client();
       m.twi_bus_terms();
     },
     [](const Vsim_top& m) { return m.twi0_rdata; },
     [](const Vsim_top& m) { return m.twi0_sel_client_data != 0 && m.twi0_client_data_write != 0; }},
    {"serial port 1 baud divisor low", 0x0828, [](Vsim_top& m, uint8_t v) { m.usart[1].baud_div_lo = v; },
     [](Vsim_top& m) { m.usart_bus_terms(); }, [](const Vsim_top& m) { return m.usart[1].rdata; },
     [](const Vsim_top& m) { return m.usart[1].sel_baud_lo != 0 && m.usart[1].sel_baud != 0; }},
};

TEST(PeripheralIdleGuards, SelectsClearAndReadWordsFollowTheRegistersAcrossOtherAccesses) {
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(b.name);
    auto m = std::make_unique<Vsim_top>("TOP");
    b.set(*m, 0x0A);
    address(*m, b.addr, 0x55);
    b.form(*m);
    EXPECT_TRUE(b.selected(*m));
    EXPECT_EQ(b.read_word(*m), 0x0A);

    // Another block (the CRC unit) addressed: no select; the register moves meanwhile.
    address(*m, 0x0120, 0x55);
    b.form(*m);
    EXPECT_FALSE(b.selected(*m));
    b.set(*m, 0x0C);
    b.form(*m);
    EXPECT_FALSE(b.selected(*m));

    address(*m, b.addr, 0x55);
    b.form(*m);
    EXPECT_TRUE(b.selected(*m));
    EXPECT_EQ(b.read_word(*m), 0x0C);
  }
}

// The four capture timers' write selects follow the address across the four blocks and clear once
// another block is addressed.
TEST(PeripheralIdleGuards, CaptureTimerSelectsFollowTheAddressedTimer) {
  auto m = std::make_unique<Vsim_top>("TOP");
  constexpr uint16_t kFlagOffset = 0x06;
  for (unsigned k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    address(*m, static_cast<uint16_t>(0x0A80 + 0x10 * k + kFlagOffset), 1);
    m->timcapt_selects();
    for (unsigned j = 0; j < 4; ++j) EXPECT_EQ(m->timcapt[j].flag_wr != 0, j == k) << "timer " << j;
    address(*m, 0x0120, 1);
    m->timcapt_selects();
    for (unsigned j = 0; j < 4; ++j) EXPECT_EQ(m->timcapt[j].flag_wr, 0) << "timer " << j;
  }
}

}  // namespace
}  // namespace kelto_a
