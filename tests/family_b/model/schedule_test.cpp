// The evaluation pass of the family B model: which steps run for which edges of the watched nets
// (direct and held), the end-of-pass copies, the change test and the evaluation loop's limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "family_b/model/stage_chain_seams.h"
#include "frame/dbg_vars.h"
#include "tests/support/sim_time.h"

namespace kelto_b {

// Steps print as their place in the pass.
void PrintTo(Vsim_top::PassStep s, std::ostream* os) { *os << "step " << static_cast<int>(s); }

namespace {

using Step = Vsim_top::PassStep;

// Steps that run in every pass, in their order.
const std::vector<Step> kAlwaysSteps = {
    Step::kClockController, Step::kCombo181,  Step::kCombo256,
    Step::kCombo295,        Step::kCombo339,  Step::kCombo346,
    Step::kCombo351,        Step::kCombo360,  Step::kResetClockMonitorOutputs,
    Step::kRecordPrevious,  Step::kRecordHeld};

// The lists below name kelto_b2's steps. Serial port 1's steps run only where the build has that
// port, and the third port's run right after port 1's where the build has it; SPI 1's only where the
// build has it.
std::vector<Step> forBuild(const std::vector<Step>& steps) {
  static const Step kSpi1Steps[] = {Step::kSpi1ClockSide,   Step::kSpi1FrontEnd,     Step::kSpi1DataSample,
                                    Step::kSpi1BitCounter,  Step::kSpi1InstrDecode,  Step::kSpi1Sync,
                                    Step::kSpi1StatusCtrl,  Step::kSpi1PhaseDecode,  Step::kSpi1SsQualifier,
                                    Step::kSpi1ByteComplete, Step::kSpi1WcolWindow};
  static const Step kTwi1Steps[] = {Step::kTwi1PdBitCount,    Step::kTwi1PdCtrlState,    Step::kTwi1,
                                    Step::kTwi1IntFlagEnable, Step::kTwi1SclToggle,      Step::kTwi1CtrlFlags,
                                    Step::kTwi1PdStopDetect,  Step::kTwi1PdStartDetect,  Step::kTwi1AddrMatch,
                                    Step::kTwi1PdGclkAUpdate, Step::kTwi1PdDecode};
  static const std::pair<Step, Step> kTwins[] = {
      {Step::kUsart1, Step::kUsart2},
      {Step::kUsart1WakeFlag, Step::kUsart2WakeFlag},
      {Step::kUsart1PinDir, Step::kUsart2PinDir},
      {Step::kUsart1StartStage, Step::kUsart2StartStage},
      {Step::kUsart1StartEnable, Step::kUsart2StartEnable},
      {Step::kUsart1CtrlBTxStage, Step::kUsart2CtrlBTxStage},
      {Step::kUsart1StartSync, Step::kUsart2StartSync},
      {Step::kUsart1StartResult, Step::kUsart2StartResult},
      {Step::kUsart1ClkOutDecode, Step::kUsart2ClkOutDecode},
      {Step::kUsart1WakeRequest, Step::kUsart2WakeRequest},
      {Step::kUsart1RxRequest, Step::kUsart2RxRequest},
      {Step::kUsart1WakeEnable, Step::kUsart2WakeEnable},
      {Step::kUsart1EventFlag, Step::kUsart2EventFlag},
      {Step::kUsart1FlagResetUpdate, Step::kUsart2FlagResetUpdate},
  };
  std::vector<Step> out;
  for (Step s : steps) {
    if (kConfig.spi_ports < 2 && std::find(std::begin(kSpi1Steps), std::end(kSpi1Steps), s) != std::end(kSpi1Steps))
      continue;
    if (kConfig.twi_ports < 2 && std::find(std::begin(kTwi1Steps), std::end(kTwi1Steps), s) != std::end(kTwi1Steps))
      continue;
    const auto twin = std::find_if(std::begin(kTwins), std::end(kTwins), [s](const auto& t) { return t.first == s; });
    if (twin == std::end(kTwins)) {
      out.push_back(s);
      continue;
    }
    if (kConfig.usart_ports > 1) out.push_back(s);
    if (kConfig.usart_ports > 2) out.push_back(twin->second);
  }
  return out;
}

class FamilyBPass : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    probe = std::make_unique<Vsim_top::PassProbe>();
    probe->skip_combinational = true;  // the pass alone: see settle()
    fresh();
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // A new model, constructed after the old one is gone (both would be named "TOP").
  void fresh() {
    model.reset();
    model = std::make_unique<Vsim_top>("TOP");
  }

  // First evaluation, after which nothing is left to change. These tests look at the pass alone: the
  // combinational blocks stay out of it, so the nets they would compute keep what a test sets.
  // The first evaluation leaves the chip in reset; these tests start from a chip out of it, so that
  // a rise of the reset is an edge they can make.
  void settle() {
    model->m_passProbe = probe.get();
    model->eval();
    model->sys_reset = 0;
    model->eval();
    model->m_passProbe = nullptr;
    probe->count = 0;
    probe->overflowed = false;
    ASSERT_EQ(changeRequest(), 0u);
  }

  // The change test as the pass alone sees it (the inputs of the combinational blocks left out).
  uint64_t changeRequest() {
    model->m_passProbe = probe.get();
    const uint64_t changed = model->_change_request(model->m_symsp);
    model->m_passProbe = nullptr;
    return changed;
  }

  // One pass with the probe attached; the steps it ran, in order.
  std::vector<Step> pass() {
    probe->count = 0;
    model->m_passProbe = probe.get();
    model->_eval(model->m_symsp);
    model->m_passProbe = nullptr;
    EXPECT_FALSE(probe->overflowed);
    return std::vector<Step>(probe->steps, probe->steps + probe->count);
  }

  // One probed pass with the checking mode attached to `check` where `checking`, and the test seam
  // `seam` set where `dropped`; both are taken off after the pass.
  std::vector<Step> seamPass(int seam, bool dropped, bool checking, Vsim_top::RepeatCheck& check) {
    if (checking) model->m_repeatCheck = &check;
    if (dropped) model->m_markDropped = seam;
    std::vector<Step> log = pass();
    model->m_repeatCheck = nullptr;
    model->m_markDropped = -1;
    return log;
  }

  // Passes one eval() runs (first evaluation included).
  size_t passesOfEval() {
    probe->count = 0;
    model->m_passProbe = probe.get();
    model->eval();
    model->m_passProbe = nullptr;
    return static_cast<size_t>(std::count(probe->steps, probe->steps + probe->count, Step::kRecordPrevious));
  }

  static size_t runs(const std::vector<Step>& log, Step s) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), s));
  }

  std::unique_ptr<Vsim_top> model;
  std::unique_ptr<Vsim_top::PassProbe> probe;
};

TEST_F(FamilyBPass, OnlyTheAlwaysStepsRunWhenNoWatchedNetChanges) {
  settle();
  EXPECT_EQ(pass(), kAlwaysSteps);
  EXPECT_EQ(changeRequest(), 0u);
  EXPECT_EQ(passesOfEval(), 1u);
}

