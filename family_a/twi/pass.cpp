// Two-wire interface flops clocked by bus-line and bit-level nets: bus-line input selection, the
// sampling of each bus line on both edges of the other, the client's bit-level state, bit counter,
// shift register and flags, its output and wake request.
#include "family_a/model/Vsim_top.h"
#include "family_a/twi/idle.h"

namespace kelto_a {

namespace {

// Nets of clk_twi, by their use here.
constexpr unsigned kFlagAClr = 0, kFlagBClr = 1, kBitClk = 2, kMainClk = net::clk_twi_main, kStatePreset = 4,
                   kLoadClr = 5, kFfBClr = 6, kShiftClk = 7, kFfASet = 8, kAFallClr = 9, kAFallSyncClr = 10,
                   kARiseClr = 11, kLineA = 12, kBFallClr = 13, kBFallSyncClr = 14, kBRiseClr = 15,
                   kLineB = 16;
constexpr unsigned twi(unsigned n) { return net_base::clk_twi + n; }
constexpr unsigned kClientRst = net_base::clk_clkctrl + net::rst_periph_b8;
// Nets 1 and 2 of clk_isynt_misc: their falling edges clock the synchronisers and flags.
constexpr unsigned kSyncClkA = net_base::clk_isynt_misc + 1, kSyncClkB = net_base::clk_isynt_misc + 2;
static_assert(kSyncClkB == kSyncClkA + 1, "the synchroniser clocks lie together");
constexpr unsigned kClkTwiNets = sizeof(ClockNetSignals::clk_twi);

// Bus-line inputs by route bits 5:4 of port_mux_twi_spi_route: pin input numbers (1 to 8) of
// bus line a, bus line b, dual line a, dual line b.
constexpr uint8_t kLineInputs[4][4] = {{1, 5, 3, 7}, {2, 5, 4, 7}, {2, 6, 4, 8}, {2, 5, 4, 7}};

// One-hot client states read by the output, and the interrupt-wake bits written here.
constexpr unsigned kStateBitcntDone = 1, kStateA = 3, kStateB = 4, kStateC = 2;
constexpr unsigned kWakeBit = 13, kWakeZeroBit = 14, kCtlWakeEnable = 6;
constexpr uint8_t kBitcntPreset = 7;

// The nets of the interface's flops (its own clk_twi nets, the two synchroniser clocks, the client
// reset) as the previous two passes left them: none shows an edge, whether tested on its present
// value or on a sampled copy. Then every flop block below would return at its edge tests: the
// idle interface costs this compare.
// The nets are handed in through their groups (the client reset by its value), so the call reads
// no other net.
bool nets_still(const uint8_t* twi, const uint8_t* sync, uint8_t client_rst, const uint8_t* prev,
                const uint8_t* prev2) {
  const auto same = [&](const uint8_t* now, unsigned at, unsigned n) {
    return __builtin_memcmp(now, prev + at, n) == 0 && __builtin_memcmp(prev + at, prev2 + at, n) == 0;
  };
  static_assert(kSyncClkA == net_base::clk_isynt_misc + 1, "the synchroniser clocks' place in their group");
  return same(twi, net_base::clk_twi, kClkTwiNets) && same(sync, kSyncClkA, 2) &&
         client_rst == prev[kClientRst] && prev[kClientRst] == prev2[kClientRst];
}

}  // namespace

void Vsim_top::twi_bus_inputs() {
  if (!rise<net_base::clk_port_mux>()) return;
  twi0_idle_mark = 0;  // the routed lines may move
  const uint8_t* in = kLineInputs[(port_mux_twi_spi_route >> 4) & 3u];
  // Pin input k of the model top is element k - 1 of sim_wrapper_misc.
  twi0_bus_in_a = sim_wrapper_misc[in[0] - 1] & 1u;
  twi0_bus_in_b = sim_wrapper_misc[in[1] - 1] & 1u;
  twi0_dual_in_a = sim_wrapper_misc[in[2] - 1] & 1u;
  twi0_dual_in_b = sim_wrapper_misc[in[3] - 1] & 1u;
}

// Start and stop conditions on the interface's lines: the data line falling while the clock line
// is high marks the bus busy, toggles the start count and sets the client's start flop; rising
// while it is high, a stop, marks it free.
void Vsim_top::twi_line_conditions() {
  const uint8_t d_fall = fall<twi(kLineB)>(), d_rise = rise<twi(kLineB)>();
  if (!(d_fall | d_rise) || !(clk_twi[kLineA] & 1u)) return;
  if (d_fall) {
    twi0_bus_busy = static_cast<uint8_t>(((twi0_bus_busy | 1u) ^ 2u) & 3u);
    twi0_client_ff_a = 1;
  } else {
    twi0_bus_busy &= 2u;
  }
}

// Bus-line samples, their synchronisers and the two flags, from the values before the edges.
void Vsim_top::twi_line_flops() {
  const uint8_t a_fall = fall<twi(kLineA)>(), a_rise = rise<twi(kLineA)>();
  const uint8_t b_fall = fall<twi(kLineB)>(), b_rise = rise<twi(kLineB)>();
  const uint8_t sync_a = fall<kSyncClkA>(), sync_b = fall<kSyncClkB>();
  const uint8_t a_fall_clr = rise<twi(kAFallClr)>(), a_rise_clr = rise<twi(kARiseClr)>();
  const uint8_t b_fall_clr = rise<twi(kBFallClr)>(), b_rise_clr = rise<twi(kBRiseClr)>();
  const uint8_t a_sync_clr = rise<twi(kAFallSyncClr)>(), b_sync_clr = rise<twi(kBFallSyncClr)>();
  const uint8_t flag_a_edge = sync_b | rise<twi(kFlagAClr)>();
  const uint8_t flag_b_edge = sync_a | rise<twi(kFlagBClr)>();
  if (!(a_fall | a_rise | b_fall | b_rise | sync_a | sync_b | a_fall_clr | a_rise_clr | b_fall_clr |
        b_rise_clr | a_sync_clr | b_sync_clr | flag_a_edge | flag_b_edge))
    return;
  const uint8_t* n = clk_twi;
  uint8_t a_fall_sample = twi0_a_fall_sample, a_rise_sample = twi0_a_rise_sample;
  uint8_t b_fall_sample = twi0_b_fall_sample, b_rise_sample = twi0_b_rise_sample;
  uint8_t a_fall_sync = twi0_a_fall_sync, b_fall_sync = twi0_b_fall_sync;
  uint8_t flag_a = twi0_flag_a, flag_b = twi0_flag_b;
  if (a_fall | a_fall_clr) a_fall_sample = n[kAFallClr] ? 0 : twi0_bus_in_a;
  if (a_rise | a_rise_clr) a_rise_sample = n[kARiseClr] ? 0 : twi0_bus_in_a;
  if (b_fall | b_fall_clr) b_fall_sample = n[kBFallClr] ? 0 : twi0_bus_in_b;
  if (b_rise | b_rise_clr) b_rise_sample = n[kBRiseClr] ? 0 : twi0_bus_in_b;
  if (sync_a | a_sync_clr) a_fall_sync = n[kAFallSyncClr] ? 0 : twi0_a_fall_sample;
  if (sync_b | b_sync_clr) b_fall_sync = n[kBFallSyncClr] ? 0 : twi0_b_fall_sample;
  if (flag_a_edge) flag_a = n[kFlagAClr] ? 0 : 1;
  if (flag_b_edge) flag_b = n[kFlagBClr] ? 0 : 1;
  twi0_a_fall_sample = a_fall_sample;
  twi0_a_rise_sample = a_rise_sample;
  twi0_b_fall_sample = b_fall_sample;
  twi0_b_rise_sample = b_rise_sample;
  twi0_a_fall_sync = a_fall_sync;
  twi0_b_fall_sync = b_fall_sync;
  twi0_flag_a = flag_a;
  twi0_flag_b = flag_b;
  // Bit 0 of each SDA hold line is its flag; the line's clear empties every stage, so the next
  // clock fall starts a whole hold again.
  if (flag_a_edge) twi0_vec_a = n[kFlagAClr] ? 0 : static_cast<uint16_t>((twi0_vec_a & ~1u) | flag_a);
  if (flag_b_edge) twi0_vec_b = n[kFlagBClr] ? 0 : static_cast<uint16_t>((twi0_vec_b & ~1u) | flag_b);
}

// Client bit logic on the bit clock's falling edge and the shift clock's falling edge, with their
// asynchronous presets and clears, from the values before the edges.
void Vsim_top::twi_client_flops() {
  const uint8_t bit_edge = fall<twi(kBitClk)>();
  const uint8_t rst_edge = rise<kClientRst>();
  const uint8_t shift_edge = fall<twi(kShiftClk)>();
  const uint8_t state_set = rise<twi(kStatePreset)>(), load_clr = rise<twi(kLoadClr)>();
  const uint8_t ff_b_clr = rise<twi(kFfBClr)>(), ff_a_set = rise<twi(kFfASet)>();
  if (!(bit_edge | rst_edge | shift_edge | state_set | load_clr | ff_b_clr | ff_a_set)) return;
  const uint8_t rst = clk_clkctrl[net::rst_periph_b8];
  const uint8_t* n = clk_twi;
  uint8_t state = twi0_client_state, load = twi0_client_load, ff_a = twi0_client_ff_a, ff_b = twi0_client_ff_b;
  uint8_t bitcnt = twi0_client_bitcnt, ff_c = twi0_client_ff_c, ff_d = twi0_client_ff_d, ff_e = twi0_client_ff_e;
  uint8_t shift = twi0_client_shift;
  if (bit_edge | state_set) state = n[kStatePreset] ? 1 : twi0_client_state_next;
  if (bit_edge | load_clr) load = n[kLoadClr] ? 0 : twi0_client_load_next;
  if (bit_edge | ff_b_clr) ff_b = n[kFfBClr] ? 0 : twi0_client_ff_b_next;
  if (bit_edge | ff_a_set) ff_a = n[kFfASet] ? 1 : 0;
  if (bit_edge) twi0_client_evt ^= twi0_client_evt_next;
  if (bit_edge | rst_edge) {
    bitcnt = rst ? kBitcntPreset : twi0_client_bitcnt_next;
    ff_c = rst ? 0 : twi0_client_ff_c_next;
    ff_d = rst ? 0 : twi0_client_ff_d_next;
    if (rst || twi0_client_clear)
      ff_e = 0;
    else if (twi0_client_go && ((twi0_client_state >> kStateBitcntDone) & 1u) && twi0_client_bitcnt == 0)
      ff_e = 1;
  }
  if (shift_edge | rst_edge) {
    if (rst)
      shift = 0;
    else if (twi0_client_ctrl & 1u)
      shift = twi0_client_load ? twi0_client_data
                               : static_cast<uint8_t>(twi0_client_shift << 1 | (twi0_client_shift_in & 1u));
  }
  twi0_client_state = state;
  twi0_client_load = load;
  twi0_client_ff_a = ff_a;
  twi0_client_ff_b = ff_b;
  twi0_client_bitcnt = bitcnt;
  twi0_client_ff_c = ff_c;
  twi0_client_ff_d = ff_d;
  twi0_client_ff_e = ff_e;
  twi0_client_shift = shift;
}

uint8_t Vsim_top::twi_client_out_wire() const {
  const unsigned s = twi0_client_state;
  const unsigned m = (twi0_client_word_b >> 1) & 1u;
  const unsigned a = ((s >> kStateA) & 1u) & m & (((twi0_client_shift >> 7) & 1u) ^ 1u);
  const unsigned b = ((s >> kStateB) & 1u) & twi0_client_aux & (m ^ 1u);
  const unsigned c = ((s >> kStateC) & 1u) & twi0_client_aux;
  return static_cast<uint8_t>(((a | b | c) ^ 1u) | twi0_client_ff_d);
}

// The derived outputs of the flops above, recomputed after their edges.
void Vsim_top::twi_outputs_run() {
  if (nets_still(clk_twi, clk_isynt_misc + 1, clk_clkctrl[net::rst_periph_b8], clk_net_prev, clk_net_prev2)) return;
  twi0_idle_mark = 0;
  const uint8_t main_edge = rise<twi(kMainClk)>();
  const uint8_t bit_edge = fall<twi(kBitClk)>();
  if (main_edge | rise<twi(kARiseClr)>() | rise<twi(kLineA)>())
    twi0_line_a_out = (twi0_ctl_a ^ 1u) | twi0_a_rise_sample;
  if (main_edge | rise<twi(kBRiseClr)>() | rise<twi(kLineB)>())
    twi0_line_b_out = (twi0_ctl_b ^ 1u) | twi0_b_rise_sample;
  if (main_edge | rise<twi(kStatePreset)>() | rise<kClientRst>() | bit_edge | fall<twi(kShiftClk)>())
    twi0_client_out_a = twi_client_out_wire();
  if (main_edge | rise<twi(kFfBClr)>() | bit_edge) {
    const uint64_t wake = ((twi0_client_ctrl >> kCtlWakeEnable) & 1u) & twi0_client_ff_b;
    irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBit | uint64_t{1} << kWakeZeroBit)) | wake << kWakeBit;
  }
}

// The bus-line and client flops stand after the interface's time-out and status block. While
// their nets stand on a disabled interface, the flops' group of the idle marker is set (idle.h).
void Vsim_top::pass_twi_run() {
  // The client pins' start flop (dual mode): clocked and preset with the client's address-event flop
  // (twi_client_flops), and set by a start condition on the client pins, which their condition logic
  // found earlier in this pass (its set term, 1 in the pass that found it); the clock and the preset
  // win. Its one writer, ahead of the test that the nets stand.
  const uint8_t start_edge = fall<twi(kBitClk)>() | rise<twi(kFfASet)>();
  if (start_edge | twi0_dual_start_set) twi0_dual_start_ff = start_edge ? (clk_twi[kFfASet] ? 1 : 0) : 1;
  if (nets_still(clk_twi, clk_isynt_misc + 1, clk_clkctrl[net::rst_periph_b8], clk_net_prev, clk_net_prev2)) {
    if (twi_disabled() && !(rst_status & kTwiIdleResetBits) && !(sys_reset_hold & 1u))
      twi0_idle_mark |= kTwiIdleFlops;
    return;
  }
  twi0_idle_mark = 0;
  twi_line_flops();
  twi_client_flops();
  twi_line_conditions();
}

}  // namespace kelto_a
