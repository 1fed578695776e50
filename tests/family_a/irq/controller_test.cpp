// The interrupt controller: register writes and reads of 0x0110-0x0113, the vector selection (level
// 1 over level 0, round-robin pointer, the literal scan as reference), the main-clock registers
// (acceptance, entry latch, pointer update, executing levels), the next executing levels, the take
// terms, the wake-capable pending vector and the sleep controller's wake and interrupt-seen terms.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "chip_common/wide_bits.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr unsigned kSlot = 19;
constexpr uint16_t kRst7 = 1u << 7;

class IrqControllerTest : public PassLogicTest {
 protected:
  void slot(unsigned offset, uint8_t data, bool write, bool prot = false) {
    chip::set_field(m->bus_periph_word, 31 * kSlot, 31,
                    uint32_t{offset} << 19 | uint32_t{data} << 11 | uint32_t{write} << 9 |
                        uint32_t{write} << 8 | uint32_t{prot} << 2);
  }
  // A bus write, taken by the register block and the main-clock registers on the same edge.
  void write(unsigned offset, uint8_t data, bool prot = false) {
    slot(offset, data, true, prot);
    m->irq_ctrl_registers();
    m->irq_main_clock_regs();
    slot(offset, 0, false);
  }
  uint8_t read(unsigned offset) {
    slot(offset, 0, false);
    m->irq_read_mux();
    const unsigned resp = static_cast<unsigned>(chip::get_field(m->bus_periph_resp, 9 * kSlot, 9));
    EXPECT_EQ(resp & 1u, 0u) << "the block never waits";
    return static_cast<uint8_t>(resp >> 1);
  }
  // Vector w (2..40) pending.
  static uint64_t vec(unsigned w) { return uint64_t{1} << (w - 2); }
  void select(uint64_t pending, unsigned ptr, unsigned level1 = 0) {
    m->irq_pending = pending;
    m->irq_level0_priority_ptr = static_cast<uint8_t>(ptr);
    m->irq_level1_vector = static_cast<uint8_t>(level1);
    m->irq_select_vector();
  }
};

TEST_F(IrqControllerTest, RegisterWritesAndReads) {
  write(0, 0x61, true);
  EXPECT_EQ(read(0), 0x61) << "protected write: b6, b5 and b0";
  write(0, 0x60);
  EXPECT_EQ(read(0), 0x60) << "without the qualifier b6:5 keep their values and b0 follows";
  write(0, 0x01, true);
  EXPECT_EQ(read(0), 0x01);
  write(0, 0x60);
  EXPECT_EQ(read(0), 0x00) << "0x60 unprotected sets neither b5 nor b6 and clears b0";
  write(3, 0xDE);
  EXPECT_EQ(m->irq_level1_vector, 0x1E);
  EXPECT_EQ(read(3), 0x1E);
  write(2, 0xE7);
  EXPECT_EQ(m->irq_level0_priority_ptr, 0x27);
  EXPECT_EQ(read(2), 0x27);
  m->irq_level_active = 2;
  m->irq_nmi_active = 1;
  write(1, 0x00, true);
  EXPECT_EQ(read(1), 0x82) << "0x0111 is read-only";
  // The peripheral reset clears every register.
  m->rst_status = kRst7;
  write(0, 0x61, true);
  m->irq_main_clock_regs();
  EXPECT_EQ(read(0) | read(1) | read(2) | read(3), 0);
}

