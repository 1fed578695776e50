// Family B truth tables: every entry rebuilt from the logic it stands for. The references below
// walk the named index fields and compose the index themselves, and take their values from the
// state tables, value lists and equations of the logic, written independently of the table code.
#include "family_b/model/lookup_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace kb = kelto_b;

// Compares one entry with its reference value. N is deduced from the table, so the bounds check
// follows the real table size. The entry is widened to unsigned, which makes 8-bit entries print
// as numbers in a failure message.
template <typename T, std::size_t N>
void expect_at(const std::array<T, N>& table, const char* name, unsigned index, unsigned want) {
  // A failed ASSERT returns from this helper alone: the entry is not read out of bounds, and the
  // caller's loop goes on with its next index. ASSERT_LT also requires the helper to return void.
  ASSERT_LT(index, N) << name;
  EXPECT_EQ(static_cast<unsigned>(table[index]), want) << name << " at index " << index;
}

// Both arguments share T and N, so tables of different length or entry type do not compile. The
// entries are compared one by one to report each differing index instead of a single mismatch of
// the whole table.
template <typename T, std::size_t N>
void expect_same(const std::array<T, N>& a, const std::array<T, N>& b, const char* what) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_EQ(a[i], b[i]) << what << " at index " << i;
}

// ============================================================================================
// Lock-bit group cells (groups 1 to 4)
// ============================================================================================

const auto& lb0_qual = kb::__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__qual_lb_mod_grp;
const auto& lb0_illegal = kb::__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__illegal_lb_state;
// The value 0 means that nothing is to be written. It cannot be mistaken for a new code, because 0
// is not among the legal codes 0x3, 0x7, 0x9, 0xA and 0xC.
const auto& lb0_repr = kb::__Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__lockbits_int_repr;

// Packs the 8-bit index: nreq in bits 7..6, code in bits 5..2, alt in bit 1, erase in bit 0. nreq
// is the requested value inverted, so nreq 01 asks for 10. For example lock_index(0b01, 0x9, 0, 0)
// is 64 + 36 = 100. Nothing is masked, so an argument wider than its field would spill into the
// next one.
unsigned lock_index(unsigned nreq, unsigned code, unsigned alt, unsigned erase) {
  return nreq << 6 | code << 2 | alt << 1 | erase;
}

// New code after a lock-bit write with erase = 0 and alt = 0, by current code and requested value
// (columns r = 11, 10, 01, 00); 0 = no change.
unsigned plain_write_result(unsigned code, unsigned r) {
  struct row {
    unsigned code;
    unsigned by_r[4];  // index 3 - r: r = 11 first
  };
  // The codes 0xC, 0xA, 0x9 and 0x7 stand for the bit pairs 11, 10, 01 and 00. Each cell is the
  // code of the current pair ANDed with the request, or 0 where the AND changes nothing. Row 0x9
  // (01) with request 10 gives 00, hence 0x7; with request 01 the pair stays 01, hence 0.
  static const row rows[] = {
      {0xC, {0, 0xA, 0x9, 0x7}},
      {0xA, {0, 0, 0x7, 0x7}},
      {0x9, {0, 0x7, 0, 0x7}},
      {0x7, {0, 0, 0, 0}},
  };
  for (const row& rw : rows)
    if (rw.code == code) return rw.by_r[3 - r];
  return 0;  // 0x3 and illegal codes never change
}

// Walks the whole index space of 4 * 16 * 2 * 2 = 256 entries and derives the three outputs from
// the rules in order of priority: erase first, then the alternate write on an unprogrammed group,
// then the plain write. The illegal flag is worked out apart from the written code.
TEST(FamilyBTableLockBitCell, EveryEntryFollowsEraseAlternateAndAndRules) {
  const std::set<unsigned> legal = {0x3, 0x7, 0x9, 0xA, 0xC};
  for (unsigned nreq = 0; nreq < 4; ++nreq)
    for (unsigned code = 0; code < 16; ++code)
      for (unsigned alt = 0; alt < 2; ++alt)
        for (unsigned erase = 0; erase < 2; ++erase) {
          const unsigned i = lock_index(nreq, code, alt, erase);
          // Subtracting from 3 inverts the two request bits: nreq 01 becomes r = 10, and nreq 00,
          // no request, becomes 11, which leaves any pair as it is when ANDed.
          const unsigned r = 3 - nreq;
          unsigned want_repr, want_qual, want_illegal;
          // Erase is tested before anything else, so it overrides alt and also hides an illegal
          // code: code 0x5 with erase gives 0xC, qual 1 and illegal 0.
          if (erase) {
            want_repr = 0xC, want_qual = 1, want_illegal = 0;
          } else {
            want_illegal = legal.count(code) ? 0 : 1;
            // alt has its own result only on code 0xC. On the other codes it falls through to the
            // plain write, so alt on 0xA with request 01 gives 0x7 just as a normal write would.
            if (alt && code == 0xC) {
              want_repr = 0x3, want_qual = 1;
            } else {
              want_repr = plain_write_result(code, r);
              // qual follows from the new code being nonzero, which works because 0 is not a legal
              // code.
              want_qual = want_repr != 0 ? 1 : 0;
            }
          }
          expect_at(lb0_repr, "lockbits_int_repr", i, want_repr);
          expect_at(lb0_qual, "qual_lb_mod_grp", i, want_qual);
          expect_at(lb0_illegal, "illegal_lb_state", i, want_illegal);
        }
}

// States chosen entries as literals, without going through plain_write_result, so they hold even
// if the reference table above is edited together with the lookup table.
TEST(FamilyBTableLockBitCell, TellingCases) {
  // A write of all ones changes no legal group.
  for (unsigned code : {0x3u, 0x7u, 0x9u, 0xAu, 0xCu}) {
    EXPECT_EQ(lb0_qual[lock_index(0, code, 0, 0)], 0) << code;
    EXPECT_EQ(lb0_repr[lock_index(0, code, 0, 0)], 0) << code;
  }
  // Request 10 on a group at 01 gives 00: the request is ANDed, not copied.
  EXPECT_EQ(lb0_repr[lock_index(0b01, 0x9, 0, 0)], 0x7);
  // The alternate write on a programmed group follows the AND rule.
  EXPECT_EQ(lb0_repr[lock_index(0b10, 0xA, 1, 0)], 0x7);
  // Without a request there is nothing to AND, and alt does not act on 0xA, so the group stays
  // unchanged and the entry is 0.
  EXPECT_EQ(lb0_repr[lock_index(0b00, 0xA, 1, 0)], 0);
  // The fixed fourth cell (code 0xC, no request): 0xC under erase, 0x3 under alt, else nothing.
  EXPECT_EQ(lb0_repr[lock_index(0, 0xC, 0, 1)], 0xC);
  EXPECT_EQ(lb0_repr[lock_index(0, 0xC, 1, 0)], 0x3);
  EXPECT_EQ(lb0_qual[lock_index(0, 0xC, 0, 0)], 0);
  // An illegal code is flagged and cannot be written, only erased.
  EXPECT_EQ(lb0_illegal[lock_index(3, 0x5, 0, 0)], 1);
  // nreq 3 asks for 00 and alt is set as well, yet neither write path accepts a code outside the
  // legal set.
  EXPECT_EQ(lb0_qual[lock_index(3, 0x5, 1, 0)], 0);
  EXPECT_EQ(lb0_repr[lock_index(3, 0x5, 0, 1)], 0xC);
}

// Only the first cell's tables are checked against the rules. Comparing the other three sets with
// them carries that check over, so a change to one cell has to be made in all four. The labels
// count from 1 while lb_group counts from 0.
TEST(FamilyBTableLockBitCell, FourCellsShareContents) {
  using namespace kb;
  expect_same(lb0_qual, __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__qual_lb_mod_grp, "group 2 qual");
  expect_same(lb0_illegal, __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__illegal_lb_state, "group 2 illegal");
  expect_same(lb0_repr, __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__lockbits_int_repr, "group 2 repr");
  expect_same(lb0_qual, __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__qual_lb_mod_grp, "group 3 qual");
  expect_same(lb0_illegal, __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__illegal_lb_state, "group 3 illegal");
  expect_same(lb0_repr, __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__lockbits_int_repr, "group 3 repr");
  expect_same(lb0_qual, __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__qual_lb_mod_grp, "group 4 qual");
  expect_same(lb0_illegal, __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__illegal_lb_state, "group 4 illegal");
  expect_same(lb0_repr, __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__lockbits_int_repr, "group 4 repr");
}

// ============================================================================================
// Expected erase check values (group 5)
// ============================================================================================

// Each entry is the signature of an erased memory read over the build's verification range: from word
// 0 to the end address (kelto_b1: 0x3BFF for the size selections 0 and 2, else 0x3FFF; the others
// 0x1FFF), on kelto_b3 no further than its last page (127 pages, 63 with quarter flash; 32-word pages
// with half or quarter flash). The signature is worked out here bit by bit, apart from the model's step.
TEST(FamilyBTableEraseCheckValues, SignatureOfAnErasedMemoryOverTheBuildsRange) {
  const auto& t = kb::__Vtable5_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected;
  // The signature is reduced to 16 bits at each step below, so the entries must be exactly that
  // wide for the comparison to cover the whole value.
  static_assert(sizeof(t[0]) == 2, "16-bit entries");
#if KELTO_B_BUILD == 3
  // Pages times words per page: 128 * 64 = 8192 at full size, 128 * 32 = 4096 with half flash, 64
  // * 32 = 2048 with quarter flash. Quarter flash decides even when half flash is set too, and
  // indexes 4 to 7 repeat 0 to 3.
  const unsigned words[8] = {8192, 2048, 4096, 2048, 8192, 2048, 4096, 2048};
#elif KELTO_B_BUILD == 1
  // The end addresses are inclusive, so 0x3BFF gives 0x3C00 words and 0x3FFF gives 0x4000. The
  // range changes with the lowest index bit alone.
  const unsigned words[8] = {0x3C00, 0x4000, 0x3C00, 0x4000, 0x3C00, 0x4000, 0x3C00, 0x4000};
#else
  const unsigned words[8] = {8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192};
#endif
  for (unsigned i = 0; i < 8; ++i) {
    // The register starts at 0 and takes one word of 0xFFFF per step. The first step gives 0xFFFF.
    // In the second, bit 15 was set, so 0xFFFE ^ 0xFFFF = 0x0001 is also XORed with 0x8005 and
    // gives 0x8004. The third gives 0x7FF2.
    unsigned sig = 0;
    for (unsigned k = 0; k < words[i]; ++k) {
      // The top bit has to be saved before the shift, because the mask in the next line drops it
      // and the feedback depends on it.
      const unsigned out = (sig >> 15) & 1u;
      // All 16 data bits enter in parallel by one XOR, so one pass of the loop stands for a whole
      // word, not for a single bit. The erased word is 0xFFFF.
      sig = ((sig << 1) & 0xFFFFu) ^ 0xFFFFu;
      if (out) sig ^= 0x8005u;  // x^16 + x^15 + x^2 + 1
    }
    EXPECT_EQ(t[i], sig) << "index " << i << " over " << words[i] << " words";
  }
}

