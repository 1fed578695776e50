// Runs of store fields that lie side by side, so that a list that gathers them (the repeat test's start
// list, the clock and reset inputs of the change test) takes each run by one copy instead of a copy a
// field. Each run is checked here when the model is compiled: a field added or moved between two of its
// fields stops the build, and the run must then be split where it no longer holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "family_b/model/Vsim_top.h"

namespace kelto_b {

// `b` starts where `a` ends, within the module's part of the store `S`.
#define KELTO_B_NEXT_TO(S, a, b) (offsetof(S, b) == offsetof(S, a) + sizeof(S::a))

static_assert(KELTO_B_NEXT_TO(SystemSignals, model_state1, power_reduce0) &&
              KELTO_B_NEXT_TO(SystemSignals, power_reduce0, power_reduce1));
static_assert(KELTO_B_NEXT_TO(SystemSignals, reset_delay_a, reset_delay_a_ff) &&
              KELTO_B_NEXT_TO(SystemSignals, reset_delay_a_ff, reset_delay_b) &&
              KELTO_B_NEXT_TO(SystemSignals, reset_delay_b, reset_delay_b_ff));
static_assert(KELTO_B_NEXT_TO(SystemSignals, reset_flag_b1, reset_flag_b2) &&
              KELTO_B_NEXT_TO(SystemSignals, reset_flag_b2, reset_flag_b3));
static_assert(KELTO_B_NEXT_TO(ClockNetsSignals, clk_deep_stop, clk_div_count) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, clk_div_run, clk_div_tap) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, clk_req_idle, clk_run_sync) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, osc_req_b, osc_req_e));
static_assert(KELTO_B_NEXT_TO(ClockNetsSignals, osc_sel_a, osc_sel_b) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, osc_sel_b, osc_sel_c) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, osc_sel_c, osc_sel_d) &&
              KELTO_B_NEXT_TO(ClockNetsSignals, osc_sel_d, osc_sel_e));
static_assert(KELTO_B_NEXT_TO(Port, ovr2_dir, ovr2_en) && KELTO_B_NEXT_TO(Port, ovr2_en, ovr2_val) &&
              KELTO_B_NEXT_TO(Port, ovr2_val, ovr2_val_en));
static_assert(KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_a, tim2_irq_b) &&
              KELTO_B_NEXT_TO(Timer2Signals, tim2_irq_b, tim2_irq_ovf));
static_assert(KELTO_B_NEXT_TO(NvmSignals, nvm_q16, nvm_q18) &&
              KELTO_B_NEXT_TO(NvmSignals, nvm_tmo_toggle, nvm_toggle) &&
              KELTO_B_NEXT_TO(NvmSignals, nvm_rows_loaded, nvm_rows_loaded_d));
static_assert(KELTO_B_NEXT_TO(TestModeSignals, tc_wake_block_a, tc_wake_block_b));

#undef KELTO_B_NEXT_TO

namespace store_runs {

// The bytes of a run from its first field on: the run's fields, checked above. The pointer is taken
// through an empty statement so that the compiler does not bound the copy by the first field alone.
template <class A, class... R>
inline void copy_run(uint8_t* out, const A& first, const R&...) {
  constexpr size_t n = (sizeof(A) + ... + sizeof(R));
  const uint8_t* from = reinterpret_cast<const uint8_t*>(&first);
  asm("" : "+r"(from));
  std::memcpy(out, from, n);
}

template <class A, class... R>
constexpr size_t run_size() {
  return (sizeof(A) + ... + sizeof(R));
}

}  // namespace store_runs
}  // namespace kelto_b
