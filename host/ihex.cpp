// Intel HEX parser and flash writer (see ihex.h).
#include "host/ihex.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "host/format.h"

namespace ihex {
namespace {

using host::format;

// Data of one record, placed at its flash address.
struct Chunk {
  // Kept in 64 bits while parsing; place refuses data ending above m_limit, which is at most 4
  // GiB, so the later cast to a 32-bit run address loses nothing.
  uint64_t address;
  // Source line of the record, kept so that assemble can name both lines of an overlap after
  // sorting.
  unsigned line;
  std::vector<uint8_t> bytes;
};

enum RecordType : uint8_t {
  kData = 0,
  kEndOfFile = 1,
  kSegmentAddress = 2,
  kStartSegment = 3,
  kLinearAddress = 4,
  kStartLinear = 5,
};

// Answers -1 for a character that is not a hex digit. Parser::record tests the whole line with it
// first, so its shifts never see -1.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The cast comes first because char may be signed: a byte such as 0xE9 would otherwise be negative
// and print wrongly as hex.
std::string printable(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 0x20 && u < 0x7F ? format("'%c'", c) : format("byte 0x%02X", u);
}

// Reads one line of at most kMaxLineLength characters (the newline excluded). Answers false at
// the end of the input; sets `tooLong` when the line does not fit (the rest is left unread).
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  char c;
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') return true;
    // The newline test comes first, so a line of exactly kMaxLineLength characters still passes;
    // one more character sets `tooLong`.
    if (line.size() == kMaxLineLength) {
      tooLong = true;
      return true;
    }
    line.push_back(c);
  }
  // A last line without a newline still counts as a line, while an input that ends right after a
  // newline yields no extra empty one.
  return any;
}

// One object parses one text: run does not reset the base address, the byte total or the chunks.
// Records are checked and stored as chunks in file order, and runs are built after the last line
// has passed.
class Parser {
 public:
  Parser(const std::string& name, uint64_t flashSize) : m_name(name) {
    // Nothing can be addressed above 4 GiB, whatever the device claims.
    m_limit = std::min<uint64_t>(flashSize, uint64_t{1} << 32);
  }

  bool run(std::istream& in, Image& image, std::string& error);

 private:
  // Answers false so that callers can write `return fail(...)`. The reason is appended outside
  // format, so a very long file name cannot push it past the length at which format cuts.
  bool fail(unsigned line, const std::string& reason) {
    m_error = format("%s:%u: ", m_name.c_str(), line) + reason;
    return false;
  }
  bool record(const std::string& text, unsigned line);
  bool data(const std::vector<uint8_t>& rec, unsigned line);
  bool place(uint64_t address, const uint8_t* bytes, std::size_t count, unsigned line);
  bool assemble(Image& image);

  std::string m_name;
  // Exclusive upper bound for data addresses, and also the most data bytes the records may hold
  // together.
  uint64_t m_limit;
  std::string m_error;
  bool m_ended = false;
  bool m_segmentMode = false;  // addresses from a segment record (offsets wrap within 64 KiB)
  // Added to the 16-bit offset of data records; it stays in force until the next address record.
  uint64_t m_base = 0;
  // Data bytes seen so far, repeated ones included; checking it before storing bounds the memory a
  // file can take.
  uint64_t m_total = 0;
  std::vector<Chunk> m_chunks;
};

bool Parser::run(std::istream& in, Image& image, std::string& error) {
  image.runs.clear();
  std::string text;
  bool tooLong = false;
  unsigned line = 0;
  bool ok = true;
  while (ok && readLine(in, text, tooLong)) {
    // Blank lines are counted too, so that messages match the line numbers of an editor.
    ++line;
    if (tooLong) {
      ok = fail(line, format("line longer than %zu characters", kMaxLineLength));
      break;
    }
    // Trailing blanks and the carriage return of CR-LF files are not part of the record.
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
      text.pop_back();
    if (text.empty()) continue;
    // The blank-line test above runs first, so empty lines after the end-of-file record are
    // accepted.
    if (m_ended) {
      ok = fail(line, "data after the end-of-file record");
      break;
    }
    ok = record(text, line);
  }
  // A read error ends the loop just like the end of the input. It is tested first, or it would be
  // reported as a missing end-of-file record.
  if (ok && in.bad()) ok = fail(line, "read error");
  if (ok && !m_ended) ok = fail(line + 1, "missing end-of-file record (file truncated?)");
  if (ok) ok = assemble(image);
  if (!ok) {
    // assemble may have added runs before it met an overlap, so they are dropped here.
    image.runs.clear();
    error = m_error;
  }
  return ok;
}

