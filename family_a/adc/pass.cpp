// ADC clock-domain crossings: the start event's synchronisers and pending flag, the
// initialisation-pending flag, the main-state decodes.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Nets of clk_adc used here (resets and clears active high).
constexpr unsigned kConv = net_base::clk_adc + net::clk_adc_conv;
constexpr unsigned kStartClr = net_base::clk_adc + net::adc0_ev_rst;
constexpr unsigned kHsClr = net_base::clk_adc + net::adc0_sync_rst;
constexpr unsigned kRstA = net_base::clk_adc + net::adc0_ev_sync_rst2;
constexpr unsigned kRstB = net_base::clk_adc + net::adc0_ev_sync_rst1;
constexpr unsigned kFsm = net_base::clk_adc + net::clk_adc_fsm;

// Sleep-state bits read by the start request.
constexpr unsigned kSleepIdleBit = 1, kSleepDeepBit = 2;
// adc0_ctrl bit that keeps conversions running in idle sleep.
constexpr unsigned kRunInIdleBit = 7;
// Core states with bit 2 cleared: 0 idle, 1 sampling; state 8 also samples.
constexpr uint8_t kStateIdle = 0, kStateSample = 1, kStateSampleAlt = 8;

}  // namespace

void Vsim_top::adc_reset_syncs() {
  const uint8_t main_edge = rise<net_base::clk_main>();
  if (main_edge | rise<kRstA>()) {
    const uint8_t held = clk_adc[net::adc0_ev_sync_rst2];
    const uint8_t s1 = adc0_rst_a_sync1;
    adc0_rst_a_sync2 = held ? 0 : s1;
    adc0_rst_a_sync1 = held ? 0 : 1;
  }
  if (main_edge | rise<kRstB>()) {
    const uint8_t held = clk_adc[net::adc0_ev_sync_rst1];
    const uint8_t s1 = adc0_rst_b_sync1;
    adc0_rst_b_sync2 = held ? 0 : s1;
    adc0_rst_b_sync1 = held ? 0 : 1;
  }
}

// Reads adc0_rst_b_sync2 before the reset synchronisers take the same main-clock edge: the pass
// calls it first.
void Vsim_top::adc_handshake_sync() {
  if (!(rise<net_base::clk_main>() | rise<kHsClr>())) return;
  const uint8_t stage2_was = adc0_hs_sync2;
  if (clk_adc[net::adc0_sync_rst]) {
    adc0_hs_sync1 = adc0_hs_sync2 = adc0_hs_sync3 = 0;
  } else {
    adc0_hs_sync3 = adc0_hs_sync2;
    adc0_hs_sync2 = adc0_hs_sync1;
    adc0_hs_sync1 = adc0_rst_b_sync2 ^ 1u;
  }
  if (adc0_hs_sync2 != stage2_was) adc0_idle_mark = 0;  // read by the start/activity terms
  adc0_hs_pulse = adc0_hs_sync2 & (adc0_hs_sync3 ^ 1u);
}

// The pending start event: set by the synchroniser's pulse, dropped at a completion, in deep sleep,
// in idle sleep unless the ADC runs in standby, and by its clear.
void Vsim_top::adc_start_request() {
  if (!(rise<kConv>() | rise<kStartClr>())) return;
  const bool idle_stop = !((adc0_ctrl >> kRunInIdleBit) & 1u) && ((sleepctrl_out_b >> kSleepIdleBit) & 1u);
  const bool clear = clk_adc[net::adc0_ev_rst] || ((sleepctrl_out_b >> kSleepDeepBit) & 1u) || adc0_done ||
                     idle_stop;
  adc0_ev_pending = clear ? 0 : static_cast<uint8_t>(adc0_ev_pending | adc0_hs_pulse);
}

void Vsim_top::adc_ref_pending_flag() {
  if (!(rise<net_base::clk_main>() | fall<net_base::rst_n_periph>())) return;
  const bool ref_change = adc0_idle_or_done && ((adc0_delay_ctrl >> 5) & 7u) != 0 &&
                          ((adc0_clk_ref_ctrl >> 4) & 3u) != adc0_ref_latched;
  if (!rst_n_periph || !adc0_active || ref_change)
    adc0_ref_pending = 1;
  else if (adc0_launch && adc0_init_cnt == 0)
    adc0_ref_pending = 0;
}

void Vsim_top::adc_state_decodes() {
  const uint8_t state_edge = rise<kConv>() | fall<net_base::rst_n_periph>();
  if (state_edge) {
    const uint8_t s = adc0_main_state & 0xFu;
    const uint8_t low = s & static_cast<uint8_t>(~4u);
    adc0_state_idle = low == kStateIdle;
    adc0_state_sample = low == kStateSample || s == kStateSampleAlt;
  }
  if (state_edge | rise<kFsm>()) adc0_accu_req = (adc0_init_cnt != 0) & adc0_state_sample;
}

void Vsim_top::pass_adc_1() {
  adc_handshake_sync();
  adc_reset_syncs();
}

}  // namespace kelto_a
