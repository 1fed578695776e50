// Small terms around the pin paths: the two-wire interface's pin-use words by its route, the clock
// controller's reset terms; the clock offered to pin A7; and the next state of the debug pin's
// four-step handshake.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
inline unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }
}  // namespace

// Every pass, unless its bit of ports_idle_mark stands (port_mux_minor_terms_if_due). While the chip is held in reset or the peripherals are, the two-wire interface uses
// no pin; otherwise its route (0x05E3 bits 5..4) puts its two lines on the default pins (routes 0
// and 1) or the alternate pins (route 2); route 3 uses none.
void Vsim_top::port_mux_minor_terms() {
  ports_rest_forget();
  const unsigned h = sys_reset_hold & 1u;
  const unsigned route = (port_mux_twi_spi_route >> 4) & 3u;
  const unsigned used = (twi0_pins_used & 1u) & (h ^ 1u) & (bit(rst_status, 7) ^ 1u);
  ports_source_store(twi0_pins_used_q2, used && route <= 1 ? 3 : 0);
  ports_source_store(twi0_pins_used_alt_q2, used && route == 2 ? 3 : 0);
  // The reset terms follow the host's reset request while the chip is held in reset. The second
  // term's other source and the status term's second factor are not formed by this model: both
  // stay 0 outside the hold (nothing reads them).
  clkctrl_rst_term_a = static_cast<uint8_t>(h ? bit(sim_reset_req, 2) : bit(rst_status, 9));
  clkctrl_rst_term_b = static_cast<uint8_t>(h ? bit(sim_reset_req, 2) : 0u);
  // The terms hold what their inputs give: every writer of one clears the bit on a change (the reset
  // hold and status through ports_source_store, the route register through ports_term_store, the
  // two-wire interface's pin use through ports_minor_store; the host's reset request with every
  // marker).
  ports_idle_mark |= kPortsIdleMinor;
}

// Every pass, after the terms above: the clock offered to pin A7 (clk_pin_paths), oscillator 1's
// gated clock while 0x0064 bit 0 is set, else the main clock. Of this module's terms only this one
// follows an oscillator, so it stands apart from them in the oscillator-edge pass.
void Vsim_top::port_mux_pin_clock() {
  clkctrl_clkout = static_cast<uint8_t>(clkctrl_0064 & 1u ? bit(clkctrl_osc_on, 1) : clk_main & 1u);
}

// The debug pin's handshake steps 0, 1, 3, 2, 0: from 0 up on a rise request, the break's write of
// bit 1 or the pin seen high (not right after state 2); from 3 down on a fall request, the break's
// write of bit 2 or the pin seen low (not right after state 1); states 1 and 2 last one step.
void Vsim_top::port_mux_pin_handshake_next() {
  const unsigned s = dbg_port_pin_hs_state & 3u;
  const unsigned level = port_mux_pf_level & 1u, en = dbg_port_pin_hs_en_q & 1u;
  // State 0 first, as a test rather than a jump through a table: the pin rests there.
  if (s == 0) {
    const unsigned prev = dbg_port_pin_hs_prev & 3u;
    dbg_port_pin_hs_next =
        static_cast<uint8_t>((bit(dbg_port_pin_rise_req, 1) | (ocd_ext_break_b1_wr & 1u) | (level & en & (prev != 2))) & 1u);
  } else if (s == 3) {
    const unsigned prev = dbg_port_pin_hs_prev & 3u;
    const unsigned fall =
        bit(dbg_port_pin_fall_req, 1) | (ocd_ext_break_b2_wr & 1u) | ((level ^ 1u) & en & (prev != 1));
    dbg_port_pin_hs_next = static_cast<uint8_t>(fall ? 2 : 3);
  } else {
    dbg_port_pin_hs_next = static_cast<uint8_t>(s == 1 ? 3 : 0);
  }
}

}  // namespace kelto_a
