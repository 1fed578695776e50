// Clock controller: main-clock selection with the glitch-free source switch, lock, prescaler,
// oscillator settings and oscillator-domain synchronisers, the three ripple counters.
#include <array>
#include <cstring>
#include <iterator>
#include <utility>

#include "family_a/dbus/periph_slot.h"
#include "family_a/model/Vsim_top.h"
#include "family_a/access/io_map.h"
#include "family_a/model/lookup_tables.h"
#include "family_a/model/masked_words.h"
#include "family_a/model/osc_edge_forms.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

using namespace io_map;

constexpr unsigned kClk = net_base::clk_clkctrl;
constexpr unsigned kRstClkctrl = kClk + net::rst_clkctrl;
constexpr unsigned kClkPresc = kClk + net::clk_presc;
constexpr unsigned kClkPrescSel = kClk + net::clk_presc_sel;
constexpr unsigned kClkDiv2 = kClk + net::clk_clkctrl_div;
constexpr unsigned kClkOscCal = kClk + net::clk_reg006e;
constexpr unsigned kRstRippleC = kClk + net::clkctrl_div3_rst;
constexpr unsigned kRstOscBRel = kClk + net::clk_clkctrl_grp3;
constexpr unsigned kClkOscB = kClk + net::clk_osc3;

// Register addresses of the clock controller's ports.
constexpr uint16_t kAddrMainCtrl = 0x0060, kAddrClkCtrl64 = 0x0064;
constexpr uint16_t kAddrOsc73 = 0x0073, kAddrOsc75 = 0x0075, kAddrOsc76 = 0x0076;
constexpr uint16_t kAddrOsc79 = 0x0079, kAddrOsc7a = 0x007A, kAddrOsc7d = 0x007D;
// Prescaler code and on-bit after reset: enabled, divide by 16.
constexpr uint8_t kPrescResetCode = 3;
// Values rst_dbg_status gives the settings of 0x0075 b3:0 and 0x0079 b5:0.
constexpr uint16_t kOsc75LowReset = 2, kOsc79Reset = 0x18;
// Bit of clkctrl_ripple_c that each oscillator time-out selection reads.
constexpr uint8_t kTimeoutBit[4] = {10, 14, 15, 16};

// The prescaler's start-value and reload-value tables.
constexpr const auto& kPrescStart = __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_start_value;
constexpr const auto& kPrescReload = __Vtable6_sim_top__DOT__ISYNT__DOT__i_sm__DOT__i_clkctrl_chip__DOT__i_clkctrl__DOT__i_presc__DOT__i_prescctrl_0__DOT__counter_reload_value;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

void set_settings(uint16_t& word, unsigned lsb, unsigned width, unsigned value) {
  const uint16_t mask = static_cast<uint16_t>(((1u << width) - 1u) << lsb);
  word = static_cast<uint16_t>((word & ~mask) | ((value << lsb) & mask));
}

template <unsigned N, bool Falling>
uint8_t edge(const Vsim_top& m) {
  if constexpr (Falling)
    return m.fall<N>();
  else
    return m.rise<N>();
}
// Present level of the net at position N.
template <unsigned N>
uint8_t level(const Vsim_top& m) {
  return m.clock_net_bytes()[N];
}

