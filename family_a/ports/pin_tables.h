// Per-pin constants of the port pin logic: the priority select that every pin's sense enable, drive
// value, output enable and (port F) invert bit goes through, the field widths of each port's packed
// request vectors, the input-configuration and output-enable candidate words of the port registers,
// and the request sources of every field bit.
#pragma once
#include <cstdint>

#include "family_a/ports/pin_layout.h"

namespace kelto_a::pins {

// Priority select: with request field `req` (width m) and candidates `cand` (width m + 1), the
// candidate of the lowest set request bit, else the top candidate.
constexpr uint8_t priority_select(uint32_t req, uint32_t cand, unsigned m) {
  const uint32_t r = req & ((1u << m) - 1u);
  if (r == 0) return static_cast<uint8_t>(cand >> m & 1u);
  return static_cast<uint8_t>(cand >> __builtin_ctz(r) & 1u);
}

// Field n of a packed vector whose fields have the widths `w`; a field at or past `bits` reads 0.
constexpr uint32_t field_of(uint64_t vec, const uint8_t* w, unsigned n, unsigned bits) {
  unsigned off = 0;
  for (unsigned k = 0; k < n; ++k) off += w[k];
  if (off >= bits) return 0;
  return static_cast<uint32_t>(vec >> off) & ((1u << w[n]) - 1u);
}

// Field widths by port (A to F) and pin; a pin a port lacks has width 0.
struct Widths {
  uint8_t w[kPorts][8];
  constexpr unsigned total(unsigned p) const {
    unsigned t = 0;
    for (unsigned n = 0; n < 8; ++n) t += w[p][n];
    return t;
  }
};
// Sense-enable requests (port D has none: its pins are always enabled by their input configuration).
inline constexpr Widths kSenseWidths = {{{3, 2, 2, 2, 2, 2, 2, 2},
                                         {3, 3, 3, 3, 3, 3},
                                         {1, 1, 1, 1, 3, 3, 3, 3},
                                         {},
                                         {3, 3, 3, 3},
                                         {3, 2, 3, 2, 2, 2, 3}}};
inline constexpr Widths kOutWidths = {{{3, 1, 3, 3, 4, 3, 3, 3},
                                       {2, 1, 2, 1, 3, 2},
                                       {4, 3, 3, 2, 2, 1, 1, 1},
                                       {1, 1, 2, 2, 1, 1, 3, 2},
                                       {2, 2, 3, 1},
                                       {2, 2, 3, 2, 3, 2, 3}}};
inline constexpr Widths kOeWidths = {{{4, 2, 5, 5, 4, 3, 4, 6},
                                      {3, 2, 3, 2, 4, 3},
                                      {5, 4, 5, 5, 3, 2, 3, 3},
                                      {2, 2, 3, 3, 2, 2, 5, 3},
                                      {3, 3, 4, 3},
                                      {5, 3, 5, 4, 4, 3, 7}}};
inline constexpr uint8_t kInvWidthsF[7] = {1, 1, 2, 1, 1, 1, 3};

// Terms of the pin logic's request and value words: bit i of the 256-bit term word
// (ports_terms[i / 64]). Bits 0-31 are the chip-wide holds and overrides (they also select the sense
// enables and port F's invert bits), 32-63 the other chip-wide values, 64-191 the peripherals'
// requests, 192-255 the peripherals' values. Bit 0 is always 0.
enum Src : uint8_t {
  kZero = 0,     // no source: always 0
  kHold,         // sys_reset_hold
  kRst7,         // rst_status bit 7, the common peripheral reset
  kRst4,         // rst_status bit 4
  kPin0Hold,     // dbg_port_wire_e, the hold of pin A0
  kTestStrap,    // pin_test_strap
  kPinCfg1,      // sys_cfg_pin_cfg = 1
  kPinCfg2,      // sys_cfg_pin_cfg = 2
  kCfg5b3,       // sys_cfg_reg5_b3
  kDbgExtRst,    // dbg_port_ext_reset_inhibit
  kBod4b1,       // bod_reg4_b1
  kBod4b2,       // bod_reg4_b2
  kOvrF01a,      // pin_oe_ovr_f01 bit 0
  kOvrF01b,      // pin_oe_ovr_f01 bit 1
  kOvrF2Req,     // the debug break at its alternate pin F2 (ocd_ext_break_pin_b)
  kOvrF6Req,     // the debug break at its default pin F6 (ocd_ext_break_pin_a)
  kOvrA23a,      // the two-wire pins A2/A3 in use (twi0_pins_used_q2) bit 0
  kOvrA23b,      // the same, bit 1
  kOvrC23a,      // pin_oe_ovr_c23_a OR the two-wire pins C2/C3 in use (twi0_pins_used_alt_q2), bit 0
  kOvrC23b,      // the same, bit 1
  kOvrF23a,      // pin_oe_ovr_f23 bit 0
  kOvrF23b,      // pin_oe_ovr_f23 bit 1
  kOvrA7Req,     // pin_ovr_a7 bit 1
  kRequestSources,
  kRstSys = 32,  // rst_sys (no request: it reruns the pin logic)
  kConst5 = 33,  // isynt_const5 bits 0-4 at 33-37
  kDbgValSel = 38,
  kDbgBusBusy = 39,
  kHoldMode = 40,  // pin_hold_mode, 2 bits
  // Peripheral requests.
  kWaveHi = 64,    // port_mux_wave_hi_port<x> bit k at 64 + 3x + k (x: A 0 .. F 5)
  kWaveLo = 82,    // port_mux_wave_lo_port<x> bit k at 82 + 3x + k
  kTcPin = 100,    // timcapt[k].out_pin_a at 100 + k
  kTcAlt = 104,    // timcapt[k].out_pin_b at 104 + k
  kCclPin = 108,   // ccl_out_pins_a bit L at 108 + L
  kCclAlt = 112,   // ccl_out_pins_b bit L at 112 + L
  kEvPin = 116,    // port_mux_event_out_pins bit x at 116 + x
  kEvAlt = 122,    // port_mux_event_out_alt_pins bit x at 122 + x
  kTx = 128,       // serial port K transmits on its route-r pin: 128 + 2K + r
  kOd = 136,       // serial port K's open-drain request on its route-r pin: 136 + 2K + r
  kClkoutEn = 144,  // clkctrl_clkout_en
  kWaveE3 = 145,    // waveform route 4 AND wave_timer_out_lo bit 0
  kSpi = 146,       // pin_func_vec bit b (the SPI pin controls) at 146 + b
  // Peripheral values.
  kValLo = 192,    // wave_timer_out_value_lo bit k
  kValHi = 195,    // wave_timer_out_value_hi bit k
  kTcOut = 198,    // timcapt[k].out
  kCclOut = 202,   // ccl_pin_out bit L
  kEvVal = 206,    // event_sys_user_in bit 9 + x
  kTxVal = 212,    // usart[K].pin_ovr bit 10
  kClkout = 216,   // clkctrl_clkout
  kA7Val = 217,    // pin_ovr_a7 bit 0
  kF26Val = 218,   // dbg_port_pin_hs_state bit 0 (pin_ovr_f26_val)
  kDbgVal = 219,   // dbg_pin_val_sel AND NOT dbg_bus_busy
  kSimRst1 = 220,  // sim_reset_req bit 1
  kBodClkIn = 221,  // bod_clk_in
};
static_assert(kRequestSources <= 32, "the request sources fit the low word");

constexpr uint8_t wave_hi(unsigned x, unsigned k) { return static_cast<uint8_t>(kWaveHi + 3 * x + k); }
constexpr uint8_t wave_lo(unsigned x, unsigned k) { return static_cast<uint8_t>(kWaveLo + 3 * x + k); }
constexpr uint8_t at(Src base, unsigned i) { return static_cast<uint8_t>(base + i); }
constexpr uint8_t tx(unsigned port, unsigned route) { return static_cast<uint8_t>(kTx + 2 * port + route); }
constexpr uint8_t od(unsigned port, unsigned route) { return static_cast<uint8_t>(kOd + 2 * port + route); }

// Bit i of a term word.
inline unsigned term(const uint64_t* t, uint8_t i) { return static_cast<unsigned>(t[i >> 6] >> (i & 63u)) & 1u; }

struct Sources {
  uint8_t s[kPorts][8][8];  // [port][pin][field bit]
};

// Sense-enable requests, bit 0 first.
inline constexpr Sources kSenseSrc = {{
    {{kHold, kRst7, kPin0Hold}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7},
     {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}},
    {{kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2},
     {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2}},
    {{kHold}, {kHold}, {kHold}, {kHold}, {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2},
     {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2}},
    {},
    {{kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2}, {kHold, kPinCfg1, kPinCfg2},
     {kHold, kPinCfg1, kPinCfg2}},
    {{kHold, kOvrF01a, kOvrF01b}, {kHold, kOvrF01b}, {kHold, kPinCfg1, kOvrF2Req}, {kHold, kPinCfg1},
     {kHold, kPinCfg1}, {kHold, kPinCfg1}, {kHold, kCfg5b3, kOvrF6Req}},
}};

