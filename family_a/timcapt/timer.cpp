// Capture timers: the register block, the counter block with its capture/compare register, flag,
// input filter and measurement state, the mode logic, the read word, the register selects and the
// capture-input and asynchronous-start nets. One set of functions serves the four timers.
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Register offsets of a timer's 16-byte block.
enum : uint8_t {
  kCtrl = 0x0, kModeCtrl = 0x1, kEvCtrl = 0x4, kIrqEn = 0x5, kFlag = 0x6, kRunning = 0x7,
  kRunInDebug = 0x8, kTemp = 0x9, kCountLo = 0xA, kCountHi = 0xB, kCcmpLo = 0xC, kCcmpHi = 0xD,
};
// Access class of the debug port: stores single bytes, loads the flag as written, reads without
// side effects.
constexpr uint8_t kDirectClass = 2;
enum : uint8_t { kPeriodic, kTimeout, kCaptEvent, kFrequency, kPulseWidth, kFreqPulse, kSingleShot, kPwm8 };
constexpr unsigned kTimcaptNets = 5;
constexpr unsigned kWakeBit[4] = {11, 12, 24, 35};
constexpr unsigned kUserLine = 20;
// Bits of timcapt_idle_mark.
constexpr uint8_t kIdleSelects = 1, kIdleBus = 2, kIdleHalted = 4, kIdleMode = 8;

}  // namespace

// Register block (register clock): configuration registers and the temporary byte.
template <unsigned K>
void Vsim_top::timcapt_registers() {
  Timcapt& t = timcapt[K];
  timcapt_idle_mark = 0;  // the registers move: every function runs again
  if (bit(rst_status, 7)) {
    t.enable = t.clk_sel = t.sync_upd = t.run_stdby = 0;
    t.mode = t.out_en = t.out_init = t.async = 0;
    t.capt_ev_en = t.ev_edge = t.filter = t.irq_en = t.run_in_debug = t.temp = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::timcapt0 + K);
  const uint8_t off = s.addr() & 0xFu, d = s.data();
  if (s.write()) {
    switch (off) {
      case kCtrl:
        t.enable = bit(d, 0);
        t.clk_sel = (d >> 1) & 3u;
        t.sync_upd = bit(d, 4);
        t.run_stdby = bit(d, 6);
        break;
      case kModeCtrl:
        t.mode = d & 7u;
        t.out_en = bit(d, 4);
        t.out_init = bit(d, 5);
        t.async = bit(d, 6);
        break;
      case kEvCtrl:
        t.capt_ev_en = bit(d, 0);
        t.ev_edge = bit(d, 4);
        t.filter = bit(d, 6);
        break;
      case kIrqEn: t.irq_en = bit(d, 0); break;
      case kRunInDebug: t.run_in_debug = bit(d, 0); break;
      default: break;
    }
  }
  if (s.code() == kDirectClass) {
    if (s.write() && off == kTemp) t.temp = d;
  } else if ((t.lo_sel & 1u) && s.read()) {
    t.temp = t.hi_byte;
  } else if (t.temp_wr & 1u) {
    t.temp = d;
  }
}

