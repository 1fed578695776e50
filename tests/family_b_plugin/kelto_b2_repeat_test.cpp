// The evaluation loop leaves out a pass when its repeat test shows that the pass would change
// nothing. Programs run on one device of the build (KeltoB-03, or KELTO_B_REPEAT_DEVICE) in-process twice: once with the repeat check attached (every
// pass left out runs anyway and must leave the store as it found it), once as the plug-in runs them.
// Both runs must end in the same store, and the check must have seen passes left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "family_b/model/stage_chain_seams.h"
#include "frame/Model_device.h"
#include "tests/support/checked_run.h"
#include "tests/support/serial_agents.h"

namespace {

using kelto_b::Vsim_top;
namespace irq = kelto_b::irq_sources;

#ifndef KELTO_B_REPEAT_DEVICE
#define KELTO_B_REPEAT_DEVICE "KeltoB-03"
#endif

// The origin of a vector of the build (two words each on the devices run here).
std::string at(irq::Source s) { return "\n        .org " + std::to_string(2 * irq::vector_of(s)) + "\n"; }

std::string readExample(const std::string& name) {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RepeatCase {
  const char* name;
  std::string source;
  unsigned cycles;
  // I/O bytes poked through the debug port after the reset (address, value), e.g. a request flag.
  std::vector<std::pair<unsigned, unsigned char>> pokes;
  // Data-space bytes the host writes after that many cycles (a pin level, say).
  struct Drive {
    unsigned cycle;
    unsigned address;
    unsigned char value;
  };
  std::vector<Drive> drives = {};
  // Least value of register r21 at the end, when the program's handler must have run (-1: not checked).
  int r21 = -1;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

// A count-down loop of `n` rounds under `label` (r17).
std::string waitLoop(const char* label, unsigned n) {
  return "        loadk r17, " + std::to_string(n) + "\n" + label + ":  dec   r17\n        brclr Z, " + label + "\n";
}

// The first word of the build's smallest boot section (half size with the smallest code): it lies
// inside the boot section whatever the boot fuses say, so a routine there may self-program.
unsigned smallestBootStart() {
  unsigned start = 0;
  for (const auto& row : kelto_b::kConfig.boot_reset_vector)
    for (const unsigned word : row) start = std::max(start, word);
  return start;
}

// From the boot section (the start of its smallest size, inside it with any boot fuses), after a
// stretch in which the self-programming interface stands idle: the lock-bit command (0x09 to data
// 0x57) and the instruction, which takes r0 (0xFB: boot lock 0 programmed) as the lock byte and starts
// the lock write.
std::string lockCommandProgram() {
  return R"(
        jump  routine
        .org )" + std::to_string(smallestBootStart()) + R"(
routine: loadk r16, 0xFB
        copy  r0, r16
        loadk r17, 40
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x09
        iowrite 0x37, r16
        storep
idle:   rjump idle
)";
}

// External input 0 (port D pin 2, falling-edge sense) enabled and the chip put into power-down:
// `before` runs first, `after` follows the wake (which counts in r20; the handler counts in r21).
std::string ext0WakesFromPowerDown(const std::string& before, const char* after) {
  return R"(
        rjump main)" + at(irq::kExt0) + R"(
        rjump handler
        .org 0x40
main:
)" + before + R"(        loadk r16, 2
        store [0x0069], r16
        loadk r16, 1
        iowrite 0x1D, r16
        loadk r16, 5
        iowrite 0x33, r16
        sset  I
        sleep
        inc   r20
)" + after + R"(
handler: inc  r21
        ireturn
  )";
}

std::vector<RepeatCase> cases() {
  std::vector<RepeatCase> c;
  c.push_back({"crc16", readExample("crc16.s"), 3000, {}});
  c.push_back({"sort", readExample("sort.s"), 3000, {}});
  c.push_back({"fib", readExample("fib.s"), 3000, {}});
  c.push_back({"eeprom ready interrupt", R"(
        rjump main)" + at(irq::kEeReady) + R"(
        rjump isr
        .org 0x40
main:   loadk r16, 0x08
        iowrite 0x1F, r16
        sset  I
        inc   r21
        inc   r22
        break
isr:    inc   r20
        ioread r23, 0x3F
        loadk r17, 0
        iowrite 0x1F, r17
        ireturn
  )", 400, {}});
  c.push_back({"nested interrupts from a poked flag", R"(
        rjump main)" + at(irq::kTim0Ovf) + R"(
        rjump outer)" + at(irq::kEeReady) + R"(
        rjump inner
        .org 0x40
main:   sset  I
        nop
        nop
        break
outer:  inc   r20
        loadk r16, 0
        iowrite 0x35, r16
        loadk r16, 0x08
        iowrite 0x1F, r16
        sset  I
        inc   r21
        copy  r22, r23
        ireturn
inner:  loadk r17, 0
        iowrite 0x1F, r17
        loadk r23, 0x5A
        ireturn
  )", 400, {{0x6E, 1}, {0x35, 1}}});
  c.push_back({"idle sleep", "loadk r16, 1\n iowrite 0x33, r16\n sset I\n sleep\n inc r20\n break\n", 600, {}});
  c.push_back({"power-down sleep", "loadk r16, 5\n iowrite 0x33, r16\n sleep\n inc r20\n break\n", 600, {}});
  c.push_back({"stack, calls and program-memory reads", R"(
        loadk r30, lo(2 * table)
        loadk r31, hi(2 * table)
        loadp r16, [Z+]
        loadp r17, [Z]
        rcall addup
        push  r16
        pop   r5
        break
addup:  add   r16, r17
        return
table:  .word 0x1234
  )", 400, {}});
  // External input 0 (port D pin 2, falling-edge sense) wakes the chip from power-down.
  c.push_back({"pin edge wakes from power-down", ext0WakesFromPowerDown("", "        break"), 600, {},
               {{0, 0x29, 0x04}, {300, 0x29, 0x00}}, 1});
  // Serial port 0 sends two bytes (data-register-empty polling) while its receiver takes a frame of
  // 0x00 the host plays on D0 (start and eight data bits low, then the stop bit), with the
  // receive-complete interrupt.
  c.push_back({"serial port sends and receives", R"(
        rjump main)" + at(irq::kUsart0Rx) + R"(
        rjump rxc
        .org 0x60
rxc:    load  r16, [0x00C6]
        inc   r21
        ireturn
main:   loadk r16, 0x01
        store [0x00C4], r16
        loadk r16, 0x98
        store [0x00C1], r16
        sset  I
        loadk r16, 0x55
        store [0x00C6], r16
        loadk r16, 0xA3
        store [0x00C6], r16
wait:   load  r17, [0x00C0]
        skipset r17, 6
        rjump wait
        break
  )", 900, {}, {{0, 0x29, 0x01}, {100, 0x29, 0x00}, {388, 0x29, 0x01}}, 1});
  // SPI 0 as host at a sixteenth of the clock, its interrupt sending the next byte; the data-in pin
  // B4 changes under the transfers.
  c.push_back({"spi host transfers", R"(
        rjump main)" + at(irq::kSpi0) + R"(
        rjump isr
        .org 0x60
isr:    load  r16, [0x004E]
        inc   r21
        cmpk  r21, 3
        brset Z, out
        store [0x004E], r21
out:    ireturn
main:   loadk r16, 0x2C
        iowrite 0x04, r16
        loadk r16, 0xD1
        store [0x004C], r16
        sset  I
        loadk r16, 0x5A
        store [0x004E], r16
wait:   cmpk  r21, 3
        brset Z, end
        rjump wait
end:    break
  )", 900, {}, {{150, 0x23, 0x10}, {300, 0x23, 0x00}, {420, 0x23, 0x10}}, 3});
  // Two-wire interface 0 as host asked for a START and interface 1 as client, with no bus partner:
  // the lines read low, the host waits for the START for ever, both interfaces' rows run.
  c.push_back({"two-wire interfaces enabled without a bus", R"(
        loadk r16, 10
        store [0xB8], r16
        loadk r16, 0xA5
        store [0xBC], r16
        loadk r16, 0x60
        store [0xDA], r16
        loadk r16, 0x45
        store [0xDC], r16
idle:   load  r20, [0xB9]
        load  r22, [0xBC]
        rjump idle
  )", 900, {}, {}});
  // Timer 0 at the undivided clock in the clear-on-match wave with its compare A interrupt, timer 1
  // counting through its latch with its overflow interrupt, timer 2 with its overflow interrupt.
  c.push_back({"timer 0 compare interrupts", R"(
        rjump main)" + at(irq::kTim0A) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 20
        iowrite 0x27, r16
        loadk r16, 0x02
        iowrite 0x24, r16
        store [0x6E], r16
        loadk r16, 1
        iowrite 0x25, r16
        sset  I
idle:   ioread r20, 0x26
        rjump idle
  )", 600, {}, {}, 10});
  c.push_back({"timer 1 overflow through the latch", R"(
        rjump main)" + at(irq::kTim1Ovf) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0xFF
        store [0x85], r16
        loadk r16, 0x80
        store [0x84], r16
        loadk r16, 1
        store [0x6F], r16
        store [0x81], r16
        sset  I
idle:   load  r18, [0x84]
        load  r19, [0x85]
        rjump idle
  )", 600, {}, {}, 1});
  c.push_back({"timer 2 overflow interrupts", R"(
        rjump main)" + at(irq::kTim2Ovf) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 1
        store [0x70], r16
        store [0xB1], r16
        loadk r16, 0xF0
        store [0xB2], r16
        sset  I
idle:   load  r20, [0xB2]
        rjump idle
  )", 800, {}, {}, 2});
  // Timer 1's capture input (B0) with the noise filter: a pulse of three cycles captures nothing, a
  // long one captures the count and enters the capture vector.
  c.push_back({"timer 1 capture through the filter", R"(
        rjump main)" + at(irq::kTim1Capt) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0x20
        store [0x6F], r16
        loadk r16, 0xC1
        store [0x81], r16
        sset  I
idle:   load  r18, [0x86]
        load  r19, [0x87]
        rjump idle
  )", 700, {}, {{200, 0x23, 0x01}, {203, 0x23, 0x00}, {400, 0x23, 0x01}}, 1});
  // Timer 2 asynchronous: its writes cross through the update machines on the low-frequency source,
  // the program polls the busy bits and the counter copy, the overflow interrupt comes back through
  // the flag synchroniser.
  c.push_back({"timer 2 asynchronous overflow", R"(
        rjump main)" + at(irq::kTim2Ovf) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0x20
        store [0xB6], r16
        loadk r16, 1
        store [0x70], r16
        store [0xB1], r16
        loadk r16, 0xFC
        store [0xB2], r16
        sset  I
idle:   load  r20, [0xB6]
        load  r22, [0xB2]
        rjump idle
  )", 2600, {}, {}, 1});
  // The watchdog at its shortest period: interrupt mode enters its vector at each time-out; reset
  // mode restarts the chip, which sets it up again.
  const std::string watchdog = R"(
        rjump main)" + at(irq::kWdt) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0
        store [0x54], r16
        loadk r16, 0x18
        store [0x60], r16
        store [0x60], r17
        sset  I
idle:   load  r20, [0x54]
        rjump idle
  )";
  c.push_back({"watchdog interrupts", "        loadk r17, 0x40\n" + watchdog, 1500, {}, {}, 2});
  c.push_back({"watchdog resets", "        loadk r17, 0x08\n" + watchdog, 1500, {}, {}});
  // One change of a masked port D pin: its pin-change group's flag, vector and acknowledge (port D is
  // group 3 where port A takes group 0).
  const bool port_a = kelto_b::kConfig.build == 1;
  c.push_back({"pin change taken once", R"(
        rjump main)" + at(port_a ? irq::kPc3 : irq::kPc2) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0x01
        store [)" + std::string(port_a ? "0x73" : "0x6D") + R"(], r16
        loadk r16, )" + std::string(port_a ? "0x08" : "0x04") + R"(
        store [0x68], r16
        sset  I
idle:   load  r20, [0x3B]
        rjump idle
  )", 600, {}, {{200, 0x29, 0x01}}, 1});
  c.push_back({"lock-bit write from the boot section", lockCommandProgram(), 4000, {}});
  return c;
}

struct DeviceRun {
  std::unique_ptr<Model_device> device;
  Vsim_top* chip = nullptr;
  Vsim_top::RepeatCheck check;
};

// `drop_word`: the input word of the external interrupts' activity gate left out of its list (-1:
// none), to see the checking mode catch a wrong list.
void start(DeviceRun& run, const RepeatCase& c, bool checked, int drop_word = -1) {
  run.device = checked_run::startProgram(KELTO_B_REPEAT_DEVICE, tisk_asm::assemble(c.source), [&](auto* model) {
    run.chip = static_cast<Vsim_top*>(model);
    if (checked) run.chip->m_repeatCheck = &run.check;
    if (drop_word >= 0) run.chip->buildActivityLists(Vsim_top::kGateExtIrqTriggers, static_cast<size_t>(drop_word));
  });
  Core* core = run.device->getCore(0);
  for (const auto& [address, value] : c.pokes) core->writeMemory(address, 1, &value, SEG_IO);
}

// Starts `c` under the checking mode with `seam` applied to the chip before its first cycle (a test
// seam's field set).
template <class Seam>
void startCheckedWith(DeviceRun& run, const RepeatCase& c, Seam seam) {
  Model_device::m_timeStamp = 0;
  run.device = checked_run::startProgram(KELTO_B_REPEAT_DEVICE, tisk_asm::assemble(c.source), [&](auto* model) {
    run.chip = static_cast<Vsim_top*>(model);
    run.chip->m_repeatCheck = &run.check;
    seam(*run.chip);
  });
}

void runCycles(DeviceRun& run, const RepeatCase& c) {
  checked_run::cycleWithDataWrites(*run.device, c.drives, c.cycles);
}

// A program run under the checking mode with every change mark whole: calls behind the marks are
// left out during the run and none of them is caught. `after` checks the chip at the end.
template <class After>
void expectMarkedCallsLeftOutAndRight(const RepeatCase& c, After after) {
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, true);
  const uint64_t before = run.check.gates_settled;
  runCycles(run, c);
  EXPECT_GT(run.check.gates_settled, before) << "marked calls were left out";
  EXPECT_EQ(run.check.gates_wrong, 0u);
  after(*run.chip);
  run.chip->m_repeatCheck = nullptr;
}

// The same program with `mark` no longer advanced by its writers: the checking mode must catch a
// call left out that would have changed the store.
void expectDroppedMarkCaught(const RepeatCase& c, Vsim_top::ChangeMark mark, const char* what) {
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, true);
  run.chip->m_markDropped = static_cast<int>(mark);
  runCycles(run, c);
  EXPECT_GT(run.check.gates_wrong, 0u) << what << " not advanced, and nothing was caught";
  run.chip->m_repeatCheck = nullptr;
}

// Each write stores a field after the run by a writer that does not advance the mark its readers
// follow; within 20 cycles the checking mode must find the call its mark left out.
using UnmarkedWrite = std::pair<const char*, void (*)(Vsim_top&)>;
template <size_t N>
void expectUnmarkedWritesCaught(const RepeatCase& c, const UnmarkedWrite (&writes)[N]) {
  for (const auto& [what, write] : writes) {
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, c, true);
    runCycles(run, c);
    const uint64_t wrong = run.check.gates_wrong;
    write(*run.chip);
    checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 20);
    EXPECT_GT(run.check.gates_wrong, wrong) << what << " written without its mark, and nothing was caught";
    run.chip->m_repeatCheck = nullptr;
  }
}

class KeltoB2Repeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(KeltoB2Repeat, PassesLeftOutChangeNothingAndTheRunEndsAsWithThem) {
  const RepeatCase& c = GetParam();
  // The simulated time is the process's: each run starts it from 0 and runs alone.
  DeviceRun checked, plain;
  Model_device::m_timeStamp = 0;
  start(checked, c, true);
  runCycles(checked, c);
  checked.chip->m_repeatCheck = nullptr;
  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  runCycles(plain, c);

  EXPECT_GT(checked.check.predicted, 0u) << "passes were left out";
  EXPECT_EQ(checked.check.wrong, 0u) << "a pass left out would have changed the store";
  EXPECT_GT(checked.check.gates_settled, 0u) << "activity gates left calls out";
  EXPECT_EQ(checked.check.gates_wrong, 0u) << "a call an activity gate left out would have changed the store";
  EXPECT_EQ(checked.check.rest_wrong, 0u) << "a pass that left the rest group out differed from the full pass";
  EXPECT_EQ(checked.check.edges_wrong, 0u) << "an edge the pass did not take";
  ASSERT_EQ(checked.chip->storeSize(), plain.chip->storeSize());
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the passes left out end in different stores";
  EXPECT_EQ(checked.chip->core_pc, plain.chip->core_pc);
  if (c.r21 >= 0) {
    unsigned long r21 = 0;
    plain.device->getCore(0)->peekReg(21, &r21);
    EXPECT_GE(r21, static_cast<unsigned long>(c.r21)) << "the handler ran";
  }
}

// With any one input word left out of the external interrupts' gate, the pin-edge program has a call
// that the gate leaves out and that changes the store, and the checking mode counts it (some words
// hold only bits that the program never moves: one caught word is the proof).
TEST(KeltoB2ActivityGates, CheckingModeCatchesAnInputLeftOutOfAList) {
  const RepeatCase c = cases()[8];
  ASSERT_STREQ(c.name, "pin edge wakes from power-down");
  DeviceRun probe;
  start(probe, c, false);
  const auto& gate = probe.chip->m_activity.gate[Vsim_top::kGateExtIrqTriggers];
  const int words = static_cast<int>(gate.in_end - gate.in_first);
  ASSERT_GT(words, 0);
  int caught = 0;
  for (int k = 0; k < words; ++k) {
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, c, true, k);
    runCycles(run, c);
    if (run.check.gates_wrong > 0) ++caught;
    run.chip->m_repeatCheck = nullptr;
  }
  EXPECT_GT(caught, 0) << "no list with a word left out was caught, of " << words;
}

