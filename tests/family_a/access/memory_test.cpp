// Memory peek and poke of the family A debug-access port: which store and byte each memory type
// and address reaches, where a request is cut, and the I/O path with a bus write in flight.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "chip_common/wide_bits.h"
#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

constexpr uint32_t kFlash = 0, kData = 1, kEeprom = 2, kRegs = 3, kIo = 4, kFuseRows = 5;
constexpr bool kBig = KELTO_A_BUILD == 2;  // the three-bank, 48 KB build

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    top = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(top->dpiScope());
    // Every store gets a content that tells its bytes apart.
    for (size_t i = 0; i < top->flash_words.size(); ++i) top->flash_words[i] = static_cast<uint16_t>(0xA000 + i);
    for (size_t i = 0; i < top->eeprom_bytes.size(); ++i) top->eeprom_bytes[i] = static_cast<uint8_t>(0x11 + i);
    for (size_t i = 0; i < top->sig_row.size(); ++i) top->sig_row[i] = static_cast<uint16_t>(0x5100 + i);
    for (size_t i = 0; i < top->info_row.size(); ++i) top->info_row[i] = static_cast<uint8_t>(0x40 + i);
    for (size_t i = 0; i < top->fuse_bytes.size(); ++i) top->fuse_bytes[i] = static_cast<uint8_t>(0x80 + i);
    for (size_t i = 0; i < top->user_row.size(); ++i) top->user_row[i] = static_cast<uint8_t>(0xC0 + i);
    for (int i = 0; i < 512; ++i) top->boot_rom_window[i] = 0xB0B1B2B3u + static_cast<uint32_t>(i) * 0x04040404u;
    for (size_t i = 0; i < top->sram_bank0_words.size(); ++i) top->sram_bank0_words[i] = static_cast<uint16_t>(0x0000 + i);
    for (size_t i = 0; i < top->sram_bank1_words.size(); ++i) top->sram_bank1_words[i] = static_cast<uint16_t>(0x1000 + i);
    for (size_t i = 0; i < top->sram_bank2_words.size(); ++i) top->sram_bank2_words[i] = static_cast<uint16_t>(0x2000 + i);
  }
  void TearDown() override { Verilated::dpiScope(nullptr); }

  struct Result {
    uint32_t count, data;
  };
  Result peek(uint32_t type, uint32_t address, uint32_t count = 1) {
    uint32_t data = 0xDEADBEEF;
    top->dpiPeekMemory(&address, &count, &type, &data, 0);
    return {count, data};
  }
  uint32_t poke(uint32_t type, uint32_t address, uint32_t data, uint32_t count = 1) {
    top->dpiPokeMemory(&address, &count, &type, &data, 0);
    return count;
  }
  uint8_t flashByte(uint32_t b) const { return static_cast<uint8_t>(top->flash_words[b >> 1] >> (8 * (b & 1))); }
  uint8_t windowByte(uint32_t k) const { return static_cast<uint8_t>(chip::get_field(top->boot_rom_window, 8 * k, 8)); }

  std::unique_ptr<Vsim_top> top;
};

// One byte of every kind of place: memory type, address, and the byte it must read.
TEST_F(Memory, PeekReachesTheRightByte) {
  const uint32_t sram0 = 0x3800;  // bank 0 holds the top 2 KB in every build
  const uint32_t flashWindow = kConfig.dpi_mapped_flash_first;
  const struct {
    uint32_t type, address;
    uint32_t expected;
  } cases[] = {
      {kFlash, 0, 0x00},
      {kFlash, 1, 0xA0},
      {kFlash, 0x100, 0x80},  // word 0x80: 0xA080
      {kFlash, 0x3FFF, 0xBF},
      {kData, flashWindow, 0x00},
      {kData, flashWindow + 0x100, 0x80},
      {kData, flashWindow + 0x3FFF, 0xBF},
      {kData, 0x1100, 0x00},
      {kData, 0x1101, 0x51},  // high byte of signature entry 0
      {kData, 0x1102, 0x01},
      {kData, 0x1285, 0x85},
      {kData, 0x1301, 0xC1},
      {kData, 0x1400, 0x11},
      {kData, 0x1480, kBig ? 0x11u : 0x91u},  // the small EEPROM repeats in the upper half
      {kData, 0x1801, 0xB2},
      {kData, 0x1805, 0xB6},
      {kData, sram0, 0x00},
      {kData, sram0 + 3, 0x00},  // high byte of word 1
      {kData, sram0 + 2, 0x01},
      {kEeprom, 0, 0x11},
      {kEeprom, 0x80, kBig ? 0x11u : 0x91u},
      {kEeprom, 0xFF, kBig ? 0x90u : 0x10u},
      {kFuseRows, 0x05, 0x85},
      {kFuseRows, 0x80, 0x40},
      {kFuseRows, 0x9F, 0x5F},
  };
  for (const auto& c : cases) {
    const Result r = peek(c.type, c.address);
    EXPECT_EQ(r.count, 1u) << "type " << c.type << " at " << std::hex << c.address;
    EXPECT_EQ(r.data, c.expected) << "type " << c.type << " at " << std::hex << c.address;
  }
}

