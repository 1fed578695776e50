// Port multiplexer's own blocks as the schedule drives them: the routing registers through the bus
// slot (selects, masks, the register a write clears, the empty addresses, reset), the waveform
// outputs by route, the event outputs by route and pin configuration, the custom-logic tables' pins,
// the two-wire pin-use words, the clock offered to pin A7 and the debug pin's handshake.
#include <gtest/gtest.h>

#include <memory>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a {
namespace {

constexpr unsigned kBlock = 38;

class PortMuxBlocks : public ::testing::Test {
 protected:
  void write(uint16_t addr, uint8_t d) {
    bus_slot::put(m->bus_periph_word, kBlock, {addr, d});
    m->port_mux_decode();
    m->port_mux_registers();
  }
  uint8_t read(uint16_t addr) {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    chip::set_field(m->bus_periph_word, 31 * kBlock, 31, uint32_t{addr & 0xFFFu} << 19);  // no select
    m->port_mux_decode();
    return m->port_mux_rdata;
  }
  std::unique_ptr<Vsim_top> m = std::make_unique<Vsim_top>("TOP");
};

TEST_F(PortMuxBlocks, RegistersTakeWritesThroughTheirMasks) {
  const uint8_t stored[8] = {0x8D, 0x0F, 0xFF, 0x33, 0x07, 0x0F, 0x01, 0x00};
  for (unsigned k = 0; k < 8; ++k) {
    write(static_cast<uint16_t>(0x05E0 + k), 0xFF);
    for (unsigned j = 0; j < 8; ++j) EXPECT_EQ(m->port_mux_sel[j], j == k) << k;
    EXPECT_EQ(read(static_cast<uint16_t>(0x05E0 + k)), stored[k]) << k;
  }
  EXPECT_EQ(m->port_mux_event_out_route, 0x8D);
  EXPECT_EQ(m->port_mux_twi_spi_route, 0x33);
  EXPECT_EQ(m->port_mux_wave_route, 0x07);
  // A write stores its data through the mask, not OR-ed into the old value.
  write(0x05E2, 0x5A);
  EXPECT_EQ(read(0x05E2), 0x5A);
  // The last register: set by the debug port, cleared by any write.
  m->port_mux_reg7 = 1;
  EXPECT_EQ(read(0x05E7), 1);
  write(0x05E7, 0x01);
  EXPECT_EQ(m->port_mux_reg7, 0);
  // 0x05E8-0x05EF: no select, no register, reads 0 whatever the registers hold.
  for (uint16_t a = 0x05E8; a <= 0x05EF; ++a) {
    write(a, 0xFF);
    for (unsigned j = 0; j < 8; ++j) EXPECT_EQ(m->port_mux_sel[j], 0) << a;
    EXPECT_EQ(read(a), 0) << a;
  }
  EXPECT_EQ(m->port_mux_event_out_route, 0x8D) << "0x05E8 is not 0x05E0";
  // A read (select without the write strobe) stores nothing.
  chip::set_field(m->bus_periph_word, 31 * kBlock, 31, 0x05E1u << 19 | 0x00u << 11 | 1u << 8);
  m->port_mux_decode();
  m->port_mux_registers();
  EXPECT_EQ(m->port_mux_ccl_route, 0x0F);
  // The peripheral reset clears every register at the clock edge, a write in the same cycle too.
  m->rst_status = 1u << 7;
  write(0x05E2, 0xFF);
  for (unsigned k = 0; k < 7; ++k) EXPECT_EQ(read(static_cast<uint16_t>(0x05E0 + k)), 0) << k;
}

// An access outside the block's range (even one that carries the block's select and write strobe in
// its slot) selects no register and writes none, and the read word keeps the last register it
// showed: no access can take it there.
TEST_F(PortMuxBlocks, OutsideItsRangeNoRegisterIsSelectedAndTheReadWordStays) {
  write(0x05E2, 0x5A);
  EXPECT_EQ(read(0x05E2), 0x5A);
  for (const uint16_t a : {0x05DFu, 0x05F0u, 0x0400u}) {
    SCOPED_TRACE(a);
    write(a, 0xFF);
    for (unsigned j = 0; j < 8; ++j) EXPECT_EQ(m->port_mux_sel[j], 0);
    EXPECT_EQ(m->port_mux_rdata, 0x5A);
    EXPECT_EQ(m->port_mux_usart_route, 0x5A);
  }
  EXPECT_EQ(read(0x05E2), 0x5A) << "back in range, the register shows again";
}

TEST_F(PortMuxBlocks, WaveformOutputsReachTheRoutedPortOnly) {
  m->wave_timer_out_hi = 0x5;  // outputs 0 and 2 enabled
  m->wave_timer_out_lo = 0x3;  // split mode's outputs 3 and 4 enabled
  for (unsigned r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    m->port_mux_wave_route = static_cast<uint8_t>(r);
    m->port_mux_wave_routes();
    const uint8_t hi[6] = {m->port_mux_wave_hi_porta, m->port_mux_wave_hi_portb, m->port_mux_wave_hi_portc,
                           m->port_mux_wave_hi_portd, m->port_mux_wave_hi_porte, m->port_mux_wave_hi_portf};
    const uint8_t lo[6] = {m->port_mux_wave_lo_porta, m->port_mux_wave_lo_portb, m->port_mux_wave_lo_portc,
                           m->port_mux_wave_lo_portd, m->port_mux_wave_lo_porte, m->port_mux_wave_lo_portf};
    for (unsigned x = 0; x < 6; ++x) {
      EXPECT_EQ(hi[x], x == r ? 0x5 : 0) << "port " << x;
      EXPECT_EQ(lo[x], x == r && x != 4 ? 0x3 : 0) << "port " << x << ": port E has no high outputs";
    }
  }
}

TEST_F(PortMuxBlocks, EventOutputsByRouteAndPinConfiguration) {
  struct Case {
    uint8_t route, pin_cfg;
    uint8_t pins, alt;
  } const cases[] = {
      {0x00, 0, 0x3F, 0x00},  // every port at its default pin
      {0x0D, 0, 0x32, 0x0D},  // A, C, D at their alternate pins (C's alternate is the schedule's own)
      {0x00, 1, 0x0D, 0x00},  // B, E, F off
      {0x00, 2, 0x2D, 0x00},  // B, E off, F kept
      {0x00, 3, 0x3F, 0x00},
      {0x0D, 1, 0x00, 0x09},
  };
  m->event_sys_user_events = 0x3Fu << 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "route " << int{c.route} << " cfg " << int{c.pin_cfg});
    m->port_mux_event_out_route = c.route;
    m->sys_cfg_pin_cfg = c.pin_cfg;
    m->port_mux_event_out_alt_pins = 1u << 2;  // port C's alternate bit belongs to other logic
    m->port_mux_event_routes_acd();
    m->port_mux_event_routes_bef();
    EXPECT_EQ(m->port_mux_event_out_pins, c.pins);
    EXPECT_EQ(m->port_mux_event_out_alt_pins, c.alt | 1u << 2);
  }
  // Each block rewrites only its own ports' bits.
  m->port_mux_event_out_route = 0;
  m->sys_cfg_pin_cfg = 0;
  m->event_sys_user_events = 0;
  m->port_mux_event_out_pins = 0x3F;
  m->port_mux_event_routes_acd();
  EXPECT_EQ(m->port_mux_event_out_pins, 0x32);
  m->port_mux_event_routes_bef();
  EXPECT_EQ(m->port_mux_event_out_pins, 0x00);
}

