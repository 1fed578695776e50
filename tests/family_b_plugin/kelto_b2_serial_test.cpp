// Serial ports of KeltoB-03 through the host interface of the built kelto_b2 plug-in: programs set a
// port up and send or receive; the pin partner records the transmit line, plays frames on the
// receive line, or joins two pins by a wire, once per main-clock cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pin_partner.h"
#include "tests/support/program_table.h"

namespace {

using namespace program_table;
using pin_partner::DecodedFrame;
using pin_partner::FrameFormat;
using pin_partner::Pins;

std::string hex(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%02X", v & 0xFFu);
  return b;
}

// Port set-up: baud, status control bits (double speed), control byte C, control byte B.
std::string setup(unsigned base, unsigned baud, unsigned status, unsigned ctrl_c, unsigned ctrl_b) {
  return "        loadk r16, " + hex(baud) + "\n        store [" + hex(base + 4) + "], r16\n" +
         "        loadk r16, " + hex(baud >> 8) + "\n        store [" + hex(base + 5) + "], r16\n" +
         "        loadk r16, " + hex(status) + "\n        store [" + hex(base) + "], r16\n" +
         "        loadk r16, " + hex(ctrl_c) + "\n        store [" + hex(base + 2) + "], r16\n" +
         "        loadk r16, " + hex(ctrl_b) + "\n        store [" + hex(base + 1) + "], r16\n";
}

// Sends each byte once the data register is empty, then waits for transmit complete.
std::string sendAll(unsigned base, const std::vector<unsigned>& bytes) {
  std::string s;
  unsigned n = 0;
  for (unsigned b : bytes) {
    const std::string w = "w" + std::to_string(n++);
    s += w + ":   load r17, [" + hex(base) + "]\n        skipset r17, 5\n        rjump " + w + "\n" +
         "        loadk r16, " + hex(b) + "\n        store [" + hex(base + 6) + "], r16\n";
  }
  s += "wt:     load r17, [" + hex(base) + "]\n        skipset r17, 6\n        rjump wt\n";
  return s;
}

constexpr const char* kDone = "done:   rjump done\n";

Device* started(Device& d, const std::string& source, const char* label = "go") {
  const tisk_asm::Program p = tisk_asm::assemble(source);
  d.flash(p.bytes());
  d.reset();
  EXPECT_TRUE(stepTo(d, p, label, 400)) << source;
  return &d;
}

unsigned ctrlC(const FrameFormat& f, unsigned mode = 0) {
  const unsigned code = f.data_bits == 9 ? 7 : f.data_bits - 5;
  const unsigned parity = f.parity == FrameFormat::kNone ? 0 : f.parity == FrameFormat::kEven ? 2 : 3;
  return mode << 6 | parity << 4 | (f.stop_bits == 2 ? 1u : 0u) << 3 | (code & 3u) << 1;
}
unsigned sizeBit2(const FrameFormat& f) { return f.data_bits == 9 ? 0x04 : 0; }

// ---- transmitter --------------------------------------------------------------------------------

// Bytes written to 0xC6 leave on D1 at 16 (baud + 1) main-clock cycles a bit, 8 (baud + 1) with
// double speed, in every frame format; back-to-back frames leave no idle bit between them.
TEST(KeltoB03Serial, TransmitterSendsEachFormatAtTheConfiguredBitTime) {
  struct Case {
    unsigned baud;
    bool u2x;
    FrameFormat f;
  };
  const Case cases[] = {
      {0, false, {8, FrameFormat::kNone, 1}}, {1, false, {8, FrameFormat::kNone, 1}},
      {12, false, {8, FrameFormat::kNone, 1}}, {0, true, {8, FrameFormat::kNone, 1}},
      {1, true, {7, FrameFormat::kEven, 1}},   {12, true, {8, FrameFormat::kOdd, 2}},
      {1, false, {5, FrameFormat::kNone, 2}},  {0, false, {6, FrameFormat::kOdd, 1}},
      {2, false, {9, FrameFormat::kEven, 2}},
  };
  const std::vector<unsigned> bytes = {0x55, 0xA3, 0x0F};
  for (const Case& c : cases) {
    FrameFormat f = c.f;
    f.cycles_per_bit = (c.u2x ? 8 : 16) * (c.baud + 1);
    const std::string what = "baud " + std::to_string(c.baud) + (c.u2x ? " x2" : "") + ", " +
                             std::to_string(f.data_bits) + " bits, parity " + std::to_string(f.parity) +
                             ", stops " + std::to_string(f.stop_bits);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    // Ninth bit 1 for 9-bit frames (control byte B bit 0).
    const unsigned b8 = f.data_bits == 9 ? 1u : 0u;
    started(d, "go:\n" + setup(0xC0, c.baud, c.u2x ? 2 : 0, ctrlC(f), 0x08 | sizeBit2(f) | b8) + sendAll(0xC0, bytes) +
                   kDone,
            "go");
    Pins pins(d, pin_partner::kFamilyB);
    Pins::Lines lines(pins);
    const unsigned tx = lines.record(pin_partner::kD, 1);
    const size_t bits = 1 + f.data_bits + (f.parity ? 1 : 0) + f.stop_bits;
    d.model()->cycle(static_cast<unsigned>((bytes.size() + 1) * bits * f.cycles_per_bit + 200));
    const std::vector<DecodedFrame> frames = pin_partner::decodeFrames(lines.trace(tx), f);
    ASSERT_EQ(frames.size(), bytes.size()) << what;
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned mask = (1u << f.data_bits) - 1u;
      EXPECT_EQ(frames[i].value, (bytes[i] | b8 << 8) & mask) << what << ", frame " << i;
      EXPECT_TRUE(frames[i].parity_ok) << what << ", frame " << i;
      EXPECT_TRUE(frames[i].stop_ok) << what << ", frame " << i;
      if (i > 0) {
        EXPECT_EQ(frames[i].start - frames[i - 1].start, bits * f.cycles_per_bit) << what << ", frame " << i;
      }
    }
    // Every level run inside the frames lasts a whole number of bit times.
    const size_t end = frames.back().start + bits * f.cycles_per_bit;
    for (size_t run : pin_partner::runLengths(lines.trace(tx), frames[0].start, end))
      EXPECT_EQ(run % f.cycles_per_bit, 0u) << what << ": run of " << run;
    EXPECT_EQ(d.data(0xC0) & 0x60u, 0x60u) << what << ": data register empty and transmit complete";
  }
}

