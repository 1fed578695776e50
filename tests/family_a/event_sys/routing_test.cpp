// Event system: generator codes per channel pair, the software strobe's XOR, the raw and
// synchronised forms, the users' lines, the register block and its selects and read word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "tests/family_a/bus_slot.h"

namespace kelto_a {
namespace {

class EventSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    m->event_sys_const_map_fill();
    m->sys_cfg_reg13_b3 = 1;
  }
  // Channel c's raw line with its generator register at `code` after the routing.
  uint8_t raw(unsigned c, uint8_t code) {
    m->event_sys_chan[c].gen = code;
    m->event_sys_routing();
    return (m->event_sys_chan_async_evt >> c) & 1u;
  }
  void write(uint16_t addr, uint8_t data) {
    bus_slot::put(m->bus_periph_word, blk::event_sys, {addr, data});
    m->event_sys_selects();
    m->event_sys_registers();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    m->event_sys_selects();
  }
  std::unique_ptr<Vsim_top> m;
};

// Each wired code reaches its one source line on its channels; the port codes differ per pair.
TEST_F(EventSystem, GeneratorCodesReachTheirSourcePerChannelPair) {
  struct Case {
    uint8_t code;
    void (*set)(Vsim_top&);
    uint8_t channels;  // bit c: the code drives channel c
  };
  const Case cases[] = {
      {0x01, [](Vsim_top& v) { v.dbg_sync_line_high = 1; }, 0xFF},
      {0x02, [](Vsim_top& v) { v.clkctrl_div_out = 1; }, 0xFF},
      {0x06, [](Vsim_top& v) { v.rtc_evout = 1; }, 0xFF},
      {0x07, [](Vsim_top& v) { v.rtc_evout = 2; }, 0xFF},
      {0x08, [](Vsim_top& v) { v.rtc_pit_evout = 0x01; }, 0x55},
      {0x08, [](Vsim_top& v) { v.rtc_pit_evout = 0x10; }, 0xAA},
      {0x13, [](Vsim_top& v) { v.aux_pair_word = 8; }, 0xFF},
      {0x20, [](Vsim_top& v) { v.analog_cmp_ev = 1; }, 0xFF},
      {0x24, [](Vsim_top& v) { v.adc0_resrdy_ev = 1; }, 0xFF},
      {0x40, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 0; }, 0x03},
      {0x40, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 14; }, 0x0C},
      {0x40, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 30; }, 0x30},
      {0x4D, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 13; }, 0x03},
      {0x4E, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 40; }, 0x30},
      {0x4F, [](Vsim_top& v) { v.port_pin_in_vec = 1ull << 29; }, 0x0C},
      {0x63, [](Vsim_top& v) { v.usart_xck_out_vec = 8; }, 0xFF},
      {0x68, [](Vsim_top& v) { v.spi0_sck_phase = v.spi0_enable = 1; }, 0xFF},
      {0x80, [](Vsim_top& v) { v.wave_timer_ev_out = 0x01; }, 0xFF},
      {0x81, [](Vsim_top& v) { v.wave_timer_ev_out = 0x02; }, 0xFF},
      {0x86, [](Vsim_top& v) { v.wave_timer_ev_out = 0x10; }, 0xFF},
      {0xA6, [](Vsim_top& v) { v.timcapt[3].ev_out = 1; }, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    SetUp();
    for (unsigned ch = 0; ch < 8; ++ch) EXPECT_EQ(raw(ch, c.code), 0) << "line low, channel " << ch;
    c.set(*m);
    for (unsigned ch = 0; ch < 8; ++ch) EXPECT_EQ(raw(ch, c.code), (c.channels >> ch) & 1u) << "channel " << ch;
  }
}

// Every source high: the codes without a line and codes 0xAA to 0xFF select nothing.
TEST_F(EventSystem, UnwiredCodesAndCodesAboveTheLinesSelectNothing) {
  m->dbg_sync_line_high = m->clkctrl_div_out = m->analog_cmp_ev = m->adc0_resrdy_ev = 1;
  m->rtc_evout = 3;
  m->rtc_pit_evout = m->aux_pair_word = m->usart_xck_out_vec = 0xFF;
  m->wave_timer_ev_out = 0x1F;
  m->port_pin_in_vec = (1ull << 41) - 1;
  for (Timcapt& t : m->timcapt) t.ev_out = 1;
  for (unsigned code : {0x00u, 0x03u, 0x0Cu, 0x14u, 0x21u, 0x50u, 0x64u, 0x82u, 0x87u, 0xA1u, 0xA7u})
    for (unsigned ch = 0; ch < 8; ++ch) EXPECT_EQ(raw(ch, static_cast<uint8_t>(code)), 0) << code << " on " << ch;
  for (unsigned code = 0xAA; code <= 0xFF; ++code)
    for (unsigned ch = 0; ch < 8; ++ch) EXPECT_EQ(raw(ch, static_cast<uint8_t>(code)), 0) << code << " on " << ch;
  for (unsigned ch = 6; ch < 8; ++ch) EXPECT_EQ(raw(ch, 0x40), 0) << "no pins on channels 6 and 7";
}

