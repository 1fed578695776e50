// The interrupt sources of family B and the vector number each build gives them: one request term
// per source (formed by the interrupt logic), one table of sources by vector per build. The
// acknowledge of a vector clears its source's flag through the same table.
#pragma once

#include <cstdint>

#include "family_b/model/config.h"

namespace kelto_b::irq_sources {

// Interrupt sources, one request term each; the builds number their vectors differently.
enum Source : uint8_t {
  kExt0, kExt1, kExt2, kPc0, kPc1, kPc2, kPc3, kPc4, kWdt, kTim2A, kTim2B, kTim2Ovf,
  kTim1Capt, kTim1A, kTim1B, kTim1Ovf, kTim0A, kTim0B, kTim0Ovf, kSpi0,
  kUsart0Rx, kUsart0Udre, kUsart0Tx, kAdc, kEeReady, kAnalogCmp, kTwi0, kSpmReady, kUsart0Start,
  kUsart1Rx, kUsart1Udre, kUsart1Tx, kUsart1Start, kTim3Capt, kTim3A, kTim3B, kTim3Ovf, kXoscFail,
  kPtc0, kPtc1, kSpi1, kTwi1, kTim4Capt, kTim4A, kTim4B, kTim4Ovf,
  kUsart2Rx, kUsart2Udre, kUsart2Tx, kUsart2Start, kSourceCount
};

// Sources by vector, vector 1 first.
inline constexpr Source kKeltoB2Vectors[] = {
    kExt0, kExt1, kPc0, kPc1, kPc2, kWdt, kTim2A, kTim2B, kTim2Ovf, kTim1Capt, kTim1A, kTim1B, kTim1Ovf,
    kTim0A, kTim0B, kTim0Ovf, kSpi0, kUsart0Rx, kUsart0Udre, kUsart0Tx, kAdc, kEeReady, kAnalogCmp, kTwi0,
    kSpmReady, kUsart0Start, kPc3, kUsart1Rx, kUsart1Udre, kUsart1Tx, kUsart1Start, kTim3Capt, kTim3A,
    kTim3B, kTim3Ovf, kXoscFail, kPtc0, kPtc1, kSpi1, kTwi1, kTim4Capt, kTim4A, kTim4B, kTim4Ovf,
};
// kelto_b1: a third external input, a fifth pin-change group (port E) and a third serial port, and
// another order from vector 3 on.
inline constexpr Source kKeltoB1Vectors[] = {
    kExt0, kExt1, kExt2, kPc0, kPc1, kPc2, kPc3, kWdt, kTim2A, kTim2B, kTim2Ovf, kTim1Capt, kTim1A,
    kTim1B, kTim1Ovf, kTim0A, kTim0B, kTim0Ovf, kSpi0, kUsart0Rx, kUsart0Udre, kUsart0Tx, kAnalogCmp,
    kAdc, kEeReady, kTwi0, kSpmReady, kUsart1Rx, kUsart1Udre, kUsart1Tx, kTim3Capt, kTim3A, kTim3B,
    kTim3Ovf, kUsart0Start, kUsart1Start, kPc4, kXoscFail, kPtc0, kPtc1, kSpi1, kTwi1, kTim4Capt, kTim4A,
    kTim4B, kTim4Ovf, kUsart2Rx, kUsart2Udre, kUsart2Tx, kUsart2Start,
};

struct VectorTable {
  const Source* sources;
  unsigned count;
};
template <unsigned N>
constexpr VectorTable table(const Source (&t)[N]) {
  return {t, N};
}
// kelto_b3 takes kelto_b2's first 26 vectors.
inline constexpr VectorTable kVectors = kConfig.build == 1 ? table(kKeltoB1Vectors) : table(kKeltoB2Vectors);
static_assert(kVectors.count >= kConfig.irq_vectors, "every vector of the build has a source");


// Vector number of a source in this build; 0 when the build has no vector for it.
constexpr uint8_t vector_of(Source s) {
  for (unsigned i = 0; i < kConfig.irq_vectors && i < kVectors.count; ++i)
    if (kVectors.sources[i] == s) return static_cast<uint8_t>(i + 1);
  return 0;
}

}  // namespace kelto_b::irq_sources
