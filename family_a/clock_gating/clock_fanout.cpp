// Clock fan-out of the bundle: the NVM controller's main clock (bundle bit 10), the bundle's clock
// sources, the plain copies of bundle bits that clock the CPU, the NVM, the watchdog, the debug port
// and the reset-release synchronisers, the latch-gated debug clocks, the debug port's phase clocks
// and the stage clocks of the watchdog prescaler.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

enum : unsigned { kVecBodSample = 1, kVecSlow = 2, kVecOsc1 = 3, kVecDbgStatus = 4, kVecRtc = 5,
                  kVecHoldPin = 7, kVecCpu = 8, kVecBootLoad = 9, kVecNvm = 10 };
constexpr unsigned kWdtStages = 14;
constexpr unsigned kPhasePairs = 5;
// Oscillator-2 prescaler bits used as slow clocks.
constexpr unsigned kSlowBit = 4, kBodSampleFast = 3, kBodSampleSlow = 6;
// Bit of the NVM sequence mode that keeps the sequencer state clock running.
constexpr unsigned kSeqModeStateClock = 3;
// First clk_wdt_regs net of the prescaler's stage clocks.
constexpr unsigned kWdtStageNet0 = 2;

}  // namespace

// What the fan-out reads besides its own enable latches, in two parts of one key word (disjoint
// bits). The edge part holds what an edge of an oscillator may move while the main clock holds: the
// bundle (bit 10 is its own), the NVM clock's and the debug clocks' requests, the clock sources'
// prescaler bits, oscillator 1's prescaler and phase pair, the gated oscillator clocks and the
// watchdog prescaler. The slow part holds what only the main clock's edges, the registers, the
// resets and the host move: the reset hold, the main clock, the clock sources' selects, the NVM
// sequence mode's state-clock bit, the debug clock's enable and the debug status reset.
// (scripts/family_a_osc_edge.py checks that no field the slow part names is written by a function
// of the oscillator-edge pass, other than the signals that pass compares.)
uint64_t Vsim_top::clock_fanout_edge_inputs() const {
  // The test seam leaves the main clock's gated copies in the bundle out.
  const bool drop = VL_UNLIKELY(m_memoKeyDrop == kDropFanoutMainClock);
  const uint16_t vec = clkctrl_clk_vec & ~(1u << kVecNvm | (drop ? 1u << kVecCpu | 1u << kVecBootLoad : 0u));
  return uint64_t{wdt_presc} | uint64_t{vec} << 16 | uint64_t{clkctrl_ripple_a & 0x58u} << 32 |
         uint64_t{clkctrl_osc_on & 0x1Eu} << 40 | uint64_t{clk_per_req != 0} << 47 |
         uint64_t{halt_or_dbg != 0} << 51 | uint64_t{blk41_req != 0} << 52 |
         uint64_t{clkctrl_div1_cnt & 7u} << 55 | uint64_t{clk_osc_pair & 3u} << 58 |
         uint64_t{1} << 63;
}

uint64_t Vsim_top::clock_fanout_slow_inputs() const {
  // The test seam leaves the main clock out.
  const uint8_t m = VL_UNLIKELY(m_memoKeyDrop == kDropFanoutMainClock) ? 0 : clk_main & 1u;
  return uint64_t{sys_reset_hold & 1u} << 45 | uint64_t{m} << 46 | uint64_t{bod_sample_freq != 0} << 48 |
         uint64_t{rtc_clk_sel & 3u} << 49 | uint64_t{bit(nvm_seq_mode, kSeqModeStateClock)} << 53 |
         uint64_t{dbg_clk_en & 1u} << 54 | uint64_t{rst_dbg_status != 0} << 60;
}

