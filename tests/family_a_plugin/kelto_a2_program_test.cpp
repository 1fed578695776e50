// Programs on KeltoA-03 through the host interface of the built kelto_a2 plug-in: the programs
// both families share (tests/support/program_table.h), with the data in SRAM from 0x3000, and
// KeltoA-03's own (the low I/O registers, the SRAM banks); the cycles per instruction class come
// from the cycle counter and are checked against the phases of the core's decode table. Then: the
// fetch line off against on, watchpoints, the program counter a host sees, and protected writes
// (the keys come from the chip's configuration).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "family_a/model/config.h"
#include "tests/support/program_table.h"

namespace {

using namespace program_table;

const Chip kChip{KELTO_A2_PLUGIN, "KeltoA-03", 0x3000, 0x3FFF, 20000};

// The shared programs and KeltoA-03's own.
std::vector<ProgramCase> programs() {
  std::vector<ProgramCase> all = sharedPrograms(kChip);
  const std::vector<ProgramCase> own = {
    // I/O registers: the short forms and the data-space forms reach the same registers (the CPU's
    // own: stack pointer and status register).
    {"I/O registers by the short and the data-space forms", R"(
        loadk r16, 0x41
        iowrite 0x3F, r16     ; status register: T and C
        load  r17, [0x003F]   ; the same register in the data space
        loadk r18, 0x00
        loadk r19, 0x36
        store [0x003D], r18
        store [0x003E], r19   ; SP = 0x3600 through the data space
        ioread r20, 0x3D
        ioread r21, 0x3E
        load  r22, [0x003E]
        break)",
     {reg(17, 0x41), reg(20, 0x00), reg(21, 0x36), reg(22, 0x36), sp(0x3600), sreg(T | C)}},
    {"flash read through the data space, even and odd bytes", R"(
        load  r16, [0x4000 + 2 * data]
        load  r17, [0x4000 + 2 * data + 1]
        loadk r30, lo(0x4000 + 2 * data + 2)
        loadk r31, hi(0x4000 + 2 * data + 2)
        load  r18, [Z+]
        load  r19, [Z]
        break
data:   .word 0xABCD, 0x1234)",
     {reg(16, 0xCD), reg(17, 0xAB), reg(18, 0x34), reg(19, 0x12)}},
    // The low I/O space: the general-purpose registers (0x1C-0x1F) and the ports' fast windows
    // (0x00-0x17: direction, output, input, flags of ports A to F). Bit set and clear read, modify
    // and write the whole register; the skips test the bit the register holds.
    {"I/O bit set, clear and skip on the general-purpose registers", R"(
        loadk r16, 0x81
        iowrite 0x1C, r16
        ioset 0x1C, 3         ; 0x89
        ioclr 0x1C, 0         ; 0x88
        ioread r17, 0x1C
        skipioset 0x1C, 7
        inc   r20             ; skipped
        skipioclr 0x1C, 7
        inc   r21             ; runs
        skipioclr 0x1C, 0
        inc   r22             ; skipped
        skipioset 0x1C, 0
        inc   r21             ; runs
        ioset 0x1F, 7         ; from 0: 0x80
        ioset 0x1F, 0         ; 0x81
        load  r18, [0x001F]   ; the same register through the data space
        loadk r19, 0x42
        store [0x001D], r19   ; written through the data space
        ioread r23, 0x1D
        ioclr 0x1D, 1         ; 0x40
        break)",
     {reg(17, 0x88), reg(20, 0), reg(21, 2), reg(22, 0), reg(18, 0x81), reg(23, 0x42), mem(0x1C, 0x88),
      mem(0x1D, 0x40), mem(0x1E, 0x00), mem(0x1F, 0x81)}},
    {"I/O bit set, clear and skip on the port windows", R"(
        loadk r16, 0x0F
        iowrite 0x00, r16     ; port A direction
        ioset 0x01, 7         ; port A output
        ioset 0x01, 0
        ioclr 0x01, 7         ; 0x01
        ioread r17, 0x01
        ioread r18, 0x00
        ioset 0x11, 7         ; port E has four pins: bit 7 does not exist
        ioset 0x11, 3
        ioread r19, 0x11      ; 0x08
        skipioset 0x00, 3
        inc   r20             ; skipped
        skipioclr 0x00, 4
        inc   r20             ; skipped
        skipioset 0x01, 1
        inc   r21             ; runs
        ioset 0x16, 2         ; port F input address: toggles output bit 2 alone
        ioread r22, 0x15
        loadk r16, 0xFF
        store [0x0006], r16   ; port B input address through the data space: toggles the output
        ioread r23, 0x05      ; six pins: 0x3F
        ioclr 0x05, 5         ; 0x1F
        loadk r16, 0x3C
        store [0x000C], r16   ; port D direction through the data space
        load  r24, [0x000C]
        break)",
     {reg(17, 0x01), reg(18, 0x0F), reg(19, 0x08), reg(20, 0), reg(21, 1), reg(22, 0x04), reg(23, 0x3F),
      reg(24, 0x3C), mem(0x0000, 0x0F), mem(0x0001, 0x01), mem(0x0011, 0x08), mem(0x0005, 0x1F),
      mem(0x000C, 0x3C), mem(0x0015, 0x04)}},
    // SRAM banks of KeltoA-03: 0x3800-0x3FFF and 0x3000-0x37FF. Accesses to the other bank at once
    // after a store land at their own addresses, and the same offsets in the other bank stay 0.
    {"a store followed at once by an access to the other bank", R"(
        loadk r30, 0x10
        loadk r31, 0x31       ; Z = 0x3110 (bank of 0x3000)
        loadk r28, 0x20
        loadk r29, 0x3A       ; Y = 0x3A20 (bank of 0x3800)
        loadk r16, 0x11
        loadk r17, 0x22
        loadk r18, 0x33
        loadk r19, 0x44
        store [Z], r16
        store [Y], r17        ; at once, the other bank
        store [0x3950], r18
        store [0x3150], r19   ; a direct store at once after one to the other bank
        store [Z+1], r17
        load  r20, [Y]        ; a load from the other bank at once after a store
        store [Y+1], r16
        load  r21, [Z+1]
        store [0x3160], r18
        load  r22, [0x3960]   ; the same offset in the other bank: never written
        break)",
     {mem(0x3110, 0x11), mem(0x3A20, 0x22), mem(0x3950, 0x33), mem(0x3150, 0x44), mem(0x3111, 0x22),
      mem(0x3A21, 0x11), mem(0x3160, 0x33), mem(0x3910, 0), mem(0x3220, 0), mem(0x3911, 0), mem(0x3221, 0), mem(0x3960, 0), reg(20, 0x22), reg(21, 0x22),
      reg(22, 0)}},
  };
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

