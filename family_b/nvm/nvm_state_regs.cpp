// NVM controller, second register block on the NVM clock: the EEPROM write sequencer, the write strobe
// (bit 1 of the EEPROM control register), the NVM clock request and the CPU hold, the write state
// machine's state with its recovery, the configuration-load control, the unlock check of the
// configuration bytes, and the one-edge registers between the write state machine and the array
// operations. While the controller is in reset every register takes its reset value.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr uint8_t kEepromCtrlAddr = 0x1F;
// The start-up read that releases the configuration bytes: word 3 of the extra flash page, which the
// power-up preset fills with the controller's access pattern.
constexpr unsigned kUnlockWord = 3;
constexpr uint16_t kAccessPattern = kConfig.pagebuf_preset[kUnlockWord];

}  // namespace

// Bit 1 of the EEPROM control register as the next edge leaves it: held while the EEPROM is busy,
// cleared one edge after it was seen set (or by the system reset), set by an accepted write.
uint8_t Vsim_top::eeprom_write_strobe_next() const {
  const uint8_t cur = bit(eeprom_ctrl_b01, 1);
  if (nvm_busy) return cur;
  if ((eeprom_we_d1 && cur) || sys_reset) return 0;
  if (eeprom_wr_start && eeprom_access_req && io_addr == kEepromCtrlAddr) return 1;
  return cur;
}

