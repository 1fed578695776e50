// Watchdog stages: control transfer, halted synchroniser, ripple prescaler, handshakes, enable.
#include "family_a/model/Vsim_top.h"

namespace kelto_a {

namespace {

constexpr unsigned kWdtCount = net_base::clk_wdt + net::clk_wdt_count;
constexpr unsigned kRstWdt = net_base::clk_wdt + net::rst_wdt;
constexpr unsigned kWdtRegs = net_base::clk_wdt_regs;
constexpr unsigned kRstSwrstClr = net_base::clk_isynt_misc + net::rst_swrst_clr;
constexpr unsigned kPrescBits = 14;

}  // namespace

void Vsim_top::wdt_ctrl_xfer_wire() {
  wdt_ctrl_xfer = static_cast<uint8_t>(~(wdt_period_ctrl & (wdt_new_ctrl ? 0xFFu : 0u)));
}

// The control handshake is idle when its request toggle has come back (0x0101 b0 reads its
// complement); the restart handshake likewise.
void Vsim_top::wdt_handshake_wires() {
  wdt_sync_done = wdt_req_toggle1 == wdt_ack1_sync;
  wdt_lock_done = wdt_req_toggle0 == wdt_ack0_sync;
}

void Vsim_top::wdt_stages() {
  const uint8_t count = rise<kWdtCount>();
  if (count | rise<kRstWdt>()) {
    if (clk_wdt[net::rst_wdt])
      wdt_ctrl_w = 0;
    else if (wdt_new_ctrl)
      wdt_ctrl_w = static_cast<uint8_t>(~wdt_ctrl_xfer);
    wdt_new_ctrl = wdt_sync_toggle1 ^ wdt_req1_sync;
  }
  if (count | rise<kWdtRegs + net::rst_wdt_halt>()) {
    const bool clr = clk_wdt_regs[net::rst_wdt_halt] != 0;
    wdt_halt_s2 = clr ? 0 : wdt_halt_s1;
    wdt_halt_s1 = clr ? 0 : ocd_cpu_halted & 1u;
  }
  if (count | rise<kRstSwrstClr>())
    wdt_enable_sync = (clk_isynt_misc[net::rst_swrst_clr] ^ 1u) & wdt_reset_req;

  // Ripple prescaler: every flop clocked in this pass takes its bit of the next-value word as it
  // stood before the pass's clocks; the whole word is updated at once.
  constexpr unsigned kCnt0 = kWdtRegs + net::clk_wdt_cnt0;
  // (The nets' steady test names them through their group, so it reads no other net; each is
  // tested on its present value, as direct_nets_steady requires.)
  static_assert(kCnt0 + kPrescBits <= kWdtRegs + sizeof(ClockNetSignals::clk_wdt_regs), "the prescaler's nets");
  static_assert([] {
    for (unsigned k = kCnt0; k < kCnt0 + kPrescBits; ++k)
      if (kSampledSlot[k] >= 0) return false;
    return true;
  }(), "every net of the run is tested on its present value");
  const uint32_t raw = __builtin_memcmp(clk_wdt_regs + net::clk_wdt_cnt0, clk_net_prev + kCnt0, kPrescBits) == 0
                           ? 0u
                           : rising_bits<kCnt0, kPrescBits>();
  const uint32_t clocked = (wdt_ctrl_w & 0xFu) != 0 && !wdt_halt_s2 ? raw : raw & ~1u;
  if (clk_wdt_regs[net::rst_wdt_cnt] && (raw | rise<kWdtRegs + net::rst_wdt_cnt>()))
    wdt_presc = 0;
  else if (clocked)
    wdt_presc = static_cast<uint16_t>((wdt_presc & ~clocked) | (wdt_count_inv & clocked));

  if (rise<net_base::clk_main>() | rise<net_base::rst_sys>()) {
    wdt_toggle_commit();
    wdt_handshake_wires();
  }
  if (rise<net_base::clk_main>() | rise<kRstWdt>() | count) wdt_ctrl_xfer_wire();
}

}  // namespace kelto_a
