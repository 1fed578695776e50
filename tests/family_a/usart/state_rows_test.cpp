// The serial ports' state machines row by row, each row set on a port's fields and read back
// from one run of the network function that computes it: the transmitter's next state and strobes,
// the receiver's sample phase and frame position, the auto-baud and break machine. Every row runs on
// all four ports; the transmitter's and the receiver's with the tick on and then off (a strobe is
// the tick's, a next state is not).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class SerialStateRows : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  std::unique_ptr<Vsim_top> m;
};

// Transmitter: state, a character staged (s), the size code n, parity, two stop bits, direction
// control, communication mode and clock phase (character-size bit 1, mode 3) against the next state,
// busy, and the strobes at tick 1: load, shift, parity start, done, lead-in, clock step, clock stop.
TEST_F(SerialStateRows, TransmitterNextStateAndStrobes) {
  struct Row {
    unsigned state, s, n, parity, stop2, de, mode, cs;
    unsigned next, busy, load, shift, par, done, lead, step, stop;
  };
  const Row rows[] = {
      // idle
      {0, 0, 3, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 1, 3, 0, 0, 0, 0, 0, /**/ 2, 1, 1, 0, 0, 0, 0, 0, 0},
      {0, 1, 3, 0, 0, 1, 0, 0, /**/ 1, 1, 0, 0, 0, 0, 1, 0, 0},
      {0, 1, 3, 0, 0, 2, 0, 0, /**/ 1, 1, 0, 0, 0, 0, 1, 0, 0},
      {0, 1, 3, 0, 0, 0, 3, 2, /**/ 2, 1, 1, 0, 0, 0, 0, 1, 0},
      {0, 1, 3, 0, 0, 0, 3, 0, /**/ 2, 1, 1, 0, 0, 0, 0, 0, 0},
      // lead-in, start and data bits
      {1, 0, 3, 0, 0, 1, 0, 0, /**/ 2, 1, 1, 1, 0, 0, 0, 1, 0},
      {2, 0, 3, 0, 0, 0, 0, 0, /**/ 3, 1, 0, 1, 0, 0, 0, 1, 0},
      {6, 0, 3, 0, 0, 0, 0, 0, /**/ 7, 1, 0, 1, 0, 0, 0, 1, 0},
      {7, 0, 0, 0, 0, 0, 0, 0, /**/ 13, 1, 0, 1, 0, 0, 0, 1, 0},
      {7, 0, 0, 2, 0, 0, 0, 0, /**/ 12, 1, 0, 1, 1, 0, 0, 1, 0},
      {7, 0, 1, 0, 0, 0, 0, 0, /**/ 8, 1, 0, 1, 0, 0, 0, 1, 0},
      {8, 0, 1, 0, 0, 0, 0, 0, /**/ 13, 1, 0, 1, 0, 0, 0, 1, 0},
      {8, 0, 2, 0, 0, 0, 0, 0, /**/ 9, 1, 0, 1, 0, 0, 0, 1, 0},
      {9, 0, 2, 2, 0, 0, 0, 0, /**/ 12, 1, 0, 1, 1, 0, 0, 1, 0},
      {9, 0, 3, 0, 0, 0, 0, 0, /**/ 10, 1, 0, 1, 0, 0, 0, 1, 0},
      {10, 0, 3, 0, 0, 0, 0, 0, /**/ 13, 1, 0, 1, 0, 0, 0, 1, 0},
      {10, 0, 4, 0, 0, 0, 0, 0, /**/ 11, 1, 0, 1, 0, 0, 0, 1, 0},
      {10, 0, 7, 0, 0, 0, 0, 0, /**/ 11, 1, 0, 1, 0, 0, 0, 1, 0},
      {11, 0, 7, 0, 0, 0, 0, 0, /**/ 13, 1, 0, 1, 0, 0, 0, 1, 0},
      {11, 0, 7, 2, 0, 0, 0, 0, /**/ 12, 1, 0, 1, 1, 0, 0, 1, 0},
      // mode 3 ends its eight bits in state 9
      {9, 1, 3, 0, 0, 0, 3, 0, /**/ 2, 1, 1, 0, 0, 0, 0, 1, 0},
      {9, 0, 3, 0, 0, 0, 3, 2, /**/ 0, 1, 0, 1, 0, 1, 0, 1, 1},
      {9, 0, 3, 0, 0, 0, 3, 0, /**/ 0, 1, 0, 1, 0, 1, 0, 1, 0},
      // parity and stop bits
      {12, 0, 3, 2, 0, 0, 0, 0, /**/ 13, 1, 0, 1, 0, 0, 0, 1, 0},
      {13, 0, 3, 0, 1, 0, 0, 0, /**/ 14, 1, 0, 1, 0, 0, 0, 1, 0},
      {13, 1, 3, 0, 0, 0, 0, 0, /**/ 2, 1, 1, 0, 0, 0, 0, 1, 0},
      {13, 1, 3, 0, 0, 1, 0, 0, /**/ 2, 1, 1, 0, 0, 0, 0, 1, 0},  // no lead-in between characters
      {13, 0, 3, 0, 0, 0, 0, 0, /**/ 0, 1, 0, 1, 0, 1, 0, 1, 0},
      {14, 1, 3, 0, 1, 0, 0, 0, /**/ 2, 1, 1, 1, 0, 0, 0, 1, 0},
      {14, 0, 3, 0, 1, 0, 0, 0, /**/ 0, 1, 0, 1, 0, 1, 0, 1, 0},
      {15, 0, 3, 0, 0, 0, 0, 0, /**/ 0, 1, 0, 1, 0, 0, 0, 1, 0},
  };
  for (unsigned k = 0; k < 4; ++k) {
    for (const Row& r : rows) {
      for (const unsigned t : {1u, 0u}) {
        SCOPED_TRACE("port " + std::to_string(k) + " state " + std::to_string(r.state) + " s " +
                     std::to_string(r.s) + " n " + std::to_string(r.n) + " mode " + std::to_string(r.mode) +
                     " tick " + std::to_string(t));
        Usart& u = m->usart[k];
        u = Usart{};
        u.tx_state = static_cast<uint8_t>(r.state);
        u.tx_buf_full = static_cast<uint8_t>(r.s);
        u.char_code = static_cast<uint8_t>(r.n);
        u.parity_mode = static_cast<uint8_t>(r.parity);
        u.stop_bits = static_cast<uint8_t>(r.stop2);
        u.de_mode = static_cast<uint8_t>(r.de);
        u.comm_mode = static_cast<uint8_t>(r.mode);
        u.char_size = static_cast<uint8_t>(r.cs);
        u.tx_en = 1;
        // The tick: a baud tick at phase 0 (modes 0 and 2), a rising generated clock (mode 3).
        u.baud_tick = static_cast<uint8_t>(t);
        m->usart_pin_and_tx_control(k);
        ASSERT_EQ(u.tx_tick, t);
        EXPECT_EQ(u.tx_state_nxt, r.next);
        EXPECT_EQ(u.tx_busy, r.busy);
        EXPECT_EQ(u.tx_load, r.load & t);
        EXPECT_EQ(u.tx_shift_en, r.shift & t);
        EXPECT_EQ(u.tx_parity_start, r.par & t);
        EXPECT_EQ(u.tx_done, r.done & t);
        EXPECT_EQ(u.tx_lead_in, r.lead & t);
        EXPECT_EQ(u.xck_step, r.step & t);
        EXPECT_EQ(u.xck_stop, r.stop & t);
      }
    }
  }
}

