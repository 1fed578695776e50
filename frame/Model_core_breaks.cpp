// Filing, listing and removing breakpoints, watchpoints and tracepoints, and the checks the device
// runs for them while it advances the chip model.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "frame/MemUnit.h"
#include "frame/Model_core.h"
#include "frame/Model_device.h"

// Files break, watch and trace records for a core and decides, while the device advances the
// model, which hits halt it. addBreakpoint copies the caller's record into a map, and the checks,
// the listing and the halt queue then hand out pointers to that copy, so every removal makes the
// device forget the record before it is erased. Each check finds its hits, asks the record's
// callback through askCallback and hands the resulting action to apply. As callbacks may remove
// records in the middle of a check, m_breakGeneration and stillFiled, or a fresh lookup by id for
// traces, show whether a record still exists before it is used again.
void Model_core::haltOrQueue(Breakpoint* record, std::deque<Breakpoint*>& pending,
                             Breakpoint*& haltReason) {
  if (!haltReason)
    haltReason = record;
  else
    pending.push_back(record);
}

// Answer 0 drops the hit, 1 gives the action the caller chose for its kind, and 2 may halt at
// once. For a watchpoint 1 only queues, while for a breakpoint 1 and 2 come to the same. The
// callback may have removed the record, so it is not touched after the call, and callers must
// check that it still exists before apply.
Model_core::HitAction Model_core::askCallback(Model_core* core, Breakpoint* record,
                                              HitAction withoutCallback, HitAction onOne) {
  if (!record->breakCallback) return withoutCallback;
  switch (record->breakCallback(core, record)) {
    case 0:
      return HitAction::None;
    case 1:
      return onOne;
    case 2:
      return HitAction::HaltOrQueue;
    default:
      std::printf("Unsupported return value from break callback function\n");
      return HitAction::None;
  }
}

// Queue leaves haltReason alone even when it is null; only HaltOrQueue can fill it.
void Model_core::apply(HitAction action, Breakpoint* record, std::deque<Breakpoint*>& pending,
                       Breakpoint*& haltReason) {
  if (action == HitAction::Queue)
    pending.push_back(record);
  else if (action == HitAction::HaltOrQueue)
    haltOrQueue(record, pending, haltReason);
}

// Compares addresses without dereferencing record, so a pointer to an erased record may be passed.
// The search is linear, which is why callers first test whether the generation has moved.
bool Model_core::stillFiled(const BreakMap& map, const Breakpoint* record) const {
  for (const auto& entry : map)
    if (&entry.second == record) return true;
  return false;
}

// ---- filing --------------------------------------------------------------------------------

int Model_core::insertBreakpointTo(Breakpoint* record, BreakMap& map) {
  // The key is the low 32 bits of the address, the form in which checkBreak looks up the program
  // counter. Addresses 0x10 and 0x100000010 share key 0x10, so the loop below compares the full
  // address too.
  const uint32_t key = static_cast<uint32_t>(record->address);
  auto range = map.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) {
    const Breakpoint& b = it->second;
    // Only a record equal in all these fields is a duplicate; the same address with another
    // callback or user data is filed as a second record.
    if (b.address == record->address && b.segment == record->segment && b.type == record->type &&
        b.size == record->size && b.coreIndex == record->coreIndex &&
        b.breakCallback == record->breakCallback && b.userData == record->userData)
      return -1;
  }
  // Set before the insert so that the caller's record and the filed copy carry the same id.
  record->id = static_cast<int32_t>(m_nextBreakId++);
  map.insert(std::make_pair(key, *record));
  return record->id;
}

