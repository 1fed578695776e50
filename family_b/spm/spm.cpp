// Self-programming interface: the command sequencer's strobes, the check of a command written to the
// control register (data 0x57) with the interface's time-out, and the operation bits it latches.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"
#include "family_b/model/store_runs.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr uint8_t kSpmCtrlAddr = 0x37;  // I/O bus address of data 0x57
constexpr unsigned kPmReadAttr = 3;     // attribute bit of the program-memory reads
constexpr unsigned kSpmAttr = 25;       // attribute bit of the self-programming instruction
constexpr unsigned kZPair = 15;         // register pair r31:r30

// Commands a program may arm (bits 5..0 of the written byte): buffer load, page erase, page write,
// lock-bit write and fuse read, and the two commands without an array operation.
constexpr bool spm_command(unsigned v) {
  switch (v & 0x3Fu) {
    case 0x01: case 0x03: case 0x05: case 0x09: case 0x11: case 0x21: return true;
    default: return false;
  }
}


// The control register's bits 0 to 6 as the memo kept them (side by side in the store and in the
// memo: one compare).
inline bool spm_ctrl_stands(const Vsim_top::SpmNetsMemo& memo, const Vsim_top& m) {
  return store_runs::diff_bytes<7>(&memo.spm_ctrl_b0, &m.spm_ctrl_b0) == 0;
}

}  // namespace

// The acceptance of the instruction: in its first cycle, executed from the boot section, with a
// command armed, the sequencer idle and the write lock open (a lock-bit write passes the lock).
void Vsim_top::spm_accept() {
  spm_exec = static_cast<uint8_t>(bit(core_op_attr, kSpmAttr) && core_busy == 0 && !sys_reset &&
                                  iflshifrww_exec_in_boot && !spm_lock && spm_ctrl_b0 && spm_fsm_state == 0);
}

// The sequencer's next state and strobes, from its state (the register on the NVM clock) and the
// control register. A command without an array operation (a buffer load) needs no NVM wait; a page
// operation holds the core until the sequencer is back in state 0.
void Vsim_top::spm_sequencer_nets() {
  const unsigned s = spm_fsm_state;
  const bool b1 = spm_ctrl_b1, b2 = spm_ctrl_b2, b3 = spm_ctrl_b3, b5 = spm_ctrl_b5;
  const bool exec = spm_exec, page = b1 || b2;
  spm_fast_op = static_cast<uint8_t>(!(b1 || b2 || b3));
  spm_page_op = static_cast<uint8_t>(spm_op_b1 || spm_op_b2);
  unsigned next = 0;
  switch (s) {
    case 0: next = exec ? 1 : 0; break;
    case 1: next = 3; break;
    case 3: next = spm_fast_op ? 2 : 6; break;
    case 6: next = nvm_busy ? 6 : 2; break;
    default: next = 0; break;
  }
  spm_state_next = static_cast<uint8_t>(next);
  spm_idle = static_cast<uint8_t>(s == 0);
  const bool pm_read_done = bit(core_op_attr, kPmReadAttr) && core_busy == 2;
  spm_done = static_cast<uint8_t>(s == 2 || (s == 0 && (b3 || b5) && spm_rd_arm && pm_read_done));
  bool lock_wr = false, hold = true;
  switch (s) {
    case 0: lock_wr = b3 && exec; hold = !(exec && page); break;
    case 1: lock_wr = !b3; hold = !page; break;
    case 3: lock_wr = true; hold = !page; break;
    case 6: lock_wr = spm_page_op && page; hold = !(spm_page_op && page); break;
    case 2: lock_wr = page && spm_page_op; break;
    default: break;
  }
  spm_lock_wr = lock_wr;
  spm_buf_hold = hold;
  const bool fast = spm_fast_op;
  spm_load_a = static_cast<uint8_t>(s == 1 && fast);
  spm_load_b = static_cast<uint8_t>((s == 1 && (fast || b3)) || (s == 0 && (fast || b3) && exec));
  spm_load_c = static_cast<uint8_t>(s == 3 && fast);
  spm_cpu_hold = static_cast<uint8_t>(sys_reset && !nvm_busy);

  // Bit 6 of the control register: the read-while-write section is busy from an accepted page erase
  // or write of a page outside the largest boot section until the re-enable command (0x11) runs with
  // the NVM idle.
  constexpr unsigned kPageShift = kConfig.pc_bits - 7;
  const unsigned z_page = ((core_regs[kZPair] >> 1) >> kPageShift) & 0x7Fu;
  const unsigned size = (flash_size_fill >> kPageShift) & 0x7Fu;
  const bool z_in_max_boot = all_boot || ((io__DOT__iflshifrww__DOT__pcmaxmask | size | z_page) == 0x7Fu);
  if (sys_reset)
    spm_b6_next = 0;
  else if (exec && page && !z_in_max_boot)
    spm_b6_next = 1;
  else if (exec && spm_ctrl_b4 && !nvm_busy)
    spm_b6_next = 0;
  else
    spm_b6_next = spm_ctrl_b6;
}

