// Where timers 0 to 4, their shared prescaler and timer 2 sit on the I/O bus (I/O numbering) and in
// the vector table: the registers their blocks take writes of or latch a read of, and the vectors
// whose acknowledge clears one of their flags. The blocks decode these; the rest of the timers with
// their clocks running wakes on the same addresses and vectors.
#pragma once

#include <cstdint>

#include "family_b/interrupts/irq_sources.h"

namespace kelto_b::timers {

// The shared prescaler's control register (data 0x43).
constexpr unsigned kPrescaleCtrlBus = 0x23;

// Timer 0: flags, control A to compare B, interrupt mask.
constexpr unsigned kTimer0FlagsBus = 0x15, kTimer0CtrlBus = 0x24, kTimer0OcrbBus = 0x28, kTimer0MaskBus = 0x6E;

// A 16-bit timer's block (control A at the base, its registers at offsets 0 to 11), flags and mask.
struct Timer16Bus {
  uint8_t base, flags_bus, mask_bus;
};
constexpr Timer16Bus kTimer16Bus[3] = {{0x80, 0x16, 0x6F}, {0x90, 0x18, 0x71}, {0xA0, 0x19, 0x72}};
constexpr unsigned kTimer16LastOffset = 11;

// Timer 2: control A, control B, count, compare A and B, the asynchronous status; mask and flags.
constexpr unsigned kTimer2TccraBus = 0xB0, kTimer2TccrbBus = 0xB1, kTimer2TcntBus = 0xB2, kTimer2OcraBus = 0xB3,
                   kTimer2OcrbBus = 0xB4, kTimer2StatusBus = 0xB6, kTimer2MaskBus = 0x70, kTimer2FlagsBus = 0x17;

// Whether bus address `a` is one of the timers' registers (timers 3 and 4 where the build has them).
constexpr bool decodes(unsigned a, bool timer3, bool timer4) {
  if (a == kPrescaleCtrlBus || a == kTimer0FlagsBus || a == kTimer0MaskBus || (a >= kTimer0CtrlBus && a <= kTimer0OcrbBus))
    return true;
  if ((a >= kTimer2TccraBus && a <= kTimer2OcrbBus) || a == kTimer2StatusBus || a == kTimer2MaskBus ||
      a == kTimer2FlagsBus)
    return true;
  for (unsigned k = 0; k < 3; ++k) {
    if ((k == 1 && !timer3) || (k == 2 && !timer4)) continue;
    const Timer16Bus& t = kTimer16Bus[k];
    if (a == t.flags_bus || a == t.mask_bus || (a >= t.base && a <= t.base + kTimer16LastOffset)) return true;
  }
  return false;
}

// The timers' interrupt sources (timers 3 and 4 only where the build numbers their vectors).
constexpr irq_sources::Source kSources[] = {
    irq_sources::kTim0A,    irq_sources::kTim0B, irq_sources::kTim0Ovf, irq_sources::kTim1Capt,
    irq_sources::kTim1A,    irq_sources::kTim1B, irq_sources::kTim1Ovf, irq_sources::kTim2A,
    irq_sources::kTim2B,    irq_sources::kTim2Ovf, irq_sources::kTim3Capt, irq_sources::kTim3A,
    irq_sources::kTim3B,    irq_sources::kTim3Ovf, irq_sources::kTim4Capt, irq_sources::kTim4A,
    irq_sources::kTim4B,    irq_sources::kTim4Ovf};

}  // namespace kelto_b::timers
