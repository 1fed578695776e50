// Two-wire interfaces: the module clock's block (register writes, line pipeline, bit-rate generator,
// bit-level sequencer, controller state and its decode), the rows of the evaluation pass (interrupt
// flag and sequencer decode, clock hold, address comparator, the power-down address receiver that
// runs from the pins alone) and the nets of every pass (reset, pin latches, data level, the
// controller's next state, the flag set). A function with an I2c& serves every interface.
#include <cstring>

#include "family_b/model/Vsim_top.h"
#include "family_b/twi/twi_bus.h"
#include "family_b/twi/twi_nets.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {

namespace {

constexpr unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

// Control byte bits as written.
constexpr unsigned kIntEn = 0, kEnable = 2, kCollision = 3, kStop = 4, kStart = 5, kAckEn = 6;

using twis::kBase;

// The controller's power-down state.
constexpr unsigned kPowerDown = 69;

// Released by the software (flag cleared): with neither request to x, a repeated START (14) or a
// STOP (15).
constexpr unsigned released(bool q, bool sta, bool sto, unsigned s, unsigned x) {
  if (!q) return s;
  if (sto) return 15;
  return sta ? 14 : x;
}
// After an acknowledge bit: acknowledged to x, not to y, once the flag is cleared.
constexpr unsigned by_ack(bool q, bool sda, unsigned s, unsigned x, unsigned y) { return q ? (sda ? y : x) : s; }
// An address byte received: not ours (or not acknowledged), own address, general call.
constexpr unsigned addressed(bool am, bool ea, bool gc, unsigned none, unsigned own, unsigned general) {
  if (!(am && ea)) return none;
  return gc ? general : own;
}

struct DecodeTables {
  const lut8<1024>*status, *shift, *freeze, *ignore, *count_rst, *int_set, *sto_rst, *bus_free, *listen, *pd,
      *talk, *owner, *arb_lost, *scl_rst;
  const lut8<16>* count_next;
  const lut8<128>*pd_state, *pd_init_bar, *pd_shift_en, *pd_start_reset, *pd_sda_out, *pd_int_set;
};

#define KB_T(g, i, name) &__Vtable##g##_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c##i##__DOT__##name
const DecodeTables kTables[2] = {
    {KB_T(27, 0, ctrl__DOT__status_code_out), KB_T(27, 0, enable_shift_data), KB_T(27, 0, freeze_sck),
     KB_T(27, 0, ignore_i2sta), KB_T(27, 0, bit_count_rst), KB_T(27, 0, i2int_set_normal), KB_T(27, 0, i2sto_rst),
     KB_T(27, 0, bus_free), KB_T(27, 0, listen_sda), KB_T(27, 0, pd), KB_T(27, 0, talk_sda), KB_T(27, 0, bus_owner),
     KB_T(27, 0, arbitration_lost), KB_T(27, 0, scl_rst), KB_T(25, 0, pwrdwn__DOT__count_pd_new),
     KB_T(26, 0, pwrdwn__DOT__ctrl_pd__DOT__new_state), KB_T(26, 0, pwrdwn__DOT__init_counter_pd_bar),
     KB_T(26, 0, pwrdwn__DOT__shift_en_pd), KB_T(26, 0, pwrdwn__DOT__start_reset_tmp), KB_T(26, 0, sda_out_pd),
     KB_T(26, 0, i2int_set_pd)},
    {KB_T(30, 1, ctrl__DOT__status_code_out), KB_T(30, 1, enable_shift_data), KB_T(30, 1, freeze_sck),
     KB_T(30, 1, ignore_i2sta), KB_T(30, 1, bit_count_rst), KB_T(30, 1, i2int_set_normal), KB_T(30, 1, i2sto_rst),
     KB_T(30, 1, bus_free), KB_T(30, 1, listen_sda), KB_T(30, 1, pd), KB_T(30, 1, talk_sda), KB_T(30, 1, bus_owner),
     KB_T(30, 1, arbitration_lost), KB_T(30, 1, scl_rst), KB_T(28, 1, pwrdwn__DOT__count_pd_new),
     KB_T(29, 1, pwrdwn__DOT__ctrl_pd__DOT__new_state), KB_T(29, 1, pwrdwn__DOT__init_counter_pd_bar),
     KB_T(29, 1, pwrdwn__DOT__shift_en_pd), KB_T(29, 1, pwrdwn__DOT__start_reset_tmp), KB_T(29, 1, sda_out_pd),
     KB_T(29, 1, i2int_set_pd)},
};
#undef KB_T

// No reset, no write to the interface's registers and no sleep start in this edge.
bool edge_quiet(const Vsim_top& m, unsigned k) {
  const unsigned base = kBase[k];
  const bool access = m.watch_io_k1 && m.io_addr >= base && m.io_addr <= base + twis::kLastRegister;
  return !m.sys_reset && !access && !m.twi_sleep_start;
}

// Resting, only the bus, the pins and a debugger's enable move an interface (the other inputs of
// the edge are nets of a disabled interface, constant). Small, so that the pass takes it in line and
// calls the edge only for an interface that works.
bool stays_at_rest(const Vsim_top& m, const I2c& t, unsigned k) {
  return t.rest && edge_quiet(m, k) && !bit(t.ctrl, kEnable) && t.scl_s == t.scl_sync && t.sda_s == t.sda_sync;
}

// The checking mode works what rest leaves out anyway, and counts it with the activity gates: the
// work must have left the store as it found it.
void rest_check_begin(Vsim_top& m) {
  m.m_repeatCheck->gate_before.assign(m.storeBytes(), m.storeBytes() + m.storeSize());
}
void rest_check_end(Vsim_top& m, const char* what) {
  Vsim_top::RepeatCheck& c = *m.m_repeatCheck;
  ++c.gates_settled;
  if (std::memcmp(m.storeBytes(), c.gate_before.data(), m.storeSize()) != 0) {
    ++c.gates_wrong;
    if (c.on_wrong != nullptr) c.on_wrong(what);
  }
}

}  // namespace

