// Build configuration of the family A chip model: memory sizes, address widths, decode tables,
// constants and feature switches. One constexpr Config per deliverable; KELTO_A_BUILD (set by the
// build system) selects the one every family A source sees as kConfig.
#pragma once
#include <cstdint>

namespace kelto_a {

// One row of the program-memory size decode of the configuration block, chosen by the two 2-bit
// size fields a (register 0x0F11 bits 1:0) and b (register 0x0F10 bits 1:0).
struct FlashSizeDecode {
  uint16_t flash_word_last;  // sys_cfg_flash_word_last and sys_cfg_flash_word_last2
  uint32_t flash_bytes;      // sys_cfg_flash_bytes (0x10000 does not occur; 32 bits keep 0xC000 exact)
  uint8_t size_small;        // sys_cfg_size_small
  uint16_t size_code;        // sys_cfg_size_code
  uint8_t size_sel_mid;      // sys_cfg_size_sel_mid
  uint8_t size_sel_small;    // sys_cfg_size_sel_small
};

// SRAM start decode of the configuration block, chosen by the 2-bit field s (0x0F10 bits 5:4).
struct SramStartDecode {
  uint16_t start;   // sys_cfg_ram_start
  uint16_t offset;  // sys_cfg_ram_start_off: distance above the lowest start of the build
};

// One rule of the derived page maps: result = ((v & hi_mask) << shift) | (v & lo_mask).
// The identity rule is {0, 0, 0xFFFF}.
struct PageMapRule {
  uint16_t hi_mask;
  uint8_t shift;
  uint16_t lo_mask;
};

// A window of the data space served by the debug-access memory operations.
struct DataWindow {
  uint16_t first;
  uint16_t last;  // inclusive
};

struct Config {
  const char* build_name;

  // Memories (element counts).
  uint32_t flash_words;       // program flash, 16-bit words
  uint32_t flash_page_words;  // NVM page buffer, 16-bit words
  uint32_t eeprom_bytes;
  uint32_t sig_row_entries;   // 16-bit entries
  uint32_t info_row_bytes;
  uint32_t fuse_bytes;        // fuse bytes and lock byte
  uint32_t user_row_bytes;
  uint32_t sram_banks;        // banks present, numbered from 0
  uint32_t sram_bank_words;   // 16-bit words per bank
  uint32_t sram_bank_words_of[3];  // words of bank 0, 1, 2 (0: the bank does not exist)
  uint16_t sram_bank_base[3];      // data address of each existing bank
  uint16_t sram_data_first;        // lowest SRAM data address
  uint32_t boot_rom_words;         // constant image words (and valid flags)
  uint32_t boot_rom_valid_words;   // flags set in the image
  uint16_t boot_rom_last_index;    // bound of the window loader index

  // Address and index widths.
  uint8_t flash_word_addr_bits;   // program-memory word address
  uint8_t flash_byte_addr_bits;   // program-memory byte-address registers
  uint8_t break_word_lsb_a;       // program word-address fields of ocd_break_cmp
  uint8_t break_word_lsb_b;
  uint8_t break_word_bits;
  uint8_t pageseq_flash_page_bits;
  uint8_t pageseq_flash_word_bits;
  uint8_t pageseq_eeprom_page_bits;
  uint8_t pageseq_eeprom_word_bits;
  uint8_t eeprom_addr_bits;       // EEPROM byte address on the data-bus interface
  uint8_t row_index_bits;         // row indices on the data-bus interface

  // Configuration block (sys_cfg).
  uint8_t sys_cfg_flash_word_last2_bits;
  uint8_t sys_cfg_size_small_bits;
  uint8_t sys_cfg_size_code_bits;
  uint8_t sys_cfg_size_mask1_bits;  // sys_cfg_ee_page_mask (size mask 1)
  uint8_t sys_cfg_sram_offset_bits;  // sys_cfg_ram_start_off
  FlashSizeDecode flash_size_decode[4][4];  // [a][b]
  SramStartDecode sram_start_decode[4];     // [s]
  uint8_t size_mask1_decode[4];             // sys_cfg_ee_page_mask by d (0x0F11 bits 3:2)
  uint8_t page_map_k_shift;                 // k = (sys_cfg_ee_page_mask >> shift) & 7
  PageMapRule page_map_a[8];                // sys_cfg_ee_addr_mask from sys_cfg_ee_mask, by k
  uint8_t page_map_m_shift;                 // m = (sys_cfg_size_small >> shift) & 7
  PageMapRule page_map_b[8];                // sys_cfg_flash_addr_mask from sys_cfg_flash_word_last2, by m
  uint8_t sect_end_limit_mid;               // limits of sys_cfg_sect_end7/8 (256-byte units)
  uint8_t sect_end_limit_small;
  uint8_t sect_end_limit_any;
  bool sect_end_write_six_bits;             // writes keep 5:0 and a data bit 6 stores 0

