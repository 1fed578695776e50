// NVM controller, bus side: page mapping, address decode and register read multiplexer of the two
// slave-3 ports, the bus-access state machine's next state and per-cycle controls, and the array
// interface that drives the flash, EEPROM and row arrays from it, from the register file in direct
// mode, or not at all in reset.
#include "family_a/dbus/bus_word.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

using namespace bus_word;

constexpr uint16_t kRegBlock = 0x1000, kBlock1080 = 0x1080, kSigRow = 0x1100;
constexpr uint16_t kInfoRow = 0x1200, kFuseRow = 0x1280, kUserRow = 0x1300, kEeprom = 0x1400;
// Byte index of an EEPROM and a row access on the bus.
constexpr uint8_t kEeIndexMask = (1u << kConfig.eeprom_addr_bits) - 1;
constexpr uint8_t kRowIndexMask = (1u << kConfig.row_index_bits) - 1;
constexpr uint16_t kWordAddrMask = (1u << kConfig.flash_word_addr_bits) - 1;
constexpr uint8_t kPageWordMask = kConfig.flash_page_words - 1;
// Masking with kBlock128 drops the low seven bits, so the register block answers over
// 0x1000-0x107F. kEepromWin keeps the top six bits, which makes the EEPROM window 0x1400-0x17FF.
constexpr uint16_t kBlock128 = 0xFF80, kPage256 = 0xFF00, kEepromWin = 0xFC00;

// A read goes from kIdle through one of the Back states or kRefused to kDone and back to kIdle,
// while a write returns to kIdle straight from its write state. kIdle must stay 0, because
// nvmctrl_port_strobes tests the next state against 0 to see whether an access is in progress.
enum AccState : uint8_t {
  kIdle = 0, kWordBack = 1, kByteBack = 2, kRegBack = 3, kRefused = 4, kDone = 5,
  kFlashWrite = 6, kSigWrite = 7, kByteWrite = 8, kRegWrite = 9, kReload0 = 10, kReload1 = 11
};

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// A page of the configured size placed at the start of its row: the build's rule for the size
// value v (identity for the largest page).
uint16_t Vsim_top::nvm_page_map(uint16_t a, unsigned v) {
  // Three bits of v pick one of eight rules. The bits under hi_mask move up by the rule's shift
  // and those under lo_mask stay. With shift 1, hi_mask 0xFF80 and lo_mask 0x007F, address 0x0085
  // would become 0x0105. The cast drops whatever is shifted past bit 15.
  const PageMapRule& r = kConfig.page_map_b[(v >> kConfig.page_map_m_shift) & 7u];
  return static_cast<uint16_t>(((a & r.hi_mask) << r.shift) | (a & r.lo_mask));
}

// The offset is cut to five bits, so the caller may pass the full bus address and the registers
// repeat every 32 bytes within their block. Offsets without a case read as 0, and reading changes
// no state.
uint8_t Vsim_top::nvmctrl_reg_read(unsigned offset) const {
  switch (offset & 0x1Fu) {
    case 0x00: return nvmctrl_cmd & 0x1Fu;
    case 0x01: return static_cast<uint8_t>(nvmctrl_boot_lock << 1 | nvmctrl_app_write_protect);
    case 0x02:
      return static_cast<uint8_t>(nvmctrl_status_b7 << 7 | nvmctrl_status_b6 << 6 | nvmctrl_write_err << 2 |
                                  nvmctrl_eeprom_busy << 1 | nvmctrl_flash_busy);
    case 0x03: return nvmctrl_irq_en;
    case 0x04: return nvmctrl_irq_flag;
    case 0x06: return static_cast<uint8_t>(nvmctrl_data);
    case 0x07: return static_cast<uint8_t>(nvmctrl_data >> 8);
    case 0x08: return static_cast<uint8_t>(nvmctrl_addr);
    case 0x09: return static_cast<uint8_t>(nvmctrl_addr >> 8);
    case 0x0A: return nvmctrl_reg_a & 0xFu;
    case 0x0B: return nvmctrl_reg_b;
    case 0x0C:
      return static_cast<uint8_t>(nvmctrl_reg_c_b7 << 7 | nvmctrl_reg_c_b6 << 6 | (nvmctrl_reg_c_b53 & 7u) << 3 |
                                  nvmctrl_reg_c_b2 << 2 | nvmctrl_reg_c_b1 << 1 | nvmctrl_reg_c_b0);
    case 0x0E:
      return static_cast<uint8_t>(nvmctrl_reg_e_b7 << 7 | nvmctrl_reg_e_b6 << 6 | nvmctrl_reg_e_b5 << 5 |
                                  nvmctrl_reg_e_b4 << 4 | nvmctrl_reg_e_b3 << 3 | nvmctrl_reg_e_b2 << 2 |
                                  nvmctrl_reg_e_b1 << 1 | nvmctrl_reg_e_b0);
    // Bit 4 of this register is the direct-mode switch that nvmctrl_array_if and nvmctrl_cmd_fsm
    // test.
    case 0x0F:
      return static_cast<uint8_t>(nvmctrl_reg_f_b4 << 4 | nvmctrl_reg_f_b3 << 3 | nvmctrl_reg_f_b2 << 2 |
                                  nvmctrl_reg_f_b1 << 1 | nvmctrl_reg_f_b0);
    default: return 0;
  }
}

