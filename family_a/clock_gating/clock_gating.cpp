// Clock gating network: the oscillator clock nets, the inputs of the main-clock selector, the stage
// clocks of the three oscillator prescalers, the latch-gated copies of the main clock that clock the
// register blocks, the CPU and the sleep controller, and the side outputs computed with them. Every
// gate is one clock-gating cell whose enable is forced on while the debug port holds the chip in
// reset.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Bundle bits of clkctrl_clk_vec.
enum : unsigned { kVecBodSample = 1, kVecSlow = 2, kVecOsc1 = 3, kVecRtc = 5, kVecOsc2 = 6,
                  kVecCpu = 8, kVecPer = 9 };
// Oscillator inputs of sim_clk_in.
enum : unsigned { kOsc0 = 0, kOsc1 = 1, kOsc2 = 2, kOsc3 = 3, kOsc4 = 4 };
// Stage counts of the three prescalers.
constexpr unsigned kDiv1Stages = 3, kDiv2Stages = 7, kDiv3Stages = 17;
// Address offset of the debug break register in the configuration block, and of the clock divider
// register's decode values (2 to 6 select bits 0 to 4 of reg006e_sel).
constexpr uint16_t kBreakRegOffset = 0x02;
constexpr uint8_t kDividerSelFirst = 2, kDividerSelLast = 6;
// The NVM controller's idle state; the bits of the clock and oscillator request words the side
// outputs own (the rest belong to other modules).
constexpr uint8_t kNvmIdleState = 21;
constexpr uint32_t kOwnClkReqBits = 1u << 1 | 0xFu << 8 | 1u << 12 | 1u << 15;
constexpr uint32_t kOwnOscReqBits = 1u << 0 | 1u << 6 | 1u << 13 | 1u << 16;
// The side outputs' edge word: the first of the five clock-source bits (the brown-out sampling
// clock, the slow clock, oscillator 1's, the real-time counter's, oscillator 2's gated clock).
constexpr unsigned kSideBodSample = 43;
constexpr uint64_t kSideClockBits = uint64_t{0x1F} << kSideBodSample;

// Stage clocks of a ripple prescaler: stage 0 the inverted source, stage k+1 the inverted counter bit
// k; while the debug port holds the chip in reset every stage above 0 follows the source.
uint32_t stage_clocks(uint8_t source, uint32_t count, unsigned stages, uint8_t hold) {
  const uint32_t upper = (1u << stages) - 2u;
  const uint32_t above = hold ? (source ? upper : 0u) : (~count << 1) & upper;
  return (source ^ 1u) | above;
}

}  // namespace

// Copies of the two reset-request latches, taken at the start of the pass, and the status word and
// main clock as the model's outputs show them.
void Vsim_top::clkgate_start_copies() {
  reset_ctrl_req_a_d = reset_ctrl_req_a;
  reset_ctrl_req_b_d = reset_ctrl_req_b;
  sim_rst_status = rst_status & 0xFFFu;
  sim_clk_out = static_cast<uint16_t>((sim_clk_out & ~1u) | (clk_main & 1u));
}

