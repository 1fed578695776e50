// The debug-access port, memory peek and poke: program flash, the data space (I/O registers and
// SRAM banks), EEPROM and the I/O registers alone. One call moves at most the four bytes of its
// data word, never crosses the end of the memory or SRAM bank it starts in, and reports the bytes
// it moved; an I/O address moves exactly one register. Nothing is clocked: the chip logic sees a
// poked value at its next evaluation.
#include <algorithm>

#include "family_b/model/Vsim_top.h"
#include "family_b/access/io_map.h"

namespace kelto_b {

namespace {
constexpr uint32_t kFlashBytes = kConfig.flash_words * 2;
constexpr uint32_t kEepromBytes = kConfig.eeprom_bytes;
}  // namespace

bool Vsim_top::sramBankOf(uint32_t address, unsigned& bank, uint32_t& first, uint32_t& size) {
  uint32_t start = kSramStart;
  for (unsigned b = 0; b < kConfig.sram_banks; ++b) {
    const uint32_t bytes = kConfig.sram_bank_bytes[b];
    if (address >= start && address - start < bytes) {
      bank = b;
      first = start;
      size = bytes;
      return true;
    }
    start += bytes;
  }
  return false;
}

uint8_t& Vsim_top::sramByte(unsigned bank, uint32_t index) {
  switch (bank) {
    case 0: return sram_bank0[index];
    case 1: return sram_bank1[index];
    case 2: return sram_bank2[index];
    default: return sram_bank3[index];
  }
}

uint32_t Vsim_top::clipTransfer(uint32_t type, uint32_t address, uint32_t count) {
  uint32_t available = 0;  // bytes from the address to the end of its memory or bank
  switch (type) {
    case kMemFlash:
      if (address < kFlashBytes) available = kFlashBytes - address;
      break;
    case kMemData: {
      unsigned bank;
      uint32_t first, size;
      if (sramBankOf(address, bank, first, size)) available = first + size - address;
      break;
    }
    case kMemEeprom:
      if (address < kEepromBytes) available = kEepromBytes - address;
      break;
    default:
      break;
  }
  return std::min({count, available, kMaxAccessBytes});
}

void Vsim_top::peekBytes(uint32_t type, uint32_t address, uint32_t count, uint32_t& data) {
  unsigned bank = 0;
  uint32_t first = 0, size = 0;
  if (type == kMemData) sramBankOf(address, bank, first, size);
  data = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = address + i;
    uint32_t byte;
    if (type == kMemFlash) {
      const uint16_t word = flash_words[a >> 1];
      byte = (a & 1) ? (word >> 8) : (word & 0xFF);
    } else if (type == kMemData) {
      byte = sramByte(bank, a - first);
    } else {
      byte = eeprom_bytes[a];
    }
    data |= byte << (8 * i);
  }
}

void Vsim_top::pokeBytes(uint32_t type, uint32_t address, uint32_t count, uint32_t data) {
  unsigned bank = 0;
  uint32_t first = 0, size = 0;
  if (type == kMemData) sramBankOf(address, bank, first, size);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = address + i;
    const uint8_t byte = static_cast<uint8_t>(data >> (8 * i));
    if (type == kMemFlash) {
      uint16_t& word = flash_words[a >> 1];  // a byte write changes only its half of the word
      word = (a & 1) ? static_cast<uint16_t>((word & 0x00FF) | (byte << 8))
                     : static_cast<uint16_t>((word & 0xFF00) | byte);
    } else if (type == kMemData) {
      sramByte(bank, a - first) = byte;
    } else {
      eeprom_bytes[a] = byte;
    }
  }
}

namespace {
bool isIoAccess(uint32_t type, uint32_t address) {
  return (type == Vsim_top::kMemData || type == Vsim_top::kMemIo) && address >= Vsim_top::kIoFirst &&
         address <= Vsim_top::kIoLast;
}
}  // namespace

// Only core 0 exists: any other index moves nothing.
void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekMemory_TOP(Syms* symsp, uint32_t address, uint32_t& count,
                                                         uint32_t type, uint32_t& data, int core) {
  Vsim_top& m = self(symsp);
  data = 0;
  if (core != 0) {
    count = 0;
    return;
  }
  if (isIoAccess(type, address)) {
    const io_map::Register* reg = io_map::find(address);
    count = reg ? 1 : 0;
    if (reg) data = io_map::peek(*reg, m);
    return;
  }
  count = clipTransfer(type, address, count);
  m.peekBytes(type, address, count, data);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeMemory_TOP(Syms* symsp, uint32_t address, uint32_t& count,
                                                         uint32_t type, uint32_t data, int core) {
  self(symsp).forgetMarks();  // a host write: every mark forgets
  Vsim_top& m = self(symsp);
  if (core != 0) {
    count = 0;
    return;
  }
  if (isIoAccess(type, address)) {
    const io_map::Register* reg = io_map::find(address);
    const bool writable = reg && !reg->read_only;
    count = writable ? 1 : 0;
    if (writable) io_map::poke(*reg, m, data);
    return;
  }
  count = clipTransfer(type, address, count);
  m.pokeBytes(type, address, count, data);
  // The word the next fetch edge loads is formed from flash between passes; a poke at the program
  // counter must reach it, or the core would run the word that was there before.
  if (type == kMemFlash && count != 0) {
    m.nvm_read_word_nets();
    m.cpu_fetch_word();
  }
}

}  // namespace kelto_b
