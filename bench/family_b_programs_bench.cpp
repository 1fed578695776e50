// Simulated speed of KeltoB-03 running a program through the loaded kelto_b2 plug-in: the CRC
// example (ROUNDS repetitions) from reset to its break instruction, every built block running.
// Reports simulated main-clock cycles per host second (sim_Hz: the simulated frequency) and host
// time per simulated cycle (s_per_cycle).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace {

tisk_asm::Program crcProgram(int64_t rounds) {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/crc16.s");
  std::ostringstream text;
  text << in.rdbuf();
  tisk_asm::Options options;
  options.defines["ROUNDS"] = rounds;
  return tisk_asm::assemble(text.str(), options);
}

void CrcOnKeltoB03(benchmark::State& state) {
  const tisk_asm::Program program = crcProgram(state.range(0));
  plugin_host::Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(program.bytes());
  uint64_t cycles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.reset();
    const uint64_t start = d.cycles();
    state.ResumeTiming();
    const Breakpoint* halt = d.core()->run(~0ul);
    state.PauseTiming();
    if (!halt || !(halt->type & BP_BREAK_INSTR) || d.data(0x100) != 0xB1) {
      state.SkipWithError("the program did not end at its break with its result");
      break;
    }
    cycles += d.cycles() - start;
    state.ResumeTiming();
  }
  state.counters["sim_Hz"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
  state.counters["s_per_cycle"] = benchmark::Counter(static_cast<double>(cycles),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cycles"] = static_cast<double>(cycles) / static_cast<double>(state.iterations());
}
BENCHMARK(CrcOnKeltoB03)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
