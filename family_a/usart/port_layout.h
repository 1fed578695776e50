// Serial ports: the constants and the word layouts that the port's blocks share.
#pragma once
#include <cstdint>

#include "family_a/model/lookup_tables.h"
#include "family_a/usart/signals.h"

namespace kelto_a::usart_layout {

// Frame-format register after reset: asynchronous, no parity, one stop bit, 8 data bits.
inline constexpr uint8_t kFrameFmtReset = 3;
// A receive-buffer entry after reset and flush: stop bit 1, no data.
inline constexpr uint16_t kFifoEmpty = 0x500;
// Bit of the receive request in the interrupt vectors; data register empty and transmit complete
// follow it.
inline constexpr unsigned kIrqBit[4] = {16, 25, 30, 36};

inline unsigned reverse8(unsigned v) {
  unsigned r = 0;
  for (unsigned i = 0; i < 8; ++i) r |= ((v >> i) & 1u) << (7 - i);
  return r;
}

inline uint8_t window_low(unsigned index) {
  return __Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_low[index & 7u];
}
inline uint8_t window_high(unsigned index) {
  return __Vtable13_sim_top__DOT__ISYNT__DOT__i_usart0__DOT__wdsize_high[index & 7u];
}

// The word a store puts into the receive buffer: bits 8:0 data, 9 parity error, 10 stop bit,
// 11 overflow before this character (host mode: data only, stop bit 1).
inline uint16_t receive_word(const Usart& u, unsigned parity_err) {
  const unsigned r = u.rx_shift;
  if (u.comm_mode == 3) {
    const unsigned byte = ((u.char_size >> 2) & 1u) ? r & 0xFFu : reverse8(r & 0xFFu);
    return static_cast<uint16_t>(byte | 1u << 10);
  }
  const unsigned head = unsigned{u.rx_overflow} << 11 | unsigned{u.rx_stop_val} << 10 | (parity_err & 1u) << 9;
  if (u.rx_mode == 3) return static_cast<uint16_t>(head | unsigned{u.break_flag ^ 1u} << 8 | (r & 0xFFu));
  return static_cast<uint16_t>(head | (r & 0x1FFu));
}

// The word the data registers show: the entry masked to the character size.
inline uint16_t masked_word(uint16_t entry, unsigned code, bool constrained) {
  static constexpr uint16_t kMask[4] = {0xE1F, 0xE3F, 0xE7F, 0xEFF};
  if (code >= 4) return entry & 0xFFFu;
  return static_cast<uint16_t>((entry & kMask[code]) | (constrained ? entry & 0x100u : 0u));
}

// Everything of the main-clock block at the peripheral reset.
inline void reset_main_state(Usart& u) {
  u.tx_data = 0, u.tx_buf = 0, u.baud_div_lo = 0, u.baud_div_hi = 0;
  u.ir_event_in = 0, u.tx_pulse_len = 0, u.rx_pulse_len = 0;
  u.baud_cnt = 1, u.baud_carry = 0, u.baud_frac_acc = 0, u.baud_reload = 0, u.baud_restart = 0;
  u.baud_tick = 0, u.tx_div_clear = 0;
  u.xck_div = 0, u.xck_out = 0, u.xck_pin_d = 0;
  u.tx_data_full = 0, u.tx_buf_full = 0, u.tx_div = 0, u.tx_state = 0, u.tx_parity = 0, u.tx_active = 0;
  // The line is idle high in every bit, so that a driver-enable lead bit after reset stays high.
  u.tx_shift = 0x3FF;
  u.rx_en_d1 = u.rx_en_d2 = u.rx_en_d3 = 0;
  u.rx_hist = 0, u.rx_phase = 0, u.rx_bitcnt = 0, u.rx_shift = 0, u.rx_parity = 0, u.rx_stop_d = 0;
  u.rx_fifo[0] = u.rx_fifo[1] = kFifoEmpty;
  u.fifo_wp = u.fifo_rp = 0, u.rx_valid = 0, u.rx_pending = 0, u.rx_overflow = 0;
  u.tx_done_flag = 0, u.rx_start_flag = 0, u.sync_err_flag = 0, u.break_flag = 0, u.wait_break = 0;
  u.ab_state = 0, u.ab_count = 0, u.ab_count_carry = 0, u.ab_count_ovf = 0, u.ab_edge_ticks = 0;
  u.ab_timer = 0, u.ab_low_timing = 0, u.ab_low_timing_d = 0, u.ab_armed = 0, u.ab_sync_active = 0;
  u.ab_count_en = 0, u.ab_start_d = 0, u.ab_tail = 0, u.ab_break_seen = 0, u.rx_major_d = 0;
  u.ir_tx_cnt = 0, u.ir_rx_filt = 0, u.ir_rx_window = 0, u.ir_rx_seen = 0, u.ir_rx_bit = 1;
  u.wake_sync3 = 0, u.standby_d = 0, u.sleep_rx_busy = 0, u.rx_sync1 = 0, u.rx_sync2 = 0;
}

}  // namespace kelto_a::usart_layout
