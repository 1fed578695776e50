// CPU fetch control: the single-cycle I/O path to the first eight register slots, the skip
// condition, interrupt entry, program-flow events and the fetch-line window, the next fetch address
// and program counter, the fetch request, the stalls, and the hand-over of the next instruction
// word to the fetch/decode block.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"
#include "family_a/cpu/sio_slots.h"

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

// What the single-cycle path reads: the CPU's slot word, the I/O bus register's hold of the first
// eight slots (its write bits and whether its slot is one of them), the read-modify-write select and
// the slots' three response sources. No other function writes what the path writes (its slot
// responses it packs before it reads them).
Vsim_top::WideKey<2> Vsim_top::cpu_sio_inputs() const {
  const uint64_t ports = VL_UNLIKELY(m_memoKeyDrop == kDropSioPortsWord) ? 0 : cpu_sio_resp_ports;
  return {{uint64_t{cpu_sio_word & 0x7FFFFFFFu} | uint64_t{(bus_io_write >> 9) & 3u} << 31 |
               uint64_t{bus_io_slot_sel <= cpu::sio::kBlockLimit} << 33 | uint64_t{cpu_instr_done_wire & 3u} << 34 |
               uint64_t{gp_rdata2 & 0x1FFu} << 36 | uint64_t{cpu_sio_resp_cpu & 0x1FFu} << 45 | uint64_t{1} << 63,
           ports & ((uint64_t{1} << 54) - 1)}};
}

// Single-cycle I/O path: slot words, response and read-modify-write data.
void Vsim_top::cpu_sio_path() {
  if (!wires_due(cpu_sio_key, cpu_sio_inputs())) return;
  const uint32_t word = cpu_sio_word;
  const cpu::sio::Select sel = cpu::sio::select(word, bus_io_write, bus_io_slot_sel);

  chip::set_field(cpu_sio_slot_resp, 0, 54, cpu_sio_resp_ports);
  chip::set_field(cpu_sio_slot_resp, 54, 9, gp_rdata2);
  chip::set_field(cpu_sio_slot_resp, 63, 9, cpu_sio_resp_cpu);
  uint16_t resp = sel.valid ? static_cast<uint16_t>(chip::get_field(cpu_sio_slot_resp, 9 * sel.hit, 9)) : 0;
  if (sel.blocked && (word >> 9 & 3u)) resp |= 1u;
  cpu_sio_resp = resp;

  cpu_sio_wdata = cpu::sio::write_data(word, static_cast<uint8_t>(resp >> 1), cpu_instr_done_wire);
  for (unsigned i = 0; i < 8; ++i)
    chip::set_field(cpu_sio_slots, 31 * i, 31, cpu::sio::slot_word(word, cpu_sio_wdata, sel.valid && i == sel.hit));
}

// Skip condition of the compare-and-skip and bit-test-and-skip classes.
void Vsim_top::cpu_skip_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint16_t i = cpu_instr;
  cpu_bit_operand = (i >> 14 & 1u) ? static_cast<uint8_t>(cpu_opnd_d) : static_cast<uint8_t>(cpu_sio_resp >> 1);
  bool skip = false;
  if (cpu_exec_phase == 0) {
    const bool bit_test = (dbit(D, kSkipIoBit) && !cpu_exec_q_a) || dbit(D, kSkipRegBit);
    skip = (bit_test && (cpu_bit_operand >> (i & 7u) & 1u) == (i >> 9 & 1u)) ||
           (dbit(D, kCompareSkipEq) && (cpu_opnd_d & 0xFFu) == (cpu_opnd_r & 0xFFu)) ||
           (dbit(D, kSkipIoBit) && cpu_exec_q_a && cpu_skipio_bit);
  }
  cpu_io_bit = skip;
}

// Interrupt entry and the in-sequence decision, and the program-counter hold that entry forces.
void Vsim_top::cpu_entry_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint32_t x = cpu_alu_ctrl;
  const bool first = cpu_exec_phase == 0;
  irq_take_en = cpu_iflag_next && (cpu_sreg >> 7 & 1u);
  cpu_irq_req = ((irq_cpu_req & 3u) != 0 && !irq_hold_b && irq_take_en && !irq_hold_a) || irq_nmi_req;
  cpu_flow_break = cpu_branch_taken || cpu_phase_more || cpu_fetch_stall_a || xbit(x, 19) ||
                   xbit(x, 18) || xbit(x, 9) || xbit(x, 16) || xbit(x, 15) ||
                   (first && (dbit(D, kLoadDirect) || dbit(D, kStoreDirect))) ||
                   (first && dbit(D, kSkipIoBit) && cpu_skip_reg) ||
                   (dbit(D, kTwoWord) && cpu_skip_reg) || cpu_io_bit;
  cpu_flush = cpu_seq_start || cpu_flush_req || (rst_status >> 5 & 1u) || cpu_flow_break;
  cpu_irq_enter = cpu_irq_req && !(dbg_cpu_stall || cpu_pc_hold_req || cpu_flow_break || cpu_prot_hold);
  cpu_seq_next = !(cpu_irq_enter || cpu_flush);
  cpu_pc_hold = cpu_pc_hold_req || cpu_phase_more || xbit(x, 19) || xbit(x, 9) ||
                (ocd_run_state & 7u) == kRunStateRelease || cpu_irq_enter;
}

