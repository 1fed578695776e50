// The test host driving KeltoB-03: `exec` loads an image, resets, runs to the break instruction and
// prints registers, cycle count and speed; `go` stops at its cycle limit; bad images are refused
// with a clear line and leave the flash as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/host_run.h"

namespace {

using host_run::contains;
using host_run::Result;
using Files = host_run::TempDir;

// The test host against KeltoB-03 with the given commands.
Result host(const std::vector<std::string>& commands) {
  std::vector<std::string> args = {"-p", KELTO_B2_PLUGIN, "-d", "KeltoB-03"};
  args.insert(args.end(), commands.begin(), commands.end());
  return host_run::runHost(KELTO_HOST_PROGRAM, args);
}

TEST(KeltoB2Host, ExecRunsAnImageToItsBreakAndShowsTheEndState) {
  Files files;
  const std::string image = files.write(
      "add.hex", tisk_asm::intelHex(tisk_asm::assemble(
                     "loadk r16, 0x12\n loadk r17, 0x34\n add r16, r17\n store [0x0100], r16\n break\n")));
  const Result r = host({"exec " + image, "dump 1 0x100 1"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "load " + image + ": 12 bytes in 1 runs written to flash")) << r.out;
  EXPECT_TRUE(contains(r.out, "go: break instruction at 0xA\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "go: 5 instructions, 6 cycles in ")) << r.out;
  EXPECT_TRUE(contains(r.out, "MHz simulated")) << r.out;
  EXPECT_TRUE(contains(r.out, "r16-r23: 46 34 00")) << r.out;
  EXPECT_TRUE(contains(r.out, "PC=0x000C SP=0x08FF")) << r.out;
  EXPECT_TRUE(contains(r.out, "00000100: 46\n")) << r.out;
}

TEST(KeltoB2Host, GoStopsAtItsCycleLimitAndFails) {
  Files files;
  const std::string image = files.write("loop.hex", tisk_asm::intelHex(tisk_asm::assemble("here: rjump here\n")));
  const Result r = host({"load " + image, "reset", "go 1000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "go: cycle limit 1000 reached at PC=0x0")) << r.out;
  EXPECT_TRUE(contains(r.err, "error: go: no break instruction within 1000 cycles")) << r.err;
}

// A core that sleeps finishes no instruction and its cycle counter stands still: the limit counts
// the device's main-clock cycles, so `go` still ends.
TEST(KeltoB2Host, GoEndsAtItsLimitWhileTheCoreSleeps) {
  Files files;
  const std::string image = files.write(
      "sleep.hex", tisk_asm::intelHex(tisk_asm::assemble("loadk r16, 1\n iowrite 0x33, r16\n sset I\n sleep\n break\n")));
  const Result r = host({"load " + image, "reset", "go 2000"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "go: cycle limit 2000 reached at PC=0x8")) << r.out;
  EXPECT_TRUE(contains(r.out, " cycles (cycle counter +")) << r.out;
  EXPECT_TRUE(contains(r.err, "error: go: no break instruction within 2000 cycles")) << r.err;
}

// A missing file, a malformed image and an image larger than the flash are refused with a line that
// names the file (and the line of the image), before anything is written, and the run fails.
TEST(KeltoB2Host, BadImagesAreRefusedAndWriteNothing) {
  Files files;
  std::string large;
  for (unsigned a = 0x7FF0; a <= 0x8000; a += 0x10) {  // the last record starts at the end of flash
    char line[64];
    unsigned sum = 0x10 + (a >> 8) + (a & 0xFF);
    std::snprintf(line, sizeof line, ":10%04X00", a & 0xFFFF);
    large += line;
    for (int i = 0; i < 16; ++i) large += "00";
    std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    large += line;
  }
  large += ":00000001FF\n";
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {files.file("missing.hex"), ":0: cannot open the file"},
      {files.write("bad.hex", ":10000000ZZ\n"), "bad.hex:1: "},
      {files.write("truncated.hex", ":0200000000F00E\n"), "missing end-of-file record"},
      {files.write("large.hex", large), "outside the flash"},
  };
  for (const Case& c : cases) {
    const Result r = host({"exec " + c.path});
    EXPECT_EQ(r.status, 1) << c.path;
    EXPECT_TRUE(contains(r.err, "error: load: ")) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << c.path << "\n" << r.err;
    EXPECT_FALSE(contains(r.out, "written to flash")) << r.out;
    EXPECT_FALSE(contains(r.out, "go:")) << r.out;
  }
}

}  // namespace
