// Family A lookup tables: every entry rebuilt from the stated rule or value list, written
// independently of the table generators, plus short walks through the state machines they drive.
#include "family_a/model/lookup_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace kelto_a;

// Collects the indices of the non-zero entries in ascending order. Comparing the result with a
// sorted list therefore checks the zeros as well: an extra one anywhere in the table makes the
// vectors differ.
template <std::size_t N>
std::vector<unsigned> ones_of(const std::array<uint8_t, N>& t) {
  std::vector<unsigned> v;
  for (unsigned i = 0; i < N; ++i)
    if (t[i]) v.push_back(i);
  return v;
}

// ---------------------------------------------------------------------------------------------
// Data-bus priority decoders

TEST(LookupTables, PriorityDecodersGrantLowestRequestUnlessPending) {
  const std::array<const std::array<uint8_t, 128>*, 4> decoders = {
      &__Vtable1_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__0__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable2_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__1__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable3_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__2__KET____DOT__i_sbus__DOT__master_next,
      &__Vtable4_sim_top__DOT__ISYNT__DOT__i_dbusif__DOT__pridec__BRA__3__KET____DOT__i_sbus__DOT__master_next};
  for (unsigned d = 0; d < 4; ++d) {
    for (unsigned pending = 0; pending < 2; ++pending)
      for (unsigned grant = 0; grant < 8; ++grant)
        for (unsigned req = 0; req < 8; ++req) {
          // Stays 0 when nothing is pending and no line requests, so an idle decoder grants
          // nobody.
          unsigned expect = 0;
          // While pending is set the old grant is returned unchanged and the requests are ignored,
          // even if the granted line no longer requests.
          if (pending) {
            expect = grant;
          } else {
            for (unsigned line = 0; line < 3; ++line)
              if (req & (1u << line)) {
                expect = 1u << line;
                break;
              }
          }
          // Bit 0 is pending, bits 1 to 3 the current grant and bits 4 to 6 the requests. Pending
          // with grant 0b101 and request 0b001 is 1 + 10 + 16 = 27, the last of the spot checks
          // below.
          const unsigned index = pending | grant << 1 | req << 4;
          EXPECT_EQ((*decoders[d])[index], expect) << "decoder " << d << " index " << index;
        }
  }
  const auto& t = *decoders[0];
  EXPECT_EQ(t[0b110 << 4], 0b010);                 // lines 1 and 2: line 1 wins
  EXPECT_EQ(t[1 | 0b000 << 1 | 0b111 << 4], 0);    // pending keeps an empty grant
  EXPECT_EQ(t[1 | 0b101 << 1 | 0b001 << 4], 0b101);  // ... and a grant that is not one-hot
}

// ---------------------------------------------------------------------------------------------
// NVM controller check values

// The values themselves are measured by running the boot routine (boot_routine_chip_test).
TEST(LookupTables, NvmCheckValuesAreNonZeroAndTheBuildsTable) {
  // Both builds' lists are checked whichever build is compiled; only the comparison with the table
  // in use depends on KELTO_A_BUILD.
  const auto& a1 = lut_rules::xor_check_values_kelto_a1;
  const auto& a2 = lut_rules::xor_check_values_kelto_a2;
  for (unsigned i = 0; i < 8; ++i) {
    // A check word that was never written (0) must not pass the check.
    EXPECT_NE(a1[i], 0) << i;
    EXPECT_NE(a2[i], 0) << i;
  }
  const auto& built = __Vtable5_sim_top__DOT__ISYNT__DOT__i_nvmctrl_chip__DOT__xor_check_val;
  EXPECT_EQ(built, KELTO_A_BUILD == 2 ? a2 : a1);
}

// ---------------------------------------------------------------------------------------------
// Clock prescaler counter values

