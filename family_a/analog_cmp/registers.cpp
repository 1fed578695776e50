// Analog comparator: the register block at 0x0680-0x0687 (its selects and read word from the block's
// bus slot), the edge nets of the catchers, the event line and the pin terms, the run condition in
// sleep and the gated clock of the status synchronisers.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

namespace {

inline unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }

// Register offsets of the block.
enum : unsigned { kCmpConfig = 0, kCmpInputSel = 2, kCmpRefLevel = 4, kCmpReg5 = 5, kCmpIrqEn = 6, kCmpStatus = 7 };
constexpr uint8_t kInputSelMask = 0x9B, kReg5Mask = 0x03, kIrqEnMask = 0x01;
constexpr uint8_t kRefReset = 0xFF, kReg5Reset = 0x03;
// Configuration bits.
constexpr unsigned kEnable = 0, kPinOut = 6, kRunStdby = 7;
// The reference code in bits 9:0 of the front-end word, the input selections in bits 13:10.
constexpr uint32_t kRefBits = 0x3FF, kInputBits = 0xFu << 10;

// Sleep state bits of the sleep controller's registered output.
constexpr unsigned kStandby = 1, kDeepSleep = 2;

// Negative input selections 0-2 are pins; 3 is the scaled reference.
constexpr unsigned kNegativePins = 3;

constexpr unsigned kCatchA = net::analog_cmp_rise_clk, kCatchB = net::analog_cmp_fall_clk;

// Bits of analog_cmp_idle_mark: the bus side's idle outputs stand; the status clock and the
// catchers' clock nets stand at their idle values.
constexpr uint8_t kIdleBusSide = 1, kIdleNets = 2;

}  // namespace

// Fields that hold a signal under more than one name: the result analog_cmp_out_raw (also
// analog_cmp_out), its synchroniser analog_cmp_out_sync1, analog_cmp_out_sync2 (analog_cmp_sync1,
// analog_cmp_sync2), the caught edge's synchroniser analog_cmp_edge_sync1, analog_cmp_edge_sync2
// (analog_cmp_edge_s1, analog_cmp_edge_s2).

// Rising edge of the register clock: the peripheral reset loads every register's reset value (the
// register at offset 1 included, which only the debug port writes); otherwise a write of the CPU or
// the debug port stores through the register's mask. The reference code follows the two reference
// registers after every edge, and the result the stored enable and invert bits: the register clock
// runs only for writes (and for a result the inputs have moved away from), so a result taken from
// the values before the edge would show a write only at the next one.
void Vsim_top::analog_cmp_registers() {
  analog_cmp_idle_mark = 0;  // the registers move: the bus side runs again
  if (bit(rst_status, 7)) {
    analog_cmp_config = 0;
    analog_cmp_reg1 = 0;
    analog_cmp_input_sel = 0;
    analog_cmp_ref_level = kRefReset;
    analog_cmp_reg5 = kReg5Reset;
    analog_cmp_irq_en = 0;
  } else {
    const PeriphSlot s = periph_slot(bus_periph_word, blk::analog_cmp);
    if (s.write()) {
      const uint8_t d = s.data();
      switch (s.addr() & 7u) {
        case kCmpConfig: analog_cmp_config = d; break;
        case kCmpInputSel: analog_cmp_input_sel = d & kInputSelMask; break;
        case kCmpRefLevel: analog_cmp_ref_level = d; break;
        case kCmpReg5: analog_cmp_reg5 = d & kReg5Mask; break;
        case kCmpIrqEn: analog_cmp_irq_en = d & kIrqEnMask; break;
        default: break;  // offset 1 takes no bus write; offset 3 holds nothing; 7 is the status clock's
      }
    }
  }
  analog_cmp_fe_ctrl_ref();
  analog_cmp_input_decision();
  analog_cmp_result();
}

