// Programs on KeltoB-03 through the host interface of the built kelto_b2 plug-in: each program is
// assembled here, written into flash, the device is reset and stepped until the break instruction
// halts it; then registers, status register, stack pointer, SRAM and the cycle counter are read
// through the interface. A table of small programs covers the instruction classes, addressing
// modes, stack, calls, branches and skips; the cycle counts per instruction class come from the
// cycle counter; larger programs run end to end.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "assembler/tisk_asm.h"
#include "tests/support/kelto_b_cycle_table.h"
#include "tests/support/plugin_host.h"

namespace {

using plugin_host::Device;
using plugin_host::RunResult;

constexpr unsigned kSreg = plugin_host::kRegSreg, kSp = plugin_host::kRegSp;
constexpr unsigned long kStackTop = 0x8FF;

// Status register bits.
constexpr uint8_t C = 0x01, Z = 0x02, N = 0x04, V = 0x08, S = 0x10, H = 0x20, T = 0x40, I = 0x80;

struct Loaded {
  std::unique_ptr<Device> device;
  tisk_asm::Program program;
  RunResult run;
};

// Assembles the source, writes it into a fresh KeltoB-03's flash, resets and runs it to its break.
Loaded runProgram(const std::string& source, uint64_t maxSteps = 200000) {
  Loaded l;
  l.program = tisk_asm::assemble(source);
  l.device = std::make_unique<Device>(KELTO_B2_PLUGIN, "KeltoB-03");
  l.device->flash(l.program.bytes());
  l.device->reset();
  l.run = l.device->runToBreak(maxSteps);
  return l;
}


// ---- the table of small programs ------------------------------------------------------------

struct Expect {
  enum Kind { Reg, Data, Sreg, SregMasked, Sp } kind;
  unsigned where;   // register number or data address; for SregMasked the mask
  unsigned value;
};
Expect reg(unsigned r, unsigned v) { return {Expect::Reg, r, v}; }
Expect mem(unsigned a, unsigned v) { return {Expect::Data, a, v}; }
Expect sreg(unsigned v) { return {Expect::Sreg, 0, v}; }
Expect flags(unsigned mask, unsigned v) { return {Expect::SregMasked, mask, v}; }
Expect sp(unsigned v) { return {Expect::Sp, 0, v}; }

struct ProgramCase {
  const char* name;
  const char* source;
  std::vector<Expect> expect;
};

const ProgramCase kPrograms[] = {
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
    {"direct store and load", "loadk r16, 0x5A\n store [0x0234], r16\n load r17, [0x0234]\n break",
     {mem(0x234, 0x5A), reg(17, 0x5A)}},
    {"pointer X: plain, post-increment, pre-decrement", R"(
        loadk r26, 0x00
        loadk r27, 0x02       ; X = 0x200
        loadk r16, 0x11
        loadk r17, 0x22
        store [X+], r16
        store [X+], r17       ; X = 0x202
        store [X], r16
        load  r18, [-X]       ; 0x22, X = 0x201
        load  r19, [-X]       ; 0x11, X = 0x200
        load  r20, [X+]
        break)",
     {mem(0x200, 0x11), mem(0x201, 0x22), mem(0x202, 0x11), reg(18, 0x22), reg(19, 0x11), reg(20, 0x11), reg(26, 0x01),
      reg(27, 0x02)}},
    {"pointer Y with displacement", R"(
        loadk r28, 0x10
        loadk r29, 0x03       ; Y = 0x310
        loadk r16, 0xA1
        store [Y+5], r16
        store [Y], r16
        store [Y+63], r16
        load  r17, [Y+5]
        store [-Y], r17       ; 0x30F
        load  r18, [Y+]
        load  r19, [Y]
        break)",
     {mem(0x315, 0xA1), mem(0x310, 0xA1), mem(0x34F, 0xA1), mem(0x30F, 0xA1), reg(17, 0xA1), reg(18, 0xA1),
      reg(19, 0xA1), reg(28, 0x10), reg(29, 0x03)}},
    {"pointer Z: plain, increment, decrement, displacement", R"(
        loadk r30, 0xFF
        loadk r31, 0x03       ; Z = 0x3FF
        loadk r16, 0x01
        store [Z+], r16       ; carries into the high byte: Z = 0x400
        loadk r16, 0x02
        store [Z], r16
        loadk r16, 0x03
        store [Z+2], r16
        load  r17, [-Z]       ; 0x3FF
        load  r18, [Z+1]
        load  r19, [Z+3]
        break)",
     {mem(0x3FF, 0x01), mem(0x400, 0x02), mem(0x402, 0x03), reg(17, 0x01), reg(18, 0x02), reg(19, 0x03),
      reg(30, 0xFF), reg(31, 0x03)}},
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
     {reg(18, 0x5A), reg(19, 0xA5), mem(0x8FF, 0xA5), mem(0x8FE, 0x5A), sp(0x8FE)}},
    {"stack pointer moved through its I/O registers", R"(
        loadk r16, 0x00
        loadk r17, 0x05
        iowrite 0x3D, r16
        iowrite 0x3E, r17     ; SP = 0x500
        loadk r18, 0x77
        push  r18
        ioread r19, 0x3D
        ioread r20, 0x3E
        break)",
     {mem(0x500, 0x77), sp(0x4FF), reg(19, 0xFF), reg(20, 0x04)}},
    // Calls and returns of every form.
    {"relative call and return", R"(
        rcall subr
        loadk r17, 2
        break
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(kStackTop), mem(0x8FF, 1), mem(0x8FE, 0)}},
    {"absolute call and return", R"(
        call  subr
        loadk r17, 2
        break
        .org 0x300
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(kStackTop), mem(0x8FF, 2), mem(0x8FE, 0)}},
    {"indirect call and return", R"(
        loadk r30, lo(subr)
        loadk r31, hi(subr)
        callz
        loadk r17, 2
        break
        .org 0x123
subr:   loadk r16, 1
        return)",
     {reg(16, 1), reg(17, 2), sp(kStackTop), mem(0x8FF, 3), mem(0x8FE, 0)}},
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
     {reg(16, 2), reg(17, 1), reg(18, 1), sp(kStackTop)}},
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
    {"skips over one- and two-word instructions", R"(
        loadk r16, 5
        loadk r17, 5
        loadk r18, 0x81
        skipeq r16, r17
        inc   r20             ; skipped
        skipeq r16, r18
        inc   r21             ; runs
        skipset r18, 7
        store [0x0300], r18   ; two words, skipped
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
     {reg(20, 0), reg(21, 3), reg(22, 0xAA), mem(0x300, 0)}},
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
    {"status register through its I/O address", "loadk r16, 0x41\n iowrite 0x3F, r16\n ioread r17, 0x3F\n break",
     {reg(17, 0x41), sreg(T | C)}},
    {"EEPROM address register written and read back", R"(
        loadk r16, 0x5A
        iowrite 0x21, r16     ; low byte
        loadk r16, 0x01
        iowrite 0x22, r16     ; high byte
        ioread r17, 0x21
        ioread r18, 0x22
        break)",
     {reg(17, 0x5A), reg(18, 0x01)}},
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

