// Asynchronous timer 2: its clock net, mode decodes and count events, the six register-update
// machines that carry CPU writes into the timer's clock domain, the register interface on the I/O
// clock, the timer domain (the 8-bit counting core of timer 0 with its own prescaler), the flags on
// the prescaler clock and the requests that leave the timer.
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"
#include "family_b/timers/timer8_core.h"
#include "family_b/timers/timer_common.h"
#include "family_b/timers/timer_rest.h"

namespace kelto_b {

using timers::bit;

namespace {
// Bus addresses (I/O numbering) and the vectors in this build.
constexpr unsigned kTccraBus = timers::kTimer2TccraBus, kTccrbBus = timers::kTimer2TccrbBus,
                   kTcntBus = timers::kTimer2TcntBus, kOcraBus = timers::kTimer2OcraBus, kOcrbBus = timers::kTimer2OcrbBus;
constexpr unsigned kStatusBus = timers::kTimer2StatusBus, kMaskBus = timers::kTimer2MaskBus,
                   kFlagsBus = timers::kTimer2FlagsBus;
constexpr unsigned kVectorCmpA = irq_sources::vector_of(irq_sources::kTim2A),
                   kVectorCmpB = irq_sources::vector_of(irq_sources::kTim2B),
                   kVectorOvf = irq_sources::vector_of(irq_sources::kTim2Ovf);
constexpr unsigned kTim2PowerReductionBit = 6;  // of power_reduce0
}  // namespace

// Timer 2's clock net. Synchronous: the main clock, held by the test halt, while the clock's gate is
// closed and while timer 2's power-reduction bit is set. Asynchronous: port B pin 7 in the core test
// mode, port B pin 6 while the external clock drives the system clock, else the low-frequency source
// while the clock controller requests it. A pass that leaves the rest group out leaves it out: the
// timer is then synchronous with its power-reduction bit set (its clock stands at 1) and the
// low-frequency source is not requested (its clock net stands at 0). The pass tests it at the call.
void Vsim_top::tim2_clock_net() {
  tim2_osc_clk_net = static_cast<uint8_t>(~nvm_reset & osc_req_e & bit(clk_src, 2) & 1u);
  if (tim2_async) {
    if (pc_load_hold)
      clk_tim2_async = bit(port[kPortB].pins, 7);
    else if (osc_req_b)
      clk_tim2_async = bit(port[kPortB].pins, 6);
    else
      clk_tim2_async = tim2_osc_clk_net;
  } else {
    clk_tim2_async = static_cast<uint8_t>((test_clk_halt | clk_main | ~nvm_q21 | bit(power_reduce0, kTim2PowerReductionBit)) & 1u);
  }
}

// Mode decodes of the register interface: the asynchronous mode (never in reset), the
// synchronous-run flag the sleep controller reads, and the permit of the asynchronous mode (an
// internal source drives the system clock). A pass that leaves the timers out (the rest group's, or
// theirs as a unit) forms them only when the permit's inputs moved (which wakes them): they rest with
// the mode register written synchronous (so the mode stays 0, reset or not) and the clock select
// standing, so the first two stand. The pass makes the test at the call (tim2_permit_stirred).
// The permit's selects are written by the clock select nets alone, which run late in the pass (in
// the clock control's block, after this call) and note each run (restNoteTim2Permit; a host write
// notes it too): the compare is made only in the first pass that leaves the timers out after such a
// note, and the note stays until then, across passes that run the timers. Within a pass that leaves
// them out the selects move on the crystal monitor's fall-back; the pass after it runs the full
// instance where the fall-back raises the prescaler's reset (a held net), but not where the failure
// status was already set (a host write of the register), and there only the note forms the permit.
// The serial test request has no writer in the model (it stands at 0); it stays in the compare as
// in the decode.
bool Vsim_top::tim2_permit_stirred() {
  if ((m_rest.tim2_permit_noted & 1u) == 0) return false;
  m_rest.tim2_permit_noted = 0;
  if (tim2_async_permit == ((osc_sel_a | osc_sel_d | sertest_req_e) & 1u)) return false;
  stirTimers();
  return true;
}

void Vsim_top::tim2_mode_nets() {
  const uint8_t async = static_cast<uint8_t>(tim2_async_wr & ~sys_reset & 1u);
  tim2_async = async;
  tim2_sync_run = static_cast<uint8_t>(!async && tim2_clk_sel != 0);
  tim2_async_force_src = tim2_sync_run;
  tim2_async_permit = static_cast<uint8_t>((osc_sel_a | osc_sel_d | sertest_req_e) & 1u);
}

// The six register-update machines (table lookups on request, timer-edge pulse and state), the
// prescaler reset in effect, the tap vector and the count events of the timer domain.
void Vsim_top::tim2_events() {
  const unsigned e = tim2_async_edge & 1u;
  const unsigned states = tim2_tccra_fsm_state | tim2_tccrb_fsm_state | tim2_tcnt_fsm_state | tim2_ocra_fsm_state |
                          tim2_ocrb_fsm_state | tim2_prescale_reset_fsm_state;
  if (!tim2_async && !e && !states && !watch_io_k1 && !tim2_presc_rst_async_req && !tim2_clk_sel) {
    // Idle: no machine moves, no tick.
    tim2_presc_rst_apply = 0;
    tim2_presc_taps = 0;
    tim2_tick = tim2_match_a = tim2_match_b = tim2_bottom = tim2_at_top = tim2_ovf_set = 0;
    tim2_match_a_pair = static_cast<uint8_t>(tim2_match_a_prev << 1 & 2u);
    return;
  }
  const auto machine = [e](unsigned request, unsigned state, uint8_t& next, uint8_t& sync_wr, uint8_t& busy,
                           const lut8<16>& tn, const lut8<16>& ts, const lut8<16>& tb) {
    const unsigned i = (request & 1u) << 3 | e << 2 | (state & 3u);
    next = tn[i];
    sync_wr = ts[i];
    busy = tb[i];
  };
  if (tim2_async || e || states || watch_io_k1 || tim2_presc_rst_async_req) {
    machine(io_wsel_b0, tim2_tccra_fsm_state, io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr, io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy,
            __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state,
            __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr,
            __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy);
    machine(io_wsel_b1, tim2_tccrb_fsm_state, io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr, io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy,
            __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state,
            __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr,
            __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy);
    machine(io_wsel_b2, tim2_tcnt_fsm_state, io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr, io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy,
            __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state,
            __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr,
            __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy);
    machine(io_wsel_b3, tim2_ocra_fsm_state, io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr, io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy,
            __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state,
            __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr,
            __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy);
    machine(io_wsel_b4, tim2_ocrb_fsm_state, io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr, io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy,
            __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state,
            __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr,
            __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy);
    machine(tim2_presc_rst_async_req, tim2_prescale_reset_fsm_state,
            io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state,
            io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr, io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy,
            __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state,
            __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr,
            __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy);
  }

  const uint8_t apply = tim2_async ? io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr : tim2_presc_rst_async_req;
  tim2_presc_rst_apply = apply;
  const bool hold = tim_prescale_hold && apply;
  const unsigned select = tim2_clk_sel;
  const uint16_t taps = hold ? uint16_t{0} : static_cast<uint16_t>(((tim2_presc_carry << 1) | (select != 0)) & 0x7FFu);
  tim2_presc_taps = taps;
  constexpr uint8_t kTap[8] = {0, 0, 3, 5, 6, 7, 8, 10};
  const uint8_t tick = select ? bit(taps, kTap[select]) : uint8_t{0};
  tim2_tick = tick;
  const unsigned count = tim2_count, wave = tim2_wave;
  const unsigned top = (wave & 5u) == 5u ? tim2_ocra : 0xFFu;
  const bool bottom = tick && count == 0, at_top = tick && count == top;
  const uint8_t match_a = tick && count == tim2_ocra && !tim2_cmp_block;
  tim2_match_a = match_a;
  tim2_match_b = tick && count == tim2_ocrb && !tim2_cmp_block;
  tim2_bottom = bottom;
  tim2_at_top = at_top;
  tim2_ovf_set = (wave & 3u) == 1u ? bottom : at_top;
  tim2_match_a_pair = static_cast<uint8_t>((tim2_match_a_prev << 1 | match_a) & 3u);
}

// Timer 2's machines and count events behind their change marks. Idle (synchronous, no machine
// busy, no write strobe, no prescaler restart, no clock selected) they read nothing but the
// unit's states and timer edge and the write strobe; the asynchronous mode and the prescaler
// restart, formed in every pass, the call compares itself. While those stand, a run would store
// what the last one stored. A pass that leaves the rest group out (timer 2 stopped and synchronous,
// the call quiet) runs it only when a write starts or an input of the timers moved (the block tests
// it at the call).
void Vsim_top::tim2_events_marked() {
  // A counting timer is never quiet: it runs on the quiet flag's test alone.
  markedCall(
      m_marked.tim2_events, kTim2EventsMarks,
      [&] { return static_cast<uint8_t>((tim2_async & 1u) | (tim2_presc_rst_async_req & 1u) << 1); },
      [&] { tim2_events(); },
      [&] {
        const unsigned states = tim2_tccra_fsm_state | tim2_tccrb_fsm_state | tim2_tcnt_fsm_state |
                                tim2_ocra_fsm_state | tim2_ocrb_fsm_state | tim2_prescale_reset_fsm_state;
        return !tim2_async && !tim2_async_edge && !states && !watch_io_k1 && !tim2_presc_rst_async_req &&
               !tim2_clk_sel;
      });
}

// Rising clk_tim2 (or the rise of the synchroniser clear): the synchronisers of the timer clock and
// of the flag requests, the machine states, the holding registers, the status register and the
// counter copy the CPU reads in the asynchronous mode. At rest (timers::timer2_interface_at_rest) it
// changes nothing, and the schedule leaves the call out (the step makes no test of its own: called
// at rest, it stores what stands, as Timer2Rest checks).
void Vsim_top::tim2_reg_interface() {
  if (tim2_sync_clr) {
    tim2_async_sync = tim2_sync_a = tim2_sync_b = tim2_sync_ovf = 0;
  } else {
    const auto shift = [](uint8_t v, unsigned in) { return static_cast<uint8_t>(((v << 1) | (in & 1u)) & 7u); };
    tim2_sync_a = shift(tim2_sync_a, tim2_req_a);
    tim2_sync_b = shift(tim2_sync_b, tim2_req_b);
    tim2_sync_ovf = shift(tim2_sync_ovf, tim2_req_ovf);
    tim2_async_sync = tim2_async ? shift(tim2_async_sync, clk_tim2_async) : uint8_t{0};
  }
  const bool reset = sys_reset, w = watch_io_k1;
  const unsigned a = io_addr, d = io_wr_data;
  const auto machine_states = [this] {
    return unsigned{tim2_tccra_fsm_state} | tim2_tccrb_fsm_state << 2 | tim2_tcnt_fsm_state << 4 |
           tim2_ocra_fsm_state << 6 | tim2_ocrb_fsm_state << 8 | tim2_prescale_reset_fsm_state << 10;
  };
  const unsigned was = machine_states();
  if (reset) {
    tim2_tccra_fsm_state = tim2_tccrb_fsm_state = tim2_tcnt_fsm_state = 0;
    tim2_ocra_fsm_state = tim2_ocrb_fsm_state = tim2_prescale_reset_fsm_state = 0;
  } else {
    tim2_tccra_fsm_state = io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state;
    tim2_tccrb_fsm_state = io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state;
    tim2_tcnt_fsm_state = io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state;
    tim2_ocra_fsm_state = io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state;
    tim2_ocrb_fsm_state = io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state;
    tim2_prescale_reset_fsm_state = io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state;
  }
  if (machine_states() != was) advance(kMarkTimer2Unit);
  if (w) {
    if (reset || a == kTcntBus) tim2_tcnt_hold = static_cast<uint8_t>(d);
    if (reset || a == kTccraBus) tim2_tccra_hold = static_cast<uint8_t>(d & 0xF3u);
    if (reset || a == kTccrbBus) tim2_tccrb_hold = static_cast<uint8_t>(d & 0xCFu);
    if (reset || a == kOcraBus) tim2_ocra_hold = static_cast<uint8_t>(d);
    if (reset || a == kOcrbBus) tim2_ocrb_hold = static_cast<uint8_t>(d);
    if (reset || a == kStatusBus) {
      tim2_ext_clk = bit(d, 6);
      tim2_async_wr = static_cast<uint8_t>(bit(d, 5) & tim2_async_permit);
    }
  }
  if (tim2_async ? (tim2_async_edge && !io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr) : tim2_clk_sel != 0)
    tim2_tcnt_copy = tim2_count;
}

// Rising clk_tim2 (or the rise of the synchroniser clear): a rising edge of the timer clock seen
// through the synchroniser, one interface edge long.
void Vsim_top::tim2_async_tick_update() {
  const uint8_t edge = static_cast<uint8_t>(bit(tim2_async_sync, 1) & ~bit(tim2_async_sync, 2) & 1u);
  if (edge != tim2_async_edge) advance(kMarkTimer2Unit);
  tim2_async_edge = edge;
}

// Rising clk_tim2: the interrupt enables.
void Vsim_top::tim2_int_mask_update() {
  if (watch_io_k1 && (sys_reset || io_addr == kMaskBus)) {
    const unsigned d = io_wr_data;
    tim2_ovf_ie = bit(d, 0);
    tim2_cmp_a_ie = bit(d, 1);
    tim2_cmp_b_ie = bit(d, 2);
  }
}

// Rising clk_tim_presc: the three flags. Frozen, a write loads them; running, a write of 1 or the
// acknowledge clears (clearing wins), the event sets: the match itself in the synchronous mode, the
// handshake edge of its synchroniser in the asynchronous one. At rest (timers::timer2_flags_at_rest)
// it changes nothing, and the schedule leaves the call out (no test of its own, as above).
void Vsim_top::tim2_int_flags_update() {
  if (sys_reset) {
    tim2_ovf_flag = tim2_cmp_a_flag = tim2_cmp_b_flag = 0;
    return;
  }
  const bool wr = watch_io_k1 && io_addr == kFlagsBus;
  const unsigned d = io_wr_data;
  if (wr && !tim_run_en) {
    tim2_ovf_flag = bit(d, 0);
    tim2_cmp_a_flag = bit(d, 1);
    tim2_cmp_b_flag = bit(d, 2);
    return;
  }
  if (!tim2_run) return;
  const bool via_sync = tim2_async || sleep_tim2_sync_run;
  const auto edge = [](uint8_t s) { return bit(s, 1) && !bit(s, 2); };
  const bool set_a = via_sync ? edge(tim2_sync_a) : tim2_match_a != 0;
  const bool set_b = via_sync ? edge(tim2_sync_b) : tim2_match_b != 0;
  const bool set_ovf = via_sync ? edge(tim2_sync_ovf) : tim2_ovf_set != 0;
  const unsigned ack = irq_ack ? irq_ack_vector : 0u, clear = wr ? d : 0u;
  const auto next = [](uint8_t flag, bool clr, bool set) { return static_cast<uint8_t>(clr ? 0 : (flag | set)); };
  tim2_ovf_flag = next(tim2_ovf_flag, bit(clear, 0) || ack == kVectorOvf, set_ovf);
  tim2_cmp_a_flag = next(tim2_cmp_a_flag, bit(clear, 1) || ack == kVectorCmpA, set_a);
  tim2_cmp_b_flag = next(tim2_cmp_b_flag, bit(clear, 2) || ack == kVectorCmpB, set_b);
}

// Rising clk_tim2 or clk_tim_presc: the interrupt requests.
void Vsim_top::tim2_irq_bits() {
  tim2_irq_a = static_cast<uint8_t>(tim2_cmp_a_flag & tim2_cmp_a_ie);
  tim2_irq_b = static_cast<uint8_t>(tim2_cmp_b_flag & tim2_cmp_b_ie);
  tim2_irq_ovf = static_cast<uint8_t>(tim2_ovf_flag & tim2_ovf_ie);
}

// The interrupt-request stretch: cleared while a timer 2 request is up, then counts 1, 3 on the
// timer clock, so a wake-up sees the request for two timer clock edges after it ends.
void Vsim_top::tim2_req_seen_update() {
  if (tim2_irq_req)
    tim2_req_seen = 0;
  else
    tim2_req_seen = (tim2_req_seen & 1u) ? 3 : 1;
}

// Rising timer clock: the timer domain. Its prescaler (restarting at 1), the flag requests (each
// dropped once the interface's second stage shows it), the counting core with each register's write
// strobe and byte (from the bus in the synchronous mode, from the machines and the holding registers
// in the asynchronous one), the wake request and the registered overflow event.
void Vsim_top::_sequent__TOP__253(Syms*) {
  if (timers::timer2_domain_at_rest(*this)) return;
  const bool reset = sys_reset, w = watch_io_k1, async = tim2_async;
  const auto strobe = [this](unsigned bus, uint8_t sync_wr) { return timers::timer2_write_strobe(*this, bus, sync_wr); };
  const bool tccra_wr = strobe(kTccraBus, io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr);
  const bool tccrb_wr = strobe(kTccrbBus, io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr);
  const bool tcnt_wr = strobe(kTcntBus, io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr);
  const bool ocra_wr = strobe(kOcraBus, io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr);
  const bool ocrb_wr = strobe(kOcrbBus, io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr);
  const bool restart = reset || tim2_presc_rst_apply;

  const uint8_t ovf_q = tim2_ovf_q;
  // Prescaler.
  if (restart) {
    tim2_presc = 1;
    tim2_presc_prev = 0;
  } else if (tim2_run) {
    tim2_presc_prev = tim2_presc;
    if (tim2_clk_sel) tim2_presc = static_cast<uint16_t>((tim2_presc + 1u) & 0x3FFu);
  }
  tim2_presc_carry = static_cast<uint16_t>(~tim2_presc & tim2_presc_prev & 0x3FFu);

  // Flag requests.
  const auto request = [&](uint8_t req, uint8_t sync, uint8_t event) {
    return static_cast<uint8_t>(reset || bit(sync, 1) ? 0u : (req | event) & 1u);
  };
  tim2_req_a = request(tim2_req_a, tim2_sync_a, tim2_match_a);
  tim2_req_b = request(tim2_req_b, tim2_sync_b, tim2_match_b);
  tim2_req_ovf = request(tim2_req_ovf, tim2_sync_ovf, ovf_q);

  // Wake request, from the overflow event registered at the previous edge.
  tim2_irq_req = static_cast<uint8_t>(!reset && ((tim2_cmp_a_ie && tim2_match_a) || (tim2_ovf_ie && ovf_q) ||
                                                 (tim2_cmp_b_ie && tim2_match_b)));
  tim2_match_a_prev = tim2_match_a;
  tim2_ovf_q = tim2_ovf_set;

  const uint8_t d = io_wr_data;
  const timers::Timer8Regs regs{tim2_count,      tim2_ocra,      tim2_ocrb,     tim2_ocra_buf,  tim2_ocrb_buf,
                                tim2_out_a,      tim2_out_b,     tim2_count_up, tim2_cmp_block, tim2_out_mode_a,
                                tim2_out_mode_b, tim2_wave,      tim2_clk_sel};
  const timers::Timer8Edge edge{reset,
                                tim2_run != 0,
                                reset && w,
                                tim2_tick != 0,
                                tim2_match_a != 0,
                                tim2_match_b != 0,
                                tim2_at_top != 0,
                                tim2_bottom != 0,
                                tccra_wr,
                                tccrb_wr,
                                tcnt_wr,
                                ocra_wr,
                                ocrb_wr,
                                async ? tim2_tccra_hold : d,
                                async ? tim2_tccrb_hold : d,
                                async ? tim2_tcnt_hold : d,
                                async ? tim2_ocra_hold : d,
                                async ? tim2_ocrb_hold : d};
  const uint64_t was_pins = timers::timer8_pin_requests(regs);
  timers::timer8_edge(regs, edge);
  if (timers::timer8_pin_requests(regs) != was_pins) advance(kMarkPads);
}

// Rising timer clock (or the rise of the reset): the wake request is formed in the timer domain's
// block; the reset clears it.
void Vsim_top::tim2_irq_req_update() {
  if (sys_reset) tim2_irq_req = 0;
}

// Synchronisers take their next values in the register interface's own step; the copy of the first
// flag's set input is not kept (the wake request reads the registered overflow event).
void Vsim_top::tim2_sync_commit() {}
void Vsim_top::tim2_flag0_set_copy() {}

}  // namespace kelto_b
