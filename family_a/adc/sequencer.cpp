// ADC conversion sequencer: the conversion-clock registers (prescaler, main state, handshakes,
// configuration latch), the step-clock registers (step state and counters), the prescaler tap, and
// the combinational terms of the three shared blocks: selects, start and activity, tick, next main
// state and step controls, counter reloads, window compare, completion, clock requests and the
// clock-enable latches.
#include "family_a/adc/registers.h"
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/dbus/slot_range.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"
#include "family_a/model/rest_gate.h"

namespace kelto_a {

using namespace adc_reg;

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Main states.
constexpr uint8_t kIdle = 0, kSample = 2, kConvert = 3, kReady = 4, kSampleFree = 6, kConvertFree = 7,
                  kInit = 8;
constexpr uint8_t kLastStep = 10;
// Reload values of the initialisation counter per initialisation-delay field.
constexpr uint8_t kInitReload[8] = {0, 13, 29, 61, 125, 253, 0, 0};
constexpr uint8_t kInitDelayFirst = 0x20;  // adc0_delay_ctrl at or above: an initialisation delay
// Event-user line of the start event, and the bit of clk_req_vec the ADC asks the main clock with.
constexpr unsigned kStartEventUser = 8;
constexpr unsigned kClkReqBit = 3;
// Bits of adc0_idle_mark: the start and activity terms stand; the step logic last ran with the ADC
// off and its clocks neither asked for nor latched.
constexpr uint8_t kIdleTerms = 1, kIdleSteps = 2;

}  // namespace

// Conversion-clock registers.
void Vsim_top::adc_conversion_regs() {
  adc0_idle_mark = 0;  // the activity flops move: the start/activity terms run again
  if (!rst_n_periph) {
    adc0_presc_cnt = 0;
    adc0_tick_src_q = adc0_duty_adj = 0;
    adc0_main_state = adc0_busy = adc0_sample_ready = adc0_cfg_written = 0;
    adc0_accum_latched = adc0_sample_len_latched = adc0_ref_latched = 0;
    adc0_win_lo = adc0_win_hi = 0;
    adc0_start_req_q = 0;
    adc0_idle = 1;
    adc0_en_q1 = adc0_en_q2 = adc0_ev_q1 = adc0_ev_q2 = adc0_clk_hold = 0;
    adc0_active_q = adc0_off_pulse_q = 0;
    adc0_sar = kConfig.sar_adc ? 0x200 : 0;
    adc0_sar_accum = 0;
    adc0_held_uv = 0;
    return;
  }
  const uint8_t act = adc0_active, sp = adc0_start_pulse, tick = adc0_tick;
  const uint8_t p = adc0_clk_ref_ctrl & 7u;
  const uint8_t state = adc0_main_state;

  // The selected input is sampled as a sample's sampling state ends, and held for its trials.
  if (act && tick && (state == kSample || state == kSampleFree) &&
      (adc0_main_next == kConvert || adc0_main_next == kConvertFree))
    adc0_held_uv = adc_input_uv(adc0_input_sel & kInputSelMask);
  if constexpr (kConfig.sar_adc) {
    if (!act)
      adc0_sar = 0x200;
    else if (adc0_sar_step)
      adc0_sar = adc0_sar_next;
  }
  if (adc0_done || !act)
    adc0_sar_accum = 0;
  else if (tick && adc0_fsm_state == kLastStep)
    adc0_sar_accum = adc0_sar_sum;

  adc0_presc_cnt = (act && !sp) ? static_cast<uint16_t>((adc0_presc_cnt + 1u) & 0x1FFu) : 0;
  adc0_duty_adj = act && bit(adc0_calib, 0) && p != 0;
  adc0_tick_src_q = act & adc0_tick_src & (sp ^ 1u);
  if (!act)
    adc0_main_state = 0;
  else if (tick)
    adc0_main_state = adc0_main_next;
  if (adc0_busy_set)
    adc0_busy = 1;
  else if (tick)
    adc0_busy = 0;
  if (adc0_fsm_state == kLastStep || !act)
    adc0_sample_ready = 0;
  else if ((state == kSample || state == kSampleFree) && adc0_delay_cnt == 0 && tick)
    adc0_sample_ready = 1;

  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  if (s.write())
    adc0_cfg_written = 1;
  else if (adc0_cfg_latch)
    adc0_cfg_written = 0;
  if (adc0_cfg_latch) {
    adc0_accum_latched = adc0_accum_ctrl & kAccumMask;
    adc0_win_lo = static_cast<uint16_t>(adc0_win_lo_hi << 8 | adc0_win_lo_lo);
    adc0_win_hi = static_cast<uint16_t>(adc0_win_hi_hi << 8 | adc0_win_hi_lo);
    adc0_sample_len_latched = adc0_sample_len & kSampleLenMask;
    adc0_ref_latched = (adc0_clk_ref_ctrl >> 4) & 3u;
  }

  const uint8_t start_req = adc0_start_req;
  if (adc0_start_req_q && !start_req)
    adc0_idle = 1;
  else if (sp)
    adc0_idle = 0;
  adc0_start_req_q = start_req;
  adc0_clk_hold = bit(adc0_ctrl, 0) | adc0_reg_clk_req | adc0_en_q2;
  adc0_en_q2 = adc0_en_q1;
  adc0_en_q1 = bit(adc0_ctrl, 0);
  adc0_ev_q2 = adc0_ev_q1;
  adc0_ev_q1 = adc0_ev_pending;
  adc0_active_q = act;
  adc0_off_pulse_q = adc0_off_pulse;
}

