// The boot routine's steps, run on a small instruction-level stand-in of the CPU over a scripted
// data space: on every path (preset, unmarked part, start-up delay, memory check, lock, chip erase,
// user-row write) the routine writes what the steps prescribe, in their order, in both builds.
// This checks the routine's program, not the chip model; the stand-in knows only the instructions
// the routine uses and fails on any other.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "family_a/memories/boot_rom_image.h"

namespace kelto_a {
namespace {

using Write = std::pair<uint16_t, uint8_t>;

// The data space as the routine sees it: preset bytes, scripted reads and the log of writes.
struct DataSpace {
  std::map<uint16_t, uint8_t> bytes;
  std::map<uint16_t, std::function<uint8_t(int)>> scripted;  // by address, given the read count
  std::map<uint16_t, int> reads;
  std::vector<Write> writes;

  uint8_t read(uint16_t a) {
    const int n = reads[a]++;
    if (auto it = scripted.find(a); it != scripted.end()) return it->second(n);
    auto it = bytes.find(a);
    return it == bytes.end() ? 0 : it->second;
  }
  void write(uint16_t a, uint8_t v) {
    writes.push_back({a, v});
    bytes[a] = v;
  }
};

enum class End { Stopped, Slept, OutOfSteps };

// Executes the routine from word 0 until it jumps to itself, sleeps or runs too long.
class Runner {
 public:
  Runner(const uint16_t* words, std::size_t size, DataSpace& data) : w_(words), size_(size), d_(data) {}

  End run(int maxSteps = 200000) {
    for (int step = 0; step < maxSteps; ++step) {
      const uint16_t pc = pc_;
      if (!execute()) return End::Slept;
      if (pc_ == pc) return End::Stopped;
    }
    return End::OutOfSteps;
  }
  uint8_t r[32] = {};  // cleared by the CPU reset, as the routine expects

 private:
  uint16_t fetch() {
    EXPECT_LT(pc_, size_) << "fetch outside the routine";
    return pc_ < size_ ? w_[pc_++] : 0;
  }
  static bool twoWords(uint16_t w) {
    return (w & 0xFE0F) == 0x9000 || (w & 0xFE0F) == 0x9200 || (w & 0xFE0C) == 0x940C;
  }
  uint16_t pair(int lo) const { return static_cast<uint16_t>(r[lo] | r[lo + 1] << 8); }
  void setPair(int lo, uint16_t v) {
    r[lo] = static_cast<uint8_t>(v);
    r[lo + 1] = static_cast<uint8_t>(v >> 8);
  }
  void flagsZ(uint8_t v) { z_ = v == 0; }
  void skip() { pc_ = static_cast<uint16_t>(pc_ + (twoWords(w_[pc_]) ? 2 : 1)); }
  void push(uint8_t v) { d_.write(sp_--, v); }
  uint8_t pop() { return d_.read(++sp_); }

