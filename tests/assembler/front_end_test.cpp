// The text front end: operand syntax, labels and constants, conditional blocks, marked words,
// placement, listing and the errors each carrying its line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "host/ihex.h"

namespace {

using tisk_asm::assemble;
using tisk_asm::AssemblyError;
using tisk_asm::Options;
using tisk_asm::Program;

// Relies on assemble() throwing AssemblyError for a bad source, so an unexpected diagnostic ends
// the calling test instead of coming back as an empty or partial word list.
std::vector<uint16_t> words(const std::string& source, const Options& options = {}) {
  return assemble(source, options).words;
}

// The diagnostics of a source that must fail.
std::vector<tisk_asm::Diagnostic> errorsOf(const std::string& source, const Options& options = {}) {
  Program p;
  std::vector<tisk_asm::Diagnostic> d;
  // EXPECT, not ASSERT: the helper returns a value, and ASSERT_* only works in functions returning
  // void. After a failure here it still returns whatever was collected, so callers check the size
  // before indexing.
  EXPECT_FALSE(tisk_asm::tryAssemble(source, options, p, d)) << source;
  return d;
}

// Each line is assembled as a whole program of its own, so the expected vector is the complete
// output and an extra or missing second word shows up too.
TEST(FrontEnd, OperandSyntaxOfEveryAddressingShape) {
  struct Case {
    const char* line;
    std::vector<uint16_t> expect;
  };
  // Operands are scattered over the word. For loadk r16, 0xA5 the immediate's nibbles surround the
  // register number less 16: E, A, 0, 5. In load r2, [z+63] the six displacement bits land in bit
  // 13, bits 11-10 and bits 2-0, giving 0xAC27; [Z+32] sets bit 13 alone. A zero displacement, [ Y
  // + 0 ], must encode exactly like [Y]. A register pair may be written in full, r25:r24, or by
  // its low register, r30. Register, pointer and status bit names are accepted in either case or
  // as shown by number.
  const Case cases[] = {
      {"add r1, r31", {0x0E1F}},
      {"loadk r16, 0xA5", {0xEA05}},
      {"loadk R31, -1", {0xEFFF}},
      {"addw r25:r24, 1", {0x9601}},
      {"subw r30, 63", {0x97FF}},
      {"copyw r31:r30, r1:r0", {0x01F0}},
      {"load r2, [X]", {0x902C}},
      {"load r2, [X+]", {0x902D}},
      {"load r2, [-X]", {0x902E}},
      {"load r2, [Y]", {0x8028}},
      {"load r2, [ Y + 0 ]", {0x8028}},
      {"load r2, [Y+1]", {0x8029}},
      {"load r2, [z+63]", {0xAC27}},
      {"load r2, [-Z]", {0x9022}},
      {"store [Y+], r3", {0x9239}},
      {"store [Z+32], r3", {0xA230}},
      {"store [-Y], r3", {0x923A}},
      {"load r4, [0x3FFF]", {0x9040, 0x3FFF}},
      {"store [0x42], r4", {0x9240, 0x0042}},
      {"loadp r5, [Z+]", {0x9055}},
      {"loadpx r5, [Z]", {0x9056}},
      {"loadp", {0x95C8}},
      {"loadpx", {0x95D8}},
      {"ioread r0, 0x3F", {0xB60F}},
      {"iowrite 0x10, r17", {0xBB10}},
      {"ioset 0x1F, 7", {0x9AFF}},
      {"skipioclr 1, 0", {0x9908}},
      {"skipset r9, 3", {0xFE93}},
      {"t2bit r1, 2", {0xF812}},
      {"bit2t r1, 2", {0xFA12}},
      {"sset T", {0x9468}},
      {"sclr I", {0x94F8}},
      {"sset 3", {0x9438}},
      {"jump 0x1234", {0x940C, 0x1234}},
      {"call 0", {0x940E, 0x0000}},
      {"ireturn", {0x9518}},
      {"callzx", {0x9519}},
      {"storep", {0x95E8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(words(c.line), c.expect);
  }
}

TEST(FrontEnd, LabelsForwardAndBackwardConstantsAndExpressions) {
  // Relative offsets count from the word after the instruction: brclr at 2 to fwd at 4 is +1,
  // rjump at 3 back to 2 is -2, and rcall $ at 4 is -1 because $ is the instruction's own address.
  // BASE + 2*SIZE is 0x3800 + 24 = 0x3818, hence the immediates 0x18 and 0x38. The raw string
  // hands '\n' over as a backslash and an n, so the assembler itself has to decode the escape.
  Program p = assemble(R"(
        .equ SIZE, end - start      ; a constant from labels defined later
        .equ BASE, 0x3800
start:  loadk r30, lo(BASE + 2*SIZE)
        loadk r31, hi(BASE + 2*SIZE)
back:   brclr Z, fwd                 // forward branch
        rjump back
fwd:    rcall $
        .word SIZE, 0b1010, 'A', '\n', -1, (1 << 4) | 3 ^ 1, 7 % 4 * 3
end:
  )");
  EXPECT_EQ(p.label("start"), 0);
  // Five one-word instructions fill 0-4 and the seven .word values fill 5-11, so end is 12 and
  // SIZE, which is end - start, is 12 as well.
  EXPECT_EQ(p.label("end"), 12);
  EXPECT_EQ(p.constants.at("SIZE"), 12);
  // The last value, 9, pins % and * to equal precedence from left to right: (7 % 4) * 3. Grouping
  // the product first would give 7 % 12 = 7.
  EXPECT_EQ(p.words, (std::vector<uint16_t>{0xE1E8, 0xE3F8, 0xF409, 0xCFFE, 0xDFFF, 12, 10, 'A',
                                            '\n', 0xFFFF, 0x12, 9}));
}

TEST(FrontEnd, ConditionalBlocksFollowTheBuildName) {
  // The .ifnot sits inside the .else branch so that nesting is tested both ways. When the outer
  // branch is skipped, the inner .endif must close only the inner block, or the outer .endif would
  // be left over and the final break would no longer be common to both builds.
  const std::string src = R"(
.if kelto_a1
        loadk r16, 1
.else
        loadk r16, 2
  .ifnot kelto_a1
        nop
  .endif
.endif
        break
)";
  Options a1;
  a1.defines["kelto_a1"] = 1;
  Options a2;
  // This build never defines kelto_a1, so the source also shows that .if and .ifnot take an
  // undefined name as false rather than reporting it.
  a2.defines["kelto_a2"] = 1;
  EXPECT_EQ(words(src, a1), (std::vector<uint16_t>{0xE001, 0x9598}));
  EXPECT_EQ(words(src, a2), (std::vector<uint16_t>{0xE002, 0x0000, 0x9598}));
  // Names defined only in a skipped block do not exist; errors inside it are not reported.
  EXPECT_EQ(words(".if kelto_a1\nx: bogus r99\n.endif\nloadk r16, 3\n", a2),
            (std::vector<uint16_t>{0xE003}));
}

TEST(FrontEnd, MarkedBlocksMarkEveryWordTheyPlace) {
  Program p = assemble(R"(
        nop
.mark
        load r1, [0x100]
        inc r1
.endmark
        nop
.mark
        .word 5
.endmark
)");
  // Marks are kept per word, not per instruction: the load with an absolute address takes words 1
  // and 2 and both are marked, so with inc and the .word value the count is 4.
  EXPECT_EQ(p.marked, (std::vector<uint8_t>{0, 1, 1, 1, 0, 1}));
  EXPECT_EQ(p.markedCount(), 4u);
  // The star follows the column of the second word. An unmarked one-word line keeps both columns
  // blank, which is why the next check looks for eight spaces after the word.
  EXPECT_NE(p.listing.find("0001  9010 0100 *"), std::string::npos) << p.listing;
  EXPECT_NE(p.listing.find("0000  0000        "), std::string::npos) << p.listing;
}

TEST(FrontEnd, OrgLeavesErasedGapsAndRefusesOverlaps) {
  Program p = assemble("nop\n.org 3\nbreak\n");
  // Skipped words read as 0xFFFF, the same value a program could place itself, so only `used`
  // tells a gap from real content. bytes() gives each word low byte first: 0x9598 becomes 98 95.
  EXPECT_EQ(p.words, (std::vector<uint16_t>{0x0000, 0xFFFF, 0xFFFF, 0x9598}));
  EXPECT_EQ(p.used, (std::vector<uint8_t>{1, 0, 0, 1}));
  EXPECT_EQ(p.bytes(), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x98, 0x95}));

