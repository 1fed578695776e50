// The programs both families run through the host interface of their plug-ins, as one table: each
// program is assembled, written into flash, the device is reset and stepped until the break
// instruction halts it; then registers, status register, stack pointer and data memory are read
// through the interface. The programs cover the instruction classes, addressing modes, stack, calls,
// branches and skips. What differs between the chips is a parameter: where the programs put their
// data (the assembler constant `base`, to which every data address of a program is an offset), the
// stack top after reset, and the plug-in and device. Each family's test adds its own programs, its
// own cycle table and its own run-control and interrupt tests.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/plugin_host.h"

namespace program_table {

using plugin_host::Device;
using plugin_host::RunResult;

constexpr unsigned kSreg = plugin_host::kRegSreg, kSp = plugin_host::kRegSp;

// Status register bits.
constexpr uint8_t C = 0x01, Z = 0x02, N = 0x04, V = 0x08, S = 0x10, H = 0x20, T = 0x40, I = 0x80;

// The chip a table runs on.
struct Chip {
  const char* plugin;      // path of the built plug-in
  const char* device;      // device name
  unsigned dataBase;       // the programs' data addresses are offsets from it (inside SRAM)
  unsigned long stackTop;  // stack pointer after reset
  uint64_t maxSteps;       // instructions a program may take to its break
};

struct Loaded {
  std::unique_ptr<Device> device;
  tisk_asm::Program program;
  RunResult run;
};

// Assembles the source, writes it into a fresh device's flash, resets and runs it to its break.
inline Loaded runProgram(const Chip& chip, const std::string& source) {
  Loaded l;
  l.program = tisk_asm::assemble(source);
  l.device = std::make_unique<Device>(chip.plugin, chip.device);
  l.device->flash(l.program.bytes());
  l.device->reset();
  l.run = l.device->runToBreak(chip.maxSteps);
  return l;
}

// ---- the table of small programs ------------------------------------------------------------

struct Expect {
  enum Kind { Reg, Data, Sreg, SregMasked, Sp } kind;
  unsigned where;  // register number or data address; for SregMasked the mask
  unsigned value;
};
inline Expect reg(unsigned r, unsigned v) { return {Expect::Reg, r, v}; }
inline Expect mem(unsigned a, unsigned v) { return {Expect::Data, a, v}; }
inline Expect sreg(unsigned v) { return {Expect::Sreg, 0, v}; }
inline Expect flags(unsigned mask, unsigned v) { return {Expect::SregMasked, mask, v}; }
inline Expect sp(unsigned v) { return {Expect::Sp, 0, v}; }

struct ProgramCase {
  std::string name;
  std::string source;
  std::vector<Expect> expect;
};

inline void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

// The programs every chip runs. Sources that touch data memory see the chip's data base as the
// assembler constant `base`.
inline std::vector<ProgramCase> sharedPrograms(const Chip& chip) {
  std::ostringstream define;
  define << ".equ base, 0x" << std::hex << chip.dataBase << "\n";
  const std::string b = define.str();
  const unsigned base = chip.dataBase;
  const unsigned top = static_cast<unsigned>(chip.stackTop);
  const unsigned page = (top & ~0xFFu) - 0x100;
  std::ostringstream pageDefine;
  pageDefine << ".equ page, 0x" << std::hex << page << "\n";
  const std::string spPage = pageDefine.str();
  return {
    // Arithmetic and the flags it sets.
    {"add overflow into the sign", "loadk r16, 0x7F\n loadk r17, 0x01\n add r16, r17\n break",
     {reg(16, 0x80), sreg(H | V | N)}},
    {"add carry out and zero", "loadk r16, 0xFF\n loadk r17, 0x01\n add r16, r17\n break",
     {reg(16, 0x00), sreg(H | Z | C)}},
    {"add with carry in", "sset C\n loadk r16, 5\n loadk r17, 6\n addc r16, r17\n break", {reg(16, 12), sreg(0)}},
    {"subtract with borrow out", "loadk r16, 0x10\n loadk r17, 0x20\n sub r16, r17\n break",
     {reg(16, 0xF0), sreg(S | N | C)}},
    {"subtract to zero", "loadk r16, 0x42\n copy r17, r16\n sub r16, r17\n break", {reg(16, 0), sreg(Z)}},
    {"subtract immediate, signed overflow", "loadk r16, 0x80\n subk r16, 1\n break", {reg(16, 0x7F), sreg(S | V | H)}},
    {"16-bit subtract immediate with carry chain",
     "loadk r24, 0x00\n loadk r25, 0x01\n subk r24, 1\n subck r25, 0\n break", {reg(24, 0xFF), reg(25, 0x00), sreg(0)}},
    {"subtract with carry keeps zero only if all bytes are zero",
     "loadk r16, 0\n loadk r17, 1\n loadk r18, 0\n loadk r19, 1\n sub r16, r18\n subc r17, r19\n break",
     {reg(16, 0), reg(17, 0), sreg(Z)}},
    {"logic operations", R"(
        loadk r16, 0xF0
        loadk r17, 0x3C
        copy  r18, r16
        and   r18, r17
        copy  r19, r16
        or    r19, r17
        copy  r20, r16
        xor   r20, r17
        copy  r21, r17
        andk  r21, 0x0F
        ork   r21, 0x80       ; 0x8C: N and S, V cleared
        break)",
     {reg(18, 0x30), reg(19, 0xFC), reg(20, 0xCC), reg(21, 0x8C), flags(Z | N | V | S, N | S)}},
    {"one's complement sets carry", "loadk r16, 0x3C\n not r16\n break", {reg(16, 0xC3), flags(C | Z | N | V, C | N)}},
    {"two's complement", "loadk r16, 0x01\n neg r16\n loadk r17, 0\n neg r17\n break",
     {reg(16, 0xFF), reg(17, 0x00), flags(C | Z, Z)}},
    {"two's complement of the most negative value overflows", "loadk r16, 0x80\n neg r16\n break",
     {reg(16, 0x80), flags(C | Z | N | V, C | N | V)}},
    {"increment into the sign overflows, carry untouched", "sset C\n loadk r16, 0x7F\n inc r16\n break",
     {reg(16, 0x80), sreg(C | N | V)}},
    {"decrement through zero", "loadk r16, 0x01\n dec r16\n copy r17, r16\n dec r17\n break",
     {reg(16, 0x00), reg(17, 0xFF), flags(Z | N | V, N)}},
    {"shifts and rotates", R"(
        loadk r16, 0x81
        shr   r16             ; 0x40, C
        loadk r17, 0x81
        sar   r17             ; 0xC0, C
        sclr  C
        loadk r18, 0x03
        rorc  r18             ; 0x01, C
        rorc  r18             ; 0x80, C
        loadk r19, 0x81
        add   r19, r19        ; shift left: 0x02, C
        loadk r20, 0x80
        addc  r20, r20        ; rotate left through carry: 0x01, C
        break)",
     {reg(16, 0x40), reg(17, 0xC0), reg(18, 0x80), reg(19, 0x02), reg(20, 0x01), flags(C, C)}},
    {"swap nibbles", "loadk r16, 0x3A\n swapn r16\n break", {reg(16, 0xA3)}},
    {"bit to T and T to bit", R"(
        loadk r16, 0x04
        bit2t r16, 2          ; T = 1
        t2bit r17, 7          ; r17 = 0x80
        bit2t r16, 0          ; T = 0
        t2bit r16, 2          ; r16 = 0x00
        sset  T
        t2bit r18, 0
        sclr  T
        break)",
     {reg(16, 0x00), reg(17, 0x80), reg(18, 0x01), flags(T, 0)}},
    {"status bits set and cleared", "sset C\n sset Z\n sset N\n sset V\n sset S\n sset H\n sset T\n sclr Z\n sclr S\n break",
     {sreg(C | N | V | H | T)}},
    // The six multiplies: product in r1:r0.
    {"unsigned multiply", "loadk r16, 0xFF\n loadk r17, 0xFF\n mulu r16, r17\n break",
     {reg(0, 0x01), reg(1, 0xFE), flags(C | Z, C)}},
    {"unsigned multiply by zero", "loadk r16, 0x12\n loadk r17, 0\n mulu r16, r17\n break",
     {reg(0, 0), reg(1, 0), flags(C | Z, Z)}},
    {"signed multiply", "loadk r16, 0xFE\n loadk r17, 0x03\n muls r16, r17\n break",
     {reg(0, 0xFA), reg(1, 0xFF), flags(C | Z, C)}},
    {"signed by unsigned multiply", "loadk r16, 0xFE\n loadk r17, 0xFF\n mulsu r16, r17\n break",
     {reg(0, 0x02), reg(1, 0xFE), flags(C | Z, C)}},
    {"fractional unsigned multiply", "loadk r16, 0x80\n loadk r17, 0xC0\n fmulu r16, r17\n break",
     {reg(0, 0x00), reg(1, 0xC0), flags(C | Z, 0)}},
    {"fractional signed multiply", "loadk r16, 0x40\n loadk r17, 0xC0\n fmuls r16, r17\n break",
     {reg(0, 0x00), reg(1, 0xE0), flags(C | Z, C)}},
    {"fractional signed by unsigned multiply", "loadk r16, 0xC0\n loadk r17, 0x80\n fmulsu r16, r17\n break",
     {reg(0, 0x00), reg(1, 0xC0), flags(C | Z, C)}},
    // Register pairs.
    {"pair add and subtract immediate", R"(
        loadk r24, 0xFE
        loadk r25, 0x00
        addw  r24, 3          ; 0x0101
        loadk r26, 0x00
        loadk r27, 0x01
        subw  r26, 1          ; 0x00FF
        loadk r28, 0x00
        loadk r29, 0x00
        subw  r28, 1          ; 0xFFFF, borrow
        break)",
     {reg(24, 0x01), reg(25, 0x01), reg(26, 0xFF), reg(27, 0x00), reg(28, 0xFF), reg(29, 0xFF), flags(C | Z | N, C | N)}},
    {"pair copy", "loadk r18, 0x34\n loadk r19, 0x12\n copyw r2, r18\n break", {reg(2, 0x34), reg(3, 0x12)}},
    {"compare with carry across two bytes, less", R"(
        loadk r16, 0x34
        loadk r17, 0x12
        loadk r18, 0x35
        loadk r19, 0x12
        cmp   r16, r18
        cmpc  r17, r19
        break)",
     {reg(16, 0x34), reg(17, 0x12), flags(C | Z, C)}},
    {"compare with carry across two bytes, equal", R"(
        loadk r16, 0x34
        loadk r17, 0x12
        copy  r18, r16
        copy  r19, r17
        cmp   r16, r18
        cmpc  r17, r19
        break)",
     {flags(C | Z, Z)}},
    {"compare with carry: equal high bytes do not make unequal words equal", R"(
        loadk r16, 0x00
        loadk r17, 0x01
        loadk r18, 0x01
        loadk r19, 0x01
        cmp   r16, r18
        cmpc  r17, r19
        break)",
     {flags(C | Z, C)}},
    {"compare immediate", "loadk r16, 5\n cmpk r16, 5\n break", {reg(16, 5), flags(C | Z, Z)}},
    // Loads and stores in every addressing mode.
    {"direct store and load", b + "loadk r16, 0x5A\n store [base + 0x234], r16\n load r17, [base + 0x234]\n break",
     {mem(base + 0x234, 0x5A), reg(17, 0x5A)}},
    {"pointer X: plain, post-increment, pre-decrement", b + R"(
        loadk r26, lo(base + 0x200)
        loadk r27, hi(base + 0x200)
        loadk r16, 0x11
        loadk r17, 0x22
        store [X+], r16
        store [X+], r17       ; X = base + 0x202
        store [X], r16
        load  r18, [-X]       ; 0x22, X = base + 0x201
        load  r19, [-X]       ; 0x11, X = base + 0x200
        load  r20, [X+]
        break)",
     {mem(base + 0x200, 0x11), mem(base + 0x201, 0x22), mem(base + 0x202, 0x11), reg(18, 0x22), reg(19, 0x11),
      reg(20, 0x11), reg(26, 0x01), reg(27, (base + 0x200) >> 8)}},
    {"pointer Y with displacement", b + R"(
        loadk r28, lo(base + 0x310)
        loadk r29, hi(base + 0x310)
        loadk r16, 0xA1
        store [Y+5], r16
        store [Y], r16
        store [Y+63], r16
        load  r17, [Y+5]
        store [-Y], r17       ; base + 0x30F
        load  r18, [Y+]
        load  r19, [Y]
        break)",
     {mem(base + 0x315, 0xA1), mem(base + 0x310, 0xA1), mem(base + 0x34F, 0xA1), mem(base + 0x30F, 0xA1),
      reg(17, 0xA1), reg(18, 0xA1), reg(19, 0xA1), reg(28, 0x10), reg(29, (base + 0x310) >> 8)}},
    {"pointer Z: plain, increment, decrement, displacement", b + R"(
        loadk r30, lo(base + 0x3FF)
        loadk r31, hi(base + 0x3FF)
        loadk r16, 0x01
        store [Z+], r16       ; carries into the high byte: Z = base + 0x400
        loadk r16, 0x02
        store [Z], r16
        loadk r16, 0x03
        store [Z+2], r16
        load  r17, [-Z]       ; base + 0x3FF
        load  r18, [Z+1]
        load  r19, [Z+3]
        break)",
     {mem(base + 0x3FF, 0x01), mem(base + 0x400, 0x02), mem(base + 0x402, 0x03), reg(17, 0x01), reg(18, 0x02),
      reg(19, 0x03), reg(30, 0xFF), reg(31, (base + 0x3FF) >> 8)}},
    // Stack.
    {"push and pop", R"(
        loadk r16, 0xA5
        loadk r17, 0x5A
        push  r16
        push  r17
        pop   r18
        pop   r19
        push  r16
        break)",
     {reg(18, 0x5A), reg(19, 0xA5), mem(top, 0xA5), mem(top - 1, 0x5A), sp(top - 1)}},
    // The pointer is moved to a page start below the stack top (inside the smallest SRAM), so the
    // push carries into its high byte.
    {"stack pointer moved through its I/O registers", spPage + R"(
        loadk r16, lo(page)
        loadk r17, hi(page)
        iowrite 0x3D, r16
        iowrite 0x3E, r17     ; SP = page
        loadk r18, 0x77
        push  r18
        ioread r19, 0x3D
        ioread r20, 0x3E
        break)",
     {mem(page, 0x77), sp(page - 1), reg(19, 0xFF), reg(20, (page - 1) >> 8)}},
    // Calls and returns of every form.
    {"relative call and return", R"(
        rcall subr
        loadk r17, 2
        break
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(top), mem(top, 1), mem(top - 1, 0)}},
    {"absolute call and return", R"(
        call  subr
        loadk r17, 2
        break
        .org 0x300
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(top), mem(top, 2), mem(top - 1, 0)}},
    {"indirect call and return", R"(
        loadk r30, lo(subr)
        loadk r31, hi(subr)
        callz
        loadk r17, 2
        break
        .org 0x123
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(top), mem(top, 3), mem(top - 1, 0)}},
    {"nested calls", R"(
        rcall a
        break
a:      inc r16
        rcall b
        inc r16
        return
b:      inc r17
        call c
        return
c:      inc r18
        return)",
     {reg(16, 2), reg(17, 1), reg(18, 1), sp(top)}},
    {"jumps: relative, absolute, indirect", R"(
        rjump one
        break
one:    inc r16
        jump two
        break
two:    inc r16
        loadk r30, lo(three)
        loadk r31, hi(three)
        jumpz
        break
        .org 0x400
three:  inc r16
        break)",
     {reg(16, 3)}},
    // Every conditional branch, both ways: a wrong way ends at `fail` with r20 = 0xEE.
    {"conditional branches on every status bit", R"(
        sset C
        brclr C, fail
        brset C, c1
        rjump fail
c1:     sclr C
        brset C, fail
        brclr C, c2
        rjump fail
c2:     sset Z
        brclr Z, fail
        brset Z, z1
        rjump fail
z1:     sclr Z
        brset Z, fail
        sset N
        brclr N, fail
        brset N, n1
        rjump fail
n1:     sclr N
        brset N, fail
        sset V
        brclr V, fail
        brset V, v1
        rjump fail
v1:     sclr V
        brset V, fail
        sset S
        brclr S, fail
        brset S, s1
        rjump fail
s1:     sclr S
        brset S, fail
        sset H
        brclr H, fail
        brset H, h1
        rjump fail
h1:     sclr H
        brset H, fail
        sset T
        brclr T, fail
        brset T, t1
        rjump fail
t1:     sclr T
        brset T, fail
        sset I
        brclr I, fail
        brset I, i1
        rjump fail
i1:     sclr I
        brset I, fail
        brclr I, done
        rjump fail
done:   loadk r20, 0xAA
        break
fail:   loadk r20, 0xEE
        break)",
     {reg(20, 0xAA)}},
    {"branches after a compare: signed and unsigned orders", R"(
        loadk r16, 0x80       ; -128 signed, 128 unsigned
        loadk r17, 0x01
        cmp   r16, r17
        brset C, fail         ; 128 >= 1 unsigned
        brclr S, fail         ; -128 < 1 signed
        cmp   r17, r16
        brclr C, fail         ; 1 < 128 unsigned
        brset S, fail         ; 1 >= -128 signed
        loadk r20, 0xAA
        break
fail:   loadk r20, 0xEE
        break)",
     {reg(20, 0xAA)}},
    // Every skip, taken and not taken, over one- and two-word instructions.
    {"skips over one- and two-word instructions", b + R"(
        loadk r16, 5
        loadk r17, 5
        loadk r18, 0x81
        skipeq r16, r17
        inc   r20             ; skipped
        skipeq r16, r18
        inc   r21             ; runs
        skipset r18, 7
        store [base + 0x300], r18 ; two words, skipped
        skipset r18, 6
        inc   r21             ; runs
        skipclr r18, 6
        call  fail            ; two words, skipped
        skipclr r18, 0
        inc   r21             ; runs
        skipeq r16, r17
        jump  fail            ; two words, skipped
        loadk r22, 0xAA
        break
fail:   loadk r22, 0xEE
        break)",
     {reg(20, 0), reg(21, 3), reg(22, 0xAA), mem(base + 0x300, 0)}},

    // I/O registers.
    {"status register through its I/O address", "loadk r16, 0x41\n iowrite 0x3F, r16\n ioread r17, 0x3F\n break",
     {reg(17, 0x41), sreg(T | C)}},
    // Program memory reads.
    {"program memory loads", R"(
        loadk r30, lo(2 * data)
        loadk r31, hi(2 * data)
        loadp r16, [Z+]       ; low byte of the first word
        loadp r17, [Z+]       ; high byte
        loadp r18, [Z]
        loadp                 ; the same byte into r0
        loadk r19, 1          ; the program goes on after the loads
        break
data:   .word 0xABCD, 0x1234)",
     {reg(16, 0xCD), reg(17, 0xAB), reg(18, 0x34), reg(0, 0x34), reg(19, 1)}},
  };
}