TEST_F(Memory, SramBanksOfTheThreeBankBuild) {
  if (!kBig) GTEST_SKIP() << "one bank in this build";
  EXPECT_EQ(peek(kData, 0x2800).data, 0x00u);  // bank 2, word 0 low
  EXPECT_EQ(peek(kData, 0x2801).data, 0x20u);
  EXPECT_EQ(peek(kData, 0x3001).data, 0x10u);  // bank 1
  EXPECT_EQ(peek(kData, 0x3801).data, 0x00u);  // bank 0
  EXPECT_EQ(peek(kData, 0x3FFE).data, 0xFFu);  // last word of bank 0: 0x03FF
  EXPECT_EQ(peek(kData, 0x3FFF).data, 0x03u);
}

// Addresses no store serves answer count 0 and data 0, and pokes there change nothing.
TEST_F(Memory, UnservedAddresses) {
  std::vector<std::pair<uint32_t, uint32_t>> cases = {
      {kFlash, kConfig.dpi_flash_bytes}, {kFlash, 0xFFFFFFFF}, {kData, 0x1140},  {kData, 0x1200},
      {kData, 0x127F},                   {kData, 0x12A0},      {kData, 0x1320},  {kData, 0x1500},
      {kData, 0x17FF},                   {kData, 0x2000},      {kData, 0x27FF},  {kData, 0x10000},
      {kData, 0x0020},                   {kEeprom, 0x100},     {kRegs, 0},       {kIo, 0x1100},
      {kIo, 0x4000},                     {kFuseRows, 0x20},    {kFuseRows, 0x7F}, {kFuseRows, 0xA0},
      {6, 0},                            {0xFFFFFFFF, 0},
  };
  if (!kBig) cases.insert(cases.end(), {{kData, 0x2800}, {kData, 0x37FF}, {kData, 0x4000}, {kData, 0xC000}});
  auto before = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()), sizeof(SignalStore));
  for (const auto& [type, address] : cases) {
    const Result r = peek(type, address, 4);
    EXPECT_EQ(r.count, 0u) << "type " << type << " at " << std::hex << address;
    EXPECT_EQ(r.data, 0u) << "type " << type << " at " << std::hex << address;
    EXPECT_EQ(poke(type, address, 0xA5A5A5A5, 4), 0u) << "type " << type << " at " << std::hex << address;
  }
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()),
                        sizeof(SignalStore)),
            0);
}

TEST_F(Memory, RequestsAreCutAtTheRangeEnd) {
  const uint32_t last = kConfig.dpi_flash_bytes - 2;
  const Result r = peek(kFlash, last, 4);
  EXPECT_EQ(r.count, 2u);
  EXPECT_EQ(r.data, uint32_t{flashByte(last)} | uint32_t{flashByte(last + 1)} << 8);

  EXPECT_EQ(poke(kEeprom, 0xFF, 0x2211, 2), 1u);
  EXPECT_EQ(top->eeprom_bytes[0xFF & kConfig.dpi_eeprom_index_mask], 0x11);
  EXPECT_EQ(top->eeprom_bytes[0], 0x11) << "nothing written past the end";

  EXPECT_EQ(peek(kData, 0x113E, 4).count, 2u);
  EXPECT_EQ(peek(kFuseRows, 0x1E, 4).count, 2u);
  EXPECT_EQ(peek(kFuseRows, 0x9D, 4).count, 3u);
  EXPECT_EQ(peek(kData, 0x1FFF, 4).count, 1u);
  EXPECT_EQ(peek(kData, 0x4000, 0).count, 0u);
}

