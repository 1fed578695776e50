// Read words of the oscillator register blocks (0x0070-0x007D), formed from each slot's address
// whether or not the block is selected, and the lock register's write strobe: functions of the
// peripheral bus word, which the pass forms them from right after the I/O bus decode. The oscillator
// control word read by the host's clock generator.
#include "family_a/access/io_map.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
uint8_t field(unsigned v, unsigned lsb, unsigned width) {
  return static_cast<uint8_t>((v >> lsb) & ((1u << width) - 1u));
}
// A 9-bit read word: read data in bits 8:1; bit 0 (the wait request) keeps its value.
uint16_t read_word(uint16_t old, uint8_t data) {
  return static_cast<uint16_t>((old & 1u) | data << 1);
}
constexpr uint8_t kLockOffset = 2;  // 0x0062 in the main-clock block

}  // namespace

void Vsim_top::clkctrl_register_reads() {
  using namespace io_map;
  const uint16_t set = osc_settings;
  uint8_t d = 0;
  switch (periph_slot(bus_periph_word, blk::osc70).addr() & 3u) {
    case 0: d = static_cast<uint8_t>(clkctrl_osc70_b1 << 1); break;
    case 1: d = static_cast<uint8_t>(clkctrl_osc71_b7 << 7 | clkctrl_osc71_cal); break;
    case 2: d = static_cast<uint8_t>(clkctrl_osc72_lock << 7 | clkctrl_osc72_f30); break;
    default: d = static_cast<uint8_t>(clkctrl_osc73_f21 << 1 | clkctrl_osc73_b0); break;
  }
  clkctrl_rdata12 = read_word(clkctrl_rdata12, d);
  switch (periph_slot(bus_periph_word, blk::osc74).addr() & 3u) {
    case 0: d = static_cast<uint8_t>(clkctrl_osc74_b1 << 1); break;
    case 1: d = static_cast<uint8_t>(bit(set, kOsc75B7) << 7 | field(set, kOsc75Low, 4)); break;
    case 2: d = static_cast<uint8_t>(bit(set, kOsc76B1) << 1 | clkctrl_osc76_b0); break;
    default: d = 0; break;
  }
  clkctrl_rdata13 = read_word(clkctrl_rdata13, d);
  switch (periph_slot(bus_periph_word, blk::osc78).addr() & 3u) {
    case 0: d = static_cast<uint8_t>(clkctrl_osc78_b1 << 1); break;
    case 1: d = field(set, kOsc79Low, 6); break;
    case 2: d = static_cast<uint8_t>(bit(set, kOsc7aB1) << 1 | clkctrl_osc7a_b0); break;
    default: d = 0; break;
  }
  clkctrl_rdata14 = read_word(clkctrl_rdata14, d);
  switch (periph_slot(bus_periph_word, blk::osc7c).addr() & 3u) {
    case 0:
      d = static_cast<uint8_t>((clkctrl_osc7c_f54 & 3u) << 4 | (clkctrl_osc7c_b2 & 1u) << 2 |
                               (clkctrl_osc7c_b1 & 1u) << 1 | (clkctrl_osc7c_b0 & 1u));
      break;
    case 1:
      d = static_cast<uint8_t>(bit(set, kOsc7dB7) << 7 | (clkctrl_osc7d_b2 & 1u) << 2 | bit(set, kOsc7dB1) << 1 |
                               (clkctrl_osc7d_b0 & 1u));
      break;
    default: d = 0; break;
  }
  clkctrl_rdata15 = read_word(clkctrl_rdata15, d);
  clkctrl_rdata_all = (clkctrl_rdata_all & ~uint64_t{0xFFFFFFFFF}) | clkctrl_rdata12 |
                      uint64_t{clkctrl_rdata13} << 9 | uint64_t{clkctrl_rdata14} << 18 |
                      uint64_t{clkctrl_rdata15} << 27;
  // The four words are the responses of slots 12 to 15 in the system-management response array.
  constexpr unsigned kOscElement = blk::osc70 - blk::reset_ctrl;
  chip::set_field(bus_resp_sysmgmt, 9 * kOscElement, 36, clkctrl_rdata_all & 0xFFFFFFFFFu);

  const PeriphSlot s = periph_slot(bus_periph_word, blk::clkctrl);
  clkctrl_lock_wr = s.write() && (s.addr() & 7u) == kLockOffset &&
                    (s.code() == 2 || (s.q2() && !clkctrl_lock));
}

// The oscillator control word: peripheral reset or a fresh calibration write, the settings of
// 0x0073, the main oscillator's range bit, 0x0072 b3:0 and the calibration.
void Vsim_top::clkctrl_osc_ctrl_word() {
  sim_osc_ctrl = static_cast<uint16_t>(
      (bit(rst_status, 7) | clkctrl_osc71_wr_q) | (sys_reset_hold ? 0u : (clkctrl_osc73_f21 & 3u)) << 1 |
      (clkctrl_osc71_b7 & 1u) << 3 | (clkctrl_osc72_f30 & 0xFu) << 4 | (clkctrl_osc71_cal & 0x7Fu) << 8);
}

}  // namespace kelto_a
