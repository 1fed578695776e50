// The watchdog and the reset causes as firmware sees them, on KeltoA-01 (kelto_a2) and KeltoA-05
// (kelto_a1) through the host interface of the built plug-ins: a period that runs out resets the
// chip and the restarted program finds the watchdog cause; restarts in time keep it running; a
// restart inside the closed window resets it; the lock; the cause register cleared by ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_a_parts.h"
#include "tests/support/plugin_host.h"

namespace {

using kelto_a_parts::Part;
using kelto_a_parts::with;
using plugin_host::Device;

const Part kWdtParts[] = {
    {KELTO_A2_PLUGIN, "KeltoA-01", "kelto_a2"},
    {KELTO_A1_PLUGIN, "KeltoA-05", "kelto_a1"},
};

// The byte that opens the protected I/O registers for the next write.
constexpr unsigned kIoKey = 0xD8;

class WatchdogPrograms : public ::testing::TestWithParam<Part> {
 protected:
  void load(std::string source) {
    source = with(source, "key", kIoKey);
    tisk_asm::Options opt;
    opt.defines[GetParam().build] = 1;
    program = tisk_asm::assemble(source, opt);
    device = std::make_unique<Device>(GetParam().plugin, GetParam().device);
    device->flash(program.bytes());
    device->reset();
  }
  uint64_t at(const char* label) const { return 2 * static_cast<uint64_t>(program.label(label)); }
  unsigned long reg(int n) const { return device->reg(n); }
  // Steps until the program counter stands at `label` or `limit` cycles have passed; false when it
  // never gets there. The cycles it took are added to `elapsed` (a reset starts the device's
  // count again).
  bool runTo(const char* label, uint64_t limit) {
    const uint64_t target = at(label);
    const uint64_t end = elapsed + limit;
    while (device->pc() != target && elapsed < end) {
      const uint64_t before = device->cycles();
      if (device->core()->step(1)) return false;
      const uint64_t now = device->cycles();
      elapsed += now >= before ? now - before : now;
    }
    return device->pc() == target;
  }
  uint64_t elapsed = 0;

