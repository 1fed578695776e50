// The device object: construction through the deliverable's binding, main-clock cycles made of
// ticks, instruction steps, the pending-halt queue, cycle callbacks and device properties.
#include "frame/Model_device.h"

#include <verilated.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/Model_core.h"

double Model_device::m_timeStamp = 0.0;

double sc_time_stamp() { return Model_device::m_timeStamp; }

void copyBoundedText(const char* text, size_t textLength, unsigned long length, char* buffer) {
  if (!buffer) return;
  const size_t n = std::min<size_t>(textLength, length);
  if (n) std::memcpy(buffer, text, n);
  if (n < length) std::memset(buffer + n, 0, length - n);
}

Model_device::Model_device(const char* name) {
  try {
    dev_init(name);
    reset(RESET_POWER_ON);
  } catch (...) {
    release();  // no destructor runs for a constructor that throws
    throw;
  }
}

Model_device::~Model_device() { release(); }

void Model_device::release() {
  // Cores first: their teardown removes breakpoints and so touches the queue of this device.
  for (Model_core* core : m_cores) delete core;
  m_cores.clear();
  if (m_model) {
    // Never leave the dispatch pointing at a model that no longer exists.
    if (Verilated::dpiScope() == m_model->dpiScope()) Verilated::dpiScope(nullptr);
    delete m_model;
    m_model = nullptr;
  }
}

void Model_device::dev_init(const char* name) {
  m_model = create_chip_model("TOP");
  makeCurrent();
  m_timeStamp += 10.0;
  m_model->eval();
  dev_config(name);
}

void Model_device::makeCurrent() const {
  if (m_model) Verilated::dpiScope(m_model->dpiScope());
}

void Model_device::setUnknownDeviceName(const char* name) {
  m_unknownName = name ? name : "";
  m_deviceName = m_unknownName.c_str();
}

Core* Model_device::getCore(unsigned int index) {
  return index < m_cores.size() ? m_cores[index] : nullptr;
}

int Model_device::reset(ResetType type) {
  makeCurrent();
  dev_reset(type);
  return 0;
}

void Model_device::stop() {
  for (unsigned i = 0; i < m_cores.size(); ++i) getCore(i)->stop();
}

// ---- time base ---------------------------------------------------------------------------

bool Model_device::tick(double step) {
  m_timeStamp += step;
  uint32_t due = 0;
  m_model->dpiTick(&due);
  if (!due) return false;
  m_model->eval();
  return true;
}

// The main clock and the model state change only in an evaluation: after a tick that evaluated
// nothing they are read again only on the half period's first tick (the host may have written the
// model before it). Ticks on which the model says no input toggles advance the time by the same
// additions a tick makes, without a call into the model; they count towards the budget as ticks.
//
// A main clock that does not change within kMaxTicksPerHalfPeriod ticks is reported once and taken
// as stopped: from then on a half period ends after kStoppedTicksPerHalfPeriod ticks, as it does
// while the CPU sleeps, until a half period sees the main clock change or the model state turn
// non-zero. Every tick is still made, so the chip's running clocks (and a wake they bring) see the
// time pass as before; only the host gets control back after a few ticks per cycle.
uint32_t Model_device::halfPeriod(uint32_t reference, double step) {
  const uint32_t budget = m_clockStopped ? kStoppedTicksPerHalfPeriod : kMaxTicksPerHalfPeriod;
  uint32_t last = reference;
  for (uint32_t ticks = 0;;) {
    if (ticks == budget) {
      // A main clock that no longer toggles would otherwise hold the host here for ever.
      if (!m_clockStopReported) {
        std::printf("Warning: main clock did not change within %u ticks, ending the cycle\n",
                    kMaxTicksPerHalfPeriod);
        m_clockStopReported = true;
      }
      m_clockStopped = true;
      return last;
    }
    const bool first = ticks == 0;
    if (!first) {
      // A model that makes the ticks itself makes them up to the change that ends the half period
      // (or the budget): the same ticks and evaluations, without a call into the model for each.
      uint32_t seen = 0;
      const uint32_t made = m_model->ticksUntilChange(m_timeStamp, step, budget - ticks, reference, &seen);
      if (made != 0) {
        ticks += made;
        if ((seen & model_verilated::kTicksEnded) == 0) continue;
        if (seen & 2u) break;
        last = seen & 1u;
        break;
      }
      const uint32_t quiet = m_model->quietTicks(m_timeStamp, step, budget - ticks);
      for (uint32_t q = 0; q < quiet; ++q) m_timeStamp += step;
      ticks += quiet;
      if (ticks == budget) continue;
    }
    ++ticks;
    if (!tick(step) && !first) continue;
    const uint32_t seen = m_model->mainClockAndState();
    if (seen & 2u) break;
    last = seen & 1u;
    if (last != reference) break;
  }
  m_clockStopped = false;
  return last;
}

Breakpoint* Model_device::cycle(unsigned int count) {
  if (count == 0) return m_haltReason;
  makeCurrent();
  releaseBreakRecords();
  const double step = m_model->dpiGetTimeStep();
  for (unsigned int n = 0; n < count; ++n) {
    for (Model_core* core : m_cores) core->checkWatch(m_pendingBreaks, m_haltReason);
    const uint32_t start = m_model->mainClockAndState() & 1u;
    const uint32_t last = halfPeriod(start, step);
    halfPeriod(last, step);
    for (Model_core* core : m_cores) core->checkTrace(m_pendingBreaks, m_haltReason);
    if (!m_cycleCallbacks.empty()) {
      // Walk by id so that a callback may add or remove callbacks: each is looked up anew, and
      // callbacks added during the walk wait for the next cycle.
      const uint32_t lastId = m_cycleCallbacks.rbegin()->first;
      for (auto it = m_cycleCallbacks.begin(); it != m_cycleCallbacks.end() && it->first <= lastId;) {
        const uint32_t id = it->first;
        const CycleCallback callback = it->second;
        callback(this, m_cycleCallbackData[id]);
        it = m_cycleCallbacks.upper_bound(id);
      }
      // A callback may have entered another device: the loop's next ticks are this one's.
      makeCurrent();
    }
    if (m_haltReason) return m_haltReason;
  }
  return m_haltReason;
}

