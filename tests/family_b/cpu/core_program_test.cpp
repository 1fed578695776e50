// The core running short programs on the rig: reset, the cycles each instruction class takes,
// calls and returns, skips, program-memory loads, I/O bit instructions and interrupts.
#include <gtest/gtest.h>

#include "tests/family_b/cpu/cpu_rig.h"

namespace kelto_b::test {
namespace {

// Instruction words of the forms these programs use.
namespace enc {
constexpr uint16_t nop = 0x0000;
constexpr uint16_t ldi(unsigned d, unsigned k) { return 0xE000 | ((k & 0xF0) << 4) | ((d - 16) << 4) | (k & 0xF); }
constexpr uint16_t add(unsigned d, unsigned r) { return 0x0C00 | ((r & 0x10) << 5) | (d << 4) | (r & 0xF); }
constexpr uint16_t out(unsigned a, unsigned r) { return 0xB800 | ((a & 0x30) << 5) | (r << 4) | (a & 0xF); }
constexpr uint16_t in(unsigned d, unsigned a) { return 0xB000 | ((a & 0x30) << 5) | (d << 4) | (a & 0xF); }
constexpr uint16_t rjmp(int k) { return 0xC000 | (k & 0xFFF); }
constexpr uint16_t rcall(int k) { return 0xD000 | (k & 0xFFF); }
constexpr uint16_t ret = 0x9508, reti = 0x9518, icall = 0x9509, ijmp = 0x9409, sei = 0x9478, cli = 0x94F8;
constexpr uint16_t brk = 0x9598;
constexpr uint16_t call = 0x940E, jmp = 0x940C;
constexpr uint16_t push(unsigned r) { return 0x920F | (r << 4); }
constexpr uint16_t pop(unsigned d) { return 0x900F | (d << 4); }
constexpr uint16_t sts(unsigned r) { return 0x9200 | (r << 4); }
constexpr uint16_t lds(unsigned d) { return 0x9000 | (d << 4); }
constexpr uint16_t lpm(unsigned d) { return 0x9004 | (d << 4); }
constexpr uint16_t lpm_inc(unsigned d) { return 0x9005 | (d << 4); }
constexpr uint16_t sbi(unsigned a, unsigned b) { return 0x9A00 | (a << 3) | b; }
constexpr uint16_t cbi(unsigned a, unsigned b) { return 0x9800 | (a << 3) | b; }
constexpr uint16_t sbis(unsigned a, unsigned b) { return 0x9B00 | (a << 3) | b; }
constexpr uint16_t sbic(unsigned a, unsigned b) { return 0x9900 | (a << 3) | b; }
constexpr uint16_t cpse(unsigned d, unsigned r) { return 0x1000 | ((r & 0x10) << 5) | (d << 4) | (r & 0xF); }
constexpr uint16_t mul(unsigned d, unsigned r) { return 0x9C00 | ((r & 0x10) << 5) | (d << 4) | (r & 0xF); }
constexpr uint16_t adiw(unsigned d, unsigned k) { return 0x9600 | ((k & 0x30) << 2) | (((d - 24) / 2) << 4) | (k & 0xF); }
constexpr uint16_t brne(int k) { return 0xF401 | ((k & 0x7F) << 3); }
constexpr uint16_t breq(int k) { return 0xF001 | ((k & 0x7F) << 3); }
constexpr uint16_t st_x_inc(unsigned r) { return 0x920D | (r << 4); }
constexpr uint16_t ld_x_inc(unsigned d) { return 0x900D | (d << 4); }
}  // namespace enc

class CoreProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kConfig.build != 2) GTEST_SKIP() << "programs are laid out for the kelto_b2 memory map";
  }
  void start(const std::vector<uint16_t>& words) {
    rig.load(words);
    rig.reset();
    rig.step();  // the no-operation cycle that reset leaves in the instruction register
  }
  CpuRig rig;
};

TEST_F(CoreProgram, ResetStandsAtWordZeroWithTheStackAtTheTopOfSram) {
  start({enc::ldi(16, 0x12), enc::nop});
  EXPECT_EQ(rig.model().core_pc, 0u);
  EXPECT_EQ(rig.model().core_instr, enc::ldi(16, 0x12));
  EXPECT_EQ(rig.model().core_sp, 0x8FFu);
  EXPECT_EQ(rig.step(), 1u);
  EXPECT_EQ(rig.reg(16), 0x12);
  EXPECT_EQ(rig.model().core_pc, 1u);
}

