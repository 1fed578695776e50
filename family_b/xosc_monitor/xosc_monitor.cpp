// Crystal-failure monitor. The slow side runs on the slow oscillator's clock: after a start-up wait of
// 32768 slow cycles it checks, every seven slow cycles, that the crystal clock made two rising edges
// inside a four-cycle window. A failed check raises the failure output, sets the sticky failure
// flag (which moves the system clock to the fast source) and flips a toggle that crosses into the
// main-clock domain, where it sets the failure status of the control register at data 0x62 (bit 1;
// bit 0 is an interrupt enable that can be set once). The main side echoes each toggle back; the
// slow side leaves its failed state when the echo returns.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr unsigned kCheckState = 2;  // the state that looks at the crystal-seen flag

}  // namespace

// Every pass, with the clock-source control: the monitor's asynchronous reset follows the NVM
// controller's reset.
// The instance of the pass in which the watchdog and the crystal monitor rest leaves it out where it
// calls it, after the sixth combinational block (the NVM reset wakes them).
void Vsim_top::xosc_mon_enables() {
  xosc_mon_reset = nvm_reset;
}

// Every pass, late: the monitor runs while the clock-failure detection fuse is set and a source that
// the crystal clock net can show (a crystal, a source held constant, or the external clock: codes 0
// to 9 and 15 of the loaded low fuse) is selected, while the sources run, out of reset; and, whatever
// the selection, while its failure output is raised, so that a failure is always reported.
// Otherwise the slow side is held in reset.
void Vsim_top::reset_clock_monitor_outputs() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  const unsigned code = fuse_low_latch & 0xFu;
  const bool watched = code <= 9 || code == 15;
  const bool enabled = clk_keep && cfd && watched && !nvm_reset;
  xosc_mon_active = static_cast<uint8_t>(enabled || ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail);
  xosc_mon_preset = static_cast<uint8_t>((~xosc_mon_active | xosc_mon_reset) & 1u);
}

// Rising slow clock, or the preset: the slow side leaves its reset one slow cycle after the preset
// falls (two stages set by the preset; the second is the reset, taken over by the count reset).
void Vsim_top::xosc_mon_reset_sync() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  if (xosc_mon_preset) {
    xosc_sync_q1 = 1;
    xosc_sync_q2 = 1;
    return;
  }
  xosc_sync_q2 = xosc_sync_q1;
  xosc_sync_q1 = 0;
}

// Rising slow clock: the count reset takes the reset synchroniser's output.
void Vsim_top::xosc_mon_count_reset_update() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  xosc_mon_count_reset = xosc_sync_q2;
}

// Rising slow clock: the start-up counter counts up to bit 15 and stops there.
void Vsim_top::xosc_mon_startup_counter() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  if (xosc_mon_count_reset) {
    xosc_mon_startup_count = 0;
  } else if (!xosc_mon_startup_full) {
    xosc_mon_startup_count = static_cast<uint16_t>(xosc_mon_startup_count + 1u);
  }
  xosc_mon_startup_full = bit(xosc_mon_startup_count, 15);
}

// Rising slow clock: the failure report's delay stages, the echo synchroniser, and the toggle, which
// flips when a failure has just risen while the previous toggle has been echoed.
void Vsim_top::_sequent__TOP__23(Syms*) {
  if constexpr (!kConfig.has_xosc_monitor) return;
  if (xosc_mon_reset) {
    xosc_fail_d1 = xosc_fail_d2 = 0;
    xosc_echo_ok_q = 0;
    xosc_echo_sync = 0;
    xosc_toggle = 0;
    return;
  }
  xosc_fail_d2 = xosc_fail_d1;
  xosc_fail_d1 = ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail;
  xosc_echo_ok_q = xosc_echo_ok;
  xosc_echo_sync = static_cast<uint8_t>(((xosc_echo_sync << 1) | (xosc_echo & 1u)) & 3u);
  if (xosc_echo_ok && xosc_fail_rise) xosc_toggle = static_cast<uint8_t>(~xosc_toggle & 1u);
}

// Rising slow clock, after the toggle: the sticky failure flag, the echo compare and the rise of the
// failure output.
void Vsim_top::xosc_edge_detect() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  if (xosc_mon_reset) {
    xosc_fail_flag = 0;
    xosc_echo_ok = 0;
    xosc_fail_rise = 0;
    return;
  }
  if (xosc_fail_rise) xosc_fail_flag = 1;
  xosc_echo_ok = static_cast<uint8_t>(xosc_toggle == bit(xosc_echo_sync, 1));
  xosc_fail_rise = static_cast<uint8_t>(xosc_fail_d1 & ~xosc_fail_d2 & 1u);
}

// Rising crystal clock: two stages whose first takes a constant 1, so the flag is 1 once the crystal
// made two rising edges since the synchroniser was released.
void Vsim_top::xosc_change_sync() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  if (ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync) {
    xosc_chg_q1 = 0;
    xosc_mon_seen = 0;
    return;
  }
  xosc_mon_seen = xosc_chg_q1;
  xosc_chg_q1 = 1;
}

// Rising slow clock: the registered outputs of the check sequence and the state.
void Vsim_top::xosc_edge_counter() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  const unsigned i = xosc_mon_miss << 6 | ioscctrl__DOT__i_xosc_monitor__DOT__hold_count << 4 |
                     xosc_mon_state << 1 | xosc_mon_count_reset;
  ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync =
      __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync[i];
  ioscctrl__DOT__i_xosc_monitor__DOT__hold_count =
      __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__hold_count[i];
  ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail =
      __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail[i];
  xosc_mon_state = xosc_mon_count_reset ? 0 : ioscctrl__DOT__i_xosc_monitor__DOT__next_state;
}

// A check misses when the check state sees no crystal edges.
void Vsim_top::xosc_change_flag() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  xosc_mon_miss = static_cast<uint8_t>(xosc_mon_state == kCheckState && !xosc_mon_seen);
}

// The next state from the values after the edge; the failed state is left one slow cycle after the
// echo of its toggle has returned.
void Vsim_top::xosc_mon_state_update() {
  if constexpr (!kConfig.has_xosc_monitor) return;
  const unsigned ack_edge = xosc_echo_ok & ~xosc_echo_ok_q & 1u;
  const unsigned i = ack_edge << 7 | xosc_mon_miss << 6 | ioscctrl__DOT__i_xosc_monitor__DOT__hold_count << 4 |
                     bit(xosc_mon_startup_count, 15) << 3 | xosc_mon_state;
  ioscctrl__DOT__i_xosc_monitor__DOT__next_state =
      __Vtable35_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__next_state[i];
}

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

// Rising main clock, after the stages: an event is pending while the echo differs from the toggle.
void Vsim_top::xosc_toggle_compare() {
  xosc_event = xosc_mon_reset ? 0 : static_cast<uint8_t>((xosc_echo ^ (xosc_toggle_sync >> 1)) & 1u);
}

}  // namespace kelto_b
