// The test partner on a device's port pins, through the host interface only: it reads a pin's
// level from the port's input register (the raw level, what a driven pin puts on it) and drives
// pins by writing that register. A driven output pin rewrites its own bit every evaluation, so a
// drive is a read-modify-write that changes only the partner's own pins; the chip samples the new
// level at its next main-clock edge. A watch records one pin's level after every main-clock cycle
// through a cycle callback.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/support/plugin_host.h"
#include "tests/support/serial_agents.h"

namespace pin_partner {

// Where a family keeps its pin levels: the register a host reads of port p, and the one it writes.
struct PinMap {
  unsigned long read_base, read_stride;
  unsigned long drive_base, drive_stride;
  unsigned ports;
};
// Family A: read at 0x0002 + 4p (the fast window's input address), drive at 0x0408 + 0x20p (the
// register block's input address); ports A to F.
inline constexpr PinMap kFamilyA{0x0002, 4, 0x0408, 0x20, 6};
// Family B: the pin registers 0x23, 0x26, 0x29, 0x2C both ways; ports B to E as 0 to 3.
inline constexpr PinMap kFamilyB{0x23, 3, 0x23, 3, 4};
enum FamilyBPort : unsigned { kB = 0, kC = 1, kD = 2, kE = 3 };

class Pins {
 public:
  explicit Pins(plugin_host::Device& device, const PinMap& map = kFamilyA) : device_(device), map_(map) {}

  // The partner's time. It steps once per host cycle by default: a main-clock period while the CPU
  // runs. While the CPU sleeps the host ends a cycle after far fewer ticks (the main clock may run
  // for the peripherals or stand), so a partner whose bit times must hold across a sleep counts the
  // device's main-clock cycle counter instead: each agent then steps once per main-clock cycle that
  // passed since its last step (none while the clock stands).
  void countMainClockCycles(bool on) { by_counter_ = on; }

  // An agent's step count: 1 per host cycle, or the main-clock cycles since its last call.
  class Clock {
   public:
    explicit Clock(Pins& pins) : pins_(pins), last_(pins.device_.cycles()) {}
    uint64_t due() {
      if (!pins_.by_counter_) return 1;
      const uint64_t now = pins_.device_.cycles();
      const uint64_t d = now >= last_ ? now - last_ : 0;  // a chip reset clears the counter
      last_ = now;
      return d;
    }

   private:
    Pins& pins_;
    uint64_t last_;
  };

  // The level on pin n of port p.
  bool level(unsigned p, unsigned n) const { return (device_.data(readAddress(p)) >> n & 1u) != 0; }

  // Drives pin n of port p to `high` from now on (the partner's drive of that pin).
  void drive(unsigned p, unsigned n, bool high) {
    check(p, n);
    const uint8_t bit = static_cast<uint8_t>(1u << n);
    own_[p] |= bit;
    levels_[p] = static_cast<uint8_t>(high ? levels_[p] | bit : levels_[p] & ~bit);
    const uint8_t now = device_.data(driveAddress(p));
    device_.setData(driveAddress(p), static_cast<uint8_t>((now & ~own_[p]) | levels_[p]));
  }
  // A pulse: the pin to `high` for `cycles` main-clock cycles, then back.
  void pulse(unsigned p, unsigned n, bool high, unsigned cycles) {
    drive(p, n, high);
    device_.model()->cycle(cycles);
    drive(p, n, !high);
  }

  // Records the level of pin n of port p after every main-clock cycle while it lives.
  class Watch {
   public:
    Watch(Pins& pins, unsigned p, unsigned n) : pins_(pins), p_(p), n_(n) {
      id_ = pins_.device_.model()->addCycleCallback(&Watch::onCycle, this);
      if (id_ <= 0) throw std::runtime_error("cycle callback refused");
    }
    ~Watch() { pins_.device_.model()->removeCycleCallback(id_); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    const std::vector<uint8_t>& levels() const { return levels_; }

   private:
    static void onCycle(Model*, void* user) {
      auto* w = static_cast<Watch*>(user);
      w->levels_.push_back(w->pins_.level(w->p_, w->n_) ? 1 : 0);
    }
    Pins& pins_;
    unsigned p_, n_;
    int id_ = 0;
    std::vector<uint8_t> levels_;
  };

