// Speed of whole devices as a host drives them: main-clock cycles through the device's cycle(n),
// each made of the chip's clock ticks and the evaluations they make due. Reports the simulated
// main-clock frequency (main-clock cycles per host second, in MHz) and the host time per simulated
// cycle. Each device runs in its deliverable's plug-in, loaded as a host loads it.
//
// Instructions per main-clock cycle are counted by scripts/callgrind_cycles.sh: it runs one row once
// under callgrind with collection on only inside measuredCycles, so the device's creation, reset
// and warm-up stay out of the count.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "frame/host_abi.h"
#include "tests/family_a_plugin/counter_counting_program.h"
#include "tests/family_a_plugin/serial_sending_program.h"
#include "tests/family_a_plugin/timer_routed_program.h"

namespace {

struct Plugin {
  void* handle = nullptr;
  Model* (*ctor)(const char*, ModelError*) = nullptr;
  void (*dtor)(Model*) = nullptr;
};

Plugin load(const char* path) {
  Plugin p;
  p.handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!p.handle) return p;
  p.ctor = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(p.handle, "model_ctor"));
  p.dtor = reinterpret_cast<void (*)(Model*)>(dlsym(p.handle, "model_dtor"));
  return p;
}

// This thread's CPU time, so that the figure holds on a machine shared with builds.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The measured stretch: `count` main-clock cycles of the device (kept out of line: the callgrind
// script collects inside this function only).
__attribute__((noinline)) Breakpoint* measuredCycles(Model* device, unsigned count) { return device->cycle(count); }

// Runs `device` in batches of state.range(0) cycles and reports the simulated speed.
void runBatches(benchmark::State& state, Model* device) {
  const unsigned batch = static_cast<unsigned>(state.range(0));
  device->cycle(16);  // leave the first cycles after reset out of the figure
  double seconds = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    benchmark::DoNotOptimize(measuredCycles(device, batch));
    seconds += threadSeconds() - start;
  }
  const double cycles = static_cast<double>(state.iterations()) * batch;
  state.counters["sim_MHz"] = cycles / seconds * 1e-6;
  state.counters["ns_per_cycle"] = seconds / cycles * 1e9;
  state.SetItemsProcessed(static_cast<int64_t>(cycles));
}

void BM_DeviceCycles(benchmark::State& state, const char* pluginPath, const char* deviceName) {
  const Plugin plugin = load(pluginPath);
  if (!plugin.ctor || !plugin.dtor) {
    state.SkipWithError((std::string("cannot load ") + pluginPath).c_str());
    return;
  }
  ModelError error{};
  Model* device = plugin.ctor(deviceName, &error);
  std::fflush(stdout);  // the binding's reset line, before the benchmark's table
  if (!device) {
    state.SkipWithError((std::string("cannot create ") + deviceName).c_str());
    return;
  }
  runBatches(state, device);
  plugin.dtor(device);
}

// ---- KeltoA-03 and KeltoB-03 running programs from flash ---------------------------------------

// The CRC example with rounds enough that no measurement reaches its break instruction (a round
// takes about 600 cycles).
std::string crcProgram() {
  std::FILE* f = std::fopen(KELTO_EXAMPLES_DIR "/crc16.s", "rb");
  if (!f) return {};
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// A relative jump to itself: the core fetches and branches, nothing else moves.
const char* const kIdleLoop = "idle: rjump idle\n";

// Family A peripherals set running, then the idle loop (or a loop that keeps them moving):
// - the waveform timer counting at /1 with period 50, its overflow event routed through channel 2
//   to capture timer 0, which measures the period;
const char* const kTimerRouted = kelto_a_programs::kTimerRoutedProgram;
// - the ADC converting free-running at the fastest prescaler, against the supply;
const char* const kAdcConverting = R"(
        loadk r16, 0
        store [0x0606], r16
        loadk r16, 0x10
        store [0x0602], r16
        loadk r16, 3
        store [0x0600], r16
        loadk r16, 1
        store [0x0608], r16
idle:   rjump idle
)";
// - the comparator enabled and the four custom-logic tables on its result (each: input 0 the
//   comparator, truth 0x02), the program toggling the comparator's invert bit in its loop.
const char* const kCclAndComparator = R"(
        loadk r16, 1
        store [0x0680], r16
        loadk r17, 0x06
        loadk r18, 0x02
        store [0x01C9], r17
        store [0x01CB], r18
        store [0x01C8], r16
        store [0x01CD], r17
        store [0x01CF], r18
        store [0x01CC], r16
        store [0x01D1], r17
        store [0x01D3], r18
        store [0x01D0], r16
        store [0x01D5], r17
        store [0x01D7], r18
        store [0x01D4], r16
        store [0x01C0], r16
        loadk r16, 0x80
        loadk r17, 0x00