// What the oscillator nets read: the oscillator inputs, the external clock, the enables, the slow
// prescaler bit of the trio, the selector hold, the reset hold, the main clock and the brown-out
// sampling clock.
// Oscillator nets: ungated inputs, the gated oscillator clocks, the main-clock selector's inputs and
// the brown-out monitor's comparator clocks.
void Vsim_top::clkgate_oscillator_nets() {
  const uint8_t in = sim_clk_in;
  const uint8_t osc3_src = clkctrl_osc7c_b2 ? (clk_ext_in & 1u) : bit(in, kOsc3);
  clk_clkctrl[net::clk_osc0] = bit(in, kOsc0);
  clk_osc_startup[net::clk_osc_startup] = bit(in, kOsc1);
  clk_osc_div[net::clk_osc_div] = bit(in, kOsc2);
  clk_clkctrl[net::clk_osc3] = bit(in, kOsc3);
  clk_clkctrl[net::clk_osc_sync_d] = osc3_src;
  clk_clkctrl[net::clk_osc4] = bit(in, kOsc4);

  // The five gated clocks, bit k oscillator k's (oscillator 3's from the source selected above);
  // the enables are one-bit fields.
  const uint8_t src = static_cast<uint8_t>((in & 0x17u) | osc3_src << kOsc3);
  const uint8_t en = static_cast<uint8_t>(clkctrl_osc0_en | clkctrl_osc1_en << 1 | clkctrl_osc2_en << 2 |
                                          clkctrl_osc3_en << 3 | clkctrl_osc4_en << 4);
  const uint8_t on = src & en;
  clkctrl_osc_on = on;
  // Oscillators 0, 2, 3 and 4 in bits 0 to 3.
  const uint8_t on4 = static_cast<uint8_t>((on & 1u) | (on >> 1 & 0xEu));
  clkctrl_osc_on4 = on4;
  clk_reset_ctrl[net::clk_rst_a] = bit(on, 0);
  clk_clkctrl[net::clk_osc_c] = bit(on, 2);
  clk_osc_pair = static_cast<uint8_t>((on >> 1 & 1u) | (on >> 3 & 2u));
  clk_osc_trio = static_cast<uint8_t>((on & 1u) | (on >> 1 & 2u) | bit(clkctrl_ripple_a, 4) << 2);

  // Main-clock selector inputs: oscillators 0, 2, 3 and 4. Each net clocks its source's enable
  // synchroniser on its falling edge and the re-sampling flop on its rising edge. Bit k of the four
  // spread to byte k (the multiply places copies of the nibble 7 bits apart; the mask keeps bit k
  // of copy k).
  const uint32_t pass = clkctrl_src_hold ? 0u : on4;
  const uint32_t bytes = (pass * 0x00204081u) & 0x01010101u;
  for (unsigned k = 0; k < 4; ++k) {
    const uint8_t v = static_cast<uint8_t>(bytes >> (8 * k));
    clk_clkctrl[net::clk_src0 + k] = v;
    clk_clkctrl[net::clk_src0_pos + k] = v;
  }

  const uint8_t hold = sys_reset_hold & 1u;
  clk_bod_vref[net::clk_bod_vref_p] = hold ? clk_main : bod_clk_in & 1u;
  clk_bod_vref[net::clk_bod_vref_n] = hold ? clk_main : (bod_clk_in & 1u) ^ 1u;
}

namespace {

// The oscillator nets' terms that follow oscillator inputs 0 and 1 (see the form below), the bits of
// the gated-clock words outside `keep`: what the whole function writes that reads those inputs.
[[gnu::always_inline]] inline void oscillator_nets_first_terms(Vsim_top& m, uint8_t keep) {
  const uint8_t in = m.sim_clk_in;
  m.clk_clkctrl[net::clk_osc0] = bit(in, kOsc0);
  m.clk_osc_startup[net::clk_osc_startup] = bit(in, kOsc1);
  // The enable word's bits 0 and 1 as the whole function forms it (no enable above oscillator 1's
  // reaches them).
  const uint8_t on01 = static_cast<uint8_t>(in & (m.clkctrl_osc0_en | m.clkctrl_osc1_en << 1) & ~keep);
  const uint8_t on = static_cast<uint8_t>((m.clkctrl_osc_on & keep) | on01);
  m.clkctrl_osc_on = on;
  m.clkctrl_osc_on4 = static_cast<uint8_t>((m.clkctrl_osc_on4 & 0xFEu) | (on & 1u));
  m.clk_reset_ctrl[net::clk_rst_a] = on & 1u;
  m.clk_osc_pair = static_cast<uint8_t>((m.clk_osc_pair & 0xFEu) | bit(on, kOsc1));
  m.clk_osc_trio = static_cast<uint8_t>((m.clk_osc_trio & 0xFEu) | (on & 1u));
  const uint8_t src0 = m.clkctrl_src_hold ? 0 : on & 1u;
  m.clk_clkctrl[net::clk_src0] = src0;
  m.clk_clkctrl[net::clk_src0_pos] = src0;
}

// The form's other calls, out of line: the later passes (the whole function) and the test seams (the
// first-pass terms in every pass, or without oscillator 1's gated clock).
[[gnu::noinline]] void oscillator_nets_later(Vsim_top& m, bool first) {
  const uint8_t seam = static_cast<uint8_t>(m.m_memoKeyDrop);
  if (first || seam == osc_seams::kFirstFormsInEveryPass)
    oscillator_nets_first_terms(m, seam == osc_seams::kOscNetsFirstWithoutOsc1 ? 0xFEu : 0xFCu);
  else
    m.clkgate_oscillator_nets();
}

}  // namespace

