// The port registers on the CPU clock and the boot-section gating of interrupts, driven as the
// pass drives them.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

class CoreEdge : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(10.0);
    m = std::make_unique<Vsim_top>("TOP");
  }
  void TearDown() override {
    m.reset();
    sim_test::set_sim_time(0.0);
  }
  // A CPU write of `data` to data address `addr` in this cycle, then the clock edge.
  void write(unsigned addr, uint8_t data) {
    m->core_io_wr = 1;
    m->io_addr = static_cast<uint8_t>(addr < 0x60 ? addr - 0x20 : addr);
    m->core_wdata = data;
    m->io_write_side();
    m->_sequent__TOP__93(m->m_symsp);
    m->core_io_wr = 0;
    m->io_write_side();
  }
  std::unique_ptr<Vsim_top> m;
};

TEST_F(CoreEdge, PortRegistersWidthsTogglesAndOverride) {
  m->port[kPortB].out = 0x3C;
  write(0x23, 0x0F);  // a write of the pin address toggles the output bits set in the byte
  EXPECT_EQ(m->port[kPortB].out, 0x33);
  write(0x23, 0x00);
  EXPECT_EQ(m->port[kPortB].out, 0x33);
  write(0x28, 0xFF);
  EXPECT_EQ(m->port[kPortC].out, chip::mask32(kConfig.port_c_bits));
  write(0x2E, 0xFF);
  EXPECT_EQ(m->port[kPortE].out, chip::mask32(kConfig.port_e_bits));
  write(0x2A, 0xF0);
  EXPECT_EQ(m->port[kPortD].dir, 0xF0);
  // Port D's forced bits follow the override at every edge, whatever the CPU writes.
  m->port[kPortD].ovr2_val_en = 0x0F;
  m->port[kPortD].ovr2_val = 0x05;
  write(0x2B, 0xFA);
  EXPECT_EQ(m->port[kPortD].out, 0xF5);
  write(0x29, 0xFF);
  EXPECT_EQ(m->port[kPortD].out, 0x05);
  m->sys_reset = 1;  // reset writes 0 through every strobe
  m->cpu_operand_path();
  m->io_write_side();
  m->_sequent__TOP__93(m->m_symsp);
  EXPECT_EQ(m->port[kPortB].out, 0);
  EXPECT_EQ(m->port[kPortD].dir, 0);
}

// With the vectors in the boot section and the core in the application section, boot lock bit
// 02 blocks interrupts; a change of section holds acceptance for one registered cycle.
TEST_F(CoreEdge, BootSectionGatingOfInterrupts) {
  if (kConfig.build != 2) GTEST_SKIP() << "kelto_b2's flash size";
  m->fuse_high_latch = static_cast<uint8_t>(~0xD9);  // boot section 0x3800..0x3FFF
  m->boot_reset_sel = 1;                             // vectors in the boot section
  m->core_pc_load = 0x0100;                          // the core runs in the application section
  m->irq_req_vec = 1;
  m->irq_global_en = 1;
  m->moncom_off = 1;
  m->boot_section_decode();
  m->cpu_result_stage();
  EXPECT_EQ(m->irq_from_boot, 1);
  EXPECT_EQ(m->tc_wake_block_a, 0);
  EXPECT_EQ(m->irq_sect_changed, 1);
  EXPECT_EQ(m->irq_take, 1);
  m->blbit02 = 1;
  m->cpu_result_stage();
  EXPECT_EQ(m->tc_wake_block_a, 1);
  EXPECT_EQ(m->irq_take_blocked, 1);
  m->cpu_sequencing();
  EXPECT_EQ(m->irq_take_ok, 0);
  EXPECT_EQ(m->core_irq_accept, 0);
  // The edge registers the section terms and the blocked take; the next cycle holds acceptance
  // while the section stays the same.
  m->_sequent__TOP__93(m->m_symsp);
  EXPECT_EQ(m->irq_sect_hold, 1);
  m->blbit02 = 0;
  m->cpu_result_stage();
  EXPECT_EQ(m->irq_sect_changed, 0);
  EXPECT_EQ(m->tc_wake_block_b, 1);
  EXPECT_EQ(m->irq_take, 0);
}

}  // namespace
}  // namespace kelto_b
