// The serial ports as software and the pin partner see them, on KeltoA-03 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: characters received on a port's
// receive pin by polling and by interrupt, the transmitter's character timing by its flags and its
// interrupts, characters on the transmit pin in several frame formats, echo, loopback, the
// alternate pins, the direction pin of driver enable and the synchronous host mode against the
// partner's clocked shift.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/pin_partner.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

using kelto_a_parts::kParts;
using kelto_a_parts::Part;
using kelto_a_parts::with;

// Serial port k: its register block, its receive pin (port index of the partner, pin) and its
// receive vector (data register empty and transmit complete follow).
constexpr unsigned long kBlock(unsigned k) { return 0x0800 + 0x20ul * k; }
constexpr unsigned kRxPort[4] = {0, 2, 5, 1};  // A, C, F, B
constexpr unsigned kRxPin = 1, kTxPin = 0;
constexpr unsigned kVector[4] = {17, 26, 31, 37};
// Divisor 0x0100: four cycles per tick, 64 per bit.
constexpr unsigned kBit = 64;

std::string forPort(std::string src, unsigned k) {
  const unsigned long b = kBlock(k);
  src = with(src, "rxlo", b + 0x0);
  src = with(src, "rxhi", b + 0x1);
  src = with(src, "txlo", b + 0x2);
  src = with(src, "txhi", b + 0x3);
  src = with(src, "fmtreg", b + 0x7);
  src = with(src, "flags", b + 0x4);
  src = with(src, "irq", b + 0x5);
  src = with(src, "ctrl", b + 0x6);
  src = with(src, "baudlo", b + 0x8);
  src = with(src, "baudhi", b + 0x9);
  src = with(src, "aux", b + 0xA);
  src = with(src, "vrx", 2 * kVector[k]);
  src = with(src, "vdre", 2 * (kVector[k] + 1));
  src = with(src, "vtxc", 2 * (kVector[k] + 2));
  return src;
}

class SerialPrograms : public kelto_a_parts::PartProgramOnPins {
 protected:
  // Cycles from reset to the break.
  uint64_t runToBreak(uint64_t steps = 200000) {
    const uint64_t start = device->cycles();
    const plugin_host::RunResult r = device->runToBreak(steps);
    EXPECT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
    return device->cycles() - start;
  }

};

// Three characters at 64 cycles per bit, received by polling the receive-complete flag on each
// port's receive pin.
TEST_P(SerialPrograms, PollingReceiveOnEveryPort) {
  for (unsigned k = 0; k < 4; ++k) {
    SCOPED_TRACE("port " + std::to_string(k));
    load(forPort(R"(
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x80
        store [{ctrl}], r16
        rcall get
        copy  r0, r18
        rcall get
        copy  r1, r18
        rcall get
        copy  r2, r18
        break
get:    load  r17, [{flags}]
        skipset r17, 7
        rjump get
        load  r18, [{rxlo}]
        return)",
                 k));
    pin_partner::Pins::SerialLink link(*pins, kRxPort[k], kTxPin, kRxPin, kBit, pin_partner::FrameFormat{});
    device->model()->cycle(200);
    for (unsigned v : {0x48u, 0x69u, 0xA5u}) link.sender.send(v);
    runToBreak();
    EXPECT_EQ(reg(0), 0x48u);
    EXPECT_EQ(reg(1), 0x69u);
    EXPECT_EQ(reg(2), 0xA5u);
  }
}

