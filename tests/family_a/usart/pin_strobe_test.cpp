// The serial ports' pin strobes: each port's clock-pin, direction-pin and transmit-pin terms placed
// at the pins of its route in the 41-pin layout, and what the port registers make of them on the
// main clock (the clock pin an output following the next clock level, the direction pin driven
// at the lead-in and at the end of a burst).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class PinStrobes : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  uint64_t vec(unsigned i) const {
    const uint64_t v[6] = {m->usart_pin_strobe_a, m->usart_pin_strobe_b, m->usart_pin_strobe_c,
                           m->usart_pin_strobe_d, m->usart_pin_strobe_e, m->usart_pin_strobe_f};
    return v[i];
  }
  void strobes(unsigned k, unsigned ovr, unsigned route, unsigned cfg = 0) {
    for (Usart& u : m->usart) u.pin_ovr = 0;
    m->usart[k].pin_ovr = static_cast<uint16_t>(ovr);
    m->port_mux_usart_route = static_cast<uint8_t>(route << 2 * k);
    m->sys_cfg_pin_cfg = static_cast<uint8_t>(cfg);
    m->usart_pin_strobes();
  }
  std::unique_ptr<Vsim_top> m;
};

// Each override bit alone, for every port and route: the vectors that carry it have exactly the
// listed pin set, every other vector is 0. A dash (-1) is a term that reaches no pin.
TEST_F(PinStrobes, EachTermAtItsPinByPortAndRoute) {
  struct Row {
    unsigned k, route;
    int tx, clock, dir;
  };
  const Row rows[] = {
      {0, 0, 0, 2, 3},    {0, 1, 4, 6, 7},    {0, 2, -1, -1, -1}, {0, 3, -1, -1, -1},
      {1, 0, 14, 16, 17}, {1, 1, 18, 20, 21}, {1, 2, -1, -1, -1},
      {2, 0, 34, 36, 37}, {2, 1, 38, 40, -1}, {2, 3, -1, -1, -1},
      {3, 0, 8, 10, 11},  {3, 1, 12, 10, 11}, {3, 2, -1, -1, -1},
  };
  // Override bit -> (vector, kind): kind 0 clock pin, 1 direction pin, 2 transmit pin.
  struct Bit {
    unsigned bit, vector, kind;
  };
  const Bit bits[] = {{1, 0, 0}, {4, 0, 1}, {2, 1, 0}, {5, 1, 1}, {0, 2, 0}, {3, 2, 1},
                      {7, 3, 2}, {8, 4, 2}, {6, 5, 2}};
  for (const Row& r : rows) {
    for (const Bit& b : bits) {
      SCOPED_TRACE("port " + std::to_string(r.k) + " route " + std::to_string(r.route) + " bit " +
                   std::to_string(b.bit));
      strobes(r.k, 1u << b.bit, r.route);
      const int pin = b.kind == 0 ? r.clock : b.kind == 1 ? r.dir : r.tx;
      for (unsigned v = 0; v < 6; ++v) {
        const uint64_t want = v == b.vector && pin >= 0 ? uint64_t{1} << pin : 0;
        EXPECT_EQ(vec(v), want) << "vector " << v;
      }
    }
  }
}

// The pin configuration withholds port 1's alternate group unless it is 0 or 3, and port 2's
// under 1; ports 0 and 3 and every default group stay.
TEST_F(PinStrobes, PinConfigurationWithholdsAlternateGroups) {
  struct Row {
    unsigned k, cfg;
    bool alt_kept;
  };
  const Row rows[] = {{1, 0, true}, {1, 1, false}, {1, 2, false}, {1, 3, true}, {2, 0, true},
                      {2, 1, false}, {2, 2, true},  {0, 1, true},  {3, 1, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE("port " + std::to_string(r.k) + " configuration " + std::to_string(r.cfg));
    strobes(r.k, 0x1FF, 1, r.cfg);
    EXPECT_EQ(m->usart_pin_strobe_d != 0, r.alt_kept);
    strobes(r.k, 0x1FF, 0, r.cfg);
    EXPECT_NE(m->usart_pin_strobe_d, 0u) << "the default group";
  }
  // Ports D and E carry nothing, whatever the words.
  for (unsigned k = 0; k < 4; ++k) m->usart[k].pin_ovr = 0xFFF;
  for (unsigned route : {0u, 0x55u}) {
    m->port_mux_usart_route = static_cast<uint8_t>(route);
    m->usart_pin_strobes();
    for (unsigned v = 0; v < 6; ++v) EXPECT_EQ(vec(v) & (uint64_t{0xFFF} << 22), 0u);
  }
}

// The port registers on the main clock: strobe a loads the output bit from strobe c, strobe b
// makes the pin an output; other pins and ports keep their bits.
TEST_F(PinStrobes, RegistersTakeTheClockAndDirectionTerms) {
  Port& a = m->port[0];
  a.dir_bits = 0x01, a.out_bits = 0x81;
  m->usart_pin_strobe_a = 1u << 2 | 1u << 3;  // clock pin 2 and direction pin 3 of port A
  m->usart_pin_strobe_b = 1u << 2;
  m->usart_pin_strobe_c = 1u << 3;
  m->ports_serial_strobes(a, 0);
  EXPECT_EQ(a.out_bits, 0x89) << "pin 2 takes 0, pin 3 takes 1";
  EXPECT_EQ(a.dir_bits, 0x05) << "pin 2 an output";
  m->usart_pin_strobe_c = 1u << 2;
  m->ports_serial_strobes(a, 0);
  EXPECT_EQ(a.out_bits, 0x85);
  // Port F's pins sit at 34-40; port B's at 8-13.
  Port& f = m->port[5];
  m->usart_pin_strobe_a = m->usart_pin_strobe_b = m->usart_pin_strobe_c = uint64_t{1} << 36;
  m->ports_serial_strobes(f, 5);
  EXPECT_EQ(f.out_bits, 0x04);
  EXPECT_EQ(f.dir_bits, 0x04);
  Port& b = m->port[1];
  m->ports_serial_strobes(b, 1);
  EXPECT_EQ(b.out_bits, 0u);
  EXPECT_EQ(b.dir_bits, 0u);
}

}  // namespace
}  // namespace kelto_a
