// The on-chip debug run control: reset values, the debugger's register writes (break registers in
// the build's fields, break enables, outside the halted state ignored), the break causes, the run
// state's update, the debug window's write word, read response and breakpoints, the run-control
// machine's table and halt gate, and a running model that stays quiet with its inputs at 0.
#include <gtest/gtest.h>

#include <cstdint>

#include "chip_common/wide_bits.h"
#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

constexpr uint16_t kR5 = 1u << 5, kR7 = 1u << 7;

class RunControlTest : public PassLogicTest {
 protected:
  // One rising run-control edge: the register writes, then the run state.
  void edge() {
    m->ocd_register_writes();
    m->ocd_run_state_regs();
  }
  void reset() {
    m->rst_status = kR5 | kR7;
    edge();
    m->rst_status = 0;
  }
  // A debugger access on the window's slave word: register n, data d, byte enables, capture bit.
  void access(unsigned n, unsigned d, bool lo, bool hi, unsigned master = 2, bool capture = false) {
    m->dbusif_slave_words[1] = (d & 0x3FFu) << 22 | uint32_t{capture} << 21 | uint32_t{hi} << 20 |
                               uint32_t{lo} << 19 | (master & 3u) << 11;
    m->dbusif_slave_words[2] = (n & 0x3Fu) << 6 | (d >> 10 & 0x3Fu);
  }
  void halted() {
    m->ocd_run_state = 4;
    m->ocd_state = 4;
    m->ocd_next_state = 4;
  }
  // The debug window's slave word: address, write data, strobes, master.
  void window(unsigned addr, unsigned wdata, unsigned strobes, unsigned master = 2) {
    const uint64_t s1 = uint64_t{addr} << 27 | uint64_t{wdata} << 11 | uint64_t{strobes} << 8 | master;
    m->dbusif_slave1_word = s1;
  }
};

TEST_F(RunControlTest, ResetValues) {
  m->ocd_run_state = 0x7FF;
  m->ocd_break_addr = 0x1234;
  m->ocd_reg_addr = 9;
  m->ocd_cpu_free = 0;  // even a held CPU does not count as halted while the chip is in reset
  reset();
  EXPECT_EQ(m->ocd_run_state, 0);
  EXPECT_EQ(m->ocd_state, 0);
  EXPECT_EQ(m->ocd_state_free, 1);
  EXPECT_EQ(m->ocd_break_en, 0x040) << "the break instruction armed";
  EXPECT_EQ(m->ocd_break_addr, 0u);
  EXPECT_EQ(m->ocd_reg_addr, 0);
  EXPECT_EQ(m->ocd_cpu_halted, 0);
  EXPECT_EQ(m->ocd_ret_event | m->ocd_run_flag | m->ocd_event_flag | m->ocd_bus_all_ones, 0);
}

// Break registers keep the build's word-address fields only; the enables take their own bits.
TEST_F(RunControlTest, DebuggerWritesInTheHaltedState) {
  reset();
  halted();
  const uint64_t field = (uint64_t{1} << kConfig.break_word_bits) - 1;
  const uint64_t a_mask = field << kConfig.break_word_lsb_a, b_mask = field << kConfig.break_word_lsb_b;
  for (unsigned n : {0u, 1u}) {
    m->ocd_break_addr = 0;
    access(n, 0xFFFF, true, true);
    edge();
    EXPECT_EQ(m->ocd_break_addr, 0xFFFFu & a_mask) << n;  // 0xFFFE in kelto_a2
  }
  for (unsigned n : {4u, 5u}) {
    m->ocd_break_addr = 0;
    access(n, 0xFFFF, true, true);
    edge();
    EXPECT_EQ(m->ocd_break_addr, (uint64_t{0xFFFF} << 17) & b_mask) << n;  // bits 32..18 in kelto_a2
  }
  if (kConfig.break_word_bits == 15) {
    EXPECT_EQ(a_mask | b_mask, 0x1FFFCFFFEull);
  }
  // Break enables from a zeroed register: low byte 0x007, high byte 0x1F8.
  m->ocd_break_en = 0;
  access(8, 0xFFFF, true, false);
  edge();
  EXPECT_EQ(m->ocd_break_en, 0x007);
  m->ocd_break_en = 0;
  access(9, 0xFFFF, false, true);
  edge();
  EXPECT_EQ(m->ocd_break_en, 0x1F8);
  // After a peripheral reset the low-byte write gives 0x047.
  reset();
  halted();
  access(8, 0xFFFF, true, false);
  edge();
  EXPECT_EQ(m->ocd_break_en, 0x047);
}

