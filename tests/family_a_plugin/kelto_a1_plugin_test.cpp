// The kelto_a1 plug-in as a host loads it: its devices by name, their sizes, and the presets as the
// core's fuse and lock segments and the data space show them.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "frame/host_abi.h"

namespace {

using ::testing::HasSubstr;

// Members initialise in declaration order, so the handle must come first: both symbol lookups read
// it. If loading fails, the two function pointers stay null, which is why each test asserts the
// handle before it creates a device.
struct Plugin {
  void* handle = dlopen(KELTO_A1_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  Model* (*ctor)(const char*, ModelError*) =
      handle ? reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor")) : nullptr;
  void (*dtor)(Model*) = handle ? reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor")) : nullptr;
};

Plugin& plugin() {
  // Loaded on first use and shared by the tests; nothing closes the handle.
  static Plugin p;
  return p;
}

// Standard output is captured around the constructor call alone, so a caller can check the warning
// text. The caller passes a non-null result to dtor.
Model* create(const char* name, ModelError* error, std::string* output = nullptr) {
  testing::internal::CaptureStdout();
  Model* device = plugin().ctor(name, error);
  std::string text = testing::internal::GetCapturedStdout();
  if (output) *output = text;
  return device;
}

TEST(KeltoA1Plugin, DevicesByNameWithTheirSizes) {
  ASSERT_NE(plugin().handle, nullptr) << dlerror();
  struct Case {
    const char* name;
    unsigned long flash, sram, sramStart;
  };
  // The start address follows from the size, as the SRAM ends at 0x4000: 0x4000 - 0x400 = 0x3C00
  // and 0x4000 - 0x200 = 0x3E00. The second name's mixed case shows that lookup ignores case.
  for (const Case& c : {Case{"KeltoA-05", 0x4000, 0x400, 0x3C00}, Case{"keltoa-08_SSOP28", 0x2000, 0x200, 0x3E00}}) {
    SCOPED_TRACE(c.name);
    Model* device = create(c.name, nullptr);
    ASSERT_NE(device, nullptr);
    unsigned long v = 0;
    EXPECT_EQ(device->getIntProperty(5, &v, nullptr), 4);
    EXPECT_EQ(v, c.flash);
    EXPECT_EQ(device->getIntProperty(7, &v, nullptr), 4);
    EXPECT_EQ(v, c.sram);
    EXPECT_EQ(device->getIntProperty(8, &v, nullptr), 4);
    EXPECT_EQ(v, c.sramStart);
    ASSERT_NE(device->getCore(0), nullptr);
    plugin().dtor(device);
  }

  ModelError error;
  // Cleared first, so that the -101 below can only come from the constructor.
  std::memset(&error, 0, sizeof error);
  EXPECT_EQ(create("KeltoA-01", &error), nullptr) << "a device of the larger build";
  EXPECT_EQ(error.code, -101);

  std::string output;
  Model* unnamed = create(nullptr, nullptr, &output);
  EXPECT_THAT(output, HasSubstr("Warning: No device specifed, assuming KeltoA-05\n"));
  ASSERT_NE(unnamed, nullptr);
  plugin().dtor(unnamed);
}

TEST(KeltoA1Plugin, PresetsThroughTheCore) {
  ASSERT_NE(plugin().handle, nullptr) << dlerror();
  Model* device = create("KeltoA-07", nullptr);
  ASSERT_NE(device, nullptr);
  Core* core = device->getCore(0);
  ASSERT_NE(core, nullptr);
  unsigned char fuses[9] = {};
  EXPECT_EQ(core->readMemory(0, 9, fuses, SEG_FUSES), 9);
  // Entry 3 is copied from the bytes just read, so the comparison leaves that fuse unchecked.
  const unsigned char expected[9] = {0x00, 0x00, 0x02, fuses[3], 0x00, 0xC4, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(fuses, expected, 9), 0);
  unsigned char lock = 0;
  EXPECT_EQ(core->readMemory(0, 1, &lock, SEG_LOCKBITS), 1);
  EXPECT_EQ(lock, 0xC5);
  EXPECT_EQ(core->readMemory(0x128A, 1, &lock, SEG_DATA), 1);
  EXPECT_EQ(lock, 0xC5) << "the lock byte in the data space";
  plugin().dtor(device);
}

}  // namespace
