// The NVM controller's operation sequencer: every transition row, the state where its two next-state
// terms disagree, and the decodes that depend on the latched operation.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "family_b/nvm/op_sequencer.h"

namespace kelto_b {
namespace {

// Sets the inputs a row names (space separated) on a model in state `state`.
std::unique_ptr<Vsim_top> inState(unsigned state, const std::string& inputs) {
  // A new model for each call, so no latch or input carries over from one row to the next.
  auto m = std::make_unique<Vsim_top>("TOP");
  // The state is held twice, as a number and as one set bit, and the two must agree: state 7 is 7
  // here and 0x0080 below. Sixteen bits leave room for states 0 to 15.
  m->fle2wr_state = static_cast<uint8_t>(state);
  m->fle2wr_state_oh = static_cast<uint16_t>(1u << state);
  std::istringstream names(inputs);
  std::string n;
  // An empty input string yields no names, so the row then runs with the state alone.
  while (names >> n) {
    // An unknown name fails the test, so a misspelt input cannot pass as a row that leaves it low.
    if (n == "start") m->fle2_op_start = 1;
    else if (n == "erase") m->prog_op_erase = 1;        // taken through the open latch
    else if (n == "erase_q") m->fle2_op_erase_q = 1;    // latched earlier
    else if (n == "a") m->fle2_seq_in_a = 1;
    else if (n == "b") m->fle2_seq_in_b = 1;
    else if (n == "c") m->fle2_seq_in_c = 1;
    else if (n == "d") m->fle2_seq_in_d = 1;
    else if (n == "e") m->fle2_seq_in_e = 1;
    else if (n == "f") m->fle2_seq_in_f = 1;
    else if (n == "g") m->fle2_seq_in_g = 1;
    else if (n == "h") m->fle2_seq_in_h = 1;
    else if (n == "i") m->fle2_seq_in_i = 1;
    else if (n == "j") m->fle2_seq_in_j = 1;
    else if (n == "gt13") m->fle2_wait_done = 1;
    else if (n == "req_a") m->fle2_req_a_q = 1;
    else if (n == "req_b") m->fle2_req_b_q = 1;
    else if (n == "req_c") m->fle2_req_c_q = 1;
    else if (n == "word") m->fle2_seq_word = 0xFFFF;
    else if (n == "back") m->fle2_seq_in_k = 1, m->nvm_prog_mode = 1;
    else ADD_FAILURE() << "unknown input " << n;
  }
  return m;
}

TEST(NvmOpSequencer, EveryTransitionRow) {
  // one_hot is the position of the expected bit, not a mask; number is the expected index. They
  // are separate columns because in state 7 they can differ.
  struct Row {
    unsigned state;
    const char* inputs;
    unsigned one_hot, number;
  };
  // In state 7 a finished wait moves both terms to 12 only with req_a. With erase_q, req_b or
  // req_c the bit stays at 7 while the number already says 12.
  const Row rows[] = {
      {0, "", 0, 0},          {0, "start erase", 2, 2}, {0, "start", 6, 6},
      {1, "c", 12, 12},       {1, "d", 6, 6},           {1, "", 1, 1},
      {2, "a", 3, 3},         {2, "", 2, 2},            {3, "b", 4, 4},
      {3, "", 3, 3},          {4, "", 5, 5},            {5, "a", 5, 5},
      {5, "", 6, 6},          {6, "", 7, 7},            {7, "e", 8, 8},
      {7, "f gt13", 7, 7},    {7, "", 7, 7},            {7, "gt13 erase_q", 7, 12},
      {7, "gt13 req_b", 7, 12}, {7, "gt13 req_c", 7, 12}, {7, "gt13 req_a", 12, 12},
      {8, "erase_q", 13, 13}, {8, "req_a", 9, 9},       {8, "", 12, 12},
      {8, "g back", 6, 6},    {8, "g", 8, 8},           {9, "", 10, 10},
      {10, "e", 11, 11},      {10, "", 10, 10},         {11, "", 12, 12},
      {11, "g back", 9, 9},   {11, "g", 11, 11},        {12, "start", 0, 0},
      {13, "", 14, 14},       {14, "h", 15, 15},        {14, "", 13, 13},
      {15, "i", 12, 12},      {15, "i word", 12, 12},   {15, "i word j", 9, 9},
      {15, "word j", 9, 9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "state " << r.state << " with '" << r.inputs << "'");
    auto m = inState(r.state, r.inputs);
    nvm_op_sequencer(*m);
    // The position becomes a mask here: 12 expects 0x1000.
    EXPECT_EQ(m->nvm_seq_next, 1u << r.one_hot);
    EXPECT_EQ(m->nvm_seq_next_idx, r.number);
  }
  // No state bit set: no next state bit either.
  auto m = inState(0, "start");
  // Only the one-hot form is cleared. With bit 0 still set, start would lead to state 6.
  m->fle2wr_state_oh = 0;
  nvm_op_sequencer(*m);
  EXPECT_EQ(m->nvm_seq_next, 0u);
}

// The latches open only while an operation is accepted; the disagreeing row of state 7 leaves the
// sequencer in state 0 after the clock (the clocked block takes only agreeing terms).
TEST(NvmOpSequencer, LatchesHoldTheOperationAndTheDisagreeingRowEndsInStateZero) {
  auto m = inState(0, "start erase");
  // Raised directly because inState's req_b name sets the latched copy, and here the value has to
  // come through the open latch.
  m->fle2_req_b = 1;
  nvm_op_sequencer(*m);
  EXPECT_EQ(m->fle2_op_erase_q, 1);
  EXPECT_EQ(m->fle2_req_b_q, 1);
  EXPECT_EQ(m->fle2_seq_active, 1);
  // Start falls together with the inputs and nothing is evaluated in between, so the 1 checked
  // below can only be the latch's held value.
  m->fle2_op_start = 0;
  m->prog_op_erase = 0;
  m->fle2_req_b = 0;
  // The state is placed by hand in both forms, since no clock edge has run yet.
  m->fle2wr_state = 7;
  m->fle2wr_state_oh = 1u << 7;
  m->fle2_wait_done = 1;
  nvm_op_sequencer(*m);
  EXPECT_EQ(m->fle2_op_erase_q, 1) << "held";
  EXPECT_EQ(m->nvm_seq_next, 1u << 7);
  EXPECT_EQ(m->nvm_seq_next_idx, 12u);
  // Reset is held low so that state 0 after the edge comes from the disagreeing terms, bit 7
  // against number 12, and not from a reset.
  m->nvm_reset = 0;
  m->_sequent__TOP__101(nullptr);
  EXPECT_EQ(m->fle2wr_state, 0u);
  EXPECT_EQ(m->fle2wr_state_oh, 1u);
}

// Each block builds its own model and evaluates the sequencer once without a clock edge, so the
// outputs belong to the state that was set and not to the next one.
TEST(NvmOpSequencer, DecodesOfTheCurrentState) {
  {
    SCOPED_TRACE("state 0 at rest");
    auto m = inState(0, "");
    nvm_op_sequencer(*m);
    EXPECT_EQ(m->fle2_seq_active, 0);
    EXPECT_EQ(m->fle2_seq_out_r, 1);
    EXPECT_EQ(m->fle2_seq_out_s, 1);
    // Every output letter from a to t except r and s, which are the two that are high at rest.
    const uint8_t others[] = {m->fle2_seq_out_a, m->fle2_seq_out_b, m->fle2_seq_out_c, m->fle2_seq_out_d,
                              m->fle2_seq_out_e, m->fle2_seq_out_f, m->fle2_seq_out_g, m->fle2_seq_out_h,
                              m->fle2_seq_out_i, m->fle2_seq_out_j, m->fle2_seq_out_k, m->fle2_seq_out_l,
                              m->fle2_seq_out_m, m->fle2_seq_out_n, m->fle2_seq_out_o, m->fle2_seq_out_p,
                              m->fle2_seq_out_q, m->fle2_seq_out_t};
    for (const uint8_t v : others) EXPECT_EQ(v, 0);
  }
  {
    SCOPED_TRACE("erase loop: 13, and 14 until its exit");
    // Input h is the exit of state 14 to 15. State 13 keeps e high with or without it, while in
    // state 14 h drops e and leaves d high.
    for (const char* in : {"", "h"}) {
      auto m13 = inState(13, in);
      nvm_op_sequencer(*m13);
      EXPECT_EQ(m13->fle2_seq_out_e, 1);
      auto m14 = inState(14, in);
      nvm_op_sequencer(*m14);
      EXPECT_EQ(m14->fle2_seq_out_e, std::string(in).empty() ? 1 : 0);
      EXPECT_EQ(m14->fle2_seq_out_d, 1);
    }
  }
  {
    SCOPED_TRACE("state 6 erase: kept by the high fuse's bit 3 unless the operation is 0xC2");
    for (const uint8_t op_1c2 : {0, 1}) {
      // The latched form of erase is set because start is low here, so the operation input would
      // not pass the latch.
      auto m = inState(6, "erase_q");
      m->fuse_ee_keep_latch = 1;
      m->fle2_op_1c2_q = op_1c2;
      nvm_op_sequencer(*m);
      // With the fuse set, k equals the 0xC2 flag: 0 gives 0 and 1 gives 1. Output j is high in
      // both cases.
      EXPECT_EQ(m->fle2_seq_out_k, op_1c2);
      EXPECT_EQ(m->fle2_seq_out_j, 1);
    }
  }
  {
    SCOPED_TRACE("state 7 waiting: s falls only without e, f and the counter");
    auto m = inState(7, "");
    nvm_op_sequencer(*m);
    EXPECT_EQ(m->fle2_seq_out_s, 0);
    EXPECT_EQ(m->fle2_seq_out_r, 0);
    EXPECT_EQ(m->fle2_seq_out_g, 1);
    EXPECT_EQ(m->fle2_seq_out_t, 1);
    // Input e is the exit of state 7 to 8; it raises r as well as s in the same evaluation, before
    // the state changes.
    auto e = inState(7, "e");
    nvm_op_sequencer(*e);
    EXPECT_EQ(e->fle2_seq_out_s, 1);
    EXPECT_EQ(e->fle2_seq_out_r, 1);
  }
}

}  // namespace
}  // namespace kelto_b
