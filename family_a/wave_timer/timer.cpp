// Waveform timer: the 16-bit counter with three compare channels, its prescaler, its register block
// with the 16-bit temporary-byte access path, the buffered period and compare registers, the
// commands, events, flags and waveform outputs, and the restart it hands to the capture timers.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Offsets of the 8-bit registers in the timer's 64-byte block.
enum : uint8_t {
  kClkCtrl = 0x00, kModeCtrl = 0x01, kOutValue = 0x02, kSplit = 0x03, kCmdClr = 0x04, kCmdSet = 0x05,
  kBufClr = 0x06, kBufSet = 0x07, kEvCtrl = 0x09, kIrqEn = 0x0A, kFlags = 0x0B, kFlagsMirror = 0x0C,
  kRunInDebug = 0x0E, kTemp = 0x0F, kArea16 = 0x20,
};

// The 16-bit registers, by the even offset of their pair.
enum Reg16 : uint8_t { kNone, kCount, kPeriod, kCmp0, kCmp1, kCmp2, kPeriodBuf, kCmpBuf0, kCmpBuf1, kCmpBuf2 };
constexpr Reg16 reg16_of(uint8_t offset) {
  switch (offset & 0x3Eu) {
    case 0x20: return kCount;
    case 0x26: return kPeriod;
    case 0x28: return kCmp0;
    case 0x2A: return kCmp1;
    case 0x2C: return kCmp2;
    case 0x36: return kPeriodBuf;
    case 0x38: return kCmpBuf0;
    case 0x3A: return kCmpBuf1;
    case 0x3C: return kCmpBuf2;
    default: return kNone;
  }
}

// Commands of wave_timer_cmd_ctrl bits 3:2.
constexpr uint8_t kCmdUpdate = 1, kCmdRestart = 2, kCmdReset = 3;
// Access class of the debug port: bypasses the temporary byte and loads the flags as written.
constexpr uint8_t kDirectClass = 2;
// Interrupt-request bits 6 to 10: overflow, high-byte underflow, compare 0 to 2.
constexpr unsigned kIrqFirst = 6;
constexpr uint64_t kIrqMask = uint64_t{0x1F} << kIrqFirst;
constexpr unsigned kEventUser = 19;
// Bits of wave_timer_idle_mark.
constexpr uint8_t kIdleBus = 1, kIdleHalted = 2, kIdleNext = 4;

}  // namespace

// Prescaler counter (main clock): counts while the timer asks for its clock; strobe bit k marks the
// counts whose bits 0 to k are all 1.
void Vsim_top::wave_timer_prescaler() {
  uint32_t c = wave_timer_presc_cnt;
  if (bit(rst_status, 7))
    c = 0;
  else if (wave_timer_clk_req & 1u)
    c = (c + 1u) & 0x7FFFu;
  wave_timer_presc_cnt = static_cast<uint16_t>(c);
  wave_timer_presc_strobe = static_cast<uint16_t>(((~c & (c + 1u)) - 1u) & 0x7FFFu);
}

