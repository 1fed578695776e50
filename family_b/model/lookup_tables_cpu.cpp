// CPU-side truth tables: flash-interface time-out and boot masks, test-mode decode, return-address
// sequencer, reset address, device configuration and serial test interface (groups 23, 24, 31 to
// 34 and 39).
#include <initializer_list>

#include <type_traits>

#include "family_b/model/lookup_tables.h"
#include "family_b/model/lookup_tables_fill.h"

namespace kelto_b {
namespace {

using lut_fill::bit;
using lut_fill::field;
using lut_fill::fill;

// ----- Self-programming time-out (group 23) -----------------------------------------------------
// A command write starts the count in state 0; an executing instruction in states 1 to 5 returns
// to idle; otherwise the machine reaches state 6, the time-out, five steps after leaving 0.
// Index: spm_exec (5), spm_done (4), spm_cmd_valid (3), state (2:0).
constexpr unsigned spm_tmo_next(unsigned i) {
  const unsigned s = field(i, 0, 3);
  const bool wr = bit(i, 3), exec = bit(i, 4) || bit(i, 5);
  if (s == 0) return wr ? 1 : 0;
  if (s <= 5) return exec ? 0 : s + 1;
  return 0;
}
constexpr unsigned spm_tmo_clear(unsigned i) { return field(i, 0, 3) == 6 ? 1 : 0; }

// ----- Boot-section masks (group 24) ------------------------------------------------------------
// Index: half_bootsize (2), boot-size field (1:0).
constexpr unsigned pc_bootmask(unsigned i) { return ((2u << field(i, 0, 2)) - 1u) >> bit(i, 2); }
constexpr unsigned pcmaxmask(unsigned i) { return 0x0Fu >> bit(i, 2); }

// ----- Test-mode decode (group 31) --------------------------------------------------------------
// Each output is 1 for its own set of test-mode codes (bit c of the mask = code c). The codes of
// the factory modes are this design's own; code 0, the power-up code, selects no mode that
// another block reads. Only parprogen_test depends on tc_en: one code with tc_en = 0, none with 1.
struct tc_code_sets {
  std::uint16_t anatest, coretest, coretest3, crctest, hvsprogen, parprogen, parprogen_exttim,
      parprogen_test_off, testmode1, testmode2, testmode3, testmode4, testmode5, testmode6,
      vmdet_chara;
};
constexpr std::uint16_t codes(std::initializer_list<unsigned> list) {
  std::uint16_t m = 0;
  for (unsigned c : list) m = static_cast<std::uint16_t>(m | (1u << c));
  return m;
}
#if KELTO_B_BUILD == 1
constexpr tc_code_sets tc_sets{
    codes({1}),       codes({1, 2}),  codes({3}),  codes({14}), codes({4, 5, 6}),
    codes({4, 5, 6, 7, 8, 12}), codes({6}), codes({14}), codes({7}), codes({9}),
    codes({10}),      codes({11}),    codes({12}), codes({13}), codes({15})};
#else
constexpr tc_code_sets tc_sets{
    codes({1}),       codes({1, 2}),  codes({3}),  codes({}),   codes({4, 5, 6}),
    codes({4, 5, 6, 7, 8, 9}), codes({6}), codes({14}), codes({7}), codes({}),
    codes({10}),      codes({11}),    codes({12}), codes({}),   codes({13})};
#endif

// Index: tc_en (4), tc_code (3:0).
template <std::uint16_t tc_code_sets::*Set>
constexpr unsigned tc_decode(unsigned i) {
  return (tc_sets.*Set >> field(i, 0, 4)) & 1u;
}
constexpr unsigned tc_parprogen_test(unsigned i) {
  return bit(i, 4) ? 0 : (tc_sets.parprogen_test_off >> field(i, 0, 4)) & 1u;
}

// ----- Return-address sequencer (group 32) ------------------------------------------------------
// States: 0 idle, 1 and 2 save (low byte, high byte, third byte), 3 to 5 restore (reads at SP+1
// onward, each byte delivered a step later). Index: pc3bytes (5), restore (4), save (3), state.
struct rmst_out {
  unsigned nstate, pcdrv, pcldram, dec1, inc1;
};
constexpr rmst_out rmst(unsigned i) {
  const bool pc3 = bit(i, 5), restore = bit(i, 4), save = bit(i, 3);
  switch (field(i, 0, 3)) {
    case 0:
      if (save) return {1, 1, 0, 1, 0};  // a save wins over a restore
      if (restore) return {3, 0, 0, 0, 1};
      return {0, 0, 0, 0, 0};
    case 1: return {pc3 ? 2u : 0u, 2, 0, 1, 0};
    case 2: return {0, 3, 0, 1, 0};
    case 3: return {4, 0, pc3 ? 3u : 2u, 0, 1};
    case 4: return pc3 ? rmst_out{5, 0, 2, 0, 1} : rmst_out{0, 0, 1, 0, 0};
    case 5: return {0, 0, 1, 0, 0};
    default: return {0, 0, 0, 0, 0};  // 6 and 7 are never entered
  }
}

// ----- Reset address (group 33) -----------------------------------------------------------------
// With the boot-reset select the reset address is the first word of the boot section, which the
// build's configuration gives per boot size. Index: half_bootsize (3), boot size (2:1), boot-reset
// select (0).
constexpr unsigned reset_address(unsigned i) {
  return bit(i, 0) ? kConfig.boot_reset_vector[bit(i, 3)][field(i, 1, 2)] : 0u;
}

// ----- Device configuration (group 34) ----------------------------------------------------------
// The rows are the build's device data (the configuration's device table).
template <auto DevCfgRow::*Out>
constexpr auto devcfg_table() {
  using T = std::remove_cv_t<std::remove_reference_t<decltype(DevCfgRow{}.*Out)>>;
  return fill<T, devcfg_entries>([](unsigned i) { return kConfig.devcfg[i].*Out; });
}

// ----- Serial test interface sequencer (group 39) -----------------------------------------------
// Load (0), eight shifts (1..8), optional state 9, strobe state 10, closing state 11.
// Index: pc_observe (8), core_observe (7), crc_mode (6), hvsprog (5), idle (4), state (3:0).
struct sertest_out {
  unsigned next, load_out, shift, cload_h, fle2cp2;
};
constexpr sertest_out sertest(unsigned i) {
  const bool pc_obs = bit(i, 8), core_obs = bit(i, 7), crc = bit(i, 6), hvs = bit(i, 5),
             idle = bit(i, 4);
  const unsigned s = field(i, 0, 4);
  if (s == 0) return idle ? sertest_out{0, 0, 0, 0, 0} : sertest_out{1, 1, 0, 0, 0};
  if (s <= 7) return {s + 1, 0, 1, 0, 0};
  if (s == 8) return {(hvs || crc || core_obs) ? 10u : 9u, 0, 1, 0, 0};
  if (s == 9) return {10, 0, 0, pc_obs ? 1u : 0u, 0};
  if (s == 10) return {11, 0, 0, 0, 1};
  return {0, 0, 0, 0, 0};
}

}  // namespace

constexpr lut8<64> __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ntstate = fill<std::uint8_t, 64>(spm_tmo_next);
constexpr lut8<64> __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ioclrtmout = fill<std::uint8_t, 64>(spm_tmo_clear);

constexpr lut8<8> __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pcmaxmask = fill<std::uint8_t, 8>(pcmaxmask);
constexpr lut8<8> __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pc_bootmask = fill<std::uint8_t, 8>(pc_bootmask);

constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__anatest_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::anatest>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::coretest>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest3_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::coretest3>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__crctest_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::crctest>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__hvsprogen_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::hvsprogen>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::parprogen>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_exttim_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::parprogen_exttim>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_test_unqual = fill<std::uint8_t, 32>(tc_parprogen_test);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode1_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode1>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode2_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode2>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode3_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode3>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode4_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode4>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode5_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode5>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode6_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::testmode6>);
constexpr lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__vmdet_chara_unqual = fill<std::uint8_t, 32>(tc_decode<&tc_code_sets::vmdet_chara>);

constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcdrv = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).pcdrv; });
constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcldram = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).pcldram; });
constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__nstate = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).nstate; });
constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__dec1_fsm = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).dec1; });
constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__inc1_fsm = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).inc1; });
constexpr lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__ramrepc = fill<std::uint8_t, 64>([](unsigned i) { return rmst(i).inc1; });

constexpr lut16<16> __Vtable33_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__np__DOT__nxpcreset = fill<std::uint16_t, 16>(reset_address);

constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__all_boot = devcfg_table<&DevCfgRow::all_boot>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__bigmem = devcfg_table<&DevCfgRow::bigmem>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_bootsize = devcfg_table<&DevCfgRow::half_bootsize>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_eeprom = devcfg_table<&DevCfgRow::half_eeprom>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_flash = devcfg_table<&DevCfgRow::half_flash>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_ram = devcfg_table<&DevCfgRow::half_ram>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_sp = devcfg_table<&DevCfgRow::half_sp>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__holdpc_fle2_qual = devcfg_table<&DevCfgRow::holdpc_fle2_qual>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__irq1wdadr = devcfg_table<&DevCfgRow::irq1wdadr>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__pc3bytes = devcfg_table<&DevCfgRow::pc3bytes>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_eeprom = devcfg_table<&DevCfgRow::quarter_eeprom>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_flash = devcfg_table<&DevCfgRow::quarter_flash>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_ram = devcfg_table<&DevCfgRow::quarter_ram>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_sp = devcfg_table<&DevCfgRow::quarter_sp>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__smallio = devcfg_table<&DevCfgRow::smallio>();
constexpr lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__sp2bytes = devcfg_table<&DevCfgRow::sp2bytes>();
constexpr lut16<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__moncom_signature =
    devcfg_table<&DevCfgRow::moncom_signature>();

constexpr lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__next_state = fill<std::uint8_t, 512>([](unsigned i) { return sertest(i).next; });
constexpr lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__cload_h = fill<std::uint8_t, 512>([](unsigned i) { return sertest(i).cload_h; });
constexpr lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__load_out = fill<std::uint8_t, 512>([](unsigned i) { return sertest(i).load_out; });
constexpr lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__fle2cp2_asy_pre = fill<std::uint8_t, 512>([](unsigned i) { return sertest(i).fle2cp2; });
constexpr lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__shift = fill<std::uint8_t, 512>([](unsigned i) { return sertest(i).shift; });

}  // namespace kelto_b
