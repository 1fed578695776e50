// The boot ROM window at 0x1800: the table placed last entry first with its valid bits, the read port
// at the bus's index (taken on the same edge), a debug write into the window held until the next
// bus-clock edge, and the window the first evaluation leaves; in the build's own sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a {
namespace {

constexpr unsigned kLast = kConfig.boot_rom_last_index;  // 358 in kelto_a2, 365 in kelto_a1
constexpr unsigned kWindowWords = 1024;
constexpr unsigned kBus = net_base::clk_boot_rom_load;
// Request word of the bus's boot fetch: load strobe and word index.
constexpr unsigned kLoadBit = 10, kIndexLsb = 28;

uint16_t window_word(const Vsim_top& m, unsigned k) {
  return static_cast<uint16_t>(m.boot_rom_window[k / 2] >> (16 * (k % 2)));
}
unsigned mask_bit(const uint32_t* mask, unsigned k) { return (mask[k / 32] >> (k % 32)) & 1u; }

class BootRomWindow : public pass_test::PassLogicTest {
 protected:
  // Table entry k holds 0x1000 + k, valid for even k; the window is rebuilt at the next edge.
  void load_test_table() {
    for (unsigned k = 0; k <= kLast; ++k) {
      m->boot_rom_words[k] = static_cast<uint16_t>(0x1000 + k);
      m->boot_rom_word_valid[k] = (k % 2) == 0;
    }
    m->boot_rom_window_stale = 1;
    pulse(kBus);
  }
  // The bus asks for word `index` on the next edge.
  void request(unsigned index) {
    m->dbusif_boot_fetch_req = uint64_t{1} << kLoadBit | uint64_t{index} << kIndexLsb;
  }
  uint32_t peek(uint32_t address) {
    Verilated::dpiScope(m->dpiScope());
    uint32_t count = 1, type = 1, data = 0;
    m->dpiPeekMemory(&address, &count, &type, &data, 0);
    return data;
  }
  void poke(uint32_t address, uint32_t data) {
    Verilated::dpiScope(m->dpiScope());
    uint32_t count = 1, type = 1;
    m->dpiPokeMemory(&address, &count, &type, &data, 0);
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }
};

TEST(BootRomWindowPowerUp, ReadsZeroBeforeTheFirstEvaluation) {
  auto m = std::make_unique<Vsim_top>("TOP");
  for (uint32_t w : m->boot_rom_window) ASSERT_EQ(w, 0u);
  for (uint32_t w : m->boot_rom_mask) ASSERT_EQ(w, 0u);
  EXPECT_EQ(m->boot_rom_rdata, 0u);
}

// The first evaluation leaves the routine in the window: 0x1800 + 2k holds table entry last - k,
// low byte first, the rest of the window 0, the working copies equal to the window.
TEST_F(BootRomWindow, FirstEvaluationLeavesTheRoutineInTheWindow) {
  EXPECT_EQ(m->boot_rom_fill_count, kConfig.boot_rom_words);
  unsigned valid = 0;
  for (unsigned k = 0; k < kWindowWords; ++k) {
    const uint16_t expected = k <= kLast ? m->boot_rom_words[kLast - k] : 0;
    ASSERT_EQ(window_word(*m, k), expected) << k;
    const unsigned v = k <= kLast ? m->boot_rom_word_valid[kLast - k] : 0;
    ASSERT_EQ(mask_bit(m->boot_rom_mask, k), v) << k;
    valid += v;
  }
  EXPECT_EQ(valid, kConfig.boot_rom_valid_words);
  for (unsigned i = 0; i < 512; ++i) ASSERT_EQ(m->boot_rom_image[i], m->boot_rom_window[i]);
  for (unsigned i = 0; i < 32; ++i) ASSERT_EQ(m->boot_rom_mask_image[i], m->boot_rom_mask[i]);
  for (unsigned k : {0u, 1u, kLast}) {
    const uint16_t word = m->boot_rom_words[kLast - k];
    EXPECT_EQ(peek(0x1800 + 2 * k), word & 0xFFu) << k;
    EXPECT_EQ(peek(0x1801 + 2 * k), word >> 8) << k;
  }
  EXPECT_EQ(peek(0x1800 + 2 * (kLast + 1)), 0u);
  EXPECT_EQ(peek(0x1FFF), 0u);
}

TEST_F(BootRomWindow, TableIsPlacedLastEntryFirst) {
  load_test_table();
  EXPECT_EQ(window_word(*m, 0), 0x1000 + kLast);  // 0x1166 in kelto_a2
  EXPECT_EQ(window_word(*m, kLast), 0x1000);
  EXPECT_EQ(window_word(*m, kLast + 1), 0);
  EXPECT_EQ(window_word(*m, kWindowWords - 1), 0);
  for (unsigned k = 0; k < 6; ++k) EXPECT_EQ(mask_bit(m->boot_rom_mask, k), (kLast - k) % 2 == 0 ? 1u : 0u) << k;
  EXPECT_EQ(mask_bit(m->boot_rom_mask, kLast + 1), 0u);
}

// The read port answers the index the bus asks for on the same edge: word << 2 and its valid bit;
// a word whose valid bit is clear is still read. The 9-bit index reaches words 0-511 only.
TEST_F(BootRomWindow, ReadPortAnswersTheIndexOfTheSameEdge) {
  load_test_table();
  const struct {
    unsigned index;
    uint32_t rdata;
    uint8_t rvalid;
  } cases[] = {
      {3, uint32_t{0x1000 + kLast - 3} << 2, (kLast - 3) % 2 == 0},  // 0x458C, 0 in kelto_a2
      {0, uint32_t{0x1000 + kLast} << 2, kLast % 2 == 0},
      {kLast, 0x1000u << 2, 1},
      {kLast + 1, 0, 0},
      {511, 0, 0},
  };
  for (const auto& c : cases) {
    request(c.index);
    pulse(kBus);
    EXPECT_EQ(m->boot_rom_index, c.index);
    EXPECT_EQ(m->boot_rom_rdata, c.rdata) << c.index;
    EXPECT_EQ(m->boot_rom_rvalid, c.rvalid) << c.index;
  }
  // Without the load strobe the index holds; in the peripheral reset it is 0.
  m->dbusif_boot_fetch_req = uint64_t{5} << kIndexLsb;
  pulse(kBus);
  EXPECT_EQ(m->boot_rom_index, 511u);
  request(7);
  m->rst_status = 1u << 7;
  pulse(kBus);
  EXPECT_EQ(m->boot_rom_index, 0u);
  EXPECT_EQ(m->boot_rom_rdata, uint32_t{0x1000 + kLast} << 2);
}

// A debug write into the window holds until the next bus-clock edge, which restores the table's
// word; the rebuilt window equals the one the first evaluation built.
TEST_F(BootRomWindow, DebugWriteIsReplacedAtTheNextBusEdge) {
  const std::vector<uint32_t> before(m->boot_rom_window, m->boot_rom_window + 512);
  const uint32_t original = peek(0x1801);
  poke(0x1801, original ^ 0xFF);
  poke(0x1FFE, 0x5A);
  EXPECT_EQ(peek(0x1801), original ^ 0xFF);
  EXPECT_EQ(peek(0x1FFE), 0x5Au);
  pulse(kBus);
  EXPECT_EQ(peek(0x1801), original);
  EXPECT_EQ(peek(0x1FFE), 0u);
  EXPECT_EQ(std::vector<uint32_t>(m->boot_rom_window, m->boot_rom_window + 512), before);
  EXPECT_EQ(m->boot_rom_fill_count, kConfig.boot_rom_words);
  EXPECT_EQ(m->boot_rom_window_stale, 0u);
}

// The window read by the fetch port: a poked word reaches the read port on the next edge only as
// the table's word (the edge rebuilds first, then reads).
TEST_F(BootRomWindow, ReadPortNeverServesAPokedWord) {
  poke(0x1800, 0x00);
  poke(0x1801, 0x00);
  request(0);
  pulse(kBus);
  EXPECT_EQ(m->boot_rom_rdata, uint32_t{m->boot_rom_words[kLast]} << 2);
}

}  // namespace
}  // namespace kelto_a
