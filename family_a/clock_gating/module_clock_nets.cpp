// Clock and reset nets of the debug port's control and physical layers, the debug port's clock
// switch output, the two-wire system clocks, the CRC scan, the real-time counter's two gated clocks and
// the analog comparator's catch clears. While the debug port holds the chip in reset the clocks
// follow the reset-time pin clock (bundle bit 7), the debug control clock or the reset bits named
// here.
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {
uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
constexpr unsigned kVecGen5 = 5, kVecHoldPin = 7;
constexpr uint8_t kCrcLoadStates = 0x6;  // states 1 and 2 load the result
constexpr unsigned kDbgClockSources = 5;
// Run-control state in which the CPU is halted, and the control-word bit that asks the debug port
// to report a halt.
constexpr unsigned kRunStateHalted = 4, kHaltNotifyBit = 22;
}  // namespace

// Debug physical-layer bit clock and the two system-level clocks of the two-wire logic.
void Vsim_top::line_clock_nets() {
  const uint8_t hold = sys_reset_hold & 1u, pin = bit(clkctrl_clk_vec, kVecHoldPin);
  clk_isynt_misc[net::clk_isynt_a] = hold ? pin : isynt_clk_src_a & 1u;
  clk_isynt_misc[net::clk_isynt_b] = hold ? pin : twi0_bit_clk & 1u;
  clk_dbg_phy = hold ? bit(rst_status, 6) : dbg_phy_clk_q & 1u;
  clk_dbg_gate = hold ? clk_dbg_ctrl & 1u : (dbg_bus_phase == 0 && !(sim_dbg_disable & 1u));
}

// Debug clock that rises when the run control halts the CPU while the debug port asks to be told.
void Vsim_top::debug_run_clock() {
  const bool halted = (ocd_run_state & 7u) == kRunStateHalted;
  clk_dbg_run = (sys_reset_hold & 1u) ? clk_dbg_ctrl & 1u : halted && bit(dbg_ctrl_word, kHaltNotifyBit);
}

// Output of the debug port's clock switch: source k (the gated member of phase pair k) passes while
// the switch's synchroniser has it running; only one runs at a time, so the OR of them never shows
// a shortened pulse. It is the source of the debug control clock; during the reset hold the pin
// clock replaces it.
void Vsim_top::debug_clock_switch_output() {
  uint8_t act = 0;
  for (unsigned k = 0; k < kDbgClockSources; ++k)
    act |= static_cast<uint8_t>((clk_dbg_phase[2 * k] & bit(dbg_clk_on, k)) << k);
  dbg_phase_act = act;
  dbg_phase_any = (sys_reset_hold & 1u) ? bit(clkctrl_clk_vec, kVecHoldPin) : act != 0;
}

// The real-time counter's two clocks, latch-gated copies of its source clock (bundle bit 5): the
// counter clock while the counter asks for it, the periodic-timer clock while the module asks for
// its oscillator (the timer runs, its channel is busy, or the counter asks).
void Vsim_top::generated_clock_gates() {
  const uint8_t src = bit(clkctrl_clk_vec, kVecGen5), hold = sys_reset_hold & 1u;
  clk_rtc[net::clk_gen_b5_gate_a] = gate_clock(src, clk_gen_b5_en_a, rtc_clk_req & 1u, hold);
  clk_rtc[net::clk_gen_b5_gate_b] = gate_clock(src, clk_gen_b5_en_b, rtc_pit_stopped & 1u, hold);
}

// The CRC scan's gated main clock, the debug port's control clock, the synchronised reset request,
// and the comparator's catch clears.
void Vsim_top::scan_and_debug_clock_nets() {
  const uint8_t hold = sys_reset_hold & 1u, rst7 = bit(rst_status, 7);
  crc_scan_state_mem = bit(kCrcLoadStates, crc_state & 3u);
  crc_scan_clk_req = (crc_out_bit | crc_scan_state_mem | (bit(crc_status, 0) & (bit(nvmctrl_ext_ctl, 0) ^ 1u)) |
                      rst7 | periph_slot(bus_periph_word, blk::crc).sel() | crc_scan_busy_b) & 1u;
  clk_crc_scan = gate_clock(clk_main, crc_scan_clk_en, crc_scan_clk_req, hold);
  clk_dbg_ctrl = hold ? bit(clkctrl_clk_vec, kVecHoldPin) : dbg_clk_en & dbg_phase_any & 1u;
  rst_any_req_sync = hold ? bit(sim_reset_req, 2) : reset_ctrl_any_req_sync & 1u;
  // The catchers' clears: the comparator's hold-clear condition (not running, disabled, in reset,
  // or the caught edge has reached the flag); the falling-edge catcher only catches in interrupt
  // mode 0.
  const uint8_t r8 = bit(rst_status, 8), clr = analog_cmp_edge_clr & 1u;
  clk_ccl[net::clk_analog_cmp_a] = hold ? r8 : clr;
  clk_ccl[net::clk_analog_cmp_b] =
      hold ? r8 : (clr | bit(analog_cmp_config, 5) | bit(analog_cmp_config, 4)) & 1u;
}

}  // namespace kelto_a
