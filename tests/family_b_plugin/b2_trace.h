// A cycle trace of a KeltoB-03 device created in-process: after every main-clock cycle it records
// the cycle counter, the program counter, the instruction word, the core's busy count and the data
// access the core presents for the next edge (address, write or read, byte). Attach it to find
// where a program leaves its expected path; `text()` prints one line per cycle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace kelto_b::test {

struct TraceLine {
  uint64_t cycle;
  uint16_t pc;      // word address
  uint16_t instr;
  uint8_t busy;
  uint16_t daddr;   // data address of the access, when there is one
  char access;      // 'W' write, 'R' read, '-' none
  uint8_t data;     // byte written, or byte read
};

class CycleTrace {
 public:
  explicit CycleTrace(Model_device& device) : device_(device) {
    id_ = device_.addCycleCallback(&CycleTrace::record, this);
  }
  ~CycleTrace() { device_.removeCycleCallback(id_); }
  CycleTrace(const CycleTrace&) = delete;
  CycleTrace& operator=(const CycleTrace&) = delete;

  const std::vector<TraceLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  std::string text() const {
    std::string out;
    char line[96];
    for (const TraceLine& t : lines_) {
      std::snprintf(line, sizeof line, "%8llu  pc %04X  ir %04X  busy %u  %c %03X %02X\n",
                    static_cast<unsigned long long>(t.cycle), t.pc, t.instr, t.busy, t.access,
                    t.access == '-' ? 0u : t.daddr, t.access == '-' ? 0u : t.data);
      out += line;
    }
    return out;
  }

 private:
  static void record(Model* device, void* user) {
    CycleTrace& self = *static_cast<CycleTrace*>(user);
    const Vsim_top& m = *static_cast<const Vsim_top*>(static_cast<Model_device*>(device)->m_model);
    TraceLine t{};
    t.cycle = m.cycle_count;
    t.pc = m.core_pc;
    t.instr = m.core_instr;
    t.busy = m.core_busy;
    t.daddr = m.core_daddr;
    t.access = m.watch_data_k1 ? 'W' : m.watch_data_k2 ? 'R' : '-';
    t.data = m.watch_data_k1 ? m.core_store_data : m.core_rdata;
    self.lines_.push_back(t);
  }

  Model_device& device_;
  int id_ = -1;
  std::vector<TraceLine> lines_;
};

}  // namespace kelto_b::test
