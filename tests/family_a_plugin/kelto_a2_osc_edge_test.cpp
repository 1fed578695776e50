// Evaluations on an edge of oscillator 0 leave out the CPU's, the data bus's and the NVM
// controller's combinational logic while the main clock holds, and gated call sites of the pass skip
// their functions while their sensitivity lists stand still. Programs run on KeltoA-03 in-process
// twice from a power-on reset (the boot routine included): once with the checking mode attached and
// the activity gates in use (every evaluation is run again in full from the same store, and the two
// stores must agree byte for byte), once as the plug-in runs them. Both runs must end in the same
// store, and the evaluations must have left the logic out. This program also runs the plug-in's
// program, example, interrupt and NVM tests in-process with the checking mode attached to every
// device they create: an evaluation whose store differs from the full one fails the running test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"
#include "family_a/port_mux/idle.h"
#include "family_a/ports/pin_edges.h"
#include "family_a/ports/stage_mark.h"
#include "frame/Model_device.h"
#include "tests/family_a_plugin/counter_counting_program.h"
#include "tests/family_a_plugin/nvm_ready_wake_program.h"
#include "tests/family_a_plugin/serial_sending_program.h"
#include "tests/family_a_plugin/software_reset_program.h"
#include "tests/family_a_plugin/timer_routed_program.h"
#include "tests/support/checked_run.h"
#include "tests/support/plugin_host.h"
#include "tests/support/program_profile.h"

namespace {

using kelto_a::Vsim_top;

Vsim_top& chipOf(Model* device) { return *static_cast<Vsim_top*>(dynamic_cast<Model_device&>(*device).m_model); }

// Checks attached to the devices the plug-in tests create, freed with the program.
std::vector<std::unique_ptr<Vsim_top::OscEdgeCheck>>& attachedChecks() {
  static std::vector<std::unique_ptr<Vsim_top::OscEdgeCheck>> checks;
  return checks;
}

}  // namespace

void plugin_host_created(Model* device) {
  attachedChecks().push_back(std::make_unique<Vsim_top::OscEdgeCheck>());
  Vsim_top::OscEdgeCheck& check = *attachedChecks().back();
  check.on_wrong = [](size_t byte) {
    ADD_FAILURE() << "an evaluation that left the logic out ended in another store than the full one (byte "
                  << byte << ")";
  };
  chipOf(device).m_oscCheck = &check;
  chipOf(device).activity_use(true);
}

namespace {

struct OscCase {
  const char* name;
  std::string source;
  unsigned cycles;
  // Data-space bytes the host writes through the debug port after that many cycles.
  struct Poke {
    unsigned cycle;
    uint32_t address;
    uint8_t value;
  };
  std::vector<Poke> pokes = {};
  // Value of r20 at the end (the handler's count, the byte read back), -1: not checked.
  int r20 = -1;
};

void PrintTo(const OscCase& c, std::ostream* out) { *out << c.name; }

// Port A pins 0-2 and 4-6 (serial port 0's two pin groups) toggled as outputs, the serial ports off.
const char* const kPortASerialPinsToggled = R"(
        loadk r16, 0x77
        store [0x0400], r16
loop:   store [0x0407], r16
        loadk r17, 30
wait:   dec   r17
        brclr Z, wait
        rjump loop
  )";

// The clock divider on oscillator 0 over 2^7, then an idle loop: its count and source move on the
// oscillator's edges alone.
const char* const kDividerOnOsc0 = R"(
        loadk r16, 0x3C
        store [0x0034], r16
        loadk r16, 0x74
        store [0x006E], r16
idle:   rjump idle
  )";

std::string example(const char* file) {
  return program_profile::readExample(file);
}

