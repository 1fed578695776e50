// The evaluation pass of the family A model: which blocks run on which edges, in which order, the
// end-of-pass copies of the tested clock values, the change test and the evaluation loop around it.
// The blocks are driven through their clock nets; the model's block log shows what ran.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "family_a/model/Vsim_top.h"

namespace kelto_a {
namespace {

using Blocks = std::vector<uint16_t>;

// Every called block of the pass, by the number of its name, in the order of the pass.
const Blocks kOrder = {
    2,   3,   6,   20,  21,  22,  38,  41,  44,  47,  50,  51,  52,  53,  55,  65,  69,
    77,  78,  79,  80,  81,  84,  85,  86,  87,  88,  89,  94,  96,  98,  100, 102, 103,
    150, 155, 156, 162, 164, 167, 168, 169, 170, 171, 173, 174, 175, 251, 268, 270, 272,
    274, 277, 279, 281, 285, 304, 305, 318, 319, 330, 342, 349, 352, 353, 356, 366, 367,
    368, 396, 409, 410, 411, 439, 440, 443, 445, 447, 449, 451, 454, 462, 463, 473, 474,
    479, 483, 497, 504, 495, 533, 539, 551, 553, 554, 556, 596, 619, 642, 655, 658, 661};

// The combinational blocks, run in every pass.
const std::set<uint16_t> kEveryPass = {3,   150, 268, 319, 396, 449, 479, 497,
                                       504, 539, 596, 642, 655, 658, 661};

// Write ports of SRAM banks that the build does not have are never called.
bool absent_in_build(uint16_t block) {
  return (block == 21 && kConfig.sram_bank_words_of[1] == 0) ||
         (block == 22 && kConfig.sram_bank_words_of[2] == 0);
}

// The pass's order restricted to the every-pass blocks and `clocked`.
Blocks in_pass_order(std::set<uint16_t> clocked) {
  clocked.insert(kEveryPass.begin(), kEveryPass.end());
  Blocks out;
  for (uint16_t b : kOrder)
    if (clocked.count(b) && !absent_in_build(b)) out.push_back(b);
  return out;
}

Blocks quiet_pass() { return in_pass_order({}); }

// Test fixture: a freshly constructed model (power-up state, no evaluation yet) with its block log.
class PassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<Vsim_top>("TOP");
    log = std::make_unique<Vsim_top::BlockLog>();
    m->m_blockLog = log.get();
  }

  // One pass; answers the blocks it called, in order.
  Blocks pass() {
    log->count = 0;
    // The nets a test drives keep their values in this pass; eval() runs the whole network.
    m->clock_nets_driven = true;
    m->_eval(m->m_symsp);
    m->clock_nets_driven = false;
    return logged();
  }
  Blocks logged() const {
    EXPECT_LE(log->count, Vsim_top::BlockLog::kCapacity);
    EXPECT_GT(log->count, 0u);
    EXPECT_EQ(log->blocks[0], 0) << "a pass starts with its marker";
    return Blocks(log->blocks + 1, log->blocks + std::min(log->count, Vsim_top::BlockLog::kCapacity));
  }
  // Brings every tested value and previous value to 0: with all nets at 0 the first pass sees the
  // falling edges of power-up and refreshes the copies, the second sees nothing.
  void quiet() {
    pass();
    ASSERT_EQ(pass(), quiet_pass());
  }
  uint8_t* nets() { return reinterpret_cast<uint8_t*>(static_cast<ClockNetSignals*>(m.get())); }

  std::unique_ptr<Vsim_top> m;
  std::unique_ptr<Vsim_top::BlockLog> log;
};

// The falling-edge blocks of power-up: the peripheral reset and the debug physical-layer reset are
// tested through copies that start at 0, so they fall whatever the settled nets are.
const std::set<uint16_t> kPowerUpResets = {53, 55, 81, 103, 156, 251, 272, 305, 556, 353};

TEST_F(PassTest, FirstPassRunsNoRisingEdgeAndThePowerUpFallingEdges) {
  // Nets the settle evaluation left at 0: the directly tested debug phase nets fall too.
  std::set<uint16_t> expected = kPowerUpResets;
  expected.insert({454, 483});
  EXPECT_EQ(pass(), in_pass_order(expected));
}

