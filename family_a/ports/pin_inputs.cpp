// Port pin input paths, combinational: the pins' sense enables and gated sense clocks, the pin
// values after the invert, the sense events of the synchronous pins, the capture nets and
// asynchronous terms of pins 2 and 6, the wake terms, the sense-clear words and the reset of the
// pin synchronisers. Each port's share runs in the block of its clock nets; the settle evaluation
// calls the same functions.
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/ports/pin_layout.h"
#include "family_a/ports/pin_tables.h"

namespace kelto_a {

namespace {

using pins::kLayout;
using pins::kPortWidth;
constexpr unsigned kPortA = 0, kPortD = Vsim_top::kPortIndexD, kPortF = Vsim_top::kPortIndexF;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>(v >> b & 1u); }

// Whether the eight per-pin bytes are all 0 (one load).
bool all_zero(const uint8_t (&v)[8]) {
  uint64_t w;
  __builtin_memcpy(&w, v, sizeof w);
  return w == 0;
}

// 0x01 in the byte of each pin that port p has.
constexpr uint64_t pin_bytes(unsigned p) {
  uint64_t w = 0;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) w |= uint64_t{1} << (8 * n);
  return w;
}
constexpr uint64_t kPinBytes[pins::kPorts] = {pin_bytes(0), pin_bytes(1), pin_bytes(2),
                                              pin_bytes(3), pin_bytes(4), pin_bytes(5)};

// A writer of port p's pin nets that may store a 1 marks that they may have risen, for their edge
// tests (m_pinNetMoves, which the tests ask about rises alone), by kind: the sense clocks, or the
// other nets of pins 2 and 6. The test seam leaves the mark out. The sense clocks store a 1 only
// with the main clock high.
void mark_sense_nets(Vsim_top& m, unsigned p) {
  if (static_cast<uint8_t>(m.m_memoKeyDrop) != osc_seams::kPinNetWritesUnmarked)
    m.m_pinNetMoves |= Vsim_top::kPinSenseNow & (1u << p);
}
void mark_async_nets(Vsim_top& m, unsigned p) {
  if (static_cast<uint8_t>(m.m_memoKeyDrop) != osc_seams::kPinNetWritesUnmarked)
    m.m_pinNetMoves |= Vsim_top::kPinAsyncNow & (0x100u << p);
}

// Port P's sense clocks from a word whose byte n is pin n's clock: a run of pins whose clock nets
// lie together (the nets of pins 2 and 6's catchers stand between them) takes its bytes in one copy.
template <unsigned P, unsigned N = 0>
void sense_clock_nets_of(Vsim_top& m, uint64_t clocks) {
  if constexpr (N < kPortWidth[P]) {
    constexpr unsigned first = kLayout.port_first_bit[P];
    constexpr unsigned run = [] {
      unsigned r = 1;
      while (N + r < kPortWidth[P] && kLayout.pin[first + N + r].clk_net == kLayout.pin[first + N].clk_net + r) ++r;
      return r;
    }();
    const uint64_t bytes = clocks >> (8 * N);
    __builtin_memcpy(&m.clk_ports_pin[kLayout.pin[first + N].clk_net], &bytes, run);
    sense_clock_nets_of<P, N + run>(m, clocks);
  }
}

