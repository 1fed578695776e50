// The test host's commands (see commands.h).
#include "host/commands.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "host/format.h"
#include "host/ihex.h"

namespace {

using host::format;

// Stream extraction skips any run of blanks, so no word is ever empty and a blank line gives an
// empty list. There is no quoting: a path with a space in it becomes two arguments.
std::vector<std::string> split(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> out;
  for (std::string w; words >> w;) out.push_back(w);
  return out;
}

// Register numbers of the core's special registers.
constexpr int kRegPc = 0x100, kRegSp = 0x102, kRegSreg = 0x103, kRegCycles = 0x104;

// Counts finished instructions during `run` and stops the core at the limit, so a target
// address that is never reached cannot hold the host for ever.
struct RunGuard {
  uint64_t steps = 0;
  uint64_t limit = 0;
  bool reached = false;
};
// Registered by `run` as the step callback; `user` points at the RunGuard on that method's stack,
// so the callback has to be removed before the method returns.
void countStep(Core* core, void* user) {
  RunGuard& guard = *static_cast<RunGuard*>(user);
  // The count is raised before the test, so a limit of 1 stops after the first finished
  // instruction.
  if (++guard.steps >= guard.limit) {
    guard.reached = true;
    core->stop();
  }
}

// Bounds `go`: main-clock cycles are counted as the device runs them (a core that sleeps or waits
// finishes no instruction, so only the device's cycles bound it); instructions are counted per step.
struct CycleGuard {
  Model* device = nullptr;
  uint64_t limit = 0;
  uint64_t cycles = 0;
  uint64_t steps = 0;
  bool reached = false;
};
// Cycle callback of runToBreak. `reached` makes the stop request go out once, while the count goes
// on rising for cycles the device still runs afterwards, so the reported total covers them too.
void countCycle(Model* device, void* user) {
  CycleGuard& guard = *static_cast<CycleGuard*>(user);
  if (++guard.cycles >= guard.limit && !guard.reached) {
    guard.reached = true;
    device->stop();
  }
}
void countStepOfGo(Core*, void* user) { ++static_cast<CycleGuard*>(user)->steps; }

}  // namespace

// Parses the whole text as one unsigned number no greater than `max`. `value` is written only on
// success, so a caller's default survives a failed parse. Signs, blanks and trailing letters are
// rejected, and a leading zero does not mean octal: "010" is ten.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& value) {
  std::size_t i = 0;
  unsigned base = 10;
  // The length must exceed 2 so that a bare "0x" stays in the decimal branch, where the 'x' is
  // refused as a digit.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  }
  // True only for an empty text, since the hex branch has at least one character left after the
  // prefix.
  if (i == text.size()) return false;
  uint64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else
      return false;
    // Tests the next step before making it, so neither `max` nor 64 bits can be exceeded. With max
    // 255, "255" reaches v=25, d=5 and (255-5)/10 = 25 lets it pass; "256" has d=6, (255-6)/10 =
    // 24, and is refused. `d > max` comes first because `max - d` would otherwise wrap.
    if (d > max || v > (max - d) / base) return false;
    v = v * base + d;
  }
  value = v;
  return true;
}

// Core 0 is fetched once and kept. It may be null, so each command that uses the core calls
// needCore before touching m_core.
Session::Session(Model& device, std::ostream& out, std::ostream& err)
    : m_device(device), m_core(device.getCore(0)), m_out(out), m_err(err) {}

// The defaults and the dump limit are spelled out here as plain text; they do not follow
// kDefaultRunLimit, kDefaultCycleLimit or kMaxDump when those change.
const char* Session::commandHelp() {
  return "Commands (numbers are decimal or 0x-prefixed hex; '#' starts a comment line):\n"
         "  info                 device name, properties 5, 7, 9, 17 and the text 0x40F\n"
         "  props                every device property 0..17, texts 0 and 0x40F, core 0x400..0x40E\n"
         "  prop KEY             one device integer property\n"
         "  text KEY             one device text property (0 = device name)\n"
         "  cprop KEY            one core integer property\n"
         "  reset [KIND]         reset the device (KIND 0 = power-on, default)\n"
         "  cycle N              run N main-clock cycles, then report the halt reason\n"
         "  step N               step N instructions, then report the halt reason\n"
         "  run ADDR [MAX]       run until the PC reaches byte address ADDR, a halt, or MAX\n"
         "                       instructions (default 10000000); report the halt reason\n"
         "  go [MAX]             run until the break instruction or a breakpoint halts the core, or MAX\n"
         "                       main-clock cycles (default 100000000) pass; report instructions, cycles,\n"
         "                       host time and simulated speed (fails at the limit)\n"
         "  exec FILE.hex [MAX]  load FILE into flash, reset, go [MAX], then regs\n"
         "  break ADDR           set a breakpoint at byte address ADDR; prints its id\n"
         "  unbreak ID           remove a breakpoint (0 removes all)\n"
         "  regs                 r0..r31, PC, SP, SREG and the cycle counter\n"
         "  dump SEG ADDR LEN    read LEN bytes (at most 1 MiB) of segment SEG and hex-dump them\n"
         "  poke SEG ADDR BYTE.. write bytes into segment SEG\n"
         "  load FILE.hex        write an Intel HEX image into the flash (segment 0)\n"
         "Segments: 0 flash, 1 data, 2 EEPROM, 3 register file, 4 I/O, 5 fuses, 6 lock bits.\n";
}

