// The I/O register map behind data addresses 0x0000 to 0x10FF as the debug-access port sees it: for
// every address the signals that make up its byte and how a write from the debugger stores into
// them. A read composes the byte from the signals; a write stores the byte straight into them, with
// none of the side effects of a write by the chip's own bus (no strobes, no clear-by-one, no
// protection). One table drives both directions.
#pragma once
#include <cstdint>

#include "family_a/model/signal_store.h"

namespace kelto_a::io_map {

// Reads (write == nullptr) or writes one signal of the store; answers the signal's value (after
// the write, when there is one).
using Access = uint64_t (*)(SignalStore& store, const uint64_t* write);

// Flags of a field.
enum FieldFlag : uint8_t {
  kRead = 1,         // the field shows in a read
  kWrite = 2,        // a write stores into the field
  kInvert = 4,       // a read shows the inverse of the signal bits (writes never invert)
  kWriteZero = 8,    // a write stores zeros into the field, whatever the data
  kCondition = 16,   // the field shows only while bit cond_bit of `cond` equals cond_value
};

// One field: `width` bits of the signal from bit `sig_lsb` at register bits from `reg_lsb`.
struct Field {
  Access signal = nullptr;
  uint8_t sig_lsb = 0;
  uint8_t reg_lsb = 0;
  uint8_t width = 0;
  uint8_t flags = 0;
  Access cond = nullptr;
  uint8_t cond_bit = 0;
  uint8_t cond_value = 0;
};

// How a write combines the data with the fields.
enum class Rule : uint8_t {
  kStore,     // the fields take the data bits
  kSetBits,   // the fields take their value OR the data bits
  kClearBits, // the fields take their value AND NOT the data bits
  kReadOnly,  // a write answers count 0 and changes nothing
};

inline constexpr int kMaxFields = 9;

struct Register {
  uint16_t address = 0;
  Rule rule = Rule::kStore;
  Field fields[kMaxFields] = {};  // unused entries have no signal; no fields: the address holds nothing
};

inline constexpr uint32_t kIoLast = 0x10FF;  // last data address of the I/O registers

// The register of an address, or null when the address has none.
const Register* find(uint32_t address);
// The table itself, for walking every register.
const Register* begin();
const Register* end();

// Read of an address: true and the byte in `value` when it has a register, else false.
bool read(SignalStore& store, uint32_t address, uint32_t& value);
// Write of an address: true when the address has a register that accepts writes (count 1).
bool write(SignalStore& store, uint32_t address, uint32_t data);

// Bit positions of the oscillator settings inside the 15-bit `osc_settings` word, in register
// order: 0x0075 b3:0, 0x0075 b7, 0x0076 b1, 0x0079 b5:0, 0x007A b1, 0x007D b1, 0x007D b7.
inline constexpr uint8_t kOsc75Low = 0;   // 4 bits
inline constexpr uint8_t kOsc75B7 = 4;
inline constexpr uint8_t kOsc76B1 = 5;
inline constexpr uint8_t kOsc79Low = 6;   // 6 bits
inline constexpr uint8_t kOsc7aB1 = 12;
inline constexpr uint8_t kOsc7dB1 = 13;
inline constexpr uint8_t kOsc7dB7 = 14;

}  // namespace kelto_a::io_map
