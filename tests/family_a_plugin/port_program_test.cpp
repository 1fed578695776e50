// The ports as software and a pin partner see them, on KeltoA-03 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: the port registers by load and
// store and through the single-cycle forms, pins driven by a program and seen by the partner every
// cycle, levels driven by the partner and read by a polling loop, pin-change interrupts by sense
// code, the usual ways a handler clears its flag, and the wake from the three sleep modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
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

// Ports A, B, C, D, E, F: their pin-change vectors and widths.
constexpr unsigned kVector[6] = {6, 34, 24, 20, 35, 29};
constexpr unsigned kWidth[6] = {8, 6, 8, 8, 4, 7};
constexpr unsigned long kBlock(unsigned p) { return 0x0400 + 0x20ul * p; }
constexpr unsigned kFast(unsigned p) { return 4 * p; }
const char* const kPortName[6] = {"A", "B", "C", "D", "E", "F"};

class PortPrograms : public kelto_a_parts::PartProgramOnPins {
 protected:
  // Steps instructions until the program counter stands at `label` after one (or `limit` cycles
  // have passed); the main-clock cycles it took.
  unsigned cyclesTo(const char* label, unsigned limit = 2000) {
    const uint64_t target = 2 * static_cast<uint64_t>(program.label(label)), start = device->cycles();
    while (device->cycles() - start < limit) {
      device->core()->step(1);
      if (device->pc() == target) break;
    }
    return static_cast<unsigned>(device->cycles() - start);
  }

};

// Every register of a block by store and load, the set, clear and toggle addresses, the input
// address toggling the output, the pin control fields, the masks of the narrow ports and the holes
// of the map; the same registers through the fast windows; the host's view of them.
TEST_P(PortPrograms, RegistersByStoreAndLoad) {
  load(R"(
        loadk r16, 0xFF
        store [0x0420], r16   ; port B direction: six pins
        load  r0, [0x0420]
        store [0x0480], r16   ; port E: four
        load  r1, [0x0480]
        store [0x04A0], r16   ; port F: seven
        load  r2, [0x04A0]
        loadk r16, 0x0F
        store [0x0404], r16   ; port A output
        loadk r16, 0xA5
        store [0x0401], r16   ; direction set
        load  r3, [0x0403]    ; the direction at every address of its group
        loadk r16, 0x21
        store [0x0402], r16   ; direction clear
        load  r4, [0x0400]
        loadk r16, 0x0C
        store [0x0403], r16   ; direction toggle
        load  r5, [0x0401]
        loadk r16, 0xA5
        store [0x0408], r16   ; the input address toggles the output
        load  r6, [0x0404]
        loadk r16, 0x30
        store [0x0405], r16   ; output set
        loadk r16, 0x0A
        store [0x0406], r16   ; output clear
        loadk r16, 0x81
        store [0x0407], r16   ; output toggle
        load  r7, [0x0407]
        loadk r16, 0x8F
        store [0x0413], r16   ; pin 3: invert, pull-up, sense 7
        load  r8, [0x0413]
        load  r9, [0x0412]    ; pin 2 unchanged
        loadk r16, 0xFF
        store [0x040B], r16   ; holes
        store [0x0418], r16
        store [0x0436], r16   ; port B has no pin 6
        store [0x04B7], r16   ; port F has no pin 7
        load  r10, [0x040B]
        load  r11, [0x0418]
        load  r12, [0x0436]
        load  r13, [0x04B7]
        loadk r16, 0x88
        store [0x0495], r16   ; port E pin 5: invert and pull-up of pin 1, no sense field
        load  r14, [0x0495]
        load  r15, [0x0491]
        loadk r16, 0x5A
        iowrite 0x08, r16     ; port C direction through the fast window
        load  r17, [0x0440]
        loadk r16, 0x3C
        store [0x0445], r16   ; port C output set through the block
        nop
        ioread r18, 0x09
        ioset 0x09, 0         ; single-cycle bit set and clear on the fast window
        ioclr 0x09, 2
        load  r19, [0x0444]
        loadk r16, 0x81
        store [0x044A], r16   ; port control: bit 0 only
        load  r20, [0x044A]
        break)");
  runToBreak();
  const unsigned expect[][2] = {
      {0, 0x3F}, {1, 0x0F}, {2, 0x7F}, {3, 0xA5}, {4, 0x84}, {5, 0x88}, {6, 0xAA}, {7, 0x31},
      {8, 0x8F}, {9, 0x00}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0x88},
      {17, 0x5A}, {18, 0x3C}, {19, 0x39}, {20, 0x01}};
  for (const auto& e : expect) EXPECT_EQ(reg(static_cast<int>(e[0])), e[1]) << "r" << e[0];
  // The host sees the same registers, and the pin levels at the input addresses.
  EXPECT_EQ(device->data(0x0000), 0x88) << "port A direction";
  EXPECT_EQ(device->data(0x0001), 0x31) << "port A output";
  EXPECT_EQ(device->data(0x0413), 0x8F);
  EXPECT_EQ(device->data(0x0440), 0x5A);
  EXPECT_EQ(device->data(0x0009), 0x39);
}

