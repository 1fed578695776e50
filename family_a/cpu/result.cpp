// CPU result: the result byte of the current instruction, the register write-back word, the flag
// wires and the next status register.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

namespace {

// A status bit with several sources: the value of the only active source, the old bit when none
// is active, and 0 when two or more are.
struct Sources {
  unsigned count = 0;
  // Holds the last active source's value. Overwriting an earlier one does no harm, because resolve
  // reads it only when count is 1.
  bool value = false;
  void add(bool active, bool v) {
    if (active) {
      ++count;
      value = v;
    }
  }
  bool resolve(bool old) const { return count == 0 ? old : count == 1 ? value : false; }
};

}  // namespace

// The interrupt flag after the current instruction; read by the interrupt-entry decision before
// the rest of the result is known.
void Vsim_top::cpu_iflag_wire() {
  const bool sregbit = dbit(cpu_decode_state, kSregBit) && (cpu_bit_onehot >> 7 & 1u);
  // Opcode bit 7 is the inverse of the value written: 0 sets the flag and 1 clears it.
  cpu_iflag_next = sregbit ? !(cpu_instr >> 7 & 1u) : (cpu_sreg >> 7 & 1u);
}

// What the result wires read: the decoded instruction and its phase, the operands, the adder and the
// multiplier, the status register and its write, the responses a load takes, the debugger's write
// and the run state. The flag wires they read they form first; no other function writes what they
// write.
Vsim_top::WideKey<6> Vsim_top::cpu_result_inputs() const {
  // With m_memoKeyDrop at kDropResultDataResp the key carries 0 here, so a change in the load
  // response alone does not rerun the result wires.
  const uint16_t data = VL_UNLIKELY(m_memoKeyDrop == kDropResultDataResp) ? 0 : cpu_data_resp & 0x3FFu;
  // Each input has its own bit range, and any new input of cpu_result_wires must be added here or
  // its changes go unnoticed. The constant 1 in bit 63 of the second word keeps a real key from
  // equalling the all-zero forgotten one.
  return {{uint64_t{cpu_decode_state[0]} | uint64_t{cpu_decode_state[1]} << 32,
           uint64_t{cpu_decode_state[2]} | uint64_t{cpu_alu_ctrl & 0xFFFFFFu} << 32 |
               uint64_t{cpu_exec_phase & 0xFu} << 56 | uint64_t{1} << 63,
           uint64_t{cpu_instr} | uint64_t{cpu_sreg} << 16 | uint64_t{cpu_alu_a} << 24 | uint64_t{cpu_alu_b} << 32 |
               uint64_t{cpu_alu_sum} << 40 | uint64_t{cpu_opnd_d} << 48,
           uint64_t{cpu_bit_operand} | uint64_t{cpu_bit_value} << 8 | uint64_t{cpu_mul_result} << 16 |
               uint64_t{cpu_reg_wr_data} << 32 | uint64_t{cpu_bit_onehot} << 40 |
               uint64_t{data} << 48 | uint64_t{ocd_run_state & 7u} << 58,
           (ocd_cpu_write & ((uint64_t{1} << 38) - 1)) | uint64_t{cpu_mul_a & 0x1FFu} << 38 |
               uint64_t{cpu_mul_b & 0x1FFu} << 47,
           uint64_t{cpu_mul_carry} | uint64_t{cpu_alu_cin} << 8 | uint64_t{cpu_sio_resp & 0x1FFu} << 16 |
               uint64_t{cpu_sreg_wr != 0} << 25 | uint64_t{cpu_iflag_next != 0} << 26 |
               uint64_t{cpu_seq_next_reg != 0} << 27 | uint64_t{cpu_io_bit != 0} << 28 |
               uint64_t{cpu_flush != 0} << 29}};
}

