// Clock divider of register 0x006E: the source its bits 2:0 select, the ripple counter (counter b)
// that divides it, and the output that bits 6:4 pick from the counter. The counter's flops are
// registers of the evaluation pass; this is their combinational side.
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

constexpr unsigned kStages = 7;
// Source codes of bits 2:0: 1 the line of event user 24; 2 to 6 the running oscillator clocks 4, 1,
// 0, 2, 3; 0 and 7 no source.
constexpr unsigned kSrcEventLine = 1;
constexpr unsigned kEventUser = 24;
constexpr uint8_t kNoOsc = 0xFF;
constexpr uint8_t kOscOfCode[8] = {kNoOsc, kNoOsc, 4, 1, 0, 2, 3, kNoOsc};
// The source's bit of the change key.
constexpr unsigned kKeySource = 16;

}  // namespace

// The counter's source: the event line or the oscillator clock that bits 2:0 select.
uint8_t Vsim_top::clkctrl_divider_source() const {
  const unsigned code = clkctrl_osc_cal & 7u;
  if (code == kSrcEventLine) return bit(event_sys_user_in, kEventUser);
  return kOscOfCode[code] != kNoOsc ? bit(clkctrl_osc_on, kOscOfCode[code]) : 0;
}

// What the divider reads, in two parts of one key word (disjoint bits): the edge part, what an edge
// of an oscillator may move while the main clock holds (the count and the source), and the slow
// part, what only the main clock's edges, the register, the resets and the host move (the register,
// the hold, the peripheral reset and, while the hold stands, the main clock).
// (scripts/family_a_osc_edge.py checks that no field the slow part names is written by a function
// of the oscillator-edge pass, other than the signals that pass compares.)
uint64_t Vsim_top::clkctrl_divider_edge_inputs() const {
  // The test seam leaves the count out.
  const uint8_t count =
      VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kDropDividerCount) ? 0 : clkctrl_ripple_b;
  return uint64_t{1} << 63 | uint64_t{count} << 8 | uint64_t{clkctrl_divider_source()} << kKeySource;
}

uint64_t Vsim_top::clkctrl_divider_slow_inputs() const {
  const uint8_t hold = sys_reset_hold & 1u;
  return uint64_t{clkctrl_osc_cal} | uint64_t{hold} << 17 | uint64_t{hold & clk_main & 1u} << 18 |
         uint64_t{bit(rst_status, 8)} << 19;
}

uint64_t Vsim_top::clkctrl_divider_inputs() const {
  return clkctrl_divider_edge_inputs() | clkctrl_divider_slow_inputs();
}

namespace {
// The bits of the key the edge part fills.
constexpr uint64_t kDividerEdgeBits = uint64_t{1} << 63 | uint64_t{0x1FF} << 8;
}  // namespace

// The divider as the oscillator-edge pass calls it (and the main-clock edge's list, before the main
// clock's writer, as a first pass). Such an evaluation starts from a settled store, where the key
// holds the slow part's inputs as they stand, and none of its passes moves them: the edge part alone
// tells a change. In the evaluation's first pass the count stands too (no entry before this one moves
// it: OSC_EDGE_FIRST_FORMS), so only the source, a gated oscillator clock, may have moved.
void Vsim_top::clkctrl_aux_divider_on_osc_edge(bool first) {
  const uint8_t seam = static_cast<uint8_t>(m_memoKeyDrop);
  // The test seam takes the count and the source from the key, as if no such edge moved them.
  if (VL_UNLIKELY(seam == osc_seams::kEdgeFormsWithoutOscTerms) && m_activity.on) return;
  if (first || VL_UNLIKELY(seam == osc_seams::kFirstFormsInEveryPass)) {
    if (m_activity.on && (clkctrl_divider_key >> kKeySource & 1u) == clkctrl_divider_source()) return;
    clkctrl_aux_divider();
    return;
  }
  const uint64_t edge = clkctrl_divider_edge_inputs();
  if (m_activity.on && (clkctrl_divider_key & kDividerEdgeBits) == edge) return;
  clkctrl_aux_divider();
}

// Source, next-value word and reset of the counter, its stage clocks (stage 0 the source, stage k
// the inverted bit k-1, so bit k runs at the source divided by 2^(k+1); every stage on the main clock
// while the debug port holds the chip in reset), and the output: the source itself for exponent 0,
// else counter bit (exponent - 1).
void Vsim_top::clkctrl_aux_divider() {
  if (!clkgate_due(clkctrl_divider_key, clkctrl_divider_inputs())) return;
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t ctrl = clkctrl_osc_cal;  // register 0x006E
  const uint8_t src = clkctrl_divider_source();
  clkctrl_div_src = src;
  clkctrl_aux_div_rst = bit(rst_status, 8) & (hold ^ 1u);
  clkctrl_aux_div_next = static_cast<uint8_t>(~clkctrl_ripple_b & 0x7Fu);
  const unsigned exp = (ctrl >> 4) & 7u;
  clkctrl_div_out = exp == 0 ? static_cast<uint8_t>(src & (hold ^ 1u)) : bit(clkctrl_ripple_b, exp - 1);

  clk_clkctrl[net::rst_ripple_b] = clkctrl_aux_div_rst;
  // The reset clears the flops at once: the stage clocks come from the cleared count while it
  // stands (the flops run after this in the pass).
  const uint8_t count = clkctrl_aux_div_rst ? 0 : clkctrl_ripple_b;
  clk_clkctrl[net::clk_ripple_b0] = hold ? clk_main & 1u : src;
  for (unsigned k = 1; k < kStages; ++k)
    clk_clkctrl[net::clk_ripple_b0 + k] = hold ? clk_main & 1u : bit(count, k - 1) ^ 1u;
}

}  // namespace kelto_a
