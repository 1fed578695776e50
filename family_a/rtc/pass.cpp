// Real-time counter: control registers, synchronisation status, event flags, transfer words,
// complement-coded selects, handshake bits, the periodic-timer prescaler and two synchronisers.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kRtc = net_base::clk_rtc;
constexpr unsigned kRstPitCount = kRtc + net::rtc_presc_clr;
constexpr unsigned kClkRtcRegs = kRtc + net::clk_rtc_regs;
constexpr unsigned kClkRtcDomain = kRtc + net::clk_rtc_sync;
constexpr unsigned kClkRtcCount = kRtc + net::clk_gen_b5_gate_a;
constexpr unsigned kClkRtcPit = kRtc + net::clk_gen_b5_gate_b;
constexpr unsigned kClkRtcSync = net_base::clk_analog_cmp + net::clk_rtc_raw;
// The periodic-timer prescaler: a 4-bit low part carrying into an 11-bit high part.
constexpr uint16_t kPitCountMask = 0x7FFF;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// --- Main-clock side -----------------------------------------------------------------------------

void Vsim_top::rtc_main_regs() {
  const uint8_t main = rise<net_base::clk_main>();
  const PeriphSlot slot = periph_slot(bus_periph_word, blk::rtc);
  const uint8_t d = slot.data();
  const bool we = slot.we();
  if (main) {
    if (bit(rst_status, 7)) {
      rtc_prescale = rtc_enable = rtc_run_stdby = rtc_periodic_period = rtc_periodic_enable = 0;
      rtc_idle_mark = 0;
    } else if (we) {
      if (rtc_sel_ctrl && rtc_ctrl_synced) {
        rtc_idle_mark = 0;  // the request wires read the enable and standby bits
        rtc_enable = bit(d, 0);
        rtc_prescale = (d >> 3) & 0xFu;
        rtc_run_stdby = bit(d, 7);
      }
      if (rtc_sel_pit_ctrl && rtc_periodic_synced) {
        rtc_idle_mark = 0;
        rtc_periodic_enable = bit(d, 0);
        rtc_periodic_period = (d >> 3) & 0xFu;
      }
    }
  }
  if (rise<kClkRtcRegs>()) {
    if (bit(rst_status, 7))
      rtc_periodic_run_in_debug = 0;
    else if (we && rtc_sel_pit_dbg)
      rtc_periodic_run_in_debug = bit(d, 0);
  }
  if (main | rise<net_base::rst_sys>()) {
    rtc_ack_commit();
    if (rst_sys) {
      rtc_ovf_evt = rtc_cmp_evt = rtc_pit_evt = rtc_read_en = 0;
    } else {
      rtc_ovf_evt = rtc_overflow_sync ^ rtc_overflow_ack;
      rtc_cmp_evt = rtc_cmp_sync ^ rtc_cmp_ack;
      rtc_pit_evt = rtc_periodic_sync ^ rtc_periodic_ack;
      rtc_read_en = (rtc_read_hold ^ 1u) & rtc_read_req;
    }
  }
  // Synchronisation status from the handshake toggles the request block stored on its clock.
  if (rise<kClkRtcDomain>() | rise<net_base::rst_sys>()) rtc_sync_status_wires();
}

void Vsim_top::rtc_sync_status_wires() {
  const unsigned was = rtc_ctrl_synced | rtc_periodic_synced << 1 | rtc_count_synced << 2 |
                       rtc_busy_misc << 3 | rtc_cmp_synced << 4 | rtc_period_synced << 5;
  rtc_ctrl_synced = rtc_ctrl_xdone_sync == rtc_ctrl_xreq;
  rtc_periodic_synced = rtc_periodic_xdone_sync == rtc_periodic_xreq;
  rtc_count_synced = rtc_count_xdone_sync == rtc_count_xreq;
  rtc_busy_misc = rtc_reg6_xdone_sync == rtc_reg6_xreq;
  rtc_cmp_synced = rtc_cmp_xdone_sync == rtc_cmp_xreq;
  rtc_period_synced = rtc_period_xdone_sync == rtc_period_xreq;
  const unsigned now = rtc_ctrl_synced | rtc_periodic_synced << 1 | rtc_count_synced << 2 |
                       rtc_busy_misc << 3 | rtc_cmp_synced << 4 | rtc_period_synced << 5;
  if (now != was) rtc_idle_mark = 0;  // read by the request wires
}

// --- Counter side --------------------------------------------------------------------------------