// An oscillator-domain synchroniser: a set chain (held at 1, shifts 0 in), a release chain (held at
// 0, shifts 1 in) or a data chain (held at 0, shifts its input in).
enum class Chain : uint8_t { set, release, data };
struct OscChain {
  Chain kind;
  unsigned clk;
  bool falling;
  unsigned async;
  uint8_t SignalStore::*input;  // data chains only
  uint8_t input_bit;            // bit of the input field that the chain takes
  uint8_t SignalStore::*s1;
  uint8_t SignalStore::*out;
};
using S = SignalStore;
constexpr unsigned kOscStartup = net_base::clk_osc_startup, kOscDiv = net_base::clk_osc_div;
// Chains of the oscillator-divider clock, of the start-up clock, and of the other oscillator
// clocks; the e chains (reading d's output) stand before the d chain.
constexpr OscChain kDivChains[] = {
    {Chain::set, kOscDiv + net::clk_osc_div, false, kClk + net::clkctrl_osc_rst_req, nullptr, 0,
     &S::clkctrl_osc_div_rst_s1, &S::clkctrl_osc_div_rst},
    {Chain::release, kOscDiv + net::clk_osc_div, false, kClk + net::clk_clkctrl_grp2, nullptr, 0,
     &S::clkctrl_osc_div_rel2_s1, &S::clkctrl_osc_div_rel2},
    {Chain::data, kOscDiv + net::clk_osc_div, true, kOscDiv + net::clkctrl_osc2_rst,
     &S::clkctrl_osc_div_in, 0, &S::clkctrl_osc_div_sync_s1, &S::clkctrl_osc_div_sync},
};
constexpr OscChain kStartupChains[] = {
    {Chain::set, kOscStartup + net::clk_osc_startup, false, kClk + net::clkctrl_osc_rst_req, nullptr, 0,
     &S::clkctrl_osc_st_rst_s1, &S::clkctrl_osc_st_rst},
    {Chain::release, kOscStartup + net::clk_osc_startup, false, kClk + net::clk_clkctrl_grp1,
     nullptr, 0, &S::clkctrl_osc_st_rel2_s1, &S::clkctrl_osc_st_rel2},
    {Chain::data, kOscStartup + net::clk_osc_startup, true, kOscStartup + net::clkctrl_osc1_rst,
     &S::clkctrl_osc_st_in, 0, &S::clkctrl_osc_st_sync_s1, &S::clkctrl_osc_st_sync},
};
constexpr OscChain kOscChains[] = {
    {Chain::set, kClk + net::clk_osc0, false, kClk + net::clkctrl_osc_rst_req, nullptr, 0,
     &S::clkctrl_osc_a_rst_s1, &S::clkctrl_osc_a_rst},
    {Chain::set, kClk + net::clk_osc3, false, kClk + net::clkctrl_osc_rst_req, nullptr, 0,
     &S::clkctrl_osc_b_rst_s1, &S::clkctrl_osc_b_rst},
    {Chain::set, kClk + net::clk_osc3, false, kClk + net::clkctrl_osc3_timer_rst, nullptr, 0,
     &S::clkctrl_osc_b_rst2_s1, &S::clkctrl_osc_b_rst2},
    {Chain::set, kClk + net::clk_osc_sync_d, false, kClk + net::clkctrl_osc_rst_req, nullptr, 0,
     &S::clkctrl_osc_d_rst_s1, &S::clkctrl_osc_d_rst},
    {Chain::set, kClk + net::clk_osc_c, false, kClk + net::rst_periph_b8, nullptr, 0,
     &S::clkctrl_osc_c_rst_s1, &S::clkctrl_osc_c_rst},
    {Chain::release, kClk + net::clk_osc0, false, kClk + net::clk_clkctrl_grp0, nullptr, 0,
     &S::clkctrl_osc_a_rel2_s1, &S::clkctrl_osc_a_rel2},
    {Chain::release, kClk + net::clk_osc3, false, kClk + net::clk_clkctrl_grp3, nullptr, 0,
     &S::clkctrl_osc_b_rel2_s1, &S::clkctrl_osc_b_rel2},
    {Chain::data, kClk + net::clk_osc0, true, kClk + net::clkctrl_osc0_rst, &S::clkctrl_osc_a_in, 0,
     &S::clkctrl_osc_a_sync_s1, &S::clkctrl_osc_a_sync},
    {Chain::data, kClk + net::clk_osc3, true, kClk + net::rst_osc_b, &S::clkctrl_osc_b_in, 0,
     &S::clkctrl_osc_b_sync_s1, &S::clkctrl_osc_b_sync},
    {Chain::data, kClk + net::clk_osc4, false, net_base::rst_dbg_status, &S::clkctrl_grp_req, 4,
     &S::clkctrl_osc_f_sync_s1, &S::clkctrl_osc_f_sync},
    {Chain::data, kClk + net::clk_clkctrl_sync, false, net_base::rst_sys, &S::clkctrl_osc3_started, 0,
     &S::clkctrl_osc_e_q0_s1, &S::clkctrl_osc_e_q0},
    {Chain::data, kClk + net::clk_clkctrl_sync, false, net_base::rst_sys, &S::clkctrl_osc_d_sync, 0,
     &S::clkctrl_osc_e_q1_s1, &S::clkctrl_osc_e_q1},
    {Chain::data, kClk + net::clk_osc_sync_d, false, kClk + net::clkctrl_osc3_rst,
     &S::clkctrl_osc_ready_d, 0, &S::clkctrl_osc_d_sync_s1, &S::clkctrl_osc_d_sync},
};

// No net of N... differs from the copy its edge test compares it with (its value at the end of
// the last pass, or for a net tested through its sampled copy that copy and the one before): then
// none of them rose or fell. Tested as 16-byte chunks of the nets and their copies, masked to the
// nets' bytes, where a rise test per net loads and combines two bytes. A chunk starts at the lowest
// net the chunks before leave out (not at an aligned offset), so nets a few bytes apart share one.
constexpr unsigned kNetChunkBytes = 16;
template <unsigned... N>
struct NetChunks {
  static constexpr unsigned kMax = sizeof...(N);
  struct Chunk {
    unsigned at;                   // first net of the chunk
    uint64_t present[2], sampled[2];  // the bytes tested on their present value, through their copies
  };
  Chunk c[kMax] = {};
  unsigned count = 0;
  constexpr NetChunks() {
    bool in[kClockNetCount] = {};
    for (const unsigned n : {N...}) in[n] = true;
    for (unsigned n = 0; n < kClockNetCount; ++n) {
      if (!in[n]) continue;
      if (count == 0 || n >= c[count - 1].at + kNetChunkBytes)
        c[count++].at = n + kNetChunkBytes <= kClockNetCount ? n : kClockNetCount - kNetChunkBytes;
      Chunk& k = c[count - 1];
      const unsigned b = n - k.at;
      (kSampledSlot[n] < 0 ? k.present : k.sampled)[b / 8] |= uint64_t{0xFF} << (8 * (b % 8));
    }
  }
};

template <unsigned... N>
bool nets_without_edge(const Vsim_top& m) {
  static constexpr NetChunks<N...> kChunks{};
  static_assert([] {
    for (unsigned k = 0; k < kChunks.count; ++k)
      if (kChunks.c[k].at + kNetChunkBytes > kClockNetCount) return false;
    return true;
  }(), "every chunk of the nets lies within the nets");
  Chunk16 moved = {0, 0};
  for (unsigned k = 0; k < kChunks.count; ++k) {
    const auto& c = kChunks.c[k];
    const Chunk16 prev = load_chunk(m.clk_net_prev + c.at);
    if (c.present[0] | c.present[1])
      moved |= (load_chunk(m.clock_net_bytes() + c.at) ^ prev) & Chunk16{c.present[0], c.present[1]};
    if (c.sampled[0] | c.sampled[1])
      moved |= (prev ^ load_chunk(m.clk_net_prev2 + c.at)) & Chunk16{c.sampled[0], c.sampled[1]};
  }
  return (moved[0] | moved[1]) == 0;
}

// A rise of any net of N... or a fall of the net Falling among them (their words first: on most
// passes none of them moved).
template <unsigned Falling, unsigned... N>
uint8_t rise_or_fall(const Vsim_top& m) {
  static_assert(((N == Falling) || ...), "the falling net is one of the nets");
  return nets_without_edge<N...>(m) ? 0 : (m.template fall<Falling>() | (m.template rise<N>() | ...));
}

