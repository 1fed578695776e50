// NVM controller command logic: the command state machine's next state and strobes, the array
// operation requests, and the inputs and strobes of the command logic that the machines do not give
// directly (targets, readiness, the count handshake, buffer clears, clock requests).
#include "family_a/dbus/bus_word.h"
#include "family_a/clock_gating/gate_cell.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/nvmctrl/states.h"

namespace kelto_a {

namespace {

using namespace bus_word;
using namespace nvm;

constexpr uint16_t kSigRow = 0x1100, kEeWin = 0x1400, kEeWinMask = 0xFC00;
constexpr uint16_t kInfoRow = 0x1200, kFuseRow = 0x1280, kUserRow = 0x1300, kRowMask = 0xFF80;
constexpr uint8_t kRegionMixed = 15;

// The direct array command (0x10) erases the selected arrays when its control value selects the
// flash or the EEPROM (bits 0, 1) without bit 7; bit 6 then writes them cleared (all zeros) instead
// of erased. Otherwise it is a page operation at the controller's address.
bool directErases(uint8_t reg_c_b0, uint8_t reg_c_b1, uint8_t reg_c_b7) {
  return (reg_c_b0 || reg_c_b1) && !reg_c_b7;
}

}  // namespace

// In the idle state with no command pending and no external request the machine reads only the
// sequencer's done term and the count (its outputs, the array requests, follow the register file's
// direct bits and the reset). Those, packed.
uint32_t Vsim_top::nvmctrl_fsm_idle_inputs() const {
  return uint32_t{1} << 31 | uint32_t{nvmctrl_op_done != 0} | uint32_t{nvm_count & 0xFu} << 1 |
         uint32_t{nvmctrl_reg_f_b4 != 0} << 5 | uint32_t{nvmctrl_reg_d_b5 != 0} << 6 |
         uint32_t{nvmctrl_reg_d_b1 != 0} << 7 | uint32_t{nvmctrl_reg_c_b6 != 0} << 8 |
         uint32_t{(rst_status >> 7) & 1u} << 9 | uint32_t{sys_reset_hold != 0} << 10;
}

void Vsim_top::nvmctrl_cmd_fsm() {
  const uint8_t s = nvmctrl_state & 0x1Fu, c = nvmctrl_cmd & 0x1Fu;
  // At rest a run on the inputs of the last one (also at rest) writes what that one wrote.
  uint32_t idle_key = 0;
  if (s == kIdle && !nvm_cmd_pending && !(nvmctrl_ext_ctl & 1u)) {
    idle_key = nvmctrl_fsm_idle_inputs();
    if (m_activity.on && idle_key == nvmctrl_fsm_idle_key) return;
  }
  nvmctrl_fsm_idle_key = idle_key;
  const bool l = isynt_req_type0_ok, a = nvm_cmd_from_dbg, wr_en = isynt_req_type2_ok;
  const bool op_done = nvmctrl_op_done, aux = nvmctrl_busy_aux;
  const uint8_t b0 = nvmctrl_cmd_row_sel[0], b1 = nvmctrl_cmd_row_sel[1], b2 = nvmctrl_cmd_row_sel[2];

  uint8_t next = kIdle, wait_idx = kWaitDefault, idle = 1, wait = 0, own = 0, row_ext = 0, sig_ext = 0;
  uint8_t row_wr = 0, reload_req = 0, end = 0, take = 0, flag = 0, flag_a_only = 0xFF, start = 0;
  uint8_t op_a = 0, op_b = 0, op_c = 0, cmd7 = 0, chk_ok = 0, chk_fail = 0, finish = 0, s3_done = 0;
  uint8_t hold = 0, s9 = 0, s9_done = 0, s15 = 0, ext_go = 0, ext_step = 0, sel_a = 0, sel_b = 0, sel_c = 0;
  bool handshake = false;

  // Target check of the write and erase states.
  auto check = [&](bool t2_flag) {
    own = 1;
    sig_ext = nvmctrl_fsm_sig_req;
    row_ext = static_cast<uint8_t>(b2 << 2 | nvmctrl_fsm_row1_req << 1 | nvmctrl_fsm_row0_req);
    const bool q = (!nvmctrl_fsm_in_d && a) || !nvmctrl_fsm_in_e;
    const bool t1 = (nvmctrl_fsm_sig_req || nvmctrl_fsm_in_c) && q;
    const bool t2 = (nvmctrl_fsm_row0_req || nvmctrl_fsm_in_b || nvmctrl_fsm_row1_req || b2) && q;
    sel_a = t1, sel_b = t2;
    if (t2_flag) flag_a_only = t2;
    return t1 || t2;
  };
  const bool h = nvmctrl_fsm_in_h, ff = nvmctrl_fsm_in_f, g = nvmctrl_fsm_in_g;
  const uint8_t r16 = static_cast<uint8_t>((a && b0) | (((l && h) || a) && b1) << 1 | b2 << 2);
  const uint8_t r15 = static_cast<uint8_t>(
      (a && b0 && ff) | ((((a && (nvmctrl_reg_a & 0xFu) == 0xA && !g) || (l && h)) && b1) << 1) | b2 << 2);

  switch (s) {
    case kStart:
      ext_step = wait = 1, idle = 0, wait_idx = kWaitStart, handshake = true;
      next = kStart;
      break;
    case kIdle:
      flag = op_done;
      if (nvm_cmd_pending) {
        take = 1;
        auto refuse = [&] { take = 0, end = 1, next = kIdle; };
        auto complete = [&] { end = flag = 1, next = kIdle; };
        auto go = [&] { start = 1, next = kCmdWait; };
        switch (c) {
          case kCmdWritePage: case kCmdErasePage: case kCmdEraseWritePage: case kCmdChipErase:
          case kCmdEeErase:
            go();
            break;
          case kCmdRowSeq:
            next = kRowSeq;
            break;
          case kCmdRows:
            if (l || a) op_b = cmd7 = 1, go(); else complete();
            break;
          case kCmdDirect:
            if (wr_en || (l && !a)) go(); else complete();
            break;
          case kCmdReload:
            if (l && !a) reload_req = 1, next = kReload; else complete();
            break;
          default:
            refuse();
        }
      } else if (nvmctrl_ext_ctl & 1u) {
        take = ext_go = 1, next = kExtWait;
      }
      break;
    case kCheckWrite:
    case kCheckAfterErase:
      if (check(s == kCheckWrite)) {
        next = kRunHold;
      } else {
        next = kRowSeq, chk_fail = 1;
      }
      sel_c = 1;
      break;
    case kRunOwn:
      own = 1, next = kRunOwn;
      if (op_done) flag = finish = s3_done = 1, next = kClose;
      break;
    case kRunHold:
      own = hold = 1, next = kRunHold;
      if (op_done) finish = 1, next = kRowSeq;
      break;
    case kCheckErase:
    case kCheckEraseWrite:
      if (check(true)) {
        if (s == kCheckErase) next = kRunHold, chk_ok = 1; else next = kEraseDone;
      } else {
        next = kRowSeq, chk_fail = 1;
      }
      break;
    case kEraseDone:
      own = 1, next = kEraseDone;
      if (op_done) next = aux ? kRowSelHold : kCheckAfterErase;
      break;
    case kRowSeq:
      s9 = wait = 1, idle = 0, wait_idx = kWaitDefault, handshake = true, next = kRowSeq;
      break;
    case kChipErase:
      sel_a = own = 1, sel_b = !sys_cfg_reg5_b0, next = kRunOwn;
      break;
    case kRowNext:
      next = kRowSel;
      break;
    case kRowWrite:
      row_wr = s15 = 1, row_ext = r15;
      if (r15) next = kRowNext; else chk_fail = flag = finish = 1, next = kClose;
      break;
    case kRowSel:
    case kRowSelHold:
      own = 1, row_ext = r16, sel_b = r16 != 0;
      if (s == kRowSel) next = kEraseDone; else sel_c = 1, next = kRunHold;
      break;
    case kEeErase:
      sel_b = own = 1, next = kRunOwn;
      break;
    case kDirect:
      own = 1, next = kRunOwn, sel_c = nvmctrl_reg_c_b6;
      row_ext = nvmctrl_direct_row_sel & 7u, sig_ext = nvmctrl_reg_c_b2;
      sel_a = nvmctrl_reg_c_b2 | nvmctrl_reg_c_b0;
      sel_b = (nvmctrl_direct_row_sel & 7u) != 0 || nvmctrl_reg_c_b1;
      break;
    case kExtWait:
      wait = 1, idle = 0, wait_idx = kWaitExt, handshake = true, next = kExtWait;
      break;
    case kExtHold:
      if (nvmctrl_ext_ctl & 1u) next = kExtHold; else ext_step = 1, next = kExtBack;
      break;
    case kExtBack:
      wait = 1, idle = 0, wait_idx = sys_cfg_reg14_b0_n ? kWaitStart : kWaitShort, handshake = true;
      next = kExtBack;
      break;
    case kClose:
      hold = 1, next = kClose;
      if (!nvmctrl_fsm_hold_req) end = 1, next = kIdle;
      break;
    case kReload:
      idle = 0, wait_idx = kWaitReload, next = kReloadWait;
      break;
    case kReloadWait:
      wait = 1, wait_idx = kWaitReload, handshake = true;
      break;
    case kCmdWait:
      wait = 1, wait_idx = kWaitExt, handshake = true;
      if (c == kCmdChipErase || c == kCmdEeErase) op_c = 1;
      break;
    case kCmdGo:
      next = kCmdGo;
      if (!nvmctrl_fsm_go27) break;
      switch (c) {
        case kCmdWritePage: op_a = start = 1, next = kCheckWrite; break;
        case kCmdErasePage: op_a = start = 1, next = kCheckErase; break;
        case kCmdEraseWritePage: op_a = start = 1, next = kCheckEraseWrite; break;
        case kCmdChipErase: op_b = start = op_c = 1, next = kChipErase; break;
        case kCmdEeErase: op_b = start = op_c = 1, next = kEeErase; break;
        case kCmdRows:
          op_b = 1;
          if (l || a) cmd7 = start = 1, next = kRowSeq; else next = kIdle;
          break;
        case kCmdDirect:
          if (wr_en || (l && !a)) {
            op_a = start = 1, next = kDirect;
            op_c = directErases(nvmctrl_reg_c_b0, nvmctrl_reg_c_b1, nvmctrl_reg_c_b7);
          } else {
            next = kIdle;
          }
          break;
        default:
          next = kIdle;
      }
      break;
    default:
      break;
  }

  // The count handshake, settled from this evaluation's wait code.
  const bool done = (nvm_count & 0xFu) == wait_idx;
  if (handshake && done) {
    switch (s) {
      case kStart: flag = 1, next = kIdle; break;
      case kRowSeq:
        s9_done = 1, flag = !aux;
        if (aux) next = kRowWrite; else finish = 1, next = kClose;
        break;
      case kExtWait: next = kExtHold; break;
      case kExtBack: flag = 1, next = kIdle; break;
      case kReloadWait: idle = flag = end = 1, next = kIdle; break;
      case kCmdWait: idle = 1, next = kCmdGo; break;
      default: break;
    }
  } else if (handshake) {
    if (s == kReloadWait) idle = 0, next = kReload;
    if (s == kCmdWait) idle = 0, next = kCmdWait;
  }
  nvmctrl_reload_done = done;
  nvmctrl_fsm_next = next & 0x1Fu;
  nvmctrl_fsm_wait_idx = wait_idx;
  nvmctrl_fsm_idle = idle, nvmctrl_fsm_wait = wait;
  nvmctrl_own_addr_sel = own, nvmctrl_row_sel_ext = row_ext & 7u, nvmctrl_sig_sel_ext = sig_ext;
  nvmctrl_cmd_row_wr = row_wr, nvmctrl_reload_req = reload_req, nvmctrl_fsm_end = end;
  nvmctrl_fsm_take_a = nvmctrl_fsm_take_b = take;
  nvmctrl_fsm_flag_a = flag_a_only != 0xFF ? flag_a_only : flag;
  nvmctrl_fsm_flag_b = flag_a_only != 0xFF ? 0 : flag;
  nvmctrl_fsm_start = start, nvmctrl_fsm_op_a = op_a, nvmctrl_fsm_op_b = op_b, nvmctrl_fsm_op_c = op_c;
  nvmctrl_fsm_cmd7_a = nvmctrl_fsm_cmd7_b = cmd7;
  nvmctrl_fsm_chk_ok = chk_ok, nvmctrl_fsm_chk_fail = chk_fail, nvmctrl_fsm_finish = finish;
  nvmctrl_fsm_s3_done = s3_done, nvmctrl_fsm_hold = hold, nvmctrl_fsm_s9 = s9;
  nvmctrl_fsm_s9_done = s9_done, nvmctrl_fsm_s15 = s15;
  nvmctrl_fsm_ext_go = ext_go, nvmctrl_fsm_ext_step = ext_step;
  nvmctrl_fsm_sel_a = sel_a, nvmctrl_fsm_sel_b = sel_b, nvmctrl_fsm_sel_c = sel_c;

  // Array operation requests to the page sequencer: from the state machine, or from the register
  // file in direct mode; none in reset.
  const bool e = !(((rst_status >> 7) & 1u) || sys_reset_hold);
  if (!nvmctrl_reg_f_b4) {
    nvmctrl_arr_op_a = sel_a && e, nvmctrl_arr_op_b = sel_b && e, nvmctrl_arr_op_c = sel_c && e;
  } else {
    nvmctrl_arr_op_a = nvmctrl_reg_d_b5 && e, nvmctrl_arr_op_b = nvmctrl_reg_d_b1 && e;
    nvmctrl_arr_op_c = nvmctrl_reg_c_b6 && e;
  }
}

// The inputs of the command state machine that the controller's registers give.
void Vsim_top::nvmctrl_cmd_inputs() {
  const uint16_t a = nvmctrl_addr;
  const bool own = nvm_addr_from_alt;  // the address came from a flash-port write
  const bool rows_ok = !own && !((a >> 6) & 1u);
  nvm_row_sel_info = rows_ok && (a & kRowMask) == kInfoRow;
  nvm_row_sel_fuse = rows_ok && (a & kRowMask) == kFuseRow;
  nvm_row_sel_user = rows_ok && (a & kRowMask) == kUserRow;
  nvm_region_free = nvm_region == 0 || nvm_region == kRegionMixed;
  // Targets: the flash channel serves the flash and the signature row, the byte channel the
  // EEPROM and the rows.
  nvmctrl_fsm_in_c = own;
  nvmctrl_fsm_sig_req = !own && (a & 0xFF00u) == kSigRow;
  nvmctrl_fsm_in_b = !own && (a & kEeWinMask) == kEeWin;
  nvmctrl_fsm_row0_req = nvm_row_sel_info;
  nvmctrl_fsm_row1_req = nvm_row_sel_fuse;
  // A buffer holding a refused write, or data of two regions, is not written.
  nvmctrl_fsm_in_e = nvm_err_seen || nvm_region == kRegionMixed;
  // The sequencer is ready for a new operation.
  const bool seq_idle = nvm_flash_idle && nvm_ee_idle && nvm_pseq_state == kPsIdle;
  nvmctrl_fsm_go27 = seq_idle;
  nvmctrl_busy_aux = 0;
  nvmctrl_op_done = seq_idle && (nvmctrl_state & 0x1Fu) != kIdle;
  nvm_cmd_fl_opt = nvmctrl_fsm_sig_req;
  nvmctrl_mem_wsig = nvm_fl_opt;
  nvm_err_in = nvm_err_shadow;
}

// Strobes of the command in progress, from the state machine's outputs.
void Vsim_top::nvmctrl_cmd_strobes() {
  // Count handshake: counts while a wait state waits, restarts when it is met.
  nvm_count_inc = nvmctrl_fsm_wait && !nvmctrl_reload_done;
  nvm_count_clr = nvmctrl_fsm_wait && nvmctrl_reload_done;
  // Every command that used the page buffer leaves it cleared, in the edge on which the machine
  // enters its closing state: the same edge on which the command's busy flag falls, so a load the
  // program makes once it sees the controller idle lands in the cleared buffer and is kept.
  const uint8_t c = nvmctrl_cmd & 0x1Fu;
  nvm_pbuf_fill = nvmctrl_fsm_next == kClose && (nvmctrl_state & 0x1Fu) != kClose &&
                  (c == 1 || c == 2 || c == 3 || c == 5 || c == 6);
  // The command erases: the chip and EEPROM erase commands, and the direct array command with a
  // control value that erases (the qualifier the machine gives it when it starts), in the state
  // that hands the operation to the page sequencer.
  const uint8_t s = nvmctrl_state & 0x1Fu;
  nvm_cmd_erase = s == kChipErase || s == kEeErase ||
                  (s == kDirect && directErases(nvmctrl_reg_c_b0, nvmctrl_reg_c_b1, nvmctrl_reg_c_b7));
  nvm_addr_free = nvm_data_hold_clr = nvmctrl_fsm_end;
  // The read-word hold is part of the command block: it clears while the block takes its reset
  // values, so no word read before a reset is served after it.
  nvmctrl_rword_clr = (rst_status >> 7) & 1u;
}

// Bus-side strobes of the controller, from this cycle's access.
void Vsim_top::nvmctrl_port_strobes() {
  const uint64_t pa = dbusif_flash_port, pb = dbusif_nvm_port;
  const bool a_writes = writes(pa);
  nvm_addr_alt = nvmctrl_flash_addr_map;
  nvm_addr_ee = addr(pb);
  nvm_word_tgt_a = a_writes && !nvmctrl_in_sect8;
  nvm_word_tgt_b = a_writes && nvmctrl_flash_oob;
  nvm_port_hold_in = nvmctrl_acc_state_next != 0;
  nvm_port_b_word_in = nvmctrl_ld_flash_word;
  // The fetch port waits in any cycle in which its read does not reach the flash array.
  nvmctrl_fetch_busy = rd(dbusif_fetch_port) && !nvmctrl_arr_flash_rd;
  // The memory port's clock runs while an array is accessed, the page buffer is loaded or the
  // page sequencer has work.
  const bool direct = nvmctrl_reg_f_b4;
  nvmctrl_pb_wr_req = nvmctrl_arr_flash_rd || nvmctrl_arr_nv_rd || nvmctrl_flash_wr_go ||
                      nvmctrl_nv_wr_en || nvm_pbuf_fill || nvmctrl_arr_op_a || nvmctrl_arr_op_b ||
                      nvm_pseq_state != kPsIdle || nvm_fl_run || nvm_ee_run ||
                      (direct && (nvmctrl_reg_d_b4 || nvmctrl_reg_d_b0 || nvmctrl_reg_f_b0));
}

// The programming timer's clock request: the command clock, gated by "the timer counts". It is a
// clock, not a level: the timer steps once per command-clock cycle until it reaches 0, and the gate
// cell keeps the last pulse whole when the count reaches 0 while the clock is high.
void Vsim_top::nvmctrl_timer_request() {
  nvmctrl_pagebuf_wr_req =
      gate_clock(clk_nvm[net::clk_nvm_cmd], nvmctrl_timer_clk_en, nvmctrl_timer != 0, 0);
}

}  // namespace kelto_a