// On an idle loop the external inputs' pins, sense and flags stand, and so does every other byte of
// the gate's words: the gate finds them standing in most passes and leaves the triggers out, with
// nothing wrong (a pin laid beside a net that moves in every pass, such as timer 2's clock while it
// follows the main clock, would make it run in every pass).
TEST(KeltoB2ActivityGates, TheExternalInterruptsGateSettlesOnAnIdleLoop) {
  const RepeatCase c{"idle loop", "idle:   rjump idle\n", 400, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, true);
  runCycles(run, c);
  const std::vector<uint64_t>& by_gate = run.check.settled_by_gate;
  const uint64_t settled = by_gate.size() > Vsim_top::kGateExtIrqTriggers ? by_gate[Vsim_top::kGateExtIrqTriggers] : 0;
  EXPECT_GT(settled, c.cycles) << "the external interrupts' gate ran in most passes of an idle loop";
  // In the passes the loop makes (the checking mode's own included) the gate's words stand: a net
  // that moves with the main clock in one of them would move them in every pass.
  const std::vector<uint64_t>& moved_by = run.check.moved_by_gate;
  const uint64_t moved = moved_by.size() > Vsim_top::kGateExtIrqTriggers ? moved_by[Vsim_top::kGateExtIrqTriggers] : 0;
  EXPECT_LT(moved * 20, settled) << "moved in " << moved << " calls, settled in " << settled;
  EXPECT_EQ(run.check.gates_wrong, 0u);
  run.chip->m_repeatCheck = nullptr;
}

// One seam's four runs: the program `c` with the seam off and on (`dropped`), each plainly and in the
// checking mode. `body` runs the program and checks what it formed; every checked run must have left
// calls out and caught the dropped compare `caught` times (none with the seam off).
template <class Body>
void forEachSeamRun(const RepeatCase& c, bool Vsim_top::*seam, const char* what, unsigned caught, Body body) {
  for (const bool dropped : {false, true}) {
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(testing::Message() << (checked ? "checked" : "plain") << (dropped ? ", dropped: " : "")
                                      << (dropped ? what : ""));
      DeviceRun run;
      Model_device::m_timeStamp = 0;
      start(run, c, checked);
      body(run, [&] { run.chip->*seam = dropped; }, dropped && !checked);
      if (checked) {
        EXPECT_GT(run.check.gates_settled, 0u) << "calls were left out";
        EXPECT_EQ(run.check.gates_wrong, dropped ? caught : 0u) << "caught where the dropped compare mattered";
      }
      run.chip->m_repeatCheck = nullptr;
    }
  }
}

// The idle memos' seams: an idle stretch lets each memo stand; `move` then moves one field the memo
// reads, as a writer that forgets no mark would, and `left` checks what the memo's call forms after 20
// more cycles (left out: the old value, only when the compare is dropped and no checking mode runs
// it). The dropped compare is caught exactly once (the run that forms the moved value; it is kept
// after that).
template <class Move, class Left>
void forEachIdleMemoSeamRun(bool Vsim_top::*seam, const char* what, Move move, Left left) {
  const RepeatCase idle{"idle", "idle: rjump idle\n", 200, {}};
  forEachSeamRun(idle, seam, what, 1, [&](DeviceRun& run, auto setSeam, bool leftOut) {
    runCycles(run, idle);
    setSeam();
    move(*run.chip);
    checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 20);
    left(*run.chip, leftOut);
  });
}

// The device configuration's lookup is left out while the five fields it reads stand. The erase
// read-back's digest reaching the value of an erased memory sets the match; with the digest no longer
// compared (`m_deviceConfigSigDropped`) the memo leaves that run out.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAKeyTheDeviceConfigMemoDoesNotCompare) {
  forEachIdleMemoSeamRun(
      &Vsim_top::m_deviceConfigSigDropped, "verify digest",
      [](Vsim_top& chip) {
        ASSERT_EQ(chip.erase_crc_match, 0u);
        chip.nvm_verify_sig =
            chip.IFLE2__DOT__fle2mod__DOT__ifle2wrtfsm_top__DOT__ifle2_verif_erase__DOT__erase_crc_expected;
      },
      [](Vsim_top& chip, bool leftOut) { EXPECT_EQ(chip.erase_crc_match, leftOut ? 0u : 1u); });
}

// The lock-bit groups' decode is left out while the fields its memo keeps stand. The core-test mode's
// enable locks self-programming; with it no longer compared (`m_lockGroupCoreTestDropped`) the memo
// leaves that run out.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAFieldTheLockGroupsMemoDoesNotCompare) {
  forEachIdleMemoSeamRun(
      &Vsim_top::m_lockGroupCoreTestDropped, "core test",
      [](Vsim_top& chip) {
        ASSERT_EQ(chip.spm_lock, 0u);
        chip.coretest_act = 1;
      },
      [](Vsim_top& chip, bool leftOut) { EXPECT_EQ(chip.spm_lock, leftOut ? 0u : 1u); });
}

// The self-programming nets are left out after an idle run while the fields their memo keeps stand.
// In the lock-bit write from the boot section the write strobe arms the command and the instruction
// latches the lock byte. With the strobe no longer compared (`m_spmStrobeDropped`) the call that would
// arm the command is left out: without the checking mode the command is never armed, with it the call
// is caught.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAStrobeTheSelfProgrammingMemoDoesNotCompare) {
  const RepeatCase c{"lock-bit write", lockCommandProgram(), 400, {}};
  forEachSeamRun(c, &Vsim_top::m_spmStrobeDropped, "strobe", 1, [&](DeviceRun& run, auto setSeam, bool lost) {
    setSeam();
    bool armed = false;
    for (unsigned k = 0; k < c.cycles; ++k) {
      checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 1);
      armed = armed || run.chip->spm_ctrl_b3 != 0;
    }
    EXPECT_EQ(armed, !lost) << "the run arms the command";
  });
}

// The CPU clock's system registers are left out on an edge that would commit each of them as it
// stands. A program waits, then writes the sleep-mode register (mode 6, sleep not enabled) and the
// MCU control register's bit 4: with the write strobe no longer asked (`m_systemRegsStrobeDropped`)
// the edge that takes the write is left out, so without the checking mode the registers keep their
// reset values; with it that edge is caught (once: the run it makes commits the write, and the
// registers then stand again).
TEST(KeltoB2ValueMemo, CheckingModeCatchesAWriteTheSystemRegistersRestTestDoesNotAskFor) {
  const RepeatCase c{"sleep-mode write", R"(
)" + waitLoop("wait", 40) + R"(
        loadk r16, 0x0C
        iowrite 0x33, r16
        loadk r16, 0x10
        iowrite 0x35, r16
idle:   rjump idle
)", 300, {}};
  forEachSeamRun(c, &Vsim_top::m_systemRegsStrobeDropped, "strobe", 2, [&](DeviceRun& run, auto setSeam, bool lost) {
    setSeam();
    runCycles(run, c);
    const Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.sleep_mode_sm, lost ? 0u : 6u);
    EXPECT_EQ(chip.sleep_mode_copy, lost ? 0u : 12u);
    EXPECT_EQ(chip.mcu_ctrl_b4, lost ? 0u : 1u);
  });
}

// The port registers are left out on a CPU clock edge that would commit each of them as it stands
// (no select of a direction, output or pin register, port D's override off). A program waits, then
// writes port B's direction and output and toggles two of port C's outputs through its pin register:
// with the selects no longer asked (`m_portRegsSelectsDropped`) the edges that take the writes are
// left out, so without the checking mode the registers keep their reset values; with it each of the
// three edges is caught (once: the run it makes commits the write).
TEST(KeltoB2ValueMemo, CheckingModeCatchesAPortRegisterWriteTheRestTestDoesNotAskFor) {
  const RepeatCase c{"port register writes", R"(
)" + waitLoop("wait", 40) + R"(
        loadk r16, 0x0F
        iowrite 0x04, r16
        loadk r16, 0x05
        iowrite 0x05, r16
        loadk r16, 0x03
        iowrite 0x06, r16
idle:   rjump idle
)", 300, {}};
  forEachSeamRun(c, &Vsim_top::m_portRegsSelectsDropped, "selects", 3, [&](DeviceRun& run, auto setSeam, bool lost) {
    setSeam();
    runCycles(run, c);
    const Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.port[kelto_b::kPortB].dir, lost ? 0u : 0x0Fu);
    EXPECT_EQ(chip.port[kelto_b::kPortB].out, lost ? 0u : 0x05u);
    EXPECT_EQ(chip.port[kelto_b::kPortC].out, lost ? 0u : 0x03u);
  });
}

// The external and pin-change interrupts' registers are left out on an I/O clock edge that would
// commit each of them as it stands. A program waits, then writes external input 0's mask bit and its
// sense (falling edge; a sense that selects an edge keeps the registers out of the rest test): with
// the write strobe no longer asked (`m_extIrqRegsStrobeDropped`) the edges that take the writes are
// left out, so without the checking mode the mask and the sense keep their reset values; with it
// each of the two is caught once.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAWriteTheExternalInterruptsRestTestDoesNotAskFor) {
  const RepeatCase c{"sense and mask write", R"(
)" + waitLoop("wait", 40) + R"(
        loadk r16, 1
        iowrite 0x1D, r16
        loadk r16, 2
        store [0x0069], r16
idle:   rjump idle
)", 300, {}};
  forEachSeamRun(c, &Vsim_top::m_extIrqRegsStrobeDropped, "strobe", 2, [&](DeviceRun& run, auto setSeam, bool lost) {
    setSeam();
    runCycles(run, c);
    const Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.ext_irq_sense, lost ? 0u : 2u);
    EXPECT_EQ(chip.ext_irq_mask, lost ? 0u : 1u);
    EXPECT_EQ(chip.ext_irq_req, 0u) << "no edge on the pin";
  });
}

// The ripple counters' stage clocks above stage 0 are formed only when their count moved. Start-up
// delay counter A's stage flip-flops, moved while the counter is held in its clear (no stage clock
// edge then moves them back), move the counter's view: with the count compared its stage clocks are
// formed again, with the compare dropped (`m_stageClockCountDropped`) they keep the old count's.
TEST(KeltoB2ValueMemo, CheckingModeCatchesACountTheStageClockMemoDoesNotCompare) {
  forEachIdleMemoSeamRun(
      &Vsim_top::m_stageClockCountDropped, "count",
      [](Vsim_top& chip) {
        ASSERT_EQ(chip.reset_delay_a_clr, 1u);
        ASSERT_EQ(chip.reset_delay_a, 0u);
        ASSERT_EQ(chip.clk_rstdly[1], 1u);
        chip.reset_delay_a_ff = 2;
      },
      [](Vsim_top& chip, bool leftOut) {
        EXPECT_EQ(chip.reset_delay_a, 2u);
        EXPECT_EQ(chip.clk_rstdly[1], leftOut ? 1u : 0u);
      });
}

// The pads memos' seams: each program runs plain and checked, with the seam's compare kept and
// dropped; `body` checks what the program shows on the pins, and every checked run must have left
// calls out and caught the dropped compare exactly once (the run that takes the moved input).
template <class Body>
void forEachPadsSeamRun(const RepeatCase& c, bool Vsim_top::*seam, const char* what, Body body) {
  for (const bool dropped : {false, true}) {
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(testing::Message() << (checked ? "checked" : "plain") << (dropped ? ", dropped: " : "")
                                      << (dropped ? what : ""));
      DeviceRun run;
      Model_device::m_timeStamp = 0;
      start(run, c, checked);
      run.chip->*seam = dropped;
      runCycles(run, c);
      body(run, dropped, checked);
      if (checked) {
        EXPECT_GT(run.check.gates_settled, 0u) << "calls were left out";
        EXPECT_EQ(run.check.gates_wrong, dropped ? 1u : 0u) << "caught once: the run takes the moved input";
      }
      run.chip->m_repeatCheck = nullptr;
    }
  }
}

// The pads stand on an idle loop and are left out; the program then switches serial port 0's
// transmitter on, which takes pin D1 as an output. With the memo comparing the ports' control B the
// pads run again and drive the pin; with that compare dropped they are left out (the pin is taken
// only once another input of the pads moves), and the checking mode catches the call left out.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAFieldThePadsMemoDoesNotCompare) {
  const RepeatCase c{"transmitter on after an idle stretch", R"(
        rjump main
        .org 0x40
main:   loadk r17, 200
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x08
        store [0xC1], r16
idle:   rjump idle
  )", 1000, {}};
  forEachPadsSeamRun(c, &Vsim_top::m_padsTxEnableDropped, "control B", [](DeviceRun& run, bool, bool) {
    Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.usart[0].ctrl_b & 0x08u, 0x08u) << "the transmitter was switched on";
    EXPECT_EQ(chip.port[kelto_b::kPortD].pad_oe & 2u, 2u) << "pin D1 driven";
  });
}

// Each port's pads stand on a memo of their own. Port C's read SPI 1's client select, pin E2 of port
// E: with SPI 1 enabled as a client and the select held high by the host, an idle stretch leaves them
// out; the host then pulls the select low, and the selected unit's data output takes pin C0 (an output
// by its direction bit, which the unit overrides to an input while it is not selected). With port
// E's pins compared by port C's memo the pads run again; with that compare dropped
// (`m_padsSelectPinDropped`) they are left out and the pin is never taken, and the checking mode
// catches the call left out.
TEST(KeltoB2ValueMemo, CheckingModeCatchesAPinOfAnotherPortThePadsMemoDoesNotCompare) {
  if constexpr (kelto_b::kConfig.spi_ports < 2) GTEST_SKIP() << "the build has one SPI unit";
  const RepeatCase c{"SPI 1 selected after an idle stretch", R"(
        rjump main
        .org 0x40
main:   loadk r17, 100
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x01
        store [0x27], r16
        loadk r16, 0x40
        store [0xAC], r16
idle:   rjump idle
  )", 1200, {}, {{100, 0x2C, 0x04}}};
  forEachPadsSeamRun(c, &Vsim_top::m_padsSelectPinDropped, "select pin", [](DeviceRun& run, bool dropped, bool checked) {
    Vsim_top& chip = *run.chip;
    ASSERT_EQ(chip.spi[1].ctrl & 0x40u, 0x40u) << "SPI 1 was enabled";
    ASSERT_EQ(chip.port[kelto_b::kPortC].pad_oe & 1u, 0u) << "pin C0 released while the select is high";
    checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{{0, 0x2C, 0x00}}, 300);
    EXPECT_EQ(chip.port[kelto_b::kPortC].pad_oe & 1u, dropped && !checked ? 0u : 1u) << "pin C0 driven";
  });
}

// Timer 1 stands, counts on the prescaler's eighth, stops, has its force-compare bits written and
// sees an edge on its capture pin while it stands; SPI 0 is stopped by its power-reduction bit and
// SPI 1 is off: the change marks leave
// the 16-bit timers' and the SPI units' per-pass calls out while they stand (the checking mode runs
// each such call and must see it change nothing). With a mark no longer advanced by its writers, or
// a field stored by a writer that does not advance its mark, a call is left out that would have
// changed the store, and the checking mode sees it.
TEST(KeltoB2ChangeMarks, CheckingModeCatchesAMarkItsWritersDoNotAdvance) {
  const RepeatCase c{"timer 1 started, stopped, forced", R"(
        rjump main
        .org 0x40
main:   loadk r16, 0x04
        store [0x64], r16
        loadk r17, 30
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 2
        store [0x81], r16
        loadk r17, 30
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        store [0x81], r16
        loadk r17, 30
wait3:  dec   r17
        brclr Z, wait3
        loadk r16, 0xC0
        store [0x82], r16
idle:   rjump idle
  )", 700, {}, {{400, 0x23, 0x01}, {500, 0x23, 0x00}}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_GT(m.tim16[kelto_b::kTimer1].count, 0u) << "the timer counted while it ran";
  });
  // Writers that no longer advance the write selects' or the events' mark.
  expectDroppedMarkCaught(c, Vsim_top::kMarkIoWriteSelects, "the write selects' mark");
  expectDroppedMarkCaught(c, Vsim_top::kMarkTimer16Events, "the 16-bit timers' events' mark");
  // The units' marks move on the same passes as the write selects' for every writer this program
  // reaches (a register write moves both), so each is shown with a field stored, after the run, by a
  // writer that does not advance its mark. (A pin or reset stored so is still seen: port B's pin net
  // and the write strobe follow them and their writers advance the pins' and the selects' marks.)
  const UnmarkedWrite writes[] = {
      {"a 16-bit timer's clock select", [](Vsim_top& m) { m.tim16[kelto_b::kTimer1].clk_sel = 2; }},
      {"a stopped SPI unit's shift register", [](Vsim_top& m) { m.spi[0].data = 0x80; }},
      {"a serial port's bit count, the port off", [](Vsim_top& m) { m.usart[0].rx_bitcnt = 5; }},
      {"timer 2's registered compare match", [](Vsim_top& m) { m.tim2_match_a_prev = 1; }},
      {"timer 0's overflow flag", [](Vsim_top& m) { m.tim0_ovf_flag = 1; }},
  };
  expectUnmarkedWritesCaught(c, writes);
}

// The timers' flag summary behind the marks of timer 0's unit and the 16-bit timers' units: timer 0,
// started after an idle stretch in which the summary was left out, counts to its overflow and is
// stopped again. With its mark kept nothing is wrong and the summary shows the flag; with timer 0's
// block no longer advancing it, the summary is left out past the new clock select and the flag, and
// the checking mode catches it.
TEST(KeltoB2ChangeMarks, TheFlagSummaryFollowsATimerStartedAfterAnIdleStretch) {
  const RepeatCase c{"timer 0 started after an idle stretch", R"(
        rjump main
        .org 0x40
main:   loadk r17, 60
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 1
        store [0x45], r16
        loadk r17, 120
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        store [0x45], r16
idle:   rjump idle
  )", 700, {}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_EQ(m.tim0_ovf_flag, 1u) << "timer 0 overflowed while it ran";
    EXPECT_EQ(m.tim_flag_vec & 2u, 2u) << "the summary shows timer 0's overflow";
    EXPECT_EQ(m.tim_any_clock, 0u) << "no timer has a clock selected at the end";
  });
  expectDroppedMarkCaught(c, Vsim_top::kMarkTimer0Unit, "timer 0's mark");
}

