// Custom logic, table side: the input candidates, the input selection and truth tables, the table
// clocks and resets, the filter and edge selection, the latches and outputs of the sequential units,
// the final outputs and what the pins, the event system and the interrupt catchers take from them,
// and the module's core clock.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

inline unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

constexpr uint32_t kCfgEnable = 1u << 0, kCfgEdge = 1u << 7;
constexpr unsigned kCfgClkSrcShift = 1, kCfgFilterShift = 4, kCfgInSelShift = 8, kCfgTruthShift = 24;
constexpr uint8_t kCtrlEnable = 0x01, kCtrlRunStdby = 0x40, kSeqModeMask = 0x0F;
constexpr unsigned kStandby = 1, kDeepSleep = 2;

// Nets of clk_ccl per table k: the table clock and reset; the catchers' a clock, a clear, b clock,
// b clear (net::clk_ccl_rise0, clk_ccl_irq0_a, clk_ccl_fall0, clk_ccl_irq0_b + 4k).
constexpr unsigned lut_clk(unsigned k) { return net::clk_ccl_lut0 + 2 * k; }
constexpr unsigned lut_rst_n(unsigned k) { return net::ccl_lut0_rst_n + 2 * k; }
// Bits of ccl_idle_mark: the selects stand (registers.cpp); the catchers' clears stand at their idle
// values; the table network's outputs stand at their values for an empty configuration; the write
// strobes, core terms and core clock last ran with the module off.
constexpr uint8_t kIdleSelects = 1, kIdleClears = 2, kIdleNetwork = 4, kIdleCore = 8;

// Pins of input code 5 in the pin vector: tables 0-2 take pins 0-2 of ports A, C and D.
constexpr unsigned kPinBase[3] = {0, 14, 22};
// Port F's first pin in the pin vector (table 3 takes pins F0, F1, F2).
constexpr unsigned kPortFBase = 34;

// Input select code of input i of table k.
inline unsigned code(uint32_t cfg, unsigned i) { return (cfg >> (kCfgInSelShift + 4 * i)) & 0xFu; }

// The output of a sequential unit: the flip-flop in modes 1 and 2, the data latch in mode 3, the
// set/reset latch (or the odd table under the reset hold) in mode 4, 0 in every other mode.
inline unsigned seq_out(unsigned mode, unsigned q, unsigned d, unsigned b) {
  switch (mode & kSeqModeMask) {
    case 1:
    case 2: return q & 1u;
    case 3: return d & 1u;
    case 4: return b & 1u;
    default: return 0;
  }
}

}  // namespace

// Fields that hold a signal under more than one name: the gated outputs ccl_lut_gated (also
// ccl_lut_raw), the final outputs ccl_pair0_out / ccl_pair1_out (aux_pair_a / aux_pair_b) and
// aux_pair_word (aux_pair_word_b); a table's candidates of codes 4-7 ccl_lut[k].in_pre
// (ccl_lut0_in_b .. ccl_lut3_in_b); the input codes, the units' modes and the configuration words are read from
// the registers themselves (ccl_insel, ccl_seq_mode, ccl_lut_cfg_q); the table clocks and resets
// are the clk_ccl nets (ccl_clk_vec_a, ccl_clk_vec_b); the wake terms ccl_edge_req (ccl_wake_req).

