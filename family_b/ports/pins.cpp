// Port pins: the pad of every pin of ports B to E (whether the chip drives it and with which value,
// from the direction and output registers and two levels of overrides), the pin registers that latch
// the driven values, the second override level of the chip's modes (reset, reset pin, oscillator,
// clock output, debug-monitor line, serial programming), and the pin values that the peripherals and
// the pin-change detection see.
#include <cstring>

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

// One pad per bit: the second override level has the last word; in reset only it drives.
// A port's pads: the first override level over the direction and output registers (pins whose
// pad driver is switched off stay inputs), the second level over the first; the pins take the driven
// bits and keep the others.
void drive(Port& p, unsigned mask, unsigned drv_en, uint8_t reset) {
  const unsigned first = reset ? 0u : drv_en & ((p.ovr_en & p.ovr_dir) | (~p.ovr_en & p.dir));
  const unsigned oe = ((p.ovr2_en & p.ovr2_dir) | (~p.ovr2_en & first)) & mask;
  const unsigned first_val = (p.ovr_val_en & p.ovr_val) | (~p.ovr_val_en & p.out);
  const unsigned out = ((p.ovr2_val_en & p.ovr2_val) | (~p.ovr2_val_en & first_val)) & mask;
  p.pad_oe = static_cast<uint8_t>(oe);
  p.pad_out = static_cast<uint8_t>(out);
  p.pins = static_cast<uint8_t>(((p.pins & ~oe) | (out & oe)) & mask);
}

// The value of a pin as the chip's own logic sees it: the override value where the second level
// overrides it, else the pin register.
inline unsigned seen(unsigned val_en, unsigned val, unsigned pins) { return (val_en & val) | (~val_en & pins); }

}  // namespace

// Constant override nets, set once by the first settle half.
void Vsim_top::pin_constants() {
  port[kPortD].ovr_dir = 0x02;
  port[kPortC].ovr_dir = 0;
}

