// Cost of one evaluation pass of the family A model (the innermost loop of the simulator), with the
// blocks as they stand, on a model that has left its reset and runs its main clock: a pass without
// clock edges, a pass after a toggle of the main oscillator's input (every sixteenth pair of them
// carries a main-clock edge), and a whole eval() after such a toggle, as the frame calls it after a
// tick; and the data bus's two blocks alone, idle and in a transfer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace {

// A model after a power-on reset: the request held for ten periods of every input, then the main
// oscillator's input toggled until the chip has left its reset.
std::unique_ptr<kelto_a::Vsim_top> settled_model() {
  auto m = std::make_unique<kelto_a::Vsim_top>("TOP");
  m->eval();
  constexpr uint8_t kAllInputs = 0x1F, kPowerOn = 1, kOsc0 = 1;
  m->sim_reset_req = kPowerOn;
  for (int k = 0; k < 20; ++k) {
    m->sim_clk_in ^= kAllInputs;
    m->eval();
  }
  m->sim_reset_req = 0;
  for (int k = 0; k < 100000 && (m->rst_status >> 5 & 1u); ++k) {
    m->sim_clk_in ^= kOsc0;
    m->eval();
  }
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
    m->sim_clk_in ^= 1;
    m->_eval(syms);
    benchmark::DoNotOptimize(m->_change_request(syms));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PassWithMainClockEdges);

void BM_EvalAfterMainClockToggle(benchmark::State& state) {
  auto m = settled_model();
  for (auto _ : state) {
    m->sim_clk_in ^= 1;
    m->eval();  // until the network has settled
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalAfterMainClockToggle);

// The two blocks of the data bus, the I/O decode and the NVM controller alone (the decode and the
// command machine, then the crossbar, the slave ports and the controller's bus side), as the pass
// runs them: with the bus idle, and with a CPU read of a flash byte through the data space held on
// the bus (the access the controller answers after its wait cycle).
void busBlocks(benchmark::State& state, bool transfer) {
  auto m = settled_model();
  auto* syms = m->m_symsp;
  if (transfer) {
    constexpr uint64_t kFlashByte = 0x4101, kRead = 1;
    m->bus_data_word = kFlashByte << 18 | kRead << 9;
  }
  for (auto _ : state) {
    m->_combo__TOP__642(syms);
    m->_combo__TOP__655(syms);
    benchmark::DoNotOptimize(m->dbusif_master_resp);
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_BusBlocksIdle(benchmark::State& state) { busBlocks(state, false); }
void BM_BusBlocksInTransfer(benchmark::State& state) { busBlocks(state, true); }
BENCHMARK(BM_BusBlocksIdle);
BENCHMARK(BM_BusBlocksInTransfer);

}  // namespace

BENCHMARK_MAIN();