// The core's memory and operand paths, its pre-decode, boot-section decode, result stage and
// sequencing behind their inputs' marks: a loop that stores to and loads from the SRAM, multiplies,
// calls and pushes, then the idle loop. In the passes of the CPU clock's falling edge the core's parts
// are left out with nothing wrong, and the values the program formed arrive; with the paths' mark no
// longer advanced by its writers (the core's registers, the register file, the SRAM read ports), the
// core registers' mark (the pre-decode's) or the decode mark (the paths' runs, the product on the
// falling edge), the checking mode catches a pass that left them out.
TEST(KeltoB2ChangeMarks, TheCorePathsFollowTheirWritersAndADroppedMarkIsCaught) {
  const RepeatCase c{"SRAM, multiplier and stack", R"(
        rjump main
        .org 0x40
main:   loadk r17, 12
        loadk r18, 3
loop:   store [0x0120], r17
        load  r19, [0x0120]
        mulu  r19, r18
        rcall keep
        push  r0
        pop   r20
        dec   r17
        brclr Z, loop
idle:   rjump idle
keep:   copy  r21, r20
        return
  )", 600, {}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_EQ(m.core_regs[10] & 0xFFu, 3u) << "r20 holds the last product, 1 * 3";
    EXPECT_EQ(m.core_regs[10] >> 8, 6u) << "r21 holds the product before it, 2 * 3";
  });
  expectDroppedMarkCaught(c, Vsim_top::kMarkCorePaths, "the core paths' mark");
  expectDroppedMarkCaught(c, Vsim_top::kMarkCoreRegs, "the core registers' mark");
  expectDroppedMarkCaught(c, Vsim_top::kMarkCoreDecode, "the core's decode mark");
}

// What the core's result stage and sequencing read of the values formed in every pass outside the
// core they compare themselves. With the CPU clock stopped by an idle sleep, a timer's overflow raises
// the interrupt request in a pass in which no mark of the core moves: the stage runs on the compare
// and the request wakes the core into the handler. With the request's byte left out of the compare,
// the stage is left out past the request and the checking mode catches it.
TEST(KeltoB2ChangeMarks, TheCoreStageComparesWhatItReadsOutsideTheCoreAndADroppedInputIsCaught) {
  const RepeatCase c{"timer 0 overflow wakes an idle sleep", R"(
        rjump main)" + at(irq::kTim0Ovf) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 1
        store [0x6E], r16
        iowrite 0x25, r16
        iowrite 0x33, r16
        sset  I
idle:   sleep
        rjump idle
  )", 700, {}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_GE(m.core_regs[10] >> 8, 2u) << "r21: the overflow woke the core into its handler twice";
  });
  struct Lane {
    const char* what;
    Vsim_top::CoreStageInputs dropped;  // the byte lanes left out of the compare
  };
  const Lane lanes[] = {
      {"the interrupt request", uint64_t{0xFF} << 48},
  };
  for (const Lane& lane : lanes) {
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, c, true);
    run.chip->m_coreStageCompared = ~lane.dropped;
    runCycles(run, c);
    EXPECT_GT(run.check.gates_wrong, 0u) << lane.what << " left out of the compare, and nothing was caught";
    run.chip->m_repeatCheck = nullptr;
  }
}

// The interrupt request vector behind the sources' flags' mark: each source's step advances it when
// it stores a different flag or enable, and the external inputs' requests the call compares itself.
// Timer 0's overflow wakes an idle sleep (its clocked block stores the flag); serial port 0's
// data-register-empty interrupt, switched on while both transmit slots are full, is taken when a
// slot empties (the sequencer nets form the empty flag); a port D pin driven by the host moves a
// pin-change group's flag (the I/O clock's registers). Between them the request is left out with
// nothing wrong and each handler runs; with the mark not advanced, the interrupt is not taken and
// the checking mode catches the call left out.
TEST(KeltoB2ChangeMarks, TheInterruptRequestFollowsItsSourcesAndADroppedMarkIsCaught) {
  const bool port_a = kelto_b::kConfig.build == 1;
  const RepeatCase cases[] = {
      {"timer 0 overflow wakes an idle sleep", R"(
        rjump main)" + at(irq::kTim0Ovf) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 1
        store [0x6E], r16
        iowrite 0x25, r16
        sset  I
idle:   sleep
        rjump idle
  )", 700, {}, {}, 2},
      {"serial port data register emptied", R"(
        rjump main)" + at(irq::kUsart0Udre) + R"(        inc   r21
        loadk r16, 0x08
        store [0xC1], r16
        ireturn
        .org 0x40
main:   loadk r16, 0
        store [0xC5], r16
        store [0xC4], r16
        loadk r16, 0x06
        store [0xC2], r16
        loadk r16, 0x08
        store [0xC1], r16
        loadk r16, 0x55
        store [0xC6], r16
        store [0xC6], r16
        loadk r16, 0x28
        store [0xC1], r16
        sset  I
idle:   rjump idle
  )", 700, {}, {}, 1},
      {"pin change from the host", R"(
        rjump main)" + at(port_a ? irq::kPc3 : irq::kPc2) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0x01
        store [)" + std::string(port_a ? "0x73" : "0x6D") + R"(], r16
        loadk r16, )" + std::string(port_a ? "0x08" : "0x04") + R"(
        store [0x68], r16
        sset  I
idle:   rjump idle
  )", 500, {}, {{200, 0x29, 0x01}}, 1},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    expectMarkedCallsLeftOutAndRight(c, [&](const Vsim_top& m) {
      EXPECT_GE(static_cast<int>(m.core_regs[10] >> 8), c.r21) << "r21: the handler ran";
    });
    expectDroppedMarkCaught(c, Vsim_top::kMarkIrqFlags, "the interrupt flags' mark");
  }
}

// The clock controller's nets behind the clock inputs' mark: after an idle stretch in which its nets
// are images for the clock sources' levels, a program stops timer 0's clock by its power-reduction
// bit, or switches the system prescaler (0x80, then the select inside the change window). With the
// mark kept nothing is wrong and the clocks follow; with the mark not advanced, the images go on past
// the new setting and the checking mode catches them.
TEST(KeltoB2ChangeMarks, TheClockNetsFollowTheirSlowInputsAndADroppedMarkIsCaught) {
  const std::string idle_stretch = R"(
        rjump main
        .org 0x40
main:   loadk r17, 60
wait:   dec   r17
        brclr Z, wait
)";
  struct ClockCase {
    RepeatCase run;
    std::function<void(const Vsim_top&)> check;
  };
  const ClockCase cases[] = {
      {{"timer 0's power-reduction bit set after an idle stretch", idle_stretch + R"(
        loadk r16, 0x20
        store [0x64], r16
idle:   rjump idle
  )", 600, {}},
       [](const Vsim_top& m) {
         EXPECT_EQ(m.power_reduce0, 0x20u);
         EXPECT_EQ(m.clk_tim0, 1u) << "timer 0's clock is held high";
         EXPECT_EQ(m.clk_tim1, m.clk_io) << "timer 1's clock still runs";
       }},
      {{"prescaler switched to 4 by firmware after an idle stretch", idle_stretch + R"(
        loadk r16, 0x80
        loadk r18, 0x02
        store [0x61], r16
        store [0x61], r18
idle:   rjump idle
  )", 600, {}},
       [](const Vsim_top& m) { EXPECT_EQ(m.clk_prescale_act, 2u) << "divided by 4"; }},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.run.name);
    expectMarkedCallsLeftOutAndRight(c.run, c.check);
    expectDroppedMarkCaught(c.run, Vsim_top::kMarkClockInputs, "the clock inputs' mark");
  }
}

// The clock controller's images keep the bit map of their nets, from which the pass forms the edge
// bits of the run. On a counting loop the images stand for the nets in part of the passes and their
// maps are the nets: the checking mode, which forms the bits again from the nets after every pass,
// finds nothing. With the images' maps missing the core's clock (the seam; the images are formed again
// under it), the core's rising edges are lost wherever an image stands, so the loop goes wrong (it
// counts differently), and the checking mode catches it.
TEST(KeltoB2ChangeMarks, TheClockImagesMapsAreTheirNetsAndAMapMissingTheCoreClockIsCaught) {
  const RepeatCase c{"a counting loop", R"(
        rjump main
        .org 0x40
main:   inc   r20
        rjump main
  )", 400, {}};
  unsigned whole = 0;  // what the loop counts with the maps whole and no checking mode
  for (const bool seam : {false, true}) {
    for (const bool checking : {false, true}) {
      SCOPED_TRACE(std::string(seam ? "maps without the core's clock" : "maps whole") + (checking ? ", checking" : ""));
      DeviceRun run;
      Model_device::m_timeStamp = 0;
      start(run, c, checking);
      if (seam) {
        run.chip->m_markDropped = kelto_b::chain_seams::kImageBitsDropCoreClock;
        run.chip->forgetMarks();
      }
      runCycles(run, c);
      const unsigned counted = run.chip->core_regs[10] & 0xFFu;  // r20
      if (seam && checking) {
        EXPECT_GT(run.check.edges_wrong, 0u);
      } else if (seam) {
        EXPECT_NE(counted, whole) << "the core's rising edges were lost";
      } else {
        if (!checking) whole = counted;
        EXPECT_GE(counted, 100u) << "the loop counted";
        EXPECT_EQ(counted, whole) << "the checking mode's run counts as the plain one";
        EXPECT_EQ(run.check.edges_wrong, 0u);
      }
      run.chip->m_repeatCheck = nullptr;
    }
  }
}

// The reset controller behind the reset inputs' mark (and the clock inputs', the interrupt flags' and
// the reset's): a watchdog armed in reset mode restarts the chip, whose firmware then finds the
// watchdog's flag, clears the flags and stops the watchdog; a watchdog in interrupt mode wakes a
// power-down sleep through the wake-up request. With the marks kept the controller is left out with
// nothing wrong between the events; with the reset inputs' mark not advanced (the start-up delay's
// output, the sleep decodes, the watchdog's handshake), the checking mode catches it. The power
// sequencer stands behind the power inputs' mark on the same programs (the reset and the sleep move
// its state): with that mark not advanced, the checking mode catches it too.
TEST(KeltoB2ChangeMarks, TheResetControllerFollowsAWatchdogResetAndAWakeUpAndADroppedMarkIsCaught) {
  struct ResetCase {
    RepeatCase run;
    std::function<void(const Vsim_top&)> check;
  };
  const ResetCase cases[] = {
      {{"watchdog reset, then the flags cleared and the watchdog stopped", R"(
        rjump main
        .org 0x40
main:   load  r20, [0x54]
        loadk r16, 0
        store [0x54], r16
        loadk r16, 0x18
        loadk r17, 0x08
        skipclr r20, 3
        loadk r17, 0
        store [0x60], r16
        store [0x60], r17
idle:   rjump idle
  )", 1500, {}},
       [](const Vsim_top& m) {
         EXPECT_EQ(m.core_regs[10] & 0x08u, 0x08u) << "r20: the start after the watchdog's reset found its flag";
         EXPECT_EQ(m.reset_flag_vec, 0u) << "the firmware cleared the flags";
         EXPECT_EQ(m.sys_reset, 0u);
       }},
      {{"watchdog interrupt wakes a power-down sleep", R"(
        rjump main)" + at(irq::kWdt) + R"(        inc   r21
        ireturn
        .org 0x40
main:   loadk r16, 0x18
        loadk r17, 0x40
        store [0x60], r16
        store [0x60], r17
        loadk r16, 0x05
        iowrite 0x33, r16
        sset  I
idle:   sleep
        rjump idle
  )", 1500, {}},
       [](const Vsim_top& m) {
         EXPECT_GE(m.core_regs[10] >> 8, 2u) << "r21: the watchdog woke the core into its handler twice";
       }},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.run.name);
    expectMarkedCallsLeftOutAndRight(c.run, c.check);
    expectDroppedMarkCaught(c.run, Vsim_top::kMarkResetInputs, "the reset inputs' mark");
    expectDroppedMarkCaught(c.run, Vsim_top::kMarkPowerInputs, "the power inputs' mark");
  }
}

// The pin takeover and the clock select nets behind their marks, on two programs of the repeat cases:
// timer 2 switched to its asynchronous clock makes the select nets put the crystal on B6 and B7 (the
// oscillator mode the pins follow), and a power-down sleep moves the power sequencer's state, which
// the select nets read. Under the checking mode both calls are left out with nothing wrong; with the
// pin inputs' or the select inputs' mark no longer advanced by its writers, the checking mode catches
// the call left out.
TEST(KeltoB2ChangeMarks, ThePinTakeoverAndTheClockSelectNetsFollowTheirMarksAndADroppedMarkIsCaught) {
  struct MarkRow {
    const char* program;
    Vsim_top::ChangeMark mark;
    const char* what;
    std::function<void(const Vsim_top&)> check;
  };
  const MarkRow rows[] = {
      {"timer 2 asynchronous overflow", Vsim_top::kMarkPinInputs, "the pin inputs' mark",
       [](const Vsim_top& m) {
         EXPECT_EQ(m.osc_mode, 2u) << "the low-frequency crystal is selected";
         EXPECT_EQ(m.port[kelto_b::kPortB].ovr2_en & 0xC0u, 0xC0u) << "its pins are taken";
       }},
      {"power-down sleep", Vsim_top::kMarkClockSelectInputs, "the clock select inputs' mark",
       [](const Vsim_top& m) { EXPECT_EQ(m.core_regs[10] & 0xFFu, 0u) << "r20: the core still sleeps"; }},
  };
  const std::vector<RepeatCase> all = cases();
  for (const MarkRow& row : rows) {
    SCOPED_TRACE(row.program);
    const auto c = std::find_if(all.begin(), all.end(), [&](const RepeatCase& r) { return std::string(r.name) == row.program; });
    ASSERT_NE(c, all.end());
    expectMarkedCallsLeftOutAndRight(*c, row.check);
    expectDroppedMarkCaught(*c, row.mark, row.what);
  }
}

// The serial ports' nets behind their units' mark: a port that sends and receives a byte and is then
// switched off. Its nets are left out once it stands, with nothing wrong; with the units' mark not
// advanced by the port's steps, the checking mode catches a call wrongly left out.
TEST(KeltoB2ChangeMarks, CheckingModeCatchesASerialPortStepThatDoesNotAdvanceItsMark) {
  const RepeatCase c{"serial port sends, then off", R"(
        rjump main
        .org 0x40
main:   loadk r16, 0
        store [0xC5], r16
        store [0xC4], r16
        loadk r16, 0x06
        store [0xC2], r16
        loadk r16, 0x18
        store [0xC1], r16
        loadk r16, 0x55
        store [0xC6], r16
        loadk r17, 200
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0
        store [0xC1], r16
idle:   rjump idle
  )", 1500, {}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_EQ(m.usart[0].ctrl_b & 0x18u, 0u) << "the port was switched off";
  });
  expectDroppedMarkCaught(c, Vsim_top::kMarkUsartUnits, "the serial ports' mark");
}