// The reference code of the analog front end: the level register above the two low bits.
void Vsim_top::analog_cmp_fe_ctrl_ref() {
  const uint32_t ref = (uint32_t{analog_cmp_ref_level} << 2 | (analog_cmp_reg5 & kReg5Mask)) & kRefBits;
  analog_fe_ctrl = (analog_fe_ctrl & ~kRefBits) | ref;
}

// Every pass: the status register's select (the block's select at offset 7, which the flag logic
// reads with the write strobe), the read word, the hold-clear condition of the catchers, the event
// line and the pin terms. Without an address of the block the select is 0 and the read word keeps
// its last value (no access can take it); a disabled comparator holds its catchers clear and drives
// neither its event line nor its pin.
void Vsim_top::analog_cmp_bus_side() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::analog_cmp);
  const bool addressed = slot_addressed(s, blk::analog_cmp);
  analog_cmp_idle_mark = static_cast<uint8_t>((analog_cmp_idle_mark & ~kIdleBusSide) |
                                              (!addressed && !bit(analog_cmp_config, kEnable) ? kIdleBusSide : 0u));
  if (addressed) {
    const unsigned a = s.addr() & 7u;
    analog_cmp_status_sel = static_cast<uint8_t>(s.sel() && a == kCmpStatus);
    uint8_t rd = 0;
    switch (a) {
      case kCmpConfig: rd = analog_cmp_config; break;
      case kCmpInputSel: rd = analog_cmp_input_sel; break;
      case kCmpRefLevel: rd = analog_cmp_ref_level; break;
      case kCmpReg5: rd = analog_cmp_reg5 & kReg5Mask; break;
      case kCmpIrqEn: rd = analog_cmp_irq_en & kIrqEnMask; break;
      case kCmpStatus: rd = analog_cmp_status; break;
      default: break;  // offsets 1 and 3 read 0 on the bus
    }
    analog_cmp_resp = static_cast<uint16_t>(rd << 1);
  } else {
    analog_cmp_status_sel = 0;
  }

  const unsigned cfg = analog_cmp_config, enabled = bit(cfg, kEnable);
  if (!enabled) {
    analog_cmp_edge_clr = 1;
    analog_cmp_ev = 0;
    analog_cmp_pin = analog_cmp_out_raw & 1u;
    return;
  }
  const unsigned rst7 = bit(rst_status, 7);
  const unsigned run = analog_cmp_run & 1u, sleep = sleepctrl_out_b;
  analog_cmp_edge_clr = static_cast<uint8_t>((run ^ 1u) | (analog_cmp_edge_sync2 & 1u) | rst7 | (enabled ^ 1u));
  analog_cmp_ev = static_cast<uint8_t>(analog_cmp_out_raw & enabled & run);
  const unsigned pin_on = enabled & bit(cfg, kPinOut) & (bit(sleep, kDeepSleep) ^ 1u) & (sys_reset_hold ^ 1u) &
                          (rst7 ^ 1u) & (bit(cfg, kRunStdby) | (bit(sleep, kStandby) ^ 1u));
  analog_cmp_pin = static_cast<uint8_t>((analog_cmp_out_raw & 1u) | pin_on << 1);
}

// Idle, the bus side's outputs are constants but for the pin term, which is the result: the call is
// left out while the marker is set, the block not addressed and the pin term still the result.
void Vsim_top::analog_cmp_bus_side_if_due() {
  if (m_activity.on && (analog_cmp_idle_mark & kIdleBusSide) && analog_cmp_pin == (analog_cmp_out_raw & 1u) &&
      !slot_addressed(periph_slot(bus_periph_word, blk::analog_cmp), blk::analog_cmp))
    return;
  analog_cmp_bus_side();
}

