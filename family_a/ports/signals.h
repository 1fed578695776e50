// Signals of ports A to F: port registers, pin synchronisers, sense logic and the pad input and output paths.
#pragma once
#include <cstdint>

namespace kelto_a {

struct PortSignals {
  uint64_t pin_aux_vec;  // 41 bits
  uint8_t pin_aux_vec_b40;
  uint8_t pin_fall_seen[10];  // per pin 2 and 6 of each port, A2 A6 B2 C2 C6 D2 D6 E2 F2 F6
  uint32_t pin_func_vec;  // 30 bits
  uint8_t pin_hold_oe_val;
  uint8_t pin_level[41];  // per pin, in pin-vector order: input level after the polarity control
  uint8_t pin_oe_ovr_c23_a;  // 2 bits
  uint8_t pin_oe_ovr_f23;  // 2 bits
  uint64_t pin_pad_oe_vec;  // 41 bits
  uint64_t pin_pad_out_vec;  // 41 bits
  uint8_t pin_prev[41];  // per pin (pins 2 and 6 have none)
  uint8_t pin_req_sync1[10];  // per pin 2 and 6
  uint8_t pin_req_sync2[10];  // per pin 2 and 6
  uint8_t pin_rise_seen[10];  // per pin 2 and 6
  uint8_t pin_sync1[41];  // per pin, in pin-vector order
  uint8_t pin_sync2[41];  // per pin, in pin-vector order
  uint16_t port_addr;  // 12 bits
  uint8_t port_attr;  // 2 bits
  uint64_t port_fast_resp_vec;  // 54 bits
  uint8_t port_in_async;
  uint8_t port_pin_async_a;
  uint8_t port_pin_async_b;
  uint8_t port_pin_const[108];  // settle-time constants of the per-pin words, one per constant
  uint8_t port_pin_in_cfg[41];  // per pin of ports A to F: input-configuration word
  uint64_t port_pin_in_vec;  // 41 bits
  uint8_t port_pin_invert_eff[34];  // per pin of ports A to E: effective invert bit
  uint8_t port_pin_invert_q[41];  // per pin of ports A to F: registered invert word
  uint8_t port_pin_oe_cand[26];  // per pin of ports B to E: output-enable candidate word
  uint8_t port_pin_sense_chg[41];  // per pin: sense code decodes "any change"
  uint8_t port_pin_sense_low[41];  // per pin: sense code decodes "low level"
  uint8_t port_pin_sense_nchg[10];  // per asynchronous-capable pin (10 pins)
  uint8_t port_pin_sense_nfall[10];  // per asynchronous-capable pin (10 pins)
  uint8_t port_pin_sense_nrise[10];  // per asynchronous-capable pin (10 pins)
  uint64_t port_pin_vals;  // 41 bits
  uint8_t port_prot;
  uint64_t port_rdata_blk;  // 54 bits
  uint64_t port_rdata_fast1;  // 54 bits
  uint64_t port_rdata_fast2;  // 54 bits
  uint8_t port_re;
  uint16_t port_reg_resp;  // 9 bits
  uint64_t port_reg_resp_vec;  // 54 bits
  uint8_t port_sel;
  uint8_t port_sense_clr_a;  // 2 bits
  uint8_t port_sense_clr_b;  // 2 bits
  uint8_t port_type;  // 2 bits
  uint8_t port_wdata;
  uint8_t port_we;
  uint8_t porta_async_sense;
  uint8_t porta_dir_bits;
  uint8_t porta_event_bits;
  uint16_t porta_fast_resp;  // 9 bits
  uint16_t porta_fast_sio_resp;  // 9 bits
  uint8_t porta_flag_bits;
  uint8_t porta_in_bits;
  uint8_t porta_in_vec;
  uint8_t porta_invert;
  uint8_t porta_level_bits;
  uint8_t porta_oe_cand[8];  // per pin: output-enable candidates (field width + 1)
  uint64_t porta_oe_ovr_req;  // 33 bits
  uint64_t porta_oe_ovr_val;  // 33 bits
  uint8_t porta_oe_req_fld[8];  // per pin: field of the output-enable override requests
  uint8_t porta_oe_sel[8];  // per pin: selected output enable
  uint8_t porta_oe_val_fld[8];  // per pin: field of the output-enable values
  uint8_t porta_out_bits;
  uint8_t porta_out_cand[8];  // per pin: override values below, default output on top
  uint32_t porta_out_ovr_req;  // 23 bits
  uint32_t porta_out_ovr_val;  // 23 bits
  uint8_t porta_out_req_fld[8];  // per pin: field of the output override requests
  uint8_t porta_out_sel[8];  // per pin: selected output value
  uint8_t porta_out_val_fld[8];  // per pin: field of the output override values
  uint8_t porta_pad_en_a[8];  // per pin: pad enable constant a
  uint8_t porta_pad_en_b[8];  // per pin: pad enable constant b
  uint8_t porta_pad_oe;
  uint8_t porta_pad_out;
  uint8_t porta_pin2_async;  // 2 bits
  uint8_t porta_pin6_async;  // 2 bits
  uint8_t porta_pin_gather;
  uint8_t porta_pin_in[8];  // per pin (pins 0, 1, 3, 4, 5, 7 used)
  uint32_t porta_pin_sense;  // 24 bits
  uint8_t porta_port_ctrl;
  uint8_t porta_pullup;
  uint16_t porta_reg_resp;  // 9 bits
  uint8_t porta_req_bits;
  uint8_t porta_sense_clk_en[8];  // per pin: sense clock enable latch
  uint8_t porta_sense_clr2;  // 2 bits
  uint8_t porta_sense_clr6;  // 2 bits
  uint8_t porta_sense_en[8];  // per pin: sense enable
  uint8_t porta_sense_evt[8];  // per pin (pins 0, 1, 3, 4, 5, 7 used)
  uint32_t porta_sense_ovr_req;  // 17 bits
  uint8_t porta_sense_req_fld[8];  // per pin: field of the sense requests
  uint8_t porta_sense_set;
  uint8_t porta_sync_bits;
  uint8_t portb_async_sense;  // 6 bits
  uint8_t portb_dir_bits;  // 6 bits
  uint8_t portb_event_bits;  // 6 bits
  uint16_t portb_fast_resp;  // 9 bits
  uint16_t portb_fast_sio_resp;  // 9 bits
  uint8_t portb_flag_bits;  // 6 bits
  uint8_t portb_in_bits;  // 6 bits
  uint8_t portb_invert;  // 6 bits
  uint32_t portb_oe_ovr_req;  // 17 bits
  uint8_t portb_oe_req_fld[6];  // per pin: field of the output-enable override requests
  uint8_t portb_oe_sel[6];  // per pin: selected output enable
  uint8_t portb_out_bits;  // 6 bits
  uint8_t portb_out_cand[6];  // per pin: override values below, default output on top
  uint16_t portb_out_ovr_req;  // 11 bits
  uint16_t portb_out_ovr_val;  // 11 bits
  uint8_t portb_out_req_fld[6];  // per pin: field of the output override requests
  uint8_t portb_out_sel[6];  // per pin: selected output value
  uint8_t portb_out_val_fld[6];  // per pin: field of the output override values
  uint8_t portb_pad_en_a[6];  // per pin: pad enable constant a
  uint8_t portb_pad_en_b[6];  // per pin: pad enable constant b
  uint8_t portb_pad_oe;  // 6 bits
  uint8_t portb_pad_out;  // 6 bits
  uint8_t portb_pin2_async;  // 2 bits
  uint8_t portb_pin2_val;
  uint8_t portb_pin_gather;  // 6 bits
  uint32_t portb_pin_sense;  // 18 bits
  uint8_t portb_pin_val[6];  // per pin: synchronised level of each synchronous pin
  uint8_t portb_port_ctrl;
  uint8_t portb_pullup;  // 6 bits
  uint16_t portb_reg_resp;  // 9 bits
  uint8_t portb_req_bits;  // 6 bits
  uint8_t portb_sense_clk_en[6];  // per pin: sense clock enable latch
  uint8_t portb_sense_clr2;  // 2 bits
  uint8_t portb_sense_det[6];  // per pin: sense condition of each synchronous pin
  uint8_t portb_sense_en[6];  // per pin: sense enable
  uint32_t portb_sense_ovr_req;  // 18 bits
  uint8_t portb_sense_req_fld[6];  // per pin: field of the sense requests
  uint8_t portb_sense_set;  // 6 bits
  uint8_t portb_sync_bits;  // 6 bits
  uint8_t portb_val_vec;
  uint8_t portc_async_sense;
  uint8_t portc_dir_bits;
  uint8_t portc_event_bits;
  uint16_t portc_fast_resp;  // 9 bits
  uint16_t portc_fast_sio_resp;  // 9 bits
  uint8_t portc_flag_bits;
  uint8_t portc_in_bits;
  uint8_t portc_invert;
  uint32_t portc_oe_ovr_req;  // 30 bits
  uint8_t portc_oe_req_fld[8];  // per pin: field of the output-enable override requests
  uint8_t portc_oe_sel[8];  // per pin: selected output enable
  uint8_t portc_out_bits;
  uint8_t portc_out_cand[8];  // per pin: override values below, default output on top
  uint32_t portc_out_ovr_req;  // 17 bits
  uint32_t portc_out_ovr_val;  // 17 bits
  uint8_t portc_out_req_fld[8];  // per pin: field of the output override requests
  uint8_t portc_out_sel[8];  // per pin: selected output value
  uint8_t portc_out_val_fld[8];  // per pin: field of the output override values
  uint8_t portc_pad_en_a[8];  // per pin: pad enable constant a
  uint8_t portc_pad_en_b[8];  // per pin: pad enable constant b
  uint8_t portc_pad_oe;
  uint8_t portc_pad_out;
  uint8_t portc_pin2_async;  // 2 bits
  uint8_t portc_pin2_val;
  uint8_t portc_pin6_async;  // 2 bits
  uint8_t portc_pin6_val;
  uint8_t portc_pin_gather;
  uint32_t portc_pin_sense;  // 24 bits
  uint8_t portc_pin_val[8];  // per pin: synchronised level of each synchronous pin
  uint8_t portc_port_ctrl;
  uint8_t portc_pullup;
  uint16_t portc_reg_resp;  // 9 bits
  uint8_t portc_req_bits;
  uint8_t portc_sense_clk_en[8];  // per pin: sense clock enable latch
  uint8_t portc_sense_clr2;  // 2 bits
  uint8_t portc_sense_clr6;  // 2 bits
  uint8_t portc_sense_det[8];  // per pin: sense condition of each synchronous pin
  uint8_t portc_sense_en[8];  // per pin: sense enable
  uint16_t portc_sense_ovr_req;
  uint8_t portc_sense_req_fld[8];  // per pin: field of the sense requests
  uint8_t portc_sense_set;
  uint8_t portc_sync_bits;
  uint8_t portc_val_vec;
  uint8_t portd_async_req;
  uint8_t portd_dir_bits;
  uint8_t portd_event_bits;
  uint8_t portd_flag_bits;
  uint8_t portd_in_bits;
  uint8_t portd_invert;
  uint32_t portd_oe_ovr_req;  // 22 bits
  uint8_t portd_oe_req_fld[8];  // per pin: field of the output-enable override requests
  uint8_t portd_oe_sel[8];  // per pin: selected output enable
  uint8_t portd_out_bits;
  uint16_t portd_out_ovr_req;  // 13 bits
  uint8_t portd_out_req_fld[8];  // per pin: field of the output override requests
  uint8_t portd_out_sel[8];  // per pin: selected output value
  uint8_t portd_p2_evt_src;  // 2 bits
  uint8_t portd_p6_evt_src;  // 2 bits
  uint8_t portd_pad_en_a[8];  // per pin: pad enable constant a
  uint8_t portd_pad_en_b[8];  // per pin: pad enable constant b
  uint8_t portd_pad_oe;
  uint8_t portd_pad_out;
  uint8_t portd_pin_events;
  uint8_t portd_pin_evt_en;  // one bit per port D pin
  uint8_t portd_pin_out_cand[8];  // per port D pin: output-value candidates
  uint32_t portd_pin_sense;  // 24 bits
  uint8_t portd_port_ctrl;
  uint8_t portd_pullup;
  uint8_t portd_req_bits;
  uint8_t portd_sync_bits;
  uint8_t porte_async_sense;  // 4 bits
  uint8_t porte_dir_bits;  // 4 bits
  uint8_t porte_event_bits;  // 4 bits
  uint16_t porte_fast_resp;  // 9 bits
  uint16_t porte_fast_sio_resp;  // 9 bits
  uint8_t porte_flag_bits;  // 4 bits
  uint8_t porte_in_bits;  // 4 bits
  uint8_t porte_invert;  // 4 bits
  uint16_t porte_oe_ovr_req;  // 13 bits
  uint8_t porte_oe_req_fld[4];  // per pin: field of the output-enable override requests
  uint8_t porte_oe_sel[4];  // per pin: selected output enable
  uint8_t porte_out_bits;  // 4 bits
  uint8_t porte_out_cand[4];  // per pin: override values below, default output on top
  uint8_t porte_out_ovr_req;
  uint8_t porte_out_ovr_val;
  uint8_t porte_out_req_fld[4];  // per pin: field of the output override requests
  uint8_t porte_out_sel[4];  // per pin: selected output value
  uint8_t porte_out_val_fld[4];  // per pin: field of the output override values
  uint8_t porte_pad_en_a[4];  // per pin: pad enable constant a
  uint8_t porte_pad_en_b[4];  // per pin: pad enable constant b
  uint8_t porte_pad_oe;  // 4 bits
  uint8_t porte_pad_out;  // 4 bits
  uint8_t porte_pin2_async;  // 2 bits
  uint8_t porte_pin2_val;
  uint8_t porte_pin_gather;  // 4 bits
  uint16_t porte_pin_sense;  // 12 bits
  uint8_t porte_pin_val[4];  // per pin: synchronised level of each synchronous pin
  uint8_t porte_port_ctrl;
  uint8_t porte_pullup;  // 4 bits
  uint16_t porte_reg_resp;  // 9 bits
  uint8_t porte_req_bits;  // 4 bits
  uint8_t porte_sense_clk_en[4];  // per pin: sense clock enable latch
  uint8_t porte_sense_clr2;  // 2 bits
  uint8_t porte_sense_det[4];  // per pin: sense condition of each synchronous pin
  uint8_t porte_sense_en[4];  // per pin: sense enable
  uint16_t porte_sense_ovr_req;  // 12 bits
  uint8_t porte_sense_req_fld[4];  // per pin: field of the sense requests
  uint8_t porte_sense_set;  // 4 bits
  uint8_t porte_sync_bits;  // 4 bits
  uint8_t porte_val_vec;
  uint8_t portf_alt_pin0;  // 5 bits
  uint8_t portf_alt_pin1;  // 3 bits
  uint8_t portf_alt_pin2;  // 5 bits
  uint8_t portf_alt_pin3;  // 4 bits
  uint8_t portf_alt_pin4;  // 4 bits
  uint8_t portf_alt_pin5;  // 3 bits
  uint8_t portf_alt_pin6;  // 7 bits
  uint32_t portf_alt_word;
  uint8_t portf_async_sense;  // 7 bits
  uint8_t portf_dir_bits;  // 7 bits
  uint8_t portf_event_bits;  // 7 bits
  uint16_t portf_fast_resp;  // 9 bits
  uint16_t portf_fast_sio_resp;  // 9 bits
  uint8_t portf_flag_bits;  // 7 bits
  uint8_t portf_in_bits;  // 7 bits
  uint8_t portf_inv_bit[7];  // per pin: invert bit
  uint16_t portf_inv_ovr_req;  // 10 bits
  uint8_t portf_inv_req_fld[7];  // per pin: field of the invert requests
  uint8_t portf_inv_sel_done[7];  // per pin: constant
  uint8_t portf_invert;  // 7 bits
  uint32_t portf_oe_ovr_req;  // 31 bits
  uint8_t portf_oe_req_fld[7];  // per pin: field of the output-enable override requests
  uint8_t portf_oe_sel[7];  // per pin: selected output enable
  uint8_t portf_out_bits;  // 7 bits
  uint8_t portf_out_cand[7];  // per pin: override values below, default output on top
  uint32_t portf_out_ovr_req;  // 17 bits
  uint32_t portf_out_ovr_val;  // 17 bits
  uint8_t portf_out_req_fld[7];  // per pin: field of the output override requests
  uint8_t portf_out_sel[7];  // per pin: selected output value
  uint8_t portf_out_val_fld[7];  // per pin: field of the output override values
  uint8_t portf_pad_en_a[7];  // per pin: pad enable constant a
  uint8_t portf_pad_en_b[7];  // per pin: pad enable constant b
  uint8_t portf_pad_oe;  // 7 bits
  uint8_t portf_pad_out;  // 7 bits
  uint8_t portf_pin2_async;  // 2 bits
  uint8_t portf_pin2_inv;
  uint8_t portf_pin2_val;
  uint8_t portf_pin6_async;  // 2 bits
  uint8_t portf_pin6_inv;
  uint8_t portf_pin6_val;
  uint8_t portf_pin_code[7];  // per pin: 6, 4, 6, 5, 5, 4, 8 bits
  uint8_t portf_pin_gather;  // 7 bits
  uint8_t portf_pin_pad_cfg[7];  // per pin: 6, 4, 6, 5, 5, 4, 8 bits
  uint32_t portf_pin_sense;  // 21 bits
  uint8_t portf_pin_val[7];  // per pin (pins 0, 1, 3, 4, 5 used)
  uint8_t portf_port_ctrl;
  uint8_t portf_pullup;  // 7 bits
  uint16_t portf_reg_resp;  // 9 bits
  uint8_t portf_req_bits;  // 7 bits
  uint8_t portf_sense_clk_en[7];  // per pin: sense clock enable latch
  uint8_t portf_sense_clr2;  // 2 bits
  uint8_t portf_sense_clr6;  // 2 bits
  uint8_t portf_sense_det[7];  // per pin (pins 0, 1, 3, 4, 5 used)
  uint8_t portf_sense_en[7];  // per pin: sense enable
  uint32_t portf_sense_ovr_req;  // 17 bits
  uint8_t portf_sense_req_fld[7];  // per pin: field of the sense requests
  uint8_t portf_sense_sel_done[7];  // per pin: constant
  uint8_t portf_sense_set;  // 7 bits
  uint8_t portf_sync_bits;  // 7 bits
  uint8_t portf_val_vec;  // 7 bits
  uint32_t ports_blk_word[6];  // 186 bits
  uint64_t ports_dir_vec;  // 41 bits
  uint8_t ports_irq_summary;  // 6 bits
  uint64_t ports_out_vec;  // 41 bits
  uint8_t ports_req_any;  // 6 bits
  uint64_t ports_sync_vec;  // 41 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t pin_hold_mode;  // 2 bits
  uint8_t pin_oe_ovr_a23;  // 2 bits
  uint8_t pin_oe_ovr_c23_b;  // 2 bits
  uint8_t pin_oe_ovr_f01;  // 2 bits
  uint8_t pin_ovr_a7;  // 2 bits
  uint8_t pin_ovr_f2_req;
  uint8_t pin_ovr_f6_req;
  uint8_t pin_ovr_f26_val;
  uint8_t porta_fast_in_bits;
  uint8_t porta_inv_src[8];  // per pin: 2 bits
  uint8_t porta_pin0_hold;
  uint8_t porta_pin2_q;  // 2 bits
  uint8_t porta_pin2_t;
  uint8_t porta_pin6_q;  // 2 bits
  uint8_t porta_pin6_t;
  uint8_t porta_sense_cand[8];  // per pin: sense candidates (field width + 1)
  uint8_t porta_wake_reg;
  uint8_t portb_inv_src[6];  // per pin: 2 bits
  uint8_t portb_oe_cand[6];  // per pin: output-enable candidates
  uint8_t portb_pin2_q;  // 2 bits
  uint8_t portb_pin2_t;
  uint8_t portb_sense_cand[6];  // per pin: sense candidates (field width + 1)
  uint8_t portb_wake_reg;
  uint8_t portc_oe_cand[8];  // per pin: output-enable candidates
  uint8_t portc_pin2_q;  // 2 bits
  uint8_t portc_pin2_t;
  uint8_t portc_pin6_q;  // 2 bits
  uint8_t portc_pin6_t;
  uint8_t portc_sense_cand[8];  // per pin: sense candidates (field width + 1)
  uint8_t portc_wake_reg;
  uint8_t portd_oe_cand[8];  // per pin: 3 bits
  uint8_t porte_pin2_q;  // 2 bits
  uint8_t porte_pin2_t;
  uint8_t porte_sense_cand[4];  // per pin: sense candidates (field width + 1)
  uint8_t porte_wake_reg;
  uint8_t portf_inv_src[7];  // per pin: 2 bits
  uint8_t portf_pin2_q;  // 2 bits
  uint8_t portf_pin2_t;
  uint8_t portf_pin6_q;  // 2 bits
  uint8_t portf_pin6_t;
  uint8_t portf_sense_cand[7];  // per pin: 4 bits
  uint8_t portf_wake_reg;  // 7 bits
};

}  // namespace kelto_a
