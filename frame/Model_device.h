// One simulated device: owns the chip model and the cores, drives the model's clock by ticks and
// main-clock cycles, and keeps the cycle callbacks, the pending-halt queue and the properties.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/host_abi.h"
#include "frame/model_verilated.h"
#include "frame/sim_property.h"

class Model_core;

class Model_device final : public Model {
 public:
  explicit Model_device(const char* name);
  ~Model_device();
  Model_device(const Model_device&) = delete;
  Model_device& operator=(const Model_device&) = delete;

  // Model interface, in slot order.
  Core* getCore(unsigned int index) override;
  int reset(ResetType type) override;
  Breakpoint* cycle(unsigned int count) override;
  void stop() override;
  int addCycleCallback(CycleCallback callback, void* user) override;
  int removeCycleCallback(int id) override;
  int getIntProperty(int key, unsigned long* value, const char* name) override;
  int setIntProperty(int key, unsigned long value, const char* name) override;
  int getStringProperty(int key, unsigned long length, char* buffer,
                        const unsigned long* index) override;
  int setStringProperty(int key, char* text, const unsigned long* index) override;
  int saveSim(SimState* state) override;
  int loadSim(SimState* state) override;
  int debug(const char* command, DebugPrint print) override;
  int test(int number, Test* test, TestCheck check) override;

  // Instruction step of one core: hands out a queued halt first, otherwise cycles until the
  // model reports the instruction finished (at most kMaxCyclesPerStep cycles).
  Breakpoint* step(int coreIndex);
  // Takes the head of the pending-halt queue out and answers it (null when empty).
  Breakpoint* getHaltReason();
  // Removes the first queue entry equal to the record: 1, or -1 when none is queued.
  int removePendingBreak(Breakpoint* record);
  // Forgets every reference to a record that is going away: all its queue entries and, when it
  // is the current halt reason, the halt reason itself.
  void forgetBreak(const Breakpoint* record);

  // Device binding, supplied per deliverable.
  void dev_init(const char* name);
  void dev_config(const char* name);
  bool dev_reset(ResetType type);

  // Keeps a private copy of a device name that the binding did not find in its table, so the
  // device never refers to the caller's string after construction.
  void setUnknownDeviceName(const char* name);
  // Makes this device's chip model the current scope of the debug-access dispatch.
  void makeCurrent() const;

  static constexpr int kMaxCyclesPerStep = 50;
  // Ticks a half period may take before the frame declares the main clock stopped.
  static constexpr uint32_t kMaxTicksPerHalfPeriod = 1u << 20;
  // Ticks a half period takes while a main clock declared stopped stays stopped.
  static constexpr uint32_t kStoppedTicksPerHalfPeriod = 1;

  // True while the main clock is taken as stopped: the last half period ran out of ticks.
  bool clockStopped() const { return m_clockStopped; }

  static double m_timeStamp;  // simulated time, shared by every device of the process

  model_verilated* m_model = nullptr;
  const char* m_deviceName = nullptr;
  uint32_t m_signature = 0;
  int32_t m_error = 0;
  std::vector<Model_core*> m_cores;
  uint32_t m_nextCycleCallbackId = 1;
  std::map<uint32_t, void*> m_cycleCallbackData;
  std::map<uint32_t, CycleCallback> m_cycleCallbacks;
  std::deque<Breakpoint*> m_pendingBreaks;
  Breakpoint* m_haltReason = nullptr;
  std::map<uint32_t, uint32_t> m_stepInstr;
  std::map<uint32_t, uint64_t> m_stepPc;
  std::map<int, SimProperty> m_properties;

 private:
  // One tick: advance time by `step` (the model's time step), toggle due clocks, evaluate when due;
  // true when it evaluated.
  bool tick(double step);
  // Ticks until the main clock differs from `reference` or the model state is non-zero; answers
  // the main-clock value read last (the reference when none was read). `step` is the model's time
  // step.
  uint32_t halfPeriod(uint32_t reference, double step);
  // Destroys the cores and the chip model.
  void release();
  // Frees the break-instruction records that neither the queue nor the halt reason refers to.
  void releaseBreakRecords();

 public:
  // A new break-instruction record, owned by the device and valid until the next step or cycle
  // that no longer refers to it.
  Breakpoint* newBreakRecord();

 private:
  std::vector<std::unique_ptr<Breakpoint>> m_breakRecords;

  std::string m_unknownName;
  bool m_clockStopReported = false;  // the warning is printed once per device
  bool m_clockStopped = false;
};

// Answers the simulated time to the chip model.
double sc_time_stamp();

// Supplied per deliverable: creates the chip model with the given instance name.
model_verilated* create_chip_model(const char* instanceName);
