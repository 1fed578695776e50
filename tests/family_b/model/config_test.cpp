// The three family B build configurations: the selection by KELTO_B_BUILD, the address masks, the
// device-configuration rows and the per-build data that must agree with each other.
#include <gtest/gtest.h>

#include <set>

#include "family_b/model/config.h"

namespace kelto_b {
namespace {

const Config* const kAll[] = {&kKeltoB2, &kKeltoB1, &kKeltoB3};

TEST(FamilyBConfig, TheCompileDefinitionSelectsTheBuild) {
  EXPECT_EQ(kConfig.build, KELTO_B_BUILD);
  const Config* want = KELTO_B_BUILD == 1 ? &kKeltoB1 : KELTO_B_BUILD == 3 ? &kKeltoB3 : &kKeltoB2;
  EXPECT_EQ(&kConfig, want);
}

// The masks the model derives from the configuration outputs, against the values the hardware uses.
TEST(FamilyBConfig, SizeMasksMatchTheDeviceVariants) {
  struct Case { unsigned bits; bool half, quarter; uint32_t mask; };
  // Program-counter load mask, 14-bit and 13-bit program counters: the two bits fall independently.
  const Case pc[] = {
      {14, false, false, 0x3FFF}, {14, true, false, 0x1FFF}, {14, true, true, 0x0FFF}, {14, false, true, 0x2FFF},
      {13, false, false, 0x1FFF}, {13, true, false, 0x0FFF}, {13, true, true, 0x07FF}, {13, false, true, 0x17FF},
  };
  for (const Case& c : pc)
    EXPECT_EQ(pc_load_mask(c.bits, c.half, c.quarter), c.mask) << c.bits << " bits, half " << c.half << ", quarter " << c.quarter;
  // Stack-pointer (12 and 11 bits) and EEPROM address (10 and 9 bits) masks: quarter alone drops both bits.
  const Case size[] = {
      {12, false, false, 0xFFF}, {12, true, false, 0x7FF}, {12, false, true, 0x3FF}, {12, true, true, 0x3FF},
      {11, false, false, 0x7FF}, {11, true, false, 0x3FF}, {11, false, true, 0x1FF},
      {10, false, false, 0x3FF}, {10, true, false, 0x1FF}, {10, false, true, 0x0FF},
      {9, false, false, 0x1FF}, {9, true, false, 0x0FF}, {9, false, true, 0x07F},
  };
  for (const Case& c : size)
    EXPECT_EQ(size_mask(c.bits, c.half, c.quarter), c.mask) << c.bits << " bits, half " << c.half << ", quarter " << c.quarter;
}

const DevCfgRow& row(const Config& c, unsigned idx2, unsigned dev_sel, unsigned dev_sel_b = 0) {
  const uint32_t i = devcfg_row_index(c, idx2, dev_sel, dev_sel_b);
  EXPECT_LT(i, c.devcfg_rows) << c.name;
  return c.devcfg[i];
}

// kelto_b2 and, for either value of the second select, kelto_b3: full size, half flash, quarter flash.
TEST(FamilyBConfig, DeviceRowsFollowTheDeviceSelect) {
  for (const Config* c : {&kKeltoB2, &kKeltoB3}) {
    for (unsigned b = 0; b < (c->has_dev_sel_b ? 2u : 1u); ++b) {
      for (unsigned idx2 = 0; idx2 < 2; ++idx2) {
        for (unsigned sel = 0; sel < 4; ++sel) {
          const DevCfgRow& r = row(*c, idx2, sel, b);
          SCOPED_TRACE(testing::Message() << c->name << " dev_sel_b " << b << " idx2 " << idx2 << " dev_sel " << sel);
          const bool half = sel == 1 || sel == 2, quarter = sel == 2;
          EXPECT_EQ(r.half_flash, half);
          EXPECT_EQ(r.irq1wdadr, half);
          EXPECT_EQ(r.quarter_flash, quarter);
          EXPECT_EQ(r.all_boot & r.half_eeprom & r.half_ram & r.half_sp, quarter);
          EXPECT_EQ(r.all_boot | r.half_eeprom | r.half_ram | r.half_sp, quarter);
          EXPECT_EQ(r.holdpc_fle2_qual, quarter && idx2);
          EXPECT_EQ(r.bigmem & r.sp2bytes, 1);
          EXPECT_EQ(r.half_bootsize | r.pc3bytes | r.quarter_eeprom | r.quarter_ram | r.quarter_sp | r.smallio, 0);
          // dev_sel 3 is the full-size device of dev_sel 0, identification word included
          if (sel == 3) {
            EXPECT_EQ(r.moncom_signature, row(*c, idx2, 0, b).moncom_signature);
          }
          EXPECT_EQ(r.moncom_signature, row(*c, 0, sel, b).moncom_signature) << "word does not follow idx2";
        }
      }
    }
  }
}

TEST(FamilyBConfig, EachDeviceHasItsOwnIdentificationWord) {
  std::set<uint16_t> b2, b3;
  for (unsigned sel = 0; sel < 3; ++sel) {
    b2.insert(row(kKeltoB2, 0, sel).moncom_signature);
    for (unsigned b = 0; b < 2; ++b) b3.insert(row(kKeltoB3, 0, sel, b).moncom_signature);
  }
  EXPECT_EQ(b2.size(), 3u);
  EXPECT_EQ(b3.size(), 6u);
  EXPECT_NE(row(kKeltoB1, 0, 0).moncom_signature, row(kKeltoB1, 0, 1).moncom_signature);
}

TEST(FamilyBConfig, KeltoB1SmallDeviceHalvesEverythingIncludingTheBootSections) {
  const DevCfgRow& small = row(kKeltoB1, 0, 0);  // KeltoB-02
  const DevCfgRow& large = row(kKeltoB1, 1, 1);  // KeltoB-01; the index ignores idx2
  EXPECT_EQ(small.half_flash & small.half_eeprom & small.half_ram & small.half_sp & small.half_bootsize, 1);
  EXPECT_EQ(large.half_flash | large.half_eeprom | large.half_ram | large.half_sp | large.half_bootsize, 0);
  for (const DevCfgRow* r : {&small, &large}) {
    EXPECT_EQ(r->bigmem & r->sp2bytes, 1);
    EXPECT_EQ(r->all_boot | r->irq1wdadr | r->pc3bytes | r->smallio | r->quarter_flash | r->holdpc_fle2_qual, 0);
  }
}

// Boot-reset vectors with the boot-reset select and boot-size code 0, as each device's program counter
// takes them.
TEST(FamilyBConfig, ResetVectorsLandInsideEachDevicesFlash) {
  EXPECT_EQ(kKeltoB1.boot_reset_vector[0][0], 0x3F00);  // KeltoB-01
  EXPECT_EQ(kKeltoB1.boot_reset_vector[1][0] & pc_load_mask(kKeltoB1.pc_bits, true, false), 0x1F80);  // KeltoB-02
  EXPECT_EQ(kKeltoB3.boot_reset_vector[0][0], 0x1F80);
  for (const Config* c : kAll)
    for (const auto& by_size : c->boot_reset_vector)
      for (uint16_t v : by_size) EXPECT_LT(v, c->flash_words) << c->name;
}

// The page-buffer preset carries the identification bytes of a device of the build.
TEST(FamilyBConfig, PageBufferSignatureBytesBelongToADeviceOfTheBuild) {
  for (const Config* c : {&kKeltoB2, &kKeltoB1}) {
    EXPECT_EQ(c->pagebuf_preset[0], c->maker_id) << c->name;
    const uint16_t word = static_cast<uint16_t>((c->pagebuf_preset[1] << 8) | (c->pagebuf_preset[2] & 0xFF));
    bool found = false;
    for (uint32_t i = 0; i < c->devcfg_rows; ++i) found |= c->devcfg[i].moncom_signature == word;
    EXPECT_TRUE(found) << c->name << " preset word " << std::hex << word;
  }
  EXPECT_EQ(kKeltoB3.pagebuf_preset, kKeltoB2.pagebuf_preset);
}

TEST(FamilyBConfig, InstanceTablesAgreeWithTheInstanceCounts) {
  for (const Config* c : kAll) {
    SCOPED_TRACE(c->name);
    unsigned groups = 0;
    for (unsigned w : c->pc_mask_bits) groups += w != 0;
    EXPECT_EQ(groups, c->pc_groups);
    uint32_t banks = 0, bytes = 0;
    for (uint32_t b : c->sram_bank_bytes) {
      banks += b != 0;
      bytes += b;
    }
    EXPECT_EQ(banks, c->sram_banks);
    EXPECT_EQ(0x100 + bytes - 1, c->sram_banks == 4 ? 0x8FFu : 0x4FFu) << "top of data memory";
    EXPECT_LE(c->nvm_rows_preset.size(), c->nvm_row_bytes);
    EXPECT_EQ(c->flash_words, 1u << (c->pc_bits));

    // No power-reduction bit gates two modules.
    const PowerReductionMap& m = c->power_reduction;
    const PowerReductionBit bits[] = {m.adc, m.usart0, m.usart1, m.usart2, m.spi0, m.spi1, m.tim0,
                                      m.tim1, m.tim2, m.tim3, m.tim4, m.twi0, m.twi1, m.touch};
    std::set<unsigned> used;
    for (const PowerReductionBit& b : bits) {
      if (b.reg == PowerReductionBit::kNone) continue;
      EXPECT_TRUE(used.insert(b.reg * 8u + b.bit).second) << "register " << int{b.reg} << " bit " << int{b.bit};
      if (b.reg == 1) {
        EXPECT_TRUE(c->has_power_reduce1);
        EXPECT_LT(b.bit, c->power_reduce1_bits);
      }
      if (b.reg == 2) {
        EXPECT_TRUE(c->has_power_reduce2);
      }
    }
  }
}

}  // namespace
}  // namespace kelto_b
