// Registers of the core clocked by the CPU clock: instruction register and second word, cycle
// number, status register, stack pointer, stack-sequencer state, interrupt entry and return
// bookkeeping, the latches that carry an address or a byte into the next cycle, the I/O bit
// set/clear latches and the cycle counters. Every next value is formed from the values before the
// edge; the commit follows.
#include <cstddef>

#include "chip_common/store_words.h"
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr bool bit(uint64_t v, unsigned n) { return ((v >> n) & 1u) != 0; }

// The last SRAM address of the full-size device of the build: the stack starts there.
constexpr uint16_t sram_top() {
  uint32_t bytes = 0;
  for (unsigned b = 0; b < kConfig.sram_banks; ++b) bytes += kConfig.sram_bank_bytes[b];
  return static_cast<uint16_t>(Vsim_top::kSramStart + bytes - 1);
}
}  // namespace

void Vsim_top::cpu_core_next(CpuCoreNext& n) const {
  const bool reset = sys_reset;
  const bool stall = core_wait_ext;  // the external wait terms hold the core
  const bool fetch = core_fetch_next;
  const bool busy0 = core_busy == 0, busy1 = core_busy == 1, busy2 = core_busy == 2;
  const uint16_t fetched = core_ir_load_alt ? core_ir_next : core_pm_word;
  const uint8_t pcdrv = core__DOT__apc__DOT__pcdrv;

  // Instruction register, cycle number and the word after the first.
  n.core_busy = reset ? 0 : fetch ? 0 : stall ? core_busy : static_cast<uint8_t>((core_busy + 1) & 0xF);
  n.core_instr = reset ? 0 : (fetch && !stall) ? fetched : core_instr;
  n.core_instr2 = (!stall && !fetch) ? fetched : core_instr2;
  const uint16_t w2 = n.core_instr2;
  n.core_two_word = (w2 & 0xFE0F) == 0x9000 || (w2 & 0xFE0F) == 0x9200 || (w2 & 0xFE0C) == 0x940C;

  // The decoder input is masked to a no-operation once the instruction's own cycles are over: in
  // the cycles of an interrupt entry (from the acknowledge to the fetch at the vector) and in the
  // cycles of a two-word jump or call after the one in which the program counter took the target.
  const bool two_word_jump = (core_instr & 0xFE0C) == 0x940C;
  n.core_cycle_hold = !reset && !fetch &&
                      (core_irq_accept || core_cycle_hold || (two_word_jump && n.core_busy >= 2 && !stall));

  // Status register: bits 0..6 by select code, two sources at once give 0; bit 7 by its own rule.
  const bool i_restore = (core_irq_accept || core_ir_hold) && core_reti;
  if (reset) {
    n.core_sreg = 0;
  } else {
    // The four sources of bits 0..6 as masks, a bit per status bit: the result's flags, a write of
    // the register, a set/clear instruction, the bit store into T (bit 6 alone). A bit takes the one
    // source that selects it, keeps its value with none, and is 0 with two or more.
    constexpr unsigned kLow = 0x7F;
    const unsigned flags = core_mem_sel & kLow;
    const unsigned write = io_wsel_5f ? kLow : 0u;
    const unsigned gate = core_dec(7) ? (core_op_gate & kLow) : 0u;
    const unsigned store_t = core_dec(8) ? 0x40u : 0u;
    const unsigned any = flags | write | gate | store_t;
    unsigned s = core_sreg & kLow;  // no source selects a bit: each keeps its value
    if (any != 0) {
      const unsigned two = (flags & (write | gate | store_t)) | (write & (gate | store_t)) | (gate & store_t);
      const unsigned set_clear = bit(core_instr_dec, 7) ? 0u : kLow;
      const unsigned t_bit = bit(core_opa, core_instr_dec & 7) ? kLow : 0u;
      s = (flags & core_flags_next) | (write & io_wr_data) | (gate & set_clear) | (store_t & t_bit);
      s = (s & ~two) | (core_sreg & ~any & kLow);
    }
    s |= ((irq_i_next || i_restore) && !irq_ack) << 7;
    n.core_sreg = static_cast<uint8_t>(s);
  }

  // Stack pointer: it resets to the top of the SRAM of the configured size (a half or a quarter of
  // the build's SRAM above its start).
  constexpr uint16_t kTop = sram_top(), kBytes = kTop + 1 - Vsim_top::kSramStart;
  const uint16_t sp_reset = static_cast<uint16_t>(
      Vsim_top::kSramStart - 1 + (quarter_sp ? kBytes / 4 : half_sp ? kBytes / 2 : kBytes));
  if (reset)
    n.core_sp = sp_reset;
  else if (stall)
    n.core_sp = core_sp & sp_mask;
  else if (io_wsel_5e)
    n.core_sp = static_cast<uint16_t>((core_sp & 0xFF) | (sp_mask & 0xF00 & (io_wr_data << 8)));
  else if (io_wsel_5d)
    n.core_sp = static_cast<uint16_t>((core_sp & 0xF00) | (sp_mask & io_wr_data));
  else if (core_sp_dec || core_sp_inc)
    n.core_sp = core_stack_next & sp_mask;
  else
    n.core_sp = core_sp;

  n.rmst_state = reset ? 0 : stall ? rmst_state : core__DOT__apc__DOT__rmst__DOT__nstate;

  // Interrupt entry and return.
  n.core_irq_cnt = reset ? 3 : stall ? core_irq_cnt : irq_ack ? 0 : core_irq_cnt == 3 ? 3 : core_irq_cnt + 1;
  const unsigned last_push = pc3bytes ? 2 : 1;
  n.core_irq_push = reset ? 0 : core_irq_accept ? 1 : core_irq_cnt == last_push ? 0 : core_irq_push;
  n.core_reti = reset ? 0
                : (busy0 && core_dec(40) && bit(core_instr_dec, 4)) ? 1
                : i_restore                                          ? 0
                                                                     : core_reti;
  n.core_irq_ack_q = reset ? 0 : stall ? core_irq_ack_q : irq_ack;

  // Address and data latches. A push step of the stack sequencer always carries its stack
  // address, so that the second return-address byte of a call goes below the first.
  if (reset) {
    n.core_addr_latch = 0;
  } else if (!stall && (irq_ack || core_dec(55) || core_irq_ack_q || pcdrv != 0)) {
    if (pcdrv != 0 || (busy0 && (core_dec(38) || core_dec(39))) || core__DOT__ramrepc)
      n.core_addr_latch = core_stack_addr & 0xFFF;
    else if (busy0 && (core_dec(43) || core_dec(44)))
      n.core_addr_latch = core_ea & 0xFFF;
    else
      n.core_addr_latch = core_opa & 0xFFF;
  } else {
    n.core_addr_latch = core_addr_latch;
  }
  if (reset || nvm_addr_own)
    n.core_store_data = 0;
  else if (busy0 && (core_dec(32) || core_dec(34) || core_dec(39)))
    n.core_store_data = core_opb & 0xFF;
  else if (pcdrv == 1)
    n.core_store_data = core_pc_load & 0xFF;
  else if (pcdrv >= 2)
    n.core_store_data = (core_pc_saved >> 8) & 0x3F;
  else
    n.core_store_data = core_store_data;
  const bool pc_frozen = (busy0 && core_dec(35)) || (busy1 && core_dec(35)) ||
                         (core_dec(57) && (busy0 || busy1 || busy2)) || bit(pcdrv, 1) || stall;
  n.core_pc_saved = (reset || !pc_frozen) ? core_pc_load : core_pc_saved;
  n.core_pmload_byte = (busy0 && core_dec(35)) ? (core_opa & 1) : core_pmload_byte;
  n.core_rd_latch = reset ? 0 : (stall || (busy1 && core_dec(35))) ? core_rd_latch : (core_instr_dec >> 4) & 0x1F;
  n.core_ramrepc_q = reset ? 0 : stall ? core_ramrepc_q : core__DOT__ramrepc;
  n.core_pcdrv_q = reset ? 0 : stall ? core_pcdrv_q : pcdrv != 0;

  // I/O bit set/clear: the write-back cycle, its address and byte.
  n.core_bitop2 = !reset && busy0 && core_dec(9);
  n.core_bitop_addr = reset ? 0 : (!stall && busy0 && core_dec(9)) ? (io_addr & 0x1F) : core_bitop_addr;
  n.core_bitop_wdata = reset ? 0 : core_bit_res;

  n.core_fetch_q = fetch && !reset;
  n.core_skip_eq_q = core_cmp_eq && !reset;
  n.irq_sect_hold = reset ? 0 : (irq_take_blocked || irq_sect_changed) ? irq_take_blocked : irq_sect_hold;
  n.irq_sect_a_q = irq_from_app;
  n.irq_sect_b_q = irq_from_boot;
  n.wdt_restart_req = core_dec(41);
  n.nvm_prog_mode4_q = power_state_step == 4;

  // Counters of CPU-clock edges.
  n.cycle_count = reset ? 0 : cycle_count + 1;
  n.lifetime_count = reset ? lifetime_count : lifetime_count + 1;
}

