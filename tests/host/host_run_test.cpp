// Runs of the built host program against the fake plug-in and a few broken ones: exit codes and
// the lines it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/host_run.h"

namespace {

using host_run::contains;
using host_run::Result;
using host_run::TempDir;

// The KELTO_HOST_PROGRAM macro names the program under test, so the build must define it. Each
// call is one complete run, and a test sees only the exit status and the two captured output
// streams.
Result runHost(const std::vector<std::string>& args) { return host_run::runHost(KELTO_HOST_PROGRAM, args); }

// Runs the fake plug-in's Fake-01 device with the given commands.
Result runFake(std::vector<std::string> commands) {
  // Plug-in and device go in front of the caller's commands, so a test can still begin its own
  // list with a further option, as the script test does with -s.
  commands.insert(commands.begin(), {"-p", KELTO_FAKE_PLUGIN, "-d", "Fake-01"});
  return runHost(commands);
}

// Every number that follows `prefix` in the output, read in `base`, in order.
std::vector<unsigned long> valuesAfter(const std::string& out, const std::string& prefix, int base) {
  std::vector<unsigned long> v;
  // The search resumes one character after the start of the last match. stoul stops at the first
  // character that is no digit in the base, so "cycles=110\n" gives 110; it throws if no digit
  // follows the prefix.
  for (auto at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1))
    v.push_back(std::stoul(out.substr(at + prefix.size()), nullptr, base));
  return v;
}
// Besides register dumps this also matches the "PC=0x..." in the line a run command prints, so
// counting dumps this way works only for command lists without run.
std::vector<unsigned long> pcs(const std::string& out) { return valuesAfter(out, "PC=0x", 16); }
std::vector<unsigned long> cycleCounts(const std::string& out) { return valuesAfter(out, "cycles=", 10); }

// Builds a data record (type 0) for a 16-bit address. A nonzero checksumDelta shifts the checksum
// away from the right value to make a record the loader has to refuse.
std::string hexRecord(unsigned address, const std::vector<unsigned>& bytes, int checksumDelta = 0) {
  // The sum starts with the count and both address bytes; the type byte is 0 and adds nothing.
  unsigned sum = static_cast<unsigned>(bytes.size()) + (address >> 8) + (address & 0xFF);
  char text[8];
  std::string line = ":";
  auto put = [&](unsigned b) {
    std::snprintf(text, sizeof text, "%02X", b & 0xFF);
    line += text;
  };
  put(static_cast<unsigned>(bytes.size()));
  put(address >> 8);
  put(address);
  put(0);
  for (unsigned b : bytes) {
    put(b);
    sum += b;
  }
  // For address 0 and bytes 1, 2 the sum is 2+1+2 = 5, so the checksum is FB, and a delta of 1
  // makes it FC. A sum whose low byte is 0 gives 0x100, which put cuts to 00.
  put(0x100 - (sum & 0xFF) + static_cast<unsigned>(checksumDelta));
  return line + "\n";
}
const char* const kEnd = ":00000001FF\n";

TEST(HostRun, DefaultRunShowsTheDeviceAndDrivesIt) {
  const Result r = runHost({});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* line : {"device: Fake-01\n", "prop 0x5 = 0x1000 (4096)\n", "prop 0x7: not answered",
                           "prop 0x9: not answered", "prop 0x11 = 0x1 (1)\n",
                           "text 0x40F = \"fake chip model\"\n", "reset 0: 0\n", "cycle 100\nhalt: none\n",
                           "step 10\nhalt: none\n", "r00-r07: 00 00 00 00 00 00 00 00\n", "SP=0x10FF"})
    EXPECT_TRUE(contains(r.out, line)) << "missing: " << line << "\n" << r.out;
  // Exactly one match means the default run prints the registers once.
  EXPECT_EQ(pcs(r.out).size(), 1u) << r.out;
}