// ============================================================================================
// EEPROM write sequencer (group 6)
// ============================================================================================

const auto& ee_next = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate;
// Busy is already 1 in state 0 when start is set, one step before the sequencer has left idle.
const auto& ee_busy = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_busy;
const auto& ee_load = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_load;
const auto& ee_dm_load = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_load;
const auto& ee_pagel = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_pagel;
// The write enable is 1 in state 4 alone, the last state before idle, after the load steps have
// passed.
const auto& ee_we = kb::__Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_we;

// Expands the rows over both values of start and checks six outputs per index. The states run 0,
// 1, 3, 2, 6, 7, 5, 4 and back to 0, so one state bit changes per step; an inserted or reordered
// state would break that property.
TEST(FamilyBTableEepromSequencer, StateTable) {
  struct row {
    unsigned state, start, next, busy, e2_load, dm_load, dm_pagel, e2_we;
  };
  const row rows[] = {
      {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 1, 1, 0, 0}, {1, 9, 3, 1, 0, 1, 0, 0},
      {3, 9, 2, 1, 0, 1, 1, 0}, {2, 9, 6, 1, 0, 1, 1, 0}, {6, 9, 7, 1, 0, 1, 0, 0},
      {7, 9, 5, 1, 0, 0, 0, 0}, {5, 9, 4, 1, 0, 0, 0, 0}, {4, 9, 0, 1, 0, 0, 0, 1},
  };  // start 9: either value
  // Counts the entries reached: the two rows of state 0 give one each and the seven others two
  // each, 2 + 7 * 2 = 16. A missing row would otherwise pass unnoticed.
  int checked = 0;
  for (const row& r : rows)
    for (unsigned start = 0; start < 2; ++start) {
      // Rows with start 9 match both loop values; the two rows for state 0 are picked by their own
      // start value, since idle is the one state where start matters.
      if (r.start != 9 && r.start != start) continue;
      const unsigned i = start << 3 | r.state;
      expect_at(ee_next, "nstate", i, r.next);
      expect_at(ee_busy, "sw_e2_busy", i, r.busy);
      expect_at(ee_load, "sw_e2_load", i, r.e2_load);
      expect_at(ee_dm_load, "sw_dm_load", i, r.dm_load);
      expect_at(ee_pagel, "sw_dm_pagel", i, r.dm_pagel);
      expect_at(ee_we, "sw_e2_we", i, r.e2_we);
      ++checked;
    }
  EXPECT_EQ(checked, 16);  // every entry has a row
}

TEST(FamilyBTableEepromSequencer, HeldStartRestartsAfterEightClocks) {
  unsigned s = 0, clocks = 0;
  // The walk begins in state 0, which is also its end condition, so the test has to come after the
  // first lookup. The limit of 20 ends the loop if the table does not lead back to 0.
  do {
    s = ee_next[1u << 3 | s];
    ++clocks;
  } while (s != 0 && clocks < 20);
  EXPECT_EQ(clocks, 8u);
  EXPECT_EQ(ee_next[1u << 3 | s], 1);  // start still held: straight into the next write
}

// ============================================================================================
// Boot-lock decode (group 7), fuse decode (group 8), brown-out enable (group 9)
// ============================================================================================

TEST(FamilyBTableBootLockDecode, EquationsForEveryIndex) {
  const auto& b01 = kb::__Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit01;
  const auto& b02 = kb::__Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit02;
  const auto& b11 = kb::__Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit11;
  const auto& b12 = kb::__Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit12;
  for (unsigned lpb = 0; lpb < 64; ++lpb)
    for (unsigned spmen = 0; spmen < 2; ++spmen)
      for (unsigned all_boot = 0; all_boot < 2; ++all_boot) {
        // The 8-bit index holds the six lock bits in bits 7..2, spmen in bit 1 and all_boot in bit
        // 0.
        const unsigned i = lpb << 2 | spmen << 1 | all_boot;
        // The outputs depend on lock bits 2 to 5. The loop still runs through bits 0 and 1, which
        // shows that these two change nothing.
        const bool p2 = lpb & 4, p3 = lpb & 8, p4 = lpb & 16, p5 = lpb & 32;
        // all_boot replaces the lock bits altogether: blbit01 and blbit02 become 1, blbit12
        // becomes 0, and blbit11 becomes the inverse of spmen. Without all_boot the four outputs
        // are lock bits 2 to 5 and spmen has no effect.
        expect_at(b01, "blbit01", i, all_boot || p2);
        expect_at(b02, "blbit02", i, all_boot || p3);
        expect_at(b11, "blbit11", i, all_boot ? !spmen : p4);
        expect_at(b12, "blbit12", i, !all_boot && p5);
      }
  // Telling rows: (lock bits, spmen, all_boot) -> blbit01, 02, 11, 12.
  struct row {
    unsigned lpb, spmen, all_boot, o01, o02, o11, o12;
  };
  // The last two rows share all_boot but have opposite lock bits and spmen. blbit11 goes from 1 to
  // 0 because spmen rises, even though its own lock bit goes from 0 to 1.
  for (const row& r : {row{0x00, 1, 0, 0, 0, 0, 0}, row{0x3F, 1, 0, 1, 1, 1, 1},
                       row{0x00, 0, 1, 1, 1, 1, 0}, row{0x3F, 1, 1, 1, 1, 0, 0}}) {
    const unsigned i = r.lpb << 2 | r.spmen << 1 | r.all_boot;
    EXPECT_EQ(b01[i], r.o01);
    EXPECT_EQ(b02[i], r.o02);
    EXPECT_EQ(b11[i], r.o11);
    EXPECT_EQ(b12[i], r.o12);
  }
}

TEST(FamilyBTableFuseDecode, ExtendedFuseFieldsAndSelfProgrammingEnable) {
  const auto& cfd = kb::__Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__cfd;
  const auto& bodl = kb::__Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__bodl_fuse;
  const auto& spmen = kb::__Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__spmen;
  for (unsigned run = 0; run < 2; ++run)
    for (unsigned ext = 0; ext < 16; ++ext)
      for (unsigned all_boot = 0; all_boot < 2; ++all_boot) {
        // The 6-bit index holds run in bit 5, the four extended fuse bits in bits 4..1 and
        // all_boot in bit 0.
        const unsigned i = run << 5 | ext << 1 | all_boot;
        // The four fuse bits split into cfd (bit 3) and bodl_fuse (bits 2..0), whatever run and
        // all_boot are. For ext = 0b1010, cfd is 1 and bodl_fuse is 2.
        expect_at(cfd, "cfd", i, ext >> 3);
        expect_at(bodl, "bodl_fuse", i, ext & 7);
        // Disabled only on an all-boot device whose CPU runs with extended fuse bit 0 unprogrammed.
        const bool disabled = all_boot == 1 && run == 1 && (ext & 1) == 0;
        // Seven of the eight combinations of all_boot, run and fuse bit 0 leave spmen at 1. Fuse
        // bit 0 is also the lowest bit of bodl_fuse, so the two outputs are not independent on an
        // all-boot device.
        expect_at(spmen, "spmen", i, disabled ? 0 : 1);
      }
}

// Two inputs, prog and test, force the enable to 1 ahead of the off switch; after them off wins
// over the level, and level 0 gives 0. With off = 1 and level = 3 the result is 0, and setting
// test makes it 1.
TEST(FamilyBTableBrownOutEnable, LevelUnlessSwitchedOffOrForced) {
  const auto& boden = kb::__Vtable9_sim_top__DOT__IALO__DOT__ISYNT__DOT__boden_fuse;
  for (unsigned off = 0; off < 2; ++off)
    for (unsigned level = 0; level < 8; ++level)
      for (unsigned cfg = 0; cfg < 8; ++cfg)
        for (unsigned test = 0; test < 2; ++test)
          for (unsigned prog = 0; prog < 2; ++prog) {
            // cfg fills index bits 4..2 but takes no part in the expected value, so the loop over
            // it proves that the output does not depend on it.
            const unsigned i = off << 8 | level << 5 | cfg << 2 | test << 1 | prog;
            unsigned want = 0;
            if (prog || test) want = 1;
            else if (!off && level != 0) want = 1;
            expect_at(boden, "boden_fuse", i, want);
          }
}

// ============================================================================================
// CRC generator (group 10)
// ============================================================================================

TEST(FamilyBTableCrcGenerator, StateTable) {
  const auto& next = kb::__Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__nstate;
  const auto& en = kb::__Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__crcen;
  const auto& done = kb::__Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__crcdone;
  // Takes the index apart instead of composing it: six bits cover 64 entries. The normal path
  // through the states is 0, 1, 3, 2 and back to 0.
  for (unsigned i = 0; i < 64; ++i) {
    const bool pc_zero = i & 32, crc_mode = i & 16, bit_zero = i & 8, pc_end = i & 4;
    const unsigned state = i & 3;
    // The conditions look at state, not at want, so exactly one of the four lines applies. State 1
    // waits until pc_zero clears, state 3 runs until pc_end and bit_zero are set together, and
    // state 2 holds until crc_mode is withdrawn.
    unsigned want = 0;
    if (state == 0) want = crc_mode && pc_zero ? 1 : 0;
    if (state == 1) want = pc_zero ? 1 : 3;
    if (state == 3) want = pc_end && bit_zero ? 2 : 3;
    if (state == 2) want = crc_mode ? 2 : 0;
    expect_at(next, "icrcgen.nstate", i, want);
    // crcen covers both running states, so it is already on while state 1 still waits for the
    // program counter to leave zero.
    expect_at(en, "icrcgen.crcen", i, state == 1 || state == 3);
    expect_at(done, "crcdone", i, state == 2);
  }
  // Without the CRC test mode the generator never leaves idle.
  for (unsigned i = 0; i < 64; ++i)
    if ((i & 16) == 0 && (i & 3) == 0) {
      EXPECT_EQ(next[i], 0) << i;
    }
}

// ============================================================================================
// Timer capture filters (groups 11, 18, 19) and timer 2 handshakes (groups 12 to 17)
// ============================================================================================

const auto& tim1_filter = kb::__Vtable11_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim1__DOT__next_state;

