// The signal store of the family A chip model: every register, wire, clock net, memory and working
// value of the chip as a plain field of fixed width, grouped by module (one base per module header).
// Values wider than 64 bits are arrays of 32-bit words, word 0 holding bits 31..0; the bits above a
// signal's width are always 0. The store has no virtual functions and no constructor of its own: the
// model's constructor calls _ctor_var_reset() once to apply the power-up state.
#pragma once
#include "family_a/store/sim_io.h"
#include "family_a/store/clock_nets.h"
#include "family_a/store/clock_gating.h"
#include "family_a/store/cpu.h"
#include "family_a/store/ocd.h"
#include "family_a/store/debug_port.h"
#include "family_a/store/memories.h"
#include "family_a/store/dbus.h"
#include "family_a/store/nvmctrl.h"
#include "family_a/store/sys_cfg.h"
#include "family_a/store/clkctrl.h"
#include "family_a/store/sleepctrl.h"
#include "family_a/store/reset_bod.h"
#include "family_a/store/irq.h"
#include "family_a/store/wdt.h"
#include "family_a/store/crc.h"
#include "family_a/store/rtc.h"
#include "family_a/store/ports.h"
#include "family_a/store/port_mux.h"
#include "family_a/store/usart.h"
#include "family_a/store/twi.h"
#include "family_a/store/spi.h"
#include "family_a/store/wave_timer.h"
#include "family_a/store/timcapt.h"
#include "family_a/store/ccl.h"
#include "family_a/store/event_sys.h"
#include "family_a/store/adc.h"
#include "family_a/store/analog_cmp.h"
#include "family_a/store/glue.h"

namespace kelto_a {

template <typename... Parts>
struct PartList {};

// The module parts of the store, in the order of its bases (kept equal by a check in signal_store.cpp).
using SignalStoreParts = PartList<SimIoSignals,
                                  ClockNetSignals,
                                  ClockGatingSignals,
                                  CpuSignals,
                                  OcdSignals,
                                  DebugPortSignals,
                                  MemorySignals,
                                  DbusSignals,
                                  NvmctrlSignals,
                                  SysCfgSignals,
                                  ClkctrlSignals,
                                  SleepctrlSignals,
                                  ResetBodSignals,
                                  IrqSignals,
                                  WdtSignals,
                                  CrcSignals,
                                  RtcSignals,
                                  PortSignals,
                                  PortMuxSignals,
                                  UsartSignals,
                                  TwiSignals,
                                  SpiSignals,
                                  WaveTimerSignals,
                                  TimcaptSignals,
                                  CclSignals,
                                  EventSysSignals,
                                  AdcSignals,
                                  AnalogCmpSignals,
                                  GlueSignals>;

struct SignalStore : SimIoSignals,
                     ClockNetSignals,
                     ClockGatingSignals,
                     CpuSignals,
                     OcdSignals,
                     DebugPortSignals,
                     MemorySignals,
                     DbusSignals,
                     NvmctrlSignals,
                     SysCfgSignals,
                     ClkctrlSignals,
                     SleepctrlSignals,
                     ResetBodSignals,
                     IrqSignals,
                     WdtSignals,
                     CrcSignals,
                     RtcSignals,
                     PortSignals,
                     PortMuxSignals,
                     UsartSignals,
                     TwiSignals,
                     SpiSignals,
                     WaveTimerSignals,
                     TimcaptSignals,
                     CclSignals,
                     EventSysSignals,
                     AdcSignals,
                     AnalogCmpSignals,
                     GlueSignals {
  // Power-up state: every member zero, the previous value of every tested clock net 1 (so that the
  // first evaluation pass sees no rising edge). Applied once, by the model's constructor.
  void _ctor_var_reset();
};

}  // namespace kelto_a
