// The family A chip model: the signal store, the blocks of its schedule and the export bodies of
// its debug-access port, on the model object shared by the chip models.
#pragma once
#include <verilated.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "chip_common/model_object.h"
#include "family_a/model/signal_store.h"

namespace kelto_a {

class Vsim_top;

// Symbol table of one model: its scope with the debug-access export bodies, and the
// debug-variable registry beside that scope.
using Vsim_top__Syms = chip::ModelSyms<Vsim_top>;

class Vsim_top final : public chip::ModelObject<Vsim_top>, public SignalStore {
 public:
  explicit Vsim_top(const char* name);
  // The first evaluation's convergence check stands at another line of this model's source.
  static constexpr int kDcConvergeLine = 97;

  // Evaluates until no watched signal changes, then runs the forced passes below.
  void eval() override;
  // Test knob, 0 in every deliverable: passes forced after every evaluation has settled, so that a
  // test can show that the state a program reaches does not depend on how many passes ran. A forced
  // pass after which a watched signal changed is counted, and the evaluation settles again.
  unsigned m_forcedPasses = 0;
  uint64_t m_forcedPassChanges = 0;

#include "chip_common/model_members.inc"

  // Blocks of the evaluation schedule (initial block, settle halves, clocked and combinational
  // blocks), declared by the schedule.
#include "family_a/model/schedule_members.inc"
#include "family_a/model/activity_members.inc"

  // Registers the evaluation pass carries itself, by hardware.
#include "family_a/model/pass_members.inc"

  // Functions of the modules' blocks and combinational network, by hardware.
#include "family_a/clock_gating/members.inc"
#include "family_a/clkctrl/members.inc"
#include "family_a/reset_bod/members.inc"
#include "family_a/sleepctrl/members.inc"
#include "family_a/model/main_clock_members.inc"

  // Helpers of the debug-access port.
#include "family_a/access/members.inc"

  // Functions of the CPU and the SRAM that the blocks of the schedule call.
#include "family_a/cpu/members.inc"
#include "family_a/memories/members.inc"
  // Functions of the ports' fast windows and the general-purpose registers.
#include "family_a/ports/members.inc"
#include "family_a/port_mux/members.inc"
  // Functions of the serial ports.
#include "family_a/usart/members.inc"
  // Functions of the serial peripheral interface.
#include "family_a/spi/members.inc"
  // Functions of the two-wire interface.
#include "family_a/twi/members.inc"
  // Functions of the data bus and the system configuration.
#include "family_a/dbus/members.inc"
#include "family_a/sys_cfg/members.inc"
#include "family_a/nvmctrl/members.inc"
  // Functions of the interrupt controller.
#include "family_a/irq/members.inc"
  // Functions of the on-chip debug run control and the debug port.
#include "family_a/ocd/members.inc"
#include "family_a/debug_port/members.inc"
  // Functions of the timers and the event system.
#include "family_a/wave_timer/members.inc"
#include "family_a/timcapt/members.inc"
#include "family_a/event_sys/members.inc"
  // Functions of the analog comparator and the custom logic.
#include "family_a/analog_cmp/members.inc"
#include "family_a/ccl/members.inc"
  // Functions of the ADC.
#include "family_a/adc/members.inc"
};

}  // namespace kelto_a
