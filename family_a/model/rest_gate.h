// The rest gate's test after an oscillator-edge pass (rest_gate.cpp).
#pragma once
#include <cstdint>
#include <cstring>

#include "family_a/clock_gating/nets.h"

namespace kelto_a {

class Vsim_top;

// What an oscillator-edge pass may move of the group's outside inputs without falling back: the
// debug halt as the markers took it, the reset hold, the peripheral reset.
bool rest_holds_on_osc_edge(const Vsim_top& m);

// The nets the members with their own rest bits test for a pending edge, [first, end) in the
// tested-net order: their own tests and the group's one test after a rest pass
// (rest_all_hold_after_rest_pass) take them from here.
namespace rest_nets {
struct Run {
  unsigned first, end;
};
// The waveform timer's with the capture timers'.
inline constexpr Run kTimers{net_base::clk_wave_timer, net_base::clk_timcapt + 20};
// The event system's.
inline constexpr Run kEvents{net_base::clk_event_sys, net_base::clk_adc};
// The serial ports' twenty (register and main clocks, start-of-frame clock and clear, wake reset).
inline constexpr Run kUsart{net_base::clk_usart, net_base::clk_usart + 20};
// The counter's clk_rtc nets with the sampled source clock's net after them, and its domain's reset.
inline constexpr Run kRtc{net_base::clk_rtc, net_base::clk_rtc + 6};
inline constexpr Run kRtcReset{net_base::rst_rtc, net_base::rst_rtc + 1};
// The system reset the members' filters and catchers test.
inline constexpr Run kSysReset{net_base::rst_sys, net_base::rst_sys + 1};

// The nets the group's test (rest_inputs_hold) compares for a pending edge, as a byte mask over the
// tested-net order; with the members with their own bits (the runs above) for the one test after a
// rest pass in which they rested too.
struct RestNetMask {
  alignas(16) uint8_t b[(kClockNetCount + 15) / 16 * 16];
};
constexpr RestNetMask group_net_mask(bool with_own_bits) {
  RestNetMask m{};
  const auto range = [&m](unsigned first, unsigned end) {
    for (unsigned i = first; i < end; ++i) m.b[i] = 0xFF;
  };
  if (with_own_bits)
    for (const Run r : {kTimers, kEvents, kUsart, kRtc, kRtcReset, kSysReset}) range(r.first, r.end);
  range(net_base::rst_sys, net_base::rst_sys + 1);
  // the comparator's (analog_cmp_rest_inputs_hold)
  range(net_base::clk_analog_cmp + net::clk_analog_cmp_regs, net_base::clk_ccl + net::clk_analog_cmp_b + 1);
  // the custom logic's, the synchronisers' clear it shares with the ADC, the peripheral reset
  range(net_base::clk_ccl + net::clk_ccl_main, net_base::clk_ccl + net::ccl_clk_b2 + 1);
  range(net_base::clk_adc + net::adc0_sync_rst, net_base::clk_adc + net::adc0_sync_rst + 1);
  range(net_base::rst_n_periph, net_base::rst_n_periph + 1);
  // the ADC's
  range(net_base::clk_adc, net_base::clk_adc + net::clk_adc_fsm + 1);
  // the watchdog's domain reset
  range(net_base::clk_wdt + net::rst_wdt, net_base::clk_wdt + net::rst_wdt + 1);
  // the two-wire interface's, its synchroniser clocks, client reset, bit logic's and port
  // multiplexer's clocks
  range(net_base::clk_twi, net_base::clk_twi + sizeof(ClockNetSignals::clk_twi));
  range(net_base::clk_isynt_misc + 1, net_base::clk_isynt_misc + 3);
  range(net_base::clk_clkctrl + net::rst_periph_b8, net_base::clk_clkctrl + net::rst_periph_b8 + 1);
  range(net_base::clk_twi_sys, net_base::clk_twi_sys + 1);
  range(net_base::clk_port_mux, net_base::clk_port_mux + 1);
  return m;
}
inline constexpr RestNetMask kGroupNets = group_net_mask(false);
inline constexpr RestNetMask kAllNets = group_net_mask(true);
}  // namespace rest_nets

// The bytes of two copies of the tested nets XORed together, ORed over [kFirst, kEnd) (word loads
// the compiler unrolls): 0 when they agree.
template <unsigned kFirst, unsigned kEnd>
inline uint64_t rest_nets_diff(const uint8_t* a, const uint8_t* b) {
  uint64_t diff = 0;
  unsigned i = kFirst;
  for (; i + 8 <= kEnd; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    diff |= x ^ y;
  }
  for (; i < kEnd; ++i) diff |= static_cast<uint64_t>(a[i] ^ b[i]);
  return diff;
}

}  // namespace kelto_a
