// The test host's command interpreter: one command line at a time against one device and its
// first core. Results go to `out`, failures to `err`.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frame/host_abi.h"

class Session {
 public:
  Session(Model& device, std::ostream& out, std::ostream& err);

  // Runs one command line (blank lines and lines starting with '#' do nothing). Answers false
  // when the command failed; the reason has then been written to `err`.
  bool execute(const std::string& line);

  // The command list for the usage text.
  static const char* commandHelp();

  // Instructions `run` executes at most when no limit is given.
  static constexpr uint64_t kDefaultRunLimit = 10000000;
  // Main-clock cycles `go` and `exec` run at most when no limit is given.
  static constexpr uint64_t kDefaultCycleLimit = 100000000;
  // Largest byte count one `dump` reads.
  static constexpr uint64_t kMaxDump = 1u << 20;

 private:
  using Args = std::vector<std::string>;
  bool info(const Args& a);
  bool props(const Args& a);
  bool deviceInt(const Args& a);
  bool deviceText(const Args& a);
  bool coreInt(const Args& a);
  bool reset(const Args& a);
  bool cycle(const Args& a);
  bool step(const Args& a);
  bool run(const Args& a);
  bool go(const Args& a);
  bool exec(const Args& a);
  // Runs until the break instruction halts the core, a breakpoint halts it, or `limit` cycles pass;
  // reports the end and the speed. Answers false when the limit ended the run.
  bool runToBreak(uint64_t limit);
  bool addBreak(const Args& a);
  bool removeBreak(const Args& a);
  bool regs(const Args& a);
  bool dump(const Args& a);
  bool load(const Args& a);
  bool loadImage(const std::string& path);
  bool poke(const Args& a);

  // Output helpers: print a device or core property line; answer whether the key was answered.
  bool printDeviceInt(int key);
  bool printDeviceText(int key);
  bool printCoreInt(int key);
  void printHalt(const Breakpoint* halt);
  bool fail(const std::string& message);
  // Parses argument `index` as a number no larger than `max` (decimal, or hex with 0x).
  bool number(const Args& a, std::size_t index, uint64_t max, uint64_t& value);
  bool needCore();
  bool needArgs(const Args& a, std::size_t least, std::size_t most, const char* usage);

  Model& m_device;
  Core* m_core;
  std::ostream& m_out;
  std::ostream& m_err;
};

// Parses a decimal number or a hex number with a 0x prefix; answers false on anything else,
// including values above `max`.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& value);
