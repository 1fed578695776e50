// The packed words of the data bus: the 43 slot words of the peripheral bus and the crossbar's
// master words and per-slave copies are rebuilt only when what they are built from changed; the
// four slave words are packed on every pass. After every step of a sequence of bus activity they
// must equal a build from scratch: the same store with those words scrambled and the record of
// their last build forgotten.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/bus_word.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

using namespace bus_word;

// One step of bus activity: the three masters' requests and the access the I/O bus register holds.
struct Step {
  const char* name;
  uint64_t cpu;    // CPU data word: address 33:18, data 17:10, read 9, write 8
  uint64_t fetch;  // fetch request word
  uint64_t debug;  // debug port request word
  uint32_t io;     // I/O bus register: address 30:19, data 18:11, read 10, write 9
  uint8_t io_grant;
};

constexpr uint64_t cpu_read(uint16_t a) { return uint64_t{a} << 18 | uint64_t{1} << 9; }
constexpr uint64_t cpu_write(uint16_t a, uint8_t d) {
  return uint64_t{a} << 18 | uint64_t{d} << 10 | uint64_t{1} << 8;
}
constexpr uint64_t req_read(uint16_t a) { return uint64_t{a} << kAddrLsb | uint64_t{1} << kRd; }
constexpr uint32_t io_access(uint16_t a, uint8_t d, bool write) {
  return uint32_t{a} << 19 | uint32_t{d} << 11 | uint32_t{!write} << 10 | uint32_t{write} << 9;
}

const Step kIdle{"idle", 0, 0, 0, 0, 0};
const Step kFlashRead{"CPU flash read with a fetch", cpu_read(0x4101), req_read(0x0200), 0, 0, 0};
const Step kIoWrite{"CPU write of 0x0F18", cpu_write(0x0F18, 0x81), req_read(0x0202), 0,
                    io_access(0x0F18, 0x81, true), 0b001};
// The same access once its grant has ended: only the select differs.
const Step kIoWriteReleased{"CPU write of 0x0F18 without its grant", 0, req_read(0x0202), 0,
                            io_access(0x0F18, 0x81, true), 0};
const Step kDebugRead{"debug read of 0x00C1", 0, req_read(0x0202), req_read(0x00C1),
                      io_access(0x00C1, 0, false), 0b100};
const Step kUnmapped{"CPU read of an unmapped address", cpu_read(0x0FF0), 0, 0,
                     io_access(0x0FF0, 0, false), 0b001};
const Step kBootFetch{"fetch from the boot window", 0, req_read(0x1800) | uint64_t{1} << kAttrBoot, 0,
                      0, 0};

class PackedWordsTest : public PassLogicTest {
 protected:
  static void apply(Vsim_top& t, const Step& s) {
    t.bus_data_word = s.cpu;
    t.dbusif_fetch_req = s.fetch;
    t.dbg_bus_req_word = s.debug;
    t.bus_io_write = s.io;
    t.bus_io_grant = s.io_grant;
  }
  // The blocks that build the words, in the order of the pass, twice (the second run sees the
  // responses of the first).
  static void blocks(Vsim_top& t) {
    for (int i = 0; i < 2; ++i) {
      t._combo__TOP__642(t.m_symsp);
      t._combo__TOP__655(t.m_symsp);
    }
  }
  // Fills every packed word with a pattern that no build leaves and forgets the record of the last
  // build, so that each word of the next build is written afresh.
  template <size_t N>
  static void scramble(uint32_t (&words)[N], unsigned width) {
    std::fill(std::begin(words), std::end(words), 0xA5C3965Au);
    chip::clean_top(words, width);
  }
  static void forget(Vsim_top& t) {
    scramble(t.bus_periph_word, 43 * 31);
    scramble(t.dbusif_master_words, 3 * 43);
    scramble(t.dbusif_port_words, 12 * 43);
    scramble(t.dbusif_slave_words, 4 * 43);
    t.bus_periph_common = 0;
    t.bus_periph_sel_slot = 0;
  }
  static void copy_store(Vsim_top& to, const Vsim_top& from) {
    static_cast<SignalStore&>(to) = static_cast<const SignalStore&>(from);
  }
  template <size_t N>
  static void expect_same(const uint32_t (&got)[N], const uint32_t (&want)[N], const std::string& what) {
    for (size_t k = 0; k < N; ++k) EXPECT_EQ(got[k], want[k]) << what << " word " << k;
  }

