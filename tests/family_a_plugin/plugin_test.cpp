// The kelto_a2 plug-in as a host loads it: version, device creation by name, properties, and the
// registers, memories and fuses of its core through the host interface. The chip logic does not
// run yet, so the tests use only what the debug-access port stores and answers by itself.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "frame/host_abi.h"

namespace {

using ::testing::HasSubstr;

// Binds the plug-in's three entry points at run time. The member order matters: handle is
// initialised first because the other initialisers test it and pass it to dlsym. If the load
// fails, all three function pointers stay null, so a caller has to check before it calls through
// them.
struct Plugin {
  void* handle = dlopen(KELTO_A2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  uint32_t (*apiVer)() = handle ? reinterpret_cast<uint32_t (*)()>(dlsym(handle, "model_api_ver")) : nullptr;
  Model* (*ctor)(const char*, ModelError*) =
      handle ? reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor")) : nullptr;
  void (*dtor)(Model*) = handle ? reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor")) : nullptr;
};

// The function-local static loads the library on the first call, and all tests in the process
// share that one load.
Plugin& plugin() {
  static Plugin p;
  return p;
}

// Each test gets a device of its own from the shared library, so what one test writes to registers
// or memories does not depend on another test's device.
class KeltoA2 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plugin().handle, nullptr) << dlerror();
    ASSERT_NE(plugin().ctor, nullptr);
    testing::internal::CaptureStdout();
    device = plugin().ctor("KeltoA-01", nullptr);
    created = testing::internal::GetCapturedStdout();
    ASSERT_NE(device, nullptr);
    core = device->getCore(0);
    ASSERT_NE(core, nullptr);
  }
  void TearDown() override {
    // TearDown still runs when an assertion in SetUp has failed, and then device may be null.
    if (device) plugin().dtor(device);
  }
  // v starts at 0, so a query that stores nothing yields 0, and the failed expectation names the
  // key.
  uint64_t prop(int key) {
    unsigned long v = 0;
    EXPECT_EQ(device->getIntProperty(key, &v, nullptr), 4) << key;
    return v;
  }

  Model* device = nullptr;
  Core* core = nullptr;
  std::string created;
};

TEST_F(KeltoA2, CreatesOneCoreAndCompletesBothResetStages) {
  EXPECT_EQ(plugin().apiVer(), 0x70000u);
  EXPECT_EQ(device->getCore(1), nullptr);
  // The reset controller's stage, then the boot routine's second reset: no diagnostic line.
  EXPECT_EQ(created, "");
  char name[16] = {};
  device->getStringProperty(0, sizeof name, name, nullptr);
  EXPECT_STREQ(name, "KeltoA-01");
  EXPECT_EQ(prop(5), 0xC000u);
  // The two values fit together: 0x2800 + 0x1800 = 0x4000, where the flash begins in the data
  // space.
  EXPECT_EQ(prop(7), 0x1800u);
  EXPECT_EQ(prop(8), 0x2800u);
  EXPECT_EQ(prop(9), 0x100u) << "the 256-byte EEPROM window";
  EXPECT_EQ(device->reset(RESET_POWER_ON), 0);
}

TEST_F(KeltoA2, RegistersThroughTheCore) {
  for (int reg : {0, 5, 31}) {
    // Bit 8 is set on purpose to show that it is dropped: for register 5 the poke is 0x105 and the
    // peek gives 5.
    EXPECT_EQ(core->pokeReg(reg, 0x100u + reg), 1) << reg;
    unsigned long v = 0;
    EXPECT_EQ(core->peekReg(reg, &v), 1);
    EXPECT_EQ(v, static_cast<unsigned long>(reg)) << "the low byte is stored";
  }
  const int kSp = 0x102, kSreg = 0x103, kCycles = 0x104;
  unsigned long v = 0;
  core->pokeReg(kSp, 0x3FF0);
  core->peekReg(kSp, &v);
  EXPECT_EQ(v, 0x3FF0u);
  core->pokeReg(kSreg, 0x82);
  core->peekReg(kSreg, &v);
  EXPECT_EQ(v, 0x82u);
  // The value needs 33 bits; a counter cut to 32 bits would read back 0x23456789.
  core->pokeReg(kCycles, 0x123456789ul);
  core->peekReg(kCycles, &v);
  EXPECT_EQ(v, 0x123456789ul);
}