void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

class ProgramTable : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTable, EndsAtItsBreakInTheExpectedState) {
  const ProgramCase& c = GetParam();
  Loaded l = runProgram(c.source);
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

std::string caseName(const ::testing::TestParamInfo<ProgramCase>& info) {
  std::string out;
  for (const char* p = info.param.name; *p; ++p) out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(KeltoB03, ProgramTable, ::testing::ValuesIn(kPrograms), caseName);

// ---- cycles per instruction class ------------------------------------------------------------

// Steps until the program counter stands at `label`; answers false when it never gets there.
bool stepTo(Device& d, const tisk_asm::Program& p, const char* label, unsigned limit = 1000) {
  const uint64_t target = 2 * static_cast<uint64_t>(p.label(label));
  for (unsigned n = 0; n < limit && d.pc() != target; ++n)
    if (d.core()->step(1)) return false;
  return d.pc() == target;
}

// Cycles of one instruction, read from the cycle counter across the step that runs it. Before the
// measured instruction (the one at `go`) r16 = 0x21, r17 = 0x03, X = 0x110, Y = 0x120 and Z holds
// the word address of `target`.
TEST(KeltoB03Cycles, PerInstructionClass) {
  for (const kelto_b_cycles::ClassCycles& c : kelto_b_cycles::kClassCycles) {
    const std::string source = std::string(R"(
        loadk r16, 0x21
        loadk r17, 0x03
        loadk r26, 0x10
        loadk r27, 0x01
        loadk r28, 0x20
        loadk r29, 0x01
        loadk r30, lo(target)
        loadk r31, hi(target)
)") + c.source + "\n break\ntarget: nop\n break\n";
    const tisk_asm::Program p = tisk_asm::assemble(source);
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    ASSERT_TRUE(stepTo(d, p, "go")) << c.source;
    const uint64_t before = d.cycles();
    d.core()->step(1);
    EXPECT_EQ(d.cycles() - before, c.cycles) << c.source;
  }
  for (const char* ret : {"return", "ireturn"}) {
    const tisk_asm::Program p = tisk_asm::assemble(std::string("rcall go\n break\ngo: ") + ret + "\n");
    Device d(KELTO_B2_PLUGIN, "KeltoB-03");
    d.flash(p.bytes());
    d.reset();
    d.core()->step(1);
    ASSERT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("go")));
    const uint64_t before = d.cycles();
    d.core()->step(1);
    EXPECT_EQ(d.cycles() - before, kelto_b_cycles::kReturnCycles) << ret;
    EXPECT_EQ(d.pc(), 2u) << ret;
  }
}

