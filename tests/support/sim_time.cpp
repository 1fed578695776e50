// The frame's simulated time, replaced in the model test programs by a value the test sets.
#include "tests/support/sim_time.h"

namespace {
double g_sim_time = 0.0;
}

namespace sim_test {
void set_sim_time(double t) { g_sim_time = t; }
double sim_time() { return g_sim_time; }
}  // namespace sim_test

double sc_time_stamp() { return g_sim_time; }
