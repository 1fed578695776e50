// Programs on every device of family B's plug-ins through the host interface (KeltoB-03 of
// kelto_b2, KeltoB-01/-02 of kelto_b1, KeltoB-04 to -09 of kelto_b3): the programs both families
// share (tests/support/program_table.h), with the data in SRAM (from 0x100; the programs' offsets
// from base 0 all fall inside the smallest device's SRAM), and the family's own; the cycle counts per
// instruction class come from the cycle counter; interrupts, sleep and run control through the
// interface. Each test runs once per device (its name ends in the device's, KeltoB_04); the vector
// numbers and spacing, the pin-change group of port D and the stack top come from the device's row.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/kelto_b_cycle_table.h"
#include "tests/support/kelto_b_devices.h"
#include "tests/support/program_table.h"

namespace {

using namespace program_table;
using kelto_b_devices::FamilyBDevice;
using kelto_b_devices::devices;

// A test that runs once per device.
class OnEachDevice : public ::testing::TestWithParam<FamilyBDevice> {
 protected:
  const FamilyBDevice& dev() const { return GetParam(); }
  const Chip& chip() const { return GetParam().chip; }
  unsigned long top() const { return GetParam().chip.stackTop; }
  std::unique_ptr<Device> open() const { return std::make_unique<Device>(chip().plugin, chip().device); }
  // A device with the program in its flash, just out of reset.
  std::unique_ptr<Device> flashed(const tisk_asm::Program& p) const {
    std::unique_ptr<Device> device = open();
    device->flash(p.bytes());
    device->reset();
    return device;
  }
  // An origin directive at the word of vector n, and that word as a byte address.
  std::string at(unsigned vector) const { return "\n        .org " + std::to_string(dev().vectors.word(vector)) + "\n"; }
  uint64_t vectorAddress(unsigned vector) const { return 2u * dev().vectors.word(vector); }
};

std::string deviceTestName(const ::testing::TestParamInfo<FamilyBDevice>& info) {
  return kelto_b_devices::testName(info.param);
}

#define ON_EACH_DEVICE(Suite)                    \
  class Suite : public OnEachDevice {};          \
  INSTANTIATE_TEST_SUITE_P(FamilyB, Suite, ::testing::ValuesIn(devices()), deviceTestName)

// The shared programs and family B's own, for one device.
std::vector<ProgramCase> programs(const FamilyBDevice& dev) {
  const Chip& kChip = dev.chip;
  // The EEPROM address register keeps the device's address bits: 0x35A written.
  const unsigned eepromHigh = (0x35Au & (dev.eepromBytes - 1)) >> 8;
  std::vector<ProgramCase> all = sharedPrograms(kChip);
  const std::vector<ProgramCase> own = {
    // I/O registers: the short forms and the data-space forms reach the same registers.
    {"I/O registers by the short and the data-space forms", R"(
        loadk r16, 0x5A
        iowrite 0x05, r16     ; port B output register
        load  r17, [0x25]     ; the same register in the data space
        loadk r18, 0xC3
        store [0x24], r18     ; port B direction register in the data space
        ioread r19, 0x04
        ioset 0x05, 0
        ioclr 0x05, 1
        ioread r21, 0x05
        skipioset 0x05, 0
        inc   r22             ; skipped
        skipioclr 0x05, 0
        inc   r23             ; runs
        skipioclr 0x04, 2
        store [0x0300], r18   ; skipped, two words
        break)",
     {reg(17, 0x5A), reg(19, 0xC3), reg(21, 0x59), reg(22, 0), reg(23, 1), mem(0x25, 0x59), mem(0x24, 0xC3),
      mem(0x300, 0)}},
    {"EEPROM address register written and read back", R"(
        loadk r16, 0x5A
        iowrite 0x21, r16     ; low byte
        loadk r16, 0x03
        iowrite 0x22, r16     ; high byte
        ioread r17, 0x21
        ioread r18, 0x22
        break)",
     {reg(17, 0x5A), reg(18, eepromHigh)}},
  };
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

struct DeviceProgram {
  const FamilyBDevice* dev;
  ProgramCase program;
};
void PrintTo(const DeviceProgram& c, std::ostream* out) { *out << c.dev->chip.device << ": " << c.program.name; }

std::vector<DeviceProgram> devicePrograms() {
  std::vector<DeviceProgram> all;
  for (const FamilyBDevice& d : devices())
    for (ProgramCase& c : programs(d)) all.push_back({&d, std::move(c)});
  return all;
}

class ProgramTable : public ::testing::TestWithParam<DeviceProgram> {};

TEST_P(ProgramTable, EndsAtItsBreakInTheExpectedState) { expectEndState(GetParam().dev->chip, GetParam().program); }

INSTANTIATE_TEST_SUITE_P(FamilyB, ProgramTable, ::testing::ValuesIn(devicePrograms()),
                         [](const ::testing::TestParamInfo<DeviceProgram>& i) {
                           return kelto_b_devices::testName(*i.param.dev) + "_" +
                                  caseName(::testing::TestParamInfo<ProgramCase>(i.param.program, i.index));
                         });

// ---- cycles per instruction class ------------------------------------------------------------

ON_EACH_DEVICE(Cycles);

TEST_P(Cycles, PerInstructionClass) {
  expectClassCycles(chip(), kelto_b_cycles::kClassCycles, kelto_b_cycles::kReturnCycles);
}

// ---- interrupts -------------------------------------------------------------------------------

ON_EACH_DEVICE(Interrupts);

// The EEPROM-ready request needs no peripheral logic: with the controller idle it is raised as soon
// as its enable is set. The handler clears the enable and counts. The instruction after the one
// that sets I runs first; the entry pushes the return address, clears I and takes the EEPROM-ready
// vector; the return comes back with I set and the stack where it was.
TEST_P(Interrupts, EepromReadyEntryLatencyAndReturn) {
  const unsigned long kStackTop = top();
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main)" + at(dev().vectors.eeReady) + R"(
        rjump isr
        .org 0x40
main:   loadk r16, 0x08
        iowrite 0x1F, r16     ; ready-interrupt enable
        sset  I
go:     inc   r21             ; runs before the entry
after:  inc   r22
        break
isr:    inc   r20
        ioread r23, 0x3F      ; status register inside the handler
        loadk r17, 0
        iowrite 0x1F, r17
        ireturn
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  ASSERT_TRUE(stepTo(d, p, "go"));
  const uint64_t before = d.cycles();
  d.core()->step(1);
  EXPECT_EQ(d.reg(21), 1u) << "the instruction after the enable runs first";
  EXPECT_EQ(d.pc(), vectorAddress(dev().vectors.eeReady)) << "the EEPROM-ready vector";
  EXPECT_EQ(d.reg(kSreg) & I, 0u);
  EXPECT_EQ(d.reg(kSp), kStackTop - 2);
  EXPECT_EQ(d.data(kStackTop), p.label("after") & 0xFF) << "return address, low byte at the higher address";
  EXPECT_EQ(d.data(kStackTop - 1), p.label("after") >> 8);
  // One cycle for the increment, then the entry: the acknowledge cycle (low byte of the return
  // address pushed, the vector taken), the stack sequencer's second save step (high byte), and the
  // cycle that fetches the vector's word. The cycle table of the core lists 4 for the entry; the
  // sequencer saves in two steps and the acceptance shares the last cycle of the instruction, which
  // gives 3 (the difference stands open with the core's owners).
  EXPECT_EQ(d.cycles() - before, 1u + 3u) << "interrupt entry";
  const RunResult r = d.runToBreak(100);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 1u) << "entered once";
  EXPECT_EQ(d.reg(22), 1u);
  EXPECT_EQ(d.reg(23) & I, 0u);
  EXPECT_EQ(d.reg(kSreg) & I, I) << "the return sets I again";
  EXPECT_EQ(d.reg(kSp), kStackTop);
}