// Port P's sense clocks following the main clock while its registers and the request sources stand:
// each clock-enable latch takes the reset hold OR its enable while the clock is low, and each clock
// is the clock AND its latch. Every input of the port disabled (sense code 4, no reset hold): each
// latch holds 0 and each clock stays 0. Eight pins a word (byte n is pin n's), with the port's
// offsets known when compiling. It reads and writes only what the select in ports_sense_clocks
// names itself (the enables, the latches, the reset hold, the port's sense clocks). Every input off
// with every latch at 0 and no reset hold, the port's clocks are shut: only the select or a change of
// the request sources (the hold among them) can end that, and the follow stores kSenseShut as the
// clock it followed, so that the pass stops asking (Vsim_top::sense_clocks_due). The enables go
// first in that test: on a port with an input on it ends there. One function a port and clock
// value (Clk), so that neither is a branch of its own.
template <unsigned P>
bool sense_clocks_shut(const Vsim_top& m) {
  const Port& x = m.port[P];
  if (!all_zero(x.sense_en) || (m.sys_reset_hold & 1u)) return false;
  return all_zero(x.sense_clk_en) ||
         (static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kSenseShutWithoutLatches && m.m_activity.on);
}
template <unsigned P, uint8_t Clk>
[[gnu::noinline]] void sense_clocks_follow(Vsim_top& m) {
  if (sense_clocks_shut<P>(m)) {
    m.ports_sense_clk[P] = Vsim_top::kSenseShut;
    return;
  }
  Port& x = m.port[P];
  constexpr uint64_t pins_of_port = kPinBytes[P];
  uint64_t latch;
  __builtin_memcpy(&latch, x.sense_clk_en, sizeof latch);
  if constexpr (Clk != 0) {
    mark_sense_nets(m, P);
    sense_clock_nets_of<P>(m, latch & pins_of_port);
  } else {
    uint64_t en;
    __builtin_memcpy(&en, x.sense_en, sizeof en);
    latch = (latch & ~pins_of_port) | ((en | ((m.sys_reset_hold & 1u) ? pins_of_port : 0)) & pins_of_port);
    __builtin_memcpy(x.sense_clk_en, &latch, sizeof latch);
    sense_clock_nets_of<P>(m, 0);
  }
}
// In line: the pass's rows name the port, so the choice folds away and the follow is a direct jump.
inline void sense_clocks_follow_port(Vsim_top& m, unsigned p, uint8_t clk) {
  switch (p) {
    case 0: return clk ? sense_clocks_follow<0, 1>(m) : sense_clocks_follow<0, 0>(m);
    case 1: return clk ? sense_clocks_follow<1, 1>(m) : sense_clocks_follow<1, 0>(m);
    case 2: return clk ? sense_clocks_follow<2, 1>(m) : sense_clocks_follow<2, 0>(m);
    case 4: return clk ? sense_clocks_follow<4, 1>(m) : sense_clocks_follow<4, 0>(m);
    default: return clk ? sense_clocks_follow<5, 1>(m) : sense_clocks_follow<5, 0>(m);
  }
}

// Event of a synchronous pin by its sense code, from the synchronised level c and its previous
// value p (before the enable).
constexpr uint8_t sense_event(unsigned code, unsigned c, unsigned p) {
  switch (code) {
    case 1: return static_cast<uint8_t>((c ^ p) & 1u);
    case 2: return static_cast<uint8_t>(c & ~p & 1u);
    case 3: return static_cast<uint8_t>(~c & p & 1u);
    case 5: return static_cast<uint8_t>(~c & 1u);
    default: return 0;
  }
}

// The request field of pin n of port p from a table of sources and the sources' present values.
uint32_t request_field(const uint8_t* src, unsigned m, unsigned values) {
  uint32_t r = 0;
  for (unsigned j = 0; j < m; ++j) r |= (values >> src[j] & 1u) << j;
  return r;
}

}  // namespace

static_assert(Vsim_top::kPortsMinorUnmarkedSeam == osc_seams::kPortsMinorUnmarked &&
                  Vsim_top::kPortdCandOnDriveBitSeam == osc_seams::kPortdCandOnDriveBit &&
                  Vsim_top::kPortsRespUnmarkedSeam == osc_seams::kPortsRespUnmarked &&
                  Vsim_top::kPortsEventsBitUnwalkedSeam == osc_seams::kPortsEventsBitUnwalked,
              "the ports' seams are the seam list's");

uint32_t Vsim_top::pin_clears_rose_mark() const {
  return static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kPinClearsRoseUnmarked ? 0u : kPinClearsRose;
}

