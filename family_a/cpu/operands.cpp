// CPU operand selection: the class flags the datapath completes, the carry into the adder, the two
// operand register pairs, the register-file write enables and the adder.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"
#include "family_a/model/osc_edge_seams.h"

#include <cstring>

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

namespace {

inline uint8_t reg(const uint32_t* regs, unsigned n) {
  return static_cast<uint8_t>(regs[n >> 2] >> (8 * (n & 3u)));
}
// A register pair read from address a: low byte r[a], high byte r[a | 1] (an odd a reads r[a] twice).
inline uint16_t pair(const uint32_t* regs, unsigned a) {
  return static_cast<uint16_t>(reg(regs, a) | reg(regs, a | 1u) << 8);
}

}  // namespace

// Class flags 0, 1 and 8, the call flag, the carry into the adder and the first operand.
void Vsim_top::cpu_operand_d_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint16_t w = cpu_instr;
  const unsigned p = cpu_exec_phase;
  const bool q = p <= 1;
  // The decoded bits (the fetch/decode registers' own); these wires form bits 0, 1 and 8 beside them.
  const uint32_t decoded = cpu_alu_ctrl & ~(1u << 0 | 1u << 1 | 1u << 8);
  const bool x1 = dbit(D, kSubImm) | dbit(D, kSubReg) | (dbit(D, kSubPairImm) && q);
  const bool x0 = dbit(D, kIncrement) | dbit(D, kNegate) | x1;
  const bool x8 = dbit(D, kAdd) | dbit(D, kDecrement) | (dbit(D, kAddPairImm) && q) | x0 | xbit(decoded, 4);
  const uint32_t datapath = static_cast<uint32_t>(x0) | x1 << 1 | x8 << 8;
  cpu_alu_ctrl = static_cast<uint32_t>((cpu_alu_ctrl & ~(1u << 0 | 1u << 1 | 1u << 8)) | datapath);
  const uint32_t x = decoded | datapath;

  cpu_call_taken = xbit(x, 11) | xbit(x, 15) | xbit(x, 17);
  cpu_flow_events = static_cast<uint16_t>((cpu_flow_events & ~(1u << 2)) | cpu_call_taken << 2);

  const bool c = cpu_sreg & 1u;
  const bool w12 = w >> 12 & 1u;
  if (xbit(x, 10))
    cpu_alu_cin = !(c ^ (p == 1 && dbit(D, kAddPairImm)));
  else if (xbit(x, 9))
    cpu_alu_cin = w >> 8 & 1u;
  else if (w12 ? dbit(D, kAdd) : x1)
    cpu_alu_cin = !(c ^ w12);
  else
    cpu_alu_cin = x0;

  const unsigned pair_hi = 0x19 + 2 * (w >> 4 & 3u);
  unsigned a;
  if (xbit(x, 10) && !dbit(D, kUnused39))
    a = pair_hi;
  else if (dbit(D, kUnused39))
    a = p & 1u;
  else if ((p == 0 && dbit(D, kMulS)) || dbit(D, kImmediate))
    a = 0x10 + (w >> 4 & 0xFu);
  else if (p == 0 && (dbit(D, kFracMulU) | dbit(D, kFracMulS) | dbit(D, kFracMulSU) | dbit(D, kMulSU)))
    a = 0x10 + (w >> 4 & 7u);
  else if (p == 0 && (dbit(D, kAddPairImm) | dbit(D, kSubPairImm)))
    a = 0x18 + 2 * (w >> 4 & 3u);
  else if (dbit(D, kCopyPair))
    a = 2 * (w & 0xFu);
  else
    a = w >> 4 & 0x1Fu;
  cpu_reg_d_addr = static_cast<uint8_t>(a);
  cpu_opnd_d = pair(cpu_regs, a);
}

// What the R operand's wires read: the decoded instruction, its class bits and phase, the first
// operand and the carry into the adder, the run state and the debugger's write, and the register
// file whole (the second operand's pair is one of its words). The write enables, the flags of the
// written register and the adder's operands they read they form first; no other function writes
// what they write.
Vsim_top::WideKey<8> Vsim_top::cpu_operand_r_inputs() const {
  uint64_t regs[4];
  std::memcpy(regs, cpu_regs, sizeof regs);
  const unsigned phase =
      VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kOperandKeyWithoutPhase)
          ? 0
          : cpu_exec_phase & 0xFu;
  return {{uint64_t{cpu_decode_state[0]} | uint64_t{cpu_decode_state[1]} << 32,
           uint64_t{cpu_decode_state[2]} | uint64_t{cpu_alu_ctrl & 0xFFFFFFu} << 32 | uint64_t{phase} << 56 |
               uint64_t{1} << 63,
           uint64_t{cpu_instr} | uint64_t{cpu_opnd_d} << 16 | uint64_t{cpu_alu_cin} << 32 |
               uint64_t{ocd_run_state} << 40,
           ocd_cpu_write, regs[0], regs[1], regs[2], regs[3]}};
}