// The bits of the key the edge part fills, and of those the oscillators' terms (their gated clocks,
// oscillator 1's prescaler and phase pair).
constexpr uint64_t kFanoutOscBits = uint64_t{0x1E} << 40 | uint64_t{7} << 55 | uint64_t{3} << 58;
// The gated oscillator clocks' bits (oscillators 1 to 4, and the pair of 1 and 4).
constexpr uint64_t kFanoutGatedBits = uint64_t{0x1E} << 40 | uint64_t{3} << 58;
constexpr uint64_t kFanoutEdgeBits = uint64_t{0xFFFFFFFF} | uint64_t{0x58} << 32 | kFanoutOscBits |
                                     uint64_t{1} << 47 | uint64_t{3} << 51 | uint64_t{1} << 63;

uint64_t Vsim_top::clock_fanout_inputs() const { return clock_fanout_edge_inputs() | clock_fanout_slow_inputs(); }

// The fan-out as the oscillator-edge pass calls it (and the main-clock edge's list, before the main
// clock's writer, as a first pass). Such an evaluation starts from a settled store, where the key
// holds the slow part's inputs as they stand, and none of its passes moves them (a pass that moves a
// signal it compares falls back): the edge part alone tells a change. In the evaluation's first pass
// the edge part holds what the settled store held, on which the key was taken, but for the gated
// oscillator clocks: of what it reads only those follow the toggled oscillator inputs or an entry
// before it that reads them (OSC_EDGE_FIRST_FORMS). So there the key moved only where their bits did.
void Vsim_top::clock_fanout_on_osc_edge(bool first) {
  const uint8_t seam = static_cast<uint8_t>(m_memoKeyDrop);
  if (first || VL_UNLIKELY(seam == osc_seams::kFirstFormsInEveryPass)) {
    // The test seam takes the oscillators' terms from the key, as if no such edge moved them.
    if (VL_UNLIKELY(seam == osc_seams::kEdgeFormsWithoutOscTerms) && m_activity.on) return;
    const uint64_t gated = uint64_t{clkctrl_osc_on & 0x1Eu} << 40 | uint64_t{clk_osc_pair & 3u} << 58;
    if (m_activity.on && (clkgate_fanout_key & kFanoutGatedBits) == gated) return;
    clock_fanout();
    return;
  }
  uint64_t edge = clock_fanout_edge_inputs();
  // The test seam takes the oscillators' terms from the key, as if no such edge moved them.
  if (VL_UNLIKELY(seam == osc_seams::kEdgeFormsWithoutOscTerms))
    edge = (edge & ~kFanoutOscBits) | (clkgate_fanout_key & kFanoutOscBits);
  if (m_activity.on && (clkgate_fanout_key & kFanoutEdgeBits) == edge) return;
  clock_fanout();
}

// The bits of the key that only the main clock's gated copies below read: the main clock, the
// CPU's and the boot loader's copies in the bundle, the NVM clock's request and the debug clocks'
// requests, sequence mode and enable. Where only these moved since the last run, the clock sources,
// the plain copies of the bundle's other bits, the phase clocks and the watchdog's stage clocks
// read what they read then and still hold what it wrote (nothing else writes them): the run takes
// the main clock's copies alone.
constexpr uint64_t kFanoutMainClockBits = uint64_t{1} << 46 | uint64_t{1} << 47 | uint64_t{0xF} << 51 |
                                          uint64_t{3} << (16 + kVecCpu);

