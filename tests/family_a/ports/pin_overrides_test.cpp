// The peripheral overrides of the pin drive as the schedule runs it (the drives of ports D, E and
// A, B, C, F): every request of every pin, set through the signal its peripheral writes, alone wins
// over the registers with its value and its forced output enable; a lower field bit wins over a
// higher one; the serial ports' routes and pin-configuration conditions; port E's pin 3; port D's
// custom-logic pins.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {
namespace {

using namespace pins;

class PinOverrides : public ::testing::Test {
 protected:
  // Sets (v = 1) or clears the signal behind term t as its own module writes it.
  void setTerm(uint8_t t, unsigned v) {
    const auto put = [v](auto& field, unsigned n) {
      field = static_cast<std::remove_reference_t<decltype(field)>>((field & ~(1u << n)) | (v & 1u) << n);
    };
    uint8_t* const hi[6] = {&m->port_mux_wave_hi_porta, &m->port_mux_wave_hi_portb, &m->port_mux_wave_hi_portc,
                            &m->port_mux_wave_hi_portd, &m->port_mux_wave_hi_porte, &m->port_mux_wave_hi_portf};
    uint8_t* const lo[6] = {&m->port_mux_wave_lo_porta, &m->port_mux_wave_lo_portb, &m->port_mux_wave_lo_portc,
                            &m->port_mux_wave_lo_portd, &m->port_mux_wave_lo_porte, &m->port_mux_wave_lo_portf};
    if (t >= kWaveHi && t < kWaveLo) return put(*hi[(t - kWaveHi) / 3], (t - kWaveHi) % 3);
    if (t >= kWaveLo && t < kTcPin) return put(*lo[(t - kWaveLo) / 3], (t - kWaveLo) % 3);
    if (t >= kTcPin && t < kTcAlt) return put(m->timcapt[t - kTcPin].out_pin_a, 0);
    if (t >= kTcAlt && t < kCclPin) return put(m->timcapt[t - kTcAlt].out_pin_b, 0);
    if (t >= kCclPin && t < kCclAlt) return put(m->ccl_out_pins_a, t - kCclPin);
    if (t >= kCclAlt && t < kEvPin) return put(m->ccl_out_pins_b, t - kCclAlt);
    if (t >= kEvPin && t < kEvAlt) return put(m->port_mux_event_out_pins, t - kEvPin);
    if (t >= kEvAlt && t < kTx) return put(m->port_mux_event_out_alt_pins, t - kEvAlt);
    if (t >= kTx && t < kClkoutEn) {  // the serial port's request bit and its route
      const unsigned k = (t - kTx) / 2 % 4, route = (t - kTx) % 2;
      put(m->usart[k].pin_ovr, t < kOd ? 11 : 9);
      m->port_mux_usart_route = static_cast<uint8_t>((m->port_mux_usart_route & ~(3u << 2 * k)) | route << 2 * k);
      return;
    }
    if (t >= kSpi && t < kSpi + 30) return put(m->pin_func_vec, t - kSpi);
    if (t >= kValLo && t < kValHi) return put(m->wave_timer_out_value_lo, t - kValLo);
    if (t >= kValHi && t < kTcOut) return put(m->wave_timer_out_value_hi, t - kValHi);
    if (t >= kTcOut && t < kCclOut) return put(m->timcapt[t - kTcOut].out, 0);
    if (t >= kCclOut && t < kEvVal) return put(m->ccl_pin_out, t - kCclOut);
    if (t >= kEvVal && t < kTxVal) return put(m->event_sys_user_in, 9 + t - kEvVal);
    if (t >= kTxVal && t < kClkout) return put(m->usart[t - kTxVal].pin_ovr, 10);
    if (t >= kConst5 && t < kConst5 + 5) return put(m->isynt_const5, t - kConst5);
    switch (t) {
      case kZero: return;
      case kHold: return put(m->sys_reset_hold, 0);
      case kRst7: return put(m->rst_status, 7);
      case kRst4: return put(m->rst_status, 4);
      case kPin0Hold: return put(m->dbg_port_wire_e, 0);
      case kTestStrap: return put(m->reset_pin_a7, 0);
      case kCfg5b3: return put(m->sys_cfg_reg5_b3, 0);
      case kDbgExtRst: return put(m->dbg_port_ext_reset_inhibit, 0);
      case kBod4b1: return put(m->bod_reg4_b1, 0);
      case kBod4b2: return put(m->bod_reg4_b2, 0);
      case kOvrF01a: return put(m->pin_oe_ovr_f01, 0);
      case kOvrF01b: return put(m->pin_oe_ovr_f01, 1);
      case kOvrF2Req: return put(m->ocd_ext_break_pin_b, 0);
      case kOvrF6Req: return put(m->ocd_ext_break_pin_a, 0);
      case kOvrA23a: return put(m->twi0_pins_used_q2, 0);
      case kOvrA23b: return put(m->twi0_pins_used_q2, 1);
      case kOvrC23a: return put(m->pin_oe_ovr_c23_a, 0);
      case kOvrC23b: return put(m->twi0_pins_used_alt_q2, 1);
      case kOvrF23a: return put(m->pin_oe_ovr_f23, 0);
      case kOvrF23b: return put(m->pin_oe_ovr_f23, 1);
      case kOvrA7Req: return put(m->pin_ovr_a7, 1);
      case kClkoutEn: return put(m->clkctrl_clkout_en, 0);
      case kWaveE3:
        m->port_mux_wave_route = v ? 4 : 0;
        return put(m->wave_timer_out_lo, 0);
      case kClkout: return put(m->clkctrl_clkout, 0);
      case kA7Val: return put(m->pin_ovr_a7, 0);
      case kF26Val: return put(m->dbg_port_pin_hs_state, 0);
      case kDbgVal: return put(m->dbg_pin_val_sel, 0);
      case kSimRst1: return put(m->sim_reset_req, 1);
      case kBodClkIn: return put(m->bod_clk_in, 0);
      default: FAIL() << "no setter for term " << int{t};
    }
  }
  // Every drive of the pass after the registers' tail.
  void drive() {
    m->ports_register_tail();
    m->portf_alt_fields();
    m->porta_oe_values();
    m->ports_touch();
    m->portd_out_candidates();
    m->portd_drive();
    m->porte_drive();
    m->ports_drive_abcf();
  }
  uint8_t out(unsigned p, unsigned n) const { return m->port[p].out_sel[n]; }
  uint8_t oe(unsigned p, unsigned n) const { return m->port[p].pad_oe >> n & 1u; }

