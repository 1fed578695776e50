// The HEX loader against seeded mutations of valid images: truncated and overlong records, bad
// checksums and counts, huge and wrapping addresses, every record type and binary noise. A file
// is either refused with "file:line: reason" and nothing written to the core, or accepted with
// runs inside the flash; an image no mutation touched loads byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/ihex.h"
#include "tests/host/vector_core.h"

namespace {

using Rng = std::mt19937;

std::string record(const std::vector<uint8_t>& bytes) {
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  std::string text = ":";
  char hex[3];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  std::snprintf(hex, sizeof hex, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
  return text + hex;
}

std::string rec(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                static_cast<uint8_t>(address), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  return record(bytes);
}

// A valid image: data records at random places of a flash of `flashSize` bytes (no byte twice),
// address records of both kinds, start records, the end record. `bytes` holds what it places.
struct Valid {
  std::vector<std::string> lines;
  std::map<uint32_t, uint8_t> bytes;
};

Valid makeValid(Rng& rng, uint32_t flashSize) {
  Valid v;
  const unsigned records = 1 + rng() % 20;
  for (unsigned r = 0; r < records; ++r) {
    const uint32_t count = 1 + rng() % 32;
    const uint32_t at = rng() % (flashSize - count + 1);
    if ((at & 0xFFFF) + count > 0x10000) continue;  // a segment-addressed record would wrap
    bool free = true;
    for (uint32_t i = 0; i < count; ++i) free = free && !v.bytes.count(at + i);
    if (!free) continue;
    std::vector<uint8_t> data(count);
    for (uint32_t i = 0; i < count; ++i) v.bytes[at + i] = data[i] = static_cast<uint8_t>(rng());
    const uint16_t high = static_cast<uint16_t>(at >> 16);
    if (rng() % 2)
      v.lines.push_back(rec(4, 0, {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high)}));
    else
      v.lines.push_back(rec(2, 0, {static_cast<uint8_t>(high << 4), 0}));
    v.lines.push_back(rec(0, static_cast<uint16_t>(at), data));
  }
  if (rng() % 4 == 0) v.lines.push_back(rec(3, 0, {0, 0, 1, 2}));
  if (rng() % 4 == 0) v.lines.push_back(rec(5, 0, {0, 0, 0, 0x40}));
  v.lines.push_back(rec(1, 0, {}));
  return v;
}

// Mutations. Those marked `refused` always make the file bad; the others may or may not.
struct Mutated {
  std::string text;
  bool refused = false;
  std::string what;
};

std::string join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string t;
  for (const std::string& l : lines) t += l + end;
  return t;
}

Mutated mutate(Rng& rng, std::vector<std::string> lines, uint32_t flashSize) {
  const size_t n = lines.size();
  const size_t i = rng() % n;
  std::string& line = lines[i];
  auto hexAt = [&](size_t k) { return std::stoul(line.substr(1 + 2 * k, 2), nullptr, 16); };
  Mutated m;
  switch (rng() % 14) {
    case 0:  // truncated record
      line.resize(1 + rng() % (line.size() - 1));
      m = {"", true, "truncated record"};
      break;
    case 1:  // overlong record: bytes appended without fixing the count
      line += "00";
      m = {"", true, "overlong record"};
      break;
    case 2: {  // bad checksum
      const unsigned c = hexAt((line.size() - 1) / 2 - 1);
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>((c + 1 + rng() % 255) & 0xFF));
      line.replace(line.size() - 2, 2, hex);
      m = {"", true, "bad checksum"};
      break;
    }
    case 3: {  // count changed, checksum fixed
      std::vector<uint8_t> bytes;
      for (size_t k = 0; k + 1 < (line.size() - 1) / 2; ++k) bytes.push_back(static_cast<uint8_t>(hexAt(k)));
      bytes[0] = static_cast<uint8_t>(bytes[0] + 1 + rng() % 255);
      line = record(bytes);
      m = {"", true, "bad count"};
      break;
    }
    case 4: {  // any record type, count and address, checksum right
      std::vector<uint8_t> data(rng() % 6);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
      lines.insert(lines.begin() + static_cast<long>(i), rec(static_cast<uint8_t>(rng() % 8), static_cast<uint16_t>(rng()), data));
      m = {"", false, "record of any type"};
      break;
    }
    case 5:  // huge address: a linear base far above the flash before a data record
      lines.insert(lines.begin() + static_cast<long>(i), rec(4, 0, {static_cast<uint8_t>(0x80 | rng()), static_cast<uint8_t>(rng())}));
      lines.insert(lines.begin() + static_cast<long>(i) + 1, rec(0, static_cast<uint16_t>(rng()), {1, 2, 3}));
      m = {"", true, "huge address"};
      break;
    case 6:  // data wrapping past 0xFFFF in a segment (and past the flash end when it is small)
      lines.insert(lines.begin() + static_cast<long>(i), rec(2, 0, {0x0F, 0xFF}));
      lines.insert(lines.begin() + static_cast<long>(i) + 1, rec(0, 0xFFF8, std::vector<uint8_t>(16, 0xAB)));
      m = {"", flashSize < 0x1FFF0, "wrapping address"};
      break;
    case 7: {  // binary noise in a line
      for (int k = 0, c = 1 + static_cast<int>(rng() % 8); k < c; ++k)
        line.insert(line.begin() + static_cast<long>(rng() % (line.size() + 1)), static_cast<char>(rng()));
      m = {"", false, "binary noise"};
      break;
    }
    case 8:  // a line of noise
      lines.insert(lines.begin() + static_cast<long>(i), std::string(1 + rng() % 40, static_cast<char>(rng())));
      m = {"", false, "noise line"};
      break;
    case 9:  // end record lost
      lines.pop_back();
      m = {"", true, "no end record"};
      break;
    case 10:  // a record twice (the same bytes written twice)
      lines.insert(lines.begin() + static_cast<long>(i), line);
      m = {"", false, "record twice"};
      break;
    case 11:  // a line far longer than any record
      line += std::string(600 + rng() % 2000, '0');
      m = {"", true, "overlong line"};
      break;
    case 12:  // the file cut anywhere
      m.text = join(lines);
      m.text.resize(rng() % (m.text.size() - 1));  // the end record loses a character at least
      m.refused = true;
      m.what = "file cut";
      return m;
    default:  // carriage returns and blank lines: still a good file
      m.text = join(lines, "\r\n");
      m.what = "CRLF";
      return m;
  }
  m.text = join(lines);
  return m;
}