TEST_F(PassTest, FirstPassWithEveryNetHighStillRunsNoRisingEdge) {
  std::memset(nets(), 1, kClockNetCount);
  // The pass gates the bank clocks from the main clock with the bank selects.
  m->sram_bank[0].sel_q = m->sram_bank[1].sel_q = m->sram_bank[2].sel_q = 1;
  EXPECT_EQ(pass(), in_pass_order(kPowerUpResets));
  // The copies now hold 1 and the previous values their old copies (0): every sampled net rises
  // in the second pass, and nothing tested directly does.
  EXPECT_EQ(pass(), in_pass_order({2,   6,   20,  21,  22,  51,  65,  69,  80,  84,  155, 274,
                                   277, 279, 281, 285, 304, 318, 342, 352, 411, 439, 440, 443,
                                   445, 451, 454, 463, 473, 474, 483, 495, 533, 551, 553, 554,
                                   556, 619}));
  EXPECT_EQ(pass(), quiet_pass());
}

TEST_F(PassTest, PassWithoutEdgesRunsOnlyTheCombinationalBlocksAndKeepsTheCopies) {
  quiet();
  std::vector<uint8_t> prev(m->clk_net_prev, m->clk_net_prev + kClockNetCount);
  std::vector<uint8_t> prev2(m->clk_net_prev2, m->clk_net_prev2 + kClockNetCount);
  EXPECT_EQ(pass(), quiet_pass());
  EXPECT_EQ(std::vector<uint8_t>(m->clk_net_prev, m->clk_net_prev + kClockNetCount), prev);
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    if (kSampledSlot[n] >= 0) {
      EXPECT_EQ(m->clk_net_prev2[n], prev2[n]) << "net " << n;
    }
  }
}

// A directly tested net: its rising edge runs its blocks in the pass that sees it, once.
struct DirectEdge {
  const char* name;
  unsigned net;
  std::set<uint16_t> blocks;
};

class DirectEdgeTest : public PassTest, public ::testing::WithParamInterface<DirectEdge> {};

TEST_P(DirectEdgeTest, RisingEdgeRunsItsBlocksInThatPassOnly) {
  quiet();
  nets()[GetParam().net] = 1;
  EXPECT_EQ(pass(), in_pass_order(GetParam().blocks));
  EXPECT_EQ(pass(), quiet_pass()) << "an edge is seen in one pass only";
  nets()[GetParam().net] = 0;
  EXPECT_EQ(pass(), quiet_pass()) << "no block runs on its falling edge";
}

INSTANTIATE_TEST_SUITE_P(
    Nets, DirectEdgeTest,
    ::testing::Values(
        DirectEdge{"clk_cpu", net_base::clk_cpu, {349, 409}},
        DirectEdge{"clk_ocd", net_base::clk_ocd, {366, 462, 553}},
        DirectEdge{"clk_dbg", net_base::clk_dbg, {352, 353, 463, 553}},
        DirectEdge{"clk_dbg_ctrl", net_base::clk_dbg_ctrl, {439, 440, 463, 483, 619}},
        DirectEdge{"clk_twi_main", net_base::clk_twi + net::clk_twi_main, {51, 52, 155, 270, 318, 330, 556}},
        DirectEdge{"clk_adc_regs", net_base::clk_adc + net::clk_adc_regs, {53, 156, 272, 556}},
        DirectEdge{"clk_ccl_core", net_base::clk_ccl + net::clk_ccl_core, {251, 304, 305, 556}},
        DirectEdge{"timcapt2_count_clk", net_base::clk_timcapt + net::timcapt2_count_clk, {100, 281, 556}},
        DirectEdge{"usart1_frame_clk", net_base::clk_usart + net::usart1_frame_clk, {88, 169, 556}},
        DirectEdge{"clk_ripple_c16", net_base::clk_clkctrl + net::clk_ripple_c16, {285}},
        DirectEdge{"clk_nvm_cmd", net_base::clk_nvm + net::clk_nvm_cmd, {356, 556}},
        DirectEdge{"clk_osc_div", net_base::clk_osc_div + net::clk_osc_div, {65}},
        DirectEdge{"clk_boot_rom_load", net_base::clk_boot_rom_load, {410}},
        DirectEdge{"clk_sys_cfg_a", net_base::clk_sys_cfg + net::clk_sys_cfg_a, {80, 533, 551, 553, 554, 619}}),
    [](const ::testing::TestParamInfo<DirectEdge>& info) { return std::string(info.param.name); });

