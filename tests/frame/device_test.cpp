// The device object through the host interface of a loaded plug-in: entry points, properties,
// slot order, cycles, instruction steps, the halt queue and cycle callbacks.
#include <gmock/gmock.h>

#include <vector>

#include "tests/frame/plugin_fixture.h"

using ::testing::HasSubstr;

TEST(EntryPoints, VersionAndDeviceLookup) {
  LoadedPlugin& p = fakePlugin();
  ASSERT_NE(p.handle, nullptr) << dlerror();
  EXPECT_EQ(p.apiVer(), 0x70000u);

  Model* lower = p.ctor("fake-02", nullptr);  // names compare without regard to case
  ASSERT_NE(lower, nullptr);
  unsigned long flash = 0;
  EXPECT_EQ(lower->getIntProperty(5, &flash, nullptr), 4);
  EXPECT_EQ(flash, 0x2000u);
  p.dtor(lower);

  testing::internal::CaptureStdout();
  Model* unnamed = p.ctor("", nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("Warning: No device specifed, assuming Fake-01\n"));
  ASSERT_NE(unnamed, nullptr);
  p.dtor(unnamed);
  p.dtor(nullptr);
}

TEST(EntryPoints, UnknownNameFillsTheErrorRecordOnce) {
  LoadedPlugin& p = fakePlugin();
  const char* name = "Nope-99";
  ModelError error;
  std::memset(&error, 0, sizeof error);
  EXPECT_EQ(p.ctor(name, &error), nullptr);
  EXPECT_EQ(error.code, -101);
  EXPECT_EQ(error.text[1], name);  // the very pointer passed in

  ModelError earlier;
  std::memset(&earlier, 0, sizeof earlier);
  earlier.code = 7;
  EXPECT_EQ(p.ctor(name, &earlier), nullptr);
  EXPECT_EQ(earlier.code, 7);  // the first error wins
  EXPECT_EQ(earlier.text[1], name);

  EXPECT_EQ(p.ctor(name, nullptr), nullptr);
}

TEST(EntryPoints, DeviceKeepsItsOwnCopyOfAnUnknownName) {
  LoadedPlugin& p = fakePlugin();
  std::string name = "Keep-42";
  Model* device = p.ctor(name.c_str(), nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->getCore(0), nullptr);  // kept without a core
  name.assign("overwritten by the caller");
  char buf[16] = {};
  device->getStringProperty(0, sizeof buf, buf, nullptr);
  EXPECT_STREQ(buf, "Keep-42");
  p.dtor(device);
}

TEST(EntryPoints, ExceptionDuringCreationIsReportedNotThrown) {
  LoadedPlugin& p = fakePlugin();
  ModelError error;
  std::memset(&error, 0, sizeof error);
  testing::internal::CaptureStdout();
  EXPECT_EQ(p.ctor("Throw-01", &error), nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("device creation failed"));
  EXPECT_EQ(error.code, -1);
}

TEST(EntryPoints, StandAloneMainPrintsTheFlashSizeOfAnUnknownDevice) {
  LoadedPlugin& p = fakePlugin();
  ASSERT_NE(p.main, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(p.main(), 0);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("flash size: 0\n"));
}

TEST_F(FakeDeviceTest, DevicePropertiesAndFixedAnswers) {
  unsigned long v = 12345;
  EXPECT_EQ(device->getIntProperty(17, &v, nullptr), 4);
  EXPECT_EQ(v, 1u);
  v = 12345;
  EXPECT_EQ(device->getIntProperty(3, &v, nullptr), 0);
  EXPECT_EQ(v, 12345u);
  EXPECT_EQ(device->getIntProperty(11, &v, nullptr), -1);
  EXPECT_EQ(device->getIntProperty(12, &v, nullptr), 1);
  EXPECT_EQ(v, 4u);
  EXPECT_EQ(device->getIntProperty(1, &v, nullptr), 4);
  EXPECT_EQ(v, 0x1E9999u);  // the signature the reset sequence read

  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(device->getStringProperty(0, 4, buf, nullptr), 4);
  EXPECT_EQ(std::string(buf, 5), "Fakex");  // four bytes, no terminator
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(device->getStringProperty(0x40F, 16, buf, nullptr), 15);
  EXPECT_STREQ(buf, "fake chip model");  // shorter text padded with zeros
  EXPECT_EQ(buf[15], 0);
  EXPECT_EQ(device->getStringProperty(99, 16, buf, nullptr), -1);

  char text[] = "x";
  EXPECT_EQ(device->setIntProperty(5, 1, nullptr), -1);
  EXPECT_EQ(device->setStringProperty(0, text, nullptr), -1);
  EXPECT_EQ(device->saveSim(nullptr), -1);
  EXPECT_EQ(device->loadSim(nullptr), -1);
  EXPECT_EQ(device->test(0, nullptr, nullptr), -1);
  EXPECT_EQ(device->debug("anything", nullptr), 0);
  EXPECT_EQ(device->getCore(1), nullptr);  // out of range answers null
  EXPECT_EQ(device->getCore(0xFFFFFFFFu), nullptr);
}

