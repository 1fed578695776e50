// The NVM controller's toggle bit: which buffer decisions invert it in a pass, and how the two settle
// halves leave it at power-up.
#include <gtest/gtest.h>

#include <memory>

#include "family_b/model/Vsim_top.h"
#include "tests/support/sim_time.h"

namespace kelto_b {
namespace {

TEST(NvmToggle, OneInversionInEachSettleHalfAtPowerUp) {
  sim_test::set_sim_time(0.0);
  auto m = std::make_unique<Vsim_top>("TOP");
  m->_settle__TOP__5(nullptr);
  EXPECT_EQ(m->nvm_toggle, 1) << "between the halves";
  m->_settle__TOP__165(nullptr);
  EXPECT_EQ(m->nvm_toggle, 0) << "after the run";
  m->_settle__TOP__5(nullptr);
  m->_settle__TOP__165(nullptr);
  EXPECT_EQ(m->nvm_toggle, 0) << "after a second run";
}

// Each row: the controller's state, then the inversions of the buffer decisions alone (the second
// settle half) and of a whole pass (the fill's as well), as the bit's change.
TEST(NvmToggle, InversionsByBufferDecision) {
  struct Case {
    const char* what;
    uint8_t stamp, loaded, fill_inhibit, row_op, row_wr_en, row_wr_go, page_wr_en, cmd_any;
    uint8_t buffer_flip, pass_flip;
  };
  const Case cases[] = {
      {"before the load, no write path: preset and fill cancel", 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
      {"before the load, row write path on: two in the buffer decisions", 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
      {"before the load, a row operation keeps the latch", 0, 0, 0, 1, 0, 0, 0, 0, 0, 1},
      {"before the load, fill inhibited", 0, 0, 1, 0, 0, 0, 0, 0, 1, 1},
      {"loaded and idle: presets only", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"loaded, page write with no command", 0, 1, 0, 0, 0, 0, 1, 0, 1, 1},
      {"loaded, page write taken", 0, 1, 0, 0, 0, 0, 1, 1, 0, 0},
      {"loaded, row write taken", 0, 1, 0, 0, 1, 1, 0, 0, 0, 0},
      {"time stamp: presets, but no write is taken", 1, 1, 0, 0, 1, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool whole_pass : {false, true}) {
      auto m = std::make_unique<Vsim_top>("TOP");
      m->nvm_stamp_trig = c.stamp;
      m->nvm_rows_loaded_d = c.loaded;
      m->nvm_fill_inhibit = c.fill_inhibit;
      m->nvm_row_op = c.row_op;
      m->nvm_row_wr_en = c.row_wr_en;
      m->nvm_row_wr_go = c.row_wr_go;
      m->nvm_page_wr_en = c.page_wr_en;
      m->spm_cmd_any = c.cmd_any;
      if (whole_pass) m->nvm_fill_toggle();
      m->nvm_buffer_toggle();
      EXPECT_EQ(m->nvm_toggle, whole_pass ? c.pass_flip : c.buffer_flip) << (whole_pass ? "pass" : "buffer");
      EXPECT_EQ(m->nvm_cmd_ok, c.loaded && !c.stamp);
    }
  }
  // The one state where a pass inverts the bit (a buffer load, then the power-up load again) ends with
  // the controller's reset: the next pass inverts it twice.
  auto m = std::make_unique<Vsim_top>("TOP");
  m->nvm_fill_inhibit = 1;
  m->nvm_reset = 1;
  m->_sequent__TOP__101(nullptr);
  EXPECT_EQ(m->nvm_fill_inhibit, 0);
  m->nvm_fill_toggle();
  m->nvm_buffer_toggle();
  EXPECT_EQ(m->nvm_toggle, 0);
}

}  // namespace
}  // namespace kelto_b