// Every pass, with the register selects: the run state in sleep, the inputs of codes 0-3, the table
// fields the clocks read, the latch enables and the values offered to the pins.
void Vsim_top::ccl_core_terms() {
  const unsigned sleep = sleepctrl_out_b;
  ccl_run = static_cast<uint8_t>(
      ((((ccl_ctrl & kCtrlRunStdby) ? 0u : 1u) & bit(sleep, kStandby)) | bit(sleep, kDeepSleep)) ^ 1u);
  const unsigned on = ccl_ctrl & kCtrlEnable;
  uint8_t latch_en = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const uint32_t cfg = ccl_lut_cfg[k];
    CclLut& lut = ccl_lut[k];
    lut.filt_sel = (cfg >> kCfgFilterShift) & 3u;
    const unsigned src = (cfg >> kCfgClkSrcShift) & 7u;
    lut.clk_src = static_cast<uint8_t>(on ? src : 0u);
    const unsigned osc = bit(src, 2) & (cfg & kCfgEnable) & on;
    lut.clk_osc = static_cast<uint8_t>(osc);
    lut.clk_osc_sel = static_cast<uint8_t>(osc ? src & 3u : 0u);
    latch_en |= static_cast<uint8_t>((clk_ccl[lut_rst_n(k)] & ccl_run & 1u) << k);
    // A disabled table reads no input (its input fields hold): its outputs are 0 whatever they are.
    if (!(cfg & kCfgEnable)) continue;
    uint8_t in_a = 0;
    for (unsigned i = 0; i < 3; ++i) {
      unsigned v = 0;
      switch (code(cfg, i)) {
        case 1: v = bit(ccl_seq_out_pair, k); break;
        case 2: v = bit(aux_pair_word, (k + 1) & 3u); break;
        case 3: v = bit(event_sys_user_in, 2 * k); break;
        default: break;
      }
      in_a |= static_cast<uint8_t>(v << i);
    }
    lut.in_a = in_a;
  }
  ccl_latch_en = latch_en;
  ports_term_store(ccl_pin_out, ccl_lut_oe & aux_pair_word & 0xFu);
}

// The clock nets formed with the core terms: the core clock (main clock through a gate cell: the
// module enable while awake; in sleep only while a table needs its clock and the module may run),
// each table's reset net (held from a change of its enable until its clock has registered it), the
// sequential units' resets (their even tables'), and the catchers' clocks (final output k and its
// inverse; the core clock under the reset hold).
void Vsim_top::ccl_core_clock() {
  const uint8_t hold = sys_reset_hold & 1u;
  const unsigned sleep = sleepctrl_out_b, on = ccl_ctrl & kCtrlEnable;
  const bool asleep = bit(sleep, kStandby) | bit(sleep, kDeepSleep);
  const bool core_on = asleep ? (ccl_lut_clk_use != 0) && on && (ccl_run & 1u) : on != 0;
  clk_ccl[net::clk_ccl_core] = gate_clock(clk_main, clk_ccl_core_en, core_on, hold);
  const uint8_t rst_n = rst_n_periph & 1u;
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned same = (ccl_lut[k].out_ff & 1u) == (ccl_lut_cfg[k] & kCfgEnable);
    clk_ccl[lut_rst_n(k)] = static_cast<uint8_t>(hold ? rst_n : rst_n & same);
    const uint8_t out = bit(aux_pair_word, k);
    clk_ccl[net::clk_ccl_rise0 + 4 * k] = hold ? clk_ccl[net::clk_ccl_core] : out;
    clk_ccl[net::clk_ccl_fall0 + 4 * k] = hold ? clk_ccl[net::clk_ccl_core] : static_cast<uint8_t>(out ^ 1u);
  }
  clk_ccl[net::ccl_seq0_rst_n] = clk_ccl[lut_rst_n(0)];
  clk_ccl[net::ccl_seq1_rst_n] = clk_ccl[lut_rst_n(2)];
}

// The final outputs packed for the event system, the pins and the codes that read them; the units'
// outputs twice each; under the net guard, the units' clocks (tables 0 and 2's clock nets).
void Vsim_top::ccl_pair_word() {
  aux_pair_word = static_cast<uint8_t>((ccl_pair0_out & 3u) | (ccl_pair1_out & 3u) << 2);
  const unsigned u0 =
      i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u;
  const unsigned u1 =
      i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u;
  ccl_seq_out_pair = static_cast<uint8_t>(u0 * 3u | u1 * 3u << 2);
  if (!clock_nets_driven) {
    clk_ccl[net::ccl_clk_b0] = clk_ccl[lut_clk(0)];
    clk_ccl[net::ccl_clk_b2] = clk_ccl[lut_clk(2)];
  }
}