// Runs one line and answers whether it succeeded; a false answer comes with a message already
// written to m_err. Names are matched exactly, case included. Each handler gets the full word list
// with the command itself at index 0, so arguments start at index 1.
bool Session::execute(const std::string& line) {
  const Args a = split(line);
  // Reading a[0][0] relies on split never yielding an empty word. A '#' counts only at the start
  // of the first word; later in a line it is an ordinary argument.
  if (a.empty() || a[0][0] == '#') return true;
  const std::string& c = a[0];
  if (c == "info") return info(a);
  if (c == "props") return props(a);
  if (c == "prop") return deviceInt(a);
  if (c == "text") return deviceText(a);
  if (c == "cprop") return coreInt(a);
  if (c == "reset") return reset(a);
  if (c == "cycle") return cycle(a);
  if (c == "step") return step(a);
  if (c == "run") return run(a);
  if (c == "go") return go(a);
  if (c == "exec") return exec(a);
  if (c == "break") return addBreak(a);
  if (c == "unbreak") return removeBreak(a);
  if (c == "regs") return regs(a);
  if (c == "dump") return dump(a);
  if (c == "load") return load(a);
  if (c == "poke") return poke(a);
  return fail("unknown command '" + c + "' (see --help)");
}

// ---- helpers ---------------------------------------------------------------------------------

bool Session::fail(const std::string& message) {
  // The constant false answer lets callers write `return fail(...)` or `condition || fail(...)`.
  m_err << "error: " << message << '\n';
  return false;
}

// `least` and `most` count arguments without the command name. The list must hold at least that
// name, or the unsigned `a.size() - 1` would wrap.
bool Session::needArgs(const Args& a, std::size_t least, std::size_t most, const char* usage) {
  if (a.size() - 1 < least || a.size() - 1 > most) return fail(std::string("usage: ") + usage);
  return true;
}

// Reads a[index] without checking that it exists, so callers test the argument count first, in the
// same && chain or in an earlier statement.
bool Session::number(const Args& a, std::size_t index, uint64_t max, uint64_t& value) {
  if (parseNumber(a[index], max, value)) return true;
  return fail(format("%s: '%s' is not a number up to 0x%llX", a[0].c_str(), a[index].c_str(),
                     static_cast<unsigned long long>(max)));
}

bool Session::needCore() {
  return m_core ? true : fail("the device has no core 0");
}

// An unanswered key is written to m_out as a normal result line and answered with false. The
// caller decides whether that is a failure: `prop` turns it into an error, `info` and `props`
// ignore it.
bool Session::printDeviceInt(int key) {
  unsigned long value = 0;
  const int answer = m_device.getIntProperty(key, &value, nullptr);
  if (answer < 0) {
    m_out << format("prop 0x%X: not answered (%d)\n", key, answer);
    return false;
  }
  m_out << format("prop 0x%X = 0x%lX (%lu)\n", key, value, value);
  return true;
}

bool Session::printDeviceText(int key) {
  char text[1024];
  // The device is offered one byte less than the buffer holds, because a text that is cut to the
  // length may arrive without a terminating zero. The last byte is then set to zero so that %s
  // stops within the buffer.
  const int answer = m_device.getStringProperty(key, sizeof text - 1, text, nullptr);
  text[sizeof text - 1] = 0;
  if (answer < 0) {
    m_out << format("text 0x%X: not answered (%d)\n", key, answer);
    return false;
  }
  m_out << format("text 0x%X = \"%s\"\n", key, text);
  return true;
}