// `text` must not be empty; run skips blank lines. Example: ":0100000041BE" decodes to count 1,
// offset 0, type 0 and data 0x41. The sum is 0x42, so the checksum must be 0x100 - 0x42 = 0xBE.
bool Parser::record(const std::string& text, unsigned line) {
  if (text[0] != ':') return fail(line, "record does not start with ':'");
  const std::size_t digits = text.size() - 1;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (hexValue(text[i]) < 0)
      return fail(line, format("%s in column %zu is not a hex digit", printable(text[i]).c_str(), i + 1));
  if (digits % 2 != 0) return fail(line, "odd number of hex digits");
  std::vector<uint8_t> rec(digits / 2);
  for (std::size_t i = 0; i < rec.size(); ++i)
    rec[i] = static_cast<uint8_t>(hexValue(text[1 + 2 * i]) << 4 | hexValue(text[2 + 2 * i]));
  // Must precede the read of rec[0], since a lone ':' gives an empty vector.
  if (rec.size() < 5) return fail(line, "record shorter than its header and checksum");
  // From here on the record holds exactly `count` data bytes from index 4, which data and the
  // address cases rely on.
  if (rec[0] + 5u != rec.size())
    return fail(line, format("byte count %u does not match the record length (%zu data bytes)", rec[0],
                             rec.size() - 5));
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < rec.size(); ++i) sum += rec[i];
  // A sum whose low byte is 0 gives 0x100, which the cast turns into the expected checksum 0.
  const uint8_t expected = static_cast<uint8_t>(0x100 - (sum & 0xFF));
  if (expected != rec.back())
    return fail(line, format("bad checksum 0x%02X (expected 0x%02X)", rec.back(), expected));

  const uint8_t count = rec[0];
  auto needCount = [&](uint8_t n, const char* what) {
    return count == n ? true
                      : fail(line, format("%s record with %u data bytes (expected %u)", what, count, n));
  };
  // The guard keeps rec[5] inside the vector for records with fewer than two data bytes.
  const unsigned value = count >= 2 ? (rec[4] << 8 | rec[5]) : 0;
  switch (rec[3]) {
    case kData:
      return data(rec, line);
    case kEndOfFile:
      if (!needCount(0, "end-of-file")) return false;
      m_ended = true;
      return true;
    case kSegmentAddress:
      if (!needCount(2, "extended segment address")) return false;
      m_segmentMode = true;
      // A segment value of 0x1000 gives base 0x10000; the linear case below reaches the same base
      // with value 1.
      m_base = uint64_t{value} << 4;
      return true;
    case kLinearAddress:
      if (!needCount(2, "extended linear address")) return false;
      m_segmentMode = false;
      m_base = uint64_t{value} << 16;
      return true;
    // Start addresses are checked for length and then dropped; the image keeps no entry point.
    case kStartSegment:
      return needCount(4, "start segment address");
    case kStartLinear:
      return needCount(4, "start linear address");
    default:
      return fail(line, format("unknown record type 0x%02X", rec[3]));
  }
}

bool Parser::data(const std::vector<uint8_t>& rec, unsigned line) {
  const std::size_t count = rec[0];
  // Leaving early keeps `address + count - 1` in place from going below the address.
  if (count == 0) return true;
  const uint8_t* bytes = rec.data() + 4;
  const unsigned offset = rec[1] << 8 | rec[2];
  m_total += count;
  if (m_total > m_limit)
    return fail(line, format("image larger than the flash (0x%llX bytes)",
                             static_cast<unsigned long long>(m_limit)));
  if (m_segmentMode && offset + count > 0x10000) {
    // A segment-addressed record wraps to the start of its 64 KiB segment.
    const std::size_t first = 0x10000 - offset;
    return place(m_base + offset, bytes, first, line) &&
           place(m_base, bytes + first, count - first, line);
  }
  return place(m_base + offset, bytes, count, line);
}

