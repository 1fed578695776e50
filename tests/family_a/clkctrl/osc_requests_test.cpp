// Where the real-time counter's request and its domain's held reset send their oscillator requests:
// the request goes to the oscillator that the counter's clock select names; the held domain asks for
// that one too, and for oscillator 2, whose prescaler clocks the domain's release synchroniser.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

TEST(OscRequests, CounterRequestFollowsTheClockSelectAndItsHeldResetKeepsOscillatorTwo) {
  struct Case {
    uint8_t sel;
    bool held;      // rst_status bit 1 (the counter's domain in reset)
    bool request;   // the module's request, bundle bit 18
    uint32_t bits;  // expected request-vector bits 7, 9, 14 and 18
  };
  constexpr uint32_t b7 = 1u << 7, b9 = 1u << 9, b14 = 1u << 14, b18 = 1u << 18;
  const Case cases[] = {
      {0, false, true, b9},         {1, false, true, b9},          {2, false, true, b14},
      {3, false, true, b18},        {3, false, false, 0},          {0, true, false, b7 | b9},
      {2, true, false, b7 | b14},   {3, true, false, b7 | b18},    {3, true, true, b7 | b18},
  };
  auto m = std::make_unique<Vsim_top>("TOP");
  m->eval();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "select " << int(c.sel) << " held " << c.held << " request " << c.request);
    m->rtc_clk_sel = c.sel;
    m->rst_status = c.held ? 2u : 0u;
    m->clk_req_vec = c.request ? 1u << 18 : 0u;
    m->clkctrl_osc_requests();
    EXPECT_EQ(m->clkctrl_req_vec & (b7 | b9 | b14 | b18), c.bits);
  }
}

}  // namespace
}  // namespace kelto_a
