// Serial ports 0, 1 and 2.
#pragma once

#include <cstdint>

#include "chip_common/wide_bits.h"

namespace kelto_b {

// The signals of one serial port. Every port holds the same set; the configuration says which ports
// exist (usart_ports). The register bytes hold their own fields: `ctrl_b` bits 7..2 (receive-complete,
// transmit-complete and data-register-empty enables, receiver and transmitter enables, size bit 2),
// `ctrl_c` (mode 7..6, parity 5..4, two stop bits 3, size 2..1, clock polarity 0), `status` (receive
// complete 7, transmit complete 6, parity error 2, double speed 1, multiprocessor mode 0; bit 5 is
// `dre`), `start_detect` (start interrupt enable 7, start flag 6; the detection enable, bit 5, is
// `start_detect_en`).
struct Usart {
  // Registers of the port's clocked block.
  chip::store_t<12> baud;
  chip::store_t<12> baud_cnt;
  chip::store_t<4> baud_presc;
  chip::store_t<1> baud_reload;
  chip::store_t<8> ctrl_b;
  chip::store_t<8> ctrl_c;
  chip::store_t<8> status;
  chip::store_t<8> start_detect;
  chip::store_t<1> mode_write;    // the last edge wrote the control byte C with a new mode or polarity
  chip::store_t<1> resync_q[4];   // the shared resynchronisation input delayed by one to four edges
  chip::store_t<1> resync_window;
  chip::store_t<1> clk_div;
  chip::store_t<1> clk_out;       // the serial clock level the clock pin shows in the host modes
  chip::store_t<1> clkpin_sync;
  chip::store_t<2> clkpin_hist;
  chip::store_t<9> tx_data;       // data register (bit 8 from control byte B bit 0)
  chip::store_t<1> tx_data_full;
  chip::store_t<1> tx_en_at_write;
  chip::store_t<9> tx_buf;
  chip::store_t<1> tx_buf_full;
  chip::store_t<10> tx_shreg;     // bit 0 is the line level
  chip::store_t<1> tx_parity;     // running transmit parity
  chip::store_t<4> tx_state;
  chip::store_t<1> rx_pin_sync;
  chip::store_t<2> rx_samples;    // bit 0 newest
  chip::store_t<1> rx_majority;
  chip::store_t<4> rx_phase;
  chip::store_t<4> rx_bitcnt;
  chip::store_t<10> rx_shreg;
  chip::store_t<1> rx_parity;
  chip::store_t<1> rx_stop_hold;
  chip::store_t<1> rx_pending;
  chip::store_t<1> overrun;
  chip::store_t<12> rx_fifo[2];
  chip::store_t<1> fifo_wp;
  chip::store_t<1> fifo_rp;
  chip::store_t<1> fifo_full;
  chip::store_t<12> fifo_head;
  chip::store_t<1> start_irq;
  chip::store_t<1> rx_en_prev;
  chip::store_t<1> rx_busy;
  chip::store_t<1> rx_busy_q;
  chip::store_t<1> wake_prev;     // the start-frame detector's output one edge earlier

  // Recomputed by the pass after the block on the same edge.
  chip::store_t<12> data;         // the received word as the CPU reads it, masked to the frame size
  chip::store_t<3> char_code;
  chip::store_t<1> ext_clk;       // synchronous mode on the clock pin's edges (client clock)
  chip::store_t<1> clk_master;    // the port drives the clock pin (synchronous host or SPI mode)
  chip::store_t<1> rx_start_cond;

  // Start-frame detector and wake-up.
  chip::store_t<1> sd_sync1;
  chip::store_t<1> sd_sync2;
  chip::store_t<1> sd_stage2;     // the detector's synchronised output
  chip::store_t<1> sd_result;     // its rising edge with detection enabled
  chip::store_t<1> sd_wake;       // asynchronous wake-up start
  chip::store_t<1> wake_en;       // client-clock wake-up start
  chip::store_t<1> sd_idle;       // detector disarmed
  chip::store_t<1> sfd_latch;
  chip::store_t<1> wake_req;
  chip::store_t<1> rx_seen;
  chip::store_t<1> irq_any;       // receiver activity: keeps the I/O clock running
  chip::store_t<1> rx_armed;
  chip::store_t<1> wake_gate;
  chip::store_t<1> pin_clk;
  chip::store_t<1> pin_ff_clr;
  chip::store_t<1> flag_reset;

  // Pins as the port logic passes them (held while the port's clock is low).
  chip::store_t<1> in_use;

  // Combinational nets: baud tick, clock edges, sequencer decodes, receive nets.
  chip::store_t<1> baud_tick;
  chip::store_t<1> sync_tx_edge;
  chip::store_t<1> spi_rx_edge;
  chip::store_t<1> clkpin_fall;
  chip::store_t<1> clkpin_rise;
  chip::store_t<1> tx_tick;
  chip::store_t<1> rx_tick;
  chip::store_t<4> tx_state_next;
  chip::store_t<1> tx_load;
  chip::store_t<1> tx_shift;
  chip::store_t<1> tx_parity_ins;  // parity term of the transmit strobe
  chip::store_t<1> tx_done;        // the frame ends without a next character
  chip::store_t<1> clk_idle;
  chip::store_t<1> clk_toggle_en;
  chip::store_t<1> tx_slot_move;   // the data register moves into the buffer
  chip::store_t<1> dre;            // data register empty (status bit 5)
  chip::store_t<4> rx_phase_next;
  chip::store_t<1> rx_done;        // the stop bit is taken
  chip::store_t<1> rx_bit;
  chip::store_t<4> rx_bit_cnt_next;
  chip::store_t<1> rx_sample_g;
  chip::store_t<1> rx_stop;
  chip::store_t<1> rx_store_en;
  chip::store_t<1> rx_par_bit;
  // Read early in the pass and formed later in it: side by side for the repeat test's start list.
  chip::store_t<1> clkpin_in;
  chip::store_t<1> pin_ff;
  chip::store_t<1> rx_pin_in;
  chip::store_t<1> rx_sample;      // a bit is taken
  chip::store_t<1> rx_shift;
  chip::store_t<1> rxc_irq;
  chip::store_t<1> start_detect_en;  // kept by the pass's front end, cleared at once by the reset
  chip::store_t<1> tx_busy;
  chip::store_t<1> txd_bit;
};

struct UsartSignals {
  Usart usart[3];
  chip::store_t<1> usart_req_any;
  chip::store_t<1> usart_resync;
};

}  // namespace kelto_b
