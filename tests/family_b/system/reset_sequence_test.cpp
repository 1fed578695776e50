// The family B reset controller, NVM start-up and power sequencer: the start-up delay taps, the
// sequencer's walk from a released request to the running state, its hold while a programming mode is
// active, the NVM start-up time-out and its one-hot sequence, the operation-time limits, the fuse
// latches and the device configuration by device select.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assembler/tisk_asm.h"
#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

// A chip model driven as the frame drives it: time steps that toggle the due clock sources, then an
// evaluation.
class Chip : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_test::set_sim_time(time);
    m = std::make_unique<Vsim_top>("TOP");
    Verilated::dpiScope(m->dpiScope());
    m->eval();
    // The device binding's presets: the fast internal source, no start-up delay beyond delay A's
    // first tap, the brown-out detector off.
    const uint32_t presets[4][2] = {{0, 0xC2}, {1, 0xD9}, {2, 0xFF}, {7, 0xFF}};
    for (const auto& p : presets) m->dpiPokeFuses(&p[0], &p[1]);
  }
  void TearDown() override {
    Verilated::dpiScope(nullptr);
    sim_test::set_sim_time(0.0);
  }
  void tick() {
    time += m->dpiGetTimeStep();
    sim_test::set_sim_time(time);
    uint32_t due = 0;
    m->dpiTick(&due);
    if (due) m->eval();
  }
  void request(uint32_t kind) {
    m->dpiStartReset(&kind, 0);
    m->eval();
  }
  void release() {
    m->dpiStopReset(0);
    m->eval();
  }
  // Time steps until `done` holds; fails the test beyond `limit`.
  template <typename Pred>
  unsigned until(Pred done, unsigned limit) {
    for (unsigned n = 0; n < limit; ++n) {
      if (done()) return n;
      tick();
    }
    ADD_FAILURE() << "condition not reached in " << limit << " time steps";
    return limit;
  }

  double time = 10.0;
  std::unique_ptr<Vsim_top> m;
  // Requests a reset, releases it and follows the sequencer's state at each prescaler-clock edge.
  void walk(const std::vector<uint8_t>& order) {
    request(0);
    release();
    until([&] { return reset_req_latch_clear(); }, 200000);
    EXPECT_EQ(m->sys_reset, 1);
    unsigned edges = 0, at = 0;
    uint8_t last = m->clk_presc;
    EXPECT_EQ(m->nvm_state_copy, order[0]);
    while (m->sys_reset && edges < 40) {
      tick();
      if (m->clk_presc && !last) {
        ++edges;
        ++at;
        if (at < order.size()) {
          EXPECT_EQ(m->nvm_state_copy, order[at]) << "edge " << edges;
        }
      }
      last = m->clk_presc;
    }
    EXPECT_EQ(edges, order.size() - 1);
    EXPECT_EQ(m->sys_reset, 0);
    EXPECT_EQ(m->model_state0, 0);
    EXPECT_EQ(m->seq_reached14, 1);
  }
  bool reset_req_latch_clear() const { return m->reset_req_latch == 0; }
};