void Vsim_top::_sequent__TOP__101(Syms*) {
  if (nvm_reset) {
    nvm_state_regs_reset();
    return;
  }
  nvm_op_glue_regs();  // reads the values before the edge
  // Values before the edge that later steps read after an earlier step wrote them.
  const uint8_t we_d1 = bit(eeprom_ctrl_b01, 1);
  const uint8_t wr_req = eeprom_wr_req, run_d1 = fle2_run_d1, unlock = nvm_unlock_chk;
  const uint8_t busy_d1 = nvm_busy_d1, busy_d2 = nvm_busy_d2, wr_req_d1 = eeprom_wr_req_d1;
  const uint8_t load_req = fle2_load_req, dmload_req = fle2_dmload_req, wait_count = fle2_wait_count;

  // 1. Sequencer state.
  fle2ee_state = (sys_reset && !eeprom_active) ? 0 : IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate;

  // 2.-3. Write strobe (committed with bit 0 by the latch bank), and its copy one edge late.
  ee_ctrl_stage = static_cast<uint8_t>((ee_ctrl_stage & 1u) | (eeprom_write_strobe_next() << 1));
  eeprom_we_d1 = we_d1;

  // 4. Write request and NVM clock request.
  const bool w = (!nvm_busy && !fle2_in_a && fle2_in_a_d && fle2_in_c) || IFLE2__DOT__fle2mod__DOT__sw_e2_we ||
                 spm_cmd_req;
  if (w || nvm_busy_set_a || wr_req || IFLE2__DOT__fle2mod__DOT__sw_e2_busy)
    nvm_clk_req = 1;
  else if (nvm_busy_clr)
    nvm_clk_req = 0;
  if (nvm_busy_set_a)
    eeprom_wr_req = 0;
  else if (w)
    eeprom_wr_req = 1;

  // 5. CPU clock hold.
  if (!fle2_in_a && fle2_in_b && fle2_in_a_d)
    nvm_cpu_hold = 1;
  else if (nvm_busy_clr && !wr_req)
    nvm_cpu_hold = 0;

  // 6. Write state machine: a next state whose one-hot and encoded forms disagree returns to state 0.
  if (nvm_seq_next == (1u << nvm_seq_next_idx)) {
    fle2wr_state_oh = nvm_seq_next;
    fle2wr_state = nvm_seq_next_idx;
  } else {
    fle2wr_state_oh = 1;
    fle2wr_state = 0;
  }

  // 7.-8.
  if (fle2wr_set)
    fle2wr_flag = 1;
  else if (fle2wr_clr)
    fle2wr_flag = 0;
  fle2wr_req_d = fle2wr_req;
  fle2_run_d1 = 1;
  fle2_run_d2 = run_d1;
  prog_if_active_d2 = prog_if_active_d1;
  prog_if_active_d1 = prog_if_active;

  // 9. Configuration load control.
  nvm_cfg_load = static_cast<uint8_t>(nvm_cfg_load_req && nvm_cfg_src);
  nvm_cfg_src = static_cast<uint8_t>(nvm_cfg_src_req && !nvm_busy);

  // 10. Unlock: the start-up read must hold the access pattern, else the configuration bytes keep
  // their defaults.
  if (unlock) nvm_cfg_locked = static_cast<uint8_t>(flash_pagebuf[kUnlockWord] != kAccessPattern);
  nvm_unlock_chk_d = unlock;

  // 11. Requests towards the write state machine.
  const bool sw_busy = IFLE2__DOT__fle2mod__DOT__sw_e2_busy;
  fle2_pagel_req = static_cast<uint8_t>(((sw_busy || !nvm_busy) &&
                                         ((nvm_cfg_load_req && fle2_in_d && fle2_in_e) ||
                                          IFLE2__DOT__fle2mod__DOT__sw_dm_pagel)) ||
                                        fle2_pagel_hold);
  fle2_dmload_req = static_cast<uint8_t>(
      (fle2_dmload_hold || IFLE2__DOT__fle2mod__DOT__sw_dm_load || (fle2_in_e && fle2_in_d)) &&
      !((!fle2_in_b && spm_busy_sel && (nvm_busy || wr_req || !fle2_in_a)) || fle2_in_f));
  fle2_load_req = static_cast<uint8_t>((fle2_in_g || fle2_in_h || fle2_in_i || fle2_in_j) && !fle2_in_a && !fle2_in_f);
  fle2_pagel_hold = fle2_pagel_hold_src;
  fle2_dmload_hold = fle2_dmload_hold_src;
  fle2_pagel_q = fle2_pagel_l;
  fle2_dmload_q = fle2_dmload_l;
  fle2_aux_q = fle2_aux;

  // 12. Pending flags.
  if (nvm_rd_clr)
    nvm_rd_pend = 0;
  else if (nvm_rd_set)
    nvm_rd_pend = 1;
  else if (!eeprom_active && !nvm_busy && !eeprom_idle_d && !spm_state_a)
    nvm_rd_pend = 0;
  if (!nvm_busy && !eeprom_idle_d)
    nvm_wr_pend = 0;
  else if (load_req || dmload_req)
    nvm_wr_pend = 1;

  // 13.
  nvm_spm_go = static_cast<uint8_t>(spm_busy_sel ? ((!fle2_in_d || fle2_in_l) && fle2_in_e && !wr_req && !fle2_in_f &&
                                                    !nvm_busy && fle2_in_a)
                                                 : (!sys_reset && spm_req));
  nvm_free = static_cast<uint8_t>(!(fle2_in_m || spm_state_b || spm_state_a));

  // 14.-15.
  fle2_in_b_d = fle2_in_b;
  fle2_ack = static_cast<uint8_t>(fle2_ack_en && (wr_req_d1 || fle2_ack_src));
  fle2_wait_count = fle2_wait_en ? static_cast<uint8_t>((wait_count + 1u) & 0xFu) : 0;
  fle2_wait_done = static_cast<uint8_t>(fle2_wait_en && wait_count > 13);

  // 16. NVM-operation flag.
  if ((sys_reset && !(spm_state_b || spm_state_a)) || nvm_busy_set_a)
    nvm_op_a = 0;
  else if (spm_cmd_req && fle2_in_o)
    nvm_op_a = 1;

  // 17. End pulse: two edges after the array side went idle again, for one edge.
  nvm_busy_d1 = static_cast<uint8_t>(~nvm_idle & 1u);
  nvm_busy_d2 = busy_d1;
  nvm_end_pulse = static_cast<uint8_t>(busy_d2 && !busy_d1);

  // 18. Write-request edge.
  eeprom_wr_req_d1 = eeprom_wr_req_l;
  eeprom_wr_req_d2 = wr_req_d1;
  eeprom_wr_req_rise = static_cast<uint8_t>(eeprom_wr_req_l && !wr_req_d1);

  // The unlock check runs once per start-up: on the second edge after the controller left reset,
  // before the system reset lets the CPU run.
  nvm_unlock_chk = static_cast<uint8_t>(fle2_run_d1 && !fle2_run_d2);
}