// A receive handler on the port's receive vector stores each character and counts it while the
// main loop runs.
TEST_P(SerialPrograms, InterruptDrivenReceive) {
  for (unsigned k = 0; k < 4; ++k) {
    SCOPED_TRACE("port " + std::to_string(k));
    load(forPort(R"(
        rjump main
        .org {vrx}
        rjump isr
        .org 0x100
main:   loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x80
        store [{irq}], r16
        store [{ctrl}], r16
        sset  I
loop:   inc   r21
        rjump loop
isr:    load  r20, [{rxlo}]
        inc   r22
        ireturn)",
                 k));
    pin_partner::Pins::SerialLink link(*pins, kRxPort[k], kTxPin, kRxPin, kBit, pin_partner::FrameFormat{});
    device->model()->cycle(200);
    link.sender.send(0x3C);
    device->model()->cycle(12 * kBit);
    EXPECT_EQ(reg(22), 1u);
    EXPECT_EQ(reg(20), 0x3Cu);
    link.sender.send(0xC3);
    device->model()->cycle(12 * kBit);
    EXPECT_EQ(reg(22), 2u);
    EXPECT_EQ(reg(20), 0xC3u);
    EXPECT_GT(reg(21), 50u) << "the main loop runs between the characters";
  }
}

// Transmit timing by the flags: one character, or two back to back, written as soon as the data
// register is free; the program stops when the transmit-complete flag rises. The second character
// costs exactly one frame of ten bits.
TEST_P(SerialPrograms, TransmitTimingByTheFlags) {
  const auto cycles = [&](unsigned count) {
    load(forPort(with(R"(
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x40
        store [{ctrl}], r16
        loadk r19, {count}
        loadk r18, 0
next:   load  r17, [{flags}]
        skipset r17, 5
        rjump next
        store [{txlo}], r19
        dec   r19
        skipeq r19, r18
        rjump next
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break)",
                      "count", count),
                 0));
    return runToBreak();
  };
  const uint64_t one = cycles(1), two = cycles(2);
  // Seen through a polling loop of a few cycles per turn.
  EXPECT_NEAR(static_cast<double>(two - one), 10.0 * kBit, 4.0);
  EXPECT_GE(one, 10u * kBit);
  EXPECT_LE(one, 10u * kBit + 120);
}

// Data register empty (vector 18) feeds a string; transmit complete (vector 19) ends it.
TEST_P(SerialPrograms, DataRegisterEmptyAndTransmitCompleteVectors) {
  load(forPort(R"(
        rjump main
        .org {vdre}
        rjump dre
        .org {vtxc}
        rjump txc
        .org 0x100
main:   loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x40
        store [{ctrl}], r16
        loadk r19, 4
        loadk r18, 0
        loadk r16, 0x60
        store [{irq}], r16
        sset  I
loop:   inc   r21
        rjump loop
dre:    inc   r22
        store [{txlo}], r19
        dec   r19
        skipeq r19, r18
        ireturn
        loadk r16, 0x40
        store [{irq}], r16
        ireturn
txc:    inc   r23
        break)",
               0));
  runToBreak();
  EXPECT_EQ(reg(22), 4u) << "one entry per character";
  EXPECT_EQ(reg(23), 1u);
}

// A string on port 0's transmit pin (A0): every level lasts a whole number of 64-cycle bits and
// characters written as soon as the data register is free start 640 cycles apart.
TEST_P(SerialPrograms, ConsoleStringOnTheTransmitPin) {
  load(forPort(R"(
        loadk r16, 0x01
        store [0x0401], r16     ; A0 an output
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x40
        store [{ctrl}], r16
        loadk r18, 0x48
        rcall put
        loadk r18, 0x69
        rcall put
        loadk r18, 0x21
        rcall put
        loadk r18, 0x0A
        rcall put
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break
put:    load  r17, [{flags}]
        skipset r17, 5
        rjump put
        store [{txlo}], r18
        return)",
               0));
  pin_partner::Pins::Lines lines(*pins);
  const unsigned tx = lines.record(0, kTxPin);
  runToBreak();
  device->model()->cycle(kBit);
  pin_partner::FrameFormat f;
  f.cycles_per_bit = kBit;
  const auto frames = pin_partner::decodeFrames(lines.trace(tx), f);
  std::string text;
  for (const auto& fr : frames) {
    text += static_cast<char>(fr.value);
    EXPECT_TRUE(fr.stop_ok);
  }
  EXPECT_EQ(text, "Hi!\n");
  ASSERT_EQ(frames.size(), 4u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i].start - frames[i - 1].start, 10u * kBit);
  for (size_t run : pin_partner::runLengths(lines.trace(tx), frames[0].start, frames[3].start + 10 * kBit))
    EXPECT_EQ(run % kBit, 0u) << "a level of " << run << " cycles";
}

