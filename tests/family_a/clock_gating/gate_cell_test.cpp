// The clock-gating cell: an enable change while the source is high never shortens or creates a
// pulse; it takes effect from the next whole pulse. The reset hold forces the enable on.
#include <gtest/gtest.h>

#include <cstdint>

#include "family_a/clock_gating/gate_cell.h"

namespace kelto_a {
namespace {

TEST(GateCell, EnableChangesOnlyBetweenPulses) {
  struct Step {
    uint8_t source;
    bool enable;
    uint8_t gated;
  };
  const Step steps[] = {
      {0, true, 0}, {1, true, 1},   // a whole pulse
      {1, false, 1},                // disabled while high: the pulse stays whole
      {0, false, 0}, {1, false, 0}, // next pulse suppressed
      {1, true, 0},                 // enabled while high: no partial pulse
      {0, true, 0}, {1, true, 1},   // from the next pulse on
  };
  uint8_t latch = 0;
  for (const Step& s : steps) EXPECT_EQ(gate_clock(s.source, latch, s.enable, 0), s.gated);
}

TEST(GateCell, HoldForcesTheEnable) {
  uint8_t latch = 0;
  EXPECT_EQ(gate_clock(0, latch, false, 1), 0);
  EXPECT_EQ(gate_clock(1, latch, false, 1), 1);
}

}  // namespace
}  // namespace kelto_a