std::vector<OscCase> cases() {
  std::vector<OscCase> c;
  c.push_back({"crc16", example("crc16.s"), 1500});
  c.push_back({"sort", example("sort.s"), 3000});
  c.push_back({"fib", example("fib.s"), 3000});
  // The NVM ready request raised by the host: entry, handler, return.
  c.push_back({"nvm ready interrupt", R"(
        rjump main
        .org 60
        rjump isr
        .org 0x80
main:   sset  I
        inc   r21
        inc   r22
wait:   rjump wait
isr:    inc   r20
        loadk r17, 0
        store [0x1003], r17
        ireturn
  )", 300, {{20, 0x1003, 1}, {20, 0x1004, 1}}, 1});
  // Idle sleep, ended by the NVM ready request.
  c.push_back({"idle sleep and wake", kelto_a_programs::kNvmReadyWakeProgram, 400,
               {{0, 0x0050, 1}, {60, 0x1003, 1}, {60, 0x1004, 1}}, 1});
  // Port A pins 0-2 and 4-6 (serial port 0's two pin groups) toggled as outputs while every serial
  // port is off: the ports' pin words follow them in the rest passes, and their network runs there
  // where a pin word moved.
  c.push_back({"serial pins toggled while off", kPortASerialPinsToggled, 2000, {}, -1});
  // A flash page written through the page buffer, then read back through the data space.
  c.push_back({"flash page write", R"(
        loadk r16, 0x11
        store [0x5000], r16
        loadk r16, 0x66
        store [0x5005], r16
        loadk r16, 0x9D
        loadk r17, 0x01
        store [0x0034], r16
        store [0x1000], r17
wait:   load  r18, [0x1002]
        andk  r18, 0x03
        brclr Z, wait
        load  r20, [0x5000]
        load  r24, [0x5005]
        break
  )", 3000, {}, 0x11});
  // A software reset through the protected write of 0x0041, unless cause flag 4 says it happened:
  // the reset controller's requests, latches and cause flags move, then rest again.
  c.push_back({"software reset", kelto_a_programs::kSoftwareResetProgram, 4000, {}, 0x42});
  // The waveform timer counting with its overflow routed to a capture timer: the rest group awake,
  // the oscillator-edge list's instance with the group's entries leaving its confirming pass out.
  c.push_back({"timer routed", kelto_a_programs::kTimerRoutedProgram, 1500, {}, -1});
  // The SPI sending as host on port A (A4 data out, A6 clock, A7 select as outputs): its pin side's
  // memo runs, and the pins' levels move port A's stages, pin 6's edge catchers (both edges sensed)
  // and its request synchroniser, whose second flop reaches the port's event bits and flag.
  c.push_back({"spi host sending on port A", R"(
        loadk r16, 0xD0
        store [0x0401], r16     ; A4, A6, A7 outputs
        loadk r16, 0x01
        store [0x0416], r16     ; A6: both edges sensed
        loadk r16, 0x21
        store [0x08C0], r16     ; enabled, host
        loadk r16, 0x5A
loop:   store [0x08C4], r16
wait:   load  r17, [0x08C3]
        skipset r17, 7
        rjump wait
        load  r20, [0x08C4]
        load  r21, [0x0409]     ; port A's flags
        store [0x0409], r21
        inc   r16
        rjump loop
  )", 2000, {}, -1});
  return c;
}

struct ChipRun {
  std::unique_ptr<Model_device> device;
  Vsim_top* chip = nullptr;
  Vsim_top::OscEdgeCheck check;
};

void start(ChipRun& run, const OscCase& c, bool checked) {
  tisk_asm::Options options;
  options.defines["FAMILY_A"] = 1;
  run.device = checked_run::startProgram("KeltoA-03", tisk_asm::assemble(c.source, options), [&](auto* model) {
    run.chip = static_cast<Vsim_top*>(model);
    if (checked) {
      run.chip->m_oscCheck = &run.check;
      run.chip->activity_use(true);
    }
  });
}

void runCycles(ChipRun& run, const OscCase& c) { checked_run::cycleWithDataWrites(*run.device, c.pokes, c.cycles); }

class KeltoA2OscEdge : public ::testing::TestWithParam<OscCase> {};

TEST_P(KeltoA2OscEdge, LeftOutLogicChangesNothingAndTheRunEndsAsInFull) {
  const OscCase& c = GetParam();
  // The simulated time is the process's: each run starts it from 0.
  ChipRun checked, plain;
  Model_device::m_timeStamp = 0;
  start(checked, c, true);
  runCycles(checked, c);
  checked.chip->m_oscCheck = nullptr;
  Model_device::m_timeStamp = 0;
  start(plain, c, false);
  runCycles(plain, c);

  EXPECT_GT(checked.check.left_out, 0u) << "evaluations left the logic out";
  EXPECT_GT(checked.check.edge_pass, 0u) << "evaluations ran the oscillator-edge pass alone";
  EXPECT_GT(checked.check.gate_skips, 0u) << "gated functions were skipped";
  EXPECT_GT(checked.check.rest_passes, 0u) << "passes left the resting peripherals out";
  EXPECT_EQ(checked.check.wrong, 0u) << "first differing byte " << checked.check.first_wrong_byte;
  EXPECT_EQ(std::memcmp(checked.chip->storeBytes(), plain.chip->storeBytes(), Vsim_top::storeSize()), 0)
      << "the runs with and without the check end in different stores";
  if (c.r20 >= 0) {
    unsigned long r20 = 0;
    plain.device->getCore(0)->peekReg(20, &r20);
    EXPECT_EQ(r20, static_cast<unsigned long>(c.r20)) << "the handler's count or the byte read back";
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, KeltoA2OscEdge, ::testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<OscCase>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// The entries of a generated list pass (a file of family_a/model/): the first statement of each, by
// its index; each entry opens with its keep test (`if (<keep>(`).
std::vector<std::string> listPassEntries(const char* file, const char* keep) {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/../family_a/model/" + file);
  std::vector<std::string> entries;
  const std::string opening = std::string("if (") + keep + "(";
  std::string line;
  bool next = false;
  while (std::getline(in, line)) {
    if (next) entries.push_back(line);
    next = line.rfind(opening, 0) == 0;
  }
  return entries;
}

// The entries of the oscillator-edge pass's list.
std::vector<std::string> edgePassEntries() { return listPassEntries("osc_edge_pass.inc", "osc_keep"); }

// An edge of oscillator 0 on which the main clock holds runs the oscillator-edge pass alone (the
// generated list of what such an edge reaches), and an edge on which it moves falls back to the full
// evaluation from the store as it was: on the idle loop both kinds come every cycle, and each ends
// in the full evaluation's store. Leaving one entry out of the list (the oscillator's nets, the
// prescaler) shows in the checking mode within a few cycles. So does a stand test that leaves out
// what its entries read (an entry runs only where a field it reads or writes moved, or a net it
// reads shows an edge): without the nets, or without the fields, entries stay out that had to run.
// A fallback that puts the kept pieces back but for the nets, or that takes every net from the newer
// copy without the words of the oscillator's nets (the others stand there as the evaluation found
// them), or that after the first pass takes those words from the kept buffer (kept only before a
// second pass: the older copy holds them until then), and a change test after such a pass
// that leaves out the word holding oscillator 0's net (it compares only the oscillator's words), end
// in another store as well.
// With a timer counting (the rest group awake) the list's instance with the group's entries ends as
// the full evaluation too.
TEST(KeltoA2OscEdgeHost, TheEdgePassEndsAsTheFullEvaluationAndADroppedEntryIsCaught) {
  const std::vector<std::string> entries = edgePassEntries();
  ASSERT_GT(entries.size(), 10u) << "the generated list";
  const char* const idle = "idle: rjump idle\n";
  const char* const timer = kelto_a_programs::kTimerRoutedProgram;
  struct Row {
    const char* name;
    const char* program;
    const char* dropped;  // an entry of the list left out
    uint8_t seam;         // or a test seam of the stand test (0: none)
  };
  for (const Row& row : {Row{"whole list", idle, nullptr, 0}, Row{"oscillator nets", idle, "clkgate_oscillator_nets_on_osc_edge(first);", 0},
                         Row{"prescaler", idle, "clkctrl_prescaler_on_osc_edge(*this);", 0},
                         Row{"stand test without nets", idle, nullptr, kelto_a::osc_seams::kStandsDropNets},
                         Row{"stand test without fields", idle, nullptr, kelto_a::osc_seams::kStandsDropFields},
                         Row{"put-back without the nets", idle, nullptr, kelto_a::osc_seams::kPutBackWithoutNets},
                         Row{"put-back of the nets from the newer copy alone", idle, nullptr,
                             kelto_a::osc_seams::kPutBackNetsFromCopyAlone},
                         Row{"put-back of the oscillator's words from the buffer after the first pass", idle, nullptr,
                             kelto_a::osc_seams::kPutBackNetWordsFromBuffer},
                         Row{"change test without oscillator 0", idle, nullptr, kelto_a::osc_seams::kChangeTestWithoutOsc0},
                         Row{"end copies without oscillator 0", idle, nullptr, kelto_a::osc_seams::kOscEndCopiesWithoutOsc0},
                         Row{"stand test empty in the first pass", idle, nullptr, kelto_a::osc_seams::kStandsFirstPassEmpty},
                         Row{"timer counting, whole list", timer, nullptr, 0}}) {
    SCOPED_TRACE(row.name);
    const char* const dropped = row.dropped;
    const bool broken = dropped != nullptr || row.seam != 0;
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {row.name, row.program, 0}, true);
    run.device->cycle(300);
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    if (dropped != nullptr) {
      const auto at = std::find(entries.begin(), entries.end(), dropped);
      ASSERT_NE(at, entries.end()) << "the list calls " << dropped;
      run.chip->m_oscDropEntry = static_cast<int>(at - entries.begin());
    }
    if (row.seam != 0) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(row.seam);
    const uint64_t edge_pass = run.check.edge_pass, fallbacks = run.check.edge_pass_fallbacks;
    const uint64_t foreseen = run.check.edge_pass_foreseen;
    run.device->cycle(50);
    if (broken) {
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation so broken ends in another store";
    } else {
      EXPECT_GE(run.check.edge_pass - edge_pass, 8u * 50) << "oscillator-only edges ran the list alone";
      // The main-clock edges come in a fixed rhythm: after the first few fell back, the rest run in
      // full without trying the pass.
      const uint64_t fell_back = run.check.edge_pass_fallbacks - fallbacks;
      const uint64_t ran_full = run.check.edge_pass_foreseen - foreseen;
      EXPECT_GE(fell_back + ran_full, 2u * 50) << "both main-clock edges of each cycle";
      EXPECT_GT(ran_full, 20u * fell_back) << "the rhythm foresees the main-clock edges";
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

// The entries of the main-clock edge's first pass (main_edge_pass.inc), as edgePassEntries reads
// the oscillator-edge list's.
std::vector<std::string> mainPassEntries() {
  std::ifstream in(std::string(KELTO_EXAMPLES_DIR) + "/../family_a/model/main_edge_pass.inc");
  std::vector<std::string> entries;
  std::string line;
  bool next = false;
  while (std::getline(in, line)) {
    if (next) entries.push_back(line);
    next = line.rfind("if (main_keep(", 0) == 0;
  }
  return entries;
}

// The first pass of both main-clock edges runs as a list pass (the oscillator-edge list and what the
// main clock's move reaches after its writer), and the evaluation goes on with full passes: programs
// that move the pins, the serial ports, the timers, the counter and the CRC unit end every such
// evaluation in the full evaluation's store, from the boot routine on, and nearly every main-clock
// edge takes the list. Where port A's pins toggle, some list passes move a net the list does not
// follow and are put back: leaving out port A's pin stages (which the main clock's move reaches
// through the sense clocks), or a put-back that leaves the pieces only this list writes as the pass
// left them, ends in another store. (Most entries the list adds are combinational: left out, the
// next full pass forms what they would have, and the end store is the same.)
TEST(KeltoA2OscEdgeHost, TheMainClockEdgesFirstPassAsAListEndsAsInFull) {
  const std::vector<std::string> entries = mainPassEntries();
  ASSERT_GT(entries.size(), edgePassEntries().size()) << "the generated list adds to the oscillator-edge list";
  const char* const idle = "idle: rjump idle\n";
  struct Row {
    const char* name;
    std::string program;
    unsigned cycles;
    const char* dropped;  // an entry of the list left out
    uint8_t seam;         // a test seam (0: none)
  };
  const std::vector<Row> rows = {
      {"idle loop", idle, 300, nullptr, 0},
      {"crc16", example("crc16.s"), 600, nullptr, 0},
      {"timer routed", kelto_a_programs::kTimerRoutedProgram, 600, nullptr, 0},
      {"serial port sending", kelto_a_programs::kSerialSendingProgram, 600, nullptr, 0},
      {"counter counting", kelto_a_programs::kCounterCountingProgram, 600, nullptr, 0},
      {"port A pins toggled", kPortASerialPinsToggled, 600, nullptr, 0},
      {"port A pin stages left out", kPortASerialPinsToggled, 600, "porta_level_pin_stages();",
       kelto_a::osc_seams::kMainPassDropEntry},
      {"put-back without the list's own pieces", kPortASerialPinsToggled, 600, nullptr,
       kelto_a::osc_seams::kMainPutBackWithoutOwnPieces},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {row.name, row.program, 0}, true);
    if (row.seam != 0) {
      run.device->cycle(200);
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
      if (row.dropped != nullptr) {
        const auto at = std::find(entries.begin(), entries.end(), row.dropped);
        ASSERT_NE(at, entries.end()) << "the list calls " << row.dropped;
        run.chip->m_oscDropEntry = static_cast<int>(at - entries.begin());
      }
      run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(row.seam);
      const uint64_t put_back = run.check.main_first_put_back;
      run.device->cycle(row.cycles);
      if (row.dropped == nullptr) {
        EXPECT_GT(run.check.main_first_put_back, put_back) << "list passes were put back";
      }
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation so broken ends in another store";
      continue;
    }
    run.device->cycle(row.cycles);
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    EXPECT_GE(run.check.main_first_pass, 2u * row.cycles - 20) << "both main-clock edges of nearly every cycle";
    EXPECT_LT(run.check.main_first_put_back, 20u) << "put back";
  }
  // Switched off, every main-clock edge runs its first pass in full.
  ChipRun off;
  Model_device::m_timeStamp = 0;
  start(off, {"off", idle, 0}, true);
  off.chip->m_mainFirstPassOff = true;
  const uint64_t before = off.check.main_first_pass + off.check.main_first_put_back;
  const uint64_t foreseen = off.check.edge_pass_foreseen;
  off.device->cycle(100);
  EXPECT_EQ(off.check.main_first_pass + off.check.main_first_put_back, before);
  EXPECT_GT(off.check.edge_pass_foreseen, foreseen) << "the main-clock edges ran in full";
  EXPECT_EQ(off.check.wrong, 0u) << "first differing byte " << off.check.first_wrong_byte;
}

// The entries of the falling main-clock edge's second pass (fall_edge_pass.inc), and the one the
// seam below leaves out (the gates that form the clocks following the main clock).
constexpr const char* kFallDroppedEntry = "clkgate_main_clock_gates();";
std::vector<std::string> fallPassEntries() { return listPassEntries("fall_edge_pass.inc", "fall_keep"); }

// On a falling main-clock edge whose first pass was the list pass, the second pass of the rest
// instance (every member with a rest bit of its own at rest) runs as a list pass too: the steps that
// can find something changed since the first pass and what they reach. The same programs as above
// end every evaluation in the full evaluation's store from power-on; on the idle loop and the CRC
// example most cycles' falling edges take the list (the counter's wakes aside), and the
// confirming pass after it is still left out. Leaving out the main clock's gates ends in another
// store.
TEST(KeltoA2OscEdgeHost, TheFallingEdgesSecondPassAsAListEndsAsInFull) {
  const std::vector<std::string> entries = fallPassEntries();
  ASSERT_FALSE(entries.empty());
  const char* const idle = "idle: rjump idle\n";
  struct Row {
    const char* name;
    std::string program;
    unsigned cycles;
    bool most;  // most falling edges take the list
  };
  const std::vector<Row> rows = {
      {"idle loop", idle, 300, true},
      {"crc16", example("crc16.s"), 600, true},
      {"timer routed", kelto_a_programs::kTimerRoutedProgram, 600, false},
      {"serial port sending", kelto_a_programs::kSerialSendingProgram, 600, false},
      {"counter counting", kelto_a_programs::kCounterCountingProgram, 600, false},
      {"port A pins toggled", kPortASerialPinsToggled, 600, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {row.name, row.program, 0}, true);
    const uint64_t taken = run.check.fall_second_pass, confirmed = run.check.full_pass_confirmed;
    run.device->cycle(row.cycles);
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    if (row.most) {
      EXPECT_GE(10 * (run.check.fall_second_pass - taken), 8u * row.cycles) << "the falling edge of most cycles";
      EXPECT_GE(run.check.full_pass_confirmed - confirmed, row.cycles - 20) << "its confirming pass left out";
    }
  }
  // An entry left out: the checking mode sees the loss.
  ChipRun seam;
  Model_device::m_timeStamp = 0;
  start(seam, {"seam", idle, 0}, true);
  seam.device->cycle(200);
  EXPECT_EQ(seam.check.wrong, 0u);
  const auto at = std::find(entries.begin(), entries.end(), kFallDroppedEntry);
  ASSERT_NE(at, entries.end()) << "the list calls " << kFallDroppedEntry;
  seam.chip->m_oscDropEntry = static_cast<int>(at - entries.begin());
  seam.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kFallPassDropEntry);
  seam.device->cycle(100);
  EXPECT_GT(seam.check.wrong, 0u) << "an evaluation so broken ends in another store";
  // Switched off, every such pass runs in full.
  ChipRun off;
  Model_device::m_timeStamp = 0;
  start(off, {"off", idle, 0}, true);
  off.chip->m_fallSecondPassOff = true;
  const uint64_t before = off.check.fall_second_pass;
  off.device->cycle(100);
  EXPECT_EQ(off.check.fall_second_pass, before);
  EXPECT_EQ(off.check.wrong, 0u) << "first differing byte " << off.check.first_wrong_byte;
}

// An oscillator-edge evaluation whose working pass left the settle list standing does not run the
// pass that would only confirm it: on the idle loop nearly every such evaluation ends after one
// pass, byte for byte as the full evaluation. The first pass tests the list against the runs kept
// before it, so every entry of the list lies in them (a list or a save that names a part by member
// on one side and whole on the other loses that).
TEST(KeltoA2OscEdgeHost, TheConfirmingPassIsLeftOutWhereTheSettleListStands) {
  // The idle loop (the rest instance), and a timer counting (the instance that runs the rest group's
  // entries, whose part of the list is taken and compared too).
  for (const char* program : {"idle: rjump idle\n", kelto_a_programs::kTimerRoutedProgram}) {
    SCOPED_TRACE(program);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"program", program, 0}, true);
    run.device->cycle(300);
    EXPECT_TRUE(run.chip->m_osc.writes_known && run.chip->m_osc.settle_kept)
        << "the settle list lies in the runs kept before the first pass";
    const uint64_t edge_pass = run.check.edge_pass, left_out = run.check.edge_pass_settled;
    run.device->cycle(100);
    EXPECT_GT(run.check.edge_pass, edge_pass) << "oscillator-only edges ran";
    EXPECT_GE(10 * (run.check.edge_pass_settled - left_out), 9 * (run.check.edge_pass - edge_pass))
        << "the oscillator-only edges ended after their working pass";
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The settle list is what keeps the left-out pass exact: with the test reduced to the rule alone
// (the whole list left out), evaluations of the boot routine's clock switches leave out a pass that
// would have changed the store, and the checking mode sees it; with the list, none does. (Leaving
// out any single entry went unseen in the programs tried: the evaluations it guards move several
// entries together.)
TEST(KeltoA2OscEdgeHost, TheSettleListLeftOutOfTheTestIsCaught) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "list left out" : "whole list");
    ChipRun run;
    run.check.settle_drop = drop ? -2 : -1;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    run.device->cycle(300);
    EXPECT_GT(run.check.edge_pass_settled, 0u);
    if (drop)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation left out a pass that changed the store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The main clock's falling edge takes three passes, the third only confirming: it is left out where
// the second left the full settle list standing and showed no edge the third would see (where a
// serial port or the counter runs, the list's own entries too). On the idle loop, the CRC example,
// a serial port sending and the counter counting nearly every falling edge ends so, and every
// evaluation ends as the full one (the checking mode's full evaluation runs that pass).
TEST(KeltoA2OscEdgeHost, TheFallingEdgesConfirmingPassIsLeftOutWhereTheFullSettleListStands) {
  const struct {
    OscCase run;
    uint64_t at_least;  // of 200 falling edges
  } cases[] = {{{"idle", "idle: rjump idle\n", 0}, 190},
               {{"crc16", example("crc16.s"), 0}, 190},
               {{"serial port 0 sending", kelto_a_programs::kSerialSendingProgram, 0}, 190},
               {{"counter counting", kelto_a_programs::kCounterCountingProgram, 0}, 190}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run.name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, c.run, true);
    run.device->cycle(300);
    const uint64_t confirmed = run.check.full_pass_confirmed;
    run.device->cycle(200);
    EXPECT_GE(run.check.full_pass_confirmed - confirmed, c.at_least) << "confirming passes left out in 200 cycles";
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The main clock's rising edge takes its edges in the second pass (the clock rises late in the
// first) and confirms in the third: that one is left out by the same rule where the working pass
// left the full settle list standing and showed no edge the third would see. On the idle loop
// nearly every rising edge ends so (the CPU's fetch of the loop's word moves nothing the list
// holds), and so does nearly every one with the counter counting (the list and the counter's part
// of it are taken where the counter alone of the members with their own rest bit runs; the idle
// loop's counter wakes so for a few cycles on each edge of its source clock); on the CRC example
// most too (the CPU's register slot forms its single-cycle word from the access word, so the
// path's slot words are off the list; its data responses still move in the working pass on some).
// With a serial port sending none do, and the rule stays exact there. Every evaluation ends as the
// full one. With the list's fields taken as standing there without their compare, with the
// register slot reading the path's slot words again past the list, or with the counter's part
// taken where the timers count too (the seams), an evaluation leaves out a pass that would have
// changed the store, and the checking mode sees it.
TEST(KeltoA2OscEdgeHost, TheRisingEdgesConfirmingPassIsLeftOutWhereTheFullSettleListStands) {
  const struct {
    OscCase run;
    uint64_t at_least;  // of 200 rising edges
    uint8_t seam;       // 0: none
  } cases[] = {{{"idle", "idle: rjump idle\n", 0}, 190, 0},
               {{"crc16", example("crc16.s"), 0}, 175, 0},
               {{"serial port 0 sending", kelto_a_programs::kSerialSendingProgram, 0}, 0, 0},
               {{"counter counting", kelto_a_programs::kCounterCountingProgram, 0}, 190, 0},
               {{"crc16", example("crc16.s"), 0}, 0, kelto_a::osc_seams::kRiseSettleUncompared},
               {{"crc16", example("crc16.s"), 0}, 0, kelto_a::osc_seams::kRegisterSlotFromPathWords},
               {{"timer routed", kelto_a_programs::kTimerRoutedProgram, 0}, 0,
                kelto_a::osc_seams::kCounterPartBesideOthers}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.run.name) + ", seam " + std::to_string(c.seam));
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, c.run, true);
    if (c.seam != 0) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(c.seam);
    run.device->cycle(300);
    const uint64_t confirmed = run.check.full_pass_confirmed_rise;
    run.device->cycle(200);
    EXPECT_GE(run.check.full_pass_confirmed_rise - confirmed, c.at_least) << "confirming passes left out in 200 cycles";
    if (c.seam != 0)
      EXPECT_GT(run.check.wrong, 0u) << "a rising edge left out a pass that changed the store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The rule is exact on every kind of full evaluation (the seam tries it on all of them), and the
// list is what keeps it so: with the fields left out of the test (the nets' rule alone), an
// evaluation leaves out a pass that would have changed the store, and the checking mode sees it.
// With a serial port sending or the counter counting, the rule stays exact there (the list's own
// entries taken and compared), and the serial-sending program too catches the list left out. Their
// own entries left out of the test (-3) show no fault on these programs: the script's working-out
// of the list is their guard.
TEST(KeltoA2OscEdgeHost, TheFullSettleListLeftOutOfTheTestIsCaught) {
  const struct {
    OscCase run;
    int drop;  // -1: the whole list compared; -2: none of it
    bool caught;
  } cases[] = {{{"crc16", example("crc16.s"), 0}, -1, false},
               {{"crc16", example("crc16.s"), 0}, -2, true},
               {{"serial port 0 sending", kelto_a_programs::kSerialSendingProgram, 0}, -1, false},
               {{"serial port 0 sending", kelto_a_programs::kSerialSendingProgram, 0}, -2, true},
               {{"counter counting", kelto_a_programs::kCounterCountingProgram, 0}, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.run.name) + ", drop " + std::to_string(c.drop));
    ChipRun run;
    run.check.full_settle_kinds = 0xF;
    run.check.full_settle_drop = c.drop;
    Model_device::m_timeStamp = 0;
    start(run, c.run, true);
    run.device->cycle(300);
    EXPECT_GT(run.check.full_pass_confirmed, 0u);
    if (c.caught)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation left out a pass that changed the store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// A full evaluation copies the logic (to tell whether its last pass changed anything) only from the
// pass on which the last evaluation of its kind ended. On the idle loop and the CRC example the
// evaluations still end settled about as often as with the copy before every pass (a foresight
// that comes too late costs one settled evaluation): the oscillator-only edges after them take the
// edge pass as often, within a few in 2,000, and every evaluation ends as the full one.
TEST(KeltoA2OscEdgeHost, TheLogicCopiedFromTheForeseenLastPassSettlesAsOften) {
  for (const OscCase& c : {OscCase{"idle", "idle: rjump idle\n", 0}, OscCase{"crc16", example("crc16.s"), 0}}) {
    SCOPED_TRACE(c.name);
    uint64_t edge_passes[2] = {};
    for (const bool copy_every_pass : {false, true}) {
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, c, true);
      run.chip->m_lastPassGuessOff = copy_every_pass;
      run.device->cycle(300);
      const uint64_t before = run.check.edge_pass;
      run.device->cycle(200);
      edge_passes[copy_every_pass] = run.check.edge_pass - before;
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
    EXPECT_GE(edge_passes[0], 8u * 200) << "oscillator-only edges ran the list alone";
    EXPECT_GE(edge_passes[0] * 100, edge_passes[1] * 99) << "about as many evaluations ended settled";
  }
}

// A main-clock edge that starts an access of the NVM controller, or a read of the system blocks'
// or the serial ports' registers, ends settled: the pass forms the controller's bus side between
// the slave ports' requests and their responses, the crossbar's busy matrix after the responses,
// and the read words of the clock controller, oscillators, reset controller, brown-out monitor and
// reference and the serial ports' selects and read words after the I/O bus decode, so the edge's
// last pass finds the waits, stalls and read data as the pass before left them. The
// oscillator-only edges after it then take the edge pass about as often as on the idle loop, where
// no access waits; every evaluation ends as the full one.
TEST(KeltoA2OscEdgeHost, AccessesThatWaitOnTheNvmControllerEndTheirEdgeSettled) {
  const OscCase cases[] = {{"idle", "idle: rjump idle\n", 0},
                           {"NVM reads", R"(
loop:   load  r20, [0x1002]
        load  r21, [0x4100]
        load  r22, [0x1403]
        load  r23, [0x1008]
        rjump loop
  )", 0},
                           {"system block reads", R"(
loop:   load  r20, [0x0063]
        load  r21, [0x0071]
        load  r22, [0x0040]
        load  r23, [0x0084]
        load  r24, [0x00A0]
        load  r25, [0x007C]
        rjump loop
  )", 0},
                           {"serial port reads", R"(
loop:   load  r20, [0x0804]
        load  r21, [0x0826]
        load  r22, [0x0808]
        rjump loop
  )", 0}};
  constexpr unsigned kCases = sizeof cases / sizeof cases[0];
  uint64_t edge_passes[kCases] = {};
  for (unsigned k = 0; k < kCases; ++k) {
    SCOPED_TRACE(cases[k].name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, cases[k], true);
    run.device->cycle(300);
    const uint64_t before = run.check.edge_pass;
    run.device->cycle(200);
    edge_passes[k] = run.check.edge_pass - before;
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    // 1,991 (idle), 1,963 (NVM reads), 1,947 (system block reads) and 1,950 (serial port reads)
    // edge passes in 200 cycles; with the slave ports' responses formed before the controller's
    // bus side (as they once were) the NVM reads left 1,887, and with the system blocks' read words
    // and the serial ports' selects formed before the I/O bus decode (as they once were) the system
    // block reads left 1,917 and the serial port reads 1,877.
    if (k > 0) {
      EXPECT_GE(edge_passes[k] * 100, edge_passes[0] * 97) << "about as many evaluations ended settled";
    }
  }
}

bool oscillatorOneRuns(const Vsim_top& chip) { return chip.sim_clk_enable == 0 || (chip.sim_clk_enable & 2u) != 0; }

// Oscillator 1 toggles on every tick while it runs: its edges are left out as oscillator 0's are
// (about 33 of the 36 evaluations of a main-clock cycle, where edges of oscillator 0 alone give 10),
// byte for byte as in full. After the boot routine nothing asks for it: the NVM controller asked for
// it while it started, until its edges released reset status bit 2 (the domain it clocks).
TEST(KeltoA2OscEdgeHost, EdgesOfOscillatorOneAreLeftOutToo) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"idle", "idle: rjump idle\n", 0}, true);
  run.device->cycle(1000);
  EXPECT_FALSE(oscillatorOneRuns(*run.chip)) << "nothing asks for oscillator 1";
  EXPECT_EQ(run.chip->rst_status & 0x4u, 0u) << "status bit 2 left its reset";

  // The bit of 0x0076 that asks for oscillator 1, set as the debugger's write would set it.
  run.chip->clkctrl_osc76_b0 = 1;
  run.chip->osc_unsettle();
  run.device->cycle(100);
  ASSERT_TRUE(oscillatorOneRuns(*run.chip));
  const uint64_t before = run.check.left_out;
  constexpr unsigned kCycles = 200;
  run.device->cycle(kCycles);
  EXPECT_GT(run.check.left_out - before, 25u * kCycles) << "its edges were left out";
  EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
}

// The clock network's functions take their oscillator-edge forms on that list (osc_edge_forms.h: the
// edge tests of the nets outside the oscillator's left out; the divider chains, the derived clocks
// and the ripple counters, which test none of its nets, not called). Oscillator 0's start-up gate
// restarted from its first stage (its two request flops cleared, as the debugger's write would clear
// them) takes four rising edges of the oscillator to stand again, most of them oscillator-only edges:
// every evaluation ends as the full one (oscillator 1's forms run in the test above). Forms that take
// oscillator 0's nets as outside as well (the seam: its chains and start-up gate, the switch's source
// 0 and reset synchroniser a miss its edges) leave the gate behind, and end in another store.
TEST(KeltoA2OscEdgeHost, TheClockNetworksEdgeFormsEndAsInFullAndOneMissingAnEdgeIsCaught) {
  for (const uint8_t seam : {uint8_t{0}, kelto_a::osc_seams::kNetFormsWithoutOsc0}) {
    SCOPED_TRACE(seam != 0 ? "oscillator 0's nets taken as outside" : "the forms");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(seam);
    run.device->cycle(300);
    EXPECT_EQ(run.check.wrong, 0u) << "the gate and the chains stand on the idle loop";
    run.chip->clkctrl_osc_a_req = run.chip->clkctrl_osc_a_req_d = 0;
    run.chip->osc_unsettle();
    const uint64_t edge_pass = run.check.edge_pass;
    run.device->cycle(20);
    EXPECT_GT(run.check.edge_pass - edge_pass, 8u * 20) << "oscillator-only edges ran the list";
    EXPECT_EQ(run.chip->clkctrl_osc_a_ready, 1u) << "the gate stands again";
    if (seam != 0)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation whose forms missed an edge ends in another store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The clock network's first-pass forms on the oscillator-edge list (the oscillator nets, the stage
// clocks, the side outputs, the fan-out, the clock divider): in an evaluation's first pass each takes
// only what the toggled oscillator inputs can move there. Oscillator 1 asked for moves, on its own
// edges, its gated clock, its prescaler's stage clocks, a clock source of the fan-out and, a pass
// later, the side outputs' copy of it in the bundle; the divider on oscillator 0 over 2^7 moves its
// source on every edge of that oscillator. Every evaluation ends as the full one. Two seams: the
// first-pass path taken in every pass (the side outputs then miss the clock source the fan-out formed
// in the first pass), and the oscillator nets' first-pass form without oscillator 1's gated clock,
// which is unseen while that oscillator is off.
TEST(KeltoA2OscEdgeHost, TheClockNetworksFirstPassFormsEndAsInFullAndAFormMissingAMoveIsCaught) {
  const OscCase idle{"idle", "idle: rjump idle\n", 300};
  const OscCase divider{"divider", kDividerOnOsc0, 300};
  struct Row {
    const char* what;
    const OscCase& program;
    bool oscillatorOne;  // asked for once started, as the debugger's write of 0x0076 would
    uint8_t seam;
    bool caught;
  } const rows[] = {
      {"the idle loop", idle, false, 0, false},
      {"oscillator 1 running", idle, true, 0, false},
      {"the divider on oscillator 0", divider, false, 0, false},
      {"the first-pass path in every pass", idle, true, kelto_a::osc_seams::kFirstFormsInEveryPass, true},
      {"oscillator 1 left out of the nets' form", idle, true, kelto_a::osc_seams::kOscNetsFirstWithoutOsc1, true},
      {"oscillator 1 left out while it is off", idle, false, kelto_a::osc_seams::kOscNetsFirstWithoutOsc1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, row.program, true);
    run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(row.seam);
    if (row.oscillatorOne) {
      run.chip->clkctrl_osc76_b0 = 1;
      run.chip->osc_unsettle();
    }
    runCycles(run, row.program);
    EXPECT_EQ(oscillatorOneRuns(*run.chip), row.oscillatorOne);
    EXPECT_GT(run.check.edge_pass, row.program.cycles) << "oscillator-only edges ran the list";
    if (row.caught)
      EXPECT_GT(run.check.wrong, 0u) << "a form that misses a move ends in another store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// Most rising edges of the prescaler's clock only count (no reset, load or new code under way): the
// prescaler takes its count step then. A program that writes the prescaler again and again (on and
// divided, off, on undivided) takes it through its loads, updates and the synchroniser's handshake
// around those steps: every evaluation ends as the full one. A count step that leaves the divided
// clock as it stands where the count wraps (the seam) ends in another store on the idle loop.
TEST(KeltoA2OscEdgeHost, ThePrescalersCountStepEndsAsInFullAndAMissedToggleIsCaught) {
  const char* const rewrites = R"(
loop:   loadk r17, 0xD8
        store [0x0034], r17
        loadk r16, 0x03
        store [0x0061], r16
        loadk r18, 6
w1:     dec   r18
        skipeq r18, r1
        rjump w1
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r16, 0x00
        store [0x0061], r16
        loadk r18, 6
w2:     dec   r18
        skipeq r18, r1
        rjump w2
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r16, 0x11
        store [0x0061], r16
        loadk r18, 6
w3:     dec   r18
        skipeq r18, r1
        rjump w3
        rjump loop
)";
  struct Row {
    const char* name;
    const char* source;
    uint8_t seam;
  } const rows[] = {{"the idle loop", "idle: rjump idle\n", 0},
                    {"the prescaler rewritten", rewrites, 0},
                    {"a missed toggle", "idle: rjump idle\n", kelto_a::osc_seams::kPrescCountWithoutClockToggle}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {row.name, row.source, 0}, true);
    run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(row.seam);
    unsigned codes = 0;  // the prescaler's settings seen (on bit and code)
    for (unsigned n = 0; n < 100; ++n) {
      run.device->cycle(4);
      codes |= 1u << ((run.chip->clkctrl_presc_code & 0xFu) << 1 | (run.chip->clkctrl_presc_on & 1u));
    }
    EXPECT_GT(run.check.edge_pass, 0u) << "oscillator-only edges ran the list";
    if (row.source == rewrites) {
      EXPECT_GE(__builtin_popcount(codes), 3) << "the program's settings reached the prescaler";
    }
    if (row.seam != 0) {
      EXPECT_GT(run.check.wrong, 0u) << "a count step without the toggle ends in another store";
    } else {
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

// The check before each left-out group finds a changed net outside the oscillator's wherever it
// sits among the nets (every word of the compare, and the bytes after the last whole word), and
// passes over the oscillator's own nets, which an edge of oscillator 0 or 1 moves.
TEST(KeltoA2OscEdgeHost, ANetOutsideTheOscillatorsChangedIsSeenWhereverItSits) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"idle", "idle: rjump idle\n", 0}, false);
  run.device->cycle(20);
  Vsim_top& chip = *run.chip;
  namespace nb = kelto_a::net_base;
  namespace nn = kelto_a::net;
  const std::vector<unsigned> oscillator = {
      nb::clk_reset_ctrl + nn::clk_rst_a,   nb::clk_clkctrl + nn::clk_presc,
      nb::clk_clkctrl + nn::clk_src0_pos,   nb::clk_clkctrl + nn::clk_clkctrl_div,
      nb::clk_clkctrl + nn::clk_presc_sel,  nb::clk_clkctrl + nn::clk_src0,
      nb::clk_clkctrl + nn::clk_osc0,      nb::clk_osc_startup + nn::clk_osc_startup,
      nb::clk_nvm + nn::clk_nvm_stat,       nb::clk_reset_ctrl + nn::clk_rst_b2,
      nb::clk_dbg_phase + nn::clk_dbg_phase0, nb::clk_dbg_phase + nn::clk_dbg_phase0_n};
  ASSERT_FALSE(chip.osc_other_nets_changed()) << "the copies equal the nets after an evaluation";
  for (unsigned n = 0; n < kelto_a::kClockNetCount; ++n) {
    chip.clk_net_prev[n] ^= 1u;
    const bool own = std::find(oscillator.begin(), oscillator.end(), n) != oscillator.end();
    EXPECT_EQ(chip.osc_other_nets_changed(), !own) << "net " << n;
    chip.clk_net_prev[n] ^= 1u;
  }
}

// After each pass an oscillator-edge evaluation tests the compared signals (of each, the bytes the
// list's entries may write) against the pieces it kept before the pass. The software reset moves the
// reset status the host sees on an oscillator-only edge: with the test left out (the seam) such an
// evaluation keeps its pass and ends in another store than the full one.
TEST(KeltoA2OscEdgeHost, TheComparedSignalsLeftOutOfTheTestAfterAPassAreCaught) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"software reset", kelto_a_programs::kSoftwareResetProgram, 0}, true);
  run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kComparedSignalsLeftOut);
  run.device->cycle(100);
  EXPECT_GT(run.check.wrong, 0u) << "an evaluation whose pass moved a compared signal";
}

// The settle test of an evaluation's first pass leaves to the test after the pass the compared bytes
// that the settle list reads (the peripherals' read responses, the reset status word): that test has
// just found them as the evaluation found them. The software reset moves the reset status word on
// an oscillator-only edge: with those bytes left out of that test too (the seam), neither test reads
// them, such an evaluation keeps its one pass and the checking mode sees another store than the full
// one (first at the reset status the host sees); without the seam every evaluation ends as the full one.
TEST(KeltoA2OscEdgeHost, TheSettleListsComparedBytesLeftOutOfBothTestsAreCaught) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "left out of both tests" : "compared after the pass");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"software reset", kelto_a_programs::kSoftwareResetProgram, 0}, true);
    if (drop) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kSettleComparedLeftOut);
    run.device->cycle(300);
    EXPECT_GT(run.check.edge_pass_settled, 0u);
    if (drop)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation whose pass moved the reset status word";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The tests after each pass and the settle test of the first read the bytes that only entries with a
