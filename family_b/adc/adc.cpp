// ADC interface and analog comparator: the trigger decode, the interface's registers on the ADC clock
// (so far the control B, multiplexer and digital-input-disable registers; the converter's sequencer,
// control A and result registers are not built yet) and the comparator's register on the I/O clock.
#include "family_b/model/Vsim_top.h"
#include "family_b/interrupts/irq_sources.h"

namespace kelto_b {

void Vsim_top::adc_trigger_decode() {}

// Rising ADC clock. The write selects also fire in reset with data 0. The control B register takes
// the trigger-restrict bit (data bit 6) and the trigger source (bits 2..0); kelto_b1 keeps it in the
// core's bit layout with a bit 7 that resets to the inverse of nv_config's bit 6 and takes the core's
// writes only while that bit is 0. The digital-input-disable register takes the byte; on kelto_b3's
// devices without the second select only its bits 5..0. The multiplexer register takes the reference
// (bits 7..6), the adjustment (bit 5) and the input selection (bits 3..0, kelto_b1 bits 4..0); the
// comparator's digital-input-disable register its bits 1..0.
void Vsim_top::_sequent__TOP__73(Syms*) {
  const unsigned w = io_wr_data;
  if (io_wsel_7c) adc_mux = static_cast<uint8_t>(w & (0xE0u | ((1u << kConfig.adc_mux_sel_bits) - 1u)));
  if (io_wsel_7f) analog_cmp_digin_off = static_cast<uint8_t>(w & 3u);
  if (io_wsel_7e) {
    const bool six_bits = kConfig.has_dev_sel_b && !dev_sel_b;
    adc_digin_off = static_cast<uint8_t>(six_bits ? w & 0x3Fu : w);
  }
  if (!io_wsel_7b) return;
  if constexpr (kConfig.adc_ctrl_b_bits == 8) {
    const bool restricted = ((fuse_opt_b >> kNvConfigRestrict) & 1u) != 0;
    const unsigned b7 = sys_reset ? !restricted : restricted ? (adc_ctrl_b >> 7) & 1u : (w >> 7) & 1u;
    adc_ctrl_b = static_cast<decltype(adc_ctrl_b)>((w & 0x47u) | b7 << 7);
  } else {
    adc_ctrl_b = static_cast<decltype(adc_ctrl_b)>((w & 7u) | ((w >> 6) & 1u) << 3);
  }
}

// Rising I/O clock: the analog comparator's control register (0x50) and its output path. The flag
// (bit 1 of analog_cmp_flag_ie) is set by the output edge the old mode selects (0 either, 2 falling,
// 3 rising, 1 none), cleared by reset, a write with data bit 4 or the acknowledge of its vector;
// a clear wins over a set. The comparator's input is a model input nothing drives.
void Vsim_top::analog_cmp_regs() {
  const unsigned w = io_wr_data;
  const bool write = io_wsel_50;
  constexpr uint8_t kVector = irq_sources::vector_of(irq_sources::kAnalogCmp);
  // At rest (no write, reset or acknowledge; the input through both stages and no output edge)
  // the edge stores what every register holds.
  if (!write && !sys_reset && !(irq_ack && irq_ack_vector == kVector) && !analog_cmp_rise && !analog_cmp_fall &&
      analog_cmp_out == analog_cmp_sync && analog_cmp_sync == analog_cmp_in)
    return;
  const unsigned old_mode = analog_cmp_mode;
  unsigned flag = (analog_cmp_flag_ie >> 1) & 1u;
  const bool clear = sys_reset || (write && ((w >> 4) & 1u)) || (irq_ack && irq_ack_vector == kVector);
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
