// Power sequencer and sleep controller: the qualified reset sources with reset flags 1 and 2, the
// 31-state sequencer that steps the chip through its start-up, runs it, puts it to sleep and wakes
// it, and the registers that turn its next state into clock stops and run requests.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }
inline bool in(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

// Sequencer states.
constexpr uint8_t kStateRun = 15;
constexpr uint8_t kStateWait = 14;  // last start-up step: waits for test and programming modes to end
constexpr uint8_t kStateWakeFirst = 22;

}  // namespace

// Reset sources, reset flags 1 and 2 and the sequencer's next state (behind its mark:
// power_sequencer_marked).
void Vsim_top::power_sequencer() {
  const uint8_t lock_mode_free = static_cast<uint8_t>((lock_prog_bits & 3u) == 0);
  // High-fuse bits 7 (reset disable) and 6 (monitor enable) take the reset pin over; in a build with
  // the JTAG port those bits are the JTAG and on-chip-debug enables and the pin stays the reset input.
  if constexpr (kConfig.has_jtag)
    ext_reset_disable = 0;
  else
    ext_reset_disable = static_cast<uint8_t>(bit(fuse_high_latch, 7) |
                                             (bit(fuse_high_latch, 6) & ~moncom_active & lock_mode_free & 1u));
  ext_reset_req = static_cast<uint8_t>(bit(rst_req, 1) & ~ext_reset_disable & 1u);
  bod_reset_req = static_cast<uint8_t>(bit(rst_req, 2) & ~nvm_reset_req & boden_fuse & 1u);
  if (ext_reset_req)
    reset_flag_b1 = 1;
  else if (reset_flag_clr1)
    reset_flag_b1 = 0;
  if (bod_reset_req)
    reset_flag_b2 = 1;
  else if (reset_flag_clr2)
    reset_flag_b2 = 0;
  reset_flag_vec = static_cast<uint8_t>(reset_flag_b4 << 4 | reset_flag_b3 << 3 | reset_flag_b2 << 2 |
                                        reset_flag_b1 << 1 | reset_flag_b0);

  tc_par_prog = static_cast<uint8_t>(tc__DOT__parprogen_unqual & test_en_pin);
  tc_test_on = static_cast<uint8_t>(
      (tc__DOT__testmode3_unqual | tc__DOT__testmode4_unqual | tc__DOT__testmode5_unqual) & test_en_latch);
  test_prog_active = static_cast<uint8_t>(tc_test_on | icrcgen_request | tc_par_prog | spi[0].pgm_enabled);
  nvm_reset_ext = static_cast<uint8_t>(nvm_pend_a | nvm_pend_b | (nvm_busy & nvm_pend_c) | (nvm_pend_d & nvm_pend_e));

  const bool prog = tc_par_prog || spi[0].pgm_enabled;
  const bool bod = bod_reset_req && !(tc__DOT__testmode5_unqual && test_en_latch);
  const bool held_sources = moncom_reset_req || ext_reset_req || (nvm_reset_ext && sys_reset) || bod;
  reset_req_any = static_cast<uint8_t>(nvm_reset || wdt_reset_req || (held_sources && !prog) ||
                                       (test_prog_seen && !test_prog_active));

  // Next state, step output and reset hold.
  const uint8_t s = nvm_state_copy;
  uint8_t next = s, step = 0, hold = 0;
  if (s <= 10 || in(s, 26, 29)) {
    next = static_cast<uint8_t>(s + 1);
    step = s;
    hold = 1;
  } else if (s == 11) {
    // Steps 26 to 30 load kelto_b3's registers at 0xF0..0xF8, only on a device with the second
    // select; the others go on with step 12.
    const bool loads = !kConfig.has_dev_sel_b || dev_sel_b;
    next = loads ? 26 : 12, step = 11, hold = 1;
  } else if (s == 30) {
    next = 12, step = 30, hold = 1;
  } else if (s == 12 || s == 13) {
    next = static_cast<uint8_t>(s + 1), step = s, hold = 1;
  } else if (s == kStateWait) {
    next = test_prog_active ? kStateWait : kStateRun;
    step = kStateWait;
    hold = test_prog_active;
  } else if (s == kStateRun) {
    const uint8_t req[6] = {sleep_req16, sleep_req17, sleep_req18, sleep_req19, sleep_req20, sleep_req21};
    for (uint8_t k = 0; k < 6; ++k) {
      if (req[k]) {
        next = static_cast<uint8_t>(16 + k);
        break;
      }
    }
  } else if (in(s, 16, 21)) {
    next = nvm_window ? kStateWakeFirst : s;
  } else if (in(s, 22, 24)) {
    next = static_cast<uint8_t>(s + 1);
  } else if (s == 25) {
    next = kStateRun;
  } else {
    next = 0;
  }
  power_state_next = next;
  power_state_step = step;
  reset_hold = hold;

  model_state1 = static_cast<uint8_t>(in(next, 16, 25));
  seq_sleep = static_cast<uint8_t>(in(next, 16, 21));
  seq_deep_sleep = static_cast<uint8_t>(in(next, 17, 21));
  seq_sleep_18_20 = static_cast<uint8_t>(next == 18 || next == 20);
  seq_tim2_run = static_cast<uint8_t>((next == 19 || next == 21) && tim2_sync_run);
  clk_presc_load = static_cast<uint8_t>(next == 3 && !clk_presc_loaded);
  seq_ptc_clk_req = static_cast<uint8_t>(
      ((next == 15 || next == 16 || next == 17 || next == 21) && !bit(power_reduce1, 4)) ||
      (next == 19 && bit(ptc_reg_e0, 1) && (!ptc_run_a || ptc_run_b)));

  if (nvm_dec20 || nvm_dec21 || test_prog_active ||
      (tc__DOT__coretest_unqual && test_en_latch && !lock_both0))
    reset_delay_sel = 0;
  else
    reset_delay_sel = static_cast<uint8_t>(startup_time_code | (ext_reset_disable << 4));
}