// The block at rest: every register the next edge writes would keep its value. The terms follow the
// steps above in order (the command glue's registers first) and read what they read; the pass leaves
// the block out while this holds, and the checking mode runs it anyway and compares the store.
bool Vsim_top::nvm_state_regs_quiet() const {
  if (nvm_reset) return false;
  // The command glue: no instruction taken, no write target, erase-and-write step or started command.
  if (spm_exec || eeprom_wr_req || nvm_tgt_eeprom || nvm_ee_step != 0 || nvm_fl_started || nvm_busy_page ||
      nvm_busy_fuse)
    return false;
  // 1.-3.
  if (fle2ee_state != 0 || IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate != 0) return false;
  if (bit(ee_ctrl_stage, 1) != eeprom_write_strobe_next() || eeprom_we_d1 != bit(eeprom_ctrl_b01, 1)) return false;
  // 4.-5. (the write request is 0 here)
  const bool sw_busy = IFLE2__DOT__fle2mod__DOT__sw_e2_busy;
  const bool w = (!nvm_busy && !fle2_in_a && fle2_in_a_d && fle2_in_c) || IFLE2__DOT__fle2mod__DOT__sw_e2_we ||
                 spm_cmd_req;
  if (w || nvm_busy_set_a || sw_busy || (nvm_clk_req && nvm_busy_clr)) return false;
  if ((!fle2_in_a && fle2_in_b && fle2_in_a_d) ? !nvm_cpu_hold : (nvm_cpu_hold && nvm_busy_clr)) return false;
  // 6.-8.
  const bool agree = nvm_seq_next == (1u << nvm_seq_next_idx);
  if (fle2wr_state_oh != (agree ? nvm_seq_next : 1u) || fle2wr_state != (agree ? nvm_seq_next_idx : 0u)) return false;
  if ((fle2wr_set ? !fle2wr_flag : (fle2wr_clr && fle2wr_flag)) || fle2wr_req_d != fle2wr_req) return false;
  if (!fle2_run_d1 || !fle2_run_d2 || prog_if_active_d2 != prog_if_active_d1 || prog_if_active_d1 != prog_if_active)
    return false;
  // 9.-10.
  if (nvm_cfg_load != (nvm_cfg_load_req && nvm_cfg_src) || nvm_cfg_src != (nvm_cfg_src_req && !nvm_busy)) return false;
  if (nvm_unlock_chk || nvm_unlock_chk_d) return false;
  // 11.
  const bool pagel = ((sw_busy || !nvm_busy) &&
                      ((nvm_cfg_load_req && fle2_in_d && fle2_in_e) || IFLE2__DOT__fle2mod__DOT__sw_dm_pagel)) ||
                     fle2_pagel_hold;
  const bool dmload = (fle2_dmload_hold || IFLE2__DOT__fle2mod__DOT__sw_dm_load || (fle2_in_e && fle2_in_d)) &&
                      !((!fle2_in_b && spm_busy_sel && (nvm_busy || !fle2_in_a)) || fle2_in_f);
  const bool load = (fle2_in_g || fle2_in_h || fle2_in_i || fle2_in_j) && !fle2_in_a && !fle2_in_f;
  if (fle2_pagel_req != pagel || fle2_dmload_req != dmload || fle2_load_req != load) return false;
  if (fle2_pagel_hold != fle2_pagel_hold_src || fle2_dmload_hold != fle2_dmload_hold_src ||
      fle2_pagel_q != fle2_pagel_l || fle2_dmload_q != fle2_dmload_l || fle2_aux_q != fle2_aux)
    return false;
  // 12.
  const uint8_t rd_pend = nvm_rd_clr ? 0
                          : nvm_rd_set ? 1
                          : (!eeprom_active && !nvm_busy && !eeprom_idle_d && !spm_state_a) ? 0
                                                                                            : nvm_rd_pend;
  const uint8_t wr_pend = (!nvm_busy && !eeprom_idle_d) ? 0 : (fle2_load_req || fle2_dmload_req) ? 1 : nvm_wr_pend;
  if (rd_pend != nvm_rd_pend || wr_pend != nvm_wr_pend) return false;
  // 13.-16.
  const bool go = spm_busy_sel ? ((!fle2_in_d || fle2_in_l) && fle2_in_e && !fle2_in_f && !nvm_busy && fle2_in_a)
                               : (!sys_reset && spm_req);
  if (nvm_spm_go != go || nvm_free != !(fle2_in_m || spm_state_b || spm_state_a)) return false;
  if (fle2_in_b_d != fle2_in_b || fle2_ack != (fle2_ack_en && (eeprom_wr_req_d1 || fle2_ack_src))) return false;
  if (fle2_wait_en || fle2_wait_count != 0 || fle2_wait_done) return false;
  const bool op_a_clear = sys_reset && !(spm_state_b || spm_state_a);
  if (op_a_clear ? nvm_op_a : (!nvm_op_a && spm_cmd_req && fle2_in_o)) return false;
  // 17.-18.
  if (nvm_busy_d1 != (~nvm_idle & 1u) || nvm_busy_d2 != nvm_busy_d1 || nvm_end_pulse) return false;
  return eeprom_wr_req_d1 == eeprom_wr_req_l && eeprom_wr_req_d2 == eeprom_wr_req_d1 && !eeprom_wr_req_rise;
}

