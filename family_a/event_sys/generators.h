// Generator codes of the event system: for every channel, the source line each code selects, the
// availability map of the codes and the channels' fixed masks that decide the synchronised path.
#pragma once
#include <array>
#include <cstdint>

namespace kelto_a::event_gen {

// A channel offers 170 generator codes; codes 0xAA to 0xFF select nothing.
constexpr unsigned kLines = 170;
constexpr unsigned kPins = 41;

// Source lines (0: no line).
enum Source : uint8_t {
  kNoLine = 0,
  kDebugLine,     // the debug interface's synchronised line
  kClockDivider,  // the clock controller's divided output
  kRtcOverflow,
  kRtcCompare,
  kPit0,                 // periodic-timer outputs 0 to 7
  kLut0 = kPit0 + 8,     // custom-logic tables 0 to 3
  kComparator = kLut0 + 4,
  kAdcResult,
  kUsart0,               // serial-port clock outputs 0 to 3
  kSpiClock = kUsart0 + 4,
  kWaveTimer0,           // waveform-timer events: overflow, high-byte underflow, compare 0 to 2
  kTimcapt0 = kWaveTimer0 + 5,  // capture-timer events 0 to 3
  kPin0 = kTimcapt0 + 4,        // pin levels, in pin-vector order
};
static_assert(kPin0 + kPins <= 256, "source numbers fit a byte");

// First pin (pin-vector bit) of codes 0x40-0x47 and of codes 0x48-0x4F per channel pair, and how
// many codes of each group are wired.
struct PinGroups {
  uint8_t first_a, count_a, first_b, count_b;
};
constexpr PinGroups kPinGroups[4] = {{0, 8, 8, 6}, {14, 8, 22, 8}, {30, 4, 34, 7}, {0, 0, 0, 0}};

constexpr std::array<std::array<uint8_t, kLines>, 8> make_sources() {
  std::array<std::array<uint8_t, kLines>, 8> t{};
  for (unsigned c = 0; c < 8; ++c) {
    auto& r = t[c];
    r[0x01] = kDebugLine;
    r[0x02] = kClockDivider;
    r[0x06] = kRtcOverflow;
    r[0x07] = kRtcCompare;
    for (unsigned i = 0; i < 4; ++i) r[0x08 + i] = static_cast<uint8_t>(kPit0 + (c & 1u) * 4 + i);
    for (unsigned i = 0; i < 4; ++i) r[0x10 + i] = static_cast<uint8_t>(kLut0 + i);
    r[0x20] = kComparator;
    r[0x24] = kAdcResult;
    for (unsigned i = 0; i < 4; ++i) r[0x60 + i] = static_cast<uint8_t>(kUsart0 + i);
    r[0x68] = kSpiClock;
    r[0x80] = kWaveTimer0;
    r[0x81] = kWaveTimer0 + 1;
    for (unsigned i = 0; i < 3; ++i) r[0x84 + i] = static_cast<uint8_t>(kWaveTimer0 + 2 + i);
    for (unsigned i = 0; i < 4; ++i) r[0xA0 + 2 * i] = static_cast<uint8_t>(kTimcapt0 + i);
    const PinGroups& p = kPinGroups[c / 2];
    for (unsigned i = 0; i < p.count_a; ++i) r[0x40 + i] = static_cast<uint8_t>(kPin0 + p.first_a + i);
    for (unsigned i = 0; i < p.count_b; ++i) r[0x48 + i] = static_cast<uint8_t>(kPin0 + p.first_b + i);
  }
  return t;
}
inline constexpr auto kSource = make_sources();

// The availability map: the codes each channel pair accepts.
constexpr bool in_const_map(unsigned c, unsigned g) {
  if (g == 2 || (g >= 6 && g <= 11) || (g >= 16 && g <= 19) || g == 32) return true;
  switch (c / 2) {
    case 0: return g >= 64 && g <= 77;
    case 1: return g >= 64 && g <= 79;
    case 2: return (g >= 64 && g <= 67) || (g >= 72 && g <= 78);
    default: return false;
  }
}

// Bit b of channel c's fixed 256-bit mask, in eight 32-bit words (word 0 holds bits 31:0).
constexpr uint8_t mask_bit(unsigned c, unsigned b) {
  constexpr uint32_t kW2[4] = {0xFFFC, 0xFFFF, 0xF0FE, 0};
  const uint32_t words[8] = {0xF00063F0u, 0x8800u, kW2[c / 2], 0xF080u, 0xCE00u, 0xAA00u, 0, 0};
  return static_cast<uint8_t>((words[b / 32] >> (b % 32)) & 1u);
}

}  // namespace kelto_a::event_gen
