// The NVM controller's second register block on the NVM clock, driven edge by edge as the pass drives
// it: this block first, then the latch bank that commits the control bits and looks the sequencer's
// tables up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class NvmStateRegs : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
    m->nvm_reset = 0;
    m->sys_reset = 0;
    m->nvm_idle = 1;
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }

  // One rising edge of the NVM clock for the two blocks.
  void edge() {
    m->_sequent__TOP__101(nullptr);
    m->nvm_ctrl_latches();
  }
  // The control register as a program's write of bit 1 leaves it, seen by the latch bank.
  void strobe_write() {
    m->ee_ctrl_stage = 2;
    m->nvm_ctrl_latches();
  }

  std::unique_ptr<Vsim_top> m;
};

TEST_F(NvmStateRegs, AWriteWalksTheGraySequenceAndRequestsTheArray) {
  strobe_write();
  ASSERT_EQ(m->watch_eeprom_k1, 1);
  std::vector<unsigned> states;
  for (int i = 0; i < 8; ++i) {
    edge();
    states.push_back(m->fle2ee_state);
    EXPECT_EQ(m->eeprom_ctrl_b01 & 2u, 2u) << "the strobe holds while busy, edge " << i;
    EXPECT_EQ(m->eeprom_wr_req, i == 7 ? 1 : 0) << "edge " << i;
  }
  EXPECT_EQ(states, (std::vector<unsigned>{1, 3, 2, 6, 7, 5, 4, 0}));
  EXPECT_EQ(m->nvm_busy, 1);
  EXPECT_EQ(m->nvm_clk_req, 1);
  EXPECT_EQ(m->eeprom_we_d1, 1);
  // The array side takes the request: the request and the busy state end, the strobe clears one
  // edge later.
  m->nvm_busy_set_a_src = 1;
  edge();
  m->nvm_busy_set_a_src = 0;
  edge();
  EXPECT_EQ(m->eeprom_wr_req, 0);
  m->nvm_busy_clr_src = 1;
  edge();
  m->nvm_busy_clr_src = 0;
  edge();
  EXPECT_EQ(m->nvm_busy, 0);
  edge();
  EXPECT_EQ(m->eeprom_ctrl_b01 & 2u, 0u);
  EXPECT_EQ(m->nvm_clk_req, 0);
}

