// Serial ports: the combinational network of each port (pin side, transmitter control, receiver
// control, auto-baud machine, infrared terms, clock keeping), the register selects with the read
// word and the receive-buffer strobes, and the ports' debug, standby and busy terms.
#include <cstddef>
#include <cstring>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/usart/port_layout.h"

namespace kelto_a {

namespace {

inline unsigned b(unsigned v, unsigned n) { return (v >> n) & 1u; }

// Five nets of clk_usart per port; the receive line's falling edge clocks the start-of-frame flop.
constexpr unsigned kUsartNets = 5, kSofClk = 2;
// Bit of event_sys_user_in that port 0's infrared input takes; ports 1 to 3 follow.
constexpr unsigned kIrEventBit = 15;
// The override bits the ports' drive takes: open drain, transmit value, transmit request (9-11).
constexpr uint16_t kPinOvrTermBits = 7u << 9;

}  // namespace

// The receive-start clock: the inverted receive line (the transmit pin in loopback), the main clock
// while the chip is held in reset. Its edge is tested on its present value, so the pass forms it
// ahead of the start-of-frame flop that it clocks.
void Vsim_top::usart_rxd_fall_net(unsigned k) {
  const Usart& u = usart[k];
  const unsigned route = (port_mux_usart_route >> (2 * k)) & 3u;
  const unsigned p = route == 0 ? u.pin_word & 0xFFu : (u.pin_word >> 8) & 0xFFu;
  clk_usart[k * kUsartNets + kSofClk] = sys_reset_hold ? clk_main & 1u : (u.loopback ? b(p, 0) : b(p, 2)) ^ 1u;
}

// The direct bits of each port's pin word, from the pins of its two groups (transmit, receive and
// clock pin a, a+1, a+2 of the 41-pin layout): bit 0 the transmit pin's level, 2 the receive pin's,
// 4 and 5 the clock pin's direction and output register bits, 6 its level; the alternate group in
// the high byte. Port B has no pin 6: its alternate clock pin is pin 2 again.
void Vsim_top::usart_pin_word_levels() {
  static constexpr uint8_t kGroup[4][2][3] = {
      {{0, 1, 2}, {4, 5, 6}}, {{14, 15, 16}, {18, 19, 20}}, {{34, 35, 36}, {38, 39, 40}}, {{8, 9, 10}, {12, 13, 10}}};
  static constexpr uint16_t kDirect = 0x7575;
  const uint64_t in = port_pin_in_vec, dir = ports_dir_vec, out = ports_out_vec;
  for (unsigned k = 0; k < 4; ++k) {
    unsigned word = usart[k].pin_word & ~kDirect;
    for (unsigned g = 0; g < 2; ++g) {
      const uint8_t* pin = kGroup[k][g];
      const unsigned bits = static_cast<unsigned>((in >> pin[0]) & 1u) | static_cast<unsigned>((in >> pin[1]) & 1u) << 2 |
                            static_cast<unsigned>((dir >> pin[2]) & 1u) << 4 |
                            static_cast<unsigned>((out >> pin[2]) & 1u) << 5 |
                            static_cast<unsigned>((in >> pin[2]) & 1u) << 6;
      word |= bits << (8 * g);
    }
    usart[k].pin_word = static_cast<uint16_t>(word);
  }
}

void Vsim_top::usart_pin_word_levels_if_due() {
  static constexpr uint16_t kDirect = 0x7575;
  UsartPinWordKey& m = m_usartPinWords;
  const uint64_t in = port_pin_in_vec, dir = ports_dir_vec, out = ports_out_vec;
  if (m_activity.on && m.valid && in == m.in && dir == m.dir && out == m.out &&
      (usart[0].pin_word & kDirect) == m.direct[0] && (usart[1].pin_word & kDirect) == m.direct[1] &&
      (usart[2].pin_word & kDirect) == m.direct[2] && (usart[3].pin_word & kDirect) == m.direct[3])
    return;
  usart_pin_word_levels();
  m.in = in, m.dir = dir, m.out = out, m.valid = true;
  for (unsigned k = 0; k < 4; ++k) m.direct[k] = static_cast<uint16_t>(usart[k].pin_word & kDirect);
}

// Pin input byte, clock-pin roles, edge strobes, ticks, transmitter next state and strobes,
// activity, next clock output, direction strobes and the pin-override word.
void Vsim_top::usart_pin_and_tx_control(unsigned k) {
  Usart& u = usart[k];
  const unsigned route = (port_mux_usart_route >> (2 * k)) & 3u;
  const unsigned p = route == 0 ? u.pin_word & 0xFFu : (u.pin_word >> 8) & 0xFFu;
  // Custom-logic input 8 of ports 0 to 2 joins the clock-pin direction bit.
  const uint8_t ccl_in8[4] = {ccl_insel8_in0, ccl_insel8_in1, ccl_insel8_in2, 0};
  const unsigned ccl_in = ccl_in8[k] & 1u;
  const unsigned pin = p | ccl_in << 4;
  u.pin_in = static_cast<uint8_t>(pin);
  const unsigned mode = u.comm_mode, mode_b0 = mode & 1u;

  u.rxd_sync = u.loopback ? b(pin, 1) : b(pin, 3);
  u.xck_master = mode == 3 || (b(pin, 4) && mode_b0);
  u.xck_slave = mode == 1 && !b(pin, 4);
  u.xck_fall = u.xck_pin_d && !b(pin, 7);
  u.xck_rise = !u.xck_pin_d && b(pin, 7);
  if (sys_reset_hold || !u.xck_slave || b(pin, 6)) u.txd_out = u.tx_shift & 1u;

  if (u.xck_slave) {
    u.tx_edge = u.xck_rise, u.rx_edge = u.xck_fall;
  } else {
    u.tx_edge = u.baud_tick && !u.xck_div;
    u.rx_edge = (mode == 3 && !b(u.char_size, 1)) ? u.xck_rise : u.xck_fall;
  }
  if (u.frozen) {
    u.rx_tick = 0, u.tx_tick = 0;
  } else if (mode_b0) {
    u.rx_tick = u.rx_edge, u.tx_tick = u.tx_edge;
  } else {
    u.rx_tick = u.baud_tick;
    u.tx_tick = u.baud_tick && (u.rx_mode == 1 ? (u.tx_div & 7u) == 0 : u.tx_div == 0);
  }

  // Transmitter next state; s: a character waits in the buffer for the shift register.
  const unsigned t = u.tx_tick, s = u.tx_buf_full, nb = u.char_code, state = u.tx_state;
  unsigned next = 0, busy = 1, shift_en = t, xck_step = u.baud_tick;
  unsigned load = 0, parity_start = 0, done = 0, lead_in = 0, xck_stop = 0;
  const auto end_of_data = [&] {
    if (b(u.parity_mode, 1))
      next = 12, parity_start = t;
    else
      next = 13;
  };
  switch (state) {
    case 0:
      shift_en = 0, xck_step = 0, busy = s;
      if (s) {
        if (u.de_mode != 0)
          next = 1, lead_in = t;
        else
          next = 2, load = t;
        if (mode == 3 && b(u.char_size, 1)) xck_step = t;
      }
      break;
    case 1: next = 2, load = t; break;
    case 2: case 3: case 4: case 5: case 6: next = state + 1; break;
    case 7: if (nb == 0) end_of_data(); else next = 8; break;
    case 8: if (nb < 2) end_of_data(); else next = 9; break;
    case 9:
      if (mode == 3) {
        if (s)
          next = 2, load = t, shift_en = 0;
        else
          next = 0, done = t, xck_stop = b(u.char_size, 1) ? t : 0;
      } else if (nb < 3) {
        end_of_data();
      } else {
        next = 10;
      }
      break;
    case 10: if (nb < 4) end_of_data(); else next = 11; break;
    case 11: end_of_data(); break;
    case 12: next = 13; break;
    case 13:
      if (u.stop_bits)
        next = 14;
      else if (s)
        next = 2, load = t, shift_en = 0;
      else
        next = 0, done = t;
      break;
    case 14:
      if (s)
        next = 2, load = t;
      else
        next = 0, done = t;
      break;
    default: next = 0; break;
  }
  u.tx_state_nxt = static_cast<uint8_t>(next);
  u.tx_busy = busy, u.tx_shift_en = shift_en, u.xck_step = xck_step, u.tx_load = load;
  u.tx_parity_start = parity_start, u.tx_done = done, u.tx_lead_in = lead_in, u.xck_stop = xck_stop;
  u.tx_stage_load = u.tx_data_full && (!u.tx_buf_full || load);

  u.tx_on = busy || u.tx_en;
  u.active = u.tx_on || u.rx_en;
  u.baud_run = u.active && !u.xck_slave;
  u.ir_active = u.active && mode == 2;

  if (u.baud_tick && !u.frozen) {
    if (mode == 3)
      u.xck_out_nxt = xck_stop ? 0 : xck_step ? b(pin, 5) ^ 1u : busy ? b(pin, 5) : 0;
    else
      u.xck_out_nxt = u.xck_div ^ 1u;
  } else {
    u.xck_out_nxt = b(pin, 5);
  }

  const unsigned r = u.de_mode, dir = lead_in | done;
  u.rs485_edge = b(r, 0) & dir;
  u.tx_release = (!u.tx_on && u.tx_active) || (done && !u.tx_en) || (b(r, 1) && dir);
  const unsigned ovr = u.xck_out_nxt | u.xck_master << 1 | u.xck_master << 2 | (b(r, 0) & lead_in) << 3 |
                       u.rs485_edge << 4 | u.rs485_edge << 5 | (b(r, 1) & lead_in) << 6 | u.tx_release << 7 |
                       u.tx_release << 8 | (u.open_drain & (u.txd_out ^ 1u)) << 9 | unsigned{u.txd_out} << 10 |
                       unsigned{u.tx_active} << 11;
  ports_term_store(u.pin_ovr, ovr, kPinOvrTermBits);
}

// Receive input, majority, start condition, bit value, sample-phase and frame-position machines,
// parity and stop bits, break, accept and receiver idle.
void Vsim_top::usart_rx_control(unsigned k) {
  Usart& u = usart[k];
  const unsigned mode = u.comm_mode, mode_b0 = mode & 1u;
  u.rx_in = u.ir_active ? u.ir_rx_bit : u.rxd_sync;
  const unsigned h1 = b(u.rx_hist, 1), h0 = b(u.rx_hist, 0), in = u.rx_in;
  u.rx_maj = (h1 + h0 + in) >= 2;
  u.rx_start_edge = u.rx_en && (mode_b0 ? !h0 : (h0 && !in));
  u.rx_start = u.rx_start_edge && !u.ab_active;
  u.rx_bit_val = mode_b0 ? h0 : (u.ab_active | u.rx_maj);

  // Sample phase.
  const unsigned ph = u.rx_phase, pos = u.rx_bitcnt, t = u.rx_tick, b5 = u.rxtx_ctrl_b5;
  const bool dbl = u.rx_mode == 1;
  unsigned next = 0, sample = 0, adv = 0, frame_end = 0, false_start = 0;
  switch (ph) {
    case 0:
      if (mode == 3) {
        if (u.rx_en) sample = t, adv = t, frame_end = pos == 7 ? t : 0;
      } else if (mode == 1) {
        if (u.rx_start && pos == 0) sample = t, adv = t, next = 1;
      } else {
        next = (pos != 0 || u.rx_start || u.rx_wake) ? 1 : 0;
      }
      break;
    case 1:
      if (mode_b0) {
        sample = t;
        if (pos != 11)
          adv = t, next = 1;
        else
          frame_end = t;
      } else {
        next = 2;
      }
      break;
    case 2: next = dbl ? 7 : 3; break;
    case 3: case 4: case 7: case 8: case 12: case 13: case 14: next = ph + 1; break;
    case 5: next = b5 ? 7 : 6; break;
    case 6: next = b5 ? 12 : 7; break;
    case 9:
      if (u.rx_maj && pos == 0) {
        false_start = 1;
      } else {
        sample = t;
        if (pos == 11)
          frame_end = t;
        else
          adv = t, next = 10;
      }
      break;
    case 10: next = dbl ? 15 : 11; break;
    case 11: next = b5 ? 6 : 12; break;
    default: next = 0; break;
  }
  u.rx_phase_nxt = static_cast<uint8_t>(next);
  u.rx_sample = sample, u.rx_bit_adv = adv, u.rx_frame_end = frame_end, u.rx_false_start = false_start;

  // Frame position.
  const unsigned nb = u.char_code, end = b(u.parity_mode, 1) ? 10 : 11;
  unsigned pnext = 0, shift_en = sample;
  u.rx_stop_val = u.rx_stop_d;
  switch (pos) {
    case 0: pnext = 1, shift_en = 0; break;
    case 1: case 2: case 3: case 4: pnext = pos + 1; break;
    case 5: pnext = nb < 1 ? end : 6; break;
    case 6: pnext = nb < 2 ? end : 7; break;
    case 7: pnext = mode == 3 ? 0 : nb < 3 ? end : 8; break;
    case 8: pnext = nb > 3 ? 9 : end; break;
    case 9: pnext = end; break;
    case 10: pnext = 11, shift_en = 0; break;
    case 11: pnext = 0, shift_en = 0, u.rx_stop_val = u.rx_bit_val; break;
    default: break;
  }
  u.rx_pos_nxt = static_cast<uint8_t>(pnext);
  u.rx_shift_en = shift_en;

  u.rx_par_bit = b(u.parity_mode, 1) ? b(u.rx_shift, 9) : u.rx_bit_val;
  u.rx_break = u.ab_low_timing && u.ab_en && !u.rx_stop_val && b(u.rx_mode, 1) && (u.rx_shift & 0xFFu) == 0;
  if (u.rx_break || u.ab_active)
    u.rx_accept = 0;
  else if (u.multiproc && mode != 3)
    u.rx_accept = b(nb, 2) ? b(u.rx_shift, 8) : u.rx_bit_val;
  else
    u.rx_accept = 1;
  u.rx_idle = u.rx_done_flag || false_start || b(rst_status, 7) || b(sleepctrl_out_b, 2) ||
              !(!mode_b0 && (u.sleep_rx_busy || u.start_detect_en) && u.rx_en);
}

// Auto-baud and break machine, window and line checks, clock keeping with the port's clock-enable
// latch and clock request, infrared terms and the fractional baud step.
void Vsim_top::usart_ab_and_clock_keeping(unsigned k) {
  Usart& u = usart[k];
  const unsigned mode_b0 = u.comm_mode & 1u, sleep = sleepctrl_out_b;
  u.ab_en = !mode_b0 && !b(sleep, 2) && !u.ir_active && u.rx_en && !(b(u.char_code, 2) && b(u.parity_mode, 1));
  const uint8_t* const low[4] = {&i_usart0__DOT__wdsize_low, &i_usart1__DOT__wdsize_low,
                                 &i_usart2__DOT__wdsize_low, &i_usart3__DOT__wdsize_low};
  const uint8_t* const high[4] = {&i_usart0__DOT__wdsize_high, &i_usart1__DOT__wdsize_high,
                                  &i_usart2__DOT__wdsize_high, &i_usart3__DOT__wdsize_high};
  u.ab_ge_low = u.ab_edge_ticks >= *low[k];
  u.ab_le_high = *high[k] >= u.ab_edge_ticks;
  u.ab_in_window = u.ab_ge_low && u.ab_le_high;
  const unsigned a = u.ab_state;
  u.ab_active = a >= 3;
  const unsigned x = u.debug_ctrl_b7 ? b(u.rx_hist, 0) : u.rx_maj;
  u.ab_line_ok = !(u.ab_active && !x);
  u.rx_fall = u.rx_en && u.rx_major_d && u.rx_en_d2 && !u.rx_maj;

  // Measurement strobes the machine reads (from the registers before the next edge).
  const unsigned v = u.ab_armed, o = u.async_rx, r = u.ab_sync_active, l = u.ab_line_ok, e = u.sync_err_flag;
  const unsigned meas = u.ab_timer;
  u.ab_restart = u.rx_start_edge && v && !o;
  u.ab_mid = b(u.rx_mode, 1) && u.ab_en && u.rx_tick && ((meas >> 5) & 0x1Fu) == 15;

  unsigned next = 0, wait = 0, cnt_en = 0, cnt_clr = 0, window_err = 0, load = 0;
  if (a >= 6 && a <= 13) cnt_en = u.ab_count_en;
  // The wait state's completion needs ab_wait, which the table sets: form it first.
  const unsigned waiting = a == 5;
  if (u.rx_en && waiting && !mode_b0)
    u.ab_complete = u.rx_en && u.clk_req_d && u.rx_maj && u.rx_en_d3 && !u.rx_major_d;
  else
    u.ab_complete = (meas & 0x1Fu) == 11 && !(r && u.rx_mode != 3);
  const unsigned c = u.ab_complete;
  switch (a) {
    case 0: next = u.wait_break ? 5 : u.rx_fall ? 1 : 0; break;
    case 1: next = u.ab_low_timing ? 2 : u.wait_break ? 5 : 1; break;
    case 2: next = (v && !o) ? 6 : u.ab_low_timing ? 2 : 1; break;
    case 3:
      if (e)
        next = 4;
      else if (u.rx_mode != 3 || l)
        next = 1, load = 1;
      else
        next = 4, window_err = 1;
      break;
    case 4: cnt_clr = 1, next = e ? 4 : 15; break;
    case 5: {
      wait = 1;
      const unsigned go = v ? o : r;
      next = go ? (v ? 1 : 6) : 5;
      break;
    }
    case 6: case 8: case 10: case 12: next = c ? 15 : (l && r) ? a + 1 : a; break;
    case 7: case 9: case 11: case 13:
      if (u.ab_le_high && !(r && !l))
        next = a;
      else if (u.ab_le_high && u.ab_in_window)
        next = a + 1, cnt_clr = 1;
      else
        next = 4, window_err = 1;
      break;
    case 14: next = c ? 15 : u.rx_mode == 3 ? (e ? 4 : l ? 3 : 14) : 3; break;
    default: next = v ? (o ? 1 : 6) : 15; break;
  }
  u.ab_state_nxt = static_cast<uint8_t>(next);
  u.ab_wait = wait, u.ab_cnt_en = cnt_en, u.ab_cnt_clr = cnt_clr, u.ab_window_err = window_err;
  u.ab_load_baud = load;
  u.ab_err_set = ((((u.ab_count >> 7) & 0x3FFu) == 0 || u.ab_count_ovf) && u.ab_sync_done) || window_err;
  u.ab_wake = (wait || u.wait_break) && usart_wake_in && !u.standby_d;

  // Clock keeping.
  u.clk_keep = u.ab_wake || (u.rx_sync1 && !u.rx_idle) || (u.rx_sync1 != u.rx_sync2) || u.wait_break ||
               u.ab_low_timing || u.rx_busy || u.ab_armed;
  const unsigned awake = u.active && !b(sleep, 1) && !b(sleep, 2);
  if (!(clk_main & 1u))
    u.clk_en_latch = u.reg_req || u.clk_req_d || sys_reset_hold || awake || u.clk_keep;
  const unsigned sfd_req = u.wake_sync2 ^ 1u;
  u.clk_req = (u.active && !b(sleep, 2) && (u.clk_keep || sfd_req)) || (a == 5 && b(sleep, 2));

  // Infrared terms and the fractional baud step.
  const unsigned ir = u.ir_active;
  u.ir_rxd = ir ? u.rxd_sync : 1;
  u.ir_tx_step = ir && (u.tx_shift_en || u.tx_load);
  u.ir_rx_tick = ir && u.rx_tick;
  u.ir_baud_tick = ir && u.baud_tick;
  u.ir_in = u.ir_event_in ? b(event_sys_user_in, kIrEventBit + k) : u.ir_rxd;
  u.ir_fall = u.pin_req_b_sync && !u.ir_in;
  u.ir_off = u.pin_req_a_sync && !ir;
  u.baud_frac_step = u.baud_run && !mode_b0 && (((u.baud_div_lo & 0x3Fu) != 0 && u.baud_cnt == 0) || u.baud_int == 1);
}

// Each port's override word at the position its route uses: bits 11:0 the default pins, 23:12 the
// alternate pins where the pin configuration leaves them to the port; routes 2 and 3 reach no pin.
void Vsim_top::usart_routed_override_words() {
  const unsigned cfg = sys_cfg_pin_cfg & 3u;
  const bool alt_free[4] = {true, cfg != 1 && cfg != 2, cfg != 1, true};
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned route = (port_mux_usart_route >> (2 * k)) & 3u;
    const uint32_t v = usart[k].pin_ovr & 0xFFFu;
    usart[k].pin_ovr_routed = route == 0 ? v : (route == 1 && alt_free[k]) ? v << 12 : 0u;
  }
}

