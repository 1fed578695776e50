// NVM array operations. Each has a start phase, run whenever its strobe net changes, that marks it
// busy and already applies its cell rule, and an end phase, run one pass after its time net rose, that
// applies the final rule and marks it done: the page operation (strobe 0), the EEPROM operation
// (strobe 1), the erase (strobe 2), the alternate-page operation (strobe 3), fuse and lock-bit
// programming (strobe 4) and the chip erase (strobe 5).
//
// Every bound comes from the build's configuration: a flash page number wraps to the build's flash
// (as the program counter does), whole-array loops end at the build's size, rows 16..19 exist only
// where the build has them.
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }

constexpr unsigned kPageWords = kConfig.page_words;
constexpr unsigned kFlashPages = kConfig.flash_words / kConfig.page_words;
constexpr unsigned kEepromPages = kConfig.eeprom_bytes / 4;
constexpr unsigned kRowGroups = 4;      // rows 0..15, four bytes each
constexpr unsigned kLockRow = 12;       // rows 12..14: lock groups 0..2
constexpr unsigned kLockGroups = 3;
constexpr unsigned kOuterRow = 16;      // rows 16..19, outside the groups
constexpr unsigned kEepromRow = 15;     // the chip erase's EEPROM part clears it

static_assert(kConfig.flash_words % kConfig.page_words == 0, "whole flash pages");
static_assert(kConfig.nvm_row_bytes >= 16, "every build has the four row groups");

// The cell rule of both phases: a write ANDs the data in (it only clears bits); an erase leaves the
// cell at 0 between the phases and at all ones after the end phase.
template <typename T>
constexpr T cell_rule(T cell, T data, bool write, bool end_phase) {
  if (write) return static_cast<T>(cell & data);
  return end_phase ? static_cast<T>(~T{0}) : T{0};
}

}  // namespace

// ---- shared helpers -----------------------------------------------------------------------------

// The flash-side target of the page and alternate-page operations: flash_pagebuf or a page of the
// program memory, its number wrapped to the build's flash.
void Vsim_top::nvm_flash_page_rule(bool to_pagebuf, unsigned page, bool end_phase) {
  const bool w = nvm_write_mode;
  auto* const target = to_pagebuf ? &flash_pagebuf[0] : &flash_words[(page % kFlashPages) * kPageWords];
  for (unsigned k = 0; k < kPageWords; ++k)
    target[k] = cell_rule<uint16_t>(target[k], flash_pagebuf2[k], w, end_phase);
}

// One 4-byte EEPROM page or row group from the byte latch; protected bytes are left alone.
void Vsim_top::nvm_latch_rule(uint8_t* cells, bool end_phase) {
  const bool w = nvm_write_mode;
  for (unsigned k = 0; k < 4; ++k)
    if (!bit(nvm_row_protect, k)) cells[k] = cell_rule<uint8_t>(cells[k], nvm_row_latch[k], w, end_phase);
}

void Vsim_top::nvm_row_groups_rule(bool end_phase) {
  for (unsigned g = 0; g < kRowGroups; ++g)
    if (bit(nvm_row_group, g)) nvm_latch_rule(&nvm_rows[4 * g], end_phase);
}

// Every second EEPROM page, starting at the page parity that bit 2 of the EEPROM address gives.
void Vsim_top::nvm_alt_pages_rule(bool end_phase) {
  for (unsigned q = bit(eeprom_addr, 2); q < kEepromPages; q += 2) nvm_latch_rule(&eeprom_bytes[4 * q], end_phase);
}

void Vsim_top::nvm_op_begin(uint8_t& busy) {
  busy = 1;
  nvm_idle = 0;
}

void Vsim_top::nvm_op_end(uint8_t& busy) {
  busy = 0;
  nvm_idle = 1;
}

// ---- page operation (strobe 0) ------------------------------------------------------------------

void Vsim_top::nvm_page_op(bool end_phase) {
  if (end_phase)
    nvm_op_end(nvm_busy_page);
  else
    nvm_op_begin(nvm_busy_page);
  if (devcfg_idx2 && nvm_fl_avail) nvm_flash_page_rule(nvm_pagebuf_sel, nvm_page_q, end_phase);
}

