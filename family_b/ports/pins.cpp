// Port pins: the pad of every pin of ports B to E (whether the chip drives it and with which value,
// from the direction and output registers and two levels of overrides), the pin registers that latch
// the driven values, the second override level of the chip's modes (reset, reset pin, oscillator,
// clock output, debug-monitor line, serial programming), and the pin values that the peripherals and
// the pin-change detection see.
#include <cstddef>
#include <cstring>

#include "chip_common/store_words.h"
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr uint8_t kMaskC = static_cast<uint8_t>((1u << kConfig.port_c_bits) - 1u);
constexpr uint8_t kMaskE = static_cast<uint8_t>((1u << kConfig.port_e_bits) - 1u);

// Pins with a fixed role.
constexpr unsigned kResetPin = 6;         // port C
constexpr unsigned kClockOutPin = 0;      // port B
constexpr unsigned kExtClockPin = 6;      // port B (and 7 for the low-frequency crystal)
constexpr unsigned kProgDataOutPin = 4;   // port B
constexpr unsigned kReadyPin = 1;         // port D
constexpr unsigned kClockOutFuse = 6;     // low fuse latch bit that puts the main clock on B0
// SPI control register bits.
constexpr unsigned kSpiEnable = 6, kSpiMaster = 4, kSpiPhase = 2;
constexpr unsigned kTwiEnable = 2;  // two-wire control register bit
// Serial-port control B bits and the communication modes of control C bits 7..6.
constexpr unsigned kUsartRxEnable = 4, kUsartTxEnable = 3;
constexpr unsigned kUsartModeSync = 1, kUsartModeSpi = 3;
constexpr unsigned kUsart0ClockPin = 4, kUsart1ClockPin = 5;  // D4, B5
constexpr unsigned kTimerOutputsPinD2 = 2;                    // port D output bit choosing OR or AND

// A compare channel takes its pin in compare-output modes 2 and 3, and in mode 1 where that mode
// toggles the pin.
inline unsigned takes_pin(unsigned mode, bool toggles) { return (mode & 2u) || (mode == 1 && toggles) ? 1u : 0u; }
// A 16-bit timer's compare channels A and B.
inline unsigned t16_takes_a(const Timer16& t) { return takes_pin(t.out_mode_a, !t.pwm || bit(t.wave_hi, 1)); }
inline unsigned t16_takes_b(const Timer16& t) { return takes_pin(t.out_mode_b, !t.pwm); }

// A serial port's pin requests: in use while receiving, transmitting or still shifting (kept in its
// in-use net); its clock pin is an output in the SPI mode, and in the synchronous mode when its
// direction bit (clk_dir) makes it one.
struct UsartPinRequest {
  unsigned rx_en, tx_pins, in_use, clk_oe;
};
inline UsartPinRequest usart_pin_request(Usart& u, unsigned clk_dir) {
  UsartPinRequest r;
  r.rx_en = bit(u.ctrl_b, kUsartRxEnable);
  r.tx_pins = bit(u.ctrl_b, kUsartTxEnable) | (u.tx_busy & 1u);
  r.in_use = r.rx_en | r.tx_pins;
  u.in_use = static_cast<uint8_t>(r.in_use);
  const unsigned mode = (u.ctrl_c >> 6) & 3u;
  r.clk_oe = mode == kUsartModeSpi || (mode == kUsartModeSync && clk_dir) ? 1u : 0u;
  return r;
}

// An SPI unit's role from its control register and its client-select pin (`pin` of port `p`): host
// when enabled as host with that pin high or an output; selected as client when enabled with that
// pin low.
struct SpiRole {
  unsigned en, master, act, client;
};
inline SpiRole spi_role(const Spi& s, const Port& p, unsigned pin) {
  SpiRole r;
  r.en = bit(s.ctrl, kSpiEnable);
  r.master = bit(s.ctrl, kSpiMaster);
  const unsigned ss = bit(p.pins, pin), ss_dir = bit(p.dir, pin);
  r.act = r.en & r.master & (ss | ss_dir);
  r.client = r.en & ~ss & ~(r.master & ss_dir) & 1u;
  return r;
}

// A port's first override level: which pins it overrides, their direction, which values and the values.
struct Overrides {
  unsigned en, dir, val_en, val;
};

// The direction override of port D's pins (D1 an output where the level overrides it; the first
// settle half sets the net, the pads keep it).
constexpr uint8_t kPortDOverrideDir = 0x02;