// Output-value requests, bit 0 first (the override of highest priority), and the value each drives.
inline constexpr Sources kOutSrc = {{
    {{kPin0Hold, wave_hi(0, 0), tx(0, 0)},
     {wave_hi(0, 1)},
     {wave_hi(0, 2), at(kTcPin, 0), at(kEvPin, 0)},
     {at(kCclPin, 0), wave_lo(0, 0), at(kTcPin, 1)},
     {kTestStrap, wave_lo(0, 1), tx(0, 1), at(kSpi, 8)},
     {kTestStrap, wave_lo(0, 2), at(kSpi, 5)},
     {kTestStrap, at(kCclAlt, 0), at(kSpi, 2)},
     {kClkoutEn, kOvrA7Req, at(kEvAlt, 0)}},
    {{wave_hi(1, 0), tx(3, 0)},
     {wave_hi(1, 1)},
     {at(kEvPin, 1), wave_hi(1, 2)},
     {wave_lo(1, 0)},
     {wave_lo(1, 1), at(kTcAlt, 2), tx(3, 1)},
     {wave_lo(1, 2), at(kTcPin, 3)}},
    {{wave_hi(2, 0), at(kTcPin, 2), at(kSpi, 18), tx(1, 0)},
     {wave_hi(2, 1), at(kTcAlt, 3), at(kSpi, 15)},
     {wave_hi(2, 2), at(kEvPin, 2), at(kSpi, 12)},
     {at(kCclPin, 1), wave_lo(2, 0)},
     {wave_lo(2, 1), tx(1, 1)},
     {wave_lo(2, 2)},
     {at(kCclAlt, 1)},
     {at(kEvAlt, 2)}},
    {{wave_hi(3, 0)},
     {wave_hi(3, 1)},
     {wave_hi(3, 2), at(kEvPin, 3)},
     {at(kCclPin, 2), wave_lo(3, 0)},
     {wave_lo(3, 1)},
     {wave_lo(3, 2)},
     {at(kCclAlt, 2), kBod4b1, kBod4b2},
     {kTestStrap, at(kEvAlt, 3)}},
    {{wave_hi(4, 0), at(kSpi, 28)},
     {wave_hi(4, 1), at(kSpi, 25)},
     {wave_hi(4, 2), at(kEvPin, 4), at(kSpi, 22)},
     {kWaveE3}},
    {{wave_hi(5, 0), tx(2, 0)},
     {kTestStrap, wave_hi(5, 1)},
     {kOvrF2Req, wave_hi(5, 2), at(kEvPin, 5)},
     {at(kCclPin, 3), wave_lo(5, 0)},
     {wave_lo(5, 1), at(kTcAlt, 0), tx(2, 1)},
     {wave_lo(5, 2), at(kTcAlt, 1)},
     {kDbgExtRst, kOvrF6Req, at(kCclAlt, 3)}},
}};
// Port D pins 3 and 6 drive the custom-logic table 2's output for its request (their candidates' bit
// 0 would otherwise be 0 and an enabled table output would pull the pin low).
inline constexpr Sources kOutVal = {{
    {{kZero, at(kValLo, 0), at(kTxVal, 0)},
     {at(kValLo, 1)},
     {at(kValLo, 2), at(kTcOut, 0), at(kEvVal, 0)},
     {at(kCclOut, 0), at(kValHi, 0), at(kTcOut, 1)},
     {at(kConst5, 2), at(kValHi, 1), at(kTxVal, 0), at(kSpi, 9)},
     {at(kConst5, 3), at(kValHi, 2), at(kSpi, 6)},
     {at(kConst5, 4), at(kCclOut, 0), at(kSpi, 3)},
     {kClkout, kA7Val, at(kEvVal, 0)}},
    {{at(kValLo, 0), at(kTxVal, 3)},
     {at(kValLo, 1)},
     {at(kEvVal, 1), at(kValLo, 2)},
     {at(kValHi, 0)},
     {at(kValHi, 1), at(kTcOut, 2), at(kTxVal, 3)},
     {at(kValHi, 2), at(kTcOut, 3)}},
    {{at(kValLo, 0), at(kTcOut, 2), at(kSpi, 19), at(kTxVal, 1)},
     {at(kValLo, 1), at(kTcOut, 3), at(kSpi, 16)},
     {at(kValLo, 2), at(kEvVal, 2), at(kSpi, 13)},
     {at(kCclOut, 1), at(kValHi, 0)},
     {at(kValHi, 1), at(kTxVal, 1)},
     {at(kValHi, 2)},
     {at(kCclOut, 1)},
     {at(kEvVal, 2)}},
    {{at(kValLo, 0)},
     {at(kValLo, 1)},
     {at(kValLo, 2), at(kEvVal, 3)},
     {at(kCclOut, 2), at(kValHi, 0)},
     {at(kValHi, 1)},
     {at(kValHi, 2)},
     {at(kCclOut, 2), kSimRst1, kBodClkIn},
     {at(kConst5, 0), at(kEvVal, 3)}},
    {{at(kValLo, 0), at(kSpi, 29)},
     {at(kValLo, 1), at(kSpi, 26)},
     {at(kValLo, 2), at(kEvVal, 4), at(kSpi, 23)},
     {at(kValHi, 0)}},
    {{at(kValLo, 0), at(kTxVal, 2)},
     {at(kConst5, 1), at(kValLo, 1)},
     {kF26Val, at(kValLo, 2), at(kEvVal, 5)},
     {at(kCclOut, 3), at(kValHi, 0)},
     {at(kValHi, 1), at(kTcOut, 0), at(kTxVal, 2)},
     {at(kValHi, 2), at(kTcOut, 1)},
     {kDbgVal, kF26Val, at(kCclOut, 3)}},
}};

