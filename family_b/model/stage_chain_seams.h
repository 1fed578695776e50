// Test seam of the pass's ripple-chain tests that rides on the change marks' seam (m_markDropped)
// with a value past every mark, so that adding it changes no shared header.
#pragma once

namespace kelto_b::chain_seams {

// The test of a ripple chain's stage clocks (the start-up delays', the prescaler's, the source
// divider's) leaves out the first stage clock (the guard of that stage's step then holds only where
// another stage rose).
inline constexpr int kChainTestDropsFirstStage = 1000;

}  // namespace kelto_b::chain_seams