// ---- Next state of the bit-level sequencer, from the pre-edge values ------------------------------
unsigned twi_sequencer_next(const I2c& o, bool off) {
  if (off) return 0;
  if (o.arbitration_lost) return 1;
  const bool scl = o.scl, tick = o.brg_tick, expired = o.brg_expired;
  const bool sta = bit(o.ctrl, kStart), sto = bit(o.ctrl, kStop);
  switch (o.seq_state) {
    case 0: return 1;
    case 1: return o.bus_free && sta ? 2 : 1;
    case 2: return tick && o.bus_free ? 3 : 2;
    case 3: return 4;
    case 4: return scl ? (tick ? 6 : 4) : 5;
    case 5:
      if (!expired) return 5;
      if (!o.bus_owner) return 1;
      if (sto) return 9;
      if (o.ignore_i2sta && !o.freeze_sck) return 7;
      if (sta && !o.ignore_i2sta) return 12;
      return 5;
    case 6: return 16;
    case 7: case 18: return 17;
    case 8:
      if (scl && !expired) return o.bus_owner ? 8 : 1;
      return 6;
    case 9: return scl ? 10 : 9;
    case 10: return scl ? (tick ? 14 : 10) : 1;
    case 11: return tick ? (sta ? 2 : 1) : 11;
    case 12: return scl ? 13 : 12;
    case 13:
      if (tick && scl && !o.start_det) return 3;
      if (o.start_det && scl && !tick) return 15;
      return scl ? 13 : 1;
    case 14: return 11;
    case 15: return 1;
    case 16: return 5;
    case 17: return scl ? 8 : 17;
    default: return 0;
  }
}