// Jump and flow events, and the fetch-line window.
void Vsim_top::cpu_flow_line_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint32_t x = cpu_alu_ctrl;
  const uint16_t i = cpu_instr;
  const bool first = cpu_exec_phase == 0;
  const bool rel_jump = first && dbit(D, kJumpRel) && !(i >> 12 & 1u);
  cpu_jump_taken = cpu_branch_taken || xbit(x, 16) || (first && dbit(D, kIndirect) && !(i >> 8 & 1u)) ||
                   rel_jump || cpu_io_bit;
  const bool not_skipping =
      !cpu_io_bit && first &&
      ((dbit(D, kSkipIoBit) && !cpu_skip_reg) || dbit(D, kSkipRegBit) || dbit(D, kCompareSkipEq));
  // Bits 0, 1, 5 and 6 are this network's; the others stay as the registers and the operand wires
  // left them.
  cpu_flow_events = static_cast<uint16_t>((cpu_flow_events & ~(1u << 0 | 1u << 1 | 1u << 5 | 1u << 6)) |
                                          (cpu_io_bit << 6 | not_skipping << 5 | cpu_jump_taken << 1 |
                                           (cpu_ret || cpu_call_taken || dbg_cpu_stall || cpu_jump_taken)));
  const uint16_t ev = cpu_flow_events;

  const unsigned step = cpu_pc_step & 0xFFFu, pos = cpu_table16_slot;
  const unsigned sum = (pos + 0xFE0u + step) & 0xFFFu;
  const bool inside = (sum >> 5) == 0x7F;
  cpu_line_sum = static_cast<uint16_t>(sum);
  const bool nonseq = xbit(x, 15) || xbit(x, 16) || dbg_cpu_stall || (first && dbit(D, kIndirect)) || cpu_pc_hold;
  cpu_line_pos_next = static_cast<uint8_t>(nonseq ? pos : sum & 0x1Fu);

  const bool v = cpu_table16_use;
  bool rel_inside = false, miss = false, inval = false, step0 = false, word_missing = false;
  if (dbg_cpu_stall || dbit(D, kBreak) || (ev >> 2 & 7u)) {
    inval = true;
    miss = v;
  } else if (ev >> 5 & 7u) {
    miss = v && !inside;
  } else if (step == 0) {
    step0 = true;
    miss = pos == 31;
  } else if ((ev >> 8 & 1u) || rel_jump) {
    rel_inside = inside;
    miss = !inside;
    inval = !inside && sum != 0;
  } else if (ev >> 1 & 1u) {
    inval = true;
    miss = v;
  } else {
    miss = v && !inside;
  }
  if ((sum >> 4 & 1u) && (v || rel_inside))
    word_missing = !(cpu_table16_valid >> (cpu_line_pos_next & 15u) & 1u);
  cpu_line_rel_inside = rel_inside;
  cpu_line_fill = rel_inside && !(v || inval);
  cpu_line_miss_early = miss;
  cpu_fetch_aux2 = !((cpu_line_pos_next >> 4 & 1u) || miss) || word_missing;
  cpu_line_fetch_allow = cpu_fetch_aux2 || miss;
  const bool dbg_write = (ocd_cpu_write >> 34 & 0xFu) != 0;
  cpu_t16_clr = miss || (v && dbg_write);
  cpu_line_inval = inval || dbg_write;
  cpu_line_word_missing = word_missing;
  cpu_line_step0 = step0;
  cpu_t16_mark = cpu_fetch_aux_q && cpu_fetch_aux2_q && (pos >> 4 & 1u) && v &&
                 !(dbg_write || step0 || cpu_line_inval);
}

// The word the fetch/decode block takes next: while a fetch is answered (cpu_fetch_aux_q) the fetch
// response's data (dbusif_fetch_data, with the boot attribute the request carries: bit 5 of
// cpu_bus_attr), else the held word. Formed ahead of the fetch request, whose skip step tests it for
// a two-word instruction, so that the request reads the value the pass ends with.
void Vsim_top::cpu_fetched_word_wire() {
  cpu_instr_fetched = cpu_fetch_aux_q ? dbusif_fetch_data(cpu_bus_attr >> 5 & 1u) : cpu_instr_hold;
}

