// The frame's simulated time, replaced for the family B tests by a value the test sets.
#include "tests/family_b/sim_time.h"

namespace {
double g_sim_time = 0.0;
}

namespace kelto_b_test {
void set_sim_time(double t) { g_sim_time = t; }
}  // namespace kelto_b_test

double sc_time_stamp() { return g_sim_time; }
