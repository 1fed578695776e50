// Memory units and the memory facade.
#include "frame/MemUnit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// ---- BasicMemUnit --------------------------------------------------------------------------

BasicMemUnit::BasicMemUnit(Core* core, unsigned long address, unsigned long size, Segment segment)
    : m_core(core), m_segment(segment), m_address(address), m_size(size), m_snapshot(size, 0) {}

// Clips the request to the unit before asking the core. With m_size 16, offset 12 and count 8,
// count becomes min(8, 16 - 12) = 4; a count of 0 first turns into 16 and then also ends as 4. An
// offset at or past the end answers 0 without touching the core, which also keeps m_size - offset
// from wrapping.
unsigned long BasicMemUnit::readInto(unsigned long offset, unsigned long count,
                                     std::vector<uint8_t>& bytes) {
  if (count == 0) count = m_size;
  if (offset >= m_size) return 0;
  count = std::min<unsigned long>(count, m_size - offset);
  // The vector is only ever grown, so a reused one may hold stale bytes at its end. Callers must
  // go by the returned length and not by bytes.size().
  if (bytes.size() < count) bytes.resize(count);
  const int got = m_core->readMemory(m_address + offset, count, bytes.data(), m_segment);
  return got > 0 ? static_cast<unsigned long>(got) : 0;
}

// A partial read still counts as success here; only a read that yields no byte at all answers -1.
int BasicMemUnit::read(unsigned long offset, unsigned long count, std::vector<uint8_t>& bytes) {
  return readInto(offset, count, bytes) > 0 ? 1 : -1;
}

int BasicMemUnit::write(unsigned long offset, unsigned long count, const std::vector<uint8_t>& bytes) {
  if (count == 0) count = m_size;
  if (offset >= m_size) return -1;
  // The third bound keeps the core from reading past the end of the caller's vector when it holds
  // fewer bytes than count asks for.
  count = std::min<unsigned long>({count, m_size - offset, bytes.size()});
  const int put = m_core->writeMemory(m_address + offset, count, bytes.data(), m_segment);
  return put > 0 ? 1 : -1;
}

unsigned long BasicMemUnit::current(unsigned long offset, unsigned long count,
                                    std::vector<uint8_t>& now) {
  const unsigned long got = readInto(offset, count, now);
  if (got == 0) std::fprintf(stderr, "Have issues to read the value of BasicMemUnit\n");
  return got;
}

// The snapshot changes only in update, so a difference is reported on every call until update has
// been run over the range.
int BasicMemUnit::isChanged(unsigned long offset, unsigned long count) {
  std::vector<uint8_t> now;
  const unsigned long got = current(offset, count, now);
  if (got == 0) return -1;
  // got above 0 implies offset < m_size, so the snapshot pointer lies inside the vector. Only the
  // bytes delivered are compared.
  return std::memcmp(now.data(), m_snapshot.data() + offset, got) != 0 ? 1 : 0;
}

int BasicMemUnit::update(unsigned long offset, unsigned long count) {
  std::vector<uint8_t> now;
  const unsigned long got = current(offset, count, now);
  if (got == 0) return -1;
  std::memcpy(m_snapshot.data() + offset, now.data(), got);
  return static_cast<int>(count == 0 ? m_size : count);
}

// ---- VerilogMemUnit ------------------------------------------------------------------------

VerilogMemUnit::VerilogMemUnit(const std::string& name, unsigned long address, uint8_t* storage,
                               unsigned long bits)
    : m_name(name),
      m_address(address),
      m_bits(bits),
      m_storage(storage),
      m_size(bits ? ((bits - 1) >> 3) + 1 : 0),
      m_snapshot(m_size, 0) {}

// For a size of 10, first 4 and end 8 copy bytes 4 to 7, while end 0 or 20 is cut to 10 and copies
// bytes 4 to 9. An empty or reversed range fails with -1, as does any read of a unit of size 0.
int VerilogMemUnit::read(unsigned long first, unsigned long end, std::vector<uint8_t>& bytes) {
  if (!m_storage) return -1;
  if (end == 0 || end > m_size) end = m_size;
  if (first >= end) return -1;
  if (bytes.size() < end - first) bytes.resize(end - first);
  std::memcpy(bytes.data(), m_storage + first, end - first);
  return 1;
}