TEST_F(PassTest, FallingEdgeOfADebugPhaseNetRunsTheStatusBlocks) {
  quiet();
  for (unsigned k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const unsigned n = net_base::clk_dbg_phase + net::clk_dbg_phase0_n + 2 * k;
    nets()[n] = 1;
    EXPECT_EQ(pass(), quiet_pass()) << "the _n nets are not tested for their rising edge";
    nets()[n] = 0;
    EXPECT_EQ(pass(), in_pass_order({454, 483}));
  }
  // The even phase nets clock the pass's own logic only.
  nets()[net_base::clk_dbg_phase + net::clk_dbg_phase0] = 1;
  EXPECT_EQ(pass(), quiet_pass());
}

TEST_F(PassTest, PeripheralResetRunsItsBlocksOnTheFallingEdgeOneEvaluationPassLater) {
  quiet();
  nets()[net_base::rst_n_periph] = 1;
  EXPECT_EQ(pass(), quiet_pass());
  EXPECT_EQ(pass(), quiet_pass()) << "rising edge of the copy: nothing runs";
  nets()[net_base::rst_n_periph] = 0;
  EXPECT_EQ(pass(), quiet_pass()) << "the copy still holds 1 during this pass";
  std::set<uint16_t> periph = kPowerUpResets;
  periph.erase(353);  // the debug physical-layer reset is a net of its own
  EXPECT_EQ(pass(), in_pass_order(periph));
  EXPECT_EQ(pass(), quiet_pass());
}

TEST_F(PassTest, SampledNetActsOnePassLaterAndAsksForThatPass) {
  quiet();
  m->_change_request(m->m_symsp);  // copies current
  m->clk_main = 1;
  EXPECT_EQ(pass(), quiet_pass()) << "the main-clock blocks test the copy, still 0";
  EXPECT_NE(m->_change_request(m->m_symsp), 0u) << "a changed clock net asks for another pass";
  EXPECT_EQ(m->clk_net_prev[net_base::clk_main], 1) << "the copy";
  EXPECT_EQ(pass(), in_pass_order({2, 6, 556}));
  EXPECT_EQ(m->_change_request(m->m_symsp), 0u);
  EXPECT_EQ(pass(), quiet_pass());
}

// A hook that writes nets while the pass runs, as the combinational blocks would.
struct NetWrite {
  uint16_t after_block;
  unsigned net;
  uint8_t value;
};
void write_nets(Vsim_top& model, uint16_t block, void* user) {
  for (const NetWrite& w : *static_cast<std::vector<NetWrite>*>(user))
    if (w.after_block == block)
      reinterpret_cast<uint8_t*>(static_cast<ClockNetSignals*>(&model))[w.net] = w.value;
}

TEST_F(PassTest, DirectNetComputedEarlierInThePassIsSeenInThatPass) {
  quiet();
  // The gated CPU clock is computed by the combinational row before the CPU blocks.
  std::vector<NetWrite> writes = {{319, net_base::clk_cpu, 1}};
  log->on_block = write_nets;
  log->user = &writes;
  EXPECT_EQ(pass(), in_pass_order({349, 409}));
  const Blocks ran = logged();
  EXPECT_LT(std::find(ran.begin(), ran.end(), 349), std::find(ran.begin(), ran.end(), 409));
}

TEST_F(PassTest, SampledNetThatRisesAndFallsWithinAPassShowsNoEdge) {
  quiet();
  std::vector<NetWrite> writes = {{3, net_base::clk_main, 1}, {449, net_base::clk_main, 0}};
  log->on_block = write_nets;
  log->user = &writes;
  EXPECT_EQ(pass(), quiet_pass());
  log->on_block = nullptr;
  EXPECT_EQ(pass(), quiet_pass());
}

TEST_F(PassTest, BlocksOnASharedEdgeRunOnceEachInPassOrder) {
  quiet();
  m->clk_main = 1;
  m->rst_sys = 1;
  pass();
  // rst_sys and clk_main both trigger _sequent__TOP__2 and _multiclk__TOP__556: once each.
  EXPECT_EQ(pass(), in_pass_order({2, 6, 84, 274, 277, 279, 281, 352, 463, 553, 556}));
}

