// Debug interface and run control: synchronisers into the debug and main clock domains,
// debug-instruction flags, requester qualifiers of the NVM controller, event and phase flops, the
// access permissions and run-control decodes.
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_forms.h"

namespace kelto_a {

namespace {

constexpr unsigned kClkDbgSync = net_base::clk_isynt_misc + net::clk_dbg_sync;
constexpr unsigned kRstNDbgHold = net_base::clk_isynt_misc + net::rst_n_req_a;
constexpr unsigned kMisc = net_base::clk_dbg_misc;
constexpr unsigned kPhase = net_base::clk_dbg_phase;
constexpr unsigned kClkNvmCmd = net_base::clk_nvm + net::clk_nvm_cmd;

// Debug instructions decoded from bits 23:20 of the shift word.
constexpr unsigned kInstrMessage = 0xD, kInstrCfgSel = 6;
// Run-control state in which the CPU is held.
constexpr unsigned kRunStateHeld = 4;

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Phase status synchroniser k: on the falling edge of its phase net or rst_dbg_status.
template <unsigned K>
void phase_status_sync(Vsim_top& m) {
  constexpr unsigned kNet = kPhase + 2 * K + 1;  // clk_dbg_phase<K>_n
  if (!(m.fall<kNet>() | m.rise<net_base::rst_dbg_status>())) return;
  const unsigned pair =
      m.rst_dbg_status ? 0u : (bit(m.dbg_status_sync, 2 * K) << 1 | bit(m.dbg_status_src, K));
  m.dbg_status_sync = static_cast<uint16_t>((m.dbg_status_sync & ~(3u << 2 * K)) | pair << 2 * K);
}

template <unsigned K>
void phase_capture(Vsim_top& m, uint8_t Vsim_top::*flop) {
  if (m.rise<kPhase + 2 * K>()) m.*flop = bit(m.dbg_phase_word, K);
}

}  // namespace

// --- Debug-control domain ------------------------------------------------------------------------

void Vsim_top::dbg_ctrl_domain() {
  const uint8_t clk = rise<net_base::clk_dbg_ctrl>();
  if (clk | rise<net_base::rst_dbg>()) {
    if (rst_dbg) {
      dbg_msg_s1 = dbg_msg_s2 = dbg_instr_flag = dbg_grant_flag = 0;
    } else {
      const uint8_t msg_s2 = dbg_msg_s2;
      const unsigned instr = dbg_port_wide >> 20 & 0xFu;
      dbg_msg_s2 = dbg_msg_s1;
      dbg_msg_s1 = ocd_msg_full & 1u;
      if (!msg_s2)
        dbg_instr_flag = 0;
      else if (instr == kInstrMessage && bit(dbg_port_wide, 11))
        dbg_instr_flag = 1;
      if (!(dbg_acc_ok_a && !dbg_acc_ok_b))
        dbg_grant_flag = 0;
      else if (dbg_grant_sel && dbg_hs_flag)
        dbg_grant_flag = bit(dbg_grant_src, 7) ^ 1u;
      else if (dbg_grant_set)
        dbg_grant_flag = 1;
    }
  }
  if (clk | fall<kRstNDbgHold>()) {
    if (!clk_isynt_misc[net::rst_n_req_a])
      dbg_cfg_sel = 0;
    else if ((dbg_port_wide >> 20 & 0xFu) == kInstrCfgSel && bit(dbg_port_wide, 10) &&
             !sys_reset_hold)
      dbg_cfg_sel = dbg_port_wide >> 12 & 3u;
  }
  if (clk | rise<kMisc + net::dbg_set_a>()) {
    if (clk_dbg_misc[net::dbg_set_a]) {
      dbg_ready_s1 = dbg_ready_s2 = 1;
    } else {
      dbg_ready_s2 = dbg_ready_s1;
      dbg_ready_s1 = 0;
    }
  }
}

void Vsim_top::dbg_hs_flag_wire() { dbg_hs_flag = (dbg_hs_bit_a ^ 1u) & dbg_hs_bit_b; }

void Vsim_top::dbg_access_wires() {
  dbg_acc_ok_a = dbg_st_c | (nvmctrl_reg_a_dec1 & (dbg_st_a | dbg_st_b));
  dbg_acc_ok_b = dbg_st_d & !((dbg_st_a & (nvmctrl_reg_a_dec0 ^ 1u)) |
                              (dbg_st_b & ((dbg_st_a | nvmctrl_reg_a_dec0) ^ 1u)));
}

// After the handshake blocks and the NVM controller's registers.
void Vsim_top::dbg_ctrl_derived() {
  const uint8_t ctrl = rise<net_base::clk_dbg_ctrl>() | rise<net_base::rst_dbg>();
  if (ctrl) dbg_hs_flag_wire();
  if (ctrl | rise<net_base::rst_sys>() | rise<kClkNvmCmd>()) dbg_access_wires();
}

// --- clk_dbg domain ------------------------------------------------------------------------------

void Vsim_top::dbg_clk_domain() {
  if (!(rise<net_base::clk_dbg>() | rise<net_base::rst_sys>())) return;
  if (rst_sys) {
    dbg_flag_s1 = ocd_msg_status0 = dbg_ctrl_b2_s1 = isynt_req_type2_ok = 0;
    dbg_run_s1 = dbg_run_s2 = 0;
    return;
  }
  ocd_msg_status0 = dbg_flag_s1;
  dbg_flag_s1 = dbg_instr_flag;
  isynt_req_type2_ok = dbg_ctrl_b2_s1;
  dbg_ctrl_b2_s1 = bit(dbg_ctrl_reg, 2);
  dbg_run_s2 = dbg_run_s1;
  dbg_run_s1 = dbg_run_req & 1u;
}

void Vsim_top::dbg_phy_compare() {
  if (rise<net_base::clk_dbg>() | fall<net_base::rst_n_dbg_phy>())
    dbg_phy_cmp = dbg_phy_tgl_a == dbg_phy_tgl_b;
}

// --- Event flops, phase captures and phase status synchronisers ----------------------------------

void Vsim_top::dbg_event_flops() {
  if (rise<kMisc + net::dbg_evt_a_clk>() | rise<kMisc + net::dbg_evt_a_clr>())
    dbg_evt_a = clk_dbg_misc[net::dbg_evt_a_clr] ^ 1u;
  if (rise<kMisc + net::dbg_evt_b_clk>() | rise<kMisc + net::dbg_evt_b_clr>())
    dbg_evt_b = clk_dbg_misc[net::dbg_evt_b_clr] ^ 1u;
}

void Vsim_top::dbg_phase_status_syncs() {
  if (direct_nets_steady<kPhase, 10>() && !rise<net_base::rst_dbg_status>()) return;
  phase_status_sync<0>(*this);
  phase_status_sync<1>(*this);
  phase_status_sync<2>(*this);
  phase_status_sync<3>(*this);
  phase_status_sync<4>(*this);
}

void Vsim_top::dbg_phase_captures() {
  if (direct_nets_steady<kPhase, 10>()) return;
  phase_capture<0>(*this, &Vsim_top::dbg_phase_bit0);
  phase_capture<1>(*this, &Vsim_top::dbg_phase_bit1);
  phase_capture<2>(*this, &Vsim_top::dbg_phase_bit2);
  phase_capture<3>(*this, &Vsim_top::dbg_phase_bit3);
  phase_capture<4>(*this, &Vsim_top::dbg_phase_bit4);
}

// The oscillator-edge forms (osc_edge_forms.h): of the ten phase nets only pair 0's (oscillator 1's)
// are the oscillator's, and the debug status reset is not.
constexpr bool phase_pair0_alone_osc() {
  for (unsigned n = kPhase + 2; n < kPhase + 10; ++n)
    if (osc_edge_net(n)) return false;
  return osc_edge_net(kPhase) && osc_edge_net(kPhase + 1) && !osc_edge_net(net_base::rst_dbg_status);
}
static_assert(phase_pair0_alone_osc(), "pair 0 alone is the oscillator's");

// Phase status synchroniser 0 on the fall of its phase net alone (as phase_status_sync<0>).
void dbg_phase_status_syncs_on_osc_edge(Vsim_top& m) {
  if (!m.fall<kPhase + 1>()) return;
  const unsigned pair = m.rst_dbg_status ? 0u : (bit(m.dbg_status_sync, 0) << 1 | bit(m.dbg_status_src, 0));
  m.dbg_status_sync = static_cast<uint16_t>((m.dbg_status_sync & ~3u) | pair);
}

void dbg_phase_captures_on_osc_edge(Vsim_top& m) { phase_capture<0>(m, &Vsim_top::dbg_phase_bit0); }

// --- Physical-layer synchronisation --------------------------------------------------------------

void Vsim_top::dbg_phy_sync() {
  const uint8_t clk = rise<kClkDbgSync>();
  if (clk | rise<net_base::rst_dbg_status>()) {
    if (rst_dbg_status)
      dbg_sync_on = 0;
    else if (dbg_phy_req)
      dbg_sync_on = 1;
  }
  if (clk) dbg_sync_in = dbg_phy_bit & 1u;
}

void Vsim_top::dbg_main_stages() {
  if (!(rise<net_base::clk_main>() | rise<net_base::rst_sys>())) return;
  if (rst_sys) {
    dbg_active = dbg_active_s1 = dbg_active_s2 = dbg_grant_s1 = dbg_grant_s2 = 0;
    return;
  }
  dbg_active_s2 = dbg_active_s1;
  dbg_active_s1 = dbg_active;
  dbg_active = dbg_phy_bit & dbg_sync_on;
  dbg_grant_s2 = dbg_grant_s1;
  dbg_grant_s1 = dbg_grant_flag;
}

// --- Run-control decodes ------------------------------------------------------------------------

void Vsim_top::dbg_run_control_wires() {
  const unsigned s = ocd_run_state & 7u;
  dbg_stall_req = s == kRunStateHeld && !ocd_req_bit;
  dbg_stall_rel = s != kRunStateHeld && ocd_req_bit;
  dbg_halt_any = bit(ocd_run_state, 3) | bit(ocd_run_state, 4) | (dbg_hold_bit & 1u);
}

void Vsim_top::dbg_cpu_derived() {
  const uint8_t ocd = rise<net_base::clk_ocd>();
  if (ocd | rise<net_base::clk_dbg>() | rise<net_base::rst_sys>()) dbg_run_control_wires();
  if (ocd | rise<net_base::clk_cpu>()) cpu_stall_wires();
}

}  // namespace kelto_a

