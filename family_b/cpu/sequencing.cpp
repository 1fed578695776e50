// Instruction sequencing of the program-counter unit: the wait, flush and hold terms, interrupt
// acceptance at an instruction boundary, the next program counter, the word the instruction
// register takes next (the flash word at the program counter, or a word the debug monitor
// injects) and the monitor's step strobes.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
// The bits `n...` of a word as a mask: a term that ORs several bits of one word tests them at once.
template <class... N>
constexpr uint32_t bits(N... n) {
  return ((uint32_t{1} << n) | ...);
}
constexpr uint16_t sext(unsigned v, unsigned bits) {
  const unsigned sign = 1u << (bits - 1);
  return static_cast<uint16_t>((v ^ sign) - sign);
}
}  // namespace

// The result stage, the fetched word and the sequencing behind their inputs' marks. What they read of
// the core is written by the core's CPU-clock registers, the staging registers, the vector step and the
// device configuration (the core paths' mark), the pre-decode, the memory and
// operand paths, the boot-section decode and the multiplier (the decode mark: when they ran, the
// product when it moved), the reset's step and the write side (their marks); what they read of the
// values formed in every pass outside the core, and of a few flags stored by clocked steps elsewhere,
// the call compares itself (coreStageInputs); the monitor's registers and the test modes only the host
// writes. Their own outputs they read only after forming them in the same run, apart from the
// sequencing flags' bits 2 and 3 (the pre-decode's, carried). While the marks and the compared values
// stand, a run would store what the last one stored: in a pass of the CPU clock's falling edge nothing
// they read moves.
void Vsim_top::cpu_stage_marked() {
  markedCall(
      m_marked.core_stage, kCoreStageMarks, [&] { return coreStageInputs(); },
      [&] {
        cpu_result_stage();
        cpu_fetch_word();
        cpu_sequencing();
      },
      [] { return true; });
}

// The NVM read word at the program counter: the one a fetch edge loads into the instruction register
// and a program-memory load takes its byte from.
void Vsim_top::cpu_fetch_word() {
  const uint16_t word = nvm_read_word;
  flash_word_hi = static_cast<uint8_t>(word >> 8);
  flash_word_lo = static_cast<uint8_t>(word);
  core_pm_word = word;
}

