// Capture timers: asynchronous event catchers, capture-event input stages, edge select and
// interrupt request, main-clock synchroniser.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Each timer's event-system user line (bit of event_sys_user_in) and its bit of the
// interrupt-request vector.
constexpr unsigned kUserLine[4] = {20, 21, 22, 23};
constexpr unsigned kIrqBit[4] = {11, 12, 24, 35};

// Each timer owns five nets of clk_timcapt: register clock, counter clock, event clock a, event
// clock b, event clear.
constexpr unsigned kTimcaptNets = 5;
constexpr unsigned kRegClk = 0, kCountClk = 1, kEvClkA = 2, kEvClkB = 3, kEvClr = 4;
static_assert(net::timcapt3_count_clk == 3 * kTimcaptNets + kCountClk, "capture-timer nets out of place");

// The mode in which the asynchronous event catchers feed the capture input.
constexpr uint8_t kAsyncCaptureMode = 6;

}  // namespace

template <unsigned K>
void Vsim_top::timcapt_event_catchers() {
  Timcapt& t = timcapt[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  const uint8_t clr_edge = rise<first + kEvClr>();
  const uint8_t a_edge = rise<first + kEvClkA>();
  const uint8_t b_edge = rise<first + kEvClkB>();
  const uint8_t set = clk_timcapt[K * kTimcaptNets + kEvClr] ^ 1u;
  if (a_edge | clr_edge) t.ev_catch_a = set;
  if (b_edge | clr_edge) t.ev_catch_b = set;
  // The caught event, recomputed after the catchers.
  if (rise<first + kRegClk>() | a_edge | b_edge | clr_edge) {
    const uint8_t a = t.ev_catch_a;
    t.async_ev = t.ev_edge ? static_cast<uint8_t>(a | t.ev_catch_b) : a;
  }
}

template <unsigned K>
void Vsim_top::timcapt_event_stages() {
  Timcapt& t = timcapt[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  if (!(rise<first + kCountClk>() | rise<net_base::rst_sys>())) return;
  if (rst_sys) {
    t.ev_sync1 = 0;
    t.ev_sync2 = 0;
    return;
  }
  const uint8_t source = (t.async && t.mode == kAsyncCaptureMode)
                             ? t.async_ev
                             : static_cast<uint8_t>((event_sys_user_in >> kUserLine[K]) & 1u);
  const uint8_t s1 = t.ev_sync1;
  t.ev_sync1 = t.enable & t.capt_ev_en & source;
  t.ev_sync2 = s1;
}

template <unsigned K>
void Vsim_top::timcapt_edge_select() {
  Timcapt& t = timcapt[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  if (!(rise<first + kRegClk>() | rise<first + kCountClk>())) return;
  const bool swap = t.ev_edge != 0;
  const uint8_t a = t.rise_pend, b = t.fall_pend;
  t.cap_edge_a = swap ? b : a;
  t.cap_edge_b = swap ? a : b;
  const uint8_t irq = t.irq_en & t.irq_flag;
  t.irq = irq;
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << kIrqBit[K])) | (uint64_t{irq} << kIrqBit[K]);
}

void Vsim_top::timcapt_main_syncs() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_twi_sys>())) return;
  const uint8_t keep = clk_twi_sys ^ 1u;
  for (Timcapt& t : timcapt) t.main_sync = t.flag_set & keep;
}

template void Vsim_top::timcapt_event_catchers<0>();
template void Vsim_top::timcapt_event_catchers<1>();
template void Vsim_top::timcapt_event_catchers<2>();
template void Vsim_top::timcapt_event_catchers<3>();
template void Vsim_top::timcapt_event_stages<0>();
template void Vsim_top::timcapt_event_stages<1>();
template void Vsim_top::timcapt_event_stages<2>();
template void Vsim_top::timcapt_event_stages<3>();
template void Vsim_top::timcapt_edge_select<0>();
template void Vsim_top::timcapt_edge_select<1>();
template void Vsim_top::timcapt_edge_select<2>();
template void Vsim_top::timcapt_edge_select<3>();

// Each timer's capture-event stages follow its counter block (timers 3, 0, 1, 2 in pass order).
void Vsim_top::pass_timcapt_1() { timcapt_event_stages<3>(); }
void Vsim_top::pass_timcapt_2() { timcapt_event_stages<0>(); }
void Vsim_top::pass_timcapt_3() { timcapt_event_stages<1>(); }
void Vsim_top::pass_timcapt_4() { timcapt_event_stages<2>(); }
// Timer 3's event catchers follow its register block.
void Vsim_top::pass_timcapt_5() { timcapt_event_catchers<3>(); }

// Timers 0 and 1 recompute edge select and interrupt request after their multi-clock blocks (timer
// 3's and timer 2's rows also carry other hardware).
void Vsim_top::pass_timcapt_irq_1() { timcapt_edge_select<0>(); }
void Vsim_top::pass_timcapt_irq_2() { timcapt_edge_select<1>(); }

}  // namespace kelto_a
