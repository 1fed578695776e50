// The serial ports as software and the pin partner see them, on KeltoA-03 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: characters received on a port's
// receive pin by polling and by interrupt, the transmitter's character timing by its flags and its
// interrupts. Programs that need the ports' pin drive of the serial-port rows are named and skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "assembler/tisk_asm.h"
#include "tests/support/pin_partner.h"
#include "tests/support/kelto_a_parts.h"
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
  src = with(src, "txlo", b + 0x2);
  src = with(src, "flags", b + 0x4);
  src = with(src, "irq", b + 0x5);
  src = with(src, "ctrl", b + 0x6);
  src = with(src, "baudlo", b + 0x8);
  src = with(src, "baudhi", b + 0x9);
  src = with(src, "vrx", 2 * kVector[k]);
  src = with(src, "vdre", 2 * (kVector[k] + 1));
  src = with(src, "vtxc", 2 * (kVector[k] + 2));
  return src;
}

class SerialPrograms : public ::testing::TestWithParam<Part> {
 protected:
  void load(const std::string& source) {
    tisk_asm::Options opt;
    opt.defines[GetParam().build] = 1;
    program = tisk_asm::assemble(source, opt);
    device = std::make_unique<Device>(GetParam().plugin, GetParam().device);
    device->flash(program.bytes());
    device->reset();
    pins = std::make_unique<pin_partner::Pins>(*device);
  }
  unsigned reg(int n) const { return static_cast<unsigned>(device->reg(n)); }
  // Cycles from reset to the break.
  uint64_t runToBreak(uint64_t steps = 200000) {
    const uint64_t start = device->cycles();
    const plugin_host::RunResult r = device->runToBreak(steps);
    EXPECT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
    return device->cycles() - start;
  }

  tisk_asm::Program program;
  std::unique_ptr<Device> device;
  std::unique_ptr<pin_partner::Pins> pins;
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

// Programs whose characters leave the chip on the transmit pin: they need the ports' drive of the
// serial-port pin rows.
TEST_P(SerialPrograms, ConsoleStringOnTheTransmitPin) { GTEST_SKIP() << "needs the ports' serial-port pin rows"; }
TEST_P(SerialPrograms, FrameFormatsOnThePins) { GTEST_SKIP() << "needs the ports' serial-port pin rows"; }
TEST_P(SerialPrograms, InterruptDrivenEcho) { GTEST_SKIP() << "needs the ports' serial-port pin rows"; }
TEST_P(SerialPrograms, LoopbackOverEveryByte) { GTEST_SKIP() << "loopback reads the driven transmit pin"; }
TEST_P(SerialPrograms, StandbyWakeByStartOfFrame) { GTEST_SKIP() << "not yet run through the plug-in"; }
TEST_P(SerialPrograms, AutoBaudBreakAndSync) { GTEST_SKIP() << "not yet run through the plug-in"; }
TEST_P(SerialPrograms, SynchronousModesAgainstAClockedShift) { GTEST_SKIP() << "needs the clock pin's drive"; }
TEST_P(SerialPrograms, DriverEnableAcrossABurst) { GTEST_SKIP() << "needs the direction pin's drive"; }
TEST_P(SerialPrograms, InfraredPulses) { GTEST_SKIP() << "needs the ports' serial-port pin rows"; }
TEST_P(SerialPrograms, AlternatePinsByRoute) { GTEST_SKIP() << "needs the port multiplexer's registers"; }

INSTANTIATE_TEST_SUITE_P(Devices, SerialPrograms, ::testing::ValuesIn(kParts));

}  // namespace
