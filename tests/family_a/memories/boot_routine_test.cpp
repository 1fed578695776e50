// The boot routine's image: the checked-in tables are the assembled source, they fit the window's
// table with the padding 0, carry 152 valid bits on words that every path fetches alike, the two
// builds differ only where the smaller build does something else, and the initial block loads the
// table last word first.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_a/memories/boot_rom_image.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

std::string source() {
  std::ifstream in(KELTO_BOOT_ROUTINE_SOURCE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

tisk_asm::Program assembled(const char* build) {
  tisk_asm::Options options;
  options.defines[build] = 1;
  return tisk_asm::assemble(source(), options);
}

struct Build {
  const char* name;
  const uint16_t* words;
  const uint8_t* valid;
  std::size_t size;  // table entries
};
const Build kBuilds[] = {
    {"kelto_a2", boot_routine_kelto_a2::words.data(), boot_routine_kelto_a2::valid.data(),
     boot_routine_kelto_a2::words.size()},
    {"kelto_a1", boot_routine_kelto_a1::words.data(), boot_routine_kelto_a1::valid.data(),
     boot_routine_kelto_a1::words.size()},
};

TEST(BootRoutine, CheckedInTablesAreTheAssembledSource) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    tisk_asm::Program p = assembled(b.name);
    ASSERT_LE(p.words.size(), b.size);
    for (std::size_t i = 0; i < b.size; ++i) {
      const bool placed = i < p.words.size();
      ASSERT_EQ(b.words[i], placed ? p.words[i] : 0) << "word " << i << ": regenerate the image";
      ASSERT_EQ(b.valid[i], placed ? p.marked[i] : 0) << "word " << i << ": regenerate the image";
    }
  }
}

TEST(BootRoutine, FitsTheTableWith152ValidWordsAndAnUnmarkedLastEntry) {
  EXPECT_EQ(boot_routine_kelto_a2::words.size(), 359u);
  EXPECT_EQ(boot_routine_kelto_a1::words.size(), 366u);
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    tisk_asm::Program p = assembled(b.name);
    EXPECT_TRUE(std::all_of(p.used.begin(), p.used.end(), [](uint8_t u) { return u == 1; }))
        << "the routine has no gaps";
    std::size_t marked = 0;
    for (std::size_t i = 0; i < b.size; ++i) marked += b.valid[i];
    EXPECT_EQ(marked, 152u);
    EXPECT_EQ(b.valid[b.size - 1], 0) << "table entry 0 is unmarked";
  }
  EXPECT_EQ(kConfig.boot_rom_valid_words, 152u);
}

// Control transfers: after them the next word may be fetched or not, so it carries no valid bit.
bool transfersControl(uint16_t w) {
  struct Form {
    uint16_t value, mask;
  };
  static constexpr Form kForms[] = {
      {0xC000, 0xE000},  // relative jump and call
      {0x940C, 0xFE0C},  // absolute jump and call
      {0x9409, 0xFEEF},  // indirect jumps and calls
      {0x9508, 0xFF8F},  // returns
      {0xF000, 0xF800},  // conditional branches
      {0x1000, 0xFC00},  // compare and skip
      {0x9900, 0xFD00},  // I/O bit skips
      {0xFC00, 0xFC00},  // register bit skips
  };
  for (const Form& f : kForms)
    if ((w & f.mask) == f.value) return true;
  return false;
}

bool twoWords(uint16_t w) {
  return (w & 0xFE0F) == 0x9000 || (w & 0xFE0F) == 0x9200 || (w & 0xFE0C) == 0x940C;
}

TEST(BootRoutine, NoValidWordFollowsAJumpBranchOrSkip) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    tisk_asm::Program p = assembled(b.name);
    uint16_t previous = 0;  // first word of the instruction before the current one
    for (std::size_t a = 0; a < p.words.size();) {
      const std::size_t n = twoWords(p.words[a]) ? 2 : 1;
      if (p.marked[a]) {
        EXPECT_FALSE(transfersControl(previous)) << "word " << a;
      }
      if (n == 2) {  // both words of an instruction are marked alike
        EXPECT_EQ(p.marked[a], p.marked[a + 1]) << "word " << a;
      }
      previous = p.words[a];
      a += n;
    }
  }
}

// Listing lines with code: source text and words.
std::vector<std::pair<std::string, std::string>> codeLines(const tisk_asm::Program& p) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream in(p.listing);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 18 || line[0] == ' ') continue;
    out.emplace_back(line.substr(18), line.substr(6, 10));
  }
  return out;
}

TEST(BootRoutine, BuildsDifferOnlyInTheDelayTheProbeTheSramRangeAndTheRowSize) {
  tisk_asm::Program a2 = assembled("kelto_a2");
  tisk_asm::Program a1 = assembled("kelto_a1");
  // Same instructions marked, in the same order.
  auto markedSource = [](const tisk_asm::Program& p) {
    std::vector<std::string> out;
    std::istringstream in(p.listing);
    for (std::string line; std::getline(in, line);)
      if (line.size() > 18 && line[16] == '*') out.push_back(line.substr(18));
    return out;
  };
  EXPECT_EQ(markedSource(a2), markedSource(a1));

  // Lines both builds assemble: the words differ only where an operand is a jump target (the
  // smaller build's longer delay set-up moves everything after it) or one of the build's values.
  std::set<std::string> names = {"SRAM_FIRST", "USER_ROW_BYTES", "ERASE_PROBE"};
  for (const auto& [label, address] : a2.labels) names.insert(label);
  auto l2 = codeLines(a2), l1 = codeLines(a1);
  std::size_t j = 0, common = 0;
  for (const auto& [text, words] : l2) {
    std::size_t k = j;
    while (k < l1.size() && l1[k].first != text) ++k;
    if (k == l1.size()) continue;  // only in kelto_a2
    j = k + 1;
    ++common;
    if (l1[k].second == words) continue;
    const std::string operands = text.substr(text.find_first_not_of(' '));
    bool named = false;
    for (const std::string& n : names)
      if (operands.find(n) != std::string::npos) named = true;
    EXPECT_TRUE(named) << "differs between the builds: " << text;
  }
  EXPECT_GT(common, l2.size() - 12) << "lines of kelto_a2 found in kelto_a1";
  EXPECT_EQ(a1.words.size() - a2.words.size(), 5u);
}

TEST(BootRoutine, InitialBlockLoadsTheTableLastWordFirst) {
  auto m = std::make_unique<Vsim_top>("TOP");
  m->_initial__TOP__1(m->m_symsp);
  const std::size_t last = kConfig.boot_rom_words - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    ASSERT_EQ(m->boot_rom_words[i], boot_routine::words[last - i]) << i;
    ASSERT_EQ(m->boot_rom_word_valid[i], boot_routine::valid[last - i]) << i;
  }
  // The routine's first instruction, at 0x1800, reads sys_cfg_reg0 directly.
  EXPECT_EQ(m->boot_rom_words[last], 0x9100);
  EXPECT_EQ(m->boot_rom_words[last - 1], 0x0F00);
  EXPECT_EQ(m->boot_rom_words[0], 0);
  EXPECT_EQ(m->boot_rom_word_valid[0], 0);
}

}  // namespace
}  // namespace kelto_a