TEST_F(IrqControllerTest, SelectionByLevelAndPointer) {
  const struct {
    uint64_t pending;
    unsigned ptr, level1;
    uint8_t level1_pending, selected;
  } cases[] = {
      {vec(5) | vec(9), 0, 0, 0, 5},    // fixed priority: the lowest vector
      {vec(5) | vec(9), 5, 0, 0, 9},    // round robin: the next above the pointer
      {vec(5) | vec(9), 9, 0, 0, 5},    // none above: wraps to the lowest
      {vec(5) | vec(9), 40, 0, 0, 5},
      {vec(5) | vec(9), 63, 0, 0, 5},
      {vec(2) | vec(40), 1, 0, 0, 2},
      {vec(40), 39, 0, 0, 40},
      {vec(40), 40, 0, 0, 40},
      {0, 0, 0, 0, 0},
      {vec(5) | vec(9), 0, 9, 9, 0},    // a pending level-1 vector clears the level-0 choice
      {vec(5) | vec(9), 0, 7, 0, 5},    // level-1 vector not pending
      {vec(5) | vec(9) | vec(40), 0, 40, 40, 0},
      {~uint64_t{0} >> 25, 0, 0, 0, 2},
      {~uint64_t{0} >> 25, 0, 1, 0, 2},   // vector 1 is never a level-1 request
      {~uint64_t{0} >> 25, 0, 41, 0, 2},  // nor a vector above 40
      {~uint64_t{0} >> 25, 0, 63, 0, 2},
  };
  for (const auto& c : cases) {
    select(c.pending, c.ptr, c.level1);
    EXPECT_EQ(m->irq_level1_pending, c.level1_pending) << c.ptr << " " << c.level1;
    EXPECT_EQ(m->irq_level0_selected, c.selected) << c.ptr << " " << c.level1;
  }
}

// The literal scan of vectors 40 down to 2, as the reference for the bit-mask selection.
struct Scan {
  uint8_t level1_pending = 0, above = 0, below = 0, above_found = 0, selected = 0;
};
Scan literal_scan(uint64_t pending, unsigned p, unsigned v) {
  Scan s;
  auto is_pending = [pending](unsigned w) { return w >= 2 && w <= 40 && ((pending >> (w - 2)) & 1u); };
  if (v >= 2 && v <= 40 && is_pending(v)) {
    s.level1_pending = static_cast<uint8_t>(v);
    return s;
  }
  for (unsigned w = 40; w >= 2; --w) {
    if (!is_pending(w)) continue;
    if (p >= w) {
      s.below = static_cast<uint8_t>(w);
    } else {
      s.above = static_cast<uint8_t>(w);
      s.above_found = 1;
    }
  }
  s.selected = s.above_found ? s.above : s.below;
  return s;
}

TEST_F(IrqControllerTest, SelectionEqualsTheLiteralScan) {
  std::mt19937_64 rng(13);
  for (int i = 0; i < 20000; ++i) {
    // Sparse and dense request vectors; bit 38 (vector 40) included.
    uint64_t pending = rng() & ((uint64_t{1} << 39) - 1);
    if (i % 3 == 0) pending &= rng() & rng();
    if (i % 7 == 0) pending = 0;
    const unsigned p = static_cast<unsigned>(rng() % 64), v = static_cast<unsigned>(rng() % 64);
    select(pending, p, v);
    const Scan s = literal_scan(pending, p, v);
    ASSERT_EQ(m->irq_level1_pending, s.level1_pending) << std::hex << pending << " " << p << " " << v;
    ASSERT_EQ(m->irq_level0_selected, s.selected) << std::hex << pending << " " << p << " " << v;
    ASSERT_EQ(m->irq_level0_above, s.above);
    ASSERT_EQ(m->irq_level0_below, s.below);
    ASSERT_EQ(m->irq_level0_above_found, s.above_found);
  }
}

// Entry latch: the class and vector the CPU is offered next.
TEST_F(IrqControllerTest, EntryLatchTakesNmiThenLevelOneThenLevelZero) {
  m->irq_level1_pending = 9;
  m->irq_level0_selected = 5;
  const struct {
    uint8_t nmi_req, cpu_req, vector, cls;
  } cases[] = {{1, 3, 1, 1}, {0, 3, 9, 2}, {0, 2, 9, 2}, {0, 1, 5, 3}, {0, 0, 5, 3}};
  for (const auto& c : cases) {
    m->irq_nmi_req = c.nmi_req;
    m->irq_nmi_line = c.nmi_req;
    m->irq_cpu_req = c.cpu_req;
    m->irq_main_clock_regs();
    EXPECT_EQ(m->irq_ack_vector, c.vector);
    EXPECT_EQ(m->irq_ack_class, c.cls);
  }
}