TEST_F(PortMuxBlocks, TwoWirePinUseByRouteAndHold) {
  struct Case {
    uint8_t route, used, hold, rst7, pin_cfg;
    uint8_t q2, alt_q2;
  } const cases[] = {
      {0x00, 1, 0, 0, 0, 3, 0}, {0x10, 1, 0, 0, 0, 3, 0}, {0x20, 1, 0, 0, 0, 0, 3}, {0x30, 1, 0, 0, 0, 0, 0},
      {0x20, 1, 0, 0, 1, 0, 3},  // the pin configuration does not move the two-wire pins
      {0x00, 1, 1, 0, 0, 0, 0}, {0x20, 1, 0, 1, 0, 0, 0}, {0x00, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "route " << int{c.route} << " hold " << int{c.hold} << " rst7 " << int{c.rst7});
    m->port_mux_twi_spi_route = c.route;
    m->twi0_pins_used = c.used;
    m->sys_reset_hold = c.hold;
    m->rst_status = static_cast<uint16_t>(c.rst7 << 7);
    m->sys_cfg_pin_cfg = c.pin_cfg;
    m->port_mux_minor_terms();
    EXPECT_EQ(m->twi0_pins_used_q2, c.q2);
    EXPECT_EQ(m->twi0_pins_used_alt_q2, c.alt_q2);
  }
}