// The written register and the write enables, the second operand and the adder.
void Vsim_top::cpu_operand_r_wires() {
  if (!wires_due(cpu_operand_r_key, cpu_operand_r_inputs())) return;
  const uint32_t* D = cpu_decode_state;
  const uint16_t w = cpu_instr;
  const unsigned p = cpu_exec_phase;
  const uint32_t x = cpu_alu_ctrl;
  const bool halted = (ocd_run_state & 7u) == kRunStateHalted;

  cpu_reg_wr_req = (p == 1 && (dbit(D, kLoad) | dbit(D, kPop))) || (p == 2 && dbit(D, kLoadDirect)) ||
                   (p == 0 && dbit(D, kIoRead));
  unsigned u;
  if (halted) {
    u = static_cast<unsigned>(ocd_cpu_write >> 7) & 0x1Fu;
    cpu_watch_reg_kind = (ocd_cpu_write & 3u) != 0;
    cpu_wr_high = (ocd_cpu_write & 3u) == 3 || dbit(D, kCopyPair);
  } else {
    if (dbit(D, kProgLoadR0))
      u = 0;
    else if (dbit(D, kImmediate))
      u = 0x10 + (w >> 4 & 0xFu);
    else if (xbit(x, 10))
      u = 0x19 + 2 * (w >> 4 & 3u);
    else if (p == 0 && (dbit(D, kAddPairImm) | dbit(D, kSubPairImm)))
      u = 0x18 + 2 * (w >> 4 & 3u);
    else if (dbit(D, kCopyPair))
      u = 2 * (w >> 4 & 0xFu);
    else
      u = w >> 4 & 0x1Fu;
    cpu_watch_reg_kind = dbit(D, kCopyPair) | dbit(D, kLoadImm) | (p == 0 && dbit(D, kResultToRd)) |
                         xbit(x, 10) | (p == 0 && (dbit(D, kAddPairImm) | dbit(D, kSubPairImm))) |
                         cpu_reg_wr_req;
    cpu_wr_high = dbit(D, kCopyPair);
  }
  cpu_watch_reg_addr = static_cast<uint8_t>(u);
  cpu_reg_wr_mask = static_cast<uint32_t>(cpu_watch_reg_kind) << u |
                    static_cast<uint32_t>(cpu_wr_high) << (u | 1u);

  unsigned b;
  if (halted)
    b = static_cast<unsigned>(ocd_cpu_write >> 2) & 0x1Fu;
  else if (p == 0 && dbit(D, kMulS))
    b = 0x10 + (w & 0xFu);
  else if (p == 0 && (dbit(D, kFracMulU) | dbit(D, kFracMulS) | dbit(D, kFracMulSU) | dbit(D, kMulSU)))
    b = 0x10 + (w & 7u);
  else
    b = 16 * (w >> 9 & 1u) + (w & 0xFu);
  cpu_reg_r_addr = static_cast<uint8_t>(b);
  cpu_opnd_r = pair(cpu_regs, b);

  const uint8_t d = static_cast<uint8_t>(cpu_opnd_d), r = static_cast<uint8_t>(cpu_opnd_r);
  cpu_alu_a = dbit(D, kCopy) ? r : xbit(x, 4) ? static_cast<uint8_t>(~d) : d;
  uint8_t b0;
  if (xbit(x, 9))
    b0 = static_cast<uint8_t>(16 * (w >> 6 & 3u) + (w & 0xFu));
  else if (xbit(x, 10))
    b0 = 0;
  else if (dbit(D, kImmediate))
    b0 = static_cast<uint8_t>(16 * (w >> 8 & 0xFu) + (w & 0xFu));
  else
    b0 = r;
  if (dbit(D, kDecrement))
    cpu_alu_b = 0xFF;
  else if (dbit(D, kIncrement) || xbit(x, 4))
    cpu_alu_b = 0;
  else
    cpu_alu_b = xbit(x, 1) ? static_cast<uint8_t>(~b0) : b0;
  cpu_alu_sum = static_cast<uint8_t>(cpu_alu_a + cpu_alu_b + cpu_alu_cin);
}

}  // namespace kelto_a
