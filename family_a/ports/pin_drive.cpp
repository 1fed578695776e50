// Port pin drive, combinational: per pin the output value and the output enable, each the priority
// select of the pin's override requests over its candidates (the override values, with the output
// register bit or the direction bit on top), the value through the pin's invert bit; the 41-pin pad
// vectors; and the feedback of every driven pin's level into its port's input register. Peripheral
// overrides request nothing yet; the reset and debug holds do.
#include "family_a/model/Vsim_top.h"
#include "family_a/ports/pin_layout.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {

namespace {

using pins::kLayout;
using pins::kPortWidth;
constexpr unsigned kPortA = 0, kPortD = 3, kPortF = 5;
constexpr uint16_t kAllResetBits = 0xFFF;

uint32_t request_field(const uint8_t* src, unsigned m, unsigned values) {
  uint32_t r = 0;
  for (unsigned j = 0; j < m; ++j) r |= (values >> src[j] & 1u) << j;
  return r;
}

}  // namespace

// Port F's tie-off word of its output-enable candidates and its seven fields, from the debug port's
// three terms.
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
  ports_drive_dirty |= 4u;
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
// each pin's field.
void Vsim_top::porta_oe_values() {
  const uint8_t hold_val = static_cast<uint8_t>((pin_hold_mode & 3u) == 3 && !(reset_pin_a7 & 1u));
  if (hold_val == pin_hold_oe_val && !(ports_drive_dirty & 4u)) return;
  pin_hold_oe_val = hold_val;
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
  const uint8_t out = port[kPortD].out_bits, lo = wave_timer_out_value_lo, hi = wave_timer_out_value_hi;
  const uint8_t ev = static_cast<uint8_t>(event_sys_user_in >> 12 & 1u), c5 = isynt_const5 & 1u;
  auto o = [out](unsigned n) { return static_cast<uint8_t>(out >> n & 1u); };
  uint8_t c[8];
  c[0] = static_cast<uint8_t>((lo & 1u) | o(0) << 1);
  c[1] = static_cast<uint8_t>((lo >> 1 & 1u) | o(1) << 1);
  c[2] = static_cast<uint8_t>((lo >> 2 & 1u) | ev << 1 | o(2) << 2);
  c[3] = static_cast<uint8_t>((hi & 1u) << 1 | o(3) << 2);
  c[4] = static_cast<uint8_t>((hi >> 1 & 1u) | o(4) << 1);
  c[5] = static_cast<uint8_t>((hi >> 2 & 1u) | o(5) << 1);
  c[6] = static_cast<uint8_t>((sim_reset_req >> 1 & 1u) << 1 | (bod_clk_in & 1u) << 2 | o(6) << 3);
  c[7] = static_cast<uint8_t>(c5 | ev << 1 | o(7) << 2);
  if (__builtin_memcmp(c, portd_pin_out_cand, sizeof c) == 0) return;
  __builtin_memcpy(portd_pin_out_cand, c, sizeof c);
  ports_drive_dirty |= 1u;
}

// The output-value candidates of pin n of port p other than port D: the override values of the
// holds (the peripheral overrides' values are 0 until they exist) below the output register bit.
uint8_t Vsim_top::pin_out_candidates(unsigned p, unsigned n) const {
  const unsigned m = pins::kOutWidths.w[p][n];
  const uint8_t out = static_cast<uint8_t>(port[p].out_bits >> n & 1u);
  uint8_t v = 0;
  if (p == kPortA && n >= 4 && n <= 6) v = static_cast<uint8_t>(isynt_const5 >> (n - 2) & 1u);
  if (p == kPortF && n == 1) v = static_cast<uint8_t>(isynt_const5 >> 1 & 1u);
  if (p == kPortF && n == 6) v = static_cast<uint8_t>((dbg_pin_val_sel & 1u) & ~dbg_bus_busy & 1u);
  return static_cast<uint8_t>(v | out << m);
}

// Drive of port p: the request vectors, each pin's selected value and enable, the port's pad bytes
// and its bits of the 41-pin pad vectors.
void Vsim_top::ports_drive(unsigned p) {
  const unsigned src = ports_src;
  const uint8_t strap = reset_pin_a7 & 1u;
  Port& x = port[p];
  const unsigned first = kLayout.port_first_bit[p];
  uint64_t oe_req = 0;
  uint32_t out_req = 0;
  unsigned oe_off = 0, out_off = 0;
  uint8_t pad_out = 0, pad_oe = 0;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) {
    const unsigned mo = pins::kOutWidths.w[p][n], me = pins::kOeWidths.w[p][n];
    const uint32_t ro = request_field(pins::kOutSrc.s[p][n], mo, src);
    const uint32_t re = request_field(pins::kOeSrc.s[p][n], me, src);
    out_req |= ro << out_off;
    oe_req |= uint64_t{re} << oe_off;
    out_off += mo;
    oe_off += me;
    x.out_req_fld[n] = static_cast<uint8_t>(ro);
    x.oe_req_fld[n] = static_cast<uint8_t>(re);
    const uint8_t cand = p == kPortD ? portd_pin_out_cand[n] : pin_out_candidates(p, n);
    if (p != kPortD) x.out_cand[n] = cand;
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
  x.oe_ovr_req = oe_req;
  x.pad_out = pad_out;
  x.pad_oe = pad_oe;
  const uint64_t field = uint64_t{(1u << kPortWidth[p]) - 1u} << first;
  pin_pad_out_vec = (pin_pad_out_vec & ~field) | uint64_t{pad_out} << first;
  pin_pad_oe_vec = (pin_pad_oe_vec & ~field) | uint64_t{pad_oe} << first;
}

// Whether drive group g (0 port D, 1 port E, 2 ports A, B, C and F) has work: its registers,
// candidates or a chip-wide input changed since it last ran. Takes the work.
bool Vsim_top::ports_drive_inputs_changed(unsigned g) {
  const bool work = ports_drive_dirty >> g & 1u;
  ports_drive_dirty &= static_cast<uint8_t>(~(1u << g));
  return work;
}

void Vsim_top::portd_drive() {
  if (ports_drive_inputs_changed(0)) ports_drive(kPortD);
}

void Vsim_top::porte_drive() {
  if (ports_drive_inputs_changed(1)) ports_drive(4);
}

// Drives of ports A, B, C and F, then the level feedback of all six ports: every pin whose output
// enable is 1 writes its driven value into its input register bit (not while the host holds every
// reset bit of sim_rst_status).
void Vsim_top::ports_drive_abcf() {
  if (ports_drive_inputs_changed(2)) {
    ports_drive(0);
    ports_drive(1);
    ports_drive(2);
    ports_drive(5);
  }
  if (sim_rst_status == kAllResetBits) return;
  for (unsigned p = 0; p < pins::kPorts; ++p) {
    const uint8_t oe = port[p].pad_oe;
    port[p].in_bits = static_cast<uint8_t>((port[p].in_bits & ~oe) | (port[p].pad_out & oe));
  }
}

// The pin logic's data equations in the settle evaluation (the clock nets follow in the first
// passes): invert bits and clear words, candidates, the pins' values and terms, the drive and the
// feedback, the wake bits.
void Vsim_top::ports_settle() {
  ports_invert_and_clears();
  portd_out_candidates();
  porta_oe_values();
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_sync_pins(p);
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_drive(p);
  for (unsigned p = 0; p < pins::kPorts; ++p) ports_wake_term(p);
  ports_wake_vector();
}

}  // namespace kelto_a