// ---- run control through the host interface ------------------------------------------------
ON_EACH_DEVICE(RunControl);

TEST_P(RunControl, ResetStandsAtAddressZeroAndAStepIsOneInstruction) { expectResetAndSingleSteps(chip()); }

// Flash written while the core stands after its reset, without a new reset: the word already in
// the instruction register runs first (a no-operation here, erased flash at creation being
// replaced by the program's first word only at the next fetch), then the new program.
TEST_P(RunControl, FlashWrittenWithoutAResetRunsFromTheNextFetch) {
  const tisk_asm::Program p = tisk_asm::assemble("nop\n loadk r16, 1\n loadk r17, 2\n break\n");
  std::unique_ptr<Device> device = open();
  Device& d = *device;
  d.flash(p.bytes());
  const RunResult r = d.runToBreak(20);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(16), 1u);
  EXPECT_EQ(d.reg(17), 2u);
}

Breakpoint record(uint64_t address, uint32_t type, uint32_t segment, uint64_t size = 1) {
  Breakpoint b;
  std::memset(&b, 0, sizeof b);
  b.address = b.address2 = address;
  b.size = size;
  b.type = type;
  b.segment = segment;
  return b;
}

TEST_P(RunControl, BreakpointsAndRunToAddressHit) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 3
loop:   inc   r17
        dec   r16
        brclr Z, loop
here:   nop
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  const uint64_t loop = 2 * static_cast<uint64_t>(p.label("loop"));
  Breakpoint b = record(loop, BP_BREAK, SEG_PROGRAM);
  const int id = d.core()->addBreakpoint(&b);
  ASSERT_GT(id, 0);
  for (unsigned pass = 1; pass <= 3; ++pass) {
    const Breakpoint* halt = d.core()->run(~0ul);
    ASSERT_NE(halt, nullptr) << pass;
    EXPECT_EQ(halt->id, id);
    EXPECT_EQ(halt->hitPc, loop);
    EXPECT_EQ(d.pc(), loop);
    EXPECT_EQ(d.reg(17), pass - 1u);
  }
  EXPECT_EQ(d.core()->removeBreakpoint(id), 1);
  const uint64_t here = 2 * static_cast<uint64_t>(p.label("here"));
  EXPECT_EQ(d.core()->run(here), nullptr);
  EXPECT_EQ(d.pc(), here);
  EXPECT_EQ(d.reg(17), 3u);
  const Breakpoint* halt = d.core()->run(~0ul);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->type, static_cast<uint32_t>(BP_BREAK_INSTR));
}

// Watchpoints report the access and its kind: an SRAM write and read, an I/O write by the short
// form, and a register-file write. This chip observes kind flag 2 as a write and 4 as a read (the
// register file only has writes); the host interface's names for the two flags do not say which.
TEST_P(RunControl, WatchpointsReportSramIoAndRegisterWrites) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x42
        store [0x0200], r16
        load  r17, [0x0200]
        iowrite 0x05, r16
        copy  r5, r16
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  constexpr uint32_t kWrite = 2, kRead = 4;
  Breakpoint sramWrite = record(0x200, kWrite, SEG_DATA);
  Breakpoint sramRead = record(0x200, kRead, SEG_DATA);
  Breakpoint ioWrite = record(0x05, kWrite, SEG_IO);  // the I/O bus address of port B's output register
  Breakpoint regWrite = record(5, kWrite, SEG_REGFILE);
  Breakpoint regRead = record(5, kRead, SEG_REGFILE);
  EXPECT_EQ(d.core()->addBreakpoint(&regRead), -1) << "the register file has no read watch";
  const int ids[] = {d.core()->addBreakpoint(&sramWrite), d.core()->addBreakpoint(&sramRead),
                     d.core()->addBreakpoint(&ioWrite), d.core()->addBreakpoint(&regWrite)};
  for (int id : ids) ASSERT_GT(id, 0);
  std::vector<std::pair<int, uint64_t>> hits;  // id, hit address
  for (unsigned n = 0; n < 20; ++n) {
    const Breakpoint* halt = d.core()->step(1);
    if (!halt) continue;
    if (halt->type & BP_BREAK_INSTR) break;
    hits.emplace_back(halt->id, halt->hitAddress);
    EXPECT_EQ(halt->hitAccess & 6u, halt->type & 6u) << "kind of hit " << halt->id;
  }
  const std::vector<std::pair<int, uint64_t>> expected = {
      {ids[0], 0x200}, {ids[1], 0x200}, {ids[2], 0x05}, {ids[3], 5}};
  EXPECT_EQ(hits, expected);
  EXPECT_EQ(d.reg(5), 0x42u);
}

// A request raised by the host: the timer 0 overflow flag and its enable poked through the I/O
// segment. A lower vector wins over a higher one pending at the same time.
TEST_P(Interrupts, RequestPokedThroughTheDebugPort) {
  const unsigned long kStackTop = top();
  const auto& v = dev().vectors;
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main)" + at(v.tim0Ovf) + R"(
        rjump tim0)" + at(v.eeReady) + R"(
        rjump ee
        .org 0x40
tim0:   loadk r20, 0x77
        ireturn
ee:     loadk r21, 0x66
        ireturn
main:   sset  I
        nop
        nop
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  const unsigned char one = 1;
  ASSERT_EQ(d.core()->writeMemory(0x6E, 1, &one, SEG_IO), 1);  // overflow interrupt enable
  ASSERT_EQ(d.core()->writeMemory(0x35, 1, &one, SEG_IO), 1);  // overflow flag
  ASSERT_TRUE(stepTo(d, p, "main"));
  d.core()->step(2);
  EXPECT_EQ(d.pc(), vectorAddress(v.tim0Ovf)) << "the instruction after the enable, then the entry";
  EXPECT_EQ(d.reg(kSreg) & I, 0u);
  const unsigned char zero = 0;
  d.core()->writeMemory(0x35, 1, &zero, SEG_IO);  // the timer clears its flag on the acknowledge
  const RunResult r = d.runToBreak(20);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 0x77u);
  EXPECT_EQ(d.reg(21), 0u);
  EXPECT_EQ(d.reg(kSp), kStackTop);
}

// The sleep instruction with sleep enabled (idle mode) stops the core until a wake-up source is up.
// With interrupts enabled and no request pending the core stays at the instruction after the sleep
// instruction: the timer 2 request stretch, idle at 3 once its clock has run, keeps its term of the
// wake-up requests low.
ON_EACH_DEVICE(Sleep);

TEST_P(Sleep, SleepHoldsTheCoreWhileNoWakeUpSourceIsUp) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 1
        iowrite 0x33, r16     ; sleep enable, idle mode
        sset  I
        sleep
after:  inc   r20
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  ASSERT_TRUE(stepTo(d, p, "after"));
  EXPECT_EQ(d.model()->cycle(500), nullptr);
  EXPECT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("after")));
  EXPECT_EQ(d.reg(20), 0u) << "the core woke up with no wake-up source";
}

// Waking up. The program sets the sense control (data 0x69) and the enables of the external
// inputs (0x3D), enables interrupts and sleeps; the host then drives the wake-up source: a pin of
// port D through its input register, or the EEPROM-ready interrupt enabled through the debug port
// (a request the core takes but that does not run without the I/O clock). A pin change on port D
// (its group by the device's build) ends a light sleep like any interrupt the core would take.
// A source that wakes the chip runs the handler (which masks the source and counts in r21), then
// the instruction after the sleep and the break; one that does not leaves the core at that
// instruction.
struct WakeCase {
  const char* name;
  uint8_t sleep_control;  // 0x01 idle, 0x05 power-down
  uint8_t sense;          // data 0x69
  uint8_t mask;           // data 0x3D
  uint8_t pins_before;    // port D pins while the chip goes to sleep
  uint8_t pins_after;     // port D pins the host drives during the sleep
  bool ready_request;     // enable the EEPROM-ready interrupt during the sleep
  bool wakes;
  bool pc_enable = false;  // enable port D's pin-change group (data 0x68)
  uint8_t pc_mask_d = 0;   // the pins of port D in its group
};

