// Two-wire interface blocks in-process: the controller's next state as a table of situations, and
// the module edge driven as the pass drives it (the edge, the flag row, the comparator, then the
// nets of the next edge).
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class TwiBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  I2c& t() { return m->i2c[0]; }
  // One module clock edge and what the pass does after it.
  void edge() {
    m->clk_twi0 = 1;
    m->twi_module_edge(t(), 0);
    m->twi_int_flag_enable(t(), 0);
    m->twi_ctrl_flags(t(), 0);
    m->twi_addr_match(t(), 0);
    m->twi_pd_gclk_a_update(t(), 0);
    m->twi_pd_decode(t(), 0);
    m->watch_io_k1 = 0;
    m->io_wsel_bb = m->io_wsel_bc = 0;
    m->twi_reset_nets(t());
    m->twi_int_set_net(t());
    m->twi_line_nets(t(), 0);
    m->clk_twi0 = 0;
  }
  void write(unsigned addr, unsigned value) {
    m->watch_io_k1 = 1;
    m->io_addr = static_cast<uint8_t>(addr);
    m->io_wr_data = static_cast<uint8_t>(value);
    m->io_wsel_bb = addr == 0xBB;
    m->io_wsel_bc = addr == 0xBC;
    edge();
  }
  std::unique_ptr<Vsim_top> m;
};

// Reset values after one edge in reset, register writes and their read-back.
TEST_F(TwiBlocks, ResetValuesAndRegisters) {
  m->sys_reset = 1;
  m->watch_io_k1 = 1;
  edge();
  m->sys_reset = 0;
  edge();
  EXPECT_EQ(t().bit_rate, 0);
  EXPECT_EQ(t().status_code, 31) << "status 0xF8";
  EXPECT_EQ(t().addr, 0xFE);
  EXPECT_EQ(t().data, 0xFF);
  EXPECT_EQ(t().ctrl_rd, 0x00);
  EXPECT_EQ(t().brg_reload, 5);
  EXPECT_EQ(t().ctrl_state, 0);
  EXPECT_FALSE(t().ctrl_b7_inv == 0) << "the flag is clear after reset";
  // Bit rate 255 with prescaler 3; the status keeps its code.
  write(0xB8, 0xFF);
  write(0xB9, 0xFF);
  EXPECT_EQ(t().prescaler, 3);
  EXPECT_EQ(t().brg_reload, 255 * 64 + 5);
  EXPECT_EQ(t().status_code, 31);
  write(0xBD, 0xFF);
  EXPECT_EQ(t().addr_mask, 0x7F);
  // Bits 3 and 1 of a control write are not stored, bit 7 stores nothing but clears the flag.
  write(0xBC, 0x8A);
  EXPECT_EQ(t().ctrl_rd, 0x00);
}

// A data write while the flag is clear is lost and sets the collision bit; with the flag set it
// lands and clears the bit.
TEST_F(TwiBlocks, DataWriteCollision) {
  m->sys_reset = 1;
  m->watch_io_k1 = 1;
  edge();
  m->sys_reset = 0;
  write(0xBB, 0x12);
  EXPECT_EQ(t().data, 0xFF);
  EXPECT_EQ(t().ctrl_rd & 0x08, 0x08);
  t().int_set = 1;  // the flag's set
  m->twi_ctrl_flags(t(), 0);
  t().int_set = 0;
  write(0xBB, 0x34);
  EXPECT_EQ(t().data, 0x34);
  EXPECT_EQ(t().ctrl_rd & 0x88, 0x80);
}

// Disabled, the controller and the sequencer stay in state 0 and the status reads 0xF8; the
// interface then comes to rest, and an enable write wakes it.
TEST_F(TwiBlocks, DisabledInterfaceRestsAndWakesOnAWrite) {
  m->sys_reset = 1;
  m->watch_io_k1 = 1;
  edge();
  m->sys_reset = 0;
  for (int i = 0; i < 4; ++i) edge();
  EXPECT_EQ(t().ctrl_state, 0);
  EXPECT_EQ(t().seq_state, 0);
  EXPECT_EQ(t().status_code, 31);
  EXPECT_EQ(t().rest, 1);
  write(0xBC, 0x04);
  EXPECT_EQ(t().rest, 0);
  edge();
  EXPECT_EQ(t().ctrl_state, 1) << "enabled: idle";
  EXPECT_EQ(t().seq_state, 1);
}