// Frame formats both ways through the pins of port 0: the program sends one character and reads
// the one the partner sends (high byte first for nine bits); the partner's own faults show in the
// error bits of 0x0801 (b2 frame error, b1 parity error).
TEST_P(SerialPrograms, FrameFormatsOnThePins) {
  struct Row {
    pin_partner::FrameFormat frame;
    bool double_speed, stop_low, wrong_parity;
    unsigned error_bits;
  };
  using FF = pin_partner::FrameFormat;
  const Row rows[] = {
      {{5, FF::kNone, 1, 0}, false, false, false, 0},  {{6, FF::kEven, 2, 0}, false, false, false, 0},
      {{7, FF::kOdd, 1, 0}, false, false, false, 0},   {{8, FF::kEven, 2, 0}, false, false, false, 0},
      {{9, FF::kOdd, 1, 0}, false, false, false, 0},   {{9, FF::kNone, 2, 0}, false, false, false, 0},
      {{8, FF::kNone, 1, 0}, true, false, false, 0},   {{7, FF::kEven, 1, 0}, true, false, false, 0},
      {{8, FF::kEven, 1, 0}, false, true, false, 0x04}, {{8, FF::kEven, 1, 0}, false, false, true, 0x02},
  };
  for (const Row& row : rows) {
    const FF& f = row.frame;
    const std::string what = std::to_string(f.data_bits) + " bits, parity " + std::to_string(f.parity) + ", stops " +
                             std::to_string(f.stop_bits) + (row.double_speed ? ", double" : "") +
                             (row.stop_low ? ", stop low" : "") + (row.wrong_parity ? ", wrong parity" : "");
    SCOPED_TRACE(what);
    const unsigned size = f.data_bits == 9 ? 7 : f.data_bits - 5;
    const unsigned par = f.parity == FF::kNone ? 0 : f.parity == FF::kEven ? 2 : 3;
    const unsigned mask = (1u << f.data_bits) - 1, out = 0x1A5 & mask, in = 0x15A & mask;
    std::string src = forPort(R"(
        loadk r16, 0x01
        store [0x0401], r16
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, {fmt}
        store [{fmtreg}], r16
        loadk r16, {ctl}
        store [{ctrl}], r16
        loadk r16, {outhi}
        store [{txhi}], r16
        loadk r16, {outlo}
        store [{txlo}], r16
get:    load  r17, [{flags}]
        skipset r17, 7
        rjump get
        load  r1, [{rxhi}]
        load  r0, [{rxlo}]
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break)",
                              0);
    src = with(src, "fmt", par << 4 | (f.stop_bits == 2 ? 8u : 0u) | size);
    src = with(src, "ctl", 0xC0u | (row.double_speed ? 0x02u : 0u));
    src = with(src, "outhi", out >> 8);
    src = with(src, "outlo", out & 0xFFu);
    load(src);
    FF wire = f;
    const unsigned bit = row.double_speed ? kBit / 2 : kBit;
    wire.cycles_per_bit = bit;
    pin_partner::Pins::SerialLink link(*pins, 0, kTxPin, kRxPin, bit, wire);
    device->model()->cycle(200);
    link.sender.send(in, row.stop_low, row.wrong_parity);
    runToBreak();
    device->model()->cycle(2 * bit);
    ASSERT_EQ(link.receiver.received.size(), 1u);
    EXPECT_EQ(link.receiver.received[0].data, out);
    EXPECT_FALSE(link.receiver.received[0].parity_error);
    EXPECT_FALSE(link.receiver.received[0].frame_error);
    EXPECT_EQ(reg(0) | (reg(1) & 1u) << 8, in);
    EXPECT_EQ(reg(1) & 0x06u, row.error_bits);
  }
}