void Vsim_top::clock_fanout() {
  const uint64_t key = clock_fanout_inputs();
  const uint64_t moved = key ^ clkgate_fanout_key;
  if (m_activity.on && moved == 0) return;
  clkgate_fanout_key = key;
  const uint8_t hold = sys_reset_hold & 1u, m = clk_main & 1u;
  const uint8_t nvm = gate_clock(m, clk_nvm_en, clk_per_req, hold);
  clkctrl_clk_vec = static_cast<uint16_t>((clkctrl_clk_vec & ~(1u << kVecNvm)) | nvm << kVecNvm);
  const uint16_t vec = clkctrl_clk_vec;
  sim_clk_out = static_cast<uint16_t>((sim_clk_out & 1u) | (vec & 0x7FEu));

  // Gated and plain copies of the main clock.
  clk_cpu = bit(vec, kVecCpu);
  clk_boot_rom_load = bit(vec, kVecBootLoad);
  clk_nvm[net::clk_nvm_cmd] = nvm;

  // Latch-gated debug clocks.
  clk_ocd = gate_clock(bit(vec, kVecCpu), clk_ocd_en, halt_or_dbg, hold);
  clk_dbg_regs[net::clk_dbg_regs0] = gate_clock(nvm, clk_dbg_regs0_en, blk41_req, hold);
  clk_dbg_regs[net::clk_dbg_regs1] =
      gate_clock(nvm, clk_dbg_regs1_en, blk41_req | bit(nvm_seq_mode, kSeqModeStateClock), hold);
  clk_dbg = hold ? bit(vec, kVecHoldPin) : m & dbg_clk_en & 1u;

  // The test seam takes the oscillators' terms for the main clock's too.
  const uint64_t main_only =
      VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kFanoutRestOnOscTerms)
          ? kFanoutMainClockBits | kFanoutOscBits : kFanoutMainClockBits;
  if (m_activity.on && (moved & ~main_only) == 0) return;

  // Clock sources copied into bundle bits 1, 2, 3 and 5 by the gating block in the next pass.
  if (hold) {
    clk_bod_sample = clk_slow_src = clk_osc1_src = clk_rtc_src = bit(vec, kVecHoldPin);
  } else {
    const uint8_t div2 = clkctrl_ripple_a;
    clk_bod_sample = bit(div2, bod_sample_freq ? kBodSampleSlow : kBodSampleFast);
    clk_slow_src = bit(div2, kSlowBit);
    clk_osc1_src = bit(clkctrl_osc_on, 1);
    static constexpr unsigned kRtcSource[4] = {2, 0xFF, 3, 4};  // oscillator by selection; 1: slow
    const unsigned sel = rtc_clk_sel & 3u;
    clk_rtc_src = sel == 1 ? clk_slow_src : bit(clkctrl_osc_on, kRtcSource[sel]);
  }

  // Plain copies of the bundle's other bits.
  for (unsigned k = 1; k <= 5; ++k) clk_reset_ctrl[net::clk_rst_b0 + k - 1] = bit(vec, k);
  clk_wdt[net::clk_wdt_count] = bit(vec, kVecSlow);
  clk_nvm[net::clk_nvm_stat] = bit(vec, kVecOsc1);
  clk_isynt_misc[net::clk_dbg_sync] = bit(vec, kVecDbgStatus);
  clk_analog_cmp[net::clk_rtc_raw] = bit(vec, kVecRtc);
  clk_isynt_misc[net::clk_sram_mix] = bit(vec, kVecHoldPin);

  // Debug-port phase clocks: the ungated member of pair k clocks the phase status on its falling
  // edge; the other is held low while the debug status is in reset.
  const uint8_t phase_div = hold ? (bit(vec, kVecHoldPin) ? 7u : 0u) : clkctrl_div1_cnt & 7u;
  dbg_phase_vec = static_cast<uint8_t>(bit(clk_osc_pair, 0) | phase_div << 1 | bit(clk_osc_pair, 1) << 4);
  dbg_phase_vec_g = rst_dbg_status ? 0 : dbg_phase_vec;
  for (unsigned k = 0; k < kPhasePairs; ++k) {
    clk_dbg_phase[2 * k] = bit(dbg_phase_vec_g, k);
    clk_dbg_phase[2 * k + 1] = bit(dbg_phase_vec, k);
  }

  // Watchdog prescaler stage clocks: stage 0 the slow clock, stage k+1 the inverted counter bit k.
  const uint8_t slow = bit(vec, kVecSlow);
  const uint16_t all = (1u << kWdtStages) - 1u;
  // The counter is inverted in its own 16 bits before the shift (an inverted int would be negative).
  const uint16_t inverted = static_cast<uint16_t>(~wdt_presc);
  wdt_div_vec = hold ? (slow ? all : 0) : static_cast<uint16_t>((slow | inverted << 1) & all);
  for (unsigned k = 0; k < kWdtStages; ++k) clk_wdt_regs[kWdtStageNet0 + k] = bit(wdt_div_vec, k);
}

}  // namespace kelto_a