class TempHex {
 public:
  explicit TempHex(const std::string& text) {
    char pattern[] = "/tmp/ihex_mut_XXXXXX";
    const int fd = mkstemp(pattern);
    path = pattern;
    if (fd >= 0) close(fd);
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TempHex() { std::remove(path.c_str()); }
  std::string path;
};

unsigned lineCount(const std::string& text) {
  unsigned n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(HexMutations, RefusedWithFileAndLineAndNothingWritten) {
  const uint32_t flashSizes[] = {0x400, 0x2000, 0x8000, 0xC000, 0x20000};
  unsigned refused = 0, accepted = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    Rng rng(seed);
    const uint32_t flashSize = flashSizes[seed % 5];
    const Valid valid = makeValid(rng, flashSize);
    const Mutated m = mutate(rng, valid.lines, flashSize);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + m.what);
    TempHex file(m.text);
    VectorCore core(flashSize);
    ihex::Image image;
    std::string error;
    const bool ok = ihex::loadFile(core, file.path, flashSize, image, error);
    if (!ok) {
      ++refused;
      // "path:line: reason" with a line inside the file (one past the end for a missing record).
      ASSERT_EQ(error.rfind(file.path + ":", 0), 0u) << error;
      const std::string rest = error.substr(file.path.size() + 1);
      const unsigned line = static_cast<unsigned>(std::stoul(rest));
      EXPECT_GE(line, 1u) << error;
      EXPECT_LE(line, lineCount(m.text) + 1) << error;
      EXPECT_NE(rest.find(": "), std::string::npos) << error;
      EXPECT_TRUE(core.calls.empty()) << error;
      EXPECT_EQ(core.flash, std::vector<uint8_t>(flashSize, 0xFF));
    } else {
      ++accepted;
      EXPECT_FALSE(m.refused) << "a bad file was accepted";
      uint64_t end = 0;
      for (const ihex::Run& r : image.runs) {
        EXPECT_GT(r.bytes.size(), 0u);
        EXPECT_TRUE(end == 0 || r.address > end) << "runs overlap, touch or are out of order";
        end = uint64_t{r.address} + r.bytes.size();
        EXPECT_LE(end, flashSize);
      }
      if (m.what == "CRLF") {
        for (const auto& [address, byte] : valid.bytes) ASSERT_EQ(core.flash[address], byte) << address;
        EXPECT_EQ(image.byteCount(), valid.bytes.size());
      }
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(refused, 100u);
  EXPECT_GT(accepted, 20u);
}

TEST(HexMutations, ValidImagesLoadByteForByte) {
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Rng rng(seed);
    const uint32_t flashSize = 0x400u << (seed % 7);
    const Valid valid = makeValid(rng, flashSize);
    std::istringstream in(join(valid.lines));
    ihex::Image image;
    std::string error;
    ASSERT_TRUE(ihex::parse(in, "good.hex", flashSize, image, error)) << "seed " << seed << ": " << error;
    std::map<uint32_t, uint8_t> loaded;
    for (const ihex::Run& r : image.runs)
      for (size_t k = 0; k < r.bytes.size(); ++k) loaded[r.address + static_cast<uint32_t>(k)] = r.bytes[k];
    EXPECT_EQ(loaded, valid.bytes) << "seed " << seed;
  }
}

}  // namespace
