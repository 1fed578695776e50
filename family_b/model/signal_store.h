// The signal store of the family B chip model: every signal and memory of the design as a field of its
// width, grouped by hardware module (one base per module, in that module's folder), the signals the pass
// reads before a later step writes them side by side (late_inputs.h), the watched nets of the
// evaluation pass side by side (edge_history.h), and its edge-detection state. The model
// class derives from it; it stays a plain aggregate without virtuals.
#pragma once

#include "family_b/memories/signals.h"
#include "family_b/cpu/signals.h"
#include "family_b/io_bus/signals.h"
#include "family_b/system/signals.h"
#include "family_b/clock/signals.h"
#include "family_b/device_config/signals.h"
#include "family_b/interrupts/signals.h"
#include "family_b/ports/signals.h"
#include "family_b/timers/signals.h"
#include "family_b/timer2/signals.h"
#include "family_b/watchdog/signals.h"
#include "family_b/xosc_monitor/signals.h"
#include "family_b/usart/signals.h"
#include "family_b/spi/signals.h"
#include "family_b/twi/signals.h"
#include "family_b/adc/signals.h"
#include "family_b/touch/signals.h"
#include "family_b/nvm/signals.h"
#include "family_b/spm/signals.h"
#include "family_b/fuses/signals.h"
#include "family_b/programming/signals.h"
#include "family_b/debug_link/signals.h"
#include "family_b/test_mode/signals.h"
#include "family_b/jtag/signals.h"
#include "family_b/model/edge_history.h"
#include "family_b/model/late_inputs.h"

namespace kelto_b {

struct SignalStore : MemoriesSignals,
                     CpuSignals,
                     IoBusSignals,
                     SystemSignals,
                     ClockNetsSignals,
                     DeviceConfigSignals,
                     InterruptsSignals,
                     PortsSignals,
                     TimersSignals,
                     Timer2Signals,
                     WatchdogSignals,
                     XoscMonitorSignals,
                     UsartSignals,
                     SpiSignals,
                     TwiSignals,
                     AdcSignals,
                     TouchSignals,
                     NvmSignals,
                     SpmSignals,
                     FusesSignals,
                     ProgrammingSignals,
                     DebugLinkSignals,
                     TestModeSignals,
                     JtagSignals,
                     LateInputs,
                     WatchedNets,
                     EdgeHistory {
  // Power-up state, set once by the model constructor: every field 0 except the previous values of
  // the watched nets (1) and the build's power-up presets.
  void _ctor_var_reset();
  // Initial block, run once at the start of the first evaluation: erased flash and EEPROM, the
  // non-volatile cells, the page-buffer preset words, the NVM controller's start time and time-out
  // flags, and the registers and stamps that start from fixed values.
  void _initial__TOP__2();
};

}  // namespace kelto_b
