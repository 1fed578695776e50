// Reset controller and brown-out/reference module: reset-source synchronisers, the watchdog-run bit
// of the reset state, brown-out event flops with their main-clock synchroniser, reference levels.
#include <utility>

#include "family_a/Vsim_top.h"

namespace kelto_a {

namespace {

// One reset-source synchroniser: its two stages, its clock and its asynchronous input.
struct ResetSource {
  uint8_t (SignalStore::*stages)[2];
  unsigned clk;
  unsigned input;  // net of clk_clkctrl
};
constexpr ResetSource kResetSources[9] = {
    {&SignalStore::reset_ctrl_sync_a, net_base::clk_reset_ctrl + net::clk_rst_a, net::rst_in_a},
    {&SignalStore::reset_ctrl_sync_b, net_base::clk_main, net::rst_in_b},
    {&SignalStore::reset_ctrl_sync_c, net_base::clk_main, net::rst_in_c},
    {&SignalStore::reset_ctrl_sync_d, net_base::clk_main, net::rst_in_d},
    {&SignalStore::reset_ctrl_sync_e, net_base::clk_reset_ctrl + net::clk_rst_b0, net::rst_in_e},
    {&SignalStore::reset_ctrl_sync_f, net_base::clk_reset_ctrl + net::clk_rst_b1, net::rst_in_f},
    {&SignalStore::reset_ctrl_sync_g, net_base::clk_reset_ctrl + net::clk_rst_b2, net::rst_in_g},
    {&SignalStore::reset_ctrl_sync_h, net_base::clk_reset_ctrl + net::clk_rst_b3, net::rst_in_h},
    {&SignalStore::reset_ctrl_sync_i, net_base::clk_reset_ctrl + net::clk_rst_b4, net::rst_in_i},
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

constexpr unsigned kBodEvtAClk = net_base::clk_bod_vref + net::bod_evt_a_clk;
constexpr unsigned kBodEvtAClr = net_base::clk_bod_vref + net::bod_evt_a_clr;
constexpr unsigned kBodEvtBClk = net_base::clk_bod_vref + net::bod_evt_b_clk;
constexpr unsigned kBodEvtBClr = net_base::clk_bod_vref + net::bod_evt_b_clr;
// Reference level of both fields while the fuse-derived reference enable is clear.
constexpr uint8_t kVrefDefaultLevel = 2;

}  // namespace

void Vsim_top::reset_source_syncs() {
  kelto_a::reset_source_syncs(*this, std::make_index_sequence<9>{});
}

void Vsim_top::reset_wdt_run() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_isynt_misc + net::rst_swrst_clr>() |
        rise<net_base::clk_wdt + net::clk_wdt_count>()))
    return;
  reset_ctrl_wdt_run = (wdt_period_ctrl & 0xFu) != 0 && wdt_enable_sync;
}

void Vsim_top::bod_event_flops() {
  const uint8_t a_clk = rise<kBodEvtAClk>(), a_clr = rise<kBodEvtAClr>();
  const uint8_t b_clk = rise<kBodEvtBClk>(), b_clr = rise<kBodEvtBClr>();
  if (a_clk | a_clr) bod_evt_a = clk_bod_vref[net::bod_evt_a_clr] ^ 1u;
  if (b_clk | b_clr) bod_evt_b = clk_bod_vref[net::bod_evt_b_clr] ^ 1u;
  if (a_clk | a_clr | b_clk | b_clr) bod_evt = bod_evt_a | bod_evt_b;
}

void Vsim_top::bod_event_sync() {
  if (!(rise<net_base::clk_main>() | rise<net_base::rst_sys>())) return;
  const uint8_t s1 = bod_evt_s1;
  bod_evt_s1 = rst_sys ? 0 : bod_evt;
  bod_evt_s2 = rst_sys ? 0 : s1;
}

void Vsim_top::vref_levels() {
  if (!(rise<net_base::clk_main>() | rise<net_base::clk_sys_cfg + net::clk_sys_cfg_a>() |
        rise<net_base::clk_sys_cfg + net::clk_sys_cfg_b>()))
    return;
  vref_ac_level = sys_cfg_vref_sel_en ? vref_ac_level_reg : kVrefDefaultLevel;
  vref_adc_level = sys_cfg_vref_sel_en ? vref_adc_level_reg : kVrefDefaultLevel;
}

// The watchdog-run bit of the reset state, after the sleep-controller and clock-request wiring.
void Vsim_top::pass_rst() { reset_wdt_run(); }

}  // namespace kelto_a
