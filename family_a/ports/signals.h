// Signals of ports A to F: port registers, pin synchronisers, sense logic and the pad input and output paths.
#pragma once
#include <cstdint>

namespace kelto_a {

// One port: port[0] is port A, ..., port[5] port F. The ports differ in width (A 8 pins, B 6, C 8,
// D 8, E 4, F 7; pin_layout.h) and in a few signals: the structure holds every signal that two or
// more ports have (a port lacking one leaves it 0; its comment names the ports that have it), and a
// signal of one port only stays a field of its own below.
struct Port {
  uint8_t async_sense;  // one bit per pin: the pins' wake terms (also named port D's portd_async_req)
  uint8_t dir_bits;  // one bit per pin
  uint8_t event_bits;  // one bit per pin: the pins' sense events that set the flags (also named sense_set, porta_sense_evt, portb_sense_det, portf_sense_det; port D: portd_pin_events)
  uint16_t fast_resp;  // 9 bits (not port D)
  uint16_t fast_sio_resp;  // 9 bits (not port D)
  uint8_t flag_bits;  // one bit per pin
  uint8_t in_bits;  // one bit per pin: the pin levels (the host writes them; driven pins write theirs back)
  uint8_t invert;  // one bit per pin
  uint8_t oe_cand[8];  // per pin: output-enable candidates, the direction bit above the override values (field width + 1); every port (ports B to E: port_pin_oe_cand, the word the main-clock block forms from a constant and the direction bit; port F: portf_pin_pad_cfg, portf_pin_code)
  uint64_t oe_ovr_req;  // bits by port: A 33, B 17, C 30, D 22, E 13, F 31
  uint8_t oe_req_fld[8];  // per pin: field of the output-enable override requests; one entry per pin
  uint8_t oe_sel[8];  // per pin: selected output enable; one entry per pin
  uint8_t out_bits;  // one bit per pin
  uint8_t out_cand[8];  // per pin: override values below, default output on top; one entry per pin (not port D)
  uint32_t out_ovr_req;  // bits by port: A 23, B 11, C 17, D 13, E 8, F 17
  uint32_t out_ovr_val;  // bits by port: A 23, B 11, C 17, E 8, F 17 (not port D)
  uint8_t out_req_fld[8];  // per pin: field of the output override requests; one entry per pin
  uint8_t out_sel[8];  // per pin: selected output value; one entry per pin
  uint8_t out_val_fld[8];  // per pin: field of the output override values; one entry per pin (not port D)
  uint8_t pad_en_a[8];  // per pin: pad enable constant a; one entry per pin
  uint8_t pad_en_b[8];  // per pin: pad enable constant b; one entry per pin
  uint8_t pad_oe;  // one bit per pin
  uint8_t pad_out;  // one bit per pin
  uint8_t pin2_async;  // 2 bits (not port D)
  uint8_t pin6_async;  // 2 bits (ports A, C, F only)
  uint8_t pin_gather;  // one bit per pin (not port D)
  uint32_t pin_sense;  // bits by port: A 24, B 18, C 24, D 24, E 12, F 21
  uint8_t port_ctrl;
  uint8_t pullup;  // one bit per pin
  uint16_t reg_resp;  // 9 bits (not port D)
  uint8_t req_bits;  // one bit per pin: flag AND request enable (also named wake_reg)
  uint8_t sense_clk_en[8];  // per pin: sense clock enable latch; one entry per pin (not port D)
  uint8_t sense_clr2;  // 2 bits (not port D): {rst_sys, flag 2}, the pin's capture state (also named pin2_q)
  uint8_t sense_clr6;  // 2 bits (ports A, C, F only): {rst_sys, flag 6} (also named pin6_q)
  uint8_t sense_en[8];  // per pin: sense enable; one entry per pin (not port D)
  uint32_t sense_ovr_req;  // bits by port: A 17, B 18, C 16, E 12, F 17 (not port D)
  uint8_t sense_req_fld[8];  // per pin: field of the sense requests; one entry per pin (not port D)
  uint8_t sync_bits;  // one bit per pin: the synchronised levels the input register reads (port A: porta_fast_in_bits)
  uint8_t val_vec;  // one bit per pin: the pin values after the invert (port A: porta_in_vec, porta_level_bits)
};

struct PortSignals {
  uint64_t pin_aux_vec;  // 41 bits
  uint8_t pin_aux_vec_b40;
  uint8_t pin_fall_seen[10];  // per pin 2 and 6 of each port, A2 A6 B2 C2 C6 D2 D6 E2 F2 F6
  uint32_t pin_func_vec;  // 30 bits
  uint8_t pin_hold_oe_val;
  uint8_t pin_level[41];  // per pin, in pin-vector order: input level after the polarity control (the ports' pin_val, pin2_val, pin6_val, porta_pin_in, portf_pin2_val, portf_pin6_val; port D's port_in_async, port_pin_async_a, port_pin_async_b)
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
  uint64_t port_fast_resp_vec;  // 54 bits (also named port_rdata_fast1)
  uint8_t port_pin_in_cfg[41];  // per pin of ports A to F: input-configuration word, the sense-enable candidates (sense_cand)
  uint64_t port_pin_in_vec;  // 41 bits: pin_level packed (also named port_pin_vals)
  uint8_t port_pin_invert_eff[34];  // per pin of ports A to E: effective invert bit
  uint8_t port_pin_invert_q[41];  // per pin of ports A to F: registered invert word, the invert candidates (inv_src)
  uint8_t port_pin_sense_chg[41];  // per pin: sense code decodes "any change"
  uint8_t port_pin_sense_low[41];  // per pin: sense code decodes "low level"
  uint8_t port_pin_sense_nchg[10];  // per asynchronous-capable pin (10 pins)
  uint8_t port_pin_sense_nfall[10];  // per asynchronous-capable pin (10 pins)
  uint8_t port_pin_sense_nrise[10];  // per asynchronous-capable pin (10 pins)
  uint8_t port_prot;
  uint8_t port_re;
  uint16_t port_reg_resp;  // 9 bits
  uint64_t port_reg_resp_vec;  // 54 bits (also named port_rdata_blk)
  uint8_t port_sel;
  uint8_t port_sense_clr_a;  // 2 bits
  uint8_t port_sense_clr_b;  // 2 bits
  uint8_t port_type;  // 2 bits
  uint8_t port_wdata;
  uint8_t port_we;
  Port port[6];
  // Signals that only one port has.
  uint64_t porta_oe_ovr_val;  // 33 bits
  uint8_t porta_oe_val_fld[8];  // per pin: field of the output-enable values
  uint8_t portd_p2_evt_src;  // 2 bits
  uint8_t portd_p6_evt_src;  // 2 bits
  uint8_t portd_pin_evt_en;  // one bit per port D pin
  uint8_t portd_pin_out_cand[8];  // per port D pin: output-value candidates
  uint8_t portf_alt_pin0;  // 5 bits
  uint8_t portf_alt_pin1;  // 3 bits
  uint8_t portf_alt_pin2;  // 5 bits
  uint8_t portf_alt_pin3;  // 4 bits
  uint8_t portf_alt_pin4;  // 4 bits
  uint8_t portf_alt_pin5;  // 3 bits
  uint8_t portf_alt_pin6;  // 7 bits
  uint32_t portf_alt_word;
  uint8_t portf_inv_bit[7];  // per pin: invert bit (pins 2 and 6: portf_pin2_inv, portf_pin6_inv)
  uint16_t portf_inv_ovr_req;  // 10 bits
  uint8_t portf_inv_req_fld[7];  // per pin: field of the invert requests
  uint8_t portf_inv_sel_done[7];  // per pin: constant
  uint8_t portf_sense_sel_done[7];  // per pin: constant
  uint32_t ports_blk_word[6];  // 186 bits
  uint64_t ports_dir_vec;  // 41 bits
  uint8_t ports_irq_summary;  // 6 bits, bit p: port p requests its interrupt (also named sys_flag_word)
  uint64_t ports_out_vec;  // 41 bits
  uint64_t ports_sync_vec;  // 41 bits