TEST(HostRun, CycleAndStepAdvanceByTheirCounts) {
  // The fake's instructions take one cycle and two bytes each.
  const Result r = runFake({"regs", "cycle 100", "regs", "step 10", "regs"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto pc = pcs(r.out);
  const auto cycles = cycleCounts(r.out);
  ASSERT_EQ(pc.size(), 3u);
  ASSERT_EQ(cycles.size(), 3u);
  // Differences are compared rather than absolute counts, so the test does not depend on where the
  // counters start.
  EXPECT_EQ(cycles[1] - cycles[0], 100u);
  EXPECT_EQ(cycles[2] - cycles[1], 10u);
  EXPECT_EQ(pc[2] - pc[1], 20u);
}

TEST(HostRun, PokeAndDumpReportTheBytesMoved) {
  // The fake serves nine fuse bytes and erased flash.
  const Result r = runFake({"poke 5 0 0x12 0x34", "dump 5 0 4", "dump 5 0 16", "dump 0 0 4"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "poke 5 0x0: 2 of 2 bytes written\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "dump 5 0x0: 4 of 4 bytes read\n00000000: 12 34 ff ff\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "dump 5 0x0: 9 of 16 bytes read\n00000000: 12 34 ff ff ff ff ff ff ff\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "dump 0 0x0: 4 of 4 bytes read\n00000000: ff ff ff ff\n")) << r.out;

  // Address 8 is the last of the nine fuse bytes, so only the first of the two values fits. A
  // short write ends the run with status 1, while the short read of 9 of 16 bytes above leaves the
  // status at 0.
  const Result refused = runFake({"poke 5 8 1 2", "regs"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(contains(refused.out, "poke 5 0x8: 1 of 2 bytes written")) << refused.out;
  EXPECT_TRUE(contains(refused.err, "short write")) << refused.err;
  EXPECT_FALSE(contains(refused.out, "PC=")) << "commands after a failure must not run";
}

TEST(HostRun, BreakpointHaltsRunAndIsReported) {
  const Result first = runFake({"regs"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(pcs(first.out).size(), 1u);
  // The start address is learned from a separate run; the addresses below hold only because each
  // new run starts the device at the same PC.
  const unsigned long pc = pcs(first.out)[0];
  char at[32], far[32], near[32];
  std::snprintf(at, sizeof at, "0x%lX", pc + 0x10);
  std::snprintf(far, sizeof far, "0x%lX", pc + 0x100);
  std::snprintf(near, sizeof near, "0x%lX", pc + 0x20);

  // The breakpoint at pc+0x10 lies before the first target pc+0x100, so that run stops early. With
  // it removed, the second run continues from pc+0x10 and reaches pc+0x20.
  const Result r = runFake({std::string("break ") + at, std::string("run ") + far, "unbreak 1",
                            std::string("run ") + near});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, std::string("break ") + at + ": id 1\n")) << r.out;
  EXPECT_TRUE(contains(r.out, std::string("run ") + far + ": PC=" + at + "\nhalt: id=1 type=0x1 address=" + at +
                                  " hitCount=1 hitPc=" + at + "\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "unbreak 1: 1 removed\n")) << r.out;
  EXPECT_TRUE(contains(r.out, std::string("run ") + near + ": PC=" + near + "\nhalt: none\n")) << r.out;
}

TEST(HostRun, RunGivesUpAtItsInstructionLimit) {
  // Instructions sit at even addresses: an odd target is never reached.
  const Result r = runFake({"run 0x1 50", "regs"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "0x1 not reached within 50 instructions")) << r.err;
  // The halt line is printed even though the run command fails.
  EXPECT_TRUE(contains(r.out, "halt: none")) << r.out;
}

TEST(HostRun, RefusedHexFileNamesTheLineAndFails) {
  TempDir dir;
  // The first case places a byte at 0x1000, one past the end of the 0x1000-byte flash; a one-byte
  // range prints the same address twice. The second spoils the checksum of its third record.
  struct Case {
    std::string text;
    std::string where;
  } cases[] = {
      {hexRecord(0, {1, 2}) + hexRecord(0x1000, {3}) + kEnd, ":2: data at 0x1000..0x1000 lies outside"},
      {hexRecord(0, {1, 2}) + hexRecord(2, {3}) + hexRecord(3, {4}, 1) + kEnd, ":3: bad checksum"},
  };
  for (const Case& c : cases) {
    // Subtracting the array start from the element's address gives the case index, so the loop
    // variable has to stay a reference.
    const std::string file = dir.write("app" + std::to_string(&c - cases) + ".hex", c.text);
    const Result r = runFake({"load " + file, "regs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, file + c.where)) << r.err;
    EXPECT_FALSE(contains(r.out, "PC=")) << r.out;
  }
}

TEST(HostRun, HexFileReachesTheFlash) {
  TempDir dir;
  const std::string file = dir.write("app.hex", hexRecord(0, {0x0C, 0x94}) + hexRecord(2, {0x34, 0x00}) + kEnd);
  // A separate run finds out whether the fake serves flash, which decides the outcome expected
  // below.
  const bool fakeHasFlash = contains(runFake({"dump 0 0 4"}).out, "4 of 4 bytes read");
  const Result r = runFake({"load " + file, "dump 0 0 4"});
  if (fakeHasFlash) {
    EXPECT_EQ(r.status, 0) << r.err;
    // The records at 0 and 2 hold two bytes each and touch, so they count as one run of 4 bytes.
    EXPECT_TRUE(contains(r.out, "load " + file + ": 4 bytes in 1 runs written to flash\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "dump 0 0x0: 4 of 4 bytes read\n00000000: 0c 94 34 00\n")) << r.out;
  } else {
    // The fake plug-in serves no flash unless its script gives it some: the writer must notice
    // that nothing was written and say where it stopped.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, file + ": flash write stopped at 0x0 (0 of 4 bytes")) << r.err;
  }
}

TEST(HostRun, ScriptLinesRunBeforeCommandArguments) {
  TempDir dir;
  // The comment, the blank line and the leading spaces check that the script reader skips or trims
  // them.
  const std::string script = dir.write("script", "# a comment\n\n  cprop 0x400\ntext 0\n");
  const Result r = runFake({"-s", script, "prop 5"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto core = r.out.find("cprop 0x400 = 0x4 (4)\n");
  const auto name = r.out.find("text 0x0 = \"Fake-01\"\n");
  const auto flash = r.out.find("prop 0x5 = 0x1000 (4096)\n");
  // The positions must be checked before they are compared: npos is the largest value, so a
  // missing last line would pass the order test.
  ASSERT_NE(core, std::string::npos) << r.out;
  ASSERT_NE(name, std::string::npos) << r.out;
  ASSERT_NE(flash, std::string::npos) << r.out;
  EXPECT_LT(core, name);
  EXPECT_LT(name, flash);
}

TEST(HostRun, FailuresEndWithNonZeroStatus) {
  // Status 2 belongs to a malformed command line, status 1 to failures in loading or in a command.
  // The numeric cases sit just past their limits, such as 0x100001 for a limit of 0x100000.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"-p", "/nonexistent/plugin.so"}, 1, "cannot load plug-in /nonexistent/plugin.so"},
      {{"-p", OLD_PLUGIN}, 1, "interface version 0x60000, this host needs 0x70000"},
      {{"-p", NO_DTOR_PLUGIN}, 1, "entry point model_dtor not found"},
      {{"-p", KELTO_FAKE_PLUGIN, "-d", "Nope-99"}, 1, "device Nope-99 not created: error -101 (Nope-99)"},
      {{"-p", KELTO_FAKE_PLUGIN, "frobnicate"}, 1, "unknown command 'frobnicate'"},
      {{"-p", KELTO_FAKE_PLUGIN, "cycle 12x"}, 1, "'12x' is not a number"},
      {{"-p", KELTO_FAKE_PLUGIN, "cycle 0x100000000"}, 1, "not a number up to 0xFFFFFFFF"},
      {{"-p", KELTO_FAKE_PLUGIN, "dump 7 0 4"}, 1, "not a number up to 0x6"},
      {{"-p", KELTO_FAKE_PLUGIN, "dump 0 0 0x100001"}, 1, "not a number up to 0x100000"},
      {{"-p", KELTO_FAKE_PLUGIN, "step"}, 1, "usage: step N"},
      {{"-p", KELTO_FAKE_PLUGIN, "load /nonexistent/app.hex"}, 1, "/nonexistent/app.hex:0: cannot open"},
      {{"-p", KELTO_FAKE_PLUGIN, "-s", "/nonexistent/script"}, 1, "cannot read script"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{"-p"}, 2, "option -p needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = runHost(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
}

}  // namespace