// A write of 0xC6 while the data register is full is lost: three writes in a row send the first
// two (one shifting, one waiting), not the third.
TEST(KeltoB03Serial, AWriteWhileTheDataRegisterIsFullIsLost) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  FrameFormat f{8, FrameFormat::kNone, 1, 16};
  started(d, "go:\n" + setup(0xC0, 0, 0, ctrlC(f), 0x08) +
                 "        loadk r16, 0x11\n        store [0xC6], r16\n        loadk r16, 0x22\n"
                 "        store [0xC6], r16\n        loadk r16, 0x33\n        store [0xC6], r16\n" +
                 kDone);
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  const unsigned tx = lines.record(pin_partner::kD, 1);
  d.model()->cycle(4 * 10 * 16);
  const std::vector<DecodedFrame> frames = pin_partner::decodeFrames(lines.trace(tx), f);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].value, 0x11u);
  EXPECT_EQ(frames[1].value, 0x22u);
}

// Data-register-empty (vector 19) feeds the next byte from its handler; transmit complete (vector
// 20) comes once, after the last frame, and its entry clears the flag.
TEST(KeltoB03Serial, DataRegisterEmptyAndTransmitCompleteInterrupts) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  FrameFormat f{8, FrameFormat::kNone, 1, 16};
  const std::string src =
      "        rjump main\n"
      "        .org 38\n        rjump udre\n"
      "        .org 40\n        inc r21\n        ireturn\n"
      "        .org 0x80\n"
      "udre:   inc r20\n        cmpk r20, 4\n        brset Z, last\n"
      "        store [0xC6], r20\n        ireturn\n"
      "last:   loadk r16, 0x48\n        store [0xC1], r16\n        ireturn\n"  // data-register-empty off, complete on
      "main:   loadk r20, 0\n        loadk r21, 0\n" +
      setup(0xC0, 0, 0, ctrlC(f), 0x28) + "go:     sset I\n" + kDone;
  started(d, src);
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  const unsigned tx = lines.record(pin_partner::kD, 1);
  d.model()->cycle(5 * 10 * 16);
  const std::vector<DecodedFrame> frames = pin_partner::decodeFrames(lines.trace(tx), f);
  ASSERT_EQ(frames.size(), 3u);
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(frames[i].value, i + 1);
  EXPECT_EQ(d.reg(20), 4u);
  EXPECT_EQ(d.reg(21), 1u) << "transmit complete once";
  EXPECT_EQ(d.data(0xC0) & 0x40u, 0u) << "the entry cleared the transmit-complete flag";
}

