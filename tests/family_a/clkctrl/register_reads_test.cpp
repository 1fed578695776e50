// Read words of the oscillator, brown-out and reference blocks, formed from the slot's address
// alone; the copy of the system-management responses into the chip-wide response vector; the
// oscillator control word of the host's clock generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class RegisterReadsTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  // Places an address (no select, no strobe) in block `block`'s slot.
  void address(unsigned block, uint16_t a) {
    chip::set_field(m->bus_periph_word, 31 * block, 31, uint64_t{a} << 19);
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(RegisterReadsTest, OscillatorAndBrownOutWordsByAddress) {
  m->clkctrl_osc71_b7 = 1;
  m->clkctrl_osc71_cal = 0x40;
  m->clkctrl_osc72_lock = 1;
  m->clkctrl_osc72_f30 = 3;
  address(12, 0x071);
  address(16, 0x084);
  m->bod_reg4_b7 = 1;
  m->bod_reg4_f54 = 2;
  m->bod_reg4_b0 = 1;
  m->clkctrl_register_reads();
  m->bod_register_reads();
  EXPECT_EQ(m->clkctrl_rdata12, 0xC0u << 1);
  EXPECT_EQ(m->bod_rdata, 0xA1u << 1);
  EXPECT_EQ(m->clkctrl_rdata_all & 0x1FFu, 0xC0u << 1);
  // Elements 4 (slot 12) and 8 (slot 16) of the system-management response array.
  EXPECT_EQ(chip::get_field(m->bus_resp_sysmgmt, 9 * 4, 9), 0xC0u << 1);
  EXPECT_EQ(chip::get_field(m->bus_resp_sysmgmt, 9 * 8, 9), 0xA1u << 1);
  address(12, 0x072);
  address(16, 0x08E);  // no register there
  m->clkctrl_register_reads();
  m->bod_register_reads();
  EXPECT_EQ(m->clkctrl_rdata12, 0x83u << 1);
  EXPECT_EQ(m->bod_rdata, 0u);
}

// 0x007C and 0x007D read their fields through the fourth oscillator word (element 7 of the
// system-management responses, bits 35:27 of the oscillator words); 0x007E and 0x007F read 0.
TEST_F(RegisterReadsTest, SecondOscillatorBlockWordByAddress) {
  m->clkctrl_osc7c_f54 = 2;
  m->clkctrl_osc7c_b2 = 1;
  m->clkctrl_osc7c_b0 = 1;
  m->clkctrl_osc7d_b2 = 1;
  m->osc_settings = static_cast<uint16_t>(1u << 14 | 1u << 13);  // 0x007D b7 and b1
  struct Case {
    uint16_t addr;
    unsigned data;
  };
  for (const Case c : {Case{0x07C, 0x25}, Case{0x07D, 0x86}, Case{0x07E, 0}, Case{0x07F, 0}}) {
    address(15, c.addr);
    m->clkctrl_register_reads();
    EXPECT_EQ(m->clkctrl_rdata15, c.data << 1) << std::hex << c.addr;
    EXPECT_EQ(m->clkctrl_rdata_all >> 27 & 0x1FFu, c.data << 1);
    EXPECT_EQ(chip::get_field(m->bus_resp_sysmgmt, 9 * 7, 9), c.data << 1);
  }
}

TEST_F(RegisterReadsTest, ReferenceResponseAndTheCopyOfTheSystemManagementResponses) {
  m->vref_ac_level = 5;
  m->vref_adc_level = 3;
  address(18, 0x0A0);
  m->clkctrl_resp = 0x7Eu;  // element 2, written by the main-clock block's response
  chip::set_field(m->bus_resp_sysmgmt, 18, 9, m->clkctrl_resp);
  m->sysmgmt_responses();
  EXPECT_EQ(m->vref_resp, 0x35u << 1);
  EXPECT_EQ(chip::get_field(m->bus_periph_resp, 9 * 18, 9), 0x35u << 1);
  EXPECT_EQ(chip::get_field(m->bus_periph_resp, 9 * 10, 9), 0x7Eu) << "bits 98:90";
  address(18, 0x0A2);
  m->sysmgmt_responses();
  EXPECT_EQ(m->vref_resp, 0u);
}

TEST_F(RegisterReadsTest, OscillatorControlWordSelectsTheMainOscillatorRange) {
  m->clkctrl_osc71_cal = 0x40;
  m->clkctrl_osc72_f30 = 3;
  m->clkctrl_osc73_f21 = 2;
  m->clkctrl_osc_ctrl_word();
  EXPECT_EQ(m->sim_osc_ctrl, 0x40u << 8 | 3u << 4 | 2u << 1);
  m->clkctrl_osc71_b7 = 1;
  m->sys_reset_hold = 1;  // the 0x0073 bits read 0 under the reset hold
  m->clkctrl_osc_ctrl_word();
  EXPECT_EQ(m->sim_osc_ctrl, 0x40u << 8 | 3u << 4 | 1u << 3);
}

}  // namespace
}  // namespace kelto_a