// The chains of kOscChains that oscillator 0 clocks, and the others (each in table order).
using Osc0Chains = std::index_sequence<0, 5, 7>;
using OtherOscChains = std::index_sequence<1, 2, 3, 4, 6, 8, 9, 10, 11, 12>;
template <std::size_t... A, std::size_t... B>
constexpr bool osc0_split(std::index_sequence<A...>, std::index_sequence<B...>) {
  bool seen[std::size(kOscChains)] = {};
  for (const std::size_t k : {A..., B...}) {
    if (seen[k]) return false;
    seen[k] = true;
  }
  for (const bool s : seen)
    if (!s) return false;
  return ((kOscChains[A].clk == kClk + net::clk_osc0) && ...) && ((kOscChains[B].clk != kClk + net::clk_osc0) && ...);
}
static_assert(osc0_split(Osc0Chains{}, OtherOscChains{}),
              "every chain of kOscChains once, oscillator 0's apart from the others");

// A chain's step on its edge: held while its asynchronous net is up, else the output takes the first
// stage and the first stage its input (0 for a set chain, 1 for a release chain).
template <const auto& Table, std::size_t K>
void osc_chain_step(Vsim_top& m) {
  constexpr OscChain C = Table[K];
  const bool async = level<C.async>(m) != 0;
  uint8_t& s1 = m.*C.s1;
  uint8_t& out = m.*C.out;
  const uint8_t held = C.kind == Chain::set ? 1 : 0;
  if (async) {
    s1 = out = held;
    return;
  }
  out = s1;
  if constexpr (C.kind == Chain::set)
    s1 = 0;
  else if constexpr (C.kind == Chain::release)
    s1 = 1;
  else
    s1 = (m.*C.input >> C.input_bit) & 1u;
}

template <const auto& Table, std::size_t K>
void osc_chain(Vsim_top& m) {
  constexpr OscChain C = Table[K];
  if (!(edge<C.clk, C.falling>(m) | m.template rise<C.async>())) return;
  osc_chain_step<Table, K>(m);
}

template <const auto& Table, std::size_t... K>
void osc_chains(Vsim_top& m, std::index_sequence<K...>) {
  (osc_chain<Table, K>(m), ...);
}

// The chains of a table, where one of their clocks or asynchronous nets moved: their nets' chunks
// first (on most passes none of them moved), then each chain's own edge tests.
template <const auto& Table, std::size_t... K>
void osc_chains_on_moved_nets(Vsim_top& m, std::index_sequence<K...> chains) {
  if (nets_without_edge<Table[K].clk..., Table[K].async...>(m)) return;
  osc_chains<Table>(m, chains);
}

// One pass of a ripple counter: flop k runs on the rising edge of net Clk0 + k, every flop on the
// rising edge of the reset net Rst. A flop that runs is cleared while Rst is high, else takes bit k
// of the next-value word, which the combinational network computed from the counter before these
// edges; flop 0 only while `stage0_on`.
template <unsigned Clk0, unsigned Bits, unsigned Rst>
uint32_t ripple_flops(const Vsim_top& m, uint32_t count, uint32_t next, bool stage0_on) {
  constexpr uint32_t all = (Bits >= 32 ? 0u : (1u << Bits)) - 1u;
  const uint32_t run = m.rise<Rst>() ? all : m.rising_bits<Clk0, Bits>();
  if (level<Rst>(m)) return count & ~run & all;
  const uint32_t take = stage0_on ? run : run & ~1u;
  return ((count & ~take) | (next & take)) & all;
}

// One clock source of the glitch-free switch: its synchroniser, re-sampling flop and clocks.
struct Source {
  uint8_t SignalStore::*sync;
  uint8_t SignalStore::*on_r;
  unsigned clk;  // falling edge
  unsigned pos;  // rising edge
};
constexpr Source kSources[4] = {
    {&S::clkctrl_src0_sync, &S::clkctrl_src0_on_r, kClk + net::clk_src0, kClk + net::clk_src0_pos},
    {&S::clkctrl_src1_sync, &S::clkctrl_src1_on_r, kClk + net::clk_src1, kClk + net::clk_src1_pos},
    {&S::clkctrl_src2_sync, &S::clkctrl_src2_on_r, kClk + net::clk_src2, kClk + net::clk_src2_pos},
    {&S::clkctrl_src3_sync, &S::clkctrl_src3_on_r, kClk + net::clk_src3, kClk + net::clk_src3_pos},
};

// Source k's synchroniser on the falling edge of its clock; 1 when it ran.
template <unsigned K>
uint8_t source_sync(Vsim_top& m, uint8_t go) {
  constexpr Source s = kSources[K];
  const uint8_t run = m.fall<s.clk>() | m.rise<kRstClkctrl>();
  if (!run) return 0;
  uint8_t& sync = m.*s.sync;
  if (m.clk_clkctrl[net::rst_clkctrl])
    sync = 0;
  else
    sync = static_cast<uint8_t>((sync & 1u) << 1 | bit(go, K));
  m.clkctrl_src_on = static_cast<uint8_t>((m.clkctrl_src_on & ~(1u << K)) | (bit(sync, 1) << K));
  return 1;
}

template <unsigned K>
void source_resample(Vsim_top& m) {
  constexpr Source s = kSources[K];
  if (m.rise<s.pos>()) m.*s.on_r = bit(m.*s.sync, 1);
}

}  // namespace

// --- Main clock selection, lock, prescaler register, oscillator settings -------------------------