// Run state, the register decode, the 16-bit access path, the read word and the reset command.
// Without an address of the block (the idle case) no select or write is decoded, and the data word
// and read words, which only an access of the block takes, keep their last values.
void Vsim_top::wave_timer_bus_side() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const uint8_t enable = wave_timer_clk_ctrl & 1u;
  const uint8_t split = wave_timer_split & 1u;
  wave_timer_frozen = ocd_cpu_halted & (wave_timer_run_in_debug ^ 1u) & 1u;
  wave_timer_stopped = (enable ^ 1u) | wave_timer_frozen;
  wave_timer_clk_req = enable & (bit(sleepctrl_out_b, 1) ^ 1u) & (bit(sleepctrl_out_b, 2) ^ 1u);

  const uint8_t cmd = wave_timer_cmd_ctrl & 0xFu;
  const bool reset = (cmd >> 2) == kCmdReset && wave_timer_stopped;
  wave_timer_reset_lo = reset && (!split || (cmd & 1u));
  wave_timer_reset_hi = reset && (!split || (cmd & 2u));

  if (!slot_addressed(s, blk::wave_timer)) {
    // The access class matters only to an access of the block.
    wave_timer_direct = wave_timer_frozen | split;
    wave_timer_sel16 = 0;
    wave_timer_byte_wr = 0;
    wave_timer_buf_hw_set = 0;
    // Disabled, these outputs follow the registers and the debug halt alone.
    const uint8_t mark = enable ? 0 : static_cast<uint8_t>(kIdleBus | (ocd_cpu_halted & 1u) << 1);
    wave_timer_idle_mark = static_cast<uint8_t>((wave_timer_idle_mark & ~(kIdleBus | kIdleHalted)) | mark);
    return;
  }
  wave_timer_idle_mark &= static_cast<uint8_t>(~(kIdleBus | kIdleHalted));
  wave_timer_direct = wave_timer_frozen | split | (s.code() == kDirectClass);
  const uint8_t off = s.addr() & 0x3Fu, d = s.data();
  const bool odd = off & 1u;
  wave_timer_sel16 = s.sel() && off >= kArea16;
  uint8_t byte_wr = 0;
  if (wave_timer_sel16 && s.write()) byte_wr = wave_timer_direct ? (odd ? 2 : 1) : (odd ? 3 : 0);
  wave_timer_byte_wr = byte_wr;
  wave_timer_wdata16 = static_cast<uint16_t>(d << 8 | (wave_timer_direct ? d : wave_timer_temp));

  const Reg16 r = off >= kArea16 ? reg16_of(off) : kNone;
  uint16_t v = 0;
  switch (r) {
    case kCount: v = wave_timer_count; break;
    case kPeriod: v = wave_timer_period; break;
    case kCmp0: v = wave_timer_cmp0; break;
    case kCmp1: v = wave_timer_cmp1; break;
    case kCmp2: v = wave_timer_cmp2; break;
    case kPeriodBuf: v = wave_timer_period_buf; break;
    case kCmpBuf0: v = wave_timer_cmp0_buf; break;
    case kCmpBuf1: v = wave_timer_cmp1_buf; break;
    case kCmpBuf2: v = wave_timer_cmp2_buf; break;
    case kNone: break;
  }
  wave_timer_rdata16 = v;
  wave_timer_buf_hw_set = 0;
  if (byte_wr != 0 && r >= kPeriodBuf) wave_timer_buf_hw_set = static_cast<uint8_t>(1u << (r - kPeriodBuf));

  uint8_t rd = 0;
  if (off >= kArea16) {
    rd = odd ? (wave_timer_direct ? static_cast<uint8_t>(v >> 8) : wave_timer_temp) : static_cast<uint8_t>(v);
  } else {
    const uint8_t flags = static_cast<uint8_t>(wave_timer_overflow_flag | wave_timer_hi_underflow_flag << 1 |
                                               wave_timer_cmp_flags << 4);
    switch (off) {
      case kClkCtrl: rd = wave_timer_clk_ctrl; break;
      case kModeCtrl: rd = wave_timer_mode_ctrl; break;
      case kOutValue: rd = static_cast<uint8_t>(wave_timer_out_value_hi << 4 | wave_timer_out_value_lo); break;
      case kSplit: rd = split; break;
      case kCmdClr:
      case kCmdSet: rd = wave_timer_cmd_ctrl; break;
      case kBufClr:
      case kBufSet: rd = wave_timer_buf_valid; break;
      case kEvCtrl: rd = wave_timer_ev_ctrl; break;
      case kIrqEn: rd = static_cast<uint8_t>((wave_timer_irq_en & 3u) | (wave_timer_irq_en & 0x1Cu) << 2); break;
      case kFlags:
      case kFlagsMirror: rd = flags; break;
      case kRunInDebug: rd = wave_timer_run_in_debug; break;
      case kTemp: rd = wave_timer_temp; break;
      default: break;
    }
  }
  wave_timer_rdata = rd;
}

