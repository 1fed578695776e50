// The kelto_a2 chip model behind its binding: the construction reset completes on the chip's own
// clocks and reset controller, leaves the registers at their reset values and the boot routine's
// settings, and the main clock runs at the main oscillator divided by the prescaler's division;
// host resets of kind 2 complete; a sleep instruction holds the CPU in every enabled mode, and an
// interrupt the CPU can take ends idle sleep.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chip_common/wide_bits.h"
#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"
#include "tests/family_a_plugin/chip_trace.h"

namespace {

using kelto_a::Vsim_top;

std::unique_ptr<Model_device> makeDevice(std::string* output) {
  testing::internal::CaptureStdout();
  auto device = std::make_unique<Model_device>("KeltoA-01");
  *output = testing::internal::GetCapturedStdout();
  return device;
}

Vsim_top& chip(Model_device& device) { return *static_cast<Vsim_top*>(device.m_model); }

uint8_t peek(Model_device& device, uint32_t address) {
  device.makeCurrent();
  uint32_t count = 1, type = 1, data = 0;
  device.m_model->dpiPeekMemory(&address, &count, &type, &data, 0);
  EXPECT_EQ(count, 1u) << std::hex << address;
  return static_cast<uint8_t>(data);
}

// Main-oscillator period after reset as the tick generator makes it: an input toggles at the first
// time step at or after its half period of 41.67 time units, three steps of 15.625.
constexpr double kTimeStep = 15.625;
constexpr double kOsc0Period = 2 * 3 * kTimeStep;

class ChipReset : public ::testing::Test {
 protected:
  void SetUp() override { device = makeDevice(&created); }
  std::string created;
  std::unique_ptr<Model_device> device;
};

TEST_F(ChipReset, ConstructionResetCompletesAndLeavesTheResetValues) {
  // Both stages: the reset controller's own sequence, then the boot routine from the boot window,
  // which ends by raising the second reset; no diagnostic line.
  EXPECT_EQ(created, "");
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u) << "out of reset, CPU not waiting";
  EXPECT_EQ(device->m_model->dpiGetPC(0), 0u) << "the application starts at flash address 0";
  struct Reg {
    uint32_t address;
    uint8_t value;
  };
  // Cause flag 0 (power-up): the second reset records no cause; 0x0042: the boot routine's last
  // write (0x07) cleared b0 and set b2:1. The information row carries the configured-part marker,
  // so the routine takes the fuses over: 0x0061 = 0x11 (prescaler on, division 6), 0x0080 = fuse
  // byte 1 (0), a write that clears 0x0084 b7; 0x0083 keeps its default.
  const Reg regs[] = {{0x0040, 0x01}, {0x0042, 0x06}, {0x0061, 0x11}, {0x0080, 0x00}, {0x0083, 0x02}, {0x0084, 0x00}};
  for (const Reg& r : regs) EXPECT_EQ(peek(*device, r.address), r.value) << std::hex << r.address;
  // Every domain of the main clock is out of reset; the domains of bits 4:0 leave it once their
  // bundle clocks run.
  EXPECT_EQ(chip(*device).rst_status & 0xFE0u, 0u);
  EXPECT_EQ(chip(*device).isynt_req_type0_ok, 0u) << "the CPU no longer fetches from the boot window";
}

// The reset leaves the prescaler at division 16; the boot routine's take-over sets division 6.
TEST_F(ChipReset, MainClockIsTheMainOscillatorDividedBySixAfterTheBootRoutine) {
  device->cycle(4);
  const double start = Model_device::m_timeStamp;
  constexpr unsigned kCycles = 64;
  device->cycle(kCycles);
  const double period = (Model_device::m_timeStamp - start) / kCycles;
  EXPECT_DOUBLE_EQ(period, 6 * kOsc0Period);
}

TEST_F(ChipReset, HostResetOfKindTwoCompletes) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(device->reset(RESET_KIND_2), 0);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output, "") << "both stages complete";
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
  EXPECT_EQ(device->m_model->dpiGetPC(0), 0u);
  // The brown-out request is recorded while 0x0042 bit 2 enables it, which the boot routine of the
  // construction reset set; the power-up flag stays.
  EXPECT_EQ(peek(*device, 0x0040), 0x03);
  EXPECT_EQ(peek(*device, 0x0042), 0x06);
}