TEST_F(PortMuxBlocks, ClockOutputAndResetTerms) {
  m->clk_main = 1;
  m->clkctrl_osc_on = 0;
  m->port_mux_pin_clock();
  EXPECT_EQ(m->clkctrl_clkout, 1) << "the main clock";
  m->clkctrl_0064 = 1;
  m->sys_reset_hold = 1;
  m->port_mux_pin_clock();
  EXPECT_EQ(m->clkctrl_clkout, 0) << "oscillator 1's clock, also under the hold";
  m->clkctrl_osc_on = 2;
  m->port_mux_pin_clock();
  EXPECT_EQ(m->clkctrl_clkout, 1);
  m->sim_reset_req = 4;
  m->rst_status = 0;
  m->port_mux_minor_terms();
  EXPECT_EQ(m->clkctrl_rst_term_a, 1);
  EXPECT_EQ(m->clkctrl_rst_term_b, 1);
  m->sys_reset_hold = 0;
  m->rst_status = 1u << 9;
  m->port_mux_minor_terms();
  EXPECT_EQ(m->clkctrl_rst_term_a, 1);
  EXPECT_EQ(m->clkctrl_rst_term_b, 0);
}

TEST_F(PortMuxBlocks, DebugPinHandshakeSteps) {
  struct Case {
    uint8_t s, prev, level, en, rise, fall, b1, b2;
    uint8_t next;
  } const cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0, 1}, {0, 2, 1, 1, 0, 0, 0, 0, 0},
      {0, 2, 1, 1, 2, 0, 0, 0, 1}, {0, 2, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 1, 0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 2, 0, 1, 3}, {3, 0, 1, 1, 0, 0, 0, 0, 3}, {3, 0, 0, 1, 0, 0, 0, 0, 2},
      {3, 1, 0, 1, 0, 0, 0, 0, 3}, {3, 1, 0, 1, 0, 2, 0, 0, 2}, {3, 1, 1, 0, 0, 0, 0, 1, 2},
      {2, 0, 1, 1, 2, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << int{c.s} << " prev " << int{c.prev} << " level "
                                    << int{c.level});
    m->dbg_port_pin_hs_state = c.s;
    m->dbg_port_pin_hs_prev = c.prev;
    m->port_mux_pf_level = c.level;
    m->dbg_port_pin_hs_en_q = c.en;
    m->dbg_port_pin_rise_req = c.rise;
    m->dbg_port_pin_fall_req = c.fall;
    m->ocd_ext_break_b1_wr = c.b1;
    m->ocd_ext_break_b2_wr = c.b2;
    m->port_mux_pin_handshake_next();
    EXPECT_EQ(m->dbg_port_pin_hs_next, c.next);
  }
}

}  // namespace

namespace pass_test {
namespace {

using PortMuxRoutePass = PassLogicTest;

// Every custom-logic table reaches its pins (not only table 3): the table's module-level enable at
// its default pin, or at its alternate one by its route bit; pin configuration 1 moves table 3 only.
TEST_F(PortMuxRoutePass, EveryCustomLogicTableReachesItsPins) {
  struct Case {
    uint8_t on, route, pin_cfg;
    uint8_t pins, alt;
  } const cases[] = {
      {0xF, 0x0, 0, 0xF, 0x0}, {0xF, 0x5, 0, 0xA, 0x5}, {0xF, 0x0, 1, 0x7, 0x8},
      {0xF, 0x7, 1, 0x0, 0xF}, {0x2, 0xF, 0, 0x0, 0x2}, {0x0, 0xF, 1, 0x0, 0x0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << int{c.on} << " route " << int{c.route} << " cfg " << int{c.pin_cfg});
    // The tables' output enables through their registers: with the module off every table's own
    // enable is on, which alone reaches no pin.
    m->ccl_ctrl = c.on ? 1 : 0;
    for (unsigned k = 0; k < 4; ++k) m->ccl_lut_cfg[k] = (c.on == 0 || (c.on >> k & 1u)) ? 0x41u : 0u;
    m->port_mux_ccl_route = c.route;
    m->sys_cfg_pin_cfg = c.pin_cfg;
    pulse(net_base::clk_port_mux);
    EXPECT_EQ(m->ccl_out_pins_a, c.pins);
    EXPECT_EQ(m->ccl_out_pins_b, c.alt);
  }
}

// The routing blocks run on their own clocks within the pass: the waveform routes on the module's
// clock edge.
TEST_F(PortMuxRoutePass, WaveRoutesFollowTheModuleClock) {
  m->wave_timer_out_hi = 0x7;
  m->port_mux_wave_route = 2;
  settle();
  EXPECT_EQ(m->port_mux_wave_hi_portc, 0);
  pulse(net_base::clk_port_mux);
  EXPECT_EQ(m->port_mux_wave_hi_portc, 0x7);
}

}  // namespace
}  // namespace pass_test
}  // namespace kelto_a
