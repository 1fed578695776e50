// The I/O bus's peripheral slots: the address range of each of the 43 slots, and the slot of every
// 12-bit I/O address derived from them.
#pragma once
#include <array>
#include <cstdint>

namespace kelto_a::io_decode {

inline constexpr unsigned kSlots = 43;
inline constexpr unsigned kSlotBits = 31;   // one slot of bus_periph_word
inline constexpr unsigned kRespBits = 9;    // one response of bus_periph_resp
inline constexpr uint8_t kNoSlot = 63;      // the code of an address that no slot claims

struct SlotRange {
  uint16_t base;
  uint16_t size;  // a power of two; base is a multiple of it
};

// Slot i answers the addresses base_i .. base_i + size_i - 1.
inline constexpr std::array<SlotRange, kSlots> kSlotRanges = {{
    {0x000, 4},   {0x004, 4},   {0x008, 4},   {0x00C, 4},   {0x010, 4},   {0x014, 4},   // 0-5 port fast views
    {0x01C, 4},   {0x030, 16},  {0x040, 4},   {0x050, 2},   {0x060, 8},   {0x06E, 2},   // 6-11
    {0x070, 4},   {0x074, 4},   {0x078, 4},   {0x07C, 4},                              // 12-15 oscillators
    {0x080, 16},  {0x090, 4},   {0x0A0, 4},   {0x110, 4},   {0x400, 256}, {0x100, 2},   // 16-21
    {0x8A0, 16},  {0xA00, 64},  {0x140, 32},  {0x120, 4},   {0x8C0, 8},   {0x180, 64},  // 22-27
    {0xA80, 16},  {0xA90, 16},  {0xAA0, 16},  {0xAB0, 16},                             // 28-31 capture timers
    {0x600, 32},  {0x680, 8},   {0x800, 16},  {0x820, 16},  {0x840, 16},  {0x860, 16},  // 32-37
    {0x5E0, 16},  {0x1C0, 64},  {0xF00, 128}, {0x0C0, 16},  {0x0B0, 16},               // 38-42
}};

inline constexpr std::array<uint8_t, 4096> make_slot_of_addr() {
  std::array<uint8_t, 4096> t{};
  for (auto& e : t) e = kNoSlot;
  for (unsigned i = 0; i < kSlots; ++i)
    for (unsigned a = 0; a < kSlotRanges[i].size; ++a) t[kSlotRanges[i].base + a] = static_cast<uint8_t>(i);
  return t;
}

// The slot of each I/O address, or kNoSlot.
inline constexpr std::array<uint8_t, 4096> kSlotOfAddr = make_slot_of_addr();

}  // namespace kelto_a::io_decode
