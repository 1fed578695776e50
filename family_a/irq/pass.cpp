// Interrupt controller: the request and wake bits of the real-time counter, NVM controller,
// port F and voltage-level monitor, the pending vector, the vector hand-over to the
// CPU, the debug/interrupt status mix and the vector-placement flags.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

// Bits of irq_req_vec (vector n + 1) and irq_wake_vec set here.
constexpr unsigned kReqRtcCount = 2, kReqRtcPeriodic = 3, kReqPortF = 28, kReqNvm = 29;
// Wake bits number vectors as the request bits do, bit n for vector n + 1: bit 1 becomes bit 0 of
// irq_wake_pending in irq_level_wires, which stands for vector 2.
constexpr unsigned kWakeBod = 1, kWakeRtcCount = 2, kWakeRtcPeriodic = 3;
// Bit of ports_irq_summary (one bit per port) that requests port F's vector.
constexpr unsigned kPortFSummaryBit = 5;
// The vectors are 39 bits wide.
constexpr uint64_t kVectorMask = (uint64_t{1} << 39) - 1;

constexpr unsigned kClkRtcRegs = net_base::clk_rtc + net::clk_rtc_regs;
constexpr unsigned kClkRtcCount = net_base::clk_rtc + net::clk_gen_b5_gate_a;
constexpr unsigned kClkRtcPit = net_base::clk_rtc + net::clk_gen_b5_gate_b;
constexpr unsigned kClkNvmCmd = net_base::clk_nvm + net::clk_nvm_cmd;
constexpr unsigned kClkSysCfgA = net_base::clk_sys_cfg + net::clk_sys_cfg_a;
constexpr unsigned kClkSysCfgB = net_base::clk_sys_cfg + net::rst_req_a;
constexpr unsigned kPhase = net_base::clk_dbg_phase;

// Replaces one bit and keeps the others, so separate clock domains can share a vector. Only bit 0
// of v counts, so callers may pass a shifted word unmasked.
void put_bit(uint64_t& vec, unsigned b, unsigned v) {
  vec = (vec & ~(uint64_t{1} << b)) | (uint64_t{v & 1u} << b);
}

}  // namespace

// Requests are formed first because the wake terms below read rtc_irq_bits. On a counter or
// periodic clock edge alone, only the wake terms are recomputed, from the rtc_irq_bits held since
// the last register edge.
void Vsim_top::irq_rtc_requests() {
  const uint8_t main_regs = rise<net_base::clk_main>() | rise<kClkRtcRegs>();
  if (main_regs) {
    const unsigned count = (rtc_overflow_flag & rtc_overflow_ie) | (rtc_cmp_flag & rtc_cmp_ie);
    const unsigned periodic = rtc_periodic_flag & rtc_periodic_ie;
    put_bit(irq_req_vec, kReqRtcCount, count);
    put_bit(irq_req_vec, kReqRtcPeriodic, periodic);
    rtc_irq_bits = static_cast<uint8_t>((count & 1u) | (periodic & 1u) << 1);
  }
  if (main_regs | rise<kClkRtcCount>() | rise<kClkRtcPit>() | rise<net_base::rst_sys>() |
      rise<net_base::rst_rtc>()) {
    // Bits 0, 1 and 2 enable the overflow, compare and periodic edge terms. An enabled term is 1
    // while its sync and toggle values differ: with rtc_edge_en = 2, rtc_cmp_sync = 1 and
    // rtc_cmp_toggle = 0, count is 1 even if rtc_irq_bits is 0.
    const unsigned edge = rtc_edge_en;
    const unsigned count = (rtc_irq_bits & 1u) |
                           ((edge & 1u) & (rtc_overflow_sync ^ rtc_overflow_toggle)) |
                           ((edge >> 1 & 1u) & (rtc_cmp_sync ^ rtc_cmp_toggle));
    const unsigned periodic =
        (rtc_irq_bits >> 1 & 1u) | ((edge >> 2 & 1u) & (rtc_periodic_sync ^ rtc_periodic_toggle));
    put_bit(irq_wake_vec, kWakeRtcCount, count);
    put_bit(irq_wake_vec, kWakeRtcPeriodic, periodic);
  }
}

void Vsim_top::irq_nvm_bod_requests() {
  const uint8_t main_rst = rise<net_base::clk_main>() | rise<net_base::rst_sys>();
  if (main_rst | rise<kClkNvmCmd>()) {
    put_bit(irq_req_vec, kReqPortF, ports_irq_summary >> kPortFSummaryBit);
    put_bit(irq_req_vec, kReqNvm, nvmctrl_irq_flag & nvmctrl_irq_en);
  }
  constexpr unsigned kBod = net_base::clk_bod_vref;
  if (main_rst | rise<kBod + net::clk_bod_vref_p>() | rise<kBod + net::clk_bod_vlm_a>() |
      rise<kBod + net::clk_bod_vref_n>() | rise<kBod + net::clk_bod_vlm_b>())
    put_bit(irq_wake_vec, kWakeBod, (bod_evt_s2 | bod_evt | bod_monitor_flag) & bod_monitor_ie);
}