void Vsim_top::clkctrl_main_regs() {
  const uint8_t main = rise<net_base::clk_main>();
  const uint8_t d = port_wdata;
  const bool attr = (port_attr & 1u) != 0;
  const bool status_rst = bit(rst_status, 7) != 0;

  if (main | rise<kRstClkctrl>()) {
    if (clk_clkctrl[net::rst_clkctrl]) {
      clkctrl_src_req_d = clkctrl_src_cur = 1;
      clkctrl_src_on_s1 = clkctrl_src_on_s2 = 0;
      clkctrl_main_sel = clkctrl_0064 = 0;
      ports_term_store(clkctrl_clkout_en, 0);
      clkctrl_lock = 0;
      clkctrl_presc_en = 1;
      clkctrl_presc_div = kPrescResetCode;
    } else {
      const uint8_t lock = clkctrl_lock;
      clkctrl_src_req_d = clkctrl_src_req;
      if (clkctrl_src_ack & 0xFu) clkctrl_src_cur = clkctrl_src_ack & 0xFu;
      clkctrl_src_on_s2 = clkctrl_src_on_s1;
      clkctrl_src_on_s1 = clkctrl_src_on;
      if (status_rst) {
        clkctrl_main_sel = clkctrl_0064 = 0;
        ports_term_store(clkctrl_clkout_en, 0);
        clkctrl_lock = 0;
        clkctrl_presc_en = 1;
        clkctrl_presc_div = kPrescResetCode;
      } else {
        if (attr && bus_port_write(kAddrClkCtrl64)) clkctrl_0064 = bit(d, 0);
        if (bus_port_write(kAddrMainCtrl) && !clkctrl_switch_busy &&
            (port_type == 2 || (port_prot && !lock))) {
          clkctrl_main_sel = d & 3u;
          ports_term_store(clkctrl_clkout_en, bit(d, 7));
        }
        if (clkctrl_lock_wr) clkctrl_lock = bit(d, 0);
        if (clkctrl_presc_wr) {
          clkctrl_presc_en = bit(d, 0);
          clkctrl_presc_div = (d >> 1) & 0xFu;
        }
      }
    }
    clkctrl_selection_wires();
  }

  // Oscillator settings with rst_sys.
  if (main | rise<net_base::rst_sys>()) {
    if (rst_sys) {
      clkctrl_osc73_b0 = clkctrl_osc73_f21 = 0;
      clkctrl_osc7a_b0 = clkctrl_osc76_b0 = clkctrl_osc7d_b0 = clkctrl_osc7d_b2 = 0;
      set_settings(osc_settings, kOsc7aB1, 1, 0);
      set_settings(osc_settings, kOsc76B1, 1, 0);
      set_settings(osc_settings, kOsc7dB1, 1, 0);
      set_settings(osc_settings, kOsc7dB7, 1, 0);
    } else {
      if (attr && !status_rst && bus_port_write(kAddrOsc73)) {
        clkctrl_osc73_b0 = bit(d, 0);
        clkctrl_osc73_f21 = (d >> 1) & 3u;
      }
      if (status_rst) {
        clkctrl_osc7a_b0 = 0;
        set_settings(osc_settings, kOsc7aB1, 1, 0);
      } else if (attr && bus_port_write(kAddrOsc7a)) {
        clkctrl_osc7a_b0 = bit(d, 0);
        set_settings(osc_settings, kOsc7aB1, 1, bit(d, 1));
      }
      if (attr && bus_port_write(kAddrOsc76)) {
        clkctrl_osc76_b0 = bit(d, 0);
        set_settings(osc_settings, kOsc76B1, 1, bit(d, 1));
      }
      if (attr && bus_port_write(kAddrOsc7d)) {
        clkctrl_osc7d_b0 = bit(d, 0);
        clkctrl_osc7d_b2 = bit(d, 2);
        set_settings(osc_settings, kOsc7dB1, 1, bit(d, 1));
        set_settings(osc_settings, kOsc7dB7, 1, bit(d, 7));
      }
    }
  }
  // Settings of 0x0075 and 0x0079: survive rst_sys, preset by rst_dbg_status.
  if (main | rise<net_base::rst_dbg_status>()) {
    if (rst_dbg_status) {
      set_settings(osc_settings, kOsc75Low, 4, kOsc75LowReset);
      set_settings(osc_settings, kOsc75B7, 1, 0);
      set_settings(osc_settings, kOsc79Low, 6, kOsc79Reset);
    } else if (!status_rst) {
      if (attr && bus_port_write(kAddrOsc75)) {
        set_settings(osc_settings, kOsc75Low, 4, d & 0xFu);
        set_settings(osc_settings, kOsc75B7, 1, bit(d, 7));
      }
      if (bus_port_write(kAddrOsc79) &&
          (port_type == 2 || (port_prot && !(bit(clkctrl_src_mask, 1) && clkctrl_lock))))
        set_settings(osc_settings, kOsc79Low, 6, d & 0x3Fu);
    }
  }
  if (main | rise<net_base::rst_sys>()) {
    clkctrl_sw_req_toggle = clkctrl_sw_req_toggle_next & 1u;  // the request toggle of the main-clock block
    clkctrl_presc_done = clkctrl_sw_req_toggle == clkctrl_sw_ack_sync;
  }
}

void Vsim_top::clkctrl_selection_wires() {
  clkctrl_src_req = static_cast<uint8_t>(1u << (clkctrl_main_sel & 3u));
  clkctrl_switch_busy =
      !(clkctrl_src_cur == clkctrl_src_req && clkctrl_src_on_s2 == clkctrl_src_cur);
  clkctrl_src_mask = static_cast<uint8_t>((clkctrl_src_on_s2 | clkctrl_src_req_d) & 0xFu);
  clkctrl_src_go = clkctrl_src_excl & clkctrl_src_cur & 0xFu;
}

