// What a plug-in printed while a test drove it, as the binding's own lines.
#pragma once

#include <string>

// `printed` without the frame's note that the main clock did not change (a chip whose clock logic
// is still settling prints it; the binding's lines are what the tests compare).
inline std::string withoutClockNote(const std::string& printed) {
  std::string out;
  size_t at = 0;
  while (at < printed.size()) {
    size_t end = printed.find('\n', at);
    end = end == std::string::npos ? printed.size() : end + 1;
    const std::string line = printed.substr(at, end - at);
    if (line.rfind("Warning: main clock did not change", 0) != 0) out += line;
    at = end;
  }
  return out;
}