// The timer's clock gate: open while the timer asks for its clock, while a command is pending,
// while its block is accessed and while the common peripheral reset holds. The enable is taken
// only while the main clock is low, so a write never cuts a clock pulse short.
void Vsim_top::wave_timer_clock_gate() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const bool term = (wave_timer_clk_req & 1u) || (wave_timer_cmd_ctrl & 0xCu) != 0 || s.sel() ||
                    bit(rst_status, 7);
  gate_clock(clk_main, wave_timer_clk_gate, term, sys_reset_hold);
}

// Count enable, direction, matches, next count, events (the high-byte underflow with them, from the
// same matches), update, command terms and the next waveform values, from the registers as they
// stand before the timer's next edge.
void Vsim_top::wave_timer_next_state() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const uint8_t off = s.addr() & 0x3Fu, d = s.data();
  const bool enable = wave_timer_clk_ctrl & 1u;
  const bool split = wave_timer_split_q & 1u;
  const uint8_t mode = wave_timer_mode_eff & 7u;
  const uint16_t count = wave_timer_count;
  const bool ev = (event_sys_user_in >> kEventUser) & 1u;
  const bool ev_prev = wave_timer_ev_prev & 1u;
  const bool tick = wave_timer_presc_tick & 1u;
  const uint8_t action = (wave_timer_ev_ctrl >> 1) & 3u;
  const bool on_event = enable && (wave_timer_ev_ctrl & 1u);

  bool en = tick && enable;
  if (on_event) {
    switch (action) {
      case 0: en = ev && !ev_prev; break;
      case 1: en = ev != ev_prev; break;
      case 2: en = tick && ev; break;
      default: en = tick; break;
    }
  }
  const bool ev_dir = on_event && action == 3;
  wave_timer_count_en = en;
  bool down = wave_timer_dir_q & 1u;
  if (ev_dir) down = ev;

  const uint8_t lo = count & 0xFFu, hi = static_cast<uint8_t>(count >> 8);
  const uint16_t cmp[3] = {wave_timer_cmp0, wave_timer_cmp1, wave_timer_cmp2};
  const uint8_t zero = en ? static_cast<uint8_t>((lo == 0) | (hi == 0) << 1) : 0;
  const bool zero16 = zero == 3;
  uint8_t hit_hi = 0, hit_lo = 0;
  if (en) {
    for (unsigned c = 0; c < 3; ++c) {
      const bool h = hi == (cmp[c] >> 8);
      hit_hi |= static_cast<uint8_t>(h << c);
      hit_lo |= static_cast<uint8_t>(((h || split) && lo == (cmp[c] & 0xFFu)) << c);
    }
  }
  wave_timer_zero = zero;
  wave_timer_cmp_hit_hi = hit_hi;
  wave_timer_cmp_hit_lo = hit_lo;
  wave_timer_period_hit = en && !split && count == wave_timer_period;
  const bool top_hit = mode == 1 ? (hit_lo & 1u) : wave_timer_period_hit;
  wave_timer_top_hit = top_hit;
  const uint16_t top = mode == 1 ? wave_timer_cmp0 : wave_timer_period;

  bool wrap = false, set_dir = false, clr_dir = false;
  uint8_t reload = 0;
  uint16_t next = count;
  if (split) {
    reload = zero;
    const uint8_t nlo = lo == 0 ? static_cast<uint8_t>(wave_timer_period) : static_cast<uint8_t>(lo - 1u);
    const uint8_t nhi = hi == 0 ? static_cast<uint8_t>(wave_timer_period >> 8) : static_cast<uint8_t>(hi - 1u);
    next = static_cast<uint16_t>(nhi << 8 | nlo);
  } else if (mode < 4) {
    wrap = top_hit && (!down || count == 0);
    if (en && down && zero16 && !top_hit) reload = 3;
    next = wrap ? 0 : reload ? top : static_cast<uint16_t>(down ? count - 1u : count + 1u);
  } else {
    bool turn_down = wave_timer_dir_q & 1u;
    wrap = top_hit && count == 0;
    if (!turn_down && top_hit)
      turn_down = true;
    else if (turn_down && count == 0)
      turn_down = false;
    next = wrap ? 0 : static_cast<uint16_t>(turn_down ? count - 1u : count + 1u);
    set_dir = top_hit;
    clr_dir = zero16 && !top_hit;
  }
  if (ev_dir && en) {
    set_dir = set_dir || ev;
    clr_dir = clr_dir || !ev;
  }
  wave_timer_dir = down;
  wave_timer_wrap = wrap;
  wave_timer_reload = reload;
  wave_timer_count_next = next;
  wave_timer_set_dir = set_dir;
  wave_timer_clr_dir = clr_dir;

  const bool mirror = s.write() && off == kFlagsMirror;
  bool ovf = false;
  switch (mode) {
    case 0:
    case 1: ovf = (top_hit && !down) || (zero16 && down); break;
    case 2:
    case 3: ovf = split ? (zero & 1u) : zero16; break;
    case 4: break;
    case 5: ovf = top_hit; break;
    case 6: ovf = top_hit || zero16; break;
    default: ovf = zero16; break;
  }
  wave_timer_ovf_event = ovf || (mirror && (d & 1u));
  wave_timer_hunf_event = (split && (zero & 2u)) || (mirror && (d & 2u));
  const uint8_t mirror_cmp = mirror ? static_cast<uint8_t>((d >> 4) & 7u) : 0;
  wave_timer_cmp_event_lo = hit_lo | mirror_cmp;
  wave_timer_cmp_event_hi = hit_hi | mirror_cmp;

  const uint8_t cmd = wave_timer_cmd_ctrl & 0xFu;
  wave_timer_update_event = (mode <= 1 && !down) ? top_hit : zero16;
  const bool update = !split && ((wave_timer_update_event && !(cmd & 2u)) || (cmd >> 2) == kCmdUpdate);
  wave_timer_update = update;
  wave_timer_cmpbuf_valid = (wave_timer_buf_valid >> 1) & 7u;
  wave_timer_buf_hw_clr = update ? 0xF : 0;
  wave_timer_lock_wr = s.write() && off == kModeCtrl && (d & 8u) && !(wave_timer_split & 1u);
  bool release = wave_timer_auto_lock & 1u;
  for (unsigned c = 0; c < 3; ++c)
    release = release && (!bit(wave_timer_mode_ctrl, 4 + c) || bit(wave_timer_cmpbuf_valid, c));
  const bool restart_lo = wave_timer_restart_lo & 1u;
  wave_timer_cmd_hw_set = static_cast<uint8_t>((set_dir && !restart_lo) |
                                               (((wave_timer_auto_lock & update) | wave_timer_lock_wr) & 1u) << 1);
  wave_timer_cmd_hw_clr = static_cast<uint8_t>(0xCu | (clr_dir || (!split && restart_lo)) | release << 1);

  uint8_t out = wave_timer_out_value_lo & 7u;
  if (!split && mode <= 1) {
    out ^= hit_lo;
  } else if (wave_timer_bottom_q & 1u) {
    out = split ? 0 : static_cast<uint8_t>(~wave_timer_cmp_zero & 7u);
  } else {
    const uint8_t ev_cmp = (wave_timer_events_q >> 2) & 7u;
    out = static_cast<uint8_t>((out & ~ev_cmp) | (wave_timer_dir_q & 1u ? ev_cmp : 0));
  }
  wave_timer_out_next_lo = out;

  wave_timer_restart_out = wrap || (reload != 0 && (wave_timer_clk_req & 1u));
  wave_timer_count_req = en && (wave_timer_clk_req & 1u);
  // Disabled and not addressed, every output follows the registers alone: no tick, event or bus
  // write reaches them.
  const bool idle = !enable && !slot_addressed(s, blk::wave_timer);
  wave_timer_idle_mark = static_cast<uint8_t>((wave_timer_idle_mark & ~kIdleNext) | (idle ? kIdleNext : 0));
}

