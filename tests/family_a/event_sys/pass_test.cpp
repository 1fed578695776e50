// Event system's pass logic: the eight channel synchronisers into the main clock domain.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

// Event channel n: clock clk_event_sys net n + 1, its selected generator's line and its
// synchroniser.
struct Channel {
  unsigned n;
  unsigned width;  // bits of the generator vector
};
const Channel kChannels[] = {{0, 42}, {1, 42}, {2, 44}, {3, 44}, {4, 39}, {5, 39}, {6, 28}, {7, 28}};

class EventChannelPassTest : public PassLogicTest, public ::testing::WithParamInterface<Channel> {
 protected:
  EventChannel& chan(unsigned n) { return m->event_sys_chan[n]; }
  // Selects the waveform timer's overflow on the channel and raises or lowers that line; the
  // routing at the end of the next pass takes it up.
  void set_top_gen(const Channel& c, bool on) {
    chan(c.n).gen = 0x80;
    m->wave_timer_ev_out = on ? 1 : 0;
    settle();
  }
};

TEST_P(EventChannelPassTest, GeneratorsMoveOneStagePerChannelClockAndClearOnClkTwiSys) {
  const Channel& c = GetParam();
  const unsigned clk = net_base::clk_event_sys + 1 + c.n;
  set_top_gen(c, true);
  settle();
  EXPECT_EQ(chan(c.n).async_sync1, 0);
  pulse(clk);
  EXPECT_EQ(chan(c.n).async_sync1, 1);
  EXPECT_EQ(chan(c.n).async_sync2, 0);
  set_top_gen(c, false);
  pulse(clk);
  EXPECT_EQ(chan(c.n).async_sync1, 0);
  EXPECT_EQ(chan(c.n).async_sync2, 1);
  for (const Channel& o : kChannels) {
    if (o.n == c.n) continue;  // the others select no generator
    EXPECT_EQ(chan(o.n).async_sync1 | chan(o.n).async_sync2, 0) << "channel " << o.n;
  }
  set_top_gen(c, true);
  pulse(clk);
  drive(net_base::clk_twi_sys, 1);
  EXPECT_EQ(chan(c.n).async_sync1 | chan(c.n).async_sync2, 0);
  pulse(clk);
  EXPECT_EQ(chan(c.n).async_sync1, 0) << "held while clk_twi_sys is high";
}

INSTANTIATE_TEST_SUITE_P(Channels, EventChannelPassTest, ::testing::ValuesIn(kChannels),
                         [](const ::testing::TestParamInfo<Channel>& info) {
                           return "chan" + std::to_string(info.param.n);
                         });

}  // namespace
}  // namespace kelto_a::pass_test