TEST_F(PassTest, EndOfPassCopiesTestedValuesThenRefreshesSampledCopies) {
  // Arbitrary nets and copies: each previous value must take the value the pass tested (the net
  // as the pass left it, or the copy as it was during the pass), and only then the copies take
  // their nets. A few nets are computed by the pass itself, so the nets are read after it.
  uint32_t x = 12345;
  auto next_bit = [&x] {
    x = x * 1103515245u + 12345u;
    return static_cast<uint8_t>((x >> 16) & 1);
  };
  for (unsigned n = 0; n < kClockNetCount; ++n) nets()[n] = next_bit();
  for (unsigned n = 0; n < kClockNetCount; ++n)
    if (kSampledSlot[n] >= 0) m->clk_net_prev[n] = next_bit();  // the sampled copies
  std::vector<uint8_t> copies(m->clk_net_prev, m->clk_net_prev + kClockNetCount);
  pass();
  unsigned sampled = 0;
  for (unsigned n = 0; n < kClockNetCount; ++n) {
    SCOPED_TRACE(n);
    if (kSampledSlot[n] < 0) {
      EXPECT_EQ(m->clk_net_prev[n], nets()[n]);
    } else {
      ++sampled;
      EXPECT_EQ(m->clk_net_prev2[n], copies[n]) << "the copy as the pass tested it";
      EXPECT_EQ(m->clk_net_prev[n], nets()[n]) << "the copy refreshed";
    }
  }
  EXPECT_EQ(sampled, kSampledNetCount);
}

TEST_F(PassTest, SramBankWritePortsRunOnlyInBuildsWithTheBank) {
  quiet();
  // Each bank clock is the main clock gated by the bank's select.
  m->sram_bank[0].sel_q = m->sram_bank[1].sel_q = m->sram_bank[2].sel_q = 1;
  m->clk_main = 1;
  pass();
  const Blocks ran = pass();
  for (uint16_t b : {20, 21, 22})
    EXPECT_EQ(std::count(ran.begin(), ran.end(), b), absent_in_build(b) ? 0 : 1) << b;
}

TEST_F(PassTest, ChangeTestComparesWithZeroCopiesFirstThenWithItsLastCall) {
  EXPECT_EQ(m->_change_request(m->m_symsp), 0u) << "power-up nets equal the zero copies";
  nets()[net_base::clk_clkctrl + 40] = 1;
  EXPECT_NE(m->_change_request(m->m_symsp), 0u);
  EXPECT_EQ(m->_change_request(m->m_symsp), 0u);
  nets()[net_base::clk_clkctrl + 40] = 0;
  EXPECT_NE(m->_change_request(m->m_symsp), 0u);
}

// The users' events ask for a pass too, each user's bit 0 of its event at its own place in the copy:
// every user alone, then all of them, with the channel bytes and the other event bits set beside
// them (they do not count).
TEST_F(PassTest, ChangeTestTakesBitZeroOfEveryUsersEvent) {
  m->_change_request(m->m_symsp);
  for (unsigned n = 0; n < 25; ++n) {
    SCOPED_TRACE(n);
    for (unsigned k = 0; k < 25; ++k) m->event_sys_user[k] = {static_cast<uint8_t>(0x0F), static_cast<uint8_t>(k == n ? 0xFF : 0xFE)};
    EXPECT_NE(m->_change_request(m->m_symsp), 0u);
    EXPECT_EQ(m->event_sys_user_evt_chg & 0x1FFFFFFu, 1u << n);
    EXPECT_EQ(m->_change_request(m->m_symsp), 0u) << "the copy holds it";
  }
  for (EventUser& u : m->event_sys_user) u.evt = 1;
  EXPECT_NE(m->_change_request(m->m_symsp), 0u);
  EXPECT_EQ(m->event_sys_user_evt_chg & 0x1FFFFFFu, 0x1FFFFFFu);
  for (EventUser& u : m->event_sys_user) u = {0xFF, 0xFE};
  EXPECT_NE(m->_change_request(m->m_symsp), 0u);
  EXPECT_EQ(m->event_sys_user_evt_chg & 0x1FFFFFFu, 0u);
}

// --- The evaluation loop around the pass ---

size_t count_passes(const Vsim_top::BlockLog& log) {
  return static_cast<size_t>(std::count(log.blocks, log.blocks + std::min(log.count, Vsim_top::BlockLog::kCapacity), 0));
}

