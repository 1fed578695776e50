// Port pin drive, combinational: per pin the output value and the output enable, each the priority
// select of the pin's override requests over its candidates (the override values, with the output
// register bit or the direction bit on top), the value through the pin's invert bit; the 41-pin pad
// vectors; and the feedback of every driven pin's level into its port's input register. The requests
// and values come from one term word (the holds, the routed peripheral outputs and their values,
// pin_tables.h), so every pin's override list is a row of data.
#include <cstddef>
#include <cstring>

#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_layout.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {

namespace {

using pins::kLayout;
using pins::kPortWidth;
constexpr unsigned kPortA = 0, kPortD = 3, kPortF = 5;
constexpr uint16_t kAllResetBits = 0xFFF;

// The m bits of a request or value field from its terms (bit j from term src[j]).
uint32_t term_field(const uint8_t* src, unsigned m, const uint64_t* t) {
  uint32_t r = 0;
  for (unsigned j = 0; j < m; ++j) r |= pins::term(t, src[j]) << j;
  return r;
}

constexpr unsigned kPortC = 2, kSerialPorts = 4;
// Serial port K's pins are on port kSerialPort[K]; route 1's pin (pin 4) is further restricted on
// port C (pin configuration 0 or 3) and port F (not configuration 1).
constexpr unsigned kSerialPort[kSerialPorts] = {kPortA, kPortC, kPortF, 1};
// The serial ports' bits in the third and fourth term words.
constexpr uint64_t serial_mask(unsigned word) {
  uint64_t m = 0;
  for (unsigned k = 0; k < kSerialPorts; ++k) {
    if (word == 2) {
      for (unsigned r = 0; r < 2; ++r)
        m |= uint64_t{1} << (pins::tx(k, r) - 128) | uint64_t{1} << (pins::od(k, r) - 128);
    } else {
      m |= uint64_t{1} << (pins::kTxVal - 192 + k);
    }
  }
  return m;
}
constexpr uint64_t kSerialMask2 = serial_mask(2), kSerialMask3 = serial_mask(3);

// Three bits from each byte of a word (byte i's low three bits at bit 3i).
constexpr uint64_t pack_low_three_bits(uint64_t x) {
  x = (x | x >> 5) & 0x003F003F003F003Full;
  x = (x | x >> 10) & 0x00000FFF00000FFFull;
  return (x | x >> 20) & 0xFFFFFFu;
}
static_assert(pack_low_three_bits(0x0706050403020100ull) == 0xFAC688u, "fields in byte order");

// The drive's wave terms: the twelve 3-bit fields of the port multiplexer (the high halves of ports
// A to F, then the low halves; port E has no low half) at bits 3i of the first term word, in store
// order. They lie together in the store, one byte each, so two loads and word operations pack them.
uint64_t wave_field_bits(const PortMuxSignals& m) {
  using namespace pins;
  constexpr size_t first = offsetof(PortMuxSignals, port_mux_wave_hi_porta);
  static_assert(offsetof(PortMuxSignals, port_mux_wave_hi_portf) - first == 5 &&
                    offsetof(PortMuxSignals, port_mux_wave_lo_porta) - first == 6 &&
                    offsetof(PortMuxSignals, port_mux_wave_lo_portf) - first == 11,
                "the wave fields lie together: high halves of A to F, then low halves");
  static_assert(wave_hi(0, 0) == 64 && wave_hi(5, 0) == 79 && wave_lo(0, 0) == 82 && wave_lo(5, 0) == 97,
                "the term bits follow the store order");
  const uint8_t* const p = reinterpret_cast<const uint8_t*>(&m) + first;
  uint64_t a;
  uint32_t b;
  std::memcpy(&a, p, sizeof a);
  std::memcpy(&b, p + 8, sizeof b);
  // b: the low halves of ports C, D, E, F; port E's is no term.
  return pack_low_three_bits(a & 0x0707070707070707ull) | pack_low_three_bits(b & 0x07000707u) << 24;
}

}  // namespace

