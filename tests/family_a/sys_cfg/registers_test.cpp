// The system configuration block: configuration-load and restricted writes, the geometry the size
// fields decode to, the section-end test, the message byte and the bus read response.
#include <gtest/gtest.h>

#include "chip_common/wide_bits.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Calls the block's register step and read decode directly. A request is packed into this block's
// 31-bit slot of the shared bus word; a write is followed by one clock edge that consumes it,
// while a read only evaluates the response and clocks nothing. Qualifier bits sent with the
// request, or key flags set on the model, can decide whether a write takes effect. The tests then
// check the registers and the geometry decoded from the size fields, against expected values
// chosen by KELTO_A_BUILD.
constexpr unsigned kSlot = 40;
enum : uint8_t { kQ2 = 1u << 2, kQ6 = 1u << 6, kQ7 = 1u << 7 };

class SysCfgTest : public PassLogicTest {
 protected:
  void SetUp() override {
    PassLogicTest::SetUp();
    // 0x800 stays in the reset word after this edge, until the test's next edge replaces it with
    // its own word.
    edge(0xFFF, 0x800);  // the configuration reset loads the defaults
  }
  // One edge of the block's clock with the given reset word.
  void edge(unsigned rst, unsigned rst_after = 0) {
    m->rst_status = static_cast<uint16_t>(rst);
    m->sys_cfg_registers();
    m->rst_status = static_cast<uint16_t>(rst_after);
    // Emptying the slot makes a write last exactly one edge. Otherwise a later edge(0) would
    // repeat it, and the message test's second byte would be offered again.
    chip::set_field(m->bus_periph_word, 31 * kSlot, 31, 0);
  }
  void slot(uint8_t offset, uint8_t data, uint8_t q, bool write) {
    // Offset from bit 19, data from bit 11, both write bits 9 and 8, qualifiers in 7:0.
    // write(0x10, 0x15, 0) packs to 0x80AB00.
    chip::set_field(m->bus_periph_word, 31 * kSlot, 31,
                    uint32_t{offset} << 19 | uint32_t{data} << 11 | uint32_t{write} << 9 |
                        uint32_t{write} << 8 | q);
  }
  void write(uint8_t offset, uint8_t data, uint8_t q = kQ7) {
    slot(offset, data, q, true);
    edge(0);
  }
  uint8_t read(uint8_t offset, uint8_t q = kQ7) {
    slot(offset, 0, q, false);
    m->sys_cfg_read_mux();
    // Nine bits per slot: bit 0 is the wait flag and bits 8:1 the data, so a data byte of 0x36
    // arrives as 0x6C.
    const unsigned resp = static_cast<unsigned>(chip::get_field(m->bus_periph_resp, 9 * kSlot, 9));
    EXPECT_EQ(resp & 1u, 0u) << "the block never waits";
    EXPECT_EQ(resp, m->sys_cfg_bus_resp);
    return static_cast<uint8_t>(resp >> 1);
  }
};

TEST_F(SysCfgTest, ResetLoadsTheLargestGeometryAndPermissiveBits) {
  EXPECT_EQ(read(0x13), 0xEA) << "slot enables, reference select and bit 3 all 1";
  EXPECT_EQ(read(0x03), 8);
  EXPECT_EQ(read(0x14), 0x36) << "pin configuration 3, bit 2 and the lock bit";
  EXPECT_EQ(m->sys_cfg_flash_word_last, kConfig.flash_size_decode[3][3].flash_word_last);
  EXPECT_EQ(m->sys_cfg_ram_start, kConfig.sram_start_decode[3].start);
  EXPECT_EQ(m->sys_cfg_reg13_allow, 0xFF);
}

