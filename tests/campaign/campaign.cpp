// Seeded campaigns against built plug-ins, as a host that calls the entry points in any order:
//
//   kelto_campaign host     random sequences over every device and core entry point
//   kelto_campaign programs flash filled with random words, reset, bounded runs with host writes
//
// Every seed runs in a process of its own under a wall limit. A seed that crashes, hangs, trips a
// sanitizer or gets a wrong answer is reported with its seed, the command that replays it and the
// log of every call it made; the run then fails. At the end the campaign prints the seeds, calls
// and cycles it ran and the longest single call it saw per entry point.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/dbg_vars.h"
#include "frame/host_abi.h"

namespace {

// ---- command line ----------------------------------------------------------------------------

struct Target {
  std::string plugin;
  std::vector<std::string> devices;
};

struct Options {
  std::string mode;
  Target main;
  Target other;                // a second plug-in whose device lives beside the first (host mode)
  uint64_t firstSeed = 1, lastSeed = 1;
  unsigned calls = 200;        // host calls per seed
  unsigned programs = 2;       // random programs per seed
  unsigned cycles = 3000;      // cycles per random program
  double wall = 120;           // seconds a seed may take
  unsigned jobs = 1;
  bool verbose = false;
  std::string argv0;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "%s\nusage: kelto_campaign host|programs --plugin PATH --device NAME [--device NAME...]\n"
               "         [--other PATH --other-device NAME...] --seeds FIRST[-LAST] [--calls N]\n"
               "         [--programs N] [--cycles N] [--wall SECONDS] [--jobs N] [--verbose]\n",
               why);
  std::exit(2);
}

uint64_t number(const char* text) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 0);
  if (!end || *end) usage("not a number");
  return v;
}

Options parse(int argc, char** argv) {
  Options o;
  o.argv0 = argv[0];
  if (argc < 2) usage("no mode");
  o.mode = argv[1];
  if (o.mode != "host" && o.mode != "programs") usage("mode is host or programs");
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage("option without value");
      return argv[++i];
    };
    if (a == "--plugin") o.main.plugin = value();
    else if (a == "--device") o.main.devices.push_back(value());
    else if (a == "--other") o.other.plugin = value();
    else if (a == "--other-device") o.other.devices.push_back(value());
    else if (a == "--calls") o.calls = static_cast<unsigned>(number(value()));
    else if (a == "--programs") o.programs = static_cast<unsigned>(number(value()));
    else if (a == "--cycles") o.cycles = static_cast<unsigned>(number(value()));
    else if (a == "--wall") o.wall = static_cast<double>(number(value()));
    else if (a == "--jobs") o.jobs = std::max<unsigned>(1, static_cast<unsigned>(number(value())));
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--seeds") {
      const std::string s = value();
      const auto dash = s.find('-');
      o.firstSeed = number(s.substr(0, dash).c_str());
      o.lastSeed = dash == std::string::npos ? o.firstSeed : number(s.substr(dash + 1).c_str());
      if (o.lastSeed < o.firstSeed) usage("empty seed range");
    } else usage(("unknown option " + a).c_str());
  }
  if (o.main.plugin.empty() || o.main.devices.empty()) usage("--plugin and --device are needed");
  if (!o.other.plugin.empty() && o.other.devices.empty()) usage("--other needs --other-device");
  return o;
}

// ---- one seed: the call log and the timings ----------------------------------------------------

// Every call is written to the log before it is made (so a crash leaves the call that crashed as
// the last line) and its answer after it returns.
int g_logFd = -1;
int g_depth = 0;  // callbacks nest their calls under the call that ran them
unsigned long g_calls = 0;
uint64_t g_cycles = 0;
std::map<std::string, double> g_longest;  // entry point -> longest call, seconds

