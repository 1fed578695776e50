// Fuse-space access, the watch-hit test and the watchable access kinds of the family A
// debug-access port.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

class Fuses : public ::testing::Test {
 protected:
  void SetUp() override {
    top = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(top->dpiScope());
    // Give every row a recognisable content: row tag in the high nibble, index in the low bits.
    for (size_t i = 0; i < top->sig_row.size(); ++i) top->sig_row[i] = static_cast<uint16_t>(0x5100 + i);
    for (size_t i = 0; i < top->info_row.size(); ++i) top->info_row[i] = static_cast<uint8_t>(0x40 + i);
    for (size_t i = 0; i < top->fuse_bytes.size(); ++i) top->fuse_bytes[i] = static_cast<uint8_t>(0x80 + i);
    for (size_t i = 0; i < top->user_row.size(); ++i) top->user_row[i] = static_cast<uint8_t>(0xC0 + i);
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }
  uint32_t peek(uint32_t a) { return top->dpiPeekFuses(&a); }
  void poke(uint32_t a, uint32_t v) { top->dpiPokeFuses(&a, &v); }

  std::unique_ptr<Vsim_top> top;
};

// Entries repeat every (index mask + 1) addresses inside each row's block; the build's row size
// sets the mask, so no address reaches past a row.
TEST_F(Fuses, DecodeByAddress) {
  const uint32_t m = kConfig.dpi_row_index_mask;
  const struct {
    uint32_t address;
    uint32_t expected;
  } cases[] = {
      {0x1100, 0x5100},
      {0x1102, 0x5102},
      {0x1100 + m, 0x5100 + m},
      {0x1100 + m + 1, 0x5100},  // wraps within the signature block
      {0x11FF, 0x5100 + (0xFF & m)},
      {0x11140, 0x5100},  // bits 31..16 are ignored
      {0xFFFF1101, 0x5101},
      {0x1200, 0x40},
      {0x1207, 0x47},
      {0x127F, 0x40 + (0x7F & m)},
      {0x1280, 0x80},
      {0x128A, 0x8A},
      {0x12FF, 0x80 + (0x7F & m)},
      {0x1300, 0xC0},
      {0x137F, 0xC0 + (0x7F & m)},
      {0x0000, 0x80},
      {0x000A, 0x8A},
      {0x003F, 0x80 + (0x3F & m)},
      // Outside the fuse space.
      {0x0040, 0},
      {0x1000, 0},
      {0x10FF, 0},
      {0x1380, 0},
      {0x1400, 0},
      {0xFFFF, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(peek(c.address), c.expected) << std::hex << c.address;
}

TEST_F(Fuses, PokeStoresTheEntryWidth) {
  poke(0x1100, 0x12345);
  EXPECT_EQ(top->sig_row[0], 0x2345);
  EXPECT_EQ(peek(0x1100), 0x2345u);
  const uint32_t core = 0;
  EXPECT_EQ(top->dpiGetSignature(&core) >> 16, 0x45u);
  poke(0x000A, 0x13B);
  EXPECT_EQ(top->fuse_bytes[10], 0x3B);
  EXPECT_EQ(peek(0x128A), 0x3Bu);
  poke(0x1205, 0x77);
  EXPECT_EQ(top->info_row[5], 0x77);
  poke(0x1301, 0x66);
  EXPECT_EQ(top->user_row[1], 0x66);
}

TEST_F(Fuses, PokeOutsideTheFuseSpaceChangesNothing) {
  auto before = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()), sizeof(SignalStore));
  for (uint32_t a : {0x0040u, 0x1400u, 0x1380u, 0x2000u, 0xFFFFu, 0x80001000u}) poke(a, 0xA5);
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()),
                        sizeof(SignalStore)),
            0);
}

