// Two-wire interface truth tables of io.i2c0 and io.i2c1 (equal contents): power-down bit
// counter, power-down address recogniser and the controller state decode (groups 25 to 30).
#include <initializer_list>

#include "family_b/model/lookup_tables.h"
#include "family_b/model/lookup_tables_fill.h"

namespace kelto_b {
namespace {

using lut_fill::bit;
using lut_fill::field;
using lut_fill::fill;

// ----- Power-down bit counter (groups 25, 28) ---------------------------------------------------
// Counts rising clock-line edges in the 4-bit Gray code of 0..8; a value with bit 3 set (8 =
// 0b1100 after eight edges, and every unused code) is followed by 0. Index: count (3:0).
constexpr unsigned gray(unsigned n) { return n ^ (n >> 1); }
// Finds which n has the Gray code i and returns the code of n + 1. The full cycle is 0, 1, 3, 2,
// 6, 7, 5, 4, 12 and back to 0, nine values long; for example i = 6 matches n = 4 and gives 7.
constexpr unsigned pd_count_next(unsigned i) {
  // This must come before the search, which covers only codes with bit 3 clear. It catches 12, the
  // end of the count, as well as the unused codes 8 to 11 and 13 to 15.
  if (bit(i, 3)) return 0;
  for (unsigned n = 0; n < 8; ++n)
    if (gray(n) == i) return gray(n + 1);
  // The codes of 0..7 are exactly the eight 3-bit values, so the loop has already returned for
  // each index that gets past the bit 3 test.
  return 0;
}

// ----- Power-down address recogniser (groups 26, 29) --------------------------------------------
// States: 0 waiting for a start, 1 receiving the address byte, 3 acknowledging, 2 address
// acknowledged (interrupt). Index: adr (6), cnt8 (5), stop (4), cnt0 (3), start (2), state (1:0).
struct pd_ctrl_out {
  // pd_ctrl_outputs fills these by position, so the order here and in its rows must stay the same.
  unsigned init_counter_pd_bar, shift_en_pd, start_reset_tmp, sda_out_pd, i2int_set_pd;
};
// Outputs follow from the state alone. shift_en_pd is 1 only while the address byte is received,
// and start_reset_tmp is its complement in every state.
constexpr pd_ctrl_out pd_ctrl_outputs(unsigned i) {
  switch (field(i, 0, 2)) {
    // The only state with init_counter_pd_bar at 0.
    case 0: return {0, 0, 1, 1, 0};
    case 1: return {1, 1, 0, 1, 0};
    case 2: return {1, 0, 1, 1, 1};
    // State 3 is the only one that drives sda_out_pd to 0, which is the acknowledge on the line.
    default: return {1, 0, 1, 0, 0};
  }
}
// A recognised address runs 0, 1, 3, 2. Index 97 (adr, cnt8, state 1) gives 3, while index 33, the
// same without adr, gives 0.
constexpr unsigned pd_ctrl_next(unsigned i) {
  const bool adr = bit(i, 6), cnt8 = bit(i, 5), stop = bit(i, 4), cnt0 = bit(i, 3),
             start = bit(i, 2);
  switch (field(i, 0, 2)) {
    case 0: return start ? 1 : 0;
    case 1:
      // stop is tested first, so it abandons the byte even when cnt8 and adr are set in the same
      // step.
      if (stop) return 0;
      // A start counts here only together with cnt0; later in the byte it is ignored.
      if (cnt0 && start) return 0;
      if (cnt8) return adr ? 3 : 0;
      return 1;
    // State 3 lasts one step and then becomes 2. State 2 returns itself for every input, so
    // leaving it takes something outside this table, such as a reset of the state register.
    default: return 2;
  }
}

// ----- Controller state decode (groups 27, 30) --------------------------------------------------
// Each one-bit output is 1 in its own set of controller states (0..127); listen_sda and talk_sda
// also depend on ack_en in the acknowledge states 25, 38 and 43.
struct state_span {
  // Both ends are included, so {9, 9} is the single state 9.
  unsigned lo, hi;
};
// A 128-bit membership mask: w[0] holds states 0..63 and w[1] states 64..127. State 69, for
// instance, is bit 5 of w[1]. has() needs s below 128, which the 7-bit state field guarantees.
struct state_set {
  std::uint64_t w[2];
  constexpr bool has(unsigned s) const { return ((w[s >> 6] >> (s & 63u)) & 1u) != 0; }
};
// Spans may overlap or come in any order because bits are only ORed in. A bound above 127 would
// index past w; since the sets below are constexpr, that stops the build instead of corrupting
// memory.
constexpr state_set states(std::initializer_list<state_span> spans) {
  state_set r{{0, 0}};
  for (const state_span& sp : spans)
    for (unsigned s = sp.lo; s <= sp.hi; ++s) r.w[s >> 6] |= std::uint64_t{1} << (s & 63u);
  return r;
}

// States 73..127 appear in just four sets below: bus_free, enable_shift_data, bit_count_rst and
// listen_sda. They therefore decode exactly like states 0 and 1. Keep those tails aligned when a
// set changes.
constexpr state_set arbitration_lost_states = states({{9, 9}});
constexpr state_set freeze_sck_states = states({{59, 59}});
constexpr state_set i2sto_rst_states = states({{20, 20}});
constexpr state_set pd_states = states({{69, 69}});
constexpr state_set scl_rst_states = states({{6, 6}, {48, 48}, {70, 72}});
constexpr state_set bus_free_states = states({{0, 2}, {69, 69}, {73, 127}});
// State 20, the one in i2sto_rst_states, falls in the gap between two spans here and so does not
// own the bus. State 2 is both owner and bus-free.
constexpr state_set bus_owner_states =
    states({{2, 3}, {5, 19}, {21, 25}, {27, 28}, {49, 50}, {56, 56}, {59, 59}, {72, 72}});
// Written as the complement of a small set: every state except 14, 15 and 32.
constexpr state_set enable_shift_data_states = states({{0, 13}, {16, 31}, {33, 127}});
constexpr state_set bit_count_rst_states =
    states({{0, 3},   {5, 5},   {10, 10}, {12, 12}, {14, 15}, {17, 20}, {23, 23}, {26, 27},
            {32, 34}, {45, 46}, {51, 52}, {55, 55}, {58, 64}, {66, 69}, {73, 127}});
// Each of these states is also in bit_count_rst_states, and each has its own case in status_byte,
// so an interrupt does not come with the default status 0xF8. A state added here needs both.
constexpr state_set i2int_set_normal_states =
    states({{5, 5},   {10, 10}, {18, 18}, {23, 23}, {26, 27}, {33, 34}, {45, 46}, {52, 52},
            {55, 55}, {58, 58}, {60, 60}, {62, 62}, {64, 64}, {66, 66}});
// Apart from state 36, these are all bus-owner states.
constexpr state_set ignore_i2sta_states =
    states({{3, 3},   {5, 9},   {13, 13}, {16, 19}, {21, 22}, {25, 25},
            {36, 36}, {49, 50}, {56, 56}, {72, 72}});
// This set and talk_sda_states have no state in common, so the two outputs are never 1 together.
// Some states, such as 2 and 7, are in neither.
constexpr state_set listen_sda_states =
    states({{0, 1},   {4, 4},   {8, 9},   {12, 13}, {20, 22}, {27, 29}, {32, 32}, {35, 37},
            {39, 39}, {41, 41}, {44, 44}, {47, 47}, {49, 49}, {51, 51}, {54, 54}, {57, 57},
            {59, 65}, {68, 69}, {71, 71}, {73, 127}});
constexpr state_set talk_sda_states =
    states({{3, 3}, {5, 6}, {17, 18}, {30, 31}, {33, 33}, {50, 50}, {56, 56}});
// These states must stay out of both sets above: ack_en alone then picks exactly one of listening
// and talking.
constexpr state_set ack_states = states({{25, 25}, {38, 38}, {43, 43}});

// Index: ack_en (9), rw (8), sda_bit (7), state (6:0).
template <const state_set& Set>
constexpr unsigned in_states(unsigned i) {
  // Only the state field is used, so each answer repeats for all eight combinations of ack_en, rw
  // and sda_bit. Taking the set as a template argument gives each set a plain function that can be
  // passed to fill.
  return Set.has(field(i, 0, 7)) ? 1 : 0;
}
constexpr unsigned listen_sda(unsigned i) {
  // In state 38, index 38 (ack_en 0) gives 1 here and 0 in talk_sda; index 550 (ack_en 1) gives
  // the reverse.
  return (listen_sda_states.has(field(i, 0, 7)) || (ack_states.has(field(i, 0, 7)) && !bit(i, 9))) ? 1 : 0;
}
constexpr unsigned talk_sda(unsigned i) {
  return (talk_sda_states.has(field(i, 0, 7)) || (ack_states.has(field(i, 0, 7)) && bit(i, 9))) ? 1 : 0;
}

// Status byte of each state (the register shows it in bits 7..3).
constexpr unsigned status_byte(unsigned i) {
  // rw and sda matter only in the cases that test them. Where sda is tested, a 1 selects the code
  // 8 above the other one, except in states 60 and 61, where it selects the lower code.
  const bool rw = bit(i, 8), sda = bit(i, 7);
  switch (field(i, 0, 7)) {
    case 3: case 5: case 6: return 0x08;
    case 18: case 19: return 0x10;
    // The only state that needs both inputs. Index 394 (rw, sda, state 10) gives 0x48, index 10
    // gives 0x18.
    case 10: return rw ? (sda ? 0x48 : 0x40) : (sda ? 0x20 : 0x18);
    case 11: return sda ? 0x20 : 0x18;
    case 12: return 0x40;
    case 23: case 24: return sda ? 0x30 : 0x28;
    case 26: case 51: return 0x38;
    case 27: case 28: return sda ? 0x58 : 0x50;
    case 59: return 0x48;
    // rw selects between the codes of states 39 and 40; state 52 does the same with those of 54
    // and 53.
    case 33: return rw ? 0xA8 : 0x60;
    case 39: return 0x60;
    case 52: return rw ? 0xB0 : 0x68;
    case 54: return 0x68;
    case 34: case 35: return 0x70;
    case 57: case 58: return 0x78;
    case 46: case 47: return sda ? 0x88 : 0x80;
    case 37: case 55: return sda ? 0x98 : 0x90;
    case 62: case 63: case 64: case 65: case 68: return 0xA0;
    case 40: return 0xA8;
    case 53: return 0xB0;
    case 45: case 48: return sda ? 0xC0 : 0xB8;
    case 60: case 61: return sda ? 0xC0 : 0xC8;
    // Zero is a real status here and needs its own case, because states without one get 0xF8.
    case 66: case 67: return 0x00;
    default: return 0xF8;
  }
}
// Every value above has its low three bits clear, so the shift loses nothing and the result fits
// five bits: 0x48 becomes 9 and 0xF8 becomes 31.
constexpr unsigned status_code(unsigned i) { return status_byte(i) >> 3; }

constexpr auto pd_count_table = fill<std::uint8_t, 16>(pd_count_next);

// The outputs are split into one table per signal because each destination is a separate array;
// the 128 entries repeat the same four rows for every input combination.
constexpr auto pd_init_bar_table = fill<std::uint8_t, 128>([](unsigned i) { return pd_ctrl_outputs(i).init_counter_pd_bar; });
constexpr auto pd_new_state_table = fill<std::uint8_t, 128>(pd_ctrl_next);
constexpr auto pd_sda_out_table = fill<std::uint8_t, 128>([](unsigned i) { return pd_ctrl_outputs(i).sda_out_pd; });
constexpr auto pd_i2int_table = fill<std::uint8_t, 128>([](unsigned i) { return pd_ctrl_outputs(i).i2int_set_pd; });
constexpr auto pd_shift_en_table = fill<std::uint8_t, 128>([](unsigned i) { return pd_ctrl_outputs(i).shift_en_pd; });
constexpr auto pd_start_reset_table = fill<std::uint8_t, 128>([](unsigned i) { return pd_ctrl_outputs(i).start_reset_tmp; });

constexpr auto pd_table = fill<std::uint8_t, 1024>(in_states<pd_states>);
constexpr auto scl_rst_table = fill<std::uint8_t, 1024>(in_states<scl_rst_states>);
constexpr auto bus_free_table = fill<std::uint8_t, 1024>(in_states<bus_free_states>);
// talk_sda and listen_sda have functions of their own since in_states cannot see ack_en.
constexpr auto talk_sda_table = fill<std::uint8_t, 1024>(talk_sda);
constexpr auto bus_owner_table = fill<std::uint8_t, 1024>(in_states<bus_owner_states>);
constexpr auto i2sto_rst_table = fill<std::uint8_t, 1024>(in_states<i2sto_rst_states>);
constexpr auto freeze_sck_table = fill<std::uint8_t, 1024>(in_states<freeze_sck_states>);
constexpr auto listen_sda_table = fill<std::uint8_t, 1024>(listen_sda);
constexpr auto ignore_i2sta_table = fill<std::uint8_t, 1024>(in_states<ignore_i2sta_states>);
constexpr auto bit_count_rst_table = fill<std::uint8_t, 1024>(in_states<bit_count_rst_states>);
constexpr auto arbitration_lost_table = fill<std::uint8_t, 1024>(in_states<arbitration_lost_states>);
constexpr auto i2int_set_normal_table = fill<std::uint8_t, 1024>(in_states<i2int_set_normal_states>);
constexpr auto enable_shift_data_table = fill<std::uint8_t, 1024>(in_states<enable_shift_data_states>);
constexpr auto status_code_table = fill<std::uint8_t, 1024>(status_code);

}  // namespace

// Both interfaces copy the same tables, here and in the groups below, so a change to a shared
// table alters i2c0 and i2c1 alike.
constexpr lut8<16> __Vtable25_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__count_pd_new = pd_count_table;
constexpr lut8<16> __Vtable28_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__count_pd_new = pd_count_table;

constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__init_counter_pd_bar = pd_init_bar_table;
constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state = pd_new_state_table;
constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__sda_out_pd = pd_sda_out_table;
constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_pd = pd_i2int_table;
constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__shift_en_pd = pd_shift_en_table;
constexpr lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__start_reset_tmp = pd_start_reset_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__init_counter_pd_bar = pd_init_bar_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state = pd_new_state_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__sda_out_pd = pd_sda_out_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_pd = pd_i2int_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__shift_en_pd = pd_shift_en_table;
constexpr lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__start_reset_tmp = pd_start_reset_table;

// All tables of this group are read with the one 10-bit index of in_states, even those that depend
// on the state alone.
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pd = pd_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__scl_rst = scl_rst_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_free = bus_free_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__talk_sda = talk_sda_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_owner = bus_owner_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2sto_rst = i2sto_rst_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__freeze_sck = freeze_sck_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__listen_sda = listen_sda_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ignore_i2sta = ignore_i2sta_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bit_count_rst = bit_count_rst_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__arbitration_lost = arbitration_lost_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_normal = i2int_set_normal_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__enable_shift_data = enable_shift_data_table;
constexpr lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ctrl__DOT__status_code_out = status_code_table;
// Same signals in the same order as group 27; a signal added there needs its counterpart here to
// keep the two interfaces equal.
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pd = pd_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__scl_rst = scl_rst_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_free = bus_free_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__talk_sda = talk_sda_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_owner = bus_owner_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2sto_rst = i2sto_rst_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__freeze_sck = freeze_sck_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__listen_sda = listen_sda_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ignore_i2sta = ignore_i2sta_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bit_count_rst = bit_count_rst_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__arbitration_lost = arbitration_lost_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_normal = i2int_set_normal_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__enable_shift_data = enable_shift_data_table;
constexpr lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ctrl__DOT__status_code_out = status_code_table;

}  // namespace kelto_b
