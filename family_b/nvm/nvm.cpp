// NVM controller: the read word of program-memory reads with the fuse read-back, the CRC scan's shift
// register, the interrupt vector address of the acknowledge and the end of the flash check count.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr unsigned kCrcScanFeedback = 0x19;  // x^5 + x^4 + x^3 + 1, applied when bit 4 shifts out
}  // namespace

// The word every program-memory read takes: the flash word (of the extra page while it is selected) at
// the read address, or, while a program reads with the fuse read-back armed (0x09 in data 0x57), the
// fuse and lock bytes in the host's convention: byte address bit 1 clear gives low fuse (low byte) and
// lock bits (high byte), set gives extended (low byte) and high fuse (high byte).
//
// During the start-up steps that step the program counter (5..11 and 26..30) the read path takes the
// extra flash page, so those steps read its words 0..6 and 7..11.
void Vsim_top::nvm_read_word_nets() {
  constexpr uint32_t kPageMask = kConfig.page_words - 1;
  const uint16_t addr = core_pc_load;
  const unsigned step = power_state_step;
  nvm_pagebuf_sel = static_cast<uint8_t>((step >= 5 && step <= 11) || (step >= 26 && step <= 30));
  nvm_rdata_word = nvm_pagebuf_sel ? flash_pagebuf[addr & kPageMask] : flash_words[addr & (kConfig.flash_words - 1)];
  spm_sel_b1 = static_cast<uint8_t>(addr & 1u);
  if (nvm_prog_mode) {
    nvm_fuse_rd = nvm_fuse_rd_hi = 0;
    nvm_read_word = nvm_rdata_word;
    return;
  }
  nvm_fuse_rd = static_cast<uint8_t>(core_pm_rd2 && spm_ctrl_b3 && spm_idle && !nvm_busy);
  nvm_fuse_rd_hi = static_cast<uint8_t>(core_pm_rd2 && spm_ctrl_b3 && spm_sel_b1);
  if (!nvm_fuse_rd)
    nvm_read_word = nvm_rdata_word;
  else if (fle2_rd_blank)
    nvm_read_word = 0xFFFF;
  else if (nvm_fuse_rd_hi)
    nvm_read_word = static_cast<uint16_t>(~(cfg_latch_h << 8 | (cfg_latch_ext & 0xFu)));
  else
    nvm_read_word = static_cast<uint16_t>(~((lock_prog_bits & 0x3Fu) << 8 | fuse_low_gated));
}

// CPU clock: the CRC scan's 5-bit shift register takes one program-counter bit a clock, the bit that
// the scan's bit counter selects.
void Vsim_top::crc_scan_shift() {
  const unsigned in = (static_cast<unsigned>(core_pc_load) >> icrcgen_bitcnt) & 1u;
  const unsigned feedback = ((crc_count >> 4) & 1u) ? kCrcScanFeedback : 0u;
  crc_count_next = static_cast<uint8_t>(((((crc_count << 1) & 0x1Eu) | in) ^ feedback) & 0x1Fu);
}
// CPU clock: the vector address of the acknowledged interrupt, the sequencer-busy flag of the core,
// the end of the flash check count and the vector placement in the boot section.
void Vsim_top::irq_vector_crc_end() {
  irq_vector_addr = static_cast<uint16_t>(irq1wdadr ? irq_ack_vector : 2u * irq_ack_vector);
  apc_rmst_active = pc3bytes ? (rmst_state >= 1 && rmst_state <= 5)
                             : (rmst_state == 1 || rmst_state == 3 || rmst_state == 4);
  crc_done = crc_count == (quarter_flash ? 15 : half_flash ? 30 : 17);
  boot_reset_sel = !all_boot && mcu_ctrl_b1;
}

}  // namespace kelto_b
