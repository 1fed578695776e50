// NVM-clock registers that the evaluation pass holds beside the controller's block: the EEPROM access
// timer, the self-programming address capture, mode flags, boot-lock violation and operation request,
// the request flags of the falling NVM clock, the operation timer and the command-ready flag, the
// EEPROM read strobe and address register, the self-programming control register, the bank of
// write-state latches with the EEPROM sequencer's decode, and the busy flags.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr uint8_t kEepromCtrlAddr = 0x1F;

}  // namespace

// EEPROM access timer: steps through 32 values once it has left 0.
void Vsim_top::eeprom_access_timer() {
  if (nvm_ctl_reset_c) {
    nvm_step_nz = 0;
    nvm_step_count = 0;
    return;
  }
  nvm_step_nz = static_cast<uint8_t>(nvm_step_count > 127);
  nvm_step_count = static_cast<uint16_t>((nvm_step_count + 256u) & 0x1FFFu);
}

// Self-programming request edge and address capture.
void Vsim_top::spm_addr_capture() {
  const bool k = nvm_ctl_reset_d;
  spm_req_edge = static_cast<uint8_t>(spm_req && !k && !spm_req_d);
  spm_addr_flag = static_cast<uint8_t>(!k && spm_addr_src);
  if (k)
    spm_addr_cap = 0;
  else if (spm_cap_en && spm_cap_b && !spm_cap_c && !nvm_busy)
    spm_addr_cap = static_cast<uint16_t>(spm_addr_b9 << 9 | spm_addr_b8 << 8 | prog_byte);
  spm_req_d = static_cast<uint8_t>(spm_req && !k);
}

void Vsim_top::nvm_fall_latch() { nvm_presc_pend_q = clk_presc_pending; }

void Vsim_top::spm_mode_flags() {
  if (spm_reset_b) {
    spm_mode_a = spm_mode_b = spm_mode_c = spm_mode_any = 0;
    return;
  }
  spm_mode_a = spm_mode_src_a;
  spm_mode_b = spm_mode_src_b;
  spm_mode_c = spm_mode_src_c;
  spm_mode_any = static_cast<uint8_t>(spm_mode_src_a | spm_mode_src_b);
}

// Boot-lock violation: a self-programming access into a section that its boot lock protects.
void Vsim_top::boot_lock_violation() {
  if (spm_reset_a) {
    spm_bl_violation = 0;
    return;
  }
  if (spm_bl_hold) return;
  spm_bl_violation = static_cast<uint8_t>(
      ((!blbit02 || iflshifrww_exec_in_app) && iflshifrww_addr_in_app) ||
      ((!blbit12 || iflshifrww_exec_in_boot) && iflshifrww_addr_in_boot) || spm_ctrl_b3);
}

void Vsim_top::nvm_inv_data_latch() {
  nvm_data_inv = (!nvm_ctl_reset_e && nvm_data_inv_en) ? static_cast<uint8_t>(~nvm_data_src) : 0;
}

void Vsim_top::spm_op_request() {
  spm_op_req = static_cast<uint8_t>(spm_exec && !sys_reset && !spm_reset_c &&
                                    (spm_ctrl_b1 || spm_ctrl_b3 || spm_ctrl_b2));
}

// Request flags of the falling NVM clock.
void Vsim_top::nvm_fall_requests() {
  const bool busy_or_reset = nvm_busy || nvm_reset;
  nvm_req_a = static_cast<uint8_t>(((spm_addr_b8 && nvm_req_a1 && (nvm_req_a2 || nvm_req_a3) && !nvm_req_a4) ||
                                    (!sys_reset && nvm_req_a5)) &&
                                   !busy_or_reset);
  bool b;
  if (nvm_req_b_sel)
    b = nvm_req_b1;
  else if (nvm_prog_latch)
    b = ((!nvm_busy && nvm_req_b2) || nvm_req_b3) && !(nvm_req_b4 && !nvm_req_b5);
  else
    b = prog_active || nvm_req_b6;
  nvm_req_b = static_cast<uint8_t>(!nvm_reset && b);
}