  // The wires and the lines a partner plays, once per main-clock cycle: each wire copies a pin's
  // level onto another pin (loopback, or two units of the chip joined), each played line drives
  // its pin to the next level of its script (holding the last), each recorded pin keeps its level.
  class Lines {
   public:
    explicit Lines(Pins& pins) : pins_(pins) {
      id_ = pins_.device_.model()->addCycleCallback(&Lines::onCycle, this);
      if (id_ <= 0) throw std::runtime_error("cycle callback refused");
    }
    ~Lines() { pins_.device_.model()->removeCycleCallback(id_); }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;

    void wire(unsigned from_p, unsigned from_n, unsigned to_p, unsigned to_n) {
      wires_.push_back({from_p, from_n, to_p, to_n});
    }
    // Plays `levels` on a pin from the next cycle on, one level per main-clock cycle.
    void play(unsigned p, unsigned n, std::vector<uint8_t> levels) {
      plays_.push_back({p, n, std::move(levels), 0});
      pins_.drive(p, n, plays_.back().levels.empty() ? true : plays_.back().levels[0] != 0);
    }
    bool playing() const {
      for (const Play& pl : plays_)
        if (pl.at < pl.levels.size()) return true;
      return false;
    }
    // Records a pin's level every cycle; returns the index of its trace.
    unsigned record(unsigned p, unsigned n) {
      records_.push_back({p, n, {}});
      return static_cast<unsigned>(records_.size() - 1);
    }
    const std::vector<uint8_t>& trace(unsigned i) const { return records_.at(i).levels; }

   private:
    struct Wire {
      unsigned from_p, from_n, to_p, to_n;
    };
    struct Play {
      unsigned p, n;
      std::vector<uint8_t> levels;
      size_t at;
    };
    struct Record {
      unsigned p, n;
      std::vector<uint8_t> levels;
    };
    static void onCycle(Model*, void* user) {
      auto* l = static_cast<Lines*>(user);
      for (uint64_t n = l->clock_.due(); n > 0; --n) {
        for (Record& r : l->records_) r.levels.push_back(l->pins_.level(r.p, r.n) ? 1 : 0);
        for (const Wire& w : l->wires_) l->pins_.drive(w.to_p, w.to_n, l->pins_.level(w.from_p, w.from_n));
        for (Play& pl : l->plays_)
          if (pl.at < pl.levels.size()) l->pins_.drive(pl.p, pl.n, pl.levels[pl.at++] != 0);
      }
    }
    Pins& pins_;
    Clock clock_{pins_};
    int id_ = 0;
    std::vector<Wire> wires_;
    std::vector<Play> plays_;
    std::vector<Record> records_;
  };

  // Runs `step` once per main-clock cycle while it lives: an agent joined to the pins by the test.
  class Stepper {
   public:
    Stepper(Pins& pins, std::function<void()> step) : pins_(pins), step_(std::move(step)) {
      id_ = pins_.device_.model()->addCycleCallback(&Stepper::onCycle, this);
      if (id_ <= 0) throw std::runtime_error("cycle callback refused");
    }
    ~Stepper() { pins_.device_.model()->removeCycleCallback(id_); }
    Stepper(const Stepper&) = delete;
    Stepper& operator=(const Stepper&) = delete;

   private:
    static void onCycle(Model*, void* user) { static_cast<Stepper*>(user)->step_(); }
    Pins& pins_;
    std::function<void()> step_;
    int id_ = 0;
  };

  // An asynchronous line pair on two pins, stepped once per main-clock cycle: the sender drives
  // the chip's receive pin, the receiver samples the chip's transmit pin.
  class SerialLink {
   public:
    SerialLink(Pins& pins, unsigned port, unsigned tx_pin, unsigned rx_pin, unsigned bit_cycles, FrameFormat frame)
        : sender(bit_cycles, frame), receiver(bit_cycles, frame), pins_(pins), port_(port), tx_(tx_pin), rx_(rx_pin) {
      pins_.drive(port_, rx_, true);
      id_ = pins_.device_.model()->addCycleCallback(&SerialLink::onCycle, this);
      if (id_ <= 0) throw std::runtime_error("cycle callback refused");
    }
    ~SerialLink() { pins_.device_.model()->removeCycleCallback(id_); }
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;
    AsyncSender sender;
    AsyncReceiver receiver;