  auto d = errorsOf("nop\njump 0\n.org 2\nnop\n");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].text(), "line 4: word address 0x0002 is already used");
}

TEST(FrontEnd, EveryErrorIsReportedWithItsLine) {
  struct Case {
    const char* source;
    const char* error;  // the text of the only diagnostic
  };
  // The reach cases sit one step past each limit: from address 100 the offset to 36 is 36 - 101 =
  // -65 and to 165 it is 64; from 0, rjump 2049 gives 2048. Some errors are charged to a line
  // other than the last one read: an unclosed .mark or .if to the line that opened it, and a
  // circular constant to the line that uses it. A label defined further down is no use to .org,
  // since its address would depend on the .org itself.
  const Case cases[] = {
      {"andk r15, 1", "line 1: Rd must be r16-r31, got r15"},
      {"\nfmuls r16, r24", "line 2: Rr must be r16-r23, got r24"},
      {"copyw r1, r2", "line 1: Rd must be an even register, got r1"},
      {"addw r23:r22, 1", "line 1: register pair must be r24-r31, got r22"},
      {"copyw r3:r1, r0", "line 1: register pair 'r3:r1' must name rN+1:rN"},
      {"copyw r2:r1, r0", "line 1: register pair 'r2:r1' must start at an even register"},
      {"add r1:r0, r2", "line 1: single register expected, got 'r1:r0'"},
      {"ork r16, 0x100", "line 1: immediate 256 out of range -128-255"},
      {"addw r24, 64", "line 1: immediate 0x40 out of range 0x0-0x3F"},
      {"load r0, [Y+64]", "line 1: displacement 0x40 out of range 0x1-0x3F"},
      {"load r0, [Y+-1]", "line 1: displacement -1 out of range 0x1-0x3F"},
      {"load r0, [X+1]", "line 1: the X pointer takes no displacement"},
      {"loadp r0, [Y]", "line 1: 'loadp' reads through [Z] or [Z+]"},
      {"ioread r0, 64", "line 1: I/O register 0x40 out of range 0x0-0x3F"},
      {"ioclr 32, 0", "line 1: I/O register 0x20 out of range 0x0-0x1F"},
      {"skipclr r0, 8", "line 1: bit 8 out of range 0-7"},
      {"brset 8, 0", "line 1: status bit 8 out of range 0-7"},
      {".org 100\nbrset C, 36", "line 2: branch target out of reach: offset -65, allowed -64-63"},
      {".org 100\nbrset C, 165", "line 2: branch target out of reach: offset 64, allowed -64-63"},
      {"rjump 2049", "line 1: relative target out of reach: offset 2048, allowed -2048-2047"},
      {"rjump missing", "line 1: undefined symbol 'missing'"},
      {".org 5\nrjump -1", "line 2: relative target address -1 out of range 0x0-0xFFFF"},
      {"brset C, 0x10000", "line 1: branch target address 0x10000 out of range 0x0-0xFFFF"},
      {"a: nop\na: nop", "line 2: 'a' already defined (line 1)"},
      {".equ a, 1\na: nop", "line 2: 'a' already defined (line 1)"},
      {"r5: nop", "line 1: 'r5' is reserved"},
      {"frob r1", "line 1: unknown instruction 'frob'"},
      {"add r1", "line 1: 'add' takes 2 operands, got 1"},
      {"inc 5", "line 1: register expected, got '5'"},
      {"loadk r16, r17", "line 1: value expected, got 'r17'"},
      {"loadk r16, r17 + 1", "line 1: register r17 where a value is expected"},
      {"load r1, r2", "line 1: memory operand [..] expected, got 'r2'"},
      {".word 0x10000", "line 1: word value 65536 out of range -32768-65535"},
      {".word 1 +", "line 1: missing operand in expression"},
      {".word 1/0", "line 1: division by zero"},
      {".word 0b102", "line 1: bad number '0b102'"},
      {".word 0x1g", "line 1: bad number '0x1g'"},
      {".equ a, b\n.equ b, a\n.word a", "line 3: constant 'a' refers to itself"},
      {".org 0x10000", "line 1: '.org' address out of range 0x0-0xFFFF"},
      {".org 0xFFFF\njump 0", "line 2: program beyond word address 0xFFFF"},
      {".org later\nlater: nop", "line 1: undefined symbol 'later'"},
      {".mark\n.mark\n.endmark", "line 2: '.mark' inside a marked block (opened on line 1)"},
      {".mark\nnop", "line 1: '.mark' without '.endmark'"},
      {".endmark", "line 1: '.endmark' without '.mark'"},
      {".if x\nnop", "line 1: '.if' without '.endif'"},
      {".else", "line 1: '.else' without '.if'"},
      {".if x\n.else\n.else\n.endif", "line 3: second '.else' (the '.if' is on line 1)"},
      {".endif", "line 1: '.endif' without '.if'"},
      {".bogus", "line 1: unknown directive '.bogus'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto d = errorsOf(c.source);
    // Exactly one diagnostic is required, so a mistake must not set off follow-on errors; the
    // second one is printed when there is more than one. ASSERT guards d[0] and also ends the
    // whole table at the first case with a wrong count.
    ASSERT_EQ(d.size(), 1u) << (d.size() > 1 ? d[1].text() : "");
    EXPECT_EQ(d[0].text(), c.error);
  }
}

TEST(FrontEnd, ErrorsOfSeveralLinesAreAllReportedInLineOrder) {
  try {
    assemble("loadk r1, 1\nnop\nrjump nowhere\nioread r0, 99\n");
    FAIL() << "no error";
  } catch (const AssemblyError& e) {
    ASSERT_EQ(e.diagnostics().size(), 3u);
    EXPECT_EQ(e.diagnostics()[0].line, 1);
    EXPECT_EQ(e.diagnostics()[1].line, 3);
    EXPECT_EQ(e.diagnostics()[2].line, 4);
    EXPECT_NE(std::string(e.what()).find("line 3: undefined symbol 'nowhere'"), std::string::npos);
  }
}

TEST(FrontEnd, CommentsAndCase) {
  // The quoted semicolon must not start a comment: its code 0x3B is the immediate, which gives
  // 0xE30B.
  EXPECT_EQ(words("  LOADK R16, ';'  ; a semicolon in a character\n// whole line\nNOP // end\n"),
            (std::vector<uint16_t>{0xE30B, 0x0000}));
}

TEST(FrontEnd, IntelHexOfTheUsedWordsReadsBackThroughTheHostParser) {
  // HEX addresses count bytes, so word 0x20 becomes 0x40 and word 0x7FFF becomes 0xFFFE. The gaps
  // are left out of the file instead of being written as 0xFFFF, which is why three separate runs
  // come back.
  Program p = assemble("loadk r16, 1\n.org 0x20\n.fill 9, 0x1234\n.org 0x7FFF\nbreak\n");
  std::istringstream in(tisk_asm::intelHex(p));
  ihex::Image image;
  std::string error;
  ASSERT_TRUE(ihex::parse(in, "x.hex", 0x10000, image, error)) << error;
  ASSERT_EQ(image.runs.size(), 3u);
  EXPECT_EQ(image.runs[0].address, 0u);
  EXPECT_EQ(image.runs[0].bytes, (std::vector<uint8_t>{0x01, 0xE0}));
  EXPECT_EQ(image.runs[1].address, 0x40u);
  EXPECT_EQ(image.runs[1].bytes.size(), 18u);
  // Nine words make 18 bytes, and the last is the high byte of 0x1234.
  EXPECT_EQ(image.runs[1].bytes[17], 0x12);
  EXPECT_EQ(image.runs[2].address, 0xFFFEu);
  EXPECT_EQ(image.runs[2].bytes, (std::vector<uint8_t>{0x98, 0x95}));

  // Word 0x8000 would start at byte 0x10000. The assembler accepts that address, so the refusal
  // must come from intelHex().
  EXPECT_THROW(tisk_asm::intelHex(assemble(".org 0x8000\nnop\n")), std::length_error);
}

}  // namespace
