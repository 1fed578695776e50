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

// Request sources of the field bits that this module drives from chip-wide conditions; every other
// field bit is a peripheral's request (0 until the peripheral's override exists).
enum Src : uint8_t {
  kPeriph = 0,   // a peripheral override
  kHold,         // sys_reset_hold
  kRst7,         // rst_status bit 7, the common peripheral reset
  kRst4,         // rst_status bit 4
  kPin0Hold,     // porta_pin0_hold
  kTestStrap,    // pin_test_strap
  kPinCfg1,      // sys_cfg_pin_cfg = 1
  kPinCfg2,      // sys_cfg_pin_cfg = 2
  kCfg5b3,       // sys_cfg_reg5_b3
  kDbgExtRst,    // dbg_port_ext_reset_inhibit
  kBod4b1,       // bod_reg4_b1
  kBod4b2,       // bod_reg4_b2
  kZero,         // a request no logic computes in this build (held 0)
  kSrcCount
};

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
    {{kHold, kZero, kZero}, {kHold, kZero}, {kHold, kPinCfg1, kZero}, {kHold, kPinCfg1},
     {kHold, kPinCfg1}, {kHold, kPinCfg1}, {kHold, kCfg5b3, kZero}},
}};

// Output-value requests, bit 0 first.
inline constexpr Sources kOutSrc = {{
    {{kPin0Hold}, {}, {}, {}, {kTestStrap}, {kTestStrap}, {kTestStrap}, {kPeriph, kZero}},
    {},
    {},
    {{}, {}, {}, {}, {}, {}, {kPeriph, kBod4b1, kBod4b2}, {kTestStrap}},
    {},
    {{}, {kTestStrap}, {kZero}, {}, {}, {}, {kDbgExtRst, kZero}},
}};

// Output-enable requests, bit 0 first.
inline constexpr Sources kOeSrc = {{
    {{kHold, kPin0Hold, kRst7}, {kHold, kRst7}, {kZero, kHold, kRst7}, {kZero, kHold, kRst7},
     {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7, kPeriph, kZero}},
    {{kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}},
    {{kHold, kRst7}, {kHold, kRst7}, {kZero, kHold, kRst7}, {kZero, kHold, kRst7}, {kHold, kRst7},
     {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}},
    {{kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7},
     {kHold, kRst7, kPeriph, kBod4b1, kBod4b2}, {kHold, kRst7}},
    {{kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7}},
    {{kHold, kRst7, kZero, kZero}, {kHold, kRst7, kZero}, {kZero, kHold, kRst7, kZero},
     {kZero, kHold, kRst7}, {kHold, kRst7}, {kHold, kRst7},
     {kHold, kRst4, kDbgExtRst, kCfg5b3, kRst7, kZero}},
}};

// Port F invert-select requests, bit 0 first.
inline constexpr uint8_t kInvSrcF[7][3] = {{kTestStrap}, {kTestStrap}, {kTestStrap, kZero}, {kTestStrap},
                                           {kTestStrap}, {kTestStrap}, {kTestStrap, kDbgExtRst, kZero}};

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
