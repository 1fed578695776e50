// Serial ports' pass logic: the start-of-frame detector on the receive line, the wake synchroniser in
// the main clock domain, the pin-request flops and the clear nets, for each of the four ports.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// One serial port: its index and its five nets of clk_usart (frame clock, main clock, start-of-frame
// clock, start-of-frame clear, wake reset).
struct UsartNets {
  unsigned k;
  unsigned main_clk() const { return net_base::clk_usart + 5 * k + 1; }
  unsigned sof_clk() const { return net_base::clk_usart + 5 * k + 2; }
  unsigned sof_clr() const { return net_base::clk_usart + 5 * k + 3; }
  unsigned wake_rst() const { return net_base::clk_usart + 5 * k + 4; }
};
const UsartNets kUsarts[] = {{0}, {1}, {2}, {3}};

class UsartPassTest : public PassLogicTest, public ::testing::WithParamInterface<UsartNets> {
 protected:
  // Every receive line idle (high): the start-of-frame clock, the line's inverse, low.
  void SetUp() override {
    PassLogicTest::SetUp();
    for (unsigned k = 0; k < 4; ++k) setRxPin(k, true);
    settle();
  }
  // The receive pin (pin 1 of ports A, C, F, B) as the pins see it: its pin word's direct bit
  // follows it.
  void setRxPin(unsigned k, bool high) {
    static constexpr unsigned kPort[4] = {0, 2, 5, 1}, kPin[4] = {1, 15, 35, 9};
    Port& p = m->port[kPort[k]];
    p.in_bits = static_cast<uint8_t>(high ? p.in_bits | 2u : p.in_bits & ~2u);
    const uint64_t bit = uint64_t{1} << kPin[k];
    m->sim_wide_41 = high ? m->sim_wide_41 | bit : m->sim_wide_41 & ~bit;
    m->port_pin_in_vec = high ? m->port_pin_in_vec | bit : m->port_pin_in_vec & ~bit;  // no sense clock runs here
  }
  // A falling edge of the port's receive line is the rising edge of its start-of-frame clock.
  void rxLine(bool high) { setRxPin(GetParam().k, high); }
  void startPulse() {
    rxLine(false);
    settle();
    rxLine(true);
    settle();
  }
  // The signals of the port under test.
  Usart& port() { return m->usart[GetParam().k]; }
  uint8_t net(unsigned n) { return nets()[n]; }
  // Every other port's detector and wake flops, to show that one port's nets move nothing else.
  std::vector<uint8_t> others() {
    std::vector<uint8_t> v;
    for (const UsartNets& u : kUsarts)
      if (u.k != GetParam().k)
        v.insert(v.end(), {m->usart[u.k].sof_seen, m->usart[u.k].wake_sync1, m->usart[u.k].wake_sync2});
    return v;
  }
};

TEST_P(UsartPassTest, DisabledDetectionIgnoresAStartEdge) {
  const UsartNets& u = GetParam();
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1) << "detection disabled holds the detector clear";
  EXPECT_EQ(net(u.wake_rst()), 0);
  startPulse();
  EXPECT_EQ(port().sof_seen, 0);
  EXPECT_EQ(net(u.wake_rst()), 0);
}