// Before the first pass every previous value is 1 and every held copy 0: no rise term holds, and every
// fall term on a net (or held copy) at 0 and every change term on a net at 0 does.
TEST_F(FamilyBPass, FirstPassRunsTheFallAndChangeTermsOfNetsAtZero) {
  std::vector<Step> expected = {Step::kClockController,
                                      Step::kTwi0PdCtrlState,
                                      Step::kTwi1PdCtrlState,
                                      Step::kPtcCtrlSync,
                                      Step::kPtcCompareStage,
                                      Step::kTcOutputLatches,
                                      Step::kClkPrescaleFallCopy,
                                      Step::kSpi1DataSample,
                                      Step::kSpi0DataSample,
                                      Step::kHwMultiplier,
                                      Step::kNvmFallLatch,
                                      Step::kNvmFallRequests,
                                      Step::kNvmReadyFlag,
                                      Step::kSramBankPorts,
                                      Step::kNvmTimeRestart,
                                      Step::kCombo181,
                                      Step::kPtcCompareResult,
                                      Step::kPtcWindowCompare,
                                      Step::kPtcTriggerFlag,
                                      Step::kNvmStrobe0Start,
                                      Step::kNvmStrobe4Start,
                                      Step::kNvmStrobe2Start,
                                      Step::kNvmStrobe5Start,
                                      Step::kNvmStrobe1Start,
                                      Step::kNvmStrobe3Start,
                                      Step::kNvmStartupUnlock,
                                      Step::kFuseOptionRegs,
                                      Step::kUsart1StartStage,
                                      Step::kUsart0StartStage,
                                      Step::kWdtTimeout,
                                      Step::kTwi0PdStartDetect,
                                      Step::kTwi1PdStartDetect,
                                      Step::kCombo256,
                                      Step::kClkPrescalePendingUpdate,
                                      Step::kStartDelayTap,
                                      Step::kPtcStatusBit0,
                                      Step::kPtcStatusBit1,
                                      Step::kUsart1StartResult,
                                      Step::kUsart0StartResult,
                                      Step::kTwi0PdGclkAUpdate,
                                      Step::kTwi1PdGclkAUpdate,
                                      Step::kCombo295,
                                      Step::kTwi0PdDecode,
                                      Step::kTwi1PdDecode,
                                      Step::kUsart1WakeEnable,
                                      Step::kUsart0WakeEnable,
                                      Step::kCombo339,
                                      Step::kCombo346,
                                      Step::kCombo351,
                                      Step::kExtIrq1FallEdge,
                                      Step::kExtIrq0FallEdge,
                                      Step::kCombo360,
                                      Step::kResetClockMonitorOutputs,
                                      Step::kRecordPrevious,
                                      Step::kRecordHeld};
  if (kConfig.ext_irq_inputs > 2)  // the third external input's fall term
    expected.insert(std::find(expected.begin(), expected.end(), Step::kExtIrq1FallEdge), Step::kExtIrq2FallEdge);
  EXPECT_EQ(pass(), forBuild(expected));
  // From the end of that pass on, the previous values follow the nets.
  EXPECT_EQ(model->prev.clk_cpu, 0);
  EXPECT_EQ(model->prev.nvm_strobe3, 0);
  EXPECT_EQ(model->prev.sys_reset, 0);  // held net: the previous value of its held copy
  // The inactive crystal monitor's resets, 0 at power-up, rise one after the other, one held net a
  // pass (its preset, its count reset, its synchroniser reset), and the two-wire interfaces'
  // power-down receivers' clears and start/stop clock rise to their levels of a disabled interface:
  // their steps run, then none but the always steps.
  std::vector<Step> chain = {Step::kTwi0PdBitCount,   Step::kTwi1PdBitCount,     Step::kTwi0PdStopDetect,
                             Step::kTwi0PdStartDetect, Step::kTwi1PdStopDetect, Step::kTwi1PdStartDetect,
                             Step::kTwi0PdGclkAUpdate, Step::kTwi1PdGclkAUpdate, Step::kTwi0PdDecode,
                             Step::kTwi1PdDecode};
  if (kConfig.has_xosc_monitor)
    chain.insert(chain.end(), {Step::kXoscMonResetSync, Step::kXoscMonitor, Step::kXoscMonStartupCounter,
                               Step::kXoscEdgeDetect, Step::kXoscChangeSync, Step::kXoscEdgeCounter,
                               Step::kXoscMonCountResetUpdate, Step::kXoscChangeFlag, Step::kXoscMonStateUpdate});
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::vector<Step> log = pass();
    for (Step s : log) {
      const bool always = std::find(kAlwaysSteps.begin(), kAlwaysSteps.end(), s) != kAlwaysSteps.end();
      EXPECT_TRUE(always || std::find(chain.begin(), chain.end(), s) != chain.end()) << static_cast<int>(s);
    }
  }
  EXPECT_EQ(pass(), kAlwaysSteps);
}

TEST_F(FamilyBPass, FirstPassSeesNoEdgeOnANetThatIsAlreadyOne) {
  model->clk_cpu = 1;
  model->nvm_strobe2 = 1;
  model->nvm_tmo_long = 1;
  const std::vector<Step> log = pass();
  EXPECT_EQ(runs(log, Step::kHwMultiplier), 0u);       // fall clk_cpu
  EXPECT_EQ(runs(log, Step::kCpuClockRegisters), 0u);  // rise clk_cpu
  EXPECT_EQ(runs(log, Step::kNvmStrobe2Start), 0u);    // change of a strobe that is 1
  EXPECT_EQ(runs(log, Step::kNvmStrobe0Start), 1u);
  EXPECT_EQ(runs(log, Step::kNvmRowLatchLoad), 0u);  // rise nvm_tmo_long
}

struct NetCase {
  const char* name;
  uint8_t& (*net)(Vsim_top&);
  std::vector<Step> steps;  // steps guarded by a rise of the net
  // The steps the edge runs raise held nets of their own, whose steps run in the next pass (the
  // watchdog's synchronisers release its prescaler clear from a zeroed model).
  bool follow_on = false;
};