bool Parser::place(uint64_t address, const uint8_t* bytes, std::size_t count, unsigned line) {
  if (address + count > m_limit)
    return fail(line, format("data at 0x%llX..0x%llX lies outside the flash (size 0x%llX)",
                             static_cast<unsigned long long>(address),
                             static_cast<unsigned long long>(address + count - 1),
                             static_cast<unsigned long long>(m_limit)));
  // The bytes are copied because `rec` is local to record and is gone when the next line is read.
  m_chunks.push_back(Chunk{address, line, std::vector<uint8_t>(bytes, bytes + count)});
  return true;
}

// Joins chunks that touch. Data at 0x00-0x0F and 0x10-0x1F becomes one run, and data at 0x30 opens
// a second. After sorting, comparing with the end of the last run is enough to find any overlap.
bool Parser::assemble(Image& image) {
  std::stable_sort(m_chunks.begin(), m_chunks.end(),
                   [](const Chunk& a, const Chunk& b) { return a.address < b.address; });
  uint64_t end = 0;
  unsigned endLine = 0;  // line of the chunk that reaches `end`
  for (Chunk& c : m_chunks) {
    if (!image.runs.empty() && c.address < end) {
      // Two records for the same byte: which one the author meant cannot be told.
      return fail(std::max(c.line, endLine),
                  format("data at 0x%llX overlaps data from line %u",
                         static_cast<unsigned long long>(c.address), std::min(c.line, endLine)));
    }
    if (image.runs.empty() || c.address > end) {
      image.runs.push_back(Run{static_cast<uint32_t>(c.address), std::move(c.bytes)});
    } else {
      std::vector<uint8_t>& run = image.runs.back().bytes;
      run.insert(run.end(), c.bytes.begin(), c.bytes.end());
    }
    // Computed from the run, because c.bytes may just have been moved into it.
    end = image.runs.back().address + uint64_t{image.runs.back().bytes.size()};
    endLine = c.line;
  }
  return true;
}

}  // namespace

uint64_t Image::byteCount() const {
  uint64_t n = 0;
  for (const Run& r : runs) n += r.bytes.size();
  return n;
}

bool parse(std::istream& in, const std::string& name, uint64_t flashSize, Image& image,
           std::string& error) {
  Parser parser(name, flashSize);
  return parser.run(in, image, error);
}

bool parseFile(const std::string& path, uint64_t flashSize, Image& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    image.runs.clear();
    error = path + ":0: cannot open the file";
    return false;
  }
  return parse(in, path, flashSize, image, error);
}

// Bytes written before a failure stay in the flash; nothing here undoes them.
bool write(Core& core, const Image& image, std::string& error) {
  for (const Run& run : image.runs) {
    for (std::size_t done = 0; done < run.bytes.size();) {
      // A run of 0x180000 bytes goes as 0x100000 and then 0x80000 bytes.
      const std::size_t count = std::min<std::size_t>(run.bytes.size() - done, kMaxWriteChunk);
      const unsigned long address = run.address + done;
      const int answered = core.writeMemory(address, count, run.bytes.data() + done, SEG_PROGRAM);
      // An answer above the request is refused on its own, as it gives no usable stopping address.
      if (answered > 0 && static_cast<std::size_t>(answered) > count) {
        error = format("flash write at 0x%lX answered %d for %zu bytes", address, answered, count);
        return false;
      }
      if (answered < 0 || static_cast<std::size_t>(answered) != count) {
        // A negative answer counts as nothing written, so the message names the start of this
        // chunk.
        const std::size_t written = answered < 0 ? 0 : static_cast<std::size_t>(answered);
        error = format("flash write stopped at 0x%lX (%zu of %zu bytes written from 0x%lX)",
                       address + written, written, count, address);
        return false;
      }
      done += count;
    }
  }
  return true;
}

bool loadFile(Core& core, const std::string& path, uint64_t flashSize, Image& image,
              std::string& error) {
  // Parse errors already carry the path; write errors name just an address, so the path is added
  // below. After a failed write `image` still holds the parsed runs.
  if (!parseFile(path, flashSize, image, error)) return false;
  if (write(core, image, error)) return true;
  error = path + ": " + error;
  return false;
}

}  // namespace ihex
