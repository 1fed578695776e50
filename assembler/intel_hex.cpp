// Intel HEX text of an assembled program: data records of up to 16 bytes over the runs of used
// words, and the end record.
#include <cstdio>
#include <stdexcept>

#include "assembler/tisk_asm.h"

namespace tisk_asm {
namespace {

void record(std::string& out, uint8_t type, uint32_t address, const uint8_t* data, std::size_t n) {
  char text[16];
  unsigned sum = static_cast<unsigned>(n) + (address >> 8) + (address & 0xFF) + type;
  std::snprintf(text, sizeof text, ":%02X%04X%02X", static_cast<unsigned>(n), address & 0xFFFF, type);
  out += text;
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(text, sizeof text, "%02X", data[i]);
    out += text;
    sum += data[i];
  }
  std::snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
  out += text;
}

}  // namespace

std::string intelHex(const Program& program) {
  std::string out;
  const std::vector<uint8_t> bytes = program.bytes();
  std::size_t w = 0;
  const std::size_t n = program.words.size();
  while (w < n) {
    if (!program.used[w]) {
      ++w;
      continue;
    }
    std::size_t end = w;
    while (end < n && program.used[end] && end - w < 8) ++end;
    if (2 * end - 1 > 0xFFFF)
      throw std::length_error("word address above 0x7FFF: beyond what HEX data records address");
    record(out, 0x00, static_cast<uint32_t>(2 * w), &bytes[2 * w], 2 * (end - w));
    w = end;
  }
  record(out, 0x01, 0, nullptr, 0);
  return out;
}

}  // namespace tisk_asm