void logText(const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(g_logFd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

[[noreturn]] void fail(const std::string& what) {
  logText("\nCHECK FAILED: " + what + "\n");
  std::fprintf(stderr, "CHECK FAILED: %s\n", what.c_str());
  std::_Exit(3);
}

// Times one call of an entry point and logs it: `entry` names the entry point, `args` the
// arguments; the call's answer is formatted by `show`.
template <class F, class Show>
auto timed(const char* entry, const std::string& args, F&& call, Show&& show) {
  logText(std::string(2 * g_depth, ' ') + "#" + std::to_string(++g_calls) + " " + entry + "(" + args + ")");
  ++g_depth;
  const auto start = std::chrono::steady_clock::now();
  auto result = call();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  --g_depth;
  double& longest = g_longest[entry];
  longest = std::max(longest, took);
  logText(" -> " + show(result) + "\n");
  return result;
}
std::string showInt(int v) { return std::to_string(v); }
std::string showPtr(const void* p) { return p ? "record" : "null"; }

void timedVoid(const char* entry, const std::string& args, const std::function<void()>& call);

// ---- plug-ins ----------------------------------------------------------------------------------

struct Plugin {
  uint32_t (*version)() = nullptr;
  Model* (*ctor)(const char*, ModelError*) = nullptr;
  void (*dtor)(Model*) = nullptr;

  explicit Plugin(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) fail(std::string("cannot load ") + path + ": " + dlerror());
    version = reinterpret_cast<uint32_t (*)()>(dlsym(h, "model_api_ver"));
    ctor = reinterpret_cast<Model* (*)(const char*, ModelError*)>(dlsym(h, "model_ctor"));
    dtor = reinterpret_cast<void (*)(Model*)>(dlsym(h, "model_dtor"));
    if (!version || !ctor || !dtor) fail(path + ": entry points missing");
  }
};

using Rng = std::mt19937_64;

uint64_t pick(Rng& rng, uint64_t n) { return n ? rng() % n : 0; }
bool chance(Rng& rng, unsigned percent) { return pick(rng, 100) < percent; }

// A word from a table of interesting values or a random one.
uint64_t wild(Rng& rng) {
  static const uint64_t values[] = {0, 1, 2, 0x1F, 0x20, 0xFF, 0x100, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                    0x80000000, 0xFFFFFFFF, 0x100000000ull, ~0ull, ~0ull >> 1};
  if (chance(rng, 60)) return values[pick(rng, sizeof values / sizeof values[0])];
  return chance(rng, 50) ? pick(rng, 0x10000) : rng();
}

// ---- one device under test ---------------------------------------------------------------------

struct Campaign;

// What the host keeps about a device: its core, the ids it filed, and the limiter that bounds
// calls whose count does not (a run, or a cycle or step of a very large count).
struct Device {
  Plugin* plugin = nullptr;
  Model* model = nullptr;
  Core* core = nullptr;
  std::string name;
  uint64_t flashBytes = 0;
  uint32_t scratch = 0;  // a data-space byte the host may write (the limiter's tracepoint)
  bool haveScratch = false;
  std::vector<int> breakIds, stepIds, cycleIds;
  // Limiter: after `limitAfter` cycles the cycle callback flips the scratch byte (the tracepoint
  // on it halts cycle and step) and stops the core (which ends a run).
  int limiterCycleId = 0, limiterTraceId = 0;
  uint64_t limitAfter = 0, limitSeen = 0;
  std::chrono::steady_clock::time_point limitStart;
  Campaign* campaign = nullptr;
};

struct Campaign {
  Rng rng;
  const Options& opt;
  Device* current = nullptr;  // the device the callbacks act on
  bool inCallback = false;
  Campaign(uint64_t seed, const Options& o) : rng(seed), opt(o) {}
};

Campaign* g_campaign = nullptr;

// Finds the flash size (bytes the program segment takes from address 0) and a writable data byte.
void survey(Device& d) {
  std::vector<uint8_t> buf(1u << 20);
  const int n = d.core->readMemory(0, buf.size(), buf.data(), SEG_PROGRAM);
  d.flashBytes = n > 0 ? static_cast<uint64_t>(n) : 0;
  for (uint32_t a : {0x3F00u, 0x3E00u, 0x2800u, 0x2000u, 0x1000u, 0x200u, 0x100u, 0x60u}) {
    uint8_t old = 0, probe = 0, back = 0;
    if (d.core->readMemory(a, 1, &old, SEG_DATA) != 1) continue;
    probe = static_cast<uint8_t>(old ^ 0x5A);
    if (d.core->writeMemory(a, 1, &probe, SEG_DATA) != 1) continue;
    const bool ok = d.core->readMemory(a, 1, &back, SEG_DATA) == 1 && back == probe;
    d.core->writeMemory(a, 1, &old, SEG_DATA);
    if (ok) {
      d.scratch = a;
      d.haveScratch = true;
      return;
    }
  }
}

void readHalt(const Breakpoint* b) {
  if (!b) return;
  // Touch every field: a record that is no longer valid shows up under the sanitizers.
  volatile uint64_t sink = static_cast<uint64_t>(b->id) + b->address + b->hitPc + b->type + b->hitCount +
                           static_cast<unsigned char>(b->text[0]) + b->segment;
  (void)sink;
}

// Seconds of a bounded run after which the limiter ends it, and of a random program.
constexpr double kLimitSeconds = 2.0;
constexpr double kProgramSeconds = 30.0;

void limiterCallback(Model*, void* user) {
  Device& d = *static_cast<Device*>(user);
  // A slow chip (or one whose main clock has just stopped: the first stopped half period takes the
  // frame's whole tick guard) ends on time too, as a user at a debugger would stop it.
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - d.limitStart).count();
  if (++d.limitSeen < d.limitAfter && elapsed < kLimitSeconds) return;
  uint8_t v = 0;
  if (d.haveScratch && d.core->readMemory(d.scratch, 1, &v, SEG_DATA) == 1) {
    v = static_cast<uint8_t>(v ^ 0xFF);
    d.core->writeMemory(d.scratch, 1, &v, SEG_DATA);
  }
  d.core->stop();
}

void armLimiter(Device& d, uint64_t after) {
  d.limitAfter = after;
  d.limitSeen = 0;
  d.limitStart = std::chrono::steady_clock::now();
  d.limiterCycleId = d.model->addCycleCallback(&limiterCallback, &d);
  if (d.haveScratch) {
    Breakpoint b{};
    b.type = BP_TRACE;
    b.segment = SEG_DATA;
    b.address = d.scratch;
    b.size = 1;
    d.limiterTraceId = d.core->addBreakpoint(&b);
  }
}

void disarmLimiter(Device& d) {
  if (d.limiterCycleId > 0) d.model->removeCycleCallback(d.limiterCycleId);
  if (d.limiterTraceId > 0) d.core->removeBreakpoint(d.limiterTraceId);
  d.limiterCycleId = d.limiterTraceId = 0;
}

bool limiterId(const Device& d, int id) { return id == d.limiterTraceId || id == d.limiterCycleId; }

// ---- the host calls ------------------------------------------------------------------------------

const char* segName(uint32_t s) {
  static const char* names[] = {"program", "data", "eeprom", "regfile", "io", "fuses", "lockbits"};
  return s < kSegmentCount ? names[s] : "wild";
}

uint64_t wildAddress(Rng& rng, const Device& d) {
  switch (pick(rng, 6)) {
    case 0: return 0;
    case 1: return d.flashBytes ? d.flashBytes - 1 - pick(rng, 4) : 0;
    case 2: return d.flashBytes + pick(rng, 4);
    case 3: return pick(rng, 0x10000);
    case 4: return pick(rng, 0x100);
    default: return wild(rng);
  }
}

uint32_t wildSegment(Rng& rng) {
  if (chance(rng, 90)) return static_cast<uint32_t>(pick(rng, kSegmentCount));
  return chance(rng, 50) ? kSegmentCount + static_cast<uint32_t>(pick(rng, 4)) : static_cast<uint32_t>(rng());
}

