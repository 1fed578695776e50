// The signals that a step of the evaluation pass reads before a later step of the same pass writes
// them (the clock nets, the reset controller and start-up delays, the power sequencer, the interrupt
// enables, the NVM controller's and sequencer's latches, the fuse latch, the debug link and test
// mode enables), laid side by side in the store instead of with their modules: the repeat test
// takes them as one run at the end of each pass (schedule_repeat.cpp), and the change test compares
// the clock and reset inputs among them as one run (schedule_history.cpp).
//
// The struct has three parts, in this order: read early in the pass only; read early and also
// compared by the change test; compared by the change test only. The start list is the first two
// parts and the change test's run the last two (`LateInputRuns`; a padding byte between two fields
// stays 0 and is taken with them). A signal of a module whose fields a rest test compares as a whole
// (the timers, the monitors, the units) stays with its module, in a run of its own there, and so
// does the external interrupts' request: the interrupts' activity gate compares whole words around
// its outputs, and beside the clock's counters here it would find them moved in nearly every pass.
// scripts/family_b_pass_order.py reads the parts from this file: a signal it finds read before a
// later writer is taken by the start list only when it lies in the first two parts (or in another
// list of the repeat test), and a field outside both runs stops it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

struct LateInputs {
  // Read early in the pass, formed later in it.
  chip::store_t<16> reset_delay_a;
  chip::store_t<14> reset_delay_b;
  chip::store_t<16> nvm_seq_next;
  chip::store_t<16> nvm_prog_wdata;
  chip::store_t<1> watch_io_k1;
  chip::store_t<1> model_state1;
  chip::store_t<8> power_reduce2;
  chip::store_t<1> reset_delay_req;
  chip::store_t<1> reset_flag_b1;
  chip::store_t<1> reset_flag_b2;
  chip::store_t<1> reset_flag_b3;
  chip::store_t<1> start_done;
  chip::store_t<6> clk_presc_chain;
  chip::store_t<4> clk_prescale_ps;
  chip::store_t<1> clk_prescale_wr_nce;
  chip::store_t<1> osc_req_b;
  chip::store_t<1> irq_global_en;
  chip::store_t<1> irq_vec_change_block;
  chip::store_t<kConfig.port_e_bits> port_e_pin_in;
  chip::store_t<1> fle2_ew_keep;
  chip::store_t<1> fle2_op_040_q;
  chip::store_t<1> fle2_op_140_q;
  chip::store_t<1> fle2_op_142_q;
  chip::store_t<1> fle2_op_1c2_q;
  chip::store_t<1> fle2_op_erase_q;
  chip::store_t<1> fle2_req_a_q;
  chip::store_t<1> fle2_req_any_q;
  chip::store_t<1> fle2_req_b_q;
  chip::store_t<1> fle2_req_c_q;
  chip::store_t<1> fle2_req_e_q;
  chip::store_t<1> fle2_seq_back;
  chip::store_t<1> fle2_seq_out_r;
  chip::store_t<1> fle2_start_plain;
  chip::store_t<1> fle2_wr_lock_any_q;
  chip::store_t<1> fle2_wr_lock_q;
  chip::store_t<1> nvm_pend_d;
  chip::store_t<1> fle2_lockwr_ok;
  chip::store_t<1> nvm_cpu_hold;
  chip::store_t<1> nvm_tmo_toggle;
  chip::store_t<1> nvm_toggle;
  chip::store_t<1> spm_rd_arm;
  chip::store_t<8> fuse_high_latch;
  chip::store_t<1> moncom_en;
  chip::store_t<1> moncom_off;
  chip::store_t<1> tc_par_prog;
  chip::store_t<1> tc_wake_block_a;
  chip::store_t<1> tc_wake_block_b;
  // Read early in the pass and compared by the change test (the clock and reset inputs).
  chip::store_t<16> reset_delay_a_ff;
  chip::store_t<14> reset_delay_b_ff;
  chip::store_t<8> power_reduce0;
  chip::store_t<kConfig.power_reduce1_bits> power_reduce1;
  chip::store_t<5> power_state_next;
  chip::store_t<1> reset_hold;
  chip::store_t<1> reset_req_any;
  chip::store_t<1> seq_ptc_clk_req;
  chip::store_t<1> seq_tim2_run;
  chip::store_t<1> start_tap_q;
  chip::store_t<1> clk_deep_stop;
  chip::store_t<8> clk_div_count;
  chip::store_t<1> clk_div_run;
  chip::store_t<1> clk_div_tap;
  chip::store_t<1> clk_main_run;
  chip::store_t<4> clk_prescale_act;
  chip::store_t<1> clk_req_idle;
  chip::store_t<2> clk_run_sync;
  chip::store_t<3> clk_src_en;
  chip::store_t<3> fast_div_count;
  chip::store_t<1> osc_req_e;
  chip::store_t<1> osc_sel_a;
  chip::store_t<1> osc_sel_b;
  chip::store_t<1> osc_sel_c;
  chip::store_t<1> osc_sel_d;
  chip::store_t<1> osc_sel_e;
  chip::store_t<1> nvm_busy_n;
  chip::store_t<1> nvm_hold;
  chip::store_t<1> nvm_pagewrite_b;
  chip::store_t<1> nvm_q16;
  chip::store_t<1> nvm_q18;
  chip::store_t<1> nvm_reset_req;
  chip::store_t<6> nvm_tmo_flags;
  chip::store_t<1> nvm_wait_gate;
  // Compared by the change test only.
  chip::store_t<13> nvm_wait_count;
  chip::store_t<5> reset_delay_sel;
  chip::store_t<1> clk_presc_load;
  chip::store_t<1> nvm_rows_loaded;
  chip::store_t<1> nvm_rows_loaded_d;
};

// The two runs, as byte ranges of LateInputs: the start list's from its first field to the last field
// of the second part, the change test's from the first field of the second part to the end.
struct LateInputRuns {
  static constexpr size_t kStartFrom = offsetof(LateInputs, reset_delay_a);
  static constexpr size_t kStartTo = offsetof(LateInputs, nvm_wait_gate) + sizeof(LateInputs::nvm_wait_gate);
  static constexpr size_t kChangeFrom = offsetof(LateInputs, reset_delay_a_ff);
  static constexpr size_t kChangeTo = sizeof(LateInputs);
  static_assert(kStartFrom == 0 && kChangeFrom < kStartTo && kStartTo < kChangeTo, "the parts in their order");
};

}  // namespace kelto_b
