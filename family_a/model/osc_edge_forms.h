// The clock network's synchronisers and switches (the clock controller's, the reset controller's, the
// debug port's phase synchronisers) as the oscillator-edge list calls them (osc_edge_pass.inc): each
// is its function with the edge tests of the nets outside the oscillator's left out.
//
// A pass of that list that stands (schedule_osc.cpp: the test after each pass falls back where one
// moved) leaves every net outside the oscillator's as the evaluation found it, and the evaluation
// starts from a settled store, where both copies of every net equal it; so no edge test of such a
// net, on its present value or through its sampled copy, finds an edge in it. A pass that does not
// stand is put back and run again in full, whatever its functions did. The list itself is cut at the
// same nets (a function reached only through one of them is not on it), so the forms rest on nothing
// the list does not: a net moved and moved back within one pass is what the checking mode covers
// for both. Where a function tests no net of the oscillator's at all, the list calls nothing for it
// (scripts/family_a_osc_edge.py, OSC_EDGE_NET_FORMS).
#pragma once
#include "family_a/clock_gating/nets.h"

namespace kelto_a {

class Vsim_top;

// The nets an edge of oscillator 0 or 1 moves while the main clock holds: kOscNets of
// schedule_osc.cpp, which asserts that the two agree.
constexpr bool osc_edge_net(unsigned n) {
  return n == net_base::clk_reset_ctrl + net::clk_rst_a || n == net_base::clk_clkctrl + net::clk_presc ||
         n == net_base::clk_clkctrl + net::clk_src0_pos || n == net_base::clk_clkctrl + net::clk_clkctrl_div ||
         n == net_base::clk_clkctrl + net::clk_presc_sel || n == net_base::clk_clkctrl + net::clk_src0 ||
         n == net_base::clk_clkctrl + net::clk_osc0 || n == net_base::clk_osc_startup + net::clk_osc_startup ||
         n == net_base::clk_nvm + net::clk_nvm_stat || n == net_base::clk_reset_ctrl + net::clk_rst_b2 ||
         n == net_base::clk_dbg_phase + net::clk_dbg_phase0 || n == net_base::clk_dbg_phase + net::clk_dbg_phase0_n;
}

// clkctrl/pass.cpp
void clkctrl_osc_chains_on_osc_edge(Vsim_top& m);
void clkctrl_osc_startup_chains_on_osc_edge(Vsim_top& m);
void clkctrl_source_switch_on_osc_edge(Vsim_top& m);
void clkctrl_prescaler_on_osc_edge(Vsim_top& m);
// reset_bod/pass.cpp
void reset_source_syncs_main_on_osc_edge(Vsim_top& m);
void reset_source_syncs_bundle_on_osc_edge(Vsim_top& m);
// debug_port/pass.cpp
void dbg_phase_status_syncs_on_osc_edge(Vsim_top& m);
void dbg_phase_captures_on_osc_edge(Vsim_top& m);

}  // namespace kelto_a