// Needs the operand wires, the adder and cpu_iflag_next to be settled first. With an unchanged key
// it returns early and the earlier outputs stand.
void Vsim_top::cpu_result_wires() {
  if (!wires_due(cpu_result_key, cpu_result_inputs())) return;
  const uint32_t* D = cpu_decode_state;
  const uint16_t w = cpu_instr;
  const uint32_t x = cpu_alu_ctrl;
  const bool first = cpu_exec_phase == 0, second = cpu_exec_phase == 1;
  const uint8_t s = cpu_sreg;
  const uint8_t a = cpu_alu_a, b = cpu_alu_b, r = cpu_alu_sum;
  const uint16_t d = cpu_opnd_d;
  const unsigned bitn = w & 7u;

  // Replaces one bit of the operand: 0xF0 with bitn 1 and value 1 becomes 0xF2.
  cpu_bit_result = static_cast<uint8_t>((cpu_bit_operand & ~(1u << bitn)) | cpu_bit_value << bitn);

  uint8_t res;
  // The order matters because control bits overlap. Complement and negate also set bit 8, so they
  // take the adder's sum, with the inverted operand already in a. In the shift case the new top
  // bit is the old sign, the carry or 0: an arithmetic shift of 0x81 gives 0xC0.
  if (xbit(x, 8))
    res = r;
  else if (xbit(x, 20))
    res = static_cast<uint8_t>(cpu_mul_result);
  else if (xbit(x, 7))
    res = a | b;
  else if (xbit(x, 6))
    res = a & b;
  else if (dbit(D, kXor))
    res = a ^ b;
  else if (xbit(x, 3))
    res = static_cast<uint8_t>(a >> 1 | ((dbit(D, kShiftRightArith) && (a & 0x80u)) ||
                                         (dbit(D, kRotateRight) && (s & 1u)))
                                            << 7);
  else if (dbit(D, kBitLoadT))
    res = cpu_bit_result;
  else if (dbit(D, kSwap))
    res = static_cast<uint8_t>(a << 4 | a >> 4);
  else
    res = a;
  cpu_alu_result = res;
  cpu_result_word = static_cast<uint16_t>((cpu_mul_result & 0xFF00u) | res);

  if ((ocd_run_state & 7u) == kRunStateHalted) {
    cpu_wb_word = static_cast<uint16_t>(ocd_cpu_write >> 12);
  } else {
    uint8_t lo;
    // The low byte falls through to the load response. The response words carry extra low bits,
    // two for data and one for I/O, which the shifts drop.
    if ((first && (dbit(D, kResultToRd) | dbit(D, kSubPairImm))) || xbit(x, 10) ||
        (first && dbit(D, kAddPairImm)))
      lo = res;
    else if (dbit(D, kLoadImm))
      lo = static_cast<uint8_t>((w >> 4 & 0xF0u) | (w & 0xFu));
    else if (dbit(D, kSkipIoBit) | dbit(D, kIoRead))
      lo = static_cast<uint8_t>(cpu_sio_resp >> 1);
    else
      lo = static_cast<uint8_t>(cpu_data_resp >> 2);
    // The high byte serves kCopyPair, for which d holds the whole source pair and cpu_wr_high
    // enables the odd register.
    cpu_wb_word = static_cast<uint16_t>((d & 0xFF00u) | lo);
  }

  const bool mul2 = xbit(x, 20);
  // The sum is formed in int, so bit 8 is the carry out. A subtract adds the inverted operand, so
  // 5 - 3 is 5 + 0xFC + 1 = 0x102: carry 1 means no borrow, and fc inverts it below.
  cpu_flag_c = mul2 ? cpu_mul_carry : ((a + b + cpu_alu_cin) >> 8 & 1u);
  // A product is zero exactly when a factor is, so the 9-bit factors are tested instead of the
  // result byte.
  cpu_flag_z = mul2 ? ((cpu_mul_a & 0x1FFu) == 0 || (cpu_mul_b & 0x1FFu) == 0) : res == 0;
  const bool a3 = a >> 3 & 1u, b3 = b >> 3 & 1u, r3 = r >> 3 & 1u;
  cpu_flag_h = ((a3 || b3) && !r3) || (a3 && b3);
  const bool r7 = cpu_result_word >> 7 & 1u, b7 = b >> 7 & 1u, d7 = d >> 7 & 1u;
  // Overflow means both inputs share a sign that the result lacks: 0x7F + 0x01 = 0x80 sets it. For
  // subtracts b is already inverted, so the same test holds.
  cpu_flag_v = (!b7 && !d7 && r7) || (!r7 && d7 && b7);
  cpu_flags_add = ((dbit(D, kAdd) | dbit(D, kAddPairImm)) && first) || (dbit(D, kAddPairImm) && second);
  cpu_flags_arith = xbit(x, 4) | xbit(x, 1) | xbit(x, 3) | cpu_flags_add;
  const bool logic = xbit(x, 2) | dbit(D, kDecrement) | dbit(D, kIncrement) | cpu_flags_arith;
  // Bit k lets flag k be written. A decrement sets logic but not cpu_flags_arith, giving 0x1E, so
  // carry and half carry keep their old values.
  cpu_flag_mask = static_cast<uint8_t>((mul2 | cpu_flags_arith) | (mul2 | logic) << 1 | logic << 2 |
                                       logic << 3 | logic << 4 | cpu_flags_arith << 5);

  // Computed status byte.
  bool fc = false;
  {
    const unsigned n = mul2 + cpu_flags_add + xbit(x, 1) + xbit(x, 3) + dbit(D, kNegate) +
                       dbit(D, kComplement);
    // A carry is produced only for exactly one active source; otherwise fc stays 0.
    if (n == 1) {
      if (mul2 || cpu_flags_add) fc = cpu_flag_c;
      else if (xbit(x, 1)) fc = !cpu_flag_c;
      else if (xbit(x, 3)) fc = d & 1u;
      else if (dbit(D, kNegate)) fc = !cpu_flag_z;
      else fc = true;
    }
  }
  // Chains zero across bytes. For 0x0100 - 1 the low byte 0xFF clears Z, and the high byte 0x00
  // then keeps it clear, so cpu_sreg must already hold the first phase's flag.
  const bool fz = (xbit(x, 5) || xbit(x, 10)) ? (cpu_flag_z && (s >> 1 & 1u)) : cpu_flag_z;
  const bool fn = r7;
  bool fv = false;
  {
    const bool t0 = xbit(x, 1) | cpu_flags_add, t1 = xbit(x, 3),
               t2 = dbit(D, kNegate) | dbit(D, kDecrement), t3 = dbit(D, kIncrement),
               t4 = xbit(x, 2) | dbit(D, kComplement);
    // The shift case uses fc, so the carry must be worked out first. Negate and decrement overflow
    // at 0x80, increment at 0x7F; t4 sets no value and leaves V at 0.
    if (t0 + t1 + t2 + t3 + t4 == 1) {
      if (t0) fv = cpu_flag_v;
      else if (t1) fv = fn ^ fc;
      else if (t2) fv = (d & 0xFFu) == 0x80;
      else if (t3) fv = (d & 0xFFu) == 0x7F;
    }
  }
  const bool fs = fn ^ fv;
  bool fh = s >> 5 & 1u;
  {
    const bool t0 = xbit(x, 9) | xbit(x, 10), t1 = dbit(D, kAdd), t2 = xbit(x, 1), t3 = dbit(D, kNegate);
    // Pair arithmetic keeps the old half carry: an add has t0 alone, which matches no case, and a
    // subtract has t0 and t2, a count of 2.
    if (t0 + t1 + t2 + t3 == 1) {
      if (t1) fh = cpu_flag_h;
      else if (t2 || t3) fh = !cpu_flag_h;
    }
  }
  const bool fi = cpu_sreg_wr ? (cpu_reg_wr_data >> 7 & 1u) : cpu_iflag_next;
  const uint8_t f = static_cast<uint8_t>(fc | fz << 1 | fn << 2 | fv << 3 | fs << 4 | fh << 5 | fi << 7);

  const bool sregbit = dbit(D, kSregBit);
  const bool sreg_bit_value = !(w >> 7 & 1u);
  uint8_t next = 0;
  for (unsigned k = 0; k < 6; ++k) {
    Sources src;
    src.add(cpu_flag_mask >> k & 1u, f >> k & 1u);
    src.add(cpu_sreg_wr, cpu_reg_wr_data >> k & 1u);
    src.add(sregbit && (cpu_bit_onehot >> k & 1u), sreg_bit_value);
    next |= static_cast<uint8_t>(src.resolve(s >> k & 1u) << k);
  }
  {
    Sources src;
    // Bit 6 has no computed flag, so its extra source is the operand bit chosen by kBitStoreT.
    src.add(dbit(D, kBitStoreT), d >> bitn & 1u);
    src.add(cpu_sreg_wr, cpu_reg_wr_data >> 6 & 1u);
    src.add(sregbit && (cpu_bit_onehot >> 6 & 1u), sreg_bit_value);
    next |= static_cast<uint8_t>(src.resolve(s >> 6 & 1u) << 6);
  }
  // Bit 7 skips Sources because fi has already chosen between a status write and cpu_iflag_next.
  next |= static_cast<uint8_t>(f & 0x80u);
  // A debugger write, marked by bit 28, replaces all eight bits whatever the instruction computed.
  cpu_sreg_next = (ocd_cpu_write >> 28 & 1u) ? static_cast<uint8_t>(ocd_cpu_write >> 12) : next;

  cpu_word_skip = (dbit(D, kTwoWord) && cpu_seq_next_reg) || cpu_io_bit;
  // These two wires feed the next clock edge: cpu_word_skip loads cpu_instr2, and cpu_mem_access
  // lets the next word into cpu_instr unless cpu_hold is set.
  cpu_mem_access = (xbit(x, 12) | dbit(D, kPush) | dbit(D, kPop) | xbit(x, 14)) && !cpu_flush;
}

}  // namespace kelto_a
