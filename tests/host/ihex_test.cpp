// The HEX parser on tables of good and refused files, and the flash writer against a core that
// keeps its flash in a vector.
#include "host/ihex.h"
#include "tests/host/vector_core.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace {

// One record with a correct checksum.
std::string rec(uint8_t type, uint16_t address, std::initializer_list<uint8_t> data) {
  // The order is that of the record: count, address high byte, address low byte, type, then data.
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                static_cast<uint8_t>(address), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  // The checksum brings the sum of all bytes to 0 modulo 256. When the low byte of the sum is
  // already 0, the cast turns 0x100 into 0.
  bytes.push_back(static_cast<uint8_t>(0x100 - (sum & 0xFF)));
  std::string text = ":";
  char hex[3];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "%02X", b);
    text += hex;
  }
  return text + "\n";
}
std::string data(uint16_t address, std::initializer_list<uint8_t> bytes) { return rec(0, address, bytes); }
std::string eof() { return ":00000001FF\n"; }
// The value supplies the upper 16 bits of the addresses that follow: linear(1) moves data(0x10,
// ...) to 0x10010.
std::string linear(uint16_t high) { return rec(4, 0, {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high)}); }
// The value is multiplied by 16 to give the base: segment(0x1000) starts at 0x10000.
std::string segment(uint16_t seg) { return rec(2, 0, {static_cast<uint8_t>(seg >> 8), static_cast<uint8_t>(seg)}); }

using Runs = std::vector<std::pair<uint32_t, std::vector<uint8_t>>>;

// Turns the runs into plain pairs, so that a whole image can be compared with a table entry in one
// step.
Runs runsOf(const ihex::Image& image) {
  Runs out;
  for (const ihex::Run& r : image.runs) out.emplace_back(r.address, r.bytes);
  return out;
}

struct GoodCase {
  const char* what;
  uint64_t flashSize;
  std::string text;
  // Listed by rising address, whatever the order of the records in the text.
  Runs runs;
};