// ---- receiver -----------------------------------------------------------------------------------

// A program that enables the receiver and its interrupt (vector 18); the handler stores the status
// byte and the data byte of each frame from 0x200 on.
std::string receiver(unsigned baud, bool u2x, const FrameFormat& f) {
  return "        rjump main\n"
         "        .org 36\n        rjump rxc\n"
         "        .org 0x80\n"
         "rxc:    load r17, [0xC0]\n        load r18, [0xC1]\n        load r16, [0xC6]\n"
         "        store [X+], r17\n        store [X+], r18\n        store [X+], r16\n        ireturn\n"
         "main:   loadk r26, 0x00\n        loadk r27, 0x02\n" +
         setup(0xC0, baud, u2x ? 2 : 0, ctrlC(f), 0x90 | sizeBit2(f)) + "go:     sset I\n" + kDone;
}

// The partner sends frames on D0 at the configured bit time; the handler stores each byte with its
// status: frame error (bit 4) for a stop bit of 0, parity error (bit 2) for a wrong parity bit.
TEST(KeltoB03Serial, ReceiverStoresEachFrameWithItsErrors) {
  struct Case {
    unsigned baud;
    bool u2x;
    FrameFormat f;
  };
  const Case cases[] = {{0, false, {8, FrameFormat::kNone, 1}}, {12, false, {8, FrameFormat::kEven, 1}},
                        {1, true, {7, FrameFormat::kOdd, 2}}, {3, false, {5, FrameFormat::kNone, 1}}};
  struct Sent {
    unsigned value;
    pin_partner::FrameFault fault;
  };
  const Sent sent[] = {{0x5A, {}}, {0x81, {true, false}}, {0x3C, {false, true}}, {0x07, {}}};
  for (const Case& c : cases) {
    FrameFormat f = c.f;
    f.cycles_per_bit = (c.u2x ? 8 : 16) * (c.baud + 1);
    const std::string what = "baud " + std::to_string(c.baud) + ", " + std::to_string(f.data_bits) + " bits";
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    started(d, receiver(c.baud, c.u2x, f));
    Pins pins(d, pin_partner::kFamilyB);
    Pins::Lines lines(pins);
    std::vector<uint8_t> levels(3 * f.cycles_per_bit, 1);
    for (const Sent& s : sent) {
      const std::vector<uint8_t> fr = pin_partner::frameLevels(s.value, f, s.fault);
      levels.insert(levels.end(), fr.begin(), fr.end());
      levels.insert(levels.end(), 2 * f.cycles_per_bit, 1);  // room for the handler
    }
    lines.play(pin_partner::kD, 0, levels);
    d.model()->cycle(static_cast<unsigned>(levels.size() + 100));
    const unsigned mask = (1u << f.data_bits) - 1u;
    for (unsigned i = 0; i < 4; ++i) {
      const uint8_t status = d.data(0x200 + 3 * i), value = d.data(0x202 + 3 * i);
      EXPECT_EQ(value, sent[i].value & mask) << what << ", frame " << i;
      EXPECT_EQ((status >> 4) & 1u, sent[i].fault.stop_low ? 1u : 0u) << what << ", frame " << i << ": frame error";
      const bool parity_error = sent[i].fault.parity_wrong && f.parity != FrameFormat::kNone;
      EXPECT_EQ((status >> 2) & 1u, parity_error ? 1u : 0u) << what << ", frame " << i << ": parity error";
      EXPECT_EQ(status >> 7, 1u) << what << ", frame " << i << ": receive complete";
    }
    EXPECT_EQ(d.data(0x20C), 0u) << what << ": no fifth entry";
  }
}

