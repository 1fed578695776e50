// The rest gate's test after an oscillator-edge pass (rest_gate.cpp).
#pragma once

namespace kelto_a {

class Vsim_top;

// What an oscillator-edge pass may move of the group's outside inputs without falling back: the
// debug halt as the markers took it, the reset hold, the peripheral reset.
bool rest_holds_on_osc_edge(const Vsim_top& m);

}  // namespace kelto_a
