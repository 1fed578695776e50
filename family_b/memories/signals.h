// Memory arrays: program flash, flash page buffers, EEPROM, non-volatile cells, SRAM banks and register file.
#pragma once

#include <array>
#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

// Backing arrays of the model's memories, sized by kConfig for the build.
struct MemoriesSignals {
  // One word per register pair, the odd register in the high byte: register 5 is the high byte of
  // word 2.
  std::array<chip::store_t<16>, 16> core_regs;
  std::array<chip::store_t<8>, kConfig.eeprom_bytes> eeprom_bytes;
  std::array<chip::store_t<16>, kConfig.page_words> flash_pagebuf;
  std::array<chip::store_t<16>, kConfig.page_words> flash_pagebuf2;
  std::array<chip::store_t<16>, kConfig.flash_words> flash_words;
  std::array<chip::store_t<8>, 4> nvm_row_latch;
  std::array<chip::store_t<8>, kConfig.nvm_row_bytes> nvm_rows;
  std::array<chip::store_t<8>, kConfig.sram_bank_bytes[0]> sram_bank0;
  std::array<chip::store_t<8>, kConfig.sram_bank_bytes[1]> sram_bank1;
  // Has no elements in kelto_b3, where bank_port does nothing and so avoids a modulo by 0.
  std::array<chip::store_t<8>, kConfig.sram_bank_bytes[2]> sram_bank2;
  std::array<chip::store_t<8>, kConfig.sram_bank_bytes[3]> sram_bank3;
};

}  // namespace kelto_b