// ---- The controller's next state (every pass, from the registered values) --------------------------
// STOP is the line pipeline's: SDA low with SCL high two samples back, high with SCL high one back
// and now, so a data bit held high for many module clocks is no STOP. A sleep that stops the I/O
// clock (not idle) sends every state to the power-down state.
unsigned Vsim_top::twi_state_next(unsigned k) const {
  const I2c& t = i2c[k];
  if (twi_sleep_start) return kPowerDown;
  const bool stop = t.sda0_scl1_qq && t.sda1_scl1_q && t.sda1_scl1;
  const bool start = t.start_det, ss = start || stop, low = !t.scl;
  const unsigned bc = t.bit_count;
  const bool b8 = bit(bc, 3) && low, b1 = bit(bc, 0) && low;
  const bool q = t.ctrl_b7_inv, sta = bit(t.ctrl, kStart), sto = bit(t.ctrl, kStop), ea = bit(t.ctrl, kAckEn);
  const bool am = t.addr_match, gc = t.gc_match, mis = t.sda_mismatch, sda = t.sda_sample;
  const bool d0 = t.data & 1u;
  const unsigned s = t.ctrl_state;
  switch (s) {
    case 0: return 1;
    case 1: return sta && !start ? 2 : start ? 4 : s;
    case 2: return start ? 3 : s;
    case 3: return low ? 5 : s;
    case 4:
      if (ss && bc != 0) return 66;
      if ((bc == 0 && stop) || (t.scl && sto && t.sda_sync)) return 20;
      if (!t.scl_rise && b8) return addressed(am, ea, gc, 29, 30, 31);
      return s;
    case 5: return 6;
    case 6: return q ? 72 : s;
    case 72: return t.brg_expired ? 7 : s;
    case 7: return ss ? 66 : (mis && low) ? 9 : b8 ? 8 : s;
    case 8: return ss ? 66 : b1 ? 10 : s;
    case 9: return ss ? 66 : b8 ? addressed(am, ea, gc, 49, 50, 56) : s;
    case 10: return d0 ? (sda ? 59 : 12) : 11;
    case 11: case 24: return released(q, sta, sto, s, 16);
    case 12: case 28: return released(q, sta, sto, s, 13);
    case 13: return ss ? 66 : b8 ? 25 : s;
    case 14: return start ? 17 : s;
    case 15: return stop ? 20 : start ? 17 : s;
    case 16: return ss ? 66 : (mis && low) ? 22 : b8 ? 21 : s;
    case 17: return t.st15_seen ? 4 : low ? 18 : s;
    case 18: return 19;
    case 19: return q ? 7 : s;
    case 20: return q ? 1 : s;
    case 21: return ss ? 66 : b1 ? 23 : s;
    case 22: return ss ? 66 : b8 ? 49 : s;
    case 23: return 24;
    case 25: return (b1 && mis) ? 26 : b1 ? 27 : s;
    case 26: return 51;
    case 27: return 28;
    case 29: return b1 ? 32 : s;
    case 30: return b1 ? 33 : s;
    case 31: return b1 ? 34 : s;
    case 32: return start ? 4 : stop ? 20 : s;
    case 33: return d0 ? 40 : 39;
    case 34: return 35;
    case 35: return q ? 36 : s;
    case 36: case 41:
      if (ss && bc != 1) return 66;
      if (stop && bc == 1) return 62;
      if (start && bc == 1) return 68;
      if (low && bc == 8 && (s == 36 || !t.scl_rise)) return s == 36 ? 38 : 43;
      return s;
    case 37: return by_ack(q, sda, s, 36, 32);
    case 38: return ss ? 66 : b1 ? 55 : s;
    case 39: return q ? 41 : s;
    case 40: return q ? 42 : s;
    case 42: return ss ? 66 : b8 ? 44 : s;
    case 43: return ss ? 66 : b1 ? 46 : s;
    case 44: return ss ? 66 : (b1 && ea) ? 45 : b1 ? 60 : s;
    case 45: return 48;
    case 46: return 47;
    case 47: return by_ack(q, sda, s, 41, 32);
    case 48: return by_ack(q, sda, s, 70, 71);
    case 49: return ss ? 66 : b1 ? 26 : s;
    case 50: return ss ? 66 : b1 ? 52 : s;
    case 51: return q ? 32 : s;
    case 52: return d0 ? 53 : 54;
    case 53: return q ? 42 : s;
    case 54: return q ? 41 : s;
    case 55: return 37;
    case 56: return ss ? 66 : b1 ? 58 : s;
    case 57: return q ? 36 : s;
    case 58: return 57;
    case 59: return (sto && q) ? 15 : (q && sta) ? 14 : s;
    case 60: return 61;
    case 61: return q ? 32 : s;
    case 62: return 63;
    case 63: return q ? 20 : s;
    case 64: return 65;
    case 65: return q ? 4 : s;
    case 66: return 67;
    case 67: return (sto && q) ? 20 : s;
    case 68: return low ? 64 : s;
    case 69: {
      // Left with the flag set by the power-down receiver (general call, or the received
      // direction bit: write 39, read 40), by a START, or back to idle once awake.
      const bool stopped = clk_req_idle;
      const bool write = bit(t.pd_shift_inv, 0);  // the received direction bit, inverted
      if (!q && !stopped && gc) return 35;
      if (!q && !stopped && !gc && write) return 39;
      if (!q && !stopped && !gc && !write) return 40;
      if (t.pd_idle && start) return 4;
      if (!t.sleep_hold && !stopped && t.pd_idle && (t.irq || !wake_irq_any)) return 1;
      return s;
    }
    case 70: return t.brg_expired ? 42 : s;
    case 71: return t.brg_expired ? 32 : s;
    default: return 66;
  }
}

