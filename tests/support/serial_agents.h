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

// Two-wire bus agents: each is stepped with the levels of the clock and data lines (the wired AND of
// every device's release, 1 = high) and answers its own releases through scl()/sda().
//
// A client at a 7-bit address: it acknowledges its address and each byte written to it (a byte
// count after which it answers not-acknowledge can be set), sends the bytes of its queue when read
// (0xFF once empty) and holds the clock low for `stretch` steps after each acknowledge slot it
// enters.
class TwoWireClient {
 public:
  explicit TwoWireClient(unsigned address) : address_(address & 0x7Fu) {}

  void queue(unsigned v) { tx_.push_back(v & 0xFFu); }
  unsigned stretch = 0;
  unsigned nack_after = ~0u;  // written bytes acknowledged before the first not-acknowledge
  std::vector<unsigned> received;
  std::vector<unsigned> addresses;  // every address byte seen after a start
  unsigned starts = 0, stops = 0, acks_in = 0, nacks_in = 0;

  bool scl() const { return hold_ == 0; }
  bool sda() const { return sda_; }

  void step(bool scl, bool sda) {
    if (hold_ > 0) --hold_;
    const bool rise = scl && !scl_, fall = !scl && scl_;
    if (scl && scl_ && sda != sda_line_) {
      if (!sda) ++starts, state_ = kAddr, bits_ = 0, byte_ = 0, sda_ = true;
      else ++stops, state_ = kIdle, sda_ = true;
    } else if (rise) {
      if (state_ == kAddr || state_ == kRx) byte_ = (byte_ << 1 | (sda ? 1u : 0u)) & 0xFFu, ++bits_;
      if (state_ == kAckIn) acked_ = !sda, ++(sda ? nacks_in : acks_in);
    } else if (fall) {
      onFall();
    }
    scl_ = scl, sda_line_ = sda;
  }

 private:
  enum State { kIdle, kAddr, kAckOut, kRx, kTx, kAckIn };
  void onFall() {
    switch (state_) {
      case kAddr:
      case kRx:
        if (bits_ < 8) return;
        if (state_ == kAddr) {
          addresses.push_back(byte_);
          if ((byte_ >> 1) != address_) {
            state_ = kIdle;
            return;
          }
          read_ = byte_ & 1u, ack_ = true;
        } else {
          received.push_back(byte_);
          ack_ = received.size() <= nack_after;
        }
        from_addr_ = state_ == kAddr;
        state_ = kAckOut, sda_ = !ack_, hold_ = stretch;
        return;
      case kAckOut:
        if (!ack_) {
          state_ = kIdle, sda_ = true;
        } else if (from_addr_ && read_) {
          state_ = kTx, bits_ = 0, present();
        } else {
          state_ = kRx, bits_ = 0, byte_ = 0, sda_ = true;
        }
        return;
      case kTx:
        if (++bits_ < 8) {
          present();
        } else {
          state_ = kAckIn, sda_ = true;
          if (!tx_.empty()) tx_.pop_front();
        }
        return;
      case kAckIn:
        if (acked_) state_ = kTx, bits_ = 0, present();
        else state_ = kIdle;
        return;
      default: return;
    }
  }
  void present() { sda_ = (((tx_.empty() ? 0xFFu : tx_.front()) >> (7 - bits_)) & 1u) != 0; }

  unsigned address_;
  std::deque<unsigned> tx_;
  State state_ = kIdle;
  bool scl_ = true, sda_line_ = true, sda_ = true, read_ = false, ack_ = true, acked_ = false, from_addr_ = false;
  unsigned bits_ = 0, byte_ = 0, hold_ = 0;
};

// A host that plays a script on the bus: start, bytes written (the acknowledge it reads kept in
// `acks`, true = acknowledged), bytes read (acknowledged or not), repeated start, stop. Each clock
// level lasts `half` steps; a released clock that another device holds low waits until it reads
// high (clock stretching), and `stretched` counts the steps it waited.
class TwoWireHost {
 public:
  explicit TwoWireHost(unsigned half) : half_(half) {}

  void start() {
    level(1, 1), level(1, 0), level(0, 0);
  }
  void repeatedStart() {
    level(0, 1), level(1, 1, true), level(1, 0), level(0, 0);
  }
  void write(unsigned v) {
    for (int i = 7; i >= 0; --i) bit(((v >> i) & 1u) != 0, false);
    bit(true, true, kAck);
  }
  // The first n bits of v (most significant first) with no acknowledge: a byte cut short.
  void bits(unsigned v, unsigned n) {
    for (unsigned i = 0; i < n; ++i) bit(((v >> (7 - i)) & 1u) != 0, false);
  }
  void read(bool ack) {
    for (int i = 7; i >= 0; --i) bit(true, true, kData);
    bit(!ack, false);
    ops_.back().end_byte = true;
  }
  void stop() {
    level(0, 0), level(1, 0, true), level(1, 1);
  }
  bool done() const { return at_ >= ops_.size(); }

  bool scl() const { return scl_; }
  bool sda() const { return sda_; }
  std::vector<bool> acks;
  std::vector<unsigned> bytes;
  uint64_t stretched = 0;

  void step(bool scl, bool sda) {
    if (at_ >= ops_.size()) return;
    const Op& op = ops_[at_];
    if (!started_) {
      // Change one line at a time: the clock falls before the data changes, the data changes
      // before the clock rises.
      if (!op.scl && scl_) {
        scl_ = false;
        return;
      }
      if (op.sda != sda_) {
        sda_ = op.sda;
        if (op.scl != scl_) return;
      }
      scl_ = op.scl;
      started_ = true, left_ = half_;
      return;
    }
    if (op.scl && op.wait_high && !scl) {
      ++stretched;
      return;
    }
    if (left_ == half_ / 2 && op.sample != kNone) {
      if (op.sample == kAck) acks.push_back(!sda);
      else byte_ = (byte_ << 1 | (sda ? 1u : 0u)) & 0xFFu;
    }
    if (--left_ > 0) return;
    if (op.end_byte) bytes.push_back(byte_), byte_ = 0;
    ++at_, started_ = false;
  }

 private:
  enum Sample { kNone, kAck, kData };
  struct Op {
    bool scl, sda, wait_high;
    Sample sample;
    bool end_byte;
  };
  void level(bool scl, bool sda, bool wait = false, Sample sample = kNone) {
    ops_.push_back({scl, sda, wait, sample, false});
  }
  void bit(bool v, bool wait_sample, Sample sample = kNone) {
    level(0, v), level(1, v, true, wait_sample ? sample : kNone);
  }
  unsigned half_;
  std::vector<Op> ops_;
  size_t at_ = 0;
  bool started_ = false, scl_ = true, sda_ = true;
  unsigned left_ = 0, byte_ = 0;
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
