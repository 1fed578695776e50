// Signals of the memories: flash, EEPROM, signature, information, fuse and user rows, the SRAM banks with their write ports, and the boot ROM window.
#pragma once
#include <cstdint>
#include <array>
#include "family_a/model/config.h"

namespace kelto_a {

// The port signals of one SRAM bank; the store holds the three as sram_bank[0] to sram_bank[2], and
// the configuration says which banks a build has (their word arrays, below, are sized by it).
struct SramBank {
  uint16_t addr;  // 10 bits
  uint16_t lane_mask;
  uint8_t odd;
  uint16_t rdata;
  uint16_t rdata_q;
  uint8_t sel_q;
  uint16_t wdata;
  uint16_t wmask;
};

struct MemorySignals {
  uint32_t boot_rom_image[512];  // 16384 bits
  uint16_t boot_rom_index;  // 9 bits
  uint32_t boot_rom_mask[32];  // 1024 bits
  uint32_t boot_rom_mask_image[32];  // 1024 bits
  uint32_t boot_rom_rdata;  // 18 bits
  uint8_t boot_rom_rvalid;
  uint32_t boot_rom_window[512];  // 16384 bits
  uint16_t flash_fill_value;
  uint32_t flash_loop_index;
  uint32_t sib_block[8];  // 256 bits
  uint16_t sram_addr;  // 13 bits
  SramBank sram_bank[3];
  uint8_t sram_bank_acc;  // 4 bits
  uint8_t sram_bank_en;  // 4 bits
  uint8_t sram_bank_rd;  // 4 bits
  uint8_t sram_bank_rd_en;  // 4 bits
  uint8_t sram_bank_sel;  // 2 bits
  uint8_t sram_bank_wr_en;
  uint8_t sram_bank_wr_lanes;
  uint16_t sram_mix_word;
  uint8_t sram_rd_sel_q;  // 2 bits
  uint64_t sram_rdata_bus;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint32_t boot_rom_fill_count;  // signed loop count of the image loader

  // Model bookkeeping, not a signal: set when the table or the window was written since the window
  // was last built (the initial block, a debug-access write into the window).
  uint8_t boot_rom_window_stale;
  uint8_t sram_bank_req;  // one request bit per bank
  uint16_t sram_hold_rdata;

  // Memory arrays, sized by the build.
  std::array<uint16_t, kConfig.flash_words> flash_words;  // program flash
  std::array<uint16_t, kConfig.flash_page_words> flash_page_buf;  // NVM page buffer
  std::array<uint8_t, kConfig.eeprom_bytes> eeprom_bytes;
  std::array<uint16_t, kConfig.sig_row_entries> sig_row;  // signature row
  std::array<uint8_t, kConfig.info_row_bytes> info_row;  // row of bytes at fuse address 0x1200
  std::array<uint8_t, kConfig.fuse_bytes> fuse_bytes;  // fuse bytes and lock byte
  std::array<uint8_t, kConfig.user_row_bytes> user_row;
  std::array<uint16_t, kConfig.sram_bank_words_of[0]> sram_bank0_words;
  std::array<uint16_t, kConfig.sram_bank_words_of[1]> sram_bank1_words;  // empty in a one-bank build
  std::array<uint16_t, kConfig.sram_bank_words_of[2]> sram_bank2_words;  // empty in a one-bank build
  std::array<uint16_t, kConfig.boot_rom_words> boot_rom_words;  // constant instruction image
  std::array<uint8_t, kConfig.boot_rom_words> boot_rom_word_valid;  // valid bit per image word
};

}  // namespace kelto_a
