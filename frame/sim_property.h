// A property value of the device and core property maps.
#pragma once
#include <cstdint>
#include <string>

struct SimProperty {
  int32_t key = 0;
  int32_t size = 0;  // 4 for numbers, the text length for texts
  uint64_t value = 0;
  std::string text;

  static SimProperty number(int key, uint64_t value) { return SimProperty{key, 4, value, {}}; }
  static SimProperty string(int key, const std::string& text) {
    return SimProperty{key, static_cast<int32_t>(text.size()), 0, text};
  }
};

// Bounded copy of a property text: at most `length` bytes, a shorter text padded with zeros, a
// longer one cut without a terminating zero.
void copyBoundedText(const char* text, size_t textLength, unsigned long length, char* buffer);
