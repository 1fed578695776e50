// Serial ports in-process: the sequencer decodes as tables of states and counts, the
// data-register-empty rule, and the clocked block driven edge by edge as the pass runs it (the
// block, then the front ends, then the decodes for the next edge).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "family_b/usart/usart_rest.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class UsartBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  Usart& u() { return m->usart[0]; }
  void nets() {
    m->usart_seq_nets(u());
    m->usart_rx_nets(u(), 0);
  }
  // One rising edge of the port's clock with the bus as given, then the decodes of the next edge.
  void edge() {
    m->usart_block(u(), 0);
    m->usart_start_enable(u(), 0);
    m->usart_ctrl_b_tx_stage(u(), 0);
    m->usart_pin_dir(u(), 0);
    m->usart_clk_out_decode(u());
    m->watch_io_k1 = 0;
    m->watch_io_k2 = 0;
    nets();
  }
  void write(unsigned addr, unsigned value) {
    m->watch_io_k1 = 1;
    m->io_addr = static_cast<uint8_t>(addr);
    m->io_wr_data = static_cast<uint8_t>(value);
    edge();
  }
  void read(unsigned addr) {
    m->watch_io_k2 = 1;
    m->io_addr = static_cast<uint8_t>(addr);
    edge();
  }
  void reset() {
    m->sys_reset = 1;
    m->watch_io_k1 = 1;
    m->io_wr_data = 0;
    m->usart_start_enable(u(), 0);
    edge();
    m->sys_reset = 0;
  }
  std::unique_ptr<Vsim_top> m;
};

// Transmit ticks per frame after the load in state 0: start, data, parity, stops; the host-SPI mode
// ends after state 9 (eight bits) whatever the frame settings.
TEST_F(UsartBlocks, TransmitSequencerTicksPerFrame) {
  struct Case {
    unsigned ctrl_c, code, ticks;
  };
  const Case cases[] = {
      {0x00, 0, 7},        // 5 bits, one stop
      {0x20 | 0x08, 7, 13},  // 9 bits, parity, two stops
      {0x06, 3, 10},       // 8 bits
      {0x26, 3, 11},       // 8 bits with parity
      {0x0E, 3, 11},       // 8 bits, two stops
      {0xC0 | 0x28, 7, 8}, // host SPI
  };
  for (const Case& c : cases) {
    u().ctrl_c = static_cast<uint8_t>(c.ctrl_c);
    u().char_code = static_cast<uint8_t>(c.code);
    u().ctrl_b = 0x08;
    u().baud_cnt = 0;
    u().baud_presc = 0;
    u().ext_clk = 0;
    u().tx_state = 0;
    u().tx_buf_full = 1;
    u().clk_div = (c.ctrl_c >> 6) == 3 ? 0 : 1;
    unsigned ticks = 0, loads = 0, dones = 0;
    do {
      m->usart_seq_nets(u());
      loads += u().tx_load;
      dones += u().tx_done;
      if (u().tx_load) u().tx_buf_full = 0;
      ticks += u().tx_state != 0;
      u().tx_state = u().tx_state_next;
    } while (u().tx_state != 0 && ticks < 40);
    EXPECT_EQ(ticks, c.ticks) << "control C " << std::hex << c.ctrl_c;
    EXPECT_EQ(loads, 1u);
    EXPECT_EQ(dones, 1u);
  }
}

// Next receive bit count from 0 to the end of a frame, by size code, parity and mode.
TEST_F(UsartBlocks, ReceiveBitCountWalksTheFrame) {
  struct Case {
    unsigned ctrl_c, code;
    std::vector<unsigned> walk;
  };
  const Case cases[] = {
      {0x26, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 0}},
      {0x06, 3, {1, 2, 3, 4, 5, 6, 7, 8, 11, 0}},
      {0x00, 0, {1, 2, 3, 4, 5, 11, 0}},
      {0x06, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 0}},
      {0xC6, 3, {1, 2, 3, 4, 5, 6, 7, 0}},
  };
  for (const Case& c : cases) {
    u().ctrl_c = static_cast<uint8_t>(c.ctrl_c);
    u().char_code = static_cast<uint8_t>(c.code);
    std::vector<unsigned> walk;
    u().rx_bitcnt = 0;
    do {
      m->usart_rx_nets(u(), 0);
      u().rx_bitcnt = u().rx_bit_cnt_next;
      walk.push_back(u().rx_bitcnt);
    } while (u().rx_bitcnt != 0 && walk.size() < 20);
    EXPECT_EQ(walk, c.walk) << "control C " << std::hex << c.ctrl_c;
  }
}