// Works out one cycle from the current state without advancing it: the result is left in
// nvmctrl_acc_state_next. It takes the address sequencer's strobes and the command machine's
// address select and reload request as inputs, and nvmctrl_array_if passes its array strobes,
// addresses and data on.
void Vsim_top::nvmctrl_bus_access() {
  const uint64_t fp = dbusif_flash_port, np = dbusif_nvm_port;
  const uint16_t fa = addr(fp), a = addr(np), d = wdata(np);
  const unsigned k = mid(dbusif_slave3_word);
  const bool flash_rd = rd(fp), flash_wr = writes(fp);
  const bool port_rd = rd(np), port_wr = writes(np);
  const bool override = (nvm_seq_mode >> 3) & 1u;  // an address-sequencer walk owns the arrays
  const bool flash_busy = nvmctrl_flash_busy, ee_busy = nvmctrl_eeprom_busy;
  const bool wr_en = isynt_req_type2_ok;  // the debug port's key 5 is accepted

  // Page mapping and address decode.
  nvmctrl_flash_addr_map = nvm_page_map(fa, sys_cfg_size_small);
  nvmctrl_fetch_addr_map = nvm_page_map(static_cast<uint16_t>(cpu_fetch_word_addr << 1), sys_cfg_size_small);
  nvmctrl_nvm_addr_map = nvm_page_map(a, sys_cfg_size_small);
  // An address is out of range when it has a bit set outside the configured mask. With a mask of
  // 0x3FFF, 0x3FFE is accepted and 0x4000 is not. This works as a limit only while the mask is a
  // run of ones from bit 0.
  const bool flash_oob = (fa & ~sys_cfg_flash_word_last2 & 0xFFFFu) != 0;
  nvmctrl_flash_oob = flash_oob;
  // Section ends count 256-byte units and the end itself is excluded: a value of 0x10 covers
  // addresses below 0x1000. An end of 0 means the section covers the whole range.
  nvmctrl_in_sect7 = fa < (sys_cfg_sect_end7 << 8) || sys_cfg_sect_end7 == 0;
  nvmctrl_in_sect8 = fa < (sys_cfg_sect_end8 << 8) || sys_cfg_sect_end8 == 0;
  const bool sig_hit = (port_rd || port_wr) && (a & kPage256) == kSigRow;
  nvmctrl_sig_hit = sig_hit;
  // The EEPROM window is 1 KB, but only its first 256 bytes can be in range, cut further by the
  // size mask. With a mask of 0x7F, 0x147F is in range while 0x1480 and 0x1500 are not. The result
  // has meaning only together with the window test.
  const bool ee_oob = ((a >> 8) & 3u) != 0 || (a & 0xFFu & ~sys_cfg_ee_mask) != 0;
  nvmctrl_ee_oob = ee_oob;
  // Covers the first four bytes of each 64-byte stretch. It blocks writes to the info row when the
  // configuration bit is set or the code does not match; reads do not consult it.
  const bool info_lock = (a & 0x3Fu) <= 3 && (sys_cfg_reg0_b4 || !sys_cfg_code_match);
  nvmctrl_info_lo_lock = info_lock;
  // An odd address carries its byte in the upper half of the bus word.
  const uint8_t wbyte = static_cast<uint8_t>((a & 1u) ? d >> 8 : d);
  nvmctrl_wbyte = wbyte;
  nvmctrl_reg_rdata = nvmctrl_reg_read(a);

  // Defaults.
  uint8_t next = kIdle, sig_rd = 0, wr_ok = 0, nv_rd = 0, nv_wr = 0, row_sel = 0;
  uint8_t ld_ee = 0, ld_reg = 0, ld_zero = 0, nvm_keep = 0, flash_keep = 0, sig_acc = 0;
  uint8_t reg_wr = 0, flash_wr_go = 0, wr_active = 0;
  // These defaults reach the outputs only in states that leave one of the two unset, such as
  // kByteBack or kFlashWrite. There the port being served is not ready unless a walk owns the
  // arrays.
  uint8_t nvm_term = override, flash_term = override;
  uint8_t ld_word = nvmctrl_flash_ld_dflt;
  // The fetch port's read goes ahead by default. A state that needs the array must clear rd_go,
  // which makes a waiting fetch see nvmctrl_fetch_busy in normal operation.
  uint8_t rd_go = (!flash_busy && rd(dbusif_fetch_port)) || nvmctrl_rd_go_force;
  // The word address goes first to the walk, then to a running command that uses its own address,
  // then to the fetch. Each is a byte address halved, so 0x0102 becomes word 0x0081.
  uint16_t waddr = override ? static_cast<uint16_t>(nvmctrl_prog_addr >> 1)
                   : flash_busy && nvmctrl_own_addr_sel ? static_cast<uint16_t>(nvmctrl_addr >> 1)
                                                        : static_cast<uint16_t>(nvmctrl_fetch_addr_map >> 1);
  uint8_t nv_addr = ee_busy && nvmctrl_own_addr_sel ? static_cast<uint8_t>(nvmctrl_addr) : static_cast<uint8_t>(a);
  const uint16_t fd = wdata(fp);
  // A byte lane that is not written is filled with ones: writing only the low byte of 0x1234 gives
  // 0xFF34.
  uint16_t nv_wdata = static_cast<uint16_t>((bit(fp, kWrHi) ? fd & 0xFF00u : 0xFF00u) |
                                            (bit(fp, kWrLo) ? fd & 0x00FFu : 0x00FFu));

  const uint16_t blk = a & kBlock128;
  const bool in_rows = blk == kInfoRow || blk == kFuseRow || blk == kUserRow;
  switch (nvmctrl_acc_state & 0xFu) {
    case kIdle:
      nvm_term = flash_term = 1;
      nvm_keep = flash_keep = 1;
      // During a walk no bus access starts here, and the defaults above carry the walk's address
      // and strobes to the array.
      if (override) break;
      // While the flash is busy only the register block is served, and not during a row operation.
      // A reload request is taken only in a cycle without such a register access.
      if (flash_busy || nvmctrl_busy_aux) {
        if (nvmctrl_busy_aux && nvmctrl_cmd_row_op) {
          nv_wr = nvmctrl_cmd_row_wr;
          nv_addr = nvmctrl_addr & kRowIndexMask;
          nv_wdata = nvmctrl_data & 0xFFu;
          row_sel = static_cast<uint8_t>((wr_en && nvmctrl_cmd_row_sel[2]) << 2 | nvmctrl_cmd_row_sel[1] << 1 |
                                         nvmctrl_cmd_row_sel[0]);
        } else if (blk == kRegBlock && port_rd && !nvmctrl_cmd_row_op) {
          rd_go = 0, next = kRegBack;
        } else if (blk == kRegBlock && port_wr && !nvmctrl_cmd_row_op) {
          rd_go = 0, reg_wr = 1, next = kRegWrite;
        } else if (nvmctrl_reload_req) {
          next = kReload0;
        }
        break;
      }
      // From here the order of the tests is the priority: the flash port comes before the other
      // port, and its reads do not wait for a busy EEPROM.
      if (flash_rd) {
        const bool blocked = flash_oob || (k == 0 && nvmctrl_boot_rd_guard && nvmctrl_boot_lock && nvmctrl_in_sect8);
        next = blocked ? kRefused : kWordBack;
        rd_go = !blocked;
        waddr = fa >> 1;
        break;
      }
      if (flash_wr && !ee_busy) {
        // An out-of-range write still runs through kFlashWrite, but with wr_ok low.
        next = kFlashWrite, flash_wr_go = 1, rd_go = 0, wr_ok = !flash_oob;
        waddr = nvmctrl_flash_addr_map >> 1;
        break;
      }
      if (sig_hit && port_rd) {
        // The signature row is read as a flash word, so it shares kWordBack with flash reads. Its
        // index is the word offset: 0x1106 gives entry 3.
        next = kWordBack, rd_go = 1, sig_rd = 1, sig_acc = 1;
        waddr = (a >> 1) & 0x3Fu;
        break;
      }
      if (sig_hit && port_wr && !ee_busy) {
        next = kSigWrite, flash_wr_go = 1, rd_go = 0, wr_ok = 1;
        waddr = (a >> 1) & 0x3Fu;
        // On a write sig_rd serves as the row's select, which nvmctrl_array_if merges into
        // sig_sel. It needs k equal to 2 as well as the accepted key.
        sig_rd = k == 2 && wr_en;
        sig_acc = 1;
        nv_wdata = static_cast<uint16_t>((bit(np, kWrHi) ? d & 0xFF00u : 0xFF00u) |
                                         (bit(np, kWrLo) ? d & 0x00FFu : 0x00FFu));
        break;
      }
      if (port_rd) {
        rd_go = 0;
        const bool ee_win = (a & kEepromWin) == kEeprom;
        if (blk == kRegBlock) {
          next = kRegBack;
        } else if (ee_win || in_rows) {
          // While the EEPROM is busy these reads wait in this state.
          if (!ee_busy) {
            if (ee_win && ee_oob) {
              next = kRefused;
            } else {
              nv_rd = 1, next = kByteBack;
              nv_addr = ee_win ? a & kEeIndexMask : a & kRowIndexMask;
              // One bit per row, in the order that nvmctrl_array_if hands on: info 1, fuse 2, user
              // 4.
              if (!ee_win) row_sel = blk == kInfoRow ? 1 : blk == kFuseRow ? 2 : 4;
            }
          }
        } else if (blk == kBlock1080) {
          nv_addr = a & 0xFu, next = kByteBack;
        } else {
          next = kRefused;
        }
        break;
      }
      if (port_wr) {
        if (blk == kRegBlock) {
          reg_wr = 1, next = kRegWrite;
          if (!ee_busy) rd_go = 0, nv_wdata = 0xFF00u | wbyte;
        } else if (ee_busy) {
          // Going to kRegWrite without reg_wr ends the access with nothing written. Writes to the
          // EEPROM, the rows or block 0x1080 stay in kIdle instead until the EEPROM is free.
          if ((a & kEepromWin) != kEeprom && !in_rows && blk != kBlock1080) rd_go = 0, next = kRegWrite;
        } else {
          rd_go = 0, next = kByteWrite, nv_wdata = 0xFF00u | wbyte;
          if ((a & kEepromWin) == kEeprom) {
            nv_wr = !ee_oob, nv_addr = a & kEeIndexMask;
          } else if (blk == kInfoRow) {
            nv_addr = a & kRowIndexMask;
            // One condition drives both the write strobe and the select, since 1 is also the info
            // row's select bit.
            nv_wr = row_sel = k == 2 && wr_en && !info_lock;
          } else if (blk == kFuseRow) {
            nv_wr = wr_en, nv_addr = a & kRowIndexMask;
            row_sel = static_cast<uint8_t>((k == 2 && wr_en) << 1);
          } else if (blk == kUserRow) {
            nv_wr = 1, row_sel = 4, nv_addr = a & kRowIndexMask;
          } else if (blk == kBlock1080) {
            nv_addr = a & 0xFu;
          } else {
            next = kRegWrite;
          }
        }
      }
      break;
    case kWordBack:
      ld_word = 1, nvm_term = flash_term = 0;
      // Both flash reads and signature-row reads arrive here, so the state alone cannot tell which
      // port is served and the keep terms come from the registered ready flags.
      nvm_keep = nvmctrl_nvm_rdy_reg, flash_keep = nvmctrl_flash_rdy_reg;
      next = kDone;
      break;
    case kByteBack:
      ld_ee = 1, nvm_keep = 1, flash_term = 0, flash_keep = nvmctrl_nv_done;
      nv_addr = a & 0xFu;
      next = kDone;
      break;
    case kRegBack:
      ld_reg = 1, nvm_keep = 1, flash_term = 0, next = kDone;
      break;
    case kRefused:
      ld_zero = 1, nvm_keep = 1, nvm_term = flash_term = 0, next = kDone;
      break;
    case kDone:
      nvm_term = flash_term = 1, next = kIdle;
      break;
    case kFlashWrite:
      rd_go = 0, flash_keep = 1, wr_active = 1, nvm_term = 0, next = kIdle;
      break;
    case kSigWrite:
      nvm_keep = 1, rd_go = 0, wr_active = 1, flash_term = 0, next = kIdle;
      break;
    case kByteWrite:
      nvm_keep = 1, flash_term = 0, flash_keep = nvmctrl_nv_done, next = kIdle;
      break;
    case kRegWrite:
      // A reload request is honoured directly from this state, without a pass through kIdle.
      nvm_term = flash_term = 0, next = nvmctrl_reload_req ? kReload0 : kIdle;
      break;
    case kReload0:
      nvm_term = flash_term = 1, nv_rd = 1, row_sel = 1;
      // Reads bytes 8 to 11 of the info row, one for each value of the count's low two bits. With
      // a count of 2 this state addresses byte 10 and kReload1 then presents address 2. The two
      // states alternate until the command machine's count reaches its wait value.
      nv_addr = static_cast<uint8_t>((nvm_count & 3u) | 8u);
      next = kReload1;
      break;
    case kReload1:
      nvm_term = flash_term = 1, nv_addr = nvm_count & 3u;
      next = nvmctrl_reload_done ? kIdle : kReload0;
      break;
    default:
      break;
  }
  nvmctrl_acc_state_next = next;
  nvmctrl_nvm_port_rdy = nvm_term, nvmctrl_flash_port_rdy = flash_term;
  nvmctrl_nvm_rdy_keep = nvm_keep, nvmctrl_flash_rdy_keep = flash_keep;
  nvmctrl_ld_flash_word = ld_word, nvmctrl_ld_ee_byte = ld_ee, nvmctrl_ld_reg_byte = ld_reg;
  nvmctrl_ld_zero = ld_zero;
  nvmctrl_reg_wr = reg_wr, nvmctrl_rd_go = rd_go, nvmctrl_flash_wr_go = flash_wr_go;
  nvmctrl_wr_active = wr_active, nvmctrl_wr_ok = wr_ok, nvmctrl_sig_rd = sig_rd, nvmctrl_sig_acc = sig_acc;
  nvmctrl_nv_rd_en = nv_rd, nvmctrl_nv_wr_en = nv_wr, nvmctrl_row_sel = row_sel & 7u;
  nvmctrl_nv_addr = nv_addr;
  // The word address has 15 bits here; nvmctrl_array_if cuts it to the size of the array.
  nvmctrl_flash_waddr = waddr & 0x7FFFu;
  nvmctrl_nv_wdata = nv_wdata;
}