// The six pin-strobe vectors in the 41-pin layout (port A pins 0-7 at bits 0-7, B 0-5 at 8-13, C at
// 14-21, D at 22-29, E at 30-33, F 0-6 at 34-40): each port's clock-pin, direction-pin and
// transmit-pin terms at the pin its route gives. Port 3 keeps its clock and direction pins for
// routes 0 and 1; port 2 has no alternate direction pin.
void Vsim_top::usart_pin_strobes() {
  struct Group {
    int tx[2], clock[2], dir[2];
  };
  static constexpr int kNone = -1;
  static constexpr Group kGroups[4] = {{{0, 4}, {2, 6}, {3, 7}},
                                       {{14, 18}, {16, 20}, {17, 21}},
                                       {{34, 38}, {36, 40}, {37, kNone}},
                                       {{8, 12}, {10, 10}, {11, 11}}};
  const unsigned cfg = sys_cfg_pin_cfg & 3u;
  const bool alt_free[4] = {true, cfg == 0 || cfg == 3, cfg != 1, true};
  uint64_t v[6] = {};
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned route = (port_mux_usart_route >> (2 * k)) & 3u, ovr = usart[k].pin_ovr;
    if (ovr == 0) continue;
    const bool own = route == 0 || (route == 1 && alt_free[k]);
    const unsigned r = route & 1u;
    const bool pins_own = k == 3 ? (route & 2u) == 0 : own;
    const auto at = [&](int pin, unsigned word, unsigned bit, bool on) {
      if (on && pin != kNone) v[word] |= uint64_t{(ovr >> bit) & 1u} << pin;
    };
    const int clock = kGroups[k].clock[r], dir = kGroups[k].dir[r], tx = kGroups[k].tx[r];
    at(clock, 0, 1, pins_own), at(dir, 0, 4, pins_own);
    at(clock, 1, 2, pins_own), at(dir, 1, 5, pins_own);
    at(clock, 2, 0, pins_own), at(dir, 2, 3, pins_own);
    at(tx, 3, 7, own), at(tx, 4, 8, own), at(tx, 5, 6, own);
  }
  usart_pin_strobe_a = v[0], usart_pin_strobe_b = v[1], usart_pin_strobe_c = v[2];
  usart_pin_strobe_d = v[3], usart_pin_strobe_e = v[4], usart_pin_strobe_f = v[5];
}

