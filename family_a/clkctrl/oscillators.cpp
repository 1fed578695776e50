// Clock-controller oscillators: start-up counter of oscillator 1, ready detector of oscillator 2,
// the next-value word of the oscillator-3 prescaler (which doubles as oscillator 3's start-up
// timer), the oscillators' enable latches, reset nets and start-up result, and the next values and
// resets of the prescalers. The oscillator-0 detector and the request and reset synchronisers are
// registers of the evaluation pass.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Start-up count of oscillator 1: its ready flag rises when the counter passes 1 after this many
// counting edges.
constexpr uint8_t kOsc1StartCount = 255;
constexpr uint32_t kDiv3Mask = (1u << 17) - 1u;

}  // namespace

// --- Clocked blocks --------------------------------------------------------------------------------

// Oscillator 1 start-up counter: two synchroniser edges of the run condition, then 255 counting
// edges until the ready flag rises; the flag falls on the third edge after the run condition goes.
void Vsim_top::_sequent__TOP__69(Syms*) {
  if (clk_osc_startup[net::clkctrl_osc1_rst]) {
    clkctrl_osc1_cnt = kOsc1StartCount;
    clkctrl_osc1_ready = clkctrl_osc1_run_meta = clkctrl_osc1_run_sync = 0;
    return;
  }
  const uint8_t run = clkctrl_osc1_run_sync, count = clkctrl_osc1_cnt, ready = clkctrl_osc1_ready;
  clkctrl_osc1_run_sync = clkctrl_osc1_run_meta;
  clkctrl_osc1_run_meta = (clkctrl_osc76_b0 | clkctrl_osc_st_rel2) ^ 1u;
  if (!run) {
    clkctrl_osc1_cnt = kOsc1StartCount;
    clkctrl_osc1_ready = 0;
  } else {
    if (!ready) clkctrl_osc1_cnt = static_cast<uint8_t>(count - 1u);
    if (count <= 1) clkctrl_osc1_ready = 1;
  }
}

// Oscillator 2 ready detector: ready on the fourth edge after release, down on the third after the
// run condition goes.
void Vsim_top::_sequent__TOP__65(Syms*) {
  if (clk_osc_div[net::clkctrl_osc2_rst]) {
    clkctrl_sync2_in = clkctrl_osc2_run_meta = clkctrl_osc2_run_sync = 0;
    clkctrl_osc2_first = 1;
    return;
  }
  const uint8_t run = clkctrl_osc2_run_sync, first = clkctrl_osc2_first;
  clkctrl_osc2_run_sync = clkctrl_osc2_run_meta;
  clkctrl_osc2_run_meta = (clkctrl_osc7a_b0 | clkctrl_osc_div_rel2) ^ 1u;
  if (!run) {
    clkctrl_sync2_in = 0;
    clkctrl_osc2_first = 1;
  } else if (first) {
    clkctrl_osc2_first = 0;
  } else {
    clkctrl_sync2_in = 1;
  }
}

// Next-value word of the oscillator-3 prescaler, taken whenever one of its stage clocks or its reset
// rises: every stage toggles on the falling edge of the stage below.
void Vsim_top::_sequent__TOP__285(Syms*) {
  // The next-value word of ripple counter c belongs to the clock network a test may drive.
  if (!clock_nets_driven) clkctrl_div3_next = ~clkctrl_ripple_c & kDiv3Mask;
}

// --- Combinational terms ---------------------------------------------------------------------------

// Enable latches of oscillators 0, 1, 2 and 4 (open while the input is low), and the oscillator
// reset nets: each follows its reset synchroniser, or the type-1 request while the debug port holds
// the chip in reset.
void Vsim_top::clkctrl_osc_enables() {
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t in = sim_clk_in;
  if (!bit(in, 0)) clkctrl_osc0_en = hold | clkctrl_osc_a_ready;
  if (!bit(in, 1)) clkctrl_osc1_en = hold | clkctrl_osc1_ready;
  if (!bit(in, 2)) clkctrl_osc2_en = hold | clkctrl_sync2_in;
  if (!bit(in, 4)) clkctrl_osc4_en = hold | clkctrl_osc_f_sync;
}

void Vsim_top::clkctrl_osc_reset_nets() {
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t test = bit(sim_reset_req, 2);
  clk_clkctrl[net::clkctrl_osc_rst_req] = hold ? test : bit(rst_status, 10);
  clk_clkctrl[net::clkctrl_osc0_rst] = hold ? test : clkctrl_osc_a_rst;
  clk_osc_startup[net::clkctrl_osc1_rst] = hold ? test : clkctrl_osc_st_rst;
  clk_osc_div[net::clkctrl_osc2_rst] = hold ? test : clkctrl_osc_div_rst;
  clk_clkctrl[net::rst_osc_b] = clkctrl_osc_b_rst;
  clkctrl_div3_rst_pre = hold ? test : clkctrl_osc_b_rst2;
}