// The data register counts as empty while at most one of shift register, buffer and data register
// is occupied.
TEST_F(UsartBlocks, DataRegisterEmptyWhileAtMostOneStageIsOccupied) {
  for (unsigned v = 0; v < 8; ++v) {
    u().tx_state = (v & 1) ? 5 : 0;
    u().tx_buf_full = (v >> 1) & 1;
    u().tx_data_full = (v >> 2) & 1;
    m->usart_seq_nets(u());
    const unsigned occupied = (v & 1) + ((v >> 1) & 1) + ((v >> 2) & 1);
    EXPECT_EQ(u().dre, occupied <= 1 ? 1 : 0) << v;
  }
}

// Receive phases in the asynchronous mode: double speed skips 3..6 and 11..14; at phase 9 a start bit
// that reads high is a false start (back to 0, no strobe).
TEST_F(UsartBlocks, ReceivePhasesDoubleSpeedAndFalseStart) {
  u().ctrl_b = 0x10;
  u().baud_cnt = 0;
  u().status = 0x02;
  u().rx_bitcnt = 3;
  for (auto [phase, next] : {std::pair{2u, 7u}, {10u, 15u}, {7u, 8u}, {15u, 0u}}) {
    u().rx_phase = static_cast<uint8_t>(phase);
    m->usart_seq_nets(u());
    EXPECT_EQ(u().rx_phase_next, next) << phase;
  }
  u().rx_phase = 9;
  u().rx_bitcnt = 0;
  u().rx_majority = 1;
  m->usart_seq_nets(u());
  EXPECT_EQ(u().rx_phase_next, 0);
  EXPECT_EQ(u().rx_sample | u().rx_shift | u().rx_done, 0);
  u().rx_majority = 0;
  m->usart_seq_nets(u());
  EXPECT_EQ(u().rx_phase_next, 10);
  EXPECT_EQ(u().rx_sample & u().rx_shift, 1);
}

// After a reset: 8-bit frames, data register empty, line high, the FIFO flushed (the received word
// shows its stop bit and reads 0 as data).
TEST_F(UsartBlocks, ResetLeavesEightBitFramesAnEmptyDataRegisterAndAHighLine) {
  EXPECT_EQ(u().ctrl_c, 0) << "power-up: 5-bit frames";
  reset();
  EXPECT_EQ(u().ctrl_c, 0x06);
  EXPECT_EQ(u().status, 0);
  EXPECT_EQ(u().dre, 1);
  EXPECT_EQ(u().txd_bit, 1);
  EXPECT_EQ(u().data & 0xFF, 0);
  EXPECT_EQ((u().data >> 10) & 1, 1);
}

// A write of the low baud byte reloads the counter one clock later; a write of the high byte alone
// leaves it counting down (the new bits take effect at the next reload).
TEST_F(UsartBlocks, OnlyTheLowBaudByteReloadsTheCounter) {
  reset();
  write(0xC1, 0x08);  // transmitter on: the counter runs
  write(0xC4, 0x40);
  EXPECT_EQ(u().baud_reload, 1);
  edge();
  EXPECT_EQ(u().baud_cnt, 0x40);
  edge();
  write(0xC5, 0x01);
  EXPECT_EQ(u().baud, 0x140);
  EXPECT_EQ(u().baud_cnt, 0x3E) << "no reload from the high byte";
  edge();
  EXPECT_EQ(u().baud_cnt, 0x3D);
  write(0xC4, 0x20);
  edge();
  EXPECT_EQ(u().baud_cnt, 0x120);
}

// A read of the data register on the edge a pending frame is stored makes room: stored, no overrun.
TEST_F(UsartBlocks, AReadOnTheEdgeOfAPendingStoreMakesRoom) {
  reset();
  write(0xC1, 0x10);
  u().rx_fifo[0] = 0x411;
  u().rx_fifo[1] = 0x422;
  u().fifo_wp = 0;
  u().fifo_rp = 0;
  u().status = 0x80;
  u().fifo_full = 1;
  u().rx_pending = 1;
  u().rx_shreg = 0x033;
  u().rx_stop_hold = 1;
  nets();
  read(0xC6);
  EXPECT_EQ(u().overrun, 0);
  EXPECT_EQ(u().rx_pending, 0);
  EXPECT_EQ(u().rx_fifo[0] & 0xFF, 0x33) << "stored where the read made room";
  EXPECT_EQ(u().fifo_rp, 1);
  EXPECT_EQ(u().fifo_head & 0xFF, 0x22);
}

