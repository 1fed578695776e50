// Read words of the brown-out monitor's block (0x0080-0x008F) and of the reference selection
// (0x00A0-0x00A1), the copy of the system-management responses into the chip-wide response vector
// (functions of the peripheral bus word, formed right after the I/O bus decode), and the clear nets
// of the voltage-level monitor's crossing detectors.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
// A 9-bit read word: read data in bits 8:1; bit 0 (the wait request) keeps its value.
uint16_t read_word(uint16_t old, uint8_t data) {
  return static_cast<uint16_t>((old & 1u) | data << 1);
}

}  // namespace

void Vsim_top::bod_register_reads() {
  uint8_t d = 0;
  switch (periph_slot(bus_periph_word, blk::bod).addr() & 0xFu) {
    case 0x0: d = static_cast<uint8_t>(bod_sample_freq << 4 | bod_active_mode << 2 | bod_sleep_mode); break;
    case 0x1: d = bod_level; break;
    case 0x2: d = bod_reg2; break;
    case 0x3: d = static_cast<uint8_t>(bod_reg3_b1 << 1 | bod_reg3_b0); break;
    case 0x4:
      d = static_cast<uint8_t>(bod_reg4_b7 << 7 | bod_reg4_f54 << 4 | bod_reg4_b2 << 2 |
                               bod_reg4_b1 << 1 | bod_reg4_b0);
      break;
    case 0x8: d = bod_monitor_level; break;
    case 0x9: d = static_cast<uint8_t>(bod_monitor_cond << 1 | bod_monitor_ie); break;
    case 0xA: d = bod_monitor_flag; break;
    case 0xB: d = bod_monitor_status; break;
    default: d = 0; break;
  }
  bod_rdata = read_word(bod_rdata, d);
  // The brown-out block's response is element 8 (slot 16) of the system-management response array
  // (the read-word vector periph_rdata_vec's bits 80:72, periph_rdata_mix's bits 16:8).
  constexpr unsigned kBodElement = blk::bod - blk::reset_ctrl;
  chip::set_field(bus_resp_sysmgmt, 9 * kBodElement, 9, bod_rdata);
}

// The active mode's copy, and the clear nets of the voltage-level monitor's crossing detectors: a
// detector is cleared while its crossing is not selected, the monitor is off, the peripheral reset
// holds, or the crossing has reached the main clock.
void Vsim_top::bod_monitor_clear_nets() {
  bod_active_mode_q = bod_active_mode;
  const uint8_t off = (bod_monitor_ie ^ 1u) | bit(rst_status, 7) | bod_evt_s2;
  const uint8_t cond = bod_monitor_cond & 3u;
  clk_bod_vref[net::clk_bod_vlm_a] = sys_reset_hold ? rst_sys : ((cond == 1 || cond == 3) | off) & 1u;
  clk_bod_vref[net::clk_bod_vlm_b] = sys_reset_hold ? rst_sys : ((cond == 0 || cond == 3) | off) & 1u;
}

// Response of the reference-selection block and the copy of the system-management responses into
// the chip-wide response vector.
void Vsim_top::sysmgmt_responses() {
  const unsigned a = periph_slot(bus_periph_word, blk::vref).addr() & 3u;
  const uint8_t d = a == 0 ? static_cast<uint8_t>(vref_adc_level << 4 | vref_ac_level)
                  : a == 1 ? static_cast<uint8_t>(vref_force_b2 << 2 | vref_adc_force_on << 1 | vref_ac_force_on)
                           : 0;
  vref_resp = read_word(vref_resp, d);
  constexpr unsigned kVrefElement = blk::vref - blk::reset_ctrl;
  chip::set_field(bus_resp_sysmgmt, 9 * kVrefElement, 9, vref_resp);
  // The whole array in two straight pieces (bits 63:0 and 98:64).
  constexpr unsigned kFirstBit = 9 * blk::reset_ctrl, kBits = 9 * (blk::vref - blk::reset_ctrl + 1);
  chip::set_field(bus_periph_resp, kFirstBit, 64, chip::get_field(bus_resp_sysmgmt, 0, 64));
  chip::set_field(bus_periph_resp, kFirstBit + 64, kBits - 64, chip::get_field(bus_resp_sysmgmt, 64, kBits - 64));
}

}  // namespace kelto_a
