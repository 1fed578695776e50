// I/O-clock registers of the external and pin-change interrupts: the enables and sense control,
// the synchronised edge flags that the core reads, the pin-change flags with their two-stage set
// path and the group masks; and the
// trigger of each external input by its sense field, which the wake-up logic reads in every pass
// (it must work while the I/O clock is stopped).
#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

inline uint8_t bit(unsigned v, unsigned k) { return static_cast<uint8_t>((v >> k) & 1u); }
template <typename T>
inline T low_bits(unsigned v, unsigned width) {
  return static_cast<T>(width >= 32 ? v : v & ((1u << width) - 1u));
}

// Sense field of an external input: low level, any edge, falling edge, rising edge.
constexpr unsigned kSenseLow = 0, kSenseAny = 1, kSenseFall = 2;

uint8_t ext_irq_trigger(unsigned sense, unsigned level, unsigned fall, unsigned rise) {
  switch (sense) {
    case kSenseLow: return static_cast<uint8_t>(~level & 1u);
    case kSenseAny: return static_cast<uint8_t>((fall | rise) & 1u);
    case kSenseFall: return static_cast<uint8_t>(fall & 1u);
    default: return static_cast<uint8_t>(rise & 1u);
  }
}

}  // namespace

// What the pin-change detection hands the groups' synchroniser: one bit per group.
uint8_t Vsim_top::ext_irq_pc_change() const {
  unsigned change =
      (pc_irq_change_b | pc_irq_change_c << 1 | pc_irq_change_d << 2 | port_e_pc_detect << 3) << kPcGroupOfPortB;
  if constexpr (kConfig.has_port_a) change |= pc_irq_change_a;
  return low_bits<uint8_t>(change, kConfig.pc_groups);
}

// The registers at rest: the next rising I/O clock would commit every one of them as it stands. No
// write strobe (every register write select needs it) and no reset; no external input's sense field
// selecting an edge (then no synchroniser samples), the synchronisers and edge flags clear; no pin
// change in the detection or in the groups' synchroniser and no acknowledge (the flags then stand);
// the request and the active masks as the flags, enables and masks make them. Reads only what
// ext_irq_regs reads, and the registers themselves.
bool Vsim_top::ext_irq_regs_quiet() const {
  const bool strobe = watch_io_k1 && VL_LIKELY(!m_extIrqRegsStrobeDropped);
  if (strobe || sys_reset) return false;
  if ((ext_irq_sense | ext_irq_sync0 | ext_irq_sync1 | ext_irq_sync2 | ext_irq_flags) != 0) return false;
  if ((ext_irq_pc_sync1 | ext_irq_pc_set | ext_irq_pc_sync1_q | irq_ack_dec | ext_irq_pc_change()) != 0) return false;
  return ext_irq_pc_req == (ext_irq_pc_flags & ext_irq_pc_enable) && ext_irq_pc_active_mask0 == ext_irq_pc_active_mask0_of() &&
         ext_irq_pc_active_mask3 == ext_irq_pc_active_mask3_of();
}

uint8_t Vsim_top::ext_irq_pc_active_mask0_of() const {
  return bit(ext_irq_pc_enable, 0) ? static_cast<uint8_t>(ext_irq_pc_mask0) : uint8_t{0};
}

uint8_t Vsim_top::ext_irq_pc_active_mask3_of() const {
  return bit(ext_irq_pc_enable, 3) ? static_cast<uint8_t>(ext_irq_pc_mask3 & 0xFu) : uint8_t{0};
}

// Triggers and requests of the external inputs (a third one where the build has it); the mask
// register gates the request.
void Vsim_top::ext_irq_triggers() {
  ext_irq_trig0 = ext_irq_trigger(ext_irq_sense & 3u, ext_irq0_pin, ext_irq0_fall_flag, ext_irq0_rise_flag);
  ext_irq_trig1 = ext_irq_trigger((ext_irq_sense >> 2) & 3u, ext_irq1_pin, ext_irq1_fall_flag, ext_irq1_rise_flag);
  ext_irq_trig2 = kConfig.ext_irq_inputs > 2
                      ? ext_irq_trigger((ext_irq_sense >> 4) & 3u, ext_irq2_pin, ext_irq2_fall_flag, ext_irq2_rise_flag)
                      : uint8_t{0};
  const unsigned trig = ext_irq_trig0 | ext_irq_trig1 << 1 | ext_irq_trig2 << 2;
  ext_irq_req = low_bits<decltype(ext_irq_req)>(trig & ext_irq_mask, kConfig.ext_irq_inputs);
}