// The catchers' clock nets: the rising catcher sees the result (its inverse in interrupt mode 2),
// the falling catcher the inverse; under the debug port's reset hold both follow the register
// clock. The pass tests these nets on their present value, so they are formed with the run terms,
// after the register block that moves the result and before the catchers' row (formed with the
// read word, later in the pass, an edge of the result would never reach a catcher).
void Vsim_top::analog_cmp_catch_clock_nets() {
  if (analog_cmp_nets_stand()) return;
  analog_cmp_idle_mark &= static_cast<uint8_t>(~kIdleNets);
  if (sys_reset_hold & 1u) {
    const uint8_t regs = clk_analog_cmp[net::clk_analog_cmp_regs];
    clk_ccl[kCatchA] = regs;
    clk_ccl[kCatchB] = regs;
    return;
  }
  const uint8_t out = analog_cmp_out_raw & 1u, mode2 = ((analog_cmp_config >> 4) & 3u) == 2;
  clk_ccl[kCatchA] = out ^ mode2;
  clk_ccl[kCatchB] = out ^ 1u;
  // Formed just after the status clock: with its gate and latch closed, both stand from now on
  // until the registers, the result or the stages move (their writers clear the marker) or the
  // gate's other inputs do (analog_cmp_nets_stand tests them).
  if (!analog_cmp_status_gate && !analog_cmp_status_clk_en) analog_cmp_idle_mark |= kIdleNets;
}

// Every pass: the comparator runs outside the deep sleep, and in standby only with its run-in-standby
// bit; the front end's input-selection bits (0 under the peripheral reset).
void Vsim_top::analog_cmp_run_terms() {
  const unsigned sleep = sleepctrl_out_b;
  analog_cmp_run = static_cast<uint8_t>((bit(sleep, kDeepSleep) ^ 1u) &
                                        ((bit(sleep, kStandby) ^ 1u) | bit(analog_cmp_config, kRunStdby)));
  const uint32_t sel = analog_cmp_input_sel;
  const uint32_t inputs = bit(rst_status, 7) ? 0u : ((sel & 3u) | ((sel >> 3) & 3u) << 2) << 10;
  analog_fe_ctrl = (analog_fe_ctrl & ~kInputBits) | inputs;
}

// The status clock: the main clock through a gate cell, open while the comparator is enabled, on a
// select of the block, under the peripheral reset, and while a synchroniser stage still differs from
// its input (so that the status bit and the flag settle after a disable). An idle comparator's
// status clock is still.
void Vsim_top::analog_cmp_status_clock() {
  if (analog_cmp_nets_stand()) return;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::analog_cmp);
  const unsigned moving = (analog_cmp_out_sync1 ^ analog_cmp_out_raw) | (analog_cmp_out_sync2 ^ analog_cmp_out_sync1) |
                          (analog_cmp_edge_sync1 ^ analog_cmp_edge) | (analog_cmp_edge_sync2 ^ analog_cmp_edge_sync1);
  analog_cmp_status_gate = static_cast<uint8_t>(
      (bit(analog_cmp_config, kEnable) | s.sel() | bit(rst_status, 7) | (moving & 1u)) & 1u);
  clk_ccl[net::analog_cmp_clk] =
      gate_clock(clk_main, analog_cmp_status_clk_en, analog_cmp_status_gate != 0, sys_reset_hold);
}

// The status clock and the catchers' clock nets as their last run left them stand: the marker says
// both last ran with the gate and its latch closed and no reset hold (a closed latch keeps the
// clock still whatever the main clock does), and nothing they read outside the comparator's
// registers, result and stages has moved (the block's select, the reset status bit, the hold).
bool Vsim_top::analog_cmp_nets_stand() const {
  return m_activity.on && (analog_cmp_idle_mark & kIdleNets) && !(sys_reset_hold & 1u) && !bit(rst_status, 7) &&
         !periph_slot(bus_periph_word, blk::analog_cmp).sel();
}