// Direct nets: a rise is seen by the steps of the same pass.
TEST_F(FamilyBPass, DirectNetEdgeRunsItsStepsInTheSamePass) {
  const std::vector<NetCase> cases = {
      {"clk_main",
       [](Vsim_top& m) -> uint8_t& { return m.clk_main; },
       {Step::kXoscMonMainSync, Step::kNvmBusyHold, Step::kStartDoneUpdate, Step::kNvmIdleDecode,
        Step::kNvmPagewriteDecodes, Step::kPcRegister, Step::kStartDelayOutput, Step::kXoscToggleCompare,
        Step::kWdtIrqUpdate, Step::kNvmPagewriteGate}},
      {"clk_cpu",
       [](Vsim_top& m) -> uint8_t& { return m.clk_cpu; },
       {Step::kPowerReductionRegs, Step::kCpuClockRegisters, Step::kOscCalCrcRegs,
        Step::kXoscFailCtrlReg,    Step::kNvmResetRequest,   Step::kUsart1PinDir,
        Step::kCpuStagingRegs,     Step::kUsart0PinDir,      Step::kSleepHandshakeCompare,
        Step::kUsart1ClkOutDecode, Step::kCrcScanShift,      Step::kUsart0ClkOutDecode,
        Step::kSpi1SsQualifier,    Step::kSpi0SsQualifier,   Step::kUsart1WakeEnable,
        Step::kIrqVectorCrcEnd,    Step::kUsart0WakeEnable,  Step::kSpi1WcolWindow,
        Step::kSpi0WcolWindow,     Step::kWdtCtrlReg,        Step::kWdtPrescTaps,
        Step::kRstChainAUpdate,    Step::kIrqAckDecode}},
      {"clk_src0 (bit 0 of the clock sources)",
       [](Vsim_top& m) -> uint8_t& { return m.clk_fast; },
       {Step::kNvmTimeouts, Step::kFuseHighOption, Step::kFuseConfigOutputs}},
      {"clk_wdt_osc",
       [](Vsim_top& m) -> uint8_t& { return m.clk_wdt; },
       {Step::kRstSyncAUpdate, Step::kRstSyncDUpdate, Step::kRstSyncCUpdate, Step::kWdtSleepHandshake,
        Step::kRstSyncSUpdate, Step::kWdtReqSync, Step::kRstChainBUpdate, Step::kWdtResetStage,
        Step::kPrescResetUpdate},
       true},
      {"model_state0", [](Vsim_top& m) -> uint8_t& { return m.model_state0; }, {Step::kPortPinsClear}},
      {"nvm_tmo_long", [](Vsim_top& m) -> uint8_t& { return m.nvm_tmo_long; }, {Step::kNvmRowLatchLoad}},
      {"nvm_tmo_short", [](Vsim_top& m) -> uint8_t& { return m.nvm_tmo_short; }, {Step::kNvmTmoQualClear}},
      {"clk_presc_stage[8]",
       [](Vsim_top& m) -> uint8_t& { return m.clk_presc_stage[8]; },
       {Step::kClkPrescCountBit8, Step::kClkPrescNextValue}},
      {"wdt_presc_stage[11]",
       [](Vsim_top& m) -> uint8_t& { return m.wdt_presc_stage[11]; },
       {Step::kWdtPrescCountBit11, Step::kWdtPrescNextValue, Step::kWdtPrescTaps}},
      {"src_div_stage[7]",
       [](Vsim_top& m) -> uint8_t& { return m.src_div_stage[7]; },
       {Step::kSrcDivCountBit7, Step::kSrcDivNextUpdate}},
      {"fast_div_stage[0]",
       [](Vsim_top& m) -> uint8_t& { return m.fast_div_stage[0]; },
       {Step::kFastDivCountBit0, Step::kFastDivNextUpdate}},
      {"reset_delay_a stage 0",
       [](Vsim_top& m) -> uint8_t& { return m.reset_delay_a_clk; },
       {Step::kResetDelayABit0}},
      {"reset_delay_a stage 15",
       [](Vsim_top& m) -> uint8_t& { return m.clk_rstdly[14]; },
       {Step::kResetDelayABit15}},
      {"clk_xosc_mon (also the clock of reset_delay_b stage 0)",
       [](Vsim_top& m) -> uint8_t& { return m.clk_xosc_mon; },
       {Step::kXoscMonResetSync, Step::kXoscMonitor, Step::kXoscMonStartupCounter, Step::kXoscEdgeDetect,
        Step::kResetDelayBBit0, Step::kXoscEdgeCounter, Step::kXoscMonCountResetUpdate,
        Step::kXoscChangeFlag, Step::kXoscMonStateUpdate}},
      {"reset_delay_b stage 13",
       [](Vsim_top& m) -> uint8_t& { return m.reset_delay_b_clk[12]; },
       {Step::kResetDelayBBit13}},
      {"xosc_sync_clk",
       [](Vsim_top& m) -> uint8_t& { return m.xosc_sync_clk; },
       {Step::kXoscChangeSync, Step::kXoscChangeFlag}},
  };
  for (const NetCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    settle();
    c.net(*model) = 1;
    std::vector<Step> log = pass();
    std::vector<Step> clocked;
    for (Step s : log)
      if (std::find(kAlwaysSteps.begin(), kAlwaysSteps.end(), s) == kAlwaysSteps.end()) clocked.push_back(s);
    EXPECT_EQ(clocked, forBuild(c.steps));
    if (!c.follow_on) {
      EXPECT_EQ(pass(), kAlwaysSteps);  // the edge is consumed
    }
  }
}

// Held nets: the edge is seen one pass late, through the held copy, and the change test asks for that
// pass.
TEST_F(FamilyBPass, HeldNetEdgeRunsItsStepsInTheNextPass) {
  const std::vector<NetCase> cases = {
      {"sys_reset",
       [](Vsim_top& m) -> uint8_t& { return m.sys_reset; },
       {Step::kAuxCount15Update,      Step::kClkCtrlSyncBUpdate,   Step::kPtcAcquisition,
        Step::kPtcRegisterFile,       Step::kPtcPrescalerStage,    Step::kPowerReductionRegs,
        Step::kRstSyncSUpdate,        Step::kPtcResultCount,       Step::kPtcTriggerFlag,
        Step::kPtcModeBits,           Step::kMoncomBreakRequest,   Step::kTwi0SclToggle,
        Step::kTwi1SclToggle,         Step::kUsart1StartStage,     Step::kUsart1StartEnable,
        Step::kUsart0StartStage,      Step::kUsart0StartEnable,    Step::kSleepHandshakeCompare,
        Step::kTim2IrqReqUpdate,      Step::kPtcStatusBit0,        Step::kPtcStatusBit1,
        Step::kPtcAcqCompare,         Step::kTwi0AddrMatch,        Step::kTwi1AddrMatch,
        Step::kUsart1StartSync,       Step::kUsart1StartResult,    Step::kUsart1ClkOutDecode,
        Step::kUsart1WakeRequest,     Step::kUsart0StartSync,      Step::kUsart0StartResult,
        Step::kUsart0WakeRequest,     Step::kTwi0PdDecode,         Step::kTwi1PdDecode,
        Step::kUsart1RxRequest,       Step::kUsart1WakeEnable,     Step::kUsart0RxRequest,
        Step::kUsart0WakeEnable,      Step::kWdtIrqUpdate,         Step::kUsartBusyGate,
        Step::kUsartRequestOr,        Step::kNvmPagewriteGate,     Step::kRstChainAUpdate,
        Step::kUsart0FlagResetUpdate, Step::kUsart1FlagResetUpdate}},
      {"nvm_cmd_reset",
       [](Vsim_top& m) -> uint8_t& { return m.reset_req_latch; },
       {Step::kNvmIdleDecode, Step::kNvmCommandDecode, Step::kProgCommandFlag, Step::kNvmResetRequest,
        Step::kProgModeGate, Step::kSysResetUpdate}},
      // End nets carry the number of their strobe; the end phases run in the order operations end.
      {"page end (nvm_op_trig3)", [](Vsim_top& m) -> uint8_t& { return m.nvm_op_time0; }, {Step::kNvmArrayOp3End}},
      {"fuse end (nvm_op_trig2)",
       [](Vsim_top& m) -> uint8_t& { return m.nvm_op_time4; },
       {Step::kNvmArrayOp2End, Step::kLockCodeSnapshot, Step::kFuseOptionRegs, Step::kFuseHighOption,
        Step::kLockCodeDecode, Step::kFuseConfigOutputs}},
      {"clk_ctrl_reset", [](Vsim_top& m) -> uint8_t& { return m.clk_ctrl_reset; }, {Step::kClkCtrlFlagClear}},
      {"wdt_reset", [](Vsim_top& m) -> uint8_t& { return m.wdt_clr_b; }, {Step::kWdtTimeout}},
      {"presc_reset",
       [](Vsim_top& m) -> uint8_t& { return m.presc_reset; },
       {Step::kClkPrescCountBit0,  Step::kClkPrescCountBit1, Step::kClkPrescCountBit2,
        Step::kClkPrescCountBit3,  Step::kClkPrescCountBit4, Step::kClkPrescCountBit5,
        Step::kClkPrescCountBit6,  Step::kClkPrescCountBit7, Step::kClkPrescCountBit8,
        Step::kClkPrescNextValue,  Step::kWdtPrescCountBit0, Step::kWdtPrescCountBit1,
        Step::kWdtPrescCountBit2,  Step::kWdtPrescCountBit3, Step::kWdtPrescCountBit4,
        Step::kWdtPrescCountBit5,  Step::kWdtPrescCountBit6, Step::kWdtPrescCountBit7,
        Step::kWdtPrescCountBit8,  Step::kWdtPrescCountBit9, Step::kWdtPrescCountBit10,
        Step::kWdtPrescCountBit11, Step::kWdtPrescNextValue, Step::kWdtPrescTaps}},
      {"src_div_reset",
       [](Vsim_top& m) -> uint8_t& { return m.clk_div_hold; },
       {Step::kClkDivTapUpdate, Step::kSrcDivCountBit0, Step::kSrcDivCountBit1, Step::kSrcDivCountBit2,
        Step::kSrcDivCountBit3, Step::kSrcDivCountBit4, Step::kSrcDivCountBit5, Step::kSrcDivCountBit6,
        Step::kSrcDivCountBit7, Step::kSrcDivNextUpdate}},
      {"ioscctrl.i_xosc_monitor.reset_xosc_sync",
       [](Vsim_top& m) -> uint8_t& { return m.ioscctrl__DOT__i_xosc_monitor__DOT__reset_xosc_sync; },
       {Step::kXoscChangeSync, Step::kXoscChangeFlag}},
      {"ext_irq0_clear",
       [](Vsim_top& m) -> uint8_t& { return m.ext_irq0_clear; },
       {Step::kExtIrq0FallEdge, Step::kExtIrq0RiseEdge}},
  };
  for (const NetCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    settle();
    // A net the settled chip holds at 1 (the crystal monitor's synchroniser reset while the monitor
    // is inactive) is lowered first.
    c.net(*model) = 0;
    pass();
    c.net(*model) = 1;
    EXPECT_EQ(pass(), kAlwaysSteps);
    EXPECT_NE(changeRequest(), 0u);
    std::vector<Step> log = pass();
    std::vector<Step> clocked;
    for (Step s : log)
      if (std::find(kAlwaysSteps.begin(), kAlwaysSteps.end(), s) == kAlwaysSteps.end()) clocked.push_back(s);
    EXPECT_EQ(clocked, forBuild(c.steps));
    if (&c.net(*model) == &model->reset_req_latch) {
      // The request latch's edge sets the internal reset at once, a held net that asks for a pass.
      EXPECT_EQ(model->sys_reset, 1);
      continue;
    }
    EXPECT_EQ(changeRequest(), 0u);
    EXPECT_EQ(pass(), kAlwaysSteps);
  }
}

