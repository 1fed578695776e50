// The analog comparator's register on the I/O clock, driven as the I/O-clock block drives it: a write
// of 0x50 (or none), the comparator input, then one edge. The input goes through two stages before
// the output edge sets the flag the mode selects; a clear wins; the flag and the enable request the
// comparator's vector; timer 1's capture input follows the output where the register routes it.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/interrupts/irq_sources.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class AnalogCmp : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override { sim_test::set_sim_time(0.0); }
  // One rising I/O-clock edge, with a write of `value` to 0x50 when `write`.
  void edge(bool write = false, uint8_t value = 0) {
    m->io_wsel_50 = write;
    m->io_wr_data = value;
    m->analog_cmp_regs();
    m->timer1_capture_input();
    m->io_wsel_50 = 0;
  }
  uint8_t read() const {
    return static_cast<uint8_t>(m->analog_cmp_b7 << 7 | m->analog_cmp_b6 << 6 | m->analog_cmp_out << 5 |
                                m->analog_cmp_flag_ie << 3 | m->analog_cmp_capt_en << 2 | m->analog_cmp_mode);
  }
  std::unique_ptr<Vsim_top> m;
};

// Which input edges set the flag in each mode: either, none, falling, rising. The flag comes at the
// third edge after the input changes (two synchroniser stages, then the edge register).
TEST_F(AnalogCmp, TheModeSelectsTheEdgeThatSetsTheFlag) {
  struct Case {
    uint8_t mode;
    bool on_rise, on_fall;
  };
  for (const Case c : {Case{0, true, true}, Case{1, false, false}, Case{2, false, true}, Case{3, true, false}}) {
    SCOPED_TRACE(int{c.mode});
    SetUp();
    edge(true, c.mode);
    m->analog_cmp_in = 1;
    edge();
    edge();
    EXPECT_EQ(m->analog_cmp_out, 1);
    EXPECT_EQ(m->analog_cmp_flag_ie >> 1, 0) << "not before the edge register";
    edge();
    EXPECT_EQ(m->analog_cmp_flag_ie >> 1, c.on_rise ? 1 : 0);
    edge(true, static_cast<uint8_t>(0x10 | c.mode));  // write 1 to the flag: cleared
    EXPECT_EQ(m->analog_cmp_flag_ie >> 1, 0);
    m->analog_cmp_in = 0;
    for (int i = 0; i < 3; ++i) edge();
    EXPECT_EQ(m->analog_cmp_flag_ie >> 1, c.on_fall ? 1 : 0);
  }
}

// The stored bits read back; bit 5 is the output, not the data; writing the flag bit clears, a clear
// in the edge of a set wins; the acknowledge of the vector clears; flag and enable form the request.
TEST_F(AnalogCmp, RegisterBitsClearsAndTheRequest) {
  edge(true, 0xFF);
  EXPECT_EQ(read(), 0xCF) << "bit 4 written 1 clears the flag; bit 5 reads the output";
  edge(true, 0x08 | 0x03);  // enable, rising edges
  m->analog_cmp_in = 1;
  edge();
  edge();
  m->io_wsel_50 = 1;  // a flag clear in the edge that would set it
  m->io_wr_data = 0x1B;
  m->analog_cmp_regs();
  m->io_wsel_50 = 0;
  EXPECT_EQ(m->analog_cmp_flag_ie, 1) << "the clear wins";
  m->analog_cmp_in = 0;
  for (int i = 0; i < 3; ++i) edge();
  m->analog_cmp_in = 1;
  for (int i = 0; i < 3; ++i) edge();
  EXPECT_EQ(m->analog_cmp_flag_ie, 3);
  m->irq_request_vector();
  const unsigned v = irq_sources::vector_of(irq_sources::kAnalogCmp);
  EXPECT_EQ(m->irq_next_vector, v);
  m->irq_ack = 1;
  m->irq_ack_vector = static_cast<uint8_t>(v);
  edge();
  m->irq_ack = 0;
  EXPECT_EQ(m->analog_cmp_flag_ie, 1) << "the acknowledge clears the flag";
  m->sys_reset = 1;
  edge(true, 0);  // in reset the write select fires with data 0
  EXPECT_EQ(read() & 0xDFu, 0u) << "every stored bit clears; the output path has no reset";
}

// Timer 1's capture input: port B pin 0's sample, or the comparator output with bit 2 set.
TEST_F(AnalogCmp, CaptureInputFollowsTheOutputWhenRouted) {
  m->port[kPortB].pin_latch = 1;
  edge();
  EXPECT_EQ(m->tim16[kTimer1].capt_in, 1);
  edge(true, 0x04);
  EXPECT_EQ(m->tim16[kTimer1].capt_in, 0) << "the output, 0";
  m->analog_cmp_in = 1;
  edge();
  EXPECT_EQ(m->tim16[kTimer1].capt_in, 0);
  edge();
  EXPECT_EQ(m->tim16[kTimer1].capt_in, 1) << "two stages after the input";
}

}  // namespace
}  // namespace kelto_b
