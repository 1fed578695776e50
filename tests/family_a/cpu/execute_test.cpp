// The execute block on the CPU clock: resets, stall gating, the order of register-file writes,
// the protected-write window and the phase counter; and the CPU-clock registers of the pass that
// register the program-flow events after the fetch/decode block.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "family_a/model/Vsim_top.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a {
namespace {

constexpr uint16_t kReset = 1u << 5;

class ExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override { m = std::make_unique<Vsim_top>("TOP"); }
  uint8_t reg(unsigned n) const { return static_cast<uint8_t>(chip::get_field(m->cpu_regs, 8 * n, 8)); }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(ExecuteTest, ResetValues) {
  for (uint16_t last : {0x3FFF, 0x7FFF, 0xFFFF}) {
    m->sys_cfg_flash_word_last = last;
    m->rst_status = kReset;
    m->reset_ctrl_0042 = 1;
    m->cpu_sp = 0x1234;
    m->cpu_sreg = 0xFF;
    m->cpu_regs[3] = 0xFFFFFFFF;
    m->cpu_execute_clock();
    EXPECT_EQ(m->cpu_pc, 0x0C00) << std::hex << last;
    EXPECT_EQ(m->cpu_sp, 0x3FFF);
    EXPECT_EQ(m->cpu_sreg, 0);
    EXPECT_EQ(m->cpu_regs[3], 0u);
    EXPECT_EQ(m->cpu_table16_slot, 0x1F);
    EXPECT_EQ(m->cpu_seq_in_a, 1);
    m->reset_ctrl_0042 = 0;
    m->cpu_execute_clock();
    EXPECT_EQ(m->cpu_pc, 0);
  }
}

TEST_F(ExecuteTest, StallHoldsTheStateButNotARegisterWrite) {
  m->cpu_pc = 0x100;
  m->cpu_pc_next = 0x101;
  m->cpu_sreg_next = 0x55;
  m->cpu_exec_phase = 1;
  m->cpu_instr_valid = 1;
  m->cpu_stall = 1;
  m->cpu_hold = 1;
  m->cpu_exec_commit = 1;
  m->cpu_reg_wr_mask = 1u << 5;
  m->cpu_wb_word = 0x00AA;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_pc, 0x100);
  EXPECT_EQ(m->cpu_sreg, 0);
  EXPECT_EQ(m->cpu_exec_phase, 1);
  EXPECT_EQ(reg(5), 0xAA);
  m->cpu_stall = m->cpu_hold = 0;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_pc, 0x101);
  EXPECT_EQ(m->cpu_sreg, 0x55);
  EXPECT_EQ(m->cpu_exec_phase, 2);
}

TEST_F(ExecuteTest, RegisterWritesInOrder) {
  m->cpu_exec_commit = 1;
  m->cpu_reg_wr_mask = 0xFFFFFFFF;
  m->cpu_wb_word = 0xABCD;
  m->cpu_execute_clock();
  for (unsigned n = 0; n < 32; ++n) EXPECT_EQ(reg(n), 0xCD) << n;
  m->cpu_wr_high = 1;
  m->cpu_execute_clock();
  for (unsigned n = 0; n < 32; ++n) EXPECT_EQ(reg(n), n & 1 ? 0xAB : 0xCD) << n;
  // Pointer update, then a byte write to the pointer's low register: the byte write wins there.
  m->cpu_wr_high = 0;
  m->cpu_ptr_update = 1;
  m->cpu_ptr_sel = 28;
  m->cpu_ptr_next = 0x1234;
  m->cpu_reg_wr_mask = 1u << 28;
  m->cpu_wb_word = 0x0077;
  m->cpu_execute_clock();
  EXPECT_EQ(reg(28), 0x77);
  EXPECT_EQ(reg(29), 0x12);
}

TEST_F(ExecuteTest, PhaseCounterWraps) {
  m->cpu_instr_valid = 1;
  m->cpu_exec_phase = 15;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_exec_phase, 0);
}

class WindowTest : public ExecuteTest {
 protected:
  void key(uint8_t k) {
    m->cpu_unlock_wr = 1;
    m->cpu_reg_wr_data = k;
    m->cpu_execute_clock();
    m->cpu_unlock_wr = 0;
  }
  // One counted instruction start.
  void start() {
    m->cpu_instr_valid = 1;
    m->cpu_fetch_refill = 1;
    m->cpu_execute_clock();
    m->cpu_fetch_refill = 0;
  }
  void SetUp() override {
    ExecuteTest::SetUp();
    m->ocd_cpu_free = 1;
  }
};

