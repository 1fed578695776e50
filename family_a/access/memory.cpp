// Debug-access port, memory peek and poke by memory type: program flash, the data space (I/O
// registers, signature, fuse and user rows, EEPROM window, boot window, SRAM banks, mapped flash),
// EEPROM and the fuse and information rows. Bytes move straight into and out of the stores, with
// none of the side effects of a bus access.
#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/access/io_map.h"

namespace kelto_a {

namespace {

// Memory types as the frame numbers them.
enum : uint32_t { kTypeFlash = 0, kTypeData = 1, kTypeEeprom = 2, kTypeIo = 4, kTypeFuses = 5 };

// Bytes one access moves at most: the data word holds four.
constexpr uint32_t kMaxBytesPerAccess = 4;

enum class Store { kNone, kIo, kFlash, kSigRow, kFuses, kUserRow, kInfoRow, kEeprom, kBootWindow, kSram };

// A contiguous range of addresses [first, end) of one memory type, backed by one store.
struct Range {
  Store store = Store::kNone;
  uint32_t first = 0;
  uint32_t end = 0;
  uint32_t bank = 0;  // SRAM bank
};

constexpr uint32_t kIoEnd = io_map::kIoLast + 1;
constexpr uint32_t kBootWindowBytes = 2048;
constexpr uint32_t kSramEnd = 0x4000;  // SRAM ends at 0x3FFF

Range dataSpaceRange(uint32_t a) {
  struct Fixed {
    Store store;
    uint32_t first;
    uint32_t end;
  };
  static constexpr Fixed kFixed[] = {
      {Store::kSigRow, 0x1100, 0x1140}, {Store::kFuses, 0x1280, 0x12A0},
      {Store::kUserRow, 0x1300, 0x1320}, {Store::kEeprom, 0x1400, 0x1500},
      {Store::kBootWindow, 0x1800, 0x1800 + kBootWindowBytes},
  };
  for (const Fixed& f : kFixed)
    if (a >= f.first && a < f.end) return {f.store, f.first, f.end, 0};
  // The SRAM banks stack down from the top of SRAM: bank 0 holds its last bytes.
  uint32_t bankEnd = kSramEnd;
  for (uint32_t bank = 0; bank < 3; ++bank) {
    const uint32_t bytes = 2 * kConfig.sram_bank_words_of[bank];
    if (bytes == 0) break;
    if (a < bankEnd && a >= bankEnd - bytes) return {Store::kSram, bankEnd - bytes, bankEnd, bank};
    bankEnd -= bytes;
  }
  if (a >= kConfig.dpi_mapped_flash_first && a <= kConfig.dpi_mapped_flash_last)
    return {Store::kFlash, kConfig.dpi_mapped_flash_first, uint32_t{kConfig.dpi_mapped_flash_last} + 1, 0};
  return {};
}

// The range that serves address a of memory type t (Store::kNone: nothing serves it).
Range selectRange(uint32_t a, uint32_t t) {
  if (t == kTypeFlash && a < kConfig.dpi_flash_bytes) return {Store::kFlash, 0, kConfig.dpi_flash_bytes, 0};
  if ((t == kTypeData || t == kTypeIo) && a < kIoEnd) return {Store::kIo, 0, kIoEnd, 0};
  if (t == kTypeData) return dataSpaceRange(a);
  if (t == kTypeEeprom && a < 0x100) return {Store::kEeprom, 0, 0x100, 0};
  if (t == kTypeFuses && a >= 0x80 && a < 0xA0) return {Store::kInfoRow, 0x80, 0xA0, 0};
  if (t == kTypeFuses && a < 0x20) return {Store::kFuses, 0, 0x20, 0};
  return {};
}

template <class Array>
uint16_t* sramBank(Array& bank) {
  return bank.empty() ? nullptr : bank.data();
}

// Byte lane of a 16-bit word store: the low byte for an even offset.
uint8_t wordLane(const uint16_t* words, uint32_t count, uint32_t word, uint32_t offset) {
  if (!words || word >= count) return 0;
  return static_cast<uint8_t>(words[word] >> (8 * (offset & 1u)));
}
void setWordLane(uint16_t* words, uint32_t count, uint32_t word, uint32_t offset, uint8_t value) {
  if (!words || word >= count) return;
  const unsigned shift = 8 * (offset & 1u);
  words[word] = static_cast<uint16_t>((words[word] & ~(0xFFu << shift)) | (uint32_t{value} << shift));
}

template <class Array>
uint8_t byteAt(const Array& row, uint32_t index) {
  return index < row.size() ? static_cast<uint8_t>(row[index]) : 0;
}
template <class Array>
void setByteAt(Array& row, uint32_t index, uint8_t value) {
  if (index < row.size()) row[index] = value;
}

uint16_t* bankWords(Vsim_top& top, uint32_t bank, uint32_t& count) {
  count = kConfig.sram_bank_words_of[bank];
  switch (bank) {
    case 0: return sramBank(top.sram_bank0_words);
    case 1: return sramBank(top.sram_bank1_words);
    default: return sramBank(top.sram_bank2_words);
  }
}

// The byte at address a of a range (a within the range).
uint8_t readByte(Vsim_top& top, const Range& r, uint32_t a) {
  const uint32_t offset = a - r.first;
  const uint32_t rows = kConfig.dpi_row_index_mask;
  switch (r.store) {
    case Store::kFlash:
      return wordLane(top.flash_words.data(), kConfig.flash_words, offset >> 1, offset);
    case Store::kSigRow:
      return wordLane(top.sig_row.data(), kConfig.sig_row_entries, (offset >> 1) & rows, offset);
    case Store::kFuses: return byteAt(top.fuse_bytes, offset & rows);
    case Store::kUserRow: return byteAt(top.user_row, offset & rows);
    case Store::kInfoRow: return byteAt(top.info_row, offset & rows);
    case Store::kEeprom: return byteAt(top.eeprom_bytes, offset & kConfig.dpi_eeprom_index_mask);
    case Store::kBootWindow: return static_cast<uint8_t>(chip::get_field(top.boot_rom_window, 8 * offset, 8));
    case Store::kSram: {
      uint32_t count = 0;
      const uint16_t* words = bankWords(top, r.bank, count);
      return wordLane(words, count, (offset >> 1) & (count - 1), offset);
    }
    case Store::kIo:
    case Store::kNone: break;
  }
  return 0;
}

void writeByte(Vsim_top& top, const Range& r, uint32_t a, uint8_t value) {
  const uint32_t offset = a - r.first;
  const uint32_t rows = kConfig.dpi_row_index_mask;
  switch (r.store) {
    case Store::kFlash:
      setWordLane(top.flash_words.data(), kConfig.flash_words, offset >> 1, offset, value);
      break;
    case Store::kSigRow:
      setWordLane(top.sig_row.data(), kConfig.sig_row_entries, (offset >> 1) & rows, offset, value);
      break;
    case Store::kFuses: setByteAt(top.fuse_bytes, offset & rows, value); break;
    case Store::kUserRow: setByteAt(top.user_row, offset & rows, value); break;
    case Store::kInfoRow: setByteAt(top.info_row, offset & rows, value); break;
    case Store::kEeprom: setByteAt(top.eeprom_bytes, offset & kConfig.dpi_eeprom_index_mask, value); break;
    case Store::kBootWindow:
      // Held until the next bus-clock edge, which rebuilds the window from the table.
      chip::set_field(top.boot_rom_window, 8 * offset, 8, value);
      top.boot_rom_window_stale = 1;
      break;
    case Store::kSram: {
      uint32_t count = 0;
      uint16_t* words = bankWords(top, r.bank, count);
      setWordLane(words, count, (offset >> 1) & (count - 1), offset, value);
      break;
    }
    case Store::kIo:
    case Store::kNone: break;
  }
}

// Bytes an access of `asked` bytes from a moves: cut at the range end (computed without letting
// a + asked wrap) and at the four bytes the data word carries.
uint32_t bytesServed(const Range& r, uint32_t a, uint32_t asked) {
  const uint32_t left = r.end - a;
  uint32_t n = asked < left ? asked : left;
  return n < kMaxBytesPerAccess ? n : kMaxBytesPerAccess;
}

// A write of the chip's bus to I/O address a in flight in this cycle.
bool busWritingIo(const Vsim_top& top, uint32_t a) {
  const uint32_t word = top.bus_io_write;
  return top.sim_bus_wr_valid && ((word >> 9) & 1u) && ((word >> 19) & 0xFFFu) == a;
}

}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekMemory_TOP(Syms* symsp, uint32_t address, uint32_t& count,
                                                         uint32_t type, uint32_t& data, int core) {
  if (core != 0) return;
  Vsim_top& top = fromSyms(symsp);
  const Range r = selectRange(address, type);
  if (r.store == Store::kIo) {
    uint32_t value = 0;
    if (busWritingIo(top, address)) {
      count = 1;
      data = (top.bus_io_write >> 11) & 0xFFu;
    } else if (io_map::read(top, address, value)) {
      count = 1;
      data = value;
    } else {
      count = 0;
      data = 0;
    }
    return;
  }
  if (r.store == Store::kNone) {
    count = 0;
    data = 0;
    return;
  }
  const uint32_t n = bytesServed(r, address, count);
  uint32_t word = 0;
  for (uint32_t k = 0; k < n; ++k) word |= uint32_t{readByte(top, r, address + k)} << (8 * k);
  count = n;
  data = word;
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeMemory_TOP(Syms* symsp, uint32_t address, uint32_t& count,
                                                         uint32_t type, uint32_t data, int core) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  if (core != 0) return;
  Vsim_top& top = fromSyms(symsp);
  const Range r = selectRange(address, type);
  if (r.store == Store::kIo) {
    if (busWritingIo(top, address)) {
      // The poked byte replaces the data of the write in flight; no register is written here.
      top.bus_io_write = (top.bus_io_write & ~(0xFFu << 11)) | ((data & 0xFFu) << 11);
      count = 1;
    } else {
      count = io_map::write(top, address, data & 0xFFu) ? 1 : 0;
    }
    return;
  }
  if (r.store == Store::kNone) {
    count = 0;
    return;
  }
  const uint32_t n = bytesServed(r, address, count);
  for (uint32_t k = 0; k < n; ++k) writeByte(top, r, address + k, static_cast<uint8_t>(data >> (8 * k)));
  count = n;
}

}  // namespace kelto_a
