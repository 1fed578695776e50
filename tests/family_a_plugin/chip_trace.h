// A per-cycle trace of a family A chip model behind its binding, for tests and for finding where a
// program goes wrong: program counter, instruction word and phase, the CPU's data-bus request
// (address, read/write, write data) and the reset status, one line per main-clock cycle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "frame/Model_device.h"

namespace chip_trace {

struct Entry {
  uint32_t pc;        // byte address, as the frame reads it
  uint16_t instr;     // instruction in execution
  uint8_t phase;      // its execution phase
  uint16_t address;   // CPU data-bus request: address
  bool read, write;   // ... and kind
  uint8_t wdata;      // ... and write data
  uint16_t rst_status;
};

inline Entry sample(const kelto_a::Vsim_top& m) {
  Entry e{};
  e.pc = uint32_t{m.sim_pc} * 2;
  e.instr = m.cpu_instr;
  e.phase = m.cpu_exec_phase;
  e.address = static_cast<uint16_t>(m.bus_data_word >> 18);
  e.read = (m.bus_data_word >> 9) & 1u;
  e.write = (m.bus_data_word >> 8) & 1u;
  e.wdata = static_cast<uint8_t>(m.bus_data_word >> 10);
  e.rst_status = m.rst_status;
  return e;
}

inline std::string format(const Entry& e) {
  char line[96];
  std::snprintf(line, sizeof line, "pc %04x  %04x/%u  %s %04x %02x  rst %03x", e.pc, e.instr, e.phase,
                e.write ? "wr" : e.read ? "rd" : "--", e.address, e.wdata, e.rst_status);
  return line;
}

// Records one entry after every cycle the device runs (the reset sequence's cycles included) while
// it is attached.
class Recorder {
 public:
  explicit Recorder(Model_device& device) : device_(device) {
    id_ = device_.addCycleCallback(&Recorder::onCycle, this);
  }
  ~Recorder() { device_.removeCycleCallback(id_); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  const std::vector<Entry>& entries() const { return entries_; }
  // The last n lines, oldest first.
  std::string tail(std::size_t n) const {
    std::string out;
    const std::size_t first = entries_.size() > n ? entries_.size() - n : 0;
    for (std::size_t i = first; i < entries_.size(); ++i)
      out += std::to_string(i) + ": " + format(entries_[i]) + "\n";
    return out;
  }

 private:
  static void onCycle(Model*, void* user) {
    auto* self = static_cast<Recorder*>(user);
    self->entries_.push_back(sample(*static_cast<kelto_a::Vsim_top*>(self->device_.m_model)));
  }
  Model_device& device_;
  int id_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace chip_trace
