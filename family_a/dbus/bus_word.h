// Field layout of the data bus's 43-bit request word and 18-bit response word, shared by the
// crossbar, the slave ports and the NVM controller's bus side.
#pragma once
#include <cstdint>

namespace kelto_a::bus_word {

// Request word: address 42:27, write data 26:11 (a byte write carries the byte in both halves),
// read 10, odd-byte write 9, even-byte write 8, master attributes 7:2, master number 1:0.
inline constexpr unsigned kAddrLsb = 27, kWdataLsb = 11, kRd = 10, kWrHi = 9, kWrLo = 8;
inline constexpr unsigned kAttrLsb = 2, kMidMask = 3;
inline constexpr unsigned kBits = 43;
inline constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;
inline constexpr uint64_t kStrobes = uint64_t{7} << kWrLo;
inline constexpr uint64_t kWrites = uint64_t{3} << kWrLo;
inline constexpr uint64_t kAddrField = uint64_t{0xFFFF} << kAddrLsb;
// Attribute bit 5 of a fetch routes it to the boot ROM instead of the crossbar.
inline constexpr unsigned kAttrBoot = kAttrLsb + 5;

inline uint16_t addr(uint64_t w) { return static_cast<uint16_t>(w >> kAddrLsb); }
inline uint16_t wdata(uint64_t w) { return static_cast<uint16_t>(w >> kWdataLsb); }
inline unsigned mid(uint64_t w) { return static_cast<unsigned>(w) & kMidMask; }
inline bool rd(uint64_t w) { return (w >> kRd) & 1u; }
inline bool writes(uint64_t w) { return (w & kWrites) != 0; }
inline bool active(uint64_t w) { return (w & kStrobes) != 0; }
inline bool boot_attr(uint64_t w) { return (w >> kAttrBoot) & 1u; }
inline uint64_t with_addr(uint64_t w, uint16_t a) {
  return (w & ~kAddrField) | uint64_t{a} << kAddrLsb;
}
inline uint64_t with_bit(uint64_t w, unsigned bit, bool v) {
  return (w & ~(uint64_t{1} << bit)) | uint64_t{v} << bit;
}

// Response word: read data 17:2, wait 1 (in a master response: busy 1, wait 0).
inline constexpr unsigned kRespDataLsb = 2, kRespWait = 1, kRespBits = 18;
inline uint16_t resp_data(uint32_t r) { return static_cast<uint16_t>(r >> kRespDataLsb); }
inline bool resp_wait(uint32_t r) { return (r >> kRespWait) & 1u; }

}  // namespace kelto_a::bus_word
