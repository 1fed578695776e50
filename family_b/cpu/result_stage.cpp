// Result stage of the core: the ALU result select, the zero test, the bit-replaced byte of the
// bit instructions, the skip condition, carry, overflow and the new status flags, the register
// write-back byte and word, and the gating of interrupts by the boot-section lock bits.
#include "family_b/model/Vsim_top.h"
#include "family_b/cpu/decode_tables.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
}  // namespace

void Vsim_top::cpu_result_stage() {
  using namespace cpu_decode::result_sel;
  const uint32_t sel = core_result_sel;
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

  // The result byte: the sum first (its select is kept through a masked cycle), then the one the
  // decoded word selects.
  uint8_t out;
  if (bit(core_ctrl_vec, 8)) {
    out = alu_sum;
  } else {
    switch ((sel >> kOut) & 0xF) {
      case kOutMulLow: out = mul_result & 0xFF; break;
      case kOutOr: out = ra | rb; break;
      case kOutAnd: out = ra & rb; break;
      case kOutXor: out = ra ^ rb; break;
      case kOutShift:
        out = static_cast<uint8_t>(
            (ra >> 1) | (((bit(sel, kShiftSign) && bit(ra, 7)) || (bit(sel, kShiftCarry) && bit(core_sreg, 0))) << 7));
        break;
      case kOutBit: out = core_bit_res; break;
      case kOutSwap: out = static_cast<uint8_t>((ra << 4) | (ra >> 4)); break;
      case kOutBitop: out = core_bitop_wdata; break;
      default: out = core_mov_sel ? core_bitop_wdata : ra; break;
    }
  }
  core_alu_out = out;
  core_alu_zero = bit(sel, kZeroWord) ? (core_word_x == 0 || core_word_y == 0) : out == 0;
  core_result_word = static_cast<uint16_t>((core_word_res & 0xFF00) | out);

  // Skip condition of the bit tests and of compare-and-skip, in the first cycle only.
  const unsigned cmp = (sel >> kCmp) & 3;
  core_cmp_eq = cmp == 1 ? bit(core_bit_src, n) == bit(w, 9) : cmp == 2 && ra == rb;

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
  switch ((sel >> kCarry) & 7) {
    case kCarryAlu: core_carry_out = alu_carry; break;
    case kCarryAluInv: core_carry_out = !alu_carry; break;
    case kCarryBit0: core_carry_out = bit(op, 0); break;
    case kCarryNotZero: core_carry_out = !core_alu_zero; break;
    case kCarryOne: core_carry_out = 1; break;
    default: core_carry_out = 0; break;
  }

  // Overflow.
  const bool r7 = bit(out, 7);
  bool v = false;
  switch ((sel >> kOvf) & 7) {
    case kOvfAdd: v = bit(rb, 7) ? (bit(op, 7) && !r7) : (r7 && !bit(op, 7)); break;
    case kOvfShift: v = r7 != bit(op, 0); break;
    case kOvfNeg: v = op == 0x80; break;
    case kOvfDec: v = op == 0x7F; break;
    default: break;
  }
  core_ovf_out = v;

  core_flags_hi = alu_hflag;
  const bool z = core_alu_zero && (bit(core_sreg, 1) || !bit(sel, kZeroChain));
  const bool nf = r7;
  core_flags_next = static_cast<uint8_t>(core_carry_out | (z << 1) | (nf << 2) | (v << 3) | ((nf != v) << 4) |
                                         ((core_flags_hi & 3) << 5));

  // Register write-back: cleared by the NVM controller, the result for a register copy, else the
  // byte the decoded word selects. A program-memory load writes its byte: the self-programming block
  // reads no fuse or lock byte through this path yet.
  spm_rd_arm = 1;
  const unsigned wb_sel = (sel >> kWb) & 7;
  uint8_t wb;
  if (nvm_wb_clear) {
    wb = 0;
  } else if (core_mov_sel) {
    wb = out;
  } else {
    switch (wb_sel) {
      case kWbOut: wb = out; break;
      case kWbLoad: wb = watch_data_k2 ? core_rdata : io_rd_data; break;
      case kWbPmByte: wb = core_pmload_byte ? static_cast<uint8_t>(core_instr2 >> 8) : static_cast<uint8_t>(core_instr2); break;
      case kWbPtr: wb = core_ea & 0xFF; break;
      case kWbImm: wb = static_cast<uint8_t>((((w >> 8) & 0xF) << 4) | (w & 0xF)); break;
      default: wb = io_rd_data; break;
    }
  }
  core_wb_byte = wb;
  core_wb_data = core_mov_sel ? (core_opb & 0xFF) : wb;
  const unsigned high = (sel >> kHigh) & 3;
  const uint8_t hi = high == 1 ? (core_word_res >> 8) : high == 2 ? (core_opb >> 8) : (core_ea >> 8);
  core_wb_word = static_cast<uint16_t>((hi << 8) | wb);
  const bool took_ptr = wb_sel == kWbPtr && !nvm_wb_clear && !core_mov_sel;
  core_wb_pair = bit(sel, kWbPair) || took_ptr;
}

}  // namespace kelto_b