// Counter block (counter clock): counter, capture/compare register, flag, filter state, pending
// edges, count-enable history, measurement state, PWM output and event output.
template <unsigned K>
void Vsim_top::timcapt_counter() {
  Timcapt& t = timcapt[K];
  timcapt_idle_mark = 0;  // the count, flag and history move: every function runs again
  if (bit(rst_status, 7)) {
    t.count = t.capt_cmp = 0;
    t.irq_flag = t.div2 = t.filt_state = t.rise_pend = t.fall_pend = 0;
    t.count_en_q = t.count_en_q2 = t.meas_state = t.pw_done = t.period_done = t.pwm_out = t.ev_out = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::timcapt0 + K);
  const uint8_t d = s.data();
  const bool direct = s.code() == kDirectClass;
  const bool frozen = t.frozen & 1u, tick = t.tick & 1u;
  const bool restart = (t.sync_upd & wave_timer_restart_out & 1u) != 0;
  const uint16_t count = t.count;

  uint16_t next = count;
  const bool direct_lo = direct && (t.count_lo_wr & 1u), direct_hi = direct && (t.count_hi_wr & 1u);
  if (direct_lo || direct_hi) {
    if (direct_lo) next = static_cast<uint16_t>((next & 0xFF00u) | d);
    if (direct_hi) next = static_cast<uint16_t>((next & 0x00FFu) | d << 8);
  } else if (frozen) {
  } else if (t.count_hi_wr & 1u) {
    next = static_cast<uint16_t>(d << 8 | t.temp);
  } else if (restart || (tick && (t.clear & 1u))) {
    next = 0;
  } else if (tick && (t.count_en & 1u)) {
    next = static_cast<uint16_t>(count + 1u);
  }

  uint16_t ccmp = t.capt_cmp;
  const bool ccmp_direct_lo = direct && (t.ccmp_lo_wr & 1u), ccmp_direct_hi = direct && (t.ccmp_hi_wr & 1u);
  if (ccmp_direct_lo || ccmp_direct_hi) {
    if (ccmp_direct_lo) ccmp = static_cast<uint16_t>((ccmp & 0xFF00u) | d);
    if (ccmp_direct_hi) ccmp = static_cast<uint16_t>((ccmp & 0x00FFu) | d << 8);
  } else if (!frozen) {
    if (t.ccmp_hi_wr & 1u)
      ccmp = static_cast<uint16_t>(d << 8 | t.temp);
    else if (tick && (t.capture & 1u))
      ccmp = count;
  }

  // Flag: a class-2 write loads it; a write of 1 or a capture read in the capture modes clears it.
  uint8_t flag = t.irq_flag;
  if ((t.flag_wr & 1u) && direct)
    flag = bit(d, 0);
  else if (((t.flag_wr & 1u) && bit(d, 0)) ||
           (t.mode >= kCaptEvent && t.mode <= kFreqPulse && (t.ccmp_rd & 1u)))
    flag = 0;
  else if (t.flag_set & 1u)
    flag = 1;

  if (restart)
    t.div2 = 0;
  else if (t.clk_sel == 1)
    t.div2 ^= 1u;
  if (tick) {
    t.count_en_q2 = t.count_en_q;
    t.count_en_q = t.count_en;
  }
  if (!frozen) {
    t.filt_state = t.filt_next & 7u;
    t.rise_pend = (t.rise & 1u) ? 1 : tick ? 0 : t.rise_pend;
    t.fall_pend = (t.fall & 1u) ? 1 : tick ? 0 : t.fall_pend;
  }
  if (t.meas_rearm & 1u) {
    t.meas_state = t.pw_done = t.period_done = 0;
  } else if (tick && !frozen) {
    const uint8_t act = t.cap_edge_a & 1u, opp = t.cap_edge_b & 1u;
    if (t.mode == kTimeout) {
      if (act)
        t.meas_state = 1;
      else if (opp)
        t.meas_state = 0;
    } else if (t.mode == kFreqPulse) {
      if (act) {
        if (t.meas_state)
          t.period_done = 1;
        else
          t.meas_state = 1;
      } else if (opp && t.meas_state) {
        t.pw_done = 1;
      }
    }
  }
  t.pwm_out = (t.pwm_set & 1u) ? 1 : (t.pwm_clr & 1u) ? 0 : t.pwm_out;
  t.ev_out = t.flag_set & (t.main_sync ^ 1u) & 1u;
  t.count = next;
  t.capt_cmp = ccmp;
  t.irq_flag = flag;
}