void memoryCall(Rng& rng, Device& d, bool write) {
  const uint64_t address = wildAddress(rng, d);
  const uint32_t seg = wildSegment(rng);
  // A count the buffer holds, or one above 32 bits (which the core refuses without touching it).
  uint64_t count;
  switch (pick(rng, 5)) {
    case 0: count = 0; break;
    case 1: count = 1; break;
    case 2: count = 1 + pick(rng, 64); break;
    case 3: count = 1 + pick(rng, 0x11000); break;
    default: count = chance(rng, 50) ? 0x100000000ull + pick(rng, 16) : 2 + pick(rng, 8); break;
  }
  const bool huge = count > 0xFFFFFFFFull;
  // The fuse and lock segments move what lies in their small window whatever the count; the
  // buffer of a huge count covers any such window.
  std::vector<uint8_t> buf(huge ? 4096 : count + 1);
  for (auto& b : buf) b = static_cast<uint8_t>(rng());
  // The I/O and fuse segments may hold registers a write changes the device with; writes to
  // flash and data are what programs see. All are allowed: a host may write anything.
  const bool nullBuffer = chance(rng, 3);
  const std::string args = format("addr=0x%llx, count=0x%llx, seg=%s(%u)%s", (unsigned long long)address,
                                  (unsigned long long)count, segName(seg), seg, nullBuffer ? ", null" : "");
  int r;
  if (write)
    r = timed("Core::writeMemory", args,
              [&] { return d.core->writeMemory(address, count, nullBuffer ? nullptr : buf.data(), static_cast<Segment>(seg)); },
              showInt);
  else
    r = timed("Core::readMemory", args,
              [&] { return d.core->readMemory(address, count, nullBuffer ? nullptr : buf.data(), static_cast<Segment>(seg)); },
              showInt);
  if (r > 0 && static_cast<uint64_t>(r) > count) fail("memory transfer answered more bytes than asked");
  const bool fuseWindow = seg == SEG_FUSES || seg == SEG_LOCKBITS;
  if (((huge && !fuseWindow) || nullBuffer) && r > 0) fail("memory transfer moved bytes for a refused request");
  if (huge && r > 4096) fail("a fuse-window transfer moved more bytes than its window");
}

int breakCallback(Core* core, Breakpoint* record);

void addBreak(Rng& rng, Device& d) {
  Breakpoint b{};
  const uint32_t kinds[] = {BP_BREAK, BP_WATCH_WRITE, BP_WATCH_READ, BP_WATCH_READ | BP_WATCH_WRITE, BP_TRACE,
                            BP_BREAK_INSTR, 0, static_cast<uint32_t>(rng())};
  b.type = kinds[pick(rng, 8)];
  b.segment = wildSegment(rng);
  b.address = chance(rng, 70) ? pick(rng, d.flashBytes ? d.flashBytes : 0x100) : wildAddress(rng, d);
  b.address2 = b.address;
  b.size = chance(rng, 80) ? 1 + pick(rng, 8) : wild(rng);
  if (chance(rng, 10)) std::snprintf(b.text, sizeof b.text, "cond %llu", (unsigned long long)rng());
  if (chance(rng, 40)) b.breakCallback = &breakCallback;
  const std::string args = format("type=0x%x, seg=%u, addr=0x%llx, size=0x%llx%s%s", b.type, b.segment,
                                  (unsigned long long)b.address, (unsigned long long)b.size,
                                  b.text[0] ? ", text" : "", b.breakCallback ? ", callback" : "");
  const int id = timed("Core::addBreakpoint", args, [&] { return d.core->addBreakpoint(&b); }, showInt);
  if (id > 0) {
    d.breakIds.push_back(id);
    // Filing the same record again is refused.
    if (b.type & (BP_BREAK | BP_WATCH_READ | BP_WATCH_WRITE) && chance(rng, 20)) {
      Breakpoint again = b;
      const int twice = timed("Core::addBreakpoint", args + ", again", [&] { return d.core->addBreakpoint(&again); }, showInt);
      if (twice != -1) fail("the same breakpoint was filed twice");
    }
  }
}

void removeBreak(Rng& rng, Device& d, bool all) {
  int id;
  if (all) id = 0;
  else if (!d.breakIds.empty() && chance(rng, 70)) id = d.breakIds[pick(rng, d.breakIds.size())];
  else id = static_cast<int>(wild(rng));
  if (limiterId(d, id) || (id == 0 && d.limiterTraceId)) return;
  const bool known = std::find(d.breakIds.begin(), d.breakIds.end(), id) != d.breakIds.end();
  const int r = timed("Core::removeBreakpoint", format("%d", id), [&] { return d.core->removeBreakpoint(id); }, showInt);
  if (id == 0) {
    d.breakIds.clear();
  } else if (known) {
    if (r != 1) fail("removing a filed breakpoint did not answer 1");
    d.breakIds.erase(std::find(d.breakIds.begin(), d.breakIds.end(), id));
  } else if (id > 0 && r != -1) {
    fail("removing an unknown breakpoint id did not answer -1");
  }
}

void listBreaks(Rng& rng, Device& d) {
  const uint32_t mask = chance(rng, 70) ? static_cast<uint32_t>(pick(rng, 16)) : static_cast<uint32_t>(rng());
  Breakpoint** list = timed("Core::getBreakpoints", format("0x%x", mask),
                            [&] { return d.core->getBreakpoints(static_cast<BPtype>(mask)); }, showPtr);
  if (!list) fail("getBreakpoints answered null");
  size_t n = 0;
  for (; list[n]; ++n) readHalt(list[n]);
  const size_t filed = d.breakIds.size() + (d.limiterTraceId > 0);
  if ((mask & (BP_BREAK | BP_WATCH_READ | BP_WATCH_WRITE | BP_TRACE)) == (BP_BREAK | BP_WATCH_READ | BP_WATCH_WRITE | BP_TRACE) &&
      n != filed)
    fail(format("getBreakpoints listed %zu records, %zu are filed", n, filed));
}

