// ADC interface: the trigger decode and the interface's registers on the ADC clock (so far the
// control B and digital-input-disable registers; the converter's sequencer and its other registers
// are not built yet).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::adc_trigger_decode() {}

// Rising ADC clock. The write selects also fire in reset with data 0. The control B register takes
// the trigger-restrict bit (data bit 6) and the trigger source (bits 2..0); kelto_b1 keeps it in the
// core's bit layout with a bit 7 that resets to the inverse of nv_config's bit 6 and takes the core's
// writes only while that bit is 0. The digital-input-disable register takes the byte; on kelto_b3's
// devices without the second select only its bits 5..0.
void Vsim_top::_sequent__TOP__73(Syms*) {
  const unsigned w = io_wr_data;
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

}  // namespace kelto_b