// ---- Module clock edge -----------------------------------------------------------------------------
// A disabled interface whose every signal is the value a disabled edge gives it again (the pipeline
// settled on steady pins, counters and decode those of state 0) is at rest. While nothing that the
// edge reads moves (no reset, no write to its registers, no sleep start, steady latched pins, no
// debugger enable) each edge would leave it as it is: the edge and the rows of that edge return at
// once (the checking mode works such an edge anyway and counts it with the activity gates). A
// debugger's change of the bit rate reaches the reload at the interface's next working edge.
bool Vsim_top::twi_at_rest(const I2c& t) const {
  const bool scl = t.scl_s, sda = t.sda_s;
  const unsigned reload = t.bit_rate * (1u << (2 * t.prescaler)) + 5;
  const unsigned moving =
      bit(t.ctrl, kEnable) | t.enable_q | t.pin_en | t.ctrl_state | t.seq_state | t.bit_count | t.scl_rise |
      t.scl_rise_q | t.start_det | t.sda_mismatch | t.sda_expect | t.int_normal_q | t.pd_int | t.pd_int_s |
      t.sleep_hold | t.sleep_q | t.pd_arm | t.brg_run | t.brg_expired | t.brg_tick | t.i2int_set_normal |
      (t.scl_sync ^ scl) | (t.scl ^ scl) | (t.scl_gated ^ scl) | (t.sda_sync ^ sda) |
      (t.sda1_scl1 ^ (sda & scl)) | (t.sda1_scl1_q ^ (sda & scl)) | (t.sda1_scl1_qq ^ (sda & scl)) |
      (t.sda0_scl1 ^ (!sda & scl)) | (t.sda0_scl1_q ^ (!sda & scl)) | (t.sda0_scl1_qq ^ (!sda & scl)) |
      (t.pd_int_q1 ^ t.i2int_set_pd) | (t.pd_int_q2 ^ t.i2int_set_pd) | (t.pd_idle ^ t.pd_idle_s) |
      (t.scl_release ^ t.scl_release_req) | (t.sda_out_q ^ t.sda_next) | (t.pd_next ^ (t.state_next == kPowerDown)) |
      (~t.bc_zero & 1u) | (~t.sda_sample & 1u) | (~t.pd_ctrl_reset & 1u) | (t.brg_count ^ (reload & 0x7FFFu)) |
      (t.brg_reload ^ reload) | (t.brg_zero ^ (t.brg_count == 0)) |
      (t.scl ? 0u : t.tx_bit ^ bit(t.data, 7)) |
      // The rows of the edge: clock hold, flag byte and line requests of state 0, comparator.
      (t.scl_drive ^ (t.scl_hold_n & t.scl_release)) | (t.ctrl_rd ^ ((~t.ctrl_b7_inv & 1u) << 7 | (t.ctrl & 0x7Du))) |
      (t.irq ^ (~t.ctrl_b7_inv & bit(t.ctrl, kIntEn) & 1u)) | (~t.sda_release & 1u) | t.sda_low | t.st15_seen |
      (~t.scl_release_req & 1u) | t.stretch_chk | (t.cmp_byte ^ (((t.data << 1) | t.sda_sample) & 0xFFu)) |
      // The power-down receiver held cleared, its decode that of its state 0.
      t.pd_state | t.pd_count | t.pd_start | t.pd_stop | t.i2int_set_pd | t.shift_en_pd | t.pd_new_state |
      (~t.pd_reset & 1u) | (~t.pd_gclk_a & 1u) | (~t.pd_gclk_b & 1u) | (~t.sda_out_pd & 1u) |
      (t.sda_drive ^ t.sda_out_q);
  return moving == 0 && t.status_code == 31 && t.enable_shift_data && t.bit_count_rst && t.bus_free &&
         t.listen_sda && !(t.freeze_sck | t.ignore_i2sta | t.i2sto_rst | t.pd | t.talk_sda | t.bus_owner |
                           t.arbitration_lost | t.scl_rst);
}

