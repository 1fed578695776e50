// Speed of whole devices as a host drives them: main-clock cycles through the device's cycle(n),
// each made of the chip's clock ticks and the evaluations they make due. Reports the simulated
// main-clock frequency (main-clock cycles per host second, in MHz) and the host time per simulated
// cycle. Each device runs in its deliverable's plug-in, loaded as a host loads it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <string>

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
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_01, KELTO_B1_PLUGIN, "KeltoB-01")
    ->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeviceCycles, KeltoB_04, KELTO_B3_PLUGIN, "KeltoB-04")
    ->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
