// The core's memory and operand paths: the return-address sequencer of the program-counter unit
// with its stack-pointer steps, the data address of the cycle with its register-file, I/O and SRAM
// area decode and the four SRAM banks' enables and read multiplexer; then the register-file read
// ports, the I/O write data, the pointer-plus-offset address and the 8-bit adder.
#include "family_b/model/Vsim_top.h"
#include "family_b/cpu/decode_tables.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }
}  // namespace

// The memory and operand paths behind their inputs' marks. Every store field they read besides their
// own outputs is written by a step that advances the core paths' mark when it may have stored a
// different value (the core's CPU-clock registers, the pre-decode, the register file's write port and
// the device configuration's lookup when they run, the SRAM banks' read ports and the multiplier when
// they store a new value) or by the reset's step, which advances the reset's mark. The save request,
// formed in every pass, the call compares itself. While the marks and that request stand, a run would
// store what the last one stored: in a pass of the CPU clock's falling edge nothing they read moves,
// and the paths are left out. No other step writes their outputs. When they run, the result stage and
// the sequencing, which read their outputs, run too.
void Vsim_top::cpu_paths_marked() {
  markedCall(
      m_marked.core_paths, kCorePathsMarks, [&] { return core_push_req; },
      [&] {
        cpu_memory_path();
        cpu_operand_path();
      },
      [&] {
        advance(kMarkCoreDecode);  // the result stage and the sequencing read the paths' outputs
        return true;
      });
}

void Vsim_top::cpu_memory_path() {
  using namespace cpu_decode::path_sel;
  const uint64_t sel = core_path_sel;
  // Return-address sequencer: push wins over pop; requests count only in the idle state.
  const unsigned idx = (rmst_state & 7) | (core_push_req << 3) | (core_pop_req << 4) | (pc3bytes << 5);
  core__DOT__apc__DOT__rmst__DOT__nstate = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__nstate[idx];
  core__DOT__apc__DOT__pcdrv = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcdrv[idx];
  core__DOT__apc__DOT__pcldram = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcldram[idx];
  core__DOT__apc__DOT__rmst__DOT__dec1_fsm = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__dec1_fsm[idx];
  core__DOT__apc__DOT__rmst__DOT__inc1_fsm = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__inc1_fsm[idx];
  core__DOT__ramrepc = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__ramrepc[idx];

  core_sp_dec = core__DOT__apc__DOT__rmst__DOT__dec1_fsm || bit(sel, kSpDec);
  core_sp_inc = core__DOT__apc__DOT__rmst__DOT__inc1_fsm || bit(sel, kSpInc);
  constexpr uint32_t kSpBits = (uint32_t{1} << kConfig.sp_bits) - 1;
  core_stack_addr = core_sp_inc ? ((core_sp + 1) & kSpBits) : core_sp;
  core_stack_next = core_sp_dec ? ((core_sp - 1) & kSpBits) : core_stack_addr;

  // Data address of the cycle and its SRAM bank.
  const uint16_t src = nvm_addr_own ? nvm_daddr : bit(sel, kAddrInstr2) ? core_instr2 : core_addr_latch;
  const uint16_t amask = static_cast<uint16_t>(0x3FF | (!quarter_ram << 10) | (!half_ram << 11));
  core_daddr = src & amask;
  const uint32_t x = static_cast<uint32_t>(core_daddr) - 0x100u;
  sram_addr = x & 0x1FF;
  const unsigned bank = (x >> 9) & 3;
  sram_bank3_sel = bank == 3;

  // Area decode of a load or store in its data cycle.
  const bool st = bit(sel, kStoreCycle), ld = bit(sel, kLoadCycle);
  const bool in_regs = core_daddr < 0x20;
  const bool in_io = !in_regs && core_daddr < (smallio ? 0x60 : 0x100);
  core_reg_wr = in_regs && st;
  core_reg_rd = in_regs && ld;
  core_reg_acc = in_regs && (st || ld);
  core_io_wr = in_io && st;
  core_io_rd = in_io && ld;
  const bool in_sram = !in_regs && !in_io;
  core_sram_rd = (in_sram && bit(sel, kSramRead)) || core_ramrepc_q;
  core_sram_wr = (in_sram && bit(sel, kSramWrite)) || core_pcdrv_q;

  const bool r = core_sram_rd && !sys_reset;
  const bool w = (core_sram_wr && !sys_reset) || nvm_addr_own;
  sram_bank0_we = w && bank == 0;
  sram_bank1_we = w && bank == 1;
  sram_bank2_we = w && bank == 2;
  sram_bank3_we = w && bank == 3;
  sram_bank0_re_n = !(r && bank == 0);
  sram_bank1_re_n = !(r && bank == 1);
  sram_bank2_re_n = !(r && bank == 2);
  sram_bank3_re_n = !(r && bank == 3);
  const uint8_t bank_data[4] = {sram_bank0_rdata, sram_bank1_rdata, sram_bank2_rdata, sram_bank3_rdata};
  core_rdata = r ? bank_data[bank] : 0;
  watch_data_k2 = r;
  watch_data_k1 = w;

  watch_io_k2 = !sys_reset && (core_io_rd || bit(sel, kIoRead));
}

