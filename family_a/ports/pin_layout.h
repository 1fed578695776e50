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

// Offsets of the asynchronous nets of a pin within its five.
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

// The port vectors written per pin: synchronised levels and pin events, ports A to F.
inline constexpr uint8_t SignalStore::*kSyncBits[kPorts] = {
    &SignalStore::porta_sync_bits, &SignalStore::portb_sync_bits, &SignalStore::portc_sync_bits,
    &SignalStore::portd_sync_bits, &SignalStore::porte_sync_bits, &SignalStore::portf_sync_bits};
inline constexpr uint8_t SignalStore::*kEventBits[kPorts] = {
    &SignalStore::porta_event_bits, &SignalStore::portb_event_bits, &SignalStore::portc_event_bits,
    &SignalStore::portd_event_bits, &SignalStore::porte_event_bits, &SignalStore::portf_event_bits};

// Per pin 2 and 6, by asynchronous slot: the pending-event word and the clear word that the
// combinational network forms for it.
struct AsyncPinWords {
  uint8_t SignalStore::*async_req;
  uint8_t SignalStore::*clr_code;
};
inline constexpr AsyncPinWords kAsyncWords[10] = {
    {&SignalStore::porta_pin2_async, &SignalStore::porta_sense_clr2},
    {&SignalStore::porta_pin6_async, &SignalStore::porta_sense_clr6},
    {&SignalStore::portb_pin2_async, &SignalStore::portb_sense_clr2},
    {&SignalStore::portc_pin2_async, &SignalStore::portc_sense_clr2},
    {&SignalStore::portc_pin6_async, &SignalStore::portc_sense_clr6},
    {&SignalStore::portd_p2_evt_src, &SignalStore::port_sense_clr_a},
    {&SignalStore::portd_p6_evt_src, &SignalStore::port_sense_clr_b},
    {&SignalStore::porte_pin2_async, &SignalStore::porte_sense_clr2},
    {&SignalStore::portf_pin2_async, &SignalStore::portf_sense_clr2},
    {&SignalStore::portf_pin6_async, &SignalStore::portf_sense_clr6},
};

}  // namespace kelto_a::pins
