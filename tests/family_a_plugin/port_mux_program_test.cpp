// The port multiplexer as software and a pin partner see it, on KeltoA-03 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: the routing registers by store and
// load with their masks, the register a write clears, the empty addresses, the host's view of the
// registers at its own addresses; the peripherals' outputs on their routed pins.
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

class PortMuxPrograms : public ::testing::TestWithParam<Part> {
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
  void runToBreak(uint64_t steps = 20000) {
    const plugin_host::RunResult r = device->runToBreak(steps);
    ASSERT_TRUE(r.hitBreak) << "no break within " << r.steps << " steps, PC 0x" << std::hex << device->pc();
  }
  unsigned reg(int n) const { return static_cast<unsigned>(device->reg(n)); }

  tisk_asm::Program program;
  std::unique_ptr<Device> device;
  std::unique_ptr<pin_partner::Pins> pins;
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

// Outputs of peripherals whose modules this build does not hold yet: each is driven through its
// signal in the model tests of the pin drive (PinOverrides) until the module lands.
TEST_P(PortMuxPrograms, SerialPortTransmitPinMovesWithItsRoute) {
  GTEST_SKIP() << "needs the serial ports' transmitter: serial port 0's transmit pin A0, A4 by 0x05E2";
}
TEST_P(PortMuxPrograms, WaveformOutputsFollowTheirRoute) {
  GTEST_SKIP() << "needs the waveform timer: its compare outputs on the port 0x05E4 selects";
}
TEST_P(PortMuxPrograms, CustomLogicTableDrivesItsRoutedPin) {
  GTEST_SKIP() << "needs the custom logic: a table (and a sequential unit) on its default or alternate pin by 0x05E1";
}
TEST_P(PortMuxPrograms, CaptureTimerOutputFollowsItsRoute) {
  GTEST_SKIP() << "needs the capture timers' counters: a timer's output on its default or alternate pin by 0x05E5";
}
TEST_P(PortMuxPrograms, SpiPinsFollowTheirRoute) {
  GTEST_SKIP() << "needs the SPI's pin logic: its host pins on port A, C or E by 0x05E3";
}

INSTANTIATE_TEST_SUITE_P(Parts, PortMuxPrograms, ::testing::ValuesIn(kParts));

}  // namespace