// Step-clock registers: one edge per tick while the ADC is active.
void Vsim_top::adc_step_regs() {
  if (!rst_n_periph) {
    adc0_fsm_state = adc0_delay_cnt = adc0_sample_cnt = adc0_init_cnt = adc0_accum_cnt = 0;
    adc0_delay_zero = adc0_sample_zero = 1;
    return;
  }
  const uint8_t rl_val = i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val;
  const uint8_t sample_reload = static_cast<uint8_t>(adc0_sample_len_eff + 1u);
  if (!adc0_active) {
    adc0_fsm_state = 0;
    adc0_delay_cnt = adc0_delay_ctrl & 0xFu;
    adc0_sample_cnt = sample_reload;
    adc0_init_cnt = adc0_init_reload;
    adc0_accum_cnt = rl_val;
  } else if (adc0_core_tick) {
    const uint8_t step = adc0_fsm_state;
    if (adc0_step_restart)
      adc0_fsm_state = 0;
    else if (adc0_step_advance)
      adc0_fsm_state = i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt;
    if (!adc0_state_sample)
      adc0_init_cnt = adc0_init_reload;
    else if (adc0_accu_req)
      adc0_init_cnt = static_cast<uint8_t>(adc0_init_cnt - 1u);
    if (!adc0_sampling) {
      adc0_delay_cnt = adc0_delay_ctrl & 0xFu;
      adc0_sample_cnt = sample_reload;
    } else {
      const uint8_t old_delay = adc0_delay_cnt;
      if (!adc0_delay_zero) adc0_delay_cnt = (old_delay - 1u) & 0xFu;
      adc0_sample_cnt = (old_delay != 0 || adc0_sample_zero) ? sample_reload
                                                             : static_cast<uint8_t>(adc0_sample_cnt - 1u);
    }
    if (adc0_done || adc0_state_idle)
      adc0_accum_cnt = rl_val;
    else if (step == kLastStep)
      adc0_accum_cnt = (adc0_accum_cnt - 1u) & 0x3Fu;
  }
  adc0_delay_zero = adc0_delay_cnt == 0;
  adc0_sample_zero = adc0_sample_cnt == 0;
  i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt =
      __Vtable19_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__i_adc_core_fsm__DOT__state_nxt
          [adc0_fsm_state & 0xFu];
}

// After an edge of the conversion or register clock: the prescaler tap, and the result word where a
// conversion value exists (a debug write of it holds until then).
void Vsim_top::adc_multiclk() {
  adc0_presc_tap = bit(adc0_presc_cnt, adc0_clk_ref_ctrl & 7u);
  adc_sar_nets();
  if (kConfig.sar_adc || bit(analog_in_set, adc0_input_sel & kInputSelMask)) adc0_result = adc0_sar_sum;
}