TEST_F(IrqControllerTest, AcceptanceHoldsWhileTheCpuStalls) {
  m->irq_cpu_req = 1;
  m->irq_take_l0 = 1;
  m->irq_nmi_req = 1;
  m->cpu_stall = 1;
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level_accepted, 0);
  EXPECT_EQ(m->irq_nmi_accepted, 0);
  m->cpu_stall = 0;
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level_accepted, 1);
  EXPECT_EQ(m->irq_nmi_accepted, 1);
  m->irq_take_l0 = 0;  // the request cannot be taken: nothing accepted
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level_accepted, 0);
}

// After a level-0 entry in round-robin mode the pointer holds the entered vector; without round
// robin it keeps its written value.
TEST_F(IrqControllerTest, RoundRobinPointerFollowsTheEnteredVector) {
  for (uint8_t rr : {1, 0}) {
    m->irq_round_robin = rr;
    m->irq_level0_priority_ptr = 3;
    m->irq_level_accepted = 1;
    m->irq_nmi_accepted = 0;
    m->irq_ack_vector = 12;
    m->dbg_cpu_stall = 1;  // the entry
    m->cpu_stall = 0;
    m->irq_main_clock_regs();
    EXPECT_EQ(m->irq_level0_priority_ptr, rr ? 12 : 3);
  }
  // A level-1 entry or a stalled edge leaves the pointer.
  m->irq_round_robin = 1;
  m->irq_level0_priority_ptr = 3;
  m->irq_level_accepted = 2;
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level0_priority_ptr, 3);
}

TEST_F(IrqControllerTest, ExecutingLevelsTakeTheirNextValueOnEntryOrReturn) {
  m->irq_level_active_next = 1;
  m->irq_nmi_active_next = 1;
  m->dbg_cpu_stall = 0;
  m->cpu_irq_return = 0;
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level_active, 0) << "no entry, no return";
  m->cpu_irq_return = 1;
  m->irq_main_clock_regs();
  EXPECT_EQ(m->irq_level_active, 1);
  EXPECT_EQ(m->irq_nmi_active, 1);
}

// Next executing levels: R = return, A = entry with the accepted class.
TEST_F(IrqControllerTest, NextExecutingLevels) {
  const struct {
    uint8_t nmi, level, ret, entry, nmi_acc, level_acc;
    uint8_t nmi_next, level_next;
  } cases[] = {
      {0, 3, 1, 0, 0, 0, 0, 1},  // level 1 over level 0: a return leaves level 0
      {0, 1, 1, 0, 0, 0, 0, 0},
      {1, 3, 1, 0, 0, 0, 0, 3},  // the return ends the NMI only
      {1, 0, 0, 1, 1, 3, 1, 0},  // an entry during the NMI changes nothing
      {1, 1, 0, 1, 0, 2, 1, 1},
      {0, 0, 0, 1, 1, 3, 1, 0},  // nothing executing: NMI first
      {0, 0, 0, 1, 0, 3, 0, 2},  // then level 1
      {0, 0, 0, 1, 0, 1, 0, 1},  // then level 0
      {0, 1, 0, 1, 0, 2, 0, 3},  // level 1 over a running level 0
      {0, 1, 0, 1, 0, 1, 0, 1},  // level 0 cannot nest
      {0, 2, 0, 1, 0, 1, 0, 2},
      {0, 2, 0, 1, 1, 0, 1, 2},
      {0, 0, 0, 0, 1, 3, 0, 0},  // no entry
  };
  for (const auto& c : cases) {
    m->irq_nmi_active = c.nmi;
    m->irq_level_active = c.level;
    m->cpu_irq_return = c.ret;
    m->dbg_cpu_stall = c.entry;
    m->irq_nmi_accepted = c.nmi_acc;
    m->irq_level_accepted = c.level_acc;
    m->irq_level_wires();
    EXPECT_EQ(m->irq_nmi_active_next, c.nmi_next) << int(c.nmi) << int(c.level) << int(c.ret) << int(c.entry);
    EXPECT_EQ(m->irq_level_active_next, c.level_next) << int(c.nmi) << int(c.level) << int(c.ret) << int(c.entry);
  }
}