// An EEPROM operation and a page operation ending in the same pass: the EEPROM's end phase runs first.
TEST_F(FamilyBPass, EepromAndPageEndingInOnePassEndTheEepromFirst) {
  settle();
  model->nvm_op_time1 = 1;  // EEPROM
  model->nvm_op_time0 = 1;  // page
  EXPECT_EQ(pass(), kAlwaysSteps);
  const std::vector<Step> log = pass();
  const auto eeprom = std::find(log.begin(), log.end(), Step::kNvmArrayOp0End);
  const auto page = std::find(log.begin(), log.end(), Step::kNvmArrayOp3End);
  ASSERT_NE(eeprom, log.end());
  ASSERT_NE(page, log.end());
  EXPECT_LT(eeprom - log.begin(), page - log.begin());
}

TEST_F(FamilyBPass, FallTermsOfHeldActiveLowResets) {
  settle();
  model->ptc_acq_reset_n = 1;  // release first: no step runs on a rising active-low reset
  pass();
  EXPECT_EQ(pass(), kAlwaysSteps);
  model->ptc_acq_reset_n = 0;
  EXPECT_EQ(pass(), kAlwaysSteps);
  const std::vector<Step> log = pass();
  EXPECT_EQ(runs(log, Step::kPtcCompareStage), 1u);
  EXPECT_EQ(runs(log, Step::kPtcCompareResult), 1u);
  EXPECT_EQ(runs(log, Step::kPtcStatusBit0), 1u);
  EXPECT_EQ(runs(log, Step::kPtcStatusBit1), 0u);  // its reset is ptc_wcomp_reset_n
  EXPECT_EQ(runs(log, Step::kPtcAcqCompare), 0u);  // only on the clock and sys_reset terms
}

// A step that several terms guard runs once however many of them hold.
TEST_F(FamilyBPass, StepWithSeveralTermsRunsOnce) {
  settle();
  for (uint8_t* net : {&model->clk_io, &model->clk_adc, &model->clk_tim0, &model->clk_tim1, &model->clk_tim3,
                       &model->clk_tim4, &model->clk_spi0, &model->clk_nvm})
    *net = 1;
  const std::vector<Step> log = pass();
  EXPECT_EQ(runs(log, Step::kAdcTriggerDecode), 1u);
  EXPECT_EQ(runs(log, Step::kTimerFlagSummary), 1u);
  EXPECT_EQ(runs(log, Step::kSpi0ProgHold), 1u);
}

TEST_F(FamilyBPass, HeldAndDirectTermsOfOneStepTogetherRunItOnce) {
  if (kConfig.spi_ports < 2) GTEST_SKIP() << "the build has no SPI 1, whose steps this pass shows";
  settle();
  model->nvm_reset = 1;  // io_reset, held
  pass();
  model->clk_spi1 = 1;
  model->clk_io = 1;
  model->clk_cpu = 1;
  const std::vector<Step> log = pass();
  EXPECT_EQ(runs(log, Step::kSpi1SsQualifier), 1u);
  EXPECT_EQ(runs(log, Step::kSpi1WcolWindow), 1u);
  // The part of a step that only its clock term runs follows it.
  EXPECT_EQ(runs(log, Step::kSpi1Sync), 1u);
  EXPECT_EQ(runs(log, Step::kSpi1StatusCtrl), 1u);
  const auto sync = std::find(log.begin(), log.end(), Step::kSpi1Sync);
  EXPECT_EQ(*(sync + 1), Step::kSpi1StatusCtrl);
}

TEST_F(FamilyBPass, ResetTermAloneSkipsThePartOnlyTheClockRuns) {
  settle();
  model->nvm_reset = 1;
  pass();
  std::vector<Step> log = pass();
  // SPI 1's pair where the build has it, else SPI 0's (the same terms).
  const bool spi1 = kConfig.spi_ports > 1;
  EXPECT_EQ(runs(log, spi1 ? Step::kSpi1Sync : Step::kSpi0Sync), 1u);
  EXPECT_EQ(runs(log, spi1 ? Step::kSpi1StatusCtrl : Step::kSpi0StatusCtrl), 0u);

  model->sys_reset = 1;
  pass();
  log = pass();
  EXPECT_EQ(runs(log, Step::kUsart0StartEnable), 1u);
  EXPECT_EQ(runs(log, Step::kUsart0CtrlBTxStage), 0u);
  EXPECT_EQ(runs(log, Step::kPtcStatusBit1), 1u);
  EXPECT_EQ(runs(log, Step::kPtcAcqCompare), 1u);
}