// Bit k of the exclusive word: no source but k is on. One row per value of the four on bits.
constexpr auto kSrcExcl = [] {
  std::array<uint8_t, 16> t{};
  for (unsigned on = 0; on < 16; ++on)
    for (unsigned k = 0; k < 4; ++k)
      if ((on & ~(1u << k) & 0xFu) == 0) t[on] |= static_cast<uint8_t>(1u << k);
  return t;
}();
static_assert(kSrcExcl[0] == 0xFu && kSrcExcl[1] == 1u && kSrcExcl[4] == 4u && kSrcExcl[3] == 0 &&
                  kSrcExcl[0xF] == 0,
              "none on: every source exclusive; one on: that one; two or more: none");

void Vsim_top::clkctrl_src_excl_wire() {
  const uint8_t excl = kSrcExcl[clkctrl_src_on & 0xFu];
  clkctrl_src_excl = excl;
  clkctrl_src_go = excl & clkctrl_src_cur & 0xFu;
}

// --- Glitch-free source switch -------------------------------------------------------------------

void Vsim_top::clkctrl_source_switch() {
  if (direct_nets_steady<kClk + net::clk_src0_pos, 4>() &&
      direct_nets_steady<kClk + net::clk_src0, 4>() && !rise<kRstClkctrl>())
    return;
  const uint8_t go = clkctrl_src_go;  // before any of this pass's edges
  const uint8_t ran = source_sync<0>(*this, go) | source_sync<1>(*this, go) |
                      source_sync<2>(*this, go) | source_sync<3>(*this, go);
  if (ran) clkctrl_src_excl_wire();
  source_resample<0>(*this);
  source_resample<1>(*this);
  source_resample<2>(*this);
  source_resample<3>(*this);
}

// --- Prescaler -----------------------------------------------------------------------------------

void Vsim_top::clkctrl_presc_wires() {
  clkctrl_presc_zero = clkctrl_presc_count == 0;
  clkctrl_presc_load = !(clkctrl_presc_on_act && !(clkctrl_presc_zero && clkctrl_presc_clk));
  clkctrl_presc_new = (clkctrl_presc_t ^ clkctrl_presc_s2) & (clkctrl_presc_upd ^ 1u);
  const unsigned index = (clkctrl_presc_code_act & 0xFu) << 4 | (clkctrl_presc_code & 0xFu);
  presc_start_value() = kPrescStart[index];
  presc_reload_value() = kPrescReload[index];
}

void Vsim_top::clkctrl_presc_inv_wire() {
  clkctrl_presc_inv =
      clkctrl_presc_upd ? static_cast<uint8_t>(15u - (clkctrl_presc_div & 0xFu)) : 15u;
}

namespace {

// The prescaler's step on a rising edge of its clock or of its reset, out of line: most runs take the
// count's step instead (clkctrl_prescaler).
[[gnu::noinline]] void prescaler_step(Vsim_top& m) {
  if (m.clk_clkctrl[net::rst_clkctrl]) {
    m.clkctrl_presc_count = m.clkctrl_presc_clk = 0;
    m.clkctrl_presc_t = m.clkctrl_presc_s1 = m.clkctrl_presc_s2 = m.clkctrl_presc_upd = 0;
    m.clkctrl_presc_code_act = m.clkctrl_presc_on_act = 0;
    m.clkctrl_presc_phase = m.clkctrl_presc_edge = 0;
    m.clkctrl_presc_code = kPrescResetCode;
    m.clkctrl_presc_on = 1;
  } else {
    const uint8_t count = m.clkctrl_presc_count, upd = m.clkctrl_presc_upd, fresh = m.clkctrl_presc_new;
    const uint8_t code = m.clkctrl_presc_code, on = m.clkctrl_presc_on, phase = m.clkctrl_presc_phase;
    const bool was_zero = count == 0;
    m.clkctrl_presc_s2 = m.clkctrl_presc_s1;
    m.clkctrl_presc_s1 = m.clkctrl_sw_req_toggle & 1u;
    m.clkctrl_presc_t ^= fresh;
    if (upd) {
      m.clkctrl_presc_code = m.clkctrl_presc_div & 0xFu;
      m.clkctrl_presc_on = m.clkctrl_presc_en & 1u;
    }
    if (m.clkctrl_presc_load) {
      m.clkctrl_presc_count = m.presc_start_value() & 0x1Fu;
      m.clkctrl_presc_code_act = code;
      m.clkctrl_presc_on_act = on;
      m.clkctrl_presc_clk = 0;
      m.clkctrl_presc_upd = upd ? 0 : fresh;
      m.clkctrl_presc_phase = on ^ 1u;
    } else {
      if (was_zero)
        m.clkctrl_presc_count = m.presc_reload_value() & 0x1Fu;
      else if (m.clkctrl_presc_on_act)
        m.clkctrl_presc_count = static_cast<uint8_t>(count - 1u);
      if (was_zero) m.clkctrl_presc_clk ^= 1u;
      if (fresh) m.clkctrl_presc_upd = 1;
    }
    m.clkctrl_presc_edge = was_zero || phase;
  }
  m.clkctrl_presc_wires();
}

}  // namespace

