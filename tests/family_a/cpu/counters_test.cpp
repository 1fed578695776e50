// Main-clock bookkeeping: the two counters and their resets, the copies the host reads, the packed
// port pins and the SRAM selects.
#include <gtest/gtest.h>

#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

TEST(MainClockCounters, CountOutsideResetAndDifferInTheirReset) {
  auto m = std::make_unique<Vsim_top>("TOP");
  // The model is driven without a clock: each call to cpu_main_clock_counters() stands for one
  // edge, so two calls on a new model, whose counters start at zero, must give 2.
  m->cpu_pc = 0x123;
  m->cpu_main_clock_counters();
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->cycle_counter, 2u);
  EXPECT_EQ(m->lifetime_counter, 2u);
  EXPECT_EQ(m->sim_pc, 0x123);
  // Unequal non-zero values tell clearing from holding: with status bit 5 set, 5 drops to 0 while
  // 7 neither clears nor advances.
  m->cycle_counter = 5;
  m->lifetime_counter = 7;
  m->rst_status = 1u << 5;
  m->cpu_pc = 0x456;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->cycle_counter, 0u);
  EXPECT_EQ(m->lifetime_counter, 7u);
  EXPECT_EQ(m->sim_pc, 0x456) << "follows the PC in reset too";
  m->cycle_counter = 5;
  // Bit 7 alone stops neither counter, so both advance by one.
  m->rst_status = 1u << 7;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->cycle_counter, 6u);
  EXPECT_EQ(m->lifetime_counter, 8u);
  // From all ones, one more count wraps the 64-bit counters to 0 instead of saturating.
  m->cycle_counter = m->lifetime_counter = ~uint64_t{0};
  m->rst_status = 0;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->cycle_counter, 0u);
  EXPECT_EQ(m->lifetime_counter, 0u);
}

TEST(MainClockCounters, CopiesPinsAndSelects) {
  auto m = std::make_unique<Vsim_top>("TOP");
  m->port[0].in_bits = 1;
  m->port[1].in_bits = 2;
  m->port[2].in_bits = 3;
  m->port[3].in_bits = 4;
  m->port[4].in_bits = 5;
  m->port[5].in_bits = 6;
  m->cpu_hold = 1;
  m->bus_io_write = 1u << 8;
  m->sram_bank_en = 0xE;
  m->sram_bank_sel = 2;
  m->rst_status = 1u << 5 | 1u << 7;
  m->cpu_main_clock_counters();
  // Each port has a different value, so a swapped or shifted field changes the sum: 1 + (2 << 8) +
  // (3 << 14) + (4 << 22) + (5 << 30) + (6 << 34).
  EXPECT_EQ(m->sim_wide_41, 0x194100C201u);
  EXPECT_EQ(m->sim_instr_pending, 1);
  EXPECT_EQ(m->sim_bus_wr_valid, 1);
  EXPECT_EQ(m->sram_bank[0].sel_q, 1) << "whatever the resets say";
  EXPECT_EQ(m->sram_rd_sel_q, 0) << "cleared by the peripheral reset";
  m->rst_status = 0;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->sram_rd_sel_q, 2);
}

TEST(MainClockCounters, DebugClockEnableTerms) {
  auto m = std::make_unique<Vsim_top>("TOP");
  // High is the inactive level of this term, giving a baseline where the enable is 0; each term is
  // then applied alone.
  m->dbg_ocd_cfg_n_q2 = 1;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->dbg_clk_en, 0);
  m->ocd_run_state = 4;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->dbg_clk_en, 1) << "halted by the debugger";
  m->ocd_run_state = 0;
  m->crc_status = 1;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->dbg_clk_en, 1) << "CRC scan busy";
  m->crc_status = 0;
  m->dbg_ocd_cfg_n_q2 = 0;
  m->cpu_main_clock_counters();
  EXPECT_EQ(m->dbg_clk_en, 1);
}

}  // namespace
}  // namespace kelto_a
