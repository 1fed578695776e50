// A stopped main clock on KeltoA-03 through the loaded kelto_a2 plug-in: the frame reports it once,
// then hands control back at once, and a host write or reset restarts the clock. (Kept out of the
// checking-mode suite: the one half period that runs to the frame's tick guard would be checked
// evaluation by evaluation there.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;

// A host write of bit 0 of 0x0073 (the main oscillator's control) stops the main clock while the
// CPU is not waiting, so no edge ends a half period; the random-program campaign reaches it that
// way. The first cycle takes the frame's tick guard and warns; later cycles return at once and
// run nothing; the host's write of 0 restarts the clock and the program goes on, and after a second
// stop a host reset brings the chip back and the program starts again.
TEST(KeltoA03StoppedClock, CyclesReturnAtOnceUntilAHostWriteOrResetRestartsTheClock) {
  Device d(KELTO_A2_PLUGIN, "KeltoA-03", false);
  d.flash(tisk_asm::assemble("loop: inc r21\n rjump loop\n").bytes());
  d.reset();
  int callbacks = 0;
  d.model()->addCycleCallback([](Model*, void* n) { ++*static_cast<int*>(n); }, &callbacks);
  d.model()->cycle(20);
  ASSERT_GT(d.reg(21), 0u) << "the loop runs";
  const uint8_t one = 1, zero = 0;
  auto stop = [&] {
    uint8_t v = one;
    ASSERT_EQ(d.core()->writeMemory(0x73, 1, &v, SEG_IO), 1);
    d.model()->cycle(1);
  };

  testing::internal::CaptureStdout();
  stop();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: main clock did not change within 1048576 ticks, ending the cycle\n");
  const uint64_t cycles = d.cycles();
  const unsigned long counted = d.reg(21);
  callbacks = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(d.model()->cycle(400), nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Each stopped cycle used to take the whole guard: minutes for this call, even in Release.
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(callbacks, 400) << "each stopped cycle is still a cycle to the host";
  EXPECT_EQ(d.cycles(), cycles) << "no CPU cycle while the clock is stopped";
  EXPECT_EQ(d.reg(21), counted);

  uint8_t v = zero;
  ASSERT_EQ(d.core()->writeMemory(0x73, 1, &v, SEG_IO), 1);
  d.model()->cycle(100);
  EXPECT_GT(d.cycles(), cycles) << "the host's write restarted the clock";
  EXPECT_NE(d.reg(21), counted);

  testing::internal::CaptureStdout();
  stop();
  d.model()->cycle(50);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the warning comes once per device";
  const uint64_t stopped = d.cycles();
  d.model()->cycle(50);
  EXPECT_EQ(d.cycles(), stopped);
  d.reset();
  EXPECT_LT(d.cycles(), 10u) << "the host reset restarted the chip";
  d.model()->cycle(40);
  EXPECT_GT(d.cycles(), 30u);
  EXPECT_GT(d.reg(21), 0u);
}

}  // namespace