TEST_F(NvmStateRegs, WriteStrobeByBusyStateAndRequest) {
  struct Case {
    const char* what;
    uint8_t busy, cur, we_d1, start, ok, addr, sys_reset, want;
  };
  const Case cases[] = {
      {"accepted write sets it", 0, 0, 0, 1, 1, 0x1F, 0, 1},
      {"written while busy: not set", 1, 0, 0, 1, 1, 0x1F, 0, 0},
      {"held while busy", 1, 1, 1, 0, 0, 0x00, 0, 1},
      {"cleared one edge after it was seen", 0, 1, 1, 0, 0, 0x00, 0, 0},
      {"kept on its first edge", 0, 1, 0, 0, 0, 0x00, 0, 1},
      {"another address", 0, 0, 0, 1, 1, 0x20, 0, 0},
      {"request not qualified", 0, 0, 0, 1, 0, 0x1F, 0, 0},
      {"system reset clears it", 0, 1, 0, 0, 0, 0x00, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    m->nvm_busy = c.busy;
    m->eeprom_ctrl_b01 = static_cast<uint8_t>(c.cur << 1);
    m->eeprom_we_d1 = c.we_d1;
    m->eeprom_wr_start = c.start;
    m->eeprom_access_req = c.ok;
    m->io_addr = c.addr;
    m->sys_reset = c.sys_reset;
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ((m->ee_ctrl_stage >> 1) & 1u, c.want) << c.what;
    EXPECT_EQ(m->eeprom_we_d1, c.cur) << c.what;
  }
}

TEST_F(NvmStateRegs, ModeThreeStartsNothing) {
  m->eeprom_ctrl_b45 = 3;
  strobe_write();
  EXPECT_EQ(m->watch_eeprom_k1, 0);
  for (int i = 0; i < 3; ++i) {
    edge();
    EXPECT_EQ(m->fle2ee_state, 0);
  }
  EXPECT_EQ(m->nvm_busy, 0);
}

TEST_F(NvmStateRegs, WriteStateMachineTakesOnlyAgreeingNextStates) {
  struct Case {
    uint16_t next_oh;
    uint8_t next;
    uint16_t want_oh;
    uint8_t want;
  };
  const Case cases[] = {{0x0008, 3, 0x0008, 3}, {0x0004, 3, 0x0001, 0}, {0x0000, 0, 0x0001, 0}, {0x8000, 15, 0x8000, 15}};
  for (const Case& c : cases) {
    m->fle2wr_state_oh = 0x0020;
    m->fle2wr_state = 5;
    m->nvm_seq_next = c.next_oh;
    m->nvm_seq_next_idx = c.next;
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ(m->fle2wr_state_oh, c.want_oh) << std::hex << c.next_oh;
    EXPECT_EQ(m->fle2wr_state, c.want) << std::hex << c.next_oh;
  }
}

// Once per start-up, the second edge after the controller left reset compares the extra page's word 3
// with the access pattern: the configuration bytes are released only on a match.
TEST_F(NvmStateRegs, UnlockCheckOnceAfterReset) {
  for (bool match : {true, false}) {
    SetUp();
    m->flash_pagebuf[3] = kConfig.pagebuf_preset[3];  // the power-up preset
    if (!match) m->flash_pagebuf[3] = static_cast<uint16_t>(m->flash_pagebuf[3] ^ 0x0100);
    m->nvm_reset = 1;
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ(m->nvm_cfg_locked, 1);
    m->nvm_reset = 0;
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ(m->nvm_cfg_locked, 1) << "first edge";
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ(m->nvm_cfg_locked, match ? 0 : 1) << "second edge";
    // Later changes of the word are not looked at again.
    m->flash_pagebuf[3] = static_cast<uint16_t>(m->flash_pagebuf[3] ^ 0x0001);
    m->_sequent__TOP__101(nullptr);
    m->_sequent__TOP__101(nullptr);
    EXPECT_EQ(m->nvm_cfg_locked, match ? 0 : 1) << "later";
  }
}

TEST_F(NvmStateRegs, EndPulseTwoEdgesAfterTheArraySideIsIdleForOneEdge) {
  m->nvm_idle = 0;
  m->_sequent__TOP__101(nullptr);
  m->_sequent__TOP__101(nullptr);
  m->nvm_idle = 1;
  std::vector<int> pulse;
  for (int i = 0; i < 4; ++i) {
    m->_sequent__TOP__101(nullptr);
    pulse.push_back(m->nvm_end_pulse);
  }
  EXPECT_EQ(pulse, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(NvmStateRegs, WaitCounterIsDoneOnTheEdgeAfterFourteen) {
  m->fle2_wait_en = 1;
  int done_at = -1;
  for (int i = 1; i <= 16 && done_at < 0; ++i) {
    m->_sequent__TOP__101(nullptr);
    if (m->fle2_wait_done) done_at = i;
  }
  EXPECT_EQ(done_at, 15);  // the count reached 14 on edge 14
  m->fle2_wait_en = 0;
  m->_sequent__TOP__101(nullptr);
  EXPECT_EQ(m->fle2_wait_count, 0);
  EXPECT_EQ(m->fle2_wait_done, 0);
}

}  // namespace
}  // namespace kelto_b

namespace kelto_b {
namespace {

TEST(EepromCtrlWriteTerms, ReadAndWriteStartsByWrittenByteAndRegister) {
  sim_test::set_sim_time(10.0);
  auto m = std::make_unique<Vsim_top>("TOP");
  struct Case {
    const char* what;
    uint8_t data, ctrl01, enable, reset, ctl_a, ctl_b;
    uint8_t rd, wr, req;
  };
  const Case cases[] = {
      {"0x01 starts a read", 0x01, 0, 0, 0, 1, 0, 1, 0, 1},
      {"0x02 without the master enable starts nothing", 0x02, 0, 0, 0, 1, 0, 0, 0, 0},
      {"0x02 after the master enable starts a write", 0x02, 0, 1, 0, 1, 0, 0, 1, 1},
      {"0x03 starts neither", 0x03, 0, 1, 0, 1, 0, 0, 0, 0},
      {"nothing while the write strobe is set", 0x01, 2, 1, 0, 1, 0, 0, 0, 0},
      {"no request in reset", 0x01, 0, 0, 1, 1, 0, 1, 0, 0},
      {"no request while the control state refuses", 0x02, 0, 1, 0, 1, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    m->io_wr_data = c.data;
    m->io_addr = 0x1F;
    m->watch_io_k1 = 1;
    m->eeprom_ctrl_b01 = c.ctrl01;
    m->eeprom_ctrl_b2 = c.enable;
    m->sys_reset = c.reset;
    m->eeprom_ctl_a = c.ctl_a;
    m->eeprom_ctl_b = c.ctl_b;
    m->eeprom_ctrl_write_terms();
    EXPECT_EQ(m->eeprom_rd_start, c.rd) << c.what;
    EXPECT_EQ(m->eeprom_wr_start, c.wr) << c.what;
    EXPECT_EQ(m->eeprom_access_req, c.req) << c.what;
  }
  m->io_wr_data = 0x01;
  m->io_addr = 0x20;
  m->eeprom_ctrl_b01 = 0;
  m->sys_reset = 0;
  m->eeprom_ctl_b = 0;
  m->eeprom_ctrl_write_terms();
  EXPECT_EQ(m->eeprom_access_req, 0) << "another register";
  sim_test::set_sim_time(0.0);
}

}  // namespace
}  // namespace kelto_b
