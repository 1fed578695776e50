// NVM controller: the CRC scan's shift register, the interrupt vector address of the acknowledge and
// the end of the flash check count.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
constexpr unsigned kCrcScanFeedback = 0x19;  // x^5 + x^4 + x^3 + 1, applied when bit 4 shifts out
}  // namespace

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
