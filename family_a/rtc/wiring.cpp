// Real-time counter wiring: register selects, the 16-bit view, the read word, the transfer write
// requests, the clock requests, the prescaler's clear net, the count copy's request and hold, and
// the debug-halt conditions of the counter and the periodic timer.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Read-word position of slot 24 in the peripheral response vector (9 bits per slot, bit 0 the
// wait request, never raised).
constexpr unsigned kRespBit = 9u * blk::rtc;
constexpr unsigned kClkReqBit = 18;
constexpr uint8_t kDirect = 2;

}  // namespace

// The block's fifteen select lines (rtc_sel_16bit .. rtc_sel_temp, one byte each) lie together in
// the store: two overlapping word loads tell whether any is up. The 16-bit lines (count, period,
// compare) are up only with rtc_sel_16bit, so this is the same test as over the twelve others.
namespace {
bool select_lines_up(const RtcSignals& r) {
  static_assert(offsetof(RtcSignals, rtc_sel_temp) - offsetof(RtcSignals, rtc_sel_16bit) == 14,
                "the select lines lie together");
  const uint8_t* const lines =
      reinterpret_cast<const uint8_t*>(&r) + offsetof(RtcSignals, rtc_sel_16bit);
  uint64_t a, b;
  std::memcpy(&a, lines, sizeof a);
  std::memcpy(&b, lines + 7, sizeof b);
  return (a | b) != 0;
}
}  // namespace

void Vsim_top::rtc_bus_wires() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::rtc);
  // Without an access of the block the selects, the transfer requests and the read word stay as
  // the last pass without one left them (every line 0); only the requests and the copy's terms move.
  if (s.sel() || select_lines_up(*this))
    rtc_bus_access_wires();
  else if (m_activity.on && rtc_idle_mark && sleepctrl_out_b == rtc_idle_sleep)
    return;  // the request wires' inputs stand: they would write what they wrote
  rtc_request_wires();
}

__attribute__((noinline)) void Vsim_top::rtc_bus_access_wires() {
  const PeriphSlot s = periph_slot(bus_periph_word, blk::rtc);
  const unsigned a = s.addr() & 0x1Fu;
  const uint8_t sel = s.sel() ? 1u : 0u;
  const auto at = [&](unsigned off) { return static_cast<uint8_t>(sel & (a == off)); };
  rtc_sel_ctrl = at(0x00);
  rtc_sel_irq_en = at(0x02);
  rtc_sel_irq_flags = at(0x03);
  rtc_sel_temp = at(0x04);
  rtc_sel_dbg = at(0x05);
  rtc_sel_reg6 = at(0x06);
  rtc_sel_clk = at(0x07);
  rtc_sel_16bit = static_cast<uint8_t>(sel & (a >= 0x08 && a <= 0x0F));
  rtc_sel_count = static_cast<uint8_t>(sel & (a >> 1 == 0x08 >> 1));
  rtc_sel_period = static_cast<uint8_t>(sel & (a >> 1 == 0x0A >> 1));
  rtc_sel_cmp = static_cast<uint8_t>(sel & (a >> 1 == 0x0C >> 1));
  rtc_sel_pit_ctrl = at(0x10);
  rtc_sel_pit_irq_en = at(0x12);
  rtc_sel_pit_irq_flags = at(0x13);
  rtc_sel_pit_dbg = at(0x15);

  switch (a >> 1) {
    case 0x08 >> 1: rtc_word16 = rtc_count; break;
    case 0x0A >> 1: rtc_word16 = rtc_period; break;
    case 0x0C >> 1: rtc_word16 = rtc_cmp; break;
    default: rtc_word16 = 0; break;
  }

  uint8_t rd = 0;
  switch (a) {
    case 0x00:
      rd = static_cast<uint8_t>((rtc_enable & 1u) | (rtc_corr_en & 1u) << 2 | (rtc_prescale & 0xFu) << 3 |
                                (rtc_run_stdby & 1u) << 7);
      break;
    case 0x01:
      rd = static_cast<uint8_t>((rtc_ctrl_synced ^ 1u) | ((rtc_count_synced ^ 1u) | rtc_count_stale) << 1 |
                                (rtc_period_synced ^ 1u) << 2 | (rtc_cmp_synced ^ 1u) << 3) & 0xFu;
      break;
    case 0x02: rd = static_cast<uint8_t>((rtc_overflow_ie & 1u) | (rtc_cmp_ie & 1u) << 1); break;
    case 0x03: rd = static_cast<uint8_t>((rtc_overflow_flag & 1u) | (rtc_cmp_flag & 1u) << 1); break;
    case 0x04: rd = rtc_temp; break;
    case 0x05: rd = rtc_run_in_debug & 1u; break;
    case 0x06: rd = rtc_reg6; break;
    case 0x07: rd = rtc_clk_sel & 3u; break;
    case 0x08: case 0x0A: case 0x0C: rd = static_cast<uint8_t>(rtc_word16); break;
    case 0x09: case 0x0B: case 0x0D: case 0x0F:
      rd = s.code() == kDirect ? static_cast<uint8_t>(rtc_word16 >> 8) : rtc_temp;
      break;
    case 0x10: rd = static_cast<uint8_t>((rtc_periodic_enable & 1u) | (rtc_periodic_period & 0xFu) << 3); break;
    case 0x11: rd = rtc_periodic_synced ^ 1u; break;
    case 0x12: rd = rtc_periodic_ie & 1u; break;
    case 0x13: rd = rtc_periodic_flag & 1u; break;
    case 0x15: rd = rtc_periodic_run_in_debug & 1u; break;
    default: break;
  }
  rtc_resp = static_cast<uint16_t>(rd << 1);
  chip::set_field(bus_periph_resp, kRespBit, 9, rtc_resp);

  // Transfer requests: a write of the register (the high byte of a 16-bit one) while its channel
  // is idle.
  const uint8_t we = s.we() ? 1u : 0u, odd = a & 1u;
  rtc_ctrl_xwr = we & rtc_ctrl_synced & rtc_sel_ctrl;
  rtc_count_xwr = we & rtc_count_synced & rtc_sel_count & odd;
  rtc_period_xwr = we & rtc_period_synced & rtc_sel_period & odd;
  rtc_cmp_xwr = we & rtc_cmp_synced & rtc_sel_cmp & odd;
  rtc_reg6_xwr = we & rtc_busy_misc & rtc_sel_reg6;
  rtc_periodic_xwr = we & rtc_periodic_synced & rtc_sel_pit_ctrl;
}

