// The place of a one-byte field within an object.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chip {

// `field`'s distance from the start of `object`, of which it is a field: a constant where the call
// is inlined (the difference of two such offsets folds too, where the difference of the two
// fields' addresses across base subobjects may not).
inline std::ptrdiff_t offset_in(const uint8_t& field, const void* object) {
  return static_cast<std::ptrdiff_t>(reinterpret_cast<uintptr_t>(&field) - reinterpret_cast<uintptr_t>(object));
}

}  // namespace chip