TEST(LookupTables, PrescalerStartFromPendingCodeReloadFromActiveCode) {
  // Expected counter value for each prescaler code. The values do not rise steadily with the code:
  // codes 5 to 7 and 13 to 15 all give 31, while codes 8 to 12 start again at 2.
  const uint8_t F[16] = {0, 1, 3, 7, 15, 31, 31, 31, 2, 4, 5, 11, 23, 31, 31, 31};
  const auto& start = __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_start_value;
  const auto& reload = __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_reload_value;
  for (unsigned active = 0; active < 16; ++active)
    for (unsigned pending = 0; pending < 16; ++pending) {
      // The active code fills the upper four bits and the pending code the lower four. Active 2
      // with pending 9 is index 41, where start is F[9] = 4 and reload is F[2] = 3; swapping the
      // two codes would exchange these results.
      const unsigned index = active * 16 + pending;
      EXPECT_EQ(start[index], F[pending]) << index;
      EXPECT_EQ(reload[index], F[active]) << index;
    }
}

// ---------------------------------------------------------------------------------------------
// Sleep controller

TEST(LookupTables, SleepControllerNextStateAndCpuWait) {
  const auto& next = __Vtable7_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state;
  const auto& wait = __Vtable7_sim_top__DOT__ISYNT__DOT__slpbus_cpuwait;
  for (unsigned index = 0; index < 256; ++index) {
    // Bits 0 to 2 hold the state, bit 3 ready, bit 4 wake, and bits 5, 6 and 7 the requests for
    // modes 0, 2 and 1. The last two are not in numeric order.
    const unsigned state = index % 8;
    const bool ready = index & 8, wake = index & 16, req0 = index & 32, req2 = index & 64,
               req1 = index & 128;
    unsigned expect;
    // From running (state 1), request 0 wins over request 2, and request 2 over request 1; they
    // lead to states 2, 4 and 3. Index 193 is state 1 with requests 1 and 2 both set, so it
    // expects 4. The sleep states hold until wake, then 5 and 6 step on to 7, which holds until
    // ready.
    if (state == 0) expect = 1;
    else if (state == 1) expect = req0 ? 2 : req2 ? 4 : req1 ? 3 : 1;
    else if (state <= 4) expect = wake ? 5 : state;
    else if (state == 7) expect = ready ? 1 : 7;
    else expect = state + 1;
    EXPECT_EQ(next[index], expect) << index;
    // The CPU waits in states 2 to 7 whatever the inputs are, so it is still held during the
    // wake-up steps 5, 6 and 7.
    EXPECT_EQ(wait[index], state == 0 || state == 1 ? 0 : 1) << index;
  }
}

TEST(LookupTables, SleepControllerWalkThroughModeOneSleepAndWake) {
  const auto& next = __Vtable7_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state;
  const auto& wait = __Vtable7_sim_top__DOT__ISYNT__DOT__slpbus_cpuwait;
  // These are the input bits at their places in the table index. They leave the three state bits
  // clear, so a state can simply be ORed with them.
  constexpr unsigned READY = 8, WAKE = 16, REQ1 = 128;
  // wait_before is read with the state before the step and that step's inputs; state_after is the
  // state the same index leads to.
  struct Step { unsigned inputs; unsigned state_after; unsigned wait_before; };
  const Step walk[] = {
      {0, 1, 0},           // reset state leaves for running
      {0, 1, 0},           // running without request
      {REQ1, 3, 0},        // mode 1 sleep request
      {REQ1, 3, 1},        // sleeps until woken
      {WAKE, 5, 1},        // wake
      {0, 6, 1}, {0, 7, 1},
      {0, 7, 1},           // waits for the brown-out detector to be ready
      {READY, 1, 1},
      {READY, 1, 0},
  };
  unsigned state = 0;
  // The state read from the table is fed into the next step, so the walk checks a connected path
  // and not separate entries. The wait output must be read before the state is replaced.
  for (const Step& s : walk) {
    EXPECT_EQ(wait[state | s.inputs], s.wait_before) << "state " << state;
    state = next[state | s.inputs];
    EXPECT_EQ(state, s.state_after);
  }
}

// ---------------------------------------------------------------------------------------------
// Capture input filters

