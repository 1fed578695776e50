// Oscillator requests from the modules' clock requests: the request bundle with its sleep,
// brown-out and debug-event bits, scattered onto the clock controller's request vector so that
// each request reaches the oscillator that feeds the module. A domain still in reset asks for the
// oscillator of its own clock, so it can leave the reset.
#include "family_a/model/Vsim_top.h"
#include "family_a/model/osc_edge_seams.h"

namespace kelto_a {

namespace {

uint8_t bit(unsigned v, unsigned b) { return static_cast<uint8_t>((v >> b) & 1u); }

// Bits of the controller's request vector formed here.
constexpr uint32_t kScatterBits = 1u << 2 | 1u << 4 | 1u << 7 | 1u << 8 | 1u << 9 | 1u << 10 | 1u << 11 |
                                  1u << 14 | 1u << 18;
// Brown-out active mode that asks for the sampling oscillator.
constexpr uint8_t kBodSampledMode = 2;
// The watchdog's bit of the module request word.
constexpr unsigned kWdtReqBit = 17;

}  // namespace

// Oscillator clock sources a custom-logic table uses: bit i when the module is on and an enabled
// table selects source 4 + i.
void Vsim_top::clkctrl_sel_mask_wire() {
  uint8_t mask = 0;
  if (ccl_ctrl & 1u)
    for (unsigned t = 0; t < 4; ++t) {
      const uint32_t cfg = ccl_lut_cfg[t];
      const unsigned src = (cfg >> 1) & 7u;
      if ((cfg & 1u) && src >= 4) mask = static_cast<uint8_t>(mask | 1u << (src - 4));
    }
  clkctrl_sel_mask = mask & 0xFu;
}

// What the oscillator requests read: the debug events, the module requests but the bits formed
// here (0, 14, 16 and 17), the watchdog's clock request, the sleep and brown-out terms, the custom
// logic's sources, the domain resets and the counter's clock selection. Nothing here reads what it
// writes but the request word's bits 14 and 17, left out.
uint64_t Vsim_top::clkctrl_osc_requests_inputs() const {
  // The test seam leaves the module request word out.
  const uint32_t req =
      VL_UNLIKELY(static_cast<uint8_t>(m_memoKeyDrop) == osc_seams::kDropOscRequestWord) ? 0 : clk_req_vec;
  return uint64_t{1} << 63 | uint64_t{req & ~(1u | 1u << 14 | 1u << 16 | 1u << kWdtReqBit)} |
         uint64_t{dbg_evt_a & 1u} << 32 | uint64_t{dbg_evt_a_s2 & 1u} << 33 | uint64_t{dbg_evt_seen & 1u} << 34 |
         uint64_t{dbg_evt_b & 1u} << 35 | uint64_t{dbg_evt_b_s2 & 1u} << 36 | uint64_t{sleepctrl_wake_hold & 1u} << 37 |
         uint64_t{sleepctrl_clk_req & 1u} << 38 | uint64_t{bod_active_mode_q & 3u} << 39 |
         uint64_t{sys_cfg_clk_off & 1u} << 41 | uint64_t{clkctrl_sel_mask & 0xFu} << 42 |
         uint64_t{rst_status & 0x17u} << 46 | uint64_t{rtc_clk_sel & 3u} << 51 | uint64_t{wdt_clk_req & 1u} << 53;
}

void Vsim_top::clkctrl_osc_requests() {
  if (!clkgate_due(clkctrl_osc_req_key, clkctrl_osc_requests_inputs())) return;
  dbg_evt_any = (dbg_evt_a | dbg_evt_a_s2 | dbg_evt_seen | dbg_evt_b | dbg_evt_b_s2) & 1u;
  // Bit 14 the debug events'; bit 17 the watchdog's clock request, its main-clock register's copy
  // (formed here, before the word's readers, so that the word has no clocked writer).
  clk_req_vec = (clk_req_vec & ~(1u << 14 | 1u << kWdtReqBit)) | static_cast<uint32_t>(dbg_evt_any) << 14 |
                static_cast<uint32_t>(wdt_clk_req & 1u) << kWdtReqBit;
  uint32_t r = clk_req_vec & ~(1u | 1u << 16);
  r |= static_cast<uint32_t>((sleepctrl_wake_hold | sleepctrl_clk_req) & 1u);
  r |= static_cast<uint32_t>(((bod_active_mode_q & 3u) == kBodSampledMode) & sys_cfg_clk_off & 1u) << 16;
  clk_req_all = r;

  // The counter domain's reset (status bit 1) is released on oscillator 2's prescaler whatever the
  // counter's source: while it stands, oscillator 2 is asked for beside the selected source (bit 7),
  // or a source other than oscillator 2 chosen before the release would keep the domain in reset.
  const uint8_t m = clkctrl_sel_mask;
  const uint8_t g = bit(r, 18) | bit(rst_status, 1);
  const unsigned sel = rtc_clk_sel & 3u;
  const uint32_t s = static_cast<uint32_t>(bit(r, 20) & bit(m, 0)) << 2 | static_cast<uint32_t>(bit(r, 15)) << 4 |
                     static_cast<uint32_t>(bit(r, 17) | bit(rst_status, 0) | bit(rst_status, 1)) << 7 |
                     static_cast<uint32_t>(bit(r, 16) | bit(rst_status, 2)) << 8 |
                     static_cast<uint32_t>(g & (sel < 2)) << 9 | static_cast<uint32_t>(bit(r, 19)) << 10 |
                     static_cast<uint32_t>(bit(r, 20) & ((m & 6u) != 0)) << 11 |
                     static_cast<uint32_t>(g & (sel == 2)) << 14 | static_cast<uint32_t>(g & (sel == 3)) << 18;
  clkctrl_req_vec = (clkctrl_req_vec & ~kScatterBits) | s;
  clkctrl_req_b14 = bit(r, 14) | bit(rst_status, 4);
}

}  // namespace kelto_a
