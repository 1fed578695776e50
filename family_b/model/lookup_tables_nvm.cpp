// NVM controller truth tables: lock-bit cells, erase check values, EEPROM write sequencer,
// boot-lock decode, fuse decode, brown-out enable and CRC generator (groups 1 to 10).
#include "family_b/model/lookup_tables.h"
#include "family_b/model/lookup_tables_fill.h"
#include "family_b/nvm/erase_verify.h"

namespace kelto_b {
namespace {

using lut_fill::bit;
using lut_fill::field;
using lut_fill::fill;

// ----- Lock-bit group cell (groups 1 to 4) ------------------------------------------------------
// A lock group's 2-bit value (1 = unprogrammed) is stored as a 4-bit code: 11 -> 0xC, 10 -> 0xA,
// 01 -> 0x9, 00 -> 0x7. 0x3 is legal too but only the alternate write produces it.

struct lock_cell_out {
  unsigned qual_lb_mod_grp, illegal_lb_state, lockbits_int_repr;
};

constexpr unsigned code_of_value(unsigned v) {
  switch (v & 3u) {
    case 3: return 0xC;
    case 2: return 0xA;
    case 1: return 0x9;
    default: return 0x7;
  }
}

// Value of a code that a lock-bit write can still lower, or -1 for 0x7, 0x3 and illegal codes.
constexpr int writable_value(unsigned code) {
  switch (code) {
    case 0xC: return 3;
    case 0xA: return 2;
    case 0x9: return 1;
    default: return -1;
  }
}

constexpr bool legal_code(unsigned code) {
  return code == 0x3 || code == 0x7 || code == 0x9 || code == 0xA || code == 0xC;
}

// Index: nreq (7:6), code (5:2), alt (1), erase (0).
constexpr lock_cell_out lock_cell(unsigned i) {
  const unsigned nreq = field(i, 6, 2), code = field(i, 2, 4), alt = bit(i, 1), erase = bit(i, 0);
  if (erase) return {1, 0, 0xC};  // chip erase: every group back to unprogrammed
  lock_cell_out o{0, legal_code(code) ? 0u : 1u, 0};
  if (alt && code == 0xC) {  // alternate write of an unprogrammed group
    o.qual_lb_mod_grp = 1;
    o.lockbits_int_repr = 0x3;
    return o;
  }
  const int v = writable_value(code);
  if (v >= 0) {
    const unsigned requested = ~nreq & 3u;
    const unsigned n = static_cast<unsigned>(v) & requested;  // bits only go from 1 to 0
    if (n != static_cast<unsigned>(v)) {
      o.qual_lb_mod_grp = 1;
      o.lockbits_int_repr = code_of_value(n);
    }
  }
  return o;
}

constexpr auto lock_qual = fill<std::uint8_t, 256>([](unsigned i) { return lock_cell(i).qual_lb_mod_grp; });
constexpr auto lock_illegal = fill<std::uint8_t, 256>([](unsigned i) { return lock_cell(i).illegal_lb_state; });
constexpr auto lock_repr = fill<std::uint8_t, 256>([](unsigned i) { return lock_cell(i).lockbits_int_repr; });

// ----- Erase verification (group 5) ------------------------------------------------------------
// The expected check value of an erased memory per memory size, derived from the build's
// verification range and the signature step (family_b/nvm/erase_verify.h).
constexpr auto kErasedSignatures = erase_verify_expected(kConfig);
constexpr unsigned erase_crc(unsigned i) { return kErasedSignatures[i]; }

// ----- EEPROM write sequencer (group 6) ---------------------------------------------------------
// Idle 0 waits for start, then 1, 3, 2, 6, 7, 5, 4 and back to 0, one state per clock.
// Index: start (3), state (2:0).
struct ee_seq_out {
  unsigned nstate, busy, e2_load, dm_load, dm_pagel, e2_we;
};

constexpr ee_seq_out ee_seq(unsigned i) {
  const unsigned start = bit(i, 3), s = field(i, 0, 3);
  ee_seq_out o{};
  switch (s) {
    case 0: o.nstate = start ? 1 : 0; break;
    case 1: o.nstate = 3; break;
    case 3: o.nstate = 2; break;
    case 2: o.nstate = 6; break;
    case 6: o.nstate = 7; break;
    case 7: o.nstate = 5; break;
    case 5: o.nstate = 4; break;
    default: o.nstate = 0; break;  // state 4 ends the write
  }
  const bool starting = start && s == 0;
  o.busy = (starting || s != 0) ? 1 : 0;
  o.e2_load = starting ? 1 : 0;
  o.dm_load = (starting || s == 1 || s == 2 || s == 3 || s == 6) ? 1 : 0;
  o.dm_pagel = (s == 2 || s == 3) ? 1 : 0;
  o.e2_we = s == 4 ? 1 : 0;
  return o;
}

// ----- Boot-lock decode (group 7) ---------------------------------------------------------------
// Index: lock_prog_bits[5:0] (7:2), spmen (1), all_boot (0). The lock-mode bits (index 3:2)
// take part in the index but no output depends on them.
constexpr unsigned lpb(unsigned i, unsigned n) { return bit(i, 2 + n); }
constexpr unsigned blbit01(unsigned i) { return bit(i, 0) | lpb(i, 2); }
constexpr unsigned blbit02(unsigned i) { return bit(i, 0) | lpb(i, 3); }
constexpr unsigned blbit11(unsigned i) { return bit(i, 0) ? (bit(i, 1) ^ 1u) : lpb(i, 4); }
constexpr unsigned blbit12(unsigned i) { return (bit(i, 0) ^ 1u) & lpb(i, 5); }

// ----- Fuse decode (group 8) ---------------------------------------------------------------------
// Index: cpu_run_qual (5), fuse_ext_latch (4:1), all_boot (0). Self-programming is always enabled
// unless the device is all boot section, runs its CPU, and extended fuse bit 0 is unprogrammed.
constexpr unsigned fuse_cfd(unsigned i) { return bit(i, 4); }
constexpr unsigned fuse_bodl(unsigned i) { return field(i, 1, 3); }
constexpr unsigned fuse_spmen(unsigned i) {
  const bool run = bit(i, 5), all_boot = bit(i, 0), ext0 = bit(i, 1);
  return (run && all_boot && !ext0) ? 0 : 1;
}

// ----- Brown-out detector enable (group 9) ------------------------------------------------------
// Index: bod_off_req (8), bodl_fuse (7:5), configuration bits (4:2, unused), bod_test (1),
// prog_active (0).
constexpr unsigned boden(unsigned i) {
  const bool prog = bit(i, 0), test = bit(i, 1), off = bit(i, 8);
  const bool level = field(i, 5, 3) != 0;
  return (prog || test || (!off && level)) ? 1 : 0;
}

// ----- CRC generator (group 10) -----------------------------------------------------------------
// States: 0 idle, 1 start, 3 run, 2 done. Index: pc_zero (5), crc_mode (4), bit_zero (3),
// pc_end (2), state (1:0).
constexpr unsigned crc_next(unsigned i) {
  const bool pc_zero = bit(i, 5), crc_mode = bit(i, 4), bit_zero = bit(i, 3), pc_end = bit(i, 2);
  switch (field(i, 0, 2)) {
    case 0: return (crc_mode && pc_zero) ? 1 : 0;
    case 1: return pc_zero ? 1 : 3;
    case 3: return (pc_end && bit_zero) ? 2 : 3;
    default: return crc_mode ? 2 : 0;
  }
}
constexpr unsigned crc_en(unsigned i) {
  const unsigned s = field(i, 0, 2);
  return (s == 1 || s == 3) ? 1 : 0;
}
constexpr unsigned crc_done(unsigned i) { return field(i, 0, 2) == 2 ? 1 : 0; }

}  // namespace

constexpr lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__qual_lb_mod_grp = lock_qual;
constexpr lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__illegal_lb_state = lock_illegal;
constexpr lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__lockbits_int_repr = lock_repr;
constexpr lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__qual_lb_mod_grp = lock_qual;
constexpr lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__illegal_lb_state = lock_illegal;
constexpr lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__lockbits_int_repr = lock_repr;
constexpr lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__qual_lb_mod_grp = lock_qual;
constexpr lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__illegal_lb_state = lock_illegal;
constexpr lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__lockbits_int_repr = lock_repr;
constexpr lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__qual_lb_mod_grp = lock_qual;
constexpr lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__illegal_lb_state = lock_illegal;
constexpr lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__lockbits_int_repr = lock_repr;

constexpr lut16<8> __Vtable5_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected =
    fill<std::uint16_t, 8>(erase_crc);

constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_we =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).e2_we; });
constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_load =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).dm_load; });
constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_busy =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).busy; });
constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_load =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).e2_load; });
constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_pagel =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).dm_pagel; });
constexpr lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate =
    fill<std::uint8_t, 16>([](unsigned i) { return ee_seq(i).nstate; });

constexpr lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit01 = fill<std::uint8_t, 256>(blbit01);
constexpr lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit02 = fill<std::uint8_t, 256>(blbit02);
constexpr lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit11 = fill<std::uint8_t, 256>(blbit11);
constexpr lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit12 = fill<std::uint8_t, 256>(blbit12);

constexpr lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__cfd = fill<std::uint8_t, 64>(fuse_cfd);
constexpr lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__spmen = fill<std::uint8_t, 64>(fuse_spmen);
constexpr lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__bodl_fuse = fill<std::uint8_t, 64>(fuse_bodl);

constexpr lut8<512> __Vtable9_sim_top__DOT__IALO__DOT__ISYNT__DOT__boden_fuse = fill<std::uint8_t, 512>(boden);

constexpr lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__crcdone = fill<std::uint8_t, 64>(crc_done);
constexpr lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__crcen = fill<std::uint8_t, 64>(crc_en);
constexpr lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__nstate = fill<std::uint8_t, 64>(crc_next);

}  // namespace kelto_b
