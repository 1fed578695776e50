// Where each SPI interface sits on the I/O bus, and its interrupt source: read by the interfaces'
// blocks and by the schedule's table of units at rest.
#pragma once

#include "family_b/interrupts/irq_sources.h"

namespace kelto_b::spis {

// Bus address of each interface's control register; status and data follow it.
constexpr unsigned kBus[2] = {0x2C, 0xAC};
constexpr unsigned kLastRegister = 2;
// The complete flag's source, whose acknowledge clears the flag.
constexpr irq_sources::Source kSource[2] = {irq_sources::kSpi0, irq_sources::kSpi1};

}  // namespace kelto_b::spis
