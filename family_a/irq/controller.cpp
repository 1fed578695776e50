// Interrupt controller: the registers at 0x0110-0x0113 and their read path, the vector selection
// (a pending level-1 vector, else the level-0 vector next above the round-robin pointer), the
// main-clock part (acceptance, entry latch, pointer update, executing levels, vector-placement
// copies), the non-maskable request, the next executing levels with the take terms, and the wake
// side (the wake-capable pending vector and the sleep controller's wake and interrupt-seen terms).
#include "family_a/model/Vsim_top.h"
#include "chip_common/wide_bits.h"

namespace kelto_a {

namespace {

// The block's slot of the I/O bus word and of the read responses, and the fields of a slot word.
constexpr unsigned kSlot = 19, kSlotBits = 31, kRespBits = 9;
constexpr unsigned kProt = 2, kSel = 8, kWe = 9, kDataLsb = 11, kAddrLsb = 19;
enum : unsigned { kCfg = 0, kStatus = 1, kPriorityPtr = 2, kLevel1Vector = 3 };
// 0x0110 bits.
constexpr unsigned kRoundRobinBit = 0, kCompactBit = 5, kInBootBit = 6;
constexpr unsigned kNmiActiveBit = 7;
constexpr uint8_t kVectorMask = 0x3F;
// Vectors of the maskable selection: 2 to 40, vector w at irq_pending bit w - 2.
constexpr unsigned kFirstVector = 2, kLastVector = 40;
constexpr unsigned kPendingBits = 39;
constexpr uint64_t kPendingMask = (uint64_t{1} << kPendingBits) - 1;
// Entry classes latched beside the vector.
constexpr uint8_t kClassNmi = 1, kClassLevel1 = 2, kClassLevel0 = 3;

constexpr unsigned kRst7 = 7;

inline unsigned bit(uint64_t v, unsigned b) { return static_cast<unsigned>((v >> b) & 1u); }

struct SlotWrite {
  bool write;
  unsigned addr;
  uint8_t data;
  bool prot;
};

SlotWrite slot_write(const uint32_t* periph_word) {
  const uint32_t slot = static_cast<uint32_t>(chip::get_field(periph_word, kSlot * kSlotBits, kSlotBits));
  return {bit(slot, kSel) && bit(slot, kWe), (slot >> kAddrLsb) & 3u,
          static_cast<uint8_t>(slot >> kDataLsb), bit(slot, kProt) != 0};
}

// Lowest set bit's position of a non-zero value.
inline unsigned lowest(uint64_t v) { return static_cast<unsigned>(__builtin_ctzll(v)); }

}  // namespace

// 0x0110 and 0x0113, on the rising interrupt-controller clock.
void Vsim_top::irq_ctrl_registers() {
  if (bit(rst_status, kRst7)) {
    irq_level1_vector = irq_round_robin = irq_compact_vec = irq_vec_in_boot = 0;
    return;
  }
  const SlotWrite w = slot_write(bus_periph_word);
  if (!w.write) return;
  if (w.addr == kLevel1Vector) irq_level1_vector = w.data & kVectorMask;
  if (w.addr == kCfg) {
    if (w.prot) {
      irq_vec_in_boot = static_cast<uint8_t>(bit(w.data, kInBootBit));
      irq_compact_vec = static_cast<uint8_t>(bit(w.data, kCompactBit));
    }
    irq_round_robin = static_cast<uint8_t>(bit(w.data, kRoundRobinBit));
  }
}

// Vector selection. A pending level-1 vector wins and clears the level-0 choice; vector 1 (the
// non-maskable one) never takes part. Level 0 takes the lowest pending vector above the pointer,
// else the lowest at or below it: the same result as a scan of vectors 40 down to 2 in which the
// last hit of each kind wins.
void Vsim_top::irq_select_vector() {
  const unsigned v = irq_level1_vector;
  const unsigned p = irq_level0_priority_ptr;
  const uint64_t pending = irq_pending & kPendingMask;
  irq_level1_pending = 0;
  irq_level0_above = irq_level0_below = irq_level0_above_found = 0;
  if (v >= kFirstVector && v <= kLastVector && bit(pending, v - kFirstVector)) {
    irq_level1_pending = static_cast<uint8_t>(v);
    irq_level0_selected = 0;
    return;
  }
  // Vectors above p sit at irq_pending bits p - 1 and up (every vector is above p = 0 or 1).
  const unsigned split = p > kFirstVector - 1 ? p - (kFirstVector - 1) : 0;
  const uint64_t at_or_below = split >= kPendingBits ? pending : pending & ((uint64_t{1} << split) - 1);
  const uint64_t above = pending & ~at_or_below;
  if (above != 0) {
    irq_level0_above = static_cast<uint8_t>(lowest(above) + kFirstVector);
    irq_level0_above_found = 1;
  }
  if (at_or_below != 0) irq_level0_below = static_cast<uint8_t>(lowest(at_or_below) + kFirstVector);
  irq_level0_selected = irq_level0_above_found ? irq_level0_above : irq_level0_below;
}

// The controller's main-clock registers, from the values before the edge.
void Vsim_top::irq_main_clock_regs() {
  if (bit(rst_status, kRst7)) {
    irq_level0_priority_ptr = irq_nmi_active = irq_level_active = 0;
    irq_nmi_accepted = irq_level_accepted = irq_ack_vector = irq_ack_class = 0;
    irq_base_boot_q = irq_base_app_q = irq_block_hold = 0;
    return;
  }
  const bool stall = cpu_stall & 1u;
  const bool entry = dbg_cpu_stall & 1u;
  const bool level_req1 = bit(irq_cpu_req, 1);

  // Acceptance.
  uint8_t nmi_accepted = irq_nmi_accepted, level_accepted = irq_level_accepted;
  if (!stall) {
    nmi_accepted = irq_nmi_req & 1u;
    level_accepted = (irq_take_l0 | irq_take_l1) ? irq_cpu_req & 3u : 0;
  }
  // Entry latch.
  uint8_t ack_vector, ack_class;
  if (irq_nmi_req & 1u) {
    ack_vector = irq_nmi_line & 1u;
    ack_class = kClassNmi;
  } else if (level_req1) {
    ack_vector = irq_level1_pending;
    ack_class = kClassLevel1;
  } else {
    ack_vector = irq_level0_selected;
    ack_class = kClassLevel0;
  }
  // Round-robin pointer: a written value, else the level-0 vector just entered.
  uint8_t ptr = irq_level0_priority_ptr;
  const SlotWrite w = slot_write(bus_periph_word);
  if (w.write && w.addr == kPriorityPtr)
    ptr = w.data & kVectorMask;
  else if (irq_level_accepted == 1 && !stall && entry && irq_round_robin && !irq_nmi_accepted)
    ptr = irq_ack_vector;
  // Executing levels.
  uint8_t nmi_active = irq_nmi_active, level_active = irq_level_active;
  if ((entry && !stall) || (cpu_irq_return & 1u)) {
    nmi_active = irq_nmi_active_next & 1u;
    level_active = irq_level_active_next & 3u;
  }
  // Vector placement.
  const uint8_t hold = (irq_wait_req | irq_vec_changed) & 1u ? irq_wait_req & 1u : irq_block_hold;

  irq_nmi_accepted = nmi_accepted;
  irq_level_accepted = level_accepted;
  irq_ack_vector = ack_vector & kVectorMask;
  irq_ack_class = ack_class;
  irq_level0_priority_ptr = ptr;
  irq_nmi_active = nmi_active;
  irq_level_active = level_active;
  irq_base_boot_q = irq_vec_boot_hit;
  irq_base_app_q = irq_vec_boot_none;
  irq_block_hold = hold;
}

// CPU read path of 0x0110-0x0113 (the block answers without wait).
void Vsim_top::irq_read_mux() {
  const uint32_t slot = static_cast<uint32_t>(chip::get_field(bus_periph_word, kSlot * kSlotBits, kSlotBits));
  unsigned d = 0;
  switch ((slot >> kAddrLsb) & 3u) {
    case kCfg:
      d = irq_round_robin << kRoundRobinBit | irq_compact_vec << kCompactBit | irq_vec_in_boot << kInBootBit;
      break;
    case kStatus: d = (irq_level_active & 3u) | irq_nmi_active << kNmiActiveBit; break;
    case kPriorityPtr: d = irq_level0_priority_ptr & kVectorMask; break;
    default: d = irq_level1_vector & kVectorMask; break;
  }
  chip::set_field(bus_periph_resp, kSlot * kRespBits, kRespBits, (d & 0xFFu) << 1);
}

// The non-maskable request: the CRC scan's request line while no entry is in progress and the
// non-maskable handler does not run.
void Vsim_top::irq_nmi_wire() {
  irq_nmi_req = static_cast<uint8_t>((irq_nmi_line & 1u) & ~dbg_cpu_stall & ~irq_nmi_active & 1u);
}

// Next executing levels, take terms, the wake-capable pending vector, the sleep controller's wake
// term and its interrupt-seen term.
void Vsim_top::irq_level_wires() {
  const bool ret = cpu_irq_return & 1u;
  const bool entry = dbg_cpu_stall & 1u;
  const bool nmi_acc = irq_nmi_accepted & 1u;
  const uint8_t level = irq_level_active & 3u;
  uint8_t level_next = level, nmi_next = irq_nmi_active & 1u;
  if (irq_nmi_active & 1u) {
    if (ret) nmi_next = 0;
  } else if (level & 2u) {
    if (ret)
      level_next = level & 1u;
    else if (entry && nmi_acc)
      nmi_next = 1;
  } else if (level & 1u) {
    if (ret)
      level_next = 0;
    else if (entry && nmi_acc)
      nmi_next = 1;
    else if (entry && bit(irq_level_accepted, 1))
      level_next |= 2u;
  } else if (entry) {
    if (nmi_acc)
      nmi_next = 1;
    else if (bit(irq_level_accepted, 1))
      level_next |= 2u;
    else if (bit(irq_level_accepted, 0))
      level_next |= 1u;
  }
  irq_level_active_next = level_next;
  irq_nmi_active_next = nmi_next;

  const unsigned req = irq_cpu_req & 3u;
  const bool g = (irq_take_en & 1u) && !(irq_hold_b & 1u);
  const bool hold_a = irq_hold_a & 1u;
  irq_take_l0 = g && bit(req, 0);
  irq_take_l1 = g && bit(req, 1);
  irq_take_any_a = g && hold_a && req != 0;
  irq_take_l0_free = g && !hold_a && bit(req, 0);
  irq_take_l1_free = g && !hold_a && bit(req, 1);

  // Wake-capable pending vector (bit m = vector m + 2): the wake vector moved down one, except the
  // positions the port wakes and the sources without a wake path take.
  constexpr uint64_t kFromWakeVec = 0x3C'E7BB'FFE7ull;  // bits 0-2, 5-17, 19-21, 23-26, 29-31, 34-37
  const uint64_t wv = irq_wake_vec;
  const unsigned extra = irq_wake_extra;
  uint64_t wake = (wv >> 1) & kFromWakeVec;
  wake |= uint64_t{bit(wv, 4)} << 3 | uint64_t{bit(extra, 0)} << 4 | uint64_t{bit(extra, 3)} << 18 |
          uint64_t{bit(extra, 2)} << 22 | uint64_t{bit(extra, 1)} << 32 | uint64_t{bit(extra, 4)} << 33 |
          uint64_t{bit(extra, 5)} << 27;
  // Bit 27 is port F's wake term alone (ports A to E have their own bits); bits 28 and 38 stay 0.
  irq_wake_pending = wake;
  irq_wake_vec_b4 = static_cast<uint8_t>(bit(wv, 4));

  const bool rst7 = bit(rst_status, kRst7);
  const bool deep = bit(sleepctrl_out_a, 1);
  const bool wake_req = deep ? ((crc_nmi_req & 1u) || ((irq_take_en & 1u) && !hold_a && !(irq_hold_b & 1u) && wake != 0))
                             : (sleepctrl_sleep_req & 1u);
  sleepctrl_wake = static_cast<uint8_t>(rst7 || (ocd_run_flag & 1u) || wake_req);
  sleepctrl_set_req = static_cast<uint8_t>((req != 0 && (irq_take_en & 1u) && !hold_a && !(irq_hold_b & 1u)) ||
                                           (irq_nmi_req & 1u));
}

// Interrupt-controller registers.
void Vsim_top::_sequent__TOP__77(Syms*) { irq_ctrl_registers(); }
// Interrupt-controller vector selection.
void Vsim_top::_multiclk__TOP__556(Syms*) { irq_select_vector(); }

}  // namespace kelto_a
