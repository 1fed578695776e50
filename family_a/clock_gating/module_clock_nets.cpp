// Clock and reset nets of the debug port's control and physical layers, the two-wire system clocks,
// the CRC scan and the analog comparator's catch clears. While the debug port holds the chip in
// reset the clocks follow the reset-time pin clock (bundle bit 7) or the reset bits named here.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
constexpr unsigned kVecHoldPin = 7;
constexpr uint8_t kCrcLoadStates = 0x6;  // states 1 and 2 load the result
}  // namespace

// Debug physical-layer bit clock and the two system-level clocks of the two-wire logic.
void Vsim_top::line_clock_nets() {
  const uint8_t hold = sys_reset_hold & 1u, pin = bit(clkctrl_clk_vec, kVecHoldPin);
  clk_isynt_misc[1] = hold ? pin : isynt_clk_src_a & 1u;
  clk_isynt_misc[2] = hold ? pin : twi0_bit_clk & 1u;
  clk_dbg_phy = hold ? bit(rst_status, 6) : dbg_phy_clk_q & 1u;
}

// The CRC scan's gated main clock, the debug port's control clock, the synchronised reset request,
// and the comparator's catch clears.
void Vsim_top::scan_and_debug_clock_nets() {
  const uint8_t hold = sys_reset_hold & 1u, rst7 = bit(rst_status, 7);
  crc_scan_state_mem = bit(kCrcLoadStates, crc_state & 3u);
  crc_scan_clk_req = (crc_out_bit | crc_scan_state_mem | (bit(crc_status, 0) & (bit(nvmctrl_ext_ctl, 0) ^ 1u)) |
                      rst7 | periph_slot(bus_periph_word, blk::crc).sel() | crc_scan_busy_b) & 1u;
  clk_crc_scan = gate_clock(clk_main, crc_scan_clk_en, crc_scan_clk_req, hold);
  clk_dbg_ctrl = hold ? bit(clkctrl_clk_vec, kVecHoldPin) : dbg_clk_en & clk_dbg_src & 1u;
  rst_any_req_sync = hold ? bit(sim_reset_req, 2) : reset_ctrl_any_req_sync & 1u;
  const uint8_t r8 = bit(rst_status, 8), run = analog_cmp_run & 1u;
  clk_ccl[net::analog_cmp_catch_a_clr] = hold ? r8 : run;
  clk_ccl[net::analog_cmp_catch_b_clr] =
      hold ? r8 : (run | bit(analog_cmp_config, 5) | bit(analog_cmp_config, 4)) & 1u;
}

}  // namespace kelto_a