// Without reads: two frames wait in the FIFO, the third in the shift register; the fourth frame's
// start loses the third and marks the next stored entry overrun (status bit 3).
TEST(KeltoB03Serial, TheFourthUnreadFrameOverrunsTheReceiver) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  FrameFormat f{8, FrameFormat::kNone, 1, 16};
  // The program waits for the host's word in r25, then reads status and data three times.
  const tisk_asm::Program p = tisk_asm::assemble(
      "        loadk r25, 0\n" + setup(0xC0, 0, 0, ctrlC(f), 0x10) +
      "go:     cmpk r25, 1\n        brclr Z, go\n"
      "        load r16, [0xC0]\n        load r17, [0xC6]\n        load r18, [0xC0]\n        load r19, [0xC6]\n"
      "        load r20, [0xC0]\n        load r21, [0xC6]\n        load r22, [0xC0]\n" +
      std::string(kDone));
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(stepTo(d, p, "go", 400));
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  std::vector<uint8_t> levels(40, 1);
  for (unsigned v : {0x11u, 0x22u, 0x33u, 0x44u}) {
    const std::vector<uint8_t> fr = pin_partner::frameLevels(v, f);
    levels.insert(levels.end(), fr.begin(), fr.end());
    levels.insert(levels.end(), 16, 1);
  }
  lines.play(pin_partner::kD, 0, levels);
  d.model()->cycle(static_cast<unsigned>(levels.size() + 50));
  d.setReg(25, 1);
  ASSERT_TRUE(stepTo(d, p, "done", 60));
  EXPECT_EQ(d.reg(17), 0x11u);
  EXPECT_EQ(d.reg(16) & 0x88, 0x80u) << "first entry: no overrun";
  EXPECT_EQ(d.reg(19), 0x22u);
  EXPECT_EQ(d.reg(18) & 0x88, 0x80u);
  EXPECT_EQ(d.reg(21), 0x44u) << "the third frame is lost";
  EXPECT_EQ(d.reg(20) & 0x88, 0x88u) << "the entry after the loss carries the overrun";
  EXPECT_EQ(d.reg(22) & 0x80, 0x00u) << "empty after three reads";
}

// Loopback: D1 wired to D0; a byte sent is received intact.
TEST(KeltoB03Serial, LoopbackFromTheTransmitLineToTheReceiveLine) {
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  FrameFormat f{8, FrameFormat::kEven, 2, 32};
  started(d, "go:\n" + setup(0xC0, 1, 0, ctrlC(f), 0x18) + sendAll(0xC0, {0xC5}) +
                 "wr:     load r17, [0xC0]\n        skipset r17, 7\n        rjump wr\n"
                 "        load r18, [0xC0]\n        load r19, [0xC6]\n" +
                 kDone);
  Pins pins(d, pin_partner::kFamilyB);
  Pins::Lines lines(pins);
  lines.wire(pin_partner::kD, 1, pin_partner::kD, 0);
  d.model()->cycle(14 * 32 + 200);
  EXPECT_EQ(d.reg(19), 0xC5u);
  EXPECT_EQ(d.reg(18) & 0x9C, 0x80u) << "complete, no frame, overrun or parity error";
}

// Synchronous mode, port 0 the host (D4 an output carries its clock) and port 1 the client (B5 an
// input takes it), SPI 0 off: D1 wired to B4, B3 to D0, D4 to B5. Each port sends a byte to the
// other in the same frames; both arrive intact, in both clock polarities.
TEST(KeltoB03Serial, SynchronousHostAndClientExchangeBytes) {
  for (unsigned polarity : {0u, 1u}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    const unsigned c = 0x46 | polarity;  // synchronous, 8 data bits
    started(d, "go:\n" + setup(0xC8, 0, 0, c, 0x18) + setup(0xC0, 3, 0, c, 0x18) +
                   "        loadk r16, 0x10\n        iowrite 0x0A, r16\n"  // D4 an output
                   "        loadk r16, 0x3C\n        store [0xCE], r16\n"
                   "        loadk r16, 0xA5\n        store [0xC6], r16\n"
                   "w0:     load r17, [0xC0]\n        skipset r17, 7\n        rjump w0\n"
                   "w1:     load r17, [0xC8]\n        skipset r17, 7\n        rjump w1\n"
                   "        load r18, [0xC6]\n        load r19, [0xCE]\n        load r20, [0xC0]\n"
                   "        load r21, [0xC8]\n" +
                   kDone);
    Pins pins(d, pin_partner::kFamilyB);
    Pins::Lines lines(pins);
    lines.wire(pin_partner::kD, 1, pin_partner::kB, 4);
    lines.wire(pin_partner::kB, 3, pin_partner::kD, 0);
    lines.wire(pin_partner::kD, 4, pin_partner::kB, 5);
    d.model()->cycle(12 * 8 + 300);
    const std::string what = "polarity " + std::to_string(polarity);
    EXPECT_EQ(d.reg(19), 0xA5u) << what << ": the client received the host's byte";
    EXPECT_EQ(d.reg(18), 0x3Cu) << what << ": the host received the client's byte";
    EXPECT_EQ(d.reg(20) & 0x1Cu, 0u) << what << ": no frame, overrun or parity error";
    EXPECT_EQ(d.reg(21) & 0x1Cu, 0u) << what;
  }
}

