// The frame's processor core: run control, instruction steps, step callbacks, breakpoints,
// watchpoints, tracepoints and core properties. A core adapter derives from it and maps register
// numbers and memory segments onto the chip model.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "frame/host_abi.h"
#include "frame/model_verilated.h"
#include "frame/sim_property.h"

class Model_device;
class MemFacade;
class MemUnit;

class Model_core : public Core {
 public:
  Model_core(Model_device* device, int index);
  Model_core(const Model_core&) = delete;
  Model_core& operator=(const Model_core&) = delete;

  // Core interface, in slot order.
  int reset(ResetType type) override;
  Breakpoint* step(unsigned long count) override;
  Breakpoint* run(unsigned long address) override;
  void stop() override;
  int addStepCallback(StepCallback callback, void* user) override;
  int removeStepCallback(int id) override;
  int peekReg(int reg, unsigned long* value) override;
  int pokeReg(int reg, unsigned long value) override;
  MemoryMap* getMemoryMap() override;
  int readMemory(unsigned long address, unsigned long count, unsigned char* buffer,
                 Segment segment) override;
  int writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                  Segment segment) override;
  int getIntProperty(int key, unsigned long* value, const char* name) override;
  int setIntProperty(int key, unsigned long value, const char* name) override;
  int getStringProperty(int key, unsigned long length, char* buffer,
                        const unsigned long* index) override;
  int setStringProperty(int key, char* text, const unsigned long* index) override;
  Model* getModel() override;
  int addBreakpoint(Breakpoint* record) override;
  int removeBreakpoint(int id) override;
  Breakpoint** getBreakpoints(BPtype mask) override;
  int test(int number, Test* test, TestCheck check) override;

  // Hooks for core adapters, in slot order after the interface.
  virtual void core_init();
  virtual void core_config(const char* text);
  virtual int core_reset(ResetType type);
  virtual bool core_isBreakInstr(uint32_t instruction);
  virtual int core_getIntProperty(int key, unsigned long* value);
  virtual int core_setIntProperty(int key, unsigned long value);
  // Last in the table so the slots above keep their places; lets the device destroy a core
  // through its real type.
  virtual ~Model_core();

  // Checks the device runs while it advances the model. Each appends to the pending-halt queue
  // and sets the halt reason when it is still null; each answers the number of hits.
  unsigned checkBreak(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason,
                      uint32_t instruction, uint64_t instructionAddress);
  unsigned checkWatch(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason);
  unsigned checkTrace(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason);
  void execStepCallback();

  using BreakMap = std::multimap<uint32_t, Breakpoint>;
  static uint32_t m_nextBreakId;
  // Largest range a tracepoint may cover: above every memory of the supported chips, and a
  // bound on the snapshot a host request can make the core allocate.
  static constexpr uint64_t kMaxTraceSize = 1u << 20;

  BreakMap m_breaks;
  BreakMap m_watches;
  std::map<uint32_t, Breakpoint> m_traces;
  std::map<uint32_t, MemUnit*> m_traceUnits;
  int32_t m_accessTypes[kSegmentCount];
  Breakpoint** m_breakList = nullptr;
  uint32_t m_nextStepCallbackId = 1;
  std::map<uint32_t, void*> m_stepCallbackData;
  std::map<uint32_t, StepCallback> m_stepCallbacks;
  model_verilated* m_model = nullptr;
  bool m_running = false;
  bool m_constructing = false;
  MemFacade* m_memFacade = nullptr;
  Model_device* m_device = nullptr;
  int32_t m_coreIndex = 0;
  std::map<int, SimProperty> m_properties;

 protected:
  // Makes this core's chip model current for the debug-access dispatch.
  void enter() const;

 private:
  int insertBreakpointTo(Breakpoint* record, BreakMap& map);
  int deleteBreakpointFrom(int id, BreakMap& map);
  // Files a hit as halt reason when none stands yet, otherwise at the back of the queue.
  static void haltOrQueue(Breakpoint* record, std::deque<Breakpoint*>& pending,
                          Breakpoint*& haltReason);
  // Asks a record's callback what to do with a hit: answers the action for `callbackAnswer`
  // per the kind's table, or none.
  enum class HitAction { None, Queue, HaltOrQueue };
  static HitAction askCallback(Model_core* core, Breakpoint* record, HitAction withoutCallback,
                               HitAction onOne);
  static void apply(HitAction action, Breakpoint* record, std::deque<Breakpoint*>& pending,
                    Breakpoint*& haltReason);
  bool stillFiled(const BreakMap& map, const Breakpoint* record) const;
  uint64_t m_breakGeneration = 0;  // bumped on every removal of a record
  std::vector<Breakpoint*> m_watchScratch;
};
