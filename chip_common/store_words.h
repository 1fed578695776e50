// Eight bytes of the signal store read as one word (any alignment), for the compares that test a
// run of fields a word at a time.
#pragma once

#include <cstdint>
#include <cstring>

namespace chip {

inline uint64_t load_word(const uint8_t* at) {
  uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

}  // namespace chip
