// Capture timers: asynchronous event catchers, capture-event input stages, edge select and
// interrupt request, main-clock synchroniser.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// The fields of one capture timer that its pass logic reads and writes, its event-system user line
// and its bit of the interrupt-request vector.
struct TimcaptPassFields {
  uint8_t SignalStore::*enable;
  uint8_t SignalStore::*capt_ev_en;
  uint8_t SignalStore::*async;
  uint8_t SignalStore::*mode;
  uint8_t SignalStore::*ev_edge;
  uint8_t SignalStore::*irq_en;
  uint8_t SignalStore::*irq_flag;
  uint8_t SignalStore::*edge_det_a;
  uint8_t SignalStore::*edge_det_b;
  uint8_t SignalStore::*main_req;
  uint8_t SignalStore::*ev_catch_a;
  uint8_t SignalStore::*ev_catch_b;
  uint8_t SignalStore::*async_ev;
  uint8_t SignalStore::*ev_sync1;
  uint8_t SignalStore::*ev_sync2;
  uint8_t SignalStore::*cap_edge_a;
  uint8_t SignalStore::*cap_edge_b;
  uint8_t SignalStore::*irq;
  uint8_t SignalStore::*main_sync;
  unsigned user_line;  // bit of event_sys_user_in
  unsigned irq_bit;    // bit of irq_req_vec
};

#define KELTO_A_TIMCAPT_FIELDS(k, line, irq_bit)                                               \
  TimcaptPassFields {                                                                          \
    &SignalStore::timcapt##k##_enable, &SignalStore::timcapt##k##_capt_ev_en,                 \
        &SignalStore::timcapt##k##_async, &SignalStore::timcapt##k##_mode,                    \
        &SignalStore::timcapt##k##_ev_edge, &SignalStore::timcapt##k##_irq_en,                \
        &SignalStore::timcapt##k##_irq_flag, &SignalStore::timcapt##k##_edge_det_a,           \
        &SignalStore::timcapt##k##_edge_det_b, &SignalStore::timcapt##k##_main_req,           \
        &SignalStore::timcapt##k##_ev_catch_a, &SignalStore::timcapt##k##_ev_catch_b,         \
        &SignalStore::timcapt##k##_async_ev, &SignalStore::timcapt##k##_ev_sync1,             \
        &SignalStore::timcapt##k##_ev_sync2, &SignalStore::timcapt##k##_cap_edge_a,           \
        &SignalStore::timcapt##k##_cap_edge_b, &SignalStore::timcapt##k##_irq,                \
        &SignalStore::timcapt##k##_main_sync, line, irq_bit                                   \
  }
constexpr TimcaptPassFields kTimcaptFields[4] = {
    KELTO_A_TIMCAPT_FIELDS(0, 20, 11), KELTO_A_TIMCAPT_FIELDS(1, 21, 12),
    KELTO_A_TIMCAPT_FIELDS(2, 22, 24), KELTO_A_TIMCAPT_FIELDS(3, 23, 35)};
#undef KELTO_A_TIMCAPT_FIELDS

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
  constexpr TimcaptPassFields f = kTimcaptFields[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  const uint8_t clr_edge = rise<first + kEvClr>();
  const uint8_t a_edge = rise<first + kEvClkA>();
  const uint8_t b_edge = rise<first + kEvClkB>();
  const uint8_t set = clk_timcapt[K * kTimcaptNets + kEvClr] ^ 1u;
  if (a_edge | clr_edge) this->*f.ev_catch_a = set;
  if (b_edge | clr_edge) this->*f.ev_catch_b = set;
  // The caught event, recomputed after the catchers.
  if (rise<first + kRegClk>() | a_edge | b_edge | clr_edge) {
    const uint8_t a = this->*f.ev_catch_a;
    this->*f.async_ev = this->*f.ev_edge ? static_cast<uint8_t>(a | this->*f.ev_catch_b) : a;
  }
}

template <unsigned K>
void Vsim_top::timcapt_event_stages() {
  constexpr TimcaptPassFields f = kTimcaptFields[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  if (!(rise<first + kCountClk>() | rise<net_base::rst_sys>())) return;
  if (rst_sys) {
    this->*f.ev_sync1 = 0;
    this->*f.ev_sync2 = 0;
    return;
  }
  const uint8_t source = (this->*f.async && this->*f.mode == kAsyncCaptureMode)
                             ? this->*f.async_ev
                             : static_cast<uint8_t>((event_sys_user_in >> f.user_line) & 1u);
  const uint8_t s1 = this->*f.ev_sync1;
  this->*f.ev_sync1 = this->*f.enable & this->*f.capt_ev_en & source;
  this->*f.ev_sync2 = s1;
}

template <unsigned K>
void Vsim_top::timcapt_edge_select() {
  constexpr TimcaptPassFields f = kTimcaptFields[K];
  constexpr unsigned first = net_base::clk_timcapt + K * kTimcaptNets;
  if (!(rise<first + kRegClk>() | rise<first + kCountClk>())) return;
  const bool swap = this->*f.ev_edge != 0;
  const uint8_t a = this->*f.edge_det_a, b = this->*f.edge_det_b;
  this->*f.cap_edge_a = swap ? b : a;
  this->*f.cap_edge_b = swap ? a : b;
  const uint8_t irq = this->*f.irq_en & this->*f.irq_flag;
  this->*f.irq = irq;
  irq_req_vec = (irq_req_vec & ~(uint64_t{1} << f.irq_bit)) | (uint64_t{irq} << f.irq_bit);
}

void Vsim_top::timcapt_main_syncs() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_twi_sys>())) return;
  const uint8_t keep = clk_twi_sys ^ 1u;
  for (const TimcaptPassFields& f : kTimcaptFields) this->*f.main_sync = this->*f.main_req & keep;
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