const WakeCase kWakeCases[] = {
    {"PowerDownFallingEdgeOnInput0", 0x05, 0x02, 0x01, 0x04, 0x00, false, true},
    {"IdleFallingEdgeOnInput0", 0x01, 0x02, 0x01, 0x04, 0x00, false, true},
    {"PowerDownAnyEdgeOnInput0Rising", 0x05, 0x01, 0x01, 0x00, 0x04, false, true},
    {"PowerDownRisingEdgeOnInput1", 0x05, 0x0C, 0x02, 0x00, 0x08, false, true},
    {"PowerDownLowLevelOnInput1", 0x05, 0x00, 0x02, 0x08, 0x00, false, true},
    {"PowerDownRisingEdgeIgnoredWhenFallingIsSensed", 0x05, 0x02, 0x01, 0x00, 0x04, false, false},
    {"PowerDownEdgeOfAMaskedInput", 0x05, 0x0A, 0x02, 0x04, 0x00, false, false},
    {"IdleEepromReadyRequest", 0x01, 0x02, 0x00, 0x00, 0x00, true, true},
    {"PowerDownIgnoresTheEepromReadyRequest", 0x05, 0x02, 0x00, 0x00, 0x00, true, false},
    {"IdlePinChangeOnD5", 0x01, 0x02, 0x00, 0x00, 0x20, false, true, true, 0x20},
    {"IdleChangeOfAPinOutsideTheMask", 0x01, 0x02, 0x00, 0x00, 0x10, false, false, true, 0x20},
};

class WakeUp : public ::testing::TestWithParam<std::tuple<FamilyBDevice, WakeCase>> {};

TEST_P(WakeUp, TheSourceEndsTheSleepAndTheProgramContinues) {
  const FamilyBDevice& dev = std::get<0>(GetParam());
  const WakeCase& c = std::get<1>(GetParam());
  const auto& v = dev.vectors;
  const unsigned long kStackTop = dev.chip.stackTop;
  auto at = [&](unsigned vector) { return "\n        .org " + std::to_string(v.word(vector)) + "\n"; };
  const unsigned pc_enable = c.pc_enable ? 1u << v.pcGroupD : 0u;
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main)" + at(v.ext0) + R"(
        rjump handler)" + at(v.ext1) + R"(
        rjump handler)" + at(v.pcPortD) + R"(
        rjump handler)" + at(v.eeReady) + R"(
        rjump handler
        .org 0x40
main:   loadk r16, )" + std::to_string(c.pc_mask_d) + R"(
        store [)" + std::to_string(v.pcMaskD) + R"(], r16
        loadk r16, )" + std::to_string(pc_enable) + R"(
        store [0x0068], r16
        loadk r16, )" + std::to_string(c.sense) + R"(
        store [0x0069], r16
        loadk r16, )" + std::to_string(c.mask) + R"(
        iowrite 0x1D, r16
        loadk r16, )" + std::to_string(c.sleep_control) + R"(
        iowrite 0x33, r16
        sset  I
        sleep
after:  inc   r20
        break
handler:
        inc   r21
        loadk r17, 0
        iowrite 0x1D, r17     ; the external inputs masked
        iowrite 0x1F, r17     ; the EEPROM-ready interrupt disabled
        store [0x0068], r17   ; the pin-change groups disabled
        ireturn
  )");
  Device d(dev.chip.plugin, dev.chip.device);
  d.flash(p.bytes());
  d.reset();
  d.setData(0x29, c.pins_before);
  ASSERT_TRUE(stepTo(d, p, "after"));
  EXPECT_EQ(d.model()->cycle(500), nullptr);
  ASSERT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("after")));
  ASSERT_EQ(d.reg(21), 0u) << "woke before the source was driven";

  d.setData(0x29, c.pins_after);
  if (c.ready_request) d.setData(0x3F, 0x08);
  if (!c.wakes) {
    EXPECT_EQ(d.model()->cycle(500), nullptr);
    EXPECT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("after")));
    EXPECT_EQ(d.reg(21), 0u);
    EXPECT_EQ(d.reg(20), 0u);
    return;
  }
  // A step of a sleeping core ends after a bounded number of cycles with no instruction run.
  const RunResult r = d.runToBreak(1000);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(21), 1u) << "the handler runs once";
  EXPECT_EQ(d.reg(20), 1u) << "the program continues after the sleep";
  EXPECT_EQ(d.reg(kSp), kStackTop);
  EXPECT_EQ(d.reg(kSreg) & I, I);
}

INSTANTIATE_TEST_SUITE_P(FamilyB, WakeUp, ::testing::Combine(::testing::ValuesIn(devices()), ::testing::ValuesIn(kWakeCases)),
                         [](const ::testing::TestParamInfo<std::tuple<FamilyBDevice, WakeCase>>& i) {
                           return kelto_b_devices::testName(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
                         });

// External inputs 0 and 1 (D2, D3) while the program runs: the sense control (data 0x69, two bits
// per input: 0 low level, 1 any edge, 2 falling, 3 rising) decides which change of the pin sets the
// input's flag (data 0x3C); the mask (0x3D) decides whether the flag enters the input's vector. The
// handler counts its entries and masks its input (a low level would enter again at once). The
// entry clears an edge flag; a masked input keeps its flag.
struct ExtIrqCase {
  const char* name;
  unsigned input;       // 0: D2, vector of input 0; 1: D3
  uint8_t sense;        // the input's two sense bits
  bool enabled;         // its bit in 0x3D
  uint8_t before, after;  // the pin's level before and after the host's change
  unsigned entries;     // entries of the input's vector
  int flag;             // the input's flag bit after (-1: not looked at)
};

const ExtIrqCase kExtIrqCases[] = {
    {"Input0FallingEdge", 0, 2, true, 1, 0, 1, 0},
    {"Input0RisingEdge", 0, 3, true, 0, 1, 1, 0},
    {"Input0AnyEdgeFalling", 0, 1, true, 1, 0, 1, 0},
    {"Input0AnyEdgeRising", 0, 1, true, 0, 1, 1, 0},
    {"Input0LowLevel", 0, 0, true, 1, 0, 1, -1},
    {"Input0RisingIgnoredWhenFallingIsSensed", 0, 2, true, 0, 1, 0, 0},
    {"Input0FallingIgnoredWhenRisingIsSensed", 0, 3, true, 1, 0, 0, 0},
    {"Input0MaskedEdgeKeepsItsFlag", 0, 2, false, 1, 0, 0, 1},
    {"Input0HighLevelRequestsNothing", 0, 0, true, 1, 1, 0, -1},
    {"Input1FallingEdge", 1, 2, true, 1, 0, 1, 0},
    {"Input1RisingEdge", 1, 3, true, 0, 1, 1, 0},
    {"Input1AnyEdgeRising", 1, 1, true, 0, 1, 1, 0},
    {"Input1LowLevel", 1, 0, true, 1, 0, 1, -1},
    {"Input1MaskedEdgeKeepsItsFlag", 1, 3, false, 0, 1, 0, 1},
};

class ExtIrq : public ::testing::TestWithParam<std::tuple<FamilyBDevice, ExtIrqCase>> {};

TEST_P(ExtIrq, ThePinsSenseSetsTheFlagAndTheMaskLetsItEnter) {
  const FamilyBDevice& dev = std::get<0>(GetParam());
  const ExtIrqCase& c = std::get<1>(GetParam());
  const auto& v = dev.vectors;
  auto at = [&](unsigned vector) { return "\n        .org " + std::to_string(v.word(vector)) + "\n"; };
  const unsigned sense = static_cast<unsigned>(c.sense) << (2 * c.input);
  const unsigned mask = c.enabled ? 1u << c.input : 0u;
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main)" + at(v.ext0) + R"(
        rjump h0)" + at(v.ext1) + R"(
        rjump h1
        .org 0x40
main:   loadk r16, )" + std::to_string(sense) + R"(
        store [0x0069], r16
        loadk r16, 3
        iowrite 0x1C, r16     ; both flags cleared
        loadk r16, )" + std::to_string(mask) + R"(
        iowrite 0x1D, r16
        sset  I
idle:   rjump idle
h0:     inc   r21
        loadk r17, 0
        iowrite 0x1D, r17
        ireturn
h1:     inc   r22
        loadk r17, 0
        iowrite 0x1D, r17
        ireturn
  )");
  const unsigned pin = 2 + c.input;
  Device d(dev.chip.plugin, dev.chip.device);
  d.flash(p.bytes());
  d.reset();
  d.setData(0x29, static_cast<uint8_t>(c.before << pin));
  ASSERT_TRUE(stepTo(d, p, "idle"));
  d.model()->cycle(50);
  ASSERT_EQ(d.reg(21) + d.reg(22), 0u) << "entered before the pin changed";
  d.setData(0x29, static_cast<uint8_t>(c.after << pin));
  d.model()->cycle(100);
  EXPECT_EQ(d.reg(21 + c.input), c.entries);
  EXPECT_EQ(d.reg(22 - c.input), 0u) << "the other input";
  if (c.flag >= 0) {
    EXPECT_EQ((d.data(0x3C) >> c.input) & 1u, static_cast<unsigned>(c.flag));
  }
}