void Vsim_top::_sequent__TOP__200(Syms*) { nvm_page_op(false); }
void Vsim_top::_sequent__TOP__18(Syms*) { nvm_page_op(true); }

// ---- EEPROM operation (strobe 1) ----------------------------------------------------------------

void Vsim_top::nvm_eeprom_op(bool end_phase) {
  if (end_phase)
    nvm_op_end(nvm_busy_eeprom);
  else
    nvm_op_begin(nvm_busy_eeprom);
  if (!(nvm_tgt_eeprom && nvm_ee_avail)) return;
  if (nvm_row_group == 0) {
    const unsigned q = static_cast<unsigned>(eeprom_addr) >> 2;
    if (q < kEepromPages) nvm_latch_rule(&eeprom_bytes[4 * q], end_phase);
  } else {
    nvm_row_groups_rule(end_phase);
  }
}

void Vsim_top::_sequent__TOP__204(Syms*) { nvm_eeprom_op(false); }
void Vsim_top::_sequent__TOP__15(Syms*) { nvm_eeprom_op(true); }

// ---- alternate-page operation (strobe 3) --------------------------------------------------------

void Vsim_top::_sequent__TOP__205(Syms*) {
  nvm_op_begin(nvm_busy_alt);
  if (nvm_tgt_eeprom && nvm_ee_avail) {
    if (nvm_row_group == 0)
      nvm_alt_pages_rule(false);
    else
      nvm_row_groups_rule(false);
  }
  if (devcfg_idx2 && nvm_fl_avail && nvm_pagebuf_sel) nvm_flash_page_rule(true, 0, false);
}

// The end phase's guards are wider than the start's: the row groups need only the EEPROM side to be
// available, the extra page only the flash side.
void Vsim_top::_sequent__TOP__16(Syms*) {
  nvm_op_end(nvm_busy_alt);
  if (nvm_tgt_eeprom && nvm_ee_avail && nvm_row_group == 0) nvm_alt_pages_rule(true);
  if (nvm_ee_avail) nvm_row_groups_rule(true);
  if (nvm_pagebuf_sel && nvm_fl_avail) nvm_flash_page_rule(true, 0, true);
}

// ---- fuse and lock-bit programming (strobe 4) ---------------------------------------------------

// Which row the programming selects: the fuse high-byte pair, the configuration pair, one of the
// single bytes 8..11 and 16..19, the lock groups, or nothing (any other combination).
namespace {
enum class RowTarget : uint8_t { kNone, kPair45, kPair67, kSingle, kLock };

struct RowSelect {
  RowTarget target;
  uint8_t row;   // kSingle: the row
  uint8_t slot;  // kSingle: the latch byte
};

constexpr RowSelect row_select(unsigned row_sel, unsigned lock_sel) {
  const unsigned w = (lock_sel << 12) | row_sel;
  if (w != 0 && (w & ~0x3u) == 0) return {RowTarget::kPair45, 0, 0};
  if (w != 0 && (w & ~0xCu) == 0) return {RowTarget::kPair67, 0, 0};
  switch (w) {
    case 0x010: return {RowTarget::kSingle, 8, 0};
    case 0x020: return {RowTarget::kSingle, 9, 1};
    case 0x040: return {RowTarget::kSingle, 10, 2};
    case 0x080: return {RowTarget::kSingle, 11, 3};
    case 0x100: return {RowTarget::kSingle, 16, 0};
    case 0x200: return {RowTarget::kSingle, 17, 1};
    case 0x400: return {RowTarget::kSingle, 18, 2};
    case 0x800: return {RowTarget::kSingle, 19, 3};
    default: break;
  }
  if (row_sel == 0 && lock_sel != 0) return {RowTarget::kLock, 0, 0};
  return {RowTarget::kNone, 0, 0};
}
}  // namespace

