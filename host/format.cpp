// printf-style formatting into a std::string (messages longer than 511 bytes are cut).
#include "host/format.h"

#include <cstdarg>
#include <cstdio>

namespace host {

std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

}  // namespace host
