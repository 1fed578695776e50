// Reset controller and brown-out/reference module: reset-source synchronisers, software reset,
// reset-cause masks, register 0x0042, debug-reset chain and reset hold, the watchdog-run bit of the
// reset state, brown-out registers and event flops with their synchroniser, reference levels.
#include <utility>

#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_forms.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

// One reset-source synchroniser: its two stages, its clock and its asynchronous input.
struct ResetSource {
  uint8_t (SignalStore::*stages)[2];
  unsigned clk;
  unsigned input;  // net of clk_clkctrl
};
constexpr ResetSource kResetSources[9] = {
    {&SignalStore::reset_ctrl_sync_a, net_base::clk_reset_ctrl + net::clk_rst_a, net::reset_ctrl_src_b9},
    {&SignalStore::reset_ctrl_sync_b, net_base::clk_main, net::reset_ctrl_src_b5},
    {&SignalStore::reset_ctrl_sync_c, net_base::clk_main, net::reset_ctrl_src_b6},
    {&SignalStore::reset_ctrl_sync_d, net_base::clk_main, net::reset_ctrl_src_b8},
    {&SignalStore::reset_ctrl_sync_e, net_base::clk_reset_ctrl + net::clk_rst_b0, net::reset_ctrl_src_b0},
    {&SignalStore::reset_ctrl_sync_f, net_base::clk_reset_ctrl + net::clk_rst_b1, net::reset_ctrl_src_b1},
    {&SignalStore::reset_ctrl_sync_g, net_base::clk_reset_ctrl + net::clk_rst_b2, net::reset_ctrl_src_b2},
    {&SignalStore::reset_ctrl_sync_h, net_base::clk_reset_ctrl + net::clk_rst_b3, net::reset_ctrl_src_b3},
    {&SignalStore::reset_ctrl_sync_i, net_base::clk_reset_ctrl + net::clk_rst_b4, net::reset_ctrl_src_b4},
};

// Set chain: held at 1 while its input is high, then shifts a 0 in on each clock.
template <unsigned K>
void reset_source_sync(Vsim_top& m) {
  constexpr ResetSource r = kResetSources[K];
  if (!(m.rise<r.clk>() | m.rise<net_base::clk_clkctrl + r.input>())) return;
  uint8_t(&s)[2] = m.*r.stages;
  const bool set = m.clk_clkctrl[r.input];
  s[1] = set ? 1 : s[0];
  s[0] = set ? 1 : 0;
}

template <std::size_t... K>
void reset_source_syncs(Vsim_top& m, std::index_sequence<K...>) {
  (reset_source_sync<K>(m), ...);
}

// None of the Count nets from First, each tested through its sampled copy, shows an edge: each copy
// equals the one before it.
template <unsigned First, unsigned Count>
bool sampled_nets_steady(const Vsim_top& m) {
  static_assert(First + Count <= kClockNetCount, "no such clock nets");
  static_assert([] {
    for (unsigned k = First; k < First + Count; ++k)
      if (kSampledSlot[k] < 0) return false;
    return true;
  }(), "every net of the run is tested through its sampled copy");
  return __builtin_memcmp(m.clk_net_prev + First, m.clk_net_prev2 + First, Count) == 0;
}

constexpr unsigned kBodEvtAClk = net_base::clk_bod_vref + net::clk_bod_vref_p;
constexpr unsigned kBodEvtAClr = net_base::clk_bod_vref + net::clk_bod_vlm_a;
constexpr unsigned kBodEvtBClk = net_base::clk_bod_vref + net::clk_bod_vref_n;
constexpr unsigned kBodEvtBClr = net_base::clk_bod_vref + net::clk_bod_vlm_b;
// Reference level of both fields while the fuse-derived reference enable is clear.
constexpr uint8_t kVrefDefaultLevel = 2;

