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

// Family B: timers 0, 1 and 2 counting at the undivided I/O clock (their interrupts off), then the
// idle loop: the cost of running timers beside the idle loop's stopped ones.
const char* const kTimersLoop = R"(
        loadk r16, 1
        iowrite 0x25, r16     ; timer 0: clock select 1
        store [0x81], r16     ; timer 1
        store [0xB1], r16     ; timer 2
idle:   rjump idle
)";

enum class Program { kCrc, kIdle, kTimers };

// `deviceName` of the plug-in at `pluginPath` running the CRC example, the idle loop or (family B)
// the running timers, after its power-on reset (family A's boot routine runs there, outside the
// figure).
void BM_DeviceProgram(benchmark::State& state, const char* pluginPath, const char* deviceName, bool familyA,
                      Program program) {
  const Plugin plugin = load(pluginPath);
  if (!plugin.ctor || !plugin.dtor) {
    state.SkipWithError((std::string("cannot load ") + pluginPath).c_str());
    return;
  }
  tisk_asm::Options options;
  if (familyA) options.defines["FAMILY_A"] = 1;
  options.defines["ROUNDS"] = 60000;
  const std::string source = program == Program::kCrc    ? crcProgram()
                             : program == Program::kIdle ? std::string(kIdleLoop)
                                                         : std::string(kTimersLoop);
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
  runBatches(state, device);
  plugin.dtor(device);
}

BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoA_01, KELTO_A2_PLUGIN, "KeltoA-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_03, KELTO_B2_PLUGIN, "KeltoB-03")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_crc, KELTO_A2_PLUGIN, "KeltoA-03", true, Program::kCrc)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoA_03_idle, KELTO_A2_PLUGIN, "KeltoA-03", true, Program::kIdle)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_crc, KELTO_B2_PLUGIN, "KeltoB-03", false, Program::kCrc)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_idle, KELTO_B2_PLUGIN, "KeltoB-03", false, Program::kIdle)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceProgram, KeltoB_03_timers, KELTO_B2_PLUGIN, "KeltoB-03", false, Program::kTimers)
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_01, KELTO_B1_PLUGIN, "KeltoB-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_04, KELTO_B3_PLUGIN, "KeltoB-04")
    ->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
