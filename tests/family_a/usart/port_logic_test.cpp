// Serial ports driven as the schedule drives them: both of the port's clocks pulsed once per
// main-clock cycle, the bus requests placed in the port's slot, the lines through the pin partner's
// agents on the port's pin word and pin-override word (in-process).
#include <functional>
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "family_a/usart/port_layout.h"
#include "tests/family_a/bus_slot.h"
#include "tests/family_a/pass_test_fixture.h"
#include "tests/support/serial_agents.h"

namespace kelto_a::pass_test {
namespace {

using pin_partner::AsyncReceiver;
using pin_partner::AsyncSender;
using pin_partner::FrameFormat;

// Register offsets within a port's block.
enum Off : unsigned {
  kRxLo = 0x0, kRxHi = 0x1, kTxLo = 0x2, kTxHi = 0x3, kFlags = 0x4, kIrqCtrl = 0x5, kRxTxCtrl = 0x6,
  kFrameFmt = 0x7, kBaudLo = 0x8, kBaudHi = 0x9, kAux = 0xA, kDebug = 0xB, kIrEvent = 0xC,
  kTxPulse = 0xD, kRxPulse = 0xE, kNone = 0xF,
};
constexpr uint8_t kRxEn = 0x80, kTxEn = 0x40;

class SerialPortTest : public PassLogicTest, public ::testing::WithParamInterface<unsigned> {
 public:
  void SetUp() override {
    PassLogicTest::SetUp();
    m->sys_reset_hold = 0;
    m->ocd_cpu_halted = 0;
    m->sleepctrl_out_b = 0;
    m->rst_status = 1u << 7;
    cycle();
    m->rst_status = 0;
    settle();
  }

  unsigned k() const { return GetParam(); }
  Usart& u() { return m->usart[k()]; }
  unsigned mainNet() const { return net_base::clk_usart + 5 * k() + 1; }
  unsigned regNet() const { return net_base::clk_usart + 5 * k(); }
  uint16_t addr(unsigned off) const { return static_cast<uint16_t>(0x0800 + 0x20 * k() + off); }

  // One cycle of the port's clocks; the partner sets the lines before the edge and sees the
  // transmit line after it.
  void cycle() {
    if (rx_line) setRx(rx_line());
    nets()[mainNet()] = 1;
    nets()[regNet()] = 1;
    settle();
    nets()[mainNet()] = 0;
    nets()[regNet()] = 0;
    settle();
    if (tx_watch) tx_watch(txd());
    ++cycles;
  }
  void run(unsigned n) {
    for (unsigned i = 0; i < n; ++i) cycle();
  }
  bool txd() { return (u().pin_ovr >> 10) & 1u; }
  // The receive pin (direct and synchronised bits of the default pins).
  void setRx(bool level) {
    const uint16_t bits = 0x000C;
    u().pin_word = static_cast<uint16_t>(level ? u().pin_word | bits : u().pin_word & ~bits);
  }
  void clearBus() {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    pass();
  }
  void write(unsigned off, uint8_t d, uint8_t code = 0) {
    bus_slot::put(m->bus_periph_word, blk::usart0 + k(), {addr(off), d, code});
    pass();
    cycle();
    clearBus();
  }
  // A read as the data bus presents it; the port's clock edge under it advances the buffer.
  uint8_t read(unsigned off, uint8_t code = 0) {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    const uint32_t slot = uint32_t{code} | 1u << 8 | 1u << 10 | uint32_t{addr(off) & 0xFFFu} << 19;
    chip::set_field(m->bus_periph_word, 31 * (blk::usart0 + k()), 31, slot);
    pass();
    const uint8_t v = u().rdata;
    cycle();
    clearBus();
    return v;
  }
  // Divisor, frame format, enables.
  void setup(uint16_t divisor, uint8_t fmt, uint8_t ctrl) {
    write(kBaudLo, divisor & 0xFF);
    write(kBaudHi, divisor >> 8);
    write(kFrameFmt, fmt);
    write(kRxTxCtrl, ctrl);
    run(32);  // the receiver sees the line idle before a partner's first frame
  }
  bool irq(unsigned which) { return (m->irq_req_vec >> (usart_layout::kIrqBit[k()] + which)) & 1u; }

