// The I/O bus map of the core: which read port serves each data address, the bits a bit set or
// clear reads as 0, and the register write selects with the condition of each. Configuration data
// of the build.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <cstdint>

#include "family_b/model/signal_store.h"

namespace kelto_b::io_read_ports {

inline constexpr unsigned kPorts = 30;
inline constexpr uint8_t kNone = 0xFF;

struct PortRange {
  uint8_t port;
  uint8_t first;
  uint8_t last;
};

// Read ports by data address (kelto_b2).
inline constexpr PortRange kPortRanges[] = {
    {0, 0x78, 0x7C},  {0, 0x7E, 0x7F},  {1, 0x34, 0x34},  {1, 0x74, 0x74},  {1, 0xE0, 0xE9},  {1, 0xEC, 0xF6},
    {1, 0xF8, 0xFA},  {1, 0xFC, 0xFF},  {2, 0x4F, 0x50},  {3, 0x5D, 0x5F},  {4, 0x3F, 0x42},  {5, 0x3B, 0x3D},
    {5, 0x68, 0x69},  {5, 0x6B, 0x6D},  {5, 0x73, 0x73},  {6, 0x57, 0x57},  {7, 0x3E, 0x3E},  {7, 0x4A, 0x4B},
    {8, 0xB8, 0xBD},  {9, 0xD8, 0xDD},  {10, 0x53, 0x53}, {10, 0x55, 0x55}, {10, 0x64, 0x65}, {11, 0x51, 0x51},
    {12, 0x62, 0x62}, {12, 0x66, 0x66}, {12, 0x76, 0x77}, {13, 0x23, 0x25}, {14, 0x26, 0x28}, {15, 0x29, 0x2B},
    {16, 0x2C, 0x2E}, {17, 0x54, 0x54}, {18, 0x4C, 0x4E}, {19, 0xAC, 0xAE}, {20, 0x61, 0x61}, {21, 0x36, 0x36},
    {21, 0x6F, 0x6F}, {21, 0x80, 0x82}, {21, 0x84, 0x8B}, {22, 0x38, 0x38}, {22, 0x71, 0x71}, {22, 0x90, 0x92},
    {22, 0x94, 0x9B}, {23, 0x39, 0x39}, {23, 0x72, 0x72}, {23, 0xA0, 0xA2}, {23, 0xA4, 0xAB}, {24, 0x37, 0x37},
    {24, 0x70, 0x70}, {24, 0xB0, 0xB4}, {24, 0xB6, 0xB6}, {25, 0x35, 0x35}, {25, 0x44, 0x48}, {25, 0x6E, 0x6E},
    {26, 0x43, 0x43}, {27, 0xC0, 0xC6}, {28, 0xC8, 0xCE}, {29, 0x60, 0x60},
};
// kelto_b1's further registers join the ports of their kind: port A the ports' read port, the
// fifth pin-change mask the external interrupts', 0x63 the power reduction's, the third serial port
// the second's.
inline constexpr PortRange kKeltoB1PortRanges[] = {
    {13, 0x20, 0x22}, {5, 0x75, 0x75}, {10, 0x63, 0x63}, {28, 0xD0, 0xD6},
};
// kelto_b3 reads its nine start-up-loaded registers at 0xF0..0xF8 through the port that serves the
// touch controller's registers in kelto_b2.
inline constexpr PortRange kKeltoB3PortRanges[] = {{1, 0xF7, 0xF7}};

constexpr std::array<uint8_t, 256> make_port_of() {
  std::array<uint8_t, 256> t{};
  for (auto& e : t) e = kNone;
  for (const PortRange& r : kPortRanges)
    for (unsigned a = r.first; a <= r.last; ++a) t[a] = r.port;
  if constexpr (kConfig.build == 1) {
    for (const PortRange& r : kKeltoB1PortRanges)
      for (unsigned a = r.first; a <= r.last; ++a) t[a] = r.port;
  }
  if constexpr (kConfig.build == 3) {
    for (const PortRange& r : kKeltoB3PortRanges)
      for (unsigned a = r.first; a <= r.last; ++a) t[a] = r.port;
  }
  return t;
}
inline constexpr std::array<uint8_t, 256> kPortOf = make_port_of();

// Bits that read 0 during the read cycle of an I/O bit set or clear, so that its write-back does
// not clear other flags (written 1) or toggle other pins.
constexpr std::array<uint8_t, 256> make_rmw_zero() {
  std::array<uint8_t, 256> t{};
  for (unsigned a : {0x23u, 0x26u, 0x29u, 0x2Cu, 0x35u, 0x36u, 0x37u, 0x38u, 0x39u, 0x3Bu, 0x3Cu}) t[a] = 0xFF;
  t[0x50] = 0x10;
  t[0x60] = 0x80;
  t[0x7A] = 0x10;
  t[0xC0] = 0x40;
  t[0xC8] = 0x40;
  return t;
}
inline constexpr std::array<uint8_t, 256> kRmwZero = make_rmw_zero();

enum SelectKind : uint8_t { kWithReset, kNoReset, kNotInReset, kEepromAddress, kMonitorData };

struct WriteSelect {
  uint8_t bus;  // bus address
  SelectKind kind;
  uint8_t SignalStore::*field;
};

constexpr uint8_t bus_of(unsigned data) { return static_cast<uint8_t>(data < 0x60 ? data - 0x20 : data); }

#define KELTO_WSEL(addr, kind) WriteSelect{bus_of(0x##addr), kind, &SignalStore::io_wsel_##addr}
inline constexpr WriteSelect kWriteSelects[] = {
    KELTO_WSEL(23, kWithReset), KELTO_WSEL(24, kWithReset), KELTO_WSEL(25, kWithReset),
    KELTO_WSEL(26, kWithReset), KELTO_WSEL(27, kWithReset), KELTO_WSEL(28, kWithReset),
    KELTO_WSEL(29, kWithReset), KELTO_WSEL(2a, kWithReset), KELTO_WSEL(2b, kWithReset),
    KELTO_WSEL(2c, kWithReset), KELTO_WSEL(2d, kWithReset), KELTO_WSEL(2e, kWithReset),
    KELTO_WSEL(35, kWithReset), KELTO_WSEL(36, kWithReset), KELTO_WSEL(38, kWithReset),
    KELTO_WSEL(39, kWithReset), KELTO_WSEL(3b, kWithReset), KELTO_WSEL(3d, kWithReset),
    KELTO_WSEL(3e, kWithReset), KELTO_WSEL(4a, kWithReset), KELTO_WSEL(4b, kWithReset),
    KELTO_WSEL(43, kWithReset), KELTO_WSEL(44, kWithReset), KELTO_WSEL(45, kWithReset),
    KELTO_WSEL(46, kWithReset), KELTO_WSEL(47, kWithReset), KELTO_WSEL(48, kWithReset),
    KELTO_WSEL(50, kWithReset), KELTO_WSEL(53, kWithReset), KELTO_WSEL(55, kWithReset), KELTO_WSEL(5d, kWithReset),
    KELTO_WSEL(5e, kWithReset), KELTO_WSEL(5f, kWithReset), KELTO_WSEL(62, kWithReset),
    KELTO_WSEL(68, kWithReset), KELTO_WSEL(69, kWithReset), KELTO_WSEL(6b, kWithReset),
    KELTO_WSEL(6c, kWithReset), KELTO_WSEL(6d, kWithReset), KELTO_WSEL(73, kWithReset),
    KELTO_WSEL(6e, kWithReset), KELTO_WSEL(6f, kWithReset), KELTO_WSEL(71, kWithReset),
    KELTO_WSEL(72, kWithReset), KELTO_WSEL(7a, kWithReset), KELTO_WSEL(7b, kWithReset),
    KELTO_WSEL(7c, kWithReset), KELTO_WSEL(7e, kWithReset), KELTO_WSEL(7f, kWithReset),
    KELTO_WSEL(80, kWithReset), KELTO_WSEL(81, kWithReset), KELTO_WSEL(82, kWithReset),
    KELTO_WSEL(90, kWithReset), KELTO_WSEL(91, kWithReset), KELTO_WSEL(92, kWithReset),
    KELTO_WSEL(a0, kWithReset), KELTO_WSEL(a1, kWithReset), KELTO_WSEL(a2, kWithReset),
    KELTO_WSEL(37, kNoReset),   KELTO_WSEL(b0, kNoReset),   KELTO_WSEL(b1, kNoReset),
    KELTO_WSEL(b2, kNoReset),   KELTO_WSEL(b3, kNoReset),   KELTO_WSEL(b4, kNoReset),
    KELTO_WSEL(3f, kNotInReset), KELTO_WSEL(41, kEepromAddress), KELTO_WSEL(42, kEepromAddress),
    KELTO_WSEL(4e, kNotInReset), KELTO_WSEL(ae, kNotInReset), KELTO_WSEL(51, kMonitorData),
    KELTO_WSEL(bb, kNoReset),   KELTO_WSEL(bc, kNoReset),   KELTO_WSEL(db, kNoReset),
    KELTO_WSEL(dc, kNoReset),
};
// kelto_b1's further registers: port A and the fifth pin-change mask.
inline constexpr WriteSelect kKeltoB1WriteSelects[] = {
    KELTO_WSEL(20, kWithReset), KELTO_WSEL(21, kWithReset), KELTO_WSEL(22, kWithReset), KELTO_WSEL(75, kWithReset),
};
#undef KELTO_WSEL

// Whether the build has the unit a write select serves: kelto_b3 has neither timer 3 nor timer 4 and
// one SPI and two-wire interface only.
constexpr bool in_build(const WriteSelect& s) {
  switch (s.bus) {
    case bus_of(0x38): case 0x71: case 0x90: case 0x91: case 0x92:
      return kConfig.has_timer3;
    case bus_of(0x39): case 0x72: case 0xA0: case 0xA1: case 0xA2:
      return kConfig.has_timer4;
    case 0xAE:
      return kConfig.spi_ports > 1;
    case 0xDB: case 0xDC:
      return kConfig.twi_ports > 1;
    default:
      return true;
  }
}
constexpr size_t build_select_count() {
  size_t n = 0;
  for (const WriteSelect& s : kWriteSelects) n += in_build(s);
  if constexpr (kConfig.build == 1) n += std::size(kKeltoB1WriteSelects);
  return n;
}
// The write selects of the build: kelto_b2's that serve a unit the build has, and kelto_b1's own.
constexpr std::array<WriteSelect, build_select_count()> make_build_selects() {
  std::array<WriteSelect, build_select_count()> t{};
  size_t n = 0;
  for (const WriteSelect& s : kWriteSelects)
    if (in_build(s)) t[n++] = s;
  if constexpr (kConfig.build == 1)
    for (const WriteSelect& s : kKeltoB1WriteSelects) t[n++] = s;
  return t;
}
inline constexpr auto kBuildWriteSelects = make_build_selects();

}  // namespace kelto_b::io_read_ports