TEST_F(IrqControllerTest, TakeTerms) {
  const struct {
    uint8_t take_en, hold_a, hold_b, req;
    uint8_t l0, l1, any_a, l0_free, l1_free;
  } cases[] = {
      {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, 0, 0, 2, 0, 1, 0, 0, 1}, {1, 1, 0, 3, 1, 1, 1, 0, 0},
      {1, 0, 1, 3, 0, 0, 0, 0, 0}, {0, 0, 0, 3, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    m->irq_take_en = c.take_en;
    m->irq_hold_a = c.hold_a;
    m->irq_hold_b = c.hold_b;
    m->irq_cpu_req = c.req;
    m->irq_level_wires();
    EXPECT_EQ(m->irq_take_l0, c.l0);
    EXPECT_EQ(m->irq_take_l1, c.l1);
    EXPECT_EQ(m->irq_take_any_a, c.any_a);
    EXPECT_EQ(m->irq_take_l0_free, c.l0_free);
    EXPECT_EQ(m->irq_take_l1_free, c.l1_free);
  }
}

// The wake-capable pending vector, bit for bit: each wake-vector bit alone, then each extra bit.
TEST_F(IrqControllerTest, WakeMapBitForBit) {
  auto expected_from_vec = [](unsigned n) -> int {  // output bit of irq_wake_vec bit n, or -1
    if (n == 4) return 3;
    for (unsigned dropped : {0u, 5u, 19u, 23u, 28u, 29u, 33u, 34u})
      if (n == dropped) return -1;
    return static_cast<int>(n) - 1;
  };
  for (unsigned n = 0; n < 39; ++n) {
    m->irq_wake_vec = uint64_t{1} << n;
    m->irq_wake_extra = 0;
    m->irq_level_wires();
    const int out = expected_from_vec(n);
    EXPECT_EQ(m->irq_wake_pending, out < 0 ? 0 : uint64_t{1} << out) << n;
    EXPECT_EQ(m->irq_wake_vec_b4, n == 4 ? 1 : 0) << n;
  }
  // The ports' wake terms, A to F: port F's (term 5) alone reaches bit 27; terms 6 and 7 reach none.
  const int extra_out[8] = {4, 32, 22, 18, 33, 27, -1, -1};
  for (unsigned k = 0; k < 8; ++k) {
    m->irq_wake_vec = 0;
    m->irq_wake_extra = static_cast<uint8_t>(1u << k);
    m->irq_level_wires();
    EXPECT_EQ(m->irq_wake_pending, extra_out[k] < 0 ? 0 : uint64_t{1} << extra_out[k]) << k;
  }
}

TEST_F(IrqControllerTest, SleepWakeAndInterruptSeenTerms) {
  // Deep sleep (level bit 1): a wake-capable request wakes only while interrupts can be taken.
  m->sleepctrl_out_a = 2;
  m->irq_wake_vec = uint64_t{1} << 2;
  m->irq_take_en = 0;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 0);
  m->irq_take_en = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 1);
  m->irq_hold_a = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 0);
  m->crc_nmi_req = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 1) << "the CRC scan's request wakes from deep sleep";
  // Light sleep: the interrupt-seen flag wakes; a peripheral reset and the debugger always do.
  m->sleepctrl_out_a = 1;
  m->crc_nmi_req = 0;
  m->sleepctrl_sleep_req = 0;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 0);
  m->sleepctrl_sleep_req = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 1);
  m->sleepctrl_sleep_req = 0;
  m->ocd_run_flag = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 1);
  m->ocd_run_flag = 0;
  m->rst_status = kRst7;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_wake, 1);
  // Interrupt seen: a level request that can be taken, or the non-maskable request.
  m->rst_status = 0;
  m->irq_hold_a = 0;
  m->irq_cpu_req = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_set_req, 1);
  m->irq_take_en = 0;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_set_req, 0);
  m->irq_nmi_req = 1;
  m->irq_level_wires();
  EXPECT_EQ(m->sleepctrl_set_req, 1);
}

TEST_F(IrqControllerTest, NmiRequestDropsDuringEntryAndWhileItRuns) {
  const struct {
    uint8_t line, entry, active, req;
  } cases[] = {{1, 0, 0, 1}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    m->irq_nmi_line = c.line;
    m->dbg_cpu_stall = c.entry;
    m->irq_nmi_active = c.active;
    m->irq_nmi_wire();
    EXPECT_EQ(m->irq_nmi_req, c.req);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