// A program toggles a pin; the partner reads it after every cycle: high one cycle, low three. The
// invert bit flips the driven level. An input pin keeps the level the partner drives.
TEST_P(PortPrograms, ToggleLoopIsSeenEveryCycle) {
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    load(with(R"(
        loadk r16, {inv}
        store [0x0455], r16   ; port C pin 5's control (invert)
        ioset 0x08, 5         ; port C pin 5 an output
loop:   ioset 0x09, 5
        ioclr 0x09, 5
        rjump loop)",
              "inv", invert ? 0x80 : 0));
    device->model()->cycle(40);
    pin_partner::Pins::Watch watch(*pins, 2, 5);
    device->model()->cycle(16);
    const std::vector<uint8_t>& v = watch.levels();
    ASSERT_EQ(v.size(), 16u);
    unsigned first = 0;
    while (first < 4 && v[first] == (invert ? 1 : 0)) ++first;
    ASSERT_LT(first, 4u) << "the pin toggles";
    for (unsigned i = first; i + 4 <= v.size(); i += 4) {
      EXPECT_EQ(v[i], invert ? 0 : 1) << i;
      EXPECT_EQ(v[i + 1], invert ? 1 : 0) << i;
      EXPECT_EQ(v[i + 2], invert ? 1 : 0) << i;
      EXPECT_EQ(v[i + 3], invert ? 1 : 0) << i;
    }
  }
  // An input pin keeps the level the partner drives.
  pins->drive(2, 6, true);
  device->model()->cycle(8);
  EXPECT_TRUE(pins->level(2, 6));
  pins->drive(2, 6, false);
  device->model()->cycle(8);
  EXPECT_FALSE(pins->level(2, 6));
}

// A polling loop sees a level the partner drives, on a synchronous pin and on pin 2 of every port
// with pin-change logic; the latency in main-clock cycles from the drive to the loop's exit is
// pinned. Sense code 4 switches the input off: the loop never sees the level.
TEST_P(PortPrograms, PollingLoopSeesTheLevelTheHostDrives) {
  // From the drive to the loop's exit: the level reaches the input register at the second main-clock
  // edge after the drive, then the loop (a skip and a jump, three cycles) sees it in its next skip:
  // 4 to 6 cycles by the loop's phase.
  constexpr unsigned kFirst = 4, kLast = 6;
  for (unsigned p : {0u, 1u, 2u, 4u, 5u}) {
    for (unsigned n : {1u, 2u}) {
      for (unsigned code : {0u, 4u}) {
        SCOPED_TRACE(std::string("port ") + kPortName[p] + " pin " + std::to_string(n) + " code " +
                     std::to_string(code));
        std::string src = R"(
        loadk r16, {code}
        store [{ctrl}], r16
loop:   skipioset {in}, {n}
        rjump loop
seen:   rjump seen)";
        src = with(src, "code", code);
        src = with(src, "ctrl", kBlock(p) + 0x10 + n);
        src = with(src, "in", kFast(p) + 2);
        src = with(src, "n", n);
        load(src);
        device->model()->cycle(30);
        ASSERT_NE(device->pc(), 2 * static_cast<uint64_t>(program.label("seen")));
        pins->drive(p, n, true);
        const unsigned took = cyclesTo("seen", 60);
        if (code == 4) {
          EXPECT_GE(took, 60u) << "the input is off";
        } else {
          EXPECT_GE(took, kFirst);
          EXPECT_LE(took, kLast);
        }
      }
    }
  }
}