// stand test write where one of those writers ran in the evaluation (the run marks, which only the
// entries that write a compared signal or a settle field carry). The software
// reset moves the reset status word, which only the status word's entry writes, on an
// oscillator-only edge: with that entry's mark left out (the seam: it runs, unmarked) neither test
// reads the word, such an evaluation keeps its one pass without a fallback, and the checking mode
// sees another store than the full one; with the mark every evaluation ends as the full one.
TEST(KeltoA2OscEdgeHost, AnEntrysRunLeftUnmarkedIsCaught) {
  const std::vector<std::string> entries = edgePassEntries();
  const auto at = std::find(entries.begin(), entries.end(), "reset_status_word();");
  ASSERT_NE(at, entries.end()) << "the list calls reset_status_word";
  for (const bool unmarked : {false, true}) {
    SCOPED_TRACE(unmarked ? "its run unmarked" : "its run marked");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"software reset", kelto_a_programs::kSoftwareResetProgram, 0}, true);
    if (unmarked) {
      run.chip->m_oscDropEntry = static_cast<int>(at - entries.begin());
      run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kRanMarkDropped);
    }
    run.device->cycle(300);
    EXPECT_GT(run.check.edge_pass_settled, 0u);
    if (unmarked)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation whose pass moved the reset status word";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The group leave-out (the oscillator-edge pass off, so that every oscillator-only edge leaves the