// The capture timers' outputs for codes 12 and 14 (codes 13 and 15 read 0); under the net guard the
// catchers' clears: a catcher is held clear while its edge is off in the table's interrupt mode, and
// once its caught edge has reached the second synchroniser stage or under the peripheral reset.
void Vsim_top::ccl_catcher_clears() {
  uint8_t* const tc_in[4] = {&ccl_tc_in0, &ccl_tc_in1, &ccl_tc_in2, &ccl_tc_in3};
  const uint8_t seen[4] = {ccl_edge_seen0, ccl_edge_seen1, ccl_edge_seen2, ccl_edge_seen3};
  for (unsigned k = 0; k < 4; ++k) {
    const uint32_t cfg = ccl_lut_cfg[k];
    if (!(cfg & kCfgEnable)) continue;  // read by the table's inputs only: held while it is off
    uint8_t v = 0;
    for (unsigned j = 0; j < 3; ++j) v |= static_cast<uint8_t>((timcapt[j].out & 1u & (bit(code(cfg, j), 0) ^ 1u)) << j);
    *tc_in[k] = v;
  }
  ccl_idle_mark &= static_cast<uint8_t>(~kIdleClears);
  if (clock_nets_driven) return;
  const uint8_t rst_n = rst_n_periph & 1u;
  if (ccl_irq_mode == 0 && !(sys_reset_hold & 1u)) {
    // No table has an interrupt mode (the idle case): every catcher held clear. With no table
    // enabled either, nothing here moves until the registers or the reset hold do.
    for (unsigned k = 0; k < 4; ++k) clk_ccl[net::clk_ccl_irq0_a + 4 * k] = clk_ccl[net::clk_ccl_irq0_b + 4 * k] = 1;
    if (!((ccl_lut_cfg[0] | ccl_lut_cfg[1] | ccl_lut_cfg[2] | ccl_lut_cfg[3]) & kCfgEnable)) ccl_idle_mark |= kIdleClears;
    return;
  }
  for (unsigned k = 0; k < 4; ++k) {
    if (sys_reset_hold & 1u) {
      clk_ccl[net::clk_ccl_irq0_a + 4 * k] = clk_ccl[net::clk_ccl_irq0_b + 4 * k] = static_cast<uint8_t>(rst_n ^ 1u);
      continue;
    }
    const unsigned y = (seen[k] & 1u) | (rst_n ^ 1u);
    const unsigned mode = (ccl_irq_mode >> (2 * k)) & 3u;
    clk_ccl[net::clk_ccl_irq0_a + 4 * k] = static_cast<uint8_t>((bit(mode, 0) & (y ^ 1u)) ^ 1u);
    clk_ccl[net::clk_ccl_irq0_b + 4 * k] = static_cast<uint8_t>((bit(mode, 1) & (y ^ 1u)) ^ 1u);
  }
}

// Idle call site of the catchers' clears: the marker set by their last run (the register block and
// host writes clear it) and still no reset hold.
void Vsim_top::ccl_catcher_clears_if_due() {
  if (m_activity.on && (ccl_idle_mark & kIdleClears) && !(sys_reset_hold & 1u)) return;
  ccl_catcher_clears();
}

