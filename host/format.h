// printf-style formatting into a std::string, for the test host's messages.
#pragma once
#include <string>

namespace host {
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
}  // namespace host
