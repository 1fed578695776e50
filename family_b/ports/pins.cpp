// Port pins: the pad of every pin of ports B to E (whether the chip drives it and with which value,
// from the direction and output registers and two levels of overrides), the pin registers that latch
// the driven values, the second override level of the chip's modes (reset, reset pin, oscillator,
// clock output, debug-monitor line, serial programming), and the pin values that the peripherals and
// the pin-change detection see.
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

// First override level (the peripherals that take a pin), port E's second level, the pads of every
// port and port E's input path. Pins whose peripheral registers this model does not hold yet keep
// their direction and output registers.
void Vsim_top::port_pads() {
  // SPI units: host when enabled as host with its client-select pin high or an output; selected as
  // client when enabled with that pin low.
  const unsigned en0 = bit(spi[0].ctrl, kSpiEnable), master0 = bit(spi[0].ctrl, kSpiMaster);
  const unsigned ss0 = bit(port[kPortB].pins, 2), ss0_dir = bit(port[kPortB].dir, 2);
  const unsigned act0 = en0 & master0 & (ss0 | ss0_dir);
  const unsigned client0 = en0 & ~ss0 & ~(master0 & ss0_dir) & 1u;
  const unsigned mosi_hold0 = ~(spi[0].state_a & ~spi[0].state_b) & 1u;
  const unsigned mosi0 = en0 & master0 & (spi[0].sdo | (~bit(spi[0].ctrl, kSpiPhase) & mosi_hold0)) & 1u;
  unsigned b_en = 0, b_dir = 0, b_val_en = 0, b_val = 0;
  b_en |= (en0 & ~master0 & 1u) << 2;
  b_en |= (en0 & ~act0 & 1u) << 3;
  b_val_en |= act0 << 3;
  b_val |= mosi0 << 3;
  b_en |= (en0 & ~client0 & 1u) << 4;
  b_val_en |= client0 << 4;
  b_val |= (spi[0].sdo & 1u) << 4;
  b_en |= (en0 & ~act0 & 1u) << 5;
  b_val_en |= act0 << 5;
  b_val |= (spi[0].sck_out & 1u) << 5;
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
  c_val |= (twi0_sda_out & twi0) << 4 | (twi0_scl_out & twi0) << 5;
  const unsigned twi1 = kConfig.twi_ports > 1 ? bit(i2c[1].ctrl, kTwiEnable) : 0u;
  const unsigned e0 = misc_bit_4f | twi1;  // comparator output or the second interface's data line
  e_en |= e0 | twi1 << 1;
  e_dir |= ~twi1 & 1u;
  e_val_en |= e0 | twi1 << 1;
  e_val |= (twi1 ? twi1_sda_out & 1u : 0u) | (twi1 & twi1_scl_out) << 1;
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

  const uint8_t reset = sys_reset;
  drive(port[kPortB], 0xFF, ~ptc_pin_off_b & 0xFFu, reset);
  drive(port[kPortC], kMaskC, ~ptc_pin_off_c & kMaskC & 0xFFu, reset);
  drive(port[kPortD], 0xFF, ~ptc_pin_off_d & 0xFFu, reset);
  drive(port[kPortE], kMaskE, ~ptc_pin_off_e & kMaskE & 0xFFu, reset);

  // Port E's input path on the I/O clock and its pin-change group.
  if (clk_io) {
    port_e_pin_in = port[kPortE].pins;
    port_e_pc_detect = static_cast<uint8_t>((ext_irq_pc_mask3 & (port_e_pin_in ^ port[kPortE].pin_sync)) != 0);
  }
  if constexpr (kConfig.pc_groups > 3) {
    const unsigned req3 = bit(ext_irq_pc_enable, 3) & (bit(ext_irq_pc_flags, 3) | port_e_pc_detect);
    ext_irq_pc_req = static_cast<decltype(ext_irq_pc_req)>((ext_irq_pc_req & ~8u) | req3 << 3);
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
    if (!bit(port[kPortD].pin_sync, 2)) {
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
    port[kPortB].pin_latch = port_b_pin_net;
    port[kPortC].pin_latch = static_cast<uint8_t>(seen_c);
    port[kPortD].pin_latch = static_cast<uint8_t>(seen_d);
  }
  ext_int_pins = static_cast<uint8_t>((seen_d >> 2) & 3u);
  ext_irq0_pin = bit(seen_d, 2);
  ext_irq1_pin = bit(seen_d, 3);
  if (clk_usart0) {
    usart[0].pin_d0 = bit(seen_d, 0);
    usart[0].pin_d4 = bit(seen_d, 4);
  }
  if (clk_usart1) {
    usart[1].pin_b4 = bit(port_b_pin_net, 4);
    usart[1].pin_b5 = bit(port_b_pin_net, 5);
  }
  pc_irq_change_b = static_cast<uint8_t>((ext_irq_pc_mask0 & (port[kPortB].pin_sync ^ seen_b)) != 0);
  pc_irq_change_c = static_cast<uint8_t>((ext_irq_pc_mask1 & (port[kPortC].pin_sync ^ seen_c)) != 0);
  pc_irq_change_d = static_cast<uint8_t>((ext_irq_pc_mask2 & (port[kPortD].pin_sync ^ seen_d)) != 0);
  const unsigned change = pc_irq_change_b | pc_irq_change_c << 1 | pc_irq_change_d << 2;
  const unsigned req = ext_irq_pc_enable & (ext_irq_pc_flags | change) & 7u;
  ext_irq_pc_req = static_cast<decltype(ext_irq_pc_req)>((ext_irq_pc_req & ~7u) | req);
}

// A reset starts: the pin registers clear.
void Vsim_top::port_pins_clear() {
  port[kPortB].pins = 0;
  port[kPortC].pins = 0;
  port[kPortD].pins = 0;
  port[kPortE].pins = 0;
}

}  // namespace kelto_b
