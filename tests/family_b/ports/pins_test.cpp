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
  m->portc_dir = kMaskC;
  m->portc_out = 0x55 & kMaskC;
  settle();
  EXPECT_EQ(m->port_c_pad_oe, kMaskC);
  EXPECT_EQ(m->port_c_pad_out, 0x55 & kMaskC);
  EXPECT_EQ(m->port_c_pins, 0x55 & kMaskC);

  m->portc_dir = 0;
  m->port_c_pins = 0x2A;  // a level the host presents
  settle();
  EXPECT_EQ(m->port_c_pad_oe, 0);
  EXPECT_EQ(m->port_c_pins, 0x2A);
}

TEST_F(Pins, ResetReleasesEveryPinButTheResetPinAndTheClockOutput) {
  m->portb_dir = 0xFF;
  m->portc_dir = (1u << kConfig.port_c_bits) - 1u;
  m->portd_dir = 0xFF;
  m->porte_dir = (1u << kConfig.port_e_bits) - 1u;
  m->sys_reset = 1;
  settle();
  EXPECT_EQ(m->port_b_pad_oe, 0);
  EXPECT_EQ(m->port_c_pad_oe, 0);
  EXPECT_EQ(m->port_d_pad_oe, 0);
  EXPECT_EQ(m->port_e_pad_oe, 0);
  EXPECT_EQ(m->port_c_ovr2_en, (1u << kConfig.port_c_bits) - 1u);
  EXPECT_EQ(m->port_c_ovr2_val_en, 0x40) << "the reset pin keeps its input role";

  m->fuse_low_latch = 0x40;  // clock output on B0
  for (uint8_t clk : {1, 0, 1}) {
    m->clk_main = clk;
    settle();
    EXPECT_EQ(m->port_b_pad_oe, 0x01);
    EXPECT_EQ(m->port_b_pins & 1u, clk);
  }
}

TEST_F(Pins, DebugMonitorPullsTheResetPinLowWhileItSendsAZero) {
  m->ext_reset_disable = 1;
  m->moncom_en = 1;
  m->moncom_phy_shift = 0;
  settle();
  EXPECT_EQ(m->port_c_pad_oe & 0x40, 0x40);
  EXPECT_EQ(m->port_c_pad_out & 0x40, 0);
  m->moncom_phy_shift = 1;
  settle();
  EXPECT_EQ(m->port_c_pad_oe & 0x40, 0);
}

TEST_F(Pins, OscillatorPinsAreReleasedAndTheExternalClockPinIsHiddenFromPeripherals) {
  m->portb_dir = 0xFF;
  m->port_b_pins = 0x40;
  m->osc_mode = 1;
  settle();
  EXPECT_EQ(m->port_b_ovr2_en, 0x40);
  EXPECT_EQ(m->port_b_pad_oe & 0x40, 0);
  EXPECT_EQ(m->port_b_pin_net & 0x40, 0);
  m->osc_mode = 2;
  settle();
  EXPECT_EQ(m->port_b_ovr2_en, 0xC0);
}

TEST_F(Pins, ResetStartClearsThePinRegisters) {
  m->port_b_pins = 0xFF;
  m->port_c_pins = 0x7F;
  m->port_d_pins = 0xFF;
  m->port_e_pins = 0x0F;
  m->port_pins_clear();
  EXPECT_EQ(m->port_b_pins | m->port_c_pins | m->port_d_pins | m->port_e_pins, 0);
}

}  // namespace
}  // namespace kelto_b
