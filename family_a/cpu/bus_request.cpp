// CPU bus requests: the attribute field of every CPU access, the single-cycle I/O word, the data-bus
// word's strobes and data, the pointer arithmetic of indirect addressing, the fetch request, and
// the sequencer that pushes and pops the return address.
#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

namespace {

// One row of the return-address sequencer: outputs in a state, the pop step for a stepping (go = 1)
// and a held (go = 0) sequencer, and whether the sequence carries on.
struct SeqRow {
  bool push, pop;
  uint8_t code;
  // One-hot: 1, 2 or 4 in a pushing row. Any nonzero step that passes the go gate also raises the
  // data-bus write strobe.
  uint8_t push_step;
  uint8_t pop_step_go, pop_step_held;
  bool pop_read;
  // True only in the push rows, where it makes the pointer arithmetic count down.
  bool carry_on;
};
constexpr SeqRow kSeqIdle{};
constexpr SeqRow kSeqStart{true, false, 1, 1, 0, 0, false, true};
constexpr SeqRow kSeqPopStart{false, true, 6, 0, 0, 2, true, false};
// Indexed by cpu_stk_state. State 0 does not use its entry here, because the start rows are chosen
// from the requests instead.
constexpr SeqRow kSeqState[8] = {
    kSeqIdle,
    {true, false, 0, 2, 0, 0, false, true},
    {true, false, 0, 4, 0, 0, false, true},
    kSeqIdle,
    kSeqIdle,
    {false, false, 0, 0, 1, 1, false, false},
    {false, true, 5, 0, 2, 1, true, false},
    {false, true, 6, 0, 3, 3, true, false},
};

}  // namespace

// Fetch request, data strobes, sequencer, push byte and pointer arithmetic.
void Vsim_top::cpu_bus_request_wires() {
  const uint32_t* D = cpu_decode_state;
  const uint32_t x = cpu_alu_ctrl;
  const bool g0 = cpu_exec_phase == 0, g1 = cpu_exec_phase == 1;
  const unsigned run_state = ocd_run_state & 7u;

  cpu_phase_more = (g0 && dbit(D, kUnused39)) || (dbit(D, kLoadDirect) && g1) ||
                   (dbit(D, kLoad) && g0) || (dbit(D, kPop) && g0);

  cpu_seq_start = (xbit(x, 11) | xbit(x, 15) | xbit(x, 17) | dbg_cpu_stall) && run_state != kRunStateHalted;
  // From state 0 a start request wins over cpu_stall_a, so a push sequence takes precedence when
  // both are present.
  const SeqRow& row = cpu_stk_state == 0
                          ? (cpu_seq_start ? kSeqStart : cpu_stall_a ? kSeqPopStart : kSeqIdle)
                          : kSeqState[cpu_stk_state & 7u];
  const bool go = cpu_seq_in_a;
  cpu_seq_push = row.push;
  cpu_seq_pop = row.pop;
  cpu_seq_code = row.code;
  cpu_pop_rd = row.pop_read && go;
  cpu_push_step = go ? row.push_step : 0;
  cpu_pop_step = cpu_seq_in_c ? (go ? row.pop_step_go : row.pop_step_held) : 0;
  cpu_stk_adj = row.carry_on || cpu_seq_in_d;

  // Only step 2 has bit 1 set and selects the high byte of cpu_ret_hi; other steps give the low
  // byte of cpu_pc.
  cpu_push_byte = (cpu_push_step >> 1 & 1u) ? static_cast<uint8_t>(cpu_ret_hi >> 8)
                                            : static_cast<uint8_t>(cpu_pc);
  // Adding 0xFFFF wraps in 16 bits to a decrement: 0x0100 + 0xFFFF gives 0x00FF. A sequencer
  // adjustment overrides the displacement.
  cpu_ptr_inc = (dbit(D, kPreDec) || cpu_stk_adj) ? 0xFFFF
                : dbit(D, kDisplacement)         ? cpu_disp
                                                 : 1;
  cpu_ptr_next = static_cast<uint16_t>(cpu_ptr_base + cpu_ptr_inc);

  const bool rd = (dbit(D, kLoadDirect) && g1) || (dbit(D, kLoad) && g0) || (dbit(D, kPop) && g0) ||
                  cpu_pop_rd;
  const bool wr = (dbit(D, kStoreDirect) && g1) || (dbit(D, kStore) && g0) || (dbit(D, kPush) && g0) ||
                  cpu_push_step != 0 || (g1 && dbit(D, kUnused39));
  // Replaces only the read (bit 9) and write (bit 8) strobes; cpu_bus_word_wires fills the data
  // and attribute bits of the same word.
  bus_data_word = static_cast<uint64_t>((bus_data_word & ~(uint64_t{3} << 8)) | uint64_t{rd} << 9 | uint64_t{wr} << 8);

  const bool run_hold = run_state >= 1 && run_state <= 4;
  const bool reset = rst_status >> 5 & 1u;
  // These conditions beat the cases below. Pop steps 2 and 3 have bit 1 set and so withhold the
  // fetch; step 1 does not.
  if (cpu_phase_more || run_hold || reset || crc_cpu_hold ||
      (slpbus_cpuwait && dbit(D, kSleep) && g1) || (cpu_pop_step >> 1 & 1u))
    cpu_fetch_req = 0;
  else if ((g0 && (dbit(D, kSleep) | dbit(D, kJumpAbs) | dbit(D, kReturn))) || xbit(x, 9) || xbit(x, 19))
    cpu_fetch_req = cpu_exec_q_b;
  else
    cpu_fetch_req = 1;
}