namespace {

// The prescaler's work on a rising edge of its clock (or its reset), for the function and its form on
// the oscillator-edge list.
[[gnu::always_inline]] inline void prescaler_rise(Vsim_top& m) {
  const uint8_t s1 = m.clkctrl_presc_s1;
  if (m.m_activity.on && (m.clk_clkctrl[net::rst_clkctrl] | m.clkctrl_presc_upd | m.clkctrl_presc_new |
                        (s1 ^ m.clkctrl_presc_s2) | (s1 ^ (m.clkctrl_sw_req_toggle & 1u))) == 0) {
    const uint8_t count = m.clkctrl_presc_count, phase = m.clkctrl_presc_phase;
    uint8_t next = count, clk = m.clkctrl_presc_clk;
    if (m.clkctrl_presc_load) {
      const uint8_t on = m.clkctrl_presc_on;
      next = m.presc_start_value() & 0x1Fu;
      clk = 0;
      m.clkctrl_presc_code_act = m.clkctrl_presc_code;
      m.clkctrl_presc_on_act = on;
      m.clkctrl_presc_phase = on ^ 1u;
    } else if (count == 0) {
      next = m.presc_reload_value() & 0x1Fu;
      if (VL_LIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) != osc_seams::kPrescCountWithoutClockToggle)) clk ^= 1u;
    } else if (m.clkctrl_presc_on_act) {
      next = static_cast<uint8_t>(count - 1u);
    }
    m.clkctrl_presc_count = next;
    m.clkctrl_presc_clk = clk;
    m.clkctrl_presc_edge = count == 0 || phase;
    m.clkctrl_presc_zero = next == 0;
    m.clkctrl_presc_load = !(m.clkctrl_presc_on_act && !(next == 0 && clk));
    m.clkctrl_presc_new = (m.clkctrl_presc_t ^ m.clkctrl_presc_s2) & 1u;
    const unsigned index = (m.clkctrl_presc_code_act & 0xFu) << 4 | (m.clkctrl_presc_code & 0xFu);
    m.presc_start_value() = kPrescStart[index];
    m.presc_reload_value() = kPrescReload[index];
    return;
  }
  prescaler_step(m);
}

}  // namespace

// The prescaler on a rising edge of its clock. Most edges only count or reload the count: no reset,
// no new code on its way to the counter (the update flag and the new-code term 0) and the toggle's
// synchroniser standing at the toggle (both stages equal to it). Then the step leaves the
// synchroniser, the toggle copy, the update flag and the codes as they are, and moves the count, the
// divided clock, the edge flag and, on a load, the active code, on bit and phase; the wires follow
// from those and the fields that stand. That is the step with nothing fresh, written out (the
// checking mode's full evaluation, with m_activity.on false, takes the step). The test seam leaves
// the divided clock's toggle out of it.
void Vsim_top::clkctrl_prescaler() {
  const uint8_t presc = rise<kClkPresc>() | rise<kRstClkctrl>();
  if (presc | rise<net_base::clk_main>()) clkctrl_presc_inv_wire();
  if (!presc) return;
  prescaler_rise(*this);
}

// The prescaler as the oscillator-edge list calls it (osc_edge_forms.h): the clock controller's reset
// and the main clock are nets outside the oscillator's, which show no rise there; its clock is the
// oscillator's.
void clkctrl_prescaler_on_osc_edge(Vsim_top& m) {
  static_assert(osc_edge_net(kClkPresc) && !osc_edge_net(kRstClkctrl) && !osc_edge_net(net_base::clk_main),
                "the prescaler's clock alone is the oscillator's");
  if (!m.rise<kClkPresc>()) return;
  m.clkctrl_presc_inv_wire();
  prescaler_rise(m);
}

void Vsim_top::clkctrl_presc_select() {
  if (rise<kClkPrescSel>()) {
    const uint8_t phase = clkctrl_presc_phase;
    clkctrl_presc_sel_b = phase;
    clkctrl_presc_sel_a = (phase ^ 1u) & clkctrl_presc_edge;
  }
}

void Vsim_top::clkctrl_div2_toggle() {
  if (rise<kClkDiv2>() | rise<kRstClkctrl>())
    clkctrl_div2 = clk_clkctrl[net::rst_clkctrl] ? 0 : clkctrl_div2 ^ 1u;
}

// --- Oscillator domains --------------------------------------------------------------------------

void Vsim_top::clkctrl_osc_div_chains() {
  osc_chains_on_moved_nets<kDivChains>(*this, std::make_index_sequence<std::size(kDivChains)>{});
}

void Vsim_top::clkctrl_osc_startup_chains() {
  osc_chains_on_moved_nets<kStartupChains>(*this, std::make_index_sequence<std::size(kStartupChains)>{});
}

// Oscillator 0 clocks the main clock on most programs, so its edges come in nearly every pass: its
// start-up gate and chains (kOscChains 0, 5 and 7) run on their own test, and the other chains
// (which read nothing of oscillator 0's) only on an edge of theirs.
void Vsim_top::clkctrl_osc_chains() {
  constexpr unsigned kClkOscA = kClk + net::clk_osc0, kRstOscA = kClk + net::clkctrl_osc0_rst;
  constexpr unsigned kRstReq = kClk + net::clkctrl_osc_rst_req;
  // Clocks and asynchronous nets of the start-up gate and of oscillator 0's chains.
  const uint8_t osc0 = rise<kClkOscA>() | fall<kClkOscA>() | rise<kRstOscA>() | rise<kRstReq>() |
                       rise<kClk + net::clk_clkctrl_grp0>();
  // Those of the other chains, oscillator 3's clock for both edges.
  const uint8_t others =
      rise_or_fall<kClkOscB, kClkOscB, kClk + net::clk_osc_sync_d, kClk + net::clk_clkctrl_sync,
                   kClk + net::clk_osc4, kClk + net::clk_osc_c, kRstReq, kClk + net::clkctrl_osc3_timer_rst,
                   kClk + net::rst_periph_b8, kClk + net::clk_clkctrl_grp3, kClk + net::rst_osc_b,
                   kClk + net::clkctrl_osc3_rst, net_base::rst_dbg_status, net_base::rst_sys>(*this);
  if (!(osc0 | others)) return;
  // Start-up gate of clk_osc0, before the release chain it reads moves.
  if (rise<kClkOscA>() | rise<kRstOscA>()) {
    if (clk_clkctrl[net::clkctrl_osc0_rst]) {
      clkctrl_osc_a_req = clkctrl_osc_a_req_d = clkctrl_osc_a_ready = 0;
      clkctrl_osc_a_first = 1;
    } else {
      const uint8_t req = clkctrl_osc_a_req, req_d = clkctrl_osc_a_req_d;
      const uint8_t first = clkctrl_osc_a_first;
      clkctrl_osc_a_req = (clkctrl_osc73_b0 | clkctrl_osc_a_rel2) ^ 1u;
      clkctrl_osc_a_req_d = req;
      clkctrl_osc_a_first = req_d ^ 1u;
      clkctrl_osc_a_ready = req_d & (first ^ 1u);
    }
  }
  clkctrl_osc_ready_d = clkctrl_osc_gate & clkctrl_osc3_started & (clkctrl_osc7d_b0 ^ 1u);
  // The e chains (reading d's output) still stand before the d chain.
  if (osc0) osc_chains<kOscChains>(*this, Osc0Chains{});
  if (others) osc_chains<kOscChains>(*this, OtherOscChains{});
}

