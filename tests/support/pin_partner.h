// The test partner on a device's port pins, through the host interface only: it reads a pin's
// level from the port's input register (the raw level, what a driven pin puts on it) and drives
// pins by writing that register. A driven output pin rewrites its own bit every evaluation, so a
// drive is a read-modify-write that changes only the partner's own pins; the chip samples the new
// level at its next main-clock edge. A watch records one pin's level after every main-clock cycle
// through a cycle callback.
#pragma once

#include <cstdint>
#include <stdexcept>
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

class Pins {
 public:
  explicit Pins(plugin_host::Device& device, const PinMap& map = kFamilyA) : device_(device), map_(map) {}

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

  // An asynchronous line pair on two pins, stepped once per main-clock cycle: the sender drives
  // the chip's receive pin, the receiver samples the chip's transmit pin.
  class SerialLink {
   public:
    SerialLink(Pins& pins, unsigned port, unsigned tx_pin, unsigned rx_pin, unsigned bit_cycles, Frame frame)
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
      l->receiver.step(l->pins_.level(l->port_, l->tx_));
      const bool level = l->sender.step();
      if (level != l->last_) l->pins_.drive(l->port_, l->rx_, level);
      l->last_ = level;
    }
    Pins& pins_;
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
  uint8_t own_[8] = {};
  uint8_t levels_[8] = {};
};

}  // namespace pin_partner