// Uses m_core unchecked; callers make sure that there is a core.
bool Session::printCoreInt(int key) {
  unsigned long value = 0;
  const int answer = m_core->getIntProperty(key, &value, nullptr);
  if (answer < 0) {
    m_out << format("cprop 0x%X: not answered (%d)\n", key, answer);
    return false;
  }
  m_out << format("cprop 0x%X = 0x%lX (%lu)\n", key, value, value);
  return true;
}

// A null record means that the run ended without a halt reason, for instance because the requested
// count was used up.
void Session::printHalt(const Breakpoint* halt) {
  if (!halt) {
    m_out << "halt: none\n";
    return;
  }
  m_out << format("halt: id=%d type=0x%X address=0x%llX hitCount=%d hitPc=0x%llX\n", halt->id,
                  halt->type, static_cast<unsigned long long>(halt->address), halt->hitCount,
                  static_cast<unsigned long long>(halt->hitPc));
}

// ---- properties ------------------------------------------------------------------------------

bool Session::info(const Args& a) {
  if (!needArgs(a, 0, 0, "info")) return false;
  char name[256];
  m_device.getStringProperty(0, sizeof name - 1, name, nullptr);
  name[sizeof name - 1] = 0;
  m_out << "device: " << name << '\n';
  // An unanswered property is shown as such; it is information, not a failure.
  for (int key : {5, 7, 9, 17}) printDeviceInt(key);
  printDeviceText(0x40F);
  return true;
}

bool Session::props(const Args& a) {
  if (!needArgs(a, 0, 0, "props")) return false;
  printDeviceText(0);
  for (int key = 0; key <= 17; ++key) printDeviceInt(key);
  printDeviceText(0x40F);
  // Without a core the list simply ends after the device properties; this command does not fail
  // for it.
  if (m_core)
    for (int key = 0x400; key <= 0x40E; ++key) printCoreInt(key);
  return true;
}

bool Session::deviceInt(const Args& a) {
  uint64_t key;
  // The upper bound is the largest 32-bit int, so the later cast to int cannot change the key or
  // make it negative.
  if (!needArgs(a, 1, 1, "prop KEY") || !number(a, 1, 0x7FFFFFFF, key)) return false;
  return printDeviceInt(static_cast<int>(key)) || fail(format("device property 0x%llX not answered",
                                                              static_cast<unsigned long long>(key)));
}

bool Session::deviceText(const Args& a) {
  uint64_t key;
  if (!needArgs(a, 1, 1, "text KEY") || !number(a, 1, 0x7FFFFFFF, key)) return false;
  return printDeviceText(static_cast<int>(key)) || fail(format("device text 0x%llX not answered",
                                                               static_cast<unsigned long long>(key)));
}

bool Session::coreInt(const Args& a) {
  uint64_t key;
  // needCore has to precede printCoreInt, which dereferences m_core.
  if (!needArgs(a, 1, 1, "cprop KEY") || !needCore() || !number(a, 1, 0x7FFFFFFF, key)) return false;
  return printCoreInt(static_cast<int>(key)) || fail(format("core property 0x%llX not answered",
                                                            static_cast<unsigned long long>(key)));
}

// ---- run control -----------------------------------------------------------------------------

bool Session::reset(const Args& a) {
  // Stays 0, the power-on kind, when no argument is given; exec relies on this by passing only the
  // command name.
  uint64_t kind = 0;
  if (!needArgs(a, 0, 1, "reset [KIND]")) return false;
  if (a.size() > 1 && !number(a, 1, 0x7FFFFFFF, kind)) return false;
  const int answer = m_device.reset(static_cast<ResetType>(kind));
  m_out << format("reset %llu: %d\n", static_cast<unsigned long long>(kind), answer);
  return answer >= 0 || fail("reset refused");
}

bool Session::cycle(const Args& a) {
  uint64_t n;
  // The bound matches the 32-bit count that Model::cycle takes, so a larger number is refused
  // instead of being cut down by the cast.
  if (!needArgs(a, 1, 1, "cycle N") || !number(a, 1, 0xFFFFFFFF, n)) return false;
  const Breakpoint* halt = m_device.cycle(static_cast<unsigned int>(n));
  m_out << format("cycle %llu\n", static_cast<unsigned long long>(n));
  printHalt(halt);
  return true;
}