// A handler that counts its entries in r20 and clears its flag by a store of 0xFF to the flag
// register; the host pulses a pin and counts.
std::string countingProgram(unsigned p, unsigned n, unsigned code) {
  std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, {code}
        store [{ctrl}], r16
        sset  I
loop:   inc   r21
        rjump loop
isr:    inc   r20
        loadk r17, 0xFF
        store [{flags}], r17
        ireturn)";
  src = with(src, "vec", 2 * kVector[p]);
  src = with(src, "code", code);
  src = with(src, "ctrl", kBlock(p) + 0x10 + n);
  src = with(src, "flags", kBlock(p) + 0x09);
  return src;
}

// Each sense code's entries for a host pulse: high to low and back (codes 1 both edges, 2 the rising
// one, 3 the falling one, 5 while low, 0 and 4 none), on a synchronous pin and on pin 2.
TEST_P(PortPrograms, PinChangeInterruptsBySenseCode) {
  for (unsigned p : {0u, 1u, 2u, 3u, 4u, 5u}) {
    for (unsigned n : {1u, 2u}) {
      for (unsigned code : {0u, 1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(std::string("port ") + kPortName[p] + " pin " + std::to_string(n) + " code " +
                     std::to_string(code));
        load(countingProgram(p, n, code));
        pins->drive(p, n, true);
        device->model()->cycle(60);
        const unsigned before = reg(20);
        EXPECT_EQ(before, 0u) << "a steady high level raises nothing";
        pins->drive(p, n, false);
        device->model()->cycle(40);
        const unsigned low = reg(20);
        pins->drive(p, n, true);
        device->model()->cycle(40);
        const unsigned after = reg(20);
        device->model()->cycle(40);
        EXPECT_EQ(reg(20), after) << "nothing more while high";
        EXPECT_GT(reg(21), 20u) << "the main loop runs between the entries";
        switch (code) {
          case 1: EXPECT_EQ(low, 1u); EXPECT_EQ(after, 2u); break;
          case 2: EXPECT_EQ(low, 0u); EXPECT_EQ(after, 1u); break;
          case 3: EXPECT_EQ(low, 1u); EXPECT_EQ(after, 1u); break;
          case 5:  // entries while the synchronised level is low: it lags the pin by up to one entry
            EXPECT_GE(low, 2u);
            EXPECT_LE(after, low + 1) << "entries while low only";
            break;
          default: EXPECT_EQ(after, 0u); break;
        }
      }
    }
  }
}

// A pin the host moves after a long idle stretch, in which the sense clocks only followed the main
// clock with nothing else moving, still reaches the input register and raises its entry on both
// edges: a synchronous pin and pin 2 of a port whose clocks are formed by their own run (A, C) and
// of port D, whose pin clocks are the main clock.
TEST_P(PortPrograms, APinMovedAfterALongIdleStretchIsSeen) {
  for (const auto& [p, n] : {std::pair{0u, 1u}, std::pair{2u, 2u}, std::pair{3u, 2u}, std::pair{5u, 1u}}) {
    SCOPED_TRACE(std::string("port ") + kPortName[p] + " pin " + std::to_string(n));
    load(countingProgram(p, n, 1));
    pins->drive(p, n, true);
    device->model()->cycle(1000);
    ASSERT_EQ(reg(20), 0u) << "nothing while the level stands";
    ASSERT_TRUE(pins->level(p, n));
    pins->drive(p, n, false);
    device->model()->cycle(40);
    EXPECT_FALSE(pins->level(p, n)) << "the low level reached the input register";
    EXPECT_EQ(reg(20), 1u) << "the falling edge's entry";
    pins->drive(p, n, true);
    device->model()->cycle(40);
    EXPECT_EQ(reg(20), 2u) << "the rising edge's entry";
  }
}

// The usual ways a handler clears its flag: the block's flag register, the fast window's through
// the data bus, and the single-cycle write and bit set. Each runs the handler once per edge, with
// the main loop between, and the flag reads 0 afterwards.
TEST_P(PortPrograms, HandlerClearsItsFlagEveryUsualWay) {
  const char* const forms[] = {"loadk r17, 0x08\n store [{blkflags}], r17", "loadk r17, 0x08\n store [{fastflags}], r17",
                               "loadk r17, 0x08\n iowrite {ioflags}, r17", "ioset {ioflags}, 3"};
  for (unsigned p = 0; p < 6; ++p) {
    for (const char* form : forms) {
      SCOPED_TRACE(std::string("port ") + kPortName[p] + ": " + form);
      std::string src = std::string(R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [{ctrl}], r16
        sset  I
loop:   inc   r21
        rjump loop
isr:    inc   r20
        )") + form + R"(
        ireturn)";
      src = with(src, "vec", 2 * kVector[p]);
      src = with(src, "ctrl", kBlock(p) + 0x13);
      src = with(src, "blkflags", kBlock(p) + 0x09);
      src = with(src, "fastflags", kFast(p) + 3);
      src = with(src, "ioflags", kFast(p) + 3);
      load(src);
      device->model()->cycle(40);
      for (unsigned k = 1; k <= 4; ++k) {
        const unsigned loops = reg(21);
        pins->drive(p, 3, k % 2 == 1);
        device->model()->cycle(40);
        EXPECT_EQ(reg(20), k) << "edge " << k;
        EXPECT_GT(reg(21), loops + 5) << "the main loop ran";
        EXPECT_EQ(device->data(kFast(p) + 3), 0) << "flag cleared";
      }
    }
  }
}

// Two pins flagged in one cycle, each cleared by its own bit set: two entries. A bit clear on the
// flags clears none; a bit set on the input address toggles that output bit alone.
TEST_P(PortPrograms, BitSetClearsOneFlagAndBitClearNone) {
  load(R"(
        rjump main
        .org 12
        rjump isr
        .org 0x80
main:   loadk r16, 1
        store [0x0411], r16   ; port A pins 1 and 3: any change
        store [0x0413], r16
        loadk r16, 0x50
        store [0x0404], r16   ; outputs 4 and 6 high (inputs: not driven)
        sset  I
loop:   inc   r21
        rjump loop
isr:    inc   r20
        skipioclr 0x03, 1
        rjump one
        ioset 0x03, 3
        ireturn
one:    ioset 0x03, 1
        ireturn)");
  device->model()->cycle(40);
  const uint8_t now = device->data(0x0408);
  device->setData(0x0408, static_cast<uint8_t>(now | 0x0A));  // both pins in one write
  device->model()->cycle(60);
  EXPECT_EQ(reg(20), 2u) << "one entry per flag";
  EXPECT_EQ(device->data(0x0003), 0);

  load(R"(
        loadk r16, 1
        store [0x0411], r16
        loadk r16, 0x50
        store [0x0404], r16
        nop
        nop
        nop
        nop
        nop
        nop
        ioclr 0x03, 0         ; a bit clear on the flags
        ioread r22, 0x03
        ioset 0x02, 4         ; a bit set on the input address
        ioread r23, 0x01
        break)");
  device->model()->cycle(4);
  pins->drive(0, 1, true);
  runToBreak();
  EXPECT_EQ(reg(22), 0x02u) << "the flag stays";
  EXPECT_EQ(reg(23), 0x40u) << "output 4 toggled, 6 kept";
}

// Idle, standby and power-down end on a host edge of pin 2 and of a synchronous pin with code 1:
// the handler runs once and the program goes on after the sleep instruction. A pin with code 0
// does not wake.
TEST_P(PortPrograms, PinEdgesWakeEverySleepMode) {
  for (unsigned p = 0; p < 6; ++p) {
    for (unsigned n : {1u, 2u}) {
      for (unsigned mode : {0u, 1u, 2u}) {
        for (unsigned code : {1u, 0u}) {
          SCOPED_TRACE(std::string("port ") + kPortName[p] + " pin " + std::to_string(n) + " mode " +
                       std::to_string(mode) + " code " + std::to_string(code));
          std::string src = R"(
        rjump main
        .org {vec}
        rjump isr
        .org 0x80
main:   loadk r16, {code}
        store [{ctrl}], r16
        loadk r16, {sleep}
        store [0x0050], r16
        loadk r18, 1
        sset  I
        sleep
        loadk r18, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 0xFF
        store [{flags}], r17
        ireturn)";
          src = with(src, "vec", 2 * kVector[p]);
          src = with(src, "code", code);
          src = with(src, "ctrl", kBlock(p) + 0x10 + n);
          src = with(src, "sleep", mode << 1 | 1u);
          src = with(src, "flags", kBlock(p) + 0x09);
          load(src);
          device->model()->cycle(60);
          ASSERT_EQ(reg(18), 1u) << "asleep";
          pins->drive(p, n, true);
          device->model()->cycle(200);
          if (code == 1) {
            EXPECT_EQ(reg(20), 1u) << "the handler ran once";
            EXPECT_EQ(reg(18), 2u) << "the program went on";
          } else {
            EXPECT_EQ(reg(20), 0u);
            EXPECT_EQ(reg(18), 1u) << "still asleep";
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parts, PortPrograms, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           return "KeltoA" + std::string(info.param.device).substr(7);
                         });

}  // namespace
