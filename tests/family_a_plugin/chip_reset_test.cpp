// The kelto_a2 chip model behind its binding: the construction reset completes on the chip's own
// clocks and reset controller, leaves the registers at their reset values and the boot routine's
// settings, and the main clock runs at the main oscillator divided by the prescaler's division;
// host resets of kind 2 and power-on resets complete, a host reset of kind 1 acts only with both of
// its enables, and a program's software reset records its cause and restarts the chip; a switch of
// the main-clock source and the prescaler's handshake show in the clock status; a sleep instruction
// holds the CPU in every enabled mode, an interrupt the CPU can take ends idle sleep, and the
// brown-out monitor's interrupt ends standby and power-down with the controller's clock stopped.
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
#include "tests/family_a_plugin/load_program.h"
#include "tests/family_a_plugin/nvm_ready_wake_program.h"
#include "tests/family_a_plugin/software_reset_program.h"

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

// The chip as the reset controller leaves it after a power-on reset from the host, before the boot
// routine runs: in the cycles in which the CPU, out of reset, still stands at the boot window's
// first word, the main clock runs at the main oscillator divided by 16 (the prescaler's reset
// code) and the registers read their reset values.
TEST_F(ChipReset, ResetValuesAndDivisionSixteenBeforeTheBootRoutine) {
  static constexpr uint16_t kRegs[] = {0x0040, 0x0042, 0x0061, 0x0071, 0x0072, 0x0075, 0x0079,
                                       0x0080, 0x0082, 0x0083, 0x0084, 0x0091, 0x0092};
  constexpr std::size_t kCount = sizeof kRegs / sizeof kRegs[0];
  struct Watch {
    Model_device* device = nullptr;
    std::vector<double> times;  // of the cycles out of reset at the window's first word
    uint8_t regs[kCount] = {};
    bool left = false;  // the CPU has left the first word
    static void onCycle(Model*, void* user) {
      auto* w = static_cast<Watch*>(user);
      if (w->left || w->device->m_model->dpiGetModelState(0) != 0) return;
      if (chip(*w->device).sim_pc * 2u != 0x1800u) {
        w->left = !w->times.empty();
        return;
      }
      w->times.push_back(Model_device::m_timeStamp);
      for (std::size_t i = 0; i < kCount; ++i) {
        uint32_t address = kRegs[i], count = 1, type = 1, data = 0;
        w->device->m_model->dpiPeekMemory(&address, &count, &type, &data, 0);
        w->regs[i] = static_cast<uint8_t>(data);
      }
    }
  } watch;
  watch.device = device.get();
  const int id = device->addCycleCallback(&Watch::onCycle, &watch);
  testing::internal::CaptureStdout();
  device->reset(RESET_POWER_ON);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  device->removeCycleCallback(id);

  ASSERT_TRUE(watch.left);
  const std::size_t n = watch.times.size();
  ASSERT_GE(n, 3u);
  EXPECT_DOUBLE_EQ((watch.times[n - 1] - watch.times[0]) / double(n - 1), 16 * kOsc0Period);
  const uint8_t expected[kCount] = {0x01, 0x01, 0x07, 0x40, 0x03, 0x02, 0x18,
                                    0x05, 0x04, 0x02, 0x80, 0x3E, 0x10};
  for (std::size_t i = 0; i < kCount; ++i)
    EXPECT_EQ(watch.regs[i], expected[i]) << std::hex << kRegs[i];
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

// A power-on reset from the host passes both stages again and starts the cause register afresh:
// only the power-up flag, whatever the flags held before.
TEST_F(ChipReset, HostPowerOnResetCompletesWithOnlyThePowerUpCause) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(device->reset(RESET_KIND_2), 0);
  ASSERT_EQ(peek(*device, 0x0040), 0x03);
  EXPECT_EQ(device->reset(RESET_POWER_ON), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
  EXPECT_EQ(device->m_model->dpiGetPC(0), 0u);
  EXPECT_EQ(peek(*device, 0x0040), 0x01);
  EXPECT_EQ(peek(*device, 0x0042), 0x06) << "the boot routine ran again";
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
  for (std::size_t i = second; i < e.size(); ++i)
    ASSERT_EQ(e[i].rst_status & 0xFC0u, 0u) << "the CPU's reset alone, the peripherals run on\n"
                                            << trace.tail(40);
  EXPECT_EQ(e.back().pc, 0u);
  EXPECT_EQ(e.back().rst_status & 0xFE0u, 0u);
}

// The domains of reset bits 0 and 1 (the watchdog's and the real-time counter's) take their clocks
// from oscillator 2's prescaler (bits 3 and 4) and ask for that oscillator while they are held: the
// construction reset leaves them held, and they leave their reset at the second rising edge of their
// clocks (16 and 32 oscillator-2 periods of about 56 main-clock cycles), bit 0 first. Bit 3 has no
// clock and stays set. Then nothing asks for oscillator 2: its input leaves the run mask and stops,
// so its prescaler and the counter's sampled source clock stand.
TEST_F(ChipReset, HeldDomainsOnOscillatorTwoLeaveTheirResetThenTheOscillatorStops) {
  for (const char* name : {"KeltoA-01", "KeltoA-03"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStdout();
    auto d = std::make_unique<Model_device>(name);
    testing::internal::GetCapturedStdout();
    const Vsim_top& c = chip(*d);
    ASSERT_EQ(c.rst_status & 0x1Bu, 0x0Bu) << "bits 0, 1 and 3 held after the construction reset, bit 4 out";
    EXPECT_NE(c.sim_clk_enable & 4u, 0u) << "the held domains ask for oscillator 2";
    constexpr unsigned kStep = 50;
    unsigned bit0 = 0, bit1 = 0, stopped = 0;
    for (unsigned n = kStep; n <= 5000 && !stopped; n += kStep) {
      d->cycle(kStep);
      if (!bit0 && !(c.rst_status & 1u)) bit0 = n;
      if (!bit1 && !(c.rst_status & 2u)) bit1 = n;
      if (bit1 && !(c.sim_clk_enable & 4u)) stopped = n;
    }
    ASSERT_NE(bit0, 0u) << "bit 0 leaves its reset";
    ASSERT_NE(bit1, 0u) << "bit 1 leaves its reset";
    ASSERT_NE(stopped, 0u) << "oscillator 2 leaves the run mask";
    EXPECT_LE(bit0, 2000u);
    EXPECT_LE(bit1, 3500u);
    EXPECT_LT(bit0, bit1) << "bit 0's clock runs at twice bit 1's";
    EXPECT_LE(stopped - bit1, 500u) << "a few oscillator-2 edges of its stop synchronisers";
    EXPECT_EQ(c.rst_status & 0x18u, 0x08u) << "bit 3 stays held, bit 4 out";
    EXPECT_EQ(c.clkctrl_req_vec & (1u << 7 | 1u << 9), 0u) << "no request of oscillator 2 left";
    const uint8_t input = c.sim_clk_in & 4u, prescaler = c.clkctrl_ripple_a, source = c.rtc_clk_meta;
    for (int k = 0; k < 20; ++k) {
      d->cycle(kStep);
      ASSERT_EQ(c.sim_clk_in & 4u, input) << "the input stands";
      ASSERT_EQ(c.clkctrl_ripple_a, prescaler) << "the prescaler stands";
      ASSERT_EQ(c.rtc_clk_meta, source);
      ASSERT_EQ(c.rtc_clk_sync_q, source) << "the counter's sampled source clock stands";
    }
  }
}

TEST_F(ChipReset, RunsAHundredThousandCyclesWithoutAConvergenceAbort) {
  EXPECT_EQ(device->cycle(100000), nullptr);
  device->makeCurrent();
  EXPECT_EQ(device->m_model->dpiGetModelState(0), 0u);
}

// A register write as the debug port makes it, through the data bus: the request word.
uint64_t debugWrite(uint16_t address, uint8_t value) {
  constexpr unsigned kAddrLsb = 27, kWdataLsb = 11, kWrLo = 8;
  return uint64_t{address} << kAddrLsb | uint64_t{value * 0x101u} << kWdataLsb |
         uint64_t{1} << kWrLo;  // the byte in both lanes
}
bool debugWriteTaken(const Vsim_top& c) { return (c.dbg_bus_resp & 2u) == 0; }

// Writes the prescaler register as the debug port does, through the data bus and the prescaler's
// bus slot, then lets the new value reach the prescaler. The request word is set in the store from
// outside the model, so the model is told (osc_unsettle) as a host write would tell it: the
// evaluations that leave logic out rest on a store only the pass and the host's writes move.
void writePrescaler(Model_device& device, uint8_t value) {
  Vsim_top& c = chip(device);
  c.dbg_bus_req_word = debugWrite(0x0061, value);
  c.osc_unsettle();
  for (int n = 0; n < 8; ++n) {
    device.cycle(1);
    if (debugWriteTaken(c)) break;
  }
  c.dbg_bus_req_word = 0;
  c.osc_unsettle();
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

// Runs the device by single time steps as the frame's tick does, recording every change of the
// main clock: its time and the level it changed to.
struct ClockTrace {
  struct Change {
    double time;
    uint8_t level;
  };
  std::vector<Change> changes;
  // Time of the first step after which the step function answered false, or a negative value.
  double until = -1;
};

template <typename Step>
ClockTrace traceMainClock(Model_device& device, unsigned steps, Step&& each_step) {
  ClockTrace trace;
  device.makeCurrent();
  Vsim_top& c = chip(device);
  uint8_t level = c.clk_main & 1u;
  for (unsigned n = 0; n < steps; ++n) {
    Model_device::m_timeStamp += device.m_model->dpiGetTimeStep();
    uint32_t due = 0;
    device.m_model->dpiTick(&due);
    if (due) device.m_model->eval();
    if ((c.clk_main & 1u) != level) {
      level = c.clk_main & 1u;
      trace.changes.push_back({Model_device::m_timeStamp, level});
    }
    if (!each_step(c) && trace.until < 0) trace.until = Model_device::m_timeStamp;
  }
  return trace;
}

// The main clock moves from oscillator 0 to oscillator 4 (selection 3) with the prescaler off, so
// the main clock is the source itself: the switch status stays busy until the new source runs the
// main clock, and no high or low phase around the switch is shorter than the shorter source half
// period (oscillator 4 toggles every second time step, oscillator 0 every third). The main clock
// then runs at oscillator 4's period, which also needs the clock input of oscillator 4 enabled
// while its oscillator is requested.
TEST_F(ChipReset, SourceSwitchLeavesNoShortPulseAndStaysBusyUntilDone) {
  writePrescaler(*device, 0x00);
  Vsim_top& c = chip(*device);
  ASSERT_EQ(c.clkctrl_switch_busy, 0);
  ASSERT_EQ(peek(*device, 0x0063) & 1u, 0u);
  c.dbg_bus_req_word = debugWrite(0x0060, 0x03);
  c.osc_unsettle();
  bool busy_seen = false;
  unsigned rises = 0;
  uint8_t main_before = c.clk_main & 1u;
  const ClockTrace trace = traceMainClock(*device, 4000, [&](Vsim_top& m) {
    rises += !main_before && (m.clk_main & 1u);
    main_before = m.clk_main & 1u;
    // The request stands until the bus has taken it (its response is first seen a cycle later).
    if (m.dbg_bus_req_word != 0 && rises >= 2 && debugWriteTaken(m)) {
      m.dbg_bus_req_word = 0;
      m.osc_unsettle();
    }
    busy_seen |= m.clkctrl_switch_busy != 0;
    return !busy_seen || m.clkctrl_switch_busy != 0;  // false once the switch has ended
  });
  ASSERT_TRUE(busy_seen) << "the write starts a switch";
  ASSERT_GT(trace.until, 0) << "the switch ends";
  EXPECT_EQ(c.clkctrl_main_sel, 3);
  EXPECT_EQ(c.clkctrl_src_cur, 1u << 3) << "the new source runs the main clock";
  EXPECT_EQ(peek(*device, 0x0063) & 1u, 0u) << "the status bit follows";

  constexpr double kOsc4Half = 2 * kTimeStep, kOsc0Half = 3 * kTimeStep;
  const auto& ch = trace.changes;
  ASSERT_GT(ch.size(), 20u);
  for (std::size_t i = 1; i < ch.size(); ++i)
    EXPECT_GE(ch[i].time - ch[i - 1].time, kOsc4Half - 1e-9)
        << "phase " << int(ch[i - 1].level) << " ending at " << ch[i].time;
  // After the switch: whole periods of oscillator 4; before the write: of oscillator 0.
  const std::size_t last = ch.size() - 1;
  EXPECT_DOUBLE_EQ(ch[last].time - ch[last - 2].time, 2 * kOsc4Half);
  EXPECT_DOUBLE_EQ(ch[2].time - ch[0].time, 2 * kOsc0Half);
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

// Writes the program into flash and resets: the core stands at its first word, nothing printed.
void loadProgram(Model_device& device, const char* source) {
  EXPECT_EQ(kelto_a_programs::loadProgram(device, source), "");
}

uint8_t r16(Model_device& device) { return static_cast<uint8_t>(chip(device).cpu_regs[4]); }
uint8_t r20(Model_device& device) { return static_cast<uint8_t>(chip(device).cpu_regs[5]); }

// A program writes the prescaler through the protected-write window (key 0xD8 to 0x0034) and
// reads the clock status at once and two instructions later: bit 1 reads 1 while the write's
// handshake with the source domain is under way and 0 after it; the prescaler holds the new value.
TEST_F(ChipReset, ClockStatusShowsThePrescalerHandshakeUntilItEnds) {
  loadProgram(*device, R"(
        loadk   r17, 0xD8
        store   [0x0034], r17
        loadk   r17, 0x03
        store   [0x0061], r17
        load    r18, [0x0063]
        load    r19, [0x0063]
        load    r20, [0x0061]
stop:   rjump   stop
  )");
  device->cycle(60);
  const uint32_t regs = chip(*device).cpu_regs[4];  // r19:r16
  const uint8_t first = static_cast<uint8_t>(regs >> 16), later = static_cast<uint8_t>(regs >> 24);
  EXPECT_EQ(first & 2u, 2u) << "handshake under way";
  EXPECT_EQ(later & 2u, 0u) << "handshake over";
  EXPECT_EQ(r20(*device), 0x03);
}

// A program asks for a software reset through the protected write of 0x0041 (key 0xD8 to 0x0034
// opens the window for the next write) unless cause flag 4 says the reset already happened; after it the
// chip passes both reset stages again and the program takes the other path. Cause flag 4 is set
// beside the power-up flag, and the boot routine's second reset adds no cause.
TEST_F(ChipReset, SoftwareResetRecordsCauseFourAndRestartsTheProgram) {
  loadProgram(*device, kelto_a_programs::kSoftwareResetProgram);
  EXPECT_EQ(peek(*device, 0x0040) & 0x10u, 0u);
  // While the chip is in reset a cycle of the frame is one time step.
  for (int n = 0; n < 200000 && r20(*device) != 0x42; ++n) device->cycle(1);
  EXPECT_EQ(r20(*device), 0x42) << "the program ran again after the reset";
  EXPECT_EQ(peek(*device, 0x0040), 0x13) << "software, brown-out request of the host reset, power-up";
  EXPECT_EQ(modelState(*device), 0u);
}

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
  for (uint8_t mode : {0, 1, 2}) {
    SCOPED_TRACE(int(mode));
    loadProgram(*device, kelto_a_programs::kNvmReadyWakeProgram);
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

// A host reset of kind 1 (the external reset line) acts only while both of its enables are set:
// 0x0042 bit 1, which the boot routine sets (programs cannot write the register after it; the test
// clears the bit through the debug port), and bit 3 of 0x0F05, which the boot routine copies from
// fuse 5. With both, the chip passes both reset stages, records cause 2 and the program starts
// again; without either, the request is ignored, the binding reports that no reset completed and
// the program runs on.
TEST_F(ChipReset, HostResetOfKindOneActsOnlyWithBothEnables) {
  struct Case {
    bool fuse_b3;
    uint8_t reg0042;
    bool acts;
  };
  const Case cases[] = {{false, 0x06, false}, {true, 0x04, false}, {true, 0x06, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fuse_b3 << " " << int(c.reg0042));
    device->makeCurrent();
    uint32_t address = 0x1285;
    uint32_t fuse5 = device->m_model->dpiPeekFuses(&address);
    fuse5 = c.fuse_b3 ? (fuse5 | 0x08u) : (fuse5 & ~0x08u);
    device->m_model->dpiPokeFuses(&address, &fuse5);
    // Its reset of kind 2 lets the boot routine copy the fuse.
    loadProgram(*device, "load r16, [0x0040]\n loadk r20, 0x42\nstop: rjump stop\n");
    device->cycle(20);
    ASSERT_EQ(r20(*device), 0x42);
    ASSERT_EQ(peek(*device, 0x0042), 0x06) << "both enables of the boot routine";
    poke(*device, 0x0042, c.reg0042);
    ASSERT_EQ(peek(*device, 0x0042), c.reg0042);
    const uint8_t causes = peek(*device, 0x0040);
    ASSERT_EQ(causes & 0x04u, 0u);
    chip(*device).cpu_regs[5] = 0;  // r20: set again only by a new start of the program

    testing::internal::CaptureStdout();
    device->reset(RESET_KIND_1);
    const std::string output = testing::internal::GetCapturedStdout();
    device->cycle(20);
    EXPECT_EQ(modelState(*device), 0u);
    if (c.acts) {
      EXPECT_EQ(output, "") << "both stages complete";
      EXPECT_EQ(r20(*device), 0x42) << "the program started again";
      EXPECT_EQ(r16(*device), causes | 0x04u) << "cause 2 recorded beside the earlier ones";
    } else {
      EXPECT_NE(output, "") << "no reset completed";
      EXPECT_EQ(r20(*device), 0u) << "the program ran on at its loop";
      EXPECT_EQ(peek(*device, 0x0040), causes) << "no cause recorded";
    }
  }
}

// Standby and power-down end on the brown-out monitor's interrupt, a source of the wake map that
// needs no controller clock. The program enables the monitor's interrupt (0x0089 bit 0, either
// crossing) and sleeps; the sleep controller's clock stops with the state machine in its sleep
// state. The test then drives the monitor's input: the wake request comes without a controller
// clock, the hold latch keeps it, the wake synchroniser on the main clock opens the controller's
// clock, the wake sequence runs, the CPU takes the monitor's vector (2, word 4), the handler clears
// the flag and counts, and the program goes on after the sleep instruction.
TEST_F(ChipReset, TheMonitorsInterruptEndsStandbyAndPowerDownSleep) {
  constexpr const char* kWakeProgram = R"(
        rjump main
        .org 4
        rjump isr
        .org 0x80
main:   loadk r17, 1
        store [0x0089], r17
        loadk r16, 1
        sset  I
        sleep
        loadk r16, 2
stop:   rjump stop
isr:    inc   r20
        loadk r17, 1
        store [0x008A], r17
        ireturn
  )";
  constexpr unsigned kClkSleep = kelto_a::net::clk_sleepctrl;
  for (uint8_t mode : {1, 2}) {
    SCOPED_TRACE(int(mode));
    loadProgram(*device, kWakeProgram);
    Vsim_top& m = chip(*device);
    m.bod_clk_in = 0;
    pokeSleepControl(*device, static_cast<uint8_t>(mode << 1 | 1u));
    device->cycle(40);
    ASSERT_EQ(modelState(*device), 2u) << "asleep";
    const uint8_t asleep = static_cast<uint8_t>(2 + mode);
    ASSERT_EQ(m.sleepctrl_fsm_state, asleep);
    // While asleep a cycle of the frame is one time step: the controller's clock never rises.
    unsigned controller_high = 0;
    for (int n = 0; n < 200; ++n) {
      device->cycle(1);
      controller_high += m.clk_clkctrl[kClkSleep] & 1u;
    }
    EXPECT_EQ(controller_high, 0u) << "the controller's clock is stopped";
    ASSERT_EQ(m.sleepctrl_fsm_state, asleep);
    ASSERT_EQ(m.sleepctrl_wake_hold, 0);

    m.bod_clk_in = 1;  // a crossing of the monitored level
    bool held_while_stopped = false;
    for (int n = 0; n < 400 && m.sleepctrl_fsm_state == asleep; ++n) {
      device->cycle(1);
      if (m.sleepctrl_fsm_state == asleep && (m.sleepctrl_wake_hold & 1u) && !(m.clk_clkctrl[kClkSleep] & 1u))
        held_while_stopped = true;
    }
    EXPECT_TRUE(held_while_stopped) << "the hold latch kept the wake while the clock was stopped";
    EXPECT_EQ(m.sleepctrl_fsm_state, 5u) << "the wake sequence starts";
    device->cycle(600);
    EXPECT_EQ(modelState(*device), 0u) << "awake";
    EXPECT_EQ(r20(*device), 1u) << "the handler ran once";
    EXPECT_EQ(r16(*device), 2u) << "the program went on after the sleep instruction";
    EXPECT_EQ(m.sleepctrl_wake_hold, 0) << "the latch let go once awake";
    EXPECT_EQ(peek(*device, 0x008A), 0u) << "the handler cleared the flag";
  }
}

}  // namespace