// The software strobe XORs with the line in both forms; the synchronised form is the raw line while
// the channel's flag is clear, which it is for every channel and code of this build.
TEST_F(EventSystem, StrobeXorsWithTheLineAndTheSynchronisedPathIsNeverTaken) {
  for (unsigned c = 0; c < 8; ++c)
    for (unsigned g = 0; g < 256; ++g) ASSERT_EQ(m->event_sys_async_flag(c, static_cast<uint8_t>(g)), 0) << c << " " << g;
  m->analog_cmp_ev = 1;
  m->event_sys_chan[0].gen = 0x20;
  m->event_sys_chan[1].gen = 0x20;
  m->event_sys_sw_strobe = 0x02;
  m->event_sys_routing();
  EXPECT_EQ(m->event_sys_chan_async_evt & 3u, 1u) << "line XOR strobe";
  EXPECT_EQ(m->event_sys_chan_sync_evt & 3u, 1u);
  m->event_sys_chan[2].async_sync2 = 1;  // ignored: no code takes the synchronised path
  m->event_sys_routing();
  EXPECT_EQ((m->event_sys_chan_sync_evt >> 2) & 1u, 0u);
}

// Users: select c + 1 connects channel c, 0 and 9 to 15 nothing; channels 6 and 7 only while they
// exist; a routing set by the host acts at once.
TEST_F(EventSystem, UsersSeeTheirChannel) {
  m->event_sys_sw_strobe = 0xFF;
  for (unsigned sel = 0; sel < 16; ++sel) {
    m->event_sys_user[20].chan = static_cast<uint8_t>(sel);
    m->event_sys_routing();
    EXPECT_EQ(m->event_sys_user[20].evt, sel >= 1 && sel <= 8) << sel;
    EXPECT_EQ((m->event_sys_user_events >> 20) & 1u, sel >= 1 && sel <= 8 ? 1u : 0u);
  }
  m->event_sys_user[20].chan = 1;
  m->event_sys_user[19].chan = 8;
  m->sys_cfg_reg13_b3 = 0;
  m->event_sys_routing();
  EXPECT_EQ(m->event_sys_user[19].evt, 0);
  m->event_sys_user_inputs();
  EXPECT_EQ(m->event_sys_user_in, 1u << 20);
}

// Registers: a strobe lasts until the next block edge outside a debug halt; channels 6 and 7 take
// writes only while they exist; 0x0181 ignores writes; the read word follows the address.
TEST_F(EventSystem, RegistersStrobeAndReadWord) {
  write(0x0180, 0x05);
  EXPECT_EQ(m->event_sys_sw_event, 0x05);
  EXPECT_EQ(m->event_sys_busy, 1);
  m->ocd_cpu_halted = 1;
  m->event_sys_user_inputs();
  EXPECT_EQ(m->event_sys_sw_strobe, 0) << "masked while halted";
  m->event_sys_registers();
  EXPECT_EQ(m->event_sys_sw_event, 0x05) << "held while halted";
  m->ocd_cpu_halted = 0;
  m->event_sys_registers();
  EXPECT_EQ(m->event_sys_sw_event, 0);
  EXPECT_EQ(m->event_sys_busy, 0);
  write(0x0181, 0xFF);
  EXPECT_EQ(m->event_sys_sw_event, 0);
  m->sys_cfg_reg13_b3 = 0;
  write(0x0196, 0x80);
  EXPECT_EQ(m->event_sys_chan[6].gen, 0);
  m->sys_cfg_reg13_b3 = 1;
  write(0x0196, 0x80);
  write(0x01B8, 0x3A);
  EXPECT_EQ(m->event_sys_chan[6].gen, 0x80);
  EXPECT_EQ(m->event_sys_user[24].chan, 0x0A);
  bus_slot::put(m->bus_periph_word, blk::event_sys, {0x0196, 0});
  m->event_sys_selects();
  EXPECT_EQ(m->event_sys_resp, 0x80 << 1);
  m->sys_cfg_reg13_b3 = 0;
  m->event_sys_selects();
  EXPECT_EQ(m->event_sys_resp, 0) << "channel 6 absent";
  EXPECT_EQ(m->event_sys_chan_sel, 0);
  bus_slot::put(m->bus_periph_word, blk::event_sys, {0x01B8, 0});
  m->event_sys_selects();
  EXPECT_EQ(m->event_sys_resp, 0x0A << 1);
  EXPECT_EQ(m->event_sys_user_sel, 1u << 24);
}

}  // namespace
}  // namespace kelto_a