// Each port echoes what its receive handler takes, on its own pins and vector.
TEST_P(SerialPrograms, InterruptDrivenEcho) {
  for (unsigned k = 0; k < 4; ++k) {
    SCOPED_TRACE("port " + std::to_string(k));
    std::string src = forPort(R"(
        rjump main
        .org {vrx}
        rjump isr
        .org 0x100
main:   loadk r16, 0x01
        store [{dirset}], r16
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x80
        store [{irq}], r16
        loadk r16, 0xC0
        store [{ctrl}], r16
        sset  I
loop:   inc   r21
        rjump loop
isr:    load  r20, [{rxlo}]
        store [{txlo}], r20
        inc   r22
        ireturn)",
                              k);
    load(with(src, "dirset", 0x0401 + 0x20ul * kRxPort[k]));
    pin_partner::FrameFormat f;
    f.cycles_per_bit = kBit;
    pin_partner::Pins::SerialLink link(*pins, kRxPort[k], kTxPin, kRxPin, kBit, f);
    device->model()->cycle(200);
    for (unsigned v : {0x31u, 0xCEu, 0x00u}) link.sender.send(v);
    device->model()->cycle(45 * kBit);
    EXPECT_EQ(reg(22), 3u);
    ASSERT_EQ(link.receiver.received.size(), 3u);
    EXPECT_EQ(link.receiver.received[0].data, 0x31u);
    EXPECT_EQ(link.receiver.received[1].data, 0xCEu);
    EXPECT_EQ(link.receiver.received[2].data, 0x00u);
  }
}

// Loopback: the receiver reads the transmit pin, while the receive pin stays high. Every byte
// comes back (r20 counts the differences, r18 holds the last one).
TEST_P(SerialPrograms, LoopbackOverEveryByte) {
  load(forPort(R"(
        loadk r16, 0x01
        store [0x0401], r16
        loadk r16, 0x40
        store [{baudlo}], r16
        loadk r16, 0x00
        store [{baudhi}], r16
        loadk r16, 0x08
        store [{irq}], r16
        loadk r16, 0xC0
        store [{ctrl}], r16
        loadk r19, 0
        loadk r20, 0
        loadk r22, 0
next:   store [{txlo}], r19
wait:   load  r17, [{flags}]
        skipset r17, 7
        rjump wait
        load  r18, [{rxlo}]
        skipeq r18, r19
        inc   r20
        inc   r21
        inc   r19
        skipeq r19, r22
        rjump next
        break)",
               0));
  pins->drive(0, kRxPin, true);
  runToBreak(2000000);
  EXPECT_EQ(reg(20), 0u) << "bytes that came back changed";
  EXPECT_EQ(reg(18), 0xFFu);
  EXPECT_EQ(reg(21), 0u) << "256 bytes";
}

// Route 1 (0x05E2) moves port 0 to A4 (transmit) and A5 (receive), and port 3 to B4 and B5: the
// program echoes one character there while the default pins stay quiet.
TEST_P(SerialPrograms, AlternatePinsByRoute) {
  struct Row {
    unsigned k, route_word, pin_port;
  };
  for (const Row& row : {Row{0, 0x01, 0}, Row{3, 0x40, 1}}) {
    SCOPED_TRACE("port " + std::to_string(row.k));
    std::string src = forPort(R"(
        loadk r16, 0x10
        store [{dirset}], r16
        loadk r16, {route}
        store [0x05E2], r16
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0xC0
        store [{ctrl}], r16
get:    load  r17, [{flags}]
        skipset r17, 7
        rjump get
        load  r20, [{rxlo}]
        store [{txlo}], r20
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break)",
                              row.k);
    src = with(src, "dirset", 0x0401 + 0x20ul * row.pin_port);
    load(with(src, "route", row.route_word));
    pin_partner::FrameFormat f;
    f.cycles_per_bit = kBit;
    pin_partner::Pins::SerialLink link(*pins, row.pin_port, 4, 5, kBit, f);
    pin_partner::Pins::Lines lines(*pins);
    const unsigned old_tx = lines.record(row.pin_port, kTxPin);
    device->model()->cycle(200);
    link.sender.send(0x96);
    runToBreak();
    device->model()->cycle(kBit);
    ASSERT_EQ(link.receiver.received.size(), 1u);
    EXPECT_EQ(link.receiver.received[0].data, 0x96u);
    EXPECT_EQ(pin_partner::runLengths(lines.trace(old_tx), 0, lines.trace(old_tx).size()).size(), 1u)
        << "the default transmit pin stays still";
  }
}

