// The serial peripheral interface as software and the pin partner see it, on KeltoA-03 (kelto_a2)
// and KeltoA-05 (kelto_a1) through the host interface of the built plug-ins, on its default pins
// A4 (host data out), A5 (host data in), A6 (clock) and A7 (select): host exchanges in the four
// modes and both bit orders with a partner that echoes, the clock period by prescaler, the
// interrupt, the flags' rules, and client mode with the partner as host.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/kelto_a_program_fixture.h"
#include "tests/support/pin_partner.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

using kelto_a_parts::kParts;
using kelto_a_parts::Part;
using kelto_a_parts::with;

constexpr unsigned kPortA = 0, kMosi = 4, kMiso = 5, kSck = 6, kSs = 7;

class SpiPrograms : public kelto_a_parts::PartProgramOnPins {
 protected:
  void runToBreak(uint64_t steps = 200000) { PartProgramOnPins::runToBreak(steps); }
  // A client on the pins that follows the chip's clock while the select (A7) is low and answers each
  // byte with the one it received before (the first answer given).
  struct EchoClient {
    EchoClient(pin_partner::Pins& pins, pin_partner::ClockedShift::Format f, unsigned first)
        : shift(f), step(pins, [this, &pins] {
            const bool clock = pins.level(kPortA, kSck);
            if (pins.level(kPortA, kSs)) {
              shift.deselect(clock);
            } else {
              const size_t before = shift.received.size();
              shift.step(clock, pins.level(kPortA, kMosi));
              if (shift.received.size() != before) shift.queue(shift.received.back());
            }
            pins.drive(kPortA, kMiso, shift.data());
          }) {
      shift.queue(first);
    }
    pin_partner::ClockedShift shift;
    pin_partner::Pins::Stepper step;
  };

};

// Host exchange of two bytes in each mode and bit order, polling the transfer-complete flag; the
// select is a port output the program drives.
constexpr const char* kHostExchange = R"(
        loadk r16, 0x80
        store [0x0405], r16     ; select high
        loadk r16, 0xD0
        store [0x0401], r16     ; A4, A6, A7 outputs
        loadk r16, {mode}
        store [0x08C1], r16
        loadk r16, {cfg}
        store [0x08C0], r16
        loadk r16, 0x80
        store [0x0406], r16     ; select low
        loadk r16, 0x5A
        rcall xfer
        copy  r0, r18
        loadk r16, 0xA1
        rcall xfer
        copy  r1, r18
        loadk r16, 0x80
        store [0x0405], r16
        break
xfer:   store [0x08C4], r16
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        load  r18, [0x08C4]
        return)";

TEST_P(SpiPrograms, HostExchangeInEveryModeAndBitOrder) {
  for (unsigned mode = 0; mode < 4; ++mode) {
    for (unsigned lsb : {0u, 1u}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (lsb ? " LSB first" : " MSB first"));
      std::string src = with(kHostExchange, "mode", mode);
      load(with(src, "cfg", 0x21u | lsb << 6));
      pin_partner::ClockedShift::Format f;
      f.sample_on_rise = mode == 0 || mode == 3;
      f.idle_high = mode >= 2;
      f.msb_first = lsb == 0;
      pins->drive(kPortA, kMiso, true);
      EchoClient client(*pins, f, 0x96);
      runToBreak();
      ASSERT_EQ(client.shift.received.size(), 2u);
      EXPECT_EQ(client.shift.received[0], 0x5Au);
      EXPECT_EQ(client.shift.received[1], 0xA1u);
      EXPECT_EQ(reg(0), 0x96u);
      EXPECT_EQ(reg(1), 0x5Au) << "the echo of the first byte";
    }
  }
}

// The clock's half period by prescaler and double speed (0x08C0 b2:1, b4): 4, 16, 64, 128 clocks a
// period, halved with double speed; prescaler 3 with double speed runs as prescaler 2 without. A
// byte takes eight periods.
TEST_P(SpiPrograms, ClockPeriodByPrescaler) {
  struct Row {
    unsigned prescale, double_speed, period;
  };
  const Row rows[] = {{0, 0, 4},  {1, 0, 16}, {2, 0, 64}, {3, 0, 128},
                      {0, 1, 2},  {1, 1, 8},  {2, 1, 32}, {3, 1, 64}};
  for (const Row& r : rows) {
    SCOPED_TRACE("prescaler " + std::to_string(r.prescale) + (r.double_speed ? " double" : ""));
    std::string src = with(kHostExchange, "mode", 0);
    load(with(src, "cfg", 0x21u | r.prescale << 1 | r.double_speed << 4));
    pin_partner::Pins::Lines lines(*pins);
    const unsigned sck = lines.record(kPortA, kSck);
    pins->drive(kPortA, kMiso, false);
    runToBreak(400000);
    const auto& t = lines.trace(sck);
    const auto runs = pin_partner::runLengths(t, 0, t.size());
    // Runs: idle low, then 8 high/low pairs per byte (the gap between the bytes longer).
    ASSERT_GE(runs.size(), 17u);
    for (size_t i = 1; i < 16; ++i) EXPECT_EQ(runs[i], r.period / 2) << "run " << i;
    size_t first_rise = runs[0], byte_end = first_rise;
    for (size_t i = 1; i < 16; ++i) byte_end += runs[i];
    EXPECT_EQ(byte_end - first_rise + r.period / 2, 8u * r.period) << "a byte in eight periods";
  }
}

