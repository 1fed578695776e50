// Timer, SPI and ADC-interface truth tables: capture noise filters, timer 2 register-update
// handshakes, SPI host-mode clock strobes and the ADC conversion sequencer (groups 11 to 22).
#include "family_b/model/lookup_tables.h"
#include "family_b/model/lookup_tables_fill.h"

namespace kelto_b {
namespace {

using lut_fill::bit;
using lut_fill::field;
using lut_fill::fill;

// ----- Capture noise filter (groups 11, 18, 19) -------------------------------------------------
// Gray-coded sample count: 0 stable low, 1-3-2 high samples after low, 6 stable high, 7-5-4 low
// samples after high. Index: fall (6), rise (5), in (4), nc (3), state (2:0).
constexpr unsigned capture_filter(unsigned i) {
  // A new level is accepted only after four equal samples in a row: from state 0, four high
  // samples give 1, 3, 2, 6. One opposite sample on the way drops straight back to the stable
  // state the count came from.
  const bool fall = bit(i, 6), rise = bit(i, 5), in = bit(i, 4), nc = bit(i, 3);
  switch (field(i, 0, 3)) {
    // With nc set, a high sample starts a count and takes priority over rise; in every other case
    // rise moves to 6 at once. Index 24 (in, nc, state 0) gives 1, index 32 (rise only, state 0)
    // gives 6.
    case 0: return (nc && in) ? 1 : rise ? 6 : 0;
    // The counting states look at in alone, so a count that was started with nc set runs on even
    // if nc is cleared meanwhile.
    case 1: return in ? 3 : 0;
    case 3: return in ? 2 : 0;
    case 2: return in ? 6 : 0;
    // Mirror of state 0: a low sample with nc set starts the count towards 0, otherwise fall
    // switches at once.
    case 6: return (nc && !in) ? 7 : fall ? 0 : 6;
    case 7: return in ? 6 : 5;
    case 5: return in ? 6 : 4;
    default: return in ? 6 : 0;  // state 4
  }
}

// ----- Timer 2 register-update handshake (groups 12 to 17) --------------------------------------
// States: 0 idle, 1 written (waits for the asynchronous tick), 3 transfer, 2 rewritten during a
// transfer. Index: wr (3), tick (2), state (1:0).
constexpr unsigned handshake_next(unsigned i) {
  // A single write runs 0, 1, 3, 0: wr starts it, one tick begins the transfer and the next tick
  // ends it.
  const bool wr = bit(i, 3), tick = bit(i, 2);
  switch (field(i, 0, 2)) {
    case 0: return wr ? 1 : 0;
    // wr is not looked at here, so a second write before the tick leaves the state and its timing
    // unchanged.
    case 1: return tick ? 3 : 1;
    // wr must be tested before tick: a write in the same clock that ends the transfer then leads
    // to 2 instead of being dropped in 0. Index 7 (tick, state 3) gives 0, index 15 (the same with
    // wr) gives 2.
    case 3: return wr ? 2 : tick ? 0 : 3;
    // State 2 returns to 3 on a tick, which gives the later write a transfer of its own. Further
    // writes while in 2 change nothing.
    default: return tick ? 3 : 2;
  }
}
// This is 1 exactly when handshake_next returns 2 or 3 for the same index, that is, bit 1 of the
// next state. The two functions have to be changed together to keep that relation.
constexpr unsigned handshake_sync_wr(unsigned i) {
  const bool wr = bit(i, 3), tick = bit(i, 2);
  const unsigned s = field(i, 0, 2);
  return ((s == 1 && tick) || s == 2 || (s == 3 && (!tick || wr))) ? 1 : 0;
}
// wr plays no part, so busy is still 0 in the clock of the write and rises once the state is 1. In
// state 3 a tick clears it even if wr is set: index 15 gives 0 here but 1 in handshake_sync_wr.
constexpr unsigned handshake_wr_busy(unsigned i) {
  const bool tick = bit(i, 2);
  const unsigned s = field(i, 0, 2);
  return (s == 1 || s == 2 || (s == 3 && !tick)) ? 1 : 0;
}

// ----- SPI host-mode clock strobe (groups 20, 21) -----------------------------------------------
// The strobe comes when the low k bits of the prescaler count are all ones, k = 1, 3, 5, 6 for
// rates 0..3, one less with double speed. Index: count (8:3), rate (2:1), x2 (0).
constexpr unsigned spi_strobe(unsigned i) {
  const unsigned k_of_rate[4] = {1, 3, 5, 6};
  // The smallest entry is 1, so the subtraction cannot wrap below 0. Rate 0 with double speed
  // gives k = 0, hence an empty mask, and the strobe is then 1 for every count.
  const unsigned k = k_of_rate[field(i, 1, 2)] - bit(i, 0);
  const unsigned low = (1u << k) - 1u;
  // The strobe is 1 for one count in 2^k. Index 58 is count 7, rate 1, no double speed: k = 3,
  // mask 7, result 1; count 8 at the same rate gives 0.
  return (field(i, 3, 6) & low) == low ? 1 : 0;
}

// ----- ADC conversion sequencer (group 22) ------------------------------------------------------
// States: 0 idle, 1 first counting phase, 3 counting phase, 2 result, 6 waiting for the next
// start; 4, 5, 7 unused. Index: reinit (7), free (6), done (5), en (4), start (3), state (2:0).
struct adc_seq_out {
  // The initialisers in adc_seq are positional, so this order must match them.
  unsigned next, adsc, start_conv, en_write_res;
};
// The three outputs depend on the state alone; the inputs only steer next. A start from idle
// passes 1, 3, 2, 6, while a later start from 6 enters at 3 unless reinit is set.
constexpr adc_seq_out adc_seq(unsigned i) {
  const bool reinit = bit(i, 7), free_run = bit(i, 6), done = bit(i, 5), en = bit(i, 4),
             start = bit(i, 3);
  switch (field(i, 0, 3)) {
    case 0: return {start ? 1u : 0u, 0, 0, 0};
    // A cleared en wins over done, so switching off in states 1 and 3 returns to idle without
    // passing through the result state.
    case 1: return {!en ? 0u : done ? 3u : 1u, 1, 1, 0};
    case 3: return {!en ? 0u : done ? 2u : 3u, 1, 1, 0};
    // The result state lasts one clock whatever the inputs are. Free running goes back to 3, so
    // the sequencer loops 3, 2, 3 and adsc stays 1 throughout.
    case 2: return {!en ? 0u : free_run ? 3u : 6u, 1, 0, 1};
    // Index 142 (reinit, start, state 6) has en clear and gives 0; with en set it is 158 and gives
    // 1, and without reinit 30 gives 3.
    case 6: return {!en ? 0u : (start && reinit) ? 1u : start ? 3u : 6u, 0, 0, 0};
    default: return {0, 0, 0, 0};
  }
}

// Identical blocks share one table each; the definitions below copy it, so a change to one of
// these functions reaches every instance.
constexpr auto filter_table = fill<std::uint8_t, 128>(capture_filter);
constexpr auto handshake_next_table = fill<std::uint8_t, 16>(handshake_next);
constexpr auto handshake_sync_table = fill<std::uint8_t, 16>(handshake_sync_wr);
constexpr auto handshake_busy_table = fill<std::uint8_t, 16>(handshake_wr_busy);
constexpr auto spi_strobe_table = fill<std::uint8_t, 512>(spi_strobe);

}  // namespace

constexpr lut8<128> __Vtable11_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim1__DOT__next_state = filter_table;
constexpr lut8<128> __Vtable18_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim3__DOT__next_state = filter_table;
constexpr lut8<128> __Vtable19_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim4__DOT__next_state = filter_table;

// The three tables of a group take the same index layout, so one index reads next state,
// synchronised write and busy for the same moment.
constexpr lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy = handshake_busy_table;
constexpr lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy = handshake_busy_table;
constexpr lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy = handshake_busy_table;
constexpr lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy = handshake_busy_table;
constexpr lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy = handshake_busy_table;
constexpr lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state = handshake_next_table;
constexpr lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr = handshake_sync_table;
constexpr lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy = handshake_busy_table;

constexpr lut8<512> __Vtable20_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck = spi_strobe_table;
constexpr lut8<512> __Vtable21_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck = spi_strobe_table;

constexpr lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__adsc = fill<std::uint8_t, 256>([](unsigned i) { return adc_seq(i).adsc; });
constexpr lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__next_state = fill<std::uint8_t, 256>([](unsigned i) { return adc_seq(i).next; });
// The complement of adsc: 1 in states 0 and 6 and in the unused ones, 0 from the first counting
// phase through the result state, and so 0 all through a free-running loop.
constexpr lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en = fill<std::uint8_t, 256>([](unsigned i) { return adc_seq(i).adsc ^ 1u; });
constexpr lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__start_conv = fill<std::uint8_t, 256>([](unsigned i) { return adc_seq(i).start_conv; });
constexpr lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__en_write_res = fill<std::uint8_t, 256>([](unsigned i) { return adc_seq(i).en_write_res; });

}  // namespace kelto_b
