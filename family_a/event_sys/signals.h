// Signals of the event system: channels, generators and users.
#pragma once
#include <cstdint>

namespace kelto_a {

// One event user (a peripheral input that selects a channel); the store holds the 25 users as
// event_sys_user[0] to event_sys_user[24].
struct EventUser {
  uint8_t chan;  // 4 bits
  uint8_t evt;
  uint16_t onehot;
};

// One event channel; the store holds the eight as event_sys_chan[0] to event_sys_chan[7].
struct EventChannel {
  uint8_t async;
  uint8_t async_sync1;
  uint8_t async_sync2;
  uint8_t gen;
  uint32_t gen_sel[6];  // 170 bits
  uint64_t hits;  // 42, 42, 44, 44, 39, 39, 28, 28 bits for channels 0 to 7
  uint32_t sel_dec[8];  // 256 bits
};

struct EventSysSignals {
  uint8_t event_sys_busy;  // 2 bits
  EventChannel event_sys_chan[8];
  uint8_t event_sys_chan_async_evt;
  uint8_t event_sys_chan_async_out;
  uint8_t event_sys_chan_gen_rd[8];
  uint8_t event_sys_chan_sel;
  uint8_t event_sys_chan_sync_evt;
  uint8_t event_sys_chan_sync_out;
  uint32_t event_sys_const_map[43];  // 1360 bits
  uint32_t event_sys_gen_lines[43];  // 1360 bits
  uint16_t event_sys_resp;  // 9 bits
  uint16_t event_sys_sw_event;
  uint8_t event_sys_sw_sel;  // 2 bits
  uint16_t event_sys_sw_strobe;
  EventUser event_sys_user[25];
  uint8_t event_sys_user_chan_rd[25];  // 25 x 4 bits
  uint32_t event_sys_user_events;  // 25 bits
  uint32_t event_sys_user_in;  // 25 bits
  uint32_t event_sys_user_sel;  // 25 bits

  // Known only from the logic that reads them; widths as that logic reads them.
};

}  // namespace kelto_a
