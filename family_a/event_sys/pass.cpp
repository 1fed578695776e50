// Event system: the channel synchronisers into the main clock domain.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Event channel synchronisers, by channel.
struct ChannelSync {
  uint8_t SignalStore::*sync1;
  uint8_t SignalStore::*sync2;
};
#define KELTO_A_CHANNEL(n) \
  ChannelSync { &SignalStore::event_sys_chan##n##_async_sync1, &SignalStore::event_sys_chan##n##_async_sync2 }
constexpr ChannelSync kChannels[8] = {KELTO_A_CHANNEL(0), KELTO_A_CHANNEL(1), KELTO_A_CHANNEL(2),
                                      KELTO_A_CHANNEL(3), KELTO_A_CHANNEL(4), KELTO_A_CHANNEL(5),
                                      KELTO_A_CHANNEL(6), KELTO_A_CHANNEL(7)};
#undef KELTO_A_CHANNEL

}  // namespace

void Vsim_top::event_sys_channel_syncs() {
  const uint8_t twi_edge = rise<net_base::clk_twi_sys>();
  const uint8_t chan_edge[8] = {
      rise<net_base::clk_event_sys + 1>(), rise<net_base::clk_event_sys + 2>(),
      rise<net_base::clk_event_sys + 3>(), rise<net_base::clk_event_sys + 4>(),
      rise<net_base::clk_event_sys + 5>(), rise<net_base::clk_event_sys + 6>(),
      rise<net_base::clk_event_sys + 7>(), rise<net_base::clk_event_sys + 8>()};
  if (!(twi_edge | chan_edge[0] | chan_edge[1] | chan_edge[2] | chan_edge[3] | chan_edge[4] |
        chan_edge[5] | chan_edge[6] | chan_edge[7]))
    return;
  const uint8_t pending[8] = {event_sys_chan0_hits != 0, event_sys_chan1_hits != 0,
                              event_sys_chan2_hits != 0, event_sys_chan3_hits != 0,
                              event_sys_chan4_hits != 0, event_sys_chan5_hits != 0,
                              event_sys_chan6_hits != 0, event_sys_chan7_hits != 0};
  for (unsigned n = 0; n < 8; ++n) {
    if (!(chan_edge[n] | twi_edge)) continue;
    const ChannelSync& c = kChannels[n];
    const uint8_t s1 = this->*c.sync1;
    this->*c.sync2 = clk_twi_sys ? 0 : s1;
    this->*c.sync1 = clk_twi_sys ? 0 : pending[n];
  }
}

}  // namespace kelto_a
