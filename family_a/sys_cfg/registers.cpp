// System configuration block (I/O 0x0F00-0x0F7F): configuration registers with their load and
// restricted-write rules, the memory geometry they decode to, the CPU-to-debugger message byte,
// and the block's bus read multiplexer.
#include "family_a/model/Vsim_top.h"
#include "chip_common/wide_bits.h"

namespace kelto_a {

namespace {

// Models one peripheral's bus registers, taking requests from slot 40 of the shared bus word and
// answering in the same slot of the response word. On an edge, sys_cfg_registers copies the
// current registers into a SysCfgRegs, applies reset or a write to that copy, commits it and then
// rederives the memory geometry. Working on a copy lets each rule compare with values from before
// the edge. Reads take a separate path: sys_cfg_read_mux only packs stored values and changes no
// register.
constexpr unsigned kSlot = 40, kSlotBits = 31, kRespBits = 9;
// Bit positions inside the 31-bit slot: select 8, write 9, data 18:11, address 25:19.
constexpr unsigned kSel = 8, kWe = 9, kDataLsb = 11, kAddrLsb = 19;
// Qualifier bits of the slot: 2 admits writes of 0x02, 6 those of 0x0C and 0x0D, and 7 marks a
// configuration-load access.
constexpr unsigned kQ2 = 2, kQ6 = 6, kQ7 = 7;
// The byte that 0x0F15 compares a configuration-load write with.
constexpr uint8_t kCodeMatchValue = 0x55;

// Offsets within the block, seven bits wide. The section ends, the two size registers and the
// message byte have no case in the read multiplexer and read as 0.
enum : uint8_t {
  kReg0 = 0x00, kRevision = 0x01, kExtBreak = 0x02, kReg3 = 0x03, kReg5 = 0x05,
  kSectEnd7 = 0x07, kSectEnd8 = 0x08, kRegC = 0x0C, kRegD = 0x0D, kSizeB = 0x10, kSizeA = 0x11,
  kReg12 = 0x12, kReg13 = 0x13, kReg14 = 0x14, kCode = 0x15, kMsg = 0x18, kMsgStatus = 0x19
};

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }
// A restricted write may only lower a field; a configuration-load write sets it.
uint8_t lower_only(uint8_t cur, uint8_t next) { return next < cur ? next : cur; }

// The registers the block writes, as one value: read before the edge, computed, then committed.
struct SysCfgRegs {
  // The field order matters: kSysCfgReset and sys_cfg_regs_now fill this struct by position, and
  // every field is a uint8_t, so a reordering compiles silently and mixes up registers. The four
  // rows of reset values match these four lines.
  uint8_t reg0_b5, reg0_b6, reg0_b7, ext_break, reg3, reg5_b0, reg5_b3, reg5_b76;
  uint8_t sect_end7, sect_end8, c_b0, c_b1, c_b32, c_b4, timer_cfg, d_b0, d_b1;
  uint8_t flash_b, ee_b, ram, flash_a, ee_a, reg12_b2, vref_sel_en, reg13_b3, reg13_b5, reg13_b6;
  uint8_t reg13_b7, reg14_b0_n, lock_ff2, reg14_b2, vec_one_word, pin_cfg, code_match, msg, msg_full;
};

// The values the configuration reset loads: the largest geometry, every configuration bit at its
// permissive value.
constexpr SysCfgRegs kSysCfgReset = {
    0, 0, 0, 0, 8, 0, 0, 3,
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    3, 3, 3, 3, 3, 1, 1, 1, 1, 1,
    1, 0, 1, 1, 0, 3, 0, 0, 0};

// A new field needs a place here, in the reset values and in sys_cfg_commit. Left out at the end
// of this list it would silently become 0 on each edge.
SysCfgRegs sys_cfg_regs_now(const Vsim_top& m) {
  return {m.sys_cfg_reg0_b5, m.sys_cfg_reg0_b6, m.sys_cfg_reg0_b7, m.ocd_ext_break, m.sys_cfg_reg3,
          m.sys_cfg_reg5_b0, m.sys_cfg_reg5_b3, m.sys_cfg_reg5_b76,
          m.sys_cfg_sect_end7, m.sys_cfg_sect_end8, m.sys_cfg_reg_c_b0, m.sys_cfg_reg_c_b1,
          m.sys_cfg_reg_c_b32, m.sys_cfg_reg_c_b4, m.sys_cfg_timer_cfg_bit, m.sys_cfg_reg_d_b0,
          m.sys_cfg_reg_d_b1,
          m.sys_cfg_flash_size_b, m.sys_cfg_ee_size_b, m.sys_cfg_ram_size, m.sys_cfg_flash_size_a,
          m.sys_cfg_ee_size_a, m.sys_cfg_reg12_b2, m.sys_cfg_vref_sel_en, m.sys_cfg_reg13_b3,
          m.sys_cfg_reg13_b5, m.sys_cfg_reg13_b6,
          m.sys_cfg_reg13_b7, m.sys_cfg_reg14_b0_n, m.dbg_lock_ff2, m.sys_cfg_reg14_b2,
          m.sys_cfg_vec_one_word, m.sys_cfg_pin_cfg, m.sys_cfg_code_match, m.ocd_msg, m.ocd_msg_full};
}

// Multi-bit fields are masked to their width on the way back. Registers kept out of SysCfgRegs,
// such as bits 4:0 of 0x0F00, are not touched.
void sys_cfg_commit(Vsim_top& m, const SysCfgRegs& r) {
  m.sys_cfg_reg0_b5 = r.reg0_b5, m.sys_cfg_reg0_b6 = r.reg0_b6, m.sys_cfg_reg0_b7 = r.reg0_b7;
  m.ocd_ext_break = r.ext_break, m.sys_cfg_reg3 = r.reg3 & 0xFu;
  m.sys_cfg_reg5_b0 = r.reg5_b0, m.sys_cfg_reg5_b76 = r.reg5_b76 & 3u;
  // This bit and pin_cfg are stored through ports_source_store; a plain assignment would bypass
  // that call.
  m.ports_source_store(m.sys_cfg_reg5_b3, r.reg5_b3);
  m.sys_cfg_sect_end7 = r.sect_end7, m.sys_cfg_sect_end8 = r.sect_end8;
  m.sys_cfg_reg_c_b0 = r.c_b0, m.sys_cfg_reg_c_b1 = r.c_b1, m.sys_cfg_reg_c_b32 = r.c_b32 & 3u;
  m.sys_cfg_reg_c_b4 = r.c_b4, m.sys_cfg_timer_cfg_bit = r.timer_cfg;
  m.sys_cfg_reg_d_b0 = r.d_b0, m.sys_cfg_reg_d_b1 = r.d_b1;
  m.sys_cfg_flash_size_b = r.flash_b & 3u, m.sys_cfg_ee_size_b = r.ee_b & 3u, m.sys_cfg_ram_size = r.ram & 3u;
  m.sys_cfg_flash_size_a = r.flash_a & 3u, m.sys_cfg_ee_size_a = r.ee_a & 3u;
  m.sys_cfg_reg12_b2 = r.reg12_b2, m.sys_cfg_vref_sel_en = r.vref_sel_en, m.sys_cfg_reg13_b3 = r.reg13_b3;
  m.sys_cfg_reg13_b5 = r.reg13_b5, m.sys_cfg_reg13_b6 = r.reg13_b6, m.sys_cfg_reg13_b7 = r.reg13_b7;
  m.sys_cfg_reg14_b0_n = r.reg14_b0_n, m.dbg_lock_ff2 = r.lock_ff2, m.sys_cfg_reg14_b2 = r.reg14_b2;
  m.sys_cfg_vec_one_word = r.vec_one_word;
  m.ports_source_store(m.sys_cfg_pin_cfg, r.pin_cfg & 3u);
  m.sys_cfg_code_match = r.code_match, m.ocd_msg = r.msg, m.ocd_msg_full = r.msg_full;
}

}  // namespace

