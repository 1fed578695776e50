// Speed of whole devices as a host drives them: main-clock cycles through the device's cycle(n),
// each made of the chip's clock ticks and the evaluations they make due. Reports the simulated
// main-clock frequency (main-clock cycles per host second, in MHz) and the host time per simulated
// cycle. Each device runs in its deliverable's plug-in, loaded as a host loads it.
//
// KeltoB-03 also runs programs: the CRC example (enough rounds never to reach its break) and an
// idle loop (a relative jump to itself). For an instruction count by callgrind over the measured
// stretch only, `--stretch=<row> --cycles=N` runs one row's cycles once, outside the benchmark
// runner, through measuredStretch() (scripts/callgrind_cycles.sh collects that function only).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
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

// The cycles whose host cost callgrind counts (kept out of line so that it can be named).
__attribute__((noinline)) void measuredStretch(Model* device, unsigned cycles) {
  benchmark::DoNotOptimize(device->cycle(cycles));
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
  const unsigned batch = static_cast<unsigned>(state.range(0));
  device->cycle(16);  // leave the first cycles after reset out of the figure
  double seconds = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    benchmark::DoNotOptimize(device->cycle(batch));
    seconds += threadSeconds() - start;
  }
  const double cycles = static_cast<double>(state.iterations()) * batch;
  state.counters["sim_MHz"] = cycles / seconds * 1e-6;
  state.counters["ns_per_cycle"] = seconds / cycles * 1e9;
  state.SetItemsProcessed(static_cast<int64_t>(cycles));
  plugin.dtor(device);
}

BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoA_01, KELTO_A2_PLUGIN, "KeltoA-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_03, KELTO_B2_PLUGIN, "KeltoB-03")
    ->Arg(1000)->Unit(benchmark::kMillisecond);

// KeltoB-03 running programs: the CRC example with 60,000 rounds (about 40 million cycles, more than
// any run here reaches) and an idle loop.
std::vector<uint8_t> keltoB03Program(const std::string& name) {
  if (name == "idle") return tisk_asm::assemble("idle: rjump idle\n").bytes();
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/crc16.s");
  std::ostringstream text;
  text << in.rdbuf();
  tisk_asm::Options options;
  options.defines["ROUNDS"] = 60000;
  return tisk_asm::assemble(text.str(), options).bytes();
}

// A KeltoB-03 with `program` in flash, after its power-on reset and 16 cycles; nullptr if the plug-in
// cannot make one.
Model* startKeltoB03(const Plugin& plugin, const std::string& program) {
  if (!plugin.ctor || !plugin.dtor) return nullptr;
  ModelError error{};
  Model* device = plugin.ctor("KeltoB-03", &error);
  std::fflush(stdout);
  if (!device) return nullptr;
  const std::vector<uint8_t> bytes = keltoB03Program(program);
  device->getCore(0)->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  device->cycle(16);
  std::fflush(stdout);
  return device;
}

void BM_KeltoB03Program(benchmark::State& state, const char* program) {
  const Plugin plugin = load(KELTO_B2_PLUGIN);
  Model* device = startKeltoB03(plugin, program);
  if (!device) {
    state.SkipWithError("cannot create KeltoB-03");
    return;
  }
  const unsigned batch = static_cast<unsigned>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    measuredStretch(device, batch);
    seconds += threadSeconds() - start;
  }
  const double cycles = static_cast<double>(state.iterations()) * batch;
  state.counters["sim_MHz"] = cycles / seconds * 1e-6;
  state.counters["ns_per_cycle"] = seconds / cycles * 1e9;
  state.SetItemsProcessed(static_cast<int64_t>(cycles));
  plugin.dtor(device);
}
BENCHMARK_CAPTURE(BM_KeltoB03Program, crc, "crc")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeltoB03Program, idle, "idle")->Arg(1000)->Unit(benchmark::kMillisecond);

// One stretch of `cycles` cycles of a KeltoB-03 row (crc, idle or erased: no program), for
// callgrind.
int runStretch(const std::string& row, unsigned cycles) {
  const Plugin plugin = load(KELTO_B2_PLUGIN);
  Model* device = nullptr;
  if (row == "erased") {
    ModelError error{};
    device = plugin.ctor ? plugin.ctor("KeltoB-03", &error) : nullptr;
    if (device) device->cycle(16);
  } else {
    device = startKeltoB03(plugin, row);
  }
  if (!device) {
    std::fprintf(stderr, "cannot create KeltoB-03\n");
    return 1;
  }
  measuredStretch(device, cycles);
  std::printf("stretch %s: %u cycles\n", row.c_str(), cycles);
  plugin.dtor(device);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string stretch;
  unsigned cycles = 20000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--stretch=", 10) == 0) stretch = argv[i] + 10;
    if (std::strncmp(argv[i], "--cycles=", 9) == 0) cycles = static_cast<unsigned>(std::strtoul(argv[i] + 9, nullptr, 10));
  }
  if (!stretch.empty()) return runStretch(stretch, cycles);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
