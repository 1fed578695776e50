// CPU-clock system registers driven as the CPU-clock block drives them: an I/O write (or none) on the
// bus, then one clock edge (next values from the values before the edge, then the commit). The MCU
// control register's two timed-write windows, the reset-flag clear request, the watchdog interrupt
// bits and the watchdog control register's change window; the crystal monitor's failure handshake
// into the main-clock domain and its control register.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class SystemRegs : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->nvm_tick = 1;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  // One CPU-clock edge, with an I/O write of `value` to data address `data` when `data` is non-zero.
  void edge(unsigned data = 0, uint8_t value = 0) {
    m->watch_io_k1 = data != 0;
    m->io_addr = static_cast<uint8_t>(data >= 0x60 ? data : data - 0x20);
    m->io_wr_data = value;
    Vsim_top::SystemRegsNext n{};
    m->system_regs_next(n);
    m->system_regs_commit(n);
    m->wdt_ctrl_reg();
    m->watch_io_k1 = 0;
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(SystemRegs, BitSixOfMcuControlIsSetOnlyInsideTheWindowOfBitFive) {
  edge(0x55, 0x20);  // opens the window
  edge();
  edge(0x55, 0x40);  // bit 6 with bit 5 clear, inside the window
  EXPECT_EQ(m->mcu_ctrl_b6, 1);
  EXPECT_EQ(m->mcu_ctrl_b5, 0);
  for (int n = 0; n < 3; ++n) {
    edge();
    EXPECT_EQ(m->mcu_ctrl_b6, 1) << n;
  }
  edge();
  EXPECT_EQ(m->mcu_ctrl_b6, 0) << "cleared four cycles after it was set";

  edge(0x55, 0x60);  // both bits in one write: only bit 5
  EXPECT_EQ(m->mcu_ctrl_b5, 1);
  EXPECT_EQ(m->mcu_ctrl_b6, 0);
  for (int n = 0; n < 4; ++n) edge();
  EXPECT_EQ(m->mcu_ctrl_b5, 0) << "the window closes by itself";
  edge(0x55, 0x40);  // outside the window
  EXPECT_EQ(m->mcu_ctrl_b6, 0);
}

TEST_F(SystemRegs, BitOneOfMcuControlChangesOnlyInsideTheWindowOfBitZero) {
  edge(0x55, 0x01);
  edge(0x55, 0x02);  // bit 0 clear, inside the window: bit 1 taken, bit 0 cleared
  EXPECT_EQ(m->mcu_ctrl_b1, 1);
  EXPECT_EQ(m->mcu_ctrl_b0, 0);

  edge(0x55, 0x01);
  edge(0x55, 0x03);  // bit 0 still set: bit 1 unchanged, the window keeps counting
  EXPECT_EQ(m->mcu_ctrl_b1, 1);
  EXPECT_EQ(m->mcu_ctrl_b0, 1);
  m->nvm_tick = 0;  // a held core does not count
  for (int n = 0; n < 6; ++n) edge();
  EXPECT_EQ(m->mcu_ctrl_b0, 1);
  m->nvm_tick = 1;
  for (int n = 0; n < 4; ++n) edge();
  EXPECT_EQ(m->mcu_ctrl_b0, 0);
}

TEST_F(SystemRegs, ResetFlagWriteRequestsTheClearOfItsZeroBits) {
  edge(0x54, 0xFE);
  EXPECT_EQ(m->reset_flag_clr, 0x01);
  edge();
  EXPECT_EQ(m->reset_flag_clr, 0) << "one cycle";
  edge(0x54, 0xFF);
  EXPECT_EQ(m->reset_flag_clr, 0);
}

TEST_F(SystemRegs, WatchdogInterruptFlagNeedsTheEnableAndClearsOnTheAcknowledge) {
  m->wdt_timeout = 1;
  edge();
  EXPECT_EQ(m->wdt_int_flag, 0) << "no flag while the interrupt is disabled";
  edge(0x60, 0x40);  // interrupt enable
  EXPECT_EQ(m->wdt_int_en, 1);
  edge();
  EXPECT_EQ(m->wdt_int_flag, 1);
  EXPECT_EQ(m->wdt_irq_req, 1);
  m->wdt_timeout = 0;
  m->irq_ack = 1;
  m->irq_ack_vector = irq_sources::vector_of(irq_sources::kWdt);  // 6, or 8 in kelto_b1
  edge();
  EXPECT_EQ(m->wdt_int_flag, 0);
  m->irq_ack = 0;
  m->wdt_timeout = 1;
  edge();
  edge(0x60, 0xC0);  // writing one clears the flag
  EXPECT_EQ(m->wdt_int_flag, 0);
}

// The interrupt enable is one register, committed by the CPU-clock block itself: what is evaluated
// after that block in the same pass (the wake-up requests) already sees the new enable. A host write
// between edges (the debug port writes bit 6 of 0x60 into it) is what the next edge keeps.
TEST_F(SystemRegs, WatchdogInterruptEnableIsTheRegisterTheCpuClockBlockCommits) {
  m->watch_io_k1 = 1;
  m->io_addr = 0x60;
  m->io_wr_data = 0x40;
  Vsim_top::SystemRegsNext n{};
  m->system_regs_next(n);
  m->system_regs_commit(n);
  m->watch_io_k1 = 0;
  EXPECT_EQ(m->wdt_int_en, 1) << "set by the CPU-clock block, before the control-register step";
  m->wdt_ctrl_reg();
  EXPECT_EQ(m->wdt_int_en, 1);

  m->wdt_int_en = 0;  // host write
  m->wdt_timeout = 1;
  edge();
  EXPECT_EQ(m->wdt_int_en, 0);
  EXPECT_EQ(m->wdt_int_flag, 0);
  EXPECT_EQ(m->wdt_irq_req, 0);
  m->wdt_int_en = 1;  // host write
  edge();
  EXPECT_EQ(m->wdt_int_en, 1);
  EXPECT_EQ(m->wdt_int_flag, 1);
  EXPECT_EQ(m->wdt_irq_req, 1) << "the request from the enable and flag of this edge";
}

TEST_F(SystemRegs, WatchdogEnableNeedsTheChangeEnableToClearAndTheFuseForcesIt) {
  edge(0x60, 0x08);  // enable
  EXPECT_EQ(m->wdt_ctrl & 0x08, 0x08);
  edge(0x60, 0x00);  // no change enable: stays enabled
  EXPECT_EQ(m->wdt_ctrl & 0x08, 0x08);
  edge(0x60, 0x18);  // change enable and enable
  EXPECT_EQ(m->wdt_ctrl & 0x10, 0x10);
  edge(0x60, 0x05);  // inside the window: enable cleared, select taken
  EXPECT_EQ(m->wdt_ctrl & 0x08, 0);
  EXPECT_EQ(m->wdt_presc_sel, 5);
  for (int n = 0; n < 5; ++n) edge();
  EXPECT_EQ(m->wdt_ctrl & 0x10, 0) << "the window closes after four cycles";
  m->fuse_high_latch = 0x10;
  edge();
  EXPECT_EQ(m->wdt_ctrl & 0x08, 0x08) << "the high fuse forces the watchdog on";
}

// A flip of the monitor's failure toggle crosses two main-clock stages, gives one event, which sets
// the failure status at the next CPU-clock edge and is answered by the echo; the status stays.
TEST_F(SystemRegs, CrystalFailureToggleSetsTheStatusOnceThroughTheHandshake) {
  const auto main_edge = [&] {
    m->xosc_mon_main_sync();
    m->xosc_toggle_compare();
  };
  main_edge();
  EXPECT_EQ(m->xosc_event, 0);
  EXPECT_EQ(m->xosc_status_n, 1);
  m->xosc_toggle = 1;
  main_edge();
  EXPECT_EQ(m->xosc_event, 0) << "first stage only";
  main_edge();
  EXPECT_EQ(m->xosc_event, 1);
  m->xosc_fail_ctrl_reg();
  EXPECT_EQ(m->xosc_fail_status, 1);
  main_edge();
  EXPECT_EQ(m->xosc_echo, 1);
  EXPECT_EQ(m->xosc_event, 0) << "one event per flip";
  EXPECT_EQ(m->xosc_status_n, 0);
  m->xosc_fail_ctrl_reg();
  EXPECT_EQ(m->xosc_fail_status, 1) << "kept";

  m->xosc_mon_reset = 1;
  main_edge();
  m->xosc_fail_ctrl_reg();
  EXPECT_EQ(m->xosc_fail_status, 0);
  EXPECT_EQ(m->xosc_echo, 0);
  EXPECT_EQ(m->xosc_toggle_sync, 0);
}

}  // namespace
}  // namespace kelto_b