// Packs the 7-bit index with the 3-bit state at the bottom. filter_index(0, 0, 1, 1, 0) is 16 + 8
// = 24: idle low, a high sample, nc set, no event. Its next state is 1.
unsigned filter_index(unsigned fall, unsigned rise, unsigned in, unsigned nc, unsigned state) {
  return fall << 6 | rise << 5 | in << 4 | nc << 3 | state;
}

// Covers all eight states under all sixteen input combinations. Six states count samples and take
// one of two successors by the input alone; the two stable states, 0 (low) and 6 (high), are
// worked out separately because nc and the event bits matter there.
TEST(FamilyBTableCaptureFilter, StateTableForEveryIndex) {
  // Next state by state when in = 1 / in = 0, for the states that ignore the event bits.
  struct count_row {
    unsigned state, if_high, if_low;
  };
  // Going high runs 0, 1, 3, 2, 6 and going low runs 6, 7, 5, 4, 0. One opposite sample on the way
  // drops back to the stable state the count started from: 0 for states 1, 3 and 2, and 6 for
  // states 7, 5 and 4.
  const count_row counting[] = {{1, 3, 0}, {3, 2, 0}, {2, 6, 0}, {7, 6, 5}, {5, 6, 4}, {4, 6, 0}};
  for (unsigned fall = 0; fall < 2; ++fall)
    for (unsigned rise = 0; rise < 2; ++rise)
      for (unsigned in = 0; in < 2; ++in)
        for (unsigned nc = 0; nc < 2; ++nc) {
          for (const count_row& r : counting)
            expect_at(tim1_filter, "tim1 filter", filter_index(fall, rise, in, nc, r.state),
                      in ? r.if_high : r.if_low);
          // With nc set, a high sample starts the count and rise is ignored, even when both are
          // present. With nc clear there is no counting: rise moves straight to 6.
          const unsigned from0 = (nc && in) ? 1 : rise ? 6 : 0;
          // The mirror image for the stable high state: a low sample with nc starts at 7,
          // otherwise fall goes straight to 0 and without it the state stays 6.
          const unsigned from6 = (nc && !in) ? 7 : fall ? 0 : 6;
          expect_at(tim1_filter, "tim1 filter", filter_index(fall, rise, in, nc, 0), from0);
          expect_at(tim1_filter, "tim1 filter", filter_index(fall, rise, in, nc, 6), from6);
        }
}

TEST(FamilyBTableCaptureFilter, TellingEntriesAndEqualInstances) {
  struct row {
    unsigned fall, rise, in, nc, state, next;
  };
  for (const row& r : {row{0, 0, 1, 1, 0, 1}, row{0, 1, 1, 0, 0, 6}, row{0, 1, 1, 1, 2, 6},
                       row{1, 0, 0, 1, 4, 0}, row{0, 0, 0, 1, 6, 7}, row{1, 0, 0, 0, 6, 0},
                       row{0, 0, 1, 0, 2, 6}})
    EXPECT_EQ(tim1_filter[filter_index(r.fall, r.rise, r.in, r.nc, r.state)], r.next);
  // The full index check above runs on the timer 1 table; timers 3 and 4 are tied to it by
  // equality, so the three must change together.
  expect_same(tim1_filter, kb::__Vtable18_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim3__DOT__next_state, "tim3 filter");
  expect_same(tim1_filter, kb::__Vtable19_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim4__DOT__next_state, "tim4 filter");
}

TEST(FamilyBTableCaptureFilter, FilterOnNeedsFourEqualSamples) {
  // Rise event as the timer forms it with the filter on: state 2 and a high sample.
  auto step = [](unsigned state, unsigned in) {
    // The events are raised in the last counting state of each direction. They do not alter the
    // path here, since states 2 and 4 ignore the event bits and move on by the sample.
    const unsigned rise = state == 2 && in, fall = state == 4 && !in;
    return tim1_filter[filter_index(fall, rise, in, 1, state)];
  };
  unsigned s = 0;
  // Three high samples lead 0, 1, 3, 2. From there the next sample decides: low returns to 0, high
  // reaches 6.
  for (int n = 0; n < 3; ++n) s = step(s, 1);
  EXPECT_EQ(s, 2u);
  EXPECT_EQ(step(s, 0), 0u);  // three highs then a low: back to 0
  EXPECT_EQ(step(s, 1), 6u);  // the fourth high: stable high
  s = 6;
  // Three low samples lead 6, 7, 5, 4, still on the high side of the filter; the fourth one
  // completes the change to 0.
  for (int n = 0; n < 3; ++n) s = step(s, 0);
  EXPECT_EQ(s, 4u);
  EXPECT_EQ(step(s, 0), 0u);
}

TEST(FamilyBTableTimer2Handshake, ListedEntriesForAllSixMachines) {
  using namespace kb;
  // The order carries meaning: three tables per machine, next_state, sync_wr and wr_busy, which
  // the loop below finds at 3 * m, 3 * m + 1 and 3 * m + 2. The pointers all have one type, so a
  // swapped pair would still compile.
  const std::array<const lut8<16>*, 18> t = {
      &__Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state,
      &__Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr,
      &__Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy,
      &__Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state,
      &__Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr,
      &__Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy,
      &__Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state,
      &__Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr,
      &__Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy,
      &__Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state,
      &__Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr,
      &__Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy,
      &__Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state,
      &__Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr,
      &__Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy,
      &__Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state,
      &__Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr,
      &__Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy,
  };
  // wr, tick, state -> next_state, sync_wr, wr_busy
  const unsigned rows[16][6] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 1}, {0, 0, 2, 2, 1, 1}, {0, 0, 3, 3, 1, 1},
      {0, 1, 0, 0, 0, 0}, {0, 1, 1, 3, 1, 1}, {0, 1, 2, 3, 1, 1}, {0, 1, 3, 0, 0, 0},
      {1, 0, 0, 1, 0, 0}, {1, 0, 1, 1, 0, 1}, {1, 0, 2, 2, 1, 1}, {1, 0, 3, 2, 1, 1},
      {1, 1, 0, 1, 0, 0}, {1, 1, 1, 3, 1, 1}, {1, 1, 2, 3, 1, 1}, {1, 1, 3, 2, 1, 0},
  };
  // The sixteen rows cover the whole 4-bit index. A write takes state 0 to 1, a tick takes 1 to 3,
  // and a second tick takes 3 back to 0. A write that arrives in state 3 goes to 2 instead, and
  // the next tick leads through 3 once more, so the later write gets its own pass.
  for (unsigned m = 0; m < 6; ++m)
    for (const auto& r : rows) {
      const unsigned i = r[0] << 3 | r[1] << 2 | r[2];
      EXPECT_EQ((*t[3 * m])[i], r[3]) << "machine " << m << " next_state at " << i;
      EXPECT_EQ((*t[3 * m + 1])[i], r[4]) << "machine " << m << " sync_wr at " << i;
      EXPECT_EQ((*t[3 * m + 2])[i], r[5]) << "machine " << m << " wr_busy at " << i;
    }
}

// ============================================================================================
// SPI clock strobes (groups 20, 21) and ADC sequencer (group 22)
// ============================================================================================

TEST(FamilyBTableSpiStrobe, StrobeMaskByRateAndDoubleSpeed) {
  const auto& spi0 = kb::__Vtable20_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck;
  const auto& spi1 = kb::__Vtable21_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck;
  // Count bits that must all be ones, by rate: without / with double speed.
  const unsigned must_be_ones[4][2] = {{0x01, 0x00}, {0x07, 0x03}, {0x1F, 0x0F}, {0x3F, 0x1F}};
  // The resulting clock division for each rate, stated on its own so that the masks above are
  // checked against a figure that does not derive from them.
  const unsigned divider[4][2] = {{4, 2}, {16, 8}, {64, 32}, {128, 64}};
  for (unsigned rate = 0; rate < 4; ++rate)
    for (unsigned x2 = 0; x2 < 2; ++x2) {
      unsigned strobes = 0;
      for (unsigned count = 0; count < 64; ++count) {
        // The 9-bit index holds the 6-bit count on top, the rate in bits 2..1 and the double-speed
        // bit in bit 0.
        const unsigned i = count << 3 | rate << 1 | x2;
        const unsigned m = must_be_ones[rate][x2];
        // All masked count bits must be ones, hence the comparison with m and not with 0. The mask
        // 0x00 of rate 0 at double speed is met by every count, so it strobes each time.
        expect_at(spi0, "spi0 strobe", i, (count & m) == m);
        strobes += spi0[i];
      }
      // The serial clock toggles at each strobe: its period is twice the strobe period.
      ASSERT_GT(strobes, 0u) << "rate " << rate << " x2 " << x2;
      // With rate 0 and no double speed the mask 0x01 strobes on 32 of 64 counts, and 2 * 64 / 32
      // = 4. Rate 3 strobes once, at count 63, and gives 128. The ASSERT above keeps a table
      // without strobes from causing a division by zero.
      EXPECT_EQ(2 * 64 / strobes, divider[rate][x2]) << "rate " << rate << " x2 " << x2;
    }
  // The loop checks the first interface's table; the second one is covered through equality.
  expect_same(spi0, spi1, "spi1 strobe");
}

// Checks the next state and four outputs over all 256 entries. A first conversion runs 0, 1, 3, 2.
// From 2 the machine either starts over at 3 when fr is set or waits in 6 for another start. The
// outputs depend on the state alone.
TEST(FamilyBTableAdcSequencer, StateTable) {
  const auto& next = kb::__Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__next_state;
  const auto& adsc = kb::__Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__adsc;
  const auto& start_conv = kb::__Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__start_conv;
  const auto& write_res = kb::__Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__en_write_res;
  const auto& upd = kb::__Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en;
  // Outputs by state: adsc, start_conv, en_write_res.
  const unsigned out[8][3] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 0},
                              {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (unsigned reinit = 0; reinit < 2; ++reinit)
    for (unsigned fr = 0; fr < 2; ++fr)
      for (unsigned done = 0; done < 2; ++done)
        for (unsigned en = 0; en < 2; ++en)
          for (unsigned start = 0; start < 2; ++start)
            for (unsigned state = 0; state < 8; ++state) {
              const unsigned i = reinit << 7 | fr << 6 | done << 5 | en << 4 | start << 3 | state;
              unsigned want;
              switch (state) {
                // Idle looks at start only; en is not tested here, so a start with en = 0 still
                // moves to 1, and state 1 then falls back to 0.
                case 0: want = start; break;
                // In the active states en comes first: clearing it returns to 0 even when done is
                // set in the same step.
                case 1: want = !en ? 0 : done ? 3 : 1; break;
                case 3: want = !en ? 0 : done ? 2 : 3; break;
                // State 2 holds the result write for a single step: it leaves without waiting for
                // done, to 3 or to 6 depending on fr.
                case 2: want = !en ? 0 : fr ? 3 : 6; break;
                // Without start the machine stays in 6. With it, reinit selects whether the
                // sequence repeats from state 1 or goes directly to state 3.
                case 6: want = !en ? 0 : !start ? 6 : reinit ? 1 : 3; break;
                // The unused codes 4, 5 and 7 lead back to idle in one step whatever the inputs
                // are.
                default: want = 0;
              }
              expect_at(next, "next_state", i, want);
              expect_at(adsc, "adsc", i, out[state][0]);
              expect_at(start_conv, "start_conv", i, out[state][1]);
              expect_at(write_res, "en_write_res", i, out[state][2]);
              // reg_upd_en is the complement of adsc, so it is 1 in state 6 as well as in idle and
              // in the unused codes.
              expect_at(upd, "reg_upd_en", i, 1 - out[state][0]);
            }
}