// Runs the program and checks every expected value.
inline void expectEndState(const Chip& chip, const ProgramCase& c) {
  Loaded l = runProgram(chip, c.source);
  Device& d = *l.device;
  ASSERT_TRUE(l.run.hitBreak) << c.name << ": no break within " << l.run.steps << " steps, PC 0x" << std::hex
                              << d.pc();
  for (const Expect& e : c.expect) {
    switch (e.kind) {
      case Expect::Reg:
        EXPECT_EQ(d.reg(static_cast<int>(e.where)), e.value) << c.name << ": r" << e.where;
        break;
      case Expect::Data:
        EXPECT_EQ(d.data(e.where), e.value) << c.name << ": data 0x" << std::hex << e.where;
        break;
      case Expect::Sreg:
        EXPECT_EQ(d.reg(kSreg), e.value) << c.name << ": status register";
        break;
      case Expect::SregMasked:
        EXPECT_EQ(d.reg(kSreg) & e.where, e.value) << c.name << ": status bits 0x" << std::hex << e.where;
        break;
      case Expect::Sp:
        EXPECT_EQ(d.reg(kSp), e.value) << c.name << ": stack pointer";
        break;
    }
  }
}

// The test name of a table row: its name with every other character than a letter or digit as '_'.
inline std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info) {
  std::string out;
  for (char ch : info.param.name) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

// ---- cycles per instruction class ------------------------------------------------------------

// Steps until the program counter stands at `label`; answers false when it never gets there.
inline bool stepTo(Device& d, const tisk_asm::Program& p, const char* label, unsigned limit = 1000) {
  const uint64_t target = 2 * static_cast<uint64_t>(p.label(label));
  for (unsigned n = 0; n < limit && d.pc() != target; ++n)
    if (d.core()->step(1)) return false;
  return d.pc() == target;
}

// Cycles of one instruction, read from the cycle counter across the step that runs it, for every
// row of a family's cycle table (a row: `source`, a fragment whose instruction at label `go` is
// measured, and its `cycles`). Before that instruction r16 = 0x21, r17 = 0x03, X = base + 0x110,
// Y = base + 0x120 and Z holds the word address of `target`. Then a return and a return from
// interrupt, each `returnCycles`.
template <class Rows>
void expectClassCycles(const Chip& chip, const Rows& rows, uint64_t returnCycles) {
  std::ostringstream prelude;
  prelude << std::hex << ".equ base, 0x" << chip.dataBase << R"(
        loadk r16, 0x21
        loadk r17, 0x03
        loadk r26, lo(base + 0x110)
        loadk r27, hi(base + 0x110)
        loadk r28, lo(base + 0x120)
        loadk r29, hi(base + 0x120)
        loadk r30, lo(target)
        loadk r31, hi(target)
)";
  for (const auto& c : rows) {
    const std::string source = prelude.str() + c.source + "\n break\ntarget: nop\n break\n";
    const tisk_asm::Program p = tisk_asm::assemble(source);
    Device d(chip.plugin, chip.device);
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(stepTo(d, p, "go")) << c.source;
    const uint64_t before = d.cycles();
    d.core()->step(1);
    EXPECT_EQ(d.cycles() - before, static_cast<uint64_t>(c.cycles)) << c.source;
  }
  for (const char* ret : {"return", "ireturn"}) {
    const tisk_asm::Program p = tisk_asm::assemble(std::string("rcall go\n break\ngo: ") + ret + "\n");
    Device d(chip.plugin, chip.device);
    d.flash(p.bytes());
    d.reset();
    d.core()->step(1);
    ASSERT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("go")));
    const uint64_t before = d.cycles();
    d.core()->step(1);
    EXPECT_EQ(d.cycles() - before, returnCycles) << ret;
    EXPECT_EQ(d.pc(), 2u) << ret;
  }
}

// ---- run control through the host interface ------------------------------------------------

// After a reset the core stands at address 0 with the stack at its top; a step runs one
// instruction (a call and a return included), and the break instruction halts at its own address.
inline void expectResetAndSingleSteps(const Chip& chip) {
  const tisk_asm::Program p = tisk_asm::assemble("loadk r16, 1\n call two\n break\ntwo: inc r16\n return\n");
  Device d(chip.plugin, chip.device);
  d.flash(p.bytes());
  d.reset();
  EXPECT_EQ(d.pc(), 0u);
  EXPECT_EQ(d.reg(kSp), chip.stackTop);
  const uint64_t pcs[] = {2, 2 * static_cast<uint64_t>(p.label("two")), 2 * static_cast<uint64_t>(p.label("two")) + 2, 6};
  for (uint64_t pc : pcs) {
    EXPECT_EQ(d.core()->step(1), nullptr);
    EXPECT_EQ(d.pc(), pc);
  }
  EXPECT_EQ(d.reg(16), 2u);
  const Breakpoint* halt = d.core()->step(1);
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->type, static_cast<uint32_t>(BP_BREAK_INSTR));
  EXPECT_EQ(halt->hitPc, 6u) << "the break instruction's own address";
}

}  // namespace program_table
