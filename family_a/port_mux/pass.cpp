// Port multiplexer: pin routes that depend on registers of several clock domains, the synchronised
// pin vector with the serial ports' pin words, and the capture-timer output levels.
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/ports/pin_edges.h"
#include "family_a/ports/pin_layout.h"

namespace kelto_a {

namespace {

using pins::kLayout;

constexpr unsigned kSyncClr = net_base::clk_misc_1329 + net::port_sync_clr;

// A pin configuration of 1 or 2 restricts the alternate pins.
bool restricted(uint8_t pin_cfg) { return pin_cfg == 1 || pin_cfg == 2; }

// Bits of pin_func_vec that carry the SPI pin functions of pin sets 0, 1, 2 (host, client).
constexpr unsigned kSpiHostBit[3] = {8, 18, 28};
constexpr unsigned kSpiClientBit[3] = {7, 17, 27};
// Both functions' bits of pin sets 0 and 1, and of pin set 2.
constexpr uint32_t kSpiSets01Bits = 1u << kSpiHostBit[0] | 1u << kSpiClientBit[0] | 1u << kSpiHostBit[1] | 1u << kSpiClientBit[1];
constexpr uint32_t kSpiSet2Bits = 1u << kSpiHostBit[2] | 1u << kSpiClientBit[2];
bool spi_routes_seam(const Vsim_top& m) {
  return static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kSpiRoutesOnEnableAlone;
}

// Serial-port pin words: the six registered bits of each word and the pin-vector bits they take.
constexpr unsigned kPinWordBits[6] = {1, 3, 7, 9, 11, 15};
// Serial port k's pin word takes the pin-vector bits kPinWordSource[k].
constexpr uint8_t kPinWordSource[4][6] = {
    {0, 1, 2, 4, 5, 6},        // port A
    {14, 15, 16, 18, 19, 20},  // port C
    {34, 35, 36, 38, 39, 40},  // port F
    {8, 9, 10, 12, 13, 10},    // port B: no pin 6, pin 2 twice
};
constexpr uint64_t pin_word_source_mask(unsigned k) {
  uint64_t m = 0;
  for (unsigned i = 0; i < 6; ++i) m |= uint64_t{1} << kPinWordSource[k][i];
  return m;
}
constexpr uint64_t kPinWordSourceMask[4] = {pin_word_source_mask(0), pin_word_source_mask(1), pin_word_source_mask(2),
                                            pin_word_source_mask(3)};

// Port F pins 2 and 6 in the pin vector.
constexpr unsigned kPortFPin2 = 36, kPortFPin6 = 40;

constexpr unsigned kTimcaptCountClk[4] = {
    net_base::clk_timcapt + net::timcapt0_count_clk, net_base::clk_timcapt + net::timcapt1_count_clk,
    net_base::clk_timcapt + net::timcapt2_count_clk, net_base::clk_timcapt + net::timcapt3_count_clk};

// Whether a sense clock of port P rose in this pass (its nets as words, pin_edges.h).
template <unsigned P>
inline constexpr pins::EdgeWords kSenseWords = pins::edge_words(pins::sense_nets(P));
template <unsigned P>
uint8_t port_sense_edge(const Vsim_top& m) {
  return pins::any_rise<kSenseWords<P>>(m);
}

template <unsigned... K>
uint8_t any_count_clk(const Vsim_top& m, std::integer_sequence<unsigned, K...>) {
  return static_cast<uint8_t>((0u | ... | m.rise<kTimcaptCountClk[K]>()));
}

}  // namespace

// Most passes raise no sense clock: one test over every port's first, then a test per port. While
// the pin nets' marks are in use each port's test reads its words only where its port's mark is set,
// and the first test would only read them again: it is left out (the answer is the same).
inline constexpr pins::EdgeWords kAllSenseWords = pins::edge_words(pins::all_sense_nets());

uint8_t Vsim_top::port_sense_edges() const {
  const uint8_t clr = rise<kSyncClr>() ? 0x3F : 0;
  if (!m_activity.on && !pins::any_rise<kAllSenseWords>(*this)) return clr;
  return static_cast<uint8_t>(clr | port_sense_edge<0>(*this) | port_sense_edge<1>(*this) << 1 |
                              port_sense_edge<2>(*this) << 2 | port_sense_edge<3>(*this) << 3 |
                              port_sense_edge<4>(*this) << 4 | port_sense_edge<5>(*this) << 5);
}

// While the SPI is off every pin set is 0 whatever the route and the host bit, and so are the sets'
// bits of the pin functions: where they already hold 0, a run would store what they hold (a test of
// content, only while m_activity.on: the full evaluation forms them). The seam
// osc_seams::kSpiRoutesOnEnableAlone leaves the outputs out of the test.
void Vsim_top::port_mux_spi_routes_run() {
  if (m_activity.on && !spi0_enable &&
      ((!(port_mux_spi_pins0 | port_mux_spi_pins1) && !(pin_func_vec & kSpiSets01Bits)) || spi_routes_seam(*this)))
    return;
  const unsigned route = port_mux_twi_spi_route & 3u;
  port_mux_spi_pins0 = route == 0 && spi0_enable;
  port_mux_spi_pins1 = route == 1 && spi0_enable;
  const uint8_t set[2] = {port_mux_spi_pins0, port_mux_spi_pins1};
  uint32_t v = pin_func_vec;
  for (unsigned s = 0; s < 2; ++s) {
    v = (v & ~(1u << kSpiHostBit[s] | 1u << kSpiClientBit[s])) |
        static_cast<uint32_t>(set[s] & spi0_host) << kSpiHostBit[s] |
        static_cast<uint32_t>(set[s] & (spi0_host ^ 1u)) << kSpiClientBit[s];
  }
  ports_term_store(pin_func_vec, v);
}

void Vsim_top::port_mux_spi_set2_route_run() {
  if (m_activity.on && !spi0_enable && ((!port_mux_spi_pins2 && !(pin_func_vec & kSpiSet2Bits)) || spi_routes_seam(*this)))
    return;
  port_mux_spi_pins2 = (port_mux_twi_spi_route & 3u) == 2 && spi0_enable && !restricted(sys_cfg_pin_cfg);
  ports_term_store(pin_func_vec, (pin_func_vec & ~(1u << kSpiHostBit[2] | 1u << kSpiClientBit[2])) |
                                     static_cast<uint32_t>(port_mux_spi_pins2 & spi0_host) << kSpiHostBit[2] |
                                     static_cast<uint32_t>(port_mux_spi_pins2 & (spi0_host ^ 1u)) << kSpiClientBit[2]);
}

void Vsim_top::port_mux_timcapt_routes_run() {
  const uint8_t cfg_edge = (m_pmuxEdges & (kPmuxOwnEdge | kPmuxCfgEdge)) != 0;
  const uint8_t route = port_mux_timcapt_route;
  if (cfg_edge) {
    port_mux_tc_sel0 = (route & 1u) && sys_cfg_pin_cfg != 1;
    port_mux_tc_sel1 = ((route >> 1) & 1u) && sys_cfg_pin_cfg != 1;
    port_mux_tc_sel2 = ((route >> 2) & 1u) && !restricted(sys_cfg_pin_cfg);
  }
  const auto pins_of = [this](uint8_t sel, Timcapt& t) {
    ports_term_store(t.out_pin_b, sel & t.out_en);
    ports_term_store(t.out_pin_a, (sel ^ 1u) & t.out_en);
  };
  if (cfg_edge | rise<net_base::clk_timcapt + net::timcapt0_reg_clk>())
    pins_of(port_mux_tc_sel0, timcapt[0]);
  if (cfg_edge | rise<net_base::clk_timcapt + net::timcapt1_reg_clk>())
    pins_of(port_mux_tc_sel1, timcapt[1]);
  if (cfg_edge | rise<net_base::clk_timcapt + net::timcapt2_reg_clk>())
    pins_of(port_mux_tc_sel2, timcapt[2]);
}

// Timer 3's alternate pin follows its route bit in every pin configuration.
void Vsim_top::port_mux_timcapt3_route_run() {
  const uint8_t alt = (port_mux_timcapt_route >> 3) & 1u;
  ports_term_store(timcapt[3].out_pin_b, alt & timcapt[3].out_en);
  ports_term_store(timcapt[3].out_pin_a, (alt ^ 1u) & timcapt[3].out_en);
}

void Vsim_top::port_mux_break_routes() {
  if (!(m_pmuxEdges & (kPmuxOwnEdge | kPmuxCfgEdge))) return;
  const uint8_t alt = (port_mux_event_out_route >> 7) & 1u;
  ports_source_store(ocd_ext_break_pin_b, alt & ocd_ext_break);
  ports_source_store(ocd_ext_break_pin_a, (alt ^ 1u) & ocd_ext_break);
}

// Custom-logic table outputs at their default or alternate pin, for all four tables: table L's
// enable (the table's output enable AND the module's) at its alternate pin while route bit L is set;
// pin configuration 1 moves table 3 to its alternate pin whatever its bit holds.
void Vsim_top::port_mux_ccl3_route() {
  if (!((m_pmuxEdges & (kPmuxOwnEdge | kPmuxCfgEdge)) | rise<net_base::clk_ccl + net::clk_ccl_main>() |
        fall<net_base::rst_n_periph>()))
    return;
  constexpr unsigned kTable3 = 3;
  const unsigned on = ccl_lut_oe_on & 0xFu;
  const unsigned alt = (port_mux_ccl_route & 0xFu) | (sys_cfg_pin_cfg == 1) << kTable3;
  ports_term_store(ccl_out_pins_a, on & ~alt & 0xFu);
  ports_term_store(ccl_out_pins_b, on & alt);
}

void Vsim_top::port_mux_event_alt_route() {
  if (!((m_pmuxEdges & (kPmuxOwnEdge | kPmuxCfgEdge)) |
        rise<net_base::clk_event_sys + net::clk_event_sys_main>()))
    return;
  constexpr unsigned kPortC = 2, kPortCEvent = 11;
  const unsigned on = ((port_mux_event_out_route >> kPortC) & 1u) & ((event_sys_user_events >> kPortCEvent) & 1u) &
                      !restricted(sys_cfg_pin_cfg);
  ports_term_store(port_mux_event_out_alt_pins, (port_mux_event_out_alt_pins & ~(1u << kPortC)) | on << kPortC);
}

namespace {

// The vector's bits as every port's input-register bits give them (port p's field from its first
// bit, as wide as the port).
uint64_t ports_vector_of_bits(const Vsim_top& m) {
  uint64_t v = 0;
  for (unsigned p = 0; p < pins::kPorts; ++p)
    v |= (uint64_t{m.port[p].sync_bits} & ((1u << pins::kPortWidth[p]) - 1u)) << kLayout.port_first_bit[p];
  return v;
}
constexpr uint64_t kVectorBits = (uint64_t{1} << pins::kPins) - 1;

// Whether the take would store what every field it writes holds: each port's input-register bits
// are the vector's (the take puts a port's bits in place only where its sense clock or the clear rose,
// so the vector stays, and with it the serial ports' words, which the take forms only where their
// source bits moved), and the debug pin's level and its gated copy are what the vector, the break
// route and the enable give (the level select re-forms the same bits, on a sense edge or the enable's
// clock). Where the pin nets' marks say that only port D's sense clocks may have risen (they are the
// main clock whatever its pins' codes, so with every other port's inputs off they alone rise) port
// D's field alone is compared: the others' bits have not moved since a take that put them in place.
// On the idle loop every port's clocks follow the main clock and the pins stand, so the whole vector
// is compared. A compare of every field the take stores; only while m_activity.on (the full
// evaluation takes it, and writes the serial words whatever moved). The seam
// osc_seams::kPinVectorOnPortDAlone compares port D's field alone whatever the marks say.
bool ports_vector_stands(const Vsim_top& m) {
  constexpr unsigned d = pins::kPortD;
  constexpr uint32_t kOthers = (Vsim_top::kPinSenseNow & ~(1u << d)) | Vsim_top::kPinClearsRose | Vsim_top::kPinGatesOff;
  if (!m.m_activity.on) return false;
  const uint64_t vec = m.ports_sync_vec;
  if ((m.m_pinNetMoves & kOthers) == 0 || static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kPinVectorOnPortDAlone) {
    if ((vec >> kLayout.port_first_bit[d] & 0xFFu) != m.port[d].sync_bits) return false;
  } else if (((vec ^ ports_vector_of_bits(m)) & kVectorBits) != 0) {
    return false;
  }
  const unsigned pf_bit = ((m.port_mux_event_out_route >> 7) & 1u) ? kPortFPin2 : kPortFPin6;
  return m.port_mux_pf_level == ((vec >> pf_bit) & 1u) &&
         m.port_mux_pf_level_gated == (m.port_mux_pf_level & m.dbg_port_pin_en);
}

// The pin vector's work where a sense clock or the synchronisers' clear may have risen (out of line:
// the test before it saves no registers for it), left out where it would store what its fields hold.
[[gnu::noinline]] void pin_vector_take(Vsim_top& m) {
  if (ports_vector_stands(m)) return;
  const uint8_t ports = m.port_sense_edges();
  if (ports) {
    uint64_t vec = m.ports_sync_vec;
    for (unsigned p = 0; p < pins::kPorts; ++p) {
      if (!((ports >> p) & 1u)) continue;
      const uint64_t mask = ((uint64_t{1} << pins::kPortWidth[p]) - 1) << kLayout.port_first_bit[p];
      vec = (vec & ~mask) | (uint64_t{m.port[p].sync_bits} << kLayout.port_first_bit[p] & mask);
    }
    const uint64_t moved = m.m_memoKeyDrop == Vsim_top::kDropPinWordMoves ? 0 : vec ^ m.ports_sync_vec;
    m.ports_sync_vec = vec;
    for (unsigned k = 0; k < 4; ++k) {
      // A word's six bits are written here alone (the serial network writes its other bits), so they
      // hold what the vector gave them while their sources stand; the checking mode's full
      // evaluation (activity gates off) writes them all.
      if (m.m_activity.on && !(moved & kPinWordSourceMask[k])) continue;
      uint16_t word = m.usart[k].pin_word;
      for (unsigned i = 0; i < 6; ++i)
        word = static_cast<uint16_t>((word & ~(1u << kPinWordBits[i])) |
                                     ((vec >> kPinWordSource[k][i]) & 1u) << kPinWordBits[i]);
      m.usart[k].pin_word = word;
    }
  }
  m.port_mux_pf_level_select(ports | m.rise<net_base::clk_dbg>(), ports);
}

}  // namespace

// The synchronised pin vector and the serial ports' pin words taken from it, on any sense clock edge
// or port_sync_clr; then the port F level taken from the vector. Where the pin nets' marks and the
// clears' mark say that neither may have risen (most passes, and every oscillator-edge pass), only
// the debug pin enable's clock can re-gate the level; where they say that only port D's may have, the
// take is left out while it would store what its fields hold.
void Vsim_top::port_mux_pin_vector() {
  if (pins::may_rise<kAllSenseWords, kPinClearsRose>(*this)) return pin_vector_take(*this);
  if (rise<net_base::clk_dbg>()) port_mux_pf_level_select(1, 0);
}

// Port F level (pin 2 or pin 6 by the break route bit), on the pin vector's edges, from the vector
// as this pass left it; the debug pin enable's clock also re-gates it.
void Vsim_top::port_mux_pf_level_select(uint8_t gate_edges, uint8_t level_edges) {
  if (!gate_edges) return;
  if (level_edges) {
    const unsigned pf_bit = ((port_mux_event_out_route >> 7) & 1u) ? kPortFPin2 : kPortFPin6;
    port_mux_pf_level = static_cast<uint8_t>((ports_sync_vec >> pf_bit) & 1u);
  }
  port_mux_pf_level_gated = port_mux_pf_level & dbg_port_pin_en;
}

void Vsim_top::port_mux_timcapt_levels() {
  if (!any_count_clk(*this, std::integer_sequence<unsigned, 0, 1, 2, 3>{})) return;
  uint8_t levels = 0;
  for (unsigned k = 0; k < 4; ++k) levels = static_cast<uint8_t>(levels | (timcapt[k].out & 1u) << k);
  timcapt_out_levels = levels;
}

// Rows of the pass that hold port-multiplexer logic only.
void Vsim_top::pass_pmux_1() { port_mux_spi_routes(); }
void Vsim_top::pass_pmux_2() { port_mux_event_alt_route(); }
void Vsim_top::pass_pmux_3() { port_mux_timcapt_levels(); }
void Vsim_top::pass_pmux_4() {}  // nothing of the port multiplexer's own stands here

}  // namespace kelto_a
