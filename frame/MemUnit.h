// Memory units (an address range with a snapshot, to tell whether it changed) and the memory
// facade through which a core moves bytes between the host and the chip model's memories.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/host_abi.h"
#include "frame/model_verilated.h"

class MemUnit {
 public:
  virtual ~MemUnit() = default;
  virtual const std::string& getName() const = 0;
  // A count of 0 stands for the unit's whole size in every operation.
  virtual int isChanged(unsigned long offset, unsigned long count) = 0;  // 1, 0, or -1 unreadable
  virtual int update(unsigned long offset, unsigned long count) = 0;     // count refreshed, or -1
  virtual int read(unsigned long offset, unsigned long count, std::vector<uint8_t>& bytes) = 0;
  virtual int write(unsigned long offset, unsigned long count, const std::vector<uint8_t>& bytes) = 0;
  virtual unsigned long getAddress() const = 0;
  virtual unsigned long getSize() const = 0;
};

// A range of a core's memory segment, read through the core; the snapshot behind a tracepoint.
class BasicMemUnit : public MemUnit {
 public:
  BasicMemUnit(Core* core, unsigned long address, unsigned long size, Segment segment);
  const std::string& getName() const override { return m_name; }
  int isChanged(unsigned long offset, unsigned long count) override;
  int update(unsigned long offset, unsigned long count) override;
  int read(unsigned long offset, unsigned long count, std::vector<uint8_t>& bytes) override;
  int write(unsigned long offset, unsigned long count, const std::vector<uint8_t>& bytes) override;
  unsigned long getAddress() const override { return m_address; }
  unsigned long getSize() const override { return m_size; }

 private:
  // Reads the part of [offset, offset + count) that lies inside the unit; answers the bytes the
  // core actually delivered, so unread bytes are never taken for memory contents.
  unsigned long readInto(unsigned long offset, unsigned long count, std::vector<uint8_t>& bytes);
  // readInto for a comparison or refresh: 0 (with the unit's message) when unreadable.
  unsigned long current(unsigned long offset, unsigned long count, std::vector<uint8_t>& now);

  std::string m_name{"N/A"};
  Core* m_core;
  Segment m_segment;
  uint64_t m_address;
  uint64_t m_size;
  std::vector<uint8_t> m_snapshot;
};

// A byte array inside the chip model's storage.
class VerilogMemUnit : public MemUnit {
 public:
  VerilogMemUnit(const std::string& name, unsigned long address, uint8_t* storage,
                 unsigned long bits);
  const std::string& getName() const override { return m_name; }
  int isChanged(unsigned long offset, unsigned long count) override;
  int update(unsigned long offset, unsigned long count) override;
  // Here the second argument is the end index (exclusive), 0 meaning the size.
  int read(unsigned long first, unsigned long end, std::vector<uint8_t>& bytes) override;
  int write(unsigned long first, unsigned long end, const std::vector<uint8_t>& bytes) override;
  unsigned long getAddress() const override { return m_address; }
  unsigned long getSize() const override { return m_size; }
  virtual unsigned long getBits() const { return m_bits; }

 private:
  unsigned long current(unsigned long offset, unsigned long count, std::vector<uint8_t>& now);

  std::string m_name;
  uint64_t m_address;
  uint64_t m_bits;
  uint8_t* m_storage;
  uint64_t m_size;
  std::vector<uint8_t> m_snapshot;
};

class MemFacade {
 public:
  MemFacade(model_verilated* model, int coreIndex) : m_model(model), m_coreIndex(coreIndex) {}
  virtual ~MemFacade();
  MemFacade(const MemFacade&) = delete;
  MemFacade& operator=(const MemFacade&) = delete;

  // Byte transfers through the model's memory operations; answer the bytes moved, stopping at
  // the first address the model does not serve. A range that wraps past 2^32 moves nothing.
  int read(uint32_t address, uint32_t count, uint8_t* buffer, uint32_t segment);
  int write(uint32_t address, uint32_t count, const uint8_t* buffer, uint32_t segment);

  bool exists(uint32_t id) const { return m_units.count(id) != 0; }
  MemUnit* getMemUnit(uint32_t id);
  MemUnit* getMemUnit(const std::string& name);
  void addMemUnit(uint32_t id, MemUnit* unit);
  void addMemUnits(const std::map<uint32_t, MemUnit*>& units);

 private:
  std::map<uint32_t, MemUnit*> m_units;
  model_verilated* m_model;
  int32_t m_coreIndex;
};