// First override level (the peripherals that take a pin: SPI units, two-wire interfaces, serial
// ports, the compare outputs of the timers, the comparator output), port E's second level, the pads
// of every port and port E's input path.
void Vsim_top::port_pads() {
  // Serial ports: in use while receiving, transmitting or still shifting; the clock pin is an output
  // in the SPI mode, and in the synchronous mode when its direction bit makes it one.
  unsigned rx_en[3] = {}, tx_pins[3] = {}, in_use[3] = {}, clk_oe[3] = {};
  const unsigned clk_dir[3] = {bit(port[kPortD].dir, kUsart0ClockPin), bit(port[kPortB].dir, kUsart1ClockPin),
                               kConfig.has_port_a ? bit(port[kPortA].dir, kConfig.usart2_clock_pin) : 0u};
  for (unsigned k = 0; k < kConfig.usart_ports; ++k) {
    rx_en[k] = bit(usart[k].ctrl_b, kUsartRxEnable);
    tx_pins[k] = bit(usart[k].ctrl_b, kUsartTxEnable) | (usart[k].tx_busy & 1u);
    in_use[k] = rx_en[k] | tx_pins[k];
    usart[k].in_use = static_cast<uint8_t>(in_use[k]);
    const unsigned mode = (usart[k].ctrl_c >> 6) & 3u;
    clk_oe[k] = mode == kUsartModeSpi || (mode == kUsartModeSync && clk_dir[k]) ? 1u : 0u;
  }
  // Timer compare channels that take their pins.
  const unsigned t0a = takes_pin(tim0_out_mode_a, bit(tim0_wave, 2) || !bit(tim0_wave, 0));
  const unsigned t0b = takes_pin(tim0_out_mode_b, !bit(tim0_wave, 0));
  const unsigned t2a = takes_pin(tim2_out_mode_a, bit(tim2_wave, 2) || !bit(tim2_wave, 0));
  const unsigned t2b = takes_pin(tim2_out_mode_b, !bit(tim2_wave, 0));
  unsigned t16a[3] = {}, t16b[3] = {};
  for (unsigned k = 0; k < 3; ++k) {
    if ((k == kTimer3 && !kConfig.has_timer3) || (k == kTimer4 && !kConfig.has_timer4)) continue;
    const Timer16& t = tim16[k];
    t16a[k] = takes_pin(t.out_mode_a, !t.pwm || bit(t.wave_hi, 1));
    t16b[k] = takes_pin(t.out_mode_b, !t.pwm);
  }

  // SPI units: host when enabled as host with its client-select pin high or an output; selected as
  // client when enabled with that pin low.
  const unsigned en0 = bit(spi[0].ctrl, kSpiEnable), master0 = bit(spi[0].ctrl, kSpiMaster);
  const unsigned ss0 = bit(port[kPortB].pins, 2), ss0_dir = bit(port[kPortB].dir, 2);
  const unsigned act0 = en0 & master0 & (ss0 | ss0_dir);
  const unsigned client0 = en0 & ~ss0 & ~(master0 & ss0_dir) & 1u;
  const unsigned mosi0 = en0 & master0 & (spi[0].sdo | (~bit(spi[0].ctrl, kSpiPhase) & spi[0].mosi_hold)) & 1u;
  const unsigned off0 = ~en0 & 1u;
  // B1, B2: timer 1's compare outputs; B3 to B5: SPI 0, else serial port 1, else (B3) timer 2.
  unsigned b_en = 0, b_dir = 0, b_val_en = 0, b_val = 0;
  b_val_en |= t16a[kTimer1] << 1 | t16b[kTimer1] << 2;
  b_val |= (tim16[kTimer1].out_a & 1u) << 1 | (tim16[kTimer1].out_b & 1u) << 2;
  b_en |= (en0 & ~master0 & 1u) << 2;
  const unsigned u1_tx = off0 & tx_pins[1] & in_use[1];
  b_en |= ((en0 & ~act0 & 1u) | u1_tx) << 3;
  b_dir |= u1_tx << 3;
  b_val_en |= (act0 | u1_tx | (off0 & ~in_use[1] & t2a & 1u)) << 3;
  const unsigned b3 = en0 ? mosi0 : in_use[1] ? (usart[1].txd_bit & ~coretest_act & 1u) : (tim2_out_a & 1u);
  b_val |= b3 << 3;
  b_en |= ((en0 & ~client0 & 1u) | (off0 & in_use[1] & rx_en[1])) << 4;
  b_val_en |= client0 << 4;
  b_val |= (spi[0].sdo & 1u) << 4;
  b_en |= (en0 & ~act0 & 1u) << 5;
  b_val_en |= (act0 | (off0 & in_use[1] & clk_oe[1])) << 5;
  b_val |= (en0 ? spi[0].sck_out & 1u : usart[1].clk_out & 1u) << 5;
  port[kPortB].ovr_en = static_cast<uint8_t>(b_en);
  port[kPortB].ovr_dir = static_cast<uint8_t>(b_dir);
  port[kPortB].ovr_val_en = static_cast<uint8_t>(b_val_en);
  port[kPortB].ovr_val = static_cast<uint8_t>(b_val);

  unsigned c_en = 0, c_val_en = 0, c_val = 0, e_en = 0, e_dir = 0, e_val_en = 0, e_val = 0;
  if constexpr (kConfig.spi_ports > 1) {
    const unsigned en1 = bit(spi[1].ctrl, kSpiEnable), master1 = bit(spi[1].ctrl, kSpiMaster);
    const unsigned ss1 = bit(port[kPortE].pins, 2), ss1_dir = bit(port[kPortE].dir, 2);
    const unsigned act1 = en1 & master1 & (ss1 | ss1_dir);
    const unsigned client1 = en1 & ~ss1 & ~(master1 & ss1_dir) & 1u;
    const unsigned mosi1 = (spi[1].sdo | (master1 & ~bit(spi[1].ctrl, kSpiPhase) & spi[1].mosi_hold)) & 1u;
    c_en |= (en1 & ~client1 & 1u) | (en1 & ~act1 & 1u) << 1;
    c_val_en |= client1 | act1 << 1;
    c_val |= (spi[1].sdo & 1u) | (spi[1].sck_out & 1u) << 1;
    e_en |= (en1 & ~master1 & 1u) << 2 | (en1 & ~act1 & 1u) << 3;
    e_val_en |= act1 << 3;
    e_val |= mosi1 << 3;
  }
  // Two-wire interfaces: an enabled interface's lines reach the pins only through the second level.
  const unsigned twi0 = bit(i2c[0].ctrl, kTwiEnable);
  c_en |= (twi0 << 4) | (twi0 << 5);
  c_val_en |= (twi0 << 4) | (twi0 << 5);
  c_val |= (i2c[0].sda_drive & twi0) << 4 | (i2c[0].scl_drive & twi0) << 5;
  const unsigned twi1 = kConfig.twi_ports > 1 ? bit(i2c[1].ctrl, kTwiEnable) : 0u;
  const unsigned e0 = misc_bit_4f | twi1;  // comparator output or the second interface's data line
  e_en |= e0 | twi1 << 1;
  e_dir |= ~twi1 & 1u;
  e_val_en |= e0 | twi1 << 1;
  e_val |= (twi1 ? i2c[1].sda_drive & 1u : 0u) | (twi1 & i2c[1].scl_drive) << 1;
  // Port D: serial port 0 on D0, D1 and D4, timers 3 and 4 on D0 to D2, timer 2 on D3, timer 0 on
  // D5 and D6. Its direction override value is the constant of the first settle half.
  unsigned d_en = 0, d_val_en = 0, d_val = 0;
  d_en |= rx_en[0] | tx_pins[0] << 1;
  d_val_en |= t16a[kTimer3];
  d_val |= tim16[kTimer3].out_a & 1u;
  d_val_en |= (tx_pins[0] | (~rx_en[0] & t16a[kTimer4] & 1u)) << 1;
  d_val |= (in_use[0] ? usart[0].txd_bit & 1u : tim16[kTimer4].out_a & 1u) << 1;
  const unsigned t3b = tim16[kTimer3].out_b & 1u, t4b = tim16[kTimer4].out_b & 1u;
  d_val_en |= (t16b[kTimer3] | t16b[kTimer4]) << 2;
  d_val |= (bit(port[kPortD].out, kTimerOutputsPinD2) ? (t3b | t4b) : (t3b & t4b)) << 2;
  d_val_en |= t2b << 3 | clk_oe[0] << 4 | t0b << 5 | t0a << 6;
  d_val |= (tim2_out_b & 1u) << 3 | (usart[0].clk_out & 1u) << 4 | (tim0_out_b & 1u) << 5 | (tim0_out_a & 1u) << 6;
  port[kPortD].ovr_en = static_cast<uint8_t>(d_en);
  port[kPortD].ovr_val_en = static_cast<uint8_t>(d_val_en);
  port[kPortD].ovr_val = static_cast<uint8_t>(d_val);

  port[kPortC].ovr_en = static_cast<uint8_t>(c_en & kMaskC);
  port[kPortC].ovr_val_en = static_cast<uint8_t>(c_val_en & kMaskC);
  port[kPortC].ovr_val = static_cast<uint8_t>(c_val & kMaskC);
  port[kPortE].ovr_en = static_cast<uint8_t>(e_en & kMaskE);
  port[kPortE].ovr_dir = static_cast<uint8_t>(e_dir & kMaskE);
  port[kPortE].ovr_val_en = static_cast<uint8_t>(e_val_en & kMaskE);
  port[kPortE].ovr_val = static_cast<uint8_t>(e_val & kMaskE);

  // Port E's second level: in reset every pin is released.
  port[kPortE].ovr2_en = sys_reset ? kMaskE : 0;
  port[kPortE].ovr2_dir = 0;
  port[kPortE].ovr2_val_en = 0;
  port[kPortE].ovr2_val = 0;

  // Port A: the third serial port where the build has one (receive, transmit and clock pins).
  if constexpr (kConfig.has_port_a && kConfig.usart_ports > 2) {
    constexpr unsigned rx = kConfig.usart2_rx_pin, tx = kConfig.usart2_tx_pin, ck = kConfig.usart2_clock_pin;
    port[kPortA].ovr_en = static_cast<uint8_t>(rx_en[2] << rx | tx_pins[2] << tx);
    port[kPortA].ovr_dir = static_cast<uint8_t>(1u << tx);
    port[kPortA].ovr_val_en = static_cast<uint8_t>(tx_pins[2] << tx | clk_oe[2] << ck);
    port[kPortA].ovr_val = static_cast<uint8_t>((usart[2].txd_bit & 1u) << tx | (usart[2].clk_out & 1u) << ck);
  }

  const uint8_t reset = sys_reset;
  if constexpr (kConfig.has_port_a) drive(port[kPortA], 0xFF, 0xFF, reset);
  drive(port[kPortB], 0xFF, ~ptc_pin_off_b & 0xFFu, reset);
  drive(port[kPortC], kMaskC, ~ptc_pin_off_c & kMaskC & 0xFFu, reset);
  drive(port[kPortD], 0xFF, ~ptc_pin_off_d & 0xFFu, reset);
  // kelto_b3's devices without the second select have no port E: it drives no pin and the core's
  // copy of its pins is not updated.
  const bool port_e_on = !kConfig.has_dev_sel_b || dev_sel_b;
  drive(port[kPortE], kMaskE, port_e_on ? ~ptc_pin_off_e & kMaskE & 0xFFu : 0u, reset);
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

// The pads, left out while every field they read or write stands as it stood before a run that
// changed none of them (the pads read the pins they then drive, so the memo keeps their outputs
// too, and a run counts only when it left them as it found them). A run that finds the fields moved
// takes them after it; the next run that finds them standing tells whether they are such a point.
// While they keep moving (a peripheral working its pins), they are taken only every eighth run until
// a run finds such a point.
void Vsim_top::port_pads_memo() {
  PadsMemo& m = m_padsMemo;
  const bool same = m.kept && padsMemoSame();
  if (same && m.fixpoint && unitMemoSkips()) return;
  const bool settled = same && m.fixpoint;
  port_pads();
  if (same) {
    // The memo kept this run's inputs. The run writes nothing but the ports and the serial ports'
    // in-use nets: it changed no kept field when those stand.
    m.fixpoint = std::memcmp(m.port, port, sizeof port) == 0 && memo_same_units(m.usart_in_use, usart, &Usart::in_use);
    if (m.fixpoint) m.misses = 0;
  } else {
    m.kept = m.misses < 2 || (m.misses & 7u) == 0;
    if (m.kept) padsMemoTake();
    m.fixpoint = false;
    ++m.misses;
  }
  if (VL_UNLIKELY(settled)) unitMemoChecked();
}

bool Vsim_top::padsMemoSame() const {
  const PadsMemo& m = m_padsMemo;
  // The ports first: their pins move whenever a peripheral or the host works one.
  return std::memcmp(m.port, port, sizeof port) == 0 && KELTO_B_PADS_MEMO(KELTO_B_MEMO_SAME, KELTO_B_MEMO_SAME_UNITS)
         (VL_UNLIKELY(m_padsTxEnableDropped) || memo_same_units(m.usart_ctrl_b, usart, &Usart::ctrl_b));
}

void Vsim_top::padsMemoTake() {
  PadsMemo& m = m_padsMemo;
  KELTO_B_PADS_MEMO(KELTO_B_MEMO_TAKE, KELTO_B_MEMO_TAKE_UNITS)
  memo_take_units(m.usart_ctrl_b, usart, &Usart::ctrl_b);
  std::memcpy(m.port, port, sizeof port);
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

// Second override level of ports B, C and D by the chip's modes, and the pin values the peripherals
// see. The factory test modes, which need the test-enable pin that nothing drives, are not built.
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
  if (!coretest_act && bit(fuse_low_latch, kClockOutFuse) && !prog_par_mode) {  // clock output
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
  const unsigned seen_c = seen(c_val_en, c_val, port[kPortC].pins) & kMaskC;
  const unsigned seen_d = seen(d_val_en, d_val, port[kPortD].pins) & 0xFFu;
  const unsigned seen_b = seen(b_val_en, b_val, port[kPortB].pins) & 0xFFu;
  port_b_pin_net = osc_mode == 1 ? static_cast<uint8_t>(port[kPortB].pins & ~(1u << kExtClockPin)) : port[kPortB].pins;
  if (clk_io) {
    if constexpr (kConfig.has_port_a) port[kPortA].pin_latch = port[kPortA].pins;
    port[kPortB].pin_latch = port_b_pin_net;
    port[kPortC].pin_latch = static_cast<uint8_t>(seen_c);
    port[kPortD].pin_latch = static_cast<uint8_t>(seen_d);
  }
  ext_irq0_pin = bit(seen_d, 2);
  ext_irq1_pin = bit(seen_d, 3);
  if constexpr (kConfig.ext_irq_inputs > 2) ext_irq2_pin = bit(port[kPortE].pins, kConfig.ext_irq2_port_e_bit);
  if (clk_usart0) {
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
  // Ports B, C and D serve three consecutive pin-change groups (from group 1 where port A takes 0).
  constexpr unsigned g = kPcGroupOfPortB;
  if constexpr (kConfig.has_port_a)
    pc_irq_change_a = static_cast<uint8_t>((pc_group_mask(0) & (port[kPortA].pin_prev ^ port[kPortA].pins)) != 0);
  pc_irq_change_b = static_cast<uint8_t>((pc_group_mask(g) & (port[kPortB].pin_prev ^ seen_b)) != 0);
  pc_irq_change_c = static_cast<uint8_t>((pc_group_mask(g + 1) & (port[kPortC].pin_prev ^ seen_c)) != 0);
  pc_irq_change_d = static_cast<uint8_t>((pc_group_mask(g + 2) & (port[kPortD].pin_prev ^ seen_d)) != 0);
}

// A reset starts: the pin registers clear.
void Vsim_top::port_pins_clear() {
  port[kPortB].pins = 0;
  port[kPortC].pins = 0;
  port[kPortD].pins = 0;
  port[kPortE].pins = 0;
}

}  // namespace kelto_b