// Output-enable requests, bit 0 first (the values they force are the output-enable candidates).
inline constexpr Sources kOeSrc = {{
    {{kHold, kPin0Hold, kRst7, od(0, 0)},
     {kHold, kRst7},
     {kOvrA23a, kHold, kRst7, at(kTcPin, 0), at(kEvPin, 0)},
     {kOvrA23b, kHold, kRst7, at(kCclPin, 0), at(kTcPin, 1)},
     {kHold, kRst7, od(0, 1), at(kSpi, 7)},
     {kHold, kRst7, at(kSpi, 4)},
     {kHold, kRst7, at(kCclAlt, 0), at(kSpi, 1)},
     {kHold, kRst7, kClkoutEn, kOvrA7Req, at(kEvAlt, 0), at(kSpi, 0)}},
    {{kHold, kRst7, od(3, 0)},
     {kHold, kRst7},
     {kHold, kRst7, at(kEvPin, 1)},
     {kHold, kRst7},
     {kHold, kRst7, at(kTcAlt, 2), od(3, 1)},
     {kHold, kRst7, at(kTcPin, 3)}},
    {{kHold, kRst7, at(kTcPin, 2), at(kSpi, 17), od(1, 0)},
     {kHold, kRst7, at(kTcAlt, 3), at(kSpi, 14)},
     {kOvrC23a, kHold, kRst7, at(kEvPin, 2), at(kSpi, 11)},
     {kOvrC23b, kHold, kRst7, at(kCclPin, 1), at(kSpi, 10)},
     {kHold, kRst7, od(1, 1)},
     {kHold, kRst7},
     {kHold, kRst7, at(kCclAlt, 1)},
     {kHold, kRst7, at(kEvAlt, 2)}},
    {{kHold, kRst7},
     {kHold, kRst7},
     {kHold, kRst7, at(kEvPin, 3)},
     {kHold, kRst7, at(kCclPin, 2)},
     {kHold, kRst7},
     {kHold, kRst7},
     {kHold, kRst7, at(kCclAlt, 2), kBod4b1, kBod4b2},
     {kHold, kRst7, at(kEvAlt, 3)}},
    {{kHold, kRst7, at(kSpi, 27)},
     {kHold, kRst7, at(kSpi, 24)},
     {kHold, kRst7, at(kEvPin, 4), at(kSpi, 21)},
     {kHold, kRst7, at(kSpi, 20)}},
    {{kHold, kRst7, kOvrF01a, kOvrF01b, od(2, 0)},
     {kHold, kRst7, kOvrF01b},
     {kOvrF23a, kHold, kRst7, kOvrF2Req, at(kEvPin, 5)},
     {kOvrF23b, kHold, kRst7, at(kCclPin, 3)},
     {kHold, kRst7, at(kTcAlt, 0), od(2, 1)},
     {kHold, kRst7, at(kTcAlt, 1)},
     {kHold, kRst4, kDbgExtRst, kCfg5b3, kRst7, kOvrF6Req, at(kCclAlt, 3)}},
}};

