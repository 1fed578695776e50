// NVM controller register block on the NVM clock: the read-wait flag, the command decode that starts
// an array operation by toggling its strobe, the erase-verification signature, the pipeline copies of
// the self-programming and programming paths, the EEPROM control and data registers with the master
// write enable's time-out, bits 6 and 7 of the self-programming control register, and the load of the
// configuration latches from the row cells.
#include "family_b/model/Vsim_top.h"
#include "family_b/nvm/erase_verify.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr uint8_t kTmoReady = 4, kTmoBusy = 32;
// I/O bus addresses of the controller's registers.
constexpr uint8_t kEepromCtrlAddr = 0x1F, kEepromDataAddr = 0x20, kSpmCtrlAddr = 0x37;
// Command line -> strobe: lines 0, 1 chip erase (5); 2, 3 fuse and lock bits (4); 4, 6, 10 erase (2);
// 5, 7, 11 alternate page (3); 8, 9 page (0); 12 EEPROM (1).
constexpr uint8_t kStrobeOfLine[13] = {5, 5, 4, 4, 2, 3, 2, 3, 0, 0, 2, 3, 1};
constexpr uint8_t kStepClearEepromMode = 12;  // start-up step that clears the EEPROM mode bits

}  // namespace

void Vsim_top::_sequent__TOP__98(Syms*) {
  const bool ready_or_busy = nvm_tmo_flags == kTmoReady || nvm_tmo_flags == kTmoBusy;
  const uint8_t w = io_wr_data, wr = watch_io_k1;
  const uint8_t ctrl01 = eeprom_ctrl_b01;

  // 1. Read-wait flag.
  if (ready_or_busy && nvm_acc_win && !nvm_acc_block) {
    const bool a = nvm_acc_a && nvm_ee_avail && nvm_acc_a_en;
    const bool b = nvm_acc_b && nvm_fl_avail && nvm_acc_b_en;
    if (a || b) {
      if (nvm_tmo_qual) nvm_read_evt = static_cast<uint8_t>(~nvm_read_evt & 1u);
      if ((b && (!devcfg_idx2 || nvm_sect_busy)) ||
          (a && lock_grp_write == 0 && nvm_row_sel_cur == 0 && !nvm_tgt_eeprom))
        nvm_tmo_qual = 1;
    }
  }

  // 2. Command decode: exactly one line toggles its strobe.
  if (nvm_ready && nvm_tmo_flags == kTmoReady) {
    const unsigned cmd = nvm_cmd;
    if (cmd != 0 && (cmd & (cmd - 1)) == 0) {
      unsigned line = 0;
      while (!((cmd >> line) & 1u)) ++line;
      uint8_t* const strobes[6] = {&nvm_strobe0, &nvm_strobe1, &nvm_strobe2,
                                   &nvm_strobe3, &nvm_strobe4, &nvm_strobe5};
      uint8_t& strobe = *strobes[kStrobeOfLine[line]];
      strobe = static_cast<uint8_t>(~strobe & 1u);
    }
  }

  // 3. Erase-verification signature and step counter.
  if (nvm_verify_clear) {
    nvm_verify_sig = 0;
    nvm_verify_and = 0xFFFF;
    nvm_verify_count = 0;
  } else {
    if (nvm_verify_step) {
      nvm_verify_and = static_cast<uint16_t>(nvm_verify_and & nvm_verify_mask);
      nvm_verify_sig = erase_verify_step(nvm_verify_sig, nvm_verify_data);
    }
    if (nvm_verify_count_en)
      nvm_verify_count = (half_flash && quarter_flash) ? static_cast<uint8_t>((nvm_verify_count & 0x3Fu) + 1u)
                                                       : static_cast<uint8_t>(nvm_verify_count + 1u);
  }

  // 4. Pipeline copies.
  spm_if_d1 = bit(spm_if_src1, 0);
  if (sys_reset)
    spm_addr_ok_d = 0;
  else if (spm_issue)
    spm_addr_ok_d = spm_addr_ok;
  spm_fsm_state = (sys_reset || spm_fsm_clr) ? 0 : spm_state_next;
  sertest_byte = sertest_prog_on ? sertest_rx : 0;
  eeprom_req_d1 = eeprom_access_req;
  const bool load_a = (nvm_ld_c0 && nvm_ld_c2 && nvm_ld_c3) || (nvm_ld_c1 && nvm_ld_c4);
  const bool load_b = (!nvm_ld_c1 && nvm_ld_c4) || (nvm_ld_c3 && nvm_ld_c2 && !nvm_ld_c0) ||
                      IFLE2__DOT__fle2mod__DOT__sw_e2_load;
  if (load_a) nvm_byte_a = nvm_bus_byte;
  if (load_b) nvm_byte_b = nvm_bus_byte;

  // 5. EEPROM mode bits: cleared in start-up step 12, written by a program; neither while a write strobe
  // is pending.
  if (power_state_step == kStepClearEepromMode && !bit(ctrl01, 1))
    eeprom_ctrl_b45 = 0;
  else if (io_wsel_3f && !bit(ctrl01, 1))
    eeprom_ctrl_b45 = static_cast<uint8_t>((w >> 4) & 3u);

  // 6. Self-programming time-out state.
  if (sys_reset)
    spm_tmo_state = 0;
  else if (nvm_tick)
    spm_tmo_state = io__DOT__iflshifrww__DOT__ntstate;

  // 7.-8. EEPROM ready-interrupt enable and self-programming interrupt enable.
  const bool ctrl_write = wr && (io_addr == kEepromCtrlAddr || sys_reset);
  if (ctrl_write) eeprom_ctrl_b3 = bit(w, 3);
  if (sys_reset)
    spm_ctrl_b7 = 0;
  else if (wr && io_addr == kSpmCtrlAddr)
    spm_ctrl_b7 = bit(w, 7);

  // 9. Write acknowledge.
  eeprom_wr_ack = static_cast<uint8_t>(wr && eeprom_wr_arm && (eeprom_rd_start || eeprom_wr_start) &&
                                       io_addr == kEepromCtrlAddr);

  // 10. EEPROM data register: a CPU write is ignored while a write strobe is pending.
  if (wr && ((io_addr == kEepromDataAddr && !bit(ctrl01, 1)) || sys_reset))
    eeprom_data = w;
  else if (bit(ctrl01, 0) || eeprom_rd_d1 || eeprom_rd_d2)
    eeprom_data = nvm_rd_data;

  // 11. Master write enable: set only by a write without the write strobe, cleared on the fourth
  // running cycle after it was set.
  const uint8_t wen_count = eeprom_wen_count, enabled = eeprom_ctrl_b2;
  if (ctrl_write)
    eeprom_ctrl_b2 = static_cast<uint8_t>(bit(w, 2) & ~bit(w, 1) & ~bit(ctrl01, 1) & 1u);
  else if (wen_count == 3 && nvm_tick)
    eeprom_ctrl_b2 = 0;
  if (sys_reset || (nvm_tick && !enabled))
    eeprom_wen_count = 0;
  else if (nvm_tick)
    eeprom_wen_count = static_cast<uint8_t>((wen_count + 1u) & 3u);

  // 12. Read strobe delay and the write-request qualifier.
  eeprom_rd_d2 = static_cast<uint8_t>(eeprom_rd_d1 && !sys_reset);
  eeprom_rd_d1 = static_cast<uint8_t>(bit(ctrl01, 0) && !sys_reset);
  eeprom_wr_arm = static_cast<uint8_t>(~eeprom_active & 1u);

  // 13. Self-programming status bit.
  spm_ctrl_b6 = spm_b6_next;
  spm_b6_copy = spm_b6_next;

  // 14. Configuration latch load.
  if (nvm_cfg_load) nvm_config_latch_load();

  if (nvm_verify_run) erase_verify_feed();
}