// The shift drops request bit 0, as pending bits start at vector 2: request bit 28 (vector 29)
// lands at pending bit 27. Request bit 4 is therefore the pending bit 3 copied out here.
void Vsim_top::irq_pending_wire() {
  irq_pending = (irq_req_vec & kVectorMask) >> 1;
  irq_pending_b3 = static_cast<uint8_t>(irq_req_vec >> 4 & 1u);
}

void Vsim_top::irq_handover() {
  if (rise<net_base::clk_main>() | rise<net_base::clk_irq_ctrl>()) {
    const uint8_t free = irq_nmi_active ^ 1u;
    // Level 0 needs an idle controller, while level 1 may also interrupt a running level 0: with
    // irq_level_active = 1, no non-maskable handler and a non-zero irq_level1_vector, irq_take is
    // 2.
    const uint8_t take0 = free & ((irq_level_active & 3u) == 0);
    const uint8_t take1 = free & ((irq_level_active >> 1 & 1u) ^ 1u) & (irq_level1_vector != 0);
    irq_take = static_cast<uint8_t>(take0 | take1 << 1);
    // Compact mode hands over the entry class, 1 to 3, in place of the vector number, so all
    // level-0 sources share one entry.
    irq_vector_sel = irq_compact_vec ? irq_ack_class : irq_ack_vector;
  }
  // Vector-placement flags.
  const uint8_t ctrl_cpu = rise<net_base::clk_irq_ctrl>() | rise<net_base::clk_cpu>();
  if (ctrl_cpu) {
    // Both flags are 0 when the two inputs differ, so they are not complements of each other.
    irq_vec_boot_hit = cpu_attr_in_a & irq_vec_in_boot;
    irq_vec_boot_none = (cpu_attr_in_a | irq_vec_in_boot) ^ 1u;
  }
  if (ctrl_cpu | rise<net_base::clk_main>()) {
    // Must follow the flag update above. The _q copies are loaded by irq_main_clock_regs, so a
    // placement change shows here until the copies have caught up and this test runs again.
    irq_vec_changed = !(irq_vec_boot_none == irq_base_app_q && irq_vec_boot_hit == irq_base_boot_q);
    irq_vec_ok = (irq_vec_changed ^ 1u) & irq_vec_chk_en;
  }
  if (ctrl_cpu | rise<net_base::rst_sys>() | rise<kClkNvmCmd>())
    irq_vec_boot_locked = nvmctrl_boot_lock & irq_vec_boot_hit & nvmctrl_boot_sect;
}

// Vector 6 gives address 6 with one-word vectors, otherwise 12.
void Vsim_top::irq_vector_addr_wire() {
  irq_vector_addr =
      sys_cfg_vec_one_word ? irq_vector_sel : static_cast<uint16_t>(irq_vector_sel * 2u);
}

void Vsim_top::irq_vector_addr_update() {
  if (rise<net_base::clk_main>() | rise<kClkSysCfgA>() | rise<net_base::clk_irq_ctrl>() |
      rise<kClkSysCfgB>())
    irq_vector_addr_wire();
}

// Bit 0 requests level 0 and bit 1 level 1; a vector of 0 means nothing is selected. dbg_cpu_stall
// blocks both. irq_select_vector clears the level-0 choice when it finds a level-1 vector, so its
// results never raise both bits.
void Vsim_top::irq_cpu_req_wire() {
  const uint8_t run = dbg_cpu_stall ^ 1u;
  irq_cpu_req = static_cast<uint8_t>(((irq_take & 1u) & run & (irq_level0_selected != 0)) |
                                     ((irq_take >> 1 & 1u) & run & (irq_level1_pending != 0)) << 1);
}

// The request vector changes only on the edges of its source domains, so recomputing the pending
// vector when it changed recomputes it after those edges. The CPU request follows the same edges
// and the main and interrupt-controller clocks.
void Vsim_top::irq_pending_and_cpu_req() {
  // The comparison has to come before irq_pending_wire, which removes the difference it looks for.
  const bool changed = irq_pending != ((irq_req_vec & kVectorMask) >> 1) ||
                       irq_pending_b3 != (irq_req_vec >> 4 & 1u);
  if (changed) irq_pending_wire();
  if (changed | rise<net_base::clk_main>() | rise<net_base::clk_irq_ctrl>()) irq_cpu_req_wire();
}

void Vsim_top::irq_dbg_mix_update() {
  if (rise<net_base::clk_main>() | rise<net_base::clk_dbg_ctrl>() |
      rise<net_base::rst_dbg_status>() | rise<net_base::rst_sys>() | rise<net_base::rst_dbg>() |
      fall<kPhase + net::clk_dbg_phase0_n>() | fall<kPhase + net::clk_dbg_phase1_n>() |
      fall<kPhase + net::clk_dbg_phase2_n>() | fall<kPhase + net::clk_dbg_phase3_n>() |
      fall<kPhase + net::clk_dbg_phase4_n>())
    irq_dbg_mix = (dbg_status_2 >> 1 & 1u) | (sys_dbg_irq & 1u);
}

}  // namespace kelto_a