// Present values of the chip-wide request sources, bit s for source s (pins::Src).
unsigned Vsim_top::ports_request_sources() const {
  using namespace pins;
  const unsigned cfg = sys_cfg_pin_cfg & 3u;
  const unsigned c23 = (pin_oe_ovr_c23_a | twi0_pins_used_alt_q2) & 3u;
  return (sys_reset_hold & 1u) << kHold | bit(rst_status, 7) << kRst7 | bit(rst_status, 4) << kRst4 |
         (dbg_port_wire_e & 1u) << kPin0Hold | (reset_pin_a7 & 1u) << kTestStrap | (cfg == 1) << kPinCfg1 |
         (cfg == 2) << kPinCfg2 | (sys_cfg_reg5_b3 & 1u) << kCfg5b3 |
         (dbg_port_ext_reset_inhibit & 1u) << kDbgExtRst | (bod_reg4_b1 & 1u) << kBod4b1 |
         (bod_reg4_b2 & 1u) << kBod4b2 | (pin_oe_ovr_f01 & 3u) << kOvrF01a |
         (ocd_ext_break_pin_b & 1u) << kOvrF2Req | (ocd_ext_break_pin_a & 1u) << kOvrF6Req |
         (twi0_pins_used_q2 & 3u) << kOvrA23a | c23 << kOvrC23a | (pin_oe_ovr_f23 & 3u) << kOvrF23a |
         bit(pin_ovr_a7, 1) << kOvrA7Req;
}

// Sense enables and gated sense clocks of port p (not D): each pin's enable is the priority select
// of its requests over its input-configuration word; its clock-enable latch takes the reset hold
// OR the enable while the main clock is low; its clock is the main clock AND the latch. Port F also
// selects its invert bits here. While the port's registers and the request sources stand, only the
// clocks follow the main clock.
void Vsim_top::ports_sense_clocks(unsigned p) {
  const uint8_t clk = clk_main & 1u;
  if (!(ports_cfg_dirty >> p & 1u)) {
    if (clk == ports_sense_clk[p]) return;
    ports_sense_clk[p] = clk;
    // Tail calls: neither the follow nor the select saves registers on this path.
    return sense_clocks_follow_port(*this, p, clk);
  }
  return ports_sense_select(p, clk);
}

void Vsim_top::ports_sense_select(unsigned p, uint8_t clk) {
  Port& x = port[p];
  const unsigned first = kLayout.port_first_bit[p];
  ports_sense_clk[p] = clk;
  ports_cfg_dirty &= static_cast<uint8_t>(~(1u << p));
  if (clk) mark_sense_nets(*this, p);
  const unsigned src = static_cast<unsigned>(ports_src);  // the request sources
  const uint8_t h = sys_reset_hold & 1u;
  bool changed = false;
  uint32_t req = 0, inv_req = 0;
  unsigned off = 0, inv_off = 0;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) {
    const unsigned k = first + n, m = pins::kSenseWidths.w[p][n];
    const uint32_t r = request_field(pins::kSenseSrc.s[p][n], m, src);
    req |= r << off;
    off += m;
    x.sense_req_fld[n] = static_cast<uint8_t>(r);
    const uint8_t en = pins::priority_select(r, port_pin_in_cfg[k], m);
    changed |= x.sense_en[n] != en;
    x.sense_en[n] = en;
    if (!clk) x.sense_clk_en[n] = h | en;
    clk_ports_pin[kLayout.pin[k].clk_net] = clk & x.sense_clk_en[n];
    if (p == kPortF) {
      const unsigned mi = pins::kInvWidthsF[n];
      const uint32_t ri = request_field(pins::kInvSrcF[n], mi, src);
      inv_req |= ri << inv_off;
      inv_off += mi;
      portf_inv_req_fld[n] = static_cast<uint8_t>(ri);
      const uint8_t inv = pins::priority_select(ri, port_pin_invert_q[k], mi);
      changed |= portf_inv_bit[n] != inv;
      portf_inv_bit[n] = inv;
      portf_sense_sel_done[n] = portf_inv_sel_done[n] = 1;
    }
  }
  x.sense_ovr_req = req;
  if (p == kPortF) portf_inv_ovr_req = static_cast<uint16_t>(inv_req);
  if (changed) {
    ports_rest_forget();
    ports_pin_dirty[0] |= static_cast<uint8_t>(1u << p);
    ports_pin_dirty[1] |= static_cast<uint8_t>(1u << p);
    if (p == kPortF) ports_drive_dirty |= 4u;
  }
}