// groups out where it may): group 396's check, the first of a pass, compares every compared signal; a
// later group's check only those a step between the two checks may write. Over these programs the
// groups stay out of thousands of evaluations and each ends as the full one. (None of them moves a
// signal between two checks on an oscillator-only edge, so a later check that compared nothing would
// pass here too: the cut rests on the script's writer sets.)
TEST(KeltoA2OscEdgeHost, TheGroupLeaveOutWithTheLaterChecksEndsAsTheFullEvaluation) {
  const OscCase programs[] = {
      {"software reset", kelto_a_programs::kSoftwareResetProgram, 0},
      {"timer routed", kelto_a_programs::kTimerRoutedProgram, 0},
      {"serial sending", kelto_a_programs::kSerialSendingProgram, 0},
      {"counter counting", kelto_a_programs::kCounterCountingProgram, 0},
      {"NVM ready wake", kelto_a_programs::kNvmReadyWakeProgram, 0},
  };
  for (const OscCase& program : programs) {
    SCOPED_TRACE(program.name);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, program, true);
    run.chip->m_oscEdgePassOff = true;
    const uint64_t edge_pass = run.check.edge_pass, left_out = run.check.left_out;
    run.device->cycle(300);
    EXPECT_EQ(run.check.edge_pass, edge_pass) << "the oscillator-edge pass is off";
    EXPECT_GT(run.check.left_out - left_out, 1000u) << "evaluations left the groups out to the end";
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The pins' terms that memo sites outside the ports write (the SPI pin side's pin-control bits, the
// custom logic's pin values) are compared after each pass, so that the ports' inputs and drives stay
// out of the edge pass. No program tried moves one on an oscillator-only edge, so the test moves the
// SPI's data-out latch between evaluations (the SPI enabled as host in mode 1 on port A, idle: the
// latch holds while the clock is low, and the data line's pin-control bit follows it); the pin side's
// memo, on the edge pass's list, sees its part moved and moves the bit. With the pins' terms left out
// of the test (the seam) such an evaluation keeps its pass, without the ports' drives that read the
// bit, and ends in another store than the full one; with the test every evaluation falls back and
// ends as the full one.
//
// Skipped: since the pin logic's edge tests read the pins' own net group, the SPI's pin side left the
// edge pass too, so the latch moved behind the model's back reaches the pin-control bits only in a
// full evaluation and the checking mode reports the injection itself. The custom logic's core
// terms stay on the list behind the rest group. A table clocked by an oscillator moves its own
// clock net, so each of its edges runs the full evaluation; a table's output enables or pair output
// moved behind the model's back (constant table, table on the comparator) changed nothing on the
// list's path. An injection that reaches the core terms while the group is awake is still wanted.
TEST(KeltoA2OscEdgeHost, ThePinTermsLeftOutOfTheTestAfterAPassAreCaught) {
  GTEST_SKIP() << "needs a program whose custom logic moves a pin value on an oscillator-only edge";
  const char* const spi_host_idle = R"(
        loadk   r16, 0xD0
        store   [0x0401], r16   ; A4, A6, A7 outputs
        loadk   r16, 0x01
        store   [0x08C1], r16   ; mode 1
        loadk   r16, 0x21
        store   [0x08C0], r16   ; enabled, host
idle:   rjump   idle
  )";
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "pins' terms left out" : "pins' terms compared");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"spi host idle", spi_host_idle, 0}, true);
    run.device->cycle(300);
    ASSERT_EQ(run.chip->spi0_enable & 1u, 1u) << "the SPI on";
    if (drop) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kPinTermsLeftOut);
    const uint64_t edge_pass = run.check.edge_pass;
    for (unsigned k = 0; k < 20; ++k) {
      run.chip->spi0_dout_latch ^= 1u;
      run.device->cycle(1);
    }
    EXPECT_GT(run.check.edge_pass, edge_pass) << "oscillator-only edges ran the list alone";
    if (drop)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation whose pass moved a pin-control bit";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// An oscillator-edge evaluation keeps the runs its passes may write, but not the nets' three copies:
// it starts where they equal the nets, and a fallback rebuilds them from the nets it put back. The
// checking mode tests that equality at every start: a copy changed behind the model's back counts
// as a wrong evaluation. A fallback that leaves the copies as the edge pass left them (the seam)
// ends in another store than the full evaluation, from the boot routine's clock switches on.
TEST(KeltoA2OscEdgeHost, AFallbackRebuildsTheNetsCopiesFromTheNets) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "copies left as the edge pass left them" : "copies rebuilt");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    if (drop) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kDropNetCopiesPutBack);
    run.device->cycle(300);
    EXPECT_GT(run.check.edge_pass_fallbacks, 0u);
    if (drop) {
      EXPECT_GT(run.check.wrong, 0u) << "a fallback with stale copies of the nets";
      continue;
    }
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    // A copy that no longer equals the nets at the start of such an evaluation.
    const size_t copy = static_cast<size_t>(run.chip->clk_net_chg - run.chip->storeBytes());
    run.chip->clk_net_chg[0] ^= 1u;
    run.device->cycle(1);
    EXPECT_GT(run.check.wrong, 0u);
    EXPECT_EQ(run.check.first_wrong_byte, copy - 2 * kelto_a::kClockNetCount) << "reported at the first copy";
  }
}

// A host write between two ticks (a register, an I/O register, the program counter) unsettles the
// left-out logic: the next evaluations run in full until a pass settles again, so the logic that
// reads what the host wrote sees it as in the full evaluation.
TEST(KeltoA2OscEdgeHost, WritesOfTheHostUnsettleTheLeftOutLogic) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"loop", "loop: inc r20\n add r21, r20\n rjump loop\n", 0}, true);
  Core* core = run.device->getCore(0);
  const uint8_t value = 7;
  const auto writes = std::vector<std::function<void()>>{
      [&] { core->pokeReg(20, 0x40); }, [&] { core->writeMemory(0x1C, 1, &value, SEG_DATA); },
      [&] { core->pokeReg(plugin_host::kRegPc, 0); }};
  for (const auto& write : writes) {
    run.device->cycle(20);
    const uint64_t before = run.check.left_out;
    write();
    EXPECT_FALSE(run.chip->m_osc.settled);
    run.device->cycle(20);
    EXPECT_GT(run.check.left_out, before) << "the logic is left out again once settled";
  }
  EXPECT_EQ(run.check.wrong, 0u);
}

// ---- activity gates ------------------------------------------------------------------------------

uint64_t runsOf(const Vsim_top& chip, Vsim_top::ActivityGate g) { return chip.m_activity.runs[g]; }

// The checking mode catches a memo key that lacks an input. The serial ports' read side (selects and
// read words) is skipped while its part and key stand where a run that changed nothing left them;
// its key is the bus words holding the ports' slots. A program that reads the ports' registers in
// turn moves only those words: with them left out of the key, the read side is skipped on a new
// address and its read word goes stale, which the full evaluation beside it shows. The same
// program with the whole key runs clean.
TEST(KeltoA2Activity, DroppedListEntryIsCaught) {
  const OscCase c{"serial reads", R"(
loop:   load  r20, [0x0804]
        load  r21, [0x0808]
        load  r22, [0x0805]
        load  r23, [0x0826]
        rjump loop
  )", 600};
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "bus words left out of the key" : "whole key");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, c, true);
    if (drop) run.chip->m_memoKeyDrop = Vsim_top::kDropUsartBusWords;
    runCycles(run, c);
    EXPECT_GT(run.check.gate_skips + run.check.left_out, 0u);
    if (drop)
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation that skipped on the short key ends in another store";
    else
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// Port A's output bit 0 toggled, then read back by the same single-cycle read again and again.
constexpr const char* kSingleCycleReads = R"(
        loadk r16, 0xFF
        iowrite 0x00, r16     ; port A outputs
loop:   ioset 0x02, 0         ; toggles output bit 0
        ioread r17, 0x02
        ioread r17, 0x02
        ioread r17, 0x02
        ioread r17, 0x02
        ioread r17, 0x02
        ioread r17, 0x02
        rjump loop
  )";

// Port A's output bit 0 toggled through the data space, then read back by the same load again and
// again.
constexpr const char* kDataSpaceReads = R"(
        loadk r16, 0xFF
        store [0x0000], r16   ; port A outputs
        loadk r16, 0x01
loop:   store [0x0002], r16   ; toggles output bit 0
        load  r17, [0x0002]
        load  r17, [0x0002]
        load  r17, [0x0002]
        load  r17, [0x0002]
        load  r17, [0x0002]
        load  r17, [0x0002]
        rjump loop
  )";

