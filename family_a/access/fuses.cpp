// Debug-access port, non-volatile rows and watchpoints: fuse-space peek and poke, the watch-hit test
// against the access the chip performs now, and the access kinds each memory type can watch.
#include <type_traits>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

enum class Row { kNone, kSignature, kUser, kFuse, kInfo };

struct FuseSlot {
  Row row = Row::kNone;
  uint32_t index = 0;
};

// Fuse-space decode: the low 16 bits of the address select a row and an entry; each row repeats
// every (row index mask + 1) entries within its address block.
FuseSlot decodeFuseAddress(uint32_t address) {
  const uint32_t a = address & 0xFFFFu;
  const uint32_t index = a & kConfig.dpi_row_index_mask;
  if ((a & 0xFF00u) == 0x1100u) return {Row::kSignature, index};
  if ((a & 0xFF80u) == 0x1300u) return {Row::kUser, index};
  if ((a & 0xFF80u) == 0x1280u) return {Row::kFuse, index};
  if ((a & 0xFF80u) == 0x1200u) return {Row::kInfo, index};
  if ((a & 0xFFC0u) == 0) return {Row::kFuse, index};
  return {};
}

// The entry of a row, or null when the index lies outside that row.
template <class Array>
auto* entry(Array& row, uint32_t index) {
  return index < row.size() ? &row[index] : nullptr;
}

template <class Fn>
void withFuseEntry(Vsim_top& top, uint32_t address, Fn fn) {
  const FuseSlot slot = decodeFuseAddress(address);
  switch (slot.row) {
    case Row::kSignature: fn(entry(top.sig_row, slot.index)); break;
    case Row::kUser: fn(entry(top.user_row, slot.index)); break;
    case Row::kFuse: fn(entry(top.fuse_bytes, slot.index)); break;
    case Row::kInfo: fn(entry(top.info_row, slot.index)); break;
    case Row::kNone: break;
  }
}

constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

}  // namespace

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPeekFuses_TOP(Syms* symsp, uint32_t address, uint32_t& result) {
  result = 0;
  withFuseEntry(fromSyms(symsp), address, [&result](auto* cell) {
    if (cell) result = *cell;
  });
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiPokeFuses_TOP(Syms* symsp, uint32_t address, uint32_t value) {
  fromSyms(symsp).osc_unsettle();  // the host wrote the store
  withFuseEntry(fromSyms(symsp), address, [value](auto* cell) {
    if (cell) *cell = static_cast<std::remove_pointer_t<decltype(cell)>>(value);
  });
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetSupportedAccessType_TOP(Syms*, uint32_t type, int, uint32_t& result) {
  switch (type) {
    case 0: result = 0xF; break;
    case 1:
    case 2:
    case 4: result = 0xE; break;
    case 3: result = 0xA; break;
    default: result = 0; break;
  }
}

// The data bus's address and access kind, from the CPU's data-bus word.
void Vsim_top::watch_data_bus() {
  sim_watch_addr = static_cast<uint32_t>(bus_data_word >> 18 & 0xFFFFu);
  sim_watch_kind = static_cast<uint8_t>((bus_data_word >> 8 & 1u) << 1 | (bus_data_word >> 9 & 1u) << 2);
}

void Vsim_top::__Vdpiexp_sim_top__DOT__dpiCheckWatchHit_TOP(Syms* symsp, uint32_t address, uint32_t size,
                                                            uint32_t& kinds, uint32_t type, int,
                                                            uint32_t& result) {
  Vsim_top& top = fromSyms(symsp);
  top.sim_watch_addr = kNoAddress;
  top.sim_watch_kind = 0;
  switch (type) {
    case 1:
    case 2:  // the data bus: EEPROM watches compare data-space addresses too
      top.watch_data_bus();
      break;
    case 3:
      top.sim_watch_addr = top.cpu_watch_reg_addr & 0x1Fu;
      top.sim_watch_kind = static_cast<uint8_t>((top.cpu_watch_reg_kind & 1u) << 1);
      break;
    case 4: {  // the peripheral bus
      const uint32_t word = top.bus_periph_word[0];
      top.sim_watch_addr = (word >> 19) & 0xFFFu;
      top.sim_watch_kind = static_cast<uint8_t>((((word >> 9) & 1u) << 1) | (((word >> 10) & 1u) << 2));
      break;
    }
    default: break;
  }
  const uint32_t observed = top.sim_watch_addr;
  const uint32_t end = address + size;  // wraps modulo 2^32: such a watch never hits
  const bool inside = observed >= address && observed < end;
  if (inside && (kinds & top.sim_watch_kind) != 0) {
    result = observed;
    kinds = (kinds & ~7u) | top.sim_watch_kind;
  } else {
    result = kNoAddress;
  }
}

}  // namespace kelto_a
