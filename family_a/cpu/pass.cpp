// CPU: the program-counter hold request and the CPU-clock registers the pass carries itself (the
// registered program-flow events, the interrupt-entry acknowledge and the reset-entry flag).
#include "family_a/cpu/decode_table.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Run-control state in which the CPU is held.
constexpr unsigned kRunStateHeld = 4;
// Bits of cpu_flow_events registered here; the others belong to the combinational network.
constexpr uint16_t kFlowRegisteredBits = 1u << 3 | 1u << 4 | 1u << 7 | 1u << 8 | 1u << 9;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// The program counter holds in the first cycle of a return (outside the debugger's halt), in the
// first cycle of a sleep, and while the stack sequencer pops.
void Vsim_top::cpu_stall_wires() {
  cpu_stall_a = chip::get_bit(cpu_decode_state, cpu::dec::kReturn) && cpu_exec_phase == 0 &&
                (ocd_run_state & 7u) != kRunStateHeld;
  cpu_pc_hold_req = cpu_stall_a | cpu_fetch_stall_a | cpu_fetch_stall_b;
}

// --- CPU-clock registers -------------------------------------------------------------------------

// Runs after the fetch/decode block on the same edge, so the flow events come from the new decoded
// word and the decode block's acknowledge stage sees the acknowledge of the previous edge.
void Vsim_top::cpu_clock_regs() {
  if (rise<net_base::clk_cpu>()) cpu_clock_regs_edge();
}

void Vsim_top::cpu_clock_regs_edge() {
  const bool exec0 = cpu_exec_phase == 0;
  uint16_t own = static_cast<uint16_t>(cpu_ret << 3 | cpu_branch_taken << 8 |
                                       chip::get_bit(cpu_decode_state, cpu::dec::kReturn) << 9);
  if (exec0)
    own |= static_cast<uint16_t>(
        chip::get_bit(cpu_decode_state, cpu::dec::kIndirect) << 4 |
        (chip::get_bit(cpu_decode_state, cpu::dec::kBranch) && !cpu_branch_taken) << 7);
  cpu_flow_events = static_cast<uint16_t>((cpu_flow_events & ~(1u << 3 | 1u << 4 | 1u << 7 | 1u << 8 | 1u << 9)) |
                                          (own & kFlowRegisteredBits));
  if (bit(rst_status, 5)) {
    dbg_cpu_stall = 0;
    dbg_cpu_resume = reset_ctrl_0042 ^ 1u;
    isynt_req_type0_ok = reset_ctrl_0042 & 1u;
  } else if (!cpu_hold) {
    dbg_cpu_resume = 0;
    dbg_cpu_stall = cpu_irq_enter & 1u;
  }
}

}  // namespace kelto_a