// Change keys and marks taken in the store: the clock network's oscillator nets, prescaler stage
// clocks and fan-out run only when their packed inputs differ from those of their
// last run, the serial ports' debug, standby and busy terms only after a block of a port ran or the
// sleep state or halt moved, the reset controller's requests take their resting values while
// nothing asks for a reset, and the NVM controller's register block its rest form while no access or
// command moves a register; the crossbar, the CPU's single-cycle path, its result wires and its R
// operand wires run only when the inputs packed beside their outputs moved. Each row leaves one input out on purpose
// (the test seam): a skip on the short key, a mark left set or a quiet test that misses an input ends
// in another store than the full evaluation beside it; the whole key runs clean.
TEST(KeltoA2ChangeKeys, ASkipOnAKeyWithoutAnInputIsCaught) {
  struct Row {
    const char* what;
    Vsim_top::MemoKeyDrop drop;
    OscCase program;
    bool oscillatorOne = false;  // asked for once started, as the debugger's write of 0x0076 would
  };
  // The divider on oscillator 0 over 2^7: its count moves on the oscillator's edges alone.
  const OscCase divider{"divider", kDividerOnOsc0, 300};
  const Row rows[] = {
      {"the fan-out's key without the main clock and its copies in the bundle", Vsim_top::kDropFanoutMainClock,
       {"idle", "idle: rjump idle\n", 300}},
      {"the clock divider's key without the count", static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kDropDividerCount),
       divider},
      // The counter asks for its clock through the module request word.
      {"the oscillator requests' key without the module request word",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kDropOscRequestWord),
       {"counter counting", kelto_a_programs::kCounterCountingProgram, 300}},
      // Oscillator 1 asked for: its gated clock, a clock source of the side outputs, moves on its
      // own edges, whose passes test only the side outputs' edge word.
      {"the side outputs' edge word without the clock sources",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kSideEdgeWithoutClocks),
       {"idle", "idle: rjump idle\n", 200}, true},
      // The forms of the fan-out and the divider that the oscillator-edge pass calls, with the
      // oscillators' terms taken from their keys: the divider's count stands on oscillator 0's
      // edges, and the fan-out misses oscillator 1's gated clock (a clock source of the bundle).
      {"the divider's edge form without its count and source",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kEdgeFormsWithoutOscTerms),
       divider},
      {"the fan-out's edge form without the gated oscillator clocks",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kEdgeFormsWithoutOscTerms),
       {"idle", "idle: rjump idle\n", 200}, true},
      // The fan-out's run that takes the main clock's copies alone, where only the main clock's
      // terms of its key moved, taken also on a move of oscillator 1's terms: its clock source keeps
      // the value of an earlier run.
      {"the fan-out's main-clock run on the oscillators' terms too",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kFanoutRestOnOscTerms),
       {"idle", "idle: rjump idle\n", 200}, true},
      {"the serial terms' mark kept by the port's clock edges", Vsim_top::kDropUsartTermsClear,
       {"loopback", R"(
        loadk r16, 0x01
        store [0x0401], r16     ; A0 an output: the loopback reads the transmit pin's level
        loadk r16, 0x00
        store [0x0808], r16
        loadk r16, 0x01
        store [0x0809], r16
        loadk r16, 0x08
        store [0x0805], r16     ; loopback
        loadk r16, 0xC0
        store [0x0806], r16     ; receiver and transmitter on
send:   loadk r18, 0x5A
        store [0x0802], r18
wait:   load  r17, [0x0804]
        skipset r17, 5
        rjump wait
        rjump send
  )", 2500}},
      // Stores of a moving byte, one after another to two banks, and a load between: the CPU's data
      // word moves while the fetch and the grants may stand.
      {"the crossbar's key without the CPU's data word",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kCrossbarKeyWithoutDataWord),
       {"stores", R"(
loop:   inc   r16
        store [0x3950], r16
        store [0x3150], r16
        load  r17, [0x3950]
        store [0x3951], r17
        rjump loop
  )", 300}},
      // A moving byte stored and loaded back from the same SRAM address, twice: the banks' read bus
      // takes the new byte on the bank clock, a pass after the edge, while the slave words and the
      // grants of the load stand.
      {"the response side's key without the SRAM banks' read bus",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kResponseKeyWithoutSramData),
       {"SRAM loads", R"(
loop:   inc   r16
        store [0x3950], r16
        load  r17, [0x3950]
        load  r18, [0x3950]
        store [0x3951], r18
        rjump loop
  )", 300}},
      // Port A's output bit 0 toggled through its input address, then read back through the
      // single-cycle path by the same instruction again and again: the pin's level reaches the
      // input register while the CPU's slot word stands.
      {"the single-cycle path's key without the ports' response word", Vsim_top::kDropSioPortsWord,
       {"single-cycle reads", kSingleCycleReads, 300}},
      // The same through the data space: the loads' responses move while the instruction stands.
      {"the result wires' key without the data-access response", Vsim_top::kDropResultDataResp,
       {"data-space reads", kDataSpaceReads, 300}},
      // The loads' phases move while their instruction word and registers stand: the write
      // request of the loaded register follows the phase.
      {"the R operand's key without the execution phase",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kOperandKeyWithoutPhase),
       {"data-space reads", kDataSpaceReads, 300}},
      // A moving byte written to the NVM controller's address register and read back: a read of a
      // register of the block loads its byte into the data register's low byte, at an edge where no
      // access or command moves anything else; the block's rest form that misses that load keeps the
      // old byte, which the next load of the data register returns.
      {"the NVM register block's rest test without the data register's load of a register read",
       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kNvmRegistersRestWithoutRegisterLoad),
       {"NVM register reads", R"(
loop:   inc   r16
        store [0x1008], r16
        load  r17, [0x1008]
        load  r18, [0x1006]
        store [0x3950], r18
        rjump loop
  )", 300}},
      // The power-up flag is set: the program clears it by writing ones to the cause register. A
      // quiet pass that ignores the clear mask leaves it set.
      {"the reset controller's quiet test without the cause register's clear mask", Vsim_top::kDropResetQuietClear,
       {"cause clear", R"(
        loadk r16, 0x3F
        store [0x0040], r16
        load  r20, [0x0040]
idle:   rjump idle
  )", 300}},
  };
  for (const Row& row : rows) {
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (drop ? ", input left out" : ", whole key"));
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, row.program, true);
      if (drop) run.chip->m_memoKeyDrop = row.drop;
      if (row.oscillatorOne) {
        run.chip->clkctrl_osc76_b0 = 1;
        run.chip->osc_unsettle();
      }
      runCycles(run, row.program);
      const Vsim_top& chip = *run.chip;
      if (row.oscillatorOne) {
        EXPECT_TRUE(oscillatorOneRuns(chip));
      }
      EXPECT_EQ(chip.clkgate_fanout_key >> 63, 1u) << "the fan-out's last run took its key";
      EXPECT_EQ(chip.clkgate_presc_key >> 63, 1u);
      if (drop)
        EXPECT_GT(run.check.wrong, 0u) << "a skip on the short key ends in another store";
      else
        EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

// A program that waits `rounds` times 256 loop turns (about 770 cycles each; 1,540 cycles for two),
// then stores 1 to the register `reg` (a module's enable) and loops idle: the idle stretch the
// activity tests watch before the program wakes a module.
std::string waitThenEnable(const char* reg, unsigned rounds = 2) {
  return std::string(R"(
        loadk r17, 0
        loadk r18, )") + std::to_string(rounds) + R"(
wait:   dec   r17
        brclr Z, wait
        dec   r18
        brclr Z, wait
        loadk r16, 1
        store [)" + reg + R"(], r16
idle:   rjump idle
  )";
}

// An idle module runs none of its gated functions: 1,000 cycles of a loop that touches no peripheral
// run no gated call site. A program's write of the CCL's control register makes the CCL's run.
TEST(KeltoA2Activity, IdleModulesRunNothingUntilAProgramWritesOne) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"idle then ccl", waitThenEnable("0x01C0"), 0}, true);
  run.device->cycle(100);
  uint64_t before[Vsim_top::kActivityGates];
  for (unsigned g = 0; g < Vsim_top::kActivityGates; ++g) before[g] = runsOf(*run.chip, Vsim_top::ActivityGate(g));
  run.device->cycle(1000);
  for (unsigned g = 0; g < Vsim_top::kActivityGates; ++g)
    EXPECT_EQ(runsOf(*run.chip, Vsim_top::ActivityGate(g)), before[g]) << "gate " << g;
  EXPECT_GT(run.check.gate_skips, 0u);
  run.device->cycle(1000);  // the loop ends after about 1,540 cycles
  EXPECT_GT(runsOf(*run.chip, Vsim_top::kGateCclEdgeRequests), before[Vsim_top::kGateCclEdgeRequests])
      << "the control register is in the CCL's own part";
  EXPECT_EQ(run.check.wrong, 0u);
}

// ---- idle markers ----------------------------------------------------------------------------------

// An idle peripheral's combinational functions are left out at their call sites while its idle
// marker stands: after an idle loop every marker is set. A marker left set wrongly is caught by the
// checking mode: the host enables the waveform timer by a debugger's write of 0x0A00, which sets the
// register without a bus access. With the write clearing the markers the bus side runs again and
// asks for the timer's clock; with the markers kept (the test seam) it is left out and the timer
// never asks, which the full evaluation beside it shows.
TEST(KeltoA2IdleMarks, IdleModulesSetThemAndACheckCatchesOneLeftSet) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "markers kept by the host write" : "markers cleared by the host write");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    run.device->cycle(300);
    const Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.wave_timer_idle_mark & 5u, 5u) << "the waveform timer's bus side and next state";
    EXPECT_EQ(chip.timcapt_idle_mark & 0xBu, 0xBu) << "the capture timers' selects, bus side and mode logic";
    EXPECT_EQ(chip.analog_cmp_idle_mark, 3u) << "the comparator's bus side, status clock and catchers' nets";
    EXPECT_EQ(chip.adc0_idle_mark, 3u) << "the ADC's start and activity terms and its step logic";
    EXPECT_EQ(chip.ccl_idle_mark, 15u) << "the custom logic's selects, catchers' clears, table network and core terms";
    EXPECT_EQ(chip.event_sys_idle_mark, 7u) << "the event system's users' lines, users' inputs and routing";
    EXPECT_EQ(run.check.wrong, 0u);
    run.chip->m_idleMarksKept = kept;
    const uint8_t enable = 1;
    run.device->getCore(0)->writeMemory(0x0A00, 1, &enable, SEG_DATA);
    run.device->cycle(200);
    EXPECT_GT(run.check.left_out, 0u);
    if (kept) {
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation that left out the bus side on a stale marker ends in another store";
    } else {
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
      EXPECT_GT(chip.wave_timer_count, 0u) << "the enabled timer counts";
    }
  }
}

// The real-time counter's request wires are left out while its idle marker stands (the counter
// and the periodic timer off after the boot routine). A debugger's write of 0x0150 = 1 turns the
// periodic timer on without a bus access: with the write clearing the marker the wires run again
// and the module asks for its clock (clk_req_vec bit 18); with the marker kept (the test seam) they
// are left out, which the full evaluation beside it shows.
TEST(KeltoA2IdleMarks, AStaleCounterMarkerIsCaught) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "marker kept by the host write" : "marker cleared by the host write");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    run.device->cycle(300);
    const Vsim_top& chip = *run.chip;
    ASSERT_EQ(chip.rtc_idle_mark, 1u);
    ASSERT_EQ(chip.clk_req_vec & (1u << 18), 0u) << "the counter asks for nothing while off";
    ASSERT_EQ(run.check.wrong, 0u);
    run.chip->m_idleMarksKept = kept;
    const uint8_t enable = 1;
    run.device->getCore(0)->writeMemory(0x0150, 1, &enable, SEG_DATA);
    run.device->cycle(50);
    if (kept) {
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation that left out the request wires on a stale marker ends in another store";
    } else {
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
      EXPECT_NE(chip.clk_req_vec & (1u << 18), 0u) << "the periodic timer asks for its clock";
    }
  }
}

}  // namespace

namespace {

// The disabled SPI and two-wire interface leave their calls out while their idle markers stand:
// after an idle loop every group's bit is set. The host's debugger write that turns the two-wire
// host on clears the markers, so the interface runs again and asks for its clock; with the markers
// kept (the test seam) its calls stay left out, which the full evaluation beside them shows.
TEST(KeltoA2IdleMarks, DisabledSerialInterfacesLeaveTheirCallsOutUntilTheHostTurnsOneOn) {
  for (const bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "markers kept by the host write" : "markers cleared by the host write");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle", "idle: rjump idle\n", 0}, true);
    run.device->cycle(300);
    const Vsim_top& chip = *run.chip;
    EXPECT_EQ(chip.twi0_idle_mark, 0xFFu) << "every group of the two-wire interface's calls";
    constexpr unsigned kSpiIdle = Vsim_top::kSpiIdleSelects | Vsim_top::kSpiIdleMain | Vsim_top::kSpiIdlePins;
    EXPECT_EQ(chip.spi0_idle_mark & kSpiIdle, kSpiIdle) << "the SPI's selects, main-clock block and pin side";
    EXPECT_EQ(run.check.wrong, 0u);
    run.chip->m_idleMarksKept = kept;
    const uint8_t host_on = 1;
    run.device->getCore(0)->writeMemory(0x08A3, 1, &host_on, SEG_DATA);
    run.device->cycle(200);
    if (kept) {
      EXPECT_GT(run.check.wrong, 0u) << "an evaluation that left the interface out on a stale marker ends in another store";
    } else {
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
      EXPECT_EQ(chip.twi0_idle_mark, 0u);
      EXPECT_TRUE(chip.twi0_clk_req) << "the host on asks for the interface's clock";
    }
  }
}

}  // namespace