// Calls slot `i` of an object's virtual table the way a host compiled against the slot order does.
template <class R, class... A>
static R slot(void* object, int i, A... args) {
  void** table = *reinterpret_cast<void***>(object);
  return reinterpret_cast<R (*)(void*, A...)>(table[i])(object, args...);
}

static void noCycleCallback(Model*, void*) {}
static void noStepCallback(Core*, void*) {}

TEST_F(FakeDeviceTest, DeviceSlotsInBindingOrder) {
  void* d = device;
  unsigned long v = 0;
  char buf[8] = {};
  char text[] = "x";
  EXPECT_EQ(slot<Core*>(d, 0, 0u), core);
  EXPECT_EQ(slot<int>(d, 1, RESET_POWER_ON), 0);
  EXPECT_EQ(slot<Breakpoint*>(d, 2, 0u), nullptr);
  slot<void>(d, 3);
  const int id = slot<int>(d, 4, &noCycleCallback, static_cast<void*>(nullptr));
  EXPECT_EQ(id, 1);
  EXPECT_EQ(slot<int>(d, 5, id), 1);
  EXPECT_EQ(slot<int>(d, 6, 17, &v, static_cast<const char*>(nullptr)), 4);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(slot<int>(d, 7, 17, 1ul, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(slot<int>(d, 8, 0, 8ul, buf, static_cast<const unsigned long*>(nullptr)), 8);
  EXPECT_STREQ(buf, "Fake-01");
  EXPECT_EQ(slot<int>(d, 9, 0, text, static_cast<const unsigned long*>(nullptr)), -1);
  EXPECT_EQ(slot<int>(d, 10, static_cast<SimState*>(nullptr)), -1);
  EXPECT_EQ(slot<int>(d, 11, static_cast<SimState*>(nullptr)), -1);
  EXPECT_EQ(slot<int>(d, 12, "", static_cast<DebugPrint>(nullptr)), 0);
  EXPECT_EQ(slot<int>(d, 13, 0, static_cast<Test*>(nullptr), static_cast<TestCheck>(nullptr)), -1);
}

TEST_F(FakeDeviceTest, CoreSlotsInBindingOrder) {
  void* c = core;
  giveMemory(SEG_DATA, 4, 0x5A);
  unsigned long v = 0;
  unsigned char byte = 0;
  char buf[8];
  char text[] = "x";
  EXPECT_EQ(slot<int>(c, 6, 0x103, &v), 1);  // peekReg: status register
  EXPECT_EQ(slot<int>(c, 7, 5, 0x11ul), 1);  // pokeReg r5
  EXPECT_EQ(chip->regs[5], 0x11);
  testing::internal::CaptureStderr();
  EXPECT_EQ(slot<MemoryMap*>(c, 8), nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("getMemoryMap should be implemented"));
  EXPECT_EQ(slot<int>(c, 9, 1ul, 1ul, &byte, SEG_DATA), 1);
  EXPECT_EQ(byte, 0x5A);
  byte = 0x33;
  EXPECT_EQ(slot<int>(c, 10, 2ul, 1ul, static_cast<const unsigned char*>(&byte), SEG_DATA), 1);
  EXPECT_EQ(chip->script.memory[SEG_DATA][2], 0x33);
  EXPECT_EQ(slot<int>(c, 11, 0x40E, &v, static_cast<const char*>(nullptr)), 4);
  EXPECT_EQ(slot<int>(c, 12, 0x40E, 1ul, static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(slot<int>(c, 13, 0x400, 8ul, buf, static_cast<const unsigned long*>(nullptr)), 4);
  EXPECT_EQ(slot<int>(c, 14, 0x400, text, static_cast<const unsigned long*>(nullptr)), -1);
  EXPECT_EQ(slot<Model*>(c, 15), device);
  Breakpoint b = record(BP_BREAK, 0x40);
  const int id = slot<int>(c, 16, &b);
  EXPECT_GT(id, 0);
  Breakpoint** list = slot<Breakpoint**>(c, 18, BP_BREAK);
  ASSERT_NE(list[0], nullptr);
  EXPECT_EQ(list[0]->id, id);
  EXPECT_EQ(slot<int>(c, 17, id), 1);
  EXPECT_EQ(slot<int>(c, 19, 0, static_cast<Test*>(nullptr), static_cast<TestCheck>(nullptr)), -1);
  const int cb = slot<int>(c, 4, &noStepCallback, static_cast<void*>(nullptr));
  EXPECT_EQ(slot<int>(c, 5, cb), 1);
  EXPECT_EQ(slot<Breakpoint*>(c, 1, 1ul), nullptr);  // step
  slot<void>(c, 3);                                  // stop
  // The adapter hooks follow the interface.
  slot<void>(c, 20);
  slot<void>(c, 21, "");
  EXPECT_EQ(slot<int>(c, 22, RESET_POWER_ON), 0);
  EXPECT_TRUE(slot<bool>(c, 23, 0x9598u));
  EXPECT_EQ(slot<int>(c, 24, 0x404, &v), 4);
  EXPECT_EQ(v, 0x20u);
  EXPECT_EQ(slot<int>(c, 25, 0x404, 1ul), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(slot<int>(c, 0, RESET_POWER_ON), 0);  // core reset passes on to the device
  EXPECT_THAT(testing::internal::GetCapturedStdout(),
              HasSubstr("Core::reset() not yet implemented, doing Model::reset()\n"));
}

TEST_F(FakeDeviceTest, CycleCountsTicksPerHalfPeriod) {
  const uint64_t t0 = chip->ticks;
  EXPECT_EQ(device->cycle(0), nullptr);
  EXPECT_EQ(chip->ticks, t0);  // nothing runs

  chip->script.clockEveryTicks = 3;
  chip->ticks = 0;  // the clock toggles on every third tick from here
  EXPECT_EQ(device->cycle(4), nullptr);
  EXPECT_EQ(chip->ticks, 4u * 6u);

  // While the chip is held in reset every half period is a single tick.
  chip->script.modelState = 1;
  const uint64_t t1 = chip->ticks;
  device->cycle(5);
  EXPECT_EQ(chip->ticks - t1, 10u);
}

// The first half period of a stopped main clock runs to the tick guard and prints the warning;
// from then on each half period is one tick (every tick still made) until the clock moves again,
// after which cycles are whole again. A second stop costs the guard again but no second warning.
TEST_F(FakeDeviceTest, StoppedMainClockIsReportedOnceThenCyclesEndAtOnceUntilItMoves) {
  constexpr uint64_t kGuard = 1u << 20;
  chip->script.clockStopped = true;
  uint64_t t0 = chip->ticks;
  testing::internal::CaptureStdout();
  EXPECT_EQ(device->cycle(1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: main clock did not change within 1048576 ticks, ending the cycle\n");
  EXPECT_EQ(chip->ticks - t0, kGuard + 1) << "the guard, then one tick for the second half period";

  t0 = chip->ticks;
  testing::internal::CaptureStdout();
  EXPECT_EQ(device->cycle(400), nullptr);
  EXPECT_EQ(device->cycle(1000), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(chip->ticks - t0, 2u * 1400u);

  // A wake: the clock moves again (as a host write or a pin would make it).
  chip->script.clockStopped = false;
  chip->script.clockEveryTicks = 3;
  const uint64_t c0 = chip->cycles;
  device->cycle(2);  // at most four one-tick half periods before the first edge is seen
  t0 = chip->ticks;
  device->cycle(5);
  EXPECT_EQ(chip->ticks - t0, 5u * 6u) << "whole cycles again";
  EXPECT_GE(chip->cycles - c0, 6u);

  chip->script.clockStopped = true;
  t0 = chip->ticks;
  testing::internal::CaptureStdout();
  device->cycle(1);
  device->cycle(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "reported once per device";
  EXPECT_EQ(chip->ticks - t0, kGuard + 1 + 3u * 2u);
}

struct CallbackLog {
  std::vector<int> calls;
  Model* device = nullptr;
  int removeId = 0;
  int added = 0;
};

static void logCycle1(Model*, void* user) { static_cast<CallbackLog*>(user)->calls.push_back(1); }
static void logCycle2(Model*, void* user) { static_cast<CallbackLog*>(user)->calls.push_back(2); }
static void removeAndAdd(Model* device, void* user) {
  auto* log = static_cast<CallbackLog*>(user);
  log->calls.push_back(3);
  if (log->removeId) {
    device->removeCycleCallback(log->removeId);  // a later callback of the same walk
    log->removeId = 0;
    log->added = device->addCycleCallback(&logCycle2, user);
  }
}

TEST_F(FakeDeviceTest, CycleCallbacksByIdAndChangesDuringTheWalk) {
  CallbackLog log;
  EXPECT_EQ(device->addCycleCallback(&logCycle1, &log), 1);
  EXPECT_EQ(device->addCycleCallback(&removeAndAdd, &log), 2);
  const int victim = device->addCycleCallback(&logCycle1, &log);
  EXPECT_EQ(victim, 3);
  log.removeId = victim;
  device->cycle(2);
  // Cycle 1: 1, 3 (removes 3, adds 4); cycle 2: 1, 3, the new 2.
  EXPECT_EQ(log.calls, (std::vector<int>{1, 3, 1, 3, 2}));
  EXPECT_EQ(device->removeCycleCallback(99), -1);
  EXPECT_EQ(device->removeCycleCallback(0), 3);
  EXPECT_EQ(device->addCycleCallback(&logCycle1, &log), 5);
  EXPECT_EQ(device->addCycleCallback(nullptr, &log), -1);
}

TEST_F(FakeDeviceTest, InstructionStepRunsUntilTheInstructionFinishes) {
  struct Count {
    int steps = 0;
  } count;
  core->addStepCallback([](Core*, void* u) { ++static_cast<Count*>(u)->steps; }, &count);
  core->pokeReg(0x100, 0x100);
  chip->script.cyclesAt[0x100] = 3;
  const uint64_t c0 = chip->cycles;
  EXPECT_EQ(core->step(1), nullptr);
  EXPECT_EQ(chip->cycles - c0, 3u);
  EXPECT_EQ(count.steps, 1);
  EXPECT_EQ(pc(), 0x102u);

  // An instruction that never finishes: 50 cycles, then null; with the CPU held waiting the step
  // callbacks run after every cycle.
  chip->script.cyclesAt[0x102] = 1000;
  chip->script.modelState = 2;
  const uint64_t c1 = chip->cycles;
  EXPECT_EQ(core->step(1), nullptr);
  EXPECT_EQ(chip->cycles - c1, 50u);
  EXPECT_EQ(count.steps, 51);
}

TEST_F(FakeDeviceTest, StepCountsAndRunToAddress) {
  core->pokeReg(0x100, 0x200);
  const uint64_t c0 = chip->cycles;
  core->step(0);
  core->step(1);
  EXPECT_EQ(chip->cycles - c0, 2u);
  EXPECT_EQ(pc(), 0x204u);

  Breakpoint b = record(BP_BREAK, 0x20A);
  const int id = core->addBreakpoint(&b);
  Breakpoint* halt = core->step(5);  // the third step halts
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->id, id);
  EXPECT_EQ(pc(), 0x20Au);
  core->removeBreakpoint(id);

  // A three-instruction loop 0x300 -> 0x302 -> 0x304 -> 0x300; run to the current address goes
  // round once.
  chip->script.jumps[0x304] = 0x300;
  core->pokeReg(0x100, 0x300);
  const uint64_t c1 = chip->cycles;
  EXPECT_EQ(core->run(0x300), nullptr);
  EXPECT_EQ(chip->cycles - c1, 3u);
  EXPECT_EQ(pc(), 0x300u);
}

TEST_F(FakeDeviceTest, StopFromAStepCallbackEndsRun) {
  core->pokeReg(0x100, 0x400);
  core->addStepCallback([](Core* c, void*) { c->stop(); }, nullptr);
  const uint64_t c0 = chip->cycles;
  EXPECT_EQ(core->run(0xFFFF0000ul), nullptr);
  EXPECT_EQ(chip->cycles - c0, 1u);
  EXPECT_EQ(core->removeStepCallback(-4), -1);
  EXPECT_EQ(core->removeStepCallback(0), 1);
}

TEST_F(FakeDeviceTest, StepCallbackIdsPerCore) {
  EXPECT_EQ(core->addStepCallback(&noStepCallback, nullptr), 1);
  EXPECT_EQ(core->addStepCallback(&noStepCallback, nullptr), 2);
  EXPECT_EQ(core->removeStepCallback(0), 2);
  EXPECT_EQ(core->addStepCallback(&noStepCallback, nullptr), 3);
  EXPECT_EQ(core->removeStepCallback(7), -1);
}

TEST_F(FakeDeviceTest, QueuedWatchHitIsHandedOutByTheNextStepWithoutCycling) {
  giveMemory(SEG_DATA, 0x100);
  chip->script.accesses.push_back({SEG_DATA, 0x20, 4});
  Breakpoint w = record(BP_WATCH_READ, 0x10, SEG_DATA, 0x20);
  const int id = core->addBreakpoint(&w);
  ASSERT_GT(id, 0);
  const uint64_t c0 = chip->cycles;
  EXPECT_EQ(device->cycle(10), nullptr);
  EXPECT_EQ(chip->cycles - c0, 10u);
  const uint64_t c1 = chip->cycles;
  Breakpoint* halt = core->step(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->id, id);
  EXPECT_EQ(halt->hitAddress, 0x20u);
  EXPECT_EQ(halt->hitAccess & 7u, 4u);
  EXPECT_EQ(halt->hitCount, 10);
  EXPECT_EQ(chip->cycles, c1);
}

struct TraceWriter {
  FakeChip* chip;
  int cycles = 0;
  int writeAt = 2;
};

TEST_F(FakeDeviceTest, TracepointHitEndsCycleAfterItsCallbacks) {
  giveMemory(SEG_DATA, 0x100);
  Breakpoint t = record(BP_TRACE, 0x40, SEG_DATA, 4);
  const int id = core->addBreakpoint(&t);
  ASSERT_GT(id, 0);
  TraceWriter writer{chip};
  device->addCycleCallback(
      [](Model*, void* u) {
        auto* w = static_cast<TraceWriter*>(u);
        if (++w->cycles == w->writeAt) w->chip->script.memory[SEG_DATA][0x42] = 1;
      },
      &writer);
  Breakpoint* halt = device->cycle(10);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->id, id);
  EXPECT_EQ(writer.cycles, 3);  // the hit of the third cycle stops after its callbacks
  EXPECT_EQ(halt->hitAddress, 0x40u);  // the start of the range, not the changed byte
  // A halt reason left standing makes cycle stop after one cycle and answer it again.
  EXPECT_EQ(device->cycle(5), halt);
  EXPECT_EQ(writer.cycles, 4);
}

TEST_F(FakeDeviceTest, SecondHaltOfACycleIsQueued) {
  giveMemory(SEG_DATA, 0x100, 1);
  Breakpoint a = record(BP_TRACE, 0x00, SEG_DATA, 2);
  Breakpoint b = record(BP_TRACE, 0x10, SEG_DATA, 2);
  const int ida = core->addBreakpoint(&a), idb = core->addBreakpoint(&b);
  Breakpoint* first = device->cycle(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, ida);
  Breakpoint* second = core->step(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, idb);
  EXPECT_EQ(core->step(1), nullptr);
}