constexpr unsigned kRstSwrstClr = net_base::clk_isynt_misc + net::rst_swrst_clr;
constexpr unsigned kRstNDbgHold = net_base::clk_isynt_misc + net::rst_n_req_a;
constexpr unsigned kClkRstA = net_base::clk_reset_ctrl + net::clk_rst_a;
constexpr unsigned kClkRstRegs = net_base::clk_reset_ctrl + net::clk_reset_ctrl_main;
constexpr unsigned kClkSysCfgB = net_base::clk_sys_cfg + net::rst_req_a;
constexpr unsigned kBodB7Set = net_base::clk_bod_vref + net::bod_b7_set;
// Register addresses of the reset controller and the brown-out module.
constexpr uint16_t kAddrSwrst = 0x0041;
constexpr uint16_t kAddrBodCtrl = 0x0080, kAddrBodLevel = 0x0081, kAddrBodReg2 = 0x0082;
constexpr uint16_t kAddrBodReg4 = 0x0084, kAddrBodAux1 = 0x0091, kAddrBodAux2 = 0x0092;
// Values the configuration clock gives the brown-out registers.
constexpr uint8_t kBodReg2Reset = 4, kBodAux1Reset = 0x3E, kBodAux2Reset = 0x10;
// Value of the check-protected NVM register that lets the debug interface hold the chip in reset.
constexpr uint8_t kResetHoldKey = 10;
constexpr uint8_t kCauseMask = 0x3F;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

}  // namespace

// Synchronisers a to d run on the main clock and on oscillator 0; e to i on bundle clocks that a later
// block of the pass computes.
// Synchroniser a runs on oscillator 0's gated clock, which moves in nearly every pass; b to d only
// where the main clock or one of their inputs moved (both tested through their sampled copies).
void Vsim_top::reset_source_syncs_main() {
  constexpr unsigned kIn0 = net_base::clk_clkctrl + net::reset_ctrl_src_b8;
  static_assert(kResetSources[1].clk == net_base::clk_main && kResetSources[2].clk == net_base::clk_main &&
                    kResetSources[3].clk == net_base::clk_main &&
                    net::reset_ctrl_src_b5 == net::reset_ctrl_src_b8 + 1 &&
                    net::reset_ctrl_src_b6 == net::reset_ctrl_src_b8 + 2 &&
                    kResetSources[1].input == net::reset_ctrl_src_b5 &&
                    kResetSources[2].input == net::reset_ctrl_src_b6 &&
                    kResetSources[3].input == net::reset_ctrl_src_b8,
                "synchronisers b to d on the main clock, their inputs one run of nets");
  kelto_a::reset_source_syncs(*this, std::index_sequence<0>{});
  if (sampled_nets_steady<net_base::clk_main, 1>(*this) && sampled_nets_steady<kIn0, 3>(*this)) return;
  kelto_a::reset_source_syncs(*this, std::index_sequence<1, 2, 3>{});
}

// The five bundle clocks and the five inputs are runs of nets: where neither moved, no edge test of
// theirs can find an edge.
void Vsim_top::reset_source_syncs_bundle() {
  constexpr unsigned kClk0 = net_base::clk_reset_ctrl + net::clk_rst_b0;
  constexpr unsigned kIn0 = net_base::clk_clkctrl + net::reset_ctrl_src_b0;
  static_assert([] {
    for (unsigned k = 0; k < 5; ++k)
      if (kResetSources[4 + k].clk != kClk0 + k || kResetSources[4 + k].input != net::reset_ctrl_src_b0 + k)
        return false;
    return true;
  }(), "synchronisers e to i take the runs' nets in order");
  if (direct_nets_steady<kClk0, 5>() && sampled_nets_steady<kIn0, 5>(*this)) return;
  kelto_a::reset_source_syncs(*this, std::index_sequence<4, 5, 6, 7, 8>{});
}

