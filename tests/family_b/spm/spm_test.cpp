// The self-programming interface's combinational parts, driven as the pass drives them: the command
// sequencer's next state and strobes, the command check with its time-out machine and the operation
// bits, and the read word with the fuse read-back.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"

namespace kelto_b {
namespace {

// Control register bits for the commands: 0x03 page erase sets bit 1, 0x05 page write bit 2, 0x09
// the lock and fuse command bit 3, 0x01 alone is the buffer load.
enum Command { kBufferLoad, kPageErase, kPageWrite, kLockBits };

void arm(Vsim_top& m, Command c) {
  m.spm_ctrl_b0 = 1;
  m.spm_ctrl_b1 = c == kPageErase;
  m.spm_ctrl_b2 = c == kPageWrite;
  m.spm_ctrl_b3 = c == kLockBits;
}

TEST(SelfProgrammingSequencer, NextStateAndStrobesByState) {
  struct Row {
    const char* what;
    unsigned state;
    Command cmd;
    bool exec, page_latched, busy;
    unsigned next;
    bool lock_wr, buf_hold, load_a, load_b, load_c, done;
  };
  const Row rows[] = {
      {"idle", 0, kBufferLoad, false, false, false, 0, false, true, false, false, false, false},
      {"buffer load accepted", 0, kBufferLoad, true, false, false, 1, false, true, false, true, false, false},
      {"page erase accepted", 0, kPageErase, true, false, false, 1, false, false, false, false, false, false},
      {"lock bits accepted", 0, kLockBits, true, false, false, 1, true, true, false, true, false, false},
      {"buffer load, state 1", 1, kBufferLoad, false, false, false, 3, true, true, true, true, false, false},
      {"page write, state 1", 1, kPageWrite, false, false, false, 3, true, false, false, false, false, false},
      {"lock bits, state 1", 1, kLockBits, false, false, false, 3, false, true, false, true, false, false},
      {"buffer load, state 3", 3, kBufferLoad, false, false, false, 2, true, true, false, false, true, false},
      {"page erase, state 3", 3, kPageErase, false, false, false, 6, true, false, false, false, false, false},
      {"page erase waits while busy", 6, kPageErase, false, true, true, 6, true, false, false, false, false, false},
      {"page erase done", 6, kPageErase, false, true, false, 2, true, false, false, false, false, false},
      {"state 2 ends the command", 2, kPageErase, false, true, false, 0, true, true, false, false, false, true},
      {"state 2 after a buffer load", 2, kBufferLoad, false, false, false, 0, false, true, false, false, false, true},
      {"state 4", 4, kBufferLoad, false, false, false, 0, false, true, false, false, false, false},
      {"state 5", 5, kBufferLoad, false, false, false, 0, false, true, false, false, false, false},
      {"state 7", 7, kBufferLoad, false, false, false, 0, false, true, false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto m = std::make_unique<Vsim_top>("TOP");
    arm(*m, r.cmd);
    m->spm_fsm_state = static_cast<uint8_t>(r.state);
    m->spm_exec = r.exec;
    m->spm_op_b1 = r.page_latched;
    m->nvm_busy = r.busy;
    m->spm_sequencer_nets();
    EXPECT_EQ(m->spm_state_next, r.next);
    EXPECT_EQ(m->spm_idle, r.state == 0);
    EXPECT_EQ(m->spm_lock_wr, r.lock_wr);
    EXPECT_EQ(m->spm_buf_hold, r.buf_hold);
    EXPECT_EQ(m->spm_load_a, r.load_a);
    EXPECT_EQ(m->spm_load_b, r.load_b);
    EXPECT_EQ(m->spm_load_c, r.load_c);
    EXPECT_EQ(m->spm_done, r.done);
  }
  // The core is held during a reset only while no NVM operation runs.
  auto m = std::make_unique<Vsim_top>("TOP");
  for (const uint8_t busy : {0, 1}) {
    m->sys_reset = 1;
    m->nvm_busy = busy;
    m->spm_sequencer_nets();
    EXPECT_EQ(m->spm_cpu_hold, !busy);
  }
}

TEST(SelfProgrammingCommandCheck, ValidCommandWrites) {
  struct Row {
    const char* what;
    uint8_t data, addr;
    bool armed, busy, valid;
  };
  const Row rows[] = {
      {"0x11", 0x11, 0x37, false, false, true},   {"0xC1: bits 7..6 do not matter", 0xC1, 0x37, false, false, true},
      {"0x21", 0x21, 0x37, false, false, true},   {"0x13 is no command", 0x13, 0x37, false, false, false},
      {"0x11 while armed", 0x11, 0x37, true, false, false}, {"0x05 while busy", 0x05, 0x37, false, true, false},
      {"another address", 0x01, 0x38, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto m = std::make_unique<Vsim_top>("TOP");
    m->watch_io_k1 = 1;
    m->io_addr = r.addr;
    m->io_wr_data = r.data;
    m->spm_ctrl_b0 = r.armed;
    m->nvm_busy = r.busy;
    m->spm_command_check();
    EXPECT_EQ(m->spm_cmd_valid, r.valid);
  }
}

// A valid write starts the count; six clocks without the instruction reach state 6, which clears the
// command and the latched operation bits, and the machine returns to 0. The instruction on the way
// (here in state 3) ends the count and latches the operation bits.
TEST(SelfProgrammingCommandCheck, TimeOutAndTheInstructionOnTheWay) {
  for (const bool instruction : {false, true}) {
    SCOPED_TRACE(instruction ? "instruction in state 3" : "no instruction");
    auto m = std::make_unique<Vsim_top>("TOP");
    m->watch_io_k1 = 1;
    m->io_addr = 0x37;
    m->io_wr_data = 0x05;
    m->spm_command_check();
    ASSERT_EQ(m->spm_cmd_valid, 1);
    m->watch_io_k1 = 0;
    arm(*m, kPageWrite);
    m->spm_op_b3 = 1;  // left from an earlier command
    unsigned clocks = 0;
    bool cleared = false;
    for (; clocks < 10; ++clocks) {
      m->spm_tmo_state = m->io__DOT__iflshifrww__DOT__ntstate;
      m->spm_exec = instruction && m->spm_tmo_state == 3;
      m->spm_command_check();
      if (m->io__DOT__iflshifrww__DOT__ioclrtmout) {
        cleared = true;
        break;
      }
      if (m->spm_exec) break;
    }
    if (instruction) {
      EXPECT_FALSE(cleared);
      EXPECT_EQ(m->io__DOT__iflshifrww__DOT__ntstate, 0);
      EXPECT_EQ(m->spm_op_b2_next, 1);
      EXPECT_EQ(m->spm_op_b3_next, 0);
    } else {
      EXPECT_TRUE(cleared);
      EXPECT_EQ(m->spm_tmo_state, 6);
      EXPECT_EQ(clocks, 5u) << "six clocks from the write";
      EXPECT_EQ(m->spm_op_b3_next, 0);
      m->spm_tmo_state = m->io__DOT__iflshifrww__DOT__ntstate;
      m->spm_command_check();
      EXPECT_EQ(m->spm_tmo_state, 0);
    }
  }
  // While the NVM is busy the latches keep their bits whatever the control register holds.
  auto m = std::make_unique<Vsim_top>("TOP");
  arm(*m, kPageErase);
  m->spm_exec = 1;
  m->nvm_busy = 1;
  m->spm_op_b2 = 1;
  m->spm_command_check();
  EXPECT_EQ(m->spm_op_b1_hold, 0);
  EXPECT_EQ(m->spm_op_b2_hold, 1);
  EXPECT_EQ(m->spm_op_b1_next, 1);
}

// The read word: the flash word at the read address, the extra page during the start-up steps that
// step the program counter, and the fuse and lock bytes (complemented) while a program reads with the
// fuse read-back armed and the interface idle.
TEST(NvmReadWord, FlashWordExtraPageAndFuseReadBack) {
  auto m = std::make_unique<Vsim_top>("TOP");
  m->flash_words[0x123] = 0x1234;
  m->flash_words[0x122] = 0x5678;
  m->flash_pagebuf[0x23 & (kConfig.page_words - 1)] = 0xA5A5;
  m->cfg_latch_h = 0x26;      // high fuse, 1 = programmed
  m->cfg_latch_ext = 0x0B;    // extended nibble
  m->lock_prog_bits = 0xC3;   // bits 7:6 are not read back
  m->fuse_low_gated = 0x3D;
  struct Row {
    const char* what;
    uint16_t addr;
    unsigned step;
    bool pm_read, b3, idle, busy, blank;
    uint16_t want;
  };
  const Row rows[] = {
      {"flash word", 0x123, 0, false, false, true, false, false, 0x1234},
      {"extra page in step 7", 0x123, 7, false, false, true, false, false, 0xA5A5},
      {"extra page in step 28", 0x123, 28, false, false, true, false, false, 0xA5A5},
      {"flash again in step 12", 0x123, 12, false, false, true, false, false, 0x1234},
      {"high fuse and extended", 0x123, 0, true, true, true, false, false, 0xD9F4},
      {"lock bits and low fuse", 0x122, 0, true, true, true, false, false, 0xFCC2},
      {"blank read-back", 0x122, 0, true, true, true, false, true, 0xFFFF},
      {"not while busy", 0x122, 0, true, true, true, true, false, 0x5678},
      {"not while the interface runs", 0x122, 0, true, true, false, false, false, 0x5678},
      {"not without the command", 0x122, 0, true, false, true, false, false, 0x5678},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m->core_pc_load = r.addr;
    m->power_state_step = static_cast<uint8_t>(r.step);
    m->core_pm_rd2 = r.pm_read;
    m->spm_ctrl_b3 = r.b3;
    m->spm_idle = r.idle;
    m->nvm_busy = r.busy;
    m->fle2_rd_blank = r.blank;
    m->nvm_read_word_nets();
    EXPECT_EQ(m->nvm_read_word, r.want);
  }
}

}  // namespace
}  // namespace kelto_b