// Driver enable (0x0805 b0): the direction pin A3 goes high one bit before the first start bit
// and low when the last stop bit of a two-character burst ends, without the program touching it.
TEST_P(SerialPrograms, DriverEnableAcrossABurst) {
  load(forPort(R"(
        loadk r16, 0x01
        store [0x0401], r16
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x01
        store [{irq}], r16
        loadk r16, 0x40
        store [{ctrl}], r16
        loadk r18, 0x55
        store [{txlo}], r18
        store [{txlo}], r18
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break)",
               0));
  pin_partner::Pins::Lines lines(*pins);
  const unsigned tx = lines.record(0, kTxPin), de = lines.record(0, 3);
  runToBreak();
  device->model()->cycle(2 * kBit);
  pin_partner::FrameFormat f;
  f.cycles_per_bit = kBit;
  const auto frames = pin_partner::decodeFrames(lines.trace(tx), f);
  ASSERT_EQ(frames.size(), 2u);
  const auto& d = lines.trace(de);
  const auto runs = pin_partner::runLengths(d, 0, d.size());
  ASSERT_EQ(runs.size(), 3u) << "low, one high run, low";
  EXPECT_EQ(d[0], 0);
  const size_t rise = runs[0], fall = runs[0] + runs[1];
  EXPECT_NEAR(static_cast<double>(frames[0].start), static_cast<double>(rise + kBit), 2.0) << "one lead-in bit";
  EXPECT_NEAR(static_cast<double>(fall), static_cast<double>(frames[1].start + 10 * kBit), 2.0)
      << "to the end of the last stop bit";
}

// Synchronous host (mode 3) against the partner's clocked shift on A2 (clock), A0 (data out) and
// A1 (data in): both bit orders and both clock phases exchange two bytes each way; the clock
// period is two ticks.
TEST_P(SerialPrograms, SynchronousModesAgainstAClockedShift) {
  for (unsigned order : {0u, 1u}) {
    for (unsigned phase : {0u, 1u}) {
      SCOPED_TRACE("order " + std::to_string(order) + " phase " + std::to_string(phase));
      std::string src = forPort(R"(
        loadk r16, 0x01
        store [0x0401], r16
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x02
        store [{baudhi}], r16
        loadk r16, {fmt}
        store [{fmtreg}], r16
        loadk r16, 0xC0
        store [{ctrl}], r16
        loadk r16, 0x5A
        store [{txlo}], r16
        rcall get
        copy  r0, r18
        loadk r16, 0x81
        store [{txlo}], r16
        rcall get
        copy  r1, r18
        break
get:    load  r17, [{flags}]
        skipset r17, 7
        rjump get
        load  r18, [{rxlo}]
        return)",
                                0);
      load(with(src, "fmt", 0xC0u | order << 2 | phase << 1));
      pin_partner::ClockedShift::Format sf;
      sf.msb_first = order == 0;
      sf.sample_on_rise = phase == 0;
      pin_partner::ClockedShift partner(sf);
      partner.queue(0xC3);
      partner.queue(0x17);
      pins->drive(0, kRxPin, partner.data());
      pin_partner::Pins::Lines lines(*pins);
      const unsigned clock = lines.record(0, 2);
      pin_partner::Pins::Stepper step(*pins, [&] {
        partner.step(pins->level(0, 2), pins->level(0, kTxPin));
        pins->drive(0, kRxPin, partner.data());
      });
      runToBreak();
      ASSERT_EQ(partner.received.size(), 2u);
      EXPECT_EQ(partner.received[0], 0x5Au);
      EXPECT_EQ(partner.received[1], 0x81u);
      EXPECT_EQ(reg(0), 0xC3u);
      EXPECT_EQ(reg(1), 0x17u);
      const auto& c = lines.trace(clock);
      size_t first = 0;
      while (first < c.size() && c[first] == c[0]) ++first;
      const auto runs = pin_partner::runLengths(c, first, first + 8 * 16);
      for (size_t run : runs) EXPECT_EQ(run, 8u) << "a clock level of one tick at divisor 0x0200";
    }
  }
}

