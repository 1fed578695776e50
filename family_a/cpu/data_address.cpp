// CPU data address and register slot: the address of the CPU's data-bus access, the next stack
// pointer, the instruction word the fetch line or the program-word register holds, the program-
// section flags, and the CPU's own I/O registers (unlock, stack pointer, status register) with
// their write strobes, read responses and the stall of a write that needs one.
#include <cstddef>
#include <cstring>

#include "family_a/model/Vsim_top.h"
#include "family_a/cpu/wire_bits.h"
#include "family_a/cpu/decode_table.h"
#include "family_a/cpu/sio_slots.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

using namespace cpu::dec;
using namespace cpu::wires;

namespace {

// Low address nibble of the CPU register slot: 0x0034 unlock, 0x003D/0x003E stack pointer,
// 0x003F status register.
constexpr unsigned kSlotUnlock = 4, kSlotSpLo = 13, kSlotSpHi = 14, kSlotSreg = 15;
constexpr unsigned kCpuSlot = 7;
// Where the single-cycle path's slot words lie in the store, for the test seam that reads them past
// the step sets.
constexpr size_t kSioSlotWords = 8;
static_assert(sizeof(SignalStore::cpu_sio_slots) == kSioSlotWords * sizeof(uint32_t), "the slot words as the seam copies them");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kSioSlotsAt = offsetof(SignalStore, cpu_sio_slots);
#pragma GCC diagnostic pop
// Data address of the unlock register: an I/O-bus write there does not close the window it opens.
constexpr uint32_t kUnlockAddr = 0x0034;

// Section boundary as a word address: 0x8000 when unset, else the 256-byte count times 128.
constexpr uint32_t section_limit(uint8_t end) { return end == 0 ? 0x8000u : end * 128u; }

struct SlotAccess {
  uint32_t word;
  bool selected() const { return word >> 8 & 1u; }
  bool writes() const { return selected() && (word >> 9 & 1u); }
  unsigned addr() const { return word >> 19 & 0xFu; }
  uint8_t data() const { return static_cast<uint8_t>(word >> 11); }
  unsigned master() const { return word & 3u; }
};

}  // namespace

// Data address, next stack pointer, fetch-line word and section flags.
void Vsim_top::cpu_data_address_wires() {
  const uint32_t* D = cpu_decode_state;
  const bool e0 = cpu_exec_phase == 0, e1 = cpu_exec_phase == 1;
  constexpr uint16_t kBase = kConfig.sram_region_base, kMask = kConfig.sram_region_offset_mask;
  uint16_t base;
  if (cpu_push_step != 0 || (dbit(D, kPush) && e0))
    base = cpu_sp;
  else if (cpu_pop_rd || (dbit(D, kPop) && e0))
    base = static_cast<uint16_t>(kBase | (((cpu_sp + 1u) | sys_cfg_ram_start) & kMask));
  else if (((dbit(D, kLoad) | dbit(D, kStore)) && e0 && !dbit(D, kDisplacement) && !dbit(D, kPreDec)) ||
           (dbit(D, kUnused40) && e1))
    base = cpu_ptr_base;
  else if ((dbit(D, kStoreDirect) | dbit(D, kLoadDirect)) && e1)
    base = cpu_instr2;
  else
    base = cpu_ptr_next;
  const bool prog = dbit(D, kUnused39) | dbit(D, kUnused40) | dbit(D, kProgLoad) |
                    dbit(D, kProgLoadInc) | dbit(D, kProgLoadR0);
  const uint16_t addr = static_cast<uint16_t>(prog ? base + 0x4000u : base);
  bus_data_word = static_cast<uint64_t>((bus_data_word & ~(uint64_t{0xFFFF} << 18)) | uint64_t{addr} << 18);

  uint16_t sp = cpu_ptr_next;
  if (cpu_sp_hi_wr || cpu_sp_lo_wr || (ocd_run_state & 7u) == kRunStateHalted) {
    sp = cpu_sp;
    if (cpu_sp_lo_wr) sp = static_cast<uint16_t>((sp & 0xFF00u) | cpu_reg_wr_data);
    if (cpu_sp_hi_wr) sp = static_cast<uint16_t>((sp & 0x00FFu) | cpu_reg_wr_data << 8);
  }
  if (ocd_cpu_write >> 30 & 1u) sp = static_cast<uint16_t>((sp & 0xFF00u) | (ocd_cpu_write >> 12 & 0xFFu));
  if (ocd_cpu_write >> 31 & 1u) sp = static_cast<uint16_t>((sp & 0x00FFu) | (ocd_cpu_write >> 20 & 0xFFu) << 8);
  cpu_sp_next = static_cast<uint16_t>(sys_cfg_ram_start | (sp & (kBase | kMask)) | kBase);

  cpu_line_gate_en = dbg_lock_ff2 && !isynt_req_type0_ok;
  cpu_instr_hold = (cpu_line_gate_en && cpu_table16_use && !cpu_fetch_aux2_q)
                       ? cpu_table16[cpu_pc & 15u]
                       : cpu_pword;
  cpu_sect_a = !isynt_req_type0_ok && cpu_pc >= section_limit(sys_cfg_sect_end8);
  cpu_sect_b = cpu_sect_a && cpu_pc >= section_limit(sys_cfg_sect_end7);
}