int Model_core::addBreakpoint(Breakpoint* record) {
  if (!record) return -1;
  enter();
  // The kinds are tried in this order, so a record with several type bits is filed once, under the
  // first kind that matches.
  if (record->type & BP_BREAK) return insertBreakpointTo(record, m_breaks);
  if (record->type & (BP_WATCH_READ | BP_WATCH_WRITE)) {
    uint32_t segment = record->segment;
    // Guards the index into m_accessTypes, which has kSegmentCount entries.
    if (segment >= kSegmentCount) return -1;
    if (m_accessTypes[segment] == -1)
      m_accessTypes[segment] = static_cast<int32_t>(m_model->dpiGetSupportedAccessType(&segment, 0));
    // Turns the type into the number of the bit to test in the access mask: a type of 6 gives 3,
    // so bit 3 must be set. Masking with 31 keeps the shift below the mask's 32 bits.
    const uint32_t kind = (record->type >> 1) & 31;
    if ((static_cast<uint32_t>(m_accessTypes[segment]) >> kind) & 1u)
      return insertBreakpointTo(record, m_watches);
    return -1;
  }
  if ((record->type & BP_TRACE) && record->text[0] == 0) {
    const Segment segment = static_cast<Segment>(record->segment);
    int probed = 0;
    // Checked before the allocation, so an oversized request reserves no memory. A size of exactly
    // 1048576 passes; 0 or anything larger leaves probed at 0 and is refused below.
    if (record->size > 0 && record->size <= kMaxTraceSize) {
      std::vector<uint8_t> scratch(record->size);
      probed = readMemory(record->address, record->size, scratch.data(), segment);
    }
    // One readable byte is enough; the range need not be readable to its end.
    if (probed <= 0) {
      std::fprintf(stderr, "Tracepoint at seg=%d addr=0x%lx size=0x%lx failed, location unreadable\n",
                   static_cast<int>(record->segment), static_cast<unsigned long>(record->address),
                   static_cast<unsigned long>(record->size));
      return -1;
    }
    MemUnit* unit = new BasicMemUnit(this, record->address, record->size, segment);
    // The same id keys both maps, which must be filled and emptied together: checkTrace skips an
    // id that is missing from either.
    const uint32_t id = m_nextBreakId++;
    record->id = static_cast<int32_t>(id);
    m_traces[id] = *record;
    m_traceUnits[id] = unit;
    return record->id;
  }
  return -1;
}

// ---- removal -------------------------------------------------------------------------------

int Model_core::deleteBreakpointFrom(int id, BreakMap& map) {
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it->second.id == id) {
      // Must come before the erase, while the record's address is still valid, or the device could
      // keep a dangling pointer.
      m_device->forgetBreak(&it->second);
      map.erase(it);
      ++m_breakGeneration;
      return id;
    }
  }
  return -1;
}

// Id 0 removes everything and answers the number of records, a single removal answers 1, an
// unknown id -1, and a negative id comes back unchanged.
int Model_core::removeBreakpoint(int id) {
  if (id < 0) return id;
  if (id == 0) {
    const int n = static_cast<int>(m_breaks.size() + m_watches.size() + m_traces.size());
    for (auto& e : m_breaks) m_device->forgetBreak(&e.second);
    for (auto& e : m_watches) m_device->forgetBreak(&e.second);
    for (auto& e : m_traces) m_device->forgetBreak(&e.second);
    for (auto& e : m_traceUnits) delete e.second;
    m_breaks.clear();
    m_watches.clear();
    m_traces.clear();
    m_traceUnits.clear();
    ++m_breakGeneration;
    return n;
  }
  if (deleteBreakpointFrom(id, m_breaks) == id) return 1;
  if (deleteBreakpointFrom(id, m_watches) == id) return 1;
  const uint32_t key = static_cast<uint32_t>(id);
  auto trace = m_traces.find(key);
  if (trace == m_traces.end()) return -1;
  auto unit = m_traceUnits.find(key);
  if (unit != m_traceUnits.end()) {
    // The map holds plain pointers, so erasing the entry alone would leak the unit.
    delete unit->second;
    m_traceUnits.erase(unit);
  }
  m_device->forgetBreak(&trace->second);
  m_traces.erase(trace);
  ++m_breakGeneration;
  return 1;
}

// ---- listing -------------------------------------------------------------------------------

Breakpoint** Model_core::getBreakpoints(BPtype mask) {
  // The previous list dies here, so a caller may use one only until the next call. Its entries are
  // the live records, not copies, and go stale when a record is removed.
  delete[] m_breakList;
  // Sized for every record whatever the mask, plus one slot for the closing null.
  m_breakList = new Breakpoint*[m_breaks.size() + m_watches.size() + m_traces.size() + 1];
  size_t n = 0;
  if (mask & BP_BREAK)
    for (auto& e : m_breaks) m_breakList[n++] = &e.second;
  if (mask & (BP_WATCH_READ | BP_WATCH_WRITE))
    for (auto& e : m_watches)
      if (e.second.type & mask) m_breakList[n++] = &e.second;
  if (mask & BP_TRACE)
    for (auto& e : m_traces) m_breakList[n++] = &e.second;
  m_breakList[n] = nullptr;
  return m_breakList;
}

// ---- checks ----------------------------------------------------------------------------------

