// The port multiplexer as software and a pin partner see it, on KeltoA-03 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: the routing registers by store and
// load with their masks, the register a write clears, the empty addresses, the host's view of the
// registers at its own addresses; the peripherals' outputs on their routed pins.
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

class PortMuxPrograms : public kelto_a_parts::PartProgramOnPins {
 protected:

};

// 0xFF stored to each register reads back through its mask; the last register, set by the host,
// reads 1 until a store clears it; 0x05E8 holds nothing; the CPU's store to 0x0200 reaches no
// register (the host's addresses of the registers); the host sees what the program reads.
TEST_P(PortMuxPrograms, RegistersByStoreAndLoad) {
  load(R"(
        load  r10, [0x05E7]   ; set by the host before the run
        loadk r16, 0xFF
        store [0x05E0], r16
        store [0x05E1], r16
        store [0x05E2], r16
        store [0x05E3], r16
        store [0x05E4], r16
        store [0x05E5], r16
        store [0x05E6], r16
        store [0x05E7], r16
        store [0x05E8], r16
        load  r0, [0x05E0]
        load  r1, [0x05E1]
        load  r2, [0x05E2]
        load  r3, [0x05E3]
        load  r4, [0x05E4]
        load  r5, [0x05E5]
        load  r6, [0x05E6]
        load  r7, [0x05E7]
        load  r8, [0x05E8]
        loadk r16, 0x00
        store [0x0200], r16   ; not the register at 0x05E0
        loadk r16, 0x02
        store [0x05E1], r16   ; a plain store replaces the value
        load  r9, [0x05E1]
        break)");
  device->setData(0x0207, 1);
  runToBreak();
  EXPECT_EQ(reg(10), 1u) << "the host's poke of the last register";
  const unsigned stored[8] = {0x8D, 0x0F, 0xFF, 0x33, 0x07, 0x0F, 0x01, 0x00};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(reg(k), stored[k]) << "0x05E" << k;
  EXPECT_EQ(reg(8), 0u) << "0x05E8";
  EXPECT_EQ(reg(9), 0x02u);
  const unsigned seen[8] = {0x8D, 0x02, 0xFF, 0x33, 0x07, 0x0F, 0x01, 0x00};
  for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(device->data(0x0200 + k), seen[k]) << "host peek 0x020" << k;
}

// The clock output on A7: the clock controller's output enable (0x0060 bit 7) makes the pin an
// output carrying the main clock, whatever level the partner drives (sampled once a cycle it reads
// the clock's level at that point); cleared, the pin follows the partner again.
TEST_P(PortMuxPrograms, ClockOutputDrivesPinA7) {
  load(R"(
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r17, 0x80
        store [0x0060], r17   ; the clock output on
        break
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r17, 0x00
        store [0x0060], r17   ; off
        break)");
  const auto seen = [this](bool high) {
    pins->drive(0, 7, high);
    device->model()->cycle(8);
    return pins->level(0, 7);
  };
  EXPECT_TRUE(seen(true)) << "an input while the output is off";
  EXPECT_FALSE(seen(false));
  runToBreak();
  EXPECT_EQ(device->data(0x0060) & 0x80, 0x80);
  const bool clock_level = seen(true);
  EXPECT_EQ(seen(false), clock_level) << "the clock drives the pin";
  EXPECT_EQ(seen(true), clock_level);
  device->core()->step(1);
  runToBreak();
  EXPECT_TRUE(seen(true)) << "the partner's again";
  EXPECT_FALSE(seen(false));
}

