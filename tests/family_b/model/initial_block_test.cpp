// The initial block of the family B model: erased memories, non-volatile cell and page-buffer presets,
// the NVM controller's start time and the registers it clears.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "family_b/model/signal_store.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

// Each test gets its own store on which _ctor_var_reset has run but _initial__TOP__2 has not. The
// tests call the initial block themselves, so they can look at the state before it or fill it with
// other values first.
class FamilyBInitialBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    s = std::make_unique<SignalStore>();
    s->_ctor_var_reset();
    sim_test::set_sim_time(10.0);
  }
  // The simulated time is set through a free function and outlives the fixture, so it goes back to
  // 0.0 here.
  void TearDown() override { sim_test::set_sim_time(0.0); }
  std::unique_ptr<SignalStore> s;
};

TEST_F(FamilyBInitialBlock, PowerUpLeavesMemoriesZeroUntilTheInitialBlockRuns) {
  for (uint16_t w : s->flash_words) ASSERT_EQ(w, 0);
  for (uint8_t b : s->eeprom_bytes) ASSERT_EQ(b, 0);
  for (uint16_t w : s->flash_pagebuf) ASSERT_EQ(w, 0);
  for (uint16_t r : s->core_regs) ASSERT_EQ(r, 0);
}

TEST_F(FamilyBInitialBlock, ErasesFlashAndEepromOverTheirWholeSize) {
  s->_initial__TOP__2();
  for (size_t i = 0; i < s->flash_words.size(); ++i) ASSERT_EQ(s->flash_words[i], 0xFFFF) << "flash word " << i;
  for (size_t i = 0; i < s->eeprom_bytes.size(); ++i) ASSERT_EQ(s->eeprom_bytes[i], 0xFF) << "EEPROM byte " << i;
  // The loop counter is a stored signal and ends one past the last word written, which is the
  // flash size.
  EXPECT_EQ(s->flash_loop_index, kConfig.flash_words);
}

TEST_F(FamilyBInitialBlock, PresetsTheNonVolatileCellsAndKeepsTheRestZero) {
  s->_initial__TOP__2();
  for (size_t i = 0; i < s->nvm_rows.size(); ++i) {
    // A preset shorter than the cell array is allowed: cells beyond its end are expected to be 0,
    // and the bounds test keeps the preset from being read past its end.
    const uint8_t want = i < kConfig.nvm_rows_preset.size() ? kConfig.nvm_rows_preset[i] : 0;
    EXPECT_EQ(s->nvm_rows[i], want) << "cell " << i;
  }
  // Cells 12..14 hold the unprogrammed lock code in each lock field.
  EXPECT_EQ(s->nvm_rows[12], 0x0C);
  EXPECT_EQ(s->nvm_rows[13], 0x0C);
  EXPECT_EQ(s->nvm_rows[14], 0x0C);
}

TEST_F(FamilyBInitialBlock, PresetsThePageBufferWords) {
  s->_initial__TOP__2();
  struct Word { size_t index; uint16_t value; };
  // Words the build does not vary, and the marker the NVM controller compares with.
  const Word fixed[] = {{3, 0xA5A5}, {7, 0x0123}, {8, 0x4567}, {9, 0x89AB}, {10, 0x0115}, {11, 0x0102},
                        {4, 0}, {5, 0}, {6, 0}, {12, 0}, {63, 0}};
  for (const Word& w : fixed) EXPECT_EQ(s->flash_pagebuf[w.index], w.value) << "word " << w.index;
  EXPECT_EQ(s->flash_pagebuf[0], kConfig.maker_id);
  EXPECT_EQ(s->flash_pagebuf[2] & 0x100, 0x100) << "word 2 carries bit 8";
  for (uint16_t w : s->flash_pagebuf2) EXPECT_EQ(w, 0);
}

