// Factory test-mode decode and test controller.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Provides the test controller's storage and has no logic of its own: mostly one-bit nets and
// flags, with a four-bit code, a four-bit count and three byte-wide latch values beside them.
struct TestModeSignals {
  chip::store_t<1> coretest_act;
  chip::store_t<1> coretest_locked;
  chip::store_t<1> coretest_pin_a;
  chip::store_t<1> coretest_pin_b;
  chip::store_t<1> tc__DOT__anatest_unqual;
  chip::store_t<1> tc__DOT__coretest3_unqual;
  chip::store_t<1> tc__DOT__coretest_unqual;
  chip::store_t<1> tc__DOT__crctest_unqual;
  chip::store_t<1> tc__DOT__hvsprogen_unqual;
  chip::store_t<1> tc__DOT__parprogen_exttim_unqual;
  chip::store_t<1> tc__DOT__parprogen_test_unqual;
  chip::store_t<1> tc__DOT__parprogen_unqual;
  chip::store_t<1> tc__DOT__testmode1_unqual;
  chip::store_t<1> tc__DOT__testmode2_unqual;
  chip::store_t<1> tc__DOT__testmode3_unqual;
  chip::store_t<1> tc__DOT__testmode4_unqual;
  chip::store_t<1> tc__DOT__testmode5_unqual;
  chip::store_t<1> tc__DOT__testmode6_unqual;
  chip::store_t<1> tc__DOT__vmdet_chara_unqual;
  chip::store_t<1> tc_anatest_act;
  // Four bits wide, so its values run from 0 to 15.
  chip::store_t<4> tc_code;
  chip::store_t<1> tc_core_observe;
  chip::store_t<1> tc_coretest3_act;
  // Also limited to 0 to 15; code that steps it should mask the sum with 0xF, as system_regs_next
  // masks its two-bit counts with 3.
  chip::store_t<4> tc_count;
  chip::store_t<1> tc_count_b3;
  chip::store_t<1> tc_count_b3_n;
  chip::store_t<1> tc_en;
  chip::store_t<1> tc_enable;
  // This value, tc_latch_b and tc_latch_src share one width, so a byte can pass between them
  // without losing bits.
  chip::store_t<8> tc_latch_a;
  chip::store_t<8> tc_latch_b;
  chip::store_t<8> tc_latch_src;
  chip::store_t<1> tc_mode_en;
  chip::store_t<1> tc_pin_sel_a;
  chip::store_t<1> tc_pin_sel_b;
  chip::store_t<1> tc_prog_gate;
  chip::store_t<1> tc_test3_on;
  chip::store_t<1> tc_test4_act;
  chip::store_t<1> tc_test4_on;
  chip::store_t<1> tc_test5_on;
  chip::store_t<1> tc_test_on;
  chip::store_t<1> test5_run;
  chip::store_t<1> test_clk_halt;
  chip::store_t<1> test_clk_mode;
  chip::store_t<1> test_en_latch;
  chip::store_t<1> test_en_pin;
  chip::store_t<1> test_prog_active;
  chip::store_t<1> test_prog_seen;
};

}  // namespace kelto_b
