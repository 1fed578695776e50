// Port pins, direction and output registers, pin overrides and pad nets.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "family_b/model/config.h"

namespace kelto_b {

// Where each port sits in port[].
enum PortIndex : unsigned { kPortA = 0, kPortB = 1, kPortC = 2, kPortD = 3, kPortE = 4 };

// Pin-change group k serves port B + k, or port A + k in a build with port A.
constexpr unsigned kPcGroupOfPortB = kConfig.has_port_a ? 1 : 0;

// The signals of one I/O port (A to E): the CPU-side direction and output registers, the pin levels
// the host presents, the two override layers of the peripherals, the pad nets, the pin latch that
// follows the pins while the I/O clock is high and the pin sample the CPU reads, registered from the
// latch on the rising I/O clock. Port A
// has only the registers and pins; ports C and E have fewer pins (port_c_bits, port_e_bits), their
// upper bits stay 0. A signal of one port only stays a field of its own below.
struct Port {
  chip::store_t<8> dir;
  chip::store_t<8> out;
  chip::store_t<8> pins;
  chip::store_t<8> ovr_dir;
  chip::store_t<8> ovr_en;
  chip::store_t<8> ovr_val;
  chip::store_t<8> ovr_val_en;
  chip::store_t<8> ovr2_dir;
  chip::store_t<8> ovr2_en;
  chip::store_t<8> ovr2_val;
  chip::store_t<8> ovr2_val_en;
  chip::store_t<8> pad_oe;
  chip::store_t<8> pad_out;
  chip::store_t<8> pin_latch;
  chip::store_t<8> pin_prev;  // the pin sample of the I/O clock: the latch taken at its rising edge
};

struct PortsSignals {
  chip::store_t<8> gpio_reg0;
  chip::store_t<8> gpio_reg1;
  chip::store_t<8> gpio_reg2;
  chip::store_t<1> ovr_c4_req;
  chip::store_t<1> par_oe_high;
  chip::store_t<8> pin_in_vector;
  chip::store_t<8> port_b_pin_net;
  chip::store_t<1> port_e_pc_detect;
  Port port[5];
};

}  // namespace kelto_b