// Port F invert-select requests, bit 0 first.
inline constexpr uint8_t kInvSrcF[7][3] = {{kTestStrap}, {kTestStrap}, {kTestStrap, kOvrF2Req}, {kTestStrap},
                                           {kTestStrap}, {kTestStrap}, {kTestStrap, kDbgExtRst, kOvrF6Req}};

// The per-pin constants of the register block's tail (port_pin_const) are the constexpr tables below
// (kInCfg, kOeConst, invert_q_bit) with port A's and port F's words after them; no field holds them.

// The input-configuration word of each pin (port_pin_in_cfg, the sense-enable candidates): the
// input-enable bit (1 unless the sense code is 4) and the bits that are always 1.
struct InCfg {
  uint8_t enable_bit;
  uint8_t ones;
};
inline constexpr InCfg kInCfg[kPorts][8] = {
    {{3, 0x7}, {2, 0x3}, {2, 0x3}, {2, 0x3}, {2, 0x3}, {2, 0x3}, {2, 0x3}, {2, 0x3}},
    {{3, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}},
    {{1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}},
    {{1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}, {1, 0x1}},
    {{3, 0x1}, {3, 0x1}, {3, 0x1}, {3, 0x1}},
    {{3, 0x3}, {2, 0x1}, {3, 0x5}, {2, 0x1}, {2, 0x1}, {2, 0x1}, {3, 0x7}},
};