// The oscillator nets as the oscillator-edge list calls them (and the main-clock edge's list, before
// the main clock's writer, as a first pass). An evaluation's first pass starts from the settled store,
// where this function run on the inputs of its last run writes what the store holds; since then the
// tick has toggled oscillator inputs 0 and 1 alone (the host wrote nothing: that unsettles the logic),
// and no entry before this one in the list writes what it reads (scripts/family_a_osc_edge.py,
// OSC_EDGE_FIRST_FORMS). So only what follows those two inputs can move: their ungated nets, their
// gated clocks' bits of the gated-clock words, the reset controller's clock, oscillator 1's bit of the
// pair and oscillator 0's of the trio and of the selector's inputs. The rest (oscillators 2 to 4, the
// selector's other inputs, the comparator clocks) holds what the last run wrote. Later passes, where
// an entry may have moved an enable, the hold or another input, take the whole function.
void Vsim_top::clkgate_oscillator_nets_on_osc_edge(bool first) {
  const uint8_t seam = static_cast<uint8_t>(m_memoKeyDrop);
  if (VL_LIKELY(first && seam != osc_seams::kOscNetsFirstWithoutOsc1)) {
    oscillator_nets_first_terms(*this, 0xFCu);
    return;
  }
  oscillator_nets_later(*this, first);
}

// What the stage clocks read: the three counts, the reset hold, the gated clocks of oscillators 1
// and 2, counter a's reset and oscillator 3's input.
// (Oscillators 1 and 2's gated clocks as bits 1 and 2 of the gated-clock word, oscillator 3's input as
// bit 3 of the inputs, each moved to its place in one shift.)
uint64_t Vsim_top::clkgate_presc_inputs() const {
  static_assert(kOsc1 == 1 && kOsc2 == 2 && kOsc3 == 3, "the oscillators' bits 49 to 52 in one shift each");
  return uint64_t{clkctrl_ripple_c} | uint64_t{clkctrl_ripple_a} << 32 | uint64_t{clkctrl_div1_cnt} << 40 |
         uint64_t{sys_reset_hold & 1u} << 48 | uint64_t{clkctrl_osc_on & 6u} << 48 |
         uint64_t{clk_clkctrl[net::clkctrl_div2_rst] != 0} << 51 | uint64_t{sim_clk_in & 8u} << 49 |
         uint64_t{1} << 63;
}

namespace {

// The stage clocks' run, out of line: most calls end at the key, and then take none of the
// registers the run saves and restores.
[[gnu::noinline]] void prescaler_stage_clocks_run(Vsim_top& m) {
  const uint8_t hold = m.sys_reset_hold & 1u;
  m.clk_osc1_div_vec = static_cast<uint8_t>(
      stage_clocks(bit(m.clkctrl_osc_on, kOsc1), m.clkctrl_div1_cnt, kDiv1Stages, hold));
  // Counter a's reset clears its flops at once: its stage clocks are formed from the cleared count
  // while the reset stands (the flops run after this in the pass, so a count cleared there would
  // leave these nets a pass behind at the end of the evaluation).
  // (The words are kept in locals: the nets and the inverted copy are formed from them, not from the
  // fields the run has just written.)
  const uint8_t count_a = m.clk_clkctrl[net::clkctrl_div2_rst] ? 0 : m.clkctrl_ripple_a;
  const uint8_t div2 = static_cast<uint8_t>(stage_clocks(bit(m.clkctrl_osc_on, kOsc2), count_a, kDiv2Stages, hold));
  const uint32_t div3 = stage_clocks(bit(m.sim_clk_in, kOsc3), m.clkctrl_ripple_c, kDiv3Stages, hold);
  m.clk_osc2_div_vec = div2;
  m.clk_osc3_div_vec = div3;
  m.clkctrl_div3_qn = static_cast<uint16_t>(div3 >> 1);
  for (unsigned k = 0; k < kDiv2Stages; ++k)
    m.clk_clkctrl[net::clk_ripple_a0 + k] = bit(div2, k);
  for (unsigned k = 0; k < kDiv3Stages; ++k)
    m.clk_clkctrl[net::clk_ripple_c0 + k] = bit(div3, k);
}

}  // namespace