// Oscillator 3: enable latch (open while its source is low), reset net of its ready synchroniser,
// and the counter reset of its start-up timer; the prescaler next values of oscillators 1 and 2 and
// the reset of the oscillator-2 prescaler.
void Vsim_top::clkctrl_osc3_and_prescaler_terms() {
  const uint8_t hold = sys_reset_hold & 1u;
  if (!clk_clkctrl[net::clk_osc_sync_d]) clkctrl_osc3_en = hold | clkctrl_osc_d_sync;
  clk_clkctrl[net::clkctrl_osc3_rst] = hold ? bit(sim_reset_req, 2) : clkctrl_osc_d_rst;
  clk_clkctrl[net::clkctrl_div3_rst] = hold ? 0 : clkctrl_div3_rst_pre;
  clkctrl_div1_next = ~clkctrl_div1_cnt & 7u;
  clkctrl_div2_next = ~clkctrl_ripple_a & 0x7Fu;
  clk_clkctrl[net::clkctrl_div2_rst] = hold ? 0 : clkctrl_osc_c_rst;
}

// Reset of the oscillator-3 start-up timer: while the oscillator is neither running nor kept
// enabled, while the external clock is selected, and while the oscillators are held in reset.
void Vsim_top::clkctrl_osc3_timer_reset() {
  const uint8_t rst = ((clkctrl_osc7c_both | clkctrl_osc_gate) ^ 1u) | clkctrl_osc7c_b2 |
                      bit(rst_status, 10);
  clk_clkctrl[net::clkctrl_osc3_timer_rst] = sys_reset_hold ? bit(sim_reset_req, 2) : rst & 1u;
}

// Start-up result of oscillator 3: the timer latch set by the sampled time-out bit and cleared by
// the counter reset, the hold that stops the counter, and the start-up done (or bypassed) flag.
void Vsim_top::clkctrl_osc3_startup_result() {
  const uint8_t hold = sys_reset_hold & 1u;
  if (clkctrl_timeout_bit)
    clkctrl_osc_latch = 1;
  else if (clkctrl_div3_rst_pre)
    clkctrl_osc_latch = 0;
  clkctrl_div3_hold = hold ? (clkctrl_timeout_bit | clkctrl_div3_rst_pre) & 1u : clkctrl_osc_latch;
  clkctrl_osc3_started = (clkctrl_osc7d_b2 | clkctrl_osc7c_b2) ? clkctrl_osc_gate : clkctrl_div3_hold;
}

// Oscillator activity terms: the clock-input requests of the host's clock generator. An oscillator
// stays requested while its start-up or stop synchronisers still need its clock.
void Vsim_top::clkctrl_osc_activity() {
  const uint8_t deep = bit(sleepctrl_out_a, 2);
  clkctrl_osc0_active = (clkctrl_osc_a_rel2 ^ 1u) | clkctrl_osc73_b0 | clkctrl_osc_a_req_d |
                        (clkctrl_osc70_b1 & (deep ^ 1u));
  clkctrl_osc1_active = (clkctrl_osc_st_rel2 ^ 1u) | clkctrl_osc76_b0 | clkctrl_osc1_run_sync |
                        (clkctrl_osc74_b1 & (deep ^ 1u));
  clkctrl_osc2_active = (clkctrl_osc_div_rel2 ^ 1u) | clkctrl_osc7a_b0 | clkctrl_osc2_run_sync |
                        (clkctrl_osc78_b1 & (deep ^ 1u));
  clkctrl_osc_busy = (clkctrl_osc7d_b0 | clkctrl_osc_d_sync | clkctrl_osc_gate | clkctrl_osc7c_both) &
                     (clkctrl_osc7c_b2 ^ 1u) & 1u;
  // Second request of each input: its reset synchroniser still has to release.
  clkctrl_clk0_req_a = clkctrl_osc0_active;
  clkctrl_clk0_req_b = clkctrl_osc_a_rst;
  clkctrl_clk1_req_a = clkctrl_osc1_active;
  clkctrl_clk1_req_b = clkctrl_osc_st_rst;
  clkctrl_clk2_req_a = clkctrl_osc2_active;
  clkctrl_clk2_req_b = clkctrl_osc_div_rst;
  clkctrl_clk3_req_a = clkctrl_osc_busy;
  clkctrl_clk3_req_b = clkctrl_osc_d_rst;
}

}  // namespace kelto_a
