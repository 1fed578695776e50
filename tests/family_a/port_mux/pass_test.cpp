// Port multiplexer's pass logic: SPI pin sets, capture-timer, break and custom-logic output pins by
// pin configuration, the port C alternate event output, the synchronised pin vector with the serial
// ports' pin words and the capture-timer output levels.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kSysCfgA = net_base::clk_sys_cfg + 0;

using PortMuxPassTest = PassLogicTest;

TEST_F(PortMuxPassTest, SpiRouteSelectsOnePinSetAndItsHostOrClientFunctions) {
  struct Case {
    uint8_t route, pin_cfg, host;
    uint8_t sets;       // bit s: pin set s
    uint32_t func;      // SPI bits of pin_func_vec
  };
  const Case cases[] = {
      {0, 0, 1, 0b001, 1u << 8},  {0, 0, 0, 0b001, 1u << 7},  {1, 0, 1, 0b010, 1u << 18},
      {1, 2, 0, 0b010, 1u << 17}, {2, 0, 1, 0b100, 1u << 28}, {2, 0, 0, 0b100, 1u << 27},
      {2, 1, 1, 0, 0},            {2, 2, 1, 0, 0},            {3, 0, 1, 0, 0},
  };
  constexpr uint32_t kSpiBits = 1u << 7 | 1u << 8 | 1u << 17 | 1u << 18 | 1u << 27 | 1u << 28;
  m->spi0_enable = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "route " << int{c.route} << " cfg " << int{c.pin_cfg});
    m->port_mux_twi_spi_route = c.route;
    m->sys_cfg_pin_cfg = c.pin_cfg;
    m->spi0_host = c.host;
    pulse(net_base::clk_port_mux);
    EXPECT_EQ(m->port_mux_spi_pins0 | m->port_mux_spi_pins1 << 1 | m->port_mux_spi_pins2 << 2, c.sets);
    EXPECT_EQ(m->pin_func_vec & kSpiBits, c.func);  // the other bits are the SPI's pin side's
  }
  m->spi0_enable = 0;
  m->port_mux_twi_spi_route = 0;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->pin_func_vec & kSpiBits, 0u) << "SPI disabled";
}

TEST_F(PortMuxPassTest, PinConfigurationRestrictsTheAlternatePins) {
  struct Case {
    uint8_t pin_cfg;
    uint8_t alt;  // bit k: timer k at its alternate pin (route bits all 1); bit 4: CCL unit 3 at its
                  // alternate pin (route bit clear); bit 5: port C alternate event output
  };
  const Case table[] = {
      {0, 0b101111},  // every route bit followed; unit 3 at its default pin
      {1, 0b011000},  // timers 0-2, set 2 and the event output off; unit 3 forced to its alternate
      {2, 0b001011},  // timer 2 and the event output off; timers 0, 1 and unit 3 follow their routes
      {3, 0b101111},
  };
  m->port_mux_timcapt_route = 0xF;
  m->port_mux_ccl_route = 0;
  m->port_mux_event_out_route = 1u << 2;
  m->event_sys_user_events = 1u << 11;
  m->event_sys_user[11].chan = 1;  // the port C event output selects a channel
  m->ccl_ctrl = 1;  // table 3 enabled with its output on
  m->ccl_lut_cfg[3] = 0x41;
  m->timcapt[0].out_en = m->timcapt[1].out_en = m->timcapt[2].out_en = m->timcapt[3].out_en = 1;
  for (const Case& c : table) {
    SCOPED_TRACE(int{c.pin_cfg});
    m->sys_cfg_pin_cfg = c.pin_cfg;
    pulse(kSysCfgA);
    pulse(net_base::clk_port_mux);
    const uint8_t b[4] = {m->timcapt[0].out_pin_b, m->timcapt[1].out_pin_b, m->timcapt[2].out_pin_b,
                          m->timcapt[3].out_pin_b};
    const uint8_t a[4] = {m->timcapt[0].out_pin_a, m->timcapt[1].out_pin_a, m->timcapt[2].out_pin_a,
                          m->timcapt[3].out_pin_a};
    for (unsigned k = 0; k < 4; ++k) {
      EXPECT_EQ(b[k], (c.alt >> k) & 1u) << "timer " << k;
      EXPECT_EQ(a[k], ((c.alt >> k) & 1u) ^ 1u) << "timer " << k;
    }
    EXPECT_EQ(m->ccl_out_pins_b >> 3 & 1u, (c.alt >> 4) & 1u);
    EXPECT_EQ(m->ccl_out_pins_a >> 3 & 1u, ((c.alt >> 4) & 1u) ^ 1u);
    EXPECT_EQ(m->port_mux_event_out_alt_pins, ((c.alt >> 5) & 1u) << 2);
  }
}