// Memory geometry decoded from the size fields; the settle evaluation calls it too.
void Vsim_top::sys_cfg_derive() {
  // Masking both fields keeps the indexes within 0 to 3.
  const FlashSizeDecode& fl =
      kConfig.flash_size_decode[sys_cfg_flash_size_a & 3u][sys_cfg_flash_size_b & 3u];
  sys_cfg_flash_word_last = fl.flash_word_last;
  // The same value again in the width the build selects; flash_addr_mask below is formed from this
  // copy.
  sys_cfg_flash_word_last2 = static_cast<decltype(sys_cfg_flash_word_last2)>(fl.flash_word_last);
  sys_cfg_flash_bytes = static_cast<uint16_t>(fl.flash_bytes);
  sys_cfg_size_code = static_cast<decltype(sys_cfg_size_code)>(fl.size_code);
  sys_cfg_size_small = static_cast<decltype(sys_cfg_size_small)>(fl.size_small);
  sys_cfg_size_sel_mid = fl.size_sel_mid;
  sys_cfg_size_sel_small = fl.size_sel_small;
  const uint8_t d = sys_cfg_ee_size_a & 3u, e = sys_cfg_ee_size_b & 3u;
  sys_cfg_ee_page_mask = static_cast<decltype(sys_cfg_ee_page_mask)>(kConfig.size_mask1_decode[d]);
  // The mask grows past 0x3F only when both fields allow it: a=3, b=3 gives 0xFF; a=3, b=2 and
  // a=2, b=3 give 0x7F; a=1, b=3 stays at 0x3F.
  sys_cfg_ee_mask = d < 2 ? 0x3F : d == 2 ? (e == 3 ? 0x7F : 0x3F)
                                          : (e == 3 ? 0xFF : e == 2 ? 0x7F : 0x3F);
  // Moves the bits under hi_mask up by shift and keeps those under lo_mask in place. With hi_mask
  // 0xC0, shift 2 and lo_mask 0x3F, 0xFF becomes 0x300 | 0x3F = 0x33F.
  auto apply = [](const PageMapRule& r, uint16_t v) {
    return static_cast<uint16_t>(((v & r.hi_mask) << r.shift) | (v & r.lo_mask));
  };
  // Needs the page mask and byte mask set just above: three bits of the page mask choose the rule,
  // which is then applied to the byte mask.
  sys_cfg_ee_addr_mask =
      apply(kConfig.page_map_a[(sys_cfg_ee_page_mask >> kConfig.page_map_k_shift) & 7u], sys_cfg_ee_mask);
  sys_cfg_flash_addr_mask = apply(
      kConfig.page_map_b[(sys_cfg_size_small >> kConfig.page_map_m_shift) & 7u], sys_cfg_flash_word_last2);
  const SramStartDecode& ram = kConfig.sram_start_decode[sys_cfg_ram_size & 3u];
  sys_cfg_ram_start = ram.start;
  sys_cfg_ram_start_off = static_cast<decltype(sys_cfg_ram_start_off)>(ram.offset);
  // Bits 4, 2 and 0 are fixed at 1. With all five stored bits at 1 the result is 0xFF; with all
  // five cleared it is 0x15.
  sys_cfg_reg13_allow = static_cast<uint8_t>(sys_cfg_reg13_b7 << 7 | sys_cfg_reg13_b6 << 6 |
                                             sys_cfg_reg13_b5 << 5 | 1u << 4 | sys_cfg_reg13_b3 << 3 |
                                             1u << 2 | sys_cfg_vref_sel_en << 1 | 1u);
}