// Idle call sites: the marker set by the function's last run, the block still not addressed, and for
// the bus side the same debug halt (the clocked block and host writes clear the marker).
void Vsim_top::wave_timer_bus_side_if_due() {
  if (m_activity.on && (wave_timer_idle_mark & (kIdleBus | kIdleHalted)) == (kIdleBus | (ocd_cpu_halted & 1u) << 1) &&
      !slot_addressed(periph_slot(bus_periph_word, blk::wave_timer), blk::wave_timer))
    return;
  wave_timer_bus_side();
}

void Vsim_top::wave_timer_next_state_if_due() {
  if (m_activity.on && (wave_timer_idle_mark & kIdleNext) &&
      !slot_addressed(periph_slot(bus_periph_word, blk::wave_timer), blk::wave_timer))
    return;
  constexpr unsigned first = slot_first_word(blk::wave_timer);
  static_assert(slot_word_count(blk::wave_timer, 1) == 2, "the timer's slot spans two words");
  run_unless_fixed(
      m_waveTimerNext,
      [this] {
        WaveTimerNextKey k{};
        std::memcpy(k.bus, bus_periph_word + first, sizeof k.bus);
        k.events = event_sys_user_in;
        return k;
      },
      [this] { wave_timer_next_state(); });
}

// At rest (the rest gate, rest_gate.cpp): the bus side and the next state at their idle outputs (the
// timer disabled and not addressed when they last ran), the clock gate's latch shut with nothing
// asking for the clock (neither the enable nor a command), and the prescaler stopped at 0 with its
// tick formed from it. Then every function of the timer, run again, writes what it holds, as long
// as the block stays unaddressed and the reset hold, the peripheral reset and the debug halt stand
// (rest_inputs_hold tests those).
bool Vsim_top::wave_timer_at_rest() const {
  return (wave_timer_idle_mark & (kIdleBus | kIdleNext)) == (kIdleBus | kIdleNext) &&
         !((wave_timer_clk_gate | wave_timer_clk_req) & 1u) && !(wave_timer_cmd_ctrl & 0xCu) &&
         (wave_timer_presc_cnt | wave_timer_presc_strobe) == 0 &&
         wave_timer_presc_tick == wave_timer_presc_tick_wire();
}