// SPI-host mode (control byte C bits 7..6 = 3) with D1 wired to D0: the port clocks a byte out on
// D4 and takes in what it sends, in the four clock modes and both bit orders; the clock pin shows
// a period of 2 (baud + 1) cycles while the byte moves.
TEST(KeltoB03Serial, SpiHostModeLoopbackInEveryModeAndOrder) {
  for (unsigned mode = 0; mode < 4; ++mode) {
    for (unsigned lsb_first : {0u, 1u}) {
      const unsigned c = 0xC0 | lsb_first << 2 | (mode & 1u) << 1 | (mode >> 1);  // phase bit 1, polarity bit 0
      const std::string what = "mode " + std::to_string(mode) + (lsb_first ? ", LSB first" : ", MSB first");
      Device d(KELTO_B2_PLUGIN, "KeltoB-03");
      started(d, "        loadk r16, 0x10\n        iowrite 0x0A, r16\n" + setup(0xC0, 3, 0, c, 0x18) +
                     // the clock pin takes the new polarity at the port's next baud tick
                     "        nop\n        nop\n        nop\n        nop\n        nop\n        nop\n" +
                     "go:     loadk r16, 0x6D\n        store [0xC6], r16\n"
                     "wr:     load r17, [0xC0]\n        skipset r17, 7\n        rjump wr\n"
                     "        load r18, [0xC6]\n" +
                     kDone);
      Pins pins(d, pin_partner::kFamilyB);
      Pins::Lines lines(pins);
      lines.wire(pin_partner::kD, 1, pin_partner::kD, 0);
      const unsigned sck = lines.record(pin_partner::kD, 4);
      d.model()->cycle(8 * 8 + 200);
      EXPECT_EQ(d.reg(18), 0x6Du) << what;
      // Eight clock pulses, each half 4 cycles long (baud 3).
      const std::vector<uint8_t>& t = lines.trace(sck);
      std::vector<size_t> edges;
      for (size_t i = 1; i < t.size(); ++i)
        if (t[i] != t[i - 1]) edges.push_back(i);
      ASSERT_EQ(edges.size(), 16u) << what;
      for (size_t i = 1; i < edges.size(); ++i) EXPECT_EQ(edges[i] - edges[i - 1], 4u) << what << ", edge " << i;
      EXPECT_EQ(t.front(), mode >> 1) << what << ": the clock rests at its polarity";
    }
  }
}

