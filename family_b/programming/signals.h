// Serial, parallel and high-voltage programming interfaces.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Holds the state of the programming interfaces as plain fields, with no methods and no
// initialisers. SignalStore inherits it beside the other signal groups, so the model's blocks
// reach each field by its bare name. A field name must therefore stay unique across those bases,
// or an unqualified use becomes ambiguous and does not compile. Start values come from the store's
// power-up reset. The serial programming front end also keeps state outside this struct, in the
// pgm_ fields of SPI interface 0.
struct ProgrammingSignals {
  chip::store_t<7> hvsp_instr;
  chip::store_t<1> isp_addr_force;
  chip::store_t<1> isp_addr_sel;
  chip::store_t<1> isp_addr_strobe;
  chip::store_t<1> isp_alt_addr;
  chip::store_t<1> isp_alt_ext;
  chip::store_t<1> isp_alt_sel;
  chip::store_t<1> isp_any_strobe;
  chip::store_t<1> isp_cnt_strobe;
  chip::store_t<1> isp_ext_sel;
  chip::store_t<1> isp_ext_strobe;
  chip::store_t<1> isp_fuse_wr;
  chip::store_t<1> isp_load_flag;
  chip::store_t<1> isp_poll_flag;
  chip::store_t<1> isp_read_flag;
  chip::store_t<1> isp_strobe_1_n;
  chip::store_t<1> isp_strobe_2_n;
  chip::store_t<1> isp_wr_block;
  chip::store_t<1> isp_wr_ok;
  chip::store_t<1> pmload_done;
  chip::store_t<1> prog_active;
  // Two bits wide, unlike the one-bit fields around it, so it ranges from 0 to 3 and a plain truth
  // test cannot tell 1, 2 and 3 apart.
  chip::store_t<2> prog_addr_wr;
  chip::store_t<8> prog_byte;
  chip::store_t<1> prog_byte_load;
  // Ten bits, 0 to 1023, so it does not fit a byte: a cast to uint8_t would drop bits 8 and 9 and
  // turn 0x104 into 0x04.
  chip::store_t<10> prog_cmd;
  chip::store_t<7> prog_ctl_vec;
  chip::store_t<1> prog_free_cfg;
  chip::store_t<1> prog_hv_serial;
  chip::store_t<8> prog_hvs_byte;
  chip::store_t<1> prog_idle_n;
  chip::store_t<1> prog_if_active;
  chip::store_t<1> prog_if_active_d1;
  chip::store_t<1> prog_if_active_d2;
  chip::store_t<1> prog_lock_erase;
  chip::store_t<1> prog_lock_pass;
  chip::store_t<1> prog_lock_test;
  chip::store_t<1> prog_op_004;
  chip::store_t<1> prog_op_008;
  chip::store_t<1> prog_op_040;
  chip::store_t<1> prog_op_080;
  chip::store_t<1> prog_op_104;
  chip::store_t<1> prog_op_182;
  chip::store_t<1> prog_op_1c2;
  chip::store_t<1> prog_op_erase;
  chip::store_t<1> prog_op_read;
  chip::store_t<1> prog_op_rmem;
  chip::store_t<1> prog_op_sel2;
  chip::store_t<1> prog_op_wmem;
  chip::store_t<1> prog_op_write;
  chip::store_t<1> prog_or_reset;
  chip::store_t<8> prog_par_byte;
  chip::store_t<1> prog_par_byte_en;
  chip::store_t<1> prog_par_exttim;
  chip::store_t<1> prog_par_mode;
  chip::store_t<1> prog_par_n;
  chip::store_t<1> prog_par_pin_b6_q;
  chip::store_t<1> prog_par_req;
  chip::store_t<1> prog_par_test;
  chip::store_t<8> prog_rd_byte_n;
  chip::store_t<1> prog_ser_at16;
  chip::store_t<1> prog_ser_at32;
  chip::store_t<8> prog_ser_byte;
  chip::store_t<8> prog_ser_cmd_byte;
  chip::store_t<1> prog_strobe_0;
  chip::store_t<1> prog_strobe_1;
  chip::store_t<1> prog_strobe_2;
  chip::store_t<1> prog_strobe_3;
  chip::store_t<1> prog_strobe_4;
  chip::store_t<1> prog_strobe_5;
  chip::store_t<1> prog_strobe_6;
  chip::store_t<1> prog_wr_lock;
  chip::store_t<1> prog_wr_lock_any;
};

}  // namespace kelto_b