namespace {

// ---- the rest gate ----------------------------------------------------------------------------------

// Calls of each module of the rest group that a block log records: the tagged entries of their call
// sites and the numbers of their clocked blocks.
struct RestCalls {
  uint64_t passes = 0;
  uint64_t calls[Vsim_top::kRestModules] = {};
};

int restModuleOfBlock(uint16_t block) {
  if (block & Vsim_top::kRestLogTag) return block & 0xFF;
  switch (block) {
    case 38: return Vsim_top::kRestWaveTimer;
    case 102: return Vsim_top::kRestAnalogCmp;
    case 103: case 251: case 304: case 305: return Vsim_top::kRestCcl;
    case 53: case 55: case 81: case 156: case 272: return Vsim_top::kRestAdc;
    case 78: return Vsim_top::kRestEventSys;
    case 94: case 96: case 98: case 100: case 171: case 173: case 174: case 175:
    case 274: case 277: case 279: case 281:
      return Vsim_top::kRestTimcapt;
    case 342: return Vsim_top::kRestWdt;
    case 51: case 52: case 155: case 270: case 318: case 330: return Vsim_top::kRestTwi;
    case 84: case 85: case 443: case 445: case 473: case 474: return Vsim_top::kRestRtc;
    case 41: case 44: case 47: case 50: case 86: case 87: case 88: case 89:
    case 167: case 168: case 169: case 170:
      return Vsim_top::kRestUsart;
    default: return -1;
  }
}

// Cycles after the power-on reset by which the watchdog's and the counter's domains have left their
// reset and oscillator 2, asked for by them alone, has stopped: the counter's sampled source clock
// stands from then on, and the counter (on its own rest bit) rests with the group.
constexpr unsigned kOscillatorTwoStopped = 3500;

// After the boot routine the idle loop leaves every member of the group at rest with nothing to
// wake it: each module's own state (its enables off, its markers set, the watchdog's counter held
// clear) and each one's outside conditions, tested one by one.
TEST(KeltoA2RestGate, EveryMemberRestsOnTheIdleLoop) {
  ChipRun run;
  Model_device::m_timeStamp = 0;
  start(run, {"idle", "idle: rjump idle\n", 0}, true);
  run.device->cycle(300);
  const Vsim_top& chip = *run.chip;
  EXPECT_TRUE(chip.wave_timer_at_rest());
  EXPECT_TRUE(chip.timcapt_at_rest());
  EXPECT_TRUE(chip.event_sys_at_rest());
  EXPECT_TRUE(chip.analog_cmp_at_rest());
  EXPECT_TRUE(chip.ccl_at_rest());
  EXPECT_TRUE(chip.adc_at_rest());
  EXPECT_TRUE(chip.wdt_at_rest());
  EXPECT_TRUE(chip.twi_at_rest());
  EXPECT_TRUE(chip.spi_at_rest());
  EXPECT_TRUE(chip.usart_at_rest());
  EXPECT_TRUE(chip.analog_cmp_rest_inputs_hold());
  EXPECT_TRUE(chip.ccl_rest_inputs_hold());
  EXPECT_TRUE(chip.adc_rest_inputs_hold());
  EXPECT_TRUE(chip.wdt_rest_inputs_hold());
  EXPECT_TRUE(chip.twi_rest_inputs_hold());
  EXPECT_TRUE(chip.spi_rest_inputs_hold());
  EXPECT_TRUE(chip.usart_rest_inputs_hold());
  EXPECT_TRUE(chip.timers_rest_inputs_hold());
  EXPECT_TRUE(chip.rest_inputs_hold());
  EXPECT_EQ(chip.clk_req_vec & (3u << 17), 0u) << "neither the watchdog nor the counter asks for its clock";
  const uint64_t rest = run.check.rest_passes;
  run.device->cycle(100);
  EXPECT_GT(run.check.rest_passes - rest, 100u * 10) << "the passes of each cycle leave the group out";
  EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
}

// With the rest gate kept on under the block log, 1,000 cycles of an idle loop run no call of the
// group's modules (their enables off, their clocks gated, the watchdog's counter held clear, the
// counter's source clock stopped), while the passes go on. Each row's program then turns one
// module on by a store to its register: its calls run again (and its clock with them).
TEST(KeltoA2RestGate, IdlePeripheralsRunNoCallUntilAProgramEnablesOne) {
  struct Row {
    const char* what;
    std::string program;
    Vsim_top::RestModule module;
    std::function<bool(const Vsim_top&)> runs;  // the module's clock or count moves
  };
  // The watchdog's period register is protected: the key opens it for the store that follows.
  constexpr unsigned kRounds = 7;  // the loop ends after about 5,400 cycles
  std::string watchdog = waitThenEnable("0x0100", kRounds);
  watchdog.insert(watchdog.find("        loadk r16, 1\n"), "        loadk r16, 0xD8\n        store [0x0034], r16\n");
  // Serial port 0's receiver on (bit 7 of its control register).
  std::string serialReceiver = waitThenEnable("0x0806", kRounds);
  serialReceiver.replace(serialReceiver.find("loadk r16, 1\n"), 13, "loadk r16, 0x80\n");
  const Row rows[] = {
      {"the waveform timer", waitThenEnable("0x0A00", kRounds), Vsim_top::kRestWaveTimer,
       [](const Vsim_top& c) { return c.wave_timer_count > 0; }},
      {"the comparator", waitThenEnable("0x0680", kRounds), Vsim_top::kRestAnalogCmp,
       [](const Vsim_top& c) { return (c.analog_cmp_status_clk_en & 1u) != 0; }},
      {"the custom logic", waitThenEnable("0x01C0", kRounds), Vsim_top::kRestCcl,
       [](const Vsim_top& c) { return (c.clk_ccl_core_en & 1u) != 0; }},
      {"the ADC", waitThenEnable("0x0600", kRounds), Vsim_top::kRestAdc,
       [](const Vsim_top& c) { return (c.adc0_conv_clk_en & 1u) != 0; }},
      {"the watchdog", watchdog, Vsim_top::kRestWdt, nullptr},
      {"the two-wire host", waitThenEnable("0x08A3", kRounds), Vsim_top::kRestTwi, nullptr},
      {"the SPI", waitThenEnable("0x08C0", kRounds), Vsim_top::kRestSpi,
       [](const Vsim_top& c) { return (c.spi0_enable & 1u) != 0; }},
      {"the serial port", serialReceiver, Vsim_top::kRestUsart,
       [](const Vsim_top& c) { return (c.usart[0].rx_en & 1u) != 0; }},
      {"the real-time counter", waitThenEnable("0x0140", kRounds), Vsim_top::kRestRtc,
       [](const Vsim_top& c) { return (c.clk_req_vec >> 18 & 1u) != 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, {"idle then enable", row.program, 0}, false);
    run.device->cycle(kOscillatorTwoStopped);  // past the boot routine's writes and oscillator 2's stop
    EXPECT_EQ(run.chip->clk_req_vec & (3u << 17), 0u) << "neither the watchdog nor the counter asks for its clock";
    auto log = std::make_unique<Vsim_top::BlockLog>();
    RestCalls calls;
    log->rest_gate = true;
    log->user = &calls;
    log->on_block = [](Vsim_top&, uint16_t block, void* user) {
      RestCalls& c = *static_cast<RestCalls*>(user);
      if (block == 0) ++c.passes;
      const int m = restModuleOfBlock(block);
      if (m >= 0) ++c.calls[m];
    };
    run.chip->m_blockLog = log.get();
    run.device->cycle(1000);
    EXPECT_GT(calls.passes, 10000u) << "the passes of 1,000 cycles";
    for (unsigned m = 0; m < Vsim_top::kRestModules; ++m) EXPECT_EQ(calls.calls[m], 0u) << "module " << m;
    run.device->cycle(1500);
    run.chip->m_blockLog = nullptr;
    EXPECT_GT(calls.calls[row.module], 0u) << "the enabled module's calls";
    if (row.runs) {
      EXPECT_TRUE(row.runs(*run.chip)) << "the enabled module runs";
    }
  }
}

// The serial ports have their own rest bit, and so have the timers (the waveform timer, the capture
// timers and the event system, on one bit): with port 0's receiver on, or the waveform timer counting
// with its overflow routed to a capture timer, 1,000 cycles run that member's calls and no call of
// the other members, which rest beside it; the checking mode beside the same program finds the rest
// passes exact.
TEST(KeltoA2RestGate, AMemberInUseLeavesTheOtherMembersAtRest) {
  struct Row {
    OscCase c;
    std::vector<int> members;  // the member's modules, whose calls run
    std::function<bool(const Vsim_top&)> in_use;
  };
  const Row rows[] = {
      {{"port 0 receiving", "        loadk r16, 0x80\n        store [0x0806], r16\nidle:   rjump idle\n", 1500},
       {Vsim_top::kRestUsart},
       [](const Vsim_top& chip) { return (chip.usart[0].rx_en & 1u) != 0; }},
      {{"timer routed", kelto_a_programs::kTimerRoutedProgram, 1500},
       {Vsim_top::kRestWaveTimer, Vsim_top::kRestTimcapt, Vsim_top::kRestEventSys},
       [](const Vsim_top& chip) { return chip.wave_timer_count != 0 && chip.event_sys_chan[2].gen != 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.c.name);
    {
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, row.c, false);
      run.device->cycle(kOscillatorTwoStopped);
      auto log = std::make_unique<Vsim_top::BlockLog>();
      RestCalls calls;
      log->rest_gate = true;
      log->user = &calls;
      log->on_block = [](Vsim_top&, uint16_t block, void* user) {
        RestCalls& r = *static_cast<RestCalls*>(user);
        if (block == 0) ++r.passes;
        const int m = restModuleOfBlock(block);
        if (m >= 0) ++r.calls[m];
      };
      run.chip->m_blockLog = log.get();
      run.device->cycle(1000);
      run.chip->m_blockLog = nullptr;
      EXPECT_TRUE(row.in_use(*run.chip));
      EXPECT_GT(calls.calls[row.members[0]], calls.passes) << "the member's calls run in every pass";
      for (unsigned m = 0; m < Vsim_top::kRestModules; ++m) {
        if (std::find(row.members.begin(), row.members.end(), static_cast<int>(m)) == row.members.end()) {
          EXPECT_EQ(calls.calls[m], 0u) << "module " << m;
        }
      }
    }
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, row.c, true);
    runCycles(run, row.c);
    EXPECT_GT(run.check.rest_passes, 1000u * 10);
    EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
  }
}

// The checking mode runs the rest path: a program that wakes a module of the group by writing and
// reading its registers runs clean with every wake condition, and with that module's block access
// left out of them (the test seam) the accesses are lost in the rest passes (a write's clock request,
// a read word), which the full evaluation beside them shows.
TEST(KeltoA2RestGate, AWakeConditionLeftOutIsCaught) {
  // Waits, then writes `reg` = `on`, reads `back` into r20 and writes `reg` = 0, again and again.
  const auto program = [](const char* reg, const char* on, const char* back) {
    return std::string(R"(
        loadk r17, 0
wait:   dec   r17
        brclr Z, wait
        loadk r16, )") + on + R"(
        store [)" + reg + R"(], r16
        load  r20, [)" + back + R"(]
        loadk r16, 0
        store [)" + reg + R"(], r16
        rjump wait
  )";
  };
  struct Row {
    const char* what;
    Vsim_top::RestWakeDrop drop;
    std::string source;
    uint8_t seam = 0;  // a seam of osc_edge_seams.h taken with (or instead of) `drop`
  };
  const Row rows[] = {
      {"the timer's block access", Vsim_top::kRestDropWaveTimerAddressed, program("0x0A00", "1", "0x0A20")},
      {"the comparator's block access", Vsim_top::kRestDropAnalogCmpAddressed, program("0x0682", "0x1B", "0x0682")},
      {"the custom logic's block access", Vsim_top::kRestDropCclAddressed, program("0x01C8", "0x30", "0x01C8")},
      {"the ADC's block access", Vsim_top::kRestDropAdcAddressed, program("0x0606", "0x05", "0x0606")},
      {"the two-wire interface's slot access", Vsim_top::kRestDropTwiAddressed, program("0x08A3", "1", "0x08A3")},
      {"the SPI's slot access", Vsim_top::kRestDropSpiAddressed, program("0x08C2", "1", "0x08C2")},
      {"the serial port's slot access", Vsim_top::kRestDropUsartAddressed, program("0x0808", "0x5A", "0x0808")},
      // The counter has its own rest bit too: the rest of the group rests beside it.
      {"the counter's slot access", Vsim_top::kRestDropRtcAddressed, program("0x0142", "3", "0x0142")},
      // The ports' own bit kept once they rested: the rest of the group stays at rest through the
      // accesses, so only the ports' own wake test can see them.
      {"the serial ports' own rest bit", Vsim_top::kRestDropUsartBitWake, program("0x0808", "0x5A", "0x0808")},
      // The timers' own bit the same way: only their own wake test sees the waveform timer's block
      // addressed.
      {"the timers' own rest bit", Vsim_top::kRestDropNone, program("0x0A00", "1", "0x0A20"),
       kelto_a::osc_seams::kTimersBitKept},
      // After a rest pass in which every member with its own bit rested too, the group's test and
      // theirs run as one: its table of the blocks' addresses must hold the timers' blocks too.
      {"the one test after a rest pass", Vsim_top::kRestDropNone, program("0x0A00", "1", "0x0A20"),
       kelto_a::osc_seams::kRestAllWithoutTimerBlock},
      // The disabled SPI's pin side follows the pins of its three groups (port E pins 0-3, outputs
      // here: no serial port's pins, whose moves would wake the group by themselves) in every pass,
      // the rest passes too; its main-clock block must take the moved clock and select pins at its
      // next edge.
      {"the SPI's pin side", Vsim_top::kRestDropSpiPinSide,
       "        loadk r16, 0x0F\n        store [0x0480], r16\n" + program("0x0487", "0x0F", "0x0488")},
      // After a rest pass of the full pass the members' comparisons with the sleep state, the halt
      // and the wake and request words are taken from the record of the last whole test: the
      // sleep instruction moves the sleep state in such a pass, and the members' sleep terms (the
      // two-wire interface's, the comparator's and the custom logic's run terms) must follow it.
      {"the members' outside inputs after a rest pass", Vsim_top::kRestDropWakeTaken, R"(
        loadk r17, 0
wait:   dec   r17
        brclr Z, wait
        loadk r16, 3            ; standby
        store [0x0050], r16
        sleep
stop:   rjump stop
  )"},
  };
  for (const Row& row : rows) {
    const OscCase c{row.what, row.source, 2000};
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (drop ? " left out" : ", every wake condition"));
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, c, true);
      if (drop) run.chip->m_restWakeDrop = row.drop;
      if (drop && row.seam != 0) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(row.seam);
      runCycles(run, c);
      EXPECT_GT(run.check.rest_passes, 0u);
      if (drop)
        EXPECT_GT(run.check.wrong, 0u) << "a rest pass on an access of the module ends in another store";
      else
        EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

}  // namespace