// A port's power-reduction bit (data 0x64: bit 1 port 0, bit 4 port 1) stops its clock: set in the
// middle of a frame it holds the transmit line where it is for as long as it stays set, and the
// frame goes on from there once it is cleared; the other port is not held.
TEST(KeltoB03Serial, APowerReductionBitFreezesItsPortOnly) {
  struct Case {
    unsigned base, bit, pin_port, pin;
  };
  for (const Case c : {Case{0xC0, 1, pin_partner::kD, 1}, Case{0xC8, 4, pin_partner::kB, 3}}) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    FrameFormat f{8, FrameFormat::kNone, 1, 16};
    const unsigned other = c.base == 0xC0 ? 0xC8 : 0xC0;
    // r25 from the host: 1 both ports send 0x0F, 2 sets the bit, 3 clears it.
    started(d, "        loadk r25, 0\n" + setup(c.base, 0, 0, ctrlC(f), 0x08) + setup(other, 0, 0, ctrlC(f), 0x08) +
                   "go:     cmpk r25, 1\n        brclr Z, go\n"
                   "        loadk r16, 0x0F\n        store [" + hex(c.base + 6) + "], r16\n        store [" +
                   hex(other + 6) + "], r16\n"
                   "set:    cmpk r25, 2\n        brclr Z, set\n        loadk r16, " + hex(1u << c.bit) +
                   "\n        store [0x64], r16\n"
                   "hold:   cmpk r25, 3\n        brclr Z, hold\n        loadk r16, 0\n        store [0x64], r16\n" +
                   kDone);
    Pins pins(d, pin_partner::kFamilyB);
    // One cycle at a time: the line of each port and whether the bit is set after the cycle.
    std::vector<uint8_t> line, line_other, held;
    const unsigned other_port = c.base == 0xC0 ? pin_partner::kB : pin_partner::kD, other_pin = c.base == 0xC0 ? 3 : 1;
    const auto run = [&](unsigned cycles) {
      for (unsigned i = 0; i < cycles; ++i) {
        d.model()->cycle(1);
        line.push_back(pins.level(c.pin_port, c.pin) ? 1 : 0);
        line_other.push_back(pins.level(other_port, other_pin) ? 1 : 0);
        held.push_back((d.data(0x64) >> c.bit) & 1u);
      }
    };
    run(20);
    d.setReg(25, 1);
    run(40);  // into the frame: start bit and the first data bits
    d.setReg(25, 2);
    run(300);
    d.setReg(25, 3);
    run(400);
    std::vector<uint8_t> without;
    size_t held_cycles = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if (!held[i]) {
        without.push_back(line[i]);
        continue;
      }
      ++held_cycles;
      ASSERT_EQ(line[i], line[i - 1]) << "port at " << hex(c.base) << ": the line moved at cycle " << i;
    }
    EXPECT_GT(held_cycles, 250u);
    // The whole frame shows once the cycles of the hold are taken out.
    const std::vector<DecodedFrame> frames = pin_partner::decodeFrames(without, f);
    ASSERT_EQ(frames.size(), 1u) << hex(c.base);
    EXPECT_EQ(frames[0].value, 0x0Fu) << hex(c.base);
    EXPECT_TRUE(frames[0].stop_ok) << hex(c.base);
    const std::vector<DecodedFrame> others = pin_partner::decodeFrames(line_other, f);
    ASSERT_EQ(others.size(), 1u) << "the other port";
    EXPECT_EQ(others[0].value, 0x0Fu);
  }
}

}  // namespace

namespace {

// ---- the I/O clock in sleep ---------------------------------------------------------------------

// Timer 0 counts the I/O clock (divider 1): an idle sleep keeps it running, sleep mode 1 stops it,
// also with a receiver armed for start detection while its line is idle; a frame on the line
// restarts it and the port receives the frame.
TEST(KeltoB03Serial, SleepModeOneStopsTheIoClockAndIdleKeepsIt) {
  struct Case {
    const char* what;
    unsigned sleep_control;
    bool receiver, frame;
    bool counts;
  };
  const Case cases[] = {{"idle", 0x01, false, false, true},
                        {"mode 1", 0x03, false, false, false},
                        {"mode 1, receiver armed, line idle", 0x03, true, false, false},
                        {"mode 1, receiver armed, a frame arrives", 0x03, true, true, true}};
  FrameFormat f{8, FrameFormat::kNone, 1, 16};
  for (const Case& c : cases) {
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    std::string src = "        loadk r16, 1\n        iowrite 0x25, r16\n";
    if (c.receiver) src += setup(0xC0, 0, 0, ctrlC(f), 0x10) + "        loadk r16, 0x20\n        store [0xC3], r16\n";
    src += "        loadk r16, " + hex(c.sleep_control) + "\n        iowrite 0x33, r16\ngo:     sleep\n" + kDone;
    started(d, src);
    Pins pins(d, pin_partner::kFamilyB);
    Pins::Lines lines(pins);
    d.model()->cycle(50);
    const uint8_t before = d.data(0x46);
    if (c.frame) {
      std::vector<uint8_t> levels(4, 1);
      const std::vector<uint8_t> fr = pin_partner::frameLevels(0x6B, f);
      levels.insert(levels.end(), fr.begin(), fr.end());
      lines.play(pin_partner::kD, 0, levels);
    }
    d.model()->cycle(200);
    const unsigned advanced = static_cast<uint8_t>(d.data(0x46) - before);
    if (c.counts)
      EXPECT_GT(advanced, 100u) << c.what;
    else
      EXPECT_EQ(advanced, 0u) << c.what;
    if (c.frame) {
      EXPECT_EQ(d.data(0xC0) & 0x80u, 0x80u) << c.what << ": the frame is stored";
      EXPECT_EQ(d.data(0xC6), 0x6Bu) << c.what;
    }
  }
}

}  // namespace