// The power sequencer behind its mark (schedule_members.inc, kPowerSequencerMarks): it reads registers
// that stand for thousands of cycles, whose steps advance the power inputs' mark when they store a
// different value, and values formed in every pass, which the call compares itself
// (powerSequencerInputs, as its last run read them). While both stand, a run would store what the
// last run stored (the reset flags hold or take what their inputs give): it is left out.
void Vsim_top::power_sequencer_marked() {
  markedCall<MarkedTaken::kAsLeft>(
      m_marked.power_sequencer, kPowerSequencerMarks, [&] { return powerSequencerInputs(); },
      [&] {
        power_sequencer();
        nvmInputsWritten(kNvmWriterPower);  // a resting NVM controller reads its step
      },
      [&] {
        advance(kMarkClockSelectInputs);  // the select nets read its state, requests and programming mode
        restNote(kRestNotedSleep);        // the serial ports' resync line follows its next state
        // The core's result stage and sequencing read its next state.
        if (outputsMoved(kKeptPowerState, power_state_next)) advance(kMarkCoreDecode);
        return true;
      });
}

// Main-clock registers of the sleep controller.
void Vsim_top::nvm_busy_hold() {
  if (nvm_reset) {
    nvm_hold = 0;
    nvm_cmd_reset_d = 0;
    return;
  }
  const uint8_t was_d = nvm_cmd_reset_d;
  nvm_cmd_reset_d = static_cast<uint8_t>(~reset_req_latch & 1u);
  if (start_tap_q || nvm_busy_dec)
    nvm_hold = 1;
  else if ((!was_d && reset_req_latch) || in(power_state_next, 18, 21))
    nvm_hold = 0;
}

void Vsim_top::nvm_idle_decode() {
  nvm_not_prog = static_cast<uint8_t>(!(in(power_state_next, 18, 21) || reset_req_latch));
}

void Vsim_top::nvm_pagewrite_decodes() {
  const bool d = nvm_dec_reset;
  const uint8_t m = power_state_next;
  nvm_pagewrite_b = static_cast<uint8_t>(!nvm_pw_block && !d && nvm_started && in(m, 18, 19));
  unsigned receiving = 0;
  for (unsigned k = 0; k < kConfig.usart_ports; ++k) receiving |= usart[k].irq_any;
  nvm_pagewrite_dec = static_cast<uint8_t>(!d && nvm_started && in(m, 18, 21) &&
                                           !(moncom_en || nvm_busy_dec || nvm_pw_inhibit || receiving));
}

