// The change test that ends every evaluation pass: the clock and reset nets are the watched
// signals. A net that changed during a pass asks for another pass, in which the blocks it clocks
// (directly, or through its sampled copy) see the edge. The copies start at zero, so the first
// test after power-up reports every net that the first pass left at 1. Signals from which a net
// is computed after the row that computes it join the watched set here, with their copies in the
// store, as the blocks that compute them are filled in.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Bit 0 of each user's event, user n at bit n.
constexpr unsigned kUsers = 25;
static_assert(sizeof(EventUser) == 2 && offsetof(EventUser, evt) == 1, "a user is its channel byte, then its event byte");

#if defined(__SSE2__)
// Eight users (16 bytes) at a time: each user's event byte moved to the low byte of its 16-bit lane,
// two runs packed into one byte per user, bit 0 of each byte shifted to its top bit and gathered by
// the byte mask.
inline uint32_t users_events(const EventUser (&users)[kUsers]) {
  static_assert(kUsers == 3 * 8 + 1, "three runs of eight users and the last one");
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(users);
  const __m128i a = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), 8);
  const __m128i b = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16)), 8);
  const __m128i c = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32)), 8);
  const uint32_t low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(_mm_packus_epi16(a, b), 7)));
  const uint32_t high =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(_mm_packus_epi16(c, _mm_setzero_si128()), 7))) & 0xFFu;
  return low | high << 16 | uint32_t{users[kUsers - 1].evt & 1u} << 24;
}
#else
// Four users (eight bytes, the events in the odd bytes) at a time, their bits gathered by one
// multiplication (the shifted copies land on distinct bits, so no carry reaches the four taken).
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
#endif

}  // namespace

// The users' events: the capture-input nets and the users' input vector are formed from them early
// in the pass, before the routing that computes them. One copy word holds every watched signal that
// is not a net.
uint32_t Vsim_top::change_events() const {
  uint32_t evt = users_events(event_sys_user);
  // The custom logic's final outputs and its units' outputs, in the copy's spare bits: the clock
  // gating packs them and the catchers' clocks are formed from them before the table network, late
  // in the pass, computes them.
  evt |= uint32_t(ccl_pair0_out & 3u) << 25 | uint32_t(ccl_pair1_out & 3u) << 27 |
         uint32_t(i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u)
             << 29 |
         uint32_t(i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__ccl_sequential_out0_pre & 1u)
             << 30;
  return evt;
}

uint64_t Vsim_top::_change_request(Syms*) {
  const uint32_t evt = change_events();
  const bool evt_changed = evt != event_sys_user_evt_chg;
  event_sys_user_evt_chg = evt;
  const uint8_t* nets = clock_net_bytes();
  if (std::memcmp(nets, clk_net_chg, kClockNetCount) == 0) return evt_changed ? 1 : 0;
  std::memcpy(clk_net_chg, nets, kClockNetCount);
  return 1;
}

}  // namespace kelto_a