// The analog decision: the positive input's voltage above the negative input's. Positive input i
// (0x0682 bits 1:0) and negative inputs 0-2 (bits 4:3) are the voltages a host applies to them (0 V
// until set); negative selection 3 is the comparator's internal reference scaled by the reference
// code, Vref * code / 1024. A disabled comparator decides nothing (its result is 0 whatever the
// inputs). Formed ahead of the clock gating, which reads it.
void Vsim_top::analog_cmp_input_decision() {
  if (!bit(analog_cmp_config, kEnable)) {
    analog_cmp_input_level = 0;
    return;
  }
  const unsigned sel = analog_cmp_input_sel, neg = (sel >> 3) & 3u;
  const uint64_t pos_uv = analog_cmp_pos_uv[sel & 3u];
  if (neg < kNegativePins) {
    analog_cmp_input_level = pos_uv > analog_cmp_neg_uv[neg];
  } else {
    // pos > ref * code / 1024, without the division's rounding
    const uint64_t code = analog_fe_ctrl & kRefBits;
    analog_cmp_input_level = pos_uv * 1024u > uint64_t{analog_internal_ref_uv(vref_ac_level)} * code;
  }
}

// The result flop holds another value than the register edge would store now: the inputs moved
// since (a host applied a voltage), so the register clock runs one edge and takes the new result.
uint8_t Vsim_top::analog_cmp_result_stale() const {
  const uint8_t want = analog_cmp_config & 1u & (((analog_cmp_input_sel >> 7) & 1u) ^ analog_cmp_input_level);
  return (analog_cmp_out_raw ^ want) & 1u;
}

// At rest (rest_gate.cpp): disabled, with both idle markers set (the bus side; the status clock and
// the catchers' nets with their gate and latch closed), the decision, the result and the pin term 0,
// and the front end's input bits as the run terms form them outside the peripheral reset. Only the
// comparator's own blocks and functions move these.
bool Vsim_top::analog_cmp_at_rest() const {
  const uint32_t sel = analog_cmp_input_sel;
  const uint32_t inputs = ((sel & 3u) | ((sel >> 3) & 3u) << 2) << 10;
  return (analog_cmp_idle_mark & (kIdleBusSide | kIdleNets)) == (kIdleBusSide | kIdleNets) &&
         !bit(analog_cmp_config, kEnable) && (analog_cmp_input_level | analog_cmp_out_raw | analog_cmp_pin) == 0 &&
         (analog_fe_ctrl & kInputBits) == inputs;
}

// What can wake the comparator from outside within a pass: an edge pending on its register clock,
// its status clock or its catchers' clocks and clears (the clears are formed by the clock network);
// the register clock's latch open; an access of its block; a sleep state that moves its run term;
// its bit of the wake vector other than its wake term gives (the reset hold and the peripheral reset
// are the group's, rest_holds_on_osc_edge).
bool Vsim_top::analog_cmp_rest_inputs_hold() const {
  constexpr unsigned kRegs = net_base::clk_analog_cmp + net::clk_analog_cmp_regs;
  constexpr unsigned kNetsEnd = net_base::clk_ccl + net::clk_analog_cmp_b + 1;
  static_assert(net_base::clk_ccl == kRegs + 1 && net::analog_cmp_clk == 0 && net::clk_analog_cmp_b == 4,
                "the comparator's nets lie together");
  if (rest_nets_diff<kRegs, kNetsEnd>(clk_net_prev, clk_net_prev2) != 0 || (clk_analog_cmp_en & 1u)) return false;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::analog_cmp);
  if (m_restWakeDrop != kRestDropAnalogCmpAddressed && (slot_addressed(s, blk::analog_cmp) || s.sel())) return false;
  const unsigned sleep = sleepctrl_out_b;
  const unsigned run = (bit(sleep, kDeepSleep) ^ 1u) & ((bit(sleep, kStandby) ^ 1u) | bit(analog_cmp_config, kRunStdby));
  constexpr unsigned kWakeBit = 20;
  const uint64_t wake = run & analog_cmp_irq_en & 1u &
                        (analog_cmp_edge_sync2 | analog_cmp_edge | (analog_cmp_status & 1u));
  return analog_cmp_run == run && ((irq_wake_vec >> kWakeBit) & 1u) == wake;
}

void Vsim_top::_sequent__TOP__102(Syms*) { analog_cmp_registers(); }

}  // namespace kelto_a