// The term words stand while the marker's terms bit does (a take sets it; every writer of an input
// stores it through ports_term_store or ports_source_store, which clear it on a change; the host's
// writes clear every marker), the request sources' word is the one they took, and so is the clock
// offered to A7: it follows the main clock, so the terms compare that bit instead of having its
// writer mark it. The bit lives in the store with the words, so a restore takes both back. Not under
// the reset hold, nor with the activity gates off (the checking mode's full evaluation takes them).
// (ports_terms_stand, members.inc.)
static_assert(Vsim_top::kTermsClkoutBit == pins::kClkout - 192, "the clock offered to A7 in the fourth term word");

// The peripherals' words of the drive's terms (pins::Src, bits 64-255) and the chip-wide word below
// them: when a term changes, every drive has work. Left out while they stand (ports_terms_stand, in
// ports_update_terms).
void Vsim_top::ports_take_terms() {
  using namespace pins;
  ports_rest_forget();
  ports_idle_mark |= kPortsIdleTerms;
  const auto b = [](unsigned v, unsigned n) { return uint64_t{(v >> n) & 1u}; };
  uint64_t w1 = wave_field_bits(*this);
  uint64_t w3 = uint64_t{wave_timer_out_value_lo & 7u} << (kValLo - 192) |
                uint64_t{wave_timer_out_value_hi & 7u} << (kValHi - 192);
  for (unsigned k = 0; k < 4; ++k) {
    w1 |= b(timcapt[k].out_pin_a, 0) << (kTcPin - 64 + k) | b(timcapt[k].out_pin_b, 0) << (kTcAlt - 64 + k);
    w3 |= b(timcapt[k].out, 0) << (kTcOut - 192 + k);
  }
  w1 |= uint64_t{ccl_out_pins_a & 0xFu} << (kCclPin - 64) | uint64_t{ccl_out_pins_b & 0xFu} << (kCclAlt - 64) |
        uint64_t{port_mux_event_out_pins & 0x3Fu} << (kEvPin - 64) |
        uint64_t{port_mux_event_out_alt_pins & 0x3Fu} << (kEvAlt - 64);
  uint64_t w2 = 0;
  ports_serial_terms_memo(w2, w3);
  w2 |= b(clkctrl_clkout_en, 0) << (kClkoutEn - 128) |
        uint64_t{(port_mux_wave_route & 7u) == 4 && (wave_timer_out_lo & 1u)} << (kWaveE3 - 128) |
        uint64_t{pin_func_vec & 0x3FFFFFFFu} << (kSpi - 128);
  w3 |= uint64_t{event_sys_user_in >> 9 & 0x3Fu} << (kEvVal - 192) | uint64_t{ccl_pin_out & 0xFu} << (kCclOut - 192) |
        uint64_t{clkctrl_clkout & clkctrl_clkout_en & 1u} << (kClkout - 192) |  // only while it drives A7
        b(pin_ovr_a7, 0) << (kA7Val - 192) |
        b(dbg_port_pin_hs_state, 0) << (kF26Val - 192) |
        uint64_t{dbg_pin_val_sel & ~dbg_bus_busy & 1u} << (kDbgVal - 192) | b(sim_reset_req, 1) << (kSimRst1 - 192) |
        b(bod_clk_in, 0) << (kBodClkIn - 192);
  if (ports_terms[0] == ports_src && ports_terms[1] == w1 && ports_terms[2] == w2 && ports_terms[3] == w3) return;
  ports_terms[0] = ports_src;
  ports_terms[1] = w1;
  ports_terms[2] = w2;
  ports_terms[3] = w3;
  ports_drive_dirty = 7;
}

// The serial ports' bits of the third and fourth term words: each port's transmit and open-drain
// requests at the pins of its route, its transmit value.
__attribute__((noinline)) void Vsim_top::ports_serial_terms(uint64_t& w2, uint64_t& w3) const {
  using namespace pins;
  const auto b = [](unsigned v, unsigned n) { return uint64_t{(v >> n) & 1u}; };
  const unsigned cfg = sys_cfg_pin_cfg & 3u;
  for (unsigned k = 0; k < kSerialPorts; ++k) {
    const unsigned route = (port_mux_usart_route >> (2 * k)) & 3u, ovr = usart[k].pin_ovr;
    const unsigned pin4_ok = kSerialPort[k] == kPortC ? (cfg == 0 || cfg == 3) : kSerialPort[k] == kPortF ? cfg != 1 : 1u;
    const uint64_t on0 = route == 0, on1 = route == 1 && pin4_ok;
    w2 |= (b(ovr, 11) & on0) << (tx(k, 0) - 128) | (b(ovr, 11) & on1) << (tx(k, 1) - 128) |
          (b(ovr, 9) & on0) << (od(k, 0) - 128) | (b(ovr, 9) & on1) << (od(k, 1) - 128);
    w3 |= b(ovr, 10) << (kTxVal - 192 + k);
  }
}