// The pads behind their mark: after an idle stretch in which every port stands and the pads are left
// out, a program takes a pin by a peripheral, with nothing in the ports moving: SPI 0 enabled as host
// drives its clock pin B5 (an output driven high until then) low; timer 0's compare output A, set on a
// match, drives D6 high (timer 0 stores its outputs through the 8-bit timers' shared edge). Under the
// checking mode the pads follow with nothing wrong; with the pads' mark no longer advanced, they are
// left out past the change and the checking mode catches it.
TEST(KeltoB2ChangeMarks, ThePadsFollowAPeripheralThatTakesAPinAndADroppedMarkIsCaught) {
  struct Row {
    RepeatCase program;
    void (*after)(const Vsim_top&);
  };
  const Row rows[] = {
      {{"SPI 0 enabled as host after an idle stretch", R"(
        rjump main
        .org 0x40
main:   loadk r16, 0x2C
        store [0x24], r16
        store [0x25], r16
        loadk r17, 100
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x50
        store [0x4C], r16
idle:   rjump idle
  )", 600, {}},
       [](const Vsim_top& m) {
         EXPECT_EQ(m.spi[0].ctrl & 0x50u, 0x50u) << "SPI 0 enabled as host";
         EXPECT_EQ(m.port[kelto_b::kPortB].pins & 0x24u, 0x04u) << "B5 follows the clock, B2 stays high";
       }},
      {{"timer 0's compare output set on a match", R"(
        rjump main
        .org 0x40
main:   loadk r16, 0x40
        store [0x2A], r16
        loadk r17, 100
wait:   dec   r17
        brclr Z, wait
        loadk r16, 40
        store [0x47], r16
        loadk r16, 0xC2
        store [0x44], r16
        loadk r16, 1
        store [0x45], r16
idle:   rjump idle
  )", 700, {}},
       [](const Vsim_top& m) {
         EXPECT_EQ(m.tim0_out_a, 1u) << "the match set the output";
         EXPECT_EQ(m.port[kelto_b::kPortD].pins & 0x40u, 0x40u) << "D6 driven high";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.program.name);
    expectMarkedCallsLeftOutAndRight(row.program, row.after);
    expectDroppedMarkCaught(row.program, Vsim_top::kMarkPads, "the pads' mark");
  }
}

// The NVM controller's command glue and start-up nets behind the NVM nets' mark, the fuse latches and
// decode behind the fuse inputs' mark: from power-on (the start-up loads the rows and the fuses), a
// program starts an EEPROM write. Under the checking mode nothing is wrong and the byte is written; with
// the NVM nets' mark no longer advanced by its writers the checking mode catches a call left out. After
// an idle loop (the controller idle, every call left out), a field the calls read stored without its
// mark is caught too.
TEST(KeltoB2ChangeMarks, TheNvmAndFuseNetsFollowTheStartUpAndAnEepromWriteAndADroppedMarkIsCaught) {
  const RepeatCase c{"EEPROM byte written and read back", R"(
        rjump main
        .org 0x40
main:   loadk r16, 0
        iowrite 0x22, r16
        loadk r16, 0x10
        iowrite 0x21, r16
        loadk r16, 0xA5
        iowrite 0x20, r16
        loadk r16, 0x04
        iowrite 0x1F, r16
        loadk r16, 0x02
        iowrite 0x1F, r16
idle:   rjump idle
  )", 3000, {}};
  expectMarkedCallsLeftOutAndRight(c, [](const Vsim_top& m) {
    EXPECT_EQ(m.eeprom_bytes[0x10], 0xA5u) << "the EEPROM byte was written";
  });
  expectDroppedMarkCaught(c, Vsim_top::kMarkNvmNets, "the NVM nets' mark");
  const RepeatCase idle{"idle loop", "idle: rjump idle\n", 1500, {}};
  const UnmarkedWrite writes[] = {
      {"the row latch's write enable (the glue alone reads it)", [](Vsim_top& m) { m.nvm_row_wr_en = 1; }},
      {"the start-up sequence's state", [](Vsim_top& m) { m.nvm_tmo_flags = 32; }},
      {"the low fuse latch (the latches alone store it)", [](Vsim_top& m) { m.fuse_low_latch = 0; }},
      {"the clock-failure decode (the fuse decode alone stores it)",
       [](Vsim_top& m) { m.cfd = static_cast<uint8_t>(m.cfd ^ 1u); }},
  };
  expectUnmarkedWritesCaught(idle, writes);
}

// Outputs of marked calls and memos that other marked calls read are not compared by the readers:
// the writer's run advances its readers' marks when it moves them (the kept outputs). A row runs a
// program under the checking mode; where only the start-up moves the writer's inputs, it then stores
// an input the writer compares itself, so that the writer runs and moves its outputs. With the
// writer's advance nothing is wrong; with that output's advance dropped (m_markedOutputDropped) the
// checking mode catches a reader left out. (The other kept outputs move, in the programs here, only
// with the start-up or on passes in which a mark of their readers moves too; the pass-order script
// checks their writers.)
TEST(KeltoB2ChangeMarks, AWriterThatMovesAKeptOutputAdvancesItsReadersAndADroppedOneIsCaught) {
  struct Row {
    const char* what;
    Vsim_top::KeptOutput output;
    const char* program;        // one of the repeat programs, or the idle loop
    void (*write)(Vsim_top&);   // after the run, an input the writer compares (nullptr: the run alone)
  };
  const Row rows[] = {
      // The low fuse moves the low fuse latch, which the clock controller's select nets read.
      {"the fuse latches", Vsim_top::kKeptFuseLatches, "idle loop",
       [](Vsim_top& m) { m.fuse_low = static_cast<uint8_t>(m.fuse_low ^ 0x0Fu); }},
      // Sleep entry: the pre-decode's sleep requests move the power sequencer's state.
      {"the pre-decode's sleep requests", Vsim_top::kKeptSleepRequests, "power-down sleep", nullptr},
  };
  std::vector<RepeatCase> all = cases();
  all.push_back({"idle loop", "idle: rjump idle\n", 1500, {}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto c = std::find_if(all.begin(), all.end(), [&](const RepeatCase& r) { return std::string(r.name) == row.program; });
    ASSERT_NE(c, all.end());
    for (const bool dropped : {false, true}) {
      DeviceRun run;
      Model_device::m_timeStamp = 0;
      start(run, *c, true);
      if (dropped && row.write == nullptr) run.chip->m_markedOutputDropped = static_cast<int>(row.output);
      runCycles(run, *c);
      uint64_t wrong = row.write == nullptr ? 0 : run.check.gates_wrong;
      if (row.write != nullptr) {
        if (dropped) run.chip->m_markedOutputDropped = static_cast<int>(row.output);
        row.write(*run.chip);
        checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 20);
      }
      wrong = run.check.gates_wrong - wrong;
      if (dropped)
        EXPECT_GT(wrong, 0u) << row.what << ": its readers' marks not advanced, and nothing was caught";
      else
        EXPECT_EQ(wrong, 0u) << row.what << ": a reader was left out with its marks advanced";
      run.chip->m_repeatCheck = nullptr;
    }
  }
}

// The repeat lists are written into fixed-size snapshots with no bound check in the pass; the model
// measures them once when it is made and stops there rather than run with a list that overruns.
TEST(KeltoB2RepeatSnapshot, EveryListFitsItsSnapshotAndALongerOneStopsTheModel) {
  const RepeatCase c{"idle", "idle: rjump idle\n", 1, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, false);
  const size_t longest = run.chip->longestRepeatList();
  EXPECT_GT(longest, 100u);  // the list taken at the start of the pass
  EXPECT_LE(longest, Vsim_top::kRepeatSnapshotCapacity);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(run.chip->checkRepeatCapacity(longest - 1), "outgrew its");
}

// The start list takes most of its signals as one run of the store (LateInputs): with one of them left
// out of the repeat test's compare (`m_startListDropped`), a pass that would change the store is
// left out, and the checking mode catches it (two fields the CRC program moves late in a pass).
TEST(KeltoB2RepeatSnapshot, ASignalLeftOutOfTheStartListsRunIsCaught) {
  struct Row {
    const char* what;
    size_t at;
    const RepeatCase* program;
  };
  const std::vector<RepeatCase> all = cases();
  const auto program = [&all](const char* name) {
    return &*std::find_if(all.begin(), all.end(), [name](const RepeatCase& c) { return std::string(c.name) == name; });
  };
  const Row rows[] = {
      {"the clock controller's run synchroniser", offsetof(kelto_b::LateInputs, clk_run_sync), program("crc16")},
      {"the start-up tap", offsetof(kelto_b::LateInputs, start_tap_q), program("crc16")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    DeviceRun run;
    startCheckedWith(run, *row.program, [&](Vsim_top& chip) { chip.m_startListDropped = static_cast<int>(row.at); });
    runCycles(run, *row.program);
    EXPECT_GT(run.check.wrong, 0u) << "left out of the compare, and nothing was caught";
    run.chip->m_repeatCheck = nullptr;
  }
}

// A pass takes held edges when the last pass's end renewed a held copy (m_heldCopiesMoved), without
// comparing the copies. With the end of the pass made to drop that a copy moved (m_heldCopiesKept
// 0), the checking mode finds at the change test a held copy that differs from its previous value
// where the flag says none, and counts it (the start-up's and the interrupt's held nets move); kept,
// it finds none.
TEST(KeltoB2RepeatSnapshot, AHeldCopyMovedWhereThePassKeptNoneIsCaught) {
  const std::vector<RepeatCase> all = cases();
  const RepeatCase& program = *std::find_if(all.begin(), all.end(), [](const RepeatCase& c) {
    return std::string(c.name) == "eeprom ready interrupt";
  });
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "kept");
    DeviceRun run;
    startCheckedWith(run, program, [&](Vsim_top& chip) { chip.m_heldCopiesKept = dropped ? 0 : 1; });
    runCycles(run, program);
    if (dropped)
      EXPECT_GT(run.check.edges_wrong, 0u) << "a held copy's move dropped, and nothing was caught";
    else
      EXPECT_EQ(run.check.edges_wrong, 0u);
    EXPECT_EQ(run.check.wrong, 0u);
    run.chip->m_repeatCheck = nullptr;
  }
}

// The change test compares the second page buffer only where a writer said it wrote it since the last
// test. A routine in the boot section (the start of its smallest size) loads a few words into the
// page buffer: kept, the checking mode (which compares it at every change test) finds nothing
// unannounced; with the writers made silent (m_pagebuf2WriteKept 0), it counts the loads the change
// test would not have seen.
TEST(KeltoB2RepeatSnapshot, APageBufferWriteNoWriterAnnouncedIsCaught) {
  const RepeatCase program{"page buffer load", R"(
        jump  routine
        .org )" + std::to_string(smallestBootStart()) + R"(
routine: loadk r31, 0x04
        loadk r30, 0x00
        loadk r18, 0x21
fill:   copy  r0, r18
        copy  r1, r18
        loadk r16, 0x01
        iowrite 0x37, r16
        storep                ; buffer load
        inc   r30
        inc   r30
        inc   r18
        cmpk  r18, 0x25
        brclr Z, fill
idle:   rjump idle
)", 400, {}};
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent writers" : "writers kept");
    DeviceRun run;
    startCheckedWith(run, program, [&](Vsim_top& chip) { chip.m_pagebuf2WriteKept = silent ? 0 : 1; });
    runCycles(run, program);
    EXPECT_EQ(run.chip->flash_pagebuf2[2], 0x2323) << "the routine loaded the buffer";
    if (silent)
      EXPECT_GT(run.check.wrong, 0u) << "a page buffer load no writer announced, and nothing was caught";
    else
      EXPECT_EQ(run.check.wrong, 0u);
    run.chip->m_repeatCheck = nullptr;
  }
}

// A serial port that is off sits at a point where its sequencer nets change nothing, and its memo
// leaves their calls out; the checking mode runs each such call and must see it change nothing. A
// memo made to claim such a point for a unit that is not at one (the baud tick set on an idle port,
// which the nets clear) leaves the call out, and the checking mode catches it at that call.
TEST(KeltoB2UnitMemo, CheckingModeCatchesAMemoThatClaimsAWrongSettledPoint) {
  const RepeatCase c{"idle", "idle: rjump idle\n", 200, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, true);
  runCycles(run, c);
  EXPECT_GT(run.check.gates_settled, 0u) << "the memo left calls out";
  EXPECT_EQ(run.check.gates_wrong, 0u);

  Vsim_top& chip = *run.chip;
  const auto claim_settled_with_tick = [&chip] {
    chip.usart[0].baud_tick = 1;
    Vsim_top::UsartSeqMemo& memo = chip.m_usartSeqMemo[0];
    std::memcpy(&memo.unit, &chip.usart[0], sizeof memo.unit);
    memo.sys_reset = chip.sys_reset;
    memo.fixpoint = true;
    chip.forgetMarks();  // the ports' marked call runs, and finds the memo
  };
  chip.m_repeatCheck = nullptr;
  claim_settled_with_tick();
  chip.usart_nets();
  EXPECT_EQ(chip.usart[0].baud_tick, 1u) << "the memo left the call out";

  chip.m_repeatCheck = &run.check;
  claim_settled_with_tick();
  chip.usart_nets();
  EXPECT_EQ(run.check.gates_wrong, 1u) << "the wrong memo was caught";
  EXPECT_EQ(chip.usart[0].baud_tick, 0u) << "the call ran in the checking mode";
  chip.m_repeatCheck = nullptr;
}

// A disabled two-wire interface at rest costs its rest test: its edge and line nets are left out. The
// checking mode works them anyway and must see them change nothing; an interface made to claim rest
// while its bit-rate counter is off its reload (which the edge reloads) is caught there.
TEST(KeltoB2TwiRest, CheckingModeCatchesARestThatIsNotOne) {
  const RepeatCase c{"idle", "idle: rjump idle\n", 200, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, true);
  runCycles(run, c);
  kelto_b::I2c& t = run.chip->i2c[0];
  ASSERT_EQ(t.rest, 1u) << "the disabled interface came to rest";
  EXPECT_GT(run.check.gates_settled, 0u);
  EXPECT_EQ(run.check.gates_wrong, 0u) << "the resting interface's left-out work changes nothing";
  t.brg_count = static_cast<uint16_t>(t.brg_reload - 1);
  runCycles(run, c);
  EXPECT_GT(run.check.gates_wrong, 0u) << "the wrong rest was caught";
  EXPECT_EQ(t.brg_count, t.brg_reload) << "the edge ran in the checking mode";
  run.chip->m_repeatCheck = nullptr;
}

// An idle peripheral costs its edge tests only: with the USART's clock stopped by its power-reduction
// bit (and the USART never enabled), 1,000 cycles of an idle loop run none of the steps clocked by
// that clock; with the bit clear the same loop runs them.
struct UsartSteps {
  unsigned count = 0;
  static void hook(Vsim_top&, Vsim_top::PassStep s, void* context) {
    using S = Vsim_top::PassStep;
    for (const S clocked : {S::kUsart0, S::kUsart0WakeFlag, S::kUsart0StartEnable, S::kUsart0CtrlBTxStage,
                            S::kUsart0WakeRequest})
      if (s == clocked) ++static_cast<UsartSteps*>(context)->count;
  }
};

unsigned usartStepsInIdleLoop(bool clock_stopped) {
  constexpr auto bit = kelto_b::kConfig.power_reduction.usart0;
  static_assert(bit.reg == 0, "the program writes power_reduce0");
  const unsigned value = clock_stopped ? 1u << bit.bit : 0u;
  const RepeatCase c{"idle", R"(
        loadk r16, )" + std::to_string(value) + R"(
        store [0x0064], r16
idle:   rjump idle
  )", 1000, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, false);
  run.device->cycle(50);  // past the store
  Vsim_top::PassProbe probe;
  UsartSteps seen;
  probe.hook = &UsartSteps::hook;
  probe.context = &seen;
  run.chip->m_passProbe = &probe;
  runCycles(run, c);
  run.chip->m_passProbe = nullptr;
  return seen.count;
}

TEST(KeltoB2IdlePeripherals, AUsartWhoseClockIsStoppedRunsNoClockedStep) {
  EXPECT_EQ(usartStepsInIdleLoop(true), 0u);
  EXPECT_GT(usartStepsInIdleLoop(false), 1000u);
}

// The same for every peripheral the build has that a power-reduction bit stops: with every such bit
// set and nothing enabled, 1,000 cycles of an idle loop run none of the steps its own clock (or a
// reset of its own) guards; with only its bit clear, the same loop runs them. Steps that an I/O or
// core clock edge also runs (register interfaces, the timers' next-state rows) are not listed. A
// module that rests while it is switched off however its clock runs (the ADC) is switched on by
// `enable` (a store into its control register) in the run with its bit clear.
struct IdleModule {
  const char* name;
  kelto_b::PowerReductionBit bit;
  bool present;
  std::vector<Vsim_top::PassStep> steps;
  const char* enable = "";
};

std::vector<IdleModule> idleModules() {
  using S = Vsim_top::PassStep;
  constexpr auto& cfg = kelto_b::kConfig;
  const auto& pr = cfg.power_reduction;
  return {
      {"usart0", pr.usart0, true,
       {S::kUsart0, S::kUsart0WakeFlag, S::kUsart0StartEnable, S::kUsart0CtrlBTxStage, S::kUsart0WakeRequest}},
      {"usart1", pr.usart1, cfg.usart_ports > 1,
       {S::kUsart1, S::kUsart1WakeFlag, S::kUsart1StartEnable, S::kUsart1CtrlBTxStage, S::kUsart1WakeRequest}},
      {"usart2", pr.usart2, cfg.usart_ports > 2,
       {S::kUsart2, S::kUsart2WakeFlag, S::kUsart2StartEnable, S::kUsart2CtrlBTxStage, S::kUsart2WakeRequest}},
      {"spi0", pr.spi0, true,
       {S::kSpi0ClockSide, S::kSpi0DataSample, S::kSpi0FrontEnd, S::kSpi0BitCounterStage, S::kSpi0Sync,
        S::kSpi0StatusCtrl, S::kSpi0BitCounterCommit, S::kSpi0PhaseDecode}},
      {"spi1", pr.spi1, cfg.spi_ports > 1,
       {S::kSpi1ClockSide, S::kSpi1FrontEnd, S::kSpi1DataSample, S::kSpi1BitCounter, S::kSpi1Sync,
        S::kSpi1StatusCtrl, S::kSpi1PhaseDecode}},
      {"timer0", pr.tim0, true, {S::kTimer0}},
      {"timer1", pr.tim1, true, {S::kTimer1}},
      {"timer3", pr.tim3, cfg.has_timer3, {S::kTimer3}},
      {"timer4", pr.tim4, cfg.has_timer4, {S::kTimer4}},
      {"timer2", pr.tim2, true,
       {S::kTim2RegInterface, S::kTim2ReqSeenUpdate, S::kTim2SyncCommit, S::kTim2IntMaskUpdate}},
      {"twi0", pr.twi0, cfg.twi_ports > 0, {S::kTwi0, S::kTwi0IntFlagEnable, S::kTwi0CtrlFlags}},
      {"twi1", pr.twi1, cfg.twi_ports > 1, {S::kTwi1, S::kTwi1IntFlagEnable, S::kTwi1CtrlFlags}},
      {"adc", pr.adc, true, {S::kAdcInterface}, "        loadk r16, 0x80\n        store [0x7A], r16\n"},
  };
}

struct StepCounter {
  const std::vector<Vsim_top::PassStep>* steps = nullptr;
  unsigned count = 0;
  static void hook(Vsim_top&, Vsim_top::PassStep s, void* context) {
    auto& self = *static_cast<StepCounter*>(context);
    if (std::find(self.steps->begin(), self.steps->end(), s) != self.steps->end()) ++self.count;
  }
};

// Steps of `steps` run in 1,000 cycles of an idle loop with the power-reduction registers written
// with every bit that stops a listed module, except `running` (nullptr: none).
unsigned stepsInIdleLoop(const std::vector<Vsim_top::PassStep>& steps, const IdleModule* running) {
  constexpr unsigned kAddress[] = {0x64, 0x65, 0x63};  // power_reduce0..2 in data space
  unsigned value[3] = {};
  for (const IdleModule& m : idleModules())
    if (m.present && m.bit.reg != kelto_b::PowerReductionBit::kNone &&
        !(running && m.bit.reg == running->bit.reg && m.bit.bit == running->bit.bit))
      value[m.bit.reg] |= 1u << m.bit.bit;
  std::string source;
  for (unsigned r = 0; r < 3; ++r) {
    if (value[r] == 0) continue;
    char store[64];
    std::snprintf(store, sizeof store, "        loadk r16, %u\n        store [0x%04X], r16\n", value[r], kAddress[r]);
    source += store;
  }
  if (running) source += running->enable;
  const RepeatCase c{"idle", source + "idle:   rjump idle\n", 1000, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, false);
  run.device->cycle(50);  // past the stores
  Vsim_top::PassProbe probe;
  StepCounter seen;
  seen.steps = &steps;
  probe.hook = &StepCounter::hook;
  probe.context = &seen;
  run.chip->m_passProbe = &probe;
  runCycles(run, c);
  run.chip->m_passProbe = nullptr;
  return seen.count;
}

TEST(KeltoB2IdlePeripherals, EveryStoppedModuleRunsNoStepOfItsOwnClockAndRunsThemWhenItsClockRuns) {
  const std::vector<IdleModule> modules = idleModules();
  for (const IdleModule& m : modules) {
    if (!m.present || m.bit.reg == kelto_b::PowerReductionBit::kNone) continue;
    SCOPED_TRACE(m.name);
    EXPECT_EQ(stepsInIdleLoop(m.steps, nullptr), 0u) << "steps of a stopped module ran";
    EXPECT_GE(stepsInIdleLoop(m.steps, &m), 1000u) << "its clock runs again once its bit is clear";
  }
}

