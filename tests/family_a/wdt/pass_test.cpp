// Watchdog stages of the pass: control transfer, halted synchroniser, ripple prescaler, handshakes
// and enable.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kWdtCount = net_base::clk_wdt + 1, kRstWdt = net_base::clk_wdt + 0;
const unsigned kRegs = net_base::clk_wdt_regs;
const unsigned kCnt0 = kRegs + 2, kRstCnt = kRegs + 1, kRstHalt = kRegs + 0;

using WdtPassTest = PassLogicTest;

TEST_F(WdtPassTest, ControlValueCrossesOnTheNextWatchdogClockAfterANewValue) {
  // A control value sent by the main side: two stages of its request toggle, then the load strobe
  // for one watchdog clock; the copy takes the value at the clock after it.
  m->wdt_period_ctrl = 0x5A;
  m->wdt_req_toggle1 = 1;
  pulse(kWdtCount);
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_new_ctrl, 0);
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_new_ctrl, 1);
  EXPECT_EQ(m->wdt_ctrl_w, 0);
  EXPECT_EQ(m->wdt_ctrl_xfer, static_cast<uint8_t>(~0x5A));
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_ctrl_w, 0x5A);
  EXPECT_EQ(m->wdt_new_ctrl, 0) << "answered: one load";
  EXPECT_EQ(m->wdt_ctrl_xfer, 0xFF);
  drive(kRstWdt, 1);
  EXPECT_EQ(m->wdt_ctrl_w, 0);
}

TEST_F(WdtPassTest, PrescalerNeedsAPeriodAndStopsTwoClocksAfterTheCpuHalts) {
  m->wdt_count_inv = 0x3FFF;
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc, 0) << "period field 0";
  pulse(kCnt0 + 5);
  EXPECT_EQ(m->wdt_presc, 1u << 5) << "the other flops have no enable";
  m->wdt_ctrl_w = 0x01;
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc, 1u << 5 | 1u);

  m->ocd_cpu_halted = 1;
  m->wdt_count_inv = 0x3FFE;
  pulse(kWdtCount);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 0) << "still counting one watchdog clock after the halt";
  m->wdt_count_inv = 0x3FFF;
  pulse(kWdtCount);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 0) << "stopped two watchdog clocks after the halt";
  drive(kRstHalt, 1);
  pulse(kCnt0);
  EXPECT_EQ(m->wdt_presc & 1u, 1) << "halt synchroniser cleared by level";
  drive(kRstCnt, 1);
  EXPECT_EQ(m->wdt_presc, 0);
}

TEST_F(WdtPassTest, HandshakesAndEnable) {
  // The request toggles as the main-clock block leaves them, committed on the edge.
  m->wdt_req_toggle0 = m->wdt_req_toggle0_next = 1;
  m->wdt_ack1_sync = 1;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->wdt_sync_done, 0);
  EXPECT_EQ(m->wdt_lock_done, 0);
  m->wdt_ack0_sync = 1;
  m->wdt_req_toggle1 = m->wdt_req_toggle1_next = 1;
  pulse(net_base::rst_sys);
  EXPECT_EQ(m->wdt_sync_done & m->wdt_lock_done, 1);

  m->wdt_reset_req = 1;
  pulse(kWdtCount);
  EXPECT_EQ(m->wdt_enable_sync, 1);
  drive(net_base::clk_isynt_misc + 0, 1);
  EXPECT_EQ(m->wdt_enable_sync, 0) << "re-evaluated on rst_swrst_clr";
}

}  // namespace
}  // namespace kelto_a::pass_test
