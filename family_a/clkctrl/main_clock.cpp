// The main clock: the selector output, the prescaler's clock and select nets, the divide-by-two
// clock and the main-clock net itself, and the clock controller's request wiring that keeps the
// oscillators of the sources in use running.
//
// The prescaler's flops (a counter clocked by the selected source, two select flops and a toggle,
// all registers of the evaluation pass) drive the main clock this way: with the prescaler off the
// gate flop passes the source itself; with it on, the toggle turns once per counter period and is
// the main clock. Both flops change only on a rising edge of the source, together with the source,
// so the main clock never shows a pulse shorter than a source half period: a settled code c divides
// the source by 2 (v(c) + 1).
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Bits of the clock controller's request vector that the acknowledge replaces, by acknowledge bit.
constexpr uint8_t kAckBit[5] = {19, 5, 1, 12, 15};
// First and last request bit of each oscillator group.
struct Group {
  uint8_t lo, hi;
};
constexpr Group kGroups[5] = {{0, 2}, {3, 5}, {6, 12}, {13, 15}, {16, 19}};
// Bundle bit that carries the reset-time pin clock while the debug port holds the chip in reset.
constexpr unsigned kHoldClockBit = 7;
constexpr uint32_t kReqMask = (1u << 20) - 1u;
// The request bits the acknowledge replaces, and each acknowledge value spread to them.
constexpr uint32_t kAckBits = [] {
  uint32_t m = 0;
  for (const uint8_t b : kAckBit) m |= 1u << b;
  return m;
}();
struct AckSpread {
  uint32_t v[32];
};
constexpr AckSpread kAckSpreadTable = [] {
  AckSpread t{};
  for (unsigned ack = 0; ack < 32; ++ack)
    for (unsigned a = 0; a < 5; ++a)
      if ((ack >> a) & 1u) t.v[ack] |= 1u << kAckBit[a];
  return t;
}();
constexpr const uint32_t (&kAckSpread)[32] = kAckSpreadTable.v;
// Each oscillator group's request bits.
struct GroupMasks {
  uint32_t v[5];
};
constexpr GroupMasks kGroupMaskTable = [] {
  GroupMasks t{};
  for (unsigned g = 0; g < 5; ++g) t.v[g] = ((1u << (kGroups[g].hi - kGroups[g].lo + 1u)) - 1u) << kGroups[g].lo;
  return t;
}();
constexpr const uint32_t (&kGroupMask)[5] = kGroupMaskTable.v;
static_assert(kAckBits == 0x89022u && kGroupMask[2] == 0x1FC0u && kGroupMask[4] == 0xF0000u,
              "the acknowledge's bits and the groups' masks");

}  // namespace

// Selector output: any source whose select flop is set, withheld by the source hold. The prescaler
// counts, and its select flops sample, on the rising edges of the selected source.
void Vsim_top::clkctrl_main_select() {
  const uint8_t gated = static_cast<uint8_t>(
      (clk_clkctrl[net::clk_src0] & clkctrl_src0_on_r) | (clk_clkctrl[net::clk_src1] & clkctrl_src1_on_r) << 1 |
      (clk_clkctrl[net::clk_src2] & clkctrl_src2_on_r) << 2 | (clk_clkctrl[net::clk_src3] & clkctrl_src3_on_r) << 3);
  clk_main_gated_src = gated & 0xFu;
}

void Vsim_top::clkctrl_main_source_clock() {
  clk_main_sel = sys_reset_hold ? bit(clkctrl_clk_vec, kHoldClockBit) : clk_main_gated_src != 0;
  clk_main_sel_held = clk_main_sel & (clkctrl_src_hold ^ 1u);
  clk_clkctrl[net::clk_presc] = clk_main_sel_held;
  clk_clkctrl[net::clk_presc_sel] = clk_main_sel_held;
}

// The divide-by-two clock: source pulses in which the prescaler's divider select is set.
void Vsim_top::clkctrl_div2_clock() {
  clk_clkctrl[net::clk_clkctrl_div] = clk_main_sel_held & clkctrl_presc_sel_a;
}

void Vsim_top::clkctrl_main_clock() {
  clk_main = sys_reset_hold ? bit(clkctrl_clk_vec, kHoldClockBit)
                            : ((clk_main_sel_held & clkctrl_presc_sel_b) | clkctrl_div2) & 1u;
}

// The source hold is never raised: a source switch is made glitch-free by the source enables.
void Vsim_top::clkctrl_source_hold() { clkctrl_src_hold = 0; }

