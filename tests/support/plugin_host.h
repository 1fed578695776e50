// A host for program tests: loads a built device-model plug-in with the dynamic loader, creates a
// device by name and drives its first core through the host interface only, as a host simulator
// does: write flash, reset, step or run until the break instruction halts, read registers,
// memories and the cycle counter.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/host_abi.h"

#ifdef PLUGIN_HOST_IN_PROCESS
// A test program built with PLUGIN_HOST_IN_PROCESS links one deliverable's frame and chip model
// into itself: a device of the plug-in path PLUGIN_HOST_IN_PROCESS is created through the linked
// entry points instead of a loaded library, and handed to plugin_host_created(), which the test
// program defines (to set a test knob of the chip model, say). Other paths still load plug-ins.
void plugin_host_created(Model* device);
#endif

namespace plugin_host {

// Register numbers of the core's special registers.
constexpr int kRegPc = 0x100, kRegSp = 0x102, kRegSreg = 0x103, kRegCycles = 0x104;

// One loaded plug-in, kept open for the whole test program (a plug-in is loaded once per path).
class Library {
 public:
  static Library& open(const std::string& path) {
    static std::vector<std::unique_ptr<Library>> loaded;
    for (const auto& l : loaded)
      if (l->path_ == path) return *l;
    loaded.push_back(std::unique_ptr<Library>(new Library(path)));
    return *loaded.back();
  }
  bool ok() const { return ctor_ && dtor_; }
  const std::string& error() const { return error_; }
  Model* create(const char* name) const {
    ModelError record{};
    Model* device = ctor_ ? ctor_(name, &record) : nullptr;
#ifdef PLUGIN_HOST_IN_PROCESS
    if (device && ctor_ == &model_ctor) plugin_host_created(device);
#endif
    return device;
  }
  void destroy(Model* device) const {
    if (device && dtor_) dtor_(device);
  }

 private:
  explicit Library(std::string path) : path_(std::move(path)) {
#ifdef PLUGIN_HOST_IN_PROCESS
    if (path_ == PLUGIN_HOST_IN_PROCESS) {
      ctor_ = &model_ctor;
      dtor_ = &model_dtor;
      return;
    }
#endif
    void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      error_ = why ? why : "dlopen failed";
      return;
    }
    ctor_ = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(handle, "model_ctor"));
    dtor_ = reinterpret_cast<void (*)(Model*)>(dlsym(handle, "model_dtor"));
    if (!ok()) error_ = "entry points missing";
  }
  std::string path_;
  std::string error_;
  Model* (*ctor_)(const char*, ModelError*) = nullptr;
  void (*dtor_)(Model*) = nullptr;
};

// How a run to the break instruction ended.
struct RunResult {
  bool hitBreak = false;      // the break instruction halted the core
  uint64_t breakPc = 0;       // byte address of the break instruction
  uint64_t steps = 0;         // instructions stepped, the break included
  const Breakpoint* halt = nullptr;
};

// One device of a plug-in and its first core. What the plug-in prints while it is created is
// swallowed unless `quiet` is false.
class Device {
 public:
  Device(const std::string& pluginPath, const char* name, bool quiet = true) : lib_(Library::open(pluginPath)) {
    if (!lib_.ok()) throw std::runtime_error(pluginPath + ": " + lib_.error());
    quiet_ = quiet;
    silenced([&] { device_ = lib_.create(name); });
    core_ = device_ ? device_->getCore(0) : nullptr;
  }
  ~Device() { lib_.destroy(device_); }
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  Model* model() const { return device_; }
  Core* core() const { return core_; }

  // Writes bytes (low byte of each word first) into flash from byte address 0.
  void flash(const std::vector<uint8_t>& bytes, unsigned long at = 0) {
    if (!bytes.empty() && core_->writeMemory(at, bytes.size(), bytes.data(), SEG_PROGRAM) != static_cast<int>(bytes.size()))
      throw std::runtime_error("flash write refused");
  }
  void reset(ResetType kind = RESET_POWER_ON) {
    silenced([&] { device_->reset(kind); });
  }

  // Steps until the break instruction halts the core or `maxSteps` instructions have run.
  RunResult runToBreak(uint64_t maxSteps = 1000000) {
    RunResult r;
    while (r.steps < maxSteps) {
      const Breakpoint* halt = core_->step(1);
      ++r.steps;
      if (halt) {
        r.halt = halt;
        r.hitBreak = (halt->type & BP_BREAK_INSTR) != 0;
        r.breakPc = halt->hitPc;
        break;
      }
    }
    return r;
  }

  unsigned long reg(int n) const {
    unsigned long v = 0;
    if (core_->peekReg(n, &v) < 0) throw std::runtime_error("register " + std::to_string(n) + " not readable");
    return v;
  }
  void setReg(int n, unsigned long v) { core_->pokeReg(n, v); }
  uint16_t pair(int low) const { return static_cast<uint16_t>(reg(low) | (reg(low + 1) << 8)); }
  uint64_t cycles() const { return reg(kRegCycles); }
  uint64_t pc() const { return reg(kRegPc); }  // byte address
  uint8_t data(unsigned long address) const {
    unsigned char b = 0;
    if (core_->readMemory(address, 1, &b, SEG_DATA) != 1)
      throw std::runtime_error("data byte " + std::to_string(address) + " not readable");
    return b;
  }
  std::vector<uint8_t> data(unsigned long address, unsigned long count) const {
    std::vector<uint8_t> out(count);
    for (unsigned long i = 0; i < count; ++i) out[i] = data(address + i);
    return out;
  }
  void setData(unsigned long address, uint8_t value) {
    if (core_->writeMemory(address, 1, &value, SEG_DATA) != 1) throw std::runtime_error("data byte not writable");
  }

 private:
  // The plug-in prints its reset lines on the standard output; a quiet device sends them nowhere.
  template <typename F>
  void silenced(F&& f) {
    std::fflush(stdout);
    const int saved = quiet_ ? dup(1) : -1;
    if (saved >= 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1), close(null);
    }
    f();
    std::fflush(stdout);
    if (saved >= 0) dup2(saved, 1), close(saved);
  }

  bool quiet_ = true;
  Library& lib_;
  Model* device_ = nullptr;
  Core* core_ = nullptr;
};

}  // namespace plugin_host