// Filter (after an edge of either clock): next state and the accepted edges of the synchronised
// capture input.
template <unsigned K>
void Vsim_top::timcapt_filter() {
  Timcapt& t = timcapt[K];
  const unsigned in = t.ev_sync2 & 1u, filter = t.filter & 1u, state = t.filt_state & 7u;
  t.rise = static_cast<uint8_t>(in & (filter ? state == 2 : state == 0));
  t.fall = static_cast<uint8_t>((in ^ 1u) & (filter ? state == 4 : state == 6));
  const unsigned index = t.rise << 6 | t.fall << 5 | filter << 4 | in << 3 | state;
  const auto& table =
      K == 0 ? __Vtable8_sim_top__DOT__ISYNT__DOT__i_timcapt0__DOT__i_tim16capture_sync_filter__DOT__next_state
      : K == 1 ? __Vtable9_sim_top__DOT__ISYNT__DOT__i_timcapt1__DOT__i_tim16capture_sync_filter__DOT__next_state
      : K == 2 ? __Vtable10_sim_top__DOT__ISYNT__DOT__i_timcapt2__DOT__i_tim16capture_sync_filter__DOT__next_state
               : __Vtable11_sim_top__DOT__ISYNT__DOT__i_timcapt3__DOT__i_tim16capture_sync_filter__DOT__next_state;
  t.filt_next = table[index];
}

// Register selects of the flag, the high bytes and the capture read; the asynchronous-start clear.
// Without an address of the four blocks every select is 0.
void Vsim_top::timcapt_selects() {
  if (!slot_addressed(periph_slot(bus_periph_word, blk::timcapt0), blk::timcapt0, 4)) {
    for (Timcapt& t : timcapt) {
      t.flag_wr = t.count_hi_wr = t.ccmp_hi_wr = t.ccmp_rd = 0;
      t.async_clr = (t.enable ^ 1u) | t.count_en_q2;
    }
    timcapt_idle_mark |= kIdleSelects;  // outputs of the registers and counters alone
    return;
  }
  timcapt_idle_mark &= static_cast<uint8_t>(~kIdleSelects);
  for (unsigned k = 0; k < 4; ++k) {
    Timcapt& t = timcapt[k];
    const PeriphSlot s = periph_slot(bus_periph_word, blk::timcapt0 + k);
    const uint8_t off = s.addr() & 0xFu;
    t.flag_wr = s.write() && off == kFlag;
    t.count_hi_wr = s.write() && off == kCountHi;
    t.ccmp_hi_wr = s.write() && off == kCcmpHi;
    t.ccmp_rd = s.read() && off == kCcmpLo && s.code() != kDirectClass;
    t.async_clr = (t.enable ^ 1u) | t.count_en_q2;
  }
}

// Capture-input nets (a line of the timer's event user high, none high) and, while the chip is
// held in reset, the counter clock in their place.
void Vsim_top::timcapt_input_nets() {
  const uint8_t hold = sys_reset_hold & 1u;
  for (unsigned k = 0; k < 4; ++k) {
    const uint8_t c = clk_timcapt[kTimcaptNets * k + 1];
    const uint8_t line = event_sys_user[kUserLine + k].evt & 1u;
    clk_timcapt[kTimcaptNets * k + 2] = hold ? c : line;
    clk_timcapt[kTimcaptNets * k + 3] = hold ? c : static_cast<uint8_t>(line ^ 1u);
  }
}

// Asynchronous-start clear nets: the timer's clear term, the module reset while held in reset.
void Vsim_top::timcapt_async_clear_nets() {
  const uint8_t hold = sys_reset_hold & 1u, b8 = bit(rst_status, 8);
  for (unsigned k = 0; k < 4; ++k) clk_timcapt[kTimcaptNets * k + 4] = hold ? b8 : (timcapt[k].async_clr & 1u);
}