// The pin network's share, in every pass while anything is set up: each table's inputs (codes 4-7
// pre-selected: its second event input, its pins, the comparator; codes 8-11: the serial ports'
// transmit lines, the SPI's output word, the waveform outputs), the truth table, the table clock, the filter and edge selection, the
// sequential units' latches and outputs, the final outputs of both pairs.
void Vsim_top::ccl_table_network() {
  // Nothing set up since the network last found so, and the core clock where it was: its outputs
  // stand (the register block and host writes clear the marker).
  if (m_activity.on && (ccl_idle_mark & kIdleNetwork) && ccl_lut[0].clk_sel == clk_ccl[net::clk_ccl_core]) return;
  ccl_idle_mark &= static_cast<uint8_t>(~kIdleNetwork);
  const unsigned on = ccl_ctrl & kCtrlEnable, hold = sys_reset_hold & 1u;
  uint8_t& out0 = i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  uint8_t& out1 = i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre;
  if ((ccl_lut_cfg[0] | ccl_lut_cfg[1] | ccl_lut_cfg[2] | ccl_lut_cfg[3]) == 0 && ccl_seq_ctrl0 == 0 &&
      ccl_seq_ctrl1 == 0 && (ccl_seq[0].dlatch | ccl_seq[0].rslatch | ccl_seq[1].dlatch | ccl_seq[1].rslatch) == 0 &&
      (out0 | out1) == 0) {
    // Nothing set up: every table's output, filter and clock as the full network gives them for
    // zero configurations (the latches, empty, stay empty; the units' outputs stay 0).
    const uint8_t core = clk_ccl[net::clk_ccl_core];
    for (unsigned k = 0; k < 4; ++k) {
      CclLut& lut = ccl_lut[k];
      lut.truth = 0;
      lut.filt_out = 0;
      lut.clk_sel = core;
      if (!clock_nets_driven) clk_ccl[lut_clk(k)] = core;
    }
    ccl_lut_gated = 0;
    ccl_pair0_out = ccl_pair1_out = 0;
    if (!clock_nets_driven) ccl_idle_mark |= kIdleNetwork;
    return;
  }
  // The serial ports' transmit lines, read only while a table may select them.
  const unsigned tx = bit(usart[0].pin_ovr, 10) | bit(usart[1].pin_ovr, 10) << 1 | bit(usart[2].pin_ovr, 10) << 2;
  ccl_grp2_src0 = static_cast<uint8_t>(tx);
  const uint8_t tc_in[4] = {ccl_tc_in0, ccl_tc_in1, ccl_tc_in2, ccl_tc_in3};
  uint8_t gated = 0;
  for (unsigned k = 0; k < 4; ++k) {
    CclLut& lut = ccl_lut[k];
    const uint32_t cfg = ccl_lut_cfg[k];
    const unsigned enabled = cfg & kCfgEnable, src = lut.clk_src;
    if (!enabled) {
      // A disabled table: output 0, its input fields held; its clock net and filter selection as
      // for an enabled one.
      lut.truth = 0;
      lut.clk_sel = static_cast<uint8_t>(bit(src, 0) ? 0u : clk_ccl[net::clk_ccl_core]);
      if (!clock_nets_driven)
        clk_ccl[lut_clk(k)] = lut.clk_osc ? 0 : lut.clk_sel;
      const unsigned fs = lut.filt_sel & 3u;
      lut.filt_out = static_cast<uint8_t>(fs == 1 ? bit(ccl_in[k].filter, 1) : fs == 2 ? bit(ccl_in[k].filter, 3) : 0u);
      continue;
    }
    uint8_t pre = 0, grp2 = 0, in = 0;
    for (unsigned i = 0; i < 3; ++i) {
      const unsigned c = code(cfg, i);
      unsigned p = 0;
      switch (c & 3u) {
        case 0: p = bit(event_sys_user_in, 2 * k + 1); break;
        case 1:
          // Table 3: port F pins 0 and 1 at their levels, pin 2 from the pin vector.
          if (k < 3)
            p = static_cast<unsigned>(port_pin_in_vec >> (kPinBase[k] + i) & 1u);
          else
            p = i < 2 ? pin_level[kPortFBase + i] & 1u : static_cast<unsigned>(port_pin_in_vec >> (kPortFBase + 2) & 1u);
          p &= hold ^ 1u;
          break;
        case 2: p = analog_cmp_ev & 1u; break;
        default: break;
      }
      pre |= static_cast<uint8_t>(p << i);
      unsigned g2 = 0;
      switch (c & 3u) {
        case 0: g2 = bit(ccl_grp2_src0, i); break;
        case 1: g2 = bit(ccl_grp2_src1, i); break;
        case 2: g2 = bit(wave_timer_out_value_lo, i); break;
        default: break;
      }
      grp2 |= static_cast<uint8_t>(g2 << i);
      const uint8_t group[4] = {lut.in_a, pre, grp2, tc_in[k]};
      in |= static_cast<uint8_t>(bit(group[c >> 2], i) << i);
    }
    lut.in_pre = pre;
    lut.in_grp2 = grp2;
    lut.in = in;
    const unsigned index = bit(in, 0) | bit(in, 1) << 1 | (src == 1 ? 0u : bit(in, 2) << 2);
    lut.truth = static_cast<uint8_t>(bit(cfg, kCfgTruthShift + index) & enabled);
    lut.clk_sel = static_cast<uint8_t>(bit(src, 0) ? enabled & on & bit(in, 2) : clk_ccl[net::clk_ccl_core]);
    if (!clock_nets_driven)
      clk_ccl[lut_clk(k)] = lut.clk_osc ? static_cast<uint8_t>(lut.clk_osc_sel < 3 ? bit(clk_osc_trio, lut.clk_osc_sel) : 0u)
                                        : lut.clk_sel;
    unsigned filt = 0;
    switch (lut.filt_sel & 3u) {
      case 0: filt = lut.truth; break;
      case 1: filt = bit(ccl_in[k].filter, 1); break;
      case 2: filt = bit(ccl_in[k].filter, 3); break;
      default: break;
    }
    lut.filt_out = static_cast<uint8_t>(filt);
    const unsigned edge_ok = (cfg & kCfgEdge) ? (ccl_in[k].aux & 1u) ^ 1u : 1u;
    gated |= static_cast<uint8_t>((enabled & filt & edge_ok) << k);
  }
  ccl_lut_gated = gated;

  // Sequential units: unit u takes tables 2u (even) and 2u + 1 (odd).
  uint8_t* const out_pre[2] = {
      &i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre,
      &i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre};
  const uint8_t dout[2] = {i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
                           i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout};
  const uint8_t mode[2] = {static_cast<uint8_t>(ccl_seq_ctrl0 & kSeqModeMask),
                           static_cast<uint8_t>(ccl_seq_ctrl1 & kSeqModeMask)};
  uint8_t pair[2];
  for (unsigned u = 0; u < 2; ++u) {
    const unsigned e = bit(gated, 2 * u), o = bit(gated, 2 * u + 1), l = bit(ccl_latch_en, 2 * u);
    CclSeq& s = ccl_seq[u];
    if (!l)
      s.dlatch = 0;
    else if (o | hold)
      s.dlatch = static_cast<uint8_t>(e);
    if (l && e)
      s.rslatch = 1;
    else if (!l || (o && !hold))
      s.rslatch = 0;
    const unsigned b = hold ? o : s.rslatch & 1u;
    const unsigned even_out = mode[u] != 0 ? *out_pre[u] & 1u : e;  // the unit's output as the block found it
    pair[u] = static_cast<uint8_t>((even_out | o << 1) * on);
    *out_pre[u] = static_cast<uint8_t>(seq_out(mode[u], dout[u], s.dlatch, b));
  }
  ccl_pair0_out = pair[0];
  ccl_pair1_out = pair[1];
}