bool Session::step(const Args& a) {
  uint64_t n;
  // ~0ul follows the width of unsigned long on the platform, so the cast below never drops bits,
  // whether that type has 32 or 64 of them.
  if (!needArgs(a, 1, 1, "step N") || !needCore() || !number(a, 1, ~0ul, n)) return false;
  const Breakpoint* halt = m_core->step(static_cast<unsigned long>(n));
  m_out << format("step %llu\n", static_cast<unsigned long long>(n));
  printHalt(halt);
  return true;
}

bool Session::run(const Args& a) {
  uint64_t address, limit = kDefaultRunLimit;
  if (!needArgs(a, 1, 2, "run ADDR [MAX]") || !needCore() || !number(a, 1, ~0ul, address))
    return false;
  // Zero is refused because the guard counts before it compares: a limit of 0 would still let one
  // instruction through and then stop.
  if (a.size() > 2 && (!number(a, 2, ~0ull, limit) || limit == 0))
    return fail("run: MAX must be a positive number");
  RunGuard guard;
  guard.limit = limit;
  // The callback must be in place before the core runs and gone before `guard` leaves scope, since
  // the core holds a pointer to it in between.
  const int callback = m_core->addStepCallback(&countStep, &guard);
  if (callback < 0) m_err << "warning: no step callback; run has no instruction limit\n";
  const Breakpoint* halt = m_core->run(static_cast<unsigned long>(address));
  if (callback >= 0) m_core->removeStepCallback(callback);
  unsigned long pc = 0;
  m_core->peekReg(kRegPc, &pc);
  m_out << format("run 0x%llX: PC=0x%lX\n", static_cast<unsigned long long>(address), pc);
  printHalt(halt);
  // Missing the address is an error only if the limit ended the run. With MAX 5, a fifth
  // instruction that lands exactly on the address sets `reached` too, and the PC comparison keeps
  // that a success. A halt elsewhere is also a success, reported by printHalt.
  if (!halt && guard.reached && pc != address)
    return fail(format("run: 0x%llX not reached within %llu instructions",
                       static_cast<unsigned long long>(address),
                       static_cast<unsigned long long>(limit)));
  return true;
}

// Shared by `go` and `exec`; the caller has checked that m_core exists and that the limit is not
// zero. It starts from the core's present state and does not reset anything.
bool Session::runToBreak(uint64_t limit) {
  CycleGuard guard;
  guard.device = &m_device;
  guard.limit = limit;
  const int cycleCallback = m_device.addCycleCallback(&countCycle, &guard);
  // Unlike `run`, which only warns, this gives up without a callback. Nothing has been registered
  // yet, so there is nothing to undo.
  if (cycleCallback < 0) return fail("go: the device takes no cycle callback, so the cycle limit cannot hold");
  // This callback only feeds the statistics. If the core refuses it, the run goes on and the
  // instruction count is shown as 0.
  const int stepCallback = m_core->addStepCallback(&countStepOfGo, &guard);
  unsigned long start = 0, end = 0, pc = 0;
  m_core->peekReg(kRegCycles, &start);
  const auto began = std::chrono::steady_clock::now();
  const Breakpoint* halt = m_core->run(~0ul);  // no address ends it: only a halt or the limit
  // Taken straight after the run, so that removing callbacks and reading registers do not count as
  // simulation time.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  m_device.removeCycleCallback(cycleCallback);
  if (stepCallback >= 0) m_core->removeStepCallback(stepCallback);
  m_core->peekReg(kRegCycles, &end);
  m_core->peekReg(kRegPc, &pc);
  // `type` is a set of bits, so the break-instruction bit is masked out rather than compared for
  // equality.
  if (halt && (halt->type & BP_BREAK_INSTR))
    m_out << format("go: break instruction at 0x%llX\n", static_cast<unsigned long long>(halt->hitPc));
  else if (halt)
    printHalt(halt);
  else
    m_out << format("go: cycle limit %llu reached at PC=0x%lX\n", static_cast<unsigned long long>(limit), pc);
  // The core's cycle counter stops while the core sleeps; the speed is that of the device's clock.
  m_out << format("go: %llu instructions, %llu cycles", static_cast<unsigned long long>(guard.steps),
                  static_cast<unsigned long long>(guard.cycles));
  // The core's own counter is shown only where it disagrees with the device's cycles.
  if (end - start != guard.cycles) m_out << format(" (cycle counter +%lu)", end - start);
  m_out << format(" in %.3f s", seconds);
  // Both tests prevent a division by zero, for a run too short for the clock or one without
  // cycles. 16000000 cycles in 2 s give 8.00 MHz and 125.0 ns per cycle.
  if (seconds > 0 && guard.cycles > 0)
    m_out << format(": %.2f MHz simulated, %.1f ns per cycle", guard.cycles / seconds / 1e6,
                    seconds * 1e9 / guard.cycles);
  m_out << '\n';
  // A halt record takes precedence: if the core halts on the very cycle that uses up the limit,
  // the run still counts as ended by the halt.
  if (!halt && guard.reached)
    return fail(format("go: no break instruction within %llu cycles", static_cast<unsigned long long>(limit)));
  return true;
}