// Stage clocks of the prescalers of oscillators 1 (3 stages), 2 (7 stages) and 3 (17 stages; its
// source is the ungated input, as it times the oscillator's start-up).
void Vsim_top::clkgate_prescaler_stage_clocks() {
  if (!clkgate_due(clkgate_presc_key, clkgate_presc_inputs())) return;
  prescaler_stage_clocks_run(*this);
}

// The stage clocks as the oscillator-edge list calls them (and the main-clock edge's list, before the
// main clock's writer, as a first pass). In an evaluation's first pass the key holds the inputs as the
// settled store does, the tick toggled oscillator inputs 0 and 1 alone (the key takes input 3), and of
// the entries before this one only the oscillator nets write what it reads (OSC_EDGE_FIRST_FORMS):
// the gated clocks, of whose key bits (oscillators 1 and 2) only oscillator 1's follows those inputs.
// So the key moved only where that bit did.
void Vsim_top::clkgate_prescaler_stage_clocks_on_osc_edge(bool first) {
  constexpr unsigned kKeyOsc1 = 48 + kOsc1;
  if ((first || VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kFirstFormsInEveryPass)) &&
      (clkgate_presc_key >> kKeyOsc1 & 1u) == bit(clkctrl_osc_on, kOsc1) && m_activity.on)
    return;
  clkgate_prescaler_stage_clocks();
}

// While the main clock is high every enable latch holds, so each latch-gated clock stands at its
// latch; what may still move are the request terms, the serial ports' register requests and the
// gates without a latch. Their inputs, packed.
uint64_t Vsim_top::clkgate_gates_high_inputs() const {
  uint64_t k = uint64_t{1} << 63 | uint64_t{(rst_status >> 5) & 5u} | uint64_t{sleepctrl_out_a & 3u} << 3 |
               uint64_t{ocd_enabled & 1u} << 5 | uint64_t{dbg_aux_in_sync & 1u} << 6 |
               uint64_t{clk_per_keep & 1u} << 7 | uint64_t{sleepctrl_req_sync & 1u} << 8 |
               uint64_t{wave_timer_clk_gate & 1u} << 9 | uint64_t{twi0_clk_en & 1u} << 10 |
               uint64_t{adc0_reg_clk_en & 1u} << 11 | uint64_t{adc0_conv_clk_en & 1u} << 12 |
               uint64_t{adc0_fsm_clk_en & 1u} << 13 | uint64_t{reset_ctrl_clk_en & 1u} << 14;
  for (unsigned p = 0; p < 4; ++p)
    k |= uint64_t{usart[p].clk_en_latch & 1u} << (16 + p) |
         uint64_t{periph_slot(bus_periph_word, blk::usart0 + p).write()} << (20 + p);
  return k;
}