// The pass's call of the write strobes, core terms and core clock, skipped at a fixpoint
// (activity.md). The key holds the analog modules' nets (the core clock and the table resets among
// them), the guard of the nets and what else these functions read outside the custom logic's part.
void Vsim_top::ccl_core_if_due() {
  run_unless_fixed(
      m_cclCore,
      [this] {
        CclCoreKey k{};
        k.slot = periph_slot(bus_periph_word, blk::ccl).word;
        k.user_in = event_sys_user_in;
        copy_analog_nets(k.nets);
        k.sleep = sleepctrl_out_b, k.aux = aux_pair_word, k.hold = sys_reset_hold, k.clk_main = clk_main;
        k.core_en = clk_ccl_core_en, k.rst_n = rst_n_periph, k.driven = clock_nets_driven;
        return k;
      },
      [this] {
        ccl_write_strobes();
        ccl_core_terms();
        if (!clock_nets_driven) ccl_core_clock();
        ccl_core_mark();
      });
}

// Bit 3 of the idle marker, after a run of the write strobes, core terms and core clock: set when
// that run found the module off, no table enabled, the block not addressed, no reset hold, the final
// outputs 0 and the core clock's latch shut. Their outputs then follow the module's registers and
// nets, the peripheral reset and the sleep state (through the run term) alone, whatever the main
// clock does. The register block and host writes clear it.
void Vsim_top::ccl_core_mark() {
  const bool idle = !(ccl_ctrl & kCtrlEnable) &&
                    !((ccl_lut_cfg[0] | ccl_lut_cfg[1] | ccl_lut_cfg[2] | ccl_lut_cfg[3]) & kCfgEnable) &&
                    !slot_addressed(periph_slot(bus_periph_word, blk::ccl), blk::ccl) && !(sys_reset_hold & 1u) &&
                    aux_pair_word == 0 && !(clk_ccl_core_en & 1u) && !clock_nets_driven;
  ccl_idle_mark = static_cast<uint8_t>((ccl_idle_mark & ~kIdleCore) | (idle ? kIdleCore : 0u));
}