void Vsim_top::usart_combinational() { usart_network(false); }

void Vsim_top::usart_network(bool skip_standing_ports) {
  const UsartNetInputs in = usart_net_inputs();
  uint8_t xck = 0;
  for (unsigned k = 0; k < 4; ++k) {
    usart_port_network(k, in, skip_standing_ports);
    xck |= static_cast<uint8_t>((usart[k].xck_out & 1u) << k);
  }
  usart_xck_out_vec = xck;
  usart_routed_override_words();
  usart_pin_strobes();
}

// A port's three functions read its own fields, its two auto-baud window bounds, the standby
// condition and the chip inputs of the network, and write only its own fields. A run that left all
// of them as it found them would write the same again on the same bytes, so the early-out is exact;
// a disabled port stays there from its second run on, and costs one compare of its fields per pass
// in which another port moves.
void Vsim_top::usart_port_network(unsigned k, const UsartNetInputs& in, bool skip_if_standing) {
  UsartPortMemo& m = m_usartPort[k];
  const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(static_cast<const UsartSignals*>(this)) +
                               offsetof(UsartSignals, usart) + k * sizeof(Usart);
  const uint8_t los[4] = {i_usart0__DOT__wdsize_low, i_usart1__DOT__wdsize_low, i_usart2__DOT__wdsize_low,
                          i_usart3__DOT__wdsize_low};
  const uint8_t his[4] = {i_usart0__DOT__wdsize_high, i_usart1__DOT__wdsize_high, i_usart2__DOT__wdsize_high,
                          i_usart3__DOT__wdsize_high};
  const uint8_t lo = los[k], hi = his[k];
  const bool low = !(clk_main & 1u);
  if (skip_if_standing) {
    const bool same_in = m.in == in && m.wake_in == usart_wake_in && m.window[0] == lo && m.window[1] == hi;
    const bool same_bytes = same_in && std::memcmp(bytes, m.port, sizeof m.port) == 0;
    if (usart_memo_skips(m, m_activity.on, low, same_in, same_bytes)) return;
  } else {
    m.fixed_low = false;
  }
  std::memcpy(m.port, bytes, sizeof m.port);
  usart_pin_and_tx_control(k);
  usart_rx_control(k);
  usart_ab_and_clock_keeping(k);
  m.fixed = std::memcmp(bytes, m.port, sizeof m.port) == 0;
  m.fixed_low = m.fixed && (low || m.fixed_low);
  if (!m.fixed) std::memcpy(m.port, bytes, sizeof m.port);
  m.in = in, m.wake_in = usart_wake_in, m.window[0] = lo, m.window[1] = hi;
}