// The chip-wide request sources with rst_sys and the constant and debug values the holds drive: when
// they change, or while the reset hold is set
// (the capture clocks then follow the sense clocks), every share of the pin logic has work.
// The take is left out while the marker's sources bit stands: each writer of an input stores it
// through ports_source_store, which clears the bit on a change (scripts/family_a_pass_order.py names
// a writer that does not), the host's writes clear every marker, and the bit lives in the store with
// ports_src, so a restore takes both back. Not under the reset hold (each take there marks the pin
// logic's work), nor with the activity gates off (the checking mode's full evaluation takes it).
// The test of the bit stands in ports_update_sources (members.inc), which calls this where it fails.
void Vsim_top::ports_take_sources() {
  using namespace pins;
  ports_rest_forget();
  const uint8_t hold = sys_reset_hold & 1u;
  const uint64_t src = uint64_t{ports_request_sources()} | uint64_t{rst_sys & 1u} << kRstSys |
                       uint64_t{isynt_const5 & 0x1Fu} << kConst5 | uint64_t{dbg_pin_val_sel & 1u} << kDbgValSel |
                       uint64_t{dbg_bus_busy & 1u} << kDbgBusBusy | uint64_t{pin_hold_mode & 3u} << kHoldMode;
  ports_idle_mark |= kPortsIdleSources;
  if (src == ports_src && !hold) return;
  ports_src = src;
  ports_cfg_dirty = ports_pin_dirty[0] = ports_pin_dirty[1] = 0x3F;
  ports_drive_dirty = 7;
}

namespace {

// Port D's input enables formed again after a change of its registers or the request sources, with
// its pin clocks (out of line: the short form in portd_pin_clocks_run saves no registers for it).
[[gnu::noinline]] void portd_pin_enables(Vsim_top& m, uint8_t clk) {
  const uint8_t h = m.sys_reset_hold & 1u;
  const unsigned first = kLayout.port_first_bit[kPortD];
  m.ports_cfg_dirty &= static_cast<uint8_t>(~(1u << kPortD));
  uint8_t en = 0;
  for (unsigned n = 0; n < 8; ++n) {
    const uint8_t c = m.port_pin_in_cfg[first + n];
    en |= static_cast<uint8_t>((h ? c & 1u : c >> 1 & 1u) << n);
    m.clk_ports_pin[kLayout.pin[first + n].clk_net] = static_cast<uint8_t>(clk & (clk | (en >> n & 1u)));
  }
  if (en != m.portd_pin_evt_en) {
    m.ports_pin_dirty[1] |= static_cast<uint8_t>(1u << kPortD);
    m.ports_rest_forget();
  }
  m.portd_pin_evt_en = en;
}

}  // namespace

// Port D's pins: the input enables (1 under the reset hold, else 1 unless the sense code is 4) and
// the pin clocks, which equal the main clock.
// The pass calls this where the clock moved or the registers or sources changed (the test stands
// inline in portd_pin_clocks).
void Vsim_top::portd_pin_clocks_run() {
  const uint8_t clk = clk_main & 1u;
  ports_sense_clk[kPortD] = clk;
  const unsigned first = kLayout.port_first_bit[kPortD];
  if (clk) mark_sense_nets(*this, kPortD);
  // Each clock is the main clock whatever its enable; while the registers and the request sources
  // stand, the enables are the ones the last run stored. Only while m_activity.on: the checking
  // mode's full evaluation forms the enables on every move of the clock (the seam takes the short
  // form on stale enables too); the enables' work stands out of line.
  if (m_activity.on && (!(ports_cfg_dirty >> kPortD & 1u) ||
                        static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kPortdClocksOnStaleEnables)) {
    for (unsigned n = 0; n < 8; ++n) clk_ports_pin[kLayout.pin[first + n].clk_net] = clk;
    return;
  }
  portd_pin_enables(*this, clk);
}