// Run state, low-byte selects, measurement re-arm and read word. Without an address of the four
// blocks no select, write or re-arm is formed (the flag write and the capture read that re-arm are 0
// then too), and the high byte and read word, which only an access takes, keep their values.
void Vsim_top::timcapt_bus_side() {
  const bool addressed = slot_addressed(periph_slot(bus_periph_word, blk::timcapt0), blk::timcapt0, 4);
  // Not addressed, the outputs follow the registers and the debug halt alone.
  const uint8_t mark = addressed ? 0 : static_cast<uint8_t>(kIdleBus | (ocd_cpu_halted & 1u) << 2);
  timcapt_idle_mark = static_cast<uint8_t>((timcapt_idle_mark & ~(kIdleBus | kIdleHalted)) | mark);
  for (unsigned k = 0; k < 4; ++k) {
    Timcapt& t = timcapt[k];
    t.frozen = ocd_cpu_halted & (t.run_in_debug ^ 1u) & 1u;
    if (!addressed) {
      t.lo_sel = t.temp_wr = t.count_lo_wr = t.ccmp_lo_wr = t.meas_rearm = 0;
      continue;
    }
    const PeriphSlot s = periph_slot(bus_periph_word, blk::timcapt0 + k);
    const uint8_t off = s.addr() & 0xFu, d = s.data();
    const bool direct = s.code() == kDirectClass;
    t.lo_sel = s.sel() && (off == kCountLo || off == kCcmpLo);
    t.hi_byte = static_cast<uint8_t>((off == kCcmpLo ? t.capt_cmp : t.count) >> 8);
    t.temp_wr = s.write() && (off == kTemp || off == kCountLo || off == kCcmpLo);
    t.count_lo_wr = s.write() && off == kCountLo;
    t.ccmp_lo_wr = s.write() && off == kCcmpLo;
    const bool flag_clear = (t.flag_wr & 1u) && (direct ? !bit(d, 0) : bit(d, 0));
    t.meas_rearm = t.mode == kFreqPulse && (t.period_done & 1u) && (flag_clear || (t.ccmp_rd & 1u));
    uint8_t rd = 0;
    switch (off) {
      case kCtrl: rd = static_cast<uint8_t>(t.enable | t.clk_sel << 1 | t.sync_upd << 4 | t.run_stdby << 6); break;
      case kModeCtrl: rd = static_cast<uint8_t>(t.mode | t.out_en << 4 | t.out_init << 5 | t.async << 6); break;
      case kEvCtrl: rd = static_cast<uint8_t>(t.capt_ev_en | t.ev_edge << 4 | t.filter << 6); break;
      case kIrqEn: rd = t.irq_en; break;
      case kFlag: rd = t.irq_flag; break;
      case kRunning: rd = t.running; break;
      case kRunInDebug: rd = t.run_in_debug; break;
      case kTemp: rd = t.temp; break;
      case kCountLo: rd = static_cast<uint8_t>(t.count); break;
      case kCountHi: rd = direct ? static_cast<uint8_t>(t.count >> 8) : t.temp; break;
      case kCcmpLo: rd = static_cast<uint8_t>(t.capt_cmp); break;
      case kCcmpHi: rd = direct ? static_cast<uint8_t>(t.capt_cmp >> 8) : t.temp; break;
      default: break;
    }
    t.rdata = rd;
  }
}