// Standby with start-of-frame detection on (0x0806 b4): a character sent while the CPU sleeps is
// received whole, and its receive interrupt wakes the CPU, which goes on after the sleep
// instruction. While the CPU sleeps a host cycle is shorter than a main-clock period, so the partner
// keeps its bit time on the device's main-clock cycle counter.
TEST_P(SerialPrograms, StandbyWakeByStartOfFrame) {
  load(forPort(R"(
        rjump main
        .org {vrx}
        rjump isr
        .org 0x100
main:   loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x80
        store [{irq}], r16
        loadk r16, 0x90
        store [{ctrl}], r16
        loadk r16, 0x03
        store [0x0050], r16
        loadk r18, 1
        sset  I
        sleep
        loadk r18, 2
stop:   rjump stop
isr:    load  r20, [{rxlo}]
        inc   r22
        ireturn)",
               0));
  pins->countMainClockCycles(true);
  pin_partner::FrameFormat f;
  f.cycles_per_bit = kBit;
  pin_partner::Pins::SerialLink link(*pins, 0, kTxPin, kRxPin, kBit, f);
  device->model()->cycle(300);
  ASSERT_EQ(reg(18), 1u) << "asleep";
  link.sender.send(0xB4);
  const uint64_t start = device->cycles();
  for (unsigned i = 0; i < 2000 && device->cycles() - start < 14 * kBit; ++i) device->model()->cycle(kBit);
  ASSERT_GE(device->cycles() - start, 14u * kBit) << "the main clock stood while the CPU slept";
  EXPECT_EQ(reg(22), 1u);
  EXPECT_EQ(reg(20), 0xB4u) << "the character read whole";
  EXPECT_EQ(reg(18), 2u) << "the program went on after the sleep instruction";
}
// Auto-baud (receive mode 2): the port starts at 0x0120 (72 cycles a bit), so a break of 13 bits
// at 64 cycles lasts 11.5 of its bit times, above the 11 a break needs; the sync character 0x55 at
// 64 cycles a bit then loads the baud register with 0x0100 (four cycles a tick, sixteen ticks a
// bit, within one count), and the next character decodes at that rate.
TEST_P(SerialPrograms, AutoBaudBreakAndSync) {
  load(forPort(R"(
        loadk r16, 0x20
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x84
        store [{ctrl}], r16
get:    load  r17, [{flags}]
        skipset r17, 7
        rjump get
        load  r0, [{rxlo}]
        load  r1, [{baudlo}]
        load  r2, [{baudhi}]
        load  r3, [{flags}]
        break)",
               0));
  pin_partner::FrameFormat f;
  f.cycles_per_bit = kBit;
  pin_partner::Pins::SerialLink link(*pins, 0, kTxPin, kRxPin, kBit, f);
  device->model()->cycle(200);
  link.sender.breakOf(13);
  link.sender.send(0x55);
  link.sender.idle(2 * kBit);
  link.sender.send(0x3C);
  runToBreak();
  const unsigned baud = reg(1) | reg(2) << 8;
  EXPECT_NEAR(static_cast<double>(baud), 0x100, 1.0);
  EXPECT_EQ(reg(0), 0x3Cu);
}
// Constrained auto-baud (receive mode 3, window 1: 26 to 36 ticks between the sync character's
// falling edges at the port's rate of 4.5 cycles a tick): a sync character at 64 cycles a bit
// (28.4 ticks an interval) loads the baud register; at 90 cycles (40 ticks) or 50 cycles (22.2
// ticks) it sets the sync-error flag (bit 3) and the baud register keeps 0x0120.
TEST_P(SerialPrograms, ConstrainedAutoBaudWindow) {
  struct Row {
    unsigned bit_cycles, break_bits;
    bool accepted;
  };
  const Row rows[] = {{64, 13, true}, {90, 13, false}, {50, 18, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bit_cycles);
    load(forPort(R"(
        loadk r16, 0x20
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x40
        store [{aux}], r16
        loadk r16, 0x86
        store [{ctrl}], r16
get:    load  r17, [{flags}]
        skipclr r17, 3
        rjump done
        skipset r17, 7
        rjump get
done:   load  r3, [{flags}]
        load  r1, [{baudlo}]
        load  r2, [{baudhi}]
        break)",
                 0));
    pin_partner::FrameFormat f;
    f.cycles_per_bit = row.bit_cycles;
    pin_partner::Pins::SerialLink link(*pins, 0, kTxPin, kRxPin, row.bit_cycles, f);
    device->model()->cycle(200);
    link.sender.breakOf(row.break_bits);
    link.sender.send(0x55);
    link.sender.idle(2 * row.bit_cycles);
    link.sender.send(0x3C);
    runToBreak();
    const unsigned baud = reg(1) | reg(2) << 8;
    if (row.accepted) {
      EXPECT_EQ(reg(3) & 0x08u, 0u) << "no sync error";
      EXPECT_NEAR(static_cast<double>(baud), 0x100, 1.0);
    } else {
      EXPECT_EQ(reg(3) & 0x08u, 0x08u) << "sync error";
      EXPECT_EQ(baud, 0x0120u) << "the baud register keeps its value";
    }
  }
}
// Infrared mode (0x0807 = 0x83): each 0 bit of the character leaves the transmit pin as a low
// pulse at the bit's start, 1 bits as no pulse; the pulse is `tx_pulse_len` (0x080D) clocks, three
// ticks (12 cycles at four cycles a tick) when it is 0, and the whole bit when it is 0xFF. 0x0F sends
// start + four 1 bits + four 0 bits + stop: five pulses at bits 0, 5, 6, 7 and 8.
TEST_P(SerialPrograms, InfraredPulses) {
  struct Row {
    unsigned pulse_len;
    std::vector<size_t> low_runs;  // cycles of each low run on the pin
  };
  const Row rows[] = {
      {0, {12, 12, 12, 12, 12}},
      {5, {5, 5, 5, 5, 5}},
      {0xFF, {kBit, 4 * kBit}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pulse_len);
    std::string src = R"(
        loadk r16, 0x01
        store [0x0401], r16     ; A0 an output
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x83
        store [{fmtreg}], r16
        loadk r16, {plen}
        store [{txpulse}], r16
        loadk r16, 0x40
        store [{ctrl}], r16
        loadk r18, 0x0F
        store [{txlo}], r18
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        break)";
    src = with(src, "plen", row.pulse_len);
    src = with(src, "txpulse", kBlock(0) + 0xD);
    load(forPort(src, 0));
    pin_partner::Pins::Lines lines(*pins);
    const unsigned tx = lines.record(0, kTxPin);
    runToBreak();
    device->model()->cycle(kBit);
    const auto& t = lines.trace(tx);
    size_t first = 0;  // the first pulse, after the pin's level before the port drives it
    while (first < t.size() && !t[first]) ++first;
    while (first < t.size() && t[first]) ++first;
    ASSERT_LT(first, t.size()) << "no pulse on the pin";
    std::vector<size_t> low;
    size_t i = first;
    while (i < t.size()) {
      size_t j = i;
      while (j < t.size() && t[j] == t[i]) ++j;
      if (!t[i]) low.push_back(j - i);
      i = j;
    }
    EXPECT_EQ(low, row.low_runs);
  }
}

