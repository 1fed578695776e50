// Simulated instructions per second of KeltoA-03 running a tight loop, stepped through the loaded
// kelto_a2 plug-in as a host steps it: instructions and main-clock cycles per host second (this
// thread's CPU time), and the host time per instruction.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "frame/host_abi.h"

namespace {

constexpr int kRegCycles = 0x104;

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// An increment and a relative jump back: one instruction of one cycle and one of two.
const char* const kTightLoop = R"(
loop:   inc   r16
        rjump loop)";

void BM_TightLoopInstructions(benchmark::State& state) {
  void* handle = dlopen(KELTO_A2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  auto ctor = handle ? reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor")) : nullptr;
  auto dtor = handle ? reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor")) : nullptr;
  if (!ctor || !dtor) {
    state.SkipWithError("cannot load the kelto_a2 plug-in");
    return;
  }
  ModelError error{};
  Model* device = ctor("KeltoA-03", &error);
  std::fflush(stdout);
  if (!device) {
    state.SkipWithError("cannot create KeltoA-03");
    return;
  }
  Core* core = device->getCore(0);
  const std::vector<uint8_t> bytes = tisk_asm::assemble(kTightLoop).bytes();
  core->writeMemory(0, bytes.size(), bytes.data(), SEG_PROGRAM);
  device->reset(RESET_POWER_ON);
  std::fflush(stdout);
  core->step(16);  // past the first fetches after reset

  const unsigned long batch = static_cast<unsigned long>(state.range(0));
  unsigned long cyclesBefore = 0, cyclesAfter = 0;
  core->peekReg(kRegCycles, &cyclesBefore);
  double seconds = 0;
  for (auto _ : state) {
    const double start = threadSeconds();
    benchmark::DoNotOptimize(core->step(batch));
    seconds += threadSeconds() - start;
  }
  core->peekReg(kRegCycles, &cyclesAfter);
  const double instructions = static_cast<double>(state.iterations()) * static_cast<double>(batch);
  state.counters["sim_MIPS"] = instructions / seconds * 1e-6;
  state.counters["sim_MHz"] = static_cast<double>(cyclesAfter - cyclesBefore) / seconds * 1e-6;
  state.counters["ns_per_instr"] = seconds / instructions * 1e9;
  state.SetItemsProcessed(static_cast<int64_t>(instructions));
  dtor(device);
}

BENCHMARK(BM_TightLoopInstructions)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
