// Port pins: the pad rule with its two override levels, the pins that a reset releases and the ones
// it leaves to the reset pin, the oscillator and the clock output, the debug monitor's line, and the
// pin registers that a reset clears.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class Pins : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  void settle() {
    m->pin_takeover();
    m->port_pads();
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(Pins, DrivenPinsTakeTheOutputRegisterAndUndrivenPinsKeepTheirRegister) {
  constexpr uint8_t kMaskC = (1u << kConfig.port_c_bits) - 1u;
  m->ext_reset_disable = 1;  // the reset pin is a port pin
  m->port[kPortC].dir = kMaskC;
  m->port[kPortC].out = 0x55 & kMaskC;
  settle();
  EXPECT_EQ(m->port[kPortC].pad_oe, kMaskC);
  EXPECT_EQ(m->port[kPortC].pad_out, 0x55 & kMaskC);
  EXPECT_EQ(m->port[kPortC].pins, 0x55 & kMaskC);

  m->port[kPortC].dir = 0;
  m->port[kPortC].pins = 0x2A;  // a level the host presents
  settle();
  EXPECT_EQ(m->port[kPortC].pad_oe, 0);
  EXPECT_EQ(m->port[kPortC].pins, 0x2A);
}

TEST_F(Pins, ResetReleasesEveryPinButTheResetPinAndTheClockOutput) {
  m->port[kPortB].dir = 0xFF;
  m->port[kPortC].dir = (1u << kConfig.port_c_bits) - 1u;
  m->port[kPortD].dir = 0xFF;
  m->port[kPortE].dir = (1u << kConfig.port_e_bits) - 1u;
  m->sys_reset = 1;
  settle();
  EXPECT_EQ(m->port[kPortB].pad_oe, 0);
  EXPECT_EQ(m->port[kPortC].pad_oe, 0);
  EXPECT_EQ(m->port[kPortD].pad_oe, 0);
  EXPECT_EQ(m->port[kPortE].pad_oe, 0);
  EXPECT_EQ(m->port[kPortC].ovr2_en, (1u << kConfig.port_c_bits) - 1u);
  EXPECT_EQ(m->port[kPortC].ovr2_val_en, 0x40) << "the reset pin keeps its input role";

  m->fuse_low_latch = 0x40;  // clock output on B0
  for (uint8_t clk : {1, 0, 1}) {
    m->clk_main = clk;
    settle();
    EXPECT_EQ(m->port[kPortB].pad_oe, 0x01);
    EXPECT_EQ(m->port[kPortB].pins & 1u, clk);
  }
}

TEST_F(Pins, DebugMonitorPullsTheResetPinLowWhileItSendsAZero) {
  m->ext_reset_disable = 1;
  m->moncom_en = 1;
  m->moncom_phy_shift = 0;
  settle();
  EXPECT_EQ(m->port[kPortC].pad_oe & 0x40, 0x40);
  EXPECT_EQ(m->port[kPortC].pad_out & 0x40, 0);
  m->moncom_phy_shift = 1;
  settle();
  EXPECT_EQ(m->port[kPortC].pad_oe & 0x40, 0);
}

TEST_F(Pins, OscillatorPinsAreReleasedAndTheExternalClockPinIsHiddenFromPeripherals) {
  m->port[kPortB].dir = 0xFF;
  m->port[kPortB].pins = 0x40;
  m->osc_mode = 1;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr2_en, 0x40);
  EXPECT_EQ(m->port[kPortB].pad_oe & 0x40, 0);
  EXPECT_EQ(m->port_b_pin_net & 0x40, 0);
  m->osc_mode = 2;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr2_en, 0xC0);
}

TEST_F(Pins, ResetStartClearsThePinRegisters) {
  m->port[kPortB].pins = 0xFF;
  m->port[kPortC].pins = 0x7F;
  m->port[kPortD].pins = 0xFF;
  m->port[kPortE].pins = 0x0F;
  m->port_pins_clear();
  EXPECT_EQ(m->port[kPortB].pins | m->port[kPortC].pins | m->port[kPortD].pins | m->port[kPortE].pins, 0);
}

}  // namespace
}  // namespace kelto_b
