// Debug-variable registry: insertion, lookup, listing by regular expression and text-command
// writes, with every byte index checked against the variable's storage.
#include "frame/dbg_vars.h"

#include <regex.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Keeps named pointers to variables and lets text commands show or change them in place. Insertion
// builds the map on first use and stores the name and data pointers, not copies, so both must
// outlive their use through the registry. Printing selects entries by regular expression, while
// setting needs an exact name; both then hand the remaining words to the variable. The byte size
// derived from the bit width bounds the dumps and the indexed writes.
uint32_t VerilatedDbgVar::storageBytes() const {
  if (width <= 8) return 1;
  if (width <= 16) return 2;
  if (width <= 32) return 4;
  if (width <= 64) return 8;
  // Rounds up to whole bytes: width 72 gives (71 >> 3) + 1 = 9, width 73 gives 10.
  return static_cast<uint32_t>(((width - 1) >> 3) + 1);
}

// Reads a whole word as an unsigned number (decimal, 0x hexadecimal, leading-0 octal).
static bool parseUnsigned(const char* word, unsigned long long& out) {
  if (!word || !*word) return false;
  // strtoull sets errno on overflow but does not clear it on success, so a stale value would
  // reject a good word.
  errno = 0;
  char* end = nullptr;
  out = std::strtoull(word, &end, 0);
  return errno == 0 && end && *end == 0;
}

// Reads a word as "%i" does: optional sign, then decimal, 0x hexadecimal or leading-0 octal.
static bool parseInt(const char* word, long long& out) {
  if (!word || !*word) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(word, &end, 0);
  // Text after the number is tolerated, so 12ab reads as 12, where parseUnsigned refuses it.
  return errno == 0 && end != word;
}

int VerilatedDbgVar::print(int count, char** words) const {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (width <= 64) {
    // Bytes the copy does not fill must read as zero. The copy fills the low end of v on a
    // little-endian host.
    uint64_t v = 0;
    std::memcpy(&v, bytes, storageBytes());
    // The digit count rounds up: 12 bits print 3 hex digits, 13 bits print 4.
    std::printf("%-60s  --  %d'h%0*lx\n", name, width, (width - 1) / 4 + 1,
                static_cast<unsigned long>(v));
    return width;
  }
  const uint64_t size = storageBytes();
  unsigned long long start = 0, n = 0;
  uint64_t endBit = static_cast<uint64_t>(width);
  if (count >= 1 && !parseUnsigned(words[0], start)) start = size;  // shows nothing
  if (count >= 2) {
    // An unreadable count becomes 0, which puts the end at the start and dumps no bytes.
    if (!parseUnsigned(words[1], n)) n = 0;
    endBit = (static_cast<uint64_t>(start) + n) * 8;
  }
  // The dump never leaves the variable's storage, whatever range the words ask for.
  if (endBit > size * 8) endBit = size * 8;
  std::printf("%-60s  --  %d'h", name, width);
  for (uint64_t b = static_cast<uint64_t>(start) * 8; start < size && b < endBit; b += 8) {
    // b counts bits, so a new row starts at each multiple of 16 bytes.
    if (b % 128 == 0) std::printf("\n%04x:", static_cast<unsigned>(b / 8));
    std::printf(" %02x", bytes[b / 8]);
  }
  std::printf("\n");
  return width;
}

