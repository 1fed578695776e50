// Test seams of the pass's ripple-chain and word tests, of its falling-edge instance and of the clock
// images' bit maps, which ride on the change marks' seam (m_markDropped) with values past every mark,
// so that adding them changes no shared header.
#pragma once

namespace kelto_b::chain_seams {

// The test of a ripple chain's stage clocks (the start-up delays', the prescaler's, the source
// divider's) leaves out the first stage clock (the guard of that stage's step then holds only where
// another stage rose).
inline constexpr int kChainTestDropsFirstStage = 1000;

// The falling-edge instance's test for a rise on the clock controller's run leaves out the core's
// clock (a rise of that clock alone then runs the instance that takes it as not rising).
inline constexpr int kFallTestDropsCoreClock = 1001;

// The clock controller's images keep their bit maps without the core's clock (the pass then takes the
// core's clock as low wherever an image stands for the nets).
inline constexpr int kImageBitsDropCoreClock = 1002;

// The word tests of the NVM strobes and of the external interrupts' pins leave out their first net
// (nvm_strobe0, ext_irq0_pin).
inline constexpr int kWordTestsDropFirstNet = 1003;

}  // namespace kelto_b::chain_seams
