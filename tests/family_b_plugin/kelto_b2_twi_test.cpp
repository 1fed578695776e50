// The two-wire interfaces, in-process with a bus attached: after every main-clock cycle each line is
// the wired AND of the interfaces' drives (a disabled interface releases) and the partner's, and the
// partner (a bit-level host or client) sees the lines. Programs drive the interfaces through their
// registers and write each status code they read to 0x200 on. The program runs on KeltoB-03
// (kelto_b2, two interfaces) and on KeltoB-04 (kelto_b3, one): a client is interface 1 where the
// build has it, else interface 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/support/serial_agents.h"

namespace {

using kelto_b::Vsim_top;
using pin_partner::EdgeRecorder;
using pin_partner::TwoWireClient;
using pin_partner::TwoWireHost;

#ifndef TWI_TEST_DEVICE
#define TWI_TEST_DEVICE "KeltoB-03"
#endif

constexpr bool kTwoInterfaces = kelto_b::kConfig.twi_ports > 1;
// The clients' interface: its registers and its vector's word (two-word vectors: interface 1's
// vector 40, interface 0's 24).
constexpr unsigned kClientBase = kTwoInterfaces ? 0xD8 : 0xB8;
constexpr unsigned kClientVectorWord = kTwoInterfaces ? 80 : 48;

// A partner that never touches the bus.
struct NoPartner {
  bool scl() const { return true; }
  bool sda() const { return true; }
  void step(bool, bool) {}
};

struct Chip {
  explicit Chip(const std::string& source) {
    const tisk_asm::Program p = tisk_asm::assemble(source);
    testing::internal::CaptureStdout();
    device = std::make_unique<Model_device>(TWI_TEST_DEVICE);
    core = device->getCore(0);
    const std::vector<uint8_t> bytes = p.bytes();
    core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
    device->reset(RESET_POWER_ON);
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    chip = static_cast<Vsim_top*>(device->m_model);
    for (auto& t : chip->i2c) t.scl_pin = t.sda_pin = 1;
  }
  bool drives(unsigned k) const { return (chip->i2c[k].ctrl >> 2) & 1u; }
  // One main-clock cycle, then the bus settles and the partner sees it.
  template <typename Partner>
  void cycle(Partner& p) {
    device->cycle(1);
    bool scl = p.scl(), sda = p.sda();
    for (unsigned k = 0; k < 2; ++k) {
      if (!drives(k)) continue;
      scl = scl && chip->i2c[k].scl_drive;
      sda = sda && chip->i2c[k].sda_drive;
    }
    for (auto& t : chip->i2c) t.scl_pin = scl, t.sda_pin = sda;
    p.step(scl, sda);
    scl_edges.step(scl);
    ++cycles;
  }
  template <typename Partner>
  void run(Partner& p, unsigned n) {
    for (unsigned i = 0; i < n; ++i) cycle(p);
  }
  uint8_t data(unsigned a) {
    uint8_t v = 0;
    core->readMemory(a, 1, &v, SEG_DATA);
    return v;
  }
  std::vector<unsigned> log(unsigned n) {
    std::vector<unsigned> v;
    for (unsigned i = 0; i < n; ++i) v.push_back(data(0x200 + i));
    return v;
  }
  std::unique_ptr<Model_device> device;
  Core* core = nullptr;
  Vsim_top* chip = nullptr;
  EdgeRecorder scl_edges;
  uint64_t cycles = 0;
};

// Program pieces for interface 0 (registers from 0xB8) or 1 (0xD8); X points at the log.
struct Twi {
  unsigned base;
  unsigned n = 0;
  std::string reg(unsigned off) const { return "[0x" + hex(base + off) + "]"; }
  static std::string hex(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
  }
  std::string put(unsigned off, unsigned v) const {
    return "        loadk r16, 0x" + hex(v) + "\n        store " + reg(off) + ", r16\n";
  }
  // Wait for the flag, log the status.
  std::string wait() {
    const std::string l = "w" + std::to_string(base) + "_" + std::to_string(n++);
    return l + ": load r17, " + reg(4) + "\n        skipset r17, 7\n        rjump " + l + "\n" +
           "        load r18, " + reg(1) + "\n        andk r18, 0xF8\n        store [X+], r18\n";
  }
  std::string log_data() const { return "        load r19, " + reg(3) + "\n        store [X+], r19\n"; }
  std::string go(unsigned ctrl) const { return put(4, ctrl); }
  // Wait until the stop request has gone out.
  std::string wait_stop() {
    const std::string l = "s" + std::to_string(base) + "_" + std::to_string(n++);
    return l + ": load r17, " + reg(4) + "\n        skipclr r17, 4\n        rjump " + l + "\n" +
           "        load r18, " + reg(1) + "\n        andk r18, 0xF8\n        store [X+], r18\n";
  }
};

const std::string kHead = "        rjump main\n        .org 0x60\nmain:   loadk r26, 0x00\n        loadk r27, 0x02\n";
const std::string kDone = "done:   rjump done\n";

// The client's interrupt: logs the status and the data register from Y, then clears the flag with
// the acknowledge enabled.
std::string client_isr() {
  const Twi d{kClientBase};
  return "        .org " + std::to_string(kClientVectorWord) + "\n        rjump isr\n" +
         "isr:    load r22, " + d.reg(1) + "\n        andk r22, 0xF8\n        store [Y+], r22\n" +
         "        load r22, " + d.reg(3) + "\n        store [Y+], r22\n" +
         "        loadk r22, 0xC5\n        store " + d.reg(4) + ", r22\n        ireturn\n";
}

// Host: START, address with write, the bytes, STOP; the status after each step.
std::string host_write(unsigned bit_rate, unsigned prescaler, unsigned addr, const std::vector<unsigned>& bytes) {
  Twi t{0xB8};
  std::string s = kHead + t.put(0, bit_rate) + t.put(1, prescaler) + t.go(0xA4) + t.wait() + t.put(3, addr << 1) +
                  t.go(0x84) + t.wait();
  for (unsigned b : bytes) s += t.put(3, b) + t.go(0x84) + t.wait();
  return s + t.go(0x94) + t.wait_stop() + kDone;
}

TEST(TwoWirePrograms, HostWritesAddressAndBytesToAClient) {
  Chip c(host_write(10, 0, 0x50, {0x3C, 0xC3}));
  TwoWireClient client(0x50);
  c.run(client, 3000);
  EXPECT_EQ(c.log(5), (std::vector<unsigned>{0x08, 0x18, 0x28, 0x28, 0xF8}));
  EXPECT_EQ(client.addresses, (std::vector<unsigned>{0xA0}));
  EXPECT_EQ(client.received, (std::vector<unsigned>{0x3C, 0xC3}));
  EXPECT_EQ(client.starts, 1u);
  EXPECT_EQ(client.stops, 1u);
}

TEST(TwoWirePrograms, NotAcknowledgedAddressAndData) {
  {
    Chip c(host_write(4, 0, 0x51, {0x11}));
    TwoWireClient client(0x50);
    c.run(client, 2500);
    // No one answers the address: 0x20; a data byte then is not acknowledged either (0x30).
    EXPECT_EQ(c.log(4), (std::vector<unsigned>{0x08, 0x20, 0x30, 0xF8}));
    EXPECT_TRUE(client.received.empty());
  }
  {
    Chip c(host_write(4, 0, 0x50, {0x11, 0x22}));
    TwoWireClient client(0x50);
    client.nack_after = 1;
    c.run(client, 3000);
    EXPECT_EQ(c.log(5), (std::vector<unsigned>{0x08, 0x18, 0x28, 0x30, 0xF8}));
  }
}

// The clock's period follows the bit rate and the prescaler: 16 main clocks and two for each unit of
// bit rate times the prescaler's factor (1, 4, 16, 64).
TEST(TwoWirePrograms, ClockPeriodFollowsBitRateAndPrescaler) {
  struct Row {
    unsigned bit_rate, prescaler;
  };
  const Row rows[] = {{10, 0}, {30, 0}, {5, 1}, {2, 2}, {1, 3}};
  std::vector<uint64_t> periods;
  for (const Row& r : rows) {
    Chip c(host_write(r.bit_rate, r.prescaler, 0x50, {0x55}));
    TwoWireClient client(0x50);
    c.run(client, 12000);
    ASSERT_EQ(c.log(4), (std::vector<unsigned>{0x08, 0x18, 0x28, 0xF8})) << r.bit_rate << "/" << r.prescaler;
    // Falling edges of the address byte's clock: steady period.
    std::vector<uint64_t> falls;
    for (auto& e : c.scl_edges.edges)
      if (!e.second) falls.push_back(e.first);
    ASSERT_GE(falls.size(), 10u);
    const uint64_t period = falls[3] - falls[2];
    for (unsigned i = 2; i < 8; ++i) EXPECT_EQ(falls[i + 1] - falls[i], period) << r.bit_rate << "/" << r.prescaler;
    periods.push_back(period);
  }
  // 16 + 2 x bit rate x 4^prescaler main clocks.
  for (unsigned i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(periods[i], 16u + 2u * rows[i].bit_rate * (1u << (2 * rows[i].prescaler))) << i;
  std::printf("clock period at bit rate 10, prescaler 0: %llu main clocks\n", static_cast<unsigned long long>(periods[0]));
}

// Host read: address with read bit (0x40), a byte acknowledged (0x50), the last not (0x58); then a
// repeated START (0x10) and a write.
TEST(TwoWirePrograms, HostReadsWithAcknowledgeAndNotThenRepeatedStart) {
  Twi t{0xB8};
  const std::string s = kHead + t.put(0, 8) + t.go(0xA4) + t.wait() + t.put(3, 0x50 << 1 | 1) + t.go(0x84) + t.wait() +
                        t.go(0xC4) + t.wait() + t.log_data() + t.go(0x84) + t.wait() + t.log_data() +
                        t.go(0xA4) + t.wait() + t.put(3, 0x50 << 1) + t.go(0x84) + t.wait() + t.go(0x94) +
                        t.wait_stop() + kDone;
  Chip c(s);
  TwoWireClient client(0x50);
  client.queue(0x9A);
  client.queue(0x67);
  c.run(client, 5000);
  EXPECT_EQ(c.log(8), (std::vector<unsigned>{0x08, 0x40, 0x50, 0x9A, 0x58, 0x67, 0x10, 0x18}));
  EXPECT_EQ(c.data(0x208), 0xF8u);
  EXPECT_EQ(client.acks_in, 1u);
  EXPECT_EQ(client.nacks_in, 1u);
  EXPECT_EQ(client.starts, 2u);
  EXPECT_EQ(client.stops, 1u);
}

// The client interface as a client of the partner host: the program answers each event, logs the
// status and the data register, loads 0xD0, 0xD1... for each byte it sends, and releases with the
// acknowledge enabled.
std::string client_program(unsigned addr_reg, unsigned mask_reg, unsigned ctrl) {
  Twi t{kClientBase};
  return kHead + t.put(2, addr_reg) + t.put(5, mask_reg) + "        loadk r21, 0xD0\n" + t.go(ctrl) +
         "loop:\n" + t.wait() + t.log_data() +
         "        cmpk r18, 0xA8\n        brset Z, tx\n        cmpk r18, 0xB8\n        brset Z, tx\n"
         "        rjump rel\ntx:     store " + t.reg(3) + ", r21\n        inc r21\n"
         "rel:\n" + t.go(ctrl | 0x80) + "        rjump loop\n";
}

TEST(TwoWirePrograms, ClientAnswersAPartnerHost) {
  Chip c(client_program(0x30 << 1, 0, 0x45));
  NoPartner none;
  c.run(none, 200);  // the program sets up
  TwoWireHost host(20);
  host.start();
  host.write(0x30 << 1);
  host.write(0x5A);
  host.repeatedStart();
  host.write(0x30 << 1 | 1);
  host.read(true);
  host.read(false);
  host.stop();
  while (!host.done() && c.cycles < 20000) c.cycle(host);
  c.run(host, 400);
  EXPECT_EQ(host.acks, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(host.bytes, (std::vector<unsigned>{0xD0, 0xD1}));
  // Own address with write (0x60), a byte (0x80), repeated START (0xA0), own address with read
  // (0xA8), a byte sent and acknowledged (0xB8), the last not (0xC0). At the repeated START the data
  // register has shifted in the bit of the START's clock.
  const std::vector<unsigned> want = {0x60, 0x60, 0x80, 0x5A, 0xA0, 0xB4, 0xA8, 0x61, 0xB8, 0xD0, 0xC0, 0xD1};
  EXPECT_EQ(c.log(12), want);
  EXPECT_GT(host.stretched, 0u) << "the client holds the clock while the flag is set";
}

// Which address bytes the client takes: its own, one that differs only in masked bits, the general
// call with its enable; another address is not acknowledged and sets no flag.
TEST(TwoWirePrograms, ClientAddressMatchByMaskAndGeneralCall) {
  struct Row {
    const char* what;
    unsigned addr_reg, mask_reg, byte;
    bool ack;
    unsigned status;
  };
  const Row rows[] = {
      {"own address", 0x30 << 1, 0, 0x30 << 1, true, 0x60},
      {"another address", 0x30 << 1, 0, 0x31 << 1, false, 0},
      {"a masked address bit", 0x30 << 1, 0x02, 0x31 << 1, true, 0x60},
      {"general call enabled", 0x30 << 1 | 1, 0, 0x00, true, 0x70},
      {"general call not enabled", 0x30 << 1, 0, 0x00, false, 0},
  };
  for (const Row& r : rows) {
    Chip c(client_program(r.addr_reg, r.mask_reg, 0x45));
    NoPartner none;
    c.run(none, 200);
    TwoWireHost host(20);
    host.start();
    host.write(r.byte);
    host.write(0x77);
    host.stop();
    while (!host.done() && c.cycles < 20000) c.cycle(host);
    c.run(host, 400);
    ASSERT_GE(host.acks.size(), 1u) << r.what;
    EXPECT_EQ(host.acks[0], r.ack) << r.what;
    EXPECT_EQ(c.data(0x200), r.status) << r.what;
    if (r.ack) {
      EXPECT_EQ(c.log(4)[2], r.status == 0x70 ? 0x90u : 0x80u) << r.what << ": the data byte";
    }
  }
}

// A START in the middle of a byte the client receives is a bus error: status 0x00.
TEST(TwoWirePrograms, StartInTheMiddleOfAByteIsABusError) {
  Chip c(client_program(0x30 << 1, 0, 0x45));
  NoPartner none;
  c.run(none, 200);
  TwoWireHost host(20);
  host.start();
  host.write(0x30 << 1);
  host.bits(0xA5, 3);
  host.repeatedStart();
  while (!host.done() && c.cycles < 20000) c.cycle(host);
  c.run(host, 400);
  EXPECT_EQ(c.data(0x200), 0x60u);
  EXPECT_EQ(c.data(0x202), 0x00u) << "bus error";
}

// Interface 0 as host and interface 1 as client on one bus: the client answers by its interrupt
// (vector 40) and logs from 0x300.
TEST(TwoWirePrograms, InterfaceZeroHostsInterfaceOne) {
  if (!kTwoInterfaces) GTEST_SKIP() << "this build has one two-wire interface";
  Twi h{0xB8}, d{0xD8};
  const std::string isr = client_isr();
  std::string s = "        rjump main\n" + isr + "main:   loadk r26, 0x00\n        loadk r27, 0x02\n" +
                  "        loadk r28, 0x00\n        loadk r29, 0x03\n" + d.put(2, 0x30 << 1) + d.go(0x45) +
                  "        sset I\n" + h.put(0, 12) + h.go(0xA5 & ~1u) + h.wait() + h.put(3, 0x30 << 1) + h.go(0x84) +
                  h.wait() + h.put(3, 0x81) + h.go(0x84) + h.wait() + h.put(3, 0x18) + h.go(0x84) + h.wait() +
                  h.go(0x94) + h.wait_stop() + kDone;
  Chip c(s);
  NoPartner none;
  c.run(none, 6000);
  EXPECT_EQ(c.log(5), (std::vector<unsigned>{0x08, 0x18, 0x28, 0x28, 0xF8}));
  std::vector<unsigned> client;
  for (unsigned i = 0; i < 8; ++i) client.push_back(c.data(0x300 + i));
  EXPECT_EQ(client, (std::vector<unsigned>{0x60, 0x60, 0x80, 0x81, 0x80, 0x18, 0xA0, 0x30}));
}

// A client in power-down: the receiver takes its address from the pins alone, sets the flag, holds
// the clock low and wakes the chip; the data register holds the address and the transfer goes on
// (the program stays awake: a sleep would return the controller to power-down).
TEST(TwoWirePrograms, PowerDownClientWokenByItsAddress) {
  Twi d{kClientBase};
  const std::string isr = client_isr();
  const std::string s = "        rjump main\n" + isr + "main:   loadk r28, 0x00\n        loadk r29, 0x02\n" +
                        d.put(2, 0x30 << 1) + d.go(0x45) + "        loadk r16, 0x05\n        iowrite 0x33, r16\n" +
                        "        sset I\n        sleep\n        inc r20\n" + kDone;
  Chip c(s);
  NoPartner none;
  c.run(none, 400);
  ASSERT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << "power-down";
  TwoWireHost host(40);
  host.start();
  host.write(0x30 << 1);
  host.write(0x6E);
  host.stop();
  while (!host.done() && c.cycles < 40000) c.cycle(host);
  c.run(host, 2000);
  EXPECT_EQ(host.acks, (std::vector<bool>{true, true}));
  EXPECT_GT(host.stretched, 0u) << "the clock is held low until the flag is cleared";
  EXPECT_EQ(c.log(6), (std::vector<unsigned>{0x60, 0x60, 0x80, 0x6E, 0xA0, 0xDC}));
}


// Each interface's power-reduction bit (interface 0: 0x64 bit 7; interface 1: 0x65 bit 5), set by
// the program in the middle of a data byte, freezes the unit: the clock stands where it is, and once
// the bit is cleared the byte goes on and the transfer ends as without it.
TEST(TwoWirePrograms, ThePowerReductionBitFreezesATransfer) {
  struct Row {
    unsigned base, reg, mask;
  };
  for (const Row& r : {Row{0xB8, 0x64, 0x80}, Row{0xD8, 0x65, 0x20}}) {
    if (r.base == 0xD8 && !kTwoInterfaces) continue;
    Twi t{r.base};
    const std::string freeze =
        "        loadk r17, 0\np1:     inc r17\n        cmpk r17, 12\n        brclr Z, p1\n"
        "        loadk r16, 0x" + Twi::hex(r.mask) + "\n        store [0x" + Twi::hex(r.reg) + "], r16\n"
        "        loadk r17, 0\np2:     inc r17\n        cmpk r17, 120\n        brclr Z, p2\n"
        "        loadk r16, 0x00\n        store [0x" + Twi::hex(r.reg) + "], r16\n";
    const std::string s = kHead + t.put(0, 10) + t.go(0xA4) + t.wait() + t.put(3, 0x50 << 1) + t.go(0x84) +
                          t.wait() + t.put(3, 0x3C) + t.go(0x84) + freeze + t.wait() + t.go(0x94) + t.wait_stop() +
                          kDone;
    Chip c(s);
    TwoWireClient client(0x50);
    c.run(client, 4000);
    const std::string what = "interface at 0x" + Twi::hex(r.base);
    EXPECT_EQ(c.log(4), (std::vector<unsigned>{0x08, 0x18, 0x28, 0xF8})) << what;
    EXPECT_EQ(client.received, (std::vector<unsigned>{0x3C})) << what;
    uint64_t longest = 0;
    for (size_t i = 1; i < c.scl_edges.edges.size(); ++i)
      longest = std::max<uint64_t>(longest, c.scl_edges.edges[i].first - c.scl_edges.edges[i - 1].first);
    EXPECT_GT(longest, 300u) << what << ": the clock stood while the bit was set";
  }
}

// The power-down address receiver, by the address byte a partner host sends to the client interface
// asleep in power-down: which bytes it acknowledges and wakes the chip for (the flag's status in the
// log from 0x200), and which it lets pass with the chip asleep.
TEST(TwoWirePrograms, PowerDownReceiverByAddress) {
  struct Row {
    const char* what;
    unsigned addr_reg, mask_reg, byte;
    bool ack;
    unsigned status;  // 0: not woken
  };
  const Row rows[] = {
      {"own address, write", 0x30 << 1, 0, 0x30 << 1, true, 0x60},
      {"own address, read", 0x30 << 1, 0, 0x30 << 1 | 1, true, 0xA8},
      {"another address", 0x30 << 1, 0, 0x31 << 1, false, 0},
      {"an address differing in a masked bit", 0x30 << 1, 0x02, 0x31 << 1, true, 0x60},
      {"general call, enabled", 0x30 << 1 | 1, 0, 0x00, true, 0x70},
      {"general call, not enabled", 0x30 << 1, 0, 0x00, false, 0},
  };
  Twi d{kClientBase};
  const std::string isr = client_isr();
  for (const Row& r : rows) {
    const std::string s = "        rjump main\n" + isr + "main:   loadk r28, 0x00\n        loadk r29, 0x02\n" +
                          d.put(2, r.addr_reg) + d.put(5, r.mask_reg) + d.go(0x45) +
                          "        loadk r16, 0x05\n        iowrite 0x33, r16\n        sset I\n        sleep\n" + kDone;
    Chip c(s);
    NoPartner none;
    c.run(none, 400);
    ASSERT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << r.what << ": power-down";
    TwoWireHost host(40);
    host.start();
    host.write(r.byte);
    if (r.ack && (r.byte & 1u)) host.read(false);
    host.stop();
    while (!host.done() && c.cycles < 40000) c.cycle(host);
    c.run(host, 1000);
    ASSERT_EQ(host.acks.size(), 1u) << r.what;
    EXPECT_EQ(host.acks[0], r.ack) << r.what;
    EXPECT_EQ(c.data(0x200), r.status) << r.what;
    if (r.status != 0) {
      EXPECT_EQ(c.data(0x201), r.byte) << r.what << ": the address in the data register";
    } else {
      EXPECT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << r.what << ": still asleep";
    }
  }
}


// An address cut short by a STOP (START, a few bits, STOP) must not cost the receiver the next
// START: the full address that follows is acknowledged and wakes the chip, however many bits the
// cut address had.
TEST(TwoWirePrograms, PowerDownReceiverTakesTheAddressAfterOneCutByAStop) {
  Twi d{kClientBase};
  const std::string isr = client_isr();
  const unsigned own = 0x30 << 1;
  for (unsigned cut : {1u, 3u, 6u}) {
    const std::string s = "        rjump main\n" + isr + "main:   loadk r28, 0x00\n        loadk r29, 0x02\n" +
                          d.put(2, own) + d.put(5, 0) + d.go(0x45) +
                          "        loadk r16, 0x05\n        iowrite 0x33, r16\n        sset I\n        sleep\n" + kDone;
    Chip c(s);
    NoPartner none;
    c.run(none, 400);
    ASSERT_EQ(static_cast<unsigned>(c.chip->nvm_state_copy), 18u) << cut << " bits: power-down";
    TwoWireHost host(40);
    host.start();
    host.bits(0xA5, cut);  // another device's address, cut short
    host.stop();
    host.start();
    host.write(own);
    host.stop();
    while (!host.done() && c.cycles < 60000) c.cycle(host);
    c.run(host, 1000);
    ASSERT_EQ(host.acks.size(), 1u) << cut << " bits";
    EXPECT_TRUE(host.acks[0]) << cut << " bits: the address after the cut one is acknowledged";
    EXPECT_EQ(c.data(0x200), 0x60u) << cut << " bits";
    EXPECT_EQ(c.data(0x201), own) << cut << " bits";
  }
}


}  // namespace