// ============================================================================================
// Flash interface: self-programming time-out (group 23), boot masks (24), reset address (33)
// ============================================================================================

TEST(FamilyBTableSpmTimeout, StateTable) {
  const auto& next = kb::__Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ntstate;
  const auto& clear = kb::__Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ioclrtmout;
  for (unsigned exec_b = 0; exec_b < 2; ++exec_b)
    for (unsigned exec_a = 0; exec_a < 2; ++exec_a)
      for (unsigned wr = 0; wr < 2; ++wr)
        for (unsigned state = 0; state < 8; ++state) {
          const unsigned i = exec_b << 5 | exec_a << 4 | wr << 3 | state;
          // The default 0 also covers states 6 and 7, which return to idle unconditionally. A
          // write matters in state 0 alone, and in states 1 to 5 either of the two exec inputs
          // cancels the count.
          unsigned want = 0;
          if (state == 0) want = wr;
          else if (state <= 5) want = (exec_a | exec_b) ? 0 : state + 1;
          expect_at(next, "ntstate", i, want);
          expect_at(clear, "ioclrtmout", i, state == 6);
        }
  // A write with no instruction after it times out five steps after leaving idle.
  unsigned s = next[1u << 3], steps = 1;
  while (!clear[s] && steps < 10) s = next[s], ++steps;
  // The first lookup, with wr set, moves 0 to 1 and counts as step 1. Five more lookups with all
  // inputs 0 lead from 1 to 6, where ioclrtmout is set. The limit of 10 ends the walk if that
  // state is not reached.
  EXPECT_EQ(steps, 6u);
}

// Bound at this level because two tests use it: the reset address test checks its values, and the
// boot mask test then relies on them as its reference.
const auto& nxpcreset = kb::__Vtable33_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__np__DOT__nxpcreset;
const auto& pc_bootmask = kb::__Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pc_bootmask;
const auto& pcmaxmask = kb::__Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pcmaxmask;

// Half boot size moves each row by one place: a half-size section with field k + 1 starts where
// the full-size section with field k does. The start addresses fall as the field grows, since the
// section ends at the top of flash.
TEST(FamilyBTableResetAddress, ListedBootSectionStarts) {
  static_assert(sizeof(nxpcreset[0]) == 2, "16-bit entries");
  // By half_bootsize, then boot-size field 0..3.
#if KELTO_B_BUILD == 3
  const unsigned start[2][4] = {{0x1F80, 0x1F00, 0x1E00, 0x1C00}, {0x1FC0, 0x1F80, 0x1F00, 0x1E00}};
#else
  // With 0x4000 words of flash, 0x3F00 leaves 256 words for the boot section and 0x3800 leaves
  // 2048. The half-size row runs from 128 to 1024 words.
  const unsigned start[2][4] = {{0x3F00, 0x3E00, 0x3C00, 0x3800}, {0x3F80, 0x3F00, 0x3E00, 0x3C00}};
#endif
  for (unsigned half = 0; half < 2; ++half)
    for (unsigned size = 0; size < 4; ++size) {
      // Index bit 3 is half_bootsize, bits 2..1 are the size field and bit 0 is the boot-reset
      // select. With the select at 0 the start address is 0 for all sizes.
      const unsigned i = half << 3 | size << 1;
      expect_at(nxpcreset, "nxpcreset, boot reset off", i, 0);
      expect_at(nxpcreset, "nxpcreset, boot reset on", i | 1, start[half][size]);
    }
}

// Ties two tables together. A mask has ones in the block-number bits that may vary inside the boot
// section, so ORing a block number with it gives 0x7F exactly when the block belongs to the
// section.
TEST(FamilyBTableBootMasks, ListedValuesAndAgreementWithResetAddress) {
  const unsigned boot[2][4] = {{0x01, 0x03, 0x07, 0x0F}, {0x00, 0x01, 0x03, 0x07}};
  for (unsigned half = 0; half < 2; ++half)
    for (unsigned size = 0; size < 4; ++size) {
      const unsigned i = half << 2 | size;
      expect_at(pc_bootmask, "pc_bootmask", i, boot[half][size]);
      // pcmaxmask does not depend on the size field: it equals the boot mask of the largest
      // section, 0x0F at full size and 0x07 at half size.
      expect_at(pcmaxmask, "pcmaxmask", i, half ? 0x07 : 0x0F);
      // The section the mask defines starts exactly at the reset address: the word there is in
      // it, the word before is not. Block numbers are bits 13..7 of the word address (12..6 in
      // the 13-bit build).
      const unsigned shift = KELTO_B_BUILD == 3 ? 6 : 7;
      const unsigned reset = nxpcreset[half << 3 | size << 1 | 1];
      // For size 0 at full size in the 14-bit build, 0x3F00 >> 7 is 0x7E, and 0x7E | 0x01 gives
      // 0x7F. The word before, 0x3EFF, lies in block 0x7D, and 0x7D | 0x01 stays 0x7D, outside the
      // section.
      EXPECT_EQ(((reset >> shift) | pc_bootmask[i]) & 0x7F, 0x7Fu) << i;
      EXPECT_NE((((reset - 1) >> shift) | pc_bootmask[i]) & 0x7F, 0x7Fu) << i;
    }
}

// ============================================================================================
// Two-wire interface (groups 25 to 30)
// ============================================================================================

// Parses a state list as written in the decode description: "0-3, 5, 10".
std::set<unsigned> parse_states(const std::string& text) {
  // Ranges include both ends, so "5, 7-9" gives 5, 7, 8 and 9. Duplicates merge in the set without
  // notice, and an item without a number makes std::stoul throw, which fails the test.
  std::set<unsigned> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    const auto dash = item.find('-');
    // std::stoul skips the blank after each comma. Without a dash the position is npos, and
    // substr(0, npos) yields the whole item, so one line serves both forms.
    const unsigned lo = std::stoul(item.substr(0, dash));
    const unsigned hi = dash == std::string::npos ? lo : std::stoul(item.substr(dash + 1));
    for (unsigned s = lo; s <= hi; ++s) out.insert(s);
  }
  return out;
}

TEST(FamilyBTableTwiPowerDownCounter, GrayCountListAndEqualInstances) {
  const auto& c0 = kb::__Vtable25_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__count_pd_new;
  // From 0 the count runs 1, 3, 2, 6, 7, 5, 4, 12 and then back to 0, with one bit changing per
  // step up to 12. Codes 8 to 15 all lead to 0, so a stray value there recovers after one edge.
  const unsigned want[16] = {1, 3, 6, 2, 12, 4, 7, 5, 0, 0, 0, 0, 0, 0, 0, 0};
  for (unsigned i = 0; i < 16; ++i) expect_at(c0, "count_pd_new", i, want[i]);
  // Eight rising edges from a clear give 12, the ninth 0.
  unsigned n = 0;
  for (int k = 0; k < 8; ++k) n = c0[n];
  EXPECT_EQ(n, 12u);
  EXPECT_EQ(c0[n], 0);
  expect_same(c0, kb::__Vtable28_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__count_pd_new, "i2c1 counter");
}

// Pointers to the tables of one instance; the tables themselves are not owned. The members share
// one type and the struct is filled by position, so the callers must list the tables in exactly
// this order.
struct pd_ctrl_tables {
  const kb::lut8<128>*init_bar, *new_state, *sda_out, *i2int, *shift_en, *start_reset;
};

// Checks one instance against the state rules. The outputs depend on the state alone, so they come
// from a table of four rows, while the next state is worked out from the inputs. The columns of
// that table follow the order given in its comment, not the order of the struct members.
void check_pd_ctrl(const pd_ctrl_tables& t, const char* which) {
  // Outputs by state: init_counter_pd_bar, shift_en_pd, start_reset_tmp, sda_out_pd, i2int_set_pd.
  const unsigned out[4][5] = {{0, 0, 1, 1, 0}, {1, 1, 0, 1, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 0, 0}};
  for (unsigned i = 0; i < 128; ++i) {
    const unsigned adr = i >> 6 & 1, cnt8 = i >> 5 & 1, stop = i >> 4 & 1, cnt0 = i >> 3 & 1,
                   start = i >> 2 & 1, state = i & 3;
    unsigned want;
    // In state 1, stop or a start with cnt0 returns to 0 and wins over cnt8. At cnt8 the address
    // match decides between 3 and giving up. State 3 passes on to 2, the state that raises
    // i2int_set_pd, and the tables give no way out of 2.
    if (state == 0) want = start ? 1 : 0;
    else if (state == 1) want = (stop || (cnt0 && start)) ? 0 : cnt8 ? (adr ? 3 : 0) : 1;
    else want = 2;
    EXPECT_EQ((*t.new_state)[i], want) << which << " new_state at " << i;
    EXPECT_EQ((*t.init_bar)[i], out[state][0]) << which << " at " << i;
    EXPECT_EQ((*t.shift_en)[i], out[state][1]) << which << " at " << i;
    EXPECT_EQ((*t.start_reset)[i], out[state][2]) << which << " at " << i;
    EXPECT_EQ((*t.sda_out)[i], out[state][3]) << which << " at " << i;
    EXPECT_EQ((*t.i2int)[i], out[state][4]) << which << " at " << i;
  }
}

TEST(FamilyBTableTwiPowerDownControl, StateTableForBothInstances) {
  using namespace kb;
  check_pd_ctrl({&__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__init_counter_pd_bar,
                 &__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state,
                 &__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__sda_out_pd,
                 &__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_pd,
                 &__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__shift_en_pd,
                 &__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__start_reset_tmp},
                "i2c0");
  check_pd_ctrl({&__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__init_counter_pd_bar,
                 &__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state,
                 &__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__sda_out_pd,
                 &__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_pd,
                 &__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__shift_en_pd,
                 &__Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__start_reset_tmp},
                "i2c1");
  // cnt0 and cnt8 both set in state 1 (with a start): back to 0.
  EXPECT_EQ(__Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state[0b1101101], 0);
}