void Vsim_top::_sequent__TOP__55(Syms*) { adc_conversion_regs(); }
void Vsim_top::_sequent__TOP__81(Syms*) { adc_step_regs(); }
void Vsim_top::_multiclk__TOP__272(Syms*) { adc_multiclk(); }

// Selects of the early group, the debug block, the start-event clear.
void Vsim_top::adc_combo_150() {
  adc_selects(kSelectsEarly);
  adc0_dbg_block = ocd_cpu_halted & adc0_idle & (bit(adc0_run_in_debug, 0) ^ 1u) & 1u;
  if (!clock_nets_driven) clk_adc[net::adc0_ev_rst] = (rst_n_periph ^ 1u) & (sys_reset_hold ^ 1u) & 1u;
}

// Selects of the late group, start request and pulse, result read, standby run, event request,
// activity, switch-off handshake, the event synchroniser's clears.
void Vsim_top::adc_combo_268() {
  adc_selects(kSelectsLate);
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  adc0_res_read = bit(adc0_reg_sel, kResultLo) && s.re() && s.code() != kDirectKind;
  const uint8_t ctrl = adc0_ctrl, sleep = sleepctrl_out_b;
  if (!(ctrl & 1u)) {
    // Disabled (the idle case): no start, no event request, not active; what the switch-off
    // handshake still holds, and the event synchroniser's clears, as below for a 0 enable bit. With
    // no address and no reset hold these follow the ADC's flops alone (the idle marker).
    adc0_idle_mark = static_cast<uint8_t>((adc0_idle_mark & ~kIdleTerms) |
                                          (!slot_addressed(s, blk::adc) && !(sys_reset_hold & 1u) ? kIdleTerms : 0u));
    adc0_start_req = adc0_start_pulse = adc0_stdby_run = adc0_ev_req = adc0_active = 0;
    adc0_off_pulse = adc0_active_q & 1u;
    adc0_off_hold = adc0_off_pulse | adc0_off_pulse_q;
    if (!clock_nets_driven) {
      const uint8_t run = (sys_reset_hold ^ 1u) & 1u;
      clk_adc[net::adc0_ev_sync_rst1] = 0;
      clk_adc[net::adc0_ev_sync_rst2] = run & adc0_hs_sync2;
    }
    return;
  }
  adc0_idle_mark &= static_cast<uint8_t>(~kIdleTerms);
  const uint8_t twi0_sleep = adc_twi0_sleep();
  adc0_start_req = bit(ctrl, 0) & adc0_command & (adc0_dbg_block ^ 1u) & 1u;
  adc0_start_pulse = bit(ctrl, 0) & adc0_start_req & (adc0_start_req_q ^ 1u);
  adc0_stdby_run = bit(ctrl, 7) & bit(sleep, 1) & adc0_start_req;
  const uint8_t line = event_sys_user[kStartEventUser].evt & 1u;
  const uint8_t halted_block = ocd_cpu_halted & (bit(adc0_run_in_debug, 0) ^ 1u) & 1u;
  adc0_ev_req = bit(ctrl, 0) & bit(adc0_ev_ctrl, 0) & line & (halted_block ^ 1u) & (bit(sleep, 2) ^ 1u) &
                ((bit(sleep, 1) ^ 1u) | bit(ctrl, 7));
  adc0_active = bit(ctrl, 0) & ((adc0_irq_lines != 0) | ((twi0_sleep & (adc0_stdby_run ^ 1u)) ^ 1u));
  adc0_off_pulse = adc0_active_q & (adc0_active ^ 1u);
  adc0_off_hold = adc0_off_pulse | adc0_off_pulse_q;
  if (!clock_nets_driven) {
    const uint8_t run = (sys_reset_hold ^ 1u) & 1u;
    clk_adc[net::adc0_ev_sync_rst1] = run & adc0_ev_req;
    clk_adc[net::adc0_ev_sync_rst2] = run & (adc0_ev_req ^ adc0_hs_sync2);
  }
}

void Vsim_top::adc_combo_268_if_due() {
  if (m_activity.on && (adc0_idle_mark & kIdleTerms) && !(sys_reset_hold & 1u) &&
      !slot_addressed(periph_slot(bus_periph_word, blk::adc), blk::adc))
    return;
  adc_combo_268();
}