class ProgramTable : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTable, EndsAtItsBreakInTheExpectedState) { expectEndState(kChip, GetParam()); }

INSTANTIATE_TEST_SUITE_P(KeltoA03, ProgramTable, ::testing::ValuesIn(programs()), caseName);

// ---- cycles per instruction class ------------------------------------------------------------

struct ClassCycles {
  const char* source;  // the measured instruction carries the label `go`
  uint64_t cycles;
};

// The phases column of the core's decode table, with a branch taken or not and a skip skipping or
// not. The program-memory loads and data-space reads of flash add the one cycle the memory port
// makes the core wait for its word (a stall, on top of the phases).
const ClassCycles kClassCycles[] = {
    {"go: add r16, r17", 1},
    {"go: addw r24, 1", 2},
    {"go: subw r24, 1", 2},
    {"go: andk r16, 0x0F", 1},
    {"go: shr r16", 1},
    {"go: copy r18, r16", 1},
    {"go: copyw r18, r16", 1},
    {"go: loadk r18, 5", 1},
    {"go: mulu r16, r17", 2},
    {"go: muls r16, r17", 2},
    {"go: fmulsu r16, r17", 2},
    {"go: bit2t r16, 0", 1},
    {"go: sset C", 1},
    {"go: ioread r18, 0x1C", 1},
    {"go: iowrite 0x1C, r16", 1},
    {"go: ioset 0x1C, 1", 1},
    {"go: load r18, [0x3100]", 3},
    {"go: store [0x3100], r16", 2},
    {"go: load r18, [X]", 2},
    {"go: load r18, [X+]", 2},
    {"go: load r18, [-Y]", 2},
    {"go: load r18, [Y+3]", 2},
    {"go: store [X], r16", 1},
    {"go: store [Y+3], r16", 1},
    {"go: store [-X], r16", 1},
    {"go: push r16", 1},
    {"go: loadp r18, [Z]", 2 + 1},
    {"go: loadp r18, [Z+]", 2 + 1},
    {"rjump go\n .org 0x40\n go: pop r18", 2},
    {"go: rjump target", 2},
    {"go: rcall target", 2},
    {"go: jumpz", 2},
    {"go: callz", 2},
    {"go: jump target", 3},
    {"go: call target", 3},
    {"sset C\n go: brset C, target", 2},
    {"sclr C\n go: brset C, target", 1},
    {"go: skipeq r16, r16\n inc r20", 2},
    {"go: skipeq r16, r16\n store [0x3100], r16", 2},
    {"go: skipeq r16, r17\n inc r20", 1},
    {"go: skipset r16, 0\n inc r20", 2},
    {"go: skipset r16, 0\n jump target", 2},
    {"go: skipclr r16, 0\n inc r20", 1},
    {"go: skipioclr 0x1C, 7\n inc r20", 2},
    {"go: skipioclr 0x1C, 7\n call target", 2},
    {"go: nop", 1},
};