// A chip erase that erased the flash reads it back: the first NVM-clock edge clears the signature
// register, each following edge adds one word, from word 0 over the build's verification range; the
// step counter counts the pages read. The comparison with the expected value of the size is the
// device configuration's (`erase_crc_match`); the AND accumulator stays 0xFFFF only if every word read
// was erased.
void Vsim_top::erase_verify_start() {
  nvm_verify_run = 1;
  nvm_verify_addr = 0;
  nvm_verify_clear = 1;
  nvm_verify_step = 0;
  nvm_verify_count_en = 0;
}

// On the NVM clock, after the edge has taken the feed's nets: the nets of the next edge.
void Vsim_top::erase_verify_feed() {
  const unsigned index = quarter_flash | half_flash << 1 | bigmem << 2;
  const uint32_t words = erase_verify_words(kConfig, index);
  const uint32_t page = (kConfig.erase_small_pages && (half_flash || quarter_flash)) ? 32u : 64u;
  const uint32_t addr = nvm_verify_addr;
  nvm_verify_clear = 0;
  if (addr >= words) {
    nvm_verify_run = 0;
    nvm_verify_step = 0;
    nvm_verify_count_en = 0;
    return;
  }
  const uint16_t word = flash_words[addr & (kConfig.flash_words - 1)];
  nvm_verify_step = 1;
  nvm_verify_data = word;
  nvm_verify_mask = word;
  nvm_verify_count_en = static_cast<uint8_t>((addr + 1) % page == 0);
  nvm_verify_addr = static_cast<uint16_t>(addr + 1);
}

