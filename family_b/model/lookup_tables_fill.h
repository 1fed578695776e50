// Compile-time filling of the family B truth tables from the function each table stands for.
// Private to the lookup_tables_*.cpp files.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "family_b/model/lookup_tables.h"

namespace kelto_b::lut_fill {

// Table of N entries whose entry i is f(i), truncated to the element type.
template <typename T, std::size_t N, typename F>
constexpr std::array<T, N> fill(F f) {
  std::array<T, N> t{};
  for (std::size_t i = 0; i < N; ++i) t[i] = static_cast<T>(f(static_cast<unsigned>(i)));
  return t;
}

// Field of `width` bits at bit `lsb` of an index.
constexpr unsigned field(unsigned index, unsigned lsb, unsigned width) {
  return (index >> lsb) & ((1u << width) - 1u);
}

constexpr unsigned bit(unsigned index, unsigned n) { return (index >> n) & 1u; }

}  // namespace kelto_b::lut_fill