INSTANTIATE_TEST_SUITE_P(FamilyB, ExtIrq, ::testing::Combine(::testing::ValuesIn(devices()), ::testing::ValuesIn(kExtIrqCases)),
                         [](const ::testing::TestParamInfo<std::tuple<FamilyBDevice, ExtIrqCase>>& i) {
                           return kelto_b_devices::testName(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
                         });

// A flag that an edge set while its input was masked clears when the program writes 1 to its bit
// of 0x3C (a 1 for the other input leaves it); unmasking the input afterwards enters nothing.
ON_EACH_DEVICE(ExtIrqFlags);

TEST_P(ExtIrqFlags, AWriteOfOneClearsAnExternalInputFlag) {
  const auto& v = dev().vectors;
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org )" + std::to_string(v.word(v.ext0)) + R"(
        inc r21
        ireturn
        .org 0x40
main:   loadk r16, 2
        store [0x0069], r16   ; input 0 on its falling edge, masked
        loadk r25, 0
        sset  I
wait:   cmpk  r25, 1
        brclr Z, wait
        load  r18, [0x003C]
        loadk r16, 2
        iowrite 0x1C, r16     ; a 1 for input 1 only
        load  r19, [0x003C]
        loadk r16, 1
        iowrite 0x1C, r16
        load  r20, [0x003C]
        iowrite 0x1D, r16     ; input 0 unmasked
        nop
        nop
        nop
        nop
        break
  )");
  Device d(chip().plugin, chip().device);
  d.flash(p.bytes());
  d.reset();
  d.setData(0x29, 0x04);
  ASSERT_TRUE(stepTo(d, p, "wait"));
  d.setData(0x29, 0x00);
  d.model()->cycle(20);
  d.setReg(25, 1);
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  EXPECT_EQ(d.reg(18) & 3u, 1u) << "the masked edge set the flag";
  EXPECT_EQ(d.reg(19) & 3u, 1u) << "the other input's 1 leaves it";
  EXPECT_EQ(d.reg(20) & 3u, 0u) << "a 1 clears it";
  EXPECT_EQ(d.reg(21), 0u) << "nothing entered";
}

// The crystal monitor's control register: bit 0 takes a written 1 once and a later 0 leaves it set;
// the failure status (bit 1) is read only.
// Only the builds with the monitor.
class Registers : public OnEachDevice {};
INSTANTIATE_TEST_SUITE_P(FamilyB, Registers, ::testing::ValuesIn(kelto_b_devices::devicesWhere([](const FamilyBDevice& d) {
                                                return d.crystalMonitor;
                                              })),
                         deviceTestName);

TEST_P(Registers, CrystalMonitorEnableIsWrittenOnce) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        load  r20, [0x0062]
        loadk r16, 0x03
        store [0x0062], r16
        load  r21, [0x0062]
        loadk r16, 0x00
        store [0x0062], r16
        load  r22, [0x0062]
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  ASSERT_TRUE(d.runToBreak(20).hitBreak);
  EXPECT_EQ(d.reg(20), 0x00u);
  EXPECT_EQ(d.reg(21), 0x01u);
  EXPECT_EQ(d.reg(22), 0x01u);
}

// The CPU reads the pin levels as the I/O clock samples them: the levels the host presents on
// undriven pins, and the port's own output on pins it drives.
ON_EACH_DEVICE(Ports);

TEST_P(Ports, PinReadsShowPresentedLevelsAndDrivenOutputs) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0xF0
        iowrite 0x0A, r16     ; port D pins 7..4 outputs
        loadk r16, 0x50
        iowrite 0x0B, r16     ; driving 0101
wait:   nop
        nop
        nop
        ioread r20, 0x03
        ioread r21, 0x06
        ioread r22, 0x09
        ioread r23, 0x0C
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  ASSERT_TRUE(stepTo(d, p, "wait"));
  d.setData(0x23, 0x3C);
  d.setData(0x26, 0x15);
  d.setData(0x29, 0xFA);
  d.setData(0x2C, 0x0A);
  const RunResult r = d.runToBreak(20);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 0x3Cu);
  EXPECT_EQ(d.reg(21), 0x15u);
  EXPECT_EQ(d.reg(22), 0x5Au) << "pins 7..4 driven, 3..0 as presented";
  EXPECT_EQ(d.reg(23), dev().portE ? 0x0Au : 0u) << "port E (not on kelto_b3 without the second select)";
}

// The flag registers of the external and pin-change interrupts with their requests masked: an edge
// on port D pin 2 (any-edge sense) shows in data 0x3C and a change of pin 5 (port D's group) in
// 0x3B; writing 1 clears each flag, and the enables and masks read back.
TEST_P(Interrupts, EdgeAndPinChangeFlagsShowAndClearByWritingOne) {
  const unsigned group = 1u << dev().vectors.pcGroupD;
  const std::string g = std::to_string(group), mask = std::to_string(dev().vectors.pcMaskD);
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x01
        store [0x0069], r16   ; input 0: any edge
        loadk r16, )" + g + R"(
        store [0x0068], r16   ; port D's pin-change group enabled
        loadk r16, 0x20
        store [)" + mask + R"(], r16   ; its pins: pin 5
wait:   nop
        nop
        nop
        nop
        ioread r20, 0x1C
        ioread r21, 0x1B
        loadk r16, 0x01
        iowrite 0x1C, r16
        loadk r16, )" + g + R"(
        iowrite 0x1B, r16
        nop
        nop
        ioread r22, 0x1C
        ioread r23, 0x1B
        load  r24, [0x0069]
        load  r25, [0x0068]
        load  r26, [)" + mask + R"(]
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  d.setData(0x29, 0x00);
  ASSERT_TRUE(stepTo(d, p, "wait"));
  d.setData(0x29, 0x24);  // pins 2 and 5 rise
  const RunResult r = d.runToBreak(40);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 0x01u) << "edge flag of input 0";
  EXPECT_EQ(d.reg(21), group) << "pin-change flag of port D's group";
  EXPECT_EQ(d.reg(22), 0x00u);
  EXPECT_EQ(d.reg(23), 0x00u);
  EXPECT_EQ(d.reg(24), 0x01u);
  EXPECT_EQ(d.reg(25), group);
  EXPECT_EQ(d.reg(26), 0x20u);
}