  // Data path and module constants.
  uint16_t sram_region_base;
  uint16_t sram_region_offset_mask;
  uint16_t crc_scan_sig_row_start;
  uint16_t crc_scan_sig_row_end;
  uint8_t dbg_scratch_ptr_hi;               // debug-port scratch pointer high byte
  uint8_t dbg_scratch_ptr_offset_bits;
  uint8_t dbg_flash_end_bits;               // flash-end register nvm_seq_end_addr
  uint16_t dbg_flash_end_reset;             // reset value (kelto_a2: with size_code bit 8 clear)
  uint16_t dbg_flash_end_reset_large;       // reset value when sys_cfg_size_code bit 8 is 1
  uint8_t dbg_flash_end_hi_write_mask;
  bool dbg_flash_top_bits_test;             // test of program address bits 15:14 for 3
  uint8_t nvm_row_offset_limit;             // a row target is decoded below this offset
  uint16_t dbus_flash_word_index_mask;      // applied to sys_cfg_flash_word_last >> 1

  // Debug-access memory decode.
  uint32_t dpi_flash_bytes;                 // flash byte addresses 0 .. dpi_flash_bytes - 1
  uint16_t dpi_mapped_flash_first;          // data-space window of program memory
  uint16_t dpi_mapped_flash_last;
  DataWindow dpi_sram;
  uint16_t dpi_eeprom_index_mask;
  uint16_t dpi_row_index_mask;              // signature, fuse, information and user rows

  // Feature switches.
  bool stored_sib_block;    // identification block held in sib_block and returned by dpiGetSib
  bool sar_adc;             // successive-approximation conversion data path of the ADC
  bool ccl_seq_out_rule;    // CCL sequential-unit output by rule instead of its lookup table

  // CPU constants, the same in every build.
  // The three keys of the protected-write window, in window order (states 1, 2 and 4); the boot
  // image and the programs run on the model write these bytes to the unlock register. State 1
  // qualifies the write of a protected I/O register (clock controller, watchdog, reset and
  // brown-out registers), state 2 an NVM command; firmware for such parts writes 0xD8 and 0x9D.
  uint8_t cpu_protect_keys[3] = {0xD8, 0x9D, 0x3C};
  uint16_t cpu_boot_entry = 0x0C00;  // program word of the boot window, masked by the flash size
  uint16_t cpu_sp_reset = 0x3FFF;    // stack pointer after reset
};

inline constexpr PageMapRule kPageMapIdentity{0x0000, 0, 0xFFFF};

inline constexpr Config kKeltoA2{
    "kelto_a2",
    24576, 64, 128, 64, 64, 64, 64,
    3, 1024, {1024, 1024, 1024}, {0x3800, 0x3000, 0x2800}, 0x2800,
    359, 152, 0x166,
    15, 16, 1, 18, 15, 9, 6, 1, 6, 7, 6,
    16, 6, 9, 6, 13,
    {
        // a = 0 and a = 1
        {{0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}, {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1},
         {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}, {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}},
        {{0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}, {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1},
         {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}, {0x3FFF, 0x4000, 0x0F, 0x1FF, 0, 1}},
        // a = 2
        {{0x3FFF, 0x4000, 0x1F, 0x0FF, 0, 1}, {0x3FFF, 0x4000, 0x1F, 0x0FF, 0, 1},
         {0x3FFF, 0x4000, 0x1F, 0x0FF, 0, 1}, {0x7FFF, 0x8000, 0x1F, 0x1FF, 1, 0}},
        // a = 3
        {{0x3FFF, 0x4000, 0x3F, 0x07F, 0, 1}, {0x3FFF, 0x4000, 0x3F, 0x07F, 0, 1},
         {0x7FFF, 0x8000, 0x3F, 0x0FF, 1, 0}, {0xFFFF, 0xC000, 0x3F, 0x1FF, 0, 0}},
    },
    {{0x3800, 0x1800}, {0x3800, 0x1800}, {0x3000, 0x1000}, {0x2000, 0x0000}},
    {0x0F, 0x0F, 0x1F, 0x3F},
    3,
    {{0x18, 3, 0x07}, {0x30, 2, 0x0F}, kPageMapIdentity, {0x60, 1, 0x1F},
     kPageMapIdentity, kPageMapIdentity, kPageMapIdentity, kPageMapIdentity},
    3,
    {{0x1FF0, 3, 0x000F}, {0x3FE0, 2, 0x001F}, kPageMapIdentity, {0x7FC0, 1, 0x003F},
     kPageMapIdentity, kPageMapIdentity, kPageMapIdentity, kPageMapIdentity},
    0x80, 0x40, 0xC0, false,
    0x2000, 0x1FFF, 0x1100, 0x1180,
    0x28, 6,
    16, 0xFFFF, 0xBFFF, 0xFF, true,
    64, 0x7FFF,
    0xC000, 0x4000, 0xFFFF, {0x2800, 0x3FFF}, 0x7F, 0x3F,
    true, false, false,
};

}  // namespace kelto_a

#include "family_a/kelto_a1/config.h"

namespace kelto_a {

#ifndef KELTO_A_BUILD
#error "KELTO_A_BUILD must be set (2: kelto_a2, 1: kelto_a1)"
#endif

inline constexpr const Config& kConfig = (KELTO_A_BUILD == 1) ? kKeltoA1 : kKeltoA2;

}  // namespace kelto_a
