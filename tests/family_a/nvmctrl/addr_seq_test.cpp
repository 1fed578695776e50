// NVM controller address sequencer: the next-state decode of the walk as a table, its register
// block (writes, reads, reset values, the command nibble), the two register banks (count capture and
// saturation, expected-data stepping), the walk's bit count, and the status synchronisers. Functions
// are driven as their blocks run them: set the inputs, call, read the outputs.
#include <gtest/gtest.h>

#include <tuple>

#include "chip_common/wide_bits.h"
#include "family_a/dbus/periph_slot.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

class NvmSeqTest : public PassLogicTest {
 protected:
  // Slot 41 of the peripheral bus word: an access to 0x00C0 + a, a write of `data` when `write`.
  void slot(unsigned a, bool write, uint8_t data = 0) {
    const uint32_t w = (0x0C0u + a) << 19 | uint32_t{data} << 11 | uint32_t{!write} << 10 |
                       uint32_t{write} << 9 | 1u << 8 | (write ? 1u << 6 : 0u);
    chip::set_field(m->bus_periph_word, 31u * blk::nvm_seq, 31, w);
    m->blk41_wr_qual = write;
    m->nvm_seq_bus_regs();
  }
  // A register write on both clocks of the block, then the bus idle again.
  void write(unsigned a, uint8_t data) {
    slot(a, true, data);
    m->nvm_seq_mode_decode();
    m->nvm_seq_regs_a();
    m->nvm_seq_regs_b();
    slot(a, false);
  }
  uint8_t read(unsigned a) {
    slot(a, false);
    EXPECT_EQ(m->dbg_regs_resp & 1u, 0u) << "never waits";
    return static_cast<uint8_t>(m->dbg_regs_resp >> 1);
  }
  void SetUp() override {
    PassLogicTest::SetUp();
    m->rst_status = 0;
  }
};

// The decode, row by row: state, command, end flag, difference flag, stop bit, count -> outputs.
struct DecodeCase {
  uint8_t mode, phase;
  bool at_end, differs, stop;
  uint16_t count;
  uint8_t next;
  bool load, req, go, dflt;
};

