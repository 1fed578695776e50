// Serial ports' pass logic: the start-of-frame detector on the receive line, the wake synchroniser in
// the main clock domain, the pin-request flops and the clear nets, for each of the four ports.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// One serial port: its five nets of clk_usart (frame clock, main clock, start-of-frame clock,
// start-of-frame clear, wake reset) and its fields.
struct Usart {
  unsigned k;
  uint8_t Vsim_top::*start_detect_en;
  uint8_t Vsim_top::*sof_seen;
  uint8_t Vsim_top::*wake_sync1;
  uint8_t Vsim_top::*wake_sync2;
  uint8_t Vsim_top::*rx_sync1;
  uint8_t Vsim_top::*rx_sync2;
  uint8_t Vsim_top::*pin_req_a;
  uint8_t Vsim_top::*pin_req_b;
  uint8_t Vsim_top::*pin_req_a_sync;
  uint8_t Vsim_top::*pin_req_b_sync;
  unsigned main_clk() const { return net_base::clk_usart + 5 * k + 1; }
  unsigned sof_clk() const { return net_base::clk_usart + 5 * k + 2; }
  unsigned sof_clr() const { return net_base::clk_usart + 5 * k + 3; }
  unsigned wake_rst() const { return net_base::clk_usart + 5 * k + 4; }
};

#define USART(k)                                                                              \
  Usart {                                                                                     \
    k, &Vsim_top::usart##k##_start_detect_en, &Vsim_top::usart##k##_sof_seen,                \
        &Vsim_top::usart##k##_wake_sync1, &Vsim_top::usart##k##_wake_sync2,                  \
        &Vsim_top::usart##k##_rx_sync1, &Vsim_top::usart##k##_rx_sync2,                      \
        &Vsim_top::usart##k##_pin_req_a, &Vsim_top::usart##k##_pin_req_b,                    \
        &Vsim_top::usart##k##_pin_req_a_sync, &Vsim_top::usart##k##_pin_req_b_sync           \
  }
const Usart kUsarts[] = {USART(0), USART(1), USART(2), USART(3)};
#undef USART

class UsartPassTest : public PassLogicTest, public ::testing::WithParamInterface<Usart> {
 protected:
  uint8_t& f(uint8_t Vsim_top::*field) { return (*m).*field; }
  uint8_t net(unsigned n) { return nets()[n]; }
  // Every other port's detector and wake flops, to show that one port's nets move nothing else.
  std::vector<uint8_t> others() {
    std::vector<uint8_t> v;
    for (const Usart& u : kUsarts)
      if (u.k != GetParam().k) v.insert(v.end(), {(*m).*u.sof_seen, (*m).*u.wake_sync1, (*m).*u.wake_sync2});
    return v;
  }
};

TEST_P(UsartPassTest, DisabledDetectionIgnoresAStartEdge) {
  const Usart& u = GetParam();
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1) << "detection disabled holds the detector clear";
  EXPECT_EQ(net(u.wake_rst()), 0);
  pulse(u.sof_clk());
  EXPECT_EQ(f(u.sof_seen), 0);
  EXPECT_EQ(net(u.wake_rst()), 0);
}

TEST_P(UsartPassTest, StartEdgeResetsTheWakeSynchroniserUntilTheReceiverSeesTheFall) {
  const Usart& u = GetParam();
  // Wake synchroniser at 1 after two main clock edges with its reset low.
  pulse(u.main_clk());
  EXPECT_EQ(f(u.wake_sync1), 1);
  EXPECT_EQ(f(u.wake_sync2), 0) << "one stage per edge";
  pulse(u.main_clk());
  EXPECT_EQ(f(u.wake_sync2), 1);

  f(u.start_detect_en) = 1;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 0);
  const std::vector<uint8_t> before = others();
  nets()[u.sof_clk()] = 1;
  pass();
  EXPECT_EQ(f(u.sof_seen), 1);
  EXPECT_EQ(net(u.wake_rst()), 1) << "the wake reset rises in the pass that sees the start edge";
  EXPECT_EQ(f(u.wake_sync2), 1) << "the reset is sampled: it acts one pass later";
  pass();
  EXPECT_EQ(f(u.wake_sync1), 0);
  EXPECT_EQ(f(u.wake_sync2), 0);
  pulse(u.main_clk());
  EXPECT_EQ(f(u.wake_sync1), 0) << "held in reset by level";
  EXPECT_EQ(others(), before);

  // The receiver's synchroniser shows the falling transition: the wake reset is released.
  f(u.rx_sync2) = 1;
  settle();
  EXPECT_EQ(net(u.wake_rst()), 0);
  EXPECT_EQ(f(u.sof_seen), 1);
  pulse(u.main_clk());
  pulse(u.main_clk());
  EXPECT_EQ(f(u.wake_sync2), 1);
  // The receiver's first stage at 1 clears the detector.
  f(u.rx_sync1) = 1;
  settle();
  EXPECT_EQ(f(u.sof_seen), 0);
}

TEST_P(UsartPassTest, SleepAndResetStatusClearTheDetector) {
  const Usart& u = GetParam();
  f(u.start_detect_en) = 1;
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
  f(u.sof_seen) = 1;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 0);
  EXPECT_EQ(net(u.wake_rst()), 0);
  m->rst_status = 1u << 7;
  settle();
  EXPECT_EQ(net(u.sof_clr()), 1);
  EXPECT_EQ(f(u.sof_seen), 0);
}

TEST_P(UsartPassTest, PinRequestsFollowTheMainClockAndClearOnClkTwiSys) {
  const Usart& u = GetParam();
  f(u.pin_req_a) = 1;
  f(u.pin_req_b) = 1;
  settle();
  EXPECT_EQ(f(u.pin_req_a_sync), 0) << "updates only on the listed edges";
  pulse(u.main_clk());
  EXPECT_EQ(f(u.pin_req_a_sync), 1);
  EXPECT_EQ(f(u.pin_req_b_sync), 1);
  drive(net_base::clk_twi_sys, 1);
  EXPECT_EQ(f(u.pin_req_a_sync), 0);
  EXPECT_EQ(f(u.pin_req_b_sync), 0);
  pulse(u.main_clk());
  EXPECT_EQ(f(u.pin_req_a_sync), 0) << "held clear while clk_twi_sys is high";
  drive(net_base::clk_twi_sys, 0);
  pulse(u.main_clk());
  EXPECT_EQ(f(u.pin_req_a_sync), 1);
}

INSTANTIATE_TEST_SUITE_P(Ports, UsartPassTest, ::testing::ValuesIn(kUsarts),
                         [](const ::testing::TestParamInfo<Usart>& info) {
                           return "usart" + std::to_string(info.param.k);
                         });

TEST_F(PassLogicTest, ClkTwiSysClearsThePinRequestsOfAllFourPorts) {
  for (const Usart& u : kUsarts) (*m).*u.pin_req_a = 1;
  for (const Usart& u : kUsarts) nets()[u.main_clk()] = 1;
  settle();
  for (const Usart& u : kUsarts) EXPECT_EQ((*m).*u.pin_req_a_sync, 1) << u.k;
  drive(net_base::clk_twi_sys, 1);
  for (const Usart& u : kUsarts) EXPECT_EQ((*m).*u.pin_req_a_sync, 0) << u.k;
}

}  // namespace
}  // namespace kelto_a::pass_test