// Start: the selected cells read 0 and the data waits in the latch; a byte whose latch was not loaded
// keeps its protect bit. A lock group that may not be written (its bit of lock_grp_write is 0) is
// protected and keeps its cell: clearing it would leave code 0, which decodes as fully locked.
void Vsim_top::_sequent__TOP__201(Syms*) {
  nvm_op_begin(nvm_busy_fuse);
  for (auto& b : nvm_row_latch) b = 0xFF;
  nvm_row_protect = 0xF;
  const RowSelect s = row_select(nvm_row_sel, nvm_lock_sel);
  const uint8_t d = static_cast<uint8_t>(nvm_prog_wdata & 0xFFu);
  const bool sel[4] = {nvm_row_sel4 != 0, nvm_row_sel5 != 0, nvm_row_sel6 != 0, nvm_row_sel7 != 0};
  switch (s.target) {
    case RowTarget::kPair45:
    case RowTarget::kPair67: {
      const unsigned first = s.target == RowTarget::kPair45 ? 0 : 2;
      for (unsigned k = first; k < first + 2; ++k)
        if (sel[k]) {
          nvm_rows[4 + k] = 0;
          nvm_row_latch[k] = d;
          nvm_row_protect = static_cast<uint8_t>(nvm_row_protect & ~(1u << k));
        }
      break;
    }
    case RowTarget::kSingle:
      if (s.row >= kConfig.nvm_row_bytes) break;
      nvm_rows[s.row] = 0;
      nvm_row_latch[s.slot] = d;
      nvm_row_protect = static_cast<uint8_t>(0xFu & ~(1u << s.slot));
      break;
    case RowTarget::kLock:
      nvm_row_protect = static_cast<uint8_t>((~lock_grp_write & 7u) | 8u);
      for (unsigned k = 0; k < kLockGroups; ++k)
        if (bit(nvm_lock_sel, k) && !bit(nvm_row_protect, k)) {
          nvm_rows[kLockRow + k] = 0;
          nvm_row_latch[k] = static_cast<uint8_t>((lock_code_new >> (4 * k)) & 0xFu);
        }
      break;
    case RowTarget::kNone:
      break;
  }
}

// End: the unprotected selected cells take their latch byte, and the latches the chip reads follow
// the cells.
void Vsim_top::_sequent__TOP__17(Syms*) {
  nvm_op_end(nvm_busy_fuse);
  const RowSelect s = row_select(nvm_row_sel, nvm_lock_sel);
  const bool sel[4] = {nvm_row_sel4 != 0, nvm_row_sel5 != 0, nvm_row_sel6 != 0, nvm_row_sel7 != 0};
  auto write = [&](unsigned row, unsigned slot) {
    if (!bit(nvm_row_protect, slot)) nvm_rows[row] = nvm_row_latch[slot];
  };
  switch (s.target) {
    case RowTarget::kPair45:
      if (sel[0]) write(4, 0);
      if (sel[1]) write(5, 1);
      if (sel[0]) fuse_high = static_cast<uint8_t>((~nvm_rows[4] & 0xDFu) | (fuse_high & 0x20u));
      if (sel[1]) fuse_high = static_cast<uint8_t>((~nvm_rows[5] & 0x20u) | (fuse_high & 0xDFu));
      break;
    case RowTarget::kPair67:
      if (sel[2]) write(6, 2);
      if (sel[3]) write(7, 3);
      if (sel[2]) nvm_cfg67 = static_cast<uint8_t>((~nvm_rows[6] & 0x7Fu) | (nvm_cfg67 & 0x80u));
      if (sel[3]) nvm_cfg67 = static_cast<uint8_t>((~nvm_rows[7] & 0x80u) | (nvm_cfg67 & 0x7Fu));
      break;
    case RowTarget::kSingle: {
      if (s.row >= kConfig.nvm_row_bytes) break;
      write(s.row, s.slot);
      const uint8_t v = static_cast<uint8_t>(~nvm_rows[s.row]);
      switch (s.row) {
        case 8: fuse_low = v; break;
        case 9: nvm_cfg9 = v; break;
        case 10: fuse_ext = v; break;
        case 11: nvm_cfg11 = v; break;
        default: break;  // rows 16..19 feed no latch here
      }
      break;
    }
    case RowTarget::kLock:
      for (unsigned k = 0; k < kLockGroups; ++k) {
        if (!bit(nvm_lock_sel, k) || bit(nvm_row_protect, k)) continue;
        write(kLockRow + k, k);
        const unsigned shift = 4 * k;
        lock_code = static_cast<uint16_t>((lock_code & ~(0xFu << shift)) | ((nvm_rows[kLockRow + k] & 0xFu) << shift));
      }
      break;
    case RowTarget::kNone:
      break;
  }
}

