// Real-time counter at rest (the rest gate, rest_gate.cpp; its own rest bit, m_restRtc): what makes
// every call site of the module write what the store already holds, and what can wake it from
// outside within one pass.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Bundle bit of the counter's source clock, which the main-clock side samples.
constexpr unsigned kVecSource = 5;

}  // namespace

// At rest: the counter and the periodic timer off on both sides of the transfer channels, no
// clock asked for, every channel idle (no load strobe, the main side synced), every event toggle
// taken through its stages and follower with no event pending, the sampled source clock's stages
// equal (no tick, no count copy), the halt synchronisers equal to their inputs, the request wires'
// marker set with no select line up, and the words the idle strobes give (transfer words all ones,
// the complement-coded selects at 15, the count's way back all ones). Then the counter-domain
// blocks find no edge (their gated clocks stand: rtc_rest_inputs_hold), and every main-clock and
// combinational statement writes what it holds.
bool Vsim_top::rtc_at_rest() const {
  unsigned x = rtc_enable | rtc_periodic_enable | rtc_en_rtcclk | rtc_pit_en_rtcclk | rtc_clk_req | rtc_pit_stopped;
  x |= rtc_count_xload | rtc_cmp_xload | rtc_period_xload | rtc_ctrl_xload | rtc_reg6_xload | rtc_periodic_xload;
  x |= (rtc_ctrl_synced & rtc_periodic_synced & rtc_count_synced & rtc_busy_misc & rtc_cmp_synced & rtc_period_synced &
        rtc_idle_mark & 1u) ^ 1u;
  x |= (rtc_overflow_toggle ^ rtc_overflow_meta) | (rtc_overflow_meta ^ rtc_overflow_sync) |
       (rtc_overflow_sync ^ rtc_overflow_ack_next) | (rtc_overflow_ack_next ^ rtc_overflow_ack);
  x |= (rtc_cmp_toggle ^ rtc_cmp_meta) | (rtc_cmp_meta ^ rtc_cmp_sync) | (rtc_cmp_sync ^ rtc_cmp_ack_next) |
       (rtc_cmp_ack_next ^ rtc_cmp_ack);
  x |= (rtc_periodic_toggle ^ rtc_periodic_meta) | (rtc_periodic_meta ^ rtc_periodic_sync) |
       (rtc_periodic_sync ^ rtc_periodic_ack_next) | (rtc_periodic_ack_next ^ rtc_periodic_ack);
  x |= rtc_ovf_evt | rtc_cmp_evt | rtc_pit_evt;
  x |= (rtc_clk_meta ^ rtc_clk_sync) | (rtc_clk_sync ^ rtc_clk_sync_q) | rtc_clk_tick | rtc_read_req | rtc_read_en;
  x |= (rtc_sync_a1 ^ rtc_sync_a2) | (rtc_sync_a2 ^ rtc_cnt_halt) | (rtc_sync_b1 ^ rtc_sync_b2) |
       (rtc_sync_b2 ^ rtc_sync_b_in);
  // A sleep copy that says asleep has set the stale-count flag.
  x |= rtc_sleep_q & (rtc_count_stale ^ 1u);
  x |= (rtc_count_xfer ^ 0xFFFFu) | (rtc_cmp_xfer ^ 0xFFFFu) | (rtc_period_xfer ^ 0xFFFFu) | (rtc_reg6_xfer ^ 0xFFu) |
       (rtc_count_back ^ 0xFFFFu);
  x |= (rtc_prescale_code ^ 15u) | (rtc_pit_period_code ^ 15u) | (rtc_gate ^ 1u) | rtc_pit_idle;
  if (x != 0) return false;
  // The select lines (rtc_sel_16bit .. rtc_sel_temp) lie together: two overlapping word loads.
  static_assert(offsetof(RtcSignals, rtc_sel_temp) - offsetof(RtcSignals, rtc_sel_16bit) == 14,
                "the select lines lie together");
  const uint8_t* const lines = reinterpret_cast<const uint8_t*>(static_cast<const RtcSignals*>(this)) +
                               offsetof(RtcSignals, rtc_sel_16bit);
  uint64_t a, b;
  std::memcpy(&a, lines, sizeof a);
  std::memcpy(&b, lines + 7, sizeof b);
  return (a | b) == 0;
}

// The debug halt as the counter's and the periodic timer's halt terms took it.
bool Vsim_top::rtc_rest_halt_holds() const {
  const unsigned halted = ocd_cpu_halted & 1u;
  return rtc_cnt_halt == (halted & (rtc_run_in_debug ^ 1u)) && rtc_sync_b_in == (halted & (rtc_periodic_run_in_debug ^ 1u));
}