TEST_F(FamilyBPass, RippleCounterBitsAreSeparateStepsInBitOrder) {
  settle();
  for (auto& stage : model->clk_presc_stage) stage = 1;
  model->fast_div_stage[0] = model->fast_div_stage[1] = model->fast_div_stage[2] = 1;
  const std::vector<Step> log = pass();
  std::vector<Step> presc, fast;
  for (Step s : log) {
    if (s >= Step::kClkPrescCountBit0 && s <= Step::kClkPrescCountBit8) presc.push_back(s);
    if (s >= Step::kFastDivCountBit1 && s <= Step::kFastDivCountBit0) fast.push_back(s);
  }
  EXPECT_EQ(presc, (std::vector<Step>{
                       Step::kClkPrescCountBit0, Step::kClkPrescCountBit1, Step::kClkPrescCountBit2,
                       Step::kClkPrescCountBit3, Step::kClkPrescCountBit4, Step::kClkPrescCountBit5,
                       Step::kClkPrescCountBit6, Step::kClkPrescCountBit7, Step::kClkPrescCountBit8}));
  // The fast divider's bits are taken in the order 1, 2, 0.
  EXPECT_EQ(fast,
            (std::vector<Step>{Step::kFastDivCountBit1, Step::kFastDivCountBit2, Step::kFastDivCountBit0}));
  EXPECT_EQ(runs(log, Step::kClkPrescNextValue), 1u);
  EXPECT_EQ(runs(log, Step::kFastDivNextUpdate), 1u);
}

// The clock controller forms each ripple counter's stage clocks from its count: stage 0 is the
// counter's source clock, stage k the complement of bit k - 1 (it falls when that bit rises).
TEST_F(FamilyBPass, RippleStageClocksAreTheSourceClockAndTheComplementedCountBits) {
  for (unsigned count = 0; count < 0x1000; ++count) {
    SCOPED_TRACE(count);
    model->clk_div_count = static_cast<uint8_t>(count & 0x7Fu);
    model->fast_div_count = static_cast<uint8_t>(count & 7u);
    model->wdt_presc_count = static_cast<uint16_t>(count);
    model->_combo__TOP__4(model->m_symsp);
    auto stage = [count](unsigned k) { return static_cast<uint8_t>(~(count >> (k - 1)) & 1u); };
    ASSERT_EQ(model->src_div_stage[0], model->clk_sys_src);
    for (unsigned k = 1; k < 8; ++k) ASSERT_EQ(model->src_div_stage[k], stage(k)) << "source divider stage " << k;
    ASSERT_EQ(model->fast_div_stage[0], model->clk_fast);
    for (unsigned k = 1; k < 3; ++k) ASSERT_EQ(model->fast_div_stage[k], stage(k)) << "fast divider stage " << k;
    ASSERT_EQ(model->wdt_presc_stage[0], model->clk_wdt_count);
    for (unsigned k = 1; k < 12; ++k)
      ASSERT_EQ(model->wdt_presc_stage[k], stage(k)) << "watchdog prescaler stage " << k;
  }
}

TEST_F(FamilyBPass, EveryChangedNvmStrobeStartsItsOperationInEitherDirection) {
  settle();
  model->nvm_strobe5 = 1;
  model->nvm_strobe1 = 1;
  std::vector<Step> log = pass();
  std::vector<Step> starts;
  for (Step s : log)
    if (s >= Step::kNvmStrobe0Start && s <= Step::kNvmStrobe3Start) starts.push_back(s);
  EXPECT_EQ(starts, (std::vector<Step>{Step::kNvmStrobe5Start, Step::kNvmStrobe1Start}));

  model->nvm_strobe5 = 0;  // falling is a change as well
  log = pass();
  EXPECT_EQ(runs(log, Step::kNvmStrobe5Start), 1u);
  EXPECT_EQ(runs(log, Step::kNvmStrobe1Start), 0u);
}

// A block that writes a direct net earlier in the pass is seen by the later steps of that pass.
TEST_F(FamilyBPass, NetWrittenByAnEarlierStepIsSeenInTheSamePass) {
  settle();
  struct Writes {
    static void hook(Vsim_top& m, Step s, void*) {
      if (s == Step::kCombo181) m.i2c[0].sda_rst = 1;  // the two-wire 0 power-down clock
      if (s == Step::kCombo351) m.ext_irq0_pin = 1;
    }
  };
  probe->hook = &Writes::hook;
  const std::vector<Step> log = pass();
  EXPECT_EQ(runs(log, Step::kTwi0PdStopDetect), 1u);
  EXPECT_EQ(runs(log, Step::kTwi0PdDecode), 1u);
  EXPECT_EQ(runs(log, Step::kExtIrq0RiseEdge), 1u);
  EXPECT_EQ(runs(log, Step::kExtIrq0FallEdge), 0u);
  probe->hook = nullptr;
  EXPECT_EQ(pass(), kAlwaysSteps);
}

// The clock controller's nets are tested through edge bits formed once after it; in the checking
// mode a pass in which one of them moves later (here a hook stands in for a writer after the clock
// controller) is caught, and one in which another direct net moves is not.
TEST_F(FamilyBPass, CheckingModeCatchesAClockNetWrittenAfterItsEdgeBitsWereFormed) {
  settle();
  Vsim_top::RepeatCheck check;
  model->m_repeatCheck = &check;
  struct Writes {
    static void clock_net(Vsim_top& m, Step s, void*) {
      if (s == Step::kCombo181) m.clk_io ^= 1;
    }
    static void other_net(Vsim_top& m, Step s, void*) {
      if (s == Step::kCombo181) m.ext_irq0_pin ^= 1;
    }
  };
  probe->hook = &Writes::other_net;
  pass();
  EXPECT_EQ(check.edges_wrong, 0u);
  probe->hook = &Writes::clock_net;
  pass();
  EXPECT_EQ(check.edges_wrong, 1u);
  probe->hook = nullptr;
  model->m_repeatCheck = nullptr;
}

