// The CRC scan's shift register: five bits with the feedback x^5 + x^4 + x^3 + 1, fed with the
// program-counter bit that the scan's bit counter selects.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class CrcScan : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(CrcScan, ShiftsInTheSelectedProgramCounterBitWithFeedbackFromBitFour) {
  struct Case {
    uint8_t count, bit;
    uint16_t pc;
    uint8_t next;
  };
  const Case cases[] = {
      {0x00, 0, 0x0001, 0x01},  // the selected bit enters at bit 0
      {0x0F, 3, 0x0008, 0x1F},  // shifts up, bit 3 of the counter
      {0x10, 0, 0x0000, 0x19},  // bit 4 out: feedback
      {0x1F, 13, 0x2000, 0x06},
      {0x15, 5, 0xFFDF, 0x13},  // only the selected bit counts
  };
  for (const Case& c : cases) {
    m->crc_count = c.count;
    m->icrcgen_bitcnt = c.bit;
    m->core_pc_load = c.pc;
    m->crc_scan_shift();
    EXPECT_EQ(m->crc_count_next, c.next) << "count " << int(c.count) << " bit " << int(c.bit);
  }
}

TEST_F(CrcScan, ZerosWalkASingleOneUpToTheFeedback) {
  m->crc_count = 1;
  m->core_pc_load = 0;
  const uint8_t expect[] = {0x02, 0x04, 0x08, 0x10, 0x19, 0x0B};
  for (uint8_t want : expect) {
    m->crc_scan_shift();
    EXPECT_EQ(m->crc_count_next, want);
    m->crc_count = m->crc_count_next;
  }
}

}  // namespace
}  // namespace kelto_b
