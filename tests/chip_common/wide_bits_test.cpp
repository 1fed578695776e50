// Bit-field access on wide values, checked against a bit-by-bit reference over every field position
// and width the stores use.
#include "chip_common/wide_bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <type_traits>

namespace {

constexpr unsigned kWords = 8;  // a 256-bit value
using Wide = std::array<uint32_t, kWords>;

bool ref_bit(const Wide& w, unsigned bit) { return (w[bit / 32] >> (bit % 32)) & 1u; }

uint64_t ref_get(const Wide& w, unsigned lsb, unsigned width) {
  uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v |= uint64_t{ref_bit(w, lsb + i)} << i;
  return v;
}

Wide ref_set(Wide w, unsigned lsb, unsigned width, uint64_t value) {
  for (unsigned i = 0; i < width; ++i) {
    const unsigned bit = lsb + i;
    const uint32_t m = uint32_t{1} << (bit % 32);
    w[bit / 32] = ((value >> i) & 1) ? (w[bit / 32] | m) : (w[bit / 32] & ~m);
  }
  return w;
}

// Deterministic patterns: all zeros, all ones, alternating bits and a pseudo-random mix.
std::array<Wide, 4> backgrounds() {
  std::array<Wide, 4> b{};
  b[1].fill(0xFFFFFFFFu);
  b[2].fill(0xA5C3965Au);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (auto& word : b[3]) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    word = static_cast<uint32_t>(x);
  }
  return b;
}

constexpr uint64_t kValues[] = {0, ~uint64_t{0}, 0x0123456789ABCDEFull, 0xF0E1D2C3B4A59687ull};

TEST(WideBits, StorageClassFollowsWidth) {
  static_assert(std::is_same_v<chip::store_t<1>, uint8_t>);
  static_assert(std::is_same_v<chip::store_t<8>, uint8_t>);
  static_assert(std::is_same_v<chip::store_t<9>, uint16_t>);
  static_assert(std::is_same_v<chip::store_t<16>, uint16_t>);
  static_assert(std::is_same_v<chip::store_t<17>, uint32_t>);
  static_assert(std::is_same_v<chip::store_t<32>, uint32_t>);
  static_assert(std::is_same_v<chip::store_t<33>, uint64_t>);
  static_assert(std::is_same_v<chip::store_t<64>, uint64_t>);
  static_assert(chip::wide_words<65> == 3 && chip::wide_words<96> == 3 && chip::wide_words<97> == 4);
  static_assert(chip::wide_words<256> == 8 && chip::wide_words<16384> == 512);
  static_assert(chip::mask_of<1>() == 1 && chip::mask_of<7>() == 0x7F && chip::mask_of<8>() == 0xFF);
  static_assert(chip::mask_of<12>() == 0xFFF && chip::mask_of<33>() == 0x1FFFFFFFFull);
  static_assert(chip::mask_of<64>() == ~uint64_t{0});
}

TEST(WideBits, MasksOfEveryWidth) {
  for (unsigned w = 0; w <= 64; ++w) {
    uint64_t ref = 0;
    for (unsigned i = 0; i < w; ++i) ref |= uint64_t{1} << i;
    EXPECT_EQ(chip::mask64(w), ref) << "width " << w;
    if (w <= 32) {
      EXPECT_EQ(chip::mask32(w), static_cast<uint32_t>(ref)) << "width " << w;
    }
  }
}

// Every field of 1 to 64 bits starting at bits 0 to 191 of a 256-bit value, on every background.
TEST(WideBits, GetFieldMatchesReferenceEverywhere) {
  for (const Wide& bg : backgrounds()) {
    for (unsigned lsb = 0; lsb < 192; ++lsb) {
      for (unsigned width = 1; width <= 64; ++width) {
        ASSERT_EQ(chip::get_field(bg.data(), lsb, width), ref_get(bg, lsb, width))
            << "lsb " << lsb << " width " << width;
      }
    }
  }
}