TEST_F(RunControlTest, WritesOutsideTheHaltedStateOrToOtherRegistersChangeNothing) {
  reset();
  for (unsigned n : {0u, 4u, 8u}) {
    access(n, 0xFFFF, true, true);
    edge();
  }
  EXPECT_EQ(m->ocd_break_addr, 0u);
  EXPECT_EQ(m->ocd_break_en, 0x040);
  halted();
  for (unsigned n : {2u, 3u, 6u, 7u, 10u}) {
    access(n, 0xFFFF, true, true);
    edge();
  }
  access(0, 0xFFFF, true, true, 1);  // another master
  edge();
  EXPECT_EQ(m->ocd_break_addr, 0u);
  EXPECT_EQ(m->ocd_break_en, 0x040);
  // The register number is captured only while the debugger is attached, in any state.
  m->ocd_run_state = m->ocd_state = m->ocd_next_state = 0;
  access(0x2A, 0, false, false, 2, true);
  edge();
  EXPECT_EQ(m->ocd_reg_addr, 0);
  m->ocd_enabled = 1;
  edge();
  EXPECT_EQ(m->ocd_reg_addr, 0x2A);
}

// Each break cause, with every enable set, the debugger attached and the machine in the state the
// cause needs.
TEST_F(RunControlTest, BreakCauses) {
  struct Case {
    const char* what;
    void (*set)(Vsim_top&);
    unsigned bit;
  };
  const Case cases[] = {
      {"debugger break", [](Vsim_top& t) { t.dbg_halt_cmd = 1; }, 3},
      {"reset entry", [](Vsim_top& t) { t.dbg_ocd_cfg_n_q2 = 1; t.dbg_cpu_resume = 1; }, 4},
      {"breakpoint 0", [](Vsim_top& t) { t.ocd_stop_ext = 1; t.cpu_fetch_refill = 1; }, 5},
      {"release state", [](Vsim_top& t) { t.ocd_state = 7; t.ocd_run_state = 7; t.ocd_next_state = 7; }, 5},
      {"breakpoint 1", [](Vsim_top& t) { t.ocd_stop_ext = 2; t.cpu_fetch_refill = 1; }, 6},
      {"event b", [](Vsim_top& t) { t.ocd_trig_b = 1; }, 7},
      {"break instruction", [](Vsim_top& t) { t.cpu_special_strobe = 4; }, 8},
      {"return event", [](Vsim_top& t) { t.ocd_ret_event = 1; }, 9},
      {"interrupt entry", [](Vsim_top& t) { t.dbg_cpu_stall = 1; }, 10},
  };
  for (const Case& c : cases) {
    for (uint8_t attached : {0, 1}) {
      SetUp();
      m->ocd_break_en = m->ocd_break_en_next = 0x1FF;
      m->ocd_state_free = 1;
      m->ocd_enabled = attached;
      c.set(*m);
      m->ocd_register_writes();
      m->ocd_break_en_next = 0x1FF;
      m->ocd_run_state_regs();
      EXPECT_EQ((m->ocd_run_state >> 3) & 0xFFu, attached ? 1u << (c.bit - 3) : 0u) << c.what;
    }
  }
}