// One pad per bit: the second override level has the last word; in reset only it drives.
// A port's pads: the first override level `o` (kept in the port's nets) over the direction and
// output registers (pins whose pad driver is switched off stay inputs), the second level over the
// first; the pins take the driven bits and keep the others.
void drive(Port& p, const Overrides& o, unsigned mask, unsigned drv_en, uint8_t reset) {
  p.ovr_en = static_cast<uint8_t>(o.en);
  p.ovr_dir = static_cast<uint8_t>(o.dir);
  p.ovr_val_en = static_cast<uint8_t>(o.val_en);
  p.ovr_val = static_cast<uint8_t>(o.val);
  const unsigned first = reset ? 0u : drv_en & ((o.en & o.dir) | (~o.en & p.dir));
  const unsigned oe = ((p.ovr2_en & p.ovr2_dir) | (~p.ovr2_en & first)) & mask;
  const unsigned first_val = (o.val_en & o.val) | (~o.val_en & p.out);
  const unsigned out = ((p.ovr2_val_en & p.ovr2_val) | (~p.ovr2_val_en & first_val)) & mask;
  p.pad_oe = static_cast<uint8_t>(oe);
  p.pad_out = static_cast<uint8_t>(out);
  p.pins = static_cast<uint8_t>(((p.pins & ~oe) | (out & oe)) & mask);
}

// The value of a pin as the chip's own logic sees it: the override value where the second level
// overrides it, else the pin register.
inline unsigned seen(unsigned val_en, unsigned val, unsigned pins) { return (val_en & val) | (~val_en & pins); }

// One port's pads on its fixed-point memo `m`: left out while every field they read or write stands
// as it stood before a run that changed none of them (`same`: the kept fields stand). A run that finds
// the fields moved takes them after it (`take`); the next run that finds them standing tells, by
// comparing what the pads wrote (`outputs_same`), whether they are such a point. While they keep
// moving (a peripheral working the port's pins), they are taken only every eighth run until a run
// finds such a point.
template <class Memo, class Same, class Run, class OutputsSame, class Take>
inline void on_fixpoint_memo(Vsim_top& top, Memo& m, Same same, Run run, OutputsSame outputs_same, Take take) {
  const bool stand = m.kept && same();
  if (stand && m.fixpoint && top.unitMemoSkips()) return;
  const bool settled = stand && m.fixpoint;
  run();
  if (stand) {
    // The memo kept this run's inputs: the run changed no kept field when its outputs stand.
    m.fixpoint = outputs_same();
    if (m.fixpoint) m.misses = 0;
  } else {
    m.kept = m.misses < 2 || (m.misses & 7u) == 0;
    if (m.kept) take();
    m.fixpoint = false;
    ++m.misses;
  }
  if (VL_UNLIKELY(settled)) top.unitMemoChecked();
}

}  // namespace

// Constant override nets, set once by the first settle half.
void Vsim_top::pin_constants() {
  port[kPortD].ovr_dir = kPortDOverrideDir;
  port[kPortC].ovr_dir = 0;
}

// The pads of every port: the first override level (the peripherals that take a pin: SPI units,
// two-wire interfaces, serial ports, the compare outputs of the timers, the comparator output), port
// E's second level and each port's pads, port by port. Port C's pads read port E's pins (SPI 1's
// client select) before port E's pads drive them.
void Vsim_top::port_pads() {
  port_pads_a();
  port_pads_b();
  port_pads_c();
  port_pads_d();
  port_pads_e();
}

// Port A: the third serial port where the build has one (receive, transmit and clock pins).
void Vsim_top::port_pads_a() {
  Overrides a = {};
  if constexpr (kConfig.usart_ports > 2) {
    const UsartPinRequest u2 =
        usart_pin_request(usart[2], kConfig.has_port_a ? bit(port[kPortA].dir, kConfig.usart2_clock_pin) : 0u);
    constexpr unsigned rx = kConfig.usart2_rx_pin, tx = kConfig.usart2_tx_pin, ck = kConfig.usart2_clock_pin;
    a.en = (u2.rx_en << rx | u2.tx_pins << tx) & 0xFFu;
    a.dir = (1u << tx) & 0xFFu;
    a.val_en = (u2.tx_pins << tx | u2.clk_oe << ck) & 0xFFu;
    a.val = ((usart[2].txd_bit & 1u) << tx | (usart[2].clk_out & 1u) << ck) & 0xFFu;
  }
  if constexpr (kConfig.has_port_a) drive(port[kPortA], a, 0xFF, 0xFF, sys_reset);
}