// The gates' equations for a main clock `mc`, formed in line for each of its two values: at a low
// clock every latch takes its enable and every gated clock is low, at a high clock every latch holds
// and every gated clock is its latch. Returns the bundle's bits of the CPU's and the peripherals'
// gated clocks.
[[gnu::always_inline]] inline unsigned Vsim_top::clkgate_main_clock_gates_run(const uint8_t mc) {
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t rst7 = bit(rst_status, 7);
  const uint8_t asleep = bit(sleepctrl_out_a, 0);
  const auto write = [this](unsigned block) { return periph_slot(bus_periph_word, block).write(); };
  const auto select = [this](unsigned block) { return periph_slot(bus_periph_word, block).sel(); };

  clk_cpu_req = bit(rst_status, 5) | (asleep ^ 1u) | (ocd_enabled & (dbg_aux_in_sync ^ 1u) & 1u);
  clk_per_req = (clk_per_keep & 1u) | rst7 | (asleep ^ 1u);
  const uint8_t cpu = gate_clock(mc, clk_cpu_en, clk_cpu_req, hold);
  const uint8_t per = gate_clock(mc, clk_per_en, clk_per_req, hold);

  clk_sys_cfg[net::clk_sys_cfg_a] =
      gate_clock(mc, clk_sys_cfg_en,
                 ocd_msg_status0 | isynt_req_type0_ok | write(blk::sys_cfg) | rst7, hold);
  clk_irq_ctrl = gate_clock(mc, clk_irq_ctrl_en, write(blk::irq_ctrl) | rst7, hold);
  clk_port_mux = gate_clock(mc, clk_port_mux_en, write(blk::port_mux) | rst7, hold);
  clk_clkctrl[net::clk_reg006e] = gate_clock(
      mc, clk_reg006e_en, write(blk::reg006e) | rst7 | ((clkctrl_osc_cal & 0xFu) != 0), hold);
  clk_event_sys[net::clk_event_sys_main] =
      gate_clock(mc, clk_event_sys_en, write(blk::event_sys) | rst7 | (event_sys_busy != 0), hold);

  const uint8_t rtc_req = write(blk::rtc) | rst7;
  clk_rtc[net::clk_rtc_regs] = gate_clock(mc, clk_rtc_reg_en, rtc_req, hold);
  const bool rtc_synced = rtc_periodic_synced & rtc_count_synced & rtc_cmp_synced &
                          rtc_ctrl_synced & rtc_period_synced & rtc_busy_misc & 1u;
  clk_rtc[net::clk_rtc_sync] = gate_clock(mc, clk_rtc_sync_en, rtc_req | !rtc_synced, hold);
  clk_analog_cmp[net::clk_analog_cmp_regs] =
      gate_clock(mc, clk_analog_cmp_en, write(blk::analog_cmp) | rst7 | analog_cmp_result_stale(), hold);
  clk_ccl[net::clk_ccl_main] =
      gate_clock(mc, clk_ccl_main_en, write(blk::ccl) | (rst_n_periph ^ 1u), hold);
  sleepctrl_clk_req = (rst7 | (bit(sleepctrl_out_a, 1) ^ 1u) | sleepctrl_req_sync) & 1u;
  clk_clkctrl[net::clk_sleepctrl] = gate_clock(mc, clk_sleepctrl_en, sleepctrl_clk_req, hold);
  clk_clkctrl[net::clk_clkctrl_sync] =
      gate_clock(mc, clk_clkctrl_sync_en,
                 clkctrl_osc7c_b0 | rst_sys | clkctrl_osc_e_q0 | clkctrl_osc_e_q1, hold);

  // Serial ports: register clocks on a write to the block; main clocks gated by the port's own
  // enable latch.
  uint8_t* const usart_reg_en[4] = {&clk_usart0_reg_en, &clk_usart1_reg_en, &clk_usart2_reg_en,
                                    &clk_usart3_reg_en};
  const uint8_t usart_main_en[4] = {usart[0].clk_en_latch, usart[1].clk_en_latch, usart[2].clk_en_latch,
                                    usart[3].clk_en_latch};
  for (unsigned k = 0; k < 4; ++k) {
    // A write to the block or the peripheral reset: also forces the main clock (a flag clear or a
    // data write reaches an idle port).
    usart[k].reg_req = write(blk::usart0 + k) | rst7;
    clk_usart[5 * k] = gate_clock(mc, *usart_reg_en[k], usart[k].reg_req, hold);
    clk_usart[5 * k + 1] = mc & usart_main_en[k] & 1u;
  }

  // Capture timers: a read clocks the register block too; the counter clock stops in sleep mode 2,
  // and in sleep mode 1 unless the timer runs in sleep.
  uint8_t* const tc_reg_en[4] = {&clk_timcapt0_reg_en, &clk_timcapt1_reg_en, &clk_timcapt2_reg_en,
                                 &clk_timcapt3_reg_en};
  uint8_t* const tc_main_en[4] = {&clk_timcapt0_main_en, &clk_timcapt1_main_en,
                                  &clk_timcapt2_main_en, &clk_timcapt3_main_en};
  const uint8_t tc_stdby[4] = {timcapt[0].run_stdby, timcapt[1].run_stdby, timcapt[2].run_stdby,
                               timcapt[3].run_stdby};
  const uint8_t tc_enable[4] = {timcapt[0].enable, timcapt[1].enable, timcapt[2].enable, timcapt[3].enable};
  const uint8_t mode = sleepctrl_out_b;
  for (unsigned k = 0; k < 4; ++k) {
    const uint8_t reg_req = select(blk::timcapt0 + k) | rst7;
    const uint8_t run_ok = (bit(mode, 2) ^ 1u) & ((bit(mode, 1) ^ 1u) | (tc_stdby[k] & 1u));
    clk_timcapt[5 * k] = gate_clock(mc, *tc_reg_en[k], reg_req, hold);
    clk_timcapt[5 * k + 1] =
        gate_clock(mc, *tc_main_en[k], run_ok & (reg_req | (tc_enable[k] & 1u)), hold);
  }

  // Direct gates: the enable is the module's own latch or register.
  clk_wave_timer = mc & wave_timer_clk_gate & 1u;
  clk_twi[net::clk_twi_main] = mc & twi0_clk_en & 1u;
  clk_adc[net::clk_adc_regs] = mc & adc0_reg_clk_en & 1u;
  clk_adc[net::clk_adc_conv] = mc & adc0_conv_clk_en & 1u;
  clk_adc[net::clk_adc_fsm] = mc & adc0_conv_clk_en & adc0_fsm_clk_en & 1u;
  clk_reset_ctrl[net::clk_reset_ctrl_main] = mc & reset_ctrl_clk_en & 1u;
  return cpu << kVecCpu | per << kVecPer;
}

