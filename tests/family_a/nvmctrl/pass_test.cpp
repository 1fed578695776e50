// NVM controller registers of the pass: the memory-array port, register-bus and control registers,
// command-clock synchronisers, timer and tick divider, and the derived address, permission, check
// and pointer wires with the edges that recompute them.
#include "family_a/model/lookup_tables.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kCmd = net_base::clk_nvm + 3, kRstCmd = net_base::clk_nvm + 0;
const unsigned kStat = net_base::clk_nvm + 2, kRstStat = net_base::clk_nvm + 1;
const unsigned kMem = net_base::clk_nvm_pagebuf + 0, kTick = net_base::clk_nvm_pagebuf + 1;
const unsigned kPortSyncClr = net_base::clk_misc_1329 + 0;
const unsigned kCfgA = net_base::clk_sys_cfg + 0;
const unsigned kRegsA = net_base::clk_dbg_regs + 0, kRegsB = net_base::clk_dbg_regs + 1;

class NvmPassTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    drive(net_base::rst_sys, 1);
    drive(net_base::rst_sys, 0);
  }
  // One register-bus write of `data` at `offset` by a requester of `type`, on one command clock.
  void bus_write(uint8_t offset, uint8_t data, uint8_t type = 0, uint64_t qualifiers = 0) {
    m->dbusif_nvm_port = static_cast<uint64_t>(offset) << 27 | qualifiers | type;
    m->nvmctrl_wbyte = data;
    m->nvmctrl_reg_wr = 1;
    pulse(kCmd);
    m->nvmctrl_reg_wr = 0;
  }
  // A rising edge of the memory port's clock acting on the fields as the test set them (a pass
  // would first recompute the array interface from the bus).
  void mem_edge() {
    constexpr unsigned n = net_base::clk_nvm_pagebuf + net::clk_nvm_pagebuf_a;
    nets()[n] = 1;
    if constexpr (kSampledSlot[n] >= 0) {
      m->clk_net_prev[n] = 1;  // the sampled copy rises
      m->clk_net_prev2[n] = 0;
    } else {
      m->clk_net_prev[n] = 0;
    }
    m->nvmctrl_memory_port();
    nets()[n] = 0;
    if constexpr (kSampledSlot[n] >= 0) {
      m->clk_net_prev[n] = 0;
      m->clk_net_prev2[n] = 1;
    } else {
      m->clk_net_prev[n] = 1;
    }
  }
  uint8_t reg_d() const {
    const uint8_t* b[8] = {&m->nvmctrl_reg_d_b0, &m->nvmctrl_reg_d_b1, &m->nvmctrl_reg_d_b2,
                           &m->nvmctrl_reg_d_b3, &m->nvmctrl_reg_d_b4, &m->nvmctrl_reg_d_b5,
                           &m->nvmctrl_reg_d_b6, &m->nvmctrl_reg_d_b7};
    uint8_t v = 0;
    for (unsigned i = 0; i < 8; ++i) v |= static_cast<uint8_t>(*b[i] << i);
    return v;
  }
};

TEST_F(NvmPassTest, ByteSelectZeroTouchesOnlyTheEepromAndSeveralSelectsReturnTheLastRow) {
  m->nvm_ee_run = 1;
  m->nvm_ee_wr = 1;
  m->nvm_ee_byte = 0x5A;
  m->nvmctrl_ee_byte_idx = 3;
  m->nvmctrl_row_byte_idx[0] = m->nvmctrl_row_byte_idx[1] = m->nvmctrl_row_byte_idx[2] = 4;
  EXPECT_EQ(m->eeprom_bytes[3], 0xFF) << "only on the memory clock";
  mem_edge();
  EXPECT_EQ(m->eeprom_bytes[3], 0x5A);
  EXPECT_EQ(m->info_row[3], 0xFF);
  EXPECT_EQ(m->fuse_bytes[4], 0xFF);
  EXPECT_EQ(m->user_row[4], 0xFF);

  m->user_row[5] = 0x11;
  m->nvm_ee_row_sel = 6;  // a running sequence writes the select it started with
  m->nvmctrl_arr_row_sel = 1;  // not the select the command drives now
  m->nvmctrl_row_byte_idx[1] = 4;
  m->nvmctrl_row_byte_idx[2] = 5;
  m->nvm_ee_byte = 0x3C;
  mem_edge();
  EXPECT_EQ(m->fuse_bytes[4], 0x3C);
  EXPECT_EQ(m->user_row[5], 0x3C);
  EXPECT_EQ(m->info_row[4], 0xFF);
  EXPECT_EQ(m->nvmctrl_mem_rdata, 0x3C);

  // A bus-side read without the write flag returns the stored byte and writes nothing.
  m->nvm_ee_run = 0;
  m->nvm_ee_wr = 0;
  m->nvmctrl_arr_nv_rd = 1;
  m->nvmctrl_arr_row_sel = 1;
  m->info_row[4] = 0x77;
  mem_edge();
  EXPECT_EQ(m->nvmctrl_mem_rdata, 0x77);
  EXPECT_EQ(m->info_row[4], 0x77);

  // An erase of everything leaves its write flag set when the run ends: a later bus-side read of
  // the lock byte's row returns the stored byte and does not store the sequencer's erased byte.
  m->nvm_ee_wr = 1;
  m->nvm_ee_byte = 0xFF;
  m->nvmctrl_arr_row_sel = 2;
  m->nvmctrl_row_byte_idx[1] = 10;
  m->fuse_bytes[10] = 0x3B;
  mem_edge();
  EXPECT_EQ(m->nvmctrl_mem_rdata, 0x3B);
  EXPECT_EQ(m->fuse_bytes[10], 0x3B);
}

