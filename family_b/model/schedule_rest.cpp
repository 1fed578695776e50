// The rest gate of the evaluation pass: while the modules of the rest group (the serial ports, the
// SPI units, timers 0 to 4, the two-wire interfaces) stand with their clocks stopped, a pass without
// held edges runs the instance of the pass that leaves their steps out (how and why: activity.md
// beside this file, section 8). The watchdog and the crystal monitor form a second group with an
// instance flag of its own (monitorsAfterPass, at the end of this file).
//
// The group rests when, at the end of a pass:
// - every module of the group has its power-reduction bit set: its module clock is the constant that
//   the clock controller forms from that bit at the start of the next pass, so none of its edges come;
// - its enables are off (a port's receiver and transmitter, an SPI unit at rest, a timer's clock
//   select, timer 2's asynchronous mode, a two-wire interface's power-down set apart from its
//   registered copy) and no I/O access runs, no interrupt is acknowledged, the
//   reset is off;
// - the group's marked calls (the serial ports', the SPI units' and the 16-bit timers' nets) would
//   leave themselves out: their marks stand, their last run was quiet and the pins they compare are
//   as that run read them (timer 2's reads only fields that stand while its clocks do);
// - and the serial ports', SPI units', timers' and two-wire interfaces' fields stood over two rising
//   edges of the CPU clock and of the I/O clock, in passes that ran its steps: each step on those
//   shared clocks ran on its present inputs and found nothing to store.
// A pass leaves the group out only while the two-wire lines stand as the last full pass left them
// (a bus outside the model moves them between passes; the interfaces' pin rows run on their edges).
// The same test after a full pass wakes the group; after a pass that left its steps out, the test
// looks only at what such a pass can move (restTest). Within that pass the SPI units' nets still run
// when a pin they compare moved or a write starts (their marked call tests it); the serial ports' nets
// are left out (a run of a writer of what they read notes it, and the test after the pass wakes the
// group where they would move: restNote); the timers' steps on
// the I/O clock and their nets when a pin, the capture input or the run enable they read moved, or a
// write starts (restTimersStirred); the two-wire interfaces' line nets when the sleep start moved
// (restTwiStirred). A pass that left the
// steps out and ends with the group awake asks the change test for one full pass more; its clocked
// steps had no edge in that pass (their clocks were stopped, and the CPU and I/O clock steps read
// nothing the pass could move before them).
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "family_b/model/Vsim_top.h"
#include "family_b/timers/timer_rest.h"
#include "family_b/twi/twi_nets.h"
#include "family_b/usart/usart_rest.h"