// Latch-gated copies of the main clock. A module's clock runs while it asks for it, while its
// register block is written, and while the peripheral reset holds, so every register block sees
// clock edges during reset.
void Vsim_top::clkgate_main_clock_gates() {
  const uint8_t m = clk_main & 1u;
  // A run at a high main clock on the inputs of the last one (also at a high clock) writes what
  // that one wrote. At a low clock the latches follow their enables: every run counts. The run
  // writes none of the inputs, so the key taken here is the one it leaves.
  const uint64_t high_key = m ? clkgate_gates_high_inputs() : 0;
  if (m && m_activity.on && clkgate_gates_key == high_key) return;
  // The CPU's and the peripherals' gated clocks, bits of the bundle.
  const unsigned vec = m ? clkgate_main_clock_gates_run(1) : clkgate_main_clock_gates_run(0);
  clkctrl_clk_vec = static_cast<uint16_t>((clkctrl_clk_vec & ~(1u << kVecCpu | 1u << kVecPer)) | vec);
  clkgate_gates_key = high_key;
}


// What the side outputs read, and their bits of the request and reset-source words that other
// functions write too (so a word another writer rewrote whole makes them run again), in two words
// taken before a call and after each run. The first holds what an edge of oscillator 0 or 1 may move
// while the main clock holds: the bundle's clock sources, oscillator 2's gated clock, oscillator
// 3's status synchronisers, the NVM busy terms and the request words. The second holds the rest,
// which only the main clock's edges, the registers, the resets, the debug port and the host move
// (scripts/family_a_osc_edge.py checks that no field it names is written by a function of the
// oscillator-edge pass, other than the signals that pass compares).
// (Oscillator 2's gated clock is read from its net, which the oscillator nets write with bit 2 of
// clkctrl_osc_on: the byte moves with oscillator 0 on every edge, the net is one of those outside the
// oscillator's, which a pass of the oscillator-edge list leaves standing or falls back.)
uint64_t Vsim_top::clkgate_side_edge_inputs() const {
  const uint8_t nvm_busy = (nvmctrl_reg_e_b7 | nvmctrl_busy_sync | nvmctrl_busy_b) & 1u;
  uint64_t k = uint64_t{clk_req_vec & kOwnClkReqBits} | uint64_t{clkctrl_req_vec & kOwnOscReqBits} << 16 |
               uint64_t{clkctrl_nib & 0xFu} << 33 | uint64_t{reset_ctrl_src_req & 2u} << 36 |
               uint64_t{nvm_busy} << 42 | uint64_t{clk_bod_sample & 1u} << kSideBodSample |
               uint64_t{clk_slow_src & 1u} << (kSideBodSample + 1) | uint64_t{clk_osc1_src & 1u} << (kSideBodSample + 2) |
               uint64_t{clk_rtc_src & 1u} << (kSideBodSample + 3) |
               uint64_t{clk_clkctrl[net::clk_osc_c] & 1u} << (kSideBodSample + 4) |
               uint64_t{clkctrl_sync_word & 0x15u} << 48 | uint64_t{clkctrl_osc_e_q0 & 1u} << 53 |
               uint64_t{clkctrl_osc_e_q1 & 1u} << 54 | uint64_t{1} << 63;
  for (unsigned p = 0; p < 4; ++p) k |= uint64_t{usart[p].clk_req & 1u} << (38 + p);
  return k;
}