void stepCallback(Core*, void* user);
void cycleCallback(Model*, void* user);

// One random call on the device; callbacks use the same table with fewer choices.
void randomCall(Rng& rng, Device& d, bool fromCallback);

// A bounded run: cycle, step or run, with a count of 0, 1, a few or a very large one. A very large
// count, and every run, goes with the limiter.
void runCall(Rng& rng, Device& d) {
  const unsigned kind = static_cast<unsigned>(pick(rng, 3));
  uint64_t count;
  switch (pick(rng, 4)) {
    case 0: count = 0; break;
    case 1: count = 1; break;
    case 2: count = 2 + pick(rng, 40); break;
    default: count = chance(rng, 50) ? UINT_MAX : ~0ul; break;
  }
  // Every run call goes with the limiter: a run and a very large count end after at most 200
  // cycles, any call after kLimitSeconds.
  armLimiter(d, kind == 2 || count > 1000 ? 1 + pick(rng, 200) : ~0ull);
  const Breakpoint* halt = nullptr;
  if (kind == 0) {
    const unsigned n = static_cast<unsigned>(std::min<uint64_t>(count, UINT_MAX));
    halt = timed("Model::cycle", format("%u", n), [&] { return d.model->cycle(n); }, showPtr);
  } else if (kind == 1) {
    halt = timed("Core::step", format("%llu", (unsigned long long)count),
                 [&] { return d.core->step(static_cast<unsigned long>(count)); }, showPtr);
  } else {
    const uint64_t address = chance(rng, 50) ? 2 * pick(rng, d.flashBytes / 2 + 1) : wild(rng);
    halt = timed("Core::run", format("0x%llx", (unsigned long long)address),
                 [&] { return d.core->run(static_cast<unsigned long>(address)); }, showPtr);
  }
  readHalt(halt);
  disarmLimiter(d);
}