TEST_F(NvmPassTest, WordPortWritesFlashOrSignatureRowAndAWordBeyondFlashReadsZero) {
  m->nvm_fl_run = 1;
  m->nvm_fl_word = 0x1234;
  m->nvmctrl_flash_word_idx = 0x10;
  mem_edge();
  EXPECT_EQ(m->flash_words[0x10], 0x1234);
  EXPECT_EQ(m->nvmctrl_mem_rword, 0x1234);

  const auto before = m->flash_words;
  m->nvmctrl_flash_word_idx = static_cast<uint16_t>(kConfig.flash_words);
  m->nvm_fl_word = 0xBEEF;
  mem_edge();
  EXPECT_TRUE(m->flash_words == before) << "no word beyond the flash is written";
  EXPECT_EQ(m->nvmctrl_mem_rword, 0);

  m->nvmctrl_mem_wsig = 1;
  m->nvmctrl_mem_sig_index = 2;
  mem_edge();
  EXPECT_EQ(m->sig_row[2], 0xBEEF);
  EXPECT_EQ(m->flash_words == before, true);

  // Bus-side reads: the signature row with its select, else the flash word.
  m->nvm_fl_run = 0;
  m->nvmctrl_arr_flash_rd = 1;
  m->nvmctrl_flash_word_idx = 0x10;
  mem_edge();
  EXPECT_EQ(m->nvmctrl_mem_rword, 0x1234) << "the command-side signature select does not apply";
  m->nvmctrl_arr_sig_sel = 1;
  mem_edge();
  EXPECT_EQ(m->nvmctrl_mem_rword, 0xBEEF);

  // The read word is held in bits 17:2 on the next memory or command clock.
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_rword_hold >> 2, 0xBEEFu);
  m->nvmctrl_rword_clr = 1;
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_rword_hold >> 2, 0u);
}

TEST_F(NvmPassTest, ProtectionBitsOnlySetAndResetRestoresTheCheckProtectedRegister) {
  EXPECT_EQ(m->nvmctrl_reg_a, 5);
  EXPECT_EQ(m->nvmctrl_reg_a_inv, 10);
  bus_write(1, 0x03, 0, 1u << 2);
  EXPECT_EQ(m->nvmctrl_app_write_protect, 1);
  EXPECT_EQ(m->nvmctrl_boot_lock, 0) << "b1 needs qualifier b4";
  bus_write(1, 0x03, 0, 1u << 2 | 1u << 4);
  EXPECT_EQ(m->nvmctrl_boot_lock, 1);
  bus_write(1, 0x00, 0, 1u << 2 | 1u << 4);
  EXPECT_EQ(m->nvmctrl_app_write_protect & m->nvmctrl_boot_lock, 1) << "a write cannot clear them";

  // Offset 10 needs a type-0 qualified request and an accepted check value (none written: the
  // configuration edge computes a check value that the zero check word does not match).
  pulse(kCfgA);
  EXPECT_EQ(m->nvmctrl_check_match, 0);
  m->isynt_req_type0_ok = 1;
  bus_write(10, 0x0C);
  EXPECT_EQ(m->nvmctrl_reg_a, 5) << "no check value accepted";
  m->nvm_check = __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val[0];
  pulse(kCmd);  // the command edge recomputes the match
  EXPECT_EQ(m->nvmctrl_check_match, 1);
  bus_write(10, 0x0C);
  EXPECT_EQ(m->nvmctrl_reg_a, 0x0C);
  EXPECT_EQ(m->nvmctrl_reg_a_inv, 0x03);
  EXPECT_EQ(m->nvmctrl_reg_a_err, 0);
  EXPECT_EQ(m->nvmctrl_reg_a_dec1, 0);
  EXPECT_EQ(m->nvmctrl_reg_a_dec0, 1);
  // A corrupted copy shows as an error, two command clocks later in its synchroniser.
  m->nvmctrl_reg_a_inv = 0;
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_reg_a_err, 1);
  EXPECT_EQ(m->nvmctrl_reg_a_err_sync, 0);
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_reg_a_err_sync, 0);
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_reg_a_err_sync, 1);

  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->nvmctrl_app_write_protect | m->nvmctrl_boot_lock, 0) << "reset by level";
  EXPECT_EQ(m->nvmctrl_reg_a, 5);
  EXPECT_EQ(m->nvmctrl_reg_a_err | m->nvmctrl_reg_a_err_sync, 0);
}