void Vsim_top::cpu_operand_path() {
  using namespace cpu_decode::path_sel;
  const uint64_t sel = core_path_sel;

  // Register address of the cycle.
  unsigned ra;
  if (bit(sel, kStoreCycle) || nvm_addr_own)
    ra = core_daddr & 0x1F;
  else if (bit(sel, kRaZero))
    ra = 0;
  else if (bit(sel, kRaRdLatch) || core_io_wr)
    ra = core_rd_latch;
  else if (bit(sel, kRaPair))
    ra = 0x19 | ((core_rd_latch << 1) & 6);
  else
    ra = (sel >> kRaConst) & 0x1F;
  core_raddr = static_cast<uint8_t>(ra);

  // Second register address.
  unsigned rb;
  if (bit(sel, kStoreCycle))
    rb = core_rd_latch;
  else if (core_reg_acc)
    rb = core_daddr & 0x1F;
  else
    rb = (sel >> kRbConst) & 0x1F;

  // Read ports: the pair holding the register, with the register's own byte in bits 7..0.
  const uint16_t pa = core_regs[ra >> 1], pb = core_regs[rb >> 1];
  core_rpair = pa;
  core_opa = static_cast<uint16_t>((pa & 0xFF00) | ((ra & 1) ? (pa >> 8) : (pa & 0xFF)));
  core_opb = static_cast<uint16_t>((pb & 0xFF00) | ((rb & 1) ? (pb >> 8) : (pb & 0xFF)));

  // Register-file write indication.
  core_reg_wr_req = core_alu_flag;
  watch_regs_k1 = nvm_addr_own || core_reg_wr_req || core_reg_acc || (core_sram_rd && !core_ramrepc_q) ||
                  bit(sel, kRegsWrite);
  core_reg_we = watch_regs_k1 && (!sys_reset || nvm_addr_own);

  // Store data and the byte the core drives on the I/O bus.
  core_store_src = bit(sel, kStoreSrc) && !watch_io_k2;
  core_spm_cyc = bit(sel, kSpmCycle) && !watch_io_k2;
  core_wdata = sys_reset ? 0 : (core_store_src || core_spm_cyc) ? (core_opb & 0xFF) : (core_opa & 0xFF);

  // Pointer plus offset; without a two-byte stack pointer the offset does not carry into the high
  // byte (except for the program-memory load, whose pointer is a full word).
  uint16_t ea = static_cast<uint16_t>(core_ptr_offset + core_opa);
  if (!sp2bytes && !bit(sel, kEaFull)) ea = static_cast<uint16_t>((core_opa & 0xFF00) | (ea & 0xFF));
  core_ea = ea;

  // The 8-bit adder.
  const uint8_t opa = core_opa & 0xFF, opb = core_opb & 0xFF;
  alu_a = bit(sel, kAluAOpb) ? opb : bit(sel, kAluAInv) ? static_cast<uint8_t>(~opa) : opa;
  alu_imm = bit(sel, kImmConst) ? static_cast<uint8_t>(sel >> kImm) : opb;
  alu_b = bit(sel, kAluBOnes)   ? 0xFF
          : bit(sel, kAluBZero) ? 0
          : bit(sel, kAluBInv)  ? static_cast<uint8_t>(~alu_imm)
                                : alu_imm;
  const unsigned sum = alu_a + alu_b + core_carry_in;
  alu_sum = sum & 0xFF;
  alu_carry = bit(sel, kCarryMul) ? mul_bit15 : ((sum >> 8) & 1);
  const bool a3 = bit(alu_a, 3), bb3 = bit(alu_b, 3), s3 = bit(alu_sum, 3);
  alu_half = (a3 && bb3) || (!s3 && (a3 || bb3));
  const unsigned half = (sel >> kHalfCode) & 3;
  alu_hflag = half == 1 ? !alu_half : half == 2 ? alu_half : bit(core_sreg, 5);
}

}  // namespace kelto_b