void randomCall(Rng& rng, Device& d, bool fromCallback) {
  const unsigned choice = static_cast<unsigned>(pick(rng, fromCallback ? 9 : 24));
  switch (choice) {
    case 0: addBreak(rng, d); break;
    case 1: removeBreak(rng, d, !fromCallback && chance(rng, 5)); break;
    case 2: memoryCall(rng, d, false); break;
    case 3: memoryCall(rng, d, true); break;
    case 4: {
      const bool device = chance(rng, 50);
      if (device) timedVoid("Model::stop", "", [&] { d.model->stop(); });
      else timedVoid("Core::stop", "", [&] { d.core->stop(); });
      break;
    }
    case 5: {
      const int reg = chance(rng, 70) ? static_cast<int>(chance(rng, 50) ? pick(rng, 32) : 0x100 + pick(rng, 7))
                                      : static_cast<int>(wild(rng));
      unsigned long v = 0;
      const bool nullValue = chance(rng, 5);
      const int r = timed("Core::peekReg", format("%d%s", reg, nullValue ? ", null" : ""),
                          [&] { return d.core->peekReg(reg, nullValue ? nullptr : &v); }, showInt);
      if (nullValue && r != -1) fail("peekReg into null did not answer -1");
      break;
    }
    case 6: {
      // Registers 0-31, the status register and the cycle counter: a wild program counter or
      // stack pointer is for the host's own runs below.
      const int regs[] = {0, 5, 16, 31, 0x103, 0x104, 0x100, 0x102, -1, 0x101, 0x7FFFFFFF};
      const int reg = regs[pick(rng, sizeof regs / sizeof regs[0])];
      const unsigned long v = static_cast<unsigned long>(wild(rng));
      timed("Core::pokeReg", format("%d, 0x%lx", reg, v), [&] { return d.core->pokeReg(reg, v); }, showInt);
      break;
    }
    case 7: listBreaks(rng, d); break;
    case 8: {
      if (!d.stepIds.empty() && chance(rng, 50)) {
        const size_t i = pick(rng, d.stepIds.size());
        const int id = d.stepIds[i];
        const int r = timed("Core::removeStepCallback", format("%d", id), [&] { return d.core->removeStepCallback(id); }, showInt);
        if (r != 1) fail("removing a step callback did not answer 1");
        d.stepIds.erase(d.stepIds.begin() + static_cast<long>(i));
      } else if (!d.cycleIds.empty() && chance(rng, 50)) {
        const size_t i = pick(rng, d.cycleIds.size());
        const int id = d.cycleIds[i];
        const int r = timed("Model::removeCycleCallback", format("%d", id), [&] { return d.model->removeCycleCallback(id); }, showInt);
        if (r != 1) fail("removing a cycle callback did not answer 1");
        d.cycleIds.erase(d.cycleIds.begin() + static_cast<long>(i));
      } else if (chance(rng, 50)) {
        d.stepIds.push_back(timed("Core::addStepCallback", "", [&] { return d.core->addStepCallback(&stepCallback, &d); }, showInt));
      } else {
        d.cycleIds.push_back(timed("Model::addCycleCallback", "", [&] { return d.model->addCycleCallback(&cycleCallback, &d); }, showInt));
      }
      break;
    }
    case 9: case 10: case 11: runCall(rng, d); break;
    case 12: {
      const int kinds[] = {0, 1, 2, 3, -1, INT_MAX, INT_MIN};
      const int kind = kinds[pick(rng, 7)];
      const int r = timed("Model::reset", format("%d", kind), [&] { return d.model->reset(static_cast<ResetType>(kind)); }, showInt);
      if (r != 0) fail("reset did not answer 0");
      break;
    }
    case 13: {
      const int kind = static_cast<int>(pick(rng, 4));
      timed("Core::reset", format("%d", kind), [&] { return d.core->reset(static_cast<ResetType>(kind)); }, showInt);
      break;
    }
    case 14: {
      const int keys[] = {0, 1, 2, 3, 4, 12, 17, 19, 0x400, 0x401, 0x402, 0x403, 0x404, 0x405, 0x406, 0x40E, -1};
      const int key = chance(rng, 70) ? keys[pick(rng, sizeof keys / sizeof keys[0])] : static_cast<int>(rng());
      unsigned long v = 0;
      const bool nullValue = chance(rng, 10);
      const char* wildName = chance(rng, 50) ? nullptr : "x";
      if (chance(rng, 50))
        timed("Model::getIntProperty", format("%d", key), [&] { return d.model->getIntProperty(key, nullValue ? nullptr : &v, wildName); }, showInt);
      else
        timed("Core::getIntProperty", format("%d", key), [&] { return d.core->getIntProperty(key, nullValue ? nullptr : &v, wildName); }, showInt);
      break;
    }
    case 15: {
      // Keys 0x0A00 to 0x0A5F are the analog inputs a model may take (voltages in microvolts): a
      // write there may be taken; every other write is refused.
      const int key = static_cast<int>(chance(rng, 50) ? pick(rng, 0x410) : rng());
      const unsigned long v = static_cast<unsigned long>(wild(rng));
      const int a = timed("Model::setIntProperty", format("%d", key), [&] { return d.model->setIntProperty(key, v, nullptr); }, showInt);
      const int b = timed("Core::setIntProperty", format("%d", key), [&] { return d.core->setIntProperty(key, v, "n"); }, showInt);
      const bool analogKey = key >= 0x0A00 && key < 0x0A60;
      if (!analogKey && (a != -1 || b != -1)) fail("a property write was not refused");
      if (analogKey && (a != -1 && a != 4)) fail("an analog input write answered neither 4 nor -1");
      break;
    }
    case 16: {
      const int key = chance(rng, 50) ? static_cast<int>(pick(rng, 4)) : static_cast<int>(rng());
      const unsigned long length = chance(rng, 30) ? 0 : 1 + pick(rng, 300);
      std::vector<char> buf(length + 1, '\x7f');
      const bool nullBuffer = chance(rng, 10);
      const unsigned long index = pick(rng, 4);
      if (chance(rng, 50))
        timed("Model::getStringProperty", format("%d, %lu", key, length),
              [&] { return d.model->getStringProperty(key, length, nullBuffer ? nullptr : buf.data(), &index); }, showInt);
      else
        timed("Core::getStringProperty", format("%d, %lu", key, length),
              [&] { return d.core->getStringProperty(key, length, nullBuffer ? nullptr : buf.data(), nullptr); }, showInt);
      if (buf[length] != '\x7f') fail("getStringProperty wrote past the length it was given");
      char text[] = "wild text";
      const int a = timed("Model::setStringProperty", format("%d", key), [&] { return d.model->setStringProperty(key, text, nullptr); }, showInt);
      const int b = timed("Core::setStringProperty", format("%d", key), [&] { return d.core->setStringProperty(key, text, &index); }, showInt);
      if (a != -1 || b != -1) fail("a string property write was not refused");
      break;
    }
    case 17: {
      const unsigned index = static_cast<unsigned>(chance(rng, 50) ? pick(rng, 3) : rng());
      Core* c = timed("Model::getCore", format("%u", index), [&] { return d.model->getCore(index); }, showPtr);
      if (index == 0 && c != d.core) fail("getCore(0) changed");
      if (index > 0 && c) fail("a single-core device answered a second core");
      Model* m = timed("Core::getModel", "", [&] { return d.core->getModel(); }, showPtr);
      if (m != d.model) fail("getModel does not answer the device");
      timed("Core::getMemoryMap", "", [&] { return d.core->getMemoryMap(); }, showPtr);
      break;
    }
    case 18: {
      const int a = timed("Model::saveSim", "null", [&] { return d.model->saveSim(nullptr); }, showInt);
      const int b = timed("Model::loadSim", "null", [&] { return d.model->loadSim(nullptr); }, showInt);
      const int c = timed("Model::test", "", [&] { return d.model->test(static_cast<int>(rng()), nullptr, nullptr); }, showInt);
      const int e = timed("Core::test", "", [&] { return d.core->test(static_cast<int>(rng()), nullptr, nullptr); }, showInt);
      if (a != -1 || b != -1 || c != -1 || e != -1) fail("an unsupported operation did not answer -1");
      break;
    }
    case 19: {
      static const char* commands[] = {"", "help", "print .*", "set x 1", "\xff\xfe", "%s%s%n"};
      const char* cmd = chance(rng, 20) ? nullptr : commands[pick(rng, 6)];
      timed("Model::debug", cmd ? cmd : "null", [&] { return d.model->debug(cmd, chance(rng, 50) ? nullptr : &std::printf); }, showInt);
      break;
    }
    case 20: {
      // A removal that nothing filed, and an id well out of range.
      const int id = static_cast<int>(wild(rng));
      if (id == 0 || limiterId(d, id)) break;
      if (std::find(d.stepIds.begin(), d.stepIds.end(), id) == d.stepIds.end() && id > 0) {
        const int r = timed("Core::removeStepCallback", format("%d", id), [&] { return d.core->removeStepCallback(id); }, showInt);
        if (r != -1) fail("removing an unknown step callback did not answer -1");
      }
      if (std::find(d.cycleIds.begin(), d.cycleIds.end(), id) == d.cycleIds.end() && id > 0) {
        const int r = timed("Model::removeCycleCallback", format("%d", id), [&] { return d.model->removeCycleCallback(id); }, showInt);
        if (r != -1) fail("removing an unknown cycle callback did not answer -1");
      }
      break;
    }
    case 21: {
      // The cycle counter stands still across cycle(0).
      unsigned long before = 0, after = 0;
      d.core->peekReg(0x104, &before);
      readHalt(timed("Model::cycle", "0", [&] { return d.model->cycle(0); }, showPtr));
      d.core->peekReg(0x104, &after);
      if (before != after) fail("cycle(0) advanced the cycle counter");
      break;
    }
    default: addBreak(rng, d); break;
  }
}