// --- Oscillator-edge forms (osc_edge_forms.h) ------------------------------------------------------
// The oscillator-edge list calls these where the pass calls clkctrl_osc_chains,
// clkctrl_osc_startup_chains and clkctrl_source_switch: the same steps with every edge test of a net
// outside the oscillator's taken as none. The divider chains, the derived clocks and the three ripple
// counters test no net of the oscillator's (their clocks are oscillators 2 and 3 and what those
// clock, their resets the clock controller's): the list calls nothing for them.

namespace {

// A chain of a table on the edge of its clock alone (its asynchronous net is outside the
// oscillator's); its step is osc_chain's.
template <const auto& Table, std::size_t K>
void osc_chain_on_osc_edge(Vsim_top& m) {
  constexpr OscChain C = Table[K];
  static_assert(osc_edge_net(C.clk) && !osc_edge_net(C.async), "a chain on the oscillator's clock");
  if (!edge<C.clk, C.falling>(m)) return;
  osc_chain_step<Table, K>(m);
}
template <const auto& Table, std::size_t... K>
void osc_chains_on_osc_edge(Vsim_top& m, std::index_sequence<K...>) {
  (osc_chain_on_osc_edge<Table, K>(m), ...);
}

// Whether the chains K... of a table are clocked and released by nets outside the oscillator's alone.
template <const auto& Table, std::size_t... K>
constexpr bool chains_outside_osc(std::index_sequence<K...>) {
  return ((!osc_edge_net(Table[K].clk) && !osc_edge_net(Table[K].async)) && ...);
}
static_assert(chains_outside_osc<kDivChains>(std::make_index_sequence<std::size(kDivChains)>{}),
              "the divider chains: no net of the oscillator's");
static_assert(chains_outside_osc<kOscChains>(OtherOscChains{}), "of kOscChains only oscillator 0's");
static_assert([] {
  for (unsigned k = 0; k < 7; ++k)
    if (osc_edge_net(kClk + net::clk_ripple_a0 + k) || osc_edge_net(kClk + net::clk_ripple_b0 + k)) return false;
  for (unsigned k = 0; k < 17; ++k)
    if (osc_edge_net(kClk + net::clk_ripple_c0 + k)) return false;
  for (const unsigned n : {kClk + net::clkctrl_div2_rst, kClk + net::rst_ripple_b, kRstRippleC, kRstOscBRel, kClkOscB,
                           unsigned{net_base::clk_main}, unsigned{net_base::rst_sys}})
    if (osc_edge_net(n)) return false;
  return true;
}(), "the ripple counters and the derived clocks: no net of the oscillator's");

}  // namespace

// Oscillator 0's start-up gate and chains (as clkctrl_osc_chains; the gate's reset and the chains'
// asynchronous nets are outside the oscillator's). The test seam takes oscillator 0's clock as outside
// the oscillator's nets too.
void clkctrl_osc_chains_on_osc_edge(Vsim_top& m) {
  constexpr unsigned kClkOscA = kClk + net::clk_osc0;
  static_assert(!osc_edge_net(kClk + net::clkctrl_osc0_rst), "the start-up gate's reset");
  if (m.direct_nets_steady<kClkOscA, 1>() ||
      VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kNetFormsWithoutOsc0))
    return;
  if (m.rise<kClkOscA>()) {
    if (m.clk_clkctrl[net::clkctrl_osc0_rst]) {
      m.clkctrl_osc_a_req = m.clkctrl_osc_a_req_d = m.clkctrl_osc_a_ready = 0;
      m.clkctrl_osc_a_first = 1;
    } else {
      const uint8_t req = m.clkctrl_osc_a_req, req_d = m.clkctrl_osc_a_req_d;
      const uint8_t first = m.clkctrl_osc_a_first;
      m.clkctrl_osc_a_req = (m.clkctrl_osc73_b0 | m.clkctrl_osc_a_rel2) ^ 1u;
      m.clkctrl_osc_a_req_d = req;
      m.clkctrl_osc_a_first = req_d ^ 1u;
      m.clkctrl_osc_a_ready = req_d & (first ^ 1u);
    }
  }
  m.clkctrl_osc_ready_d = m.clkctrl_osc_gate & m.clkctrl_osc3_started & (m.clkctrl_osc7d_b0 ^ 1u);
  osc_chains_on_osc_edge<kOscChains>(m, Osc0Chains{});
}

// Oscillator 1's chains, all three on its start-up clock.
void clkctrl_osc_startup_chains_on_osc_edge(Vsim_top& m) {
  constexpr unsigned kClkOsc1 = kOscStartup + net::clk_osc_startup;
  static_assert(kStartupChains[0].clk == kClkOsc1 && kStartupChains[1].clk == kClkOsc1 &&
                    kStartupChains[2].clk == kClkOsc1,
                "the start-up chains on oscillator 1's clock");
  if (m.direct_nets_steady<kClkOsc1, 1>()) return;
  osc_chains_on_osc_edge<kStartupChains>(m, std::make_index_sequence<std::size(kStartupChains)>{});
}

