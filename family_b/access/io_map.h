// The I/O register map of the debug-access port: data addresses 0x20 to 0xFF, each register a
// list of bit fields of the model's signals. A field names where its bits sit in the data byte and
// in the signal, and whether a debug read, a debug write or both reach it. Registers whose read and
// write differ (a read of one signal and a write of another, an inverted bit, a bit only read) are
// several fields at the same data bits.
#pragma once
#include <array>
#include <cstdint>
#include <type_traits>

#include "family_b/model/signal_store.h"

namespace kelto_b::io_map {

// Read and write access to one field of the signal store, as plain function pointers so that the
// map stays constant data.
struct SignalRef {
  uint32_t (*get)(const SignalStore&);
  void (*set)(SignalStore&, uint32_t);
};

template <auto Member>
struct Signal {
  static uint32_t get(const SignalStore& s) { return static_cast<uint32_t>(s.*Member); }
  static void set(SignalStore& s, uint32_t v) {
    using T = std::remove_reference_t<decltype(s.*Member)>;
    s.*Member = static_cast<T>(v);
  }
  static constexpr SignalRef ref{&get, &set};
};

// The signal behind a store field, e.g. sig<&SignalStore::gpio_reg0>.
template <auto Member>
constexpr const SignalRef* sig = &Signal<Member>::ref;

// A field of instance K of a unit the chip repeats, held in an array of the store.
template <auto Units, unsigned K, auto Member>
struct UnitSignal {
  static uint32_t get(const SignalStore& s) { return static_cast<uint32_t>((s.*Units)[K].*Member); }
  static void set(SignalStore& s, uint32_t v) {
    auto& field = (s.*Units)[K].*Member;
    field = static_cast<std::remove_reference_t<decltype(field)>>(v);
  }
  static constexpr SignalRef ref{&get, &set};
};

// The signal behind a field of one instance, e.g. unit_sig<&SignalStore::usart, 1, &Usart::status>.
template <auto Units, unsigned K, auto Member>
constexpr const SignalRef* unit_sig = &UnitSignal<Units, K, Member>::ref;

// How a field takes part in a debug access.
enum Access : uint8_t {
  kPeek = 1,        // a read returns the field
  kPoke = 2,        // a write stores the data bits into the field
  kInvert = 4,      // a read returns the field inverted (a write stores the data bits as they are)
  kInvertPoke = 8,  // a write stores the data bits inverted
  kBoth = kPeek | kPoke,
};

struct Field {
  uint8_t data_lsb;    // lowest bit in the data byte
  uint8_t width;       // bits
  uint8_t signal_lsb;  // lowest bit in the signal
  uint8_t access;      // Access flags
  const SignalRef* signal;
};

inline constexpr unsigned kMaxFields = 10;

struct Register {
  uint8_t address;  // data-space address
  bool read_only;   // a debug write is refused (count 0)
  uint8_t count;    // fields in use
  std::array<Field, kMaxFields> fields;
};

// The register at a data address, or null for an unmapped address.
const Register* find(uint32_t address);

// A debug read of the register: the data byte.
uint32_t peek(const Register& reg, const SignalStore& s);
// A debug write of the data byte into the register's write fields (the caller refuses read-only
// registers); every field keeps the signal's other bits.
void poke(const Register& reg, SignalStore& s, uint32_t data);

}  // namespace kelto_b::io_map
