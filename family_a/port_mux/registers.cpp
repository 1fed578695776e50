// Port multiplexer: the eight routing registers at 0x05E0-0x05E7 (their selects and read word from
// the block's bus slot), the waveform-output routing to the selected port and the event outputs of
// the ports at their default and alternate pins.
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kRegs = 8;
// The registers in address order, with the bits a write stores (0x05E7: none, a write clears it).
constexpr uint8_t Vsim_top::*kReg[kRegs] = {
    &Vsim_top::port_mux_event_out_route, &Vsim_top::port_mux_ccl_route,  &Vsim_top::port_mux_usart_route,
    &Vsim_top::port_mux_twi_spi_route,   &Vsim_top::port_mux_wave_route, &Vsim_top::port_mux_timcapt_route,
    &Vsim_top::port_mux_reg6,            &Vsim_top::port_mux_reg7};
constexpr uint8_t kWriteMask[kRegs] = {0x8D, 0x0F, 0xFF, 0x33, 0x07, 0x0F, 0x01, 0x00};
// The registers' widths: a read shows these bits (the debug port may have set any of them).
constexpr uint8_t kReadMask[kRegs] = {0xFF, 0x0F, 0xFF, 0x3F, 0x07, 0x0F, 0x01, 0x01};
// Address bit 3 set: 0x05E8-0x05EF hold no register.
constexpr unsigned kNoRegister = 8;

inline unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

// A pin configuration of 1 or 2 drops most alternate pins.
bool restricted(unsigned pin_cfg) { return pin_cfg == 1 || pin_cfg == 2; }

}  // namespace

// The register selects and the read word, from the block's slot: select k while the address is
// 0x05E0 + k (a read or a write), the read word the register the address names, whatever the select.
// While the address lies outside the block's range every select is 0 and the read word, which no
// access can take, keeps its last value (port_mux/idle.h leaves the call out where it would store
// nothing new).
void Vsim_top::port_mux_decode() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::port_mux);
  static_assert(sizeof port_mux_sel == sizeof(uint64_t), "eight selects");
  if (!slot_addressed(s, blk::port_mux)) {
    std::memset(port_mux_sel, 0, sizeof port_mux_sel);
    return;
  }
  const unsigned a = s.addr() & 0xFu;
  // The eight selects as one word: byte k is select k.
  const uint64_t sel = s.sel() && !(a & kNoRegister) ? uint64_t{1} << (8 * a) : 0;
  std::memcpy(port_mux_sel, &sel, sizeof sel);
  port_mux_rdata = a & kNoRegister ? 0 : static_cast<uint8_t>(this->*kReg[a] & kReadMask[a]);
}

// Rising edge of the block's clock: the peripheral reset clears every register; otherwise a write
// stores its data through the register's mask.
void Vsim_top::port_mux_registers() {
  if (bit(rst_status, 7)) {
    for (unsigned k = 0; k < kRegs; ++k) ports_term_store(this->*kReg[k], 0);
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::port_mux);
  if (!s.we()) return;
  for (unsigned k = 0; k < kRegs; ++k)
    if (port_mux_sel[k]) ports_term_store(this->*kReg[k], s.data() & kWriteMask[k]);
}

// The waveform outputs on the port the route selects: the enables of outputs 0-2 (wave_timer_out_hi)
// on any port, those of the split mode's outputs 3-5 (wave_timer_out_lo) on any port but E (whose pin
// 3 takes output 3 alone, in its drive); routes 6 and 7 select none.
void Vsim_top::port_mux_wave_routes() {
  const unsigned r = port_mux_wave_route & 7u;
  const uint8_t hi = wave_timer_out_hi & 7u, lo = wave_timer_out_lo & 7u;
  const auto on = [r](unsigned x, uint8_t v) { return static_cast<uint8_t>(r == x ? v : 0); };
  ports_term_store(port_mux_wave_hi_porta, on(0, hi));
  ports_term_store(port_mux_wave_hi_portb, on(1, hi));
  ports_term_store(port_mux_wave_hi_portc, on(2, hi));
  ports_term_store(port_mux_wave_hi_portd, on(3, hi));
  ports_term_store(port_mux_wave_hi_porte, on(4, hi));
  ports_term_store(port_mux_wave_hi_portf, on(5, hi));
  ports_term_store(port_mux_wave_lo_porta, on(0, lo));
  ports_term_store(port_mux_wave_lo_portb, on(1, lo));
  ports_term_store(port_mux_wave_lo_portc, on(2, lo));
  ports_term_store(port_mux_wave_lo_portd, on(3, lo));
  ports_term_store(port_mux_wave_lo_porte, 0);
  ports_term_store(port_mux_wave_lo_portf, on(5, lo));
}

// Event outputs of ports A, C (default pin) and D: at the default pin while the route bit is 0, at
// the alternate pin while it is 1. Bit p of the event system's user lines 9-14 is port p's output.
void Vsim_top::port_mux_event_routes_acd() {
  const unsigned t = port_mux_event_out_route, e = event_sys_user_events >> 9;
  constexpr uint8_t kMine = 1u << 0 | 1u << 2 | 1u << 3, kMineAlt = 1u << 0 | 1u << 3;
  const unsigned pins = (bit(e, 0) & (bit(t, 0) ^ 1u)) | (bit(e, 2) & (bit(t, 2) ^ 1u)) << 2 |
                        (bit(e, 3) & (bit(t, 3) ^ 1u)) << 3;
  const unsigned alt = (bit(e, 0) & bit(t, 0)) | (bit(e, 3) & bit(t, 3)) << 3;
  ports_term_store(port_mux_event_out_pins, (port_mux_event_out_pins & ~kMine) | pins);
  ports_term_store(port_mux_event_out_alt_pins, (port_mux_event_out_alt_pins & ~kMineAlt) | alt);
}

// Event outputs of ports B, E and F (default pins only): B and E off under pin configurations 1 and
// 2, F off under 1.
void Vsim_top::port_mux_event_routes_bef() {
  const unsigned e = event_sys_user_events >> 9, cfg = sys_cfg_pin_cfg & 3u;
  constexpr uint8_t kMine = 1u << 1 | 1u << 4 | 1u << 5;
  const unsigned be_on = restricted(cfg) ? 0u : 1u, f_on = cfg != 1;
  const unsigned pins = (bit(e, 1) & be_on) << 1 | (bit(e, 4) & be_on) << 4 | (bit(e, 5) & f_on) << 5;
  ports_term_store(port_mux_event_out_pins, (port_mux_event_out_pins & ~kMine) | pins);
}

void Vsim_top::_sequent__TOP__79(Syms*) { port_mux_registers(); }
void Vsim_top::_multiclk__TOP__162(Syms*) { port_mux_wave_routes(); }
void Vsim_top::_multiclk__TOP__164(Syms*) { port_mux_event_routes_acd(); }
void Vsim_top::_multiclk__TOP__551(Syms*) { port_mux_event_routes_bef(); }

}  // namespace kelto_a
