// Waveform timer: the prescaler tick that the timer's clocked block reads.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Strobe bit tapped for each prescaler select 1 to 7 (select 0 ticks on every edge): strobe bit k
// is high on one count in 2^(k+1), so the selects divide by 2, 4, 8, 16, 64, 256 and 1024.
constexpr uint8_t kPrescTap[8] = {0, 0, 1, 2, 3, 5, 7, 9};

}  // namespace

uint8_t Vsim_top::wave_timer_presc_tick_wire() const {
  const unsigned select = (wave_timer_clk_ctrl >> 1) & 7u;
  if (select == 0) return 1;
  return static_cast<uint8_t>((wave_timer_presc_strobe >> kPrescTap[select]) & 1u);
}

void Vsim_top::wave_timer_presc_tap() {
  if (rise<net_base::clk_main>() | rise<net_base::clk_wave_timer>())
    wave_timer_presc_tick = wave_timer_presc_tick_wire();
}

}  // namespace kelto_a