// Tick, next main state and step controls, counter reloads, window compare, completion, clock
// requests, the clock-enable latches and the event synchroniser's clear.
void Vsim_top::adc_combo_319() {
  const uint8_t ctrl = adc0_ctrl, p = adc0_clk_ref_ctrl & 7u;
  const uint8_t hold = sys_reset_hold & 1u;
  const uint8_t active = adc0_active, start_req = adc0_start_req, sp = adc0_start_pulse;

  const uint8_t duty_bit = hold ? bit(adc0_presc_cnt, 0) : bit(adc0_presc_cnt, p ? p - 1u : 0u);
  adc0_tick_src = adc0_duty_adj ? (adc0_presc_tap & duty_bit) : adc0_presc_tap;
  adc0_tick = adc0_tick_src & (adc0_tick_src_q ^ 1u) & (sp ^ 1u);
  adc0_tick_fall = (adc0_tick_src ^ 1u) & adc0_tick_src_q & (sp ^ 1u);
  const uint8_t tick = adc0_tick;

  const bool last_step = adc0_fsm_state == kLastStep;
  adc0_done = tick && adc0_accum_cnt == 0 && last_step;
  const uint8_t done = adc0_done;
  adc0_init_arm = (done | adc0_state_idle) & adc0_ref_pending & 1u;
  adc0_sample_len_eff = done ? (adc0_sample_len & kSampleLenMask) : adc0_sample_len_latched;
  i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val =
      __Vtable18_sim_top__DOT__ISYNT__DOT__i_adc__DOT__u_adc__DOT__i_adc_core_fsm_main__DOT__accu_cnt_rl_val
          [done ? (adc0_accum_ctrl & 7u) : (adc0_accum_latched & 7u)];
  adc0_init_reload = adc0_init_arm ? kInitReload[adc0_delay_ctrl >> 5] : 0;
  adc0_sample_done = adc0_sample_ready && (adc0_sample_len_eff == 0 || adc0_sample_cnt == 0);

  // Main state machine: next state, step controls, launch, and whether the sequence rests (A).
  const bool init_field = adc0_delay_ctrl >= kInitDelayFirst;
  const uint8_t free_run = bit(ctrl, 1);
  const uint8_t run_target = free_run ? kSampleFree : kSample;
  const uint8_t first = (init_field || !active) ? kInit : run_target;
  const uint8_t again = (init_field && adc0_init_arm) ? kInit : run_target;
  uint8_t next = 0, launch = 0, sampling = 0, advance = 0, restart = 0;
  bool rest = false;
  switch (adc0_main_state) {
    case kIdle:
      next = start_req ? first : kIdle;
      launch = start_req & tick;
      rest = !start_req;
      break;
    case 1: next = 1; break;
    case kSample:
      next = adc0_sample_done ? kConvert : kSample;
      sampling = 1;
      break;
    case kConvert:
      next = last_step ? (done ? kReady : kSample) : kConvert;
      advance = 1, restart = last_step;
      rest = next == kIdle || next == kReady;
      break;
    case kReady:
      next = start_req ? (active ? again : kIdle) : kReady;
      launch = start_req & tick;
      rest = next == kIdle || next == kReady;
      break;
    case 5: next = 5; break;
    case kSampleFree:
      next = adc0_sample_done ? kConvertFree : kSampleFree;
      sampling = 1;
      break;
    case kConvertFree:
      next = (last_step && done) ? (active ? again : kIdle) : last_step ? kSampleFree : kConvertFree;
      advance = 1, restart = last_step;
      launch = tick & last_step & done & free_run;
      rest = next == kIdle;
      break;
    case kInit:
      next = adc0_init_cnt != 0 ? kInit : run_target;
      launch = tick;
      break;
    default: rest = true; break;
  }
  adc0_main_next = next;
  adc0_launch = launch;
  adc0_sampling = sampling;
  adc0_step_advance = advance;
  adc0_step_restart = restart;
  const uint8_t rest_idle = rest & adc0_state_idle;
  adc0_busy_set = rest_idle ^ 1u;
  adc0_step_gate = start_req | adc0_busy | adc0_busy_set;
  adc0_core_tick = adc0_step_gate & tick;
  adc0_cfg_latch = done | (rest_idle & adc0_cfg_written);
  adc0_idle_or_done = done | rest_idle;
  adc0_delay_step = (adc0_main_state == kSample || adc0_main_state == kSampleFree) & adc0_tick_fall &
                    adc0_sample_done;

  // Window compare during a completion.
  adc0_below = done && adc0_result < adc0_win_lo;
  adc0_above = done && adc0_win_hi < adc0_result;
  i_adc__DOT__wcomp = __Vtable17_sim_top__DOT__ISYNT__DOT__i_adc__DOT__wcomp
      [(adc0_window_mode & 7u) | adc0_below << 3 | adc0_above << 4];
  adc0_resrdy_ev = done & bit(ctrl, 0);

  // Clock requests and the enable latches (open while their source clock is low).
  const PeriphSlot s = periph_slot(bus_periph_word, blk::adc);
  adc0_reg_clk_req = (adc0_ev_pending & (adc0_ev_q1 ^ 1u)) | (adc0_ev_q1 & (adc0_ev_q2 ^ 1u)) |
                     (rst_n_periph ^ 1u) | s.write() |
                     ((bit(adc0_reg_sel, kResultLo) | adc_reg611_sel) & s.re()) | done |
                     (adc0_en_q1 & (bit(ctrl, 0) ^ 1u)) | (adc0_delay_step & bit(adc0_delay_ctrl, 4));
  adc0_reg_clk_req &= 1u;
  const uint8_t twi0_sleep = adc_twi0_sleep();
  adc0_conv_clk_req = (adc0_ev_pending | clk_adc[net::adc0_ev_rst] | adc0_hs_pulse | adc0_stdby_run |
                       adc0_off_hold |
                       ((adc0_en_q1 | adc0_off_hold | adc0_clk_hold | bit(ctrl, 0) | adc0_reg_clk_req) &
                        (twi0_sleep ^ 1u))) & 1u;
  const bool main_low = !(clk_main & 1u);
  level_latch(adc0_reg_clk_en, main_low, hold | adc0_reg_clk_req);
  level_latch(adc0_conv_clk_en, main_low, hold | adc0_conv_clk_req);
  level_latch(adc0_fsm_clk_en, !(clk_adc[net::clk_adc_conv] & 1u), (active ^ 1u) | hold | adc0_core_tick);

  if (!clock_nets_driven) clk_adc[net::adc0_sync_rst] = (rst_n_periph ^ 1u) & (hold ^ 1u) & 1u;
  const uint32_t want = (adc0_conv_clk_req | (adc0_rst_a_sync2 ^ 1u)) & 1u;
  clk_req_vec = (clk_req_vec & ~(1u << kClkReqBit)) | want << kClkReqBit;

  adc_sar_nets();

  // The idle marker's step bit: the ADC off and not addressed, no reset hold or peripheral reset,
  // no clock asked for or latched and none of the terms that ask for one while the two-wire
  // interface sleeps, and a conversion value that follows the ADC's own fields and the host's
  // voltages alone (no voltage on the selected input; or a SAR between series; or kelto_a2 on
  // another reference than the internal one, whose level another block sets). Then this function's
  // outputs follow the ADC's registers, flops and nets alone, whatever the main clock does.
  const bool has_input = bit(analog_in_set, adc0_input_sel & kInputSelMask);
  const bool value_stands = !has_input || (kConfig.sar_adc ? (adc0_fsm_state & 0xFu) == 0
                                                           : ((adc0_clk_ref_ctrl >> 4) & 3u) != 0);
  const bool idle = !(ctrl & 1u) && !hold && (rst_n_periph & 1u) && !slot_addressed(s, blk::adc) && !active &&
                    !((adc0_reg_clk_req | adc0_conv_clk_req | adc0_reg_clk_en | adc0_conv_clk_en | adc0_en_q1 |
                       adc0_off_hold | adc0_clk_hold) & 1u) &&
                    !clock_nets_driven && value_stands;
  adc0_idle_mark = static_cast<uint8_t>((adc0_idle_mark & ~kIdleSteps) | (idle ? kIdleSteps : 0u));
}

