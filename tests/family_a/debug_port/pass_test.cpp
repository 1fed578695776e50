// Debug interface, run-control and CPU registers of the pass: the message and instruction flags,
// the requester qualifiers, the phase status synchronisers (from one table), access permissions,
// run-control decodes and the CPU stall terms they feed.
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

const unsigned kDbg = net_base::clk_dbg, kDbgCtrl = net_base::clk_dbg_ctrl;
const unsigned kCpu = net_base::clk_cpu, kMisc = net_base::clk_dbg_misc;

using DebugPassTest = PassLogicTest;

TEST_F(DebugPassTest, MessageFlagReachesTheStatusTwoDebugClocksAfterTheInstruction) {
  m->ocd_msg_full = 1;
  pulse(kDbgCtrl);
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_msg_s2, 1);
  m->dbg_port_wide = 0xD00000;  // instruction 0xD, bit 11 clear
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_instr_flag, 0) << "bit 11 clear leaves it unchanged";
  m->dbg_port_wide = 0xD00800;
  pulse(kDbg);
  EXPECT_EQ(m->dbg_instr_flag, 0) << "only on the debug-control clock";
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_instr_flag, 1);
  m->dbg_port_wide = 0;
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_instr_flag, 1) << "held";
  pulse(kDbg);
  EXPECT_EQ(m->ocd_msg_status0, 0);
  pulse(kDbg);
  EXPECT_EQ(m->ocd_msg_status0, 1);
  m->ocd_msg_full = 0;
  pulse(kDbgCtrl);
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_instr_flag, 1) << "message stage 2 was still high before this edge";
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_instr_flag, 0);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->ocd_msg_status0, 0) << "cleared by level";
  drive(net_base::rst_dbg, 1);
  EXPECT_EQ(m->dbg_msg_s1 | m->dbg_msg_s2, 0);
}

TEST_F(DebugPassTest, RequesterQualifiers) {
  m->dbg_ctrl_reg = 4;
  pulse(kDbg);
  EXPECT_EQ(m->isynt_req_type2_ok, 0);
  pulse(kDbg);
  EXPECT_EQ(m->isynt_req_type2_ok, 1) << "two clk_dbg stages";

  // The type-0 qualifier follows reset_ctrl_0042 only while reset is active.
  m->reset_ctrl_0042 = 1;
  m->rst_status = 1u << 5;
  pulse(kCpu);
  EXPECT_EQ(m->isynt_req_type0_ok, 1);
  EXPECT_EQ(m->dbg_cpu_resume, 0);
  m->rst_status = 0;
  m->reset_ctrl_0042 = 0;
  // An interrupt request with interrupts enabled: the CPU enters it at this edge.
  m->cpu_sreg = 0x80;
  m->irq_cpu_req = 1;
  settle();
  ASSERT_EQ(m->cpu_irq_enter, 1);
  pulse(kCpu);
  EXPECT_EQ(m->isynt_req_type0_ok, 1) << "holds after reset";
  EXPECT_EQ(m->dbg_cpu_stall, 1);
  // While the fetch block holds (the sleep controller's wait) the acknowledge keeps its value.
  m->slpbus_cpuwait = 1;
  m->irq_cpu_req = 0;
  settle();
  ASSERT_EQ(m->cpu_hold, 1);
  pulse(kCpu);
  EXPECT_EQ(m->dbg_cpu_stall, 1) << "held while the fetch block holds";
}

class PhaseSyncTest : public PassLogicTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PhaseSyncTest, EachFallingPhaseMovesOnlyItsOwnPair) {
  const unsigned k = GetParam();
  const unsigned net = net_base::clk_dbg_phase + 2 * k + 1;
  m->dbg_status_src = 0x1F;
  drive(net, 1);
  EXPECT_EQ(m->dbg_status_sync, 0) << "not on the rising edge";
  drive(net, 0);
  EXPECT_EQ(m->dbg_status_sync, 1u << 2 * k);
  pulse(net);
  EXPECT_EQ(m->dbg_status_sync, 3u << 2 * k);
  drive(net_base::rst_dbg_status, 1);
  EXPECT_EQ(m->dbg_status_sync, 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, PhaseSyncTest, ::testing::Range(0u, 5u));

TEST_F(DebugPassTest, PhaseCapturesTakeTheirBitOnTheRisingPhase) {
  m->dbg_phase_word = 0x1B;
  pulse(net_base::clk_dbg_phase + 2);
  EXPECT_EQ(m->dbg_phase_bit1, 1);
  EXPECT_EQ(m->dbg_phase_bit0 | m->dbg_phase_bit3, 0);
  pulse(net_base::clk_dbg_phase + 8);
  EXPECT_EQ(m->dbg_phase_bit4, 1);
}

TEST_F(DebugPassTest, AccessPermissionsFollowTheCheckProtectedRegisterDecodes) {
  struct Case {
    uint8_t st_a, st_b, st_c, st_d, dec0, dec1, ok_a, ok_b;
  };
  for (const Case& c :
       {Case{0, 0, 1, 0, 0, 0, 1, 0}, Case{1, 0, 0, 1, 0, 1, 1, 0}, Case{1, 0, 0, 1, 1, 0, 0, 1},
        Case{0, 1, 0, 1, 0, 1, 1, 0}, Case{0, 1, 0, 1, 1, 0, 0, 1}, Case{0, 0, 0, 1, 0, 0, 0, 1}}) {
    m->dbg_st_a = c.st_a;
    m->dbg_st_b = c.st_b;
    m->dbg_st_c = c.st_c;
    m->dbg_st_d = c.st_d;
    m->nvmctrl_reg_a_dec0 = c.dec0;
    m->nvmctrl_reg_a_dec1 = c.dec1;
    pulse(net_base::rst_dbg);
    EXPECT_EQ(m->dbg_acc_ok_a, c.ok_a);
    EXPECT_EQ(m->dbg_acc_ok_b, c.ok_b);
  }
}

TEST_F(DebugPassTest, GrantFlagNeedsThePermissionsAndReachesTheMainClockInTwoStages) {
  m->dbg_st_c = 1;
  m->dbg_grant_set = 1;
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_grant_flag, 0) << "permission computed after this edge";
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_grant_flag, 1);
  pulse(net_base::clk_main);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->dbg_grant_s2, 1);
  m->dbg_hs_bit_b = 1;
  m->dbg_grant_sel = 1;
  m->dbg_grant_src = 0x80;
  pulse(kDbgCtrl);
  pulse(kDbgCtrl);
  EXPECT_EQ(m->dbg_grant_flag, 0) << "NOT bit 7 of the key status once the handshake bit is up";
}

