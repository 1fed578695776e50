// Port pins, direction and output registers, pin overrides and pad nets.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

struct PortsSignals {
  chip::store_t<8> gpio_reg0;
  chip::store_t<8> gpio_reg1;
  chip::store_t<8> gpio_reg2;
  chip::store_t<1> ovr_c4_req;
  chip::store_t<1> par_oe_high;
  chip::store_t<8> pin_in_vector;
  chip::store_t<8> pin_prev_b;
  chip::store_t<kConfig.port_c_bits> pin_prev_c;
  chip::store_t<8> pin_prev_d;
  chip::store_t<kConfig.port_e_bits> pin_prev_e;
  chip::store_t<8> port_a_dir;
  chip::store_t<8> port_a_out;
  chip::store_t<8> port_a_pins;
  chip::store_t<8> port_b_ovr2_dir;
  chip::store_t<8> port_b_ovr2_en;
  chip::store_t<8> port_b_ovr2_val;
  chip::store_t<8> port_b_ovr2_val_en;
  chip::store_t<8> port_b_ovr_dir;
  chip::store_t<8> port_b_ovr_en;
  chip::store_t<8> port_b_ovr_val;
  chip::store_t<8> port_b_ovr_val_en;
  chip::store_t<8> port_b_pad_oe;
  chip::store_t<8> port_b_pad_out;
  chip::store_t<8> port_b_pin_latch;
  chip::store_t<8> port_b_pin_net;
  chip::store_t<8> port_b_pins;
  chip::store_t<kConfig.port_c_bits> port_c_ovr2_dir;
  chip::store_t<kConfig.port_c_bits> port_c_ovr2_en;
  chip::store_t<kConfig.port_c_bits> port_c_ovr2_val;
  chip::store_t<kConfig.port_c_bits> port_c_ovr2_val_en;
  chip::store_t<kConfig.port_c_bits> port_c_ovr_dir;
  chip::store_t<kConfig.port_c_bits> port_c_ovr_en;
  chip::store_t<kConfig.port_c_bits> port_c_ovr_val;
  chip::store_t<kConfig.port_c_bits> port_c_ovr_val_en;
  chip::store_t<kConfig.port_c_bits> port_c_pad_oe;
  chip::store_t<kConfig.port_c_bits> port_c_pad_out;
  chip::store_t<kConfig.port_c_bits> port_c_pin_latch;
  chip::store_t<kConfig.port_c_bits> port_c_pins;
  chip::store_t<8> port_d_ovr2_dir;
  chip::store_t<8> port_d_ovr2_en;
  chip::store_t<8> port_d_ovr2_val;
  chip::store_t<8> port_d_ovr2_val_en;
  chip::store_t<8> port_d_ovr_dir;
  chip::store_t<8> port_d_ovr_en;
  chip::store_t<8> port_d_ovr_val;
  chip::store_t<8> port_d_ovr_val_en;
  chip::store_t<8> port_d_pad_oe;
  chip::store_t<8> port_d_pad_out;
  chip::store_t<8> port_d_pin_latch;
  chip::store_t<8> port_d_pins;
  chip::store_t<kConfig.port_e_bits> port_e_ovr2_dir;
  chip::store_t<kConfig.port_e_bits> port_e_ovr2_en;
  chip::store_t<kConfig.port_e_bits> port_e_ovr2_val;
  chip::store_t<kConfig.port_e_bits> port_e_ovr2_val_en;
  chip::store_t<kConfig.port_e_bits> port_e_ovr_dir;
  chip::store_t<kConfig.port_e_bits> port_e_ovr_en;
  chip::store_t<kConfig.port_e_bits> port_e_ovr_val;
  chip::store_t<kConfig.port_e_bits> port_e_ovr_val_en;
  chip::store_t<kConfig.port_e_bits> port_e_pad_oe;
  chip::store_t<kConfig.port_e_bits> port_e_pad_out;
  chip::store_t<1> port_e_pc_detect;
  chip::store_t<kConfig.port_e_bits> port_e_pin_in;
  chip::store_t<kConfig.port_e_bits> port_e_pins;
  chip::store_t<8> portb_dir;
  chip::store_t<8> portb_out;
  chip::store_t<kConfig.port_c_bits> portc_dir;
  chip::store_t<kConfig.port_c_bits> portc_out;
  chip::store_t<8> portd_dir;
  chip::store_t<8> portd_out;
  chip::store_t<kConfig.port_e_bits> porte_dir;
  chip::store_t<kConfig.port_e_bits> porte_out;
};

}  // namespace kelto_b
