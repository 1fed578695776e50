// Simulated time seen by a chip model in the model tests; the plug-in frame owns it in a
// deliverable, a test program owns it here.
#pragma once

namespace sim_test {
void set_sim_time(double t);
double sim_time();
}  // namespace sim_test