uint32_t Vsim_top::ports_serial_key() const {
  uint32_t k = (port_mux_usart_route & 0xFFu) | (sys_cfg_pin_cfg & 3u) << 8 | 1u << 31;
  for (unsigned i = 0; i < kSerialPorts; ++i) k |= (usart[i].pin_ovr >> 9 & 7u) << (10 + 3 * i);
  return k;
}

void Vsim_top::ports_serial_terms_memo(uint64_t& w2, uint64_t& w3) {
  const uint32_t key = ports_serial_key();
  if (key != m_portsSerial.key) {
    uint64_t a = 0, b = 0;
    ports_serial_terms(a, b);
    m_portsSerial = {key, a, b};
  }
  w2 |= m_portsSerial.w2;
  w3 |= m_portsSerial.w3;
}

// The drives of ports E and F and the others follow port D's in the pass, which gathered the terms.
// Of the terms' sources, the pass writes after that gather only the system reset (in the reset
// source vector) and the serial ports' override words (in their network, just before the last
// drives); the gather is taken again when one of them moved, when the sources were taken anew since,
// or under the reset hold (where taking the sources always gives the pin logic work). Otherwise it
// would find the words as they stand.
// Its callers have found the terms not standing (ports_terms_stand).
bool Vsim_top::ports_late_terms_moved(bool serial) {
  if ((sys_reset_hold & 1u) || (ports_src >> pins::kRstSys & 1u) != (rst_sys & 1u) || ports_terms[0] != ports_src)
    return true;
  if (!serial) return false;
  uint64_t w2 = 0, w3 = 0;
  ports_serial_terms_memo(w2, w3);
  return (ports_terms[2] & kSerialMask2) != w2 || (ports_terms[3] & kSerialMask3) != w3;
}

// Port F's tie-off word of its output-enable candidates and its seven fields, from the debug port's
// three terms. A clocked step (the debug clocks' statement): it tells drive group 2 of a new word by
// advancing its count of moves (kPortFAltMoves), which the group takes, and leaves the group's bit
// of ports_drive_dirty to the combinational writers, so that no field has writers of both kinds.
void Vsim_top::portf_alt_fields() {
  uint32_t w = pins::kPortFAltWord;
  if (dbg_ext_12 & 1u) w |= pins::kPortFAltExt12;
  if ((dbg_mode_c & 1u) && (dbg_drive_en & 1u)) w |= pins::kPortFAltDrive;
  if (w == portf_alt_word) return;
  portf_alt_word = w;
  uint8_t* const fields[7] = {&portf_alt_pin0, &portf_alt_pin1, &portf_alt_pin2, &portf_alt_pin3,
                              &portf_alt_pin4, &portf_alt_pin5, &portf_alt_pin6};
  unsigned off = 0;
  for (unsigned n = 0; n < 7; ++n) {
    const unsigned m = pins::kOeWidths.w[kPortF][n];
    *fields[n] = static_cast<uint8_t>(w >> off & ((1u << m) - 1u));
    off += m;
  }
  portf_oe_candidates();
  ++ports_flop_moves[kPortFAltMoves];
  ports_rest_forget();
}

// Port F's output-enable candidates: the direction bit above each pin's tie-off field.
void Vsim_top::portf_oe_candidates() {
  const uint8_t fields[7] = {portf_alt_pin0, portf_alt_pin1, portf_alt_pin2, portf_alt_pin3,
                             portf_alt_pin4, portf_alt_pin5, portf_alt_pin6};
  Port& x = port[kPortF];
  for (unsigned n = 0; n < 7; ++n)
    x.oe_cand[n] = static_cast<uint8_t>(fields[n] | (x.dir_bits >> n & 1u) << pins::kOeWidths.w[kPortF][n]);
}

