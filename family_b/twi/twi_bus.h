// Where each two-wire interface sits on the I/O bus, and its interrupt source: read by the
// interfaces' blocks and by the schedule's table of units at rest.
#pragma once

#include "family_b/interrupts/irq_sources.h"

namespace kelto_b::twis {

// First data address of each interface: bit rate, status, address, data, control, mask.
constexpr unsigned kBase[2] = {0xB8, 0xD8};
constexpr unsigned kLastRegister = 5;
constexpr irq_sources::Source kSource[2] = {irq_sources::kTwi0, irq_sources::kTwi1};

}  // namespace kelto_b::twis