// At rest (rest_gate.cpp): both idle markers set; the selects 0 (no access); the main-clock flops at
// the values their next edge stores again (the reset and handshake synchronisers, their pulse, the
// reference-pending flag of an inactive ADC); the start-event clear and the synchronisers' clear
// low. Only the ADC's own blocks and functions move these.
bool Vsim_top::adc_at_rest() const {
  if ((adc0_idle_mark & (kIdleTerms | kIdleSteps)) != (kIdleTerms | kIdleSteps) || adc0_reg_sel != 0 ||
      adc_reg611_sel || (clk_adc[net::adc0_ev_rst] | clk_adc[net::adc0_sync_rst] | adc0_hs_pulse) != 0 ||
      !(adc0_ref_pending & 1u))
    return false;
  const uint8_t a = clk_adc[net::adc0_ev_sync_rst2] ? 0 : 1, b = clk_adc[net::adc0_ev_sync_rst1] ? 0 : 1;
  const uint8_t h = adc0_rst_b_sync2 ^ 1u;
  return adc0_rst_a_sync1 == a && adc0_rst_a_sync2 == a && adc0_rst_b_sync1 == b && adc0_rst_b_sync2 == b &&
         adc0_hs_sync1 == h && adc0_hs_sync2 == h && adc0_hs_sync3 == h;
}