// Delay B's tap: at once, bit 9 or bit 13 by the delay select, bit 3 while a wake-up delay is wanted.
TEST_F(Chip, DelayBTapFollowsTheDelaySelect) {
  struct Case {
    uint8_t sel, wake;
    uint16_t count;
    uint8_t done;
  };
  const Case cases[] = {
      {0x00, 0, 0, 1},       {0x0F, 0, 0, 1},        {0x10, 0, 1u << 8, 0}, {0x10, 0, 1u << 9, 1},
      {0x10, 0, 1u << 13, 0}, {0x18, 0, 1u << 9, 0}, {0x18, 0, 1u << 13, 1}, {0x18, 1, 1u << 13, 0},
      {0x18, 1, 1u << 3, 1},  {0x00, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sel " << int(c.sel) << " wake " << int(c.wake) << " count " << c.count);
    m->reset_delay_b_reset = 0;
    m->start_done = 0;
    m->reset_delay_sel = c.sel;
    m->nvm_reset_req = c.wake;
    m->reset_delay_b = c.count;
    m->start_done_update();
    EXPECT_EQ(m->start_done, c.done);
  }
  m->reset_delay_b_reset = 1;
  m->start_done_update();
  EXPECT_EQ(m->start_done, 0);
}

// Delay A's tap by bits 2..0 of the delay select: bits 2, 4, 1, 3, 7, 8, 7, 8.
TEST_F(Chip, DelayATapFollowsTheDelaySelect) {
  const unsigned taps[8] = {2, 4, 1, 3, 7, 8, 7, 8};
  m->reset_delay_a_clr = 0;
  for (unsigned sel = 0; sel < 8; ++sel) {
    SCOPED_TRACE(sel);
    m->reset_delay_sel = static_cast<uint8_t>(sel);
    m->reset_delay_a = static_cast<uint16_t>(~(1u << taps[sel]) & 0xFFFFu);
    m->start_delay_tap();
    EXPECT_EQ(m->start_tap, 0);
    m->reset_delay_a = static_cast<uint16_t>(1u << taps[sel]);
    m->start_delay_tap();
    EXPECT_EQ(m->start_tap, 1);
  }
}

// Power-on: the chip is in reset from the first evaluation, the NVM sequence starts with the first
// power-on request, the rows load at the first rise of the fast source after more than the long
// time-out has passed since the initial block, never before, and the sequence then reads ready.
TEST_F(Chip, NvmStartUpLoadsTheRowsAfterTheLongTimeOut) {
  EXPECT_EQ(m->model_state0, 1);
  EXPECT_EQ(m->nvm_tmo_flags, 0);
  const uint64_t start = m->nvm_time_start;
  request(0);
  EXPECT_EQ(m->nvm_tmo_flags, 1);
  release();
  EXPECT_EQ(m->nvm_tmo_flags, 2);
  while (sim_test::sim_time() - static_cast<double>(start) <= static_cast<double>(kConfig.nvm_tmo_long_after)) {
    EXPECT_EQ(m->nvm_rows_loaded, 0) << "at time " << sim_test::sim_time();
    tick();
  }
  until([&] { return m->nvm_rows_loaded == 1; }, 4);
  EXPECT_EQ(m->nvm_row_copy[0], static_cast<uint8_t>(~m->nvm_rows[0]));
  until([&] { return m->nvm_rows_loaded_d == 1; }, 4);
  EXPECT_EQ(m->nvm_tmo_flags, 4);
  EXPECT_EQ(m->nvm_reset, 0);
}

// kelto_b1's configuration byte: 7 until the start-up has loaded the rows, then the cell register
// that the NVM controller's load of row byte 11 fills (the byte inverted) with bits 4..3 clear. With its bit 6 the power-reduction registers 0x65 and 0x63 are
// forced to 3 and 0x0F and ignore the core's writes, the bit at 0x4F ignores them too, and bit 7 of
// the ADC control B register resets to 0 and stays there; without it that bit resets to 1 and
// takes writes.
TEST_F(Chip, ConfigurationByteLoadsFromTheRowAndItsBitSixRestrictsTheModules) {
  if constexpr (!kConfig.has_nv_config) {
    GTEST_SKIP() << "the build has no configuration byte";
  } else {
    const tisk_asm::Program p = tisk_asm::assemble(R"(
        loadk r16, 0x00
        store [0x0063], r16
        store [0x0065], r16
        loadk r16, 0xFF
        store [0x007B], r16
        loadk r16, 0x01
        store [0x004F], r16
idle:   rjump idle
    )");
    struct Case {
      uint8_t row;          // row byte 11
      uint8_t config;       // the byte after the load
      uint8_t adc_b_reset;  // ADC control B after the reset
      uint8_t pr1, pr2, adc_b, bit_4f;  // after the program
    };
    for (const Case c : {Case{0xFC, 0x03, 0x80, 0, 0, 0xC7, 1}, Case{0xBC, 0x43, 0x00, 3, 0x0F, 0x47, 0},
                         Case{0x00, 0xE7, 0x00, 3, 0x0F, 0x47, 0}}) {
      SCOPED_TRACE(testing::Message() << "row byte " << int{c.row});
      SetUp();
      m->nvm_rows[11] = c.row;  // the start-up loads the cell register from it
      for (size_t i = 0; i < p.words.size(); ++i) m->flash_words[i] = p.words[i];
      EXPECT_EQ(m->fuse_opt_b, 7) << "before the row load";
      request(0);
      release();
      until([&] { return m->sys_reset == 0; }, 400000);
      EXPECT_EQ(m->fuse_opt_b, c.config);
      EXPECT_EQ(m->adc_ctrl_b, c.adc_b_reset);
      for (int i = 0; i < 4000; ++i) tick();  // the program's few instructions, then its idle loop
      EXPECT_EQ(m->power_reduce1, c.pr1);
      EXPECT_EQ(m->power_reduce2, c.pr2);
      EXPECT_EQ(m->adc_ctrl_b, c.adc_b);
      EXPECT_EQ(m->misc_bit_4f, c.bit_4f);
      TearDown();
    }
  }
}

// From the release of the request the sequencer takes one prescaler-clock edge per state:
// 0..11, 26..30, 12, 13, 14 and into the run state 15, where the internal reset ends. A kelto_b3
// device without the second select goes from 11 straight to 12 (steps 26..30 load registers only
// the devices with it have).
TEST_F(Chip, SequencerWalksTheStartUpStepsInTwentyPrescalerEdges) {
  std::vector<uint8_t> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 29, 30, 12, 13, 14, 15};
  if (kConfig.has_dev_sel_b) m->dev_sel_b = 1;
  walk(order);
}

