// Real-time counter handshake on the main clock: event synchronisers with their follower flops and
// the sampled counter clock.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

// Real-time counter handshake, main-clock side: each counter-domain event toggle is synchronised and
// turned into one main-clock cycle by a follower flop (committed later in the pass); the counter
// clock is sampled too, so its rising edges mark one main-clock cycle each.
void Vsim_top::rtc_main_handshake() {
  if (rst_sys) {
    rtc_overflow_meta = rtc_overflow_sync = rtc_overflow_ack_next = 0;
    rtc_cmp_meta = rtc_cmp_sync = rtc_cmp_ack_next = 0;
    rtc_periodic_meta = rtc_periodic_sync = rtc_periodic_ack_next = 0;
    rtc_clk_meta = rtc_clk_sync = rtc_clk_sync_q = 0;
    rtc_idle_mark = 0;
    return;
  }
  // The request wires read the sampled counter clock's two last stages.
  if ((rtc_clk_sync ^ rtc_clk_sync_q) | (rtc_clk_meta ^ rtc_clk_sync)) rtc_idle_mark = 0;
  // The follower inverts while its event (follower XOR second stage) is set: it takes the second stage.
  rtc_overflow_ack_next = rtc_overflow_sync;
  rtc_cmp_ack_next = rtc_cmp_sync;
  rtc_periodic_ack_next = rtc_periodic_sync;
  rtc_overflow_sync = rtc_overflow_meta;
  rtc_overflow_meta = rtc_overflow_toggle & 1u;
  rtc_cmp_sync = rtc_cmp_meta;
  rtc_cmp_meta = rtc_cmp_toggle & 1u;
  rtc_periodic_sync = rtc_periodic_meta;
  rtc_periodic_meta = rtc_periodic_toggle & 1u;
  rtc_clk_sync_q = rtc_clk_sync;
  rtc_clk_sync = rtc_clk_meta;
  rtc_clk_meta = clkctrl_clk_vec >> 5 & (sys_reset_hold ^ 1u) & 1u;
}

void Vsim_top::rtc_ack_commit() {
  rtc_overflow_ack = rtc_overflow_ack_next & 1u;
  rtc_cmp_ack = rtc_cmp_ack_next & 1u;
  rtc_periodic_ack = rtc_periodic_ack_next & 1u;
}

}  // namespace kelto_a