// Next fetch address, next program counter and the fetch request word.
void Vsim_top::cpu_fetch_request_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint32_t x = cpu_alu_ctrl;
  const uint16_t m = sys_cfg_flash_word_last >> 1;
  const uint16_t p = cpu_pc;
  const uint8_t data = static_cast<uint8_t>(cpu_data_resp >> 2);
  const bool pop_low = cpu_pop_step == 1 && !cpu_bus_act_q;
  const bool pop_high = (cpu_pop_step >> 1 & 1u) && !cpu_bus_act_q;
  uint16_t f;
  if (pop_low)
    f = static_cast<uint16_t>((p & 0xFF00u) | data);
  else if (cpu_exec_phase == 0 && dbit(D, kIndirect))
    f = static_cast<uint16_t>(chip::get_field(cpu_regs, 240, 16));
  else if (xbit(x, 15) || xbit(x, 16))
    f = cpu_instr2;
  else if (dbg_cpu_stall)
    f = irq_vec_in_boot ? irq_vector_addr : static_cast<uint16_t>(sys_cfg_sect_end8 << 7 | irq_vector_addr);
  else if (cpu_pc_hold)
    f = p;
  else if (cpu_io_bit && is_two_word(cpu_instr_fetched))
    f = static_cast<uint16_t>(p + 2);  // a skip steps over both words of the skipped instruction at once
  else
    f = static_cast<uint16_t>(p + cpu_pc_step);
  cpu_fetch_word_addr = f & m;

  uint16_t n = ((ocd_run_state & 7u) == kRunStateHalted || cpu_pop_step != 0) ? p : cpu_fetch_word_addr;
  if (pop_high) n = static_cast<uint16_t>((n & 0x00FFu) | data << 8);
  if (pop_low) n = static_cast<uint16_t>((n & 0xFF00u) | data);
  if (ocd_cpu_write >> 32 & 1u) n = static_cast<uint16_t>((n & 0xFF00u) | (ocd_cpu_write >> 12 & 0xFFu));
  if (ocd_cpu_write >> 33 & 1u) n = static_cast<uint16_t>((n & 0x00FFu) | (ocd_cpu_write >> 20 & 0xFFu) << 8);
  cpu_pc_next = n & m;

  cpu_fetch_strobe = cpu_fetch_req && (!cpu_line_gate_en || !(cpu_table16_use || cpu_line_fill) ||
                                       cpu_line_fetch_allow);
  dbusif_fetch_addr = static_cast<uint16_t>(cpu_fetch_word_addr << 1);
  dbusif_fetch_req = uint64_t{dbusif_fetch_addr} << 27 | uint64_t{cpu_fetch_strobe} << 10 |
                     uint64_t{cpu_bus_attr} << 2;
}

// Stalls, the decoder hand-over, special-instruction strobes and the return from interrupt; then
// the hand-over of the next word: refill marks an instruction boundary (never at interrupt entry),
// and the first word after reset is loaded but not executed, while the program counter still
// stands at its reset value.
void Vsim_top::cpu_fetch_stall_wires() {
  const uint32_t* D = cpu_decode_state;
  const bool first = cpu_exec_phase == 0;
  const unsigned state = ocd_run_state & 7u;
  const bool dbg_instr = (ocd_cpu_write >> 36 & 3u) != 0;
  const bool brk = first && dbit(D, kBreak);
  cpu_data_stall = (cpu_sio_resp & 1u) || crc_cpu_hold || (cpu_data_resp & 3u) != 0;
  const bool b = dbg_instr || cpu_data_stall || (cpu_fetch_resp & 3u) != 0;
  const bool run_allowed = state == 6 || state == 7 || !dbg_halt_req || (state == 0 && !brk) ||
                           (state == 2 && ocd_run_cond_a && !ocd_run_cond_b && !ocd_run_cond_c &&
                            !(ocd_run_state >> 8 & 1u));
  cpu_hold = (cpu_sio_resp & 1u) || slpbus_cpuwait || (cpu_data_resp & 3u) != 0 || !run_allowed;
  cpu_stall = cpu_hold || crc_cpu_hold || (cpu_fetch_resp & 3u) != 0;
  cpu_fetch_aux = cpu_fetch_strobe && !b;
  cpu_decode_en = (cpu_fetch_req && !b) || (first && dbit(D, kSleep) && !cpu_stall);
  cpu_exec_commit = ((cpu_ptr_update || cpu_reg_wr_req) && !cpu_hold) || !cpu_stall || state == kRunStateHalted;

  uint16_t next = state == kRunStateHalted ? cpu_instr : cpu_instr_fetched;
  if (ocd_cpu_write >> 36 & 1u) next = static_cast<uint16_t>((next & 0xFF00u) | (ocd_cpu_write >> 12 & 0xFFu));
  if (ocd_cpu_write >> 37 & 1u) next = static_cast<uint16_t>((next & 0x00FFu) | (ocd_cpu_write >> 20 & 0xFFu) << 8);
  cpu_instr_next = next;

  cpu_special_strobe = static_cast<uint8_t>(
      brk << 2 | (first && !cpu_stall) * (dbit(D, kSleep) << 1 | dbit(D, kWatchdogReset)));
  cpu_irq_return = (cpu_irq_enter || cpu_seq_next) && cpu_reti_pending && !cpu_stall;

  cpu_fetch_refill = cpu_decode_en && cpu_seq_next && !cpu_pc_hold;
  cpu_fetch_valid = cpu_fetch_refill && !cpu_instr_empty;
}

}  // namespace kelto_a