// Output-enable candidate constants (the override values below the direction bit, which sits at
// the field width) of ports B to E; port A's come from the hold-mode word, port F's from the
// debug port's tie-off word.
inline constexpr uint8_t kOeConst[kPorts][8] = {
    {},
    {0x05, 0x01, 0x05, 0x01, 0x0D, 0x05},
    {0x15, 0x05, 0x0A, 0x0A, 0x05, 0x01, 0x05, 0x05},
    {0x01, 0x01, 0x05, 0x05, 0x01, 0x01, 0x1C, 0x05},
    {0x01, 0x01, 0x05, 0x01},
    {},
};
// Port A's output-enable override values with and without the hold-mode value.
inline constexpr uint64_t kPortAOeHold = 0x0E295D698ull, kPortAOeNoHold = 0x0E295C608ull;
// Port F's tie-off word and its debug terms.
inline constexpr uint32_t kPortFAltWord = 0x40BB5230u, kPortFAltExt12 = 0x20000800u, kPortFAltDrive = 0x04000000u;

// Bit of the invert bit in each pin's registered invert word (bit 1; port F pins 2 and 6: 2 and 3).
constexpr unsigned invert_q_bit(unsigned port, unsigned pin) {
  return port == 5 && pin == 2 ? 2 : port == 5 && pin == 6 ? 3 : 1;
}

}  // namespace kelto_a::pins
