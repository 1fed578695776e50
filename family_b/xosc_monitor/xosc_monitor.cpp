// Crystal-failure monitor: the main-clock side of the failure handshake and the control register at
// data 0x62 (failure status, and an interrupt enable that can be set once). The slow-oscillator and
// crystal sides of the monitor are empty blocks still: their toggle stays 0.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

void Vsim_top::xosc_mon_reset_sync() {}
void Vsim_top::xosc_mon_startup_counter() {}
// Rising main clock: the slow side's failure toggle passes two stages; the echo flips once for each
// event seen, which tells the slow side that the event arrived.
void Vsim_top::xosc_mon_main_sync() {
  if (xosc_mon_reset) {
    xosc_toggle_sync = 0;
    xosc_echo = 0;
    xosc_status_n = 0;
    return;
  }
  const uint8_t event = xosc_event;
  xosc_toggle_sync = static_cast<uint8_t>(((xosc_toggle_sync << 1) | (xosc_toggle & 1u)) & 3u);
  if (event) xosc_echo = static_cast<uint8_t>(~xosc_echo & 1u);
  xosc_status_n = static_cast<uint8_t>(~xosc_fail_status & 1u);
}
// Rising CPU clock: an event sets the failure status; bit 0 takes a written 1 once and keeps it until
// the monitor's reset.
void Vsim_top::xosc_fail_ctrl_reg() {
  if (xosc_mon_reset) {
    xosc_fail_status = 0;
    xosc_ctrl_b0 = 0;
    return;
  }
  if (xosc_event) xosc_fail_status = 1;
  if (io_wsel_62 && !xosc_ctrl_b0) xosc_ctrl_b0 = static_cast<uint8_t>(io_wr_data & 1u);
}
void Vsim_top::xosc_edge_detect() {}
// Rising main clock, after the stages: an event is pending while the echo differs from the toggle.
void Vsim_top::xosc_toggle_compare() {
  xosc_event = xosc_mon_reset ? 0 : static_cast<uint8_t>((xosc_echo ^ (xosc_toggle_sync >> 1)) & 1u);
}
void Vsim_top::xosc_change_sync() {}
void Vsim_top::xosc_edge_counter() {}
void Vsim_top::xosc_mon_count_reset_update() {}
void Vsim_top::xosc_change_flag() {}
void Vsim_top::xosc_mon_state_update() {}

}  // namespace kelto_b
