// The serial peripheral interface in the rest group (rest_gate.cpp): its register selects and its
// main-clock block are left out of a pass while the interface is disabled and nothing can wake them.
// Its pin side is not a member: it follows the pins of the three pin groups whatever the enables,
// and runs in every pass, the rest passes too.
#include "family_a/model/Vsim_top.h"
#include "family_a/spi/idle.h"

namespace kelto_a {

// At rest: the interface disabled, and both its idle bits set (the selects last ran unaddressed, the
// main-clock block's last run on the disabled interface changed nothing, with its interrupt request
// and the reset bit clear). Only these calls write what the bits vouch for; a host write clears them.
bool Vsim_top::spi_at_rest() const {
  constexpr uint8_t kBoth = kSpiIdleSelects | kSpiIdleMain;
  return (spi0_idle_mark & kBoth) == kBoth && !(spi0_enable & 1u);
}

// What can wake the selects and the main-clock block within one pass, from outside them: an access
// of the interface's slot, reset bit 7, and the pin side. The pin side reads the pins and writes the
// terms the main-clock block takes at its next edge (the clock pin's synchroniser input, the select
// and the strobes); it clears the main-clock bit whenever its run moves anything, so the bit standing
// says that the block would take what it took. A rest pass runs the pin side, so the bit is tested
// again with the outside inputs after each one. Each of these is formed in the pass after the calls
// that read it (the bus word in the address decode, the reset status after the group's calls, the
// pin side at the end of the pass); the main clock's edges need not stand: on the disabled
// interface the block's statements store what they hold.
bool Vsim_top::spi_rest_inputs_hold() const {
  const bool pin_side_moved = m_restWakeDrop != kRestDropSpiPinSide && !(spi0_idle_mark & kSpiIdleMain);
  const bool addressed = m_restWakeDrop != kRestDropSpiAddressed && !spi_slot_idle();
  return !pin_side_moved && !addressed && !(rst_status & 0x80u);
}

}  // namespace kelto_a