TEST_P(UsartPassTest, StartEdgeResetsTheWakeSynchroniserUntilTheReceiverSeesTheFall) {
  const UsartNets& u = GetParam();
  // Wake synchroniser at 1 after two main clock edges with its reset low.
  pulse(u.main_clk());
  EXPECT_EQ(port().wake_sync1, 1);
  EXPECT_EQ(port().wake_sync2, 0) << "one stage per edge";
  pulse(u.main_clk());
  EXPECT_EQ(port().wake_sync2, 1);

  port().start_detect_en = 1;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 0);
  const std::vector<uint8_t> before = others();
  rxLine(false);
  pass();
  EXPECT_EQ(port().sof_seen, 0) << "the pin word takes the level late in the pass";
  pass();
  EXPECT_EQ(port().sof_seen, 1);
  EXPECT_EQ(net(u.wake_rst()), 1) << "the wake reset rises in the pass that sees the start edge";
  EXPECT_EQ(port().wake_sync2, 1) << "the reset is sampled: it acts one pass later";
  pass();
  EXPECT_EQ(port().wake_sync1, 0);
  EXPECT_EQ(port().wake_sync2, 0);
  pulse(u.main_clk());
  EXPECT_EQ(port().wake_sync1, 0) << "held in reset by level";
  EXPECT_EQ(others(), before);

  // The receiver's synchroniser shows the falling transition: the wake reset is released.
  port().rx_sync2 = 1;
  settle();
  EXPECT_EQ(net(u.wake_rst()), 0);
  EXPECT_EQ(port().sof_seen, 1);
  // (The receiver's idle flops are the main logic's: a main-clock edge of this disabled port
  // would clear them, so the test sets them between edges.)
  // The receiver's first stage at 1 clears the detector.
  port().rx_sync1 = 1;
  settle();
  EXPECT_EQ(port().sof_seen, 0);
}

TEST_P(UsartPassTest, SleepAndResetStatusClearTheDetector) {
  const UsartNets& u = GetParam();
  port().start_detect_en = 1;
  m->sleepctrl_out_b = 4;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1) << "sleep-state bit 2";
  m->sleepctrl_out_b = 0;
  m->rst_status = 1u << 8;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1);
  EXPECT_EQ(net(u.wake_rst()), 1) << "reset-status bit 8 holds the wake synchroniser";
  // During the reset hold only bit 7 clears the detector, and the wake reset is released.
  m->sys_reset_hold = 1;
  port().sof_seen = 1;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 0);
  EXPECT_EQ(net(u.wake_rst()), 0);
  m->rst_status = 1u << 7;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1);
  EXPECT_EQ(port().sof_seen, 0);
}

TEST_P(UsartPassTest, PinRequestsFollowTheMainClockAndClearOnClkTwiSys) {
  const UsartNets& u = GetParam();
  // Infrared mode on a running port with its receive line high: both flops' inputs at 1.
  port().comm_mode = 2;
  port().tx_en = 1;
  port().pin_word |= 1u << 3;
  settle();
  EXPECT_EQ(port().pin_req_a_sync, 0) << "updates only on the listed edges";
  pulse(u.main_clk());
  EXPECT_EQ(port().pin_req_a_sync, 1);
  EXPECT_EQ(port().pin_req_b_sync, 1);
  drive(net_base::clk_twi_sys, 1);
  EXPECT_EQ(port().pin_req_a_sync, 0);
  EXPECT_EQ(port().pin_req_b_sync, 0);
  pulse(u.main_clk());
  EXPECT_EQ(port().pin_req_a_sync, 0) << "held clear while clk_twi_sys is high";
  drive(net_base::clk_twi_sys, 0);
  pulse(u.main_clk());
  EXPECT_EQ(port().pin_req_a_sync, 1);
}

INSTANTIATE_TEST_SUITE_P(Ports, UsartPassTest, ::testing::ValuesIn(kUsarts),
                         [](const ::testing::TestParamInfo<UsartNets>& info) {
                           return "usart" + std::to_string(info.param.k);
                         });

TEST_F(PassLogicTest, ClkTwiSysClearsThePinRequestsOfAllFourPorts) {
  for (const UsartNets& u : kUsarts) m->usart[u.k].comm_mode = 2, m->usart[u.k].tx_en = 1;
  settle();
  for (const UsartNets& u : kUsarts) nets()[u.main_clk()] = 1;
  settle();
  for (const UsartNets& u : kUsarts) EXPECT_EQ(m->usart[u.k].pin_req_a_sync, 1) << u.k;
  drive(net_base::clk_twi_sys, 1);
  for (const UsartNets& u : kUsarts) EXPECT_EQ(m->usart[u.k].pin_req_a_sync, 0) << u.k;
}

}  // namespace
}  // namespace kelto_a::pass_test