// Operation timer: counts NVM-clock edges while an operation runs, restarts when a command may be
// decoded again.
void Vsim_top::nvm_wait_counter() {
  nvm_cfg_sel_n = static_cast<uint8_t>(!devcfg_idx2 || rst_req_por);
  if (rst_req_por)
    nvm_wait_count = 0;
  else if (!nvm_idle)
    nvm_wait_count = static_cast<uint16_t>((nvm_wait_count + 1u) & 0x1FFFu);
  else if (nvm_ready)
    nvm_wait_count = 0;
}

// Command-ready flag, on the falling NVM clock.
void Vsim_top::nvm_ready_flag() {
  if (nvm_stamp_trig || rst_req_por)
    nvm_ready = 1;
  else if (!nvm_idle)
    nvm_ready = 0;
  else if (nvm_ready_cnt == 0 && nvm_ready_sub == 0 && !devcfg_idx2 && !nvm_op_c)
    nvm_ready = 1;
}

// EEPROM read strobe, self-programming control register, EEPROM address register.
void Vsim_top::spm_eeprom_ctrl() {
  uint8_t stage0 = bit(ee_ctrl_stage, 0);
  if (sys_reset || bit(eeprom_ctrl_b01, 0))
    stage0 = 0;
  else if (eeprom_rd_start && eeprom_access_req && io_addr == kEepromCtrlAddr)
    stage0 = 1;
  ee_ctrl_stage = static_cast<uint8_t>((ee_ctrl_stage & 2u) | stage0);
  nvm_flag_copy = nvm_flag_src;
  nvm_not_busy = static_cast<uint8_t>(~nvm_busy & 1u);

  // The operation bits the interface carries through an operation.
  if (sys_reset) {
    spm_op_b1 = spm_op_b2 = spm_op_b3 = 0;
  } else {
    spm_op_b1 = spm_op_b1_hold, spm_op_b2 = spm_op_b2_hold, spm_op_b3 = spm_op_b3_hold;
  }
  if (sys_reset || spm_done || io__DOT__iflshifrww__DOT__ioclrtmout) {
    spm_ctrl_b0 = spm_ctrl_b1 = spm_ctrl_b2 = spm_ctrl_b3 = spm_ctrl_b4 = spm_ctrl_b5 = 0;
  } else if (spm_cmd_valid) {
    const uint8_t w = io_wr_data;
    spm_ctrl_b0 = bit(w, 0), spm_ctrl_b1 = bit(w, 1), spm_ctrl_b2 = bit(w, 2);
    spm_ctrl_b3 = bit(w, 3), spm_ctrl_b4 = bit(w, 4), spm_ctrl_b5 = bit(w, 5);
  }
  spm_cmd_idle = static_cast<uint8_t>(!(spm_ctrl_b5 || spm_ctrl_b4 || spm_ctrl_b3 || spm_ctrl_b2 || spm_ctrl_b1));

  const unsigned high_mask = (eeprom_addr_mask >> 8) & 3u;
  if (prog_active) {
    if (bit(prog_addr_wr, 0)) eeprom_addr = static_cast<uint16_t>((eeprom_addr & 0x300u) | prog_byte);
    if (bit(prog_addr_wr, 1))
      eeprom_addr = static_cast<uint16_t>((eeprom_addr & 0xFFu) | (high_mask & prog_byte & 3u) << 8);
  } else {
    if (io_wsel_41) eeprom_addr = static_cast<uint16_t>((eeprom_addr & 0x300u) | io_wr_data);
    if (io_wsel_42)
      eeprom_addr = static_cast<uint16_t>((eeprom_addr & 0xFFu) | (high_mask & io_wr_data & 3u) << 8);
  }
}

