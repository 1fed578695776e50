// Interrupts, the break instruction and the reset stages of family A, seen by a host through the
// interface of the built plug-ins. The programs are assembled here and run on KeltoA-03: with the
// part's presets (no boot section, two-word vectors) vector n starts at word 2n. The NVM
// controller's ready request (vector 30) needs no peripheral logic: the host sets its enable and
// flag at 0x1003/0x1004 and the program sets the global interrupt flag. The interrupt controller's
// status register at 0x0111 shows the executing levels (b0 level 0, b1 level 1).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;
using plugin_host::RunResult;

constexpr unsigned kSreg = plugin_host::kRegSreg, kSp = plugin_host::kRegSp;
constexpr unsigned long kStackTop = 0x3FFF;
constexpr uint8_t I = 0x80;

constexpr unsigned long kNvmIrqEnable = 0x1003, kNvmIrqFlag = 0x1004;
constexpr unsigned long kIrqStatus = 0x0111, kIrqLevel1Vector = 0x0113;
constexpr unsigned kNvmVector = 30;
constexpr uint64_t kNvmVectorByte = 0x78;  // word 60

// Assembles the source into a fresh KeltoA-03's flash and resets it: the core stands at word 0.
struct Loaded {
  tisk_asm::Program program;
  Device device{KELTO_A2_PLUGIN, "KeltoA-03"};
  explicit Loaded(const std::string& source) : program(tisk_asm::assemble(source)) {
    device.flash(program.bytes());
    device.reset();
  }
  uint64_t at(const char* label) const { return 2 * static_cast<uint64_t>(program.label(label)); }
  // Steps until the program counter stands at `label`; false when it never gets there.
  bool stepTo(const char* label, unsigned limit = 1000) {
    const uint64_t target = at(label);
    for (unsigned n = 0; n < limit && device.pc() != target; ++n)
      if (device.core()->step(1)) return false;
    return device.pc() == target;
  }
  void requestNvmInterrupt() {
    device.setData(kNvmIrqEnable, 1);
    device.setData(kNvmIrqFlag, 1);
  }
};

// The handler reads the status register into r19, the controller's status into r23 and masks the
// source; the main program counts the
// instructions that run around the entry.
constexpr const char* kEntryProgram = R"(
        rjump main
        .org 60               ; vector 30: NVM ready
        rjump isr
        .org 0x80
main:   sset  I
go:     inc   r21             ; runs before the entry
after:  inc   r22
        break
isr:    inc   r20
        ioread r19, 0x3F      ; status register inside the handler
        load  r23, [0x0111]   ; executing levels inside the handler
        loadk r17, 0
        store [0x1003], r17
        ireturn
)";

// The entry after the instruction that follows the enable: the return address is pushed, vector 30
// taken, its level shown in the status register; the return ends the level and comes back to the
// instruction after the one the entry interrupted. Level 0 by default; level 1 when the controller's
// level-1 vector names the vector.
TEST(KeltoA03Interrupts, NvmReadyEntersVector30AtItsLevelAndTheReturnEndsIt) {
  struct Case {
    const char* name;
    bool level1;
    uint8_t status;
  };
  for (const Case c : {Case{"level 0", false, 0x01}, Case{"level 1", true, 0x02}}) {
    SCOPED_TRACE(c.name);
    Loaded l(kEntryProgram);
    Device& d = l.device;
    if (c.level1) d.setData(kIrqLevel1Vector, kNvmVector);
    l.requestNvmInterrupt();
    ASSERT_TRUE(l.stepTo("go"));
    EXPECT_EQ(d.data(kIrqStatus), 0u) << "not taken yet: the instruction after the enable comes first";
    const uint64_t before = d.cycles();
    d.core()->step(1);
    EXPECT_EQ(d.reg(21), 1u) << "the instruction after the enable runs first";
    EXPECT_EQ(d.pc(), kNvmVectorByte) << "vector 30";
    EXPECT_EQ(d.data(kIrqStatus), c.status);
    EXPECT_EQ(d.reg(kSp), kStackTop - 2);
    EXPECT_EQ(d.data(kStackTop), l.program.label("after") & 0xFF) << "return address, low byte at the higher address";
    EXPECT_EQ(d.data(kStackTop - 1), l.program.label("after") >> 8);
    // One cycle for the increment, then the two cycles of the entry, in which the return address
    // is pushed and the vector fetched.
    EXPECT_EQ(d.cycles() - before, 1u + 2u) << "interrupt entry";
    const RunResult r = d.runToBreak(100);
    ASSERT_TRUE(r.hitBreak);
    EXPECT_EQ(d.reg(20), 1u) << "entered once";
    EXPECT_EQ(d.reg(22), 1u);
    EXPECT_EQ(d.reg(23), c.status) << "status read by the handler";
    EXPECT_EQ(d.reg(19) & I, I) << "the entry leaves I set: the executing level keeps the request out";
    EXPECT_EQ(d.data(kIrqStatus), 0u) << "the return ends the level";
    EXPECT_EQ(d.reg(kSreg) & I, I);
    EXPECT_EQ(d.reg(kSp), kStackTop);
  }
}

