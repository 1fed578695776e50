// Serial ports: the register-clock block (control registers), the main-clock block (baud
// generator, clock output, transmitter, receiver, receive buffer, flags, auto-baud measurement,
// infrared pulses, start-of-frame flops) and the status block on either clock. Registers compute
// their next values from the values before the edge, then commit; the tails recompute what the
// network reads of them after the edge.
#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/usart/port_layout.h"

namespace kelto_a {

namespace {

// Models four serial ports as clocked blocks, each taking a port index into `usart`. The register
// block loads the control fields and its tail derives the character code and receive decode from
// them. The main block copies the port into `o`, computes from that copy and writes to `u`, so
// statement order matters only where two statements write the same field, and there the later one
// wins. Its tail then refreshes the decoded divisor, buffer output and flags from the committed
// values. The status block combines both sides into parity errors, auto-baud terms and interrupt
// request bits, which the next main edge reads as old values.
inline unsigned b(unsigned v, unsigned n) { return (v >> n) & 1u; }

}  // namespace

// Control registers 0x05, 0x06, 0x07, 0x0A, 0x0B: loaded on a write, reset by the peripheral reset.
void Vsim_top::usart_register_block(unsigned k) {
  Usart& u = usart[k];
  usart_terms_mark = 0;
  // Reset wins over a bus write on the same edge. All fields go to zero except the character size,
  // which takes its own reset constant.
  if (b(rst_status, 7)) {
    u.rx_done_ie = u.tx_done_ie = u.tx_empty_ie = u.rx_start_ie = u.loopback = u.autobaud_err_ie = 0;
    u.de_mode = 0;
    u.rx_en = u.tx_en = u.rxtx_ctrl_b5 = u.start_detect_en = u.open_drain = u.rx_mode = u.multiproc = 0;
    u.comm_mode = u.parity_mode = u.stop_bits = 0;
    u.char_size = usart_layout::kFrameFmtReset;
    u.aux_ctrl = u.debug_ctrl_b7 = u.run_in_debug = 0;
    return;
  }
  const PeriphSlot s = periph_slot(bus_periph_word, blk::usart0 + k);
  if (!s.we()) return;
  const unsigned d = s.data();
  if (u.sel_irq_ctrl) {
    u.rx_done_ie = b(d, 7), u.tx_done_ie = b(d, 6), u.tx_empty_ie = b(d, 5), u.rx_start_ie = b(d, 4);
    u.loopback = b(d, 3), u.autobaud_err_ie = b(d, 2), u.de_mode = d & 3u;
  }
  if (u.sel_rxtx_ctrl) {
    u.rx_en = b(d, 7), u.tx_en = b(d, 6), u.rxtx_ctrl_b5 = b(d, 5), u.start_detect_en = b(d, 4);
    u.open_drain = b(d, 3), u.rx_mode = (d >> 1) & 3u, u.multiproc = b(d, 0);
  }
  // The byte splits into mode (bits 7-6), parity (5-4), stop bits (3) and size (2-0): 0x2B gives
  // mode 0, parity 2, stop bits 1, size 3.
  if (u.sel_frame_fmt) {
    u.comm_mode = (d >> 6) & 3u, u.parity_mode = (d >> 4) & 3u, u.stop_bits = b(d, 3), u.char_size = d & 7u;
  }
  if (u.sel_aux) u.aux_ctrl = (d >> 6) & 3u;
  if (u.sel_debug) u.debug_ctrl_b7 = b(d, 7), u.run_in_debug = b(d, 0);
}

// After the register edge: the character code, the plain asynchronous receive decode and the
// sync-field window.
void Vsim_top::usart_register_tail(unsigned k) {
  Usart& u = usart[k];
  // Mode 3 is fixed at code 3, eight data bits, whatever `char_size` holds. That leaves bit 2 of
  // `char_size` free to choose the bit order when the transmitter loads its shift register.
  u.char_code = u.comm_mode == 3 ? 3 : u.char_size;
  u.async_rx = u.rx_en & (b(u.comm_mode, 0) ^ 1u) & (b(u.rx_mode, 1) ^ 1u);
  // The window index runs from 0 to 7: bit 0 is set for receive mode 3, and the two `aux_ctrl`
  // bits sit above it.
  const unsigned index = (u.rx_mode == 3 ? 1u : 0u) + 2u * u.aux_ctrl;
  uint8_t* const low[4] = {&i_usart0__DOT__wdsize_low, &i_usart1__DOT__wdsize_low, &i_usart2__DOT__wdsize_low,
                           &i_usart3__DOT__wdsize_low};
  uint8_t* const high[4] = {&i_usart0__DOT__wdsize_high, &i_usart1__DOT__wdsize_high,
                            &i_usart2__DOT__wdsize_high, &i_usart3__DOT__wdsize_high};
  *low[k] = usart_layout::window_low(index);
  *high[k] = usart_layout::window_high(index);
}

void Vsim_top::usart_main_block(unsigned k) {
  Usart& u = usart[k];
  if (VL_LIKELY(m_memoKeyDrop != kDropUsartTermsClear)) usart_terms_mark = 0;
  if (b(rst_status, 7)) {
    usart_layout::reset_main_state(u);
    return;
  }
  const Usart o = u;  // the values before the edge
  const PeriphSlot s = periph_slot(bus_periph_word, blk::usart0 + k);
  const bool we = s.we();
  const unsigned d = s.data();
  // A write with slot code 2 is special in two places below: it leaves the event flags alone, and
  // it sets `wait_break` even while the receiver is busy.
  const bool kind2 = s.code() == 2;
  const bool run = !o.frozen;
  const unsigned n = o.baud_int, f = o.baud_div_lo & 0x3Fu;
  const unsigned sleep = sleepctrl_out_b;

  // Data-path registers.
  if (we && o.sel_event) u.ir_event_in = d & 1u;
  if (we && o.sel_tx_pulse) u.tx_pulse_len = static_cast<uint8_t>(d);
  if (we && o.sel_rx_pulse) u.rx_pulse_len = static_cast<uint8_t>(d);

  // Baud generator: counter, fraction, reload control, registers, tick.
  if (!o.baud_run)
    u.baud_cnt = 1;
  else if (o.ab_start_d)
    u.baud_cnt = (n - 1) & 0x3FFu;
  else if (o.baud_reload)
    u.baud_cnt = n == 1 ? 0 : (n - 1 + o.baud_carry) & 0x3FFu;
  else if (n == 1)
    u.baud_cnt = 0;
  else if (run && o.baud_cnt != 0)
    u.baud_cnt = (o.baud_cnt - 1) & 0x3FFu;
  // The fraction applies only while the generator runs in a mode whose bit 0 is clear. Clearing
  // the carry here keeps a stale one from stretching a later period.
  if (!o.baud_run || f == 0 || b(o.comm_mode, 0)) {
    u.baud_carry = 0, u.baud_frac_acc = 0;
  } else if (o.baud_restart) {
    u.baud_carry = 0, u.baud_frac_acc = o.baud_frac;
  } else if (run && o.baud_frac_step) {
    // Six-bit accumulator whose overflow lengthens the next reload by one clock. With a fraction
    // of 16 it overflows on every fourth step, so the average period is n + 16/64 clocks.
    const unsigned sum = (o.baud_frac_acc & 0x3Fu) + o.baud_frac;
    u.baud_carry = b(sum, 6), u.baud_frac_acc = sum & 0x3Fu;
  }
  const bool baud_write = we && (o.sel_baud_lo || o.sel_baud_hi);
  u.tx_div_clear = 0;
  // A write to either divisor half forces a reload and clears the transmit divider for one clock.
  // Only a high-half write or an auto-baud load also restarts the fraction accumulator, so a
  // low-half write alone keeps the running fraction.
  if (baud_write || o.ab_load_baud) {
    u.tx_div_clear = 1, u.baud_reload = 1;
    if ((we && o.sel_baud_hi) || o.ab_load_baud) u.baud_restart = 1;
  } else if (o.baud_run && o.baud_cnt == 1 && !o.baud_reload) {
    // Raised one clock early, since the reload is acted on at the following edge. With n = 4 the
    // counter runs 3, 2, 1, 0 and reloads, a period of four clocks. A stopped generator parks the
    // counter at 1, so it reloads as soon as it starts.
    u.baud_reload = 1;
  } else {
    u.baud_reload = 0, u.baud_restart = 0;
  }
  if (o.ab_load_baud) {
    // Half the measured count becomes the 16-bit divisor, and it takes priority over a bus write
    // on the same edge. A count of 1600 gives 800: integer part 12, fraction 32, so a tick every
    // 12.5 clocks. Sixteen ticks last 200 clocks, one eighth of the count.
    u.baud_div_lo = static_cast<uint8_t>(o.ab_count >> 1), u.baud_div_hi = static_cast<uint8_t>(o.ab_count >> 9);
  } else if (we && o.sel_baud_lo) {
    u.baud_div_lo = static_cast<uint8_t>(d);
  } else if (we && o.sel_baud_hi) {
    u.baud_div_hi = static_cast<uint8_t>(d);
  }
  // With n = 1 there is no count to lengthen, so a carry drops one tick instead. Otherwise the
  // tick follows the counter reaching zero.
  u.baud_tick = o.baud_run &&
                (n == 1 ? (f == 0 || !(o.baud_carry || o.ab_start_d)) : (o.baud_cnt == 0 && !o.ab_start_d));

  // Clock output.
  if (run) {
    if (o.baud_tick) u.xck_div = o.xck_div ^ 1u;
    // Mode 3 moves the clock only on a step, holds its level while the transmitter is busy and
    // rests low. In the other modes the output is the inverted divider, which toggles once per
    // tick.
    if (o.comm_mode == 3)
      u.xck_out = o.xck_stop ? 0 : o.xck_step ? o.xck_out ^ 1u : o.tx_busy ? o.xck_out : 0;
    else
      u.xck_out = o.xck_div ^ 1u;
    u.xck_pin_d = b(o.pin_in, 7);
  }

  // Transmitter: data register, buffer, bit timing, state, shift register, activity.
  const bool tx_write = we && o.tx_empty_flag && (o.sel_tx_lo || o.sel_tx_hi);
  // The write that completes a character is the high byte for code 6 and the low byte otherwise.
  // For codes that use the ninth bit with low-byte completion, the high byte must therefore be
  // written first.
  const bool completing = tx_write && (o.char_code == 6 ? o.sel_tx_hi : o.sel_tx_lo);
  if (tx_write && o.sel_tx_lo) u.tx_data = static_cast<uint16_t>((o.tx_data & 0x100u) | d);
  if (tx_write && o.sel_tx_hi) u.tx_data = static_cast<uint16_t>((o.tx_data & 0xFFu) | (d & 1u) << 8);
  // A character completed while the transmitter is disabled does not mark the data register full.
  if (completing) u.tx_data_full = o.tx_en;
  if (o.tx_stage_load && run) {
    u.tx_buf_full = 1, u.tx_buf = o.tx_data;
    // The buffer takes the old data register. If a new character completes on this same edge, the
    // register must stay full or that character would be lost.
    if (!completing) u.tx_data_full = 0;
  } else if (o.tx_load && run) {
    u.tx_buf_full = 0;
  }
  if (o.tx_div_clear)
    u.tx_div = 0;
  else if (run && !o.xck_slave && o.active)
    u.tx_div = !o.tx_busy ? 0 : o.baud_tick ? (o.tx_div - 1) & 0xFu : o.tx_div;
  // A disabled transmitter keeps advancing while it is busy, so a frame already under way runs to
  // its end.
  if (o.tx_tick && (o.tx_busy || o.tx_en)) {
    u.tx_state = o.tx_state_nxt;
    // Parity starts at bit 0 of the parity mode, 0 for even and 1 for odd, and folds in bit 1 of
    // the shift register, the bit about to reach the output position.
    u.tx_parity = o.tx_load ? b(o.parity_mode, 0) : o.tx_parity ^ b(o.tx_shift, 1);
  }
  if (o.tx_load) {
    if (o.comm_mode == 3) {
      // Mode 3 has no start bit. Bits leave from position 0, so the byte goes out lowest bit first
      // as it stands and highest bit first when reversed.
      const unsigned byte = b(o.char_size, 2) ? o.tx_buf & 0xFFu : usart_layout::reverse8(o.tx_buf & 0xFFu);
      u.tx_shift = static_cast<uint16_t>(0x300u | byte);
    } else {
      // The left shift leaves a zero in bit 0 as the start bit: 0x41 loads as 0x82.
      u.tx_shift = static_cast<uint16_t>((o.tx_buf << 1) & 0x3FEu);
    }
  } else if (o.tx_shift_en) {
    // Positions above the character size fill with ones, so the line returns to the stop level
    // after the data. With code 0 only bits 1 to 5 of the loaded word are sent; code 4 and above
    // also pass the ninth bit.
    const unsigned c = o.char_code, t = o.tx_shift;
    unsigned v = o.tx_parity_start ? o.tx_parity : b(t, 1);
    v |= ((t >> 2) & 0xFu) << 1;
    v |= (c >= 1 ? b(t, 6) : 1u) << 5;
    v |= (c >= 2 ? b(t, 7) : 1u) << 6;
    v |= (c >= 3 ? b(t, 8) : 1u) << 7;
    v |= (c >= 4 ? b(t, 9) : 1u) << 8;
    v |= 1u << 9;
    u.tx_shift = static_cast<uint16_t>(v);
  } else if (o.ir_active && (o.tx_pulse_len != 0 || o.baud_tick) && o.tx_pulse_len != 0xFF && o.ir_tx_cnt == 1) {
    // Setting bit 0 releases the line before the bit time is over. A pulse length of 0 counts in
    // baud ticks, other lengths count in main clocks, and 0xFF leaves the bit low for its full
    // time.
    u.tx_shift = static_cast<uint16_t>(o.tx_shift | 1u);  // the infrared pulse ends
  }
  u.tx_active = o.tx_on;

  // Receiver: enable history, line history, phase, bit counter, shift register, parity, stop bit.
  const bool switch_off = !o.rx_en && o.rx_en_d1;
  // These flops make `switch_off` true for a single edge after the enable drops, and that edge
  // clears the receiver's state and buffer.
  u.rx_en_d1 = o.rx_en, u.rx_en_d2 = o.rx_en_d1, u.rx_en_d3 = o.rx_en_d2;
  if (switch_off)
    u.rx_hist = 0;
  else if (o.rx_en && (b(o.comm_mode, 0) || o.rx_tick || o.ab_active))
    u.rx_hist = static_cast<uint8_t>((o.rx_hist << 1 | o.rx_in) & 3u);
  if (b(sleep, 2) || o.ab_active || switch_off)
    u.rx_phase = 0;
  else if ((o.rx_en && o.rx_tick && !o.ab_active) || (o.rx_wake && !o.ab_active) || o.rx_false_start)
    u.rx_phase = o.rx_phase_nxt;
  if (switch_off || o.rx_wake)
    u.rx_bitcnt = 0;
  else if (o.rx_sample && o.rx_en)
    u.rx_bitcnt = o.rx_pos_nxt;
  if (o.rx_bit_adv) {
    // New bits enter at the top position of the chosen size, so a finished character is
    // right-aligned: code 0 inserts at bit 4, code 3 at bit 7. Bit 9 keeps the newest sampled bit,
    // which the status block compares with the computed parity.
    const unsigned c = o.char_code, r = o.rx_shift, in = o.rx_par_bit;
    unsigned v = (r >> 1) & 0xFu;
    v |= (c >= 1 ? b(r, 5) : in) << 4;
    v |= (c >= 2 ? b(r, 6) : in) << 5;
    v |= (c >= 3 ? b(r, 7) : in) << 6;
    v |= (c >= 4 ? b(r, 8) : in) << 7;
    v |= in << 8;
    v |= unsigned{o.rx_bit_val} << 9;
    u.rx_shift = static_cast<uint16_t>(v);
  }
  if (switch_off)
    u.rx_parity = 0;
  else if (o.rx_en && o.rx_sample && o.rx_bitcnt == 0)
    u.rx_parity = b(o.parity_mode, 0);
  else if (o.rx_en && o.rx_shift_en)
    u.rx_parity = o.rx_parity ^ o.rx_bit_val;
  if (switch_off)
    u.rx_stop_d = 0;
  else if (o.rx_en)
    u.rx_stop_d = o.rx_stop_val;

  // Receive buffer.
  if (switch_off) {
    // Equal pointers mean either empty or full in this two-entry buffer; `rx_valid` tells the two
    // apart.
    u.rx_fifo[0] = u.rx_fifo[1] = usart_layout::kFifoEmpty;
    u.fifo_wp = u.fifo_rp = u.rx_valid = u.rx_pending = u.rx_overflow = 0;
  } else if (o.rx_en) {
    if (o.rx_store) {
      u.rx_fifo[o.fifo_wp] = usart_layout::receive_word(o, o.rx_parity_err);
      u.fifo_wp = o.fifo_wp ^ 1u;
    }
    if (o.rx_valid && o.rx_read) u.fifo_rp = o.fifo_rp ^ 1u;
    // Overflow is recorded when the next frame starts shifting while a finished one still waits
    // for a full buffer. A read on the same edge prevents it, and the next store clears it.
    if (o.rx_bit_adv && o.rx_pending && o.fifo_full && !o.rx_read)
      u.rx_overflow = 1;
    else if (o.rx_store)
      u.rx_overflow = 0;
    // A store outranks a read, so doing both leaves the buffer valid. A read empties it only when
    // the pointers differ, meaning one entry is left; when full they are equal and one entry
    // remains.
    if (o.rx_store)
      u.rx_valid = 1;
    else if (o.rx_read && o.fifo_wp != o.fifo_rp)
      u.rx_valid = 0;
    if (o.rx_frame_end && o.rx_accept)
      u.rx_pending = 1;
    else if (o.rx_store || o.rx_bit_adv)
      u.rx_pending = 0;
    else if (o.ab_break_hold)
      u.rx_pending = 1;
  }

  // Flags.
  const bool w = we && o.sel_flags;
  if (!(w && kind2)) {
    // Writing a one clears the flag and wins over an event on the same edge. While the port is
    // frozen, events do not set flags but clears still work.
    const auto flag = [&](uint8_t& f_new, uint8_t f_old, unsigned bit, bool event) {
      f_new = (w && b(d, bit)) ? 0 : (run && event) ? 1 : f_old;
    };
    flag(u.tx_done_flag, o.tx_done_flag, 6, o.tx_done);
    flag(u.rx_start_flag, o.rx_start_flag, 4,
         o.rx_en && o.start_detect_en && usart_wake_in && o.rx_bit_adv && !b(o.comm_mode, 0) && o.rx_bitcnt == 0);
    flag(u.sync_err_flag, o.sync_err_flag, 3, o.ab_err_set);
    const bool break_event = b(o.rx_mode, 1) ? o.ab_load_baud : o.ab_complete;
    flag(u.break_flag, o.break_flag, 1, break_event);
    // Placed after the flag update so that, in the auto-baud modes, storing a character clears the
    // break flag even if a break event sets it on this edge.
    if (o.rx_store && b(o.rx_mode, 1)) u.break_flag = 0;
  }
  // Lasts one clock per write, because any edge without a qualifying write returns it to zero.
  u.wait_break = (w && (kind2 || !o.rx_busy)) ? d & 1u : 0;

  // Auto-baud measurement (counting on only in an auto-baud receive mode the network allows).
  const bool ab_on = b(o.rx_mode, 1) && o.ab_en;
  // The timer packs three 5-bit counters: edges in bits 14-10, receive ticks in 9-5 and a coarser
  // low-time count in 4-0. Five edges alone read as 0x1400.
  const unsigned e = (o.ab_timer >> 10) & 0x1Fu, t = (o.ab_timer >> 5) & 0x1Fu, l = o.ab_timer & 0x1Fu;
  if (!ab_on) {
    u.ab_count = 0, u.ab_count_carry = 0, u.ab_count_ovf = 0, u.ab_edge_ticks = 0;
    u.ab_timer = 0, u.ab_low_timing = 0, u.ab_low_timing_d = 0;
    u.ab_sync_active = 0, u.ab_count_en = 0, u.ab_start_d = 0, u.ab_tail = 0, u.ab_sync_active = 0;
  } else {
    if (o.ab_count_carry) {
      u.ab_count_ovf = 1;
    } else if (o.ab_complete || o.ab_restart) {
      u.ab_count = 0, u.ab_count_ovf = 0;
    } else if (o.ab_count_en) {
      // The count is 17 bits wide: 0x1FFFF plus one wraps to 0 and raises the carry.
      const uint32_t c = o.ab_count + 1;
      u.ab_count = c & 0x1FFFFu, u.ab_count_carry = b(c, 17);
    }
    if (o.ab_complete || o.ab_cnt_clr)
      u.ab_edge_ticks = 0;
    else if (o.baud_tick && o.ab_cnt_en && o.ab_edge_ticks < 63)
      u.ab_edge_ticks = o.ab_edge_ticks + 1;
    unsigned e2 = e, t2 = t, l2 = l;
    // The edge field has two uses. While the sync field is active it counts falling edges up to 5,
    // then it is cleared and counts receive ticks during the tail, which ends at 24.
    if (o.ab_sync_done || o.ab_complete || o.ab_restart || o.ab_state == 4)
      e2 = 0;
    else if (o.rx_fall && o.ab_sync_active && !o.ab_armed)
      e2 = (e + 1) & 0x1Fu;
    else if (o.rx_tick && o.ab_tail)
      e2 = (e + 1) & 0x1Fu;
    // Low time is measured only while the line's majority value is low. Ticks accumulate until
    // `ab_mid`, which clears them and adds one to the coarse count.
    if (o.ab_state == 4 || o.ab_complete || o.rx_maj) {
      t2 = 0, l2 = 0, u.ab_low_timing = 0;
    } else if (!o.ab_mid) {
      if (o.rx_tick && !o.ab_armed && o.ab_state != 0) t2 = (t + 1) & 0x1Fu, u.ab_low_timing = 1;
    } else {
      t2 = 0;
      if (!o.ab_armed && o.ab_state != 0) l2 = (l + 1) & 0x1Fu, u.ab_low_timing = 1;
    }
    u.ab_timer = static_cast<uint16_t>(e2 << 10 | t2 << 5 | l2);
    u.ab_low_timing_d = o.ab_low_timing;
    u.ab_start_d = o.ab_restart;
    if (!(o.ab_restart || o.ab_complete || o.ab_start_d) || o.async_rx) {
      // The measurement stops at the fifth counted edge or on an error. It starts one clock after
      // a restart, through `ab_start_d`, once the old count has been cleared.
      if (e == 5 || o.ab_err_set) u.ab_count_en = 0;
      if (o.ab_err_set || o.ab_sync_done) u.ab_sync_active = 0;
    } else {
      if (o.ab_restart)
        u.ab_sync_active = 1;
      else if (o.ab_complete)
        u.ab_sync_active = 0;
      u.ab_count_en = o.ab_start_d ? 1 : o.ab_complete ? 0 : o.ab_count_en;
    }
    if (o.ab_sync_done)
      u.ab_tail = 1;
    else if (o.ab_tail && (o.ab_err_set || e == 24))
      u.ab_tail = 0;
  }
  if (!ab_on || o.ab_restart || ((o.rx_false_start || o.rx_done_flag) && o.async_rx))
    u.ab_armed = 0;
  else if (o.ab_complete)
    u.ab_armed = 1;
  // A break is remembered from its frame end until low timing stops. The status block uses that
  // last step to raise `ab_break_hold`, which makes the frame pending again.
  if (switch_off)
    u.ab_break_seen = 0;
  else if (o.rx_break && o.rx_frame_end)
    u.ab_break_seen = 1;
  else if (o.ab_low_timing_d && !o.ab_low_timing)
    u.ab_break_seen = 0;
  u.ab_state = o.ab_en ? o.ab_state_nxt : 0;
  // Registered in every asynchronous receive mode, the auto-baud modes included: `async_rx` (plain
  // reception, receive mode bit 1 clear) here would leave the auto-baud machine without the line's
  // falling step it leaves its idle state on.
  u.rx_major_d = (o.rx_en && !b(o.comm_mode, 0)) ? o.rx_maj : 0;

  // Infrared pulses.
  if (o.ir_off) {
    u.ir_tx_cnt = 0, u.ir_rx_filt = 0, u.ir_rx_window = 0, u.ir_rx_seen = 0, u.ir_rx_bit = 1;
  } else if (o.ir_active) {
    if (run) {
      // A programmed length of 0 stands for three baud ticks.
      if (o.ir_tx_step)
        u.ir_tx_cnt = o.tx_pulse_len ? o.tx_pulse_len : 3;
      else if (o.ir_tx_cnt != 0 && (o.tx_pulse_len != 0 || o.baud_tick))
        u.ir_tx_cnt = o.ir_tx_cnt - 1;
    }
    // The filter reloads while the input is high and counts down while it is low. With a length of
    // 2 it goes 2, 1, 0 and the pulse is accepted at the third clock that sees the input low.
    if (o.ir_in || o.frozen || o.ir_rx_filt == 0)
      u.ir_rx_filt = o.rx_pulse_len;
    else
      u.ir_rx_filt = o.ir_rx_filt - 1;
    // A falling edge starts the window at 15 and each receive tick lowers it. The bit is decided
    // at 8, near the middle, and since the count wraps, this repeats every 16 ticks without a new
    // edge.
    if (o.ir_fall)
      u.ir_rx_window = 15;
    else if (o.rx_tick && run)
      u.ir_rx_window = (o.ir_rx_window - 1) & 0xFu;
    const bool pulse = o.rx_pulse_len ? (!o.ir_in && o.ir_rx_filt == 0) : o.ir_fall;
    if (pulse) {
      u.ir_rx_seen = 1;
    } else if (o.rx_tick && o.ir_rx_window == 8) {
      // A pulse seen in the window means a zero bit, and no pulse means a one.
      u.ir_rx_bit = o.ir_rx_seen ^ 1u;
      u.ir_rx_seen = 0;
    }
  }

  // Start-of-frame chain, standby and clock-idle flops.
  u.wake_sync3 = o.wake_sync2;
  if (o.rx_en && !b(o.comm_mode, 0)) {
    u.standby_d = usart_wake_in;
    if (o.rx_false_start || o.rx_done_flag)
      u.sleep_rx_busy = 0;
    else if (o.ab_wake)
      u.sleep_rx_busy = 1;
    u.rx_sync1 = o.rx_idle, u.rx_sync2 = o.rx_sync1;
  } else {
    u.standby_d = 0, u.sleep_rx_busy = 0, u.rx_sync1 = 0, u.rx_sync2 = 0;
  }
}

// After the main-clock edge.
void Vsim_top::usart_main_tail(unsigned k) {
  Usart& u = usart[k];
  // The divisor's upper ten bits are the whole clocks per tick and its lower six are 64ths.
  const unsigned n = (unsigned{u.baud_div_hi} << 2 | u.baud_div_lo >> 6) & 0x3FFu;
  u.baud_int = static_cast<uint16_t>(n);
  u.baud_cnt_zero = u.baud_cnt == 0;
  // With n = 1 a carry has already dropped a tick, so the next fraction step adds nothing and lets
  // the carry clear.
  u.baud_frac = (n == 1 && u.baud_carry) ? 0 : u.baud_div_lo & 0x3Fu;
  u.rx_fifo_out = u.rx_fifo[u.fifo_rp];
  u.fifo_full = u.fifo_wp == u.fifo_rp && u.rx_valid;
  u.rx_done_flag = u.rx_valid;
  // The flag drops only when both the data register and the buffer are occupied, so two characters
  // can be queued behind the shift register.
  u.tx_empty_flag = !(u.tx_data_full && u.tx_buf_full);
  u.ir_tx_cnt_zero = u.ir_tx_cnt == 0;
  u.ir_rx_filt_zero = u.ir_rx_filt == 0;
}

// Either clock: parity error, receive word, auto-baud status terms, interrupt requests.
void Vsim_top::usart_status_block(unsigned k) {
  Usart& u = usart[k];
  const unsigned e = (u.ab_timer >> 10) & 0x1Fu;
  // Receive mode 3 checks the two parity bits of a LIN identifier instead of frame parity, and
  // only while the break flag is set. Identifier 0x01 needs both bits set, giving 0xC1.
  if (u.rx_mode == 3) {
    const unsigned x = u.rx_shift & 0xFFu;
    const bool p0 = b(x, 6) != (b(x, 0) ^ b(x, 1) ^ b(x, 2) ^ b(x, 4));
    const bool p1 = b(x, 7) != (1u ^ b(x, 1) ^ b(x, 3) ^ b(x, 4) ^ b(x, 5));
    u.rx_parity_err = u.break_flag && (p0 || p1);
  } else {
    u.rx_parity_err = u.rx_parity != b(u.rx_shift, 9);
  }
  u.rx_word = usart_layout::masked_word(u.rx_fifo_out, u.char_code, u.rx_mode == 3);
  // True for just the one clock in which low timing has ended but its delayed copy is still set.
  u.ab_break_hold = u.ab_break_seen && u.ab_low_timing_d && !u.ab_low_timing && !u.ab_armed && b(u.rx_mode, 1);
  u.ab_sync_done = b(u.rx_mode, 1) && u.ab_sync_active && e == 5;

  const unsigned rx = (u.rx_start_ie & u.rx_start_flag) | (u.rx_done_ie & u.rx_done_flag) |
                      (u.autobaud_err_ie & (u.ab_state == 4));
  const unsigned dre = u.tx_empty_ie & u.tx_empty_flag, txc = u.tx_done_ie & u.tx_done_flag;
  const unsigned bit = usart_layout::kIrqBit[k];
  // Replaces only this port's three adjacent request bits: receive, data register empty, transmit
  // complete. The other ports share the vector, so their bits must be preserved.
  irq_req_vec = (irq_req_vec & ~(uint64_t{7} << bit)) | uint64_t{rx | dre << 1 | txc << 2} << bit;
  // Only the receive group can request a wake-up; the transmit requests are left out.
  irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << bit)) | uint64_t{rx} << bit;
}

