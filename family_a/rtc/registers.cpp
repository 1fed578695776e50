// Real-time counter, main-clock side: the request toggles and done synchronisers of the six transfer
// channels; the interrupt enables, debug and clock-select registers; the 16-bit registers with
// their byte store, the flags, the correction byte and the copy of the running count.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Register offsets from 0x0140.
enum : unsigned {
  kCtrl = 0x00, kIrqEn = 0x02, kFlags = 0x03, kTemp = 0x04, kDbg = 0x05, kReg6 = 0x06, kClkSel = 0x07,
  kCount = 0x08, kPeriod = 0x0A, kCmp = 0x0C, kPitIrqEn = 0x12, kPitFlags = 0x13
};
// Bus master of a direct access (the debug port): loads registers as they are.
constexpr uint8_t kDirect = 2;
constexpr unsigned kRst7 = 7;

// One 16-bit register written through the byte store: an ordinary high-byte write loads
// {data, temp} while the channel is idle; a direct write loads the addressed byte.
void write16(uint16_t& reg, bool high, bool direct, bool idle, uint8_t d, uint8_t temp) {
  if (direct)
    reg = high ? static_cast<uint16_t>((reg & 0x00FFu) | d << 8) : static_cast<uint16_t>((reg & 0xFF00u) | d);
  else if (high && idle)
    reg = static_cast<uint16_t>(d << 8 | temp);
}

// A flag of 0x0143/0x0153: a direct write loads it, an ordinary write of 1 clears it (and wins
// over an event of the same clock), else an event sets it.
uint8_t next_flag(uint8_t flag, bool written, bool direct, uint8_t d, uint8_t event) {
  if (written) {
    if (direct) return d & 1u;
    if (d & 1u) return 0;
  }
  return static_cast<uint8_t>((flag | event) & 1u);
}

}  // namespace

// Main-side request toggles and done synchronisers of the transfer channels (the RTC's gated main
// clock, which runs while a write reaches the block or a channel is busy).
void Vsim_top::_sequent__TOP__84(Syms*) {
  if (rst_sys) {
    rtc_count_xreq = rtc_cmp_xreq = rtc_period_xreq = rtc_ctrl_xreq = rtc_reg6_xreq = rtc_periodic_xreq = 0;
    rtc_count_xdone_meta = rtc_cmp_xdone_meta = rtc_period_xdone_meta = 0;
    rtc_ctrl_xdone_meta = rtc_reg6_xdone_meta = rtc_periodic_xdone_meta = 0;
    rtc_count_xdone_sync = rtc_cmp_xdone_sync = rtc_period_xdone_sync = 0;
    rtc_ctrl_xdone_sync = rtc_reg6_xdone_sync = rtc_periodic_xdone_sync = 0;
    return;
  }
  const auto channel = [](uint8_t& req, uint8_t wr, uint8_t& meta, uint8_t& sync, uint8_t done) {
    req = static_cast<uint8_t>((req ^ wr) & 1u);
    sync = meta;
    meta = done & 1u;
  };
  channel(rtc_count_xreq, rtc_count_xwr, rtc_count_xdone_meta, rtc_count_xdone_sync, rtc_count_xdone);
  channel(rtc_cmp_xreq, rtc_cmp_xwr, rtc_cmp_xdone_meta, rtc_cmp_xdone_sync, rtc_cmp_xdone);
  channel(rtc_period_xreq, rtc_period_xwr, rtc_period_xdone_meta, rtc_period_xdone_sync, rtc_period_xdone);
  channel(rtc_ctrl_xreq, rtc_ctrl_xwr, rtc_ctrl_xdone_meta, rtc_ctrl_xdone_sync, rtc_ctrl_xdone);
  channel(rtc_reg6_xreq, rtc_reg6_xwr, rtc_reg6_xdone_meta, rtc_reg6_xdone_sync, rtc_reg6_xdone);
  channel(rtc_periodic_xreq, rtc_periodic_xwr, rtc_periodic_xdone_meta, rtc_periodic_xdone_sync,
          rtc_periodic_xdone);
}