// Port B: timer 1's compare outputs on B1 and B2; B3 to B5: SPI 0 (its client select on B2), else
// serial port 1, else (B3) timer 2.
void Vsim_top::port_pads_b() {
  const SpiRole s0 = spi_role(spi[0], port[kPortB], 2);
  const unsigned en0 = s0.en, master0 = s0.master, act0 = s0.act, client0 = s0.client;
  const unsigned mosi0 = en0 & master0 & (spi[0].sdo | (~bit(spi[0].ctrl, kSpiPhase) & spi[0].mosi_hold)) & 1u;
  const unsigned off0 = ~en0 & 1u;
  UsartPinRequest u1 = {};
  if constexpr (kConfig.usart_ports > 1) u1 = usart_pin_request(usart[1], bit(port[kPortB].dir, kUsart1ClockPin));
  const unsigned t2a = takes_pin(tim2_out_mode_a, bit(tim2_wave, 2) || !bit(tim2_wave, 0));
  unsigned b_en = 0, b_dir = 0, b_val_en = 0, b_val = 0;
  b_val_en |= t16_takes_a(tim16[kTimer1]) << 1 | t16_takes_b(tim16[kTimer1]) << 2;
  b_val |= (tim16[kTimer1].out_a & 1u) << 1 | (tim16[kTimer1].out_b & 1u) << 2;
  b_en |= (en0 & ~master0 & 1u) << 2;
  const unsigned u1_tx = off0 & u1.tx_pins & u1.in_use;
  b_en |= ((en0 & ~act0 & 1u) | u1_tx) << 3;
  b_dir |= u1_tx << 3;
  b_val_en |= (act0 | u1_tx | (off0 & ~u1.in_use & t2a & 1u)) << 3;
  const unsigned b3 = en0 ? mosi0 : u1.in_use ? (usart[1].txd_bit & ~coretest_act & 1u) : (tim2_out_a & 1u);
  b_val |= b3 << 3;
  b_en |= ((en0 & ~client0 & 1u) | (off0 & u1.in_use & u1.rx_en)) << 4;
  b_val_en |= client0 << 4;
  b_val |= (spi[0].sdo & 1u) << 4;
  b_en |= (en0 & ~act0 & 1u) << 5;
  b_val_en |= (act0 | (off0 & u1.in_use & u1.clk_oe)) << 5;
  b_val |= (en0 ? spi[0].sck_out & 1u : usart[1].clk_out & 1u) << 5;
  const Overrides b = {b_en & 0xFFu, b_dir & 0xFFu, b_val_en & 0xFFu, b_val & 0xFFu};
  drive(port[kPortB], b, 0xFF, ~ptc_pin_off_b & 0xFFu, sys_reset);
}

// Port C: SPI 1 (C0, C1; its client select is E2) and two-wire interface 0, whose lines reach the pins
// only through the second level.
void Vsim_top::port_pads_c() {
  unsigned c_en = 0, c_val_en = 0, c_val = 0;
  if constexpr (kConfig.spi_ports > 1) {
    const SpiRole s1 = spi_role(spi[1], port[kPortE], 2);
    c_en |= (s1.en & ~s1.client & 1u) | (s1.en & ~s1.act & 1u) << 1;
    c_val_en |= s1.client | s1.act << 1;
    c_val |= (spi[1].sdo & 1u) | (spi[1].sck_out & 1u) << 1;
  }
  const unsigned twi0 = bit(i2c[0].ctrl, kTwiEnable);
  c_en |= (twi0 << 4) | (twi0 << 5);
  c_val_en |= (twi0 << 4) | (twi0 << 5);
  c_val |= (i2c[0].sda_drive & twi0) << 4 | (i2c[0].scl_drive & twi0) << 5;
  const Overrides c = {c_en & kMaskC, 0u, c_val_en & kMaskC, c_val & kMaskC};
  drive(port[kPortC], c, kMaskC, ~ptc_pin_off_c & kMaskC & 0xFFu, sys_reset);
}

