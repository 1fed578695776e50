// Serial ports 0, 1 and 2.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// The signals of one serial port. Every port holds the same set; a field a port does not have (their
// pins and start-frame detection differ) stays 0. The configuration says which ports exist
// (usart_ports). The third port's receive-complete and receive-start requests are its rxc_irq and
// start_irq, as on the other ports.
struct Usart {
  chip::store_t<12> baud;
  chip::store_t<12> baud_cnt;
  chip::store_t<4> baud_presc;
  chip::store_t<1> baud_reload;
  chip::store_t<1> baud_tick;
  chip::store_t<3> char_code;
  chip::store_t<2> char_size_lo;
  chip::store_t<1> clk_div;
  chip::store_t<1> clk_idle;
  chip::store_t<1> clk_master;  // master-mode decode of the clock pin (direction AND mode)
  chip::store_t<1> clk_out;
  chip::store_t<1> clk_pol;
  chip::store_t<1> clk_toggle_en;
  chip::store_t<1> clkpin_fall;
  chip::store_t<2> clkpin_hist;
  chip::store_t<1> clkpin_rise;
  chip::store_t<1> clkpin_sync;
  chip::store_t<2> comm_mode;
  chip::store_t<8> ctrl_b;
  chip::store_t<8> ctrl_c;
  chip::store_t<8> data;
  chip::store_t<1> double_speed;
  chip::store_t<1> dre;
  chip::store_t<1> edge_a;
  chip::store_t<1> edge_b;
  chip::store_t<1> evt_clk;
  chip::store_t<1> evt_clr;
  chip::store_t<1> evt_flag;
  chip::store_t<1> ext_clk;
  chip::store_t<1> fifo_full;
  chip::store_t<12> fifo_head;
  chip::store_t<1> fifo_rp;
  chip::store_t<1> fifo_wp;
  chip::store_t<1> flag_reset;
  chip::store_t<1> host_smp;
  chip::store_t<1> in_use;
  chip::store_t<1> irq_any;
  chip::store_t<1> irq_hold;
  chip::store_t<1> mode_write;
  chip::store_t<1> multiproc;
  chip::store_t<1> overrun;
  chip::store_t<1> parity_err;
  chip::store_t<2> parity_mode;
  chip::store_t<1> pin_b4;
  chip::store_t<1> pin_b5;
  chip::store_t<1> pin_clk;
  chip::store_t<1> pin_d0;
  chip::store_t<1> pin_d4;
  chip::store_t<1> pin_drv_a;
  chip::store_t<1> pin_drv_b;
  chip::store_t<1> pin_edge_a;
  chip::store_t<1> pin_edge_b;
  chip::store_t<1> pin_ff;
  chip::store_t<1> pin_ff_clr;
  chip::store_t<2> pin_mode;
  chip::store_t<1> pin_smp;
  chip::store_t<1> resync_q[4];
  chip::store_t<1> resync_window;
  chip::store_t<1> rx_armed;
  chip::store_t<1> rx_b8;
  chip::store_t<1> rx_b8_en;
  chip::store_t<1> rx_bit;
  chip::store_t<4> rx_bit_cnt_next;
  chip::store_t<4> rx_bitcnt;
  chip::store_t<1> rx_busy;
  chip::store_t<1> rx_busy_q;
  chip::store_t<1> rx_done;
  chip::store_t<1> rx_done_flag;
  chip::store_t<1> rx_en_prev;
  chip::store_t<1> rx_evt;
  chip::store_t<12> rx_fifo[2];
  chip::store_t<1> rx_flush;
  chip::store_t<1> rx_majority;
  chip::store_t<1> rx_par_bit;
  chip::store_t<1> rx_parity;
  chip::store_t<1> rx_parity_en;
  chip::store_t<1> rx_pending;
  chip::store_t<4> rx_phase;
  chip::store_t<4> rx_phase_next;
  chip::store_t<1> rx_pin_sync;
  chip::store_t<1> rx_sample;
  chip::store_t<1> rx_sample_g;
  chip::store_t<2> rx_samples;
  chip::store_t<1> rx_seen;
  chip::store_t<1> rx_shift;
  chip::store_t<10> rx_shreg;
  chip::store_t<1> rx_start_cond;
  chip::store_t<1> rx_start_flag;
  chip::store_t<1> rx_start_ie;
  chip::store_t<1> rx_stop;
  chip::store_t<1> rx_stop_hold;
  chip::store_t<1> rx_store;
  chip::store_t<1> rx_store_en;
  chip::store_t<1> rx_tick;
  chip::store_t<1> rxc_irq;
  chip::store_t<1> sd_armed;
  chip::store_t<1> sd_idle;
  chip::store_t<1> sd_mask;
  chip::store_t<1> sd_result;
  chip::store_t<1> sd_stage2;
  chip::store_t<1> sd_sync1;
  chip::store_t<1> sd_sync2;
  chip::store_t<1> sd_wake;
  chip::store_t<1> sfd_latch;
  chip::store_t<1> spi_rx_edge;
  chip::store_t<8> start_detect;
  chip::store_t<1> start_irq;
  chip::store_t<8> status;
  chip::store_t<1> stop_bits;
  chip::store_t<1> sync_tx_edge;
  chip::store_t<9> tx_buf;
  chip::store_t<1> tx_buf_full;
  chip::store_t<1> tx_busy;
  chip::store_t<9> tx_data;
  chip::store_t<1> tx_data_full;
  chip::store_t<1> tx_done;
  chip::store_t<1> tx_done_cpha;
  chip::store_t<1> tx_done_flag;
  chip::store_t<1> tx_en_at_write;
  chip::store_t<1> tx_load;
  chip::store_t<1> tx_parity;
  chip::store_t<1> tx_parity_ins;  // parity term of the transmit strobe
  chip::store_t<1> tx_pins;
  chip::store_t<1> tx_run_tick;
  chip::store_t<1> tx_shift;
  chip::store_t<10> tx_shreg;
  chip::store_t<1> tx_slot2_en;
  chip::store_t<1> tx_slot_move;
  chip::store_t<4> tx_state;
  chip::store_t<4> tx_state_next;
  chip::store_t<1> tx_tick;
  chip::store_t<1> txd_bit;
  chip::store_t<1> wake_edge;
  chip::store_t<1> wake_en;
  chip::store_t<1> wake_gate;
  chip::store_t<1> wake_prev;
  chip::store_t<1> wake_req;
  chip::store_t<1> wake_src_a;
  chip::store_t<1> wake_src_b;
  chip::store_t<1> wake_src_c;
  chip::store_t<1> wake_start_async;
  chip::store_t<1> wake_start_slave;
  chip::store_t<1> xck_edge;
};

struct UsartSignals {
  Usart usart[3];
  chip::store_t<1> usart_req_any;
  chip::store_t<1> usart_resync;
};

}  // namespace kelto_b