// The rest gate: while the serial ports and the SPI units all stand with their clocks stopped, a
// pass without held edges leaves their steps out.
namespace rest {

// Data addresses of the power-reduction registers 0, 1 and 2.
constexpr unsigned kPowerReduce[3] = {0x64, 0x65, 0x63};

// Stores that write `value` into every power-reduction register of the build but for `clear`, whose
// bit is left clear (clear.reg kNone: none).
std::string powerReductionStores(kelto_b::PowerReductionBit clear) {
  std::string out;
  const unsigned regs = kelto_b::kConfig.has_power_reduce2 ? 3 : 2;
  for (unsigned r = 0; r < regs; ++r) {
    const unsigned value = clear.reg == r ? 0xFFu & ~(1u << clear.bit) : 0xFFu;
    char store[80];
    std::snprintf(store, sizeof store, "        loadk r16, %u\n        store [0x%04X], r16\n", value, kPowerReduce[r]);
    out += store;
  }
  return out;
}
constexpr kelto_b::PowerReductionBit kNoBit{kelto_b::PowerReductionBit::kNone, 0};

// Serial port 0's transmitter switched on, one byte (0x55) written to its data register, a wait of
// about 600 cycles while it goes out, and the transmitter switched off again.
const char* const kSerialPort0SendsOneByte = R"(
        loadk r16, 0x08
        store [0xC1], r16
        loadk r16, 0x55
        store [0xC6], r16
        loadk r17, 200
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        store [0xC1], r16
)";

// Every stopped module at rest for a while, a write of the stopped SPI 0's data register (its nets
// take the strobe in the pass that forms it), then serial port 0's clock started and a byte sent,
// then its transmitter switched off and every clock stopped again.
RepeatCase stoppedThenSerialPortSends() {
  return {"stopped, serial port 0 sends, stopped", powerReductionStores(kNoBit) + R"(
        loadk r17, 100
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 0xA5
        store [0x4E], r16
        loadk r17, 100
wait3:  dec   r17
        brclr Z, wait3
)" + powerReductionStores(kelto_b::kConfig.power_reduction.usart0) + kSerialPort0SendsOneByte +
                                                               powerReductionStores(kNoBit) + R"(
idle:   rjump idle
  )", 1500, {}};
}

// The watchdog started in interrupt mode at its shortest period after a while at rest: with every
// other module's clock stopped (the first group rests while it counts) or with every clock running
// (the first group never rests; the watchdog and the crystal monitor rest on their own until the
// program starts the watchdog). Its clock runs again and its time-outs enter its vector.
RepeatCase watchdogInterruptsAfterRest(bool stopped) {
  return {stopped ? "stopped, the watchdog interrupts" : "running, the watchdog interrupts", R"(
        rjump main)" + at(irq::kWdt) + R"(        inc   r21
        ireturn
        .org 0x40
main:
)" + (stopped ? powerReductionStores(kNoBit) : std::string()) + R"(
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 0x18
        store [0x60], r16
        loadk r16, 0x40
        store [0x60], r16
        sset  I
idle:   rjump idle
  )", 3000, {}, {}, 1};
}

// Every stopped module at rest for a while, with the timers' clock pins moving: the program drives
// port D pins 4 and 5 (timers 0 and 1) as outputs, whose levels reach the pin samples some edges
// after its write, and the host moves port E pins 0 to 3 (timers 3 and 4) and port B pin 0 (timer
// 1's capture); then timer 0's clock started, counting at the undivided clock for a few overflows,
// and stopped again, the pins moving once more while the
// group rests. The count timer 0 reached is left in r21.
RepeatCase stoppedThenTimerCounts() {
  return {"stopped, timer 0 counts, stopped", powerReductionStores(kNoBit) + R"(
        loadk r16, 0x30
        store [0x2A], r16
        loadk r20, 3
pins:   loadk r16, 0x30
        store [0x2B], r16
        loadk r17, 60
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 0x10
        store [0x2B], r16
        loadk r17, 60
wait3:  dec   r17
        brclr Z, wait3
        dec   r20
        brclr Z, pins
        loadk r16, 0
        store [0x2A], r16
)" + powerReductionStores(kelto_b::kConfig.power_reduction.tim0) + R"(
        loadk r16, 1
        iowrite 0x25, r16
        loadk r17, 250
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        iowrite 0x25, r16
        load  r21, [0x46]
)" + powerReductionStores(kNoBit) + R"(
idle:   rjump idle
  )", 3000, {},
          {{450, 0x29, 0x30}, {500, 0x2C, 0x0F}, {550, 0x23, 0x01}, {600, 0x29, 0x10}, {650, 0x2C, 0x05},
           {700, 0x23, 0x00}, {2300, 0x29, 0x20}, {2400, 0x2C, 0x00}, {2500, 0x29, 0x00}}, 1};
}

// Every stopped module at rest for a while, then timer 2 started synchronously at its clock select 3
// (the undivided clock / 32) and stopped again, its count left in r21; then two-wire interface 0
// enabled at bit rate 10 with a START (the lines, held high by the test, never answer) and disabled
// again; then every clock stopped again.
RepeatCase stoppedThenTimer2AndTwoWireRun() {
  return {"stopped, timer 2 counts, two-wire 0 starts, stopped", powerReductionStores(kelto_b::kConfig.power_reduction.tim2) + R"(
        loadk r17, 100
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 3
        store [0xB1], r16
        loadk r17, 250
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        store [0xB1], r16
        load  r21, [0xB2]
)" + powerReductionStores(kelto_b::kConfig.power_reduction.twi0) + R"(
        loadk r16, 10
        store [0xB8], r16
        loadk r16, 0xA4
        store [0xBC], r16
        loadk r17, 250
wait3:  dec   r17
        brclr Z, wait3
        loadk r16, 0
        store [0xBC], r16
)" + powerReductionStores(kNoBit) + R"(
idle:   rjump idle
  )", 2500, {}, {}, 10};
}

// Steps of the group's modules in the build, those its clocks guard and those the CPU and I/O clocks
// run too.
std::vector<Vsim_top::PassStep> groupSteps() {
  using S = Vsim_top::PassStep;
  constexpr auto& cfg = kelto_b::kConfig;
  std::vector<S> steps = {S::kUsart0, S::kUsart0WakeFlag, S::kUsart0PinDir, S::kUsart0StartStage,
                          S::kUsart0StartEnable, S::kUsart0CtrlBTxStage, S::kUsart0StartSync,
                          S::kUsart0StartResult, S::kUsart0ClkOutDecode, S::kUsart0WakeRequest,
                          S::kUsart0RxRequest, S::kUsart0WakeEnable, S::kUsartRequestOr,
                          S::kSpi0ClockSide, S::kSpi0DataSample, S::kSpi0FrontEnd, S::kSpi0BitCounterStage,
                          S::kSpi0Sync, S::kSpi0StatusCtrl, S::kSpi0BitCounterCommit, S::kSpi0PhaseDecode,
                          S::kSpi0SsQualifier, S::kSpi0ByteComplete, S::kSpi0WcolWindow};
  if (cfg.usart_ports > 1)
    steps.insert(steps.end(), {S::kUsart1, S::kUsart1WakeFlag, S::kUsart1PinDir, S::kUsart1StartStage,
                               S::kUsart1StartEnable, S::kUsart1CtrlBTxStage, S::kUsart1StartSync,
                               S::kUsart1StartResult, S::kUsart1ClkOutDecode, S::kUsart1WakeRequest,
                               S::kUsart1RxRequest, S::kUsart1WakeEnable});
  if (cfg.spi_ports > 1)
    steps.insert(steps.end(), {S::kSpi1ClockSide, S::kSpi1DataSample, S::kSpi1BitCounter, S::kSpi1Sync,
                               S::kSpi1StatusCtrl, S::kSpi1PhaseDecode, S::kSpi1SsQualifier,
                               S::kSpi1ByteComplete, S::kSpi1WcolWindow});
  // Timers 0, 1, 3 and 4: their clocked steps, the flag summary, and their pin levels and capture
  // filters on the I/O clock.
  steps.insert(steps.end(), {S::kTimer0, S::kTimer1, S::kTimerFlagSummary, S::kTimerPinLevels, S::kTimer1NextState,
                             S::kTimer3NextState, S::kTimer4NextState});
  if (cfg.has_timer3) steps.push_back(S::kTimer3);
  if (cfg.has_timer4) steps.push_back(S::kTimer4);
  // The watchdog's and the crystal monitor's steps (their own group, at rest too): those on their own
  // clocks and those the CPU and main clocks run.
  steps.insert(steps.end(), {S::kRstSyncAUpdate, S::kRstSyncDUpdate, S::kRstSyncCUpdate, S::kWdtSleepHandshake,
                             S::kRstSyncSUpdate, S::kWdtReqSync, S::kRstChainBUpdate, S::kWdtTimeout,
                             S::kWdtResetStage, S::kPrescResetUpdate, S::kWdtPrescNextValue, S::kWdtPrescCountBit0,
                             S::kWdtPrescCountBit5, S::kWdtPrescCountBit11, S::kXoscMonResetSync, S::kXoscMonitor,
                             S::kXoscMonStartupCounter, S::kXoscEdgeDetect, S::kXoscEdgeCounter,
                             S::kXoscMonCountResetUpdate, S::kXoscMonStateUpdate, S::kXoscMonMainSync,
                             S::kXoscFailCtrlReg, S::kXoscToggleCompare, S::kWdtIrqUpdate, S::kWdtCtrlReg,
                             S::kRstChainAUpdate, S::kWdtPrescTaps, S::kResetClockMonitorOutputs});
  // Timer 2 (synchronous): its steps on its interface, prescaler and timer clocks.
  steps.insert(steps.end(), {S::kTim2IntFlagsUpdate, S::kTim2RegInterface, S::kTim2ReqSeenUpdate,
                             S::kTim2AsyncTickUpdate, S::kTimer2Async, S::kTim2IrqReqUpdate, S::kTim2SyncCommit,
                             S::kTim2Flag0SetCopy, S::kTim2IntMaskUpdate, S::kTim2IrqBits});
  // The two-wire interfaces: their module clock's steps and the rows their lines run.
  steps.insert(steps.end(), {S::kTwi0, S::kTwi0IntFlagEnable, S::kTwi0CtrlFlags, S::kTwi0AddrMatch,
                             S::kTwi0PdGclkAUpdate, S::kTwi0PdDecode, S::kTwi0PdBitCount, S::kTwi0PdCtrlState,
                             S::kTwi0SclToggle, S::kTwi0PdStopDetect, S::kTwi0PdStartDetect});
  if (cfg.twi_ports > 1)
    steps.insert(steps.end(), {S::kTwi1, S::kTwi1IntFlagEnable, S::kTwi1CtrlFlags, S::kTwi1AddrMatch,
                               S::kTwi1PdGclkAUpdate, S::kTwi1PdDecode, S::kTwi1PdBitCount, S::kTwi1PdCtrlState,
                               S::kTwi1SclToggle, S::kTwi1PdStopDetect, S::kTwi1PdStartDetect});
  return steps;
}

}  // namespace rest

// A run under the checking mode that must leave the group out of many passes with no difference.
void runRestChecked(DeviceRun& checked, const RepeatCase& c) {
  Model_device::m_timeStamp = 0;
  start(checked, c, true);
  runCycles(checked, c);
  checked.chip->m_repeatCheck = nullptr;
  EXPECT_GT(checked.check.rest_passes, 100u) << "passes left the group out";
  EXPECT_EQ(checked.check.rest_wrong, 0u);
  EXPECT_EQ(checked.check.wrong, 0u);
  EXPECT_EQ(checked.check.gates_wrong, 0u);
}

// The same program with one module's wake condition dropped from the gate: the checking mode must
// see the rest passes go wrong.
void expectDroppedWakeCaught(const RepeatCase& c, Vsim_top::RestModule module, const char* what) {
  DeviceRun dropped;
  Model_device::m_timeStamp = 0;
  start(dropped, c, true);
  dropped.chip->dropRestWake(module);
  runCycles(dropped, c);
  dropped.chip->m_repeatCheck = nullptr;
  EXPECT_GT(dropped.check.rest_wrong, 0u) << what;
}