namespace kelto_b {
namespace {

constexpr uint32_t power_bit(PowerReductionBit b) {
  return b.reg == PowerReductionBit::kNone ? uint32_t{1} << 31 : uint32_t{1} << (8u * b.reg + b.bit);
}

// A serial port's receiver and transmitter enables (control byte B).
constexpr unsigned kUsartEnables = 1u << usarts::kRxEn | 1u << usarts::kTxEn;

// The group's fields, side by side: the serial ports', the SPI units', the timers', timer 2's and the
// two-wire interfaces' parts of the store.
constexpr size_t kTimersAt = sizeof(UsartSignals) + sizeof(SpiSignals);
constexpr size_t kTimer2At = kTimersAt + sizeof(TimersSignals);
constexpr size_t kTwiAt = kTimer2At + sizeof(Timer2Signals);
constexpr size_t kRestFieldBytes = kTwiAt + sizeof(TwiSignals);

}  // namespace

// The power-reduction bits that keep the group stopped, without the one of module `dropped` (test
// seam). A module of the build without a bit can never stop: bit 31 is never set.
uint32_t Vsim_top::restPowerMask(int dropped) {
  constexpr PowerReductionMap pr = kConfig.power_reduction;
  constexpr unsigned kWithBit = kRestTwi1 + 1;  // the modules that a power-reduction bit stops
  const PowerReductionBit bits[kWithBit] = {pr.usart0, pr.usart1, pr.usart2, pr.spi0, pr.spi1, pr.tim0,
                                            pr.tim1,   pr.tim3,   pr.tim4,   pr.tim2, pr.twi0, pr.twi1};
  const bool present[kWithBit] = {kConfig.usart_ports > 0, kConfig.usart_ports > 1, kConfig.usart_ports > 2,
                                  kConfig.spi_ports > 0,   kConfig.spi_ports > 1,   true,
                                  true,                    kConfig.has_timer3,      kConfig.has_timer4,
                                  true,                    kConfig.twi_ports > 0,   kConfig.twi_ports > 1};
  uint32_t mask = 0;
  for (int m = 0; m < static_cast<int>(kWithBit); ++m)
    if (present[m] && m != dropped) mask |= power_bit(bits[m]);
  return mask;
}

// Whether anything keeps the group awake (or wakes it).
bool Vsim_top::restWakeTerms() const {
  uint32_t stopped = power_reduce0 | static_cast<uint32_t>(power_reduce1) << 8;
  if constexpr (kConfig.has_power_reduce2) stopped |= static_cast<uint32_t>(power_reduce2) << 16;
  if ((stopped & m_rest.power_mask) != m_rest.power_mask) return true;
  if ((watch_io_k1 | watch_io_k2 | irq_ack | sys_reset) & 1u) return true;
  // Enables off: a port with neither receiver nor transmitter on, an SPI unit at rest (disabled and
  // idle), a timer with no clock selected (it then reads neither the prescaler nor its pin's edges);
  // a dropped module's are not watched (test seam).
  const int dropped = m_rest.dropped;
  unsigned enabled = 0;
  for (unsigned k = 0; k < kConfig.usart_ports; ++k)
    if (static_cast<int>(kRestUsart0 + k) != dropped) enabled |= usart[k].ctrl_b & kUsartEnables;
  for (unsigned k = 0; k < kConfig.spi_ports; ++k)
    if (static_cast<int>(kRestSpi0 + k) != dropped) enabled |= ~spi[k].rest & 1u;
  if (dropped != static_cast<int>(kRestTimer0)) enabled |= tim0_clk_sel;
  if (dropped != static_cast<int>(kRestTimer1)) enabled |= tim16[kTimer1].clk_sel;
  if constexpr (kConfig.has_timer3)
    if (dropped != static_cast<int>(kRestTimer3)) enabled |= tim16[kTimer3].clk_sel;
  if constexpr (kConfig.has_timer4)
    if (dropped != static_cast<int>(kRestTimer4)) enabled |= tim16[kTimer4].clk_sel;
  // Timer 2 synchronous: its timer clock is then its interface clock, which the power-reduction bit
  // stops (asynchronous, another source runs it). Its call need not be quiet: a write in the
  // synchronous mode parks an update machine in its first state, and with every clock of the timer
  // stopped the call reads nothing but the timers' fields and the write strobe, which stand. A
  // two-wire interface with its module clock stopped works only on its lines (compared before each
  // pass) and its nets, which read its own fields.
  // Its clock nets are left out of a rest pass too: the low-frequency source's request, which its
  // oscillator clock net follows, keeps the group awake.
  if (dropped != static_cast<int>(kRestTimer2)) enabled |= tim2_async | osc_req_e;
  // The serial ports' resync line, up or rising at the next pass's nets (the power sequencer's next
  // state a deep sleep): a pass that leaves the group out leaves those nets out, so the group does not
  // rest while it is up or may rise. (A dropped serial port's line is not watched: test seam.)
  if (dropped < 0 || dropped > static_cast<int>(kRestUsart2)) enabled |= usart_resync | seq_deep_sleep;
  // A two-wire interface whose power-down set differs from its registered copy: its flag's set then
  // follows the I/O clock's idle request, which moves without a write.
  for (unsigned k = 0; k < kConfig.twi_ports; ++k)
    if (static_cast<int>(kRestTwi0 + k) != dropped)
      enabled |= (i2c[k].pd_int ^ (i2c[k].pd & i2c[k].i2int_set_pd)) & 1u;
  // The shared prescaler stands (a pass that leaves the group out leaves its step out): no clock
  // selected, no carry and its count as its last value, or held at its restart by a stored request.
  // Frozen, it keeps a carry or a count apart from its last value over any number of edges. With
  // timer 0, 1, 3 or 4 dropped (test seam) it is not watched.
  if (dropped < static_cast<int>(kRestTimer0) || dropped > static_cast<int>(kRestTimer4))
    enabled |= tim_any_clock | static_cast<unsigned>(tim_presc_carry != 0) |
               static_cast<unsigned>(tim_presc_prev != tim_presc_count && !tim_presc_rst_sync_req);
  if (enabled != 0) return true;
  bool usarts = !marksStand(m_marked.usart_nets, kUsartNetsMarks) || usart_nets_pins() != m_marked.usart_nets.inputs;
  bool spis = !marksStand(m_marked.spi_nets, kSpiNetsMarks) || spi_nets_pins() != m_marked.spi_nets.inputs;
  bool timers = !marksStand(m_marked.timer16_events, kTimer16EventsMarks) ||
                !marksStand(m_marked.timer16_count, kTimer16CountMarks);
  if (VL_UNLIKELY(dropped >= 0)) {
    if (dropped <= static_cast<int>(kRestUsart2))
      usarts = false;
    else if (dropped <= static_cast<int>(kRestSpi1))
      spis = false;
    else if (dropped <= static_cast<int>(kRestTimer4))
      timers = false;
  }
  return usarts || spis || timers;
}

// Whether the group's fields differ from their copy; the copy takes them.
bool Vsim_top::restFieldsMoved() {
  const auto* usarts = reinterpret_cast<const uint8_t*>(static_cast<const UsartSignals*>(this));
  const auto* spis = reinterpret_cast<const uint8_t*>(static_cast<const SpiSignals*>(this));
  const auto* timers = reinterpret_cast<const uint8_t*>(static_cast<const TimersSignals*>(this));
  const auto* timer2 = reinterpret_cast<const uint8_t*>(static_cast<const Timer2Signals*>(this));
  const auto* twis = reinterpret_cast<const uint8_t*>(static_cast<const TwiSignals*>(this));
  if (m_rest.fields.size() != kRestFieldBytes) m_rest.fields.assign(kRestFieldBytes, 0xFF);
  uint8_t* copy = m_rest.fields.data();
  if (VL_UNLIKELY(m_rest.dropped >= static_cast<int>(kRestTimer0) && m_rest.dropped <= static_cast<int>(kRestTimer4)))
    std::memcpy(copy + kTimersAt, timers, sizeof(TimersSignals));  // test seam: the timers never move
  if (VL_UNLIKELY(m_rest.dropped == static_cast<int>(kRestTimer2)))
    std::memcpy(copy + kTimer2At, timer2, sizeof(Timer2Signals));  // test seam: timer 2 never moves
  if (VL_UNLIKELY(m_rest.dropped == static_cast<int>(kRestTwi0) || m_rest.dropped == static_cast<int>(kRestTwi1))) {
    // Test seam: the dropped interface is taken as it stands, so it never moves.
    const I2c& t = i2c[m_rest.dropped - static_cast<int>(kRestTwi0)];
    std::memcpy(copy + kTwiAt + static_cast<size_t>(reinterpret_cast<const uint8_t*>(&t) - twis), &t, sizeof(I2c));
  }
  if (VL_UNLIKELY(m_rest.dropped >= 0 && m_rest.dropped <= static_cast<int>(kRestSpi1))) {
    // Test seam: the dropped module's unit is taken as it stands, so it never moves.
    const int m = m_rest.dropped;
    const uint8_t* unit = m < static_cast<int>(kRestSpi0)
                              ? reinterpret_cast<const uint8_t*>(&usart[m])
                              : reinterpret_cast<const uint8_t*>(&spi[m - static_cast<int>(kRestSpi0)]);
    const size_t at = m < static_cast<int>(kRestSpi0)
                          ? static_cast<size_t>(unit - usarts)
                          : sizeof(UsartSignals) + static_cast<size_t>(unit - spis);
    std::memcpy(copy + at, unit, m < static_cast<int>(kRestSpi0) ? sizeof(Usart) : sizeof(Spi));
  }
  const bool moved = std::memcmp(copy, usarts, sizeof(UsartSignals)) != 0 ||
                     std::memcmp(copy + sizeof(UsartSignals), spis, sizeof(SpiSignals)) != 0 ||
                     std::memcmp(copy + kTimersAt, timers, sizeof(TimersSignals)) != 0 ||
                     std::memcmp(copy + kTimer2At, timer2, sizeof(Timer2Signals)) != 0 ||
                     std::memcmp(copy + kTwiAt, twis, sizeof(TwiSignals)) != 0;
  if (moved) {
    std::memcpy(copy, usarts, sizeof(UsartSignals));
    std::memcpy(copy + sizeof(UsartSignals), spis, sizeof(SpiSignals));
    std::memcpy(copy + kTimersAt, timers, sizeof(TimersSignals));
    std::memcpy(copy + kTimer2At, timer2, sizeof(Timer2Signals));
    std::memcpy(copy + kTwiAt, twis, sizeof(TwiSignals));
  }
  return moved;
}

void Vsim_top::restTest(bool rest_pass) {
  RestGate& r = m_rest;
  if (rest_pass) {
    // Within a pass that left the group out, only these can move what it reads: the power-reduction
    // bits and the enables change on a write or the reset; the pins the SPI units' nets compare, and
    // a write they take, ran the nets within the pass (stirred); a step both instances run may store into a
    // unit (the serial ports' clock-pin flag rows), and advances the units' mark; the clock control may
    // request the low-frequency source, which timer 2's clock nets read in the next pass. A moved input of the
    // timers ran their steps and nets within the pass (stirred), a moved sleep start the two-wire
    // interfaces' line nets.
    // The serial ports' nets did not run: a run of a writer of what they read noted it (restNote),
    // and wakes the group where they would move in the next pass.
    const uint32_t moved = ((watch_io_k1 | watch_io_k2 | irq_ack | sys_reset | r.stirred | osc_req_e) & 1u) |
                           (m_mark[kMarkUsartUnits] ^ r.marks[0]) | (m_mark[kMarkSpiUnits] ^ r.marks[1]);
    if (VL_LIKELY((moved | r.noted) == 0)) return;
    r.noted = 0;
    if (moved == 0 && !restNotedWakes()) return;
    r.woke = true;
    r.resting = r.stirred = false;
    r.quiet.restart();
    return;
  }
  r.stirred = false;
  r.noted = 0;
  const bool woken = restWakeTerms();
  r.timer_inputs = restTimerInputs();
  r.twi_lines = restTwiLines();
  if (woken) {
    r.resting = false;
    r.quiet.restart(clk_cpu, clk_io);
    return;
  }
  if (restFieldsMoved()) {
    r.resting = false;
    r.quiet.restart();
  } else if (!r.resting) {
    r.resting = r.quiet.count(clk_cpu, clk_io);
  }
  r.quiet.take(clk_cpu, clk_io);
  r.marks[0] = m_mark[kMarkUsartUnits];
  r.marks[1] = m_mark[kMarkSpiUnits];
}

// ---- The watchdog and the crystal monitor -----------------------------------------------------------
//
// Neither has a power-reduction bit: both rest on their enables and their stopped clocks, on their own
// (kMonitorsRest, an instance flag beside the first group's): the first group rests whatever they do,
// and they rest whatever it does. Left out of a pass in which they rest: their steps on their own
// clocks, their steps on the CPU and main clocks (the control register, the time-out handshake, the
// reset path's arm, the enable request, the monitor's main side and status register) and their nets
// in the combinational blocks (the clock request, the time-out block, the reset request, the
// monitor's reset, enables and preset).
//
// They rest when, at the end of a pass that ran their steps:
// - no write of their control registers and no reset (their registers and every reset path move only
//   so; with the watchdog off an acknowledge or another write leaves them as they stand);
// - the watchdog is off: no interrupt or reset enable, no change window, its window count at 0 (its
//   steps then form constants whatever the core's cycle);
// - their clocks stand through the next pass (restMonitorsStopped: the watchdog's clock stopped and
//   its prescaler standing, the slow oscillator off, which the monitor's slow side runs on);
// - the fuses do not arm the crystal monitor, and what their steps read from other modules that
//   moves without a write (monitorsInputs: the NVM reset, the programming state, what forces the
//   watchdog on, the arming) stood;
// - and their fields stood over two rising edges of the CPU clock and of the main clock, in passes that
//   ran their steps: each step on those clocks ran on its present inputs and stored nothing new.
// After a pass that left them out only the first four are asked (nothing of theirs ran); a pass that
// ends with them woken asks the change test for one full pass more.

// Whether anything keeps the watchdog and the crystal monitor awake (or wakes them). A dropped one is
// not watched (test seam); with either dropped the slow oscillator is not asked (both run on it).
namespace {
constexpr unsigned kMonitorArmed = 1u << 4;  // monitorsInputs: the fuses arm the crystal monitor
}  // namespace

bool Vsim_top::monitorsWakeTerms() const {
  if ((monitorsWritten() | sys_reset) & 1u) return true;
  const bool watchdog = VL_LIKELY(m_rest.dropped != static_cast<int>(kRestWatchdog));
  if (watchdog && ((wdt_int_en | wdt_ctrl | wdt_ce_count) != 0)) return true;
  return !restMonitorsStopped();
}

// Whether the watchdog's and the crystal monitor's fields (their parts of the store and the nets they
// form elsewhere in it) differ from their copy; the copy takes them.
bool Vsim_top::monitorsFieldsMoved() {
  const auto* wdt = reinterpret_cast<const uint8_t*>(static_cast<const WatchdogSignals*>(this));
  const auto* xosc = reinterpret_cast<const uint8_t*>(static_cast<const XoscMonitorSignals*>(this));
  const uint8_t nets[] = {rst_chain_a,     rst_chain_b,     rst_chain_c,
                          rst_chain_d,     rst_chain_e,     presc_reset,
                          wdt_clr_b,       xosc_mon_preset, xosc_mon_reset,
                          xosc_mon_count_reset, ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync,
                          reset_flag_b3,   tim2_sync_clr};
  constexpr size_t kXoscAt = sizeof(WatchdogSignals), kNetsAt = kXoscAt + sizeof(XoscMonitorSignals);
  constexpr size_t kBytes = kNetsAt + sizeof nets;
  if (m_rest.monitors_fields.size() != kBytes) m_rest.monitors_fields.assign(kBytes, 0xFF);
  uint8_t* copy = m_rest.monitors_fields.data();
  const bool moved = std::memcmp(copy, wdt, sizeof(WatchdogSignals)) != 0 ||
                     std::memcmp(copy + kXoscAt, xosc, sizeof(XoscMonitorSignals)) != 0 ||
                     std::memcmp(copy + kNetsAt, nets, sizeof nets) != 0;
  if (moved) {
    std::memcpy(copy, wdt, sizeof(WatchdogSignals));
    std::memcpy(copy + kXoscAt, xosc, sizeof(XoscMonitorSignals));
    std::memcpy(copy + kNetsAt, nets, sizeof nets);
  }
  return moved;
}

// A pass that left them out ended with something that wakes them (monitorsAfterPass).
void Vsim_top::monitorsWokeInRestPass() {
  RestGate& r = m_rest;
  r.woke = true;
  r.monitors_resting = false;
  r.monitors_quiet.restart();
  r.monitors_inputs = monitorsInputs();
  r.wdt_count = wdt_presc_count;
}

// The test after a pass that ran their steps.
void Vsim_top::monitorsTest() {
  RestGate& r = m_rest;
  if (monitorsWakeTerms()) {
    r.monitors_resting = false;
    r.wdt_count = wdt_presc_count;
    r.monitors_quiet.restart(clk_cpu, clk_main);
    return;
  }
  const uint8_t in = monitorsInputs();
  const bool moved = in != r.monitors_inputs || (in & kMonitorArmed) != 0;
  r.monitors_inputs = in;
  r.wdt_count = wdt_presc_count;
  if (moved || monitorsFieldsMoved()) {
    r.monitors_resting = false;
    r.monitors_quiet.restart();
  } else if (!r.monitors_resting) {
    r.monitors_resting = r.monitors_quiet.count(clk_cpu, clk_main);
  }
  r.monitors_quiet.take(clk_cpu, clk_main);
}


// ---- Units at rest with their clocks running ---------------------------------------------------------
//
// The rest group needs every module's clock stopped. A unit that is off while its module clock runs
// (its power-reduction bit clear) still runs its steps on each edge of that clock, and each finds
// nothing to store. Such a unit rests on its own (a bit of m_units.resting, tested in its steps' guards
// in the passes without held edges; a held edge, such as a reset, runs them all) when, at the end of a
// pass that ran its steps:
// - it is off (unitWakeTerms): a serial port with neither receiver nor transmitter nor start-frame
//   detection on, at rest as its call site tests it (nothing under way, its samplers on the line, no
//   access of its registers, no acknowledge of its vectors, no reset, no resync line); a two-wire
//   interface disabled and at rest as its module edge and rows find it (twi_unit_at_rest); an SPI unit
//   at rest as its clock side found it (`rest`: disabled, idle, every step of its clock returns at
//   once) and that its next edge would not wake (spi_rest_woken);
//   the timers stopped, each of their steps at rest and their nets standing (timersUnitAwake); the
//   ADC with neither enable nor auto-trigger, no access of its registers, no acknowledge of its
//   vector, no reset and its step's copy of the sleep start as it stands (adcUnitAwake);
// - what its steps read from outside it stood (unitInputs: the port's line and clock pins, its clock
//   pin's direction bit, the resync line; the interface's lines and the sleep start; the SPI unit's
//   clock pin as its nets leave it, and the I/O reset; the ADC's sleep start);
// - and its fields stood over two rising edges of the CPU clock and of its own clock, in passes that
//   ran its steps: each step on those clocks ran on its present inputs and stored nothing new.
// While it rests its fields stand (its steps are its only writers, but for its nets and the pads,
// whose outputs follow what unitInputs compares), so after each pass only what may move from outside
// is asked (unitStirred): an access of its registers, an acknowledge of its vectors, the reset, its
// inputs. The access and the acknowledge its steps take are those of the last pass, which woke it. A
// pass that left it out and ends with it woken asks the change test for one full pass more.
uint64_t Vsim_top::unitInputs(unsigned unit) const {
  // The NVM controller's inputs are wider than a word: nvmInputs, kept beside the units.
  if (unit == kUnitNvm) return 0;
  // The timers: their pins, capture input and run enable (restTimerInputs), the monitor's enable that
  // keeps the run enable at 1, and the inputs of timer 2's asynchronous permit.
  if (unit == kUnitAdc) return adcOutside();
  if (unit == kUnitTimers)
    return uint64_t{restTimerInputs()} | uint64_t{moncom_off & 1u} << 8 |
           uint64_t{(osc_sel_a | osc_sel_d | sertest_req_e) & 1u} << 9;
  if (unit >= kUnitSpi0) return uint64_t{spiOutside()} & kUnitTables.outside[1u << unit] >> kUnitsSpiAt;
  if (unit >= kUnitTwi0) return uint64_t{restTwiLines()} & kUnitTables.outside[1u << unit] >> kUnitsTwiLinesAt;
  const unsigned k = unit - kUnitUsart0;
  const Usart& u = usart[k];
  // Direction of the port's clock pin: D4 for port 0, B5 for port 1, A2 or B for port 2.
  const unsigned dir = k == 0   ? port[kPortD].dir >> 4
                       : k == 1 ? port[kPortB].dir >> 5
                                : port[kConfig.has_port_a ? kPortA : kPortB].dir >> kConfig.usart2_clock_pin;
  return uint64_t{u.rx_pin_in} | uint64_t{u.clkpin_in} << 8 | uint64_t{dir & 1u} << 16 |
         uint64_t{usart_resync} << 24;
}

bool Vsim_top::unitWakeTerms(unsigned unit) const {
  if (VL_UNLIKELY(static_cast<int>(unit) == m_units.dropped)) return false;
  if (unit == kUnitTimers) return timersUnitAwake();
  if (unit == kUnitAdc) return adcUnitAwake();
  if (unit == kUnitNvm) return nvmUnitAwake();
  if (unit >= kUnitSpi0) {
    const Spi& s = spi[unit - kUnitSpi0];
    return !s.rest || spi_rest_woken(s, unit - kUnitSpi0);
  }
  if (unit >= kUnitTwi0) return !twi_unit_at_rest(*this, unit - kUnitTwi0);
  const unsigned k = unit - kUnitUsart0;
  const Usart& u = usart[k];
  if (usartOn(u)) return true;
  return !usarts::usart_at_rest(*this, u, k);
}

bool Vsim_top::unitStirred(unsigned unit) const {
  if (VL_UNLIKELY(static_cast<int>(unit) == m_units.dropped)) return false;
  // An access of its registers, an acknowledge of its vectors (kUnitTables, as the inline case asks).
  const unsigned b = 1u << unit;
  const bool access = ((watch_io_k1 | watch_io_k2) & 1u) != 0 && (kUnitTables.address[io_addr & 0xFFu] & b) != 0;
  const bool ack = (irq_ack & 1u) != 0 && (kUnitTables.vector[irq_ack_vector & 63u] & b) != 0;
  const bool stirred = unit == kUnitTimers && m_rest.timers_stirred;
  return access || ack || stirred || (sys_reset & 1u) != 0 || unitInputs(unit) != m_units.unit[unit].inputs ||
         (unit == kUnitNvm && nvmInputsMoved());
}

// Timers 0 to 4, their prescaler and timer 2 with their clocks running: whether anything keeps them
// awake. They rest only while each of their steps, run now, would store nothing (the rest tests its
// call site makes, which ask for no write, acknowledge or reset in this pass), their nets would leave
// themselves out (the marks of their marked calls stand, their last runs were quiet), and nothing of
// theirs moves on its own:
// - no clock selected and timer 2 synchronous (a timer with no clock forms no tick, so it reads
//   neither the prescaler nor its pin's edges);
// - the shared prescaler stands (no carry and its count as its last value, or held at its restart
//   by a stored request), as timer 2's does (its domain's rest test);
// - the run enable stands at 1 with the debug monitor off (otherwise it follows the core's cycle).
// What moves them then comes from outside: an access of their registers, an acknowledge of their
// vectors, the reset, and the inputs (unitInputs) that a pass leaving them out compares itself.
bool Vsim_top::timersUnitAwake() const {
  unsigned on = tim0_clk_sel | tim16[kTimer1].clk_sel | tim2_clk_sel | tim2_async | tim_any_clock;
  if constexpr (kConfig.has_timer3) on |= tim16[kTimer3].clk_sel;
  if constexpr (kConfig.has_timer4) on |= tim16[kTimer4].clk_sel;
  on |= static_cast<unsigned>(tim_presc_carry != 0) |
        static_cast<unsigned>(tim_presc_prev != tim_presc_count && !tim_presc_rst_sync_req);
  on |= ~(moncom_off & tim_run_en) & 1u;
  if ((on & 0xFFu) != 0) return true;
  bool rest = timers::timer0_at_rest(*this) && timers::timer16_at_rest(*this, tim16[kTimer1], kTimer1) &&
              timers::timer16_filter_at_rest(*this, tim16[kTimer1], kTimer1) &&
              timers::timer16_filter_at_rest(*this, tim16[kTimer3], kTimer3) &&
              timers::timer16_filter_at_rest(*this, tim16[kTimer4], kTimer4);
  if constexpr (kConfig.has_timer3) rest = rest && timers::timer16_at_rest(*this, tim16[kTimer3], kTimer3);
  if constexpr (kConfig.has_timer4) rest = rest && timers::timer16_at_rest(*this, tim16[kTimer4], kTimer4);
  rest = rest && timers::timer2_interface_at_rest(*this) && timers::timer2_flags_at_rest(*this) &&
         timers::timer2_domain_at_rest(*this);
  if (!rest) return true;
  return !marksStand(m_marked.timer16_events, kTimer16EventsMarks) ||
         !marksStand(m_marked.timer16_count, kTimer16CountMarks) ||
         !marksStand(m_marked.timer_flag_summary, kTimerFlagSummaryMarks) || !m_marked.tim2_events.quiet ||
         !marksStand(m_marked.tim2_events, kTim2EventsMarks);
}

bool Vsim_top::unitFieldsMoved(unsigned unit) {
  if (unit == kUnitNvm) {
    // The controller's and the self-programming interface's parts of the store, without the EEPROM
    // access timer's count (its step runs on every edge of the NVM clock, resting or not, and nothing
    // reads it) and the read word's nets, which follow the program counter (no step of the unit writes
    // or reads them), and what the controller's steps store elsewhere.
    const auto* nvm = reinterpret_cast<const uint8_t*>(static_cast<const NvmSignals*>(this));
    const auto* spm = reinterpret_cast<const uint8_t*>(static_cast<const SpmSignals*>(this));
    const auto at = [](const auto& field) { return reinterpret_cast<const uint8_t*>(&field); };
    const auto past = [](const auto& field) { return reinterpret_cast<const uint8_t*>(&field) + sizeof field; };
    const auto span = [](const uint8_t* from, const uint8_t* to) { return UnitPart{from, static_cast<size_t>(to - from)}; };
    static_assert(offsetof(NvmSignals, flash_word_lo) == offsetof(NvmSignals, flash_word_hi) + 1 &&
                      offsetof(NvmSignals, flash_word_lo) < offsetof(NvmSignals, nvm_rdata_word) &&
                      offsetof(NvmSignals, nvm_rdata_word) < offsetof(NvmSignals, nvm_read_word) &&
                      offsetof(NvmSignals, nvm_read_word) < offsetof(NvmSignals, nvm_step_count),
                  "the parts of the controller's fields in the store's order");
    const uint8_t nets[] = {aux_count11_reset, devcfg_idx2, fast_div_enable, nvm_cpu_hold,
                            static_cast<uint8_t>(nvm_wait_count), static_cast<uint8_t>(nvm_wait_count >> 8),
                            static_cast<uint8_t>(lock_code_snap), static_cast<uint8_t>(lock_code_snap >> 8),
                            nvm_strobe0, nvm_strobe1, nvm_strobe2, nvm_strobe3, nvm_strobe4, nvm_strobe5,
                            prog_if_active_d1, prog_if_active_d2, sertest_byte};
    static_assert(sizeof nvm_step_count + sizeof nvm_step_nz == 3, "the access timer's count and flag lie side by side");
    return unitBytesMoved(unit, {span(nvm, at(flash_word_hi)), span(past(flash_word_lo), at(nvm_rdata_word)),
                                 span(past(nvm_rdata_word), at(nvm_read_word)),
                                 span(past(nvm_read_word), at(nvm_step_count)),
                                 span(past(nvm_step_nz), nvm + sizeof(NvmSignals)), span(spm, at(spm_sel_b1)),
                                 span(past(spm_sel_b1), spm + sizeof(SpmSignals)), {nets, sizeof nets}});
  }
  // The ADC's interface and converter with the comparator's register beside them: one copy (a moving
  // comparator keeps the ADC awake).
  if (unit == kUnitAdc) return unitBytesMoved(unit, {{static_cast<const AdcSignals*>(this), sizeof(AdcSignals)}});
  // Timers 0, 1, 3 and 4 with their prescaler, then timer 2: one copy.
  if (unit == kUnitTimers)
    return unitBytesMoved(unit, {{static_cast<const TimersSignals*>(this), sizeof(TimersSignals)},
                                 {static_cast<const Timer2Signals*>(this), sizeof(Timer2Signals)}});
  if (unit >= kUnitSpi0) return unitBytesMoved(unit, {{&spi[unit - kUnitSpi0], sizeof(Spi)}});
  if (unit >= kUnitTwi0) return unitBytesMoved(unit, {{&i2c[unit - kUnitTwi0], sizeof(I2c)}});
  return unitBytesMoved(unit, {{&usart[unit - kUnitUsart0], sizeof(Usart)}});
}

// The unit's parts against its copy (the parts one after the other): false when every byte stands;
// otherwise the copy takes the parts from the first that moved on, and true.
bool Vsim_top::unitBytesMoved(unsigned unit, std::initializer_list<UnitPart> parts) {
  std::vector<uint8_t>& copy = m_units.unit[unit].fields;
  size_t size = 0;
  for (const UnitPart& p : parts) size += p.size;
  if (copy.size() != size) copy.assign(size, 0xFF);
  size_t at = 0;
  for (auto p = parts.begin(); p != parts.end(); at += p->size, ++p) {
    if (std::memcmp(copy.data() + at, p->bytes, p->size) == 0) continue;
    for (; p != parts.end(); at += p->size, ++p) std::memcpy(copy.data() + at, p->bytes, p->size);
    return true;
  }
  return false;
}

void Vsim_top::unitsTest() {
  UnitsRest& r = m_units;
  for (unsigned n = 0; n < kRestUnits; ++n)
    if ((kBuildUnits & 1u << n) != 0) unitTest(n);
  r.outside = unitsOutside();
  r.on = 0;
}

// One unit's test after a pass (`m_units.pass`: the units whose steps the pass left out).
void Vsim_top::unitTest(unsigned n) {
  UnitsRest& r = m_units;
  const unsigned b = 1u << n;
  UnitRest& u = r.unit[n];
  const uint8_t clk = unitClock(n);
  if ((r.resting & b) != 0) {
    if ((r.pass & b) != 0) {
      if (VL_LIKELY(!unitStirred(n))) return;
      wakeUnit(n);
      return;
    }
    // Its steps ran (a held edge, or the checking mode's full pass): asked as an awake unit's.
    r.resting = static_cast<uint16_t>(r.resting & ~b);
  }
  // A unit the inline case found on since the last full test counts its edges from here.
  if ((r.on & b) != 0 || unitWakeTerms(n)) {
    u.quiet.restart(clk_cpu, clk);
    return;
  }
  const uint64_t in = unitInputs(n);
  bool moved = in != u.inputs;
  u.inputs = in;
  if (n == kUnitNvm) {
    moved = moved || nvmInputsMoved();
    r.nvm_inputs = nvmInputs();
    r.nvm_writers = 0;
  }
  // A pass that leaves the timers out compares their inputs with these (restTimersStirred).
  if (n == kUnitTimers) m_rest.timer_inputs = restTimerInputs();
  if (unitFieldsMoved(n) || moved)
    u.quiet.restart();
  else if (u.quiet.count(clk_cpu, clk))
    r.resting = static_cast<uint16_t>(r.resting | b);
  u.quiet.take(clk_cpu, clk);
}

// After a pass that left the rest group out and ran the ADC's steps (it was awake, and off): the ADC
// counts toward its rest as after a full pass, so it comes to rest while the group rests too.
void Vsim_top::adcUnitTestAfterRestPass() {
  UnitsRest& r = m_units;
  unitTest(kUnitAdc);
  r.outside = (r.outside & ~kUnitTables.outside[kAdcUnits]) | uint64_t{adcOutside()} << kUnitsAdcAt;
  r.on = static_cast<uint16_t>(r.on & ~kAdcUnits);
}

// After a pass that left the rest group out and ran the NVM controller's steps (it was awake, or woke
// within the pass): it counts toward its rest as after a full pass, so it comes to rest while the group
// rests too.
void Vsim_top::nvmUnitTestAfterRestPass() {
  unitTest(kUnitNvm);
  m_units.on = static_cast<uint16_t>(m_units.on & ~kNvmUnits);
}

// A two-wire interface's lines moved between passes while it rested (unitsBeforePass): it is woken,
// and its steps run in the pass (the test seam's dropped unit stays at rest).
void Vsim_top::wakeTwiUnitsOnLines() {
  UnitsRest& r = m_units;
  for (unsigned n = kUnitTwi0; n <= kUnitTwi1; ++n) {
    const unsigned b = 1u << n;
    if ((r.resting & b) == 0 || static_cast<int>(n) == r.dropped) continue;
    r.resting = static_cast<uint16_t>(r.resting & ~b);
    r.unit[n].quiet.restart(clk_cpu, unitClock(n));
  }
}

}  // namespace kelto_b

