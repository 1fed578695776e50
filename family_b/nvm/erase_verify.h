// Erase verification: the 16-bit signature the NVM controller accumulates over the flash words it reads
// back, one step per word, and the value it expects from an erased memory (every word 0xFFFF) of each
// size, derived here from the build's verification range instead of being typed in.
#pragma once

#include <array>
#include <cstdint>

#include "family_b/model/config.h"

namespace kelto_b {

// One step of the signature register: shifted left by one, the word added, and the feedback of the
// polynomial x^16 + x^15 + x^2 + 1 when bit 15 shifts out.
constexpr uint16_t erase_verify_step(uint16_t sig, uint16_t word) {
  return static_cast<uint16_t>(((sig << 1) ^ word ^ ((sig & 0x8000u) ? 0x8005u : 0u)) & 0xFFFFu);
}

// Words the verification reads for table index quarter_flash + 2 half_flash + 4 bigmem: from word 0 to
// the end address (its own value for the size selections 0 and 2), and, where the build counts pages,
// no further than the last page its page counter reaches (pages of 32 words with half or quarter flash).
constexpr uint32_t erase_verify_words(const Config& c, unsigned index) {
  const bool quarter = (index & 1u) != 0, half = (index & 2u) != 0;
  const unsigned selection = index & 3u;
  uint32_t words = 1u + ((selection == 0 || selection == 2) ? c.erase_end_addr_sel02 : c.erase_end_addr);
  if (c.erase_last_page != 0) {
    const uint32_t page = (c.erase_small_pages && (half || quarter)) ? 32u : 64u;
    const uint32_t pages = 1u + (quarter ? c.erase_last_page_quarter : c.erase_last_page);
    if (pages * page < words) words = pages * page;
  }
  return words;
}

// The signature of an erased memory read over `words` words, from the cleared register.
constexpr uint16_t erased_signature(uint32_t words) {
  uint16_t sig = 0;
  for (uint32_t k = 0; k < words; ++k) sig = erase_verify_step(sig, 0xFFFF);
  return sig;
}

constexpr std::array<uint16_t, 8> erase_verify_expected(const Config& c) {
  std::array<uint16_t, 8> t{};
  for (unsigned i = 0; i < t.size(); ++i) t[i] = erased_signature(erase_verify_words(c, i));
  return t;
}

}  // namespace kelto_b
