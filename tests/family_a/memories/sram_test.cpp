// The SRAM front end and the bank write ports: lane selection, masks, reads with the addressed
// byte low, another bank's strobes, clock edges without a select, and contents kept over reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class SramTest : public ::testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  unsigned bank() const { return GetParam(); }
  uint16_t* words() {
    switch (bank()) {
      case 0: return m->sram_bank0_words.data();
      case 1: return reinterpret_cast<uint16_t*>(m->sram_bank1_words.data());
      default: return reinterpret_cast<uint16_t*>(m->sram_bank2_words.data());
    }
  }
  uint16_t rdata() const {
    return bank() == 0 ? m->sram_bank[0].rdata : bank() == 1 ? m->sram_bank[1].rdata : m->sram_bank[2].rdata;
  }
  uint16_t bus() const { return static_cast<uint16_t>(m->sram_rdata_bus >> (16 * (3 - bank()))); }
  // The offset of byte `byte` of word `word` in this bank, as the data path forms it.
  uint16_t offset(unsigned word, bool odd) const {
    const unsigned base = (0x2000u - 0x800u * (bank() + 1)) & kConfig.sram_region_offset_mask;
    return static_cast<uint16_t>(base + 2 * word + odd);
  }
  // One access through slave 0, then the bank's clock edge.
  void access(uint16_t off, bool rd, bool wr_lo, bool wr_hi, uint16_t data = 0) {
    const uint64_t w = uint64_t{off} << 27 | uint64_t{data} << 11 | uint64_t{rd} << 10 |
                       uint64_t{wr_hi} << 9 | uint64_t{wr_lo} << 8;
    m->dbusif_slave0_word = w;
    m->sram_front_end();
    m->sram_write_data();
    clock();
  }
  void clock() {
    if (bank() == 0) m->_sequent__TOP__20(m->m_symsp);
    if (bank() == 1) m->_sequent__TOP__21(m->m_symsp);
    if (bank() == 2) m->_sequent__TOP__22(m->m_symsp);
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_P(SramTest, ReadsWithTheAddressedByteLow) {
  if (bank() >= kConfig.sram_banks) GTEST_SKIP() << "bank absent in this build";
  words()[5] = 0xABCD;
  access(offset(5, false), true, false, false);
  EXPECT_EQ(rdata(), 0xABCD);
  EXPECT_EQ(bus(), 0xABCD);
  access(offset(5, true), true, false, false);
  EXPECT_EQ(bus(), 0xCDAB);
}

TEST_P(SramTest, ByteAndWordWritesUseTheirMasks) {
  if (bank() >= kConfig.sram_banks) GTEST_SKIP() << "bank absent in this build";
  words()[7] = 0xABCD;
  access(offset(7, false), false, true, false, 0x1234);  // low byte
  EXPECT_EQ(words()[7], 0xAB34);
  access(offset(7, true), false, false, true, 0x5656);  // high byte
  EXPECT_EQ(words()[7], 0x5634);
  access(offset(7, false), false, true, true, 0x1234);  // word
  EXPECT_EQ(words()[7], 0x1234);
  EXPECT_EQ(rdata(), 0) << "writes leave the read register";
}

TEST_P(SramTest, AnotherBanksAccessOrNoSelectChangesNothing) {
  if (bank() >= kConfig.sram_banks) GTEST_SKIP() << "bank absent in this build";
  words()[3] = 0x1111;
  access(offset(3, false), true, false, false);
  // The same edge with the select clear: no write, no read, but the copy and the bus refresh.
  m->sram_bank_en = 0;
  m->sram_bank_wr_en = 0xFC;
  m->sram_rdata_bus = 0;
  clock();
  EXPECT_EQ(words()[3], 0x1111);
  EXPECT_EQ(bus(), 0x1111);
  // Another bank's write strobes with this bank selected: this bank reads.
  if (kConfig.sram_banks > 1) {
    const unsigned lane = 3 - bank();
    m->sram_bank_en = static_cast<uint8_t>(1u << lane);
    m->sram_bank_wr_en = static_cast<uint8_t>(0xFC & ~(3u << (2 * lane)));
    words()[3] = 0x2222;
    clock();
    EXPECT_EQ(words()[3], 0x2222);
    EXPECT_EQ(rdata(), 0x2222);
  }
}

TEST_P(SramTest, ContentsSurviveReset) {
  if (bank() >= kConfig.sram_banks) GTEST_SKIP() << "bank absent in this build";
  access(offset(9, false), false, true, true, 0xBEEF);
  m->rst_status = 0xFFF;
  m->cpu_execute_clock();
  m->cpu_main_clock_counters();
  clock();
  EXPECT_EQ(words()[9], 0xBEEF);
}

INSTANTIATE_TEST_SUITE_P(Banks, SramTest, ::testing::Values(0u, 1u, 2u));

TEST(SramFrontEnd, LanesHoldAndLowOffsets) {
  auto m = std::make_unique<Vsim_top>("TOP");
  const uint64_t read_at_0x100 = uint64_t{0x100} << 27 | 1u << 10;
  m->dbusif_slave0_word = read_at_0x100;
  m->sram_front_end();
  EXPECT_EQ(m->sram_bank_sel, 3) << "offsets below one bank use lane 3";
  EXPECT_EQ(m->sram_bank[0].addr, 0x080);
  EXPECT_EQ(m->sram_bank[0].lane_mask, 0xFFFF);
  m->sys_reset_hold = 1;
  m->sram_front_end();
  EXPECT_EQ(m->sram_bank_en, 0);
  EXPECT_EQ(m->sram_bank_wr_en, 0);
  EXPECT_EQ(m->sram_bank[0].wmask, 0);
  EXPECT_EQ(m->sram_bank[1].wmask, 0);
  EXPECT_EQ(m->sram_bank[2].wmask, 0);
}

// The bank clocks are the main clock gated by the selects registered on the main clock.
TEST(SramFrontEnd, BankClocksFollowTheSelects) {
  auto m = std::make_unique<Vsim_top>("TOP");
  m->sram_bank_en = 0xE;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->sram_bank[0].sel_q, 1);
  m->clk_main = 1;
  m->sram_bank_clocks();
  EXPECT_EQ(m->clk_sram_bank0, 1);
  EXPECT_EQ(m->clk_sram_bank1, kConfig.sram_banks > 1 ? 1 : 0);
  m->clk_main = 0;
  m->sram_bank_clocks();
  EXPECT_EQ(m->clk_sram_bank0, 0);
}

}  // namespace
}  // namespace kelto_a
