// Crystal-failure monitor, debug-monitor link and touch-controller truth tables (groups 35 to 38
// and 40 to 46).
#include "family_b/model/lookup_tables.h"
#include "family_b/model/lookup_tables_fill.h"

namespace kelto_b {
namespace {

using lut_fill::bit;
using lut_fill::field;
using lut_fill::fill;

// ----- Crystal-failure monitor (groups 35, 36) --------------------------------------------------
// States: 0 start-up wait, 1 window (four clocks), 3, 2 check, 4 restart, 5 failed; 6, 7 unused.
// Group 35 index: ack_edge (7), miss (6), hold (5:4), started (3), state (2:0).
constexpr unsigned xosc_next(unsigned i) {
  const bool ack_edge = bit(i, 7), miss = bit(i, 6), started = bit(i, 3);
  switch (field(i, 0, 3)) {
    case 0: return started ? 1 : 0;
    case 1: return field(i, 4, 2) == 3 ? 3 : 1;
    case 3: return 2;
    case 2: return miss ? 5 : 4;
    case 4: return 1;
    case 5: return ack_edge ? 0 : 5;
    default: return 0;
  }
}

// Group 36 index: miss (6), hold (5:4), state (3:1), rst (0). The monitor's reset gives hold 0,
// the synchroniser held in reset and no failure.
struct xosc_out {
  unsigned hold_count, reset_xosc_sync, xosc_fail;
};
constexpr xosc_out xosc_outputs(unsigned i) {
  if (bit(i, 0)) return {0, 1, 0};
  const unsigned s = field(i, 1, 3), hold = field(i, 4, 2);
  const bool miss = bit(i, 6);
  xosc_out o{};
  o.hold_count = s == 1 ? (hold + 1) & 3u : 0;
  o.reset_xosc_sync = (s == 0 || s == 4 || s == 6 || s == 7) ? 1 : 0;
  o.xosc_fail = (s == 5 || (s == 2 && miss)) ? 1 : 0;
  return o;
}

// ----- Debug-monitor link physical layer (groups 37, 38) ----------------------------------------
// Phase-clock enable: 1 when the low speed[1:0] bits of the divider are 0. Index: count (5:3),
// speed (2:0).
constexpr unsigned link_phase_clock(unsigned i) {
  const unsigned low = (1u << field(i, 0, 2)) - 1u;
  return (field(i, 3, 3) & low) == 0 ? 1 : 0;
}

// Frame state machine: 0 idle, 1..10 receive (start, eight data bits, stop), 16 load, 17..26
// transmit, 27 wait for the line to return high after a break; 11..15 and 28..31 unused.
// Index: rx_bit (10), sh0 (9), rx_tick (8), tx_req (7), start (6), state (5:1), tx_tick (0).
struct link_out {
  unsigned next, shift_enable, shift_load;
};
constexpr link_out link_frame(unsigned i) {
  const bool rx_bit = bit(i, 10), sh0 = bit(i, 9), rx_tick = bit(i, 8), tx_req = bit(i, 7),
             start = bit(i, 6), tx_tick = bit(i, 0);
  const unsigned s = field(i, 1, 5);
  const unsigned tick = tx_tick ? 1u : 0u;
  if (s == 0) return {tx_req ? 16u : start ? 1u : 0u, 0, 0};
  if (s <= 9) return {rx_tick ? s + 1 : s, tick, 0};
  if (s == 10) return {rx_tick ? 0u : 10u, tick, 0};
  if (s <= 15) return {0, tick, 0};
  if (s == 16) return {tx_tick ? 17u : 16u, 0, tick};
  if (s <= 25) return {tx_tick ? s + 1 : s, tick, 0};
  if (s == 26) {
    if (!tx_tick) return {26, 0, 0};
    if (!sh0) return {27, 1, 0};   // a break ended: wait for the line
    if (tx_req) return {17, 0, 1};  // back-to-back frame: reload at once
    return {0, 1, 0};
  }
  if (s == 27) return {rx_bit ? 0u : 27u, 0, 0};
  return {0, tick, 0};
}

// ----- Touch controller (groups 40 to 46) -------------------------------------------------------
// Window comparator. Index: above (4), below (3), mode (2:0). Mode 1 below the window, 2 above,
// 3 inside (limits included), 4 outside; 0, 5, 6, 7 never.
constexpr unsigned window_compare(unsigned i) {
  const bool above = bit(i, 4), below = bit(i, 3);
  switch (field(i, 0, 3)) {
    case 1: return below ? 1 : 0;
    case 2: return above ? 1 : 0;
    case 3: return (!below && !above) ? 1 : 0;
    case 4: return (below || above) ? 1 : 0;
    default: return 0;
  }
}

// Mode-register pre-decode. Index: ptc_reg_e2 bits 3:0.
constexpr unsigned ctsen_pre(unsigned i) { return bit(i, 3); }
constexpr unsigned pgactsim_pre(unsigned i) { return bit(i, 3) & bit(i, 2); }
constexpr unsigned pgactsmm_pre(unsigned i) { return (bit(i, 3) ^ 1u) | bit(i, 1); }
constexpr unsigned pgactspol_pre(unsigned i) { return bit(i, 3) & bit(i, 0); }

// Charge-transfer reload 2^(sel+3) - 2. Index: ccd_sel (2:1), reload (0).
constexpr unsigned ccd_reload(unsigned i) {
  const unsigned sel = field(i, 1, 2);
  return (bit(i, 0) && sel != 0) ? (1u << (sel + 3)) - 2u : 0;
}

// Accumulation reload 2^sel - 1, at most 63. Index: accu_sel (2:0).
constexpr unsigned accu_reload(unsigned i) {
  const unsigned v = (1u << i) - 1u;
  return v > 63 ? 63 : v;
}

// First-phase length of the analog front end. Index: sim (9), smm (8), delay (7:0).
constexpr unsigned first_phase(unsigned i) {
  const bool sim = bit(i, 9), smm = bit(i, 8);
  const unsigned d = field(i, 0, 8);
  if (sim && !smm) {
    if (d >= 6) return d;
    if (d >= 4) return 12 - d;
    return 9;
  }
  if (!sim && smm) return d >= 1 ? d : 5;
  return d >= 4 ? d : 8 - d;
}

// Converter sequencer: states 0..10 advance, 11 holds, 12..15 return to 0. Index: state.
constexpr unsigned converter_next(unsigned i) {
  if (i <= 10) return i + 1;
  return i == 11 ? 11 : 0;
}

// Converter clock tap: bit sel + 1 of the prescaler count. Index: count (7:2), sel (1:0).
constexpr unsigned converter_tap(unsigned i) { return bit(field(i, 2, 6), field(i, 0, 2) + 1); }

}  // namespace

constexpr lut8<256> __Vtable35_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__next_state = fill<std::uint8_t, 256>(xosc_next);

constexpr lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail = fill<std::uint8_t, 128>([](unsigned i) { return xosc_outputs(i).xosc_fail; });
constexpr lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__hold_count = fill<std::uint8_t, 128>([](unsigned i) { return xosc_outputs(i).hold_count; });
constexpr lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync = fill<std::uint8_t, 128>([](unsigned i) { return xosc_outputs(i).reset_xosc_sync; });

constexpr lut8<64> __Vtable37_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_clk = fill<std::uint8_t, 64>(link_phase_clock);

constexpr lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_next_state = fill<std::uint8_t, 2048>([](unsigned i) { return link_frame(i).next; });
constexpr lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_enable = fill<std::uint8_t, 2048>([](unsigned i) { return link_frame(i).shift_enable; });
constexpr lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_load = fill<std::uint8_t, 2048>([](unsigned i) { return link_frame(i).shift_load; });

constexpr lut8<32> __Vtable40_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__wcomp = fill<std::uint8_t, 32>(window_compare);

constexpr lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__ctsen_pre = fill<std::uint8_t, 16>(ctsen_pre);
constexpr lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsim_pre = fill<std::uint8_t, 16>(pgactsim_pre);
constexpr lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsmm_pre = fill<std::uint8_t, 16>(pgactsmm_pre);
constexpr lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactspol_pre = fill<std::uint8_t, 16>(pgactspol_pre);

constexpr lut8<8> __Vtable42_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__ccd_cnt_rl_val = fill<std::uint8_t, 8>(ccd_reload);
constexpr lut8<8> __Vtable43_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__accu_cnt_rl_val = fill<std::uint8_t, 8>(accu_reload);
constexpr lut8<1024> __Vtable44_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_afe__DOT__csd_phz_ca = fill<std::uint8_t, 1024>(first_phase);
constexpr lut8<16> __Vtable45_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_adc__DOT__state_nxt = fill<std::uint8_t, 16>(converter_next);
constexpr lut8<256> __Vtable46_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_presc__DOT__clk_adcps_pre = fill<std::uint8_t, 256>(converter_tap);

}  // namespace kelto_b
