// The SPI interfaces of family B through the host interface of the built plug-ins: programs set an
// interface up as host or client and exchange bytes with the pin partner's clocked shift register
// (or with the chip's other interface through wires), on KeltoB-03 and on a device of each of the
// other two builds.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/kelto_b_devices.h"
#include "tests/support/pin_partner.h"

namespace {

using kelto_b_devices::FamilyBDevice;
using pin_partner::ClockedShift;
using pin_partner::Pins;
using program_table::Device;

std::string hex(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%02X", v & 0xFFu);
  return b;
}
std::string put(unsigned address, unsigned v) {
  return "        loadk r16, " + hex(v) + "\n        store [" + hex(address) + "], r16\n";
}

constexpr const char* kDone = "done:   rjump done\n";
// Control byte bits.
constexpr unsigned kIe = 0x80, kEnable = 0x40, kLsbFirst = 0x20, kHost = 0x10;

// The SPI vectors of a build: interface 0's, and interface 1's (0 where the build has none).
unsigned spi0Vector(const FamilyBDevice& d) { return d.build == 1 ? 19 : 17; }
unsigned spi1Vector(const FamilyBDevice& d) { return d.build == 1 ? 41 : d.build == 2 ? 39 : 0; }

void start(Device& d, const std::string& source, const char* label = "go") {
  const tisk_asm::Program p = tisk_asm::assemble(source);
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(program_table::stepTo(d, p, label, 400)) << source;
}

// The shift register's format for a clock mode (polarity bit 1, phase bit 0) and bit order.
ClockedShift::Format formatOf(unsigned mode, bool lsb_first) {
  ClockedShift::Format f;
  f.idle_high = (mode >> 1) != 0;
  f.sample_on_rise = (mode >> 1) == (mode & 1u);
  f.msb_first = !lsb_first;
  return f;
}

// A client on interface 0's host pins: it takes the clock on B5 and data on B3 and answers on B4.
struct ClientOnB5 {
  ClientOnB5(Pins& pins, ClockedShift::Format f)
      : shift(f), step(pins, [this, &pins] {
          shift.step(pins.level(pin_partner::kB, 5), pins.level(pin_partner::kB, 3));
          pins.drive(pin_partner::kB, 4, shift.data());
        }) {}
  ClockedShift shift;
  Pins::Stepper step;
};

// Every edge of a recorded clock line, by the cycle at which it came.
std::vector<size_t> edgesOf(const std::vector<uint8_t>& t) {
  std::vector<size_t> e;
  for (size_t i = 1; i < t.size(); ++i)
    if (t[i] != t[i - 1]) e.push_back(i);
  return e;
}

class SpiPrograms : public ::testing::TestWithParam<FamilyBDevice> {};

// The host program: B2, B3, B5 outputs, control and double-speed bits, one byte written, the flag
// polled, the received byte read into r18 and the status byte after the read into r19.
std::string hostExchange(unsigned ctrl, unsigned x2, unsigned byte) {
  return "        loadk r16, 0x2C\n        iowrite 0x04, r16\n" + put(0x4D, x2) + put(0x4C, ctrl) +
         "go:\n" + put(0x4E, byte) +
         "w:      load r17, [0x4D]\n        skipset r17, 7\n        rjump w\n"
         "        load r18, [0x4E]\n        load r19, [0x4D]\n" +
         kDone;
}

// Interface 0 as host exchanges a byte with the partner in the four clock modes and both orders:
// the partner receives the program's byte, the program reads the partner's, and the flag is clear
// after the status read and the data read.
TEST_P(SpiPrograms, HostExchangeInEveryModeAndOrder) {
  for (unsigned mode = 0; mode < 4; ++mode) {
    for (bool lsb : {false, true}) {
      const std::string what = "mode " + std::to_string(mode) + (lsb ? ", LSB first" : ", MSB first");
      Device d(GetParam().chip.plugin, GetParam().chip.device);
      start(d, hostExchange(kEnable | kHost | (lsb ? kLsbFirst : 0) | mode << 2 | 1, 0, 0xA7));
      Pins pins(d, pin_partner::kFamilyB);
      ClientOnB5 client(pins, formatOf(mode, lsb));
      client.shift.queue(0x3C);
      Pins::Lines lines(pins);
      const unsigned sck = lines.record(pin_partner::kB, 5);
      d.model()->cycle(8 * 16 + 200);
      ASSERT_EQ(client.shift.received.size(), 1u) << what;
      EXPECT_EQ(client.shift.received[0], 0xA7u) << what;
      EXPECT_EQ(d.reg(18), 0x3Cu) << what;
      EXPECT_EQ(d.reg(19) & 0xC0u, 0u) << what << ": flag cleared by the status and data reads";
      const std::vector<uint8_t>& t = lines.trace(sck);
      EXPECT_EQ(edgesOf(t).size(), 16u) << what;
      EXPECT_EQ(t.front(), mode >> 1) << what << ": the clock rests at its polarity";
      EXPECT_EQ(t.back(), mode >> 1) << what;
    }
  }
}

// The clock on B5 for every rate and the double-speed bit: each half period is half the divisor.
TEST_P(SpiPrograms, ClockPeriodForEveryDivisor) {
  struct Case {
    unsigned rate, x2, divisor;
  };
  const Case cases[] = {{0, 0, 4}, {1, 0, 16}, {2, 0, 64}, {3, 0, 128},
                        {0, 1, 2}, {1, 1, 8},  {2, 1, 32}, {3, 1, 64}};
  for (const Case& c : cases) {
    const std::string what = "rate " + std::to_string(c.rate) + (c.x2 ? " x2" : "");
    Device d(GetParam().chip.plugin, GetParam().chip.device);
    start(d, hostExchange(kEnable | kHost | c.rate, c.x2, 0x96));
    Pins pins(d, pin_partner::kFamilyB);
    ClientOnB5 client(pins, formatOf(0, false));
    client.shift.queue(0x69);
    Pins::Lines lines(pins);
    const unsigned sck = lines.record(pin_partner::kB, 5);
    d.model()->cycle(8 * c.divisor + 200);
    const std::vector<size_t> e = edgesOf(lines.trace(sck));
    ASSERT_EQ(e.size(), 16u) << what;
    for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i] - e[i - 1], c.divisor / 2) << what << ", edge " << i;
    if (c.divisor >= 4) {  // the partner samples once per cycle: at divisor 2 it may miss its set-up
      EXPECT_EQ(d.reg(18), 0x69u) << what;
      ASSERT_EQ(client.shift.received.size(), 1u) << what;
      EXPECT_EQ(client.shift.received[0], 0x96u) << what;
    }
  }
}