uint64_t Vsim_top::clkgate_side_slow_inputs() const {
  const PeriphSlot cfg = periph_slot(bus_periph_word, blk::sys_cfg);
  const PeriphSlot nvm_seq = periph_slot(bus_periph_word, blk::nvm_seq);
  const bool brk = cfg.write() && (cfg.addr() & 0x7Fu) == kBreakRegOffset;
  return uint64_t{brk && bit(cfg.data(), 1)} | uint64_t{brk && bit(cfg.data(), 2)} << 1 |
         uint64_t{nvm_seq.write() && nvm_seq.q6()} << 2 | uint64_t{clkctrl_osc_cal & 0x7Fu} << 8 |
         uint64_t{(ocd_cpu_halted | ocd_enabled) & 1u} << 15 | uint64_t{(rst_status >> 5) & 5u} << 16 |
         uint64_t{clkctrl_osc7c_b0 & 1u} << 19 | uint64_t{clkctrl_osc7c_b1 & 1u} << 20 |
         uint64_t{sleepctrl_out_a & 7u} << 21 | uint64_t{sleepctrl_wake & 1u} << 24 |
         uint64_t{sys_reset_hold} << 32 | uint64_t{clk_sys_cfg[net::rst_req_a]} << 40 |
         uint64_t{bit(sim_reset_req, 1)} << 55 | uint64_t{bod_reg4_b0 & 1u} << 56 |
         uint64_t{nvmctrl_state != kNvmIdleState} << 58 | uint64_t{dbg_port_req & 1u} << 59 | uint64_t{1} << 63;
}

// The side outputs as the oscillator-edge pass calls them (and the main-clock edge's list, before the
// main clock's writer, as a first pass). An evaluation of that pass starts from a settled store, where
// the key holds the second word's inputs as they stand, and none of its passes moves them (a pass that
// moves a signal it compares falls back): the first word alone tells a change. In the evaluation's
// first pass that word stands too: no entry before this one in the list writes what it reads
// (OSC_EDGE_FIRST_FORMS; oscillator 2's gated clock comes from its net, which is outside the
// oscillator's), so it reads what the settled store held, on which its key was taken.
void Vsim_top::clkgate_side_outputs_on_osc_edge(bool first) {
  if ((first || VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kFirstFormsInEveryPass)) &&
      m_activity.on)
    return;
  uint64_t edge = clkgate_side_edge_inputs();
  if (VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kSideEdgeWithoutClocks))
    edge = (edge & ~kSideClockBits) | (clkgate_side_key[0] & kSideClockBits);
  if (m_activity.on && edge == clkgate_side_key[0]) return;
  clkgate_side_outputs();
}

