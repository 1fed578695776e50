// CPU: the stall terms and the CPU-clock stall and state registers.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Run-control state in which the CPU is held.
constexpr unsigned kRunStateHeld = 4;
// Bits of the CPU decode word read here.
constexpr unsigned kDecodeStallBit = 65, kDecodeB4Bit = 52, kDecodeB7Bit = 48;
// Bits of cpu_state_word this block writes; the others belong to the combinational network.
constexpr uint16_t kStateWordOwnBits = 1u << 3 | 1u << 4 | 1u << 7 | 1u << 8 | 1u << 9;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

void Vsim_top::cpu_stall_wires() {
  cpu_stall_a = chip::get_bit(cpu_decode_state, kDecodeStallBit) && cpu_exec_phase == 0 &&
                (ocd_run_state & 7u) != kRunStateHeld;
  cpu_stall = cpu_stall_a | cpu_fetch_stall_a | cpu_fetch_stall_b;
}

// --- CPU-clock registers -------------------------------------------------------------------------

void Vsim_top::cpu_clock_regs() {
  if (!rise<net_base::clk_cpu>()) return;
  const bool exec0 = cpu_exec_phase == 0;
  uint16_t own = static_cast<uint16_t>(cpu_fetch_aux_q << 3 | cpu_fetch_aux2_q << 8 |
                                       chip::get_bit(cpu_decode_state, kDecodeStallBit) << 9);
  if (exec0)
    own |= static_cast<uint16_t>(
        chip::get_bit(cpu_decode_state, kDecodeB4Bit) << 4 |
        (chip::get_bit(cpu_decode_state, kDecodeB7Bit) && !cpu_fetch_aux2_q) << 7);
  cpu_state_word =
      static_cast<uint16_t>((cpu_state_word & ~kStateWordOwnBits) | (own & kStateWordOwnBits));
  if (bit(rst_status, 5)) {
    dbg_cpu_stall = 0;
    dbg_cpu_resume = reset_ctrl_0042 ^ 1u;
    isynt_req_type0_ok = reset_ctrl_0042 & 1u;
  } else if (!cpu_hold) {
    dbg_cpu_resume = 0;
    dbg_cpu_stall = cpu_stall_req & 1u;
  }
}

}  // namespace kelto_a