TEST_F(Fuses, SupportedAccessTypes) {
  const uint32_t expected[] = {0xF, 0xE, 0xE, 0xA, 0xE, 0, 0, 0};
  for (uint32_t type = 0; type < 8; ++type) EXPECT_EQ(top->dpiGetSupportedAccessType(&type, 0), expected[type]);
  const uint32_t huge = 0xFFFFFFFF;
  EXPECT_EQ(top->dpiGetSupportedAccessType(&huge, 0), 0u);
}

class Watch : public Fuses {
 protected:
  uint32_t check(uint32_t address, uint32_t size, uint32_t& kinds, uint32_t type) {
    return top->dpiCheckWatchHit(&address, &size, &kinds, &type, 0);
  }
  // A data-bus access at a data-space address with its read (bit 8) and write (bit 9) bits.
  void dataAccess(uint32_t address, bool read, bool write) {
    top->bus_data_word = (uint64_t{address} << 18) | (uint64_t{read} << 8) | (uint64_t{write} << 9);
  }
};

TEST_F(Watch, DataBusAccessHitsDataAndEepromWatches) {
  dataAccess(0x3000, true, false);
  uint32_t kinds = 6 | 0x100;  // bits above 2 survive a hit
  EXPECT_EQ(check(0x3000, 1, kinds, 1), 0x3000u);
  EXPECT_EQ(kinds, 0x102u);
  EXPECT_EQ(top->sim_watch_addr, 0x3000u);
  EXPECT_EQ(top->sim_watch_kind, 2);

  kinds = 4;  // a write watch does not see a read
  EXPECT_EQ(check(0x3000, 1, kinds, 1), 0xFFFFFFFFu);
  EXPECT_EQ(kinds, 4u);

  dataAccess(0x1410, false, true);
  kinds = 6;
  EXPECT_EQ(check(0x1400, 0x100, kinds, 2), 0x1410u);
  EXPECT_EQ(kinds, 4u);
}

TEST_F(Watch, RangeBounds) {
  dataAccess(0x2005, true, true);
  const struct {
    uint32_t address, size;
    bool hit;
  } cases[] = {
      {0x2005, 1, true},  {0x2000, 6, true},         {0x2000, 5, false},
      {0x2006, 10, false}, {0x2005, 0, false},       // size 0 never hits
      {0xFFFFFF00, 0x3000, false},                    // the end passes 2^32
      {0, 0xFFFFFFFF, true},
  };
  for (const auto& c : cases) {
    uint32_t kinds = 6;
    EXPECT_EQ(check(c.address, c.size, kinds, 1) != 0xFFFFFFFFu, c.hit) << std::hex << c.address << "+" << c.size;
    EXPECT_EQ(kinds, 6u);  // the access was both a read and a write
  }
}

TEST_F(Watch, RegisterFileAndIoSources) {
  top->cpu_watch_reg_addr = 17;
  top->cpu_watch_reg_kind = 1;
  uint32_t kinds = 6;
  EXPECT_EQ(check(16, 2, kinds, 3), 17u);
  EXPECT_EQ(kinds, 2u) << "the register file only ever reports reads";

  top->bus_periph_word[0] = (0x0A26u << 19) | (1u << 10);  // a write of I/O 0x0A26
  kinds = 6;
  EXPECT_EQ(check(0x0A20, 0x20, kinds, 4), 0x0A26u);
  EXPECT_EQ(kinds, 4u);
}

TEST_F(Watch, FlashAndUnknownTypesNeverHit) {
  dataAccess(0, true, true);
  for (uint32_t type : {0u, 5u, 6u, 0xFFFFFFFFu}) {
    uint32_t kinds = 6;
    EXPECT_EQ(check(0, 0xFFFFFFFF, kinds, type), 0xFFFFFFFFu) << type;
    EXPECT_EQ(top->sim_watch_addr, 0xFFFFFFFFu);
    EXPECT_EQ(top->sim_watch_kind, 0);
  }
}

}  // namespace
}  // namespace kelto_a