  tisk_asm::Program program;
  std::unique_ptr<Device> device;
};

// Clears the causes (0xFF reads back 0), sets period field 1 and waits without a restart: the
// watchdog resets the chip about 8 of its cycles later, and the program, run again, finds the
// watchdog cause alone and takes its other path.
TEST_P(WatchdogPrograms, APeriodWithoutRestartResetsTheChipAndLeavesTheWatchdogCause) {
  load(R"(
        load    r16, [0x0040]
        skipclr r16, 3
        rjump   again
        loadk   r17, 0xFF
        store   [0x0040], r17
        load    r18, [0x0040]
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x01
        store   [0x0100], r17
        load    r19, [0x0101]
started: rjump  started
again:  load    r20, [0x0100]
        loadk   r21, 0x42
stop:   rjump   stop
  )");
  ASSERT_TRUE(runTo("started", 2000));
  EXPECT_EQ(reg(18), 0u) << "0xFF cleared every cause";
  EXPECT_EQ(reg(19), 1u) << "the period is on its way";
  const uint64_t start = elapsed;
  ASSERT_TRUE(runTo("stop", 100000)) << "the chip was reset and the program ran again";
  RecordProperty("cycles_to_restart", std::to_string(elapsed - start));
  std::printf("%s: watchdog reset and restart %llu cycles after the period write\n", GetParam().device,
              static_cast<unsigned long long>(elapsed - start));
  // About three watchdog cycles for the transfer, then eight counted ones (some 2,000 main-clock
  // cycles each), then the reset and the boot routine.
  EXPECT_GT(elapsed - start, 16000u);
  EXPECT_LT(elapsed - start, 40000u);
  EXPECT_EQ(reg(16), 0x08u) << "the watchdog cause alone";
  EXPECT_EQ(reg(20), 0u) << "the watchdog is off after its reset";
  EXPECT_EQ(reg(21), 0x42u);
}

// Restarts every few hundred cycles keep the chip running over many periods; the lock bit holds
// once set and a locked period register refuses the CPU.
TEST_P(WatchdogPrograms, RestartsInTimeKeepTheChipRunningAndTheLockHolds) {
  load(R"(
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x03
        store   [0x0100], r17
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x80
        store   [0x0101], r17
wait:   load    r18, [0x0101]
        skipclr r18, 0
        rjump   wait
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x01
        store   [0x0100], r17
        load    r19, [0x0100]
        load    r20, [0x0101]
loop:   wdreset
        loadk   r16, 100
delay:  dec     r16
        brclr   Z, delay
        inc     r22
        brclr   Z, loop
        inc     r23
        rjump   loop
stop_never: rjump stop_never
  )");
  ASSERT_TRUE(runTo("loop", 30000));
  EXPECT_EQ(reg(19), 0x03u) << "locked: the CPU's write is refused";
  EXPECT_EQ(reg(20), 0x80u) << "the lock bit reads back";
  EXPECT_EQ(static_cast<unsigned long>(device->data(0x0100)), reg(19)) << "the host sees what the CPU loads";
  EXPECT_EQ(static_cast<unsigned long>(device->data(0x0101)), reg(20)) << "the host sees what the CPU loads";
  // 80,000 cycles are some 40 watchdog cycles, beyond the period of 32.
  EXPECT_FALSE(runTo("stop_never", 80000));
  EXPECT_GE(reg(23) * 256 + reg(22), 80000u / 500) << "never reset: the loop ran on";
  EXPECT_EQ(device->data(0x0040) & 0x08u, 0u);
}

// Window field 2 with period field 3: the first restart after the window is set is tolerated,
// a second one at once falls inside the closed window and resets the chip.
TEST_P(WatchdogPrograms, ARestartInsideTheClosedWindowResetsTheChip) {
  load(R"(
        load    r16, [0x0040]
        skipclr r16, 3
        rjump   again
        loadk   r17, 0xFF
        store   [0x0040], r17
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x23
        store   [0x0100], r17
wait:   load    r18, [0x0101]
        skipclr r18, 0
        rjump   wait
        wdreset
        loadk   r17, 12
outer:  loadk   r16, 0
delay:  dec     r16
        brclr   Z, delay
        dec     r17
        brclr   Z, outer
        wdreset
early:  rjump   early
again:  loadk   r21, 0x42
stop:   rjump   stop
  )");
  // The second restart some 10,000 cycles (about five watchdog cycles) after the first: past the
  // first one's handshake, inside the closed window of 16.
  ASSERT_TRUE(runTo("early", 60000));
  const uint64_t start = elapsed;
  ASSERT_TRUE(runTo("stop", 40000)) << "reset well before the period of 32 watchdog cycles";
  RecordProperty("cycles_to_restart", std::to_string(elapsed - start));
  EXPECT_EQ(reg(16), 0x08u);
}

// The key that opens the protected I/O registers: a period written after it takes effect, one
// written after another byte (the NVM command key, a plain byte) does not.
TEST_P(WatchdogPrograms, APeriodTakesEffectOnlyAfterTheIoKey) {
  load(R"(
        loadk   r17, 0x9D
        store   [0x0034], r17
        loadk   r17, 0x03
        store   [0x0100], r17
        load    r18, [0x0100]
        loadk   r17, 0x5A
        store   [0x0034], r17
        loadk   r17, 0x03
        store   [0x0100], r17
        load    r19, [0x0100]
        loadk   r17, {key}
        store   [0x0034], r17
        loadk   r17, 0x03
        store   [0x0100], r17
        load    r20, [0x0100]
done:   rjump   done
  )");
  ASSERT_TRUE(runTo("done", 2000));
  EXPECT_EQ(reg(18), 0u);
  EXPECT_EQ(reg(19), 0u);
  EXPECT_EQ(reg(20), 0x03u);
}

INSTANTIATE_TEST_SUITE_P(Parts, WatchdogPrograms, ::testing::ValuesIn(kWdtParts),
                         [](const auto& info) { return std::string(info.param.build); });

}  // namespace