// With the interrupt enabled, each completed byte enters the interface's vector once; the entry
// clears the flag. The handler sends the next byte until four have gone.
TEST_P(SpiPrograms, CompleteInterruptEntersItsVectorOncePerByte) {
  const FamilyBDevice& dev = GetParam();
  const unsigned v = dev.vectors.word(spi0Vector(dev));
  Device d(dev.chip.plugin, dev.chip.device);
  start(d, "        rjump main\n        .org " + std::to_string(v) + "\n        rjump isr\n" +
               "        .org 0x100\n"
               "isr:    inc r20\n        load r17, [0x4E]\n        store [X+], r17\n"
               "        cmpk r20, 4\n        brset Z, out\n        store [0x4E], r20\n"
               "out:    ireturn\n"
               "main:   loadk r20, 0\n        loadk r26, 0x00\n        loadk r27, 0x02\n"
               "        loadk r16, 0x2C\n        iowrite 0x04, r16\n" +
               put(0x4C, kIe | kEnable | kHost) + "go:     sset I\n" + put(0x4E, 0x11) + kDone);
  Pins pins(d, pin_partner::kFamilyB);
  ClientOnB5 client(pins, formatOf(0, false));
  for (unsigned b : {0xC1u, 0xC2u, 0xC3u, 0xC4u}) client.shift.queue(b);
  d.model()->cycle(4 * 8 * 4 + 400);
  EXPECT_EQ(d.reg(20), 4u);
  EXPECT_EQ(client.shift.received, (std::vector<unsigned>{0x11, 1, 2, 3}));
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(d.data(0x200 + i), 0xC1u + i) << "byte " << i;
  EXPECT_EQ(d.data(0x4D) & 0x80u, 0u) << "the entries cleared the flag";
}

