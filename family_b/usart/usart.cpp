// Serial ports: the clocked block of each port (registers, baud generator, serial clock, transmitter,
// receiver with its two-entry FIFO), the decodes the block runs on (baud tick, clock edges, the
// transmit and receive sequencers, the receive nets and the line level), the front ends the pass
// recomputes after the block on the same edge, and the start-frame detector with the I/O clock's
// idle request.
#include <cstring>

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/usart/usart_rest.h"

namespace kelto_b {

namespace {

using usarts::kBase;
using usarts::kStartVector;
using usarts::kTxVector;
using usarts::majority;

// Control byte B.
constexpr unsigned kRxDoneIe = 7, kSizeB2 = 2;
using usarts::kRxEn;
using usarts::kTxEn;
// Status byte.
constexpr unsigned kRxDone = 7, kTxDone = 6, kParityErr = 2, kDoubleSpeed = 1, kMultiproc = 0;
// Start-detection byte (bit 5, the detection enable, is its own field).
constexpr unsigned kStartIe = 7, kStartFlag = 6, kStartEn = 5;
// Modes of control byte C bits 7..6; 2 behaves as 0.
constexpr unsigned kModeSync = 1, kModeSpi = 3;
// A flushed FIFO entry: stop bit received, ninth bit 1.
constexpr uint16_t kFlushedEntry = 0x500;

constexpr unsigned bit(unsigned v, unsigned n) { return (v >> n) & 1u; }
constexpr unsigned reverse8(unsigned v) {
  unsigned r = 0;
  for (unsigned i = 0; i < 8; ++i) r |= ((v >> i) & 1u) << (7 - i);
  return r;
}
// Data bits of a frame by size code: 5..8, 9 for codes 4 to 7.
constexpr unsigned data_bits(unsigned code) { return code >= 4 ? 9u : 5u + code; }

// The bits of the start-detection byte that a CPU write stores (interrupt enable and detection
// enable); the flag bit clears by writing 1.
constexpr unsigned start_detect_writable() { return 1u << kStartIe | 1u << kStartEn; }

}  // namespace

// The clocked block: every next value from the values before the edge, then commit.
void Vsim_top::usart_block(Usart& u, unsigned k) {
  const unsigned base = kBase[k];
  const bool rst = sys_reset, w = watch_io_k1, rd = watch_io_k2;
  const unsigned a = io_addr, d = io_wr_data;
  const unsigned mode = ((u.ctrl_c >> 6) & 3u);
  const bool async = (mode & 1u) == 0, spi = mode == kModeSpi;
  const unsigned rx_en = bit(u.ctrl_b, kRxEn), tx_en = bit(u.ctrl_b, kTxEn);
  const auto written = [&](unsigned off) { return w && (rst || a == base + off); };
  const bool data_rd = rd && a == base + 6;

  // Idle: only the line samplers and delay chains move (what the full block does in that state).
  if (usarts::usart_idle(*this, u, k)) {
    u.clkpin_hist = usarts::usart_idle_clkpin_hist(u);
    u.clkpin_sync = u.clkpin_in;
    u.rx_pin_sync = u.rx_pin_in;
    u.rx_majority = usarts::usart_idle_rx_majority(u);
    u.rx_busy = 0;
    u.rx_busy_q = 0;
    u.mode_write = 0;
    u.wake_prev = u.sd_stage2;
    return;
  }

  // Registers: status control bits, control byte C, start-detection enable of the interrupt, baud.
  uint8_t status = u.status;
  if (written(0)) status = static_cast<uint8_t>((status & ~3u) | (d & 3u));
  uint8_t ctrl_c = u.ctrl_c;
  if (written(2)) ctrl_c = static_cast<uint8_t>(rst ? 0x06u : d);
  const uint8_t mode_write = static_cast<uint8_t>(
      w && a == base + 2 && (((d >> 6) & 3u) << 1 | (d & 1u)) != (mode << 1 | (u.ctrl_c & 1u)));
  uint8_t start_detect = u.start_detect;
  if (rst)
    start_detect = static_cast<uint8_t>(start_detect & ~(1u << kStartIe));
  else if (w && a == base + 3)
    start_detect = static_cast<uint8_t>((start_detect & ~(1u << kStartIe)) |
                                        (d & start_detect_writable() & (1u << kStartIe)));
  uint16_t baud = u.baud;
  if (written(4)) baud = static_cast<uint16_t>((baud & 0xF00u) | (d & 0xFFu));
  if (written(5)) baud = static_cast<uint16_t>((baud & 0x0FFu) | (d & 0xFu) << 8);
  const uint8_t baud_reload = static_cast<uint8_t>(!rst && w && a == base + 4);

  // Baud generator.
  uint16_t baud_cnt = u.baud_cnt;
  uint8_t baud_presc = u.baud_presc;
  const bool active = rx_en || tx_en || u.tx_busy;
  if (rst || u.baud_reload) {
    baud_cnt = u.baud;
    baud_presc = 0;
  } else if (!u.ext_clk && active) {
    baud_cnt = (u.baud_tick || u.sd_wake) ? u.baud : static_cast<uint16_t>((u.baud_cnt - 1u) & 0xFFFu);
    if (!u.tx_load && !u.tx_busy)
      baud_presc = 0;
    else if (u.baud_tick)
      baud_presc = static_cast<uint8_t>((u.baud_presc - 1u) & 0xFu);
  }

  // Serial clock.
  uint8_t clk_div = u.clk_div, clk_out = u.clk_out;
  const unsigned pol = u.ctrl_c & 1u;
  if (rst) {
    clk_div = 0;
    clk_out = 0;
  } else if (u.baud_tick) {
    clk_div = static_cast<uint8_t>(~u.clk_div & 1u);
    if (!spi)
      clk_out = clk_div;
    else if (u.clk_idle)
      clk_out = static_cast<uint8_t>(pol);
    else if (u.clk_toggle_en)
      clk_out = static_cast<uint8_t>(~u.clk_out & 1u);
    else if (!u.tx_busy)
      clk_out = static_cast<uint8_t>(pol);
  }
  const uint8_t clkpin_hist = u.wake_en ? static_cast<uint8_t>(pol ? 3u : 0u)
                                        : static_cast<uint8_t>(((u.clkpin_hist << 1) | u.clkpin_sync) & 3u);

  // Transmit path: data register, buffer, shift register, parity, sequencer, complete flag.
  uint16_t tx_data = u.tx_data, tx_buf = u.tx_buf, tx_shreg = u.tx_shreg;
  uint8_t tx_data_full = u.tx_data_full, tx_buf_full = u.tx_buf_full, tx_en_at_write = u.tx_en_at_write;
  if (rst) {
    tx_data_full = tx_buf_full = tx_en_at_write = 0;
    tx_buf = static_cast<uint16_t>(d);
    tx_data = static_cast<uint16_t>((tx_data & 0x100u) | (d & 0xFFu));
  } else {
    const bool data_wr = w && a == base + 6 && u.dre;
    if (data_wr) {
      tx_data = static_cast<uint16_t>((tx_data & 0x100u) | (d & 0xFFu));
      tx_data_full = 1;
      tx_en_at_write = static_cast<uint8_t>(tx_en);
    }
    if (u.tx_slot_move) {
      tx_buf = u.tx_data;
      tx_buf_full = 1;
      if (!data_wr) tx_data_full = 0;
    } else if (u.tx_load) {
      tx_buf_full = 0;
    }
  }
  const unsigned code = u.char_code;
  if (rst) {
    tx_shreg = static_cast<uint16_t>(tx_shreg | 1u);
  } else if (u.tx_load) {
    if (!spi)
      tx_shreg = static_cast<uint16_t>((u.tx_buf << 1) & 0x3FEu);
    else
      tx_shreg = static_cast<uint16_t>(0x300u | (bit(u.ctrl_c, 2) ? (u.tx_buf & 0xFFu) : reverse8(u.tx_buf)));
  } else if (u.tx_shift) {
    unsigned n = (u.tx_shreg >> 1) | 0x200u;
    n = (n & ~1u) | (u.tx_parity_ins ? (u.tx_parity & 1u) : bit(u.tx_shreg, 1));
    if (code < 4) n |= (0x1FFu >> (5 + code)) << (5 + code) & 0x1FFu;
    tx_shreg = static_cast<uint16_t>(n & 0x3FFu);
  }
  uint8_t tx_parity = u.tx_parity;
  if (rst || u.tx_load)
    tx_parity = static_cast<uint8_t>(bit(u.ctrl_c, 4));
  else if (u.tx_tick)
    tx_parity = static_cast<uint8_t>((u.tx_parity ^ bit(u.tx_shreg, 1)) & 1u);
  uint8_t tx_state = u.tx_state;
  if (rst)
    tx_state = 0;
  else if (u.tx_tick && (u.tx_busy || tx_en))
    tx_state = u.tx_state_next;
  if (rst)
    status = static_cast<uint8_t>(status & ~(1u << kTxDone));
  else if (u.tx_done)
    status = static_cast<uint8_t>(status | 1u << kTxDone);
  else if ((w && a == base && bit(d, 6)) || (irq_ack && irq_ack_vector == kTxVector[k]))
    status = static_cast<uint8_t>(status & ~(1u << kTxDone));

  // Receiver.
  const bool flush = rst || (!rx_en && u.rx_en_prev);
  const unsigned wake = u.sd_stage2 & 1u, wake_async = u.sd_wake & 1u, wake_slave = u.wake_en & 1u;
  uint8_t samples = u.rx_samples;
  if (rst)
    samples = 0;
  else if (usart_resync && !u.resync_q[0] && !u.rx_busy && !wake && async)
    samples = static_cast<uint8_t>(u.rx_pin_sync ? 3u : 0u);
  else if (!async)
    samples = static_cast<uint8_t>(((u.rx_samples << 1) | u.rx_pin_in) & 3u);
  else if (u.rx_tick)
    samples = static_cast<uint8_t>(((u.rx_samples << 1) | u.rx_pin_sync) & 3u);
  const uint8_t rx_majority = static_cast<uint8_t>(majority(u.rx_pin_in, samples, samples >> 1));
  uint8_t rx_phase = u.rx_phase;
  if (flush)
    rx_phase = 0;
  else if (wake_async)
    rx_phase = 2;
  else if (wake_slave)
    rx_phase = 1;
  else if (u.rx_tick)
    rx_phase = u.rx_phase_next;
  uint8_t rx_bitcnt = u.rx_bitcnt;
  if (flush)
    rx_bitcnt = 0;
  else if (wake_slave)
    rx_bitcnt = 1;
  else if (u.rx_sample)
    rx_bitcnt = u.rx_bit_cnt_next;
  uint16_t rx_shreg = u.rx_shreg;
  if (u.rx_shift) {
    const unsigned wbits = data_bits(code), in = u.rx_par_bit & 1u;
    unsigned f = (u.rx_shreg & 0x1FFu) >> 1;
    for (unsigned b = wbits - 1; b < 9; ++b) f = (f & ~(1u << b)) | in << b;
    rx_shreg = static_cast<uint16_t>((u.rx_bit & 1u) << 9 | f);
  }
  uint8_t rx_parity = u.rx_parity;
  if (wake_slave || rst || !rx_en || (u.rx_sample && u.rx_bitcnt == 0))
    rx_parity = static_cast<uint8_t>(bit(u.ctrl_c, 4));
  else if (u.rx_sample_g)
    rx_parity = static_cast<uint8_t>((u.rx_parity ^ u.rx_bit) & 1u);
  const uint8_t rx_stop_hold = flush ? 0 : u.rx_stop;
  const bool fifo_store = u.rx_pending && (!u.fifo_full || data_rd);
  uint8_t rx_pending = u.rx_pending;
  if (flush)
    rx_pending = 0;
  else if (u.rx_done && u.rx_store_en)
    rx_pending = 1;
  else if (u.rx_shift || wake_slave || fifo_store)
    rx_pending = 0;
  uint16_t fifo[2] = {u.rx_fifo[0], u.rx_fifo[1]};
  uint8_t wp = u.fifo_wp, rp = u.fifo_rp, overrun = u.overrun;
  unsigned done_flag = bit(status, kRxDone);
  if (flush) {
    fifo[0] = fifo[1] = kFlushedEntry;
    wp = rp = 0;
    done_flag = 0;
    overrun = 0;
  } else {
    if (fifo_store) {
      const unsigned sh = u.rx_shreg;
      const unsigned entry =
          spi ? 0x400u | (bit(u.ctrl_c, 2) ? (sh & 0xFFu) : reverse8(sh & 0xFFu))
              : (u.overrun & 1u) << 11 | (u.rx_stop & 1u) << 10 | ((u.rx_parity ^ bit(sh, 9)) & 1u) << 9 | (sh & 0x1FFu);
      fifo[u.fifo_wp & 1u] = static_cast<uint16_t>(entry);
      wp = static_cast<uint8_t>(~u.fifo_wp & 1u);
      done_flag = 1;
    }
    if (data_rd && bit(u.status, kRxDone)) rp = static_cast<uint8_t>(~u.fifo_rp & 1u);
    if (!fifo_store && data_rd && u.fifo_wp != u.fifo_rp) done_flag = 0;
    if (!data_rd && u.rx_pending && u.fifo_full && (u.rx_shift || wake_slave))
      overrun = 1;
    else if (fifo_store)
      overrun = 0;
  }
  status = static_cast<uint8_t>((status & ~(1u << kRxDone)) | done_flag << kRxDone);
  const unsigned phase_busy = async ? (u.rx_phase_next != 0 || u.rx_phase != 0)
                                    : (((u.rx_phase_next != 0 && u.rx_tick) || u.rx_phase != 0) && u.ext_clk);
  const uint8_t rx_busy = static_cast<uint8_t>(!rst && rx_en && phase_busy);
  const uint8_t rx_busy_q = static_cast<uint8_t>(!rst && rx_en && u.rx_busy);
  if (flush)
    start_detect = static_cast<uint8_t>(start_detect & ~(1u << kStartFlag));
  else if ((u.rx_phase == 0 && u.rx_bitcnt == 0 && u.rx_tick && u.rx_start_cond) || wake_async || wake_slave)
    start_detect = static_cast<uint8_t>(start_detect | 1u << kStartFlag);
  else if ((w && a == base + 3 && bit(d, 6)) || (irq_ack && irq_ack_vector == kStartVector[k]) ||
           (data_rd && u.fifo_wp != u.fifo_rp && !u.rx_busy && !wake))
    start_detect = static_cast<uint8_t>(start_detect & ~(1u << kStartFlag));

  // Delay chains.
  const uint8_t q0 = u.resync_q[0], q1 = u.resync_q[1], q2 = u.resync_q[2];
  u.resync_window = static_cast<uint8_t>((usart_resync | q0 | q1) & 1u);
  u.resync_q[3] = q2;
  u.resync_q[2] = q1;
  u.resync_q[1] = q0;
  u.resync_q[0] = usart_resync;

  // Commit.
  if (((u.ctrl_c ^ ctrl_c) | (u.clk_out ^ clk_out)) != 0) advance(kMarkPads);  // the pads read both
  u.status = status;
  u.ctrl_c = ctrl_c;
  u.mode_write = mode_write;
  u.start_detect = start_detect;
  u.start_irq = static_cast<uint8_t>(bit(start_detect, kStartIe) & bit(start_detect, kStartFlag));
  u.baud = baud;
  u.baud_reload = baud_reload;
  u.baud_cnt = baud_cnt;
  u.baud_presc = baud_presc;
  u.clk_div = clk_div;
  u.clk_out = clk_out;
  u.clkpin_hist = clkpin_hist;
  u.clkpin_sync = u.clkpin_in;
  u.tx_data = tx_data;
  u.tx_data_full = tx_data_full;
  u.tx_en_at_write = tx_en_at_write;
  u.tx_buf = tx_buf;
  u.tx_buf_full = tx_buf_full;
  u.tx_shreg = tx_shreg;
  u.tx_parity = tx_parity;
  u.tx_state = tx_state;
  u.rx_pin_sync = u.rx_pin_in;
  u.rx_samples = samples;
  u.rx_majority = rx_majority;
  u.rx_phase = rx_phase;
  u.rx_bitcnt = rx_bitcnt;
  u.rx_shreg = rx_shreg;
  u.rx_parity = rx_parity;
  u.rx_stop_hold = rx_stop_hold;
  u.rx_pending = rx_pending;
  u.rx_fifo[0] = fifo[0];
  u.rx_fifo[1] = fifo[1];
  u.fifo_wp = wp;
  u.fifo_rp = rp;
  u.overrun = overrun;
  u.fifo_full = static_cast<uint8_t>(wp == rp && done_flag);
  u.fifo_head = fifo[rp & 1u];
  u.rx_busy = rx_busy;
  u.rx_busy_q = rx_busy_q;
  u.rx_en_prev = static_cast<uint8_t>(rx_en);
  u.wake_prev = static_cast<uint8_t>(wake);
}

void Vsim_top::_sequent__TOP__126(Syms*) { usart_block(usart[0], 0); }
void Vsim_top::_sequent__TOP__123(Syms*) {
  if constexpr (kConfig.usart_ports > 1) usart_block(usart[1], 1);
}

// Baud tick, serial clock edges, bit ticks, the transmit and receive sequencers' next states and
// strobes, the move from the data register into the buffer and the data-register-empty flag.
void Vsim_top::usart_seq_nets(Usart& u) {
  const unsigned mode = ((u.ctrl_c >> 6) & 3u);
  const bool async = (mode & 1u) == 0, spi = mode == kModeSpi;
  const unsigned rx_en = bit(u.ctrl_b, kRxEn), tx_en = bit(u.ctrl_b, kTxEn);
  const unsigned pol = u.ctrl_c & 1u, cpha = bit(u.ctrl_c, 1), u2x = bit(u.status, kDoubleSpeed);
  const unsigned state = u.tx_state & 0xFu;
  const unsigned busy = state != 0;
  u.tx_busy = static_cast<uint8_t>(busy);
  const unsigned b = u.baud_cnt == 0 && (busy || rx_en || tx_en) && !u.baud_reload;
  u.baud_tick = static_cast<uint8_t>(b);
  // The clock pin's edges count only while the receiver is active or outside the resync window.
  const unsigned rx_activity = u.irq_any & 1u;
  const unsigned pin_gate = !(!rx_activity && u.resync_window);
  const unsigned fall = bit(u.clkpin_hist, 1) & ~u.clkpin_hist & pin_gate & 1u;
  const unsigned rise = u.clkpin_hist & ~bit(u.clkpin_hist, 1) & pin_gate & 1u;
  u.clkpin_fall = static_cast<uint8_t>(fall);
  u.clkpin_rise = static_cast<uint8_t>(rise);
  unsigned tx_edge, rx_edge;
  if (!u.ext_clk) {
    tx_edge = b & ~u.clk_div & 1u;
    rx_edge = b & u.clk_div & 1u;
  } else {
    tx_edge = fall;
    rx_edge = rise;
  }
  if (pol) {
    const unsigned t = tx_edge;
    tx_edge = rx_edge;
    rx_edge = t;
  }
  u.sync_tx_edge = static_cast<uint8_t>(tx_edge);
  u.spi_rx_edge = static_cast<uint8_t>(rx_edge);
  unsigned t;
  if (async)
    t = b && (u2x ? (u.baud_presc & 7u) == 0 : u.baud_presc == 0);
  else
    t = tx_edge;
  u.tx_tick = static_cast<uint8_t>(t);
  const unsigned r = async ? b : mode == kModeSync ? tx_edge : rx_edge;
  u.rx_tick = static_cast<uint8_t>(r);

  // Transmit sequencer.
  const unsigned code = u.char_code, pend = u.tx_buf_full & 1u, parity_en = bit(u.ctrl_c, 5);
  unsigned next = 0, load = 0, shift = busy ? t : 0, parity_ins = 0, done = 0, idle = 0, toggle = busy ? b : 0;
  const auto end = [&] {
    if (parity_en) {
      next = 12;
      parity_ins = t;
    } else {
      next = 13;
    }
  };
  const auto follow = [&](bool keep_shift) {
    if (pend) {
      next = 2;
      load = t;
      if (!keep_shift) shift = 0;
    } else {
      done = t;
      next = 0;
    }
  };
  switch (state) {
    case 0:
      if (pend) {
        next = 2;
        load = t;
        if (spi && cpha) toggle = t;
      }
      break;
    case 2: case 3: case 4: case 5: case 6: next = state + 1; break;
    case 7: if (code == 0) end(); else next = 8; break;
    case 8: if (code < 2) end(); else next = 9; break;
    case 9:
      if (spi) {
        follow(false);
        if (!pend && cpha) idle = t;
      } else if (code < 3) {
        end();
      } else {
        next = 10;
      }
      break;
    case 10: if (code < 4) end(); else next = 11; break;
    case 11: end(); break;
    case 12: next = 13; break;
    case 13: if (bit(u.ctrl_c, 3)) next = 14; else follow(false); break;
    case 14: follow(true); break;
    default: next = 0; break;
  }
  u.tx_state_next = static_cast<uint8_t>(next);
  u.tx_load = static_cast<uint8_t>(load);
  u.tx_shift = static_cast<uint8_t>(shift);
  u.tx_parity_ins = static_cast<uint8_t>(parity_ins);
  u.tx_done = static_cast<uint8_t>(done);
  u.clk_idle = static_cast<uint8_t>(idle);
  u.clk_toggle_en = static_cast<uint8_t>(toggle);
  u.tx_slot_move = static_cast<uint8_t>((tx_en | u.tx_en_at_write) & u.tx_data_full & (~u.tx_buf_full | load) & 1u);
  u.dre = static_cast<uint8_t>(~majority(busy, u.tx_data_full, u.tx_buf_full) & 1u);

  // Receive phase sequencer.
  const unsigned phase = u.rx_phase & 0xFu, n = u.rx_bitcnt & 0xFu;
  unsigned pnext = 0, sample = 0, rshift = 0, rdone = 0;
  if (phase == 0) {
    if (async) {
      pnext = (n == 0 && u.rx_start_cond) || n != 0 ? 1u : 0u;
    } else if (!spi) {
      if (u.rx_start_cond && n == 0) {
        sample = rshift = r;
        pnext = 1;
      }
    } else if (busy && rx_en) {
      sample = rshift = r;
      if (n == 7) rdone = r;
    }
  } else if (phase == 1 && !async) {
    sample = r;
    if (n == 11) {
      rdone = r;
    } else {
      rshift = r;
      pnext = 1;
    }
  } else {
    switch (phase) {
      case 1: pnext = 2; break;
      case 2: pnext = u2x ? 7 : 3; break;
      case 9:
        if (u.rx_majority && n == 0) break;  // a false start
        sample = r;
        if (n == 11) {
          rdone = r;
        } else {
          rshift = r;
          pnext = 10;
        }
        break;
      case 10: pnext = u2x ? 15 : 11; break;
      case 15: pnext = 0; break;
      default: pnext = phase + 1; break;
    }
  }
  u.rx_phase_next = static_cast<uint8_t>(pnext);
  u.rx_sample = static_cast<uint8_t>(sample);
  u.rx_shift = static_cast<uint8_t>(rshift);
  u.rx_done = static_cast<uint8_t>(rdone);
  u.pin_ff_clr = static_cast<uint8_t>((sys_reset | u.pin_ff | (u.ext_clk & u.rx_pin_in)) & 1u);
}

// The decodes and nets of every port the build has, and the ports' resynchronisation: 1 while the
// power sequencer's next state is a sleep that stops the I/O clock (modes other than idle). A port's
// block sees it on the edge before its clock stops: the line samplers take the idle line level, and
// the delayed copy that stays 1 while the clock is stopped lets a start bit that the start-frame
// detector saw enter the receiver at its third phase on the first edge after the clock restarts.
void Vsim_top::usart_nets() {
  const unsigned m = power_state_next;
  usart_resync = static_cast<uint8_t>(m >= 17 && m <= 21 && !reset_req_latch && !nvm_reset);
  usart_nets_marked();
}

// The line and clock pins of the ports, their bytes as they stand, two bytes a port: the two fields lie
// side by side in a port, so each port's pair is one load.
uint64_t Vsim_top::usart_nets_pins() const {
  const auto pair = [](const Usart& u) { return uint64_t{u.rx_pin_in} | uint64_t{u.clkpin_in} << 8; };
  uint64_t pins = pair(usart[0]);
  if constexpr (kConfig.usart_ports > 1) pins |= pair(usart[1]) << 16;
  if constexpr (kConfig.usart_ports > 2) pins |= pair(usart[2]) << 32;
  return pins;
}

// The ports' sequencer and receive nets behind their change marks. They read the units, the reset
// and the core-test select; the start-frame clocks only while a detector's arming latch differs from
// its wake request, and the line and clock pins, which the pads drive in every pass, the call
// compares itself. A pass that leaves the rest group out leaves them out (restNote).
void Vsim_top::usart_nets_marked() {
  const uint64_t pins = usart_nets_pins();
  uint64_t was_outputs = 0;
  markedCall(
      m_marked.usart_nets, kUsartNetsMarks, [&] { return pins; },
      [&](bool checking) {
        if (VL_UNLIKELY(checking)) {
          // The checking mode runs the nets themselves: a unit memo's own check would end this one.
          for (unsigned k = 0; k < kConfig.usart_ports; ++k) {
            usart_seq_nets(usart[k]);
            usart_rx_nets(usart[k], k);
          }
          return;
        }
        was_outputs = usart_pad_outputs();
        usart_seq_nets_memo(0);
        usart_rx_nets(usart[0], 0);
        if constexpr (kConfig.usart_ports > 1) {
          usart_seq_nets_memo(1);
          usart_rx_nets(usart[1], 1);
        }
        if constexpr (kConfig.usart_ports > 2) {
          usart_seq_nets_memo(2);
          usart_rx_nets(usart[2], 2);
        }
      },
      [&] {
        // The interrupt request reads the data-register-empty nets: the flags' mark moves when they
        // moved since the last run (they are written here alone).
        const uint32_t dre = usartDre();
        if (dre != m_marked.usart_dre) {
          m_marked.usart_dre = dre;
          advance(kMarkIrqFlags);
        }
        if (usart_pad_outputs() != was_outputs) advance(kMarkPads);
        bool quiet = usart[0].sfd_latch == usart[0].wake_req;
        if constexpr (kConfig.usart_ports > 1) quiet = quiet && usart[1].sfd_latch == usart[1].wake_req;
        if constexpr (kConfig.usart_ports > 2) quiet = quiet && usart[2].sfd_latch == usart[2].wake_req;
        return quiet;
      });
}

// The transmitters' busy flags and line bits, which the pads read, two bytes a port.
uint64_t Vsim_top::usart_pad_outputs() const {
  const auto pair = [](const Usart& u) { return uint64_t{u.tx_busy} | uint64_t{u.txd_bit} << 8; };
  uint64_t v = pair(usart[0]);
  if constexpr (kConfig.usart_ports > 1) v |= pair(usart[1]) << 16;
  if constexpr (kConfig.usart_ports > 2) v |= pair(usart[2]) << 32;
  return v;
}

// The sequencer nets read the unit and the reset alone and write the unit alone: from a unit and
// reset at which a run changed nothing, a run changes nothing again. A port that is off, or idle
// between characters, stays at such a point for as long as nothing writes it.
void Vsim_top::usart_seq_nets_memo(unsigned k) {
  Usart& u = usart[k];
  UsartSeqMemo& m = m_usartSeqMemo[k];
  const bool settled = m.fixpoint && m.sys_reset == sys_reset && std::memcmp(&m.unit, &u, sizeof u) == 0;
  if (settled && unitMemoSkips()) return;
  std::memcpy(&m.unit, &u, sizeof u);
  m.sys_reset = sys_reset;
  usart_seq_nets(u);
  m.fixpoint = std::memcmp(&m.unit, &u, sizeof u) == 0;
  if (VL_UNLIKELY(settled)) unitMemoChecked();
}

// Receive nets and the line level: the start-frame event clock, the bit the receiver takes, the
// next bit count, the stop, ninth and parity bits, the transmit line.
void Vsim_top::usart_rx_nets(Usart& u, unsigned k) {
  const unsigned mode = ((u.ctrl_c >> 6) & 3u);
  const bool async = (mode & 1u) == 0, spi = mode == kModeSpi;
  const unsigned pol = u.ctrl_c & 1u, din = u.rx_pin_in & 1u, cpin = u.clkpin_in & 1u, sel = u.ext_clk & 1u;
  u.pin_clk = static_cast<uint8_t>(((!din && async) || (sel && pol && cpin) || (sel && !pol && !cpin)) ? 1u : 0u);
  const unsigned rx_bit = (sel & u.rx_pin_sync) | (async ? u.rx_majority & 1u : 0u) |
                          (!spi && u.clk_master ? u.rx_samples & 1u : 0u) |
                          (spi && u.clk_master && u.rx_shift ? din : 0u);
  u.rx_bit = static_cast<uint8_t>(rx_bit & 1u);
  const unsigned c = u.rx_bitcnt & 0xFu, s = u.char_code, p = bit(u.ctrl_c, 5);
  const unsigned end = p ? 10u : 11u;
  unsigned next;
  switch (c) {
    case 0: case 1: case 2: case 3: case 4: next = c + 1; break;
    case 5: next = s != 0 ? 6 : end; break;
    case 6: next = s >= 2 ? 7 : end; break;
    case 7: next = spi ? 0 : s >= 3 ? 8 : end; break;
    case 8: next = s >= 4 ? 9 : end; break;
    case 9: next = end; break;
    case 10: next = 11; break;
    case 11: next = 0; break;
    default: next = 1; break;
  }
  u.rx_bit_cnt_next = static_cast<uint8_t>(next);
  u.rx_sample_g = static_cast<uint8_t>(c == 0 || c == 10 || c == 11 ? 0u : u.rx_sample & 1u);
  u.rx_stop = static_cast<uint8_t>(c == 11 ? rx_bit & 1u : u.rx_stop_hold & 1u);
  u.rx_store_en = static_cast<uint8_t>(spi || !bit(u.status, kMultiproc) ? 1u
                                       : (s & 4u) ? bit(u.rx_shreg, 8) : rx_bit & 1u);
  u.rx_par_bit = static_cast<uint8_t>(p ? bit(u.rx_shreg, 9) : rx_bit & 1u);
  if (!sel || coretest_act || ((cpin ^ pol) & 1u)) u.txd_bit = static_cast<uint8_t>(u.tx_shreg & 1u);
  // The detector's arming latch follows while the port's start-frame clock is high.
  const unsigned sfd_clk = k == 0 ? clk_usart0_sfd : k == 1 ? clk_usart1_sfd : clk_usart2_sfd;
  if (sys_reset)
    u.sfd_latch = 0;
  else if (sfd_clk)
    u.sfd_latch = u.wake_req;
}

// Start-frame detector: the disarm flag.
void Vsim_top::usart_wake_flag(Usart& u) {
  if (u.flag_reset)
    u.sd_idle = 0;
  else if (!(u.start_detect_en && bit(u.ctrl_b, kRxEn)) || sys_reset || (!u.sd_result && u.sd_stage2))
    u.sd_idle = 1;
}

// Clock-pin decodes: client clock (synchronous mode with the pin an input), host clock.
void Vsim_top::usart_pin_dir(Usart& u, unsigned k) {
  // Direction of the port's clock pin: D4 for port 0, B5 for port 1, A2 for port 2.
  const unsigned x = k == 0   ? bit(port[kPortD].dir, 4)
                     : k == 1 ? bit(port[kPortB].dir, 5)
                              : bit(port[kConfig.has_port_a ? kPortA : kPortB].dir, kConfig.usart2_clock_pin);
  const unsigned m = ((u.ctrl_c >> 6) & 3u);
  const uint8_t ext = static_cast<uint8_t>(m == kModeSync && !x);
  const uint8_t master = static_cast<uint8_t>((x && (m & 1u)) || m == kModeSpi);
  if ((ext ^ u.ext_clk) | (master ^ u.clk_master)) advance(kMarkUsartUnits);
  u.ext_clk = ext;
  u.clk_master = master;
}

void Vsim_top::usart_start_stage(Usart& u) { u.sd_stage2 = static_cast<uint8_t>(!sys_reset && u.sd_sync2); }

// Start-detection enable: cleared by the reset, written with the start-detection byte.
void Vsim_top::usart_start_enable(Usart& u, unsigned k) {
  if (sys_reset)
    u.start_detect_en = 0;
  else if (watch_io_k1 && io_addr == kBase[k] + 3)
    u.start_detect_en = static_cast<uint8_t>(bit(io_wr_data & start_detect_writable(), kStartEn));
}

// Control byte B with the ninth transmit bit, the received word masked to the frame size, the
// receive-complete request and the parity-error bit.
void Vsim_top::usart_ctrl_b_tx_stage(Usart& u, unsigned k) {
  const unsigned was = u.ctrl_b | u.char_code << 8u | unsigned{u.status} << 16u;
  if (watch_io_k1 && (sys_reset || io_addr == kBase[k] + 1)) {
    if (u.ctrl_b != (io_wr_data & 0xFCu)) advance(kMarkPads);  // the pads read the enables
    u.ctrl_b = static_cast<uint8_t>(io_wr_data & 0xFCu);
    u.tx_data = static_cast<uint16_t>((u.tx_data & 0xFFu) | (io_wr_data & 1u) << 8);
  }
  const unsigned w = u.fifo_head;
  unsigned word;
  if (((u.ctrl_c >> 6) & 3u) == kModeSpi) {
    u.char_code = 3;
    word = w & 0xEFFu;
  } else {
    const unsigned c = bit(u.ctrl_b, kSizeB2) << 2 | ((u.ctrl_c >> 1) & 3u);
    u.char_code = static_cast<uint8_t>(c);
    constexpr unsigned kMask[4] = {0xE1F, 0xE3F, 0xE7F, 0xEFF};
    word = c < 4 ? w & kMask[c] : w;
  }
  u.data = static_cast<uint16_t>(word);
  u.rxc_irq = static_cast<uint8_t>(bit(u.ctrl_b, kRxDoneIe) & bit(u.status, kRxDone));
  u.status = static_cast<uint8_t>((u.status & ~(1u << kParityErr)) | (bit(u.ctrl_c, 5) & bit(word, 9)) << kParityErr);
  if (was != (u.ctrl_b | u.char_code << 8u | unsigned{u.status} << 16u)) advance(kMarkUsartUnits);
}

// The detector's two synchroniser stages on the start-frame clock.
void Vsim_top::usart_start_sync(Usart& u) {
  if (sys_reset) {
    u.sd_sync1 = u.sd_sync2 = 0;
    return;
  }
  u.sd_sync2 = u.sd_sync1;
  u.sd_sync1 = u.sfd_latch;
}

// The detector's rising output with detection enabled, and the asynchronous wake-up start.
void Vsim_top::usart_start_result(Usart& u) {
  const unsigned g = u.sd_stage2 & u.start_detect_en & ~u.wake_prev & 1u;
  u.sd_result = static_cast<uint8_t>(g);
  u.sd_wake = static_cast<uint8_t>((((u.ctrl_c >> 6) & 1u) == 0) && u.resync_q[0] && g);
}

// Start condition on the receive line: a falling line in the asynchronous mode, a low line in the
// synchronous modes.
void Vsim_top::usart_clk_out_decode(Usart& u) {
  const unsigned rx_en = bit(u.ctrl_b, kRxEn), s0 = u.rx_samples & 1u, y = u.rx_pin_sync & 1u;
  unsigned cond;
  if ((((u.ctrl_c >> 6) & 1u) == 0))
    cond = s0 & ~y;
  else
    cond = u.clk_master ? ~s0 : ~y;
  const uint8_t start = static_cast<uint8_t>(rx_en & cond & 1u);
  if (start != u.rx_start_cond) advance(kMarkUsartUnits);
  u.rx_start_cond = start;
}

void Vsim_top::usart_wake_request(Usart& u) {
  const uint8_t req = static_cast<uint8_t>(u.start_detect_en & bit(u.ctrl_b, kRxEn) & ~u.sd_idle & 1u);
  if (req != u.wake_req) advance(kMarkUsartUnits);
  u.wake_req = req;
}

// Receiver activity: keeps the I/O clock running while a frame arrives or waits to be read.
void Vsim_top::usart_rx_request(Usart& u) {
  u.rx_seen = static_cast<uint8_t>((u.sd_sync2 | u.rx_busy) & 1u);
  const uint8_t any = static_cast<uint8_t>(u.start_detect_en & bit(u.ctrl_b, kRxEn) &
                                         (u.rxc_irq | u.rx_busy_q | u.rx_seen) & 1u);
  if (any != u.irq_any) advance(kMarkUsartUnits);
  u.irq_any = any;
}

// Client-clock wake-up start.
void Vsim_top::usart_wake_enable(Usart& u) {
  const unsigned q = u.resync_q[0] | u.resync_q[1] | u.resync_q[2] | u.resync_q[3];
  u.wake_en = static_cast<uint8_t>(u.ext_clk & u.sd_result & q & 1u);
}

// The I/O clock's idle request: set in a sleep that stops it unless a port is receiving.
void Vsim_top::usart_busy_gate() {
  unsigned any = nvm_idle_dec & 1u;
  for (unsigned k = 0; k < kConfig.usart_ports; ++k) any |= usart[k].irq_any;
  clk_req_idle = static_cast<uint8_t>(~any & 1u);
}

void Vsim_top::usart_request_or() {
  unsigned any = 0;
  for (unsigned k = 0; k < kConfig.usart_ports; ++k) any |= usart[k].irq_any | usart[k].wake_req;
  usart_req_any = static_cast<uint8_t>(any & 1u);
}

void Vsim_top::usart_event_flag(Usart& u) {
  const uint8_t ff = static_cast<uint8_t>(~u.pin_ff_clr & 1u);
  if (ff != u.pin_ff) advance(kMarkUsartUnits);
  u.pin_ff = ff;
}

void Vsim_top::usart_flag_reset_update(Usart& u) {
  u.flag_reset = static_cast<uint8_t>(u.start_detect_en & bit(u.ctrl_b, kRxEn) & u.pin_ff &
                                      ~u.rx_seen & ~u.mode_write & 1u);
}

}  // namespace kelto_b