// ---- erase (strobe 2) ---------------------------------------------------------------------------

// Its flash part needs the page qualifier both set and clear in one evaluation and never runs; rows
// 16..19 belong to no group and stay.
void Vsim_top::nvm_erase_op(bool end_phase) {
  if (end_phase)
    nvm_op_end(nvm_busy_erase);
  else
    nvm_op_begin(nvm_busy_erase);
  if (!(nvm_tgt_eeprom && nvm_ee_avail)) return;
  const uint8_t v = end_phase ? (nvm_write_mode ? 0x00 : 0xFF) : 0x00;
  for (auto& b : nvm_row_latch) b = v;
  for (auto& b : eeprom_bytes) b = v;
  for (unsigned g = 0; g < kRowGroups; ++g)
    if (bit(nvm_row_group, g))
      for (unsigned k = 0; k < 4; ++k) nvm_rows[4 * g + k] = v;
}

void Vsim_top::_sequent__TOP__202(Syms*) { nvm_erase_op(false); }
void Vsim_top::_sequent__TOP__19(Syms*) { nvm_erase_op(true); }

// ---- chip erase (strobe 5) ----------------------------------------------------------------------

void Vsim_top::nvm_chip_erase_cells(bool end_phase) {
  const uint8_t vb = end_phase ? 0xFF : 0x00;
  const uint16_t vw = end_phase ? 0xFFFF : 0x0000;
  if (nvm_ee_avail)
    for (unsigned g = 0; g < kLockGroups; ++g)
      if (bit(nvm_row_group, g))
        for (unsigned k = 0; k < 4; ++k) nvm_rows[4 * g + k] = vb;
  for (unsigned k = 0; k < kLockGroups; ++k) nvm_rows[kLockRow + k] = vb;
  if (nvm_tgt_eeprom && nvm_ee_avail) {
    nvm_rows[kEepromRow] = vb;
    for (auto& b : nvm_row_latch) b = vb;
    for (auto& b : eeprom_bytes) b = vb;
    nvm_row_protect = 0;
  }
  if (devcfg_idx2 && nvm_fl_avail) {
    for (auto& w : flash_pagebuf2) w = vw;
    pagebuf2Written();
    if (nvm_pagebuf_sel)
      for (auto& w : flash_pagebuf) w = vw;
    for (auto& w : flash_words) w = vw;
  }
}

void Vsim_top::_sequent__TOP__203(Syms*) {
  nvm_op_begin(nvm_busy_chip_erase);
  nvm_chip_erase_cells(false);
}

// The end also writes the lock codes back: the codes the lock-group encoding gives at that moment.
void Vsim_top::_sequent__TOP__20(Syms*) {
  nvm_op_end(nvm_busy_chip_erase);
  nvm_chip_erase_cells(true);
  for (auto& b : nvm_row_latch) b = 0xFF;
  uint16_t code = 0;
  for (unsigned k = 0; k < kLockGroups; ++k) {
    const uint8_t nibble = static_cast<uint8_t>((lock_code_new >> (4 * k)) & 0xFu);
    nvm_row_latch[k] = nibble;
    nvm_rows[kLockRow + k] = nibble;
    code = static_cast<uint16_t>(code | (nibble << (4 * k)));
  }
  nvm_row_protect = 8;
  lock_code = code;
  if (devcfg_idx2 && nvm_fl_avail) erase_verify_start();
}

// ---- settle ------------------------------------------------------------------------------------

// The first half of the settle evaluation disarms every operation: the first pass after power-up runs
// all six start phases (the strobes' previous values power up 1), and an operation left armed by them
// would take the first real operation's end phase early.
void Vsim_top::nvm_op_disarm() {
  nvm_busy_eeprom = 0;
  nvm_busy_alt = 0;
  nvm_busy_fuse = 0;
  nvm_busy_page = 0;
  nvm_busy_erase = 0;
  nvm_busy_chip_erase = 0;
}

}  // namespace kelto_b