// Nesting by the controller's rules: while level 0 executes, its request, still pending, is not
// taken again; once the handler makes the vector level 1, the pending request enters at level 1
// inside the level-0 handler, after the instruction that follows the write. Each return ends the
// highest executing level only. The handler tells the two entries apart by the status register.
TEST(KeltoA03Interrupts, LevelOneNestsInsideLevelZeroAndEachReturnEndsTheHighestLevel) {
  Loaded l(R"(
        rjump main
        .org 60
        rjump isr
        .org 0x80
main:   sset  I
        nop
        nop
        break
isr:    load  r18, [0x0111]
        skipclr r18, 1
        rjump inner
        inc   r20             ; level 0: its own request is still pending
        load  r23, [0x0111]
        inc   r20
        inc   r20
        loadk r16, 30
        store [0x0113], r16   ; the pending vector becomes level 1
        inc   r21             ; runs before the nested entry
        load  r24, [0x0111]   ; after the nested return: level 0 still executing
        ireturn
inner:  copy  r25, r18
        inc   r26
        loadk r17, 0
        store [0x1003], r17   ; mask the source
        ireturn
  )");
  Device& d = l.device;
  l.requestNvmInterrupt();
  const RunResult r = d.runToBreak(200);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 3u) << "level 0 entered once";
  EXPECT_EQ(d.reg(23), 0x01u);
  EXPECT_EQ(d.reg(21), 1u);
  EXPECT_EQ(d.reg(26), 1u) << "level 1 entered once";
  EXPECT_EQ(d.reg(25), 0x03u) << "both levels executing in the nested handler";
  EXPECT_EQ(d.reg(24), 0x01u) << "the nested return ends level 1 only";
  EXPECT_EQ(d.data(kIrqStatus), 0u);
  EXPECT_EQ(d.reg(kSp), kStackTop);
}

// ---- the break instruction ---------------------------------------------------------------------

// The break instruction gives the host its break record at the instruction's own address; resumed,
// the program goes on: without a debugger attached the chip runs the word as a one-cycle no-op.
TEST(KeltoA03Break, TheBreakRecordStopsTheHostAndTheProgramGoesOnWhenResumed) {
  Loaded l(R"(
        loadk r16, 1
first:  break
        loadk r17, 2
second: break
  )");
  Device& d = l.device;
  ASSERT_EQ(l.program.words.at(l.program.label("first")), 0x9598u);
  const uint64_t before = d.cycles();
  const RunResult r = d.runToBreak(10);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(r.halt->type, static_cast<uint32_t>(BP_BREAK_INSTR));
  EXPECT_EQ(r.breakPc, l.at("first"));
  EXPECT_EQ(r.halt->segment, static_cast<uint32_t>(SEG_PROGRAM));
  EXPECT_EQ(d.pc(), l.at("first") + 2) << "the break has run";
  EXPECT_EQ(d.cycles() - before, 2u) << "one cycle each for the load and the break";
  EXPECT_EQ(d.reg(16), 1u);
  EXPECT_EQ(d.reg(17), 0u);
  const RunResult again = d.runToBreak(10);
  ASSERT_TRUE(again.hitBreak);
  EXPECT_EQ(again.breakPc, l.at("second"));
  EXPECT_EQ(again.steps, 2u);
  EXPECT_EQ(d.reg(17), 2u) << "the program went on past the first break";
}

// ---- the reset stages ----------------------------------------------------------------------

// The program counter after every cycle of a host reset, recorded through a cycle callback.
struct PcTrace {
  Core* core = nullptr;
  std::vector<unsigned long> pcs;
  static void onCycle(Model*, void* user) {
    auto* self = static_cast<PcTrace*>(user);
    unsigned long pc = 0;
    self->core->peekReg(plugin_host::kRegPc, &pc);
    self->pcs.push_back(pc);
  }
};

// After the reset controller's stage the core stands at the boot window's first word, byte
// 0x1800, runs the boot routine inside the window, and after the routine's second reset starts
// at flash address 0; the same on a kelto_a2 and a kelto_a1 part.
TEST(KeltoAResetStages, TheFirstStageEndsAtTheBootWindow) {
  struct Part {
    const char* plugin;
    const char* name;
  };
  for (const Part p : {Part{KELTO_A2_PLUGIN, "KeltoA-03"}, Part{KELTO_A1_PLUGIN, "KeltoA-05"}}) {
    SCOPED_TRACE(p.name);
    Device d(p.plugin, p.name);
    ASSERT_NE(d.core(), nullptr);
    PcTrace trace;
    trace.core = d.core();
    const int id = d.model()->addCycleCallback(&PcTrace::onCycle, &trace);
    ASSERT_GT(id, 0);
    d.reset();
    d.model()->removeCycleCallback(id);
    const std::vector<unsigned long>& pcs = trace.pcs;
    ASSERT_FALSE(pcs.empty());
    std::size_t first = 0;
    while (first < pcs.size() && pcs[first] != 0x1800) ++first;
    ASSERT_LT(first, pcs.size()) << "the core never stood at the boot window";
    // The reset controller's stage holds the core at the window's first word; then the routine
    // runs from it, inside the window, until its second reset.
    std::size_t held = first;
    while (held + 1 < pcs.size() && pcs[held + 1] == 0x1800) ++held;
    EXPECT_GT(held, first + 10) << "the core waits at 0x1800 while the first stage ends";
    ASSERT_LT(held + 1, pcs.size());
    EXPECT_EQ(pcs[held + 1], 0x1802u) << "the routine starts at the window's first word";
    std::size_t last = held + 1;
    while (last + 1 < pcs.size() && pcs[last + 1] >= 0x1800 && pcs[last + 1] < 0x2000) ++last;
    EXPECT_GT(last, held + 50) << "the routine runs inside the window";
    EXPECT_EQ(pcs.back(), 0u) << "the second stage ends at flash address 0";
    EXPECT_EQ(d.pc(), 0u);
  }
}

}  // namespace
