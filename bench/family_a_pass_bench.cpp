// Cost of one evaluation pass of the family A model (the innermost loop of the simulator), with the
// blocks as they stand: a pass without clock edges, a pass in which the main clock's sampled copy
// rises or falls (every other pass runs the main-clock blocks), and a whole eval() after a toggle
// of the main clock net, as the frame calls it after a tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "family_a/model/Vsim_top.h"

namespace {

std::unique_ptr<kelto_a::Vsim_top> settled_model() {
  auto m = std::make_unique<kelto_a::Vsim_top>("TOP");
  m->eval();
  return m;
}

void BM_QuietPass(benchmark::State& state) {
  auto m = settled_model();
  auto* syms = m->m_symsp;
  for (auto _ : state) {
    m->_eval(syms);
    benchmark::DoNotOptimize(m->_change_request(syms));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuietPass);

void BM_PassWithMainClockEdges(benchmark::State& state) {
  auto m = settled_model();
  auto* syms = m->m_symsp;
  for (auto _ : state) {
    m->clk_main ^= 1;
    m->_eval(syms);
    benchmark::DoNotOptimize(m->_change_request(syms));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PassWithMainClockEdges);

void BM_EvalAfterMainClockToggle(benchmark::State& state) {
  auto m = settled_model();
  for (auto _ : state) {
    m->clk_main ^= 1;
    m->eval();  // two passes: the change, then the edge
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalAfterMainClockToggle);

}  // namespace

BENCHMARK_MAIN();