// The controller's next state in situations the table of rules decides.
TEST_F(TwiBlocks, NextStateRows) {
  struct Row {
    const char* what;
    unsigned state, bit_count;
    bool sleep_start, idle_sleep, pipe_high, stop_pipe, scl;
    unsigned want;
  };
  const Row rows[] = {
      {"a sleep that stops the I/O clock: power-down", 41, 3, true, false, false, false, false, 69},
      {"an idle sleep leaves a transfer alone", 41, 3, false, true, false, false, false, 41},
      {"states 73-127 go to the bus error", 100, 0, false, false, false, false, false, 66},
      {"a data 1 held high many clocks is no STOP", 41, 3, false, false, true, false, true, 41},
      {"a STOP in the middle of a byte is a bus error", 41, 3, false, false, true, true, true, 66},
      {"a STOP after the first bit clock ends the transfer", 41, 1, false, false, true, true, true, 62},
      {"state 10 with a write address: 11", 10, 0, false, false, false, false, false, 11},
  };
  for (const Row& r : rows) {
    I2c& w = t();
    w = I2c{};
    w.ctrl = 0x44;
    w.ctrl_b7_inv = 1;
    w.ctrl_state = static_cast<uint8_t>(r.state);
    w.bit_count = static_cast<uint8_t>(r.bit_count);
    w.scl = r.scl;
    w.sda1_scl1 = w.sda1_scl1_q = r.pipe_high;
    w.sda0_scl1_qq = r.stop_pipe;
    w.sda1_scl1_qq = r.pipe_high && !r.stop_pipe;
    m->twi_sleep_start = r.sleep_start;
    m->sleep_req16 = r.idle_sleep;
    m->sleep_req_any = r.idle_sleep || r.sleep_start;
    EXPECT_EQ(m->twi_state_next(0), r.want) << r.what;
  }
  // Power-down: the received direction bit chooses the state once the flag is set and the clock
  // runs (write 39, read 40); a general call 35.
  struct Pd {
    unsigned shift_inv;
    bool gc, flag, stopped;
    unsigned want;
  };
  const Pd pds[] = {{0x01, false, true, false, 39}, {0x00, false, true, false, 40}, {0x01, true, true, false, 35},
                    {0x01, false, true, true, 69}, {0x01, false, false, false, 69}};
  for (const Pd& p : pds) {
    I2c& w = t();
    w = I2c{};
    w.ctrl = 0x44;
    w.ctrl_state = 69;
    w.pd_shift_inv = static_cast<uint8_t>(p.shift_inv);
    w.gc_match = p.gc;
    w.ctrl_b7_inv = !p.flag;
    w.sleep_hold = 1;
    m->twi_sleep_start = 0;
    m->clk_req_idle = p.stopped;
    EXPECT_EQ(m->twi_state_next(0), p.want) << p.shift_inv << " " << p.gc << " " << p.flag << " " << p.stopped;
  }
}

// The address comparator: mask bits ignore address bits, bit 0 is never compared, a 0 byte is a
// general call only with its enable.
TEST_F(TwiBlocks, AddressComparator) {
  struct Row {
    unsigned addr, mask, byte;
    bool match, gc;
  };
  const Row rows[] = {{0x60, 0x00, 0x60, true, false}, {0x60, 0x00, 0x61, true, false},
                      {0x60, 0x00, 0x62, false, false}, {0x60, 0x01, 0x62, true, false},
                      {0x61, 0x00, 0x00, true, true},  {0x60, 0x00, 0x00, false, false},
                      {0x00, 0x7F, 0xFE, true, false}};
  for (const Row& r : rows) {
    I2c& w = t();
    w.addr = static_cast<uint8_t>(r.addr);
    w.addr_mask = static_cast<uint8_t>(r.mask);
    w.pd = 0;
    w.data = static_cast<uint8_t>(r.byte >> 1);
    w.sda_sample = r.byte & 1u;
    w.rest_edge = 0;
    m->twi_addr_match(w, 0);
    EXPECT_EQ(w.addr_match, r.match) << std::hex << r.addr << " " << r.mask << " " << r.byte;
    EXPECT_EQ(w.gc_match, r.gc) << std::hex << r.addr << " " << r.byte;
  }
}

}  // namespace
}  // namespace kelto_b