TEST_F(Chip, WithoutTheSecondSelectTheSequencerLeavesOutTheLoadSteps) {
  if (!kConfig.has_dev_sel_b) GTEST_SKIP() << "kelto_b3's second select";
  m->dev_sel_b = 0;
  walk({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
}

// kelto_b3's registers at 0xF0..0xF8 take words 7..11 of the extra flash page in the start-up steps
// 26..30 (high byte first: f3/f4, f5/f6, f7/f8, f2, f0/f1). Without the second select the steps are
// left out and a reset clears what an earlier start-up loaded; steps 10 and 11 then leave the start-up
// step flag clear.
TEST_F(Chip, StartUpStepsLoadTheRegistersAtF0FromTheExtraPage) {
  if (!kConfig.has_misc_io_regs) GTEST_SKIP() << "kelto_b3's registers at 0xF0..0xF8";
  auto regs = [&] {
    return std::vector<unsigned>{m->misc_io_reg_f0, m->misc_io_reg_f1, m->misc_io_reg_f2,
                                 m->misc_io_reg_f3, m->misc_io_reg_f4, m->misc_io_reg_f5,
                                 m->misc_io_reg_f6, m->misc_io_reg_f7, m->misc_io_reg_f8};
  };
  m->dev_sel_b = 1;
  walk({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 29, 30, 12, 13, 14, 15});
  EXPECT_EQ(regs(), (std::vector<unsigned>{0x01, 0x02, 0x01, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}))
      << "the preset words 0x0123, 0x4567, 0x89AB, 0x0115, 0x0102";

  m->flash_pagebuf[7] = 0xBEEF;
  m->flash_pagebuf[11] = 0xC0DE;
  walk({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 29, 30, 12, 13, 14, 15});
  EXPECT_EQ(regs(), (std::vector<unsigned>{0xC0, 0xDE, 0x01, 0xBE, 0xEF, 0x45, 0x67, 0x89, 0xAB}));

  m->dev_sel_b = 0;
  request(0);
  release();
  until([&] { return reset_req_latch_clear(); }, 200000);
  EXPECT_EQ(regs(), std::vector<unsigned>(9, 0)) << "the reset clears them";
  uint8_t last = m->clk_presc;
  while (m->sys_reset) {
    tick();
    if (m->clk_presc && !last && (m->nvm_state_copy == 10 || m->nvm_state_copy == 11)) {
      EXPECT_EQ(m->seq_pc_step, 0) << "step " << unsigned(m->nvm_state_copy);
    }
    last = m->clk_presc;
  }
  EXPECT_EQ(regs(), std::vector<unsigned>(9, 0)) << "no load without the second select";
}

// A programming mode active during the start-up holds the sequencer in state 14, and the chip in
// reset, until it ends; ending a mode seen during the start-up resets the chip.
TEST_F(Chip, SequencerHoldsInStateFourteenWhileAProgrammingModeIsActive) {
  request(0);
  release();
  m->spi[0].pgm_enabled = 1;
  m->forgetMarks();  // a store field written between evaluations
  until([&] { return m->nvm_state_copy == 14; }, 200000);
  for (unsigned n = 0; n < 200; ++n) tick();
  EXPECT_EQ(m->nvm_state_copy, 14);
  EXPECT_EQ(m->sys_reset, 1);
  EXPECT_EQ(m->test_prog_seen, 1);
  m->spi[0].pgm_enabled = 0;
  m->forgetMarks();
  m->eval();
  EXPECT_EQ(m->reset_req_latch, 1) << "leaving a mode seen during the start-up resets the chip";
  until([&] { return m->sys_reset == 0; }, 200000);
  EXPECT_EQ(m->nvm_state_copy, 15);
}

// The operation-time net of strobe k rises when its operation is armed, the sequence reads busy and
// the operation timer has passed its limit.
TEST_F(Chip, OperationTimeNetsUseTheLimitOfTheirOperation) {
  struct Case {
    uint8_t Vsim_top::*armed;
    uint8_t Vsim_top::*time;
    uint16_t limit;
  };
  const Case cases[] = {
      {&Vsim_top::nvm_busy_page, &Vsim_top::nvm_op_time0, 1999},
      {&Vsim_top::nvm_busy_eeprom, &Vsim_top::nvm_op_time1, 1599},
      {&Vsim_top::nvm_busy_erase, &Vsim_top::nvm_op_time2, 3999},
      {&Vsim_top::nvm_busy_alt, &Vsim_top::nvm_op_time3, 1999},
      {&Vsim_top::nvm_busy_fuse, &Vsim_top::nvm_op_time4, 3220},
      {&Vsim_top::nvm_busy_chip_erase, &Vsim_top::nvm_op_time5, 5625},
  };
  m->rst_req_por = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    (*m).*c.armed = 1;
    m->nvm_tmo_flags = 32;
    m->nvm_wait_count = c.limit;
    m->nvm_startup_nets();
    EXPECT_EQ((*m).*c.time, 0);
    m->nvm_tmo_flags = 32;
    m->nvm_wait_count = static_cast<uint16_t>(c.limit + 1);
    m->nvm_startup_nets();
    EXPECT_EQ((*m).*c.time, 1);
    m->nvm_tmo_flags = 4;  // not busy
    m->nvm_startup_nets();
    EXPECT_EQ((*m).*c.time, 0);
    (*m).*c.armed = 0;
  }
  // The long EEPROM time when bit 6 of the last parameter byte is set.
  m->nvm_busy_eeprom = 1;
  m->nvm_cfg19 = 0x40;
  m->nvm_tmo_flags = 32;
  m->nvm_wait_count = 1600;
  m->nvm_startup_nets();
  EXPECT_EQ(m->nvm_op_time1, 0);
  m->nvm_tmo_flags = 32;
  m->nvm_wait_count = 2000;
  m->nvm_startup_nets();
  EXPECT_EQ(m->nvm_op_time1, 1);
}

// Before the NVM start-up the latches hold the unprogrammed values whatever the fuse registers hold;
// while a programming mode is active they keep their contents.
TEST_F(Chip, FuseLatchesHoldDefaultsBeforeTheStartUpAndFreezeInProgramming) {
  m->fuse_low = 0xFF;
  m->fuse_high = 0xFF;
  m->fuse_ext = 0xFF;
  m->eval();
  EXPECT_EQ(m->fuse_low_latch, 0x3D);
  EXPECT_EQ(m->fuse_high_latch & 0xF7, 0);
  EXPECT_EQ(m->fuse_ext_latch, 0);

  m->nvm_rows_loaded_d = 1;
  m->nvm_cfg_locked = 0;  // the start-up's unlock check passed
  m->cfg_latch_h = 0xFF;
  m->cfg_latch_ext = 0x5;
  m->fuse_latches();
  EXPECT_EQ(m->fuse_low_latch, 0xFF);
  EXPECT_EQ(m->fuse_high_latch & 0xF7, 0xF7);
  EXPECT_EQ(m->fuse_ext_latch, 0x5);

  m->nvm_prog_mode = 1;
  m->fuse_low = 0x3D;
  m->cfg_latch_h = 0;
  m->cfg_latch_ext = 0;
  m->fuse_latches();
  EXPECT_EQ(m->fuse_low_latch, 0xFF);
  EXPECT_EQ(m->fuse_high_latch & 0xF7, 0xF7);
  EXPECT_EQ(m->fuse_ext_latch, 0x5);
  m->fuse_decode();
  EXPECT_EQ(m->ifusedc__DOT__bodl_fuse, 5);
  EXPECT_EQ(m->boden_fuse, 1) << "a programming mode enables the detector";
}

// Identification word and size bits of each device select of the build.
TEST_F(Chip, DeviceConfigurationFollowsTheDeviceSelect) {
  for (unsigned sel = 0; sel < (1u << kConfig.dev_sel_bits); ++sel) {
    SCOPED_TRACE(sel);
    m->dev_sel = static_cast<decltype(m->dev_sel)>(sel);
    m->devcfg_idx2 = 0;
    m->device_config_lookup();
    const DevCfgRow& row = kConfig.devcfg[devcfg_row_index(kConfig, 0, sel, 0)];
    EXPECT_EQ(m->moncom_signature, row.moncom_signature);
    EXPECT_EQ(m->half_flash, row.half_flash);
    EXPECT_EQ(m->quarter_flash, row.quarter_flash);
    EXPECT_EQ(m->flash_size_mask, pc_load_mask(kConfig.pc_bits, row.half_flash, row.quarter_flash));
  }
}

}  // namespace
}  // namespace kelto_b