// Tick and mode logic: count enable, clear, capture, flag request, PWM set and clear; the
// flag-setting condition, the output value and the wake request.
void Vsim_top::timcapt_mode_logic() {
  timcapt_idle_mark &= static_cast<uint8_t>(~kIdleMode);
  for (unsigned k = 0; k < 4; ++k) {
    Timcapt& t = timcapt[k];
    const uint8_t sel = t.clk_sel & 3u;
    t.tick = t.enable & ((sel == 0) | ((sel == 1) & t.div2) | ((sel == 2) & wave_timer_count_req)) & 1u;
    bool en = false, clear = false, capture = false, req = false, pset = false, pclr = false;
    if (t.enable & 1u) {
      const bool act = t.cap_edge_a & 1u, opp = t.cap_edge_b & 1u, state = t.meas_state & 1u;
      const bool match = t.count != 0 && t.count == t.capt_cmp;
      switch (t.mode & 7u) {
        case kPeriodic: en = true; clear = req = match; break;
        case kTimeout: en = state; clear = act; req = match; break;
        case kCaptEvent: en = true; capture = req = act; break;
        case kFrequency: en = true; clear = capture = req = act; break;
        case kPulseWidth: en = true; clear = act; capture = req = opp; break;
        case kFreqPulse:
          en = (state && !(t.period_done & 1u) && !act) || (!state && act);
          clear = !state && act;
          capture = state && opp && !(t.pw_done & 1u);
          req = state && act;
          break;
        case kSingleShot:
          if (t.capt_cmp == 0) break;
          if (!(t.count_en_q & 1u) && (act || ((t.ev_edge & 1u) && opp))) {
            clear = en = true;
          } else if (t.count == t.capt_cmp) {
            req = true;
          } else {
            en = true;
          }
          break;
        default: {
          const uint8_t low = t.count & 0xFFu, per = t.capt_cmp & 0xFFu, duty = static_cast<uint8_t>(t.capt_cmp >> 8);
          en = true;
          clear = req = per != 0 && low == per;
          if (per == 0 || duty == 0) {
            pclr = true;
          } else if (duty == static_cast<uint8_t>(per + 1u)) {
            pset = true;
          } else {
            pset = low == 0;
            pclr = low == duty;
          }
          break;
        }
      }
    }
    t.count_en = en;
    t.clear = clear;
    t.capture = capture;
    t.flag_req = req;
    t.pwm_set = pset;
    t.pwm_clr = pclr;
    t.flag_set = req && (t.tick & 1u) && ((t.count_en_q & 1u) || en) && !(t.frozen & 1u);
    uint8_t out = 0;
    if (t.mode == kSingleShot)
      out = (t.count_en_q | (t.async & t.async_ev)) & 1u;
    else if (t.mode == kPwm8)
      out = t.pwm_out & 1u;
    else
      out = t.out_init & 1u;
    ports_term_store(t.out, t.enable & out & 1u);
    const uint64_t wake = t.irq_en & t.irq_flag & t.run_stdby & 1u;
    irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBit[k])) | wake << kWakeBit[k];
  }
}

// Idle call sites: the marker set by the function's last run (the timers' blocks and host writes
// clear it), no timer addressed, and for the bus side the same debug halt.
void Vsim_top::timcapt_selects_if_due() {
  if (m_activity.on && (timcapt_idle_mark & kIdleSelects) &&
      !slot_addressed(periph_slot(bus_periph_word, blk::timcapt0), blk::timcapt0, 4))
    return;
  timcapt_selects();
}

void Vsim_top::timcapt_bus_side_if_due() {
  // Not addressed (the idle case): the short form costs less than the memo's compares, and once it
  // ran nothing is left to do until a block or the debug halt moves.
  if (!slot_addressed(periph_slot(bus_periph_word, blk::timcapt0), blk::timcapt0, 4)) {
    if (m_activity.on && (timcapt_idle_mark & (kIdleBus | kIdleHalted)) == (kIdleBus | (ocd_cpu_halted & 1u) << 2))
      return;
    timcapt_bus_side();
    return;
  }
  constexpr unsigned first = slot_first_word(blk::timcapt0);
  static_assert(slot_word_count(blk::timcapt0, 4) == 4, "the timers' slots span four words");
  run_unless_fixed(
      m_timcaptBus,
      [this] {
        TimcaptBusKey k{};
        std::memcpy(k.bus, bus_periph_word + first, sizeof k.bus);
        k.halted = ocd_cpu_halted;
        return k;
      },
      [this] { timcapt_bus_side(); });
}

