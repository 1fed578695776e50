// The debug-access port, fuses, lock bits, watch hits and access types. The fuse bytes are stored
// inverted (a programmed bit, read as 0, is held as 1); the lock byte is stored as three 4-bit
// codes, one per 2-bit field. A watch compares the chip's current access of one memory type, as the
// last evaluation left it, with a range and access kinds.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {

namespace {
// Codes of the 2-bit lock fields 00, 01, 10, 11.
constexpr uint32_t kLockCodes[4] = {0x7, 0x9, 0xA, 0xC};
constexpr unsigned kLockFields = 3;
constexpr uint32_t kNoHit = 0xFFFFFFFF;
// Access kinds in the watch flags: bit 1 write, bit 2 read.
constexpr uint32_t kKindWrite = 2, kKindRead = 4, kKindMask = 7;
}  // namespace

uint32_t Vsim_top::lockFieldCode(uint32_t field) { return kLockCodes[field & 3]; }

// 0xC, 0xA and 0x9 are the codes of 11, 10 and 01; every other code, including those encoding
// never produces, reads as 00.
uint32_t Vsim_top::lockCodeField(uint32_t code) {
  for (uint32_t field = 3; field > 0; --field)
    if (kLockCodes[field] == code) return field;
  return 0;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeFuses_TOP(Syms* symsp, uint32_t address, uint32_t value) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  Vsim_top& m = self(symsp);
  const uint8_t byte = static_cast<uint8_t>(value);
  switch (address) {
    case kFuseLow: m.fuse_low = static_cast<uint8_t>(~byte); break;
    case kFuseHigh: m.fuse_high = static_cast<uint8_t>(~byte); break;
    case kFuseExt:  // three fuse bits; a full cell holds bits 7..3 at 1
      m.fuse_ext = static_cast<uint8_t>(kConfig.fuse_ext_full_cell ? ~(byte & 7u) : (~byte & 7u));
      break;
    case kLockByte: {
      uint32_t code = 0;
      for (unsigned f = 0; f < kLockFields; ++f) code |= lockFieldCode(byte >> (2 * f)) << (4 * f);
      m.lock_code = static_cast<uint16_t>(code);
      break;
    }
    default: break;
  }
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekFuses_TOP(Syms* symsp, uint32_t address, uint32_t& result) {
  const Vsim_top& m = self(symsp);
  switch (address) {
    case kFuseLow: result = static_cast<uint8_t>(~m.fuse_low); break;
    case kFuseHigh: result = static_cast<uint8_t>(~m.fuse_high); break;
    case kFuseExt: result = 0xF8u | (~m.fuse_ext & 7u); break;
    case kLockByte: {
      result = 0xC0;  // bits 7..6 are not stored and read 1
      for (unsigned f = 0; f < kLockFields; ++f) result |= lockCodeField((m.lock_code >> (4 * f)) & 0xF) << (2 * f);
      break;
    }
    default: result = 0xFF; break;
  }
}

// The observed access by memory type: address and kinds (write, read). Flash and unknown types
// observe nothing; the register file has no read strobe.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiCheckWatchHit_TOP(Syms* symsp, uint32_t address, uint32_t size,
                                                            uint32_t& kinds, uint32_t type, int, uint32_t& result) {
  Vsim_top& m = self(symsp);
  uint32_t observed = kNoHit, kind = 0;
  uint32_t write = 0, read = 0;
  switch (type) {
    case kMemData: observed = m.core_daddr; write = m.watch_data_k1; read = m.watch_data_k2; break;
    case kMemEeprom: observed = m.eeprom_addr; write = m.watch_eeprom_k1; read = m.watch_eeprom_k2; break;
    case kMemRegFile: observed = m.core_raddr; write = m.watch_regs_k1; break;
    case kMemIo: observed = m.io_addr; write = m.watch_io_k1; read = m.watch_io_k2; break;
    default: break;
  }
  if (observed != kNoHit) kind = (read ? kKindRead : 0) | (write ? kKindWrite : 0);
  m.watch_addr = observed;
  m.watch_kind = static_cast<uint8_t>(kind);
  // A zero size, or a range whose end wraps past 2^32, never hits.
  const uint32_t end = address + size;
  if (address <= observed && observed < end && (kinds & kind) != 0) {
    result = observed;
    kinds = (kinds & ~kKindMask) | kind;
  } else {
    result = kNoHit;
  }
}

// Watch kinds a memory type accepts: bit n for kind code n (0 none, 1 write, 2 read, 3 either).
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSupportedAccessType_TOP(Syms*, uint32_t type, int, uint32_t& result) {
  switch (type) {
    case kMemFlash: result = 0xF; break;
    case kMemData:
    case kMemEeprom:
    case kMemIo: result = 0xE; break;
    case kMemRegFile: result = 0xA; break;
    default: result = 0; break;
  }
}

}  // namespace kelto_b