loop:   store [0x0682], r16
        store [0x0682], r17
        rjump loop
)";

// - every pin's input disabled (sense code 4 in each pin control register, ports A to F): the
//   ports' sense clocks gated.
const char* const kPinInputsOff = R"(
        loadk r16, 4
        store [0x0410], r16
        store [0x0411], r16
        store [0x0412], r16
        store [0x0413], r16
        store [0x0414], r16
        store [0x0415], r16
        store [0x0416], r16
        store [0x0417], r16
        store [0x0430], r16
        store [0x0431], r16
        store [0x0432], r16
        store [0x0433], r16
        store [0x0434], r16
        store [0x0435], r16
        store [0x0450], r16
        store [0x0451], r16
        store [0x0452], r16
        store [0x0453], r16
        store [0x0454], r16
        store [0x0455], r16
        store [0x0456], r16
        store [0x0457], r16
        store [0x0470], r16
        store [0x0471], r16
        store [0x0472], r16
        store [0x0473], r16
        store [0x0474], r16
        store [0x0475], r16
        store [0x0476], r16
        store [0x0477], r16
        store [0x0490], r16
        store [0x0491], r16
        store [0x0492], r16
        store [0x0493], r16
        store [0x04B0], r16
        store [0x04B1], r16
        store [0x04B2], r16
        store [0x04B3], r16
        store [0x04B4], r16
        store [0x04B5], r16
        store [0x04B6], r16
idle:   rjump idle
)";

// - every pin an output (0xFF into each port's direction register, ports A to F), outputs standing:
//   the pin drive and the level feedback of all 41 pins, nothing moving.
const char* const kPinsOutput = R"(
        loadk r16, 0xFF
        store [0x0400], r16
        store [0x0420], r16
        store [0x0440], r16
        store [0x0460], r16
        store [0x0480], r16
        store [0x04A0], r16
idle:   rjump idle
)";

// - serial port 0 transmitting without pause (16 cycles a bit), the other three ports off.
const char* const kSerialSending = kelto_a_programs::kSerialSendingProgram;

// - the real-time counter counting on oscillator 2 (period 3, prescaler 1) and its periodic timer
//   running (period field 1), their interrupts off.
const char* const kRtcRunning = kelto_a_programs::kCounterCountingProgram;

// Family B: timers 0, 1 and 2 counting at the undivided I/O clock (their interrupts off), then the
// idle loop: the cost of running timers beside the idle loop's stopped ones.
const char* const kTimersLoop = R"(
        loadk r16, 1
        iowrite 0x25, r16     ; timer 0: clock select 1
        store [0x81], r16     ; timer 1
        store [0xB1], r16     ; timer 2
idle:   rjump idle
)";

// Family B: both serial ports transmitting at the fastest rate and SPI 0 exchanging bytes as host at
// its fastest clock, back to back: the program writes each unit's next byte when it is ready (the
// SPI flag is cleared by its status read and the data write).
const char* const kSerialSpiBusy = R"(
        loadk r16, 0x08
        store [0xC1], r16     ; serial port 0: transmitter on, rate register 0
        store [0xC9], r16     ; serial port 1
        loadk r16, 0x2C
        iowrite 0x04, r16     ; B2, B3, B5 outputs
        loadk r16, 0x50
        store [0x4C], r16     ; SPI 0: enabled, host, clock / 4
        loadk r17, 0x55
        store [0x4E], r17
loop:   load r16, [0xC0]
        skipclr r16, 5
        store [0xC6], r17
        load r16, [0xC8]
        skipclr r16, 5
        store [0xCE], r17
        load r16, [0x4D]
        skipclr r16, 7
        store [0x4E], r17
        rjump loop
)";