// A return and a return from interrupt take 4 cycles.
TEST(KeltoA03Cycles, PerInstructionClass) { expectClassCycles(kChip, kClassCycles, 4); }

// ---- run control through the host interface ------------------------------------------------

TEST(KeltoA03RunControl, ResetStandsAtAddressZeroAndAStepIsOneInstruction) { expectResetAndSingleSteps(kChip); }

// Relative jumps and branches count their offset from the word after the instruction: offset k at
// word address a goes to a + 1 + k. The program is given as hand-encoded words (forward and backward
// relative jumps, a taken forward branch, a backward branch loop) and runs on the chip as that
// convention says; the assembler encodes the same program with labels to the same words.
TEST(KeltoA03RelativeOffsets, TargetIsTheNextWordPlusTheOffset) {
  const char* const kEncoded = R"(
        loadk r16, 0        ; 0
        .word 0xC001        ; 1: relative jump +1 -> 3
        loadk r16, 1        ; 2: skipped
        loadk r17, 2        ; 3
        cmpk  r16, 0        ; 4: Z set
        .word 0xF009        ; 5: branch if Z set, +1 -> 7
        loadk r17, 3        ; 6: skipped
        inc   r18           ; 7: loop, three times
        cmpk  r18, 3        ; 8
        .word 0xF7E9        ; 9: branch if Z clear, -3 -> 7
        .word 0xC002        ; 10: relative jump +2 -> 13
        loadk r19, 9        ; 11
        break               ; 12
        .word 0xCFFD        ; 13: relative jump -3 -> 11
  )";
  const char* const kLabelled = R"(
        loadk r16, 0
        rjump a
        loadk r16, 1
a:      loadk r17, 2
        cmpk  r16, 0
        brset Z, b
        loadk r17, 3
b:      inc   r18
        cmpk  r18, 3
        brclr Z, b
        rjump d
c:      loadk r19, 9
        break
d:      rjump c
  )";
  EXPECT_EQ(tisk_asm::assemble(kLabelled).words, tisk_asm::assemble(kEncoded).words);
  Loaded l = runProgram(kChip, kEncoded);
  Device& d = *l.device;
  ASSERT_TRUE(l.run.hitBreak) << "PC 0x" << std::hex << d.pc();
  EXPECT_EQ(l.run.breakPc, 24u) << "the break at word 12";
  EXPECT_EQ(d.reg(16), 0u);
  EXPECT_EQ(d.reg(17), 2u);
  EXPECT_EQ(d.reg(18), 3u);
  EXPECT_EQ(d.reg(19), 9u);
}

// ---- the fetch line --------------------------------------------------------------------------