// The waveform timer in mode 3 with channel 0's output on (high 3 of every 10 cycles), pin 0 of
// every port an output at 0 (the override replaces the value, the direction stays the program's):
// the waveform is on pin 0 of the port 0x05E4 selects (A-F for routes 0-5), the same pin of the
// other ports stays low; routes 6 and 7 select no port.
TEST_P(PortMuxPrograms, WaveformOutputsFollowTheirRoute) {
  for (unsigned route = 0; route < 8; ++route) {
    SCOPED_TRACE("route " + std::to_string(route));
    std::string src = R"(
        loadk r16, 1
        store [0x0401], r16
        store [0x0421], r16
        store [0x0441], r16
        store [0x0461], r16
        store [0x0481], r16
        store [0x04A1], r16
        loadk r16, {route}
        store [0x05E4], r16
        loadk r16, 9
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 3
        store [0x0A28], r16
        loadk r16, 0
        store [0x0A29], r16
        loadk r16, 0x13
        store [0x0A01], r16
        loadk r16, 1
        store [0x0A00], r16
        break)";
    load(kelto_a_parts::with(src, "route", route));
    runToBreak();
    device->model()->cycle(20);
    unsigned highs[6] = {};
    for (int n = 0; n < 20; ++n) {
      device->model()->cycle(1);
      for (unsigned p = 0; p < 6; ++p) highs[p] += pins->level(p, 0);
    }
    for (unsigned p = 0; p < 6; ++p)
      EXPECT_EQ(highs[p], p == route ? 6u : 0u) << "pin 0 of port " << char('A' + p);
  }
}
// Custom-logic table 0 on pin A0 (input 0 code 5, truth 0xAA) with its output enable: its output is
// on A3 while bit 0 of 0x05E1 is 0 and on A6 while it is 1, the other pin staying the partner's;
// the same through sequential unit 0 as a D latch kept open by table 1 (truth 0xFF).
TEST_P(PortMuxPrograms, CustomLogicTableDrivesItsRoutedPin) {
  struct Case {
    unsigned route, seq_mode;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 3}, Case{1, 3}}) {
    SCOPED_TRACE("route " + std::to_string(c.route) + " unit mode " + std::to_string(c.seq_mode));
    std::string src = R"(
        loadk r16, {route}
        store [0x05E1], r16
        loadk r16, {mode}
        store [0x01C1], r16
        loadk r16, 0x05
        store [0x01C9], r16   ; table 0, input 0: its pin A0
        loadk r16, 0xAA
        store [0x01CB], r16
        loadk r16, 0xFF
        store [0x01CF], r16   ; table 1: constant 1
        loadk r16, 0x41
        store [0x01C8], r16   ; table 0 on, its output enabled
        loadk r16, 0x01
        store [0x01CC], r16
        store [0x01C0], r16
        break)";
    src = kelto_a_parts::with(src, "route", c.route);
    src = kelto_a_parts::with(src, "mode", c.seq_mode);
    load(src);
    const unsigned out = c.route ? 6 : 3, other = c.route ? 3 : 6;
    pins->drive(0, other, true);
    runToBreak();
    for (const bool level : {true, false, true, false}) {
      pins->drive(0, 0, level);
      device->model()->cycle(6);
      EXPECT_EQ(pins->level(0, out), level) << "A" << out;
      EXPECT_TRUE(pins->level(0, other)) << "A" << other << " the partner's";
    }
  }
}
// A table on its pin ends standby and power-down: table 0 follows pin A0 (input 0 code 5, truth
// 0xAA) with interrupt mode 1; the program sleeps, the host raises A0, the edge catcher (which
// needs no clock) asks for the wake through irq_wake_vec bit 4, vector 5 runs once and the program
// goes on. With interrupt mode 0 the rise wakes nothing.
TEST_P(PortMuxPrograms, CustomLogicTableOnItsPinWakesStandbyAndPowerDown) {
  struct Case {
    unsigned sleep, irq_mode;
    bool wakes;
  };
  for (const Case c : {Case{1, 1, true}, Case{2, 1, true}, Case{2, 0, false}}) {
    SCOPED_TRACE("sleep mode " + std::to_string(c.sleep) + " interrupt mode " + std::to_string(c.irq_mode));
    std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 0x05
        store [0x01C9], r16   ; table 0, input 0: its pin A0
        loadk r16, 0xAA
        store [0x01CB], r16
        loadk r16, 0x01
        store [0x01C8], r16
        loadk r16, {irq}
        store [0x01C5], r16
        loadk r16, 0x01
        store [0x01C0], r16
        loadk r16, {sleep}
        store [0x0050], r16
        loadk r18, 1
        sset  I
        sleep
        loadk r18, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 0x0F
        store [0x01C7], r17
        ireturn)";
    src = kelto_a_parts::with(src, "vec", 2 * 5);
    src = kelto_a_parts::with(src, "irq", c.irq_mode);
    src = kelto_a_parts::with(src, "sleep", c.sleep << 1 | 1u);
    load(src);
    pins->drive(0, 0, false);
    device->model()->cycle(80);
    ASSERT_EQ(reg(18), 1u) << "asleep";
    pins->drive(0, 0, true);
    device->model()->cycle(300);
    if (c.wakes) {
      EXPECT_EQ(reg(20), 1u) << "the handler ran once";
      EXPECT_EQ(reg(18), 2u) << "the program went on";
    } else {
      EXPECT_EQ(reg(20), 0u);
      EXPECT_EQ(reg(18), 1u) << "still asleep";
    }
  }
}