void Vsim_top::rtc_transfer_wires() {
  rtc_count_xfer = static_cast<uint16_t>(~(rtc_count_xload ? rtc_count : 0u));
  rtc_cmp_xfer = static_cast<uint16_t>(~(rtc_cmp_xload ? rtc_cmp : 0u));
  rtc_period_xfer = static_cast<uint16_t>(~(rtc_period_xload ? rtc_period : 0u));
  rtc_reg6_xfer = static_cast<uint8_t>(~(rtc_reg6_xload ? rtc_reg6 : 0u));
}

void Vsim_top::rtc_count_back_wire() {
  rtc_count_back = static_cast<uint16_t>(~(rtc_read_en ? rtc_count_rtcclk : 0u));
}

void Vsim_top::rtc_select_wires() {
  rtc_prescale_code = rtc_ctrl_xload ? static_cast<uint8_t>(15u - (rtc_prescale & 0xFu)) : 15u;
  rtc_gate = (rtc_ctrl_xload & rtc_stby_ok) ^ 1u;
}

void Vsim_top::rtc_pit_period_code_wire() {
  rtc_pit_period_code =
      rtc_periodic_xload ? static_cast<uint8_t>(15u - (rtc_periodic_period & 0xFu)) : 15u;
}

// The prescaler's half-rate tick: every second source-clock tick; a correction event adds a tick
// (sign 1) or removes one (sign 0).
void Vsim_top::rtc_pit_wires() {
  rtc_half_tick = rtc_corr_sign ? (rtc_corr_event | rtc_half_phase) & 1u
                                : (rtc_corr_event ^ 1u) & rtc_half_phase & 1u;
  rtc_presc_run = (rtc_pit_en_rtcclk | rtc_en_rtcclk) & 1u;
}

void Vsim_top::rtc_pit_idle_wire() { rtc_pit_idle = (rtc_pit_busy | rtc_gate) ^ 1u; }

void Vsim_top::rtc_pit_clk_en_wire() {
  rtc_pit_clk_en = (clk_rtc[net::rtc_presc_clr] ^ 1u) & rtc_pit_clk_req;
}

// After the counter block: the periodic-timer prescaler (before the periodic-timer block that reads
// it), the handshake bits, the transfer words and the selects.
void Vsim_top::rtc_counter_side() {
  const uint8_t main = rise<net_base::clk_main>(), count = rise<kClkRtcCount>();
  const uint8_t rst_rtc_edge = rise<net_base::rst_rtc>();
  if (rise<kClkRtcPit>() | rise<kRstPitCount>()) {
    rtc_presc_bit_q = rtc_presc_bit & 1u;
    if (clk_rtc[net::rtc_presc_clr])
      rtc_presc_cnt = 0;
    else if (rtc_half_tick && rtc_presc_run)
      rtc_presc_cnt = static_cast<uint16_t>((rtc_presc_cnt + 1u) & kPitCountMask);
  }
  if (main | count | rst_rtc_edge) {
    rtc_transfer_wires();
    rtc_select_wires();
  }
  if (rst_rtc_edge | count | rise<net_base::rst_sys>() | main) rtc_count_back_wire();
}

// After the periodic-timer block: its derived enables and period code.
void Vsim_top::rtc_pit_side() {
  const uint8_t pit = rise<kClkRtcPit>(), rst_rtc_edge = rise<net_base::rst_rtc>();
  const uint8_t main = rise<net_base::clk_main>(), count = rise<kClkRtcCount>();
  if (pit | rst_rtc_edge) rtc_pit_wires();
  if (main | rst_rtc_edge | pit) rtc_pit_period_code_wire();
  if (pit | rst_rtc_edge | main | count) rtc_pit_idle_wire();
  if (rise<kRstPitCount>() | count) rtc_pit_clk_en_wire();
}

void Vsim_top::rtc_synchronisers() {
  if (!(rise<kClkRtcSync>() | rise<net_base::rst_rtc>())) return;
  if (rst_rtc) {
    rtc_sync_a1 = rtc_sync_a2 = rtc_sync_b1 = rtc_sync_b2 = 0;
    return;
  }
  rtc_sync_a2 = rtc_sync_a1;
  rtc_sync_a1 = rtc_cnt_halt & 1u;
  rtc_sync_b2 = rtc_sync_b1;
  rtc_sync_b1 = rtc_sync_b_in & 1u;
}

}  // namespace kelto_a
