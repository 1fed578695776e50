// Signals of the event system: channels, generators and users.
#pragma once
#include <cstdint>

namespace kelto_a {

struct EventSysSignals {
  uint8_t event_sys_busy;  // 2 bits
  uint8_t event_sys_chan0_async;
  uint8_t event_sys_chan0_async_sync1;
  uint8_t event_sys_chan0_async_sync2;
  uint8_t event_sys_chan0_gen;
  uint32_t event_sys_chan0_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan0_hits;  // 42 bits
  uint8_t event_sys_chan1_async;
  uint8_t event_sys_chan1_async_sync1;
  uint8_t event_sys_chan1_async_sync2;
  uint8_t event_sys_chan1_gen;
  uint32_t event_sys_chan1_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan1_hits;  // 42 bits
  uint8_t event_sys_chan2_async;
  uint8_t event_sys_chan2_async_sync1;
  uint8_t event_sys_chan2_async_sync2;
  uint8_t event_sys_chan2_gen;
  uint32_t event_sys_chan2_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan2_hits;  // 44 bits
  uint8_t event_sys_chan3_async;
  uint8_t event_sys_chan3_async_sync1;
  uint8_t event_sys_chan3_async_sync2;
  uint8_t event_sys_chan3_gen;
  uint32_t event_sys_chan3_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan3_hits;  // 44 bits
  uint8_t event_sys_chan4_async;
  uint8_t event_sys_chan4_async_sync1;
  uint8_t event_sys_chan4_async_sync2;
  uint8_t event_sys_chan4_gen;
  uint32_t event_sys_chan4_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan4_hits;  // 39 bits
  uint8_t event_sys_chan5_async;
  uint8_t event_sys_chan5_async_sync1;
  uint8_t event_sys_chan5_async_sync2;
  uint8_t event_sys_chan5_gen;
  uint32_t event_sys_chan5_gen_sel[6];  // 170 bits
  uint64_t event_sys_chan5_hits;  // 39 bits
  uint8_t event_sys_chan6_async;
  uint8_t event_sys_chan6_async_sync1;
  uint8_t event_sys_chan6_async_sync2;
  uint8_t event_sys_chan6_gen;
  uint32_t event_sys_chan6_gen_sel[6];  // 170 bits
  uint32_t event_sys_chan6_hits;  // 28 bits
  uint8_t event_sys_chan7_async;
  uint8_t event_sys_chan7_async_sync1;
  uint8_t event_sys_chan7_async_sync2;
  uint8_t event_sys_chan7_gen;
  uint32_t event_sys_chan7_gen_sel[6];  // 170 bits
  uint32_t event_sys_chan7_hits;  // 28 bits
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
  uint8_t event_sys_user0_chan;  // 4 bits
  uint8_t event_sys_user0_evt;
  uint16_t event_sys_user0_onehot;
  uint8_t event_sys_user1_chan;  // 4 bits
  uint8_t event_sys_user1_evt;
  uint16_t event_sys_user1_onehot;
  uint8_t event_sys_user2_chan;  // 4 bits
  uint8_t event_sys_user2_evt;
  uint16_t event_sys_user2_onehot;
  uint8_t event_sys_user3_chan;  // 4 bits
  uint8_t event_sys_user3_evt;
  uint16_t event_sys_user3_onehot;
  uint8_t event_sys_user4_chan;  // 4 bits
  uint8_t event_sys_user4_evt;
  uint16_t event_sys_user4_onehot;
  uint8_t event_sys_user5_chan;  // 4 bits
  uint8_t event_sys_user5_evt;
  uint16_t event_sys_user5_onehot;
  uint8_t event_sys_user6_chan;  // 4 bits
  uint8_t event_sys_user6_evt;
  uint16_t event_sys_user6_onehot;
  uint8_t event_sys_user7_chan;  // 4 bits
  uint8_t event_sys_user7_evt;
  uint16_t event_sys_user7_onehot;
  uint8_t event_sys_user8_chan;  // 4 bits
  uint8_t event_sys_user8_evt;
  uint16_t event_sys_user8_onehot;
  uint8_t event_sys_user9_chan;  // 4 bits
  uint8_t event_sys_user9_evt;
  uint16_t event_sys_user9_onehot;
  uint8_t event_sys_user10_chan;  // 4 bits
  uint8_t event_sys_user10_evt;
  uint16_t event_sys_user10_onehot;
  uint8_t event_sys_user11_chan;  // 4 bits
  uint8_t event_sys_user11_evt;
  uint16_t event_sys_user11_onehot;
  uint8_t event_sys_user12_chan;  // 4 bits
  uint8_t event_sys_user12_evt;
  uint16_t event_sys_user12_onehot;
  uint8_t event_sys_user13_chan;  // 4 bits
  uint8_t event_sys_user13_evt;
  uint16_t event_sys_user13_onehot;
  uint8_t event_sys_user14_chan;  // 4 bits
  uint8_t event_sys_user14_evt;
  uint16_t event_sys_user14_onehot;
  uint8_t event_sys_user15_chan;  // 4 bits
  uint8_t event_sys_user15_evt;
  uint16_t event_sys_user15_onehot;
  uint8_t event_sys_user16_chan;  // 4 bits
  uint8_t event_sys_user16_evt;
  uint16_t event_sys_user16_onehot;
  uint8_t event_sys_user17_chan;  // 4 bits
  uint8_t event_sys_user17_evt;
  uint16_t event_sys_user17_onehot;
  uint8_t event_sys_user18_chan;  // 4 bits
  uint8_t event_sys_user18_evt;
  uint16_t event_sys_user18_onehot;
  uint8_t event_sys_user19_chan;  // 4 bits
  uint8_t event_sys_user19_evt;
  uint16_t event_sys_user19_onehot;
  uint8_t event_sys_user20_chan;  // 4 bits
  uint8_t event_sys_user20_evt;
  uint16_t event_sys_user20_onehot;
  uint8_t event_sys_user21_chan;  // 4 bits
  uint8_t event_sys_user21_evt;
  uint16_t event_sys_user21_onehot;
  uint8_t event_sys_user22_chan;  // 4 bits
  uint8_t event_sys_user22_evt;
  uint16_t event_sys_user22_onehot;
  uint8_t event_sys_user23_chan;  // 4 bits
  uint8_t event_sys_user23_evt;
  uint16_t event_sys_user23_onehot;
  uint8_t event_sys_user24_chan;  // 4 bits
  uint8_t event_sys_user24_evt;
  uint16_t event_sys_user24_onehot;
  uint8_t event_sys_user_chan_rd[25];  // 25 x 4 bits
  uint32_t event_sys_user_events;  // 25 bits
  uint32_t event_sys_user_in;  // 25 bits
  uint32_t event_sys_user_sel;  // 25 bits

  // Known only from the logic that reads them; widths as that logic reads them.
  uint32_t event_sys_chan0_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan1_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan2_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan3_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan4_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan5_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan6_sel_dec[8];  // 256 bits
  uint32_t event_sys_chan7_sel_dec[8];  // 256 bits
};

}  // namespace kelto_a