// Next state by filter, input and state, as listed for the hardware.
constexpr uint8_t kFilterNext[2][2][8] = {
    {{0, 0, 0, 0, 0, 4, 0, 5}, {6, 3, 6, 2, 6, 6, 6, 6}},   // filter off: input 0, input 1
    {{0, 0, 0, 0, 0, 4, 7, 5}, {1, 3, 6, 2, 6, 6, 6, 6}}};  // filter on

// Builds the index the way the filter does: state in bits 0 to 2, input in bit 3, filter enable in
// bit 4, falling edge in bit 5 and rising edge in bit 6. The edge flags follow from the other
// fields: with the filter on, only state 2 rises and only state 4 falls; with it off, states 0 and
// 6 do. State 2 with input 1 and the filter on gives 2 + 8 + 16 + 64 = 90.
unsigned filter_index(unsigned state, bool in, bool filter) {
  const bool fall = !in && state == (filter ? 4u : 6u);
  const bool rise = in && state == (filter ? 2u : 0u);
  return state | in << 3 | filter << 4 | fall << 5 | rise << 6;
}

TEST(LookupTables, CaptureFiltersFollowListedTransitions) {
  const std::array<const std::array<uint8_t, 128>*, 4> timers = {
      &__Vtable8_sim_top__DOT__ISYNT__DOT__i_timcapt0__DOT__i_tim16capture_sync_filter__DOT__next_state,
      &__Vtable9_sim_top__DOT__ISYNT__DOT__i_timcapt1__DOT__i_tim16capture_sync_filter__DOT__next_state,
      &__Vtable10_sim_top__DOT__ISYNT__DOT__i_timcapt2__DOT__i_tim16capture_sync_filter__DOT__next_state,
      &__Vtable11_sim_top__DOT__ISYNT__DOT__i_timcapt3__DOT__i_tim16capture_sync_filter__DOT__next_state};
  for (unsigned t = 0; t < 4; ++t)
    for (unsigned filter = 0; filter < 2; ++filter)
      for (unsigned in = 0; in < 2; ++in)
        for (unsigned state = 0; state < 8; ++state) {
          // The 32 combinations of filter, input and state, each with the four flag patterns tried
          // below, cover all 128 entries of a table.
          const unsigned reachable = filter_index(state, in, filter);
          EXPECT_EQ((*timers[t])[reachable], kFilterNext[filter][in][state])
              << "timer " << t << " index " << reachable;
          // Edge-flag combinations the block never forms carry the same next state.
          for (unsigned flags = 0; flags < 4; ++flags)
            EXPECT_EQ((*timers[t])[(reachable & 0x1F) | flags << 5], kFilterNext[filter][in][state]);
        }
}

TEST(LookupTables, CaptureFilterReportsEdgeOnFourthSampleWhenOn) {
  const auto& next = __Vtable8_sim_top__DOT__ISYNT__DOT__i_timcapt0__DOT__i_tim16capture_sync_filter__DOT__next_state;
  // Feeds the samples in one at a time and returns the last state. Edges are read from the index,
  // not from the table, and are added to the caller's counters.
  auto run = [&](unsigned state, const std::vector<bool>& samples, bool filter, int& rises, int& falls) {
    for (const bool in : samples) {
      const unsigned index = filter_index(state, in, filter);
      rises += (index >> 6) & 1;
      falls += (index >> 5) & 1;
      state = next[index];
    }
    return state;
  };
  // The counters run on across the calls until they are reset below, so each expectation is a
  // running total and not the count of the call before it.
  int rises = 0, falls = 0;
  EXPECT_EQ(run(0, {1, 1, 1}, true, rises, falls), 2u);
  EXPECT_EQ(rises, 0);
  EXPECT_EQ(run(2, {0}, true, rises, falls), 0u);  // a glitch dies out without a fall
  EXPECT_EQ(falls, 0);
  // The states are 0, 1, 3, 2 and then 6. The rise is flagged on the fourth sample, because only
  // then is the input high in state 2.
  EXPECT_EQ(run(0, {1, 1, 1, 1}, true, rises, falls), 6u);
  EXPECT_EQ(rises, 1);
  // Three low samples lead through 7 and 5 to 4, and the high one then returns to 6. No fall is
  // flagged, since state 4 never sees a low input here.
  EXPECT_EQ(run(6, {0, 0, 0, 1}, true, rises, falls), 6u);
  EXPECT_EQ(run(6, {0, 0, 0, 0}, true, rises, falls), 0u);
  EXPECT_EQ(falls, 1);
  rises = falls = 0;
  EXPECT_EQ(run(0, {1, 0}, false, rises, falls), 0u);  // filter off: every change is an edge
  EXPECT_EQ(rises, 1);
  EXPECT_EQ(falls, 1);
}