// Interface 0's power-reduction bit (0x64 bit 2), set by the program in the middle of a byte,
// freezes the unit: the clock on B5 stops where it is, and once the bit is cleared the byte goes on
// and completes with both bytes intact.
TEST_P(SpiPrograms, ThePowerReductionBitFreezesATransfer) {
  Device d(GetParam().chip.plugin, GetParam().chip.device);
  start(d, "        loadk r16, 0x2C\n        iowrite 0x04, r16\n" + put(0x4D, 0) + put(0x4C, kEnable | kHost | 1) +
               "go:\n" + put(0x4E, 0xA7) +
               "        loadk r17, 0\nd1:     inc r17\n        cmpk r17, 12\n        brclr Z, d1\n" + put(0x64, 0x04) +
               "        loadk r17, 0\nd2:     inc r17\n        cmpk r17, 100\n        brclr Z, d2\n" + put(0x64, 0x00) +
               "w:      load r17, [0x4D]\n        skipset r17, 7\n        rjump w\n"
               "        load r18, [0x4E]\n" + kDone);
  Pins pins(d, pin_partner::kFamilyB);
  ClientOnB5 client(pins, formatOf(0, false));
  client.shift.queue(0x3C);
  Pins::Lines lines(pins);
  const unsigned sck = lines.record(pin_partner::kB, 5);
  d.model()->cycle(8 * 16 + 600);
  ASSERT_EQ(client.shift.received.size(), 1u);
  EXPECT_EQ(client.shift.received[0], 0xA7u);
  EXPECT_EQ(d.reg(18), 0x3Cu);
  const std::vector<size_t> e = edgesOf(lines.trace(sck));
  ASSERT_EQ(e.size(), 16u);
  size_t longest = 0;
  for (size_t i = 1; i < e.size(); ++i) longest = std::max(longest, e[i] - e[i - 1]);
  EXPECT_GT(longest, 200u) << "the clock stood while the bit was set";
  EXPECT_GT(e.front(), 0u);
}

// Interface 1's power-reduction bit (kelto_b2: 0x65 bit 2; kelto_b1: 0x63 bit 1) does the same to
// interface 1 as host (clock on C1, data out on E3, in on C0, E2 an output). The program polls 0xAD
// and reads 0xAC back: the core reads interface 1's registers there, not timer 4's.
TEST_P(SpiPrograms, InterfaceOnesPowerReductionBitFreezesATransfer) {
  const FamilyBDevice& dev = GetParam();
  if (spi1Vector(dev) == 0) GTEST_SKIP() << "this build has one SPI interface";
  const unsigned reg = dev.build == 1 ? 0x63 : 0x65, mask = dev.build == 1 ? 0x02 : 0x04;
  Device d(dev.chip.plugin, dev.chip.device);
  start(d, "        loadk r16, 0x02\n        iowrite 0x07, r16\n        loadk r16, 0x0C\n        iowrite 0x0D, r16\n" +
               put(0xAD, 0) + put(0xAC, kEnable | kHost | 1) + "go:\n" + put(0xAE, 0xA7) +
               "        loadk r17, 0\nd1:     inc r17\n        cmpk r17, 12\n        brclr Z, d1\n" + put(reg, mask) +
               "        loadk r17, 0\nd2:     inc r17\n        cmpk r17, 100\n        brclr Z, d2\n" + put(reg, 0) +
               "w:      load r17, [0xAD]\n        skipset r17, 7\n        rjump w\n"
               "        load r18, [0xAE]\n        load r19, [0xAC]\n" + kDone);
  Pins pins(d, pin_partner::kFamilyB);
  ClockedShift client(formatOf(0, false));
  client.queue(0x3C);
  Pins::Stepper step(pins, [&] {
    client.step(pins.level(pin_partner::kC, 1), pins.level(pin_partner::kE, 3));
    pins.drive(pin_partner::kC, 0, client.data());
  });
  Pins::Lines lines(pins);
  const unsigned sck = lines.record(pin_partner::kC, 1);
  d.model()->cycle(8 * 16 + 600);
  ASSERT_EQ(client.received.size(), 1u);
  EXPECT_EQ(client.received[0], 0xA7u);
  EXPECT_EQ(d.reg(18), 0x3Cu);
  EXPECT_EQ(d.reg(19), kEnable | kHost | 1);
  const std::vector<size_t> e = edgesOf(lines.trace(sck));
  ASSERT_EQ(e.size(), 16u);
  size_t longest = 0;
  for (size_t i = 1; i < e.size(); ++i) longest = std::max(longest, e[i] - e[i - 1]);
  EXPECT_GT(longest, 200u) << "the clock stood while the bit was set";
}

