// Result stage of the core: the ALU result select, the zero test, the bit-replaced byte of the
// bit instructions, the skip condition, carry, overflow and the new status flags, the register
// write-back byte and word, and the gating of interrupts by the boot-section lock bits.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
}  // namespace

void Vsim_top::cpu_result_stage() {
  const uint32_t c = core_ctrl_vec, k = core_op_class, a = core_op_attr;
  const uint16_t w = core_instr_dec;
  const uint8_t ra = alu_a, rb = alu_b;
  const uint8_t op = core_opa & 0xFF;  // the register operand tested by shifts and overflow

  // The multiplier's product is the word result; its zero test is the whole word.
  core_word_res = mul_result;
  core_word_x = mul_result;
  core_word_y = mul_result;

  // Bit instructions: the byte with bit n replaced, from a register or from the I/O bus.
  core_bit_src = bit(w, 14) ? op : io_rd_data;
  const unsigned n = w & 7;
  core_bit_res = static_cast<uint8_t>((core_bit_src & ~(1u << n)) | (core_bit_val << n));

  uint8_t out;
  if (bit(c, 8))
    out = alu_sum;
  else if (bit(c, 23))
    out = mul_result & 0xFF;
  else if (bit(c, 7))
    out = ra | rb;
  else if (bit(c, 6))
    out = ra & rb;
  else if (bit(k, 15))
    out = ra ^ rb;
  else if (bit(c, 3))
    out = static_cast<uint8_t>((ra >> 1) | (((bit(k, 4) && bit(ra, 7)) || (bit(k, 23) && bit(core_sreg, 0))) << 7));
  else if (bit(c, 5))
    out = core_bit_res;
  else if (bit(k, 27))
    out = static_cast<uint8_t>((ra << 4) | (ra >> 4));
  else if (bit(a, 13) || core_mov_sel)
    out = core_bitop_wdata;
  else
    out = ra;
  core_alu_out = out;
  core_alu_zero = bit(c, 23) ? (core_word_x == 0 || core_word_y == 0) : out == 0;
  core_result_word = static_cast<uint16_t>((core_word_res & 0xFF00) | out);

  // Skip condition of the bit tests and of compare-and-skip, in the first cycle only.
  if (core_busy != 0)
    core_cmp_eq = 0;
  else if (bit(k, 24) || bit(k, 26))
    core_cmp_eq = bit(core_bit_src, n) == bit(w, 9);
  else
    core_cmp_eq = bit(k, 12) && ra == rb;

  // Boot-section interrupt gating.
  irq_from_app = !boot_reset_sel && iflshifrww_addr_in_boot;
  irq_from_boot = boot_reset_sel && !iflshifrww_addr_in_boot;
  const bool block_a = (blbit12 && irq_from_app) || (blbit02 && irq_from_boot);
  tc_wake_block_a = block_a;
  irq_sect_changed = (irq_sect_a_q != irq_from_app) || (irq_sect_b_q != irq_from_boot);
  tc_wake_block_b = irq_sect_hold && !irq_sect_changed;
  irq_take = irq_req_vec != 0 && irq_global_en && !tc_wake_block_b;
  irq_take_blocked = irq_take && block_a;

  // Carry.
  const unsigned wsel = core_wr_lo + 2u * bit(c, 23);
  const unsigned four = (bit(c, 1) << 3) | (bit(c, 3) << 2) | (bit(k, 20) << 1) | bit(k, 10);
  if ((wsel == 2 || wsel == 1) && four == 0)
    core_carry_out = alu_carry;
  else if (wsel == 0 && four == 8)
    core_carry_out = !alu_carry;
  else if (wsel == 0 && four == 4)
    core_carry_out = bit(op, 0);
  else if (wsel == 0 && four == 2)
    core_carry_out = !core_alu_zero;
  else if (wsel == 0 && four == 1)
    core_carry_out = 1;
  else
    core_carry_out = 0;

  // Overflow.
  const unsigned vsel = ((bit(k, 0) || bit(k, 1) || bit(c, 1) || bit(c, 11)) << 4) | (bit(c, 3) << 3) |
                        ((bit(k, 20) || bit(k, 14)) << 2) | (bit(k, 16) << 1) | (bit(k, 10) || bit(c, 2));
  const bool r7 = bit(out, 7);
  bool v = false;
  if (vsel == 16)
    v = bit(rb, 7) ? (bit(op, 7) && !r7) : (r7 && !bit(op, 7));
  else if (vsel == 8)
    v = r7 != bit(op, 0);
  else if (vsel == 4)
    v = op == 0x80;
  else if (vsel == 2)
    v = op == 0x7F;
  core_ovf_out = v;

  core_flags_hi = alu_hflag;
  const bool z = core_alu_zero && (bit(core_sreg, 1) || !(bit(c, 5) || bit(c, 10)));
  const bool nf = r7;
  core_flags_next = static_cast<uint8_t>(core_carry_out | (z << 1) | (nf << 2) | (v << 3) | ((nf != v) << 4) |
                                         ((core_flags_hi & 3) << 5));

  // Register write-back. A program-memory load writes its byte: the self-programming block reads
  // no fuse or lock byte through this path yet.
  spm_rd_arm = 1;
  const bool ptr_line = core_busy == 0 && (bit(a, 11) || bit(a, 4) || bit(a, 16));
  uint8_t wb;
  if (nvm_wb_clear)
    wb = 0;
  else if (core_mov_sel || bit(c, 10) || (core_busy == 0 && (bit(k, 1) || bit(k, 25))) || core_alu_flag)
    wb = out;
  else if (bit(a, 13) || (core_busy == 1 && (bit(k, 31) || bit(a, 1) || bit(a, 6)) && !core_mov_sel))
    wb = watch_data_k2 ? core_rdata : io_rd_data;
  else if (bit(a, 3) && core_busy == 2 && spm_rd_arm)
    wb = core_pmload_byte ? static_cast<uint8_t>(core_instr2 >> 8) : static_cast<uint8_t>(core_instr2);
  else if (ptr_line)
    wb = core_ea & 0xFF;
  else if (bit(a, 15))
    wb = static_cast<uint8_t>((((w >> 8) & 0xF) << 4) | (w & 0xF));
  else
    wb = io_rd_data;
  core_wb_byte = wb;
  core_wb_data = core_mov_sel ? (core_opb & 0xFF) : wb;
  const uint8_t hi = bit(c, 23) ? (core_word_res >> 8) : bit(k, 19) ? (core_opb >> 8) : (core_ea >> 8);
  core_wb_word = static_cast<uint16_t>((hi << 8) | wb);
  const bool took_ptr = ptr_line && !nvm_wb_clear &&
                        !(core_mov_sel || bit(c, 10) || (core_busy == 0 && (bit(k, 1) || bit(k, 25))) || core_alu_flag) &&
                        !(bit(a, 13) || (core_busy == 1 && (bit(k, 31) || bit(a, 1) || bit(a, 6))));
  core_wb_pair = bit(k, 19) || bit(c, 23) || took_ptr;
}

}  // namespace kelto_b