TEST_F(RunControlTest, RunStateUpdate) {
  m->ocd_enabled = 1;
  m->ocd_break_en = m->ocd_break_en_next = 0x1FF;
  // From 4 to 2 with all causes set.
  m->ocd_run_state = 0x7FC;
  m->ocd_state = 4;
  m->ocd_next_state = 2;
  m->ocd_run_state_regs();
  EXPECT_EQ(m->ocd_run_state, 0x7FA);
  EXPECT_EQ(m->ocd_state, 2);
  EXPECT_EQ(m->ocd_state_free, 0);
  // A resume in state 4 clears the causes; the state moves on.
  m->ocd_run_state = 0x7FC;
  m->ocd_state = 4;
  m->ocd_next_state = 7;
  m->dbg_run_cmd = 1;
  m->ocd_run_state_regs();
  EXPECT_EQ(m->ocd_run_state, 7);
  // The halted flag follows the CPU's free term outside reset.
  m->ocd_cpu_free = 0;
  m->ocd_run_state_regs();
  EXPECT_EQ(m->ocd_cpu_halted, 1);
  // The return event: flow-event bits 3..1 on unstalled edges.
  m->cpu_flow_events = 1u << 3;
  m->cpu_stall = 1;
  m->ocd_run_state_regs();
  EXPECT_EQ(m->ocd_ret_event, 0);
  m->cpu_stall = 0;
  m->ocd_run_state_regs();
  EXPECT_EQ(m->ocd_ret_event, 1);
}

// The machine's table, then the halt gate over every state.
TEST_F(RunControlTest, MachineTableAndHaltGate) {
  struct Case {
    unsigned state;
    uint8_t brk, seq, stall, stop_en, cond_a, wait_flag;
    unsigned next;
    uint8_t hold, wait, stop_now;
  };
  const Case cases[] = {
      {0, 1, 1, 0, 1, 0, 0, 2, 1, 1, 0},  // break instruction wins over a stop condition
      {0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1},  // stop at an instruction boundary
      {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1},  // during a stall: stop now, state stays
      {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0},
      {1, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0},
      {2, 0, 0, 0, 0, 1, 0, 3, 1, 1, 0},
      {2, 0, 0, 0, 0, 0, 0, 2, 1, 1, 0},
      {3, 0, 0, 0, 0, 0, 0, 4, 1, 1, 0},
      {4, 0, 0, 0, 0, 0, 1, 7, 1, 1, 0},
      {4, 0, 0, 0, 0, 0, 0, 4, 1, 1, 0},
      {5, 0, 0, 0, 0, 0, 0, 4, 1, 1, 0},
      {6, 0, 0, 0, 0, 0, 0, 4, 1, 1, 0},
      {7, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0},  // runs freely
      {7, 0, 1, 1, 0, 0, 0, 7, 1, 1, 0},
      {7, 0, 1, 0, 1, 0, 0, 2, 0, 1, 1},  // single step: stops at the next boundary
      {7, 0, 1, 1, 1, 0, 0, 7, 0, 1, 1},
      {7, 0, 0, 0, 1, 0, 0, 7, 0, 1, 0},  // single step, no boundary yet
  };
  for (const Case& c : cases) {
    for (uint8_t halt : {1, 0}) {
      m->ocd_run_state = static_cast<uint16_t>(c.state);
      m->cpu_special_strobe = c.brk ? 4 : 0;
      m->cpu_seq_next = c.seq;
      m->cpu_stall = c.stall;
      m->ocd_break_en = c.stop_en ? 0x005 : 0;  // bit 2: a stop condition (and, with bit 0, stepping)
      m->ocd_run_cond_a = c.cond_a;
      m->ocd_wait_flag = c.wait_flag;
      m->dbg_halt_req = halt;
      m->ocd_next_state_wires();
      EXPECT_EQ(m->ocd_next_state, halt ? c.next : 0u) << c.state << " halt " << int(halt);
      EXPECT_EQ(m->ocd_cpu_hold, c.hold) << c.state;
      EXPECT_EQ(m->cpu_wait_cond, c.wait) << c.state;
      EXPECT_EQ(m->ocd_stop_now, c.stop_now) << c.state;
      EXPECT_EQ(m->ocd_cpu_free, halt && c.hold ? 0 : 1) << c.state;
    }
  }
  // Only bit 8 of the run state: no stop condition.
  m->ocd_run_state = 1u << 8;
  m->ocd_break_en = 0;
  m->ocd_next_state_wires();
  EXPECT_EQ(m->ocd_stop_cond, 0);
  m->ocd_run_state = 1u << 9;
  m->ocd_next_state_wires();
  EXPECT_EQ(m->ocd_stop_cond, 1);
}

