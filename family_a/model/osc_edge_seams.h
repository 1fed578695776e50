// Test seams of the oscillator-edge evaluation that ride on the model's memo-key seam
// (m_memoKeyDrop) with values past its named entries, so that adding one changes no shared header.
#pragma once

#include <cstdint>

namespace kelto_a::osc_seams {

// A fallback puts the kept runs back but leaves the nets' three copies as the edge pass left them
// (they are rebuilt from the nets otherwise).
inline constexpr uint8_t kDropNetCopiesPutBack = 200;

// Port D's pin clocks take their short form (the enables as the last run stored them) even after
// its registers or the request sources changed.
inline constexpr uint8_t kPortdClocksOnStaleEnables = 201;

}  // namespace kelto_a::osc_seams