// Family B: every module that a power-reduction bit stops, stopped (both registers all ones), then
// the idle loop: what the stopped peripherals still cost.
const char* const kStoppedLoop = R"(
        loadk r16, 0xFF
        store [0x64], r16     ; power reduction 0
        store [0x65], r16     ; power reduction 1
idle:   rjump idle
)";

// `deviceName` of the plug-in at `pluginPath` running `program` (the CRC example when null), after
// its power-on reset (family A's boot routine runs there, outside the figure).
void BM_DeviceProgram(benchmark::State& state, const char* pluginPath, const char* deviceName, bool familyA,
                      const char* program, unsigned setup_cycles = 0) {
  const bool crc = program == nullptr;
  const Plugin plugin = load(pluginPath);
  if (!plugin.ctor || !plugin.dtor) {
    state.SkipWithError((std::string("cannot load ") + pluginPath).c_str());
    return;
  }
  tisk_asm::Options options;
  if (familyA) options.defines["FAMILY_A"] = 1;
  options.defines["ROUNDS"] = 60000;
  const std::string source = crc ? crcProgram() : std::string(program);
  if (source.empty()) {
    state.SkipWithError("cannot read the CRC example");
    return;
  }
  const std::vector<uint8_t> bytes = tisk_asm::assemble(source, options).bytes();
  ModelError error{};
  Model* device = plugin.ctor(deviceName, &error);
  std::fflush(stdout);
  if (!device) {
    state.SkipWithError((std::string("cannot create ") + deviceName).c_str());
    return;
  }
  device->getCore(0)->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  device->cycle(setup_cycles);  // a program's set-up stays out of the figure
  runBatches(state, device);
  plugin.dtor(device);
}

BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoA_01, KELTO_A2_PLUGIN, "KeltoA-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_03, KELTO_B2_PLUGIN, "KeltoB-03")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_crc, KELTO_A2_PLUGIN, "KeltoA-03", true, nullptr)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_idle, KELTO_A2_PLUGIN, "KeltoA-03", true, kIdleLoop)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
// The idle loop once the start-up is over: the watchdog's and the counter's domains have left their
// reset (about 2,700 cycles after the power-on reset) and oscillator 2, which they asked for, stands.
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_idle_settled, KELTO_A2_PLUGIN, "KeltoA-03", true, kIdleLoop, 4000u)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_pins_off, KELTO_A2_PLUGIN, "KeltoA-03", true, kPinInputsOff, 200u)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_pins_out, KELTO_A2_PLUGIN, "KeltoA-03", true, kPinsOutput, 100u)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_serial_tx, KELTO_A2_PLUGIN, "KeltoA-03", true, kSerialSending, 100u)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_timer, KELTO_A2_PLUGIN, "KeltoA-03", true, kTimerRouted)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_adc, KELTO_A2_PLUGIN, "KeltoA-03", true, kAdcConverting)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_ccl, KELTO_A2_PLUGIN, "KeltoA-03", true, kCclAndComparator)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_rtc, KELTO_A2_PLUGIN, "KeltoA-03", true, kRtcRunning)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
// The kelto_a1 deliverable's first device on the idle loop.
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_05_idle, KELTO_A1_PLUGIN, "KeltoA-05", true, kIdleLoop)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_crc, KELTO_B2_PLUGIN, "KeltoB-03", false, nullptr)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_idle, KELTO_B2_PLUGIN, "KeltoB-03", false, kIdleLoop)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_timers, KELTO_B2_PLUGIN, "KeltoB-03", false, kTimersLoop)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_busy, KELTO_B2_PLUGIN, "KeltoB-03", false, kSerialSpiBusy)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
// The stopped row's figure starts once the start-up's slow-clock activity has ended (start-up delay B,
// the watchdog's clock stopping two slow cycles after its request drops: about 130 cycles).
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_stopped, KELTO_B2_PLUGIN, "KeltoB-03", false, kStoppedLoop, 2000)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_01, KELTO_B1_PLUGIN, "KeltoB-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_04, KELTO_B3_PLUGIN, "KeltoB-04")
    ->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