// What a run leaves behind: registers, status register, stack pointer, program counter, the cycle
// counter, the whole SRAM, the ports' fast windows and the general-purpose registers.
struct RunState {
  std::vector<unsigned long> regs;
  std::vector<uint8_t> data;
  bool operator==(const RunState& o) const { return regs == o.regs && data == o.data; }
};
RunState runState(Device& d) {
  RunState s;
  for (int r = 0; r < 32; ++r) s.regs.push_back(d.reg(r));
  for (int r : {static_cast<int>(kSreg), static_cast<int>(kSp), plugin_host::kRegPc, plugin_host::kRegCycles})
    s.regs.push_back(d.reg(r));
  s.data.resize(0x1000);
  if (d.core()->readMemory(0x3000, 0x1000, s.data.data(), SEG_DATA) != 0x1000) ADD_FAILURE() << "SRAM not readable";
  for (unsigned long a : {0x0000ul, 0x001Cul}) {
    const std::vector<uint8_t> low = d.data(a, a == 0 ? 0x18 : 4);
    s.data.insert(s.data.end(), low.begin(), low.end());
  }
  return s;
}

constexpr unsigned long kLineLock = 0x0FF2;  // bit 1 enables the fetch line

// A loop whose body is a short relative branch backwards inside one line of the program memory,
// the case the fetch line serves.
const char* const kLoopProgram = R"(
        loadk r16, 40
        loadk r17, 0
loop:   add   r17, r16
        dec   r16
        brclr Z, loop
        loadk r18, 7
inner:  rcall bump
        dec   r18
        brclr Z, inner
        break
bump:   inc   r19
        return)";

// Every program of the table, and the loop, run with the fetch line enabled and disabled: the same
// registers, SRAM, program counter and cycle count at the break.
TEST(KeltoA03FetchLine, OffGivesTheSameResultsAndCycles) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const ProgramCase& c : programs()) sources.emplace_back(c.name, c.source);
  sources.emplace_back("loop", kLoopProgram);
  for (const auto& [name, source] : sources) {
    RunState states[2];
    for (int on = 0; on < 2; ++on) {
      const tisk_asm::Program p = tisk_asm::assemble(source);
      Device d(KELTO_A2_PLUGIN, "KeltoA-03");
      d.flash(p.bytes());
      d.reset();
      d.setData(kLineLock, on ? 0x02 : 0x00);
      ASSERT_EQ(d.data(kLineLock), on ? 0x02 : 0x00) << name;
      ASSERT_TRUE(d.runToBreak(20000).hitBreak) << name << (on ? ", line on" : ", line off");
      states[on] = runState(d);
    }
    EXPECT_TRUE(states[0] == states[1]) << name << ": line off and on differ (cycles " << states[0].regs.back()
                                        << " / " << states[1].regs.back() << ")";
  }
}

// ---- watchpoints ---------------------------------------------------------------------------

// Watch hits as the host's callback sees them: the observed address, the access kinds and the
// program counter, and which step of the run they came in.
struct WatchLog {
  struct Hit {
    uint64_t address, pc;
    uint32_t access;
    unsigned step;
  };
  std::vector<Hit> hits;
  unsigned step = 0;
};
int logWatch(Core*, Breakpoint* b) {
  auto* log = static_cast<WatchLog*>(b->userData);
  log->hits.push_back({b->hitAddress, b->hitPc, b->hitAccess, log->step});
  return 0;  // no halt
}
Breakpoint watchRecord(uint32_t segment, uint64_t address, uint64_t size, uint32_t kinds, WatchLog* log) {
  Breakpoint b{};
  b.segment = segment;
  b.address = b.address2 = address;
  b.size = size;
  b.type = kinds;
  b.breakCallback = logWatch;
  b.userData = log;
  return b;
}