// Nesting: an entry clears I, so a second request waits until the handler sets I again; then it is
// taken inside the handler after the instruction that follows the enable.
TEST_P(Interrupts, AHandlerThatSetsIIsInterruptedByTheNextRequest) {
  const unsigned long kStackTop = top();
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main)" + at(dev().vectors.tim0Ovf) + R"(
        rjump outer           ; timer 0 overflow (poked))" + at(dev().vectors.eeReady) + R"(
        rjump inner
        .org 0x40
main:   sset  I
        nop
        nop
        break
outer:  inc   r20             ; the EEPROM-ready request is pending but I is clear
        loadk r16, 0x08
        iowrite 0x1F, r16
        inc   r20
        sset  I
        inc   r21             ; runs before the nested entry
        copy  r22, r23        ; the nested handler ran before this
        ireturn
inner:  loadk r17, 0
        iowrite 0x1F, r17
        loadk r23, 0x5A
        ireturn
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  const unsigned char one = 1, zero = 0;
  d.core()->writeMemory(0x6E, 1, &one, SEG_IO);
  d.core()->writeMemory(0x35, 1, &one, SEG_IO);
  ASSERT_TRUE(stepTo(d, p, "outer"));
  d.core()->writeMemory(0x35, 1, &zero, SEG_IO);
  const RunResult r = d.runToBreak(100);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 2u) << "no entry while I is clear";
  EXPECT_EQ(d.reg(21), 1u);
  EXPECT_EQ(d.reg(22), 0x5Au) << "the nested handler ran inside the first one";
  EXPECT_EQ(d.reg(kSp), kStackTop);
  EXPECT_EQ(d.reg(kSreg) & I, I);
}

// The ADC as firmware runs it (the analog half is not modelled: every decision is 0, so every result
// is 0). Enabling it with a start (prescaler select 2: a step every 4 cycles) makes the long first
// conversion, 26 steps; the start bit reads 1 until the result is written, then the flag is set; a
// write of 1 clears the flag, and the next start makes a single conversion of 14 steps.
ON_EACH_DEVICE(Adc);

TEST_P(Adc, AConversionClearsTheStartBitAndSetsTheFlag) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0xC2       ; enable, start, prescaler select 2
first:  store [0x007A], r16
wait1:  load  r17, [0x007A]
        skipclr r17, 6
        rjump wait1
done1:  load  r18, [0x007A]
        load  r19, [0x0078]
        load  r20, [0x0079]
        loadk r16, 0xD2       ; enable, start, the flag cleared
second: store [0x007A], r16
        load  r21, [0x007A]
wait2:  load  r17, [0x007A]
        skipclr r17, 6
        rjump wait2
done2:  load  r22, [0x007A]
        break
  )");
  std::unique_ptr<Device> device = flashed(p);
  Device& d = *device;
  uint64_t took[2] = {};
  const char* const from[2] = {"first", "second"};
  const char* const to[2] = {"done1", "done2"};
  for (unsigned k = 0; k < 2; ++k) {
    ASSERT_TRUE(stepTo(d, p, from[k]));
    const uint64_t start = d.cycles();
    ASSERT_TRUE(stepTo(d, p, to[k]));
    took[k] = d.cycles() - start;
  }
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  std::printf("ADC conversions: first %llu, second %llu cycles\n", static_cast<unsigned long long>(took[0]),
              static_cast<unsigned long long>(took[1]));
  EXPECT_EQ(d.reg(18), 0x92u) << "enabled, flag set, start clear";
  EXPECT_EQ(d.reg(19), 0u);
  EXPECT_EQ(d.reg(20), 0u);
  EXPECT_EQ(d.reg(21), 0xC2u) << "the written 1 cleared the flag; the start reads 1";
  EXPECT_EQ(d.reg(22), 0x92u);
  // 26 and 14 steps of 4 cycles, plus the wait for the first step and the polling loop.
  EXPECT_GE(took[0], 26u * 4);
  EXPECT_LE(took[0], 26u * 4 + 12);
  EXPECT_GE(took[1], 14u * 4);
  EXPECT_LE(took[1], 14u * 4 + 12);
}

// The ADC's interrupt, which every build places just before the EEPROM-ready vector. A started
// conversion's flag enters the vector after the long first conversion; the acknowledge clears the
// flag. Auto-triggered from timer 0's overflow flag (source 4), a conversion starts at each rising
// edge of the flag, so the second entry follows the second overflow (the handler clears the flag), a
// single conversion after it.
TEST_P(Adc, TheFlagEntersItsVector) {
  struct Case {
    const char* what;
    const char* setup;
    unsigned entries;
    uint64_t minCycles, maxCycles;  // from "go" to "done": the steps, then the entry, handler and loop
  };
  const Case cases[] = {
      {"start", R"(
        loadk r16, 0xCA       ; enable, start, interrupt enable, prescaler select 2
        sset  I
go:     store [0x007A], r16
wait:   cmpk  r20, 1
        brclr Z, wait
)",
       1, 26 * 4, 26 * 4 + 30},
      {"timer 0 overflow", R"(
        loadk r16, 0x04
        store [0x007B], r16   ; trigger source: timer 0's overflow
        loadk r16, 0xAA       ; enable, auto-trigger, interrupt enable, prescaler select 2
        store [0x007A], r16
        sset  I
        loadk r16, 0x01
go:     iowrite 0x25, r16     ; timer 0 counts every cycle
wait:   cmpk  r20, 2
        brclr Z, wait
)",
       2, 2 * 256 + 14 * 4, 2 * 256 + 14 * 4 + 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tisk_asm::Program p = tisk_asm::assemble("        rjump main" + at(dev().vectors.eeReady - 1) + R"(
        rjump adc
        .org 0x40
main:
)" + std::string(c.setup) + R"(
done:   load  r21, [0x007A]
        break
adc:    inc   r20
        load  r22, [0x007A]   ; the acknowledge has cleared the flag
        loadk r17, 0x01
        iowrite 0x15, r17     ; clear timer 0's overflow flag
        ireturn
    )");
    std::unique_ptr<Device> device = flashed(p);
    Device& d = *device;
    ASSERT_TRUE(stepTo(d, p, "go"));
    const uint64_t start = d.cycles();
    ASSERT_TRUE(stepTo(d, p, "done", 5000));
    const uint64_t took = d.cycles() - start;
    std::printf("ADC interrupt, %s: %llu cycles\n", c.what, static_cast<unsigned long long>(took));
    ASSERT_TRUE(d.runToBreak(1000).hitBreak);
    EXPECT_EQ(d.reg(20), c.entries);
    EXPECT_EQ(d.reg(22), 0x8Au | (c.entries > 1 ? 0x20u : 0u)) << "the acknowledge cleared the flag";
    EXPECT_EQ(d.reg(21), d.reg(22));
    EXPECT_GE(took, c.minCycles);
    EXPECT_LE(took, c.maxCycles);
  }
}