// The checking mode runs every pass that leaves the group out beside the full pass, from the same
// store: a program that stops every clock, starts serial port 0 to send a byte and stops it again
// has such passes and no difference, and ends as the plug-in's run does. With serial port 0 no
// longer watched by the gate, the group rests while the port sends, and the mode catches it.
TEST(KeltoB2RestGate, CheckingModeRunsTheRestPassesAndCatchesAModuleTheGateDoesNotWatch) {
  if (kelto_b::kConfig.power_reduction.usart0.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  const RepeatCase c = rest::stoppedThenSerialPortSends();
  DeviceRun checked, plain;
  runRestChecked(checked, c);
  EXPECT_NE(checked.chip->usart[0].status & 0x40u, 0u) << "the port sent its byte";
  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  runCycles(plain, c);
  EXPECT_TRUE(plain.chip->resting()) << "the group rests at the end";
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the group left out end in different stores";

  expectDroppedWakeCaught(c, Vsim_top::kRestUsart0, "the port sent while the group was taken to rest, and nothing was caught");
}

// The serial ports' nets (their resync line, sequencer decodes and receive nets) are left out of the
// passes that leave the group out: a run of a writer of what they read notes it, and the test after
// the pass wakes the group where they would move in the next one. Two programs stop every clock and
// wait while the group comes to rest: in one the host then moves serial port 0's receive pin D0 up
// and down again between evaluations, without forgetting the marks, as a bus outside the model
// drives a pin (the pads compare the ports' bytes themselves, and their run notes it); in the other
// the core goes to sleep in power-down mode (the power sequencer's run notes the deep sleep, and the
// ports' resync line rises and stays up through it, which keeps the group awake). Under the checking
// mode there is no difference, and each run ends as the plug-in's does. With serial port 0 no longer
// watched by the gate the group rests through the pin's move, and the checking mode catches the nets
// left out; the sleep's start wakes the group in the same pass through the two-wire interfaces' sleep
// start as well, so there the dropped port changes nothing.
TEST(KeltoB2RestGate, TheSerialPortsNetsRestWithTheGroupAndAMovedPinOrADeepSleepWakesThem) {
  if (kelto_b::kConfig.power_reduction.usart0.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  constexpr unsigned kPinUp = 800, kPinDown = 1100;  // cycles at which the host moves D0
  struct Row {
    RepeatCase program;
    bool moves_pin;
  };
  const Row rows[] = {
      {{"stopped, D0 moved from outside", rest::powerReductionStores(rest::kNoBit) + "idle:   rjump idle\n", 1500, {}},
       true},
      {{"stopped, then asleep in power-down", rest::powerReductionStores(rest::kNoBit) + waitLoop("wait1", 200) + R"(
        loadk r16, 5
        iowrite 0x33, r16
        sleep
        inc   r20
idle:   rjump idle
)",
        1000, {}},
       false},
  };
  for (const Row& row : rows) {
    const RepeatCase& c = row.program;
    SCOPED_TRACE(c.name);
    const auto run = [&](DeviceRun& r, int dropped) {
      Model_device::m_timeStamp = 0;
      start(r, c, true);
      if (dropped >= 0) r.chip->dropRestWake(dropped);
      if (!row.moves_pin) {
        runCycles(r, c);
        return;
      }
      for (unsigned n = 0; n < c.cycles; ++n) {
        if (n == kPinUp || n == kPinDown) {
          EXPECT_TRUE(r.chip->resting()) << "the group rests before the pin moves";
          r.chip->port[kelto_b::kPortD].pins ^= 1u;
        }
        r.device->cycle(1);
      }
    };
    DeviceRun checked, dropped;
    run(checked, -1);
    checked.chip->m_repeatCheck = nullptr;
    EXPECT_GT(checked.check.rest_passes, 100u) << "passes left the group out";
    EXPECT_EQ(checked.check.rest_wrong, 0u);
    EXPECT_EQ(checked.check.wrong, 0u);
    EXPECT_EQ(checked.check.gates_wrong, 0u);
    if (row.moves_pin) {
      EXPECT_TRUE(checked.chip->resting()) << "the group rests at the end";
      EXPECT_EQ(checked.chip->usart[0].rx_pin_in, 0u) << "the port's receive pin follows D0";
    } else {
      EXPECT_FALSE(checked.chip->resting()) << "the resync line keeps the group awake in the sleep";
      EXPECT_EQ(checked.chip->usart_resync, 1u) << "the resync line is up in the sleep";
      unsigned long r20 = 1;
      checked.device->getCore(0)->peekReg(20, &r20);
      EXPECT_EQ(r20, 0u) << "the core still sleeps";
    }
    DeviceRun plain;
    Model_device::m_timeStamp = 0;
    start(plain, c, false);
    if (row.moves_pin) {
      for (unsigned n = 0; n < c.cycles; ++n) {
        if (n == kPinUp || n == kPinDown) plain.chip->port[kelto_b::kPortD].pins ^= 1u;
        plain.device->cycle(1);
      }
    } else {
      runCycles(plain, c);
    }
    EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
        << "the runs with and without the group left out end in different stores";

    if (!row.moves_pin) continue;
    run(dropped, Vsim_top::kRestUsart0);
    dropped.chip->m_repeatCheck = nullptr;
    EXPECT_GT(dropped.check.rest_wrong, 0u) << "the serial ports' nets were left out where they moved, and nothing was caught";
  }
}

// The SPI units' clock pins (B5, and C1 where a second unit is built) are moved from outside while
// every module's clock is stopped and the group rests, without forgetting the marks, as a bus outside
// the model drives a pin: the pads' and the pin takeover's runs note it, and the pass that leaves the
// group out compares the pins at the nets' call and runs them. Under the checking mode there is no
// difference, the unit's clock pin follows the pad, and the store is the plain run's. With the note
// no longer made the nets are left out where the pin moved, and the checking mode catches it.
TEST(KeltoB2RestGate, TheSpiNetsRestWithTheGroupAndAClockPinMovedFromOutsideRunsThem) {
  constexpr auto& cfg = kelto_b::kConfig;
  if (cfg.power_reduction.spi0.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  const RepeatCase c{"stopped, idle", rest::powerReductionStores(rest::kNoBit) + "idle:   rjump idle\n", 1500, {}};
  constexpr unsigned kPinUp = 800;
  struct Row {
    const char* name;
    unsigned port, mask, unit;
  };
  const Row rows[] = {{"B5 up: unit 0's clock pin", kelto_b::kPortB, 0x20u, 0}, {"C1 up: unit 1's clock pin", kelto_b::kPortC, 0x02u, 1}};
  for (const Row& row : rows) {
    if (row.unit >= cfg.spi_ports) continue;
    SCOPED_TRACE(row.name);
    const auto run = [&](DeviceRun& r, bool checked, bool dropped) {
      Model_device::m_timeStamp = 0;
      start(r, c, checked);
      r.chip->m_rest.spi_note_dropped = dropped;
      for (unsigned n = 0; n < c.cycles; ++n) {
        if (n == kPinUp) {
          EXPECT_TRUE(r.chip->resting()) << "the group rests before the pin moves";
          r.chip->port[row.port].pins |= row.mask;
        }
        r.device->cycle(1);
      }
    };
    DeviceRun checked, plain, dropped;
    run(checked, true, false);
    checked.chip->m_repeatCheck = nullptr;
    EXPECT_GT(checked.check.rest_passes, 100u) << "passes left the group out";
    EXPECT_EQ(checked.check.rest_wrong, 0u);
    EXPECT_EQ(checked.check.wrong, 0u);
    EXPECT_EQ(checked.check.gates_wrong, 0u);
    EXPECT_EQ(checked.chip->spi[row.unit].sck_pin, 1u) << "the unit's clock pin follows the pad";
    EXPECT_TRUE(checked.chip->resting()) << "the group rests again at the end";
    run(plain, false, false);
    EXPECT_EQ(plain.chip->spi[row.unit].sck_pin, 1u) << "the unit's clock pin follows the pad";
    EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
        << "the runs with and without the group left out end in different stores";
    run(dropped, true, true);
    dropped.chip->m_repeatCheck = nullptr;
    EXPECT_GT(dropped.check.rest_wrong, 0u) << "the SPI nets were left out where the clock pin moved, and nothing was caught";
  }
}

// Timer 2's asynchronous permit follows the oscillator selects, which only the clock select nets
// write, late in the pass (after the permit's compare): their runs note it, and the next pass that
// leaves the timers out compares the permit. The selects move inside such a pass when the crystal
// monitor finds the external clock gone: every module's clock is stopped, the host sets the external
// clock code (a fuse write) and drives the clock on B6 until the group rests again, then stops it; the
// monitor's failure moves the selects to the fast source in a pass that leaves the group out (the main
// clock stands), and the permit rises. The monitor's start-up wait is cut short to keep the run short
// (its count set near its end, followed by a host write of the monitor's register, which forgets the
// marks). The fall-back raises the prescaler's reset, a held net, so the pass after it runs the full
// instance and forms the permit itself; the second row's host write sets the failure status ahead of
// the failure (the register's bit takes it), which leaves that reset low, so the pass after the
// fall-back leaves the timers out and only the note makes it form the permit. Under the checking mode there is no difference, the chip falls back to the
// fast source, the permit follows the select, and the store is the plain run's; with the note no
// longer made the second row's pass leaves the permit behind, and the checking mode catches it.
TEST(KeltoB2RestGate, TheCrystalMonitorsFallBackInAPassThatLeavesTheTimersOutReachesTimer2sPermit) {
  const RepeatCase c{"stopped, idle", rest::powerReductionStores(rest::kNoBit) + "idle:   rjump idle\n", 800, {}};
  constexpr uint32_t kExternalClock = 0xC0;  // low fuse as the host writes it: clock-select code 15
  constexpr unsigned kDrivenTicks = 8000, kStoppedTicks = 12000;
  struct Row {
    const char* name;
    bool status_written;  // the host writes the failure status while the external clock runs
  };
  const Row rows[] = {{"the fall-back alone", false}, {"the failure status written ahead", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto run = [&](DeviceRun& r, bool checked, bool dropped) {
      Model_device::m_timeStamp = 0;
      start(r, c, checked);
      Vsim_top& chip = *r.chip;
      chip.m_rest.tim2_note_dropped = dropped;
      runCycles(r, c);
      if (!chip.cfd) return false;  // a build or device without the failure detection
      EXPECT_TRUE(chip.resting()) << "the group rests before the fuse write";
      EXPECT_EQ(chip.tim2_async_permit, 1u) << "the fast source drives the system clock";
      const uint32_t low = Vsim_top::kFuseLow;
      chip.dpiPokeFuses(&low, &kExternalClock);
      const double step = chip.dpiGetTimeStep();
      // One tick of the time base as the device makes it; the host moves B6 between ticks.
      const auto tick = [&] {
        Model_device::m_timeStamp += step;
        uint32_t due = 0;
        chip.dpiTick(&due);
        if (due) chip.eval();
      };
      bool cut = false;
      for (unsigned n = 0; n < kDrivenTicks; ++n) {
        if (n % 2 == 0) chip.port[kelto_b::kPortB].pins ^= 0x40u;
        tick();
        if (!cut && chip.xosc_mon_active && !chip.xosc_mon_count_reset && chip.xosc_mon_startup_count > 0) {
          chip.xosc_mon_startup_count = 0x7FF0;
          const unsigned char status = row.status_written ? 0x02 : 0x00;  // the failure status, bit 1
          r.device->getCore(0)->writeMemory(0x62, 1, &status, SEG_DATA);
          cut = true;
        }
      }
      EXPECT_TRUE(cut) << "the monitor started";
      EXPECT_EQ(chip.clk_sel_code, 15u);
      EXPECT_EQ(chip.tim2_async_permit, 0u) << "the external clock drives the system clock";
      EXPECT_EQ(chip.xosc_fail_flag, 0u) << "the monitor sees the external clock";
      EXPECT_EQ(chip.xosc_fail_status, row.status_written ? 1u : 0u);
      EXPECT_TRUE(chip.resting()) << "the group rests before the external clock stops";
      for (unsigned n = 0; n < kStoppedTicks; ++n) tick();
      return true;
    };
    DeviceRun checked, plain, dropped;
    if (!run(checked, true, false)) GTEST_SKIP() << "the device has no crystal failure detection";
    checked.chip->m_repeatCheck = nullptr;
    EXPECT_GT(checked.check.rest_passes, 100u) << "passes left the group out";
    EXPECT_EQ(checked.check.rest_wrong, 0u);
    EXPECT_EQ(checked.check.wrong, 0u);
    EXPECT_EQ(checked.check.gates_wrong, 0u);
    EXPECT_EQ(checked.chip->xosc_fail_flag, 1u) << "the monitor found the external clock gone";
    EXPECT_EQ(checked.chip->clk_sel_code, 13u) << "the chip fell back to the fast source";
    EXPECT_EQ(checked.chip->tim2_async_permit, 1u) << "the permit follows the select";
    run(plain, false, false);
    EXPECT_EQ(plain.chip->tim2_async_permit, 1u) << "the permit follows the select";
    EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
        << "the runs with and without the group left out end in different stores";
    if (!row.status_written) continue;
    run(dropped, true, true);
    dropped.chip->m_repeatCheck = nullptr;
    EXPECT_GT(dropped.check.rest_wrong, 0u) << "timer 2's permit was left where the select moved, and nothing was caught";
  }
}

// A chip with every module's clock stopped sleeps in power-down and is woken by a falling edge of
// external input 0 (D2, driven by the host). The two-wire interfaces' next state follows the sleep
// start (their power-down state while it is up), so once the core wakes their line nets must run
// again, although the lines stood and the interfaces rest: a rest that took the nets as standing
// left both interfaces in their power-down state. Under the checking mode there is no difference,
// the handler runs once, the program goes on after `sleep`, and the store is the plain run's.
TEST(KeltoB2RestGate, AStoppedChipWokenFromPowerDownByAPinRunsTheTwoWireNetsAgain) {
  const RepeatCase c{"stopped, power-down, woken by external input 0",
                     ext0WakesFromPowerDown(rest::powerReductionStores(rest::kNoBit), "idle:   rjump idle"), 1500, {},
                     {{0, 0x29, 0x04}, {1000, 0x29, 0x00}}, 1};
  DeviceRun checked, plain;
  runRestChecked(checked, c);
  unsigned long r20 = 0, r21 = 0;
  checked.device->getCore(0)->peekReg(20, &r20);
  checked.device->getCore(0)->peekReg(21, &r21);
  EXPECT_EQ(r21, 1u) << "the handler ran once";
  EXPECT_EQ(r20, 1u) << "the program went on after the sleep";
  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  runCycles(plain, c);
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the group left out end in different stores";
}

// The watchdog and the crystal monitor rest as a group of their own, whatever the first group does:
// a program that waits and then starts the watchdog's interrupt mode, once with every other module
// stopped and once with every clock running, has passes that leave the monitors out before the
// watchdog starts (and, with the clocks stopped, passes that leave the first group out while it
// counts) and no difference; it ends as the plug-in's run does, the watchdog's time-out having
// entered its vector. With the watchdog no longer watched by the gate, the monitors rest while it
// counts, and the checking mode catches it.
TEST(KeltoB2RestGate, TheMonitorsRestOnTheirOwnAndAWatchdogStartedByAProgramWakesThem) {
  struct Row {
    RepeatCase program;
    bool group_rests;  // the first group at the end, the watchdog counting
  };
  const Row rows[] = {{rest::watchdogInterruptsAfterRest(true), true}, {rest::watchdogInterruptsAfterRest(false), false}};
  for (const Row& row : rows) {
    const RepeatCase& c = row.program;
    SCOPED_TRACE(c.name);
    DeviceRun checked, plain;
    runRestChecked(checked, c);
    EXPECT_EQ(checked.chip->resting(), row.group_rests);
    EXPECT_FALSE(checked.chip->monitorsResting()) << "the counting watchdog keeps the monitors awake";
    Model_device::m_timeStamp = 0;
    start(plain, c, false);
    // Past the start-up's slow-clock activity, before the program starts the watchdog.
    plain.device->cycle(500);
    EXPECT_TRUE(plain.chip->monitorsResting()) << "the watchdog off and the monitor idle";
    plain.device->cycle(c.cycles - 500);
    unsigned long r21 = 0;
    plain.device->getCore(0)->peekReg(21, &r21);
    EXPECT_GE(r21, 1ul) << "the watchdog's time-out entered its vector";
    EXPECT_FALSE(plain.chip->monitorsResting());
    EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
        << "the runs with and without the groups left out end in different stores";

    expectDroppedWakeCaught(c, Vsim_top::kRestWatchdog,
                            "the watchdog counted while the monitors were taken to rest, and nothing was caught");
  }
}

// Timers 0, 1, 3 and 4 joined the group on their power-reduction bits and clock selects: a program
// that stops every clock, starts timer 0 and stops it again, while the
// host moves the timers' clock and capture pins, has passes that leave the group out and no
// difference, and ends as the plug-in's run does. With timer 0 no longer watched by the gate, the
// group rests while it counts, and the checking mode catches it.
TEST(KeltoB2RestGate, StoppedTimersRestWithTheGroupAndADroppedCountingOneIsCaught) {
  if (kelto_b::kConfig.power_reduction.tim0.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  const RepeatCase c = rest::stoppedThenTimerCounts();
  DeviceRun checked, plain;
  runRestChecked(checked, c);
  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  runCycles(plain, c);
  unsigned long r21 = 0;
  plain.device->getCore(0)->peekReg(21, &r21);
  EXPECT_GE(r21, static_cast<unsigned long>(c.r21)) << "timer 0 counted";
  EXPECT_TRUE(plain.chip->resting()) << "the group rests at the end";
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the group left out end in different stores";

  expectDroppedWakeCaught(c, Vsim_top::kRestTimer0, "timer 0 counted while the group was taken to rest, and nothing was caught");
}

// Timer 2 and the two-wire interfaces joined the group on their power-reduction bits (timer 2
// synchronous, an interface at rest since its last edge): a program that stops every clock, runs
// timer 2 and then interface 0 (its lines held high) and stops them again has passes that leave the
// group out and no difference; then the test moves the lines of the stopped interfaces between
// evaluations while the group rests, as a bus would, and the passes after each move run in full. The
// run ends as the plug-in's does. With timer 2 or interface 0 no longer watched by the gate, the group
// rests while it works, and the checking mode catches it.
TEST(KeltoB2RestGate, StoppedTimer2AndTwoWireRestWithTheGroupAndDroppedWorkingOnesAreCaught) {
  constexpr auto& cfg = kelto_b::kConfig;
  if (cfg.power_reduction.tim2.reg == kelto_b::PowerReductionBit::kNone ||
      cfg.power_reduction.twi0.reg == kelto_b::PowerReductionBit::kNone)
    GTEST_SKIP();
  const RepeatCase c = rest::stoppedThenTimer2AndTwoWireRun();
  const auto lines = [](DeviceRun& run, bool scl, bool sda) {
    for (unsigned k = 0; k < kelto_b::kConfig.twi_ports; ++k) run.chip->i2c[k].scl_pin = scl, run.chip->i2c[k].sda_pin = sda;
  };
  // The lines high from the start; after the program, a few moves of the lines of both interfaces
  // while the group rests (no forgetMarks: a bus outside the model moves them between evaluations).
  const auto run = [&](DeviceRun& r, bool checked, int dropped) {
    Model_device::m_timeStamp = 0;
    start(r, c, checked);
    lines(r, true, true);
    r.chip->forgetMarks();
    if (dropped >= 0) r.chip->dropRestWake(dropped);
    runCycles(r, c);
    const bool was_resting = r.chip->resting();
    static constexpr bool kMoves[][2] = {{false, true}, {false, false}, {true, false}, {true, true}};
    for (const auto& m : kMoves) {
      lines(r, m[0], m[1]);
      r.device->cycle(60);
    }
    return was_resting;
  };
  DeviceRun checked, plain;
  run(checked, true, -1);
  checked.chip->m_repeatCheck = nullptr;
  EXPECT_GT(checked.check.rest_passes, 100u) << "passes left the group out";
  EXPECT_EQ(checked.check.rest_wrong, 0u);
  EXPECT_EQ(checked.check.wrong, 0u);
  EXPECT_EQ(checked.check.gates_wrong, 0u);
  EXPECT_TRUE(run(plain, false, -1)) << "the group rests before the lines move";
  EXPECT_TRUE(plain.chip->resting()) << "the group rests at the end";
  unsigned long r21 = 0;
  plain.device->getCore(0)->peekReg(21, &r21);
  EXPECT_GE(r21, static_cast<unsigned long>(c.r21)) << "timer 2 counted";
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the group left out end in different stores";

  const std::pair<Vsim_top::RestModule, const char*> dropped[] = {
      {Vsim_top::kRestTimer2, "timer 2 counted while the group was taken to rest, and nothing was caught"},
      {Vsim_top::kRestTwi0, "two-wire interface 0 worked while the group was taken to rest, and nothing was caught"}};
  for (const auto& [module, what] : dropped) {
    DeviceRun d;
    run(d, true, module);
    d.chip->m_repeatCheck = nullptr;
    EXPECT_GT(d.check.rest_wrong, 0u) << what;
  }
}

// A two-wire interface's flag set follows the I/O clock's idle request, which moves without a write,
// wherever the power-down set and its registered copy differ; a pass that leaves the group out leaves
// the set as it is, so such an interface keeps the group awake. Interface 0 gets a registered set its
// power-down receiver no longer holds (its stopped module clock keeps it), and the power sequencer's
// next state is moved into a sleep for one pass between evaluations (the idle request rises): the
// run with the checking mode equals the plain one, and the flag set follows the request. With the
// interface no longer watched, the group rests through that pass and the checking mode catches the
// set left as it was.
TEST(KeltoB2RestGate, AFlagSetThatFollowsTheIdleRequestKeepsTheGroupAwakeAndADroppedOneIsCaught) {
  if (kelto_b::kConfig.power_reduction.twi0.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  const RepeatCase c{"stopped", rest::powerReductionStores(rest::kNoBit) + "idle:   rjump idle\n", 0, {}};
  struct Seen {
    bool resting = false;
    unsigned set_before = 0, set_during = 0;
  };
  const auto run = [&](DeviceRun& r, bool checked, int dropped) {
    Seen seen;
    Model_device::m_timeStamp = 0;
    start(r, c, checked);
    if (dropped >= 0) r.chip->dropRestWake(dropped);
    r.device->cycle(400);
    r.chip->i2c[0].pd_int = 1;
    r.chip->forgetMarks();
    r.device->cycle(300);
    seen.resting = r.chip->resting();
    seen.set_before = r.chip->i2c[0].int_set;
    // No forgetMarks: the next state moves as the sequencer's own would, within the passes.
    r.chip->power_state_next = 17;
    r.device->cycle(1);
    seen.set_during = r.chip->i2c[0].int_set;
    r.device->cycle(50);
    return seen;
  };
  DeviceRun checked, plain;
  const Seen watched = run(checked, true, -1);
  checked.chip->m_repeatCheck = nullptr;
  EXPECT_FALSE(watched.resting) << "the set that follows the idle request keeps the group awake";
  EXPECT_EQ(checked.check.rest_wrong, 0u);
  EXPECT_EQ(checked.check.wrong, 0u);
  EXPECT_EQ(checked.check.gates_wrong, 0u);
  const Seen p = run(plain, false, -1);
  EXPECT_EQ(p.set_before, 1u) << "running, the set is the registered copy";
  EXPECT_EQ(p.set_during, 0u) << "with the idle request up, the set is the power-down receiver's";
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the group left out end in different stores";

  DeviceRun d;
  const Seen unwatched = run(d, true, Vsim_top::kRestTwi0);
  d.chip->m_repeatCheck = nullptr;
  EXPECT_TRUE(unwatched.resting) << "unwatched, the group rests";
  EXPECT_GT(d.check.rest_wrong, 0u) << "the flag set moved while the group was taken to rest, and nothing was caught";
}

// The pass probe's step log with the rest instance kept: 1,000 cycles of an idle loop with every
// clock stopped run no step of the group; with serial port 0's power-reduction bit cleared and its
// transmitter switched on, its steps run again.
TEST(KeltoB2RestGate, AnIdleLoopWithTheGroupStoppedRunsNoStepOfItAndAWokenPortRunsItsSteps) {
  constexpr auto bit = kelto_b::kConfig.power_reduction.usart0;
  if (bit.reg == kelto_b::PowerReductionBit::kNone) GTEST_SKIP();
  const RepeatCase c{"stopped", rest::powerReductionStores(rest::kNoBit) + "idle:   rjump idle\n", 1000, {}};
  DeviceRun run;
  Model_device::m_timeStamp = 0;
  start(run, c, false);
  // Past the stores and the start-up's slow-clock activity (the watchdog's clock stops two slow cycles
  // after start-up delay B has ended, about 130 cycles after the reset).
  run.device->cycle(400);
  const std::vector<Vsim_top::PassStep> steps = rest::groupSteps();
  Vsim_top::PassProbe probe;
  probe.keep_rest = true;
  StepCounter seen;
  seen.steps = &steps;
  probe.hook = &StepCounter::hook;
  probe.context = &seen;
  run.chip->m_passProbe = &probe;
  runCycles(run, c);
  EXPECT_TRUE(run.chip->resting());
  EXPECT_EQ(seen.count, 0u) << "steps of the stopped group ran";

  // The host clears the port's bit and switches its transmitter on.
  Core* core = run.device->getCore(0);
  const unsigned char prr = static_cast<unsigned char>(0xFFu & ~(1u << bit.bit)), tx_on = 0x08;
  core->writeMemory(rest::kPowerReduce[bit.reg], 1, &prr, SEG_DATA);
  core->writeMemory(0xC1, 1, &tx_on, SEG_DATA);
  const std::vector<Vsim_top::PassStep> port0 = {Vsim_top::PassStep::kUsart0, Vsim_top::PassStep::kUsart0CtrlBTxStage};
  StepCounter woken;
  woken.steps = &port0;
  probe.context = &woken;
  runCycles(run, c);
  run.chip->m_passProbe = nullptr;
  EXPECT_FALSE(run.chip->resting());
  EXPECT_GE(woken.count, 1990u) << "the port's clocked steps run on every edge of its clock from the next";
}

namespace units {

// Programs in which a unit is off with its clock running (no power-reduction bit set): it rests through
// a first idle stretch; then the program wakes it, and leaves it alone again. Serial port 0: the
// program either switches its transmitter on and sends a byte (a write of its registers wakes it), or
// drives its receive pin D0 from port D's output (a moved input wakes it, with no access of its
// registers). SPI 0: the program either starts it as a host, which sends a byte to a client of the
// shared test partner on its pins, and disables it again; or drives its select pin B2 and then its
// clock pin B5 from port B's output (the clock pin wakes it; at rest its steps do not read the select).
struct UnitCase {
  const char* name;
  RepeatCase program;
  unsigned unit;  // Vsim_top::RestUnit
  enum Outcome { kNothingSent, kPortSends, kSpiHostSends } outcome;
};

// The byte SPI 0 sends as a host (clock mode 0, most significant bit first, the clock at a quarter of
// the CPU clock); the status read and the data read after it clear the flag, and the disable leaves
// the unit as it found it.
const char* const kSpi0HostSendsOneByte = R"(
        loadk r16, 0x50
        store [0x4C], r16
        loadk r16, 0xA7
        store [0x4E], r16
spiw:   load  r17, [0x4D]
        skipset r17, 7
        rjump spiw
        load  r18, [0x4E]
        loadk r16, 0
        store [0x4C], r16
)";
constexpr unsigned kSpi0Byte = 0xA7;

std::vector<UnitCase> unitCases() {
  using Vsim = Vsim_top;
  return {
      {"a write switches the transmitter on", {"idle, serial port 0 sends, idle", std::string(R"(
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
)") + rest::kSerialPort0SendsOneByte + R"(
idle:   rjump idle
  )", 1500, {}}, Vsim::kUnitUsart0, UnitCase::kPortSends},
      {"port D drives the receive pin", {"idle, D0 driven, idle", R"(
        loadk r16, 0x01
        store [0x2A], r16
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 0x01
        store [0x2B], r16
        loadk r17, 100
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0
        store [0x2B], r16
idle:   rjump idle
  )", 1500, {}}, Vsim::kUnitUsart0, UnitCase::kNothingSent},
      {"a write starts SPI 0 as a host", {"idle, SPI 0 sends, idle", std::string(R"(
        loadk r16, 0x2C
        store [0x24], r16
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
)") + kSpi0HostSendsOneByte + R"(
idle:   rjump idle
  )", 1500, {}}, Vsim::kUnitSpi0, UnitCase::kSpiHostSends},
      {"port B drives SPI 0's select and clock pins", {"idle, B2 and B5 driven, idle", R"(
        loadk r16, 0x24
        store [0x24], r16
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 0x04
        store [0x25], r16
        loadk r17, 100
wait2:  dec   r17
        brclr Z, wait2
        loadk r16, 0x24
        store [0x25], r16
        loadk r17, 100
wait3:  dec   r17
        brclr Z, wait3
        loadk r16, 0
        store [0x25], r16
idle:   rjump idle
  )", 1500, {}}, Vsim::kUnitSpi0, UnitCase::kNothingSent},
  };
}

// Runs a unit case's program after its first idle stretch, one cycle at a time, with a client of the
// shared test partner listening on SPI 0's host pins (clock B5, data B3), read from the chip's pins as
// a bus outside it would read them.
void runListening(DeviceRun& run, const RepeatCase& c, pin_partner::ClockedShift& client) {
  for (unsigned n = 0; n < c.cycles; ++n) {
    run.device->cycle(1);
    const unsigned pins = run.chip->port_b_pin_net;
    client.step((pins >> 5 & 1u) != 0, (pins >> 3 & 1u) != 0);
  }
}

pin_partner::ClockedShift spiClient() {
  pin_partner::ClockedShift::Format f;
  f.sample_on_rise = true;
  f.msb_first = true;
  return pin_partner::ClockedShift(f);
}

}  // namespace units

// A serial port or an SPI unit that is off rests with its clock running: its steps are left out of the
// passes until a write of its registers or a moved input wakes it. Under the checking mode every such
// pass runs beside the full pass with no difference, the unit does what the program asks, it rests
// again once left alone, and the run ends as the plug-in's does. With the unit's wake dropped, it rests
// through the write or the pin's change, and the checking mode catches the passes that left it out.
TEST(KeltoB2UnitRest, AnIdleUnitRestsWithItsClockRunningAndAWriteOrAMovedPinWakesIt) {
  for (const units::UnitCase& u : units::unitCases()) {
    SCOPED_TRACE(u.name);
    const RepeatCase& c = u.program;
    const unsigned unit = 1u << u.unit;
    DeviceRun checked, plain, dropped;
    pin_partner::ClockedShift client = units::spiClient(), plain_client = units::spiClient(),
                              dropped_client = units::spiClient();
    Model_device::m_timeStamp = 0;
    start(checked, c, true);
    checked.device->cycle(150);
    EXPECT_NE(checked.chip->unitsResting() & unit, 0u) << "the idle unit rests";
    units::runListening(checked, c, client);
    checked.chip->m_repeatCheck = nullptr;
    EXPECT_GT(checked.check.rest_passes, 100u);
    EXPECT_EQ(checked.check.rest_wrong, 0u);
    EXPECT_EQ(checked.check.wrong, 0u);
    EXPECT_EQ(checked.check.gates_wrong, 0u);
    if (u.outcome == units::UnitCase::kPortSends) {
      EXPECT_NE(checked.chip->usart[0].status & 0x40u, 0u) << "the port sent its byte";
    }
    if (u.outcome == units::UnitCase::kSpiHostSends) {
      EXPECT_EQ(client.received, (std::vector<unsigned>{units::kSpi0Byte})) << "the client received the byte";
    }
    EXPECT_NE(checked.chip->unitsResting() & unit, 0u) << "the unit rests again once left alone";

    Model_device::m_timeStamp = 0;
    start(plain, c, false);
    plain.device->cycle(150);
    units::runListening(plain, c, plain_client);
    EXPECT_EQ(plain_client.received, client.received);
    EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
        << "the runs with and without the resting unit's steps end in different stores";

    Model_device::m_timeStamp = 0;
    start(dropped, c, true);
    dropped.chip->dropUnitWake(static_cast<int>(u.unit));
    dropped.device->cycle(150);
    units::runListening(dropped, c, dropped_client);
    dropped.chip->m_repeatCheck = nullptr;
    EXPECT_GT(dropped.check.rest_wrong, 0u) << "the unit rested through its wake, and nothing was caught";
  }
}

// Two-wire interface 0 disabled with its module clock running (no power-reduction bit set) rests
// through a first idle stretch; then the program enables it as a host, which writes one byte to a
// client on the bus (the shared test partner) and sends a STOP, and disables it again. The bus is
// the wired AND of the partner's lines and each enabled interface's drives, set after every cycle
// as a bus outside the model would (no forgetMarks).
namespace units {

std::string twoWireHostSendsAfterIdle() {
  return R"(
        loadk r17, 200
wait1:  dec   r17
        brclr Z, wait1
        loadk r16, 4
        store [0xB8], r16
        loadk r16, 0
        store [0xB9], r16
        loadk r16, 0xA4
        store [0xBC], r16
w1:     load  r17, [0xBC]
        skipset r17, 7
        rjump w1
        loadk r16, 0xA0
        store [0xBB], r16
        loadk r16, 0x84
        store [0xBC], r16
w2:     load  r17, [0xBC]
        skipset r17, 7
        rjump w2
        loadk r16, 0x3C
        store [0xBB], r16
        loadk r16, 0x84
        store [0xBC], r16
w3:     load  r17, [0xBC]
        skipset r17, 7
        rjump w3
        loadk r16, 0x94
        store [0xBC], r16
s1:     load  r17, [0xBC]
        skipclr r17, 4
        rjump s1
        loadk r16, 0
        store [0xBC], r16
idle:   rjump idle
)";
}

struct BusRun {
  DeviceRun run;
  pin_partner::TwoWireClient client{0x50};
  bool rested_before = false;
};

// `checked`: the checking mode attached; `dropped`: interface 0's wake no longer watched.
void runOnTheBus(BusRun& b, bool checked, bool dropped) {
  const RepeatCase c{"idle, two-wire 0 sends, idle", twoWireHostSendsAfterIdle(), 0, {}};
  Model_device::m_timeStamp = 0;
  start(b.run, c, checked);
  Vsim_top& chip = *b.run.chip;
  for (auto& t : chip.i2c) t.scl_pin = t.sda_pin = 1;
  chip.forgetMarks();
  if (dropped) chip.dropUnitWake(Vsim_top::kUnitTwi0);
  for (unsigned n = 0; n < 3000; ++n) {
    b.run.device->cycle(1);
    bool scl = b.client.scl(), sda = b.client.sda();
    for (unsigned k = 0; k < kelto_b::kConfig.twi_ports; ++k) {
      if (((chip.i2c[k].ctrl >> 2) & 1u) == 0) continue;
      scl = scl && chip.i2c[k].scl_drive;
      sda = sda && chip.i2c[k].sda_drive;
    }
    for (auto& t : chip.i2c) t.scl_pin = scl, t.sda_pin = sda;
    b.client.step(scl, sda);
    if (n == 150) b.rested_before = (chip.unitsResting() & 1u << Vsim_top::kUnitTwi0) != 0;
  }
}

}  // namespace units

// A two-wire interface that is disabled rests with its clock running: its steps and nets are left out
// of the passes until a write of its registers, its lines or the sleep start wake it. Under the
// checking mode every such pass runs beside the full pass with no difference, the interface writes
// its byte to the client, rests again once disabled, and the run ends as the plug-in's does. With its
// wake dropped it rests through the enable, and the checking mode catches the passes that left it out.
TEST(KeltoB2UnitRest, AnIdleTwoWireInterfaceRestsWithItsClockRunningAndAnEnableWakesIt) {
  constexpr unsigned kTwi0 = 1u << Vsim_top::kUnitTwi0;
  units::BusRun checked, plain, dropped;
  units::runOnTheBus(checked, true, false);
  checked.run.chip->m_repeatCheck = nullptr;
  EXPECT_TRUE(checked.rested_before) << "the idle interface rests";
  EXPECT_GT(checked.run.check.rest_passes, 100u);
  EXPECT_EQ(checked.run.check.rest_wrong, 0u);
  EXPECT_EQ(checked.run.check.wrong, 0u);
  EXPECT_EQ(checked.run.check.gates_wrong, 0u);
  EXPECT_EQ(checked.client.addresses, (std::vector<unsigned>{0xA0}));
  EXPECT_EQ(checked.client.received, (std::vector<unsigned>{0x3C})) << "the interface wrote its byte";
  EXPECT_EQ(checked.client.stops, 1u);
  EXPECT_NE(checked.run.chip->unitsResting() & kTwi0, 0u) << "the interface rests again once disabled";

  units::runOnTheBus(plain, false, false);
  EXPECT_EQ(plain.client.received, checked.client.received);
  EXPECT_EQ(std::memcmp(checked.run.chip->storeBytes(), plain.run.chip->storeBytes(), plain.run.chip->storeSize()), 0)
      << "the runs with and without the resting interface's steps end in different stores";

  units::runOnTheBus(dropped, true, true);
  dropped.run.chip->m_repeatCheck = nullptr;
  EXPECT_GT(dropped.run.check.rest_wrong, 0u) << "the interface rested through its enable, and nothing was caught";
}

// Programs in which every timer stands with its clock running (no power-reduction bit set): the timers
// rest through a first idle stretch. Then the program either starts timer 0 at the undivided clock
// with its overflow interrupt (a write of its registers wakes them; the handler reads the count and
// stops the timer), or moves timer 0's external clock pin T0 (D4) from port D's output, which wakes
// them with no access of their registers, before it selects the pin's falling edge as timer 0's clock,
// counts three edges and deselects it. Then they are left alone again.
namespace units {

std::string pinD4(unsigned level) {
  return "        loadk r16, " + std::to_string(level << 4) + "\n        store [0x2B], r16\n";
}

std::vector<UnitCase> timerCases() {
  return {
      {"a write starts timer 0 with its overflow interrupt", {"idle, timer 0 overflows once, idle",
       "        rjump main" + at(irq::kTim0Ovf) + R"(        rjump isr
        .org 0x40
main:
)" + waitLoop("wait1", 200) + R"(
        loadk r16, 0xF0
        iowrite 0x26, r16
        loadk r16, 1
        store [0x6E], r16
        sset  I
        iowrite 0x25, r16
idle:   rjump idle
isr:    ioread r20, 0x26
        inc   r21
        loadk r16, 0
        iowrite 0x25, r16
        ireturn
)", 1500, {}}, Vsim_top::kUnitTimers, UnitCase::kNothingSent},
      {"port D moves T0, which then clocks timer 0", {"idle, T0 moves, T0 clocks timer 0, idle",
       R"(
        loadk r16, 0x10
        store [0x2A], r16
        store [0x2B], r16
)" + waitLoop("wait1", 200) + pinD4(0) + waitLoop("wait2", 20) + pinD4(1) + waitLoop("wait3", 20) + pinD4(0) +
           waitLoop("wait4", 20) + pinD4(1) + R"(
        loadk r16, 6
        iowrite 0x25, r16
)" + waitLoop("wait5", 4) + pinD4(0) + waitLoop("wait6", 4) + pinD4(1) + waitLoop("wait7", 4) + pinD4(0) +
           waitLoop("wait8", 4) + pinD4(1) + waitLoop("wait9", 4) + pinD4(0) + waitLoop("wait10", 4) + R"(
        ioread r20, 0x26
        loadk r16, 0
        iowrite 0x25, r16
idle:   rjump idle
)", 1500, {}}, Vsim_top::kUnitTimers, UnitCase::kNothingSent},
  };
}

// The cycle (from the start) at which r21 first reads 1, over `cycles` cycles (0: never), and r20 then.
std::pair<unsigned, unsigned long> runToHandler(DeviceRun& run, unsigned cycles) {
  std::pair<unsigned, unsigned long> at{0, 0};
  for (unsigned n = 1; n <= cycles; ++n) {
    run.device->cycle(1);
    unsigned long r21 = 0;
    run.device->getCore(0)->peekReg(21, &r21);
    if (r21 != 0 && at.first == 0) {
      at.first = n;
      run.device->getCore(0)->peekReg(20, &at.second);
    }
  }
  return at;
}

// The three runs of a unit-at-rest case: under the checking mode (the unit rests after a first idle
// stretch, every pass that left it out equals the full one, and it rests again once left alone; then
// `check` tests the program's results), without the checking mode (the same course as `run` reports
// it, and the same store at the end), and with the unit's wake dropped (it rests through its wake and
// the checking mode catches the passes that left it out).
template <typename Run, typename Check>
void expectUnitRestsAndWakes(const RepeatCase& c, int unit, const char* name, Run run, Check check) {
  const unsigned mask = 1u << unit;
  DeviceRun checked, plain, dropped;
  Model_device::m_timeStamp = 0;
  start(checked, c, true);
  checked.device->cycle(150);
  EXPECT_NE(checked.chip->unitsResting() & mask, 0u) << "the idle " << name << " rest";
  const auto checked_course = run(checked, c.cycles);
  checked.chip->m_repeatCheck = nullptr;
  EXPECT_GT(checked.check.rest_passes, 100u);
  EXPECT_EQ(checked.check.rest_wrong, 0u);
  EXPECT_EQ(checked.check.wrong, 0u);
  EXPECT_EQ(checked.check.gates_wrong, 0u);
  EXPECT_NE(checked.chip->unitsResting() & mask, 0u) << "the " << name << " rest again once left alone";
  check(checked, checked_course);

  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  plain.device->cycle(150);
  EXPECT_EQ(run(plain, c.cycles), checked_course) << "the run without the checking mode took another course";
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), plain.chip->storeSize()), 0)
      << "the runs with and without the resting " << name << "' steps end in different stores";

  Model_device::m_timeStamp = 0;
  start(dropped, c, true);
  dropped.chip->dropUnitWake(unit);
  dropped.device->cycle(150);
  runCycles(dropped, c);
  dropped.chip->m_repeatCheck = nullptr;
  EXPECT_GT(dropped.check.rest_wrong, 0u) << "the " << name << " rested through the wake, and nothing was caught";
}

}  // namespace units

// Timers that stand with no clock selected rest with their clocks running: their steps, the
// prescaler's and their nets are left out of the passes until a write of their registers or a moved
// input wakes them. Under the checking mode every such pass runs beside the full pass with no
// difference; the timer overflows once, its handler entered at the same cycle with the same count in
// the run without the check, or counts the pin's three falling edges; the timers rest again once left
// alone, and the run ends as the plug-in's does. With their wake dropped they rest through the write
// or the pin's moves, and the checking mode catches the passes that left them out.
TEST(KeltoB2UnitRest, StoppedTimersRestWithTheirClocksRunningAndAWriteOrAMovedClockPinWakesThem) {
  for (const units::UnitCase& u : units::timerCases()) {
    SCOPED_TRACE(u.name);
    const RepeatCase& c = u.program;
    const bool interrupt = c.source.find("isr:") != std::string::npos;
    units::expectUnitRestsAndWakes(c, Vsim_top::kUnitTimers, "timers", units::runToHandler,
                                   [&](DeviceRun& checked, const std::pair<unsigned, unsigned long>& at) {
                                     unsigned long r20 = 0, r21 = 0;
                                     checked.device->getCore(0)->peekReg(20, &r20);
                                     checked.device->getCore(0)->peekReg(21, &r21);
                                     if (interrupt) {
                                       EXPECT_EQ(r21, 1u) << "the overflow handler ran once";
                                       EXPECT_NE(at.first, 0u);
                                       EXPECT_LT(at.second, 8u) << "the handler read the count just past the overflow";
                                     } else {
                                       EXPECT_EQ(r20, 3u) << "timer 0 counted the pin's three falling edges";
                                     }
                                   });
  }
}

// Programs in which the ADC stands disabled with its clock running (no power-reduction bit set): it
// rests through a first idle stretch. Then the program either starts a conversion with its interrupt
// (a write of control A wakes it; the handler reads the result word and disables the converter), or,
// with the converter left off, goes to sleep in idle mode until timer 0's overflow wakes the core:
// the sleep start reaches the ADC's step (it keeps the level it took) with no access of its registers.
// Then it is left alone again. A third program sets every power-reduction bit first: the ADC rests
// with its clock stopped through the passes that leave the rest group out, until the program clears
// its bit (its clock starts: that wakes it) and starts a conversion; the handler stops it again.
// The analog comparator's register rests with the ADC: in the last two programs (the second with
// every power-reduction bit set) the program enables the comparator's interrupt on rising edges (a
// write of its register wakes the ADC), then the test raises the comparator input between two
// evaluations (forgetting the marks, as for any field a test stores); the handler reads the register
// and switches the interrupt off again.
namespace units {

// The comparator's programs: its register written while the ADC rests, its handler's read (r20).
std::string comparatorProgram(bool stopped) {
  return "        rjump main" + at(irq::kAnalogCmp) + R"(        rjump isr
        .org 0x40
main:
)" + (stopped ? rest::powerReductionStores(rest::kNoBit) : std::string()) + waitLoop("wait1", 200) + R"(
        loadk r16, 0x0B
        sset  I
        store [0x50], r16
idle:   rjump idle
isr:    load  r20, [0x50]
        inc   r21
        loadk r16, 0x10
        store [0x50], r16
        ireturn
)";
}
// The cycle of a comparator program's run at which the test raises the input: after the write.
constexpr unsigned kComparatorInputRises = 1000;

std::vector<UnitCase> adcCases() {
  return {
      {"a write starts a conversion with its interrupt", {"idle, one conversion, idle",
       "        rjump main" + at(irq::kAdc) + R"(        rjump isr
        .org 0x40
main:
)" + waitLoop("wait1", 200) + R"(
        loadk r16, 0xCA
        sset  I
        store [0x7A], r16
idle:   rjump idle
isr:    load  r20, [0x78]
        load  r22, [0x79]
        inc   r21
        loadk r16, 0
        store [0x7A], r16
        ireturn
)", 1500, {}}, Vsim_top::kUnitAdc, UnitCase::kNothingSent},
      {"a sleep in idle mode with the converter off", {"idle, asleep until timer 0 overflows, idle",
       "        rjump main" + at(irq::kTim0Ovf) + R"(        rjump isr
        .org 0x40
main:
)" + waitLoop("wait1", 200) + R"(
        loadk r16, 1
        iowrite 0x33, r16
        store [0x6E], r16
        sset  I
        iowrite 0x25, r16
        sleep
        inc   r21
        loadk r16, 0
        iowrite 0x33, r16
idle:   rjump idle
isr:    loadk r16, 0
        iowrite 0x25, r16
        ireturn
)", 1500, {}}, Vsim_top::kUnitAdc, UnitCase::kNothingSent},
      {"every clock stopped, then the ADC's clock started and a conversion", {"stopped, one conversion, stopped",
       "        rjump main" + at(irq::kAdc) + R"(        rjump isr
        .org 0x40
main:   loadk r16, 0xFF
        store [0x64], r16
        store [0x65], r16
)" + waitLoop("wait1", 200) + R"(
        loadk r16, 0xFE
        store [0x64], r16
        loadk r16, 0xCA
        sset  I
        store [0x7A], r16
idle:   rjump idle
isr:    load  r20, [0x78]
        load  r22, [0x79]
        inc   r21
        loadk r16, 0
        store [0x7A], r16
        loadk r16, 0xFF
        store [0x64], r16
        ireturn
)", 1500, {}}, Vsim_top::kUnitAdc, UnitCase::kNothingSent},
      {"a write of the comparator's register, then its input rises",
       {"idle, comparator interrupt, idle", comparatorProgram(false), 1500, {}}, Vsim_top::kUnitAdc,
       UnitCase::kNothingSent},
      {"every clock stopped, a write of the comparator's register, then its input rises",
       {"stopped, comparator interrupt, stopped", comparatorProgram(true), 1500, {}}, Vsim_top::kUnitAdc,
       UnitCase::kNothingSent},
  };
}

// Runs `cycles` cycles, raising the comparator input at cycle `input_rises` (0: never) between two
// evaluations; whether the ADC's step ever took a sleep start.
bool runWatchingSleepStart(DeviceRun& run, unsigned cycles, unsigned input_rises = 0) {
  bool seen = false;
  for (unsigned n = 0; n < cycles; ++n) {
    if (input_rises != 0 && n == input_rises) {
      run.chip->analog_cmp_in = 1;
      run.chip->forgetMarks();
    }
    run.device->cycle(1);
    seen = seen || run.chip->adc_sleep_start_q != 0;
  }
  return seen;
}

}  // namespace units

// An ADC that is off rests with its clock running: its step, its combinational tail and the analog
// comparator's register are left out of the passes until an access of its or the comparator's
// registers, an acknowledge of their vectors, the reset or a sleep start wakes it. Under the checking
// mode every such pass runs beside the full pass with no difference; the conversion's handler runs
// once and reads the result (0: the converter's input stands at 0), or the step takes the sleep start
// and the core wakes from the sleep, or the comparator's handler runs once on the input's rise; the
// ADC rests again once left alone, and the run ends as the plug-in's does. With its wake dropped it
// rests through the write or the sleep, and the checking mode catches the passes that left it out.
TEST(KeltoB2UnitRest, AnIdleAdcRestsWithItsClockRunningAndAWriteOrASleepStartWakesIt) {
  for (const units::UnitCase& u : units::adcCases()) {
    SCOPED_TRACE(u.name);
    const RepeatCase& c = u.program;
    const bool sleeps = c.source.find("sleep") != std::string::npos;
    const bool comparator = c.source.find("[0x50]") != std::string::npos;
    const auto run = [&](DeviceRun& r, unsigned cycles) {
      return units::runWatchingSleepStart(r, cycles, comparator ? units::kComparatorInputRises : 0);
    };
    units::expectUnitRestsAndWakes(c, Vsim_top::kUnitAdc, "ADC", run, [&](DeviceRun& checked, bool took_sleep) {
      EXPECT_EQ(checked.chip->adc_ctrl_a, 0u) << "off, its flag cleared by the acknowledge";
      unsigned long r20 = 1, r21 = 0, r22 = 1;
      checked.device->getCore(0)->peekReg(20, &r20);
      checked.device->getCore(0)->peekReg(21, &r21);
      checked.device->getCore(0)->peekReg(22, &r22);
      EXPECT_EQ(r21, 1u) << (sleeps ? "the core woke from the sleep once" : "the handler ran once");
      if (sleeps) {
        EXPECT_TRUE(took_sleep) << "the ADC's step took the sleep start";
        EXPECT_EQ(checked.chip->adc_sleep_start_q, 0u) << "and the wake-up";
      } else if (comparator) {
        // Output 1, flag cleared by the acknowledge, interrupt enabled, rising edges; then switched off.
        EXPECT_EQ(r20, 0x2Bu) << "the handler read the comparator's register";
        EXPECT_EQ(checked.chip->analog_cmp_flag_ie, 0u);
        EXPECT_EQ(checked.chip->analog_cmp_out, 1u);
      } else {
        EXPECT_EQ(r20, 0u);
        EXPECT_EQ(r22, 0u);
      }
    });
  }
}

// Programs in which the NVM controller stands idle with its clock running: it rests through a first
// idle stretch. Then the program writes a byte to the EEPROM and reads it back, or writes a word of
// the flash from the boot section and reads it back, or reads the lock bits; each starts with a write
// of the controller's registers, which wakes it. Then it is left alone again. In the last program every
// power-reduction bit is set first, so the rest group rests too and nearly every pass leaves the group
// out: the controller rests through those passes, and the EEPROM write wakes it in one.
namespace units {

std::string bootRoutine(const std::string& body, const std::string& before_idle = "") {
  return R"(
        jump  routine
        .org )" + std::to_string(smallestBootStart()) + R"(
routine:
)" + before_idle + waitLoop("wait1", 200) + body + R"(
        inc   r21
idle:   rjump idle
)";
}

// Writes 0x5A to EEPROM byte 0x123, waits for the write's end and reads the byte back into r20.
const char* const kEepromWriteAndRead = R"(
        loadk r16, 0x01
        iowrite 0x22, r16
        loadk r16, 0x23
        iowrite 0x21, r16
        loadk r16, 0x5A
        iowrite 0x20, r16
        loadk r16, 0x04
        iowrite 0x1F, r16
        loadk r16, 0x02
        iowrite 0x1F, r16
poll:   skipioclr 0x1F, 1
        rjump poll
        loadk r16, 0x01
        iowrite 0x1F, r16
        ioread r20, 0x20
)";

std::vector<UnitCase> nvmCases() {
  return {
      {"an EEPROM write and its read-back", {"idle, EEPROM byte written and read, idle",
       bootRoutine(kEepromWriteAndRead), 6000, {}}, Vsim_top::kUnitNvm, UnitCase::kNothingSent},
      {"a self-programming write of a flash word and its read-back", {"idle, flash word written and read, idle",
       bootRoutine(R"(
        loadk r31, 0x08
        loadk r30, 0x00
        loadk r16, 0xA5
        copy  r0, r16
        loadk r16, 0x12
        copy  r1, r16
        loadk r16, 0x01
        iowrite 0x37, r16
        storep
        loadk r16, 0x05
        iowrite 0x37, r16
        storep
poll:   ioread r18, 0x37
        skipclr r18, 0
        rjump poll
        loadk r16, 0x11
        iowrite 0x37, r16
        storep
        loadp r20, [Z]
)"), 8000, {}}, Vsim_top::kUnitNvm, UnitCase::kNothingSent},
      {"a read of the lock bits", {"idle, lock byte read, idle", bootRoutine(R"(
        loadk r31, 0
        loadk r30, 1
        loadk r16, 0x09
        iowrite 0x37, r16
        loadp r20, [Z]
)"), 1500, {}}, Vsim_top::kUnitNvm, UnitCase::kNothingSent},
      {"every clock stopped, then an EEPROM write and its read-back",
       {"stopped, EEPROM byte written and read, stopped",
        bootRoutine(kEepromWriteAndRead, rest::powerReductionStores(rest::kNoBit)), 6000, {}},
       Vsim_top::kUnitNvm, UnitCase::kNothingSent},
  };
}

}  // namespace units

// An idle NVM controller rests with its clock running: its clocked steps (the register and state
// blocks, the self-programming interface's registers, the request flags, the operation timer, the
// latch bank) are left out of the passes until an access of its registers, the reset or a moved input
// wakes it. Under the checking mode every such pass runs beside the full pass with no difference; the
// program reads back the EEPROM byte (0x5A) or the flash word's low byte (0xA5) it wrote,
// or the lock byte (0xFF, nothing locked), at the same cycle in the run without the check; the controller rests
// again once left alone, and the run ends as the plug-in's does. With its wake dropped it rests through
// the program's first register write, and the checking mode catches the passes that left it out. With
// every power-reduction bit set it rests through the passes that leave the rest group out as well (the
// first check finds it resting after such a pass).
TEST(KeltoB2UnitRest, AnIdleNvmControllerRestsAndAnEepromWriteASelfProgrammingWriteOrALockReadWakesIt) {
  const unsigned long want[] = {0x5A, 0xA5, 0xFF, 0x5A};
  const std::vector<units::UnitCase> cases = units::nvmCases();
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].name);
    units::expectUnitRestsAndWakes(cases[k].program, Vsim_top::kUnitNvm, "NVM controller", units::runToHandler,
                                   [&](DeviceRun& checked, const std::pair<unsigned, unsigned long>& at) {
                                     EXPECT_NE(at.first, 0u) << "the program finished";
                                     EXPECT_EQ(at.second, want[k]) << "the value read back";
                                     EXPECT_EQ(checked.chip->nvm_busy, 0u);
                                     if (k == 3) {
                                       EXPECT_TRUE(checked.chip->resting()) << "the rest group rests beside it";
                                     }
                                   });
  }
}

// While the NVM controller rests, the decodes of its own fields on its clock's rising edge (the option
// registers, the lock code decode, the self-programming busy flag) rest with it, and the rising edge
// compares the outputs of the marked calls and memos that read mostly its fields (the command glue,
// the self-programming nets, the lock-bit groups, the power sequencer's step) only after one of them
// ran. In the programs those outputs move only while the controller is awake (its register accesses
// and the reset wake it first), so the test stores one after an idle stretch in which the controller
// rests, as a run of the command glue would store it (a busy-set source), with the glue's mark
// standing: with the run's note made (`nvmInputsWritten`) the next rising edge compares it and wakes
// the controller; with the glue's note dropped (`nvm_writers_dropped`) it rests through the edges. A
// field a decode stores on every edge, stored by hand after an idle stretch (as a writer outside the
// controller would), is caught by the checking mode: the decode was left out with the controller.
TEST(KeltoB2UnitRest, TheNvmControllersOwnDecodesRestWithItAndAWriterOfItsInputsThatRanIsCompared) {
  constexpr unsigned kNvm = 1u << Vsim_top::kUnitNvm;
  const RepeatCase idle{"idle loop", "idle: rjump idle\n", 1500, {}};
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the glue's note dropped" : "noted");
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, idle, false);
    runCycles(run, idle);
    ASSERT_NE(run.chip->unitsResting() & kNvm, 0u) << "the controller rests in the idle loop";
    if (dropped) run.chip->m_units.nvm_writers_dropped = Vsim_top::kNvmWriterGlue;
    run.chip->nvm_busy_set_a_src = 1;
    run.chip->nvmInputsWritten(Vsim_top::kNvmWriterGlue);
    run.device->cycle(2);
    if (dropped) {
      EXPECT_NE(run.chip->unitsResting() & kNvm, 0u) << "the moved input not compared: the controller rests";
      EXPECT_EQ(run.chip->nvm_busy, 0u);
    } else {
      EXPECT_EQ(run.chip->unitsResting() & kNvm, 0u) << "the moved input compared at the edge: the controller woke";
      EXPECT_EQ(run.chip->nvm_busy, 1u) << "and its latch took the busy-set source";
    }
  }

  const UnmarkedWrite writes[] = {
      {"an option register (the option registers store it on every edge)",
       [](Vsim_top& m) { m.cfg_latch_a = static_cast<uint8_t>(m.cfg_latch_a ^ 0xFFu); }},
      {"the lock bits' decode (the lock code decode stores it on every edge)",
       [](Vsim_top& m) { m.lock_prog_bits = static_cast<uint8_t>(m.lock_prog_bits ^ 1u); }},
  };
  for (const auto& [what, write] : writes) {
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, idle, true);
    runCycles(run, idle);
    ASSERT_NE(run.chip->unitsResting() & kNvm, 0u) << "the controller rests in the idle loop";
    EXPECT_EQ(run.check.rest_wrong, 0u);
    write(*run.chip);
    checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 20);
    EXPECT_GT(run.check.rest_wrong, 0u) << what << " stored while the controller rests, and nothing was caught";
    run.chip->m_repeatCheck = nullptr;
  }
}

// The lock groups' and the self-programming nets' memos compare the NVM controller's fields only after
// a pass that ran its steps (or a run of another writer of theirs); while the controller rests they
// compare what moves without it. A lock-bit write from the boot section moves the lock groups' fields
// through the controller's steps (the lock-bit command, the operation bit, the lock code): under the
// checking mode nothing is wrong, and with the memos no longer stirred (`m_nvmMemosStirDropped`) the
// checking mode catches the lock groups' memo left out. (The
// self-programming nets' memo, which leaves its call out only while the interface is idle, then reads
// besides its compared fields only its own outputs.)
TEST(KeltoB2ValueMemo, TheNvmMemosCompareTheControllersFieldsAfterItsStepsRanAndADroppedStirIsCaught) {
  const RepeatCase c{"lock-bit write", lockCommandProgram(), 2000, {}};
  bool wrote = false;  // the lock groups let the write through (their write select moved)
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the stir dropped" : "stirred");
    DeviceRun run;
    Model_device::m_timeStamp = 0;
    start(run, c, true);
    run.chip->m_nvmMemosStirDropped = dropped;
    for (unsigned k = 0; k < c.cycles; ++k) {
      checked_run::cycleWithDataWrites(*run.device, std::vector<RepeatCase::Drive>{}, 1);
      if (!dropped) wrote = wrote || run.chip->lock_grp_write != 0;
    }
    run.chip->m_repeatCheck = nullptr;
    if (dropped) {
      EXPECT_GT(run.check.gates_wrong, 0u) << "a memo left out over the controller's moved fields, and nothing was caught";
    } else {
      EXPECT_TRUE(wrote) << "the lock groups let the write through";
      EXPECT_GT(run.check.gates_settled, 0u);
      EXPECT_EQ(run.check.gates_wrong, 0u);
      EXPECT_EQ(run.check.rest_wrong, 0u);
      EXPECT_EQ(run.check.wrong, 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, KeltoB2Repeat, ::testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<RepeatCase>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