// A write to the control register arms a command only while none is armed and the NVM is idle; the
// time-out machine counts from it and clears the command unless the instruction or a read takes it.
void Vsim_top::spm_command_check() {
  const bool armed = spm_ctrl_b0 || spm_ctrl_b1 || spm_ctrl_b2 || spm_ctrl_b3 || spm_ctrl_b4 || spm_ctrl_b5;
  spm_cmd_valid = static_cast<uint8_t>(watch_io_k1 && io_addr == kSpmCtrlAddr && !nvm_busy && !armed &&
                                       spm_command(io_wr_data));
  const unsigned i = spm_exec << 5 | spm_done << 4 | spm_cmd_valid << 3 | spm_tmo_state;
  io__DOT__iflshifrww__DOT__ntstate = __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ntstate[i];
  io__DOT__iflshifrww__DOT__ioclrtmout =
      __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ioclrtmout[i];
  if (spm_exec) {
    spm_op_b1_next = spm_ctrl_b1, spm_op_b2_next = spm_ctrl_b2, spm_op_b3_next = spm_ctrl_b3;
  } else if (spm_done || io__DOT__iflshifrww__DOT__ioclrtmout) {
    spm_op_b1_next = spm_op_b2_next = spm_op_b3_next = 0;
  } else {
    spm_op_b1_next = spm_op_b1, spm_op_b2_next = spm_op_b2, spm_op_b3_next = spm_op_b3;
  }
  spm_op_b1_hold = nvm_busy ? spm_op_b1 : spm_op_b1_next;
  spm_op_b2_hold = nvm_busy ? spm_op_b2 : spm_op_b2_next;
  spm_op_b3_hold = nvm_busy ? spm_op_b3 : spm_op_b3_next;
}

void Vsim_top::spm_nets() {
  spm_accept();
  spm_sequencer_nets();
  spm_command_check();
}

// Idle (no command armed or carried, the sequencer in state 0, no write strobe), the nets read only
// the reset, the NVM's busy flag, bit 6 of the control register and the time-out state: the
// instruction is not accepted, no command is checked, and every strobe and next value is the idle
// one. No other step writes them: while the interface was idle at the last run and the kept fields
// stand, the outputs hold what a run would store.
void Vsim_top::spm_nets_memo() {
  SpmNetsMemo& m = m_spmNetsMemo;
  // The kept fields one by one, but the control register's bits 0 to 6, which lie side by side in the
  // store and in the memo: one compare. (A field added to the memo's list changes its size: compare
  // it here too.)
  static_assert(offsetof(SpmNetsMemo, spm_ctrl_b6) == offsetof(SpmNetsMemo, spm_ctrl_b0) + 6 &&
                offsetof(SpmSignals, spm_ctrl_b6) == offsetof(SpmSignals, spm_ctrl_b0) + 6);
  static_assert(sizeof(SpmNetsMemo) == 17, "a kept field the compare below does not name");
  // While the NVM controller's steps have not run since the last run or compare found the fields
  // standing (`stirred`), only the reset and the write strobe, which move without them, are compared.
  const bool settled = m.ran && m.sys_reset == sys_reset &&
                       (m.watch_io_k1 == watch_io_k1 || VL_UNLIKELY(m_spmStrobeDropped)) &&
                       (!m.stirred || (m.spm_fsm_state == spm_fsm_state && spm_ctrl_stands(m, *this) &&
                                       m.spm_op_b1 == spm_op_b1 && m.spm_op_b2 == spm_op_b2 &&
                                       m.spm_op_b3 == spm_op_b3 && m.nvm_busy == nvm_busy &&
                                       m.spm_tmo_state == spm_tmo_state));
  if (settled && unitMemoSkips()) {
    m.stirred = false;
    return;
  }
  KELTO_B_SPM_NETS_MEMO(KELTO_B_MEMO_TAKE)
  m.watch_io_k1 = watch_io_k1;
  m.stirred = false;
  // The idle condition is a function of the kept fields: while they stand it holds.
  const bool idle = spm_fsm_state == 0 &&
                    (spm_ctrl_b0 | spm_ctrl_b1 | spm_ctrl_b2 | spm_ctrl_b3 | spm_ctrl_b4 | spm_ctrl_b5 | spm_op_b1 |
                     spm_op_b2 | spm_op_b3 | (watch_io_k1 && !m_spmStrobeDropped)) == 0;
  m.ran = idle;
  spm_nets();
  nvmInputsWritten(kNvmWriterSpmNets);
  if (VL_UNLIKELY(settled)) {
    unitMemoChecked();
    return;
  }
  // The core's stage reads the self-programming lock: a run that moves it advances its mark.
  if (outputsMoved(kKeptSpmLock, spm_lock_wr)) advance(kMarkCoreDecode);
}

}  // namespace kelto_b