TEST_F(RunControlTest, WindowWriteWordAndStopInjection) {
  m->isynt_req_type0_ok = 0;
  struct Case {
    unsigned addr, strobes, master, state;
    uint64_t strobe_bits;
  };
  const Case cases[] = {
      {0x15, 2, 2, 4, uint64_t{2} << 32},  // program counter, high byte
      {0x15, 2, 2, 0, 0},                  // outside the debug state
      {0x15, 2, 1, 4, 0},                  // another master
      {0x10, 3, 2, 4, uint64_t{3} << 36},
      {0x12, 1, 2, 4, uint64_t{1} << 34},
      {0x18, 3, 2, 4, uint64_t{3} << 30},
      {0x1C, 3, 2, 4, uint64_t{1} << 28},  // status register: the low strobe only
      {0x1D, 2, 2, 4, 0},
      {0x25, 3, 2, 4, 3},                  // register file
      {0x0A, 3, 2, 4, 0},
  };
  for (const Case& c : cases) {
    window(c.addr, 0xBEEF, c.strobes, c.master);
    m->ocd_run_state = static_cast<uint16_t>(c.state);
    m->ocd_reg_addr = 0x2B;
    m->ocd_window_write();
    const uint64_t w = m->ocd_cpu_write;
    EXPECT_EQ(w & ~(uint64_t{0xFFFF} << 12 | uint64_t{0x3FF} << 2), c.strobe_bits) << std::hex << c.addr;
    EXPECT_EQ((w >> 12) & 0xFFFFu, 0xBEEFu);
    EXPECT_EQ((w >> 7) & 0x1Fu, c.addr & 0x1Fu);
    EXPECT_EQ((w >> 2) & 0x1Fu, 0x0Bu) << "read address from the registered window address";
  }
  // Stop injection: zero instruction, both instruction-register strobes, other strobes kept.
  window(0x25, 0xBEEF, 3);
  m->ocd_run_state = 4;
  m->dbg_stop_req_a = 1;
  m->ocd_stop_now = 1;
  m->ocd_window_write();
  EXPECT_EQ(m->dbg_halt_req, 1);
  EXPECT_EQ((m->ocd_cpu_write >> 12) & 0xFFFFu, 0u);
  EXPECT_EQ((m->ocd_cpu_write >> 36) & 3u, 3u);
  EXPECT_EQ(m->ocd_cpu_write & 3u, 3u);
  // The boot routine locks the debugger out.
  m->isynt_req_type0_ok = 1;
  m->dbg_halted_b = 1;
  m->ocd_window_write();
  EXPECT_EQ(m->dbg_halt_req, 0);
  EXPECT_EQ(m->ocd_enabled, 0);
  m->isynt_req_type0_ok = 0;
  m->ocd_window_write();
  EXPECT_EQ(m->ocd_enabled, 1);
}