// The array interface: the bus-access machine's strobes, selects, addresses and write data in
// normal operation, the register file's in direct mode, nothing while reset holds the controller;
// then the indices applied to each array, which the page sequencer overrides while it steps.
void Vsim_top::nvmctrl_array_if() {
  // Reset forces the strobes, selects, data and addresses below to 0 in both modes, but does not
  // gate the page sequencer's indices further down.
  const bool r = ((rst_status >> 7) & 1u) || sys_reset_hold;
  uint8_t flash_rd, nv_rd, sig_sel, row_sel, byte_addr;
  uint16_t wdata, word_addr;
  if (!nvmctrl_reg_f_b4) {
    flash_rd = nvmctrl_rd_go;
    nv_rd = nvmctrl_nv_rd_en;
    sig_sel = nvmctrl_sig_sel_ext | nvmctrl_sig_rd;
    wdata = nvmctrl_nv_wdata;
    // The command machine and the bus machine can each select a row, so their selects are merged.
    row_sel = (nvmctrl_row_sel_ext | nvmctrl_row_sel) & 7u;
    word_addr = nvmctrl_flash_waddr;
    byte_addr = nvmctrl_nv_addr;
  } else {
    flash_rd = nvmctrl_reg_d_b6;
    nv_rd = nvmctrl_reg_d_b2;
    sig_sel = nvmctrl_reg_c_b2;
    wdata = nvmctrl_data;
    row_sel = nvmctrl_direct_row_sel & 7u;
    word_addr = static_cast<uint16_t>(nvmctrl_addr >> 1);
    byte_addr = static_cast<uint8_t>(nvmctrl_addr);
  }
  nvmctrl_arr_flash_rd = !r && flash_rd;
  nvmctrl_arr_nv_rd = !r && nv_rd;
  nvmctrl_arr_sig_sel = !r && sig_sel;
  nvmctrl_arr_wdata = r ? 0 : wdata;
  nvmctrl_arr_row_sel = r ? 0 : row_sel;
  nvmctrl_arr_word_addr = r ? 0 : word_addr & kWordAddrMask;
  nvmctrl_arr_byte_addr = r ? 0 : byte_addr;

  constexpr unsigned kWordBits = kConfig.pageseq_flash_word_bits;
  // The mask is a valid index range only if the number of entries is a power of two; the same
  // holds for the page word mask.
  constexpr uint8_t kSigIndexMask = kConfig.sig_row_entries - 1;
  if (nvm_fl_run) {
    // Page and word are joined by shifting, so the word index must fit in kWordBits. With six word
    // bits, page 3 and word 5 give index 197.
    nvmctrl_flash_word_idx = static_cast<uint16_t>((nvm_fl_page << kWordBits | nvm_fl_idx) & kWordAddrMask);
    nvmctrl_pagebuf_idx = nvm_fl_idx & kPageWordMask;
    nvmctrl_mem_sig_index = nvm_fl_idx & kSigIndexMask;
  } else {
    nvmctrl_flash_word_idx = nvmctrl_arr_word_addr;
    nvmctrl_pagebuf_idx = nvmctrl_arr_word_addr & kPageWordMask;
    // A bus read of the signature row addresses its entry by the word address of the access.
    nvmctrl_mem_sig_index = nvmctrl_arr_word_addr & kSigIndexMask;
  }
  // Tested apart from nvm_fl_run, so the sequencer can step one channel while the other still
  // follows the bus or register address.
  if (nvm_ee_run) {
    const uint8_t row = nvm_ee_idx & kRowIndexMask;
    // The three rows receive the same index; nvmctrl_arr_row_sel says which of them is meant.
    nvmctrl_row_byte_idx[0] = nvmctrl_row_byte_idx[1] = nvmctrl_row_byte_idx[2] = row;
    nvmctrl_ee_byte_idx = static_cast<uint8_t>(
        (nvm_ee_half << kConfig.pageseq_eeprom_word_bits | nvm_ee_idx) & kEeIndexMask);
  } else {
    const uint8_t row = nvmctrl_arr_byte_addr & kRowIndexMask;
    nvmctrl_row_byte_idx[0] = nvmctrl_row_byte_idx[1] = nvmctrl_row_byte_idx[2] = row;
    nvmctrl_ee_byte_idx = nvmctrl_arr_byte_addr & kEeIndexMask;
  }
}

}  // namespace kelto_a