// Rising I/O clock. Every register write strobe also fires in reset with write data 0. Left out on
// an edge that would commit every register as it stands (the rest test above, from the values
// before the edge); the checking mode runs it anyway and compares the store it leaves.
void Vsim_top::ext_irq_regs() {
  const bool quiet = ext_irq_regs_quiet();
  if (quiet && unitMemoSkips()) return;
  ext_irq_regs_step();
  if (VL_UNLIKELY(quiet)) unitMemoChecked();
}

void Vsim_top::ext_irq_regs_step() {
  const unsigned w = io_wr_data;
  const bool reset = sys_reset;

  // External inputs: an edge flag is sampled while the sense field selects an edge and no clear
  // (acknowledge or a write of 1 to the flag) is pending; the core sees it one edge later.
  const unsigned old_sense = ext_irq_sense;
  const unsigned new_sense = io_wsel_69 ? w : old_sense;
  const unsigned clear = irq_ack_ext | ext_irq_clear_wr;
  const uint8_t edge[3] = {ext_irq_trig0, ext_irq_trig1, ext_irq_trig2};
  uint8_t* const sync[3] = {&ext_irq_sync0, &ext_irq_sync1, &ext_irq_sync2};
  unsigned flags = 0;
  for (unsigned k = 0; k < kConfig.ext_irq_inputs; ++k) {
    const bool sampling = ((old_sense >> (2 * k)) & 3u) != 0 && !bit(clear, k) && !reset;
    const bool f = sampling && *sync[k];
    *sync[k] = static_cast<uint8_t>(sampling && edge[k]);
    if (f && ((new_sense >> (2 * k)) & 3u) != 0) flags |= 1u << k;
  }
  ext_irq_flags = low_bits<decltype(ext_irq_flags)>(flags, kConfig.ext_irq_inputs);
  if (io_wsel_3d) ext_irq_mask = low_bits<decltype(ext_irq_mask)>(w, kConfig.ext_irq_inputs);
  if (io_wsel_69) ext_irq_sense = low_bits<decltype(ext_irq_sense)>(w, 2 * kConfig.ext_irq_inputs);

  // Pin-change groups: a change seen by the detection sets the group's flag at the third edge.
  const uint8_t change = ext_irq_pc_change();
  const unsigned set = ext_irq_pc_set;
  ext_irq_pc_sync1_q = ext_irq_pc_sync1;
  ext_irq_pc_set = ext_irq_pc_sync1;
  ext_irq_pc_sync1 = change;
  unsigned pc_flags = ext_irq_pc_flags;
  if (reset) {
    pc_flags = 0;
  } else {
    const unsigned cleared = (io_wsel_3b ? w : 0u) | irq_ack_dec;
    pc_flags = (pc_flags | set) & ~cleared;
  }
  ext_irq_pc_flags = low_bits<decltype(ext_irq_pc_flags)>(pc_flags, kConfig.pc_groups);
  if (io_wsel_68) ext_irq_pc_enable = low_bits<decltype(ext_irq_pc_enable)>(w, kConfig.pc_groups);
  // A group requests its interrupt while its flag and its enable are set: from the edge that sets the
  // flag until the acknowledge (or a write of 1) clears it, so one change is taken once.
  ext_irq_pc_req = static_cast<decltype(ext_irq_pc_req)>(ext_irq_pc_flags & ext_irq_pc_enable);
  if (io_wsel_6b) ext_irq_pc_mask0 = low_bits<decltype(ext_irq_pc_mask0)>(w, kConfig.pc_mask_bits[0]);
  if (io_wsel_6c) ext_irq_pc_mask1 = low_bits<decltype(ext_irq_pc_mask1)>(w, kConfig.pc_mask_bits[1]);
  if (io_wsel_6d) ext_irq_pc_mask2 = low_bits<decltype(ext_irq_pc_mask2)>(w, kConfig.pc_mask_bits[2]);
  if constexpr (kConfig.pc_mask_bits[3] != 0) {
    if (io_wsel_73) ext_irq_pc_mask3 = low_bits<decltype(ext_irq_pc_mask3)>(w, kConfig.pc_mask_bits[3]);
  }
  if constexpr (kConfig.pc_mask_bits[4] != 0) {
    if (io_wsel_75) ext_irq_pc_mask4 = low_bits<decltype(ext_irq_pc_mask4)>(w, kConfig.pc_mask_bits[4]);
  }
  ext_irq_pc_active_mask0 = ext_irq_pc_active_mask0_of();
  ext_irq_pc_active_mask3 = ext_irq_pc_active_mask3_of();
}

}  // namespace kelto_b
