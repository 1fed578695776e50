// The change test that ends every evaluation pass: the clock and reset nets are the watched
// signals. A net that changed during a pass asks for another pass, in which the blocks it clocks
// (directly, or through its sampled copy) see the edge. The copies start at zero, so the first
// test after power-up reports every net that the first pass left at 1. Signals from which a net
// is computed after the row that computes it join the watched set here, with their copies in the
// store, as the blocks that compute them are filled in.
#include <cstring>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Bit 0 of each user's event, user n at bit n: four users (eight bytes, the events in the odd
// bytes) at a time, their bits gathered by one multiplication (the shifted copies land on distinct
// bits, so no carry reaches the four taken).
constexpr unsigned kUsers = 25;
static_assert(sizeof(EventUser) == 2 && offsetof(EventUser, evt) == 1, "a user is its channel byte, then its event byte");
constexpr uint64_t kEventBits = 0x0001000100010001ull;
constexpr uint64_t kGather = uint64_t{1} << 48 | uint64_t{1} << 33 | uint64_t{1} << 18 | uint64_t{1} << 3;

uint32_t users_events(const EventUser (&users)[kUsers]) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(users);
  uint32_t evt = 0;
  for (unsigned q = 0; q < kUsers / 4; ++q) {
    uint64_t v;
    std::memcpy(&v, bytes + 8 * q, sizeof v);
    evt |= static_cast<uint32_t>((((v >> 8) & kEventBits) * kGather) >> 48 & 0xFu) << (4 * q);
  }
  for (unsigned n = kUsers / 4 * 4; n < kUsers; ++n) evt |= uint32_t{users[n].evt & 1u} << n;
  return evt;
}

}  // namespace

uint64_t Vsim_top::_change_request(Syms*) {
  // The users' events: the capture-input nets and the users' input vector are formed from them
  // early in the pass, before the routing that computes them. One copy word holds every watched
  // signal that is not a net.
  uint32_t evt = users_events(event_sys_user);
  // The custom logic's final outputs and its units' outputs, in the copy's spare bits: the clock
  // gating packs them and the catchers' clocks are formed from them before the table network, late
  // in the pass, computes them.
  evt |= uint32_t(ccl_pair0_out & 3u) << 25 | uint32_t(ccl_pair1_out & 3u) << 27 |
         uint32_t(i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u)
             << 29 |
         uint32_t(i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u)
             << 30;
  const bool evt_changed = evt != event_sys_user_evt_chg;
  event_sys_user_evt_chg = evt;
  const uint8_t* nets = clock_net_bytes();
  if (std::memcmp(nets, clk_net_chg, kClockNetCount) == 0) return evt_changed ? 1 : 0;
  std::memcpy(clk_net_chg, nets, kClockNetCount);
  return 1;
}

}  // namespace kelto_a