TEST_F(SysCfgTest, ConfigurationLoadAndRestrictedWrites) {
  // 0x15 is 01 01 01 in binary, which puts 1 in each of the three two-bit size fields; the reset
  // left them at 3.
  write(0x10, 0x15, 0);
  EXPECT_EQ(m->sys_cfg_flash_size_b, 3) << "without q7 or key 5 nothing changes";
  m->isynt_req_type2_ok = 1;  // key 5 accepted: restricted writes
  write(0x10, 0x15, 0);
  EXPECT_EQ(m->sys_cfg_flash_size_b, 1);
  EXPECT_EQ(m->sys_cfg_ee_size_b, 1);
  EXPECT_EQ(m->sys_cfg_ram_size, 1);
  write(0x10, 0x3F, 0);
  EXPECT_EQ(m->sys_cfg_ram_size, 1) << "restricted: lower only";
  write(0x13, 0x00, 0);
  EXPECT_EQ(read(0x13), 0);
  write(0x13, 0xFF, 0);
  EXPECT_EQ(read(0x13), 0) << "restricted: clear only";
  // The default q7 makes this a configuration load, which may set bits again. Of the 0xFF written
  // only 0xEA reads back, so bits 4, 2 and 0 read 0.
  write(0x13, 0xFF);
  EXPECT_EQ(read(0x13), 0xEA) << "a configuration load sets them again";
  write(0x0C, 0x9F, kQ7);
  EXPECT_EQ(read(0x0C), 0) << "0x0F0C needs q6";
  write(0x0C, 0x9F, kQ6);
  EXPECT_EQ(read(0x0C), 0x9F);
  write(0x02, 1, 0);
  EXPECT_EQ(m->ocd_ext_break, 0) << "needs q2";
  write(0x02, 1, kQ2);
  EXPECT_EQ(read(0x02, 0), 1);
}

TEST_F(SysCfgTest, ReadsThatNeedTheConfigurationQualifier) {
  write(0x00, 0xE0);
  // Set on the model rather than by a bus write. With bits 7:5 masked in the read, bits 4 and 0
  // alone give 0x11.
  m->sys_cfg_reg0_b0 = m->sys_cfg_reg0_b4 = 1;
  EXPECT_EQ(read(0x00, 0), 0);
  EXPECT_EQ(read(0x00), 0x11) << "bits 7:5 read 0";
  m->sys_cfg_revision = 0x01;
  EXPECT_EQ(read(0x01, 0), 0x01);
  write(0x14, 0x00);
  EXPECT_EQ(read(0x14) & 1u, 1u) << "0x0F14 bit 0 reads the inverse of the bit written";
  EXPECT_EQ(read(0x14, 0), 0);
  write(0x15, 0x55);
  EXPECT_EQ(read(0x15), 1);
  write(0x15, 0x54);
  EXPECT_EQ(read(0x15), 0);
  for (uint8_t off : {0x04, 0x07, 0x08, 0x10, 0x11, 0x18, 0x1A, 0x7F}) EXPECT_EQ(read(off), 0) << int{off};
}

TEST_F(SysCfgTest, PeripheralResetKeepsTheConfiguration) {
  write(0x11, 0x00);
  write(0x00, 0xE0);
  // No write is pending on this edge, so the cleared bits 7:5 of register 0 come from the reset
  // alone.
  edge(0x80);
  EXPECT_EQ(m->sys_cfg_flash_size_a, 0) << "only the configuration reset restores it";
  EXPECT_EQ(m->sys_cfg_reg0_b5 | m->sys_cfg_reg0_b6 | m->sys_cfg_reg0_b7, 0);
}

TEST_F(SysCfgTest, MessageByteWaitsUntilTheDebuggerTakesIt) {
  write(0x18, 0x41, 0);
  write(0x18, 0x42, 0);
  EXPECT_EQ(m->ocd_msg, 0x41) << "a second message before the first is taken is dropped";
  EXPECT_EQ(read(0x19, 0), 1);
  m->ocd_msg_status0 = 1;
  edge(0);
  EXPECT_EQ(m->ocd_msg_full, 0);
}

// Geometry of every program-memory size code (a = 0x0F11 bits 1:0, b = 0x0F10 bits 1:0).
struct FlashRow {
  // In every row code = (last + 1) / (2 * (small + 1)) - 1: for last 0x7FFF and small 63, 0x8000 /
  // 128 - 1 = 255. bytes is last + 1 except in the row with last 0xFFFF, where it is 0xC000.
  uint16_t last, bytes, code;
  uint8_t small, mid, sel_small;
};

