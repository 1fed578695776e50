// Intel HEX program images for the test host: a checked parser that turns a file into runs of
// contiguous bytes, and the writer that moves those runs into a core's flash.
//
// A file is parsed completely before anything is written, so a refused file leaves the flash
// untouched. Refusals name the file and the line.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "frame/host_abi.h"

namespace ihex {

// Contiguous bytes starting at a flash byte address.
struct Run {
  uint32_t address = 0;
  std::vector<uint8_t> bytes;
};

// A parsed image: runs sorted by address, neither overlapping nor touching each other.
struct Image {
  std::vector<Run> runs;
  uint64_t byteCount() const;
};

// Longest line accepted: ':' plus 5 header/checksum bytes and 255 data bytes in hex, with room
// for trailing blanks and a carriage return.
inline constexpr std::size_t kMaxLineLength = 1 + 2 * (5 + 255) + 16;

// Parses a HEX text. `name` is the file name used in messages; every data byte must lie below
// `flashSize`. On success fills `image` and answers true; otherwise leaves `image` empty, puts
// "name:line: reason" into `error` and answers false.
bool parse(std::istream& in, const std::string& name, uint64_t flashSize, Image& image,
           std::string& error);
// The same for a file on disk (an unreadable file is refused as line 0).
bool parseFile(const std::string& path, uint64_t flashSize, Image& image, std::string& error);

// Largest byte count handed to one writeMemory call; longer runs go in several calls so the
// count the core answers always fits its int result.
inline constexpr uint32_t kMaxWriteChunk = 1u << 20;

// Writes every run into segment 0 of the core. Each call must answer its full count; otherwise
// stops, names the address where the writing stopped in `error` and answers false.
bool write(Core& core, const Image& image, std::string& error);

// Parses the file, then writes it: a refused file writes nothing. `image` receives what was
// parsed (for reporting).
bool loadFile(Core& core, const std::string& path, uint64_t flashSize, Image& image,
              std::string& error);

}  // namespace ihex