// The schedule leaves a port's block out while `usart_at_rest` holds, so the test must imply that
// the block would change nothing. A port that is off and whose line stands is at rest; each term
// below, alone, must take it out of rest; and from random near-rest states, whenever the test
// holds, the block leaves the port's bytes as they were.
TEST_F(UsartBlocks, ABlockAtRestWouldChangeNothing) {
  reset();
  for (int i = 0; i < 3; ++i) edge();  // the samplers and delay chains settle on the idle line
  ASSERT_TRUE(usarts::usart_at_rest(*m, u(), 0));
  const Usart rest = u();
  const auto unchanged_by_block = [&] {
    const Usart before = u();
    m->usart_block(u(), 0);
    return std::memcmp(&before, &u(), sizeof before) == 0;
  };
  EXPECT_TRUE(unchanged_by_block());

  struct Term {
    const char* what;
    std::function<void()> set;
  };
  const Term terms[] = {
      {"receiver on", [&] { u().ctrl_b |= 0x10; }},
      {"transmitter on", [&] { u().ctrl_b |= 0x08; }},
      {"synchronous mode", [&] { u().ctrl_c |= 0x40; }},
      {"write of control byte C", [&] { m->watch_io_k1 = 1; m->io_addr = 0xC2; m->io_wr_data = 0x46; }},
      {"read of the data register", [&] { m->watch_io_k2 = 1; m->io_addr = 0xC6; }},
      {"system reset", [&] { m->sys_reset = 1; }},
      {"resynchronisation", [&] { m->usart_resync = 1; }},
      {"delayed resynchronisation", [&] { u().resync_q[3] = 1; }},
      {"acknowledge of the transmit vector", [&] { m->irq_ack = 1; m->irq_ack_vector = usarts::kTxVector[0]; }},
      {"transmitter busy", [&] { u().tx_busy = 1; }},
      {"data register full", [&] { u().tx_data_full = 1; }},
      {"a baud reload due", [&] { u().baud_reload = 1; }},
      {"the line fell", [&] { u().rx_pin_in = static_cast<uint8_t>(u().rx_pin_in ^ 1u); }},
      {"the clock pin moved", [&] { u().clkpin_in = static_cast<uint8_t>(u().clkpin_in ^ 1u); }},
      {"clock pin history", [&] { u().clkpin_hist = static_cast<uint8_t>(u().clkpin_hist ^ 1u); }},
      {"majority", [&] { u().rx_majority = static_cast<uint8_t>(u().rx_majority ^ 1u); }},
      {"receiver busy", [&] { u().rx_busy = 1; }},
      {"receiver busy delayed", [&] { u().rx_busy_q = 1; }},
      {"mode written", [&] { u().mode_write = 1; }},
      {"start-frame output moved", [&] { u().sd_stage2 = static_cast<uint8_t>(u().sd_stage2 ^ 1u); }},
  };
  for (const Term& t : terms) {
    u() = rest;
    m->watch_io_k1 = m->watch_io_k2 = m->sys_reset = m->usart_resync = m->irq_ack = 0;
    t.set();
    EXPECT_FALSE(usarts::usart_at_rest(*m, u(), 0)) << t.what;
  }
  m->watch_io_k1 = m->watch_io_k2 = m->sys_reset = m->usart_resync = m->irq_ack = 0;

  // Random near-rest states: each line, sampler and delay field takes a random value now and then.
  std::mt19937 rng(27);
  const auto maybe = [&](auto& field, unsigned width) {
    if (rng() % 4 == 0) field = static_cast<std::remove_reference_t<decltype(field)>>(rng() & ((1u << width) - 1));
  };
  int at_rest = 0;
  for (int i = 0; i < 4000; ++i) {
    u() = rest;
    maybe(u().clkpin_in, 1);
    maybe(u().clkpin_sync, 1);
    maybe(u().clkpin_hist, 2);
    maybe(u().rx_pin_in, 1);
    maybe(u().rx_pin_sync, 1);
    maybe(u().rx_samples, 2);
    maybe(u().rx_majority, 1);
    maybe(u().sd_stage2, 1);
    maybe(u().wake_prev, 1);
    if (!usarts::usart_at_rest(*m, u(), 0)) continue;
    ++at_rest;
    ASSERT_TRUE(unchanged_by_block()) << "state " << i;
  }
  EXPECT_GT(at_rest, 100);
}

}  // namespace
}  // namespace kelto_b