TEST_F(CoreProgram, ArithmeticAndFlags) {
  start({enc::ldi(16, 0x7F), enc::ldi(17, 0x01), enc::add(16, 17), enc::nop});
  rig.step();
  rig.step();
  rig.step();
  EXPECT_EQ(rig.reg(16), 0x80);
  // Overflow, negative, half carry set; carry and zero clear; sign = N xor V = 0.
  EXPECT_EQ(rig.model().core_sreg & 0x3F, 0x2C);
}


// Cycles per instruction class, read from the cycle counter across one step. Registers: r16..r19
// hold small values, X and Y point into SRAM, Z at a flash byte.
TEST_F(CoreProgram, CyclesPerInstructionClass) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    unsigned measured;  // steps taken before the measured one
    unsigned cycles;
  };
  using namespace enc;
  const Case cases[] = {
      {"add", {add(16, 17)}, 0, 1},
      {"load immediate", {ldi(20, 5)}, 0, 1},
      {"register copy", {0x2C01}, 0, 1},
      {"pair copy", {0x0101}, 0, 1},
      {"one's complement", {0x9500}, 0, 1},
      {"status bit set", {sei}, 0, 1},
      {"bit store to T", {0xFA00}, 0, 1},
      {"bit load from T", {0xF800}, 0, 1},
      {"I/O input", {in(16, 0x05)}, 0, 1},
      {"I/O output", {out(0x05, 16)}, 0, 1},
      {"sleep", {0x9588}, 0, 1},
      {"watchdog restart", {0x95A8}, 0, 1},
      {"break", {brk}, 0, 1},
      {"no operation", {nop}, 0, 1},
      {"branch not taken", {breq(5)}, 0, 1},
      {"skip not taken", {cpse(16, 17), nop}, 0, 1},
      {"pair add immediate", {adiw(24, 3)}, 0, 2},
      {"pair subtract immediate", {0x9713}, 0, 2},
      {"unsigned multiply", {mul(16, 17)}, 0, 2},
      {"signed multiply", {0x0201}, 0, 2},
      {"signed by unsigned multiply", {0x0301}, 0, 2},
      {"fractional multiply", {0x0309}, 0, 2},
      {"fractional signed multiply", {0x0381}, 0, 2},
      {"fractional signed by unsigned", {0x0389}, 0, 2},
      {"I/O bit set", {sbi(0x05, 3)}, 0, 2},
      {"I/O bit clear", {cbi(0x05, 3)}, 0, 2},
      {"load through X", {0x900C}, 0, 2},
      {"load through X, post-increment", {ld_x_inc(0)}, 0, 2},
      {"load through X, pre-decrement", {0x900E}, 0, 2},
      {"load with displacement", {0x8009}, 0, 2},
      {"store through X, post-increment", {st_x_inc(16)}, 0, 2},
      {"store with displacement", {0x8209}, 0, 2},
      {"direct load", {lds(2), 0x0120}, 0, 2},
      {"direct store", {sts(16), 0x0120}, 0, 2},
      {"push", {push(16)}, 0, 2},
      {"pop", {pop(2)}, 0, 2},
      {"relative jump", {rjmp(3)}, 0, 2},
      {"indirect jump", {ijmp}, 0, 2},
      {"branch taken", {brne(3)}, 0, 2},
      {"skip over one word", {cpse(16, 16), nop}, 0, 2},
      {"program-memory load into r0", {0x95C8}, 0, 3},
      {"program-memory load", {lpm(2)}, 0, 3},
      {"program-memory load, post-increment", {lpm_inc(2)}, 0, 3},
      {"relative call", {rcall(3)}, 0, 3},
      {"indirect call", {icall}, 0, 3},
      {"absolute jump", {jmp, 0x0010}, 0, 3},
      {"skip over two words", {cpse(16, 16), lds(2), 0x0120}, 0, 3},
      {"absolute call", {call, 0x0010}, 0, 4},
      {"return", {rcall(1), nop, ret}, 1, 4},
      {"return from interrupt", {rcall(1), nop, reti}, 1, 4},
  };
  for (const Case& c : cases) {
    CpuRig r;
    r.load(c.words);
    r.reset();
    r.step();
    r.set_reg(16, 0x21);
    r.set_reg(17, 0x03);
    r.set_reg(26, 0x10), r.set_reg(27, 0x01);  // X = 0x110
    r.set_reg(28, 0x20), r.set_reg(29, 0x01);  // Y = 0x120
    r.set_reg(30, 0x08), r.set_reg(31, 0x00);  // Z = byte 8, word 4 (indirect targets)
    r.settle();
    for (unsigned i = 0; i < c.measured; ++i) r.step();
    const uint64_t before = r.model().cycle_count;
    const unsigned stepped = r.step();
    EXPECT_EQ(r.model().cycle_count - before, c.cycles) << c.what;
    EXPECT_EQ(stepped, c.cycles) << c.what;
  }
}