// Holds the fourteen decode outputs of one controller by pointer. As above, the members share one
// type and are filled by position, so a wrong order in the caller compiles and shows up only as
// failed checks.
struct twi_decode_tables {
  const kb::lut8<1024>*pd, *scl_rst, *bus_free, *talk_sda, *bus_owner, *i2sto_rst, *freeze_sck,
      *listen_sda, *ignore_i2sta, *bit_count_rst, *arbitration_lost, *i2int_set_normal,
      *enable_shift_data, *status_code_out;
};

// One group of states with a common status code. For field 0 the value is v0 and v1 is not read;
// for 's' and 'r' the selecting bit picks v0 when it is 0 and v1 when it is 1.
struct status_row {
  const char* states;
  char field;  // 0: one value; 's': by sda_bit; 'r': by rw
  unsigned v0, v1;
};

// Checks the decode of one controller over 1024 entries. Eleven and more outputs follow the state
// alone and are compared with state lists; the two SDA directions also depend on ack_en in three
// states, and the status code on sda or rw in some rows.
void check_twi_decode(const twi_decode_tables& t, const char* which) {
  struct set_row {
    const kb::lut8<1024>* table;
    const char* name;
    std::set<unsigned> states;
  };
  // enable_shift_data is easier to state by its exceptions: it is 1 in 125 of the 128 states, and
  // the three erased below are the ones where it is 0.
  std::set<unsigned> all;
  for (unsigned s = 0; s < 128; ++s) all.insert(s);
  std::set<unsigned> shift = all;
  for (unsigned s : {14u, 15u, 32u}) shift.erase(s);
  const std::vector<set_row> sets = {
      {t.arbitration_lost, "arbitration_lost", parse_states("9")},
      {t.freeze_sck, "freeze_sck", parse_states("59")},
      {t.i2sto_rst, "i2sto_rst", parse_states("20")},
      {t.pd, "pd", parse_states("69")},
      {t.scl_rst, "scl_rst", parse_states("6, 48, 70, 71, 72")},
      {t.bus_free, "bus_free", parse_states("0, 1, 2, 69, 73-127")},
      {t.bus_owner, "bus_owner", parse_states("2, 3, 5-19, 21-25, 27, 28, 49, 50, 56, 59, 72")},
      {t.enable_shift_data, "enable_shift_data", shift},
      {t.bit_count_rst, "bit_count_rst",
       parse_states("0-3, 5, 10, 12, 14, 15, 17-20, 23, 26, 27, 32-34, 45, 46, 51, 52, 55, 58-64, "
                    "66-69, 73-127")},
      {t.i2int_set_normal, "i2int_set_normal",
       parse_states("5, 10, 18, 23, 26, 27, 33, 34, 45, 46, 52, 55, 58, 60, 62, 64, 66")},
      {t.ignore_i2sta, "ignore_i2sta",
       parse_states("3, 5-9, 13, 16-19, 21, 22, 25, 36, 49, 50, 56, 72")},
  };
  const std::set<unsigned> listen = parse_states(
      "0, 1, 4, 8, 9, 12, 13, 20-22, 27-29, 32, 35-37, 39, 41, 44, 47, 49, 51, 54, 57, 59-65, 68, "
      "69, 71, 73-127");
  const std::set<unsigned> talk = parse_states("3, 5, 6, 17, 18, 30, 31, 33, 50, 56");
  // In these three states ack_en chooses the direction: set, the controller drives SDA; clear, it
  // listens. They are therefore absent from both fixed lists above.
  const std::set<unsigned> ack = parse_states("25, 38, 43");

  // The rows must cover each state exactly once apart from state 10. That state is left out
  // because its code depends on both rw and sda, which a row with one selecting field cannot
  // express.
  const status_row status[] = {
      {"3, 5, 6", 0, 0x08, 0},        {"18, 19", 0, 0x10, 0},         {"11", 's', 0x18, 0x20},
      {"12", 0, 0x40, 0},             {"23, 24", 's', 0x28, 0x30},    {"26, 51", 0, 0x38, 0},
      {"27, 28", 's', 0x50, 0x58},    {"59", 0, 0x48, 0},             {"33", 'r', 0x60, 0xA8},
      {"39", 0, 0x60, 0},             {"52", 'r', 0x68, 0xB0},        {"54", 0, 0x68, 0},
      {"34, 35", 0, 0x70, 0},         {"57, 58", 0, 0x78, 0},         {"46, 47", 's', 0x80, 0x88},
      {"37, 55", 's', 0x90, 0x98},    {"62-65, 68", 0, 0xA0, 0},      {"40", 0, 0xA8, 0},
      {"53", 0, 0xB0, 0},             {"45, 48", 's', 0xB8, 0xC0},    {"60, 61", 's', 0xC8, 0xC0},
      {"66, 67", 0, 0x00, 0},
      {"0-2, 4, 7-9, 13-17, 20-22, 25, 29-32, 36, 38, 41-44, 49, 50, 56, 69-127", 0, 0xF8, 0},
  };

  // The lists are parsed once here, so the loops over 1024 entries do no string work.
  std::vector<std::set<unsigned>> status_states;
  for (const status_row& r : status) status_states.push_back(parse_states(r.states));

  for (unsigned ack_en = 0; ack_en < 2; ++ack_en)
    for (unsigned rw = 0; rw < 2; ++rw)
      for (unsigned sda = 0; sda < 2; ++sda)
        for (unsigned state = 0; state < 128; ++state) {
          // The 10-bit index holds ack_en, rw and sda in bits 9, 8 and 7, above the 7-bit state.
          const unsigned i = ack_en << 9 | rw << 8 | sda << 7 | state;
          for (const set_row& r : sets)
            EXPECT_EQ(unsigned{(*r.table)[i]}, r.states.count(state)) << which << " " << r.name << " at " << i;
          const bool acking = ack.count(state) != 0;
          EXPECT_EQ(unsigned{(*t.listen_sda)[i]}, unsigned{listen.count(state) || (acking && !ack_en)}) << which << " listen_sda at " << i;
          EXPECT_EQ(unsigned{(*t.talk_sda)[i]}, unsigned{talk.count(state) || (acking && ack_en)}) << which << " talk_sda at " << i;

          // The value 0x100 lies outside the range of a status byte, so it can mark a state that
          // has not been matched yet.
          unsigned byte = 0x100;  // no row
          // State 10 is resolved before the rows are searched. If a row listed it too, the ASSERT
          // below would report the overlap.
          if (state == 10) byte = rw ? (sda ? 0x48 : 0x40) : (sda ? 0x20 : 0x18);
          for (std::size_t k = 0; k < status_states.size(); ++k)
            if (status_states[k].count(state)) {
              const status_row& r = status[k];
              // Finding a value already set means that two rows claim the state. The ASSERT
              // returns from check_twi_decode, so the remaining entries of this instance are not
              // checked.
              ASSERT_EQ(byte, 0x100u) << "state " << state << " in two status rows";
              // State 33 is an 'r' row: rw = 0 gives 0x60 and rw = 1 gives 0xA8. Rows with field 0
              // take v0 for all inputs.
              const unsigned sel = r.field == 's' ? sda : r.field == 'r' ? rw : 0;
              byte = sel ? r.v1 : r.v0;
            }
          ASSERT_NE(byte, 0x100u) << "state " << state << " has no status row";
          // The table stores the upper five bits of the status byte, whose low three bits are 0 in
          // all the codes listed: 0x68 appears as 0x0D and 0xF8 as 0x1F.
          EXPECT_EQ((*t.status_code_out)[i], byte >> 3) << which << " status at " << i;
        }
}

TEST(FamilyBTableTwiControllerDecode, StateListsAndStatusCodesForBothInstances) {
  using namespace kb;
  // The initializer follows the member order of twi_decode_tables line by line; a table added to
  // the struct has to be added at the same place here and in the call for the second instance.
  check_twi_decode({&__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pd,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__scl_rst,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_free,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__talk_sda,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_owner,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2sto_rst,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__freeze_sck,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__listen_sda,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ignore_i2sta,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bit_count_rst,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__arbitration_lost,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_normal,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__enable_shift_data,
                    &__Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ctrl__DOT__status_code_out},
                   "i2c0");
  check_twi_decode({&__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pd,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__scl_rst,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_free,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__talk_sda,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_owner,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2sto_rst,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__freeze_sck,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__listen_sda,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ignore_i2sta,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bit_count_rst,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__arbitration_lost,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_normal,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__enable_shift_data,
                    &__Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ctrl__DOT__status_code_out},
                   "i2c1");
}

// ============================================================================================
// Test-mode decode (group 31)
// ============================================================================================