// Port D: serial port 0 on D0, D1 and D4, timers 3 and 4 on D0 to D2, timer 2 on D3, timer 0 on D5
// and D6. Its direction override is a constant (port C's is 0).
void Vsim_top::port_pads_d() {
  const UsartPinRequest u0 = usart_pin_request(usart[0], bit(port[kPortD].dir, kUsart0ClockPin));
  const unsigned t0a = takes_pin(tim0_out_mode_a, bit(tim0_wave, 2) || !bit(tim0_wave, 0));
  const unsigned t0b = takes_pin(tim0_out_mode_b, !bit(tim0_wave, 0));
  const unsigned t2b = takes_pin(tim2_out_mode_b, !bit(tim2_wave, 0));
  const unsigned t3a = kConfig.has_timer3 ? t16_takes_a(tim16[kTimer3]) : 0u;
  const unsigned t3b_on = kConfig.has_timer3 ? t16_takes_b(tim16[kTimer3]) : 0u;
  const unsigned t4a = kConfig.has_timer4 ? t16_takes_a(tim16[kTimer4]) : 0u;
  const unsigned t4b_on = kConfig.has_timer4 ? t16_takes_b(tim16[kTimer4]) : 0u;
  unsigned d_en = 0, d_val_en = 0, d_val = 0;
  d_en |= u0.rx_en | u0.tx_pins << 1;
  d_val_en |= t3a;
  d_val |= tim16[kTimer3].out_a & 1u;
  d_val_en |= (u0.tx_pins | (~u0.rx_en & t4a & 1u)) << 1;
  d_val |= (u0.in_use ? usart[0].txd_bit & 1u : tim16[kTimer4].out_a & 1u) << 1;
  const unsigned t3b = tim16[kTimer3].out_b & 1u, t4b = tim16[kTimer4].out_b & 1u;
  d_val_en |= (t3b_on | t4b_on) << 2;
  d_val |= (bit(port[kPortD].out, kTimerOutputsPinD2) ? (t3b | t4b) : (t3b & t4b)) << 2;
  d_val_en |= t2b << 3 | u0.clk_oe << 4 | t0b << 5 | t0a << 6;
  d_val |= (tim2_out_b & 1u) << 3 | (usart[0].clk_out & 1u) << 4 | (tim0_out_b & 1u) << 5 | (tim0_out_a & 1u) << 6;
  const Overrides d = {d_en & 0xFFu, kPortDOverrideDir, d_val_en & 0xFFu, d_val & 0xFFu};
  drive(port[kPortD], d, 0xFF, ~ptc_pin_off_d & 0xFFu, sys_reset);
}

// Port E: SPI 1 (E2, E3), the comparator output or the second two-wire interface's data line on E0,
// its clock line on E1; the second level releases every pin in reset. kelto_b3's devices without the
// second select have no port E: it drives no pin and the core's copy of its pins is not updated.
void Vsim_top::port_pads_e() {
  unsigned e_en = 0, e_dir = 0, e_val_en = 0, e_val = 0;
  if constexpr (kConfig.spi_ports > 1) {
    const SpiRole s1 = spi_role(spi[1], port[kPortE], 2);
    const unsigned mosi1 = (spi[1].sdo | (s1.master & ~bit(spi[1].ctrl, kSpiPhase) & spi[1].mosi_hold)) & 1u;
    e_en |= (s1.en & ~s1.master & 1u) << 2 | (s1.en & ~s1.act & 1u) << 3;
    e_val_en |= s1.act << 3;
    e_val |= mosi1 << 3;
  }
  const unsigned twi1 = kConfig.twi_ports > 1 ? bit(i2c[1].ctrl, kTwiEnable) : 0u;
  const unsigned e0 = misc_bit_4f | twi1;
  e_en |= e0 | twi1 << 1;
  e_dir |= ~twi1 & 1u;
  e_val_en |= e0 | twi1 << 1;
  e_val |= (twi1 ? i2c[1].sda_drive & 1u : 0u) | (twi1 & i2c[1].scl_drive) << 1;
  port[kPortE].ovr2_en = sys_reset ? kMaskE : 0;
  port[kPortE].ovr2_dir = 0;
  port[kPortE].ovr2_val_en = 0;
  port[kPortE].ovr2_val = 0;
  const bool port_e_on = !kConfig.has_dev_sel_b || dev_sel_b;
  const Overrides e = {e_en & kMaskE, e_dir & kMaskE, e_val_en & kMaskE, e_val & kMaskE};
  drive(port[kPortE], e, kMaskE, port_e_on ? ~ptc_pin_off_e & kMaskE & 0xFFu : 0u, sys_reset);
}

