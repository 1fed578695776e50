// Constant lookup tables of the family A chip model: small next-state, decode and priority functions
// of the RTL that the blocks evaluate by one indexed read instead of by gates.
//
// Each table is indexed by an index that the owning block packs from a few signals (fields listed
// from bit 0 up below, each masked to its width), so every index lies within its table. Entries are
// bytes except the NVM controller's 16-bit check values. Tables with one rule and several instances
// exist once per instance with equal contents. Tables that the build changes are selected with
// KELTO_A_BUILD (2: kelto_a2, 1: kelto_a1).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#ifndef KELTO_A_BUILD
#error "KELTO_A_BUILD must be defined (2: kelto_a2, 1: kelto_a1)"
#elif KELTO_A_BUILD != 1 && KELTO_A_BUILD != 2
#error "KELTO_A_BUILD must be 2 (kelto_a2) or 1 (kelto_a1)"
#endif

namespace kelto_a {

namespace lut_rules {

// Fills N entries from a rule of the index.
template <typename T, std::size_t N, typename Rule>
constexpr std::array<T, N> make_table(Rule rule) {
  std::array<T, N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = static_cast<T>(rule(static_cast<unsigned>(i)));
  return t;
}

// Data-bus priority decoder. Index: b0 pending (hold the grant), b3:1 current grant, b6:4 requests.
// While pending the grant stays whatever it holds; otherwise the lowest-numbered request wins,
// one-hot, and no request grants nothing.
constexpr unsigned pridec_next(unsigned i) {
  if (i & 1u) return (i >> 1) & 7u;
  const unsigned req = (i >> 4) & 7u;
  return req & (0u - req);  // lowest set bit
}

// Clock prescaler: 4-bit prescaler code to the 5-bit counter value of its division.
inline constexpr std::array<uint8_t, 16> presc_counter_value = {0, 1, 3, 7, 15, 31, 31, 31,
                                                                 2, 4, 5, 11, 23, 31, 31, 31};
// Index: b3:0 the pending code (start value), b7:4 the active code (reload value).
constexpr unsigned presc_start(unsigned i) { return presc_counter_value[i & 15u]; }
constexpr unsigned presc_reload(unsigned i) { return presc_counter_value[(i >> 4) & 15u]; }

// Sleep controller. Index: b2:0 state, b3 ready, b4 wake, b5 request mode 0, b6 request mode 2,
// b7 request mode 1. 0 -> 1 (running); 1 enters 2/4/3 on a mode 0/2/1 request; the sleep states
// 2, 3, 4 leave for 5 on wake; 5 -> 6 -> 7; 7 returns to 1 once ready.
constexpr unsigned sleep_next_state(unsigned i) {
  const unsigned state = i & 7u;
  switch (state) {
    case 0: return 1;
    case 1:
      if (i & 0x20u) return 2;
      if (i & 0x40u) return 4;
      if (i & 0x80u) return 3;
      return 1;
    case 2: case 3: case 4: return (i & 0x10u) ? 5 : state;
    case 5: return 6;
    case 6: return 7;
    default: return (i & 0x08u) ? 1 : 7;
  }
}
// The CPU waits in every state but reset (0) and running (1).
constexpr unsigned sleep_cpuwait(unsigned i) { return (i & 7u) >= 2 ? 1 : 0; }

// Capture-input noise filter. Index: b2:0 state, b3 synchronised input, b4 filter enable, b5 fall,
// b6 rise (the edge flags follow from the other bits and do not change the next state).
// 0 is the settled low level and 6 the settled high level. A high input climbs 0 -> 1 -> 3 -> 2 -> 6
// and a low input descends 6 -> 7 -> 5 -> 4 -> 0, one step per sample; a sample of the old level on
// the way returns to the settled level. Without the filter the settled levels jump straight across.
constexpr unsigned capt_filter_next(unsigned i) {
  const unsigned state = i & 7u;
  const bool in = (i >> 3) & 1u, filter = (i >> 4) & 1u;
  if (in) {
    switch (state) {
      case 0: return filter ? 1 : 6;
      case 1: return 3;
      case 3: return 2;
      default: return 6;  // 2 completes the climb; 4, 5, 6, 7 are at or back to high
    }
  }
  switch (state) {
    case 6: return filter ? 7 : 0;
    case 7: return 5;
    case 5: return 4;
    default: return 0;  // 4 completes the descent; 0, 1, 2, 3 are at or back to low
  }
}

// Serial-peripheral host clock tick. Index: b0 double speed, b2:1 prescale, b8:3 divider counter.
// Tick when the low j counter bits are all ones, j = 1, 3, 5, 6 by prescale, one less at double speed.
constexpr unsigned spi_sck(unsigned i) {
  constexpr unsigned j_of_prescale[4] = {1, 3, 5, 6};
  const unsigned j = j_of_prescale[(i >> 1) & 3u] - (i & 1u);
  const unsigned low = (1u << j) - 1u;
  return ((i >> 3) & low) == low ? 1 : 0;
}

// Serial-port sync-field window. Index: b0 receiver mode is 3, b2:1 auxiliary control. Outside
// mode 3 the window is the whole 6-bit range; in mode 3 the control field picks a window about 31.
inline constexpr uint8_t usart_window[4][2] = {{25, 37}, {26, 36}, {24, 38}, {23, 39}};
constexpr unsigned usart_wdsize_low(unsigned i) { return (i & 1u) ? usart_window[(i >> 1) & 3u][0] : 0; }
constexpr unsigned usart_wdsize_high(unsigned i) { return (i & 1u) ? usart_window[(i >> 1) & 3u][1] : 63; }

// ADC window comparator. Index: b2:0 window mode, b3 result below the low threshold, b4 result above
// the high threshold. Mode 1 below, 2 above, 3 inside (thresholds included), 4 outside, others 0.
constexpr unsigned adc_wcomp(unsigned i) {
  const bool below = (i >> 3) & 1u, above = (i >> 4) & 1u;
  switch (i & 7u) {
    case 1: return below;
    case 2: return above;
    case 3: return !below && !above;
    case 4: return below || above;
    default: return 0;
  }
}

// ADC accumulation reload: samples per series minus one, 2^s - 1, capped at 63 for settings 6, 7.
constexpr unsigned adc_accu_reload(unsigned s) { return s < 6 ? (1u << s) - 1u : 63u; }

// ADC core state successor: counts 0..11 and stays at 11; the unused states 12..15 restart at 0.
constexpr unsigned adc_state_next(unsigned s) { return s <= 10 ? s + 1 : (s == 11 ? 11 : 0); }

// CCL sequential-unit output select. Index: b3:0 mode, b4 RS latch, b5 D latch, b6 flip-flop.
// Modes 1 (D flip-flop) and 2 (JK flip-flop) show the flip-flop, 3 the D latch, 4 the RS latch.
constexpr unsigned ccl_seq_out(unsigned i) {
  switch (i & 15u) {
    case 1: case 2: return (i >> 6) & 1u;
    case 3: return (i >> 5) & 1u;
    case 4: return (i >> 4) & 1u;
    default: return 0;
  }
}

// CCL sequential-unit flip-flop. Index: b0 reset released (active-low reset net), b4:1 mode, b5 a,
// b6 b, b7 present value. The change mask says where the flop is assigned: always in reset; in mode 1
// (D = a, enable = b) when b is 1; in mode 2 (J = a, K = b) unless both are 0. Elsewhere it holds.
constexpr unsigned ccl_seq_assigns(unsigned i) {
  if (!(i & 1u)) return 1;
  const unsigned mode = (i >> 1) & 15u;
  const bool a = (i >> 5) & 1u, b = (i >> 6) & 1u;
  if (mode == 1) return b;
  if (mode == 2) return a || b;
  return 0;
}
// Value assigned where the change mask is 1 (0 where it is 0).
constexpr unsigned ccl_seq_next(unsigned i) {
  if (!ccl_seq_assigns(i) || !(i & 1u)) return 0;
  const bool a = (i >> 5) & 1u, b = (i >> 6) & 1u, q = (i >> 7) & 1u;
  if (((i >> 1) & 15u) == 1) return a;
  return (a && b) ? !q : a;  // JK: set, clear or toggle
}

// NVM controller check values: per path group of the boot routine, the check word the controller
// holds when the routine writes 0x5A to nvmctrl_reg_a (the XOR of the marked boot-window words the
// CPU was handed on that path). Index {sys_cfg_reg0_b4, sys_cfg_code_match, sys_cfg_reg0_b0}.
// Entries 0 to 5 are measured on the chip model (tests/family_a_plugin/boot_routine_chip_test; 1, 3
// and 5 on the chip-erase path, run past the reset's cycle budget); 6 and 7 no path reaches (bit 4
// skips the only write of the code). The builds differ only where the erase path's marked probe
// load differs. None is 0, the value of a check word that was never written.
inline constexpr std::array<uint16_t, 8> xor_check_values_kelto_a2 = {
    0x36A6, 0xA612, 0x604C, 0xF0F8, 0x36A6, 0xA612, 0x7D05, 0x88BE};
inline constexpr std::array<uint16_t, 8> xor_check_values_kelto_a1 = {
    0x36A6, 0xB9ED, 0x604C, 0xEF07, 0x36A6, 0xB9ED, 0x7D05, 0x88BE};

}  // namespace lut_rules

// --- Data-bus interface: priority decoders 0 to 3 (next grant, 3-bit one-hot) ---------------------
// Index: b0 `dbusif_pend<n>`, b3:1 `dbusif_grant<n>`, b6:4 the decoder's three request lines.
inline constexpr auto __Vtable1_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next =
    lut_rules::make_table<uint8_t, 128>(lut_rules::pridec_next);
inline constexpr auto __Vtable2_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next =
    lut_rules::make_table<uint8_t, 128>(lut_rules::pridec_next);
inline constexpr auto __Vtable3_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next =
    lut_rules::make_table<uint8_t, 128>(lut_rules::pridec_next);
inline constexpr auto __Vtable4_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next =
    lut_rules::make_table<uint8_t, 128>(lut_rules::pridec_next);

// --- NVM controller: check value compared with the written check word (16 bits) -----------------
// Index: b0 `sys_cfg_reg0_b0`, b1 `sys_cfg_code_match`, b2 `sys_cfg_reg0_b4`.
#if KELTO_A_BUILD == 2
inline constexpr auto __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val =
    lut_rules::xor_check_values_kelto_a2;
#else
inline constexpr auto __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val =
    lut_rules::xor_check_values_kelto_a1;
#endif

// --- Clock controller prescaler: counter start (pending code) and reload (active code), 5 bits ----
// Index: b3:0 `clkctrl_presc_code`, b7:4 `clkctrl_presc_code_act`.
inline constexpr auto __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_start_value =
    lut_rules::make_table<uint8_t, 256>(lut_rules::presc_start);
inline constexpr auto __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_reload_value =
    lut_rules::make_table<uint8_t, 256>(lut_rules::presc_reload);

// --- Sleep controller state machine: next state (3 bits) and CPU wait (1 bit) --------------------
// Index: b2:0 `sleepctrl_fsm_state`, b3 ready (`bod_active_mode` != 3 or `bod_reg3_b1`),
// b4 `sleepctrl_req_sync`, b5 `sleepctrl_req_mode0`, b6 `sleepctrl_req_mode2`, b7 `sleepctrl_req_mode1`.
inline constexpr auto __Vtable7_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state =
    lut_rules::make_table<uint8_t, 256>(lut_rules::sleep_next_state);
inline constexpr auto __Vtable7_sim_top__DOT__ISYNT__DOT__slpbus_cpuwait =
    lut_rules::make_table<uint8_t, 256>(lut_rules::sleep_cpuwait);

// --- Capture timers 0 to 3: input noise filter next state (3 bits) ------------------------------
// Index: b2:0 `timcapt<n>_filt_state`, b3 `timcapt<n>_ev_sync2`, b4 `timcapt<n>_filter`,
// b5 `timcapt<n>_filt_fall`, b6 `timcapt<n>_filt_rise`.
inline constexpr auto __Vtable8_sim_top__DOT__ISYNT__DOT__i_timcapt0__DOT__i_tim16capture_sync_filter__DOT__next_state =
    lut_rules::make_table<uint8_t, 128>(lut_rules::capt_filter_next);
inline constexpr auto __Vtable9_sim_top__DOT__ISYNT__DOT__i_timcapt1__DOT__i_tim16capture_sync_filter__DOT__next_state =
    lut_rules::make_table<uint8_t, 128>(lut_rules::capt_filter_next);
inline constexpr auto __Vtable10_sim_top__DOT__ISYNT__DOT__i_timcapt2__DOT__i_tim16capture_sync_filter__DOT__next_state =
    lut_rules::make_table<uint8_t, 128>(lut_rules::capt_filter_next);
inline constexpr auto __Vtable11_sim_top__DOT__ISYNT__DOT__i_timcapt3__DOT__i_tim16capture_sync_filter__DOT__next_state =
    lut_rules::make_table<uint8_t, 128>(lut_rules::capt_filter_next);

// --- Serial peripheral: host clock tick of the clock divider (1 bit) -----------------------------
// Index: b0 `spi0_double_speed`, b2:1 `spi0_prescale`, b8:3 `spi0_presc_cnt`.
inline constexpr auto __Vtable12_sim_top__DOT__ISYNT__DOT__i_spi__DOT__spimaster_sck =
    lut_rules::make_table<uint8_t, 512>(lut_rules::spi_sck);

// --- Serial ports 0 to 3: sync-field window, low and high limit (6 bits each) --------------------
// Index: b0 (`usart<n>_rx_mode` == 3), b2:1 `usart<n>_aux_ctrl`.
inline constexpr auto __Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_low =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_low);
inline constexpr auto __Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_high =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_high);
inline constexpr auto __Vtable14_sim_top__DOT__ISYNT__DOT__i_usart1__DOT__wdsize_low =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_low);
inline constexpr auto __Vtable14_sim_top__DOT__ISYNT__DOT__i_usart1__DOT__wdsize_high =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_high);
inline constexpr auto __Vtable15_sim_top__DOT__ISYNT__DOT__i_usart2__DOT__wdsize_low =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_low);
inline constexpr auto __Vtable15_sim_top__DOT__ISYNT__DOT__i_usart2__DOT__wdsize_high =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_high);
inline constexpr auto __Vtable16_sim_top__DOT__ISYNT__DOT__i_usart3__DOT__wdsize_low =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_low);
inline constexpr auto __Vtable16_sim_top__DOT__ISYNT__DOT__i_usart3__DOT__wdsize_high =
    lut_rules::make_table<uint8_t, 8>(lut_rules::usart_wdsize_high);

