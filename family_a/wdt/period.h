// Watchdog period decode: a 4-bit field gives the counter value at which its compare is true
// (field 0: never; 1 to 11: 2^(v+2) - 1; 12 to 15 as 11).
#pragma once
#include <cstdint>

namespace kelto_a {

constexpr uint16_t wdt_terminal_count(unsigned code) {
  code &= 0xFu;
  return code == 0 ? 0 : static_cast<uint16_t>((1u << (code > 11 ? 13 : code + 2)) - 1u);
}

constexpr bool wdt_count_matches(unsigned code, uint16_t count) {
  return (code & 0xFu) != 0 && (count & 0x3FFFu) == wdt_terminal_count(code);
}

}  // namespace kelto_a