// Writing a field changes exactly its bits, to the low bits of the value; bits above the field's
// width in the value are ignored.
TEST(WideBits, SetFieldWritesOnlyTheField) {
  for (const Wide& bg : backgrounds()) {
    for (unsigned lsb = 0; lsb < 192; ++lsb) {
      for (unsigned width = 1; width <= 64; ++width) {
        for (uint64_t value : kValues) {
          Wide got = bg;
          chip::set_field(got.data(), lsb, width, value);
          ASSERT_EQ(got, ref_set(bg, lsb, width, value)) << "lsb " << lsb << " width " << width;
          ASSERT_EQ(chip::get_field(got.data(), lsb, width), value & chip::mask64(width));
        }
      }
    }
  }
}

// Fields that end exactly at the top bit of the value read and write without touching memory
// beyond the value: the value sits between two guard words that must stay unchanged.
TEST(WideBits, FieldsEndingAtTheTopBitStayInsideTheValue) {
  for (unsigned width = 1; width <= 64; ++width) {
    std::array<uint32_t, kWords + 2> guarded{};
    guarded.fill(0x5A5A5A5Au);
    uint32_t* value = guarded.data() + 1;
    const unsigned lsb = 32 * kWords - width;
    chip::set_field(value, lsb, width, ~uint64_t{0});
    EXPECT_EQ(chip::get_field(value, lsb, width), chip::mask64(width));
    EXPECT_EQ(guarded.front(), 0x5A5A5A5Au);
    EXPECT_EQ(guarded.back(), 0x5A5A5A5Au);
  }
}

// Packed 31-bit slots (slot i at bit 31 * i) as the wide working values of the blocks use them:
// every slot keeps its own value when its neighbours are written.
TEST(WideBits, PackedThirtyOneBitSlots) {
  constexpr unsigned kSlots = 32 * kWords / 31;  // 8 slots, bits 247..0
  Wide w{};
  w.fill(0xFFFFFFFFu);
  auto slot_value = [](unsigned i) { return (0x2468ACE1ull * (i + 1)) & chip::mask64(31); };
  for (unsigned i = 0; i < kSlots; ++i) chip::set_field(w.data(), 31 * i, 31, slot_value(i));
  for (unsigned i = 0; i < kSlots; ++i) {
    EXPECT_EQ(chip::get_field(w.data(), 31 * i, 31), slot_value(i)) << "slot " << i;
  }
  // Bits above the last slot are untouched.
  EXPECT_EQ(chip::get_field(w.data(), 31 * kSlots, 32 * kWords - 31 * kSlots),
            chip::mask64(32 * kWords - 31 * kSlots));
  // Rewriting one slot leaves the others.
  chip::set_field(w.data(), 31 * 3, 31, 0);
  for (unsigned i = 0; i < kSlots; ++i) {
    EXPECT_EQ(chip::get_field(w.data(), 31 * i, 31), i == 3 ? 0 : slot_value(i)) << "slot " << i;
  }
}

TEST(WideBits, SingleBits) {
  for (const Wide& bg : backgrounds()) {
    for (unsigned bit = 0; bit < 32 * kWords; ++bit) {
      ASSERT_EQ(chip::get_bit(bg.data(), bit), ref_bit(bg, bit));
      for (bool v : {false, true}) {
        Wide got = bg;
        chip::set_bit(got.data(), bit, v);
        ASSERT_EQ(got, ref_set(bg, bit, 1, v)) << "bit " << bit;
      }
    }
  }
}

// clean_top clears exactly the bits above the width in the top word and nothing below.
TEST(WideBits, CleanTopClearsOnlyBitsAboveTheWidth) {
  for (unsigned width = 1; width <= 32 * kWords; ++width) {
    Wide w{};
    w.fill(0xFFFFFFFFu);
    chip::clean_top(w.data(), width);
    const unsigned top = (width - 1) / 32;
    for (unsigned bit = 0; bit < 32 * (top + 1); ++bit) {
      ASSERT_EQ(ref_bit(w, bit), bit < width) << "width " << width << " bit " << bit;
    }
    for (unsigned k = top + 1; k < kWords; ++k) ASSERT_EQ(w[k], 0xFFFFFFFFu) << "word above the value";
  }
}

}  // namespace