void Vsim_top::twi_module_edge(I2c& t, unsigned k) {
  t.rest = t.rest ? stays_at_rest(*this, t, k) : edge_quiet(*this, k) && twi_at_rest(t);
  t.rest_edge = t.rest;
  const bool checking = t.rest && m_repeatCheck != nullptr;
  if (t.rest && !checking) return;
  if (VL_UNLIKELY(checking)) rest_check_begin(*this);
  const unsigned base = kBase[k];
  const bool R = sys_reset, W = watch_io_k1;
  const unsigned A = io_addr;
  const I2c o = t;  // the values before the edge
  const unsigned D = R ? 0u : io_wr_data;
  const bool q = o.ctrl_b7_inv, en = bit(o.ctrl, kEnable), off = R || !en;
  const bool g = o.scl_s && !twi_sleep_start;
  const bool sda_in = o.sda_s, scl_in = o.scl_s;
  const bool data_wr = k == 0 ? io_wsel_bb : io_wsel_db;
  const bool ctrl_wr = k == 0 ? io_wsel_bc : io_wsel_dc;

  // Line pipeline and registered copies.
  t.sda1_scl1_qq = o.sda1_scl1_q;
  t.sda1_scl1_q = o.sda1_scl1;
  t.sda0_scl1_qq = o.sda0_scl1_q;
  t.sda0_scl1_q = o.sda0_scl1;
  t.sda1_scl1 = sda_in && g;
  t.sda0_scl1 = !sda_in && g;
  t.scl_gated = g;
  t.start_det = o.sda1_scl1_q && o.sda0_scl1 && g && !sda_in;
  t.scl_sync = scl_in;
  t.scl = o.scl_sync;
  t.scl_rise = o.scl_sync && !o.scl;
  t.scl_rise_q = o.scl_rise;
  t.sda_sync = sda_in;
  t.int_normal_q = o.i2int_set_normal;
  t.scl_release = o.scl_release_req;
  t.sda_out_q = o.sda_next;
  t.enable_q = en;
  t.pd_idle = o.pd_idle_s;
  t.pd_int = o.pd_int_s;
  t.pd_int_q2 = o.pd_int_q1;
  t.pd_int_q1 = o.i2int_set_pd;
  t.sleep_hold = twi_sleep_start || o.sleep_q;
  t.sleep_q = twi_sleep_start;
  t.pd_next = o.state_next == kPowerDown;

  // Control byte: the write collision, the stop request, then the written bits.
  unsigned ctrl = o.ctrl;
  if (R) ctrl &= ~(1u << kCollision);
  else if (data_wr) ctrl = q ? ctrl | 1u << kCollision : ctrl & ~(1u << kCollision);
  if (R || o.i2sto_rst) ctrl &= ~(1u << kStop);
  else if (ctrl_wr) ctrl = (ctrl & ~(1u << kStop)) | (D & 1u << kStop);
  if (W && (A == base + 4 || R)) {
    constexpr unsigned kWritten = 1u << kStart | 1u << kAckEn | 1u << kEnable | 1u << kIntEn;
    ctrl = (ctrl & ~kWritten) | (D & kWritten);
  }
  t.ctrl = static_cast<uint8_t>(ctrl);
  if (t.ctrl != o.ctrl) advance(kMarkPads);  // the pads read the enable

  // Bit counter, transmit bit, line check.
  if (o.bit_count_rst) t.bit_count = 0;
  else if (o.scl_rise) t.bit_count = (o.bit_count + 1) & 15u;
  if (o.bit_count_rst) t.bc_zero = 1;
  else if (!o.scl) t.bc_zero = o.bit_count == 0;
  if (R) t.tx_bit = 1;
  else if (!o.scl) t.tx_bit = bit(o.data, 7);
  t.sda_mismatch = !(off || o.bc_zero) && o.sda_sample != o.sda_expect;
  if (off) t.sda_expect = 0;
  else if (o.scl_rise) t.sda_expect = o.sda_next;
  if (off) t.sda_sample = 1;
  else if (o.scl_rise_q) t.sda_sample = o.sda_sync;

  // Controller state.
  t.ctrl_state = off ? 0 : o.state_next;

  // Data register: a write lands only while the flag is set.
  if (R) t.data = 0xFF;
  else if (data_wr && !q) t.data = static_cast<uint8_t>(D);
  else if (o.scl_rise && o.enable_shift_data) t.data = static_cast<uint8_t>((o.data << 1) | o.sda_sample);
  else if (o.pd_int) t.data = static_cast<uint8_t>(~o.pd_shift_inv);

  // Registers.
  if (W && R) t.bit_rate = 0;
  else if (W && A == base) t.bit_rate = static_cast<uint8_t>(D);
  if (W && (A == base + 1 || R)) t.prescaler = D & 3u;
  if (R) {
    t.addr_mask = 0;
    t.addr = 0xFE;
  } else {
    if (W && A == base + 5) t.addr_mask = static_cast<uint8_t>(D >> 1);
    if (W && A == base + 2) t.addr = static_cast<uint8_t>(D);
  }
  t.pin_en = en || bit(t.ctrl, kEnable);

  // Bit-rate generator.
  t.brg_reload = static_cast<uint16_t>(t.bit_rate * (1u << (2 * t.prescaler)) + 5);
  if (R) t.brg_count = 0;
  else if (!o.brg_run || o.brg_expired) t.brg_count = o.brg_reload & 0x7FFFu;
  else if (q && en && !(o.brg_half && o.stretch_chk) && !o.brg_zero) t.brg_count = (o.brg_count - 1) & 0x7FFFu;
  t.brg_expired = o.brg_count == 0 && !R && q && o.brg_run;
  t.brg_tick = !R && o.brg_run && o.brg_expired;
  t.brg_zero = t.brg_count == 0;
  t.brg_half = static_cast<int>(t.brg_count) <= static_cast<int>(t.brg_reload / 2) - 2;

  // Sequencer and the power-down arming.
  t.seq_state = static_cast<uint8_t>(twi_sequencer_next(o, off));
  t.pd_arm = en && bit(o.ctrl, kAckEn) && !R && (!(o.pd_int_q2 && o.bus_free) || o.pd) && q;
  t.pd_ctrl_reset = !t.pd_arm;

  // Decode of the state just entered.
  const DecodeTables& d = kTables[k];
  const unsigned i = bit(t.ctrl, kAckEn) << 9 | (t.data & 1u) << 8 | (t.sda_sample & 1u) << 7 | t.ctrl_state;
  t.status_code = (*d.status)[i];
  t.enable_shift_data = (*d.shift)[i];
  t.freeze_sck = (*d.freeze)[i];
  t.ignore_i2sta = (*d.ignore)[i];
  t.bit_count_rst = (*d.count_rst)[i];
  t.i2int_set_normal = (*d.int_set)[i];
  t.i2sto_rst = (*d.sto_rst)[i];
  t.bus_free = (*d.bus_free)[i];
  t.listen_sda = (*d.listen)[i];
  t.pd = (*d.pd)[i];
  t.talk_sda = (*d.talk)[i];
  t.bus_owner = (*d.owner)[i];
  t.arbitration_lost = (*d.arb_lost)[i];
  t.scl_rst = (*d.scl_rst)[i];
  if (VL_UNLIKELY(checking)) rest_check_end(*this, "a resting two-wire interface's edge changed the store");

}

