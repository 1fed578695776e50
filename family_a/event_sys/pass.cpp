// Event system: the channel synchronisers into the main clock domain.
#include <cstring>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

void Vsim_top::event_sys_channel_syncs() {
  const uint8_t twi_edge = rise<net_base::clk_twi_sys>();
  // The eight channel clocks as the previous two passes left them (the idle case: every channel
  // clock still): none of them shows an edge, whether tested on its present value or a sampled copy.
  constexpr unsigned kFirst = net_base::clk_event_sys + 1;
  uint64_t now, prev, prev2;
  std::memcpy(&now, clock_net_bytes() + kFirst, 8);
  std::memcpy(&prev, clk_net_prev + kFirst, 8);
  std::memcpy(&prev2, clk_net_prev2 + kFirst, 8);
  if (!twi_edge && now == prev && prev == prev2) return;
  const uint8_t chan_edge[8] = {
      rise<net_base::clk_event_sys + 1>(), rise<net_base::clk_event_sys + 2>(),
      rise<net_base::clk_event_sys + 3>(), rise<net_base::clk_event_sys + 4>(),
      rise<net_base::clk_event_sys + 5>(), rise<net_base::clk_event_sys + 6>(),
      rise<net_base::clk_event_sys + 7>(), rise<net_base::clk_event_sys + 8>()};
  if (!(twi_edge | chan_edge[0] | chan_edge[1] | chan_edge[2] | chan_edge[3] | chan_edge[4] |
        chan_edge[5] | chan_edge[6] | chan_edge[7]))
    return;
  for (unsigned n = 0; n < 8; ++n) {
    if (!(chan_edge[n] | twi_edge)) continue;
    EventChannel& c = event_sys_chan[n];
    const uint8_t s1 = c.async_sync1;
    c.async_sync2 = clk_twi_sys ? 0 : s1;
    c.async_sync1 = clk_twi_sys ? 0 : c.hits != 0;
  }
}

}  // namespace kelto_a