// ---- interrupts -------------------------------------------------------------------------------

// The EEPROM-ready request needs no peripheral logic: with the controller idle it is raised as soon
// as its enable is set. The handler clears the enable and counts. The instruction after the one
// that sets I runs first; the entry pushes the return address, clears I and takes vector 22 (word
// 44); the return comes back with I set and the stack where it was.
TEST(KeltoB03Interrupts, EepromReadyEntryLatencyAndReturn) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 44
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
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(stepTo(d, p, "go"));
  const uint64_t before = d.cycles();
  d.core()->step(1);
  EXPECT_EQ(d.reg(21), 1u) << "the instruction after the enable runs first";
  EXPECT_EQ(d.pc(), 2u * 44) << "vector 22";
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

TEST(KeltoB03RunControl, ResetStandsAtAddressZeroAndAStepIsOneInstruction) {
  const tisk_asm::Program p = tisk_asm::assemble("loadk r16, 1\n call two\n break\ntwo: inc r16\n return\n");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  EXPECT_EQ(d.pc(), 0u);
  EXPECT_EQ(d.reg(kSp), kStackTop);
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

// Flash written while the core stands after its reset, without a new reset: the word already in
// the instruction register runs first (a no-operation here, erased flash at creation being
// replaced by the program's first word only at the next fetch), then the new program.
TEST(KeltoB03RunControl, FlashWrittenWithoutAResetRunsFromTheNextFetch) {
  const tisk_asm::Program p = tisk_asm::assemble("nop\n loadk r16, 1\n loadk r17, 2\n break\n");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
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

TEST(KeltoB03RunControl, BreakpointsAndRunToAddressHit) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 3
loop:   inc   r17
        dec   r16
        brclr Z, loop
here:   nop
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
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
TEST(KeltoB03RunControl, WatchpointsReportSramIoAndRegisterWrites) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x42
        store [0x0200], r16
        load  r17, [0x0200]
        iowrite 0x05, r16
        copy  r5, r16
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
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
TEST(KeltoB03Interrupts, RequestPokedThroughTheDebugPort) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 32               ; vector 16: timer 0 overflow
        loadk r20, 0x77
        ireturn
        .org 44               ; vector 22: EEPROM ready
        loadk r21, 0x66
        ireturn
        .org 0x40
main:   sset  I
        nop
        nop
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  const unsigned char one = 1;
  ASSERT_EQ(d.core()->writeMemory(0x6E, 1, &one, SEG_IO), 1);  // overflow interrupt enable
  ASSERT_EQ(d.core()->writeMemory(0x35, 1, &one, SEG_IO), 1);  // overflow flag
  ASSERT_TRUE(stepTo(d, p, "main"));
  d.core()->step(2);
  EXPECT_EQ(d.pc(), 2u * 32) << "the instruction after the enable, then the entry";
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
TEST(KeltoB03Sleep, SleepHoldsTheCoreWhileNoWakeUpSourceIsUp) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 1
        iowrite 0x33, r16     ; sleep enable, idle mode
        sset  I
        sleep
after:  inc   r20
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(stepTo(d, p, "after"));
  EXPECT_EQ(d.model()->cycle(500), nullptr);
  EXPECT_EQ(d.pc(), 2 * static_cast<uint64_t>(p.label("after")));
  EXPECT_EQ(d.reg(20), 0u) << "the core woke up with no wake-up source";
}

// Waking up. The program sets the sense control (data 0x69) and the enables of the external
// inputs (0x3D), enables interrupts and sleeps; the host then drives the wake-up source: a pin of
// port D through its input register, or the EEPROM-ready interrupt enabled through the debug port
// (a request the core takes but that does not run without the I/O clock). A pin change (group 2,
// port D) ends a light sleep like any interrupt the core would take.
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
  uint8_t pc_enable = 0;  // data 0x68: pin-change group enables
  uint8_t pc_mask2 = 0;   // data 0x6D: port D pins of group 2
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
    {"IdlePinChangeOnD5", 0x01, 0x02, 0x00, 0x00, 0x20, false, true, 0x04, 0x20},
    {"IdleChangeOfAPinOutsideTheMask", 0x01, 0x02, 0x00, 0x00, 0x10, false, false, 0x04, 0x20},
};