Vsim_top::UsartNetInputs Vsim_top::usart_net_inputs() const {
  UsartNetInputs in;
  in.route = port_mux_usart_route;
  in.ccl_in0 = ccl_insel8_in0, in.ccl_in1 = ccl_insel8_in1, in.ccl_in2 = ccl_insel8_in2;
  in.hold = sys_reset_hold, in.sleep = sleepctrl_out_b, in.clk = clk_main, in.pin_cfg = sys_cfg_pin_cfg;
  in.rst = rst_status;
  // Of the users' inputs the network reads the four ports' infrared bits alone: the other users'
  // lines (a capture timer's, moving with a counting timer) leave the ports at their fixpoint.
  in.events = event_sys_user_in & (0xFu << kIrEventBit);
  return in;
}

// A run on inputs that a run left unchanged writes what they hold: f(x) = x for those bytes. So the
// call is skipped when the last run was such a run and nothing moved since. Not in the checking
// mode's full evaluation, nor where the pass runs in full (first evaluation, forced passes, log).
void Vsim_top::usart_combinational_if_due() {
  UsartNetMemo& m = m_usartNet;
  const uint8_t* const part = reinterpret_cast<const uint8_t*>(static_cast<const UsartSignals*>(this));
  const UsartNetInputs in = usart_net_inputs();
  const bool low = !(clk_main & 1u), same_in = in == m.in;
  const bool same_bytes = same_in && std::memcmp(part, m.part, sizeof m.part) == 0;
  if (usart_memo_skips(m, m_activity.on, low, same_in, same_bytes)) return;
  std::memcpy(m.part, part, sizeof m.part);
  usart_network(true);
  m.fixed = std::memcmp(part, m.part, sizeof m.part) == 0;
  m.fixed_low = m.fixed && (low || m.fixed_low);
  if (!m.fixed) std::memcpy(m.part, part, sizeof m.part);
  m.in = in;  // the network writes none of them
}

