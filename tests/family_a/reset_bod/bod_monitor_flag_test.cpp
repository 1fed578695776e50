// The voltage-level monitor's flag (0x008A) and its interrupt request, run as the main-clock block
// runs them: a write of the debug port loads the flag, a write of 1 clears it and beats the
// synchronised crossing event of the same cycle, the event sets it otherwise; the request follows
// the new flag and enable in the same edge; the peripheral reset clears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "tests/family_a/bus_slot.h"

namespace kelto_a {
namespace {

constexpr unsigned kReqBod = 1;

// One main-clock cycle: the crossing event's second stage and an optional write.
struct Cycle {
  uint8_t event;
  int addr = 0;  // 0: no write
  uint8_t data = 0, code = 0;
  uint8_t flag, request;  // after the edge
};

class BodMonitorFlag : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  void edge(const Cycle& c) {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    if (c.addr != 0)
      bus_slot::put(m->bus_periph_word, blk::bod, {uint16_t(c.addr), c.data, c.code});
    m->bod_evt_s2 = c.event;
    m->bod_monitor_registers();
  }
  bool request() const { return (m->irq_req_vec >> kReqBod) & 1u; }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(BodMonitorFlag, WritesAndCrossingEventsInTheirOrder) {
  struct Case {
    const char* name;
    uint8_t enable;
    std::vector<Cycle> cycles;
  };
  const Case cases[] = {
      {"the debug port's write of 1 sets it and requests at that edge", 1,
       {{0, 0x8A, 0x01, 2, 1, 1}, {0, 0, 0, 0, 1, 1}}},
      {"a CPU write of 1 only clears", 1, {{0, 0x8A, 0x01, 0, 0, 0}}},
      {"an event sets it; a CPU write of 0 leaves it", 1, {{1, 0, 0, 0, 1, 1}, {0, 0x8A, 0x00, 0, 1, 1}}},
      {"a clear in the first event cycle: set again by the second", 1,
       {{1, 0x8A, 0x01, 0, 0, 0}, {1, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1}}},
      {"a clear in the second event cycle: stays clear", 1,
       {{1, 0, 0, 0, 1, 1}, {1, 0x8A, 0x01, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}},
      {"the debug port's write of 0 beats the event", 1, {{1, 0x8A, 0x00, 2, 0, 0}}},
      {"without the enable the flag sets but does not request", 0, {{1, 0, 0, 0, 1, 0}}},
      {"setting the enable requests at that edge", 0,
       {{1, 0, 0, 0, 1, 0}, {0, 0x89, 0x01, 0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->rst_status = 1u << 7;
    edge({});
    ASSERT_EQ(m->bod_monitor_flag | m->bod_monitor_ie | m->bod_monitor_cond, 0) << "peripheral reset";
    ASSERT_FALSE(request());
    m->rst_status = 0;
    if (c.enable) edge({0, 0x89, 0x01, 0, 0, 0});
    ASSERT_EQ(m->bod_monitor_ie, c.enable);
    int k = 0;
    for (const Cycle& cy : c.cycles) {
      edge(cy);
      EXPECT_EQ(m->bod_monitor_flag, cy.flag) << "cycle " << k;
      EXPECT_EQ(request(), cy.request != 0) << "cycle " << k;
      ++k;
    }
  }
}

}  // namespace
}  // namespace kelto_a