// The port blocks of the schedule: one function per block, called with the port's index.
void Vsim_top::_sequent__TOP__50(Syms*) {
  // The tail must follow its block, because it derives the divisor, buffer output and flags from
  // the values just committed.
  usart_main_block(0);
  usart_main_tail(0);
}
void Vsim_top::_sequent__TOP__47(Syms*) {
  usart_main_block(1);
  usart_main_tail(1);
}
void Vsim_top::_sequent__TOP__44(Syms*) {
  usart_main_block(2);
  usart_main_tail(2);
}
void Vsim_top::_sequent__TOP__41(Syms*) {
  usart_main_block(3);
  usart_main_tail(3);
}
void Vsim_top::_sequent__TOP__89(Syms*) {
  // Same order here: the tail decodes the control fields the block has just loaded.
  usart_register_block(0);
  usart_register_tail(0);
}
void Vsim_top::_sequent__TOP__88(Syms*) {
  usart_register_block(1);
  usart_register_tail(1);
}
void Vsim_top::_sequent__TOP__87(Syms*) {
  usart_register_block(2);
  usart_register_tail(2);
}
void Vsim_top::_sequent__TOP__86(Syms*) {
  usart_register_block(3);
  usart_register_tail(3);
}
void Vsim_top::_multiclk__TOP__170(Syms*) { usart_status_block(0); }
void Vsim_top::_multiclk__TOP__169(Syms*) { usart_status_block(1); }
void Vsim_top::_multiclk__TOP__168(Syms*) { usart_status_block(2); }
void Vsim_top::_multiclk__TOP__167(Syms*) { usart_status_block(3); }

}  // namespace kelto_a