TEST(FamilyBTableTestModeDecode, CodeSetsKeepTheirSizesAndOverlaps) {
  using namespace kb;
  // The checks below count the codes behind each output and their overlaps instead of naming the
  // codes, so moving an output to another free code passes while losing, adding or merging one
  // does not.
  const auto& anatest = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__anatest_unqual;
  const auto& coretest = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest_unqual;
  const auto& coretest3 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest3_unqual;
  const auto& crctest = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__crctest_unqual;
  const auto& hvs = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__hvsprogen_unqual;
  const auto& par = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_unqual;
  const auto& exttim = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_exttim_unqual;
  const auto& partest = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_test_unqual;
  const auto& tm1 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode1_unqual;
  const auto& tm2 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode2_unqual;
  const auto& tm3 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode3_unqual;
  const auto& tm4 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode4_unqual;
  const auto& tm5 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode5_unqual;
  const auto& tm6 = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode6_unqual;
  const auto& vmdet = __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__vmdet_chara_unqual;

  // Codes (with tc_en = 1) that select an output.
  auto codes = [](const kb::lut8<32>& t) {
    // Reads the upper half of the table, where index bit 4 (tc_en) is set. The check against 1
    // makes sure that an entry is a single bit before it is taken as a selection.
    std::set<unsigned> s;
    for (unsigned c = 0; c < 16; ++c) {
      EXPECT_LE(t[16 + c], 1);
      if (t[16 + c]) s.insert(c);
    }
    return s;
  };
  // Number of codes that select both outputs.
  auto common = [&](const kb::lut8<32>& a, const kb::lut8<32>& b) {
    std::size_t n = 0;
    // set::count returns 0 or 1, so the sum is the size of the intersection.
    for (unsigned c : codes(a)) n += codes(b).count(c);
    return n;
  };
#if KELTO_B_BUILD == 1
  const std::size_t crc_codes = 1, tm2_codes = 1, tm6_codes = 1;
#else
  const std::size_t crc_codes = 0, tm2_codes = 0, tm6_codes = 0;
#endif
  EXPECT_EQ(codes(anatest).size(), 1u);
  EXPECT_EQ(codes(coretest).size(), 2u);
  // coretest has two codes and anatest has one; a common count of 1 means that the anatest code
  // also selects coretest.
  EXPECT_EQ(common(coretest, anatest), 1u);
  EXPECT_EQ(codes(coretest3).size(), 1u);
  EXPECT_EQ(codes(crctest).size(), crc_codes);
  EXPECT_EQ(codes(hvs).size(), 3u);
  EXPECT_EQ(codes(par).size(), 6u);
  // hvs has three codes, and all three are shared with par, so hvs is a subset of par. The exttim
  // code below is in both.
  EXPECT_EQ(common(par, hvs), 3u);
  EXPECT_EQ(common(par, tm1), 1u);
  EXPECT_EQ(codes(exttim).size(), 1u);
  EXPECT_EQ(common(exttim, hvs), 1u);
  EXPECT_EQ(common(exttim, par), 1u);
  // The codes lambda looks at tc_en = 1 only, where parprogen_test is expected to be empty. Its
  // one code is counted below in the lower half.
  EXPECT_EQ(codes(partest).size(), 0u);
  for (const auto* t : {&tm1, &tm3, &tm4, &tm5, &vmdet}) EXPECT_EQ(codes(*t).size(), 1u);
  EXPECT_EQ(codes(tm2).size(), tm2_codes);
  EXPECT_EQ(codes(tm6).size(), tm6_codes);

  // parprogen_test: one code with tc_en = 0. No other output depends on tc_en.
  std::size_t off_codes = 0;
  for (unsigned c = 0; c < 16; ++c) off_codes += partest[c];
  EXPECT_EQ(off_codes, 1u);
  // Comparing the two halves of each table shows that tc_en does not affect these outputs, so the
  // counts taken above for tc_en = 1 hold for 0 too.
  for (const auto* t : {&anatest, &coretest, &coretest3, &crctest, &hvs, &par, &exttim, &tm1, &tm2,
                        &tm3, &tm4, &tm5, &tm6, &vmdet})
    for (unsigned c = 0; c < 16; ++c) EXPECT_EQ((*t)[c], (*t)[16 + c]) << c;

  // Thirteen codes select a kelto_b2 output and three none; the power-up code 0 selects none of
  // the outputs another block reads.
  std::set<unsigned> used;
  for (const auto* t : {&anatest, &coretest, &coretest3, &crctest, &hvs, &par, &exttim, &tm1, &tm3,
                        &tm4, &tm5, &vmdet})
    for (unsigned c : codes(*t)) used.insert(c);
#if KELTO_B_BUILD != 1
  // The sum behind 13: coretest brings 2 codes with anatest inside them, coretest3 brings 1, par
  // brings 6 including hvs, exttim and tm1, and tm3, tm4, tm5 and vmdet bring 1 each. 2 + 1 + 6 +
  // 4 = 13, so there is no further overlap.
  EXPECT_EQ(used.size(), 13u);
#endif
  // Index 16 is code 0 with tc_en set. Outputs missing from this list, such as par, are not
  // checked for code 0.
  for (const auto* t : {&coretest3, &crctest, &hvs, &exttim, &partest, &tm1, &tm2, &vmdet})
    EXPECT_EQ((*t)[16], 0) << "code 0";
}

// ============================================================================================
// Return-address sequencer (group 32)
// ============================================================================================