// One edge of the block: every next value from the values before the edge, then the commit.
void Vsim_top::sys_cfg_registers() {
  // Starting from the current values makes hold the default: whatever no branch assigns is
  // committed unchanged.
  SysCfgRegs r = sys_cfg_regs_now(*this);
  const bool rst_req_a = bit(rst_status, 11), rst7 = bit(rst_status, 7);
  // The configuration reset takes priority over the reset on bit 7, and either one shuts out a bus
  // write on the same edge.
  if (rst_req_a) {
    r = kSysCfgReset;
  } else if (rst7) {
    // This reset clears only these three bits and the message; geometry and the other
    // configuration registers survive it.
    r.reg0_b5 = r.reg0_b6 = r.reg0_b7 = 0;
    r.msg = 0;
    r.msg_full = 0;
  } else {
    const uint32_t slot = static_cast<uint32_t>(chip::get_field(bus_periph_word, kSlot * kSlotBits, kSlotBits));
    const bool wr = bit(slot, kSel) && bit(slot, kWe);
    // A slot of 0xA01380 is a selected write with bit 7 set, address 0x14 and data 0x02.
    const uint8_t a = (slot >> kAddrLsb) & 0x7Fu, dd = (slot >> kDataLsb) & 0xFFu;
    const bool q2 = bit(slot, kQ2), q6 = bit(slot, kQ6), q7 = bit(slot, kQ7);
    const bool act = isynt_req_type2_ok != 0;  // the debug port's key-5 acceptance
    // The two are mutually exclusive through bit 7. A write with neither leaves the load-ruled
    // registers as they are.
    const bool load = wr && q7, restricted = wr && !q7 && act;
    auto field = [dd](unsigned lsb, unsigned width) {
      return static_cast<uint8_t>((dd >> lsb) & ((1u << width) - 1));
    };
    // A restricted write of a bit that only clears: the bit takes the data only while it is 1.
    auto clear_only = [&](uint8_t cur, unsigned b) { return cur ? bit(dd, b) : cur; };
    // An address is at most 0x7F, so 0xFF matches no case and the message and section-end steps
    // after the switch still run without a write.
    switch (wr ? a : 0xFF) {
      case kReg0:
        if (load) r.reg0_b5 = bit(dd, 5), r.reg0_b6 = bit(dd, 6), r.reg0_b7 = bit(dd, 7);
        break;
      case kExtBreak:
        if (q2) r.ext_break = bit(dd, 0);
        break;
      case kReg3:
        // A restricted write may raise this field as well as lower it, unlike the size fields.
        if (load || restricted) r.reg3 = field(0, 4);
        break;
      case kReg5:
        if (load) r.reg5_b0 = bit(dd, 0), r.reg5_b3 = bit(dd, 3), r.reg5_b76 = field(6, 2);
        break;
      case kSectEnd7:
      case kSectEnd8:
        if (load) {
          uint8_t v = dd;
          // In the six-bit form, data bit 6 forces 0 and bit 7 is dropped: 0x45 stores 0, 0x85
          // stores 0x05.
          if (kConfig.sect_end_write_six_bits) v = bit(dd, 6) ? 0 : static_cast<uint8_t>(dd & 0x3Fu);
          (a == kSectEnd7 ? r.sect_end7 : r.sect_end8) = v;
        }
        break;
      case kRegC:
        if (q6) {
          r.c_b0 = bit(dd, 0), r.c_b1 = bit(dd, 1), r.c_b32 = field(2, 2), r.c_b4 = bit(dd, 4);
          r.timer_cfg = bit(dd, 7);
        }
        break;
      case kRegD:
        if (q6) r.d_b0 = bit(dd, 0), r.d_b1 = bit(dd, 1);
        break;
      case kSizeB:
        if (load) r.flash_b = field(0, 2), r.ee_b = field(2, 2), r.ram = field(4, 2);
        // Each field is judged by itself. With flash_b=2, ee_b=3 and ram=1, data 0x1B offers 3, 2
        // and 1, so only ee_b changes, to 2.
        if (restricted) {
          r.flash_b = lower_only(r.flash_b, field(0, 2));
          r.ee_b = lower_only(r.ee_b, field(2, 2));
          r.ram = lower_only(r.ram, field(4, 2));
        }
        break;
      case kSizeA:
        if (load) r.flash_a = field(0, 2), r.ee_a = field(2, 2);
        if (restricted) {
          r.flash_a = lower_only(r.flash_a, field(0, 2));
          r.ee_a = lower_only(r.ee_a, field(2, 2));
        }
        break;
      case kReg12:
        if (load) r.reg12_b2 = bit(dd, 2);
        if (restricted) r.reg12_b2 = clear_only(r.reg12_b2, 2);
        break;
      case kReg13:
        if (load) {
          r.vref_sel_en = bit(dd, 1), r.reg13_b3 = bit(dd, 3);
          r.reg13_b5 = bit(dd, 5), r.reg13_b6 = bit(dd, 6), r.reg13_b7 = bit(dd, 7);
        }
        if (restricted) {
          r.vref_sel_en = clear_only(r.vref_sel_en, 1), r.reg13_b3 = clear_only(r.reg13_b3, 3);
          r.reg13_b5 = clear_only(r.reg13_b5, 5), r.reg13_b6 = clear_only(r.reg13_b6, 6);
          r.reg13_b7 = clear_only(r.reg13_b7, 7);
        }
        break;
      case kReg14:
        if (load) {
          r.reg14_b0_n = bit(dd, 0) ^ 1u, r.reg14_b2 = bit(dd, 2), r.vec_one_word = bit(dd, 3);
          r.pin_cfg = field(4, 2);
        }
        // The only bit of this register that a restricted write reaches, and it can go either way.
        if (load || restricted) r.lock_ff2 = bit(dd, 1);
        break;
      case kCode:
        // A later load write of a different value clears the match again.
        if (load) r.code_match = dd == kCodeMatchValue;
        break;
      case kMsg:
        // Needs no qualifier, but a byte written while the previous one is pending, or while
        // ocd_msg_status0 is high, is dropped.
        if (!ocd_msg_status0 && !ocd_msg_full) r.msg = dd, r.msg_full = 1;
        break;
      default:
        break;
    }
    // Only the full flag drops; the byte stays in msg.
    if (ocd_msg_status0) r.msg_full = 0;
    // While the boot sequence runs, a section end beyond the program memory is cleared; the test
    // reads the values before the edge and wins over a write of the same edge.
    if (isynt_req_type0_ok) {
      // A value equal to a limit is kept. The size selects are those derived on an earlier edge,
      // since sys_cfg_derive has not yet run for this one.
      auto too_far = [this](uint8_t v) {
        return (v > kConfig.sect_end_limit_mid && sys_cfg_size_sel_mid) ||
               (v > kConfig.sect_end_limit_small && sys_cfg_size_sel_small) ||
               v > kConfig.sect_end_limit_any;
      };
      if (too_far(sys_cfg_sect_end7)) r.sect_end7 = 0;
      if (too_far(sys_cfg_sect_end8)) r.sect_end8 = 0;
    }
  }
  // Runs in the reset branches too. The derivation must come second because it reads the committed
  // members, not r.
  sys_cfg_commit(*this, r);
  sys_cfg_derive();
}

