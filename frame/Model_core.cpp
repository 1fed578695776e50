// The frame's core: run control, step callbacks, properties, default hooks, and the filing and
// checking of breakpoints, watchpoints and tracepoints.
#include "frame/Model_core.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/MemUnit.h"
#include "frame/Model_device.h"

// Carries host requests for one core to the device, the memory facade or the core_ hooks that an
// adapter overrides. Stepping and memory access first make the core's model current, then pass the
// work on; run is a loop of single steps ended by a halt record, the target address or a cleared
// m_running. Step callbacks live in two maps under a common id and may change those maps while
// they are being run. The counter below is shared by all cores, so break ids are unique across
// them, and it starts at 1 because removeBreakpoint takes 0 as "all".
uint32_t Model_core::m_nextBreakId = 1;

Model_core::Model_core(Model_device* device, int index) {
  // -1 marks a segment whose supported access types have not been asked for yet; addBreakpoint
  // fills the entry at the first watchpoint there.
  std::fill(std::begin(m_accessTypes), std::end(m_accessTypes), -1);
  m_device = device;
  m_model = device->m_model;
  m_running = false;
  // While this is set, reset returns 0 at once, so creating a core does not reset the whole
  // device.
  m_constructing = true;
  m_coreIndex = index;
  reset(RESET_POWER_ON);
  m_memFacade = new MemFacade(m_model, index);
  m_constructing = false;
}

// The device must outlive its cores: removeBreakpoint(0) calls forgetBreak on it for every record
// still filed.
Model_core::~Model_core() {
  delete m_memFacade;
  m_memFacade = nullptr;
  removeStepCallback(0);
  removeBreakpoint(0);
  // Frees only the array of pointers; the records it points to belonged to the maps.
  delete[] m_breakList;
}

void Model_core::enter() const { m_device->makeCurrent(); }

static void notImplemented(const char* what) {
  std::fprintf(stderr, "%s should be implemented in children core class\n", what);
}

// ---- run control -----------------------------------------------------------------------------

int Model_core::reset(ResetType type) {
  if (m_constructing) return 0;
  std::printf("Core::reset() not yet implemented, doing Model::reset()\n");
  return m_device->reset(type);
}

// Answers the first halt record and leaves the remaining steps undone: step(5) that halts on its
// third step never makes the last two. A null answer means that all steps were taken.
Breakpoint* Model_core::step(unsigned long count) {
  enter();
  if (count == 0) count = 1;
  for (unsigned long n = 0; n < count; ++n)
    if (Breakpoint* halt = m_device->step(m_coreIndex)) return halt;
  return nullptr;
}

Breakpoint* Model_core::run(unsigned long address) {
  enter();
  m_running = true;
  Breakpoint* halt = nullptr;
  for (;;) {
    // Stepping comes before the address test, so a run started at the target address executes at
    // least one step instead of ending at once.
    halt = step(1);
    if (!m_running || halt) break;
    if (static_cast<unsigned long>(m_model->dpiGetPC(m_coreIndex)) == address) break;
  }
  m_running = false;
  return halt;
}

// Only lowers the flag: run notices it after the step in progress, while a direct step(count) does
// not look at it.
void Model_core::stop() { m_running = false; }

// ---- step callbacks ----------------------------------------------------------------------------

int Model_core::addStepCallback(StepCallback callback, void* user) {
  if (!callback) return -1;
  // Ids start at 1, which leaves 0 free to mean "all" in removeStepCallback.
  const uint32_t id = m_nextStepCallbackId++;
  m_stepCallbacks[id] = callback;
  m_stepCallbackData[id] = user;
  return static_cast<int>(id);
}

// Id 0 clears everything and answers how many callbacks there were; any other id answers 1 when
// removed and -1 when unknown.
int Model_core::removeStepCallback(int id) {
  if (id == 0) {
    const int n = static_cast<int>(m_stepCallbacks.size());
    m_stepCallbacks.clear();
    m_stepCallbackData.clear();
    return n;
  }
  if (id < 0) return -1;
  const uint32_t key = static_cast<uint32_t>(id);
  if (m_stepCallbacks.erase(key) == 0) return -1;
  m_stepCallbackData.erase(key);
  return 1;
}