// ---------------------------------------------------------------------------------------------
// Serial-peripheral host clock

TEST(LookupTables, SpiHostClockTicksWhenLowCounterBitsAreOnes) {
  const auto& sck = __Vtable12_sim_top__DOT__ISYNT__DOT__i_spi__DOT__spimaster_sck;
  // Number of low counter bits that must all be 1 for a tick. The last step adds one bit instead
  // of two, so the ratio goes from 32 to 64.
  const unsigned bits_for_prescale[4] = {1, 3, 5, 6};
  for (unsigned index = 0; index < 512; ++index) {
    // Bit 0 is double speed, bits 1 and 2 the prescale and bits 3 to 8 the six-bit counter.
    const unsigned dbl = index & 1, prescale = (index >> 1) & 3, count = index >> 3;
    // Double speed drops one bit from the test, which doubles the tick rate: prescale 1 then needs
    // two ones and ticks at counts 3, 7, 11 and so on. Prescale 0 needs none, so the loop below
    // does not run and every count ticks.
    const unsigned j = bits_for_prescale[prescale] - dbl;
    bool all_ones = true;
    for (unsigned b = 0; b < j; ++b) all_ones = all_ones && ((count >> b) & 1);
    EXPECT_EQ(sck[index], all_ones ? 1 : 0) << index;
  }
  // Over the 64 counter values the divider ticks once per 2, 8, 32, 64 counts, twice as often at
  // double speed (prescale 0 at double speed ticks on every count).
  const unsigned ratio[2][4] = {{2, 8, 32, 64}, {1, 4, 16, 32}};
  for (unsigned dbl = 0; dbl < 2; ++dbl)
    for (unsigned prescale = 0; prescale < 4; ++prescale) {
      unsigned ticks = 0;
      // Counts ticks over one full turn of the counter, a check that does not use the bit rule
      // above. Prescale 2 at normal speed ticks at counts 31 and 63, which is 64 / 32 = 2.
      for (unsigned count = 0; count < 64; ++count) ticks += sck[count << 3 | prescale << 1 | dbl];
      EXPECT_EQ(ticks, 64 / ratio[dbl][prescale]) << "double " << dbl << " prescale " << prescale;
    }
}

// ---------------------------------------------------------------------------------------------
// Serial-port sync-field window limits

TEST(LookupTables, UsartWindowLimitsForAllPorts) {
  // Even indices give the widest limits, 0 and 63. Odd indices give limits centred on 31: 25 to
  // 37, 26 to 36, 24 to 38 and 23 to 39.
  const uint8_t low[8] = {0, 25, 0, 26, 0, 24, 0, 23};
  const uint8_t high[8] = {63, 37, 63, 36, 63, 38, 63, 39};
  // Low and high tables alternate, so port p has its low limits at 2 * p and its high limits at 2
  // * p + 1; the loop below depends on this order.
  const std::array<const std::array<uint8_t, 8>*, 8> tables = {
      &__Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_low,
      &__Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_high,
      &__Vtable14_sim_top__DOT__ISYNT__DOT__i_usart1__DOT__wdsize_low,
      &__Vtable14_sim_top__DOT__ISYNT__DOT__i_usart1__DOT__wdsize_high,
      &__Vtable15_sim_top__DOT__ISYNT__DOT__i_usart2__DOT__wdsize_low,
      &__Vtable15_sim_top__DOT__ISYNT__DOT__i_usart2__DOT__wdsize_high,
      &__Vtable16_sim_top__DOT__ISYNT__DOT__i_usart3__DOT__wdsize_low,
      &__Vtable16_sim_top__DOT__ISYNT__DOT__i_usart3__DOT__wdsize_high};
  for (unsigned port = 0; port < 4; ++port)
    for (unsigned index = 0; index < 8; ++index) {
      EXPECT_EQ((*tables[2 * port])[index], low[index]) << "port " << port << " index " << index;
      EXPECT_EQ((*tables[2 * port + 1])[index], high[index]) << "port " << port << " index " << index;
    }
}

