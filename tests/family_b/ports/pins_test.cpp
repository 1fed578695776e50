// Port pins: the pad rule with its two override levels, the pins that the timers' compare outputs
// and the serial ports take, the pins that a reset releases and the ones it leaves to the reset pin,
// the oscillator and the clock output, the debug monitor's line, and the pin registers that a reset
// clears.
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
    m->pin_latches();
    m->port_pads();
    m->port_e_input_path();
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

// Compare outputs: modes 2 and 3 take the pin; mode 1 only where it toggles the pin (timer 0 and 2
// channel A: waveform bit 2 set or bit 0 clear; channel B: bit 0 clear; 16-bit timers channel A:
// unbuffered compare or waveform bit 3; channel B: unbuffered). The pin then shows the timer's
// output level instead of the output register.
TEST_F(Pins, CompareOutputsTakeTheirPinsByMode) {
  struct Case {
    const char* what;
    unsigned mode, wave;
    uint8_t expect_taken;
  };
  const Case timer0a[] = {{"off", 0, 0, 0}, {"clear", 2, 1, 1}, {"set", 3, 3, 1}, {"toggle in normal mode", 1, 0, 1},
                          {"toggle in PWM", 1, 1, 0}, {"toggle in PWM with waveform bit 2", 1, 5, 1}};
  m->port[kPortD].dir = 0xFF;
  for (const Case& c : timer0a) {
    m->tim0_out_mode_a = static_cast<uint8_t>(c.mode);
    m->tim0_out_mode_b = static_cast<uint8_t>(c.mode);
    m->tim0_wave = static_cast<uint8_t>(c.wave);
    m->tim0_out_a = 1;
    m->tim0_out_b = 1;
    settle();
    EXPECT_EQ((m->port[kPortD].ovr_val_en >> 6) & 1u, c.expect_taken) << "timer 0 A, " << c.what;
    EXPECT_EQ((m->port[kPortD].pins >> 6) & 1u, c.expect_taken) << "timer 0 A, " << c.what;
    const unsigned b_taken = c.mode >= 2 || (c.mode == 1 && (c.wave & 1u) == 0);
    EXPECT_EQ((m->port[kPortD].ovr_val_en >> 5) & 1u, b_taken) << "timer 0 B, " << c.what;
  }

  Timer16& t1 = m->tim16[kTimer1];
  m->port[kPortB].dir = 0x06;
  t1.out_mode_a = 1;
  t1.out_mode_b = 1;
  t1.out_a = 1;
  t1.out_b = 1;
  t1.pwm = 1;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr_val_en & 0x06u, 0u) << "toggle with buffered compare";
  t1.wave_hi = 2;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr_val_en & 0x06u, 0x02u) << "waveform bit 3 lets channel A toggle";
  EXPECT_EQ(m->port[kPortB].pins & 0x06u, 0x02u);
  t1.pwm = 0;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr_val_en & 0x06u, 0x06u);
}

TEST_F(Pins, PinD2CombinesTheChannelBOutputsOfTimers3And4) {
  if (!kConfig.has_timer3 || !kConfig.has_timer4) GTEST_SKIP() << "no timers 3 and 4 in this build";
  m->port[kPortD].dir = 0x04;
  m->tim16[kTimer3].out_mode_b = 2;
  m->tim16[kTimer4].out_mode_b = 2;
  m->tim16[kTimer3].out_b = 1;
  m->tim16[kTimer4].out_b = 0;
  m->port[kPortD].out = 0x04;
  settle();
  EXPECT_EQ(m->port[kPortD].pad_out & 0x04u, 0x04u) << "output bit 2 set: OR";
  m->port[kPortD].out = 0;
  settle();
  EXPECT_EQ(m->port[kPortD].pad_out & 0x04u, 0u) << "output bit 2 clear: AND";
}

// Serial port 0: the receiver makes D0 an input, the transmitter D1 an output with the transmit
// bit; while the receiver is on, timer 4 cannot take D1; the clock output goes to D4 in the SPI mode
// and in the synchronous mode with D4 an output.
TEST_F(Pins, SerialPortZeroTakesItsPins) {
  m->pin_constants();  // D1's direction override value (output)
  m->port[kPortD].dir = 0x01;  // the receiver overrides this
  m->usart[0].ctrl_b = 0x18;   // receiver and transmitter
  m->usart[0].txd_bit = 1;
  settle();
  EXPECT_EQ(m->port[kPortD].pad_oe & 0x03u, 0x02u);
  EXPECT_EQ(m->port[kPortD].pins & 0x02u, 0x02u);
  EXPECT_EQ(m->usart[0].in_use, 1u);

  m->usart[0].ctrl_b = 0x10;  // receiver only: timer 4's channel A may not take D1
  m->tim16[kTimer4].out_mode_a = 2;
  settle();
  EXPECT_EQ(m->port[kPortD].ovr_val_en & 0x02u, 0u);
  m->usart[0].ctrl_b = 0;
  settle();
  EXPECT_EQ(m->port[kPortD].ovr_val_en & 0x02u, kConfig.has_timer4 ? 0x02u : 0u);

  m->usart[0].clk_out = 1;
  m->usart[0].ctrl_c = 0x40;  // synchronous, D4 an input: no clock output
  settle();
  EXPECT_EQ(m->port[kPortD].ovr_val_en & 0x10u, 0u);
  m->port[kPortD].dir = 0x10;
  settle();
  EXPECT_EQ(m->port[kPortD].ovr_val_en & 0x10u, 0x10u);
  m->port[kPortD].dir = 0;
  m->usart[0].ctrl_c = 0xC0;  // SPI mode
  settle();
  EXPECT_EQ(m->port[kPortD].ovr_val_en & 0x10u, 0x10u);
}