TEST_F(DebugPassTest, PhysicalLayerSyncAndActiveStages) {
  const unsigned sync = net_base::clk_isynt_misc + 4;
  m->dbg_phy_bit = 1;
  pulse(net_base::clk_main);
  EXPECT_EQ(m->dbg_active, 0) << "no sync request yet";
  m->dbg_phy_req = 1;
  pulse(sync);
  m->dbg_phy_req = 0;
  pulse(sync);
  EXPECT_EQ(m->dbg_sync_on, 1) << "holds";
  EXPECT_EQ(m->dbg_sync_in, 1);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->dbg_active, 1);
  EXPECT_EQ(m->dbg_active_s1, 0);
  pulse(net_base::clk_main);
  pulse(net_base::clk_main);
  EXPECT_EQ(m->dbg_active_s2, 1);
  drive(net_base::rst_dbg_status, 1);
  EXPECT_EQ(m->dbg_sync_on, 0);
  drive(net_base::rst_sys, 1);
  EXPECT_EQ(m->dbg_active | m->dbg_active_s1 | m->dbg_active_s2, 0);
}

TEST_F(DebugPassTest, EventFlopsCatchAndClearByLevel) {
  pulse(kMisc + 3);
  EXPECT_EQ(m->dbg_evt_a, 1);
  EXPECT_EQ(m->dbg_evt_b, 0);
  drive(kMisc + 4, 1);
  EXPECT_EQ(m->dbg_evt_a, 0);
  pulse(kMisc + 3);
  EXPECT_EQ(m->dbg_evt_a, 0) << "held while cleared";
}

TEST_F(DebugPassTest, RunControlDecodesAndCpuStallTerms) {
  m->ocd_run_state = 4;
  pulse(net_base::clk_ocd);
  EXPECT_EQ(m->dbg_stall_req, 1);
  EXPECT_EQ(m->dbg_stall_rel, 0);
  EXPECT_EQ(m->dbg_halt_any, 0);
  m->ocd_run_state = 0x10 | 1;
  m->ocd_req_bit = 1;
  pulse(kDbg);
  EXPECT_EQ(m->dbg_stall_rel, 1);
  EXPECT_EQ(m->dbg_halt_any, 1);
}

// Pointer step by the configured access size, and 2 for a CRC scan bit while the debug port is not
// the bus master; the pointer word carries the address pointer only under a pointer-load strobe of a
// pointer-mode configuration, otherwise the data register; the link control word takes its bits
// 18:2 in bits 19:3 and keeps its own bits 2:0.
TEST_F(DebugPassTest, PointerStepAndPointerWordFollowTheConfiguration) {
  struct StepCase {
    uint16_t cfg;
    uint8_t crc, master;
    uint8_t step;
  };
  for (const StepCase& c : {StepCase{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4},
                            {3, 1, 0, 2}, {0, 1, 0, 2}, {3, 1, 1, 4}}) {
    m->dbg_ptr_cfg_src = c.cfg;
    m->crc_out_bit = c.crc;
    m->dbg_master_sel = c.master;
    m->dbg_pointer_wires();
    EXPECT_EQ(m->dbg_ptr_step, c.step) << c.cfg << " " << int(c.crc) << " " << int(c.master);
  }

  m->dbg_ptr = 0xA5C3;
  m->dbg_bus_data = 0x1234;
  m->dbg_link_ctl = 0x5;
  m->dbg_ptr_stb_b = 1;
  m->dbg_ptr_stb_src = 1;
  struct WordCase {
    uint16_t cfg;
    uint8_t load;
    uint16_t value;
  };
  // Pointer mode is bit 6 with bits 5:4 = 1.
  for (const WordCase& c : {WordCase{0x50, 1, 0xA5C3}, {0x50, 0, 0x1234}, {0x10, 1, 0x1234},
                            {0x70, 1, 0x1234}, {0x40, 1, 0x1234}}) {
    m->dbg_ptr_cfg_src = c.cfg;
    m->dbg_ptr_stb_a = c.load;
    m->dbg_pointer_wires();
    const uint32_t word = 1u | uint32_t{c.value} << 2 | 1u << 18;
    EXPECT_EQ(m->dbg_ptr_word, word) << std::hex << c.cfg << " " << int(c.load);
    EXPECT_EQ(m->dbg_link_ctl, (word >> 2) << 3 | 0x5u);
  }
}

}  // namespace
}  // namespace kelto_a::pass_test
