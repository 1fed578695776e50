// Family B decode and next-state truth tables: one constant array per output, 46 groups.
//
// A group's outputs are all read at one index, the concatenation of its named inputs, most
// significant first (given below per group). An entry is the output right-aligned in a byte, or
// in a 16-bit word for the three 16-bit outputs. The arrays are process-wide constants; every
// chip model reads the same copy. Contents are computed at compile time from the logic each group
// stands for (lookup_tables_*.cpp).
//
// Every build declares every array under the same name, so the family's shared code compiles in
// each build; a build that lacks a module simply never reads its tables. Where the contents differ
// between builds, KELTO_B_BUILD selects them (2: kelto_b2, 1: kelto_b1, 3: kelto_b3).
#pragma once
#include <array>

#include "family_b/model/config.h"
#include <cstddef>
#include <cstdint>

#ifndef KELTO_B_BUILD
#error "KELTO_B_BUILD must name the family B build (2, 1 or 3)"
#endif
#if KELTO_B_BUILD != 1 && KELTO_B_BUILD != 2 && KELTO_B_BUILD != 3
#error "KELTO_B_BUILD must be 2, 1 or 3"
#endif

namespace kelto_b {

template <std::size_t N>
using lut8 = std::array<std::uint8_t, N>;
template <std::size_t N>
using lut16 = std::array<std::uint16_t, N>;

// Size and index of the device-configuration table (group 34), which the build owns.
//   kelto_b2: 8 entries, devcfg_idx2 << 2 | dev_sel (2 bits)
//   kelto_b1: 4 entries, dev_sel (1 bit) << 1 | 1
//   kelto_b3: 16 entries, devcfg_idx2 << 3 | dev_sel_b << 2 | dev_sel (2 bits)
inline constexpr std::size_t devcfg_entries = kConfig.devcfg_rows;

constexpr unsigned devcfg_index(unsigned devcfg_idx2, unsigned dev_sel, unsigned dev_sel_b = 0) {
  return devcfg_row_index(kConfig, devcfg_idx2, dev_sel, dev_sel_b);
}

// ---------------------------------------------------------------------------------------------
// Groups 1 to 4: lock-bit group cells lb_group_0..3 of the NVM write state machine (equal
// contents). Index: nreq (2) = requested value inverted, code (4) = current lock code,
// alt (1) = lb_alt_write, erase (1) = lb_erase. Outputs: modify, illegal code, new code.
extern const lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__qual_lb_mod_grp;
extern const lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__illegal_lb_state;
extern const lut8<256> __Vtable1_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_0__lockbits_int_repr;
extern const lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__qual_lb_mod_grp;
extern const lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__illegal_lb_state;
extern const lut8<256> __Vtable2_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_1__lockbits_int_repr;
extern const lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__qual_lb_mod_grp;
extern const lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__illegal_lb_state;
extern const lut8<256> __Vtable3_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_2__lockbits_int_repr;
extern const lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__qual_lb_mod_grp;
extern const lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__illegal_lb_state;
extern const lut8<256> __Vtable4_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT____Vcellout__lb_group_3__lockbits_int_repr;

// Group 5: expected check value of an erased memory for the erase verification, per memory
// size. Index: bigmem, half_flash, quarter_flash. 16-bit entries; device data of each build.
extern const lut16<8> __Vtable5_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected;

// Group 6: EEPROM write sequencer fle2ee (seven Gray-coded steps per write) and its strobes.
// Index: start (1) = watch_eeprom_k1, state (3) = fle2ee_state.
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_we;
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_load;
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_busy;
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_e2_load;
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__sw_dm_pagel;
extern const lut8<16> __Vtable6_sim_top__DOT__IALO__DOT__ISYNT__DOT__IFLE2__DOT__fle2mod__DOT__fle2ee__DOT__nstate;

// Group 7: boot-lock protection bits from the decoded lock bits.
// Index: lock_prog_bits[5:0] (6), ifusedc.spmen (1), all_boot (1).
extern const lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit01;
extern const lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit02;
extern const lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit11;
extern const lut8<256> __Vtable7_sim_top__DOT__IALO__DOT__ISYNT__DOT__blbit12;

// Group 8: extended-fuse decode: clock-failure detection, brown-out level, self-programming
// enable. Index: cpu_run_qual (1), fuse_ext_latch (4), all_boot (1).
extern const lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__cfd;
extern const lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__spmen;
extern const lut8<64> __Vtable8_sim_top__DOT__IALO__DOT__ISYNT__DOT__ifusedc__DOT__bodl_fuse;

// Group 9: brown-out detector enable. Index: bod_off_req (1), ifusedc.bodl_fuse (3),
// configuration bits (3, no effect), bod_test (1), prog_active (1).
extern const lut8<512> __Vtable9_sim_top__DOT__IALO__DOT__ISYNT__DOT__boden_fuse;

// Group 10: CRC generator state machine of the CRC test mode.
// Index: pc_zero (1), crc_mode (1), bit_zero (1), pc_end (1), state (2) = icrcgen_state.
extern const lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__crcdone;
extern const lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__crcen;
extern const lut8<64> __Vtable10_sim_top__DOT__IALO__DOT__ISYNT__DOT__icrcgen__DOT__nstate;

// Groups 11, 18, 19: capture-input noise filter of timers 1, 3 and 4 (equal contents).
// Index: fall (1), rise (1), in (1), nc (1) = filter enable, state (3).
extern const lut8<128> __Vtable11_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim1__DOT__next_state;
extern const lut8<128> __Vtable18_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim3__DOT__next_state;
extern const lut8<128> __Vtable19_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim4__DOT__next_state;

// Groups 12 to 17: timer 2 register-update handshakes into the asynchronous clock domain, for
// the prescaler reset, tccra, tccrb, tcnt, ocra and ocrb (equal contents).
// Index: wr (1), tick (1) = tim2_async_tick, state (2).
extern const lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_fsm__DOT__next_state;
extern const lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_sync_wr;
extern const lut8<16> __Vtable12_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__prescale_reset_wr_busy;
extern const lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_fsm__DOT__next_state;
extern const lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_sync_wr;
extern const lut8<16> __Vtable13_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccra_wr_busy;
extern const lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_fsm__DOT__next_state;
extern const lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_sync_wr;
extern const lut8<16> __Vtable14_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tccrb_wr_busy;
extern const lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_fsm__DOT__next_state;
extern const lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_sync_wr;
extern const lut8<16> __Vtable15_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__tcnt_wr_busy;
extern const lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_fsm__DOT__next_state;
extern const lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_sync_wr;
extern const lut8<16> __Vtable16_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocra_wr_busy;
extern const lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_fsm__DOT__next_state;
extern const lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_sync_wr;
extern const lut8<16> __Vtable17_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__tim__DOT__tim2__DOT__ocrb_wr_busy;

// Groups 20, 21: host-mode serial-clock strobe of SPI 0 and SPI 1 (equal contents).
// Index: count (6) = prescaler counter, rate (2) = ctrl bits 1:0, x2 (1) = status bit 0.
extern const lut8<512> __Vtable20_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck;
extern const lut8<512> __Vtable21_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck;

// Group 22: ADC-interface conversion sequencer.
// Index: reinit (1), free (1), done (1), en (1), start (1), state (3) = adc_state.
extern const lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__adsc;
extern const lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__next_state;
extern const lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__reg_upd_en;
extern const lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__start_conv;
extern const lut8<256> __Vtable22_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iadcif__DOT__fsm__DOT__en_write_res;

// Group 23: self-programming time-out of the flash interface (clears the control register when
// the prepared instruction does not follow within five steps).
// Index: spm_exec (1), spm_done (1), spm_cmd_valid (1), state (3) = spm_tmo_state.
extern const lut8<64> __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ntstate;
extern const lut8<64> __Vtable23_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__ioclrtmout;

// Group 24: boot-section masks of the flash interface (128-word block numbers).
// Index: half_bootsize (1), boot-size field (2).
extern const lut8<8> __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pcmaxmask;
extern const lut8<8> __Vtable24_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__iflshifrww__DOT__pc_bootmask;

// Groups 25, 28: successor of the two-wire power-down bit counter (Gray count 0..8), for
// io.i2c0 and io.i2c1 (equal contents). Index: count (4).
extern const lut8<16> __Vtable25_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__count_pd_new;
extern const lut8<16> __Vtable28_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__count_pd_new;

// Groups 26, 29: two-wire power-down address recogniser, next state and outputs (equal contents).
// Index: adr (1), cnt8 (1), stop (1), cnt0 (1), start (1), state (2).
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__init_counter_pd_bar;
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state;
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__sda_out_pd;
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_pd;
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__shift_en_pd;
extern const lut8<128> __Vtable26_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pwrdwn__DOT__start_reset_tmp;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__init_counter_pd_bar;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__ctrl_pd__DOT__new_state;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__sda_out_pd;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_pd;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__shift_en_pd;
extern const lut8<128> __Vtable29_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pwrdwn__DOT__start_reset_tmp;

// Groups 27, 30: output decode of the two-wire byte-level controller state (equal contents).
// Index: ack_en (1), rw (1), sda_bit (1), state (7).
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__pd;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__scl_rst;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_free;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__talk_sda;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bus_owner;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2sto_rst;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__freeze_sck;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__listen_sda;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ignore_i2sta;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__bit_count_rst;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__arbitration_lost;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__i2int_set_normal;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__enable_shift_data;
extern const lut8<1024> __Vtable27_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c0__DOT__ctrl__DOT__status_code_out;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__pd;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__scl_rst;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_free;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__talk_sda;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bus_owner;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2sto_rst;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__freeze_sck;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__listen_sda;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ignore_i2sta;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__bit_count_rst;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__arbitration_lost;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__i2int_set_normal;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__enable_shift_data;
extern const lut8<1024> __Vtable30_sim_top__DOT__IALO__DOT__ISYNT__DOT__io__DOT__i2c1__DOT__ctrl__DOT__status_code_out;

// Group 31: test-mode decode of the test controller: one request per factory mode.
// Index: tc_en (1, tied to 1), tc_code (4). kelto_b1 decodes two more modes (testmode2,
// testmode6) and other codes for three outputs; those two arrays are all 0 in the other builds.
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__anatest_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__coretest3_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__crctest_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__hvsprogen_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_exttim_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__parprogen_test_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode1_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode2_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode3_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode4_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode5_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__testmode6_unqual;
extern const lut8<32> __Vtable31_sim_top__DOT__IALO__DOT__ISYNT__DOT__tc__DOT__vmdet_chara_unqual;

// Group 32: return-address sequencer of the program-counter unit (stack byte steps of calls,
// interrupts and returns). Index: pc3bytes (1), apc_restore_req (1), apc_save_req (1), state (3).
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcdrv;
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__pcldram;
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__nstate;
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__dec1_fsm;
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__rmst__DOT__inc1_fsm;
extern const lut8<64> __Vtable32_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__ramrepc;

// Group 33: reset word address from the boot-reset and boot-size fuses (16-bit entries; 13-bit
// addresses in kelto_b3). Index: half_bootsize (1), boot-size field (2), boot-reset select (1).
extern const lut16<16> __Vtable33_sim_top__DOT__IALO__DOT__ISYNT__DOT__core__DOT__apc__DOT__np__DOT__nxpcreset;

// Group 34: device configuration: memory sizes, vector spacing, boot layout and identification
// word of the selected device variant. Index: devcfg_index() above, devcfg_entries entries.
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__all_boot;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__bigmem;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_bootsize;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_eeprom;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_flash;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_ram;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__half_sp;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__holdpc_fle2_qual;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__irq1wdadr;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__pc3bytes;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_eeprom;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_flash;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_ram;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__quarter_sp;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__smallio;
extern const lut8<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__sp2bytes;
extern const lut16<devcfg_entries> __Vtable34_sim_top__DOT__IALO__DOT__ISYNT__DOT__moncom_signature;

// Group 35: crystal-failure monitor, next state.
// Index: ack_edge (1), miss (1), hold (2), started (1), state (3).
extern const lut8<256> __Vtable35_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__next_state;

// Group 36: crystal-failure monitor, registered outputs.
// Index: miss (1), hold (2), state (3), rst (1) = xosc_mon_count_reset.
extern const lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__xosc_fail;
extern const lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__hold_count;
extern const lut8<128> __Vtable36_sim_top__DOT__IALO__DOT__ISYNT__DOT__ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync;

// Group 37: debug-monitor link phase-clock enable. Index: count (3) = new moncom_phy_div,
// speed (3) = moncom_phy_speed.
extern const lut8<64> __Vtable37_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_clk;

// Group 38: debug-monitor link frame state machine (receive 1..10, transmit 16..27).
// Index: rx_bit (1), sh0 (1), rx_tick (1), tx_req (1), start (1), state (5), tx_tick (1).
extern const lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__rxtx_next_state;
extern const lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_enable;
extern const lut8<2048> __Vtable38_sim_top__DOT__IALO__DOT__ISYNT__DOT__imoncom__DOT__acc__DOT__phy__DOT__tx_shift_load;

// Group 39: serial test interface sequencer (load, eight shifts, strobes).
// Index: tc_pc_observe, tc_core_observe, crc_mode, hvsprog_mode, isertestif_idle (1 each), state (4).
extern const lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__next_state;
extern const lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__cload_h;
extern const lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__load_out;
extern const lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__isertestif__DOT__fle2cp2_asy_pre;
extern const lut8<512> __Vtable39_sim_top__DOT__IALO__DOT__ISYNT__DOT__shift;

// Group 40: touch-controller window comparator. Index: above (1), below (1), mode (3).
extern const lut8<32> __Vtable40_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__wcomp;

// Group 41: touch-controller mode-register pre-decode. Index: ptc_reg_e2 bits 3:0.
extern const lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__ctsen_pre;
extern const lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsim_pre;
extern const lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactsmm_pre;
extern const lut8<16> __Vtable41_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__pgactspol_pre;

// Group 42: charge-transfer counter reload value. Index: ccd_sel (2), reload (1).
extern const lut8<8> __Vtable42_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__ccd_cnt_rl_val;

// Group 43: accumulation counter reload value. Index: accu_sel (3).
extern const lut8<8> __Vtable43_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__accu_cnt_rl_val;

// Group 44: length of the analog front end's first phase. Index: sim (1), smm (1), delay (8).
extern const lut8<1024> __Vtable44_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_afe__DOT__csd_phz_ca;

// Group 45: successive-approximation converter sequencer, next state. Index: state (4).
extern const lut8<16> __Vtable45_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_fsm_main__DOT__i_cts_adc_plus_fsm_adc__DOT__state_nxt;

// Group 46: converter clock tap of the acquisition prescaler. Index: count (6), sel (2).
extern const lut8<256> __Vtable46_sim_top__DOT__IALO__DOT__ISYNT__DOT__i_ptc__DOT__u_cts__DOT__i_cts_adc_plus_presc__DOT__clk_adcps_pre;

}  // namespace kelto_b