// With SPI 0 off, serial port 1 takes B3 (transmit), B4 (receive) and B5 (clock); with it not in use,
// timer 2's channel A takes B3.
TEST_F(Pins, SerialPortOneAndTimer2ShareB3WhileSpiZeroIsOff) {
  if (kConfig.usart_ports < 2) GTEST_SKIP() << "one serial port in this build";
  m->usart[1].ctrl_b = 0x18;
  m->usart[1].txd_bit = 1;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr_en & 0x18u, 0x18u);
  EXPECT_EQ(m->port[kPortB].ovr_dir & 0x18u, 0x08u) << "B3 out, B4 in";
  EXPECT_EQ(m->port[kPortB].pins & 0x08u, 0x08u);
  m->coretest_act = 1;
  settle();
  EXPECT_EQ(m->port[kPortB].pad_out & 0x08u, 0u) << "the core test holds the transmit bit low";
  m->coretest_act = 0;

  m->usart[1].ctrl_b = 0;
  m->tim2_out_mode_a = 2;
  m->tim2_out_a = 1;
  m->port[kPortB].dir = 0x08;
  settle();
  EXPECT_EQ(m->port[kPortB].ovr_val_en & 0x08u, 0x08u);
  EXPECT_EQ(m->port[kPortB].pins & 0x08u, 0x08u);
  m->spi[0].ctrl = 0x40;  // SPI 0 on as client: B3 is its input
  settle();
  EXPECT_EQ(m->port[kPortB].pad_oe & 0x08u, 0u);
}

// The pin synchroniser has two stages: the latch, open while the I/O clock is high, and the sample
// taken from it at the clock's rising edge. That sample is what the CPU reads and what the change
// detection compares with; one edge after the latch took a level, both see it.
// Port D's pin-change group: 2, or 3 in a build whose group 0 serves port A.
constexpr unsigned kGroupD = 1u << (kPcGroupOfPortB + 2);
void setPortDMask(Vsim_top& s, uint8_t v) {
  if (kPcGroupOfPortB)
    s.ext_irq_pc_mask3 = v;
  else
    s.ext_irq_pc_mask2 = v;
}

TEST_F(Pins, APinLevelReachesTheCpuReadOneIoClockEdgeAfterTheLatch) {
  m->ext_irq_pc_enable = kGroupD;
  setPortDMask(*m, 0x24);
  m->clk_io = 0;
  m->port[kPortD].pins = 0x24;
  settle();
  EXPECT_EQ(m->port[kPortD].pin_latch, 0u) << "the latch is closed while the I/O clock is low";
  m->clk_io = 1;
  settle();
  EXPECT_EQ(m->port[kPortD].pin_latch, 0x24u);
  EXPECT_EQ(m->io_read_value(0x29), 0u) << "no edge yet";
  EXPECT_EQ(m->pc_irq_change_d, 1u) << "the live change against the sample";
  EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u) << "no request before the flag";
  m->port_input_sync();  // the rising edge
  settle();
  EXPECT_EQ(m->io_read_value(0x29), 0x24u) << "the sample of this edge, no further stage";
  EXPECT_EQ(m->pc_irq_change_d, 0u) << "the change detection compares with the same sample";
  if (kConfig.has_dev_sel_b) m->dev_sel_b = 1;  // kelto_b3: port E only with the second select
  m->port[kPortE].pins = 0x05;
  settle();
  m->port_input_sync();
  EXPECT_EQ(m->io_read_value(0x2C), 0x05u & ((1u << kConfig.port_e_bits) - 1u)) << "port E samples its pin inputs";
}

// A pin change requests its group's interrupt from the edge that sets the group's flag (the third
// I/O-clock edge after the change) until the acknowledge clears it: no request before the flag, none
// after the acknowledge, so one change is taken once.
TEST_F(Pins, PinChangeRequestsFromTheFlagUntilTheAcknowledge) {
  m->ext_irq_pc_enable = kGroupD;
  setPortDMask(*m, 0x20);
  m->clk_io = 1;
  const auto io_edge = [&] {
    m->ext_irq_regs();
    m->port_input_sync();
    settle();
  };
  settle();
  io_edge();  // the samples take the idle pins
  EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u);
  m->port[kPortD].pins = 0x20;
  settle();
  EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u) << "the change itself requests nothing";
  for (int edge = 1; edge <= 2; ++edge) {
    io_edge();
    EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u) << "before the flag, edge " << edge;
  }
  io_edge();
  EXPECT_EQ(m->ext_irq_pc_flags & kGroupD, kGroupD) << "the flag is set at the third edge";
  EXPECT_EQ(m->ext_irq_pc_req & kGroupD, kGroupD);
  m->irq_ack_dec = kGroupD;  // the acknowledge of the group's vector
  io_edge();
  m->irq_ack_dec = 0;
  EXPECT_EQ(m->ext_irq_pc_flags & kGroupD, 0u);
  EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u);
  for (int edge = 1; edge <= 3; ++edge) {
    io_edge();
    EXPECT_EQ(m->ext_irq_pc_req & kGroupD, 0u) << "after the acknowledge, edge " << edge;
  }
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