unsigned Model_core::checkBreak(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason,
                                uint32_t instruction, uint64_t instructionAddress) {
  const uint32_t pc = m_model->dpiGetPC(m_coreIndex);
  if (core_isBreakInstr(instruction)) {
    // This record comes from the device and is not filed in m_breaks, so it has no callback to ask
    // and goes straight to haltOrQueue.
    Breakpoint* record = m_device->newBreakRecord();
    record->coreIndex = static_cast<uint32_t>(m_coreIndex);
    record->address = record->address2 = record->hitAddress = record->hitPc = instructionAddress;
    record->size = 1;
    record->segment = SEG_PROGRAM;
    record->type = BP_BREAK_INSTR;
    record->hitCount = 1;
    haltOrQueue(record, pending, haltReason);
  }
  if (m_breaks.empty()) return 0;
  // The callbacks may file or remove breakpoints: walk a copy of the matching records and skip
  // those that a callback removed.
  std::vector<Breakpoint*> hits;
  auto range = m_breaks.equal_range(pc);
  for (auto it = range.first; it != range.second; ++it) hits.push_back(&it->second);
  // Taken once for the whole pass, so a removal by any earlier callback makes the later records
  // prove that they still exist. The value taken before each callback serves only to see whether
  // that callback removed something.
  const uint64_t generation = m_breakGeneration;
  unsigned count = 0;
  for (Breakpoint* b : hits) {
    if (m_breakGeneration != generation && !stillFiled(m_breaks, b)) continue;
    ++count;
    ++b->hitCount;
    b->hitPc = m_model->dpiGetPC(m_coreIndex);
    b->hitAddress = pc;
    const uint64_t before = m_breakGeneration;
    const HitAction action = askCallback(this, b, HitAction::HaltOrQueue, HitAction::HaltOrQueue);
    if (m_breakGeneration != before && !stillFiled(m_breaks, b)) continue;
    apply(action, b, pending, haltReason);
  }
  return count;
}

unsigned Model_core::checkWatch(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason) {
  if (m_watches.empty()) return 0;
  // Reuse one buffer across cycles; a nested check (a callback that steps the device) finds it
  // taken and uses a fresh one.
  std::vector<Breakpoint*> all;
  all.swap(m_watchScratch);
  all.clear();
  for (auto& e : m_watches) all.push_back(&e.second);
  const uint64_t generation = m_breakGeneration;
  unsigned hits = 0;
  for (Breakpoint* w : all) {
    if (m_breakGeneration != generation && !stillFiled(m_watches, w)) continue;
    // The model gets pointers, so it works on copies and the filed record keeps its own type and
    // segment. flags is read back afterwards as the kind of access that hit.
    uint32_t address = static_cast<uint32_t>(w->address);
    uint32_t size = static_cast<uint32_t>(w->size);
    uint32_t flags = w->type;
    uint32_t segment = w->segment;
    const uint32_t at = m_model->dpiCheckWatchHit(&address, &size, &flags, &segment, 0);
    // This value means no hit; any other is the address that was hit.
    if (at == 0xFFFFFFFFu) continue;
    ++hits;
    ++w->hitCount;
    w->hitAddress = at;
    w->hitAccess = flags;
    w->hitPc = m_model->dpiGetPC(m_coreIndex);
    const uint64_t before = m_breakGeneration;
    // Without a callback a watch hit is queued and leaves haltReason as it is, unlike a breakpoint
    // hit.
    const HitAction action = askCallback(this, w, HitAction::Queue, HitAction::Queue);
    if (m_breakGeneration != before && !stillFiled(m_watches, w)) continue;
    apply(action, w, pending, haltReason);
  }
  // A nested check may have left its own buffer here, so the larger of the two is kept for the
  // next cycle.
  if (m_watchScratch.capacity() < all.capacity()) m_watchScratch.swap(all);
  return hits;
}

unsigned Model_core::checkTrace(std::deque<Breakpoint*>& pending, Breakpoint*& haltReason) {
  if (m_traceUnits.empty()) return 0;
  std::vector<uint32_t> ids;
  ids.reserve(m_traceUnits.size());
  // Ids are collected instead of pointers because a callback may remove any tracepoint; a lookup
  // by id then simply fails.
  for (auto& e : m_traceUnits) ids.push_back(e.first);
  unsigned changed = 0;
  for (uint32_t id : ids) {
    auto unit = m_traceUnits.find(id);
    auto trace = m_traces.find(id);
    if (unit == m_traceUnits.end() || trace == m_traces.end()) continue;  // removed meanwhile
    if (unit->second->isChanged(0, 0) == 0) continue;
    ++changed;
    Breakpoint* t = &trace->second;
    t->hitPc = m_model->dpiGetPC(m_coreIndex);
    // This is the start of the traced range, not the byte that changed.
    t->hitAddress = unit->second->getAddress();
    ++t->hitCount;
    // Refreshed before the callback for two reasons: a nested check does not report the same
    // change again, and the callback may remove the tracepoint, which deletes the unit.
    unit->second->update(0, 0);
    const HitAction action = askCallback(this, t, HitAction::HaltOrQueue, HitAction::Queue);
    // Looked up afresh, since the callback may have invalidated the trace iterator.
    auto still = m_traces.find(id);
    if (still == m_traces.end() || &still->second != t) continue;
    apply(action, t, pending, haltReason);
  }
  return changed;
}
