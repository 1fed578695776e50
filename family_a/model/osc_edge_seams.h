// Test seams of the oscillator-edge evaluation that ride on the model's memo-key seam
// (m_memoKeyDrop) with values past its named entries, so that adding one changes no shared header.
#pragma once

#include <cstdint>

namespace kelto_a::osc_seams {

// A fallback puts the kept runs back but leaves the nets' three copies as the edge pass left them
// (they are rebuilt from the nets otherwise).
inline constexpr uint8_t kDropNetCopiesPutBack = 200;
// The clock divider's key leaves out the count.
inline constexpr uint8_t kDropDividerCount = 201;
// The oscillator requests' key leaves out the module request word.
inline constexpr uint8_t kDropOscRequestWord = 202;

}  // namespace kelto_a::osc_seams