// Firmware that starts a conversion by going to sleep: in idle and in the ADC's noise-reduction sleep
// the sleep instruction starts one conversion (the long first one, 26 steps of 4 cycles), its
// interrupt wakes the core, the handler runs once and the program goes on after the sleep; the result
// registers, which the host filled first, hold the conversion's result (0) and no second conversion
// follows. In power-down the ADC's clock stops: a conversion started before the sleep stands and
// nothing of the ADC wakes the core.
TEST_P(Adc, ASleepStartsOneConversionWhoseInterruptWakesTheCore) {
  struct Case {
    const char* what;
    unsigned sleepControl;  // sleep enable and mode
    const char* control;    // control A written before the sleep
    bool wakes;
  };
  const Case cases[] = {
      {"idle", 0x01, "0x8A", true},             // enable, interrupt enable, prescaler select 2
      {"noise reduction", 0x03, "0x8A", true},
      {"power-down", 0x05, "0xCA", false},      // and a start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tisk_asm::Program p = tisk_asm::assemble("        rjump main" + at(dev().vectors.eeReady - 1) + R"(
        rjump adc
        .org 0x40
main:   loadk r16, )" + std::to_string(c.sleepControl) + R"(
        iowrite 0x33, r16
        loadk r16, )" + c.control + R"(
        store [0x007A], r16
        sset  I
go:     sleep
        inc   r21
        loadk r18, 60
pause:  dec   r18             ; long enough for a second conversion to end
        brclr Z, pause
        load  r22, [0x007A]
        load  r23, [0x0078]
        load  r24, [0x0079]
        break
adc:    inc   r20
        ireturn
    )");
    std::unique_ptr<Device> device = flashed(p);
    Device& d = *device;
    d.setData(0x78, 0xA5);
    d.setData(0x79, 0x03);
    ASSERT_TRUE(stepTo(d, p, "go"));
    // Asleep, a step is one cycle: room for two conversions.
    const RunResult r = d.runToBreak(300);
    if (!c.wakes) {
      EXPECT_FALSE(r.hitBreak) << "woke from power-down";
      EXPECT_EQ(d.reg(20), 0u);
      EXPECT_EQ(d.reg(21), 0u);
      EXPECT_EQ(d.data(0x7A) & 0x50u, 0x40u) << "the conversion stands, started, with no flag";
      continue;
    }
    ASSERT_TRUE(r.hitBreak) << "the core did not wake";
    EXPECT_EQ(d.reg(20), 1u) << "one conversion, one entry";
    EXPECT_EQ(d.reg(21), 1u);
    EXPECT_EQ(d.reg(22), 0x8Au) << "start clear, the acknowledge cleared the flag";
    EXPECT_EQ(d.reg(23), 0u);
    EXPECT_EQ(d.reg(24), 0u);
  }
}

// ---- NVM operations started by programs -----------------------------------------------------------

// A program writes the last EEPROM byte (0x3FF) in modes 0, 1 and 2 with the ready interrupt enabled:
// bit 1 reads 1 until the write ends, the ready vector is entered once, after it; mode 0 runs two
// array steps (erase, write), modes 1 and 2 one. The byte reads back through the read strobe and the
// host's EEPROM segment; its neighbour stays.
TEST(NvmPrograms, EepromWriteAndReadBackWithTheReadyInterrupt) {
  struct Case {
    const char* what;
    unsigned mode;
    uint8_t want;        // old byte 0xF0, new byte 0x5A
    uint64_t minCycles;  // array steps of at least 1600 NVM clocks each
  };
  const Case cases[] = {
      {"erase and write", 0, 0x5A, 3200},
      {"erase only", 1, 0xFF, 1600},
      {"write only", 2, 0x50, 1600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string m = std::to_string(c.mode << 4);
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 44
        rjump ready
        .org 0x40
main:   loadk r16, 0x03
        iowrite 0x22, r16
        loadk r16, 0xFF
        iowrite 0x21, r16
        loadk r16, 0x5A
        iowrite 0x20, r16
        loadk r16, )" + m + R"( + 0x04
        iowrite 0x1F, r16     ; mode and master enable
        loadk r16, )" + m + R"( + 0x0A
go:     iowrite 0x1F, r16     ; write strobe with the ready interrupt
        sset  I
        ioread r21, 0x1F      ; bit 1 set
poll:   skipioclr 0x1F, 1
        rjump poll
        nop
        loadk r16, 0x01
        iowrite 0x1F, r16     ; read strobe: the core waits for the byte
        ioread r23, 0x20
        loadk r16, 0xFE
        iowrite 0x21, r16
        loadk r16, 0x01
        iowrite 0x1F, r16
        ioread r24, 0x20      ; the neighbour
        break
ready:  inc   r20
        ioread r22, 0x1F      ; bit 1 at the entry
        loadk r17, 0
        iowrite 0x1F, r17
        ireturn
    )");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    const unsigned char old[2] = {0x33, 0xF0};
    ASSERT_EQ(d.core()->writeMemory(0x3FE, 2, old, SEG_EEPROM), 2);
    ASSERT_TRUE(stepTo(d, p, "go"));
    const uint64_t start = d.cycles();
    ASSERT_TRUE(stepTo(d, p, "ready", 100000));
    const uint64_t took = d.cycles() - start;
    EXPECT_GE(took, c.minCycles);
    EXPECT_LT(took, c.minCycles + 200);
    std::printf("EEPROM %s: ready after %llu cycles\n", c.what, static_cast<unsigned long long>(took));
    const RunResult r = d.runToBreak(1000);
    ASSERT_TRUE(r.hitBreak);
    EXPECT_EQ(d.reg(20), 1u) << "one entry, after the write";
    EXPECT_EQ(d.reg(21) & 2u, 2u);
    EXPECT_EQ(d.reg(22) & 2u, 0u);
    EXPECT_EQ(d.reg(23), c.want);
    EXPECT_EQ(d.reg(24), 0x33u);
    unsigned char peek[2] = {};
    ASSERT_EQ(d.core()->readMemory(0x3FE, 2, peek, SEG_EEPROM), 2);
    EXPECT_EQ(peek[0], 0x33u);
    EXPECT_EQ(peek[1], c.want);
  }
}

// A read strobe holds the core for four cycles, so the instruction right after it reads the byte in
// the data register. Back-to-back reads of two bytes each see their own byte. Timer 0, counting every
// I/O-clock cycle, shows the wait (the core's cycle counter stands while its clock is held): against
// the same program with 0 written instead of the strobe, the two reads take four cycles more each.
TEST(NvmPrograms, EepromReadHoldsTheCoreUntilTheByteIsInTheDataRegister) {
  unsigned took[2] = {};
  for (const unsigned strobe : {1u, 0u}) {
    SCOPED_TRACE(strobe);
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x01
        iowrite 0x25, r16     ; timer 0 counts every cycle
        iowrite 0x22, r16
        loadk r16, 0x23
        iowrite 0x21, r16     ; address 0x123
        loadk r16, )" + std::to_string(strobe) + R"(
        ioread r18, 0x26
        iowrite 0x1F, r16     ; read strobe
        ioread r20, 0x20
        loadk r17, 0x24
        iowrite 0x21, r17     ; address 0x124
        iowrite 0x1F, r16
        ioread r21, 0x20
        ioread r19, 0x26
        ioread r22, 0x1F      ; the read bit is clear again
        break
    )");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    const unsigned char bytes[2] = {0xA5, 0x3C};
    ASSERT_EQ(d.core()->writeMemory(0x123, 2, bytes, SEG_EEPROM), 2);
    ASSERT_TRUE(d.runToBreak(100).hitBreak);
    took[strobe] = static_cast<unsigned>((d.reg(19) - d.reg(18)) & 0xFFu);
    if (strobe) {
      EXPECT_EQ(d.reg(20), 0xA5u);
      EXPECT_EQ(d.reg(21), 0x3Cu);
      EXPECT_EQ(d.reg(22) & 1u, 0u);
    }
  }
  std::printf("two EEPROM reads: %u timer cycles, without the strobes %u\n", took[1], took[0]);
  EXPECT_EQ(took[1] - took[0], 8u) << "four cycles of hold per read";
}