TEST_F(PortMuxPassTest, RoutesUpdateOnlyOnTheirClocks) {
  m->timcapt[3].out_en = 1;
  m->port_mux_timcapt_route = 8;
  m->ocd_ext_break = 1;
  settle();
  EXPECT_EQ(m->timcapt[3].out_pin_b | m->ocd_ext_break_pin_a, 0);
  pulse(net_base::clk_timcapt + 15);
  EXPECT_EQ(m->timcapt[3].out_pin_b, 1) << "timer 3's register clock";
  EXPECT_EQ(m->ocd_ext_break_pin_a, 0) << "not a clock of the break pins";
  pulse(net_base::clk_sys_cfg + 1);
  EXPECT_EQ(m->ocd_ext_break_pin_a, 1);
  m->port_mux_event_out_route = 0x80;
  pulse(net_base::clk_port_mux);
  EXPECT_EQ(m->ocd_ext_break_pin_a, 0);
  EXPECT_EQ(m->ocd_ext_break_pin_b, 1);
}

TEST_F(PortMuxPassTest, PinVectorAndSerialPinWordsFollowTheSenseClocks) {
  // Synchronised pin levels that stay put on further sense edges (both stages equal).
  const auto hold_pins = [this](unsigned first_bit, unsigned width, unsigned bits, unsigned port) {
    for (unsigned n = 0; n < width; ++n)
      m->pin_sync1[first_bit + n] = m->pin_sync2[first_bit + n] = (bits >> n) & 1u;
    m->port[port].sync_bits = static_cast<uint8_t>(bits);
  };
  hold_pins(0, 8, 0xA5, 0);
  hold_pins(8, 6, 0x04, 1);   // port B pin 2
  hold_pins(34, 7, 0x44, 5);  // port F pins 2 and 6
  m->pin_level[8 + 2] = 1;
  for (unsigned n = 0; n < 8; ++n) m->pin_level[n] = (0xA5 >> n) & 1u;
  m->sim_wide_41 = 0xA5 & 0x44;  // port A pins 2 and 6 take their levels from the pin inputs
  settle();
  EXPECT_EQ(m->ports_sync_vec, 0u) << "a level change waits for a sense clock edge";
  pulse(net_base::clk_ports_pin + 0);  // port A pin 0
  EXPECT_EQ(m->ports_sync_vec, 0xA5u) << "only port A's slice";
  EXPECT_EQ(m->usart[0].pin_word, (1u << 1) | (1u << 7) | (1u << 11)) << "pins 0, 2 and 5 of port A";
  pulse(net_base::clk_ports_pin + 18);  // port B pin 0: the second run of nets
  EXPECT_EQ(m->usart[3].pin_word, (1u << 7) | (1u << 15)) << "port B pin 2 in bits 7 and 15";
  m->pin_level[34 + 2] = m->pin_level[34 + 6] = 1;
  pulse(net_base::clk_ports_pin + 74);  // port F pin 0: the last run
  EXPECT_EQ(m->ports_sync_vec >> 34, 0x44u);
  EXPECT_EQ(m->usart[2].pin_word, (1u << 7) | (1u << 15));
  EXPECT_EQ(m->port_mux_pf_level, 1) << "port F pin 6";
  EXPECT_EQ(m->port_mux_pf_level_gated, 0);
  m->dbg_port_pin_en = 1;
  pulse(net_base::clk_dbg);
  EXPECT_EQ(m->port_mux_pf_level_gated, 1);
  m->port_mux_event_out_route = 0x80;  // select port F pin 2
  m->pin_level[34 + 2] = 0;
  pulse(net_base::clk_ports_pin + 90);  // the group's last net: a clear of port F pin 6
  EXPECT_EQ(m->port_mux_pf_level, 1) << "not a sense clock: nothing re-copied";
  pulse(net_base::clk_ports_pin + 76);  // port F pin 2's sense clock
  pulse(net_base::clk_ports_pin + 76);
  EXPECT_EQ(m->ports_sync_vec >> 34, 0x40u);
  EXPECT_EQ(m->port_mux_pf_level, 0) << "pin 2 selected";
  // port_sync_clr empties every synchroniser; the vector follows.
  drive(net_base::clk_misc_1329 + 0, 1);
  EXPECT_EQ(m->ports_sync_vec, 0u);
  EXPECT_EQ(m->usart[0].pin_word | m->usart[1].pin_word | m->usart[2].pin_word | m->usart[3].pin_word, 0);
}

TEST_F(PortMuxPassTest, CaptureTimerOutputLevelsOnAnyCounterClock) {
  // Enabled timers in periodic mode drive their initial output value.
  m->timcapt[0].enable = m->timcapt[0].out_init = 1;
  m->timcapt[2].enable = m->timcapt[2].out_init = 1;
  settle();
  EXPECT_EQ(m->timcapt_out_levels, 0);
  pulse(net_base::clk_timcapt + 16);  // timer 3's counter clock
  EXPECT_EQ(m->timcapt_out_levels, 0b0101);
  m->timcapt[3].enable = m->timcapt[3].out_init = 1;
  pulse(net_base::clk_timcapt + 15);  // a register clock
  EXPECT_EQ(m->timcapt_out_levels, 0b0101);
}

}  // namespace
}  // namespace kelto_a::pass_test