void Vsim_top::timcapt_mode_logic_if_due() {
  // Every timer disabled (the idle case): no tick, count, capture, flag or output; only the wake
  // terms read the registers. Cheaper than the memo's compares.
  if (!((timcapt[0].enable | timcapt[1].enable | timcapt[2].enable | timcapt[3].enable) & 1u)) {
    // Once written, these outputs stand until a block moves the registers or the flags.
    if (m_activity.on && (timcapt_idle_mark & kIdleMode)) return;
    timcapt_idle_mark |= kIdleMode;
    for (unsigned k = 0; k < 4; ++k) {
      Timcapt& t = timcapt[k];
      t.tick = t.count_en = t.clear = t.capture = t.flag_req = 0;
      t.pwm_set = t.pwm_clr = t.flag_set = 0;
      ports_term_store(t.out, 0);
      const uint64_t wake = t.irq_en & t.irq_flag & t.run_stdby & 1u;
      irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBit[k])) | wake << kWakeBit[k];
    }
    return;
  }
  run_unless_fixed(
      m_timcaptMode,
      [this] {
        TimcaptModeKey k{};
        k.wake = irq_wake_vec;
        k.count_req = wave_timer_count_req;
        return k;
      },
      [this] { timcapt_mode_logic(); });
}

// At rest (the rest gate, rest_gate.cpp): the selects, the bus side and the mode logic at their idle
// outputs (every timer disabled and none addressed when they last ran); the running bit and the
// main-clock synchroniser at 0, so that a main-clock edge leaves them so; the capture-input nets as
// their function leaves them without a reset hold (the timer's user line, and its inverse) and the
// clear nets at the clear terms. Then every function of the timers, run again, writes what it
// holds, as long as their clock latches stay shut, no timer is addressed and the reset hold and
// the debug halt stand (rest_inputs_hold tests those).
bool Vsim_top::timcapt_at_rest() const {
  constexpr uint8_t all = kIdleSelects | kIdleBus | kIdleMode;
  if ((timcapt_idle_mark & all) != all) return false;
  for (unsigned k = 0; k < 4; ++k) {
    const Timcapt& t = timcapt[k];
    const uint8_t* n = clk_timcapt + kTimcaptNets * k;
    const uint8_t line = event_sys_user[kUserLine + k].evt & 1u;
    if (((t.running | t.main_sync | t.flag_set) & 1u) || n[2] != line || n[3] != (line ^ 1u) ||
        n[4] != (t.async_clr & 1u))
      return false;
  }
  return true;
}

// The running status bit (main clock).
void Vsim_top::timcapt_running_bits() {
  const uint8_t keep = bit(rst_status, 7) ^ 1u;
  for (Timcapt& t : timcapt) t.running = t.count_en & keep & 1u;
}

template void Vsim_top::timcapt_registers<0>();
template void Vsim_top::timcapt_registers<1>();
template void Vsim_top::timcapt_registers<2>();
template void Vsim_top::timcapt_registers<3>();
template void Vsim_top::timcapt_counter<0>();
template void Vsim_top::timcapt_counter<1>();
template void Vsim_top::timcapt_counter<2>();
template void Vsim_top::timcapt_counter<3>();
template void Vsim_top::timcapt_filter<0>();
template void Vsim_top::timcapt_filter<1>();
template void Vsim_top::timcapt_filter<2>();
template void Vsim_top::timcapt_filter<3>();

void Vsim_top::_sequent__TOP__173(Syms*) { timcapt_registers<0>(); }
void Vsim_top::_sequent__TOP__174(Syms*) { timcapt_registers<1>(); }
void Vsim_top::_sequent__TOP__175(Syms*) { timcapt_registers<2>(); }
void Vsim_top::_sequent__TOP__171(Syms*) { timcapt_registers<3>(); }
void Vsim_top::_sequent__TOP__96(Syms*) { timcapt_counter<0>(); }
void Vsim_top::_sequent__TOP__98(Syms*) { timcapt_counter<1>(); }
void Vsim_top::_sequent__TOP__100(Syms*) { timcapt_counter<2>(); }
void Vsim_top::_sequent__TOP__94(Syms*) { timcapt_counter<3>(); }
void Vsim_top::_multiclk__TOP__277(Syms*) { timcapt_filter<0>(); }
void Vsim_top::_multiclk__TOP__279(Syms*) { timcapt_filter<1>(); }
void Vsim_top::_multiclk__TOP__281(Syms*) { timcapt_filter<2>(); }
void Vsim_top::_multiclk__TOP__274(Syms*) { timcapt_filter<3>(); }

}  // namespace kelto_a
