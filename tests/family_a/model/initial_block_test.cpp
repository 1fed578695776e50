// The initial block of the family A model: erased non-volatile memories, the clock toggle times and
// half-period table, cleared counters and port inputs, run once by the first evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

// The expected value is converted to the array's element type before the comparison. An empty
// array answers true, so the fill checks mean something only together with the size test below.
template <class Array>
bool all_equal(const Array& a, typename Array::value_type v) {
  return std::all_of(a.begin(), a.end(), [v](auto e) { return e == v; });
}

class InitialBlock : public ::testing::Test {
 protected:
  // Each test gets a newly constructed model that has not been evaluated, so the first eval() in a
  // test is also the model's first.
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  std::unique_ptr<Vsim_top> m;
};

// Note: the debug port's memory peek is the way the host sees these arrays; the checks below read
// the arrays themselves.
TEST_F(InitialBlock, MemoriesAreZeroUntilTheFirstEvaluationAndErasedAfterIt) {
  EXPECT_TRUE(all_equal(m->flash_words, 0));
  EXPECT_TRUE(all_equal(m->eeprom_bytes, 0));
  EXPECT_TRUE(all_equal(m->fuse_bytes, 0));
  m->eval();
  EXPECT_TRUE(all_equal(m->flash_words, 0xFFFF));
  EXPECT_TRUE(all_equal(m->flash_page_buf, 0xFFFF));
  EXPECT_TRUE(all_equal(m->eeprom_bytes, 0xFF));
  EXPECT_TRUE(all_equal(m->sig_row, 0xFFFF));
  EXPECT_TRUE(all_equal(m->info_row, 0xFF));
  EXPECT_TRUE(all_equal(m->fuse_bytes, 0xFF));
  EXPECT_TRUE(all_equal(m->user_row, 0xFF));
  // Volatile memory stays at its power-up zeros.
  EXPECT_TRUE(all_equal(m->sram_bank0_words, 0));
  EXPECT_TRUE(all_equal(m->sram_bank1_words, 0));
  EXPECT_TRUE(all_equal(m->sram_bank2_words, 0));
}

// Reads the sizes without an evaluation, because they belong to the array types and not to what
// the initial block writes.
TEST_F(InitialBlock, ArraysHaveTheSizesOfTheBuild) {
  EXPECT_EQ(m->flash_words.size(), kConfig.flash_words);
  EXPECT_EQ(m->eeprom_bytes.size(), kConfig.eeprom_bytes);
  EXPECT_EQ(m->sig_row.size(), kConfig.sig_row_entries);
  EXPECT_EQ(m->user_row.size(), kConfig.user_row_bytes);
  EXPECT_EQ(m->boot_rom_words.size(), kConfig.boot_rom_words);
  EXPECT_EQ(m->boot_rom_word_valid.size(), kConfig.boot_rom_words);
}

TEST_F(InitialBlock, SetsTheRegistersAndTimesOfTimeZero) {
  // Non-zero values go in first, so the zeros expected below must have been written by the block
  // and cannot be left over from construction.
  m->cycle_counter = m->lifetime_counter = 0x1234;
  m->port[0].in_bits = 0xFF;
  m->port[5].in_bits = 0x7F;
  m->nvmctrl_timer = 7;
  m->nvm_ee_wr = m->nvmctrl_timer_clear = 1;
  // Calls the block directly instead of through eval(), so nothing else in a first evaluation can
  // change the values before they are checked.
  m->_initial__TOP__1(m->m_symsp);

  EXPECT_EQ(m->flash_loop_index, kConfig.flash_words) << "one past the last word filled";
  EXPECT_EQ(m->flash_fill_value, 0xFFFF);
  EXPECT_EQ(m->nvmctrl_mem_rdata, 0xFF);
  EXPECT_EQ(m->nvmctrl_mem_rword, 0xFFFF);
  EXPECT_EQ(m->nvmctrl_timer, 0);
  EXPECT_EQ(m->nvmctrl_pb_state, 1);
  EXPECT_EQ(m->nvmctrl_pb_ready_a, 1);
  EXPECT_EQ(m->nvmctrl_pb_ready_b, 1);
  EXPECT_EQ(m->nvm_ee_wr, 0);
  EXPECT_EQ(m->nvmctrl_timer_clear, 0);
  EXPECT_EQ(m->cycle_counter, 0u);
  EXPECT_EQ(m->lifetime_counter, 0u);
  EXPECT_EQ(m->port[0].in_bits, 0);
  EXPECT_EQ(m->port[5].in_bits, 0);

  // These doubles are compared exactly, without a tolerance, so a value that is off by one
  // rounding step fails.
  EXPECT_EQ(m->sim_clk_t_last0, 10.0);
  EXPECT_EQ(m->sim_clk_t_last1, 10.0);
  EXPECT_EQ(m->sim_clk_t_last23, 10.0);
  EXPECT_EQ(m->sim_clk_t_last4, 10.0);
  EXPECT_EQ(m->sim_osc_half_period[0], 41.67);
  EXPECT_EQ(m->sim_osc_half_period[1], 31.25);
  EXPECT_EQ(m->sim_osc_half_period[2], 25.0);
  EXPECT_EQ(m->sim_osc_half_period[3], 20.83);
}

TEST_F(InitialBlock, RunsOnlyInTheFirstEvaluation) {
  m->eval();
  // The three values differ from what the block writes (0xFFFF, 0xFF and 0), so a second run of it
  // in either later evaluation would show. Using the first flash word and the last EEPROM byte
  // covers both ends of a fill.
  m->flash_words[0] = 0x1234;
  m->eeprom_bytes.back() = 0x56;
  m->cycle_counter = 99;
  m->eval();
  m->eval();
  EXPECT_EQ(m->flash_words[0], 0x1234);
  EXPECT_EQ(m->eeprom_bytes.back(), 0x56);
  EXPECT_EQ(m->cycle_counter, 99u);
}

}  // namespace
}  // namespace kelto_a