class WakeUp : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeUp, TheSourceEndsTheSleepAndTheProgramContinues) {
  const WakeCase& c = GetParam();
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 2                ; vector 1: external input 0
        rjump handler
        .org 4                ; vector 2: external input 1
        rjump handler
        .org 10               ; vector 5: pin-change group 2
        rjump handler
        .org 44               ; vector 22: EEPROM ready
        rjump handler
        .org 0x40
main:   loadk r16, )" + std::to_string(c.pc_mask2) + R"(
        store [0x006D], r16
        loadk r16, )" + std::to_string(c.pc_enable) + R"(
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
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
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

INSTANTIATE_TEST_SUITE_P(KeltoB03, WakeUp, ::testing::ValuesIn(kWakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& i) { return std::string(i.param.name); });

// The crystal monitor's control register: bit 0 takes a written 1 once and a later 0 leaves it set;
// the failure status (bit 1) is read only.
TEST(KeltoB03Registers, CrystalMonitorEnableIsWrittenOnce) {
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
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  ASSERT_TRUE(d.runToBreak(20).hitBreak);
  EXPECT_EQ(d.reg(20), 0x00u);
  EXPECT_EQ(d.reg(21), 0x01u);
  EXPECT_EQ(d.reg(22), 0x01u);
}

// The CPU reads the pin levels as the I/O clock samples them: the levels the host presents on
// undriven pins, and the port's own output on pins it drives.
TEST(KeltoB03Ports, PinReadsShowPresentedLevelsAndDrivenOutputs) {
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
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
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
  EXPECT_EQ(d.reg(23), 0x0Au);
}

// The flag registers of the external and pin-change interrupts with their requests masked: an edge
// on port D pin 2 (any-edge sense) shows in data 0x3C and a change of pin 5 (group 2, port D) in
// 0x3B; writing 1 clears each flag, and the enables and masks read back.
TEST(KeltoB03Interrupts, EdgeAndPinChangeFlagsShowAndClearByWritingOne) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x01
        store [0x0069], r16   ; input 0: any edge
        loadk r16, 0x04
        store [0x0068], r16   ; pin-change group 2 enabled
        loadk r16, 0x20
        store [0x006D], r16   ; group 2: pin 5
wait:   nop
        nop
        nop
        nop
        ioread r20, 0x1C
        ioread r21, 0x1B
        loadk r16, 0x01
        iowrite 0x1C, r16
        loadk r16, 0x04
        iowrite 0x1B, r16
        nop
        nop
        ioread r22, 0x1C
        ioread r23, 0x1B
        load  r24, [0x0069]
        load  r25, [0x0068]
        load  r26, [0x006D]
        break
  )");
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
  d.setData(0x29, 0x00);
  ASSERT_TRUE(stepTo(d, p, "wait"));
  d.setData(0x29, 0x24);  // pins 2 and 5 rise
  const RunResult r = d.runToBreak(40);
  ASSERT_TRUE(r.hitBreak);
  EXPECT_EQ(d.reg(20), 0x01u) << "edge flag of input 0";
  EXPECT_EQ(d.reg(21), 0x04u) << "pin-change flag of group 2";
  EXPECT_EQ(d.reg(22), 0x00u);
  EXPECT_EQ(d.reg(23), 0x00u);
  EXPECT_EQ(d.reg(24), 0x01u);
  EXPECT_EQ(d.reg(25), 0x04u);
  EXPECT_EQ(d.reg(26), 0x20u);
}

// Nesting: an entry clears I, so a second request waits until the handler sets I again; then it is
// taken inside the handler after the instruction that follows the enable.
TEST(KeltoB03Interrupts, AHandlerThatSetsIIsInterruptedByTheNextRequest) {
  const tisk_asm::Program p = tisk_asm::assemble(R"(
        rjump main
        .org 32               ; vector 16: timer 0 overflow (poked)
        rjump outer
        .org 44               ; vector 22: EEPROM ready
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
  Device d(KELTO_B2_PLUGIN, "KeltoB-03");
  d.flash(p.bytes());
  d.reset();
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

}  // namespace
