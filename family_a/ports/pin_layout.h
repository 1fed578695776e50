// Layout of the 41 port pins of family A for the pass's pin logic: each pin's port, its bit in the
// 41-bit pin vectors, its sense-clock net in clk_ports_pin and, for pins 2 and 6, the first of its
// five asynchronous nets (request clear, rise clock, rise clear, fall clock, fall clear).
#pragma once
#include <cstdint>

#include "family_a/model/signal_store.h"

namespace kelto_a::pins {

inline constexpr unsigned kPorts = 6;
inline constexpr unsigned kPins = 41;
inline constexpr uint8_t kPortWidth[kPorts] = {8, 6, 8, 8, 4, 7};  // ports A to F
inline constexpr unsigned kAsyncNets = 5;  // per pin 2 and 6
inline constexpr uint8_t kNoAsync = 0xFF;

// Offsets of the asynchronous nets of a pin within its five. The hardware names them per pin: the
// request clear pin_req_clr (clk_portb_pin2_q, clk_portf_pin2_q, ...), the rise clock pin_rise_clk
// (clk_portb_pin2_val, clk_portf_pin6_val; port D: clk_pin_async_a, clk_pin_async_b), the rise
// clear (clk_porta_pin2_a, clk_porta_pin6_a, clk_portc_pin6_a, clk_portf_pin2_a; port D: rst_port_sense_a,
// rst_portd_p2_rise, rst_portd_p6_rise), the fall clock pin_fall_clk (clk_portb_pin2_nval,
// clk_portf_pin2_nval; port D: clk_pin_async_an, clk_pin_async_bn) and the fall clear
// (clk_porta_pin2_b, clk_porta_pin6_b, clk_portc_pin6_b, clk_portf_pin6_b; port D: rst_port_sense_b,
// rst_portd_p2_fall, rst_portd_p6_fall). The sense clocks of port D's pins 2 and 6 are
// clk_port_pin_a and clk_port_pin_b, port F's clk_portf_sense.
inline constexpr unsigned kReqClr = 0, kRiseClk = 1, kRiseClr = 2, kFallClk = 3, kFallClr = 4;

struct Pin {
  uint8_t port;        // 0 = A .. 5 = F
  uint8_t pin;         // within the port
  uint8_t vec_bit;     // bit of the 41-bit pin vectors
  uint8_t clk_net;     // sense clock, index in clk_ports_pin
  uint8_t async_net;   // first asynchronous net in clk_ports_pin, or kNoAsync
  uint8_t async_slot;  // 0..9 among the pins with asynchronous edge catchers, or kNoAsync
};

struct Layout {
  Pin pin[kPins];
  uint8_t port_first_bit[kPorts];
  uint8_t port_first_net[kPorts];
  unsigned nets;
  unsigned async_pins;
};

constexpr bool has_async(unsigned pin) { return pin == 2 || pin == 6; }

constexpr Layout make_layout() {
  Layout l{};
  unsigned bit = 0, net = 0, slot = 0;
  for (unsigned p = 0; p < kPorts; ++p) {
    l.port_first_bit[p] = static_cast<uint8_t>(bit);
    l.port_first_net[p] = static_cast<uint8_t>(net);
    for (unsigned n = 0; n < kPortWidth[p]; ++n) {
      Pin& x = l.pin[bit];
      x.port = static_cast<uint8_t>(p);
      x.pin = static_cast<uint8_t>(n);
      x.vec_bit = static_cast<uint8_t>(bit);
      x.clk_net = static_cast<uint8_t>(net++);
      x.async_net = kNoAsync;
      x.async_slot = kNoAsync;
      if (has_async(n)) {
        x.async_net = static_cast<uint8_t>(net);
        x.async_slot = static_cast<uint8_t>(slot++);
        net += kAsyncNets;
      }
      ++bit;
    }
  }
  l.nets = net;
  l.async_pins = slot;
  return l;
}

inline constexpr Layout kLayout = make_layout();
static_assert(kLayout.nets == 91 && kLayout.async_pins == 10, "41 pins on 91 nets, 10 with catchers");

// Pins 2 and 6: the pending-event word of the pin, and the clear word that the combinational network
// forms for it. Port D's pins take theirs from its event-source words and the shared sense clears.
inline constexpr unsigned kPortD = 3;
inline uint8_t async_request(const SignalStore& s, const Pin& p) {
  if (p.port == kPortD) return p.pin == 2 ? s.portd_p2_evt_src : s.portd_p6_evt_src;
  const Port& q = s.port[p.port];
  return p.pin == 2 ? q.pin2_async : q.pin6_async;
}
inline uint8_t async_clear(const SignalStore& s, const Pin& p) {
  if (p.port == kPortD) return p.pin == 2 ? s.port_sense_clr_a : s.port_sense_clr_b;
  const Port& q = s.port[p.port];
  return p.pin == 2 ? q.sense_clr2 : q.sense_clr6;
}

}  // namespace kelto_a::pins
