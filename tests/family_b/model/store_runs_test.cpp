// The in-line compare of fixed-length byte runs that the change test and the edge history use: every
// byte of the run is seen, whichever word or chunk covers it (the last one overlaps the one before),
// and no byte outside the run is read into the answer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "family_b/model/store_runs.h"

namespace kelto_b {
namespace {

// Two copies of an N-byte run inside guard bytes that differ between the copies.
template <size_t N>
void expectEveryByteSeenAndNoGuardByte() {
  constexpr size_t kGuard = 16;
  std::array<uint8_t, N + 2 * kGuard> a{}, b{};
  for (size_t k = 0; k < a.size(); ++k) a[k] = b[k] = static_cast<uint8_t>(k * 37 + 5);
  for (size_t k = 0; k < kGuard; ++k) {
    b[k] = static_cast<uint8_t>(~a[k]);
    b[kGuard + N + k] = static_cast<uint8_t>(~a[kGuard + N + k]);
  }
  const uint8_t* x = a.data() + kGuard;
  uint8_t* y = b.data() + kGuard;
  EXPECT_FALSE(store_runs::bytes_differ<N>(x, y)) << N << " bytes, equal runs";
  for (size_t k = 0; k < N; ++k) {
    for (unsigned bit : {0u, 7u}) {
      y[k] = static_cast<uint8_t>(y[k] ^ 1u << bit);
      EXPECT_TRUE(store_runs::bytes_differ<N>(x, y)) << N << " bytes, byte " << k << " bit " << bit;
      y[k] = static_cast<uint8_t>(y[k] ^ 1u << bit);
    }
  }
}

template <size_t... N>
void expectForLengths(std::index_sequence<N...>) {
  (expectEveryByteSeenAndNoGuardByte<N>(), ...);
}

TEST(FamilyBStoreRuns, AFixedLengthCompareSeesEveryByteOfItsRunAndNoneAround) {
  // Below a word, one and two words, around and across the 16-byte chunks, and the change set's sizes.
  expectForLengths(std::index_sequence<1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 48, 49, 100, 128>{});
}

// The copy that compares as it copies (the end of a pass renewing the direct nets' previous values):
// each byte moved alone is reported and copied, equal runs report nothing and stay equal, and no
// guard byte around the destination is written or read into the answer.
template <size_t N>
void expectCopyReportsEveryByteAndWritesNoneAround() {
  constexpr size_t kGuard = 16;
  std::array<uint8_t, N + 2 * kGuard> from{}, to{};
  for (size_t k = 0; k < from.size(); ++k) from[k] = to[k] = static_cast<uint8_t>(k * 37 + 5);
  for (size_t k = 0; k < kGuard; ++k) {
    from[k] = static_cast<uint8_t>(~to[k]);
    from[kGuard + N + k] = static_cast<uint8_t>(~to[kGuard + N + k]);
  }
  const std::array<uint8_t, N + 2 * kGuard> guards = to;
  uint8_t* y = to.data() + kGuard;
  const uint8_t* x = from.data() + kGuard;
  EXPECT_FALSE(store_runs::copy_bytes_differ<N>(y, x)) << N << " bytes, equal runs";
  for (size_t k = 0; k < N; ++k) {
    for (unsigned bit : {0u, 7u}) {
      y[k] = static_cast<uint8_t>(y[k] ^ 1u << bit);
      EXPECT_TRUE(store_runs::copy_bytes_differ<N>(y, x)) << N << " bytes, byte " << k << " bit " << bit;
      EXPECT_EQ(std::memcmp(x, y, N), 0) << N << " bytes, byte " << k << ": copied";
    }
  }
  EXPECT_EQ(std::memcmp(to.data(), guards.data(), kGuard), 0) << N << " bytes: the guard before";
  EXPECT_EQ(std::memcmp(to.data() + kGuard + N, guards.data() + kGuard + N, kGuard), 0) << N << " bytes: the guard after";
}

template <size_t... N>
void expectCopyForLengths(std::index_sequence<N...>) {
  (expectCopyReportsEveryByteAndWritesNoneAround<N>(), ...);
}

TEST(FamilyBStoreRuns, ACopyThatComparesReportsEveryMovedByteAndWritesNoneAround) {
  // One chunk, across and around the chunks' edges, and the direct nets' length.
  expectCopyForLengths(std::index_sequence<16, 17, 31, 32, 33, 100, 112, 128>{});
}

}  // namespace
}  // namespace kelto_b