namespace kelto_b {

// ---- The NVM controller at rest with its clock running ------------------------------------------------
//
// The NVM clock runs whenever the chip does, and the controller's clocked steps (its register block and
// state block, the self-programming interface's registers, the request flags, the operation timer, the
// latch bank) run on each of its edges and, with no operation under way, store nothing new; so do the
// decodes of its fields on the rising edge (the option registers, the lock code decode, the
// self-programming busy flag), which read the controller's registers, host-written fields and the
// all-boot flag (compared with the inputs below). The controller rests as a unit (kUnitNvm; nvm_awake
// in its steps' guards) when, at the end of a pass that ran its steps:
// - nothing is under way and nothing starts (nvmUnitAwake): no reset, the state block quiet, no
//   operation busy, no EEPROM strobe, master write enable or access request, no self-programming
//   command armed or instruction taken, the time-out state as its next value, no configuration load
//   or erase read-back, and no access of its registers;
// - what its steps read from outside it stood (nvmInputs: the command glue's, the operation
//   sequencer's, the self-programming nets', the lock groups' and the boot-section decode's outputs,
//   the EEPROM control's write terms, the start-up nets, the reset nets, the power sequencer's step,
//   the all-boot flag; the outputs of the marked calls and memos among them compared at the rising
//   edge only after one of their runs, nvmInputsMovedAtRise);
// - and its fields stood over two rising edges of the CPU clock and of the NVM clock.
// Every input of the list is formed after its readers in the pass (or on a held edge, which runs the
// full pass), so the test after a pass sees a moved input before the next edge's steps would read it.
// The remaining inputs are read only where the terms above exclude them: the bus (an access of its
// registers), the core's time-out tick (no master write enable, its count at 0, the time-out state as
// its next value), the core's registers (the state block quiet), the flash and the device's sizes (no
// configuration load or erase read-back, no unlock check). The EEPROM access timer's free-running count
// stays out of the unit: its step runs on every edge, and nothing reads it.
bool Vsim_top::nvmUnitAwake() const {
  if (((nvm_reset | sys_reset | nvm_busy | ~nvm_idle | eeprom_access_req | eeprom_rd_start | eeprom_wr_start |
        eeprom_ctrl_b2 | spm_exec | spm_cmd_valid | spm_op_req | nvm_verify_run | nvm_verify_clear | nvm_cfg_load |
        nvm_tmo_qual | spm_ctrl_b0 | spm_ctrl_b1 | spm_ctrl_b2 | spm_ctrl_b3 | spm_ctrl_b4 | spm_ctrl_b5) &
       1u) != 0)
    return true;
  if ((eeprom_ctrl_b01 | ee_ctrl_stage | eeprom_wen_count | spm_fsm_state) != 0 ||
      spm_tmo_state != io__DOT__iflshifrww__DOT__ntstate)
    return true;
  if (((watch_io_k1 | watch_io_k2) & 1u) != 0 && (kUnitTables.address[io_addr & 0xFFu] & kNvmUnits) != 0) return true;
  return !nvm_state_regs_quiet();
}

Vsim_top::NvmUnitInputs Vsim_top::nvmInputs() const {
  NvmUnitInputs in;
#define KELTO_NVM_INPUT_TAKE(f) in.f = f;
  KELTO_NVM_UNIT_INPUTS(KELTO_NVM_INPUT_TAKE)
#undef KELTO_NVM_INPUT_TAKE
  return in;
}

}  // namespace kelto_b