  // One instruction; false when it puts the CPU to sleep.
  bool execute() {
    const uint16_t w = fetch();
    const int d = (w >> 4) & 0x1F;
    const int rr = ((w >> 5) & 0x10) | (w & 0x0F);
    const int dh = 16 + ((w >> 4) & 0x0F);
    const uint8_t k = static_cast<uint8_t>(((w >> 4) & 0xF0) | (w & 0x0F));
    const int q = ((w >> 8) & 0x20) | ((w >> 7) & 0x18) | (w & 0x07);
    auto sub = [&](uint8_t a, uint8_t b, bool carry, bool chain) {
      const int res = a - b - (carry ? 1 : 0);
      const uint8_t v = static_cast<uint8_t>(res);
      c_ = res < 0;
      z_ = chain ? (z_ && v == 0) : v == 0;
      return v;
    };
    if ((w & 0xFE0F) == 0x9000) {  // direct load
      r[d] = d_.read(fetch());
    } else if ((w & 0xFE0F) == 0x9200) {  // direct store
      d_.write(fetch(), r[d]);
    } else if ((w & 0xD200) == 0x8000) {  // load via Y/Z + q
      r[d] = d_.read(static_cast<uint16_t>(pair(w & 0x08 ? 28 : 30) + q));
    } else if ((w & 0xD200) == 0x8200) {  // store via Y/Z + q
      d_.write(static_cast<uint16_t>(pair(w & 0x08 ? 28 : 30) + q), r[d]);
    } else if ((w & 0xFE0F) == 0x900D) {  // load via X, post-increment
      r[d] = d_.read(pair(26));
      setPair(26, static_cast<uint16_t>(pair(26) + 1));
    } else if ((w & 0xFE0F) == 0x920D || (w & 0xFE0F) == 0x9201) {  // store via X+ / Z+
      const int p = (w & 0x0F) == 0x0D ? 26 : 30;
      d_.write(pair(p), r[d]);
      setPair(p, static_cast<uint16_t>(pair(p) + 1));
    } else if ((w & 0xF000) == 0xE000) {
      r[dh] = k;
    } else if ((w & 0xFC00) == 0x2C00) {
      r[d] = r[rr];
    } else if ((w & 0xF000) == 0x7000) {
      r[dh] &= k;
      flagsZ(r[dh]);
    } else if ((w & 0xFC00) == 0x2800) {
      r[d] |= r[rr];
      flagsZ(r[d]);
    } else if ((w & 0xEC00) == 0x0C00) {  // add, add with carry
      const int res = r[d] + r[rr] + ((w & 0x1000) && c_ ? 1 : 0);
      r[d] = static_cast<uint8_t>(res);
      c_ = res > 0xFF;
      flagsZ(r[d]);
    } else if ((w & 0xFC00) == 0x1400) {
      sub(r[d], r[rr], false, false);
    } else if ((w & 0xFC00) == 0x0400) {
      sub(r[d], r[rr], c_, true);
    } else if ((w & 0xF000) == 0x3000) {
      sub(r[dh], k, false, false);
    } else if ((w & 0xFF00) == 0x9700) {  // subtract immediate from pair
      const int p = 24 + 2 * ((w >> 4) & 3);
      const int kk = ((w >> 2) & 0x30) | (w & 0x0F);
      const int res = pair(p) - kk;
      setPair(p, static_cast<uint16_t>(res));
      c_ = res < 0;
      z_ = pair(p) == 0;
    } else if ((w & 0xFE0F) == 0x940A) {
      flagsZ(--r[d]);
    } else if ((w & 0xFE0F) == 0x9402) {
      r[d] = static_cast<uint8_t>(r[d] << 4 | r[d] >> 4);
    } else if ((w & 0xFE0F) == 0x9406) {
      c_ = r[d] & 1;
      r[d] >>= 1;
      flagsZ(r[d]);
    } else if ((w & 0xFC00) == 0xFC00) {  // skip if register bit clear / set
      const bool set = (r[d] >> (w & 7)) & 1;
      if (set == ((w & 0x0200) != 0)) skip();
    } else if ((w & 0xF800) == 0xF000) {  // branch if status bit set / clear
      EXPECT_TRUE((w & 7) <= 1) << "the stand-in keeps only C and Z";
      const bool bit = (w & 7) == 1 ? z_ : c_;
      if (bit != ((w & 0x0400) != 0)) {
        int off = (w >> 3) & 0x7F;
        if (off & 0x40) off -= 0x80;
        pc_ = static_cast<uint16_t>(pc_ + off);
      }
    } else if ((w & 0xE000) == 0xC000) {  // relative jump / call
      int off = w & 0xFFF;
      if (off & 0x800) off -= 0x1000;
      if (w & 0x1000) {
        push(static_cast<uint8_t>(pc_));
        push(static_cast<uint8_t>(pc_ >> 8));
      }
      pc_ = static_cast<uint16_t>(pc_ + off);
    } else if ((w & 0xFE0E) == 0x940C) {  // absolute jump
      pc_ = fetch();
    } else if (w == 0x9508) {
      const uint8_t hi = pop();
      pc_ = static_cast<uint16_t>(hi << 8 | pop());
    } else if (w == 0x9588) {
      return false;
    } else {
      ADD_FAILURE() << "instruction the stand-in does not know: " << std::hex << w << " at "
                    << pc_ - 1;
    }
    return true;
  }

