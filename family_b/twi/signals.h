// Two-wire interfaces 0 and 1 (the kelto_b3 single instance is interface 0).
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// The signals of one two-wire interface module: registers, bit-rate generator, bit-level sequencer,
// byte-level controller with its decode, the line nets and the power-down address receiver. The
// configuration says which interfaces exist (twi_ports); a build with one has interface 0.
struct I2c {
  // Registers. `ctrl` holds the control bits as written (b6 acknowledge enable, b5 start, b4 stop,
  // b3 write collision, b2 enable, b0 interrupt enable); the interrupt flag is `ctrl_b7_inv`
  // (stored inverted: 1 = clear).
  chip::store_t<16> brg_reload;  // bit-rate generator (16-bit fields first: no padding)
  chip::store_t<15> brg_count;
  chip::store_t<8> bit_rate;
  chip::store_t<2> prescaler;
  chip::store_t<8> addr;
  chip::store_t<7> addr_mask;
  chip::store_t<8> data;
  chip::store_t<8> ctrl;
  chip::store_t<1> ctrl_b7_inv;
  chip::store_t<8> ctrl_rd;  // the control byte the core reads

  chip::store_t<1> brg_expired;
  chip::store_t<1> brg_tick;
  chip::store_t<1> brg_zero;
  chip::store_t<1> brg_half;

  // Sequencer, controller and the byte in transfer.
  chip::store_t<5> seq_state;
  chip::store_t<7> ctrl_state;
  chip::store_t<4> bit_count;
  chip::store_t<1> bc_zero;
  chip::store_t<1> tx_bit;

  // Line sampling.
  chip::store_t<1> scl_sync;
  chip::store_t<1> scl;
  chip::store_t<1> scl_rise;
  chip::store_t<1> scl_rise_q;
  chip::store_t<1> sda_sync;
  chip::store_t<1> sda_sample;
  chip::store_t<1> sda_expect;
  chip::store_t<1> sda_mismatch;
  chip::store_t<1> sda1_scl1;
  chip::store_t<1> sda0_scl1;
  chip::store_t<1> sda1_scl1_q;
  chip::store_t<1> sda0_scl1_q;
  chip::store_t<1> sda1_scl1_qq;
  chip::store_t<1> sda0_scl1_qq;
  chip::store_t<1> start_det;
  chip::store_t<1> scl_gated;

  // Registered hand-over signals.
  chip::store_t<1> int_normal_q;  // the decode's interrupt set, one module clock later
  chip::store_t<1> scl_release;
  chip::store_t<1> sda_out_q;
  chip::store_t<1> enable_q;
  chip::store_t<1> pin_en;
  chip::store_t<1> pd_next;
  chip::store_t<1> pd_arm;
  chip::store_t<1> pd_int_q1;
  chip::store_t<1> pd_int_q2;
  chip::store_t<1> pd_int;   // the power-down set condition, registered from its latch
  chip::store_t<1> pd_idle;  // the power-down receiver idle, registered from its latch
  chip::store_t<1> sleep_q;
  chip::store_t<1> sleep_hold;

  // Controller decode of the state just entered.
  chip::store_t<5> status_code;
  chip::store_t<1> enable_shift_data;
  chip::store_t<1> freeze_sck;
  chip::store_t<1> ignore_i2sta;
  chip::store_t<1> bit_count_rst;
  chip::store_t<1> i2int_set_normal;
  chip::store_t<1> i2sto_rst;
  chip::store_t<1> bus_free;
  chip::store_t<1> listen_sda;
  chip::store_t<1> pd;
  chip::store_t<1> talk_sda;
  chip::store_t<1> bus_owner;
  chip::store_t<1> arbitration_lost;
  chip::store_t<1> scl_rst;

  // Sequencer decode (line requests of the state just entered).
  chip::store_t<1> sda_release;
  chip::store_t<1> sda_low;
  chip::store_t<1> st15_seen;
  chip::store_t<1> brg_run;
  chip::store_t<1> scl_release_req;
  chip::store_t<1> stretch_chk;

  // Clock hold after a power-down address match, and the two line drives (1 releases the line).
  chip::store_t<1> scl_hold_n;
  chip::store_t<1> scl_drive;
  chip::store_t<1> sda_drive;

  // Address comparator.
  chip::store_t<8> cmp_byte;
  chip::store_t<1> gc_match;
  chip::store_t<1> addr_match;

  // Power-down address receiver (runs from the pins alone).
  chip::store_t<4> pd_count;
  chip::store_t<4> count_pd_new;
  chip::store_t<2> pd_state;
  chip::store_t<2> pd_new_state;
  chip::store_t<1> shift_en_pd;
  chip::store_t<1> start_reset_tmp;
  chip::store_t<1> init_counter_pd_bar;
  chip::store_t<1> sda_out_pd;
  chip::store_t<8> pd_shift_inv;  // the received byte, stored inverted
  chip::store_t<8> pd_shift_next_inv;
  chip::store_t<1> pd_start;
  chip::store_t<1> pd_stop;

  // Nets of every pass.
  chip::store_t<1> pd_int_s;   // the power-down set condition's latch
  chip::store_t<1> pd_idle_s;  // the receiver idle, latched
  chip::store_t<1> sda_next;   // the data level for the block to register
  chip::store_t<7> state_next;

  // At rest (disabled and settled); the last module edge returned at once (so do its rows).
  chip::store_t<1> rest;
  chip::store_t<1> rest_edge;

  // The interface's watched nets side by side, in the order of their copies (edge_history.h): the
  // end of a pass takes the held ones, then the direct ones, each by one copy.
  chip::store_t<1> pd_ctrl_reset;  // NOT pd_arm: clears the power-down receiver's state
  chip::store_t<1> pd_gclk_a;
  chip::store_t<1> pd_gclk_b;
  chip::store_t<1> pd_reset;  // NOT init_counter_pd_bar: clears the receiver's bit counter
  chip::store_t<1> i2int_set_pd;
  chip::store_t<1> int_set;   // sets the interrupt flag
  chip::store_t<1> sda_rst;   // rst OR the data pin: the power-down receiver's start/stop clock
  // Bus inputs of the model (nothing in the chip drives them; a test bus does); the clock line is
  // a watched net, after the data line's start/stop clock.
  chip::store_t<1> scl_pin;
  chip::store_t<1> sda_pin;
  // Read early in the pass and formed later in it: side by side for the repeat test's start list.
  chip::store_t<1> irq;
  chip::store_t<1> pd_int_now; // pd AND i2int_set_pd
  chip::store_t<1> rst;        // chip reset or interface disabled
  chip::store_t<1> scl_s;
  chip::store_t<1> sda_s;      // the pins latched while the module clock is high
};

struct TwiSignals {
  I2c i2c[2];
  // The sleep instruction of a mode that stops the I/O clock (1, 2, 3, 6, 7): both controllers enter
  // their power-down state.
  chip::store_t<1> twi_sleep_start;
};

}  // namespace kelto_b