void Vsim_top::cpu_sequencing() {
  const uint32_t c = core_ctrl_vec, k = core_op_class, a = core_op_attr;
  const bool b0 = core_busy == 0, b1 = core_busy == 1, b2 = core_busy == 2;
  const bool reset = sys_reset;
  constexpr uint32_t kPcMask = (1u << kConfig.pc_bits) - 1;

  // 1. Waits from outside the core, and the stall that also covers the stack sequencer.
  const bool monitor_wait =
      moncom_en && (moncom_fuse_req || ((io_rsel_51 || io_wsel_51) && !moncom_attn && !moncom_xfer_done));
  core_wait_ext = (power_state_next >= 16 && power_state_next <= 25) || nvm_cpu_hold || spm_lock_wr ||
                  (xosc_fail_flag && bit(xosc_wait_state, 0)) || monitor_wait;
  core_stall = core_wait_ext || apc_rmst_active || core_pm_wr || (bit(k, 9) && b0);

  // 2. The fetched word is discarded.
  const bool skip_second = (bit(a, 21) || core_two_word) && core_skip_eq_q;
  const bool flush_term = nvm_flush_term && bit(nvm_ctl_word, 2);
  core_flush = (c & bits(9, 13, 15, 16, 18, 22)) != 0 || core_branch_taken || core_cmp_eq ||
               (bit(a, 25) && core_busy <= 2) || (bit(a, 3) && core_busy <= 1) || ((a & bits(6, 7)) != 0 && b0) ||
               skip_second || flush_term;

  // 3. The instruction register keeps its word (a program-memory write stalls only the counter).
  moncom_cycle_ev = irq_ack || (c & bits(12, 15, 17)) != 0;
  core_ir_hold = reset || moncom_cycle_ev || core_flush || core_wait_ext || apc_rmst_active || (bit(k, 9) && b0);

  // 4. Interrupt acceptance at an instruction boundary.
  irq_take_ok = irq_take && !tc_wake_block_a && !irq_vec_change_block;
  core_irq_accept = moncom_off && irq_take_ok && !(irq_ack || core_stall || core_flush);
  core_fetch_next = !(core_ir_hold || core_irq_accept);
  core_sei_apply = core_sei_pending && (core_irq_accept || !core_ir_hold);
  // The core runs this cycle unless it executes the break instruction.
  nvm_tick = !bit(a, 26);

  // 5. Program-counter hold and the forced step of the start-up sequence.
  const bool crc_on = icrcgen__DOT__crcen;
  pc_seq_force = (tc_test4_act && moncom_dec_b_q) || seq_pc_step || (crc_on && icrcgen_bitcnt == 0);
  const uint8_t pcldram = core__DOT__apc__DOT__pcldram;
  core_pc_hold = !pc_seq_force &&
                 (irq_ack || reset || nvm_prog_mode || (c & bits(9, 14, 15, 16, 22)) != 0 || pcldram != 0 ||
                  (bit(k, 28) && b0) || core_stall || (bit(a, 25) && core_busy <= 2) || (bit(a, 3) && core_busy <= 1) ||
                  ((a & bits(6, 7)) != 0 && b0) || core_irq_accept);

  // 6. Sequencing flags.
  uint8_t seq = core_seq_flags & 0xC;
  seq |= (core_cmp_eq || core_branch_taken || bit(c, 18) || irq_ack) << 0;
  seq |= (core_cmp_eq || core_branch_taken || bit(c, 16) || ((k & bits(28, 30)) != 0 && b0)) << 1;
  core_seq_flags = seq;

  // 7. Program-counter byte writes of the debug monitor.
  pc_byte_sel_mon = (moncom_en && moncom_reg_sel == 0) ? static_cast<uint8_t>((moncom_rx_hi << 1) | moncom_rx_lo) : 0;
  pc_byte_sel = tc_test4_act ? (moncom_cmd_sel & 3) : pc_byte_sel_mon;

  // 8. Next program counter.
  const uint16_t pc = core_pc_load;
  const uint8_t rx_byte = static_cast<uint8_t>(moncom_phy_shift >> 1);
  uint16_t next;
  if (bit(pc_byte_sel, 1)) {
    next = static_cast<uint16_t>(((rx_byte & 0x3F) << 8) | (pc & 0xFF));
  } else if (bit(pc_byte_sel, 0)) {
    next = static_cast<uint16_t>((pc & 0x3F00) | rx_byte);
  } else if ((icrcgen_bitcnt != 0 && crc_on) || (tc_test4_act && !moncom_dec_b_q) || holdpc_fle2_qual) {
    next = pc;
  } else if (!core_pc_hold) {
    const bool from_exec = (bit(a, 3) && b1) || (bit(a, 25) && b2 && !pc_seq_force);
    const uint16_t base = from_exec ? core_pc_exec : pc;
    uint16_t inc = 1;
    if (!pc_seq_force) {
      if (bit(k, 30) && b0)
        inc = sext(core_instr & 0xFFF, 12);
      else if (core_branch_taken)
        inc = sext((core_instr >> 3) & 0x7F, 7);
    }
    next = static_cast<uint16_t>(base + inc);
  } else if (nvm_prog_mode) {
    if (bit(pc_byte_sel_prog, 1))
      next = static_cast<uint16_t>(((prog_byte & 0x3F) << 8) | (pc & 0xFF));
    else if (bit(pc_byte_sel_prog, 0))
      next = static_cast<uint16_t>((pc & 0x3F00) | prog_byte);
    else
      next = pc;
  } else if (reset) {
    next = core__DOT__apc__DOT__np__DOT__nxpcreset;
  } else if (bit(pcldram, 1)) {
    next = static_cast<uint16_t>(((core_rdata & 0x3F) << 8) | (pc & 0xFF));
  } else if (bit(pcldram, 0)) {
    next = static_cast<uint16_t>((pc & 0x3F00) | core_rdata);
  } else if (bit(k, 28) && b0) {
    next = core_opa;
  } else if (bit(c, 15) || bit(c, 16)) {
    next = core_instr2;
  } else if ((b0 && (bit(a, 25) || bit(a, 3))) || (bit(a, 25) && b1) || (bit(a, 25) && b2 && core_wait_ext)) {
    next = static_cast<uint16_t>(core_opa >> 1);
  } else if ((bit(a, 25) && b2) || (bit(a, 3) && b1)) {
    next = core_pc_exec;
  } else if (irq_ack) {
    next = core_irq_vector;
  } else {
    next = pc;
  }
  core_pc_next = next & kPcMask;

  // 9. The word the instruction register takes next: the flash word, or an injected word.
  const uint16_t pcv = pc;
  const bool at_monitor_pc = core_fetch_next && moncom_run_state != 1 && pcv == (moncom_reg1 & kPcMask) &&
                             (moncom_run_mode == 1 || moncom_run_mode == 2 || moncom_run_mode == 5 ||
                              moncom_run_mode == 6);
  moncom_inject_req = moncom_exec_req || (core_fetch_next && moncom_break_req) || at_monitor_pc;
  uint16_t inject = 0x9598;
  if (moncom_exec_req) {
    inject = moncom_reg2;
  } else if (moncom_run_mode == 6 && !moncom_inject_req) {
    const bool g0 = bit(moncom_reg2, 0), g1 = bit(moncom_reg2, 1), g2 = bit(moncom_reg2, 2);
    if (bit(pcv, 0) || g0)
      inject = static_cast<uint16_t>(0xB601 | (g2 ? 0 : 0x0800) | (g0 ? ((pcv & 0x1F) << 4) : 0x01D0));
    else
      inject = static_cast<uint16_t>(0x9000 | (g2 << 9) | 0x01D0 | (g1 ? 5 : 1));
  }
  core_inject_word = inject;
  core_inject_en = moncom_en && (moncom_inject_req || (moncom_run_mode == 6 && core_fetch_next));
  core_ir_load_alt = coretest_act || core_inject_en;
  core_ir_next = core_inject_en ? core_inject_word : static_cast<uint16_t>((flash_word_hi << 8) | flash_word_lo);

  // 10. Step strobes of the monitor's step counter.
  moncom_count_dec = bit(core_seq_flags, 3) && moncom_mode_count;
  moncom_count_zero = moncom_count_dec && (moncom_reg1 & 0x7FF) == 0;
  moncom_step_done = (bit(core_seq_flags, 2) || irq_ack) && moncom_run_mode == 2;
}

}  // namespace kelto_b