// A resting interface's edge is the test alone (its rest_edge stays set).
void Vsim_top::_sequent__TOP__111(Syms*) {
  if (!stays_at_rest(*this, i2c[0], 0) || VL_UNLIKELY(m_repeatCheck != nullptr)) twi_module_edge(i2c[0], 0);
}
void Vsim_top::_sequent__TOP__114(Syms*) {
  if constexpr (kConfig.twi_ports > 1) {
    if (!stays_at_rest(*this, i2c[1], 1) || VL_UNLIKELY(m_repeatCheck != nullptr)) twi_module_edge(i2c[1], 1);
  }
}

// ---- Rows of the pass ------------------------------------------------------------------------------

// Clock hold: a power-down address match holds SCL low until the software clears the flag; the
// SCL level the interface drives.
void Vsim_top::twi_int_flag_enable(I2c& t, unsigned k) {
  if (t.rest_edge && !t.i2int_set_pd) return;
  const uint8_t was_drive = t.scl_drive;
  if (t.i2int_set_pd) {
    t.scl_hold_n = 0;
    t.scl_drive = 0;
  } else if (sys_reset || t.ctrl_b7_inv) {
    t.scl_hold_n = 1;
    t.scl_drive = t.scl_release;
  } else {
    t.scl_drive = t.scl_hold_n && t.scl_release;
  }
  if (t.scl_drive != was_drive) advance(kMarkPads);  // the pads drive the clock line with it
}

// The interrupt flag (set by `int_set`, cleared by writing 1 to control bit 7 or by reset), the
// control byte the core reads, the interrupt request and the sequencer's line requests.
void Vsim_top::twi_ctrl_flags(I2c& t, unsigned k) {
  if (t.rest_edge && !t.int_set) return;
  const bool ctrl_wr = k == 0 ? io_wsel_bc : io_wsel_dc;
  if (t.int_set) t.ctrl_b7_inv = 0;
  else if ((bit(io_wr_data, 7) && ctrl_wr) || sys_reset) t.ctrl_b7_inv = 1;
  const bool f = t.ctrl_b7_inv;
  t.ctrl_rd = static_cast<uint8_t>((!f) << 7 | (t.ctrl & 0x7Du));
  t.irq = !f && bit(t.ctrl, kIntEn);

  // Sequencer decode: defaults, then by state.
  const bool l = t.listen_sda, tk = t.talk_sda, rst = t.scl_rst, sclq = t.scl;
  bool release = true, low = false, st15 = false, run = false, scl_req = true, stretch = false;
  const auto line = [&] {
    if (l && !tk) release = true;
    else if (tk && !l) low = true;
  };
  switch (t.seq_state) {
    case 1:
      run = f;
      release = l;
      if (tk) release = false, low = true;
      if (!(sclq || (f && !rst))) scl_req = false;
      break;
    case 2:
      run = f;
      if (tk) release = false, low = true;
      if (!sclq && (!f || rst)) scl_req = false;
      break;
    case 3: case 9: release = false, low = true; break;
    case 4: case 10: release = false, low = true, run = true; break;
    case 5: {
      const bool s = t.brg_expired;
      scl_req = false, run = true;
      release = l;
      low = !l && tk;
      if (bit(t.ctrl, kStop)) release = false, low = true;
      else if (bit(t.ctrl, kStart) && f && !t.ignore_i2sta) release = true, low = false;
      if (l && s && !tk) release = true, low = false;
      else if (s && tk && !l) release = false, low = true;
      break;
    }
    case 6: scl_req = false, release = false, line(); break;
    case 7: case 18: release = false, line(); break;
    case 8: run = true, release = false, line(); break;
    case 11: case 13: run = true; break;
    case 15: st15 = true; break;
    case 16: run = true, scl_req = false, release = false, line(); break;
    case 17: run = true, release = false, stretch = true, line(); break;
    default: break;
  }
  t.sda_release = release;
  t.sda_low = low;
  t.st15_seen = st15;
  t.brg_run = run;
  t.scl_release_req = scl_req;
  t.stretch_chk = stretch;
}

