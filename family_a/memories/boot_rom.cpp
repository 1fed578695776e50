// Boot ROM window at data 0x1800-0x1FFF: the constant table of the boot routine placed in the
// window (last table entry first, so the routine starts at 0x1800) with its valid bits, and the
// read port the data bus serves instruction fetches from.
#include <cstring>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kWindowWords = 1024;
// The loader's index is 9 bits wide: the table position it reads wraps at 512.
constexpr uint32_t kLoadIndexMask = 0x1FF;
constexpr uint32_t kReadIndexMask = 0x1FF;
constexpr unsigned kRdataShift = 2;  // bits 1:0 of the response carry no data

static_assert(kConfig.boot_rom_words == kConfig.boot_rom_last_index + 1u);
static_assert(kConfig.boot_rom_words <= kWindowWords);

}  // namespace

// Rebuilds the window from the table. The hardware does it on every bus-clock edge; the table is
// constant, so the result changes only when something wrote into the window (a debug-access poke)
// or into the table (the initial block): those set boot_rom_window_stale, and the clocked block
// rebuilds only then, which gives the same window as a rebuild on every edge.
void Vsim_top::boot_rom_build() {
  std::memset(boot_rom_image, 0, sizeof boot_rom_image);
  std::memset(boot_rom_mask_image, 0, sizeof boot_rom_mask_image);
  constexpr uint32_t last = kConfig.boot_rom_last_index;
  for (boot_rom_fill_count = 0; boot_rom_fill_count < kConfig.boot_rom_words; ++boot_rom_fill_count) {
    const uint32_t i = boot_rom_fill_count;
    const uint32_t j = (last - i) & kLoadIndexMask;
    const uint32_t word = j <= last ? boot_rom_words[j] : 0u;
    const uint32_t valid = j <= last ? (boot_rom_word_valid[j] & 1u) : 0u;
    boot_rom_image[i / 2] |= word << (16 * (i % 2));
    boot_rom_mask_image[i / 32] |= valid << (i % 32);
  }
  std::memcpy(boot_rom_window, boot_rom_image, sizeof boot_rom_window);
  std::memcpy(boot_rom_mask, boot_rom_mask_image, sizeof boot_rom_mask);
  boot_rom_window_stale = 0;
}

// Read port: the window entry at boot_rom_index (words 0-511, the index is 9 bits) and its valid
// bit. The valid bit does not mask the word.
void Vsim_top::boot_rom_read_port() {
  const uint32_t k = boot_rom_index & kReadIndexMask;
  const uint32_t word = (boot_rom_window[k / 2] >> (16 * (k % 2))) & 0xFFFFu;
  boot_rom_rdata = word << kRdataShift;
  boot_rom_rvalid = static_cast<uint8_t>((boot_rom_mask[k / 32] >> (k % 32)) & 1u);
}

// Boot ROM window load, on the rising bus clock.
void Vsim_top::_sequent__TOP__410(Syms*) {
  if (boot_rom_window_stale) boot_rom_build();
  boot_rom_read_port();
}

}  // namespace kelto_a
