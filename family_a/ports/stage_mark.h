// Port D's stand mark of its input stages (entry kPortdStagesStand of ports_flop_moves, spare before):
// its sense clocks are the main clock whatever its pins' codes, so its stage row has an edge on every
// rise of it. The stages store 1 there on an edge that finds every stage storing what it holds, and 0
// on one where they ran and may have moved, beside their flop counts in the same array. While it is 1
// the stages' flops are as that edge found them (only the stages write them), so the row may be left
// out on a later edge by the part of the stand test that reads what others write: the pins' levels
// still equal the first synchroniser flops, no event bit of pins 2 and 6 and no event source is set,
// and neither clear is high.
#pragma once

#include <cstdint>

namespace kelto_a::pins {

inline constexpr unsigned kPortdStagesStand = 7;

}  // namespace kelto_a::pins
