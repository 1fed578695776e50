// The kelto_b2 plug-in as a host sees it: device names, device and core properties, fuse and lock
// presets, the warning for a missing name, a name it does not know, and the reset sequence's
// diagnostic lines.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/host_abi.h"
#include "tests/support/binding_output.h"

namespace {

struct Plugin {
  void* handle = nullptr;
  uint32_t (*apiVer)() = nullptr;
  Model* (*ctor)(const char*, ModelError*) = nullptr;
  void (*dtor)(Model*) = nullptr;
  Plugin() {
    handle = dlopen(KELTO_B2_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    apiVer = reinterpret_cast<uint32_t (*)()>(dlsym(handle, "model_api_ver"));
    ctor = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor"));
    dtor = reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor"));
  }
};

Plugin& plugin() {
  static Plugin p;
  return p;
}

// Creates a device with the given name, capturing what the plug-in prints meanwhile.
Model* create(const char* name, std::string& printed, ModelError* error = nullptr) {
  testing::internal::CaptureStdout();
  Model* device = plugin().ctor(name, error);
  std::fflush(stdout);
  printed = withoutClockNote(testing::internal::GetCapturedStdout());
  return device;
}

std::string deviceName(Model* device) {
  char buffer[32] = {};
  device->getStringProperty(0, sizeof buffer - 1, buffer, nullptr);
  return buffer;
}

unsigned long intProperty(Model* device, int key) {
  unsigned long value = 0xDEAD;
  EXPECT_EQ(device->getIntProperty(key, &value, nullptr), 4) << "key " << key;
  return value;
}

// The power-on reset at creation: the chip runs its NVM start-up and start-up delays and leaves reset.
constexpr const char* kResetLine = "reset success with 45 cycles\n";

// One KeltoB-03 device shared by the tests that only read it.
class KeltoB03 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(plugin().handle, nullptr) << dlerror();
    device = create("KeltoB-03", printed);
  }
  static void TearDownTestSuite() {
    if (device) plugin().dtor(device);
    device = nullptr;
  }
  static Model* device;
  static std::string printed;
};
Model* KeltoB03::device = nullptr;
std::string KeltoB03::printed;

TEST_F(KeltoB03, HasOneCoreReachableThroughTheHostInterface) {
  EXPECT_EQ(plugin().apiVer(), kModelApiVersion);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(deviceName(device), "KeltoB-03");
  EXPECT_EQ(intProperty(device, 17), 1u);
  Core* core = device->getCore(0);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->getModel(), device);
  EXPECT_EQ(device->getCore(1), nullptr);
  unsigned long sp = 0;
  EXPECT_EQ(core->pokeReg(0x102, 0x1234), 2);
  EXPECT_EQ(core->peekReg(0x102, &sp), 2);
  EXPECT_EQ(sp, 0x234u);
}

TEST_F(KeltoB03, DeviceAndCorePropertiesDescribeTheDevice) {
  ASSERT_NE(device, nullptr);
  const std::pair<int, unsigned long> deviceProperties[] = {{5, 0x8000}, {6, 0},  {7, 0x800}, {8, 0x100},
                                                            {9, 0x400},  {10, 0}, {13, 0},    {14, 3},
                                                            {15, 7},     {16, 1}};
  for (const auto& p : deviceProperties) EXPECT_EQ(intProperty(device, p.first), p.second) << "key " << p.first;
  const std::pair<int, unsigned long> coreProperties[] = {
      {0x404, 32}, {0x405, 0}, {0x406, 1}, {0x402, 0xE0}, {0x403, 0x20}};
  Core* core = device->getCore(0);
  ASSERT_NE(core, nullptr);
  for (const auto& p : coreProperties) {
    unsigned long value = 0xDEAD;
    EXPECT_EQ(core->getIntProperty(p.first, &value, nullptr), 4) << "key " << p.first;
    EXPECT_EQ(value, p.second) << "key " << p.first;
  }
}