TEST_F(NvmPassTest, ControlRegistersNeedAQualifiedWriteAndStrobesLastOneClock) {
  bus_write(12, 0xFF, 2);
  EXPECT_EQ(m->nvmctrl_reg_c_b53, 0) << "type 2 without its qualifier";
  m->isynt_req_type2_ok = 1;
  bus_write(12, 0x28, 2);
  EXPECT_EQ(m->nvmctrl_reg_c_b53, 5);
  EXPECT_EQ(m->nvmctrl_reg_c_b0 | m->nvmctrl_reg_c_b7, 0);

  bus_write(13, 0x09, 2);
  EXPECT_EQ(reg_d(), 0x09);
  pulse(kCmd);
  EXPECT_EQ(reg_d(), 0) << "b3 is a strobe and takes b0 with it";
  bus_write(13, 0x01, 2);
  pulse(kCmd);
  EXPECT_EQ(reg_d(), 0x01) << "b0 alone stays";

  bus_write(15, 0x1F, 0);
  EXPECT_EQ(m->nvmctrl_reg_f_b0, 0) << "type 0 without its qualifier";
  m->isynt_req_type0_ok = 1;
  bus_write(15, 0x1F, 0);
  EXPECT_EQ(m->nvmctrl_reg_f_b3, 1);
  EXPECT_EQ(m->nvmctrl_reg_f_b4, 0) << "b4 only from type 2";
  bus_write(15, 0x1F, 2);
  EXPECT_EQ(m->nvmctrl_reg_f_b4, 1);

  bus_write(14, 0xFF, 2);
  EXPECT_EQ(m->nvmctrl_reg_e_b6 & m->nvmctrl_reg_e_b7, 1);
  drive(net_base::rst_sys, 1);
  drive(net_base::rst_sys, 0);
  EXPECT_EQ(m->nvmctrl_reg_e_b7 | m->nvmctrl_reg_f_b4 | m->nvmctrl_reg_c_b53, 0);
  EXPECT_EQ(m->nvmctrl_reg_e_b6, 1) << "survives rst_sys";
  drive(net_base::rst_dbg_status, 1);
  EXPECT_EQ(m->nvmctrl_reg_e_b6, 0);
}

TEST_F(NvmPassTest, ResetReleaseFeedsTheBusySynchroniserOneStagePerClock) {
  drive(kRstCmd, 1);
  drive(kRstCmd, 0);
  pulse(kCmd);  // release: stage 1 high, busy stage 1 takes NOT the old release
  EXPECT_EQ(m->nvmctrl_cmd_rst_sync, 0);
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_cmd_rst_sync, 1);
  EXPECT_EQ(m->nvmctrl_busy_sync, 1);
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_busy_sync, 1) << "busy stage 1 saw the release one clock ago";
  EXPECT_EQ(m->nvmctrl_busy_fall, 0);
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_busy_sync, 0);
  EXPECT_EQ(m->nvmctrl_busy_sync_d, 1);
  EXPECT_EQ(m->nvmctrl_busy_fall, 1) << "one-clock pulse on the fall";
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_busy_fall, 0);

  drive(kRstCmd, 1);
  EXPECT_EQ(m->nvmctrl_cmd_rst_sync, 0) << "cleared by level";
  m->nvmctrl_busy_sync = 1;
  drive(kPortSyncClr, 1);
  EXPECT_EQ(m->nvmctrl_busy_sync | m->nvmctrl_busy_sync_d | m->nvmctrl_busy_fall, 0);
}