// End of the start-up (the controller leaves reset with the rows loaded): the unlock check at once,
// so that the configuration latches load in the same pass, before the clock selection's fuse code
// can stop the NVM clock whose edges would otherwise load them. The crystal monitor reads the
// extended fuse through those latches: a code selecting a crystal that does not oscillate must
// still find its failure detection enabled. The check on the second NVM clock edge repeats it.
void Vsim_top::nvm_startup_unlock() {
  if (nvm_rows_loaded_d) nvm_cfg_locked = static_cast<uint8_t>(flash_pagebuf[kUnlockWord] != kAccessPattern);
}

void Vsim_top::nvm_state_regs_reset() {
  fle2ee_state = 0;
  eeprom_we_d1 = 0;
  ee_ctrl_stage = static_cast<uint8_t>(ee_ctrl_stage & 1u);  // bit 1 cleared, bit 0 kept
  eeprom_wr_req = eeprom_wr_req_d1 = eeprom_wr_req_d2 = eeprom_wr_req_rise = 0;
  nvm_clk_req = nvm_cpu_hold = 0;
  fle2wr_state_oh = 1;
  fle2wr_state = 0;
  fle2wr_flag = fle2wr_req_d = 0;
  fle2_run_d1 = fle2_run_d2 = 0;
  prog_if_active_d1 = prog_if_active_d2 = 0;
  nvm_cfg_load = nvm_cfg_src = 0;
  nvm_cfg_locked = 1;
  nvm_unlock_chk = nvm_unlock_chk_d = 0;
  fle2_pagel_req = fle2_dmload_req = fle2_load_req = 0;
  fle2_pagel_hold = fle2_dmload_hold = 0;
  fle2_pagel_q = fle2_dmload_q = fle2_aux_q = 0;
  nvm_busy_d1 = nvm_busy_d2 = nvm_end_pulse = 0;
  nvm_rd_pend = nvm_wr_pend = 0;
  nvm_spm_go = nvm_free = 0;
  fle2_in_b_d = fle2_ack = 0;
  fle2_wait_count = 0;
  fle2_wait_done = 0;
  nvm_op_a = 0;
  nvm_ee_step = 0;
  nvm_fl_started = 0;
  nvm_tgt_eeprom = 0;
  nvm_fill_inhibit = 0;
}

}  // namespace kelto_b