TEST_F(SysCfgTest, FlashGeometryOfEverySizeCode) {
#if KELTO_A_BUILD == 2
  const FlashRow small_a{0x3FFF, 0x4000, 511, 15, 0, 1};
  const FlashRow rows[4][4] = {
      {small_a, small_a, small_a, small_a},
      {small_a, small_a, small_a, small_a},
      {{0x3FFF, 0x4000, 255, 31, 0, 1}, {0x3FFF, 0x4000, 255, 31, 0, 1}, {0x3FFF, 0x4000, 255, 31, 0, 1},
       {0x7FFF, 0x8000, 511, 31, 1, 0}},
      {{0x3FFF, 0x4000, 127, 63, 0, 1}, {0x3FFF, 0x4000, 127, 63, 0, 1}, {0x7FFF, 0x8000, 255, 63, 1, 0},
       {0xFFFF, 0xC000, 511, 63, 0, 0}}};
#else
  const FlashRow small_a{0x0FFF, 0x1000, 0xFF, 0x07, 0, 1};
  const FlashRow rows[4][4] = {
      {small_a, small_a, small_a, small_a},
      {small_a, small_a, small_a, small_a},
      {{0x0FFF, 0x1000, 0x7F, 0x0F, 0, 1}, {0x0FFF, 0x1000, 0x7F, 0x0F, 0, 1}, {0x0FFF, 0x1000, 0x7F, 0x0F, 0, 1},
       {0x1FFF, 0x2000, 0xFF, 0x0F, 1, 0}},
      {{0x0FFF, 0x1000, 0x3F, 0x1F, 0, 1}, {0x0FFF, 0x1000, 0x3F, 0x1F, 0, 1}, {0x1FFF, 0x2000, 0x7F, 0x1F, 1, 0},
       {0x3FFF, 0x4000, 0xFF, 0x1F, 0, 0}}};
#endif
  for (uint8_t a = 0; a < 4; ++a)
    for (uint8_t b = 0; b < 4; ++b) {
      // The OR holds the neighbouring size fields at ones, so only a and b vary. Both writes need
      // the default q7: a restricted write can only lower a size, and this loop also raises them.
      write(0x11, a | 0x0C);
      write(0x10, b | 0x3C);
      const FlashRow& r = rows[a][b];
      SCOPED_TRACE(testing::Message() << "a " << int{a} << " b " << int{b});
      EXPECT_EQ(m->sys_cfg_flash_word_last, r.last);
      EXPECT_EQ(m->sys_cfg_flash_word_last2, r.last);
      EXPECT_EQ(m->sys_cfg_flash_bytes, r.bytes);
      EXPECT_EQ(m->sys_cfg_size_code, r.code);
      EXPECT_EQ(m->sys_cfg_size_small, r.small);
      EXPECT_EQ(m->sys_cfg_size_sel_mid, r.mid);
      EXPECT_EQ(m->sys_cfg_size_sel_small, r.sel_small);
    }
}

TEST_F(SysCfgTest, SmallConfigurationsDecodeTheirMasksAndSramStart) {
  write(0x11, 0x00);
  write(0x10, 0x00);
#if KELTO_A_BUILD == 2
  EXPECT_EQ(m->sys_cfg_ee_page_mask, 15);
  EXPECT_EQ(m->sys_cfg_ee_mask, 63);
  EXPECT_EQ(m->sys_cfg_ee_addr_mask, 0x00CF);
  EXPECT_EQ(m->sys_cfg_flash_addr_mask, 0xFF9F);
  EXPECT_EQ(m->sys_cfg_ram_start, 0x3800);
  // The offset is the start less 0x2000 here, and less 0x3800 in the other build (0x3E00 gives
  // 0x600).
  EXPECT_EQ(m->sys_cfg_ram_start_off, 0x1800);
  EXPECT_EQ(m->sys_cfg_size_code, 511);
#else
  EXPECT_EQ(m->sys_cfg_ee_page_mask, 7);
  EXPECT_EQ(m->sys_cfg_ram_start, 0x3E00);
  EXPECT_EQ(m->sys_cfg_ram_start_off, 0x600);
#endif
}

TEST_F(SysCfgTest, SectionEndsBeyondProgramMemoryAreClearedDuringBoot) {
  write(0x11, 0x02);  // a = 2
  write(0x10, 0x00);  // b = 0: the smallest program memory with section selects "small"
  // Stops the test if another section select is active, since the limit used below belongs to the
  // small one.
  ASSERT_EQ(m->sys_cfg_size_sel_small, 1);
  const uint8_t limit = kConfig.sect_end_limit_small;
  write(0x07, limit);
  write(0x08, limit + 1);
  m->isynt_req_type0_ok = 1;
  // The slot is already empty, so this edge shows the section-end check by itself; both values
  // were stored by the writes before the flag was set.
  edge(0);
  EXPECT_EQ(m->sys_cfg_sect_end7, limit) << "at the limit it stays";
  EXPECT_EQ(m->sys_cfg_sect_end8, 0) << "beyond the limit it is cleared";
}

}  // namespace
}  // namespace kelto_a::pass_test
