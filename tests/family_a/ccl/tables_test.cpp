// Custom logic's table network, run as the pass runs it (the core terms, the capture-timer inputs,
// then the network): every truth table at every index, the input codes of every table and input,
// the filter and edge selection, the sequential units' latches and outputs, the final outputs.
#include <cstdint>
#include <string>
#include <type_traits>

#include "tests/family_a/pass_test_fixture.h"

namespace kelto_a::pass_test {
namespace {

class CclTableNetwork : public PassLogicTest {
 protected:
  void run() {
    m->ccl_core_terms();
    m->ccl_catcher_clears();
    m->ccl_table_network();
  }
  // Configuration word of a table: enabled, the three input codes, the truth table.
  static uint32_t cfg(unsigned c0, unsigned c1, unsigned c2, unsigned truth, unsigned clk_src = 0) {
    return 1u | clk_src << 1 | c0 << 8 | c1 << 12 | c2 << 16 | truth << 24;
  }
  // Sets (or clears) the one source bit that code c feeds to input i of table k.
  void source(unsigned k, unsigned i, unsigned c, bool on) {
    const auto set = [on](auto& field, unsigned b) {
      using T = std::remove_reference_t<decltype(field)>;
      field = static_cast<T>(on ? field | (T{1} << b) : field & ~(T{1} << b));
    };
    switch (c) {
      case 1: set(m->ccl_seq_out_pair, k); break;
      case 2: set(m->aux_pair_word, (k + 1) & 3u); break;
      case 3: set(m->event_sys_user_in, 2 * k); break;
      case 4: set(m->event_sys_user_in, 2 * k + 1); break;
      case 5:
        if (k < 3) {
          const unsigned base[3] = {0, 14, 22};
          set(m->port_pin_in_vec, base[k] + i);
        } else if (i < 2) {
          m->pin_level[34 + i] = on;
        } else {
          set(m->port_pin_in_vec, 36);
        }
        break;
      case 6: m->analog_cmp_ev = on; break;
      case 8: set(m->usart[i].pin_ovr, 10); break;
      case 9: set(m->ccl_grp2_src1, i); break;
      case 10: set(m->wave_timer_out_value_lo, i); break;
      case 12:
      case 14: m->timcapt[i].out = on; break;
      default: break;
    }
  }
  void allSources(bool on) {
    for (unsigned k = 0; k < 4; ++k)
      for (unsigned i = 0; i < 3; ++i)
        for (unsigned c = 0; c < 16; ++c) source(k, i, c, on);
  }
};

// Every truth table at every input index (the inputs the waveform outputs through code 10); with
// clock source 1 input 2 is the clock and counts 0 in the index; a disabled table gives 0.
TEST_F(CclTableNetwork, EveryTruthTableAtEveryIndex) {
  m->ccl_ctrl = 1;
  for (unsigned k = 0; k < 4; ++k)
    for (unsigned truth = 0; truth < 256; ++truth)
      for (unsigned src : {0u, 1u})
        for (unsigned index = 0; index < 8; ++index) {
          m->ccl_lut_cfg[k] = cfg(10, 10, 10, truth, src);
          m->wave_timer_out_value_lo = static_cast<uint8_t>(index);
          run();
          const unsigned n = src == 1 ? index & 3u : index;
          ASSERT_EQ(m->ccl_lut[k].truth, (truth >> n) & 1u)
              << "table " << k << " truth " << truth << " source " << src << " index " << index;
        }
  m->ccl_lut_cfg[2] = cfg(10, 10, 10, 0xFF) & ~1u;
  run();
  EXPECT_EQ(m->ccl_lut[2].truth, 0);
  EXPECT_EQ(m->ccl_lut_gated & 4u, 0u);
}

// Each code on each input of each table reads its source bit and no other: with every source on
// the codes without a source (0, 7, 11, 13, 15) read 0; with only the code's own source bit on the
// input reads 1. A pin of code 5 reads 0 under the reset hold.
TEST_F(CclTableNetwork, InputCodesOfEveryTableAndInput) {
  m->ccl_ctrl = 1;
  for (unsigned k = 0; k < 4; ++k)
    for (unsigned i = 0; i < 3; ++i)
      for (unsigned c = 0; c < 16; ++c) {
        SCOPED_TRACE("table " + std::to_string(k) + " input " + std::to_string(i) + " code " + std::to_string(c));
        const unsigned codes[3] = {i == 0 ? c : 0u, i == 1 ? c : 0u, i == 2 ? c : 0u};
        m->ccl_lut_cfg[k] = cfg(codes[0], codes[1], codes[2], 0);
        const bool sourced = c != 0 && c != 7 && c != 11 && c != 13 && c != 15;
        allSources(true);
        run();
        EXPECT_EQ(m->ccl_lut[k].in >> i & 1u, sourced ? 1u : 0u) << "every source on";
        allSources(false);
        if (!sourced) continue;
        source(k, i, c, true);
        run();
        EXPECT_EQ(m->ccl_lut[k].in >> i & 1u, 1u) << "its own source bit";
        if (c == 5) {
          m->sys_reset_hold = 1;
          run();
          EXPECT_EQ(m->ccl_lut[k].in >> i & 1u, 0u) << "no pin under the reset hold";
          m->sys_reset_hold = 0;
        }
        source(k, i, c, false);
      }
}

// The filter selection (none, the synchroniser's second stage, the glitch filter's output, 0) and
// the edge detector (the filtered output while the registered copy is still 0).
TEST_F(CclTableNetwork, FilterAndEdgeSelection) {
  m->ccl_ctrl = 1;
  struct Case {
    unsigned filter, edge;
    uint8_t regs, prev;
    unsigned truth, gated;
  };
  const Case cases[] = {
      {0, 0, 0x0, 0, 1, 1}, {0, 0, 0xF, 0, 0, 0}, {1, 0, 0x2, 0, 0, 1}, {1, 0, 0xD, 0, 1, 0},
      {2, 0, 0x8, 0, 0, 1}, {2, 0, 0x7, 0, 1, 0}, {3, 0, 0xF, 0, 1, 0}, {0, 1, 0x0, 0, 1, 1},
      {0, 1, 0x0, 1, 1, 0}, {1, 1, 0x2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("filter " + std::to_string(c.filter) + " edge " + std::to_string(c.edge));
    m->ccl_lut_cfg[1] = cfg(0, 0, 0, c.truth ? 0xFF : 0) | c.filter << 4 | c.edge << 7;
    m->ccl_in[1].filter = c.regs;
    m->ccl_in[1].aux = c.prev;
    run();
    EXPECT_EQ(m->ccl_lut_gated >> 1 & 1u, c.gated);
  }
}

// The sequential units: mode 0 passes the even table; mode 3 a D latch open while the odd table is
// 1; mode 4 an RS latch (set wins; under the reset hold the odd table itself); modes 5-15 give 0 on
// the even output, the odd output staying visible; nothing while the module is off.
TEST_F(CclTableNetwork, SequentialUnitOutputsByMode) {
  m->ccl_ctrl = 1;
  const auto tables = [&](unsigned e, unsigned o) {
    m->ccl_lut_cfg[2] = cfg(0, 0, 0, e ? 0xFF : 0);
    m->ccl_lut_cfg[3] = cfg(0, 0, 0, o ? 0xFF : 0);
  };
  const auto pair = [&]() {
    run();
    run();  // the pair takes the unit's output as the block found it: settled by the next run
    return m->ccl_pair1_out;
  };
  m->clk_ccl[net::ccl_lut2_rst_n] = 1;  // unit 1's reset net released: its latches enabled
  m->ccl_seq_ctrl1 = 0;
  tables(1, 0);
  EXPECT_EQ(pair(), 0x1) << "mode 0: the even table";

  m->ccl_seq_ctrl1 = 3;
  tables(1, 1);
  EXPECT_EQ(pair(), 0x3) << "D latch open";
  tables(0, 0);
  EXPECT_EQ(pair(), 0x1) << "D latch closed: holds 1";
  tables(0, 1);
  EXPECT_EQ(pair(), 0x2) << "open again: 0";

  m->ccl_seq_ctrl1 = 4;
  tables(1, 1);
  EXPECT_EQ(pair(), 0x3) << "RS latch: set wins";
  tables(0, 0);
  EXPECT_EQ(pair(), 0x1) << "holds";
  tables(0, 1);
  EXPECT_EQ(pair(), 0x2) << "reset";
  m->sys_reset_hold = 1;
  tables(0, 1);
  EXPECT_EQ(pair() & 1u, 1u) << "under the hold: the odd table";
  m->sys_reset_hold = 0;

  for (uint8_t mode = 5; mode <= 15; ++mode) {
    m->ccl_seq_ctrl1 = mode;
    tables(1, 1);
    EXPECT_EQ(pair(), 0x2) << "mode " << int{mode};
  }
  m->ccl_seq_ctrl1 = 0;
  m->ccl_ctrl = 0;
  tables(1, 1);
  EXPECT_EQ(pair(), 0x0) << "module off";
}

}  // namespace
}  // namespace kelto_a::pass_test