// A write watch on an EEPROM address hits when a program's write strobe starts the write of that byte,
// and a watch on its neighbour does not; a read watch hits on a read strobe only.
TEST(NvmPrograms, EepromWatchesHitTheWrittenAndTheReadAddress) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x03
        iowrite 0x22, r16
        loadk r16, 0xFF
        iowrite 0x21, r16
        loadk r16, 0x5A
        iowrite 0x20, r16
        loadk r16, 0x24
        iowrite 0x1F, r16     ; mode 2, master enable
        loadk r16, 0x22
        iowrite 0x1F, r16     ; write strobe
poll:   skipioclr 0x1F, 1
        rjump poll
        loadk r16, 0x01
        iowrite 0x1F, r16     ; read strobe
        ioread r20, 0x20
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  constexpr uint32_t kWrite = 2, kRead = 4;
  Breakpoint target = record(0x3FF, kWrite, SEG_EEPROM);
  Breakpoint neighbour = record(0x3FE, kWrite | kRead, SEG_EEPROM);
  Breakpoint read = record(0x3FF, kRead, SEG_EEPROM);
  const int id = d.core()->addBreakpoint(&target);
  const int readId = d.core()->addBreakpoint(&read);
  ASSERT_GT(id, 0);
  ASSERT_GT(readId, 0);
  ASSERT_GT(d.core()->addBreakpoint(&neighbour), 0);
  unsigned writeHits = 0, readHits = 0;
  for (unsigned n = 0; n < 5000; ++n) {
    const Breakpoint* halt = d.core()->step(1);
    if (!halt) continue;
    if (halt->type & BP_BREAK_INSTR) break;
    EXPECT_EQ(halt->hitAddress, 0x3FFu);
    if (halt->id == id) {
      ++writeHits;
      EXPECT_EQ(readHits, 0u) << "the write comes first";
    } else {
      EXPECT_EQ(halt->id, readId);
      ++readHits;
    }
  }
  EXPECT_GE(writeHits, 1u);
  EXPECT_GE(readHits, 1u);
  EXPECT_EQ(d.reg(20), 0x5Au);
  unsigned char b = 0;
  ASSERT_EQ(d.core()->readMemory(0x3FF, 1, &b, SEG_EEPROM), 1);
  EXPECT_EQ(b, 0x5Au);
}

// The EEPROM mode bits (0x3F bits 5:4) keep what a program wrote until the next reset's start-up
// clears them, whichever reset it is.
TEST(NvmPrograms, EepromModeBitsClearOnAReset) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        ioread r20, 0x1F      ; mode after the reset
        loadk r16, 0x20
        iowrite 0x1F, r16     ; mode 2, no strobe
        ioread r21, 0x1F
        break
  )");
  for (const ResetType kind : {RESET_KIND_1, RESET_POWER_ON}) {
    SCOPED_TRACE(kind);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(d.runToBreak(100).hitBreak);
    EXPECT_EQ(d.reg(20) & 0x30u, 0u);
    EXPECT_EQ(d.reg(21) & 0x30u, 0x20u);
    d.reset(kind);
    ASSERT_TRUE(d.runToBreak(100).hitBreak);
    EXPECT_EQ(d.reg(20) & 0x30u, 0u) << "cleared by the start-up";
    EXPECT_EQ(d.reg(21) & 0x30u, 0x20u);
  }
}

// Bit 1 written more than four cycles after the master enable starts nothing: the byte stays and no
// ready entry comes while the interrupt stays enabled.
TEST(NvmPrograms, EepromWriteStrobeAfterTheMasterEnableTimedOutDoesNothing) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 0x40
main:   loadk r16, 0x10
        iowrite 0x21, r16
        loadk r16, 0x00
        iowrite 0x22, r16
        loadk r16, 0x5A
        iowrite 0x20, r16
        loadk r16, 0x04
        iowrite 0x1F, r16
        nop
        nop
        nop
        nop
        nop
        loadk r16, 0x02
        iowrite 0x1F, r16
        ioread r21, 0x1F
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  EXPECT_EQ(d.reg(21) & 6u, 0u);
  for (int i = 0; i < 4000; ++i) d.core()->step(1);
  unsigned char b = 0;
  ASSERT_EQ(d.core()->readMemory(0x10, 1, &b, SEG_EEPROM), 1);
  EXPECT_EQ(b, 0xFFu);
}

// A routine erases the page at byte 0x400, loads the page buffer with words 0x1200 + k and writes the
// page. From the boot section (word 0x3800 with the preset high fuse) the page holds the data, the
// core waits out each page operation and the command bits read clear after it, while bit 6 shows the
// read-while-write section busy until the program runs 0x11; the same routine in
// the application section, or with the host's lock byte 0xC3, changes nothing.
TEST(NvmPrograms, SelfProgrammingPageWriteFromTheBootSection) {
  struct Case {
    const char* what;
    unsigned origin;  // word address of the routine
    uint8_t lock;     // host lock byte (0xFF: the preset)
    bool written;
  };
  const Case cases[] = {
      {"boot section", 0x3800, 0xFF, true},
      {"application section", 0x1000, 0xFF, false},
      {"boot section, self-programming locked", 0x3800, 0xC3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        jump  routine
        .org )" + std::to_string(c.origin) + R"(
routine: loadk r31, 0x04
        loadk r30, 0x00
        loadk r16, 0x03
        iowrite 0x37, r16
erase:  storep                ; page erase
erased: loadk r18, 0
        loadk r19, 0x12
        copy  r1, r19
fill:   copy  r0, r18
        loadk r16, 0x01
        iowrite 0x37, r16
        storep                ; buffer load
        inc   r30
        inc   r30
        inc   r18
        cmpk  r18, 64
        brclr Z, fill
        loadk r30, 0x00
        loadk r16, 0x05
        iowrite 0x37, r16
write:  storep                ; page write
written: ioread r20, 0x37
        loadp r21, [Z+]
        loadp r22, [Z]
        loadk r16, 0x11
        iowrite 0x37, r16
        storep                ; the read-while-write section enabled again
        ioread r23, 0x37
        break
    )");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    const std::vector<uint8_t> before(128, 0x3C);
    d.flash(before, 0x400);
    if (c.lock != 0xFF) {
      ASSERT_EQ(d.core()->writeMemory(0, 1, &c.lock, SEG_LOCKBITS), 1);
    }
    d.reset();
    ASSERT_TRUE(stepTo(d, p, "erase", 100));
    uint64_t at = d.cycles();
    ASSERT_TRUE(stepTo(d, p, "erased", 1000));
    const uint64_t erase = d.cycles() - at;
    ASSERT_TRUE(stepTo(d, p, "write", 2000));
    at = d.cycles();
    ASSERT_TRUE(stepTo(d, p, "written", 1000));
    const uint64_t write = d.cycles() - at;
    const RunResult r = d.runToBreak(100);
    ASSERT_TRUE(r.hitBreak);
    std::vector<uint8_t> page(128);
    ASSERT_EQ(d.core()->readMemory(0x400, 128, page.data(), SEG_PROGRAM), 128);
    if (c.written) {
      EXPECT_EQ(d.reg(20), 0x40u) << "the command bits are clear after the write, the section is busy";
      EXPECT_EQ(d.reg(23), 0u) << "0x11 clears the section's busy bit";
      std::printf("self-programming: page erase %llu cycles, page write %llu cycles\n",
                  static_cast<unsigned long long>(erase), static_cast<unsigned long long>(write));
      EXPECT_GE(erase, 2000u) << "the core waits for the erase";
      EXPECT_GE(write, 2000u) << "the core waits for the write";
      for (unsigned k = 0; k < 64; ++k) {
        EXPECT_EQ(page[2 * k], k) << "word " << k;
        EXPECT_EQ(page[2 * k + 1], 0x12u) << "word " << k;
      }
      EXPECT_EQ(d.reg(21), 0x00u);
      EXPECT_EQ(d.reg(22), 0x12u);
    } else {
      EXPECT_LT(erase, 10u);
      EXPECT_EQ(d.reg(20) & 0x40u, 0u);
      EXPECT_EQ(page, before);
      EXPECT_EQ(d.reg(21), 0x3Cu);
    }
  }
}

