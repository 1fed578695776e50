// The lock-bit group decode of the lock writer, driven as the pass drives it: the present code and its
// check copy, the data byte and the qualifiers set, then the decode read back. Every build runs these.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class LockGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // A self-programming lock write of `data` over the code `code` (check copy intact).
  void selfProgrammingWrite(uint16_t code, uint8_t data) {
    m->lb_code_latch = code;
    m->lb_code_inv = static_cast<uint16_t>(~code & 0xFFFu);
    m->nvm_byte_b = data;
    m->spm_op_b3 = 1;
    m->prog_wr_lock = 0;
    m->fle2_lockwr_ok = 1;
    m->prog_lock_erase = m->prog_lock_test = 0;
    m->nvm_erase_phase = 0;
  }

  std::unique_ptr<Vsim_top> m;
};

TEST_F(LockGroups, ANormalWriteOnlyProgramsBitsAndNeedsLegalIntactCodesAndPermission) {
  struct Case {
    const char* what;
    uint16_t code;
    uint8_t data;
    uint16_t new_codes;  // groups 3..0; an unmodified group gives 0
    uint8_t qual, illegal, write;
  };
  const Case cases[] = {
      {"lock mode programmed over 0xFF", 0xCCC, 0xFC, 0x0007, 0b0001, 0, 0b0001},
      {"10 to 00", 0xCCA, 0xFD, 0x0007, 0b0001, 0, 0b0001},
      {"a bit already programmed changes nothing", 0xCCA, 0xFE, 0x0000, 0, 0, 0},
      {"every field, the spare group untouched", 0xCCC, 0x00, 0x0777, 0b0111, 0, 0b0111},
      {"boot locks only", 0xCCC, 0xEB, 0x0AA0, 0b0110, 0, 0b0110},
      {"an illegal group refuses the whole write", 0xC5C, 0xFC, 0x0007, 0b0001, 0b0010, 0},
  };
  for (const Case& c : cases) {
    selfProgrammingWrite(c.code, c.data);
    m->lock_group_decode();
    EXPECT_EQ(m->lock_code_new, c.new_codes) << c.what;
    EXPECT_EQ(m->lock_grp_qual, c.qual) << c.what;
    EXPECT_EQ(m->lock_grp_illegal, c.illegal) << c.what;
    EXPECT_EQ(m->lock_grp_write, c.write) << c.what;
    EXPECT_EQ(m->nvm_prog_wdata & 0xFFu, c.data) << c.what;
  }
}

TEST_F(LockGroups, PermissionAndCheckCopy) {
  struct Case {
    const char* what;
    uint8_t spm_op, prog_wr, lockwr_ok, erase_phase;
    bool copy_intact;
    uint8_t write;
  };
  const Case cases[] = {
      {"self-programming write", 1, 0, 1, 0, true, 0b0001},
      {"programming write", 0, 1, 1, 0, true, 0b0001},
      {"no write requested", 0, 0, 1, 0, true, 0},
      {"the lock writer does not permit it", 1, 0, 0, 0, true, 0},
      {"the erase's end permits without a request", 0, 0, 0, 1, true, 0b0001},
      {"check copy differs", 1, 0, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    selfProgrammingWrite(0xCCC, 0xFC);
    m->spm_op_b3 = c.spm_op;
    m->prog_wr_lock = c.prog_wr;
    m->fle2_lockwr_ok = c.lockwr_ok;
    m->nvm_erase_phase = c.erase_phase;
    if (!c.copy_intact) m->lb_code_inv = static_cast<uint16_t>(m->lb_code_inv ^ 0x100u);
    m->lock_group_decode();
    EXPECT_EQ(m->lock_grp_write, c.write) << c.what;
  }
}

// The chip erase's qualifier returns every group, the spare one and an illegal one included, to 0xC,
// and programs the erased data byte; the test write marks only unprogrammed groups, with code 0x3.
TEST_F(LockGroups, EraseAndTestWriteQualifiers) {
  selfProgrammingWrite(0xC5C, 0x12);
  m->prog_lock_erase = 1;
  m->nvm_erase_phase = 1;
  m->lock_group_decode();
  EXPECT_EQ(m->lock_code_new, 0xCCCCu);
  EXPECT_EQ(m->lock_grp_qual, 0xFu);
  EXPECT_EQ(m->lock_grp_illegal, 0u);
  EXPECT_EQ(m->lock_grp_write, 0xFu);
  EXPECT_EQ(m->nvm_prog_wdata & 0xFFu, 0xFFu);

  selfProgrammingWrite(0xC7C, 0xFF);
  m->prog_lock_test = 1;
  m->lock_group_decode();
  EXPECT_EQ(m->lock_code_new, 0x3303u);
  EXPECT_EQ(m->lock_grp_qual, 0b1101u);
}

// Host lock byte 0xC3 (both boot locks fully programmed): every boot-lock output is 1 and the
// self-programming write lock closes, except for a lock-bit write (bit 3 of 0x57).
TEST_F(LockGroups, BootLockDecodeAndTheSelfProgrammingLock) {
  struct Case {
    uint8_t lock_bits, spm_b3;
    uint8_t bl01, bl02, bl11, bl12, spm_lock;
  };
  const Case cases[] = {
      {0x3C, 0, 1, 1, 1, 1, 1},
      {0x3C, 1, 1, 1, 1, 1, 0},
      {0x00, 0, 0, 0, 0, 0, 0},
      {0x14, 0, 1, 0, 1, 0, 1},
      {0x04, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    m->lock_prog_bits = c.lock_bits;
    m->spm_ctrl_b3 = c.spm_b3;
    m->all_boot = 0;
    m->coretest_act = 0;
    m->lock_group_decode();
    const unsigned at = c.lock_bits << 1 | c.spm_b3;
    EXPECT_EQ(m->blbit01, c.bl01) << at;
    EXPECT_EQ(m->blbit02, c.bl02) << at;
    EXPECT_EQ(m->blbit11, c.bl11) << at;
    EXPECT_EQ(m->blbit12, c.bl12) << at;
    EXPECT_EQ(m->spm_lock, c.spm_lock) << at;
  }
}

}  // namespace
}  // namespace kelto_b