// Port A's output-enable override values and candidates: the hold-mode word, the direction bit above
// each pin's field (the test stands inline in porta_oe_values).
void Vsim_top::porta_oe_values_run() {
  ports_rest_forget();
  pin_hold_oe_val = porta_hold_oe();
  const uint64_t v = pin_hold_oe_val ? pins::kPortAOeHold : pins::kPortAOeNoHold;
  porta_oe_ovr_val = v;
  Port& x = port[kPortA];
  unsigned off = 0;
  for (unsigned n = 0; n < 8; ++n) {
    const unsigned m = pins::kOeWidths.w[kPortA][n];
    porta_oe_val_fld[n] = static_cast<uint8_t>(v >> off & ((1u << m) - 1u));
    x.oe_cand[n] = static_cast<uint8_t>(porta_oe_val_fld[n] | (x.dir_bits >> n & 1u) << m);
    off += m;
  }
}

// Port D's output-value candidates: the override values below the output register bit.
void Vsim_top::portd_out_candidates() {
  uint8_t c[8];  // from the terms as the last drive took them (port D's drive takes them anew)
  for (unsigned n = 0; n < 8; ++n) c[n] = pin_out_candidates(kPortD, n);
  if (__builtin_memcmp(c, portd_pin_out_cand, sizeof c) == 0) return;
  __builtin_memcpy(portd_pin_out_cand, c, sizeof c);
  ports_drive_dirty |= 1u;
  ports_rest_forget();
}

// Port D's candidates are a function of the terms and the output register, and whatever they
// change, drive group 0 has work: the terms' take marks it when it stores new words, the registers'
// step when a register moved (ports_touch, at the end of the step that wrote it), and the group's
// drive forms the candidates again before it clears its bit. So with the bit clear the candidates
// hold what this call would form, once they were formed since the host's last write (the host's
// writes reach the registers before that step sees them, and clear kPortsIdleDCand with every other
// marker). The pass calls this where the inline test of portd_out_candidates_if_due did not hold.
void Vsim_top::portd_out_candidates_run() {
  ports_rest_forget();
  if (m_activity.on && static_cast<uint8_t>(m_memoKeyDrop) == kPortdCandOnDriveBitSeam && !(ports_drive_dirty & 1u)) {
    ports_idle_mark |= kPortsIdleDCand;  // the test seam: the drive group's bit alone
    return;
  }
  ports_idle_mark |= kPortsIdleDCand;
  portd_out_candidates();
}

// The output-value candidates of pin n of port p: the values of its overrides below the output
// register bit.
uint8_t Vsim_top::pin_out_candidates(unsigned p, unsigned n) const {
  const unsigned m = pins::kOutWidths.w[p][n];
  const uint8_t out = static_cast<uint8_t>(port[p].out_bits >> n & 1u);
  return static_cast<uint8_t>(term_field(pins::kOutVal.s[p][n], m, ports_terms) | out << m);
}

// Drive of port p: the request vectors, each pin's selected value and enable, the port's pad bytes
// and its bits of the 41-pin pad vectors.
void Vsim_top::ports_drive(unsigned p) {
  const uint64_t* const t = ports_terms;
  const uint8_t strap = reset_pin_a7 & 1u;
  Port& x = port[p];
  const unsigned first = kLayout.port_first_bit[p];
  uint64_t oe_req = 0;
  uint32_t out_req = 0, out_val = 0;
  unsigned oe_off = 0, out_off = 0;
  uint8_t pad_out = 0, pad_oe = 0;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) {
    const unsigned mo = pins::kOutWidths.w[p][n], me = pins::kOeWidths.w[p][n];
    const uint32_t ro = term_field(pins::kOutSrc.s[p][n], mo, t);
    const uint32_t re = term_field(pins::kOeSrc.s[p][n], me, t);
    out_req |= ro << out_off;
    oe_req |= uint64_t{re} << oe_off;
    out_off += mo;
    oe_off += me;
    x.out_req_fld[n] = static_cast<uint8_t>(ro);
    x.oe_req_fld[n] = static_cast<uint8_t>(re);
    const uint8_t cand = pin_out_candidates(p, n);
    if (p == kPortD) {
      portd_pin_out_cand[n] = cand;
    } else {
      x.out_cand[n] = cand;
      x.out_val_fld[n] = static_cast<uint8_t>(cand & ((1u << mo) - 1u));
      out_val |= uint32_t{x.out_val_fld[n]} << (out_off - mo);
    }
    const uint8_t out = pins::priority_select(ro, cand, mo);
    const uint8_t oe = pins::priority_select(re, x.oe_cand[n], me);
    const uint8_t inv = p == kPortF ? portf_inv_bit[n] & 1u : strap ? 0 : static_cast<uint8_t>(x.invert >> n & 1u);
    x.out_sel[n] = out;
    x.oe_sel[n] = oe;
    x.pad_en_a[n] = x.pad_en_b[n] = 1;
    pad_out |= static_cast<uint8_t>((out ^ inv) << n);
    pad_oe |= static_cast<uint8_t>(oe << n);
  }
  x.out_ovr_req = out_req;
  if (p != kPortD) x.out_ovr_val = out_val;
  x.oe_ovr_req = oe_req;
  x.pad_out = pad_out;
  x.pad_oe = pad_oe;
  ports_idle_mark &= static_cast<uint8_t>(~kPortsIdleFeedback);  // the feedback has work again
  ports_rest_forget();
  const uint64_t field = uint64_t{(1u << kPortWidth[p]) - 1u} << first;
  pin_pad_out_vec = (pin_pad_out_vec & ~field) | uint64_t{pad_out} << first;
  pin_pad_oe_vec = (pin_pad_oe_vec & ~field) | uint64_t{pad_oe} << first;
}

