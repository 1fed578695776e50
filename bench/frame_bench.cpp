// Cost of the plug-in frame per simulated cycle and per instruction step, on the fake chip model.
// BM_FakeChipAlone makes the same model calls as one cycle without the frame, so the difference
// to BM_Cycle is what the frame itself adds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "frame/Model_device.h"
#include "tests/support/fake_chip.h"

namespace {
Model_device* makeDevice(int breakpoints, int watchpoints) {
  auto* device = new Model_device("Fake-01");
  FakeChip* chip = fake_chip_latest();
  chip->script.memory[SEG_DATA].assign(0x1000, 0);
  Core* core = device->getCore(0);
  for (int i = 0; i < breakpoints; ++i) {
    Breakpoint b;
    std::memset(&b, 0, sizeof b);
    b.type = BP_BREAK;
    b.address = 0x100000 + 2 * i;  // never reached
    core->addBreakpoint(&b);
  }
  for (int i = 0; i < watchpoints; ++i) {
    Breakpoint w;
    std::memset(&w, 0, sizeof w);
    w.type = BP_WATCH_READ;
    w.segment = SEG_DATA;
    w.address = 0x100 + i;
    w.size = 1;
    core->addBreakpoint(&w);
  }
  return device;
}

void BM_Cycle(benchmark::State& state) {
  Model_device* device = makeDevice(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(device->cycle(1));
  state.SetItemsProcessed(state.iterations());
  delete device;
}
BENCHMARK(BM_Cycle)->Arg(0)->Arg(64);

void BM_Step(benchmark::State& state) {
  Model_device* device = makeDevice(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
  Core* core = device->getCore(0);
  for (auto _ : state) benchmark::DoNotOptimize(core->step(1));
  state.SetItemsProcessed(state.iterations());
  delete device;
}
BENCHMARK(BM_Step)->Arg(0)->Arg(64);

// The model calls of one cycle (two half periods of one tick each), made directly.
void BM_FakeChipAlone(benchmark::State& state) {
  Model_device* device = makeDevice(0, 0);
  model_verilated* m = device->m_model;
  device->makeCurrent();
  double time = 0;
  for (auto _ : state) {
    for (int half = 0; half < 2; ++half) {
      const uint32_t start = m->dpiGetMainClk();
      time += m->dpiGetTimeStep();
      uint32_t due = 0;
      m->dpiTick(&due);
      if (due) m->eval();
      benchmark::DoNotOptimize(m->dpiGetModelState(0));
      benchmark::DoNotOptimize(m->dpiGetMainClk() != start);
    }
  }
  benchmark::DoNotOptimize(time);
  state.SetItemsProcessed(state.iterations());
  delete device;
}
BENCHMARK(BM_FakeChipAlone);
}  // namespace

BENCHMARK_MAIN();