// Capture timer 0 in 8-bit PWM mode (period 8 ticks, high while the count is below 3) with its output
// enabled: on A2 while bit 0 of 0x05E5 is 0, on F4 while it is 1; the other pin stays the partner's.
TEST_P(PortMuxPrograms, CaptureTimerOutputFollowsItsRoute) {
  for (unsigned route = 0; route < 2; ++route) {
    SCOPED_TRACE("route " + std::to_string(route));
    std::string src = R"(
        loadk r16, {route}
        store [0x05E5], r16
        loadk r16, 7
        store [0x0A8C], r16
        loadk r16, 3
        store [0x0A8D], r16
        loadk r16, 0x17
        store [0x0A81], r16
        loadk r16, 1
        store [0x0A80], r16
        break)";
    load(kelto_a_parts::with(src, "route", route));
    pins->drive(0, 2, true);
    pins->drive(5, 4, true);
    runToBreak();
    device->model()->cycle(16);
    unsigned a2 = 0, f4 = 0, rises = 0;
    bool last = pins->level(route ? 5 : 0, route ? 4 : 2);
    for (int n = 0; n < 32; ++n) {
      device->model()->cycle(1);
      a2 += pins->level(0, 2);
      f4 += pins->level(5, 4);
      const bool now = pins->level(route ? 5 : 0, route ? 4 : 2);
      rises += now && !last;
      last = now;
    }
    EXPECT_EQ(route ? f4 : a2, 12u) << "high 3 of every 8 cycles on the routed pin";
    EXPECT_EQ(rises, 4u);
    EXPECT_EQ(route ? a2 : f4, 32u) << "the other pin is the partner's";
  }
}
// The SPI's clock pin by route (0x05E3 bits 1:0): A6, C2, E2; route 3 takes no pin. The host's
// byte clocks eight periods on the routed pin only.
TEST_P(PortMuxPrograms, SpiPinsFollowTheirRoute) {
  struct Pin {
    unsigned port, pin;
  };
  const Pin clocks[3] = {{0, 6}, {2, 2}, {4, 2}};
  for (unsigned route = 0; route < 4; ++route) {
    SCOPED_TRACE("route " + std::to_string(route));
    const unsigned g = route < 2 ? route : 2;
    std::string src = R"(
        loadk r16, {route}
        store [0x05E3], r16
        loadk r16, {sck}
        store [{dir}], r16
        loadk r16, 0x21
        store [0x08C0], r16
        loadk r16, 0x3C
        store [0x08C4], r16
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        break)";
    src = kelto_a_parts::with(src, "route", route);
    src = kelto_a_parts::with(src, "sck", 1u << clocks[g].pin);
    src = kelto_a_parts::with(src, "dir", 0x0401 + 0x20 * clocks[g].port);
    load(src);
    // The routed group's select reads high (an input with the partner's pull-up), so the host
    // stays host.
    pins->drive(clocks[g].port, clocks[g].pin + 1, true);
    unsigned rises[3] = {0, 0, 0};
    bool last[3] = {false, false, false};
    pin_partner::Pins::Stepper step(*pins, [&] {
      for (unsigned k = 0; k < 3; ++k) {
        const bool c = pins->level(clocks[k].port, clocks[k].pin);
        rises[k] += c && !last[k];
        last[k] = c;
      }
    });
    runToBreak();
    for (unsigned k = 0; k < 3; ++k) EXPECT_EQ(rises[k], k == g && route < 3 ? 8u : 0u) << "group " << k;
  }
}

// The divided oscillator (0x006E = 0x74: oscillator 0 over 2^7, 768 time steps a period, 21 1/3
// main-clock cycles) as event generator 0x02 on channel 2, taken by port A's event output (user 9,
// an asynchronous user) at its default pin A2: the pin follows the generator, whose edges fall
// between main-clock edges, high and low 10 or 11 cycles in turn. The route takes the connection
// on the event block's register clock after the one that wrote it, so the program writes the
// user's register twice.
TEST_P(PortMuxPrograms, EventOutputFollowsTheDividedOscillatorOnPinA2) {
  load(R"(
        loadk r16, 0x04
        store [0x0401], r16   ; A2 an output
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x74
        store [0x006E], r16
        loadk r16, 0x02
        store [0x0192], r16   ; channel 2: the divided oscillator
        loadk r16, 3
        store [0x01A9], r16   ; port A's event output takes channel 2
        store [0x01A9], r16   ; the route takes it on this write's clock
idle:   rjump idle)");
  device->model()->cycle(100);
  std::vector<unsigned> runs;  // cycles between changes of the pin's level
  bool level = pins->level(0, 2);
  unsigned since = 0;
  for (int n = 0; n < 220; ++n) {
    device->model()->cycle(1);
    ++since;
    const bool now = pins->level(0, 2);
    if (now == level) continue;
    runs.push_back(since);
    level = now;
    since = 0;
  }
  ASSERT_GE(runs.size(), 18u) << "the pin follows the generator";
  for (size_t k = 1; k < runs.size(); ++k) {  // the first run began before the count
    EXPECT_GE(runs[k], 10u) << "run " << k;
    EXPECT_LE(runs[k], 11u) << "run " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, PortMuxPrograms, ::testing::ValuesIn(kParts));

}  // namespace