void Vsim_top::rtc_request_wires() {
  // Clock requests: the counter's clock while it runs (not in power-down, nor in standby unless
  // asked for) or a channel is busy; the periodic timer's clock, which is also the module's
  // oscillator request, while the timer is on, its channel busy, or the counter asks.
  const uint8_t mode = sleepctrl_out_b;
  const uint8_t idle = (rtc_enable ^ 1u) & rtc_busy_misc & rtc_period_synced & rtc_count_synced &
                       rtc_ctrl_synced & rtc_cmp_synced & 1u;
  rtc_clk_req = (bit(mode, 2) | (bit(mode, 1) & (rtc_run_stdby ^ 1u)) | idle) ^ 1u;
  rtc_pit_stopped = (rtc_periodic_synced & (rtc_periodic_enable ^ 1u) & (rtc_clk_req ^ 1u) & 1u) ^ 1u;
  clk_req_vec = (clk_req_vec & ~(1u << kClkReqBit)) | static_cast<uint32_t>(rtc_pit_stopped) << kClkReqBit;

  // The count copy: one request per counter-clock tick seen by the main clock; held off while the
  // counter is halted, in sleep, while a count transfer is on its way, or a count write.
  rtc_clk_tick = rtc_clk_sync & (rtc_clk_sync_q ^ 1u) & 1u;
  rtc_read_req = rtc_clk_tick;
  const uint8_t count_write = periph_slot(bus_periph_word, blk::rtc).we() & rtc_sel_count;
  rtc_read_hold = (rtc_cnt_halt | rtc_sleep_q | (rtc_count_synced ^ 1u) | count_write) & 1u;
  // Without a count write the wires follow the inputs the marker's clearers watch and the sleep
  // state kept here.
  rtc_idle_mark = (count_write ^ 1u) & 1u;
  rtc_idle_sleep = sleepctrl_out_b;
}

// The prescaler restarts with each control transfer and stays clear while the domain is in reset.
void Vsim_top::rtc_reset_net() {
  clk_rtc[net::rtc_presc_clr] = (sys_reset_hold ^ 1u) & (rtc_ctrl_xload | rst_rtc) & 1u;
}

// Debug halt: the counter and the periodic timer stop while the CPU is halted, unless their
// run-in-debug bits are set.
void Vsim_top::rtc_halt_wires() {
  const uint8_t halt = ocd_cpu_halted & (rtc_run_in_debug ^ 1u) & 1u;
  if (halt != rtc_cnt_halt) rtc_idle_mark = 0;  // read by the request wires
  rtc_cnt_halt = halt;
  rtc_sync_b_in = ocd_cpu_halted & (rtc_periodic_run_in_debug ^ 1u) & 1u;
}

// Not a member of the rest group (rest_gate.cpp): after the boot routine the counter's domain stands
// in reset, which keeps oscillator 2 asked for, and the main-clock side samples that source clock
// (bundle bit 5, the count copy's tick) whatever the counter's enables, so its state moves every
// few tens of main-clock cycles. Its calls run in every pass and it never holds the group out.
bool Vsim_top::rtc_at_rest() const { return true; }

}  // namespace kelto_a
