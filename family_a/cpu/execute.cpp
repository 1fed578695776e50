// CPU execute and write-back on the rising CPU clock: program counter, stack pointer, status
// register and register file, the phase counter, the protected-write window, the multiplier
// operands and product, the stack sequencer's registered state and the fetch line.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"

namespace kelto_a {

using namespace cpu::wires;

namespace {

inline unsigned field(uint64_t v, unsigned lsb, unsigned width) {
  return static_cast<unsigned>(v >> lsb) & ((1u << width) - 1u);
}

// Value of the protected-write window state for a key byte: 1, 2 or 4 for the three keys, else 0.
constexpr uint8_t window_for_key(uint8_t data) {
  return data == kConfig.cpu_protect_keys[0]   ? 1
         : data == kConfig.cpu_protect_keys[1] ? 2
         : data == kConfig.cpu_protect_keys[2] ? 4
                                               : 0;
}

}  // namespace

void Vsim_top::_sequent__TOP__349(Syms*) { cpu_execute_clock(); }

void Vsim_top::cpu_execute_clock() {
  if (rst_status >> 5 & 1u) {
    cpu_pc = (reset_ctrl_0042 & 1u) ? static_cast<uint16_t>(kConfig.cpu_boot_entry &
                                                             (sys_cfg_flash_word_last >> 1))
                                    : 0;
    cpu_sp = kConfig.cpu_sp_reset;
    cpu_sreg = 0;
    for (uint32_t& r : cpu_regs) r = 0;
    cpu_exec_phase = 0;
    cpu_unlock_state = cpu_unlock_count = cpu_exec_q_d = 0;
    cpu_reti_pending = cpu_flush_req = cpu_seq_next_reg = 0;
    cpu_exec_q_a = cpu_skipio_bit = cpu_skip_reg = 0;
    cpu_stk_state = 0;
    cpu_seq_in_a = 1;
    cpu_seq_in_c = 0;
    cpu_bus_act_q = cpu_bus_req_q = cpu_reg_wr_ack = 0;
    cpu_mul_a = cpu_mul_b = 0;
    cpu_mul_frac = 0;
    cpu_pword = 0;
    for (uint16_t& e : cpu_table16) e = 0;
    cpu_table16_valid = 0;
    cpu_table16_slot = 0x1F;
    cpu_table16_use = cpu_table16_wr = cpu_table16_index = 0;
    cpu_ret_hi = 0;
    cpu_exec_q_b = 0;
    cpu_execute_tail();
    return;
  }

  const bool s = cpu_stall;
  const bool busy = cpu_hold;
  const unsigned run_state = ocd_run_state & 7u;
  const bool halted = run_state == kRunStateHalted;
  const uint64_t cmd = ocd_cpu_write;
  const uint32_t* D = cpu_decode_state;
  const uint16_t pc_old = cpu_pc;
  const uint8_t phase_old = cpu_exec_phase;
  const uint8_t dbg_hold_old = cpu_flush_req;

  // Program counter, stack pointer, status register.
  if (!s || field(cmd, 32, 2) != 0 || (cpu_pop_step != 0 && !cpu_bus_act_q)) cpu_pc = cpu_pc_next;
  if (field(cmd, 30, 2) != 0 || cpu_sp_hi_wr || cpu_sp_lo_wr ||
      (!s && (cpu_pop || cpu_seq_pop || cpu_stk_adj)) || (!busy && (cpu_pop || cpu_seq_in_d)))
    cpu_sp = cpu_sp_next;
  if (!s || cpu_sreg_wr || (cmd >> 28 & 1u)) cpu_sreg = cpu_sreg_next;

  // Register file: pointer update, product, then the byte writes; a later write wins.
  if (cpu_exec_commit) {
    if (cpu_ptr_update) chip::set_field(cpu_regs, 8u * cpu_ptr_sel, 16, cpu_ptr_next);
    if (cpu_alu_ctrl >> 20 & 1u) chip::set_field(cpu_regs, 0, 16, cpu_result_word);
    const uint32_t mask = cpu_reg_wr_mask;
    const uint8_t lo = static_cast<uint8_t>(cpu_wb_word);
    const uint8_t hi = static_cast<uint8_t>(cpu_wb_word >> 8);
    for (unsigned n = 0; n < 32; ++n)
      if (mask >> n & 1u) chip::set_field(cpu_regs, 8 * n, 8, (n & 1u) && cpu_wr_high ? hi : lo);
  }

  // Phase counter: restarts when the next word enters the instruction register.
  if ((cpu_fetch_refill && !s) || (cpu_mem_access && !busy))
    cpu_exec_phase = 0;
  else if ((cpu_phase_more && !busy) || (cpu_instr_valid && !s))
    cpu_exec_phase = static_cast<uint8_t>((phase_old + 1) & 0xF);

  // Protected-write window.
  const bool start = (cpu_instr_valid && cpu_fetch_refill && !s) || (cpu_mem_access && !busy);
  const bool open = cpu_exec_q_d || cpu_unlock_state != 0;
  const bool io_write = cpu_sio_word >> 9 & 1u;
  const bool bus_write = bus_io_write >> 8 & 1u;
  const bool close = ((cpu_win_close_a || bus_write || io_write) && !cpu_win_keep) ||
                     (cpu_special_strobe >> 1 & 1u);
  const bool count_end = cpu_unlock_count == 3 && ocd_cpu_free && start;
  const uint8_t state_old = cpu_unlock_state, count_old = cpu_unlock_count;
  if (state_old == 0 && count_old == 0 && cpu_unlock_wr)
    cpu_unlock_state = window_for_key(cpu_reg_wr_data);
  else if (close || count_end)
    cpu_unlock_state = 0;
  if (open && !((bus_write || io_write) && !cpu_win_keep))
    cpu_unlock_count = static_cast<uint8_t>((count_old + (start && ocd_cpu_free)) & 3u);
  else
    cpu_unlock_count = 0;
  if (cpu_sp_lo_wr && (cpu_spl_open_a || cpu_spl_open_b))
    cpu_exec_q_d = 1;
  else if (close || count_end)
    cpu_exec_q_d = 0;

  // Return from interrupt.
  if (!s) {
    if (dbit(D, cpu::dec::kReturn) && phase_old == 0 && (cpu_instr >> 4 & 1u))
      cpu_reti_pending = 1;
    else if (cpu_irq_return)
      cpu_reti_pending = 0;
  }

  // Multiplier operands (first multiply cycle).
  if (!s && (cpu_alu_ctrl >> 19 & 1u)) {
    const uint16_t a = cpu_opnd_d & 0xFFu, b = cpu_opnd_r & 0xFFu;
    cpu_mul_frac = cpu_alu_ctrl >> 23 & 1u;
    cpu_mul_a = static_cast<uint16_t>(a | (((cpu_alu_ctrl >> 21 & 1u) && (a & 0x80u)) ? 0x100u : 0));
    cpu_mul_b = static_cast<uint16_t>(b | (((cpu_alu_ctrl >> 22 & 1u) && (b & 0x80u)) ? 0x100u : 0));
  }

  // Stack sequencer.
  const bool stepping = cpu_seq_push || cpu_seq_pop;
  if (!s) {
    cpu_stk_state = cpu_seq_code;
    cpu_seq_in_a = 1;
    cpu_skip_reg = cpu_io_bit;
    cpu_seq_next_reg = cpu_fetch_refill || dbg_hold_old;
    cpu_ret_hi = pc_old;
  } else if (!busy && stepping) {
    cpu_seq_in_a = 0;
  }
  cpu_seq_in_c = cpu_pop_rd && !busy;

  // I/O-bit skip captured while its read is stalled.
  if (!s) {
    cpu_exec_q_a = 0;
    cpu_skipio_bit = 0;
  } else if (!(cpu_sio_resp & 1u) && (cpu_sio_word >> 10 & 1u) && dbit(D, cpu::dec::kSkipIoBit) &&
             phase_old == 0) {
    cpu_exec_q_a = 1;
    cpu_skipio_bit = cpu_io_bit;
  }

  // Debug hold of a debugger-supplied instruction.
  if (run_state == kRunStateRelease && !s)
    cpu_flush_req = 0;
  else if (ocd_enabled && halted && field(cmd, 36, 2) != 0)
    cpu_flush_req = 1;

  // Fetch line, from the values before this edge.
  if (cpu_table16_wr && cpu_line_gate_en) cpu_table16[cpu_table16_index] = cpu_pword;
  if (cpu_line_gate_en) {
    const bool brk = dbit(D, cpu::dec::kBreak);
    const uint8_t slot = cpu_table16_slot;
    const uint8_t use = cpu_table16_use;
    if ((cpu_line_inval && !s) || brk || (cpu_t16_clr && !s))
      cpu_table16_valid = 0;
    else if (cpu_line_fill && !s)
      cpu_table16_valid = 0x8000;
    else if (cpu_t16_mark)
      cpu_table16_valid = static_cast<uint16_t>(cpu_table16_valid | 1u << (slot & 15u));
    cpu_table16_wr = cpu_line_fill || cpu_t16_mark;
    if (cpu_table16_wr) cpu_table16_index = pc_old & 15u;
    if (!s || brk) {
      if (cpu_line_inval || cpu_t16_clr || brk)
        cpu_table16_slot = 0x1F;
      else if (use || cpu_line_fill)
        cpu_table16_slot = cpu_line_pos_next;
      if (cpu_t16_clr || brk)
        cpu_table16_use = 0;
      else if (cpu_line_fill)
        cpu_table16_use = 1;
    }
  }
  if (cpu_fetch_aux_q || (!halted && field(cmd, 36, 2) != 0)) {
    cpu_pword = static_cast<uint16_t>(cpu_fetch_resp >> 2);
  } else if (halted) {
    if (field(cmd, 32, 2) != 0)
      cpu_pword = 0;
    else {
      if (cmd >> 34 & 1u) cpu_pword = static_cast<uint16_t>((cpu_pword & 0xFF00u) | field(cmd, 12, 8));
      if (cmd >> 35 & 1u) cpu_pword = static_cast<uint16_t>((cpu_pword & 0x00FFu) | field(cmd, 20, 8) << 8);
    }
  }

  // One-cycle copies of the bus waits.
  cpu_bus_act_q = (cpu_data_resp & 3u) != 0;
  cpu_bus_req_q = (bus_data_word & 3u) != 0;
  cpu_reg_wr_ack = ((cpu_reg_resp | cpu_sio_resp_cpu) & 1u) != 0;

  cpu_execute_tail();
}

// Wires of the execute block recomputed from its registers: the product of the operands just
// loaded, and whether the stack sequencer is popping.
void Vsim_top::cpu_execute_tail() {
  const int32_t a = (cpu_mul_a & 0x100u) ? static_cast<int32_t>(cpu_mul_a) - 0x200 : cpu_mul_a;
  const int32_t b = (cpu_mul_b & 0x100u) ? static_cast<int32_t>(cpu_mul_b) - 0x200 : cpu_mul_b;
  const uint32_t product = static_cast<uint32_t>(a * b) & 0x3FFFFu;
  cpu_mul_product = product;
  cpu_mul_carry = product >> 15 & 1u;
  cpu_mul_result = static_cast<uint16_t>(cpu_mul_frac ? product << 1 : product);
  cpu_fetch_stall_b = cpu_stk_state >= 5;
}

}  // namespace kelto_a