// Receiver sample phase: phase, position, mode, double speed, the early sampling bit (b5), a start,
// the line's majority, the flush (start-of-frame) request against the next phase and the strobes at
// tick 1. The asynchronous phases count sixteen samples a bit (eight in double speed) and sample at
// 9; the synchronous ones sample on every tick.
TEST_F(SerialStateRows, ReceiverSamplePhase) {
  struct Row {
    unsigned phase, pos, mode, dbl, b5, start, maj, flush;
    unsigned next, sample, adv, end, false_start;
  };
  const Row rows[] = {
      // waiting for a start (modes 0, 2), each tick a bit (1, 3)
      {0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 1, 0, 0, /**/ 1, 0, 0, 0, 0},
      {0, 0, 2, 0, 0, 0, 0, 1, /**/ 1, 0, 0, 0, 0},
      {0, 3, 0, 0, 0, 0, 0, 0, /**/ 1, 0, 0, 0, 0},
      {0, 0, 1, 0, 0, 1, 0, 0, /**/ 1, 1, 1, 0, 0},
      {0, 2, 1, 0, 0, 1, 0, 0, /**/ 0, 0, 0, 0, 0},
      {0, 3, 3, 0, 0, 0, 0, 0, /**/ 0, 1, 1, 0, 0},
      {0, 7, 3, 0, 0, 0, 0, 0, /**/ 0, 1, 1, 1, 0},
      {1, 4, 1, 0, 0, 0, 0, 0, /**/ 1, 1, 1, 0, 0},
      {1, 11, 1, 0, 0, 0, 0, 0, /**/ 0, 1, 0, 1, 0},
      {1, 4, 0, 0, 0, 0, 0, 0, /**/ 2, 0, 0, 0, 0},
      // the sixteen (eight) samples of a bit
      {2, 1, 0, 0, 0, 0, 0, 0, /**/ 3, 0, 0, 0, 0},
      {2, 1, 0, 1, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 0},
      {4, 1, 0, 0, 0, 0, 0, 0, /**/ 5, 0, 0, 0, 0},
      {5, 1, 0, 0, 0, 0, 0, 0, /**/ 6, 0, 0, 0, 0},
      {5, 1, 0, 0, 1, 0, 0, 0, /**/ 7, 0, 0, 0, 0},
      {6, 1, 0, 0, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 0},
      {6, 1, 0, 0, 1, 0, 0, 0, /**/ 12, 0, 0, 0, 0},
      {8, 1, 0, 0, 0, 0, 0, 0, /**/ 9, 0, 0, 0, 0},
      {9, 0, 0, 0, 0, 0, 1, 0, /**/ 0, 0, 0, 0, 1},  // a start bit sampled high
      {9, 0, 0, 0, 0, 0, 0, 0, /**/ 10, 1, 1, 0, 0},
      {9, 5, 0, 0, 0, 0, 1, 0, /**/ 10, 1, 1, 0, 0},
      {9, 11, 0, 0, 0, 0, 1, 0, /**/ 0, 1, 0, 1, 0},
      {10, 1, 0, 0, 0, 0, 0, 0, /**/ 11, 0, 0, 0, 0},
      {10, 1, 0, 1, 0, 0, 0, 0, /**/ 15, 0, 0, 0, 0},
      {11, 1, 0, 0, 0, 0, 0, 0, /**/ 12, 0, 0, 0, 0},
      {11, 1, 0, 0, 1, 0, 0, 0, /**/ 6, 0, 0, 0, 0},
      {14, 1, 0, 0, 0, 0, 0, 0, /**/ 15, 0, 0, 0, 0},
      {15, 1, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0},
  };
  for (unsigned k = 0; k < 4; ++k) {
    for (const Row& r : rows) {
      for (const unsigned t : {1u, 0u}) {
        SCOPED_TRACE("port " + std::to_string(k) + " phase " + std::to_string(r.phase) + " pos " +
                     std::to_string(r.pos) + " mode " + std::to_string(r.mode) + " tick " + std::to_string(t));
        Usart& u = m->usart[k];
        u = Usart{};
        u.rx_phase = static_cast<uint8_t>(r.phase);
        u.rx_bitcnt = static_cast<uint8_t>(r.pos);
        u.comm_mode = static_cast<uint8_t>(r.mode);
        u.rx_mode = static_cast<uint8_t>(r.dbl);
        u.rxtx_ctrl_b5 = static_cast<uint8_t>(r.b5);
        u.rx_en = 1;
        u.char_code = 3;
        u.rx_tick = static_cast<uint8_t>(t);
        u.rx_wake = static_cast<uint8_t>(r.flush);
        // A start: a falling step of the line (asynchronous), a low sample (synchronous). The
        // majority: both history samples and the line at the given level.
        const bool sync = r.mode & 1u;
        u.rx_hist = static_cast<uint8_t>(sync ? (r.start ? 0 : 1) : r.start ? 1 : r.maj ? 3 : 0);
        u.rxd_sync = static_cast<uint8_t>(sync ? 1 : r.start ? 0 : r.maj);
        m->usart_rx_control(k);
        ASSERT_EQ(u.rx_start, r.start);
        EXPECT_EQ(u.rx_phase_nxt, r.next);
        EXPECT_EQ(u.rx_sample, r.sample & t);
        EXPECT_EQ(u.rx_bit_adv, r.adv & t);
        EXPECT_EQ(u.rx_frame_end, r.end & t);
        EXPECT_EQ(u.rx_false_start, r.false_start);
      }
    }
  }
}