bool Session::go(const Args& a) {
  uint64_t limit = kDefaultCycleLimit;
  if (!needArgs(a, 0, 1, "go [MAX]") || !needCore()) return false;
  if (a.size() > 1 && (!number(a, 1, ~0ull, limit) || limit == 0)) return fail("go: MAX must be a positive number");
  return runToBreak(limit);
}

// The arguments are checked in full before the flash is touched, so a bad MAX leaves the device as
// it was.
bool Session::exec(const Args& a) {
  uint64_t limit = kDefaultCycleLimit;
  if (!needArgs(a, 1, 2, "exec FILE.hex [MAX]") || !needCore()) return false;
  if (a.size() > 2 && (!number(a, 2, ~0ull, limit) || limit == 0))
    return fail("exec: MAX must be a positive number");
  // The image goes in before the reset, so the core starts the new program from its reset state. A
  // failed load ends the command here, without a reset or a run.
  if (!loadImage(a[1])) return false;
  if (!reset({"reset"})) return false;
  // The result is kept instead of returned at once, so that the registers are printed even when
  // the cycle limit was hit.
  const bool ended = runToBreak(limit);
  // regs stands on the left of && for the same reason: with the operands swapped, a failed run
  // would skip the register listing.
  return regs({"regs"}) && ended;
}

bool Session::addBreak(const Args& a) {
  uint64_t address;
  if (!needArgs(a, 1, 1, "break ADDR") || !needCore() || !number(a, 1, ~0ul, address)) return false;
  Breakpoint record;
  // Zeroing the whole record leaves the callback and user pointers null and the hit fields and
  // text empty; only the fields set below carry a meaning.
  std::memset(&record, 0, sizeof record);
  record.coreIndex = 0;
  // Both address fields get the same value, which together with size 1 describes a single
  // location.
  record.address = record.address2 = address;
  record.size = 1;
  record.segment = SEG_PROGRAM;
  record.type = BP_BREAK;
  const int id = m_core->addBreakpoint(&record);
  if (id < 0) return fail(format("break 0x%llX refused (%d)", static_cast<unsigned long long>(address), id));
  m_out << format("break 0x%llX: id %d\n", static_cast<unsigned long long>(address), id);
  return true;
}

bool Session::removeBreak(const Args& a) {
  uint64_t id;
  if (!needArgs(a, 1, 1, "unbreak ID") || !needCore() || !number(a, 1, 0x7FFFFFFF, id)) return false;
  // The answer is the number of breakpoints removed, which may be more than one for id 0; a
  // negative answer means the id was not found.
  const int answer = m_core->removeBreakpoint(static_cast<int>(id));
  if (answer < 0) return fail(format("unbreak %llu: no such breakpoint", static_cast<unsigned long long>(id)));
  m_out << format("unbreak %llu: %d removed\n", static_cast<unsigned long long>(id), answer);
  return true;
}

// ---- registers and memory --------------------------------------------------------------------

bool Session::regs(const Args& a) {
  if (!needArgs(a, 0, 0, "regs") || !needCore()) return false;
  bool ok = true;
  // Answers the register as hex, or `width` question marks if it cannot be read. A failure only
  // clears `ok`, so the listing keeps its layout and is completed before the command fails.
  // `width` is a minimum: a PC of 0x12345 prints all five digits despite width 4.
  auto reg = [&](int n, int width) {
    unsigned long v = 0;
    if (m_core->peekReg(n, &v) < 0) {
      ok = false;
      return std::string(static_cast<std::size_t>(width), '?');
    }
    return format("%0*lX", width, v);
  };
  for (int row = 0; row < 32; row += 8) {
    std::string text = format("r%02d-r%02d:", row, row + 7);
    for (int n = row; n < row + 8; ++n) text += " " + reg(n, 2);
    m_out << text << '\n';
  }
  m_out << "PC=0x" << reg(kRegPc, 4) << " SP=0x" << reg(kRegSp, 4) << " SREG=0x" << reg(kRegSreg, 2);
  unsigned long cycles = 0;
  if (m_core->peekReg(kRegCycles, &cycles) < 0) {
    ok = false;
    m_out << " cycles=?\n";
  } else {
    m_out << " cycles=" << cycles << '\n';
  }
  return ok || fail("some registers could not be read");
}