  // Runs a step on `t` and on a from-scratch copy of its store, and compares every packed word.
  void step(Vsim_top& t, const Step& s) {
    copy_store(*scratch, t);
    scratch->clock_nets_driven = t.clock_nets_driven;
    forget(*scratch);
    apply(t, s);
    apply(*scratch, s);
    blocks(t);
    blocks(*scratch);
    expect_same(t.bus_periph_word, scratch->bus_periph_word, std::string(s.name) + ": slot words");
    expect_same(t.dbusif_master_words, scratch->dbusif_master_words, std::string(s.name) + ": master words");
    expect_same(t.dbusif_port_words, scratch->dbusif_port_words, std::string(s.name) + ": per-slave copies");
    expect_same(t.dbusif_slave_words, scratch->dbusif_slave_words, std::string(s.name) + ": slave words");
  }
  uint32_t slot(const Vsim_top& t, unsigned i) {
    return static_cast<uint32_t>(chip::get_field(t.bus_periph_word, 31 * i, 31));
  }

  void SetUp() override {
    PassLogicTest::SetUp();
    scratch = std::make_unique<Vsim_top>("TOP");
    scratch->eval();
  }
  std::unique_ptr<Vsim_top> scratch;
};

TEST_F(PackedWordsTest, EveryStepOfASequenceMatchesABuildFromScratch) {
  const Step* seq[] = {&kIdle,     &kFlashRead, &kFlashRead, &kIoWrite, &kIoWrite,
                       &kIoWriteReleased, &kIoWrite, &kDebugRead, &kUnmapped, &kIdle,
                       &kBootFetch, &kIoWrite, &kIdle, &kIdle};
  for (const Step* s : seq) step(*m, *s);
}

TEST_F(PackedWordsTest, TheWordsFollowTheAccessesTheyCarry) {
  constexpr unsigned kSel = 8, kSysCfgSlot = 40, kNvmSeqSlot = 41;
  step(*m, kIoWrite);
  EXPECT_EQ((slot(*m, kSysCfgSlot) >> kSel) & 1u, 1u);
  EXPECT_EQ((slot(*m, kSysCfgSlot) >> 19) & 0xFFFu, 0xF18u);
  step(*m, kDebugRead);
  EXPECT_EQ((slot(*m, kSysCfgSlot) >> kSel) & 1u, 0u) << "the select moved away";
  EXPECT_EQ((slot(*m, kNvmSeqSlot) >> kSel) & 1u, 1u);
  EXPECT_EQ(slot(*m, kNvmSeqSlot) & 3u, 2u) << "the debug port's master code";
  step(*m, kFlashRead);
  EXPECT_EQ(addr(chip::get_field(m->dbusif_master_words, 0, 43)), 0x4101);
  EXPECT_EQ(addr(chip::get_field(m->dbusif_slave_words, 3 * 43, 43)), 0x4101) << "slave 3 serves the CPU";
  step(*m, kIdle);
  EXPECT_EQ(chip::get_field(m->dbusif_master_words, 0, 43), 0u);
  for (unsigned i = 0; i < 43; ++i) EXPECT_EQ((slot(*m, i) >> kSel) & 1u, 0u) << "slot " << i;
}

// A store copied into another model carries the record of its words' last build with it: the model
// it lands in goes on from the copied state, whatever it had built before.
TEST_F(PackedWordsTest, ACopiedStoreGoesOnFromItsOwnWords) {
  auto other = std::make_unique<Vsim_top>("TOP");
  other->eval();
  step(*other, kIoWrite);
  step(*other, kDebugRead);
  step(*m, kFlashRead);
  copy_store(*other, *m);
  const Step* seq[] = {&kFlashRead, &kIdle, &kIoWrite, &kIoWriteReleased, &kIdle};
  for (const Step* s : seq) step(*other, *s);
  // And back: the first model's store copied from the second's, in the middle of a write.
  step(*other, kIoWrite);
  copy_store(*m, *other);
  for (const Step* s : seq) step(*m, *s);
}

}  // namespace
}  // namespace kelto_a::pass_test
