// Test seam of the oscillator-edge evaluations' settle test (schedule_osc.cpp): while a test points
// g_oscSettleSeam at a seam, the evaluations count there the confirming passes they left out, and
// the entry `drop` of the settle list (osc_edge_settle.inc, in its order) is left out of the test, so
// a test can show that the checking mode sees the loss. The deliverables never set it.
#pragma once
#include <cstdint>

namespace kelto_a {

struct OscSettleSeam {
  uint64_t left_out = 0;  // confirming passes left out
  int drop = -1;          // the settle list's entry left out of the test, -1 for none, -2 for all
};
extern OscSettleSeam* g_oscSettleSeam;

}  // namespace kelto_a