// Source 0's synchroniser and re-sampling flop (as source_sync and source_resample); the other
// sources' clocks and the clock controller's reset are outside the oscillator's nets.
void clkctrl_source_switch_on_osc_edge(Vsim_top& m) {
  constexpr Source s = kSources[0];
  static_assert(osc_edge_net(s.clk) && osc_edge_net(s.pos) && !osc_edge_net(kRstClkctrl) &&
                    !osc_edge_net(kSources[1].clk) && !osc_edge_net(kSources[1].pos) &&
                    !osc_edge_net(kSources[2].clk) && !osc_edge_net(kSources[2].pos) &&
                    !osc_edge_net(kSources[3].clk) && !osc_edge_net(kSources[3].pos),
                "of the sources' nets only source 0's are the oscillator's");
  if ((m.direct_nets_steady<s.pos, 1>() && m.direct_nets_steady<s.clk, 1>()) ||
      VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kNetFormsWithoutOsc0))
    return;
  if (m.fall<s.clk>()) {
    uint8_t& sync = m.*s.sync;
    if (m.clk_clkctrl[net::rst_clkctrl])
      sync = 0;
    else
      sync = static_cast<uint8_t>((sync & 1u) << 1 | bit(m.clkctrl_src_go, 0));
    m.clkctrl_src_on = static_cast<uint8_t>((m.clkctrl_src_on & ~1u) | bit(sync, 1));
    m.clkctrl_src_excl_wire();
  }
  if (m.rise<s.pos>()) m.*s.on_r = bit(m.*s.sync, 1);
}

// Register 0x006E: a write of its own block with the protected-write qualifier q6, to the even
// address. Its clock keeps running while bits 3:0 select a source, so a write elsewhere must not
// reach it.
void Vsim_top::clkctrl_osc_cal_reg() {
  if (!rise<kClkOscCal>()) return;
  const PeriphSlot s = periph_slot(bus_periph_word, blk::reg006e);
  if (bit(rst_status, 7))
    clkctrl_osc_cal = 0;
  else if (s.write() && s.q6() && !(s.addr() & 1u))
    clkctrl_osc_cal = s.data() & 0x7Fu;
}

void Vsim_top::clkctrl_timeout_bit_wire() {
  clkctrl_timeout_bit = bit(clkctrl_ripple_c, kTimeoutBit[clkctrl_osc7c_f54 & 3u]);
}

void Vsim_top::clkctrl_osc_gate_wire() {
  clkctrl_osc_gate = (clkctrl_osc_b_rel2 ^ 1u) & clkctrl_osc7c_b0;
}

// Ripple-counter stage clocks of counter c: any of them moves the time-out bit.
uint8_t Vsim_top::clkctrl_ripple_c_edges() const {
  if (direct_nets_steady<kClk + net::clk_ripple_c0, 17>()) return 0;
  return rise<kClk + net::clk_ripple_c0>() | rise<kClk + net::clk_ripple_c1>() |
         rise<kClk + net::clk_ripple_c2>() | rise<kClk + net::clk_ripple_c3>() |
         rise<kClk + net::clk_ripple_c4>() | rise<kClk + net::clk_ripple_c5>() |
         rise<kClk + net::clk_ripple_c6>() | rise<kClk + net::clk_ripple_c7>() |
         rise<kClk + net::clk_ripple_c8>() | rise<kClk + net::clk_ripple_c9>() |
         rise<kClk + net::clk_ripple_c10>() | rise<kClk + net::clk_ripple_c11>() |
         rise<kClk + net::clk_ripple_c12>() | rise<kClk + net::clk_ripple_c13>() |
         rise<kClk + net::clk_ripple_c14>() | rise<kClk + net::clk_ripple_c15>() |
         rise<kClk + net::clk_ripple_c16>();
}

void Vsim_top::clkctrl_osc_derived() {
  const uint8_t main_rst = rise<net_base::clk_main>() | rise<net_base::rst_sys>();
  if (main_rst | rise<kRstRippleC>() | clkctrl_ripple_c_edges()) clkctrl_timeout_bit_wire();
  if (main_rst | rise<kRstOscBRel>() | rise<kClkOscB>()) clkctrl_osc_gate_wire();
}

// --- Ripple counters -----------------------------------------------------------------------------

// Counter a: flop 0 runs only while bit 2 of sim_clk_enable is set.
void Vsim_top::clkctrl_ripple_a_flops() {
  constexpr unsigned kClk0 = kClk + net::clk_ripple_a0, kRst = kClk + net::clkctrl_div2_rst;
  if (direct_nets_steady<kClk0, 7>() && !rise<kRst>()) return;
  clkctrl_ripple_a = static_cast<uint8_t>(ripple_flops<kClk0, 7, kRst>(
      *this, clkctrl_ripple_a, clkctrl_div2_next, bit(sim_clk_enable, 2) != 0));
}

// Counter b: no enable.
void Vsim_top::clkctrl_ripple_b_flops() {
  constexpr unsigned kClk0 = kClk + net::clk_ripple_b0, kRst = kClk + net::rst_ripple_b;
  if (direct_nets_steady<kClk0, 7>() && !rise<kRst>()) return;
  clkctrl_ripple_b = static_cast<uint8_t>(
      ripple_flops<kClk0, 7, kRst>(*this, clkctrl_ripple_b, clkctrl_aux_div_next, true));
}

// Counter c, the oscillator start-up timer: flop 0 stops while the hold is set, so the counter
// stays on the time-out bit once it is reached.
void Vsim_top::clkctrl_ripple_c_flops() {
  constexpr unsigned kClk0 = kClk + net::clk_ripple_c0;
  if (direct_nets_steady<kClk0, 17>() && !rise<kRstRippleC>()) return;
  clkctrl_ripple_c = ripple_flops<kClk0, 17, kRstRippleC>(*this, clkctrl_ripple_c,
                                                          clkctrl_div3_next, !clkctrl_div3_hold);
}

}  // namespace kelto_a
