// I/O bus: address, write strobes and data, register selects, read multiplexer and watch hits.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// Carries the I/O bus's state between the steps of a pass. The decoded io_addr picks the read port
// whose byte is merged into io_rd_data; on the write side it is compared with register bus
// addresses to raise selects beside io_wr_data. Address decode therefore has to come before both.
struct IoBusSignals {
  // Matches on the address alone, for reads and writes: data 0x4E is bus 0x2E.
  chip::store_t<1> io_acc_4e;
  chip::store_t<1> io_acc_ae;
  chip::store_t<8> io_addr;
  // The merge ORs all 30 bytes without looking at io_port_en, so a port that is off must hold 0.
  // The length has to equal kPorts.
  chip::store_t<8> io_port_data[30];
  chip::store_t<1> io_port_en[30];
  chip::store_t<8> io_rd_data;
  chip::store_t<1> io_rsel_51;
  chip::store_t<1> io_rsel_c6;
  chip::store_t<1> io_rsel_ce;
  // Bit 1 of the address is ignored, so bus 0xED and 0xEF both raise it.
  chip::store_t<1> io_rsel_ed;
  // Takes core_wdata when io_wr_src_reg is set without core_bitio_wr, core_bitop_wdata in the
  // opposite case, and 0 when the two flags agree.
  chip::store_t<8> io_wr_data;
  chip::store_t<1> io_wr_src_reg;
  chip::store_t<1> io_wsel_20;  // kelto_b1: port A
  chip::store_t<1> io_wsel_21;
  chip::store_t<1> io_wsel_22;
  // In reset this and the other kWithReset selects go high together, whatever the address.
  chip::store_t<1> io_wsel_23;
  chip::store_t<1> io_wsel_24;
  chip::store_t<1> io_wsel_25;
  chip::store_t<1> io_wsel_26;
  chip::store_t<1> io_wsel_27;
  chip::store_t<1> io_wsel_28;
  chip::store_t<1> io_wsel_29;
  chip::store_t<1> io_wsel_2a;
  chip::store_t<1> io_wsel_2b;
  chip::store_t<1> io_wsel_2c;
  chip::store_t<1> io_wsel_2d;
  chip::store_t<1> io_wsel_2e;
  chip::store_t<1> io_wsel_35;
  chip::store_t<1> io_wsel_36;
  chip::store_t<1> io_wsel_37;
  chip::store_t<1> io_wsel_38;
  chip::store_t<1> io_wsel_39;
  chip::store_t<1> io_wsel_3b;
  chip::store_t<1> io_wsel_3d;
  chip::store_t<1> io_wsel_3e;
  chip::store_t<1> io_wsel_3f;
  // Held off in reset, and also while bit 1 of eeprom_ctrl_b01 is set.
  chip::store_t<1> io_wsel_41;
  chip::store_t<1> io_wsel_42;
  chip::store_t<1> io_wsel_43;
  chip::store_t<1> io_wsel_44;
  chip::store_t<1> io_wsel_45;
  chip::store_t<1> io_wsel_46;
  chip::store_t<1> io_wsel_47;
  chip::store_t<1> io_wsel_48;
  chip::store_t<1> io_wsel_4a;
  chip::store_t<1> io_wsel_4b;
  chip::store_t<1> io_wsel_4e;
  chip::store_t<1> io_wsel_50;
  chip::store_t<1> io_wsel_51;
  chip::store_t<1> io_wsel_53;
  chip::store_t<1> io_wsel_55;
  chip::store_t<1> io_wsel_5d;
  chip::store_t<1> io_wsel_5e;
  chip::store_t<1> io_wsel_5f;
  chip::store_t<1> io_wsel_62;
  chip::store_t<1> io_wsel_68;
  chip::store_t<1> io_wsel_69;
  chip::store_t<1> io_wsel_6b;
  chip::store_t<1> io_wsel_6c;
  chip::store_t<1> io_wsel_6d;
  chip::store_t<1> io_wsel_6e;
  chip::store_t<1> io_wsel_6f;
  chip::store_t<1> io_wsel_71;
  chip::store_t<1> io_wsel_72;
  chip::store_t<1> io_wsel_73;
  chip::store_t<1> io_wsel_75;  // kelto_b1: the fifth pin-change mask
  chip::store_t<1> io_wsel_7a;
  chip::store_t<1> io_wsel_7b;
  chip::store_t<1> io_wsel_7c;
  chip::store_t<1> io_wsel_7e;
  chip::store_t<1> io_wsel_7f;
  chip::store_t<1> io_wsel_80;
  chip::store_t<1> io_wsel_81;
  chip::store_t<1> io_wsel_82;
  chip::store_t<1> io_wsel_90;
  chip::store_t<1> io_wsel_91;
  chip::store_t<1> io_wsel_92;
  chip::store_t<1> io_wsel_a0;
  chip::store_t<1> io_wsel_a1;
  chip::store_t<1> io_wsel_a2;
  chip::store_t<1> io_wsel_ae;
  chip::store_t<1> io_wsel_b0;
  chip::store_t<1> io_wsel_b1;
  chip::store_t<1> io_wsel_b2;
  chip::store_t<1> io_wsel_b3;
  chip::store_t<1> io_wsel_b4;
  chip::store_t<1> io_wsel_bb;
  chip::store_t<1> io_wsel_bc;
  chip::store_t<1> io_wsel_db;
  chip::store_t<1> io_wsel_dc;
  chip::store_t<32> watch_addr;
  chip::store_t<1> watch_data_k1;
  chip::store_t<1> watch_data_k2;
  // A read in flight holds off the write strobe, except in reset.
  chip::store_t<1> watch_io_k2;
  chip::store_t<3> watch_kind;
  chip::store_t<1> watch_regs_k1;
};

}  // namespace kelto_b
