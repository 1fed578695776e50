// The I/O bus decode: slot of every address, master code and select, and the per-slot fan-out.
#include <gtest/gtest.h>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/io_decode.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

using io_decode::kNoSlot;
using io_decode::kSlotOfAddr;
using io_decode::kSlotRanges;
using io_decode::kSlots;

// Both positions hold in the bus register and in each slot's 31-bit copy. Around them lie the
// master code in bits 0 and 1, the read strobe in bit 10, data from bit 11 and the address from
// bit 19.
constexpr unsigned kSel = 8, kWe = 9;

// The mask test relies on each size being a power of two and each base being a multiple of it. For
// a range of 8 at 0x8C0, 0x8C7 & ~7 gives 0x8C0 and matches, while 0x8C8 does not.
TEST(IoSlotTable, EveryAddressBelongsToTheSlotWhoseRangeHoldsIt) {
  for (unsigned a = 0; a < 4096; ++a) {
    unsigned expected = kNoSlot;
    for (unsigned i = 0; i < kSlots; ++i)
      if ((a & ~(kSlotRanges[i].size - 1u)) == kSlotRanges[i].base) {
        // The scan goes on after a match, so a second range claiming the same address is reported
        // instead of being hidden by the first.
        EXPECT_EQ(expected, kNoSlot) << "slots overlap at " << a;
        expected = i;
      }
    // ASSERT ends the test at the first wrong address; a shifted range would otherwise print a
    // failure for each address it covers.
    ASSERT_EQ(kSlotOfAddr[a], expected) << "address 0x" << std::hex << a;
  }
}

struct EdgeCase {
  uint16_t addr;
  uint8_t slot;
};

// First and last address of every slot and of every gap between them.
TEST(IoSlotTable, FirstAndLastAddressOfEverySlotAndGap) {
  // These numbers are written out rather than taken from kSlotRanges, so a wrong range is caught
  // here even if the lookup table agrees with it. 63 is the value for an address in no slot.
  const EdgeCase cases[] = {
      {0x000, 0},  {0x003, 0},  {0x004, 1},  {0x017, 5},  {0x018, 63}, {0x01B, 63}, {0x01C, 6},
      {0x01F, 6},  {0x020, 63}, {0x02F, 63}, {0x030, 7},  {0x03F, 7},  {0x040, 8},  {0x043, 8},
      {0x044, 63}, {0x04F, 63}, {0x050, 9},  {0x051, 9},  {0x052, 63}, {0x05F, 63}, {0x060, 10},
      {0x067, 10}, {0x068, 63}, {0x06D, 63}, {0x06E, 11}, {0x06F, 11}, {0x070, 12}, {0x07F, 15},
      {0x080, 16}, {0x08F, 16}, {0x090, 17}, {0x093, 17}, {0x094, 63}, {0x09F, 63}, {0x0A0, 18},
      {0x0A3, 18}, {0x0A4, 63}, {0x0AF, 63}, {0x0B0, 42}, {0x0BF, 42}, {0x0C0, 41}, {0x0CF, 41},
      {0x0D0, 63}, {0x0FF, 63}, {0x100, 21}, {0x101, 21}, {0x102, 63}, {0x10F, 63}, {0x110, 19},
      {0x113, 19}, {0x114, 63}, {0x11F, 63}, {0x120, 25}, {0x123, 25}, {0x124, 63}, {0x13F, 63},
      {0x140, 24}, {0x15F, 24}, {0x160, 63}, {0x17F, 63}, {0x180, 27}, {0x1BF, 27}, {0x1C0, 39},
      {0x1FF, 39}, {0x200, 63}, {0x3FF, 63}, {0x400, 20}, {0x4FF, 20}, {0x500, 63}, {0x5DF, 63},
      {0x5E0, 38}, {0x5EF, 38}, {0x5F0, 63}, {0x5FF, 63}, {0x600, 32}, {0x61F, 32}, {0x620, 63},
      {0x67F, 63}, {0x680, 33}, {0x687, 33}, {0x688, 63}, {0x7FF, 63}, {0x800, 34}, {0x80F, 34},
      {0x810, 63}, {0x81F, 63}, {0x820, 35}, {0x82F, 35}, {0x830, 63}, {0x840, 36}, {0x84F, 36},
      {0x850, 63}, {0x860, 37}, {0x86F, 37}, {0x870, 63}, {0x89F, 63}, {0x8A0, 22}, {0x8AF, 22},
      {0x8B0, 63}, {0x8BF, 63}, {0x8C0, 26}, {0x8C7, 26}, {0x8C8, 63}, {0x9FF, 63}, {0xA00, 23},
      {0xA3F, 23}, {0xA40, 63}, {0xA7F, 63}, {0xA80, 28}, {0xA8F, 28}, {0xA90, 29}, {0xAAF, 30},
      {0xAB0, 31}, {0xABF, 31}, {0xAC0, 63}, {0xEFF, 63}, {0xF00, 40}, {0xF7F, 40}, {0xF80, 63},
      {0xFFF, 63}};
  for (const EdgeCase& c : cases) EXPECT_EQ(kSlotOfAddr[c.addr], c.slot) << std::hex << c.addr;
}