// The block's bus read multiplexer: the register the slot's address names, to any access or only
// to a configuration-load access, whatever the select and strobes.
void Vsim_top::sys_cfg_read_mux() {
  const uint32_t slot = static_cast<uint32_t>(chip::get_field(bus_periph_word, kSlot * kSlotBits, kSlotBits));
  const uint8_t off = (slot >> kAddrLsb) & 0x7Fu;
  const bool q7 = bit(slot, kQ7);
  // Offsets without a case answer 0, as do load-only registers when bit 7 is low.
  unsigned d = 0;
  switch (off) {
    case kReg0:
      d = q7 ? (sys_cfg_reg0_b0 | sys_cfg_reg0_b1 << 1 | sys_cfg_reg0_b2 << 2 | sys_cfg_reg0_b3 << 3 |
                sys_cfg_reg0_b4 << 4)
             : 0;
      break;
    case kRevision: d = sys_cfg_revision; break;
    case kExtBreak: d = ocd_ext_break & 1u; break;
    case kReg3: d = q7 ? sys_cfg_reg3 & 0xFu : 0; break;
    case kReg5: d = q7 ? (sys_cfg_reg5_b0 | sys_cfg_reg5_b3 << 3 | (sys_cfg_reg5_b76 & 3u) << 6) : 0; break;
    case kRegC:
      // With b32=2 and the timer bit at 1, the rest 0, this reads 0x88.
      d = sys_cfg_reg_c_b0 | sys_cfg_reg_c_b1 << 1 | (sys_cfg_reg_c_b32 & 3u) << 2 |
          sys_cfg_reg_c_b4 << 4 | sys_cfg_timer_cfg_bit << 7;
      break;
    case kRegD: d = sys_cfg_reg_d_b0 | sys_cfg_reg_d_b1 << 1; break;
    case kReg12: d = q7 ? sys_cfg_reg12_b2 << 2 : 0; break;
    case kReg13:
      // Bits 4, 2 and 0 read 0 here, although sys_cfg_reg13_allow holds them at 1.
      d = q7 ? (sys_cfg_vref_sel_en << 1 | sys_cfg_reg13_b3 << 3 | sys_cfg_reg13_b5 << 5 |
                sys_cfg_reg13_b6 << 6 | sys_cfg_reg13_b7 << 7)
             : 0;
      break;
    case kReg14:
      // Bit 2 also reads 1 while isynt_req_type2_ok is set, whatever the stored bit.
      d = q7 ? (sys_cfg_reg14_b0_n | dbg_lock_ff2 << 1 | (isynt_req_type2_ok | sys_cfg_reg14_b2) << 2 |
                sys_cfg_vec_one_word << 3 | (sys_cfg_pin_cfg & 3u) << 4)
             : 0;
      break;
    case kCode: d = q7 ? sys_cfg_code_match & 1u : 0; break;
    case kMsgStatus: d = (ocd_msg_status0 | ocd_msg_full) & 1u; break;
    default: break;
  }
  // Data occupies bits 8:1 of the nine-bit response and bit 0 is 0, so 0x88 goes out as 0x110.
  sys_cfg_bus_resp = static_cast<uint16_t>((d & 0xFFu) << 1);
  chip::set_field(bus_periph_resp, kSlot * kRespBits, kRespBits, sys_cfg_bus_resp);
}

// The block's two processes run on the same edges; the register block computes every next value
// from the values before the edge itself, so the copy stage has nothing left to hold.
void Vsim_top::_sequent__TOP__80(Syms*) {}
void Vsim_top::_sequent__TOP__533(Syms*) { sys_cfg_registers(); }

// This bit is not part of SysCfgRegs, so sys_cfg_commit cannot overwrite it; it clears on the same
// rst_status bit 7 as bits 7:5.
void Vsim_top::sys_cfg_reg0_b4_flop() {
  if ((rst_status >> 7) & 1u) sys_cfg_reg0_b4 = 0;
}

}  // namespace kelto_a