// A data watch hits on the store into its range (and on the load back), not on accesses next to
// it; a register watch hits on the add that writes its register and on the load immediate, not on
// an instruction that only reads it. The chip reports a write as access kind 2 and a read as kind
// 4 on the data bus, and a register write as kind 2 (the register file accepts only kind-2 watches).
TEST(KeltoA03Watchpoints, DataAndRegisterWatchesHitOnAStoreAndAnAdd) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x5A
        loadk r17, 0x01
        store [0x3101], r16   ; next to the watched byte
        store [0x3100], r16   ; step 3: the watched byte
        copy  r18, r17        ; reads r17 only
        add   r17, r16        ; step 5: writes r17
        load  r19, [0x3100]   ; step 6: reads the watched byte
        break)");
  Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  d.flash(p.bytes());
  d.reset();
  WatchLog data, reg;
  Breakpoint dataWatch = watchRecord(SEG_DATA, 0x3100, 1, BP_WATCH_READ | BP_WATCH_WRITE, &data);
  Breakpoint regWatch = watchRecord(SEG_REGFILE, 17, 1, BP_WATCH_WRITE, &reg);
  ASSERT_GE(d.core()->addBreakpoint(&dataWatch), 0);
  ASSERT_GE(d.core()->addBreakpoint(&regWatch), 0);
  Breakpoint regRead = watchRecord(SEG_REGFILE, 17, 1, BP_WATCH_READ, &reg);
  EXPECT_LT(d.core()->addBreakpoint(&regRead), 0) << "the register file takes write watches only";
  for (unsigned step = 0; step < 8; ++step) {
    data.step = reg.step = step;
    if (d.core()->step(1)) break;
  }
  ASSERT_EQ(d.reg(19), 0x5Au);
  ASSERT_EQ(data.hits.size(), 2u);
  EXPECT_EQ(data.hits[0].step, 3u);
  EXPECT_EQ(data.hits[0].address, 0x3100u);
  EXPECT_EQ(data.hits[0].access & 7u, static_cast<uint32_t>(BP_WATCH_WRITE)) << "a store: a write, kind 2";
  EXPECT_EQ(data.hits[1].step, 6u);
  EXPECT_EQ(data.hits[1].address, 0x3100u);
  EXPECT_EQ(data.hits[1].access & 7u, static_cast<uint32_t>(BP_WATCH_READ)) << "a load: a read, kind 4";
  // The load immediate at step 1 and the add at step 5 write r17.
  ASSERT_EQ(reg.hits.size(), 2u);
  EXPECT_EQ(reg.hits[0].step, 1u);
  EXPECT_EQ(reg.hits[1].step, 5u);
  EXPECT_EQ(reg.hits[1].address, 17u);
  EXPECT_EQ(reg.hits[1].access & 7u, static_cast<uint32_t>(BP_WATCH_WRITE));
  EXPECT_EQ(d.reg(17), 0x5Bu);
}

// ---- the program counter a host sees --------------------------------------------------------

// After every step the program counter (a byte address) stands at the next instruction to run:
// in straight code, after a relative and an absolute jump, a relative and an absolute call, and a
// return. A code breakpoint therefore stops before the instruction it is set on.
TEST(KeltoA03RunControl, ProgramCounterAfterEachStepIsTheNextInstruction) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 1
        inc   r16
        rjump a
        break
a:      jump  b
        break
        .org 0x40
b:      rcall c
        call  d
        inc   r17
        break
c:      inc   r18
        return
        .org 0x100
d:      inc   r19
        return)");
  Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  d.flash(p.bytes());
  d.reset();
  auto at = [&](const char* label) { return 2 * static_cast<uint64_t>(p.label(label)); };
  const uint64_t expected[] = {2, 4, at("a"), at("b"), at("c"), at("c") + 2, at("b") + 2, at("d"), at("d") + 2,
                               at("b") + 6, at("b") + 8};
  unsigned n = 0;
  for (uint64_t pc : expected) {
    EXPECT_EQ(d.core()->step(1), nullptr) << "step " << n;
    EXPECT_EQ(d.pc(), pc) << "after step " << n;
    ++n;
  }
  EXPECT_EQ(d.reg(16), 2u);
  EXPECT_EQ(d.reg(17), 1u);

  // A code breakpoint on the callee's first instruction halts with the program counter there and
  // that instruction not yet run.
  Device e(KELTO_A2_PLUGIN, "KeltoA-03");
  e.flash(p.bytes());
  e.reset();
  Breakpoint b{};
  b.segment = SEG_PROGRAM;
  b.address = b.address2 = at("d");
  b.size = 1;
  b.type = BP_BREAK;
  ASSERT_GE(e.core()->addBreakpoint(&b), 0);
  const RunResult r = e.runToBreak(100);
  ASSERT_NE(r.halt, nullptr);
  EXPECT_EQ(r.halt->type, static_cast<uint32_t>(BP_BREAK));
  EXPECT_EQ(r.halt->hitPc, at("d"));
  EXPECT_EQ(e.pc(), at("d"));
  EXPECT_EQ(e.reg(19), 0u) << "the instruction at the breakpoint has not run";
  EXPECT_EQ(e.reg(18), 1u) << "the instructions before it have";
}