TEST_F(KeltoA2, MemoriesThroughTheCore) {
  const unsigned char bytes[4] = {0x11, 0x22, 0x33, 0x44};
  unsigned char back[4] = {};
  const struct {
    Segment segment;
    unsigned long address;
  } places[] = {{SEG_PROGRAM, 0x0100}, {SEG_DATA, 0x3FFC}, {SEG_DATA, 0x2800}, {SEG_EEPROM, 0x10}, {SEG_DATA, 0x001C}};
  for (const auto& p : places) {
    const int n = p.address == 0x001C ? 1 : 4;  // an I/O register is one byte
    EXPECT_EQ(core->writeMemory(p.address, n, bytes, p.segment), n) << p.segment << ":" << p.address;
    // Every place gets the same pattern, so without clearing, a read that stored nothing would
    // pass on the previous round's bytes.
    std::memset(back, 0, sizeof back);
    EXPECT_EQ(core->readMemory(p.address, n, back, p.segment), n);
    EXPECT_EQ(std::memcmp(back, bytes, n), 0) << p.segment << ":" << p.address;
  }
  // Flash seen in the data space from 0x4000, the 128 EEPROM bytes twice in its 256-byte window.
  EXPECT_EQ(core->readMemory(0x4100, 4, back, SEG_DATA), 4);
  // Relies on the loop's write to flash 0x0100: 0x4000 + 0x0100 = 0x4100.
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
  EXPECT_EQ(core->readMemory(0x90, 4, back, SEG_EEPROM), 4);
  // The loop wrote EEPROM 0x10, and its second copy lies 128 bytes higher: 0x10 + 0x80 = 0x90. The
  // data-space window starts at 0x1400, which gives 0x1490 below.
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
  EXPECT_EQ(core->readMemory(0x1490, 4, back, SEG_DATA), 4);
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
}

TEST_F(KeltoA2, FusesAndLockByteCarryThePresets) {
  unsigned char fuses[9] = {};
  EXPECT_EQ(core->readMemory(0, 9, fuses, SEG_FUSES), 9);
  // Byte 3 is taken from the value just read, so the comparison accepts anything there; the other
  // eight are fixed.
  const unsigned char expected[9] = {0x00, 0x00, 0x02, fuses[3], 0xFF, 0xC4, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(fuses, expected, 9), 0);
  unsigned char lock = 0;
  EXPECT_EQ(core->readMemory(0, 1, &lock, SEG_LOCKBITS), 1);
  EXPECT_EQ(lock, 0x3B);
  const unsigned char newLock = 0xC5;
  EXPECT_EQ(core->writeMemory(0, 1, &newLock, SEG_LOCKBITS), 1);
  // Reads the lock byte by its data-space address. lock still holds 0x3B, so 0xC5 can only come
  // from this read.
  EXPECT_EQ(core->readMemory(0x128A, 1, &lock, SEG_DATA), 1);
  EXPECT_EQ(lock, 0xC5);
}

TEST(KeltoA2Lookup, NamesAndErrors) {
  Plugin& p = plugin();
  ASSERT_NE(p.handle, nullptr) << dlerror();
  ModelError error;
  std::memset(&error, 0, sizeof error);
  testing::internal::CaptureStdout();
  // This name belongs to the kelto_a1 plug-in, so creation here has to fail with a null result and
  // fill in the error.
  EXPECT_EQ(p.ctor("KeltoA-05", &error), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(error.code, -101);

  testing::internal::CaptureStdout();
  Model* unnamed = p.ctor("", nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Warning: No device specifed, assuming KeltoA-01\n"));
  ASSERT_NE(unnamed, nullptr);
  p.dtor(unnamed);

  testing::internal::CaptureStdout();
  // The lookup ignores case, and the name property returns the part's own spelling. The flash size
  // differs from KeltoA-01's 0xC000, which shows that the name selects the part's data.
  Model* lower = p.ctor("keltoa-04", nullptr);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(lower, nullptr);
  unsigned long flash = 0;
  EXPECT_EQ(lower->getIntProperty(5, &flash, nullptr), 4);
  EXPECT_EQ(flash, 0x8000u);
  char name[16] = {};
  lower->getStringProperty(0, sizeof name, name, nullptr);
  EXPECT_STREQ(name, "KeltoA-04");
  p.dtor(lower);
}

}  // namespace