// Write-state latch bank, EEPROM sequencer decode and the busy flags, in this order.
void Vsim_top::nvm_ctrl_latches() {
  const bool reset = nvm_reset;
  eeprom_ctrl_b01 = ee_ctrl_stage;
  nvm_prog_latch = static_cast<uint8_t>(!reset && nvm_prog_latch_in);
  if (reset) {
    nvm_lat_a = nvm_lat_b = nvm_lat_c = nvm_op_b = nvm_op_c = nvm_lat_d = nvm_lat_e = nvm_lat_f = 0;
    nvm_erase_phase = nvm_lat_g = nvm_lat_h = nvm_lat_i = nvm_lat_j = nvm_lat_k = nvm_lat_l = 0;
  } else {
    nvm_lat_a = nvm_lat_a_src, nvm_lat_b = nvm_lat_b_src, nvm_lat_c = nvm_lat_c_src;
    nvm_op_b = nvm_op_b_src, nvm_op_c = nvm_op_c_src;
    nvm_lat_d = nvm_lat_d_src, nvm_lat_e = nvm_lat_e_src, nvm_lat_f = nvm_lat_f_src;
    nvm_erase_phase = nvm_erase_src;
    nvm_lat_g = nvm_lat_g_src, nvm_lat_h = nvm_lat_h_src;
    nvm_lat_i = static_cast<uint8_t>(~nvm_lat_i_src & 1u);
    nvm_lat_j = nvm_lat_j_src, nvm_lat_k = nvm_lat_k_src;
    nvm_lat_l = static_cast<uint8_t>(~nvm_lat_l_src & 1u);
  }
  watch_eeprom_k1 = static_cast<uint8_t>(!eeprom_we_d1 && eeprom_ctrl_b45 != 3 && bit(ee_ctrl_stage, 1));
  // An EEPROM read watch sees the read strobe (one edge per read).
  watch_eeprom_k2 = bit(ee_ctrl_stage, 0);
  const bool set = nvm_busy_set_a || nvm_busy_set_b || IFLE2__DOT__fle2mod__DOT__sw_e2_busy;
  if (reset)
    nvm_busy = 0;
  else if (set)
    nvm_busy = 1;
  else if (nvm_busy_clr)
    nvm_busy = 0;
  ee_any = static_cast<uint8_t>(watch_eeprom_k1 | bit(ee_ctrl_stage, 0) | ee_busy_a | ee_busy_b);
  const unsigned i = watch_eeprom_k1 << 3 | fle2ee_state;
  IFLE2__DOT__fle2mod__DOT__sw_e2_load = __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_load[i];
  IFLE2__DOT__fle2mod__DOT__sw_dm_load = __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_load[i];
  IFLE2__DOT__fle2mod__DOT__sw_dm_pagel = __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_pagel[i];
  IFLE2__DOT__fle2mod__DOT__sw_e2_we = __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_we[i];
  IFLE2__DOT__fle2mod__DOT__sw_e2_busy = __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_busy[i];
  IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate =
      __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate[i];
  nvm_wr_en = static_cast<uint8_t>(nvm_lat_k & nvm_wr_qual);
  aux_count11_reset = static_cast<uint8_t>(~nvm_wr_en & 1u);
  nvm_prog_latch_in = static_cast<uint8_t>(!reset && prog_active);
  devcfg_idx2 = static_cast<uint8_t>(nvm_op_b | nvm_op_a);
  nvm_busy_set_b = eeprom_wr_req;
  fast_div_enable = static_cast<uint8_t>(eeprom_wr_req | nvm_fast_src);
  nvm_busy_set_a = static_cast<uint8_t>(!reset && nvm_busy_set_a_src);
  nvm_busy_clr = static_cast<uint8_t>(!reset && nvm_busy_clr_src);
  ee_req_any = static_cast<uint8_t>((bit(ee_ctrl_stage, 1) && eeprom_ctrl_b45 != 3) || ee_any);
}

void Vsim_top::spm_busy_or_update() { spm_busy_or = static_cast<uint8_t>((devcfg_idx2 & spm_mode_b) | nvm_lat_j); }

// Start-up step 14 (the wait for test and programming modes) seen on the prescaler clock; cleared while a
// reset is requested.
void Vsim_top::prog_command_flag() {
  if (reset_req_latch)
    tc_cmd14_seen = 0;
  else if (power_state_step == 14)
    tc_cmd14_seen = 1;
}

}  // namespace kelto_b