// What can wake the counter from outside within one pass: an edge pending on its nets (the
// prescaler's clear, the register and channel clocks, the counter's and the periodic timer's
// clocks, the sampled source clock's net, the domain's reset), the domain's reset net about to
// follow reset bit 1 or the prescaler's clear about to follow it, a clock latch of the module
// open, the source clock moved from the sampled stages, an access of its slot, the system reset
// or the peripheral reset (reset bit 7), the reset hold, a sleep state its request wires or sleep
// copy did not take, the debug halt. The domain's reset and reset bit 1 are formed after the
// module's calls in the pass (the reset status word at its end), so a change shows first in the
// next pass, which then runs in full; the source clock's bundle bit moves in the pass after the
// main-clock side sampled it, and its net reaches only the halt synchronisers, which sit at their
// inputs at rest.
bool Vsim_top::rtc_rest_inputs_hold() const {
  const uint8_t* const a = clk_net_prev;
  const uint8_t* const p = clk_net_prev2;
  // clk_rtc (the prescaler's clear, the register and channel clocks, the two source-clock gates)
  // and the sampled source clock's net lie together; the system reset and the domain's reset lie
  // in one word further on. Both words are compared whole, masked to the tested nets.
  constexpr unsigned kRtc = net_base::clk_rtc, kRaw = net_base::clk_analog_cmp + net::clk_rtc_raw;
  static_assert(sizeof(ClockNetSignals::clk_rtc) == 5 && kRaw == kRtc + 5, "the counter's nets lie together");
  constexpr unsigned kRstRtc = net_base::rst_rtc, kRstSys = net_base::rst_sys;
  static_assert(rest_nets::kRtc.first == kRtc && rest_nets::kRtc.end == kRtc + 6 &&
                    rest_nets::kRtcReset.first == kRstRtc && rest_nets::kRtcReset.end == kRstRtc + 1 &&
                    rest_nets::kSysReset.first == kRstSys && rest_nets::kSysReset.end == kRstSys + 1,
                "the runs the group's one test compares are these");
  static_assert(kRstRtc > kRstSys && kRstRtc - kRstSys < 8 && kRstSys + 8 <= kClockNetCount,
                "the system reset and the domain's reset lie in one word");
  constexpr uint64_t kRstMask = uint64_t{0xFF} | uint64_t{0xFF} << 8 * (kRstRtc - kRstSys);
  uint64_t x, y, r, q;
  std::memcpy(&x, a + kRtc, 8), std::memcpy(&y, p + kRtc, 8);
  std::memcpy(&r, a + kRstSys, 8), std::memcpy(&q, p + kRstSys, 8);
  const uint64_t nets = ((x ^ y) & 0xFFFFFFFFFFFFull) | ((r ^ q) & kRstMask);
  const PeriphSlot s = periph_slot(bus_periph_word, blk::rtc);
  const bool addressed = m_restWakeDrop != kRestDropRtcAddressed && slot_addressed(s, blk::rtc);
  return (nets == 0) & !addressed & rtc_rest_state_inputs_hold();
}

// The same without the nets and the slot's access.
bool Vsim_top::rtc_rest_state_inputs_hold() const {
  // The domain's reset against reset bit 1 and the prescaler's clear, the resets, the sleep state
  // as its request wires and sleep copy took it: one word, no branch until the end.
  const unsigned domain = rst_rtc & 1u;
  const unsigned mode = sleepctrl_out_b, asleep = (bit(mode, 1) | bit(mode, 2));
  const unsigned held = (domain ^ bit(rst_status, 1)) | (clk_rtc[net::rtc_presc_clr] ^ domain) |
                        (sys_reset_hold & 1u) | (rst_sys & 1u) | bit(rst_status, 7) | (rtc_idle_sleep ^ mode) |
                        (rtc_sleep_q ^ asleep);
  return (held == 0) & rtc_rest_halt_holds() & rtc_rest_osc_edge_inputs_hold();
}

// The part of the outside test a rest pass of the oscillator-edge list may move (its writes; the
// osc-edge script checks it): the counter's four clock latches, and its source clock against the
// sampled stage (the source's bundle bit follows oscillator 2 on such edges).
bool Vsim_top::rtc_rest_osc_edge_inputs_hold() const {
  const unsigned latches = (clk_rtc_reg_en | clk_rtc_sync_en | clk_gen_b5_en_a | clk_gen_b5_en_b) & 1u;
  const unsigned source = rtc_clk_meta ^ (bit(clkctrl_clk_vec, kVecSource) & ((sys_reset_hold & 1u) ^ 1u));
  return (latches | source) == 0;
}

}  // namespace kelto_a
