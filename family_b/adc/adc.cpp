// ADC interface and analog comparator: the interface's registers and conversion sequencer on the ADC
// clock with their combinational tail, and the comparator's register on the I/O clock. The analog
// half is not modelled: the comparator decision of every step is the model input adc_cmp_in.
#include "family_b/model/Vsim_top.h"
#include "family_b/adc/adc_bus.h"
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {
namespace {

constexpr bool bit(unsigned v, unsigned n) { return ((v >> n) & 1u) != 0; }

// Control A (0x7A) as stored: enable, auto-trigger, interrupt flag, interrupt enable and the prescaler
// select at their data positions; the start request (data bit 6) is adc_start.
constexpr unsigned kEnable = 7, kStart = 6, kAutoTrigger = 5, kIntFlag = 4;
constexpr unsigned kCtrlAWritten = 0xAFu;  // enable, auto-trigger, interrupt enable, prescaler select
// Control B's trigger-restrict bit: kelto_b1 keeps the register in the core's layout (data bit 6).
constexpr unsigned kRestrictBit = kConfig.adc_ctrl_b_bits == 8 ? 6 : 3;
constexpr unsigned kTrialStart = 0x200;
constexpr unsigned kCountReload = 11;
constexpr uint8_t kAdcVector = irq_sources::vector_of(adcs::kSource);
constexpr uint8_t kCmpVector = irq_sources::vector_of(adcs::kCmpSource);
using adcs::kCtrlAAddr, adcs::kDataLowAddr, adcs::kDataHighAddr;

// The prescaler bit that clocks the converter's steps, for each prescaler select.
constexpr uint8_t kTapBit[8] = {0, 0, 1, 2, 3, 4, 5, 6};

}  // namespace

// The ADC's combinational tail, after its clock edge and the edges of its trigger sources: the
// auto-trigger source (the flag control B selects, while auto-triggering is on), free-running mode,
// the sequencer's outputs at its index, the result strobes, the result word the core reads at
// 0x78/0x79, the latched channel's decodes and the two sample controls.
void Vsim_top::adc_trigger_decode() {
  const unsigned a = adc_ctrl_a, source = adc_ctrl_b & 7u;
  const bool auto_trigger = bit(a, kAutoTrigger), enable = bit(a, kEnable);
  bool trigger = false;
  switch (auto_trigger ? source : 0u) {
    case 1: trigger = bit(analog_cmp_flag_ie, 1); break;
    case 2: trigger = bit(ext_irq_flags, 0); break;
    case 3: trigger = tim0_cmp_a_flag != 0; break;
    case 4: trigger = tim0_ovf_flag != 0; break;
    case 5: trigger = bit(tim16[kTimer1].cmp_flags, 1); break;
    case 6: trigger = tim16[kTimer1].ovf_flag != 0; break;
    case 7: trigger = tim16[kTimer1].capt_flag != 0; break;
    default: break;
  }
  adc_trig_src = trigger;
  adc_free_run = auto_trigger && source == 0;

  // The sequencer's index; its bit 7 is a flag this design holds at 0.
  const unsigned i = adc_state | adc_start_req << 3 | enable << 4 | adc_done << 5 | adc_free_run << 6;
  io__DOT__iadcif__DOT__adsc = __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__adsc[i];
  io__DOT__iadcif__DOT__fsm__DOT__next_state =
      __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__next_state[i];
  io__DOT__iadcif__DOT__fsm__DOT__start_conv =
      __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__start_conv[i];
  io__DOT__iadcif__DOT__fsm__DOT__en_write_res =
      __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__en_write_res[i];
  io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en =
      __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en[i];
  adc_res_write = io__DOT__iadcif__DOT__fsm__DOT__en_write_res && adc_step_rise;
  adc_sel_update = adc_res_write || io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en;
  adc_result_word = static_cast<uint16_t>(bit(adc_mux, 5) ? (adc_data_hi << 14 | adc_data_lo << 6)
                                                          : (adc_data_hi << 8 | adc_data_lo));

  const unsigned c = adc_chan_act;
  adc_chan_onehot = static_cast<uint8_t>(c < 8 ? 1u << c : 0u);
  adc_chan_odd_hi = c > 8 && (c & 1u);
  adc_chan_even_hi = c > 8 && !(c & 1u);
  if (!enable) {
    adc_ana_ctl_a = adc_ana_ctl_b = 1;
  } else if (adc_step_rise || adc_step_fall) {
    adc_ana_ctl_a = adc_step_cnt != kCountReload;
    adc_ana_ctl_b = !(adc_step_cnt < 10 && adc_ana_ctl_b_q);
  } else {
    adc_ana_ctl_a = adc_ana_ctl_a_q;
    adc_ana_ctl_b = adc_ana_ctl_b_q;
  }
}

// Rising ADC clock, every next value from the values before the edge. The write selects also fire in
// reset with data 0, so the bus registers reset to 0. Control A takes the enable, auto-trigger,
// interrupt enable and prescaler select; its data bit 4 clears the interrupt flag and its bit 6 sets
// the start request, as does the entry into sleep mode 0 or 1. The control B register takes the
// trigger-restrict bit (data bit 6) and the trigger source (bits 2..0); kelto_b1 keeps it in the
// core's bit layout with a bit 7 that resets to the inverse of nv_config's bit 6 and takes the core's
// writes only while that bit is 0. The multiplexer register takes the reference (bits 7..6), the
// adjustment (bit 5) and the input selection (bits 3..0, kelto_b1 bits 4..0); the
// digital-input-disable register the byte (on kelto_b3's devices without the second select its bits
// 5..0), the comparator's its bits 1..0. Then the conversion: the prescaler with its step strobes,
// the sequencer, the successive approximation over twelve steps, the result registers with their
// read lock, and the selection latch.
void Vsim_top::_sequent__TOP__73(Syms*) {
  const unsigned w = io_wr_data;
  const bool reset = sys_reset, strobe = watch_io_k1;
  const unsigned a = adc_ctrl_a;
  const bool enable = bit(a, kEnable), run = enable && !reset, enable_q = adc_en_q;
  const bool adsc = io__DOT__iadcif__DOT__adsc, start_conv = io__DOT__iadcif__DOT__fsm__DOT__start_conv;
  const bool step_rise = adc_step_rise, step_fall = adc_step_fall;
  const bool trigger_edge = adc_trig_src && !adc_trig_q;
  const bool start = adc_start, res_write = adc_res_write;
  const unsigned tap = adc_tap, count = adc_presc_cnt, mux = adc_mux, ctrl_b = adc_ctrl_b;
  const unsigned c = adc_step_cnt, conv_result = adc_sar_result;
  const bool decision = adc_cmp_in != 0;

  // Bus registers.
  bool flag = bit(a, kIntFlag);
  if (reset || (io_wsel_7a && bit(w, kIntFlag)) || (irq_ack && irq_ack_vector == kAdcVector))
    flag = false;  // a clear wins over a result written in the same edge
  else if (res_write)
    flag = true;
  adc_ctrl_a = static_cast<uint8_t>((io_wsel_7a ? w & kCtrlAWritten : a & kCtrlAWritten) | flag << kIntFlag);
  if (io_wsel_7b) {
    if constexpr (kConfig.adc_ctrl_b_bits == 8) {
      const bool restricted = ((fuse_opt_b >> kNvConfigRestrict) & 1u) != 0;
      const unsigned b7 = reset ? !restricted : restricted ? (adc_ctrl_b >> 7) & 1u : (w >> 7) & 1u;
      adc_ctrl_b = static_cast<decltype(adc_ctrl_b)>((w & 0x47u) | b7 << 7);
    } else {
      adc_ctrl_b = static_cast<decltype(adc_ctrl_b)>((w & 7u) | ((w >> 6) & 1u) << 3);
    }
  }
  if (io_wsel_7c) adc_mux = static_cast<uint8_t>(w & (0xE0u | ((1u << kConfig.adc_mux_sel_bits) - 1u)));
  if (io_wsel_7e) {
    const bool six_bits = kConfig.has_dev_sel_b && !dev_sel_b;
    adc_digin_off = static_cast<uint8_t>(six_bits ? w & 0x3Fu : w);
  }
  if (io_wsel_7f) analog_cmp_digin_off = static_cast<uint8_t>(w & 3u);

  // Start request: a written start stays until the sequencer takes it or the converter is disabled;
  // the sleep instruction in sleep mode 0 or 1 starts a conversion on its entry into the sleep. The
  // sleep requests stay up while the core sleeps (its clock holds the sleep instruction), so only
  // their rise starts one: a conversion that ends before the wake-up is not followed by another.
  const bool sleep_start = sleep_req16 || sleep_req17;
  if (strobe && ((io_addr == kCtrlAAddr && bit(w, kStart)) || reset))
    adc_start = bit(w, kStart);
  else if (!enable || adsc)
    adc_start = 0;
  else if (sleep_start && !adc_sleep_start_q)
    adc_start = 1;
  adc_sleep_start_q = sleep_start;

  // Auto-trigger: a rising edge of the source outside a conversion starts one and realigns the
  // prescaler.
  const bool pending = adc_trig_pend != 0;
  adc_trig_q = adc_trig_src;
  adc_trig_pend = (!enable || reset) ? 0 : trigger_edge ? 1 : adsc ? 0 : pending;
  adc_start_req = start || pending;

  // Prescaler and step strobes.
  if ((trigger_edge && !adsc) || (reset && strobe) || (enable_q && !enable))
    adc_presc_cnt = 0;
  else if (run)
    adc_presc_cnt = static_cast<uint8_t>((count + 1u) & 0x7Fu);
  adc_en_q = enable;
  const unsigned t = (count >> kTapBit[a & 7u]) & 1u;
  const unsigned tap_q = adc_tap_q;
  adc_tap = static_cast<uint8_t>(t);
  adc_tap_q = static_cast<uint8_t>(tap);
  adc_step_rise = t && !tap;
  adc_step_fall = tap && !t;
  if (!enable || (reset && strobe))
    adc_half_step = 0;
  else if (tap_q && !tap)
    adc_half_step = !adc_half_step;

  // Sequencer state.
  if (!run)
    adc_state = 0;
  else if (step_rise)
    adc_state = io__DOT__iadcif__DOT__fsm__DOT__next_state;

  // Step counter and successive approximation: two steps set the trial word and clear the result,
  // ten decide bits 9 down to 0.
  if (!enable) {
    if (reset || enable_q) {
      adc_sar_trial = kTrialStart;
      adc_sar_result = 0;
      adc_done = 0;
      adc_step_cnt = kCountReload;
    }
  } else {
    if (step_rise) {
      unsigned trial = adc_sar_trial, result = adc_sar_result;
      if (c == kCountReload) {
        trial = kTrialStart;
        if (start_conv) adc_step_cnt = 10;
      } else if (c == 10) {
        result = 0;
        trial |= 1u << 9;
        if (start_conv) adc_step_cnt = 9;
      } else if (c >= 1 && c <= 9) {
        result = (result & ~(1u << c)) | decision << c;
        trial = ((trial & ~(1u << c)) | decision << c) | 1u << (c - 1);
        if (start_conv) adc_step_cnt = static_cast<uint8_t>(c - 1);
      } else if (c == 0) {
        result = (result & ~1u) | decision;
        trial = (trial & ~1u) | decision;
        adc_step_cnt = kCountReload;
      }
      adc_sar_trial = static_cast<uint16_t>(trial);
      adc_sar_result = static_cast<uint16_t>(result);
    }
    if (step_rise || step_fall) adc_done = c == 0;
  }

  // Result registers: reading the low byte locks them until the high byte is read; a result that
  // ends while they are locked is dropped (its flag is still set).
  const bool locked = adc_read_lock != 0;
  if (reset)
    adc_read_lock = 0;
  else if (watch_io_k2 && io_addr == kDataLowAddr)
    adc_read_lock = 1;
  else if (watch_io_k2 && io_addr == kDataHighAddr)
    adc_read_lock = 0;
  if (reset && strobe) {
    adc_data_lo = static_cast<uint8_t>(w);
    adc_data_hi = static_cast<uint8_t>(w & 3u);
  } else if (res_write && !locked) {
    adc_data_lo = static_cast<uint8_t>(conv_result & 0xFFu);
    adc_data_hi = static_cast<uint8_t>(conv_result >> 8);
  }

  // Selection latch: it follows 0x7C while the sequencer is idle and at the result write, and holds
  // from the edge after a start until the result; with the restrict bit set and the converter not
  // running, channel bit 3 is cleared. Then the decodes for the analog half, one edge later.
  const unsigned ref_act = adc_ref_act;
  if (reset || (!start && adc_sel_update)) {
    adc_ref_act = static_cast<uint8_t>(mux >> 6);
    const bool restrict_low = bit(ctrl_b, kRestrictBit) && !run;
    adc_chan_act = static_cast<uint8_t>(mux & (restrict_low ? 7u : 15u));
  }
  adc_ref_b1 = bit(ref_act, 1);
  adc_ref_is1 = ref_act == 1;
  adc_chan_onehot_q = adc_chan_onehot;
  adc_chan_odd_hi_q = adc_chan_odd_hi;
  adc_chan_even_hi_q = adc_chan_even_hi;
  adc_ana_ctl_a_q = adc_ana_ctl_a;
  adc_ana_ctl_b_q = adc_ana_ctl_b;
  adc_ana_zero_a = adc_ana_zero_b = adc_ana_zero_c = 0;
}

// The ADC with its clock running (a unit at rest, schedule_rest.cpp): whether anything keeps it awake.
// With neither enable nor auto-trigger its step and tail read nothing of other modules but the bus,
// the acknowledge, the reset and the sleep start (its trigger source is then 0 whatever the timers,
// the comparator and the external interrupts do), and the fields the unit's test compares stand over
// two edges only where they are the step's own answer to themselves. What the next edge takes apart
// from that: an access of its registers (a read of the result word moves the read lock), an
// acknowledge of its vector, the reset, and a sleep start other than the one its step last took.
// The analog comparator's register rests with it (its step on the I/O clock is left out with the
// ADC's): it keeps the unit awake while its output path moves (an edge stored, or the input not yet
// through both stages), and an access of its register or an acknowledge of its vector wakes it.
bool Vsim_top::adcUnitAwake() const {
  if ((adc_ctrl_a & adcs::kOnBits) != 0 || (sys_reset & 1u) != 0) return true;
  if (!analogCmpAtRest()) return true;
  const unsigned a = io_addr & 0xFFu;
  if (((watch_io_k1 | watch_io_k2) & 1u) != 0 &&
      ((a >= adcs::kFirstRegister && a <= adcs::kLastRegister) || a == adcs::kCmpRegister))
    return true;
  if ((irq_ack & 1u) != 0 && (irq_ack_vector == kAdcVector || irq_ack_vector == kCmpVector)) return true;
  return (adcOutside() & 1u) != (adc_sleep_start_q & 1u);
}

// The comparator's output path at rest: no output edge stored, and the input through both stages.
// With no write, reset or acknowledge its edge then stores what every register holds.
bool Vsim_top::analogCmpAtRest() const {
  return ((analog_cmp_rise | analog_cmp_fall) & 1u) == 0 && analog_cmp_out == analog_cmp_sync &&
         analog_cmp_sync == analog_cmp_in;
}

// Rising I/O clock: the analog comparator's control register (0x50) and its output path. The flag
// (bit 1 of analog_cmp_flag_ie) is set by the output edge the old mode selects (0 either, 2 falling,
// 3 rising, 1 none), cleared by reset, a write with data bit 4 or the acknowledge of its vector;
// a clear wins over a set. The comparator's input is a model input nothing in the model or the host
// drives; a test that stores it between evaluations forgets the marks (forgetMarks), as for any field
// it stores, which wakes the resting ADC with the comparator.
void Vsim_top::analog_cmp_regs() {
  const unsigned w = io_wr_data;
  const bool write = io_wsel_50;
  // At rest (no write, reset or acknowledge; the input through both stages and no output edge)
  // the edge stores what every register holds.
  if (!write && !sys_reset && !(irq_ack && irq_ack_vector == kCmpVector) && analogCmpAtRest()) return;
  const unsigned old_mode = analog_cmp_mode;
  unsigned flag = (analog_cmp_flag_ie >> 1) & 1u;
  const bool clear = sys_reset || (write && ((w >> 4) & 1u)) || (irq_ack && irq_ack_vector == kCmpVector);
  const bool seen = old_mode == 0 ? (analog_cmp_rise | analog_cmp_fall) != 0
                    : old_mode == 2 ? analog_cmp_fall != 0
                    : old_mode == 3 ? analog_cmp_rise != 0
                                    : false;
  if (clear)
    flag = 0;
  else if (seen)
    flag = 1;
  unsigned enable = analog_cmp_flag_ie & 1u;
  if (write) {
    analog_cmp_b6 = static_cast<uint8_t>((w >> 6) & 1u);
    analog_cmp_b7 = static_cast<uint8_t>((w >> 7) & 1u);
    analog_cmp_capt_en = static_cast<uint8_t>((w >> 2) & 1u);
    analog_cmp_mode = static_cast<uint8_t>(w & 3u);
    enable = (w >> 3) & 1u;
  }
  analog_cmp_flag_ie = static_cast<uint8_t>(flag << 1 | enable);
  const uint8_t sync = analog_cmp_sync, out = analog_cmp_out;
  analog_cmp_rise = static_cast<uint8_t>(~out & sync & 1u);
  analog_cmp_fall = static_cast<uint8_t>(~sync & out & 1u);
  analog_cmp_out = sync;
  analog_cmp_sync = analog_cmp_in;
}

}  // namespace kelto_b