// After the reset controller's stage the CPU starts at the boot window and runs the routine from
// the window's read port; its last write, 0x07 to 0x0042, raises the second reset, after which the
// CPU starts at flash address 0.
TEST_F(ChipReset, SecondStageRunsTheBootRoutineFromTheWindow) {
  chip_trace::Recorder trace(*device);
  testing::internal::CaptureStdout();
  device->reset(RESET_KIND_2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const auto& e = trace.entries();
  auto first_at = [&e](uint32_t pc) {
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i].pc == pc) return i;
    return e.size();
  };
  const std::size_t boot = first_at(0x1800);
  ASSERT_LT(boot, e.size()) << trace.tail(40);
  std::size_t second = e.size();
  for (std::size_t i = boot; i < e.size(); ++i) {
    ASSERT_TRUE(e[i].pc >= 0x1800 || e[i].rst_status != 0 || i > second) << trace.tail(40);
    if (e[i].write && e[i].address == 0x0042 && e[i].wdata == 0x07 && second == e.size()) second = i;
  }
  ASSERT_LT(second, e.size()) << "no write of 0x07 to 0x0042\n" << trace.tail(60);
  EXPECT_NE(e[second + 2].rst_status & (1u << 5), 0u) << "the write raises the second reset";
  EXPECT_EQ(e.back().pc, 0u);
  EXPECT_EQ(e.back().rst_status & 0xFE0u, 0u);
}

TEST_F(ChipReset, RunsAHundredThousandCyclesWithoutAConvergenceAbort) {
  EXPECT_EQ(device->cycle(100000), nullptr);
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
}

// Writes the prescaler register as the debug port does, through the data bus and the prescaler's
// bus slot, then lets the new value reach the prescaler.
void writePrescaler(Model_device& device, uint8_t value) {
  Vsim_top& c = chip(device);
  constexpr unsigned kAddrLsb = 27, kWdataLsb = 11, kWrLo = 8;
  c.dbg_bus_req_word = uint64_t{0x0061} << kAddrLsb | uint64_t{value * 0x101u} << kWdataLsb |
                       uint64_t{1} << kWrLo;  // the byte in both lanes
  for (int n = 0; n < 8; ++n) {
    device.cycle(1);
    if ((c.dbg_bus_resp & 2u) == 0) break;  // taken
  }
  c.dbg_bus_req_word = 0;
  device.cycle(50);
}

double mainClockPeriod(Model_device& device) {
  const double start = Model_device::m_timeStamp;
  constexpr unsigned kCycles = 32;
  device.cycle(kCycles);
  return (Model_device::m_timeStamp - start) / kCycles;
}

TEST_F(ChipReset, EveryPrescalerCodeDividesByItsTableValue) {
  // Division by code: 2 (v + 1) with v = 0, 1, 3, 7, 15, 31 for codes 0 to 5, 2, 4, 5, 11, 23 for
  // codes 8 to 12, 31 for the others.
  const unsigned kDivision[16] = {2, 4, 8, 16, 32, 64, 64, 64, 6, 10, 12, 24, 48, 64, 64, 64};
  for (unsigned code = 0; code < 16; ++code) {
    writePrescaler(*device, static_cast<uint8_t>(code << 1 | 1u));
    EXPECT_DOUBLE_EQ(mainClockPeriod(*device), kDivision[code] * kOsc0Period) << code;
  }
  writePrescaler(*device, 0x00);
  EXPECT_DOUBLE_EQ(mainClockPeriod(*device), kOsc0Period) << "prescaler off: the source itself";
}

uint32_t modelState(Model_device& device) {
  device.makeCurrent();
  return device.m_model->dpiGetModelState(0);
}

void pokeSleepControl(Model_device& device, uint8_t value) {
  device.makeCurrent();
  uint32_t address = 0x0050, count = 1, type = 1, data = value;
  device.m_model->dpiPokeMemory(&address, &count, &type, &data, 0);
}

