// Fuse and lock-bit latches and their decodes.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// kelto_b1's configuration byte is the third option byte (fuse_opt_b: 7 until the row load, then
// the row byte inverted with bits 4..3 clear). Its bit 6 keeps timers 3 and 4, the second two-wire
// and SPI units, the third serial port and the touch registers stopped, and drops the processor's
// writes of the start-frame registers, the bit at 0x4F and bit 7 of the ADC control B register.
constexpr unsigned kNvConfigRestrict = 6;

struct FusesSignals {
  chip::store_t<1> blbit01;
  chip::store_t<1> blbit02;
  chip::store_t<1> blbit11;
  chip::store_t<1> blbit12;
  chip::store_t<1> bod_event;
  chip::store_t<1> bod_off_req;
  chip::store_t<1> bod_reset_req;
  chip::store_t<1> boden_fuse;
  chip::store_t<1> cfd;
  chip::store_t<8> fuse_ext;
  chip::store_t<4> fuse_ext_latch;
  chip::store_t<8> fuse_high;
  chip::store_t<8> fuse_low;
  chip::store_t<8> fuse_low_gated;
  chip::store_t<8> fuse_low_latch;
  chip::store_t<8> fuse_opt_a;
  chip::store_t<8> fuse_opt_b;  // kelto_b1's configuration byte nv_config (bit 6: kNvConfigRestrict)
  chip::store_t<8> fuse_opt_hi;
  chip::store_t<1> fuse_opt_range;
  chip::store_t<3> ifusedc__DOT__bodl_fuse;
  chip::store_t<1> ifusedc__DOT__spmen;
  // Bit 3 of the high fuse as the option outputs give it (the EEPROM kept through a chip erase); the
  // latches' byte fuse_high_latch holds the other bits (its bit 3 stays 0).
  chip::store_t<1> fuse_ee_keep_latch;
  chip::store_t<12> lb_code_inv;
  chip::store_t<12> lb_code_latch;
  chip::store_t<1> lock_both0;
  chip::store_t<12> lock_code;
  chip::store_t<16> lock_code_new;
  chip::store_t<12> lock_code_snap;
  chip::store_t<4> lock_ext;
  chip::store_t<6> lock_field6;
  chip::store_t<4> lock_grp_illegal;
  chip::store_t<4> lock_grp_qual;
  chip::store_t<4> lock_grp_write;
  chip::store_t<8> lock_prog_bits;
  chip::store_t<1> lock_sel_b;
  chip::store_t<1> lock_sel_src;
};

}  // namespace kelto_b