namespace {

// The invert bits, the test strap and the clear words formed anew (out of line: the key's test
// before it saves no registers for it).
[[gnu::noinline]] void invert_and_clears_run(Vsim_top& m, uint32_t key) {
  m.ports_rest_forget();
  m.ports_clear_key = key;
  m.ports_clear_dirty = 0;
  m.ports_pin_dirty[0] = m.ports_pin_dirty[1] = 0x3F;
  m.ports_source_store(m.reset_pin_a7, (m.sys_reset_hold & 1u) & (m.sim_wide_41 >> 7 & 1u));
  const uint8_t strap = m.reset_pin_a7;
  for (unsigned k = 0; k < kLayout.port_first_bit[kPortF]; ++k)
    m.port_pin_invert_eff[k] = strap ? 0 : static_cast<uint8_t>(m.port_pin_invert_q[k] >> 1 & 1u);
  const uint8_t r = static_cast<uint8_t>((m.rst_sys & 1u) << 1);
  for (unsigned p = 0; p < pins::kPorts; ++p) {
    const uint8_t f = m.port[p].flag_bits;
    const uint8_t c2 = static_cast<uint8_t>(r | bit(f, 2)), c6 = static_cast<uint8_t>(r | bit(f, 6));
    if (p == kPortD) {
      m.port_sense_clr_a = c2;
      m.port_sense_clr_b = c6;
    } else {
      m.port[p].sense_clr2 = c2;
      m.port[p].sense_clr6 = kPortWidth[p] > 6 ? c6 : 0;
    }
  }
}

}  // namespace

// Effective invert bits of ports A to E (off while pin A7 is sampled high under the reset hold), the
// test strap, and the sense-clear words of pins 2 and 6: {rst_sys, the pin's flag}. Formed again only
// where the key (the reset hold, rst_sys, pin A7's level) moved or the registers marked a change.
void Vsim_top::ports_invert_and_clears_run() {
  ports_update_sources();
  const uint32_t key = (sys_reset_hold & 1u) | (rst_sys & 1u) << 1 | static_cast<uint32_t>(sim_wide_41 >> 7 & 1u) << 2 | 1u << 3;
  if (key == ports_clear_key && !ports_clear_dirty) return;
  invert_and_clears_run(*this, key);
}

// Value of pin k: its level XOR its invert bit (port F: its selected invert bit).
uint8_t Vsim_top::pin_value(unsigned k) const {
  const pins::Pin& q = kLayout.pin[k];
  const uint8_t inv = q.port == kPortF ? portf_inv_bit[q.pin] : port_pin_invert_eff[k];
  return static_cast<uint8_t>(((sim_wide_41 >> k) & 1u) ^ (inv & 1u));
}