Breakpoint* Model_device::step(int coreIndex) {
  makeCurrent();
  m_haltReason = getHaltReason();
  releaseBreakRecords();
  if (m_haltReason) return m_haltReason;
  for (uint32_t i = 0; i < m_cores.size(); ++i) {
    m_stepInstr[i] = m_model->dpiGetInstr(static_cast<int>(i));
    m_stepPc[i] = m_model->dpiGetPC(static_cast<int>(i));
  }
  for (int n = 0; n < kMaxCyclesPerStep; ++n) {
    static_cast<Model*>(this)->cycle(1);
    for (uint32_t i = 0; i < m_cores.size(); ++i) {
      Model_core* core = m_cores[i];
      if (m_model->dpiInstrFinished(static_cast<int>(i))) {
        core->checkBreak(m_pendingBreaks, m_haltReason, m_stepInstr[i], m_stepPc[i]);
        core->execStepCallback();
      } else if (m_model->dpiGetModelState(coreIndex) & 2u) {
        core->execStepCallback();
      }
    }
    makeCurrent();  // as after the cycle callbacks
    if (m_haltReason) return m_haltReason;
    if (m_model->dpiInstrFinished(coreIndex)) return nullptr;
  }
  return nullptr;
}

// ---- halt queue ----------------------------------------------------------------------------

Breakpoint* Model_device::getHaltReason() {
  if (m_pendingBreaks.empty()) return nullptr;
  Breakpoint* head = m_pendingBreaks.front();
  m_pendingBreaks.pop_front();
  return head;
}

int Model_device::removePendingBreak(Breakpoint* record) {
  auto it = std::find(m_pendingBreaks.begin(), m_pendingBreaks.end(), record);
  if (it == m_pendingBreaks.end()) return -1;
  m_pendingBreaks.erase(it);
  return 1;
}

void Model_device::forgetBreak(const Breakpoint* record) {
  while (removePendingBreak(const_cast<Breakpoint*>(record)) == 1) {
  }
  if (m_haltReason == record) m_haltReason = nullptr;
}

Breakpoint* Model_device::newBreakRecord() {
  m_breakRecords.push_back(std::make_unique<Breakpoint>());
  Breakpoint* record = m_breakRecords.back().get();
  std::memset(record, 0, sizeof(Breakpoint));
  return record;
}

void Model_device::releaseBreakRecords() {
  if (m_breakRecords.empty()) return;
  auto referenced = [this](const std::unique_ptr<Breakpoint>& r) {
    return r.get() == m_haltReason ||
           std::find(m_pendingBreaks.begin(), m_pendingBreaks.end(), r.get()) != m_pendingBreaks.end();
  };
  m_breakRecords.erase(std::remove_if(m_breakRecords.begin(), m_breakRecords.end(),
                                      [&](const std::unique_ptr<Breakpoint>& r) { return !referenced(r); }),
                       m_breakRecords.end());
}

// ---- cycle callbacks -----------------------------------------------------------------------

int Model_device::addCycleCallback(CycleCallback callback, void* user) {
  if (!callback) return -1;
  const uint32_t id = m_nextCycleCallbackId++;
  m_cycleCallbacks[id] = callback;
  m_cycleCallbackData[id] = user;
  return static_cast<int>(id);
}

int Model_device::removeCycleCallback(int id) {
  if (id == 0) {
    const int n = static_cast<int>(m_cycleCallbacks.size());
    m_cycleCallbacks.clear();
    m_cycleCallbackData.clear();
    return n;
  }
  const uint32_t key = static_cast<uint32_t>(id);
  if (m_cycleCallbacks.erase(key) == 0) return -1;
  m_cycleCallbackData.erase(key);
  return 1;
}

// ---- properties and fixed answers ----------------------------------------------------------

int Model_device::getIntProperty(int key, unsigned long* value, const char*) {
  auto it = m_properties.find(key);
  if (it != m_properties.end()) {
    if (value) *value = it->second.value;
    return it->second.size;
  }
  switch (key) {
    case 1:
      if (value) *value = m_signature;
      return 4;
    case 2:
    case 3:
    case 4:
      return 0;
    case 12:
      if (value) *value = 4;
      return 1;
    case 17:
      if (value) *value = m_cores.size();
      return 4;
    default:
      return m_model ? m_model->getHostInput(key, value) : -1;
  }
}

int Model_device::getStringProperty(int key, unsigned long length, char* buffer,
                                    const unsigned long*) {
  auto it = m_properties.find(key);
  if (it != m_properties.end()) {
    copyBoundedText(it->second.text.data(), it->second.text.size(), length, buffer);
    return it->second.size;
  }
  if (key == 0) {
    const char* name = m_deviceName ? m_deviceName : "";
    copyBoundedText(name, std::strlen(name), length, buffer);
    return static_cast<int>(length);
  }
  return -1;
}

int Model_device::setIntProperty(int key, unsigned long value, const char*) {
  return m_model ? m_model->setHostInput(key, value) : -1;
}
int Model_device::setStringProperty(int, char*, const unsigned long*) { return -1; }
int Model_device::saveSim(SimState*) { return -1; }
int Model_device::loadSim(SimState*) { return -1; }
int Model_device::debug(const char*, DebugPrint) { return 0; }
int Model_device::test(int, Test*, TestCheck) { return -1; }