// Address comparator: the byte being completed, or in power-down the receiver's byte.
void Vsim_top::twi_addr_match(I2c& t, unsigned k) {
  if (t.rest_edge) return;
  const unsigned cand = t.pd ? (~t.pd_shift_inv & 0xFFu) : (((t.data << 1) | t.sda_sample) & 0xFFu);
  t.cmp_byte = static_cast<uint8_t>(cand);
  t.gc_match = cand == 0 && (t.addr & 1u);
  t.addr_match = ((((cand ^ t.addr) >> 1) & ~t.addr_mask & 0x7Fu) == 0) || t.gc_match;
}

// Power-down receiver: bit counter (rising SCL), state (falling SCL), shift register (rising SCL).
void Vsim_top::twi_pd_bit_count(I2c& t, unsigned k) {
  t.pd_count = t.pd_reset ? 0 : t.count_pd_new;
  t.count_pd_new = (*kTables[k].count_next)[t.pd_count & 15u];
}
void Vsim_top::twi_pd_ctrl_state(I2c& t, unsigned) { t.pd_state = t.pd_ctrl_reset ? 0 : t.pd_new_state; }
void Vsim_top::twi_scl_toggle(I2c& t, unsigned) {
  t.pd_shift_inv = static_cast<uint8_t>(sys_reset ? 0u : ~t.pd_shift_next_inv);
}

// START and STOP on the lines while armed: the level of SCL at a falling / rising data line.
void Vsim_top::twi_pd_stop_detect(I2c& t, unsigned) {
  t.pd_stop = !t.pd_gclk_a && t.scl_pin;
  // A STOP ends an address in reception at once, not at the next clock fall: the receiver is back
  // to waiting for a START, which clears its bit count, so a START that follows the STOP before
  // the clock falls again is seen (else the whole next address would be lost).
  if (t.pd_stop && t.pd_state == 1) t.pd_state = 0;
}
void Vsim_top::twi_pd_start_detect(I2c& t, unsigned) { t.pd_start = !t.pd_gclk_b && t.scl_pin; }
void Vsim_top::twi_pd_gclk_a_update(I2c& t, unsigned) {
  if (t.rest_edge) return;
  t.pd_gclk_a = !(t.pd_arm && !t.pd_start);
}

// The receiver's decode, its resets and next shift value, and the data line the interface drives.
void Vsim_top::twi_pd_decode(I2c& t, unsigned k) {
  // At rest the receiver is held cleared (not armed) and its outputs stay those of its state 0.
  if (t.rest_edge) return;
  const DecodeTables& d = kTables[k];
  const unsigned i = (t.addr_match & 1u) << 6 | (t.pd_count == 12) << 5 | (t.pd_stop & 1u) << 4 |
                     (t.pd_count == 0) << 3 | (t.pd_start & 1u) << 2 | (t.pd_state & 3u);
  t.pd_new_state = (*d.pd_state)[i];
  t.shift_en_pd = (*d.pd_shift_en)[i];
  t.sda_out_pd = (*d.pd_sda_out)[i];
  t.i2int_set_pd = (*d.pd_int_set)[i];
  t.start_reset_tmp = (*d.pd_start_reset)[i];
  t.init_counter_pd_bar = (*d.pd_init_bar)[i];
  t.pd_reset = !t.init_counter_pd_bar;
  t.pd_gclk_b = !(t.pd_arm && (t.pd_count == 0 || t.start_reset_tmp));
  const unsigned r = ~t.pd_shift_inv & 0xFFu;
  t.pd_shift_next_inv = static_cast<uint8_t>(t.shift_en_pd ? ((r << 1) | t.sda_pin) & 0xFFu : r);
  const uint8_t sda_drive = (!t.pd_next || t.sda_out_pd) && t.sda_out_q;
  if (sda_drive != t.sda_drive) advance(kMarkPads);  // the pads drive the data line with it
  t.sda_drive = sda_drive;
}

// ---- Nets of every pass ----------------------------------------------------------------------------

// Interface reset and the power-down receiver's start/stop clock (before their rows). A pass that
// leaves the rest group out leaves them as they are (twi_reset_net_pair): the reset moves only at the
// pass's end, the control byte on the stopped module clock, the data line not within a pass.
void Vsim_top::twi_reset_nets(I2c& t) {
  t.rst = sys_reset || !bit(t.ctrl, kEnable);
  t.sda_rst = t.rst || t.sda_pin;
}

