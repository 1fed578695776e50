// Configurable custom logic: input filters, registered unit outputs, output edge catchers and edge
// requests of the four look-up-table units, and the output registers of the two sequential units.
#include <type_traits>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/lookup_tables.h"

namespace kelto_a {

namespace {

// Nets of clk_ccl: per unit its table clock and the table's active-low reset; per unit four catcher
// nets (a clock, a clear, b clock, b clear); per sequential unit an active-low reset and a clock.
constexpr unsigned kFilterNets = net::clk_ccl_lut0, kCatcherNets = net::clk_ccl_rise0;
static_assert(net::ccl_lut3_rst_n == kFilterNets + 7 && kCatcherNets + 16 == kFilterNets,
              "custom-logic nets out of place");

template <unsigned N>
constexpr unsigned filter_clk() { return net_base::clk_ccl + kFilterNets + 2 * N; }
template <unsigned N>
constexpr unsigned catcher_net(unsigned which) { return net_base::clk_ccl + kCatcherNets + 4 * N + which; }

}  // namespace

void Vsim_top::ccl_input_filters() {
  const auto unit = [this](auto n_const) {
    constexpr unsigned n = decltype(n_const)::value;
    CclInput& in = ccl_in[n];
    if (!(rise<filter_clk<n>()>() | fall<filter_clk<n>() + 1>())) return;
    if (!clk_ccl[kFilterNets + 2 * n + 1]) {
      in.filter = 0;
      in.aux = 0;
      return;
    }
    // Shift the new sample in; the filtered value (bit 3) moves only when the two older samples agree.
    const unsigned q = in.filter;
    const unsigned b1 = q & 1u, b2 = (q >> 1) & 1u, b3 = ((q >> 1) & 1u) == ((q >> 2) & 1u)
                                                            ? (q >> 2) & 1u
                                                            : (q >> 3) & 1u;
    const CclLut& lut = ccl_lut[n];
    in.filter = static_cast<uint8_t>((lut.truth & 1u) | b1 << 1 | b2 << 2 | b3 << 3);
    in.aux = lut.filt_out;
  };
  unit(std::integral_constant<unsigned, 0>{});
  unit(std::integral_constant<unsigned, 1>{});
  unit(std::integral_constant<unsigned, 2>{});
  unit(std::integral_constant<unsigned, 3>{});
}

void Vsim_top::ccl_output_flops() {
  const uint8_t periph_fall = fall<net_base::rst_n_periph>();
  const auto unit = [this, periph_fall](auto n_const) {
    constexpr unsigned n = decltype(n_const)::value;
    if (rise<filter_clk<n>()>() | periph_fall)
      ccl_lut[n].out_ff = static_cast<uint8_t>(ccl_lut_cfg[n] & 1u & rst_n_periph);
  };
  unit(std::integral_constant<unsigned, 0>{});
  unit(std::integral_constant<unsigned, 1>{});
  unit(std::integral_constant<unsigned, 2>{});
  unit(std::integral_constant<unsigned, 3>{});
}

void Vsim_top::ccl_edge_catchers() {
  const auto unit = [this](auto n_const) {
    constexpr unsigned n = decltype(n_const)::value;
    CclLut& lut = ccl_lut[n];
    const uint8_t a_clk = rise<catcher_net<n>(0)>(), a_clr = rise<catcher_net<n>(1)>();
    const uint8_t b_clk = rise<catcher_net<n>(2)>(), b_clr = rise<catcher_net<n>(3)>();
    constexpr unsigned nets = kCatcherNets + 4 * n;
    if (a_clk | a_clr) lut.catch_a = clk_ccl[nets + 1] ^ 1u;
    if (b_clk | b_clr) lut.catch_b = clk_ccl[nets + 3] ^ 1u;
    if (a_clk | a_clr | b_clk | b_clr) lut.edge = lut.catch_a | lut.catch_b;
  };
  unit(std::integral_constant<unsigned, 0>{});
  unit(std::integral_constant<unsigned, 1>{});
  unit(std::integral_constant<unsigned, 2>{});
  unit(std::integral_constant<unsigned, 3>{});
}

void Vsim_top::ccl_edge_requests() {
  // The module's clocks and the catchers' nets as the previous two passes left them: none of them
  // shows an edge (whether tested on its present value or on a sampled copy). The idle case.
  constexpr unsigned kFirst = net_base::clk_ccl + net::clk_ccl_main, kLast = catcher_net<3>(3);
  static_assert(net::clk_ccl_core == net::clk_ccl_main + 1 && kCatcherNets == net::clk_ccl_core + 1,
                "the module's clocks precede the catchers' nets");
  constexpr unsigned kCount = kLast - kFirst + 1;
  static_assert(kLast < net_base::clk_ccl + sizeof(ClockNetSignals::clk_ccl), "the nets lie in the module's group");
  // (The nets named through their group: the test reads no net outside it.)
  if (__builtin_memcmp(clk_ccl + net::clk_ccl_main, clk_net_prev + kFirst, kCount) == 0 &&
      __builtin_memcmp(clk_net_prev + kFirst, clk_net_prev2 + kFirst, kCount) == 0 &&
      !rise<net_base::clk_adc + 3>() && !fall<net_base::rst_n_periph>())
    return;
  const uint8_t common = rise<net_base::clk_ccl + net::clk_ccl_main>() |
                         rise<net_base::clk_ccl + net::clk_ccl_core>() |
                         rise<net_base::clk_adc + 3>() | fall<net_base::rst_n_periph>();
  // The second synchroniser stage of each table's edge catchers, named directly (read here, written
  // only by the synchronisers' clocked step).
  const unsigned seen = (ccl_edge_seen0 & 1u) | (ccl_edge_seen1 & 1u) << 1 | (ccl_edge_seen2 & 1u) << 2 |
                        (ccl_edge_seen3 & 1u) << 3;
  const auto unit = [this, common, seen](auto n_const) {
    constexpr unsigned n = decltype(n_const)::value;
    const CclLut& lut = ccl_lut[n];
    if (!(common | rise<catcher_net<n>(0)>() | rise<catcher_net<n>(1)>() |
          rise<catcher_net<n>(2)>() | rise<catcher_net<n>(3)>()))
      return uint8_t{0};
    const unsigned on = ((ccl_irq_mode >> (2 * n)) & 3u) != 0;
    const unsigned req = on & (((ccl_irq_flags >> n) & 1u) | lut.edge | ((seen >> n) & 1u));
    ccl_edge_req = static_cast<uint8_t>((ccl_edge_req & ~(1u << n)) | req << n);
    return uint8_t{1};
  };
  // Any unit's request wakes the chip (interrupt vector 5).
  if (unit(std::integral_constant<unsigned, 0>{}) | unit(std::integral_constant<unsigned, 1>{}) |
      unit(std::integral_constant<unsigned, 2>{}) | unit(std::integral_constant<unsigned, 3>{})) {
    constexpr unsigned kWakeBit = 4;
    irq_wake_vec = (irq_wake_vec & ~(uint64_t{1} << kWakeBit)) | uint64_t{ccl_edge_req != 0} << kWakeBit;
  }
}

void Vsim_top::ccl_seq_outputs() {
  // The next value comes from the unit's table, indexed by the output (b7), input b (b6), input a
  // (b5), the mode (b4:1) and the reset net (b0); the flop takes it where the change mask is 1.
  const auto next = [](const auto& table, const auto& mask, uint8_t dout, unsigned a, unsigned b,
                       uint8_t mode, uint8_t rst_n) {
    const unsigned index = (dout & 1u) << 7 | (b & 1u) << 6 | (a & 1u) << 5 | (mode & 15u) << 1 | (rst_n & 1u);
    return mask[index] ? table[index] : dout;
  };
  constexpr unsigned base = net_base::clk_ccl;
  const uint8_t seq0 = rise<base + net::ccl_clk_b0>() | fall<base + net::ccl_seq0_rst_n>();
  const uint8_t seq1 = rise<base + net::ccl_clk_b2>() | fall<base + net::ccl_seq1_rst_n>();
  uint8_t& dout0 = i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  uint8_t& dout1 = i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout;
  const uint8_t next0 =
      seq0 ? next(__Vtable21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
                  __Vtablechg21_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__0__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
                  dout0, ccl_lut_gated, ccl_lut_gated >> 1, ccl_seq_ctrl0, clk_ccl[net::ccl_seq0_rst_n])
           : dout0;
  const uint8_t next1 =
      seq1 ? next(__Vtable23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
                  __Vtablechg23_sim_top__DOT__ISYNT__DOT__i_ccl__DOT__g_seq__BRA__1__KET____DOT__g_seq_if__DOT__u_ccl_seq__DOT__cclseq_dout,
                  dout1, ccl_lut_gated >> 2, ccl_lut_gated >> 3, ccl_seq_ctrl1, clk_ccl[net::ccl_seq1_rst_n])
           : dout1;
  dout0 = next0;
  dout1 = next1;
}

// The edge requests follow the interrupt-flag block, whose flags they read.
void Vsim_top::pass_ccl() { ccl_edge_requests(); }

}  // namespace kelto_a