// The transfer-complete interrupt (vector 16) ends each byte, in every mode and bit order: the
// handler reads the data register, counts and sends what it got, while the main loop runs. The
// kelto_a1 device runs mode 0 only: the interrupt path is the same code in both builds.
TEST_P(SpiPrograms, TransferCompleteInterrupt) {
  const bool every_mode = std::string(GetParam().build) == "kelto_a2";
  for (unsigned mode = 0; mode < (every_mode ? 4u : 1u); ++mode) {
    for (unsigned lsb = 0; lsb < (every_mode ? 2u : 1u); ++lsb) {
      SCOPED_TRACE("mode " + std::to_string(mode) + (lsb ? " LSB first" : " MSB first"));
      std::string src = with(R"(
        rjump main
        .org 32
        rjump isr
        .org 0x100
main:   loadk r16, 0x80
        store [0x0405], r16     ; select high until the clock idles at its level
        loadk r16, 0xD0
        store [0x0401], r16
        loadk r16, {mode}
        store [0x08C1], r16
        loadk r16, 0x01
        store [0x08C2], r16
        loadk r16, {cfg}
        store [0x08C0], r16
        sset  I
        loadk r16, 0x80
        store [0x0406], r16
        loadk r16, 0x3C
        store [0x08C4], r16
loop:   inc   r21
        loadk r16, 2
        skipeq r22, r16
        rjump loop
        break
isr:    load  r20, [0x08C3]
        load  r20, [0x08C4]
        inc   r22
        skipeq r22, r16
        store [0x08C4], r20
        ireturn)",
                             "mode", mode);
      load(with(src, "cfg", 0x21u | lsb << 6));
      pin_partner::ClockedShift::Format f;
      f.sample_on_rise = mode == 0 || mode == 3;
      f.idle_high = mode >= 2;
      f.msb_first = lsb == 0;
      pins->drive(kPortA, kMiso, true);
      EchoClient client(*pins, f, 0x69);
      runToBreak();
      EXPECT_EQ(reg(22), 2u);
      EXPECT_EQ(reg(20), 0x3Cu) << "the echo of the first byte";
      ASSERT_EQ(client.shift.received.size(), 2u);
      EXPECT_EQ(client.shift.received[0], 0x3Cu);
      EXPECT_EQ(client.shift.received[1], 0x69u) << "the handler sent what it got";
      EXPECT_GT(reg(21), 4u);
    }
  }
}

// The flags' rules: a data write during a transfer sets the collision flag (b6) and leaves the byte
// alone; the complete flag stays until the status is read while it is set and the data register is
// then accessed; a host whose select input reads low drops to client mode with the flag set.
TEST_P(SpiPrograms, CollisionFlagClearAndModeFault) {
  load(R"(
        loadk r16, 0xD0
        store [0x0401], r16
        loadk r16, 0x21
        store [0x08C0], r16
        loadk r16, 0x80
        store [0x0406], r16
        loadk r16, 0x81
        store [0x08C4], r16
        loadk r16, 0xFF
        store [0x08C4], r16     ; collision
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        copy  r0, r17           ; both flags
        load  r1, [0x08C4]      ; after the status read: clears both
        load  r2, [0x08C3]
        loadk r16, 0x55
        store [0x08C4], r16
wait2:  load  r17, [0x08C3]
        skipset r17, 7
        rjump wait2
        load  r3, [0x08C4]      ; status read before: clears
        load  r4, [0x08C4]      ; no status read: the flag was already clear
        load  r5, [0x08C3]
        loadk r16, 0x80
        store [0x0402], r16     ; the select an input again: it reads low
        nop
        nop
        nop
        nop
        load  r6, [0x08C0]
        load  r7, [0x08C3]
        break)");
  pin_partner::ClockedShift::Format f;
  f.msb_first = true;
  EchoClient client(*pins, f, 0x42);
  runToBreak();
  EXPECT_EQ(reg(0) & 0xC0u, 0xC0u) << "complete and collision";
  EXPECT_EQ(reg(1), 0x42u);
  EXPECT_EQ(reg(2) & 0xC0u, 0u);
  ASSERT_GE(client.shift.received.size(), 1u);
  EXPECT_EQ(client.shift.received[0], 0x81u) << "the colliding write left the byte alone";
  EXPECT_EQ(reg(3), 0x81u);
  EXPECT_EQ(reg(5) & 0xC0u, 0u);
  EXPECT_EQ(reg(6) & 0x20u, 0u) << "dropped to client mode";
  EXPECT_EQ(reg(7) & 0x80u, 0x80u);
}

