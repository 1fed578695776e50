// Signals of the system configuration block: configuration registers and memory-size decode.
#pragma once
#include <cstdint>
#include "chip_common/wide_bits.h"
#include "family_a/model/config.h"

namespace kelto_a {

struct SysCfgSignals {
  uint16_t sys_cfg_bus_resp;  // 9 bits
  uint8_t sys_cfg_clk_off;
  uint8_t sys_cfg_code_match;  // 0x0F15 b0: the last configuration-load write there was the fixed code
  uint16_t sys_cfg_ee_addr_mask;  // derived page map a, also called sys_cfg_page_map_a
  uint8_t sys_cfg_ee_mask;  // also called sys_cfg_size_mask2
  chip::store_t<kConfig.sys_cfg_size_mask1_bits> sys_cfg_ee_page_mask;  // also called sys_cfg_size_mask1; width from the build
  uint8_t sys_cfg_ee_size_a;  // 2 bits
  uint8_t sys_cfg_ee_size_b;  // 2 bits
  uint16_t sys_cfg_flash_addr_mask;  // derived page map b, also called sys_cfg_page_map_b
  uint16_t sys_cfg_flash_bytes;
  uint8_t sys_cfg_flash_size_a;  // 2 bits
  uint8_t sys_cfg_flash_size_b;  // 2 bits
  uint16_t sys_cfg_flash_word_last;
  chip::store_t<kConfig.sys_cfg_flash_word_last2_bits> sys_cfg_flash_word_last2;  // width from the build
  uint8_t sys_cfg_pin_cfg;  // 2 bits
  uint8_t sys_cfg_ram_size;  // 2 bits
  uint16_t sys_cfg_ram_start;  // SRAM start, also called sys_cfg_sram_start
  chip::store_t<kConfig.sys_cfg_sram_offset_bits> sys_cfg_ram_start_off;  // SRAM start above the lowest start of the build, also called sys_cfg_sram_offset; width from the build
  uint8_t sys_cfg_reg0_b0;
  uint8_t sys_cfg_reg0_b0_meta;
  uint8_t sys_cfg_reg0_b1;
  uint8_t sys_cfg_reg0_b1_meta;
  uint8_t sys_cfg_reg0_b2;
  uint8_t sys_cfg_reg0_b2_meta;
  uint8_t sys_cfg_reg0_b3;
  uint8_t sys_cfg_reg0_b3_meta;
  uint8_t sys_cfg_reg0_b4;
  uint8_t sys_cfg_reg0_b5;
  uint8_t sys_cfg_reg0_b6;
  uint8_t sys_cfg_reg0_b7;
  uint8_t sys_cfg_reg3;  // 4 bits
  uint8_t sys_cfg_reg5_b0;
  uint8_t sys_cfg_reg5_b3;
  uint8_t sys_cfg_reg5_b76;  // 2 bits
  uint8_t sys_cfg_reg12_b2;
  uint8_t sys_cfg_reg13_allow;
  uint8_t sys_cfg_reg13_b3;
  uint8_t sys_cfg_reg13_b5;  // enables the I/O select of capture timer 3 (slot 31)
  uint8_t sys_cfg_reg13_b6;  // enables the I/O select of serial port 2 (slot 36)
  uint8_t sys_cfg_reg13_b7;  // enables the I/O select of serial port 3 (slot 37)
  uint8_t sys_cfg_reg14_b0_n;  // 0x0F14 b0, stored inverted
  uint8_t sys_cfg_reg14_b2;
  uint8_t sys_cfg_reg_c_b0;
  uint8_t sys_cfg_reg_c_b1;
  uint8_t sys_cfg_reg_c_b4;
  uint8_t sys_cfg_reg_c_b32;  // 2 bits
  uint8_t sys_cfg_reg_d_b0;
  uint8_t sys_cfg_reg_d_b1;
  uint8_t sys_cfg_revision;
  uint8_t sys_cfg_sect_end7;
  uint8_t sys_cfg_sect_end8;
  chip::store_t<kConfig.sys_cfg_size_code_bits> sys_cfg_size_code;  // width from the build
  uint8_t sys_cfg_size_sel_mid;
  uint8_t sys_cfg_size_sel_small;
  chip::store_t<kConfig.sys_cfg_size_small_bits> sys_cfg_size_small;  // width from the build
  uint8_t sys_cfg_timer_cfg_bit;
  uint8_t sys_cfg_vec_one_word;  // 0x0F14 b3
  uint8_t sys_cfg_vref_sel_en;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint16_t sys_cfg_addr_mask_a;
  uint16_t sys_cfg_addr_mask_b;
  uint8_t sys_cfg_flag_a;
  uint8_t sys_cfg_flag_d;
  uint8_t sys_cfg_row0_lim_a;  // 2 bits
  uint8_t sys_cfg_row0_lim_b;  // 2 bits
  uint8_t sys_cfg_row0_lim_c;  // 2 bits
  uint8_t sys_cfg_row1_lim_a;  // 2 bits
  uint8_t sys_cfg_row1_lim_c;  // 2 bits
  uint8_t sys_cfg_row2_lim;
  uint8_t sys_cfg_row3_bits;
};

}  // namespace kelto_a
