// The family B evaluation pass: the cost of one pass and its change test, with the blocks as they
// are. Two loads: a pass in which no watched net changes (only the always-steps run), and a pass in
// which the main clock nets toggle, so their clocked steps and the edge bookkeeping run as well.
#include <benchmark/benchmark.h>

#include <memory>

#include "family_b/model/Vsim_top.h"

namespace {

std::unique_ptr<kelto_b::Vsim_top> settledModel() {
  auto model = std::make_unique<kelto_b::Vsim_top>("TOP");
  model->eval();
  return model;
}

void BM_FamilyBQuietPass(benchmark::State& state) {
  auto model = settledModel();
  for (auto _ : state) {
    model->_eval(model->m_symsp);
    benchmark::DoNotOptimize(model->_change_request(model->m_symsp));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FamilyBQuietPass);

void BM_FamilyBClockEdgePass(benchmark::State& state) {
  auto model = settledModel();
  for (auto _ : state) {
    for (uint8_t* clock : {&model->clk_main, &model->clk_cpu, &model->clk_io, &model->clk_presc,
                           &model->clk_nvm, &model->clk_sram})
      *clock ^= 1;
    model->_eval(model->m_symsp);
    benchmark::DoNotOptimize(model->_change_request(model->m_symsp));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FamilyBClockEdgePass);

// The longest pass: the NVM controller's alternate-page start phase, which applies the row latch to
// every other EEPROM page (the controller up, the EEPROM the target, no row group selected).
void BM_FamilyBAlternatePagePass(benchmark::State& state) {
  auto model = settledModel();
  for (auto _ : state) {
    model->rst_req_por = 0;
    model->nvm_rows_loaded_d = 1;
    model->nvm_tgt_eeprom = 1;
    model->nvm_row_group = 0;
    model->nvm_strobe3 ^= 1;
    model->_eval(model->m_symsp);
    benchmark::DoNotOptimize(model->_change_request(model->m_symsp));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FamilyBAlternatePagePass);

}  // namespace

BENCHMARK_MAIN();
