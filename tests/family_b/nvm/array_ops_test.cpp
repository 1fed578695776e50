// NVM array operations driven as the pass drives them: the selects and latches set, then the start
// phase (the strobe's block) and the end phase (the time net's block), the cells read between and
// after. Every build runs these with its own array sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"
#include "family_b/nvm/erase_verify.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

// Word offset 63 is used in page and latch buffer indexes below, so the tests need pages of at
// least 64 words.
constexpr unsigned kPage = kConfig.page_words;
constexpr unsigned kPages = kConfig.flash_words / kConfig.page_words;

// Each test sets selects and latches, calls an operation's start block, checks the cells in
// between, then calls its end block. The pairs are 200 then 18 for a page, 204 then 15 for EEPROM,
// 205 then 16 for alternate pages, 201 then 17 for fuses and locks, 202 then 19 for erase, and 203
// then 20 for chip erase. A start raises its busy flag and drops nvm_idle; the matching end
// reverses both. Calling the wrong end leaves the operation half done.
class NvmArrayOps : public ::testing::Test {
 protected:
  // Table tests call SetUp again for each case, which replaces the model, so no cell, latch or
  // flag carries over from the case before. A pointer or reference into the old model is dead
  // after that call.
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    // All ones is the erased state. Starting from it, a cell that differs afterwards was changed
    // by the operation under test.
    std::fill(m->flash_words.begin(), m->flash_words.end(), 0xFFFF);
    std::fill(m->flash_pagebuf.begin(), m->flash_pagebuf.end(), 0xFFFF);
    std::fill(m->flash_pagebuf2.begin(), m->flash_pagebuf2.end(), 0xFFFF);
    std::fill(m->eeprom_bytes.begin(), m->eeprom_bytes.end(), 0xFF);
    std::fill(m->nvm_rows.begin(), m->nvm_rows.end(), 0xFF);
    std::fill(m->nvm_row_latch.begin(), m->nvm_row_latch.end(), 0xFF);
    // A set bit k keeps byte k of a four-byte EEPROM page or row group. With 0xF all four are
    // kept, so a test that expects the page operations to change bytes must clear bits here first.
    m->nvm_row_protect = 0xF;
    m->nvm_idle = 1;
    // Enables the flash side: with 0, page operations and the chip erase leave the flash alone.
    m->devcfg_idx2 = 1;
    m->nvm_fl_avail = 1;
    m->nvm_ee_avail = 1;
    m->nvm_tgt_eeprom = 1;
    // 1 selects write, where cells take the latch; 0 selects erase, where cells read 0 between the
    // phases and all ones after the end.
    m->nvm_write_mode = 1;
  }
  // The simulation time is set without reference to a model, so it outlives the fixture and has to
  // be put back for later tests.
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // Snapshots of whole arrays let a test compare every cell, so a stray write outside the expected
  // range also fails.
  std::vector<uint8_t> eeprom() const { return {m->eeprom_bytes.begin(), m->eeprom_bytes.end()}; }
  std::vector<uint8_t> rows() const { return {m->nvm_rows.begin(), m->nvm_rows.end()}; }
  std::vector<uint16_t> flash() const { return {m->flash_words.begin(), m->flash_words.end()}; }

  std::unique_ptr<Vsim_top> m;
};

// ---- page operation -----------------------------------------------------------------------------

TEST_F(NvmArrayOps, PageWriteOnlyClearsBitsAndHoldsFromTheStartPhase) {
  m->nvm_page_q = 3;
  m->flash_pagebuf2[5] = 0x1234;
  // The cell holds 0x00FF and the latch 0xFF00. Their AND is 0x0000, whereas a plain overwrite
  // would leave 0xFF00.
  m->flash_words[3 * kPage + 6] = 0x00FF;
  m->flash_pagebuf2[6] = 0xFF00;
  m->_sequent__TOP__200(nullptr);
  EXPECT_EQ(m->nvm_busy_page, 1);
  EXPECT_EQ(m->nvm_idle, 0);
  EXPECT_EQ(m->flash_words[3 * kPage + 5], 0x1234);
  EXPECT_EQ(m->flash_words[3 * kPage + 6], 0x0000);  // a write never sets a bit
  m->flash_pagebuf2[7] = 0x0F0F;  // a latch changed between the phases is ANDed in by the end
  m->_sequent__TOP__18(nullptr);
  EXPECT_EQ(m->nvm_busy_page, 0);
  EXPECT_EQ(m->nvm_idle, 1);
  EXPECT_EQ(m->flash_words[3 * kPage + 5], 0x1234);
  EXPECT_EQ(m->flash_words[3 * kPage + 6], 0x0000);
  EXPECT_EQ(m->flash_words[3 * kPage + 7], 0x0F0F);
  // With 64-word pages these are the last word of page 2 and the first of page 4, the direct
  // neighbours of the written page 3.
  EXPECT_EQ(m->flash_words[2 * kPage + 63], 0xFFFF);
  EXPECT_EQ(m->flash_words[4 * kPage], 0xFFFF);
}

