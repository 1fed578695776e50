// Loads a plug-in the way a host does (dlopen, entry points by name) and reaches the fake chip
// model inside it, so tests drive the frame only through the host interface.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/host_abi.h"
#include "tests/support/fake_chip.h"

struct LoadedPlugin {
  void* handle = nullptr;
  uint32_t (*apiVer)() = nullptr;
  Model* (*ctor)(const char*, ModelError*) = nullptr;
  void (*dtor)(Model*) = nullptr;
  FakeChip* (*latest)() = nullptr;
  int (*main)() = nullptr;

  explicit LoadedPlugin(const char* path) {
    handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    apiVer = reinterpret_cast<uint32_t (*)()>(dlsym(handle, "model_api_ver"));
    ctor = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor"));
    dtor = reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor"));
    latest = reinterpret_cast<FakeChip* (*)()>(dlsym(handle, "fake_chip_latest"));
    main = reinterpret_cast<int (*)()>(dlsym(handle, "main"));
  }
};

// The fake plug-in, loaded once per test program.
inline LoadedPlugin& fakePlugin() {
  static LoadedPlugin plugin(KELTO_FAKE_PLUGIN);
  return plugin;
}

// A device of the fake plug-in with its core and chip, destroyed at the end of the test.
class FakeDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadedPlugin& p = fakePlugin();
    ASSERT_NE(p.handle, nullptr) << dlerror();
    ASSERT_NE(p.ctor, nullptr);
    device = p.ctor("Fake-01", nullptr);
    ASSERT_NE(device, nullptr);
    chip = p.latest();
    core = device->getCore(0);
    ASSERT_NE(core, nullptr);
  }
  void TearDown() override {
    if (device) fakePlugin().dtor(device);
  }
  // Gives the fake chip `size` bytes of memory in a segment, filled with `fill`.
  void giveMemory(uint32_t segment, size_t size, uint8_t fill = 0) {
    chip->script.memory[segment].assign(size, fill);
  }
  static Breakpoint record(uint32_t type, uint64_t address, uint32_t segment = 0, uint64_t size = 1) {
    Breakpoint b;
    std::memset(&b, 0, sizeof b);
    b.type = type;
    b.address = b.address2 = address;
    b.segment = segment;
    b.size = size;
    return b;
  }
  uint64_t pc() {
    unsigned long v = 0;
    core->peekReg(0x100, &v);
    return v;
  }

  Model* device = nullptr;
  Core* core = nullptr;
  FakeChip* chip = nullptr;
};