namespace {

// ---- the ports' own idle marker ---------------------------------------------------------------------

// The waveform timer's output 0 on pin A0 through the route register, the timer counting to 9.
const char* const kWaveformOnA0 = R"(
        loadk r16, 1
        store [0x0401], r16     ; A0 an output
        loadk r16, 0
        store [0x05E4], r16     ; the timer's outputs on port A
        loadk r16, 9
        store [0x0A26], r16
        loadk r16, 0
        store [0x0A27], r16
        loadk r16, 3
        store [0x0A28], r16
        loadk r16, 0
        store [0x0A29], r16
        loadk r16, 0x13
        store [0x0A01], r16
        loadk r16, 1
        store [0x0A00], r16
idle:   rjump idle
  )";

// The ports are left out of their registers' step and of the level feedback while nothing reaches
// them: on the idle loop both marker bits stand. Each row then moves the ports in a way the marker
// must see, once with the marker's rule whole and once with one input left out (the test seams):
// - the host sets port A's direction by a debugger's write of 0x0400, which must clear the marker so
//   that the next step takes the new register into the pin logic (kept: the step is left out);
// - the waveform timer drives pin A0 through the route register, so the pin's level moves with no
//   access to the ports and no write of the host: the registers' step must see the new level
//   (left out of its quiet test: the pin logic keeps the old one);
// - the same pin's level must reach its synchroniser: a pin's input stage is left out while its
//   level, flops and input-register bit agree (left out of that test: the stage keeps the old level);
// - so must a toggled pin 2 or 6 (B2 through the stages of a port's run, A6 through port A's own),
//   whose stage is left out while its request flops and event bit also hold its request;
// - the same toggled pins move their pin nets within an evaluation, whose writers must mark them for
//   the rows' edge tests (left out of the marks: the rows take the nets as standing);
// - a software reset raises the system reset and the synchronisers' clear while a driven pin's flops
//   hold 1: the end copies must mark that rise for the stage rows (left out: the flops keep their 1s);
// - the two-wire host switched on moves its pin use, whose writer must clear the port multiplexer's
//   minor terms' bit (left out: the terms keep the pins free);
// - the host writes port D's output register: its candidates must be formed again before the next
//   register step sees the write (left out, taking them on the drive group's bit alone: they keep
//   the old output bit until that step);
// - the program writes port B's output register through its block twice, the bus word keeping the
//   address between the stores: the second write must clear the block responses' mark (left
//   standing, the responses keep the first value);
// - the routed timer's output moves a term of the drive: its store must end the ports' rest, so that
//   the drive takes it (left standing, the pin keeps its old level).
// - a toggled pin B2 moves port B's input-register bits: the pin vector's take, left out where every
//   port's bits are the vector's, must see them (port D's field alone compared: the vector keeps B2's
//   old bit).
// - a toggled pin B1 whose edges are sensed raises an event that no flag holds yet: the registers'
//   quiet test must walk the events again (its events bit set whatever the walk finds: the step is
//   left out and the flag stays clear).
// On the idle loop the ports rest too (their calls that follow registers return at once), and again
// after the host's write has reached the pin logic.
// The full evaluation beside the run shows each loss.
TEST(KeltoA2PortsIdle, TheMarkerHoldsOnTheIdleLoopAndACheckCatchesAMissedInput) {
  const OscCase idle{"idle", "idle: rjump idle\n", 0};
  const OscCase waveform{"waveform on A0", kWaveformOnA0, 600};
  // One pin toggled as an output: its direction bit set at `dir`, its output toggled at `toggle`.
  const auto toggled = [](const char* name, const char* dir, const char* toggle, const char* mask) {
    return OscCase{name, std::string("        loadk r16, ") + mask + "\n        store [" + dir + "], r16\n" +
                             "loop:   store [" + toggle + "], r16\n        loadk r17, 30\n" +
                             "wait:   dec   r17\n        brclr Z, wait\n        rjump loop\n",
                   600};
  };
  const OscCase b2 = toggled("B2 toggled", "0x0420", "0x0427", "0x04"),
                a6 = toggled("A6 toggled", "0x0400", "0x0407", "0x40"),
                d1 = toggled("D1 toggled", "0x0460", "0x0467", "0x02"),
                d2 = toggled("D2 toggled", "0x0460", "0x0467", "0x04");
  // Pin B1 toggled as an output with its sense code 1 (both edges): each toggle raises an event.
  const OscCase b1_sensed{"B1 toggled, both edges sensed", R"(
        loadk r16, 1
        store [0x0431], r16     ; B1's sense code: both edges
        loadk r16, 0x02
        store [0x0420], r16     ; B1 an output
loop:   store [0x0427], r16     ; B1 toggled
        loadk r17, 30
wait:   dec   r17
        brclr Z, wait
        rjump loop
  )",
                          600};
  // A port multiplexer register written (the serial port 0 route), then the idle loop.
  const OscCase pmux_write{"the serial ports' route written", R"(
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x01
        store [0x05E2], r16
idle:   rjump idle
  )",
                           300};
  // Port D's pin 0 input turned off (sense code 4): its enables change while its clocks follow the
  // main clock.
  const OscCase d0_off{"D0's input off", "        loadk r16, 4\n        store [0x0470], r16\nidle:   rjump idle\n", 300};
  // Pin A0 driven high, then a software reset: the system reset and the synchronisers' clear rise
  // while A0's flops hold 1, and must clear them in the pass that sees the rise.
  const OscCase a0_reset{"A0 high, software reset", R"(
        loadk r16, 1
        store [0x0401], r16     ; A0 an output
        store [0x0405], r16     ; A0 high
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r17, 1
        store [0x0041], r17     ; software reset
stop:   rjump stop
  )",
                         1000};
  const OscCase twi_on{"two-wire host on", R"(
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r16, 1
        store [0x08A3], r16     ; the two-wire host on
idle:   rjump idle
  )",
                       300};
  // Port B's output register written at 0x0424 twice, then the idle loop: no access between the
  // stores and after them, so the blocks' bus word keeps that address.
  const OscCase rewrite{"port B's output written twice", R"(
        loadk r16, 0x05
        store [0x0424], r16
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0x22
        store [0x0424], r16
idle:   rjump idle
  )",
                        300};
  // The SPI turned on as a host (its pins at route 0) and off again: its pin routes clear the set.
  const OscCase spi_off{"the SPI on and off", R"(
        loadk r16, 0x21
        store [0x08C0], r16     ; the SPI on, a host
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r16, 0
        store [0x08C0], r16     ; and off
idle:   rjump idle
  )",
                        300};
  // The clock output turned on after an idle stretch in which the ports came to rest: the main clock
  // then drives A7 while the ports' other inputs stand.
  const OscCase clock_out{"the clock output on A7", R"(
        loadk r17, 20
wait:   dec   r17
        brclr Z, wait
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r17, 0x80
        store [0x0060], r17     ; the clock output on
idle:   rjump idle
  )",
                          300};
  const auto seam = [](uint8_t s) { return static_cast<Vsim_top::MemoKeyDrop>(s); };
  struct Row {
    const char* what;
    const OscCase* program;
    uint16_t host_write;  // the host writes 1 there after the idle stretch
    Vsim_top::MemoKeyDrop drop;  // the input left out (with a host write, none: the marker kept)
  };
  const Row rows[] = {{"host write of a port register", &idle, 0x0400, Vsim_top::kDropNoKeyEntry},
                      {"host write of port D's output, its candidates", &idle, 0x0464,
                       seam(kelto_a::osc_seams::kPortdCandOnDriveBit)},
                      {"the two-wire host on, the minor terms' mark", &twi_on, 0,
                       seam(kelto_a::osc_seams::kPortsMinorUnmarked)},
                      {"a routed timer drives A0", &waveform, 0, Vsim_top::kDropPortsLevels},
                      {"a routed timer drives A0, its input stage", &waveform, 0,
                       Vsim_top::kDropPinStageLevels},
                      {"B2 toggled, its input stage", &b2, 0, Vsim_top::kDropPinStageLevels},
                      {"A6 toggled, its input stage", &a6, 0, Vsim_top::kDropPinStageLevels},
                      {"D0's input turned off, port D's pin clocks", &d0_off, 0,
                       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kPortdClocksOnStaleEnables)},
                      {"B2 toggled, the pin nets' marks", &b2, 0,
                       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kPinNetWritesUnmarked)},
                      {"A6 toggled, the pin nets' marks", &a6, 0,
                       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kPinNetWritesUnmarked)},
                      {"A0 high through a software reset, the clears' mark", &a0_reset, 0,
                       static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kPinClearsRoseUnmarked)},
                      {"port B's output written twice, the block responses' mark", &rewrite, 0,
                       seam(kelto_a::osc_seams::kPortsRespUnmarked)},
                      {"the serial ports' route written, the decode's address", &pmux_write, 0,
                       seam(kelto_a::osc_seams::kPortMuxDecodeOnSelects)},
                      {"D1 toggled, port D's stand mark", &d1, 0, seam(kelto_a::osc_seams::kPortdStagesLevelsUnread)},
                      {"D2 toggled, port D's stand mark", &d2, 0, seam(kelto_a::osc_seams::kPortdStagesLevelsUnread)},
                      {"the SPI on and off, its pin routes", &spi_off, 0,
                       seam(kelto_a::osc_seams::kSpiRoutesOnEnableAlone)},
                      {"a routed timer drives A0, the ports' rest bit", &waveform, 0,
                       seam(kelto_a::osc_seams::kPortsRestStoresUnmarked)},
                      {"B2 toggled, the pin vector's take", &b2, 0, seam(kelto_a::osc_seams::kPinVectorOnPortDAlone)},
                      {"the clock output on A7, the drives' bit", &clock_out, 0,
                       seam(kelto_a::osc_seams::kPortsRestDrivesWithClockOut)},
                      {"B1 toggled and sensed, the events' bit", &b1_sensed, 0,
                       seam(kelto_a::osc_seams::kPortsEventsBitUnwalked)}};
  for (const Row& row : rows) {
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (drop ? ", input left out" : ", whole rule"));
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, *row.program, true);
      if (row.host_write) {
        run.device->cycle(300);
        EXPECT_EQ(run.chip->ports_idle_mark,
                  Vsim_top::kPortsIdleRegs | Vsim_top::kPortsIdleFeedback | Vsim_top::kPortsIdleSources |
                      Vsim_top::kPortsIdleTerms | Vsim_top::kPortsIdleMinor | Vsim_top::kPortsIdleDCand)
            << "the registers' step, the feedback, the request sources' and the terms' takes, the minor terms "
               "and port D's candidates left out on the idle loop";
        EXPECT_EQ(run.chip->ports_flop_moves[kelto_a::pins::kPortdStagesStand], 1u) << "and port D's stage row";
        EXPECT_TRUE(run.chip->ports_resp_addr & Vsim_top::kPortsRespHeld) << "and the block responses";
        EXPECT_TRUE(run.chip->ports_rest()) << "and the ports rest: their calls that follow registers return at once";
        EXPECT_TRUE(run.chip->m_portsRest & Vsim_top::kPortsRestEvents)
            << "and the registers' quiet test takes the events as flagged without walking them";
        ASSERT_EQ(run.check.wrong, 0u);
        run.chip->m_idleMarksKept = drop && row.drop == Vsim_top::kDropNoKeyEntry;
        if (drop) run.chip->m_memoKeyDrop = row.drop;
        const uint8_t one = 1;
        run.device->getCore(0)->writeMemory(row.host_write, 1, &one, SEG_DATA);
        run.device->cycle(100);
      } else {
        if (drop) run.chip->m_memoKeyDrop = row.drop;
        runCycles(run, *row.program);
      }
      if (drop) {
        EXPECT_GT(run.check.wrong, 0u) << "a step left out on a stale marker ends in another store";
      } else {
        EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
        if (row.host_write == 0x0400) {
          EXPECT_EQ(run.chip->ports_dir_vec & 1u, 1u) << "the host's direction reached the pin logic";
          EXPECT_TRUE(run.chip->ports_rest()) << "the ports rest again once the write reached the pin logic";
        }
        if (row.program == &rewrite) {
          EXPECT_EQ(run.chip->port[1].reg_resp, 0x22u << 1) << "the responses took the second write";
          EXPECT_TRUE(run.chip->ports_resp_addr & Vsim_top::kPortsRespHeld) << "and are left out after it";
        }
        if (row.program == &spi_off) {
          EXPECT_EQ(run.chip->port_mux_spi_pins0, 0u) << "the routes cleared the SPI's pin set";
          EXPECT_EQ(run.chip->pin_func_vec & 0x180u, 0u) << "and its bits of the pin functions";
        }
        if (row.program == &b1_sensed) {
          EXPECT_EQ(run.chip->port[1].flag_bits & 0x02u, 0x02u) << "B1's edges reached its flag";
        }
        if (row.program == &clock_out) {
          EXPECT_EQ(run.chip->clkctrl_clkout_en, 1u) << "the write reached the clock output's enable";
          EXPECT_FALSE(run.chip->m_portsRest & Vsim_top::kPortsRestDrives)
              << "the drives compare the clock offered to A7 while it drives the pin";
        }
        if (row.program == &pmux_write) {
          EXPECT_EQ(run.chip->port_mux_usart_route, 0x01u) << "the write reached the register";
          for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(run.chip->port_mux_sel[k], 0u) << "select " << k << " after it";
        }
      }
    }
  }
}