// Writes the program into flash and resets: the core stands at its first word.
void loadProgram(Model_device& device, const char* source) {
  const std::vector<uint8_t> bytes = tisk_asm::assemble(source).bytes();
  device.makeCurrent();
  for (uint32_t i = 0; i < bytes.size(); ++i) {
    uint32_t address = i, count = 1, type = 0, data = bytes[i];
    device.m_model->dpiPokeMemory(&address, &count, &type, &data, 0);
  }
  testing::internal::CaptureStdout();
  device.reset(RESET_KIND_2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

uint8_t r16(Model_device& device) { return static_cast<uint8_t>(chip(device).cpu_regs[4]); }

constexpr const char* kSleepProgram = "loadk r16, 1\n sleep\n loadk r16, 2\nstop: rjump stop\n";

TEST_F(ChipReset, SleepInstructionHoldsTheCpuInEveryEnabledMode) {
  for (uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(int(mode));
    loadProgram(*device, kSleepProgram);
    pokeSleepControl(*device, static_cast<uint8_t>(mode << 1 | 1u));
    device->cycle(6);
    EXPECT_EQ(modelState(*device), 2u) << "the CPU waits";
    EXPECT_EQ(chip(*device).sleepctrl_out_b, 1u << mode);
    device->cycle(40);
    EXPECT_EQ(modelState(*device), 2u) << "asleep: nothing wakes it";
    EXPECT_EQ(r16(*device), 1u) << "the word after the sleep instruction has not run";
  }
}

TEST_F(ChipReset, SleepIsIgnoredWhenDisabledOrInModeThree) {
  for (uint8_t value : {0x06, 0x07}) {
    SCOPED_TRACE(int(value));
    loadProgram(*device, kSleepProgram);
    pokeSleepControl(*device, value);
    device->cycle(10);
    EXPECT_EQ(modelState(*device), 0u);
    EXPECT_EQ(r16(*device), 2u) << "the program went on past the sleep instruction";
  }
}

void poke(Model_device& device, uint32_t address, uint8_t value) {
  device.makeCurrent();
  uint32_t count = 1, type = 1, data = value;
  device.m_model->dpiPokeMemory(&address, &count, &type, &data, 0);
}

// The wake half: the program enables interrupts and sleeps; the host then raises the NVM ready
// request (its enable and flag at 0x1003/0x1004), whose vector 30 (word 60) holds the handler. In
// idle sleep any request the CPU can take ends the sleep: the wake event passes the wake sequence,
// the CPU takes the vector, the handler masks the source and counts, and the program goes on after
// the sleep instruction. The deeper modes wake only on the sources of the wake map, which has no
// place for the NVM ready request: the CPU stays asleep.
TEST_F(ChipReset, AnInterruptEndsIdleSleepAndTheProgramGoesOn) {
  constexpr const char* kWakeProgram = R"(
        rjump main
        .org 60
        rjump isr
        .org 0x80
main:   loadk r16, 1
        sset  I
        sleep
        loadk r16, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 0
        store [0x1003], r17
        ireturn
  )";
  for (uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(int(mode));
    loadProgram(*device, kWakeProgram);
    pokeSleepControl(*device, static_cast<uint8_t>(mode << 1 | 1u));
    device->cycle(40);
    ASSERT_EQ(modelState(*device), 2u) << "asleep";
    ASSERT_EQ(r16(*device), 1u);
    poke(*device, 0x1003, 1);
    poke(*device, 0x1004, 1);
    device->cycle(600);
    const uint8_t handled = static_cast<uint8_t>(chip(*device).cpu_regs[5]);  // r20
    if (mode == 0) {
      EXPECT_EQ(modelState(*device), 0u) << "awake";
      EXPECT_EQ(handled, 1u) << "the handler ran once";
      EXPECT_EQ(r16(*device), 2u) << "the program went on after the sleep instruction";
      EXPECT_EQ(peek(*device, 0x0111), 0u) << "the handler returned";
    } else {
      EXPECT_EQ(modelState(*device), 2u) << "still asleep";
      EXPECT_EQ(handled, 0u);
      EXPECT_EQ(r16(*device), 1u);
    }
  }
}

}  // namespace