int breakCallback(Core*, Breakpoint* record) {
  Campaign& c = *g_campaign;
  readHalt(record);
  if (c.current && chance(c.rng, 10)) randomCall(c.rng, *c.current, true);
  return static_cast<int>(pick(c.rng, 4));  // 3: an answer the core does not know
}

void stepCallback(Core*, void*) {
  Campaign& c = *g_campaign;
  if (c.current && chance(c.rng, 3)) randomCall(c.rng, *c.current, true);
}

void cycleCallback(Model*, void*) {
  Campaign& c = *g_campaign;
  if (c.current && chance(c.rng, 1)) randomCall(c.rng, *c.current, true);
}

void timedVoid(const char* entry, const std::string& args, const std::function<void()>& call) {
  timed(entry, args, [&] { call(); return 0; }, [](int) { return std::string(); });
}

// ---- creating and destroying devices ---------------------------------------------------------------

// Creates a device; answers false (and destroys what was made) when the plug-in does not know the
// name, which it answers with a device without a core.
bool create(Plugin& p, const std::string& name, Device& d) {
  ModelError error{};
  d.plugin = &p;
  d.name = name;
  d.model = timed("model_ctor", name, [&] { return p.ctor(name.c_str(), &error); }, showPtr);
  if (!d.model) return false;
  d.core = d.model->getCore(0);
  if (!d.core) {
    timedVoid("model_dtor", name, [&] { p.dtor(d.model); });
    d.model = nullptr;
    return false;
  }
  survey(d);
  return true;
}

void destroy(Device& d) {
  if (!d.model) return;
  timedVoid("model_dtor", d.name, [&] { d.plugin->dtor(d.model); });
  Campaign* campaign = d.campaign;
  d = Device{};  // a device created in its place starts with nothing filed
  d.campaign = campaign;
}

// Names a host may hand in by mistake: each must give no device or a device without a core.
void wildNames(Rng& rng, Plugin& p, const std::vector<std::string>& known) {
  std::string garbage;
  for (unsigned i = 0, n = static_cast<unsigned>(pick(rng, 40)); i < n; ++i)
    garbage += static_cast<char>(1 + pick(rng, 255));
  std::string longName(2000 + pick(rng, 3000), 'K');
  std::string near = known.empty() ? "KeltoA-00" : known[pick(rng, known.size())] + "x";
  const char* names[] = {nullptr, "", garbage.c_str(), longName.c_str(), near.c_str(), "keltoa-01 "};
  const unsigned which = static_cast<unsigned>(pick(rng, 6));
  const char* name = names[which];
  ModelError error{};
  const bool nullRecord = chance(rng, 30);
  std::string shown = name ? (std::strlen(name) > 60 ? "<long name>" : name) : "null";
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E) ch = '?';
  Model* m = timed("model_ctor", "\"" + shown + "\"",
                   [&] { return p.ctor(name, nullRecord ? nullptr : &error); }, showPtr);
  if (m) {
    // No name at all stands for the deliverable's default device; any other name the table does
    // not hold gives no device, or one without a core.
    if (m->getCore(0) && name && *name) fail("a wild device name gave a device with a core");
    unsigned long v = 0;
    char buf[16];
    m->getStringProperty(0, sizeof buf, buf, nullptr);
    m->getIntProperty(static_cast<int>(pick(rng, 20)), &v, nullptr);
    readHalt(m->cycle(static_cast<unsigned>(pick(rng, 3))));
    m->stop();
    timedVoid("model_dtor", "wild", [&] { p.dtor(m); });
  }
  timedVoid("model_dtor", "null", [&] { p.dtor(nullptr); });
}

// The debug-variable registry's text commands, on a registry of a few variables.
void dbgVarCommands(Rng& rng) {
  static uint8_t narrow = 1;
  static uint16_t twelve = 0xABC;
  static uint64_t word = 0x0123456789ABCDEFull;
  static uint8_t wide[13] = {};
  static uint8_t big[25] = {};
  ScopeDbgVars vars;
  vars.dbgVarInsert("flag", &narrow, 1, "", 0, 0);
  vars.dbgVarInsert("cpu", &twelve, 12, "", 0, 0);
  vars.dbgVarInsert("word", &word, 64, "", 0, 0);
  vars.dbgVarInsert("wide", wide, 100, "", 0, 1, 99, 0);
  vars.dbgVarInsert("big", big, 200, "", 0, 2, 199, 0, 3, 0);
  static const char* pieces[] = {"flag", "cpu", "word", "wide", "big", ".*", "^c", "[", "(", "*", "0", "1", "-1",
                                 "0x1F", "'h3", "12'habc", "99999999999999999999", "", "x", "3", "[2]", "\\"};
  for (int round = 0; round < 4; ++round) {
    std::vector<std::string> words;
    for (unsigned i = 0, n = static_cast<unsigned>(pick(rng, 5)); i < n; ++i) {
      std::string w = pieces[pick(rng, sizeof pieces / sizeof pieces[0])];
      if (chance(rng, 10)) w += static_cast<char>(1 + pick(rng, 255));
      words.push_back(w);
    }
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    std::string shown;
    for (const std::string& w : words) shown += "'" + w + "' ";
    const bool set = chance(rng, 50);
    timed(set ? "ScopeDbgVars::setDbgVar" : "ScopeDbgVars::printDbgVar", shown, [&] {
      return static_cast<int>(set ? vars.setDbgVar(static_cast<int>(argv.size()), argv.data())
                                  : vars.printDbgVar(static_cast<int>(argv.size()), argv.data()));
    }, showInt);
  }
}

