// Oscillator registers 0x0070 to 0x007C and the brown-out control bits on the main clock, run as
// the schedule runs their block (once per rising main clock or rising system reset): which bus
// qualifiers and masters each field takes, the lock bit of 0x0072, the one-cycle write pulse of
// 0x0071, the fields of 0x007C that change only while oscillator 3 is off, the peripheral reset's
// write block, and the start-up status bit of 0x0083.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "tests/family_a/bus_slot.h"

namespace kelto_a {
namespace {

// Attributes of a write: the qualifier bits 2 and 6 of the bus access and the debug port as master.
constexpr uint8_t Q2 = 1, Q6 = 2, DBG = 4;

// One main-clock cycle: a write (addr 0 = no access in this cycle).
struct Access {
  uint16_t addr;
  uint8_t data, attrs;
};
constexpr Access kIdle{0, 0, 0};

class OscRegisters : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    systemReset();
  }
  void systemReset() {
    m->rst_sys = 1;
    edge();
    m->rst_sys = 0;
  }
  // The block on a rising main clock; the active mode's next value is committed later in the pass.
  void edge() {
    m->_sequent__TOP__2(m->m_symsp);
    m->bod_active_mode_commit();
  }
  static unsigned blockOf(uint16_t addr) {
    switch (addr & 0xFFFCu) {
      case 0x0070: return blk::osc70;
      case 0x0074: return blk::osc74;
      case 0x0078: return blk::osc78;
      case 0x007C: return blk::osc7c;
      case 0x0090: return blk::bod_aux;
      default: return blk::bod;
    }
  }
  void run(const Access& a) {
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
    if (a.addr != 0)
      bus_slot::put(m->bus_periph_word, blockOf(a.addr),
                    {a.addr, a.data, uint8_t((a.attrs & DBG) ? 2 : 0), (a.attrs & Q2) != 0,
                     (a.attrs & Q6) != 0});
    edge();
    std::fill(std::begin(m->bus_periph_word), std::end(m->bus_periph_word), 0u);
  }
  // The stored value of a register, as its read path shows it.
  uint8_t stored(uint16_t addr) const {
    const Vsim_top& r = *m;
    switch (addr) {
      case 0x0070: return static_cast<uint8_t>(r.clkctrl_osc70_b1 << 1);
      case 0x0071: return static_cast<uint8_t>(r.clkctrl_osc71_b7 << 7 | r.clkctrl_osc71_cal);
      case 0x0072: return static_cast<uint8_t>(r.clkctrl_osc72_lock << 7 | r.clkctrl_osc72_f30);
      case 0x0074: return static_cast<uint8_t>(r.clkctrl_osc74_b1 << 1);
      case 0x0078: return static_cast<uint8_t>(r.clkctrl_osc78_b1 << 1);
      case 0x007C:
        return static_cast<uint8_t>(r.clkctrl_osc7c_f54 << 4 | r.clkctrl_osc7c_b2 << 2 |
                                    r.clkctrl_osc7c_b1 << 1 | r.clkctrl_osc7c_b0);
      case 0x0080:
        return static_cast<uint8_t>(r.bod_sample_freq << 4 | r.bod_active_mode << 2 | r.bod_sleep_mode);
      case 0x0084:
        return static_cast<uint8_t>(r.bod_reg4_f54 << 4 | r.bod_reg4_b2 << 2 | r.bod_reg4_b1 << 1 |
                                    r.bod_reg4_b0);
      case 0x0090: return r.bod_aux0;
      default: ADD_FAILURE() << "no such register"; return 0;
    }
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(OscRegisters, WritesTakeTheirQualifiersLocksAndWritePulse) {
  struct Expect {
    uint16_t addr;
    uint8_t value;
  };
  struct Case {
    const char* name;
    uint8_t rst7, lock_en;  // lock_en: the oscillator-lock enables, with the clock lock set
    std::vector<Access> accesses;
    std::vector<Expect> expect;
  };
  const Case cases[] = {
      {"reset values", 0, 0, {}, {{0x0071, 0x40}, {0x0072, 0x03}, {0x0080, 0x05}, {0x007C, 0x00}}},
      {"0x0080 with q2 only: the sleep mode", 0, 0, {{0x0080, 0xFF, Q2}}, {{0x0080, 0x07}}},
      {"0x0080 with q6 only: active mode and sampling", 0, 0, {{0x0080, 0xFF, Q6}}, {{0x0080, 0x1D}}},
      {"0x0080 without a qualifier, also by the debug port", 0, 0, {{0x0080, 0xFF, DBG}}, {{0x0080, 0x05}}},
      {"0x0071: calibration with q2 or q6, bit 7 only with q6", 0, 0,
       {{0x0071, 0x91, Q2}, kIdle, kIdle, {0x0071, 0xA2, Q6}}, {{0x0071, 0xA2}}},
      {"0x0071 back to back: the second calibration is dropped, bit 7 is not", 0, 0,
       {{0x0071, 0x11, Q6}, {0x0071, 0xA2, Q6}}, {{0x0071, 0x91}}},
      {"0x0071 one cycle apart: still dropped", 0, 0,
       {{0x0071, 0x11, Q2}, kIdle, {0x0071, 0x22, Q2}}, {{0x0071, 0x11}}},
      {"0x0071 two cycles apart: taken", 0, 0,
       {{0x0071, 0x11, Q2}, kIdle, kIdle, {0x0071, 0x22, Q2}}, {{0x0071, 0x22}}},
      {"0x0071: a dropped write is a write pulse too, so one two cycles later is dropped", 0, 0,
       {{0x0071, 0x11, Q2}, {0x0071, 0x22, Q2}, kIdle, {0x0071, 0x33, Q2}}, {{0x0071, 0x11}}},
      {"0x0072: low bits with q2, the lock bit with q6", 0, 0,
       {{0x0072, 0x0A, Q2}, {0x0072, 0x05, Q6}}, {{0x0072, 0x0A}}},
      {"the lock bit freezes 0x0071 and 0x0072, also for the debug port", 0, 0,
       {{0x0072, 0x85, Q6}, {0x0071, 0x92, Q2 | Q6 | DBG}, kIdle, kIdle, {0x0072, 0x0A, Q2 | DBG},
        {0x0072, 0x00, Q2 | Q6 | DBG}},
       {{0x0071, 0x40}, {0x0072, 0x83}}},
      {"clock lock with enable 0: only the debug port writes 0x0071 and 0x0072", 0, 0x1,
       {{0x0071, 0x92, Q2 | Q6}, {0x0072, 0x0A, Q2}, {0x0071, 0x13, DBG}, {0x0072, 0x0C, DBG}},
       {{0x0071, 0x13}, {0x0072, 0x0C}}},
      {"clock lock with enable 2: only the debug port writes 0x007C", 0, 0x4,
       {{0x007C, 0x03, Q2}, {0x0071, 0x11, Q2}}, {{0x007C, 0x00}, {0x0071, 0x11}}},
      {"0x007C while oscillator 3 is off: every field", 0, 0, {{0x007C, 0x35, Q2}}, {{0x007C, 0x35}}},
      {"0x007C while oscillator 3 is on: bits 1 and 0 only", 0, 0,
       {{0x007C, 0x01, Q2}, {0x007C, 0x37, Q2}, {0x007C, 0x35, DBG}}, {{0x007C, 0x01}}},
      {"0x007C needs q2 or the debug port", 0, 0, {{0x007C, 0x01, Q6}}, {{0x007C, 0x00}}},
      {"peripheral reset blocks 0x0070-0x0072 and 0x0080", 1, 0,
       {{0x0070, 0x02, Q2}, {0x0071, 0x92, Q2 | Q6 | DBG}, {0x0072, 0x8A, Q2 | Q6 | DBG},
        {0x0080, 0xFF, Q2 | Q6}},
       {{0x0070, 0x00}, {0x0071, 0x40}, {0x0072, 0x03}, {0x0080, 0x05}}},
      {"peripheral reset leaves 0x0074, 0x0078, 0x007C, 0x0084, 0x0090", 1, 0,
       {{0x0074, 0x02, Q6}, {0x0078, 0x02, Q2}, {0x007C, 0x33, Q2}, {0x0084, 0x37, Q6},
        {0x0090, 0x01, Q2}},
       {{0x0074, 0x02}, {0x0078, 0x02}, {0x007C, 0x33}, {0x0084, 0x37}, {0x0090, 0x01}}},
      {"0x0074 needs q6, 0x0078 and 0x0090 q2, 0x0084 q6", 0, 0,
       {{0x0074, 0x02, Q2}, {0x0078, 0x02, Q6}, {0x0090, 0x01, Q6}, {0x0084, 0x37, Q2 | DBG}},
       {{0x0074, 0x00}, {0x0078, 0x00}, {0x0090, 0x00}, {0x0084, 0x00}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    systemReset();
    m->rst_status = uint32_t{c.rst7} << 7;
    m->clkctrl_lock = c.lock_en != 0;
    m->clkctrl_osc_lock_en = c.lock_en;
    for (const Access& a : c.accesses) run(a);
    for (const Expect& e : c.expect) EXPECT_EQ(stored(e.addr), e.value) << "at 0x" << std::hex << e.addr;
  }
}

TEST_F(OscRegisters, TheLockBitStaysUntilTheSystemReset) {
  run({0x0072, 0x80, Q6});
  run({0x0072, 0x00, Q2 | Q6 | DBG});
  EXPECT_EQ(m->clkctrl_osc72_lock, 1);
  m->rst_status = 1u << 7;
  run(kIdle);
  EXPECT_EQ(m->clkctrl_osc72_lock, 1) << "the peripheral reset leaves it";
  m->rst_status = 0;
  systemReset();
  EXPECT_EQ(m->clkctrl_osc72_lock, 0);
  run({0x0071, 0x22, Q2});
  EXPECT_EQ(m->clkctrl_osc71_cal, 0x22) << "writable again";
}

TEST_F(OscRegisters, StartUpBitReadsOneFromTheSecondMainClockAfterTheSystemReset) {
  m->rst_sys = 1;
  for (int k = 0; k < 3; ++k) edge();  // rising main clocks while the reset stays high
  EXPECT_EQ(m->bod_reg3_b1, 0);
  m->rst_sys = 0;
  std::vector<int> b1, b0;
  m->sim_reset_req = 2;  // the host's type-2 request, taken through two stages as bit 0
  for (int k = 0; k < 3; ++k) {
    run(kIdle);
    b1.push_back(m->bod_reg3_b1);
    b0.push_back(m->bod_reg3_b0);
  }
  EXPECT_EQ(b1, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(b0, (std::vector<int>{0, 1, 1}));
  systemReset();
  EXPECT_EQ(m->bod_reg3_b1 | m->bod_reg3_b0, 0) << "cleared at once";
}

}  // namespace
}  // namespace kelto_a