// At rest (rest_gate.cpp): every idle marker set (the selects, the catchers' clears, the table
// network, the core terms), the final outputs packed and the units' outputs 0 with the units' clocks
// their tables' (the pair word's fixpoint), the table network's clock select still the core clock,
// and the read side's flag-write words and read word as a pass without an access leaves them. Only
// the custom logic's own blocks and functions move these.
bool Vsim_top::ccl_at_rest() const {
  constexpr uint8_t all = kIdleSelects | kIdleClears | kIdleNetwork | kIdleCore;
  return (ccl_idle_mark & all) == all && (aux_pair_word | ccl_seq_out_pair) == 0 &&
         clk_ccl[net::ccl_clk_b0] == clk_ccl[lut_clk(0)] && clk_ccl[net::ccl_clk_b2] == clk_ccl[lut_clk(2)] &&
         ccl_lut[0].clk_sel == clk_ccl[net::clk_ccl_core] &&
         (ccl_lut_wr0 | ccl_lut_wr1 | ccl_lut_wr2 | ccl_lut_wr3) == 0 && ccl_rdata <= 1u;
}

// What can wake the custom logic from outside within a pass: an edge pending on its nets (the module
// and core clocks, the catchers', the tables' clocks and resets, the units'), on the synchronisers'
// clear it shares with the ADC or on the peripheral reset; the module clock's latch open; an access
// of its block; a sleep state that moves its run term. With no table enabled it reads no other
// module's outputs (event lines, pins, the comparator, the timers, the serial lines).
bool Vsim_top::ccl_rest_inputs_hold() const {
  constexpr unsigned kFirst = net_base::clk_ccl + net::clk_ccl_main, kEnd = net_base::clk_ccl + net::ccl_clk_b2 + 1;
  constexpr unsigned kSyncClr = net_base::clk_adc + net::adc0_sync_rst, kRstN = net_base::rst_n_periph;
  static_assert(net::ccl_clk_b2 == 34 && net::clk_ccl_main == 5, "the custom logic's nets lie together");
  const uint8_t *a = clk_net_prev, *b = clk_net_prev2;
  if ((rest_nets_diff<kFirst, kEnd>(a, b) | static_cast<uint64_t>((a[kSyncClr] ^ b[kSyncClr]) | (a[kRstN] ^ b[kRstN]))) != 0 ||
      (clk_ccl_main_en & 1u))
    return false;
  if (m_restWakeDrop != kRestDropCclAddressed && slot_addressed(periph_slot(bus_periph_word, blk::ccl), blk::ccl))
    return false;
  const unsigned sleep = sleepctrl_out_b;
  const unsigned run = ((((ccl_ctrl & kCtrlRunStdby) ? 0u : 1u) & bit(sleep, kStandby)) | bit(sleep, kDeepSleep)) ^ 1u;
  return ccl_run == run;
}

}  // namespace kelto_a