// ---- the two campaigns -----------------------------------------------------------------------------

void hostSeed(Campaign& c) {
  Rng& rng = c.rng;
  Plugin main(c.opt.main.plugin);
  const uint32_t version = timed("model_api_ver", "", [&] { return main.version(); }, [](uint32_t v) { return format("0x%x", v); });
  if (version != kModelApiVersion) fail("interface version");
  wildNames(rng, main, c.opt.main.devices);

  Device d;
  const std::string name = c.opt.main.devices[pick(rng, c.opt.main.devices.size())];
  if (!create(main, name, d)) {
    logText("device " + name + " unknown to the plug-in: wild names only\n");
    for (int i = 0; i < 2; ++i) wildNames(rng, main, c.opt.main.devices);
    return;
  }
  c.current = &d;

  std::unique_ptr<Plugin> other;
  Device second;
  for (unsigned i = 0; i < c.opt.calls; ++i) {
    if (!c.opt.other.plugin.empty() && chance(rng, 3)) {
      // A device of the other plug-in comes and goes; either may go first.
      if (!other) other = std::make_unique<Plugin>(c.opt.other.plugin);
      if (!second.model) {
        create(*other, c.opt.other.devices[pick(rng, c.opt.other.devices.size())], second);
      } else if (chance(rng, 50)) {
        destroy(second);
      } else {
        c.current = &second;
        for (int k = 0; k < 3; ++k) randomCall(rng, second, false);
        c.current = &d;
      }
      continue;
    }
    if (chance(rng, 2)) {
      wildNames(rng, main, c.opt.main.devices);
      continue;
    }
    if (chance(rng, 2)) {
      dbgVarCommands(rng);
      continue;
    }
    randomCall(rng, d, false);
  }
  if (second.model && chance(rng, 50)) destroy(second);
  c.current = nullptr;
  destroy(d);
  destroy(second);
}

void programSeed(Campaign& c) {
  Rng& rng = c.rng;
  Plugin main(c.opt.main.plugin);
  for (unsigned p = 0; p < c.opt.programs; ++p) {
    Device d;
    const std::string name = c.opt.main.devices[pick(rng, c.opt.main.devices.size())];
    if (!create(main, name, d)) {
      logText("device " + name + " unknown to the plug-in: no program run\n");
      return;
    }
    c.current = nullptr;  // no random calls from callbacks: the program is what varies
    // Flash of random words; now and then a break instruction so that path is taken too.
    std::vector<uint8_t> flash(d.flashBytes);
    for (size_t i = 0; i + 1 < flash.size(); i += 2) {
      uint16_t w = static_cast<uint16_t>(rng());
      if (chance(rng, 1)) w = 0x9598;
      flash[i] = static_cast<uint8_t>(w);
      flash[i + 1] = static_cast<uint8_t>(w >> 8);
    }
    const int wrote = timed("Core::writeMemory", format("flash 0x%zx random bytes", flash.size()),
                            [&] { return d.core->writeMemory(0, flash.size(), flash.data(), SEG_PROGRAM); }, showInt);
    if (wrote != static_cast<int>(flash.size())) fail("flash write short");
    timed("Model::reset", "0", [&] { return d.model->reset(RESET_POWER_ON); }, showInt);
    uint64_t ran = 0;
    const int counter = d.model->addCycleCallback([](Model*, void*) { ++g_cycles; }, nullptr);
    // A program that runs slowly (each stop of its main clock costs the frame's tick guard once)
    // ends on time instead of on its cycle count.
    const auto start = std::chrono::steady_clock::now();
    auto late = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kProgramSeconds;
    };
    while (ran < c.opt.cycles) {
      if (late()) {
        logText(format("  time budget of %.0f s reached after %llu cycles (main clock stopped?)\n", kProgramSeconds,
                       (unsigned long long)ran));
        break;
      }
      switch (pick(rng, 6)) {
        case 0: case 1: {
          const unsigned n = static_cast<unsigned>(1 + pick(rng, 400));
          const uint64_t before = g_cycles;
          armLimiter(d, ~0ull);
          readHalt(timed("Model::cycle", format("%u", n), [&] { return d.model->cycle(n); }, showPtr));
          disarmLimiter(d);
          ran += std::max<uint64_t>(1, g_cycles - before);
          break;
        }
        case 2: {
          const unsigned long n = 1 + pick(rng, 50);
          const uint64_t before = g_cycles;
          armLimiter(d, ~0ull);
          readHalt(timed("Core::step", format("%lu", n), [&] { return d.core->step(n); }, showPtr));
          disarmLimiter(d);
          ran += std::max<uint64_t>(1, g_cycles - before);
          break;
        }
        case 3: {
          const uint64_t before = g_cycles;
          armLimiter(d, 1 + pick(rng, 300));
          const unsigned long address = 2 * pick(rng, d.flashBytes / 2 + 1);
          readHalt(timed("Core::run", format("0x%lx", address), [&] { return d.core->run(address); }, showPtr));
          disarmLimiter(d);
          ran += std::max<uint64_t>(1, g_cycles - before);
          break;
        }
        case 4: {
          // Host writes into the I/O registers and the data space between runs.
          const bool io = chance(rng, 50);
          const unsigned long address = io ? pick(rng, 0x100) : pick(rng, 0x4000);
          uint8_t bytes[4];
          for (auto& b : bytes) b = static_cast<uint8_t>(rng());
          const unsigned long n = 1 + pick(rng, 4);
          timed("Core::writeMemory", format("addr=0x%lx, count=%lu, seg=%s", address, n, io ? "io" : "data"),
                [&] { return d.core->writeMemory(address, n, bytes, io ? SEG_IO : SEG_DATA); }, showInt);
          break;
        }
        default: {
          unsigned long pc = 0, sp = 0;
          d.core->peekReg(0x100, &pc);
          d.core->peekReg(0x102, &sp);
          logText(format("  pc=0x%lx sp=0x%lx\n", pc, sp));
          if (chance(rng, 10)) timed("Model::reset", "1", [&] { return d.model->reset(RESET_KIND_1); }, showInt);
          break;
        }
      }
    }
    d.model->removeCycleCallback(counter);
    destroy(d);
  }
}