   private:
    static void onCycle(Model*, void* user) {
      auto* l = static_cast<SerialLink*>(user);
      for (uint64_t n = l->clock_.due(); n > 0; --n) {
        l->receiver.step(l->pins_.level(l->port_, l->tx_));
        const bool level = l->sender.step();
        if (level != l->last_) l->pins_.drive(l->port_, l->rx_, level);
        l->last_ = level;
      }
    }
    Pins& pins_;
    Clock clock_{pins_};
    unsigned port_, tx_, rx_;
    bool last_ = true;
    int id_ = 0;
  };

 private:
  void check(unsigned p, unsigned n) const {
    if (p >= map_.ports || n > 7) throw std::out_of_range("no such pin");
  }
  unsigned long readAddress(unsigned p) const { return map_.read_base + map_.read_stride * p; }
  unsigned long driveAddress(unsigned p) const { return map_.drive_base + map_.drive_stride * p; }

  plugin_host::Device& device_;
  PinMap map_;
  bool by_counter_ = false;
  uint8_t own_[8] = {};
  uint8_t levels_[8] = {};
};

// The line levels of one frame, cycle by cycle. A fault can be added: the stop bit sent as 0, the
// parity bit inverted.
struct FrameFault {
  bool stop_low = false;
  bool parity_wrong = false;
};
inline std::vector<uint8_t> frameLevels(unsigned value, const FrameFormat& f, FrameFault fault = {}) {
  std::vector<uint8_t> bits;
  bits.push_back(0);
  for (unsigned b = 0; b < f.data_bits; ++b) bits.push_back(static_cast<uint8_t>((value >> b) & 1u));
  if (f.parity != FrameFormat::kNone) bits.push_back(static_cast<uint8_t>(parityBit(value, f) ^ (fault.parity_wrong ? 1u : 0u)));
  for (unsigned s = 0; s < f.stop_bits; ++s) bits.push_back(fault.stop_low && s == 0 ? 0 : 1);
  std::vector<uint8_t> levels;
  for (uint8_t b : bits) levels.insert(levels.end(), f.cycles_per_bit, b);
  return levels;
}

// A frame decoded from a recorded line: where its start bit began, its data, whether its parity
// and first stop bit were right, and the cycles of each level run inside the frame.
struct DecodedFrame {
  size_t start;
  unsigned value;
  bool parity_ok, stop_ok;
};
// Decodes the frames of a trace: from each falling edge, each bit sampled in its middle.
inline std::vector<DecodedFrame> decodeFrames(const std::vector<uint8_t>& line, const FrameFormat& f) {
  std::vector<DecodedFrame> out;
  const size_t bit = f.cycles_per_bit, bits = 1 + f.data_bits + (f.parity != FrameFormat::kNone ? 1 : 0) + f.stop_bits;
  size_t i = 1;
  while (i < line.size()) {
    if (!(line[i - 1] == 1 && line[i] == 0)) {
      ++i;
      continue;
    }
    const size_t start = i;
    if (start + bits * bit > line.size()) break;
    const auto at = [&](size_t n) { return line[start + n * bit + bit / 2] != 0; };
    DecodedFrame fr{start, 0, true, true};
    for (unsigned b = 0; b < f.data_bits; ++b) fr.value |= (at(1 + b) ? 1u : 0u) << b;
    size_t n = 1 + f.data_bits;
    if (f.parity != FrameFormat::kNone) fr.parity_ok = (at(n++) ? 1u : 0u) == parityBit(fr.value, f);
    fr.stop_ok = at(n);
    out.push_back(fr);
    i = start + (bits - f.stop_bits) * bit + bit / 2;  // from the middle of the first stop bit
  }
  return out;
}

// The lengths, in cycles, of the runs of equal levels of a trace from `from` on (the first run
// starting at `from`).
inline std::vector<size_t> runLengths(const std::vector<uint8_t>& line, size_t from, size_t to) {
  std::vector<size_t> runs;
  for (size_t i = from; i < to && i < line.size();) {
    size_t j = i;
    while (j < to && j < line.size() && line[j] == line[i]) ++j;
    runs.push_back(j - i);
    i = j;
  }
  return runs;
}

}  // namespace pin_partner
