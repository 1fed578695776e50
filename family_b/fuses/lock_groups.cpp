// Lock-bit groups of the NVM controller's lock writer: for each group, from its present 4-bit code and
// the requested lock byte, whether it is rewritten and with which code, and whether its code is
// illegal; whether the write as a whole may go ahead; then the boot-lock decode of the lock byte and
// the self-programming write lock.
//
// Codes: 0xC = 11 (unprogrammed), 0xA = 10, 0x9 = 01, 0x7 = 00; 0x3 only from the test write; any
// other code is illegal. A normal write ANDs the requested bits into the field, so a bit only goes from
// unprogrammed to programmed.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr unsigned kGroups = 4;          // groups 0..2 hold the lock byte's fields; group 3 is spare
constexpr unsigned kSpareCode = 0xC;     // the spare group's code: unprogrammed, nothing requested
constexpr uint16_t kCodeMask = 0xFFF;

}  // namespace

void Vsim_top::lock_group_decode() {
  // The byte being programmed: erased during a chip erase, else the data byte the controller latched.
  const uint8_t data = prog_lock_erase ? 0xFF : nvm_byte_b;
  nvm_prog_wdata = static_cast<uint16_t>((nvm_prog_wdata & 0xFF00u) | data);

  const lut8<256>* const qual_t[kGroups] = {
      &__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__qual_lb_mod_grp,
      &__Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__qual_lb_mod_grp,
      &__Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__qual_lb_mod_grp,
      &__Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__qual_lb_mod_grp};
  const lut8<256>* const repr_t[kGroups] = {
      &__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__lockbits_int_repr,
      &__Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__lockbits_int_repr,
      &__Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__lockbits_int_repr,
      &__Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__lockbits_int_repr};
  const lut8<256>* const illegal_t[kGroups] = {
      &__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__illegal_lb_state,
      &__Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__illegal_lb_state,
      &__Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__illegal_lb_state,
      &__Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__illegal_lb_state};

  // Each group's index: the requested bits to program (complement of the data), its code, and the two
  // qualifiers (test write, erase) shared by the four groups.
  const unsigned ops = (prog_lock_test ? 2u : 0u) | (prog_lock_erase ? 1u : 0u);
  const uint16_t code_q = lb_code_latch;
  uint16_t codes = 0;
  uint8_t qual = 0, illegal = 0;
  for (unsigned g = 0; g < kGroups; ++g) {
    const unsigned code = g < 3 ? (code_q >> (4 * g)) & 0xFu : kSpareCode;
    const unsigned clear = g < 3 ? (~data >> (2 * g)) & 3u : 0u;
    const unsigned i = clear << 6 | code << 2 | ops;
    codes = static_cast<uint16_t>(codes | ((*repr_t[g])[i] & 0xFu) << (4 * g));
    qual = static_cast<uint8_t>(qual | ((*qual_t[g])[i] & 1u) << g);
    illegal = static_cast<uint8_t>(illegal | ((*illegal_t[g])[i] & 1u) << g);
  }
  lock_code_new = codes;
  lock_grp_qual = qual;
  lock_grp_illegal = illegal;

  // The write goes ahead only with every code legal, the code and its check copy agreeing, and a
  // permitted lock write (from programming or the self-programming command) or the chip erase's end.
  const bool write_any = prog_wr_lock || spm_op_b3;
  const bool intact = code_q == (~lb_code_inv & kCodeMask);
  lock_grp_write = (illegal == 0 && intact && ((write_any && fle2_lockwr_ok) || nvm_erase_phase)) ? qual : 0;

  // Boot-lock decode and the self-programming write lock (a lock-bit write passes the lock).
  const unsigned b = (lock_prog_bits & 0x3Fu) << 2 | ifusedc__DOT__spmen << 1 | all_boot;
  blbit01 = __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit01[b];
  blbit02 = __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit02[b];
  blbit11 = __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit11[b];
  blbit12 = __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit12[b];
  const bool b3 = spm_ctrl_b3;
  const bool locked = all_boot ? !ifusedc__DOT__spmen && !b3 : bit(lock_prog_bits, 2) && bit(lock_prog_bits, 4) && !b3;
  spm_lock = static_cast<uint8_t>(coretest_act || locked);
  spm_lock_net = spm_lock;
}

// The outputs are a function of the fields the memo keeps, and no other step writes them: while those
// stand as the last run read them, the outputs hold what a run would store. They stand from the end of
// the start-up until a lock write, a chip erase or a self-programming command moves one.
// While no writer of the kept fields but the host ran since the last run or compare found them
// standing (`stirred`, schedule_members.inc), only the core-test enable, which the host alone writes,
// is compared.
void Vsim_top::lock_group_decode_memo() {
  LockGroupMemo& m = m_lockGroupMemo;
  const bool core_test = m.coretest_act == coretest_act || VL_UNLIKELY(m_lockGroupCoreTestDropped);
  const bool settled = m.ran && core_test && (!m.stirred || (KELTO_B_LOCK_GROUP_MEMO(KELTO_B_MEMO_SAME) true));
  if (settled && unitMemoSkips()) {
    m.stirred = false;
    return;
  }
  KELTO_B_LOCK_GROUP_MEMO(KELTO_B_MEMO_TAKE)
  m.coretest_act = coretest_act;
  m.ran = true;
  m.stirred = false;
  lock_group_decode();
  nvmInputsWritten(kNvmWriterLockGroups);
  if (VL_UNLIKELY(settled)) {
    unitMemoChecked();
    return;
  }
  // The core's stage reads the boot lock bits: a run that moves them advances its mark.
  if (outputsMoved(kKeptLockBits, uint64_t{blbit02} | uint64_t{blbit12} << 8)) advance(kMarkCoreDecode);
}

}  // namespace kelto_b