namespace kelto_a {

// Pointer step and pointer word of the debug port. The step follows the configured access size
// (1 to 4 bytes), except that a CRC scan bit with the debug port not the bus master steps by 2.
// The word carries three strobes and either the address pointer (while the pointer-load strobe
// of a pointer-mode configuration is active) or the data register; its bits 18:2 also go out
// as bits 19:3 of the link control word, whose bits 2:0 other logic writes.
void Vsim_top::dbg_pointer_wires() {
  constexpr unsigned kCrcStep = 2;
  constexpr unsigned kPointerModeField = 1;  // dbg_ptr_cfg_src bits 5:4 in pointer mode
  const unsigned cfg = dbg_ptr_cfg_src;
  dbg_ptr_step = static_cast<uint8_t>(((crc_out_bit & 1u) && !(dbg_master_sel & 1u)) ? kCrcStep
                                                                                      : (cfg & 3u) + 1u);
  const bool sel = bit(cfg, 6) && (dbg_ptr_stb_a & 1u) && ((cfg >> 4) & 3u) == kPointerModeField;
  const uint16_t value = sel ? dbg_ptr : dbg_bus_data;
  dbg_ptr_word = (dbg_ptr_stb_b & 1u) | (dbg_ptr_stb_c & 1u) << 1 | uint32_t{value} << 2 |
                 uint32_t{dbg_ptr_stb_src & 1u} << 18;
  constexpr uint32_t kLinkLow = 0x7u;  // bits 2:0 keep their values
  dbg_link_ctl = (dbg_link_ctl & kLinkLow) | (dbg_ptr_word >> 2) << 3;
}

}  // namespace kelto_a
