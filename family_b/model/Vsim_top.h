// The family B chip model: the signal store, the blocks of its schedule and the export bodies of
// its debug-access port, on the model object shared by the chip models.
#pragma once
#include <verilated.h>

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "chip_common/model_object.h"
#include "family_b/model/signal_store.h"
#include "family_b/interrupts/irq_sources.h"  // the units at rest: their vectors
#include "family_b/adc/adc_bus.h"             // the units at rest: their addresses and sources
#include "family_b/timers/timer_decode.h"     // the timers at rest: their addresses and vectors
#include "family_b/spi/spi_bus.h"             // the units at rest: their addresses and sources
#include "family_b/twi/twi_bus.h"
#include "family_b/usart/usart_bus.h"

namespace kelto_b {

class Vsim_top;

// Symbol table of one model: its scope with the debug-access export bodies, and the
// debug-variable registry beside that scope.
using Vsim_top__Syms = chip::ModelSyms<Vsim_top>;

class Vsim_top final : public chip::ModelObject<Vsim_top>, public SignalStore {
 public:
  explicit Vsim_top(const char* name);

#include "chip_common/model_members.inc"

  // Blocks of the evaluation schedule (initial block, settle halves, clocked and combinational
  // blocks), declared by the schedule.
#include "family_b/model/schedule_members.inc"

  // Helpers of the debug-access port.
#include "family_b/access/members.inc"

  // Functions of the core, its I/O bus and its interrupt request vector.
#include "family_b/cpu/members.inc"
};

}  // namespace kelto_b