  std::function<bool()> rx_line;
  std::function<void(bool)> tx_watch;
  uint64_t cycles = 0;
};

TEST_P(SerialPortTest, ResetValuesAndRegisterRules) {
  struct Row {
    unsigned off;
    uint8_t after_reset, written, reads;
  };
  const Row rows[] = {
      {kRxLo, 0, 0xFF, 0},       {kRxHi, 0, 0xFF, 0},       {kTxLo, 0, 0x77, 0x77},    {kTxHi, 0, 0xFF, 0x01},
      {kIrqCtrl, 0, 0xFC, 0xFC}, {kFrameFmt, 0x03, 0x3D, 0x3D}, {kBaudLo, 0, 0xAB, 0xAB}, {kBaudHi, 0, 0xCD, 0xCD},
      {kAux, 0, 0xFF, 0xC0},     {kDebug, 0, 0xFF, 0x81},   {kIrEvent, 0, 0xFF, 0x01}, {kTxPulse, 0, 0x5A, 0x5A},
      {kRxPulse, 0, 0xA5, 0xA5}, {kNone, 0, 0xFF, 0x00},
  };
  EXPECT_EQ(read(kFlags), 0x20);
  EXPECT_EQ(read(kRxTxCtrl), 0);
  for (const Row& r : rows) EXPECT_EQ(read(r.off), r.after_reset) << std::hex << r.off;
  for (const Row& r : rows) {
    write(r.off, r.written);
    EXPECT_EQ(read(r.off), r.reads) << std::hex << r.off;
  }
  // The peripheral reset returns every register.
  m->rst_status = 1u << 7;
  cycle();
  m->rst_status = 0;
  settle();
  for (const Row& r : rows) EXPECT_EQ(read(r.off), r.after_reset) << std::hex << r.off;
  EXPECT_EQ(read(kFlags), 0x20);
}

// Baud ticks counted over the cycles after a divisor is written, with the transmitter enabled.
std::vector<uint64_t> tickCycles(SerialPortTest& t, uint16_t divisor, unsigned n) {
  t.setup(divisor, 0x03, kTxEn);
  std::vector<uint64_t> at;
  for (unsigned i = 0; i < n; ++i) {
    t.cycle();
    if (t.u().baud_tick) at.push_back(t.cycles);
  }
  return at;
}
std::vector<uint64_t> gaps(const std::vector<uint64_t>& at) {
  std::vector<uint64_t> g;
  for (size_t i = 1; i < at.size(); ++i) g.push_back(at[i] - at[i - 1]);
  return g;
}

TEST_P(SerialPortTest, BaudPeriods) {
  {
    // An integer part of 0 counts from 1023 (with no fraction: a fraction's carry reloads to 0).
    const auto g = gaps(tickCycles(*this, 0x0000, 2200));
    ASSERT_GE(g.size(), 1u);
    for (uint64_t x : g) EXPECT_EQ(x, 1024u);
  }
  SetUp();
  {
    const auto g = gaps(tickCycles(*this, 0x0040, 50));
    for (uint64_t x : g) EXPECT_EQ(x, 1u);
  }
  SetUp();
  {
    const auto at = tickCycles(*this, 0x0050, 400);
    ASSERT_GE(at.size(), 200u);
    const uint64_t first = at[10];
    unsigned in_window = 0;
    for (uint64_t c : at) in_window += c >= first && c < first + 80;
    EXPECT_EQ(in_window, 64u) << "64 ticks in 80 cycles";
  }
  SetUp();
  {
    const auto g = gaps(tickCycles(*this, 0x0120, 200));
    ASSERT_GE(g.size(), 30u);
    for (size_t i = 2; i + 1 < g.size(); ++i) EXPECT_EQ(g[i] + g[i + 1], 9u) << "periods 4 and 5 alternate at " << i;
  }
}

TEST_P(SerialPortTest, LowByteWriteKeepsTheFractionHighByteRestartsIt) {
  tickCycles(*this, 0x0110, 20);  // N = 4, fraction 16/64
  while (u().baud_frac_acc != 48) cycle();
  write(kBaudLo, 0x10);
  EXPECT_EQ(u().baud_reload, 1);
  EXPECT_EQ(u().baud_restart, 0);
  run(1);
  EXPECT_NE(u().baud_frac_acc, 16) << "low byte: the accumulator runs on";
  write(kBaudHi, 0x01);
  EXPECT_EQ(u().baud_restart, 1);
  run(1);
  EXPECT_EQ(u().baud_frac_acc, 16) << "high byte: restarted at the fraction";
}

// One frame format, both ways, on a bit time of 16 cycles (8 in double speed).
struct Format {
  FrameFormat frame;
  bool double_speed;
};
uint8_t fmtByte(const FrameFormat& f) {
  const unsigned size = f.data_bits == 9 ? 7 : f.data_bits - 5;
  const unsigned par = f.parity == FrameFormat::kNone ? 0 : f.parity == FrameFormat::kEven ? 2 : 3;
  return static_cast<uint8_t>(par << 4 | (f.stop_bits == 2 ? 1u : 0u) << 3 | size);
}

TEST_P(SerialPortTest, FrameFormatsBothWays) {
  std::vector<Format> formats;
  for (unsigned bits = 5; bits <= 9; ++bits)
    for (FrameFormat::Parity p : {FrameFormat::kNone, FrameFormat::kEven, FrameFormat::kOdd})
      for (unsigned stops : {1u, 2u}) formats.push_back({{bits, p, stops}, false});
  formats.push_back({{8, FrameFormat::kNone, 1}, true});
  formats.push_back({{9, FrameFormat::kOdd, 2}, true});
  for (const Format& f : formats) {
    SetUp();
    const unsigned bit = f.double_speed ? 8 : 16;
    const unsigned mask = (1u << f.frame.data_bits) - 1;
    const unsigned values[] = {0x1A5 & mask, 0x05A & mask, 0x1FF & mask};
    AsyncReceiver rx_agent(bit, f.frame);
    AsyncSender tx_agent(bit, f.frame);
    tx_watch = [&](bool v) { rx_agent.step(v); };
    rx_line = [&] { return tx_agent.step(); };
    setup(0x0040, fmtByte(f.frame), kRxEn | kTxEn | (f.double_speed ? 0x02 : 0));
    const std::string what = std::to_string(f.frame.data_bits) + " bits, parity " + std::to_string(f.frame.parity) +
                             ", stops " + std::to_string(f.frame.stop_bits) + (f.double_speed ? ", double" : "");
    // Transmit: each character decoded by the partner.
    for (unsigned v : values) {
      if (f.frame.data_bits == 9) write(kTxHi, v >> 8);
      write(kTxLo, v & 0xFF);
      run(bit * (f.frame.data_bits + 4));
    }
    ASSERT_EQ(rx_agent.received.size(), 3u) << what;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(rx_agent.received[i].data, values[i]) << what;
      EXPECT_FALSE(rx_agent.received[i].parity_error) << what;
      EXPECT_FALSE(rx_agent.received[i].frame_error) << what;
    }
    // Receive: each character sent by the partner, read high byte first.
    for (unsigned v : values) {
      tx_agent.send(v);
      while (!tx_agent.done()) cycle();
      run(bit);
      const uint8_t hi = read(kRxHi);
      const uint8_t lo = read(kRxLo);
      EXPECT_EQ(hi & 0x80, 0x80) << what;
      EXPECT_EQ(lo | (hi & 1u) << 8, v) << what;
      EXPECT_EQ(hi & 0x46, 0) << what << " no error";
    }
  }
}

TEST_P(SerialPortTest, OddParityByteReadsWholeWithNoParityError) {
  const FrameFormat f{8, FrameFormat::kOdd, 1};
  AsyncSender agent(16, f);
  rx_line = [&] { return agent.step(); };
  setup(0x0040, fmtByte(f), kRxEn);
  agent.send(0xA5);
  while (!agent.done()) cycle();
  EXPECT_EQ(read(kRxHi), 0x80);
  EXPECT_EQ(read(kRxLo), 0xA5);
}

TEST_P(SerialPortTest, ReceiveErrorsFalseStartOverflowFlushAndAddressFilter) {
  const FrameFormat f{8, FrameFormat::kEven, 1};
  AsyncSender agent(16, f);
  rx_line = [&] { return agent.step(); };
  setup(0x0040, fmtByte(f), kRxEn);
  const auto drain = [&] {
    while (!agent.done()) cycle();
    run(16);
  };
  // Frame error: stop bit low (then the line idles long enough to end the frame).
  agent.send(0x3C, true);
  drain();
  EXPECT_EQ(read(kRxHi), 0x84);
  EXPECT_EQ(read(kRxLo), 0x3C);
  // Parity error.
  agent.send(0x3C, false, true);
  drain();
  EXPECT_EQ(read(kRxHi), 0x82);
  EXPECT_EQ(read(kRxLo), 0x3C);
  // A start pulse under half a bit: nothing received.
  agent.lowPulse(6);
  drain();
  EXPECT_EQ(read(kFlags) & 0x80, 0);
  // Four characters without reads: the third is lost, the fourth reports it.
  for (unsigned v : {0x11u, 0x22u, 0x33u, 0x44u}) agent.send(v);
  drain();
  EXPECT_EQ(read(kRxHi), 0x80);
  EXPECT_EQ(read(kRxLo), 0x11);
  EXPECT_EQ(read(kRxHi), 0x80);
  EXPECT_EQ(read(kRxLo), 0x22);
  run(2);
  EXPECT_EQ(read(kRxHi), 0xC0) << "the fourth, after a lost character";
  EXPECT_EQ(read(kRxLo), 0x44);
  EXPECT_EQ(read(kFlags) & 0x80, 0);
  // Switch-off flushes two buffered characters.
  agent.send(0x55);
  agent.send(0x66);
  drain();
  EXPECT_EQ(read(kFlags) & 0x80, 0x80);
  write(kRxTxCtrl, 0);
  write(kRxTxCtrl, kRxEn);
  EXPECT_EQ(read(kRxHi), 0x00);
  EXPECT_EQ(read(kFlags) & 0x80, 0);
}

TEST_P(SerialPortTest, MultiprocessorModeTakesOnlyAddressFrames) {
  const FrameFormat f{9, FrameFormat::kNone, 1};
  AsyncSender agent(16, f);
  rx_line = [&] { return agent.step(); };
  setup(0x0040, fmtByte(f), kRxEn | 0x01);
  agent.send(0x012);  // data frame: dropped
  agent.send(0x134);  // address frame: taken
  while (!agent.done()) cycle();
  run(16);
  EXPECT_EQ(read(kRxHi), 0x81);
  EXPECT_EQ(read(kRxLo), 0x34);
  EXPECT_EQ(read(kFlags) & 0x80, 0);
}

TEST_P(SerialPortTest, CodeSixCompletesOnTheHighByte) {
  AsyncReceiver agent(16, FrameFormat{9, FrameFormat::kNone, 1});
  AsyncSender sender(16, FrameFormat{9, FrameFormat::kNone, 1});
  tx_watch = [&](bool v) { agent.step(v); };
  rx_line = [&] { return sender.step(); };
  setup(0x0040, 0x06, kRxEn | kTxEn);
  write(kTxLo, 0x5A);
  run(200);
  EXPECT_TRUE(agent.received.empty()) << "the low byte alone sends nothing";
  write(kTxHi, 0x01);
  run(200);
  ASSERT_EQ(agent.received.size(), 1u);
  EXPECT_EQ(agent.received[0].data, 0x15Au);
  // Receiving: the low byte first; the high byte's read advances the buffer.
  sender.send(0x1C3);
  sender.send(0x03C);
  while (!sender.done()) cycle();
  run(16);
  EXPECT_EQ(read(kRxLo), 0xC3);
  EXPECT_EQ(read(kRxLo), 0xC3) << "the low byte does not advance";
  EXPECT_EQ(read(kRxHi), 0x81);
  EXPECT_EQ(read(kRxLo), 0x3C);
  EXPECT_EQ(read(kRxHi), 0x80);
}

TEST_P(SerialPortTest, TransmitStagesFlagsAndInterrupts) {
  AsyncReceiver agent(16, FrameFormat{});
  tx_watch = [&](bool v) { agent.step(v); };
  setup(0x0040, 0x03, kTxEn);
  write(kIrqCtrl, 0x60);  // data register empty, transmit complete
  EXPECT_TRUE(irq(1)) << "data register empty";
  EXPECT_FALSE(irq(2));
  // Two characters fill the data register and the buffer; a third before the first one's load
  // into the shift register is dropped.
  write(kTxLo, 0x41);
  write(kTxLo, 0x42);
  EXPECT_EQ(u().tx_empty_flag, 0);
  EXPECT_FALSE(irq(1));
  write(kTxLo, 0x43);
  run(16 * 10 * 3);
  ASSERT_EQ(agent.received.size(), 2u);
  EXPECT_EQ(agent.received[0].data, 0x41u);
  EXPECT_EQ(agent.received[1].data, 0x42u);
  EXPECT_EQ(agent.received[1].start - agent.received[0].start, 160u) << "back to back";
  EXPECT_TRUE(irq(2)) << "transmit complete";
  // A kind-2 write of 1 leaves the flag; a plain one clears it.
  write(kFlags, 0x40, 2);
  EXPECT_EQ(read(kFlags) & 0x40, 0x40);
  write(kFlags, 0x40);
  EXPECT_EQ(read(kFlags) & 0x40, 0);
  EXPECT_FALSE(irq(2));
}

TEST_P(SerialPortTest, ReceiveInterruptWakeBitAndKindTwoRead) {
  AsyncSender agent(16, FrameFormat{});
  rx_line = [&] { return agent.step(); };
  setup(0x0040, 0x03, kRxEn);
  write(kIrqCtrl, 0x80);
  agent.send(0x99);
  while (!agent.done()) cycle();
  const unsigned bit = usart_layout::kIrqBit[k()];
  EXPECT_TRUE(irq(0));
  EXPECT_TRUE((m->irq_wake_vec >> bit) & 1u);
  EXPECT_EQ(read(kRxLo, 2), 0x99);
  EXPECT_TRUE(irq(0)) << "a kind-2 read takes no character";
  EXPECT_EQ(read(kRxLo), 0x99);
  EXPECT_FALSE(irq(0));
  EXPECT_FALSE((m->irq_wake_vec >> bit) & 1u);
}

TEST_P(SerialPortTest, DebugFreezeHoldsThePortUnlessItRunsInDebug) {
  AsyncReceiver agent(16, FrameFormat{});
  pin_partner::EdgeRecorder edges;
  tx_watch = [&](bool v) {
    agent.step(v);
    edges.step(v);
  };
  setup(0x0040, 0x03, kTxEn);
  m->ocd_cpu_halted = 1;
  settle();
  write(kTxLo, 0x5A);
  const uint16_t cnt = u().baud_cnt;
  run(300);
  EXPECT_TRUE(edges.edges.empty()) << "nothing leaves a frozen port";
  EXPECT_EQ(u().tx_state, 0);
  EXPECT_EQ(u().baud_cnt, cnt);
  write(kDebug, 0x01);
  run(200);
  ASSERT_EQ(agent.received.size(), 1u);
  EXPECT_EQ(agent.received[0].data, 0x5Au);
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialPortTest, ::testing::Values(0u, 1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return "Port" + std::to_string(i.param); });

}  // namespace
}  // namespace kelto_a::pass_test