// Every call form pushes two bytes, the return address' low byte at the higher address, and every
// return comes back after the call with the stack pointer where it was.
TEST_F(CoreProgram, CallsAndReturnsOfEveryForm) {
  using namespace enc;
  struct Case {
    const char* what;
    std::vector<uint16_t> call_words;  // at word 0; the subroutine is at word 8
  };
  const Case cases[] = {
      {"relative call", {rcall(7)}},
      {"indirect call", {icall}},
      {"absolute call", {call, 0x0008}},
  };
  for (const Case& c : cases) {
    CpuRig r;
    std::vector<uint16_t> words(16, nop);
    for (size_t i = 0; i < c.call_words.size(); ++i) words[i] = c.call_words[i];
    words[8] = ldi(20, 0x55);
    words[9] = ret;
    r.load(words);
    r.reset();
    r.step();
    r.set_reg(30, 8), r.set_reg(31, 0);  // Z = word 8
    r.settle();
    const unsigned after = static_cast<unsigned>(c.call_words.size());
    r.step();
    EXPECT_EQ(r.model().core_pc, 8u) << c.what;
    EXPECT_EQ(r.model().core_sp, 0x8FDu) << c.what;
    EXPECT_EQ(r.sram(0x8FF), after) << c.what;  // low byte at the higher address
    EXPECT_EQ(r.sram(0x8FE), 0u) << c.what;
    r.step();
    EXPECT_EQ(r.reg(20), 0x55) << c.what;
    r.step();
    EXPECT_EQ(r.model().core_pc, after) << c.what;
    EXPECT_EQ(r.model().core_sp, 0x8FFu) << c.what;
  }
}

TEST_F(CoreProgram, PushAndPopThroughTheStack) {
  using namespace enc;
  start({ldi(16, 0xA5), push(16), ldi(16, 0), pop(17), nop});
  rig.step();
  rig.step();
  EXPECT_EQ(rig.model().core_sp, 0x8FEu);
  EXPECT_EQ(rig.sram(0x8FF), 0xA5);
  rig.step();
  rig.step();
  EXPECT_EQ(rig.reg(17), 0xA5);
  EXPECT_EQ(rig.model().core_sp, 0x8FFu);
}

// A program-memory load reads the addressed byte and the program goes on after the load itself.
TEST_F(CoreProgram, ProgramMemoryLoadContinuesAfterItself) {
  using namespace enc;
  start({ldi(30, 0x0B), ldi(31, 0x00), lpm_inc(2), lpm(3), 0x95C8, ldi(20, 1), 0x1234});
  rig.step();
  rig.step();
  rig.step();  // byte 0x0B: high byte of word 5
  EXPECT_EQ(rig.reg(2), enc::ldi(20, 1) >> 8);
  EXPECT_EQ(rig.reg(30), 0x0C);
  EXPECT_EQ(rig.model().core_pc, 3u);
  rig.step();  // byte 0x0C: low byte of word 6
  EXPECT_EQ(rig.reg(3), 0x34);
  rig.step();  // into r0
  EXPECT_EQ(rig.reg(0), 0x34);
  EXPECT_EQ(rig.model().core_pc, 5u);
  rig.step();
  EXPECT_EQ(rig.reg(20), 1);
}

TEST_F(CoreProgram, SkipsOverOneAndTwoWordInstructions) {
  using namespace enc;
  start({cpse(16, 16), ldi(20, 1), cpse(16, 16), lds(21), 0x0120, ldi(22, 2), cpse(16, 17), ldi(23, 3), nop});
  rig.set_reg(17, 1);
  rig.settle();
  rig.step();
  EXPECT_EQ(rig.model().core_pc, 2u);
  rig.step();
  EXPECT_EQ(rig.model().core_pc, 5u);
  rig.step();
  EXPECT_EQ(rig.reg(22), 2);
  rig.step();  // registers differ: no skip
  EXPECT_EQ(rig.model().core_pc, 7u);
  rig.step();
  EXPECT_EQ(rig.reg(20), 0);
  EXPECT_EQ(rig.reg(23), 3);
}