// Receiver frame position: position, size code, parity present, mode against the next position, the
// shift strobe (the sample's, except at the start, parity and stop bits) and the stop value (the
// bit value at position 11, else the registered one).
TEST_F(SerialStateRows, ReceiverFramePosition) {
  struct Row {
    unsigned pos, n, parity, mode;
    unsigned next, shift, stop_from_bit;
  };
  const Row rows[] = {
      {0, 3, 0, 0, 1, 0, 0},   {1, 3, 0, 0, 2, 1, 0},   {4, 3, 0, 0, 5, 1, 0},   {5, 0, 0, 0, 11, 1, 0},
      {5, 0, 2, 0, 10, 1, 0},  {5, 1, 0, 0, 6, 1, 0},   {6, 1, 0, 0, 11, 1, 0},  {6, 2, 0, 0, 7, 1, 0},
      {7, 2, 0, 0, 11, 1, 0},  {7, 3, 0, 0, 8, 1, 0},   {7, 3, 0, 3, 0, 1, 0},   {8, 3, 0, 0, 11, 1, 0},
      {8, 3, 2, 0, 10, 1, 0},  {8, 4, 0, 0, 9, 1, 0},   {8, 7, 0, 0, 9, 1, 0},   {9, 7, 0, 0, 11, 1, 0},
      {9, 7, 2, 0, 10, 1, 0},  {10, 3, 2, 0, 11, 0, 0}, {11, 3, 0, 0, 0, 0, 1},  {12, 3, 0, 0, 0, 1, 0},
      {15, 3, 0, 0, 0, 1, 0},
  };
  for (unsigned k = 0; k < 4; ++k) {
    for (const Row& r : rows) {
      SCOPED_TRACE("port " + std::to_string(k) + " pos " + std::to_string(r.pos) + " n " + std::to_string(r.n) +
                   " parity " + std::to_string(r.parity) + " mode " + std::to_string(r.mode));
      Usart& u = m->usart[k];
      u = Usart{};
      u.rx_bitcnt = static_cast<uint8_t>(r.pos);
      u.char_code = static_cast<uint8_t>(r.n);
      u.parity_mode = static_cast<uint8_t>(r.parity);
      u.comm_mode = static_cast<uint8_t>(r.mode);
      u.rx_en = 1;
      // A sample at this tick: phase 9 of an asynchronous bit (the line low, so no false start),
      // phase 0 of mode 3. The bit's value is 0 and the registered stop value 1, so the stop value
      // shows where it comes from.
      u.rx_phase = static_cast<uint8_t>(r.mode == 3 ? 0 : 9);
      u.rx_tick = 1;
      u.rx_stop_d = 1;
      m->usart_rx_control(k);
      ASSERT_EQ(u.rx_sample, 1u);
      EXPECT_EQ(u.rx_pos_nxt, r.next);
      EXPECT_EQ(u.rx_shift_en, r.shift);
      EXPECT_EQ(u.rx_stop_val, r.stop_from_bit ? 0u : 1u);
    }
  }
}