// The clocked block: every register and state bit from the values computed before the edge.
void Vsim_top::wave_timer_block() {
  wave_timer_idle_mark = 0;  // the registers move: every function runs again
  if (bit(rst_status, 7)) {
    wave_timer_clk_ctrl = wave_timer_mode_ctrl = wave_timer_split = wave_timer_cmd_ctrl = 0;
    wave_timer_buf_valid = wave_timer_ev_ctrl = wave_timer_irq_en = wave_timer_run_in_debug = 0;
    wave_timer_temp = 0;
    wave_timer_count = wave_timer_cmp0 = wave_timer_cmp1 = wave_timer_cmp2 = 0;
    wave_timer_cmp0_buf = wave_timer_cmp1_buf = wave_timer_cmp2_buf = 0;
    wave_timer_period = wave_timer_period_buf = 0xFFFF;
    ports_term_store(wave_timer_out_value_lo, 0);
    ports_term_store(wave_timer_out_value_hi, 0);
    wave_timer_out_next_hi = 0;
    wave_timer_out_hi = 0;
    ports_term_store(wave_timer_out_lo, 0);
    wave_timer_overflow_flag = wave_timer_hi_underflow_flag = wave_timer_cmp_flags = 0;
    wave_timer_events_q = wave_timer_bottom_q = wave_timer_ev_prev = wave_timer_dir_q = 0;
    wave_timer_restart_lo = wave_timer_restart_hi = wave_timer_split_q = wave_timer_mode_eff = 0;
    wave_timer_auto_lock = wave_timer_pwm = 0;
    wave_timer_cmp_zero = 7;
    wave_timer_ev_out = 0;
    irq_req_vec &= ~kIrqMask;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::wave_timer);
  const uint8_t off = s.addr() & 0x3Fu, d = s.data();
  const bool wr = s.write();
  const auto w8 = [&](uint8_t o) { return wr && off == o; };
  const bool split = wave_timer_split & 1u;
  const bool frozen = wave_timer_frozen & 1u, stopped = wave_timer_stopped & 1u;
  const bool rst_lo = wave_timer_reset_lo & 1u, rst_hi = wave_timer_reset_hi & 1u;
  const bool rs_lo = wave_timer_restart_lo & 1u, rs_hi = wave_timer_restart_hi & 1u;
  const bool clr_lo = rst_lo || rs_lo, clr_hi = rst_hi || rs_hi;
  const bool update = (wave_timer_update & 1u) && !frozen;
  const uint8_t bv = wave_timer_buf_valid;

  // 16-bit registers: a written byte wins over counting and over the update from the buffer.
  const uint8_t bw = wave_timer_byte_wr & 3u;
  const uint16_t wmask = static_cast<uint16_t>((bw & 1u ? 0x00FFu : 0u) | (bw & 2u ? 0xFF00u : 0u));
  const Reg16 r = bw != 0 && off >= kArea16 ? reg16_of(off) : kNone;
  const auto merged = [&](uint16_t v) { return static_cast<uint16_t>((v & ~wmask) | (wave_timer_wdata16 & wmask)); };
  const auto low_cleared = [](uint16_t v, bool lo, bool hi, uint16_t fill) {
    if (lo) v = static_cast<uint16_t>((v & 0xFF00u) | (fill & 0x00FFu));
    if (hi) v = static_cast<uint16_t>((v & 0x00FFu) | (fill & 0xFF00u));
    return v;
  };

  uint16_t count = wave_timer_count;
  if (r == kCount)
    count = merged(count);
  else if ((wave_timer_count_en & 1u) && !frozen)
    count = wave_timer_count_next;
  count = low_cleared(count, clr_lo, clr_hi, 0);

  uint16_t period = wave_timer_period;
  if (r == kPeriod)
    period = merged(period);
  else if (update && (bv & 1u))
    period = wave_timer_period_buf;
  period = low_cleared(period, rst_lo, rst_hi, 0xFFFF);

  uint16_t* const cmp[3] = {&wave_timer_cmp0, &wave_timer_cmp1, &wave_timer_cmp2};
  uint16_t* const buf[3] = {&wave_timer_cmp0_buf, &wave_timer_cmp1_buf, &wave_timer_cmp2_buf};
  uint16_t cmp_next[3], buf_next[3];
  for (unsigned c = 0; c < 3; ++c) {
    uint16_t v = *cmp[c];
    if (r == kCmp0 + c)
      v = merged(v);
    else if (update && bit(bv, 1 + c))
      v = *buf[c];
    cmp_next[c] = low_cleared(v, rst_lo, rst_hi, 0);
    uint16_t b = *buf[c];
    if (r == kCmpBuf0 + c) b = merged(b);
    buf_next[c] = rst_lo ? 0 : b;
  }
  uint16_t period_buf = r == kPeriodBuf ? merged(wave_timer_period_buf) : wave_timer_period_buf;
  if (rst_lo) period_buf = 0xFFFF;

  uint8_t valid = 0;
  for (unsigned k = 0; k < 4; ++k) {
    uint8_t b = bit(bv, k);
    if (w8(kBufClr) && bit(d, k))
      b = 0;
    else if ((w8(kBufSet) && bit(d, k)) || (bit(wave_timer_buf_hw_set, k) && !frozen))
      b = 1;
    else if (bit(wave_timer_buf_hw_clr, k) && !frozen)
      b = 0;
    valid |= static_cast<uint8_t>(b << k);
  }
  if (split || rst_lo) valid = 0;

  uint8_t cmd = 0;
  for (unsigned k = 0; k < 4; ++k) {
    uint8_t b = bit(wave_timer_cmd_ctrl, k);
    if (w8(kCmdClr) && bit(d, k))
      b = 0;
    else if ((w8(kCmdSet) && bit(d, k)) || (bit(wave_timer_cmd_hw_set, k) && !frozen))
      b = 1;
    else if (bit(wave_timer_cmd_hw_clr, k) && !frozen)
      b = 0;
    cmd |= static_cast<uint8_t>(b << k);
  }

  // 8-bit registers; the reset command wins over a write in the same edge.
  uint8_t clk_ctrl = w8(kClkCtrl) ? (d & 0xFu) : wave_timer_clk_ctrl;
  uint8_t mode_ctrl = w8(kModeCtrl) ? (d & 0x7Fu) : wave_timer_mode_ctrl;
  uint8_t new_split = w8(kSplit) ? (d & 1u) : split;
  uint8_t ev_ctrl = w8(kEvCtrl) ? (d & 7u) : wave_timer_ev_ctrl;
  uint8_t irq_en = w8(kIrqEn) ? static_cast<uint8_t>((d & 3u) | ((d >> 4) & 7u) << 2) : wave_timer_irq_en;
  uint8_t run_in_debug = w8(kRunInDebug) ? (d & 1u) : wave_timer_run_in_debug;
  if (rst_lo) {
    clk_ctrl = 0;
    mode_ctrl &= 0x70u;
    run_in_debug = 0;
    irq_en = 0;
  }
  if (rst_hi) {
    mode_ctrl &= 0x0Fu;
    ev_ctrl = 0;
  }
  if (rst_lo && rst_hi) {
    new_split = 0;
    cmd = 0;
  }

  uint8_t out_lo = wave_timer_out_value_lo, out_hi = wave_timer_out_value_hi;
  if (!stopped) {
    out_lo = wave_timer_out_next_lo & 7u;
    out_hi = split ? (wave_timer_out_next_hi & 7u) : 0;
  } else if (w8(kOutValue)) {
    out_lo = d & 7u;
    out_hi = split ? ((d >> 4) & 7u) : 0;
  }
  if (clr_lo) out_lo = 0;
  if (clr_hi) out_hi = 0;

  // Temporary byte: the bus outside split mode, the high-byte channel state in split mode.
  uint8_t temp = wave_timer_temp;
  if (!split) {
    const bool low16 = (wave_timer_sel16 & 1u) && !(off & 1u) && !(wave_timer_direct & 1u) && s.code() == 0;
    if (w8(kTemp))
      temp = d;
    else if (low16 && wr)
      temp = d;
    else if (low16 && s.read())
      temp = static_cast<uint8_t>(wave_timer_rdata16 >> 8);
  } else {
    if (!stopped || w8(kFlagsMirror)) temp = static_cast<uint8_t>((temp & ~7u) | (wave_timer_cmp_event_hi & 7u));
    if (!stopped) temp = static_cast<uint8_t>((temp & ~8u) | bit(wave_timer_zero, 1) << 3);
    if (rs_hi) temp &= static_cast<uint8_t>(~8u);
  }
  if (rst_hi) temp = 0;

  // Flags: a class-2 write loads them, a write of 1 clears, an event sets; a reset or restart of
  // the low half clears the overflow and compare flags.
  const bool flag_wr = w8(kFlags), direct_wr = flag_wr && s.code() == kDirectClass;
  const auto flag_next = [&](uint8_t f, unsigned data_bit, bool event) -> uint8_t {
    if (direct_wr) return bit(d, data_bit);
    if (flag_wr && bit(d, data_bit)) return 0;
    return event ? 1 : f;
  };
  uint8_t ovf = flag_next(wave_timer_overflow_flag, 0, wave_timer_ovf_event & 1u);
  uint8_t cmp_flags = 0;
  for (unsigned c = 0; c < 3; ++c)
    cmp_flags |= static_cast<uint8_t>(flag_next(bit(wave_timer_cmp_flags, c), 4 + c, bit(wave_timer_cmp_event_lo, c)) << c);
  if (clr_lo) ovf = cmp_flags = 0;
  uint8_t hunf = wave_timer_hi_underflow_flag & 1u;
  if (split && direct_wr)
    hunf = bit(d, 1);
  else if (flag_wr && bit(d, 1))
    hunf = 0;
  else if (wave_timer_hunf_event & 1u)
    hunf = 1;
  if (split && clr_hi) hunf = 0;

  uint8_t events = wave_timer_events_q;
  if (!stopped || w8(kFlagsMirror))
    events = static_cast<uint8_t>((wave_timer_ovf_event & 1u) | (split & wave_timer_hunf_event & 1u) << 1 |
                                  (wave_timer_cmp_event_lo & 7u) << 2);
  if (rst_lo) events = 0;
  uint8_t bottom = wave_timer_bottom_q;
  if (!stopped) bottom = split ? bit(wave_timer_zero, 0) : static_cast<uint8_t>((wave_timer_zero & 3u) == 3);
  if (clr_lo) bottom = 0;
  if (!frozen) wave_timer_ev_prev = (event_sys_user_in >> kEventUser) & 1u;

  // Commit.
  wave_timer_count = count;
  wave_timer_period = period;
  wave_timer_period_buf = period_buf;
  for (unsigned c = 0; c < 3; ++c) {
    *cmp[c] = cmp_next[c];
    *buf[c] = buf_next[c];
  }
  wave_timer_buf_valid = valid;
  wave_timer_cmd_ctrl = cmd;
  wave_timer_clk_ctrl = clk_ctrl;
  wave_timer_mode_ctrl = mode_ctrl;
  wave_timer_split = new_split;
  wave_timer_ev_ctrl = ev_ctrl;
  wave_timer_irq_en = irq_en;
  wave_timer_run_in_debug = run_in_debug;
  ports_term_store(wave_timer_out_value_lo, out_lo);
  ports_term_store(wave_timer_out_value_hi, out_hi);
  wave_timer_temp = temp;
  wave_timer_overflow_flag = ovf;
  wave_timer_cmp_flags = cmp_flags;
  wave_timer_hi_underflow_flag = hunf;
  wave_timer_events_q = events;
  wave_timer_ev_out = events;
  wave_timer_bottom_q = bottom;

  // Registered decodes of the new register values.
  const uint8_t restart = (cmd >> 2) == kCmdRestart;
  wave_timer_restart_lo = restart & ((new_split ^ 1u) | (cmd & 1u)) & 1u;
  wave_timer_restart_hi = restart & ((new_split ^ 1u) | bit(cmd, 1)) & 1u;
  wave_timer_dir_q = (cmd | new_split) & 1u;
  wave_timer_split_q = new_split;
  wave_timer_mode_eff = new_split ? 3 : (mode_ctrl & 7u);
  wave_timer_auto_lock = bit(mode_ctrl, 3) & (new_split ^ 1u);
  wave_timer_pwm = wave_timer_mode_eff >= 2;
  wave_timer_cmp_zero = static_cast<uint8_t>((cmp_next[0] == 0) | (cmp_next[1] == 0) << 1 | (cmp_next[2] == 0) << 2);
  wave_timer_out_next_hi = bit(temp, 3) ? 0 : static_cast<uint8_t>((out_hi | temp) & 7u);
  // The output enables toward the pins: in split mode the low counter's (bits 2:0) with outputs 0-2
  // and the high counter's (bits 6:4) with outputs 3-5; otherwise bits 6:4 with outputs 0-2, and
  // none in the normal mode (waveform mode 0).
  wave_timer_out_hi = static_cast<uint8_t>(new_split ? mode_ctrl & 7u : (mode_ctrl & 7u) ? (mode_ctrl >> 4) & 7u : 0u);
  ports_term_store(wave_timer_out_lo, new_split ? (mode_ctrl >> 4) & 7u : 0u);

  const uint64_t req = (ovf & bit(irq_en, 0)) | (hunf & bit(irq_en, 1) & new_split) << 1 |
                       (cmp_flags & (irq_en >> 2) & 7u) << 2;
  irq_req_vec = (irq_req_vec & ~kIrqMask) | req << kIrqFirst;
}

void Vsim_top::_sequent__TOP__38(Syms*) { wave_timer_block(); }

}  // namespace kelto_a
