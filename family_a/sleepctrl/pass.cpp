// Sleep controller: control register and sleep state.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Clocked half of the sleep controller: stores the control register, then loads state, level and
// mode from the values that the combinational methods in sleep_fsm.cpp decoded.
constexpr unsigned kClkSleep = net_base::clk_clkctrl + net::clk_sleepctrl;
constexpr uint16_t kAddrSleepCtrl = 0x0050;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

void Vsim_top::sleepctrl_registers() {
  const uint8_t clk = rise<kClkSleep>();
  const bool status_rst = bit(rst_status, 7) != 0;
  if (clk) {
    if (status_rst) {
      sleepctrl_enable = sleepctrl_mode = 0;
    } else if (bus_port_write(kAddrSleepCtrl)) {
      // Writing 0x05 gives enable 1 and mode 2.
      sleepctrl_enable = bit(port_wdata, 0);
      sleepctrl_mode = (port_wdata >> 1) & 3u;
    }
  }
  // A rising rst_sys clears these registers without waiting for a clock edge.
  if (clk | rise<net_base::rst_sys>()) {
    if (rst_sys) {
      sleepctrl_fsm_state = sleepctrl_sleep_req = sleepctrl_out_a = sleepctrl_out_b = 0;
    } else {
      // Taken before the level is overwritten below; the sleep request clears while the old
      // level's bit 0 is 0.
      const uint8_t out_a = sleepctrl_out_a;
      sleepctrl_fsm_state =
          status_rst ? 0 : i_sm__DOT__i_sleepctrl__DOT__i_sleepctrl_fsm__DOT__next_state & 7u;
      if (!(out_a & 1u))
        sleepctrl_sleep_req = 0;
      else if (sleepctrl_set_req)
        sleepctrl_sleep_req = 1;
      sleepctrl_out_a = sleepctrl_level_next & 7u;
      sleepctrl_out_b = sleepctrl_mode_next & 7u;
    }
  }
}

}  // namespace kelto_a