// Client mode: the partner selects the chip and clocks a byte in (mode 0, half period 8 clocks); the
// chip answers with the byte the program put in its data register.
TEST_P(SpiPrograms, ClientModeWithThePartnerAsHost) {
  load(R"(
        loadk r16, 0x20
        store [0x0401], r16     ; A5 (client data out) an output
        loadk r16, 0x01
        store [0x08C0], r16
        loadk r16, 0x35
        store [0x08C4], r16
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        load  r0, [0x08C4]
        break)");
  pin_partner::ClockedShift::Format f;
  f.msb_first = true;
  pin_partner::ClockedShift host(f);
  host.queue(0xA7);
  pins->drive(kPortA, kSs, true);
  pins->drive(kPortA, kSck, false);
  pins->drive(kPortA, kMosi, host.data());
  device->model()->cycle(100);
  pins->drive(kPortA, kSs, false);
  device->model()->cycle(20);
  host.host(8, 1);
  pin_partner::Pins::Stepper step(*pins, [&] {
    const bool clock = host.hostStep(pins->level(kPortA, kMiso));
    pins->drive(kPortA, kSck, clock);
    pins->drive(kPortA, kMosi, host.data());
  });
  runToBreak();
  EXPECT_EQ(reg(0), 0xA7u);
  ASSERT_EQ(host.received.size(), 1u);
  EXPECT_EQ(host.received[0], 0x35u);
}

// Buffered mode (0x08C1 b7): of three writes back to back the third is lost (the first starts at
// once, the second waits in the buffer); the transfer-complete flag (b6) rises once the buffer has
// run dry; a byte started while one received byte waits behind a full data buffer sets the overflow
// flag (b0); the data register reads the first byte received.
TEST_P(SpiPrograms, BufferedModeThreeWritesAndOverflow) {
  load(R"(
        loadk r16, 0xD0
        store [0x0401], r16
        loadk r16, 0x80
        store [0x08C1], r16
        loadk r16, 0x21
        store [0x08C0], r16
        loadk r16, 0x11
        loadk r17, 0x22
        loadk r18, 0x33
        store [0x08C4], r16
        store [0x08C4], r17
        store [0x08C4], r18
        rcall dry
        loadk r16, 0x44
        store [0x08C4], r16
        rcall dry
        loadk r16, 0x55
        store [0x08C4], r16
        nop
        nop
        load  r0, [0x08C3]
        rcall dry
        load  r1, [0x08C4]
        break
dry:    load  r19, [0x08C3]
        skipset r19, 6
        rjump dry
        loadk r19, 0x40
        store [0x08C3], r19
        return)");
  pin_partner::ClockedShift::Format f;
  f.msb_first = true;
  EchoClient client(*pins, f, 0x96);
  runToBreak();
  ASSERT_EQ(client.shift.received.size(), 4u);
  EXPECT_EQ(client.shift.received[0], 0x11u);
  EXPECT_EQ(client.shift.received[1], 0x22u) << "the second write waited in the buffer";
  EXPECT_EQ(client.shift.received[2], 0x44u) << "the third write was lost";
  EXPECT_EQ(client.shift.received[3], 0x55u);
  EXPECT_EQ(reg(0) & 0x01u, 0x01u) << "overflow";
  EXPECT_EQ(reg(1), 0x96u);
}
// A buffered client (0x08C1 = 0xC0) with its next reply waiting in the transmit buffer: the
// partner's host sends one byte and lets the select go one cycle after its last clock edge, or a
// while later. The data register reads the byte the host sent, never the waiting reply (which the
// select going loads into the shift register). (A select that goes with the last clock edge itself
// comes ahead of that edge through the clock's synchroniser and cuts the byte short.)
TEST_P(SpiPrograms, BufferedClientReadsTheByteSentWhenTheSelectGoesAtOnce) {
  for (const unsigned gap : {1u, 2u, 3u, 6u}) {
    SCOPED_TRACE("select released " + std::to_string(gap) + " cycles after the last clock edge");
    load(R"(
        loadk r16, 0x20
        store [0x0401], r16     ; A5 (client data out) an output
        loadk r16, 0xC0
        store [0x08C1], r16     ; buffered, wait for the receive
        loadk r16, 0x01
        store [0x08C0], r16     ; client
        loadk r16, 0x5A
        store [0x08C4], r16     ; the reply
        loadk r16, 0x3C
        store [0x08C4], r16     ; the next reply, waiting
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        load  r0, [0x08C4]
        break)");
    pin_partner::ClockedShift::Format f;
    f.msb_first = true;
    pin_partner::ClockedShift host(f);
    host.queue(0xA7);
    pins->drive(kPortA, kSs, true);
    pins->drive(kPortA, kSck, false);
    pins->drive(kPortA, kMosi, host.data());
    device->model()->cycle(100);
    pins->drive(kPortA, kSs, false);
    device->model()->cycle(20);
    host.host(4, 1);
    unsigned after = 0;
    pin_partner::Pins::Stepper step(*pins, [&] {
      const bool clock = host.hostStep(pins->level(kPortA, kMiso));
      pins->drive(kPortA, kSck, clock);
      pins->drive(kPortA, kMosi, host.data());
      if (!host.busy() && after++ == gap) pins->drive(kPortA, kSs, true);
    });
    runToBreak(20000);
    EXPECT_EQ(reg(0), 0xA7u);
    ASSERT_EQ(host.received.size(), 1u);
    EXPECT_EQ(host.received[0], 0x5Au);
  }
}

