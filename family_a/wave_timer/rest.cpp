// The timers at rest (the rest gate, rest_gate.cpp; their own rest bit, m_restTimers): the waveform
// timer, the capture timers and the event system between them share one bit, and what can wake one
// of them from outside within a pass is tested here. Their own parts (wave_timer_at_rest,
// timcapt_at_rest, event_sys_at_rest) stand beside each module's functions.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

// Their nets in the tested-net order: the waveform timer's with the capture timers', and the event
// system's.
constexpr unsigned kTimerNetFirst = rest_nets::kTimers.first;
constexpr unsigned kTimerNetEnd = rest_nets::kTimers.end;
constexpr unsigned kEventNetFirst = rest_nets::kEvents.first;
constexpr unsigned kEventNetEnd = rest_nets::kEvents.end;
static_assert(kTimerNetFirst == net_base::clk_wave_timer && kTimerNetEnd == net_base::clk_timcapt + 20 &&
                  kEventNetFirst == net_base::clk_event_sys && kEventNetEnd == net_base::clk_adc &&
                  net_base::clk_timcapt == net_base::clk_wave_timer + 1 && kTimerNetEnd <= net_base::clk_usart &&
                  net_base::clk_adc == net_base::clk_event_sys + 9,
              "the timers' nets");

// The bytes of two copies of the nets [kFirst, kEnd) XORed and ORed as words, the last word
// overlapping the one before it (a run of at least eight nets): 0 when they agree.
template <unsigned kFirst, unsigned kEnd>
inline uint64_t nets_diff(const uint8_t* a, const uint8_t* b) {
  static_assert(kEnd - kFirst >= 8, "a run of at least a word");
  uint64_t diff = 0;
  const auto word = [&](unsigned i) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    diff |= x ^ y;
  };
  for (unsigned i = kFirst; i + 8 < kEnd; i += 8) word(i);
  word(kEnd - 8);
  return diff;
}

}  // namespace

static_assert(Vsim_top::kTimersBitKeptSeam == osc_seams::kTimersBitKept, "the timers' seam is the seam list's");

// The debug halt as the bus sides' markers took it (bit 1 of the waveform timer's, bit 2 of the
// capture timers'); no reset hold; no peripheral reset (it asks for the waveform timer's clock).
bool Vsim_top::timers_rest_halt_holds() const {
  const unsigned halted = ocd_cpu_halted & 1u;
  return (((wave_timer_idle_mark >> 1) ^ halted) & 1u) == 0 && (((timcapt_idle_mark >> 2) ^ halted) & 1u) == 0 &&
         !(sys_reset_hold & 1u) && !(rst_status & 0x80u);
}

// What can wake the timers from outside within one pass: an edge pending on their clock nets or on
// the system reset their filters and catchers test, a clock-enable latch of the capture timers or
// the event system open, an access addressing one of their blocks, the halt, the reset hold, the
// peripheral reset. At rest no channel of the event system has a generator, so the generators'
// lines (pins, the other peripherals) are read by none of their functions.
bool Vsim_top::timers_rest_inputs_hold() const {
  if ((nets_diff<kTimerNetFirst, kTimerNetEnd>(clk_net_prev, clk_net_prev2) |
       nets_diff<kEventNetFirst, kEventNetEnd>(clk_net_prev, clk_net_prev2) |
       static_cast<uint64_t>(clk_net_prev[net_base::rst_sys] ^ clk_net_prev2[net_base::rst_sys])) != 0)
    return false;
  // No access addressing one of their blocks (every slot of the bus word carries the same address,
  // io_decode.cpp).
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const bool wave_addressed = m_restWakeDrop != kRestDropWaveTimerAddressed && slot_addressed(s, blk::wave_timer);
  if (wave_addressed || slot_addressed(s, blk::timcapt0, 4) || slot_addressed(s, blk::event_sys)) return false;
  return timers_rest_osc_edge_inputs_hold() && timers_rest_halt_holds();
}

// The part of the outside test a rest pass of the oscillator-edge list may move (its writes; the
// osc-edge script checks it): the clock gating's enable latches of the capture timers and the event
// system.
bool Vsim_top::timers_rest_osc_edge_inputs_hold() const {
  static_assert(offsetof(ClockGatingSignals, clk_timcapt3_reg_en) == offsetof(ClockGatingSignals, clk_timcapt0_main_en) + 7,
                "the capture timers' latches lie together");
  uint64_t latches;
  std::memcpy(&latches, &clk_timcapt0_main_en, 8);
  return ((latches & 0x0101010101010101ull) | (clk_event_sys_en & 1u)) == 0;
}

}  // namespace kelto_a