void Vsim_top::cpu_core_commit(const CpuCoreNext& n) {
  core_busy = n.core_busy;
  core_instr = n.core_instr;
  core_instr2 = n.core_instr2;
  core_two_word = n.core_two_word;
  core_cycle_hold = n.core_cycle_hold;
  core_sreg = n.core_sreg;
  core_sp = n.core_sp;
  rmst_state = n.rmst_state;
  core_irq_cnt = n.core_irq_cnt;
  core_irq_push = n.core_irq_push;
  core_reti = n.core_reti;
  core_irq_ack_q = n.core_irq_ack_q;
  core_addr_latch = n.core_addr_latch;
  core_store_data = n.core_store_data;
  core_pc_saved = n.core_pc_saved;
  core_pmload_byte = n.core_pmload_byte;
  core_rd_latch = n.core_rd_latch;
  core_ramrepc_q = n.core_ramrepc_q;
  core_pcdrv_q = n.core_pcdrv_q;
  core_bitop2 = n.core_bitop2;
  core_bitop_addr = n.core_bitop_addr;
  core_bitop_wdata = n.core_bitop_wdata;
  core_fetch_q = n.core_fetch_q;
  core_skip_eq_q = n.core_skip_eq_q;
  irq_sect_hold = n.irq_sect_hold;
  irq_sect_a_q = n.irq_sect_a_q;
  irq_sect_b_q = n.irq_sect_b_q;
  wdt_restart_req = n.wdt_restart_req;
  nvm_prog_mode4_q = n.nvm_prog_mode4_q;
  cycle_count = n.cycle_count;
  lifetime_count = n.lifetime_count;
}