TEST_F(KeltoB03, FuseAndLockSegmentsHoldThePresets) {
  ASSERT_NE(device, nullptr);
  Core* core = device->getCore(0);
  ASSERT_NE(core, nullptr);
  unsigned char fuses[3] = {}, lock[1] = {};
  EXPECT_EQ(core->readMemory(0, 3, fuses, SEG_FUSES), 3);
  EXPECT_EQ(fuses[0], 0xC2);
  EXPECT_EQ(fuses[1], 0xD9);
  EXPECT_EQ(fuses[2], 0xFF);
  EXPECT_EQ(core->readMemory(0, 1, lock, SEG_LOCKBITS), 1);
  EXPECT_EQ(lock[0], 0xFF);
}

// Creation resets the chip and records the signature. A brown-out request is ignored while the
// preset extended fuse leaves the detector off, so the bounded wait reports that the chip never
// entered reset; kinds without a request line fail at once. The device stays usable and keeps its
// signature.
TEST_F(KeltoB03, ResetKindsThatTheChipIgnoresAreReportedAndReturn) {
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(printed, kResetLine);
  EXPECT_EQ(intProperty(device, 1), 0x4BB203u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(device->reset(RESET_KIND_2), 0);
  EXPECT_EQ(device->reset(static_cast<ResetType>(5)), 0);
  EXPECT_EQ(device->reset(static_cast<ResetType>(-1)), 0);
  std::fflush(stdout);
  EXPECT_EQ(withoutClockNote(testing::internal::GetCapturedStdout()),
            std::string("reset failed: chip did not enter reset after 1010 cycles\n") +
                "reset failed: unknown reset kind 5\n" + "reset failed: unknown reset kind 4294967295\n");
  EXPECT_EQ(intProperty(device, 1), 0x4BB203u);
}

TEST(KeltoB2Names, AreMatchedWithoutRegardToCase) {
  ASSERT_NE(plugin().handle, nullptr) << dlerror();
  for (const char* name : {"keltob-03", "KELTOB-03"}) {
    std::string printed;
    Model* device = create(name, printed);
    ASSERT_NE(device, nullptr) << name;
    EXPECT_EQ(deviceName(device), "KeltoB-03") << name;
    EXPECT_NE(device->getCore(0), nullptr) << name;
    EXPECT_EQ(printed, kResetLine) << name;
    plugin().dtor(device);
  }
}

TEST(KeltoB2Names, AMissingNameTakesTheFirstDeviceWithAWarning) {
  ASSERT_NE(plugin().handle, nullptr) << dlerror();
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    std::string printed;
    Model* device = create(name, printed);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(printed, std::string("Warning: No device specifed, assuming KeltoB-03\n") + kResetLine);
    EXPECT_EQ(deviceName(device), "KeltoB-03");
    EXPECT_NE(device->getCore(0), nullptr);
    EXPECT_EQ(intProperty(device, 5), 0x8000u);
    plugin().dtor(device);
  }
}

// A name the deliverable does not know gives a device without a core and no error code.
TEST(KeltoB2Names, AnUnknownNameGivesADeviceWithoutACore) {
  ASSERT_NE(plugin().handle, nullptr) << dlerror();
  ModelError error;
  std::memset(&error, 0, sizeof error);
  std::string printed;
  char name[] = "KeltoB-01";
  Model* device = create(name, printed, &error);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(error.code, 0);
  EXPECT_EQ(error.text[1], nullptr);
  EXPECT_EQ(device->getCore(0), nullptr);
  EXPECT_EQ(intProperty(device, 17), 0u);
  unsigned long value = 0;
  EXPECT_EQ(device->getIntProperty(5, &value, nullptr), -1);
  std::strcpy(name, "changed");
  EXPECT_EQ(deviceName(device), "KeltoB-01");
  // No warning, only the reset that runs whatever the lookup found: without the presets every fuse
  // reads unprogrammed, which selects a crystal this model does not drive, so the chip never leaves
  // reset and the wait ends at its bound.
  EXPECT_EQ(printed, "reset failed with 1000000 cycles\n");
  plugin().dtor(device);
}

}  // namespace