// The synchronous pins of port p: values, sense events and wake terms into the port's words; the
// event bits of pins 2 and 6 are their request synchronisers' second flops.
void Vsim_top::ports_sync_pins(unsigned p) {
  Port& x = port[p];
  const unsigned first = kLayout.port_first_bit[p];
  uint8_t vals = x.val_vec, events = x.event_bits, wake = x.async_sense;
  for (unsigned n = 0; n < kPortWidth[p]; ++n) {
    const unsigned k = first + n;
    if (pins::has_async(n)) {
      const uint8_t mask = static_cast<uint8_t>(1u << n);
      events = static_cast<uint8_t>((events & ~mask) | (pin_req_sync2[kLayout.pin[k].async_slot] & 1u) << n);
      continue;
    }
    const uint8_t v = pin_value(k), c = pin_sync2[k], prev = pin_prev[k];
    pin_level[k] = v;
    const unsigned code = x.pin_sense >> 3 * n & 7u;
    const uint8_t en = p == kPortD ? bit(portd_pin_evt_en, n) : x.sense_en[n];
    const uint8_t e = sense_event(code, c, prev) & en;
    const uint8_t w = static_cast<uint8_t>(((v ^ 1u) & port_pin_sense_low[k]) | ((v ^ c) & port_pin_sense_chg[k]));
    const uint8_t mask = static_cast<uint8_t>(1u << n);
    vals = static_cast<uint8_t>((vals & ~mask) | v << n);
    events = static_cast<uint8_t>((events & ~mask) | e << n);
    wake = static_cast<uint8_t>((wake & ~mask) | w << n);
  }
  x.val_vec = vals;
  x.event_bits = events;
  x.async_sense = wake;
  const uint64_t field = uint64_t{(1u << kPortWidth[p]) - 1u} << first;
  port_pin_in_vec = (port_pin_in_vec & ~field) | uint64_t{vals} << first;
}

// Pin 2 or 6 (at vector bit k) of a port A to E: its value, and its request-clear and rise/fall
// capture clocks (under the reset hold: no request clear, both clocks the pin's sense clock).
void Vsim_top::ports_async_clocks(unsigned k) {
  const pins::Pin& q = kLayout.pin[k];
  const uint8_t v = pin_value(k), h = sys_reset_hold & 1u;
  pin_level[k] = v;
  Port& x = port[q.port];
  x.val_vec = static_cast<uint8_t>((x.val_vec & ~(1u << q.pin)) | v << q.pin);
  mark_async_nets(*this, q.port);
  uint8_t* nets = clk_ports_pin + q.async_net;
  const uint8_t sense_clk = clk_ports_pin[q.clk_net];
  nets[pins::kReqClr] = (pins::async_clear(*this, q) != 0) & (h ^ 1u);
  nets[pins::kRiseClk] = h ? sense_clk : v;
  nets[pins::kFallClk] = h ? sense_clk : static_cast<uint8_t>(v ^ 1u);
}

// Port F pin 2 or 6: the same nets, which follow rst_sys under the reset hold.
void Vsim_top::portf_async_clocks(unsigned k) {
  const pins::Pin& q = kLayout.pin[k];
  const uint8_t v = pin_value(k), h = sys_reset_hold & 1u, rst = rst_sys & 1u;
  pin_level[k] = v;
  Port& x = port[kPortF];
  x.val_vec = static_cast<uint8_t>((x.val_vec & ~(1u << q.pin)) | v << q.pin);
  mark_async_nets(*this, q.port);
  uint8_t* nets = clk_ports_pin + q.async_net;
  nets[pins::kReqClr] = h ? rst : static_cast<uint8_t>(pins::async_clear(*this, q) != 0);
  nets[pins::kRiseClk] = h ? rst : v;
  nets[pins::kFallClk] = h ? rst : static_cast<uint8_t>(v ^ 1u);
}

