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

// The block of the last pin drives (ports A, B, C and F, then every port's level feedback), as the
// pass calls it: idle after the reset (every pin an input, no override); with all 41 pins outputs
// whose output registers change before every call (the register block marks the drives' work, as
// a store would); and with every peripheral override source switched on and off on alternate calls
// (waveform, capture timers, custom logic, event outputs, serial ports on both routes, SPI pin
// controls, the clock output, the debug pin and reset values), the terms gathered before the call
// as port D's drive in the same pass gathers them.
enum class DriveLoad { kIdle, kAllOutputs, kSourcesToggling };

void setOverrideSources(kelto_a::Vsim_top& m, bool on) {
  const uint8_t all = on ? 0xFF : 0;
  for (uint8_t* f : {&m.port_mux_wave_hi_porta, &m.port_mux_wave_hi_portb, &m.port_mux_wave_hi_portc,
                     &m.port_mux_wave_hi_portd, &m.port_mux_wave_hi_porte, &m.port_mux_wave_hi_portf,
                     &m.port_mux_wave_lo_porta, &m.port_mux_wave_lo_portb, &m.port_mux_wave_lo_portc,
                     &m.port_mux_wave_lo_portd, &m.port_mux_wave_lo_portf})
    *f = all & 7u;
  m.wave_timer_out_value_lo = m.wave_timer_out_value_hi = all & 7u;
  m.wave_timer_out_lo = all & 1u;
  m.port_mux_wave_route = on ? 4 : 0;
  for (auto& t : m.timcapt) t.out_pin_a = t.out_pin_b = t.out = all & 1u;
  m.ccl_out_pins_a = m.ccl_out_pins_b = m.ccl_pin_out = all & 0xFu;
  m.port_mux_event_out_pins = m.port_mux_event_out_alt_pins = all & 0x3Fu;
  m.event_sys_user_in = on ? 0x1FFFFFFu : 0;
  for (auto& u : m.usart) u.pin_ovr = on ? 0xE00 : 0;
  m.port_mux_usart_route = on ? 0x55 : 0;  // every serial port on its alternate pin
  m.pin_func_vec = on ? 0x3FFFFFFFu : 0;
  m.clkctrl_clkout_en = m.clkctrl_clkout = all & 1u;
  m.dbg_port_pin_hs_state = all & 1u;
  m.dbg_pin_val_sel = all & 1u;
}

void pinDrive661(benchmark::State& state, DriveLoad load) {
  auto m = settled_model();
  auto* syms = m->m_symsp;
  if (load == DriveLoad::kAllOutputs)
    for (auto& p : m->port) p.dir_bits = 0xFF;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    if (load == DriveLoad::kAllOutputs) {
      for (auto& p : m->port) p.out_bits = on ? 0xFF : 0;
      m->ports_register_tail();
      m->ports_drive_dirty = 7;
    } else if (load == DriveLoad::kSourcesToggling) {
      setOverrideSources(*m, on);
      m->ports_update_terms();
    }
    m->_combo__TOP__661(syms);
    benchmark::DoNotOptimize(m->pin_pad_out_vec);
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_PinDrive661Idle(benchmark::State& state) { pinDrive661(state, DriveLoad::kIdle); }
void BM_PinDrive661AllOutputs(benchmark::State& state) { pinDrive661(state, DriveLoad::kAllOutputs); }
void BM_PinDrive661SourcesToggling(benchmark::State& state) { pinDrive661(state, DriveLoad::kSourcesToggling); }
BENCHMARK(BM_PinDrive661Idle);
BENCHMARK(BM_PinDrive661AllOutputs);
BENCHMARK(BM_PinDrive661SourcesToggling);

}  // namespace

BENCHMARK_MAIN();