// Registers the block sets to fixed values, given nonzero values before it runs.
TEST_F(FamilyBInitialBlock, ClearsItsRegistersAndStampsTheClockSources) {
  s->core_regs[5] = 0x1234;
  s->clk_ctrl_flag = 1;
  s->port[kPortB].pins = 0x55;
  s->port[kPortC].pins = 0x15;
  s->port[kPortD].pins = 0xAA;
  s->port[kPortE].pins = 0x3;
  s->cycle_count = 77;
  s->lifetime_count = 99;
  s->nvm_tmo_long = s->nvm_tmo_mid = s->nvm_tmo_short = 1;
  s->nvm_op_time2 = 1;
  s->nvm_busy_page = 1;
  s->nvm_row_protect = 0xF;
  s->nvm_rows_loaded = s->nvm_idle = 1;
  s->nvm_rdata_byte = 0x12;
  s->nvm_rdata_word = 0x3456;
  s->fuse_low = s->fuse_high = s->fuse_ext = 0x5A;
  s->nvm_cfg67 = s->nvm_cfg9 = s->nvm_cfg11 = 0x77;
  s->lock_code = 0xCCC;
  s->_initial__TOP__2();
  for (uint16_t r : s->core_regs) EXPECT_EQ(r, 0);
  EXPECT_EQ(s->clk_ctrl_flag, 0);
  // An OR of several registers is 0 only when each of them is 0, so one expectation covers the
  // group.
  EXPECT_EQ(s->port[kPortB].pins | s->port[kPortC].pins | s->port[kPortD].pins | s->port[kPortE].pins, 0);
  EXPECT_EQ(s->cycle_count, 0u);
  EXPECT_EQ(s->lifetime_count, 0u);
  EXPECT_EQ(s->nvm_tmo_long | s->nvm_tmo_mid | s->nvm_tmo_short | s->nvm_op_time2 | s->nvm_busy_page, 0);
  EXPECT_EQ(s->nvm_row_protect | s->nvm_rows_loaded | s->nvm_idle | s->nvm_rdata_byte, 0);
  EXPECT_EQ(s->nvm_rdata_word, 0);
  EXPECT_EQ(s->fuse_low | s->fuse_high | s->fuse_ext, 0) << "fuses read unprogrammed";
  EXPECT_EQ(s->nvm_cfg67 | s->nvm_cfg9 | s->nvm_cfg11, 0);
  EXPECT_EQ(s->lock_code, 0) << "no valid lock code until the binding writes one";
  // The stamp 10.0 equals the fixture's simulated time, so this check alone cannot tell a fixed
  // stamp from a copied time. NvmStartTimeIsTheSimulatedTimeAsAnUnsignedCount separates the two by
  // running at other times.
  for (double stamp : s->clk_src_stamp) EXPECT_EQ(stamp, 10.0);
}

TEST_F(FamilyBInitialBlock, InitToggleInvertsOnceFromItsPowerUpValue) {
  s->_initial__TOP__2();
  EXPECT_EQ(s->init_toggle, 1);
}

TEST_F(FamilyBInitialBlock, NvmStartTimeIsTheSimulatedTimeAsAnUnsignedCount) {
  struct Case { double time; uint64_t start; };
  // 62.5 * 1000001 is 62500062.5 and loses its half. The value 2^63 is one above the largest
  // signed 64-bit number, so a conversion through a signed type would not cover it. Doubles at
  // that size lie 2048 apart, so 2^63 + 4096 is represented exactly and checks that low bits
  // survive.
  const Case cases[] = {
      {0.0, 0},
      {10.0, 10},
      {10.9, 10},  // truncated toward zero
      {62.5 * 1000001, 62500062},
      {9223372036854775808.0, uint64_t{1} << 63},
      {9223372036854775808.0 + 4096.0, (uint64_t{1} << 63) | 4096},
      {-5.0, 0},  // never produced by the frame; no undefined conversion
  };
  // The block runs again on the same store without a reset between cases, so it must overwrite the
  // start time left by the case before.
  for (const Case& c : cases) {
    sim_test::set_sim_time(c.time);
    s->_initial__TOP__2();
    EXPECT_EQ(s->nvm_time_start, c.start) << "time " << c.time;
    for (double stamp : s->clk_src_stamp) EXPECT_EQ(stamp, 10.0) << "stamps do not follow the time";
  }
}

}  // namespace
}  // namespace kelto_b
