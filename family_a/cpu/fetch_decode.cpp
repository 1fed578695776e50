// CPU instruction fetch and decode: the instruction and prefetch registers, the valid bit and the
// queued fetch flags on the rising CPU clock, then the decode of the new instruction word into the
// class word, the ALU control word and the per-instruction values the execute block and the
// datapath read.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

namespace {

// The shifted value is cut to 32 bits before masking, so width must stay below 32; field(v, 36, 2)
// returns bits 36 and 37 of v.
inline unsigned field(uint64_t v, unsigned lsb, unsigned width) {
  return static_cast<unsigned>(v >> lsb) & ((1u << width) - 1u);
}

// Built at load time by an ordinary function: as a lambda (implicitly constexpr) the compiler tried
// to evaluate the 65,536 x row loop while compiling, which took most of this unit's build time.
void fill_decode_index(std::array<uint8_t, 65536>& t) {
  for (unsigned w = 0; w < 65536; ++w) {
    t[w] = cpu::kNoRow;
    // Rows are tried in order and the first match wins, so the order of kDecodeRows sets priority.
    // Row numbers are stored in a byte and must stay distinct from kNoRow.
    for (unsigned r = 0; r < cpu::kDecodeRowCount; ++r)
      if (cpu::row_matches(cpu::kDecodeRows[r], static_cast<uint16_t>(w))) {
        t[w] = static_cast<uint8_t>(r);
        break;
      }
  }
}

}  // namespace

const std::array<uint8_t, 65536>& cpu::decode_index() {
  static const std::array<uint8_t, 65536> index = [] {
    // Left uninitialised here, since the fill writes each of the 65,536 entries before the table
    // is returned.
    std::array<uint8_t, 65536> t;
    fill_decode_index(t);
    return t;
  }();
  return index;
}

void Vsim_top::_sequent__TOP__409(Syms*) { cpu_fetch_decode_clock(); }

// Handles one rising edge. It reads wires left by the previous instruction, such as cpu_mem_access
// and cpu_word_skip, then updates the registers, and decodes last so that the wires describe the
// new word.
void Vsim_top::cpu_fetch_decode_clock() {
  if (rst_status >> 5 & 1u) {
    cpu_instr = 0;
    cpu_instr2 = 0;
    // Until a first word is loaded, this flag makes the default cpu_pc_step 0 instead of 1.
    cpu_instr_empty = 1;
    cpu_attr_in_a = 0;
    cpu_attr_in_b = 0;
    cpu_instr_valid = 0;
    cpu_fetch_valid_q = 0;
    cpu_fetch_aux_q = 0;
    cpu_fetch_aux2_q = 0;
    cpu_irq_ack_q = 0;
    cpu_decode_wires();
    return;
  }
  const bool s = cpu_stall;
  const bool halted = (ocd_run_state & 7u) == kRunStateHalted;
  const unsigned dbg_instr = field(ocd_cpu_write, 36, 2);
  const unsigned dbg_resume = field(ocd_cpu_write, 34, 2);
  const unsigned dbg_pc = field(ocd_cpu_write, 32, 2);
  const bool next = cpu_mem_access && !cpu_hold;
  const bool refill = cpu_fetch_refill && !s;

  if (cpu_word_skip && !s) cpu_instr2 = cpu_instr_next;
  if (next || refill || (halted && dbg_instr != 0)) {
    cpu_instr = cpu_instr_next;
    cpu_instr_empty = 0;
  }
  // Tests the valid bit of the outgoing instruction, so this must stay ahead of the
  // cpu_instr_valid update below.
  if (cpu_instr_valid && !s) {
    cpu_attr_in_a = cpu_sect_a;
    cpu_attr_in_b = cpu_sect_b;
  }

  // Saved before the queue advances, because the valid decision below needs the values of the
  // previous edge.
  const uint8_t valid_q = cpu_fetch_valid_q;
  const uint8_t irq_ack_q = cpu_irq_ack_q;
  cpu_fetch_valid_q = cpu_fetch_valid;
  cpu_fetch_aux_q = cpu_fetch_aux;
  if (!s) {
    cpu_fetch_aux2_q = cpu_fetch_aux2;
    cpu_irq_ack_q = dbg_cpu_stall;
  }

  // The first matching case decides, and with no match the bit holds. So dbg_cpu_stall together
  // with cpu_fetch_valid gives 0, while cpu_fetch_valid together with next gives 1.
  if ((s && irq_ack_q) || dbg_cpu_stall || (cpu_irq_enter && !s))
    cpu_instr_valid = 0;
  else if (cpu_fetch_valid)
    cpu_instr_valid = 1;
  else if (dbg_pc != 0 || (halted && dbg_instr != 0 && ocd_enabled) ||
           (refill && dbg_instr == 0) || next)
    cpu_instr_valid = 0;
  else if (dbg_resume != 0 || valid_q)
    cpu_instr_valid = 1;

  cpu_decode_wires();
}

