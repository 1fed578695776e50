// Signals of the CPU: instruction fetch, decode and execution, register file, stack pointer, status register and counters.
#pragma once
#include <cstdint>

namespace kelto_a {

struct CpuSignals {
  uint8_t cpu_alu_a;
  uint8_t cpu_alu_b;
  uint8_t cpu_alu_cin;
  uint32_t cpu_alu_ctrl;  // 24 bits
  uint8_t cpu_alu_result;
  uint8_t cpu_alu_sum;
  uint8_t cpu_bit_onehot;
  uint8_t cpu_bit_operand;
  uint8_t cpu_bit_result;
  uint8_t cpu_bit_value;
  uint8_t cpu_branch_taken;
  uint8_t cpu_bus_act_q;
  uint8_t cpu_bus_attr;  // 6 bits
  uint8_t cpu_bus_req_q;
  uint8_t cpu_call_taken;
  uint16_t cpu_data_resp;  // 10 bits
  uint8_t cpu_data_stall;
  uint8_t cpu_decode_en;
  uint32_t cpu_decode_state[3];  // 76 bits
  uint8_t cpu_disp;  // 6 bits
  uint8_t cpu_exec_commit;
  uint8_t cpu_exec_phase;  // 4 bits
  uint8_t cpu_fetch_aux2_q;
  uint8_t cpu_fetch_aux_q;
  uint8_t cpu_fetch_req;
  uint32_t cpu_fetch_resp;  // 18 bits
  uint8_t cpu_fetch_strobe;
  uint8_t cpu_fetch_valid_q;
  uint16_t cpu_fetch_word_addr;
  uint8_t cpu_flag_c;
  uint8_t cpu_flag_h;
  uint8_t cpu_flag_mask;
  uint8_t cpu_flag_v;
  uint8_t cpu_flag_z;
  uint8_t cpu_flags_add;
  uint8_t cpu_flags_arith;
  uint8_t cpu_flow_break;
  uint16_t cpu_flow_events;  // 10 bits
  uint8_t cpu_flush;
  uint8_t cpu_halted_fan2;  // 2 bits
  uint8_t cpu_halted_fan7;  // 7 bits
  uint16_t cpu_halted_fan11;  // 11 bits
  uint8_t cpu_hold;
  uint8_t cpu_ie_change;
  uint8_t cpu_iflag_next;
  uint16_t cpu_instr;
  uint16_t cpu_instr2;
  uint8_t cpu_instr2_long;
  uint8_t cpu_instr_done_wire;  // 2 bits
  uint8_t cpu_instr_empty;
  uint16_t cpu_instr_fetched;
  uint16_t cpu_instr_hold;
  uint16_t cpu_instr_next;
  uint8_t cpu_instr_valid;
  uint8_t cpu_io_wr;
  uint8_t cpu_irq_ack_q;
  uint8_t cpu_irq_enter;
  uint8_t cpu_irq_req;
  uint8_t cpu_irq_return;
  uint8_t cpu_jump_taken;
  uint8_t cpu_line_fetch_allow;
  uint8_t cpu_line_fill;
  uint8_t cpu_line_gate_en;
  uint8_t cpu_line_inval;
  uint8_t cpu_line_miss_early;
  uint8_t cpu_line_pos_next;  // 5 bits
  uint8_t cpu_line_rel_inside;
  uint8_t cpu_line_step0;
  uint16_t cpu_line_sum;  // 12 bits
  uint8_t cpu_line_word_missing;
  uint8_t cpu_mem_access;
  uint16_t cpu_mul_a;  // 9 bits
  uint16_t cpu_mul_b;  // 9 bits
  uint8_t cpu_mul_carry;
  uint8_t cpu_mul_frac;
  uint32_t cpu_mul_product;  // 18 bits
  uint16_t cpu_mul_result;
  uint8_t cpu_nvm_acc;
  uint16_t cpu_opnd_d;
  uint16_t cpu_opnd_r;
  uint16_t cpu_pc;
  uint8_t cpu_pc_hold;
  uint16_t cpu_pc_next;
  uint16_t cpu_pc_step;
  uint8_t cpu_pop;
  uint8_t cpu_pop_rd;
  uint8_t cpu_pop_step;  // 2 bits
  uint8_t cpu_prot_hold;
  uint16_t cpu_ptr_inc;
  uint16_t cpu_ptr_next;
  uint8_t cpu_ptr_sel;  // 5 bits
  uint8_t cpu_ptr_update;
  uint8_t cpu_push_byte;
  uint8_t cpu_push_step;  // 3 bits
  uint16_t cpu_pword;
  uint8_t cpu_reg_d_addr;  // 5 bits
  uint8_t cpu_reg_r_addr;  // 5 bits
  uint16_t cpu_reg_resp;  // 9 bits
  uint8_t cpu_reg_wr_data;
  uint32_t cpu_reg_wr_mask;
  uint8_t cpu_reg_wr_req;
  uint32_t cpu_regs[8];  // 256 bits
  uint16_t cpu_result_word;
  uint8_t cpu_ret;
  uint8_t cpu_reti_pending;
  uint8_t cpu_seq_code;  // 3 bits
  uint8_t cpu_seq_next;
  uint8_t cpu_seq_pop;
  uint8_t cpu_seq_push;
  uint8_t cpu_seq_start;
  uint16_t cpu_sio_resp;  // 9 bits
  uint16_t cpu_sio_resp_cpu;  // 9 bits
  uint64_t cpu_sio_resp_ports;  // 54 bits (also named port_rdata_fast2)
  uint32_t cpu_sio_slot_resp[3];  // 72 bits
  uint32_t cpu_sio_slots[8];  // 248 bits
  uint8_t cpu_sio_wdata;
  uint32_t cpu_sio_word;  // 31 bits
  uint8_t cpu_skipio_bit;
  uint16_t cpu_sp;
  uint8_t cpu_sp_hi_wr;
  uint8_t cpu_sp_lo_wr;
  uint8_t cpu_special_strobe;  // 3 bits
  uint8_t cpu_sreg;
  uint8_t cpu_sreg_next;
  uint8_t cpu_sreg_wr;
  uint8_t cpu_stall;
  uint8_t cpu_stall_a;
  uint8_t cpu_stk_state;  // 3 bits
  uint16_t cpu_table16[16];
  uint8_t cpu_table16_index;  // 4 bits
  uint8_t cpu_table16_slot;  // 5 bits
  uint8_t cpu_table16_use;
  uint16_t cpu_table16_valid;
  uint8_t cpu_table16_wr;
  uint8_t cpu_unlock_count;  // 2 bits
  uint8_t cpu_unlock_state;  // 3 bits
  uint8_t cpu_unlock_wr;
  uint8_t cpu_wait_cond;
  uint8_t cpu_watch_reg_addr;  // 5 bits
  uint8_t cpu_watch_reg_kind;
  uint16_t cpu_wb_word;
  uint8_t cpu_word_skip;
  uint64_t cycle_counter;
  uint8_t halt_or_dbg;
  uint64_t lifetime_counter;
  uint8_t sm_req_a_q;
  uint8_t sm_req_b;
  uint8_t sm_req_b_q;
  uint8_t sm_rst_b8_q;
  uint8_t state_nxt;  // 4 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t cpu_attr_in_a;
  uint8_t cpu_attr_in_b;
  uint16_t cpu_bus_wr_a;  // 9 bits
  uint16_t cpu_bus_wr_b;  // 9 bits
  uint8_t cpu_exec_q_a;
  uint8_t cpu_exec_q_b;
  uint8_t cpu_exec_q_d;
  uint8_t cpu_fetch_aux;
  uint8_t cpu_fetch_aux2;
  uint8_t cpu_fetch_refill;
  uint8_t cpu_fetch_stall_a;
  uint8_t cpu_fetch_stall_b;
  uint8_t cpu_fetch_valid;
  uint8_t cpu_flush_req;
  uint8_t cpu_io_bit;
  uint8_t cpu_pc_hold_req;
  uint8_t cpu_phase_more;
  uint16_t cpu_ptr_base;
  uint8_t cpu_reg_wr_ack;
  uint16_t cpu_ret_hi;
  uint8_t cpu_sect_a;
  uint8_t cpu_sect_b;
  uint8_t cpu_seq_in_a;
  uint8_t cpu_seq_in_c;
  uint8_t cpu_seq_in_d;
  uint8_t cpu_seq_next_reg;
  uint8_t cpu_skip_reg;
  uint16_t cpu_sp_next;
  uint8_t cpu_spl_open_a;
  uint8_t cpu_spl_open_b;
  uint8_t cpu_stk_adj;
  uint8_t cpu_t16_clr;
  uint8_t cpu_t16_mark;
  uint8_t cpu_win_close_a;
  uint8_t cpu_win_keep;
  uint8_t cpu_wr_high;
  uint8_t sm_req_a;

  // Not a signal: the single-cycle path's inputs as its last run took them (cpu_sio_inputs), 0 once
  // forgotten. The path is the only writer of its outputs, so while they stand it is left out.
  uint64_t cpu_sio_key[2];
  // Not a signal: the result wires' inputs as their last run took them (cpu_result_inputs), 0 once
  // forgotten. They are the only writer of their outputs, so while those stand they are left out.
  uint64_t cpu_result_key[6];
  // Not a signal: the R operand's wires' inputs as their last run took them (cpu_operand_r_inputs),
  // 0 once forgotten. They are the only writer of their outputs, so while those stand they are
  // left out.
  uint64_t cpu_operand_r_key[8];
};

}  // namespace kelto_a