  // Activity guard of the pin logic. Bit p of ports_cfg_dirty: port p's registers changed since its
  // sense clocks last ran; of ports_pin_dirty[0] and [1]: port p's registers or pin flops changed
  // since its capture clocks, respectively its pin values and terms, last ran; bit g of
  // ports_drive_dirty: the registers changed since drive group g (port D, port E, the others) last
  // ran; all are set when a chip-wide input (the request sources, rst_sys, the reset hold) changes.
  uint8_t ports_cfg_dirty;
  uint8_t ports_pin_dirty[2];
  // Port p's pin flops as its pin values and terms see them: the pin stages and edge catchers, which
  // store only on their edges, advance ports_flop_moves[p] when they change a flop; the values and
  // terms take the count when they run (ports_input_work) and have work while it moved. One writer
  // kind each: the flops' side clocked, the taking side combinational. Eight bytes each, so that the
  // store stays a whole number of 16-byte pieces: entry 6 counts the moves of port F's tie-off word
  // (advanced by its clocked step, taken by drive group 2; kPortFAltMoves), entry 7 port D's stand.
  uint8_t ports_flop_moves[8];
  uint8_t ports_flop_moves_seen[8];
  uint8_t ports_drive_dirty;
  uint8_t ports_clear_dirty;
  uint8_t ports_sense_clk[6];  // the main clock each port's sense clocks last followed
  uint64_t ports_src;  // the chip-wide request sources (bit per pins::Src) and rst_sys above them
  uint64_t ports_terms[4];  // the term word of the drive: ports_src, then the peripherals' requests and values (pins::Src)
  uint32_t ports_clear_key;
  uint64_t ports_levels_seen;  // sim_wide_41 as the pin logic last saw it
  uint64_t ports_regs_seen[6];  // each port's registers as the pin logic last saw them (packed)
  // Idle marker (members.inc, kPortsIdle*): bit 0, the registers' last step found nothing to do;
  // bit 1, every driven pin's input bit holds its driven value; bit 2, ports_src holds what the
  // request sources' inputs give (their writers clear it on a change); bit 3, ports_terms holds what
  // the drive's term inputs give (their writers clear it when a bit the terms read changes). The
  // host's writes clear it.
  uint8_t ports_idle_mark;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t pin_hold_mode;  // 2 bits
  // The two-wire interface's pin use on A2/A3 (routes 0 and 1) and C2/C3 (route 2) are its
  // twi0_pins_used_q2 (pin_oe_ovr_a23) and twi0_pins_used_alt_q2 (pin_oe_ovr_c23_b).
  uint8_t pin_oe_ovr_f01;  // 2 bits
  uint8_t pin_ovr_a7;  // 2 bits
  // The debug break's pin requests are the port multiplexer's ocd_ext_break_pin_a (pin_ovr_f6_req,
  // ocd_ext_break_pin) and ocd_ext_break_pin_b (pin_ovr_f2_req, ocd_ext_break_alt_pin); the value they
  // drive is bit 0 of the debug port's dbg_port_pin_hs_state (pin_ovr_f26_val).

  // The address bits of the blocks' bus word (kPortsRespAddrBits) the register blocks' read responses
  // last took, and in bit 0 their mark: they hold what the registers give for that address (the
  // writers of those registers and the host's writes clear it). Last, in the four bytes the
  // structure's alignment leaves after the fields above.
  uint32_t ports_resp_addr;
};

}  // namespace kelto_a
