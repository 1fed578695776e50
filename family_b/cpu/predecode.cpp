// Instruction pre-decode of the core: the word presented to the decoder, the class and attribute
// words, the per-cycle control word and the single control lines that the rest of the core, the
// I/O bus and the interrupt logic read, and the sleep requests of the sleep instruction.
#include "family_b/model/Vsim_top.h"
#include "family_b/cpu/decode_tables.h"

namespace kelto_b {

using cpu_decode::bit;

// The pre-decode behind its inputs' marks. Every store field it reads is written by the core's
// CPU-clock registers (they advance the core registers' mark when they run) or by the reset's step, or only
// by the host (the monitor's run state: a host write forgets every mark), apart from what it keeps of
// the control word and the sequencing flags. The control word only it writes; of the flags it keeps bit
// 3 (its own) and carries bits 0 and 1 unread, which the sequencing forms later in the pass: a run
// stores them as it finds them, so leaving it out leaves them as a run would. It compares the control
// word and bits 2 and 3 of the flags with what its last run left. While the marks and those stand, a
// run would store what the last one stored: in a pass of the CPU clock's falling edge nothing it reads
// moves. When it runs, the memory and operand paths, the result stage and the sequencing, which read
// its outputs, run too.
void Vsim_top::cpu_predecode_marked() {
  markedCall<MarkedTaken::kAsLeft>(
      m_marked.core_predecode, kCorePredecodeMarks, [&] { return corePredecodeKept(); },
      [&] {
        cpu_predecode();
        // The two-wire interfaces' sleep start: a function of the sleep requests alone, which only the
        // pre-decode writes, so it stands while the pre-decode is left out.
        twi_sleep_nets();
      },
      [&] {
        advance(kMarkCorePaths);
        advance(kMarkCoreDecode);
        // The power sequencer reads the sleep requests.
        if (outputsMoved(kKeptSleepRequests, predecodeSleepRequests())) advance(kMarkPowerInputs);
        return true;
      });
}

void Vsim_top::cpu_predecode() {
  // A held cycle and reset present a word whose high byte is 0, which decodes as no operation.
  const bool masked = (core_busy != 0 && core_cycle_hold) || sys_reset;
  const uint16_t w = masked ? static_cast<uint16_t>(core_instr & 0x00FF) : core_instr;
  // The class and attribute words are functions of the word alone (0 for the power-up word 0).
  core_instr_dec = w;
  DecodeCache::Entry& entry = m_decodeCache.entry[DecodeCache::slot(w)];
  if (entry.word != w) {
    const uint64_t attr = cpu_decode::match_all(cpu_decode::kAttrPatterns, w);  // bit 32: the extra bit
    entry.word = w;
    entry.op_class = cpu_decode::op_class(w);
    entry.op_attr = static_cast<uint32_t>(attr);
    entry.op_ext = static_cast<uint8_t>(attr >> 32) != 0;
    entry.ptr_offset = cpu_decode::pointer_offset(entry.op_attr, w);
    entry.ctrl_taken = 0;
    entry.selects_taken = 0;
  }
  core_op_class = entry.op_class;
  core_op_attr = entry.op_attr;
  core_op_ext = entry.op_ext;
  const uint32_t k = core_op_class;
  const uint32_t a = core_op_attr;
  const bool ext = core_op_ext;

  const uint32_t kept_bits = predecode_kept_ctrl_bits();
  // The control word depends on the cycle only through cycle 0, cycle 1 and the cycles after.
  const unsigned cycle_class = core_busy == 0 ? 0u : core_busy == 1 ? 1u : 2u;
  if ((entry.ctrl_taken >> cycle_class & 1u) == 0) {
    entry.ctrl[cycle_class] = cpu_decode::control_word(k, a, ext, core_busy, w);
    entry.ctrl_taken = static_cast<uint8_t>(entry.ctrl_taken | 1u << cycle_class);
  }
  const uint32_t fresh = entry.ctrl[cycle_class];
  const uint32_t c = (fresh & ~kept_bits) | (core_ctrl_vec & kept_bits);
  core_ctrl_vec = c;

  core_ptr_offset = entry.ptr_offset;
  // The selects of the memory and operand paths and of the result stage: they tell cycle 2 from the
  // cycles after it.
  const unsigned select_cycle = core_busy < 3 ? core_busy : 3u;
  if ((entry.selects_taken >> select_cycle & 1u) == 0) {
    entry.paths[select_cycle] = cpu_decode::path_selects(k, a, ext, select_cycle, w);
    entry.results[select_cycle] = cpu_decode::result_selects(k, a, ext, select_cycle, w);
    entry.selects_taken = static_cast<uint8_t>(entry.selects_taken | 1u << select_cycle);
  }
  core_path_sel = entry.paths[select_cycle];
  core_result_sel = entry.results[select_cycle];
  core_op_gate = static_cast<uint8_t>(1u << ((w >> 4) & 7));
  core_bit_val = bit(w, 14) ? ((core_sreg >> 6) & 1) : ((w >> 9) & 1);
  const bool busy0 = core_busy == 0;
  core_branch_taken = bit(k, 6) && busy0 && (bit(w, 10) != bit(core_sreg, w & 7));
  const bool carry = core_sreg & 1;
  if (bit(c, 10))
    core_carry_in = !(carry != bit(c, 11));
  else if (bit(c, 9))
    core_carry_in = bit(w, 8);
  else if ((!bit(w, 12) && bit(c, 1)) || (bit(w, 12) && bit(k, 0)))
    core_carry_in = !(bit(w, 12) != carry);
  else
    core_carry_in = bit(c, 0);

  core_bitio_rmw = bit(k, 9) && busy0;
  core_bitio_wr = core_bitop2 && !sys_reset;
  core_io_wr_req2 = !sys_reset && (bit(a, 14) || core_bitop2);
  core_pm_wr = bit(a, 8) && busy0;
  core_pm_rd2 = bit(a, 3) && core_busy == 1;
  core_sleep_ok = bit(a, 10) && busy0;
  core_sleep_exec = bit(a, 10) && core_sleep_ok;
  moncom_break = bit(a, 26) && moncom_run_state != 1 && moncom_run_mode == 7;

  core_wr_lo = ((bit(k, 0) || bit(k, 1)) && busy0) || bit(c, 11);
  core_wr_any = bit(c, 4) || bit(c, 1) || bit(c, 3) || core_wr_lo;
  core_wr_hi = bit(k, 16) || bit(k, 14) || bit(c, 2) || core_wr_any;
  const bool c23 = bit(c, 23);
  core_mem_sel = static_cast<uint8_t>((c23 || core_wr_any) | ((c23 || core_wr_hi) << 1) |
                                      (core_wr_hi ? 0x1C : 0) | (core_wr_any << 5));
  core_alu_flag = (bit(a, 17) && busy0) || c23;

  // Bits 0 and 1 are the sequencing's (written later in the pass): carried through unread.
  const uint8_t kept_seq = predecode_kept_seq_bits();
  uint8_t seq = core_seq_flags & (0x3 | kept_seq);
  seq |= (bit(c, 10) || bit(c, 13) || bit(c, 15)) << 2;
  if (busy0) seq |= bit(a, 8) << 3;
  core_seq_flags = seq;

  // A return in its first cycle asks the stack sequencer to restore the program counter.
  core_pop_req = bit(a, 8) && busy0;

  // The sleep instruction with the sleep enable set requests the state of its sleep mode.
  const bool sleeping = core_sleep_exec && (sleep_mode_copy & 1);
  const unsigned mode = (sleep_mode_copy >> 1) & 7;
  sleep_req16 = sleeping && mode == 0;
  sleep_req17 = sleeping && mode == 1;
  sleep_req18 = sleeping && mode == 2;
  sleep_req19 = sleeping && mode == 3;
  sleep_req20 = sleeping && mode == 6;
  sleep_req21 = sleeping && mode == 7;
  sleep_req_any = sleep_req16 | sleep_req17 | sleep_req18 | sleep_req19 | sleep_req20 | sleep_req21;
}

}  // namespace kelto_b