// Attribute field, single-cycle I/O word, data-bus word data and attributes, protection hold.
void Vsim_top::cpu_bus_word_wires() {
  // Reads cpu_push_step and cpu_push_byte, so cpu_bus_request_wires must run first for the byte to
  // match the current step.
  const uint32_t* D = cpu_decode_state;
  const uint16_t w = cpu_instr;
  const bool g0 = cpu_exec_phase == 0;
  const unsigned u = cpu_unlock_state;
  const bool boot = isynt_req_type0_ok;
  const bool a = cpu_attr_in_a, c = cpu_attr_in_b;
  const bool nvm = isynt_req_type2_ok;
  // With boot set and a clear, bits 0, 3, 4 and 5 are set, giving 0x39; with every input clear
  // only bit 2 remains, giving 0x04.
  const uint8_t attr = static_cast<uint8_t>((boot | (u & 1u)) | (a && !c) << 1 | !(a || boot) << 2 |
                                            (boot | (u >> 1 & 1u)) << 3 |
                                            (boot | nvm | (u >> 2 & 1u)) << 4 | boot << 5);
  cpu_bus_attr = attr;

  const bool io = dbit(D, kIoWrite) | dbit(D, kIoRead);
  // Instruction 0xBE0F yields 3 << 4 | 0xF = 0x3F; the bit instruction 0x9A2B yields address 5
  // and, through mask_case, data 1 << 3 = 0x08.
  const uint32_t addr = io ? ((w >> 9 & 3u) << 4 | (w & 0xFu)) : (w >> 3 & 0x1Fu);
  const bool mask_case = dbit(D, kIoBitSetClear) && g0;
  bool rd = dbit(D, kIoRead) || (dbit(D, kSkipIoBit) && !cpu_exec_q_a);
  bool wr = dbit(D, kIoWrite) || dbit(D, kIoBitSetClear);
  // mask_case already implies phase 0, so both strobes drop in every later phase.
  if (!g0 && !mask_case) rd = wr = false;
  const uint32_t data = mask_case ? (1u << (w & 7u)) : (cpu_opnd_d & 0xFFu);
  cpu_sio_word = addr << 19 | data << 11 | uint32_t{rd} << 10 | uint32_t{wr} << 9 |
                 uint32_t{rd || wr} << 8 | uint32_t{attr} << 2;

  // A sequencer push takes the data field ahead of the operand.
  const uint8_t byte = cpu_push_step != 0 ? cpu_push_byte : static_cast<uint8_t>(cpu_opnd_d);
  bus_data_word = static_cast<uint64_t>((bus_data_word & ~(uint64_t{0xFF} << 10 | uint64_t{0xFF})) |
                                       uint64_t{byte} << 10 | uint64_t{attr} << 2);

  const bool z = ((cpu_sp_lo_wr || cpu_unlock_wr) && !(rst_status >> 5 & 1u)) ||
                 (dbg_halt_req && cpu_wait_cond);
  // Here the hold also stays up until a write shows in peripheral slot 7 or in bit 9 of
  // cpu_sio_word, which must therefore be assembled before this test.
  if (u != 0 || cpu_exec_q_d) {
    const uint32_t slot7 = static_cast<uint32_t>(chip::get_field(bus_periph_word, 31 * 7, 31));
    const bool slot7_cpu_write = (slot7 & 3u) == 0 && (slot7 >> 9 & 1u);
    cpu_prot_hold = z || !(slot7_cpu_write || (cpu_sio_word >> 9 & 1u));
  } else {
    cpu_prot_hold = z;
  }
}

}  // namespace kelto_a
