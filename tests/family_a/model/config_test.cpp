// Consistency of the two family A build configurations: sizes against address widths and decode
// masks, the debug-access windows against the memories, and the size-decode tables of the
// configuration block against the formulas they tabulate. Both configurations are checked in
// every build; kConfig must be the one the build selects.
#include "family_a/model/config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace kelto_a {
namespace {

class ConfigTest : public ::testing::TestWithParam<const Config*> {
 protected:
  const Config& c() const { return *GetParam(); }
};

constexpr uint32_t pow2(unsigned bits) { return uint32_t{1} << bits; }

TEST(ConfigSelection, BuildSelectsItsConfiguration) {
  EXPECT_STREQ(kConfig.build_name, KELTO_A_BUILD == 1 ? "kelto_a1" : "kelto_a2");
  EXPECT_EQ(&kConfig, KELTO_A_BUILD == 1 ? &kKeltoA1 : &kKeltoA2);
}

TEST_P(ConfigTest, MemorySizesFitTheirAddressWidths) {
  EXPECT_LE(c().flash_words, pow2(c().flash_word_addr_bits));
  EXPECT_GT(c().flash_words, pow2(c().flash_word_addr_bits) / 2);
  EXPECT_LE(2 * c().flash_words, pow2(c().flash_byte_addr_bits));
  EXPECT_EQ(c().eeprom_bytes, pow2(c().eeprom_addr_bits));
  for (uint32_t entries : {c().sig_row_entries, c().info_row_bytes, c().fuse_bytes, c().user_row_bytes}) {
    EXPECT_EQ(entries, pow2(c().row_index_bits));
  }
  EXPECT_EQ(c().flash_page_words, pow2(c().pageseq_flash_word_bits));
  EXPECT_GE(pow2(c().pageseq_flash_page_bits) * c().flash_page_words, c().flash_words);
  EXPECT_LT(pow2(c().pageseq_flash_page_bits - 1) * c().flash_page_words, c().flash_words);
  EXPECT_EQ(pow2(c().pageseq_eeprom_page_bits) * pow2(c().pageseq_eeprom_word_bits), c().eeprom_bytes);
  EXPECT_EQ(c().boot_rom_last_index + 1u, c().boot_rom_words);
  EXPECT_LE(c().boot_rom_valid_words, c().boot_rom_words);
}

TEST_P(ConfigTest, SramBanksFillTheDataSpaceUpTo0x4000) {
  ASSERT_GE(c().sram_banks, 1u);
  ASSERT_LE(c().sram_banks, 3u);
  for (unsigned k = 0; k < 3; ++k) {
    if (k < c().sram_banks) {
      EXPECT_EQ(c().sram_bank_words_of[k], c().sram_bank_words) << "bank " << k;
      // Bank 0 serves the top of the data space; each further bank the 2 KB below.
      EXPECT_EQ(c().sram_bank_base[k], 0x4000u - 2 * c().sram_bank_words * (k + 1)) << "bank " << k;
    } else {
      EXPECT_EQ(c().sram_bank_words_of[k], 0u) << "bank " << k;
    }
  }
  EXPECT_EQ(c().sram_data_first + 2 * c().sram_bank_words * c().sram_banks, 0x4000u);
  EXPECT_EQ(c().dpi_sram.first, c().sram_data_first);
  EXPECT_EQ(c().dpi_sram.last, 0x3FFF);
  // The scratch pointer of the debug port lies at the start of SRAM.
  EXPECT_EQ(uint32_t{c().dbg_scratch_ptr_hi} << 8, c().sram_data_first);
  EXPECT_LE(c().sram_data_first + pow2(c().dbg_scratch_ptr_offset_bits), 0x4000u);
  // The data path's SRAM region ends at 0x4000 and its offsets cover it.
  EXPECT_EQ(c().sram_region_base + c().sram_region_offset_mask + 1u, 0x4000u);
}

TEST_P(ConfigTest, DebugAccessWindowsMatchTheMemories) {
  EXPECT_EQ(c().dpi_flash_bytes, 2 * c().flash_words);
  EXPECT_EQ(c().dpi_mapped_flash_last - c().dpi_mapped_flash_first + 1u, c().dpi_flash_bytes);
  EXPECT_EQ(c().dpi_eeprom_index_mask + 1u, c().eeprom_bytes);
  EXPECT_EQ(c().dpi_row_index_mask + 1u, c().fuse_bytes);
  EXPECT_EQ(c().nvm_row_offset_limit, c().fuse_bytes);
  EXPECT_EQ(c().dbus_flash_word_index_mask + 1u, pow2(c().flash_word_addr_bits));
  // The CRC scan of the signature row covers its 16-bit entries.
  EXPECT_EQ(c().crc_scan_sig_row_end - c().crc_scan_sig_row_start, 2 * c().sig_row_entries);
  // Break bookkeeping: two word-address fields inside the 34-bit register, not overlapping.
  EXPECT_EQ(c().break_word_bits, c().flash_word_addr_bits);
  EXPECT_LE(c().break_word_lsb_a + c().break_word_bits, c().break_word_lsb_b);
  EXPECT_LE(c().break_word_lsb_b + c().break_word_bits, 34);
  EXPECT_LT(c().dbg_flash_end_reset, pow2(c().dbg_flash_end_bits));
  EXPECT_LT(c().dbg_flash_end_reset_large, pow2(c().dbg_flash_end_bits));
  EXPECT_EQ(c().dbg_flash_end_bits, c().flash_byte_addr_bits);
}

// Every entry of the size decodes fits the width of the signal it drives.
TEST_P(ConfigTest, SizeDecodeValuesFitTheirSignals) {
  for (unsigned a = 0; a < 4; ++a) {
    for (unsigned b = 0; b < 4; ++b) {
      const FlashSizeDecode& d = c().flash_size_decode[a][b];
      EXPECT_LT(d.flash_word_last, pow2(c().sys_cfg_flash_word_last2_bits)) << a << b;
      EXPECT_LT(d.size_small, pow2(c().sys_cfg_size_small_bits)) << a << b;
      EXPECT_LT(d.size_code, pow2(c().sys_cfg_size_code_bits)) << a << b;
      EXPECT_LE(d.flash_bytes, c().dpi_flash_bytes) << a << b;
      EXPECT_FALSE(d.size_sel_mid && d.size_sel_small) << a << b;
      // a = 0 and 1 decode alike, and b matters only for a >= 2.
      EXPECT_EQ(std::memcmp(&d, &c().flash_size_decode[a < 2 ? 0 : a][a < 2 ? 0 : b], sizeof d), 0);
    }
  }
  const uint16_t lowest = c().sram_start_decode[3].start;
  for (const SramStartDecode& d : c().sram_start_decode) {
    EXPECT_EQ(d.offset, d.start - lowest);
    EXPECT_LT(d.offset, pow2(c().sys_cfg_sram_offset_bits));
    EXPECT_LE(d.start, 0x3FFF);
  }
  for (uint8_t m : c().size_mask1_decode) EXPECT_LT(m, pow2(c().sys_cfg_size_mask1_bits));
}

// Examples of the information-row presets: 0x0F10 = 0xEA with 0x0F11 = 0xFF selects 8 KB of program
// memory and SRAM from 0x3C00 in the small build; both 0xFF select 16 KB and 0x3800.
TEST(ConfigKeltoA1, SizeDecodeOfTheDevicePresets) {
  auto decode = [](uint8_t r10, uint8_t r11) {
    const unsigned a = r11 & 3, b = r10 & 3, s = (r10 >> 4) & 3;
    return std::pair<uint32_t, uint16_t>{kKeltoA1.flash_size_decode[a][b].flash_bytes,
                                         kKeltoA1.sram_start_decode[s].start};
  };
  EXPECT_EQ(decode(0xEA, 0xFF), (std::pair<uint32_t, uint16_t>{0x2000, 0x3C00}));
  EXPECT_EQ(decode(0xFF, 0xFF), (std::pair<uint32_t, uint16_t>{0x4000, 0x3800}));
  EXPECT_EQ(decode(0xFF, 0xFF).first, kKeltoA1.dpi_flash_bytes);
}

uint16_t apply(const PageMapRule& r, uint16_t v) {
  return static_cast<uint16_t>(((v & r.hi_mask) << r.shift) | (v & r.lo_mask));
}

// The page-map rules against the formulas they stand for, over every 16-bit input.
TEST(ConfigPageMaps, RulesReproduceTheMappingFormulas) {
  struct Case {
    const Config* c;
    bool map_a;
    unsigned k;
    uint16_t (*formula)(uint16_t);
  };
  const Case cases[] = {
      {&kKeltoA2, true, 0, [](uint16_t v) -> uint16_t { return ((v & 0x18) << 3) | (v & 0x07); }},
      {&kKeltoA2, true, 1, [](uint16_t v) -> uint16_t { return ((v & 0x30) << 2) | (v & 0x0F); }},
      {&kKeltoA2, true, 3, [](uint16_t v) -> uint16_t { return ((v << 1) & 0xC0) | (v & 0x1F); }},
      {&kKeltoA1, true, 0, [](uint16_t v) -> uint16_t { return ((v & 0x1C) << 3) | (v & 0x03); }},
      {&kKeltoA1, true, 1, [](uint16_t v) -> uint16_t { return ((v & 0x38) << 2) | (v & 0x07); }},
      {&kKeltoA1, true, 3, [](uint16_t v) -> uint16_t { return ((v << 1) & 0xE0) | (v & 0x0F); }},
      {&kKeltoA2, false, 0, [](uint16_t w) -> uint16_t { return ((w << 3) & 0xFF80) | (w & 0x0F); }},
      {&kKeltoA2, false, 1, [](uint16_t w) -> uint16_t { return ((w << 2) & 0xFF80) | (w & 0x1F); }},
      {&kKeltoA2, false, 3, [](uint16_t w) -> uint16_t { return ((w << 1) & 0xFF80) | (w & 0x3F); }},
      {&kKeltoA1, false, 0, [](uint16_t w) -> uint16_t { return (w & 0xC007) | ((w & 0x7F8) << 3); }},
      {&kKeltoA1, false, 1, [](uint16_t w) -> uint16_t { return (w & 0xC00F) | ((w & 0xFF0) << 2); }},
      {&kKeltoA1, false, 3, [](uint16_t w) -> uint16_t { return (w & 0xC01F) | ((w << 1) & 0x3FC0); }},
  };
  for (const Case& t : cases) {
    const PageMapRule& r = t.map_a ? t.c->page_map_a[t.k] : t.c->page_map_b[t.k];
    // The inputs each map reads: v is an 8-bit mask, w a word address of the build's width.
    const uint32_t inputs = t.map_a ? 0x100 : pow2(t.c->sys_cfg_flash_word_last2_bits);
    for (uint32_t v = 0; v < inputs; ++v) {
      ASSERT_EQ(apply(r, static_cast<uint16_t>(v)), t.formula(static_cast<uint16_t>(v)))
          << t.c->build_name << (t.map_a ? " map a" : " map b") << " k " << t.k << " v " << v;
    }
  }
  // All other selector values leave the value unchanged.
  for (const Config* c : {&kKeltoA1, &kKeltoA2}) {
    for (unsigned k : {2u, 4u, 5u, 6u, 7u}) {
      EXPECT_EQ(apply(c->page_map_a[k], 0xABCD), 0xABCD);
      EXPECT_EQ(apply(c->page_map_b[k], 0xABCD), 0xABCD);
    }
  }
}

TEST(ConfigFeatures, BuildDifferences) {
  EXPECT_TRUE(kKeltoA2.stored_sib_block);
  EXPECT_FALSE(kKeltoA1.stored_sib_block);
  EXPECT_TRUE(kKeltoA1.sar_adc);
  EXPECT_FALSE(kKeltoA2.sar_adc);
  EXPECT_TRUE(kKeltoA1.ccl_seq_out_rule);
  EXPECT_FALSE(kKeltoA2.ccl_seq_out_rule);
  EXPECT_TRUE(kKeltoA1.sect_end_write_six_bits);
  EXPECT_FALSE(kKeltoA2.sect_end_write_six_bits);
  EXPECT_FALSE(kKeltoA1.dbg_flash_top_bits_test);
  EXPECT_TRUE(kKeltoA2.dbg_flash_top_bits_test);
}

INSTANTIATE_TEST_SUITE_P(Builds, ConfigTest, ::testing::Values(&kKeltoA2, &kKeltoA1),
                         [](const ::testing::TestParamInfo<const Config*>& info) {
                           return std::string(info.param->build_name);
                         });

}  // namespace
}  // namespace kelto_a
