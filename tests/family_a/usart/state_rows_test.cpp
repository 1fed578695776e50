// The serial ports' three state machines row by row, each row set on a port's fields and read back
// from one run of the network function that computes it: the transmitter's next state and strobes,
// the receiver's sample phase and frame position. Every row runs on all four ports, with the tick
// on and then off (a strobe is the tick's, a next state is not).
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

}  // namespace
}  // namespace kelto_a
