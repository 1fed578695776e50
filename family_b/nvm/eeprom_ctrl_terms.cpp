// EEPROM control write terms: whether the byte a program writes to the EEPROM control register starts
// a read or a write, and the access request that the NVM controller takes.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {
inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }
constexpr uint8_t kEepromCtrlAddr = 0x1F;
}  // namespace

// A read needs bit 0 alone, a write bit 1 alone with the master enable already set; nothing starts
// while the write strobe is still set. In the core test mode the lock bits can refuse the access.
void Vsim_top::eeprom_ctrl_write_terms() {
  const uint8_t w = io_wr_data, strobe = bit(eeprom_ctrl_b01, 1);
  eeprom_rd_start = static_cast<uint8_t>(bit(w, 0) && !bit(w, 1) && !strobe && !(lock_both0 && coretest_act));
  eeprom_wr_start = static_cast<uint8_t>(bit(w, 1) && !bit(w, 0) && eeprom_ctrl_b2 && !strobe &&
                                         !(bit(lock_prog_bits, 0) && coretest_act));
  eeprom_access_req = static_cast<uint8_t>(!sys_reset && io_addr == kEepromCtrlAddr && watch_io_k1 && eeprom_ctl_a &&
                                           !eeprom_ctl_b && (eeprom_rd_start || eeprom_wr_start));
  // A read holds the core from the edge that takes the request until the read's end (the busy clear of
  // the controller), so the instruction after the read strobe already sees the byte in the data
  // register: the hold is set by a read taken while the EEPROM is available and the array side idle.
  fle2_in_b = static_cast<uint8_t>(eeprom_access_req && eeprom_rd_start);
  fle2_in_a = nvm_busy;
  fle2_in_a_d = nvm_ee_avail;
}

}  // namespace kelto_b
