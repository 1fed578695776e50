// Registers of the core that the evaluation pass clocks itself: the program counter seen by the
// debugger, the staging registers on the CPU clock (next program counter, SRAM write byte,
// interrupt acknowledge and its vector) and the hardware multiplier's operand latches.
#include "family_b/model/Vsim_top.h"
#include "family_b/interrupts/irq_sources.h"

namespace kelto_b {

namespace {
constexpr uint8_t kExtIrqFlagsBusAddr = 0x1C;  // data 0x3C
}  // namespace

// Main clock: the program counter the debugger reads takes the fetch address.
void Vsim_top::pc_register() { core_pc = core_pc_load; }

// CPU clock, after the core's registers: from the values before the edge.
void Vsim_top::cpu_staging_regs() {
  const bool accept = core_irq_accept;
  const uint8_t vec = irq_next_vector;
  sram_wdata = core_store_data;
  core_instr_xor = static_cast<uint8_t>((core_instr >> 8) ^ core_instr);
  irq_ack_vector = vec;
  irq_ack = accept;
  const uint16_t mask = static_cast<uint16_t>(pc_load_mask(kConfig.pc_bits, half_flash, quarter_flash));
  const uint16_t next = core_pc_next & mask;
  // The address after the first word of the instruction now loaded: where the core resumes after
  // a program-memory access inside that instruction.
  if (core_fetch_next && !core_wait_ext) core_pc_exec = next;
  core_pc_load = next;
  // The acknowledge of a pin-change group's vector, one bit per group.
  using namespace irq_sources;
  constexpr Source kGroups[] = {kPc0, kPc1, kPc2, kPc3, kPc4};
  unsigned ack = 0;
  for (unsigned g = 0; g < kConfig.pc_groups; ++g) ack |= unsigned{accept && vec == vector_of(kGroups[g])} << g;
  irq_ack_dec = static_cast<uint8_t>(ack);
  // A write of 1 to an external-interrupt flag at data 0x3C clears it, like the acknowledge.
  constexpr unsigned kExtIrqBits = (1u << kConfig.ext_irq_inputs) - 1u;
  ext_irq_clear_wr = static_cast<uint8_t>(watch_io_k1 && io_addr == kExtIrqFlagsBusAddr ? io_wr_data & kExtIrqBits : 0u);
}

// CPU clock, late in the pass: the external-interrupt acknowledges of this edge.
void Vsim_top::irq_ack_decode() {
  using namespace irq_sources;
  unsigned ack = (irq_ack && irq_ack_vector == vector_of(kExt0)) | (irq_ack && irq_ack_vector == vector_of(kExt1)) << 1;
  if constexpr (kConfig.ext_irq_inputs > 2) ack |= unsigned{irq_ack && irq_ack_vector == vector_of(kExt2)} << 2;
  irq_ack_ext = static_cast<uint8_t>(ack);
}

// Falling CPU clock: a multiply latches its operands in its first cycle; the product follows them.
void Vsim_top::hw_multiplier() {
  const uint32_t c = core_ctrl_vec;
  if (sys_reset) {
    mul_frac = 0;
    mul_op_a = 0;
    mul_op_b = 0;
  } else if ((c >> 22) & 1) {
    const uint16_t a = core_opa & 0xFF, b = core_opb & 0xFF;
    mul_frac = (c >> 26) & 1;
    mul_op_a = static_cast<uint16_t>(a | ((((c >> 24) & 1) && (a & 0x80)) ? 0x100 : 0));
    mul_op_b = static_cast<uint16_t>(b | ((((c >> 25) & 1) && (b & 0x80)) ? 0x100 : 0));
  }
  auto signed9 = [](uint16_t v) { return static_cast<int32_t>(v & 0x100 ? static_cast<int32_t>(v) - 0x200 : v); };
  const uint32_t p = static_cast<uint32_t>(signed9(mul_op_a) * signed9(mul_op_b)) & 0x3FFFF;
  mul_bit15 = (p >> 15) & 1;
  mul_result = static_cast<uint16_t>((mul_frac ? p << 1 : p) & 0xFFFF);
}

}  // namespace kelto_b