// A write of the data register while a byte moves sets the collision flag and is lost: the byte
// under way finishes unchanged. Reading the status and then the data register clears both flags.
TEST_P(SpiPrograms, AWriteWhileBusySetsTheCollisionFlagAndIsLost) {
  Device d(GetParam().chip.plugin, GetParam().chip.device);
  start(d, "        loadk r16, 0x2C\n        iowrite 0x04, r16\n" + put(0x4C, kEnable | kHost | 1) + "go:\n" +
               put(0x4E, 0x5A) + put(0x4E, 0xFF) +
               "w:      load r17, [0x4D]\n        skipset r17, 7\n        rjump w\n"
               "        load r18, [0x4D]\n        load r19, [0x4E]\n        load r20, [0x4D]\n" +
               kDone);
  Pins pins(d, pin_partner::kFamilyB);
  ClientOnB5 client(pins, formatOf(0, false));
  client.shift.queue(0x81);
  d.model()->cycle(8 * 16 + 200);
  EXPECT_EQ(d.reg(18) & 0xC0u, 0xC0u) << "complete and collision";
  EXPECT_EQ(d.reg(19), 0x81u);
  EXPECT_EQ(d.reg(20) & 0xC0u, 0u) << "both cleared by the status read and the data access";
  EXPECT_EQ(client.shift.received, (std::vector<unsigned>{0x5A})) << "the second write sent nothing";
}

// A host whose select pin B2 is an input driven low becomes a client and sets its flag (with the
// pin high it stays host).
TEST_P(SpiPrograms, AHostSelectedByItsSelectPinBecomesAClient) {
  for (bool low : {false, true}) {
    Device d(GetParam().chip.plugin, GetParam().chip.device);
    start(d, "        loadk r16, 0x28\n        iowrite 0x04, r16\n" + std::string("go:\n") +
                 put(0x4C, kEnable | kHost) + "        nop\n        nop\n        nop\n        nop\n" + kDone);
    Pins pins(d, pin_partner::kFamilyB);
    pins.drive(pin_partner::kB, 2, true);
    d.model()->cycle(40);
    ASSERT_EQ(d.data(0x4C) & kHost, kHost);
    if (low) pins.drive(pin_partner::kB, 2, false);
    d.model()->cycle(40);
    EXPECT_EQ(d.data(0x4C) & kHost, low ? 0u : kHost) << (low ? "low" : "high");
    EXPECT_EQ(d.data(0x4D) & 0x80u, low ? 0x80u : 0u) << (low ? "low" : "high");
  }
}

// Interface 0 as a client of the partner: with B2 low the partner's clock on B5 moves a byte each
// way (B3 in, B4 out); with B2 high the interface ignores the clock.
TEST_P(SpiPrograms, ClientExchangeWithThePartnerAsHost) {
  for (unsigned mode : {0u, 3u}) {
    for (bool selected : {true, false}) {
      const std::string what = "mode " + std::to_string(mode) + (selected ? "" : ", not selected");
      Device d(GetParam().chip.plugin, GetParam().chip.device);
      start(d, "        loadk r16, 0x10\n        iowrite 0x04, r16\ngo:\n" + put(0x4C, kEnable | mode << 2) +
                   put(0x4E, 0xB4) +
                   "w:      load r17, [0x4D]\n        skipset r17, 7\n        rjump w\n"
                   "        load r18, [0x4E]\n" +
                   kDone);
      // Deselected, with the clock at its idle level, before the program enables the interface.
      Pins pins(d, pin_partner::kFamilyB);
      pins.drive(pin_partner::kB, 2, true);
      pins.drive(pin_partner::kB, 5, (mode >> 1) != 0);
      ClockedShift host(formatOf(mode, false));
      host.queue(0x2D);
      d.model()->cycle(20);
      pins.drive(pin_partner::kB, 2, !selected);
      d.model()->cycle(20);
      host.host(4, 1);
      Pins::Stepper step(pins, [&] {
        pins.drive(pin_partner::kB, 5, host.hostStep(pins.level(pin_partner::kB, 4)));
        pins.drive(pin_partner::kB, 3, host.data());
      });
      d.model()->cycle(8 * 8 + 200);
      if (selected) {
        EXPECT_EQ(d.reg(18), 0x2Du) << what;
        ASSERT_EQ(host.received.size(), 1u) << what;
        EXPECT_EQ(host.received[0], 0xB4u) << what;
      } else {
        EXPECT_EQ(d.data(0x4D) & 0x80u, 0u) << what;
        EXPECT_EQ(d.reg(18), 0u) << what << ": still waiting";
      }
    }
  }
}