// The stage steps of the ripple chains (the start-up delays', whose stage clocks a combinational block
// forms, and the prescaler's and the source divider's, which the clock controller forms) are asked
// only where one test of their chain's stage clocks finds a rise. A rise of a chain's first or last
// stage clock (the ends of the test's words or span) runs its step. With the tests leaving the first
// stage out (the seam), that stage's step is lost, and the checking mode counts it and runs it; a rise
// of another stage is still found.
TEST_F(FamilyBPass, AChainStageRiseRunsItsStepAndTheCheckingModeCatchesAChainTestThatMissesIt) {
  enum Chain { kDelayA, kDelayB, kPrescaler, kSourceDivider };
  struct Case {
    const char* name;
    Chain chain;
    size_t stage;
    Step step;
  };
  const Case cases[] = {
      {"delay A first", kDelayA, 0, Step::kResetDelayABit1},
      {"delay A last", kDelayA, 14, Step::kResetDelayABit15},
      {"delay B first", kDelayB, 0, Step::kResetDelayBBit1},
      {"delay B last", kDelayB, 12, Step::kResetDelayBBit13},
      {"prescaler first", kPrescaler, 0, Step::kClkPrescCountBit0},
      {"prescaler last", kPrescaler, 8, Step::kClkPrescCountBit8},
      {"source divider first", kSourceDivider, 0, Step::kSrcDivCountBit0},
      {"source divider last", kSourceDivider, 7, Step::kSrcDivCountBit7},
  };
  // The chain's stage clocks in the store and their previous values.
  const auto stages = [this](Chain chain, bool previous) -> uint8_t* {
    Vsim_top& m = *model;
    switch (chain) {
      case kDelayA: return previous ? m.prev.clk_rstdly : m.clk_rstdly;
      case kDelayB: return previous ? m.prev.reset_delay_b_clk : m.reset_delay_b_clk;
      case kPrescaler: return previous ? m.prev.clk_presc_stage : m.clk_presc_stage;
      case kSourceDivider: return previous ? m.prev.src_div_stage : m.src_div_stage;
    }
    return nullptr;
  };
  for (const Case& c : cases) {
    for (const bool seam : {false, true}) {
      for (const bool checking : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (seam ? " seam" : "") + (checking ? " checking" : ""));
        fresh();
        settle();
        stages(c.chain, false)[c.stage] = 1;
        stages(c.chain, true)[c.stage] = 0;
        Vsim_top::RepeatCheck check;
        const std::vector<Step> log = seamPass(chain_seams::kChainTestDropsFirstStage, seam, checking, check);
        const bool missed = seam && c.stage == 0;
        EXPECT_EQ(runs(log, c.step), missed && !checking ? 0u : 1u);
        EXPECT_EQ(check.edges_wrong, missed && checking ? 1u : 0u);
      }
    }
  }
}

// The NVM operations' start steps and the external interrupts' edge steps are asked only where one
// test of their word of direct nets (the six strobes, the pins) finds a net moved. A net at either end
// of its word runs its step (both edges of a strobe, either edge of a pin); timer 2's asynchronous
// clock, which lies among the strobes, runs none of them. With the tests leaving each word's first net
// out (the seam), that net's step is lost, and the checking mode counts it and runs it.
TEST_F(FamilyBPass, AMovedStrobeOrPinRunsItsStepAndTheCheckingModeCatchesAWordTestThatMissesIt) {
  struct Case {
    const char* name;
    uint8_t Vsim_top::*net;
    uint8_t DirectNetHistory::*copy;
    uint8_t now, before;
    bool first;             // the net the seam leaves out
    std::vector<Step> steps;  // the steps it runs
  };
  const Case cases[] = {
      {"strobe 0 rises", &Vsim_top::nvm_strobe0, &DirectNetHistory::nvm_strobe0, 1, 0, true, {Step::kNvmStrobe0Start}},
      {"strobe 0 falls", &Vsim_top::nvm_strobe0, &DirectNetHistory::nvm_strobe0, 0, 1, true, {Step::kNvmStrobe0Start}},
      {"strobe 5 rises", &Vsim_top::nvm_strobe5, &DirectNetHistory::nvm_strobe5, 1, 0, false, {Step::kNvmStrobe5Start}},
      {"timer 2's clock rises", &Vsim_top::clk_tim2_async, &DirectNetHistory::clk_tim2_async, 1, 0, false, {}},
      {"pin 0 rises", &Vsim_top::ext_irq0_pin, &DirectNetHistory::ext_irq0_pin, 1, 0, true, {Step::kExtIrq0RiseEdge}},
      {"pin 0 falls", &Vsim_top::ext_irq0_pin, &DirectNetHistory::ext_irq0_pin, 0, 1, true, {Step::kExtIrq0FallEdge}},
      {"pin 1 falls", &Vsim_top::ext_irq1_pin, &DirectNetHistory::ext_irq1_pin, 0, 1, false, {Step::kExtIrq1FallEdge}},
  };
  const Step kWordSteps[] = {Step::kNvmStrobe0Start, Step::kNvmStrobe1Start, Step::kNvmStrobe2Start,
                             Step::kNvmStrobe3Start, Step::kNvmStrobe4Start, Step::kNvmStrobe5Start,
                             Step::kExtIrq0FallEdge, Step::kExtIrq0RiseEdge, Step::kExtIrq1FallEdge,
                             Step::kExtIrq1RiseEdge};
  for (const Case& c : cases) {
    for (const bool seam : {false, true}) {
      for (const bool checking : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (seam ? " seam" : "") + (checking ? " checking" : ""));
        fresh();
        settle();
        model.get()->*c.net = c.now;
        static_cast<DirectNetHistory&>(model->prev).*c.copy = c.before;
        Vsim_top::RepeatCheck check;
        const std::vector<Step> log = seamPass(chain_seams::kWordTestsDropFirstNet, seam, checking, check);
        const bool missed = seam && c.first;
        for (const Step s : kWordSteps) {
          const bool its = std::find(c.steps.begin(), c.steps.end(), s) != c.steps.end();
          EXPECT_EQ(runs(log, s), its && !(missed && !checking) ? 1u : 0u) << static_cast<int>(s);
        }
        EXPECT_EQ(check.edges_wrong, missed && checking ? 1u : 0u);
      }
    }
  }
}

// After a pass that left the main clock high, the pass runs the falling-edge instance, in which no
// net of the clock controller's run rises. A rise of one all the same (here the core's clock) sends
// the pass on in the full instance, which runs that clock's step once, and the main clock's fall
// runs its step once either way. With the instance's test leaving the core's clock out (the seam)
// the step is lost, and the checking mode counts it and runs it.
TEST_F(FamilyBPass, ARiseInAFallingEdgePassRunsItsStepAndTheCheckingModeCatchesATestThatMissesIt) {
  for (const bool rises : {false, true}) {
    for (const bool seam : {false, true}) {
      for (const bool checking : {false, true}) {
        SCOPED_TRACE(std::string(rises ? "core clock rises" : "main clock falls alone") + (seam ? " seam" : "") +
                     (checking ? " checking" : ""));
        fresh();
        settle();
        probe->keep_fall = true;
        model->clk_main = 0;
        model->prev.clk_main = 1;
        model->clk_cpu = rises ? 1 : 0;
        model->prev.clk_cpu = 0;
        Vsim_top::RepeatCheck check;
        const std::vector<Step> log = seamPass(chain_seams::kFallTestDropsCoreClock, seam, checking, check);
        probe->keep_fall = false;
        const bool missed = rises && seam && !checking;
        EXPECT_EQ(runs(log, Step::kCpuClockRegisters), rises && !missed ? 1u : 0u);
        EXPECT_EQ(runs(log, Step::kPcRegister), 0u);
        EXPECT_EQ(runs(log, Step::kStartDelayTap), 1u);
        EXPECT_EQ(check.edges_wrong, rises && seam && checking ? 1u : 0u);
      }
    }
  }
}

// sys_reset written near the end of a pass reaches its steps in the next pass through the held copy,
// and the change test asks for that pass.
TEST_F(FamilyBPass, HeldNetWrittenInAPassIsSeenInTheNextOne) {
  settle();
  struct Writes {
    static void hook(Vsim_top& m, Step s, void*) {
      if (s == Step::kCombo360) m.sys_reset = 1;
    }
  };
  probe->hook = &Writes::hook;
  std::vector<Step> log = pass();
  probe->hook = nullptr;
  EXPECT_EQ(runs(log, Step::kAuxCount15Update), 0u);
  EXPECT_NE(changeRequest(), 0u);
  log = pass();
  EXPECT_EQ(runs(log, Step::kAuxCount15Update), 1u);
}

