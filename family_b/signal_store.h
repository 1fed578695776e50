// The signal store of the family B chip model: every signal and memory of the design as a field of its
// width, grouped by hardware module (one base per header under store/), and the edge-detection state of
// the evaluation pass. The model class derives from it; it stays a plain aggregate without virtuals.
#pragma once

#include "family_b/store/memories.h"
#include "family_b/store/cpu.h"
#include "family_b/store/io_bus.h"
#include "family_b/store/system.h"
#include "family_b/store/clock_nets.h"
#include "family_b/store/device_config.h"
#include "family_b/store/interrupts.h"
#include "family_b/store/ports.h"
#include "family_b/store/timers.h"
#include "family_b/store/timer2.h"
#include "family_b/store/watchdog.h"
#include "family_b/store/xosc_monitor.h"
#include "family_b/store/usart.h"
#include "family_b/store/spi.h"
#include "family_b/store/twi.h"
#include "family_b/store/adc.h"
#include "family_b/store/touch.h"
#include "family_b/store/nvm.h"
#include "family_b/store/spm.h"
#include "family_b/store/fuses.h"
#include "family_b/store/programming.h"
#include "family_b/store/debug_link.h"
#include "family_b/store/test_mode.h"
#include "family_b/store/jtag.h"
#include "family_b/store/edge_history.h"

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