TEST_F(NvmPassTest, FlagsSetWinsAndDoneFlagFollowsTheFallingEdge) {
  EXPECT_EQ(m->nvmctrl_idle_flag, 1);
  m->nvmctrl_ee_busy_set = m->nvmctrl_ee_busy_clr = 1;
  m->nvmctrl_idle_clr = 1;
  drive(kCmd, 1);
  EXPECT_EQ(m->nvmctrl_ee_busy_req, 1);
  EXPECT_EQ(m->nvmctrl_idle_flag, 0);
  EXPECT_EQ(m->nvmctrl_done_flag, 0) << "not on the rising edge";
  drive(kCmd, 0);
  EXPECT_EQ(m->nvmctrl_done_flag, 1);
  m->nvmctrl_idle_set = 1;
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_idle_flag, 1);
  EXPECT_EQ(m->nvmctrl_done_flag, 0);
}

TEST_F(NvmPassTest, TimerCountsDownOnItsClockAndTheTickDividerTogglesOnWrap) {
  m->nvmctrl_timer = 2;
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_timer, 2);
  pulse(kTick);
  pulse(kTick);
  pulse(kTick);
  EXPECT_EQ(m->nvmctrl_timer, 0) << "stops at zero";

  pulse(kStat);
  EXPECT_EQ(m->nvmctrl_tick_count, 0) << "idle without run or toggle";
  m->nvmctrl_tick_run = 1;
  for (int i = 0; i < 15; ++i) pulse(kStat);
  EXPECT_EQ(m->nvmctrl_tick_count, 15);
  EXPECT_EQ(m->nvmctrl_tick_toggle, 0);
  pulse(kStat);
  EXPECT_EQ(m->nvmctrl_tick_count, 0);
  EXPECT_EQ(m->nvmctrl_tick_toggle, 1);
  m->nvmctrl_tick_run = 0;
  pulse(kStat);
  EXPECT_EQ(m->nvmctrl_tick_count, 1) << "the toggle keeps it counting";
  drive(kRstStat, 1);
  EXPECT_EQ(m->nvmctrl_tick_count | m->nvmctrl_tick_toggle, 0);
}

TEST_F(NvmPassTest, DerivedWiresChangeOnlyAfterTheirEdges) {
  m->nvmctrl_flash_target = 1;
  m->nvmctrl_addr = 0x0380;
  m->sys_cfg_size_code = 0x1F;
  settle();
  EXPECT_EQ(m->nvmctrl_addr_page, 0) << "no trigger edge yet";
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_addr_page, 7);
  EXPECT_EQ(m->nvmctrl_addr_sect7_ok, 1) << "a zero section end admits every address";

  m->nvmctrl_data = 0x0F0F;
  pulse(kRegsA);
  EXPECT_EQ(m->nvmctrl_data_ones, 0) << "data checks follow clk_dbg_regs_b";
  pulse(kRegsB);
  EXPECT_EQ(m->nvmctrl_data_ones, 8);
  m->nvm_seq_err_count = 0x7FC;
  m->nvm_seq_expect_d = 0;
  pulse(kRegsB);
  EXPECT_EQ(m->nvmctrl_data_sum, 0x804) << "the sum keeps the carry out of the 11-bit count in bit 11";
  EXPECT_EQ(m->nvmctrl_data_nonzero, 1);

  // The check value follows the table index {reg0 b4, cfg_sel, reg0 b0}.
  m->sys_cfg_reg0_b4 = 1;
  m->sys_cfg_reg0_b0 = 1;
  pulse(kCmd);
  EXPECT_EQ(m->i_nvmctrl_chip__DOT__xor_check_val,
            __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val[5]);
}

// The row-write permission of the four fuse addresses against the fuse levels.
struct RowWriteCase {
  uint16_t addr;
  uint8_t data;
  uint8_t expected;
};
class NvmRowWriteTest : public NvmPassTest, public ::testing::WithParamInterface<RowWriteCase> {};

TEST_P(NvmRowWriteTest, PermissionFollowsTheFuseLevels) {
  const RowWriteCase& c = GetParam();
  m->fuse_lvl_a = 1;
  m->fuse_lvl_b = 2;
  m->fuse_lvl_c = 0;
  m->fuse_lvl_d = 3;
  m->fuse_lvl_e = 1;
  m->fuse_lvl_f = 0;
  m->nvmctrl_row3_cur = 0xF0;
  m->isynt_req_type2_ok = 1;
  m->nvmctrl_addr = c.addr;
  m->nvmctrl_data = c.data;
  pulse(kCfgA);
  EXPECT_EQ(m->nvmctrl_row_write_ok, c.expected);
  m->isynt_req_type2_ok = 0;
  pulse(kCfgA);
  EXPECT_EQ(m->nvmctrl_row_write_ok, 0) << "only for a qualified type-2 requester";
}