  const uint16_t* w_;
  std::size_t size_;
  DataSpace& d_;
  uint16_t pc_ = 0;
  uint16_t sp_ = 0x3FFF;
  bool z_ = false, c_ = false;
};

struct Build {
  const char* name;
  const uint16_t* words;
  std::size_t size;
  bool small;  // kelto_a1
};
const Build kBuilds[] = {
    {"kelto_a2", boot_routine_kelto_a2::words.data(), boot_routine_kelto_a2::words.size(), false},
    {"kelto_a1", boot_routine_kelto_a1::words.data(), boot_routine_kelto_a1::words.size(), true},
};

// A part as the device binding presets it, with distinct signature bytes (0x40 + n) so every
// copied byte shows where it came from.
DataSpace presetPart() {
  DataSpace d;
  for (int n = 0; n < 32; ++n) d.bytes[static_cast<uint16_t>(0x1100 + n)] = static_cast<uint8_t>(0x40 + n);
  const std::pair<uint16_t, uint8_t> presets[] = {
      {0x1280, 0x00}, {0x1281, 0x00}, {0x1282, 0x02}, {0x1284, 0xFF}, {0x1285, 0xC4}, {0x1286, 0x00},
      {0x1287, 0x00}, {0x1288, 0x00}, {0x128A, 0x3B}, {0x1200, 0xEE}, {0x1201, 0xFF}, {0x1202, 0xFF},
      {0x1203, 0xFF}, {0x1204, 0xF5}, {0x1206, 0xAA}, {0x1207, 0x55}};
  for (const auto& [a, v] : presets) d.bytes[a] = v;
  return d;
}

// Register writes only (the stack and the SRAM clear are checked where they matter).
std::vector<Write> registerWrites(const DataSpace& d) {
  std::vector<Write> out;
  for (const Write& w : d.writes)
    if (w.first < 0x2800) out.push_back(w);
  return out;
}

// The take-over writes of a configured part (steps 1-2), for fuse bytes f and signature 0x40 + n.
std::vector<Write> takeOver(const DataSpace& d) {
  auto b = [&](uint16_t a) { return d.bytes.at(a); };
  const int k = b(0x1282) & 3;
  std::vector<Write> w = {{0x0F15, 0x00}, {0x1000, 0x11}, {0x0091, b(0x110E)}, {0x0092, b(0x110F)},
                          {0x0082, b(0x1110)},
                          {0x0072, static_cast<uint8_t>(b(0x1100 + 23 + 2 * k) | (b(0x1282) & 0x80))},
                          {0x0071, b(0x1100 + 22 + 2 * k)}};
  if (b(0x1281) & 0x0C) w.push_back({0x0080, 0x04});
  const std::vector<Write> rest = {
      {0x0075, b(0x1115)}, {0x0079, b(0x1114)}, {0x00B0, b(0x111E)}, {0x0F03, b(0x111F)},
      {0x100B, 0x01},      {0x100E, 0x00},      {0x0F10, b(0x1200)}, {0x0F11, b(0x1201)},
      {0x0F12, b(0x1202)}, {0x0F13, b(0x1203)}, {0x0F14, b(0x1204)}, {0x0F08, b(0x1288)},
      {0x0F07, b(0x1287)}, {0x0F05, b(0x1285)}, {0x0061, 0x11}};
  w.insert(w.end(), rest.begin(), rest.end());
  return w;
}

// Steps 7a-7c of an unlocked, configured part.
std::vector<Write> unlockedEnd(const DataSpace& d) {
  const uint8_t f0 = d.bytes.at(0x1280), f1 = d.bytes.at(0x1281);
  std::vector<Write> w = {{0x100A, 0x5A}, {0x0061, 0x11}};
  if (f0) w.push_back({0x0100, f0});
  w.push_back({0x0080, f1});
  w.push_back({0x0081, static_cast<uint8_t>(f1 >> 5)});
  w.push_back({0x0042, 0x07});
  return w;
}

std::vector<Write> concat(std::vector<Write> a, const std::vector<Write>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(BootRoutineRun, PresetPartTakesOverOpensAccessAndRaisesTheSecondReset) {
  for (const Build& b : kBuilds) {
    for (uint8_t reg0 : {0x00, 0x10}) {  // with and without the configured bit 4
      for (uint8_t fuse1 : {0x00, 0x04, 0xE8}) {
        for (uint8_t fuse2 : {0x02, 0x83}) {
          SCOPED_TRACE(std::string(b.name) + " reg0 " + std::to_string(reg0) + " fuse1 " +
                       std::to_string(fuse1) + " fuse2 " + std::to_string(fuse2));
          DataSpace d = presetPart();
          d.bytes[0x0F00] = reg0;
          d.bytes[0x1281] = fuse1;
          d.bytes[0x1282] = fuse2;
          d.bytes[0x1280] = fuse1 ? 0x05 : 0x00;  // fuse 0 is written to the watchdog only when set
          Runner cpu(b.words, b.size, d);
          ASSERT_EQ(cpu.run(), End::Stopped);
          std::vector<Write> expected = concat(takeOver(d), {{0x0042, 0x02}, {0x0061, 0x07}});
          EXPECT_EQ(registerWrites(d), concat(expected, unlockedEnd(d)));
          EXPECT_EQ(d.reads[0x128A], 3) << "the lock byte read three times";
        }
      }
    }
  }
}

TEST(BootRoutineRun, PartWithoutMarkerSkipsTakeOverDelayAndFuses) {
  for (const Build& b : kBuilds) {
    for (auto [info6, info7] : {std::pair<uint8_t, uint8_t>{0xFF, 0xFF}, {0xAA, 0xFF}, {0x00, 0x55}}) {
      SCOPED_TRACE(b.name);
      DataSpace d = presetPart();
      d.bytes[0x1206] = info6;
      d.bytes[0x1207] = info7;
      d.bytes[0x1286] = 0x07;  // a start-up delay it must not take
      Runner cpu(b.words, b.size, d);
      ASSERT_EQ(cpu.run(), End::Stopped);
      EXPECT_EQ(registerWrites(d), (std::vector<Write>{{0x0F15, 0x55}, {0x100B, 0x01}, {0x100E, 0x40},
                                                       {0x0061, 0x07}, {0x100A, 0x5A}, {0x0042, 0x07}}));
      EXPECT_EQ(cpu.r[10], 0x55);
    }
  }
}

TEST(BootRoutineRun, StartUpDelayProgramsTheCounterAndWaits) {
  for (const Build& b : kBuilds) {
    for (int n : {1, 3, 7}) {
      for (bool byFlag : {true, false}) {
        SCOPED_TRACE(std::string(b.name) + " n " + std::to_string(n) + (byFlag ? " flag" : " reset bit"));
        DataSpace d = presetPart();
        d.bytes[0x1286] = static_cast<uint8_t>(0xF8 | n);  // only bits 2:0 count
        // The overflow flag (or reset_ctrl bit 7) comes on the fourth read; the counter's
        // synchronisation reads busy twice.
        d.scripted[0x0143] = [byFlag](int i) -> uint8_t { return byFlag && i >= 3 ? 0x01 : 0x00; };
        d.scripted[0x0042] = [byFlag](int i) -> uint8_t { return !byFlag && i >= 3 ? 0x81 : 0x01; };
        d.scripted[0x0141] = [](int i) -> uint8_t { return i < 2 ? 0x01 : 0x00; };
        Runner cpu(b.words, b.size, d);
        ASSERT_EQ(cpu.run(), End::Stopped);
        std::vector<Write> delay;
        if (b.small) {
          const unsigned period = (0x20u << (n - 1)) - 3;
          delay = {{0x014A, static_cast<uint8_t>(period)}, {0x014B, static_cast<uint8_t>(period >> 8)},
                   {0x0147, 0x00}, {0x0140, 0x01}};
        } else {
          delay = {{0x014A, static_cast<uint8_t>((2u << n) - 1)}, {0x014B, 0x00}, {0x0147, 0x00}, {0x0140, 0x19}};
        }
        const std::vector<Write> clear = {{0x0140, 0x00}, {0x0148, 0x00}, {0x0149, 0x00}, {0x014A, 0xFF},
                                          {0x014B, 0xFF}, {0x0143, 0xFF}, {0x0042, 0x02}, {0x0061, 0x07}};
        EXPECT_EQ(registerWrites(d), concat(concat(concat(takeOver(d), delay), clear), unlockedEnd(d)));
        EXPECT_EQ(d.reads[0x0141], b.small ? 3 : 0);
      }
    }
  }
  // The figures the steps name: n = 7 gives 0xFF (kelto_a1 2045), n = 1 gives 3 (kelto_a1 29).
  EXPECT_EQ((2u << 7) - 1, 0xFFu);
  EXPECT_EQ((0x20u << 6) - 3, 2045u);
}

TEST(BootRoutineRun, MemoryCheckRunsTheScanAndSleepsWhenItFails) {
  struct Case {
    uint8_t fuse5, ctrlHi;
  };
  for (const Build& b : kBuilds) {
    for (const Case& c : {Case{0x04, 0x20}, Case{0x44, 0x22}, Case{0x84, 0x21}}) {
      for (bool pass : {true, false}) {
        SCOPED_TRACE(std::string(b.name) + " fuse5 " + std::to_string(c.fuse5) + (pass ? " pass" : " fail"));
        DataSpace d = presetPart();
        d.bytes[0x1285] = c.fuse5;
        d.bytes[0x1202] = 0x04;  // information byte 2 asks for the check
        d.scripted[0x0122] = [pass](int i) -> uint8_t { return i < 2 ? 0x01 : (pass ? 0x02 : 0x00); };
        Runner cpu(b.words, b.size, d);
        const End end = cpu.run();
        std::vector<Write> expected =
            concat(takeOver(d), {{0x0042, 0x02}, {0x0121, c.ctrlHi}, {0x0120, 0x01}});
        if (pass) {
          EXPECT_EQ(end, End::Stopped);
          expected = concat(concat(expected, {{0x0061, 0x07}}), unlockedEnd(d));
        } else {
          EXPECT_EQ(end, End::Slept);
          expected.push_back({0x0050, 0x05});
        }
        EXPECT_EQ(registerWrites(d), expected);
      }
    }
    // Bits 7:6 of fuse byte 5 both set (the preset 0xC4) skip the scan.
    DataSpace d = presetPart();
    d.bytes[0x1202] = 0x04;
    Runner cpu(b.words, b.size, d);
    ASSERT_EQ(cpu.run(), End::Stopped);
    EXPECT_EQ(d.reads.count(0x0122), 0u);
  }
}

TEST(BootRoutineRun, LockByteDecidesTheAccessWrite) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    // Locked (the smaller build's preset): no 0x5A, the fuse take-over and the second reset.
    DataSpace locked = presetPart();
    locked.bytes[0x128A] = 0xC5;
    Runner cpu(b.words, b.size, locked);
    ASSERT_EQ(cpu.run(), End::Stopped);
    std::vector<Write> end = unlockedEnd(locked);
    end.erase(end.begin());
    EXPECT_EQ(registerWrites(locked), concat(concat(takeOver(locked), {{0x0042, 0x02}, {0x0061, 0x07}}), end));
    // The unlocked code on the first two reads only.
    DataSpace flaky = presetPart();
    flaky.scripted[0x128A] = [](int i) -> uint8_t { return i < 2 ? 0x3B : 0xC5; };
    Runner cpu2(b.words, b.size, flaky);
    ASSERT_EQ(cpu2.run(), End::Stopped);
    for (const Write& w : flaky.writes) EXPECT_NE(w.first, 0x100A);
    // Unlocked with sys_cfg_reg0 bit 3: report 0x80 and stop without the second reset.
    DataSpace report = presetPart();
    report.bytes[0x0F00] = 0x08;
    Runner cpu3(b.words, b.size, report);
    ASSERT_EQ(cpu3.run(), End::Stopped);
    const std::vector<Write> tail = {{0x100A, 0x5A}, {0x0F00, 0x80}};
    auto writes = registerWrites(report);
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(std::vector<Write>(writes.end() - 2, writes.end()), tail);
  }
}

TEST(BootRoutineRun, ChipEraseChecksClearsSramUnlocksAndEndsLikeAReset) {
  for (const Build& b : kBuilds) {
    for (bool keep : {false, true}) {  // lock 0x3B with fuse 5 bit 0: the lighter control values
      SCOPED_TRACE(std::string(b.name) + (keep ? " A=1" : " A=3"));
      DataSpace d = presetPart();
      d.bytes[0x0F00] = 0x01;                  // chip erase requested
      d.bytes[0x1285] = keep ? 0xC5 : 0xC4;    // fuse 5, copied to sys_cfg_reg5 by the take-over
      // (information byte 4 = 0xF5, copied to 0x0F14, allows the erase: bit 2 set)
      const uint16_t probe = b.small ? 0x4000 : 0x5FFF;
      d.scripted[probe] = [](int i) -> uint8_t { return i == 1 ? 0x00 : 0xFF; };
      int seqReads = 0;
      d.scripted[0x00C3] = [&seqReads](int) -> uint8_t { return ++seqReads % 2 ? 0x08 : 0x07; };
      const uint16_t first = b.small ? 0x3800 : 0x2800;
      for (uint16_t a = first; a < 0x4000; a += 0x100) d.bytes[a] = 0x5A;
      Runner cpu(b.words, b.size, d);
      ASSERT_EQ(cpu.run(), End::Stopped);
      const uint8_t A = keep ? 0x01 : 0x03, B = keep ? 0x41 : 0x43;
      // Steps 1-3 as on the preset path, then the erase.
      std::vector<Write> expected = concat(takeOver(d), {{0x0042, 0x02}, {0x0080, 0x04}});
      for (auto [ctrl, byte] : {std::pair<uint8_t, uint8_t>{A, 0xFF}, {B, 0x00}, {A, 0xFF}}) {
        const std::vector<Write> check = {{0x100C, ctrl}, {0x1000, 0x10}, {0x1008, 0x00}, {0x1009, 0x00},
                                          {0x00C1, 0x09}, {0x00C2, static_cast<uint8_t>(byte & 3)},
                                          {0x00C0, 0x01}};
        expected = concat(expected, check);
      }
      expected = concat(expected, {{0x1006, 0x3B}, {0x1008, 0x8A}, {0x1009, 0x12}, {0x1000, 0x07}});
      expected = concat(expected, unlockedEnd(d));
      EXPECT_EQ(registerWrites(d), expected);
      EXPECT_EQ(d.reads[probe], b.small ? 4 : 3) << "three checks (and the final read of 0x4000)";
      EXPECT_EQ(d.reads[0x4000], b.small ? 4 : 1);
      for (uint16_t a = first; a < 0x4000; a += 0x100) EXPECT_EQ(d.bytes[a], 0) << std::hex << a;
      std::size_t cleared = 0;
      for (const Write& w : d.writes) cleared += w.first >= first && w.second == 0;
      EXPECT_GE(cleared, static_cast<std::size_t>(0x4000 - first));
    }
    // A failed check reports 0x20 and stops without the second reset.
    DataSpace failed = presetPart();
    failed.bytes[0x0F00] = 0x01;
    failed.scripted[b.small ? 0x4000 : 0x5FFF] = [](int) -> uint8_t { return 0x12; };
    Runner cpu(b.words, b.size, failed);
    ASSERT_EQ(cpu.run(), End::Stopped);
    EXPECT_EQ(registerWrites(failed).back(), (Write{0x0F00, 0x20}));
    // Erase not allowed by information byte 4.
    DataSpace refused = presetPart();
    refused.bytes[0x0F00] = 0x01;
    refused.bytes[0x1204] = 0xF1;  // copied to 0x0F14 by the take-over: bit 2 clear
    Runner cpu2(b.words, b.size, refused);
    ASSERT_EQ(cpu2.run(), End::Stopped);
    EXPECT_EQ(registerWrites(refused).back(), (Write{0x0F00, 0x20}));
  }
}

TEST(BootRoutineRun, UserRowWriteCopiesTheSramRow) {
  for (const Build& b : kBuilds) {
    SCOPED_TRACE(b.name);
    DataSpace d = presetPart();
    d.bytes[0x0F00] = 0x02;
    // Two reads see the request (marker check, requests), two more the row write still busy.
    d.scripted[0x0F00] = [](int i) -> uint8_t { return i < 2 ? 0x02 : (i < 4 ? 0x40 : 0x44); };
    const uint16_t first = b.small ? 0x3800 : 0x2800;
    const int count = b.small ? 32 : 64;
    for (int i = 0; i < count + 4; ++i) d.bytes[static_cast<uint16_t>(first + i)] = static_cast<uint8_t>(0x80 + i);
    Runner cpu(b.words, b.size, d);
    ASSERT_EQ(cpu.run(), End::Stopped);
    std::vector<Write> expected = concat(takeOver(d), {{0x0042, 0x02}, {0x0F00, 0x40}, {0x1000, 0x04}});
    for (int i = 0; i < count; ++i)
      expected.push_back({static_cast<uint16_t>(0x1300 + i), static_cast<uint8_t>(0x80 + i)});
    expected = concat(expected, {{0x1000, 0x03}, {0x0F00, 0x00}});
    EXPECT_EQ(registerWrites(d), expected);
    EXPECT_EQ(d.reads[0x1400], 1);
  }
}

}  // namespace
}  // namespace kelto_a