TEST(HexParser, AcceptsGoodFiles) {
  // In the wrapping case the base is 0x10000 and the offset 0xFFFE: two bytes land at 0x1FFFE and
  // 0x1FFFF, and the other two return to 0x10000 instead of going on to 0x20000. They therefore
  // form the first run of the expected list.
  const GoodCase cases[] = {
      {"adjacent records join into one run", 0x1000, data(0, {1, 2, 3}) + data(3, {4, 5}) + eof(),
       {{0, {1, 2, 3, 4, 5}}}},
      {"a gap splits runs; file order does not matter", 0x1000,
       data(0x20, {7}) + data(0x10, {5, 6}) + data(0x12, {9}) + eof(), {{0x10, {5, 6, 9}}, {0x20, {7}}}},
      {"linear address record moves data above 64 KiB", 0x20000,
       data(0, {1}) + linear(1) + data(0x10, {2, 3}) + eof(), {{0, {1}}, {0x10010, {2, 3}}}},
      {"segment record multiplies by 16", 0x20000, segment(0x1000) + data(4, {0xAA}) + eof(),
       {{0x10004, {0xAA}}}},
      {"segment-addressed data wraps inside its segment", 0x20000,
       segment(0x1000) + data(0xFFFE, {1, 2, 3, 4}) + eof(), {{0x10000, {3, 4}}, {0x1FFFE, {1, 2}}}},
      {"a linear record after a segment record ends segment addressing", 0x40000,
       segment(0x1000) + linear(3) + data(0x10, {8}) + eof(), {{0x30010, {8}}}},
      {"start address records are ignored", 0x1000,
       rec(3, 0, {0, 0, 1, 2}) + rec(5, 0, {0, 0, 1, 2}) + data(0, {1}) + eof(), {{0, {1}}}},
      {"CR-LF, lower-case hex, blank lines and trailing blanks", 0x1000,
       "\r\n:020000000102fb  \r\n\n:00000001ff\r\n\n\n",
       {{0, {1, 2}}}},
      {"empty data record", 0x1000, data(0x10, {}) + eof(), {}},
      {"last flash byte", 0x1000, data(0xFFE, {1, 2}) + eof(), {{0xFFE, {1, 2}}}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    ihex::Image image;
    std::string error;
    ASSERT_TRUE(ihex::parse(in, "good.hex", c.flashSize, image, error)) << error;
    EXPECT_EQ(runsOf(image), c.runs);
  }
}

struct BadCase {
  const char* what;
  std::string text;
  // Counted from 1, with blank lines included. A missing end record is reported one past the last
  // line: 3 for a file of two records, 1 for an empty file.
  unsigned line;
  const char* reason;  // part of the message
};

TEST(HexParser, RefusesBadFilesNamingTheLine) {
  const std::string good = data(0, {1, 2, 3, 4});
  // Some cases repeat the good record yet expect a different error, because overlaps are only
  // looked for once the whole file has been read. Columns count the colon as 1, which puts the 'G'
  // in column 12. The "\x01" literal is split from the digits after it, since a hex escape would
  // otherwise swallow them.
  const BadCase cases[] = {
      {"missing colon", good + "020000000102FB\n" + eof(), 2, "does not start with ':'"},
      {"odd number of digits", good + ":020000000102F\n" + eof(), 2, "odd number"},
      {"non-hex digit", good + good + ":0200000001G2FB\n" + eof(), 3, "'G' in column 12"},
      {"control character", good + ":02000000\x01" "102FB\n" + eof(), 2, "byte 0x01"},
      {"byte count larger than the record", good + ":030000000102FA\n" + eof(), 2, "byte count 3"},
      {"byte count smaller than the record", good + ":01000000010203F9\n" + eof(), 2, "byte count 1"},
      {"shorter than a header", good + ":0000\n" + eof(), 2, "shorter"},
      {"bad checksum", good + ":020000000102FC\n" + eof(), 2, "bad checksum 0xFC (expected 0xFB)"},
      {"unknown record type", good + rec(6, 0, {}) + eof(), 2, "unknown record type 0x06"},
      {"end-of-file record with data", good + rec(1, 0, {1}), 2, "end-of-file record with 1"},
      {"linear address record of wrong size", good + rec(4, 0, {1}) + eof(), 2, "extended linear"},
      {"data after the end record", good + eof() + "\n" + good, 4, "after the end-of-file"},
      {"second end record", good + eof() + eof(), 3, "after the end-of-file"},
      {"no end record", good + good, 3, "missing end-of-file"},
      {"empty file", "", 1, "missing end-of-file"},
      {"data crossing the flash end", good + data(0xFFE, {1, 2, 3}) + eof(), 2,
       "0xFFE..0x1000 lies outside the flash (size 0x1000)"},
      {"data above 64 KiB through a linear record", good + linear(1) + data(0, {1}) + eof(), 3,
       "0x10000..0x10000 lies outside"},
      {"data above flash through a segment record", good + segment(0x100) + data(0, {1}) + eof(), 3,
       "0x1000..0x1000 lies outside"},
      {"overlapping records", good + data(0x10, {1}) + data(2, {9, 9, 9}) + eof(), 3,
       "0x2 overlaps data from line 1"},
      {"same record twice", data(0x40, {1}) + good + data(0x40, {1}) + eof(), 3,
       "0x40 overlaps data from line 1"},
      {"line longer than any record", good + ":" + std::string(600, '0') + "\n" + eof(), 2, "longer than"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    ihex::Image image;
    image.runs.push_back({0x10, {1}});  // stale content must not survive a refusal
    std::string error;
    ASSERT_FALSE(ihex::parse(in, "bad.hex", 0x1000, image, error));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind("bad.hex:" + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(image.runs.empty());
  }
}

TEST(HexParser, CapsTheImageAtTheFlashSize) {
  // Every record lies inside the flash, yet the file holds more data than the flash: the parser
  // must stop at the record that goes over instead of collecting the whole file.
  std::string text;
  for (int n = 0; n < 5; ++n) text += data(0, {1, 2, 3, 4, 5, 6, 7, 8});
  text += eof();
  std::istringstream in(text);
  ihex::Image image;
  std::string error;
  ASSERT_FALSE(ihex::parse(in, "big.hex", 0x20, image, error));
  EXPECT_EQ(error, "big.hex:5: image larger than the flash (0x20 bytes)");
}

TEST(HexParser, UnreadableFileIsRefused) {
  ihex::Image image;
  std::string error;
  EXPECT_FALSE(ihex::parseFile("/nonexistent/app.hex", 0x1000, image, error));
  EXPECT_EQ(error, "/nonexistent/app.hex:0: cannot open the file");
}

// A HEX file in a temporary directory, removed at the end of the test.
class HexFile {
 public:
  explicit HexFile(const std::string& text) {
    // mkstemp replaces the X characters in place, so this has to be a writable array and the path
    // is copied only after the call.
    char pattern[] = "/tmp/host_ihex_XXXXXX";
    const int fd = mkstemp(pattern);
    path = pattern;
    if (fd >= 0) close(fd);
    // The temporary stream is flushed and closed at the end of this statement, so the content is
    // complete before a test opens the path. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  ~HexFile() { std::remove(path.c_str()); }
  std::string path;
};

TEST(HexWriter, WritesEachRunIntoFlashSegment) {
  VectorCore core(0x100);
  // The records at 0x10 and 0x12 touch and join into one run of three bytes, although the one at
  // 0x40 stands between them in the file.
  HexFile file(data(0x10, {1, 2}) + data(0x40, {3}) + data(0x12, {4}) + eof());
  ihex::Image image;
  std::string error;
  ASSERT_TRUE(ihex::loadFile(core, file.path, core.flash.size(), image, error)) << error;
  ASSERT_EQ(core.calls.size(), 2u);
  EXPECT_EQ(core.calls[0].address, 0x10u);
  EXPECT_EQ(core.calls[0].count, 3u);
  EXPECT_EQ(core.calls[1].address, 0x40u);
  EXPECT_EQ(core.calls[1].count, 1u);
  for (const auto& c : core.calls) EXPECT_EQ(c.segment, SEG_PROGRAM);
  // The slice takes one more byte on each side, 0x0F and 0x13, to show that the neighbours stay
  // erased.
  EXPECT_EQ(std::vector<uint8_t>(core.flash.begin() + 0x0F, core.flash.begin() + 0x14),
            (std::vector<uint8_t>{0xFF, 1, 2, 4, 0xFF}));
  EXPECT_EQ(core.flash[0x40], 3);
  EXPECT_EQ(image.byteCount(), 4u);
}

TEST(HexWriter, RefusedFileWritesNothing) {
  // Good data comes first; the fault is only found further down (the overlap only once the
  // whole file has been read).
  for (const std::string& tail : {std::string(":020000000102FC\n") + eof(), data(0x200, {1}) + eof(),
                                  data(2, {9}) + eof()}) {
    VectorCore core(0x100);
    HexFile file(data(0, {1, 2, 3, 4}) + data(0x10, {5}) + tail);
    ihex::Image image;
    std::string error;
    EXPECT_FALSE(ihex::loadFile(core, file.path, core.flash.size(), image, error));
    EXPECT_EQ(error.rfind(file.path + ":3: ", 0), 0u) << error;
    EXPECT_TRUE(core.calls.empty());
    EXPECT_EQ(core.flash, std::vector<uint8_t>(0x100, 0xFF));
  }
}

TEST(HexWriter, ShortWriteNamesWhereItStopped) {
  ihex::Image image;
  image.runs = {{0x10, {1, 2, 3, 4}}, {0x40, {5}}};
  std::string error;

  VectorCore partial(0x100);
  // Three of the four bytes from 0x10 are taken, so the reported stop is 0x10 + 3 = 0x13.
  partial.accept = 3;
  EXPECT_FALSE(ihex::write(partial, image, error));
  EXPECT_NE(error.find("stopped at 0x13 (3 of 4 bytes written from 0x10)"), std::string::npos) << error;
  EXPECT_EQ(partial.calls.size(), 1u);  // nothing after the failed run

  VectorCore refusing(0x100);
  refusing.accept = -2;
  // A negative answer has to count as no bytes written; added as it is, it would put the stop at
  // 0x0F.
  refusing.answer = -1;
  EXPECT_FALSE(ihex::write(refusing, image, error));
  EXPECT_NE(error.find("stopped at 0x10 (0 of 4"), std::string::npos) << error;

  VectorCore boasting(0x100);  // answers more than it was asked for
  boasting.accept = -2;
  // An answer above the requested count is an error of its own, not progress.
  boasting.answer = 5;
  EXPECT_FALSE(ihex::write(boasting, image, error));
  EXPECT_NE(error.find("at 0x10 answered 5 for 4 bytes"), std::string::npos) << error;
}

TEST(HexWriter, SplitsLongRunsIntoBoundedCalls) {
  // 2.5 MiB of contiguous data in 255-byte records across many 64 KiB pages.
  const uint32_t size = ihex::kMaxWriteChunk * 5 / 2;
  std::string text;
  uint32_t address = 0;
  while (address < size) {
    // A new address record is needed at each 64 KiB boundary. The test for an exact multiple works
    // only because no record crosses a boundary.
    if (address % 0x10000 == 0) text += linear(static_cast<uint16_t>(address >> 16));
    const uint32_t pageLeft = 0x10000 - address % 0x10000;
    // In a full page 257 records of 255 bytes cover 65535 bytes, so the limit cuts the last record
    // to a single byte.
    const uint32_t n = std::min<uint32_t>({255u, size - address, pageLeft});
    std::vector<uint8_t> bytes(n);
    // Each byte follows from its address, so the check at the end needs no copy of the data.
    for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>((address + i) * 7);
    std::string line = ":";
    char hex[3];
    // Only the low 16 bits of the address belong to the record; the bits above are carried by the
    // linear record.
    unsigned sum = n + ((address >> 8) & 0xFF) + (address & 0xFF);
    auto put = [&](unsigned b) {
      std::snprintf(hex, sizeof hex, "%02X", b & 0xFF);
      line += hex;
    };
    put(n);
    put(address >> 8);
    put(address);
    put(0);
    for (uint8_t b : bytes) {
      put(b);
      sum += b;
    }
    put(0x100 - (sum & 0xFF));
    text += line + "\n";
    address += n;
  }
  text += eof();
  VectorCore core(size);
  HexFile file(text);
  ihex::Image image;
  std::string error;
  ASSERT_TRUE(ihex::loadFile(core, file.path, size, image, error)) << error;
  // Two and a half chunks need three calls: two full ones and a last one of half the size.
  ASSERT_EQ(core.calls.size(), 3u);
  EXPECT_EQ(core.calls[1].address, ihex::kMaxWriteChunk);
  EXPECT_EQ(core.calls[2].count, ihex::kMaxWriteChunk / 2);
  // Sampling keeps the check short. The step is 4096 + 3, so the samples fall on changing offsets
  // within a page.
  for (uint32_t a = 0; a < size; a += 4099) ASSERT_EQ(core.flash[a], static_cast<uint8_t>(a * 7)) << a;
}

}  // namespace