int VerilogMemUnit::write(unsigned long first, unsigned long end, const std::vector<uint8_t>& bytes) {
  if (!m_storage) return -1;
  if (end == 0 || end > m_size) end = m_size;
  if (first >= end) return -1;
  // A vector shorter than the range writes just its own length and leaves the rest of the range as
  // it was.
  const size_t n = std::min<size_t>(end - first, bytes.size());
  std::memcpy(m_storage + first, bytes.data(), n);
  return 1;
}

// Reads [offset, offset + count) of the storage (count 0: to the end) for a comparison or a
// refresh of the snapshot; answers the bytes read, 0 (with the unit's message) when unreadable.
// Partial ranges are compared and refreshed over that part of the snapshot only.
unsigned long VerilogMemUnit::current(unsigned long offset, unsigned long count,
                                      std::vector<uint8_t>& now) {
  // Turns offset and count into the end index that read expects. Passing count straight on would
  // give a wrong range for any offset other than 0.
  const unsigned long end = count == 0 ? m_size : offset + count;
  if (read(offset, end, now) < 0) {
    std::fprintf(stderr, "Have issues to read the value of VerilogMemUnit\n");
    return 0;
  }
  // read clips the end silently, so the length is worked out again here: size 10, offset 4 and
  // count 8 give end 12, and min(12, 10) - 4 = 6 bytes.
  return std::min<unsigned long>(end, m_size) - offset;
}

int VerilogMemUnit::isChanged(unsigned long offset, unsigned long count) {
  std::vector<uint8_t> now;
  const unsigned long n = current(offset, count, now);
  if (n == 0) return -1;
  return std::memcmp(now.data(), m_snapshot.data() + offset, n) != 0 ? 1 : 0;
}

int VerilogMemUnit::update(unsigned long offset, unsigned long count) {
  std::vector<uint8_t> now;
  const unsigned long n = current(offset, count, now);
  if (n == 0) return -1;
  std::memcpy(m_snapshot.data() + offset, now.data(), n);
  return static_cast<int>(count == 0 ? m_size : n);
}

// ---- MemFacade -----------------------------------------------------------------------------

MemFacade::~MemFacade() {
  // The facade owns the units filed with it, so each must come from new and be filed under one id
  // in one facade only.
  for (auto& entry : m_units) delete entry.second;
}

int MemFacade::read(uint32_t address, uint32_t count, uint8_t* buffer, uint32_t segment) {
  uint32_t a = address, n = 1, type = segment, data = 0;
  const uint32_t end = address + count;
  int total = 0;
  while (a < end) {
    // Cleared each round so that no bits of the previous byte remain if the model sets only part
    // of data.
    data = 0;
    m_model->dpiPeekMemory(&a, &n, &type, &data, m_coreIndex);
    // The model gets n by pointer and reports through it: 0 means nothing was served at this
    // address, which ends the loop with the total so far.
    if (n == 0) break;
    buffer[total] = static_cast<uint8_t>(data);
    total += static_cast<int>(n);
    a += n;
  }
  return total;
}

int MemFacade::write(uint32_t address, uint32_t count, const uint8_t* buffer, uint32_t segment) {
  uint32_t a = address, n = 1, type = segment, data = 0;
  const uint32_t end = address + count;
  int total = 0;
  while (a < end) {
    data = buffer[total];
    m_model->dpiPokeMemory(&a, &n, &type, &data, m_coreIndex);
    if (n == 0) break;
    total += static_cast<int>(n);
    a += n;
  }
  return total;
}

MemUnit* MemFacade::getMemUnit(uint32_t id) {
  auto it = m_units.find(id);
  return it == m_units.end() ? nullptr : it->second;
}

// Linear search in id order; when several units share a name, as BasicMemUnits do with "N/A", the
// lowest id wins.
MemUnit* MemFacade::getMemUnit(const std::string& name) {
  for (auto& entry : m_units)
    if (entry.second->getName() == name) return entry.second;
  return nullptr;
}

void MemFacade::addMemUnit(uint32_t id, MemUnit* unit) { m_units[id] = unit; }

void MemFacade::addMemUnits(const std::map<uint32_t, MemUnit*>& units) {
  for (auto& entry : units) addMemUnit(entry.first, entry.second);
}