// bus_io_decode() uses bus_io_write as input and output: it adds the select bit and master code to
// the register, then the tests read them back from there and from the slot copies.
class IoDecodeTest : public PassLogicTest {
 protected:
  // An access held by the I/O bus register: address, write data, strobes, owning master.
  void access(uint16_t addr, bool write, uint8_t grant, uint8_t data = 0x5A) {
    // Select and master code start at zero, so whatever the tests find there was put in by the
    // decode. The read strobe is set even for a write, as no test here depends on it.
    m->bus_io_write = uint32_t{addr} << 19 | uint32_t{data} << 11 | uint32_t{write} << kWe | 1u << 10;
    m->bus_io_grant = grant;
    m->bus_io_decode();
  }
  uint32_t slot(unsigned i) {
    // Slot words are packed without padding: slot 1 starts at bit 31 and slot 26 at bit 806, so
    // they cannot be read as whole 32-bit words.
    return static_cast<uint32_t>(chip::get_field(m->bus_periph_word, 31 * i, 31));
  }
  // Slots whose select bit is set.
  std::vector<unsigned> selected() {
    // Returning the full list lets one comparison prove both that the right slot is selected and
    // that no other is.
    std::vector<unsigned> v;
    for (unsigned i = 0; i < kSlots; ++i)
      if ((slot(i) >> kSel) & 1u) v.push_back(i);
    return v;
  }
};

TEST_F(IoDecodeTest, MappedAccessSelectsItsSlotAndEverySlotCarriesTheWord) {
  access(0x8C7, true, 0b001);
  EXPECT_EQ(m->bus_io_slot_sel, 26);
  EXPECT_EQ(m->bus_io_unmapped, 0);
  EXPECT_EQ((m->bus_io_write >> kSel) & 1u, 1u);
  EXPECT_EQ(selected(), std::vector<unsigned>{26});
  // The select is masked out because it is the one bit that differs between slots; address, data,
  // strobes and master code must be identical in all of them.
  for (unsigned i = 0; i < kSlots; ++i)
    ASSERT_EQ(slot(i) & ~(1u << kSel), m->bus_io_write & ~(1u << kSel)) << "slot " << i;

  // One address past the end of slot 26 falls into a gap.
  access(0x8C8, true, 0b001);
  EXPECT_EQ(m->bus_io_slot_sel, 63);
  EXPECT_EQ(m->bus_io_unmapped, 1);
  EXPECT_EQ((m->bus_io_write >> kSel) & 1u, 0u);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ((slot(0) >> kWe) & 1u, 1u) << "the strobe reaches every slot, without a select";
}

TEST_F(IoDecodeTest, MasterCodeFollowsTheGrantAndNoGrantSelectsNothing) {
  // With several grant bits set the highest wins: 0b110 gives code 2, not 1.
  const std::pair<uint8_t, uint32_t> grants[] = {{0b110, 2}, {0b100, 2}, {0b010, 1}, {0b001, 0}};
  for (auto [grant, code] : grants) {
    access(0x5E3, false, grant);
    EXPECT_EQ(m->bus_io_write & 3u, code) << int{grant};
    EXPECT_EQ(selected(), std::vector<unsigned>{38});
    EXPECT_EQ(slot(38) & 3u, code);
  }
  // Code 0 also stands for the CPU, so the code cannot show that nobody owns the bus; only the
  // missing select does.
  access(0x5E3, false, 0);
  EXPECT_EQ((m->bus_io_write >> kSel) & 1u, 0u);
  EXPECT_TRUE(selected().empty());
}

TEST_F(IoDecodeTest, PeripheralResetDropsSelectsAndSlotStrobes) {
  // The reset must be set before access(), which runs the decode at once.
  m->rst_status = 0x80;
  access(0x040, true, 0b001);
  EXPECT_EQ((m->bus_io_write >> kWe) & 1u, 1u) << "the register still holds the write";
  EXPECT_EQ((m->bus_io_write >> kSel) & 1u, 0u);
  for (unsigned i = 0; i < kSlots; ++i) ASSERT_EQ(slot(i) & (1u << kSel | 1u << kWe), 0u) << i;
}

TEST_F(IoDecodeTest, DisabledSlotsLoseOnlyTheirOwnSelect) {
  struct Gate {
    uint16_t addr;
    unsigned slot;
    uint8_t Vsim_top::*enable;
  };
  const Gate gates[] = {{0xAB0, 31, &Vsim_top::sys_cfg_reg13_b5},
                        {0x840, 36, &Vsim_top::sys_cfg_reg13_b6},
                        {0x86F, 37, &Vsim_top::sys_cfg_reg13_b7}};
  for (const Gate& g : gates) {
    // All three enables are restored for each row, otherwise the one cleared by the previous row
    // would stay off.
    m->sys_cfg_reg13_b5 = m->sys_cfg_reg13_b6 = m->sys_cfg_reg13_b7 = 1;
    access(g.addr, true, 0b001);
    EXPECT_EQ(selected(), std::vector<unsigned>{g.slot});
    (*m).*g.enable = 0;
    // The decode has to run again, since clearing the enable does not by itself change the slot
    // words already formed.
    access(g.addr, true, 0b001);
    EXPECT_TRUE(selected().empty()) << g.slot;
    EXPECT_EQ((m->bus_io_write >> kSel) & 1u, 1u) << "the bus word still shows a mapped access";
    // The write strobe still arrives at the disabled slot, so a block must combine it with its own
    // select before acting on it.
    EXPECT_EQ((slot(g.slot) >> kWe) & 1u, 1u);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