// The interrupt flag's set: the decode's request one module clock later, or the power-down
// receiver's at once while the I/O clock is stopped (else one module clock later). A pass that leaves
// the rest group out leaves it as it is (twi_int_set_net_pair): the group rests only while the power-down set and its
// registered copy agree (then the I/O clock's idle request, the one input that moves, selects between
// equal values), and the interface's own fields stand with its module clock.
void Vsim_top::twi_int_set_net(I2c& t) {
  t.pd_int_now = t.pd && t.i2int_set_pd;
  t.int_set = t.int_normal_q || (clk_req_idle ? t.pd_int_now : t.pd_int);
}

// The pin latches (open while the module clock is high), the data level to register and the
// controller's next state. At rest with the pins at their latched levels, no power-down set, no
// sleep start now and none when they last ran (m_twiSleepTaken: their next state is then the
// power-down state, so after a wake they must run again), the nets would give what they hold: left
// out (worked and compared in the checking mode). A pass that leaves the rest group out runs them only when the sleep start moved within it
// (the lines stood when it began; twi_line_net_pair).
void Vsim_top::twi_line_nets(I2c& t, unsigned k) {
  const bool steady = t.rest_edge && t.scl_pin == t.scl_s && t.sda_pin == t.sda_s && !t.pd_int_now &&
                      !twi_sleep_start && (m_twiSleepTaken >> k & 1u) == 0;
  if (steady && VL_LIKELY(m_repeatCheck == nullptr)) return;
  if (steady) rest_check_begin(*this);
  m_twiSleepTaken = static_cast<uint8_t>((m_twiSleepTaken & ~(1u << k)) | (twi_sleep_start & 1u) << k);
  if (k == 0 ? clk_twi0 : clk_twi1) {
    t.sda_s = t.sda_pin;
    t.scl_s = t.scl_pin;
    t.pd_int_s = t.pd_int_now;
    t.pd_idle_s = !(t.pd_start || t.pd_state != 0);
  }
  t.sda_next = t.rst || t.sda_release || (!t.sda_low && t.tx_bit);
  t.state_next = static_cast<uint8_t>(twi_state_next(k));
  if (steady) rest_check_end(*this, "a resting two-wire interface's line nets changed the store");
}

// Each block's nets of both interfaces, behind one test at the block's call of a pass that leaves the
// rest group out (a constant of the instance; the line nets' also asks restTwiStirred). An
// interface resting with its module clock running (m_units.pass) leaves its nets out too: disabled,
// its reset nets hold 1 whatever the chip reset does, its flag set 0 (no power-down set, none
// registered), and its line nets run only when the sleep start moved within the pass (it was 0 when
// the interface came to rest; the test after the pass wakes it).
void twi_reset_net_pair(Vsim_top& m) {
  const unsigned out = m.m_units.pass;
  if ((out & 1u << Vsim_top::kUnitTwi0) == 0) m.twi_reset_nets(m.i2c[0]);
  if constexpr (kConfig.twi_ports > 1)
    if ((out & 1u << Vsim_top::kUnitTwi1) == 0) m.twi_reset_nets(m.i2c[1]);
}

void twi_int_set_net_pair(Vsim_top& m) {
  const unsigned out = m.m_units.pass;
  if ((out & 1u << Vsim_top::kUnitTwi0) == 0) m.twi_int_set_net(m.i2c[0]);
  if constexpr (kConfig.twi_ports > 1)
    if ((out & 1u << Vsim_top::kUnitTwi1) == 0) m.twi_int_set_net(m.i2c[1]);
}

void twi_line_net_pair(Vsim_top& m) {
  const unsigned out = m.twi_sleep_start ? 0u : m.m_units.pass;
  if ((out & 1u << Vsim_top::kUnitTwi0) == 0) m.twi_line_nets(m.i2c[0], 0);
  if constexpr (kConfig.twi_ports > 1)
    if ((out & 1u << Vsim_top::kUnitTwi1) == 0) m.twi_line_nets(m.i2c[1], 1);
}

bool twi_unit_at_rest(const Vsim_top& m, unsigned k) {
  const I2c& t = m.i2c[k];
  return t.rest_edge && stays_at_rest(m, t, k) && t.scl_pin == t.scl_s && t.sda_pin == t.sda_s &&
         !(t.pd_int_now | t.pd_int | t.i2int_set_pd | t.int_set | t.int_normal_q);
}

// Sleep in a mode that stops the I/O clock.
void Vsim_top::twi_sleep_nets() {
  twi_sleep_start = sleep_req17 | sleep_req18 | sleep_req19 | sleep_req20 | sleep_req21;
}

}  // namespace kelto_b