// --- ADC: window comparator decision (1 bit) ----------------------------------------------------
// Index: b2:0 `adc0_window_mode` bits 2:0, b3 `adc0_below`, b4 `adc0_above`.
inline constexpr auto __Vtable17_sim_top__DOT__ISYNT__DOT__i_adc__DOT__wcomp =
    lut_rules::make_table<uint8_t, 32>(lut_rules::adc_wcomp);

// --- ADC: accumulation count reload (6 bits) ----------------------------------------------------
// Index: bits 2:0 of `adc0_accum_ctrl` or of `adc0_accum_latched`.
inline constexpr auto __Vtable18_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val =
    lut_rules::make_table<uint8_t, 8>(lut_rules::adc_accu_reload);

// --- ADC: core state machine successor (4 bits) -------------------------------------------------
// Index: `adc0_fsm_state`.
inline constexpr auto __Vtable19_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt =
    lut_rules::make_table<uint8_t, 16>(lut_rules::adc_state_next);

// --- CCL sequential units 0 and 1: output select (1 bit) ----------------------------------------
// Index: b3:0 `ccl_seq<u>_mode`, b4 `ccl_seq<u>_rslatch`, b5 `ccl_seq<u>_dlatch`, b6 the unit's
// `cclseq_dout`. kelto_a1 forms this output by logic with more inputs and has no such table.
#if KELTO_A_BUILD == 2
inline constexpr auto __Vtable20_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre =
    lut_rules::make_table<uint8_t, 128>(lut_rules::ccl_seq_out);
inline constexpr auto __Vtable22_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre =
    lut_rules::make_table<uint8_t, 128>(lut_rules::ccl_seq_out);
#endif

// --- CCL sequential units 0 and 1: flip-flop next value (1 bit) and its change mask --------------
// Index: b0 `ccl_seq<u>_rst_n`, b4:1 `ccl_seq<u>_mode`, b5 input a, b6 input b (`ccl_lut_gated` bits
// 2u, 2u+1), b7 the unit's `cclseq_dout`. The flop takes the table entry where the mask is 1 and
// keeps its value where it is 0.
inline constexpr auto __Vtable21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout =
    lut_rules::make_table<uint8_t, 256>(lut_rules::ccl_seq_next);
inline constexpr auto __Vtable23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout =
    lut_rules::make_table<uint8_t, 256>(lut_rules::ccl_seq_next);
inline constexpr auto __Vtablechg21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout =
    lut_rules::make_table<uint8_t, 256>(lut_rules::ccl_seq_assigns);
inline constexpr auto __Vtablechg23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout =
    lut_rules::make_table<uint8_t, 256>(lut_rules::ccl_seq_assigns);

}  // namespace kelto_a