// Register clock (writes to the block, reset): interrupt enables, run-in-debug, clock select, the
// periodic interrupt enable; the wake rows read the three enables as one word.
void Vsim_top::_sequent__TOP__85(Syms*) {
  if (bit(rst_status, kRst7)) {
    rtc_overflow_ie = rtc_cmp_ie = rtc_run_in_debug = rtc_clk_sel = rtc_periodic_ie = 0;
  } else {
    const PeriphSlot s = periph_slot(bus_periph_word, blk::rtc);
    if (s.write()) {
      const uint8_t d = s.data();
      switch (s.addr() & 0x1Fu) {
        case kIrqEn:
          rtc_overflow_ie = bit(d, 0);
          rtc_cmp_ie = bit(d, 1);
          break;
        case kDbg: rtc_run_in_debug = bit(d, 0); break;
        case kClkSel: rtc_clk_sel = d & 3u; break;
        case kPitIrqEn: rtc_periodic_ie = bit(d, 0); break;
        default: break;
      }
    }
  }
  rtc_edge_en = static_cast<uint8_t>((rtc_overflow_ie & 1u) | (rtc_cmp_ie & 1u) << 1 | (rtc_periodic_ie & 1u) << 2);
}

// Main clock: correction enable, flags, byte store, correction byte, the 16-bit registers and the
// copy of the running count; the sleep copy and the stale-count flag of 0x0141 b1.
void Vsim_top::rtc_main_registers() {
  if (bit(rst_status, kRst7)) {
    rtc_corr_en = rtc_overflow_flag = rtc_cmp_flag = rtc_periodic_flag = rtc_temp = rtc_reg6 = 0;
    rtc_count = rtc_cmp = 0;
    rtc_period = 0xFFFF;
    rtc_sleep_q = rtc_count_stale = 0;
    rtc_idle_mark = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::rtc);
  const unsigned a = s.addr() & 0x1Fu;
  const bool wr = s.write(), direct = s.code() == kDirect;
  const uint8_t d = s.data();
  const bool high = a & 1u;

  if (wr && a == kCtrl && rtc_ctrl_synced) rtc_corr_en = bit(d, 2);
  rtc_overflow_flag = next_flag(rtc_overflow_flag, wr && a == kFlags, direct, d, rtc_ovf_evt);
  rtc_cmp_flag = next_flag(rtc_cmp_flag, wr && a == kFlags, direct, bit(d, 1), rtc_cmp_evt);
  rtc_periodic_flag = next_flag(rtc_periodic_flag, wr && a == kPitFlags, direct, d, rtc_pit_evt);
  if (wr && a == kReg6 && rtc_busy_misc) rtc_reg6 = d;

  const uint8_t temp = rtc_temp;
  const bool word = a >= kCount && a < kCmp + 2;
  if (wr && (a == kTemp || (word && !high && !direct)))
    rtc_temp = d;
  else if (s.read() && word && !high && !direct)
    rtc_temp = static_cast<uint8_t>(rtc_word16 >> 8);
  if (wr && word) {
    if (a < kPeriod)
      write16(rtc_count, high, direct, rtc_count_synced, d, temp);
    else if (a < kCmp)
      write16(rtc_period, high, direct, rtc_period_synced, d, temp);
    else
      write16(rtc_cmp, high, direct, rtc_cmp_synced, d, temp);
  }
  // The count follows the counter domain one main clock after each of its ticks (the read enable
  // holds off while a count write is on its way, in sleep, or while the counter is halted).
  if (rtc_read_en && !(wr && rtc_sel_count)) rtc_count = static_cast<uint16_t>(~rtc_count_back);

  const uint8_t asleep = (bit(sleepctrl_out_b, 1) | bit(sleepctrl_out_b, 2)) & 1u;
  if (asleep)
    rtc_count_stale = 1;
  else if (rtc_clk_tick && !rtc_sleep_q)
    rtc_count_stale = 0;
  if (asleep != rtc_sleep_q) rtc_idle_mark = 0;  // read by the request wires
  rtc_sleep_q = asleep;
}

}  // namespace kelto_a