TEST_F(NvmSeqTest, NextStateDecode) {
  const DecodeCase cases[] = {
      // Resting states: start from any, resume from the stopped ones, otherwise stay.
      {0, 1, 0, 0, 0, 0, 8, 0, 0, 0, 0},
      {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {1, 2, 0, 0, 0, 0, 10, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
      {4, 1, 0, 0, 0, 0, 8, 0, 0, 0, 0},
      {4, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0},
      {5, 2, 0, 0, 0, 0, 11, 0, 0, 0, 0},
      {6, 2, 0, 0, 0, 0, 10, 0, 0, 0, 0},
      {7, 3, 0, 0, 0, 0, 7, 0, 0, 0, 0},
      // States without a row: all outputs 0 whatever the inputs.
      {2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      {13, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
      // Start-up.
      {8, 0, 0, 0, 0, 0, 9, 0, 1, 1, 0},
      {9, 0, 0, 0, 0, 0, 12, 0, 1, 1, 1},
      // Resume: at the end straight to the last word, else walk on.
      {10, 0, 1, 0, 0, 0, 14, 0, 0, 1, 1},
      {10, 0, 0, 0, 0, 0, 12, 0, 1, 1, 1},
      {11, 0, 1, 0, 0, 0, 15, 0, 0, 1, 1},
      // Walking: abort wins over a difference and the end; stop only with the stop bit.
      {12, 3, 1, 1, 1, 0, 1, 1, 0, 0, 0},
      {12, 0, 1, 1, 1, 0, 6, 1, 0, 0, 0},
      {12, 0, 1, 1, 0, 0, 14, 1, 0, 1, 1},
      {12, 0, 0, 1, 0, 0, 12, 1, 1, 1, 1},
      {14, 0, 0, 1, 1, 0, 5, 1, 0, 0, 0},
      {14, 0, 0, 1, 0, 0, 15, 1, 0, 1, 1},
      // Final capture: differences in the count or in the last word.
      {15, 0, 0, 0, 0, 0, 7, 1, 0, 0, 0},
      {15, 0, 0, 0, 0, 3, 4, 1, 0, 0, 0},
      {15, 0, 0, 1, 0, 0, 4, 1, 0, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " phase " << int{c.phase});
    m->nvm_seq_mode = c.mode;
    m->dbg_nvm_phase = c.phase;
    m->nvmctrl_prog_hit = c.at_end;
    m->nvmctrl_data_nonzero = c.differs;
    m->nvm_seq_stop_on_err = c.stop ? 0x08 : 0;
    m->nvm_seq_err_count = c.count;
    m->nvm_seq_mode_decode();
    EXPECT_EQ(m->dbg_nvm_state_next, c.next);
    EXPECT_EQ(m->dbg_nvm_state_ld, c.load);
    EXPECT_EQ(m->dbg_nvm_req_a, c.req);
    EXPECT_EQ(m->nvmctrl_rd_go_force, c.go);
    EXPECT_EQ(m->nvmctrl_flash_ld_dflt, c.dflt);
  }
}

TEST_F(NvmSeqTest, RegisterBlockResetWriteAndRead) {
  m->rst_status = 0x80;
  using Code = decltype(m->sys_cfg_size_code);
  m->sys_cfg_size_code = static_cast<Code>(~Code{0});  // bit 8 set where the build has it
  m->nvm_seq_regs_a();
  m->nvm_seq_regs_b();
  EXPECT_EQ(m->nvm_seq_end_addr, sizeof(Code) > 1 ? kConfig.dbg_flash_end_reset_large : kConfig.dbg_flash_end_reset);
  m->sys_cfg_size_code = 0x0FF;
  m->nvm_seq_regs_a();
  EXPECT_EQ(m->nvm_seq_end_addr, kConfig.dbg_flash_end_reset);
  m->rst_status = 0;
  for (unsigned a : {0u, 1u, 2u, 3u, 4u, 5u}) EXPECT_EQ(read(a), 0) << "register " << a;

  write(2, 0x07);
  EXPECT_EQ(read(2), 0x03) << "the pattern keeps bits 1:0";
  write(1, 0xFF);
  EXPECT_EQ(read(1), 0x7F);
  write(3, 0xFF);
  EXPECT_EQ(read(3), 0) << "the state is not written";
  write(4, 0xA5);
  write(5, 0xFD);
  EXPECT_EQ(m->nvm_seq_err_count, 0x5A5);
  EXPECT_EQ(read(5), 0x05);
  EXPECT_EQ(m->dbg_regs_resp, 0x00A);
  write(6, 0x34);
  write(7, 0x12);
  EXPECT_EQ(read(6), 0x34);
  EXPECT_EQ(read(7), 0x12 & kConfig.dbg_flash_end_hi_write_mask);
  for (unsigned a = 8; a < 16; ++a) {
    write(a, 0xFF);
    EXPECT_EQ(read(a), 0);
    slot(a, true, 0xFF);
    EXPECT_EQ(m->dbg_regs_rd_sel, 0) << "no register at 0x00C" << std::hex << a;
  }

  write(0, 0xFF);
  EXPECT_EQ(read(0), 0x08) << "command 7 is no command: only the stop bit is stored";
  EXPECT_EQ(m->nvm_seq_mode, 0);
  m->nvm_seq_mode = 7;  // finished
  write(0, 0x09);
  EXPECT_EQ(read(0), 0x08);
  EXPECT_EQ(m->nvm_seq_mode, 8) << "a start from a resting state";
  EXPECT_EQ(m->nvm_seq_err_count, 0) << "the start clears the count in the same edge";
}

TEST_F(NvmSeqTest, CountCaptureSaturatesAndSkipsTheTopOfTheArray) {
  m->nvm_seq_mode = 12;
  m->dbg_nvm_state_next = 12;
  m->dbg_nvm_state_ld = 1;
  m->nvmctrl_data_sum = 0x123;
  m->nvm_seq_regs_b();
  EXPECT_EQ(m->nvm_seq_err_count, 0x123);
  m->nvmctrl_data_sum = 0x800;
  m->nvm_seq_regs_b();
  EXPECT_EQ(m->nvm_seq_err_count, 0x7FF) << "saturates";
  m->nvm_seq_err_count = 5;
  m->nvm_seq_top_d = 1;
  m->nvm_seq_regs_b();
  EXPECT_EQ(m->nvm_seq_err_count, 5) << "no capture above the array";
  // The start command clears the count even while a walk runs.
  slot(0, true, 0x01);
  m->nvm_seq_regs_b();
  EXPECT_EQ(m->nvm_seq_err_count, 0);
}

TEST_F(NvmSeqTest, ExpectedDataByPatternAndParity) {
  // pattern, row, column -> expected bit
  const struct {
    uint8_t pattern;
    uint16_t row;
    uint8_t col;
    uint8_t expect;
  } cases[] = {{0, 1, 0, 0}, {3, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {2, 1, 0, 0}, {2, 0, 0, 1}};
  for (const auto& c : cases) {
    m->nvm_seq_pattern = c.pattern;
    m->nvmctrl_addr_page = c.row;
    m->nvmctrl_addr_word = c.col;
    m->nvm_seq_expect = 1;
    m->nvmctrl_rd_go_force = 1;
    m->nvm_seq_regs_b();
    EXPECT_EQ(m->nvm_seq_expect, c.expect) << "pattern " << int{c.pattern};
    EXPECT_EQ(m->nvm_seq_expect_d, 1) << "the previous expectation moves on";
  }
}

// Regression: a walk that expects ones counts the zeros it reads (it counted nothing before).
TEST_F(NvmSeqTest, WalkCountsTheBitsThatDifferFromTheExpectedValue) {
  for (const auto& [expect, data, ones] : {std::tuple{0, 0x0F0F, 8}, std::tuple{1, 0x0F0F, 8},
                                           std::tuple{1, 0xFFFE, 1}, std::tuple{0, 0xFFFE, 15},
                                           std::tuple{1, 0xFFFF, 0}}) {
    m->nvm_seq_expect_d = static_cast<uint8_t>(expect);
    m->nvm_seq_err_count = 2;
    m->nvm_seq_top_d = 0;
    m->nvmctrl_data = static_cast<uint16_t>(data);
    m->nvmctrl_data_check_wires();
    EXPECT_EQ(m->nvmctrl_data_ones, ones) << "expect " << expect << " data " << std::hex << data;
    EXPECT_EQ(m->nvmctrl_data_sum, ones + 2);
    EXPECT_EQ(m->nvmctrl_data_nonzero, ones != 0);
  }
  m->nvm_seq_top_d = 1;
  m->nvmctrl_data_check_wires();
  EXPECT_EQ(m->nvmctrl_data_nonzero, 0) << "no difference reported above the array";
}

// The status synchronisers: the busy request reaches the second stage two clocks later; the
// control bit 1 holds the synchronised busy low; the reset net clears all but the event stage.
TEST_F(NvmSeqTest, StatusSynchronisers) {
  auto clock = [&] { m->nvmctrl_status_sync(); };
  m->nvmctrl_busy_sync = 1;
  clock();
  EXPECT_EQ(m->nvm_evt_req, 1);
  EXPECT_EQ(m->nvm_sync_a, 0);
  clock();
  EXPECT_EQ(m->nvm_sync_a, 1);
  EXPECT_EQ(m->nvmctrl_busy_b, 0);
  clock();
  EXPECT_EQ(m->nvmctrl_busy_b, 1);
  m->nvmctrl_reg_e_b1 = 1;
  clock();
  EXPECT_EQ(m->nvmctrl_busy_b, 0) << "control bit 1 clears it";
  m->nvmctrl_reg_e_b1 = 0;
  clock();
  EXPECT_EQ(m->nvmctrl_busy_b, 1);
  m->nvmctrl_busy_sync = 0;
  clock();
  clock();
  EXPECT_EQ(m->nvmctrl_busy_b, 1) << "still set while the second stage holds the request";
  clock();
  EXPECT_EQ(m->nvmctrl_busy_b, 0) << "falls when the second stage and the event stage are 0";

  m->nvmctrl_reg_e_b7 = 1;  // control bit 7 asks as well
  m->nvm_evt_pulse = 1;
  clock();
  clock();
  EXPECT_EQ(m->nvm_sync_a, 1);
  m->clk_nvm[net::rst_nvm_stat] = 1;
  clock();
  EXPECT_EQ(m->nvm_evt_req | m->nvm_sync_a | m->nvmctrl_busy_b, 0);
  EXPECT_EQ(m->nvm_evt_s, 1) << "the event stage samples its pulse under reset too";
}

}  // namespace
}  // namespace kelto_a::pass_test
