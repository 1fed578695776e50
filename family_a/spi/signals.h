// Signals of the serial peripheral interface.
#pragma once
#include <cstdint>

namespace kelto_a {

// Holds the signals of one SPI as plain integers, with no methods, so the rules between them live
// in the code that writes and reads them. Fields have no initialisers: an automatic instance that
// is not value-initialised starts with indeterminate contents. A width noted beside a field is
// narrower than its C++ type, and the type does not enforce it, so a store has to keep the value
// within that width.
struct SpiSignals {
  uint8_t i_spi__DOT__spimaster_sck;
  uint8_t spi0_active;
  // The range is 0 to 7. An increment from 7 gives 8 in the byte unless it is masked with 7, which
  // wraps it to 0.
  uint8_t spi0_bit_cnt;  // 3 bits
  uint8_t spi0_buf_en;
  uint8_t spi0_buf_wait;
  uint8_t spi0_buf_xfer;
  uint8_t spi0_buffered;
  uint8_t spi0_byte_end;
  uint8_t spi0_byte_end_q;
  uint8_t spi0_client_sel_a;
  uint8_t spi0_client_sel_c;
  uint8_t spi0_client_sel_e;
  uint8_t spi0_clk_pin_in;
  uint8_t spi0_cs_disable;
  uint8_t spi0_cs_flag;
  uint8_t spi0_cs_idle;
  uint8_t spi0_cs_ie;
  uint8_t spi0_cs_inactive;
  uint8_t spi0_data_access;
  uint8_t spi0_data_write;
  uint8_t spi0_din_latch;
  uint8_t spi0_double_speed;
  uint8_t spi0_dout_gated;
  uint8_t spi0_dout_latch;
  uint8_t spi0_dout_line;
  uint8_t spi0_enable;
  uint8_t spi0_flag6_wr;
  uint8_t spi0_flag7_wr;
  uint8_t spi0_host;
  uint8_t spi0_ie;
  uint8_t spi0_if_seen;
  uint8_t spi0_in_bit;
  uint8_t spi0_lsb_first;
  uint8_t spi0_mode;  // 2 bits
  uint8_t spi0_overflow_flag;
  // Eighteen bits do not fit a uint16_t, hence the only 32-bit field here; bits 31:18 carry no
  // signal.
  uint32_t spi0_pin_in_vec;  // 18 bits
  // Six bits, so 0 to 63.
  uint8_t spi0_presc_cnt;  // 6 bits
  uint8_t spi0_prescale;  // 2 bits
  uint8_t spi0_rdata;
  uint8_t spi0_route_alt;
  uint8_t spi0_route_pos0;
  uint8_t spi0_route_pos1;
  uint8_t spi0_route_pos2;
  uint8_t spi0_rx_data;
  uint8_t spi0_rx_done_flag;
  uint8_t spi0_rx_done_ie;
  uint8_t spi0_rx_done_pend;
  uint8_t spi0_rx_free;
  uint8_t spi0_rx_full;
  uint8_t spi0_rx_load;
  uint8_t spi0_rx_move;
  uint8_t spi0_rx_pending;
  uint8_t spi0_rx_take;
  uint8_t spi0_sample_edge;
  uint8_t spi0_sample_edge_q;
  uint8_t spi0_sample_phase;
  uint8_t spi0_sck;
  uint8_t spi0_sck_cur;
  uint8_t spi0_sck_fall;
  uint8_t spi0_sck_in_meta;
  uint8_t spi0_sck_in_sync;
  uint8_t spi0_sck_out;
  uint8_t spi0_sck_phase;
  uint8_t spi0_sck_pin;
  uint8_t spi0_sck_prev;
  uint8_t spi0_sck_rise;
  uint8_t spi0_sel_ctrl;
  uint8_t spi0_sel_data;
  uint8_t spi0_sel_flags;
  uint8_t spi0_sel_irq;
  uint8_t spi0_sel_mode;
  uint8_t spi0_shift;
  uint8_t spi0_shift_edge;
  uint8_t spi0_shift_en;
  uint8_t spi0_sr_load;
  uint8_t spi0_sr_next;
  uint8_t spi0_tx_data;
  uint8_t spi0_tx_done_flag;
  uint8_t spi0_tx_done_ie;
  uint8_t spi0_tx_empty_flag;
  uint8_t spi0_tx_empty_ie;
  uint8_t spi0_txbuf;
  uint8_t spi0_txbuf_full;
  uint8_t spi0_txbuf_write;
  uint8_t spi0_wrcol_seen;

  // Known only from the logic that reads them; widths as that logic reads them.
  uint8_t spi0_evt;

  // Idle marker: the pass's calls that a disabled, unaddressed interface leaves out (idle.h).
  uint8_t spi0_idle_mark;
};

}  // namespace kelto_a