// The oscillator-edge forms (osc_edge_forms.h): of the nine synchronisers only a (oscillator 0's gated
// clock) and g (oscillator 1's bundle clock) are clocked by a net of the oscillator's, and no input is
// one: the others' tests find no edge in a pass of the oscillator-edge list that stands.
namespace {
template <std::size_t... K>
constexpr bool sources_clocked_outside_osc(std::index_sequence<K...>) {
  return (!osc_edge_net(kResetSources[K].clk) && ...);
}
template <std::size_t... K>
constexpr bool sources_inputs_outside_osc(std::index_sequence<K...>) {
  return (!osc_edge_net(net_base::clk_clkctrl + kResetSources[K].input) && ...);
}
static_assert(sources_inputs_outside_osc(std::make_index_sequence<9>{}), "no input is a net of the oscillator's");
static_assert(osc_edge_net(kResetSources[0].clk) && osc_edge_net(kResetSources[6].clk) &&
                  sources_clocked_outside_osc(std::index_sequence<1, 2, 3, 4, 5, 7, 8>{}),
              "a and g alone on the oscillator's nets");

// Synchroniser K on its clock's edge alone (as reset_source_sync).
template <unsigned K>
void reset_source_sync_on_osc_edge(Vsim_top& m) {
  constexpr ResetSource r = kResetSources[K];
  if (!m.rise<r.clk>()) return;
  uint8_t(&s)[2] = m.*r.stages;
  const bool set = m.clk_clkctrl[r.input];
  s[1] = set ? 1 : s[0];
  s[0] = set ? 1 : 0;
}
}  // namespace

// Synchroniser a. (The test seam takes oscillator 0's clock as outside the oscillator's nets too.)
void reset_source_syncs_main_on_osc_edge(Vsim_top& m) {
  if (VL_UNLIKELY(static_cast<uint8_t>(m.m_memoKeyDrop) == osc_seams::kNetFormsWithoutOsc0)) return;
  reset_source_sync_on_osc_edge<0>(m);
}

// Synchroniser g.
void reset_source_syncs_bundle_on_osc_edge(Vsim_top& m) { reset_source_sync_on_osc_edge<6>(m); }

// The watchdog's reset request, while a period is set (the source vector's bit 3 is its copy, formed
// with the vector in reset_ctrl_requests).
void Vsim_top::reset_wdt_run() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_isynt_misc + net::rst_swrst_clr>() |
        rise<net_base::clk_wdt + net::clk_wdt_count>()))
    return;
  reset_ctrl_wdt_run = (wdt_period_ctrl & 0xFu) != 0 && wdt_enable_sync;
}

void Vsim_top::bod_event_flops() {
  const uint8_t a_clk = rise<kBodEvtAClk>(), a_clr = rise<kBodEvtAClr>();
  const uint8_t b_clk = rise<kBodEvtBClk>(), b_clr = rise<kBodEvtBClr>();
  if (a_clk | a_clr) bod_evt_a = clk_bod_vref[net::clk_bod_vlm_a] ^ 1u;
  if (b_clk | b_clr) bod_evt_b = clk_bod_vref[net::clk_bod_vlm_b] ^ 1u;
  if (a_clk | a_clr | b_clk | b_clr) {
    bod_evt = bod_evt_a | bod_evt_b;
    bod_wake_bit();
  }
}

void Vsim_top::bod_event_sync() {
  if (!(rise<net_base::clk_main>() | rise<net_base::rst_sys>())) return;
  const uint8_t s1 = bod_evt_s1;
  bod_evt_s1 = rst_sys ? 0 : bod_evt;
  bod_evt_s2 = rst_sys ? 0 : s1;
  bod_active_mode_commit();
  bod_wake_bit();
}

void Vsim_top::vref_levels() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_sys_cfg + net::clk_sys_cfg_a>() |
        rise<net_base::clk_sys_cfg + net::rst_req_a>()))
    return;
  vref_ac_level = sys_cfg_vref_sel_en ? vref_ac_level_reg : kVrefDefaultLevel;
  vref_adc_level = sys_cfg_vref_sel_en ? vref_adc_level_reg : kVrefDefaultLevel;
}

void Vsim_top::reset_swrst_pulse() {
  if (!(rise<net_base::clk_main>() | rise<kRstSwrstClr>())) return;
  reset_ctrl_swrst = !clk_isynt_misc[net::rst_swrst_clr] && !rst_sys &&
                     bus_port_write(kAddrSwrst) && bit(port_wdata, 0) && port_prot;
}

