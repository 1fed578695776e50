// Agents of the pin partner for serial lines. An agent is stepped once per step of the partner's
// loop (one main-clock cycle through the plug-in; any clock a model test chooses) with the level it
// samples and answers the level it drives; it counts steps and never reaches a pin itself, so the
// same agent serves the plug-in's pins (pin_partner::Pins) and a model's fields in-process.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace pin_partner {

// Asynchronous serial frames: start bit 0, the data bits from bit 0, an optional parity bit, one or
// two stop bits of 1; idle high. `cycles_per_bit` is the bit time of the partners that sample a line
// once per main-clock cycle (frameLevels, decodeFrames).
struct FrameFormat {
  unsigned data_bits = 8;
  enum Parity { kNone, kEven, kOdd } parity = kNone;
  unsigned stop_bits = 1;
  unsigned cycles_per_bit = 16;
};

inline unsigned parityBit(unsigned value, const FrameFormat& f) {
  unsigned ones = 0;
  for (unsigned b = 0; b < f.data_bits; ++b) ones += (value >> b) & 1u;
  return (ones & 1u) ^ (f.parity == FrameFormat::kOdd ? 1u : 0u);
}

// Drives an asynchronous line: idle high, frames queued as levels of whole steps.
class AsyncSender {
 public:
  AsyncSender(unsigned bit_steps, FrameFormat frame) : bit_(bit_steps), frame_(frame) {}

  // A frame, optionally with faults: the first stop bit low, the parity bit inverted.
  void send(unsigned data, bool stop_low = false, bool wrong_parity = false) {
    level(false, bit_);
    for (unsigned i = 0; i < frame_.data_bits; ++i) level(((data >> i) & 1u) != 0, bit_);
    if (frame_.parity != FrameFormat::kNone) level((parityBit(data, frame_) ^ (wrong_parity ? 1u : 0u)) != 0, bit_);
    level(!stop_low, bit_);
    for (unsigned s = 1; s < frame_.stop_bits; ++s) level(true, bit_);
  }
  // The line low for `steps`, then high (a start pulse too short to be a start bit, or a break).
  void lowPulse(unsigned steps) {
    level(false, steps);
    level(true, bit_);
  }
  void breakOf(unsigned bits) { lowPulse(bits * bit_); }
  void idle(unsigned steps) { level(true, steps); }

  // The level for this step.
  bool step() {
    if (queue_.empty()) return true;
    auto& [lvl, left] = queue_.front();
    const bool v = lvl;
    if (--left == 0) queue_.pop_front();
    return v;
  }
  bool done() const { return queue_.empty(); }

 private:
  void level(bool v, unsigned steps) {
    if (steps) queue_.emplace_back(v, steps);
  }
  unsigned bit_;
  FrameFormat frame_;
  std::deque<std::pair<bool, unsigned>> queue_;
};

// Receives an asynchronous line by sampling each bit in its middle.
class AsyncReceiver {
 public:
  struct Received {
    unsigned data;
    bool parity_error, frame_error;
    uint64_t start;  // the step at which the start bit began
  };
  AsyncReceiver(unsigned bit_steps, FrameFormat frame) : bit_(bit_steps), frame_(frame) {}

  void step(bool level) {
    const uint64_t now = steps_++;
    if (!busy_) {
      if (prev_ && !level) busy_ = true, start_ = now, pos_ = 0, data_ = 0;
      prev_ = level;
      return;
    }
    prev_ = level;
    const uint64_t since = now - start_;
    if (since != bit_ / 2 + uint64_t{pos_} * bit_) return;
    const unsigned n = frame_.data_bits, par = frame_.parity != FrameFormat::kNone ? 1u : 0u;
    if (pos_ == 0) {
      if (level) busy_ = false;  // a false start
    } else if (pos_ <= n) {
      data_ |= unsigned{level} << (pos_ - 1);
    } else if (par && pos_ == n + 1) {
      parity_ = level;
    } else {
      const bool perr = par && (parityBit(data_, frame_) != unsigned{parity_});
      received.push_back({data_, perr, !level, start_});
      busy_ = false;
      return;
    }
    ++pos_;
  }
  std::vector<Received> received;

 private:
  unsigned bit_;
  FrameFormat frame_;
  bool prev_ = true, busy_ = false, parity_ = false;
  unsigned pos_ = 0, data_ = 0;
  uint64_t start_ = 0, steps_ = 0;
};

// A clocked shift register on a clock line: it samples its input on one edge of the clock and
// presents its next output bit on the other, `bits` bits to a byte in either order. As a follower it
// takes the clock it is given (the chip's); as a host it makes the clock itself, a byte at a time,
// each level `half` steps long, from the idle level. Received bytes collect in `received`; the bytes
// it sends come from its queue (0xFF once the queue is empty).
class ClockedShift {
 public:
  struct Format {
    bool sample_on_rise = true;
    bool msb_first = false;
    bool idle_high = false;
    unsigned bits = 8;
  };
  explicit ClockedShift(Format f) : f_(f), clock_(f.idle_high), host_clock_(f.idle_high) {}

  void queue(unsigned v) { tx_.push_back(v); }
  // Deselected: a byte under way is dropped and the clock's level taken as it stands.
  void deselect(bool clock) {
    count_ = 0, shift_in_ = 0, clock_ = clock, shifted_ = false;
  }
  // The data level the agent presents now: the first bit until the first shift edge.
  bool data() const { return shifted_ ? presented_ : bitOf(current(), 0) != 0; }

  // One step as a follower: the clock and the input level this step.
  void step(bool clock, bool in) {
    if (clock == clock_) return;
    clock_ = clock;
    if (clock == f_.sample_on_rise) {
      shift_in_ |= (in ? 1u : 0u) << (f_.msb_first ? f_.bits - 1 - count_ : count_);
      if (++count_ == f_.bits) {
        received.push_back(shift_in_);
        shift_in_ = 0, count_ = 0;
        if (!tx_.empty()) tx_.pop_front();
      }
    } else {
      presented_ = bitOf(current(), count_) != 0, shifted_ = true;
    }
  }

  // As a host: starts the exchange of the queued bytes with each clock level `half` steps long.
  void host(unsigned half, unsigned bytes) {
    half_ = half, wait_ = half, edges_ = 2 * f_.bits * bytes;
  }
  // One step as a host: the clock level it drives this step, after taking the input level.
  bool hostStep(bool in) {
    if (edges_ > 0 && --wait_ == 0) {
      host_clock_ = !host_clock_;
      --edges_;
      wait_ = half_;
    }
    step(host_clock_, in);
    return host_clock_;
  }
  bool busy() const { return edges_ > 0; }

  std::vector<unsigned> received;

 private:
  unsigned current() const { return tx_.empty() ? 0xFFu : tx_.front(); }
  unsigned bitOf(unsigned v, unsigned i) const {
    return (v >> (f_.msb_first ? f_.bits - 1 - (i % f_.bits) : i % f_.bits)) & 1u;
  }
  Format f_;
  bool clock_, host_clock_, presented_ = true, shifted_ = false;
  unsigned count_ = 0, shift_in_ = 0, half_ = 1, wait_ = 1, edges_ = 0;
  std::deque<unsigned> tx_;
};

// Every edge of a line with the step at which it came.
class EdgeRecorder {
 public:
  void step(bool level) {
    if (steps_ > 0 && level != last_) edges.emplace_back(steps_, level);
    last_ = level;
    ++steps_;
  }
  std::vector<std::pair<uint64_t, bool>> edges;

 private:
  bool last_ = true;
  uint64_t steps_ = 0;
};

}  // namespace pin_partner