  std::unique_ptr<Vsim_top> m = std::make_unique<Vsim_top>("TOP");
};

// One request at a time, each pin of each port, registers set against it (direction and output
// the opposite of what the request drives): the pin takes the request's value, or its forced enable.
TEST_F(PinOverrides, EachRequestAloneWinsWithItsValueAndEnable) {
  for (unsigned p = 0; p < kPorts; ++p) {
    for (unsigned n = 0; n < kPortWidth[p]; ++n) {
      const std::string pin = std::string(1, static_cast<char>('A' + p)) + std::to_string(n);
      for (unsigned j = 0; j < kOutWidths.w[p][n]; ++j) {
        const uint8_t req = kOutSrc.s[p][n][j], val = kOutVal.s[p][n][j];
        if (req == kZero) continue;
        for (unsigned v : {0u, 1u}) {
          SCOPED_TRACE(pin + " output request " + std::to_string(j) + " value " + std::to_string(v));
          m->port[p].out_bits = static_cast<uint8_t>(v ? 0 : 1u << n);
          setTerm(req, 1);
          setTerm(val, v);
          drive();
          EXPECT_EQ(out(p, n), val == kZero ? 0u : v);
          setTerm(req, 0);
          setTerm(val, 0);
        }
      }
      for (unsigned j = 0; j < kOeWidths.w[p][n]; ++j) {
        const uint8_t req = kOeSrc.s[p][n][j];
        if (req == kZero) continue;
        for (unsigned dir : {0u, 1u}) {
          SCOPED_TRACE(pin + " enable request " + std::to_string(j) + " direction " + std::to_string(dir));
          m->port[p].dir_bits = static_cast<uint8_t>(dir << n);
          setTerm(req, 1);
          drive();
          EXPECT_EQ(oe(p, n), m->port[p].oe_cand[n] >> j & 1u);
          EXPECT_EQ(m->port[p].oe_req_fld[n], 1u << j);
          setTerm(req, 0);
        }
      }
      m->port[p].dir_bits = m->port[p].out_bits = 0;
    }
  }
}

// The wave fields' term bits: bits 2:0 of each of the twelve fields at its place, whatever the
// field's upper bits hold; port E's low half is no term. Seeded field values against the places
// the term table names.
TEST_F(PinOverrides, WaveTermBitsTakeThreeBitsOfEachFieldAndNotPortELow) {
  uint8_t* const hi[6] = {&m->port_mux_wave_hi_porta, &m->port_mux_wave_hi_portb, &m->port_mux_wave_hi_portc,
                          &m->port_mux_wave_hi_portd, &m->port_mux_wave_hi_porte, &m->port_mux_wave_hi_portf};
  uint8_t* const lo[6] = {&m->port_mux_wave_lo_porta, &m->port_mux_wave_lo_portb, &m->port_mux_wave_lo_portc,
                          &m->port_mux_wave_lo_portd, &m->port_mux_wave_lo_porte, &m->port_mux_wave_lo_portf};
  uint32_t seed = 12345;
  for (unsigned round = 0; round < 64; ++round) {
    uint64_t expect = 0;
    for (unsigned x = 0; x < 6; ++x) {
      seed = seed * 1103515245u + 12345u;
      *hi[x] = static_cast<uint8_t>(round == 0 ? 0xFF : seed >> 8);
      *lo[x] = static_cast<uint8_t>(round == 0 ? 0xFF : seed >> 16);
      expect |= uint64_t{*hi[x] & 7u} << (wave_hi(x, 0) - 64);
      if (x != 4) expect |= uint64_t{*lo[x] & 7u} << (wave_lo(x, 0) - 64);
    }
    m->ports_update_terms();
    constexpr uint64_t kWaveBits = (uint64_t{1} << (kTcPin - 64)) - 1;
    EXPECT_EQ(m->ports_terms[1] & kWaveBits, expect) << "round " << round;
  }
}

// Rows read from the pin tables of the hardware: which source drives which pin with which enable.
TEST_F(PinOverrides, PeripheralRowsByPin) {
  struct Row {
    const char* what;
    void (*set)(Vsim_top&);
    unsigned port, pin;
    uint8_t oe;  // the enable the row forces (2: the direction register's; the debug break's pins
                 // are inputs until the debug port's terms set its tie-off bits)
  } const rows[] = {
      {"timer 0 default A2", [](Vsim_top& t) { t.timcapt[0].out_pin_a = 1, t.timcapt[0].out = 1; }, 0, 2, 1},
      {"timer 0 alternate F4", [](Vsim_top& t) { t.timcapt[0].out_pin_b = 1, t.timcapt[0].out = 1; }, 5, 4, 1},
      {"timer 2 alternate B4", [](Vsim_top& t) { t.timcapt[2].out_pin_b = 1, t.timcapt[2].out = 1; }, 1, 4, 1},
      {"timer 3 default B5", [](Vsim_top& t) { t.timcapt[3].out_pin_a = 1, t.timcapt[3].out = 1; }, 1, 5, 1},
      {"table 0 A3", [](Vsim_top& t) { t.ccl_out_pins_a = 1, t.ccl_pin_out = 1; }, 0, 3, 1},
      {"table 0 A6", [](Vsim_top& t) { t.ccl_out_pins_b = 1, t.ccl_pin_out = 1; }, 0, 6, 1},
      {"table 1 C3", [](Vsim_top& t) { t.ccl_out_pins_a = 2, t.ccl_pin_out = 2; }, 2, 3, 1},
      {"table 1 C6", [](Vsim_top& t) { t.ccl_out_pins_b = 2, t.ccl_pin_out = 2; }, 2, 6, 1},
      {"table 2 D3", [](Vsim_top& t) { t.ccl_out_pins_a = 4, t.ccl_pin_out = 4; }, 3, 3, 1},
      {"table 2 D6", [](Vsim_top& t) { t.ccl_out_pins_b = 4, t.ccl_pin_out = 4; }, 3, 6, 1},
      {"table 3 F3", [](Vsim_top& t) { t.ccl_out_pins_a = 8, t.ccl_pin_out = 8; }, 5, 3, 1},
      {"table 3 F6", [](Vsim_top& t) { t.ccl_out_pins_b = 8, t.ccl_pin_out = 8; }, 5, 6, 1},
      {"event A default A2", [](Vsim_top& t) { t.port_mux_event_out_pins = 1, t.event_sys_user_in = 1u << 9; }, 0, 2, 1},
      {"event A alternate A7", [](Vsim_top& t) { t.port_mux_event_out_alt_pins = 1, t.event_sys_user_in = 1u << 9; }, 0, 7, 1},
      {"event E E2", [](Vsim_top& t) { t.port_mux_event_out_pins = 16, t.event_sys_user_in = 1u << 13; }, 4, 2, 1},
      {"event F F2", [](Vsim_top& t) { t.port_mux_event_out_pins = 32, t.event_sys_user_in = 1u << 14; }, 5, 2, 1},
      {"waveform 0 on port B", [](Vsim_top& t) { t.port_mux_wave_hi_portb = 1, t.wave_timer_out_value_lo = 1; }, 1, 0, 2},
      {"waveform 4 on port F", [](Vsim_top& t) { t.port_mux_wave_lo_portf = 2, t.wave_timer_out_value_hi = 2; }, 5, 4, 2},
      {"waveform 3 on E3", [](Vsim_top& t) { t.port_mux_wave_route = 4, t.wave_timer_out_lo = 1, t.wave_timer_out_value_hi = 1; }, 4, 3, 2},
      {"clock on A7", [](Vsim_top& t) { t.clkctrl_clkout_en = 1, t.clkctrl_clkout = 1; }, 0, 7, 1},
      {"serial port 0 route 0 A0", [](Vsim_top& t) { t.usart[0].pin_ovr = 0xE00; }, 0, 0, 1},
      {"serial port 0 route 1 A4", [](Vsim_top& t) { t.usart[0].pin_ovr = 0xE00, t.port_mux_usart_route = 1; }, 0, 4, 1},
      {"serial port 1 route 0 C0", [](Vsim_top& t) { t.usart[1].pin_ovr = 0xE00; }, 2, 0, 1},
      {"serial port 2 route 1 F4", [](Vsim_top& t) { t.usart[2].pin_ovr = 0xE00, t.port_mux_usart_route = 0x10; }, 5, 4, 1},
      {"serial port 3 route 0 B0", [](Vsim_top& t) { t.usart[3].pin_ovr = 0xE00; }, 1, 0, 1},
      {"serial port 3 route 1 B4", [](Vsim_top& t) { t.usart[3].pin_ovr = 0xE00, t.port_mux_usart_route = 0x40; }, 1, 4, 1},
      {"SPI host data out A4", [](Vsim_top& t) { t.pin_func_vec = 1u << 8 | 1u << 9; }, 0, 4, 2},
      {"SPI client data out C1", [](Vsim_top& t) { t.pin_func_vec = 1u << 15 | 1u << 16; }, 2, 1, 2},
      {"SPI host clock E2", [](Vsim_top& t) { t.pin_func_vec = 1u << 22 | 1u << 23; }, 4, 2, 2},
      {"debug break F6", [](Vsim_top& t) { t.ocd_ext_break_pin_a = 1, t.dbg_port_pin_hs_state = 1; }, 5, 6, 0},
      {"debug break F2", [](Vsim_top& t) { t.ocd_ext_break_pin_b = 1, t.dbg_port_pin_hs_state = 1; }, 5, 2, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m = std::make_unique<Vsim_top>("TOP");
    drive();
    const uint8_t pad_oe = m->port[r.port].pad_oe, pad_out = m->port[r.port].pad_out;
    EXPECT_EQ(pad_oe >> r.pin & 1u, 0u);
    r.set(*m);
    drive();
    EXPECT_EQ(m->port[r.port].pad_out >> r.pin & 1u, 1u) << "the source's value";
    if (r.oe != 2) {
      EXPECT_EQ(m->port[r.port].pad_oe >> r.pin & 1u, r.oe);
    }
    // Only that pin changes on its port (every source here drives one pin).
    EXPECT_EQ((m->port[r.port].pad_out ^ pad_out) & ~(1u << r.pin), 0u);
    EXPECT_EQ(m->port[r.port].pad_oe & ~(1u << r.pin), pad_oe & ~(1u << r.pin));
    if (r.oe == 2) {  // the enable comes from the direction register
      m->port[r.port].dir_bits = static_cast<uint8_t>(1u << r.pin);
      drive();
      EXPECT_EQ(m->port[r.port].pad_oe >> r.pin & 1u, 1u);
    }
    // The driven level reaches the pin's input register bit.
    EXPECT_EQ(m->port[r.port].in_bits >> r.pin & 1u, m->port[r.port].pad_oe >> r.pin & 1u);
  }
}

TEST_F(PinOverrides, LowerFieldBitWinsAndRoutesAndConfigurationsGate) {
  // A2: the waveform request over capture timer 0's; the enable is the timer's.
  m->port_mux_wave_hi_porta = 4;
  m->wave_timer_out_value_lo = 4;
  m->timcapt[0].out_pin_a = 1;
  m->timcapt[0].out = 0;
  drive();
  EXPECT_EQ(out(0, 2), 1u) << "the waveform's value";
  EXPECT_EQ(oe(0, 2), 1u) << "the timer's enable";
  m->wave_timer_out_value_lo = 0;
  m->timcapt[0].out = 1;
  drive();
  EXPECT_EQ(out(0, 2), 0u);
  // The peripheral reset forces every enable off over the peripherals.
  m->rst_status = 1u << 7;
  drive();
  EXPECT_EQ(oe(0, 2), 0u);
  m->rst_status = 0;
  m->port_mux_wave_hi_porta = 0;
  m->timcapt[0].out_pin_a = 0;

  // Serial port routes: route 0 pin 0, route 1 pin 4, routes 2 and 3 none; port C's pin 4 only
  // under pin configurations 0 and 3, port F's except under 1.
  struct Case {
    unsigned k, route, cfg;
    int pin;  // -1: none
  } const cases[] = {
      {1, 0, 0, 0}, {1, 1, 0, 4}, {1, 1, 3, 4}, {1, 1, 1, -1}, {1, 1, 2, -1}, {1, 2, 0, -1}, {1, 3, 0, -1},
      {2, 1, 0, 4}, {2, 1, 2, 4}, {2, 1, 1, -1}, {2, 0, 1, 0}, {0, 1, 1, 4}, {3, 1, 2, 4},
  };
  const unsigned port_of[4] = {0, 2, 5, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "serial port " << c.k << " route " << c.route << " cfg " << c.cfg);
    for (auto& u : m->usart) u.pin_ovr = 0;
    m->usart[c.k].pin_ovr = 1u << 11 | 1u << 10 | 1u << 9;
    m->port_mux_usart_route = static_cast<uint8_t>(c.route << 2 * c.k);
    m->sys_cfg_pin_cfg = static_cast<uint8_t>(c.cfg);
    drive();
    const unsigned p = port_of[c.k];
    EXPECT_EQ(m->port[p].pad_out & 0x11u, c.pin < 0 ? 0u : 1u << c.pin);
    EXPECT_EQ(m->port[p].pad_oe & 0x11u, c.pin < 0 ? 0u : 1u << c.pin) << "open-drain request";
  }
}

}  // namespace
}  // namespace kelto_a