void Vsim_top::reset_cause_masks_and_0042() {
  const uint8_t clk = rise<kClkRstRegs>();
  const uint8_t d = port_wdata;
  const uint8_t we_0042 = reset_ctrl_0042_wr_b0;
  if (clk | rise<net_base::rst_sys>()) {
    if (rst_sys || !sm_req_b) {
      reset_ctrl_cause_set = reset_ctrl_cause_clr = 0;
    } else if (port_type == 2) {
      reset_ctrl_cause_set = d & kCauseMask;
      reset_ctrl_cause_clr = ~d & kCauseMask;
    } else {
      reset_ctrl_cause_set = 0;
      reset_ctrl_cause_clr = d & kCauseMask;
    }
    if (rst_sys)
      reset_ctrl_0042 = 1;
    else if (we_0042 && bit(d, 0))
      reset_ctrl_0042 = 0;
  }
  if (clk | rise<kClkSysCfgB>()) {
    if (clk_sys_cfg[net::rst_req_a]) {
      reset_ctrl_0042_b1 = reset_ctrl_0042_b2 = 0;
    } else if (we_0042 && !rst_sys) {
      reset_ctrl_0042_b1 = bit(d, 1);
      reset_ctrl_0042_b2 = bit(d, 2);
    }
  }
}

void Vsim_top::reset_dbg_chain() {
  if (!(rise<kClkRstA>() | rise<net_base::rst_dbg_status>())) return;
  if (bit(rst_status, 10)) {
    reset_ctrl_dbg_sync1 = reset_ctrl_dbg_sync2 = 1;
  } else {
    reset_ctrl_dbg_sync2 = reset_ctrl_dbg_sync1;
    reset_ctrl_dbg_sync1 = reset_ctrl_dbg_in & 1u;
  }
}

void Vsim_top::reset_hold() {
  if (!(rise<net_base::clk_dbg_ctrl>() | fall<kRstNDbgHold>())) return;
  if (!clk_isynt_misc[net::rst_n_req_a])
    ports_source_store(sys_reset_hold, 0);
  else if (nvmctrl_reg_a == kResetHoldKey && bit(dbg_port_wide, 3))
    ports_source_store(sys_reset_hold, 1);
}

void Vsim_top::bod_registers() {
  const uint8_t main = rise<net_base::clk_main>();
  const bool status_rst = bit(rst_status, 7) != 0;
  const uint8_t d = port_wdata;
  const bool attr = (port_attr & 1u) != 0;
  if (main | rise<kBodB7Set>()) {
    if (clk_bod_vref[net::bod_b7_set])
      bod_reg4_b7 = 1;
    else if (!status_rst && attr && bus_port_write(kAddrBodReg4))
      bod_reg4_b7 = bit(d, 7);
    else if (!status_rst && attr && bus_port_write(kAddrBodCtrl))
      bod_reg4_b7 = 0;
  }
  if (main | rise<kClkSysCfgB>()) {
    const bool cfg = clk_sys_cfg[net::rst_req_a] != 0;
    const bool ctrl_off = attr && bus_port_write(kAddrBodCtrl) && ((d >> 2) & 3u) == 0;
    bod_off = !(status_rst || cfg) && (ctrl_off || bod_active_mode == 0);
    if (cfg) {
      bod_level = 0;
      bod_reg2 = kBodReg2Reset;
      bod_aux1 = bod_aux1_copy = kBodAux1Reset;
      bod_aux2 = kBodAux2Reset;
    } else if (!status_rst && attr) {
      if (bus_port_write(kAddrBodLevel)) bod_level = d & 7u;
      if (bus_port_write(kAddrBodReg2)) bod_reg2 = d & 7u;
      if (bus_port_write(kAddrBodAux1)) bod_aux1 = bod_aux1_copy = d & 0x7Fu;
      if (bus_port_write(kAddrBodAux2)) bod_aux2 = d & 0x1Fu;
    }
  }
}

// Holds nothing: the watchdog-run bit stands after the block that computes the bundle clocks.
void Vsim_top::pass_rst() {}

}  // namespace kelto_a
