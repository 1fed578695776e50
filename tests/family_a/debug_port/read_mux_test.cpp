// The debug port's register read multiplexer: the byte of each register number, with the inverted
// and masked bits, the NVM controller's check-protected register in register 11, and the numbers
// that read 0.
#include <gtest/gtest.h>

#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class DbgReadMuxTest : public ::testing::Test {
 protected:
  uint8_t read(unsigned reg) {
    m->dbg_port_cmd_word = reg << 20 | 0x0ABCDEu;  // other command bits do not matter
    m->dbg_port_read_mux();
    return m->dbg_port_rdata;
  }
  std::unique_ptr<Vsim_top> m = std::make_unique<Vsim_top>("TOP");
};

TEST_F(DbgReadMuxTest, EveryRegisterNumber) {
  // Status bits all 1: each register shows which bits it routes.
  for (uint8_t* f : {&m->dbg_port_r4_b0, &m->dbg_port_r4_b7, &m->dbg_port_r5_b0, &m->dbg_port_r5_b4,
                     &m->dbg_port_r8_b0, &m->dbg_port_r10_b0, &m->dbg_port_r10_b1, &m->dbg_port_r11_b1,
                     &m->dbg_port_r11_b2, &m->dbg_port_r11_b3, &m->dbg_port_r11_b4, &m->dbg_port_r11_b5,
                     &m->dbg_port_r11_b6})
    *f = 1;
  m->dbg_port_r7_val = 0x7F;
  m->dbg_reg9_hi = 0xA;
  m->dbg_port_r9_lo = 2;
  m->dbg_port_r12_val = 5;
  m->dbg_port_r13_val = 0x00;
  m->dbg_port_const3 = 3;
  m->nvmctrl_reg_a = 0xA;
  const uint8_t expected[16] = {0, 0, 0, 0, 0x01, 0x11, 0, 0x3E, 0x01, 0xA2, 0x03, 0xFE, 5, 0xFF, 3, 0};
  for (unsigned r = 0; r < 16; ++r) EXPECT_EQ(read(r), expected[r]) << "register " << r;

  m->dbg_port_r4_b7 = 0;
  m->dbg_port_r4_b1 = 1;
  EXPECT_EQ(read(4), 0x83) << "bit 7 reads inverted";
  EXPECT_EQ(read(5), 0x10) << "bit 0 is masked by register 4 bit 1";
  m->dbg_port_r5_b4_mask = 1;
  EXPECT_EQ(read(5), 0x00);
  m->nvmctrl_reg_a = 5;
  m->dbg_port_r11_b6 = 0;
  m->dbg_port_r11_b1 = 0;
  EXPECT_EQ(read(11), 0x3D) << "bit 0: the check-protected register changed; bit 7 follows bits 6 and 1";
  m->dbg_port_r13_val = 0x5A;
  EXPECT_EQ(read(13), 0xA5);
}

}  // namespace
}  // namespace kelto_a