// ---------------------------------------------------------------------------------------------
// ADC tables

TEST(LookupTables, AdcWindowComparatorEveryIndex) {
  const auto& wcomp = __Vtable17_sim_top__DOT__ISYNT__DOT__i_adc__DOT__wcomp;
  for (unsigned index = 0; index < 32; ++index) {
    // The mode is in bits 0 to 2, the below flag in bit 3 and the above flag in bit 4. All 32
    // indices are tested, including those with both flags set, which a result can produce only if
    // the low threshold is greater than the high one.
    const unsigned mode = index & 7;
    const bool below = index & 8, above = index & 16;
    // Modes 1 to 4 match below, above, inside and outside the window. Modes 0, 5, 6 and 7 match
    // nothing.
    const bool expect = (mode == 1 && below) || (mode == 2 && above) ||
                        (mode == 3 && !below && !above) || (mode == 4 && (below || above));
    EXPECT_EQ(wcomp[index], expect ? 1 : 0) << index;
  }
}

TEST(LookupTables, AdcWindowComparatorOnResults) {
  const auto& wcomp = __Vtable17_sim_top__DOT__ISYNT__DOT__i_adc__DOT__wcomp;
  struct Case { unsigned mode; uint16_t result, lo, hi; unsigned expect; };
  const Case cases[] = {
      {3, 100, 100, 200, 1}, {3, 200, 100, 200, 1},  // thresholds are inside
      {3, 99, 100, 200, 0},  {3, 201, 100, 200, 0},
      {4, 99, 100, 200, 1},  {4, 100, 100, 200, 0},
      {1, 99, 100, 200, 1},  {1, 100, 100, 200, 0},
      {2, 201, 100, 200, 1}, {2, 200, 100, 200, 0},
      {5, 0, 100, 200, 0},   {5, 150, 100, 200, 0}, {0, 0, 100, 200, 0},
  };
  for (const Case& c : cases) {
    // Both comparisons are strict, so a result equal to a threshold sets neither flag and counts
    // as inside. Mode 4 with result 99 and low threshold 100 gives 4 + 8 = 12, which must be 1;
    // result 100 gives index 4, which must be 0.
    const unsigned index = c.mode | (c.result < c.lo) << 3 | (c.result > c.hi) << 4;
    EXPECT_EQ(wcomp[index], c.expect) << "mode " << c.mode << " result " << c.result;
  }
}

TEST(LookupTables, AdcAccumulationReloadAndStateSuccessor) {
  // Entry s is 2 to the power s, minus 1, up to s = 6; entry 7 repeats 63.
  const uint8_t reload[8] = {0, 1, 3, 7, 15, 31, 63, 63};
  const auto& accu = __Vtable18_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val;
  for (unsigned s = 0; s < 8; ++s) EXPECT_EQ(accu[s], reload[s]) << s;

  // States 0 to 10 step to the next number, state 11 holds itself, and states 12 to 15 return to
  // 0.
  const uint8_t successor[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 0, 0, 0, 0};
  const auto& nxt = __Vtable19_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt;
  for (unsigned s = 0; s < 16; ++s) EXPECT_EQ(nxt[s], successor[s]) << s;
}

