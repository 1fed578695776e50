// SPI interfaces 0 and 1 and the serial programming front end.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// The signals of one SPI interface. Interface 0 also carries the serial programming front end (the
// pgm_ fields and the terms around them) and interface 1 a few terms of its own; a field an
// interface does not have stays 0. The configuration says which interfaces exist (spi_ports).
struct Spi {
  chip::store_t<1> aux_a;
  chip::store_t<1> aux_b;
  chip::store_t<1> aux_c;
  chip::store_t<1> aux_net;
  chip::store_t<5> bit_count;
  chip::store_t<1> busy;
  chip::store_t<1> client_sel;
  chip::store_t<1> count_full;
  chip::store_t<5> count_next;  // the bit count staged before the edge's other rows
  chip::store_t<8> ctrl;
  chip::store_t<8> data;
  chip::store_t<1> done_evt;
  chip::store_t<1> host_start;
  chip::store_t<1> instr_ok;
  chip::store_t<1> last_sample;
  chip::store_t<1> master_act;
  chip::store_t<1> miso_sample;
  chip::store_t<1> mosi_out;
  chip::store_t<1> nvm_idle;
  chip::store_t<1> pgm_ack;
  chip::store_t<8> pgm_byte0;
  chip::store_t<8> pgm_byte1;
  chip::store_t<1> pgm_byte1_b2;
  chip::store_t<1> pgm_byte1_b3;
  chip::store_t<1> pgm_echo_n;
  chip::store_t<1> pgm_enabled;
  chip::store_t<1> pgm_end;
  chip::store_t<1> pgm_hold;
  chip::store_t<1> pgm_in;
  chip::store_t<1> pgm_in_bit;
  chip::store_t<1> pgm_match;
  chip::store_t<1> pgm_ready;
  chip::store_t<1> pgm_req;
  chip::store_t<1> pgm_rx_a;
  chip::store_t<1> pgm_rx_b;
  chip::store_t<1> por_hold;
  chip::store_t<6> presc_count;
  // The watched nets side by side (edge_history.h): the held resets, then the direct one.
  chip::store_t<1> count_reset;
  chip::store_t<1> prog_reset;
  chip::store_t<1> reset;
  chip::store_t<1> rest;  // at rest at the last clock edge: the edge's rows leave the unit as it is
  chip::store_t<1> run;
  chip::store_t<1> run_d;
  chip::store_t<8> rx_buffer;
  chip::store_t<1> sample;
  chip::store_t<1> sample_d;
  chip::store_t<1> sck_fall;
  chip::store_t<1> sck_ff;
  chip::store_t<1> sck_in;
  chip::store_t<1> sck_in_d;
  chip::store_t<1> sck_out;
  chip::store_t<1> sck_pin_d;
  chip::store_t<1> sck_rise;
  chip::store_t<1> shift;
  chip::store_t<8> shift_next;
  chip::store_t<1> ss_idle;
  chip::store_t<1> ss_in;
  chip::store_t<1> ss_sync;
  chip::store_t<8> status;
  chip::store_t<1> status_seen_c;
  chip::store_t<1> status_seen_w;
  chip::store_t<1> test_sck;
  // Read early in the pass and formed later in it: side by side for the repeat test's start list.
  chip::store_t<1> in_bit;
  chip::store_t<1> mosi_hold;
  chip::store_t<1> out_gate;
  chip::store_t<1> out_phase;
  chip::store_t<1> sck_line;  // the clock line the unit runs on: its own clock as host, else the pin
  chip::store_t<1> sck_pin;
  chip::store_t<1> sdo;
  chip::store_t<1> shift_now;
};

struct SpiSignals {
  chip::store_t<1> io__DOT__ispi0__DOT__spi_ctrl__DOT__spimaster_sck;
  chip::store_t<1> io__DOT__ispi1__DOT__spi_ctrl__DOT__spimaster_sck;
  Spi spi[2];
  chip::store_t<1> spi_ss_pin;
};

}  // namespace kelto_b
