// The whole chip model in a power-on reset: after its first evaluation, the power-on request held
// for ten periods of every clock input. Tests of what the running chip does from there (reset
// release, monitors) start from it.
#pragma once

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a::whole_chip {

inline std::unique_ptr<Vsim_top> modelInPowerOnReset() {
  auto m = std::make_unique<Vsim_top>("TOP");
  m->eval();
  constexpr uint8_t kAllInputs = 0x1F, kPowerOn = 1;
  m->sim_reset_req = kPowerOn;
  for (int k = 0; k < 20; ++k) {
    m->sim_clk_in ^= kAllInputs;
    m->eval();
  }
  return m;
}

}  // namespace kelto_a::whole_chip
