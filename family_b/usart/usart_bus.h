// Where each serial port sits on the I/O bus, its interrupt sources and its enables: read by the
// ports' blocks and by the schedule's table and test of units at rest.
#pragma once

#include "family_b/interrupts/irq_sources.h"

namespace kelto_b::usarts {

// Bus addresses of each port's registers: control A at the base, the data register at the last.
constexpr unsigned kBase[3] = {0xC0, 0xC8, 0xD0};
constexpr unsigned kLastRegister = 6;
// The sources whose acknowledge a port's block takes: transmit complete and start frame.
constexpr irq_sources::Source kTxSource[3] = {irq_sources::kUsart0Tx, irq_sources::kUsart1Tx, irq_sources::kUsart2Tx};
constexpr irq_sources::Source kStartSource[3] = {irq_sources::kUsart0Start, irq_sources::kUsart1Start,
                                                 irq_sources::kUsart2Start};
// Control byte B: receiver and transmitter enables.
constexpr unsigned kRxEn = 4, kTxEn = 3;

}  // namespace kelto_b::usarts