// Port E's input path on the I/O clock and its pin-change group (every pass: it reads the clock).
void Vsim_top::port_e_input_path() {
  constexpr unsigned ge = kPcGroupOfPortB + 3;
  const bool port_e_on = !kConfig.has_dev_sel_b || dev_sel_b;
  if (clk_io && port_e_on) {
    port_e_pin_in = port[kPortE].pins;
    port_e_pc_detect = static_cast<uint8_t>((pc_group_mask(ge) & (port_e_pin_in ^ port[kPortE].pin_prev)) != 0);
  }
}

// The pads port by port, each on its own fixed-point memo (a port whose fields stand is left out
// while a peripheral works another port's pins), in the order of port_pads.
void Vsim_top::port_pads_memo() {
  port_pads_a_memo();
  port_pads_b_memo();
  port_pads_c_memo();
  port_pads_d_memo();
  port_pads_e_memo();
}

// The ports as the pads' call compares them: bytes 0 to 10 of each (its registers, its pins, both
// override levels; the second level is formed in every pass, the registers and pins are written by the
// core's register step, the pins' clear and the host) as two overlapping words, read from the store's
// bytes at the ports' place. Written so, the compare is the call's own bookkeeping to the pass-order
// script, which lists the fields it stands for as read only while the call is not quiet.
static_assert(offsetof(Port, ovr2_val_en) == 10 && sizeof(Port) >= 11, "the bytes of a port the pads' call compares");
inline const uint8_t* ports_bytes(const PortsSignals& s) {
  return reinterpret_cast<const uint8_t*>(&s) + offsetof(PortsSignals, port);
}

// The pads behind their mark (kPadsMarks): left out while the last call left every port at its
// memo's fixed point and neither a mark nor a port moved since. Such a store is one the pads do not
// move, and a field they read beside the ports is written only by steps that advance the pads' mark
// when they store a different value (or by the reset, or the host, which forgets every mark).
// Otherwise the ports' memos run as before; their fixed points are the call's quiet condition.
void Vsim_top::port_pads_marked() {
  markedCall<MarkedTaken::kAsLeftWhenQuiet>(
      m_marked.pads, kPadsMarks,
      [&] {
        const uint8_t* const ports = ports_bytes(*this);
        Words<kPadsWords> in;
        for (unsigned k = kPadsFirstPort; k <= kPortE; ++k) {
          const uint8_t* p = ports + k * sizeof(Port);
          in.w[2 * (k - kPadsFirstPort)] = chip::load_word(p);
          in.w[2 * (k - kPadsFirstPort) + 1] = chip::load_word(p + 3);
        }
        return in;
      },
      [&](bool checking) {
        // The checking mode runs the pads themselves: a port memo's own check would end this one.
        if (VL_UNLIKELY(checking)) {
          port_pads();
          return;
        }
        port_pads_memo();
      },
      [&] {
        restNote(kRestNotedPins);  // the serial ports' pins follow the ports' pins
        // Quiet: every port at its memo's fixed point (the next call runs the memos whatever the ports hold).
        bool quiet = m_padsMemo.b.fixpoint && m_padsMemo.c.fixpoint && m_padsMemo.d.fixpoint && m_padsMemo.e.fixpoint;
        if constexpr (kConfig.has_port_a || kConfig.usart_ports > 2) quiet = quiet && m_padsMemo.a.fixpoint;
        return quiet;
      });
}

#define KELTO_B_PADS_SAME(LIST) LIST(KELTO_B_MEMO_SAME, KELTO_B_MEMO_SAME_UNIT_FIELD, KELTO_B_MEMO_SAME_UNIT_WHOLE)
#define KELTO_B_PADS_TAKE(LIST) LIST(KELTO_B_MEMO_TAKE, KELTO_B_MEMO_TAKE_UNIT_FIELD, KELTO_B_MEMO_TAKE_UNIT_WHOLE)

void Vsim_top::port_pads_a_memo() {
  if constexpr (!kConfig.has_port_a && kConfig.usart_ports <= 2) return;
  PadsMemoA& m = m_padsMemo.a;
  on_fixpoint_memo(
      *this, m, [&] { return KELTO_B_PADS_SAME(KELTO_B_PADS_MEMO_A) true; }, [&] { port_pads_a(); },
      [&] { return memo_same_bytes(m.port_kPortA, port[kPortA]) && m.usart_2_in_use == usart[2].in_use; },
      [&] { KELTO_B_PADS_TAKE(KELTO_B_PADS_MEMO_A) });
}