// ---- the driver: one process per seed ------------------------------------------------------------

struct Running {
  uint64_t seed;
  pid_t pid;
  std::chrono::steady_clock::time_point start;
  std::string dir;
};

void runSeedInChild(uint64_t seed, const Options& o, const std::string& dir) {
  g_logFd = ::open((dir + "/calls.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int out = ::open((dir + "/output.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (g_logFd < 0 || out < 0) std::_Exit(4);
  if (!o.verbose) {
    dup2(out, 1);
    dup2(out, 2);
  }
  close(out);
  Campaign c(seed, o);
  g_campaign = &c;
  if (o.mode == "host") hostSeed(c);
  else programSeed(c);
  std::fflush(stdout);
  std::ofstream stats(dir + "/stats");
  stats << "calls " << g_calls << "\ncycles " << g_cycles << "\n";
  for (const auto& [entry, seconds] : g_longest) stats << "longest " << entry << " " << seconds << "\n";
  stats.close();
  std::_Exit(0);
}

std::string tail(const std::string& path, size_t lines) {
  std::ifstream in(path);
  std::vector<std::string> all;
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::string out;
  const size_t from = all.size() > lines ? all.size() - lines : 0;
  if (from) out += "  ... (" + std::to_string(from) + " earlier lines in " + path + ")\n";
  for (size_t i = from; i < all.size(); ++i) out += "  " + all[i] + "\n";
  return out;
}

std::string replayCommand(const Options& o, uint64_t seed) {
  std::string cmd = o.argv0 + " " + o.mode + " --plugin " + o.main.plugin;
  for (const auto& n : o.main.devices) cmd += " --device " + n;
  if (!o.other.plugin.empty()) {
    cmd += " --other " + o.other.plugin;
    for (const auto& n : o.other.devices) cmd += " --other-device " + n;
  }
  cmd += " --seeds " + std::to_string(seed) + " --calls " + std::to_string(o.calls) + " --programs " +
         std::to_string(o.programs) + " --cycles " + std::to_string(o.cycles);
  return cmd;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  char pattern[] = "/tmp/kelto_campaign_XXXXXX";
  const std::string root = mkdtemp(pattern) ? pattern : "/tmp";

  std::vector<Running> running;
  uint64_t next = o.firstSeed, seeds = 0, failures = 0, calls = 0, cycles = 0;
  std::map<std::string, std::pair<double, uint64_t>> longest;  // entry -> (seconds, seed)
  bool more = true;
  while (more || !running.empty()) {
    while (more && running.size() < o.jobs) {
      const uint64_t seed = next;
      more = next++ < o.lastSeed;
      const std::string dir = root + "/seed" + std::to_string(seed);
      mkdir(dir.c_str(), 0755);
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid == 0) runSeedInChild(seed, o, dir);
      running.push_back({seed, pid, std::chrono::steady_clock::now(), dir});
    }
    usleep(2000);
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      const pid_t done = waitpid(it->pid, &status, WNOHANG);
      const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - it->start).count();
      std::string why;
      if (done == 0) {
        if (age < o.wall) {
          ++it;
          continue;
        }
        kill(it->pid, SIGKILL);
        waitpid(it->pid, &status, 0);
        why = format("no answer within the wall limit of %.0f s (the last call in the log did not return)", o.wall);
      } else if (WIFSIGNALED(status)) {
        why = format("killed by signal %d", WTERMSIG(status));
      } else if (WEXITSTATUS(status) != 0) {
        why = format("exit status %d (sanitizer report or failed check: see the output)", WEXITSTATUS(status));
      }
      ++seeds;
      if (why.empty()) {
        std::ifstream stats(it->dir + "/stats");
        std::string key, entry;
        for (std::string line; std::getline(stats, line);) {
          std::istringstream words(line);
          words >> key;
          if (key == "calls") { uint64_t v; words >> v; calls += v; }
          else if (key == "cycles") { uint64_t v; words >> v; cycles += v; }
          else if (key == "longest") {
            double s;
            words >> entry >> s;
            auto& l = longest[entry];
            if (s > l.first) l = {s, it->seed};
          }
        }
        std::remove((it->dir + "/stats").c_str());
        std::remove((it->dir + "/calls.log").c_str());
        std::remove((it->dir + "/output.log").c_str());
        rmdir(it->dir.c_str());
      } else {
        ++failures;
        std::printf("SEED %llu FAILED: %s\nreplay: %s\noutput (last lines):\n%scall log:\n%s\n",
                    (unsigned long long)it->seed, why.c_str(), replayCommand(o, it->seed).c_str(),
                    tail(it->dir + "/output.log", 60).c_str(), tail(it->dir + "/calls.log", 400).c_str());
      }
      it = running.erase(it);
    }
  }
  std::printf("%s campaign on %s: %llu seeds, %llu calls, %llu cycles, %llu failed\n", o.mode.c_str(),
              o.main.plugin.c_str(), (unsigned long long)seeds, (unsigned long long)calls,
              (unsigned long long)cycles, (unsigned long long)failures);
  std::printf("longest call per entry point:\n");
  for (const auto& [entry, l] : longest)
    std::printf("  %-28s %10.3f ms  (seed %llu)\n", entry.c_str(), l.first * 1000, (unsigned long long)l.second);
  if (!failures) rmdir(root.c_str());
  return failures ? 1 : 0;
}