// Register selects, the receive-buffer strobes and the read word (the whole read column: the baud
// pair and the pulse registers folded in; offset 0xF reads 0).
void Vsim_top::usart_selects_and_read(unsigned k) {
  Usart& u = usart[k];
  const PeriphSlot s = periph_slot(bus_periph_word, blk::usart0 + k);
  const unsigned a = s.addr() & 0xFu, sel = s.sel();
  const auto at = [&](unsigned off) -> uint8_t { return sel && a == off; };
  u.sel_rx_lo = at(0x0), u.sel_rx_hi = at(0x1), u.sel_tx_lo = at(0x2), u.sel_tx_hi = at(0x3);
  u.sel_flags = at(0x4), u.sel_irq_ctrl = at(0x5), u.sel_rxtx_ctrl = at(0x6), u.sel_frame_fmt = at(0x7);
  u.sel_baud_lo = at(0x8), u.sel_baud_hi = at(0x9), u.sel_baud = u.sel_baud_lo | u.sel_baud_hi;
  u.sel_aux = at(0xA), u.sel_debug = at(0xB);
  u.sel_event = at(0xC), u.sel_tx_pulse = at(0xD), u.sel_rx_pulse = at(0xE);
  u.sel_pulse = sel && a >= 0xC;
  u.rx_read = (u.char_code == 6 ? u.sel_rx_hi : u.sel_rx_lo) && s.re() && s.code() != 2 && !u.frozen;
  u.rx_store = (u.rx_read || !u.fifo_full) && u.rx_pending;
  // The read column follows the address only while an access selects the port: no access takes it
  // otherwise, and it keeps its last value (so that the selects of an unaddressed port stand
  // whatever other block the bus addresses).
  if (!sel) return;

  const unsigned w = u.rx_word;
  u.rd_baud = b(a, 0) ? u.baud_div_hi : u.baud_div_lo;
  static constexpr uint8_t kNone = 0;
  const uint8_t pulse[4] = {u.ir_event_in, u.tx_pulse_len, u.rx_pulse_len, kNone};
  u.rd_pulse = pulse[a & 3u];
  uint8_t v = 0;
  switch (a) {
    case 0x0: v = w & 0xFFu; break;
    case 0x1: {
      const unsigned show_parity = u.rx_mode == 3 || b(u.parity_mode, 1);
      v = static_cast<uint8_t>(b(w, 8) | (show_parity & b(w, 9)) << 1 | (b(w, 10) ^ 1u) << 2 | b(w, 11) << 6 |
                               unsigned{u.rx_done_flag} << 7);
      break;
    }
    case 0x2: v = u.tx_data & 0xFFu; break;
    case 0x3: v = b(u.tx_data, 8); break;
    case 0x4:
      v = static_cast<uint8_t>(u.rx_done_flag << 7 | u.tx_done_flag << 6 | u.tx_empty_flag << 5 |
                               u.rx_start_flag << 4 | u.sync_err_flag << 3 | u.break_flag << 1 | u.wait_break);
      break;
    case 0x5:
      v = static_cast<uint8_t>(u.rx_done_ie << 7 | u.tx_done_ie << 6 | u.tx_empty_ie << 5 | u.rx_start_ie << 4 |
                               u.loopback << 3 | u.autobaud_err_ie << 2 | u.de_mode);
      break;
    case 0x6:
      v = static_cast<uint8_t>(u.rx_en << 7 | u.tx_en << 6 | u.rxtx_ctrl_b5 << 5 | u.start_detect_en << 4 |
                               u.open_drain << 3 | u.rx_mode << 1 | u.multiproc);
      break;
    case 0x7:
      v = static_cast<uint8_t>(u.comm_mode << 6 | u.parity_mode << 4 | u.stop_bits << 3 | u.char_size);
      break;
    case 0x8: case 0x9: v = u.rd_baud; break;
    case 0xA: v = static_cast<uint8_t>(u.aux_ctrl << 6); break;
    case 0xB: v = static_cast<uint8_t>(u.debug_ctrl_b7 << 7 | u.run_in_debug); break;
    default: v = u.rd_pulse; break;
  }
  u.rdata = v;
}