// Auto-baud and break machine: state, valid (V), plain reception (O), armed (R), the line's
// majority (the line check in states 3 and up), the completion (C, from the measurement timer), the
// sync-error flag (E), the break wait, a falling step of the line, the measurement step, receive
// mode 3 and the edge count against the window 10..20, against the next state and the strobes.
TEST_F(SerialStateRows, AutoBaudMachine) {
  struct Row {
    unsigned state, v, o, r, maj, c, e, wait_break, fall, step, mode3, ticks;
    unsigned next, wait, cnt_clr, window_err, load;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 15, /**/ 5, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 15, /**/ 1, 0, 0, 0, 0},
      {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 15, /**/ 2, 0, 0, 0, 0},
      {1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 15, /**/ 5, 0, 0, 0, 0},
      {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 1, 0, 0, 0, 0},
      {2, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 15, /**/ 6, 0, 0, 0, 0},
      {2, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 15, /**/ 2, 0, 0, 0, 0},
      {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 1, 0, 0, 0, 0},
      {3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 15, /**/ 4, 0, 0, 0, 0},
      {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, /**/ 1, 0, 0, 0, 1},
      {3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 15, /**/ 1, 0, 0, 0, 1},
      {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 15, /**/ 4, 0, 0, 1, 0},
      {4, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 15, /**/ 4, 0, 1, 0, 0},
      {4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 15, 0, 1, 0, 0},
      {5, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 1, 1, 0, 0, 0},
      {5, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 5, 1, 0, 0, 0},
      {5, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 6, 1, 0, 0, 0},
      {5, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 5, 1, 0, 0, 0},
      {6, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 15, /**/ 15, 0, 0, 0, 0},
      {6, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 7, 0, 0, 0, 0},
      {12, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 15, /**/ 12, 0, 0, 0, 0},
      {7, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 7, 0, 0, 0, 0},
      {9, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 15, /**/ 10, 0, 1, 0, 0},
      {13, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, /**/ 4, 0, 0, 1, 0},
      {11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 25, /**/ 4, 0, 0, 1, 0},
      {14, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 15, /**/ 15, 0, 0, 0, 0},
      {14, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 15, /**/ 4, 0, 0, 0, 0},
      {14, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 15, /**/ 3, 0, 0, 0, 0},
      {14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 15, /**/ 14, 0, 0, 0, 0},
      {14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, /**/ 3, 0, 0, 0, 0},
      {15, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 1, 0, 0, 0, 0},
      {15, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 6, 0, 0, 0, 0},
      {15, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 15, /**/ 15, 0, 0, 0, 0},
  };
  m->i_usart0__DOT__wdsize_low = m->i_usart1__DOT__wdsize_low = m->i_usart2__DOT__wdsize_low =
      m->i_usart3__DOT__wdsize_low = 10;
  m->i_usart0__DOT__wdsize_high = m->i_usart1__DOT__wdsize_high = m->i_usart2__DOT__wdsize_high =
      m->i_usart3__DOT__wdsize_high = 20;
  for (unsigned k = 0; k < 4; ++k) {
    for (const Row& r : rows) {
      SCOPED_TRACE("port " + std::to_string(k) + " state " + std::to_string(r.state) + " V" +
                   std::to_string(r.v) + " O" + std::to_string(r.o) + " R" + std::to_string(r.r) + " maj" +
                   std::to_string(r.maj) + " C" + std::to_string(r.c) + " E" + std::to_string(r.e) +
                   " ticks " + std::to_string(r.ticks));
      Usart& u = m->usart[k];
      u = Usart{};
      u.rx_en = 1;
      u.rx_mode = static_cast<uint8_t>(r.mode3 ? 3 : 2);
      u.ab_state = static_cast<uint8_t>(r.state);
      u.ab_armed = static_cast<uint8_t>(r.v);
      u.async_rx = static_cast<uint8_t>(r.o);
      u.ab_sync_active = static_cast<uint8_t>(r.r);
      u.rx_maj = static_cast<uint8_t>(r.maj);
      u.ab_timer = static_cast<uint16_t>(r.c ? 11 : 0);
      u.sync_err_flag = static_cast<uint8_t>(r.e);
      u.wait_break = static_cast<uint8_t>(r.wait_break);
      u.rx_major_d = static_cast<uint8_t>(r.fall);
      u.rx_en_d2 = 1;
      u.ab_low_timing = static_cast<uint8_t>(r.step);
      u.ab_edge_ticks = static_cast<uint8_t>(r.ticks);
      m->usart_ab_and_clock_keeping(k);
      if (r.state != 5) {
        ASSERT_EQ(u.ab_complete, r.c);
      }
      EXPECT_EQ(u.ab_state_nxt, r.next);
      EXPECT_EQ(u.ab_wait, r.wait);
      EXPECT_EQ(u.ab_cnt_clr, r.cnt_clr);
      EXPECT_EQ(u.ab_window_err, r.window_err);
      EXPECT_EQ(u.ab_load_baud, r.load);
    }
  }
}

}  // namespace
}  // namespace kelto_a