void Vsim_top::port_pads_b_memo() {
  PadsMemoB& m = m_padsMemo.b;
  on_fixpoint_memo(
      *this, m, [&] { return KELTO_B_PADS_SAME(KELTO_B_PADS_MEMO_B) true; }, [&] { port_pads_b(); },
      [&] { return memo_same_bytes(m.port_kPortB, port[kPortB]) && m.usart_1_in_use == usart[1].in_use; },
      [&] { KELTO_B_PADS_TAKE(KELTO_B_PADS_MEMO_B) });
}

void Vsim_top::port_pads_c_memo() {
  PadsMemoC& m = m_padsMemo.c;
  on_fixpoint_memo(
      *this, m,
      [&] {
        return KELTO_B_PADS_SAME(KELTO_B_PADS_MEMO_C)(VL_UNLIKELY(m_padsSelectPinDropped) ||
                                                        m.port_kPortE_pins == port[kPortE].pins);
      },
      [&] { port_pads_c(); }, [&] { return memo_same_bytes(m.port_kPortC, port[kPortC]); },
      [&] {
        KELTO_B_PADS_TAKE(KELTO_B_PADS_MEMO_C)
        m.port_kPortE_pins = port[kPortE].pins;
      });
}

void Vsim_top::port_pads_d_memo() {
  PadsMemoD& m = m_padsMemo.d;
  on_fixpoint_memo(
      *this, m,
      [&] {
        return KELTO_B_PADS_SAME(KELTO_B_PADS_MEMO_D)(VL_UNLIKELY(m_padsTxEnableDropped) ||
                                                        m.usart_0_ctrl_b == usart[0].ctrl_b);
      },
      [&] { port_pads_d(); },
      [&] { return memo_same_bytes(m.port_kPortD, port[kPortD]) && m.usart_0_in_use == usart[0].in_use; },
      [&] {
        KELTO_B_PADS_TAKE(KELTO_B_PADS_MEMO_D)
        m.usart_0_ctrl_b = usart[0].ctrl_b;
      });
}

void Vsim_top::port_pads_e_memo() {
  PadsMemoE& m = m_padsMemo.e;
  on_fixpoint_memo(
      *this, m, [&] { return KELTO_B_PADS_SAME(KELTO_B_PADS_MEMO_E) true; }, [&] { port_pads_e(); },
      [&] { return memo_same_bytes(m.port_kPortE, port[kPortE]); },
      [&] { KELTO_B_PADS_TAKE(KELTO_B_PADS_MEMO_E) });
}

// Pin mask of pin-change group g.
unsigned Vsim_top::pc_group_mask(unsigned g) const {
  switch (g) {
    case 0: return ext_irq_pc_mask0;
    case 1: return ext_irq_pc_mask1;
    case 2: return ext_irq_pc_mask2;
    case 3: return ext_irq_pc_mask3;
    case 4: if constexpr (kConfig.pc_groups > 4) return ext_irq_pc_mask4; else return 0;
    default: return 0;
  }
}

// Whether the main clock is on its output pin: the low fuse's clock-output bit, outside the core-test
// and the parallel programming modes.
inline bool clock_out_on(const Vsim_top& m) {
  return !m.coretest_act && bit(m.fuse_low_latch, kClockOutFuse) && !m.prog_par_mode;
}

// A port's pins as the chip's own logic sees them: the second override level's values over the pins.
inline unsigned pins_seen(const Port& p, unsigned mask) { return seen(p.ovr2_val_en, p.ovr2_val, p.pins) & mask; }