void Vsim_top::usart_bus_terms() {
  for (unsigned k = 0; k < 4; ++k) usart_selects_and_read(k);
}

// The selects and read words are functions of the ports' part and their slots of the peripheral bus
// word, and write only the part: skipped as the network is.
void Vsim_top::usart_bus_terms_if_due() {
  constexpr unsigned first = slot_first_word(blk::usart0);
  static_assert(slot_word_count(blk::usart0, 4) == 5, "the ports' slots span five words");
  run_unless_fixed(
      m_usartBus,
      [this] {
        UsartBusKey k{};
        if (VL_LIKELY(m_memoKeyDrop != kDropUsartBusWords))
          std::memcpy(k.bus, bus_periph_word + first, sizeof k.bus);
        return k;
      },
      [this] { usart_bus_terms(); });
}

// Debug freeze, the chip-wide standby condition, the start-of-frame wake and the receiver-busy term.
// Besides the sleep state and the debug halt they read only flops and registers of the ports, whose
// blocks clear `usart_terms_mark` when they run (as the wake synchroniser's step and a write of the
// host do): while the mark holds the sleep state and halt of the last run, the terms stand.
void Vsim_top::usart_port_terms() {
  const unsigned sleep = sleepctrl_out_b;
  const uint8_t mark = static_cast<uint8_t>(0x80u | (sleep & 6u) | (ocd_cpu_halted != 0));
  if (m_activity.on && usart_terms_mark == mark) return;
  usart_terms_mark = mark;
  usart_wake_in = b(sleep, 1) && !b(sleep, 2);
  for (Usart& u : usart) {
    u.frozen = ocd_cpu_halted && !u.run_in_debug;
    u.rx_wake = b(sleep, 2) || (u.ab_state != 5 && u.wake_sync2 && !u.wake_sync3 && u.start_detect_en &&
                                !(u.comm_mode & 1u));
    u.rx_busy = (u.rx_phase != 0 || u.rx_bitcnt != 0) && !b(sleep, 2);
  }
}

}  // namespace kelto_a