int VerilatedDbgVar::set(int count, char** words) {
  uint8_t* bytes = static_cast<uint8_t*>(data);
  if (count <= 0) {
    std::printf("ERROR: wrong set format, should not enter here\n");
    return 0;
  }
  if (count == 1) {
    unsigned long long v = 0;
    if (!parseUnsigned(words[0], v)) {
      std::printf("Bad value: %s\n", words[0]);
      return 0;
    }
    // A variable wider than 64 bits takes only byte 0 from a single word.
    const uint32_t n = width <= 64 ? storageBytes() : 1;
    std::memcpy(bytes, &v, n);
    return 1;
  }
  long long index = 0;
  if (!parseInt(words[0], index)) {
    std::printf("wrong address format\n");
    return 0;
  }
  const long long size = storageBytes();
  // Words after the index go to consecutive bytes, and a word starting with a dot leaves its byte
  // alone: 3 0x10 . 0x12 writes bytes 3 and 5. The range check comes before the dot test, so a
  // skipped byte must be in range too.
  for (int i = 1; i < count; ++i, ++index) {
    if (index < 0 || index >= size) {
      std::printf("Index %lld out of range: %s holds %lld bytes\n", index, name, size);
      return 0;
    }
    if (words[i][0] == '.') continue;
    long long v = 0;
    if (!parseInt(words[i], v)) {
      // The bytes stored before the bad word stay; the command as a whole failed.
      std::printf("Bad value: %s\n", words[i]);
      return 0;
    }
    // Keeps the low 8 bits, so -1 stores 0xff.
    bytes[index] = static_cast<uint8_t>(v);
  }
  return 1;
}

ScopeDbgVars::~ScopeDbgVars() {
  delete m_dbgvarsp;
  m_dbgvarsp = nullptr;
}

void ScopeDbgVars::dbgVarInsert(const char* name, void* data, int width, const char* text,
                                int value, int dimensions, ...) {
  if (!m_dbgvarsp) m_dbgvarsp = new Map;
  VerilatedDbgVar var;
  var.name = name;
  var.data = data;
  var.width = width;
  var.text = text;
  var.value = value;
  var.dimensions = dimensions;
  va_list args;
  va_start(args, dimensions);
  // The caller must pass two int arguments per dimension, msb then lsb. The first pair is the
  // packed range and the second the unpacked one; a third is fatal and the variable is not stored.
  for (int i = 0; i < dimensions; ++i) {
    const int msb = va_arg(args, int);
    const int lsb = va_arg(args, int);
    if (i == 0) {
      var.packed[0] = msb;
      var.packed[1] = lsb;
    } else if (i == 1) {
      var.unpacked[0] = msb;
      var.unpacked[1] = lsb;
    } else {
      va_end(args);
      const std::string msg = std::string("Unsupported multi-dimensional public varInsert: ") + name;
      vl_fatal(__FILE__, __LINE__, "", msg.c_str());
      return;
    }
  }
  va_end(args);
  m_dbgvarsp->emplace(name, var);  // the first registration of a name wins
}

VerilatedDbgVar* ScopeDbgVars::dbgvarFind(const char* name) const {
  if (!m_dbgvarsp || !name) return nullptr;
  auto it = m_dbgvarsp->find(name);
  return it == m_dbgvarsp->end() ? nullptr : &it->second;
}

bool ScopeDbgVars::printDbgVar(int count, char** words) const {
  if (count <= 0) {
    std::printf("ERROR: wrong set format, should not enter here\n");
    return false;
  }
  if (!m_dbgvarsp) return true;
  regex_t re;
  // The match is not anchored: clk also selects clk_en, while ^clk$ selects only clk.
  const int rc = regcomp(&re, words[0], REG_EXTENDED | REG_NOSUB);
  if (rc != 0) {
    char text[1024];
    regerror(rc, &re, text, sizeof text);
    std::printf("error: %s\n", text);
    return false;
  }
  for (auto& entry : *m_dbgvarsp)
    if (regexec(&re, entry.first, 0, nullptr, 0) == 0) entry.second.print(count - 1, words + 1);
  regfree(&re);
  return true;
}

bool ScopeDbgVars::setDbgVar(int count, char** words) const {
  if (count <= 1) {
    std::printf("ERROR: wrong set format, should not enter here\n");
    return false;
  }
  VerilatedDbgVar* var = dbgvarFind(words[0]);
  if (!var) {
    std::printf("can't find the var. Please note set not support wildchar match.\n");
    return false;
  }
  return var->set(count - 1, words + 1) == 1;
}