// ---- protected writes --------------------------------------------------------------------------

// The brown-out block's sleep-mode bits (0x0080 bits 1:0) take a CPU write only inside the window
// the first key opens by its write to 0x0034; the window lasts four instruction starts after the
// key, then closes. Keys as the configuration names them. The register is read through the host
// (the CPU's own read of 0x0080 answers 0: that block's read word does not reach the I/O bus's
// responses yet).
TEST(KeltoA03ProtectedWrite, TakenInsideTheKeyWindowAndIgnoredOutsideIt) {
  const std::string source = R"(
        .equ KEY, )" + std::to_string(kelto_a::kConfig.cpu_protect_keys[0]) + R"(
        loadk r16, 0x03
        loadk r17, KEY
        loadk r18, 0x11
        store [0x0080], r16   ; no window: ignored
        nop                   ; (the I/O bus's write lands during the next instruction)
one:    iowrite 0x34, r17     ; the key opens the window
        ioread r22, 0x34      ; the unlock state reads back
        store [0x0080], r16   ; inside the window: taken
        nop
two:    loadk r16, 0x01
        store [0x0034], r17   ; the key again, through the data space
        nop
        nop
        nop
        nop                   ; four starts: the window has closed
        ioread r24, 0x34
        store [0x0080], r16   ; ignored
        nop
three:  loadk r16, 0x02
        store [0x0034], r18   ; not a key: no window
        ioread r25, 0x34
        store [0x0080], r16   ; ignored
        nop
        break)";
  const tisk_asm::Program p = tisk_asm::assemble(source);
  Device d(KELTO_A2_PLUGIN, "KeltoA-03");
  d.flash(p.bytes());
  d.reset();
  const uint8_t before = d.data(0x0080) & 3u;
  EXPECT_NE(before, 3u);
  ASSERT_TRUE(stepTo(d, p, "one"));
  EXPECT_EQ(d.data(0x0080) & 3u, before) << "written outside a window";
  ASSERT_TRUE(stepTo(d, p, "two"));
  EXPECT_EQ(d.reg(22), 1u) << "the first key's window";
  EXPECT_EQ(d.data(0x0080) & 3u, 3u) << "written inside the window";
  ASSERT_TRUE(stepTo(d, p, "three"));
  EXPECT_EQ(d.reg(24), 0u) << "closed after four starts";
  EXPECT_EQ(d.data(0x0080) & 3u, 3u) << "written after the window closed";
  ASSERT_TRUE(d.runToBreak(100).hitBreak);
  EXPECT_EQ(d.reg(25), 0u);
  EXPECT_EQ(d.data(0x0080) & 3u, 3u) << "written after a byte that is not a key";

  // Each key opens its own window (unlock states 1, 2 and 4); only the first one's qualifies the
  // sleep-mode bits.
  for (unsigned k = 0; k < 3; ++k) {
    const std::string one = "loadk r17, " + std::to_string(kelto_a::kConfig.cpu_protect_keys[k]) + R"(
        loadk r16, 0x02
        iowrite 0x34, r17
        ioread r22, 0x34
        store [0x0080], r16
        nop
        break)";
    Loaded m = runProgram(kChip, one);
    ASSERT_TRUE(m.run.hitBreak);
    EXPECT_EQ(m.device->reg(22), 1u << k) << "key " << k;
    EXPECT_EQ(m.device->data(0x0080) & 3u, k == 0 ? 2u : before) << "key " << k;
  }
}

}  // namespace
