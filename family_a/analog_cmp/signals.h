// Signals of the analog comparator.
#pragma once
#include <cstdint>

namespace kelto_a {

struct AnalogCmpSignals {
  uint8_t analog_cmp_catch_a;  // the two edge catchers of the comparator result
  uint8_t analog_cmp_catch_b;
  uint8_t analog_cmp_config;
  uint8_t analog_cmp_edge;
  uint8_t analog_cmp_edge_clr;
  uint8_t analog_cmp_edge_sync1;
  uint8_t analog_cmp_edge_sync2;
  uint8_t analog_cmp_ev;
  uint8_t analog_cmp_input_level;
  uint8_t analog_cmp_input_sel;
  uint8_t analog_cmp_irq_en;
  uint8_t analog_cmp_out_raw;
  uint8_t analog_cmp_out_sync1;
  uint8_t analog_cmp_out_sync2;
  uint8_t analog_cmp_pin;  // 2 bits
  uint8_t analog_cmp_ref_level;
  uint8_t analog_cmp_reg1;
  uint8_t analog_cmp_reg5;  // 2 bits
  uint8_t analog_cmp_reg_req;
  uint8_t analog_cmp_run;
  uint8_t analog_cmp_status;
  uint8_t analog_cmp_status_gate;    // the status clock's enable term
  uint8_t analog_cmp_status_clk_en;  // its gate cell's latch

  // Known only from the logic that reads them; widths as that logic reads them.
  uint16_t analog_cmp_resp;  // 9 bits
  uint8_t analog_cmp_status_sel;

  // Ours: the idle marker. Bit 0: the bus side last ran with the comparator disabled and its block
  // not addressed; bit 1: the status clock and the catchers' clock nets last ran with the status
  // gate and its latch closed. Cleared by the register block and by a write of the host; bit 1 also
  // by the synchronisers and the catchers when they move.
  uint8_t analog_cmp_idle_mark;
};

}  // namespace kelto_a