// Pin 2 or 6 at vector bit k: the rise and fall clears of its catchers (held while the pin's code
// does not catch that edge or while its clear word is set; rst_sys under the reset hold), its
// asynchronous term {caught edge, low level} and its wake bit. Port A's low-level term reads the
// pin's synchronised level, the other ports' its value.
void Vsim_top::ports_async_terms(unsigned k) {
  const pins::Pin& q = kLayout.pin[k];
  const unsigned s = q.async_slot;
  const uint8_t a = port_pin_sense_nrise[s], b = port_pin_sense_nfall[s], c = port_pin_sense_low[k],
                d = port_pin_sense_nchg[s];
  const uint8_t h = sys_reset_hold & 1u, qq = pins::async_clear(*this, q) != 0;
  mark_async_nets(*this, q.port);
  uint8_t* nets = clk_ports_pin + q.async_net;
  nets[pins::kRiseClr] = h ? rst_sys & 1u : static_cast<uint8_t>((d & a & (c ^ 1u)) | qq);
  nets[pins::kFallClr] = h ? rst_sys & 1u : static_cast<uint8_t>((d & b & (c ^ 1u)) | qq);
  const uint8_t level = q.port == kPortA ? pin_sync2[k] : pin_level[k];
  const uint8_t term = static_cast<uint8_t>((pin_rise_seen[s] | pin_fall_seen[s]) << 1 | (c & (level ^ 1u)));
  if (q.port == kPortD) {
    (q.pin == 2 ? portd_p2_evt_src : portd_p6_evt_src) = term;
  } else {
    Port& x = port[q.port];
    (q.pin == 2 ? x.pin2_async : x.pin6_async) = term;
  }
  Port& x = port[q.port];
  x.async_sense = static_cast<uint8_t>((x.async_sense & ~(1u << q.pin)) | uint32_t{term != 0} << q.pin);
}

// Wake term of port p: its requests or any wake term, into irq_wake_extra.
void Vsim_top::ports_wake_term(unsigned p) {
  ports_rest_forget();
  const uint8_t any = (port[p].req_bits | port[p].async_sense) != 0;
  irq_wake_extra = static_cast<uint8_t>((irq_wake_extra & ~(1u << p)) | any << p);
}

// Whether share `which` (0 the capture clocks, 1 the pin values and terms) of port p has work: its
// registers or pin flops or a chip-wide input changed since it last ran. Takes the work. Where there
// is none, the mark is already clear and nothing is stored (most passes: a test and no store).
bool Vsim_top::ports_pin_work(unsigned which, unsigned p) {
  if (!(ports_pin_dirty[which] >> p & 1u)) return false;
  ports_pin_dirty[which] &= static_cast<uint8_t>(~(1u << p));
  ports_rest_forget();
  return true;
}

// Whether port p's pin values and terms have work: share 1's mark (ports_pin_work), or its pin
// stages or edge catchers changed a flop since the values last took their count. Takes both. Where
// neither moved (ports_input_stands), both already hold what a take would store.
bool Vsim_top::ports_input_work(unsigned p) {
  if (ports_input_stands(p)) return false;
  ports_flop_moves_seen[p] = ports_flop_moves[p];
  ports_pin_dirty[1] &= static_cast<uint8_t>(~(1u << p));
  ports_rest_forget();
  return true;
}

// Port A's pins (the synchronous ones, then the catcher clears and terms of pins 2 and 6); ports
// B, C and E; port D; port F with the reset of the pin synchronisers. Each member asks first whether
// any of its ports has work (the marks and flop counts that ports_pin_work and ports_input_work
// take), with the work out of line: most passes find none, and the test saves no registers for it.
namespace {

// Port p's pin values and terms where they have work (p not F).
[[gnu::noinline]] void port_inputs_take(Vsim_top& m, unsigned p) {
  if (!m.ports_input_work(p)) return;
  m.ports_rest_forget();
  const unsigned first = kLayout.port_first_bit[p];
  m.ports_sync_pins(p);
  m.ports_async_terms(first + 2);
  if (kPortWidth[p] > 6) m.ports_async_terms(first + 6);
  m.ports_wake_term(p);
  const uint64_t field = uint64_t{(1u << kPortWidth[p]) - 1u} << first;
  m.port_pin_in_vec = (m.port_pin_in_vec & ~field) | uint64_t{m.port[p].val_vec} << first;
}

// The capture clocks of port p's pins 2 and 6 (port F's through its own form) where they have work.
[[gnu::noinline]] void port_async_clocks_take(Vsim_top& m, unsigned p) {
  if (!m.ports_pin_work(0, p)) return;
  m.ports_rest_forget();
  const unsigned first = kLayout.port_first_bit[p];
  if (p == kPortF) {
    m.portf_async_clocks(first + 2);
    m.portf_async_clocks(first + 6);
    return;
  }
  m.ports_async_clocks(first + 2);
  if (kPortWidth[p] > 6) m.ports_async_clocks(first + 6);
}

// Whether port p's capture clocks have work (ports_pin_work would answer true).
bool async_clocks_due(const Vsim_top& m, unsigned p) { return m.ports_pin_dirty[0] >> p & 1u; }

}  // namespace