// The pin groups by route (0x05E3 bits 1:0): 0 port A pins 4-7, 1 port C pins 0-3, 2 port E pins
// 0-3; in each, data out, data in, clock and select. A byte each way with a client on the routed
// group, while the clock pins of the other groups stay still.
TEST_P(SpiPrograms, AlternateGroupsByRoute) {
  struct Group {
    unsigned port, base;
  };
  const Group groups[3] = {{0, 4}, {2, 0}, {4, 0}};
  for (unsigned route = 0; route < 3; ++route) {
    SCOPED_TRACE("route " + std::to_string(route));
    const Group g = groups[route];
    std::string src = R"(
        loadk r16, {route}
        store [0x05E3], r16
        loadk r16, {ss}
        store [{outset}], r16
        loadk r16, {dirs}
        store [{dir}], r16
        loadk r16, 0x21
        store [0x08C0], r16
        loadk r16, {ss}
        store [{outclr}], r16
        loadk r16, 0x5A
        store [0x08C4], r16
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        load  r0, [0x08C4]
        loadk r16, {ss}
        store [{outset}], r16
        break)";
    const unsigned port_base = 0x0400 + 0x20 * g.port;
    src = with(src, "route", route);
    src = with(src, "ss", 1u << (g.base + 3));
    src = with(src, "dirs", 1u << g.base | 1u << (g.base + 2) | 1u << (g.base + 3));
    src = with(src, "dir", port_base + 1);
    src = with(src, "outset", port_base + 5);
    src = with(src, "outclr", port_base + 6);
    load(src);
    pin_partner::ClockedShift::Format f;
    f.msb_first = true;
    pin_partner::ClockedShift shift(f);
    shift.queue(0xC3);
    unsigned other_clock_edges = 0;
    bool last_other[3] = {false, false, false};
    pin_partner::Pins::Stepper step(*pins, [&] {
      const bool clock = pins->level(g.port, g.base + 2);
      if (pins->level(g.port, g.base + 3)) shift.deselect(clock);
      else shift.step(clock, pins->level(g.port, g.base));
      pins->drive(g.port, g.base + 1, shift.data());
      for (unsigned k = 0; k < 3; ++k) {
        if (k == route) continue;
        const bool c = pins->level(groups[k].port, groups[k].base + 2);
        other_clock_edges += c != last_other[k];
        last_other[k] = c;
      }
    });
    runToBreak();
    ASSERT_EQ(shift.received.size(), 1u);
    EXPECT_EQ(shift.received[0], 0x5Au);
    EXPECT_EQ(reg(0), 0xC3u);
    EXPECT_EQ(other_clock_edges, 0u) << "the other groups' clock pins stay still";
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, SpiPrograms, ::testing::ValuesIn(kParts));

}  // namespace