TEST_F(RunControlTest, WindowReadsAndBreakpoints) {
  m->ocd_break_addr = 0x1468Aull << 17 | 0x1357Eull;
  m->ocd_break_en = 0x1FF;
  m->ocd_run_state = 0x20;  // state 0, cause bit 5
  m->cpu_pc = 0x1234;
  m->cpu_sp = 0x3FF0;
  m->cpu_sreg = 0x82;
  m->cpu_opnd_r = 0xA1B2;
  const struct {
    unsigned addr;
    uint32_t data;
  } reads[] = {
      {0x00, 0x357E}, {0x02, 0x0001}, {0x04, 0x468A}, {0x06, 0x0001}, {0x08, 0xF307},
      {0x0C, 0x0101}, {0x14, 0x1234}, {0x18, 0x3FF0}, {0x1C, 0x0082}, {0x20, 0xA1B2},
      {0x21, 0xA1A1}, {0x0A, 0},      {0x0E, 0},      {0x10, 0},      {0x12, 0},
      {0x16, 0},      {0x1A, 0},      {0x1E, 0},
  };
  for (const auto& r : reads) {
    m->ocd_reg_addr = static_cast<uint8_t>(r.addr);
    m->ocd_window_read();
    EXPECT_EQ(m->dbusif_slave1_resp, r.data << 2) << std::hex << r.addr;
  }
  // Breakpoints compare the program counter with each register's word address.
  m->ocd_break_addr = uint64_t{0x1234} << 1 | uint64_t{0x0042} << 18;
  m->ocd_window_write();
  EXPECT_EQ(m->ocd_stop_ext, 1);
  m->cpu_pc = 0x42;
  m->ocd_window_write();
  EXPECT_EQ(m->ocd_stop_ext, 2);
  m->ocd_break_en = 0x1FD;  // bit 1 off: both disabled
  m->ocd_window_write();
  EXPECT_EQ(m->ocd_stop_ext, 0);
}

// The stop the machine takes at the end of one pass reaches the window's write word before the
// next CPU edge: the passes between two edges settle the chain.
TEST_F(RunControlTest, StopNowReachesTheWriteWordBeforeTheNextEdge) {
  m->isynt_req_type0_ok = 0;
  m->dbg_stop_req_a = 1;
  m->ocd_break_en = 0x004;  // a stop condition
  m->ocd_run_state = 0;
  settle();
  ASSERT_EQ(m->cpu_seq_next, 1) << "an idle core hands on in sequence";
  EXPECT_EQ(m->ocd_stop_now, 1);
  EXPECT_EQ((m->ocd_cpu_write >> 36) & 3u, 3u);
  EXPECT_EQ((m->ocd_cpu_write >> 12) & 0xFFFFu, 0u);
}

// Freeze vector: with the CPU halted exactly bits 6, 7, 19 and 21 to 40; the three freeze sources
// land in their own bits (source a in reverse order) whatever the halt.
TEST_F(RunControlTest, FreezeVectorTakesTheHaltAndTheFreezeSources) {
  m->ocd_cpu_halted = 1;
  m->ocd_freeze_vector();
  EXPECT_EQ(m->ocd_freeze_vec, 0x1'FFFF'E800C0ull);
  m->ocd_cpu_halted = 0;
  m->ocd_freeze_src_b = 0x7F;
  m->ocd_freeze_vector();
  EXPECT_EQ(m->ocd_freeze_vec, 0x10003Full);
  m->ocd_freeze_src_b = 0;
  m->ocd_freeze_src_c = 0x7FF;
  m->ocd_freeze_vector();
  EXPECT_EQ(m->ocd_freeze_vec, 0x7FF00ull);
  m->ocd_freeze_src_c = 0;
  m->ocd_freeze_src_a = 1;
  m->ocd_freeze_vector();
  EXPECT_EQ(m->ocd_freeze_vec, uint64_t{1} << 42);
  m->ocd_freeze_src_a = 2;
  m->ocd_freeze_vector();
  EXPECT_EQ(m->ocd_freeze_vec, uint64_t{1} << 41);
}

}  // namespace
}  // namespace kelto_a::pass_test