// Side outputs of the gating block: bundle bits of the clock sources, the debug break pulses of
// 0x0F02, the clock divider register's decode, status words of the clock controller, and the
// request bits this block owns.
void Vsim_top::clkgate_side_outputs() {
  if (m_activity.on && clkgate_side_edge_inputs() == clkgate_side_key[0] &&
      clkgate_side_slow_inputs() == clkgate_side_key[1])
    return;
  const uint8_t rst7 = bit(rst_status, 7);
  const PeriphSlot cfg = periph_slot(bus_periph_word, blk::sys_cfg);
  const bool brk = cfg.write() && (cfg.addr() & 0x7Fu) == kBreakRegOffset;
  ocd_ext_break_b1_wr = brk && bit(cfg.data(), 1);
  ocd_ext_break_b2_wr = brk && bit(cfg.data(), 2);

  const uint16_t keep = static_cast<uint16_t>(~(1u << kVecBodSample | 1u << kVecSlow |
                                                1u << kVecOsc1 | 1u << kVecRtc | 1u << kVecOsc2));
  clkctrl_clk_vec = static_cast<uint16_t>(
      (clkctrl_clk_vec & keep) | (clk_bod_sample & 1u) << kVecBodSample |
      (clk_slow_src & 1u) << kVecSlow | (clk_osc1_src & 1u) << kVecOsc1 |
      (clk_rtc_src & 1u) << kVecRtc | (clk_clkctrl[net::clk_osc_c] & 1u) << kVecOsc2);

  const uint8_t sel = clkctrl_osc_cal & 0xFu;
  reg006e_sel = (sel >= kDividerSelFirst && sel <= kDividerSelLast)
                    ? static_cast<uint8_t>(1u << (sel - kDividerSelFirst)) : 0;
  reg006e_x2 = static_cast<uint16_t>((clkctrl_osc_cal & 0x7Fu) << 1);
  chip::set_field(bus_resp_sysmgmt, 9 * (blk::reg006e - blk::reset_ctrl), 9, reg006e_x2);

  halt_or_dbg = (ocd_cpu_halted | ocd_enabled | bit(rst_status, 5) | rst7) & 1u;
  const PeriphSlot nvm_seq = periph_slot(bus_periph_word, blk::nvm_seq);
  blk41_wr_qual = nvm_seq.write() && nvm_seq.q6();
  blk41_req = rst7 | blk41_wr_qual;
  clkctrl_osc7c_both = clkctrl_osc7c_b0 & clkctrl_osc7c_b1 & (bit(sleepctrl_out_a, 2) ^ 1u) & 1u;
  sys_cfg_clk_off = (sys_reset_hold | clk_sys_cfg[net::rst_req_a]) ^ 1u;
  sleepctrl_wake_latch();

  // Status synchronisers of oscillator 3 into the clock status words.
  clkctrl_sync_word = static_cast<uint8_t>((clkctrl_sync_word & ~(1u << 3)) | (clkctrl_osc_e_q1 & 1u) << 3);
  clkctrl_sync_word_b = static_cast<uint8_t>((clkctrl_sync_word & 0x15u) | (clkctrl_sync_word_b & 2u) |
                                             (clkctrl_osc_e_q0 & 1u) << 3);
  clkctrl_status = static_cast<uint8_t>((clkctrl_status & 0x0Fu) | bit(clkctrl_sync_word, 0) << 4 |
                                        bit(clkctrl_sync_word, 2) << 5 | (clkctrl_osc_e_q1 & 1u) << 6 |
                                        bit(clkctrl_sync_word, 4) << 7);

  // Brown-out request bit of the reset sources: the host's type-2 request unless disabled.
  reset_ctrl_src_req = static_cast<uint8_t>((reset_ctrl_src_req & ~2u) |
                                            (bit(sim_reset_req, 1) & (bod_reg4_b0 ^ 1u)) << 1);

  // Module clock requests owned here.
  const uint8_t nvm_busy = (nvmctrl_reg_e_b7 | nvmctrl_busy_sync | nvmctrl_busy_b) & 1u;
  uint32_t req = clk_req_vec & ~kOwnClkReqBits;
  req |= static_cast<uint32_t>(dbg_port_req & 1u) << 1;
  req |= static_cast<uint32_t>(usart[0].clk_req & 1u) << 8 | static_cast<uint32_t>(usart[1].clk_req & 1u) << 9 |
         static_cast<uint32_t>(usart[2].clk_req & 1u) << 10 | static_cast<uint32_t>(usart[3].clk_req & 1u) << 11;
  req |= static_cast<uint32_t>(nvm_busy) << 15 | static_cast<uint32_t>((nvmctrl_state != kNvmIdleState) | nvm_busy) << 12;
  clk_req_vec = req;

  // The main-clock sources in use ask for their oscillators.
  uint32_t osc = clkctrl_req_vec & ~kOwnOscReqBits;
  osc |= static_cast<uint32_t>(bit(clkctrl_nib, 0)) | static_cast<uint32_t>(bit(clkctrl_nib, 1)) << 6 |
         static_cast<uint32_t>(bit(clkctrl_nib, 2)) << 13 | static_cast<uint32_t>(bit(clkctrl_nib, 3)) << 16;
  clkctrl_req_vec = osc;

  clkgate_side_key[0] = clkgate_side_edge_inputs();
  clkgate_side_key[1] = clkgate_side_slow_inputs();
}

}  // namespace kelto_a