// Prescaler-clock registers: the sequencer state and its decodes, the internal reset's first stage.
void Vsim_top::nvm_command_decode() {
  const bool r = reset_req_latch;
  const uint8_t m = power_state_next;
  // A light sleep also ends on any interrupt the core would take (a deep sleep only on the
  // requests that run without the I/O clock, through the wake-up request).
  sleep_idle_wake = static_cast<uint8_t>(!(m == kStateRun || sys_reset) && irq_global_en && irq_next_vector != 0);
  sys_reset_n = static_cast<uint8_t>(!(r || reset_hold));
  nvm_in_prog = static_cast<uint8_t>(in(m, 17, 21) && !r);
  if (r) {
    nvm_cmd_any = 0;
    nvm_cmd_onehot = 0;
    nvm_sticky_a = 0;
    nvm_state_copy = 0;
    tim2_async_force = 0;
    nvm_window = 0;
    nvm_dec16 = nvm_dec17 = nvm_dec18 = nvm_dec19 = nvm_dec20 = nvm_dec21 = 0;
    seq_pc_step = 0;
    seq_reached14 = 0;
    test_prog_seen = 0;
    return;
  }
  // The start-up control vector and its step-active flag; kelto_b3 without the second select sets
  // neither for steps 10 and 11.
  const bool second_select = !kConfig.has_dev_sel_b || dev_sel_b;
  const unsigned c = power_state_step;
  const bool c_step = !in(c, 10, 11) || second_select;
  nvm_cmd_onehot = !c_step ? 0u : c == 5 ? 1u : in(c, 6, 11) ? static_cast<uint16_t>(1u << (c - 5)) :
                   in(c, 26, 30) ? static_cast<uint16_t>(1u << (c - 19)) : 0u;
  nvm_cmd_any = static_cast<uint8_t>(c_step && (in(c, 5, 11) || in(c, 26, 29)));
  if (nvm_sticky_set) nvm_sticky_a = 1;
  // Start-up steps with a test or programming mode active mark it as seen.
  if (test_prog_active && reset_hold) test_prog_seen = 1;
  nvm_state_copy = m;
  if (m == 19 || m == 21)
    tim2_async_force = tim2_async_force_src;
  else if (m == kStateRun)
    tim2_async_force = 0;
  const bool deep = nvm_dec18 || nvm_dec21 || nvm_dec19 || nvm_dec20;
  nvm_window = static_cast<uint8_t>(in(m, 16, 21) &&
                                    ((!nvm_started && (nvm_dec17 || nvm_dec16)) || (deep && start_tap_q)));
  nvm_dec16 = m == 16;
  nvm_dec17 = m == 17;
  nvm_dec18 = m == 18;
  nvm_dec19 = m == 19;
  nvm_dec20 = m == 20;
  nvm_dec21 = m == 21;
  // The state entered now is its own step number during the start-up steps; kelto_b3 without the
  // second select takes steps 10 and 11 without stepping.
  seq_pc_step = static_cast<uint8_t>(in(m, 5, 9) || (in(m, 10, 11) && second_select) || in(m, 26, 29));
  if (m == kStateWait) seq_reached14 = 1;
}

// Stop registers: CPU, ADC and timer-2 clock enables, the I/O idle decode and the busy history.
void Vsim_top::nvm_state_decodes() {
  const bool q = reset_req_latch || nvm_reset;
  const uint8_t m = power_state_next;
  nvm_q16 = static_cast<uint8_t>(!(in(m, 16, 21) || q));
  nvm_q18 = static_cast<uint8_t>(!(in(m, 18, 21) || q));
  nvm_q20 = static_cast<uint8_t>(!(m == 18 || m == 20 || q));
  nvm_idle_dec = static_cast<uint8_t>(!(in(m, 17, 21) || q));
  nvm_q21 = static_cast<uint8_t>(!q && (!in(m, 17, 21) || nvm_pw_inhibit));
  nvm_shift3 = nvm_reset ? 0 : static_cast<uint8_t>(((nvm_shift3 << 1) & 7u) | nvm_clk_req);
}

// Sleep entered: set in the run state and in reset, cleared by a wake-up.
void Vsim_top::nvm_started_flag() {
  if (wake_event)
    nvm_started = 0;
  else if (power_state_next == kStateRun || sys_reset)
    nvm_started = 1;
}

void Vsim_top::nvm_busy_decode() {
  nvm_busy_dec = static_cast<uint8_t>(nvm_shift3 != 0 || nvm_clk_req);
  nvm_busy_n = static_cast<uint8_t>(!(nvm_busy_dec || nvm_q16));
}

// Main-clock run request: drops only in a deep sleep that no serial port keeps awake.
void Vsim_top::nvm_pagewrite_gate() {
  nvm_wait_gate = static_cast<uint8_t>(!(nvm_pagewrite_dec && !usart_req_any));
}

}  // namespace kelto_b