TEST_F(FamilyBPass, EndOfPassCopiesPreviousValuesThenHeldCopies) {
  settle();
  model->clk_main = 1;
  model->sys_reset = 1;
  pass();
  EXPECT_EQ(model->prev.clk_main, 1);
  EXPECT_EQ(model->held.sys_reset, 1);
  EXPECT_EQ(model->prev.sys_reset, 0);  // the held copy as it was before this pass
  pass();
  EXPECT_EQ(model->prev.sys_reset, 1);

  model->clk_main = 0;
  model->reset_delay_b_clk[7] = 1;
  model->clk_rstdly[3] = 1;
  model->wdt_presc_stage[5] = 1;
  pass();
  EXPECT_EQ(model->prev.clk_main, 0);
  EXPECT_EQ(model->prev.reset_delay_b_clk[7], 1);
  EXPECT_EQ(model->prev.clk_rstdly[3], 1);
  EXPECT_EQ(model->prev.wdt_presc_stage[5], 1);
}

// Every watched net alone, the ones laid side by side in the store (compared and copied as a run)
// and the units' ones (gathered one by one, then compared as a run): after a pass its copy holds its value, and the change
// test asks for another pass.
TEST_F(FamilyBPass, AChangeOfAnyOneWatchedNetIsCopiedAndAsksForAPass) {
  struct Net {
    std::string name;
    uint8_t* net;
    uint8_t* copy;
  };
  Vsim_top& m = *model;
  std::vector<Net> nets;
  auto* const direct = reinterpret_cast<uint8_t*>(static_cast<DirectNets*>(&m));
  auto* const direct_copy = reinterpret_cast<uint8_t*>(static_cast<DirectNets*>(&m.prev));
  for (size_t k = 0; k < sizeof(DirectNets); ++k)
    nets.push_back({"direct net byte " + std::to_string(k), direct + k, direct_copy + k});
  auto* const held = reinterpret_cast<uint8_t*>(static_cast<HeldNets*>(&m));
  auto* const held_copy = reinterpret_cast<uint8_t*>(static_cast<HeldNets*>(&m.held));
  for (size_t k = 0; k < sizeof(HeldNets); ++k)
    nets.push_back({"held net byte " + std::to_string(k), held + k, held_copy + k});
  // Every unit's net: each unit's run of nets is taken by one copy, and the units' nets are compared
  // with their copies word by word, the last word overlapping the one before it.
  const std::vector<Net> units = {
      {"i2c[0].scl_pin", &m.i2c[0].scl_pin, &m.prev.i2c0_scl_pin},
      {"i2c[1].scl_pin", &m.i2c[1].scl_pin, &m.prev.i2c1_scl_pin},
      {"spi[1].reset", &m.spi[1].reset, &m.prev.spi1_reset},
      {"i2c[0].sda_rst", &m.i2c[0].sda_rst, &m.prev.twi0_sda_rst},
      {"i2c[1].sda_rst", &m.i2c[1].sda_rst, &m.prev.twi1_sda_rst},
      {"usart[0].pin_clk", &m.usart[0].pin_clk, &m.prev.usart0_pin_clk},
      {"usart[1].pin_clk", &m.usart[1].pin_clk, &m.prev.usart1_pin_clk},
      {"usart[2].pin_clk", &m.usart[2].pin_clk, &m.prev.usart2_pin_clk},
      {"i2c[0].pd_ctrl_reset", &m.i2c[0].pd_ctrl_reset, &m.held.i2c0_pd_ctrl_reset},
      {"i2c[0].pd_gclk_a", &m.i2c[0].pd_gclk_a, &m.held.i2c0_pd_gclk_a},
      {"i2c[0].pd_gclk_b", &m.i2c[0].pd_gclk_b, &m.held.i2c0_pd_gclk_b},
      {"i2c[0].pd_reset", &m.i2c[0].pd_reset, &m.held.i2c0_pd_reset},
      {"i2c[1].pd_ctrl_reset", &m.i2c[1].pd_ctrl_reset, &m.held.i2c1_pd_ctrl_reset},
      {"i2c[1].pd_gclk_a", &m.i2c[1].pd_gclk_a, &m.held.i2c1_pd_gclk_a},
      {"i2c[1].pd_gclk_b", &m.i2c[1].pd_gclk_b, &m.held.i2c1_pd_gclk_b},
      {"i2c[1].pd_reset", &m.i2c[1].pd_reset, &m.held.i2c1_pd_reset},
      {"i2c[0].i2int_set_pd", &m.i2c[0].i2int_set_pd, &m.held.i2c0_i2int_set_pd},
      {"i2c[1].i2int_set_pd", &m.i2c[1].i2int_set_pd, &m.held.i2c1_i2int_set_pd},
      {"spi[0].count_reset", &m.spi[0].count_reset, &m.held.spi0_count_reset},
      {"spi[0].prog_reset", &m.spi[0].prog_reset, &m.held.spi0_prog_reset},
      {"spi[1].count_reset", &m.spi[1].count_reset, &m.held.spi1_count_reset},
      {"tim2_irq_req", &m.tim2_irq_req, &m.held.tim2_irq_req},
      {"tim2_sync_clr", &m.tim2_sync_clr, &m.held.tim2_sync_clr},
      {"i2c[0].int_set", &m.i2c[0].int_set, &m.held.i2c0_int_set},
      {"i2c[1].int_set", &m.i2c[1].int_set, &m.held.i2c1_int_set},
      {"usart[0].pin_ff_clr", &m.usart[0].pin_ff_clr, &m.held.usart0_pin_ff_clr},
      {"usart[0].flag_reset", &m.usart[0].flag_reset, &m.held.usart0_flag_reset},
      {"usart[1].pin_ff_clr", &m.usart[1].pin_ff_clr, &m.held.usart1_pin_ff_clr},
      {"usart[1].flag_reset", &m.usart[1].flag_reset, &m.held.usart1_flag_reset},
      {"usart[2].pin_ff_clr", &m.usart[2].pin_ff_clr, &m.held.usart2_pin_ff_clr},
      {"usart[2].flag_reset", &m.usart[2].flag_reset, &m.held.usart2_flag_reset},
  };
  nets.insert(nets.end(), units.begin(), units.end());
  settle();
  for (const Net& n : nets) {
    SCOPED_TRACE(n.name);
    const uint8_t flipped = *n.net ^= 1;
    pass();
    EXPECT_EQ(*n.copy, *n.net);
    // (unless a step of the pass wrote the net back)
    if (*n.net == flipped) {
      EXPECT_NE(changeRequest(), 0u);
    }
    // Back to a quiet model before the next net (the edge may have run steps that move others).
    int passes = 0;
    while (passes < 50 && (pass(), changeRequest() != 0)) ++passes;
    ASSERT_LT(passes, 50);
  }
}

TEST_F(FamilyBPass, ClockControlFlagIsClearedBeforeTheClockController) {
  settle();
  model->clk_ctrl_flag = 1;
  model->clk_ctrl_reset = 1;
  pass();
  EXPECT_EQ(model->clk_ctrl_flag, 1);
  const std::vector<Step> log = pass();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], Step::kClkCtrlFlagClear);
  EXPECT_EQ(log[1], Step::kClockController);
  EXPECT_EQ(model->clk_ctrl_flag, 0);
}