// ---------------------------------------------------------------------------------------------
// CCL sequential units

#if KELTO_A_BUILD == 2
TEST(LookupTables, CclOutputSelectOnes) {
  // Both units must have exactly these ones. The list has to stay in ascending order to match what
  // ones_of returns.
  const std::vector<unsigned> listed = {20, 35, 51, 52, 65, 66, 81, 82, 84, 97, 98, 99, 113, 114, 115, 116};
  EXPECT_EQ(ones_of(__Vtable20_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre), listed);
  EXPECT_EQ(ones_of(__Vtable22_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre), listed);
}
#endif

TEST(LookupTables, CclFlopTableAndChangeMaskListedEntries) {
  // With the index layout of ccl_flop_update, 99 and 227 are mode 1 loading a 1, and 37, 101 and
  // 165 are mode 2 ending at 1. Index 229, mode 2 with both inputs high and q at 1, appears only
  // in the mask below, because that toggle writes a 0.
  const std::vector<unsigned> table_ones = {37, 99, 101, 165, 227};
  std::vector<unsigned> mask_ones;
  // Even indices have the active-low reset asserted. All of them are in the mask and none is in
  // the table's ones, so reset writes 0 in every mode.
  for (unsigned i = 0; i < 256; i += 2) mask_ones.push_back(i);
  for (unsigned i : {37, 67, 69, 99, 101, 165, 195, 197, 227, 229}) mask_ones.push_back(i);
  // The odd indices were appended after the even ones, so the list must be sorted before it can
  // equal the ascending result of ones_of.
  std::sort(mask_ones.begin(), mask_ones.end());

  EXPECT_EQ(ones_of(__Vtable21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout), table_ones);
  EXPECT_EQ(ones_of(__Vtable23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout), table_ones);
  EXPECT_EQ(ones_of(__Vtablechg21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout), mask_ones);
  EXPECT_EQ(ones_of(__Vtablechg23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout), mask_ones);
}

// One update of a unit's flop the way the block applies table and mask.
unsigned ccl_flop_update(unsigned q, bool rst_n, unsigned mode, bool a, bool b) {
  // Bit 0 is the active-low reset, bits 1 to 4 the mode, bit 5 input a, bit 6 input b and bit 7
  // the present value. Mode 2 with a high, q at 0 and no reset is 1 + 4 + 32 = 37.
  const unsigned index = rst_n | mode << 1 | a << 5 | b << 6 | q << 7;
  const auto& table = __Vtable21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  const auto& mask = __Vtablechg21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  // A clear mask bit means hold, and the table entry must then be ignored. Mode 0 with q at 1 is
  // index 129, where the table holds 0 but the result stays 1.
  return mask[index] ? table[index] : q;
}

TEST(LookupTables, CclFlopBehavesAsDAndJkFlipFlops) {
  for (unsigned mode = 0; mode < 16; ++mode)
    for (unsigned q = 0; q < 2; ++q)
      for (unsigned ab = 0; ab < 4; ++ab) {
        const bool a = ab & 1, b = ab & 2;
        unsigned expect = q;  // every other mode, and the hold cases, keep the value
        // In mode 1 input b is the enable and a the data, so with b low the value is kept.
        if (mode == 1 && b) expect = a;
        // In mode 2 input a alone sets, b alone clears (a is 0 then) and both together invert the
        // value.
        if (mode == 2 && (a || b)) expect = (a && b) ? !q : a;
        EXPECT_EQ(ccl_flop_update(q, true, mode, a, b), expect) << "mode " << mode << " q " << q << " ab " << ab;
        EXPECT_EQ(ccl_flop_update(q, false, mode, a, b), 0u) << "reset, mode " << mode;
      }
  unsigned q = 0;
  for (int edge = 0; edge < 4; ++edge) {  // JK with both inputs high toggles on every edge
    const unsigned before = q;
    q = ccl_flop_update(q, true, 2, true, true);
    EXPECT_NE(q, before);
  }
}

}  // namespace
