// Simulated time seen by the family B model in the tests; the plug-in frame owns it in a deliverable.
#pragma once

namespace kelto_b_test {
void set_sim_time(double t);
}