TEST_F(FamilyBPass, ShortNvmTimeoutClearsItsQualifier) {
  settle();
  model->nvm_tmo_qual = 1;
  model->nvm_tmo_short = 1;
  pass();
  EXPECT_EQ(model->nvm_tmo_qual, 0);
}

// The change test: any watched net, the initial block's toggle, the second page buffer and the row
// latches; it answers each change once.
TEST_F(FamilyBPass, ChangeTestAnswersEachChangeOnce) {
  struct ChangeCase {
    const char* name;
    void (*change)(Vsim_top&);
  };
  const ChangeCase cases[] = {
      {"direct net", [](Vsim_top& m) { m.clk_tim2_async = 1; }},
      {"held net", [](Vsim_top& m) { m.tc_reset = 1; }},
      {"stage clock", [](Vsim_top& m) { m.src_div_stage[7] = 1; }},
      {"falling net", [](Vsim_top& m) { m.reset_delay_b_clk[12] = 1; }},
      {"init_toggle", [](Vsim_top& m) { m.init_toggle ^= 1; }},
      // (a write from outside a pass: it forgets the marks, which tells the change test too)
      {"last page-buffer word", [](Vsim_top& m) { m.flash_pagebuf2.back() = 0x1234, m.forgetMarks(); }},
      {"row latch", [](Vsim_top& m) { m.nvm_row_latch[3] = 0x5A; }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    settle();
    c.change(*model);
    pass();
    EXPECT_NE(changeRequest(), 0u);
    EXPECT_EQ(changeRequest(), 0u);
    pass();
    EXPECT_EQ(changeRequest(), 0u);
  }
}

TEST_F(FamilyBPass, EvalRepeatsPassesUntilTheChangeTestIsQuiet) {
  // The first evaluation: the initial block's toggle makes the first settle pass report a change, so
  // at least two settle passes run, then one evaluation pass.
  EXPECT_GE(passesOfEval(), 3u);
  EXPECT_EQ(model->init_toggle, 1);
  EXPECT_EQ(passesOfEval(), 1u);

  model->clk_cpu = 1;  // direct: its edge and the pass that finds nothing more
  EXPECT_EQ(passesOfEval(), 2u);
  model->sys_reset = 0;  // the first evaluation leaves the chip in reset
  passesOfEval();
  model->sys_reset = 1;  // held: the pass that takes the copy and the pass that sees the edge
  EXPECT_EQ(passesOfEval(), 2u);
  EXPECT_EQ(passesOfEval(), 1u);
}

// The self-programming request's edge: the NVM-clock edge on which the request is first seen makes
// the edge, the next one does not. The delayed request has one writer, the step that forms the edge
// from it; written again earlier in the same pass, it held the new request before the edge was formed
// and the edge never rose.
TEST_F(FamilyBPass, SelfProgrammingRequestMakesOneEdgeOnTheNvmClock) {
  settle();
  model->nvm_ctl_reset_d = 0;
  model->spm_req = 1;
  struct Edge {
    uint8_t edge, delayed;
  };
  const Edge expect[] = {{1, 1}, {0, 1}};
  for (const Edge& e : expect) {
    model->clk_nvm = 1;
    pass();
    EXPECT_EQ(model->spm_req_edge, e.edge);
    EXPECT_EQ(model->spm_req_d, e.delayed);
    model->clk_nvm = 0;
    pass();
  }
  model->spm_req = 0;
  model->clk_nvm = 1;
  pass();
  EXPECT_EQ(model->spm_req_edge, 0);
  EXPECT_EQ(model->spm_req_d, 0);
}

// Toggles clk_main at the clock controller of every pass while the pass count is below a limit.
struct Toggler {
  size_t passes = 0;
  size_t toggle_until;
  static void hook(Vsim_top& m, Vsim_top::PassStep s, void* context) {
    auto* t = static_cast<Toggler*>(context);
    if (s != Vsim_top::PassStep::kClockController) return;
    if (++t->passes <= t->toggle_until) m.clk_main ^= 1;
  }
};

TEST_F(FamilyBPass, EvalReturnsWhenThePassLimitIsJustEnough) {
  settle();
  Toggler t;
  t.toggle_until = 99;  // pass 99 still changes; pass 100 finds nothing
  probe->hook = &Toggler::hook;
  probe->context = &t;
  model->m_passProbe = probe.get();
  model->eval();
  model->m_passProbe = nullptr;
  EXPECT_EQ(t.passes, 100u);
}

// The first evaluation of the whole chip (initial block, then settle halves and passes with every
// combinational block until the change test is quiet) ends well before the iteration after which the
// runtime gives up on it, in reset.
TEST_F(FamilyBPass, FirstEvaluationOfTheWholeChipSettlesInsideTheLimit) {
  auto* symsp = model->m_symsp;
  symsp->m_didInit = true;  // the loop below is the first evaluation
  model->_eval_initial(symsp);
  // Bits that only the settle assigns (nothing else writes them): cleared whatever they held.
  model->ptc_reg_e0 = 0xFF;
  model->ptc_reg_e1 = 0xFF;
  model->core_ctrl_vec = 0x7u << 19;
  int iterations = 0;
  bool changed = true;
  while (changed && iterations <= chip::kConvergeLimit) {
    model->_eval_settle(symsp);
    model->_eval(symsp);
    changed = model->_change_request(symsp) != 0;
    ++iterations;
  }
  RecordProperty("iterations", iterations);
  std::printf("first evaluation: %d iterations\n", iterations);
  EXPECT_FALSE(changed);
  EXPECT_LE(iterations, chip::kConvergeLimit / 4) << "little margin left before the limit";
  // It leaves the chip in reset, with the power-on reset net up and the two start-up sources on.
  EXPECT_EQ(model->sys_reset, 1);
  EXPECT_EQ(model->model_state0, 1);
  EXPECT_EQ(model->nvm_reset, 1);
  EXPECT_EQ(model->clk_src_en, 3);
  EXPECT_EQ(model->port[kPortD].ovr_dir, 0x02);
  EXPECT_EQ(model->ptc_reg_e0 & 0xE1u, 0u);
  EXPECT_EQ(model->ptc_reg_e1 & 0x0Cu, 0u);
  EXPECT_EQ(model->core_ctrl_vec & (0x7u << 19), 0u);
}

using FamilyBPassDeathTest = FamilyBPass;

TEST_F(FamilyBPassDeathTest, EvalStopsTheProcessAfterTheHundredthChangingPass) {
  settle();
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the runtime reports fatal errors on stdout
        Toggler t;
        t.toggle_until = 100;  // the 101st pass reports no change; the limit holds regardless
        probe->hook = &Toggler::hook;
        probe->context = &t;
        model->m_passProbe = probe.get();
        model->eval();
      },
      "Verilated model didn't converge");
}

TEST_F(FamilyBPassDeathTest, FirstEvaluationStopsTheProcessWhenSettlingNeverEnds) {
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        Toggler t;
        t.toggle_until = ~size_t{0};
        probe->hook = &Toggler::hook;
        probe->context = &t;
        model->m_passProbe = probe.get();
        model->eval();
      },
      "Verilated model didn't DC converge");
}

}  // namespace
}  // namespace kelto_b