TEST_F(WindowTest, EachKeyOpensItsWindowForFourStarts) {
  const uint8_t states[3] = {1, 2, 4};
  for (unsigned k = 0; k < 3; ++k) {
    key(kConfig.cpu_protect_keys[k]);
    EXPECT_EQ(m->cpu_unlock_state, states[k]);
    for (unsigned i = 0; i < 3; ++i) {
      start();
      EXPECT_EQ(m->cpu_unlock_state, states[k]) << "start " << i;
    }
    EXPECT_EQ(m->cpu_unlock_count, 3);
    start();
    EXPECT_EQ(m->cpu_unlock_state, 0);
    EXPECT_EQ(m->cpu_unlock_count, 0);
  }
  key(0x00);
  EXPECT_EQ(m->cpu_unlock_state, 0) << "any other byte";
}

TEST_F(WindowTest, KeyWhileOpenIsIgnoredAndAnIoWriteCloses) {
  key(kConfig.cpu_protect_keys[0]);
  key(kConfig.cpu_protect_keys[1]);
  EXPECT_EQ(m->cpu_unlock_state, 1);
  // The key's own write on the I/O bus does not close the window.
  m->bus_io_write = 0x034u << 19 | 1u << 9 | 1u << 8;
  m->cpu_win_keep = 1;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_unlock_state, 1);
  // The protected write that follows closes it.
  m->bus_io_write = 0x100u << 19 | 1u << 9 | 1u << 8;
  m->cpu_win_keep = 0;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_unlock_state, 0);
  // A single-cycle I/O write closes it too, and so does the sleep instruction.
  m->bus_io_write = 0;
  key(kConfig.cpu_protect_keys[2]);
  m->cpu_sio_word = 1u << 9;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_unlock_state, 0);
  m->cpu_sio_word = 0;
  key(kConfig.cpu_protect_keys[2]);
  m->cpu_special_strobe = 2;
  m->cpu_execute_clock();
  EXPECT_EQ(m->cpu_unlock_state, 0);
}

TEST(ProtectKeys, AreThreeDistinctNonZeroBytes) {
  const uint8_t* k = kConfig.cpu_protect_keys;
  EXPECT_NE(k[0], 0);
  EXPECT_NE(k[1], 0);
  EXPECT_NE(k[2], 0);
  EXPECT_NE(k[0], k[1]);
  EXPECT_NE(k[1], k[2]);
  EXPECT_NE(k[0], k[2]);
}

// The CPU-clock registers of the pass: after the fetch/decode block, the flow events take the
// return and branch decisions of the word just decoded.
class FlowEventTest : public pass_test::PassLogicTest {
 protected:
  // Sets up the hand-over of word w (a fetched word, accepted) and clocks the CPU once.
  void execute(uint16_t w, uint8_t sreg = 0) {
    m->rst_status = 1u << 5;  // from a reset state of the CPU registers
    pulse(net_base::clk_cpu);
    m->rst_status = 0;
    m->cpu_sreg = sreg;
    m->cpu_instr = 0;
    m->cpu_instr_valid = 1;
    m->cpu_instr_empty = 0;
    m->cpu_exec_phase = 0;
    m->cpu_fetch_aux_q = 1;
    // The word arrives on the fetch port's response, which the bus passes on to the core.
    m->nvmctrl_rword_hold = uint32_t{w} << 2;
    m->cpu_fetch_resp = uint32_t{w} << 2;
    settle();
    ASSERT_EQ(m->cpu_fetch_refill, 1) << "req " << +m->cpu_fetch_req << " en " << +m->cpu_decode_en << " seq "
                                      << +m->cpu_seq_next << " hold " << +m->cpu_pc_hold << " rst " << m->rst_status
                                      << " stall " << +m->cpu_stall << " flush " << +m->cpu_flush << " crc "
                                      << +m->crc_cpu_hold << " wait " << +m->slpbus_cpuwait;
    pulse(net_base::clk_cpu);
    ASSERT_EQ(m->cpu_instr, w);
  }
};

TEST_F(FlowEventTest, ReturnAndTakenBranchSetBits3And8) {
  execute(0x9508);  // return
  EXPECT_EQ(m->cpu_flow_events >> 3 & 1u, 1u);
  EXPECT_EQ(m->cpu_flow_events >> 9 & 1u, 1u);
  EXPECT_EQ(m->cpu_flow_events >> 8 & 1u, 0u);
  execute(0xF001, 0x02);  // branch if Z set, taken
  EXPECT_EQ(m->cpu_flow_events >> 8 & 1u, 1u);
  EXPECT_EQ(m->cpu_flow_events >> 7 & 1u, 0u);
  EXPECT_EQ(m->cpu_flow_events >> 3 & 1u, 0u);
  execute(0xF001, 0x00);  // not taken
  EXPECT_EQ(m->cpu_flow_events >> 8 & 1u, 0u);
  EXPECT_EQ(m->cpu_flow_events >> 7 & 1u, 1u);
  execute(0x9409);  // indirect jump in its first cycle
  EXPECT_EQ(m->cpu_flow_events >> 4 & 1u, 1u);
}

}  // namespace
}  // namespace kelto_a