TEST_F(NvmArrayOps, PageEraseReadsZeroBetweenThePhasesAndOnesAfter) {
  m->nvm_write_mode = 0;
  m->nvm_page_q = 1;
  // The old content is neither 0 nor all ones, so both the value between the phases and the final
  // one prove a change.
  std::fill(m->flash_words.begin() + kPage, m->flash_words.begin() + 2 * kPage, 0x1234);
  m->_sequent__TOP__200(nullptr);
  for (unsigned k = 0; k < kPage; ++k) ASSERT_EQ(m->flash_words[kPage + k], 0) << k;
  m->_sequent__TOP__18(nullptr);
  for (unsigned k = 0; k < kPage; ++k) ASSERT_EQ(m->flash_words[kPage + k], 0xFFFF) << k;
  EXPECT_EQ(m->flash_words[0], 0xFFFF);
}

TEST_F(NvmArrayOps, PageTargetsTheExtraPageOrTheWrappedFlashPage) {
  struct Case {
    const char* what;
    uint8_t pagebuf_sel, page;
    int flash_page;  // -1: the extra page is written
  };
  const Case cases[] = {
      {"extra page", 1, 3, -1},
      {"page 255 is the build's page 255 modulo its pages", 0, 255, static_cast<int>(255 % kPages)},
      {"page 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    m->nvm_pagebuf_sel = c.pagebuf_sel;
    m->nvm_page_q = c.page;
    // Only word 63 of the latch differs from all ones, so the expected result differs from the
    // snapshot in exactly one word.
    m->flash_pagebuf2[63] = 0xA5A5;
    const auto before = flash();
    m->_sequent__TOP__200(nullptr);
    m->_sequent__TOP__18(nullptr);
    // For the extra page the expected flash stays equal to the snapshot: page number 3 is still
    // set but must have no effect on the program memory.
    auto want = before;
    if (c.flash_page >= 0) {
      // The page number wraps at the build's size. With 128 pages, for example, 255 % 128 = 127,
      // so the word at 127 * kPage + 63 changes.
      want[static_cast<unsigned>(c.flash_page) * kPage + 63] = 0xA5A5;
      EXPECT_EQ(m->flash_pagebuf[63], 0xFFFF) << c.what;
    } else {
      EXPECT_EQ(m->flash_pagebuf[63], 0xA5A5) << c.what;
    }
    EXPECT_EQ(flash(), want) << c.what;
  }
}

TEST_F(NvmArrayOps, PageOperationWithoutTheFlashSideOnlyTogglesItsFlags) {
  m->devcfg_idx2 = 0;
  // A zero latch word would clear the cell checked at the end if the page write reached the flash.
  m->flash_pagebuf2[0] = 0;
  m->_sequent__TOP__200(nullptr);
  EXPECT_EQ(m->nvm_busy_page, 1);
  m->_sequent__TOP__18(nullptr);
  EXPECT_EQ(m->nvm_idle, 1);
  EXPECT_EQ(m->flash_words[0], 0xFFFF);
}

// ---- EEPROM operation ---------------------------------------------------------------------------

TEST_F(NvmArrayOps, EepromOperationByTargetGroupAndProtect) {
  // The operation ignores the low two address bits. With 512 bytes, for example, address 511
  // selects the page of bytes 508 to 511.
  constexpr unsigned kLast = kConfig.eeprom_bytes - 1;
  struct Case {
    const char* what;
    uint16_t addr;
    uint8_t group, protect, write, tgt;
    std::vector<unsigned> eeprom_changed;  // bytes that take the latch (or the erase)
    std::vector<unsigned> rows_changed;
  };
  // Bit g of the group select stands for rows 4g to 4g+3, so 0x5 gives rows 0 to 3 and 8 to 11. A
  // nonzero group also diverts the operation from the EEPROM, even though the target flag is set
  // in that case.
  const Case cases[] = {
      {"last address writes its whole page", static_cast<uint16_t>(kLast), 0, 0, 1, 1,
       {kLast - 3, kLast - 2, kLast - 1, kLast}, {}},
      {"erase with protect 0b1110 changes byte 0 only", 0x10, 0, 0xE, 0, 1, {0x10}, {}},
      {"row groups 0 and 2", 0x10, 0x5, 0, 1, 1, {}, {0, 1, 2, 3, 8, 9, 10, 11}},
      {"no EEPROM target", 0x10, 0, 0, 1, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    m->eeprom_addr = c.addr;
    m->nvm_row_group = c.group;
    m->nvm_row_protect = c.protect;
    m->nvm_write_mode = c.write;
    m->nvm_tgt_eeprom = c.tgt;
    // Four different values show that each byte takes its own latch lane and not a neighbour's.
    const uint8_t latch[4] = {0x11, 0x22, 0x33, 0x44};
    for (unsigned k = 0; k < 4; ++k) m->nvm_row_latch[k] = latch[k];
    auto ee = eeprom();
    auto rw = rows();
    m->_sequent__TOP__204(nullptr);
    EXPECT_EQ(m->nvm_busy_eeprom, 1) << c.what;
    auto mid_ee = ee;
    auto mid_rw = rw;
    // The low two address bits pick the lane: address 0x13 would take latch[3], 0x44. An erase
    // ignores the latch and leaves 0 at this point.
    for (unsigned a : c.eeprom_changed) mid_ee[a] = c.write ? latch[a & 3] : 0;
    for (unsigned r : c.rows_changed) mid_rw[r] = c.write ? latch[r & 3] : 0;
    EXPECT_EQ(eeprom(), mid_ee) << c.what;
    EXPECT_EQ(rows(), mid_rw) << c.what;
    m->_sequent__TOP__15(nullptr);
    EXPECT_EQ(m->nvm_busy_eeprom, 0) << c.what;
    EXPECT_EQ(m->nvm_idle, 1) << c.what;
    // The final expectation starts again from the snapshot. It differs from the one between the
    // phases only for an erase, where 0 becomes 0xFF.
    for (unsigned a : c.eeprom_changed) ee[a] = c.write ? latch[a & 3] : 0xFF;
    for (unsigned r : c.rows_changed) rw[r] = c.write ? latch[r & 3] : 0xFF;
    EXPECT_EQ(eeprom(), ee) << c.what;
    EXPECT_EQ(rows(), rw) << c.what;
  }
}

TEST_F(NvmArrayOps, EepromEraseOverProgrammedByteGoesToZeroThenOnes) {
  m->eeprom_bytes[0x20] = 0x12;
  m->nvm_row_protect = 0xE;
  // Address 0x22 lies in the page 0x20 to 0x23, and protect 0xE leaves only byte 0 open, so the
  // byte erased is 0x20 and not the addressed one.
  m->eeprom_addr = 0x22;
  m->nvm_write_mode = 0;
  m->_sequent__TOP__204(nullptr);
  EXPECT_EQ(m->eeprom_bytes[0x20], 0x00);
  m->_sequent__TOP__15(nullptr);
  EXPECT_EQ(m->eeprom_bytes[0x20], 0xFF);
}

// ---- alternate-page operation -------------------------------------------------------------------

TEST_F(NvmArrayOps, AlternatePagesFollowTheParityOfAddressBitTwo) {
  for (uint16_t addr : {uint16_t{0x004}, uint16_t{0x000}}) {
    SetUp();
    m->eeprom_addr = addr;
    m->nvm_row_protect = 0;
    for (auto& b : m->nvm_row_latch) b = 0x5A;
    m->_sequent__TOP__205(nullptr);
    m->_sequent__TOP__16(nullptr);
    // Address 0x004 has bit 2 set and selects bytes 4 to 7, 12 to 15 and so on; address 0x000
    // selects 0 to 3, 8 to 11 and so on. Half of the EEPROM takes the latch in one operation.
    const unsigned odd = (addr >> 2) & 1u;
    for (unsigned a = 0; a < kConfig.eeprom_bytes; ++a)
      ASSERT_EQ(m->eeprom_bytes[a], ((a >> 2) & 1u) == odd ? 0x5A : 0xFF) << "addr " << addr << " byte " << a;
    EXPECT_EQ(m->nvm_busy_alt, 0);
  }
}

TEST_F(NvmArrayOps, AlternatePageEndReachesWhatItsStartDidNot) {
  // Row groups: the end needs only the EEPROM side available; the extra page only the flash side.
  m->nvm_tgt_eeprom = 0;
  // The target and flash-side flags now hold back the start phase, while the two avail flags keep
  // the 1 from SetUp.
  m->devcfg_idx2 = 0;
  m->nvm_row_group = 1;
  m->nvm_pagebuf_sel = 1;
  m->nvm_row_protect = 0;
  for (auto& b : m->nvm_row_latch) b = 0x0F;
  m->flash_pagebuf2[9] = 0x00F0;
  const auto ee = eeprom();
  m->_sequent__TOP__205(nullptr);
  // The rows and the extra page are still erased here, so the values found after the end phase can
  // only come from that phase.
  EXPECT_EQ(m->nvm_rows[0], 0xFF);
  EXPECT_EQ(m->flash_pagebuf[9], 0xFFFF);
  m->_sequent__TOP__16(nullptr);
  for (unsigned r = 0; r < 4; ++r) EXPECT_EQ(m->nvm_rows[r], 0x0F) << r;
  EXPECT_EQ(m->nvm_rows[4], 0xFF);
  EXPECT_EQ(m->flash_pagebuf[9], 0x00F0);
  EXPECT_EQ(eeprom(), ee);
  EXPECT_EQ(m->flash_words[9], 0xFFFF);  // never the program memory
}

// ---- fuse and lock-bit programming --------------------------------------------------------------

TEST_F(NvmArrayOps, FuseProgrammingBySelector) {
  struct Case {
    const char* what;
    uint16_t row_sel;
    uint8_t sel4, sel5;
    int row;  // -1: no row changes
  };
  // Row 16 exists only in builds with more than 16 row bytes. Elsewhere the same selector must
  // change nothing, and the -1 also keeps the test from indexing past the array.
  const bool has_outer = kConfig.nvm_row_bytes > 16;
  // A row is chosen only when a single one is selected: 0x010 gives row 8 and 0x040 row 10, but
  // 0x030 sets two of these bits and gives none.
  const Case cases[] = {
      {"low fuse", 0x010, 0, 0, 8},
      {"extended fuse", 0x040, 0, 0, 10},
      {"two single bytes at once select nothing", 0x030, 0, 0, -1},
      {"row 16 where the build has it", 0x100, 0, 0, has_outer ? 16 : -1},
      {"high fuse pair, byte 4 only", 0x003, 1, 0, 4},
  };
  for (const Case& c : cases) {
    SetUp();
    m->nvm_row_sel = c.row_sel;
    m->nvm_row_sel4 = c.sel4;
    m->nvm_row_sel5 = c.sel5;
    // The cell stores the byte as it is, while the fuse register takes its complement: 0x62 in the
    // row becomes 0x9D in the register.
    m->nvm_prog_wdata = 0x0062;
    m->fuse_low = 0x3D;
    m->fuse_ext = 0x08;
    // Bit 5 is set here and clear in the complement 0x9D. Since it is kept, the expected high fuse
    // is 0x9D | 0x20 = 0xBD.
    m->fuse_high = 0x26;
    m->nvm_cfg16 = 0x77;
    auto rw = rows();
    m->_sequent__TOP__201(nullptr);
    EXPECT_EQ(m->nvm_busy_fuse, 1) << c.what;
    if (c.row >= 0) {
      EXPECT_EQ(m->nvm_rows[static_cast<unsigned>(c.row)], 0) << c.what;
    }
    m->_sequent__TOP__17(nullptr);
    EXPECT_EQ(m->nvm_idle, 1) << c.what;
    if (c.row >= 0) rw[static_cast<unsigned>(c.row)] = 0x62;
    EXPECT_EQ(rows(), rw) << c.what;
    EXPECT_EQ(m->fuse_low, c.row == 8 ? 0x9D : 0x3D) << c.what;
    EXPECT_EQ(m->fuse_ext, c.row == 10 ? 0x9D : 0x08) << c.what;
    // Byte 4 carries every high-fuse bit but 5, which stays.
    EXPECT_EQ(m->fuse_high, c.row == 4 ? 0xBD : 0x26) << c.what;
    // Holds in the row 16 case too: programming that cell does not update this register in either
    // phase.
    EXPECT_EQ(m->nvm_cfg16, 0x77) << c.what;
  }
}

// A lock write selects groups; a group that may not be written keeps its cell and its code in both
// phases (clearing it would leave code 0, fully locked until a chip erase).
TEST_F(NvmArrayOps, LockProgrammingWritesOnlyPermittedGroups) {
  struct Case {
    const char* what;
    uint8_t lock_sel, grp_write;
    uint16_t code_after;
    uint8_t row12, row13, row14;
  };
  // Each group is one hex digit of the code, lowest first, and has its own row from 12 up. In the
  // first case 0b101 & 0b001 leaves group 0, so 0xCCC becomes 0xCC7 and only row 12 takes 0x07.
  const Case cases[] = {
      {"groups 0 and 2, group 0 permitted", 0b101, 0b001, 0xCC7, 0x07, 0xFF, 0xFF},
      {"all three permitted", 0b111, 0b111, 0x9A7, 0x07, 0x0A, 0x09},
      {"none permitted", 0b111, 0b000, 0xCCC, 0xFF, 0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    SetUp();
    m->nvm_rows[12] = m->nvm_rows[13] = m->nvm_rows[14] = 0xFF;
    m->lock_code = 0xCCC;
    m->nvm_lock_sel = c.lock_sel;
    m->lock_grp_write = c.grp_write;
    // Group 0 gets 7, group 1 gets A and group 2 gets 9. The three different digits would reveal a
    // swap between groups or rows.
    m->lock_code_new = 0x09A7;
    m->_sequent__TOP__201(nullptr);
    for (unsigned k = 0; k < 3; ++k)
      EXPECT_EQ(m->nvm_rows[12 + k], ((c.lock_sel & c.grp_write) >> k) & 1u ? 0 : 0xFF) << c.what << " row " << 12 + k;
    // The end phase must apply the same select and permission mask as the start, since an
    // unpermitted group has to come through with its old code and an untouched row.
    m->_sequent__TOP__17(nullptr);
    EXPECT_EQ(m->lock_code, c.code_after) << c.what;
    EXPECT_EQ(m->nvm_rows[12], c.row12) << c.what;
    EXPECT_EQ(m->nvm_rows[13], c.row13) << c.what;
    EXPECT_EQ(m->nvm_rows[14], c.row14) << c.what;
  }
}

// ---- erase and chip erase -----------------------------------------------------------------------

TEST_F(NvmArrayOps, EraseOfTheEepromSideByWriteModeAndTarget) {
  struct Case {
    uint8_t write, tgt, mid, after;
  };
  // In order: an erase ends in all ones; in write mode the cells are cleared by the start and stay
  // 0, with no latch data written; without the EEPROM target nothing changes.
  const Case cases[] = {{0, 1, 0x00, 0xFF}, {1, 1, 0x00, 0x00}, {0, 0, 0x5A, 0x5A}};
  for (const Case& c : cases) {
    SetUp();
    std::fill(m->eeprom_bytes.begin(), m->eeprom_bytes.end(), 0x5A);
    m->nvm_write_mode = c.write;
    m->nvm_tgt_eeprom = c.tgt;
    // Group 1 is rows 4 to 7. Here the group adds its rows to the EEPROM instead of replacing it,
    // unlike the page operation, and the protect mask of 0xF from SetUp does not hold the erase
    // back.
    m->nvm_row_group = 0b0010;
    const auto before = rows();
    m->_sequent__TOP__202(nullptr);
    EXPECT_EQ(m->nvm_busy_erase, 1);
    EXPECT_EQ(m->eeprom_bytes[0], c.mid);
    EXPECT_EQ(m->eeprom_bytes[kConfig.eeprom_bytes - 1], c.mid);
    m->_sequent__TOP__19(nullptr);
    EXPECT_EQ(m->nvm_idle, 1);
    for (unsigned a = 0; a < kConfig.eeprom_bytes; ++a) ASSERT_EQ(m->eeprom_bytes[a], c.after) << a;
    EXPECT_EQ(m->nvm_rows[4], c.tgt ? c.after : 0xFF) << "row group 1";
    EXPECT_EQ(m->nvm_rows[0], before[0]);
    EXPECT_EQ(m->flash_words[0], 0xFFFF);  // the erase never reaches the flash
  }
}

TEST_F(NvmArrayOps, ChipEraseWithoutEepromOrFlashWritesTheLockCodesBack) {
  m->nvm_tgt_eeprom = 0;
  m->devcfg_idx2 = 0;
  m->nvm_row_group = 0;
  m->lock_code_new = 0x0CCC;
  // The old code differs from the new one in every group, so the final 0xCCC shows that all three
  // were written back.
  m->lock_code = 0x777;
  std::fill(m->nvm_rows.begin(), m->nvm_rows.end(), 0x33);
  std::fill(m->flash_words.begin(), m->flash_words.end(), 0x1111);
  auto rw = rows();
  m->_sequent__TOP__203(nullptr);
  EXPECT_EQ(m->nvm_rows[12], 0);
  EXPECT_EQ(m->nvm_rows[14], 0);
  m->_sequent__TOP__20(nullptr);
  // Each digit C of the new code lands in its own row as 0x0C. Row 15 and the rows of the other
  // groups keep 0x33.
  rw[12] = rw[13] = rw[14] = 0x0C;
  EXPECT_EQ(rows(), rw);
  EXPECT_EQ(m->lock_code, 0xCCC);
  // The chip erase leaves its own values in the shared row latch and protect mask: 8 keeps the
  // fourth byte. Code that sets up these fields before a chip erase can't count on them
  // afterwards.
  EXPECT_EQ(m->nvm_row_protect, 8);
  EXPECT_EQ(m->nvm_row_latch[3], 0xFF);
  EXPECT_EQ(m->nvm_row_latch[0], 0x0C);
  EXPECT_EQ(m->flash_words[kConfig.flash_words - 1], 0x1111);
}

TEST_F(NvmArrayOps, ChipEraseOfEveryArrayOfTheBuild) {
  // Every array gets its own programmed pattern, so a kept array can be told from an erased one.
  std::fill(m->flash_words.begin(), m->flash_words.end(), 0x1234);
  std::fill(m->flash_pagebuf.begin(), m->flash_pagebuf.end(), 0x4321);
  std::fill(m->flash_pagebuf2.begin(), m->flash_pagebuf2.end(), 0x5555);
  std::fill(m->eeprom_bytes.begin(), m->eeprom_bytes.end(), 0x12);
  std::fill(m->nvm_rows.begin(), m->nvm_rows.end(), 0x21);
  m->nvm_row_group = 0b1111;  // group 3 is not consulted
  m->nvm_pagebuf_sel = 0;
  m->lock_code_new = 0x0CCC;
  m->_sequent__TOP__203(nullptr);
  // Between the phases the selected arrays read 0 up to their last cell.
  EXPECT_EQ(m->flash_words[kConfig.flash_words - 1], 0);
  EXPECT_EQ(m->eeprom_bytes[kConfig.eeprom_bytes - 1], 0);
  EXPECT_EQ(m->nvm_rows[15], 0);
  EXPECT_EQ(m->flash_pagebuf[0], 0x4321);
  m->_sequent__TOP__20(nullptr);
  for (unsigned a = 0; a < kConfig.flash_words; ++a) ASSERT_EQ(m->flash_words[a], 0xFFFF) << a;
  for (unsigned a = 0; a < kConfig.eeprom_bytes; ++a) ASSERT_EQ(m->eeprom_bytes[a], 0xFF) << a;
  for (unsigned r = 0; r < 12; ++r) EXPECT_EQ(m->nvm_rows[r], 0xFF) << r;
  EXPECT_EQ(m->nvm_rows[15], 0xFF);
  // Rows from 16 up are outside the chip erase. In a build with 16 row bytes the loop has no
  // iterations.
  for (unsigned r = 16; r < kConfig.nvm_row_bytes; ++r) EXPECT_EQ(m->nvm_rows[r], 0x21) << r;
  EXPECT_EQ(m->flash_pagebuf[0], 0x4321);     // kept without the extra-page select
  EXPECT_EQ(m->flash_pagebuf2[63], 0xFFFF);
  EXPECT_EQ(m->lock_code, 0xCCC);
}

// After a chip erase the controller reads the flash back over the size's range, one word per NVM-clock
// edge, into the signature register: an erased memory gives the expected value the device
// configuration compares with, for every size selection; one word left programmed (the last one read)
// does not, and shows in the AND accumulator.
TEST_F(NvmArrayOps, ChipEraseIsVerifiedAgainstTheExpectedSignatureOfEachSize) {
  const auto& expected =
      __Vtable5_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected;
  for (unsigned index = 0; index < 8; ++index) {
    // The index packs the size flags: bit 0 quarter, bit 1 half, bit 2 bigmem. Index 6, for
    // example, means half and bigmem without quarter.
    const bool quarter = index & 1u, half = (index >> 1) & 1u;
    const uint32_t words = erase_verify_words(kConfig, index);
    // Builds with small erase pages count 32-word pages for a reduced size and 64-word pages
    // otherwise. It affects only the expected page count, not the number of words read.
    const uint32_t page = (kConfig.erase_small_pages && (half || quarter)) ? 32u : 64u;
    for (const bool programmed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "size selection " << index << (programmed ? ", one word programmed" : ""));
      SetUp();
      m->quarter_flash = quarter;
      m->half_flash = half;
      m->bigmem = (index >> 2) & 1u;
      // The flash starts programmed, so a matching signature depends on the chip erase having
      // really cleared it.
      std::fill(m->flash_words.begin(), m->flash_words.end(), 0x1234);
      m->_sequent__TOP__203(nullptr);
      m->_sequent__TOP__20(nullptr);
      ASSERT_EQ(m->nvm_verify_run, 1);
      // Must come after the end phase, which would erase the word again, and before the first
      // clock edge. The last word in range also catches a scan that stops one word early.
      if (programmed) m->flash_words[words - 1] = 0xFFFE;
      uint32_t edges = 0;
      // The edge limit ends the loop if the run flag never falls; the edge count check then
      // reports the failure.
      while (m->nvm_verify_run && edges < 3 * kConfig.flash_words) {
        m->_sequent__TOP__98(nullptr);
        ++edges;
      }
      EXPECT_EQ(edges, words + 1) << "the clear, then one edge per word";
      EXPECT_EQ(m->nvm_verify_sig == expected[index], !programmed);
      // ANDing all words keeps any 0 bit seen, so the single 0xFFFE among erased words remains as
      // 0xFFFE.
      EXPECT_EQ(m->nvm_verify_and, programmed ? 0xFFFE : 0xFFFF);
      if (!(half && quarter)) {
        // The counter is compared modulo 256: 16384 words in 64-word pages would be 256 pages and
        // read as 0.
        EXPECT_EQ(m->nvm_verify_count, (words / page) & 0xFFu) << "pages read";
      }
      // A later edge leaves the result alone.
      const uint16_t sig = m->nvm_verify_sig;
      m->_sequent__TOP__98(nullptr);
      EXPECT_EQ(m->nvm_verify_sig, sig);
    }
  }
  // Without the flash side the chip erase reads nothing back.
  SetUp();
  m->devcfg_idx2 = 0;
  m->_sequent__TOP__203(nullptr);
  m->_sequent__TOP__20(nullptr);
  EXPECT_EQ(m->nvm_verify_run, 0);
}

// ---- settle -------------------------------------------------------------------------------------

TEST_F(NvmArrayOps, TheFirstSettleHalfDisarmsEveryOperation) {
  // All six flags are raised without a start block, so the settle call alone has to clear them.
  // ORing them afterwards gives a nonzero value if even one stays set.
  m->nvm_busy_page = m->nvm_busy_eeprom = m->nvm_busy_erase = 1;
  m->nvm_busy_alt = m->nvm_busy_fuse = m->nvm_busy_chip_erase = 1;
  m->_settle__TOP__5(nullptr);
  EXPECT_EQ(m->nvm_busy_page | m->nvm_busy_eeprom | m->nvm_busy_erase | m->nvm_busy_alt | m->nvm_busy_fuse |
                m->nvm_busy_chip_erase,
            0);
}

}  // namespace
}  // namespace kelto_b
