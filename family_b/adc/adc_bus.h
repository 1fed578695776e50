// Where the ADC's and the analog comparator's registers sit on the I/O bus, and their interrupt
// sources: read by the ADC's blocks and by the schedule's table of units at rest.
#pragma once

#include "family_b/interrupts/irq_sources.h"

namespace kelto_b::adcs {

// The result word (low, high), control A, control B, the multiplexer register and the two
// digital-input disables (0x7D is not decoded).
constexpr unsigned kDataLowAddr = 0x78, kDataHighAddr = 0x79, kCtrlAAddr = 0x7A;
constexpr unsigned kFirstRegister = kDataLowAddr, kLastRegister = 0x7F;
// Control A's enable (bit 7) and auto-trigger (bit 5): with both clear the converter stands and its
// trigger reads nothing from other modules.
constexpr unsigned kOnBits = 0xA0;
// The conversion-complete flag's source, whose acknowledge clears the flag.
constexpr irq_sources::Source kSource = irq_sources::kAdc;
// The analog comparator rests with the ADC: its control register on the bus (data address 0x50) and
// its flag's source, whose acknowledge clears the flag.
constexpr unsigned kCmpRegister = 0x30;
constexpr irq_sources::Source kCmpSource = irq_sources::kAnalogCmp;

}  // namespace kelto_b::adcs