// A request for more bytes than one data word carries moves four and says so; it neither reads
// nor writes the bytes it cannot carry.
TEST_F(Memory, AtMostFourBytesPerAccess) {
  const uint32_t sram0 = 0x3800;  // bank 0 holds the top 2 KB in every build
  const Result r = peek(kData, sram0, 8);
  EXPECT_EQ(r.count, 4u);
  EXPECT_EQ(r.data, 0x00010000u);

  EXPECT_EQ(poke(kData, sram0, 0x44332211, 6), 4u);
  EXPECT_EQ(top->sram_bank0_words[0], 0x2211);
  EXPECT_EQ(top->sram_bank0_words[1], 0x4433);
  EXPECT_EQ(top->sram_bank0_words[2], 0x0002) << "the fifth and sixth bytes are not zeroed";
}

// Address + count beyond 2^32 must neither wrap into the store nor be reported as moved.
TEST_F(Memory, CountsThatWrapTheAddressSpaceAreCut) {
  const struct {
    uint32_t type, address;
    uint32_t served;
  } cases[] = {
      {kData, 0x1400, 4}, {kData, 0x14FE, 2}, {kEeprom, 0xFE, 2},
      {kData, 0x1FFF, 1}, {kFuseRows, 0x9F, 1}, {kFlash, 0x10, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(peek(c.type, c.address, 0xFFFFFFFF).count, c.served) << std::hex << c.address;
    EXPECT_EQ(peek(c.type, c.address, 0xFFFFFFFF - c.address + 2).count, c.served) << std::hex << c.address;
  }
  auto before = std::make_unique<Vsim_top>("TOP");
  std::memcpy(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()), sizeof(SignalStore));
  EXPECT_EQ(poke(kEeprom, 0xFF, 0x77, 0xFFFFFFFF), 1u);
  before->eeprom_bytes[0xFF & kConfig.dpi_eeprom_index_mask] = 0x77;
  EXPECT_EQ(std::memcmp(static_cast<SignalStore*>(before.get()), static_cast<SignalStore*>(top.get()),
                        sizeof(SignalStore)),
            0);
}

// Stores shared by several memory types: what one writes the others read.
TEST_F(Memory, AliasesBetweenMemoryTypes) {
  const uint32_t flashWindow = kConfig.dpi_mapped_flash_first;
  const struct {
    uint32_t pokeType, pokeAddress, peekType, peekAddress;
  } cases[] = {
      {kFlash, 0x10, kData, flashWindow + 0x10},
      {kData, flashWindow + 0x21, kFlash, 0x21},
      {kEeprom, 0x05, kData, 0x1405},
      {kData, 0x1480, kEeprom, 0x80},
      {kEeprom, 0x07, kData, 0x1407 + (kConfig.dpi_eeprom_index_mask + 1)},  // repeats in a 128-byte store
      {kFuseRows, 0x05, kData, 0x1285},
      {kData, 0x128A, kFuseRows, 0x0A},
      {kIo, 0x001C, kData, 0x001C},
      {kData, 0x0A26, kIo, 0x0A26},
  };
  uint8_t value = 0x31;
  for (const auto& c : cases) {
    ++value;
    ASSERT_EQ(poke(c.pokeType, c.pokeAddress, value), 1u);
    if (c.peekAddress >= 0x1500 && c.peekType == kData) continue;  // the 256-byte build has no repeat
    EXPECT_EQ(peek(c.peekType, c.peekAddress).data, value)
        << c.pokeType << ":" << std::hex << c.pokeAddress << " -> " << c.peekType << ":" << c.peekAddress;
  }
  // Fuse bytes reached through the data space are the fuse space's bytes.
  ASSERT_EQ(poke(kData, 0x1283, 0x5A), 1u);
  const uint32_t a = 0x1283;
  EXPECT_EQ(top->dpiPeekFuses(&a), 0x5Au);
}

