// The debug monitor's transmit byte: the CPU's write to the monitor's data register wins, then the
// selected register's low or high byte. The high byte of the two program-counter-wide registers keeps
// only the build's address bits above bit 7 (bits 13..8 on kelto_b2, 12..8 on kelto_b3).
#include <gtest/gtest.h>

#include <memory>

#include "family_b/debug_link/monitor_transmit.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

// Bits of the program counter's high byte in this build.
constexpr unsigned kPcHigh = kConfig.build == 3 ? 0x1F : 0x3F;

TEST(MonitorTransmit, ByteByRegisterSelectAndHalf) {
  if (!kConfig.has_moncom) GTEST_SKIP() << "this build has no debug monitor";
  struct Case {
    const char* what;
    MonitorTxInputs in;
    unsigned expected;
  } cases[] = {
      // Every register holds all ones above the byte, so the mask shows.
      {"pc load, low", {false, 0, true, 0, 0xFFFF, 0, 0, 0}, 0xFF},
      {"pc load, high", {false, 0, false, 0, 0xFFFF, 0, 0, 0}, kPcHigh},
      {"pc load, high of 0x1234", {false, 0, false, 0, 0x1234, 0, 0, 0}, 0x12 & kPcHigh},
      {"register 1, high", {false, 0, false, 1, 0, 0xFFFF, 0, 0}, kPcHigh},
      {"register 1, low", {false, 0, true, 1, 0, 0xABCD, 0, 0}, 0xCD},
      {"register 2, high: 16 bits", {false, 0, false, 2, 0xFFFF, 0xFFFF, 0xFEDC, 0}, 0xFE},
      {"register 2, low", {false, 0, true, 2, 0, 0, 0xFEDC, 0}, 0xDC},
      {"signature, high", {false, 0, false, 3, 0, 0, 0, 0xB203}, 0xB2},
      {"signature, low", {false, 0, true, 3, 0, 0, 0, 0xB203}, 0x03},
      {"a CPU write wins at the low byte", {true, 0x5A, true, 3, 0, 0, 0, 0xB203}, 0x5A},
      {"a CPU write wins at the high byte", {true, 0xA5, false, 0, 0x3FFF, 0, 0, 0}, 0xA5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(monitor_tx_byte(c.in), c.expected);
  }
}

// In the pass: the CPU's write select of the monitor's data register reaches the byte the same pass;
// with the monitor fuse clear the byte is left alone.
TEST(MonitorTransmit, PassTakesTheCpuWriteAndTheProgramCounterOnlyWithTheMonitorEnabled) {
  if (!kConfig.has_moncom) GTEST_SKIP() << "this build has no debug monitor";
  sim_test::set_sim_time(10.0);
  auto m = std::make_unique<Vsim_top>("TOP");
  m->moncom_en = 1;
  m->moncom_data_en = 1;
  m->core_io_wr = 1;
  m->core_rr_sel = 1;
  m->core_wdata = 0x6C;
  m->io_addr = 0x31;  // data address 0x51
  m->io_write_side();
  m->moncom_tx_select();
  EXPECT_EQ(m->io_wsel_51, 1);
  EXPECT_EQ(m->moncom_tx_value, 0x6C);

  m->core_io_wr = 0;
  m->io_write_side();
  m->moncom_reg_sel = 0;
  m->moncom_tx_lo = 0;
  m->core_pc_load = static_cast<decltype(m->core_pc_load)>((1u << kConfig.pc_bits) - 1);
  m->moncom_tx_select();
  EXPECT_EQ(m->moncom_tx_value, kPcHigh) << "the high byte holds the counter's bits above bit 7";

  m->moncom_en = 0;
  m->moncom_tx_lo = 1;
  m->moncom_tx_select();
  EXPECT_EQ(m->moncom_tx_value, kPcHigh) << "left alone with the monitor off";
  sim_test::set_sim_time(0.0);
}

}  // namespace
}  // namespace kelto_b