// Interface 0 as host and interface 1 as its client, joined by wires (B5 to C1, B3 to E3, C0 to B4,
// B2 to E2): each receives the other's byte, and interface 1 enters its vector once.
TEST_P(SpiPrograms, InterfaceZeroHostsInterfaceOne) {
  const FamilyBDevice& dev = GetParam();
  if (spi1Vector(dev) == 0) GTEST_SKIP() << "this build has one SPI interface";
  const unsigned v = dev.vectors.word(spi1Vector(dev));
  Device d(dev.chip.plugin, dev.chip.device);
  start(d, "        rjump main\n        .org " + std::to_string(v) + "\n        rjump isr\n" +
               "        .org 0x100\n"
               "isr:    inc r20\n        load r21, [0xAE]\n        ireturn\n"
               "main:   loadk r20, 0\n"
               "        loadk r16, 0x2C\n        iowrite 0x04, r16\n"   // B2, B3, B5 outputs, B2 low
               "        loadk r16, 0x01\n        iowrite 0x07, r16\n" +  // C0: interface 1's data out
               put(0xAC, kIe | kEnable) + put(0xAE, 0xE7) + put(0x4C, kEnable | kHost | 1) +
               "        sset I\ngo:\n" + put(0x4E, 0x1B) +
               "w:      load r17, [0x4D]\n        skipset r17, 7\n        rjump w\n"
               "        load r18, [0x4E]\n        nop\n        nop\n        nop\n        nop\n" +
               kDone);
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  lines.wire(pin_partner::kB, 5, pin_partner::kC, 1);
  lines.wire(pin_partner::kB, 3, pin_partner::kE, 3);
  lines.wire(pin_partner::kC, 0, pin_partner::kB, 4);
  lines.wire(pin_partner::kB, 2, pin_partner::kE, 2);
  d.model()->cycle(8 * 16 + 300);
  EXPECT_EQ(d.reg(18), 0xE7u) << "the host received the client's byte";
  EXPECT_EQ(d.reg(21), 0x1Bu) << "the client received the host's byte";
  EXPECT_EQ(d.reg(20), 1u) << "interface 1's vector once";
}

// The other way round: interface 1 as host and interface 0 as its client (C1 to B5, E3 to B3, B4 to
// C0; B2, interface 0's select, an output held low; E2, interface 1's, an output held high): each
// receives the other's byte, and interface 0 enters its vector once.
TEST_P(SpiPrograms, InterfaceOneHostsInterfaceZero) {
  const FamilyBDevice& dev = GetParam();
  if (spi1Vector(dev) == 0) GTEST_SKIP() << "this build has one SPI interface";
  const unsigned v = dev.vectors.word(spi0Vector(dev));
  Device d(dev.chip.plugin, dev.chip.device);
  start(d, "        rjump main\n        .org " + std::to_string(v) + "\n        rjump isr\n" +
               "        .org 0x100\n"
               "isr:    inc r20\n        load r21, [0x4E]\n        ireturn\n"
               "main:   loadk r20, 0\n"
               "        loadk r16, 0x14\n        iowrite 0x04, r16\n"   // B4 and B2 outputs, B2 low
               "        loadk r16, 0x02\n        iowrite 0x07, r16\n" +  // C1: interface 1's clock
               put(0x2D, 0x0C) + put(0x2E, 0x04) +  // E3: interface 1's data out; E2, its select, high
               put(0x4C, kIe | kEnable) + put(0x4E, 0xE7) + put(0xAC, kEnable | kHost | 1) +
               "        sset I\ngo:\n" + put(0xAE, 0x1B) +
               "w:      load r17, [0xAD]\n        skipset r17, 7\n        rjump w\n"
               "        load r18, [0xAE]\n        nop\n        nop\n        nop\n        nop\n" +
               kDone);
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  lines.wire(pin_partner::kC, 1, pin_partner::kB, 5);
  lines.wire(pin_partner::kE, 3, pin_partner::kB, 3);
  lines.wire(pin_partner::kB, 4, pin_partner::kC, 0);
  d.model()->cycle(8 * 16 + 300);
  EXPECT_EQ(d.reg(18), 0xE7u) << "the host received the client's byte";
  EXPECT_EQ(d.reg(21), 0x1Bu) << "the client received the host's byte";
  EXPECT_EQ(d.reg(20), 1u) << "interface 0's vector once";
}

std::vector<FamilyBDevice> spiDevices() {
  return kelto_b_devices::devicesWhere([](const FamilyBDevice& d) {
    const std::string n = d.chip.device;
    return n == "KeltoB-03" || n == "KeltoB-01" || n == "KeltoB-04" || n == "KeltoB-06";
  });
}
std::string deviceName(const ::testing::TestParamInfo<FamilyBDevice>& info) {
  return kelto_b_devices::testName(info.param);
}
INSTANTIATE_TEST_SUITE_P(FamilyB, SpiPrograms, ::testing::ValuesIn(spiDevices()), deviceName);

}  // namespace