// One configuration latch, selected by the low five bits of the EEPROM address, takes the write data
// word or the complement of the row byte read.
void Vsim_top::nvm_config_latch_load() {
  const unsigned sel = eeprom_addr & 0x1Fu;
  const uint8_t v = nvm_cfg_src ? static_cast<uint8_t>(nvm_prog_wdata & 0xFFu) : static_cast<uint8_t>(~nvm_rd_data);
  switch (sel) {
    case 0: case 1: case 2: case 3: nvm_row_copy[sel] = v; break;
    case 4: fuse_high = static_cast<uint8_t>((v & 0xDFu) | (fuse_high & 0x20u)); break;
    case 5: fuse_high = static_cast<uint8_t>((fuse_high & 0xDFu) | (v & 0x20u)); break;
    case 6: nvm_cfg67 = static_cast<uint8_t>((nvm_cfg67 & 0x80u) | (v & 0x7Fu)); break;
    case 7: nvm_cfg67 = static_cast<uint8_t>((nvm_cfg67 & 0x7Fu) | (v & 0x80u)); break;
    case 8: fuse_low = v; break;
    case 9: nvm_cfg9 = v; break;
    case 10: fuse_ext = v; break;
    case 11: nvm_cfg11 = v; break;
    case 12: case 13: case 14:
      if (!nvm_cfg_src) {
        const unsigned shift = 4 * (sel - 12);
        lock_code = static_cast<uint16_t>((lock_code & ~(0xFu << shift)) | ((nvm_rd_data & 0xFu) << shift));
      }
      break;
    case 16: if (nvm_cfg_src) nvm_cfg16 = static_cast<uint8_t>(nvm_prog_wdata); break;
    case 17: if (nvm_cfg_src) nvm_cfg17 = static_cast<uint8_t>(nvm_prog_wdata); break;
    case 18: if (nvm_cfg_src) nvm_cfg18 = static_cast<uint8_t>(nvm_prog_wdata); break;
    case 19: if (nvm_cfg_src) nvm_cfg19 = static_cast<uint8_t>(nvm_prog_wdata); break;
    default: break;
  }
}

}  // namespace kelto_b