void Vsim_top::cpu_decode_wires() {
  cpu_instr2_long = cpu::wires::is_two_word(cpu_instr2);

  const uint16_t w = cpu_instr;
  cpu_bit_onehot = static_cast<uint8_t>(1u << (w >> 4 & 7u));
  cpu_disp = cpu::displacement(w);
  // With opcode bit 14 set the value is status bit 6, otherwise it is opcode bit 9.
  // cpu_result_wires inserts it into cpu_bit_result.
  cpu_bit_value = (w >> 14 & 1u) ? (cpu_sreg >> 6 & 1u) : (w >> 9 & 1u);

  static constexpr cpu::ClassWord kNone{};
  // An invalid instruction decodes as an all-zero class word, which turns off the strobes below
  // without separate valid checks.
  const cpu::ClassWord& d = cpu_instr_valid ? cpu::decode_word(w) : kNone;
  cpu_decode_state[0] = d[0];
  cpu_decode_state[1] = d[1];
  cpu_decode_state[2] = d[2];
  const uint32_t* D = d.data();

  const bool p0 = cpu_exec_phase == 0;
  const bool p1 = cpu_exec_phase == 1;
  const bool w12 = w >> 12 & 1u;
  const bool mul = dbit(D, kFracMulU) | dbit(D, kFracMulS) | dbit(D, kFracMulSU) | dbit(D, kMulU) |
                   dbit(D, kMulS) | dbit(D, kMulSU);
  const bool mem = dbit(D, kLoad) | dbit(D, kStore);
  uint32_t c = 0;
  auto put = [&c](unsigned bit, bool v) { c |= static_cast<uint32_t>(v) << bit; };
  put(2, dbit(D, kAndReg) | dbit(D, kAndImm) | dbit(D, kXor) | dbit(D, kOrReg) | dbit(D, kOrImm));
  put(3, dbit(D, kShiftRightArith) | dbit(D, kShiftRight) | dbit(D, kRotateRight));
  put(4, dbit(D, kComplement) | dbit(D, kNegate));
  // Marks the subtracts that continue a wider one: opcode bit 12 clear, or the second phase of a
  // pair subtract. cpu_result_wires then ANDs the new zero flag with the old one.
  put(5, ((dbit(D, kSubImm) | dbit(D, kSubReg)) && !w12) || (dbit(D, kSubPairImm) && p1));
  put(6, dbit(D, kAndReg) | dbit(D, kAndImm));
  put(7, dbit(D, kOrReg) | dbit(D, kOrImm));
  // Bits 9 and 10 split pair arithmetic into the low byte in phase 0 and the high byte in phase 1.
  put(9, (dbit(D, kAddPairImm) | dbit(D, kSubPairImm)) && p0);
  put(10, (dbit(D, kAddPairImm) | dbit(D, kSubPairImm)) && p1);
  // Bits 11, 15 and 17 are the call forms; cpu_operand_d_wires ORs them into cpu_call_taken.
  put(11, dbit(D, kIndirect) && (w >> 8 & 1u) && p0);
  put(12, dbit(D, kLoadDirect) | dbit(D, kStoreDirect) | mem);
  put(13, mem && p0);
  put(14, (dbit(D, kIoRead) | dbit(D, kIoWrite) | dbit(D, kIoBitSetClear)) && p0);
  put(15, dbit(D, kJumpAbs) && (w >> 1 & 1u) && p1);
  put(16, dbit(D, kJumpAbs) && !(w >> 1 & 1u) && p1);
  put(17, dbit(D, kJumpRel) && w12 && p0);
  put(18, (dbit(D, kIndirect) | dbit(D, kJumpAbs) | dbit(D, kReturn) | dbit(D, kJumpRel)) && p0);
  put(19, mul && p0);
  put(20, mul && p1);
  put(21, (dbit(D, kFracMulS) | dbit(D, kFracMulSU) | dbit(D, kMulS) | dbit(D, kMulSU)) && p0);
  put(22, (dbit(D, kFracMulS) | dbit(D, kMulS)) && p0);
  put(23, dbit(D, kFracMulU) | dbit(D, kFracMulS) | dbit(D, kFracMulSU));
  // Bits 0, 1 and 8 are the D operand wires' (datapath classes), kept as found.
  cpu_alu_ctrl = static_cast<uint32_t>((cpu_alu_ctrl & (1u << 0 | 1u << 1 | 1u << 8)) | c);

  cpu_ptr_sel = dbit(D, kModX) ? 26 : dbit(D, kModY) ? 28 : 30;
  cpu_ptr_update = p0 && (dbit(D, kPreDec) | dbit(D, kPostInc));
  auto pair = [this](unsigned lo) {
    return static_cast<uint16_t>(chip::get_field(cpu_regs, 8 * lo, 16));
  };
  // The pointer pairs apply in phase 0 alone; later phases, and classes without a pointer, use the
  // stack pointer.
  cpu_ptr_base = !p0                ? cpu_sp
                 : dbit(D, kPtrX)   ? pair(26)
                 : dbit(D, kPtrY)   ? pair(28)
                 : dbit(D, kPtrZ)   ? pair(30)
                                    : cpu_sp;
  cpu_seq_in_d = p0 && dbit(D, kPush);
  cpu_pop = p0 && dbit(D, kPop);
  cpu_fetch_stall_a = p0 && dbit(D, kSleep);
  cpu_ret = p0 && dbit(D, kReturn);
  cpu_instr_done_wire = dbit(D, kIoBitSetClear) ? ((w >> 9 & 1u) ? 1 : 2) : 0;
  // Opcode bits 0 to 2 pick a status flag and bit 10 inverts the test: 0xF409 picks flag 1 with
  // bit 10 set, so it branches when that flag is 0.
  cpu_branch_taken = p0 && dbit(D, kBranch) && ((cpu_sreg >> (w & 7u) & 1u) ^ (w >> 10 & 1u));
  // Offsets are sign-extended to 16 bits, so backward steps wrap: 0xCFFF gives 0xFFFF, or -1, from
  // its 12-bit field. The branch case has a 7-bit field in bits 3 to 9 and relies on
  // cpu_branch_taken set just above.
  if (p0 && dbit(D, kJumpRel))
    cpu_pc_step = static_cast<uint16_t>((w & 0x800) ? (w | 0xF000) : (w & 0x0FFF));
  else if (cpu_branch_taken)
    cpu_pc_step = static_cast<uint16_t>((w & 0x200) ? ((w >> 3) | 0xFF80) : (w >> 3 & 0x7F));
  else
    cpu_pc_step = cpu_instr_empty ? 0 : 1;
}

}  // namespace kelto_a
