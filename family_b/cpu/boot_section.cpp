// Boot-section decode of the program memory: the reset vector from the boot fuses, the boot-page
// masks, whether the program counter and the instruction in execution lie in the boot section, and
// the interrupt vector address, moved to the start of the boot section when the program asks.
#include "family_b/model/Vsim_top.h"
#include "family_b/model/lookup_tables.h"

namespace kelto_b {

// The boot-section decode behind its inputs' mark: the device configuration's lookup, the staging
// registers and the vector step advance the core paths' mark (the lookup and the staging registers when
// they run, the vector step when it moves what the core reads) and the fuse latches' call (when its
// run moves the high fuse byte); the start of the flash check only the host writes. When it runs, the result
// stage and the sequencing, which read its outputs, run too.
void Vsim_top::boot_section_marked() {
  markedCall(
      m_marked.boot_section, kBootSectionMarks, [] { return NoInputs{}; }, [&] { boot_section_decode(); },
      [&] {
        advance(kMarkCoreDecode);
        return true;
      });
}

void Vsim_top::boot_section_decode() {
  const unsigned size_code = (fuse_high_latch >> 1) & 3;
  const unsigned boot_reset = (fuse_high_latch & 1) && !icrcgen_start;
  core__DOT__apc__DOT__np__DOT__nxpcreset =
      __Vtable33_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__np__DOT__nxpcreset
          [(half_bootsize << 3) | (size_code << 1) | boot_reset];
  const unsigned mi = (half_bootsize << 2) | size_code;
  const uint8_t bootmask = __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pc_bootmask[mi];
  const uint8_t maxmask = __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pcmaxmask[mi];
  io__DOT__iflshifrww__DOT__pc_bootmask = bootmask;
  io__DOT__iflshifrww__DOT__pcmaxmask = maxmask;

  // An address is in the boot section when its page bits above the section are all ones, the bits
  // the device does not have counting as ones. The page bits are the seven top bits of the word
  // address: 13..7, or 12..6 with kelto_b3's 13-bit addresses.
  constexpr unsigned kPageShift = kConfig.pc_bits - 7;
  const unsigned size = (flash_size_fill >> kPageShift) & 0x7F;
  auto page = [](unsigned addr) { return (addr >> kPageShift) & 0x7Fu; };
  const bool addr_boot = all_boot || ((bootmask | size | page(core_pc_load)) == 0x7F);
  const bool exec_boot = all_boot || ((bootmask | size | page(core_pc_exec)) == 0x7F);
  iflshifrww_addr_in_boot = addr_boot;
  iflshifrww_addr_in_app = !addr_boot;
  iflshifrww_exec_in_boot = exec_boot;
  iflshifrww_exec_in_app = !exec_boot;
  iflshifrww_addr_in_maxboot = all_boot || ((maxmask | size | page(core_pc_load)) == 0x7F);

  // Interrupt vector: the vector number's word address, with the boot-section start ORed in when
  // the vectors sit in the boot section.
  const uint16_t base = irq_vector_addr & ((1u << kConfig.pc_bits) - 1);
  const uint16_t boot_start = kConfig.boot_reset_vector[0][size_code];
  core_irq_vector_boot = boot_reset_sel ? static_cast<uint16_t>(base | boot_start) : base;
  if (half_bootsize && boot_reset_sel)
    core_irq_vector = static_cast<uint16_t>(core_irq_vector_boot | kConfig.boot_reset_vector[1][size_code]);
  else
    core_irq_vector = core_irq_vector_boot;
}

}  // namespace kelto_b