// Every pin's input off (sense code 4 into all 41 pin-control registers), then an idle stretch, then
// pin B2's code set to 1 (both edges) by the program. Returns the program.
std::string inputsOffThenB2On(unsigned rounds) {
  std::string program = "        loadk r16, 4\n";
  const struct {
    unsigned base, pins;
  } ports[] = {{0x0410, 8}, {0x0430, 6}, {0x0450, 8}, {0x0470, 8}, {0x0490, 4}, {0x04B0, 7}};
  char line[64];
  for (const auto& port : ports) {
    for (unsigned n = 0; n < port.pins; ++n) {
      std::snprintf(line, sizeof line, "        store [0x%04X], r16\n", port.base + n);
      program += line;
    }
  }
  return program + R"(
        loadk r17, 0
        loadk r18, )" + std::to_string(rounds) + R"(
wait:   dec   r17
        brclr Z, wait
        dec   r18
        brclr Z, wait
        loadk r16, 1
        store [0x0432], r16
idle:   rjump idle
  )";
}

// The ports' idle cost, seen on a block log that keeps the activity gates on: with every input off
// (the sense clocks of ports A, B, C, E and F gated: their enables and clock-enable latches at 0),
// 1,000 cycles of the idle loop run no sense-clock work of those ports (and so no input stage, which
// runs on their edges), no edge catcher and no registers' step; nor does any pass start with work for
// any port's pin values or capture clocks, port A's output-enable values, port D's pin-clock enables
// or the SPI's pin routes, which the pass leaves to their inline tests, nor without port D's stages
// standing or with the port multiplexer's register decode to do. The program then turns pin B2's input on: port B's sense clocks run again on every main-clock edge;
// the other ports' run their select on the store (which marks every port) and are shut again. The checking mode beside the same program finds every evaluation
// exact, and with the latches left out of the shut test (a port taken as shut while a latch still
// holds 1, its clocks then frozen high) it sees the difference.
TEST(KeltoA2PortsIdle, InputsOffRunNoSenseClockOrStageUntilTheProgramTurnsOneOn) {
  struct PortsCalls {
    uint64_t passes = 0;
    uint64_t sense[6] = {}, registers = 0;
    uint8_t followed[6] = {};
    // Passes that start with work for port F's pin values, port A's output-enable values or port D's
    // pin clocks (beyond following the main clock): each is left to its inline test on the idle loop.
    uint64_t portf_inputs = 0, porta_oe = 0, portd_clocks = 0;
    // Passes that start with work for any port's pin values or capture clocks (their members ask
    // their marks and flop counts first and leave the work out of line).
    uint64_t pin_shares = 0;
    // Passes that start with the SPI's pin routes to run (the SPI is off, its pin sets 0).
    uint64_t spi_routes = 0;
    // Passes that start without port D's stages standing (its clocks follow the main clock, and its
    // stage row is left out on their edges while the bit stands) or with the port multiplexer's
    // decode to do.
    uint64_t portd_stages = 0, pmux_decode = 0;
    // Passes that start with the ports at rest but without the drives' bit (the clock output is off:
    // the drives' test is the bit alone).
    uint64_t drives_compare = 0;
  };
  constexpr unsigned kRounds = 7;  // the store of B2's control comes after about 5,400 cycles
  const OscCase program{"inputs off, then B2 on", inputsOffThenB2On(kRounds), 0};
  {
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, program, false);
    run.device->cycle(kOscillatorTwoStopped);
    auto log = std::make_unique<Vsim_top::BlockLog>();
    PortsCalls calls;
    for (unsigned p = 0; p < 6; ++p) calls.followed[p] = run.chip->ports_sense_clk[p];
    log->activity = true;
    log->rest_gate = true;
    log->user = &calls;
    log->on_block = [](Vsim_top& chip, uint16_t block, void* user) {
      PortsCalls& c = *static_cast<PortsCalls*>(user);
      if (block == Vsim_top::kPortsLogRegisters) ++c.registers;
      if (block != 0) return;
      // At each pass's start: a port's sense clocks worked where the clock they last followed moved.
      ++c.passes;
      for (unsigned p = 0; p < 6; ++p) {
        c.sense[p] += chip.ports_sense_clk[p] != c.followed[p];
        c.followed[p] = chip.ports_sense_clk[p];
      }
      c.portf_inputs += !chip.ports_input_stands(Vsim_top::kPortIndexF);
      c.porta_oe += chip.porta_hold_oe() != chip.pin_hold_oe_val || (chip.ports_drive_dirty & 4u) != 0;
      c.portd_clocks += (chip.ports_cfg_dirty >> Vsim_top::kPortIndexD & 1u) != 0;
      for (unsigned p = 0; p < 6; ++p) c.pin_shares += !chip.ports_input_stands(p) || (chip.ports_pin_dirty[0] >> p & 1u);
      c.spi_routes += chip.spi0_enable || chip.port_mux_spi_pins0 || chip.port_mux_spi_pins1 || chip.port_mux_spi_pins2;
      c.portd_stages += chip.ports_flop_moves[kelto_a::pins::kPortdStagesStand] == 0;
      c.pmux_decode += !kelto_a::port_mux_decode_stands(chip.port_mux_sel, chip.bus_periph_word, 0);
      c.drives_compare += chip.ports_rest() && !(chip.m_portsRest & Vsim_top::kPortsRestDrives);
    };
    run.chip->m_blockLog = log.get();
    run.device->cycle(1000);
    EXPECT_GT(calls.passes, 1000u * 3) << "the passes of 1,000 cycles";
    for (const unsigned p : {0u, 1u, 2u, 4u, 5u}) {
      EXPECT_EQ(calls.sense[p], 0u) << "port " << p << "'s sense clocks";
    }
    EXPECT_EQ(calls.registers, 0u) << "the registers' step";
    EXPECT_EQ(calls.portf_inputs, 0u) << "port F's pin values and terms";
    EXPECT_EQ(calls.porta_oe, 0u) << "port A's output-enable values";
    EXPECT_EQ(calls.portd_clocks, 0u) << "port D's pin clocks, beyond the main clock";
    EXPECT_EQ(calls.pin_shares, 0u) << "the ports' pin values and capture clocks";
    EXPECT_EQ(calls.spi_routes, 0u) << "the SPI's pin routes";
    EXPECT_EQ(calls.portd_stages, 0u) << "port D's stage row";
    EXPECT_EQ(calls.pmux_decode, 0u) << "the port multiplexer's register decode";
    EXPECT_EQ(calls.drives_compare, 0u) << "the drives' compare of the clock offered to A7";
    const PortsCalls idle = calls;
    run.device->cycle(2000);  // past the store of B2's control
    run.chip->m_blockLog = nullptr;
    EXPECT_GT(calls.sense[1], 1000u) << "port B's sense clocks follow the main clock again";
    EXPECT_GT(calls.registers, idle.registers) << "the store ran the registers' step";
    for (const unsigned p : {0u, 2u, 4u, 5u}) {
      EXPECT_LE(calls.sense[p] - idle.sense[p], 4u) << "port " << p << ": a select on the store, then shut again";
    }
  }
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "latches left out of the shut test" : "whole test");
    ChipRun run;
    Model_device::m_timeStamp = 0;
    start(run, program, true);
    if (drop) run.chip->m_memoKeyDrop = static_cast<Vsim_top::MemoKeyDrop>(kelto_a::osc_seams::kSenseShutWithoutLatches);
    run.device->cycle(1500);
    if (drop) {
      EXPECT_GT(run.check.wrong, 0u) << "a port taken as shut with a latch still open ends in another store";
    } else {
      EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

}  // namespace

namespace {

// ---- the ports' request sources: a take left out while no writer marked a change ----------------

// The pin logic takes its chip-wide request sources (reset hold and status, test strap, pin
// configuration, debug break and two-wire pin requests, ...) twice a pass, and leaves a take out while
// the marker's sources bit stands; every writer of one of those inputs clears the bit when it stores
// a new value. The start-up moves them (the reset hold ends, the status word settles), the software
// reset moves the status bits and the system reset, and on KeltoA-02 the same happens with the
// oscillator-edge list's own writers of the status word between full passes. Each program runs from
// its device's power-on reset under the checking mode, once with the rule whole and once with the
// writers' marks left out (the seam, set before the reset): the full evaluation beside the run shows
// the stale sources.
TEST(KeltoA2PortsSources, ATakeIsLeftOutOnlyWhileNoWriterMarkedAChange) {
  const char* const smoke = R"(
        loadk r16, 0x12
        loadk r17, 0x34
        rcall sum
        loadp r19, [Z]
        break
sum:    add   r16, r17
        copy  r18, r16
        loadk r30, 0
        loadk r31, 0
        return
  )";
  struct Row {
    const char* device;
    const char* what;
    const char* source;
    unsigned cycles;
  };
  const Row rows[] = {{"KeltoA-02", "smoke program", smoke, 100},
                      {"KeltoA-04", "smoke program", smoke, 100},
                      {"KeltoA-03", "software reset", kelto_a_programs::kSoftwareResetProgram, 4000},
                      {"KeltoA-03", "idle loop", "idle: rjump idle\n", 400}};
  tisk_asm::Options options;
  options.defines["FAMILY_A"] = 1;
  for (const Row& row : rows) {
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(row.device) + ", " + row.what + (drop ? ", marks left out" : ", whole rule"));
      Vsim_top::OscEdgeCheck check;
      Vsim_top* chip = nullptr;
      Model_device::m_timeStamp = 0;
      auto device = checked_run::startProgram(row.device, tisk_asm::assemble(row.source, options), [&](auto* model) {
        chip = static_cast<Vsim_top*>(model);
        chip->m_memoKeyDrop = drop ? Vsim_top::kDropPortsSourceMark : Vsim_top::kDropNoKeyEntry;
        chip->m_oscCheck = &check;
        chip->activity_use(true);
      });
      device->cycle(row.cycles);
      if (drop) {
        EXPECT_GT(check.wrong, 0u) << "a take left out on an unmarked change ends in another store";
      } else {
        EXPECT_EQ(check.wrong, 0u) << "first differing byte " << check.first_wrong_byte;
        EXPECT_GT(check.left_out, 0u);
        EXPECT_TRUE(chip->ports_idle_mark & Vsim_top::kPortsIdleSources) << "the sources stand at the end";
      }
      chip->m_oscCheck = nullptr;
    }
  }
}

}  // namespace

namespace {

// ---- the drive's terms: a take left out while no writer marked a change ---------------------------

// The pin drive takes its terms (the routed peripherals' outputs and values, the route registers, the
// request sources, the clock offered to A7) in every pass, and leaves a take out while the marker's
// terms bit stands; every writer of one of those inputs clears the bit when it stores a change of the
// bits the terms read. Each program moves the terms in another way: a routed timer's output on A0 (a
// route register write, the timer's output value and enables), serial port 0 sending (its transmit
// request and value), the clock output switched on (the clock controller's register, then the clock
// itself, which the terms compare instead of a mark). Each runs under the checking mode from
// power-on with the rule whole, and the first two once more with the writers' marks left out: the
// full evaluation beside the run shows the stale terms. (The clock output's register is written on a
// main-clock edge, where the clock it enables is high, so the terms' own compare of that clock
// already sees the write: its dropped mark shows nothing there.)
TEST(KeltoA2DriveTerms, ATakeIsLeftOutOnlyWhileNoWriterMarkedAChange) {
  const OscCase idle{"idle loop", "idle: rjump idle\n", 400};
  const OscCase waveform{"waveform on A0", kWaveformOnA0, 600};
  const OscCase serial{"serial port 0 sending", kelto_a_programs::kSerialSendingProgram, 1500};
  const OscCase clock_out{"clock output on A7", R"(
        loadk r17, 0xD8
        store [0x0034], r17
        loadk r17, 0x80
        store [0x0060], r17
idle:   rjump idle
  )", 400};
  for (const OscCase* program : {&idle, &waveform, &serial, &clock_out}) {
    for (const bool drop : {false, true}) {
      if (drop && (program == &idle || program == &clock_out)) continue;
      SCOPED_TRACE(std::string(program->name) + (drop ? ", marks left out" : ", whole rule"));
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, *program, true);
      if (drop) run.chip->m_memoKeyDrop = Vsim_top::kDropPortsTermMark;
      runCycles(run, *program);
      if (drop) {
        EXPECT_GT(run.check.wrong, 0u) << "a take left out on an unmarked change ends in another store";
      } else {
        EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
        if (program == &idle) {
          EXPECT_TRUE(run.chip->ports_idle_mark & Vsim_top::kPortsIdleTerms) << "the terms stand on the idle loop";
        }
      }
    }
  }
}

}  // namespace

namespace {

// ---- the serial ports' pin words in the pin vector ------------------------------------------------

// The pin vector's run gives each serial port's pin word the synchronised levels of its pins, and
// leaves a word out while none of its pins' bits moved. Port A's and port B's serial pins toggle as
// outputs (the serial ports off): their levels reach the vector through the input stages, and ports
// 0 and 3 must take them. With the test of moved pins left out (the seam: every word is left out) the
// full evaluation beside the run writes the words the fast one kept.
TEST(KeltoA2PinWords, AWordIsLeftOutOnlyWhileItsPinsStand) {
  const OscCase portA{"port A pins toggled", kPortASerialPinsToggled, 600};
  const OscCase portB{"port B pins toggled", R"(
        loadk r16, 0x37
        store [0x0420], r16
loop:   store [0x0427], r16
        loadk r17, 30
wait:   dec   r17
        brclr Z, wait
        rjump loop
  )", 600};
  for (const OscCase* program : {&portA, &portB}) {
    for (const bool drop : {false, true}) {
      SCOPED_TRACE(std::string(program->name) + (drop ? ", moves left out" : ", whole test"));
      ChipRun run;
      Model_device::m_timeStamp = 0;
      start(run, *program, true);
      if (drop) run.chip->m_memoKeyDrop = Vsim_top::kDropPinWordMoves;
      runCycles(run, *program);
      if (drop)
        EXPECT_GT(run.check.wrong, 0u) << "a word left out on a moved pin ends in another store";
      else
        EXPECT_EQ(run.check.wrong, 0u) << "first differing byte " << run.check.first_wrong_byte;
    }
  }
}

}  // namespace