// Infrared reception over the internal loopback (0x0805 b3): 5-clock pulses are recognised with a
// receive pulse length (0x080E) of 0 (any falling edge) or 4 (low at five clock edges) and decode
// to the character sent.
TEST_P(SerialPrograms, InfraredReceiveOverLoopback) {
  for (const unsigned rx_pulse_len : {0u, 4u}) {
    SCOPED_TRACE(rx_pulse_len);
    std::string src = R"(
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x01
        store [0x0401], r16     ; A0 an output: the loopback reads its level
        loadk r16, 0x83
        store [{fmtreg}], r16
        loadk r16, 5
        store [{txpulse}], r16
        loadk r16, {plen}
        store [{rxpulse}], r16
        loadk r16, 0x08
        store [{irq}], r16
        loadk r16, 0xC0
        store [{ctrl}], r16
        loadk r18, 0x5A
        store [{txlo}], r18
done:   load  r17, [{flags}]
        skipset r17, 6
        rjump done
        loadk r20, 0
idle:   inc   r20
        skipeq r20, r21
        rjump idle
        load  r3, [{flags}]
        load  r0, [{rxlo}]
        break)";
    src = with(src, "plen", rx_pulse_len);
    src = with(src, "txpulse", kBlock(0) + 0xD);
    src = with(src, "rxpulse", kBlock(0) + 0xE);
    load(forPort(src, 0));
    pins->drive(0, kTxPin, true);  // a pull-up on the line until the port drives it
    runToBreak();
    EXPECT_EQ(reg(3) & 0x80u, 0x80u) << "a character arrived";
    EXPECT_EQ(reg(0), 0x5Au);
  }
}