TEST_F(PassTest, FirstEvaluationSettlesThenRunsOnePassAndLaterEvaluationsOnePass) {
  m->eval();
  // Settle passes until one changes nothing (the passes compute nets that the settle halves do not
  // compute yet), then the ordinary pass of eval().
  EXPECT_GE(count_passes(*log), 2u);
  EXPECT_LE(count_passes(*log), 6u);
  log->count = 0;
  m->eval();
  EXPECT_EQ(count_passes(*log), 1u);
}

TEST_F(PassTest, EvaluationRunsPassesUntilTheClockNetsStopChanging) {
  m->eval();
  m->sim_clk_in ^= 2;  // oscillator 1's input: the gating network moves its net
  log->count = 0;
  m->eval();
  // The pass in which the net moves, then one that changes nothing.
  EXPECT_GE(count_passes(*log), 2u);
  EXPECT_EQ(m->_change_request(m->m_symsp), 0u) << "the loop ended on a settled model";
}

// Toggles a clock net in every pass up to a given pass, so that the change test keeps answering
// non-zero until then; counts the passes.
struct Churn {
  unsigned toggle_until;
  unsigned passes = 0;
  bool report = false;
};
void churn(Vsim_top& model, uint16_t block, void* user) {
  auto& c = *static_cast<Churn*>(user);
  if (block != 0) return;
  ++c.passes;
  if (c.report) std::fprintf(stderr, "pass %u\n", c.passes);
  if (c.passes <= c.toggle_until) model.sim_clk_in ^= 2;  // oscillator 1's net follows it
}

TEST_F(PassTest, EvaluationThatSettlesAtTheHundredthPassCompletes) {
  m->eval();
  Churn c{99};
  log->on_block = churn;
  log->user = &c;
  m->eval();
  EXPECT_EQ(c.passes, 100u);
}

// The fatal line is printed on standard output: the death tests send it to standard error too.
void eval_with_stdout_on_stderr(Vsim_top& model) {
  std::fflush(stdout);
  dup2(2, 1);
  model.eval();
}

using PassDeathTest = PassTest;

TEST_F(PassDeathTest, EvaluationStillChangingAfterTheHundredthPassRunsOneMoreAndAborts) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  m->eval();
  Churn c{100, 0, true};  // pass 101 itself changes nothing: the limit holds anyway
  log->on_block = churn;
  log->user = &c;
  EXPECT_DEATH(eval_with_stdout_on_stderr(*m),
               "pass 100\npass 101\n%Error: [^\n]*: Verilated model didn't converge\nAborting\\.\\.\\.");
}

TEST_F(PassDeathTest, FirstEvaluationThatDoesNotSettleAbortsWithTheSettleMessage) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  Churn c{1000, 0, true};
  log->on_block = churn;
  log->user = &c;
  EXPECT_DEATH(eval_with_stdout_on_stderr(*m),
               "pass 101\n%Error: [^\n]*: Verilated model didn't DC converge\nAborting\\.\\.\\.");
}

// --- The symbol table ---

TEST(ModelSymbols, ExportNumbersAreTheSameForEveryModel) {
  auto a = std::make_unique<Vsim_top>("TOP");
  auto b = std::make_unique<Vsim_top>("TOP");
  std::set<int> numbers;
  for (const char* name : chip::kDpiExportNames) {
    SCOPED_TRACE(name);
    const int n = Verilated::exportFuncNum(name);
    numbers.insert(n);
    void* body_a = VerilatedScope::exportFind(&a->m_symsp->m_scope, n);
    void* body_b = VerilatedScope::exportFind(&b->m_symsp->m_scope, n);
    EXPECT_NE(body_a, nullptr);
    EXPECT_EQ(body_a, body_b) << "both scopes hold the same body under the same number";
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(chip::kDpiExportCount));
  EXPECT_EQ(VerilatedScope::exportFind(&a->m_symsp->m_scope, Verilated::exportFuncNum("dpiGetPC")),
            reinterpret_cast<void*>(&Vsim_top::__Vdpiexp_sim_top__DOT__dpiGetPC_TOP));
  EXPECT_STREQ(a->m_symsp->m_scope.identifier(), "sim_top");
}

}  // namespace
}  // namespace kelto_a