// What can wake the ADC from outside within a pass: an edge pending on its nets or on the
// peripheral reset, the peripheral reset itself (its clears follow it), an access of its block, a
// debug halt that moves its debug block term, and its clock-request bit other than its terms give.
bool Vsim_top::adc_rest_inputs_hold() const {
  constexpr unsigned kFirst = net_base::clk_adc, kEnd = net_base::clk_adc + net::clk_adc_fsm + 1;
  constexpr unsigned kRstN = net_base::rst_n_periph;
  const uint8_t *p = clk_net_prev, *q = clk_net_prev2;
  if ((rest_nets_diff<kFirst, kEnd>(p, q) | static_cast<uint64_t>(p[kRstN] ^ q[kRstN])) != 0 || !(rst_n_periph & 1u))
    return false;
  if (m_restWakeDrop != kRestDropAdcAddressed && slot_addressed(periph_slot(bus_periph_word, blk::adc), blk::adc))
    return false;
  const uint8_t dbg_block = ocd_cpu_halted & adc0_idle & (bit(adc0_run_in_debug, 0) ^ 1u) & 1u;
  return adc0_dbg_block == dbg_block && adc_rest_clk_req_holds();
}

bool Vsim_top::adc_rest_clk_req_holds() const {
  const uint32_t want = (adc0_conv_clk_req | (adc0_rst_a_sync2 ^ 1u)) & 1u;
  return ((clk_req_vec >> kClkReqBit) & 1u) == want;
}

// The pass's call of the step logic, skipped at a fixpoint (activity.md). The key holds the analog
// modules' nets (the ADC's own among them, which it reads and writes), the guard of the nets and
// what else it reads outside the ADC's part, the two-wire interface's sleep term among it; the main
// clock only while an enable latch it opens could move.
void Vsim_top::adc_combo_319_if_due() {
  run_unless_fixed(
      m_adcStep,
      [this] {
        AdcStepKey k{};
        k.slot = periph_slot(bus_periph_word, blk::adc).word;
        k.clk_req = clk_req_vec, k.in_set = analog_in_set, k.vdd = analog_vdd_uv, k.vref_ext = analog_vref_ext_uv;
        copy_analog_nets(k.nets);
        // The main clock reaches the step logic only through the two enable latches: while both are
        // shut and asked for nothing (fields of the part) and no reset hold, it changes nothing.
        const bool latches_shut =
            !((sys_reset_hold | adc0_reg_clk_req | adc0_conv_clk_req | adc0_reg_clk_en | adc0_conv_clk_en) & 1u);
        k.clk_main = latches_shut ? 0 : clk_main;
        k.hold = sys_reset_hold, k.rst_n = rst_n_periph, k.vref_level = vref_adc_level;
        k.driven = clock_nets_driven, k.twi_sleep = adc_twi0_sleep();
        return k;
      },
      [this] { adc_combo_319(); });
}

}  // namespace kelto_a