void Vsim_top::porta_pin_inputs_run() { port_inputs_take(*this, kPortA); }

// The three ports' capture clocks, where the inline test (their marks of share 0 as one byte) found one
// set.
void Vsim_top::portbce_async_clocks_run() {
  for (unsigned p : {1u, 2u, 4u})
    if (async_clocks_due(*this, p)) port_async_clocks_take(*this, p);
}

// Ports B, C and E, then port F's capture clocks. The three ports' stand tests (ports_input_stands)
// are asked together first: their flop counts against the seen copies and their marks of share 1 as
// one OR, which most passes find 0.
void Vsim_top::portbce_pin_inputs_run() {
  constexpr unsigned b = 1, c = 2, e = 4;
  const unsigned moved = static_cast<unsigned>(ports_flop_moves[b] ^ ports_flop_moves_seen[b]) |
                         static_cast<unsigned>(ports_flop_moves[c] ^ ports_flop_moves_seen[c]) |
                         static_cast<unsigned>(ports_flop_moves[e] ^ ports_flop_moves_seen[e]) |
                         (ports_pin_dirty[1] & kPortsBceMask);
  if (moved != 0) {
    for (unsigned p : {b, c, e})
      if (!ports_input_stands(p)) port_inputs_take(*this, p);
  }
  if (async_clocks_due(*this, kPortF)) port_async_clocks_take(*this, kPortF);
}

void Vsim_top::portd_async_clocks_run() { port_async_clocks_take(*this, kPortD); }

void Vsim_top::portd_pin_inputs_run() { port_inputs_take(*this, kPortD); }

// The pass calls this after the synchronisers' clear, where the pins may have work (the test stands
// inline in portf_pin_inputs).
void Vsim_top::portf_pin_inputs_run() {
  if (!ports_input_work(kPortF)) return;
  ports_rest_forget();
  const unsigned first = kLayout.port_first_bit[kPortF];
  ports_sync_pins(kPortF);
  ports_async_terms(first + 2);
  ports_async_terms(first + 6);
  // Pins 2 and 6 add nothing to the port's wake terms.
  port[kPortF].async_sense &= static_cast<uint8_t>(~0x44u);
  ports_wake_term(kPortF);
  const uint64_t field = uint64_t{0x7F} << first;
  port_pin_in_vec = (port_pin_in_vec & ~field) | uint64_t{port[kPortF].val_vec} << first;
}

namespace {

// The ports' bits of the interrupt wake vector for each value of their six wake terms: port p's at
// its request's position, port F's at 28; bit 29 is the ports' too and stays 0.
constexpr unsigned kWakeBits[pins::kPorts] = {5, 33, 23, 19, 34, 28};
struct WakeBits {
  uint64_t of_terms[1u << pins::kPorts];
  uint64_t mask;
};
constexpr WakeBits wake_bits() {
  WakeBits w{};
  for (unsigned t = 0; t < (1u << pins::kPorts); ++t)
    for (unsigned p = 0; p < pins::kPorts; ++p)
      if (t >> p & 1u) w.of_terms[t] |= uint64_t{1} << kWakeBits[p];
  w.mask = w.of_terms[(1u << pins::kPorts) - 1] | uint64_t{1} << 29;
  return w;
}
constexpr WakeBits kWake = wake_bits();

}  // namespace

// The ports' bits of the interrupt wake vector: each port's wake term at its request's position.
void Vsim_top::ports_wake_vector_run() {
  irq_wake_vec = (irq_wake_vec & ~kWake.mask) | kWake.of_terms[irq_wake_extra & ((1u << pins::kPorts) - 1)];
}

}  // namespace kelto_a