TEST(FamilyBTableReturnAddressSequencer, StateTable) {
  using namespace kb;
  const auto& next = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__nstate;
  const auto& pcdrv = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcdrv;
  const auto& pcldram = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcldram;
  const auto& dec1 = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__dec1_fsm;
  const auto& inc1 = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__inc1_fsm;
  const auto& ramrepc = __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__ramrepc;
  // Per state and pc3bytes (requests only matter in state 0): next, pcdrv, pcldram, dec1, inc1.
  const unsigned rows[8][2][5] = {
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // state 0 without a request
      {{0, 2, 0, 1, 0}, {2, 2, 0, 1, 0}},  {{0, 3, 0, 1, 0}, {0, 3, 0, 1, 0}},
      {{4, 0, 2, 0, 1}, {4, 0, 3, 0, 1}},  {{0, 0, 1, 0, 0}, {5, 0, 2, 0, 1}},
      {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},  {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  // A save steps through states 0 and 1, and also 2 with pc3bytes, with pcdrv 1, 2, 3 and dec1 set
  // each time. A restore runs 0, 3, 4, and also 5 with pc3bytes; pcldram counts down 2, 1 or 3, 2,
  // 1. The last load has inc1 at 0, so decrements and increments both number two or three.
  const unsigned save_row[5] = {1, 1, 0, 1, 0}, restore_row[5] = {3, 0, 0, 0, 1};
  for (unsigned pc3 = 0; pc3 < 2; ++pc3)
    for (unsigned restore = 0; restore < 2; ++restore)
      for (unsigned save = 0; save < 2; ++save)
        for (unsigned state = 0; state < 8; ++state) {
          // The 6-bit index holds pc3bytes, restore and save in bits 5, 4 and 3, above the state.
          const unsigned i = pc3 << 5 | restore << 4 | save << 3 | state;
          const unsigned* w = rows[state][pc3];
          // In idle a save wins when both requests are present. In the other states the requests
          // are ignored, so a sequence runs to its end once started.
          if (state == 0 && save) w = save_row;
          else if (state == 0 && restore) w = restore_row;
          expect_at(next, "nstate", i, w[0]);
          expect_at(pcdrv, "pcdrv", i, w[1]);
          expect_at(pcldram, "pcldram", i, w[2]);
          expect_at(dec1, "dec1_fsm", i, w[3]);
          expect_at(inc1, "inc1_fsm", i, w[4]);
          // ramrepc is compared with the inc1 column because the two outputs are equal for all
          // entries.
          expect_at(ramrepc, "ramrepc", i, w[4]);
        }
}

// ============================================================================================
// Device configuration (group 34)
// ============================================================================================

using kb::devcfg_entries;
const auto& cfg_all_boot = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__all_boot;
const auto& cfg_bigmem = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__bigmem;
const auto& cfg_half_bootsize = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_bootsize;
const auto& cfg_half_eeprom = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_eeprom;
const auto& cfg_half_flash = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_flash;
const auto& cfg_half_ram = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_ram;
const auto& cfg_half_sp = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_sp;
const auto& cfg_holdpc = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__holdpc_fle2_qual;
const auto& cfg_irq1wdadr = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__irq1wdadr;
const auto& cfg_pc3bytes = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__pc3bytes;
const auto& cfg_quarter_eeprom = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_eeprom;
const auto& cfg_quarter_flash = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_flash;
const auto& cfg_quarter_ram = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_ram;
const auto& cfg_quarter_sp = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_sp;
const auto& cfg_smallio = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__smallio;
const auto& cfg_sp2bytes = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__sp2bytes;
// Kept apart from the one-bit outputs: it is a whole word and has its own test below.
const auto& cfg_signature = kb::__Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__moncom_signature;

// The sixteen one-bit outputs of one row, in the column order of the device table.
std::array<unsigned, 16> devcfg_bits(unsigned i) {
  // The order here must match the columns of devcfg_listed and of the expected array for the other
  // build, because whole rows are compared by position. Column 7, for example, is
  // holdpc_fle2_qual.
  return {cfg_all_boot[i],   cfg_bigmem[i],         cfg_half_bootsize[i], cfg_half_eeprom[i],
          cfg_half_flash[i], cfg_half_ram[i],       cfg_half_sp[i],       cfg_holdpc[i],
          cfg_irq1wdadr[i],  cfg_pc3bytes[i],       cfg_quarter_eeprom[i], cfg_quarter_flash[i],
          cfg_quarter_ram[i], cfg_quarter_sp[i],    cfg_smallio[i],       cfg_sp2bytes[i]};
}

#if KELTO_B_BUILD != 1
// Rows by dev_sel and devcfg_idx2, columns all_boot .. sp2bytes as listed for the design.
const unsigned devcfg_listed[8][16] = {
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // dev_sel 0
    {0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},  // dev_sel 1
    {1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1},  // dev_sel 2
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // dev_sel 3
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // dev_sel 0, devcfg_idx2
    {0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1},
    {1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1},  // dev_sel 2 holds the PC during NVM work
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};
#endif

// Goes through devcfg_index for each combination of selects, checks the index layout itself, and
// then compares the full row of sixteen bits. The layout differs between the builds, which is why
// the index has its own expectation in each branch.
TEST(FamilyBTableDeviceConfiguration, ListedRowsForEverySelect) {
#if KELTO_B_BUILD == 1
  ASSERT_EQ(devcfg_entries, 4u);
  // select 0: KeltoB-02 with the five half outputs; select 1: KeltoB-01, all five 0.
  for (unsigned sel = 0; sel < 2; ++sel)
    for (unsigned idx2 = 0; idx2 < 2; ++idx2) {
      const unsigned i = kb::devcfg_index(idx2, sel, 0);
      // idx2 does not enter the index in this build, so select 0 reads row 1 and select 1 reads
      // row 3 for both values of idx2.
      EXPECT_EQ(i, sel << 1 | 1);
      const unsigned half = sel == 0 ? 1 : 0;
      const std::array<unsigned, 16> want = {0, 1, half, half, half, half, half, 0,
                                             0, 0, 0,    0,    0,    0,    0, 1};
      EXPECT_EQ(devcfg_bits(i), want) << "select " << sel;
    }
  // Rows 1 and 3 are the ones the two selects reach, so this compares the words of the two
  // devices.
  EXPECT_NE(cfg_signature[1], cfg_signature[3]);
#else
  for (unsigned idx2 = 0; idx2 < 2; ++idx2)
    for (unsigned sel_b = 0; sel_b < (KELTO_B_BUILD == 3 ? 2u : 1u); ++sel_b)
      for (unsigned sel = 0; sel < 4; ++sel) {
        const unsigned i = kb::devcfg_index(idx2, sel, sel_b);
#if KELTO_B_BUILD == 3
        EXPECT_EQ(i, idx2 << 3 | sel_b << 2 | sel);
#else
        EXPECT_EQ(i, idx2 << 2 | sel);
#endif
        // A wrong index has to stop the test here, because devcfg_bits reads the tables without a
        // bounds check.
        ASSERT_LT(i, devcfg_entries);
        std::array<unsigned, 16> want{};
        // The listed row is chosen by idx2 and sel but not by sel_b, so both values of sel_b must
        // give the same sixteen bits. Rows 2 and 6 differ in holdpc_fle2_qual alone.
        for (unsigned k = 0; k < 16; ++k) want[k] = devcfg_listed[idx2 * 4 + sel][k];
        EXPECT_EQ(devcfg_bits(i), want) << "dev_sel " << sel << " idx2 " << idx2 << " sel_b " << sel_b;
      }
#endif
}

TEST(FamilyBTableDeviceConfiguration, IdentificationWords) {
#if KELTO_B_BUILD == 1
  // One word per device; every entry is one of the two.
  const std::set<unsigned> words(cfg_signature.begin(), cfg_signature.end());
  // The set is built from the whole table, so the two rows that devcfg_index does not produce must
  // also hold one of the two words.
  EXPECT_EQ(words.size(), 2u);
#elif KELTO_B_BUILD == 3
  // Six devices: one word per (dev_sel_b, dev_sel), dev_sel 3 as 0, never by devcfg_idx2.
  std::set<unsigned> words;
  for (unsigned sel_b = 0; sel_b < 2; ++sel_b)
    for (unsigned sel = 0; sel < 4; ++sel) {
      const unsigned w = cfg_signature[kb::devcfg_index(0, sel, sel_b)];
      EXPECT_EQ(cfg_signature[kb::devcfg_index(1, sel, sel_b)], w);
      if (sel == 3) {
        EXPECT_EQ(w, cfg_signature[kb::devcfg_index(0, 0, sel_b)]);
      }
      words.insert(w);
    }
  // Two values of sel_b times three distinct devices gives 6. A word shared between devices would
  // lower the count.
  EXPECT_EQ(words.size(), 6u);
#else
  // Three words: dev_sel 0 and 3 share one; rows 4 to 7 repeat rows 0 to 3.
  for (unsigned sel = 0; sel < 4; ++sel) EXPECT_EQ(cfg_signature[4 + sel], cfg_signature[sel]);
  // The equality holds rows 0 and 3 together, so the size of 3 below also proves that selects 0, 1
  // and 2 have different words.
  EXPECT_EQ(cfg_signature[0], cfg_signature[3]);
  const std::set<unsigned> words(cfg_signature.begin(), cfg_signature.end());
  EXPECT_EQ(words.size(), 3u);
#endif
  for (unsigned w : cfg_signature) EXPECT_NE(w, 0u);
}

// ============================================================================================
// Crystal-failure monitor (groups 35, 36)
// ============================================================================================

TEST(FamilyBTableCrystalMonitor, NextStateForEveryIndex) {
  const auto& next = kb::__Vtable35_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__next_state;
  for (unsigned ack = 0; ack < 2; ++ack)
    for (unsigned miss = 0; miss < 2; ++miss)
      for (unsigned hold = 0; hold < 4; ++hold)
        for (unsigned started = 0; started < 2; ++started)
          for (unsigned state = 0; state < 8; ++state) {
            // The 8-bit index holds ack in bit 7, miss in bit 6, hold in bits 5..4, started in bit
            // 3 and the state in bits 2..0.
            const unsigned i = ack << 7 | miss << 6 | hold << 4 | started << 3 | state;
            // One expected successor per state, picked by position. Once started, the monitor
            // circles through 1, 3, 2, 4 and back to 1, staying in 1 until hold is 3. A miss seen
            // in state 2 leads to 5, which is left on ack alone. Codes 6 and 7 return to 0.
            const unsigned want[8] = {started,  hold == 3 ? 3u : 1u, miss ? 5u : 4u, 2, 1,
                                      ack ? 0u : 5u, 0, 0};
            expect_at(next, "xosc next_state", i, want[state]);
          }
  // Telling entries (ack_edge, miss, hold, started, state).
  EXPECT_EQ(next[0b0'0'00'1'000], 1);
  // The digit separators follow the index fields, so this reads as hold = 3 in state 1, the entry
  // that ends the wait.
  EXPECT_EQ(next[0b0'0'11'0'001], 3);
  EXPECT_EQ(next[0b0'1'00'0'010], 5);
  EXPECT_EQ(next[0b0'0'00'0'010], 4);
  EXPECT_EQ(next[0b0'0'00'0'101], 5);
  EXPECT_EQ(next[0b1'0'00'0'101], 0);
}

TEST(FamilyBTableCrystalMonitor, RegisteredOutputsForEveryIndex) {
  const auto& hold_count = kb::__Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__hold_count;
  const auto& reset_sync = kb::__Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;
  const auto& fail = kb::__Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail;
  // These are the states in which reset_xosc_sync is 0; it is 1 in states 0 and 4 and in the two
  // unused codes.
  const std::set<unsigned> sync_released = {1, 2, 3, 5};
  for (unsigned miss = 0; miss < 2; ++miss)
    for (unsigned hold = 0; hold < 4; ++hold)
      for (unsigned state = 0; state < 8; ++state)
        for (unsigned rst = 0; rst < 2; ++rst) {
          // The layout differs from the next-state table: the reset takes bit 0 and the state
          // moves up to bits 3..1, so an index cannot be shared between the two.
          const unsigned i = miss << 6 | hold << 4 | state << 1 | rst;
          // Reset overrides state, hold and miss, and the entries with rst = 1 are finished here
          // so that the rules below need not mention it.
          if (rst) {
            expect_at(hold_count, "hold_count", i, 0);
            expect_at(reset_sync, "reset_xosc_sync", i, 1);
            expect_at(fail, "xosc_fail", i, 0);
            continue;
          }
          // The count grows in state 1 only and wraps as a 2-bit value: hold 3 gives 0. That is
          // also the entry where the next-state table leaves state 1, so the next round starts
          // from 0.
          expect_at(hold_count, "hold_count", i, state == 1 ? (hold + 1) % 4 : 0);
          expect_at(reset_sync, "reset_xosc_sync", i, sync_released.count(state) ? 0 : 1);
          // The failure is flagged already in state 2 with a miss, the entry whose next state is
          // 5, and remains set throughout state 5.
          expect_at(fail, "xosc_fail", i, state == 5 || (state == 2 && miss));
        }
  // Telling entries (miss, hold, state, rst) -> hold_count, reset_xosc_sync, xosc_fail.
  struct row {
    unsigned miss, hold, state, rst, h, r, f;
  };
  for (const row& r : {row{0, 0, 1, 0, 1, 0, 0}, row{0, 3, 1, 0, 0, 0, 0}, row{1, 0, 2, 0, 0, 0, 1},
                       row{0, 0, 2, 0, 0, 0, 0}, row{0, 0, 5, 0, 0, 0, 1}, row{0, 0, 4, 0, 0, 1, 0},
                       row{0, 2, 1, 1, 0, 1, 0}}) {
    const unsigned i = r.miss << 6 | r.hold << 4 | r.state << 1 | r.rst;
    EXPECT_EQ(hold_count[i], r.h) << i;
    EXPECT_EQ(reset_sync[i], r.r) << i;
    EXPECT_EQ(fail[i], r.f) << i;
  }
}

// ============================================================================================
// Debug-monitor link (groups 37, 38)
// ============================================================================================

TEST(FamilyBTableMonitorLink, PhaseClockEveryNthCount) {
  const auto& clk = kb::__Vtable37_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_clk;
  for (unsigned speed = 0; speed < 8; ++speed) {
    // The low two speed bits give a division by 1, 2, 4 or 8. Bit 2 of speed is masked off, so
    // speeds 4 to 7 repeat 0 to 3.
    const unsigned every = 1u << (speed & 3);
    unsigned ones = 0;
    for (unsigned count = 0; count < 8; ++count) {
      expect_at(clk, "rxtx_clk", count << 3 | speed, count % every == 0);
      ones += clk[count << 3 | speed];
    }
    // Speed 2 pulses at counts 0 and 4, which is 8 / 4 = 2 pulses; speed 3 pulses once, at count
    // 0.
    EXPECT_EQ(ones, 8 / every) << "speed " << speed;
  }
  struct row {
    unsigned count, speed, out;
  };
  for (const row& r : {row{0, 3, 1}, row{4, 3, 0}, row{4, 2, 1}, row{2, 1, 1}, row{1, 1, 0},
                       row{5, 0, 1}, row{1, 7, 0}, row{4, 6, 1}})
    EXPECT_EQ(clk[r.count << 3 | r.speed], r.out);
}

// Derives the next state and two transmit controls for all 2048 entries. State 0 is idle, 1 to 10
// receive, 16 waits to load, 17 to 26 transmit and 27 waits for the line to go high. Reception
// advances on rx_tick and transmission on tx_tick.
TEST(FamilyBTableMonitorLink, FrameStateMachineForEveryIndex) {
  const auto& next = kb::__Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_next_state;
  const auto& enable = kb::__Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_enable;
  const auto& load = kb::__Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_load;
  for (unsigned i = 0; i < 2048; ++i) {
    // Unpacks the 11-bit index: five inputs in bits 10..6, the state in bits 5..1 and tx_tick in
    // bit 0. The idx lambda below packs the same layout, so the two must change together.
    const bool rx_bit = i >> 10 & 1, sh0 = i >> 9 & 1, rx_tick = i >> 8 & 1, tx_req = i >> 7 & 1,
               start = i >> 6 & 1, tx_tick = i & 1;
    const unsigned state = i >> 1 & 31;
    // The load control defaults to 0; it is set on leaving state 16 and on the direct step from 26
    // to 17. The other two are assigned in each branch.
    unsigned n, e, l = 0;
    if (state == 0) {
      n = tx_req ? 16 : start ? 1 : 0, e = 0;
    } else if (state >= 1 && state <= 10) {
      // The receiver holds its state between ticks and returns to idle from state 10. The shift
      // enable follows tx_tick here as well, although no frame is being sent.
      n = rx_tick ? (state == 10 ? 0 : state + 1) : state, e = tx_tick;
    } else if (state == 16) {
      // A request waits here for the next tx_tick, so the load and the step to 17 fall together on
      // a tick.
      n = tx_tick ? 17 : 16, e = 0, l = tx_tick;
    } else if (state >= 17 && state <= 25) {
      n = tx_tick ? state + 1 : state, e = tx_tick;
    } else if (state == 26) {
      // The last transmit state decides in a fixed order: without a tick it holds, with sh0 = 0 it
      // goes to 27 even if a request is pending, then a request loads the next frame, and
      // otherwise it returns to idle. The enable is 0 in the loading case, so load and shift do
      // not coincide.
      if (!tx_tick) n = 26, e = 0;
      else if (!sh0) n = 27, e = 1;
      else if (tx_req) n = 17, e = 0, l = 1;
      else n = 0, e = 1;
    } else if (state == 27) {
      // Neither a tick nor a request leaves this state; it ends when rx_bit is 1.
      n = rx_bit ? 0 : 27, e = 0;
    } else {  // 11..15, 28..31
      n = 0, e = tx_tick;
    }
    expect_at(next, "rxtx_next_state", i, n);
    expect_at(enable, "tx_shift_enable", i, e);
    expect_at(load, "tx_shift_load", i, l);
  }
  auto idx = [](unsigned rx_bit, unsigned sh0, unsigned rx_tick, unsigned tx_req, unsigned start,
                unsigned state, unsigned tx_tick) {
    return rx_bit << 10 | sh0 << 9 | rx_tick << 8 | tx_req << 7 | start << 6 | state << 1 | tx_tick;
  };
  EXPECT_EQ(next[idx(0, 0, 0, 1, 1, 0, 0)], 16);  // transmitter wins over a falling edge
  // From 26 the machine goes straight to 17 and skips 16, because the tick that ended the old
  // frame also loads the new one.
  EXPECT_EQ(next[idx(0, 1, 0, 1, 0, 26, 1)], 17);  // back-to-back frame
  EXPECT_EQ(load[idx(0, 1, 0, 1, 0, 26, 1)], 1);
  EXPECT_EQ(enable[idx(0, 1, 0, 1, 0, 26, 1)], 0);
  EXPECT_EQ(next[idx(0, 0, 0, 0, 0, 26, 1)], 27);  // break ended: wait for the line
}

// ============================================================================================
// Serial test interface sequencer (group 39)
// ============================================================================================

TEST(FamilyBTableSerialTestSequencer, StateTableForEveryIndex) {
  using namespace kb;
  const auto& next = __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__next_state;
  const auto& load = __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__load_out;
  const auto& shift = __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__shift;
  const auto& cload = __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__cload_h;
  const auto& strobe = __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__fle2cp2_asy_pre;
  for (unsigned modes = 0; modes < 32; ++modes)
    for (unsigned state = 0; state < 16; ++state) {
      const unsigned i = modes << 4 | state;
      const bool pc_obs = modes & 16, core_obs = modes & 8, crc = modes & 4, hvs = modes & 2,
                 idle = modes & 1;
      // The zero defaults are the expected values for states 11 to 15: no output and a return to
      // state 0 in the next step.
      unsigned n = 0, l = 0, s = 0, c = 0, f = 0;
      // With idle clear, state 0 loads and moves on at once. States 1 to 8 then shift, eight
      // shifts in all. State 8 skips 9 when hvs, crc or core_obs is set, and cload_h follows
      // pc_obs in state 9, so it is not raised in the modes that skip that state.
      if (state == 0) n = idle ? 0 : 1, l = idle ? 0 : 1;
      else if (state < 8) n = state + 1, s = 1;
      else if (state == 8) n = (hvs || crc || core_obs) ? 10 : 9, s = 1;
      else if (state == 9) n = 10, c = pc_obs;
      else if (state == 10) n = 11, f = 1;
      expect_at(next, "next_state", i, n);
      expect_at(load, "load_out", i, l);
      expect_at(shift, "shift", i, s);
      expect_at(cload, "cload_h", i, c);
      expect_at(strobe, "fle2cp2_asy_pre", i, f);
    }
  // A frame: twelve clocks with state 9, eleven in hvsprog mode.
  auto frame_clocks = [&](unsigned modes) {
    // Counts lookups until the state returns to 0, with a limit of 20 if it does not. The idle bit
    // must be clear in modes, or the machine would stay in 0 and the count would be 1.
    unsigned s = 0, n = 0;
    do s = next[modes << 4 | s], ++n;
    while (s != 0 && n < 20);
    return n;
  };
  // Through state 9 the walk visits states 0 to 11, twelve steps. In the next case the jump from 8
  // to 10 saves one.
  EXPECT_EQ(frame_clocks(0b10000), 12u);  // tc_pc_observe alone
  EXPECT_EQ(frame_clocks(0b00010), 11u);  // hvsprog_mode
}

// ============================================================================================
// Touch controller (groups 40 to 46)
// ============================================================================================

TEST(FamilyBTableTouchController, WindowComparatorListedEntries) {
  const auto& wcomp = kb::__Vtable40_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__wcomp;
  // By mode, columns (above, below) = 00, 01, 10, 11.
  const unsigned listed[8][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 0},
                                 {0, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  // ab holds above in bit 1 and below in bit 0, over the 3-bit mode. Mode 1 reports below, mode 2
  // above, mode 3 neither and mode 4 either of them; the other modes give 0.
  for (unsigned mode = 0; mode < 8; ++mode)
    for (unsigned ab = 0; ab < 4; ++ab) expect_at(wcomp, "wcomp", ab << 3 | mode, listed[mode][ab]);
}

TEST(FamilyBTableTouchController, ModePreDecodeListedEntries) {
  using namespace kb;
  const auto& ctsen = __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__ctsen_pre;
  const auto& sim = __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsim_pre;
  const auto& smm = __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsmm_pre;
  const auto& pol = __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactspol_pre;
  // With bit 3 of the index clear, the row is 0, 0, 1, 0 whatever the low bits are. With bit 3
  // set, the outputs copy the index bits: 13 is 1101 and gives 1, 1, 0, 1.
  const unsigned listed[16][4] = {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
                                  {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0},
                                  {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {1, 0, 1, 1},
                                  {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 1, 1, 1}};
  for (unsigned i = 0; i < 16; ++i) {
    expect_at(ctsen, "ctsen_pre", i, listed[i][0]);
    expect_at(sim, "pgactsim_pre", i, listed[i][1]);
    expect_at(smm, "pgactsmm_pre", i, listed[i][2]);
    expect_at(pol, "pgactspol_pre", i, listed[i][3]);
  }
}

TEST(FamilyBTableTouchController, CounterReloadsAndConverterSequencer) {
  using namespace kb;
  const auto& ccd = __Vtable42_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__ccd_cnt_rl_val;
  const auto& accu = __Vtable43_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__accu_cnt_rl_val;
  const auto& adc = __Vtable45_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_adc__DOT__state_nxt;
  // The reload values are 2^4 - 2, 2^5 - 2 and 2^6 - 2 for selections 1 to 3. Index bit 0 gates
  // them: when it is 0 the reload is 0 for each selection.
  const unsigned ccd_by_sel[4] = {0, 14, 30, 62};
  for (unsigned sel = 0; sel < 4; ++sel) {
    expect_at(ccd, "ccd_cnt_rl_val", sel << 1, 0);
    expect_at(ccd, "ccd_cnt_rl_val", sel << 1 | 1, ccd_by_sel[sel]);
  }
  // The reload is 2^i - 1 up to index 6, which gives 63; index 7 repeats 63 and does not go on to
  // 127.
  const unsigned accu_listed[8] = {0, 1, 3, 7, 15, 31, 63, 63};
  for (unsigned i = 0; i < 8; ++i) expect_at(accu, "accu_cnt_rl_val", i, accu_listed[i]);
  // The sequencer counts from 0 to 11 and then stays in 11. The unused codes 12 to 15 lead back to
  // 0.
  const unsigned adc_listed[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 0, 0, 0, 0};
  for (unsigned i = 0; i < 16; ++i) expect_at(adc, "state_nxt", i, adc_listed[i]);
}

// Small values of d are replaced by a listed length, and from a mode-dependent limit on d is
// passed through unchanged. The limit is 6 for sim alone, 1 for smm alone, and 4 when the two bits
// are equal.
TEST(FamilyBTableTouchController, FirstPhaseLength) {
  const auto& phz = kb::__Vtable44_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_afe__DOT__csd_phz_ca;
  for (unsigned sim = 0; sim < 2; ++sim)
    for (unsigned smm = 0; smm < 2; ++smm)
      for (unsigned d = 0; d < 256; ++d) {
        unsigned want;
        if (sim == 1 && smm == 0) {
          const unsigned short_phase[6] = {9, 9, 9, 9, 8, 7};
          // The bound matches the array length, so the list is not read past its end: d = 5 gives
          // 7, and d = 6 is the first value to pass through.
          want = d < 6 ? short_phase[d] : d;
        } else if (sim == 0 && smm == 1) {
          // Only d = 0 is replaced here; d = 1 already stands for itself, so the result falls from
          // 5 to 1 between the two.
          want = d == 0 ? 5 : d;
        } else {
          // For d below 4 the length is 8 - d, so 3 gives 5 while 4 passes through as 4. The
          // branch serves sim = smm = 0 as well as both set.
          const unsigned short_phase[4] = {8, 7, 6, 5};
          want = d < 4 ? short_phase[d] : d;
        }
        expect_at(phz, "csd_phz_ca", sim << 9 | smm << 8 | d, want);
      }
  struct row {
    unsigned sim, smm, d, out;
  };
  for (const row& r : {row{0, 0, 0, 8}, row{0, 0, 3, 5}, row{0, 0, 4, 4}, row{0, 1, 0, 5},
                       row{0, 1, 1, 1}, row{1, 0, 3, 9}, row{1, 0, 4, 8}, row{1, 0, 5, 7},
                       row{1, 0, 6, 6}, row{1, 1, 255, 255}})
    EXPECT_EQ(phz[r.sim << 9 | r.smm << 8 | r.d], r.out);
}

TEST(FamilyBTableTouchController, ConverterClockTap) {
  const auto& tap = kb::__Vtable46_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_presc__DOT__clk_adcps_pre;
  // Each selection taps one counter bit, from bit 1 to bit 4, so the output repeats after 4, 8, 16
  // or 32 counts.
  const unsigned tap_mask[4] = {0x02, 0x04, 0x08, 0x10};
  for (unsigned count = 0; count < 64; ++count)
    for (unsigned sel = 0; sel < 4; ++sel)
      expect_at(tap, "clk_adcps_pre", count << 2 | sel, (count & tap_mask[sel]) != 0);
  struct row {
    unsigned count, sel, out;
  };
  // Count 15 with selection 3 has all bits below the tap set and still gives 0, which shows that
  // the tap looks at bit 4 alone and not at the size of the count.
  for (const row& r : {row{2, 0, 1}, row{1, 0, 0}, row{4, 1, 1}, row{8, 2, 1}, row{16, 3, 1},
                       row{15, 3, 0}})
    EXPECT_EQ(tap[r.count << 2 | r.sel], r.out);
}

}  // namespace