// The ready interrupt (bit 7 of 0x57, vector 25) is entered once the page erase is over: the core
// waits out the erase and the handler runs after the instruction that sets I.
TEST(NvmPrograms, SelfProgrammingReadyInterruptAfterThePageErase) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        jump  routine
        .org 50
        jump  ready
        .org 0x40
ready:  inc   r20
        loadk r17, 0
        iowrite 0x37, r17     ; interrupt enable off
        ireturn
        .org 0x3800
routine: loadk r31, 0x04
        loadk r30, 0x00
        loadk r16, 0x83
        iowrite 0x37, r16     ; page erase with the ready interrupt enabled
erase:  storep
        sset  I
        inc   r21             ; runs before the entry
        copy  r22, r20
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.flash(std::vector<uint8_t>(128, 0x3C), 0x400);
  d.reset();
  ASSERT_TRUE(stepTo(d, p, "erase", 100));
  const uint64_t start = d.cycles();
  ASSERT_TRUE(stepTo(d, p, "ready", 5000));
  EXPECT_GE(d.cycles() - start, 2000u) << "entered only after the erase";
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  EXPECT_EQ(d.reg(20), 1u) << "one entry";
  EXPECT_EQ(d.reg(21), 1u);
  EXPECT_EQ(d.reg(22), 1u) << "the entry came after the instruction that follows sset";
  std::vector<uint8_t> page(128);
  ASSERT_EQ(d.core()->readMemory(0x400, 128, page.data(), SEG_PROGRAM), 128);
  EXPECT_EQ(page, std::vector<uint8_t>(128, 0xFF));
}

// 0x09 with the instruction writes r0 into the lock byte: a field only goes from unprogrammed to
// programmed (the byte is ANDed in), the write lasts the lock operation's 3221 NVM clocks and the
// program waits for bit 0 of 0x57. Once both boot locks are programmed the section refuses the next
// page erase; from the application section the lock write itself is refused.
TEST(NvmPrograms, LockBitWriteByAProgramAndTheSectionItLocks) {
  struct Case {
    const char* what;
    unsigned origin;      // word address of the routine
    uint8_t hostLock;     // lock byte before the run
    uint8_t data;         // r0
    uint8_t lockAfter;    // as the host and the program read it
    bool erased;          // the page erase after the lock write went through
  };
  const Case cases[] = {
      {"both boot locks programmed", 0x3800, 0xFF, 0xEB, 0xEB, false},
      {"boot lock 0 only", 0x3800, 0xFF, 0xFB, 0xFB, true},
      {"ANDed into a programmed lock mode", 0x3800, 0xFC, 0xEF, 0xEC, true},
      {"from the application section", 0x1000, 0xFF, 0xEB, 0xFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        jump  routine
        .org )" + std::to_string(c.origin) + R"(
routine: loadk r16, )" + std::to_string(c.data) + R"(
        copy  r0, r16
        loadk r16, 0x09
        iowrite 0x37, r16
lockw:  storep                ; lock-bit write
poll:   ioread r17, 0x37
        skipclr r17, 0
        rjump poll
locked: loadk r31, 0
        loadk r30, 1
        loadk r16, 0x09
        iowrite 0x37, r16
        loadp r20, [Z]        ; the lock byte
        loadk r31, 0x04
        loadk r30, 0x00
        loadk r16, 0x03
        iowrite 0x37, r16
        storep                ; page erase
        nop
        break
    )");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    const std::vector<uint8_t> before(128, 0x3C);
    d.flash(before, 0x400);
    if (c.hostLock != 0xFF) {
      ASSERT_EQ(d.core()->writeMemory(0, 1, &c.hostLock, SEG_LOCKBITS), 1);
    }
    d.reset();
    ASSERT_TRUE(stepTo(d, p, "lockw", 100));
    const uint64_t start = d.cycles();
    ASSERT_TRUE(stepTo(d, p, "locked", 10000));
    const uint64_t took = d.cycles() - start;
    ASSERT_TRUE(d.runToBreak(5000).hitBreak);
    unsigned char lock = 0;
    ASSERT_EQ(d.core()->readMemory(0, 1, &lock, SEG_LOCKBITS), 1);
    EXPECT_EQ(lock, c.lockAfter);
    EXPECT_EQ(d.reg(20), c.lockAfter) << "the program reads the lock byte it wrote";
    if (c.origin == 0x3800) {
      std::printf("lock-bit write: %llu cycles\n", static_cast<unsigned long long>(took));
      EXPECT_GE(took, 3221u);
    } else {
      EXPECT_LT(took, 20u);
    }
    std::vector<uint8_t> page(128);
    ASSERT_EQ(d.core()->readMemory(0x400, 128, page.data(), SEG_PROGRAM), 128);
    EXPECT_EQ(page, c.erased ? std::vector<uint8_t>(128, 0xFF) : before);
  }
}

// 0x09 written to data 0x57 arms the fuse read-back for the next program-memory load: Z = 0..3 give
// the low fuse, the lock byte, the extended fuse (bit 3 reads programmed) and the high fuse; the load
// takes the command, so the next load reads flash again. An armed command times out by itself.
TEST(NvmPrograms, FuseAndLockBytesReadByAProgram) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r31, 0
        loadk r16, 0x09
        loadk r30, 0
        iowrite 0x37, r16
        loadp r20, [Z]
        loadk r30, 1
        iowrite 0x37, r16
        loadp r21, [Z]
        loadk r30, 2
        iowrite 0x37, r16
        loadp r22, [Z]
        loadk r30, 3
        iowrite 0x37, r16
        loadp r23, [Z]
        loadp r24, [Z]        ; nothing armed: the flash byte
        iowrite 0x37, r16
        ioread r25, 0x37      ; armed
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        ioread r26, 0x37      ; timed out
        loadk r16, 0x13       ; not a command: refused
        iowrite 0x37, r16
        ioread r27, 0x37
        break
  )");
  struct Case {
    const char* what;
    uint8_t low, lock;  // host pokes (0 = keep the presets)
    uint8_t want[4];    // low fuse, lock, extended, high as the program reads them
  };
  const Case cases[] = {
      {"presets", 0, 0, {0xC2, 0xFF, 0xF7, 0xD9}},
      {"host pokes", 0xE2, 0xFC, {0xE2, 0xFC, 0xF7, 0xD9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    if (c.low) {
      ASSERT_EQ(d.core()->writeMemory(0, 1, &c.low, SEG_FUSES), 1);
    }
    if (c.lock) {
      ASSERT_EQ(d.core()->writeMemory(0, 1, &c.lock, SEG_LOCKBITS), 1);
    }
    d.reset();
    const RunResult r = d.runToBreak(200);
    ASSERT_TRUE(r.hitBreak);
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(d.reg(20 + k), c.want[k]) << "Z = " << k;
    EXPECT_EQ(d.reg(24), p.bytes()[3]) << "the load took the command";
    EXPECT_EQ(d.reg(25), 0x09u);
    EXPECT_EQ(d.reg(26), 0u) << "the command timed out";
    EXPECT_EQ(d.reg(27), 0u);
  }
}

TEST(NvmPrograms, ChipEraseAndFuseWriteThroughSerialProgramming) {
  GTEST_SKIP() << "needs the serial programming interface (instruction decode and control vector), "
                  "which no part of the model builds yet; the chip erase's read-back is tested on the model";
}

}  // namespace
