// NVM page sequencer: loads the page buffer and steps the timed page operations on the flash and the
// EEPROM, or the erase of a whole array.
#include "family_a/model/Vsim_top.h"
#include "family_a/nvmctrl/states.h"

namespace kelto_a {

namespace {

using namespace nvm;
constexpr uint16_t kTimerPage = 2000, kTimerErase = 4000;
constexpr unsigned kPageWords = kConfig.flash_page_words;
constexpr unsigned kFlWordBits = kConfig.pageseq_flash_word_bits, kFlPageBits = kConfig.pageseq_flash_page_bits;
constexpr unsigned kEeWordBits = kConfig.pageseq_eeprom_word_bits, kEePageBits = kConfig.pageseq_eeprom_page_bits;
constexpr uint16_t kFlWordMask = (1u << kFlWordBits) - 1, kFlPageMask = (1u << kFlPageBits) - 1;
constexpr uint8_t kEeWordMask = (1u << kEeWordBits) - 1, kEePageMask = (1u << kEePageBits) - 1;

}  // namespace

void Vsim_top::nvmctrl_page_seq() {
  const bool r = ((rst_status >> 7) & 1u) || sys_reset_hold;
  if (clk_nvm_pagebuf[net::clk_nvm_pagebuf_c]) {  // asynchronous reset
    nvm_pseq_state = kPsStart;
    nvm_flash_idle = nvm_ee_idle = 0;
    nvmctrl_timer = 0;
    return;
  }
  const bool direct = nvmctrl_reg_f_b4;
  const bool word_load = !r && (direct ? nvmctrl_reg_d_b4 : nvmctrl_flash_wr_go);
  const bool byte_load = !r && (direct ? nvmctrl_reg_d_b0 : nvmctrl_nv_wr_en);
  const bool fill = !r && (direct ? nvmctrl_reg_f_b0 : nvm_pbuf_fill);
  const bool erase = nvm_cmd_erase, from_buf = nvmctrl_arr_op_c;
  const uint16_t pb_addr = nvmctrl_flash_waddr, pb_wdata = nvmctrl_arr_wdata;
  const uint8_t ee_addr = nvmctrl_nv_addr;
  auto& buf = flash_page_buf;

  uint8_t state = nvm_pseq_state, fl_idle = nvm_flash_idle, ee_idle = nvm_ee_idle;
  bool preset = false;
  uint16_t timer = 0;
  switch (state) {
    case kPsStart:
      state = kPsIdle, fl_idle = ee_idle = 1;
      break;
    case kPsIdle: {
      // EEPROM start; refused in the edge of a flash start unless both erase, so that one state
      // follows both channels.
      const bool fl_start = nvmctrl_arr_op_a, ee_start = nvmctrl_arr_op_b;
      if (ee_start && nvm_ee_idle && (erase || !fl_start)) {
        nvm_ee_opt = nvm_cmd_ee_opt, nvm_pseq_erase = erase, nvm_pseq_from_buf = from_buf;
        // The byte memory the run writes (EEPROM or a row), as selected when it starts: the
        // command's later states no longer drive the row select.
        nvm_ee_row_sel = nvmctrl_arr_row_sel & 7u;
        // The run starts at entry 0 (not at the index the previous run stopped at).
        nvm_ee_wr = erase || (buf[0] >> 8) != 0xFF;
        nvm_ee_run = 1;
        nvm_ee_idx = 0;
        nvm_ee_half = (ee_addr >> kEeWordBits) & kEePageMask;
        if (erase) {
          nvm_ee_half = 0, preset = true, timer = kTimerErase, state = kPsErase;
          nvm_ee_byte = from_buf ? 0x00 : 0xFF;
          ee_idle = 0;
        } else if (nvm_flash_idle) {
          preset = true, timer = kTimerPage, ee_idle = 0;
          if (from_buf) state = kPsEeBuf, nvm_ee_byte = static_cast<uint8_t>(buf[0]);
          else state = kPsEeBlank, nvm_ee_byte = 0xFF;
        }
      }
      if (fl_start && nvm_ee_idle) {
        nvm_fl_run = 1, nvm_fl_idx = 0, nvm_fl_opt = nvm_cmd_fl_opt;
        nvm_pseq_erase = erase, nvm_pseq_from_buf = from_buf;
        nvm_fl_page = (pb_addr >> kFlWordBits) & kFlPageMask;
        preset = true, fl_idle = 0;
        if (erase) {
          nvm_fl_page = 0, timer = kTimerErase, state = kPsErase;
          nvm_fl_word = from_buf ? 0x0000 : 0xFFFF;
        } else {
          timer = kTimerPage;
          if (from_buf) state = kPsFlBuf, nvm_fl_word = buf[0];
          else state = kPsFlBlank, nvm_fl_word = 0xFFFF;
        }
      }
      // Buffer loads take effect at the end of the edge: fill, then word, then byte.
      if (fill)
        for (unsigned i = 0; i < kPageWords; ++i) buf[i] = erase ? 0x0000 : 0xFFFF;
      if (word_load) {
        if (erase) {
          for (unsigned i = 0; i < kPageWords; ++i) buf[i] = 0;
        } else {
          // Bytes the write did not carry are 0xFF and leave the entry's byte as it is.
          buf[pb_addr & (kPageWords - 1)] &= pb_wdata;
        }
      }
      if (byte_load) {
        if (erase) {
          for (unsigned i = 0; i < kPageWords; ++i) buf[i] = 0;
        } else {
          buf[ee_addr & (kPageWords - 1)] = pb_wdata & 0xFFu;
        }
      }
      break;
    }
    case kPsEeBuf:
    case kPsEeBlank: {
      nvm_ee_idx = (nvm_ee_idx + 1) & kEeWordMask;
      if (nvm_ee_idx == 0) nvm_ee_run = 0;
      const uint16_t e = buf[nvm_ee_idx & (kPageWords - 1)];
      nvm_ee_wr = (e >> 8) != 0xFF && nvm_ee_run;
      nvm_ee_byte = nvm_pseq_from_buf ? static_cast<uint8_t>(e) : 0xFF;
      if (nvmctrl_timer == 0 && !nvm_ee_run) state = kPsIdle, ee_idle = 1;
      break;
    }
    case kPsFlBuf:
    case kPsFlBlank:
      nvm_fl_idx = (nvm_fl_idx + 1) & kFlWordMask;
      if (nvm_fl_idx == 0) nvm_fl_run = 0;
      nvm_fl_word = nvm_pseq_from_buf ? buf[nvm_fl_idx & (kPageWords - 1)] : 0xFFFF;
      if (nvmctrl_timer == 0 && !nvm_fl_run) state = kPsIdle, fl_idle = 1;
      break;
    case kPsErase:
      if (nvm_ee_run) {
        const unsigned v = ((nvm_ee_half << kEeWordBits | nvm_ee_idx) + 1) & ((1u << (kEeWordBits + kEePageBits)) - 1);
        nvm_ee_idx = v & kEeWordMask, nvm_ee_half = (v >> kEeWordBits) & kEePageMask;
        if (v == 0) nvm_ee_run = 0;
      }
      if (nvm_fl_run) {
        const unsigned v = ((nvm_fl_page << kFlWordBits | nvm_fl_idx) + 1) & ((1u << (kFlWordBits + kFlPageBits)) - 1);
        nvm_fl_idx = v & kFlWordMask, nvm_fl_page = (v >> kFlWordBits) & kFlPageMask;
        if (v == 0) nvm_fl_run = 0;
      }
      if (!nvm_ee_run && !nvm_fl_run && nvmctrl_timer == 0) state = kPsIdle, fl_idle = ee_idle = 1;
      break;
    default:
      break;
  }
  nvm_pseq_state = state, nvm_flash_idle = fl_idle, nvm_ee_idle = ee_idle;
  if (preset) nvmctrl_timer = timer;
}

// The page sequencer on the memory port's clock.
void Vsim_top::_sequent__TOP__495(Syms*) { nvmctrl_page_seq(); }

}  // namespace kelto_a
