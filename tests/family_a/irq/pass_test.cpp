// Interrupt request and pending vectors of the pass: the request and wake bits set here, the
// pending vector, the vector hand-over with the CPU request, and the vector-placement flags.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kMain = net_base::clk_main, kIrqCtrl = net_base::clk_irq_ctrl;
const unsigned kNvmCmd = net_base::clk_nvm + 3, kRtcRegs = net_base::clk_rtc + 1;

using IrqPassTest = PassLogicTest;

TEST_F(IrqPassTest, NvmRequestAloneGivesBit29AndPendingBit28) {
  m->nvmctrl_irq_flag = 1;
  m->nvmctrl_irq_en = 1;
  settle();
  EXPECT_EQ(m->irq_req_vec, 0u) << "only after its edges";
  pulse(kNvmCmd);
  EXPECT_EQ(m->irq_req_vec, uint64_t{1} << 29);
  EXPECT_EQ(m->irq_pending, uint64_t{1} << 28);
  m->nvmctrl_irq_en = 0;
  pulse(kMain);
  EXPECT_EQ(m->irq_req_vec, 0u);
  EXPECT_EQ(m->irq_pending, 0u);
}

TEST_F(IrqPassTest, RequestBitZeroNeverReachesPendingAndOtherBitsAreKept) {
  // Bit 5 and, through the ports' summary, bit 28 come from flagged pins of ports A and F whose sense
  // code enables the request.
  m->irq_req_vec = 1 | uint64_t{1} << 38;
  m->port[0].flag_bits = m->port[5].flag_bits = 1;
  m->port[0].pin_sense = m->port[5].pin_sense = 1;
  pulse(kMain);
  EXPECT_EQ(m->irq_req_vec, 1 | uint64_t{1} << 5 | uint64_t{1} << 28 | uint64_t{1} << 38);
  EXPECT_EQ(m->irq_pending, uint64_t{1} << 4 | uint64_t{1} << 27 | uint64_t{1} << 37);
  EXPECT_EQ(m->irq_pending_b3, 0);
  m->irq_req_vec |= 1u << 4;
  pulse(net_base::clk_cpu);
  EXPECT_EQ(m->irq_pending_b3, 1);
}

TEST_F(IrqPassTest, RealTimeCounterRequestsFollowFlagsAndWakeFollowsToggles) {
  m->rtc_cmp_flag = m->rtc_cmp_ie = 1;
  m->rtc_periodic_flag = 1;
  pulse(kRtcRegs);
  EXPECT_EQ(m->irq_req_vec, uint64_t{1} << 2);
  EXPECT_EQ(m->rtc_irq_bits, 1);
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 2);
  m->rtc_cmp_flag = 0;
  pulse(kRtcRegs);
  EXPECT_EQ(m->irq_wake_vec, 0u);
  // A periodic toggle not yet echoed wakes with its edge enable only.
  m->rtc_periodic_toggle = 1;
  pulse(kRtcRegs);
  EXPECT_EQ(m->irq_wake_vec, 0u);
  m->rtc_periodic_ie = 1;
  m->rtc_edge_en = 4;  // as the register block sets it with the enable
  pulse(net_base::clk_rtc + 4);
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 3);
  EXPECT_EQ(m->irq_req_vec, 0u) << "requests follow the main and register clocks only";
}

TEST_F(IrqPassTest, VoltageMonitorWakesOnItsEventsWhenEnabled) {
  m->bod_monitor_flag = 1;
  pulse(kMain);
  EXPECT_EQ(m->irq_wake_vec, 0u);
  m->bod_monitor_ie = 1;
  m->bod_monitor_flag = 0;
  pulse(net_base::clk_bod_vref + 1);  // event a caught: bod_evt
  EXPECT_EQ(m->irq_wake_vec, uint64_t{1} << 1);
}

TEST_F(IrqPassTest, HandOverTakesNothingWhileTheNonMaskableInterruptRuns) {
  struct Case {
    uint8_t nmi, level_active, level1_vector, take;
  };
  for (const Case& c :
       {Case{0, 0, 0, 1}, Case{0, 0, 5, 3}, Case{0, 1, 5, 2}, Case{0, 2, 5, 0}, Case{1, 0, 5, 0}}) {
    m->irq_nmi_active = c.nmi;
    m->irq_level_active = c.level_active;
    m->irq_level1_vector = c.level1_vector;
    pulse(kIrqCtrl);
    EXPECT_EQ(m->irq_take, c.take) << int(c.nmi) << int(c.level_active) << int(c.level1_vector);
  }
}

TEST_F(IrqPassTest, CpuRequestAndVectorAddress) {
  // The entry latch of the same main-clock edge takes the level-1 vector (class 2) ahead of the
  // hand-over; level 1 itself cannot be taken (no level-1 vector set), level 0 can.
  m->irq_level0_selected = 7;
  m->irq_level1_pending = 9;
  m->irq_cpu_req = 2;
  pulse(kMain);
  EXPECT_EQ(m->irq_take, 1);
  EXPECT_EQ(m->irq_cpu_req, 1);
  EXPECT_EQ(m->irq_vector_sel, 9);
  EXPECT_EQ(m->irq_vector_addr, 18);
  m->dbg_cpu_stall = 1;
  m->irq_compact_vec = 1;
  m->sys_cfg_vec_one_word = 1;
  pulse(kIrqCtrl);
  EXPECT_EQ(m->irq_cpu_req, 0) << "stalled by the debugger";
  EXPECT_EQ(m->irq_vector_sel, 2);
  EXPECT_EQ(m->irq_vector_addr, 2) << "one-word vectors";
}

TEST_F(IrqPassTest, VectorPlacementFlags) {
  m->cpu_attr_in_a = 1;
  m->irq_vec_in_boot = 1;
  m->irq_vec_chk_en = 1;
  m->nvmctrl_boot_lock = 1;
  m->nvmctrl_boot_sect = 1;
  pulse(net_base::clk_cpu);
  EXPECT_EQ(m->irq_vec_boot_hit, 1);
  EXPECT_EQ(m->irq_vec_boot_none, 0);
  EXPECT_EQ(m->irq_vec_changed, 1) << "its main-clock copies still 0";
  EXPECT_EQ(m->irq_vec_ok, 0);
  EXPECT_EQ(m->irq_vec_boot_locked, 1);
  m->irq_base_boot_q = 1;
  pulse(kMain);
  EXPECT_EQ(m->irq_vec_changed, 0);
  EXPECT_EQ(m->irq_vec_ok, 1);
}

TEST_F(IrqPassTest, DebugMixFollowsItsEdgesIncludingThePhaseFallingEdges) {
  m->dbg_status_2 = 2;
  settle();
  EXPECT_EQ(m->irq_dbg_mix, 0);
  drive(net_base::clk_dbg_phase + 3, 1);
  EXPECT_EQ(m->irq_dbg_mix, 0);
  drive(net_base::clk_dbg_phase + 3, 0);
  EXPECT_EQ(m->irq_dbg_mix, 1);
}

}  // namespace
}  // namespace kelto_a::pass_test