void Model_core::execStepCallback() {
  if (m_stepCallbacks.empty()) return;
  // Callbacks wait until the core reports a finished instruction, unless the model state is
  // nonzero, which lets them run regardless.
  if (!m_model->dpiInstrFinished(m_coreIndex) && !m_model->dpiGetModelState(0)) return;
  // Walk by id: a callback may add or remove step callbacks; those added wait for the next step.
  const uint32_t lastId = m_stepCallbacks.rbegin()->first;
  for (auto it = m_stepCallbacks.begin(); it != m_stepCallbacks.end() && it->first <= lastId;) {
    const uint32_t id = it->first;
    const StepCallback callback = it->second;
    callback(this, m_stepCallbackData[id]);
    // The callback may have erased its own entry, so the iterator cannot be advanced. Searching by
    // id works either way: with ids 1, 2 and 4, if 2 removes itself, upper_bound(2) still finds 4.
    it = m_stepCallbacks.upper_bound(id);
  }
}

// ---- properties and defaults -----------------------------------------------------------------

int Model_core::getIntProperty(int key, unsigned long* value, const char*) {
  // Lookup order matters: the core's own table wins, then the device, then the keys handled here,
  // and the adapter's hook comes last.
  auto it = m_properties.find(key);
  if (it != m_properties.end()) {
    if (value) *value = it->second.value;
    return it->second.size;
  }
  const int fromDevice = m_device->getIntProperty(key, value, nullptr);
  if (fromDevice > 0) return fromDevice;
  if (key == 0x401 || key == 19) return -1;
  if (key == 0x40E) {
    if (value) *value = static_cast<unsigned long>(static_cast<long>(m_coreIndex));
    return 4;
  }
  return core_getIntProperty(key, value);
}

int Model_core::setIntProperty(int key, unsigned long value, const char*) {
  // The device gets the first say and a positive answer ends the call; m_properties is not touched
  // by a write.
  const int fromDevice = m_device->setIntProperty(key, value, nullptr);
  if (fromDevice > 0) return fromDevice;
  if (key == 19) return -1;
  return core_setIntProperty(key, value);
}

int Model_core::getStringProperty(int key, unsigned long length, char* buffer,
                                  const unsigned long*) {
  auto it = m_properties.find(key);
  if (it == m_properties.end()) return -1;
  copyBoundedText(it->second.text.data(), it->second.text.size(), length, buffer);
  // Answers the recorded size of the property, whatever length the caller's buffer has.
  return it->second.size;
}

int Model_core::setStringProperty(int, char*, const unsigned long*) { return -1; }
int Model_core::test(int, Test*, TestCheck) { return -1; }
Model* Model_core::getModel() { return m_device; }

MemoryMap* Model_core::getMemoryMap() {
  notImplemented("getMemoryMap");
  return nullptr;
}

// Host addresses and counts are 64-bit; the model's address space is 32-bit. A request that
// does not fit is not truncated into another address: it moves nothing.
static bool fits32(unsigned long address, unsigned long count) {
  // Checks the two values separately, not their sum. Address 0xFFFFFFFF with count 2 passes, and
  // the facade then moves nothing because its end wraps to 1.
  return address <= 0xFFFFFFFFul && count <= 0xFFFFFFFFul;
}

int Model_core::readMemory(unsigned long address, unsigned long count, unsigned char* buffer,
                           Segment segment) {
  if (!buffer || !fits32(address, count)) return 0;
  // Comes after the checks, so a rejected request does not switch the current model.
  enter();
  return m_memFacade->read(static_cast<uint32_t>(address), static_cast<uint32_t>(count), buffer,
                           static_cast<uint32_t>(segment));
}

int Model_core::writeMemory(unsigned long address, unsigned long count, const unsigned char* data,
                            Segment segment) {
  if (!data || !fits32(address, count)) return 0;
  enter();
  return m_memFacade->write(static_cast<uint32_t>(address), static_cast<uint32_t>(count), data,
                            static_cast<uint32_t>(segment));
}

int Model_core::peekReg(int, unsigned long*) {
  notImplemented("peekReg");
  return -1;
}
int Model_core::pokeReg(int, unsigned long) {
  notImplemented("pokeReg");
  return -1;
}
void Model_core::core_init() { notImplemented("core_init"); }
void Model_core::core_config(const char*) { notImplemented("core_config"); }
int Model_core::core_reset(ResetType) {
  notImplemented("core_reset");
  return 0;
}
// checkBreak asks this for each instruction it is given; answering false means none is taken as a
// break instruction.
bool Model_core::core_isBreakInstr(uint32_t) {
  notImplemented("core_isBreakInstr");
  return false;
}
int Model_core::core_getIntProperty(int, unsigned long*) {
  notImplemented("core_getIntProperty");
  return -1;
}
int Model_core::core_setIntProperty(int, unsigned long) {
  notImplemented("core_setIntProperty");
  return -1;
}
