// Signals of the event system: channels, generators and users.
#pragma once
#include <cstdint>

namespace kelto_a {

// One event user (a peripheral input that selects a channel); the store holds the 25 users as
// event_sys_user[0] to event_sys_user[24].
struct EventUser {
  uint8_t chan;  // 4 bits: 0 none, c + 1 channel c, 9 to 15 none
  uint8_t evt;   // the user's event: its channel's line while it selects one
};

// One event channel; the store holds the eight as event_sys_chan[0] to event_sys_chan[7].
struct EventChannel {
  uint8_t async;
  uint8_t async_sync1;
  uint8_t async_sync2;
  uint8_t clk_en;  // enable latch of the channel's clock
  uint8_t gen;
  uint8_t hits;  // the line of the selected generator (only whether it is 0 is observable)
};

struct EventSysSignals {
  uint8_t event_sys_busy;  // 2 bits
  EventChannel event_sys_chan[8];
  uint8_t event_sys_chan_async_evt;
  uint8_t event_sys_chan_async_out;
  uint8_t event_sys_chan_sel;
  uint8_t event_sys_chan_sync_evt;
  uint8_t event_sys_chan_sync_out;
  uint32_t event_sys_const_map[43];  // 1360 bits
  uint16_t event_sys_resp;  // 9 bits
  uint16_t event_sys_sw_event;
  uint8_t event_sys_sw_sel;  // 2 bits
  uint16_t event_sys_sw_strobe;
  EventUser event_sys_user[25];
  uint32_t event_sys_user_events;  // 25 bits
  uint32_t event_sys_user_in;  // 25 bits
  uint32_t event_sys_user_sel;  // 25 bits
  uint32_t event_sys_user_evt_chg;  // 25 bits: the users' events as the change test last saw them
  // Ours: the idle marker of the routing and the users' inputs. Bit 0: the users' lines and event
  // vector follow the channel outputs and the users' registers as they stand; bit 1: the users'
  // inputs last ran with nothing set up and no reset hold; bit 2: the routing last ran with no
  // channel, user or strobe set up. Set by the functions, cleared by the register block and by a
  // write of the host.
  uint8_t event_sys_idle_mark;
};

}  // namespace kelto_a