// Writes of the CPU register slot, its read responses on both paths, and the stall of a stack-
// pointer or interrupt-enable write. The single-cycle path's word for this slot is formed here from
// the access word, as the path forms it (the path reads the response formed here): its write data
// matters only where the slot is selected, and a bit set or clear there applies its mask to this
// slot's own read value.
void Vsim_top::cpu_register_slot_wires() {
  auto read = [this](unsigned a) -> uint8_t {
    switch (a) {
      case kSlotSpLo: return static_cast<uint8_t>(cpu_sp);
      case kSlotSpHi: return static_cast<uint8_t>(cpu_sp >> 8);
      case kSlotSreg: return cpu_sreg;
      case kSlotUnlock: return cpu_unlock_state;
      default: return 0;
    }
  };
  const SlotAccess b{static_cast<uint32_t>(chip::get_field(bus_periph_word, 31 * kCpuSlot, 31))};
  const uint32_t word = cpu_sio_word;
  const bool taken = cpu::sio::takes(word, bus_io_write, bus_io_slot_sel, kCpuSlot);
  const uint8_t own = read(SlotAccess{word}.addr());
  SlotAccess s{cpu::sio::slot_word(word, cpu::sio::write_data(word, own, cpu_instr_done_wire), taken)};
  if (VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kRegisterSlotFromPathWords)) {
    uint32_t slots[kSioSlotWords];
    std::memcpy(slots, storeBytes() + kSioSlotsAt, sizeof slots);
    s = SlotAccess{static_cast<uint32_t>(chip::get_field(slots, 31 * kCpuSlot, 31))};
  }
  cpu_reg_wr_data = s.selected() ? s.data() : b.data();
  cpu_sp_lo_wr = (s.addr() == kSlotSpLo && s.writes()) || (b.addr() == kSlotSpLo && b.writes());
  cpu_sp_hi_wr = (s.addr() == kSlotSpHi && s.writes()) || (b.addr() == kSlotSpHi && b.writes());
  cpu_sreg_wr = (s.addr() == kSlotSreg && s.writes()) || (b.addr() == kSlotSreg && b.writes());
  cpu_unlock_wr = (s.addr() == kSlotUnlock && s.writes()) ||
                  (b.addr() == kSlotUnlock && b.writes() && b.master() == 0);
  cpu_spl_open_a = s.addr() == kSlotSpLo && s.writes();
  cpu_spl_open_b = b.addr() == kSlotSpLo && b.writes() && b.master() == 0;
  cpu_ie_change = (cpu_reg_wr_data ^ cpu_sreg) >> 7 & 1u;
  const bool st = (cpu_sp_lo_wr || cpu_sp_hi_wr || (cpu_ie_change && cpu_sreg_wr)) && !cpu_reg_wr_ack;
  cpu_reg_resp = static_cast<uint16_t>(read(b.addr()) << 1 | (st && b.selected()));
  const uint8_t s_read = s.addr() == SlotAccess{word}.addr() ? own : read(s.addr());  // (other under the seam)
  cpu_sio_resp_cpu = static_cast<uint16_t>(s_read << 1 | (st && s.selected()));
  cpu_win_keep = (bus_io_write >> 19 & 0xFFFu) == kUnlockAddr;
}

// The CPU's access of the NVM slave and its write of the I/O slave, from the crossbar's slave words:
// formed right after the crossbar, so that a pass that moves the words leaves them settled.
void Vsim_top::cpu_slave_access_wires() {
  cpu_nvm_acc = (dbusif_slave3_word & 3u) == 0 && (dbusif_slave3_word >> 8 & 7u) != 0;
  cpu_io_wr = (dbusif_slave2_word & 3u) == 0 && (dbusif_slave2_word >> 8 & 3u) != 0;
}

}  // namespace kelto_a