// Second override level of ports B, C and D by the chip's modes, and the pin nets that follow from it
// (the pin-change terms, the external interrupt pins, port B's pin net). The factory test modes, which
// need the test-enable pin that nothing drives, are not built.
void Vsim_top::pin_takeover() {
  unsigned b_en = 0, b_dir = 0, b_val_en = 0, b_val = 0;
  unsigned c_en = 0, c_dir = 0, c_val_en = 0, c_val = 0;
  unsigned d_en = 0, d_dir = 0, d_val_en = 0, d_val = 0;
  if (sys_reset) {  // every pin released
    b_en = 0xFF;
    c_en = kMaskC;
    d_en = 0xFF;
  }
  const unsigned reset_pin = 1u << kResetPin;
  if (!ext_reset_disable) {  // the reset pin is the reset input
    c_en |= reset_pin;
    c_dir &= ~reset_pin;
    c_val_en |= reset_pin;
    c_val &= ~reset_pin;
  }
  if (moncom_en) {  // the debug monitor pulls the line low while it sends a 0
    c_en |= reset_pin;
    c_dir = (c_dir & ~reset_pin) | (~moncom_phy_shift & 1u) << kResetPin;
    c_val_en |= reset_pin;
    c_val &= ~reset_pin;
  }
  if (bit(osc_mode, 1)) {  // low-frequency crystal on B7 and B6
    b_en |= 0xC0;
    b_dir &= ~0xC0u;
  } else if (bit(osc_mode, 0)) {  // external clock on B6
    b_en |= 1u << kExtClockPin;
    b_dir &= ~(1u << kExtClockPin);
  }
  if (clock_out_on(*this)) {  // clock output
    const unsigned p = 1u << kClockOutPin;
    b_en |= p;
    b_dir |= p;
    b_val_en |= p;
    b_val = (b_val & ~p) | (clk_main & 1u) << kClockOutPin;
  }
  if (spi[0].pgm_enabled) {  // serial programming answers on the SPI 0 data output
    const unsigned p = 1u << kProgDataOutPin;
    b_en |= p;
    b_dir |= p;
    b_val_en |= p;
    b_val = (b_val & ~p) | (spi[0].sdo & 1u) << kProgDataOutPin;
  }
  if (prog_par_mode && !prog_hv_serial) {  // parallel programming: ready on D1, the read byte out
    const unsigned p = 1u << kReadyPin;
    d_en |= p;
    d_dir |= p;
    d_val_en |= p;
    d_val = (d_val & ~p) | (~nvm_busy & 1u) << kReadyPin;
    if (!bit(port[kPortD].pin_prev, 2)) {
      const unsigned byte = ~prog_rd_byte_n & 0xFFu;
      b_en |= 0x3F, b_dir |= 0x3F, b_val_en |= 0x3F;
      b_val = (b_val & ~0x3Fu) | (byte & 0x3Fu);
      c_en |= 0x03, c_dir |= 0x03, c_val_en |= 0x03;
      c_val = (c_val & ~0x03u) | (byte >> 6);
    }
  }
  if (ovr_c4_req) {
    c_val_en |= 0x10;
    c_val |= 0x10;
  }
  port[kPortB].ovr2_en = static_cast<uint8_t>(b_en);
  port[kPortB].ovr2_dir = static_cast<uint8_t>(b_dir);
  port[kPortB].ovr2_val_en = static_cast<uint8_t>(b_val_en);
  port[kPortB].ovr2_val = static_cast<uint8_t>(b_val);
  port[kPortC].ovr2_en = static_cast<uint8_t>(c_en & kMaskC);
  port[kPortC].ovr2_dir = static_cast<uint8_t>(c_dir & kMaskC);
  port[kPortC].ovr2_val_en = static_cast<uint8_t>(c_val_en & kMaskC);
  port[kPortC].ovr2_val = static_cast<uint8_t>(c_val & kMaskC);
  port[kPortD].ovr2_en = static_cast<uint8_t>(d_en);
  port[kPortD].ovr2_dir = static_cast<uint8_t>(d_dir);
  port[kPortD].ovr2_val_en = static_cast<uint8_t>(d_val_en);
  port[kPortD].ovr2_val = static_cast<uint8_t>(d_val);

  // Pin nets.
  const unsigned seen_c = pins_seen(port[kPortC], kMaskC);
  const unsigned seen_d = pins_seen(port[kPortD], 0xFFu);
  const unsigned seen_b = pins_seen(port[kPortB], 0xFFu);
  port_b_pin_net = osc_mode == 1 ? static_cast<uint8_t>(port[kPortB].pins & ~(1u << kExtClockPin)) : port[kPortB].pins;
  ext_irq0_pin = bit(seen_d, 2);
  ext_irq1_pin = bit(seen_d, 3);
  if constexpr (kConfig.ext_irq_inputs > 2) ext_irq2_pin = bit(port[kPortE].pins, kConfig.ext_irq2_port_e_bit);
  // Ports B, C and D serve three consecutive pin-change groups (from group 1 where port A takes 0).
  constexpr unsigned g = kPcGroupOfPortB;
  if constexpr (kConfig.has_port_a)
    pc_irq_change_a = static_cast<uint8_t>((pc_group_mask(0) & (port[kPortA].pin_prev ^ port[kPortA].pins)) != 0);
  pc_irq_change_b = static_cast<uint8_t>((pc_group_mask(g) & (port[kPortB].pin_prev ^ seen_b)) != 0);
  pc_irq_change_c = static_cast<uint8_t>((pc_group_mask(g + 1) & (port[kPortC].pin_prev ^ seen_c)) != 0);
  pc_irq_change_d = static_cast<uint8_t>((pc_group_mask(g + 2) & (port[kPortD].pin_prev ^ seen_d)) != 0);
}