INSTANTIATE_TEST_SUITE_P(
    FuseAddresses, NvmRowWriteTest,
    ::testing::Values(RowWriteCase{0x1200, 0x24, 1},  // b3:2 = 1, b5:4 = 2, b1:0 = 0
                      RowWriteCase{0x1200, 0x08, 0},  // b3:2 = 2 above level a
                      RowWriteCase{0x1200, 0x01, 0},  // b1:0 above level c
                      RowWriteCase{0x1201, 0x0D, 1},  // b3:2 = 3, b1:0 = 1
                      RowWriteCase{0x1201, 0x02, 0},  // b1:0 = 2 above level e
                      RowWriteCase{0x1202, 0x04, 0},  // b2 set while level f is 0
                      RowWriteCase{0x1202, 0xFB, 1},
                      RowWriteCase{0x1203, 0xF0, 1},  // only bits the stored byte has
                      RowWriteCase{0x1203, 0x01, 0}, RowWriteCase{0x1204, 0xFF, 1}));

// The programming pointer's next page and word for each step mode, on a 4-page x 4-word geometry.
struct PointerCase {
  uint8_t mode;
  uint16_t addr;
  uint16_t page_next;
  uint8_t word_next;
};
class NvmPointerTest : public NvmPassTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(NvmPointerTest, StepsPageAndWord) {
  const PointerCase& c = GetParam();
  m->sys_cfg_size_code = 3;
  m->sys_cfg_size_small = 3;
  m->nvm_seq_order = c.mode;
  m->nvmctrl_addr = c.addr;
  settle();
  EXPECT_EQ(m->nvmctrl_prog_page_next, 0) << "no trigger edge yet";
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_prog_page_next, c.page_next);
  EXPECT_EQ(m->nvmctrl_prog_word_next, c.word_next);
}

INSTANTIATE_TEST_SUITE_P(
    StepModes, NvmPointerTest,
    ::testing::Values(PointerCase{0x02, 0x0086, 2, 3},      // page + 1 (page 1, word 3)
                      PointerCase{0x03, 0x0000, 0x1FF, 0},  // page - 1 wraps in 9 bits
                      PointerCase{0x08, 0x0086, 1, 4},      // word + 1
                      PointerCase{0x0C, 0x0080, 1, 0x3F},   // word - 1 wraps in 6 bits
                      PointerCase{0x09, 0x0086, 2, 4},      // page follows a full word going up
                      PointerCase{0x0D, 0x0080, 0, 0x3F},   // and a zero word going down
                      PointerCase{0x06, 0x0186, 4, 4},      // word follows a full page going up
                      PointerCase{0x00, 0x0086, 1, 3}));

TEST_F(NvmPassTest, OddAccessModeComplementsTheAlternateAddressAndPointsAtTheOddByte) {
  m->sys_cfg_size_code = 3;
  m->sys_cfg_size_small = 3;
  m->nvm_seq_order = 0x40;
  m->nvmctrl_addr = 0x0086;
  pulse(kCmd);
  pulse(kRegsA);
  EXPECT_EQ(m->nvmctrl_prog_addr, 0x0080 + 6 + 1);
  EXPECT_EQ(m->nvmctrl_prog_addr_alt, 0x0086);
  m->nvmctrl_addr = 0x0087;
  pulse(kCmd);
  EXPECT_EQ(m->nvmctrl_prog_addr_alt, 0xFF78);
  EXPECT_EQ(m->nvmctrl_prog_addr, 0x0086) << "odd address: the stepped pointer";
  EXPECT_EQ(m->nvmctrl_prog_addr_mask, ((3 * 128 + 1) | 3 * 2) & 0xFF78);
}

TEST_F(NvmPassTest, BusViewOfRegisterBIsMaskedByResetHold) {
  m->isynt_req_type2_ok = 1;
  bus_write(11, 1, 1);
  EXPECT_EQ(m->nvmctrl_reg_b_bit, 1) << "any requester type while type 2 is qualified";
  EXPECT_EQ(m->nvmctrl_reg_b, 1);
  m->sys_reset_hold = 1;
  pass();
  EXPECT_EQ(m->nvmctrl_reg_b, 0) << "recomputed every pass";
}

}  // namespace
}  // namespace kelto_a::pass_test