// Bit set and clear on port B's output register, and the bit tests that skip on it.
TEST_F(CoreProgram, IoBitSetClearAndTestOnAPortRegister) {
  using namespace enc;
  start({ldi(16, 0x81), out(0x05, 16), sbi(0x05, 3), cbi(0x05, 0), sbis(0x05, 3), ldi(20, 1), sbic(0x05, 7),
         ldi(21, 1), in(22, 0x05), nop});
  for (int i = 0; i < 4; ++i) rig.step();
  EXPECT_EQ(rig.model().portb_out, 0x88);
  rig.step();  // bit 3 set: skips
  EXPECT_EQ(rig.model().core_pc, 6u);
  rig.step();  // bit 7 set: no skip
  EXPECT_EQ(rig.model().core_pc, 7u);
  rig.step();
  rig.step();
  EXPECT_EQ(rig.reg(20), 0);
  EXPECT_EQ(rig.reg(21), 1);
  EXPECT_EQ(rig.reg(22), 0x88);
}

TEST_F(CoreProgram, LoadsAndStoresThroughPointersAndDirectAddresses) {
  using namespace enc;
  start({ldi(26, 0x00), ldi(27, 0x01), ldi(16, 0x11), st_x_inc(16), ldi(16, 0x22), st_x_inc(16), sts(16), 0x0200,
         ldi(26, 0x00), ld_x_inc(2), ld_x_inc(3), lds(4), 0x0200, nop});
  for (int i = 0; i < 12; ++i) rig.step();
  EXPECT_EQ(rig.sram(0x100), 0x11);
  EXPECT_EQ(rig.sram(0x101), 0x22);
  EXPECT_EQ(rig.sram(0x200), 0x22);
  EXPECT_EQ(rig.reg(2), 0x11);
  EXPECT_EQ(rig.reg(3), 0x22);
  EXPECT_EQ(rig.reg(4), 0x22);
  EXPECT_EQ(rig.reg(26), 0x02);
}

TEST_F(CoreProgram, MultiplyAndPairArithmetic) {
  using namespace enc;
  start({ldi(16, 200), ldi(17, 100), mul(16, 17), ldi(24, 0xFF), ldi(25, 0x00), adiw(24, 1), 0x0201, nop});
  for (int i = 0; i < 3; ++i) rig.step();
  EXPECT_EQ(rig.reg(0) | (rig.reg(1) << 8), 20000);
  for (int i = 0; i < 3; ++i) rig.step();
  EXPECT_EQ(rig.reg(24), 0x00);
  EXPECT_EQ(rig.reg(25), 0x01);
  rig.step();  // signed: 200 * 100 as -56 * 100
  EXPECT_EQ(static_cast<int16_t>(rig.reg(0) | (rig.reg(1) << 8)), -5600);
}

// An interrupt raised by its flag and enable: the instruction after the enable runs first, the
// entry pushes the return address and clears I, the vector runs, and the return comes back with I
// set.
TEST_F(CoreProgram, InterruptEntryAndReturn) {
  using namespace enc;
  std::vector<uint16_t> words(64, nop);
  words[0] = rjmp(39);        // to word 40
  words[32] = ldi(20, 0x77);  // vector 16: timer 0 overflow
  words[33] = reti;
  words[40] = sei;
  words[41] = ldi(21, 1);
  words[42] = ldi(22, 2);
  start(words);
  Vsim_top& m = rig.model();
  m.tim0_ovf_flag = 1;
  m.tim0_ovf_ie = 1;
  rig.settle();
  rig.step();  // the jump
  EXPECT_EQ(m.core_pc, 40u);
  rig.step();  // the enable
  EXPECT_EQ(m.core_sreg & 0x80, 0x80);
  const uint64_t before = m.cycle_count;
  rig.step();  // the next instruction, then the entry
  EXPECT_EQ(rig.reg(21), 1);
  EXPECT_EQ(m.core_pc, 32u);
  EXPECT_EQ(m.core_sreg & 0x80, 0);
  EXPECT_EQ(m.core_sp, 0x8FDu);
  EXPECT_EQ(rig.sram(0x8FF), 42);
  // One cycle of the instruction, three of the entry: the acknowledge (low byte pushed, vector
  // taken), the sequencer's second push step, and the cycle that writes the high byte while the
  // vector's word is fetched.
  EXPECT_EQ(m.cycle_count - before, 1u + 3u);
  m.tim0_ovf_flag = 0;  // the timer clears its flag on the acknowledge
  rig.settle();
  rig.step();
  EXPECT_EQ(rig.reg(20), 0x77);
  rig.step();
  EXPECT_EQ(m.core_pc, 42u);
  EXPECT_EQ(m.core_sreg & 0x80, 0x80);
  EXPECT_EQ(m.core_sp, 0x8FFu);
  rig.step();
  EXPECT_EQ(rig.reg(22), 2);
}

}  // namespace
}  // namespace kelto_b::test
