// NVM controller register block (0x1000-0x100F) on its command clock: command, data and address
// registers, busy and interrupt flags, the page buffer's region record and write error, the
// instruction check word and the data both ports return; the status synchronisers; and the command
// logic's strobes that the state machine's outputs do not give directly.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

using namespace bus_word;

enum : uint8_t { kOffCmd = 0, kOffIrqFlag = 4, kOffDataLo = 6, kOffDataHi = 7, kOffAddrLo = 8, kOffAddrHi = 9 };
constexpr uint16_t kRegBlockMask = 0xFF80, kRegBlock = 0x1000;
constexpr uint16_t kSigRow = 0x1100, kEeWin = 0x1400, kEeWinMask = 0xFC00;
constexpr uint16_t kInfoRow = 0x1200, kFuseRow = 0x1280, kUserRow = 0x1300, kRowMask = 0xFF80;
constexpr uint8_t kCmdMaskCpu = 0x0F, kCmdMaskFull = 0x1F;
constexpr uint8_t kRegionMixed = 15;
// Attribute bit 3 of a CPU write to the command register: the configuration-change unlock is open.
constexpr unsigned kUnlockBit = kAttrLsb + 3;

uint8_t bit(uint64_t v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// Which fetched word the check word takes at the next edge: the instruction word the CPU was handed
// from a marked word of the boot window, or the second word of a two-word instruction; none while
// the CPU stalls.
void Vsim_top::nvmctrl_check_enables(bool reset) {
  const bool marked = boot_rom_rvalid && !cpu_stall && !reset;
  nvm_chk_en_a = marked && cpu_fetch_refill;
  nvm_chk_en_b = marked && cpu_word_skip;
}

namespace {

// At rest (no reset, no access on either port, no command strobe, no load of the data register)
// every register of the block holds: each next value of Vsim_top::nvmctrl_registers equals the
// value it has. Then only the two state registers, which follow their next-state wires, and the
// terms after the commit move. The test reads nothing the block does not read.
bool registers_hold(const Vsim_top& m) {
  const uint64_t pa = m.dbusif_flash_port, pb = m.dbusif_nvm_port;
  // The strobes and load terms that move a register when set (the data register's load of a
  // register read left out by the test seam).
  const uint8_t ld_reg =
      VL_UNLIKELY(m.m_memoKeyDrop == osc_seams::kNvmRegistersRestWithoutRegisterLoad) ? 0 : m.nvmctrl_ld_reg_byte;
  const unsigned strobes =
      m.nvmctrl_reg_wr | m.nvmctrl_flash_wr_go | m.nvmctrl_nv_wr_en | m.nvm_pbuf_fill | m.nvm_pbuf_erase |
      m.nvmctrl_fsm_chk_fail | m.nvmctrl_fsm_op_a | m.nvmctrl_fsm_op_b | m.nvmctrl_fsm_cmd7_a | m.nvmctrl_fsm_cmd7_b |
      m.nvm_chk_en_a | m.nvm_chk_en_b | m.nvm_count_clr | m.nvm_count_inc | m.nvmctrl_fsm_end |
      m.nvmctrl_fsm_take_a | m.nvmctrl_fsm_take_b | m.nvmctrl_ld_ee_byte | m.nvmctrl_ld_flash_word | ld_reg |
      m.nvmctrl_ld_zero | ((m.nvmctrl_reg_f_b4 != 0) & ((m.nvmctrl_reg_d_b3 | m.nvmctrl_reg_d_b7) != 0)) |
      ((m.dbg_nvm_req_a != 0) & (m.nvm_seq_mode >> 3)) | ((m.rst_status >> 7) & 1u);
  if ((strobes & 0xFFu) || ((pa | pb) & kWrites)) return false;
  // Terms that set a register to a value: it must hold that value already.
  if (!m.nvmctrl_eeprom_busy && m.nvmctrl_irq_flag != 1) return false;
  if (m.nvm_check != 0 && !(m.isynt_req_type0_ok && !m.sys_cfg_reg0_b7)) return false;
  if (rd(pa) && !m.nvm_port_hold && m.nvm_odd_a != bit(pa, kAddrLsb)) return false;
  if (rd(pb) && !m.nvm_port_hold && m.nvm_odd_b != bit(pb, kAddrLsb)) return false;
  if ((m.nvm_addr_free && m.nvm_addr_lock != 0) || (m.nvm_data_hold_clr && m.nvm_data_hold != 0))
    return false;
  if (m.cpu_attr_in_a && m.nvm_boot_seen != 1) return false;
  if ((m.nvmctrl_fsm_flag_a && m.nvmctrl_flash_busy != 0) ||
      (m.nvmctrl_fsm_flag_b && m.nvmctrl_eeprom_busy != 0))
    return false;
  // A configuration write of the sys_cfg block's last register pair.
  const uint64_t w40 = chip::get_field(m.bus_periph_word, 40 * 32, 32);
  return !(bit(w40, 31) && bit(w40, 30));
}

}  // namespace

void Vsim_top::nvmctrl_registers() {
  // At rest the registers keep their values (the checking mode's full evaluation takes the equations).
  if (m_activity.on && registers_hold(*this)) {
    nvmctrl_acc_state = nvmctrl_acc_state_next, nvmctrl_state = nvmctrl_fsm_next;
    nvmctrl_check_enables(false);
    nvm_port_hold = nvm_port_hold_in;
    nvmctrl_nvm_rdy_reg = nvmctrl_nvm_rdy_keep ^ 1u;
    nvmctrl_flash_rdy_reg = nvmctrl_flash_rdy_keep ^ 1u;
    nvmctrl_port_data();
    return;
  }
  const bool r = bit(rst_status, 7);
  const uint64_t pa = dbusif_flash_port, pb = dbusif_nvm_port;
  const uint16_t pb_addr = addr(pb);
  const unsigned master = mid(pb), offset = pb_addr & 0x1Fu;
  const bool a_writes = writes(pa), b_writes = writes(pb);
  const bool reg_wr = nvmctrl_reg_wr, word_wr = nvmctrl_flash_wr_go, byte_wr = nvmctrl_nv_wr_en;
  const uint8_t wdata = nvmctrl_wbyte;
  const bool l = isynt_req_type0_ok, act = isynt_req_type2_ok;
  const bool fill = nvm_pbuf_fill, clear = fill || nvm_pbuf_erase;
  const bool err_set = nvmctrl_fsm_chk_fail, err_clr = nvmctrl_fsm_op_b, err_take = nvmctrl_fsm_op_a;
  const bool idle = !nvmctrl_flash_busy && !nvmctrl_eeprom_busy && !nvm_cmd_pending;
  const bool sect_a = cpu_attr_in_a, sect_b = cpu_attr_in_b;
  const bool tgt_a = nvm_word_tgt_a, tgt_b = nvm_word_tgt_b;
  auto b_to = [&](uint16_t base, uint16_t mask) { return b_writes && (pb_addr & mask) == base; };

  // Every next value from the values before the edge.
  uint8_t cmd = nvmctrl_cmd, irq_flag = nvmctrl_irq_flag, write_err = nvmctrl_write_err;
  uint8_t err_shadow = nvm_err_shadow, err_seen = nvm_err_seen, region = nvm_region;
  uint16_t data = nvmctrl_data, address = nvmctrl_addr, check = nvm_check;
  uint8_t from_alt = nvm_addr_from_alt, count = nvm_count, odd_a = nvm_odd_a, odd_b = nvm_odd_b;
  uint8_t pending = nvm_cmd_pending, from_dbg = nvm_cmd_from_dbg, addr_lock = nvm_addr_lock;
  uint8_t row_sel = static_cast<uint8_t>(nvmctrl_cmd_row_sel[0] | nvmctrl_cmd_row_sel[1] << 1 |
                                         nvmctrl_cmd_row_sel[2] << 2);
  uint8_t data_hold = nvm_data_hold, boot_seen = nvm_boot_seen, wr_out = nvm_wr_outside;
  uint8_t wr_in = nvm_wr_inside, cfg_a = nvm_cfg_a, cfg_b = nvm_cfg_b;
  uint8_t flash_busy = nvmctrl_flash_busy, ee_busy = nvmctrl_eeprom_busy;
  uint8_t acc = nvmctrl_acc_state_next, fsm = nvmctrl_fsm_next;
  if (r) {
    cmd = irq_flag = write_err = err_shadow = err_seen = region = 0;
    data = address = check = 0;
    from_alt = count = odd_a = odd_b = pending = from_dbg = addr_lock = data_hold = row_sel = 0;
    boot_seen = wr_out = wr_in = cfg_a = 0;
    cfg_b = 2;
    flash_busy = ee_busy = 1;
    acc = fsm = 0;
  } else {
    const uint64_t w40 = chip::get_field(bus_periph_word, 40 * 32, 32);
    if (reg_wr && offset == kOffCmd && idle)
      cmd = wdata & ((master == 0 && l) || act ? kCmdMaskFull : kCmdMaskCpu);
    if (!data_hold) {
      if ((nvmctrl_reg_f_b4 && nvmctrl_reg_d_b3) || nvmctrl_ld_ee_byte)
        data = static_cast<uint16_t>(nvmctrl_mem_rdata << 8 | nvmctrl_mem_rdata);
      else if ((nvmctrl_reg_f_b4 && nvmctrl_reg_d_b7) || nvmctrl_ld_flash_word)
        data = nvmctrl_mem_rword;
      else if (nvmctrl_ld_reg_byte)
        data = (data & 0xFF00u) | nvmctrl_reg_rdata;
      else if (nvmctrl_ld_zero)
        data = 0;
      else if (reg_wr && offset == kOffDataLo)
        data = (data & 0xFF00u) | wdata;
      else if (reg_wr && offset == kOffDataHi)
        data = static_cast<uint16_t>((data & 0x00FFu) | wdata << 8);
    }
    const bool x = b_writes && (pb_addr & kRegBlockMask) != kRegBlock && !nvmctrl_eeprom_busy;
    if (!nvmctrl_eeprom_busy && a_writes) {
      address = nvm_addr_alt, from_alt = 1;
    } else if (nvmctrl_fsm_cmd7_a || x) {
      from_alt = 0;
      if (x) address = (pb_addr & kEeWinMask) == kEeWin ? nvm_addr_ee : pb_addr;
    }
    if (!(!nvmctrl_eeprom_busy && a_writes) && !x) {
      if (dbg_nvm_req_a && ((nvm_seq_mode >> 3) & 1u))
        address = nvmctrl_prog_addr;  // the address sequencer's pointer
      else if (reg_wr && (offset == kOffAddrLo || offset == kOffAddrHi) && !nvm_cmd_pending && !nvm_addr_lock)
        address = offset == kOffAddrLo ? static_cast<uint16_t>((address & 0xFF00u) | wdata)
                                       : static_cast<uint16_t>((address & 0x00FFu) | wdata << 8);
    }
    if (reg_wr && offset == kOffIrqFlag && master == 2)
      irq_flag = wdata & 1u;
    else if (reg_wr && offset == kOffIrqFlag && (wdata & 1u))
      irq_flag = 0;
    else if (!nvmctrl_eeprom_busy)
      irq_flag = 1;

    // A write into the page buffer that its target does not allow.
    const bool target =
        (tgt_a && word_wr && nvmctrl_app_write_protect) || (!sect_a && nvm_wr_inside) ||
        (sect_a && nvm_wr_outside) || sect_b || (sect_a && word_wr && tgt_a) ||
        (word_wr && tgt_b && a_writes) || b_to(kInfoRow, kRowMask) || (b_to(kSigRow, 0xFF00) && !act) ||
        (b_to(kFuseRow, kRowMask) && !act);
    const bool access = (byte_wr && master == 0) || (mid(pa) == 0 && word_wr && a_writes) ||
                        (word_wr && master == 0 && b_to(kSigRow, 0xFF00));
    const bool guarded = !nvm_cmd_from_dbg && !clear && !err_set && !err_clr;
    const bool protected_wr = guarded && target && access;
    if (!clear) {
      if (err_set) write_err = 1;
      else if (err_clr) write_err = 0;
      else if (protected_wr) write_err = 1;
      else if (err_take) write_err = nvm_err_in;
    }
    if (clear) {
      err_shadow = 0;
    } else if (!err_set && !err_clr) {
      if (protected_wr) err_shadow = 1;
      else if (err_take) err_shadow = nvm_err_in;
    }
    if (clear) err_seen = 0;
    else if (protected_wr) err_seen = 1;

    // The region the page buffer holds: one kind of target between two clears, else 15.
    if (clear) {
      region = 0;
    } else if (region != kRegionMixed) {
      auto take = [&](bool cond, uint8_t k) {
        if (cond) region = (nvm_region == 0 || nvm_region == k) ? k : kRegionMixed;
      };
      uint8_t start = region;
      (void)start;
      take(word_wr && a_writes && tgt_a, 1);
      take(word_wr && a_writes && !tgt_a, 2);
      take(word_wr && b_to(kSigRow, 0xFF00), 3);
      take(byte_wr && (pb_addr & kEeWinMask) == kEeWin, 4);
      take(byte_wr && (pb_addr & kRowMask) == kInfoRow, 5);
      take(byte_wr && (pb_addr & kRowMask) == kFuseRow, 6);
      take(byte_wr && (pb_addr & kRowMask) == kUserRow, 7);
      take(word_wr && tgt_b && a_writes, 8);
    }

    if (nvm_chk_en_b) check ^= static_cast<uint16_t>(cpu_instr2);
    else if (nvm_chk_en_a) check ^= static_cast<uint16_t>(cpu_instr);
    else if (!(l && !sys_cfg_reg0_b7)) check = 0;

    if (nvm_count_clr) count = 0;
    else if (nvm_count_inc) count = (count + 1) & 0xFu;

    if (rd(pa) && !nvm_port_hold) odd_a = bit(pa, kAddrLsb);
    if (rd(pb) && !nvm_port_hold) odd_b = bit(pb, kAddrLsb);

    if (nvmctrl_fsm_end) {
      pending = from_dbg = 0;
    } else if (reg_wr && offset == kOffCmd && idle && (master != 0 || bit(pb, kUnlockBit))) {
      pending = 1, from_dbg = master == 2;
    }
    if (nvmctrl_fsm_cmd7_a) addr_lock = 1;
    else if (nvm_addr_free) addr_lock = 0;
    if (nvmctrl_fsm_cmd7_b) data_hold = 1;
    else if (nvm_data_hold_clr) data_hold = 0;
    if (sect_a) boot_seen = 1;
    if (fill) {
      wr_out = wr_in = 0;
    } else if (word_wr && !sect_a) {
      wr_out = 1;
    } else if (word_wr && sect_a && !sect_b) {
      wr_in = 1;
    }
    // A configuration write of the sys_cfg block's last register pair.
    const uint64_t w41 = chip::get_field(bus_periph_word, 41 * 32, 32);
    if (bit(w40, 31) && bit(w40, 30) && ((w41 >> 9) & 0xFu) == 0 &&
        ((((w40 >> 22) & 3u) == 0 && l) || act)) {
      cfg_a = bit(w41, 1);
      cfg_b = (w41 >> 5) & 3u;
    }
    // The row the command works on, taken with the command from its address: information row,
    // fuse row, user row (none for the flash, the signature row and the EEPROM).
    if (nvmctrl_fsm_take_a)
      row_sel = static_cast<uint8_t>(nvm_row_sel_info | nvm_row_sel_fuse << 1 | nvm_row_sel_user << 2);
    if (nvmctrl_fsm_flag_a) flash_busy = 0;
    else if (nvmctrl_fsm_take_a) flash_busy = 1;
    if (nvmctrl_fsm_flag_b) ee_busy = 0;
    else if (nvmctrl_fsm_take_b) ee_busy = 1;
  }

  // Commit.
  nvmctrl_cmd = cmd, nvmctrl_irq_flag = irq_flag, nvmctrl_write_err = write_err;
  nvm_err_shadow = err_shadow, nvm_err_seen = err_seen, nvm_region = region;
  nvmctrl_data = data, nvmctrl_addr = address, nvm_check = check;
  nvm_addr_from_alt = from_alt, nvm_count = count, nvm_odd_a = odd_a, nvm_odd_b = odd_b;
  nvm_cmd_pending = pending, nvm_cmd_from_dbg = from_dbg, nvm_addr_lock = addr_lock;
  for (unsigned i = 0; i < 3; ++i) nvmctrl_cmd_row_sel[i] = (row_sel >> i) & 1u;
  nvm_data_hold = data_hold, nvm_boot_seen = boot_seen, nvm_wr_outside = wr_out, nvm_wr_inside = wr_in;
  nvm_cfg_a = cfg_a, nvm_cfg_b = cfg_b;
  nvmctrl_flash_busy = flash_busy, nvmctrl_eeprom_busy = ee_busy;
  nvmctrl_acc_state = acc, nvmctrl_state = fsm;
  nvmctrl_check_enables(r);
  nvm_port_hold = r ? 0 : nvm_port_hold_in;
  // The port flags hold the complement of the value offered: a state that offers 1 lets the next
  // state answer without a wait of its own.
  nvmctrl_nvm_rdy_reg = r ? 0 : nvmctrl_nvm_rdy_keep ^ 1u;
  nvmctrl_flash_rdy_reg = r ? 0 : nvmctrl_flash_rdy_keep ^ 1u;
  nvmctrl_port_data();
}

// The data the two ports return, from the registers after the edge: the flash port the data
// register (its high byte in both halves for an odd address), the register/row port the low byte in
// both halves, or the whole word (high byte for an odd address) for a word read.
void Vsim_top::nvmctrl_port_data() {
  const bool r = (rst_status >> 7) & 1u;
  const uint16_t d = nvmctrl_data;
  const uint16_t hi = static_cast<uint16_t>((d >> 8) * 0x0101u), lo = static_cast<uint16_t>((d & 0xFFu) * 0x0101u);
  const uint16_t a = nvm_odd_a ? hi : d;
  nvm_port_b_word = !r && nvm_port_b_word_in;
  const uint16_t b = nvm_port_b_word ? (nvm_odd_b ? hi : d) : lo;
  dbusif_flash_port_resp = static_cast<uint32_t>((dbusif_flash_port_resp & 3u) | uint32_t{a} << 2);
  dbusif_nvm_port_resp = static_cast<uint32_t>((dbusif_nvm_port_resp & 3u) | uint32_t{b} << 2);
}

// The register block on the command clock.
void Vsim_top::_sequent__TOP__356(Syms*) { nvmctrl_registers(); }

// Status synchronisers on the status clock: the busy request (control bit 7 or the command-domain
// busy synchroniser) through two stages, and the event pulse in one. The reset net clears all but
// the event stage, which samples the pulse in both cases.
void Vsim_top::nvmctrl_status_sync() {
  const bool r = clk_nvm[net::rst_nvm_stat];
  const uint8_t req = (nvmctrl_reg_e_b7 | nvmctrl_busy_sync) & 1u;
  const uint8_t sync_a = nvm_sync_a, evt_s = nvm_evt_s, off = nvmctrl_reg_e_b1 & 1u;
  uint8_t busy_b = nvmctrl_busy_b;
  if (sync_a && !off) busy_b = 1;
  else if (off || (!sync_a && !evt_s)) busy_b = 0;
  nvm_evt_s = nvm_evt_pulse & 1u;
  nvm_sync_a = r ? 0 : nvm_evt_req;
  nvm_evt_req = r ? 0 : req;
  nvmctrl_busy_b = r ? 0 : busy_b;
}

void Vsim_top::_sequent__TOP__411(Syms*) { nvmctrl_status_sync(); }

}  // namespace kelto_a