// Clock requests of the clock controller: the main-clock sources in use request their oscillators;
// each oscillator group's request releases that oscillator's stop synchroniser. The source switch
// takes a newly selected source once its oscillator is ready.
void Vsim_top::clkctrl_request_wiring() {
  const uint8_t hold = sys_reset_hold & 1u;
  clkctrl_nib = clkctrl_src_mask & 0xFu;
  uint32_t req = clkctrl_req_vec;
  req = (req & ~((1u << 3) | (1u << 17))) | static_cast<uint32_t>(clkctrl_req_src & bit(clkctrl_req_sel, 0)) << 3 |
        static_cast<uint32_t>(clkctrl_req_src & bit(clkctrl_req_sel, 1)) << 17;
  req &= kReqMask;
  clkctrl_req_vec = req;
  // Each acknowledge bit replaces its request bit: the five bits spread to their places by a table.
  const uint32_t merged = (req & ~kAckBits) | kAckSpread[clkctrl_ack & 0x1Fu];
  clkctrl_req_merged = merged;
  const uint8_t grp = static_cast<uint8_t>(
      ((merged & kGroupMask[0]) != 0) | ((merged & kGroupMask[1]) != 0) << 1 | ((merged & kGroupMask[2]) != 0) << 2 |
      ((merged & kGroupMask[3]) != 0) << 3 | ((merged & kGroupMask[4]) != 0) << 4);
  clkctrl_grp_req = grp;
  const uint8_t on = hold ? 0 : grp;
  clk_clkctrl[net::clk_clkctrl_grp0] = bit(on, 0);
  clk_clkctrl[net::clk_clkctrl_grp1] = bit(on, 1);
  clk_clkctrl[net::clk_clkctrl_grp2] = bit(on, 2);
  clk_clkctrl[net::clk_clkctrl_grp3] = bit(on, 3);

  clkctrl_switch_req = (rtc_clk_sel & 3u) == 3 || bit(merged, 19) || bit(grp, 4) || bit(clkctrl_osc_state, 3);
  const bool changed = bit(clkctrl_status, 0) || clkctrl_switch_req != clkctrl_switch_q ||
                       (clkctrl_pending & 0x3FFFu) != 0;
  clkctrl_flag_vec = changed ? (clkctrl_flag_a | clkctrl_flag_b | clkctrl_flag_c) & 0xFu : 0;

  // Ready flags of the four sources' oscillators (0, 2, 3, 4).
  const uint8_t ready = static_cast<uint8_t>(clkctrl_osc_a_ready | clkctrl_sync2_in << 1 |
                                             clkctrl_osc_d_sync << 2 | clkctrl_osc_f_sync << 3);
  clkctrl_src_ack = clkctrl_src_req_d & ready & 0xFu;
}

}  // namespace kelto_a

namespace kelto_a {

namespace {
constexpr uint8_t kPrescOffset = 1;  // 0x0061 in the main-clock block
}  // namespace

// Write strobe of the prescaler register: only once the previous value has been handed over, and
// for the CPU only while unlocked and with the protected-write qualifier. Also the read response of
// the main-clock block (0x0060 to 0x0064); its wait request is never raised.
void Vsim_top::clkctrl_bus_side() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::clkctrl);
  const unsigned reg = s.addr() & 7u;
  clkctrl_presc_wr = s.write() && clkctrl_presc_done && reg == kPrescOffset &&
                     (s.code() == 2 || (!clkctrl_lock && s.q2()));
  uint8_t data = 0;
  switch (reg) {
    case 0: data = static_cast<uint8_t>((clkctrl_clkout_en & 1u) << 7 | (clkctrl_main_sel & 3u)); break;
    case 1: data = static_cast<uint8_t>((clkctrl_presc_div & 0xFu) << 1 | (clkctrl_presc_en & 1u)); break;
    case 2: data = clkctrl_lock & 1u; break;
    case 3:
      data = static_cast<uint8_t>((clkctrl_switch_busy & 1u) | ((clkctrl_presc_done & 1u) ^ 1u) << 1 |
                                  bit(clkctrl_sync_word, 0) << 4 | (clkctrl_sync_word >> 2 & 7u) << 5);
      break;
    case 4: data = clkctrl_0064 & 1u; break;
    default: break;
  }
  clkctrl_resp = static_cast<uint16_t>(data << 1);
  chip::set_field(bus_resp_sysmgmt, 9 * 2, 9, clkctrl_resp);
}

}  // namespace kelto_a