// Every pass: the I/O clock's pin latches and the serial ports' pin inputs, which follow their clocks,
// from the pins as the takeover's override level shows them.
void Vsim_top::pin_latches() {
  if (clk_io) {
    if constexpr (kConfig.has_port_a) port[kPortA].pin_latch = port[kPortA].pins;
    port[kPortB].pin_latch = port_b_pin_net;
    port[kPortC].pin_latch = static_cast<uint8_t>(pins_seen(port[kPortC], kMaskC));
    port[kPortD].pin_latch = static_cast<uint8_t>(pins_seen(port[kPortD], 0xFFu));
  }
  if (clk_usart0) {
    const unsigned seen_d = pins_seen(port[kPortD], 0xFFu);
    usart[0].rx_pin_in = bit(seen_d, 0);
    usart[0].clkpin_in = bit(seen_d, 4);
  }
  if (clk_usart1) {
    usart[1].rx_pin_in = bit(port_b_pin_net, 4);
    usart[1].clkpin_in = bit(port_b_pin_net, 5);
  }
  if constexpr (kConfig.has_port_a && kConfig.usart_ports > 2) {
    if (clk_usart2) {
      const Port& a = port[kPortA];
      const unsigned seen_a = seen(a.ovr_val_en, a.ovr_val, a.pins);
      usart[2].rx_pin_in = bit(seen_a, kConfig.usart2_rx_pin);
      usart[2].clkpin_in = bit(seen_a, kConfig.usart2_clock_pin);
    }
  }
}

// What the pin takeover compares itself: the fields formed in every pass (the low fuse latch, the reset
// pin's disable, the NVM's busy flag) and the pin-change masks (stored on every I/O clock edge) a byte
// each, and each port it reads as two words (bytes 0 to 7 and 7 to 14: its pins and pin samples among
// them), read from the store's bytes at the ports' place.
static_assert(sizeof(Port) == 15 && offsetof(Port, pins) < 8 && offsetof(Port, pin_prev) == 14,
              "the bytes of a port the pin takeover compares");
void Vsim_top::pinTakeoverInputs(uint64_t (&w)[kPinTakeoverWords]) const {
  const auto b = [](uint64_t v, unsigned lane) { return v << (8 * lane); };
  static_assert(kConfig.pc_groups <= 5, "the pin-change masks fill bytes 3 to 7");
  uint64_t masks = 0;
  for (unsigned g = 0; g < kConfig.pc_groups; ++g) masks |= b(pc_group_mask(g), 3 + g);
  w[0] = b(fuse_low_latch, 0) | b(ext_reset_disable, 1) | b(nvm_busy, 2) | masks;
  const uint8_t* const ports = ports_bytes(*this);
  for (unsigned k = kPinTakeoverFirstPort; k <= kPinTakeoverLastPort; ++k) {
    const uint8_t* p = ports + k * sizeof(Port);
    w[1 + 2 * (k - kPinTakeoverFirstPort)] = chip::load_word(p);
    w[2 + 2 * (k - kPinTakeoverFirstPort)] = chip::load_word(p + 7);
  }
}

// The pin takeover behind its marks (kPinTakeoverMarks): left out while its last run was quiet (no
// clock or programming output on a pin), neither mark moved and what it compares stands. Every other
// field it reads is written by the select nets, which advance the pin inputs' mark when they move it,
// by the reset's step, or by the host alone, which forgets every mark.
void Vsim_top::pin_takeover_marked() {
  markedCall<MarkedTaken::kAsLeftWhenQuiet>(
      m_marked.pin_takeover, kPinTakeoverMarks,
      [&] {
        Words<kPinTakeoverWords> in;
        pinTakeoverInputs(in.w);
        return in;
      },
      [&] { pin_takeover(); },
      [&] {
        restNote(kRestNotedPins);  // the serial ports' pins follow the override level and port B's pins
        return !clock_out_on(*this) && !spi[0].pgm_enabled;
      });
}

// A reset starts: the pin registers clear (the SPI units' clock pins among them: noted).
void Vsim_top::port_pins_clear() {
  restNoteSpiPins();
  port[kPortB].pins = 0;
  port[kPortC].pins = 0;
  port[kPortD].pins = 0;
  port[kPortE].pins = 0;
}

}  // namespace kelto_b