bool Session::dump(const Args& a) {
  uint64_t segment, address, length;
  // The length is bounded by kMaxDump before the buffer below is allocated, so a mistyped number
  // cannot ask for a huge block.
  if (!needArgs(a, 3, 3, "dump SEG ADDR LEN") || !needCore() || !number(a, 1, kSegmentCount - 1, segment) ||
      !number(a, 2, ~0ul, address) || !number(a, 3, kMaxDump, length))
    return false;
  std::vector<unsigned char> bytes(length);
  const int answer = m_core->readMemory(static_cast<unsigned long>(address), static_cast<unsigned long>(length),
                                        bytes.data(), static_cast<Segment>(segment));
  // Brings the answer into 0..length: a negative one counts as nothing read, and one above the
  // request is cut, so the loops below stay inside `bytes`. A short read shows in the summary line
  // and is not an error.
  const uint64_t got = answer < 0 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(answer), length);
  m_out << format("dump %llu 0x%llX: %llu of %llu bytes read\n", static_cast<unsigned long long>(segment),
                  static_cast<unsigned long long>(address), static_cast<unsigned long long>(got),
                  static_cast<unsigned long long>(length));
  // Sixteen bytes to a row, with a shorter last one: 20 bytes read give a full row and one of 4.
  for (uint64_t row = 0; row < got; row += 16) {
    std::string text = format("%08llX:", static_cast<unsigned long long>(address + row));
    for (uint64_t i = row; i < got && i < row + 16; ++i) text += format(" %02x", bytes[i]);
    m_out << text << '\n';
  }
  return true;
}

bool Session::poke(const Args& a) {
  uint64_t segment, address;
  // needArgs does not fit here because the byte list has no upper count; 4 words are the command,
  // segment, address and at least one byte.
  if (a.size() < 4) return fail("usage: poke SEG ADDR BYTE...");
  if (!needCore() || !number(a, 1, kSegmentCount - 1, segment) || !number(a, 2, ~0ul, address))
    return false;
  std::vector<unsigned char> bytes;
  // All bytes are parsed before the write, so one bad value means that nothing is written.
  for (std::size_t i = 3; i < a.size(); ++i) {
    uint64_t b;
    if (!number(a, i, 0xFF, b)) return false;
    bytes.push_back(static_cast<unsigned char>(b));
  }
  const int answer = m_core->writeMemory(static_cast<unsigned long>(address), bytes.size(), bytes.data(),
                                         static_cast<Segment>(segment));
  m_out << format("poke %llu 0x%llX: %d of %zu bytes written\n", static_cast<unsigned long long>(segment),
                  static_cast<unsigned long long>(address), answer, bytes.size());
  // A partial write is an error here, in contrast to a partial read in `dump`; the bytes already
  // written stay written.
  if (answer < 0 || static_cast<std::size_t>(answer) != bytes.size()) return fail("poke: short write");
  return true;
}

bool Session::load(const Args& a) {
  if (!needArgs(a, 1, 1, "load FILE.hex") || !needCore()) return false;
  return loadImage(a[1]);
}

// Common to `load` and `exec`. It uses m_core unchecked, so both call needCore first.
bool Session::loadImage(const std::string& path) {
  unsigned long flashSize = 0;
  // The flash size is passed on to the loader, so an unknown or zero size ends the command before
  // the file is opened.
  if (m_device.getIntProperty(5, &flashSize, nullptr) < 0 || flashSize == 0)
    return fail("load: the device does not report its flash size (property 5)");
  ihex::Image image;
  std::string error;
  if (!ihex::loadFile(*m_core, path, flashSize, image, error)) return fail("load: " + error);
  // After loadFile has succeeded, `image` serves only this summary; it is dropped on return.
  m_out << format("load %s: %llu bytes in %zu runs written to flash\n", path.c_str(),
                  static_cast<unsigned long long>(image.byteCount()), image.runs.size());
  return true;
}
