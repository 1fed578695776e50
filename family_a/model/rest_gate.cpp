// The rest gate: the peripherals a program leaves alone are left out of a pass as one group.
//
// A pass runs as the rest instance (eval_pass<kLogged, true>, eval_osc_pass<kDrop, true>), from which
// every call site of the group's modules is compiled out, when the store as the pass finds it has
// the whole group at rest:
// - each module's own state at rest (<module>_at_rest(): its idle markers set, its plain functions
//   at the fixpoint the last full pass left them in, its own clock enables off). Only the module's
//   functions and blocks write what these read, and a rest pass runs none of them;
// - nothing can wake one of them from outside within the pass (rest_inputs_hold()): no edge
//   pending on their clock and reset nets (each net's two kept copies agree; at a pass start the
//   net itself equals the last copy), the clock-enable latches of the clock gating shut (a latch
//   that is shut when the pass begins keeps its gated clock at 0 through the pass: it opens only
//   while the main clock is low, and then the clock is low), no access addressing their blocks,
//   the debug halt where the markers took it, no reset hold and no peripheral reset.
// Then every left-out call would have written what the store holds: the clocked blocks find no
// edge, and each combinational function is at its fixpoint on inputs that stand.
//
// After a rest pass the outside inputs are tested again. Where one moved in the pass (an access
// now addressing a timer, a latch opened, the halt), the next pass is a full one, whether the
// evaluation goes on or ends there as its change test says. No pass is added: the change test
// watches the nets and the users' events, not every combinational output, so an evaluation may end
// with outputs a pass behind, and a pass the full evaluation would not run changes the store (the
// checking mode saw an extra pass form a read word the full evaluation forms in its next
// evaluation). The rest pass itself is what the full pass would have done: each such input is
// formed in the pass after the group's call sites that read it (the bus request word in the I/O
// decode, the reset hold, the halt and the reset status after the group's combinational calls; the
// latches at the top of the pass, open only while the main clock is low, when the clocks they gate
// stay low): the full pass that follows reads them where the full evaluation's next pass would
// have. In an oscillator-edge pass the nets, the bus word and the reset status are the edge
// pass's own watched inputs (a change falls back to the full evaluation), so after such a rest
// pass only the halt and the reset hold are tested again (rest_holds_on_osc_edge). The checking mode (m_oscCheck: the full evaluation beside, byte compare) runs the rest
// path and is the proof; KeltoA2RestGate shows that it catches a wake condition left out.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

// The group's nets in the tested-net order: the waveform timer's with the capture timers', and the
// event system's.
constexpr unsigned kTimerNetFirst = net_base::clk_wave_timer;
constexpr unsigned kTimerNetEnd = net_base::clk_timcapt + 20;
constexpr unsigned kEventNetFirst = net_base::clk_event_sys;
constexpr unsigned kEventNetEnd = net_base::clk_adc;
static_assert(net_base::clk_timcapt == net_base::clk_wave_timer + 1 && kTimerNetEnd <= net_base::clk_usart &&
                  net_base::clk_adc == net_base::clk_event_sys + 9,
              "the rest group's nets");

}  // namespace

bool Vsim_top::rest_inputs_hold() const {
  // No edge pending on the group's clock nets or on the system reset its filters and catchers test.
  if ((rest_nets_diff<kTimerNetFirst, kTimerNetEnd>(clk_net_prev, clk_net_prev2) |
       rest_nets_diff<kEventNetFirst, kEventNetEnd>(clk_net_prev, clk_net_prev2) |
       static_cast<uint64_t>(clk_net_prev[net_base::rst_sys] ^ clk_net_prev2[net_base::rst_sys])) != 0)
    return false;
  // The clock gating's enable latches of the capture timers and the event system shut.
  static_assert(offsetof(ClockGatingSignals, clk_timcapt3_reg_en) == offsetof(ClockGatingSignals, clk_timcapt0_main_en) + 7,
                "the capture timers' latches lie together");
  uint64_t latches;
  std::memcpy(&latches, &clk_timcapt0_main_en, 8);
  if ((latches & 0x0101010101010101ull) != 0 || (clk_event_sys_en & 1u)) return false;
  // No access addressing one of the group's blocks (every slot of the bus word carries the same
  // address, io_decode.cpp).
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const bool wave_addressed = m_restWakeDrop != kRestDropWaveTimerAddressed && slot_addressed(s, blk::wave_timer);
  if (wave_addressed || slot_addressed(s, blk::timcapt0, 4) || slot_addressed(s, blk::event_sys)) return false;
  if (!analog_cmp_rest_inputs_hold()) return false;
  if (!ccl_rest_inputs_hold()) return false;
  if (!adc_rest_inputs_hold()) return false;
  if (!wdt_rest_inputs_hold()) return false;
  if (!twi_rest_inputs_hold()) return false;
  if (!spi_rest_inputs_hold()) return false;
  return rest_holds_on_osc_edge(*this);
}

// The debug halt as the bus sides' markers took it (bit 1 of the waveform timer's, bit 2 of the
// capture timers'; the watchdog's as its halted synchroniser took it; the SPI's as its main-clock
// block's bit took it); no reset hold; no peripheral reset (it asks for the waveform timer's clock).
// The serial ports, which have their own bit, test theirs apart (usart_rest_halt_holds).
bool rest_holds_on_osc_edge(const Vsim_top& m) {
  const unsigned halted = m.ocd_cpu_halted & 1u;
  return ((m.wave_timer_idle_mark >> 1) & 1u) == halted && ((m.timcapt_idle_mark >> 2) & 1u) == halted &&
         !(m.sys_reset_hold & 1u) && !(m.rst_status & 0x80u) &&
         m.wdt_rest_halt_holds() && m.spi_rest_halt_holds();
}

// What of the group's outside inputs (rest_inputs_hold) a rest pass of the oscillator-edge list may
// move without falling back: by the pass's write sets (scripts/family_a_osc_edge.py checks it) only
// the clock gating's enable latches of the group's clocks and the clock-request word the ADC's term
// is part of. Its nets, the bus word, the reset status and the wake vector are the edge pass's own
// watched inputs, and the halt and the reset hold are tested after each of its rest passes; the
// members' own fields are written by their entries alone, which a rest pass leaves out. So after an
// oscillator-edge evaluation that rested to its end (kRestOscEdge) the next one tests these alone.
bool Vsim_top::rest_osc_edge_inputs_hold() const {
  uint64_t latches;
  std::memcpy(&latches, &clk_timcapt0_main_en, 8);
  const unsigned shut = (clk_event_sys_en | clk_analog_cmp_en | clk_ccl_main_en | clk_port_mux_en) & 1u;
  return ((latches & 0x0101010101010101ull) | shut) == 0 && adc_rest_clk_req_holds();
}

bool Vsim_top::rest_after_osc_rest_pass() {
  const bool usart_rested = m_restUsart, rtc_rested = m_restRtc;
  m_restUsart = false;
  m_restRtc = false;
  if (!rest_holds_on_osc_edge(*this)) return false;
  if (!usart_rested)
    m_restUsart = usart_rest_after_pass(false);
  else
    m_restUsart = m_restWakeDrop == kRestDropUsartBitWake || usart_rest_halt_holds();
  m_restRtc = rtc_rested ? rtc_rest_halt_holds() : rtc_rest_after_pass(false);
  return true;
}

}  // namespace kelto_a
