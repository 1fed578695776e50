// The core adapter and memory paths through the host interface: registers, fuse and lock
// segments, memory transfers, core properties; and several devices and plug-ins in one process.
#include <gmock/gmock.h>

#include "tests/frame/plugin_fixture.h"

using ::testing::HasSubstr;

TEST_F(FakeDeviceTest, RegisterNumbers) {
  unsigned long v = 0;
  chip->regs[31] = 0xAB;
  EXPECT_EQ(core->peekReg(31, &v), 1);
  EXPECT_EQ(v, 0xABu);
  EXPECT_EQ(core->peekReg(32, &v), -1);
  EXPECT_EQ(core->peekReg(-1, &v), -1);
  EXPECT_EQ(core->peekReg(0x106, &v), -1);

  EXPECT_EQ(core->pokeReg(0x104, 0x1'0000'0002ul), 8);
  EXPECT_EQ(chip->cycles, 0x1'0000'0002ull);
  EXPECT_EQ(core->peekReg(0x104, &v), 8);
  EXPECT_EQ(v, 0x1'0000'0002ul);
  EXPECT_EQ(core->pokeReg(0x105, 0xFFFF'FFFF'0000'0001ul), 8);
  EXPECT_EQ(core->peekReg(0x105, &v), 8);
  EXPECT_EQ(v, 0xFFFF'FFFF'0000'0001ul);

  EXPECT_EQ(core->pokeReg(0x102, 0x12345), 2);
  EXPECT_EQ(core->peekReg(0x102, &v), 2);
  EXPECT_EQ(v, 0x2345u);
  EXPECT_EQ(core->pokeReg(0x103, 0x1FF), 1);
  EXPECT_EQ(core->peekReg(0x103, &v), 1);
  EXPECT_EQ(v, 0xFFu);

  // A program-counter write evaluates the model exactly once; no other register write does.
  const uint64_t e0 = chip->evals;
  EXPECT_EQ(core->pokeReg(0x100, 0x1234), 4);
  EXPECT_EQ(chip->evals, e0 + 1);
  core->pokeReg(0x102, 1);
  core->pokeReg(3, 1);
  EXPECT_EQ(chip->evals, e0 + 1);
  EXPECT_EQ(core->peekReg(0x100, &v), 4);
  EXPECT_EQ(v, 0x1234u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(core->pokeReg(0x101, 1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "can not write to instruction\n");
}

TEST_F(FakeDeviceTest, FuseAndLockSegments) {
  // The fake device files fuse base 0, fuse count 9, lock base 10, lock count 1.
  for (int i = 0; i < 64; ++i) chip->script.fuses[i] = static_cast<uint8_t>(0x40 + i);
  unsigned char buf[20] = {};
  EXPECT_EQ(core->readMemory(0, 20, buf, SEG_FUSES), 9);
  EXPECT_EQ(buf[8], 0x48);
  EXPECT_EQ(buf[9], 0);
  EXPECT_EQ(core->readMemory(8, 4, buf, SEG_FUSES), 1);
  EXPECT_EQ(core->readMemory(0, 2, buf, SEG_LOCKBITS), 1);
  EXPECT_EQ(buf[0], 0x4A);
  EXPECT_EQ(core->readMemory(1, 1, buf, SEG_LOCKBITS), 0);
  // A host address beyond 32 bits must not wrap back into the window.
  EXPECT_EQ(core->readMemory(0xFFFF'FFFF'FFFF'FFFFul, 2, buf, SEG_FUSES), 0);
  EXPECT_EQ(core->readMemory(0x1'0000'0000ul, 1, buf, SEG_LOCKBITS), 0);

  const unsigned char lock = 0x3C;
  EXPECT_EQ(core->writeMemory(0, 1, &lock, SEG_LOCKBITS), 1);
  EXPECT_EQ(chip->script.fuses[10], 0x3C);
  EXPECT_EQ(core->writeMemory(1, 1, &lock, SEG_LOCKBITS), 0);
}

TEST_F(FakeDeviceTest, MemoryTransfersStopAtTheFirstUnservedAddress) {
  giveMemory(SEG_DATA, 3, 0x77);
  unsigned char buf[8] = {};
  EXPECT_EQ(core->readMemory(1, 4, buf, SEG_DATA), 2);
  EXPECT_EQ(core->readMemory(0, 0, buf, SEG_DATA), 0);
  chip->script.logCalls = true;
  EXPECT_EQ(core->readMemory(0xFFFFFFFFul, 2, buf, SEG_DATA), 0);  // wraps: nothing moves
  EXPECT_EQ(core->readMemory(0x1'0000'0000ul, 1, buf, SEG_DATA), 0);  // beyond 32 bits
  EXPECT_EQ(core->readMemory(0, 0x1'0000'0001ul, buf, SEG_DATA), 0);
  const unsigned char data[4] = {1, 2, 3, 4};
  EXPECT_EQ(core->writeMemory(1, 4, data, SEG_DATA), 2);
  EXPECT_EQ(chip->script.memory[SEG_DATA][2], 2);
  EXPECT_EQ(core->readMemory(0, 1, nullptr, SEG_DATA), 0);
}

TEST_F(FakeDeviceTest, CorePropertiesAskTheMapThenTheDeviceThenTheAdapter) {
  unsigned long v = 99;
  EXPECT_EQ(core->getIntProperty(0x40E, &v, nullptr), 4);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(core->getIntProperty(0x401, &v, nullptr), -1);
  EXPECT_EQ(core->getIntProperty(2, &v, nullptr), -1);  // the device's 0 does not count
  EXPECT_EQ(core->getIntProperty(5, &v, nullptr), 4);   // from the device
  EXPECT_EQ(v, 0x1000u);
  EXPECT_EQ(core->getIntProperty(0x406, &v, nullptr), 4);  // from the adapter
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(core->getIntProperty(0x407, &v, nullptr), -1);
  EXPECT_EQ(core->setIntProperty(0x400, 1, nullptr), -1);
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(core->getStringProperty(0x400, 4, buf, nullptr), 4);  // a number has an empty text
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(core->getStringProperty(0x40F, 4, buf, nullptr), -1);  // the device is not asked
}

// Two devices of one plug-in: each reaches its own chip model, also after the newer one is gone.
TEST(SeveralDevices, EachReachesItsOwnModel) {
  LoadedPlugin& p = fakePlugin();
  Model* a = p.ctor("Fake-01", nullptr);
  FakeChip* chipA = p.latest();
  Model* b = p.ctor("Fake-02", nullptr);
  FakeChip* chipB = p.latest();
  ASSERT_NE(chipA, chipB);
  chipA->regs[1] = 0xA1;
  chipB->regs[1] = 0xB1;
  unsigned long v = 0;
  a->getCore(0)->peekReg(1, &v);
  EXPECT_EQ(v, 0xA1u);
  b->getCore(0)->peekReg(1, &v);
  EXPECT_EQ(v, 0xB1u);
  const uint64_t ticksB = chipB->ticks;
  a->cycle(3);
  EXPECT_EQ(chipB->ticks, ticksB);
  p.dtor(b);
  a->getCore(0)->peekReg(1, &v);
  EXPECT_EQ(v, 0xA1u);
  p.dtor(a);
}

// Two plug-ins in one process keep their own runtime: time, scopes and export registries.
TEST(TwoPlugins, StayIsolated) {
  LoadedPlugin& p = fakePlugin();
  LoadedPlugin twin(KELTO_FAKE_TWIN_PLUGIN);
  ASSERT_NE(twin.handle, nullptr) << dlerror();
  ASSERT_NE(twin.ctor, p.ctor);
  auto timeOf = [](LoadedPlugin& plugin) {
    auto fn = reinterpret_cast<double (*)()>(dlsym(plugin.handle, "_Z13sc_time_stampv"));
    return fn ? fn() : -1.0;
  };
  const double t0 = timeOf(p), u0 = timeOf(twin);
  ASSERT_GE(t0, 0.0);
  ASSERT_GE(u0, 0.0);

  Model* a = p.ctor("Fake-01", nullptr);
  FakeChip* chipA = p.latest();
  const double t1 = timeOf(p);
  EXPECT_GT(t1, t0);
  Model* b = twin.ctor("Fake-01", nullptr);
  FakeChip* chipB = twin.latest();
  EXPECT_EQ(timeOf(p), t1);  // the twin's device did not move this plug-in's time
  EXPECT_GT(timeOf(twin), u0);

  chipA->regs[2] = 0x2A;
  chipB->regs[2] = 0x2B;
  unsigned long v = 0;
  for (int round = 0; round < 2; ++round) {
    a->getCore(0)->peekReg(2, &v);
    EXPECT_EQ(v, 0x2Au);
    b->getCore(0)->peekReg(2, &v);
    EXPECT_EQ(v, 0x2Bu);
  }
  twin.dtor(b);
  a->cycle(1);
  p.dtor(a);
  dlclose(twin.handle);
}