TEST_F(Memory, PokesChangeOnlyTheAddressedByte) {
  ASSERT_EQ(poke(kData, 0x1101, 0xEE), 1u);
  EXPECT_EQ(top->sig_row[0], 0xEE00);
  ASSERT_EQ(poke(kFlash, 0x41, 0x99), 1u);
  EXPECT_EQ(top->flash_words[0x20], 0x9920);
  ASSERT_EQ(poke(kData, 0x1802, 0x00), 1u);
  EXPECT_EQ(top->boot_rom_window[0], 0xB0B1B2B3u & ~0x00FF0000u);
  EXPECT_EQ(windowByte(3), 0xB0);
  const uint32_t sram0 = 0x3800;  // bank 0 holds the top 2 KB in every build
  ASSERT_EQ(poke(kData, sram0 + 5, 0xAB), 1u);
  EXPECT_EQ(top->sram_bank0_words[2], 0xAB02);
}

TEST_F(Memory, CoreIndexOtherThanZeroDoesNothing) {
  uint32_t address = 0x1400, count = 3, type = kData, data = 0x12345678;
  top->dpiPeekMemory(&address, &count, &type, &data, 1);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(data, 0x12345678u);
  top->dpiPokeMemory(&address, &count, &type, &data, 1);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(top->eeprom_bytes[0], 0x11);
}

TEST_F(Memory, IoAddressesAnswerOneByteWhateverTheCount) {
  top->gp_reg1 = 0x5C;
  for (uint32_t asked : {0u, 1u, 4u, 100u}) {
    for (uint32_t type : {kData, kIo}) {
      const Result r = peek(type, 0x001D, asked);
      EXPECT_EQ(r.count, 1u);
      EXPECT_EQ(r.data, 0x5Cu);
    }
  }
  EXPECT_EQ(poke(kIo, 0x001D, 0x1A7, 4), 1u);
  EXPECT_EQ(top->gp_reg1, 0xA7);
  EXPECT_EQ(poke(kIo, 0x0040, 0xFF), 0u) << "read-only";
}

// A write of the chip's bus to an I/O address in this cycle: a peek sees its data, a poke
// replaces its data, even where no register is.
TEST_F(Memory, BusWriteInFlight) {
  const auto busWrite = [this](uint32_t address, uint8_t data) {
    top->sim_bus_wr_valid = 1;
    top->bus_io_write = (address << 19) | (uint32_t{data} << 11) | (1u << 9) | 0x5u;
  };
  busWrite(0x0020, 0x6D);
  Result r = peek(kIo, 0x0020);
  EXPECT_EQ(r.count, 1u);
  EXPECT_EQ(r.data, 0x6Du);
  EXPECT_EQ(peek(kIo, 0x0021).count, 0u);

  top->gp_reg0 = 0x01;
  busWrite(0x001C, 0x6D);
  EXPECT_EQ(peek(kData, 0x001C).data, 0x6Du);
  EXPECT_EQ(poke(kData, 0x001C, 0x42), 1u);
  EXPECT_EQ(top->gp_reg0, 0x01) << "no register is written";
  EXPECT_EQ(top->bus_io_write, (0x001Cu << 19) | (0x42u << 11) | (1u << 9) | 0x5u);

  top->sim_bus_wr_valid = 0;
  EXPECT_EQ(peek(kData, 0x001C).data, 0x01u);
  top->sim_bus_wr_valid = 1;
  top->bus_io_write &= ~(1u << 9);  // no write strobe
  EXPECT_EQ(peek(kData, 0x001C).data, 0x01u);
  busWrite(0x1000, 0x6D);  // a 12-bit bus address never names 0x1000 and up
  top->bus_io_write = (0x000u << 19) | (0x6Du << 11) | (1u << 9);
  EXPECT_EQ(peek(kData, 0x1000).data, 0u);
}

}  // namespace
}  // namespace kelto_a
