// The signal store of the family A chip model: every register, wire, clock net, memory and working
// value of the chip as a plain field of fixed width, grouped by module (one base per module header).
// Values wider than 64 bits are arrays of 32-bit words, word 0 holding bits 31..0; the bits above a
// signal's width are always 0. The store has no virtual functions and no constructor of its own: the
// model's constructor calls _ctor_var_reset() once to apply the power-up state.
#pragma once
#include "family_a/model/sim_io.h"
#include "family_a/clock_gating/nets.h"
#include "family_a/clock_gating/signals.h"
#include "family_a/cpu/signals.h"
#include "family_a/ocd/signals.h"
#include "family_a/debug_port/signals.h"
#include "family_a/memories/signals.h"
#include "family_a/dbus/signals.h"
#include "family_a/nvmctrl/signals.h"
#include "family_a/sys_cfg/signals.h"
#include "family_a/clkctrl/signals.h"
#include "family_a/sleepctrl/signals.h"
#include "family_a/reset_bod/signals.h"
#include "family_a/irq/signals.h"
#include "family_a/wdt/signals.h"
#include "family_a/crc/signals.h"
#include "family_a/rtc/signals.h"
#include "family_a/ports/signals.h"
#include "family_a/port_mux/signals.h"
#include "family_a/usart/signals.h"
#include "family_a/twi/signals.h"
#include "family_a/spi/signals.h"
#include "family_a/wave_timer/signals.h"
#include "family_a/timcapt/signals.h"
#include "family_a/ccl/signals.h"
#include "family_a/event_sys/signals.h"
#include "family_a/adc/signals.h"
#include "family_a/analog_cmp/signals.h"
#include "family_a/glue/signals.h"

namespace kelto_a {

// The module parts of the store, held as its bases in this order.
template <typename... Parts>
struct PartList : Parts... {};

// Spare bytes that end the store: the oscillator-edge evaluation keeps and puts back the store in
// whole 16-byte pieces (schedule_osc.cpp checks the size), and a derived object's members may not
// sit in tail padding that those pieces copy. Never written; a change of the parts' sizes resizes
// them.
struct StoreTail {
  uint8_t store_tail_spare[8];
};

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
                                  AnalogInputs,
                                  AnalogCmpSignals,
                                  GlueSignals,
                                  StoreTail>;

struct SignalStore : SignalStoreParts {
  // Power-up state: every member zero, the previous value of every tested clock net 1 (so that the
  // first evaluation pass sees no rising edge). Applied once, by the model's constructor.
  void _ctor_var_reset();
};

}  // namespace kelto_a