// Whether drive group g (0 port D, 1 port E, 2 ports A, B, C and F) has work: its registers,
// candidates or a chip-wide input changed since it last ran, or (group 2) port F's tie-off word
// moved. Takes the work.
bool Vsim_top::ports_drive_inputs_changed(unsigned g) {
  bool work = ports_drive_dirty >> g & 1u;
  ports_drive_dirty &= static_cast<uint8_t>(~(1u << g));
  if (g == 2) {
    work |= ports_flop_moves[kPortFAltMoves] != ports_flop_moves_seen[kPortFAltMoves];
    ports_flop_moves_seen[kPortFAltMoves] = ports_flop_moves[kPortFAltMoves];
  }
  if (work) ports_rest_forget();
  return work;
}

void Vsim_top::portd_drive_run(bool sources_taken) {
  ports_update_terms(sources_taken);
  if (ports_drive_inputs_changed(0)) ports_drive(kPortD);
}

// The terms' stand test comes before the late test's call: an idle program finds them standing here.
void Vsim_top::porte_drive_run() {
  if (!ports_terms_stand() && ports_late_terms_moved(false)) ports_update_terms();
  if (ports_drive_inputs_changed(1)) ports_drive(4);
}

// Drives of ports A, B, C and F, then the level feedback of all six ports: every pin whose output
// enable is 1 writes its driven value into its input register bit (not while the host holds every
// reset bit of sim_rst_status). Once it ran, the feedback is left out while the marker stands: only
// a drive (which clears it) or the host's write (which clears every marker) can move a driven pin's
// value or its input bit.
void Vsim_top::ports_drive_abcf_run() {
  ports_rest_forget();
  if (!ports_terms_stand() && ports_late_terms_moved(true)) ports_update_terms();
  if (ports_drive_inputs_changed(2)) {
    ports_drive(0);
    ports_drive(1);
    ports_drive(2);
    ports_drive(5);
  }
  if (sim_rst_status == kAllResetBits) return;
  if (m_activity.on && (ports_idle_mark & kPortsIdleFeedback)) return;
  for (unsigned p = 0; p < pins::kPorts; ++p) {
    const uint8_t oe = port[p].pad_oe;
    port[p].in_bits = static_cast<uint8_t>((port[p].in_bits & ~oe) | (port[p].pad_out & oe));
  }
  ports_idle_mark |= kPortsIdleFeedback;
}

// The pin logic's data equations in the settle evaluation (the clock nets follow in the first
// passes): invert bits and clear words, candidates, the pins' values and terms, the drive and the
// feedback, the wake bits.
void Vsim_top::ports_settle() {
  ports_invert_and_clears();
  ports_update_terms();
  portd_out_candidates();
  porta_oe_values();
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_sync_pins(p);
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_drive(p);
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_wake_term(p);
  ports_wake_vector();
}

}  // namespace kelto_a