// Port direction and output registers: loaded from the I/O bus; a write of a pin address toggles
// the output bits set in the byte; port D's forced bits follow the override at every edge.
void Vsim_top::port_regs_next(PortRegsNext& n) const {
  const uint8_t w = io_wr_data;
  if constexpr (kConfig.has_port_a) {
    n.port[kPortA].dir = io_wsel_21 ? w : port[kPortA].dir;
    n.port[kPortA].out = io_wsel_22 ? w : io_wsel_20 ? (port[kPortA].out ^ w) : port[kPortA].out;
  }
  constexpr uint8_t kC = static_cast<uint8_t>(chip::mask32(kConfig.port_c_bits));
  constexpr uint8_t kE = static_cast<uint8_t>(chip::mask32(kConfig.port_e_bits));
  n.port[kPortB].dir = io_wsel_24 ? w : port[kPortB].dir;
  n.port[kPortC].dir = io_wsel_27 ? (w & kC) : port[kPortC].dir;
  n.port[kPortD].dir = io_wsel_2a ? w : port[kPortD].dir;
  const bool port_e_on = !kConfig.has_dev_sel_b || dev_sel_b;  // kelto_b3: only with the second select
  n.port[kPortE].dir = io_wsel_2d && port_e_on ? (w & kE) : port[kPortE].dir;
  n.port[kPortB].out = io_wsel_25 ? w : io_wsel_23 ? (port[kPortB].out ^ w) : port[kPortB].out;
  n.port[kPortC].out = (io_wsel_28 ? w : io_wsel_26 ? (port[kPortC].out ^ w) : port[kPortC].out) & kC;
  n.port[kPortE].out = (io_wsel_2e ? w : io_wsel_2c ? (port[kPortE].out ^ w) : port[kPortE].out) & kE;
  const uint8_t m = port[kPortD].ovr2_val_en, v = port[kPortD].ovr2_val;  // the second-level override of port D
  if (io_wsel_2b)
    n.port[kPortD].out = (m & v) | (w & ~m);
  else if (io_wsel_29)
    n.port[kPortD].out = (m & v) | ((port[kPortD].out ^ w) & ~m);
  else if (m != 0)
    n.port[kPortD].out = (m & v) | (port[kPortD].out & ~m);
  else
    n.port[kPortD].out = port[kPortD].out;
}

// The registers at rest: no select of a direction or output register (data 0x20 to 0x2e, side by
// side in the store), port D's second-level override off, and ports C's and E's outputs within their
// pins (the commit masks them). Then port_regs_next forms every register as it stands. Reads only what
// port_regs_next reads, and the registers themselves.
bool Vsim_top::port_regs_quiet() const {
  static_assert(offsetof(IoBusSignals, io_wsel_2e) == offsetof(IoBusSignals, io_wsel_20) + 14,
                "the port registers' selects lie side by side");
  constexpr uint8_t kC = static_cast<uint8_t>(chip::mask32(kConfig.port_c_bits));
  constexpr uint8_t kE = static_cast<uint8_t>(chip::mask32(kConfig.port_e_bits));
  const uint64_t selects = chip::load_word(&io_wsel_20) | chip::load_word(&io_wsel_27);
  const bool written = selects != 0 && VL_LIKELY(!m_portRegsSelectsDropped);
  return !written && port[kPortD].ovr2_val_en == 0 && (port[kPortC].out & ~kC) == 0 && (port[kPortE].out & ~kE) == 0;
}

void Vsim_top::port_regs_commit(const PortRegsNext& n) {
  for (unsigned k = kConfig.has_port_a ? kPortA : kPortB; k <= kPortE; ++k) {
    port[k].dir = n.port[k].dir;
    port[k].out = n.port[k].out;
  }
}

}  // namespace kelto_b
