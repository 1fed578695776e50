// A core whose flash is a vector, for the HEX writer's tests.
#pragma once
#include <cstdint>
#include <vector>

#include "frame/host_abi.h"

// A core whose flash is a vector: writeMemory copies what fits (optionally at most `accept`
// bytes per call) and records every call. The other slots do nothing.
class VectorCore : public Core {
 public:
  explicit VectorCore(std::size_t size) : flash(size, 0xFF) {}
  struct Call {
    unsigned long address, count;
    Segment segment;
  };
  std::vector<uint8_t> flash;
  std::vector<Call> calls;
  long accept = -1;  // bytes a call writes at most; -1 = no limit beyond the flash size
  int answer = 0;    // answer of a call when accept is -2

  int writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                  Segment seg) override {
    calls.push_back({address, count, seg});
    if (accept == -2) return answer;
    unsigned long n = 0;
    while (n < count && address + n < flash.size() && (accept < 0 || n < static_cast<unsigned long>(accept))) {
      flash[address + n] = data[n];
      ++n;
    }
    return static_cast<int>(n);
  }
  int reset(ResetType) override { return 0; }
  Breakpoint* step(unsigned long) override { return nullptr; }
  Breakpoint* run(unsigned long) override { return nullptr; }
  void stop() override {}
  int addStepCallback(StepCallback, void*) override { return -1; }
  int removeStepCallback(int) override { return -1; }
  int peekReg(int, unsigned long*) override { return -1; }
  int pokeReg(int, unsigned long) override { return -1; }
  MemoryMap* getMemoryMap() override { return nullptr; }
  int readMemory(unsigned long, unsigned long, unsigned char*, Segment) override { return 0; }
  int getIntProperty(int, unsigned long*, const char*) override { return -1; }
  int setIntProperty(int, unsigned long, const char*) override { return -1; }
  int getStringProperty(int, unsigned long, char*, const unsigned long*) override { return -1; }
  int setStringProperty(int, char*, const unsigned long*) override { return -1; }
  Model* getModel() override { return nullptr; }
  int addBreakpoint(Breakpoint*) override { return -1; }
  int removeBreakpoint(int) override { return -1; }
  Breakpoint** getBreakpoints(BPtype) override { return nullptr; }
  int test(int, Test*, TestCheck) override { return -1; }
};
