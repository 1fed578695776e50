// Timer 0: the 8-bit synchronous timer. Its count events (tick, matches, bottom, top, the edges of
// its external clock pin) and its clocked block on the rising edge of clk_tim0.
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/timers/timer8_core.h"
#include "family_b/timers/timer_common.h"
#include "family_b/timers/timer_rest.h"

namespace kelto_b {

using timers::bit;

namespace {
// Timer 0's interrupt vectors in this build (their acknowledge clears the flags).
constexpr unsigned kVectorCmpA = irq_sources::vector_of(irq_sources::kTim0A),
                   kVectorCmpB = irq_sources::vector_of(irq_sources::kTim0B),
                   kVectorOvf = irq_sources::vector_of(irq_sources::kTim0Ovf);
}  // namespace

// The external clock pin (port D pin 4) one-hot, both bits 1 while the timers are frozen so that a
// freeze makes no edge; the count tick by clock select; the events, each qualified by the tick. TOP
// is the compare A value in waves 5 and 7, else 0xFF. A pass that leaves the rest group out forms
// them only when an input of the timers moved or a write starts: the pins and the capture input move
// on the I/O clock's edge (its steps found out whether they did), the run enable just before (the
// block's test found out).
void Vsim_top::timer0_events() {
  tim0_ext_level = tim_run_en ? static_cast<uint8_t>(bit(port[kPortD].pin_prev, 4) ? 1u : 2u) : uint8_t{3};
  tim0_ext_edges = static_cast<uint8_t>(tim0_ext_sample & ~tim0_ext_level & 3u);
  const bool hold = tim_prescale_hold && tim_presc_rst_sync_req;
  tim0_ext_tick = hold ? uint8_t{0} : tim0_ext_edges;
  const uint8_t tick = timers::sync_tick(tim0_clk_sel, tim_presc_taps, tim0_ext_tick);
  tim0_tick = tick;
  if (!tick) {
    tim0_match_a = tim0_match_b = tim0_bottom = tim0_at_max = tim0_at_top = 0;
    return;
  }
  const unsigned count = tim0_count;
  const unsigned top = (tim0_wave & 5u) == 5u ? tim0_ocra : 0xFFu;
  tim0_match_a = count == tim0_ocra && !tim0_cmp_block;
  tim0_match_b = count == tim0_ocrb && !tim0_cmp_block;
  tim0_bottom = count == 0;
  tim0_at_max = count == 0xFF;
  tim0_at_top = count == top;
}

// Rising clk_tim0. Without a tick, a write of its registers, an acknowledge, a reset or a change of
// its pin sample, nothing of the timer changes: the block returns at once (timers::timer0_at_rest).
void Vsim_top::timer0_block() {
  if (timers::timer0_at_rest(*this)) return;
  const bool run = tim_run_en, reset = sys_reset, w = watch_io_k1;
  tim0_ext_sample = timers::timer0_next_sample(*this);

  const unsigned d = io_wr_data;
  if (io_wsel_6e) {
    tim0_ovf_ie = bit(d, 0);
    tim0_cmp_a_ie = bit(d, 1);
    tim0_cmp_b_ie = bit(d, 2);
  }

  // Flags: overflow at BOTTOM in the dual-slope waves, else at TOP; clearing wins over setting.
  const bool ovf_event = (tim0_wave & 3u) == 1u ? tim0_bottom : tim0_at_top;
  if (reset) {
    tim0_ovf_flag = tim0_cmp_a_flag = tim0_cmp_b_flag = 0;
  } else if (io_wsel_35 && !run) {
    tim0_ovf_flag = bit(d, 0);
    tim0_cmp_a_flag = bit(d, 1);
    tim0_cmp_b_flag = bit(d, 2);
  } else if (run) {
    const unsigned wr = io_wsel_35 ? d : 0u;
    const unsigned ack = irq_ack ? irq_ack_vector : 0u;
    const auto next = [](uint8_t flag, bool clear, bool set) { return static_cast<uint8_t>(clear ? 0 : (flag | set)); };
    tim0_ovf_flag = next(tim0_ovf_flag, bit(wr, 0) || ack == kVectorOvf, ovf_event);
    tim0_cmp_a_flag = next(tim0_cmp_a_flag, bit(wr, 1) || ack == kVectorCmpA, tim0_match_a);
    tim0_cmp_b_flag = next(tim0_cmp_b_flag, bit(wr, 2) || ack == kVectorCmpB, tim0_match_b);
  }

  const uint8_t data = static_cast<uint8_t>(d);
  const timers::Timer8Regs regs{tim0_count,  tim0_ocra,      tim0_ocrb,       tim0_ocra_buf, tim0_ocrb_buf,
                                tim0_out_a,  tim0_out_b,     tim0_count_up,   tim0_cmp_block, tim0_out_mode_a,
                                tim0_out_mode_b, tim0_wave, tim0_clk_sel};
  const timers::Timer8Edge edge{reset,         run,           reset && w,     tim0_tick != 0, tim0_match_a != 0,
                                tim0_match_b != 0, tim0_at_top != 0, tim0_bottom != 0,
                                io_wsel_44 != 0, io_wsel_45 != 0, io_wsel_46 != 0, io_wsel_47 != 0, io_wsel_48 != 0,
                                data,          data,          data,           data,          data};
  const uint64_t was_pins = timers::timer8_pin_requests(regs);
  timers::timer8_edge(regs, edge);
  if (timers::timer8_pin_requests(regs) != was_pins) advance(kMarkPads);
}

// Rising clock of timer 0.
void Vsim_top::_sequent__TOP__110(Syms*) { timer0_block(); }

}  // namespace kelto_b