// Infrared reception from the partner on the receive pin (A1): each 0 bit of 0x5A a low pulse of L
// cycles at the bit's start. With a receive pulse length P (0x080E) above 0 a pulse counts only once
// the line was low at P + 1 main-clock edges: L = P leaves the line idle to the port (nothing
// arrives), L = P + 1 delivers the character; with P = 0 any falling edge counts.
TEST_P(SerialPrograms, InfraredReceiveFilterRejectsShortPulses) {
  struct Row {
    unsigned rx_pulse_len, low_cycles;
    bool arrives;
  };
  const Row rows[] = {{4, 4, false}, {4, 5, true}, {9, 9, false}, {9, 10, true}, {0, 1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE("P " + std::to_string(row.rx_pulse_len) + ", pulses of " + std::to_string(row.low_cycles));
    std::string src = R"(
        loadk r16, 0x00
        store [{baudlo}], r16
        loadk r16, 0x01
        store [{baudhi}], r16
        loadk r16, 0x83
        store [{fmtreg}], r16
        loadk r16, {plen}
        store [{rxpulse}], r16
        loadk r16, 0x80
        store [{ctrl}], r16
        loadk r22, 0
loop:   load  r17, [{flags}]
        skipset r17, 7
        rjump loop
        load  r0, [{rxlo}]
        inc   r22
        rjump loop)";
    src = with(src, "plen", row.rx_pulse_len);
    src = with(src, "rxpulse", kBlock(0) + 0xE);
    load(forPort(src, 0));
    pins->drive(0, kRxPin, true);
    device->model()->cycle(200);
    std::vector<uint8_t> levels(kBit, 1);  // idle first: a play holds its first level one cycle more
    const unsigned value = 0x5A;
    const unsigned bits = 0u | value << 1 | 1u << 9;  // start, eight data bits, stop
    for (unsigned i = 0; i < 10; ++i)
      for (unsigned c = 0; c < kBit; ++c) levels.push_back(!(bits >> i & 1u) && c < row.low_cycles ? 0 : 1);
    levels.insert(levels.end(), 2 * kBit, 1);
    pin_partner::Pins::Lines lines(*pins);
    lines.play(0, kRxPin, levels);
    device->model()->cycle(static_cast<unsigned>(levels.size()) + kBit);
    if (row.arrives) {
      EXPECT_EQ(reg(22), 1u);
      EXPECT_EQ(reg(0), value);
    } else {
      EXPECT_EQ(reg(22), 0u) << "pulses of P clocks are filtered out; received 0x" << std::hex << reg(0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, SerialPrograms, ::testing::ValuesIn(kParts));

}  // namespace
